// The report designer: the design surface driven by the mouse, its zoom and selection, the
// designer fields and their conversion to report fields and back (also through the design
// text), and the table designer.

#include "TestFields.h"

#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportStorage.h"
#include "reportengine/designer/RepDesign.h"
#include "reportengine/designer/RepTableDesign.h"

#include <QBuffer>
#include <algorithm>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace report;

namespace {

// A design surface on its own, shown so that it takes mouse events.
struct Surface {
    // Declared before the surface so that the field classes are registered before it is built and
    // stay so until it is gone.
    test::ScopedBuiltinFields builtins;
    std::unique_ptr<TRepDesign> d = std::make_unique<TRepDesign>();
    Surface() { d->show(); }
    // A point of the section (design pixels) on the control.
    QPoint at(TRepSecPan *s, int x, int y) const
    {
        // Adds the section's own offset first and zooms the sum, so a test can give the same
        // design pixels at any zoom.
        return {d->Zoom(s->Bounds().Left + x), d->Zoom(s->Bounds().Top + y)};
    }
    // AddField gives the field the default bounds of its kind, so the bounds a test wants are set
    // after it.
    TFldData *field(TRepSecPan *s, int type, int l, int t, int w, int h) const
    {
        TFldData *f = s->AddField(type, 0, 0);
        f->SetDefBounds(l, t, w, h);
        return f;
    }
    // Press, move and release are separate so that a test can look at the surface in the middle of
    // a drag.
    void press(const QPoint &p, Qt::KeyboardModifiers m = {}) { QTest::mousePress(d.get(), Qt::LeftButton, m, p); }
    void move(const QPoint &p) { QTest::mouseMove(d.get(), p); }
    void release(const QPoint &p) { QTest::mouseRelease(d.get(), Qt::LeftButton, {}, p); }
};

} // namespace

// Drags the page header's lower border down to its limit, one pixel past it and then far up, in
// both paper orientations.
TEST(DesignSurface, BorderDragKeepsTheTableRowAndFourPixelSections)
{
    for (const TVR_PrintOrientation o : {vrpoPortrait, vrpoLandscape}) {
        Surface s;
        s.d->PagePan()->SetOrientation(o);
        TRepSecPan *ph = s.d->PageHeader();
        // Splitter 1 is the border under the page header. DraggingSplitter gives the same number
        // while it is held and 0 when none is.
        const int border = s.d->SplitterPosition(1);
        const int x = s.d->GetPrintableRect().center().x();
        // The largest header that leaves the row 20 pixels, and one pixel more.
        const int h0 = ph->HeightPx();
        // What the header gains the table row loses. With a header of 60 pixels and a room of 100,
        // the header may grow to 140, which leaves the row its 20.
        const int most = h0 + s.d->TableRowRoom() - 20;
        s.press({x, border});
        ASSERT_EQ(s.d->DraggingSplitter(), 1) << o;
        s.move({x, border + (most - h0)});
        EXPECT_EQ(ph->HeightPx(), most) << o;
        EXPECT_EQ(s.d->TableRow()->HeightPx(), 20) << o;
        s.move({x, border + (most - h0) + 1});
        EXPECT_EQ(ph->HeightPx(), most) << "19 pixels of row are refused, orientation " << o;
        // Dragged up past its own height: 4 pixels, no less.
        s.move({x, s.d->GetPrintableRect().top() + 1});
        EXPECT_EQ(ph->HeightPx(), 4) << o;
        s.release({x, s.d->GetPrintableRect().top() + 1});
        EXPECT_EQ(s.d->DraggingSplitter(), 0);
    }
}

// Zoom moves in steps of 20 between 40 and 400 percent, and steps past either end change nothing.
TEST(DesignSurface, ZoomStepsAndLimits)
{
    Surface s;
    QList<int> up, down;
    for (int i = 0; i < 20; ++i) {
        s.d->ZoomFactorInc();
        up << s.d->ZoomFactor();
    }
    for (int i = 0; i < 20; ++i) {
        s.d->ZoomFactorDec();
        down << s.d->ZoomFactor();
    }
    // From 100 the fifteenth step reaches 400, and the calls after it stay there.
    EXPECT_EQ(up.mid(0, 16), (QList<int>{120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 340, 360, 380, 400, 400}));
    // The fifteenth step down is back at 100; three more reach the lower limit of 40.
    EXPECT_EQ(down.mid(14), (QList<int>{100, 80, 60, 40, 40, 40}));
    s.d->SetZoomFactor(500);
    EXPECT_EQ(s.d->ZoomFactor(), 400);
    // The control itself grows with the zoom, so at 400 percent it is four times the page in both
    // directions.
    EXPECT_EQ(s.d->size(), QSize(4 * s.d->PageWidthPx(), 4 * s.d->PageHeightPx()));
}

