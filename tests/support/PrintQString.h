#pragma once

// Readable QString values in GoogleTest's failure messages (found by argument-dependent
// lookup, so it lives beside QString in the global namespace).

#include <QString>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
