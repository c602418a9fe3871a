// The virtual grid's model: counts, columns, row heights and the selected-row list.

#include <map>
#include <vector>

#include "VGridFixture.h"
#include "controls/grid/IntegerKeyList.h"

namespace {

using Heights = std::map<int, int>;

TEST(IntegerKeyList, KeepsKeysSortedAndReportsRealChanges)
{
    TIntegerKeyList list;
    struct Step {
        int key, val;
        bool changed;
    };
    // A value of -1 takes a key out. Key 7 was not stored, so -1 for it changes nothing, while -1
    // for the stored key 1 is a change. Zero is an ordinary value and keeps key 3 in the list, so
    // keys 3, 5 and 9 are left.
    const std::vector<Step> steps = {
        {9, 1, true}, {1, 4, true},   {5, 2, true},  {5, 2, false}, {5, 3, true},
        {7, -1, false}, {3, 0, true}, {1, -1, true},
    };
    for (const Step &s : steps) {
        // Changed() tells about the last SetValues call, so it has to be read before the next
        // step; the repeated {5, 2} must turn it back to false.
        list.SetValues(s.key, s.val);
        EXPECT_EQ(list.Changed(), s.changed) << "key " << s.key << " value " << s.val;
    }
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).Key, 3);
    EXPECT_EQ(list.Items(1).Key, 5);
    EXPECT_EQ(list.Items(2).Key, 9);
    EXPECT_EQ(list.Values(5), 3);
    EXPECT_EQ(list.Values(3), 0);
    EXPECT_EQ(list.Values(1), -1);
}

TEST_F(VGridTest, RowCountZeroKeepsOneRowAndNoFixedRows)
{
    // The count is raised to one row, and the fixed row has to go with it, because a fixed count
    // must stay below the row count.
    grid->SetRowCount(0);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(grid->CurrentRow(), 0);
}

TEST_F(VGridTest, FixedCountsMustLeaveADataCell)
{
    // Turns the expected exception into its text, so that wording and type are checked together.
    // An exception of another type passes through and fails the test.
    auto message = [](auto &&f) {
        try {
            f();
        } catch (const EInvalidGridOperation &e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { grid->SetFixedCols(-1); }), "Grid index out of range");
    // A fixed count equal to the whole count is already refused, as it would leave no data cell.
    EXPECT_EQ(message([&] { grid->SetFixedCols(grid->ColCount()); }),
              "Fixed column count must be less than column count");
    EXPECT_EQ(message([&] { grid->SetFixedRows(grid->RowCount()); }), "Fixed row count must be less than row count");
    // A refused call must leave the earlier count of one in place.
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->FixedRows(), 1);
}

TEST_F(VGridTest, HidingAColumnNeedsEnoughVisibleDataColumns)
{
    grid->SetColCount(3); // one fixed and two data columns
    // Hiding column 2 would leave column 1 as the one visible data column, so the call is ignored
    // without an exception. With four columns, hiding it leaves columns 1 and 3, which is enough.
    grid->Columns()->Items(2)->SetVisible(false);
    EXPECT_TRUE(grid->Columns()->Items(2)->Visible()) << "hiding must be refused";
    grid->Columns()->Items(2)->SetOptions({coEnabled, coResizable});
    EXPECT_TRUE(grid->Columns()->Items(2)->Visible()) << "nor can the options hide it";

    grid->SetColCount(4);
    grid->Columns()->Items(2)->SetVisible(false);
    EXPECT_FALSE(grid->Columns()->Items(2)->Visible());
    // A hidden column reports its line width negated, so that width plus line adds up to zero: -1
    // + 1 here, -3 + 3 after the line is widened.
    EXPECT_EQ(grid->ColWidths(2), -1);
    grid->SetGridLineWidth(3);
    EXPECT_EQ(grid->ColWidths(2), -3) << "a hidden column with its line takes no room";
    // An index past the last column gives the default width instead of an error.
    EXPECT_EQ(grid->ColWidths(40), grid->DefaultColWidth());
}

