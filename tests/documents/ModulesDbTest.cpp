/*
 * Runs whole modules against a real database: saving and numbering documents, refusing actions,
 * tracking, upgrading the schema, opening source documents and walking through the document list.
 * The fixture adds the module seed, a user, a branch and type 301, and answers message boxes
 * through a hook so that no window waits for a click. Cases usually make a TTestModule with
 * Module, save through SaveNew, sometimes alter rows behind the module's back with Exec, and then
 * compare the model with what Cell and Actions read from the tables.
 */
#include <QRegularExpression>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "documents/forms/UserPromptBoxes.h"
#include "DocTestDb.h"
#include "controls/MsgBox.h"
#include "documents/BaseDoc.h"
#include "documents/BaseDocType.h"
#include "documents/BaseModule.h"
#include "documents/CustomModule.h"
#include "documents/DocBasicData.h"
#include "documents/DocIdsList.h"
#include "documents/DocTracking.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace {

// A module of the framework's base classes whose closed-year answer the test sets, and
// which keeps the refusal texts and messages it would show.
class TTestModule : public TBaseModule
{
public:
    using TBaseModule::TBaseModule;
    bool Closed = false;
    bool Fast = false;
    // One entry is added for each refused action, holding the whole translated text, so tests can
    // check both the wording and how often the user was told.
    QStringList Refusals;
    QList<int> Messages;

    bool IsDbClosed() override { return Closed; }
    bool GetFastDocLoad() override { return Fast; }
    void DoNotifyCanDocAction(TDocCheckStates States) override
    {
        QString text;
        TranslateError(States, text);
        Refusals << text;
    }
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        // The code is recorded and reported as handled, so a test can compare the exact list of
        // messages.
        Messages << MsgCode;
        Handled = true;
    }
};

using doctest::AllRights;

class ModulesDbTest : public doctest::DocDbTest
{
protected:
    QStringList SchemaFiles() const override
    {
        return DocDbTest::SchemaFiles() << QStringLiteral("sql/seed/05_documents_modules.sql");
    }
    void SetUp() override
    {
        DocDbTest::SetUp();
        // A fatal assertion leaves only the base SetUp, not this one. Without this check the lines
        // below would use helpers that were never made.
        if (HasFatalFailure())
            return;
        Helper->LoadDbStrings();
        // Saved documents are expected to carry user 7 and branch 2, and the fast-load table name
        // and the navigation list depend on the branch too.
        Helper->WorkUser().UserId = 7;
        Helper->WorkUser().UserBranch = 2;
        // Questions are answered No (leave the changes) unless a test answers otherwise.
        Prompts.Install(UserPrompts(), UserPromptBoxes());
        FAnswerNo.Install(MsgBoxHookSlot(), [](const QString &, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                               TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            return msbNo;
        });
        // The version id is kept for the whole process, while each case gets its database back as
        // the recipe left it. An id kept from an earlier case could point to a row that is no
        // longer there.
        TBaseModule::ResetExeVerId();
        TBaseModule::ExeName() = QStringLiteral("Dukanor");
        TBaseModule::ExeVersion() = QStringLiteral("00001000000000000002");
        Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, FullAddress) "
                            "VALUES (2, 'B2', 'فرع', 'Branch', '')"));
        // The counter stands at 2, so the first document saved with this type gets number 3.
        AddType(301, QStringLiteral("INV-{Y}-####"), 2);
    }
    void TearDown() override
    {
        // The kept version id is dropped here as well, so that tests of other fixtures do not
        // inherit it.
        TBaseModule::ResetExeVerId();
        DocDbTest::TearDown();
        FAnswerNo.Reset();
    }

    ScopedHook<TMsgBox> FAnswerNo;
    // The models' notices and questions come up as message boxes, as in the program.
    ScopedHook<TUserPrompts> Prompts;

    void AddType(int Id, const QString &Format, int Counter, int CounterType = 0, int OtherOptions = 0)
    {
        // The main type is the id divided by 100, so 304 belongs to main type 3. The format goes
        // into the statement as it is and must not contain a quote.
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, "
                                      "DocTypeNameL, MainType, DocNoFormat, DocCounter, CounterType, OtherOptions) "
                                      "VALUES (%1, '%1', 'نوع', 'Type', %2, '%3', %4, %5, %6)")
                           .arg(Id)
                           .arg(Id / 100)
                           .arg(Format)
                           .arg(Counter)
                           .arg(CounterType)
                           .arg(OtherOptions)),
                  0);
    }

    std::unique_ptr<TTestModule> Module(int Type, TAbstractDbEngine *E = nullptr)
    {
        // The module works on the fixture's engine unless another one is passed, as the test with
        // several workstations does. All rights are granted, and tests that need fewer take them
        // away afterwards.
        auto m = MakeModule<TTestModule>(qint16(Type), E ? E : Engine.get());
        m->SetPremissions(AllRights);
        return m;
    }

    // A new document with a note, saved.
    qint64 SaveNew(TTestModule &M, const QString &Notes = QStringLiteral("ملاحظة"))
    {
        // The module's current document is reused, so a second call replaces the one shown before.
        // A result of 0 means that either New or Save was refused.
        TDoc *d = M.Doc();
        if (!d->New())
            return 0;
        d->Data()->SetDocNotes(Notes);
        return d->Save() ? d->DocId() : 0;
    }

    // The column name is placed in the statement unchecked, so it must be a literal from the test.
    QString Cell(const QString &Column, qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM docs WHERE DocId=%2").arg(Column).arg(DocId));
    }
    QString Actions(qint64 DocId)
    {
        // The action ids come back in the order they were written, for example 1,2,3 for a
        // document that was added, changed and deleted.
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(ActionId ORDER BY Idx) FROM docs_tracking WHERE DocId=%1")
                          .arg(DocId));
    }
};

