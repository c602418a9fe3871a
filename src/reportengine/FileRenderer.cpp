/*
 * Writes a report's table to a file, as semicolon-separated text or as an Excel workbook. The base
 * class's Render works out the file name, collects the columns and their captions, then the lines
 * printed above and below the table, and only then opens the writer, because the workbook must be
 * given its size at the start. Rows go out through virtual calls that each format fills in: the
 * text format gathers a line and writes it whole, the workbook passes cell after cell to its
 * creator. Any exception on the way ends in CancelDataWriter and a message in FLastError.
 */
#include "reportengine/FileRenderer.h"

#include "reportengine/ReportBase.h"
#include "reportengine/XLSXCreator.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/dates/DateTimeFormatter.h"
#include "foundation/dates/Gregorian.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The one test for text that may serve as the title, a column caption or a line beside the table,
// so these uses agree on what counts. The field must not be null.
bool fileRendererIsCaption(const TVR_Field *f)
{
    const int t = f->GetFieldType();
    return t == vrftText || t == vrftDbText || t == vrftMultiValue || t == vrftDbMultiValue;
}

} // namespace

// The name keeps its folder and gets the format's extension in place of its own: "sales.txt"
// becomes "sales.csv". Whatever follows the last dot counts as the extension, so "sales.2024" also
// becomes "sales.csv". An empty name stays empty, which Render takes as nothing to do.
QString TVR_FileRenderer::GetSaveFileName() const
{
    if (FFileName.isEmpty())
        return {};
    QString description;
    QString extension;
    GetFileTypeData(description, extension);
    // The extension may come with a pattern or dot before it: "*.csv" and ".csv" both give "csv",
    // and a bare "csv" is kept.
    const int dot = extension.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        extension = extension.mid(dot + 1);
    // The suffix is that of the file name alone, so a dot in a folder's name does not cut the
    // path.
    const QFileInfo info(FFileName);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? FFileName : FFileName.left(FFileName.size() - suffix.size() - 1);
    return base + QLatin1Char('.') + extension;
}

// Rebuilds FDataList, the columns in file order, and FHeaderList, which runs parallel to it with
// null for a column without a caption. It must run before FillSideRows, which needs both lists and
// FMains.
void TVR_FileRenderer::FillHeaderList()
{
    FHeaderList.clear();
    FDataList.clear();
    FMains.clear();
    if (!FReport || !FReport->Page())
        return;
    // A table wider than its page is laid out as several pages of columns side by side (row
    // pages), its own main section empty: the file takes their columns one page after the
    // other, so that a report shown in a wide window exports whole, not as an empty file.
    QList<TVR_SectionMain *> mains;
    if (FReport->HasRowPages())
        for (int i = 0; i < FReport->GetPagesRowsDataCount(); ++i)
            mains.append(FReport->GetPagesRowsData(i));
    else if (FReport->Page()->GetMainDetails())
        mains.append(FReport->Page()->GetMainDetails());
    bool anyCaption = false;
    for (TVR_SectionMain *main : std::as_const(mains)) {
        // The index stored is that of the section's first column, so it has to be taken before
        // FillColumns appends. A section's columns end where the next section's begin.
        FMains.append({main, int(FDataList.size())});
        // FillColumns stands first in the condition on purpose: the other way round, a caption
        // found on one page would skip collecting the columns of the pages after it.
        anyCaption = FillColumns(main) || anyCaption;
    }
    // A list of nulls only would still print a heading row of empty cells; an empty list tells
    // Render and the workbook's row count that there is none.
    if (!anyCaption)
        FHeaderList.clear();
}

