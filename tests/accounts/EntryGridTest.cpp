// The entry line grid, driven as a user would: typing codes, names, amounts and Arabic
// explanations into the cells.

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "../controls/GridDriver.h"
#include "EntryTestDb.h"
#include "documents/CacheLists.h"
#include "accounts/EntryGridManager.h"
#include "appcore/AppBaseHelper.h"
#include "controls/grid/VInplaceEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"

namespace acctest {
namespace {

class EntryGridTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        // First: the controls' registration puts the real message box in place, which the
        // entry fixture's scripted answerer replaces.
        guitest::ensureControlsRegistered();
        EntryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // The stored grid captions come from the global names list.
        RegisterDocCacheLists();
        // The program in Arabic: documents and the cached names lists.
        ArabicDocs.Install(FAppLang, loArabic);
        ArabicNames.Install(WorkLang, loArabic);
        Module = NewModule();
        window = std::make_unique<QWidget>();
        window->resize(900, 420);
        grid = new TVStringGrid(window.get());
        grid->setGeometry(0, 0, 900, 420);
    }
    void TearDown() override
    {
        Manager.reset();
        window.reset();
        Module.reset();
        ArabicNames.Reset();
        ArabicDocs.Reset();
        EntryDbTest::TearDown();
    }
    // The window's set-up: fields 1 to 7 shown, 1 to 6 edited.
    void MakeManager()
    {
        Manager = TDocGridManager::Make<TEntryGridManager>(Module->Doc(), grid);
        Manager->SetDisplayFields({1, 2, 3, 4, 5, 6, 7});
        Manager->SetEditFields({1, 2, 3, 4, 5, 6});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    // Keys as the user types them (guitest::GridDriver).
    void Type(const QString &Text) { guitest::GridDriver{grid}.Type(Text); }
    void Key(Qt::Key K) { guitest::GridDriver{grid}.Key(K); }
    void GoTo(int Col, int Row) { guitest::GridDriver{grid}.GoTo(Col, Row); }
    bool EditorOpen() const { return guitest::GridDriver{grid}.EditorOpen(); }
    TEntryDetails *Lines() const { return Module->Doc()->Items(); }

    std::unique_ptr<TRecAccModule> Module;
    std::unique_ptr<QWidget> window;
    TVStringGrid *grid = nullptr;
    std::unique_ptr<TEntryGridManager> Manager;
    ScopedHook<TLangOption> ArabicDocs, ArabicNames;
};

TEST_F(EntryGridTest, ColumnsTakeTheStoredCaptionsAndTheMenuOnlyDeletes)
{
    MakeManager();
    ASSERT_EQ(grid->ColCount(), 8);
    const QStringList captions = {QStringLiteral("رقم الحساب"), QStringLiteral("اسم الحساب"), QStringLiteral("مدين"),
                                  QStringLiteral("دائن"),       QStringLiteral("البيان"),     QStringLiteral("المرجع"),
                                  QStringLiteral("مركز المراقبة")};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(grid->Columns()->Items(c)->Caption(), captions[c - 1]) << c;
    EXPECT_EQ(grid->Columns()->Items(1)->Alignment(), vcaBidiX);
    EXPECT_EQ(grid->Columns()->Items(1)->BiDiMode(), Qt::LeftToRight);
    EXPECT_EQ(grid->Columns()->Items(3)->Alignment(), vcaRightJustify);
    EXPECT_EQ(grid->Columns()->Items(5)->Alignment(), vcaBidi);
    EXPECT_TRUE(grid->Columns()->Items(6)->TabStop());
    EXPECT_FALSE(grid->Columns()->Items(7)->TabStop());
    // The name column is wider than the code column, as 160 to 110.
    EXPECT_GT(grid->Columns()->Items(2)->Width(), grid->Columns()->Items(1)->Width());
    ASSERT_NE(Manager->PopupMenu(), nullptr);
    const QList<QAction *> acts = Manager->PopupMenu()->actions();
    ASSERT_EQ(acts.size(), 3); // delete, separator, cancel
    EXPECT_EQ(acts[0]->objectName(), QStringLiteral("MnuGrid1"));
}

TEST_F(EntryGridTest, TypingALineMovesThroughItsCells)
{
    MakeManager();
    GoTo(1, 1);
    Type(QStringLiteral("A"));
    ASSERT_TRUE(EditorOpen());
    Key(Qt::Key_Return);
    ASSERT_EQ(Lines()->Count(), 1);
    TEntryDetItem *line = Lines()->Items(0);
    EXPECT_EQ(line->AccId(), A);
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("صندوق"));
    // With its account the line goes on to its debit; left empty, on to the credit.
    EXPECT_EQ(grid->CurrentCol(), 3);
    Key(Qt::Key_Return); // opens the editor
    ASSERT_TRUE(EditorOpen());
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->CurrentCol(), 4);
    Type(QStringLiteral("40"));
    Key(Qt::Key_Return);
    EXPECT_EQ(line->ValueD(), M("40"));
    EXPECT_EQ(grid->CurrentCol(), 5);
    Type(QStringLiteral("إيداع نقدي"));
    Key(Qt::Key_Return);
    EXPECT_EQ(line->Discrip(), QStringLiteral("إيداع نقدي"));
    EXPECT_EQ(grid->CellText(5, 1), QStringLiteral("إيداع نقدي"));
    EXPECT_EQ(grid->CurrentCol(), 6);
    Type(QStringLiteral("مرجع ١"));
    Key(Qt::Key_Return);
    EXPECT_EQ(line->Reference(), QStringLiteral("مرجع ١"));
    // The reference ends the row: the code of the next row.
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(grid->CurrentCol(), 1);

    // A debit replaces the credit; Enter on an untouched amount cell changes nothing.
    GoTo(3, 1);
    Type(QStringLiteral("150"));
    Key(Qt::Key_Return);
    EXPECT_EQ(line->ValueM(), M("150"));
    EXPECT_EQ(line->ValueD(), Money());
    EXPECT_EQ(grid->CellText(3, 1), MoneyFmt(M("150")));
    EXPECT_EQ(grid->CellText(4, 1), MoneyFmt(Money()));
    EXPECT_EQ(grid->CurrentCol(), 5); // a debit skips the credit
    GoTo(4, 1);
    Key(Qt::Key_Return); // opens the editor
    ASSERT_TRUE(EditorOpen());
    Key(Qt::Key_Return);
    EXPECT_EQ(line->ValueM(), M("150"));

    // A new code on a line with a debit goes on to the debit, as Tab takes it there.
    GoTo(1, 1);
    Type(QStringLiteral("C"));
    Key(Qt::Key_Return);
    EXPECT_EQ(line->AccId(), C);
    EXPECT_EQ(grid->CurrentCol(), 3);
    GoTo(1, 1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->CurrentCol(), 3);
}

