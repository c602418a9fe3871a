// What the virtual grid paints: cell texts asked by column Position for the visible cells
// only, column and band looks, alignment by reading direction, lines, and a screenshot.

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <set>
#include <string>
#include <vector>

#include "VGridFixture.h"
#include "controls/grid/ViewportAreaPaint.h"
#include "support/TestEnv.h"

namespace {

// Leftmost and rightmost pixel columns inside Rect that differ from Background; (-1, -1)
// when the rectangle shows only the background.
std::pair<int, int> inkSpan(const QImage &img, const QRect &rect, const QColor &background)
{
    int lo = -1;
    int hi = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (img.pixelColor(x, y) != background) {
                // The first hit sets lo directly, since a minimum taken with the starting -1 would
                // stay at -1.
                lo = lo < 0 ? x : std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

QColor sampleCell(const QImage &img, const QRect &cell)
{
    // Three pixels in from the corner lies past the cell's edge and, for short or centred texts,
    // clear of the letters, so the colour read is the cell's ground.
    return img.pixelColor(cell.left() + 3, cell.top() + 3);
}

// The parts of a widget its paint events were asked to paint.
class PaintedParts : public QObject
{
public:
    // Grows over the paint events seen while the filter is installed, so use a new object for each
    // stretch to be measured.
    QRegion Painted;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent *>(e)->region();
        // False lets the event go on to the widget. True would swallow it and the widget would not
        // paint at all.
        return false;
    }
};

TEST_F(VGridTest, CellTextIsAskedByPositionForTheVisibleCellsOnly)
{
    grid->SetColCount(4);
    grid->SetRowCount(100000);
    for (int i = 0; i < 4; ++i) {
        grid->Columns()->Items(i)->SetWidth(100);
        // Positions 100 to 103 cannot be mistaken for the indexes 0 to 3, so a callback given the
        // index would show up in the set.
        grid->Columns()->Items(i)->SetPosition(100 + i);
    }
    std::set<std::pair<int, int>> asked;
    int calls = 0;
    grid->OnGetCellText = [&](QObject *, int ACol, int ARow, QString &Text) {
        ++calls;
        asked.insert({ACol, ARow});
        Text = QString::number(ACol);
    };
    showGrid();
    grid->SetTopRow(5000);
    // The columns now stand in the order of positions 100, 102, 103, 101, so index and position no
    // longer differ by a fixed amount either.
    grid->MoveColumn(1, 3);

    // Showing, scrolling and moving may already have painted, so the counters start again right
    // before the one paint that is measured.
    calls = 0;
    asked.clear();
    render();
    // CellRect is empty for a cell out of view, which keeps it out of the set; the bound of 40
    // rows just ends the loop early. Row 0 is not added, so the test also requires that the
    // callback is not asked for the header.
    std::set<std::pair<int, int>> expected;
    for (int c = 0; c < grid->ColCount(); ++c) // fixed columns show data rows too
        for (int r = grid->TopRow(); r < grid->TopRow() + 40 && r < grid->RowCount(); ++r)
            if (!grid->CellRect(c, r).isEmpty())
                expected.insert({grid->Columns()->Items(c)->Position(), r});
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(calls, int(expected.size())) << "each visible cell is asked once per paint";
    // The number of calls depends on the size of the window and not on the 100000 rows.
    EXPECT_LT(calls, 60);
}

TEST_F(VGridTest, CaptionsShowInFixedRowsAndNoCallbackLeavesDataCellsEmpty)
{
    grid->SetColCount(2);
    grid->SetFixedCols(0);
    grid->Columns()->Items(0)->SetWidth(150);
    grid->Columns()->Items(0)->SetCaption(QStringLiteral("Name"));
    showGrid();
    const QImage img = render();
    const QColor headerBg = grid->Columns()->Items(0)->Attributes().Fixed().Color();
    const QColor dataBg = grid->Columns()->Items(0)->Attributes().Normal().Color();
    // Two pixels are cut off each side so that lines at the cell's edge are not taken for text.
    const QRect header = grid->CellRect(0, 0).adjusted(2, 2, -2, -2);
    const QRect data = grid->CellRect(0, 2).adjusted(2, 2, -2, -2);
    EXPECT_NE(inkSpan(img, header, headerBg).first, -1) << "the caption is drawn";
    EXPECT_EQ(inkSpan(img, data, dataBg).first, -1) << "a data cell without text shows its background";
}

TEST_F(VGridTest, TwoOneRowBandsAlternateOverAllRows)
{
    grid->SetRowCount(6);
    const QColor fixed1(200, 0, 0), normal1(250, 180, 180), fixed2(0, 0, 200), normal2(180, 180, 250);
    TVGridRowSpan *a = grid->RowSpans()->Add();
    TVGridRowSpan *b = grid->RowSpans()->Add();
    a->Attributes().Fixed().SetColor(fixed1);
    a->Attributes().Normal().SetColor(normal1);
    b->Attributes().Fixed().SetColor(fixed2);
    b->Attributes().Normal().SetColor(normal2);
    // A band shows when both its own switch and the grid's are on. The first picture below is
    // taken with the grid's switch still off, so the column's colour must show.
    a->SetActive(true);
    b->SetActive(true);
    showGrid();
    const int col = 2; // away from the current cell
    const QColor columnNormal = grid->Columns()->Items(col)->Attributes().Normal().Color();

    QImage img = render();
    EXPECT_EQ(sampleCell(img, grid->CellRect(col, 2)), columnNormal) << "bands are off until switched on";

    grid->SetRowSpansActive(true);
    img = render();
    EXPECT_EQ(sampleCell(img, grid->CellRect(col, 0)), fixed1) << "the fixed row counts as row 0";
    // The two bands repeat from row 0: rows 0, 2 and 4 take the first, rows 1, 3 and 5 the second.
    // Row 0 is fixed and shows the band's fixed colour, so the loop starts at 1.
    for (int r = 1; r < 6; ++r)
        EXPECT_EQ(sampleCell(img, grid->CellRect(col, r)), r % 2 ? normal2 : normal1) << "row " << r;

    // Merging is set for the second band, which covers row 1; at 50 percent that row shows an even
    // mix of the band's colour and the column's own.
    b->SetMergeColor(true);
    b->SetMergPercent(50);
    img = render();
    EXPECT_EQ(sampleCell(img, grid->CellRect(col, 1)), MergeColor(normal2, columnNormal, 50));
}

TEST(VGridMergeColor, MixesChannelByChannel)
{
    const QColor band(200, 100, 51), column(0, 255, 0);
    // The percentage is the share of the first colour: 100 gives the band alone and 0 the column
    // alone.
    EXPECT_EQ(MergeColor(band, column, 100), band);
    EXPECT_EQ(MergeColor(band, column, 0), column);
    // Red is (200 + 0) / 2 = 100, green (100 + 255) / 2 = 177.5 and so 177, blue (51 + 0) / 2 =
    // 25.5 and so 25.
    EXPECT_EQ(MergeColor(band, column, 50), QColor(100, 177, 25)) << "integer mean, rounded down";
}

TEST_F(VGridTest, BidiAlignmentFollowsTheReadingDirection)
{
    struct Case {
        Qt::LayoutDirection dir;
        TVColumnAlignment given, drawn;
    };
    // vcaBidi puts the text on the side where reading starts, vcaBidiX on the opposite side.
    const Case cases[] = {
        {Qt::LeftToRight, vcaBidi, vcaLeftJustify},
        {Qt::RightToLeft, vcaBidi, vcaRightJustify},
        {Qt::LeftToRight, vcaBidiX, vcaRightJustify},
        {Qt::RightToLeft, vcaBidiX, vcaLeftJustify},
    };
    grid->SetColCount(2);
    grid->SetFixedCols(0);
    grid->Columns()->Items(0)->SetWidth(200);
    grid->OnGetCellText = [](QObject *, int, int, QString &Text) { Text = QStringLiteral("IIII"); };
    // No case expects vcaCenter, so a callback that did not run for the watched cell fails the
    // first comparison.
    TVColumnAlignment seen = vcaCenter;
    grid->OnDrawCell = [&](QObject *, int ACol, int ARow, TVGridDrawState, QString &, PDrawCellAttribute attr,
                           bool &) {
        // The attributes already hold the resolved side when the callback runs, not the bidi value
        // set on the column.
        if (ACol == 0 && ARow == 2)
            seen = attr->Alignment;
    };
    showGrid();
    for (const Case &c : cases) {
        grid->SetBiDiMode(c.dir);
        grid->Columns()->Items(0)->SetAlignment(c.given);
        const QImage img = render();
        EXPECT_EQ(seen, c.drawn) << "direction " << int(c.dir) << " alignment " << int(c.given);
        const QRect cell = grid->CellRect(0, 2);
        const auto ink = inkSpan(img, cell.adjusted(1, 1, -1, -1),
                                 grid->Columns()->Items(0)->Attributes().Normal().Color());
        // The test must stop here on an empty cell: its -1 counts as left of the centre and would
        // pass the cases that expect left alignment.
        ASSERT_NE(ink.first, -1);
        // The short text fits well into half of the 200 pixels, so leftmost ink past the centre
        // means that the whole text stands on the right.
        const bool onRight = ink.first > cell.center().x();
        EXPECT_EQ(onRight, c.drawn == vcaRightJustify) << "text drawn on the wrong side";
    }
}

TEST_F(VGridTest, EmptyTextFiresNoAfterDrawCell)
{
    grid->SetRowCount(4);
    // Positions start at 50, so the check of the largest column number at the end tells an index
    // of 4 from a position of 54.
    for (int i = 0; i < grid->ColCount(); ++i)
        grid->Columns()->Items(i)->SetPosition(50 + i);
    grid->OnGetCellText = [](QObject *, int, int ARow, QString &Text) {
        // Row 2 leaves Text untouched, which is how a callback says that a cell is empty.
        if (ARow != 2)
            Text = QStringLiteral("x");
    };
    std::set<int> rows;
    std::set<int> cols;
    grid->AfterDrawCell = [&](QObject *, int ACol, int ARow, QPainter *, const QRect &, TVGridDrawState) {
        rows.insert(ARow);
        cols.insert(ACol);
    };
    showGrid();
    render();
    EXPECT_EQ(rows.count(2), 0u);
    EXPECT_EQ(rows.count(1), 1u);
    EXPECT_EQ(rows.count(3), 1u);
    EXPECT_EQ(*cols.rbegin(), grid->ColCount() - 1) << "AfterDrawCell gets the column index";
}

TEST_F(VGridTest, ExceptionsWhileFetchingTextDoNotStopPainting)
{
    grid->SetRowCount(4);
    int drawn = 0;
    grid->OnGetCellText = [](QObject *, int, int ARow, QString &Text) {
        // The throw comes in the first data row, with rows 2 and 3 still to be drawn. Qt does not
        // support exceptions leaving an event handler, so the grid has to catch it around the
        // fetch.
        if (ARow == 1)
            throw std::runtime_error("record set gone");
        Text = QStringLiteral("ok");
    };
    grid->AfterDrawCell = [&](QObject *, int, int, QPainter *, const QRect &, TVGridDrawState) { ++drawn; };
    showGrid();
    render();
    EXPECT_GT(drawn, 4) << "rows after the failing one are still drawn";
}

TEST_F(VGridTest, SilverGridDrawsGreyLines)
{
    showGrid();
    // Renders anew on each call, so the second call sees the new ground colour.
    auto lineColour = [&] {
        // QRect::bottom() is the last pixel row inside the cell, so one further down is the line
        // under it.
        const QRect cell = grid->CellRect(2, 2);
        return render().pixelColor(cell.center().x(), cell.bottom() + 1);
    };
    EXPECT_EQ(lineColour(), QColor(192, 192, 192));
    grid->SetColor(QColor(192, 192, 192));
    // Lines of 192 would vanish on a ground of the same 192, so the grid turns to the darker grey.
    EXPECT_EQ(lineColour(), QColor(128, 128, 128));
}

TEST_F(VGridTest, ScreenshotRightToLeftWithSelectedRow)
{
    grid->SetBiDiMode(Qt::RightToLeft);
    grid->SetColCount(3);
    grid->SetRowCount(5);
    grid->SetFixedCols(0);
    grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRowSelect});
    const QColor selected(30, 90, 200);
    const int widths[] = {90, 170, 110};
    const QString captions[] = {QStringLiteral("الكود"), QStringLiteral("الصنف / Item"), QStringLiteral("السعر")};
    for (int i = 0; i < 3; ++i) {
        TVGridColumn *c = grid->Columns()->Items(i);
        c->SetWidth(widths[i]);
        c->SetCaption(captions[i]);
        // Selected and Active get the same colour, so the current cell and the rest of its row can
        // be checked against one value.
        c->Attributes().Selected().SetColor(selected);
        c->Attributes().Selected().SetFontColor(Qt::white);
        c->Attributes().Active().SetColor(selected);
    }
    grid->Columns()->Items(2)->SetAlignment(vcaBidiX);
    const QString names[] = {QStringLiteral("سكر أبيض"), QStringLiteral("Rice 5 kg"), QStringLiteral("زيت Olive"),
                             QStringLiteral("شاي Tea")};
    grid->OnGetCellText = [&](QObject *, int ACol, int ARow, QString &Text) {
        switch (ACol) {
        case 0: Text = QStringLiteral("A-%1").arg(100 + ARow); break;
        // Data rows start at 1, so rows 1 to 4 take names 0 to 3. Row 0 would give index -1, but
        // its texts come from the captions and not from this callback.
        case 1: Text = names[(ARow - 1) % 4]; break;
        default: Text = QStringLiteral("%1.50").arg(ARow * 7); break;
        }
    };
    // The 170 and 110 repeat the widths set above and must change with them: 90 + 170 + 110 + 12
    // gives 382 pixels, and five rows give 5 * 25 + 6 = 131.
    grid->resize(grid->Columns()->Items(0)->Width() + 170 + 110 + 12, 5 * 25 + 6);
    showGrid();
    grid->SetRow(2);

