#pragma once

// A printer of the tests standing for a queue of the print service: it writes its job into a
// PDF file and, when it goes, tells what it printed (the queue, the copies, the file and the
// page the job was given), so a test reads back what a real queue would have been sent.

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <vector>

namespace testprint {

// One finished print job.
struct TJob
{
    QString Printer;
    int Copies = 0;
    QString File;
    QPageLayout Page;
};

class TFilePrinter : public QPrinter
{
public:
    TFilePrinter(const QString &Name, const QString &File, std::vector<TJob> *Log,
                 QPrinter::PrinterMode Mode = QPrinter::ScreenResolution)
        : QPrinter(Mode), FName(Name), FLog(Log)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(File);
    }
    ~TFilePrinter() override
    {
        if (QFileInfo(outputFileName()).size() > 0)
            FLog->push_back({FName, copyCount(), outputFileName(), pageLayout()});
    }

private:
    QString FName;
    std::vector<TJob> *FLog;
};

} // namespace testprint
