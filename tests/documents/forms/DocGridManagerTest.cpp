// The line grid of document windows, driven through the grid as a user would.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "DocTestDb.h"
#include "LineDocFixture.h"
#include "controls/GuiFixture.h"
#include "controls/GridDriver.h"
#include "controls/grid/VInplaceEdit.h"

using namespace linedoc;

namespace {

using doctest::AllRights;

class DocGridTest : public doctest::DocDbTest
{
protected:
    QStringList RecipeSql() const override { return DocDbTest::RecipeSql() << LineDocTypeSql(951, 3); }
    void SetUp() override
    {
        DocDbTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // rest would run on a half-made database.
        if (HasFatalFailure())
            return;
        guitest::ensureControlsRegistered();
        // Documents take the program's language when they are made: Arabic here.
        ArabicDocs.Install(FAppLang, loArabic);
        // 951 is the type that RecipeSql adds to the database, so the two numbers must change
        // together.
        Module = MakeModule<TLineModule>(qint16(951), Engine.get());
        Module->SetPremissions(AllRights);
        ASSERT_TRUE(Doc()->New());
        window = std::make_unique<QWidget>();
        window->resize(640, 420);
        // The window owns the grid as its Qt parent. The plain pointer must not be deleted here
        // and points nowhere once the window is gone.
        grid = new TVStringGrid(window.get());
        grid->setGeometry(0, 0, 640, 420);
    }
    void TearDown() override
    {
        // The manager was given the grid and the document, so it goes before the window that owns
        // the grid and the module that supplies the document.
        Manager.reset();
        window.reset();
        Module.reset();
        ArabicDocs.Reset();
        DocDbTest::TearDown();
    }

    // The manager on fields 1 to 4, all edited unless told otherwise, on a shown window.
    void MakeManager(const std::vector<int> &Edit = {1, 2, 3, 4})
    {
        Manager = TDocGridManager::Make<TLineGridManager>(Doc(), 2, grid);
        Manager->SetDisplayFields({1, 2, 3, 4});
        Manager->SetEditFields(Edit);
        Show();
    }
    void Show()
    {
        window->show();
        window->activateWindow();
        // Key presses depend on the focus, and a widget has it only while its window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    void AddLines(int N)
    {
        for (int i = 0; i < N; ++i) {
            auto *l = static_cast<TLine *>(Lines()->AddItem(quint32(i % 30 + 1)));
            ASSERT_NE(l, nullptr);
            // The quantity equals the grid row, which lets a test tell lines apart: row 1500 holds
            // 1500.
            l->SetQty(i + 1);
        }
        // The lines went straight into the collection, past the grid, so the manager is told to
        // fit its row count.
        Manager->UpdateGridRowCount();
    }
    // Types on whatever has the focus (the grid, then its open editor).
    // Keys as the user types them (guitest::GridDriver).
    void Type(const QString &Text) { guitest::GridDriver{grid}.Type(Text); }
    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { guitest::GridDriver{grid}.Key(K, M); }
    void GoTo(int Col, int Row) { guitest::GridDriver{grid}.GoTo(Col, Row); }
    bool EditorOpen() const { return guitest::GridDriver{grid}.EditorOpen(); }

    TLineDoc *Doc() const { return Module->LineDoc(); }
    TLines *Lines() const { return Doc()->Lines; }

    std::unique_ptr<TLineModule> Module;
    std::unique_ptr<QWidget> window;
    TVStringGrid *grid = nullptr;
    std::unique_ptr<TLineGridManager> Manager;
    ScopedHook<TLangOption> ArabicDocs;
};

TEST_F(DocGridTest, ColumnsFollowTheFieldsAndFillTheGrid)
{
    // Made by hand and not by MakeManager, because the check function has to be in place before
    // the fields are set.
    Manager = TDocGridManager::Make<TLineGridManager>(Doc(), 2, grid);
    // Field 4 is not shown at all; field 3 is shown but not edited.
    Manager->SetCheckColFunc([](int Field, int Kind) { return !(Field == 4 && Kind == 0) && !(Field == 3 && Kind == 1); });
    Manager->SetDisplayFields({1, 2, 3, 4});
    Manager->SetEditFields({1, 2, 3});
    Show();
    // The indicator column and fields 1 to 3 make four.
    ASSERT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(Manager->FieldIndexToGridCol(4), -1);
    EXPECT_EQ(grid->Columns()->Items(3)->FieldIndex(), 3);
    EXPECT_EQ(grid->Columns()->Items(3)->Caption(), QStringLiteral("Col.3"));
    EXPECT_TRUE(grid->Columns()->Items(1)->TabStop());
    EXPECT_FALSE(grid->Columns()->Items(3)->TabStop());
    EXPECT_EQ(grid->Columns()->Items(3)->Editor(), nullptr);
    EXPECT_NE(grid->Columns()->Items(2)->Editor(), nullptr);
    // The code column reads left to right, the name in the document's language (Arabic).
    EXPECT_EQ(grid->Columns()->Items(1)->BiDiMode(), Qt::LeftToRight);
    EXPECT_EQ(grid->Columns()->Items(2)->BiDiMode(), Qt::RightToLeft);
    // 80 : 180 : 60 over the room beside the indicator column.
    const int room = grid->viewport()->width() - grid->Columns()->Items(0)->Width();
    const int sum = grid->Columns()->Items(1)->Width() + grid->Columns()->Items(2)->Width() +
                    grid->Columns()->Items(3)->Width();
    EXPECT_NEAR(sum, room, 20); // the vertical scroll bar came after the fitting
    // 180 / 80 is 2.25 and 181 / 81 about 2.23, so the tolerance of 0.05 takes the ratio with or
    // without one extra pixel for each column.
    EXPECT_NEAR(double(grid->Columns()->Items(2)->Width()) / grid->Columns()->Items(1)->Width(), 181.0 / 81, 0.05);
    // A document without lines already gets 1000 rows; the test with 1500 lines shows the count
    // growing past that.
    EXPECT_EQ(grid->RowCount(), 1000);
}

TEST_F(DocGridTest, WithoutLinesOnlyCodeOrNameOpensAnEditorAndAddsTheFirstLine)
{
    MakeManager();
    GoTo(3, 1); // quantity of the empty first row
    Type(QStringLiteral("5"));
    EXPECT_FALSE(EditorOpen());
    // The refused key must not leave a new line behind either.
    EXPECT_EQ(Lines()->Count(), 0);

    GoTo(1, 1);
    Type(QStringLiteral("A003"));
    ASSERT_TRUE(EditorOpen());
    // The line is added as the editor opens, before Enter confirms the code.
    EXPECT_EQ(Lines()->Count(), 1);
    Key(Qt::Key_Return);
    EXPECT_EQ(Lines()->Line(0)->ItemId(), 3u);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("A003"));
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("صنف 3"));
    // Enter goes on to the next column the line lets edit.
    EXPECT_EQ(grid->CurrentRow(), 1);
    EXPECT_EQ(grid->CurrentCol(), 2);
    // The column that refused the 5 above takes the 7 now, because row 1 has a line with an item.
    GoTo(3, 1);
    Type(QStringLiteral("7"));
    Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Lines()->Line(0)->Qty(), 7.0);
    EXPECT_EQ(grid->CellText(3, 1), QStringLiteral("7"));

    // An unknown code keeps the editor open and gives the line no item.
    GoTo(1, 2);
    Type(QStringLiteral("ZZ"));
    Key(Qt::Key_Return);
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(Lines()->Line(1)->ItemId(), 0u);
    // Escape closes the editor but leaves the line without an item in place, which is why the
    // count below is 2.
    Key(Qt::Key_Escape);
    // While the last line has no item, the row after it cannot be edited.
    GoTo(2, 3);
    Type(QStringLiteral("x"));
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(Lines()->Count(), 2);
}

