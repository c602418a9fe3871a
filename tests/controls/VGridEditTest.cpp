// The current cell, the keyboard and in-place editing of the virtual grid.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "GridDriver.h"
#include "ScreenSteps.h"
#include "VGridFixture.h"
#include "controls/MyEdit.h"
#include "controls/grid/VInplaceEdit.h"

namespace {

// A 4 x 4 editable table: column 0 and row 0 are headers, columns 1..3 have line edits
// as editors. Column positions are 101..103 so that event arguments tell positions from
// indexes. Every protocol event is logged.
class VGridEditTest : public VGridTest
{
protected:
    // Rows, columns, editors and handlers are in place before showGrid(), so the first paint
    // already finds texts and the tests start from a complete table. The base SetUp has to run
    // first, because grid is used straight after it.
    void SetUp() override
    {
        VGridTest::SetUp();
        grid->SetColCount(4);
        grid->SetRowCount(4);
        // vgoAlwaysShowEditor is left out on purpose of the tests: a move to another cell leaves
        // its editor closed until openEditor() or a key opens it.
        grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRangeSelect, vgoEditing,
                          vgoTabs});
        // The letter names the column and the digit the row, so a wrong cell shows in a failure:
        // column 1, row 1 holds "b1" and column 2, row 1 holds "c1".
        for (int c = 0; c < 4; ++c) {
            grid->Columns()->Items(c)->SetPosition(100 + c);
            grid->Columns()->Items(c)->SetWidth(90);
            for (int r = 0; r < 4; ++r)
                cells[c][r] = QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r);
        }
        // Column 0 is a header and gets no editor, so editors[0] stays null and openEditor() needs
        // the current column to be 1, 2 or 3.
        for (int c = 1; c < 4; ++c) {
            editors[c] = new QLineEdit;
            grid->Columns()->Items(c)->SetEditor(editors[c]);
        }
        // ACol is the column's position, and taking 100 off gives the index into cells: position
        // 102 reads cells[2]. The handlers below do the same, so the positions set above and this
        // offset have to change together.
        grid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { Text = cells[ACol - 100][ARow]; };
        // The cast is unchecked: a test that gives a column something other than a line edit has
        // to replace or clear this handler first.
        grid->OnPutDataToEditor = [this](QObject *Sender, int ACol, int ARow) {
            log.push_back("put " + std::to_string(ACol) + "," + std::to_string(ARow));
            static_cast<QLineEdit *>(Sender)->setText(cells[ACol - 100][ARow]);
        };
        // The value goes back into cells, which the grid reads its texts from, so a test can look
        // there to see whether a typed value was taken or dropped.
        grid->OnGetDataFromEditor = [this](QObject *Sender, int ACol, int ARow) {
            log.push_back("get " + std::to_string(ACol) + "," + std::to_string(ARow));
            cells[ACol - 100][ARow] = static_cast<QLineEdit *>(Sender)->text();
        };
        // The log keeps the column position without the row, as in "validate 101". The answer
        // comes from accept, so a test can refuse a value by setting it to false.
        grid->OnValidateEditor = [this](QObject *, QWidget *, int ACol, int, bool &Done) {
            log.push_back("validate " + std::to_string(ACol));
            Done = accept;
        };
        // From and To are column indexes here, not positions: a move from column 1 to column 2 is
        // logged as "col 1>2", while the same test's value events say 101.
        grid->OnColChange = [this](QObject *, int From, int To) {
            log.push_back("col " + std::to_string(From) + ">" + std::to_string(To));
        };
        grid->OnRowChange = [this](QObject *, int From, int To) {
            log.push_back("row " + std::to_string(From) + ">" + std::to_string(To));
        };
        showGrid();
    }

    // Opens the editor of the current cell and returns it. The log is emptied last, so that the
    // loading of the cell's text is not in it and a test's expected log starts with its own first
    // action.
    QLineEdit *openEditor()
    {
        grid->SetEditorMode(true);
        QLineEdit *e = editors[grid->CurrentCol()];
        EXPECT_TRUE(e->isVisible());
        log.clear();
        return e;
    }

    void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
    TGridCoord current() const { return {grid->CurrentCol(), grid->CurrentRow()}; }

    // Indexed by column first, then row, both counted from 0 with the headers included.
    QString cells[4][4];
    QLineEdit *editors[4] = {};
    std::vector<std::string> log;
    // The answer OnValidateEditor gives; the handler reads it at the time of the call, so a test
    // may change it while an editor is open.
    bool accept = true;
};

