#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <Qt>
#include <functional>
#include <initializer_list>

#include "foundation/Money.h"
#include "foundation/VarConvert.h"

class TSimpleStringList;

// Small conversions of daily work. The variant readers VarToInt, VarToInt64, VarToFloat
// and InRange live in VarConvert.h.

extern const int DecimalBase[7];    // 10^0 .. 10^6, by a number of decimals
extern const int LangCode[2];       // Windows primary language ids of Arabic and English
extern const Qt::LayoutDirection Lang2Bidi[2]; // reading direction by language (Arabic, Latin)
extern const int BiDiLangCode[2];   // the primary language id for left-to-right, right-to-left
extern const int BoolToInt[2];

// Variants
bool VarIsNull(const QVariant &V);
QString VarToStr(const QVariant &V);
qint64 VarToId64(const QVariant &V, qint64 Def);
QVariant IIF(bool Cond, const QVariant &a, const QVariant &b);

// Numbers (Decimals 0..6; other counts are clamped into that range)
bool InArray(int Value, std::initializer_list<int> Values);
int Sgn(double V);
double RoundDigit(double V, int Decimals);
int CompareFloat(double F1, double F2, int Decimals);
// V cut down to a multiple of a step of TruncTo, the step lowered to a multiple of five
// units of the last decimal; a step below five units gives 0.
Money TruncDigit(double V, Money TruncTo, int Decimals);

// Lists that carry record ids in their data slot
int GetListIndex(const TSimpleStringList &Lst, int Id);
int GetListIndex64(const TSimpleStringList &Lst, qint64 Id);
QString GetListName(const TSimpleStringList &Lst, qint64 Id, bool RemoveLead);
int GetListValue(const TSimpleStringList &Lst, int Index);
// "code - name" -> "name" when RemoveLead.
QString RemoveLeadText(const QString &Text, bool RemoveLead);

// Text
bool MyStringComp(const QString &Txt, const QString &Srch, bool CaseSensitive = false);
bool StartOfWords(const QString &Txt, const QString &Srch, bool CaseSensitive = false);
QString PCharToString(const char *P, int Size);
// The text with its Arabic-Indic digits (U+0660..U+0669) and Eastern Arabic-Indic digits
// (U+06F0..U+06F9) as the Latin digits they are; every other character as it is. A number
// typed or written on an Arabic keyboard reads so as the number it is.
QString ArabicDigitsToLatin(const QString &Text);
// Code pages by Windows number (1256, 1252, 65001 ...); empty on failure.
QString ConvertToWideString(const QByteArray &Source, int CodePage);
QByteArray ConvertFromWideString(const QString &Source, int CodePage);
// Windows-1256 bytes to UTF-8, trimmed of blanks and control characters.
QByteArray AnsiToUtf8(const QByteArray &S);
bool SaveStringToFile(const QByteArray &s, const QString &FileName);
void MinLen(QString &S, int Len);
// Decimal digit strings of any length.
QString Summe(const QStringList &Values);
QString Produkt(const QString &s1, const QString &s2);
QString ConvertToDecimal(const QString &sFrom, const QString &sBase);
QString HexToDecimal(const QString &sFrom);
QString GUIDToString(const QUuid &Guid);
QString MakeGUID();
// Sets of at most 4 bytes; a larger size raises "Set too large for Cardinal conversion".
quint32 SetToInt(const void *Set, int Size);
void IntToSet(quint32 Value, void *Set, int Size);

// Language of the interface: Arabic exactly when the application reads right to left.
bool IsR2L();
int Lang(); // 0 Arabic (loArabic), 1 Latin (loLatin)
QString LangChar();
// Keyboard layouts belong to the desktop session on this platform: nothing is switched
// and 0 is returned.
quintptr SetKeyboardLang(int PrimaryLangId);

// Shows Msg as an error through the message dialogs when Cond; returns Cond.
bool ExitMsg(bool Cond, const QString &Msg);
// The error dialog ExitMsg uses; the controls library installs its MsgError here.
extern std::function<void(const QString &)> ExitMsgError;

// Version of a program file: the running program answers the product version; other
// files carry no version here and leave the parts untouched.
void GetBuildInfo(const QString &sFileName, int &V1, int &V2, int &V3, int &V4);
QString GetExeVersion(const QString &sFileName);
QString GetExeVersionPaded(const QString &sFileName);
QString GetVersion(int Year);
