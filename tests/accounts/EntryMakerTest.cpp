/*
 * Checks how rows of a query become journal entries, first through MakeModuleEntry,
 * MakeRecordSetEntry and CreateEntry called directly, then through a whole posting run. The rows
 * are put into t_rows, where V1 is the local amount, negative for a debit, and V2 the amount in
 * the row's currency. In a run, TRowsPostData lists the documents and copies the rows of the
 * selected ones into entry_records, from which the entries are made. What was stored is read back
 * with SQL, so a refused run can be shown to leave nothing behind.
 */
#include <gtest/gtest.h>

#include "EntryTestDb.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/dates/Gregorian.h"

namespace acctest {
namespace {

// The posting rows of the tests, in the layout the posting engine hands over.
const char *const RowsTable =
    "CREATE TABLE t_rows (Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, AccountId INT, V1 DECIMAL(17,4), Discrip "
    "TEXT, OtherAcc INT, V2 DECIMAL(17,4), CurrencyId INT, DocId INT, DocDate INT, FlagId INT, ItemId INT, ItemCode "
    "CHAR(20), ItemName CHAR(100), ItemType INT) DEFAULT CHARSET=utf8mb4";

// A post type whose preparation copies t_rows of the selected documents.
class TRowsPostData : public TModulePostData
{
public:
    explicit TRowsPostData(TAbstractDbEngine *Engine) : FEngine(Engine) {}
    quint32 GetPostTypeId() const override { return 9; }
    std::unique_ptr<TDbObject> CreateDbe() override { return std::make_unique<TDbObject>(FEngine); }
    void GetPrepareSql(QString &Sql) override
    {
        // The posting engine puts the ids of the selected documents in place of $DocFltrIds. The
        // counter account, flag and item columns are filled with zeros and empty texts, so a run
        // sees no flag even where t_rows has one. Ordering by Id hands the rows over as they were
        // inserted.
        Sql = QStringLiteral("INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, "
                             "DocDate, FlagId, ItemId, ItemCode, ItemName, ItemType) SELECT Id, AccountId, V1, Discrip, "
                             "0, V2, CurrencyId, DocId, DocDate, 0, 0, '', '', 0 FROM t_rows WHERE DocId IN "
                             "($DocFltrIds) ORDER BY Id");
    }
    void GetRepSql(QString &Sql) override
    {
        // Offers unposted documents of type 301. The type matters because entries have rows in
        // docs too, under another type, and must not be offered for posting; a document already
        // posted drops out of the next LoadReport.
        Sql = QStringLiteral("SELECT d.DocId, '', '', 0, t.DocTypeNameL, d.DocCode, d.DocDate, b.BranchNameL, "
                             "d.DocId, d.DocTypeId FROM docs AS d INNER JOIN admn_doc_types AS t ON "
                             "t.DocTypeId=d.DocTypeId INNER JOIN admn_branches AS b ON b.BranchId=d.BranchId WHERE "
                             "d.Posted=0 AND d.DocTypeId=301 ORDER BY d.DocId");
    }
    bool CheckFilterValue(int, const QVariant &) override { return false; }
    // The same number is used in the run test to count the entries made.
    quint32 GetEntryTypeId() const override { return 3; }

private:
    // Borrowed from the fixture, which must outlive the post data.
    TAbstractDbEngine *FEngine;
};

class EntryMakerTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        EntryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // Creating a table changes no rows, so zero counts as success here; a lower result means
        // failure.
        ASSERT_GE(Exec(QString::fromLatin1(RowsTable)), 0);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, "
                                      "DocTypeNameL, MainType) VALUES (301, '301', 'فاتورة', 'Invoice', 3)")),
                  0);
        // Two source documents, both of type 301 and in branch 1, so that a run has one entry to
        // make and another to refuse.
        for (int id = 1; id <= 2; ++id)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, DocCode, DocDate, BranchId, FlagId) "
                                          "VALUES (%1, 301, '%1', %2, 1, %1)")
                               .arg(id)
                               .arg(Day)),
                      0);
    }
    void Row(int DocId, quint32 Account, const char *V1, const char *V2, int Currency = 1)
    {
        // The call with two texts fills %2 and %3 together, leaving %4 to %6 for currency,
        // document and day. %5 stands twice, so FlagId equals DocId: rows of document 1 carry flag
        // 1, those of document 2 flag 2. A failed insert marks the test as failed but returns from
        // this helper alone.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO t_rows (AccountId, V1, Discrip, V2, CurrencyId, DocId, DocDate, "
                                      "FlagId) VALUES (%1, %2, 'سطر', %3, %4, %5, %6, %5)")
                           .arg(Account)
                           .arg(QString::fromLatin1(V1), QString::fromLatin1(V2))
                           .arg(Currency)
                           .arg(DocId)
                           .arg(Day)),
                  0);
    }
    static QString RowsOf(int DocId)
    {
        // V1 is signed, so ordering by it puts the debits before the credits.
        return QStringLiteral("SELECT * FROM t_rows WHERE DocId=%1 ORDER BY DocId, V1").arg(DocId);
    }
};