using Log = std::vector<std::string>;

// The order in the log matters: the value is validated, then taken while the cell is still
// current, and the column changes last. Taking it after the move would store it under the wrong
// cell.
TEST_F(VGridEditTest, EnterTakesTheValidatedValueThenMovesToTheNextTabCell)
{
    QLineEdit *e = openEditor();
    EXPECT_EQ(e->text(), QStringLiteral("b1"));
    EXPECT_EQ(e->selectedText(), QStringLiteral("b1")) << "the whole text is selected";
    // Since the whole text is selected, typing replaces it: the cell ends as "new" and not as
    // "b1new".
    QTest::keyClicks(e, "new");
    key(e, Qt::Key_Return);
    EXPECT_EQ(log, (Log{"validate 101", "get 101,1", "col 1>2"}));
    EXPECT_EQ(cells[1][1], QStringLiteral("new"));
    EXPECT_EQ(current(), (TGridCoord{2, 1}));
    EXPECT_FALSE(grid->EditorMode()) << "the next cell's editor is not opened";
    EXPECT_FALSE(e->isVisible());
}

// Characters typed into one of the program's edits on the grid end as they end in the same
// edit off the grid: the text, the caret and the undo step, for characters after the text, a
// selection typed over, Arabic letters, a number refusing a letter and Arabic digits.
TEST_F(VGridEditTest, CharactersTypedOnTheGridEndAsTheyDoOffIt)
{
    // With TypeOver the start text is selected before typing; otherwise the caret is put after it.
    struct Case {
        const char *Name;
        TEditFilterType Filter;
        const char *Start;
        bool TypeOver;
        QString Typed;
    };
    const Case cases[] = {
        {"characters after the text", eftNone, "ab", false, QStringLiteral("6281 x!")},
        {"a selection typed over", eftNone, "old", true, QStringLiteral("new")},
        {"Arabic letters", eftTextA, "", false, QStringLiteral("سكر ناعم")},
        {"a number refusing a letter", eftNumInt, "1", false, QStringLiteral("2x3")},
        {"Arabic digits into a number", eftNumInt, "5", false, QStringLiteral("١٢3")},
    };
    // Column 3 gets this edit in place of the fixture's line edit; editors[3] no longer stands for
    // the column in this test.
    auto *onGrid = new TMyEdit;
    grid->Columns()->Items(3)->SetEditor(onGrid);
    // The twin lives in the same window, so both edits can get the focus in turn without another
    // window being activated.
    auto *offGrid = new TMyEdit(window);
    offGrid->setGeometry(0, 250, 200, 24);
    offGrid->show();
    // Brings an edit to the case's start, types, and answers the text, the caret and the text
    // after one undo. Text and caret are read before undo(), which changes both.
    auto typeInto = [](TMyEdit *e, const Case &c) {
        e->SetFilterType(c.Filter);
        e->setText(QString::fromUtf8(c.Start));
        if (c.TypeOver)
            e->selectAll();
        else
            e->end(false);
        guitest::typeText(e, c.Typed);
        const QString typed = e->text();
        const int caret = e->cursorPosition();
        e->undo();
        return std::tuple(typed, caret, e->text());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        grid->setFocus();
        grid->FocusCell(3, 1, true);
        grid->SetEditorMode(true);
        ASSERT_TRUE(onGrid->isVisible());
        // Without this check the comparison could pass for the wrong reason: an edit not treated
        // as hosted would behave like the one off the grid and match it trivially.
        ASSERT_TRUE(TVInplaceEdit::IsHostedInGrid(onGrid));
        const auto shown = typeInto(onGrid, c);
        // The result from the grid is already held in shown, so it no longer matters what moving
        // the focus away does to the open editor.
        offGrid->setFocus();
        EXPECT_EQ(shown, typeInto(offGrid, c));
        // Closes the editor so that the next case opens it afresh.
        grid->HideEditor();
    }
}

