#pragma once

#include <QString>

#include "appcore/forms/BaseForm.h"

class QPlainTextEdit;
class QPushButton;

// The common window that ends a module's start-up stage: the warning of the module in a
// memo, OK ends the stage, Cancel closes.
class TAdmin_FrmEndSartup : public TBaseForm
{
public:
    explicit TAdmin_FrmEndSartup(QWidget *AOwner = nullptr);

    virtual QString GetWarnMsg() = 0;
    virtual void DoEndStartup() = 0;

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void FormCreate() override;
};

// Ends the accounts' start-up (module 9, window 9056).
class TAdmin_FrmEndAccounts : public TAdmin_FrmEndSartup
{
public:
    using TAdmin_FrmEndSartup::TAdmin_FrmEndSartup;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;
    void DoEndStartup() override;
    QString DoneMsg() const;
};

// Registers the window class (called by registerAccounts).
void RegisterAccStartUpForms();
