#pragma once

// The stock settings sheet: automatic codes, price decimals, stock valuation, the optional
// item features, the measures of items sold by length, area or volume, alerts and counts.

#include "admin/settings/SettingsForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class TMyIntEdit;

class TAdmin_FrmSettingsStores : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsStores(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;
    // Writes the administrative names of the measures that are switched on, in the save's
    // transaction.
    bool SaveSheetData() override;

    // numbering
    QCheckBox *ChkItemAutoCode = nullptr;
    QCheckBox *ChkItemUseGroup = nullptr;
    QCheckBox *ChkStoreAutoCode = nullptr;
    QCheckBox *ChkStoreBasicCode = nullptr;
    QCheckBox *ChkItemFmtPrice = nullptr;
    QComboBox *CmbPriceCurrencyDigits = nullptr;
    QCheckBox *ChkStockLinkAcc = nullptr;
    QComboBox *CmbStockLinkType = nullptr;
    // options
    QCheckBox *ChkUseItemSpec = nullptr;
    QCheckBox *ChkUseBatchNo = nullptr;
    QCheckBox *ChkUseExpireDate = nullptr;
    QCheckBox *ChkUseSerialNo = nullptr;
    QCheckBox *ChkInvUseItemProps = nullptr;
    QCheckBox *ChkInvUseItemRebar = nullptr;
    QCheckBox *ChkUseItemImages = nullptr;
    // alerts
    QCheckBox *ChkStartNotifyReorder = nullptr;
    QGroupBox *GrpExpire = nullptr;
    QCheckBox *ChkStartNotifyExpire = nullptr;
    TMyIntEdit *EdtExpireNotifyPeriod = nullptr;
    // other
    QCheckBox *ChkNoPriceValidate = nullptr;
    QCheckBox *ChkInvItemCostNoPrem = nullptr;
    QCheckBox *ChkNoModifyUsedItemUnit = nullptr;
    // lengths
    QCheckBox *ChkInvUseItem2D = nullptr;
    QCheckBox *ChkInvUseItem2DPrm = nullptr;
    QCheckBox *ChkInvUseItem3D = nullptr;
    QCheckBox *ChkInvUseItemCeramic = nullptr;
    QCheckBox *ChkInvMergItem2D = nullptr;
    QCheckBox *ChkInvMergItem2DPrm = nullptr;
    QCheckBox *ChkInvMergItem3D = nullptr;
    TMyIntEdit *Edt2D3DDecimals = nullptr;
    // inventory
    TSheetRadioGroup *RgInventoryType = nullptr;
    TSheetRadioGroup *RgInventoryItemRepeat = nullptr;
    TSheetRadioGroup *RgInventoryNotCountedItems = nullptr;

private:
    void Exclusive(QCheckBox *Ticked, QCheckBox *Other, bool On);
    void MeasureTicked(QCheckBox *Ticked, bool On);
};

void RegisterStoresSettingsSheet();
