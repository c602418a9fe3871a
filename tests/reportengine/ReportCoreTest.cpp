// Report objects: the texts they answer by field code, printing and previewing, designs
// built for tables.

#include "TestFields.h"

#include "foundation/ScopedHook.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportTable.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace report;

namespace {

class ReportCoreTest : public ::testing::Test {
protected:
    void SetUp() override { test::registerTestFields(); }
};

QList<test::TextField *> fieldsOf(TVR_Section *sec, int type = -1)
{
    QList<test::TextField *> list;
    for (int i = 0; i < sec->GetCount(); ++i)
        if (type < 0 || sec->GetFields(i)->GetFieldType() == type)
            // Lines and frames the header draws are fields of other kinds.
            if (auto *f = dynamic_cast<test::TextField *>(sec->GetFields(i).get()))
                list.append(f);
    return list;
}

TVR_Field *byCode(TVR_Section *sec, int code)
{
    for (int i = 0; i < sec->GetCount(); ++i)
        if (sec->GetFields(i)->GetFieldCode() == code)
            return sec->GetFields(i).get();
    return nullptr;
}

} // namespace

TEST_F(ReportCoreTest, CompanyBranchTitleUserAndPrintTimeCodes)
{
    ScopedHook<std::function<QString(bool, int, TLangOption)>> company(
        FCompanyRepFldData, [](bool branch, int pos, TLangOption lang) {
            return QString("%1-%2-%3").arg(branch ? "branch" : "company").arg(pos).arg(lang == loArabic ? "ar" : "en");
        });
    QWidget owner;
    owner.setWindowTitle("Stock list");
    auto core = TReportCore::Make<TReportCore>(&owner);
    struct Case {
        int code;
        QString text;
    };
    const QList<Case> cases = {{1601, "company-1-en"}, {1610, "company-10-en"}, {1611, "company-11-en"},
                               {1732, "branch-32-en"},  {10001, "Stock list"},  {1633, ""},
                               {999, ""}};
    for (const Case &c : cases) {
        QString text = "designed";
        core->RepReadTextField(c.code, text);
        EXPECT_EQ(text, c.text) << c.code;
    }
    QString now;
    core->RepReadTextField(10003, now);
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(DateStr()) + R"( - \d\d:\d\d:\d\d$)").match(now).hasMatch())
        << now.toStdString();

    // The owner's handler has the last word, even with an empty text; code 0 is never asked.
    QList<int> asked;
    core->FOnReadTextField = [&](int code, QString &text) {
        asked.append(code);
        text.clear();
    };
    QString text = "x";
    core->GetReport()->ReportReadTextField(-1, 1601, text);
    core->GetReport()->ReportReadTextField(-1, 0, text);
    EXPECT_EQ(asked, QList<int>({1601}));
}

TEST_F(ReportCoreTest, NoRowsMeansNoPrintAndNoPreview)
{
    int rows = 0;
    int built = 0;
    TRepPropsData props;
    props.POnGetRowsCount = [&] { return rows; };
    props.POnCreateReport = [&](TRepStyle &) { ++built; };
    auto core = TReportCore::Make<TReportCore>(nullptr, &props);
    auto recorder = std::make_shared<test::RecordingRenderer>();
    core->PrintReport(recorder);
    EXPECT_EQ(core->PreviewReport(), nullptr);
    EXPECT_EQ(recorder->docs, 0);
    EXPECT_EQ(built, 0) << "nothing is built for no rows";

    rows = 3;
    core->PrintReport(recorder);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(recorder->docs, 1);
    EXPECT_EQ(core->GetReport()->GetRenderEngine(), nullptr) << "the engine in place before is put back";
    // The standard header and footer were built into their sections.
    TVR_Page *page = core->GetReport()->Page();
    EXPECT_NE(byCode(page->GetHeader(), 10001), nullptr);
    EXPECT_NE(byCode(page->GetHeader(), 1601), nullptr);
    EXPECT_EQ(fieldsOf(page->GetFooter(), vrftPageOfTotal).size(), 1);
}

