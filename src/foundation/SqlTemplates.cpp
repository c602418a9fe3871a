/*
 * Turns values into SQL text, fills statement templates, and cleans scripts before they are run.
 * In the insert and update builders each value passes through valueItem, which picks a bare
 * number, a hexadecimal literal or a quoted text; quoted text goes through EscapeSqlText and so
 * through the DbEscapeString hook when that is bound. Table names, field lists and conditions are
 * inserted as given, so callers must pass finished SQL there. The hooks are plain globals without
 * a lock, and binding one changes every statement built afterwards. Script cleaning takes its
 * reading of quotes and comments from SqlLexer, and ScriptPartSql cuts out one part before
 * cleaning it.
 */
#include "foundation/SqlTemplates.h"
#include "foundation/db/RowInserts.h"

#include "foundation/SqlLexer.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Letters and digits of any script count, but "$" does not, so in "$A$B" the name "$A" still ends
// where "$B" begins.
bool isTemplateWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Whether name occurs at position p of text as a whole word (a name ending in a word
// character is not followed by another one).
bool nameAt(const QString &text, qsizetype p, const QString &name)
{
    // Near the end of the text mid() gives a shorter view, which compares unequal, so no separate
    // bounds check is needed. An empty name would match everywhere without moving the scan
    // forward.
    if (name.isEmpty() || QStringView(text).mid(p, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype end = p + name.size();
    // Only the character after the name is tested, so "x$Id" holds a match for "$Id" while "$Id2"
    // does not. A name ending in another character, such as "{Id}", matches whatever follows it.
    return !(isTemplateWordChar(name.back()) && end < text.size() && isTemplateWordChar(text.at(end)));
}

} // namespace

QString SFormat(const QString &FmtStr, const QString &FmtIds, const TConstArray &FmtVals)
{
    // Names and their values in value order; a name given twice keeps its first value.
    std::vector<std::pair<QString, QString>> subst;
    QString ids = FmtIds.trimmed();
    QString name;
    for (const TVarRec &v : FmtVals) {
        const qsizetype comma = ids.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            name = ids.left(comma).trimmed();
            ids = ids.mid(comma + 1).trimmed();
        } else {
            // The last name is not taken off the list, so further values meet the same name again
            // and are dropped by the duplicate test below. With "$A,$B" and three values, the
            // third finds "$B" already known.
            name = ids;
        }
        if (name.isEmpty())
            continue;
        bool known = false;
        for (const auto &s : subst)
            known = known || s.first.compare(name, Qt::CaseInsensitive) == 0;
        if (!known)
            subst.emplace_back(name, v.toText().trimmed());
    }
    if (subst.empty())
        return FmtStr;
    QString result;
    result.reserve(FmtStr.size());
    for (qsizetype p = 0; p < FmtStr.size();) {
        bool hit = false;
        for (const auto &s : subst) {
            if (nameAt(FmtStr, p, s.first)) {
                result += s.second;
                // Skipping the whole name in the template, while the value goes only to result, is
                // what keeps inserted text from being scanned again.
                p += s.first.size();
                hit = true;
                break;
            }
        }
        if (!hit)
            result += FmtStr.at(p++);
    }
    return result;
}

// Typed numbers are written straight from their type; everything else is judged by its text. Out
// is assigned only when the result is true, so a caller keeps its old content on false.
bool SqlNumberText(const QVariant &Value, QString &Out)
{
    if (!Value.isValid()) {
        Out = QStringLiteral("NULL");
        return true;
    }
    switch (Value.typeId()) {
    case QMetaType::Bool:
        Out = Value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        Out = QString::number(Value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        // Unsigned types have their own branch because a value above the signed 64-bit maximum
        // would turn negative through toLongLong().
        Out = QString::number(Value.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = Value.toDouble();
        // Infinity and NaN have no numeric literal in SQL, so they are refused here; valueItem
        // writes NULL for such a float instead.
        if (!std::isfinite(d))
            return false;
        Out = FloatToStrC(d);
        return true;
    }
    default:
        break;
    }
    QString t = VariantToText(Value).trimmed();
    if (t.isEmpty()) {
        Out = QStringLiteral("NULL");
        return true;
    }
    // Digits are mapped by their distance from the zero of their block: U+0663 is 3 past U+0660
    // and becomes "3". This must come before the pattern below, whose \d matches ASCII digits
    // only, and it also makes Out plain ASCII.
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u == 0x066B)
            c = QLatin1Char('.');
    }
    // Accepts "12", "12.", ".5" and "-1e3"; refuses a lone ".", "0x10", "1,5" and exponents of
    // more than three digits. The anchors matter: the text is later written without quotes, so
    // nothing may stand before or after the number.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d{1,3})?$"));
    if (!number.match(t).hasMatch())
        return false;
    Out = t;
    return true;
}