TEST_F(VGridTest, RowHeightsFollowMovedAndDeletedRows)
{
    grid->SetRowCount(12);
    grid->SetRowHeights(2, 30);
    grid->SetRowHeights(5, 40);
    // Row 2 is taken out and rows 3 to 9 move up by one, so the height 40 goes from row 5 to row 4
    // and the 30 lands on row 9.
    grid->MoveRow(2, 9);
    EXPECT_EQ(heights(), (Heights{{4, 40}, {9, 30}}));

    grid->SetRowHeights(4, grid->DefaultRowHeight());
    grid->SetRowHeights(9, grid->DefaultRowHeight());
    grid->SetRowHeights(1, 30);
    grid->SetRowHeights(10, 40);
    // This move shifts rows 3 to 5. The two heights lie on either side of that range and must stay
    // where they are.
    grid->MoveRow(3, 5);
    EXPECT_EQ(heights(), (Heights{{1, 30}, {10, 40}}));

    TVStringGrid other;
    other.SetRowCount(10);
    other.SetRowHeights(2, 30);
    other.SetRowHeights(5, 40);
    other.SetRowHeights(1, 50);
    std::vector<int> deleted;
    other.OnRowDeleted = [&](QObject *, int Index) { deleted.push_back(Index); };
    // The height 30 goes with row 2, the 40 moves from row 5 to row 4, and row 1 above the deleted
    // row keeps its 50.
    other.DeleteRow(2);
    EXPECT_EQ(other.RowCount(), 9);
    // heights() reads the fixture's grid, so the same map is built by hand for this one.
    Heights left;
    for (int r = 0; r < other.RowCount(); ++r)
        if (other.RowHeights(r) != other.DefaultRowHeight())
            left[r] = other.RowHeights(r);
    EXPECT_EQ(left, (Heights{{1, 50}, {4, 40}}));
    EXPECT_EQ(deleted, std::vector<int>{2});
}

TEST_F(VGridTest, RowHeightEventsReportDefaultsAsMinusOne)
{
    std::vector<std::pair<int, int>> events;
    grid->OnRowHeightChanged = [&](QObject *, int ARow, int NewHeight) { events.push_back({ARow, NewHeight}); };
    grid->SetRowHeights(3, 40);
    grid->SetRowHeights(3, 40); // no change, no event
    grid->SetRowHeights(3, grid->DefaultRowHeight());
    grid->SetRowHeights(2, 33);
    // A new default is reported once, with row -1 standing for the whole grid. Row 2 loses its
    // height of 33 here but gets no event of its own.
    grid->SetDefaultRowHeight(30);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{3, 40}, {3, -1}, {2, 33}, {-1, 30}}));
    EXPECT_TRUE(heights().empty()) << "a new default drops every row's own height";
}

TEST_F(VGridTest, SelectedRowsList)
{
    grid->SetRowCount(8);
    grid->TogalRowSelection(3);
    EXPECT_TRUE(grid->IsRowSelected(3));
    grid->TogalRowSelection(3);
    EXPECT_FALSE(grid->IsRowSelected(3));
    EXPECT_EQ(grid->SelectedRowsCount(), 0) << "no item is left for an unselected row";

    grid->SellectAllRows();
    EXPECT_EQ(grid->SelectedRowsCount(), 7) << "every non-fixed row";
    grid->TogalAllRowSelection();
    EXPECT_EQ(grid->SelectedRowsCount(), 0);

    grid->TogalRowSelection(2);
    grid->TogalRowSelection(5);
    // Row 2 loses its entry and the entry of row 5 becomes row 4, which leaves a count of one.
    grid->DeleteRow(2);
    EXPECT_FALSE(grid->IsRowSelected(2));
    EXPECT_TRUE(grid->IsRowSelected(4)) << "later selected rows move up with their rows";
    EXPECT_EQ(grid->SelectedRowsCount(), 1);

    grid->SetRowCount(9);
    EXPECT_EQ(grid->SelectedRowsCount(), 0) << "any change of the row count empties the list";
    grid->TogalRowSelection(2);
    // Row 2 still exists in a grid of three rows, so the empty list comes from the change of the
    // count, not from the row falling outside the grid.
    grid->SetRowCount(3);
    EXPECT_EQ(grid->SelectedRowsCount(), 0);
}

