// The grids of everyday windows opened from the main menu, in Arabic and in English: their
// columns fill the grid as the window is first laid out, and a heading longer in one
// language than in the other is shown whole where the grid has the room.

#include <QAction>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/BaseMainForm.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/NewCompany.h"
#include "support/TestEnv.h"

namespace {

class CaptionWidthsTest : public newco::DemoCompanyTest
{
protected:
    // The grid headings of a window narrower than their texts in their fonts, and the
    // grids whose visible columns leave a tenth of the grid or more empty.
    static QStringList Faults(QWidget *W)
    {
        QStringList faults;
        for (TCustomVStringGrid *g : W->findChildren<TCustomVStringGrid *>()) {
            if (!g->isVisibleTo(W) || g->FixedRows() < 1)
                continue;
            int used = 0;
            for (int c = 0; c < g->Columns()->Count(); ++c) {
                TVGridColumn *col = g->Columns()->Items(c);
                if (!col->Visible())
                    continue;
                used += col->Width() + 1;
                const TVGCellAttribute &a = col->Attributes().Fixed();
                // The heading is painted in its font completed from the grid's (a column's
                // font that names no weight is drawn as bold as the grid's).
                const int need = QFontMetrics(a.Font().resolve(g->font())).horizontalAdvance(col->Caption())
                                 + a.PaddingLeft() + a.PaddingRight();
                if (!col->Caption().isEmpty() && need > col->Width() + 1)
                    faults << QStringLiteral("%1.%2 \"%3\" needs %4 has %5")
                                  .arg(g->objectName())
                                  .arg(c)
                                  .arg(col->Caption())
                                  .arg(need)
                                  .arg(col->Width());
            }
            if (used < g->viewport()->width() * 9 / 10)
                faults << QStringLiteral("%1: columns %2 wide in %3").arg(g->objectName()).arg(used).arg(g->viewport()->width());
        }
        return faults;
    }
};

} // namespace

// The compound vouchers fitted their columns to the grid before it was laid out (each a few
// pixels wide); the tax columns' Arabic headings are longer than the English ones.
TEST_F(CaptionWidthsTest, GridsOfTheMenuWindowsInBothLanguages)
{
    StartProgram();
    // The report windows opened at their layout's least width, their grids squeezed into it;
    // the trial balance tree and the journal entry spread their columns before their grids
    // had their width.
    const char *const entries[] = {"MnuMoneyInComp", "MnuMoneyOutCompVAT", "MnuBankMoneyOutComp",
                                   "MnuAccTrans",       "MnuRepItems",        "MnuAccBalanceTree",
                                   "MnuAccEntry",       "MnuPriceSettings",   "MnuSalesInv",
                                   "MnuSalesInvRet",    "MnuPurchInv"};
    for (int round = 0; round < 2; ++round) {
        const TLangOption lang = AppBaseHelper->Lang();
        for (const char *entry : entries) {
            SCOPED_TRACE(std::string(entry) + (lang == loArabic ? " Arabic" : " English"));
            QWidget *w = ClickMenu(QString::fromLatin1(entry));
            ASSERT_NE(w, nullptr);
            Settle();
            const QStringList faults = Faults(w);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            CloseChildren();
            Settle();
        }
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
        ASSERT_NE(AppBaseHelper->Lang(), lang);
    }
}

// A window opened from the menu takes the size its own code gave it, or the size its layout
// prefers where that is larger, never more than the main window's area, whole in view: on
// the left in English and against the right edge in Arabic. Opened again while it is open it
// keeps the size the user gave it; closed and opened again it has its own size again.
TEST_F(CaptionWidthsTest, MenuWindowsOpenAtTheirOwnSizeWholeInTheArea)
{
    StartProgram();
    QMdiArea *area = Main()->MdiArea();
    ASSERT_NE(area, nullptr);
    const auto frameOf = [](QWidget *W) { return qobject_cast<QMdiSubWindow *>(W->parentWidget()); };
    const auto expectInView = [&](QWidget *W) {
        QMdiSubWindow *sub = frameOf(W);
        ASSERT_NE(sub, nullptr);
        const QRect view = area->viewport()->rect();
        EXPECT_TRUE(view.contains(sub->geometry())) << "at " << sub->x() << "," << sub->y() << " " << sub->width()
                                                    << "x" << sub->height() << " in " << view.width() << "x"
                                                    << view.height();
        if (AppBaseHelper->Lang() == loArabic)
            EXPECT_EQ(sub->geometry().right(), view.right());
        else
            EXPECT_EQ(sub->x(), 0);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(AppBaseHelper->Lang() == loArabic ? "Arabic" : "English");
        {
            // The opening balances are made 700 by 500 (and the status bar under that); its
            // layout alone would take less than 400 wide.
            QWidget *w = ClickMenu(QStringLiteral("MnuAccStartup"));
            ASSERT_NE(w, nullptr);
            ASSERT_LT(w->sizeHint().width(), 700);
            const auto *bar = w->findChild<QStatusBar *>();
            ASSERT_NE(bar, nullptr);
            const QSize own(700, 500 + bar->height());
            EXPECT_EQ(w->size(), own);
            expectInView(w);
            QMdiSubWindow *sub = frameOf(w);
            sub->resize(sub->size() - QSize(120, 60));
            const QSize left = sub->size();
            EXPECT_EQ(ClickMenu(QStringLiteral("MnuAccStartup")), w);
            EXPECT_EQ(sub->size(), left);
            CloseChildren();
            w = ClickMenu(QStringLiteral("MnuAccStartup"));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->size(), own);
            CloseChildren();
        }
        {
            // A sales invoice's tool bar asks for more width than its code gives it; its code
            // gives it more height than its layout asks for.
            QWidget *w = ClickMenu(QStringLiteral("MnuSalesInv"));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->width(), w->sizeHint().width());
            EXPECT_GT(w->height(), w->sizeHint().height());
            expectInView(w);
            CloseChildren();
        }
        {
            // The trial balance tree is made taller than this area.
            Main()->resize(1200, 600);
            Settle();
            QWidget *w = ClickMenu(QStringLiteral("MnuAccBalanceTree"));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(frameOf(w)->height(), area->viewport()->height());
            expectInView(w);
            CloseChildren();
            Main()->resize(1200, 800);
            Settle();
        }
        {
            // The accounts' totals by cost centre need more than this area's width at their
            // least in Arabic: their beginning is in view, where the reading begins, on the right.
            QWidget *w = ClickMenu(QStringLiteral("MnuAccTransTotalWithCost"));
            ASSERT_NE(w, nullptr);
            QMdiSubWindow *sub = frameOf(w);
            if (AppBaseHelper->Lang() == loArabic) {
                ASSERT_GT(sub->width(), area->viewport()->width());
                EXPECT_EQ(sub->geometry().right(), area->viewport()->rect().right());
            } else {
                expectInView(w);
            }
            CloseChildren();
        }
        const TLangOption lang = AppBaseHelper->Lang();
        Main()->MenuClick(QStringLiteral("MnuLangChange"));
        Settle();
        ASSERT_NE(AppBaseHelper->Lang(), lang);
    }
}
