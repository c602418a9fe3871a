/*
 * Spells a money amount in words, in English or in Arabic with the grammar of counted nouns. The
 * SayMoneyValue overloads fill in language and currency names, normalise the input and pass it to
 * one converter, whose constructor has already settled the two names. NumToWords splits the amount
 * through the shared SplitAmount, then words the whole units and the fraction each with its own
 * name. English works in groups of three digits with a plain plural. Arabic builds the number in
 * arabicNumber and the noun ending in GetCurrencySuffix, and SayCounted joins them, so both must
 * agree on how a number ends.
 */
#include "foundation/AmountInWords.h"

#include <QHash>
#include <memory>

#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"

namespace {

// Indexed by the value itself, 0 to 19, because English has a separate word for each of these.
const char *const EnglishUnits[20] = {"zero",    "one",     "two",       "three",    "four",
                                      "five",    "six",     "seven",     "eight",    "nine",
                                      "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. Slots 0 and 1 only keep the index aligned, since values below 20 come
// from EnglishUnits.
const char *const EnglishTens[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
// Indexed by the position of the three-digit group, counted from the right; the lowest group has
// no scale word.
const char *const EnglishScales[5] = {"", "thousand", "million", "billion", "trillion"};

// The space comes before the letter and none after it, because the Arabic "and" is written
// attached to the next word. Text appended after it must not start with a space.
const QString Waw = QStringLiteral(" و");

// Words for 1 to 999, for example 342 gives "three hundred forty-two". Zero gives an empty string,
// so NumberWords skips empty groups and says "zero" itself.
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
        // Here n % 100 is between 1 and 19, so it is a valid index and the teens come out as one
        // word: 115 ends in "fifteen".
        s += QLatin1String(EnglishUnits[n % 100]);
    }
    return s;
}

// Everything except exactly 1 takes the "s", zero included, which gives "zero dollars and fifty
// cents". Irregular plurals are not handled.
QString plural(const QString &name, qint64 n)
{
    return n == 1 ? name : name + QLatin1Char('s');
}

QString upperFirst(QString s)
{
    // The check comes first because reading the first character of an empty string is not allowed.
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

// An empty name falls back to the English default. TArabicNumToWords relies on these exact default
// words to recognise that no name was given.
TEnglishNumToWords::TEnglishNumToWords(const QString &ACurrencyName1, const QString &ACurrencyName2)
    : FCurrencyName1(ACurrencyName1.isEmpty() ? QStringLiteral("dollar") : ACurrencyName1),
      FCurrencyName2(ACurrencyName2.isEmpty() ? QStringLiteral("cent") : ACurrencyName2)
{
}

// Takes groups of three digits from the right and puts each one in front of the text so far. For
// 1002003 the result grows from "three" to "two thousand three" to "one million two thousand
// three". A negative number gives an empty string.
QString TEnglishNumToWords::NumberWords(qint64 N)
{
    if (N < 0)
        return QString();
    if (N == 0)
        return QStringLiteral("zero");
    QString result;
    for (int group = 0; group < 5 && N > 0; ++group, N /= 1000) {
        const int g = int(N % 1000);
        // The loop header still advances the group and divides N, so the scale stays right:
        // 1000005 skips the thousands and gives "one million five".
        if (g == 0)
            continue;
        QString words = englishGroup(g);
        if (group > 0)
            words += QLatin1Char(' ') + QLatin1String(EnglishScales[group]);
        result = result.isEmpty() ? words : words + QLatin1Char(' ') + result;
    }
    return result;
}

// Splits an amount into whole units and a fraction counted in 1/CurrencyFactor of a unit. Division
// and remainder both truncate toward zero, so for a negative amount neither part is positive.
void TEnglishNumToWords::SplitAmount(Money ANum, int CurrencyFactor, qint64 &Main, qint64 &Fraction)
{
    Main = ANum.raw() / Money::Scale;
    const qint64 frac = ANum.raw() % Money::Scale;
    Fraction = divRoundHalfEven(frac * CurrencyFactor, Money::Scale);
    // Rounding the fraction can fill a whole unit: 1.999 at a factor of 100 is 99.9 hundredths,
    // which rounds to 100 and must become 2 and 0. Without the carry the text would say "one
    // hundred cents". The test on the factor also keeps the division below from dividing by zero.
    if (CurrencyFactor > 0 && (Fraction >= CurrencyFactor || Fraction <= -CurrencyFactor)) {
        Main += Fraction / CurrencyFactor;
        Fraction %= CurrencyFactor;
    }
}

// An amount in words starts with a capital letter, with or without a fraction: it stands
// on its own line of a document as a sentence does.
QString TEnglishNumToWords::NumToWordsI(qint64 ANum)
{
    if (ANum == 0)
        return upperFirst(QStringLiteral("zero ") + FCurrencyName1 + QStringLiteral("s only"));
    return upperFirst(NumberWords(ANum) + QLatin1Char(' ') + plural(FCurrencyName1, ANum) + QStringLiteral(" only"));
}

// For example 12.50 at a factor of 100 gives "Twelve dollars and fifty cents only". A fraction
// that rounds to zero is left out altogether.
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

// The base constructor has already replaced empty names, so the test here is for its defaults and
// not for empty strings. A caller that passes exactly "dollar" or "cent" gets the Arabic default
// too.
TArabicNumToWords::TArabicNumToWords(const QString &ACurrencyName1, const QString &ACurrencyName2)
    : TEnglishNumToWords(ACurrencyName1, ACurrencyName2)
{
    if (FCurrencyName1 == QLatin1String("dollar"))
        FCurrencyName1 = QStringLiteral("ريال");
    if (FCurrencyName2 == QLatin1String("cent"))
        FCurrencyName2 = QStringLiteral("هللة");
}

// Looks up a single Arabic number word: 0 to 19, a round ten, a round hundred, or one thousand,
// million or billion. Other values, such as 21, give an empty string, so callers must split a
// number first. Form matters only for the three scale words: 1 singular, 2 dual, 3 plural.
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
    // The table starts at twenty, hence the offset: 20 reads index 0 and 90 reads index 7.
    if (Value >= 20 && Value <= 90 && Value % 10 == 0)
        return tens[Value / 10 - 2];
    if (Value >= 100 && Value <= 900 && Value % 100 == 0)
        return hundreds[Value / 100 - 1];
    // Out-of-range forms are clamped to the nearest one, so the index into a scale row stays
    // within 0 to 2.
    const int form = Form < 1 ? 0 : (Form > 3 ? 2 : Form - 1);
    if (Value == 1000)
        return scales[0][form];
    if (Value == 1000000)
        return scales[1][form];
    if (Value == 1000000000)
        return scales[2][form];
    return QString();
}

namespace {

// What Arabic grammar needs to know of a currency name: its gender and its plural. The
// names the system ships are known; any other name is taken as masculine with the sound
// plural ("ات", a final taa marbuta dropped first).
struct ArabicNoun
{
    bool Feminine = false;
    QString Plural;
};

ArabicNoun arabicNoun(const QString &name)
{
    // Built once, on the first call. A name with an irregular plural or feminine gender needs an
    // entry here, since the fallback below yields neither.
    static const QHash<QString, ArabicNoun> known = {
        {QStringLiteral("ريال"), {false, QStringLiteral("ريالات")}},
        {QStringLiteral("دولار"), {false, QStringLiteral("دولارات")}},
        {QStringLiteral("درهم"), {false, QStringLiteral("دراهم")}},
        {QStringLiteral("دينار"), {false, QStringLiteral("دنانير")}},
        {QStringLiteral("جنيه"), {false, QStringLiteral("جنيهات")}},
        {QStringLiteral("فلس"), {false, QStringLiteral("فلوس")}},
        {QStringLiteral("قرش"), {false, QStringLiteral("قروش")}},
        {QStringLiteral("سنت"), {false, QStringLiteral("سنتات")}},
        {QStringLiteral("هللة"), {true, QStringLiteral("هللات")}},
        {QStringLiteral("ليرة"), {true, QStringLiteral("ليرات")}},
        {QStringLiteral("روبية"), {true, QStringLiteral("روبيات")}},
        {QStringLiteral("بيسة"), {true, QStringLiteral("بيسات")}},
    };
    const auto it = known.constFind(name.trimmed());
    if (it != known.constEnd())
        return it.value();
    const QString stem = name.endsWith(QChar(0x0629)) ? name.left(name.size() - 1) : name;
    return {false, stem + QStringLiteral("ات")};
}

// The singular accusative (tamyiz of 11 to 99): tanween fath, carried by an added alif
// unless the word ends in taa marbuta, alif maqsura or a hamza after alif.
QString accusative(const QString &name)
{
    // These endings carry the tanween themselves: "هللة" becomes "هللةً", while "ريال" takes the
    // extra alif and becomes "ريالًا".
    if (name.endsWith(QChar(0x0629)) || name.endsWith(QChar(0x0649)) || name.endsWith(QStringLiteral("اء")))
        return name + QChar(0x064B);
    return name + QChar(0x064B) + QChar(0x0627);
}

// How the counted noun follows a number, decided by the last part said: a round thousand,
// million or billion and a round hundred take the genitive singular, 1 the singular, 2
// the dual, 3 to 10 the plural, 11 to 99 the accusative singular.
enum class NounForm { Singular, Dual, Plural, Accusative };

// Only the end of the number counts: 3000 and 1100 give the singular, 102 the dual, 1005 the
// plural and 1011 the accusative.
NounForm nounFormAfter(qint64 n)
{
    if (n % 1000 == 0)
        return NounForm::Singular;
    const qint64 r = n % 100;
    if (r == 0 || r == 1)
        return NounForm::Singular;
    if (r == 2)
        return NounForm::Dual;
    if (r <= 10)
        return NounForm::Plural;
    return NounForm::Accusative;
}

// Numbers that count a feminine noun: 1 and 2 agree with it, 3 to 10 take the opposite
// gender (no taa marbuta), the ten of 11 to 19 agrees; tens and hundreds do not change.
QString feminineUnit(int n, bool beforeTens)
{
    // Index 0 is a placeholder; callers pass 1 to 19 and leave zero units out themselves.
    static const QString alone[] = {QString(),
                                    QStringLiteral("واحدة"),
                                    QStringLiteral("اثنتان"),
                                    QStringLiteral("ثلاث"),
                                    QStringLiteral("أربع"),
                                    QStringLiteral("خمس"),
                                    QStringLiteral("ست"),
                                    QStringLiteral("سبع"),
                                    QStringLiteral("ثماني"),
                                    QStringLiteral("تسع"),
                                    QStringLiteral("عشر"),
                                    QStringLiteral("إحدى عشرة"),
                                    QStringLiteral("اثنتا عشرة"),
                                    QStringLiteral("ثلاث عشرة"),
                                    QStringLiteral("أربع عشرة"),
                                    QStringLiteral("خمس عشرة"),
                                    QStringLiteral("ست عشرة"),
                                    QStringLiteral("سبع عشرة"),
                                    QStringLiteral("ثماني عشرة"),
                                    QStringLiteral("تسع عشرة")};
    // One and eight change their form when a tens word follows, so 21 is "إحدى وعشرون" although 1
    // alone is "واحدة".
    if (beforeTens) {
        if (n == 1)
            return QStringLiteral("إحدى");
        if (n == 8)
            return QStringLiteral("ثمان");
    }
    return alone[n];
}

// The dual without its final nun, as it stands before the noun it counts ("ألفا ريال").
QString constructDual(const QString &dual) { return dual.endsWith(QChar(0x0646)) ? dual.chopped(1) : dual; }

// A group of three digits. Construct: the group is followed at once by the noun it counts
// (a round two hundred then loses its nun).
QString threeDigits(int N, bool Feminine, bool Construct)
{
    const int h = N / 100;
    const int rest = N % 100;
    const int tens = rest / 10;
    const int units = rest % 10;
    QString s;
    if (h > 0) {
        s = TArabicNumToWords::GetArabicNumName(h * 100);
        // Adding the conjunction here, only when something follows, lets the branches below append
        // their words directly.
        if (rest > 0)
            s += Waw;
        else if (Construct && h == 2)
            s = constructDual(s);
    }
    if (tens >= 2) {
        const QString tensName = TArabicNumToWords::GetArabicNumName(tens * 10);
        if (units != 0)
            s += (Feminine ? feminineUnit(units, true) : TArabicNumToWords::GetArabicNumName(units)) + Waw + tensName;
        else
            s += tensName;
    } else if (tens == 1 || units != 0) {
        s += Feminine ? feminineUnit(rest, false) : TArabicNumToWords::GetArabicNumName(rest);
    }
    return s;
}

// The number in words. Feminine: the units count a feminine noun. BeforeNoun: the counted
// noun follows, so the last word said stands in construct with it ("ألفا ريال",
// "أحد عشر ألف ريال") instead of its free form ("ألفان", "أحد عشر ألفًا").
QString arabicNumber(qint64 N, bool Feminine, bool BeforeNoun)
{
    if (N == 0)
        return TArabicNumToWords::GetArabicNumName(0);
    if (N < 0)
        return QString();
    static const qint64 scaleValues[5] = {1000000000000LL, 1000000000LL, 1000000LL, 1000LL, 1LL};
    static const QString accusatives[3] = {QStringLiteral("ألفًا"), QStringLiteral("مليونًا"), QStringLiteral("مليارًا")};
    QString result;
    qint64 rest = N;
    for (qint64 scale : scaleValues) {
        if (scale > rest)
            continue;
        const qint64 count = rest / scale;
        rest %= scale;
        if (count == 0)
            continue;
        // Must be read after rest has been reduced: only when nothing remains is this the last
        // part said, the one that touches the noun. So 2000 before a noun gives "ألفا", but in
        // 2500 it stays "ألفان".
        const bool construct = BeforeNoun && rest == 0;
        QString group;
        if (scale == 1) {
            group = threeDigits(int(count), Feminine, construct);
        } else {
            // The count of a scale word counts that (masculine) word; a round hundred
            // before it stands in construct ("مائتا ألف").
            const qint64 r = count % 100;
            // Counts of 1 and 2 leave the group empty because the scale word says them alone: 1000
            // is just "ألف" and 2000 is its dual.
            if (count > 2)
                group = count > 999 ? arabicNumber(count, false, true) : threeDigits(int(count), false, r == 0);
            QString word;
            if (scale <= 1000000000LL) {
                const int index = scale == 1000 ? 0 : scale == 1000000 ? 1 : 2;
                // The scale word is itself a counted noun. 5000 takes the plural "آلاف" and 100000
                // the singular. 15000 takes the accusative "ألفًا", unless the currency name
                // follows at once, when it is "ألف".
                if (count == 1)
                    word = TArabicNumToWords::GetArabicNumName(scale, 1);
                else if (count == 2)
                    word = construct ? constructDual(TArabicNumToWords::GetArabicNumName(scale, 2))
                                     : TArabicNumToWords::GetArabicNumName(scale, 2);
                else if (r >= 3 && r <= 10)
                    word = TArabicNumToWords::GetArabicNumName(scale, 3);
                else if (r >= 11 && !construct)
                    word = accusatives[index];
                else
                    word = TArabicNumToWords::GetArabicNumName(scale, 1);
            }
            if (!word.isEmpty())
                group = group.isEmpty() ? word : group + QLatin1Char(' ') + word;
        }
        if (group.isEmpty())
            continue;
        result = result.isEmpty() ? group : result + Waw + group;
    }
    return result;
}

} // namespace

// Masculine and in the free form; zero gives an empty string here, while ConvertNumberArabic says
// it.
QString TArabicNumToWords::ConvertThreeDigitsArabic(int N) { return threeDigits(N, false, false); }

QString TArabicNumToWords::ConvertNumberArabic(qint64 N) { return arabicNumber(N, false, false); }

// Returns the name in the form that N requires, without the number. Zero is the exception: its
// word is included, which is why SayCounted must not be called with zero.
QString TArabicNumToWords::GetCurrencySuffix(qint64 N, const QString &Name)
{
    if (N == 0)
        return GetArabicNumName(0) + QLatin1Char(' ') + Name;
    switch (nounFormAfter(N)) {
    case NounForm::Singular: return Name;
    // The final taa marbuta has to open before the ending is added: "هللة" becomes "هللتان".
    case NounForm::Dual: return openTaa(Name) + QStringLiteral("ان");
    case NounForm::Plural: return arabicNoun(Name).Plural;
    case NounForm::Accusative: return accusative(Name);
    }
    return Name;
}

// The gender of the name decides the number words, and the number decides the form of the name. So
// 3 gives "ثلاثة ريالات" but "ثلاث هللات". N must not be zero, as the zero word would then be said
// twice.
QString TArabicNumToWords::SayCounted(qint64 N, const QString &Name)
{
    return arabicNumber(N, arabicNoun(Name).Feminine, true) + QLatin1Char(' ') + GetCurrencySuffix(N, Name);
}

QString TArabicNumToWords::NumToWordsI(qint64 ANum)
{
    if (ANum == 0)
        return GetArabicNumName(0) + QLatin1Char(' ') + FCurrencyName1;
    return SayCounted(ANum, FCurrencyName1);
}

// For example 11.25 at a factor of 100 gives "أحد عشر ريالًا وخمس وعشرون هللةً": each part follows
// the gender and form of its own name. The fraction is known to be nonzero when it reaches
// SayCounted.
QString TArabicNumToWords::NumToWords(Money ANum, int CurrencyFactor)
{
    qint64 main, fraction;
    SplitAmount(ANum, CurrencyFactor, main, fraction);
    if (fraction == 0)
        return NumToWordsI(main);
    // With no whole units the zero is said once ("zero riyal and ..."), not before the name again.
    const QString mainText = main == 0 ? GetArabicNumName(0) + QLatin1Char(' ') + FCurrencyName1
                                       : SayCounted(main, FCurrencyName1);
    return mainText + Waw + SayCounted(fraction, FCurrencyName2);
}

QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor, bool R2L, const QString &currName1,
                      const QString &currName2)
{
    // Rounding to whole units before the split leaves no fraction to say. Other values of Decimals
    // do not change the amount.
    if (Decimals == 0)
        Value = Value.rounded(0);
    // Factors below 100, zero included, are raised to 100; larger ones are kept, so at 1000 an
    // amount of 12.25 has a fraction of 250.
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
    // Without settings both names stay empty, and the converter's constructor then supplies its
    // defaults. Each language has its own pair of keys, so the names match the words around them.
    if (AppSettings) {
        name1 = AppSettings->Values(R2L ? QStringLiteral("CurrencyName") : QStringLiteral("CurrNameL"));
        name2 = AppSettings->Values(R2L ? QStringLiteral("FractCurrencyName") : QStringLiteral("FractCurrNameL"));
    }
    return SayMoneyValue(Value, Decimals, CurrencyFactor, R2L, name1, name2);
}

// Takes the language from IsR2L() and the currency names from the settings.
QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor)
{
    return SayMoneyValue(Value, Decimals, CurrencyFactor, IsR2L());
}
