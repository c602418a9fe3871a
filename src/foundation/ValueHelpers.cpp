#include "foundation/ValueHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "foundation/SimpleStringList.h"
#include "foundation/VarRec.h"

#ifndef DUKANOR_VERSION_MAJOR
#define DUKANOR_VERSION_MAJOR 1
#define DUKANOR_VERSION_MINOR 0
#endif

const int DecimalBase[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
const int LangCode[2] = {1, 9};
const Qt::LayoutDirection Lang2Bidi[2] = {Qt::RightToLeft, Qt::LeftToRight};
const int BiDiLangCode[2] = {9, 1};
const int BoolToInt[2] = {0, 1};

std::function<void(const QString &)> ExitMsgError;

namespace {

int decimalsIn(int Decimals)
{
    return Decimals < 0 ? 0 : (Decimals > 6 ? 6 : Decimals);
}

QByteArray codecName(int CodePage)
{
    switch (CodePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 20127: return "US-ASCII";
    case 28591: return "ISO-8859-1";
    default: return "windows-" + QByteArray::number(CodePage);
    }
}

bool isTrimmedChar(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

bool VarIsNull(const QVariant &V)
{
    return !V.isValid();
}

QString VarToStr(const QVariant &V)
{
    return VariantToText(V);
}

qint64 VarToId64(const QVariant &V, qint64 Def)
{
    return VarToInt64(V, Def);
}

QVariant IIF(bool Cond, const QVariant &a, const QVariant &b)
{
    return Cond ? a : b;
}

bool InArray(int Value, std::initializer_list<int> Values)
{
    for (int v : Values)
        if (v == Value)
            return true;
    return false;
}

int Sgn(double V)
{
    return V > 0 ? 1 : (V < 0 ? -1 : 0);
}

double RoundDigit(double V, int Decimals)
{
    const double base = DecimalBase[decimalsIn(Decimals)];
    return std::nearbyint(V * base) / base;
}

int CompareFloat(double F1, double F2, int Decimals)
{
    const double base = DecimalBase[decimalsIn(Decimals)];
    const double a = std::nearbyint(F1 * base);
    const double b = std::nearbyint(F2 * base);
    return a < b ? -1 : (a > b ? 1 : 0);
}

Money TruncDigit(double V, Money TruncTo, int Decimals)
{
    const qint64 base = DecimalBase[decimalsIn(Decimals)];
    qint64 step = TruncTo.raw() * base / Money::Scale;
    step -= step % 5;
    if (step == 0)
        return Money();
    const qint64 units = qint64(std::nearbyint(double(base) * V * 10000.0)) / 10000;
    const qint64 cut = (units / step) * step;
    return Money::fromRaw(divRoundHalfEven(cut * Money::Scale, base));
}

int GetListIndex(const TSimpleStringList &Lst, int Id)
{
    for (int i = 0; i < Lst.Count(); ++i)
        if (Lst.GetData(i) == Id)
            return i;
    return -1;
}

int GetListIndex64(const TSimpleStringList &Lst, qint64 Id)
{
    for (int i = 0; i < Lst.Count(); ++i)
        if (Lst.GetData64(i) == Id)
            return i;
    return -1;
}

QString RemoveLeadText(const QString &Text, bool RemoveLead)
{
    if (!RemoveLead)
        return Text;
    const qsizetype p = Text.indexOf(QLatin1Char('-'));
    return p < 0 ? Text : Text.mid(p + 1).trimmed();
}

QString GetListName(const TSimpleStringList &Lst, qint64 Id, bool RemoveLead)
{
    const int i = GetListIndex64(Lst, Id);
    return i < 0 ? QString() : RemoveLeadText(Lst.Strings(i), RemoveLead);
}

int GetListValue(const TSimpleStringList &Lst, int Index)
{
    return Index >= 0 && Index < Lst.Count() ? Lst.GetData(Index) : 0;
}

bool MyStringComp(const QString &Txt, const QString &Srch, bool CaseSensitive)
{
    if (Txt.isEmpty() || Srch.isEmpty())
        return false;
    QString t = CaseSensitive ? Txt : Txt.toLower();
    QString s = (CaseSensitive ? Srch : Srch.toLower()).trimmed();
    if (s.isEmpty())
        return false;
    auto wild = [](QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('%'); };
    if (s.size() == 1 && wild(s.at(0)))
        return true;
    const bool first = wild(s.front());
    const bool last = wild(s.back());
    if (first && last)
        return t.contains(s.mid(1, s.size() - 2));
    if (first)
        return t.endsWith(s.mid(1));
    if (last)
        return t.startsWith(s.left(s.size() - 1));
    qsizetype w = s.indexOf(QLatin1Char('*'));
    if (w < 0)
        w = s.indexOf(QLatin1Char('%'));
    if (w >= 1) {
        const QString head = s.left(w);
        const QString tail = s.mid(w + 1);
        return t.startsWith(head) && t.endsWith(tail);
    }
    return t.startsWith(s);
}

namespace {

// Words split at blanks; double quotes group words.
QStringList splitWords(const QString &s)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (QChar c : s) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (!cur.isEmpty())
                out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.isEmpty())
        out << cur;
    return out;
}

} // namespace

bool StartOfWords(const QString &Txt, const QString &Srch, bool CaseSensitive)
{
    const QStringList t = splitWords(CaseSensitive ? Txt : Txt.toLower());
    const QStringList s = splitWords(CaseSensitive ? Srch : Srch.toLower());
    if (s.size() > t.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!t.at(i).trimmed().startsWith(s.at(i).trimmed()))
            return false;
    return true;
}

QString ArabicDigitsToLatin(const QString &Text)
{
    QString r = Text;
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
    }
    return r;
}

