#pragma once

// Two list windows of the sales area that act on the rows the user ticks: the customers
// frozen from dealing (freeze one more, picked by code or search; unfreeze the ticked ones in
// one statement), and the salesmen of a branch, whose ticked ones get the same sale
// parameters (price list, lowest price list, discount percent, credit limit, allowance days).

#include <memory>

#include "reportengine/forms/RepFormBases.h"
#include "reportengine/forms/RepGridTicks.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TCustomVStringGrid;
class TCustomerSearchGUI;
class TMyFloatEdit;
class TMyIntEdit;

class TSale_FrmFreezCustomers : public report::TGnrl_FrmBaseRepGridMem
{
public:
    explicit TSale_FrmFreezCustomers(QWidget *AOwner = nullptr);
    ~TSale_FrmFreezCustomers() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;

    void BtnFreezClick();
    void BtnUnFreezClick();
    quint32 PickedId() const { return FCustId; }
    report::TRepGridTicks *Ticks() const { return FTicks.get(); }

    QLineEdit *EdtItemCode = nullptr;
    QComboBox *CmbItemName = nullptr;
    QPushButton *BtnFindItem = nullptr, *BtnFreez = nullptr, *BtnUnFreez = nullptr, *BtnPreview = nullptr,
                *BtnCancel = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    void FormCreate() override;

private:
    quint32 FCustId = 0;
    std::unique_ptr<TCustomerSearchGUI> FCustGui;
    std::unique_ptr<report::TRepGridTicks> FTicks;
};

class TSale_FrmSalesmenSettings : public report::TGnrl_FrmBaseRepGridMem
{
public:
    explicit TSale_FrmSalesmenSettings(QWidget *AOwner = nullptr);
    ~TSale_FrmSalesmenSettings() override;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LoadFormStrings() override;
    QString GetSql() override;
    QString GetGridColText(int ACol, int ARow, const QVariant &Value) override;

    void LangChanged() override;
    void BtnDisplayReportClick();
    void BtnApplyClick();
    int Branch() const { return FBranch; }
    report::TRepGridTicks *Ticks() const { return FTicks.get(); }

    QComboBox *CmbBranches = nullptr;
    QPushButton *BtnDisplayReport = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
    QGroupBox *GrpSalesParams = nullptr;
    QComboBox *cmbPriceList = nullptr;
    QComboBox *CmbPriceList2 = nullptr;
    TMyFloatEdit *EdtDiscount = nullptr;
    TMyIntEdit *EdtDeptLimit = nullptr;
    TMyIntEdit *EdtAllowanceDays = nullptr;
    QPushButton *BtnApply = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    void FormCreate() override;

private:
    void LoadLists();
    int FBranch = 0;
    std::unique_ptr<report::TRepGridTicks> FTicks;
};

void RegisterFreezCustForms();
