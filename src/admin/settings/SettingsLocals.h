#pragma once

// The local settings sheet (dates, calendar, money digits and currency names, search list
// length, interface options) and the document-items sheet (how items are searched,
// repeated, announced and saved inside documents).

#include "admin/settings/SettingsForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TAdmin_FrmSettingsLocals : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsLocals(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    QPushButton *BtnFormats = nullptr;
    QPushButton *BtnOthers = nullptr;
    QStackedWidget *Groups = nullptr;
    QComboBox *CmbDateFormat = nullptr;
    QComboBox *CmbTimeFormat = nullptr;
    QComboBox *CmbDateType = nullptr;
    QComboBox *CmbCurrencyDigits = nullptr;
    QComboBox *CmbCurrencyFactor = nullptr;
    QLineEdit *EdtCurrencyName = nullptr;
    QLineEdit *EdtFractCurrencyName = nullptr;
    QLineEdit *EdtCurrNameL = nullptr;
    QLineEdit *EdtFractCurrNameL = nullptr;
    QLineEdit *EdtSearchListCount = nullptr; // digits only; may stay empty
    QCheckBox *ChkFormsCash = nullptr;
    QCheckBox *ChkUseThousandsSep = nullptr;
    QCheckBox *ChkAddNewDocAtOpen = nullptr;
    QCheckBox *ChkRepStartToday = nullptr;
    QCheckBox *ChkFormsScalling = nullptr;

private:
    // The money digits follow the chosen factor: "100" gives 2, "1000" 3, "10000" 4.
    void FactorChosen();
};

class TAdmin_FrmSettingsDocItems : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TAdmin_FrmSettingsDocItems(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void PutDataToControls() override;
    void GetDataFromControls() override;

    TSheetRadioGroup *RgItemSearchType = nullptr;
    TSheetRadioGroup *RgItemSearchName = nullptr;
    QCheckBox *ChkItemSearchQty = nullptr;
    QCheckBox *ChkItemSearchHideZeroQ = nullptr;
    QCheckBox *ChkItemNameSensitive = nullptr;
    QCheckBox *ChkItemNameSrchLanOnly = nullptr;
    TSheetRadioGroup *RgChkRepeatedItemsMethod = nullptr;
    TSheetRadioGroup *RgChkRepeatedItemsAction = nullptr;
    QLineEdit *EdtItemErrorSound = nullptr;
    QPushButton *BtnChooseSound = nullptr;
    QPushButton *BtnClearSound = nullptr;
    QCheckBox *ChkItemNotifyNotExists = nullptr;
    QCheckBox *ChkChkBarcodeQty = nullptr;
    QCheckBox *ChkNotifyItemNoStock = nullptr;
    QCheckBox *ChkAutoSaveDoc = nullptr;
    QCheckBox *ChkUserCCLink = nullptr;
    QCheckBox *ChkNoDocItemStock = nullptr;
    QCheckBox *ChkSlowStockQuickSave = nullptr;

    // Puts the name of the chosen file, without its folder, into the sound edit.
    void SoundFileChosen(const QString &FileName);

private:
    void QuickSaveToggled(bool On);
};

void RegisterLocalSettingsSheets();
