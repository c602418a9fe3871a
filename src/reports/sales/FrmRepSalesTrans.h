#pragma once

// The sales transactions of a branch (and of every branch): each sales document and return
// of the period with its amounts, filtered by branch, store, salesman or cashier, payment
// type, kind and flag; a return is drawn white on red and a double click opens the document.

#include "reports/common/RepGridWindow.h"

class TSale_FrmRepSalesTrans : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepSalesTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display (0: no condition).
    int BranchId = 0, StoreId = 0, PayId = 0, FlagId = 0, TransTypeId = 0, ManId = 0;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr, *PanSelector = nullptr, *Panel1 = nullptr, *Panel2 = nullptr;
    QLabel *LblBranch = nullptr, *LblPayment = nullptr, *LblInvType = nullptr, *Lbl_Flags = nullptr, *Label1 = nullptr,
           *lblStore = nullptr, *LblAll = nullptr, *LblSalesmen = nullptr, *LblCashier = nullptr, *LblMenType = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr, *CmbInvType = nullptr, *CmbFlags = nullptr,
              *CmbMen = nullptr, *CmbMenType = nullptr, *cmbStore = nullptr;

    virtual void LoadBranches();
    virtual void AdjustBranches() {}
    virtual void LoadPayments();
    virtual void LoadFlags();
    // The salesmen or cashiers of the chosen branch and kind.
    void CmbBranchesClick();

    void ReadFilters() override;
    QString GetSql() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};

class TSale_FrmRepSalesTransB : public TSale_FrmRepSalesTrans
{
    Q_OBJECT
public:
    using TSale_FrmRepSalesTrans::TSale_FrmRepSalesTrans;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    // The user's branches after "BranchAll", which spans them all.
    void LoadBranches() override;
    void AdjustBranches() override;
};
