#pragma once

// What a printout says: a report printed to a PDF and read back by pdftotext, as a person
// copying its text would get it. Arabic comes back as typed (no presentation forms).

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "reportengine/DeviceRenderers.h"
#include "reportengine/ReportBase.h"

namespace testpdf {

// The text of a PDF file (in reading layout when Layout); empty when pdftotext fails.
inline QString FileText(const QString &File, bool Layout = false)
{
    QProcess text;
    QStringList args{File, QStringLiteral("-")};
    if (Layout)
        args.prepend(QStringLiteral("-layout"));
    text.start(QStringLiteral("pdftotext"), args);
    if (!text.waitForFinished(30000) || text.exitCode() != 0)
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The text of each page of a PDF file (pdftotext ends every page with a form feed).
inline QStringList FilePagesText(const QString &File)
{
    QStringList pages = FileText(File).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The faces a PDF file names, as pdffonts lists them without their subset prefix ("NotoSerif-Bold"),
// each marked " (not embedded)" when the file does not carry it; sorted, each once.
inline QStringList FileFonts(const QString &File)
{
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {File});
    if (!fonts.waitForFinished(30000) || fonts.exitCode() != 0)
        return {QStringLiteral("<pdffonts failed>")};
    QStringList out;
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two heading lines; then the name, its type and encoding, "emb sub uni" and the object.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() < 7)
            continue;
        const QString name = cols[0].mid(cols[0].indexOf(QLatin1Char('+')) + 1);
        out << (cols[cols.size() - 5] == QLatin1String("yes") ? name : name + QStringLiteral(" (not embedded)"));
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

// Print hands the renderer to the window (e.g. `F->PrintReport(pdf)`); the text of what it
// printed, empty when no PDF was written.
inline QString PrintedText(const std::function<void(const std::shared_ptr<report::TVR_PdfRenderer> &)> &Print,
                           bool Layout = false)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    auto pdf = report::CreateRender_Pdf(false, nullptr);
    pdf->SetFileName(file);
    Print(pdf);
    if (!pdf->LastSaveSucceeded() || !QFileInfo::exists(file))
        return QString();
    return FileText(file, Layout);
}

// The text of Report (prepared to print) rendered to a PDF in memory; "<nothing printed>"
// when no PDF came out.
inline QString RenderedText(report::TVReportBase *Report)
{
    auto pdf = report::CreateRender_Pdf(true, Report);
    Report->Render(1, 1);
    Report->SetRenderEngine(nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    QFile out(file);
    if (pdf->Document().isEmpty() || !out.open(QIODevice::WriteOnly))
        return QStringLiteral("<nothing printed>");
    out.write(pdf->Document());
    out.close();
    return FileText(file);
}

} // namespace testpdf