#include "foundation/dates/DateUtils.h"

// An empty function means unbound. EscapeSqlText tests for that first, since calling an empty
// std::function throws.
std::function<QString(const QString &)> DbEscapeString;
std::function<QString(const QByteArray &)> DbEscapeBlob;
std::function<QString()> MakeGUIDSQL = MakeGUID_MySQL;

// Index 0 is the false text and index 1 the true text, so a bool can serve as the index. The
// extern declarations in the header give these constants external linkage, which const objects at
// namespace scope would otherwise lack.
const char *const BoolStr[2] = {"0", "1"};
const char *const BoolYesNo_E[2] = {"No", "Yes"};
const QString BoolYesNo_A[2] = {QStringLiteral("لا"), QStringLiteral("نعم")};

// Works character by character in a single pass, so a backslash added for one character is never
// escaped again. The result carries no surrounding quotes; the caller adds them.
QString MySqlEscapeString(const QString &Value)
{
    QString out;
    out.reserve(Value.size() + 8);
    for (QChar c : Value) {
        switch (c.unicode()) {
        case 0: out += QLatin1String("\\0"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '"': out += QLatin1String("\\\""); break;
        case 0x1A: out += QLatin1String("\\Z"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString EscapeSqlText(const QString &Value)
{
    return DbEscapeString ? DbEscapeString(Value) : MySqlEscapeString(Value);
}

// Gives an expression, not a value: the server works it out when the statement runs. The groups
// have 8, 4, 4, 4 and 12 digits within braces. The third starts with a fixed 4 (a random GUID's
// version), and the fourth with FLOOR(RAND() * 4 + 8), which is 8 to 11 and so 8, 9, A or B in
// hexadecimal.
QString MakeGUID_MySQL()
{
    // Padding to six digits before taking the last four keeps leading zeros: 10 gives "A", then
    // "00000A", then "000A". Without it small numbers would shorten the group.
    const QString part = QStringLiteral("RIGHT(LPAD(HEX(FLOOR(RAND() * 0xffff)), 6, '0'),4)");
    const QString three = QStringLiteral("RIGHT(LPAD(HEX(FLOOR(RAND() * 0xffff)), 6, '0'),3)");
    return QStringLiteral("CONCAT('{',") + part + QLatin1Char(',') + part + QStringLiteral(", '-', ") + part
         + QStringLiteral(", '-', CONCAT('4', ") + three
         + QStringLiteral("), '-', CONCAT(HEX(FLOOR(RAND() * 4 + 8)), ") + three + QStringLiteral("), '-', ") + part
         + QLatin1Char(',') + part + QLatin1Char(',') + part + QStringLiteral(",'}')");
}

QString StrConstArrayItem(const TConstArray &Args, int i)
{
    if (i < 0 || size_t(i) >= Args.size())
        return QString();
    return Args[size_t(i)].toText();
}

QString RemoveBlock(const QString &Text, const QString &StartMarker, const QString &EndMarker)
{
    QString result = Text;
    // indexOf finds an empty marker at once, so two empty markers would remove nothing and loop
    // forever.
    if (StartMarker.isEmpty() || EndMarker.isEmpty())
        return result;
    while (true) {
        const qsizetype open = result.indexOf(StartMarker);
        if (open < 0)
            break;
        const qsizetype close = result.indexOf(EndMarker);
        if (close < 0 || close < open)
            break;
        result.remove(open, close + EndMarker.size() - open);
    }
    return result;
}

// Works in two steps: SqlStripComments takes out the block comments, then the loop drops lines
// without code. A line comment that follows code stays with its line, so "SELECT 1; -- x", "-- y",
// "SELECT 2" comes back as the first and third lines.
QString RemoveRemarks(const QString &Script, bool *Closed)
{
    bool unclosed = false;
    const QString stripped = SqlStripComments(Script, &unclosed, true);
    if (Closed)
        *Closed = !unclosed;
    if (unclosed)
        return Script;
    // Lines are judged by the code on them: a line holding only blanks and comments goes.
    // Only a line break in code ends a line (CR LF, LF or CR, written back as LF); quoted
    // text is data and keeps every character, its line breaks of any kind included, so a
    // value's lines (blank ones and ones that look like comments too) are never touched.
    QString out;
    out.reserve(stripped.size());
    QString line;
    bool holdsSomething = false;
    const QStringView s(stripped);
    // The LF goes in before a kept line, not after it, so dropped lines leave no gap and the
    // result neither starts nor ends with an added break.
    auto endLine = [&] {
        if (holdsSomething) {
            if (!out.isEmpty())
                out += QLatin1Char('\n');
            out += line;
        }
        line.clear();
        holdsSomething = false;
    };
    for (qsizetype i = 0; i < s.size();) {
        // Takes ordinary code in one piece for speed. Both line break characters are stops, so a
        // run never crosses a line; a run of blanks alone does not make the line count as code.
        const qsizetype plain = SqlPlainCodeEnd(s, i, u'\n', u'\r');
        if (plain > i) {
            const QStringView run = s.mid(i, plain - i);
            for (qsizetype k = 0; !holdsSomething && k < run.size(); ++k)
                holdsSomething = !run.at(k).isSpace();
            line += run;
            i = plain;
            continue;
        }
        const TSqlSpan sp = SqlSpanAt(s, i);
        const QChar ch = s.at(i);
        if (sp.Kind == TSqlSpanKind::Code && (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))) {
            endLine();
            // CR LF is one break: with CR at 5 and LF at 6, i moves to 6 here and to 7 below.
            if (ch == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            // A line comment is added to the line without setting the flag, so it survives only
            // beside code or quoted text. Quoted text counts even when it is empty or holds only
            // blanks.
            if (sp.Kind == TSqlSpanKind::Quoted || (sp.Kind == TSqlSpanKind::Code && !ch.isSpace()))
                holdsSomething = true;
            line += s.mid(i, sp.Length);
        }
        i += sp.Length;
    }
    // The last line usually has no break after it and would be lost without this call.
    endLine();
    return out;
}

// The items are joined first so that a comment or quoted text running over several of them is read
// as a whole. The result is split at each LF, those in quoted text included, so items may not
// match the old ones one to one; joining them with LF gives the cleaned text back. On false the
// list is unchanged.
bool RemoveRemarks(QStringList &SqlLst)
{
    bool closed = true;
    const QString text = RemoveRemarks(SqlLst.join(QLatin1Char('\n')), &closed);
    if (!closed)
        return false;
    // Splitting an empty text would give a list with one empty item rather than an empty list.
    SqlLst = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    return true;
}

namespace {

// A hexadecimal literal: integers in at least 8 digits, other values as the hexadecimal
// text the caller gives. Text that is not hexadecimal digits is written as an escaped
// quoted string instead, so that it cannot change the statement.
QString hexItem(const TVarRec &v)
{
    // The cast keeps the low 32 bits, so 255 becomes 0x000000FF and -1 becomes 0xFFFFFFFF. Only
    // the digits are put in upper case, because MySQL does not read "0X" as a hexadecimal prefix.
    if (v.kind() == TVarRec::vkInteger)
        return QStringLiteral("0x") + QStringLiteral("%1").arg(quint32(v.asInt64()), 8, 16, QLatin1Char('0')).toUpper();
    if (v.kind() == TVarRec::vkInt64)
        return QStringLiteral("0x") + QStringLiteral("%1").arg(quint64(v.asInt64()), 8, 16, QLatin1Char('0')).toUpper();
    const QString text = v.toText();
    // Empty text does not count as hexadecimal, since a bare "0x" is no literal; it is written as
    // an empty quoted text.
    bool hex = !text.isEmpty();
    for (QChar c : text)
        hex = hex && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                      || (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    if (hex)
        return QStringLiteral("0x") + text;
    return QLatin1Char('\'') + EscapeSqlText(text) + QLatin1Char('\'');
}

// Takes one format off the front of fmts. A missing or unreadable one counts as 0, the number
// format, so a list shorter than the values is allowed.
int nextFormat(QString &fmts)
{
    const QString item = GetBoundValueS(fmts, QStringLiteral(","));
    bool ok = false;
    const int f = item.trimmed().toInt(&ok);
    return ok ? f : 0;
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + EscapeSqlText(text) + QLatin1Char('\'');
}

// The order of the tests decides the result: raw SQL and identifiers ignore the format, then
// formats 2 and 1 apply to any other kind, and only then does the kind matter. An invalid variant
// therefore becomes NULL only in a number format.
QString valueItem(const TVarRec &v, int fmt)
{
    if (v.kind() == TVarRec::vkRawSql || v.kind() == TVarRec::vkIdentifier)
        return v.toText();
    if (fmt == 2)
        return hexItem(v);
    if (fmt == 1)
        return quoted(v.toText());
    switch (v.kind()) {
    case TVarRec::vkInteger:
    case TVarRec::vkInt64:
    case TVarRec::vkBoolean:
    case TVarRec::vkCurrency:
        return v.toText();
    case TVarRec::vkExtended:
        return std::isfinite(v.asFloat()) ? v.toText() : QStringLiteral("NULL");
    case TVarRec::vkVariant:
        if (!v.asVariant().isValid())
            return QStringLiteral("NULL");
        break;
    default:
        break;
    }
    // Text in a number's place: a number when it reads as one, else a quoted text.
    QString num;
    const QString text = v.toText();
    // Blank text is caught first because SqlNumberText would turn it into NULL; here it stays a
    // quoted text. So " 12.5 " gives 12.5, while "12abc" and "" are quoted.
    if (!text.trimmed().isEmpty() && SqlNumberText(QVariant(text), num))
        return num;
    return quoted(text);
}

} // namespace

QString MakeInsertValues(const QString &FldsFmts, const TConstArray &Values)
{
    // The formats are read in one pass (a long row would otherwise copy the rest of the
    // list once a value).
    QString out;
    out.reserve(qsizetype(Values.size()) * 8 + 2);
    out += QLatin1Char('(');
    qsizetype pos = 0;
    bool first = true;
    for (const TVarRec &v : Values) {
        int fmt = 0;
        // pos moves one past each comma, and past the size after the last item, which leaves later
        // values at format 0. With "1,0" it goes 0, 2, 4, and a third value finds 4 beyond the
        // size 3.
        if (pos <= FldsFmts.size()) {
            qsizetype end = FldsFmts.indexOf(QLatin1Char(','), pos);
            if (end < 0)
                end = FldsFmts.size();
            const QStringView item = QStringView(FldsFmts).mid(pos, end - pos).trimmed();
            if (item.size() == 1 && item.at(0) >= QLatin1Char('0') && item.at(0) <= QLatin1Char('9')) {
                // The usual one-digit format, read without the number parser.
                fmt = item.at(0).unicode() - u'0';
            } else {
                bool ok = false;
                fmt = item.toInt(&ok);
                if (!ok)
                    fmt = 0;
            }
            pos = end + 1;
        }
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += valueItem(v, fmt);
    }
    out += QLatin1Char(')');
    return out;
}

QString MakeInsertSql(const QString &TableName, const QString &FldsName, const QString &FldsFmts,
                      const TConstArray &Values)
{
    // All three texts go into one arg() call, which fills the places in a single pass. Chained
    // calls would take a "%1" inside a value for a place to fill.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3; ").arg(TableName, FldsName, MakeInsertValues(FldsFmts, Values));
}

// Formats, names and values are taken in step until the values or names run out; an empty name
// ends the list too. Names "A,B" with formats "1,0" and values x and 5 give SET A='x',B=5.
QString MakeUpdateSql(const QString &TableName, const QString &FldsName, const QString &FldsFmts,
                      const QString &Cond, const TConstArray &Values)
{
    QString fmts = FldsFmts;
    QString names = FldsName;
    QStringList items;
    for (const TVarRec &v : Values) {
        const int fmt = nextFormat(fmts);
        const QString name = GetBoundValueS(names, QStringLiteral(","));
        if (name.isEmpty())
            break;
        items << name + QLatin1Char('=') + valueItem(v, fmt);
    }
    if (items.isEmpty())
        return QString();
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3; ").arg(TableName, items.join(QLatin1Char(',')), Cond);
}

QString MakeDeleteSql(const QString &TableName, const QString &Cond)
{
    if (Cond.trimmed().isEmpty())
        return QString();
    return QStringLiteral("DELETE FROM %1 WHERE %2; ").arg(TableName, Cond);
}

QString MakeSelectSql(const QString &TableName, const QString &Flds, const QString &Cond, const QString &OrderFlds)
{
    const QString where = Cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Cond;
    const QString order = OrderFlds.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + OrderFlds;
    return QStringLiteral("SELECT %1 FROM %2 %3 %4; ").arg(Flds, TableName, where, order);
}

// Shortens BoundsStr in place, so repeated calls walk the list. Only the rest is trimmed, not the
// returned item: "a , b" gives "a " and leaves "b". An empty result can mean an empty item as well
// as an exhausted list.
QString GetBoundValueS(QString &BoundsStr, const QString &sp)
{
    const qsizetype p = sp.isEmpty() ? -1 : BoundsStr.indexOf(sp);
    if (p < 0) {
        QString all = BoundsStr;
        BoundsStr.clear();
        return all;
    }
    const QString item = BoundsStr.left(p);
    BoundsStr = BoundsStr.mid(p + sp.size()).trimmed();
    return item;
}

// The item is used up even when Def is returned, which happens for empty, non-decimal and
// overflowing text. "7;x" with ";" gives 7 and leaves "x".
int GetBoundValueI(QString &BoundsStr, const QString &sp, int Def)
{
    QString item = GetBoundValueS(BoundsStr, sp);
    qsizetype k = 0;
    while (k < item.size() && item.at(k) == QLatin1Char(' '))
        ++k;
    item = item.mid(k);
    bool ok = false;
    const int v = item.toInt(&ok, 10);
    return ok ? v : Def;
}

// Adds to Lst without clearing it and works on a copy of S. The first empty item ends the reading,
// so "a,,b" adds only "a".
void CommaSeperatedToStringList(QStringList &Lst, const QString &S, const QString &sp)
{
    QString rest = S;
    while (true) {
        const QString item = GetBoundValueS(rest, sp);
        if (item.isEmpty())
            break;
        Lst << item;
        if (rest.isEmpty())
            break;
    }
}

namespace {

// The first run of "#": its start (0 when there is none) and its length.
void hashRun(const QString &s, qsizetype &start, qsizetype &len)
{
    start = s.indexOf(QLatin1Char('#'));
    len = 0;
    if (start < 0) {
        start = 0;
        return;
    }
    while (start + len < s.size() && s.at(start + len) == QLatin1Char('#'))
        ++len;
}

void replaceFirstCI(QString &s, const QString &what, const QString &with)
{
    const qsizetype p = s.indexOf(what, 0, Qt::CaseInsensitive);
    if (p >= 0)
        s.replace(p, what.size(), with);
}

} // namespace

QString ConvFmtToDelphiFmt(const QString &S)
{
    if (S.isEmpty())
        return QString();
    QString s = S;
    // Each mark is replaced at its first occurrence only, in any case. This comes before the cut
    // to 15 characters, so the limit applies to the filled-in text.
    replaceFirstCI(s, QStringLiteral("{M}"), QString::number(GetMonth(0)));
    replaceFirstCI(s, QStringLiteral("{Y}"), QString::number(GetYear(0)));
    replaceFirstCI(s, QStringLiteral("{DT}"), DateStr());
    s = s.left(15);
    qsizetype start, len;
    hashRun(s, start, len);
    // Both "%1" marks take the length and the first "%" stays, so a run of four gives "%4.4d",
    // which pads with zeros to four digits. One or two "#" give a plain "%d" without padding.
    const QString fmt = len >= 3 ? QStringLiteral("%%1.%1d").arg(len) : QStringLiteral("%d");
    return s.left(start) + fmt + s.mid(start + len, 15);
}

// Unlike ConvFmtToDelphiFmt this fills no marks, has no length limit and pads short runs too:
// "A##" becomes "A%2.2d".
QString HashToDelphiFmt(const QString &S)
{
    qsizetype start, len;
    hashRun(S, start, len);
    return S.left(start) + QStringLiteral("%%1.%1d").arg(len) + S.mid(start + len);
}

QString ScriptPartSql(const QString &Script, const QString &Part)
{
    // The script names each part on a line of its own before the part's text.
    const QString mark = QStringLiteral("\n-- ") + Part + QLatin1Char('\n');
    const qsizetype from = Script.indexOf(mark);
    if (from < 0)
        return QString();
    const qsizetype start = from + mark.size();
    qsizetype end = Script.size();
    // The nearer of the two kinds of heading ends the part, whichever comes first. Other comment
    // lines do not end it; they are removed with the remarks.
    for (const QString &next : {QStringLiteral("\n-- schema/"), QStringLiteral("\n-- seed/")}) {
        const qsizetype at = Script.indexOf(next, start);
        if (at >= 0 && at < end)
            end = at;
    }
    bool closed = true;
    const QString sql = RemoveRemarks(Script.mid(start, end - start), &closed);
    // An unclosed block comment gives an empty text, the same as a missing part, so a caller
    // cannot tell the two apart.
    return closed ? sql.trimmed() : QString();
}