// Appends one section's columns and their captions in step, one entry to each list per column, and
// answers whether any column found a caption. A section without a details band adds nothing.
bool TVR_FileRenderer::FillColumns(TVR_SectionMain *Main)
{
    TVR_Section *header = Main->GetHeader();
    TVR_Section *rows = Main->GetDetails();
    if (!rows)
        return false;
    QList<std::shared_ptr<TVR_Field>> data;
    for (int i = 0; i < rows->GetCount(); ++i) {
        const std::shared_ptr<TVR_Field> f = rows->GetFields(i);
        if (f->GetFieldType() == vrftDbText || f->GetFieldType() == vrftRowNo)
            data.append(f);
    }
    // The order of fields in the band need not be their order on paper, so they are sorted by left
    // edge, and columns starting at the same place keep the band's order. Sorting section by
    // section keeps each page's columns together.
    std::stable_sort(data.begin(), data.end(), [](const auto &a, const auto &b) { return a->GetLeft() < b->GetLeft(); });

    QList<std::shared_ptr<TVR_Field>> texts;
    double captionTop = 0;
    if (header) {
        for (int i = 0; i < header->GetCount(); ++i) {
            const std::shared_ptr<TVR_Field> f = header->GetFields(i);
            if (fileRendererIsCaption(f.get())) {
                // Ends as the top of the lowest caption line in the header. The first text sets it
                // outright, so the starting 0 never takes part.
                captionTop = texts.isEmpty() ? f->GetTop() : std::max(captionTop, f->GetTop());
                texts.append(f);
            }
        }
    }
    bool anyCaption = false;
    for (const auto &col : std::as_const(data)) {
        std::shared_ptr<TVR_Field> best;
        for (const auto &t : texts) {
            // A caption belongs to a column when their left edges differ by at most 3 and it lies
            // within 2 of the lowest line; of several, the highest wins. With texts at tops 5 and
            // 12, only those from 10 to 14 can be captions, and the one at 5 is left for BandRows
            // to write as a line above the table.
            if (std::abs(t->GetLeft() - col->GetLeft()) <= 3 && std::abs(t->GetTop() - captionTop) <= 2 &&
                (!best || t->GetTop() < best->GetTop()))
                best = t;
        }
        anyCaption = anyCaption || best != nullptr;
        FDataList.append(col);
        FHeaderList.append(best);
    }
    return anyCaption;
}

// Turns a band's texts into rows of the file, each a map from column index to text. Texts at one
// height form a row, placed under the columns they span; one that fits no column becomes a row of
// its own. FirstCol and ColCount limit the search to the columns of the band's own page. A null
// band adds nothing.
void TVR_FileRenderer::BandRows(TVR_Section *Band, int FirstCol, int ColCount, QList<TSideRow> &Rows)
{
    if (!Band)
        return;
    // A cell over columns k..j begins at column k's left edge and ends at column j's right
    // edge (the data fields and the cells keep a millimetre or less inside the column).
    constexpr double Slack = 3;
    // Answers the first column a text covers, or -1. With columns from 10 to 30 and 30 to 50, a
    // text from 11 to 49 starts at the first and ends at the second, so it goes to the first; a
    // text ending at 40 matches no right edge and gets -1.
    const auto columnOf = [&](const TVR_Field *f) {
        for (int k = 0; k < ColCount; ++k) {
            if (std::abs(FDataList[FirstCol + k]->GetLeft() - f->GetLeft()) > Slack)
                continue;
            const double right = f->GetLeft() + f->GetWidth();
            for (int j = k; j < ColCount; ++j) {
                const TVR_Field *d = FDataList[FirstCol + j].get();
                if (std::abs(d->GetLeft() + d->GetWidth() - right) <= Slack)
                    return FirstCol + k;
            }
            return -1;
        }
        return -1;
    };
    QList<std::shared_ptr<TVR_Field>> texts;
    for (int i = 0; i < Band->GetCount(); ++i) {
        const std::shared_ptr<TVR_Field> f = Band->GetFields(i);
        // Captions already chosen for the heading row are left out here, or they would appear in
        // the file twice.
        if (fileRendererIsCaption(f.get()) && !FHeaderList.contains(f))
            texts.append(f);
    }
    std::stable_sort(texts.begin(), texts.end(), [](const auto &a, const auto &b) {
        return std::abs(a->GetTop() - b->GetTop()) > 1 ? a->GetTop() < b->GetTop() : a->GetLeft() < b->GetLeft();
    });
    for (qsizetype i = 0; i < texts.size();) {
        const double top = texts[i]->GetTop();
        TSideRow cells;
        QList<TSideRow> lines;
        // A line is made of the texts within 1 of the top of its first text. The inner loop moves
        // the outer index on, and since the first text always matches itself, each round takes at
        // least one.
        for (; i < texts.size() && std::abs(texts[i]->GetTop() - top) <= 1; ++i) {
            const QString text = texts[i]->GetFormatedText().trimmed();
            if (text.isEmpty())
                continue;
            const int col = columnOf(texts[i].get());
            // A second text for a column already filled would overwrite the first, so it goes to a
            // row of its own instead, in the file's first column and after the row of cells.
            if (col >= 0 && !cells.contains(col))
                cells.insert(col, text);
            else
                lines.append(TSideRow{{0, text}});
        }
        if (!cells.isEmpty())
            Rows.append(cells);
        Rows += lines;
    }
}

