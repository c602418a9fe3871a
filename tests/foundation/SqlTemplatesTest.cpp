/*
 * Checks the SQL text helpers by comparing whole strings, without a database: templates filled by
 * name, statements built from field lists and kind codes, scripts stripped of remarks, lists cut
 * apart and number patterns translated. The expected statements are written out with their blanks
 * and closing semicolons, so a change in spacing fails too. Float text is instead compared with a
 * reference built on QLocale, first over chosen edge values and then over random ones.
 */
#include <gtest/gtest.h>

#include "foundation/SqlTemplates.h"

TEST(SFormat, NamesAreWholeWordsInValueOrder)
{
    // Names match in any letter case, as $t and $T do below, so $table_id stays only because
    // $Table has to match a whole word.
    EXPECT_EQ(SFormat("SELECT * FROM $Table WHERE $table_id=$Id", "$Table,$Id", {"items", 5}),
              "SELECT * FROM items WHERE $table_id=5");
    EXPECT_EQ(SFormat("select $t, $ID from $T", "$T, $Id", {" docs ", 5}), "select docs, 5 from docs");
    EXPECT_EQ(SFormat("$a $b", "$a,$b", {true, false}), "1 0");
    // A name may also end in a dollar sign. Money counts ten-thousandths, so raw 125000 is written
    // as 12.5.
    EXPECT_EQ(SFormat("x=$X$ y=$Y$", "$X$,$Y$", {1.5, Money::fromRaw(125000)}), "x=1.5 y=12.5");
    EXPECT_EQ(SFormat("$v", "$v", {QVariant()}), "");
}

#include "foundation/dates/DateUtils.h"
#include "foundation/ScopedHook.h"

TEST(SFormat, WorkedExamplesAndValueText)
{
    // Text values lose their outer blanks; names beyond the last value stay.
    EXPECT_EQ(SFormat("a=$A b=$B c=$C", "$A,$B,$C", {" x ", 7}), "a=x b=7 c=$C");
    // A dollar sign ends the word before it: $Name is not in the name list and stays, while
    // $LangChar right behind it is still found.
    EXPECT_EQ(SFormat("$Name$LangChar", "$LangChar", {"A"}), "$NameA");
    // The index counts from zero, so 2 picks true; an index past the end gives an empty text.
    EXPECT_EQ(StrConstArrayItem({"a", 5, true}, 2), "1");
    EXPECT_EQ(StrConstArrayItem({"a"}, 1), "");
}

TEST(SqlBuilders, InsertWritesQuotedHexAndBareItems)
{
    // The third argument gives a kind for each field: 1 quoted, 2 hexadecimal padded to eight
    // digits, 0 bare. A field beyond the end of that list, like c here, is written bare.
    EXPECT_EQ(MakeInsertSql("t", "a,b,c", "1,2", {"x", 255, 7}), "INSERT INTO t (a,b,c) VALUES ('x',0x000000FF,7); ");
    // Quoted text keeps its blanks and is always escaped, also without a bound engine.
    EXPECT_EQ(MakeInsertSql("t", "a, b", "1,0", {" O'Neil\\ ", true}),
              "INSERT INTO t (a, b) VALUES (' O\\'Neil\\\\ ',1); ");
    // An int of -1 shows its 32 bits, a wider value keeps its ninth digit, and text that is
    // already hexadecimal just gets 0x in front.
    EXPECT_EQ(MakeInsertSql("t", "a,b,c", "2,2,2", {-1, qint64(0x1FFFFFFFF), "DEADbeef"}),
              "INSERT INTO t (a,b,c) VALUES (0xFFFFFFFF,0x1FFFFFFFF,0xDEADbeef); ");
    // A hexadecimal item that is not hexadecimal cannot break out of its literal.
    EXPECT_EQ(MakeInsertSql("t", "a", "2", {"0); DROP TABLE t; --"}),
              "INSERT INTO t (a) VALUES ('0); DROP TABLE t; --'); ");

    {
        // The hook supplies only the escaped text; the quotes around it still come from the
        // builder.
        ScopedHook<decltype(DbEscapeString)> mark(DbEscapeString, [](const QString &s) { return QStringLiteral("<%1>").arg(s); });
        EXPECT_EQ(MakeInsertSql("t", "a", "1", {"v"}), "INSERT INTO t (a) VALUES ('<v>'); ");
    }
    // The zero character is appended separately because a QString made from a C string ends at the
    // first zero byte.
    EXPECT_EQ(MySqlEscapeString(QString("a\nb\r\"\x1a") + QChar(0)), "a\\nb\\r\\\"\\Z\\0");
}

