/*
 * Switches the underline of a printed data text on or off and keeps its other style bits.
 */
#include "reports/salesmen/SalesmenRepParts.h"

#include "reportengine/ReportFields.h"
#include "reportengine/ReportModel.h"

using namespace report;

namespace {

// The underline bit of a printed text's style.
constexpr int UnderlineStyle = 4;

} // namespace

void UnderlinePrintedRow(TVR_Field *Field, bool On)
{
    auto *text = dynamic_cast<TVR_FCustomText *>(Field);
    if (!text || Field->GetFieldType() != vrftDbText)
        return;
    TVR_Font f = text->GetFont();
    // A style of 1 becomes 5 when on and returns to 1 when off.
    f.Style = On ? (f.Style | UnderlineStyle) : (f.Style & ~UnderlineStyle);
    text->SetFont(f);
}
