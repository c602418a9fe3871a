/*
 * Checks how rows are divided into pages and where the fields land when those pages are drawn.
 * SetRowCount leads to the page list, whose entries are the zero-based first and last row of a
 * page; Render then sends the pages to a recording renderer, and the tests read its rows,
 * documents and rectangles. Layouts, groups and skipped rows are followed along the same path. The
 * last tests leave pagination aside and check field placement, the change from one renderer to
 * another, picture scaling and real painting on an image.
 */
#include "TestFields.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace report;

namespace {

// A page whose net height is 100 mm: no page header or footer, no margins; a main header of
// 10 mm and a row of 9 mm.
struct Paged {
    std::unique_ptr<TVReportBase> report = std::make_unique<TVReportBase>();
    std::shared_ptr<test::RecordingRenderer> renderer = std::make_shared<test::RecordingRenderer>();
    Paged()
    {
        // The field types are registered first, because shape() below asks the section for a field
        // by its type.
        test::registerTestFields();
        TVR_Page *page = report->Page();
        page->GetHeader()->SetHeight(0);
        page->GetFooter()->SetHeight(0);
        report->SetPaperHeight(100);
        shape(page->GetMainDetails(), 1);
        report->SetRenderEngine(renderer);
    }
    // Gives a section the 10 mm header and one 9 mm text field, which sets the row height. The
    // code marks the layout, so a test with several layouts can tell from a drawn field which one
    // was printed. It is static so that it can also shape added row pages and nested sections.
    static void shape(TVR_SectionMain *main, int code)
    {
        main->GetHeader()->SetHeight(10);
        auto f = main->GetDetails()->AddField(vrftText);
        f->SetBounds({0, 0, 20, 9});
        f->SetFieldCode(code);
    }
};

} // namespace

TEST(Pagination, RowsFillPagesUnderTheRepeatedHeader)
{
    Paged p;
    EXPECT_EQ(p.report->Page()->NetHeight(), 100);
    p.report->SetRowCount(25);
    // The header leaves 90 mm, room for ten 9 mm rows, so 25 rows split into 10, 10 and 5.
    EXPECT_EQ(p.report->Pages(), (TVR_PageRowList{{0, 9}, {10, 19}, {20, 24}}));
    EXPECT_EQ(p.report->GetPagesCount(), 3);

    // Without the header the second page has the full 100 mm, and eleven rows take 99 of them:
    // rows 10 to 20. The first page still holds ten.
    p.report->Page()->GetMainDetails()->GetHeader()->SetFirstPageOnly(true);
    p.report->SetRowCount(25);
    EXPECT_EQ(p.report->Pages(), (TVR_PageRowList{{0, 9}, {10, 20}, {21, 24}}));
}

