#pragma once

// The quantities of items moved by flagged documents in a period: for one chosen flag, for
// every flag used in the period side by side (one column per flag), and per flag and item.
// The statements are built here, not from the named-SQL library.

#include "reports/common/RepGridWindow.h"

class TStore_FrmItemsFlag : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmItemsFlag(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The flag of the last display.
    int FlagId = 0;

    QLabel *LblFlags = nullptr;
    QComboBox *CmbFlags = nullptr;

    // Displays only when a flag is chosen.
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;

private:
    bool FCreated = false;
};

class TStore_FrmRepFlagsAllItems : public TRepGridWindow
{
    Q_OBJECT
public:
    // The item's columns before the one column per flag used in the period.
    enum : int { FixedCols = 4 };

    explicit TStore_FrmRepFlagsAllItems(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // True while the grid's columns are rebuilt.
    bool InDesign = false;

    // The flags used by documents of the period (hidden; their order is the columns').
    QComboBox *CmbFlags = nullptr;
    QPushButton *btnRefresh = nullptr;

    // Reads the flags used in the period and rebuilds the flag columns.
    void DoRefreshCols();
    void ReadFilters() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;

private:
    void BuildGridCols();
};

class TStore_FrmRepFlagsItems : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TStore_FrmRepFlagsItems(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;

protected:
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
};

void RegisterFlagItemsForms();
