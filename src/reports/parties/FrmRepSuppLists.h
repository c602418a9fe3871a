#pragma once

// Two supplier reports: the suppliers' cards (code, name and how to reach them) and the
// purchases and returns of each supplier in a period, of a branch, a payment type and a
// monitoring centre.

#include "reports/common/RepGridWindow.h"

class TPurch_FrmRepSupps : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepSupps(QWidget *AOwner = nullptr);
    ~TPurch_FrmRepSupps() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
};

class TPurch_FrmRepSuppPurchs : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepSuppPurchs(QWidget *AOwner = nullptr);
    ~TPurch_FrmRepSuppPurchs() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    // The filters of the last display (0 = all; the payment is the type's index).
    int BId = 0, PayId = 0, FlagId = 0;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr, *PanSelector = nullptr;
    QLabel *LblBranch = nullptr, *LblPayment = nullptr, *Lbl_Flags = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr, *CmbFlags = nullptr;

    virtual void LoadPayments();
    virtual void LoadBranches();
    virtual void LoadFlags();

    void ReadFilters() override;
    QString GetSql() override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};
