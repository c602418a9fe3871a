#pragma once

// Which script a text a window shows is written in.

#include <QString>
#include <algorithm>

namespace letters {

inline bool hasArabic(const QString &T)
{
    return std::any_of(T.begin(), T.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// A letter A-Z or a-z.
inline bool hasLatin(const QString &T)
{
    return std::any_of(T.begin(), T.end(), [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); });
}

} // namespace letters
