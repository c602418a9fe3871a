#pragma once

// The report windows of safes and bank accounts: the papers received and paid, the
// movements of a safe, the statement of a safe or bank account (and its variants over the
// sales payments), the balances at a date and the detailed statement with its summary by
// payment kind. The user sets the filters and presses Display; the rows come from the safes
// engine's report statements, and a double click opens the voucher behind a row in the
// report's safe.

#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/Money.h"
#include "reportengine/forms/RepFormBases.h"

class QComboBox;
class QLabel;
class QPushButton;
class TAbstractRecordSet;
class TCustomVStringGrid;

namespace report {
class TRepPeriodBox;
}

// What every safes report window has: the safe, the period, the two buttons and the rows.
// Each family fills the safes (LoadSafes), selects the user's current one (AdjustSafes) and
// fills its other lists (LoadPayments), in that order, once the window is made and again
// when the language changes (keeping the chosen safe and payment method).
class TSafeRepWindow : public report::TGnrl_FrmBaseRepGrid
{
    Q_OBJECT
public:
    explicit TSafeRepWindow(QWidget *AOwner = nullptr);

    // The filters of the last Display, which the statement reads.
    int Fd = 0, Td = 0;
    int SafeId = 0;

    QLabel *LblSafe = nullptr;
    QComboBox *CmbSafes = nullptr;
    report::TRepPeriodBox *Period = nullptr;
    QPushButton *BtnDisplayReport = nullptr, *BtnPreview = nullptr;
    TCustomVStringGrid *HeaderGrid = nullptr, *Grid1 = nullptr, *FooterGrid = nullptr;

    virtual void LoadSafes();
    virtual void AdjustSafes();
    virtual void LoadPayments() {}
    // Takes the filters and shows the rows.
    virtual void BtnDisplayReportClick();
    // A report that brought nothing (a failed statement) shows totals of nothing, not the
    // totals of the report before.
    void DisplayReport() override;
    // Opens the voucher of the current row (none for the opening row).
    virtual void Grid1DblClick();
    void LangChanged() override;
    // The safe id of the selected entry; 0 for none.
    int SelectedSafeId() const;
    // The texts the header and footer grids show, cell by cell.
    QStringList HeaderTexts() const { return FHeader; }
    QStringList FooterTexts() const { return FFooter; }

protected:
    void FormCreate() override;
    // Bank accounts instead of safes.
    virtual bool IsBank() const { return false; }
    // The user's safes (or bank accounts) by name in the window's language, each carrying
    // its id, after the entries already in the combo.
    void AddUserSafes();
    // The columns shown as amounts (with the money decimals, printed flush right).
    virtual bool IsAmountCol(int ACol) const { Q_UNUSED(ACol) return false; }
    int GetColAlignment(int ACol) override;
    // Column texts: dates, amounts and the "<=>" of an opening row.
    QString CellText(int ACol, const QVariant &Value, int DateCol, int TypeCol) const;
    // The header and footer grids of the window (group captions and total cells) with that
    // many cells; HeaderGroups and FooterCells give the first column of each over Grid1.
    void AddHeaderFooter(int HeaderCells, int FooterCells);
    void SpanCols(TCustomVStringGrid *Grid, const QList<int> &FirstCols);
    void SetFooter(const QStringList &Texts);
    void SetHeader(const QStringList &Texts);
    // The sum of a column of the rows and the value of a column on the last row.
    Money ColSum(int Col) const;
    Money LastValue(int Col) const;
    QString SafeLine() const;
    virtual QList<int> HeaderGroups() const { return {}; }
    virtual QList<int> FooterCells() const { return {}; }
    void RepGridColsChanged() override;
    // A grey row of printed cells from code Offset on, each spanning the table's columns
    // from its first column (FirstCols) to the next one's (the group captions, codes 1000 + i,
    // and the footer cells).
    void PrintCells(report::TVR_Section *Sec, int SecId, int Offset, const QList<int> &FirstCols, double y, double h);
    // Texts 10 and 11 on the first line (the left one 80 millimetres wide, the right one from
    // 85), and 12 and 13 on the second when Lines is 2; 12-point bold.
    void PrintTitles(report::TVR_Section *Sec, double h, int Lines);

    QStringList FHeader, FFooter;
    bool FCreated = false;
};

// ---- papers received and paid -----------------------------------------------------------------

class TSaf_FrmRepPapersTrans : public TSafeRepWindow
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepPapersTrans(QWidget *AOwner = nullptr);

    int OtherSideType = 0, PayId = 0, FlagId = 0;
    int FDocType = 501;

    QLabel *LblPayment = nullptr, *Label1 = nullptr, *LblFlag = nullptr;
    QComboBox *CmbPayment = nullptr, *cmbOtherType = nullptr, *CmbFlags = nullptr;

    void LoadSafes() override;
    // The papers reports start on their first entry.
    void AdjustSafes() override {}
    void LoadPayments() override;
    void BtnDisplayReportClick() override;
    void LangChanged() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

protected:
    // The bank payments report starts on the first bank account: it has no "All" entry.
    virtual bool HasAllEntry() const { return true; }
    QList<int> HeaderGroups() const override { return {0, 5}; }
    QList<int> FooterCells() const override { return {0, 1}; }
    bool IsAmountCol(int ACol) const override { return ACol == 0; }
};