TEST_F(EntryGridTest, CodesOfAccountsAnEntryCannotUseAreRefused)
{
    MakeManager();
    Line(Module->Doc(), A, "-10");
    Manager->UpdateGridRowCount();
    struct Case
    {
        QString Code;
        int Error;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("P"), AccErrMainAccount},
        {QStringLiteral("S"), AccErrSysAccount},
        {QStringLiteral("ZZ"), AccErrAccIdNotExists},
    };
    for (const Case &c : cases) {
        Lines()->Items(0)->LoadById(A);
        Module->Codes.clear();
        GoTo(1, 1);
        Type(c.Code);
        Key(Qt::Key_Return);
        EXPECT_TRUE(EditorOpen()) << c.Code.toStdString();
        EXPECT_EQ(Module->Codes, QList<int>{c.Error}) << c.Code.toStdString();
        // The line does not keep its former account under a refused code.
        EXPECT_EQ(Lines()->Items(0)->AccId(), 0u) << c.Code.toStdString();
        Key(Qt::Key_Escape);
    }
    // A line without an account shows nothing and its amounts cannot be edited.
    EXPECT_EQ(grid->CellText(3, 1), QString());
    GoTo(3, 1);
    Type(QStringLiteral("5"));
    EXPECT_FALSE(EditorOpen());
}

TEST_F(EntryGridTest, NameCellProposesLeafAccountsByTheirArabicName)
{
    MakeManager();
    GoTo(2, 1);
    Type(QStringLiteral("صند"));
    ASSERT_TRUE(EditorOpen());
    auto *combo = qobject_cast<QComboBox *>(grid->InplaceEdit()->Editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    combo->setCurrentIndex(0);
    Key(Qt::Key_Return);
    ASSERT_EQ(Lines()->Count(), 1);
    EXPECT_EQ(Lines()->Items(0)->AccId(), A);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("A"));
    EXPECT_EQ(grid->CurrentCol(), 3); // an account chosen: on to the debit
}

TEST_F(EntryGridTest, PostedEntryCannotBeEdited)
{
    TAccDoc *doc = Module->Doc();
    Line(doc, A, "-70", QStringLiteral("قبض"));
    Line(doc, B, "70");
    ASSERT_TRUE(doc->Save()) << (Module->Codes.isEmpty() ? 0 : Module->Codes.first());
    const qint64 id = doc->DocId();
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs SET Posted=1 WHERE DocId=%1").arg(id)), 1);
    ASSERT_TRUE(doc->Load(id));
    MakeManager();
    EXPECT_FALSE(grid->Columns()->Items(3)->TabStop());
    for (int col : {1, 3, 5}) {
        GoTo(col, 1);
        Type(QStringLiteral("9"));
        EXPECT_FALSE(EditorOpen()) << col;
    }
    EXPECT_EQ(Lines()->Items(0)->ValueM(), M("70"));
    EXPECT_EQ(Lines()->Items(0)->Discrip(), QStringLiteral("قبض"));
    EXPECT_EQ(Lines()->Count(), 2);
}

TEST_F(EntryGridTest, FindInRowsMatchesTheBeginningOfEachText)
{
    MakeManager();
    TAccDoc *doc = Module->Doc();
    Line(doc, A, "-120", QStringLiteral("إيجار المحل"));
    Line(doc, B, "20");
    Line(doc, C, "100")->UseOneCostCenter(CC2);
    Manager->UpdateGridRowCount();
    struct Case
    {
        QString Text;
        int Row;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("b"), 1},            // code, without regard to case
        {QStringLiteral("Acc C"), 2},        // name
        {QStringLiteral("إيجار"), 0},        // explanation
        {QStringLiteral("المحل"), -1},       // not at the beginning
        {QStringLiteral("مركز 2"), 2},       // cost centre
        {MoneyFmt(M("20")), 1},              // credit
        {MoneyFmt(M("120")).left(3), 0},     // debit
    };
    for (const Case &c : cases) {
        Manager->SearchForCollectionItem(c.Text);
        EXPECT_EQ(Manager->LastSrchRow(), c.Row) << c.Text.toStdString();
    }
}

} // namespace
} // namespace acctest
