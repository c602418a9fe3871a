/*
 * Cuts the bytes of a delimited text file into records, parses a record into fields on request and
 * imports the records one by one. The loaded bytes are kept, so SplitRecords can cut them afresh
 * when the format changes, and SplitLine then parses a record by the same separator and quotation
 * character. One row object serves the whole file: GetRow points it at another line, which also
 * changes what an earlier caller still holds. Named fields reach the row's entries through a
 * column mapping. Init must follow construction, because it calls the virtual steps that fill the
 * names and columns.
 */
#include "appcore/import/DataImporterCSV.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include "appcore/masterdata/MasterTexts.h"
#include "foundation/ValueHelpers.h"

namespace {

QChar SeparatorOf(TColSeparatorType t)
{
    switch (t) {
    case cstComma:
        return QLatin1Char(',');
    case cstSemiColon:
        return QLatin1Char(';');
    case cstTab:
        return QLatin1Char('\t');
    case cstCustom:
        break;
    }
    return QChar();
}

QChar QuoteOf(TQuoteCharType t)
{
    switch (t) {
    case qctSingle:
        return QLatin1Char('\'');
    case qctDouble:
        return QLatin1Char('"');
    default:
        return QChar();
    }
}

// Control characters and the blank, skipped around fields.
bool IsBlank(QChar c)
{
    // U+0000 and the no-break space U+00A0 lie outside this range and count as field text.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

// ---------------------------------------------------------------- TDataRow

TDataRow::TDataRow(TDataImporterCSV *AOwner) : FOwner(AOwner) {}

// With a quotation character the line is scanned by hand; without one a plain split does. The two
// differ at the end of a line: "a;b;" gives two fields without quotation and three, the last one
// empty, with it.
QStringList TDataRow::SplitLine(const QString &Line, QChar Sep, QChar Quote)
{
    QStringList out;
    if (Quote.isNull()) {
        // Every separator ends a field; blanks stay inside; a separator at the very end
        // adds no empty field.
        if (Line.isEmpty())
            return out;
        out = Line.split(Sep);
        if (out.size() > 1 && out.last().isEmpty())
            out.removeLast();
        return out;
    }

    const int n = int(Line.size());
    int p = 0;
    while (p < n && IsBlank(Line[p]))
        ++p;
    while (p < n) {
        QString field;
        if (Line[p] == Quote) {
            // A quoted field runs to the next single quotation character; a doubled one
            // stands for one. Separators and line breaks inside belong to the field.
            ++p;
            // A quotation that is never closed takes the rest of the line as its field.
            while (p < n) {
                if (Line[p] == Quote) {
                    if (p + 1 < n && Line[p + 1] == Quote) {
                        field += Quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += Line[p++];
            }
        } else {
            // An unquoted field runs to the separator; blanks inside it are part of it
            // ("x y" is one field), blanks at its end are not.
            const int start = p;
            while (p < n && Line[p] != Sep)
                ++p;
            int end = p;
            while (end > start && IsBlank(Line[end - 1]))
                --end;
            field = Line.mid(start, end - start);
        }
        out.append(field);
        while (p < n && IsBlank(Line[p]))
            ++p;
        if (p < n && Line[p] == Sep) {
            // A separator as the last character has no text after it to start another round of the
            // loop, so its empty field is added here.
            if (p + 1 == n)
                out.append(QString());
            do
                ++p;
            while (p < n && IsBlank(Line[p]));
        }
    }
    return out;
}

// Parses Line by the owner's current format, or by semicolons without quotation when there is no
// owner. The separator and quotation character are part of the comparison, so the same text is
// parsed again after a format change. A grid that asks for one line cell by cell causes a single
// parse.
void TDataRow::SetData(const QString &Line)
{
    const QChar sep = FOwner ? FOwner->SeparatorInForce() : QLatin1Char(';');
    const QChar quote = FOwner ? FOwner->QuoteInForce() : QChar();
    // The same line under the same rules is not parsed again.
    if (FHasOldData && Line == OldData && sep == FOldSep && quote == FOldQuote)
        return;
    FHasOldData = true;
    OldData = Line;
    FOldSep = sep;
    FOldQuote = quote;
    FEntries = SplitLine(Line, sep, quote);
}

// Turns a field number into an index of FEntries through the importer's mapping. With base 1,
// field 2 reads mapping position 1; a stored column 3 becomes index 2. A stored 0 becomes -1,
// which is how an unmapped field ends up with Default, as does a column beyond the end of a short
// line.
void TDataRow::GetFieldDef(int FieldNumber, const QString &Default, QString &Text)
{
    if (!FOwner) {
        Text = Default;
        return;
    }
    const int base = FOwner->BaseColIndex();
    const int col = FOwner->GetMyFieldsCols(FieldNumber - base) - base;
    if (col < 0 || col >= ColCount())
        Text = Default;
    else
        Text = FEntries[col];
}

void TDataRow::GetFields(int FieldNumber, QString &Text)
{
    GetFieldDef(FieldNumber, QString(), Text);
}

// Takes a 0-based column and bypasses the mapping. Text keeps its old content when the column does
// not exist.
void TDataRow::GetRawFields(int Column, QString &Text) const
{
    if (Column >= 0 && Column < ColCount())
        Text = FEntries[Column];
}

// ---------------------------------------------------------------- TDataImporterCSV

TDataImporterCSV::TDataImporterCSV(TColSeparatorType SeparatorType, QChar CustomSeparator)
{
    // Set before the type, because SetColSeparatorType overwrites it for the fixed separators and
    // keeps it for cstCustom.
    FColSp = CustomSeparator;
    SetColSeparatorType(SeparatorType);
}

TDataImporterCSV::TDataImporterCSV() : TDataImporterCSV(cstSemiColon, QLatin1Char(';')) {}

TDataImporterCSV::~TDataImporterCSV() = default;

// The names come before the default columns: SetMyFieldsCols ignores a position that AddFieldName
// has not created yet.
void TDataImporterCSV::Init()
{
    FFieldsNames.clear();
    FFieldsCols.clear();
    FillFieldsNames();
    FillDefColIndxes();
    FDataRow = CreateRowData();
}

std::unique_ptr<TDataRow> TDataImporterCSV::CreateRowData()
{
    return std::make_unique<TDataRow>(this);
}

// The three lists grow together, so one position means the same field in each. A Column of 0
// leaves the field unmapped while the base is 1.
void TDataImporterCSV::AddFieldName(const QString &Name, int Column)
{
    FFieldsNames.append(Name);
    FFieldsNamesL.append(QString());
    FFieldsCols.push_back(Column);
}

void TDataImporterCSV::AddFieldName(const QString &NameA, const QString &NameL)
{
    AddFieldName(NameA);
    FFieldsNamesL.last() = NameL;
}

QStringList TDataImporterCSV::FieldsNamesIn(TLangOption Lang) const
{
    // The Arabic names are the primary ones; another language falls back to them field by field
    // where no Latin name was given.
    if (Lang == loArabic)
        return FFieldsNames;
    QStringList out;
    for (qsizetype i = 0; i < FFieldsNames.size(); ++i) {
        const QString l = FFieldsNamesL.value(i);
        out << (l.isEmpty() ? FFieldsNames.at(i) : l);
    }
    return out;
}

// For qctCustom the character set through SetColQuoteChar is kept; the other types replace it. The
// records are cut again because the quotation character decides which line breaks belong to a
// field.
void TDataImporterCSV::SetQuoteCharType(TQuoteCharType Value)
{
    FQuoteCharType = Value;
    if (Value == qctNone)
        FColQuoteChar = QChar();
    else if (Value != qctCustom)
        FColQuoteChar = QuoteOf(Value);
    SplitRecords();
}

void TDataImporterCSV::SetColQuoteChar(QChar Value)
{
    FColQuoteChar = Value;
    SplitRecords();
}

// The separator matters for cutting records too: it marks where a field starts, and a quotation
// opens only there.
void TDataImporterCSV::SetColSeparatorType(TColSeparatorType Value)
{
    FColSeparatorType = Value;
    if (Value != cstCustom)
        FColSp = SeparatorOf(Value);
    SplitRecords();
}

void TDataImporterCSV::SetColSep(QChar Value)
{
    FColSp = Value;
    SplitRecords();
}

void TDataImporterCSV::SetIsUtf8(bool Value)
{
    if (FIsUtf8 == Value)
        return;
    FIsUtf8 = Value;
    SplitRecords();
}

QChar TDataImporterCSV::SeparatorInForce() const
{
    return FColSeparatorType == cstCustom ? FColSp : SeparatorOf(FColSeparatorType);
}

QChar TDataImporterCSV::QuoteInForce() const
{
    switch (FQuoteCharType) {
    case qctNone:
        return QChar();
    case qctCustom:
        return FColQuoteChar;
    default:
        return QuoteOf(FQuoteCharType);
    }
}

// The bytes go together with the lines; otherwise the next format setter would cut the old file's
// lines again.
void TDataImporterCSV::Clear()
{
    FRaw.clear();
    FLines.clear();
}

void TDataImporterCSV::LoadFromBytes(const QByteArray &Bytes)
{
    FRaw = Bytes;
    SplitRecords();
    // Parsing the first line at once lets Row() report the file's columns before anyone calls
    // GetRow. There is no row object until Init or GetRow has made one.
    if (!FLines.isEmpty() && FDataRow)
        FDataRow->SetData(FLines.first());
}

void TDataImporterCSV::LoadFromStream(QIODevice &Stream)
{
    LoadFromBytes(Stream.readAll());
}

bool TDataImporterCSV::LoadFromFile(const QString &FileName)
{
    QFile f(FileName);
    // A file that cannot be opened leaves the lines loaded before as they are.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    LoadFromStream(f);
    return true;
}

// Rebuilds FLines from FRaw and leaves the row object alone, so a caller that reads Row() after a
// format change runs ReLoad first. Quotation characters stay in the records, because SplitLine
// needs them to find the fields.
void TDataImporterCSV::SplitRecords()
{
    FLines.clear();
    if (FRaw.isEmpty())
        return;
    QString text;
    if (FIsUtf8) {
        QStringDecoder dec(QStringDecoder::Utf8); // drops a leading byte-order mark
        text = dec(FRaw);
    } else {
        QStringDecoder dec("windows-1256");
        // Where Qt has no windows-1256 decoder, Latin-1 gives one character per byte, so
        // separators and line breaks are still found.
        text = dec.isValid() ? QString(dec(FRaw)) : QString::fromLatin1(FRaw);
    }

    // Line breaks end a record except inside a field that began with the quotation
    // character.
    const QChar sep = SeparatorInForce();
    const QChar quote = QuoteInForce();
    const int n = int(text.size());
    QString cur;
    bool inQuote = false, fieldStart = true;
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuote) {
            if (c == quote) {
                // Both characters of a doubled quotation are copied and the quotation stays open;
                // SplitLine reduces them to one later.
                if (i + 1 < n && text[i + 1] == quote) {
                    cur += c;
                    cur += text[++i];
                    continue;
                }
                inQuote = false;
            }
            cur += c;
            continue;
        }
        // CR LF, a lone CR and a lone LF each end one record. An empty line in the middle becomes
        // an empty record, while a break at the very end of the file adds none.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            FLines.append(cur);
            cur.clear();
            fieldStart = true;
            continue;
        }
        // Blanks leave fieldStart as it is, so a quotation still opens after "; ". Once other text
        // has begun the field, as in 5"x, the character is ordinary text.
        if (!quote.isNull() && fieldStart && c == quote)
            inQuote = true;
        else if (c == sep)
            fieldStart = true;
        else if (!IsBlank(c))
            fieldStart = false;
        cur += c;
    }
    if (!cur.isEmpty())
        FLines.append(cur);
}

// Brings the row back to the first line under the format now in force, whatever line GetRow showed
// last.
void TDataImporterCSV::ReLoad()
{
    if (!FLines.isEmpty() && FDataRow)
        FDataRow->SetData(FLines.first());
}

TDataRow *TDataImporterCSV::GetRow(int Index)
{
    if (!FDataRow)
        FDataRow = CreateRowData();
    // An index out of range gives a row without fields, not a null pointer.
    FDataRow->SetData(Index >= 0 && Index < Count() ? FLines[Index] : QString());
    return FDataRow.get();
}

void TDataImporterCSV::SetMyFieldsCols(int Position, int Column)
{
    if (Position >= 0 && Position < int(FFieldsCols.size()))
        FFieldsCols[size_t(Position)] = Column;
}

int TDataImporterCSV::GetMyFieldsCols(int Position) const
{
    if (Position >= 0 && Position < int(FFieldsCols.size()))
        return FFieldsCols[size_t(Position)];
    return -1;
}

// Checks the text's shape first and leaves the conversion to Money. With "." as decimal separator,
// "-1,250.50" splits into the sign, the groups "1" and "250" and the decimals "50", and Money gets
// "-1250.50".
bool TDataImporterCSV::ReadAmount(const QString &Text, QChar DecimalSep, Money &Value)
{
    Value = Money();
    QString t = ArabicDigitsToLatin(Text.trimmed());
    if (t.isEmpty())
        return true;
    const QChar dec = DecimalSep == QLatin1Char(',') ? DecimalSep : QLatin1Char('.');
    const QChar group = dec == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // A figure written on an Arabic keyboard ("١٬٢٥٠٫٥٠") is the same figure.
    t.replace(QChar(0x066B), dec);
    t.replace(QChar(0x066C), group);
    QString sign;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        sign = t.left(1);
        t = t.mid(1);
    }
    const qsizetype at = t.indexOf(dec);
    const QString whole = at < 0 ? t : t.left(at);
    const QString frac = at < 0 ? QString() : t.mid(at + 1);
    auto digits = [](const QString &s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return !s.isEmpty();
    };
    // Digits are required after a decimal separator, so "5." is refused. "1.2.3" fails here too:
    // the split is at the first separator, which leaves "2.3" as decimals.
    if (at >= 0 && !digits(frac))
        return false;
    // The whole part: plain digits, or one to three digits and then groups of three each
    // led by the group separator ("1,250"). "12,50" is no such number: it is refused rather
    // than read as 1250.
    const QStringList groups = whole.split(group);
    if (groups.size() == 1) {
        // An empty whole part fails as well, so ".5" and a lone sign are refused.
        if (!digits(whole))
            return false;
    } else {
        if (!digits(groups.first()) || groups.first().size() > 3)
            return false;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups.at(i).size() != 3 || !digits(groups.at(i)))
                return false;
    }
    bool ok = false;
    // The text handed over has "." before its decimals whichever separator the file uses.
    const Money m = Money::fromString(sign + groups.join(QString()) + (frac.isEmpty() ? QString() : QLatin1Char('.') + frac),
                                      &ok);
    if (!ok)
        return false;
    Value = m;
    return true;
}