QString PCharToString(const char *P, int Size)
{
    if (!P || Size <= 0)
        return QString();
    return QString::fromUtf8(P, Size);
}

QString ConvertToWideString(const QByteArray &Source, int CodePage)
{
    QStringDecoder dec(codecName(CodePage).constData());
    if (!dec.isValid())
        return QString();
    QString s = dec.decode(Source);
    return dec.hasError() ? QString() : s;
}

QByteArray ConvertFromWideString(const QString &Source, int CodePage)
{
    QStringEncoder enc(codecName(CodePage).constData());
    if (!enc.isValid())
        return QByteArray();
    QByteArray b = enc.encode(Source);
    if (enc.hasError())
        return QByteArray();
    b.append('\0');
    return b;
}

QByteArray AnsiToUtf8(const QByteArray &S)
{
    QString s = ConvertToWideString(S, 1256);
    qsizetype a = 0, e = s.size();
    while (a < e && isTrimmedChar(s.at(a)))
        ++a;
    while (e > a && isTrimmedChar(s.at(e - 1)))
        --e;
    return s.mid(a, e - a).toUtf8();
}

bool SaveStringToFile(const QByteArray &s, const QString &FileName)
{
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(s) != s.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void MinLen(QString &S, int Len)
{
    if (S.size() < Len)
        S = QString(Len - S.size(), QLatin1Char('0')) + S;
}

QString Summe(const QStringList &Values)
{
    if (Values.isEmpty())
        return QStringLiteral("0");
    if (Values.size() == 1)
        return Values.front();
    qsizetype width = 0;
    for (const QString &v : Values)
        width = qMax(width, v.size());
    QString result(width, QLatin1Char('0'));
    int carry = 0;
    for (qsizetype col = 0; col < width; ++col) {
        int sum = carry;
        for (const QString &v : Values) {
            const qsizetype k = v.size() - 1 - col;
            if (k >= 0)
                sum += v.at(k).digitValue() > 0 ? v.at(k).digitValue() : 0;
        }
        result[width - 1 - col] = QChar(QLatin1Char(char('0' + sum % 10)));
        carry = sum / 10;
    }
    while (carry > 0) {
        result.prepend(QChar(QLatin1Char(char('0' + carry % 10))));
        carry /= 10;
    }
    return result;
}

QString Produkt(const QString &s1, const QString &s2)
{
    QStringList partials;
    for (qsizetype p = 0; p < s1.size(); ++p) {
        const int digit = s1.at(s1.size() - 1 - p).digitValue();
        if (digit <= 0)
            continue;
        QString partial = digit == 1 ? s2 : Summe(QStringList(digit, s2));
        partial += QString(p, QLatin1Char('0'));
        partials << partial;
    }
    if (partials.isEmpty()) {
        // Every digit of s1 is 0: a zero as wide as the operands.
        return QString(qMax(s1.size(), s2.size()), QLatin1Char('0'));
    }
    if (partials.size() == 1) {
        QString one = partials.front();
        MinLen(one, int(qMax(s1.size(), s2.size())));
        return one;
    }
    QString r = Summe(partials);
    MinLen(r, int(qMax(s1.size(), s2.size())));
    return r;
}

QString ConvertToDecimal(const QString &sFrom, const QString &sBase)
{
    QString total = QStringLiteral("0");
    QString place = QStringLiteral("1");
    for (qsizetype i = sFrom.size() - 1; i >= 0; --i) {
        const QChar c = sFrom.at(i);
        int digit = 0;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            digit = c.unicode() - 'A' + 10;
        total = Summe({total, Produkt(QString::number(digit), place)});
        if (i > 0)
            place = Produkt(place, sBase);
    }
    return total;
}

QString HexToDecimal(const QString &sFrom)
{
    return ConvertToDecimal(sFrom.toUpper(), QStringLiteral("16"));
}

QString GUIDToString(const QUuid &Guid)
{
    return Guid.toString(QUuid::WithBraces).toUpper();
}

QString MakeGUID()
{
    return GUIDToString(QUuid::createUuid());
}

quint32 SetToInt(const void *Set, int Size)
{
    if (Size > 4)
        throw std::logic_error("Set too large for Cardinal conversion");
    quint32 v = 0;
    if (Size > 0)
        std::memcpy(&v, Set, size_t(Size)); // little-endian: the low bytes first
    return v;
}

void IntToSet(quint32 Value, void *Set, int Size)
{
    if (Size > 4)
        throw std::logic_error("Set too large for Cardinal conversion");
    if (Size > 0)
        std::memcpy(Set, &Value, size_t(Size));
}

bool IsR2L()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft;
}

