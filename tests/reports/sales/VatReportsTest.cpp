// The VAT reports on the fixture company's trade: the VAT account with its running and last
// balance, its opening row and kinds; the VAT details by filter type with and without VAT;
// the VAT totals by rate; the first day of VAT; empty results; the account exported to XLSX;
// the menu entries and a stopped server.

#include <QByteArray>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/FileRenderer.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportCore.h"
#include "reports/ReportAreas.h"
#include "reports/sales/FrmRepVat.h"
#include "support/XlsxText.h"

namespace {

using namespace companyfx;

class VatReportsTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSalesReports();
    }
    template <class T>
    T *Show(int From, int To)
    {
        auto *f = Open<T>();
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }
    static int Rows(TRepGridWindow *F) { return F->GetData() ? int(F->GetData()->RowCount()) : -1; }
    // The grid's texts of the given columns of every row, "|" between cells.
    static QStringList Cells(TRepGridWindow *F, std::initializer_list<int> Cols)
    {
        QStringList rows;
        for (int r = 0; r < Rows(F); ++r) {
            QStringList cells;
            for (int c : Cols)
                cells << F->Grid1->CellText(c, r + F->Grid1->FixedRows());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // An expense voucher of the company (month 10's payment of 40 to client 5) carries 6.00
    // of VAT at 15 %.
    qint64 VoucherWithVat()
    {
        const qint64 doc = Scalar(QStringLiteral("SELECT ds.DocId FROM docs_safes AS ds INNER JOIN docs AS d ON d.DocId = "
                                                 "ds.DocId WHERE ds.OtherSideType = 4 AND d.DocDate = %1")
                                      .arg(dayOf(10, 10)))
                               .toLongLong();
        EXPECT_GT(doc, 0);
        EXPECT_EQ(Exec(QStringLiteral("INSERT INTO docs_safes_vat (DocId, VatPercent, VatValue, SupplierTaxNo) VALUES (%1, "
                                      "15, 6, '300000000000003')")
                           .arg(doc)),
                  1);
        return doc;
    }
};

// Every document with VAT in date order, credit for sales and purchase returns, debit for
// purchases and sales returns, the running balance and the footer (CompanyTotals.h).
TEST_F(VatReportsTest, TheAccountRunsItsBalanceAndShowsTheLastOneSigned)
{
    auto *f = Show<TPurch_FrmRepVatTrans>(0, 0);
    EXPECT_EQ(f->Fd, VatFirstDay) << "an unticked first day starts at the first day of VAT";
    EXPECT_EQ(f->RepReadTextField(11), f->GetDateInfo(VatFirstDay, 0));
    const QStringList want{
        "105.00|0.00|(105.00)", "0.00|32.00|(73.00)", "0.00|45.00|(28.00)", "0.00|3.00|(25.00)",
        "45.00|0.00|(70.00)",   "0.00|10.00|(60.00)", "0.00|15.00|(45.00)", "15.00|0.00|(60.00)",
    };
    EXPECT_EQ(Cells(f, {6, 5, 7}), want);
    EXPECT_EQ(Cells(f, {0, 3, 4}).value(1),
              DateToStr(SaleDay1, 0) + QStringLiteral("|240.00|272.00"));
    EXPECT_EQ(f->Grid1->CellText(1, 1), QStringLiteral("Purchase invoice"));
    EXPECT_EQ(f->FooterTexts(),
              (QStringList{QStringLiteral("Total"), QStringLiteral("105.00"), QStringLiteral("165.00"),
                           QStringLiteral("(60.00)")}));
    EXPECT_EQ(TPurch_FrmRepVatTrans::SignedMoney(Money::fromDouble(VatBalance)), QStringLiteral("(60.00)"));
    // The printed totals are the footer's, the balance too; the title names the kind.
    EXPECT_EQ(f->RepReadTextField(5005), QStringLiteral("105.00"));
    EXPECT_EQ(f->RepReadTextField(5007), QStringLiteral("(60.00)"));
    EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("Movement kind: All"));

    // A first day in 2017 starts at the first day of VAT too.
    SetPeriod(f, 42800, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fd, VatFirstDay);
    EXPECT_EQ(Rows(f), 8);
}

