/*
 * Tests for the report fields, run without a printer: a test adds fields to a section, sets them
 * through setters or a property list, and then reads the result back. Drawing goes through a
 * recording renderer, whose canvas keeps a list of operations that the checks look up by kind and
 * position. That list grows over a test, so a second render is found at the next index. Other
 * tests put values through the property list or a saved design and compare what comes back. Text
 * callbacks are installed on the shared report and stay in force until replaced.
 */
#include "RecordingCanvas.h"
#include "TestFields.h"

#include "reportengine/BarCodeFields.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportStorage.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QBuffer>
#include <QPainter>

using namespace report;
using report::test::RecordingCanvasRenderer;

namespace {

// Writes the page counters directly, so a field that prints them can be tested without running a
// print job.
class PagedReport : public TVReportBase {
public:
    void setPage(int n, int total)
    {
        FPageNo = n;
        FPagesCount = total;
    }
};

// Members are built in the order they are declared, and that order matters: sec is taken from
// report, so report has to exist first. Destruction runs the other way, so report goes before
// builtins.
struct Fields : ::testing::Test {
    test::ScopedBuiltinFields builtins;
    PagedReport report;
    std::shared_ptr<RecordingCanvasRenderer> renderer = std::make_shared<RecordingCanvasRenderer>();
    TVR_Section *sec = report.Page()->GetHeader();
    Fields()
    {
        report.SetRenderEngine(renderer);
    }
    // The cast gives null when the class creates some other type, and most tests use the result
    // unchecked, so T has to match the class passed in.
    template <class T> std::shared_ptr<T> add(const TVR_FieldClass *cls)
    {
        return std::dynamic_pointer_cast<T>(sec->AddField(cls));
    }
    test::RecordingCanvas *canvas() { return renderer->canvas(); }
};

// Compares with a tolerance because lengths converted from points, such as 3 * 25.4 / 72, are not
// exact in binary.
bool near(const TVR_Rect &a, const TVR_Rect &b)
{
    auto eq = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    return eq(a.Left, b.Left) && eq(a.Top, b.Top) && eq(a.Right, b.Right) && eq(a.Bottom, b.Bottom);
}

} // namespace

TEST_F(Fields, BuiltinClassesRegisterInTheirOrderWithTheCodeFieldsAfter)
{
    // The list is deliberately not in numeric order: 6 is absent between 5 and 7 and comes just
    // before 19. Comparing whole lists therefore catches a changed order as well as a missing or
    // doubled class.
    const QList<int> expected{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 17, 6, 19};
    QList<int> types;
    for (int i = 0; i < FieldTypeRegistrar().Count(); ++i)
        types << FieldTypeRegistrar().Items(i)->fieldType;
    EXPECT_EQ(types, expected);
    EXPECT_TRUE(TVR_FDbText::Class()->isDbField);
    EXPECT_TRUE(TVR_FDbBitmap::Class()->isDbField);
    EXPECT_FALSE(TVR_FText::Class()->isDbField);
}

TEST_F(Fields, LinesFollowTheirAlignmentAndMirroredPrint)
{
    auto line = add<TVR_FLine>(TVR_FLine::Class());
    line->SetAlignment(vrlaBottom);
    line->FieldRenderAt({0, 0, 20, 4}, renderer.get());
    ASSERT_EQ(canvas()->ops("line").size(), 1);
    // Bottom alignment collapses the 4-high box onto its lower edge, so the line runs from (0, 4)
    // to (20, 4).
    EXPECT_EQ(canvas()->ops("line").at(0).rect, (TVR_Rect{0, 4, 20, 4}));

    // Printed in the other language, a vertical line aligned left moves to the right edge.
    report.SetPrintLang(vrdRightToLeft);
    line->SetLineType(vrltVertical);
    line->SetAlignment(vrlaLeft);
    line->FieldRenderAt({0, 0, 20, 4}, renderer.get());
    EXPECT_EQ(canvas()->ops("line").at(1).rect, (TVR_Rect{20, 0, 20, 4}));
}