    const QString path = guitest::saveScreenshot(grid, QStringLiteral("vgrid-rtl"));
    ASSERT_TRUE(QFile::exists(path));
    const QImage img = render();
    for (int r = 1; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QRect cell = grid->CellRect(c, r);
            // An empty rectangle would put the sample point outside the cell, so the test stops
            // before reading a pixel there.
            ASSERT_FALSE(cell.isEmpty());
            // The text is right-aligned except in the last column, so sample the free side.
            const QPoint free = c == 2 ? QPoint(cell.right() - 3, cell.top() + 3)
                                       : QPoint(cell.left() + 3, cell.top() + 3);
            if (r == 2)
                EXPECT_EQ(img.pixelColor(free), selected) << "selected row, column " << c;
            else
                EXPECT_NE(img.pixelColor(free), selected) << "row " << r << ", column " << c;
        }
    }
    // Column 0 of a right-to-left grid is on the right.
    EXPECT_GT(grid->CellRect(0, 1).left(), grid->CellRect(1, 1).left());
}

// An area of the viewport painted straight into a picture is what rendering the viewport alone
// gives there: a cell, a cell with its lines, header cells, the selected row, the empty part
// below the rows, both reading directions and another ground; a patterned ground is left to
// rendering.
TEST_F(VGridTest, AViewportAreaPaintedStraightIsWhatRenderingTheViewportGives)
{
    grid->SetColCount(4);
    grid->SetRowCount(5);
    grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine, vgoRowSelect});
    for (int c = 0; c < 4; ++c)
        grid->Columns()->Items(c)->SetWidth(80);
    grid->OnGetCellText = [](QObject *, int ACol, int ARow, QString &Text) {
        Text = ACol == 1 ? QStringLiteral("سكر %1").arg(ARow) : QStringLiteral("c%1r%2").arg(ACol).arg(ARow);
    };
    showGrid();
    grid->SetRow(2);
    auto rendered = [&](const QRect &Area) {
        QImage img(Area.size(), QImage::Format_ARGB32_Premultiplied);
        // Both pictures start out transparent, so a pixel that one way paints and the other leaves
        // out shows as a difference.
        img.fill(Qt::transparent);
        // The area's top left corner lands at the picture's origin, matching a picture that is
        // just as large as the area.
        grid->viewport()->render(&img, QPoint(), QRegion(Area), QWidget::DrawWindowBackground);
        return img;
    };
    auto straight = [&](const QRect &Area, bool &Painted) {
        QImage img(Area.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        Painted = PaintViewportArea(grid, img, Area);
        return img;
    };
    // A function rather than a fixed list, because the cells change places with the reading
    // direction and the rectangles must be taken again after each turn.
    auto areas = [&] {
        return std::vector<std::pair<const char *, QRect>>{
            {"a cell", grid->CellRect(2, 3)},
            {"a cell with its lines", grid->CellRect(1, 1).adjusted(-2, -2, 2, 2)},
            {"header cells", grid->CellRect(0, 0).united(grid->CellRect(1, 0))},
            {"the selected row", grid->CellRect(1, 2).united(grid->CellRect(3, 2))},
            {"below the rows", QRect(10, grid->CellRect(1, 4).bottom() - 4, 200, 40)},
        };
    };
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        grid->SetBiDiMode(dir);
        QCoreApplication::processEvents();
        for (const auto &[name, area] : areas()) {
            SCOPED_TRACE(std::string(name) + (dir == Qt::RightToLeft ? ", right to left" : ""));
            bool painted = false;
            const QImage a = straight(area, painted);
            EXPECT_TRUE(painted);
            EXPECT_TRUE(a == rendered(area));
        }
    }
    QPalette p = grid->viewport()->palette();
    // The viewport's base colour and the grid's own colour are set to different values, so a
    // straight paint that takes the wrong one for the part below the rows cannot match.
    p.setColor(QPalette::Base, QColor(255, 250, 205));
    grid->viewport()->setPalette(p);
    grid->SetColor(QColor(230, 240, 255));
    bool painted = false;
    const QRect below = areas().back().second;
    EXPECT_TRUE(straight(below, painted) == rendered(below)) << "another ground";
    EXPECT_TRUE(painted);
    p.setBrush(QPalette::Base, QBrush(Qt::red, Qt::Dense4Pattern));
    grid->viewport()->setPalette(p);
    // The refusal has to be reported and the picture left untouched, still transparent, so that a
    // caller can render the area instead.
    const QImage none = straight(below, painted);
    EXPECT_FALSE(painted) << "a patterned ground";
    EXPECT_EQ(none.pixel(0, 0), qRgba(0, 0, 0, 0));
}