// Pulls the top left corner of a field over its bottom right one. The field must stop at its
// smallest size and must not turn inside out or get a negative size.
TEST(DesignSurface, ResizingPastTheOppositeCornerGivesTenByTen)
{
    Surface s;
    // At 120 percent mouse pixels and design pixels differ, so a drag that mixed them up would
    // miss the corner.
    s.d->SetZoomFactor(120);
    TRepSecPan *row = s.d->TableRow();
    TFldData *f = s.field(row, vrftRect, 100, 100, 65, 40);
    // One pixel inside the corner is close enough to start a resize instead of a move.
    s.press(s.at(row, 101, 101));
    ASSERT_EQ(s.d->DragState(), TRepDesign::dsResizing);
    // The field reaches to (165, 140), so (400, 500) is far beyond its opposite corner.
    s.move(s.at(row, 400, 500));
    s.release(s.at(row, 400, 500));
    EXPECT_EQ(f->Width(), 10);
    EXPECT_EQ(f->Height(), 10);
    EXPECT_GE(f->Left(), 0);
    EXPECT_GE(f->Top(), 0);
}

// A plain click selects one field, Shift adds another and Ctrl takes one out. The primary field
// and the list are two separate records of the selection.
TEST(DesignSurface, ShiftAndCtrlClicksBuildTheSelection)
{
    Surface s;
    TRepSecPan *row = s.d->TableRow();
    TFldData *a = s.field(row, vrftRect, 10, 10, 60, 30);
    TFldData *b = s.field(row, vrftEllipse, 200, 10, 60, 30);
    s.press(s.at(row, 30, 20));
    s.release(s.at(row, 30, 20));
    ASSERT_EQ(s.d->SelectedField(), a);
    s.press(s.at(row, 230, 20), Qt::ShiftModifier);
    EXPECT_EQ(s.d->SelectedField(), a) << "the first stays primary";
    // With several fields selected the list holds the primary one too, in the order of the clicks.
    EXPECT_EQ(s.d->SelectedFields(), (QList<TFldData *>{a, b}));
    // Both take a property together.
    s.d->SetFieldBorderWidth(3);
    EXPECT_EQ(dynamic_cast<TFldBaseLine *>(a)->BorderWidth(), 3);
    EXPECT_EQ(dynamic_cast<TFldBaseLine *>(b)->BorderWidth(), 3);
    s.press(s.at(row, 30, 20), Qt::ControlModifier);
    // Taking out the primary field hands its place to the one that is left.
    EXPECT_EQ(s.d->SelectedField(), b);
    EXPECT_TRUE(s.d->SelectedFields().isEmpty()) << "one field left lives in the primary alone";
}

// Moves a text from the table header to the table row with the mouse, and checks its new owner,
// its place in the drawing order, its position, the event and the selected section.
TEST(DesignSurface, AFieldDraggedIntoAnotherSectionLandsLastAndInside)
{
    Surface s;
    TRepSecPan *th = s.d->TableHeader(), *row = s.d->TableRow();
    TFldData *moved = s.field(th, vrftText, 10, 5, 80, 20);
    // A field already in the row gives "last" a meaning: the moved one must come after it.
    s.field(row, vrftRect, 0, 0, 50, 50);
    TFldData *moveEvent = nullptr;
    s.d->OnFieldMoved = [&](TRepDesign *, TFldData *f, TRepSecPan *) { moveEvent = f; };
    s.press(s.at(th, 20, 10));
    // Over the table row's right edge: the field goes in, clamped inside.
    const QPoint target = s.at(row, row->Bounds().Width - 2, 100);
    s.move(target);
    s.release(target);
    EXPECT_EQ(moved->Section(), row);
    EXPECT_EQ(row->Fields().IndexOf(moved), row->Fields().Count() - 1) << "drawn on top";
    EXPECT_EQ(th->Fields().Count(), 0);
    EXPECT_LE(moved->Left() + moved->Width(), row->Bounds().Width);
    // The field was gripped 5 pixels below its top, yet in the new section its top lands at the
    // mouse's own height.
    EXPECT_EQ(moved->Top(), 100);
    EXPECT_EQ(moveEvent, moved);
    EXPECT_EQ(s.d->SelectedSection(), row);
}