// The table's foot (its totals) prints once, under its last row: on the last rows' page when
// it fits there; else the last row goes over with it under the header again, rather than the
// foot alone on a page; only a foot too tall to go with a row has a page of its own. The
// page's own foot is left out of the room once: a page foot taller than the table's left the
// totals out.
TEST(Pagination, FooterStaysWithTheLastRows)
{
    const struct {
        double PageFoot;
        double Footer;
        int Rows;
        TVR_PageRowList Pages;
    } cases[] = {
        {0, 15, 5, {{0, 4}}},                           // 10 + 45 + 15: room on the page
        {0, 15, 20, {{0, 9}, {10, 18}, {19, 19}}},      // the second page full with ten rows
        {0, 15, 19, {{0, 9}, {10, 17}, {18, 18}}},      // nine rows leave 9 mm, less than 15
        {0, 9, 10, {{0, 8}, {9, 9}}},                   // ten rows fill the page to the last mm
        {0, 85, 10, {{0, 9}, {-101, -100}}},            // header, a row and the foot: 104 mm
        {20, 8, 6, {{0, 5}}},                           // 80 mm net, 64 used, 16 left for 8
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.PageFoot << " mm page foot, " << c.Footer << " mm foot, " << c.Rows
                                        << " rows");
        // A fresh report and renderer for each case, so no foot field or recorded drawing carries
        // over from the case before.
        Paged p;
        p.report->Page()->GetFooter()->SetHeight(c.PageFoot);
        TVR_Section *foot = p.report->Page()->GetMainDetails()->GetFooter();
        foot->SetHeight(c.Footer);
        auto total = foot->AddField(vrftText);
        total->SetBounds({0, 0, 20, 5});
        total->SetFieldCode(99);
        p.report->SetRowCount(c.Rows);
        EXPECT_EQ(p.report->Pages(), c.Pages);
        p.report->Render();
        // Holds for the case with the -101, -100 entry too: that page carries the foot and no
        // rows, and the ten rows are still printed once.
        EXPECT_EQ(p.renderer->rows.size(), c.Rows);
        EXPECT_EQ(p.renderer->pagesStarted, c.Pages.size());
        QList<int> footPages;
        // The foot is recognised by its field's address. The list collects a page for each time it
        // was drawn, so comparing it with a single entry, the last page counted from one, fails
        // both for a missing foot and for a repeated one.
        for (const test::Drawn &d : p.renderer->drawn)
            if (d.field == total.get())
                footPages << d.page;
        EXPECT_EQ(footPages, QList<int>{int(c.Pages.size())}) << "the foot printed on other pages or not at all";
    }
}

TEST(Pagination, EmptyReportCountsOnePageButRendersNothing)
{
    Paged p;
    p.report->SetRowCount(0);
    // An empty report still counts one page. Render() without a page number starts no document for
    // it, while asking for page 1 by number does open one, with no rows in it.
    EXPECT_EQ(p.report->GetPagesCount(), 1);
    p.report->Render();
    EXPECT_EQ(p.renderer->docs, 0);
    p.report->Render(1);
    EXPECT_EQ(p.renderer->docs, 1);
    EXPECT_TRUE(p.renderer->rows.isEmpty());
}

TEST(Pagination, LayoutsRepeatEveryRowPage)
{
    Paged p;
    // Two layouts over the three row pages of 25 rows give 6 printed pages; the design's own
    // layout is not counted as a third. The layouts alternate within a row page: pages 1 and 2
    // show rows 0 to 9 with codes 101 and 102, pages 3 and 4 show rows 10 to 19. Page 4 is
    // therefore the second row page in layout 102.
    Paged::shape(p.report->AddRowPage().get(), 101);
    Paged::shape(p.report->AddRowPage().get(), 102);
    p.report->SetRowCount(25);
    EXPECT_EQ(p.report->GetPagesCount(), 6);
    p.report->Render(4);
    ASSERT_FALSE(p.renderer->drawn.isEmpty());
    EXPECT_EQ(p.renderer->rows.first(), 10);
    EXPECT_EQ(p.renderer->rows.last(), 19);
    for (const test::Drawn &d : p.renderer->drawn)
        EXPECT_EQ(d.field->GetFieldCode(), 102);
    EXPECT_EQ(p.report->Page()->GetMainDetails()->GetDetails()->GetFields(0)->GetFieldCode(), 1)
        << "the design's own layout is put back";
}

TEST(Pagination, GroupsSplitRowsOfNestedSections)
{
    Paged p;
    TVR_SectionMain *main = p.report->Page()->GetMainDetails();
    main->GetHeader()->SetHeight(0);
    // A composed section prints its rows through the section nested in it, so the row field goes
    // into the nested one. The outer header is set to zero height, which leaves the nested header
    // as the one taking room.
    main->SetComposed(true);
    Paged::shape(main->GetMainDetails(), 1);
    // Rows 0 to 2 answer A and rows 3 and 4 answer B. A new group begins where the answer changes,
    // hence two groups with the second starting at row 3. The handler is set before the row count,
    // since the groups are read right after it.
    p.report->OnReadGroup = [](TVReportBase *, int row, int, QString &code) { code = row < 3 ? "A" : "B"; };
    QStringList printed;
    p.report->OnPrintGroup = [&](TVReportBase *, int, const QString &code) { printed << code; };
    p.report->SetRowCount(5);
    ASSERT_EQ(main->GroupCount(), 2);
    EXPECT_EQ(main->GetGroups(1).StartRow, 3);
    p.report->Render();
    EXPECT_EQ(printed, (QStringList{"A", "B"}));
    EXPECT_EQ(p.renderer->rows.size(), 5);
}

