// CSV and XLSX exports of a report laid out as a table.

#include "TestFields.h"

#include "reportengine/FileRenderer.h"
#include "reportengine/XLSXCreator.h"
#include "foundation/dates/DateTimeFormatter.h"
#include "foundation/dates/Gregorian.h"
#include "support/TestEnv.h"
#include "support/XlsxText.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <zip.h>

using namespace report;

namespace {

// A report with captions in the header of the main details and one data field per column;
// cells come from a table of texts.
class TableReport {
public:
    // Column c gets field code c, and without lefts it starts at 10 * c mm, so the 10 mm wide
    // columns touch without overlapping. If lefts is given it needs an entry for each caption,
    // because it is indexed by column.
    explicit TableReport(const QStringList &captions, const QList<QStringList> &rows, QList<double> lefts = {})
        : Rows(rows)
    {
        TVR_SectionMain *main = Rep.Page()->GetMainDetails();
        for (int c = 0; c < captions.size(); ++c) {
            const double left = lefts.isEmpty() ? 10.0 * c : lefts[c];
            // A null caption leaves the column without a caption field, while an empty string
            // still creates one with an empty text. Tests of tables without captions pass
            // QString() for this reason.
            if (!captions[c].isNull()) {
                auto cap = std::static_pointer_cast<test::TextField>(main->GetHeader()->AddField(vrftText));
                cap->Text = captions[c];
                cap->AssignBounds(left, 1, 10, 5);
            }
            auto data = main->GetDetails()->AddField(vrftDbText);
            data->AssignBounds(left, 0, 10, 5);
            data->SetFieldCode(c);
        }
        // The lambda holds this, so the object has to stay where it was built while the report can
        // still ask for texts. QList::value() answers a row or code outside the table with an
        // empty text instead of failing.
        Rep.OnReadDataField = [this](TVReportBase *, int row, int code, QString &text) {
            text = Rows.value(row).value(code);
        };
        Rep.SetRowCount(int(rows.size()));
    }
    TVReportBase Rep;
    QList<QStringList> Rows;
};

QByteArray readFile(const QString &name)
{
    QFile f(name);
    // A file that cannot be opened gives an empty array, so a missing export shows up as a failed
    // comparison in the calling test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The entries of a zip file, in order, with their contents.
QList<QPair<QString, QByteArray>> readZip(const QString &name)
{
    QList<QPair<QString, QByteArray>> entries;
    int err = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other, so an inconsistent
    // archive fails to open and yields an empty list.
    zip_t *z = zip_open(QFile::encodeName(name).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // st.size is the uncompressed length, so the buffer takes the whole entry in one read.
        QByteArray data(qsizetype(st.size), '\0');
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // The name in st belongs to the open archive, so it is copied into a QString before
        // zip_close.
        entries.append({QString::fromUtf8(st.name), data});
    }
    zip_close(z);
    return entries;
}

QByteArray entry(const QList<QPair<QString, QByteArray>> &entries, const QString &name)
{
    for (const auto &e : entries)
        if (e.first == name)
            return e.second;
    return {};
}

bool wellFormed(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    // The reader is also at its end after the first error, so the loop stops on broken XML and
    // hasError() then tells the two endings apart.
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

// The cells of the workbook as reference -> text, read the way a spreadsheet reads them.
QMap<QString, QString> workbookCells(const QString &file)
{
    const auto entries = readZip(file);
    // Cells refer to shared strings by position. Each t element is counted as one string here, so
    // the positions are right as long as a shared string consists of a single t.
    QStringList strings;
    QXmlStreamReader sst(entry(entries, "xl/sharedStrings.xml"));
    while (!sst.atEnd())
        if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == u"t")
            strings.append(sst.readElementText());
    QMap<QString, QString> cells;
    QXmlStreamReader sheet(entry(entries, "xl/worksheets/sheet1.xml"));
    // The v element lies inside its c element, so the last reference seen is the one the value
    // belongs to. A cell without v gets no entry in the map.
    QString ref;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == u"c")
            ref = sheet.attributes().value("r").toString();
        else if (sheet.name() == u"v")
            cells[ref] = strings.value(sheet.readElementText().toInt());
    }
    return cells;
}

