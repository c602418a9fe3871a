#pragma once

// The stock that expires soon: the report of one store for a span of days, and the notice of
// every store's stock that expires within the company's notice period, shown once at start.

#include "reports/common/RepGridWindow.h"

class TMyIntEdit;

class TStore_FrmRepItemsExpire : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepItemsExpire(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The store of the last display.
    int StoreId = 0;

    QLabel *LblStore = nullptr, *Label1 = nullptr, *Label2 = nullptr;
    QComboBox *CmbStores = nullptr;
    TMyIntEdit *EdtDays = nullptr;

    // Shows the stock of the chosen store that expires between the two days; nothing
    // without a store.
    void BtnDisplayReportClick() override;
    // Leaving a date edit puts the days between them in EdtDays; leaving EdtDays moves the
    // last day to the first plus the days.
    void DateExit();
    void EdtDaysExit();
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;

private:
    bool FCreated = false;
};

class TStore_FrmExpireNotify : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmExpireNotify(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QPushButton *BtnCancel = nullptr;

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void SetRepStyle(TRepStyle &RepStyle) override;

    // At start: when the company uses expiry dates, asks for the notice, some stock
    // expires within the period and the user may use the window, shows it modally.
    static void ShowExpireNotify();

protected:
    void FormCreate() override;
    // The notice prints no filter lines.
    void AddHeaderFields(report::TVR_Section *, double) override {}
};

void RegisterExpiryForms();
