#include <gtest/gtest.h>

#include <QHash>

#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "trade/SalesRepSql.h"
#include "trade/TradeSql.h"

namespace {

// The report builders fill the placeholders of named statements; the statements here are
// small stand-ins that show what each placeholder became.
class SalesRepSqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reader.Install(FTradeSqlReader, [this](const QString &Name) { return Texts.value(Name); });
    }
    void TearDown() override { IsHijriDate = CanHijriDate = false; }

    QHash<QString, QString> Texts;
    ScopedHook<std::function<QString(const QString &)>> Reader;
};

TEST_F(SalesRepSqlTest, TheConditionMakerFillsItsFragments)
{
    // Each fragment goes in trimmed (the statements keep a blank before each placeholder).
    const QString tpl = QStringLiteral("W $BranchCond $DateCond $PayCond $CustCond $FlagCond|$CustId|$ManId");
    const struct
    {
        int From, To, Branch, Pay;
        qint64 Cust;
        int Flag;
        const char *Expected;
    } cases[] = {
        {45001, 45001, 0, 0, 0, 0, "W  AND (d.DocDate = 45001)   |$CustId|$ManId"},
        {0, 45009, 0, 0, 0, 0, "W  AND (d.DocDate <= 45009)   |$CustId|$ManId"},
        {45001, 0, 0, 0, 0, 0, "W  AND (d.DocDate >= 45001)   |$CustId|$ManId"},
        {45001, 45009, 3, 2, 77, 5,
         "W AND (d.BranchId=3) AND (d.DocDate >= 45001) AND (d.DocDate <= 45009) AND (ds.PayType=2) AND "
         "(ds.CustId=77) AND (d.FlagId=5)|$CustId|$ManId"},
        {0, 0, -1, -1, 0, -2, "W     |$CustId|$ManId"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SalesEngine::MakeSalesSqlX(tpl, c.From, c.To, c.Branch, c.Pay, c.Cust, c.Flag, true),
                  QString::fromLatin1(c.Expected));
    EXPECT_EQ(SalesEngine::MakePurchasesSqlX(QStringLiteral("W $SuppCond $CustCond"), 0, 0, 0, 0, 12, 0, false),
              QStringLiteral("W AND (ds.CustId=12) $CustCond"));
}

TEST_F(SalesRepSqlTest, HijriDatesBecomeGregorianDayNumbers)
{
    CanHijriDate = true;
    const int greg = 45000;
    const int hijri = Date_J2H(greg);
    ASSERT_NE(hijri, greg);
    const QString tpl = QStringLiteral("$DateCond");
    IsHijriDate = true;
    EXPECT_EQ(SalesEngine::MakeSalesSqlX(tpl, hijri, hijri, 0, 0, 0, 0, true),
              QStringLiteral("AND (d.DocDate = %1)").arg(greg));
    // Not asked to convert: the numbers stay.
    EXPECT_EQ(SalesEngine::MakeSalesSqlX(tpl, 0, hijri, 0, 0, 0, 0, false),
              QStringLiteral("AND (d.DocDate <= %1)").arg(hijri));
    IsHijriDate = false;
    EXPECT_EQ(SalesEngine::MakeSalesSqlX(tpl, 0, hijri, 0, 0, 0, 0, true),
              QStringLiteral("AND (d.DocDate <= %1)").arg(hijri));
}

TEST_F(SalesRepSqlTest, BuildersFillTheirOwnPlaceholders)
{
    Texts[QStringLiteral("SaleRepSalesTrans")] = QStringLiteral("T $BranchCond|$EffectCond|$PayCond|$ManCond|$CustCond");
    Texts[QStringLiteral("SaleRepManItems")] = QStringLiteral("M $BranchCond ORDER BY $OrderIdFld");
    Texts[QStringLiteral("SaleRepSalesBranches")] = QStringLiteral("B $BranchCond $PayCond");
    Texts[QStringLiteral("PurchRepVAT")] = QStringLiteral("$SafeCond $SaleCond $ExpenseCond $NoPrev");
    Texts[QStringLiteral("SaleRepCustTrans")] = QStringLiteral("C $BranchCond|$CustId|$RepType");

    // A store takes the branch condition's place.
    EXPECT_EQ(SalesEngine::GetRepSalesTransSql(0, 0, 3, 7, 4, 2, 1, 0),
              QStringLiteral("T AND (d.StoreId=7)|ds.Effect=-1|AND (ds.PayType=2)|AND (ds.ManId=4)|"));
    EXPECT_EQ(SalesEngine::GetRepSalesTransSql(0, 0, 3, 0, 0, 0, 2, 0),
              QStringLiteral("T AND (d.BranchId=3)|ds.Effect=1|||"));
    // Order fields clamped to the table; a man replaces the branch.
    EXPECT_EQ(SalesEngine::GetRepManItemsSql(0, 0, 3, 0, 14, true), QStringLiteral("M AND (d.BranchId=3) ORDER BY ProfitP DESC"));
    EXPECT_EQ(SalesEngine::GetRepManItemsSql(0, 0, 3, 9, -3, false), QStringLiteral("M AND (ds.ManId=9) ORDER BY DocDate ASC"));
    // The VAT and the amount with VAT have sort fields of their own.
    EXPECT_EQ(SalesEngine::GetRepManItemsSql(0, 0, 3, 0, 10, false), QStringLiteral("M AND (d.BranchId=3) ORDER BY Vat ASC"));
    EXPECT_EQ(SalesEngine::GetRepManItemsSql(0, 0, 3, 0, 11, true), QStringLiteral("M AND (d.BranchId=3) ORDER BY SaleVat DESC"));
    EXPECT_EQ(SalesEngine::GetRepSalesBranchesSql(0, 0, 1), QStringLiteral("B  AND (ds.PayType=1)"));
    EXPECT_EQ(SalesEngine::GetRepCustTransSql(0, 0, 55, 2, 3, 8),
              QStringLiteral("C AND (d.BranchId=3) AND (d.FlagId=8)|55|2"));
    // Kinds 1 and 2 select nothing; 0 everything but the earlier balance unless asked.
    EXPECT_EQ(PurchEngine::GetRepVatTransSql(0, 0, 1, false), QStringLiteral("(1=0) (1=0) (1=0) (1=0)"));
    EXPECT_EQ(PurchEngine::GetRepVatTransSql(0, 0, 0, true), QStringLiteral("(1=1) (1=1) (1=1) (1=1)"));
    EXPECT_EQ(PurchEngine::GetRepVatTransSql(0, 0, 4, false), QStringLiteral("(1=0) (d.MainType=4) (1=0) (1=0)"));
    // The details' effect: -1 for sales and vouchers, +1 for sales returns and purchases.
    Texts[QStringLiteral("PurchRepVAT2")] = QStringLiteral("$EffectCond");
    const struct
    {
        int MainType;
        bool Returns;
        const char *Effect;
    } effects[] = {{3, false, "(d.DocEffect=-1)"}, {3, true, "(d.DocEffect=1)"}, {4, false, "(d.DocEffect=1)"},
                   {4, true, "(d.DocEffect=-1)"}, {5, false, "(d.DocEffect=-1)"}};
    for (const auto &e : effects)
        EXPECT_EQ(PurchEngine::GetRepVatTrans2Sql(0, 0, e.MainType, e.Returns, false), QString::fromLatin1(e.Effect))
            << e.MainType << " " << e.Returns;
    // A missing statement gives an empty text, never a failure.
    EXPECT_EQ(SalesEngine::GetRepCustPaymentsSql(0, 0, 1, 1), QString());
}

} // namespace
