#pragma once

// The customer report windows: the account statement with its running balance (and the debt
// ageing of the customer on a second tab), the statement with the opening and closing
// balance under it, and the customer's payments. Each shows one customer chosen by code or
// name, in a period, of a branch where customers are shared by the branches.

#include <QStringList>
#include <memory>

#include "foundation/Money.h"
#include "reports/common/RepGridWindow.h"

class QLineEdit;
class QTabWidget;
class QToolButton;
class TBaseCustomer;
class TCustomVStringGrid;
class TOwnerSearchGUI;

// The customer and branch filters every customer report shares.
class TCustRepWindow : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TCustRepWindow(QWidget *AOwner = nullptr);
    ~TCustRepWindow() override;

    // The branch of the last display (0 = all) and the chosen customer (0 = none).
    int BId = 0;
    qint64 CustId = 0;

    QWidget *PanCondCust = nullptr, *PanCondBranch = nullptr;
    QLabel *lblCustName = nullptr, *LblBranch = nullptr;
    QLineEdit *EdtCustCode = nullptr;
    QComboBox *CmbCustName = nullptr, *CmbBranches = nullptr;
    QToolButton *BtnFindCust = nullptr;
    QCheckBox *ChkShowCashSales = nullptr;

    void SelectCustCallBack(qint64 Id, const QString &Code, const QString &Name);
    // A typed code that names no customer: the report is emptied.
    void CodeNotFound();
    TOwnerSearchGUI *CustGui() const { return FCustGui.get(); }
    TBaseCustomer *Customer() const { return FCustomer.get(); }
    // Sets the customer, its code and name (looked up when Code is empty) and the period (an
    // end of 0 or less shows today unticked), then displays.
    void ShowCustomer(qint64 Id, const QString &Code, const QString &Name, int FromDate, int ToDate);

    // Nothing is shown without a customer.
    void BtnDisplayReportClick() override;
    void ReadFilters() override;
    QVariantList DocOpenParams() const override;
    void LangChanged() override;
    // The find key in the customer's code or name opens the customer search.
    void DoFindBasic() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;
    QString RepReadTextField(int FieldCode) override;
    // The customer line of the printed header: "Customer : code - name".
    QString CustomerLine() const;
    void AddCashCheck();
    // The party search of the window: the customers of the user's branch.
    virtual std::unique_ptr<TOwnerSearchGUI> CreateSearchGui();

    std::unique_ptr<TOwnerSearchGUI> FCustGui;
    std::unique_ptr<TBaseCustomer> FCustomer;
    bool FCreated = false;

private:
    void loadBranches();
};

class TSale_FrmRepCustStatment : public TCustRepWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustStatment(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCustStatment() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QCheckBox *chkGrouped = nullptr;
    // The captions over the runs of columns (balance, movement, explanation, document).
    TCustomVStringGrid *HeaderGrid = nullptr;
    QTabWidget *pgc1 = nullptr;
    QWidget *tsTrans = nullptr, *tsDebtLife = nullptr, *PanRep = nullptr;
    TCustomVStringGrid *GrdLife = nullptr;
    QStringList HeaderCaptions;
    // The ageing values, one text per ageing column (only with the ageing printed).
    QStringList DebtLifeData;
    bool PrintDebtLife() const { return FDebtLife; }

    // The footer's balance and movement cells: 0 and 1 the last row's balance, 2 and 3 the
    // movement of the period.
    QString BalanceCell(int Cell) const { return FooterText(Cell + 1); }
    // The closing balance as printed: the side that holds it, empty when both are equal.
    QString ClosingBalanceText() const;

    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void OnGetDataComplete() override;
    void DisplayDebtLife();
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    bool NeedReCreateReport() override;
    void RepGridColsChanged() override;
    void LangChanged() override;

    static void ShowCustStatment(quint32 CustId, const QString &Code, const QString &Name, int FromDate, int ToDate);

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;

private:
    void buildGridCols();
    bool FDebtLife = false;
};

class TSale_FrmRepCustStatment2 : public TCustRepWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustStatment2(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The closing balance (opening and the net of the period), credit minus debit.
    Money Fund;
    Money Opening, Net;
    QWidget *PanBottom = nullptr;
    QLabel *LblPrevName = nullptr, *LblPrev = nullptr, *LblTransName = nullptr, *LblTrans = nullptr,
           *LblNetName = nullptr, *LblNet = nullptr;
    QStringList HeaderCaptions;
    // The captions over the runs of columns (document, movement, explanation).
    TCustomVStringGrid *HeaderGrid = nullptr;

    // "Credit" or "Debit", then the closing balance in words.
    QString FundInWords() const;

    QString GetSql() override;
    void OnGetDataComplete() override;
    void SetRepStyle(TRepStyle &RepStyle) override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void RepGridColsChanged() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
};

class TSale_FrmRepCustPayments : public TCustRepWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustPayments(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    Money Fund;
    QStringList HeaderCaptions;
    // The captions over the runs of columns (document, movement, explanation).
    TCustomVStringGrid *HeaderGrid = nullptr;

    QString GetSql() override;
    void OnGetDataComplete() override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    void RepGridColsChanged() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
};

// The customers of a branch or of a salesman with their balances and the part of each
// balance that falls in each debt slice.
class TSale_FrmRepDebtLife : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepDebtLife(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BranchId = 0, ManId = 0;
    QWidget *PanBranch = nullptr, *Panel1 = nullptr;
    QLabel *LblBranch = nullptr, *lblSalesman = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;

    void CmbBranchesClick();
    // Nothing is shown without a branch.
    void BtnDisplayReportClick() override;
    void ReadFilters() override;
    QString GetSql() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;

private:
    void loadBranches();
    bool FCreated = false;
};

// The slice names of the debt ageing (in the working language) and the "other" column after
// them; empty when no slice is defined.
QStringList DebtLifeColumnNames();