TEST_F(ModulesDbTest, SavingWritesTheHeaderNumberAndTrackingRows)
{
    auto m = Module(301);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);

    // The format INV-{Y}-#### takes the current year and pads the number 3 to four digits. The
    // year is computed here too, so the test does not expire.
    EXPECT_EQ(Cell(QStringLiteral("DocCode"), id), QStringLiteral("INV-%1-0003").arg(GetYear(0)));
    // The model must hold the number that was stored, since it is only given out during the save.
    EXPECT_EQ(m->Doc()->Data()->DocCode(), Cell(QStringLiteral("DocCode"), id));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}$"))
                    .match(Cell(QStringLiteral("DocGUID"), id))
                    .hasMatch())
        << Cell(QStringLiteral("DocGUID"), id).toStdString();
    EXPECT_EQ(Cell(QStringLiteral("UserId"), id), QStringLiteral("7"));
    EXPECT_EQ(Cell(QStringLiteral("BranchId"), id), QStringLiteral("2"));
    EXPECT_EQ(Cell(QStringLiteral("DocNotes"), id), QStringLiteral("ملاحظة"));
    EXPECT_NE(Cell(QStringLiteral("ExeVerId"), id), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=301")), QStringLiteral("3"));
    EXPECT_EQ(Actions(id), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MachineName FROM docs_tracking WHERE DocId=%1").arg(id)),
              TBaseDocTracking::MachineName());

    // A second save updates the row and keeps its number.
    m->Doc()->Data()->SetDocNotes(QStringLiteral("تعديل"));
    ASSERT_TRUE(m->Doc()->Save());
    EXPECT_EQ(Cell(QStringLiteral("DocNotes"), id), QStringLiteral("تعديل"));
    EXPECT_EQ(Cell(QStringLiteral("DocCode"), id), QStringLiteral("INV-%1-0003").arg(GetYear(0)));
    EXPECT_EQ(Actions(id), QStringLiteral("1,2"));

    ASSERT_TRUE(m->Doc()->Delete());
    // Deleting only marks the row, which is why its tracking and its number can still be read.
    EXPECT_EQ(Cell(QStringLiteral("Deleted"), id), QStringLiteral("1"));
    EXPECT_EQ(Actions(id), QStringLiteral("1,2,3"));
}