QString TDataImporterCSV::CountsText() const
{
    return masterdata::GText(QStringLiteral("ImportCounts"), QStringLiteral("Lines read: %1, stored: %2, refused: %3"),
                             QStringLiteral("الأسطر المقروءة: %1، المحفوظة: %2، المرفوضة: %3"))
        .arg(QString::number(FReadCount), QString::number(FStoredCount), QString::number(FRefusedCount));
}

// Text is joined on after arg has run, so a "%1" inside it stays as written.
void TDataImporterCSV::LineLog(const QString &Text)
{
    if (FCurrentLine <= 0) {
        DoLog(Text);
        return;
    }
    DoLog(masterdata::GText(QStringLiteral("ImportLineNo"), QStringLiteral("Line %1:"), QStringLiteral("السطر %1:"))
              .arg(FCurrentLine)
          + QLatin1Char(' ') + Text);
}

// Runs on the caller's thread and resets the log, counts and stop flag first, so they describe
// this run alone. A line counts as refused when DoImportItem returns false or throws.
void TDataImporterCSV::Import(int StartLine)
{
    FLog.clear();
    FWannaStop = false;
    FReadCount = FStoredCount = FRefusedCount = 0;
    FCurrentLine = 0;
    const int n = Count();
    if (n == 0)
        return;
    // StartLine counts from 1. Asked for a line at or past the end, the import takes the
    // last two lines (one line of a one-line file).
    int first = std::max(StartLine, 1);
    if (first >= n)
        first = std::max(n - 1, 1);
    for (int i = first - 1; i < n; ++i) {
        bool ok = false;
        FCurrentLine = i + 1;
        ++FReadCount;
        try {
            ok = DoImportItem(i);
        } catch (...) {
            // One bad line does not end the import: it is kept for the user.
            ok = false;
        }
        if (ok) {
            ++FStoredCount;
        } else {
            ++FRefusedCount;
            // The refused line's text goes straight into FLog, past DoLog, so an external log does
            // not receive it.
            FLog.append(FLines[i]);
        }
        // GetRow points the shared row at this line again, in case DoImportItem moved it.
        if (Callback)
            Callback(i, ok, GetRow(i));
        // Lets a click that calls Stop get through. The flag is tested after the line is finished,
        // so a stop does not cut a line in half.
        QCoreApplication::processEvents();
        if (FWannaStop)
            break;
    }
    FCurrentLine = 0;
}