TEST_F(Fields, LineStylesAndDegenerateDiagonalsAreMendedOnLoad)
{
    auto line = add<TVR_FLine>(TVR_FLine::Class());
    TVR_PropList props;
    line->GetPropNamesAndValues(props, nullptr);
    // Changes entries that are already in the list; a name that is not there is ignored without a
    // message, so a misspelt one would leave the default value in place.
    auto set = [&](const QString &name, const QString &value) {
        for (auto &p : props)
            if (p.first == name)
                p.second = value;
    };
    set("BorderStyle", "5");
    set("LineType", "2");
    set("Bounds", "1, 2, 0, 30");
    // Loading mends the values set above: border style 5 becomes solid, and a line of type 2 whose
    // width is 0 becomes type 1, centred, with a width of 0.1.
    line->SetPropNamesAndValues(props, nullptr);
    EXPECT_EQ(line->GetBorderStyle(), vrpsSolid);
    line->FieldRenderAt({0, 0, 0.1, 30}, renderer.get());
    EXPECT_EQ(canvas()->pen, Qt::SolidLine);

    // A fresh list is read so that the mended values are also shown to be the ones that would be
    // saved, not just the ones used for drawing.
    TVR_PropList saved;
    line->GetPropNamesAndValues(saved, nullptr);
    EXPECT_EQ(PropValue(saved, "BorderStyle"), "0");
    EXPECT_EQ(PropValue(saved, "LineType"), "1");
    EXPECT_EQ(PropValue(saved, "LineAlignment"), QString::number(vrlaCenter));
    EXPECT_DOUBLE_EQ(line->GetWidth(), 0.1);
}

TEST_F(Fields, ShadowSwitchAndWidthFollowEachOther)
{
    auto rect = add<TVR_FRect>(TVR_FRect::Class());
    // Switching the shadow on with no width set gives it a width of 2. In the other direction, a
    // width of 0 switches it off and a width of 3 switches it on again.
    rect->SetShadow(true);
    EXPECT_EQ(rect->GetShadowWidth(), 2);
    rect->SetShadowWidth(0);
    EXPECT_FALSE(rect->GetShadow());
    rect->SetShadowWidth(3);
    EXPECT_TRUE(rect->GetShadow());

    // A 3-point shadow takes its room from the shape's own box, right and bottom.
    rect->FieldRenderAt({0, 0, 30, 20}, renderer.get());
    // A point is 1/72 inch and an inch is 25.4 mm, so 3 points are about 1.058 mm and the inner
    // box is about 28.94 by 18.94.
    const double d = 3 * 25.4 / 72;
    EXPECT_NEAR(d, 1.06, 0.01);
    // InnerRect is read after the render because the 30 by 20 box was given only to that call.
    EXPECT_TRUE(near(rect->InnerRect(), {0, 0, 30 - d, 20 - d}));
    ASSERT_EQ(canvas()->ops("shadow").size(), 1);
    // The shadow sits right of and below the shape, as wide as the room it gave up.
    const TVR_Rect s = canvas()->ops("shadow").at(0).rect;
    EXPECT_GT(s.Left, 0);
    EXPECT_GT(s.Top, 0);
}

TEST_F(Fields, FillStyleFollowsTransparency)
{
    auto rect = add<TVR_FRect>(TVR_FRect::Class());
    EXPECT_TRUE(rect->GetTransparent());
    EXPECT_EQ(rect->GetFillStyle(), vrbsClear);
    rect->SetTransparent(false);
    EXPECT_EQ(rect->GetFillStyle(), vrbsSolid);
    rect->SetFillStyle(vrbsCross);
    // The field is already opaque here, so repeating the call must not put the solid style back
    // over the chosen cross.
    rect->SetTransparent(false);
    EXPECT_EQ(rect->GetFillStyle(), vrbsCross);

    // A clear style on an opaque field still has to cover what lies beneath, so the fill is
    // expected to be drawn with a solid brush.
    rect->SetFillStyle(vrbsClear);
    rect->FieldRenderAt({0, 0, 10, 10}, renderer.get());
    // The two passes do not overlap in purpose: the fill has no pen and the border has no brush,
    // so the border cannot paint over the fill.
    const auto drawn = canvas()->ops("rect");
    ASSERT_EQ(drawn.size(), 2); // fill, then the border
    EXPECT_EQ(drawn.at(0).brush, Qt::SolidPattern);
    EXPECT_EQ(drawn.at(0).pen, Qt::NoPen);
    EXPECT_EQ(drawn.at(1).brush, Qt::NoBrush);
}

