#pragma once

// What the tests of the safes reports share: setting a report's period as a user does, and
// the text of a report printed to a PDF as pdftotext reads it back.

#include <QCheckBox>
#include <QString>
#include <QStringList>

#include "controls/DateEdit.h"
#include "support/PdfText.h"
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
// NFKC normalisation; empty when no PDF was written.
inline QString PrintedText(TSafeRepWindow *F, bool Layout)
{
    return testpdf::PrintedText([F](const auto &pdf) { F->PrintReport(pdf); }, Layout)
        .normalized(QString::NormalizationForm_KC);
}

} // namespace safereptest