TEST_F(DocGridTest, NameColumnSearchesArabicNamesAndTakesThePickedItem)
{
    MakeManager();
    GoTo(2, 1);
    Type(QStringLiteral("صنف 2"));
    ASSERT_TRUE(EditorOpen());
    // The list is reached through the grid's open in-place editor, which is a combo box in the
    // name column.
    auto *combo = qobject_cast<QComboBox *>(grid->InplaceEdit()->Editor());
    ASSERT_NE(combo, nullptr);
    // "صنف 2" and "صنف 20" .. "صنف 29".
    EXPECT_EQ(combo->count(), 11);
    EXPECT_EQ(combo->currentText(), QStringLiteral("صنف 2"));
    // Entry 0 is the exact match, item 2. Entry 1 is item 20, the first of the longer names.
    combo->setCurrentIndex(1);
    Key(Qt::Key_Return);
    ASSERT_EQ(Lines()->Count(), 1);
    EXPECT_EQ(Lines()->Line(0)->ItemId(), 20u);
    EXPECT_EQ(grid->CellText(2, 1), QStringLiteral("صنف 20"));
}

TEST_F(DocGridTest, CtrlDeleteRemovesTheLineAndCtrlInsertAddsOne)
{
    MakeManager();
    AddLines(3);
    GoTo(1, 2);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Lines()->Count(), 2);
    // Items 1, 2 and 3 lost the middle one, so item 3 moves up into row 2.
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("A003"));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Lines()->Count(), 3);
    EXPECT_EQ(Lines()->Line(1)->ItemId(), 0u);
    EXPECT_EQ(grid->CellText(1, 3), QStringLiteral("A003"));
    // The row menu's first entry deletes the current line too.
    ASSERT_NE(Manager->PopupMenu(), nullptr);
    const QList<QAction *> acts = Manager->PopupMenu()->actions();
    ASSERT_GE(acts.size(), 5); // delete, go to, transactions, separator, cancel
    EXPECT_EQ(acts[0]->text(), QStringLiteral("Mnu<1>"));
    acts[0]->trigger();
    EXPECT_EQ(Lines()->Count(), 2);
    // Lines that may not change stay, and no cell opens for editing.
    Lines()->ReadOnly = true;
    GoTo(1, 1);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Lines()->Count(), 2);
    GoTo(3, 1);
    Type(QStringLiteral("8"));
    EXPECT_FALSE(EditorOpen());
    Lines()->ReadOnly = false;
}