// The grid keeps the layouts of its cell texts between paints; what it draws from them is what
// the painter's own drawText draws, pixel for pixel, on both reading directions, every
// alignment, a text wider than its cell (clipped) and texts the kept layouts leave to drawText.
TEST_F(VGridTest, KeptTextLayoutsDrawWhatDrawTextDraws)
{
    const TVColumnAlignment aligns[] = {vcaLeftJustify, vcaRightJustify, vcaCenter, vcaBidi};
    const TVColumnVAlignment valigns[] = {vcvaTopJustify, vcvaMiddle, vcvaBottomJustify, vcvaMiddle};
    const QString texts[] = {QStringLiteral("سكر أبيض 5 كغ"), QStringLiteral("Rice 5 kg"), QStringLiteral("زيت Olive 1.5"),
                             QStringLiteral("12,345.50"), QStringLiteral("صنف باسم أطول بكثير من عرض خانته في الشبكة"),
                             QStringLiteral(" مسافة في أوله"), QStringLiteral("two\tparts")};
    grid->SetColCount(4);
    grid->SetRowCount(8);
    grid->SetFixedCols(0);
    for (int i = 0; i < 4; ++i) {
        TVGridColumn *c = grid->Columns()->Items(i);
        // The centred column is narrow, which clips the long text, and its odd width makes the
        // rounding of the centre matter: the kept layout must round as drawText does.
        c->SetWidth(i == 2 ? 61 : 100);
        c->SetAlignment(aligns[i]);
        c->SetVAlignment(valigns[i]);
    }
    // Fonts whose line height is not a whole number of pixels, as the point of sale's.
    QFont bold = grid->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    grid->Columns()->Items(3)->Attributes().Normal().SetFont(bold);
    QFont tahoma(QStringLiteral("Tahoma"), 8);
    tahoma.setBold(true);
    grid->Columns()->Items(0)->Attributes().Normal().SetFont(tahoma);
    grid->OnGetCellText = [&](QObject *, int ACol, int ARow, QString &Text) {
        // With seven texts and data rows 1 to 7, each column gets each text once, so the
        // alignments and fonts set above meet the whole list.
        Text = texts[(ARow + ACol) % std::size(texts)];
    };
    // Switches one callback between the two ways of drawing, so the grid, its fonts and its cells
    // are the same in the pictures compared.
    bool reference = false;
    grid->OnDrawCell = [&](QObject *, int ACol, int, TVGridDrawState, QString &Text, PDrawCellAttribute a,
                           bool &Cancel) {
        if (!reference || Text.isEmpty())
            return;
        // The cell as drawText draws it.
        const bool rtl = grid->UseRightToLeftAlignment();
        // The side is already resolved for the reading direction. Without AlignAbsolute Qt would
        // swap left and right once more when the painter's direction is right to left.
        int flags = Qt::AlignAbsolute | Qt::TextSingleLine;
        flags |= a->Alignment == vcaRightJustify ? Qt::AlignRight
                 : a->Alignment == vcaCenter     ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
        flags |= a->VAlignment == vcvaTopJustify      ? Qt::AlignTop
                 : a->VAlignment == vcvaBottomJustify ? Qt::AlignBottom
                                                      : Qt::AlignVCenter;
        // The paddings change sides with the reading direction: right to left, PaddingRight is
        // taken off the left edge and PaddingLeft off the right.
        const QRect box = a->Rect.adjusted(rtl ? a->PaddingRight : a->PaddingLeft, a->PaddingTop,
                                           -(rtl ? a->PaddingLeft : a->PaddingRight), -a->PaddingBottom);
        QPainter *p = a->Canvas;
        p->fillRect(a->Rect, a->Color);
        p->setFont(a->Font);
        p->setPen(a->FontColor);
        // The direction sets the order of the parts in a text that mixes Arabic with Latin letters
        // or digits, so it must be the column's own.
        p->setLayoutDirection(grid->Columns()->Items(ACol)->BiDiMode());
        p->drawText(box, flags, Text);
        // Keeps the grid from drawing its own text over the reference.
        Cancel = true;
    };
    showGrid();
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The second round starts with whatever layouts the first one left behind, so a layout
        // reused in the wrong direction would show here.
        grid->SetBiDiMode(dir);
        reference = true;
        const QImage expected = render();
        reference = false;
        const QImage first = render();
        const QImage again = render(); // from the kept layouts
        EXPECT_TRUE(first == expected) << "direction " << int(dir);
        EXPECT_TRUE(again == expected) << "direction " << int(dir);
    }
}

