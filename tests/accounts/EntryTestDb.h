#pragma once

// A ledger database with a small chart for the journal entry tests: leaf accounts A to E,
// a main account, a system account and a foreign-currency account; two cost centres; a
// financial year around Day; a module that records the refusals it is told.

#include <QList>
#include <QVariantList>

#include "documents/forms/UserPromptBoxes.h"
#include "AccountsTestDb.h"
#include "accounts/AccDoc.h"
#include "accounts/AccountsModule.h"
#include "controls/MsgBox.h"
#include "foundation/ScopedHook.h"

namespace acctest {

constexpr int Day = 46000;

class TRecAccModule : public TAccountsModule
{
public:
    using TAccountsModule::TAccountsModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &Values) override
    {
        Handled = true;
        Codes << MsgCode;
        Args << Values;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *, int MsgCode, bool, const QVariantList &) override
    {
        Handled = true;
        Codes << MsgCode;
        return Answer;
    }
    QList<int> Codes;
    QList<QVariantList> Args;
    TConfirmResult Answer = crNo;
};

class EntryDbTest : public AccountsDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Public: the cases of a table fill entries through them.
    // A module of journal entries with every right, holding a new entry (dated Day unless
    // told otherwise).
    std::unique_ptr<TRecAccModule> NewModule(bool DatedDay = true);
    // Adds a line of Account with a signed value (debit negative) in the entry's currency.
    TEntryDetItem *Line(TAccDoc *Doc, quint32 Account, const char *Value, const QString &Discrip = QString());
    static Money M(const char *Text) { return Money::fromString(QString::fromLatin1(Text)); }
    quint32 AddCostCenter(const QString &Code);
    // The windows' texts, and user 1 of the administrator role with every right on them.
    void UseWindowUser();

    quint32 A = 0, B = 0, C = 0, D = 0, E = 0, Parent = 0, Sys = 0, Foreign = 0;
    quint32 CC1 = 0, CC2 = 0;
    QStringList Shown;
    ScopedHook<TMsgBox> Answers;
    // The models' notices and questions come up as message boxes, as in the program.
    ScopedHook<TUserPrompts> Prompts;
};

} // namespace acctest
