// The sales transactions window on the fixture company: each row's amounts and the footer
// against the company's hand values, the period and its swap, the kinds and payment types
// as the statement gets them, the branch, store, flag, salesman and cashier filters, the
// branch-bound user and the all-branches variant, a return drawn white on red and opened by
// a double click, the printed report (page, filter lines, totals, the print right), the
// menu entries, Arabic typed into the filters and a stopped server.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/ComboValues.h"
#include "controls/grid/VStringGrid.h"
#include "documents/forms/DocForm.h"
#include "fixture/ReportWinTest.h"
#include "foundation/DbObject.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/ScopedHook.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportModel.h"
#include "reports/ReportAreas.h"
#include "reports/common/RepFilters.h"
#include "reports/sales/FrmRepSalesTrans.h"
#include "documents/CustomDoc.h"
#include "documents/CustomModule.h"
#include "documents/forms/FrmDocForm.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SaleReturnForms.h"
#include <QApplication>

namespace {

using namespace companyfx;

class SalesTransReportTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (!HasFatalFailure())
            registerSalesReports();
    }
    TSale_FrmRepSalesTrans *Show(int From, int To) { return ReportWinTest::Show<TSale_FrmRepSalesTrans>(From, To); }
    // The amounts of every row (columns 6 to 15).
    static QStringList moneyRows(TRepGridWindow *F) { return Cells(F, 6, 15); }
};

// The amounts of each sales document (columns 6 to 15: total, disc., adds, net, VAT,
// required, paid, cash, cards, other), from the company's hand list: the sales S1 to S4, the
// day's three point-of-sale invoices P1 to P3 and the return R1 (below zero).
const char *const RowS1 = "240.00|0.00|24.00|240.00|32.00|272.00|272.00|272.00|0.00|0.00";
const char *const RowS2 = "300.00|0.00|20.00|300.00|45.00|345.00|0.00|0.00|0.00|0.00";
const char *const RowP1 = "30.00|0.00|0.00|30.00|0.00|30.00|30.00|30.00|0.00|0.00";
const char *const RowP2 = "20.00|0.00|0.00|20.00|0.00|20.00|20.00|0.00|20.00|0.00";
const char *const RowP3 = "50.00|0.00|0.00|50.00|0.00|50.00|50.00|30.00|20.00|0.00";
const char *const RowS3 = "200.00|0.00|20.00|200.00|10.00|210.00|210.00|210.00|0.00|0.00";
const char *const RowS4 = "140.00|0.00|14.00|140.00|15.00|155.00|0.00|0.00|0.00|0.00";
const char *const RowR1 = "-100.00|0.00|0.00|-100.00|-15.00|-115.00|0.00|0.00|0.00|0.00";

