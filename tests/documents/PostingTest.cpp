/*
 * Posts documents into ledger entries against a MySQL test database and checks what reaches the
 * tables, the error lists and the entry maker. Rows put into test_post_rows are copied to
 * entry_records by the preparation script of a test post type, then validated, grouped into
 * entries and handed to a hook that records them instead of the real maker. A run needs its list
 * loaded and its documents selected before PostTrans. The fixture's counters steer the hook:
 * FailAt picks the call that fails, and Calls and ShownHolders tell the test what happened. One
 * test races two connections over the same documents; the last one checks the selection list
 * without a database.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <thread>

#include "documents/forms/PostBranchControl.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace {

constexpr int Day1 = 46000; // the first document date
constexpr quint32 EntryType = 7;

// Every schema file, and the tables the preparation scripts of the tests read and write.
testdb::Recipe PostingDb()
{
    testdb::Recipe r{QStringLiteral("posting"), {}};
    QDir dir(QDir(testenv::sourceDir()).filePath(QStringLiteral("sql/schema")));
    // Sorting by name gives the recipe the files in the same order whatever order the file system
    // returns.
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        r.Files << QStringLiteral("sql/schema/") + name;
    r.MakeKey = QStringLiteral("posting rows");
    // The chain stops at the first statement that gives a negative result, and the recipe then
    // reports failure. Only acc_dalil may exist beforehand; the two test tables have no IF NOT
    // EXISTS, so they must be new.
    r.Make = [](TEngineMySql &e, const QString &) {
        // The chart of accounts belongs to the ledger; the checks need whether an account
        // has sub-accounts.
        return e.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE IF NOT EXISTS acc_dalil (AccountId INT NOT NULL "
                                                   "PRIMARY KEY, SubCount INT NOT NULL DEFAULT 0) ENGINE=InnoDB"))
                   >= 0
               && e.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE test_post_rows (RowId INT NOT NULL AUTO_INCREMENT "
                                                      "PRIMARY KEY, DocId INT, AccountId INT, V1 DECIMAL(17,4)) "
                                                      "ENGINE=InnoDB"))
                      >= 0
               && e.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE test_entries (EntryId INT NOT NULL AUTO_INCREMENT "
                                                      "PRIMARY KEY, Notes TEXT) ENGINE=InnoDB"))
                      >= 0;
    };
    return r;
}

// One posting row the preparation script copies for a document.
struct Row
{
    int DocId;
    // 0 stands for a missing account and leads to esNoLink.
    int AccountId;
    // Kept as text so that amounts such as "-49.99" or "-0" enter the statement exactly as
    // written, without passing through a double.
    const char *V1;
};

// Post type of the tests: its preparation copies the rows of test_post_rows of the
// selected documents into entry_records.
class TTestPostData : public TModulePostData
{
public:
    // The engine is borrowed, so it must outlive this object.
    explicit TTestPostData(TAbstractDbEngine *Engine) : FEngine(Engine) {}
    quint32 GetPostTypeId() const override { return 9; }
    std::unique_ptr<TDbObject> CreateDbe() override { return std::make_unique<TDbObject>(FEngine); }
    void GetPrepareSql(QString &Sql) override
    {
        // This form reads nothing from docs: it neither waits for locked documents nor notices
        // that one is already posted. The document date is therefore written as 0 and the item
        // code is the same for all rows.
        if (!FReadsDocs) {
            Sql = QStringLiteral("INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, "
                                 "DocId, DocDate, FlagId, ItemId, ItemCode, ItemName, ItemType) SELECT r.RowId, "
                                 "r.AccountId, r.V1, 'row', 0, r.V1, 1, r.DocId, 0, 0, r.AccountId, 'I', 'صنف', 3 FROM "
                                 "test_post_rows AS r WHERE r.DocId IN ($DocFltrIds) ORDER BY r.RowId");
            return;
        }
        // The join with docs drops rows of documents posted in the meantime and supplies the real
        // date. The item follows the account, so a row on account 10 gets item 10 with code I10.
        Sql = QStringLiteral(
            "INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, DocDate, FlagId, "
            "ItemId, ItemCode, ItemName, ItemType) SELECT r.RowId, r.AccountId, r.V1, 'row', 0, r.V1, 1, d.DocId, "
            "d.DocDate, 0, r.AccountId, CONCAT('I', r.AccountId), 'صنف', 3 FROM test_post_rows AS r INNER JOIN docs "
            "AS d ON d.DocId = r.DocId WHERE d.Posted=0 AND d.DocId IN ($DocFltrIds) ORDER BY r.RowId");
    }
    void GetRepSql(QString &Sql) override
    {
        // The order by DocId matters to the tests, which select by position: index 0 is document
        // 1, index 3 is document 4. Posted documents drop out at the next load.
        Sql = QStringLiteral("SELECT d.DocId, '', '', 0, t.DocTypeNameL, d.DocCode, d.DocDate, b.BranchNameL, d.DocId, "
                             "d.DocTypeId FROM docs AS d INNER JOIN admn_doc_types AS t ON t.DocTypeId=d.DocTypeId "
                             "INNER JOIN admn_branches AS b ON b.BranchId=d.BranchId WHERE d.Posted=0 ORDER BY d.DocId");
    }
    bool CheckFilterValue(int, const QVariant &) override { return false; }
    quint32 GetEntryTypeId() const override { return EntryType; }
    void GetPostMsg(QString &Msg) override { Msg = FPrefix; }

    // The doubled backslash leaves two characters in the text, a backslash and an n. Posting is
    // expected to turn them into a real line break in the description.
    QString FPrefix = QStringLiteral("Sales posting\\nbranch 1");
    // Chooses between the two preparation scripts. It is turned off only to let a second run get
    // past its preparation while the documents are held.
    bool FReadsDocs = true;

private:
    TAbstractDbEngine *FEngine;
};

// What the entry maker was asked.
struct Call
{
    QString Sql;
    QString Description;
    int Date = 0;
    quint32 EntryTypeId = 0;
    // Read from the engine at the moment of the call, to show that entries are made inside the
    // run's transaction.
    bool InTransaction = false;
    QList<QStringList> Rows; // AccountId, V1, DocId of each row the query gives
};

class PostingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // Engine and Data without checking them again.
        ASSERT_TRUE(testdb::available());
        // DbName receives the name of the database, which a second connection needs to open the
        // same one.
        Engine = testdb::connectRecipeDb(PostingDb(), &DbName);
        ASSERT_TRUE(Engine && Engine->Connected());
        // Accounts 10 and 20 have no sub-accounts and can take postings. Account 30 has two, which
        // makes it the parent account that validation must reject.
        ASSERT_GE(Exec("INSERT INTO acc_dalil (AccountId, SubCount) VALUES (10,0),(20,0),(30,2)"), 0);
        ASSERT_GE(Exec("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                       "(1, '1', 'الرئيسي', 'Main')"),
                  0);
        ASSERT_GE(Exec("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType) "
                       "VALUES (301, 301, 'فاتورة مبيعات', 'Sales invoice', 3)"),
                  0);
        // Five documents over three days: 1 and 2 on Day1, 3 and 4 the day after, 5 two days after.
        for (int id = 1; id <= 5; ++id)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, DocCode, DocDate, BranchId, Posted) "
                                          "VALUES (%1, 301, '000%1', %2, 1, 0)")
                               .arg(id)
                               .arg(Day1 + (id - 1) / 2)),
                      0);
        Data = std::make_unique<TTestPostData>(Engine.get());
        // The unnamed parameters are ones the tests don't look at. The lambda writes into the
        // fixture, so it may only be called while the fixture lives.
        Hook.Install(FMakeModuleEntry, [this](const QString &Sql, const QString &Description, int EntryDate, int,
                                              bool &ErrNotified, QString &EntryNo, quint32, quint32 EntryTypeId) {
            return Record(Sql, Description, EntryDate, ErrNotified, EntryNo, EntryTypeId);
        });
        // Keeps the number of error holders and returns null instead of a window, so a failing run
        // can go on without a user.
        Shown.Install(FShowLinkErrClass, [this](const TLinkErrorHoldList *Errors) -> std::shared_ptr<TCustomShowLinkErrors> {
            ShownHolders = int(Errors->size());
            return nullptr;
        });
    }

    void TearDown() override
    {
        Data.reset();
    }

    int Exec(const QString &Sql) { return Engine->ExecuteQuery(Sql); }
    // Literals are taken as UTF-8, which keeps the Arabic names intact on their way to the server.
    int Exec(const char *Sql) { return Exec(QString::fromUtf8(Sql)); }
    qint64 Count(const QString &Sql) { return Engine->GetValue(Sql).toLongLong(); }

    // Two balanced rows (debit on 10, credit on 20) for each document.
    void BalancedRows(int Docs = 5)
    {
        // Amounts grow with the document: document 3 gets 300 on account 10 and -300 on account
        // 20. All five together give 1500 on each side, which the condensed entry relies on.
        for (int id = 1; id <= Docs; ++id)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO test_post_rows (DocId, AccountId, V1) VALUES (%1, 10, %2), "
                                          "(%1, 20, -%2)")
                               .arg(id)
                               .arg(100 * id)),
                      0);
    }
    void AddRows(std::initializer_list<Row> Rows)
    {
        for (const Row &r : Rows)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO test_post_rows (DocId, AccountId, V1) VALUES (%1, %2, %3)")
                               .arg(r.DocId)
                               .arg(r.AccountId)
                               .arg(QString::fromLatin1(r.V1))),
                      0);
    }
    void SelectAll()
    {
        // The list has to be loaded before there is anything to select. A failed assertion here
        // leaves only this helper, not the calling test.
        ASSERT_TRUE(Data->LoadReport());
        Data->RepList().Sel_All();
    }

    // Plays the entry maker: it notes the request, leaves a trace in the database and then
    // succeeds or fails as the test has set.
    bool Record(const QString &Sql, const QString &Description, int EntryDate, bool &ErrNotified, QString &EntryNo,
                quint32 EntryTypeId)
    {
        Call c;
        c.Sql = Sql;
        c.Description = Description;
        c.Date = EntryDate;
        c.EntryTypeId = EntryTypeId;
        c.InTransaction = Engine->InTransaction();
        // Runs the query on the posting engine itself, so it sees rows the open transaction has
        // not committed. Fields are read by position, 1, 2 and 7 being AccountId, V1 and DocId. If
        // no record set comes back, Rows stays empty and the size checks in the tests catch it.
        if (auto rs = Engine->CreateRecordSet(QString(), Sql))
            for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
                c.Rows.append({rs->GetFieldValue(1).toString(), rs->GetFieldValue(2).toString(),
                               rs->GetFieldValue(7).toString()});
        // Added before the failure check, so the failing call is counted as well.
        Calls.append(c);
        // The entry itself, so that a rollback shows on it.
        Engine->ExecuteSimpleQuery(QStringLiteral("INSERT INTO test_entries (Notes) VALUES ('%1')")
                                       .arg(MySqlEscapeString(Description)));
        EntryNo = QString::number(Calls.size());
        // FailAt counts from 1. Calls holds at least one entry here, so 0 never matches and means
        // that no call fails. By now the trace row is already inserted, and only a rollback can
        // remove it.
        if (Calls.size() == FailAt) {
            ErrNotified = NotifyOnFail;
            return false;
        }
        return true;
    }

    QString DbName;
    // Declared before Data, which points to it: members are destroyed in reverse order, so the
    // engine goes last.
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TTestPostData> Data;
    ScopedHook<TMakeModuleEntryFunc> Hook;
    ScopedHook<TShowLinkErrClass> Shown;
    QList<Call> Calls;
    int FailAt = 0;
    // Handed back as ErrNotified on the failing call, to say that the user has already been told.
    bool NotifyOnFail = false;
    // -1 means the error window was not asked for; otherwise it holds the number of holders
    // passed.
    int ShownHolders = -1;
};

TEST_F(PostingTest, OneEntryPerDocumentMarksThemPosted)
{
    BalancedRows();
    SelectAll();
    ASSERT_EQ(Data->RepList().Count(), 5);
    // The ids are joined by commas, and a space stands where the next comma would follow.
    EXPECT_EQ(Data->RepList().GetSelDocIds(), QStringLiteral("1,2,3,4,5 "));
    Data->GetEntryData()->SetEntryType(met_Doc);
    Data->GetEntryData()->SetDateType(edt_Doc);

    ASSERT_TRUE(Data->PostTrans(loLatin));
    ASSERT_EQ(Calls.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const Call &c = Calls[i];
        EXPECT_TRUE(c.InTransaction);
        EXPECT_EQ(c.EntryTypeId, EntryType);
        // Integer division repeats the spacing of the documents: i = 0 to 4 gives day offsets 0,
        // 0, 1, 1, 2.
        EXPECT_EQ(c.Date, Day1 + i / 2);
        EXPECT_EQ(c.Description, QStringLiteral("Sales posting\r\nbranch 1\r\n Sales invoice - 000%1").arg(i + 1));
        // Debit first: the rows come ordered by document and amount.
        ASSERT_EQ(c.Rows.size(), 2);
        // Account 20 carries the negative amount, so ascending order by amount puts it ahead of
        // account 10.
        EXPECT_EQ(c.Rows[0][0], QStringLiteral("20"));
        EXPECT_EQ(c.Rows[1][2], QString::number(i + 1));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted=1")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM test_entries")), 5);
    EXPECT_EQ(Data->LastEntryMaker()->EntryNumbers().size(), 5);
    EXPECT_EQ(ShownHolders, -1);
}

TEST_F(PostingTest, OnlySelectedDocumentsArePosted)
{
    BalancedRows();
    ASSERT_TRUE(Data->LoadReport());
    // Positions, not ids: 1 and 3 select documents 2 and 4.
    Data->RepList().SetSelected(1);
    Data->RepList().SetSelected(3);
    EXPECT_EQ(Data->RepList().Sel_Count(), 2);
    ASSERT_TRUE(Data->PostTrans(loLatin));
    EXPECT_EQ(Calls.size(), 2);
    EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT GROUP_CONCAT(DocId ORDER BY DocId) FROM docs WHERE Posted=1"))
                  .toString(),
              QStringLiteral("2,4"));
}

TEST_F(PostingTest, GroupingByDayAndIntoOneEntry)
{
    BalancedRows();
    SelectAll();
    Data->GetEntryData()->SetEntryType(met_Day);
    ASSERT_TRUE(Data->PostTrans(loLatin));
    ASSERT_EQ(Calls.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Calls[i].Date, Day1 + i);
        EXPECT_TRUE(Calls[i].Description.endsWith(QStringLiteral("\r\n ") + DateToStr(Day1 + i)));
    }
    // The first day has documents 1 and 2 with two rows each, the last day only document 5.
    EXPECT_EQ(Calls[0].Rows.size(), 4);
    EXPECT_EQ(Calls[2].Rows.size(), 2);

    // Again as one condensed entry dated by the latest document: the rows are summed per
    // currency and account.
    ASSERT_GE(Exec("UPDATE docs SET Posted=0"), 0);
    Calls.clear();
    Data->GetEntryData()->SetEntryType(met_One, true);
    Data->GetEntryData()->SetDateType(edt_Max);
    Data->FPrefix = QStringLiteral("All");
    ASSERT_TRUE(Data->PostTrans(loLatin));
    ASSERT_EQ(Calls.size(), 1);
    EXPECT_EQ(Calls[0].Date, Day1 + 2);
    EXPECT_EQ(Calls[0].Description, QStringLiteral("All\r\n Day "));
    ASSERT_EQ(Calls[0].Rows.size(), 2);
    // 100 + 200 + 300 + 400 + 500 = 1500 for each account, all in currency 1. The document id is 0
    // because a summed row no longer belongs to a single document.
    EXPECT_EQ(Calls[0].Rows[0], (QStringList{"20", "-1500.0000", "0"}));
    EXPECT_EQ(Calls[0].Rows[1], (QStringList{"10", "1500.0000", "0"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted=1")), 5);
}

TEST_F(PostingTest, EntryDates)
{
    BalancedRows(1);
    // The dates are looked up in the loaded list, so it must be filled first. Document 99 is not
    // in it.
    SelectAll();
    TModuleEntryData *d = Data->GetEntryData();
    struct Case
    {
        TEntryDateType Type;
        qint64 DocId;
        int Custom;
        int Expected;
    };
    const int today = TodayDayNumber();
    // Document 3 lies one day after Day1, as (3 - 1) / 2 = 1. With edt_Max the id passed makes no
    // difference: document 1 still gives the latest date, Day1 + 2.
    const Case cases[] = {
        {edt_Doc, 3, 0, Day1 + 1}, {edt_Doc, 0, 0, Day1 + 2},   // without a document: the latest
        {edt_Doc, 99, 0, today},   {edt_Max, 1, 0, Day1 + 2},   // not listed: today
        {edt_Today, 1, 0, today},  {edt_Custom, 1, 45000, 45000},
    };
    for (const Case &c : cases) {
        // The type has to come first, because setting it clears the custom date and a custom date
        // given under another type is ignored.
        d->SetDateType(c.Type);
        d->SetCustomDate(c.Custom);
        EXPECT_EQ(d->GetDocDate(c.DocId), c.Expected) << int(c.Type) << " " << c.DocId;
    }
    // A custom date is taken only while the date type is custom, and forgotten on a change.
    d->SetDateType(edt_Max);
    d->SetCustomDate(45000);
    EXPECT_EQ(d->CustomDate(), 0);
    d->SetDateType(edt_Custom);
    d->SetCustomDate(45000);
    // Setting the same type again also counts as a change and drops the date.
    d->SetDateType(edt_Custom);
    EXPECT_EQ(d->CustomDate(), 0);
}

TEST_F(PostingTest, ValidationStatesFailTheRun)
{
    struct Case
    {
        const char *Name;
        std::vector<Row> Rows;
        TValidErrState State;
        int ListedDocId; // 0: the state lists no rows
    };
    // The rows are chosen to bring out one state per case. The zero rows come with a balanced pair
    // of 7 and -7, and the unbalanced pair misses by only 0.01, so small differences must not be
    // rounded away.
    const std::vector<Case> cases = {
        {"no rows", {}, esNoRecords, 0},
        {"zero value", {{2, 10, "0"}, {2, 20, "-0"}, {2, 10, "7"}, {2, 20, "-7"}}, esZeroValue, 2},
        {"no account", {{3, 0, "50"}, {3, 20, "-50"}}, esNoLink, 3},
        {"one row", {{4, 10, "50"}}, esBadLink, 4},
        {"not balanced", {{5, 10, "50"}, {5, 20, "-49.99"}}, esNotBalanced, 5},
        {"parent account", {{1, 30, "50"}, {1, 20, "-50"}}, esParentAcc, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one database, so the rows of the previous case have to go. The documents
        // need no reset, since a failed run leaves them unposted.
        ASSERT_GE(Exec("DELETE FROM test_post_rows"), 0);
        for (const Row &r : c.Rows)
            AddRows({r});
        Calls.clear();
        ShownHolders = -1;
        SelectAll();

        EXPECT_FALSE(Data->PostTrans(loLatin));
        const TModuleEntryMaker *m = Data->LastEntryMaker();
        // Asks for the one state instead of comparing the whole error value, as some rows break
        // more than one rule: a single row of 50 does not balance either.
        EXPECT_TRUE(m->HasError(c.State)) << m->Error();
        // Validation comes before the entries, so a run it rejects must not reach the entry maker.
        EXPECT_TRUE(Calls.isEmpty());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted<>0")), 0);
        // post_err holds all rows of the failed run, not just the faulty ones, and none from the
        // run before: 4 for the zero-value case, then 2 for the next.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM post_err")), qint64(c.Rows.size()));
        EXPECT_GT(ShownHolders, 0);
        const TLinkErrorHold *h = m->Holder(c.State);
        ASSERT_NE(h, nullptr);
        // With no rows at all there is no document to name, so the holder exists but has no list.
        if (c.ListedDocId == 0) {
            EXPECT_EQ(h->FErrList, nullptr);
            continue;
        }
        ASSERT_NE(h->FErrList, nullptr);
        // One line per object (the zero-value rows name two accounts).
        ASSERT_EQ(h->FErrList->Count(), c.State == esZeroValue ? 2 : 1);
        const TLinkErr *e = h->FErrList->Items(0);
        EXPECT_EQ(e->DocId, c.ListedDocId);
        EXPECT_EQ(e->DocName, QStringLiteral("Sales invoice"));
        EXPECT_EQ(e->DocCode, QStringLiteral("000%1").arg(c.ListedDocId));
        EXPECT_EQ(e->DocDateV, Day1 + (c.ListedDocId - 1) / 2);
        EXPECT_EQ(e->DocDate, DateToStr(e->DocDateV));
        EXPECT_EQ(e->BranchName, QStringLiteral("Main"));
        EXPECT_EQ(e->TypeName, QStringLiteral("3"));
        EXPECT_GE(m->AllErrorList().size(), size_t(h->FErrList->Count()));
    }
}

TEST_F(PostingTest, NoLinkListsEachItemInArabic)
{
    // Both documents balance and lack only an account on one row, so the missing link is the error
    // to find.
    AddRows({{1, 0, "50"}, {1, 20, "-50"}, {2, 0, "10"}, {2, 20, "-10"}});
    SelectAll();
    // The report query reads the Latin name columns, so the Arabic names expected below must be
    // looked up separately for the error list.
    EXPECT_FALSE(Data->PostTrans(loArabic));
    const TLinkErrorHold *h = Data->LastEntryMaker()->Holder(esNoLink);
    ASSERT_NE(h, nullptr);
    // Both faulty rows carry item 0, yet each document gets its own line.
    ASSERT_EQ(h->FErrList->Count(), 2);
    EXPECT_EQ(h->FErrList->Items(0)->DocName, QStringLiteral("فاتورة مبيعات"));
    EXPECT_EQ(h->FErrList->Items(1)->BranchName, QStringLiteral("الرئيسي"));
    EXPECT_EQ(h->FErrList->Items(1)->ObjectName, QStringLiteral("صنف"));
}

TEST_F(PostingTest, FailingEntryOnThirdDocumentRollsBackTheRun)
{
    BalancedRows();
    SelectAll();
    FailAt = 3;
    EXPECT_FALSE(Data->PostTrans(loLatin));
    EXPECT_EQ(Calls.size(), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted<>0")), 0);
    // The hook inserted three rows, the failing call's included; none may survive the rollback.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM test_entries")), 0);
    // The rows for diagnosis outlive the rollback: five documents with two rows each, not only
    // those of the failing document 3.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM post_err")), 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM post_err WHERE DocId=3")), 2);
    // A maker that fails without having told the user is reported as a database error.
    EXPECT_TRUE(Data->LastEntryMaker()->HasError(esDbError));
    EXPECT_FALSE(Engine->InTransaction());
    EXPECT_GT(ShownHolders, 0);

    // An entry maker that already told the user: the run fails without another message.
    Calls.clear();
    ShownHolders = -1;
    NotifyOnFail = true;
    // FailAt is still 3 and Calls was emptied, so the third call fails again, this time with
    // ErrNotified set.
    EXPECT_FALSE(Data->PostTrans(loLatin));
    // Compared as a whole: no other state may be set next to this one.
    EXPECT_EQ(Data->LastEntryMaker()->Error(), ValidErrBit(esOtherEntryErr));
    EXPECT_EQ(ShownHolders, -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted<>0")), 0);

    // The next run posts everything.
    Calls.clear();
    FailAt = 0;
    EXPECT_TRUE(Data->PostTrans(loLatin));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted=1")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM test_entries")), 5);
}

TEST_F(PostingTest, FailingPreparationKeepsTheStatement)
{
    class TBadPrepare : public TTestPostData
    {
    public:
        using TTestPostData::TTestPostData;
        // Has no placeholder to fill in, so the statement kept with the error can be compared word
        // for word.
        void GetPrepareSql(QString &Sql) override { Sql = QStringLiteral("INSERT INTO no_such_table VALUES (1)"); }
    };
    TBadPrepare bad(Engine.get());
    // This object has a list of its own, so the fixture's SelectAll, which works on Data, would
    // not help here.
    ASSERT_TRUE(bad.LoadReport());
    bad.RepList().Sel_All();
    EXPECT_FALSE(bad.PostTrans(loLatin));
    const TLinkErrorHold *h = bad.LastEntryMaker()->Holder(esDbError);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->FSqlError, nullptr);
    EXPECT_EQ(h->FSqlError->Sql, QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
    // 1146 is MySQL's error number for a table that does not exist.
    EXPECT_EQ(h->FSqlError->ErrNo, 1146u);
    EXPECT_TRUE(Calls.isEmpty());
}

TEST_F(PostingTest, TwoWorkstationsPostTheSameDocumentsOnce)
{
    BalancedRows();
    auto engineB = testdb::serverEngine();
    engineB->Connect();
    ASSERT_TRUE(engineB->OpenDatabase(DbName));
    // A third connection is needed to look on: the first is in the middle of its run and the
    // second is blocked in a statement.
    auto watcher = testdb::serverEngine();
    watcher->Connect();
    ASSERT_TRUE(watcher->Connected());
    // Asked before the second connection gets busy; the watcher finds it in the process list by
    // this id.
    const qint64 idB = engineB->GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();

    // The other workstation's preparation either reads the documents (and so waits for
    // them at once) or only rows of its own (and finds the documents taken when it
    // comes to make its entries).
    for (const bool readsDocs : {true, false}) {
        SCOPED_TRACE(readsDocs ? "preparation reads the documents" : "preparation reads its own rows");
        ASSERT_GE(Exec("UPDATE docs SET Posted=0"), 0);
        ASSERT_GE(Exec("DELETE FROM test_entries"), 0);
        Calls.clear();
        TTestPostData dataB(engineB.get());
        dataB.FReadsDocs = readsDocs;
        // Both lists are loaded before either run starts. Loaded later, the second list would come
        // back without the posted documents and there would be no conflict to test.
        SelectAll();
        ASSERT_TRUE(dataB.LoadReport());
        dataB.RepList().Sel_All();

        // Both listed every document as unposted. This workstation starts first; while it
        // holds its documents the other one starts too and has to wait for them.
        static thread_local bool isOther = false;
        QMutex lock;
        QStringList namesB;
        // Starts as true so that the check for a failed second run cannot pass when that run never
        // took place.
        std::atomic<bool> bResult{true};
        // Ends the wait early if the second run finishes without ever being blocked.
        std::atomic<bool> bDone{false};
        bool bWaited = false;
        std::thread other;
        // Takes the place of the fixture's hook for this round. It captures the locals by
        // reference, so the second thread has to be joined before they go out of scope.
        ScopedHook<TMakeModuleEntryFunc> hook(
            FMakeModuleEntry, [&](const QString &Sql, const QString &Description, int EntryDate, int,
                                  bool &ErrNotified, QString &EntryNo, quint32, quint32 EntryTypeId) {
                if (isOther) {
                    // Only the description is kept. Record would use the first run's engine and
                    // Calls from the wrong thread.
                    QMutexLocker l(&lock);
                    namesB.append(Description);
                    return true;
                }
                // Calls is still empty only during the first entry, so the second run starts once.
                // Staying in the hook keeps the first transaction open, and with it the hold on
                // the documents, until the watcher sees the other connection at a statement that
                // needs them or the tries run out.
                if (Calls.isEmpty()) {
                    other = std::thread([&] {
                        isOther = true;
                        bResult = dataB.PostTrans(loLatin);
                        bDone = true;
                    });
                    // Until the other connection runs a statement that needs the
                    // documents this run holds.
                    for (int i = 0; i < 200000 && !bWaited && !bDone; ++i)
                        bWaited = watcher->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                                   "WHERE ID=%1 AND (INFO LIKE '%FOR UPDATE' OR INFO "
                                                                   "LIKE 'INSERT INTO entry_records%INNER JOIN docs%')")
                                                        .arg(idB))
                                      .toLongLong() > 0;
                }
                return Record(Sql, Description, EntryDate, ErrNotified, EntryNo, EntryTypeId);
            });
        const bool resultA = Data->PostTrans(loLatin);
        // Not joinable if the hook was never called. Destroying a thread that is still joinable
        // would end the program.
        if (other.joinable())
            other.join();

        EXPECT_TRUE(resultA);
        EXPECT_TRUE(bWaited);
        EXPECT_EQ(Calls.size(), 5);
        EXPECT_TRUE(namesB.isEmpty()) << namesB.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(bResult);
        // Once the first run lets go, the second finds nothing left to post, so both forms of
        // preparation end in the same single state.
        EXPECT_EQ(dataB.LastEntryMaker()->Error(), ValidErrBit(esNoRecords));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM docs WHERE Posted=1")), 5);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM test_entries")), 5);
    }
}

TEST_F(PostingTest, RegisteredPostTypesTakeTheirNamesAndFilters)
{
    // The filter names are one text with a name per line. The Arabic column uses a bare line feed
    // and the Latin one a carriage return as well; type 10 has none and must give a count of 0.
    ASSERT_GE(Exec("INSERT INTO acc_post_type VALUES (9, 'مبيعات الفروع', 'Branch sales', 'الفرع\nالصندوق', "
                   "'Branch\r\nSafe', 4), (10, 'مشتريات', 'Purchases', '', '', 5)"),
              0);
    struct TOther : public TTestPostData
    {
        using TTestPostData::TTestPostData;
        quint32 GetPostTypeId() const override { return 10; }
        // Goes past the fixed value of TTestPostData to the base class, which takes the entry type
        // from the registered row, here 5.
        quint32 GetEntryTypeId() const override { return TModulePostData::GetEntryTypeId(); }
    };
    TModulePostDataList list;
    // The list takes ownership, so the returned pointer is good only as long as the list lives.
    TModulePostData *a = list.Add(std::make_unique<TTestPostData>(Engine.get()));
    TModulePostData *b = list.Add(std::make_unique<TOther>(Engine.get()));
    {
        // Arabic applies only within this block, and the first request for a name inside it
        // triggers the load.
        ScopedHook<TLangOption> arabic(WorkLang, loArabic);
        EXPECT_EQ(a->GetItemName(), QStringLiteral("مبيعات الفروع"));
    }
    EXPECT_EQ(a->FilterCount(), 2);
    EXPECT_EQ(a->FilterName(1), QStringLiteral("الصندوق"));
    ASSERT_NE(a->FilterValues(0), nullptr);
    // Every registered post type was named by the first load, in the language of then.
    EXPECT_EQ(b->GetItemName(), QStringLiteral("مشتريات"));
    EXPECT_EQ(b->FilterCount(), 0);
    EXPECT_EQ(b->GetEntryTypeId(), 5u);
    EXPECT_EQ(list.ByPostTypeId(10), b);
    EXPECT_EQ(list.ByPostTypeId(11), nullptr);
}

TEST_F(PostingTest, BranchControlAndReportErrors)
{
    QComboBox combo;
    // The branch id travels as the item's user data, the text as its name.
    combo.addItem(QStringLiteral("الرئيسي"), 1);
    combo.addItem(QStringLiteral("جدة"), 4);
    int seen = 0;
    Data->OnBranch = [&] { ++seen; };
    BindPostBranchControl(*Data, &combo);
    // Binding a control clears the handler; the first entry is selected.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(Data->GetBranchId(), 1);
    // Set again because binding has just cleared it.
    Data->OnBranch = [&] { ++seen; };
    combo.setCurrentIndex(1);
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the test emits
    // it. A count of 1 also shows that the index change alone does not call the handler.
    emit combo.activated(1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Data->GetBranchId(), 4);
    EXPECT_EQ(Data->GetBranchName(), QStringLiteral("جدة"));

    QListWidget box;
    // Passing the box as parent adds the item to it and hands over ownership.
    auto *item = new QListWidgetItem(QStringLiteral("الدمام"), &box);
    item->setData(Qt::UserRole, 7);
    BindPostBranchControl(*Data, &box);
    EXPECT_EQ(Data->GetBranchId(), 7);
    // The combo box is not bound any more.
    Data->OnBranch = [&] { ++seen; };
    emit combo.activated(0);
    EXPECT_EQ(seen, 1);
    // Binding null releases the control, and the branch id falls back to 0.
    BindPostBranchControl(*Data, nullptr);
    EXPECT_EQ(Data->GetBranchId(), 0);

    // A report query that cannot run raises with the server's text.
    class TBadReport : public TTestPostData
    {
    public:
        using TTestPostData::TTestPostData;
        void GetRepSql(QString &Sql) override { Sql = QStringLiteral("SELECT * FROM no_such_docs"); }
    };
    TBadReport bad(Engine.get());
    try {
        bad.LoadReport();
        // Reached only if LoadReport returns, whatever its result: a failing report query must
        // throw.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("no_such_docs")), -1) << e.what();
    }
}

TEST(LinkErrListTest, Selection)
{
    TLinkErrList l;
    // An empty list gives an empty text, without the closing space.
    EXPECT_EQ(l.GetSelDocIds(), QString());
    for (int i = 1; i <= 4; ++i) {
        auto e = std::make_unique<TLinkErr>();
        e->DocId = 10 * i;
        l.Add(std::move(e));
    }
    // Positions 0 and 2 are the documents 10 and 30.
    l.SetSelected(0);
    l.SetSelected(2);
    l.SetSelected(9); // outside: nothing
    EXPECT_EQ(l.GetSelDocIds(), QStringLiteral("10,30 "));
    l.Sel_Invert();
    EXPECT_EQ(l.GetSelDocIds(), QStringLiteral("20,40 "));
    l.Sel_All();
    EXPECT_EQ(l.Sel_Count(), 4);
    l.Sel_None();
    EXPECT_EQ(l.Sel_Count(), 0);
    // DocIds takes in all documents, even though nothing is selected at this point.
    EXPECT_EQ(l.DocIds(), QStringLiteral("10,20,30,40 "));
}

} // namespace