// A refusal stops the sequence at its first step: no "get" follows, so the stored value is
// untouched, and no column change, so the cell stays current with the typed text in it.
TEST_F(VGridEditTest, RefusedValidationKeepsTheEditorOpen)
{
    accept = false;
    QLineEdit *e = openEditor();
    QTest::keyClicks(e, "bad");
    key(e, Qt::Key_Return);
    EXPECT_EQ(log, (Log{"validate 101"}));
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), QStringLiteral("bad"));
    EXPECT_EQ(current(), (TGridCoord{1, 1}));
}

TEST_F(VGridEditTest, PerformTabCanKeepTheCurrentCell)
{
    // Cancel stops the move, not the value: the log still shows it validated and taken. FromCol is
    // an index, 1, where the value events of the same cell carry the position 101.
    grid->OnPerformTab = [](QObject *, int FromCol, bool &Cancel) {
        EXPECT_EQ(FromCol, 1) << "the column index";
        Cancel = true;
    };
    QLineEdit *e = openEditor();
    key(e, Qt::Key_Return);
    EXPECT_EQ(log, (Log{"validate 101", "get 101,1"}));
    EXPECT_EQ(current(), (TGridCoord{1, 1}));
}

// Three ways out of an editor that drop the typed text. Each part goes on from the cell the one
// before ended in: Escape stays on column 1, Tab moves to column 2, and the click then leaves from
// there.
TEST_F(VGridEditTest, EscapeTabAndClicksCloseWithoutTheValue)
{
    std::vector<QWidget *> hidden;
    grid->OnHideEditor = [&](QObject *, QWidget *Editor) { hidden.push_back(Editor); };
    QLineEdit *e = openEditor();
    QTest::keyClicks(e, "lost");
    key(e, Qt::Key_Escape);
    EXPECT_TRUE(log.empty()) << "no value is taken on Escape";
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(hidden, std::vector<QWidget *>{e});
    EXPECT_EQ(cells[1][1], QStringLiteral("b1"));

    e = openEditor();
    QTest::keyClicks(e, "lost");
    key(e, Qt::Key_Tab);
    EXPECT_EQ(log, (Log{"col 1>2"})) << "Tab in the editor moves on without the value";
    EXPECT_EQ(cells[1][1], QStringLiteral("b1"));

    e = openEditor();
    QTest::keyClicks(e, "lost");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 3).center());
    // A click that changes both row and column reports the row first. No "validate" or "get" is
    // logged, so the text was dropped without being asked about.
    EXPECT_EQ(log, (Log{"row 1>3", "col 2>3"}));
    EXPECT_EQ(cells[2][1], QStringLiteral("c1"));
    EXPECT_FALSE(e->isVisible());
}

