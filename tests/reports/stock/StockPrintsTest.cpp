// The reorder report, the reorder notice and the chosen items' stock per store printed to a
// PDF and read back, in both languages.

#include <QFontMetrics>
#include <QPushButton>
#include <gtest/gtest.h>

#include "StockRepTest.h"
#include "StockReportWinTest.h"

#include "controls/grid/VGridColumns.h"
#include "fixture/CompanyTotals.h"
#include "reports/stock/ItemStocksForms.h"
#include "reports/stock/StockListForms.h"
#include "stores/forms/ItemSearchForms.h"

namespace {

using namespace companyfx;

class StockPrintsTest : public stockreptest::StockReportWinTest
{
protected:
    void SetUp() override
    {
        StockReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterItemSearchForms();
    }
    // The printout in reading layout, a row of the table on a line of its own.
    static QString Printed(report::TBaseRepFormCore *F)
    {
        return Flat(testpdf::PrintedText([F](const auto &Pdf) { F->PrintReport(Pdf); }, true));
    }
    static void ExpectPrinted(const QString &Pdf, const QStringList &Texts)
    {
        for (const QString &t : Texts)
            EXPECT_TRUE(Pdf.contains(Flat(t))) << t.toStdString() << "\n" << Pdf.toStdString();
    }
};

struct LangCase {
    TLangOption Lang;
    const char *Store;
    QStringList Texts;
};

// The reorder report and the notice print the store over the rows at their reorder level.
// (Read in layout, an Arabic line comes left to right as it is seen.)
TEST_F(StockPrintsTest, TheReorderReportAndNoticeNameTheirStore)
{
    const QList<LangCase> cases = {
        {loLatin, "Main store", {"Store : Main store", "Items Reorder", "Reorder", "Needed", "I202TeaT-115132Piece"}},
        {loArabic,
         "المستودع الرئيسي",
         {"المستودع : المستودع الرئيسي", "اعادة طلب الأصناف", "حد الطلب", "المطلوب", "حبة21315T-1شايI202"}},
    };
    for (const LangCase &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *r = Open<TStore_FrmItemsReorder>();
        r->CmbStores->setCurrentIndex(r->CmbStores->findData(int(Store1)));
        r->BtnDisplayReport->click();
        const QString report = Printed(r);
        ExpectPrinted(report, c.Texts);

        TStore_FrmReorderNotify::NoticeStoreId = int(Store1);
        TStore_FrmReorderNotify::NoticeStoreName = QString::fromUtf8(c.Store);
        auto *n = Open<TStore_FrmReorderNotify>();
        const QString notice = Printed(n);
        // The notice prints as the report, under its own title (whole in its box).
        QStringList texts = c.Texts;
        texts[1] = c.Lang == loArabic ? QStringLiteral("أصناف وصلت حد الطلب")
                                      : QStringLiteral("Items at reorder level");
        ExpectPrinted(notice, texts);
        r->close();
        n->close();
    }
}

// The chosen items print with a column per store; each store column shows its whole name,
// also after another display has rebuilt the columns.
TEST_F(StockPrintsTest, TheChosenItemsPrintAColumnPerStore)
{
    const QList<LangCase> cases = {
        {loLatin, "", {"Main store", "Second store", "I202TeaT-1136", "I203Weighedrice2.751.5"}},
        {loArabic, "", {"المستودع الرئيسي", "المستودع الثاني", "شاي", "1.52.75أرز موزونI203"}},
    };
    for (const LangCase &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = Open<TStore_FrmRepItemsStocks>();
        for (const char *items : {"I202", "I20"}) {
            stockreptest::AnswerItemSearch(QString::fromLatin1(items));
            f->BtnDisplayReport->click();
            ASSERT_EQ(f->Grid1->ColCount(), 5);
            const QFontMetrics fm(f->Grid1->font());
            for (int col = 3; col < 5; ++col) {
                TVGridColumn *column = f->Grid1->Columns()->Items(col);
                EXPECT_GE(column->Width(), fm.horizontalAdvance(column->Caption())) << items << " " << col;
            }
        }
        ASSERT_EQ(f->Grid1->RowCount() - f->Grid1->FixedRows(), 4);
        ExpectPrinted(Printed(f), c.Texts);
        f->close();
    }
}

} // namespace
