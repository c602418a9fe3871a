#pragma once

// The purchase transactions: each purchase document and return of the period with its
// amounts, filtered by branch, store, flag, payment type and kind; a return is drawn in red,
// underlined from the total on, and a double click opens the document.

#include "reports/common/RepGridWindow.h"

class TPurch_FrmRepPurchsTrans : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepPurchsTrans(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BranchId = 0, StoreId = 0, PayId = 0, FlagId = 0, TransTypeId = 0;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr, *PanSelector = nullptr, *Panel2 = nullptr;
    QLabel *LblBranch = nullptr, *LblPayment = nullptr, *LblType = nullptr, *Lbl_Flags = nullptr, *lblStore = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr, *CmbType = nullptr, *CmbFlags = nullptr,
              *cmbStore = nullptr;

    virtual void LoadBranches();
    virtual void AdjustBranches();
    virtual void LoadPayments();
    virtual void LoadFlags();

    void ReadFilters() override;
    QString GetSql() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};
