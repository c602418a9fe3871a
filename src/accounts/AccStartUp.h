#pragma once

#include <QString>

#include "appcore/forms/BaseForm.h"

class QPlainTextEdit;
class QPushButton;

// The end of the accounts start-up: the opening balances of the chart become the opening
// entry (entry number 1, type 1, dated the day before the financial year starts), the
// goods-at-start and goods-at-end accounts take the stock account's opening balance, and
// the start-up flag "StartedUp01" is set, all in one transaction.
//
// Opening balances that do not balance are refused (1008) and the stage stays open. An
// opening entry that exists already is filled again from the balances (its lines are
// replaced, never added to), so a second run cannot double the balances. Refusal codes
// reach the module's user notification; the first one is also given in *RefusalCode.
// The entry's module acts with the rights of the window that ends the stage (Premissions);
// called without a window it has them all.
bool MakeStartUpEntry(int *RefusalCode = nullptr, int Premissions = 1 | 2 | 4 | 8 | 16);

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
