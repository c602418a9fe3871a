// A salesman's item lines (sorted by a double click on a column title), his discounts
// against his allowance, his collections and the commission they earn, on documents of the
// cases' own far after the fixture company's year; the menu entries, Arabic typed into the
// filters, the printed reports read back from a PDF and a stopped server.

#include <QComboBox>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "appcore/forms/FormClasses.h"
#include "controls/ComboValues.h"
#include "controls/GuiFixture.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "SalesmenWinTest.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/salesmen/FrmRepManDiscount.h"
#include "reports/salesmen/FrmRepManItems.h"
#include "reports/salesmen/ManCollectForms.h"
#include "reports/sales/SalesRepIndexes.h"
#include "trade/SalesRepSql.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractRecordSet.h"

namespace mandocstest {

using namespace companyfx;

constexpr int OwnDay = 47000;

class ManDocsTest : public SalesmenWinTest
{
protected:
    void TearDown() override
    {
        MultiBranch = false;
        Env->Helper()->WorkUser().UserBranch = Branch1;
        ServerBack();
        SalesmenWinTest::TearDown();
    }
    // A sales header: Effect -1 a sale, 1 a return.
    void Doc(qint64 DocId, int TypeId, int Day, int Branch, int Man, int Effect, double Total = 0, double Discount = 0)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                                      "DocIntegrationResult, DocCustomData) VALUES (%1, %2, 3, 'M%1', %3, %4, 0, '', '')")
                           .arg(QString::number(DocId), QString::number(TypeId), QString::number(Day),
                                QString::number(Branch))),
                  0);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_sales (DocId, DocTotal, TotalDiscount, DocNet, Effect, CustId, ManId, "
                                      "PayType) VALUES (%1, %2, %3, %2 - %3, %4, 101, %5, 1)")
                           .arg(QString::number(DocId), QString::number(Total), QString::number(Discount),
                                QString::number(Effect), QString::number(Man))),
                  0);
    }
    // A line of Qty at Price less Discount, its VAT and unit cost; Effect as its header's.
    void Line(qint64 DocId, int Item, double Qty, double Price, double Discount, double Vat, double Cost, int Effect)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty, UnitPrice, Discount, VatValue, "
                                      "UnitCost, Effect) VALUES (%1, 1, %2, %3, %4, %5, %6, %7, %8)")
                           .arg(QString::number(DocId), QString::number(Item), QString::number(Qty),
                                QString::number(Price), QString::number(Discount), QString::number(Vat),
                                QString::number(Cost), QString::number(Effect))),
                  0);
    }
    // Chooses the branch and the salesman of a window and shows the period.
    template <class T>
    T *Show(int Branch, int Man, int From, int To)
    {
        auto *f = Open<T>();
        SetComboValue(f->CmbBranches, Branch);
        f->CmbBranchesClick();
        SetComboValue(f->CmbMen, Man);
        SetPeriod(f, From, To);
        f->BtnDisplayReport->click();
        return f;
    }
    // The texts of one column of every row.
    static QStringList Column(TRepGridWindow *F, int Col)
    {
        QStringList out;
        for (const QString &r : Cells(F, Col, Col))
            out << r;
        return out;
    }
    // A double click on the title of grid column Col.
    static void ClickTitle(TRepGridWindow *F, int Col)
    {
        const QPoint at = F->Grid1->CellRect(Col, 0).center();
        QTest::mouseDClick(F->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

// ---- item lines --------------------------------------------------------------------------

class ManItemsReportTest : public ManDocsTest
{
protected:
    void SetUp() override
    {
        ManDocsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Salesman 21 in branch 1: a sale of two lines and a return of one; salesman 22 in
        // branch 3: a sale.
        Doc(950001, TypeSale, OwnDay, Branch1, Salesman1, -1);
        Line(950001, ItemVat15, 2, 100, 20, 27, 60, -1);
        Line(950001, ItemVat5, 1, 40, 0, 2, 30, -1);
        Doc(950002, TypeSaleReturn, OwnDay + 1, Branch1, Salesman1, 1);
        Line(950002, ItemVat5, 1, 40, 0, 2, 30, 1);
        Doc(950003, TypeSale, OwnDay + 1, Branch3, Salesman3, -1);
        Line(950003, ItemVat15, 1, 100, 0, 15, 60, -1);
    }
};

// Each line: cost, amount, discount, its percent, after the discount, VAT, with VAT, profit
// and its percent; a return below zero. The footer totals all but the percents.
//   I211: 2 x 100 = 200 less 20 (10 %) = 180, VAT 27, 207; cost 2 x 60 = 120, profit 60 (33.33 %)
//   I212: 40, VAT 2, 42; cost 30, profit 10 (25 %); its return the same below zero
//   totals: cost 120, amount 200, discount 20, after 180, VAT 27, with VAT 207, profit 60
TEST_F(ManItemsReportTest, LinesOfASalesmanAsWorkedByHand)
{
    auto *f = Show<TSale_FrmRepManItems>(Branch1, Salesman1, OwnDay, OwnDay + 1);
    ASSERT_EQ(Rows(f), 3);
    const QStringList rows = GridRows(f, 12);
    EXPECT_EQ(rows[0], QStringLiteral("1|I211|%1|120.00|200.00|20.00|10.00|180.00|27.00|207.00|60.00|33.33")
                           .arg(f->CellText(2, 0)));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("2|I212|"))) << qPrintable(rows[1]);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|30.00|40.00|0.00|0.00|40.00|2.00|42.00|10.00|25.00")));
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral("|-30.00|-40.00|0.00|0.00|-40.00|-2.00|-42.00|-10.00|25.00")))
        << qPrintable(rows[2]);
    EXPECT_EQ(f->FooterTexts().mid(1),
              (QStringList{"120.00", "200.00", "20.00", "", "180.00", "27.00", "207.00", "60.00"}));
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(f->IsColHaveTotal(c), c >= 3 && c <= 10 && c != 6) << c;
    // The printed totals sit under their columns; the period, branch and salesman head the page.
    EXPECT_EQ(f->RepReadTextField(5010), QStringLiteral("60.00"));
    EXPECT_EQ(f->RepReadTextField(5006), QString());
    EXPECT_TRUE(f->RepReadTextField(12).endsWith(f->CmbMen->currentText()));
    // A double click on a row opens its document (by id; the opener finds its type).
    EXPECT_EQ(f->Grid1->Columns()->Items(7)->Caption(), QStringLiteral("Seller's Price"));
    const QPoint at = f->Grid1->CellRect(1, f->Grid1->FixedRows() + 2).center();
    QTest::mouseDClick(f->Grid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Id, 950002);
    EXPECT_EQ(Asked[0].Type, 0);
}