TEST_F(VGridEditTest, TabStepsThroughTabColumnsAndWraps)
{
    struct Case {
        TGridCoord from;
        Qt::KeyboardModifiers mods;
        TGridCoord to;
    };
    // Leaves columns 1 and 3 as the tab stops, which makes the skipped column visible in the
    // expected cells below.
    grid->Columns()->Items(2)->SetTabStop(false);
    const Case cases[] = {
        {{1, 1}, Qt::NoModifier, {3, 1}},    // column 2 is no tab stop
        {{3, 1}, Qt::NoModifier, {1, 2}},    // wraps to the next row
        {{3, 3}, Qt::NoModifier, {1, 1}},    // last cell: first tab column of row FixedRows
        {{1, 1}, Qt::ShiftModifier, {3, 3}}, // and back
        {{1, 2}, Qt::ShiftModifier, {3, 1}},
    };
    for (const Case &c : cases) {
        grid->SetCol(c.from.Col);
        grid->SetRow(c.from.Row);
        // Qt reports Shift+Tab as Key_Backtab, so the cases with a modifier send that key instead
        // of Key_Tab.
        key(grid, c.mods ? Qt::Key_Backtab : Qt::Key_Tab, c.mods);
        EXPECT_EQ(current(), c.to) << "from " << c.from.Col << "," << c.from.Row;
    }
    // From column 1 an ordinary Tab would end in column 3 of the same row. The handler sends it to
    // column 2, row 3, which is accepted although column 2 is no tab stop.
    grid->OntTabChangeLoc = [](QObject *, int FromCol, int, int &ToCol, int &ToRow) {
        EXPECT_EQ(FromCol, 1);
        ToCol = 2;
        ToRow = 3;
    };
    grid->SetCol(1);
    grid->SetRow(1);
    key(grid, Qt::Key_Tab);
    EXPECT_EQ(current(), (TGridCoord{2, 3})) << "the window may redirect a Tab";
}

TEST_F(VGridEditTest, MovementKeysDoNotWrap)
{
    struct Case {
        TGridCoord from;
        Qt::Key key;
        TGridCoord to;
    };
    // The first four cases press against an edge of the table and stay put. PageDown from row 1
    // stops at the last row, 3, and Home stops at column 1 because column 0 is a header.
    const Case cases[] = {
        {{2, 3}, Qt::Key_Down, {2, 3}},     {{2, 1}, Qt::Key_Up, {2, 1}},    {{3, 2}, Qt::Key_Right, {3, 2}},
        {{1, 2}, Qt::Key_Left, {1, 2}},     {{1, 1}, Qt::Key_PageDown, {1, 3}}, {{2, 2}, Qt::Key_Down, {2, 3}},
        {{2, 2}, Qt::Key_Home, {1, 2}},     {{1, 2}, Qt::Key_End, {3, 2}},
    };
    for (const Case &c : cases) {
        grid->SetCol(c.from.Col);
        grid->SetRow(c.from.Row);
        key(grid, c.key);
        EXPECT_EQ(current(), c.to) << "key " << c.key << " from " << c.from.Col << "," << c.from.Row;
    }
    // The mirrored grid has its higher columns on the left, so Left goes from column 2 to column 3
    // instead of column 1.
    grid->SetBiDiMode(Qt::RightToLeft);
    grid->SetCol(2);
    key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->CurrentCol(), 3) << "left and right swap in a right-to-left grid";
}

TEST_F(VGridEditTest, TypingALetterOpensTheEditorWithIt)
{
    int gridKeyPresses = 0;
    // Counts the character however it arrives. Reported by the grid on opening and again by the
    // editor, it would count 2.
    grid->OnKeyPress = [&](QObject *, QChar &) { ++gridKeyPresses; };
    QTest::keyClick(grid, Qt::Key_Q);
    // Delivers whatever the key press left in the queue before the editor's state and text are
    // read.
    QCoreApplication::sendPostedEvents();
    QLineEdit *e = editors[1];
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), QStringLiteral("q")) << "the letter replaces the loaded text";
    EXPECT_EQ(gridKeyPresses, 1) << "seen once, as a character typed in the editor";
}

