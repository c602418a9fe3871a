// Saving a new 20-line journal entry through the accounts module (header numbered on the
// entry type's counter, its tracking row, the entry row, 20 lines, one transaction) against
// a hand-written Connector/C transaction writing the same rows (header and counter,
// tracking row, entry row, the 20 lines in one INSERT) on the same server and connection
// in the same run. The lines are entered before the clock starts; the statements of each
// save are reported beside the medians.

#include <QDir>
#include <QStringList>
#include <cstdio>

#include "BenchSupport.h"
#include "accounts/AccDoc.h"
#include "accounts/AccountsModule.h"
#include "accounts/RegisterAccounts.h"
#include "appcore/AppBaseHelper.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/ValueHelpers.h"

namespace {

using namespace bench;

// Stores one journal entry in two forms over a shared connection and compares them. setup loads
// the tables, builds the chart, fills g_accounts with the leaf ids and points the program's
// globals at its helpers, so it must succeed before BM_SaveEntry20 runs. There enterLines fills a
// new document for Save to store, while rawEntry writes its rows directly. Both take accounts from
// g_accounts and amounts from lineValue, so the two entries carry the same figures. teardown
// clears the globals and frees the helpers.
constexpr int Lines = 20;
// Both forms date the entry with this number. The tracking row in rawEntry has it written out as
// 46000.5, so a change here does not reach that row.
constexpr int Day = 46000;

// Declared before the helpers, so at exit it is destroyed after them; they were given its engine.
TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;
std::vector<quint32> g_accounts;

MYSQL *raw()
{
    return g_server.Raw();
}

bool setup(TBenchServer &s)
{
    const QDir src(QStringLiteral(DUKANOR_SOURCE_DIR));
    QStringList files;
    // Sorted by name, so the schema files run in the order of their names, all of them before the
    // seeds.
    for (const QString &f : QDir(src.filePath(QStringLiteral("sql/schema"))).entryList({QStringLiteral("*.sql")},
                                                                                      QDir::Files, QDir::Name))
        files << QStringLiteral("sql/schema/") + f;
    files << QStringLiteral("sql/seed/03_appcore.sql") << QStringLiteral("sql/seed/03_appcore_masterdata.sql")
          << QStringLiteral("sql/seed/05_documents_modules.sql");
    for (const QString &f : QDir(src.filePath(QStringLiteral("sql/seed"))).entryList({QStringLiteral("07_*.sql")},
                                                                                    QDir::Files, QDir::Name))
        files << QStringLiteral("sql/seed/") + f;
    for (const QString &f : files)
        if (!s.RunSqlFile(f)) {
            std::fprintf(stderr, "schema %s failed: %s\n", qPrintable(f), qPrintable(s.Engine()->ErrorMsg()));
            return false;
        }
    s.Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES (1, '1', "
                          "'الرئيسي', 'Main')"));
    // A chart of two levels above 20 leaf accounts.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount, "
                          "Nature) VALUES ('01', 'الأصول', 'Assets', '01', 2, 1, 4), ('0101', 'النقدية', 'Cash', '0101', 2, "
                          "20, 4)"));
    // seq_1_to_20 is a table of MariaDB's sequence engine. The padded number gives order codes
    // 0101001 to 0101020, which sort as text in the same order as the numbers.
    s.Exec(QStringLiteral("INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, CodeLen, SubCount, "
                          "Nature) SELECT CONCAT('A', seq), CONCAT('حساب ', seq), CONCAT('Account ', seq), "
                          "CONCAT('0101', LPAD(seq, 3, '0')), 3, 0, 0 FROM seq_1_to_%1")
               .arg(QString::number(Lines)));
    // CodeLen 3 picks the leaves alone, as the two levels above were inserted with 2.
    std::unique_ptr<TAbstractRecordSet> rs = s.Engine()->CreateRecordSet(
        QString(), QStringLiteral("SELECT AccountId FROM acc_dalil WHERE CodeLen=3 ORDER BY OrderCode"), false);
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        g_accounts.push_back(rs->GetFieldValue(0).toUInt());
    // enterLines and rawEntry index g_accounts by line number without a bounds check, so there
    // must be one account for each line.
    if (int(g_accounts.size()) != Lines)
        return false;

    WorkDbEngine = s.Engine();
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    WorkLang = loLatin;
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    // A plain pointer to the object g_helper owns; teardown clears it before the object goes.
    FDocHelper = g_helper.get();
    // The two settings span 45900 to 46100, so the entry's date lies inside them.
    g_helper->SetAppSettings(QStringLiteral("StartDate"), QString::number(Day - 100));
    g_helper->SetAppSettings(QStringLiteral("EndDate"), QString::number(Day + 100));
    g_app->GetSettings();
    CacheManager().Reset();
    registerAccounts();
    return true;
}