// Splits CSV text the way LibreOffice does with ";" as separator and the double quote as
// text delimiter.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> lines;
    QStringList line;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes a semicolon or line break is part of the cell. A doubled quote stands for
        // one quote, so the content say ""hi"" reads as say "hi"; a single one ends the quoted
        // part.
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            line.append(cell);
            cell.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            line.append(cell);
            lines.append(line);
            line.clear();
            cell.clear();
            // Skips the line feed of the pair, which would otherwise become the first character of
            // the next line's first cell.
            ++i;
        } else {
            cell += c;
        }
    }
    // A line is added when its CR LF is met, so text after the last CR LF is dropped. An export
    // that forgot its final line break therefore comes out one line short.
    return lines;
}

class TableExportTest : public ::testing::Test {
protected:
    // The static casts to test::TextField in this file rely on the test class being the one
    // registered for vrftText. Repeating the registration for each case adds nothing, as a class
    // already known keeps its place.
    void SetUp() override { test::registerTestFields(); }
    QString path(const QString &name) const { return Dir.filePath(name); }
    // Removed with its contents when the case ends, so no case sees the files of another.
    QTemporaryDir Dir;
};

} // namespace

TEST_F(TableExportTest, CsvIsUtf8WithSignatureSemicolonsAndCrLf)
{
    // The first row starts with an empty cell, which must still produce its separator: the line
    // reads ";b".
    TableReport t({"a", "b"}, {{"", "b"}, {"عربي", "x"}});
    auto csv = CreateRender_CSV(true, &t.Rep);
    csv->SetFileName(path("out.txt"));
    t.Rep.Render();
    EXPECT_EQ(csv->GetFileName(), path("out.csv")) << "the extension becomes the renderer's own";
    // The literal is split after the signature because a hex escape takes as many hex digits as
    // follow: without the split, the "a" of "a;b" would be read as part of \xBF.
    EXPECT_EQ(readFile(path("out.csv")), QByteArray("\xEF\xBB\xBF" "a;b\r\n;b\r\n") + QString("عربي;x\r\n").toUtf8());
}

