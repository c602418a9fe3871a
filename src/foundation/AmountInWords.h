#pragma once

#include <QString>

#include "foundation/Money.h"

// Amounts in words for printed documents: English, and Arabic on right-to-left output.
class TEnglishNumToWords
{
public:
    // Empty names give "dollar" and "cent".
    TEnglishNumToWords(const QString &ACurrencyName1, const QString &ACurrencyName2);
    virtual ~TEnglishNumToWords() = default;

    // The whole amount with its fraction counted in 1/CurrencyFactor units.
    virtual QString NumToWords(Money ANum, int CurrencyFactor);
    virtual QString NumToWordsI(qint64 ANum);

    const QString &CurrencyName1() const { return FCurrencyName1; }
    const QString &CurrencyName2() const { return FCurrencyName2; }

    // "one thousand two hundred fifty"; empty for a negative number.
    static QString NumberWords(qint64 N);

protected:
    QString FCurrencyName1;
    QString FCurrencyName2;

    // Main part and fraction in 1/CurrencyFactor units (half to even); a fraction that
    // rounds up to a whole unit is carried into the main part.
    static void SplitAmount(Money ANum, int CurrencyFactor, qint64 &Main, qint64 &Fraction);
};

class TArabicNumToWords : public TEnglishNumToWords
{
public:
    // "dollar" and "cent" (also the defaults of empty names) become riyal and halala.
    TArabicNumToWords(const QString &ACurrencyName1, const QString &ACurrencyName2);

    QString NumToWords(Money ANum, int CurrencyFactor) override;
    QString NumToWordsI(qint64 ANum) override;

    // Form 1 singular, 2 dual, 3 plural (scales only); empty for values without a name.
    static QString GetArabicNumName(qint64 Value, int Form = 1);
    static QString ConvertThreeDigitsArabic(int N);
    static QString ConvertNumberArabic(qint64 N);
    // The currency name as it follows the number N: the noun form that the number's last
    // part governs (see SayCounted).
    static QString GetCurrencySuffix(qint64 N, const QString &Name);
    // N and the noun it counts as Arabic grammar has them: 3 to 10 take the plural, 11 to
    // 99 the accusative singular, a round hundred, thousand, million or billion the
    // genitive singular after a number word in construct ("مائتا ريال", "ألفا ريال"); the
    // number agrees with a feminine noun ("خمس هللات"). The gender and plural of the
    // shipped currency names are known; any other name is taken as masculine.
    static QString SayCounted(qint64 N, const QString &Name);
};

QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor, bool R2L, const QString &currName1,
                      const QString &currName2);
// The currency names come from the company settings: "CurrencyName" and
// "FractCurrencyName" in Arabic, "CurrNameL" and "FractCurrNameL" in English.
QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor, bool R2L);
// In the language of the interface.
QString SayMoneyValue(Money Value, int Decimals, int CurrencyFactor);