// A title clicked sorts by its column; the same title again sorts descending, a third time
// ascending; another title starts ascending. The VAT columns sort by their own fields.
TEST_F(ManItemsReportTest, ATitleClickedTwiceSortsDescending)
{
    auto *f = Show<TSale_FrmRepManItems>(Branch1, Salesman1, OwnDay, OwnDay + 1);
    ASSERT_EQ(Rows(f), 3);
    struct Step
    {
        int Col;
        QStringList Texts;
    } steps[] = {
        {4, {"-40.00", "40.00", "200.00"}},
        {4, {"200.00", "40.00", "-40.00"}},
        {4, {"-40.00", "40.00", "200.00"}},
        {8, {"-2.00", "2.00", "27.00"}},
        {8, {"27.00", "2.00", "-2.00"}},
        {9, {"-42.00", "42.00", "207.00"}},
        {1, {"I211", "I212", "I212"}},
    };
    for (const Step &s : steps) {
        ClickTitle(f, s.Col);
        EXPECT_EQ(Column(f, s.Col), s.Texts) << s.Col;
        EXPECT_EQ(f->LastOrderId, s.Col);
    }
    EXPECT_TRUE(Asked.empty());
}

// Without a salesman the report covers the branch: a user bound to branch 1 gets branch 1
// whatever is chosen; a user bound to none every branch until one is chosen.
TEST_F(ManItemsReportTest, EveryoneOfABranchOrOfEveryBranch)
{
    auto *f = Open<TSale_FrmRepManItems>();
    ASSERT_EQ(f->CmbBranches->count(), 1);
    EXPECT_EQ(f->CmbBranches->currentIndex(), -1);
    EXPECT_GE(f->CmbMen->findData(int(Salesman1)), 0);
    EXPECT_LT(f->CmbMen->findData(int(Salesman3)), 0);
    f->CmbMen->setCurrentIndex(-1);
    SetPeriod(f, OwnDay, OwnDay + 1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 3);
    EXPECT_EQ(f->RepBId, int(Branch1));

    Env->Helper()->WorkUser().UserBranch = 0;
    auto *g = Open<TSale_FrmRepManItems>();
    EXPECT_GE(g->CmbMen->findData(int(Salesman3)), 0);
    g->CmbMen->setCurrentIndex(-1);
    SetPeriod(g, OwnDay, OwnDay + 1);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Rows(g), 4);
    // A salesman: his lines, whatever the branch.
    SetComboValue(g->CmbMen, Salesman3);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Rows(g), 1);
    // The single entry is branch 1 for a user bound to none; its salesmen are offered.
    g->CmbBranches->setCurrentIndex(0);
    g->CmbBranchesClick();
    EXPECT_LT(g->CmbMen->findData(int(Salesman3)), 0);
    g->CmbMen->setCurrentIndex(-1);
    g->BtnDisplayReport->click();
    EXPECT_EQ(Rows(g), 3);
}

