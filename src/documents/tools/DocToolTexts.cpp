/*
 * Turns recorded action numbers and fractional day stamps into display text.
 */
#include "documents/tools/DocToolTexts.h"

#include <cmath>

#include "foundation/DocDataHelpers.h"
#include "foundation/dates/DateUtils.h"

QString DocActionName(TLangOption Lang, int ActionId)
{
    if (ActionId < 1 || ActionId > 8)
        return QString::number(ActionId);
    // Ids start at one, the name arrays at zero: id 8 reads index 7.
    return Lang == loArabic ? uaNames_A[ActionId - 1] : uaNames_L[ActionId - 1];
}

// Dropping the whole days turns 45000.75 into 0.75, six in the evening.
QString DocTimeOfDayText(double Stamp) { return FormatDateTime(QStringLiteral("tt"), Stamp - std::floor(Stamp)); }

QString DocActionTimeText(double Stamp, const QString &Separator)
{
    return DateToStr(int(std::floor(Stamp))) + Separator + DocTimeOfDayText(Stamp);
}