TEST_F(Fields, PolygonIsMirroredInRightToLeftPrint)
{
    auto poly = add<TVR_FPolygon>(TVR_FPolygon::Class());
    poly->SetBounds({0, 0, 10, 8});
    poly->SetPolygon({{0, 0}, {10, 0}, {5, 8}});
    report.SetPrintLang(vrdRightToLeft);
    // Each x is mirrored within the page box and y is only shifted: local x 0 lands on 110, 10 on
    // 100 and 5 on 105, while y 8 becomes 58. The box has the size of the bounds, so no scaling
    // enters into it.
    EXPECT_EQ(poly->PagePoints({100, 50, 110, 58}), (TVR_PointArray{{110, 50}, {100, 50}, {105, 58}}));
}

TEST_F(Fields, PictureWithoutStretchIsCentredAndAPictureNeverGetsABackground)
{
    auto pic = add<TVR_FBitmap>(TVR_FBitmap::Class());
    pic->SetStretch(false);
    pic->SeTHAlignment(vrtaCenter);
    pic->SetVAlignment(vrtaMiddle);
    pic->SetTransparent(false);
    pic->SetBitmap(QImage(38, 38, QImage::Format_RGB32)); // about 10 mm at 96 dpi
    pic->FieldRenderAt({0, 0, 40, 20}, renderer.get());
    // The earlier SetTransparent(false) does not last: after the render the picture counts as
    // transparent, and no rectangle was drawn behind it.
    EXPECT_TRUE(pic->GetTransparent());
    ASSERT_EQ(canvas()->ops("stretch").size(), 1);
    const TVR_Rect r = canvas()->ops("stretch").at(0).rect;
    // Only the centre is checked, 20 of 40 across and 10 of 20 down, so the test does not depend
    // on the exact size the pixels convert to.
    EXPECT_NEAR((r.Left + r.Right) / 2, 20, 1e-9);
    EXPECT_NEAR((r.Top + r.Bottom) / 2, 10, 1e-9);
    EXPECT_TRUE(canvas()->ops("rect").isEmpty());

    // Without a picture only the border is drawn.
    auto empty = add<TVR_FBitmap>(TVR_FBitmap::Class());
    empty->SetHasBorder(true);
    empty->FieldRenderAt({0, 0, 40, 20}, renderer.get());
    // The count is still 1 from the first picture, which shows that the empty one added no
    // stretch; the single rectangle is its border.
    EXPECT_EQ(canvas()->ops("stretch").size(), 1);
    EXPECT_EQ(canvas()->ops("rect").size(), 1);
}

TEST_F(Fields, TextsComeFromTheWindowAndFollowTheirFlags)
{
    auto text = add<TVR_FText>(TVR_FText::Class());
    text->SetFieldCode(7);
    text->SetOrgText("designed");
    // No callback is set yet, so this render shows the field's own text, and the next one shows
    // the text supplied for code 7.
    text->FieldRenderAt({0, 0, 30, 5}, renderer.get());
    report.OnReadTextField = [](TVReportBase *, int code, QString &t) {
        if (code == 7)
            t = "supplied";
    };
    text->FieldRenderAt({0, 0, 30, 5}, renderer.get());
    auto drawn = canvas()->ops("text");
    ASSERT_EQ(drawn.size(), 2);
    EXPECT_EQ(drawn.at(0).text, "designed");
    EXPECT_EQ(drawn.at(1).text, "supplied");
    // The flags are compared as a whole, so one extra flag fails the test as surely as a missing
    // one.
    EXPECT_EQ(drawn.at(1).flags, vrdtNoPrefix | vrdtLeft | vrdtVCenter | vrdtSingleLine);

    // Multi-line turns the two characters backslash-n into a line break; off, they stay.
    text->SetOrgText("a\\nb");
    // The field still has code 7, which the callback answers, so the callback is removed before
    // the field's own text is checked.
    report.OnReadTextField = nullptr;
    EXPECT_EQ(text->GetFormatedText(), "a\\nb");
    text->SetMultiLine(true);
    text->SetWordWrap(true);
    EXPECT_EQ(text->GetFormatedText(), "a\r\nb");
    // Masking both bits checks two things at once: word break is on and single line is off.
    EXPECT_EQ(text->GetTextRenderFlags("x", renderer.get(), {}) & (vrdtSingleLine | vrdtWordBreak), vrdtWordBreak);
}