// Every sales document of the year in the all-branches report, in date order, and the
// footer: total 240 + 300 + 100 + 200 + 140 - 100 = 880; adds 24 + 20 + 20 + 14 = 78; VAT
// 32 + 45 + 10 + 15 - 15 = 87.00; required 272 + 345 + 100 + 210 + 155 - 115 = 967.00; paid
// 272 + 100 + 210 = 582.00, of it cash 272 + 60 + 210 = 542.00 and cards 40.
// A branch's user sees the branch's documents (branch 1: S1, P1-P3, S4, R1).
TEST_F(SalesTransReportTest, TheRowsAndTheFooterMatchTheHandValues)
{
    MultiBranch = true;
    auto *all = Open<TSale_FrmRepSalesTransB>();
    SetPeriod(all, 0, 0);
    all->BtnDisplayReport->click();
    EXPECT_EQ(moneyRows(all), (QStringList{RowS1, RowS2, RowP1, RowP2, RowP3, RowS3, RowS4, RowR1}));
    EXPECT_EQ(all->FooterTexts(), (QStringList{"Total", "880.00", "0.00", "78.00", "880.00", "87.00", "967.00", "582.00",
                                               "542.00", "40.00", "0.00"}));
    // The text columns of S1 (code, date, type, customer, payment).
    EXPECT_EQ(all->Grid1->CellText(1, 1), DateToStr(SaleDay1, 0));
    EXPECT_EQ(all->Grid1->CellText(2, 1), QStringLiteral("Sales invoice"));
    EXPECT_EQ(all->Grid1->CellText(5, 1), QStringLiteral("Cash"));
    EXPECT_EQ(all->Grid1->CellText(5, 2), QStringLiteral("Credit"));
    // The printed totals are the footer's texts.
    EXPECT_EQ(all->RepReadTextField(5006), QStringLiteral("880.00"));
    EXPECT_EQ(all->RepReadTextField(5013), QStringLiteral("542.00"));
    EXPECT_TRUE(all->RepReadTextField(5016).isEmpty());
    MultiBranch = false;

    auto *f = Show(0, 0);
    EXPECT_TRUE(f->PanBranch->isHidden());
    EXPECT_EQ(f->BranchId, int(Branch1));
    EXPECT_EQ(moneyRows(f), (QStringList{RowS1, RowP1, RowP2, RowP3, RowS4, RowR1}));
    EXPECT_EQ(f->FooterTexts(), (QStringList{"Total", "380.00", "0.00", "38.00", "380.00", "32.00", "412.00", "372.00",
                                             "332.00", "40.00", "0.00"}));
    // A line 10 names the branch the user cannot choose.
    EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("Branch : Main branch"));

    // A period without sales: no rows and totals of zero.
    SetPeriod(f, SaleDay + 1, SaleDay + 2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    EXPECT_EQ(f->FooterText(8), QStringLiteral("0.00"));
}

// A reversed period is swapped; an open end applies no condition; a Hijri period gives the
// rows of its Gregorian days (Rabi al-Awwal 1445: S3, S4 and R1).
TEST_F(SalesTransReportTest, ThePeriodIsSwappedOpenAndHijri)
{
    const struct {
        int From, To, Fd, Td;
        QStringList Rows;
    } cases[] = {
        {SaleDay + 9, SaleDay - 9, SaleDay - 9, SaleDay + 9, {RowP1, RowP2, RowP3}},
        {0, 0, 0, 0, {RowS1, RowP1, RowP2, RowP3, RowS4, RowR1}},
        {0, SaleDay - 1, 0, SaleDay - 1, {RowS1}},
        {SaleDay + 1, 0, SaleDay + 1, 0, {RowS4, RowR1}},
    };
    auto *f = Open<TSale_FrmRepSalesTrans>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.From);
        SetPeriod(f, c.From, c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(f->Fd, c.Fd);
        EXPECT_EQ(f->Td, c.Td);
        EXPECT_EQ(moneyRows(f), c.Rows);
    }
    // The Hijri calendar of the program: the period's days are Hijri day numbers.
    ScopedHook<bool> hijri(IsHijriDate, true);
    ScopedHook<bool> canHijri(CanHijriDate, true);
    MultiBranch = true;
    auto *b = Open<TSale_FrmRepSalesTransB>();
    SetPeriod(b, Date_J2H(HijriMonthFirst), Date_J2H(HijriMonthLast));
    b->BtnDisplayReport->click();
    EXPECT_EQ(moneyRows(b), (QStringList{RowS3, RowS4, RowR1}));
}

