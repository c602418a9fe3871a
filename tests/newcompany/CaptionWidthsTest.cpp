// The grids of everyday windows opened from the main menu, in Arabic and in English: their
// columns fill the grid as the window is first laid out, and a heading longer in one
// language than in the other is shown whole where the grid has the room.

#include <QAction>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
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
                const int need =
                    QFontMetrics(a.Font()).horizontalAdvance(col->Caption()) + a.PaddingLeft() + a.PaddingRight();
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
    const char *const entries[] = {"MnuMoneyInComp", "MnuMoneyOutCompVAT", "MnuBankMoneyOutComp"};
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