TEST(FieldPlacement, CentredFieldAndMirroredPage)
{
    Paged p;
    TVR_Section *band = p.report->Page()->GetMainDetails()->GetDetails();
    band->SetBounds({0, 0, 100, 9});
    auto f = band->AddField(vrftText);
    f->SetBounds({0, 0, 40, 5});
    f->SetHorizAlign(vrhfaCenter);
    // Calls the renderer directly, with an origin of 10 mm. Centring a 40 mm field in a 100 mm
    // band puts it at 30, the origin moves it to 40, and its right edge is at 80.
    p.renderer->RenderField(f.get(), 10, 0);
    ASSERT_EQ(p.renderer->drawn.size(), 1);
    EXPECT_EQ(p.renderer->drawn.at(0).rect, (TVR_Rect{40, 0, 80, 5}));

    // Printed in the other language, a field 10 mm from the left margin lands 10 mm from the right.
    Paged m;
    m.report->SetPaperHeight(297);
    m.report->Page()->SetMargins({10, 10, 10, 10});
    m.report->Page()->GetHeader()->SetHeight(20);
    auto h = m.report->Page()->GetHeader()->AddField(vrftText);
    // Bounds are left, top, width and height, so the field is 30 mm wide. Left to right it would
    // lie from 20 to 50 mm on the paper; mirrored on 210 mm it lies from 160 to 190. The top stays
    // at the 10 mm margin.
    h->SetBounds({10, 0, 30, 5});
    m.report->SetPrintLang(vrdRightToLeft);
    m.report->SetRowCount(1);
    m.report->Render(1);
    bool found = false;
    for (const test::Drawn &d : m.renderer->drawn)
        if (d.field == h.get()) {
            found = true;
            EXPECT_EQ(d.rect, (TVR_Rect{160, 10, 190, 15}));
        }
    EXPECT_TRUE(found);
}

TEST(FieldPlacement, LandscapeTurnsPortraitPaperOnly)
{
    TVReportBase r;
    // The default paper is 210 by 297 mm and is turned. Paper that is already wider than high must
    // keep its sides, otherwise landscape would turn it back to portrait.
    r.SetOrientation(vrpoLandscape);
    EXPECT_EQ(r.Page()->GetPrintWidth(), 297);
    EXPECT_EQ(r.Page()->GetPrintHeight(), 210);
    r.SetPaperWidth(297);
    r.SetPaperHeight(210);
    EXPECT_EQ(r.Page()->GetPrintWidth(), 297);
}

TEST(Rendering, SkippedRowsTakeNoHeightAndTakeoverAbortsOpenDocument)
{
    Paged p;
    // Rows 0 and 2 are drawn 9 mm apart, one row height; had the skipped row kept its place, they
    // would be 18 mm apart.
    p.report->OnPrintRow = [](TVReportBase *, int row, bool &skip) { skip = row == 1; };
    p.report->SetRowCount(3);
    p.report->Render();
    ASSERT_EQ(p.renderer->drawn.size(), 2);
    EXPECT_EQ(p.renderer->drawn.at(1).rect.Top - p.renderer->drawn.at(0).rect.Top, 9);

    int aborted = 0;
    p.report->OnAbortDoc = [&](TVReportBase *, TVR_Renderer *) { ++aborted; };
    // Opens a document on the first renderer and leaves it open. When the second renderer draws a
    // page of the same report, the first document has to be aborted, once, and the report's engine
    // becomes the second renderer.
    p.renderer->BeginDoc();
    auto other = std::make_shared<test::RecordingRenderer>();
    other->SetReport(p.report.get());
    other->RenderPage(1);
    EXPECT_EQ(aborted, 1);
    EXPECT_FALSE(p.renderer->GetRendering());
    EXPECT_EQ(p.report->GetRenderEngine(), other);
    EXPECT_EQ(other->LastPage(), 1);
}