TEST_F(VGridEditTest, ColumnsWithoutAUsableEditorNeverOpenOne)
{
    grid->Columns()->Items(1)->SetEditor(nullptr);
    grid->Columns()->Items(2)->SetEnabled(false);
    bool veto = true;
    // The expectation on ACol has a second use: it fails if column 1, without an editor, or column
    // 2, disabled, gets as far as asking whether its editor may show.
    grid->OnShowEditor = [&](QObject *, int ACol, int, bool &CanShow) {
        EXPECT_EQ(ACol, 103) << "the column position";
        CanShow = !veto;
    };
    // (F2 itself goes to the window through the keyboard listener.)
    for (int c = 1; c < 4; ++c) {
        grid->SetCol(c);
        grid->SetEditorMode(true);
        EXPECT_FALSE(editors[3]->isVisible()) << "column " << c;
    }
    // The loop ended on column 3, so the same call now opens its editor. This shows that the veto,
    // and nothing else about the column, had kept it closed.
    veto = false;
    grid->SetEditorMode(true);
    EXPECT_TRUE(editors[3]->isVisible());
}

TEST_F(VGridEditTest, ComboEditorIsPlacedWithTheHeightOfItsList)
{
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    combo->setMaxVisibleItems(5);
    grid->Columns()->Items(2)->SetEditor(combo);
    grid->OnPutDataToEditor = nullptr; // the fixture's loader is for line edits
    int resizedHeight = 0;
    // Records the height proposed for the editor; the other arguments are left as they come.
    grid->OnResizeEditor = [&](QObject *Sender, int ACol, int, int &, int &, int &, int &H) {
        EXPECT_EQ(Sender, combo);
        EXPECT_EQ(ACol, 102);
        resizedHeight = H;
    };
    grid->SetCol(2);
    grid->SetEditorMode(true);
    ASSERT_TRUE(combo->isVisible());
    const QRect cell = grid->CellRect(2, 1);
    // The list counts with its maximum of 5 visible rows, not with the 3 items it holds. With rows
    // of 16 pixels and a cell of 24, the height would be 16 * 5 + 24 + 2 = 106.
    EXPECT_EQ(resizedHeight, combo->view()->sizeHintForRow(0) * 5 + cell.height() + 2);
    EXPECT_EQ(combo->height(), cell.height()) << "what shows is the box over the cell";
}

TEST_F(VGridEditTest, SettingTheRowFromCodeSelectsChangesAndClicks)
{
    // Unlike the value events, OnSelectCell gets the column index, so column 1 is logged as 1 and
    // not as 101.
    grid->OnSelectCell = [this](QObject *, int ACol, int ARow, bool &) {
        log.push_back("select " + std::to_string(ACol) + "," + std::to_string(ARow));
    };
    grid->OnClick = [this](QObject *) { log.push_back("click"); };
    grid->SetRow(3);
    // The window is asked before the row changes, which is what lets it refuse, and the click is
    // reported after the change.
    EXPECT_EQ(log, (Log{"select 1,3", "row 1>3", "click"}));

    log.clear();
    grid->OnSelectCell = [](QObject *, int, int, bool &CanSelect) { CanSelect = false; };
    grid->SetRow(2);
    EXPECT_EQ(grid->CurrentRow(), 3) << "a refused move leaves the current cell";
    // The replacement handler logs nothing, so the one entry is the click: it is reported even
    // though the move was refused.
    EXPECT_EQ(log, (Log{"click"}));
}