TEST_F(VGridTest, CheckBoxesComeFromTheSkinWhenItHasOne)
{
    grid->SetRowCount(4);
    std::vector<int> asked;
    grid->OnDrawControlImage = [&](QObject *, TVCellControlType Type, int State, bool Enabled, QPixmap &Bitmap) {
        EXPECT_EQ(Type, vccCheckBox);
        EXPECT_TRUE(Enabled);
        asked.push_back(State);
        QImage img(12, 12, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 255)); // transparent
        // The mark is a diagonal from (2, 2) to (9, 9); the pixels beside it keep the magenta
        // ground.
        for (int i = 2; i < 10; ++i)
            img.setPixelColor(i, i, QColor(0, 128, 0));
        Bitmap = QPixmap::fromImage(img);
    };
    grid->OnDrawCell = [&](QObject *, int ACol, int ARow, TVGridDrawState, QString &, PDrawCellAttribute attr,
                           bool &CancelDraw) {
        if (ACol == 2 && ARow >= 1) {
            // Rows 1, 2 and 3 stand for the check box values 0, 1 and 2, and the skin is asked for
            // the state one higher. The cast relies on the grid having just these three data rows.
            grid->DrawCheck(attr->Rect, TCustomVStringGrid::TCheckBoxState(ARow - 1), true);
            CancelDraw = true;
        }
    };
    showGrid();
    // Showing the grid has already painted the boxes, and those requests must not count.
    asked.clear();
    const QImage img = render();
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3})) << "unchecked 1, checked 2, grayed 3";
    const QRect cell = grid->CellRect(2, 2);
    const QPoint c = cell.center();
    // The image is 12 pixels wide, so centre minus 6 is its top left corner. Offset (4, 4) lies on
    // the diagonal, and offset (1, 8) below is off it, where the ground must show through.
    EXPECT_EQ(img.pixelColor(c.x() - 6 + 4, c.y() - 6 + 4), QColor(0, 128, 0)) << "drawn centred";
    EXPECT_NE(img.pixelColor(c.x() - 6 + 1, c.y() - 6 + 8), QColor(255, 0, 255)) << "magenta is transparent";
}

