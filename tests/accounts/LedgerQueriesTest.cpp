/*
 * Checks the report SQL built by the ledger query functions, first as text and then by running it.
 * The date condition tests need no database: they compare the generated condition and the bounds
 * handed back through the arguments. The other tests share a fixture that reads the SQL templates
 * from the source tree and saves three entries, one before the reported period and two inside it.
 * Each of them builds a statement, runs it on the test engine and compares rows or totals with
 * figures worked out by hand from those entries, so changing an amount in the fixture changes
 * expected values in several tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <array>
#include <map>
#include <QFile>
#include <functional>

#include "EntryTestDb.h"
#include "accounts/LedgerQueries.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "support/TestEnv.h"

namespace acctest {
namespace {

// MakeDateCond also writes to its arguments, so each case lists the bounds expected afterwards. 10
// and 5 come back as 5 and 10, but 7 and 0 stay as they are: 0 means no bound and must not be
// swapped as if it were the smaller date. Equal bounds give a single equality.
TEST(LedgerDateCond, BoundsAndSwap)
{
    struct Case
    {
        int From, To;
        const char *Cond;
        int FromAfter, ToAfter;
    };
    const Case cases[] = {
        {10, 5, "AND (dc.DocDate >= 5)AND (dc.DocDate <= 10)", 5, 10},
        {7, 0, "AND (dc.DocDate >= 7)", 7, 0},
        {0, 0, "", 0, 0},
        {0, 9, "AND (dc.DocDate <= 9)", 0, 9},
        {8, 8, "AND (dc.DocDate = 8)", 8, 8},
    };
    for (const Case &c : cases) {
        int f = c.From, t = c.To;
        EXPECT_EQ(MakeDateCond(f, t), QString::fromLatin1(c.Cond)) << c.From << " " << c.To;
        EXPECT_EQ(f, c.FromAfter);
        EXPECT_EQ(t, c.ToAfter);
    }
}

TEST(LedgerDateCond, HijriBoundsAreTurnedIntoStoredDaysForTheCaller)
{
    ScopedHook<bool> hijri(IsHijriDate, true), canHijri(CanHijriDate, true);
    // Typed as Hijri days, the later one first: swapped, then converted; 0 stays open.
    int f = Date_J2H(46010), t = Date_J2H(46000);
    // A conversion that gave 0 would be read as an open bound, so the test stops here instead of
    // checking a condition with one side missing.
    ASSERT_GT(f, 0);
    EXPECT_EQ(MakeDateCond(f, t), QStringLiteral("AND (dc.DocDate >= 46000)AND (dc.DocDate <= 46010)"));
    EXPECT_EQ(f, 46000);
    EXPECT_EQ(t, 46010);
    int open = 0, end = Date_J2H(46005);
    EXPECT_EQ(MakeDateCond(open, end), QStringLiteral("AND (dc.DocDate <= 46005)"));
    EXPECT_EQ(open, 0);
}

class LedgerQueriesTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        EntryDbTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the fixture would go on to save entries without a working database.
        if (HasFatalFailure())
            return;
        // Stands in for the template loader: Name picks a file under sql/Query, its remarks are
        // removed and $LangChar becomes L. A file that cannot be opened gives an empty statement,
        // which then shows up as a failure in the test that uses it.
        Source.Install(FGetLedgerSql, [](const QString &Name) {
            QFile f(QDir(testenv::sourceDir()).filePath(QStringLiteral("sql/Query/%1.sql").arg(Name)));
            if (!f.open(QIODevice::ReadOnly))
                return QString();
            return RemoveRemarks(QString::fromUtf8(f.readAll())).replace(QStringLiteral("$LangChar"), QStringLiteral("L"));
        });
        // Before the period: A pays B 100. In the period: B pays A and C 30 and 20 (split over
        // both centres), and a foreign entry.
        Save(Day - 10, {{A, "-100"}, {B, "100"}});
        Save(Day, {{B, "-50"}, {A, "30"}, {C, "20"}}, true);
        // Foreign is debited 10 and A credited 10 at a rate of 3.75, so both sides are 37.5 in
        // local money. Negative values are debits and positive ones credits throughout this
        // fixture.
        auto m = NewModule();
        m->Doc()->Entry()->SetEntryCurrency(3, M("3.75"));
        Line(m->Doc(), Foreign, "-10");
        Line(m->Doc(), A, "10");
        ASSERT_TRUE(m->Doc()->Save());
    }

    struct L
    {
        quint32 Acc;
        const char *Value;
    };
    void Save(int Date, std::initializer_list<L> Lines, bool Centres = false)
    {
        auto m = NewModule();
        m->Doc()->Data()->SetDocDate(Date);
        for (const L &l : Lines) {
            TEntryDetItem *line = Line(m->Doc(), l.Acc, l.Value);
            if (Centres && line->ValueL() < Money()) {
                TEntryCostCenter *c1 = line->CostCenters().AddItem(CC1);
                TEntryCostCenter *c2 = line->CostCenters().AddItem(CC2);
                // Only debit lines are split. A line of -50 gives CC1 50 - 10 = 40 and CC2 the
                // remaining 10, so the shares add up to the line; a debit of 10 or less would
                // leave CC1 nothing or a negative share.
                c1->SetValueM(-line->ValueL() - M("10"));
                c2->SetValueM(M("10"));
            }
        }
        ASSERT_TRUE(m->Doc()->Save()) << (m->Codes.isEmpty() ? 0 : m->Codes.first());
    }
    // A statement that fails to run records a failure with its text and the engine's message, then
    // returns -1, so a check for more than 0 rows fails too instead of using a null record set.
    int Rows(const QString &Sql)
    {
        std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(QString(), Sql);
        EXPECT_TRUE(rs) << Sql.toStdString() << "\n" << Engine->ErrorMsg().toStdString();
        return rs ? int(rs->RowCount()) : -1;
    }

    ScopedHook<std::function<QString(const QString &)>> Source;
};

TEST_F(LedgerQueriesTest, EveryReportStatementRuns)
{
    // Five days either side of Day takes in the two later entries and leaves out the one at Day -
    // 10, which can then appear only as a balance brought forward.
    const int f = Day - 5, t = Day + 5;
    const QString code = QStringLiteral("0101");
    const std::vector<std::pair<const char *, QString>> reports = {
        {"ledger", GetRepAccTrans(f, t, A, 0)},
        {"review", GetRepEntryReviewSql(f, t, 0)},
        {"review of a type", GetRepEntryReviewSql(f, t, 2)},
        {"statement", GetRepAccStatement(f, t, A)},
        {"foreign statement", GetRepAccStatementFor(f, t, Foreign)},
        {"mixed statement", GetRepAccStatementMix(f, t, Foreign)},
        {"totals", GetRepAccTransTotal(f, t, code)},
        {"trial balance", GetRepAccTrialBalance(f, t, code)},
        {"trial balance tree", GetRepAccTrialBalanceTree(f, t)},
        {"centre statement", GetRepCostStatement(f, t, CC1)},
        {"centre totals", GetRepCostTransTotal(f, t, CC1, QStringLiteral("1"))},
        {"centre tree", GetRepCostBalanceTree(f, t)},
        {"accounts of a centre", GetRepCostAccTransTotal(f, t, CC1)},
        {"centres of an account", GetRepAccCostsStatement(f, t, B)},
        {"centre totals of an account", GetRepAccCostsTransTotal(f, t, B)},
        {"account in a centre", GetRepAccStatementCost(f, t, B, CC2)},
        {"totals in a centre", GetRepAccTransTotalCost(f, t, CC1, code)},
        {"entries to post", GetSqlEntriesToPost(f, t, 2)},
    };
    for (const auto &[name, sql] : reports) {
        SCOPED_TRACE(name);
        // A dollar sign left in the text means a template placeholder was never filled in.
        EXPECT_FALSE(sql.contains(QLatin1Char('$'))) << sql.toStdString();
        EXPECT_GT(Rows(sql), 0);
    }
    // The statement opens with the balance before the period: A paid 100.
    std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(QString(), GetRepAccStatement(f, t, A));
    // Three rows: the opening balance, A's 30 and A's line in the foreign entry.
    ASSERT_TRUE(rs && rs->RowCount() == 3);
    rs->MoveTo(0);
    EXPECT_EQ(rs->GetFieldValue(7).toString(), QStringLiteral("-100.0000"));
    EXPECT_EQ(Rows(GetSqlEntriesToPost(f, t, 2)), 2);

    // The review of one entry type keeps that type's lines: the foreign entry becomes type 3.
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs_acc_entry SET EntryTypeId=3 WHERE IsForegin=1")), 1);
    // The split entry has three lines and the foreign one two, so type 0, meaning no filter, gives
    // 5, type 2 gives 3 and type 3 gives 2.
    EXPECT_EQ(Rows(GetRepEntryReviewSql(f, t, 0)), 5);
    EXPECT_EQ(Rows(GetRepEntryReviewSql(f, t, 2)), 3);
    EXPECT_EQ(Rows(GetRepEntryReviewSql(f, t, 3)), 2);
}

TEST_F(LedgerQueriesTest, TrialBalancesSplitBeforeAndInThePeriodAndParentsSumTheirBranch)
{
    // Per account code: balance before the period, debit, credit, balance at the end. The
    // foreign entry books 10 x 3.75 = 37.5 locally.
    using Row = std::array<double, 4>;
    // Reads a result into a map by account code, filling each row from the right. With four values
    // the first goes to slot 0; with three, the index starts at 4 - 3 = 1 and the balance before
    // the period stays 0.
    auto read = [&](const QString &Sql, int CodeCol, int FirstValueCol, int Values) {
        std::map<QString, Row> out;
        std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(QString(), Sql);
        EXPECT_TRUE(rs) << Engine->ErrorMsg().toStdString();
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r) {
            Row row{};
            for (int i = 0; i < Values; ++i)
                row[size_t(4 - Values + i)] = rs->GetFieldValue(FirstValueCol + i).toDouble();
            out[rs->GetFieldValue(CodeCol).toString()] = row;
        }
        return out;
    };
    const int f = Day - 5, t = Day + 5;
    const std::map<QString, Row> tree = read(GetRepAccTrialBalanceTree(f, t), 1, 6, 4);
    // A starts at -100 and is credited 30 + 37.5 = 67.5, which leaves -32.5.
    EXPECT_EQ(tree.at(QStringLiteral("A")), (Row{-100, 0, 67.5, -32.5}));
    // The branch sums A, B and C: -100 + 100 = 0 before the period, debit 50 from B, credit 67.5 +
    // 20 = 87.5, so 37.5 at the end. One level up, the 37.5 debit of F joins in and the two sides
    // meet at 87.5.
    EXPECT_EQ(tree.at(QStringLiteral("0101")), (Row{0, 50, 87.5, 37.5}));
    EXPECT_EQ(tree.at(QStringLiteral("01")), (Row{0, 87.5, 87.5, 0}));
    EXPECT_EQ(tree.at(QStringLiteral("P")), (Row{0, 0, 0, 0}));
    EXPECT_EQ(tree.size(), 11u); // every account, leaves and parents

    const std::map<QString, Row> flat = read(GetRepAccTrialBalance(f, t), 1, 4, 4);
    EXPECT_EQ(flat.at(QStringLiteral("A")), tree.at(QStringLiteral("A")));
    EXPECT_EQ(flat.at(QStringLiteral("F")), (Row{0, 37.5, 0, -37.5}));
    EXPECT_EQ(flat.count(QStringLiteral("0101")), 0u); // leaves only

    // The period's totals of the leaves under 0101 only; without bounds the earlier entry counts.
    const std::map<QString, Row> totals = read(GetRepAccTransTotal(f, t, QStringLiteral("0101")), 1, 4, 3);
    // The fixture's entries touch only A, B and C under 0101, so a count of five shows that leaves
    // without movement are listed as well.
    EXPECT_EQ(totals.size(), 5u);
    EXPECT_EQ(totals.at(QStringLiteral("B")), (Row{0, 50, 0, -50}));
    EXPECT_EQ(read(GetRepAccTransTotal(0, 0, QStringLiteral("0101")), 1, 4, 3).at(QStringLiteral("B")),
              (Row{0, 50, 100, 50}));
}

TEST_F(LedgerQueriesTest, LedgerValueFilterKeepsOneSide)
{
    struct Case
    {
        int Filter;
        int Rows;
        std::function<bool(double)> Side;
    };
    // A has one debit, -100, and two credits, 30 and the foreign entry's line. Filter 0 therefore
    // keeps 3 rows, 1 keeps the single negative one and 2 keeps the two positive ones.
    for (const Case &c : {Case{0, 3, [](double) { return true; }}, Case{1, 1, [](double v) { return v < 0; }},
                          Case{2, 2, [](double v) { return v > 0; }}}) {
        std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(QString(), GetRepAccTrans(0, 0, A, c.Filter));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->RowCount(), c.Rows) << c.Filter;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
            EXPECT_TRUE(c.Side(rs->GetFieldValue(8).toDouble())) << c.Filter;
    }
}

TEST_F(LedgerQueriesTest, AnalysisDropsTheTotalOfAnEmptySide)
{
    // In the period C has credit lines only: no debit total column.
    QString sql, names;
    ASSERT_TRUE(RepAccOtherAnalyticCols(Day - 5, Day + 5, C, sql, names));
    QStringList ids;
    std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(QString(), names);
    ASSERT_TRUE(rs);
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        ids << rs->GetFieldValue(0).toString();
    // B is on the other side of C's entry and gets a column; A is credited like C and gets none.
    // The comparison also fixes the order, with 65535 last.
    EXPECT_EQ(ids, (QStringList{QString::number(B), QStringLiteral("65535")}));
    EXPECT_EQ(Rows(sql), 1);

    ASSERT_TRUE(RepAccChildrenAnalyticCols(0, 0, QStringLiteral("0101"), sql, names));
    EXPECT_EQ(Rows(sql), 3);
    EXPECT_GT(Rows(names), 2);
}

TEST_F(LedgerQueriesTest, EntryTypesAndNavigation)
{
    TSimpleStringList types;
    ASSERT_TRUE(LoadList_EntryTypes(types));
    EXPECT_EQ(types.Count(), 6);

    QStringList opened;
    // Both hooks write to one list with a different prefix, so the final comparison shows which
    // window was asked for, with which id and in which order. No real window opens.
    ScopedHook<std::function<void(QWidget *, quint32)>> local(FDisplayEntry, [&](QWidget *, quint32 Id) {
        opened << QStringLiteral("L%1").arg(Id);
    });
    ScopedHook<std::function<void(QWidget *, quint32)>> foreign(FDisplayEntryFor, [&](QWidget *, quint32 Id) {
        opened << QStringLiteral("F%1").arg(Id);
    });
    const quint32 first = Scalar(QStringLiteral("SELECT MIN(EntryId) FROM docs_acc_entry")).toUInt();
    const quint32 inCurrency = Scalar(QStringLiteral("SELECT EntryId FROM docs_acc_entry WHERE IsForegin=1")).toUInt();
    GotoEntry(nullptr, first);
    GotoEntry(nullptr, inCurrency);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("L%1").arg(first), QStringLiteral("F%1").arg(inCurrency)}));
}

} // namespace
} // namespace acctest