class TSaf_FrmRepPapersTransIn : public TSaf_FrmRepPapersTrans
{
    Q_OBJECT
public:
    using TSaf_FrmRepPapersTrans::TSaf_FrmRepPapersTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

class TSaf_FrmRepPapersTransOut : public TSaf_FrmRepPapersTrans
{
    Q_OBJECT
public:
    using TSaf_FrmRepPapersTrans::TSaf_FrmRepPapersTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

class TBank_FrmRepPapersTransIn : public TSaf_FrmRepPapersTransIn
{
    Q_OBJECT
public:
    using TSaf_FrmRepPapersTransIn::TSaf_FrmRepPapersTransIn;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    bool IsBank() const override { return true; }
};

class TBank_FrmRepPapersTransOut : public TSaf_FrmRepPapersTransOut
{
    Q_OBJECT
public:
    using TSaf_FrmRepPapersTransOut::TSaf_FrmRepPapersTransOut;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    bool IsBank() const override { return true; }
    bool HasAllEntry() const override { return false; }
};

// ---- movements ------------------------------------------------------------------------------------

class TSaf_FrmRepSafeTrans : public TSafeRepWindow
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepSafeTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int PayId = 0, FlagId = 0, TransTypeId = 0;

    QLabel *LblType = nullptr, *LblPayment = nullptr, *LblFlag = nullptr;
    QComboBox *CmbType = nullptr, *CmbPayment = nullptr, *CmbFlags = nullptr;

    void LoadPayments() override;
    void BtnDisplayReportClick() override;
    // The movements open no voucher.
    void Grid1DblClick() override {}
    void LangChanged() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

protected:
    bool IsAmountCol(int ACol) const override { return ACol == 4 || ACol == 5; }
};

class TSaf_FrmRepBankAccTrans : public TSaf_FrmRepSafeTrans
{
    Q_OBJECT
public:
    using TSaf_FrmRepSafeTrans::TSaf_FrmRepSafeTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    bool IsBank() const override { return true; }
};

// ---- statements ---------------------------------------------------------------------------------

class TSaf_FrmRepSafeStatement : public TSafeRepWindow
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepSafeStatement(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    void LangChanged() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;

protected:
    QList<int> HeaderGroups() const override { return {0, 5, 7}; }
    QList<int> FooterCells() const override { return {0, 5, 6, 7, 8}; }
    bool IsAmountCol(int ACol) const override { return ACol >= 5 && ACol <= 8; }
};

class TSaf_FrmRepBankAccStatement : public TSaf_FrmRepSafeStatement
{
    Q_OBJECT
public:
    using TSaf_FrmRepSafeStatement::TSaf_FrmRepSafeStatement;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    bool IsBank() const override { return true; }
};

class TBank_FrmRepBAccStatement : public TSaf_FrmRepSafeStatement
{
    Q_OBJECT
public:
    using TSaf_FrmRepSafeStatement::TSaf_FrmRepSafeStatement;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    bool IsBank() const override { return true; }
};

// The statement over the vouchers made from sales payments, cash and cheques included.
class TSaf_FrmRepSafe_Sale_Statement : public TSaf_FrmRepSafeStatement
{
    Q_OBJECT
public:
    using TSaf_FrmRepSafeStatement::TSaf_FrmRepSafeStatement;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
};

class TSaf_FrmRepBank_Sale_Statement : public TSaf_FrmRepSafe_Sale_Statement
{
    Q_OBJECT
public:
    using TSaf_FrmRepSafe_Sale_Statement::TSaf_FrmRepSafe_Sale_Statement;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    bool IsBank() const override { return true; }
};

// The bank account's sales statement without the cash and cheque payments.
class TSaf_FrmRepBankAccSaleStatement : public TSaf_FrmRepBankAccStatement
{
    Q_OBJECT
public:
    using TSaf_FrmRepBankAccStatement::TSaf_FrmRepBankAccStatement;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
};

// ---- balances -----------------------------------------------------------------------------------

class TSaf_FrmRepSafesBalance : public TSafeRepWindow
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepSafesBalance(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int PayId = 0;

    QLabel *LblPayment = nullptr, *LblTotal = nullptr, *LblTotalValue = nullptr;
    QComboBox *CmbPayment = nullptr;

    void LoadPayments() override;
    void BtnDisplayReportClick() override;
    void Grid1DblClick() override {}
    void LangChanged() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    QString RepReadTextField(int FieldCode) override;
    // What the bottom panel shows: the sum of the balances.
    QString TotalText() const;

protected:
    bool IsAmountCol(int ACol) const override { return ACol == 2; }
};

class TBank_FrmRepBAccBalance : public TSaf_FrmRepSafesBalance
{
    Q_OBJECT
public:
    using TSaf_FrmRepSafesBalance::TSaf_FrmRepSafesBalance;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    bool IsBank() const override { return true; }
};

// ---- the detailed statement ---------------------------------------------------------------------

class TSaf_FrmRepSafeStatement2 : public TSafeRepWindow
{
    Q_OBJECT
public:
    explicit TSaf_FrmRepSafeStatement2(QWidget *AOwner = nullptr);
    ~TSaf_FrmRepSafeStatement2() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The summary (owned) and the titles of its four rows.
    std::unique_ptr<TAbstractRecordSet> RSet;
    QStringList Titles;

    QLabel *Lbltotals1 = nullptr, *Lbltotals2 = nullptr, *Lbltotals3 = nullptr, *Lbltotals4 = nullptr;
    TCustomVStringGrid *GridSummary = nullptr;

    // Shows the report inside a transaction that is rolled back afterwards: nothing the
    // statements make for the report stays.
    void BtnDisplayReportClick() override;
    void LangChanged() override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    int RepRowsCount() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    // The text of a summary cell (row 0 the first title).
    QString SummaryText(int Row, int Col) const;

protected:
    QList<int> HeaderGroups() const override { return {0, 7}; }
    QList<int> FooterCells() const override { return {0, 7, 8}; }
    bool IsAmountCol(int ACol) const override { return ACol == 7 || ACol == 8; }
};

// Registers the report windows by their class names.
void RegisterSafeRepForms();
