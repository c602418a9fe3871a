/*
 * Declares the windows behind these totals, which plug into TRepGridWindow through its virtual
 * methods. The overrides supply the filters, the SQL and the cell and header texts, and the filter
 * fields carry the choices from ReadFilters to GetSql. The list loaders are virtual so that the
 * branches variant can change the branch list and leave the rest as it is.
 */
#pragma once

// The sales totals of a period: per customer and payment type (of a branch, or of any branch
// in the branches variant), and per branch and payment type for the whole company.

#include "reports/common/RepGridWindow.h"

class TSale_FrmRepSalesTotal : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepSalesTotal(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // BranchId comes from the value of the branch entry, PayId from the position in the payment
    // list; 0 in PayId means all types.
    int BranchId = 0, PayId = 0;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr;
    QLabel *LblBranch = nullptr, *LblPayment = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr;

    virtual void LoadBranches();
    virtual void AdjustBranches();
    virtual void LoadPayments();

    void ReadFilters() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    // False until FormCreate has filled the lists; LangChanged leaves them alone until then.
    bool FCreated = false;
};

class TSale_FrmRepSalesTotalB : public TSale_FrmRepSalesTotal
{
    Q_OBJECT
public:
    using TSale_FrmRepSalesTotal::TSale_FrmRepSalesTotal;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    // Every branch, the first selected.
    void LoadBranches() override;
    void AdjustBranches() override;
};

class TSale_FrmRepSalesBranches : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepSalesBranches(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int PayId = 0;

    QWidget *PanPayment = nullptr;
    QLabel *LblPayment = nullptr;
    QComboBox *CmbPayment = nullptr;

    virtual void LoadPayments();

    void ReadFilters() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};