// Adds one field of each kind the designer makes and checks its starting values. The second
// argument of AddField is the line's direction for a line, and the third is the field code.
TEST(DesignFields, NewFieldsOfEachKind)
{
    Surface s;
    TRepSecPan *ph = s.d->PageHeader();
    auto *bar = dynamic_cast<TFldBarCode *>(ph->AddField(vrftBarCode, 0, 7));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Bounds(), (TBounds{0, 0, 95, 20}));
    EXPECT_EQ(bar->Text(), QStringLiteral("0123456789"));
    EXPECT_EQ(bar->BarCodeType(), vrbtCode39Extended);
    EXPECT_EQ(bar->FieldCode(), 7);
    auto *qr = dynamic_cast<TFldQR *>(ph->AddField(vrftQR, 0, 0));
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->Bounds(), (TBounds{0, 0, 65, 65}));
    EXPECT_EQ(qr->Text(), QStringLiteral("0123456789ABCD"));
    auto *line = dynamic_cast<TFldLine *>(ph->AddField(vrftLine, vrltVertical, 0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->LineType(), vrltVertical);
    auto *text = dynamic_cast<TFldText *>(ph->AddField(vrftText, 0, 0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), QString()) << "a new text starts empty, never a class's name";
    EXPECT_TRUE(text->Transparent());
    EXPECT_FALSE(text->HasBorder());
    EXPECT_EQ(text->BiDiMode(), vrbdLeftToRight) << "the surface reads left to right";
    // The designer has no field for these kinds: AddField returns null and leaves the section as
    // it was, which is why the list below has four objects.
    for (int type : {vrftRTF, vrftHTML, vrftChart, vrftCustom})
        EXPECT_EQ(ph->AddField(type, 0, 0), nullptr) << type;
    QStringList lines;
    QList<TFldData *> objects;
    ph->GetSectionFields(lines, objects);
    // The list numbers the fields from 001 and shows the report's class name, not the designer's.
    EXPECT_EQ(lines.first(), QStringLiteral("001 - TVR_FBarCode"));
    EXPECT_EQ(objects.size(), 4);
}

