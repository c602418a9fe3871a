/*
 * Checks that saving a document is all or nothing, both in the database and in the objects held in
 * memory. Most tests fill a document through the fixture, make one step fail (a component, a
 * check, the connection, the COMMIT or a lock wait), then compare the stored rows with the ids,
 * modified flags and notices the module recorded. Most failing cases then save the same object
 * again, since a failed save must leave it ready for a complete one. Further fixtures put a proxy
 * between engine and server, run a posting that saves several documents in one transaction, and
 * start a private server with its own lock settings. Fixtures that build modules on an engine
 * release the modules first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "DocTestDb.h"
#include "DocModuleFixture.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/db/EngineMySql.h"
#include "support/CommitLosingProxy.h"
#include "support/PrivateServer.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

using namespace doctest;

namespace {

using DocSaveTest = DocModuleTest;

TEST_F(DocSaveTest, ThirdComponentFailingRollsBackTheOthersAndKeepsTheDocumentNew)
{
    AddLines(3);
    Doc()->Header()->SetDocNotes(QStringLiteral("ملاحظة"));
    ASSERT_TRUE(Doc()->Modified());
    // The switch makes the third component's save fail, which comes after the header and the lines
    // have been written, so there is real work to roll back.
    Doc()->Third->Fail = true;
    Doc()->SetLoggerEnabled(true);

    EXPECT_FALSE(Doc()->Save());
    // The header and the lines had written their rows inside the transaction.
    EXPECT_EQ(Doc()->Lines->LinesWritten, 3);
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
    EXPECT_EQ(Count(QStringLiteral("t_doc_lines")), 0);
    // The counter has to go back together with the rows. Were it left at 1, the retry below would
    // get code 2 and the series would have a gap.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=901")), QStringLiteral("0"));
    EXPECT_EQ(Doc()->DocId(), 0);
    EXPECT_TRUE(Doc()->Header()->DocCode().isEmpty());
    EXPECT_TRUE(Doc()->Header()->IsNew());
    for (int i = 0; i < 3; ++i) {
        // Ids given out during the failed save must be taken back in memory too. A line that kept
        // one would name a row that the rollback removed, and would no longer count as new.
        EXPECT_EQ(Line(i)->DbId(), 0u) << i;
        EXPECT_TRUE(Line(i)->IsNew()) << i;
        EXPECT_TRUE(Line(i)->Modified()) << i;
    }
    EXPECT_TRUE(Doc()->Modified());
    // The error has to name the component that failed and carry its number, and the last log entry
    // must repeat both.
    EXPECT_EQ(Doc()->ErrorCaller(), QStringLiteral("TFailComp.Save()"));
    EXPECT_EQ(Doc()->ErrorNo(), 2);
    ASSERT_FALSE(Doc()->Log.isEmpty());
    EXPECT_TRUE(Doc()->Log.last().contains(QStringLiteral("TFailComp.Save()")));
    EXPECT_TRUE(Doc()->Log.last().contains(QStringLiteral("\"errorCode\":\"2\"")));
    // The module must not hear of a save that was undone, neither through its counter of new
    // documents nor through its recorded actions.
    EXPECT_EQ(Module->NewDocSaved, 0);
    EXPECT_FALSE(Module->DocActions.contains(dcaSave));

    // The next save inserts the document whole, with the first number of the series.
    Doc()->Third->Fail = false;
    // The same objects are saved again without being refilled, so this passes only if the failed
    // save left the notes, lines and flags as they were.
    ASSERT_TRUE(Doc()->Save());
    EXPECT_GT(Doc()->DocId(), 0);
    EXPECT_EQ(Doc()->Header()->DocCode(), QStringLiteral("1"));
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM t_doc_lines WHERE DocId=%1").arg(Doc()->DocId())),
              QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocNotes FROM docs")), QStringLiteral("ملاحظة"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(Line(i)->DbId(), 0u);
        EXPECT_FALSE(Line(i)->IsNew());
        EXPECT_FALSE(Line(i)->Modified());
    }
    EXPECT_FALSE(Doc()->Modified());
    EXPECT_EQ(Module->NewDocSaved, 1);
    EXPECT_EQ(Module->DocActions.count(dcaSave), 1);

    // Saving it again updates; the module hears of a new document only once.
    Line(0)->SetQty(50);
    // Only a quantity has changed, so the row count must stay at 1 and the line must be found
    // under the LineId it already had.
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(Module->NewDocSaved, 1);
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Qty FROM t_doc_lines WHERE LineId=%1").arg(Line(0)->DbId())),
              QStringLiteral("50"));
}

// Covers two refusals at different points: the last check fails after the lines were written, so
// they are rolled back, while the module's refusal comes before any line is written.
TEST_F(DocSaveTest, FailedLastCheckOrRefusedSaveWritesNothing)
{
    AddLines(2);
    Doc()->FailLastCheck = true;
    EXPECT_FALSE(Doc()->Save());
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
    EXPECT_EQ(Doc()->DocId(), 0);

    Doc()->FailLastCheck = false;
    Module->Allow = false;
    EXPECT_FALSE(Doc()->Save());
    // LinesWritten is not reset between the two saves. The 2 comes from the first one; had the
    // second reached the lines as well, it would be 4.
    EXPECT_EQ(Doc()->Lines->LinesWritten, 2) << "the refused save never reached the lines";
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
}

TEST_F(DocSaveTest, PostedDocumentSavesNoComponent)
{
    AddLines(1);
    // The flag is set on the header in memory alone; that is enough to make the save refuse before
    // it reaches the lines.
    Doc()->Header()->SetPostedFlag(true);
    EXPECT_FALSE(Doc()->Save());
    EXPECT_EQ(Doc()->Lines->LinesWritten, 0);
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
    EXPECT_FALSE(Doc()->Modified()) << "a posted document never counts as modified";
}

TEST_F(DocSaveTest, RemovingTheMiddleLineRewritesTheNextAndDeletesTheRemoved)
{
    AddLines(3);
    ASSERT_TRUE(Doc()->Save());
    const qint64 id = Doc()->DocId();
    // Loading again makes the lines come from stored rows, so the changes seen below stem from the
    // removal and not from the way the lines were first entered.
    ASSERT_TRUE(Doc()->Load(id));
    ASSERT_EQ(Doc()->Lines->Count(), 3);
    EXPECT_FALSE(Doc()->Modified()) << "rows read by a load are not changes";
    // Both ids are taken before the removal, because afterwards index 1 refers to what was the
    // third line.
    const quint32 removed = Line(1)->DbId();
    const quint32 third = Line(2)->DbId();

    ASSERT_TRUE(Doc()->Lines->Remove(1));
    EXPECT_TRUE(Line(1)->Modified()) << "the third line moved up";
    EXPECT_EQ(Line(1)->OrderIdx(), 1);
    EXPECT_FALSE(Line(0)->Modified());
    // The removed line leaves the visible list but is remembered with its DbId, which the next
    // save needs to delete the row.
    ASSERT_EQ(Doc()->Lines->DeletedList()->Count(), 1);
    EXPECT_EQ(Doc()->Lines->DeletedList()->Items()[0].DbId, removed);
    EXPECT_EQ(Doc()->Lines->DeletedList()->Items()[0].ItemId, 102u);

    // Cleared so that the count below belongs to the second save alone; the first save had already
    // written 3 lines.
    Doc()->Lines->LinesWritten = 0;
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(Doc()->Lines->LinesWritten, 1) << "only the moved line is written again";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM t_doc_lines WHERE LineId=%1").arg(removed)),
              QStringLiteral("0"));
    // The moved line keeps its LineId and gets a new index in place; it is not deleted and
    // inserted again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OrderIdx FROM t_doc_lines WHERE LineId=%1").arg(third)),
              QStringLiteral("1"));
    // Once the deletion is stored the list has to be empty, otherwise the document would go on
    // counting as modified.
    EXPECT_EQ(Doc()->Lines->DeletedList()->Count(), 0);
    EXPECT_FALSE(Doc()->Modified());

    // Removing the last saved line leaves a collection that is modified through its
    // deleted list alone.
    ASSERT_TRUE(Doc()->Lines->Remove(1));
    EXPECT_TRUE(Doc()->Lines->Modified());
}

// The list of removed lines may be emptied only when the save really succeeds. If a rolled back
// save emptied it, the row would stay in the table with nothing left in memory to delete it.
TEST_F(DocSaveTest, RolledBackSaveKeepsRemovedLinesToDelete)
{
    AddLines(2);
    ASSERT_TRUE(Doc()->Save());
    const quint32 removed = Line(0)->DbId();
    ASSERT_TRUE(Doc()->Lines->Remove(0));
    Doc()->Third->Fail = true;
    EXPECT_FALSE(Doc()->Save());
    // The row is still there after the failure, so the entry checked next is still needed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM t_doc_lines WHERE LineId=%1").arg(removed)),
              QStringLiteral("1"));
    EXPECT_EQ(Doc()->Lines->DeletedList()->Count(), 1);
    Doc()->Third->Fail = false;
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM t_doc_lines WHERE LineId=%1").arg(removed)),
              QStringLiteral("0"));
}

TEST_F(DocSaveTest, KilledConnectionFailsTheSaveAndTheNextSaveIsWhole)
{
    AddLines(20);
    // The server's id for the connection that will do the saving, read beforehand so that another
    // connection can end it in the middle of the save.
    const QString threadId = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    QString otherDb;
    // A second connection is needed both to kill the first and to look at the tables afterwards.
    // It comes with a database of its own, whose name is kept so that it can be dropped at the
    // end.
    std::unique_ptr<TEngineMySql> other = testdb::connectEngine(QStringLiteral("killer"), &otherDb);
    ASSERT_TRUE(other && other->Connected());
    bool killed = false;
    // Called before a line is saved, with the number already written. At 10 of 20 the transaction
    // holds half the lines. The killed flag limits this to one time: the second save passes 10 as
    // well, and by then the remembered id belongs to a connection that is gone.
    Doc()->Lines->BeforeLineSave = [&](int Written) {
        if (Written == 10 && !killed) {
            killed = true;
            other->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(threadId));
        }
    };

    EXPECT_FALSE(Doc()->Save());
    EXPECT_TRUE(killed);
    // Counts through the other connection, since the document's own was killed. The table is
    // qualified with DbName because this connection works in a different database, and it sees
    // committed rows, not those of an open transaction.
    auto count = [&](const QString &Table) {
        return other->GetValue(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(DbName, Table)).toInt();
    };
    EXPECT_EQ(count(QStringLiteral("docs")), 0);
    EXPECT_EQ(count(QStringLiteral("t_doc_lines")), 0);
    EXPECT_EQ(Doc()->DocId(), 0);
    EXPECT_TRUE(Doc()->Header()->DocCode().isEmpty());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Line(i)->DbId(), 0u) << i;
    EXPECT_EQ(Module->NewDocSaved, 0);

    // The connection comes back outside the transaction; the save is then complete.
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(count(QStringLiteral("docs")), 1);
    EXPECT_EQ(count(QStringLiteral("t_doc_lines")), 20);
    EXPECT_EQ(Module->NewDocSaved, 1);
    // The second connection's database is not the fixture's, so the test removes it itself.
    other->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(otherDb));
}

TEST_F(DocSaveTest, LoadOfMissingIdLeavesANewEmptyDocument)
{
    AddLines(2);
    ASSERT_TRUE(Doc()->Save());
    // Cleared so that the actions found below can only come from the load.
    Module->DocActions.clear();
    // An id 1000 above the stored one matches no row. The load must then clear what was in memory,
    // not leave the earlier document standing under a failed result.
    EXPECT_FALSE(Doc()->Load(Doc()->DocId() + 1000));
    EXPECT_EQ(Doc()->DocId(), 0);
    EXPECT_EQ(Doc()->Lines->Count(), 0);
    EXPECT_FALSE(Module->DocActions.contains(dcaLoad));
    EXPECT_TRUE(Module->DocActions.contains(dcaNew));
}

TEST_F(DocSaveTest, LoadFromDocAsSourceCopiesTheOtherDocumentFields)
{
    AddLines(1);
    ASSERT_TRUE(Doc()->Save());
    // The second document gets its own module on the same engine, so that the source's module can
    // be closed later while the copy lives on.
    auto second = MakeTestModule(Engine.get(), 901);
    ASSERT_TRUE(second->Doc()->New());
    ASSERT_TRUE(second->Doc()->LoadFromDoc(Doc(), true));
    TDocBasic *h = second->Doc()->Data();
    EXPECT_EQ(h->OtherDocId(), Doc()->DocId());
    EXPECT_EQ(h->OtherDocType(), 901);
    EXPECT_EQ(h->OtherDocCode(), Doc()->Header()->DocCode());
    EXPECT_EQ(second->Doc()->SourceDoc(), Doc());
    // The copy holds content that is not stored yet: it is modified, and its id remains 0 until it
    // is saved.
    EXPECT_TRUE(second->Doc()->Modified());
    EXPECT_EQ(second->Doc()->DocId(), 0);

    // The source's module closes: the copy no longer points at it, but knows which it was.
    const qint64 sourceId = Doc()->DocId();
    // Destroys the source document, so Doc() must not be used from here on; its id was copied just
    // before for that reason. The copy has to drop its pointer by itself, or it would be left
    // pointing at freed memory.
    Module.reset();
    EXPECT_EQ(second->Doc()->SourceDoc(), nullptr);
    EXPECT_EQ(second->Doc()->SourceDocId(), sourceId);
    EXPECT_EQ(second->Doc()->SourceDocType(), 901);
}

TEST_F(DocSaveTest, DeleteRunsInATransactionAndAnnouncesIt)
{
    AddLines(1);
    ASSERT_TRUE(Doc()->Save());
    ASSERT_TRUE(Doc()->Delete());
    // Deleting marks the row and does not remove it, which is why the same id can still be loaded
    // below.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(Doc()->DocId())),
              QStringLiteral("1"));
    EXPECT_TRUE(Module->DocActions.contains(dcaDelete));
    // A deleted document is not deleted or saved again.
    ASSERT_TRUE(Doc()->Load(Doc()->DocId()));
    EXPECT_FALSE(Doc()->Delete());
}

} // namespace

namespace {

// A document saved on a connection whose answer to COMMIT gets lost on the way back.
class LostCommitTest : public DocModuleTest
{
protected:
    void SetUp() override
    {
        DocModuleTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before its objects are used.
        if (HasFatalFailure())
            return;
        Proxy = std::make_unique<testdb::CommitLosingProxy>(testdb::port());
        ASSERT_GT(Proxy->Port(), 0);
        // This engine reaches the server through the proxy's port. The base fixture's own
        // connection does not, so Count and Scalar go on working while the proxy drops or refuses
        // connections.
        Lossy = testdb::serverEngine();
        Lossy->SetPort(Proxy->Port());
        Lossy->Connect();
        ASSERT_TRUE(Lossy->OpenDatabase(DbName));
        // The connection errors provoked here are expected, so an empty handler receives them.
        Lossy->OnError = [](QObject *, int, const QString &, bool &) {};
        Saver = MakeTestModule(Lossy.get(), 901);
        // Collects the codes the document sends to the user, letting the tests tell a silent
        // recovery from a reported one.
        Saver->FOnValidateNotify = [this](void *, int Code, const QVariantList &) { Told << Code; };
        ASSERT_TRUE(Saver->Doc()->New());
        // Items 101 and 102 with quantities 1 and 2, so Lines() gives "1,2" once the document is
        // stored.
        for (int i = 1; i <= 2; ++i)
            static_cast<TTestLine *>(Saver->TestDoc()->Lines->AddItem(quint32(100 + i)))->SetQty(i);
    }
    void TearDown() override
    {
        // The order matters: the module uses the engine, and the engine is connected through the
        // proxy.
        Saver.reset();
        Lossy.reset();
        Proxy.reset();
        DocModuleTest::TearDown();
    }
    TTestDoc *Lost() const { return Saver->TestDoc(); }
    // Joins the quantities of the whole table in LineId order, so a repeated insert shows up:
    // lines stored twice would give four values instead of two.
    QString Lines() { return Scalar(QStringLiteral("SELECT GROUP_CONCAT(Qty ORDER BY LineId) FROM t_doc_lines")); }

    std::unique_ptr<testdb::CommitLosingProxy> Proxy;
    std::unique_ptr<TEngineMySql> Lossy;
    std::unique_ptr<TTestModule> Saver;
    QList<int> Told;
};

// The server has committed but its answer is lost. The save must find that out and report success;
// taking the lost answer for a failure would leave the document new, and the next save would store
// it twice.
TEST_F(LostCommitTest, ADocumentCommittedWithoutAnAnswerIsSavedAndSavedAgainInPlace)
{
    Proxy->Arm(testdb::CommitLosingProxy::DropAfterCommit);
    ASSERT_TRUE(Lost()->Save());
    EXPECT_TRUE(Proxy->Fired());
    EXPECT_GT(Lost()->DocId(), 0);
    EXPECT_FALSE(Lost()->Modified());
    EXPECT_EQ(Saver->NewDocSaved, 1);
    // The outcome was settled without the user, so no code may have been sent.
    EXPECT_TRUE(Told.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);

    // Saving again changes the stored document: no second one, no repeated lines.
    static_cast<TTestLine *>(Lost()->Lines->Items(0))->SetQty(7);
    ASSERT_TRUE(Lost()->Save());
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);
    EXPECT_EQ(Lines(), QStringLiteral("7,2"));
    EXPECT_EQ(Saver->NewDocSaved, 1);
}

// The opposite case: the connection drops before COMMIT reaches the server, which then discards
// the open transaction. The document must go back to being new, with its ids cleared, so that the
// second save inserts it once.
TEST_F(LostCommitTest, ADocumentLostBeforeTheServerHadTheCommitStaysNewAndIsSavedOnce)
{
    Proxy->Arm(testdb::CommitLosingProxy::DropBeforeCommit);
    EXPECT_FALSE(Lost()->Save());
    EXPECT_TRUE(Proxy->Fired());
    EXPECT_EQ(Lost()->DocId(), 0);
    EXPECT_EQ(static_cast<TTestLine *>(Lost()->Lines->Items(0))->DbId(), 0u);
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
    EXPECT_FALSE(Saver->DocActions.contains(dcaSave));

    ASSERT_TRUE(Lost()->Save());
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);
    EXPECT_EQ(Lines(), QStringLiteral("1,2"));
}

TEST_F(LostCommitTest, AnOutcomeNotKnownYetIsAskedAgainBeforeTheNextSave)
{
    // The server committed, but cannot be reached to ask.
    Proxy->SetRefuseNew(true);
    // With new connections refused, the lost answer cannot be looked up, so the save can claim
    // neither success nor failure and reports DocErrCommitUnknown.
    Proxy->Arm(testdb::CommitLosingProxy::DropAfterCommit);
    EXPECT_FALSE(Lost()->Save());
    EXPECT_EQ(Told, QList<int>{DocErrCommitUnknown});
    // Read with a lock: the server may still be carrying out the COMMIT it was sent.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs LOCK IN SHARE MODE")), QStringLiteral("1"));
    EXPECT_FALSE(Saver->DocActions.contains(dcaSave));
    // Meanwhile the document is not to be changed (its window shows it read-only).
    EXPECT_FALSE(Lost()->Updatable());
    // Still out of reach: nothing is written, the user hears why again.
    EXPECT_FALSE(Lost()->Save());
    EXPECT_EQ(Told.size(), 2);
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);

    // Once it answers, the save finds its document stored: no second one, and the next
    // change is made in place.
    Proxy->SetRefuseNew(false);
    ASSERT_TRUE(Lost()->Save());
    EXPECT_TRUE(Lost()->Updatable());
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);
    // The document must take over the id of the row the first save committed. With any other id
    // the change of quantity below would not reach that row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocId FROM docs")), QString::number(Lost()->DocId()));
    EXPECT_EQ(Lines(), QStringLiteral("1,2"));
    static_cast<TTestLine *>(Lost()->Lines->Items(1))->SetQty(5);
    ASSERT_TRUE(Lost()->Save());
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);
    EXPECT_EQ(Lines(), QStringLiteral("1,5"));
}

} // namespace

namespace {

// Posting makes one entry per document, each a document saved inside the run's single
// transaction. Here each entry is a test document with its own module that listens.
class TEntriesPostData : public TModulePostData
{
public:
    // The engine is borrowed from the fixture and must outlive this object.
    explicit TEntriesPostData(TAbstractDbEngine *Engine) : FEngine(Engine) {}
    quint32 GetPostTypeId() const override { return 9; }
    std::unique_ptr<TDbObject> CreateDbe() override { return std::make_unique<TDbObject>(FEngine); }
    // With s.n at 1 and 2, document 7 gets rows 71 and 72, on accounts 10 and 11, with V1 at 1 and
    // -1, so each pair adds up to zero.
    void GetPrepareSql(QString &Sql) override
    {
        // A balanced pair of rows for each selected document.
        Sql = QStringLiteral("INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, "
                             "DocDate, FlagId, ItemId, ItemCode, ItemName, ItemType) SELECT d.DocId * 10 + s.n, "
                             "9 + s.n, 3 - 2 * s.n, '', 0, 3 - 2 * s.n, 1, d.DocId, d.DocDate, 0, 0, '', '', 0 FROM "
                             "docs AS d CROSS JOIN (SELECT 1 AS n UNION ALL SELECT 2) AS s WHERE d.DocId IN "
                             "($DocFltrIds) ORDER BY d.DocId, s.n");
    }
    // Lists the unposted documents of type 301. The entries made by the run have type 901, so they
    // never turn up as documents to post, and after a failed run the same three are listed again.
    void GetRepSql(QString &Sql) override
    {
        Sql = QStringLiteral("SELECT DocId, '', '', 0, '', DocCode, DocDate, '', DocId, DocTypeId FROM docs WHERE "
                             "Posted=0 AND DocTypeId=301 ORDER BY DocId");
    }
    bool CheckFilterValue(int, const QVariant &) override { return false; }

private:
    TAbstractDbEngine *FEngine;
};

// Sets up three unposted documents and replaces the maker of entries with one that saves a test
// document through its own module. A listener on each module notes whether the engine was still in
// a transaction when the save was announced.
class PostingNoticesTest : public DocModuleTest
{
protected:
    QStringList RecipeSql() const override
    {
        return DocModuleTest::RecipeSql() << QStringLiteral("CREATE TABLE acc_dalil (AccountId INT NOT NULL PRIMARY "
                                                            "KEY, SubCount INT NOT NULL DEFAULT 0) ENGINE=InnoDB");
    }
    void SetUp() override
    {
        DocModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) "
                                      "VALUES (1, '1', 'الرئيسي', 'Main')")),
                  0);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, "
                                      "DocTypeNameL, MainType) VALUES (301, '301', 'فاتورة', 'Invoice', 3)")),
                  0);
        for (int i = 1; i <= 3; ++i)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, DocCode, DocDate, BranchId, "
                                          "DocIntegrationResult, DocCustomData) VALUES (301, '%1', 46000, 1, '', '')")
                               .arg(i)),
                      0);
        Maker.Install(FMakeModuleEntry, [this](const QString &, const QString &, int, int, bool &, QString &EntryNo,
                                               quint32, quint32) {
            auto m = MakeTestModule(Engine.get(), 901);
            TTestModule *raw = m.get();
            // The listener is added before the document is filled and saved, so that an
            // announcement made too early, inside the save, is heard as well.
            m->NotifyListner().Add(this, raw->Doc(), [this](void *, TDocCompAction a) {
                if (a == dcaSave)
                    Heard << (Engine->InTransaction() ? QStringLiteral("in transaction") : QStringLiteral("committed"));
            });
            // The module is stored so that it outlives this call, because its announcement is due
            // only after the run's COMMIT. Moving the pointer does not move the module, so raw
            // stays valid.
            Entries.push_back(std::move(m));
            if (!raw->Doc()->New())
                return false;
            static_cast<TTestLine *>(raw->TestDoc()->Lines->AddItem(quint32(100 + Entries.size())))->SetQty(1);
            // The new entry is already counted, so the first has number 1. FailAt = 3 hits the
            // third, and 0 matches none.
            raw->TestDoc()->Third->Fail = int(Entries.size()) == FailAt;
            const bool ok = raw->Doc()->Save();
            EntryNo = QString::number(raw->Doc()->DocId());
            return ok;
        });
        Errors.Install(FShowLinkErrClass, TShowLinkErrClass());
    }
    void TearDown() override
    {
        // The modules work on the base fixture's engine and their listeners capture this fixture,
        // so they go first.
        Entries.clear();
        DocModuleTest::TearDown();
    }
    int NewDocsSaved() const
    {
        int n = 0;
        for (const auto &m : Entries)
            n += m->NewDocSaved;
        return n;
    }

    ScopedHook<TMakeModuleEntryFunc> Maker;
    ScopedHook<TShowLinkErrClass> Errors;
    std::vector<std::unique_ptr<TTestModule>> Entries;
    QStringList Heard;
    int FailAt = 0;
};

TEST_F(PostingNoticesTest, ARunThatFailsAtItsThirdDocumentAnnouncesNothing)
{
    TEntriesPostData run(Engine.get());
    ASSERT_TRUE(run.LoadReport());
    run.RepList().Sel_All();
    FailAt = 3;
    EXPECT_FALSE(run.PostTrans(loLatin));
    // All three entries were attempted. The first two saved without error inside the run's
    // transaction, and it is their silence that the next checks are about.
    ASSERT_EQ(Entries.size(), 3u);
    EXPECT_TRUE(Heard.isEmpty());
    EXPECT_EQ(NewDocsSaved(), 0);
    // The text is placed after FROM, so it can carry its own condition; type 901 singles out the
    // entries from the three source documents.
    EXPECT_EQ(Count(QStringLiteral("docs WHERE DocTypeId=901")), 0);

    // A run that goes through announces each entry once, after its COMMIT.
    Entries.clear();
    // With Entries emptied above, numbering starts at 1 again and NewDocsSaved adds up this run
    // alone.
    FailAt = 0;
    ASSERT_TRUE(run.LoadReport());
    run.RepList().Sel_All();
    ASSERT_TRUE(run.PostTrans(loLatin));
    EXPECT_EQ(Heard, QStringList(3, QStringLiteral("committed")));
    EXPECT_EQ(NewDocsSaved(), 3);
    EXPECT_EQ(Count(QStringLiteral("docs WHERE DocTypeId=901")), 3);
}

// A server that ends the whole transaction when a lock wait times out
// (innodb_rollback_on_timeout, read only at its start: a server of the test's own, whose
// lock waits last a second). Nothing of the refused save is kept, so it is tried again like
// a deadlock; with no time left for a retry the user hears of the clash and saves again.
class RollbackOnTimeoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The one second lock wait keeps the test short, and the rollback option makes a timed out
        // wait end the whole transaction instead of the one statement.
        Server = std::make_unique<testdb::PrivateServer>(
            QStringLiteral("rollback-on-timeout"), QStringLiteral("--innodb-rollback-on-timeout=ON --innodb-lock-wait-timeout=1"));
        ASSERT_TRUE(Server->Ok);
        Engine = std::make_unique<TEngineMySql>();
        ASSERT_TRUE(Server->ConnectInNewDatabase(*Engine, QStringLiteral("rollback_on_timeout")));
        for (const QString &f : {QStringLiteral("sql/schema/03_appcore.sql"), QStringLiteral("sql/schema/03_appcore_company.sql"),
                                 QStringLiteral("sql/schema/03_appcore_masterdata.sql"),
                                 QStringLiteral("sql/schema/05_documents.sql"), QStringLiteral("sql/seed/03_appcore.sql")})
            ASSERT_TRUE(testdb::RunSqlFile(*Engine, f)) << f.toStdString();
        ASSERT_GE(Engine->ExecuteSimpleQuery(QString::fromLatin1(LinesTableSql)), 0);
        ASSERT_EQ(Engine->ExecuteSimpleQuery(QStringLiteral(
                      "INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                      "DocCounter) VALUES (901, '901', 'مستند تجربة', 'Test document', 9, 0)")),
                  1);
        // This fixture does not build on the document fixture, so it sets up the helpers and
        // global hooks itself. They have to be in place before the module is made.
        Helper = std::make_unique<TAppHelper>();
        Helper->SetDbEngine(Engine.get());
        Helper->SetLang(loLatin);
        // The test below compares a message with its English text, so the language is fixed here.
        LangHook.Install(WorkLang, loLatin);
        Helper->GetSettings();
        DocHelper = std::make_unique<TDocHelper>(Engine.get());
        DocHelperHook.Install(FDocHelper, DocHelper.get());
        Module = MakeTestModule(Engine.get(), 901);
        ASSERT_TRUE(Module->TestDoc()->New());
    }
    void TearDown() override
    {
        // The module goes first, then the hooks are reset before the helper they point to is
        // destroyed; the engine closes before its server stops.
        Module.reset();
        DocHelperHook.Reset();
        LangHook.Reset();
        DocHelper.reset();
        Helper.reset();
        Engine.reset();
        Server.reset();
    }
    QString Scalar(const QString &Sql)
    {
        const QVariant v = Engine->GetValue(Sql, 0);
        return v.isValid() ? v.toString() : QString();
    }

    std::unique_ptr<testdb::PrivateServer> Server;
    std::unique_ptr<TEngineMySql> Engine;
    std::unique_ptr<TAppHelper> Helper;
    std::unique_ptr<TDocHelper> DocHelper;
    std::unique_ptr<TTestModule> Module;
    ScopedHook<TLangOption> LangHook;
    ScopedHook<TDocHelper *> DocHelperHook;
};

// Another workstation holds the document type's counter past the server's lock wait: the
// server ends the save's whole transaction (1205). Tried again once the other lets go, the
// save is stored once; with no time for a retry, nothing is stored, the user is told of the
// clash, and the next save stores it whole.
TEST_F(RollbackOnTimeoutTest, ASaveWhoseLockWaitEndedItsTransactionIsTriedAgain)
{
    TEngineMySql other;
    ASSERT_TRUE(Server->ConnectAsRoot(other));
    ASSERT_TRUE(other.UseDatabase(QStringLiteral("rollback_on_timeout")));
    TTestDoc *d = Module->TestDoc();
    const struct
    {
        const char *Name;
        int BudgetMs;
    } cases[] = {{"time for a retry", 2000}, {"no time for a retry", 0}};
    // Both cases share one database, so the expected counts run on: 1 after the first case, still
    // 1 after the refused save of the second, then 2.
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(d->New());
        auto *line = static_cast<TTestLine *>(d->Lines->AddItem(101));
        ASSERT_NE(line, nullptr);
        line->SetQty(3);
        // Held in an optional so that the other side's transaction, and with it the lock, can be
        // ended early from the pause hook or from the branch without a retry.
        std::optional<TTransactionGuard> theirs(&other);
        ASSERT_TRUE(theirs->Ok());
        // FOR UPDATE locks the counter's row. The save needs the same row for its number, so it
        // waits until the server gives up after a second.
        ASSERT_TRUE(other.GetValue(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=901 FOR UPDATE"))
                        .isValid());
        ScopedHook<int> budget(DocSaveHooks::FRetryBudgetMs, c.BudgetMs);
        int pauses = 0;
        // Takes the place of the real pause: nothing sleeps, and the lock is let go exactly
        // between the first and the second try. One pause therefore means that the first retry
        // succeeded.
        ScopedHook<std::function<void(int)>> pause(DocSaveHooks::FRetryPause, [&](int) {
            ++pauses;
            theirs.reset();
        });
        const bool saved = d->Save();
        // The server ended the transaction by itself, so the engine's own depth must be back at 0,
        // or later work would be taken as nested in a transaction that no longer exists.
        EXPECT_EQ(Engine->TransDepth(), 0);
        if (c.BudgetMs > 0) {
            ASSERT_TRUE(saved) << d->ErrorMsg().toStdString();
            EXPECT_EQ(pauses, 1);
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(pauses, 0);
            EXPECT_EQ(d->DocId(), 0);
            EXPECT_EQ(d->ErrorNo(), 1205);
            EXPECT_TRUE(d->ErrorMsg().startsWith(QStringLiteral("Another workstation changed the same data at the same "
                                                                "moment; nothing was saved. Save again.")))
                << d->ErrorMsg().toStdString();
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), stored);
            // No pause ran in this case, so the lock is still held and has to be released here
            // before the save can go through.
            theirs.reset();
            ASSERT_TRUE(d->Save()) << d->ErrorMsg().toStdString();
        }
        ++stored;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), stored);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM t_doc_lines")).toInt(), stored);
        // Document, line and counter move together, one per case: the refused tries used up no
        // number.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=901")).toInt(), stored);
    }
}

// The pauses between the tries of a refused save: random, growing up to a bound, and short
// enough that the budget leaves a save at least eight tries after the first (as many as
// eight tills that all clashed need).
TEST(DocSaveRetryTest, PausesGrowWithinTheirBoundsAndTheBudgetLeavesEightRetries)
{
    // Adds up the longest pause each of the eight retries may draw.
    int worst = 0;
    for (int attempt = 1; attempt <= 8; ++attempt) {
        SCOPED_TRACE(attempt);
        // The bound doubles from 20: 20, 40, 80, 160 for attempts 1 to 4. From attempt 5 on it is
        // 400.
        const int top = attempt >= 5 ? 400 : 20 << (attempt - 1);
        int low = top, high = 0;
        for (int i = 0; i < 200; ++i) {
            const int p = DocSaveHooks::RetryPauseMs(attempt);
            low = std::min(low, p);
            high = std::max(high, p);
        }
        // Half the bound is the least allowed, so attempt 3 must stay between 40 and 80.
        EXPECT_GE(low, top / 2);
        EXPECT_LE(high, top);
        // Random: two workstations that clashed seldom draw the same pause.
        EXPECT_LT(low, high);
        worst += top;
    }
    // The longest pauses come to 20 + 40 + 80 + 160 + 4 * 400 = 1900 ms, which the default budget
    // has to cover. The time the tries themselves take is not part of this sum.
    EXPECT_LE(worst, DocSaveHooks::FRetryBudgetMs);
}

} // namespace
