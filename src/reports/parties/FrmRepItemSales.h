#pragma once

// The sales (purchases) of a chosen set of items in a period, one row per item: quantity,
// average price, value, discount, net, VAT and the net with VAT; filtered by branch, payment
// type and (sales) salesman. The items are asked for by the item filter at each display.

#include "reports/common/RepGridWindow.h"

class TSale_FrmRepItemSales : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepItemSales(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BId = 0, PayId = 0, ManId = 0;
    // The item condition of the last display.
    QString SearchTmpSql;

    QWidget *PanBranch = nullptr, *PanPayment = nullptr;
    QLabel *LblBranch = nullptr, *Label1 = nullptr, *Label5 = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbPayment = nullptr, *CmbMan = nullptr;

    virtual void LoadBranches();
    virtual void LoadPayments();
    void CmbBranchesClick();

    void BtnDisplayReportClick() override;
    void Grid1DblClick() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;
    bool IsColHaveTotal(int ACol) override;
    void OnGetDataComplete() override;
    QString RepReadTextField(int FieldCode) override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;

private:
    bool FCreated = false;
};

class TPurch_FrmRepItemPurchs : public TSale_FrmRepItemSales
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepItemPurchs(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetSql() override;
};
