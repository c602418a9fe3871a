#include "reportengine/FileRenderer.h"

#include "reportengine/ReportBase.h"
#include "reportengine/XLSXCreator.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

bool fileRendererIsCaption(const TVR_Field *f)
{
    const int t = f->GetFieldType();
    return t == vrftText || t == vrftDbText || t == vrftMultiValue || t == vrftDbMultiValue;
}

} // namespace

QString TVR_FileRenderer::GetSaveFileName() const
{
    if (FFileName.isEmpty())
        return {};
    QString description;
    QString extension;
    GetFileTypeData(description, extension);
    const int dot = extension.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        extension = extension.mid(dot + 1);
    const QFileInfo info(FFileName);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? FFileName : FFileName.left(FFileName.size() - suffix.size() - 1);
    return base + QLatin1Char('.') + extension;
}

void TVR_FileRenderer::FillHeaderList()
{
    FHeaderList.clear();
    FDataList.clear();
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
    for (TVR_SectionMain *main : std::as_const(mains))
        anyCaption = FillColumns(main) || anyCaption;
    if (!anyCaption)
        FHeaderList.clear();
}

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
    std::stable_sort(data.begin(), data.end(), [](const auto &a, const auto &b) { return a->GetLeft() < b->GetLeft(); });

    QList<std::shared_ptr<TVR_Field>> texts;
    double captionTop = 0;
    if (header) {
        for (int i = 0; i < header->GetCount(); ++i) {
            const std::shared_ptr<TVR_Field> f = header->GetFields(i);
            if (fileRendererIsCaption(f.get())) {
                captionTop = texts.isEmpty() ? f->GetTop() : std::max(captionTop, f->GetTop());
                texts.append(f);
            }
        }
    }
    bool anyCaption = false;
    for (const auto &col : std::as_const(data)) {
        std::shared_ptr<TVR_Field> best;
        for (const auto &t : texts) {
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

void TVR_FileRenderer::Render()
{
    FLastError.clear();
    FFileName = GetSaveFileName();
    if (FFileName.isEmpty() || !FReport)
        return;
    try {
        FillHeaderList();
        IntializeDataWriter();
        FRow = 0;
        if (!FHeaderList.isEmpty())
            WriteTableHeader();
        WriteTableData();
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
    FRow = 1;
    int column = 0;
    for (const auto &f : FHeaderList) {
        ++column;
        if (f)
            WriteHeaderCell(column, f->GetFormatedText());
    }
}

void TVR_FileRenderer::WriteTableData()
{
    // The lines' bands the columns come from (one per page of columns).
    QList<TVR_Section *> sections;
    for (const auto &f : std::as_const(FDataList))
        if (f->GetFieldType() == vrftDbText && f->ParentSec() && !sections.contains(f->ParentSec()))
            sections.append(f->ParentSec());
    if (sections.isEmpty())
        return;
    const int rowCount = FReport->GetRowCount();
    for (int r = 0; r < rowCount; ++r) {
        for (TVR_Section *section : std::as_const(sections))
            section->SetCurrentRow(r);
        ++FRow;
        StartRow(FRow);
        int column = 0;
        for (const auto &f : FDataList)
            WriteRowCell(FRow, ++column, f->GetFormatedText());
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
    if (FWriter->write("\xEF\xBB\xBF", 3) != 3)
        throw std::runtime_error(FWriter->errorString().toStdString());
}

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
    const bool ok = FWriter->flush();
    FWriter->close();
    FWriter.reset();
    if (!ok)
        throw std::runtime_error("cannot write the file");
}

void TVR_CSVRenderer::CancelDataWriter()
{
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
    const int rows = FReport->GetRowCount() + (FHeaderList.isEmpty() ? 0 : 1);
    const int cols = static_cast<int>(std::max(FHeaderList.size(), FDataList.size()));
    FWriter->Initialize(FFileName, std::max(rows, 1), std::max(cols, 1));
    FWriter->StartSheet();
}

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

void TVR_ExcelRenderer::FinalizeDataWriter()
{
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