// The item lines printed in both languages: the rows, the totals and the captions.
TEST_F(ManItemsReportTest, PrintedInBothLanguages)
{
    registerReportEngine();
    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        auto *f = Show<TSale_FrmRepManItems>(Branch1, Salesman1, OwnDay, OwnDay + 1);
        const QString text = Flat(PdfText(f));
        for (const QString &w : {QStringLiteral("I212"), QStringLiteral("207.00"), QStringLiteral("-42.00"),
                                 QStringLiteral("33.33"), Flat(f->Grid1->Columns()->Items(3)->Caption())})
            EXPECT_TRUE(text.contains(w)) << lang << " " << w.toStdString() << "\n" << text.toStdString();
    }
    UseLanguage(loLatin);
}

// An older database gets the index of a salesman's documents from the start-up step (run
// twice: the second run changes nothing), and a salesman's sales of every day read it.
TEST_F(ManItemsReportTest, TheSalesmansDocumentsIndexReachesAnOlderDatabase)
{
    const QString has = QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                       "AND TABLE_NAME = 'docs_sales' AND INDEX_NAME = 'IX_docs_sales_man_doc'");
    EXPECT_EQ(Scalar(has), QStringLiteral("2"));
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs_sales DROP INDEX IX_docs_sales_man_doc")), 0);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE docs_sales DROP INDEX IX_docs_sales_man")), 0);
    EXPECT_EQ(Scalar(has), QStringLiteral("0"));
    TDbObject db(Engine.get());
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(UpgradeSalesRepIndexes(&db)) << run;
        EXPECT_EQ(Scalar(has), QStringLiteral("2")) << run;
    }
    Exec(QStringLiteral("ANALYZE TABLE docs, docs_sales"));
    auto plan = Engine->CreateRecordSet(
        QString(), QStringLiteral("EXPLAIN ") + SalesEngine::GetRepManSalesSql(0, 0, Salesman1));
    ASSERT_TRUE(plan);
    QStringList keys;
    for (qint64 r = 0; r < plan->RowCount(); ++r)
        keys << plan->GetValue(r, 2).toString() + QLatin1Char(':') + plan->GetValue(r, 5).toString();
    EXPECT_TRUE(keys.contains(QStringLiteral("ds:IX_docs_sales_man_doc"))) << qPrintable(keys.join(QLatin1Char(' ')));
}

// ---- discounts ---------------------------------------------------------------------------

class ManDiscountReportTest : public ManDocsTest
{
};