// The kind and the payment are read by index: kind 1 the sales (effect -1), kind 2 the
// returns; payment index 2 is payment type 2 (credit); index 0 sets no condition.
TEST_F(SalesTransReportTest, KindsAndPaymentsReachTheStatement)
{
    auto *f = Open<TSale_FrmRepSalesTrans>();
    SetPeriod(f, 0, 0);
    const struct {
        int Kind, Pay;
        const char *Has;
        const char *HasNot;
        QStringList Rows;
    } cases[] = {
        {0, 0, "ds.Effect<>0", "(ds.PayType=", {RowS1, RowP1, RowP2, RowP3, RowS4, RowR1}},
        {1, 0, "ds.Effect=-1", "(ds.PayType=", {RowS1, RowP1, RowP2, RowP3, RowS4}},
        {2, 0, "ds.Effect=1", "(ds.PayType=", {RowR1}},
        {0, 2, " AND (ds.PayType=2) ", "ds.Effect=-1", {RowS4, RowR1}},
        {1, 1, " AND (ds.PayType=1) ", "ds.Effect=1", {RowS1, RowP1, RowP2, RowP3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Has);
        f->CmbInvType->setCurrentIndex(c.Kind);
        f->CmbPayment->setCurrentIndex(c.Pay);
        f->BtnDisplayReport->click();
        const QString sql = f->GetSql();
        EXPECT_TRUE(sql.contains(QLatin1String(c.Has))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QLatin1String(c.HasNot))) << sql.toStdString();
        EXPECT_EQ(moneyRows(f), c.Rows);
    }
    // The payment entries: "all" first, then payment type n at index n.
    EXPECT_EQ(f->CmbPayment->itemText(0), QStringLiteral("All payment methods"));
    EXPECT_EQ(f->CmbPayment->itemText(2), QStringLiteral("Credit"));
    EXPECT_EQ(f->CmbInvType->count(), 3);
}

// In the all-branches report each filter keeps exactly its rows: a branch (customer 101, of
// every branch, shows under both), a store, a salesman or the cashier, a flag. The filter
// line names the filters in use in their order.
TEST_F(SalesTransReportTest, BranchStoreManAndFlagFilters)
{
    MultiBranch = true;
    Env->Helper()->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmRepSalesTransB>();
    EXPECT_FALSE(f->PanBranch->isHidden());
    EXPECT_TRUE(f->CmbBranches->isEnabled());
    EXPECT_EQ(f->CmbBranches->currentText(), QStringLiteral("All branches"));
    SetPeriod(f, 0, 0);
    const auto shown = [f] {
        f->BtnDisplayReport->click();
        return moneyRows(f);
    };
    EXPECT_EQ(shown().size(), 8);
    EXPECT_EQ(f->BranchId, 0);
    SetComboValue(f->CmbBranches, Branch3);
    EXPECT_EQ(shown(), (QStringList{RowS2, RowS3}));
    EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("Branch : Branch 3"));
    SetComboValue(f->CmbBranches, Branch1);
    EXPECT_EQ(shown(), (QStringList{RowS1, RowP1, RowP2, RowP3, RowS4, RowR1}));
    // Customer 101 buys in both branches.
    const QString cust = f->Grid1->CellText(3, 1);
    EXPECT_TRUE(GridRows(f, 4).filter(cust).size() >= 2);
    f->CmbBranches->setCurrentIndex(0);

    // The stores the user may use: store 1, branch 1's.
    SetComboValue(f->cmbStore, 1);
    ASSERT_GE(f->cmbStore->currentIndex(), 0);
    EXPECT_EQ(shown(), (QStringList{RowS1, RowP1, RowP2, RowP3, RowS4, RowR1}));
    EXPECT_EQ(f->RepReadTextField(12), QStringLiteral(" // ") + f->cmbStore->currentText());
    f->cmbStore->setCurrentIndex(-1);

    // The salesmen and the cashiers of every branch.
    const struct {
        int MenType;
        int Man;
        QStringList Rows;
    } men[] = {
        {repfilt::MenSalesmen, Salesman1, {RowS1}},
        {repfilt::MenSalesmen, Salesman3, {RowS2, RowS3}},
        {repfilt::MenCashiers, Cashier, {RowP1, RowP2, RowP3, RowS4, RowR1}},
    };
    for (const auto &m : men) {
        SCOPED_TRACE(m.Man);
        SetComboValue(f->CmbMenType, m.MenType);
        f->CmbBranchesClick();
        EXPECT_EQ(f->CmbMen->currentIndex(), -1);
        SetComboValue(f->CmbMen, m.Man);
        ASSERT_GE(f->CmbMen->currentIndex(), 0);
        EXPECT_EQ(shown(), m.Rows);
        EXPECT_EQ(f->RepReadTextField(12), QStringLiteral(" // ") + f->CmbMen->currentText());
    }
    // A salesman's list follows the branch: branch 1 has no salesman 22.
    SetComboValue(f->CmbBranches, Branch1);
    SetComboValue(f->CmbMenType, repfilt::MenSalesmen);
    f->CmbBranchesClick();
    EXPECT_EQ(f->CmbMen->findData(int(Salesman3)), -1);
    EXPECT_GE(f->CmbMen->findData(int(Salesman1)), 0);
    f->CmbBranches->setCurrentIndex(0);
    f->CmbMen->setCurrentIndex(-1);

    // The flags, and the filter line of two filters in their order (flag, then kind).
    SetComboValue(f->CmbFlags, Flag1);
    EXPECT_EQ(shown(), (QStringList{RowS1}));
    SetComboValue(f->CmbFlags, Flag2);
    f->CmbInvType->setCurrentIndex(1);
    EXPECT_EQ(shown(), (QStringList{RowS3}));
    EXPECT_EQ(f->RepReadTextField(12),
              QStringLiteral(" // ") + f->CmbFlags->currentText() + QStringLiteral(" // ") + f->CmbInvType->currentText());
    f->CmbFlags->setCurrentIndex(-1);
    f->CmbInvType->setCurrentIndex(0);
    shown();
    EXPECT_TRUE(f->RepReadTextField(12).isEmpty());

    // The variant outside the manager mode is the base window.
    MultiBranch = false;
    Env->Helper()->WorkUser().UserBranch = Branch1;
    auto *b = Open<TSale_FrmRepSalesTransB>();
    EXPECT_EQ(b->FormId(), 3053u);
    EXPECT_TRUE(b->PanBranch->isHidden());
    EXPECT_EQ(repfilt::ComboId(b->CmbBranches), int(Branch1));
}

