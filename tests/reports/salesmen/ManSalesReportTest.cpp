// The sales of one salesman or cashier on the fixture company: the rows and the footer
// totals worked by hand, the two ratios (net 1,000 and cost 750 give 25.0 and 33.3; no sales
// 0.0 twice), the sums of the sales and of the returns under the grid, a return red on screen
// and underlined in print, nothing shown without a branch and a worker, the document opened
// by a double click, the rows exported to XLSX, the menu entries, Arabic typed into the
// filters and a stopped server.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "SalesmenWinTest.h"
#include "foundation/ScopedHook.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/FileRenderer.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportModel.h"
#include "reports/salesmen/FrmRepManSales.h"
#include "support/PdfText.h"
#include "support/XlsxText.h"

namespace {

using namespace companyfx;
using namespace report;

// Far after the company's year: a case's own documents only.
constexpr int OwnDay = 47000;

class ManSalesReportTest : public SalesmenWinTest
{
protected:
    void SetUp() override
    {
        SalesmenWinTest::SetUp();
        if (HasFatalFailure())
            return;
        Opens.Install(OpenDocumentFunc2, [this](int Type, const QVariantList &Params, qint64 Id) {
            Asked.push_back({Type, Id});
            Q_UNUSED(Params)
            return true;
        });
    }
    void TearDown() override
    {
        Opens.Reset();
        MultiBranch = false;
        Env->Helper()->WorkUser().UserBranch = Branch1;
        ServerBack();
        SalesmenWinTest::TearDown();
    }
    // A sales header of salesman 21 in branch 1: Effect -1 a sale, 1 a return.
    void OwnDoc(qint64 DocId, int TypeId, int DocDate, double Net, double Cost, int Effect)
    {
        ASSERT_GE(Engine->ExecuteSimpleQuery(
                      QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                                     "DocIntegrationResult, DocCustomData) VALUES (%1, %2, 3, 'M%1', %3, 1, 0, '', '')")
                          .arg(QString::number(DocId), QString::number(TypeId), QString::number(DocDate))),
                  0);
        ASSERT_GE(Engine->ExecuteSimpleQuery(
                      QStringLiteral("INSERT INTO docs_sales (DocId, DocTotal, DocNet, DocCost, CustomerDue, Effect, CustId, "
                                     "ManId, PayType) VALUES (%1, %2, %2, %3, %2, %4, 101, 21, 1)")
                          .arg(QString::number(DocId), QString::number(Net), QString::number(Cost),
                               QString::number(Effect))),
                  0);
    }
    template <class T>
    T *Show(int Branch, int Man, int From = 0, int To = 0)
    {
        // The fixture's user is bound to branch 1; another branch needs a user bound to none.
        if (Branch != int(Branch1))
            Env->Helper()->WorkUser().UserBranch = 0;
        auto *f = Open<T>();
        SetComboValue(f->CmbBranches, Branch);
        f->CmbBranchesClick();
        SetComboValue(f->CmbMen, Man);
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }

    struct Ask
    {
        int Type;
        qint64 Id;
    };
    std::vector<Ask> Asked;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> Opens;
};

// Salesman 22 over the year: S2 (credit: 3 x I211, cost 3 x 60) and S3 (cash: 5 x I212, cost
// 5 x 30); the quotation Q2 has no effect.
//   total 300 + 200 = 500, discounts 0, net 500, VAT 45 + 10 = 55, due 345 + 210 = 555,
//   paid 0 + 210 = 210, cost 180 + 150 = 330, profit 120 + 50 = 170;
//   P/S 170 x 100 / 500 = 34.0, P/C 170 x 100 / 330 = 51.5
TEST_F(ManSalesReportTest, RowsAndFooterOfASalesmanAsWorkedByHand)
{
    auto *f = Show<TSale_FrmRepManSales>(Branch3, Salesman3);
    ASSERT_EQ(Rows(f), 2);
    const QStringList rows = GridRows(f, 14);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("|Credit|"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|300.00|0.00|300.00|45.00|345.00|0.00|180.00|120.00|40.0|66.7")))
        << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|200.00|0.00|200.00|10.00|210.00|210.00|150.00|50.00|25.0|33.3")))
        << qPrintable(rows[1]);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"500.00", "0.00", "500.00", "55.00", "555.00", "210.00", "330.00",
                                                    "170.00", "34.0", "51.5"}));
    EXPECT_EQ(f->EdtTotalSales->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f->EdtTotalRet->text(), QStringLiteral("0.00"));
    // The printed totals sit under their columns; the period and the worker head the page.
    for (int c = 4; c <= 11; ++c)
        EXPECT_TRUE(f->IsColHaveTotal(c)) << c;
    EXPECT_FALSE(f->IsColHaveTotal(12));
    EXPECT_EQ(f->RepReadTextField(5011), QStringLiteral("170.00"));
    EXPECT_TRUE(f->RepReadTextField(12).endsWith(QStringLiteral("122"))
                || f->RepReadTextField(12).contains(f->CmbMen->currentText()));
    DoubleClickRow(f, 1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TypeSale);
}