// Undoes setup: FDocHelper is cleared before its object is freed, and WorkDbEngine stays set until
// both helpers are destroyed.
void teardown()
{
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

Money lineValue(int Line)
{
    // Ten debits and ten credits of the same amounts: the entry balances.
    const Money v = Money::fromDouble(100 + (Line / 2) * 12.5);
    return Line % 2 == 0 ? -v : v;
}

// Starts a new document on each call and leaves it unsaved; the caller runs Save. False means that
// the document is incomplete and must not be saved.
bool enterLines(TAccountsModule &M)
{
    TAccDoc *doc = M.Doc();
    if (!doc->New())
        return false;
    doc->Data()->SetDocDate(Day);
    for (int i = 0; i < Lines; ++i) {
        auto *line = static_cast<TEntryDetItem *>(doc->Items()->Insert(-1));
        if (!line || !line->LoadById(g_accounts[size_t(i)]))
            return false;
        const Money v = lineValue(i);
        // The sign only chooses the side here, and the setter gets a positive amount. rawEntry
        // writes the signed value into ValueL instead.
        if (v < Money())
            line->SetValueM(-v);
        else
            line->SetValueD(v);
        line->SetDiscrip(QStringLiteral("سطر %1").arg(i + 1));
    }
    return true;
}

void rawEntry()
{
    const auto &a = mysqlclient::api();
    RawExec(raw(), "BEGIN");
    // FOR UPDATE keeps the counter row locked until COMMIT, so no other transaction can take the
    // same number. With a stored counter of 7 the document gets code 8, and the UPDATE below
    // brings the row to 8 as well.
    const qint64 counter = RawValue(raw(), "SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=101 FOR UPDATE") + 1;
    RawExec(raw(), QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, DocGUID, "
                                  "DocIntegrationResult, DocCustomData) VALUES (0, 101, 1, '%1', %2, 1, '%3', '', '')")
                       .arg(QString::number(counter), QString::number(Day), MakeGUID())
                       .toUtf8());
    // Must be read before the next statement, because insert_id reports on the latest one and the
    // UPDATE generates no id.
    const qint64 doc = qint64(a.insert_id(raw()));
    RawExec(raw(), "UPDATE admn_doc_types SET DocCounter=DocCounter+1 WHERE DocTypeId=101");
    RawExec(raw(), QStringLiteral("INSERT INTO docs_tracking (Idx, DocId, UserId, ActionId, ActionTime, MachineName) "
                                  "VALUES (0, %1, 1, 1, 46000.5, 'bench')")
                       .arg(doc)
                       .toUtf8());
    RawExec(raw(), QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, IsForegin, CurrencyId, Factor, "
                                  "DayCounter, DocId) VALUES (0, 1, 0, 1, 1, 0, %1)")
                       .arg(doc)
                       .toUtf8());
    const qint64 entry = qint64(a.insert_id(raw()));
    QStringList rows;
    // OrderIdx counts from 0 while the number in the description counts from 1, as in enterLines.
    for (int i = 0; i < Lines; ++i)
        rows << QStringLiteral("(0, %1, %2, 'سطر %3', %4, %5, 0, '', %6)")
                    .arg(QString::number(entry), QString::number(g_accounts[size_t(i)]), QString::number(i + 1),
                         lineValue(i).toString(), QString::number(i), QString::number(doc));
    RawExec(raw(), ("INSERT INTO acc_entry_det (DetCounter, EntryId, AccountId, Discrip, ValueL, OrderIdx, OtherAcc, "
                    "Reference, DocId) VALUES "
                    + rows.join(QLatin1Char(',')))
                       .toUtf8());
    RawExec(raw(), "COMMIT");
}

void BM_SaveEntry20(benchmark::State &State)
{
    // Type 101 is also the one whose counter rawEntry raises, so both forms number their documents
    // on the same row.
    auto m = MakeModule<TAccountsModule>(qint16(101), g_server.Engine());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    if (!m->Doc()) {
        State.SkipWithError("the entry type was not loaded");
        return;
    }
    // One round of each first (the process's first save also registers its program
    // version); the statements are those of the second.
    qint64 rawStatements = 0, ourStatements = 0;
    for (int warm = 0; warm < 2; ++warm) {
        rawStatements = g_server.StatementsOf(rawEntry);
        // Entered outside StatementsOf, so that only the statements of Save are counted. If it
        // fails, the && below keeps Save from running on a partial document.
        bool saved = enterLines(*m);
        ourStatements = g_server.StatementsOf([&] { saved = saved && m->Doc()->Save(); });
        if (!saved) {
            State.SkipWithError("the entry was not saved");
            return;
        }
    }

    TPair p;
    p.Warm = false;
    p.Iterate(
        State, rawEntry,
        [&] {
            if (!m->Doc()->Save())
                std::fprintf(stderr, "a save failed\n");
        },
        [&] {
            // Each Save needs a freshly entered document, which this step provides between the
            // rounds.
            if (!enterLines(*m))
                std::fprintf(stderr, "the lines were not entered\n");
        });
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

// Manual time makes the library use the times handed to it instead of its own clock, so the
// entering of lines can be left out.
BENCHMARK(BM_SaveEntry20)->Iterations(301)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
