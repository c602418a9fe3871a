/*
 * Keeps text lines with a data word each in one vector, looks them up by whole text, by the name
 * before "=" or by data word, and loads or saves them as text, files or record sets. New lines
 * enter through Add, or through Insert at a given place when the list is unsorted; both start the
 * data word at 0, and AddData and InsertData fill it in afterwards. While the list is sorted, Add
 * chooses the position, so callers must use the index it returns. Index access through at() throws
 * std::out_of_range for a bad index.
 */
#include "foundation/SimpleStringList.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

#include "foundation/VarConvert.h"
#include "foundation/VarRec.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {
const QChar kSep = QLatin1Char('=');

QString nameOf(const QString &line)
{
    const qsizetype p = line.indexOf(kSep);
    return p < 0 ? QString() : line.left(p);
}
} // namespace

TCustomValueList::Line &TCustomValueList::at(int Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds");
    return FLines[size_t(Index)];
}

const TCustomValueList::Line &TCustomValueList::at(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds");
    return FLines[size_t(Index)];
}

QString TCustomValueList::Strings(int Index) const
{
    return at(Index).text;
}

void TCustomValueList::SetStrings(int Index, const QString &S)
{
    at(Index).text = S;
}

// Binary search for the first line greater than S, so a line equal to S but for case goes after
// the ones already there. With a, B, c and S "b": mid 1 holds "B", lo becomes 2, mid 2 holds "c",
// hi becomes 2, and the result is 2.
int TCustomValueList::insertPos(const QString &S) const
{
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(FLines[size_t(mid)].text, S, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int TCustomValueList::Add(const QString &S)
{
    const int pos = FSorted ? insertPos(S) : Count();
    FLines.insert(FLines.begin() + pos, Line{S, 0});
    return pos;
}

void TCustomValueList::AddStrings(const QStringList &Lines)
{
    for (const QString &s : Lines)
        Add(s);
}

void TCustomValueList::Insert(int Index, const QString &S)
{
    // A sorted list chooses the place itself, so Index is ignored and not even checked.
    if (FSorted) {
        Add(S);
        return;
    }
    if (Index < 0 || Index > Count())
        throw std::out_of_range("List index out of bounds");
    FLines.insert(FLines.begin() + Index, Line{S, 0});
}

void TCustomValueList::Delete(int Index)
{
    // Called only for its bounds check: erasing at an invalid position would be undefined
    // behaviour.
    at(Index);
    FLines.erase(FLines.begin() + Index);
}

void TCustomValueList::Clear()
{
    FLines.clear();
}

int TCustomValueList::IndexOf(const QString &S) const
{
    for (int i = 0; i < Count(); ++i)
        if (QString::compare(FLines[size_t(i)].text, S, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TCustomValueList::Names(int Index) const
{
    return nameOf(at(Index).text);
}

QString TCustomValueList::ValueFromIndex(int Index) const
{
    const QString &line = at(Index).text;
    const qsizetype p = line.indexOf(kSep);
    return p < 0 ? QString() : line.mid(p + 1);
}

int TCustomValueList::IndexOfName(const QString &Name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString &line = FLines[size_t(i)].text;
        const qsizetype p = line.indexOf(kSep);
        // The first "=" ends the name, so "a=b=c" has the name "a" and the value "b=c". A line
        // without "=" has no name and is never found here, not even by an empty name.
        if (p >= 0 && QStringView(line).left(p).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TCustomValueList::Values(const QString &Name) const
{
    const int i = IndexOfName(Name);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void TCustomValueList::SetValues(const QString &Name, const QString &Value)
{
    const int i = IndexOfName(Name);
    if (Value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString line = Name + kSep + Value;
    if (i < 0) {
        Add(line);
    } else if (FSorted) {
        // The new value can change the sort position, so the line is taken out and added again.
        // Add starts the data word at 0, hence it is saved first and written back at the new
        // index.
        const qint64 data = FLines[size_t(i)].data;
        Delete(i);
        FLines[size_t(Add(line))].data = data;
    } else {
        FLines[size_t(i)].text = line;
    }
}

bool TCustomValueList::IsSet(const QString &SetNam) const
{
    return Values(SetNam) == QLatin1String("1");
}

QString TCustomValueList::Text() const
{
    QString s;
    for (const Line &l : FLines) {
        s += l.text;
        s += QLatin1String("\r\n");
    }
    return s;
}

void TCustomValueList::SetText(const QString &Value)
{
    Clear();
    QString t = Value;
    // CR LF must be replaced before the lone CR, or each CR LF would count as two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // Only one empty piece at the end is dropped, the one after the final line break that Text()
    // writes. So "a\r\n" gives one line, "a\n\n" gives "a" and an empty line, and empty text gives
    // an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    AddStrings(lines);
}

QStringList TCustomValueList::ToStringList() const
{
    QStringList l;
    l.reserve(Count());
    for (const Line &line : FLines)
        l << line.text;
    return l;
}

void TCustomValueList::SetSorted(bool Value)
{
    if (Value && !FSorted)
        Sort();
    FSorted = Value;
}

void TCustomValueList::Sort()
{
    // The sort is stable: lines that differ only in case keep their order, and the data word moves
    // with its line.
    std::stable_sort(FLines.begin(), FLines.end(), [](const Line &a, const Line &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
}

int TSimpleStringList::GetData(int Index) const
{
    return int(at(Index).data);
}

void TSimpleStringList::SetData(int Index, int Value)
{
    at(Index).data = Value;
}

qint64 TSimpleStringList::GetData64(int Index) const
{
    return at(Index).data;
}

void TSimpleStringList::SetData64(int Index, qint64 Value)
{
    at(Index).data = Value;
}

int TSimpleStringList::AddData(const QString &S, qint64 Value)
{
    const int i = Add(S);
    FLines[size_t(i)].data = Value;
    return i;
}

void TSimpleStringList::LoadFromRecordSet(TAbstractRecordSet *RSet, bool HasData)
{
    // The old lines go first, so a null record set leaves the list empty. A row that cannot be
    // reached ends the load and keeps the rows read so far.
    Clear();
    if (!RSet)
        return;
    const int nameCol = HasData ? 1 : 0;
    for (qint64 i = 0; i < RSet->RowCount(); ++i) {
        if (!RSet->MoveTo(i))
            break;
        // A NULL name or value reads as empty text rather than stopping the load.
        const QString line = VariantToText(RSet->GetFieldValue(nameCol)) + kSep
                             + VariantToText(RSet->GetFieldValue(nameCol + 1));
        const int data = HasData ? VarToInt(RSet->GetFieldValue(0), 0) : 0;
        AddData(line, data);
    }
}

int TSimpleStringList::IndexOfData(int Value) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLines[size_t(i)].data == Value)
            return i;
    return -1;
}

void TSimpleStringList::InsertData(int Index, const QString &S, int Value)
{
    // When sorted, the line may land anywhere, so the data word has to go to the index Add
    // returns, not to Index.
    if (FSorted) {
        AddData(S, Value);
        return;
    }
    Insert(Index, S);
    FLines[size_t(Index)].data = Value;
}

bool TSimpleStringList::LoadFromFile(const QString &AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    SetText(QString::fromUtf8(bytes));
    return true;
}

bool TSimpleStringList::SaveToFile(const QString &AFileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write returns false and leaves the previous file in place.
    QSaveFile f(AFileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(Text().toUtf8());
    return f.commit();
}

bool TSettingsList::LoadFromFile(const QString &AFileName)
{
    // A failed open changes neither the lines nor the remembered file name.
    if (!TSimpleStringList::LoadFromFile(AFileName))
        return false;
    FWorkFile = AFileName;
    return true;
}

void TSettingsList::RemoveValue(const QString &AName)
{
    const int i = IndexOfName(AName);
    if (i >= 0)
        Delete(i);
}
