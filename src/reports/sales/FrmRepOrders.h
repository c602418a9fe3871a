#pragma once

// The price quotations and the purchase orders of a period, of a branch, a flag and one
// customer or supplier chosen by code or name; and the deleted sales documents of a branch
// and a cashier.

#include <memory>

#include "reports/common/RepGridWindow.h"

class QLineEdit;
class QToolButton;
class TOwnerSearchGUI;

class TSale_FrmRepSaleOrders : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepSaleOrders(QWidget *AOwner = nullptr);
    ~TSale_FrmRepSaleOrders() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BranchId = 0, FlagId = 0;
    // The chosen customer (supplier); 0 for all.
    qint64 CustId = 0;

    QWidget *PanBranch = nullptr, *PanSelector = nullptr, *PanCondCust = nullptr;
    QLabel *LblBranch = nullptr, *Lbl_Flags = nullptr, *LblCustName = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbFlags = nullptr, *CmbCustName = nullptr;
    QLineEdit *EdtCustCode = nullptr;
    QToolButton *BtnFindCust = nullptr;

    virtual void CreateCustSearchGui();
    virtual void LoadBranches();
    // A party chosen in the search: its id is the filter, its code and name are shown.
    void SelectCustCallBack(qint64 Id, const QString &Code, const QString &Name);
    // A typed code that names no party: the filter is cleared.
    void CodeNotFound();
    TOwnerSearchGUI *CustGui() const { return FCustGui.get(); }

    void ReadFilters() override;
    QString GetSql() override;
    void LangChanged() override;

protected:
    void FormCreate() override;
    void AddHeaderFields(report::TVR_Section *Sec, double H) override;
    QString HeaderText(int Code) override;
    std::unique_ptr<TOwnerSearchGUI> FCustGui;
    bool FCreated = false;
};

class TPurch_FrmRepPurchaseOrders : public TSale_FrmRepSaleOrders
{
    Q_OBJECT
public:
    explicit TPurch_FrmRepPurchaseOrders(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void CreateCustSearchGui() override;
    QString GetSql() override;
    // The order opens with "S" and the row's store.
    QVariantList DocOpenParams() const override;
};

class TSale_FrmRepDelDocs : public TRepGridWindow
{
    Q_OBJECT
public:
    explicit TSale_FrmRepDelDocs(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    int BranchId = 0, ManId = 0;

    QWidget *PanBranch = nullptr, *Panel1 = nullptr;
    QLabel *LblBranch = nullptr, *Label1 = nullptr;
    QComboBox *CmbBranches = nullptr, *CmbMen = nullptr;

    virtual void AdjustBranches();
    // The cashiers of the branch held by the window; no salesman chosen.
    virtual void LoadBranchMen();
    void CmbBranchesClick();

    // Without a branch or a salesman the display does nothing.
    void BtnDisplayReportClick() override;
    QString GetSql() override;
    QVariantList DocOpenParams() const override;

protected:
    void FormCreate() override;
};