#include <QLocale>
#include <cmath>
#include <random>

#include "foundation/VarRec.h"

namespace {

// The general form with 15 significant digits, written by the locale's own converter.
QString floatTextByLocale(double v)
{
    QString s = QLocale::c().toString(v, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    // Only the exponent needs rewriting: 1e-07 becomes 1E-7 and 7e+22 becomes 7E22.
    QString exp = s.mid(e + 1);
    const bool neg = exp.startsWith(QLatin1Char('-'));
    if (exp.startsWith(QLatin1Char('+')) || neg)
        exp.remove(0, 1);
    while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
        exp.remove(0, 1);
    return s.left(e) + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
}

} // namespace

TEST(SqlBuilders, FloatsAreWrittenAsTheLocaleWritesThem)
{
    // Prices, costs and quantities, powers of ten, the edges of the quick form, values
    // half-way between two 15-digit texts (the locale rounds those up), past 15 digits
    // (moving averages and shares that round up across a power of ten or to a whole).
    const double cases[] = {4.25, 255, 250, 1000000, 1, -1, 0.5, 0.0001, 12.3456, 99.99, 1e15, 999999999999999.9,
                            999999999999999.4, 123456789.0078125, 123456789.0078135, 100000000000000.5,
                            2.0000000000000004, 1.1, 0.1 + 0.2, -3.0125, 1e-7, 7e22, -0.0, 0.0, 14.999999999999998,
                            100000000000000.25, (3 * 4.0 + 2 * 4.25) / 5.0, 10.0 / 3.0, -200.0 / 7.0,
                            9.9999999999999982, 99999.999999999985, 1.0000000000000002, 123456.78901234567};
    for (double v : cases)
        EXPECT_EQ(FloatToStrC(v), floatTextByLocale(v)) << v;
    std::mt19937_64 rnd(47);
    std::uniform_int_distribution<qint64> cents(-100000000000, 100000000000);
    std::uniform_real_distribution<double> any(-1e16, 1e16);
    std::uniform_int_distribution<int> scale(0, 18);
    std::uniform_int_distribution<int> qty(1, 1000);
    for (int i = 0; i < 200000; ++i) {
        const double amount = double(cents(rnd)) / 10000.0;
        // Dividing by 1 up to 10^18 takes the values across both switches to the exponent form, at
        // 1e15 and below 0.0001.
        const double wide = any(rnd) / std::pow(10.0, scale(rnd));
        // A moving average of two amounts.
        const int q1 = qty(rnd), q2 = qty(rnd);
        // Both quantities are at least 1, so the divisor cannot be zero.
        const double average = (q1 * std::fabs(amount) + q2 * double(cents(rnd)) / 100.0) / double(q1 + q2);
        ASSERT_EQ(FloatToStrC(amount), floatTextByLocale(amount)) << amount;
        ASSERT_EQ(FloatToStrC(wide), floatTextByLocale(wide)) << wide;
        ASSERT_EQ(FloatToStrC(average), floatTextByLocale(average)) << average;
    }
}

TEST(SqlBuilders, UpdateDeleteSelect)
{
    EXPECT_EQ(MakeUpdateSql("t", "a", "1", "id=3", {"x", 5}), "UPDATE t SET a='x' WHERE id=3; ");
    // Blanks in the field list are dropped here, while MakeInsertSql copies the list as given.
    EXPECT_EQ(MakeUpdateSql("t", "a, b", "0,1", "id=3", {false, "it's"}), "UPDATE t SET a=0,b='it\\'s' WHERE id=3; ");
    EXPECT_EQ(MakeUpdateSql("t", "", "1", "id=3", {"x"}), "");
    // A delete without a condition would empty the table: no statement is made.
    EXPECT_EQ(MakeDeleteSql("t", ""), "");
    EXPECT_EQ(MakeDeleteSql("t", "  "), "");
    EXPECT_EQ(MakeDeleteSql("t", "id=1"), "DELETE FROM t WHERE id=1; ");
    EXPECT_EQ(MakeSelectSql("t", "a,b", "", ""), "SELECT a,b FROM t  ; ");
    EXPECT_EQ(MakeSelectSql("t", "*", "a=1", "b"), "SELECT * FROM t  WHERE a=1  ORDER BY b; ");
    // The server evaluates this expression, so only its fixed ends are compared. LPAD and RIGHT
    // make four digits of each number: 1F becomes 00001F, then 001F.
    EXPECT_TRUE(MakeGUIDSQL().startsWith("CONCAT('{',RIGHT(LPAD(HEX(FLOOR(RAND() * 0xffff)), 6, '0'),4),"));
    EXPECT_TRUE(MakeGUIDSQL().endsWith(",'}')"));
}

TEST(SqlTemplates, RemoveBlock)
{
    const QString a = "x<S=True>1</S=True>y<S=True>2</S=True>z";
    EXPECT_EQ(RemoveBlock(a, "<S=True>", "</S=True>"), "xyz");
    // Without an opening marker followed by its closing one the text stays whole, and the markers
    // must match in letter case.
    EXPECT_EQ(RemoveBlock("x<S=True>1", "<S=True>", "</S=True>"), "x<S=True>1");
    EXPECT_EQ(RemoveBlock("</S=True>x<S=True>1", "<S=True>", "</S=True>"), "</S=True>x<S=True>1");
    EXPECT_EQ(RemoveBlock("x<s=true>1</s=true>", "<S=True>", "</S=True>"), "x<s=true>1</s=true>");
}

TEST(SqlTemplates, RemoveRemarks)
{
    QStringList script{"SELECT 1; -- keep me", "-- only a comment", "   # hash", "SELECT '--x', '#y';", "",
                       "SELECT /* inline */ 2;", "/* multi", "line */ SELECT 3;", "  "};
    EXPECT_TRUE(RemoveRemarks(script));
    EXPECT_EQ(script, (QStringList{"SELECT 1; -- keep me", "SELECT '--x', '#y';", "SELECT  2;", " SELECT 3;"}));

    // A comment that is never closed leaves the script for the server to refuse.
    QStringList open{"SELECT 1;", "/* never closed", "SELECT 2;"};
    // RemoveRemarks edits the list in place, so a copy is needed to show that a refusal changes
    // nothing.
    const QStringList before = open;
    EXPECT_FALSE(RemoveRemarks(open));
    EXPECT_EQ(open, before);
    QStringList quoted{"SELECT '/* not a comment';"};
    EXPECT_TRUE(RemoveRemarks(quoted));
    EXPECT_EQ(quoted.size(), 1);
}

TEST(SqlTemplates, BoundValuesAndLists)
{
    QString s = "a , b,,c";
    EXPECT_EQ(GetBoundValueS(s, ","), "a ");
    // The item is cut off together with its separator and the blank after it, but the returned
    // item keeps its own trailing blank.
    EXPECT_EQ(s, "b,,c");
    QString n = " 12,x,3 4";
    EXPECT_EQ(GetBoundValueI(n, ",", -1), 12);
    // An item that is not a number gives the default and is still used up, so three calls empty
    // the list.
    EXPECT_EQ(GetBoundValueI(n, ",", -1), -1);
    EXPECT_EQ(GetBoundValueI(n, ",", -1), -1);
    EXPECT_EQ(n, "");
    QStringList l{"z"};
    // Items are added behind those already there, and the first empty item ends the reading: c is
    // lost.
    CommaSeperatedToStringList(l, "a,b,,c", ",");
    EXPECT_EQ(l, (QStringList{"z", "a", "b"}));
}

TEST(SqlTemplates, NumberPatterns)
{
    const QString year = QString::number(GetYear(0));
    EXPECT_EQ(ConvFmtToDelphiFmt("INV-{Y}-####"), "INV-" + year + "-%4.4d");
    // Two hashes give a plain %d without a width, while three or four set the width to their
    // count.
    EXPECT_EQ(ConvFmtToDelphiFmt("A##"), "A%d");
    // A pattern without hashes gets the number in front, but an empty pattern stays empty.
    EXPECT_EQ(ConvFmtToDelphiFmt("ABC"), "%dABC");
    EXPECT_EQ(ConvFmtToDelphiFmt(""), "");
    EXPECT_EQ(ConvFmtToDelphiFmt("{m}/###"), QString::number(GetMonth(0)) + "/%3.3d");
    EXPECT_EQ(HashToDelphiFmt("X#Y"), "X%1.1dY");
    EXPECT_EQ(HashToDelphiFmt("XY"), "%0.0dXY");
}
