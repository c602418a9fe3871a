#pragma once

// The additions reports of the purchases module: the movements of one addition type with
// their total, the total and count of every addition type, and the documents with their
// additions spread over one column per addition type in use.

#include "reports/common/RepGridWindow.h"

class TMyFloatEdit;
class TMyIntEdit;

class TPurch_FrmRepAddTrans : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepAddTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The addition type of the last display.
    int AddId = 0;

    QLabel *LblAdds = nullptr;
    QComboBox *CmbAdds = nullptr;
    QWidget *Panel1 = nullptr;
    TMyFloatEdit *EdtTotal = nullptr;

    // Refuses to display without a chosen addition type (the error names the list).
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    QString RepReadTextField(int FieldCode) override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
};

class TPurch_FrmRepAdds : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepAdds(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QWidget *Panel1 = nullptr;
    TMyFloatEdit *EdtTotal = nullptr;
    TMyIntEdit *EdtCount = nullptr;

    QString GetSql() override;
    void OnGetDataComplete() override;
    bool IsColHaveTotal(int ACol) override;
    QString RepReadTextField(int FieldCode) override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
};

class TPurch_FrmRepInvAdds : public TRepGridWindow
{
    Q_OBJECT
public:
    // The fixed columns before the one column per addition type in use.
    enum : int { FixedCols = 7 };

    explicit TPurch_FrmRepInvAdds(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // True while the grid's columns are being built.
    bool InDesign = false;

    QLabel *Label2 = nullptr, *Label6 = nullptr;
    QCheckBox *ChkFromDate = nullptr, *ChkToDate = nullptr, *ChkMoreData = nullptr;
    TDateEdit *EdtDateFrom = nullptr, *EdtDateTo = nullptr;

    // Appends one column per addition type in use, in addition id order.
    void BuildGridCols();
    // The per-addition columns shown or dropped; the statement stays the same.
    void ChkMoreDataClick();
    // The period from its own boxes (swapped when reversed), then the report.
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    int GetColAlignment(int ACol) override;
    bool IsColHaveTotal(int) override { return false; }
    void SetRepStyle(TRepStyle &RepStyle) override;

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent *e) override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
};