TEST_F(EntryMakerTest, ForeignRowsMakeAForeignSystemEntryWithoutTheUsersRight)
{
    Row(1, A, "-100", "-25", 3);
    Row(1, B, "100", "25", 3);
    quint32 entryId = 0;
    // Starts as true so that the check after the call proves the call itself cleared it.
    bool notified = true;
    ASSERT_TRUE(MakeModuleEntry(RowsOf(1), QStringLiteral("ترحيل"), Day, 3, 7, entryId, notified));
    EXPECT_FALSE(notified);
    ASSERT_GT(entryId, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(IsForegin, '/', CurrencyId, '/', Factor, '/', EntryTypeId, '/', "
                                    "DayCounter) FROM docs_acc_entry WHERE EntryId=%1")
                         .arg(entryId)),
              QStringLiteral("1/3/4.0000/3/7"))
        << "100 local for 25 in the currency: 4 local units a unit";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(d.IsSystem, '/', d.DocNotes, '/', d.DocDate) FROM docs AS d "
                                    "INNER JOIN docs_acc_entry AS e ON e.DocId=d.DocId WHERE e.EntryId=%1")
                         .arg(entryId)),
              QStringLiteral("1/ترحيل/%1").arg(Day));
    // With two lines, each line names the other's account as its counter account: A has B and B
    // has A.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(AccountId, ':', ValueL, ':', OtherAcc) ORDER BY "
                                    "OrderIdx) FROM acc_entry_det WHERE EntryId=%1")
                         .arg(entryId)),
              QStringLiteral("%1:-100.0000:%2,%2:100.0000:%1").arg(A).arg(B));

    // In a window the same user, without the right to add entries, cannot even start one.
    auto m = MakeModule<TRecAccModule>(qint16(101), Engine.get());
    // This fixture does not call UseWindowUser, as the window tests do, so New is refused, while
    // the entry above was made without that right.
    EXPECT_FALSE(m->Doc()->New());
}

TEST_F(EntryMakerTest, PostingEntriesGetSimpleCounterAccountsPreviewsTheFullAnalysis)
{
    // The preview's entry is dated today: the year is widened to hold it.
    const int today = TodayDayNumber();
    SetSetting(QStringLiteral("EndDate"), QString::number(qMax(today, Day) + 1));
    Helper->GetSettings();
    // The rows balance in two groups: A and B at -50 against C at 100, then D at -30 against E at
    // 30. The groups let the preview find counter accounts that five lines taken together do not
    // give.
    Row(1, A, "-50", "-50");
    Row(1, B, "-50", "-50");
    Row(1, C, "100", "100");
    Row(1, D, "-30", "-30");
    Row(1, E, "30", "30");
    // RowsOf would order by V1 and give -50, -50, -30, 30, 100, which mixes the two groups.
    // Ordering by Id keeps them apart.
    const QString inRowOrder = QStringLiteral("SELECT * FROM t_rows WHERE DocId=1 ORDER BY Id");
    const int c = int(C), e = int(E);
    struct Case
    {
        const char *Name;
        bool Preview;
        int Date;
        QString OtherAccs;
    };
    // Posting leaves -1 on all five lines. The preview names C for A and B, and E for D, while C
    // and E keep -1.
    const std::vector<Case> cases = {
        {"posting", false, Day, QStringLiteral("-1,-1,-1,-1,-1")},
        {"preview", true, today, QStringLiteral("%1,%1,-1,%2,-1").arg(c).arg(e)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        quint32 entryId = 0;
        bool notified = false;
        if (k.Preview) {
            TDbObject db(Engine.get());
            std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(inRowOrder);
            ASSERT_TRUE(rs);
            // This call takes no date, which is why the preview's entry is expected on today's day
            // and the posted one on Day. The record set stays owned by the test.
            ASSERT_TRUE(MakeRecordSetEntry(rs.get(), QStringLiteral("معاينة"), 3, 0, entryId, notified))
                << Shown.join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_TRUE(MakeModuleEntry(inRowOrder, QStringLiteral("ترحيل"), Day, 3, 0, entryId, notified))
                << Shown.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT d.DocDate FROM docs AS d INNER JOIN docs_acc_entry AS e ON "
                                        "e.DocId=d.DocId WHERE e.EntryId=%1")
                             .arg(entryId)),
                  QString::number(k.Date));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(OtherAcc ORDER BY OrderIdx) FROM acc_entry_det WHERE "
                                        "EntryId=%1")
                             .arg(entryId)),
                  k.OtherAccs);
    }
}

