#pragma once

// The windows through which a user picks one work record among those the data limits
// allow: the list dialog behind the helper's SelectData, and the safe and bank pickers
// the main window calls before document menus.

#include "appcore/masterdata/Dialogs.h"
#include "appcore/forms/BaseForm.h"
#include "foundation/BiRecords.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class THelperUser;

// The list-box dialog that asks for one record of the allowed ones.
class TDlgUserSelectData : public TDlgListBox
{
};

// The safe (bank) picker window: the allowed records in a combo, OK or Cancel.
class TGnrl_FrmUserSafes : public TBaseForm
{
public:
    explicit TGnrl_FrmUserSafes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    // Fills the combo; Remembered is selected when present, else the first line.
    void SetList(const TBiRecordStrings &Lines, int Remembered);
    TBiRecord *FSelectedSafe = nullptr;
    int MyResult = 0;
    int SafeId = 0;

    QPushButton *BtnOk = nullptr, *BtnCancel = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *CmSafes = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *e) override;
    void TakeSelected();
    virtual quint32 WindowId() const { return 11; }
    TBiRecordStrings FLines;
};

class TGnrl_FrmUserBanks : public TGnrl_FrmUserSafes
{
public:
    explicit TGnrl_FrmUserBanks(QWidget *AOwner = nullptr);

protected:
    quint32 WindowId() const override { return 12; }
};

// One record of Lines: none gives 0, one its id without a window, several the picker
// window (0 when cancelled). Remembered is the record picked last.
int PickUserRecord(const TBiRecordStrings &Lines, int Remembered, bool Banks);

// The helper's pickers (installed into the helper by registerUserPickers).
int SelectUserSafe();
int SelectUserBank();

// The record of a kind the user works with, among those he may choose
// (THelperUser::GetChoosable): none gives nullptr; one is remembered; several are asked in
// the list dialog with the remembered one selected.
TBiRecord *SelectData(THelperUser *User, TUserDataType DataType);
TBiRecord *GetCurrentOrSelect(THelperUser *User, TUserDataType DataType);

void registerUserPickers();