TEST_F(Fields, ReadingDirectionFollowsTheModeAndThePrintLanguage)
{
    auto text = add<TVR_FText>(TVR_FText::Class());
    text->SetHAlignment(vrtaBidi);
    report.SetPrintLang(vrdRightToLeft);
    struct Case {
        TVR_BiDiMode mode;
        bool rtl;
    };
    // Printing is right to left throughout the loop. The mode decides the reading flag, and an
    // explicit left-to-right mode turns it off, but the alignment to the right edge stays in all
    // three cases.
    for (const Case c : {Case{vrbdBiDi, true}, Case{vrbdLeftToRight, false}, Case{vrbdRightToLeft, true}}) {
        text->SetBiDiMode(c.mode);
        const int flags = text->GetTextRenderFlags("x", renderer.get(), {});
        EXPECT_EQ(bool(flags & vrdtRtlReading), c.rtl) << c.mode;
        EXPECT_TRUE(flags & vrdtRight); // the start of a right-to-left line is its right edge
    }
    report.SetPrintLang(vrdLeftToRight);
    text->SetBiDiMode(vrbdBiDi);
    // Neither bit may be set: with left-to-right printing, the bidi mode and the bidi alignment
    // both fall back to the left.
    EXPECT_FALSE(text->GetTextRenderFlags("x", renderer.get(), {}) & (vrdtRtlReading | vrdtRight));
}