TEST_F(DocGridTest, MoreThanAThousandLinesAreShownAndEdited)
{
    MakeManager();
    AddLines(1500);
    // The header, 1500 lines and one blank row for the next line need 1 + 1500 + 1 = 1502 rows.
    ASSERT_GE(grid->RowCount(), 1502);
    EXPECT_EQ(grid->CellText(1, 1500), Lines()->Line(1499)->ItemCode());
    EXPECT_EQ(grid->CellText(3, 1500), QStringLiteral("1500"));
    EXPECT_EQ(grid->CellText(1, 1501), QString());
    GoTo(3, 1500);
    Type(QStringLiteral("9"));
    Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Lines()->Line(1499)->Qty(), 9.0);
    GoTo(1, 1501);
    Type(QStringLiteral("A001"));
    Key(Qt::Key_Return);
    ASSERT_EQ(Lines()->Count(), 1501);
    EXPECT_EQ(Lines()->Line(1500)->ItemId(), 1u);
    // The new line used up the blank row, so another has to follow it: 1 + 1501 + 1 = 1503.
    EXPECT_GE(grid->RowCount(), 1503);
}

TEST_F(DocGridTest, RefusedCellsOpenTheirDialogOrMoveToTheNextCode)
{
    MakeManager();
    AddLines(2);
    // The counter is static and keeps its value from earlier tests of the same run.
    TLineDialogEditor::DialogsShown = 0;
    GoTo(4, 1);
    Type(QStringLiteral("x"));
    EXPECT_EQ(TLineDialogEditor::DialogsShown, 1);
    EXPECT_FALSE(EditorOpen());
    EXPECT_EQ(grid->CurrentRow(), 1);
    EXPECT_EQ(grid->CurrentCol(), 4);

    Lines()->Line(0)->Locked = true;
    GoTo(3, 1);
    // The locked line drops the 4 and the cursor goes to the code of the next row, so the quantity
    // stays at the 1 that AddLines gave it.
    Type(QStringLiteral("4"));
    EXPECT_FALSE(EditorOpen());
    EXPECT_DOUBLE_EQ(Lines()->Line(0)->Qty(), 1.0);
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(grid->CurrentCol(), 1);
}

TEST_F(DocGridTest, EditLastRowOpensTheChosenFieldOfTheLastLine)
{
    MakeManager();
    Manager->EditLastRow(); // no field chosen: nothing happens
    EXPECT_FALSE(EditorOpen());
    AddLines(3);
    Manager->SetLastRowColIdx(3);
    // Starting away from the target makes the move to row 3, column 3 the work of EditLastRow.
    GoTo(1, 1);
    Manager->EditLastRow();
    EXPECT_TRUE(EditorOpen());
    EXPECT_EQ(grid->CurrentRow(), 3);
    EXPECT_EQ(grid->CurrentCol(), 3);
    Type(QStringLiteral("2"));
    Key(Qt::Key_Return);
    // The line held 3. A result of 2, and not 23 or 32, shows that typing replaces the old
    // quantity.
    EXPECT_DOUBLE_EQ(Lines()->Line(2)->Qty(), 2.0);
}

TEST_F(DocGridTest, EnterInTheLastEditableColumnGoesToTheNextCode)
{
    // Field 4 is shown but not edited here, which makes column 3 the last one where Enter can
    // stop.
    MakeManager({1, 2, 3});
    AddLines(2);
    GoTo(3, 2);
    Type(QStringLiteral("6"));
    Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(Lines()->Line(1)->Qty(), 6.0);
    // Row 3 is the blank row after the two lines, ready for a new code.
    EXPECT_EQ(grid->CurrentRow(), 3);
    EXPECT_EQ(grid->CurrentCol(), 1);
}

TEST_F(DocGridTest, CopiedCellPastesOnlyIntoTheSameColumn)
{
    MakeManager();
    AddLines(3);
    GoTo(3, 1);
    Key(Qt::Key_C, Qt::ControlModifier);
    GoTo(2, 3);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Lines()->Line(2)->Qty(), 3.0);
    GoTo(3, 3);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Lines()->Line(2)->Qty(), 1.0);
    // A copied line that was removed since gives nothing to paste.
    GoTo(3, 1);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    GoTo(3, 2);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Lines()->Line(1)->Qty(), 1.0);
}