TEST_F(ReportCoreTest, LabelAndPeriodTexts)
{
    const QList<QPair<QString, QString>> labels = {{"  Name ", "Name: "}, {"Total:", "Total: "}, {"   ", ""}, {"", ""}};
    for (const auto &[in, out] : labels)
        EXPECT_EQ(TReportCore::ac(in), out) << in.toStdString();
    EXPECT_EQ(TReportCore::GetDateInfo(0, 0), "");
    EXPECT_TRUE(TReportCore::GetDateInfo(45000, 0).endsWith("RepTillNow"));
    EXPECT_TRUE(TReportCore::GetDateInfo(0, 45000).startsWith("RepPeriod RepUntil"));
}

namespace {

// A table report over fixed columns, with the page's net width given in pixels.
struct TableSetup {
    QList<int> widths;
    QList<bool> visible;
    QList<bool> totals;
    TRepPropsData props;
    std::shared_ptr<TReportTable> table;

    TableSetup(QList<int> w, double netWidthPx, bool multiRow, QList<bool> vis = {}, QList<bool> tot = {})
        : widths(std::move(w)), visible(std::move(vis)), totals(std::move(tot))
    {
        props.POnGetColsCount = [this] { return int(widths.size()); };
        props.POnGetColWidth = [this](int c) { return widths.value(c); };
        props.POnIsColVisible = [this](int c) { return visible.value(c, true); };
        props.POnIsColHaveTotal = [this](int c) { return totals.value(c, false); };
        props.POnSetRepStyle = [netWidthPx, multiRow](TRepStyle &rs) {
            rs.PaperWidth = float(Pix2mm(netWidthPx) + 20);
            rs.MultyRowPages = multiRow;
        };
        table = TReportCore::Make<TReportTable>(nullptr, &props);
    }
    TVReport *rep() const { return table->GetReport(); }
};

} // namespace

TEST_F(ReportCoreTest, ColumnsThatDoNotFitGoToFurtherRowPages)
{
    struct Case {
        QList<int> widths;
        QList<QList<int>> pages; // the data field codes of each row page
    };
    const QList<Case> cases = {
        {{100, 100, 100}, {{0, 1}, {2}}},
        {{300, 100}, {{0}, {1}}},       // wider than the page: a page of its own, none empty before it
        {{100, 300, 100}, {{0}, {1}, {2}}},
        {{100, 100}, {{0, 1}}},
    };
    for (const Case &c : cases) {
        TableSetup t(c.widths, 250, true);
        ASSERT_TRUE(t.table->DoCreateReport(t.table->Rs));
        ASSERT_EQ(t.rep()->GetPagesRowsDataCount(), c.pages.size()) << c.widths.size();
        for (int p = 0; p < c.pages.size(); ++p) {
            QList<int> codes;
            for (auto *f : fieldsOf(t.rep()->GetPagesRowsData(p)->GetDetailsBand(), vrftDbText))
                codes.append(f->GetFieldCode());
            EXPECT_EQ(codes, c.pages[p]) << "page " << p;
        }
    }
}