// Collects the rows above the table (title first, then the header bands' lines) and below it (the
// footer bands' lines). FillHeaderList must have run, since the bands are matched against its
// columns. When WholeReport is false both lists stay empty and only the table is written.
void TVR_FileRenderer::FillSideRows()
{
    FLeadRows.clear();
    FTailRows.clear();
    if (!WholeReport() || !FReport || !FReport->Page())
        return;
    // The report's title as its page header prints it; the company's lines and the print
    // date are left to the workbook's own header.
    if (TVR_Section *pageHeader = FReport->Page()->GetHeader())
        for (int i = 0; i < pageHeader->GetCount(); ++i)
            if (const std::shared_ptr<TVR_Field> f = pageHeader->GetFields(i);
                f->GetFieldCode() == 10001 && fileRendererIsCaption(f.get()))
                if (const QString title = f->GetFormatedText().trimmed(); !title.isEmpty())
                    FLeadRows.append(TSideRow{{0, title}});
    // Each page of columns prints the same lines over its own columns: their cells join in
    // one row, a line the pages share is written once.
    const auto join = [](QList<TSideRow> &Into, const QList<TSideRow> &Rows, bool First) {
        // The first page starts the list. A later page with another number of rows cannot be
        // paired row by row, so its rows are appended instead, except those already there in full.
        if (First || Rows.size() != Into.size()) {
            for (const TSideRow &r : Rows)
                if (!Into.contains(r))
                    Into.append(r);
            return;
        }
        // With equal counts, row i of one page joins row i of the other, and a cell already filled
        // stays. {0: "Total", 2: "50"} joined with {4: "70"} gives one row with cells 0, 2 and 4,
        // while a line both pages hold at column 0 is kept once.
        for (qsizetype i = 0; i < Rows.size(); ++i)
            for (auto it = Rows[i].cbegin(); it != Rows[i].cend(); ++it)
                if (!Into[i].contains(it.key()))
                    Into[i].insert(it.key(), it.value());
    };
    QList<TSideRow> lead, tail;
    for (qsizetype m = 0; m < FMains.size(); ++m) {
        const int first = FMains[m].second;
        const int count = (m + 1 < FMains.size() ? FMains[m + 1].second : int(FDataList.size())) - first;
        QList<TSideRow> head, foot;
        BandRows(FMains[m].first->GetHeader(), first, count, head);
        BandRows(FMains[m].first->GetFooter(), first, count, foot);
        join(lead, head, m == 0);
        join(tail, foot, m == 0);
    }
    // Added, not assigned, so that the title stays above the lines of the bands.
    FLeadRows += lead;
    FTailRows = tail;
}

// Writes empty cells for the columns the row lacks, up to its last filled one, so that each text
// stands under its column. Map keys count from 0, cell numbers from 1.
void TVR_FileRenderer::WriteSideRow(const TSideRow &Row, bool Tail)
{
    Q_UNUSED(Tail)
    StartRow(FRow);
    // The last key of an empty map may not be asked for; -1 makes the loop write no cell.
    const int last = Row.isEmpty() ? -1 : Row.lastKey();
    for (int c = 0; c <= last; ++c)
        WriteRowCell(FRow, c + 1, Row.value(c));
    EndRow();
}