// From a later first day the VAT before it opens the account as one row, unless only the
// movements are asked for.
TEST_F(VatReportsTest, TheEarlierVatOpensTheAccount)
{
    auto *f = Show<TPurch_FrmRepVatTrans>(dayOf(5, 1), 0);
    ASSERT_EQ(Rows(f), 6);
    // Before: P1 -105, S1 +32.00, S2 +45.00: -28.00.
    EXPECT_EQ(Cells(f, {0, 1, 5, 6, 7}).value(0), DateToStr(dayOf(5, 1), 0) + QStringLiteral("|Previous balance|0.00|28.00|(28.00)"));
    EXPECT_EQ(f->FooterText(3), QStringLiteral("(60.00)"));
    f->ChkTransOnly->setChecked(true);
    f->BtnDisplayReport->click();
    ASSERT_EQ(Rows(f), 5);
    // After it: PR1 3, S3 10, S4 15 credit; P2 45, R1 15 debit.
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"28.00", "60.00", "(32.00)"}));
}

// A kind keeps its own rows and hides the balance; vouchers with VAT are payments or
// expenses by their other side; a kind chosen while a report is shown shows it again.
TEST_F(VatReportsTest, KindsChooseTheirRows)
{
    VoucherWithVat();
    auto *f = Show<TPurch_FrmRepVatTrans>(0, 0);
    ASSERT_EQ(Rows(f), 9);
    EXPECT_TRUE(f->Grid1->Columns()->Items(TPurch_FrmRepVatTrans::ColBalance)->Visible());
    const struct
    {
        QRadioButton *Button;
        int Kind, Rows;
        const char *Credit, *Debit;
    } cases[] = {{f->RadSales, 3, 5, "102.00", "15.00"},
                 {f->RadPurchase, 4, 3, "3.00", "150.00"},
                 {f->RadPayments, 5, 0, "0.00", "0.00"},
                 {f->RadioButton1, 6, 1, "0.00", "6.00"},
                 {f->RadAll, 0, 9, "105.00", "171.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Button->objectName().toStdString());
        c.Button->click();
        EXPECT_EQ(f->FlagId, c.Kind);
        EXPECT_EQ(Rows(f), c.Rows);
        EXPECT_EQ(f->FooterText(1), QString::fromLatin1(c.Credit));
        EXPECT_EQ(f->FooterText(2), QString::fromLatin1(c.Debit));
        EXPECT_EQ(f->Grid1->Columns()->Items(TPurch_FrmRepVatTrans::ColBalance)->Visible(), c.Button == f->RadAll);
        EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("Movement kind: ") + c.Button->text());
    }
    // The expense voucher: net 34.00, 40.00 with VAT, 6.00 paid.
    f->RadioButton1->click();
    EXPECT_EQ(Cells(f, {0, 3, 4, 5, 6}),
              QStringList{DateToStr(dayOf(10, 10), 0) + QStringLiteral("|34.00|40.00|0.00|6.00")});
}

// An empty result shows totals of zero, not those of the report before.
TEST_F(VatReportsTest, AnEmptyResultShowsZeroTotals)
{
    auto *account = Show<TPurch_FrmRepVatTrans>(0, 0);
    auto *details = Show<TPurch_FrmRepVat2Trans>(0, 0);
    ASSERT_EQ(account->FooterText(1), QStringLiteral("105.00"));
    ASSERT_EQ(details->FooterText(3), QStringLiteral("150.00"));
    // A period that ends before the first day of VAT holds nothing.
    for (TRepGridWindow *f : std::initializer_list<TRepGridWindow *>{account, details}) {
        SetPeriod(f, 42800, 43000);
        f->BtnDisplayReport->click();
        EXPECT_EQ(Rows(f), 0);
        for (int cell = 1; cell < f->FooterTexts().size(); ++cell)
            EXPECT_EQ(f->FooterText(cell), QStringLiteral("0.00")) << cell;
    }
    auto *totals = Show<TPurch_FrmRepTotalVAT>(42800, 43000);
    EXPECT_EQ(Rows(totals), 0);
    EXPECT_EQ(totals->FooterText(4), QStringLiteral("0.00"));
    EXPECT_EQ(totals->RepReadTextField(5005), QStringLiteral("0.00"));
}