TEST_F(ModulesDbTest, BranchCountersStartAtOneAndSharedSeriesUseTheTarget)
{
    // With dctBranch the number comes from a counter kept for each branch. {B} becomes the branch
    // code B2, and as the branch has no counter yet, the first number is 1, written as 001.
    AddType(302, QStringLiteral("{B}-###"), 0, dctBranch);
    auto m = Module(302);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Cell(QStringLiteral("DocCode"), id), QStringLiteral("B2-001"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types_branch WHERE DocTypeId=302 AND BranchId=2")),
              QStringLiteral("1"));

    // 303 numbers in 301's series: 301's format and counter.
    AddType(303, QStringLiteral("X##"), 50);
    // The link is set before the module is made, so that the type is read with it.
    Exec(QStringLiteral("UPDATE admn_doc_types SET DocNumId=301 WHERE DocTypeId=303"));
    auto shared = Module(303);
    const qint64 id2 = SaveNew(*shared);
    ASSERT_GT(id2, 0);
    EXPECT_EQ(Cell(QStringLiteral("DocCode"), id2), QStringLiteral("INV-%1-0003").arg(GetYear(0)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=301")), QStringLiteral("3"));
    // The counter of 303 itself must stay at 50, because only the series it points to moves on.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=303")), QStringLiteral("50"));
}

// Eight workstations save 500 documents each of one type at the same time: every number is
// given once and none is skipped.
TEST_F(ModulesDbTest, ConcurrentWorkstationsGetDistinctNumbersWithoutGaps)
{
    // The format is a bare number without padding or text, so the queries below can turn DocCode
    // into a number by adding 0.
    AddType(304, QStringLiteral("#"), 0);
    constexpr int Stations = 8, PerStation = 500;
    // The workstation's name and the program version are read once, before the threads.
    TBaseDocTracking::MachineName();
    std::vector<std::unique_ptr<TEngineMySql>> engines;
    std::vector<std::unique_ptr<TTestModule>> modules;
    for (int i = 0; i < Stations; ++i) {
        // Each workstation gets its own connection, as one MySQL connection cannot run statements
        // and transactions for several threads at once. All of them are opened here, before the
        // first thread starts.
        auto e = testdb::serverEngine();
        e->Connect();
        ASSERT_TRUE(e->Connected());
        ASSERT_TRUE(e->UseDatabase(DbName));
        modules.push_back(Module(304, e.get()));
        engines.push_back(std::move(e));
    }
    // This fills the version id that the process shares, so the threads only read it and do not
    // race to register the program.
    TBaseModule::GetExeVerId(modules.front().get());
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    // The loop index is captured by value because it changes while the threads run. Each thread
    // uses only its own module and engine, and the shared failure count is atomic.
    for (int i = 0; i < Stations; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < PerStation; ++n)
                if (SaveNew(*modules[size_t(i)], QStringLiteral("ws%1").arg(i)) == 0)
                    ++failed;
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failed.load(), 0);
    const int total = Stations * PerStation;
    // The checks work together: 8 * 500 = 4000 distinct numbers with a minimum of 1 and a maximum
    // of 4000 leave no room for a gap or a repeat. The type's counter must end on the same 4000.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT DocCode) FROM docs WHERE DocTypeId=304")),
              QString::number(total));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MIN(DocCode+0) FROM docs WHERE DocTypeId=304")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MAX(DocCode+0) FROM docs WHERE DocTypeId=304")), QString::number(total));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=304")), QString::number(total));
    // The modules were made on these engines, so they are destroyed while the engines still exist.
    modules.clear();
}

TEST_F(ModulesDbTest, ClosedDatabaseRefusesWithItsOwnTextOnly)
{
    auto m = Module(301);
    m->SetPremissions(0); // no rights either: the closed year still speaks alone
    m->Closed = true;
    EXPECT_FALSE(m->Doc()->New());
    // A single entry shows that the missing rights added neither a second message nor another line
    // to this one.
    ASSERT_EQ(m->Refusals.size(), 1);
    EXPECT_EQ(m->Refusals.last(), QStringLiteral("The financial year is closed and cannot be changed"));
    // Loading is not refused for it.
    EXPECT_TRUE(m->CanDoAction(m->Doc(), dcaLoad));
}