// Runs the whole export and lets no exception out: a failure is left as text in FLastError and the
// writer is cancelled. The order matters, as the columns decide how the side rows are placed, and
// the workbook's writer is opened with the count of both.
void TVR_FileRenderer::Render()
{
    FLastError.clear();
    // The final name replaces the one given, so the writers and CancelDataWriter work on the same
    // file.
    FFileName = GetSaveFileName();
    if (FFileName.isEmpty() || !FReport)
        return;
    try {
        FillHeaderList();
        FillSideRows();
        IntializeDataWriter();
        // Raised before each row is written, so rows count from 1, the lines above the table and
        // its heading row included.
        FRow = 0;
        for (const TSideRow &r : std::as_const(FLeadRows)) {
            ++FRow;
            WriteSideRow(r, false);
        }
        if (!FHeaderList.isEmpty())
            WriteTableHeader();
        WriteTableData();
        for (const TSideRow &r : std::as_const(FTailRows)) {
            ++FRow;
            WriteSideRow(r, true);
        }
        FinalizeDataWriter();
    } catch (const std::exception &e) {
        FLastError = QString::fromUtf8(e.what());
        CancelDataWriter();
    } catch (...) {
        FLastError = QStringLiteral("export failed");
        CancelDataWriter();
    }
}

void TVR_FileRenderer::WriteTableHeader()
{
    ++FRow;
    int column = 0;
    // A column without a caption keeps its empty cell, so the captions stay over their columns.
    for (const auto &f : FHeaderList) {
        ++column;
        WriteHeaderCell(column, f ? f->GetFormatedText() : QString());
    }
}

void TVR_FileRenderer::WriteTableData()
{
    // The lines' bands the columns come from (one per page of columns).
    QList<TVR_Section *> sections;
    // Only database text columns bring their band; a row-number column alone gives none, and then
    // no data rows are written. A band shared by several columns is listed once, so each row moves
    // it only once.
    for (const auto &f : std::as_const(FDataList))
        if (f->GetFieldType() == vrftDbText && f->ParentSec() && !sections.contains(f->ParentSec()))
            sections.append(f->ParentSec());
    if (sections.isEmpty())
        return;
    const int rowCount = FReport->GetRowCount();
    for (int r = 0; r < rowCount; ++r) {
        // All bands must stand on row r before any cell is read, because the fields' texts and
        // values are taken for the band's current row.
        for (TVR_Section *section : std::as_const(sections))
            section->SetCurrentRow(r);
        ++FRow;
        StartRow(FRow);
        int column = 0;
        for (const auto &f : FDataList)
            WriteRowValue(FRow, ++column, f->GetFormatedText(), f->GetCellValue());
        EndRow();
    }
}

// ---------------------------------------------------------------------------------------

TVR_CSVRenderer::~TVR_CSVRenderer() = default;

void TVR_CSVRenderer::GetFileTypeData(QString &description, QString &extension) const
{
    description = QStringLiteral("Excel CSV Files");
    extension = QStringLiteral("csv");
}

