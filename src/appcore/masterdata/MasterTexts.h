#pragma once

#include <QString>

#include "appcore/AppBaseHelper.h"

class QWidget;

namespace masterdata {

// The general text of Key in the working language; Fallback when it is not stored.
inline QString GText(const QString &Key, const QString &Fallback = QString())
{
    if (AppBaseHelper) {
        const int i = AppBaseHelper->GlobalTexts().IndexOfName(Key);
        if (i >= 0)
            return AppBaseHelper->GlobalTexts().ValueFromIndex(i);
    }
    return Fallback.isNull() ? Key : Fallback;
}

// The general text of Key, else the built-in text of the working language.
inline QString GText(const QString &Key, const QString &Latin, const QString &Arabic)
{
    return GText(Key, AppBaseHelper && AppBaseHelper->Lang() == loArabic ? Arabic : Latin);
}

// The text of the working language among the two the code gives (a message that has no key
// of its own).
inline QString BiText(const QString &Latin, const QString &Arabic)
{
    return AppBaseHelper && AppBaseHelper->Lang() == loLatin ? Latin : Arabic;
}

inline bool IsArabic()
{
    return AppBaseHelper ? AppBaseHelper->Lang() == loArabic : false;
}

// Mirrors the children of W (and of every container inside it) around the middle of
// their parent: windows laid out left to right at fixed places read right to left.
void MirrorChildren(QWidget *W);

} // namespace masterdata