TEST_F(ModulesDbTest, RefusalReasonsAreListedInTheirOrder)
{
    auto m = Module(301);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);
    // The marks are set directly in the row, and the document is loaded again so that the model
    // knows about them.
    Exec(QStringLiteral("UPDATE docs SET Posted=1, Printed=1 WHERE DocId=%1").arg(id));
    ASSERT_TRUE(m->Doc()->Load(id));
    EXPECT_FALSE(m->Doc()->Save());
    ASSERT_FALSE(m->Refusals.isEmpty());
    // Three reasons apply at once and each is a line of its own: posted, printed, and nothing
    // changed since loading. The separator is a backslash followed by the letter n, not a line
    // break.
    EXPECT_EQ(m->Refusals.last(), QStringLiteral("\\nThis document is posted"
                                                 "\\nThis document is printed and cannot be changed"
                                                 "\\nThe document was not changed"));

    // A user who may add but not modify saves new documents only.
    m->SetPremissions(2);
    ASSERT_TRUE(m->Doc()->New());
    TDocCheckStates r;
    m->Doc()->Data()->SetDocNotes(QStringLiteral("جديد"));
    EXPECT_TRUE(m->MyCanDoAction(m->Doc(), dcaSave, r));
    ASSERT_TRUE(m->Doc()->Save());
    m->Doc()->Data()->SetDocNotes(QStringLiteral("تعديل"));
    // The first save turned the new document into a stored one, so the same action now needs the
    // right to modify. The refusal must name that right and not the right to add.
    EXPECT_FALSE(m->MyCanDoAction(m->Doc(), dcaSave, r));
    EXPECT_TRUE(r.Contains(dprmModify));
    EXPECT_FALSE(r.Contains(dprmAdd));
}

TEST_F(ModulesDbTest, PrintedDocumentsMayChangeWhenTheTypeAllowsIt)
{
    auto m = Module(301);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);
    Exec(QStringLiteral("UPDATE docs SET Printed=1 WHERE DocId=%1").arg(id));
    ASSERT_TRUE(m->Doc()->Load(id));
    m->Doc()->Data()->SetDocNotes(QStringLiteral("بعد الطباعة"));
    TDocCheckStates r;
    EXPECT_FALSE(m->MyCanDoAction(m->Doc(), dcaSave, r));
    EXPECT_TRUE(r.Contains(dprmPrinted));
    // The option is read when the action is checked, so it takes effect on the document already
    // loaded.
    m->Doc()->DocOptionsRef().CanModifyPrinted = true;
    EXPECT_TRUE(m->MyCanDoAction(m->Doc(), dcaSave, r));
}

TEST_F(ModulesDbTest, CancellingTheSaveQuestionRefusesANewDocumentSilently)
{
    auto m = Module(301);
    ASSERT_TRUE(m->Doc()->New());
    m->Doc()->Data()->SetDocNotes(QStringLiteral("لم يحفظ"));
    // This hook stands in for the fixture's answer No until the end of the test. No would drop the
    // note and let New go on, while Cancel must stop it.
    ScopedHook<TMsgBox> answer(MsgBoxHookSlot(), [](const QString &, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                    TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        return msbCancel;
    });
    EXPECT_FALSE(m->Doc()->New());
    EXPECT_TRUE(m->Refusals.isEmpty());
    // The unsaved note is still there, so a cancelled New has not touched the document.
    EXPECT_EQ(m->Doc()->Data()->DocNotes(), QStringLiteral("لم يحفظ"));
}

TEST_F(ModulesDbTest, ClosingTheWindowAsksAboutUnsavedChanges)
{
    auto m = Module(301);
    QWidget window;
    // Binding the window to the module is what lets the module hear the close request and refuse
    // it.
    m->SetForm(&window);
    window.show();
    ASSERT_TRUE(m->Doc()->New());
    m->Doc()->Data()->SetDocNotes(QStringLiteral("لم يحفظ"));
    TMsgBoxButton reply = msbCancel;
    int asked = 0;
    // The answer is captured by reference, so changing reply between two attempts to close changes
    // what the next question returns.
    ScopedHook<TMsgBox> answer(MsgBoxHookSlot(), [&](const QString &, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                     TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        ++asked;
        return reply;
    });
    EXPECT_FALSE(window.close()); // Cancel keeps the window
    EXPECT_TRUE(window.isVisible());
    reply = msbYes; // Yes saves, then closes
    EXPECT_TRUE(window.close());
    // A document id above 0 shows that Yes really saved the new document before the window closed.
    EXPECT_GT(m->Doc()->DocId(), 0);
    EXPECT_EQ(asked, 2);
    window.show();
    m->Doc()->Data()->SetDocNotes(QStringLiteral("تغيير"));
    EXPECT_TRUE(window.close()); // asked once only: the question went with the first close
    EXPECT_EQ(asked, 2);
}

