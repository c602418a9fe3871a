#include <gtest/gtest.h>

#include "documents/DocNumbering.h"
#include "foundation/dates/DateUtils.h"

namespace {

struct NumberCase
{
    const char *Format;
    qint64 Counter;
    const char *Expected;
};

// Document numbers of 15 March 2024, branch code "B2".
TEST(DocNumbering, FormatsFillMarkersAndTheCounter)
{
    const int day = DateEncode(2024, 3, 15);
    ASSERT_GT(day, 0);
    const NumberCase cases[] = {
        {"", 42, "42"},
        {"###", 5, "005"},
        {"##", 5, "5"},
        {"#", 1234, "1234"},
        {"INV-{Y}-####", 3, "INV-2024-0003"},
        {"inv-{y}-####", 3, "inv-2024-0003"},    // markers in either case
        {"A-{M}/#", 7, "A-3/7"},                 // month without a leading zero
        {"{Y}{Y}-##", 9, "2024{Y}-9"},           // only the first marker of a kind
        {"INV", 12, "12INV"},                    // no "#": the counter comes first
        {"{B}/#####", 17, "B2/00017"},
        {"{b}-{B}-###", 1, "B2-B2-001"},         // every branch marker
        {"{S}/#####", 17, "{S}/00017"},          // left for the stores and safes types
        {"###", 123456, "123456"},               // a longer counter is not cut
        {"10%-###", 4, "10%-004"},               // "%" stays as typed
        {"ABCDEFGHIJKLMNOP-###", 7, "7ABCDEFGHIJKLMNO"}, // cut to 15 before the run is looked for
    };
    for (const NumberCase &c : cases)
        EXPECT_EQ(FormatDocNumber(QString::fromUtf8(c.Format), c.Counter, [] { return QStringLiteral("B2"); }, day),
                  QString::fromUtf8(c.Expected))
            << c.Format;
}

TEST(DocNumbering, BranchCodeIsAskedOnlyWhenTheFormatNeedsIt)
{
    int asked = 0;
    const auto code = [&] {
        ++asked;
        return QStringLiteral("X");
    };
    EXPECT_EQ(FormatDocNumber(QStringLiteral("P-###"), 5, code), QStringLiteral("P-005"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(FormatDocNumber(QStringLiteral("{B}###"), 5, code), QStringLiteral("X005"));
    EXPECT_EQ(asked, 1);
}

TEST(DocNumbering, DateMarkerIsTheDateText)
{
    const int day = DateEncode(2024, 3, 15);
    EXPECT_EQ(FormatDocNumber(QStringLiteral("{DT}#"), 1, {}, day), DateToStr(day, 0) + QStringLiteral("1"));
}

} // namespace
