#pragma once

// What the tests of the safes reports share: setting a report's period as a user does, and
// the text of a report printed to a PDF as pdftotext reads it back.

#include <QCheckBox>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "controls/DateEdit.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/forms/RepFormParts.h"
#include "safes/forms/FrmSafeReps.h"

namespace safereptest {

// Ticks the dates given (0: not limited) and sets them.
inline void SetPeriod(TSafeRepWindow *F, int From, int To)
{
    F->Period->ChkFrom->setChecked(From > 0);
    F->Period->ChkTo->setChecked(To > 0);
    if (From > 0)
        F->Period->EdtFrom->SetMyDate(From);
    if (To > 0)
        F->Period->EdtTo->SetMyDate(To);
}

// Prints the report to a PDF and answers its text (in reading layout when Layout), after
// NFKC normalisation (the text layer may carry Arabic presentation forms); empty when no
// PDF was written.
inline QString PrintedText(TSafeRepWindow *F, bool Layout)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    auto pdf = report::CreateRender_Pdf(false, nullptr);
    pdf->SetFileName(file);
    F->PrintReport(pdf);
    if (!pdf->LastSaveSucceeded())
        return QString();
    QProcess text;
    QStringList args{file, QStringLiteral("-")};
    if (Layout)
        args.prepend(QStringLiteral("-layout"));
    text.start(QStringLiteral("pdftotext"), args);
    if (!text.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

} // namespace safereptest