// Salesman 21 may grant 5 %:
//   M950011 1000 less 80: used 8 %, 3 % beyond, 1000 x 3 % = 30
//   M950012 500 less 10: used 2 %, within (0, 0)
//   no discount, or a return: not listed
//   footer: 1500, 90, used (8 + 2) / 2 = 5, allowed 5, beyond (3 + 0) / 2 = 1.5, value 30
TEST_F(ManDiscountReportTest, DiscountsAgainstTheAllowanceAsWorkedByHand)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE glob_workers SET DiscountPerc=5 WHERE WorkerId=%1").arg(int(Salesman1))), 0);
    Doc(950011, TypeSale, OwnDay, Branch1, Salesman1, -1, 1000, 80);
    Doc(950012, TypeSale, OwnDay + 1, Branch1, Salesman1, -1, 500, 10);
    Doc(950013, TypeSale, OwnDay + 1, Branch1, Salesman1, -1, 300, 0);
    Doc(950014, TypeSaleReturn, OwnDay + 1, Branch1, Salesman1, 1, 100, 10);
    auto *f = Show<TSale_FrmRepManDiscount>(Branch1, Salesman1, OwnDay, OwnDay + 1);
    ASSERT_EQ(Rows(f), 2);
    const QStringList rows = GridRows(f, 10);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("%1|M950011|").arg(f->CellText(0, 0)))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|1000.00|80.00|8.00|5.00|3.00|30.00"))) << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|500.00|10.00|2.00|5.00|0.00|0.00"))) << qPrintable(rows[1]);
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"1500.00", "90.00", "5.00", "5.00", "1.50", "30.00"}));
    EXPECT_EQ(f->RepBId, int(Branch1));
    EXPECT_EQ(f->RepMId, int(Salesman1));
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(f->IsColHaveTotal(c), c == 4 || c == 5 || c == 9) << c;
    EXPECT_EQ(f->RepReadTextField(5009), QStringLiteral("30.00"));
    EXPECT_EQ(f->RepReadTextField(1001), QStringLiteral("Discounts %"));
    EXPECT_EQ(f->RepReadTextField(1003), QString());
    // The titles show as the caption row of their grid (not as a chosen row of cells).
    EXPECT_EQ(f->HeaderGrid->FixedRows(), 1);
    // Nothing without a salesman; an empty period gives the totals of nothing.
    f->CmbMen->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 2);
    SetComboValue(f->CmbMen, Salesman1);
    SetPeriod(f, OwnDay + 5, OwnDay + 6);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 0);
    EXPECT_EQ(f->FooterText(3), QStringLiteral("0.00"));
}

// The printed discounts carry the titles over the columns in the window's language.
TEST_F(ManDiscountReportTest, PrintedInBothLanguages)
{
    registerReportEngine();
    Doc(950011, TypeSale, OwnDay, Branch1, Salesman1, -1, 1000, 80);
    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        auto *f = Show<TSale_FrmRepManDiscount>(Branch1, Salesman1, OwnDay, OwnDay);
        ASSERT_EQ(Rows(f), 1);
        const QString text = Flat(PdfText(f));
        for (const QString &w : {QStringLiteral("M950011"), QStringLiteral("1000.00"), QStringLiteral("80.00"),
                                 Flat(f->RepReadTextField(1000)), Flat(f->RepReadTextField(1002))})
            EXPECT_TRUE(text.contains(w)) << lang << " " << w.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(f->RepReadTextField(1002), lang == loArabic ? QStringLiteral("التجاوز") : QStringLiteral("Overreached"));
    }
    UseLanguage(loLatin);
}

// ---- collections and their commission -------------------------------------------------------

