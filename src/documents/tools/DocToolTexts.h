#pragma once

// Small texts the document tools share.

#include <QString>

#include "foundation/BiRecords.h"

// The built-in text of a tool in a language.
inline QString DocToolText(TLangOption Lang, const char *Latin, const char *Arabic)
{
    return QString::fromUtf8(Lang == loArabic ? Arabic : Latin);
}

// The name of a recorded document action (1 new ... 8 unlocked) in a language; the number
// itself for an action the program does not know.
QString DocActionName(TLangOption Lang, int ActionId);

// A time stamp (day number with the time of day as fraction) as its date, Separator and
// its time of day.
QString DocActionTimeText(double Stamp, const QString &Separator);
// The time of day of a time stamp or of a fraction of a day.
QString DocTimeOfDayText(double Stamp);
