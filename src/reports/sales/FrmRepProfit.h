#pragma once

// The profit and price-list reports of the sales module:
// - the profit of each sales document of a period (net, cost, profit and the profit as a
//   percent of the net and of the cost), by branch, payment type and an optional customer;
//   a variant over every branch, and a variant for one customer that must be chosen;
// - the movements of one item in one store with what each did to its cost and, for sales,
//   the profit it made;
// - the prices of the items the user picks in a price list.
// A document sold at a loss (an item line at a negative price) is drawn white on red; a
// double click opens the document of a row.

#include <QString>
#include <QVariantList>
#include <memory>

#include "foundation/Money.h"
#include "reports/common/RepGridWindow.h"

class QSpinBox;
class QLineEdit;
class TBaseSearchResult;
class TCustomerSearchGUI;
class TItemSearchGUI;
class TMultiColComboBoxFull;

// The fields of a customer picker: a code edit, a name drop-down, a search button and the
// chosen customer's id (0: none).
struct TProfitCustPicker
{
    QLabel *Label = nullptr;
    QLineEdit *EdtCustCode = nullptr;
    TMultiColComboBoxFull *CmbCustName = nullptr;
    QPushButton *BtnFindCust = nullptr;
    quint32 CustId = 0;
    std::unique_ptr<TCustomerSearchGUI> Gui;
};

class TSale_FrmRepSalesProfit : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepSalesProfit(QWidget *AOwner = nullptr);
    ~TSale_FrmRepSalesProfit() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display (0: no condition); CustId is the optional customer.
    int BId = 0, PayId = 0;
    quint32 CustId = 0;

    QWidget *PanConds = nullptr, *PanCondBranch = nullptr, *PanCondPayment = nullptr, *PanCondCustomer = nullptr;
    QLabel *LblBranch = nullptr, *Label1 = nullptr, *lblCustName = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr;
    QLineEdit *EdtCustCode = nullptr;
    TMultiColComboBoxFull *CmbCustName = nullptr;
    QPushButton *BtnFindCust = nullptr, *BtnCustClear = nullptr;

    // Reads the filters and shows the report (the Display button).
    virtual void DoDisplayReport();
    virtual void AdjustBranches();
    virtual void LoadPayments();
    virtual void LoadBranches();
    void BtnDisplayReportClick() override { DoDisplayReport(); }
    void BtnCustClearClick();
    TCustomerSearchGUI *CustGui() const { return FCustGui.get(); }

    // The two ratios of the footer as shown ("25.0"): profit x 100 / net and / cost.
    QString NetRatioText() const { return FRatios[0]; }
    QString CostRatioText() const { return FRatios[1]; }
    // The ratio Part x 100 / Whole of two amounts, to four decimals, as "%3.1f"; "0.0" when
    // Whole is 0.
    static QString RatioText(Money Part, Money Whole);

    QString GetSql() override;
    void ReadFilters() override;
    void OnGetDataComplete() override;
    void DisplayReport() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    void SelectCustCallBack(TBaseSearchResult *Item, bool &Accept);
    void setRatios(bool Zero);

    bool FCreated = false;
    QString FRatios[2];

private:
    std::unique_ptr<TCustomerSearchGUI> FCustGui;
};

// Every branch: "BranchAll" on top spans them.
class TSale_FrmRepSalesProfitB : public TSale_FrmRepSalesProfit
{
    Q_OBJECT
public:
    using TSale_FrmRepSalesProfit::TSale_FrmRepSalesProfit;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadBranches() override;
    void AdjustBranches() override;
};

// The invoices of one customer, who must be chosen before anything is shown; the customer's
// columns are not shown, nor the base's optional customer filter.
class TSale_FrmRepSalesProfitCust : public TSale_FrmRepSalesProfit
{
    Q_OBJECT
public:
    explicit TSale_FrmRepSalesProfitCust(QWidget *AOwner = nullptr);
    ~TSale_FrmRepSalesProfitCust() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QWidget *PanCustData = nullptr;
    // The required customer (hides the base's optional one).
    TProfitCustPicker Cust;

    void DoDisplayReport() override;
    QString GetSql() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;
};

// The movements of one item in one store.
class TSale_FrmRevItemProfit : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRevItemProfit(QWidget *AOwner = nullptr);
    ~TSale_FrmRevItemProfit() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    quint32 ItemId = 0;
    int StoreId = 0;
    QString ItemCode;

    QWidget *PanItem = nullptr, *PanStore = nullptr;
    QLabel *LblItem = nullptr, *LblStore = nullptr;
    QLineEdit *EdtItemCode = nullptr;
    TMultiColComboBoxFull *CmbItemName = nullptr;
    QPushButton *BtnFindItem = nullptr;
    QComboBox *CmbStores = nullptr;
    // Captions over the document columns and the stock columns.
    TCustomVStringGrid *HeaderGrid = nullptr;

    virtual void LoadStores();
    void BtnDisplayReportClick() override;
    void SelectItemCallback(TBaseSearchResult *Item, bool &Accept);
    TItemSearchGUI *ItemGui() const { return FItemGui.get(); }

    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void RepGridColsChanged() override;
    void OnCreateSec(report::TVR_Section *Sec, int SecId, TRepStyle &RepStyle) override;
    QString RepReadTextField(int FieldCode) override;
    QVariantList DocOpenParams() const override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    std::unique_ptr<TItemSearchGUI> FItemGui;
};

// The prices of a price list for the items the item search gives.
class TSale_FrmRepPList : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepPList(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The item condition of the last display.
    QString SearchTmpSql;

    QWidget *PanList = nullptr;
    QLabel *LblPriceList = nullptr, *Label1 = nullptr;
    QComboBox *CmbPriceList = nullptr;
    QSpinBox *EdtUnitNo = nullptr;

    virtual void LoadList();
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;
    void LangChanged() override;

protected:
    void FormCreate() override;

private:
    bool FCreated = false;
};

void RegisterProfitReports();
