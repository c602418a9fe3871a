#pragma once

// The window in which the logged-in user changes the log-in name and password.

#include "appcore/forms/BaseForm.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TMyEdit;

class TFrm_ChangePass : public TBaseForm
{
    Q_OBJECT
public:
    explicit TFrm_ChangePass(QWidget *AOwner = nullptr);

    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    TMyEdit *Edt_Name = nullptr;
    TMyEdit *Edt_Password = nullptr;
    TMyEdit *Edt_NewPassword1 = nullptr;
    TMyEdit *Edt_NewPassword2 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    void BtnOkClick();

protected:
    void FormCreate() override;
    void LangChanged() override;

private:
    void ApplyTexts();
    // Whether the current password the user typed is right. An empty one stands for "no
    // password yet", which only the built-in administrator named by the local
    // configuration has, and only while its stored password is empty.
    bool CurrentPasswordOk(const QString &Password);
};
