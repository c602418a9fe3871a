// A cashier's unposted sales on the fixture company: the window opens locked on the user's
// first cashier; the invoices are the cashier's documents the day posting has not taken (S4
// and the return R1; the posted day's invoices are not there) with their totals, the return
// red; the summary and the items; all gone once the day is posted; the summary printed only
// with the print right; the menu entry, Arabic typed into the cashier list and a stopped server.

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "controls/grid/VStringGrid.h"
#include "SalesmenWinTest.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "reports/salesmen/FrmRepCashierSales.h"
#include "support/PdfText.h"
#include "trade/DayPosting.h"
#include "trade/SalesEngine.h"

namespace {

using namespace companyfx;

class CashierSalesReportTest : public SalesmenWinTest
{
protected:
    void TearDown() override
    {
        ServerBack();
        SalesmenWinTest::TearDown();
    }
    // Shows the tab Index (0 summary, 1 invoices, 2 items).
    static void ShowTab(TSale_FrmRepCashierSales *F, int Index)
    {
        F->pgc1->setCurrentIndex(Index);
        F->BtnDisplayReport->click();
    }
    static QStringList Cells(TCustomVStringGrid *G, TAbstractRecordSet *D, int Cols)
    {
        QStringList rows;
        for (qint64 r = 0; D && r < D->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < Cols; ++c)
                cells << G->CellText(c, int(r) + G->FixedRows());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

// S4 (credit: 100 + 4 x 10 = 140, due 155.00) and R1 (credit: 100, due 115): totals 140 - 100
// = 40, net 155 - 115 = 40.00, no payment; the day's three invoices are posted.
TEST_F(CashierSalesReportTest, TheCashiersUnpostedSalesUntilTheDayIsPosted)
{
    auto *f = Open<TSale_FrmRepCashierSales>();
    EXPECT_EQ(f->WorkSalesManId, int(Cashier));
    EXPECT_FALSE(f->CmbMan->isEnabled());
    EXPECT_EQ(f->CmbMan->currentData().toInt(), int(Cashier));

    ShowTab(f, 1);
    ASSERT_EQ(Rows(f), 2);
    const QStringList rows = GridRows(f, 10);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|140.00|0.00|155.00|0.00|0.00|0.00"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|-100.00|0.00|-115.00|0.00|0.00|0.00"))) << qPrintable(rows[1]);
    EXPECT_FALSE(f->IsNegativeRow(0));
    EXPECT_TRUE(f->IsNegativeRow(1));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"40.00", "0.00", "40.00", "0.00", "0.00", "0.00"}));
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(f->CmbMan->currentText()));

    ShowTab(f, 0);
    TAbstractRecordSet *s = f->RepShort->GetData();
    ASSERT_NE(s, nullptr);
    const QStringList sums = Cells(f->GrdShort, s, 9);
    ASSERT_EQ(sums.size(), 2) << qPrintable(sums.join('\n'));
    EXPECT_TRUE(sums[0].endsWith(QStringLiteral("|1|140.00|0.00|155.00|0.00|0.00|0.00|0.00"))) << qPrintable(sums[0]);
    EXPECT_TRUE(sums[1].endsWith(QStringLiteral("|1|-100.00|0.00|-115.00|0.00|0.00|0.00|0.00"))) << qPrintable(sums[1]);

    // Items: I211 sold and returned (0), four of item 201.
    ShowTab(f, 2);
    const QStringList items = Cells(f->GridItems, f->RepItems->GetData(), 3);
    EXPECT_EQ(items.size(), 2) << qPrintable(items.join('\n'));
    EXPECT_TRUE(items.join('\n').contains(QStringLiteral("|4.000|40.00"))) << qPrintable(items.join('\n'));
    EXPECT_TRUE(items.join('\n').contains(QStringLiteral("|0.000|0.00"))) << qPrintable(items.join('\n'));

    // The day posted up to the return: nothing is left on any tab.
    TSaleApproveData d;
    d.BranchId = int(Branch1);
    d.SalesManId = int(Cashier);
    d.DstSafeId = int(Safe1);
    d.LastDate = d.PostDate = ReturnDay1;
    ASSERT_TRUE(SalesEngine::QuickPostBranchSales(d, dvdCustom));
    for (int tab : {0, 1, 2})
        ShowTab(f, tab);
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->RepShort->GetData()->RowCount(), 0);
    EXPECT_EQ(f->RepItems->GetData()->RowCount(), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
}

// "Print Results" prints the summary straight to the printer, only with the print right and
// only when the summary holds rows.
TEST_F(CashierSalesReportTest, PrintResultNeedsThePrintRight)
{
    registerReportEngine();
    int printed = 0;
    QString text;
    ScopedHook<std::function<std::shared_ptr<report::TVR_Renderer>(report::TVReportBase *)>> printer;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("short.pdf"));
    printer.Install(report::FCreateRender_Printer, [&](report::TVReportBase *) -> std::shared_ptr<report::TVR_Renderer> {
        ++printed;
        auto pdf = report::CreateRender_Pdf(false, nullptr);
        pdf->SetFileName(file);
        return pdf;
    });
    auto *f = Open<TSale_FrmRepCashierSales>();
    f->BtnPrintReport->click();
    EXPECT_EQ(printed, 0) << "nothing shown yet";
    ShowTab(f, 0);
    f->SetPremissions(31 & ~16);
    f->BtnPrintReport->click();
    EXPECT_EQ(printed, 0) << "without the print right";
    f->SetPremissions(31);
    f->BtnPrintReport->click();
    EXPECT_GT(printed, 0);
    text = testpdf::FileText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("155.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(f->CmbMan->currentText())) << text.toStdString();
}

// The menu entry opens the window; Arabic typed into the cashier list changes nothing; with
// the server stopped every tab shows nothing and the window works again once it is back.
TEST_F(CashierSalesReportTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmRepCashierSales")});

    UseLanguage(loArabic);
    auto *f = Open<TSale_FrmRepCashierSales>();
    f->CmbMan->setFocus();
    guitest::typeText(f->CmbMan, QStringLiteral("كاشير' \\%"));
    EXPECT_EQ(f->CmbMan->currentData().toInt(), int(Cashier));
    ServerDown();
    for (int tab : {0, 1, 2})
        ShowTab(f, tab);
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    ServerBack();
    ShowTab(f, 1);
    EXPECT_EQ(Rows(f), 2);
    UseLanguage(loLatin);
}

} // namespace
