/*
 * Declares three settings tabs on a common base, TAdmin_SettingTab, with one free function beside
 * them. All three override the same hooks: DoMyInitialize, which hands ids and a language back
 * through its reference parameters, and the pair PutDataToControls and GetDataFromControls. Their
 * controls are public pointers that start null, so code reaching into a tab depends on the tab
 * having created them first.
 */
#pragma once

// The VAT sheet (how value added tax applies to items and invoices), the commission sheet
// (on what salesmen's commissions are computed) and the purchase sheet (what a purchase
// invoice changes and how the purchase windows behave).

#include "admin/settings/SettingsForm.h"

// Forward declarations are enough while the header holds pointers; code that calls these widgets
// must include their headers. TSheetRadioGroup is not declared here and has to come in through
// SettingsForm.h.
class QCheckBox;
class QGroupBox;
class TMyIntEdit;

class TAdmin_FrmSettingsTax : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsTax(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    QCheckBox *ChkUseVat = nullptr;
    QCheckBox *ChkSalesVatInPrice = nullptr;
    QGroupBox *GrpItemOptions = nullptr;
    TSheetRadioGroup *RgVatOptionsItem = nullptr;
    TSheetRadioGroup *RgVatOptionsInv = nullptr;
    TSheetRadioGroup *RgVatItemConflictOptions = nullptr;
    QCheckBox *ChkInvMustVat = nullptr;
};

class TAdmin_FrmSettingsCommissions : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsCommissions(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    TSheetRadioGroup *RgSalCommissionType = nullptr;
    TMyIntEdit *EdtSalCommissionType = nullptr; // hidden: the choice's number
};

class TAdmin_FrmSettingsPurchase : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsPurchase(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;
    // Overridden in this tab alone; the other two keep the caption behaviour of the base.
    void GetCaption() override;

    QCheckBox *ChkPurchaseModifyPrices = nullptr;
    QCheckBox *ChkPurchaseModifySalePrices = nullptr;
    TSheetRadioGroup *RgPurchaseModifySPriceIdx = nullptr;
    QCheckBox *ChkAutoCodeSupplier = nullptr;
    QCheckBox *ChkPurchaseMoreInv = nullptr;
    QCheckBox *ChkPurchaseUseSuppPrice = nullptr;
    QCheckBox *ChkPurchDiscountEntry = nullptr;
    QCheckBox *ChkVatInPurchPrice = nullptr;
    QCheckBox *ChkAllowSuppAllBranchesSt = nullptr;
    QCheckBox *ChkFasterDocLoadPurchases = nullptr;
    QCheckBox *ChkPurchasePricHint = nullptr;

private:
    void SalePricesToggled(bool On);
    // State of one tab object, not shared: a newly made tab starts again with false.
    bool FFasterLoadFilled = false;
};

void RegisterTaxPurchaseSettingsSheets();