// The row menu acts on the current row: a right click makes the row under the mouse current
// before the menu of its column opens, keeping the column. A value typed into the open cell
// is taken first; a refused one keeps its row and opens no menu over another. A selection of
// several cells clicked inside stays, and the menu key opens the menu on the current row.
TEST_F(VGridEditTest, ARightClickMakesItsRowCurrentBeforeTheMenuOpens)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Delete line"));
    grid->Columns()->Items(0)->SetPopupMenu(&menu);
    // Makes leaving a cell take the typed value. Without it a click elsewhere drops the text, as
    // EscapeTabAndClicksCloseWithoutTheValue shows.
    grid->SetKeepTypedOnLeave(true);
    const guitest::GridDriver d{grid};
    grid->FocusCell(2, 1, true);
    // Going to column 2 is itself a logged move; it must not appear among the events of the right
    // click.
    log.clear();
    d.RightClick(0, 3);
    EXPECT_EQ(current(), (TGridCoord{2, 3}));
    EXPECT_EQ(log, (Log{"row 1>3"}));
    EXPECT_TRUE(menu.isVisible());
    // The menu is shared by all the steps, so it is closed after each use; left open, it would
    // make the next visibility check meaningless.
    menu.close();

    // A value typed on row 3 is taken before the row changes.
    QLineEdit *e = openEditor();
    QTest::keyClicks(e, "typed");
    d.RightClick(0, 2);
    // Both value events carry row 3, the row being left, and the row change comes after them.
    EXPECT_EQ(log, (Log{"validate 102", "get 102,3", "row 3>2"}));
    EXPECT_EQ(cells[2][3], QStringLiteral("typed"));
    EXPECT_TRUE(menu.isVisible());
    menu.close();

    // Refused: the cell stays open on its row and no menu opens.
    accept = false;
    e = openEditor();
    QTest::keyClicks(e, "bad");
    d.RightClick(0, 1);
    EXPECT_EQ(current(), (TGridCoord{2, 2}));
    EXPECT_TRUE(e->isVisible());
    EXPECT_FALSE(menu.isVisible());
    // Escape drops the refused text and closes the editor, so the steps below start with no cell
    // open.
    key(e, Qt::Key_Escape);
    accept = true;

    // Inside a selection of several cells (a grid that selects rather than edits) the
    // selection stays.
    grid->SetOptions(Exclude(grid->Options(), vgoEditing));
    grid->FocusCell(1, 1, true);
    // Shift extends the selection from the current cell 1,1 to the clicked one, which gives
    // columns 1 to 2 and rows 1 to 3.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, grid->CellRect(2, 3).center());
    const TGridRect selected = grid->Selection();
    ASSERT_EQ(selected, (TGridRect{1, 1, 2, 3}));
    // The menu is looked up by the column under the mouse, and this click lands in column 1, so
    // column 0's menu would not do.
    grid->Columns()->Items(1)->SetPopupMenu(&menu);
    d.RightClick(1, 2);
    EXPECT_EQ(grid->Selection(), selected);
    EXPECT_TRUE(menu.isVisible());
    menu.close();

    // From the keyboard the current row keeps the menu.
    grid->FocusCell(1, 2, true);
    // The position (-1, -1) lies over no cell, so the row can come from the current cell alone.
    // sendEvent() delivers at once, and the checks can follow directly.
    QContextMenuEvent fromKeys(QContextMenuEvent::Keyboard, QPoint(-1, -1), grid->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(grid->viewport(), &fromKeys);
    EXPECT_EQ(current(), (TGridCoord{1, 2}));
    EXPECT_TRUE(menu.isVisible());
    menu.close();
}

TEST_F(VGridEditTest, WholeRowSelectionKeepsTheColumnAndNeverEdits)
{
    // vgoRowSelect and vgoEditing are set together to show which one wins: with whole rows
    // selected, no editor opens.
    grid->SetOptions({vgoVertLine, vgoHorzLine, vgoRowSelect, vgoEditing});
    key(grid, Qt::Key_Right);
    EXPECT_EQ(current(), (TGridCoord{1, 2})) << "right goes down a row";
    grid->SetCol(3);
    // SetCol(3) is ignored, as the column has no meaning of its own while whole rows are selected.
    EXPECT_EQ(grid->CurrentCol(), 1);
    grid->SetEditorMode(true);
    key(grid, Qt::Key_Return);
    for (int c = 1; c < 4; ++c)
        EXPECT_FALSE(editors[c]->isVisible());
    // The selection covers columns 1 to 3 of row 2; header column 0 is not part of it.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 2}));
}