TEST_F(ModulesDbTest, NewerProgramVersionStopsTheSaveBeforeItBegins)
{
    // The stored version ends in 9 and the running one in 2, so the database already knows a newer
    // version of the same program.
    Exec(QStringLiteral("INSERT INTO admn_exe (ExeName, ExeVer) VALUES ('Dukanor', '00001000000000000009')"));
    auto m = Module(301);
    ASSERT_TRUE(m->Doc()->New());
    m->Doc()->Data()->SetDocNotes(QStringLiteral("قديم"));
    try {
        // An old version is reported by an exception and not by a false result, so callers of Save
        // must be ready for both.
        m->Doc()->Save();
        FAIL() << "an old program must not save";
    } catch (const EOldExeVersion &e) {
        EXPECT_STREQ(e.what(), "This is an old version.\\n Please use the new version.");
    }
    // The check comes before the transaction and the numbering. Nothing is left open, no document
    // is written and the counter stays at 2, so no number is lost.
    EXPECT_FALSE(Engine->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=301")), QStringLiteral("2"));

    // Another program of an older version does not stop this one, which registers itself.
    Exec(QStringLiteral("UPDATE admn_exe SET ExeName='Other'"));
    EXPECT_GT(SaveNew(*m), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_exe WHERE ExeName='Dukanor' AND "
                                    "ExeVer='00001000000000000002'")),
              QStringLiteral("1"));
}

TEST_F(ModulesDbTest, DocumentPostedElsewhereIsNotOverwritten)
{
    auto m = Module(301);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);
    for (const char *change : {"Posted=1", "Deleted=1"}) {
        // The document is loaded before the row changes, so the model still believes it is open.
        // The save therefore has to look at the row itself and not at the loaded marks.
        ASSERT_TRUE(m->Doc()->Load(id));
        Exec(QStringLiteral("UPDATE docs SET %1 WHERE DocId=%2").arg(QLatin1String(change)).arg(id));
        m->Doc()->Data()->SetDocNotes(QStringLiteral("كتابة فوق"));
        m->Messages.clear();
        EXPECT_FALSE(m->Doc()->Save()) << change;
        EXPECT_EQ(Cell(QStringLiteral("DocNotes"), id), QStringLiteral("ملاحظة")) << change;
        // Exactly one message is sent, and the check after it shows that a refused save leaves no
        // tracking row.
        EXPECT_EQ(m->Messages, QList<int>({ModuleErrDocChanged})) << change;
        EXPECT_EQ(Actions(id), QStringLiteral("1")) << change;
        // Both marks are taken off again, so the second round tests Deleted on its own.
        Exec(QStringLiteral("UPDATE docs SET Posted=0, Deleted=0 WHERE DocId=%1").arg(id));
    }
    // A save that changes nothing in the row of an open document still succeeds.
    ASSERT_TRUE(m->Doc()->Load(id));
    // MySQL by default reports no changed rows for an UPDATE that writes equal values. That count
    // alone must not be read as a document changed by someone else.
    m->Doc()->Data()->SetModified();
    EXPECT_TRUE(m->Doc()->Save());
    EXPECT_EQ(Actions(id), QStringLiteral("1,2"));
}

TEST_F(ModulesDbTest, LoadingAMissingIdLeavesAnEmptyNewDocument)
{
    auto m = Module(301);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);
    // SaveNew left a stored document in the model, so the checks below also prove that its id,
    // code and notes do not survive a failed load.
    EXPECT_FALSE(m->Doc()->Load(id + 1000));
    EXPECT_EQ(m->Doc()->DocId(), 0);
    EXPECT_TRUE(m->Doc()->Data()->DocCode().isEmpty());
    EXPECT_TRUE(m->Doc()->Data()->DocNotes().isEmpty());
}

