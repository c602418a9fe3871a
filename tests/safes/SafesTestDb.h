#pragma once

// A company database with the safes' tables for the tests of the safes library: every
// library up to safes with their first rows, safe 1 ("01", branch 1, receipts counted to 41),
// safe 2 of branch 1, bank account 7 of branch 1, safe 9 of branch 3, a customer of branch 0,
// one of branch 3 and a supplier, an expense client, and a user of branch 1. Every case gets
// the database as it was made.

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <memory>

#include "../controls/GuiFixture.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "documents/posting/ModulePostData.h"
#include "fixture/AppEnv.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/resources/ResEngine.h"
#include "safes/SafesModule.h"
#include "support/TestDbEngine.h"

namespace safestest {

inline Money M(const char *Text)
{
    return Money::fromString(QString::fromLatin1(Text));
}

// Ids of the fixture's rows.
enum : quint32 {
    Safe1 = 1,
    Safe2 = 2,
    Bank7 = 7,
    Safe9OtherBranch = 9,
    CustAll = 101,   // a customer of every branch (0)
    CustBranch3 = 102,
    Supplier = 103,
    Client = 5,      // an expense client
    StartDate = 45000,
};

// Names the database of another test process to work in instead of a fixture database of
// this process's own (set for the processes a test starts as further workstations).
inline constexpr char SharedDbVariable[] = "DUKANOR_TEST_SHARED_SAFES_DB";
inline bool InSharedDb() { return !qEnvironmentVariableIsEmpty(SharedDbVariable); }

// A module that records what its document tells the user.
class TTestSafesModule : public TSafesModule
{
public:
    using TSafesModule::TSafesModule;
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override
    {
        Q_UNUSED(Sender);
        Q_UNUSED(Values);
        Handled = true;
        Notified << MsgCode;
    }
    QList<int> Notified;
};

class SafesDbTest : public testfx::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The database of the cases: the safes' (companyfx::safesRecipe); the report tests take
    // the fixture company (companyfx::companyRecipe), which holds the same rows and a year
    // of documents.
    virtual testdb::Recipe DbRecipe() const;

    void Set(const QString &Name, const QString &Value) { Env->Set(Name, Value); }
    // A module of the type working in the safe, with a new voucher (kept by the fixture).
    TTestSafesModule *Module(int Type, quint32 SafeId = Safe1, TAbstractDbEngine *E = nullptr, bool Bank = false);
    // Fills the new voucher of a module: kind, party, amount.
    void Fill(TSafeDoc *Doc, quint32 Kind, quint32 Party, const char *Amount);
    std::unique_ptr<TEngineMySql> SecondEngine();
    // An entry maker that makes no entry: it keeps each entry's rows as "account:value",
    // sorted, and numbers the entries from 1.
    TMakeModuleEntryFunc EntryRowsInto(QList<QStringList> &Entries)
    {
        return [this, &Entries](const QString &Sql, const QString &, int, int, bool &, QString &No, quint32, quint32) {
            QStringList rows;
            if (auto r = Engine->CreateRecordSet(QString(), Sql))
                for (qint64 i = 0; i < r->RowCount() && r->MoveTo(i); ++i)
                    rows << r->GetFieldValue(1).toString() + QLatin1Char(':') + r->GetFieldValue(2).toString();
            rows.sort();
            Entries << rows;
            No = QString::number(Entries.size());
            return true;
        };
    }

    // The application around Engine (user 50 of branch 1, money with two decimals, VAT in
    // use) and its helpers.
    std::unique_ptr<testfx::TAppEnv> Env;
    TAppHelper *Helper = nullptr;
    TDocHelper *DocHelper = nullptr;
    TResEngine *Lib = nullptr;
    std::vector<std::unique_ptr<TTestSafesModule>> Modules;
};

} // namespace safestest