// The return R1 (total below zero) is drawn white on red in every column, a sale normally;
// a double click opens the document of the row through the document opener with its type
// and id; outside the rows nothing opens.
TEST_F(SalesTransReportTest, AReturnIsRedAndADoubleClickOpensIt)
{
    auto *f = Show(ReturnDay1, ReturnDay1);
    ASSERT_EQ(moneyRows(f), QStringList{RowR1});
    EXPECT_TRUE(f->IsNegativeRow(0));
    const QString r1 = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=%1").arg(int(TypeSaleReturn)));
    for (int col : {0, 6, 15}) {
        QString text;
        TDrawCellAttribute attr;
        bool cancel = false;
        f->Grid1->OnDrawCell(f->Grid1, col, 1, TVGridDrawState(), text, &attr, cancel);
        EXPECT_EQ(attr.Color, QColor(255, 0, 0)) << col;
        EXPECT_EQ(attr.FontColor, QColor(Qt::white)) << col;
    }
    DoubleClickRow(f, 0);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, int(TypeSaleReturn));
    EXPECT_EQ(QString::number(Asked[0].Id), r1);
    EXPECT_TRUE(Asked[0].Params.isEmpty());

    SetPeriod(f, SaleDay4, SaleDay4);
    f->BtnDisplayReport->click();
    ASSERT_EQ(moneyRows(f), QStringList{RowS4});
    EXPECT_FALSE(f->IsNegativeRow(0));
    QString text;
    TDrawCellAttribute plain;
    bool cancel = false;
    f->Grid1->OnDrawCell(f->Grid1, 6, 1, TVGridDrawState(), text, &plain, cancel);
    EXPECT_NE(plain.Color, QColor(255, 0, 0));

    // An empty report: the double click finds no row.
    SetPeriod(f, SaleDay + 1, SaleDay + 1);
    f->BtnDisplayReport->click();
    DoubleClickRow(f, 0);
    EXPECT_EQ(Asked.size(), 1u);
}