TEST_F(ReportCoreTest, OnePageTableScalesVisibleColumnsToTheNetWidth)
{
    TableSetup t({50, 100, 50}, 400, false, {true, false, true});
    ASSERT_TRUE(t.table->DoCreateReport(t.table->Rs));
    TVR_SectionMain *main = t.rep()->Page()->GetMainDetails();
    const auto built = fieldsOf(main->GetDetailsBand(), vrftDbText);
    // A design that stands is there (a save goes on), and it is not built again.
    EXPECT_TRUE(t.table->DoCreateReport(t.table->Rs));
    const auto data = fieldsOf(main->GetDetailsBand(), vrftDbText);
    EXPECT_EQ(data, built);
    ASSERT_EQ(data.size(), 2) << "a hidden column gets no field";
    const double nw = t.rep()->Page()->NetWidth();
    EXPECT_NEAR(data[0]->GetWidth() + 2 + data[1]->GetWidth() + 2, nw, 1e-3);
    EXPECT_NEAR(data[0]->GetWidth(), data[1]->GetWidth(), 1e-3);
    // Captions sit at the bottom of the table header, one per visible column.
    const auto captions = fieldsOf(main->GetHeader(), vrftText);
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0]->GetFieldCode(), 2000);
    EXPECT_EQ(captions[1]->GetFieldCode(), 2002);
    EXPECT_NEAR(captions[0]->GetTop() + captions[0]->GetHeight() + 0.5, main->GetHeader()->GetHeight(), 1e-3);

    // Without scaling, the expand column takes what is left of the width.
    TableSetup narrow({50, 50}, 400, false);
    narrow.props.POnSetRepStyle = [](TRepStyle &rs) {
        rs.PaperWidth = float(Pix2mm(400) + 20);
        rs.ExpandToFitPage = false;
        rs.ExpandColIndex = 1;
    };
    narrow.table = TReportCore::Make<TReportTable>(nullptr, &narrow.props);
    ASSERT_TRUE(narrow.table->DoCreateReport(narrow.table->Rs));
    ASSERT_EQ(narrow.table->Rs.DetailsWidth.size(), 2u);
    EXPECT_NEAR(narrow.table->Rs.DetailsWidth[0], Pix2mm(50), 1e-3);
    EXPECT_NEAR(narrow.table->Rs.DetailsWidth[1], Pix2mm(350), 1e-3);
}