TEST_F(ModulesDbTest, PrintedMarkIsSetAndRemovedWithTracking)
{
    auto m = Module(301);
    const qint64 id = SaveNew(*m);
    ASSERT_GT(id, 0);
    auto *doc = m->Doc();
    ASSERT_TRUE(doc->MarkPrinted());
    EXPECT_EQ(Cell(QStringLiteral("Printed"), id), QStringLiteral("1"));
    // The mark is set both in the row and in the loaded document, so no reload is needed to see
    // it.
    EXPECT_TRUE(doc->Data()->Printed());
    ASSERT_TRUE(doc->UnPrint(QString()));
    EXPECT_EQ(Cell(QStringLiteral("Printed"), id), QStringLiteral("0"));
    // After the 1 of the first save, marking as printed writes action 4 and removing the mark
    // writes action 5.
    EXPECT_EQ(Actions(id), QStringLiteral("1,4,5"));
    // Without a layout nothing is printed and the document stays unmarked.
    EXPECT_FALSE(m->DocPrint());
    // Printing is allowed for a saved, unchanged document; asking does not mark it.
    EXPECT_TRUE(m->CanUserPrint());
    EXPECT_EQ(Cell(QStringLiteral("Printed"), id), QStringLiteral("0"));
    // The rights add up to 31, and without the 16 for printing 15 remain, so only the missing
    // right can be the reason for the refusal.
    m->SetPremissions(AllRights & ~16);
    EXPECT_FALSE(m->CanUserPrint());
}

TEST_F(ModulesDbTest, TrackingOfSeveralDocumentsWritesOnlyExistingOnes)
{
    auto m = Module(301);
    const qint64 a = SaveNew(*m), b = SaveNew(*m);
    ASSERT_GT(b, 0);
    // The unknown id 999999 is passed over without failing the call, since the other two documents
    // exist.
    EXPECT_TRUE(TBaseDocTracking::DoSaveDocTracking(m.get(), QStringLiteral("%1, %2, 999999").arg(a).arg(b), duaPost));
    EXPECT_EQ(Actions(a), QStringLiteral("1,6"));
    EXPECT_EQ(Actions(b), QStringLiteral("1,6"));
    // When none of the ids exists nothing is written, and the result is false.
    EXPECT_FALSE(TBaseDocTracking::DoSaveDocTracking(m.get(), QStringLiteral("999998,999999"), duaPost));
    // Anything but ids never reaches the statement.
    EXPECT_FALSE(TBaseDocTracking::DoSaveDocTracking(m.get(), QStringLiteral("%1) OR (1=1").arg(a), duaPost));
    EXPECT_EQ(Actions(a), QStringLiteral("1,6"));
    // Two saves and two postings make four rows, so neither the unknown ids nor the refused list
    // added one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_tracking")), QStringLiteral("4"));
}

TEST_F(ModulesDbTest, SchemaStepsAddTheirColumnsOnce)
{
    auto m = Module(301);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs_tracking DROP COLUMN MachineName")), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs DROP COLUMN UserId")), 0);
    // The first round adds the dropped columns, and the second finds them present and must succeed
    // without adding them again.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(TBaseDocTracking::UpgradeDocTracking(m.get()));
        EXPECT_TRUE(TDocBasicData::Upgrade_AddUserId(m.get()));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
                                    "AND COLUMN_NAME IN ('MachineName', 'UserId') AND TABLE_NAME IN ('docs', "
                                    "'docs_tracking')")),
              QStringLiteral("3")); // docs_tracking.UserId was never dropped
    // A normal save fills both columns, so it proves that the restored ones can be written.
    EXPECT_GT(SaveNew(*m), 0);
}

