#pragma once

// What the customers buy: one customer's sales and return invoices of a period with their
// amounts and payment split; per customer the number and value of the sales and of the
// returns and the net, of one branch (or of every branch); and the customers' cards of a
// branch (how to reach them, their identity and tax numbers).

#include "reports/common/RepGridWindow.h"
#include "reports/parties/FrmRepCustStatement.h"

// One customer's invoices: every sales document and return of the period with its total,
// discounts, additions, net, VAT and how it was paid; a row whose additions are below zero is
// drawn red and underlined over its amounts; a double click opens the document.
class TSale_FrmRepCustSalesTrans : public TCustRepWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustSalesTrans(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCustSalesTrans() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display: the payment type and invoice kind are the combos'
    // indexes, the flag its id (0: no condition).
    int PayId = 0, FlagId = 0, TransTypeId = 0;

    QWidget *PanPayment = nullptr, *PanSelector = nullptr;
    QLabel *LblPayment = nullptr, *LblInvType = nullptr, *Lbl_Flags = nullptr;
    QComboBox *CmbPayment = nullptr, *CmbInvType = nullptr, *CmbFlags = nullptr;

    // Shown without a customer too (then nothing matches).
    void BtnDisplayReportClick() override;
    void ReadFilters() override;
    QString GetSql() override;
    QString RepReadTextField(int FieldCode) override;
    QVariantList DocOpenParams() const override { return {}; }
    void LangChanged() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;

private:
    void loadPayments();
    void loadFlags();
};

// Per customer of a branch: the sales and returns of the period, counted and valued, and the
// net; a double click opens the customer's statement for the same period.
class TSale_FrmRepCustSales : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCustSales(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCustSales() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display (branch 0: every branch; the payment is the index).
    int BId = 0, PayId = 0;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr;
    QLabel *LblBranch = nullptr, *LblPayment = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr;

    void ReadFilters() override;
    QString GetSql() override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void Grid1DblClick() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    // The branches offered: every branch, the user's own for a user bound to one.
    virtual void LoadBranches();

    bool FCreated = false;
};

// The same with an entry for every branch (first, and chosen at the start).
class TSale_FrmRepCustSalesB : public TSale_FrmRepCustSales
{
    Q_OBJECT
public:
    using TSale_FrmRepCustSales::TSale_FrmRepCustSales;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

protected:
    void LoadBranches() override;
};

// The customers' cards of a branch: code, name, phone, fax, e-mail, address, contact person,
// identity number and tax file.
class TSale_FrmRepCusts : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepCusts(QWidget *AOwner = nullptr);
    ~TSale_FrmRepCusts() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The branch of the last display (0: every branch).
    int BranchId = 0;

    QWidget *PanBranch = nullptr;
    QLabel *LblBranch = nullptr;
    QComboBox *CmbBranches = nullptr;

    void ReadFilters() override;
    QString GetSql() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;

private:
    void loadBranches();
    bool FCreated = false;
};
