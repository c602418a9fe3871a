#pragma once

#include "appcore/forms/BaseForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TMyEdit;

// The log-in window: the company database, the user's name and password, the interface
// language, the connection profiles when there are several, and the workstation's clock
// against the server's (a difference keeps OK from logging in).
class TFrm_LogIn : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrm_LogIn(QWidget *AOwner = nullptr, bool WithPicture = true);

    int DifSec = 0;
    bool HasTimeDiff = false;
    int MyResult = 2;
    int TmpKey = 0;

    QLabel *Image1 = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *BtnCancel = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label1 = nullptr;
    TMyEdit *Edt_Name = nullptr;
    TMyEdit *Edt_Password = nullptr;
    QComboBox *CmDbs = nullptr;
    QPushButton *BtnOk = nullptr;
    QLabel *LblVer = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *LblTimeLoc = nullptr;
    QLabel *LblTimeSrv = nullptr;
    QRadioButton *RadArabic = nullptr;
    QRadioButton *RadEnglish = nullptr;
    QComboBox *cbbCon = nullptr;

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    void DoTimeUpdate() override;
    void LangChanged() override;
    void LoadFormStrings() override;
    bool CanSaveFormStrings() override { return false; }

    void InitControls();
    void BtnOkClick();
    void CheckTime();
    void LblTimeLocDblClick();

protected:
    void FormCreate() override;
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    void ApplyTexts();
    void LangRadioClicked(TLangOption Lang);
};

// The same window without the picture.
class TFrm_LogIn2 : public TFrm_LogIn
{
    Q_OBJECT
public:
    explicit TFrm_LogIn2(QWidget *AOwner = nullptr) : TFrm_LogIn(AOwner, false) {}
};