TEST_F(ModulesDbTest, TheGuidStepIsMarkedDoneOnlyOnceItsUniqueIndexIsMade)
{
    auto m = Module(301);
    const qint64 a = SaveNew(*m), b = SaveNew(*m);
    ASSERT_GT(b, 0);
    // The mark is a row in the settings table. It reads as an empty string while no such row
    // exists, which is why the check below compares it with 1 and not with 0.
    const auto mark = [this] {
        return Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='DocGUID-Upgrade'"));
    };
    // Only a unique index counts here, as NON_UNIQUE=0 leaves out an ordinary index of the same
    // name.
    const auto guidIndex = [this] {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() "
                                     "AND TABLE_NAME='docs' AND INDEX_NAME='DocGUID' AND NON_UNIQUE=0"));
    };
    // GUIDs already in their new form (an earlier version converted them) that are not yet
    // unique: the index cannot be made, and the step is not marked done.
    const QString same = QStringLiteral("{11111111-1111-4111-8111-111111111111}");
    // Giving both documents the same GUID makes a unique index impossible, because MySQL refuses
    // to build one over duplicates.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET DocGUID='%1' WHERE DocId IN (%2, %3)")
                       .arg(same, QString::number(a), QString::number(b))),
              0);
    // The step must report failure and leave its mark unset. If it were marked done, later starts
    // would skip it and the index would never be made.
    EXPECT_FALSE(TCustomModule::UpgradeDocGUID(m.get()));
    EXPECT_NE(mark(), QStringLiteral("1"));
    EXPECT_EQ(guidIndex(), QStringLiteral("0"));

    // The next start finishes it.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET DocGUID='{22222222-2222-4222-8222-222222222222}' WHERE DocId=%1")
                       .arg(b)),
              1);
    // With the duplicate gone the same call makes the index and then sets the mark.
    EXPECT_TRUE(TCustomModule::UpgradeDocGUID(m.get()));
    EXPECT_EQ(mark(), QStringLiteral("1"));
    EXPECT_EQ(guidIndex(), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocGUID FROM docs WHERE DocId=%1").arg(a)), same) << "a converted GUID stays";
}

TEST_F(ModulesDbTest, SourceDocumentIsOpenedByItsTypesModuleClass)
{
    TModule::ClearModuleClasses();
    // Main type 3 covers the ids 301 and up, so the source document of type 301 is opened through
    // this factory. It captures the fixture, so the registry has to be cleared before the case
    // ends.
    RegisterMyModule(TModuleClassInfo{QStringLiteral("TTestModule"), 3, [this](int Type) {
                                          // The module is released and wrapped again because the
                                          // registry expects a pointer to the base class TModule.
                                          return std::unique_ptr<TModule>(Module(Type).release());
                                      }});
    auto m = Module(301);
    const qint64 src = SaveNew(*m, QStringLiteral("المصدر"));
    ASSERT_GT(src, 0);
    EXPECT_EQ(m->GetDocTypeByDocId(src), 301);
    // An id without a document gives type 0, which lets SetSourceDoc refuse it further down.
    EXPECT_EQ(m->GetDocTypeByDocId(src + 99), 0);

    auto target = Module(301);
    ASSERT_TRUE(target->Doc()->New());
    // The source is opened in a module of its own, and its id, code and notes are then taken over
    // into the header of the target.
    ASSERT_TRUE(target->SetSourceDoc(src));
    ASSERT_NE(target->SrcModule(), nullptr);
    EXPECT_TRUE(target->SrcModule()->IsSourceModule());
    EXPECT_EQ(target->SrcModule()->Doc()->DocId(), src);
    TDocBasic *h = target->Doc()->Data();
    EXPECT_EQ(h->OtherDocId(), src);
    EXPECT_EQ(h->OtherDocCode(), m->Doc()->Data()->DocCode());
    EXPECT_EQ(h->DocNotes(), QStringLiteral("المصدر"));
    // The target remains a new, unsaved document and must not take the source's id as its own, or
    // saving it would write over the source.
    EXPECT_EQ(target->Doc()->DocId(), 0);
    // A source module neither saves nor deletes.
    EXPECT_TRUE(dynamic_cast<TBaseModule *>(target->SrcModule())->DocSave());
    EXPECT_FALSE(target->SetSourceDoc(src + 99));
    TModule::ClearModuleClasses();
}