// Follows a design from the surface to a report, to design text, to a second report and to a
// second surface. Each field is chosen for a value that is easily lost on the way: corners,
// polygon points, direction, markers, formats, pixels and line width.
TEST(DesignFields, RoundTripThroughTheReportAndItsDesignText)
{
    Surface s;
    TRepPagePan *page = s.d->PagePan();
    // Four different margins, so that two swapped sides would show. The indexes 0 to 3 follow the
    // order of the TVR_Rect compared below.
    page->SetMyMargin(0, 11);
    page->SetMyMargin(1, 12.5);
    page->SetMyMargin(2, 13);
    page->SetMyMargin(3, 14.25);
    TRepSecPan *ph = s.d->PageHeader(), *row = s.d->TableRow(), *tf = s.d->TableFooter();
    ph->AddField(vrftRoundRect, 0, 0); // corners of 25 pixels
    auto *poly = static_cast<TFldPolygon *>(ph->AddField(vrftPolygon, 0, 0));
    // Kept before the resize, because the new box is twice the first one in both directions and
    // the points must come back doubled.
    const QList<QPoint> made = poly->Polygon();
    poly->SetDefBounds(100, 0, 130, 34);
    auto *rtl = static_cast<TFldText *>(row->AddField(vrftText, 0, 5));
    rtl->SetText(QStringLiteral("الإجمالي"));
    rtl->SetBiDiMode(vrbdRightToLeft);
    auto *multi = static_cast<TFldMultiValueText *>(row->AddField(vrftMultiValue, 0, 0));
    multi->SetFieldStart(QStringLiteral("[["));
    multi->SetFieldEnd(QStringLiteral("]]"));
    multi->SetText(QStringLiteral("رقم [[1102]]"));
    auto *pageNo = static_cast<TFldSystem *>(tf->AddField(vrftPageNo, 0, 0));
    pageNo->SetTextFormat(QStringLiteral("صفحة %d"));
    tf->AddField(vrftPrintDate, 0, 0); // no format of its own
    auto *pic = static_cast<TFldBitmap *>(tf->AddField(vrftBitmap, 0, 0));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    // One pixel of another colour off the middle shows a picture that was mirrored or shifted.
    picture.setPixel(1, 2, qRgb(250, 0, 0));
    pic->SetBitmap(picture);
    auto *thin = static_cast<TFldLine *>(tf->AddField(vrftLine, 0, 0));
    // Zero is a width the way back does not keep: the line returns with 1.
    thin->SetBorderWidth(0);

    // Written into a report, that report saved as design text and read by the engine's own
    // reader into another report, which a second surface reads.
    TVReportBase written;
    s.d->WriteToReport(&written);
    auto *repRound = dynamic_cast<TVR_FRoundedRect *>(written.Page()->GetHeader()->GetFields(0).get());
    ASSERT_NE(repRound, nullptr);
    // The report keeps millimetres: 25 pixels at 96 dpi are about 6.61 mm, and the second surface
    // must make whole 25 pixels of them again.
    EXPECT_NEAR(repRound->GetRoundWidth(), 25 * 25.4 / 96, 1e-9);
    EXPECT_EQ(written.Page()->GetMainDetails()->GetFooter()->GetCount(), 4);
    // The same buffer is written and then read with no rewind in between, so the loader has to go
    // to the start of the text itself.
    QBuffer text;
    text.open(QIODevice::ReadWrite);
    ASSERT_TRUE(ExportRep(&written, text));
    TVReportBase read;
    ASSERT_TRUE(LoadRepFromStorage(&read, text));
    // Index 1 is the print date, the second field added to the footer; the order of the fields
    // survives the text.
    auto *engineDate = dynamic_cast<TVR_FSystem *>(read.Page()->GetMainDetails()->GetFooter()->GetFields(1).get());
    ASSERT_NE(engineDate, nullptr);
    EXPECT_FALSE(engineDate->GetTextFormat().isEmpty()) << "a field without a format keeps its class's";
    Surface back;
    back.d->ReadFromReport(&read);

    const TVR_Rect m = back.d->PagePan()->Margins();
    EXPECT_EQ(m, (TVR_Rect{11, 12.5, 13, 14.25}));
    TRepSecPan *ph2 = back.d->PageHeader(), *row2 = back.d->TableRow(), *tf2 = back.d->TableFooter();
    ASSERT_EQ(ph2->Fields().Count(), 2);
    auto *round2 = dynamic_cast<TFldRoundedRect *>(ph2->Fields().Items(0));
    ASSERT_NE(round2, nullptr);
    EXPECT_EQ(round2->RoundWidth(), 25);
    EXPECT_EQ(round2->RoundHeight(), 25);
    auto *poly2 = dynamic_cast<TFldPolygon *>(ph2->Fields().Items(1));
    ASSERT_NE(poly2, nullptr);
    EXPECT_EQ(poly2->RefSize(), QSize(130, 34));
    ASSERT_EQ(poly2->Polygon().size(), made.size());
    for (int i = 0; i < made.size(); ++i)
        EXPECT_EQ(poly2->Polygon()[i], 2 * made[i]) << i;
    ASSERT_EQ(row2->Fields().Count(), 2);
    auto *rtl2 = dynamic_cast<TFldText *>(row2->Fields().Items(0));
    ASSERT_NE(rtl2, nullptr);
    EXPECT_EQ(rtl2->BiDiMode(), vrbdRightToLeft);
    EXPECT_EQ(rtl2->Text(), QStringLiteral("الإجمالي"));
    EXPECT_EQ(rtl2->FieldCode(), 5);
    auto *multi2 = dynamic_cast<TFldMultiValueText *>(row2->Fields().Items(1));
    ASSERT_NE(multi2, nullptr);
    EXPECT_EQ(multi2->FieldStart(), QStringLiteral("[["));
    EXPECT_EQ(multi2->FieldEnd(), QStringLiteral("]]"));
    ASSERT_EQ(tf2->Fields().Count(), 4);
    EXPECT_EQ(static_cast<TFldSystem *>(tf2->Fields().Items(0))->TextFormat(), QStringLiteral("صفحة %d"));
    // Compared with what the engine's field has, not with a fixed text, so the test does not
    // depend on the wording of the default format.
    EXPECT_EQ(static_cast<TFldSystem *>(tf2->Fields().Items(1))->TextFormat(), engineDate->GetTextFormat());
    auto *pic2 = dynamic_cast<TFldBitmap *>(tf2->Fields().Items(2));
    ASSERT_NE(pic2, nullptr);
    // QImage counts pictures of different pixel formats as different, so the one read back is
    // converted first.
    EXPECT_EQ(pic2->GetBitmap().convertToFormat(QImage::Format_RGB32), picture);
    auto *thin2 = dynamic_cast<TFldLine *>(tf2->Fields().Items(3));
    ASSERT_NE(thin2, nullptr);
    EXPECT_EQ(thin2->BorderWidth(), 1) << "a line never reads back without width";
    EXPECT_EQ(thin2->BorderStyle(), vrpsSolid);
}

