/*
 * Checks how a label sheet on A4 is divided into a grid and how that grid is paged and printed.
 * Sheet builds a report whose label size and count per page are set before any calculation. The
 * tests then read the computed gaps and row ranges, or render a page and look at the rectangles
 * the recording renderer collected. Columns come from the label width, rows from dividing the
 * labels per page by the columns.
 */
#include "TestFields.h"

#include "reportengine/ReportBaseLabels.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

struct Sheet {
    TVReportBaseLabels report;
    std::shared_ptr<test::RecordingRenderer> renderer = std::make_shared<test::RecordingRenderer>();
    Sheet(double width, double height, int perPage)
    {
        test::registerTestFields();
        report.Page()->SetMargins({10, 10, 10, 10}); // A4: 190 x 277 mm net
        report.Page()->GetMainDetails()->GetDetails()->AddField(vrftText)->SetBounds({0, 0, width, height});
        report.SetLabelWidth(width);
        report.SetLabelHeight(height);
        report.SetLabelsPerPage(perPage);
        report.SetRenderEngine(renderer);
    }
};

} // namespace

TEST(Labels, TheGridSharesTheSpareRoomBetweenLabels)
{
    // Three 60 mm labels fit in 190 mm and leave 10 mm, shared by two gaps of 5 mm, so the column
    // step is 65. 24 labels in 3 columns make 8 rows; these use 240 of 277 mm, and the remaining
    // 37 mm go to 7 gaps.
    Sheet three(60, 30, 24);
    ASSERT_TRUE(three.report.CalcLabelsSettings());
    EXPECT_EQ(three.report.GetLabelesPerRow(), 3);
    EXPECT_DOUBLE_EQ(three.report.GetColumnGap(), 5);
    EXPECT_EQ(three.report.GetRowsPerPage(), 8);
    EXPECT_DOUBLE_EQ(three.report.GetRowGap(), (277.0 - 240) / 7);
    EXPECT_DOUBLE_EQ(three.report.GetColumnStep(), 65);

    // A second 100 mm label would need 200 mm. With one column there is no gap to share the spare
    // 90 mm, so the gap stays 0.
    Sheet one(100, 30, 8);
    ASSERT_TRUE(one.report.CalcLabelsSettings());
    EXPECT_EQ(one.report.GetLabelesPerRow(), 1);
    EXPECT_DOUBLE_EQ(one.report.GetColumnGap(), 0);
}

TEST(Labels, AGridThatCannotBeFormedIsRefused)
{
    // 200 mm is wider than the 190 mm net page, so not even one column fits. Setting a label count
    // afterwards must still give no pages.
    Sheet wide(200, 30, 24);
    EXPECT_FALSE(wide.report.CalcLabelsSettings());
    wide.report.SetLabelCount(10);
    EXPECT_EQ(wide.report.GetPagesCount(), 0);

    Sheet few(60, 30, 2); // fewer per page than fit across
    EXPECT_FALSE(few.report.CalcLabelsSettings());
    few.report.SetLabelCount(10);
    EXPECT_EQ(few.report.GetPagesCount(), 0);
}

TEST(Labels, LabelRowsArePaginatedByRowsPerPage)
{
    Sheet s(60, 30, 24);
    s.report.SetLabelCount(25); // 9 label rows
    EXPECT_EQ(s.report.GetRowCount(), 9);
    EXPECT_EQ(s.report.Pages(), (TVR_PageRowList{{0, 7}, {8, 8}}));
    s.report.SetLabelCount(72); // 24 rows
    // 72 labels in 3 columns are 24 rows, three full pages of 8; row ranges are zero-based and
    // include both ends.
    EXPECT_EQ(s.report.GetPagesCount(), 3);
    EXPECT_EQ(s.report.Pages().last(), (TPageRows{16, 23}));
}

TEST(Labels, EachLabelIsPrintedInItsCellUntilTheHandlerStops)
{
    Sheet s(60, 30, 24);
    s.report.SetLabelCount(25);
    QList<QList<int>> asked;
    // The handler gets one-based numbers, with the row counted through the whole sheet and not
    // from the top of the page. Setting stop prevents the very label it was asked about: two
    // calls, one drawing.
    s.report.SetOnPrintLabel([&](TVReportBase *, int label, int column, int row, bool &stop) {
        asked.append({label, column, row});
        stop = row == 9 && column == 2; // 25 labels: only one in the last row
    });
    s.report.Render(2);
    EXPECT_EQ(asked, (QList<QList<int>>{{1, 1, 9}, {2, 2, 9}}));
    ASSERT_EQ(s.renderer->drawn.size(), 1);
    // Drawn rectangles hold left, top, right and bottom edges, unlike SetBounds, which takes a
    // width and a height.
    EXPECT_EQ(s.renderer->drawn.at(0).rect, (TVR_Rect{10, 10, 70, 40}));

    asked.clear();
    s.renderer->drawn.clear();
    s.report.Render(1);
    EXPECT_EQ(s.renderer->drawn.size(), 24);
    // The third label of the second row: two column steps right, one row step down.
    const double rowStep = 30 + (277.0 - 240) / 7;
    EXPECT_DOUBLE_EQ(s.renderer->drawn.at(5).rect.Left, 10 + 2 * 65);
    EXPECT_DOUBLE_EQ(s.renderer->drawn.at(5).rect.Top, 10 + rowStep);
}
