#include "foundation/AmountInWords.h"

#include <memory>

#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"

namespace {

const char *const EnglishUnits[20] = {"zero",    "one",     "two",       "three",    "four",
                                      "five",    "six",     "seven",     "eight",    "nine",
                                      "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char *const EnglishTens[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
const char *const EnglishScales[5] = {"", "thousand", "million", "billion", "trillion"};

const QString Waw = QStringLiteral(" و");

QString englishGroup(int n)
{
    QString s;
    const int hundreds = n / 100;
    const int tens = (n / 10) % 10;
    const int units = n % 10;
    if (hundreds > 0)
        s = QLatin1String(EnglishUnits[hundreds]) + QStringLiteral(" hundred");
    if (tens >= 2) {
        if (!s.isEmpty())
            s += QLatin1Char(' ');
        s += QLatin1String(EnglishTens[tens]);
        if (units)
            s += QLatin1Char('-') + QLatin1String(EnglishUnits[units]);
    } else if (tens == 1 || units != 0) {
        if (!s.isEmpty())
            s += QLatin1Char(' ');
        s += QLatin1String(EnglishUnits[n % 100]);
    }
    return s;
}

QString plural(const QString &name, qint64 n)
{
    return n == 1 ? name : name + QLatin1Char('s');
}

QString upperFirst(QString s)
{
    if (!s.isEmpty())
        s[0] = s.at(0).toUpper();
    return s;
}

// The name with a final taa marbuta turned into taa, for the dual and plural endings.
QString openTaa(const QString &name)
{
    if (name.endsWith(QChar(0x0629)))
        return name.left(name.size() - 1) + QChar(0x062A);
    return name;
}

} // namespace

TEnglishNumToWords::TEnglishNumToWords(const QString &ACurrencyName1, const QString &ACurrencyName2)
    : FCurrencyName1(ACurrencyName1.isEmpty() ? QStringLiteral("dollar") : ACurrencyName1),
      FCurrencyName2(ACurrencyName2.isEmpty() ? QStringLiteral("cent") : ACurrencyName2)
{
}

QString TEnglishNumToWords::NumberWords(qint64 N)
{
    if (N < 0)
        return QString();
    if (N == 0)
        return QStringLiteral("zero");
    QString result;
    for (int group = 0; group < 5 && N > 0; ++group, N /= 1000) {
        const int g = int(N % 1000);
        if (g == 0)
            continue;
        QString words = englishGroup(g);
        if (group > 0)
            words += QLatin1Char(' ') + QLatin1String(EnglishScales[group]);
        result = result.isEmpty() ? words : words + QLatin1Char(' ') + result;
    }
    return result;
}

void TEnglishNumToWords::SplitAmount(Money ANum, int CurrencyFactor, qint64 &Main, qint64 &Fraction)
{
    Main = ANum.raw() / Money::Scale;
    const qint64 frac = ANum.raw() % Money::Scale;
    Fraction = divRoundHalfEven(frac * CurrencyFactor, Money::Scale);
    if (CurrencyFactor > 0 && (Fraction >= CurrencyFactor || Fraction <= -CurrencyFactor)) {
        Main += Fraction / CurrencyFactor;
        Fraction %= CurrencyFactor;
    }
}

QString TEnglishNumToWords::NumToWordsI(qint64 ANum)
{
    if (ANum == 0)
        return QStringLiteral("zero ") + FCurrencyName1 + QStringLiteral("s only");
    return NumberWords(ANum) + QLatin1Char(' ') + plural(FCurrencyName1, ANum) + QStringLiteral(" only");
}

QString TEnglishNumToWords::NumToWords(Money ANum, int CurrencyFactor)
{
    qint64 main, fraction;
    SplitAmount(ANum, CurrencyFactor, main, fraction);
    if (fraction == 0)
        return NumToWordsI(main);
    return upperFirst(NumberWords(main) + QLatin1Char(' ') + plural(FCurrencyName1, main) + QStringLiteral(" and ")
                      + NumberWords(fraction) + QLatin1Char(' ') + plural(FCurrencyName2, fraction)
                      + QStringLiteral(" only"));
}

TArabicNumToWords::TArabicNumToWords(const QString &ACurrencyName1, const QString &ACurrencyName2)
    : TEnglishNumToWords(ACurrencyName1, ACurrencyName2)
{
    if (FCurrencyName1 == QLatin1String("dollar"))
        FCurrencyName1 = QStringLiteral("ريال");
    if (FCurrencyName2 == QLatin1String("cent"))
        FCurrencyName2 = QStringLiteral("هللة");
}

QString TArabicNumToWords::GetArabicNumName(qint64 Value, int Form)
{
    static const QString units[] = {
        QStringLiteral("صفر"),    QStringLiteral("واحد"),     QStringLiteral("اثنان"),    QStringLiteral("ثلاثة"),
        QStringLiteral("أربعة"),  QStringLiteral("خمسة"),     QStringLiteral("ستة"),      QStringLiteral("سبعة"),
        QStringLiteral("ثمانية"), QStringLiteral("تسعة"),     QStringLiteral("عشرة"),     QStringLiteral("أحد عشر"),
        QStringLiteral("اثنا عشر"), QStringLiteral("ثلاثة عشر"), QStringLiteral("أربعة عشر"), QStringLiteral("خمسة عشر"),
        QStringLiteral("ستة عشر"), QStringLiteral("سبعة عشر"), QStringLiteral("ثمانية عشر"), QStringLiteral("تسعة عشر")};
    static const QString tens[] = {QStringLiteral("عشرون"), QStringLiteral("ثلاثون"), QStringLiteral("أربعون"),
                                   QStringLiteral("خمسون"), QStringLiteral("ستون"),   QStringLiteral("سبعون"),
                                   QStringLiteral("ثمانون"), QStringLiteral("تسعون")};
    static const QString hundreds[] = {QStringLiteral("مائة"),     QStringLiteral("مائتان"),   QStringLiteral("ثلاثمائة"),
                                       QStringLiteral("أربعمائة"), QStringLiteral("خمسمائة"),  QStringLiteral("ستمائة"),
                                       QStringLiteral("سبعمائة"),  QStringLiteral("ثمانمائة"), QStringLiteral("تسعمائة")};
    static const QString scales[3][3] = {
        {QStringLiteral("ألف"), QStringLiteral("ألفان"), QStringLiteral("آلاف")},
        {QStringLiteral("مليون"), QStringLiteral("مليونان"), QStringLiteral("ملايين")},
        {QStringLiteral("مليار"), QStringLiteral("ملياران"), QStringLiteral("مليارات")}};
    if (Value >= 0 && Value <= 19)
        return units[Value];
    if (Value >= 20 && Value <= 90 && Value % 10 == 0)
        return tens[Value / 10 - 2];
    if (Value >= 100 && Value <= 900 && Value % 100 == 0)
        return hundreds[Value / 100 - 1];
    const int form = Form < 1 ? 0 : (Form > 3 ? 2 : Form - 1);
    if (Value == 1000)
        return scales[0][form];
    if (Value == 1000000)
        return scales[1][form];
    if (Value == 1000000000)
        return scales[2][form];
    return QString();
}

QString TArabicNumToWords::ConvertThreeDigitsArabic(int N)
{
    const int h = N / 100;
    const int rest = N % 100;
    const int tens = rest / 10;
    const int units = rest % 10;
    QString s;
    if (h > 0) {
        s = GetArabicNumName(h * 100);
        if (rest > 0)
            s += Waw;
    }
    if (tens >= 2) {
        if (units != 0)
            s += GetArabicNumName(units) + Waw + GetArabicNumName(tens * 10);
        else
            s += GetArabicNumName(tens * 10);
    } else if (tens == 1 || units != 0) {
        s += GetArabicNumName(rest);
    }
    return s;
}

QString TArabicNumToWords::ConvertNumberArabic(qint64 N)
{
    if (N == 0)
        return GetArabicNumName(0);
    if (N < 0)
        return QString();
    static const qint64 scaleValues[5] = {1000000000000LL, 1000000000LL, 1000000LL, 1000LL, 1LL};
    QString result;
    qint64 rest = N;
    for (qint64 scale : scaleValues) {
        if (scale > rest)
            continue;
        const qint64 count = rest / scale;
        rest %= scale;
        if (count == 0)
            continue;
        QString group;
        if (scale == 1 || count > 2)
            group = count > 999 ? ConvertNumberArabic(count) : ConvertThreeDigitsArabic(int(count));
        if (scale > 1) {
            QString word;
            if (scale == 1000 && count > 10)
                word = QStringLiteral("ألفًا");
            else if (scale <= 1000000000LL)
                word = GetArabicNumName(scale, count == 1 ? 1 : count == 2 ? 2 : count <= 10 ? 3 : 1);
            if (!word.isEmpty())
                group = group.isEmpty() ? word : group + QLatin1Char(' ') + word;
        }
        if (group.isEmpty())
            continue;
        result = result.isEmpty() ? group : result + Waw + group;
    }
    return result;
}

QString TArabicNumToWords::GetCurrencySuffix(qint64 N, const QString &Name)
{
    if (N == 0)
        return GetArabicNumName(0) + QLatin1Char(' ') + Name;
    if (N == 1)
        return Name;
    if (N == 2)
        return openTaa(Name) + QStringLiteral("ان");
    if (N >= 3 && N <= 9)
        return openTaa(Name) + QStringLiteral("ات");
    return Name + QChar(0x064B);
}

QString TArabicNumToWords::NumToWordsI(qint64 ANum)
{
    if (ANum == 0)
        return GetArabicNumName(0) + QLatin1Char(' ') + FCurrencyName1;
    return ConvertNumberArabic(ANum) + QLatin1Char(' ') + GetCurrencySuffix(ANum, FCurrencyName1);
}

QString TArabicNumToWords::NumToWords(Money ANum, int CurrencyFactor)
{
    qint64 main, fraction;
    SplitAmount(ANum, CurrencyFactor, main, fraction);
    if (fraction == 0)
        return NumToWordsI(main);
    // With no whole units the zero is said once ("zero riyal and ..."), not before the name again.
    const QString mainText = main == 0 ? GetArabicNumName(0) + QLatin1Char(' ') + FCurrencyName1
                                       : ConvertNumberArabic(main) + QLatin1Char(' ')
                                             + GetCurrencySuffix(main, FCurrencyName1);
    return mainText + Waw + ConvertNumberArabic(fraction) + QLatin1Char(' ')
         + GetCurrencySuffix(fraction, FCurrencyName2);
}

QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor, bool R2L, const QString &currName1,
                      const QString &currName2)
{
    if (Decimals == 0)
        Value = Value.rounded(0);
    if (CurrencyFactor < 100)
        CurrencyFactor = 100;
    std::unique_ptr<TEnglishNumToWords> conv;
    if (R2L)
        conv = std::make_unique<TArabicNumToWords>(currName1, currName2);
    else
        conv = std::make_unique<TEnglishNumToWords>(currName1, currName2);
    return conv->NumToWords(Value, CurrencyFactor);
}

QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor, bool R2L)
{
    QString name1, name2;
    if (AppSettings) {
        name1 = AppSettings->Values(R2L ? QStringLiteral("CurrencyName") : QStringLiteral("CurrNameL"));
        name2 = AppSettings->Values(R2L ? QStringLiteral("FractCurrencyName") : QStringLiteral("FractCurrNameL"));
    }
    return SayMoneyValue(Value, Decimals, CurrencyFactor, R2L, name1, name2);
}

QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor)
{
    return SayMoneyValue(Value, Decimals, CurrencyFactor, IsR2L());
}