int Lang()
{
    return IsR2L() ? 0 : 1;
}

QString LangChar()
{
    return IsR2L() ? QStringLiteral("A") : QStringLiteral("L");
}

quintptr SetKeyboardLang(int)
{
    return 0;
}

bool ExitMsg(bool Cond, const QString &Msg)
{
    if (Cond && ExitMsgError)
        ExitMsgError(Msg);
    return Cond;
}

void GetBuildInfo(const QString &sFileName, int &V1, int &V2, int &V3, int &V4)
{
    const QString self = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (!sFileName.isEmpty() && QFileInfo(sFileName).canonicalFilePath() != QFileInfo(self).canonicalFilePath())
        return;
    V1 = DUKANOR_VERSION_MAJOR;
    V2 = DUKANOR_VERSION_MINOR;
    V3 = 0;
    V4 = 0;
}

QString GetExeVersion(const QString &sFileName)
{
    int a = 0, b = 0, c = 0, d = 0;
    GetBuildInfo(sFileName, a, b, c, d);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QString::number(a), QString::number(b), QString::number(c), QString::number(d));
}

QString GetExeVersionPaded(const QString &sFileName)
{
    int a = 0, b = 0, c = 0, d = 0;
    GetBuildInfo(sFileName, a, b, c, d);
    return QString::asprintf("%.5d%.5d%.5d%.5d", a, b, c, d);
}

QString GetVersion(int Year)
{
    const QString v = GetExeVersion(QString());
    if (Year <= 1900)
        return QStringLiteral("Version ") + v;
    return QStringLiteral("Version %1 (%2-%3)")
        .arg(v, QString::number(Year), QString::number(QDate::currentDate().year()));
}