// Quotes a cell only if it holds the separator, a quote or a line break, and doubles the quotes
// inside: a;b becomes "a;b" and 5" pipe becomes "5"" pipe". A comma needs no quoting, as cells are
// separated by semicolons.
QString TVR_CSVRenderer::QuoteCell(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u';' || c == u'"' || c == u'\r' || c == u'\n'; }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void TVR_CSVRenderer::IntializeDataWriter()
{
    FWriter = std::make_unique<QFile>(FFileName);
    if (!FWriter->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(FWriter->errorString().toStdString());
    // The UTF-8 byte order mark, by which Excel recognises the encoding; without it, letters
    // outside ASCII may show wrongly.
    if (FWriter->write("\xEF\xBB\xBF", 3) != 3)
        throw std::runtime_error(FWriter->errorString().toStdString());
}

// Takes a copy, so the caller's buffer keeps its content and must be cleared before the next line.
// A line without cells comes out as a bare line break. A short write throws, which makes Render
// cancel the export.
void TVR_CSVRenderer::WriteLine(QString line)
{
    line.chop(1); // the separator after the last cell
    line += QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
    if (!bytes.isEmpty() && FWriter->write(bytes) != bytes.size())
        throw std::runtime_error(FWriter->errorString().toStdString());
}

void TVR_CSVRenderer::WriteTableHeader()
{
    // The base version calls WriteHeaderCell for each column, which only adds to HeadData; the
    // line is written once it is complete.
    HeadData.clear();
    TVR_FileRenderer::WriteTableHeader();
    WriteLine(HeadData);
}

void TVR_CSVRenderer::WriteHeaderCell(int, const QString &text)
{
    HeadData += QuoteCell(text);
    HeadData += QLatin1Char(';');
}

void TVR_CSVRenderer::StartRow(int) { RowData.clear(); }

void TVR_CSVRenderer::WriteRowCell(int, int, const QString &text)
{
    RowData += QuoteCell(text);
    RowData += QLatin1Char(';');
}

void TVR_CSVRenderer::EndRow() { WriteLine(RowData); }

void TVR_CSVRenderer::FinalizeDataWriter()
{
    // The result of the flush is kept until the file is closed and released, since buffered data
    // may fail to reach the disk only now. When this throws, CancelDataWriter finds no writer and
    // removes the file by its name.
    const bool ok = FWriter->flush();
    FWriter->close();
    FWriter.reset();
    if (!ok)
        throw std::runtime_error("cannot write the file");
}

void TVR_CSVRenderer::CancelDataWriter()
{
    // Closed before it is removed, because Windows does not delete a file that is still open.
    if (FWriter)
        FWriter->close();
    FWriter.reset();
    if (!FFileName.isEmpty() && QFile::exists(FFileName))
        QFile::remove(FFileName);
}

// ---------------------------------------------------------------------------------------

TVR_ExcelRenderer::TVR_ExcelRenderer() = default;
TVR_ExcelRenderer::~TVR_ExcelRenderer() = default;

void TVR_ExcelRenderer::GetFileTypeData(QString &description, QString &extension) const
{
    description = QStringLiteral("Excel Workbook Files");
    extension = QStringLiteral("xlsx");
}

void TVR_ExcelRenderer::IntializeDataWriter()
{
    FWriter = std::make_unique<TXLSXCreatorIncremental>();
    // A table without rows or without captions still makes a valid workbook (its header
    // row alone, or its rows without one), as the CSV export does.
    const int rows = FReport->GetRowCount() + (FHeaderList.isEmpty() ? 0 : 1) + int(FLeadRows.size() + FTailRows.size());
    const int cols = static_cast<int>(std::max(FHeaderList.size(), FDataList.size()));
    FWriter->Initialize(FFileName, std::max(rows, 1), std::max(cols, 1));
    FWriter->StartSheet();
}

// The base version writes the heading cells without calling StartRow or EndRow, so the sheet row
// is opened and closed around it here.
void TVR_ExcelRenderer::WriteTableHeader()
{
    FWriter->StartSheetRow();
    TVR_FileRenderer::WriteTableHeader();
    FWriter->EndSheetRow();
}

void TVR_ExcelRenderer::WriteHeaderCell(int, const QString &text) { FWriter->WriteSheetCol(text); }

void TVR_ExcelRenderer::StartRow(int) { FWriter->StartSheetRow(); }

void TVR_ExcelRenderer::WriteRowCell(int, int, const QString &text) { FWriter->WriteSheetCol(text); }

void TVR_ExcelRenderer::EndRow() { FWriter->EndSheetRow(); }

// Reads a printed amount back into a plain number and the format that shows it the same way:
// "(1,234.50)" gives -1234.50 with #,##0.00;(#,##0.00). Text that would not come back as printed
// is refused, such as "007" with its leading zeros or "12,34" with its odd grouping. Number and
// Format are set only when the answer is true.
bool TVR_ExcelRenderer::NumberOfText(const QString &Text, QString &Number, QString &Format)
{
    // Digits grouped by thousands or not, a decimal point, a sign before or brackets around.
    static const QRegularExpression amount(
        QStringLiteral("^(\\()?(-)?(\\d{1,3}(?:,\\d{3})+|0|[1-9]\\d*)(?:\\.(\\d+))?(\\))?$"));
    const QRegularExpressionMatch m = amount.match(Text);
    if (!m.hasMatch())
        return false;
    const bool brackets = !m.captured(1).isEmpty();
    const bool minus = !m.captured(2).isEmpty();
    // The pattern takes each bracket separately, so a lone one is refused here, as is a minus
    // inside brackets.
    if (brackets != !m.captured(5).isEmpty() || (brackets && minus))
        return false;
    QString whole = m.captured(3);
    const bool grouped = whole.contains(QLatin1Char(','));
    whole.remove(QLatin1Char(','));
    const QString decimals = m.captured(4);
    // Past fifteen digits a workbook no longer keeps the number as it is written.
    if (whole.size() + decimals.size() > 15)
        return false;
    // Missing decimals count as zeros, so "-0" is refused just as "-0.00" is, while an unsigned
    // "0.00" passes.
    const bool zero = std::all_of(whole.begin(), whole.end(), [](QChar c) { return c == u'0'; })
                      && std::all_of(decimals.begin(), decimals.end(), [](QChar c) { return c == u'0'; });
    // A signed zero would be shown without its sign.
    if ((minus || brackets) && zero)
        return false;
    Number = (minus || brackets ? QStringLiteral("-") : QString()) + whole
             + (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals);
    // The format has as many decimals as the text, so a printed 12.50 is not shown as 12.5.
    Format = (grouped ? QStringLiteral("#,##0") : QStringLiteral("0"))
             + (decimals.isEmpty() ? QString() : QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0')));
    // The part after the semicolon applies to negative numbers and replaces the minus sign with
    // brackets.
    if (brackets)
        Format = Format + QStringLiteral(";(") + Format + QLatin1Char(')');
    return true;
}

// Translates a date format of the settings into a workbook's: dd/MM/yyyy with a dot as separator
// gives dd\.mm\.yyyy. An empty answer means the format cannot be carried over, and the caller then
// writes the date as text.
QString TVR_ExcelRenderer::DateFormatOf(const QString &Format, QChar Separator)
{
    // The backslash makes the workbook show the character as it is; a bare slash would be replaced
    // by the date separator of the reader's own system.
    const auto literal = [](QChar c) { return QStringLiteral("\\") + c; };
    QString out;
    for (qsizetype i = 0; i < Format.size();) {
        const QChar c = Format.at(i);
        const QChar lower = c.toLower();
        if (lower == u'd' || lower == u'm' || lower == u'y') {
            qsizetype j = i;
            while (j < Format.size() && Format.at(j).toLower() == lower)
                ++j;
            const qsizetype n = j - i;
            // Day and month names follow the language of the settings, not the workbook's.
            if (lower != u'y' && n > 2)
                return {};
            // One or two y give a two-digit year, more give four. Days and months keep their count
            // in lower case; m can only mean the month, as formats with hours or seconds are
            // refused below.
            out += lower == u'y' ? QString(n <= 2 ? 2 : 4, u'y') : QString(n, lower);
            i = j;
        } else if (c == u'/') {
            out += literal(Separator);
            ++i;
        } else if (c == u'\'' || c == u'"') {
            // Text in either kind of quote goes out in double quotes, the only kind a workbook
            // format knows. A quote left open, or a double quote inside the text, cannot be
            // carried over.
            const qsizetype end = Format.indexOf(c, i + 1);
            if (end < 0)
                return {};
            const QString text = Format.mid(i + 1, end - i - 1);
            if (text.contains(u'"'))
                return {};
            out += QLatin1Char('"') + text + QLatin1Char('"');
            i = end + 1;
        } else if (c.isLetterOrNumber()) {
            // Times, eras and the other parts of a date-time format.
            return {};
        } else {
            out += literal(c);
            ++i;
        }
    }
    return out;
}

// Writes a real number or date only where the workbook can show exactly the text of the report,
// and that text otherwise. The value's type decides first, so a code held as a string stays text
// even if it is all digits.
void TVR_ExcelRenderer::WriteRowValue(int row, int column, const QString &text, const QVariant &value)
{
    QString number, format;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // The number comes from the printed text, not from the value: 1234.567 printed as 1,234.57
        // is stored as 1234.57, so the sheet adds up the figures the reader sees.
        if (NumberOfText(text, number, format)) {
            FWriter->WriteSheetNumber(number, FWriter->AddNumberFormat(format));
            return;
        }
        break;
    case QMetaType::QDate: {
        // A workbook's day number is the program's from March 1900 on; the text must be the
        // Gregorian date of the settings' format (a Hijri date stays a text).
        const int day = QDateToDayNumber(value.toDate());
        format = DateFormatOf(FormatSettings.ShortDateFormat, FormatSettings.DateSeparator);
        // Day 61 is 1 March 1900. Workbooks count a 29 February 1900 that never was, so earlier
        // day numbers are one off.
        if (day >= 61 && !format.isEmpty() && text == FormatDateTime(FormatSettings.ShortDateFormat, double(day))) {
            FWriter->WriteSheetNumber(QString::number(day), FWriter->AddNumberFormat(format));
            return;
        }
        break;
    }
    default: break;
    }
    WriteRowCell(row, column, text);
}

void TVR_ExcelRenderer::WriteSideRow(const TSideRow &Row, bool Tail)
{
    FWriter->StartSheetRow();
    const int last = Row.isEmpty() ? -1 : Row.lastKey();
    for (int c = 0; c <= last; ++c) {
        // A total is a number a sum in the workbook adds, shown as the report shows it.
        QString number, format;
        // There is no typed value here, so the text alone decides. Lines above the table always
        // stay text, so a title such as "2024" does not turn into a number.
        if (Tail && NumberOfText(Row.value(c), number, format))
            FWriter->WriteSheetNumber(number, FWriter->AddNumberFormat(format));
        else
            FWriter->WriteSheetCol(Row.value(c));
    }
    FWriter->EndSheetRow();
}

void TVR_ExcelRenderer::FinalizeDataWriter()
{
    // Taken out of the member first, so that if finishing throws, the writer is destroyed before
    // Render's handler runs, and CancelDataWriter then removes the file by name.
    std::unique_ptr<TXLSXCreatorIncremental> writer = std::move(FWriter);
    writer->EndSheet();
    writer->Finalize();
}

void TVR_ExcelRenderer::CancelDataWriter()
{
    if (FWriter) {
        FWriter->Cancel();
        FWriter.reset();
    } else if (!FFileName.isEmpty() && QFile::exists(FFileName)) {
        // The writer was already released by a failing finalisation.
        QFile::remove(FFileName);
    }
}

// ---------------------------------------------------------------------------------------

namespace {

// With attach the report is given the renderer as its engine; without it only the renderer learns
// of the report, and the report keeps the engine it has. A null report gives a renderer whose
// Render writes nothing until a report is set.
template <class T>
std::shared_ptr<TVR_FileRenderer> makeFileRenderer(bool attach, TVReportBase *report)
{
    auto r = std::make_shared<T>();
    if (report) {
        if (attach)
            report->SetRenderEngine(r);
        else
            r->SetReport(report);
    }
    return r;
}

} // namespace

std::shared_ptr<TVR_FileRenderer> CreateRender_CSV(bool attach, TVReportBase *report)
{
    return makeFileRenderer<TVR_CSVRenderer>(attach, report);
}

std::shared_ptr<TVR_FileRenderer> CreateRender_ExcelN(bool attach, TVReportBase *report)
{
    return makeFileRenderer<TVR_ExcelRenderer>(attach, report);
}

} // namespace report
