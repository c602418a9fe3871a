#pragma once

// The windows that end the entry of opening balances, one area at a time (stores,
// customers, suppliers, safes), and the flags window.

#include <QString>

#include "accounts/forms/FrmEndStartUp.h"
#include "appcore/masterdata/FlagsForm.h"


// The shared part: the area's main type names its start-up setting; OK runs the area's
// closing step once.
class TAdmin_FrmEndArea : public TAdmin_FrmEndSartup
{
    Q_OBJECT
public:
    explicit TAdmin_FrmEndArea(int MainType, QWidget *AOwner = nullptr);

    void DoEndStartup() override;
    int MainType() const { return FMainType; }
    // The area's start-up has ended (read from the database as it stands).
    bool AreaEnded() const;
    // Parties (or safes; with ExpenseClients the safes' area's expense clients) of this area
    // with opening balances on ledger accounts, while the accounts' opening entry is made
    // already: ending the area cannot carry them to the books.
    bool BalancesMissTheBooks(bool ExpenseClients = false) const;

protected:
    void FormCreate() override;
    void LangChanged() override;
    // The area's closing step.
    virtual bool RunStep() = 0;
    // Said after the step succeeded.
    virtual QString DoneText() const = 0;
    QString Tr(const char *Latin, const char *Arabic) const;

private:
    void ApplyTexts();
    // The stages of the trading areas still open after this one, and where they are ended
    // (empty when none is left or there is no main window to name its entries).
    QString StillOpenText() const;
    int FMainType;
};

class TAdmin_FrmEndStores : public TAdmin_FrmEndArea
{
    Q_OBJECT
public:
    explicit TAdmin_FrmEndStores(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;

protected:
    bool RunStep() override;
    QString DoneText() const override;
};

class TAdmin_FrmEndSales : public TAdmin_FrmEndArea
{
    Q_OBJECT
public:
    explicit TAdmin_FrmEndSales(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;

protected:
    bool RunStep() override;
    QString DoneText() const override;
};

class TAdmin_FrmEndPurchases : public TAdmin_FrmEndArea
{
    Q_OBJECT
public:
    explicit TAdmin_FrmEndPurchases(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;

protected:
    bool RunStep() override;
    QString DoneText() const override;
};

class TAdmin_FrmEndSafes : public TAdmin_FrmEndArea
{
    Q_OBJECT
public:
    explicit TAdmin_FrmEndSafes(QWidget *AOwner = nullptr);
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override;
    QString GetWarnMsg() override;

protected:
    bool RunStep() override;
    QString DoneText() const override;
};

// The flags window of the administration menu (the body is shared with the sales menu's).
class TAdmin_FrmFlags : public TFrmFlagsBase
{
    Q_OBJECT
public:
    explicit TAdmin_FrmFlags(QWidget *AOwner = nullptr);
};

void RegisterEndStartupForms();