TEST_F(VGridTest, ColumnCollectionKeepsTheColumnCount)
{
    int sizeEvents = 0;
    grid->OnSizeChanged = [&](QObject *, int, int) { ++sizeEvents; };
    grid->Columns()->Add();
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(sizeEvents, 0) << "adding through the collection is no size change";

    grid->SetColCount(3);
    EXPECT_EQ(grid->Columns()->Count(), 3);
    EXPECT_EQ(sizeEvents, 1);

    // The last column is made current, so deleting it would leave the current cell at index 2 of a
    // grid with two columns.
    grid->SetCol(2);
    grid->Columns()->Delete(2);
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_LT(grid->CurrentCol(), grid->ColCount()) << "the current cell stays inside the grid";
    EXPECT_EQ(grid->Columns()->ItemByPos(1), grid->Columns()->Items(1));
    // ItemByPos looks for a column by its Position and gives null when no column has it.
    EXPECT_EQ(grid->Columns()->ItemByPos(7), nullptr);
}

TEST_F(VGridTest, ColsCaptionsFillTheLeadingColumns)
{
    for (int i = 0; i < 5; ++i)
        grid->Columns()->Items(i)->SetCaption(QStringLiteral("old"));
    grid->SetColsCaptions({QStringLiteral("الكود"), QStringLiteral("Name"), QStringLiteral("السعر")});
    EXPECT_EQ(grid->Columns()->Items(0)->Caption(), QStringLiteral("الكود"));
    EXPECT_EQ(grid->Columns()->Items(2)->Caption(), QStringLiteral("السعر"));
    EXPECT_EQ(grid->Columns()->Items(3)->Caption(), QStringLiteral("old"));
    EXPECT_EQ(grid->Columns()->Items(4)->Caption(), QStringLiteral("old"));
}

TEST_F(VGridTest, MovingAColumnCarriesTheCurrentCell)
{
    std::vector<std::pair<int, int>> moved;
    grid->OnColMoved = [&](QObject *, int From, int To) { moved.push_back({From, To}); };
    TVGridColumn *third = grid->Columns()->Items(3);
    grid->SetCol(3);
    grid->MoveColumn(3, 1);
    EXPECT_EQ(grid->Columns()->Items(1), third);
    EXPECT_EQ(grid->CurrentCol(), 1);
    EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{3, 1}}));
    // Position and index part here: the column now sits at index 1 and still answers to position
    // 3.
    EXPECT_EQ(third->Position(), 3) << "the position stays with the column";
}

} // namespace

namespace {

// A grid with its own first size and column class: these count only when the grid is made
// in two steps.
class TSizedGrid : public TVStringGrid
{
public:
    using TVStringGrid::TVStringGrid;
    // Counts the calls of the override, which shows both that it was reached and that it ran once.
    int ColumnsMade = 0;

protected:
    // In C++ a virtual call made while a base constructor runs does not reach the derived
    // override, so these sizes need a call made after construction.
    void GetInialSize(int &AColCount, int &ARowCount, int &AFixedCols, int &AFixedRows) override
    {
        AColCount = 3;
        ARowCount = 7;
        AFixedCols = 0;
        AFixedRows = 2;
    }
    TVGridColumns *CreatColumns() override
    {
        ++ColumnsMade;
        return TVStringGrid::CreatColumns();
    }
};

} // namespace

TEST(VGridCreation, OverridesOfTheFirstSizeAndColumnsCount)
{
    // The window is declared before the plain grid below, so that grid is destroyed first and
    // leaves its parent. In the other order the window would delete an object that lives on the
    // stack.
    QWidget window;
    TSizedGrid *grid = TCustomVGrid::Make<TSizedGrid>(&window);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->FixedRows(), 2);
    EXPECT_EQ(grid->ColumnsMade, 1);
    grid->Create(); // once only
    EXPECT_EQ(grid->ColumnsMade, 1);
    EXPECT_EQ(grid->Columns()->Count(), 3);

    // The constructor alone gives the base grid.
    TSizedGrid plain(&window);
    EXPECT_EQ(plain.ColCount(), 5);
    EXPECT_EQ(plain.ColumnsMade, 0);
}
