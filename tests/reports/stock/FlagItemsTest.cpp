// The quantities of items moved by flagged documents on the fixture company: flag 1 on the
// purchase P1 (pens 10 and notebooks 10 in) and the sale S1 (2 pens and 1 notebook out), flag
// 2 on the sale S3 (5 notebooks out, in the Hijri month); every other document has no flag.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "StockReportWinTest.h"

#include <algorithm>

#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/CompanyTotals.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "reports/common/RepFilters.h"
#include "reports/stock/FlagItemsForms.h"

namespace {

using namespace companyfx;

class FlagItemsTest : public stockreptest::StockReportWinTest
{
protected:
    static QStringList Captions(TRepGridWindow *F)
    {
        QStringList out;
        for (int c = 0; c < F->Grid1->ColCount(); ++c)
            out << F->Grid1->Columns()->Items(c)->Caption();
        return out;
    }
    static QStringList Sorted(QStringList L)
    {
        L.sort();
        return L;
    }
};

TEST_F(FlagItemsTest, TheItemsOfOneFlag)
{
    auto *f = Open<TStore_FrmItemsFlag>();
    // No flag chosen: nothing is shown.
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);

    const struct {
        quint32 Flag;
        int From, To;
        QStringList Rows;
    } cases[] = {
        {Flag1, 0, 0, {"I211|Pen|Piece|8", "I212|Notebook|Piece|9"}},
        // Only "from" ticked: the documents on or after the day (S1 without P1).
        {Flag1, SaleDay1, 0, {"I211|Pen|Piece|-2", "I212|Notebook|Piece|-1"}},
        {Flag1, 0, PurchDay1, {"I211|Pen|Piece|10", "I212|Notebook|Piece|10"}},
        {Flag2, 0, 0, {"I212|Notebook|Piece|-5"}},
        {Flag2, 0, SaleDay3 - 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.From);
        f->CmbFlags->setCurrentIndex(f->CmbFlags->findData(int(c.Flag)));
        SetPeriod(f, c.From, c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Sorted(GridRows(f, 4)), c.Rows);
    }
}

// Two flags give two rows of the notebook, each with its quantity in its own flag's column;
// the item sold only without a flag (201) never shows; another period rebuilds the columns.
TEST_F(FlagItemsTest, EveryFlagUsedSideBySide)
{
    auto *f = Open<TStore_FrmRepFlagsAllItems>();
    EXPECT_FALSE(f->CmbFlags->isVisible());
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Captions(f).mid(4), (QStringList{"Centre A", "Centre B"}));
    EXPECT_EQ(Sorted(GridRows(f, 6)), (QStringList{"I211|Pen|Piece|8|8|0", "I212|Notebook|Piece|-5|0|-5",
                                                   "I212|Notebook|Piece|9|9|0"}));

    SetPeriod(f, PurchDay1, SaleDay1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Captions(f).mid(4), (QStringList{"Centre A"}));
    EXPECT_EQ(Sorted(GridRows(f, 5)), (QStringList{"I211|Pen|Piece|8|8", "I212|Notebook|Piece|9|9"}));

    // No flagged document in the period: the four item columns and no row.
    SetPeriod(f, SaleDay2, SaleDay2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Grid1->ColCount(), 4);
    EXPECT_EQ(Rows(f), 0);
}

// A Hijri program's period selects the Gregorian days of its documents, as the list of flags
// used does: Rabi al-Awwal 1445 holds S3 (flag 2) alone of the flagged documents.
TEST_F(FlagItemsTest, AHijriPeriodSelectsItsGregorianDays)
{
    ScopedHook<bool> hijri(IsHijriDate, true);
    ScopedHook<bool> canHijri(CanHijriDate, true);
    const int from = Date_J2H(HijriMonthFirst), to = Date_J2H(HijriMonthLast);

    auto *all = Open<TStore_FrmRepFlagsAllItems>();
    SetPeriod(all, from, to);
    all->BtnDisplayReport->click();
    EXPECT_EQ(Captions(all).mid(4), (QStringList{"Centre B"}));
    EXPECT_EQ(GridRows(all, 5), (QStringList{"I212|Notebook|Piece|-5|-5"}));

    auto *one = Open<TStore_FrmItemsFlag>();
    one->CmbFlags->setCurrentIndex(one->CmbFlags->findData(int(Flag2)));
    SetPeriod(one, from, to);
    one->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(one, 4), (QStringList{"I212|Notebook|Piece|-5"}));

    auto *per = Open<TStore_FrmRepFlagsItems>();
    SetPeriod(per, from, to);
    per->BtnDisplayReport->click();
    EXPECT_EQ(GridRows(per, 6), (QStringList{"F2|Centre B|I212|Notebook|Piece|-5"}));
}

TEST_F(FlagItemsTest, TheItemsPerFlagInArabicAndPrinted)
{
    UseLanguage(loArabic);
    auto *f = Open<TStore_FrmRepFlagsItems>();
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Sorted(GridRows(f, 6)), (QStringList{QStringLiteral("F1|مركز أ|I211|قلم|حبة|8"),
                                           QStringLiteral("F1|مركز أ|I212|دفتر|حبة|9"),
                                           QStringLiteral("F2|مركز ب|I212|دفتر|حبة|-5")}));
    const QString pdf = Flat(PdfText(f));
    EXPECT_TRUE(pdf.contains(Flat(QStringLiteral("مركز ب")))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(Flat(QStringLiteral("دفتر")))) << pdf.toStdString();
}

// Arabic typed into the flag list chooses nothing; with the server stopped no window shows
// rows.
TEST_F(FlagItemsTest, ArabicTypedAndTheServerStopped)
{
    auto *one = Open<TStore_FrmItemsFlag>();
    guitest::typeText(one->CmbFlags, QStringLiteral("مركز"));
    SetPeriod(one, 0, 0);
    one->BtnDisplayReport->click();
    EXPECT_LE(Rows(one), 0);

    auto *all = Open<TStore_FrmRepFlagsAllItems>();
    auto *per = Open<TStore_FrmRepFlagsItems>();
    one->CmbFlags->setCurrentIndex(one->CmbFlags->findData(int(Flag1)));
    ServerDown();
    for (TRepGridWindow *f : std::initializer_list<TRepGridWindow *>{one, all, per}) {
        SetPeriod(f, 0, 0);
        f->BtnDisplayReport->click();
        EXPECT_LE(Rows(f), 0);
    }
    EXPECT_EQ(all->Grid1->ColCount(), 4);
    ServerBack();
}

} // namespace