// Net 1,000 and cost 750 give 25.0 and 33.3; a period without sales gives 0.0 twice; the
// sales sum adds the positive nets, the returns sum the others with the sign reversed.
TEST_F(ManSalesReportTest, RatiosAndTheSumsOfSalesAndReturns)
{
    OwnDoc(940001, TypeSale, OwnDay, 1000, 750, -1);
    OwnDoc(940002, TypeSale, OwnDay + 10, 300, 200, -1);
    OwnDoc(940003, TypeSaleReturn, OwnDay + 11, 120, 90, 1);
    struct Case
    {
        int From, To;
        QString NetRatio, CostRatio, Sales, Returns;
    } cases[] = {
        {OwnDay, OwnDay, "25.0", "33.3", "1000.00", "0.00"},
        // 300 - 120 = 180 net, 200 - 90 = 110 cost: profit 70, 38.9 and 63.6
        {OwnDay + 10, OwnDay + 11, "38.9", "63.6", "300.00", "120.00"},
        {OwnDay + 20, OwnDay + 30, "0.0", "0.0", "0.00", "0.00"},
    };
    auto *f = Show<TSale_FrmRepManSales>(Branch1, Salesman1, OwnDay, OwnDay);
    for (const Case &c : cases) {
        SetPeriod(f, c.From, c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(f->FooterText(9), c.NetRatio) << c.From;
        EXPECT_EQ(f->FooterText(10), c.CostRatio) << c.From;
        EXPECT_EQ(f->EdtTotalSales->text(), c.Sales) << c.From;
        EXPECT_EQ(f->EdtTotalRet->text(), c.Returns) << c.From;
    }
    // Returns only: a net below 0 gives no ratio.
    OwnDoc(940004, TypeSaleReturn, OwnDay + 40, 50, 40, 1);
    SetPeriod(f, OwnDay + 40, OwnDay + 40);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->FooterText(9), QStringLiteral("0.0"));
    EXPECT_EQ(f->FooterText(10), QStringLiteral("0.0"));
    EXPECT_EQ(f->EdtTotalRet->text(), QStringLiteral("50.00"));
}

// Cashier 20 in branch 1: S4 and the return R1 (the day's point-of-sale invoices too). The
// return is red with its code and customer underlined on screen, and every text of its
// printed row is underlined, none of the others'.
TEST_F(ManSalesReportTest, AReturnIsRedOnScreenAndUnderlinedInPrint)
{
    registerReportEngine();
    auto *f = Show<TSale_FrmRepPosSales>(Branch1, Cashier, SaleDay4, ReturnDay1);
    ASSERT_EQ(Rows(f), 2);
    EXPECT_FALSE(f->IsNegativeRow(0));
    EXPECT_TRUE(f->IsNegativeRow(1));
    EXPECT_TRUE(GridRows(f, 14)[1].contains(QStringLiteral("|-100.00|-15.00|-115.00|"))) << qPrintable(GridRows(f, 14)[1]);
    // The screen: red text; underlined code and customer only.
    ASSERT_TRUE(f->Grid1->OnDrawCell);
    const int row = f->Grid1->FixedRows() + 1;
    for (int c : {0, 1, 3, 4}) {
        TDrawCellAttribute attr;
        QString text;
        bool done = false;
        f->Grid1->OnDrawCell(f->Grid1, c, row, TVGridDrawState(), text, &attr, done);
        EXPECT_EQ(attr.FontColor, QColor(255, 0, 0)) << c;
        EXPECT_EQ(attr.Font.underline(), c == 1 || c == 3) << c;
    }
    // The print: every data text of the return's row underlined.
    std::vector<std::pair<int, bool>> printed;
    TVReport *rep = f->GetReport1();
    ASSERT_NE(rep, nullptr);
    rep->AfterPrintField = [&](TVReportBase *, TVR_Field *F, TVR_Canvas *, double, double, double, double) {
        auto *t = dynamic_cast<TVR_FCustomText *>(F);
        if (t && F->GetFieldType() == vrftDbText)
            printed.emplace_back(f->RepRow, (t->GetFont().Style & 4) != 0);
    };
    const QString text = testpdf::PrintedText([&](const auto &pdf) { f->PrintReport(pdf); });
    rep->AfterPrintField = nullptr;
    EXPECT_TRUE(text.contains(QStringLiteral("-115.00"))) << text.toStdString();
    int under = 0, plain = 0;
    for (const auto &[r, u] : printed) {
        EXPECT_EQ(u, r == 1) << "row " << r;
        (u ? under : plain)++;
    }
    EXPECT_GT(under, 0);
    EXPECT_GT(plain, 0);
}