TEST_F(Fields, ExpandableTextIsMeasuredBeforeItIsDrawnOnce)
{
    auto text = add<TVR_FText>(TVR_FText::Class());
    text->SetOrgText("a long text that does not fit");
    text->SetCanExpand(true);
    // Makes the recording canvas answer that the text does not fit. The field must ask once, draw
    // once, and mark the cut with an ellipsis.
    canvas()->fits = false;
    text->FieldRenderAt({0, 0, 10, 5}, renderer.get());
    EXPECT_EQ(canvas()->fitQuestions, 1);
    ASSERT_EQ(canvas()->ops("text").size(), 1);
    EXPECT_TRUE(canvas()->ops("text").at(0).flags & vrdtEndEllipsis);

    // The painter canvas answers the question without putting anything on the page.
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TVR_PainterRenderer engine(&painter);
    EXPECT_FALSE(engine.GetRenderCanvas()->CanDrawText("a long text that does not fit", {0, 0, 10, 5}, vrdtSingleLine));
    EXPECT_TRUE(engine.GetRenderCanvas()->CanDrawText("a", {0, 0, 40, 10}, vrdtSingleLine));
    painter.end();
    // ASSERT leaves the test at the first coloured pixel, which avoids up to 40,000 failure
    // messages.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(Fields, ZoomScalesTheFieldFont)
{
    auto text = add<TVR_FText>(TVR_FText::Class());
    text->SetOrgText("x");
    TVR_Font f;
    f.Name = "DejaVu Sans";
    f.Size = 10;
    text->SetFont(f);
    renderer->SetZoomFactor(150);
    text->FieldRenderAt({0, 0, 30, 10}, renderer.get());
    // 10 points at a zoom of 150 percent are drawn as 15 points.
    EXPECT_EQ(canvas()->font.pointSizeF(), 15);
}

TEST_F(Fields, TemplatesAreFilledByFieldCode)
{
    auto mv = add<TVR_FMultiValueText>(TVR_FMultiValueText::Class());
    report.OnReadTextField = [](TVReportBase *, int code, QString &t) {
        if (code == 12)
            t = "Ali";
    };
    struct Case {
        QString tmpl, start, expected;
    };
    // Code 13 gets no answer from the callback, so it leaves nothing and two spaces meet. A marker
    // that is never closed is dropped and the "12" after it stays as text. In the third case the
    // opening marker is given in hex while the closing one stays "}}", and "x", not being a code,
    // prints as nothing.
    const QList<Case> cases{
        {"Dear {{12}}, your code {{13}} is ready", "{{", "Dear Ali, your code  is ready"},
        {"Name: {{12", "{{", "Name: 12"},
        {"[[12}} and [[x}}", "0x5B5B", "Ali and "},
        {"one\\ntwo", "{{", "one\r\ntwo"},
    };
    for (const Case &c : cases) {
        TVR_PropList props;
        mv->GetPropNamesAndValues(props, nullptr);
        for (auto &p : props)
            if (p.first == "FieldStart")
                p.second = c.start;
            else if (p.first == "Text")
                p.second = c.tmpl;
            else if (p.first == "TreatNewLine")
                p.second = "1";
        // One field serves all the cases, so each pass writes its own marker and template over
        // those of the pass before.
        mv->SetPropNamesAndValues(props, nullptr);
        EXPECT_EQ(mv->GetFormatedText(), c.expected) << c.tmpl.toStdString();
    }
    EXPECT_EQ(HexDelimiterToText("0x5B5B"), "[[");
    // Digits are taken in pairs and the prefix may be in capitals: 41 gives "A", and the single 5
    // left over becomes character 5.
    EXPECT_EQ(HexDelimiterToText("0X415"), QString("A") + QChar(5));
}

TEST_F(Fields, SystemFieldsPrintPagesRowsAndDates)
{
    report.setPage(3, 10);
    auto pot = std::dynamic_pointer_cast<TVR_FSystem>(sec->AddField(TVR_FPageOfTotal::Class()));
    EXPECT_EQ(pot->GetFormatedText(), "(3 / 10)");
    pot->SetTextFormat("%s of %d");
    // Only %d is a placeholder, so %s stays as typed; the first %d takes the page number, 3, and
    // the total has no place to go.
    EXPECT_EQ(pot->GetFormatedText(), "%s of 3");
    auto date = std::dynamic_pointer_cast<TVR_FSystem>(sec->AddField(TVR_FPrintDate::Class()));
    date->SetTextFormat("yyyy");
    EXPECT_EQ(date->GetFormatedText(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(date->GetTextRenderFlags("x", renderer.get(), {}) & vrdtSingleLine, vrdtSingleLine);
}

TEST_F(Fields, SpecialTextsSwitchMultiLineAfterLoading)
{
    auto wrap = add<TVR_FText>(TVR_FText::Class());
    wrap->SetOrgText("a\\nb");
    auto expand = add<TVR_FText>(TVR_FText::Class());
    expand->SetOrgText("long\\ex");
    // Loading looks for marks in the text itself: backslash-n switches on multi-line and word
    // wrap, and backslash-ex switches on expanding as well.
    report.AfterLoadRep();
    EXPECT_TRUE(wrap->GetMultiLine() && wrap->GetWordWrap() && !wrap->GetCanExpand());
    EXPECT_TRUE(expand->GetMultiLine() && expand->GetWordWrap() && expand->GetCanExpand());
}

TEST_F(Fields, EveryFieldTypeSurvivesADesignRoundTrip)
{
    auto storage = CreateReportStorage_Ini(true, &report);
    TVR_Section *details = report.Page()->GetMainDetails()->GetDetails();
    auto line = VrCreateLine(details, 2, vrpsDash, 0, 0, 30, 2, 0x0000FF, vrhfaNone);
    auto rect = VrCreateRect(details, 1, vrpsSolid, 0, 5, 30, 10, 0x00FF00, vrbsCross, vrhfaNone);
    rect->SetShadowWidth(3);
    // The rectangle is made opaque so that its cross fill takes part in the comparison below,
    // which skips the fill style of transparent fields.
    rect->SetTransparent(false);
    auto round = std::dynamic_pointer_cast<TVR_FRoundedRect>(details->AddField(TVR_FRoundedRect::Class()));
    round->SetRoundWidth(2.5);
    auto poly = std::dynamic_pointer_cast<TVR_FPolygon>(details->AddField(TVR_FPolygon::Class()));
    poly->SetPolygon({{0, 0}, {10, 0}, {5, 8.5}});
    details->AddField(TVR_FEllipse::Class());
    VrCreateBitmap(details, 1614, false, 0, 0, 20, 20, true);
    // A semicolon, quotes, a line break and Arabic letters are the characters an ini file could
    // lose or misread, so they are put into one text.
    auto text = VrCreateText(details, 10001, QString::fromUtf8("فاتورة; \"x\"\r\nسطر"), 0, 0, 50, 8, vrtaRight,
                             vrtaTop, vrhfaCenter);
    text->SetMultiLine(true);
    auto data = VrCreateData(details, 3, vrtaCenter, 0, 0, 20, 5, vrtaBottom, vrhfaNone);
    data->SetTextFmtType(4);
    auto mv = std::dynamic_pointer_cast<TVR_FMultiValueText>(details->AddField(TVR_FMultiValueText::Class()));
    mv->SetFldStart("[[");
    details->AddField(TVR_FPageOfTotal::Class());
    auto bar = std::dynamic_pointer_cast<TVR_FBarCode>(details->AddField(TVR_FBarCode::Class()));
    bar->SetBarCodeType(vrbtCodeEAN13);
    auto qr = std::dynamic_pointer_cast<TVR_FQRCode>(details->AddField(TVR_FQRCode::Class()));
    qr->SetEncoding(vqrUTF8BOM);

    // Flattens a section into lines such as "1: Name=value", so a lost or reordered field shows up
    // as well as a changed value. The name and the value are filled in by one arg call, so a
    // percent sign in either is not taken for a placeholder.
    auto props = [](TVR_Section *s) {
        QStringList out;
        for (int i = 0; i < s->GetCount(); ++i) {
            TVR_PropList l;
            s->GetFields(i)->GetPropNamesAndValues(l, nullptr);
            // A transparent field has no fill: its fill style is read back as clear.
            const bool transparent = PropValue(l, "Transparent") == "1";
            for (const auto &p : l)
                if (!(transparent && p.first == "FillStyle"))
                    out << QString("%1: %2=%3").arg(i).arg(p.first, p.second);
        }
        return out;
    };
    const QStringList before = props(details);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(report.SaveToStream(buffer));
    // Saving leaves the position at the end of the buffer, and loading from there would find
    // nothing to read.
    buffer.seek(0);
    ASSERT_TRUE(report.LoadFromStream(buffer));
    // The section is fetched again instead of reusing the pointer taken before the load.
    details = report.Page()->GetMainDetails()->GetDetails();
    const QStringList after = props(details);
    // Stops here if the sizes differ, because the loop below reads both lists by the same index.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after.at(i).toStdString(), before.at(i).toStdString());
    // Index 6 is the text: line, rectangle, rounded rectangle, polygon, ellipse and bitmap were
    // added before it. The shared pointer kept from before the load holds the original to compare
    // with.
    EXPECT_EQ(std::dynamic_pointer_cast<TVR_FText>(details->GetFields(6))->GetOrgText(), text->GetOrgText());
}

TEST_F(Fields, AVersionLessDesignKeepsTheFontOfATextInOneLine)
{
    auto storage = CreateReportStorage_Ini(true, &report);
    // The design has no version entry, and its font is one line of name, size, style and colour.
    // The text is in hex, so 0x4142 reads back as "AB".
    const QByteArray design = "[REPORT]\r\nPaperSize=4\r\n[HEADER]\r\nCount=1\r\nF1-FieldType=8\r\n"
                              "F1-Bounds=0, 0, 40, 8\r\nF1-Font=Tahoma,12,1,255\r\nF1-Text=0x4142\r\n"
                              "[FOOTER]\r\nCount=0\r\n[DETAILS]\r\nCount=0\r\n";
    QBuffer buffer;
    // The data has to be set before the buffer is opened, since QBuffer ignores setData while it
    // is open.
    buffer.setData(design);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(report.LoadFromStream(buffer));
    ASSERT_EQ(report.Page()->GetHeader()->GetCount(), 1);
    auto text = std::dynamic_pointer_cast<TVR_FText>(report.Page()->GetHeader()->GetFields(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetOrgText(), "AB");
    EXPECT_EQ(text->GetFont().Name, "Tahoma");
    EXPECT_EQ(text->GetFont().Size, 12);
    EXPECT_EQ(text->GetFont().Style, 1);
    EXPECT_EQ(text->GetFont().Color, 255u);
}

TEST_F(Fields, BuildersChooseLineTypesBordersAndFonts)
{
    struct Case {
        double w, h;
        TVR_LineType type;
    };
    // The type follows from the proportions: 1 by 30 is vertical, 30 by 1 is horizontal, and 30 by
    // 20, thin in neither direction, is diagonal.
    for (const Case c : {Case{1, 30, vrltVertical}, Case{30, 1, vrltHorizontal}, Case{30, 20, vrltDiagonal}})
        EXPECT_EQ(VrCreateLine(sec, 1, vrpsSolid, 0, 0, c.w, c.h, 0, vrhfaNone)->GetLineType(), c.type);
    // The builder derives switches from styles: a clear border style gives no border, and a clear
    // fill gives a transparent field.
    EXPECT_FALSE(VrCreateRect(sec, 1, vrpsClear, 0, 0, 10, 10, 0, vrbsClear, vrhfaNone)->GetHasBorder());
    EXPECT_TRUE(VrCreateRect(sec, 1, vrpsSolid, 0, 0, 10, 10, 0, vrbsClear, vrhfaNone)->GetTransparent());

    TVR_Font def;
    def.Name = "Noto Naskh Arabic";
    def.Size = 14;
    // The default font has to be set before the field is created, because the builder gives it to
    // the new text.
    sec->SetDefFont(def);
    auto text = std::dynamic_pointer_cast<TVR_FText>(VrCreateField(sec, vrftText, vrtaRight, 0, 0, 10, 5, vrtaTop, vrhfaNone));
    EXPECT_EQ(text->GetFont().Name, "Noto Naskh Arabic");
    EXPECT_EQ(text->GetHAlignment(), vrtaRight);
    EXPECT_TRUE(VrCreateField(sec, vrftRect, vrtaRight, 0, 0, 10, 5, vrtaTop, vrhfaCenter));
    // An unknown type number yields a null pointer, so a caller has to check the result before
    // using it.
    EXPECT_FALSE(VrCreateField(sec, 99, 0, 0, 0, 1, 1, 0, vrhfaNone));
}

TEST_F(Fields, AFormatFunctionIsAskedForOnceAndFormatsTheText)
{
    auto text = add<TVR_FText>(TVR_FText::Class());
    text->SetOrgText("150.5");
    text->SetTextFmtType(1); // amounts in words, in the program
    int asked = 0;
    report.OnReadTextFmtFunc = [&](TVReportBase *, int type, TVR_TxtFormatFunc &func) {
        ++asked;
        if (type == 1)
            func = [](const QString &v) { return QString("<%1>").arg(v); };
    };
    EXPECT_EQ(text->GetFormatedText(), "<150.5>");
    // The second call gives the same text while the count stays at 1, so the field keeps the
    // function it was given instead of asking again.
    EXPECT_EQ(text->GetFormatedText(), "<150.5>");
    EXPECT_EQ(asked, 1);

    auto plain = add<TVR_FText>(TVR_FText::Class());
    plain->SetOrgText("150.5");
    EXPECT_EQ(plain->GetFormatedText(), "150.5");
    EXPECT_EQ(asked, 1); // type 0 asks for nothing
}