TEST_F(TableExportTest, CsvCellsWithSeparatorQuoteOrLineBreakStayOneCell)
{
    // One cell for each reason to quote: the separator, a CR LF, the quote itself and a lone line
    // feed at the end of the text.
    const QStringList tricky = {"x;y", "two\r\nlines", "say \"hi\"", "end\n"};
    TableReport t({"h1", "h2", "h3", "h4"}, {tricky});
    auto csv = CreateRender_CSV(true, &t.Rep);
    csv->SetFileName(path("q.csv"));
    t.Rep.Render();
    const QByteArray bytes = readFile(path("q.csv"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> lines = parseCsv(QString::fromUtf8(bytes.mid(3)));
    // Two lines, captions and one row: the CR LF inside the second cell must not start a third.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringList({"h1", "h2", "h3", "h4"}));
    EXPECT_EQ(lines[1], tricky);
}

TEST_F(TableExportTest, CaptionsAreMatchedToColumnsByPlace)
{
    // Columns at 10, 40 and 70 mm written in right-to-left order; captions 2.5 mm left of
    // the first two, 4 mm left of the third (too far to belong to it).
    TVReportBase rep;
    TVR_SectionMain *main = rep.Page()->GetMainDetails();
    for (double left : {70.0, 40.0, 10.0}) {
        auto d = main->GetDetails()->AddField(vrftDbText);
        d->AssignBounds(left, 0, 20, 5);
        // The code repeats the column's left edge, so the order of DataList() can be read off the
        // codes: added as 70, 40, 10, the columns must come out as 10, 40, 70.
        d->SetFieldCode(int(left));
    }
    for (double left : {7.5, 37.5, 66.0}) {
        auto cap = std::static_pointer_cast<test::TextField>(main->GetHeader()->AddField(vrftText));
        cap->Text = QString::number(left);
        cap->AssignBounds(left, 2, 20, 5);
    }
    // A title higher up in the header is no caption.
    auto title = main->GetHeader()->AddField(vrftText);
    // Its left edge equals that of the column at 10 mm, closer than the caption at 7.5 mm.
    // Matching by horizontal distance alone would therefore pick the title.
    title->AssignBounds(10, -5, 20, 5);

    auto csv = CreateRender_CSV(false, &rep);
    // Called directly because the matching needs no output: no file name is set and nothing is
    // rendered.
    csv->FillHeaderList();
    ASSERT_EQ(csv->DataList().size(), 3);
    EXPECT_EQ(csv->DataList()[0]->GetFieldCode(), 10);
    EXPECT_EQ(csv->DataList()[1]->GetFieldCode(), 40);
    EXPECT_EQ(csv->DataList()[2]->GetFieldCode(), 70);
    ASSERT_EQ(csv->HeaderList().size(), 3);
    EXPECT_EQ(csv->HeaderList()[0]->GetFormatedText(), "7.5");
    EXPECT_EQ(csv->HeaderList()[1]->GetFormatedText(), "37.5");
    // A column without a caption keeps a null entry, so both lists stay equally long and the same
    // index means the same column. Code that walks HeaderList() has to allow for null.
    EXPECT_EQ(csv->HeaderList()[2], nullptr);
}

TEST_F(TableExportTest, XlsxHoldsTheNinePartsInOrderAndTheSameCells)
{
    // The texts contain &, <, >, both kinds of quotes and Arabic letters, so both escaping and
    // encoding are exercised.
    TableReport t({"Name & Co", "<b>"}, {{"عربي", "1"}, {"", "x'y\""}});
    auto xlsx = CreateRender_ExcelN(true, &t.Rep);
    xlsx->SetFileName(path("book"));
    t.Rep.Render();
    EXPECT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    const auto entries = readZip(path("book.xlsx"));
    QStringList names;
    for (const auto &e : entries) {
        names.append(e.first);
        EXPECT_TRUE(wellFormed(e.second)) << e.first.toStdString();
    }
    EXPECT_EQ(names, QStringList({"[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "docProps/app.xml",
                                  "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                  "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}));
    // Looks at the raw text as well, since the cells read back through an XML parser below no
    // longer show how they were escaped.
    const QString shared = QString::fromUtf8(entry(entries, "xl/sharedStrings.xml"));
    EXPECT_TRUE(shared.contains("Name &amp; Co"));
    EXPECT_TRUE(shared.contains("&lt;b&gt;"));
    EXPECT_TRUE(QString::fromUtf8(entry(entries, "xl/workbook.xml")).contains("name=\"Sheet1\""));

    const QMap<QString, QString> cells = workbookCells(path("book.xlsx"));
    const QMap<QString, QString> expected = {{"A1", "Name & Co"}, {"B1", "<b>"}, {"A2", "عربي"},
                                             {"B2", "1"},         {"B3", "x'y\""}};
    EXPECT_EQ(cells, expected) << "the empty cell A3 is left out";

    // A second opinion from a real spreadsheet program, taken when one is installed; without it
    // the test ends with the checks above.
    const QString libreoffice = QStandardPaths::findExecutable("libreoffice");
    if (!libreoffice.isEmpty()) {
        QProcess p;
        p.setWorkingDirectory(Dir.path());
        p.start(libreoffice, {"--headless", "--convert-to", "csv", path("book.xlsx"), "--outdir", path("lo")});
        // Waits up to two minutes. A program that fails to start or does not finish in time gives
        // false and ends the test here.
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_TRUE(readFile(path("lo/book.csv")).contains("Name & Co"));
    }
}

// A table wider than its page is laid out as pages of columns side by side: the workbook
// still holds every column, the pages' columns one after the other, with their captions.
TEST_F(TableExportTest, ATableLaidOutAsPagesOfColumnsExportsEveryColumn)
{
    TVReportBase rep;
    const QList<QStringList> rows{{"a1", "b1", "c1"}, {"a2", "b2", "c2"}};
    const QList<QList<int>> pages{{0, 1}, {2}};
    for (const QList<int> &columns : pages) {
        std::shared_ptr<TVR_SectionMain> page = rep.AddRowPage();
        for (int i = 0; i < columns.size(); ++i) {
            auto cap = std::static_pointer_cast<test::TextField>(page->GetHeader()->AddField(vrftText));
            // The caption carries the column's number in the whole table, while the left edge
            // counts from the start of its page. Column 2 thus lies at 0 mm on the second page,
            // just like column 0 on the first, so sorting all columns by left edge alone would mix
            // the pages.
            cap->Text = QStringLiteral("Col %1").arg(columns[i]);
            cap->AssignBounds(10.0 * i, 1, 10, 5);
            auto data = page->GetDetails()->AddField(vrftDbText);
            data->AssignBounds(10.0 * i, 0, 10, 5);
            data->SetFieldCode(columns[i]);
        }
    }
    // rows is captured by reference and must outlive the Render call below.
    rep.OnReadDataField = [&rows](TVReportBase *, int row, int code, QString &text) { text = rows.value(row).value(code); };
    rep.SetRowCount(int(rows.size()));
    auto xlsx = CreateRender_ExcelN(true, &rep);
    xlsx->SetFileName(path("wide"));
    rep.Render();
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    const QMap<QString, QString> expected = {{"A1", "Col 0"}, {"B1", "Col 1"}, {"C1", "Col 2"}, {"A2", "a1"}, {"B2", "b1"},
                                             {"C2", "c1"},    {"A3", "a2"},    {"B3", "b2"},    {"C3", "c2"}};
    EXPECT_EQ(workbookCells(path("wide.xlsx")), expected);
}

TEST_F(TableExportTest, XlsxCellOfColumn28InRow2IsAB2)
{
    QStringList captions;
    QStringList row;
    for (int c = 0; c < 28; ++c) {
        captions.append(QString("c%1").arg(c));
        row.append(QString("v%1").arg(c));
    }
    TableReport t(captions, {row});
    auto xlsx = CreateRender_ExcelN(true, &t.Rep);
    xlsx->SetFileName(path("wide.xlsx"));
    t.Rep.Render();
    const QMap<QString, QString> cells = workbookCells(path("wide.xlsx"));
    // Counting from 0, column 26 is AA and column 27 is AB. The captions take row 1, so the first
    // data row is row 2.
    EXPECT_EQ(cells.value("AB2"), "v27");
    EXPECT_EQ(cells.value("AB1"), "c27");

    // The pairs sit where the number of letters changes: 0 to 25 have one letter, the next 26 * 26
    // = 676 numbers, 26 to 701, have two, and 702 is the first with three.
    const QList<QPair<int, QString>> letters = {{0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto &[n, text] : letters)
        EXPECT_EQ(TCustomXLSXCreator::ColumnLetter(n), text) << n;
}

// A cell the report says is a number or a date is written as one, in a format that shows the
// report's text; what does not read back as that text stays a text.
TEST_F(TableExportTest, XlsxNumbersAndDatesAreWrittenAsNumbersShownAsTheReportShowsThem)
{
    const int day = QDateToDayNumber(QDate(2026, 12, 16));
    // Formatted with the program's own short date format, so the cell's text agrees with its date
    // whatever that format is set to.
    const QString date = FormatDateTime(FormatSettings.ShortDateFormat, double(day));
    TableReport t({"Amount", "Date", "Code"}, {{"1,234.50", date, "007"}, {"(12.00)", "16 Dec", "12"}, {"0", "", "x"}});
    // The values tell what kind of cell it is, not what is written: each amount answers 1.0, yet
    // 1234.50 and -12.00 are expected, read from the texts. Likewise the code "12" is written as
    // 12 although its value is 7. The date in the last row is left without a value.
    t.Rep.OnReadDataValue = [](TVReportBase *, int row, int code, QVariant &value) {
        if (code == 0)
            value = 1.0;
        else if (code == 1 && row < 2)
            value = QDate(2026, 12, 16);
        else if (code == 2)
            value = 7;
    };
    auto xlsx = CreateRender_ExcelN(true, &t.Rep);
    xlsx->SetFileName(path("typed.xlsx"));
    t.Rep.Render();
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    QMap<QString, QString> cells;
    for (const testxlsx::TCell &c : testxlsx::Cells(path("typed.xlsx")))
        cells.insert(c.Ref, c.Kind + QLatin1Char(' ') + c.Value + QLatin1Char(' ') + c.Format);
    const QString dateFormat = TVR_ExcelRenderer::DateFormatOf(FormatSettings.ShortDateFormat, FormatSettings.DateSeparator);
    // An empty result would mean that the short date format has no spreadsheet counterpart, and
    // the expectation for B2 would then make no sense.
    ASSERT_FALSE(dateFormat.isEmpty());
    EXPECT_EQ(cells.value("A1"), "s Amount ");
    EXPECT_EQ(cells.value("A2"), "n 1234.50 #,##0.00");
    EXPECT_EQ(cells.value("B2"), "n " + QString::number(day) + " " + dateFormat);
    EXPECT_EQ(cells.value("C2"), "s 007 ") << "a leading zero would be lost";
    // The parentheses are the report's way to show a negative amount: the stored number is -12.00,
    // and the second half of the format puts the parentheses back.
    EXPECT_EQ(cells.value("A3"), "n -12.00 0.00;(0.00)");
    EXPECT_EQ(cells.value("B3"), "s 16 Dec ") << "not the date's text";
    EXPECT_EQ(cells.value("C3"), "n 12 0");
    EXPECT_EQ(cells.value("A4"), "n 0 0");
    EXPECT_EQ(cells.value("C4"), "s x ");
    // The styles are given once the formats are known, in their place among the parts.
    const auto entries = readZip(path("typed.xlsx"));
    // Has to stop the test on failure, because the next lines index the list at 6.
    ASSERT_EQ(entries.size(), 9);
    EXPECT_EQ(entries[6].first, "xl/styles.xml");
    EXPECT_TRUE(wellFormed(entries[6].second));
}

TEST(XlsxFormats, ShownTextsAndTheirNumbers)
{
    // A null Number marks a text that must be refused. "-0.00" would lose its sign as a number,
    // "1,23.00" is grouped wrongly, "(5" is not closed, and the last has 16 digits where a
    // spreadsheet keeps 15.
    const struct {
        const char *Text, *Number, *Format;
    } numbers[] = {
        {"258.75", "258.75", "0.00"},       {"-258.75", "-258.75", "0.00"}, {"1,234,567.5", "1234567.5", "#,##0.0"},
        {"(7)", "-7", "0;(0)"},             {"0.000", "0.000", "0.000"},     {"007", nullptr, nullptr},
        {"-0.00", nullptr, nullptr},        {"1,23.00", nullptr, nullptr},   {"12 SR", nullptr, nullptr},
        {"(5", nullptr, nullptr},           {"", nullptr, nullptr},          {"1234567890123456", nullptr, nullptr},
    };
    for (const auto &c : numbers) {
        SCOPED_TRACE(c.Text);
        QString number, format;
        EXPECT_EQ(TVR_ExcelRenderer::NumberOfText(QString::fromUtf8(c.Text), number, format), c.Number != nullptr);
        // Number and format are compared for accepted texts alone; the refused ones have null
        // pointers in the table.
        if (c.Number) {
            EXPECT_EQ(number, QLatin1String(c.Number));
            EXPECT_EQ(format, QLatin1String(c.Format));
        }
    }
    // An empty Excel text means the format is refused, as with a month name or a time of day. In
    // the others each separator gets a backslash so that it is shown literally, and the text in
    // single quotes moves into double quotes.
    const struct {
        const char *Delphi, *Excel;
    } dates[] = {
        {"dd/mm/yyyy", "dd\\/mm\\/yyyy"}, {"yyyy-m-d", "yyyy\\-m\\-d"}, {"d.mm.yy", "d\\.mm\\.yy"},
        {"'Day' dd/mm/yyyy", "\"Day\"\\ dd\\/mm\\/yyyy"}, {"dd mmm yyyy", ""}, {"dd/mm/yyyy hh:nn", ""},
    };
    for (const auto &d : dates)
        EXPECT_EQ(TVR_ExcelRenderer::DateFormatOf(QString::fromUtf8(d.Delphi), QLatin1Char('/')), QString::fromUtf8(d.Excel))
            << d.Delphi;
}

TEST_F(TableExportTest, XlsxWithoutCaptionsOrWithoutRowsIsStillAWorkbook)
{
    struct Case {
        const char *name;
        QStringList captions;
        QList<QStringList> rows;
        QMap<QString, QString> cells;
    };
    // Without captions the data moves up to row 1, without rows the captions stand alone, and with
    // neither the sheet is empty. All three must still give the full nine parts.
    const QList<Case> cases = {
        {"nocaptions", {QString(), QString()}, {{"a", "b"}}, {{"A1", "a"}, {"B1", "b"}}},
        {"norows", {"h1", "h2"}, {}, {{"A1", "h1"}, {"B1", "h2"}}},
        {"nothing", {QString()}, {}, {}},
    };
    for (const Case &c : cases) {
        TableReport t(c.captions, c.rows);
        auto xlsx = CreateRender_ExcelN(false, &t.Rep);
        xlsx->SetFileName(path(c.name));
        xlsx->Render(); // the report itself renders nothing without rows
        const QString file = path(QString(c.name) + ".xlsx");
        const auto entries = readZip(file);
        EXPECT_EQ(entries.size(), 9) << c.name;
        for (const auto &e : entries)
            EXPECT_TRUE(wellFormed(e.second)) << c.name << " " << e.first.toStdString();
        EXPECT_EQ(workbookCells(file), c.cells) << c.name;
    }
}

TEST_F(TableExportTest, WriterMisuseIsRefusedAndCancelLeavesNoFile)
{
    const QString file = path("cancel.xlsx");
    {
        TXLSXCreatorIncremental w;
        // After a refused Initialize the writer still counts as not started: StartSheet throws,
        // and the valid Initialize that follows succeeds.
        EXPECT_THROW(w.Initialize(file, 0, 1), EXLSXExportError);
        EXPECT_THROW(w.StartSheet(), EXLSXExportError);
        w.Initialize(file, 1, 1);
        EXPECT_THROW(w.Initialize(file, 1, 1), EXLSXExportError);
        // The calls have to come in the order Initialize, StartSheet, StartSheetRow,
        // WriteSheetCol, and EndSheet is refused while a row is open. A refused call leaves the
        // state as it was, so the sequence carries on after each throw.
        EXPECT_THROW(w.StartSheetRow(), EXLSXExportError) << "no sheet yet";
        w.StartSheet();
        EXPECT_THROW(w.WriteSheetCol("x"), EXLSXExportError) << "no row yet";
        w.StartSheetRow();
        EXPECT_THROW(w.EndSheet(), EXLSXExportError) << "row still open";
        w.WriteSheetCol("x");
        w.Cancel();
        // Checked while the writer still exists, so it is Cancel that has to remove the file and
        // not the destructor.
        EXPECT_FALSE(QFile::exists(file));
    }
    {
        // A writer dropped half-way leaves no file either.
        TXLSXCreatorIncremental w;
        w.Initialize(file, 1, 1);
        // The block ends with the sheet open and neither a finishing call nor Cancel, which leaves
        // the clean-up to the destructor. The check therefore stands after the block.
        w.StartSheet();
    }
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(TableExportTest, AFailedExportRemovesItsFile)
{
    TableReport t({"a"}, {{"1"}});
    // A folder of that name cannot be replaced by the file.
    ASSERT_TRUE(QDir(Dir.path()).mkpath("blocked.csv"));
    auto csv = CreateRender_CSV(true, &t.Rep);
    csv->SetFileName(path("blocked.csv"));
    // The failure does not come out of Render as an exception; LastError() is where the caller
    // learns of it.
    t.Rep.Render();
    EXPECT_FALSE(csv->LastError().isEmpty());

    auto xlsx = CreateRender_ExcelN(true, &t.Rep);
    // The parent folders do not exist. The export has to report that and leave no file at the
    // path.
    xlsx->SetFileName(path("missing/dir/x.xlsx"));
    t.Rep.Render();
    EXPECT_FALSE(xlsx->LastError().isEmpty());
    EXPECT_FALSE(QFile::exists(path("missing/dir/x.xlsx")));
}
