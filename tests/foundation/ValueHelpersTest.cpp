/*
 * Checks the value, rounding, list, search, digit-string, text and message helpers with literal
 * inputs and expected results, many of them at an edge such as null, a tie or an index out of
 * range. Each test builds its own data and shares no fixture. Two leave plain memory: the text
 * test writes a file into the scratch directory, and the last one sets the ExitMsgError handler,
 * which outlives the test unless it is reset.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"
#include "support/TestEnv.h"

TEST(ValueHelpers, VariantsAndChoices)
{
    EXPECT_TRUE(VarIsNull(QVariant()));
    // A variant that holds a null QString still holds a value, so it does not count as null.
    EXPECT_FALSE(VarIsNull(QVariant(QString())));
    EXPECT_EQ(VarToStr(QVariant()), "");
    // A fraction is not cut to 12: it gives the default, while a leading blank is accepted.
    EXPECT_EQ(VarToInt(QVariant("12.5"), -1), -1);
    EXPECT_EQ(VarToInt(QVariant(" 7"), -1), 7);
    EXPECT_EQ(VarToInt(QVariant(), -1), -1);
    EXPECT_EQ(VarToId64(QVariant("9000000000"), 0), 9000000000LL);
    EXPECT_EQ(IIF(true, 1, 2).toInt(), 1);
    EXPECT_EQ(IIF(false, 1, 2).toInt(), 2);
    EXPECT_TRUE(InArray(3, {1, 2, 3}));
    EXPECT_FALSE(InArray(4, {1, 2, 3}));
}

TEST(ValueHelpers, RoundingAndTruncation)
{
    // The second argument is a step and the value is cut down to a multiple of it: 49 x 0.25 =
    // 12.25.
    EXPECT_EQ(TruncDigit(12.37, Money::fromString("0.25"), 2), Money::fromString("12.25"));
    EXPECT_EQ(TruncDigit(12.37, Money::fromString("0.03"), 2), Money());
    EXPECT_EQ(TruncDigit(12.37, Money::fromString("0.05"), 2), Money::fromString("12.35"));
    EXPECT_EQ(TruncDigit(7.9, Money::fromString("5"), 0), Money::fromString("5"));
    EXPECT_EQ(TruncDigit(7.9, Money::fromString("1"), 0), Money()); // below five units
    EXPECT_EQ(CompareFloat(2.344, 2.341, 2), 0);
    EXPECT_EQ(CompareFloat(2.344, 2.341, 3), 1);
    EXPECT_EQ(CompareFloat(2.341, 2.344, 3), -1);
    // Ties go to the even digit, so 2.5 gives 2 and not 3.
    EXPECT_EQ(RoundDigit(2.5, 0), 2);
    EXPECT_EQ(RoundDigit(1.2345, 3), 1.234);
    EXPECT_EQ(Sgn(-0.1), -1);
    EXPECT_EQ(Sgn(0), 0);
}

TEST(ValueHelpers, ListsCarryingIds)
{
    TSimpleStringList l;
    l.AddData("01 - Cash", 5);
    l.AddData("Bank", 9000000000LL);
    EXPECT_EQ(GetListIndex(l, 5), 0);
    EXPECT_EQ(GetListIndex(l, 6), -1);
    EXPECT_EQ(GetListIndex64(l, 9000000000LL), 1);
    EXPECT_EQ(GetListName(l, 5, true), "Cash");
    EXPECT_EQ(GetListName(l, 5, false), "01 - Cash");
    EXPECT_EQ(GetListName(l, 7, false), "");
    EXPECT_EQ(GetListValue(l, 0), 5);
    // An index outside the list gives 0, which a caller cannot tell from a stored id of 0.
    EXPECT_EQ(GetListValue(l, -1), 0);
    EXPECT_EQ(GetListValue(l, 2), 0);
}

TEST(ValueHelpers, SearchPatterns)
{
    struct Case { const char *txt, *srch; bool match; };
    // Both * and % stand for any run of characters, even none ("ac" matches "a*c"). Without them
    // the pattern must match from the start, so "bc" misses "abc". Blanks alone match nothing.
    const Case cases[] = {
        {"abc", "ab", true},   {"abc", "*bc", true},  {"abc", "a*c", true}, {"ac", "a*c", true},
        {"abc", "*b*", true},  {"abc", "ab%", true},  {"abc", "%", true},   {"abc", "bc", false},
        {"ABC", "ab", true},   {"abc", "  ", false},  {"", "a", false},     {"abc", "*x", false},
        {"abc", "a%c", true},  {"abd", "a*c", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MyStringComp(c.txt, c.srch), c.match) << c.txt << " / " << c.srch;
    EXPECT_FALSE(MyStringComp("ABC", "ab", true));

    // Words are compared by position, each search word with the start of its counterpart, so "te"
    // fails against "Green". Quotes keep several words together as one.
    EXPECT_TRUE(StartOfWords("Green Tea Large", "gr te"));
    EXPECT_FALSE(StartOfWords("Green Tea", "gr te la"));
    EXPECT_FALSE(StartOfWords("Green Tea", "te"));
    EXPECT_TRUE(StartOfWords("Green Tea", ""));
    EXPECT_TRUE(StartOfWords("\"New York\" City", "\"new y\" ci"));
}

TEST(ValueHelpers, DigitStrings)
{
    EXPECT_EQ(HexToDecimal("FF"), "255");
    // Leading zeros leave a trace in the result, so it must be compared as text.
    EXPECT_EQ(HexToDecimal("00FF"), "0255");
    EXPECT_EQ(HexToDecimal("000FF"), "00255");
    // Twenty digits of f are 2^80 - 1, more than a 64-bit integer holds.
    EXPECT_EQ(HexToDecimal("ffffffffffffffffffff"), "1208925819614629174706175");
    EXPECT_EQ(Summe({}), "0");
    EXPECT_EQ(Summe({"007"}), "007");
    EXPECT_EQ(Summe({"999", "1"}), "1000");
    EXPECT_EQ(Produkt("12", "34"), "408");
    EXPECT_EQ(Produkt("99999999999", "99999999999"), "9999999999800000000001");
    QString s = "7";
    MinLen(s, 3);
    EXPECT_EQ(s, "007");
}

TEST(ValueHelpers, TextAndCodePages)
{
    const QByteArray cp1256("\xC7\xE1\xD3\xE1\xC7\xE3", 6); // "السلام"
    EXPECT_EQ(ConvertToWideString(cp1256, 1256), QStringLiteral("السلام"));
    const QByteArray back = ConvertFromWideString(QStringLiteral("السلام"), 1256);
    // The converted bytes end with a zero byte that counts in the size: seven for six letters.
    EXPECT_EQ(back, cp1256 + QByteArray(1, '\0'));
    EXPECT_EQ(AnsiToUtf8(" " + cp1256 + QByteArray(1, '\0')), QStringLiteral("السلام").toUtf8());
    EXPECT_EQ(ConvertToWideString("x", 99999), "");
    EXPECT_EQ(PCharToString("abcdef", 3), "abc");

    const QString file = testenv::scratchDir() + "/s.txt";
    EXPECT_TRUE(SaveStringToFile("data", file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "data");
    EXPECT_FALSE(SaveStringToFile("data", testenv::scratchDir() + "/no/such/dir/s.txt"));

    const QString g = MakeGUID();
    // 32 hex digits, four hyphens and two braces.
    EXPECT_EQ(g.size(), 38);
    EXPECT_EQ(g, g.toUpper());
    EXPECT_TRUE(g.startsWith('{') && g.endsWith('}'));
}

TEST(ValueHelpers, SetsLanguageAndMessages)
{
    quint16 set = 0;
    // Only the two low bytes are stored, so the leading 1 of 0x12345 is lost.
    IntToSet(0x12345, &set, 2);
    EXPECT_EQ(set, 0x2345);
    EXPECT_EQ(SetToInt(&set, 2), 0x2345u);
    quint64 big = 0;
    EXPECT_THROW(SetToInt(&big, 8), std::logic_error);

    // Without a right-to-left application the interface is Latin.
    EXPECT_FALSE(IsR2L());
    EXPECT_EQ(LangChar(), "L");
    EXPECT_EQ(Lang2Bidi[Lang()], Qt::LeftToRight);
    EXPECT_EQ(Lang(), 1);

    QStringList shown;
    ExitMsgError = [&](const QString &m) { shown << m; };
    EXPECT_FALSE(ExitMsg(false, "no"));
    EXPECT_TRUE(ExitMsg(true, "yes"));
    // The handler holds a reference to the local list, so it must be gone before the test returns.
    ExitMsgError = nullptr;
    EXPECT_EQ(shown, QStringList{"yes"});

    EXPECT_EQ(GetVersion(0), "Version 1.0.0.0");
    EXPECT_TRUE(GetVersion(2019).startsWith("Version 1.0.0.0 (2019-"));
    EXPECT_EQ(GetExeVersionPaded(QString()), "00001000000000000000");
    int a = 7, b = 7, c = 7, d = 7;
    GetBuildInfo("/etc/hostname", a, b, c, d);
    // A file without version data leaves the four values untouched: 4 x 7 = 28.
    EXPECT_EQ(a + b + c + d, 28);
}