namespace {
// Keeps the target rectangles of drawn pictures and ignores all other drawing, so a picture's
// placement can be checked without a paint device.
class RecordingCanvas : public TVR_Canvas {
public:
    using TVR_Canvas::TVR_Canvas;
    QList<TVR_Rect> stretched;
    void SetBrushStyle(Qt::BrushStyle) override {}
    void SetBrushColor(const QColor &) override {}
    void SetFont(const QFont &) override {}
    QFont GetFont() const override { return {}; }
    void SetPenColor(const QColor &) override {}
    void SetPenWidth(int) override {}
    void SetPenStyle(Qt::PenStyle) override {}
    void MoveTo(double, double) override {}
    void LineTo(double, double) override {}
    void Rectangle(const TVR_Rect &) override {}
    void FillRect(const TVR_Rect &) override {}
    void Ellipse(const TVR_Rect &) override {}
    void Polygon(const TVR_PointArray &) override {}
    void DrawText(const QString &, const TVR_Rect &, int) override {}
    void StretchDraw(const TVR_Rect &r, const QImage &) override { stretched.append(r); }
    double TextWidth(const QString &) override { return 0; }
    double TextHeight(const QString &) override { return 0; }
};
} // namespace

TEST(Rendering, PictureFitsItsBoxKeepingProportions)
{
    TVR_CanvasRenderer engine;
    RecordingCanvas canvas(&engine);
    QImage picture(192, 96, QImage::Format_RGB32);
    // The picture is twice as wide as high. Its width fills the 20 mm box, its height becomes 10
    // mm, and the 10 mm left over are split above and below, giving 5 to 15.
    canvas.Draw({0, 0, 20, 20}, picture, 2, 2);
    ASSERT_EQ(canvas.stretched.size(), 1);
    EXPECT_EQ(canvas.stretched.at(0), (TVR_Rect{0, 5, 20, 15}));
}

namespace {
class BoxField : public TVR_Field {
public:
    using TVR_Field::TVR_Field;
    // Fills exactly the rectangle it is given and returns that rectangle's height, so the painted
    // pixels show where the renderer placed the field.
    double FieldRenderAt(const TVR_Rect &rect, TVR_Renderer *renderer) override
    {
        TVR_Canvas *c = renderer->GetRenderCanvas();
        c->DrawBox(rect, Qt::black, Qt::SolidLine, 0, Qt::red, false, Qt::black, 0);
        return rect.Bottom - rect.Top;
    }
};
} // namespace

TEST(Rendering, PainterCanvasDrawsFieldsInMillimetres)
{
    // The factory passes this object's address on to the field. Static storage keeps the address
    // valid for as long as a field may use it.
    static const TVR_FieldClass boxClass{vrftRect, false, "TestBox", [](const TVR_FieldClass *c, TVR_Section *s) {
                                             return std::make_shared<BoxField>(c, s);
                                         }};
    TVReportBase report;
    // The box covers 10 to 20 mm across, so of the two points checked below one lies inside it and
    // one to its right. Pixel row 19 is 5 mm down, the middle of the box's height.
    report.Page()->GetHeader()->AddField(&boxClass)->SetBounds({10, 0, 10, 10});
    QImage image(800, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    auto renderer = std::make_shared<TVR_PainterRenderer>(&painter);
    report.SetRenderEngine(renderer);
    report.SetRowCount(1);
    report.Render(1);
    painter.end();
    // 15 mm is 57 pixels at 96 per inch; 25 mm is 94.
    EXPECT_EQ(image.pixelColor(57, 19), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(94, 19), QColor(Qt::white));
}