// The details by filter type: the main type and effect each gives, the documents with VAT
// or, with "No  VAT", their lines without; a change while shown shows it again; the title
// names the filter type.
TEST_F(VatReportsTest, TheDetailsFollowTheFilterType)
{
    VoucherWithVat();
    auto *f = Show<TPurch_FrmRepVat2Trans>(0, 0);
    EXPECT_EQ(f->Fd, VatFirstDay);
    const struct
    {
        int Index, MainType;
        bool Return, NoVat;
        QStringList Rows;
        const char *Title;
    } cases[] = {
        {0, 4, false, false, {"900.00|900.00|105.00|1005.00", "300.00|300.00|45.00|345.00"}, "Purchase"},
        {1, 4, true, false, {"60.00|60.00|3.00|63.00"}, "Purchase Return"},
        {2, 3, false, false,
         {"240.00|240.00|32.00|272.00", "300.00|300.00|45.00|345.00", "200.00|200.00|10.00|210.00",
          "100.00|100.00|15.00|115.00"},
         "Sales"},
        {3, 3, true, false, {"100.00|100.00|15.00|115.00"}, "Sales Return"},
        {2, 3, false, true, {"30.00|0.00|0.00|30.00", "20.00|0.00|0.00|20.00", "50.00|0.00|0.00|50.00",
                             "40.00|0.00|0.00|40.00"},
         "Sales - No VAT"},
        {4, 5, false, false, {"34.00|34.00|6.00|40.00"}, "Safes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Title);
        f->SetFilterIndex(c.Index);
        // Ticking or unticking "No  VAT" while a report is shown runs it again.
        if (f->ChkNoVAT->isChecked() != c.NoVat)
            f->ChkNoVAT->click();
        else
            f->BtnDisplayReport->click();
        EXPECT_EQ(f->DocMainTypeId, c.MainType);
        EXPECT_EQ(f->IsReturn, c.Return);
        EXPECT_EQ(f->NoVAT, c.NoVat);
        const QString sql = f->GetSql();
        EXPECT_TRUE(sql.contains(QStringLiteral("(d.MainType=%1)").arg(c.MainType))) << sql.toStdString();
        EXPECT_TRUE(sql.contains(c.NoVat ? QStringLiteral("(dd.VAT=0)") : QStringLiteral("(dd.VAT>0)")));
        EXPECT_EQ(Cells(f, {5, 6, 7, 8}), c.Rows);
        EXPECT_EQ(f->RepReadTextField(10), report::TReportCore::ac(f->windowTitle()) + QString::fromLatin1(c.Title));
    }
    // The party and its VAT number; the voucher's number is its own.
    f->SetFilterIndex(4);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, {3, 4}), QStringList{QStringLiteral("Electricity|300000000000003")});
    f->SetFilterIndex(3);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, {0, 3}), QStringList{DateToStr(ReturnDay1, 0) + QStringLiteral("|Customer of all")});
}

// The totals by rate: sales and purchases, their returns, the net and its VAT (paid VAT
// below zero), the total the VAT owed for the period.
TEST_F(VatReportsTest, TheTotalsByRate)
{
    auto *f = Show<TPurch_FrmRepTotalVAT>(0, 0);
    EXPECT_EQ(f->Fd, 0) << "the totals keep the period as given";
    EXPECT_EQ(Cells(f, {0, 1, 2, 3, 4, 5}),
              (QStringList{"15.00|Sales|600.00|100.00|500.00|75.00", "5.00|Sales|240.00|0.00|240.00|12.00",
                           "0.00|Sales|140.00|0.00|140.00|0.00", "15.00|Purchases|900.00|0.00|900.00|-135.00",
                           "5.00|Purchases|300.00|60.00|240.00|-12.00"}));
    EXPECT_EQ(f->FooterText(4), QStringLiteral("-60.00"));
    EXPECT_TRUE(f->FooterText(1).isEmpty());
    EXPECT_EQ(f->RepReadTextField(5005), QStringLiteral("-60.00"));
    EXPECT_TRUE(f->RepReadTextField(5004).isEmpty());
    EXPECT_EQ(f->RepReadTextField(10), f->GetDateInfo(0, 0));
    EXPECT_FALSE(f->IsColHaveTotal(4));
    EXPECT_TRUE(f->IsColHaveTotal(5));
}