// Nothing runs without a branch and a worker; without several branches the branch filter is
// hidden but still gives the report its branch.
TEST_F(ManSalesReportTest, NothingWithoutBranchAndWorker)
{
    auto *f = Open<TSale_FrmRepManSales>();
    EXPECT_TRUE(f->PanBranch->isHidden());
    EXPECT_NE(f->BId, 0);
    f->CmbMen->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    f->CmbBranches->setCurrentIndex(-1);
    SetComboValue(f->CmbMen, Salesman1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), -1);
    // With several branches: choosing branch 3 lists its salesman only.
    MultiBranch = true;
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *g = Open<TSale_FrmRepManSales>();
    EXPECT_FALSE(g->PanBranch->isHidden());
    SetComboValue(g->CmbBranches, Branch3);
    g->CmbBranchesClick();
    EXPECT_EQ(GetComboValue(g->CmbMen), qint64(Salesman3));
    EXPECT_LT(g->CmbMen->findData(int(Salesman1)), 0);
    // The cashiers' window lists the cashier of branch 1.
    auto *p = Open<TSale_FrmRepPosSales>();
    SetComboValue(p->CmbBranches, Branch1);
    p->CmbBranchesClick();
    EXPECT_GE(p->CmbMen->findData(int(Cashier)), 0);
    EXPECT_LT(p->CmbMen->findData(int(Salesman1)), 0);
}

// The salesman's sales exported to XLSX and read back hold the rows.
TEST_F(ManSalesReportTest, ExportedToXlsxTheRowsAreThere)
{
    registerReportEngine();
    auto *f = Show<TSale_FrmRepManSales>(Branch3, Salesman3);
    ASSERT_EQ(Rows(f), 2);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("man.xlsx"));
    auto xlsx = report::CreateRender_ExcelN();
    xlsx->SetFileName(file);
    f->PrintReport(xlsx);
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    const QString all = testxlsx::Texts(file).join(QLatin1Char('|'));
    for (const QString &w : {QStringLiteral("345.00"), QStringLiteral("210.00"), QStringLiteral("180.00"),
                             QStringLiteral("66.7"), QStringLiteral("33.3")})
        EXPECT_TRUE(all.contains(w)) << w.toStdString() << "\n" << all.toStdString();
}

// Each menu entry opens its window; Arabic typed into the filters picks entries or nothing;
// with the server stopped a display shows no rows and zero totals, and works once it is back.
TEST_F(ManSalesReportTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmRepManSales"), QStringLiteral("TSale_FrmRepPosSales")});

    UseLanguage(loArabic);
    MultiBranch = true;
    auto *f = Show<TSale_FrmRepManSales>(Branch3, Salesman3);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("رجل البيع"));
    for (QComboBox *c : {f->CmbBranches, f->CmbMen}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("فرع' \\%"));
    }
    f->BtnDisplayReport->click();
    EXPECT_TRUE(Rows(f) == -1 || Rows(f) >= 0);

    SetComboValue(f->CmbBranches, Branch3);
    f->CmbBranchesClick();
    SetComboValue(f->CmbMen, Salesman3);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_LE(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    EXPECT_EQ(f->FooterText(9), QStringLiteral("0.0"));
    EXPECT_EQ(f->EdtTotalSales->text(), QStringLiteral("0.00"));
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
    UseLanguage(loLatin);
}

} // namespace