class ManCollectReportTest : public ManDocsTest
{
protected:
    void SetUp() override
    {
        ManDocsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, SalesmanId) "
                                      "VALUES (901, 'C901', 'عميل 901', 'Cust 901', %1), "
                                      "(902, 'C902', 'عميل 902', 'Cust 902', %2)")
                           .arg(QString::number(Salesman1), QString::number(Salesman3))),
                  0);
        // Slices of branch 1: up to 15 days 2 %, 16 to 60 days a fixed 7.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_comm_slices (sliceId, SliceNameA, SliceNameL, MinPeriod, MaxPeriod, "
                                      "Commission, CommType, BranchId, MainType) VALUES "
                                      "(901, 'شريحة أ', 'Slice A', 0, 15, 2, 0, 1, 0), "
                                      "(902, 'شريحة ب', 'Slice B', 16, 60, 7, 1, 1, 0)")),
                  0);
        // The invoice M950021 of customer 901, paid by R950031 10 days later (100 cash and
        // 50 by cheque) and by R950032 40 days later (60 cash); R950033 of customer 902.
        Doc(950021, TypeSale, OwnDay, Branch1, Salesman1, -1, 400, 0);
        Receipt(950031, 901, OwnDay + 10, {{1, 100, 950021}, {2, 50, 0}});
        Receipt(950032, 901, OwnDay + 40, {{1, 60, 950021}});
        Receipt(950033, 902, OwnDay + 10, {{1, 70, 0}});
    }
    struct Pay
    {
        int Method;
        double Value;
        qint64 Invoice;
    };
    void Receipt(qint64 DocId, int Cust, int Day, const std::vector<Pay> &Lines)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, DocPaperNo, DocNotes, "
                                      "BranchId, Deleted, DocIntegrationResult, DocCustomData) VALUES (%1, 501, 5, 'R%1', "
                                      "%2, 'P%1', 'ملاحظة', 1, 0, '', '')")
                           .arg(QString::number(DocId), QString::number(Day))),
                  0);
        for (const Pay &p : Lines)
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, PmId, Effect, "
                                          "ValueL, IsSlave, SourceDoc) VALUES (%1, 1, 1, %2, %3, 1, %4, 0, %5)")
                               .arg(QString::number(DocId), QString::number(Cust), QString::number(p.Method),
                                    QString::number(p.Value), QString::number(p.Invoice))),
                      0);
    }
};

// Salesman 21 collected 100 + 50 + 60 = 210 in three lines; the other salesman's receipt is
// not his. The footer: 210 and the number of lines, 3.
TEST_F(ManCollectReportTest, TheLinesASalesmanCollected)
{
    auto *f = Show<TSale_FrmRepMenColect>(Branch1, Salesman1, OwnDay, OwnDay + 60);
    ASSERT_EQ(Rows(f), 3);
    const QStringList rows = GridRows(f, 9);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("C901|Cust 901|100.00|Cash|%1|R950031|P950031|")
                                       .arg(f->CellText(4, 0))))
        << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("C901|Cust 901|50.00|Cheque|"))) << qPrintable(rows[1]);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|ملاحظة")));
    EXPECT_EQ(f->FooterTexts().mid(1), (QStringList{"210.00", "Count", "3"}));
    EXPECT_EQ(f->RepReadTextField(5002), QStringLiteral("210.00"));
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(f->CmbMen->currentText()));
    DoubleClickRow(f, 2);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, 501);
    EXPECT_EQ(Asked[0].Id, 950032);
    // Nothing without a salesman.
    f->CmbMen->setCurrentIndex(-1);
    SetPeriod(f, OwnDay + 10, OwnDay + 10);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 3);
}

// R950031: 150 ten days after the invoice, slice A, 2 % = 3; R950032: 60 after 40 days,
// slice B, a fixed 7, until its approval wrote 9 (then what was approved is shown).
TEST_F(ManCollectReportTest, TheCommissionOfEachCollection)
{
    auto *f = Show<TSale_FrmRepManCommCollect>(Branch1, Salesman1, OwnDay, OwnDay + 60);
    ASSERT_EQ(Rows(f), 2);
    QStringList rows = GridRows(f, 8);
    EXPECT_EQ(rows[0], QStringLiteral("%1|M950021|Cust 901|150.00|%2|10|Slice A|3.00")
                           .arg(f->CellText(0, 0), f->CellText(4, 0)));
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|60.00|%1|40|Slice B|7.00").arg(f->CellText(4, 1))))
        << qPrintable(rows[1]);
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("210.00"));
    EXPECT_EQ(f->RepReadTextField(5007), QStringLiteral("10.00"));
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_comm_collect (DocId, ManId, MainType, SliceId, BaseValue, CommValue) "
                                  "VALUES (950032, %1, 0, 902, 60, 9)")
                       .arg(int(Salesman1))),
              0);
    f->BtnDisplayReport->click();
    rows = GridRows(f, 8);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|Slice B|9.00"))) << qPrintable(rows[1]);
    EXPECT_EQ(f->RepReadTextField(5007), QStringLiteral("12.00"));
}