// Printed in each language: the title line with the kind or filter type, the period, the
// captions and the totals of the window's language.
TEST_F(VatReportsTest, ThePrintedReports)
{
    registerReportEngine();
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        const bool ar = lang == loArabic;
        auto *account = Show<TPurch_FrmRepVatTrans>(0, 0);
        auto *details = Open<TPurch_FrmRepVat2Trans>();
        details->SetFilterIndex(3);
        SetPeriod(details, 0, 0);
        details->BtnDisplayReport->click();
        auto *totals = Show<TPurch_FrmRepTotalVAT>(0, 0);
        const struct
        {
            TRepGridWindow *Window;
            QStringList Wanted;
        } cases[] = {
            // In a right-to-left line the signs around a number are mirrored in the text
            // layer: the Arabic printouts are searched for the number.
            {account, ar ? QStringList{"نوع العملية", "الكل", "الرصيد", "105.00", "165.00", "60.00"}
                         : QStringList{"Movement kind", "All", "Balance", "105.00", "165.00", "(60.00)"}},
            {details, ar ? QStringList{"مرتجع مبيعات", "الضريبة", "115.00"}
                         : QStringList{"Sales Return", "VAT", "Customer of all", "115.00"}},
            {totals, ar ? QStringList{"النسبة", "مبيعات", "75.00", "60.00"}
                        : QStringList{"Rate", "Purchases", "75.00", "-60.00"}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Window->objectName().toStdString());
            ASSERT_GT(Rows(c.Window), 0);
            const QString printed = PdfText(c.Window);
            ASSERT_FALSE(printed.isEmpty());
            for (const QString &w : c.Wanted + QStringList{c.Window->RepReadTextField(10)})
                EXPECT_TRUE(Flat(printed).contains(Flat(w))) << w.toStdString() << "\n" << printed.toStdString();
            c.Window->close();
        }
    }
    UseLanguage(loLatin);
}

// The VAT account exported to XLSX holds its rows.
TEST_F(VatReportsTest, TheAccountExportedToXlsxHoldsItsRows)
{
    registerReportEngine();
    auto *f = Show<TPurch_FrmRepVatTrans>(0, 0);
    ASSERT_EQ(Rows(f), 8);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vat.xlsx"));
    auto xlsx = report::CreateRender_ExcelN();
    xlsx->SetFileName(file);
    f->PrintReport(xlsx);
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    const QStringList texts = testxlsx::Texts(file);
    ASSERT_FALSE(texts.isEmpty()) << "no workbook written";
    const QString all = texts.join(QLatin1Char('|'));
    for (const QString &w : {QStringLiteral("Purchase invoice"), QStringLiteral("Sales invoice"),
                             QStringLiteral("Sales return"), QStringLiteral("(60.00)"), QStringLiteral("32.00")})
        EXPECT_TRUE(all.contains(w)) << w.toStdString() << "\n" << all.toStdString();
}

// Each menu entry of the VAT reports opens its window; with the server stopped a display
// shows no rows and zero totals, and the window works again once the server is back.
TEST_F(VatReportsTest, MenuEntriesAndAStoppedServer)
{
    QStringList seen;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (!cls.startsWith(QLatin1String("TPurch_FrmRepVat")) && cls != QLatin1String("TPurch_FrmRepTotalVAT"))
            continue;
        seen << cls;
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr) << cls.toStdString();
        Forms.emplace_back(w);
        auto *f = dynamic_cast<TRepGridWindow *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FormClassNameOf(w), cls);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
        EXPECT_FALSE(f->windowTitle().isEmpty());
    }
    EXPECT_EQ(seen.size(), 3);

    auto *f = Show<TPurch_FrmRepVatTrans>(0, 0);
    ASSERT_EQ(Rows(f), 8);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_EQ(f->FooterText(1), QStringLiteral("0.00"));
    EXPECT_EQ(f->FooterText(3), QStringLiteral("0.00"));
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 8);
    EXPECT_EQ(f->FooterText(3), QStringLiteral("(60.00)"));
}

} // namespace