TEST_F(ModulesDbTest, NavigationWalksTypeAndBranchInIdOrder)
{
    auto m = Module(301);
    std::vector<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        // The foreign rows are written after each save, so the ids of the three documents are not
        // consecutive. A list that simply added 1 to the id would land on a wrong document.
        ids.push_back(SaveNew(*m, QStringLiteral("doc %1").arg(i)));
        // Documents of another branch and another type between them.
        Exec(QStringLiteral("INSERT INTO docs (DocTypeId, BranchId, DocCode, DocIntegrationResult, DocCustomData) "
                            "VALUES (301, 3, 'other', '', ''), (305, 2, 'type', '', '')"));
    }
    // The list is switched on after the documents exist, so it has to collect them from the table.
    m->SetUseDocList(true);
    TBaseDocIdsList *list = m->DocList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->First()->DocId(), ids[0]);
    // Current counts from 1, while MoveTo and IndexOfId count from 0. The second document is
    // therefore position 2 but index 1.
    EXPECT_EQ(list->Current(), 1);
    EXPECT_EQ(list->Next()->DocId(), ids[1]);
    EXPECT_EQ(list->Next()->DocId(), ids[2]);
    EXPECT_EQ(list->Current(), 3);
    EXPECT_EQ(list->Next()->DocId(), ids[2]); // nothing after the last
    EXPECT_EQ(list->Current(), 3);
    EXPECT_EQ(list->Previous()->DocId(), ids[1]);
    EXPECT_EQ(list->MoveTo(0)->DocId(), ids[0]);
    // Going back from the first document stays on it, just as Next stays on the last.
    EXPECT_EQ(list->Previous()->DocId(), ids[0]);
    EXPECT_EQ(list->Last()->DocId(), ids[2]);
    EXPECT_EQ(list->IndexOfId(ids[1]), 1);
    EXPECT_EQ(list->IndexOfId(ids[1] + 1), -1); // another branch

    // Locating a document through the list puts the position on it.
    ASSERT_TRUE(m->DocLoad(ids[1]));
    EXPECT_EQ(list->Current(), 2);
    // The go-to dialog's choice N shows the N-th document.
    ScopedHook<std::function<int(int, int)>> choose(TBaseDocIdsList::FSelectPosition, [](int Max, int) { return Max; });
    EXPECT_TRUE(list->SelectRecord());
    EXPECT_EQ(m->Doc()->DocId(), ids[2]);
}

TEST_F(ModulesDbTest, NavigationWithoutDocumentsChangesNothing)
{
    auto m = Module(301);
    m->SetUseDocList(true);
    TBaseDocIdsList *list = m->DocList();
    EXPECT_EQ(list->Count(), 0);
    // First and Last still return a document that can be asked for its id when the list is empty;
    // it is the empty one with id 0. Position 0 means that there is no current document.
    EXPECT_EQ(list->First()->DocId(), 0);
    EXPECT_EQ(list->Last()->DocId(), 0);
    EXPECT_EQ(list->Current(), 0);
}

TEST_F(ModulesDbTest, FastLoadTableHoldsTheTypeAndBranchAndGrowsWithEachSave)
{
    auto m = Module(301);
    const qint64 first = SaveNew(*m);
    ASSERT_GT(first, 0);
    // Fast loading is switched on only after the first save, so the table has to pick up a
    // document that already exists.
    m->Fast = true;
    // The name is built from the document type 301 and the user's branch 2, so each pair has a
    // table of its own.
    EXPECT_EQ(m->FastLoadTable(), QStringLiteral("docs_301_2"));
    m->SetUseDocList(true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_301_2")), QStringLiteral("1"));
    const qint64 second = SaveNew(*m);
    ASSERT_GT(second, 0);
    // The save itself adds the new document to the table. Without that the list would not reach it
    // until the table was built again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_301_2")), QStringLiteral("2"));
    EXPECT_EQ(m->DocList()->Last()->DocId(), second);
    // The list was set up with one document, and its last position is now 2, so it has followed
    // the save without being switched on again.
    EXPECT_EQ(m->DocList()->Current(), 2);
}

} // namespace