namespace {

// The table designer answered by the test: Check sees the filled dialog, Apply says whether
// "Apply" is chosen.
struct TableDialog {
    // Looked up each time the dialog would open, so a test can change it between two calls of
    // EditTable. Without an answer the dialog counts as cancelled.
    std::function<bool(TFrmRepTableDesign *)> Answer;
    // The hook holds a pointer to this object, so the destructor must clear it before the next
    // test opens a table dialog.
    TableDialog() { FTableDesignModal = [this](TFrmRepTableDesign *f) { return Answer ? Answer(f) : false; }; }
    ~TableDialog() { FTableDesignModal = nullptr; }
};

QStringList captions(TCustomVStringGrid *g)
{
    QStringList out;
    for (int i = 0; i < g->Columns()->Count(); ++i)
        out << g->Columns()->Items(i)->Caption();
    return out;
}

// Counts the lines of one direction in a section; fields of other kinds are passed over.
int lineCount(TRepSecPan *s, TVR_LineType Type)
{
    int n = 0;
    for (int i = 0; i < s->Fields().Count(); ++i)
        if (auto *l = dynamic_cast<TFldLine *>(s->Fields().Items(i)); l && l->LineType() == Type)
            ++n;
    return n;
}

} // namespace

// With no fields in the header there is no table to read, so the dialog starts from its defaults.
// The answer is false, and so the section must stay empty.
TEST(TableDesigner, AnEmptyTableOpensAsEightColumnsWithEveryLine)
{
    Surface s;
    TableDialog dialog;
    int cols = 0;
    QList<int> widths;
    dialog.Answer = [&](TFrmRepTableDesign *f) {
        cols = f->grd1->ColCount();
        for (int i = 0; i < 4; ++i)
            widths << f->LinesData.at(i).LineWidth;
        // The text names the two numbers in the opposite order to the arguments.
        EXPECT_EQ(f->grd1->CellText(3, 2), QStringLiteral("(2, 3)"));
        return false;
    };
    s.d->EditTable();
    EXPECT_EQ(cols, 8);
    EXPECT_EQ(widths, (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(s.d->TableHeader()->Fields().Count(), 0) << "cancelled: nothing changes";
}

TEST(TableDesigner, ColumnCountAddsNamedColumnsOverTheGridWidth)
{
    Surface s;
    TRepSecPan *th = s.d->TableHeader();
    // The three texts lie on the same spot, so the column order comes from the order in which they
    // were added.
    for (const char *c : {"A", "B", "C"}) {
        auto *t = static_cast<TFldText *>(th->AddField(vrftText, 0, 0));
        t->SetText(QString::fromLatin1(c));
        t->SetDefBounds(0, 0, 100, 20);
    }
    TableDialog dialog;
    QStringList before, after;
    int spread = 0, client = 0;
    dialog.Answer = [&](TFrmRepTableDesign *f) {
        // The form is shown and its events are handled so that the grid has its real width before
        // the columns are spread over it.
        f->show();
        QCoreApplication::processEvents();
        before = captions(f->grd1);
        f->edtCount->SetValue(5);
        // Calls the handler for leaving the count box directly. It keeps the three captions and
        // names the new columns by their number.
        f->edtCountExit();
        after = captions(f->grd1);
        for (int i = 0; i < f->grd1->ColCount(); ++i)
            spread += f->grd1->ColWidths(i) + 1;
        client = f->grd1->viewport()->width();
        return false;
    };
    s.d->EditTable();
    EXPECT_EQ(before, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(after, (QStringList{"A", "B", "C", "Col 4", "Col 5"}));
    // Each width is scaled and cut to whole pixels: up to two pixels a column are lost.
    EXPECT_LE(spread, client + 2);
    EXPECT_GE(spread, client - 2 * 5);
}

// Applies the dialog twice and then a third time on a header without its vertical lines. Each pass
// reads the table the last one built, so anything not replaced would pile up in the counts.
TEST(TableDesigner, ApplyBuildsTheTableAndReplacesTheFooterLine)
{
    Surface s;
    TableDialog dialog;
    dialog.Answer = [](TFrmRepTableDesign *f) {
        f->edtCount->SetValue(3);
        f->edtCountExit();
        f->FBorderSelector->HorzLineOuter().SetWidth(2);
        // Width 0 means no line. Three columns have four vertical places, and without the two
        // inner ones the outer sides remain.
        f->FBorderSelector->VertLineInner().SetWidth(0);
        return true;
    };
    s.d->EditTable();
    s.d->EditTable();
    TRepSecPan *th = s.d->TableHeader(), *row = s.d->TableRow(), *tf = s.d->TableFooter();
    EXPECT_EQ(lineCount(tf, vrltHorizontal), 1) << "one closing line after two rebuilds";
    EXPECT_EQ(lineCount(th, vrltHorizontal), 2) << "a top and a bottom line";
    EXPECT_EQ(lineCount(th, vrltVertical), 2) << "the outer sides only";
    int texts = 0, data = 0;
    for (int i = 0; i < th->Fields().Count(); ++i)
        texts += th->Fields().Items(i)->FldTypeId() == vrftText;
    for (int i = 0; i < row->Fields().Count(); ++i)
        data += row->Fields().Items(i)->FldTypeId() == vrftDbText;
    // One caption and one data field a column; a rebuild that kept the old ones would give six.
    EXPECT_EQ(texts, 3);
    EXPECT_EQ(data, 3);
    for (int i = 0; i < th->Fields().Count(); ++i) {
        if (auto *l = dynamic_cast<TFldLine *>(th->Fields().Items(i)); l && l->LineType() == vrltHorizontal) {
            EXPECT_EQ(l->BorderWidth(), 2);
        }
    }

    // A header with fields and no vertical lines: no vertical line setting.
    for (int i = th->Fields().Count() - 1; i >= 0; --i)
        if (auto *l = dynamic_cast<TFldLine *>(th->Fields().Items(i)); l && l->LineType() == vrltVertical)
            th->DeleteField(l);
    // Starts at -1, so a dialog that never opened cannot pass for one that found no lines.
    int vertical = -1;
    dialog.Answer = [&](TFrmRepTableDesign *f) {
        vertical = f->LinesData.V.Outer.LineWidth + f->LinesData.V.Inner.LineWidth;
        return true;
    };
    s.d->EditTable();
    // An empty header would have given the default width of 1 here. Fields without vertical lines
    // are read as a wish for none, and applying the dialog must not bring the lines back.
    EXPECT_EQ(vertical, 0);
    EXPECT_EQ(lineCount(th, vrltVertical), 0);
}

// Tries the style list, the clickable table picture and the width list without going through
// EditTable.
TEST(TableDesigner, LineControls)
{
    TLineStyleComboBox box;
    box.SetSelectedStyle(vrpsDot);
    EXPECT_EQ(box.GetSelectedStyle(), vrpsDot);
    box.SetSelectedStyle(vrpsClear); // not a choice of the box: the first item
    EXPECT_EQ(box.GetSelectedStyle(), vrpsSolid);
    // With nothing chosen the box still answers with a usable style.
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.GetSelectedStyle(), vrpsSolid);

    TTableBorderSelector selector;
    // The line rectangles depend on the control's size, so it is set before they are used as click
    // targets.
    selector.resize(120, 120);
    selector.show();
    QList<std::pair<TSelectedOrientation, TSelectedLayer>> clicks;
    TLineDataClass *picked = nullptr;
    selector.OnGroupClick = [&](TTableBorderSelector *, TSelectedOrientation o, TLineDataClass *l, TSelectedLayer layer) {
        clicks.append({o, layer});
        picked = l;
    };
    QTest::mouseClick(&selector, Qt::LeftButton, {}, selector.HRects()[1].center());
    // The callback gets the selector's own line data, not a copy, so what is changed through the
    // pointer changes the selector.
    EXPECT_EQ(picked, &selector.HorzLineInner());
    QTest::mouseClick(&selector, Qt::LeftButton, {}, selector.VRects()[3].center());
    EXPECT_EQ(picked, &selector.VertLineOuter());
    QTest::mouseClick(&selector, Qt::LeftButton, {}, QPoint(2, 2)); // on no line
    // Two entries for three clicks: the one in the corner calls nothing.
    EXPECT_EQ(clicks, (QList<std::pair<TSelectedOrientation, TSelectedLayer>>{{soHorizontal, slInner},
                                                                              {soVertical, slOuter}}));

    // A width the list has no item for selects none.
    TFrmRepTableDesign form;
    form.FBorderSelector->resize(120, 120);
    form.FBorderSelector->HorzLineOuter().SetWidth(5);
    // Calls the handler the form has put on its selector, as a click on the outer horizontal line
    // would.
    form.FBorderSelector->OnGroupClick(form.FBorderSelector, soHorizontal, &form.FBorderSelector->HorzLineOuter(),
                                       slOuter);
    EXPECT_EQ(form.CmbLineWidth->currentIndex(), -1);
}

// Writes a design to a report, reads it into a new surface and writes it again. The two reports
// are compared, so a height or paper size that drifts with each save shows up.
TEST(TableDesigner, ADesignReadAndWrittenAgainKeepsItsRowHeightAndPaper)
{
    struct Case {
        TVR_PaperSize Size;
        double Width;
    };
    // A named paper, and the same paper given another width (custom from then on).
    for (const Case &c : {Case{vrpsA5, 0}, Case{vrpsA4, 80}}) {
        Surface s;
        s.d->PagePan()->SetPaperSize(c.Size);
        if (c.Width > 0)
            s.d->PagePan()->SetPaperDim(0, c.Width);
        TableDialog dialog;
        dialog.Answer = [](TFrmRepTableDesign *f) {
            f->edtCount->SetValue(3);
            f->edtCountExit();
            return true;
        };
        s.d->EditTable();
        TVReportBase first;
        s.d->WriteToReport(&first);
        // The row prints as high as its lowest field reaches.
        const auto rowHeight = [](TVReportBase &r) {
            TVR_Section *band = r.Page()->GetMainDetails()->GetDetails();
            double bottom = 0;
            for (int i = 0; i < band->GetCount(); ++i)
                bottom = std::max(bottom, band->GetFields(i)->GetTop() + band->GetFields(i)->GetHeight());
            return bottom;
        };
        const double row = rowHeight(first);
        // 22 pixels are about 5.82 mm. Fixing the first height keeps the comparison below from
        // passing on two rows that are equally wrong.
        ASSERT_NEAR(row, Pix2mm(22), 0.01);

        Surface back;
        back.d->ReadFromReport(&first);
        TVReportBase second;
        back.d->WriteToReport(&second);
        EXPECT_DOUBLE_EQ(rowHeight(second), row)
            << "the row's lines stretch over the row, not over the room the panel has";
        EXPECT_EQ(first.GetPaperSize(), c.Width > 0 ? vrpsCustom : c.Size);
        EXPECT_EQ(second.GetPaperSize(), first.GetPaperSize());
        EXPECT_DOUBLE_EQ(second.GetPaperWidth(), first.GetPaperWidth());
    }
}