TEST_F(VGridEditTest, EditorKeysReachTheWindowAndChangeSignalsAreHeldBack)
{
    std::vector<int> editorKeys;
    grid->OnEditorKeyDown = [&](QObject *Sender, quint16 &Key, Qt::KeyboardModifiers) {
        EXPECT_EQ(Sender, editors[1]);
        editorKeys.push_back(Key);
    };
    QLineEdit *e = openEditor();
    EXPECT_TRUE(TVInplaceEdit::IsHostedInGrid(e));
    // Watches from after the opening, so loading the cell's text cannot be counted.
    QSignalSpy changed(e, &QLineEdit::textChanged);
    QTest::keyClicks(e, "ab");
    key(e, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0) << "a control on the grid reports no change";
    // Key holds a key code and not the character, so the small letters "ab" arrive as 'A' and 'B'.
    EXPECT_EQ(editorKeys, (std::vector<int>{'A', 'B'})) << "Enter does not reach OnEditorKeyDown";

    // Taking the editor from its column ends the hosting but leaves the control alive, so e can
    // still be used below.
    grid->Columns()->Items(1)->SetEditor(nullptr);
    EXPECT_FALSE(TVInplaceEdit::IsHostedInGrid(e));
    e->setText(QStringLiteral("free"));
    EXPECT_EQ(changed.count(), 1) << "off the grid the control reports again";
}

