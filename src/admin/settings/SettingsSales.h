#pragma once

// The sales sheet (rules of sales invoices, customers, the rounding of invoice totals) and
// the point-of-sale sheet (screen style, printing, cash drawer, customer display).

#include <QString>

#include "admin/settings/SettingsForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TMyIntEdit;

// Drops the fast-loading tables of the document types of a main type (3 sales, 4
// purchases), so that they are made again from the documents the next time they are used.
void DropFastLoadTables(int MainType);

class TAdmin_FrmSettingsSales : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsSales(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    // Chooses a reduction method as the user does (0 manual, 1 nearest whole number, 2
    // nearest fraction).
    void ChooseMethod(int Method);
    // What the total 112.88 becomes with the method and fraction chosen.
    QString ExampleText() const;

    // settings
    QCheckBox *ChkUseZakatSpec1 = nullptr;
    QCheckBox *ChkSalesMoreInv = nullptr;
    QCheckBox *ChkAutoCodeCustomer = nullptr;
    QCheckBox *ChkAutoCodeSalesmen = nullptr;
    QCheckBox *ChkSalesModifyTotal = nullptr;
    QGroupBox *GrpModifyTotal = nullptr;
    TSheetRadioGroup *RgSalesModifyTotalMethod = nullptr;
    TMyIntEdit *EdtSalesModifyTotalMethod = nullptr; // hidden: the method number
    QComboBox *CmbSalesModifyTotalTrunc = nullptr;
    QLabel *LblExample = nullptr;
    // sale limits
    QCheckBox *ChkSalesUsePOS = nullptr;
    QCheckBox *ChkSalFixedPrice = nullptr;
    QCheckBox *ChkSalLowPrice = nullptr;
    QCheckBox *ChkSalZeroPrice = nullptr;
    QCheckBox *ChkSalesNoPaymentMore = nullptr;
    QCheckBox *ChkInvAllowDateAfterToday = nullptr;
    QCheckBox *ChkSalesUseCustPrice = nullptr;
    QCheckBox *ChkSalOverCustTimeLimit = nullptr;
    QCheckBox *ChkSalOverCustLimit = nullptr;
    QCheckBox *ChkValidateDeptCust = nullptr;
    // customer limits
    QCheckBox *ChkSalCheckCustIdenty = nullptr;
    QCheckBox *ChkSalCheckCustTaxNo = nullptr;
    QCheckBox *ChkSalCheckCustPhone = nullptr;
    QCheckBox *ChkSalNoRepeatCustIdNo = nullptr;
    QCheckBox *ChkSalNoRepeatCustPhone = nullptr;
    QCheckBox *ChkSalNoRepeatTaxNo = nullptr;
    QCheckBox *ChkDontLinkCustAndSalesMan = nullptr;
    QCheckBox *ChkFreeBranchCustomer = nullptr;
    QComboBox *CmbCustRepId = nullptr;
    // other
    QLineEdit *EdtExportVatCode = nullptr;
    QCheckBox *ChkSalAutoPost = nullptr;
    QCheckBox *ChkSalInvPrintOnSave = nullptr;
    QCheckBox *ChkSalDiscountEntry = nullptr;
    QCheckBox *ChkFasterDocLoadSales = nullptr;
    QCheckBox *ChkCustPrintDbtLife = nullptr;
    QCheckBox *ChkSalesQuickApprove = nullptr;
    QCheckBox *ChkSalePricHint = nullptr;
    QCheckBox *ChkSalGlobalItemCost = nullptr;

private:
    void FractionChanged();
    void UpdateExample();
    bool FZakatLocked = false;
    bool FFasterLoadFilled = false;
};

class TAdmin_FrmSettingsPOS : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsPOS(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    QTabWidget *Tabs = nullptr;
    QWidget *TsTouch = nullptr;
    QWidget *TsCashDrawer = nullptr;
    QWidget *TsDisplay = nullptr;
    TSheetRadioGroup *RgSalesPOSTouch = nullptr;
    TSheetRadioGroup *RgPosPrintOnSave = nullptr;
    QCheckBox *ChkPOSRepMod = nullptr;
    QCheckBox *ChkUseCashDrawer = nullptr;
    QCheckBox *ChkUSECDISPLAY = nullptr;
    QCheckBox *ChkPOS_PricHint = nullptr;
    TMyIntEdit *EdtPOS_ColI = nullptr;
    TMyIntEdit *EdtPOS_HeightI = nullptr;
    TMyIntEdit *EdtPOS_ColG = nullptr;
    TMyIntEdit *EdtPOS_HeightG = nullptr;
    QCheckBox *ChkPOS_HidNo = nullptr;
    QCheckBox *ChkPOS_HidCode = nullptr;
    QCheckBox *ChkPOS_HidNum = nullptr;
    QCheckBox *ChkPOS_HidUnit = nullptr;
    QLineEdit *EdtCashDrawerPort = nullptr;
    QLineEdit *EdtCashDrawerCMD = nullptr;
    QLineEdit *EdtCd1Line = nullptr;
    QPushButton *BtnDisplaySettings = nullptr;

private:
    void UpdateEnabled();
};

void RegisterSalesSettingsSheets();
