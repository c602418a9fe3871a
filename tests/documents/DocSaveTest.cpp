#include <gtest/gtest.h>

#include "DocTestDb.h"
#include "DocModuleFixture.h"
#include "foundation/db/EngineMySql.h"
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
    Doc()->Third->Fail = true;
    Doc()->SetLoggerEnabled(true);

    EXPECT_FALSE(Doc()->Save());
    // The header and the lines had written their rows inside the transaction.
    EXPECT_EQ(Doc()->Lines->LinesWritten, 3);
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
    EXPECT_EQ(Count(QStringLiteral("t_doc_lines")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=901")), QStringLiteral("0"));
    EXPECT_EQ(Doc()->DocId(), 0);
    EXPECT_TRUE(Doc()->Header()->DocCode().isEmpty());
    EXPECT_TRUE(Doc()->Header()->IsNew());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Line(i)->DbId(), 0u) << i;
        EXPECT_TRUE(Line(i)->IsNew()) << i;
        EXPECT_TRUE(Line(i)->Modified()) << i;
    }
    EXPECT_TRUE(Doc()->Modified());
    EXPECT_EQ(Doc()->ErrorCaller(), QStringLiteral("TFailComp.Save()"));
    EXPECT_EQ(Doc()->ErrorNo(), 2);
    ASSERT_FALSE(Doc()->Log.isEmpty());
    EXPECT_TRUE(Doc()->Log.last().contains(QStringLiteral("TFailComp.Save()")));
    EXPECT_TRUE(Doc()->Log.last().contains(QStringLiteral("\"errorCode\":\"2\"")));
    EXPECT_EQ(Module->NewDocSaved, 0);
    EXPECT_FALSE(Module->DocActions.contains(dcaSave));

    // The next save inserts the document whole, with the first number of the series.
    Doc()->Third->Fail = false;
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
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(Module->NewDocSaved, 1);
    EXPECT_EQ(Count(QStringLiteral("docs")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Qty FROM t_doc_lines WHERE LineId=%1").arg(Line(0)->DbId())),
              QStringLiteral("50"));
}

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
    EXPECT_EQ(Doc()->Lines->LinesWritten, 2) << "the refused save never reached the lines";
    EXPECT_EQ(Count(QStringLiteral("docs")), 0);
}

TEST_F(DocSaveTest, PostedDocumentSavesNoComponent)
{
    AddLines(1);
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
    ASSERT_TRUE(Doc()->Load(id));
    ASSERT_EQ(Doc()->Lines->Count(), 3);
    EXPECT_FALSE(Doc()->Modified()) << "rows read by a load are not changes";
    const quint32 removed = Line(1)->DbId();
    const quint32 third = Line(2)->DbId();

    ASSERT_TRUE(Doc()->Lines->Remove(1));
    EXPECT_TRUE(Line(1)->Modified()) << "the third line moved up";
    EXPECT_EQ(Line(1)->OrderIdx(), 1);
    EXPECT_FALSE(Line(0)->Modified());
    ASSERT_EQ(Doc()->Lines->DeletedList()->Count(), 1);
    EXPECT_EQ(Doc()->Lines->DeletedList()->Items()[0].DbId, removed);
    EXPECT_EQ(Doc()->Lines->DeletedList()->Items()[0].ItemId, 102u);

    Doc()->Lines->LinesWritten = 0;
    ASSERT_TRUE(Doc()->Save());
    EXPECT_EQ(Doc()->Lines->LinesWritten, 1) << "only the moved line is written again";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM t_doc_lines WHERE LineId=%1").arg(removed)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OrderIdx FROM t_doc_lines WHERE LineId=%1").arg(third)),
              QStringLiteral("1"));
    EXPECT_EQ(Doc()->Lines->DeletedList()->Count(), 0);
    EXPECT_FALSE(Doc()->Modified());

    // Removing the last saved line leaves a collection that is modified through its
    // deleted list alone.
    ASSERT_TRUE(Doc()->Lines->Remove(1));
    EXPECT_TRUE(Doc()->Lines->Modified());
}

TEST_F(DocSaveTest, RolledBackSaveKeepsRemovedLinesToDelete)
{
    AddLines(2);
    ASSERT_TRUE(Doc()->Save());
    const quint32 removed = Line(0)->DbId();
    ASSERT_TRUE(Doc()->Lines->Remove(0));
    Doc()->Third->Fail = true;
    EXPECT_FALSE(Doc()->Save());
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
    const QString threadId = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    QString otherDb;
    std::unique_ptr<TEngineMySql> other = testdb::connectEngine(QStringLiteral("killer"), &otherDb);
    ASSERT_TRUE(other && other->Connected());
    bool killed = false;
    Doc()->Lines->BeforeLineSave = [&](int Written) {
        if (Written == 10 && !killed) {
            killed = true;
            other->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(threadId));
        }
    };

    EXPECT_FALSE(Doc()->Save());
    EXPECT_TRUE(killed);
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
    other->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(otherDb));
}

TEST_F(DocSaveTest, LoadOfMissingIdLeavesANewEmptyDocument)
{
    AddLines(2);
    ASSERT_TRUE(Doc()->Save());
    Module->DocActions.clear();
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
    auto second = MakeTestModule(Engine.get(), 901);
    ASSERT_TRUE(second->Doc()->New());
    ASSERT_TRUE(second->Doc()->LoadFromDoc(Doc(), true));
    TDocBasic *h = second->Doc()->Data();
    EXPECT_EQ(h->OtherDocId(), Doc()->DocId());
    EXPECT_EQ(h->OtherDocType(), 901);
    EXPECT_EQ(h->OtherDocCode(), Doc()->Header()->DocCode());
    EXPECT_EQ(second->Doc()->SourceDoc(), Doc());
    EXPECT_TRUE(second->Doc()->Modified());
    EXPECT_EQ(second->Doc()->DocId(), 0);

    // The source's module closes: the copy no longer points at it, but knows which it was.
    const qint64 sourceId = Doc()->DocId();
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
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Deleted FROM docs WHERE DocId=%1").arg(Doc()->DocId())),
              QStringLiteral("1"));
    EXPECT_TRUE(Module->DocActions.contains(dcaDelete));
    // A deleted document is not deleted or saved again.
    ASSERT_TRUE(Doc()->Load(Doc()->DocId()));
    EXPECT_FALSE(Doc()->Delete());
}

} // namespace