// A line edit on the grid draws its panel from a picture kept of it over the cells behind:
// what the screen shows after typing, cells of another colour behind (the whole grid or the
// edited cell alone repainted), a wider column, another palette, the focus gone and right to
// left is what the same grid shows whose edit draws its panel itself (an edit with a style of
// its own is left to draw itself).
TEST_F(VGridEditTest, AKeptEditorPanelShowsWhatTheEditorDrawsItself)
{
    // One window with its grid, editor and a button to take the focus. The grid's drawing handler
    // refers back to this object, so a Twin has to stay where it is once make() has filled it.
    struct Twin {
        QWidget Window;
        TVStringGrid *Grid = nullptr;
        QLineEdit *Editor = nullptr;
        QPushButton *Other = nullptr;
        QColor Behind; // painted over the cells once valid
    };
    // The twins differ in one thing: with OwnStyle the edit gets a separate instance of the
    // application's style. It looks the same, but counts as a style of its own, which makes the
    // edit draw its panel itself.
    auto make = [](Twin &t, bool OwnStyle) {
        t.Window.resize(420, 300);
        t.Grid = new TVStringGrid(&t.Window);
        t.Grid->setGeometry(0, 0, 420, 260);
        t.Grid->SetColCount(3);
        t.Grid->SetRowCount(4);
        t.Grid->SetOptions(
            {vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoEditing, vgoAlwaysShowEditor});
        for (int c = 0; c < 3; ++c)
            t.Grid->Columns()->Items(c)->SetWidth(90);
        t.Editor = new QLineEdit;
        if (OwnStyle)
            t.Editor->setStyle(QStyleFactory::create(QApplication::style()->name()));
        t.Grid->Columns()->Items(1)->SetEditor(t.Editor);
        t.Grid->OnGetCellText = [](QObject *, int ACol, int ARow, QString &Text) {
            Text = QStringLiteral("c%1r%2").arg(ACol).arg(ARow);
        };
        // Painting after the cell covers its text as well. The colour is read at paint time, so a
        // step that changes Behind also has to cause a repaint.
        t.Grid->AfterDrawCell = [&t](QObject *, int, int, QPainter *Canvas, const QRect &Rect, TVGridDrawState) {
            if (t.Behind.isValid())
                Canvas->fillRect(Rect, t.Behind);
        };
        t.Other = new QPushButton(QStringLiteral("other"), &t.Window);
        t.Other->move(0, 265);
    };
    Twin kept, own;
    make(kept, false);
    make(own, true);
    // The steps build on one another: the colour, the wider column and the palette stay for the
    // steps after them, so moving or removing one changes the later screens too.
    const guitest::TwinSteps<Twin> steps = {
        {"editor opened, typed", [](Twin &t) {
             t.Grid->setFocus();
             t.Grid->FocusCell(1, 2, true);
             t.Grid->SetEditorMode(true);
             QTest::keyClicks(t.Editor, "12");
         }},
        {"typed again", [](Twin &t) { QTest::keyClicks(t.Editor, "3"); }},
        {"other cells behind", [](Twin &t) {
             t.Behind = QColor(200, 230, 255);
             t.Grid->viewport()->update();
             QTest::keyClicks(t.Editor, "5");
         }},
        {"the edited cell alone repainted", [](Twin &t) {
             t.Behind = QColor(255, 220, 220);
             // Cell 1,2 is the one being edited, so the cells around it keep the earlier colour
             // while the ground behind the editor changes.
             t.Grid->InvalidateCell(1, 2);
         }},
        {"column wider", [](Twin &t) { t.Grid->Columns()->Items(1)->SetWidth(130); }},
        {"another palette", [](Twin &t) {
             QPalette p = t.Editor->palette();
             p.setColor(QPalette::Base, QColor(255, 250, 205));
             t.Editor->setPalette(p);
         }},
        {"focus elsewhere", [](Twin &t) { t.Other->setFocus(); }},
        {"focus back, right to left", [](Twin &t) {
             t.Editor->setFocus();
             t.Grid->SetBiDiMode(Qt::RightToLeft);
             QTest::keyClicks(t.Editor, "4");
         }},
    };
    // The screen after each step, the steps taken one after another in the twin's window.
    auto screens = [&steps](Twin &t) {
        // Runs before the screen is taken. Two hidden editors would also give equal pictures and
        // prove nothing about the panel.
        return guitest::screensAfterSteps<Twin>(t.Window, t, steps, [](Twin &t, const char *name) {
            EXPECT_TRUE(t.Editor->isVisible()) << name;
        });
    };
    // The first twin's window is hidden again before the second is shown, so the two do not cover
    // each other or compete for the focus.
    const std::vector<QImage> a = screens(kept);
    // The attribute tells the two ways of drawing apart. If both twins drew alike, the pictures
    // would match without testing the kept one.
    EXPECT_TRUE(kept.Editor->testAttribute(Qt::WA_OpaquePaintEvent)) << "the kept panel is in use";
    const std::vector<QImage> b = screens(own);
    EXPECT_FALSE(own.Editor->testAttribute(Qt::WA_OpaquePaintEvent));
    // An assertion, because the loop below indexes b with the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        EXPECT_EQ(a[i].size(), b[i].size());
        EXPECT_TRUE(a[i] == b[i]);
    }
    kept.Grid->Columns()->Items(1)->SetEditor(nullptr);
    EXPECT_FALSE(kept.Editor->testAttribute(Qt::WA_OpaquePaintEvent)) << "off the grid it paints as before";
    EXPECT_EQ(kept.Editor->style(), QApplication::style());
}

} // namespace

namespace {

TEST_F(VGridTest, EnterOnAReadOnlyGridGoesToTheDefaultButton)
{
    QDialog dialog;
    auto *g = new TVStringGrid(&dialog);
    g->SetOptions({vgoVertLine, vgoHorzLine, vgoRowSelect});
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->move(0, 200);
    // Qt makes push buttons in a dialog auto-default, and such a button could answer Enter.
    // Switching that off gives the first half of the test a dialog without a default button.
    ok->setAutoDefault(false);
    int clicked = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicked; });
    std::vector<QChar> pressed;
    g->OnKeyPress = [&](QObject *, QChar &Key) { pressed.push_back(Key); };
    dialog.show();
    g->setFocus();

    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(pressed, std::vector<QChar>{QChar(u'\r')}) << "no default button: the grid's own event";
    EXPECT_EQ(clicked, 0);

    ok->setDefault(true);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(clicked, 1);
    // The one entry is left from the first Enter; the second went to the button without raising
    // OnKeyPress.
    EXPECT_EQ(pressed.size(), 1u) << "the grid stays out of it";
}

} // namespace