// The printed report: A4 landscape, the branch, the period and the filters in use over the
// table, the totals under it, in the window's language; without the print right no page.
TEST_F(SalesTransReportTest, ThePrintedReport)
{
    registerReportEngine();
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        auto *f = Open<TSale_FrmRepSalesTrans>();
        ASSERT_EQ(f->Lang(), lang);
        SetPeriod(f, SaleDay, SaleDay);
        f->CmbPayment->setCurrentIndex(1);
        f->BtnDisplayReport->click();
        ASSERT_EQ(Rows(f), 3);
        const QString line12 = f->RepReadTextField(12);
        EXPECT_EQ(line12, QStringLiteral(" // ") + f->CmbPayment->itemText(1));
        const QString printed = PdfText(f);
        ASSERT_FALSE(printed.isEmpty());
        const QStringList wanted = lang == loArabic
                                       ? QStringList{"الفرع", "الفرع الرئيسي", "الاجمالي", "نقدي", "100.00", "60.00"}
                                       : QStringList{"Branch", "Main branch", "Total", "Cash", "Customer Name", "100.00",
                                                     "60.00", "40.00"};
        for (const QString &w : wanted + QStringList{f->GetDateInfo(f->Fd, f->Td), f->RepReadTextField(10)})
            EXPECT_TRUE(Flat(printed).contains(Flat(w))) << w.toStdString() << "\n" << printed.toStdString();
        report::TVReportBase *rep = f->GetReport1();
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(rep->GetOrientation(), report::vrpoLandscape);
        double w = 0, h = 0;
        rep->Page()->GetActualDim(w, h);
        EXPECT_DOUBLE_EQ(w, 297);
        EXPECT_DOUBLE_EQ(h, 210);
        // No print right: no page (the printer and the exports of the preview ask this).
        EXPECT_FALSE(rep->CanNotPrint());
        f->SetPremissions(31 & ~16);
        EXPECT_TRUE(rep->CanNotPrint());
        f->close();
    }
    UseLanguage(loLatin);
}

// The lists take Arabic typed into them (an entry is found by its Arabic name), the report
// still runs; with the server stopped a display shows no rows and zero totals, and the
// window works again once the server is back.
TEST_F(SalesTransReportTest, ArabicInTheFiltersAndAStoppedServer)
{
    UseLanguage(loArabic);
    auto *f = Open<TSale_FrmRepSalesTrans>();
    SetPeriod(f, SaleDay, SaleDay);
    f->CmbMenType->setFocus();
    guitest::typeText(f->CmbMenType, QStringLiteral("كاشير"));
    EXPECT_EQ(repfilt::ComboId(f->CmbMenType), int(repfilt::MenCashiers));
    f->CmbPayment->setFocus();
    guitest::typeText(f->CmbPayment, QStringLiteral("نقدي"));
    EXPECT_EQ(f->CmbPayment->currentIndex(), 1);
    f->cmbStore->setFocus();
    guitest::typeText(f->cmbStore, QStringLiteral("ص'\\%"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 3);
    UseLanguage(loLatin);

    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 3);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("100.00"));
}

} // namespace

namespace {

// The double click opens the return in its own document window through the program's
// document opener.
TEST_F(SalesTransReportTest, ADoubleClickOpensTheReturnWindow)
{
    TOpenDocList::Reset();
    RegisterSaleDocForms();
    RegisterSaleReturnForms();
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> real;
    bool result = false;
    real.Install(OpenDocumentFunc2, [&result](int Type, const QVariantList &Params, qint64 Id) {
        result = OpenDoc(Type, Params, Id);
        return result;
    });
    auto *f = Show(ReturnDay1, ReturnDay1);
    ASSERT_EQ(Rows(f), 1);
    const auto windows = [] {
        QList<QWidget *> l;
        for (QWidget *w : QApplication::allWidgets())
            if (FormClassNameOf(w) == QLatin1String("TSale_FrmInvReturn") && w->isVisible())
                l << w;
        return l;
    };
    EXPECT_TRUE(windows().isEmpty());
    DoubleClickRow(f, 0);
    const QList<QWidget *> opened = windows();
    EXPECT_TRUE(result) << Shown.join('\n').toStdString();
    ASSERT_EQ(opened.size(), 1) << Shown.join('\n').toStdString();
    Forms.emplace_back(opened[0]);
    auto *doc = dynamic_cast<TFrm_DocForm *>(opened[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(QString::number(doc->Module()->Doc()->DocId()),
              Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=%1").arg(int(TypeSaleReturn))));
    TOpenDocList::Reset();
}

} // namespace