TEST_F(VGridTest, ContextMenuOfTheColumnUnderTheMouse)
{
    QMenu gridMenu;
    QMenu columnMenu;
    grid->SetPopupMenu(&gridMenu);
    grid->Columns()->Items(2)->SetPopupMenu(&columnMenu);
    showGrid();
    bool handled = false;
    grid->DoContextPopup(grid->CellRect(2, 2).center(), handled);
    EXPECT_EQ(grid->GetPopupMenu(), &columnMenu);
    // Column 3 has no menu of its own, so the grid's menu comes back in place of the one found
    // before.
    grid->DoContextPopup(grid->CellRect(3, 2).center(), handled);
    EXPECT_EQ(grid->GetPopupMenu(), &gridMenu);
    grid->SetCol(2);
    // A point of (-1, -1) means that there is no mouse position. The last answer was the grid's
    // menu, so the column menu can come only from the current column set just before.
    grid->DoContextPopup(QPoint(-1, -1), handled);
    EXPECT_EQ(grid->GetPopupMenu(), &columnMenu) << "from the keyboard: the current column";
}

// A part of the viewport repainted alone (a row, a column, two cells apart, a line, the corner
// of the headers, past the last cells) shows the very pixels the whole viewport painted at once
// shows there: on a scrolled grid with fixed rows and columns, rows of other heights and thick
// lines, in both reading directions.
TEST_F(VGridTest, ARegionRepaintedAloneShowsWhatTheWholeViewportShowsThere)
{
    grid->SetColCount(8);
    grid->SetRowCount(40);
    grid->SetFixedCols(1);
    grid->SetOptions({vgoFixedVertLine, vgoFixedHorzLine, vgoVertLine, vgoHorzLine});
    grid->SetGridLineWidth(2);
    // The widths run from 60 to 109 and add up to 676 pixels, more than the window's 420, so the
    // grid can scroll sideways, and an offset taken from the wrong column shows.
    for (int c = 0; c < 8; ++c)
        grid->Columns()->Items(c)->SetWidth(60 + 7 * c);
    grid->SetRowHeights(6, 40);
    grid->SetRowHeights(8, 9);
    grid->OnGetCellText = [](QObject *, int ACol, int ARow, QString &Text) {
        Text = ACol == 2 ? QStringLiteral("سكر %1").arg(ARow) : QStringLiteral("c%1r%2").arg(ACol).arg(ARow);
    };
    showGrid();
    grid->SetTopRow(4);
    grid->SetLeftCol(2);
    // Made current after the scrolling, so the picture also holds a current cell away from the
    // first row shown.
    grid->SetRow(7);
    QWidget *vp = grid->viewport();
    auto paint = [&](const QRegion &Region) {
        QImage img(vp->size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        // The offset puts the region at its own place in a picture of the viewport's full size, so
        // both pictures can be compared at the same x and y.
        vp->render(&img, Region.boundingRect().topLeft(), Region, QWidget::DrawWindowBackground);
        return img;
    };
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        grid->SetBiDiMode(dir);
        QCoreApplication::processEvents();
        const QImage whole = paint(QRegion(vp->rect()));
        const QRect row = grid->CellRect(3, 6).united(grid->CellRect(5, 6));
        const QRect col = grid->CellRect(4, 0).united(grid->CellRect(4, 12));
        // The strip is two pixels high, the line width set above, and starts just under the cell,
        // so it holds nothing but the line.
        const QRect line = QRect(grid->CellRect(3, 9).left(), grid->CellRect(3, 9).bottom() + 1, 50, 2);
        const std::vector<std::pair<const char *, QRegion>> regions{
            {"a row", QRegion(row.adjusted(-3, -3, 3, 3))},
            {"a column", QRegion(col)},
            {"two cells apart", QRegion(grid->CellRect(2, 5)).united(grid->CellRect(6, 11))},
            {"a line", QRegion(line)},
            {"the corner of the headers", QRegion(grid->CellRect(0, 0).adjusted(0, 0, 30, 30))},
            {"past the last cells", QRegion(QRect(vp->width() - 40, vp->height() - 30, 40, 30))},
        };
        for (const auto &[name, region] : regions) {
            SCOPED_TRACE(std::string(name) + (dir == Qt::RightToLeft ? ", right to left" : ""));
            ASSERT_FALSE(region.isEmpty());
            const QImage alone = paint(region);
            // Counts the differing pixels. The loops are clamped to the viewport because some
            // regions reach past it, where the pictures have no pixels.
            int differ = 0;
            for (const QRect &r : region)
                for (int y = std::max(0, r.top()); y <= std::min(r.bottom(), vp->height() - 1); ++y)
                    for (int x = std::max(0, r.left()); x <= std::min(r.right(), vp->width() - 1); ++x)
                        differ += alone.pixel(x, y) != whole.pixel(x, y);
            EXPECT_EQ(differ, 0);
        }
    }

    // Scrolled by a row as a window does on Enter in the last row shown: the editor leaves its
    // cell, the next row is made current and the editor opens there. Qt moves no pixels out
    // of a part of the window waiting for its repaint (the cell the editor left), so the grid
    // moves the rows above that cell and repaints only the rows from there down; what the
    // screen then shows is what a whole repaint shows.
    auto *editor = new QLineEdit;
    grid->SetOptions(Include(grid->Options(), vgoEditing));
    grid->Columns()->Items(3)->SetEditor(editor);
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir == Qt::RightToLeft ? "scrolled, right to left" : "scrolled");
        grid->SetBiDiMode(dir);
        grid->SetTopRow(4);
        // Starts on the last row shown, so that one step down forces a scroll by exactly one row.
        grid->FocusCell(3, grid->TopRow() + grid->VisibleRowCount() - 1, true);
        grid->ShowEditor();
        ASSERT_TRUE(editor->isVisible());
        // Delivers the paints still waiting from the set-up; otherwise the spy would count them as
        // part of the scroll.
        QCoreApplication::processEvents();
        const int top = grid->TopRow();
        const QRect kept = grid->CellRect(3, top + 2); // shown before and after, a row higher
        PaintedParts spy;
        vp->installEventFilter(&spy);
        grid->HideEditor();
        // The editor must be closed before this step and opened after it: closing leaves the cell
        // waiting for its repaint, which is the state the scroll has to cope with.
        grid->FocusCell(3, grid->CurrentRow() + 1, true);
        grid->ShowEditor();
        QCoreApplication::processEvents();
        vp->removeEventFilter(&spy);
        ASSERT_EQ(grid->TopRow(), top + 1);
        // Without this check the next one would pass when nothing was painted at all.
        EXPECT_FALSE(spy.Painted.isEmpty());
        EXPECT_FALSE(spy.Painted.intersects(kept)) << "rows moved, not repainted";
        const QRect inWindow(vp->mapTo(window, QPoint(0, 0)), vp->size());
        // Taken from the screen and not with render(), which would paint afresh and hide pixels
        // moved to the wrong place.
        const QImage scrolled = window->screen()->grabWindow(window->winId()).toImage().copy(inWindow);
        // repaint() paints at once, where update() would wait for the event loop and the second
        // picture could still show the old pixels.
        vp->repaint();
        const QImage repainted = window->screen()->grabWindow(window->winId()).toImage().copy(inWindow);
        EXPECT_TRUE(scrolled == repainted);
        // Closes the editor so that the next direction starts from the same state.
        grid->HideEditor();
    }
}

} // namespace