// A page narrower than the grid shrinks every column alike; a column whose texts or
// caption would then be cut takes the room it needs from the columns with room to spare,
// as far as they have it, and the table keeps its width.
TEST_F(ReportCoreTest, PrintedColumnsWidenToTheirTextsFromTheRoomOthersSpare)
{
    const QString code = QStringLiteral("301-00001 / 305-00001 / 16/12/2026");
    const QString wide = code + QStringLiteral(" ") + code + QStringLiteral(" ") + code;
    struct Case {
        const char *Name;
        QList<int> Widths;
        QStringList Texts; // one row, a text a column
        bool Whole;        // every text fits its printed column
        bool Moved;        // the widths differ from the grid's shares
    };
    const Case cases[] = {
        {"a code cut in the narrow column", {300, 60}, {QStringLiteral("a"), code}, true, true},
        {"nothing cut", {300, 300}, {QStringLiteral("a"), QStringLiteral("b")}, true, false},
        {"no room anywhere", {100, 100}, {wide, wide}, false, false},
        {"what room there is", {300, 60}, {QStringLiteral("a"), wide}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TableSetup t(c.Widths, 300, false);
        t.props.POnGetSql = [] { return QStringLiteral("SELECT 1"); };
        t.props.POnCreateRepDataFunc = [&c](const QString &) {
            auto data = std::make_unique<TMemoryRecordSet>();
            data->SetFieldsCount(int(c.Texts.size()));
            data->SetRowCount(1);
            for (int i = 0; i < c.Texts.size(); ++i) {
                data->SetFieldType(i, ftString);
                data->SetStringValue(0, i, c.Texts[i]);
            }
            return std::unique_ptr<TAbstractRecordSet>(std::move(data));
        };
        t.table = TReportCore::Make<TReportTable>(nullptr, &t.props);
        t.table->DisplayReport();
        ASSERT_EQ(t.table->RepRowsCount(), 1);
        ASSERT_TRUE(t.table->DoCreateReport(t.table->Rs));
        const auto &w = t.table->Rs.DetailsWidth;
        ASSERT_EQ(w.size(), 2u);
        const double nw = t.rep()->Page()->NetWidth();
        EXPECT_NEAR(w[0] + w[1], nw, 1e-3);
        bool whole = true;
        for (int i = 0; i < 2; ++i)
            whole = whole && TextWidthMm(c.Texts[i], QString(), 10, false) + 2 <= w[size_t(i)];
        EXPECT_EQ(whole, c.Whole) << w[0] << " " << w[1];
        const double share = nw * c.Widths[1] / (c.Widths[0] + c.Widths[1]);
        EXPECT_EQ(std::abs(w[1] - share) > 0.01, c.Moved) << w[1] << " against " << share;
        // The printed fields stand where the widths put them.
        const auto data = fieldsOf(t.rep()->Page()->GetMainDetails()->GetDetailsBand(), vrftDbText);
        ASSERT_EQ(data.size(), 2);
        EXPECT_NEAR(data[1]->GetLeft(), w[0] + 1, 1e-3);
        EXPECT_NEAR(data[1]->GetWidth(), w[1] - 2, 1e-3);
    }
}

// A heading printed over several columns (a group's caption) needs their widths together:
// where they are too narrow for it, they take the room from the others, alike.
TEST_F(ReportCoreTest, AHeadingOverSeveralColumnsWidensThemTogether)
{
    struct Case {
        const char *Name;
        QString Heading;
        bool Moved;
    };
    const Case cases[] = {
        {"a group heading wider than its two columns", QStringLiteral("Balances Trial Balance"), true},
        {"a group heading that fits", QStringLiteral("Debit"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TableSetup t({300, 60, 60}, 420, false);
        t.table->FOnGetColSpans = [&c] { return QList<TColSpanText>{{1, 2, c.Heading, 12, true}}; };
        ASSERT_TRUE(t.table->DoCreateReport(t.table->Rs));
        const auto &w = t.table->Rs.DetailsWidth;
        ASSERT_EQ(w.size(), 3u);
        EXPECT_NEAR(w[0] + w[1] + w[2], t.rep()->Page()->NetWidth(), 1e-3);
        // The heading's cell is 1 mm narrower than its columns together.
        EXPECT_LE(TextWidthMm(c.Heading, QString(), 12, true), w[1] + w[2] - 1);
        EXPECT_NEAR(w[1], w[2], 1e-3);
        EXPECT_EQ(std::abs(w[0] - 420 * 300 / 420.0 * 25.4 / 96) > 0.01, c.Moved) << w[0];
    }
}

TEST_F(ReportCoreTest, TotalCellsGetBordersWhereTheTotalsEnd)
{
    // Column 0 has a total, column 1 not: a right edge after the first total cell; column
    // 2, the last on the page, always gets one.
    TableSetup t({100, 100, 100}, 600, false, {}, {true, false, true});
    ASSERT_TRUE(t.table->DoCreateReport(t.table->Rs));
    TVR_Section *footer = t.rep()->Page()->GetMainDetails()->GetFooter();
    const auto texts = fieldsOf(footer, vrftText);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0]->GetFieldCode(), 5000);
    EXPECT_EQ(texts[1]->GetFieldCode(), 5002);
    QList<double> verticalEdges;
    for (auto *f : fieldsOf(footer, vrftLine))
        if (f->Prop("LineType") == "1")
            verticalEdges.append(f->GetLeft());
    const auto &w = t.table->Rs.DetailsWidth;
    const QList<double> expected = {0, w[0], w[0] + w[1], w[0] + w[1] + w[2]};
    ASSERT_EQ(verticalEdges.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(verticalEdges[i], expected[i], 1e-3) << i;
}

TEST_F(ReportCoreTest, CellTextsTotalsAndCaptions)
{
    // The amount of row 1 is a database null.
    struct WithNull : TMemoryRecordSet {
        QVariant GetValue(qint64 Row, int FieldIndex) override
        {
            return Row == 1 && FieldIndex == 0 ? QVariant() : TMemoryRecordSet::GetValue(Row, FieldIndex);
        }
    };
    auto data = std::make_unique<WithNull>();
    data->SetFieldsCount(2);
    data->SetRowCount(2);
    data->SetFieldType(0, ftNumeric);
    data->SetFieldType(1, ftString);
    data->SetFloatValue(0, 0, 2.5);
    data->SetStringValue(0, 1, "a");
    data->SetStringValue(1, 1, "b");
    TMemoryRecordSet *raw = data.get();

    TRepPropsData props;
    props.POnGetSql = [] { return QString("SELECT 1"); };
    props.POnCreateRepDataFunc = [&data](const QString &) { return std::unique_ptr<TAbstractRecordSet>(std::move(data)); };
    props.POnIsColHaveTotal = [](int c) { return c == 0; };
    props.POnGetColCaption = [](int c) { return QString("Col %1").arg(c); };
    QList<QVariant> seen;
    props.POnGetGridColText = [&](int col, int row, const QVariant &v) {
        seen.append(v);
        if (col == 1 && row == 1)
            throw std::runtime_error("bad");
        return v.toString();
    };
    auto table = TReportCore::Make<TReportTable>(nullptr, &props);
    table->DisplayReport();
    ASSERT_EQ(table->GetData(), raw);
    EXPECT_EQ(table->RepRowsCount(), 2);
    EXPECT_TRUE(table->GetTotalsReady());
    EXPECT_DOUBLE_EQ(table->GetColSum(0), 2.5);
    EXPECT_DOUBLE_EQ(table->GetColSum(5), 0);

    EXPECT_EQ(table->GetCellText(0, 1), "0") << "a null amount reaches the callback as 0";
    EXPECT_EQ(table->GetCellText(1, 1), "c=1, r=1") << "a failing callback names the cell";
    QString text;
    table->RepReadTextField(2001, text);
    EXPECT_EQ(text, "Col 1");
    table->RepReadTextField(4000, text);
    EXPECT_EQ(text, "2.50");
    table->RepReadTextField(4007, text);
    EXPECT_EQ(text, "") << "no total outside the columns";
}

TEST_F(ReportCoreTest, RollLayoutEndsAfterItsContent)
{
    TRepPropsData props;
    props.POnGetColsCount = [] { return 6; };
    props.POnIsColVisible = [](int c) { return c != 2; };
    props.POnGetColCaption = [](int c) { return QString("Caption %1").arg(c); };
    auto table = TReportCore::Make<TReportTable>(nullptr, &props);
    table->CreateReportThermal(table->Rs);
    TVR_Page *page = table->GetReport()->Page();
    const double r = Pix2mm(22) + 0.1;
    const double needed = page->GetHeader()->GetHeight() + 5 * r + page->GetFooter()->GetHeight() + 2 * r;
    EXPECT_EQ(table->GetReport()->GetPaperWidth(), 80);
    EXPECT_NEAR(page->NetHeight(), needed, 1e-6) << "the page is no taller than its content";
    EXPECT_NEAR(page->GetHeader()->GetHeight(), 0.26 + 6.5 + 7.1 + 8 + 6.1, 1e-6);
    // One caption and one value line per visible column.
    const auto texts = fieldsOf(page->GetDetails(), vrftText);
    const auto values = fieldsOf(page->GetDetails(), vrftDbText);
    ASSERT_EQ(texts.size(), 5);
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(texts[2]->Text, "Caption 3");
    EXPECT_EQ(values[2]->GetFieldCode(), 3);
    EXPECT_NEAR(values[1]->GetTop() - values[0]->GetTop(), r - 1 + 0.1, 1e-6);
}

namespace {

// Where a field of a section prints, by its anchoring (as the renderer places it).
TVR_Rect placedRect(TVR_Field *F, double SecWidth)
{
    double left = 0, right = 0;
    F->Span(SecWidth, left, right);
    return VRect(left, F->GetTop(), right, F->GetTop() + F->GetHeight());
}

bool overlap(const TVR_Rect &A, const TVR_Rect &B)
{
    return A.Left < B.Right - 1e-6 && B.Left < A.Right - 1e-6 && A.Top < B.Bottom - 1e-6 && B.Top < A.Bottom - 1e-6;
}

bool inside(const TVR_Rect &In, const TVR_Rect &Out)
{
    return In.Left >= Out.Left - 1e-6 && In.Right <= Out.Right + 1e-6 && In.Top >= Out.Top - 1e-6
           && In.Bottom <= Out.Bottom + 1e-6;
}

// The lines a text breaks into at a width, word by word, as a wrapping field breaks it.
QStringList wrapped(const QString &Text, const QString &Font, double Size, double Width)
{
    QStringList lines;
    for (const QString &word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && TextWidthMm(lines.last() + QLatin1Char(' ') + word, Font, Size, true) <= Width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines;
}

// The font a standard header's company name is set in and the width of its place when the
// name fits.
std::pair<QString, double> headerNamePlace()
{
    auto core = TReportCore::Make<TReportCore>(nullptr);
    TVR_Section *head = core->GetReport()->Page()->GetHeader();
    RepCreatePageHeader(head, 14);
    TVR_Field *name = byCode(head, 1601);
    if (!name)
        return {};
    TVR_PropList props;
    name->GetPropNamesAndValues(props, nullptr);
    return {PropValue(props, "FontName"), name->GetWidth()};
}

// The shortest run of Words, from the first, wider than Width at Size points in Font, measured
// in the face that prints it: faces differ in width by more than a word, so a name is made to
// be too wide rather than written for one face.
QString widerThan(const QString &Words, const QString &Font, int Size, double Width)
{
    QString run;
    for (const QString &word : Words.split(QLatin1Char(' '))) {
        if (!run.isEmpty())
            run += QLatin1Char(' ');
        run += word;
        if (TextWidthMm(run, Font, Size, true) > Width)
            break;
    }
    return run;
}

} // namespace

TEST_F(ReportCoreTest, TheCompanyNamePrintsWholeInTheStandardHeader)
{
    test::ScopedBuiltinFields builtin;
    const auto [headerFont, namePlace] = headerNamePlace();
    const QString english = QStringLiteral("Al Nakheel Trading and Catering Company for Foodstuffs and General Supplies");
    const QString arabic = QStringLiteral("شركة النخيل للتجارة والإعاشة للمواد الغذائية والتوريدات العامة والمقاولات");
    // Too wide at 15 points, yet whole on one line at the least size a name is set in (10
    // points); the long names too wide for one line at that size.
    const QString littleTooWide = widerThan(english, headerFont, 15, namePlace);
    const QString englishLong = widerThan(english, headerFont, 10, namePlace);
    const QString arabicLong = widerThan(arabic, headerFont, 10, namePlace);
    ASSERT_GT(TextWidthMm(littleTooWide, headerFont, 15, true), namePlace) << littleTooWide.toStdString();
    ASSERT_LT(TextWidthMm(littleTooWide, headerFont, 10, true), namePlace - 1) << littleTooWide.toStdString();
    ASSERT_GT(TextWidthMm(englishLong, headerFont, 10, true), namePlace) << englishLong.toStdString();
    ASSERT_GT(TextWidthMm(arabicLong, headerFont, 10, true), namePlace) << arabicLong.toStdString();
    struct Case {
        const char *Name;
        QString Company, Activity;
        bool Kept;     // the layout as for a name that fits
        int Lines;     // the name's printed lines
    };
    const Case cases[] = {
        {"a short name", QStringLiteral("Dukanor Trading"), QString(), true, 1},
        // Arabic letters print in a taller face: their boxes grow to its line.
        {"a short Arabic name", QStringLiteral("شركة دكانور التجارية"), QStringLiteral("تجارة عامة"), false, 1},
        {"a name a little too wide", littleTooWide, QString(), false, 1},
        {"a long name", englishLong, QString(), false, 2},
        {"a long Arabic name", arabicLong, QString(), false, 2},
        {"a long name over an activity", englishLong, QStringLiteral("Foodstuffs and catering"), false, 2},
        {"a long Arabic name over an activity", arabicLong, QStringLiteral("تجارة المواد الغذائية والإعاشة"), false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedHook<std::function<QString(bool, int, TLangOption)>> company(
            FCompanyRepFldData, [&c](bool, int Pos, TLangOption) {
                return Pos == 1 ? c.Company : Pos == 7 ? c.Activity : Pos == 2 ? QStringLiteral("King Fahd Road") : QString();
            });
        auto core = TReportCore::Make<TReportCore>(nullptr);
        TVR_Page *page = core->GetReport()->Page();
        page->GetHeader()->SetHeight(22);
        page->AdjustSections();
        TVR_Section *head = page->GetHeader();
        RepCreatePageHeader(head, 14);
        const double w = head->GetWidth();

        TVR_Field *name = nullptr;
        QList<std::pair<TVR_Field *, TVR_Rect>> texts, boxes;
        for (int i = 0; i < head->GetCount(); ++i) {
            TVR_Field *f = head->GetFields(i).get();
            const TVR_Rect r = placedRect(f, w);
            // The section holds the company's lines; its boxes end where they always did against it.
            if (f->GetFieldType() == vrftText) {
                EXPECT_LE(r.Bottom, head->GetHeight() + 1e-6) << f->GetFieldCode() << " below its section";
            } else if (f->GetFieldType() == vrftRect) {
                EXPECT_LE(r.Bottom, head->GetHeight() + 0.26 + 1e-6) << "a box below its section";
            }
            if (f->GetFieldType() == vrftRect)
                boxes << std::pair{f, r};
            else
                texts << std::pair{f, r};
            if (f->GetFieldCode() == 1601)
                name = f;
        }
        ASSERT_NE(name, nullptr);
        // Nothing overlaps: the texts and the logo stand apart, each text in one box.
        ASSERT_EQ(boxes.size(), 2);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(overlap(texts[i].second, texts[j].second))
                    << texts[i].first->GetFieldCode() << " over " << texts[j].first->GetFieldCode();
            }
            if (texts[i].first->GetFieldType() == vrftText) {
                EXPECT_TRUE(inside(texts[i].second, boxes[0].second) || inside(texts[i].second, boxes[1].second))
                    << texts[i].first->GetFieldCode() << " out of its box";
            }
        }
        EXPECT_FALSE(overlap(boxes[0].second, boxes[1].second));

        // The name read whole in the printing font at the size it prints.
        TVR_PropList props;
        name->GetPropNamesAndValues(props, nullptr);
        const QString font = PropValue(props, "FontName");
        const double size = PropValue(props, "FontSize").toDouble();
        const bool multi = StrToBooleanDef(PropValue(props, "MultiLine"), false);
        const QStringList lines = multi ? wrapped(c.Company, font, size, name->GetWidth()) : QStringList{c.Company};
        EXPECT_EQ(lines.size(), c.Lines) << lines.join(QLatin1Char('|')).toStdString();
        for (const QString &l : lines) {
            EXPECT_LE(TextWidthMm(l, font, size, true), name->GetWidth()) << l.toStdString() << " at " << size;
        }
        if (multi) {
            EXPECT_LE(lines.size() * TextLineMm(PrintFontMetrics(font, size, true)), name->GetHeight() + 1e-6);
        }
        EXPECT_GE(size, 10);
        // Where the name fits, the header stays as it always was.
        const bool kept = size == 15 && name->GetHeight() == 6 && head->GetHeight() == 22
                          && boxes[0].first->GetHeight() == 22;
        EXPECT_EQ(kept, c.Kept) << size;
        EXPECT_EQ(byCode(head, 1607) != nullptr, c.Lines == 1 || !c.Activity.isEmpty());
    }
}