TEST_F(DocGridTest, SearchingLinesFindsAndContinues)
{
    MakeManager();
    AddLines(25); // items 1 .. 25
    Manager->SearchForCollectionItem(QStringLiteral("  Item 2 "));
    EXPECT_EQ(Manager->LastSrchRow(), 1);
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_TRUE(grid->IsRowSelected(2));
    Manager->ContinueSearch();
    EXPECT_EQ(Manager->LastSrchRow(), 19); // "Item 20"
    EXPECT_EQ(grid->CurrentRow(), 20);

    Manager->SearchForCollectionItem(QStringLiteral("Item 99"));
    EXPECT_EQ(Manager->LastSrchRow(), -1);
    // A failed search forgets its text, so ContinueSearch has nothing to look for and the cursor
    // stays on row 20.
    EXPECT_TRUE(Manager->LastSrchText().isEmpty());
    Manager->ContinueSearch();
    EXPECT_EQ(Manager->LastSrchRow(), -1);
    EXPECT_EQ(grid->CurrentRow(), 20);

    // The text may also be asked for.
    Manager->OnAskSearchText = [](QString &Text) {
        Text = QStringLiteral("صنف 5");
        return true;
    };
    Manager->SearchForCollectionItem();
    EXPECT_EQ(Manager->LastSrchRow(), 4);
}

TEST_F(DocGridTest, SearchWindowAddsOneOrSeveralRecords)
{
    MakeManager();
    AddLines(2);
    GoTo(2, 2);
    // An empty choice adds no line, runs no step after the search and leaves the cursor where it
    // was.
    Manager->SearchIds = {};
    Manager->SearchAddItems();
    EXPECT_EQ(Lines()->Count(), 2);
    EXPECT_EQ(Manager->AfterSearchAdds, 0);
    EXPECT_EQ(grid->CurrentRow(), 2);

    // 999 is counted as failed but does not stop the batch: the 2 old lines and items 7, 8 and 9
    // make 5.
    Manager->SearchIds = {7, 8, 999, 9};
    Manager->SearchAddItems();
    ASSERT_EQ(Lines()->Count(), 5);
    EXPECT_EQ(Manager->AddsFailed, 1);
    EXPECT_EQ(Lines()->Line(4)->ItemId(), 9u);
    // The step after the search runs once for the whole batch, not once for each record.
    EXPECT_EQ(Manager->AfterSearchAdds, 1);
    EXPECT_EQ(grid->CurrentRow(), 3); // the first added line

    // SearchIds is unchanged, so item 7 comes first again; the same item may stand in two lines.
    Manager->SearchAddItem(); // one record: the search stops after the first
    EXPECT_EQ(Lines()->Count(), 6);
    EXPECT_EQ(Lines()->Line(5)->ItemId(), 7u);

    TBiRecord *item = Catalogue().ItemById(12);
    Manager->ItemToAdd = item;
    Manager->CreateAndAddItem();
    ASSERT_EQ(Lines()->Count(), 7);
    EXPECT_EQ(Lines()->Line(6)->ItemId(), 12u);
    EXPECT_EQ(grid->CurrentRow(), 7);
}

TEST_F(DocGridTest, GridOnAHiddenPageTakesNoFocusOnNew)
{
    auto *tabs = new QTabWidget(window.get());
    tabs->setGeometry(0, 0, 640, 420);
    auto *first = new QLineEdit;
    auto *second = new QWidget;
    tabs->addTab(first, QStringLiteral("1"));
    tabs->addTab(second, QStringLiteral("2"));
    // The page belongs to the tabs and these to the window, so the window still deletes the grid
    // in the end.
    grid->setParent(second);
    grid->setGeometry(0, 0, 600, 350);
    Manager = TDocGridManager::Make<TLineGridManager>(Doc(), 2, grid);
    Manager->SetDisplayFields({1, 2, 3});
    Manager->SetEditFields({1, 2, 3});
    Show();
    // Show asked for the focus on the grid, so it is put on the visible page to start from a known
    // place.
    first->setFocus();
    EXPECT_FALSE(Manager->CanFocusWorkGrid());
    ASSERT_TRUE(Module->DocNew());
    EXPECT_FALSE(grid->hasFocus());
    tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Manager->CanFocusWorkGrid());
    // The same call as before with only the visible page changed: now the cursor goes to the first
    // code cell.
    ASSERT_TRUE(Module->DocNew());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->CurrentRow(), 1);
    EXPECT_EQ(grid->CurrentCol(), 1);
}

} // namespace
