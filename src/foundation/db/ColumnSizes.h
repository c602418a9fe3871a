#pragma once

#include <QList>
#include <QString>

class TAbstractDbEngine;

// How much text a column takes: characters for CHAR and VARCHAR, bytes of its character
// set for the TEXT kinds. Length 0: no limit known (not a text column, or none found).
struct TColumnLimit
{
    int Length = 0;
    bool Bytes = false;
    // Bytes are counted in UTF-8 (the utf8 character sets); otherwise one per character.
    bool Utf8 = true;
};

// The text limits of the columns of a table, read from information_schema once per
// database and table and kept for the run. The session's empty sql_mode would cut a text
// longer than its column without a word; objects check their texts against these limits
// when they validate and refuse such a text instead.
namespace ColumnSizes {

TColumnLimit Limit(TAbstractDbEngine *Engine, const QString &Table, const QString &Column);
// Reads the limits of a table now unless they are known (a view reads them when it opens,
// so that its saves never ask the server for them first).
void Prefetch(TAbstractDbEngine *Engine, const QString &Table);
// Forgets what was read of a table (its columns changed), or of every table.
void Forget(const QString &Table = QString());

} // namespace ColumnSizes

// How many characters of Text the limit takes: its whole length when it fits.
int FittingChars(const QString &Text, const TColumnLimit &Limit);
inline bool TextFits(const QString &Text, const TColumnLimit &Limit)
{
    return Limit.Length <= 0 || FittingChars(Text, Limit) == int(Text.toUcs4().size());
}

// A text an object is about to write, with the name the user knows its field by.
struct TTextField
{
    QString Column;
    QString Text;
    QString Caption;
};

// The first of Fields whose text does not fit its column of Table: its index, with its
// caption and the most characters it takes in Caption and MaxChars; -1 when all fit.
int FirstTooLongText(TAbstractDbEngine *Engine, const QString &Table, const QList<TTextField> &Fields,
                     QString *Caption = nullptr, int *MaxChars = nullptr);
