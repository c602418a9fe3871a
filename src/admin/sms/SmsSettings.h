#pragma once

// The SMS settings: a settings window of its own over the SMS sheet registry, with the
// sheet that switches the SMS system on and chooses its database, and the sheet that links
// document types to message templates (the setting "SMS_Docs").

#include <QString>

#include "admin/settings/SettingsForm.h"
#include "admin/sms/SmsManager.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TSMS_MainFrmSettings : public TAdmin_FrmSettings
{
    Q_OBJECT
public:
    using TAdmin_FrmSettings::TAdmin_FrmSettings;
    const TSettingSheetRegistry &GetSheetClasses() override { return SmsSettingsSheets(); }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
};

class TSMS_FrmSettings : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TSMS_FrmSettings(QWidget *AOwner = nullptr);
    void PutDataToControls() override;
    void GetDataFromControls() override;
    void GetCaption() override;
    // The messaging system is switched on only with its database there: else the save is
    // refused in words that name the database looked for.
    bool CheckData() override;

    QCheckBox *ChkUseSMS = nullptr;
    QComboBox *CmbSmsDb = nullptr;
    // What the chosen database lacks (or that it is ready).
    QLabel *LblSmsDbState = nullptr;

protected:
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void LangChanged() override;

private:
    // The state of the database chosen in the list.
    TSmsDbState ChosenDbState() const;
    void ShowDbState();
};

class TSMS_FrmDocSettings : public TAdmin_SettingTab
{
    Q_OBJECT
public:
    explicit TSMS_FrmDocSettings(QWidget *AOwner = nullptr);
    void PutDataToControls() override;
    void GetDataFromControls() override;
    void GetCaption() override;

    // True when a registered composer supports the type.
    virtual bool FilterDocType(int DocTypeId);
    // The cached document types that pass the filter: names in the current language, ids
    // as data.
    virtual void LoadDocTypeList(QComboBox *List);
    // The SMS templates (read when none are held yet), names in the current language, ids
    // as data.
    virtual void LoadTemplateList(QComboBox *List);

    void BtnAddClick();
    void BtnDeleteClick();
    void BtnModifyClick();
    const TDocSmsMsgList &Items() const { return FList; }

    QComboBox *CmbDocTypes = nullptr;
    QComboBox *CmbTemplates = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnDelete = nullptr;
    QPushButton *BtnModify = nullptr;
    QTableWidget *Grid = nullptr;

protected:
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

private:
    void RefreshGrid();
    void ShowRow(int Row);
    // The item on the grid's current row, -1 when the row holds none.
    int CurrentItem() const;

    TDocSmsMsgList FList;
};