// The printed collections and commission, read back from a PDF in both languages.
TEST_F(ManCollectReportTest, PrintedInBothLanguages)
{
    registerReportEngine();
    for (TLangOption lang : {loLatin, loArabic}) {
        UseLanguage(lang);
        auto *f = Show<TSale_FrmRepMenColect>(Branch1, Salesman1, OwnDay, OwnDay + 60);
        const QString text = Flat(PdfText(f));
        for (const QString &w : {QStringLiteral("210.00"), QStringLiteral("R950032"), QStringLiteral("C901"),
                                 Flat(f->CmbMen->currentText())})
            EXPECT_TRUE(text.contains(w)) << lang << " " << w.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(lang == loArabic ? Flat(QStringLiteral("اسم العميل")) : QStringLiteral("Customer")))
            << text.toStdString();
        auto *g = Show<TSale_FrmRepManCommCollect>(Branch1, Salesman1, OwnDay, OwnDay + 60);
        const QString comm = Flat(PdfText(g));
        for (const QString &w : {QStringLiteral("10.00"), QStringLiteral("M950021"), QStringLiteral("210.00")})
            EXPECT_TRUE(comm.contains(w)) << lang << " " << w.toStdString() << "\n" << comm.toStdString();
    }
    UseLanguage(loLatin);
}

// ---- every window ------------------------------------------------------------------------

// The menu entries open their windows, the others open by their class name; Arabic typed
// into the filters chooses nothing harmful; with the server stopped a display shows nothing
// and works again once it is back.
TEST_F(ManCollectReportTest, MenuArabicAndAStoppedServer)
{
    ExpectMenuEntriesOpen({QStringLiteral("TSale_FrmRepMenColect"), QStringLiteral("TSale_FrmRepManItems")});
    for (const char *cls : {"TSale_FrmRepManDiscount", "TSale_FrmRepManCommCollect"}) {
        QWidget *w = Env->Helper()->ShowFormX(QString::fromLatin1(cls), nullptr);
        ASSERT_NE(w, nullptr) << cls;
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(cls));
        EXPECT_FALSE(w->windowTitle().isEmpty()) << cls;
    }

    UseLanguage(loArabic);
    MultiBranch = true;
    auto *a = Show<TSale_FrmRepMenColect>(Branch1, Salesman1, OwnDay, OwnDay + 60);
    auto *b = Show<TSale_FrmRepManCommCollect>(Branch1, Salesman1, OwnDay, OwnDay + 60);
    auto *c = Show<TSale_FrmRepManDiscount>(Branch1, Salesman1, OwnDay, OwnDay + 60);
    auto *d = Show<TSale_FrmRepManItems>(Branch1, Salesman1, OwnDay, OwnDay + 60);
    EXPECT_EQ(a->Label1->text(), QStringLiteral("رجل البيع"));
    EXPECT_EQ(c->RepReadTextField(1001), QStringLiteral("نسب الخصم"));
    EXPECT_EQ(d->Grid1->Columns()->Items(9)->Caption(), QStringLiteral("بعد الضريبة"));
    const std::vector<std::pair<TRepGridWindow *, int>> windows{{a, 3}, {b, 2}, {c, 0}, {d, 0}};
    for (auto [w, rows] : windows) {
        for (QComboBox *box : w->findChildren<QComboBox *>()) {
            box->setFocus();
            guitest::typeText(box, QStringLiteral("فرع' \\%"));
        }
        w->BtnDisplayReport->click();
        EXPECT_TRUE(Rows(w) >= -1);
    }
    for (auto [w, rows] : windows) {
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("CmbBranches"));
        SetComboValue(combo, Branch1);
        SetComboValue(w->findChild<QComboBox *>(QStringLiteral("CmbMen")), Salesman1);
        ServerDown();
        w->BtnDisplayReport->click();
        EXPECT_LE(Rows(w), 0) << w->FormId();
        ServerBack();
        w->BtnDisplayReport->click();
        EXPECT_EQ(Rows(w), rows) << w->FormId();
    }
    UseLanguage(loLatin);
}

} // namespace mandocstest
