#pragma once

#include <QString>
#include <functional>

// Document numbers are made from the type's number format and its counter:
//   "{M}", "{Y}" and "{DT}" become today's month, year and date text in the program's
//   calendar (the first of each only, markers in either case); the text is then cut to 15
//   characters; the first run of "#" takes the counter, a run of three or more padded
//   with zeros to its length, a run of one or two as it is; a format without "#" puts the
//   counter in front of the whole text; every "{B}" becomes the branch code. Anything
//   else (also "%" and the "{S}" of stores and safes) stays as typed.
// BranchCode is asked only when the format holds "{B}". Today is a Gregorian day number,
// 0 for today. The result is not cut: FormatNewCode keeps its first 15 characters.
QString FormatDocNumber(const QString &DocFmt, qint64 Counter, const std::function<QString()> &BranchCode = {},
                        int Today = 0);

// The longest document number the header stores.
constexpr int MaxDocCodeLen = 15;