TEST_F(EntryMakerTest, CostCentreOfTheDocumentFlag)
{
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE admn_cost_flags (FlagId INT PRIMARY KEY, CostId INT)")), 0);
    // Flag 1 leads to CC1 and flag 2 has no row, so document 2 tests a flag that leads nowhere.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_cost_flags VALUES (1, %1)").arg(CC1)), 0);
    Row(1, A, "-10", "-10");
    Row(1, B, "10", "10");
    Row(2, A, "-10", "-10");
    Row(2, B, "10", "10");
    struct Case
    {
        const char *Name;
        QString Sql;
        int Centres;
    };
    // The same rows without the last column, FlagId. A query that stops at nine columns must still
    // make its lines, without centres.
    const QString nine = QStringLiteral("SELECT Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, DocDate "
                                        "FROM t_rows WHERE DocId=1 ORDER BY V1");
    const std::vector<Case> cases = {
        {"ten columns", QStringLiteral("SELECT Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, DocDate, "
                                       "FlagId FROM t_rows WHERE DocId=1 ORDER BY V1"),
         2},
        {"nine columns", nine, 0},
        {"flag without a centre", RowsOf(2), 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        // The lines are examined in the returned module's document, not in the tables. The module
        // belongs to the test and lives until the end of the round.
        std::unique_ptr<TAccountsModuleInternal> m = CreateEntry(k.Sql, QString(), Day, 2, 0);
        ASSERT_EQ(m->Doc()->Items()->Count(), 2);
        int centres = 0;
        for (int i = 0; i < 2; ++i) {
            TEntryDetItem *line = m->Doc()->Items()->Items(i);
            centres += line->CostCenters().Count();
            // The first centre is read only where there is one. A line that should have a centre
            // but lacks it is caught by the total below, which must be 2 in the first case.
            if (line->CostCenters().Count() == 1) {
                EXPECT_EQ(line->CostCenters().Items(0)->AccId(), CC1);
                EXPECT_EQ(line->CostCenters().Items(0)->ValueL(), line->ValueL());
            }
        }
        EXPECT_EQ(centres, k.Centres);
    }
}

TEST_F(EntryMakerTest, PostingRunMakesEntriesOrNothing)
{
    ScopedHook<TMakeModuleEntryFunc> maker(FMakeModuleEntry, AccEntryMakerFunc());
    ScopedHook<TShowLinkErrClass> errors(FShowLinkErrClass, TShowLinkErrClass());
    // The first document in a foreign currency (100 local for 25: 4 local units a unit).
    Row(1, A, "-100", "-25", 3);
    Row(1, B, "100", "25", 3);
    // The second in local money, on three lines, one a system account: its entry is refused.
    Row(2, Sys, "-70", "-70");
    // With -70 against 30 and 40 the entry balances, so the system account is what gets it
    // refused.
    Row(2, B, "30", "30");
    Row(2, C, "40", "40");

    // Each entry made by a module of its own, and the entries of a run sharing one entry
    // document: the same entries, nothing of one carried into the next, nothing written
    // when one is refused after another was made.
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "one entry document for the run" : "a module an entry");
        // With no run hook, each entry is made by its own module; with OpenEntryRun, the run
        // shares one entry document.
        ScopedHook<TModuleEntryRunFunc> runs(FModuleEntryRun, shared ? TModuleEntryRunFunc(OpenEntryRun) : nullptr);
        // The first round ends with D in place of the system account, so it is put back for the
        // second. In the first round nothing changes, hence zero is accepted.
        ASSERT_GE(Exec(QStringLiteral("UPDATE t_rows SET AccountId=%1 WHERE DocId=2 AND V1 < 0").arg(Sys)), 0);
        // Documents posted in the round before would be missing from the report, which lists
        // unposted ones.
        ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Posted=0")), 0);
        Shown.clear();
        const auto counter = [this] {
            return Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=101")).toLongLong();
        };
        const qint64 before = counter();

        TRowsPostData run(Engine.get());
        ASSERT_TRUE(run.LoadReport());
        run.RepList().Sel_All();
        // Document 1 gives a good entry and document 2 a refused one. The counts of zero and the
        // unchanged counter below show that the first entry was undone as well.
        EXPECT_FALSE(run.PostTrans(loLatin));
        EXPECT_TRUE(run.LastEntryMaker()->ErrNotified());
        EXPECT_FALSE(Shown.isEmpty()); // the refusal was shown while saving
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("0"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted=1")), QStringLiteral("0"));
        EXPECT_EQ(counter(), before) << "a refused run takes no number";

        // Swapping the system account for D removes the reason for the refusal. The same run
        // object is loaded and posted again, so it must not carry anything over from its failure.
        ASSERT_GE(Exec(QStringLiteral("UPDATE t_rows SET AccountId=%1 WHERE AccountId=%2").arg(D).arg(Sys)), 0);
        ASSERT_TRUE(run.LoadReport());
        run.RepList().Sel_All();
        ASSERT_TRUE(run.PostTrans(loLatin));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry WHERE EntryTypeId=3")), QStringLiteral("2"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocId ORDER BY DocId) FROM docs WHERE Posted=1")),
                  QStringLiteral("1,2"));
        // The size is asserted because both numbers are read by index below.
        ASSERT_EQ(run.LastEntryMaker()->EntryNumbers().size(), 2);
        const QStringList made = run.LastEntryMaker()->EntryNumbers();
        // The middle part is 1 when the entry has a document code, whatever the code is; the
        // code's value is compared separately.
        const QString entry = QStringLiteral(
            "SELECT CONCAT(e.IsForegin, '/', e.CurrencyId, '/', e.Factor, '|', d.DocCode <> '', '|', (SELECT "
            "GROUP_CONCAT(CONCAT(AccountId, ':', ValueL) ORDER BY OrderIdx) FROM acc_entry_det WHERE EntryId=e.EntryId)) "
            "FROM docs_acc_entry AS e INNER JOIN docs AS d ON d.DocId=e.DocId WHERE e.EntryId=%1");
        EXPECT_EQ(Scalar(entry.arg(made[0])), QStringLiteral("1/3/4.0000|1|%1:-100.0000,%2:100.0000").arg(A).arg(B));
        // The second entry must be local, with currency 1 and factor 1. Anything left from the
        // foreign entry before it, 3 and 4.0000, would show here.
        EXPECT_EQ(Scalar(entry.arg(made[1])),
                  QStringLiteral("0/1/1.0000|1|%1:-70.0000,%2:30.0000,%3:40.0000").arg(D).arg(B).arg(C));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(d.DocCode ORDER BY d.DocId) FROM docs AS d INNER JOIN "
                                        "docs_acc_entry AS e ON e.DocId=d.DocId")),
                  QStringLiteral("%1,%2").arg(before + 1).arg(before + 2))
            << "each entry the next number, in turn";
        EXPECT_EQ(counter(), before + 2);
        // Removes the entries with their documents and lines so that the next round counts from
        // zero. The source documents have no row in docs_acc_entry and stay. The counter is not
        // set back, which is why each round reads its own starting value.
        ASSERT_GE(Exec(QStringLiteral("DELETE d, e, t FROM docs_acc_entry AS e INNER JOIN docs AS d ON d.DocId=e.DocId "
                                      "LEFT JOIN acc_entry_det AS t ON t.EntryId=e.EntryId")),
                  0);
    }
}

} // namespace
} // namespace acctest
