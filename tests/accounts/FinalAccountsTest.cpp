// The final accounts: the stages built from the top of the chart with their carried rows,
// the period's statement, and the stock value kept in the goods accounts.

#include <QLocale>
#include <gtest/gtest.h>

#include "AccountsTestDb.h"
#include "accounts/FinalAccounts.h"
#include "accounts/LedgerQueries.h"
#include "accounts/OpeningBalances.h"
#include "foundation/ScopedHook.h"

namespace acctest {
namespace {

class FinalAccountsTest : public AccountsDbTest
{
protected:
    void SetUp() override
    {
        AccountsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        FStockHook.Install(FCurrrentStock, Money::fromRaw(-Money::Scale));
        // The accounts' opening balances are ended (the stage's own case says otherwise).
        SetSetting(QStringLiteral("StartedUp01"), QStringLiteral("1"));
    }
    // A ledger line of Value (debit negative) on the account, dated Date, in a document of
    // its own.
    void Line(quint32 AccountId, const char *Value, int Date = 46030, int Deleted = 0)
    {
        ++FDoc;
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, Deleted) VALUES "
                                      "(%1, 101, 1, %2, %3)")
                           .arg(QString::number(FDoc), QString::number(Date), QString::number(Deleted))),
                  1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryTypeId, DocId) VALUES (2, %1)").arg(FDoc)), 1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, DocId) VALUES "
                                      "(LAST_INSERT_ID(), %1, %2, %3)")
                           .arg(QString::number(AccountId), QString::fromLatin1(Value), QString::number(FDoc))),
                  1);
    }
    QString Rows(const TShortDalilItems &List)
    {
        QStringList out;
        for (const auto &r : List)
            out << QStringLiteral("%1 %2 %3").arg(r->Code, r->AccName.L(), r->AccValue.toString());
        return out.join(QStringLiteral(" | "));
    }
    // Three stages: 04 trading, 03 profit and loss, 02 balance; no top-level 01.
    void Chart()
    {
        AddRow(QStringLiteral("02"), QStringLiteral("02"), 2, 2, 0, QStringLiteral("Balance"));
        AddRow(QStringLiteral("0201"), QStringLiteral("0201"), 2, 1, 0, QStringLiteral("Assets"));
        Goods = AddRow(QStringLiteral("020101"), QStringLiteral("020101"), 2, 0, -10, QStringLiteral("Goods"));
        AddRow(QStringLiteral("0202"), QStringLiteral("0202"), 2, 0, 0, QStringLiteral("Liabilities"));
        AddRow(QStringLiteral("03"), QStringLiteral("03"), 2, 2, 0, QStringLiteral("Profit and loss"));
        AddRow(QStringLiteral("0301"), QStringLiteral("0301"), 2, 1, 0, QStringLiteral("Costs"));
        Expenses = AddRow(QStringLiteral("030101"), QStringLiteral("030101"), 2, 0, 0, QStringLiteral("Expenses"));
        AddRow(QStringLiteral("0302"), QStringLiteral("0302"), 2, 0, 0, QStringLiteral("Revenues"));
        AddRow(QStringLiteral("04"), QStringLiteral("04"), 2, 2, 0, QStringLiteral("Trading"));
        AddRow(QStringLiteral("0401"), QStringLiteral("0401"), 2, 2, 0, QStringLiteral("Trading debit"));
        Purchases = AddRow(QStringLiteral("040101"), QStringLiteral("040101"), 2, 0, 0, QStringLiteral("Purchases"));
        GoodsEnd = AddRow(QStringLiteral("040102"), QStringLiteral("040102"), 2, 0, -20, QStringLiteral("Opening goods"));
        AddRow(QStringLiteral("0402"), QStringLiteral("0402"), 2, 2, 0, QStringLiteral("Trading credit"));
        Sales = AddRow(QStringLiteral("040201"), QStringLiteral("040201"), 2, 0, 0, QStringLiteral("Sales"));
        ClosingGoods = AddRow(QStringLiteral("040202"), QStringLiteral("040202"), 2, 0, -30, QStringLiteral("Closing goods"));
    }
    QString Fund(int Nature)
    {
        return Scalar(QStringLiteral("SELECT PrevFund FROM acc_dalil WHERE Nature=%1").arg(Nature));
    }

    quint32 Goods = 0, Expenses = 0, Purchases = 0, GoodsEnd = 0, Sales = 0, ClosingGoods = 0;
    int FDoc = 100;
    ScopedHook<Money> FStockHook;
};

TEST_F(FinalAccountsTest, StagesCarryProfitAndLossDownToTheNextStage)
{
    Chart();
    Line(Purchases, "-300");
    Line(Sales, "500");
    Line(Expenses, "-250");
    Line(Expenses, "-999", 46030, 1); // a deleted document counts for nothing
    TFinalRepData d;
    ASSERT_TRUE(TFinalAccounts(Engine.get()).LoadFinalRep(d));

    EXPECT_EQ(d.MainNames.L(), QStringLiteral("Trading\r\nProfit and loss\r\nBalance\r\n"));
    // Stage 1 (the greatest code): 300 against 500, a running profit of 200.
    EXPECT_EQ(d.SideNames[0][0].L(), QStringLiteral("Trading debit"));
    EXPECT_EQ(d.SideNames[0][1].L(), QStringLiteral("Trading credit"));
    EXPECT_EQ(d.Totals[0][0], Money::fromString(QStringLiteral("500")));
    EXPECT_EQ(d.Totals[0][1], Money::fromString(QStringLiteral("500")));
    EXPECT_EQ(Rows(d.Lists[0][0]), QStringLiteral("040101 Purchases 300 | 0401999999 Net of Running 200"));
    EXPECT_EQ(Rows(d.Lists[0][1]), QStringLiteral("040201 Sales 500"));
    EXPECT_EQ(d.Lists[0][0].back()->AccName.A(), QStringLiteral("صافي التشغيل"));
    // Stage 2: the 200 comes in on the second side; 250 of expenses leave a loss of 50.
    EXPECT_EQ(Rows(d.Lists[1][0]), QStringLiteral("030101 Expenses 250"));
    EXPECT_EQ(Rows(d.Lists[1][1]), QStringLiteral("0301999998 Net of Running 200 | 0302999999 Total Losses 50"));
    // Stage 3 takes the loss on its first side.
    EXPECT_EQ(Rows(d.Lists[2][0]), QStringLiteral("0202999998 Total Losses 50"));
    EXPECT_EQ(Rows(d.Lists[2][1]), QStringLiteral("0202999999 Net Losses 50"));
    // No fourth top-level account: the stage stays empty (it does not read "01" and "02").
    EXPECT_TRUE(d.Lists[3][0].empty());
    EXPECT_TRUE(d.Lists[3][1].empty());
    EXPECT_EQ(d.Totals[3][0], Money());
    EXPECT_EQ(d.SideNames[3][1].L(), QString());
}

TEST_F(FinalAccountsTest, PeriodTakesItsLinesAndTheStockGivenWithAPointInAnyLocale)
{
    Chart();
    Line(Purchases, "-300", 46000);
    Line(Purchases, "-40", 46100);
    Line(Sales, "500", 46100);
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFinalAccounts fa(Engine.get());
    const QString sql = fa.PeriodSql(46050, 46200, Money::fromString(QStringLiteral("1234.5")),
                                     Money::fromString(QStringLiteral("99.25")));
    QLocale::setDefault(old);
    EXPECT_TRUE(sql.contains(QLatin1String("WHEN -20 THEN (-1234.5)"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QLatin1String("WHEN -30 THEN (99.25)")));
    EXPECT_TRUE(sql.contains(QLatin1String("AND (dc.DocDate >= 46050)AND (dc.DocDate <= 46200)")));

    TFinalRepData d;
    d.Lists[0][0].push_back(std::make_unique<TShortDalilItem>()); // emptied before reading
    ASSERT_TRUE(fa.LoadFinalRepPeriod(46200, 46050, d, Money::fromString(QStringLiteral("60")),
                                      Money::fromString(QStringLiteral("80"))));
    EXPECT_EQ(Rows(d.Lists[0][0]),
              QStringLiteral("040101 Purchases 40 | 040102 Opening goods 60 | 0401999999 Net of Running 480"));
    EXPECT_EQ(Rows(d.Lists[0][1]), QStringLiteral("040201 Sales 500 | 040202 Closing goods 80"));
    EXPECT_EQ(d.Totals[0][0], Money::fromString(QStringLiteral("580")));
}

TEST_F(FinalAccountsTest, StockValueFromTheStoresByTheLinkSettings)
{
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_items (ItemId, ItemCode) VALUES (1, 'I1'), (2, 'I2')")), 2);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitNo, UnitFactor, Price1, Price2, PPrice, Cost) VALUES "
                                  "(1, 1, 1, 10, 12, 8, 7.5), (1, 2, 12, 100, 120, 90, 90), (2, 1, 1, 3, 4, 2, 1.25)")),
              3);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) VALUES "
                                  "(1, 1, 10, 10, 9), (2, 1, 5, 5, 9), (1, 2, 100, 100, 2.5)")),
              3);
    struct Case
    {
        const char *LinkAcc;
        const char *LinkType;
        const char *Value;
    };
    for (const Case c : {Case{"0", "3", "-1"}, Case{"1", "3", "580"}, Case{"1", "2", "450"}, Case{"1", "7", "320"},
                         Case{"1", "8", "237.5"}, Case{"1", "", "385"}, Case{"1", "1", "385"}}) {
        SetSetting(QStringLiteral("StockLinkAcc"), QString::fromLatin1(c.LinkAcc));
        SetSetting(QStringLiteral("StockLinkType"), QString::fromLatin1(c.LinkType));
        EXPECT_EQ(TFinalAccounts(Engine.get()).GetCurrentStock_Stores().toString(), QString::fromLatin1(c.Value))
            << c.LinkAcc << " " << c.LinkType;
        EXPECT_EQ(FCurrrentStock.toString(), QString::fromLatin1(c.Value));
    }
    // Stores that cannot be read ask the user instead.
    ASSERT_GE(Exec(QStringLiteral("RENAME TABLE stor_store_items TO stor_store_items_away")), 0);
    EXPECT_EQ(TFinalAccounts(Engine.get()).GetCurrentStock_Stores().toString(), QStringLiteral("-1"));
}

TEST_F(FinalAccountsTest, SetStockWritesBothGoodsAccountsInOneTransaction)
{
    Chart();
    TFinalAccounts fa(Engine.get());
    ASSERT_TRUE(fa.SetCurrrentStock(Money::fromString(QStringLiteral("1000"))));
    EXPECT_EQ(Fund(-30), QStringLiteral("1000.0000"));
    EXPECT_EQ(Fund(-10), QStringLiteral("-1000.0000"));
    EXPECT_EQ(fa.GetCurrentStock().toString(), QStringLiteral("1000"));
    // The second account refuses: the first keeps its value.
    ASSERT_TRUE(fa.SetCurrrentStock(Money::fromString(QStringLiteral("400"))));
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_dalil ADD CONSTRAINT chk_fund CHECK (PrevFund >= -500)")), 0);
    EXPECT_FALSE(fa.SetCurrrentStock(Money::fromString(QStringLiteral("700"))));
    EXPECT_EQ(Fund(-30), QStringLiteral("400.0000"));
    EXPECT_EQ(FCurrrentStock.toString(), QStringLiteral("400"));
    // The database of the next case is not made again for a check constraint.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE acc_dalil DROP CONSTRAINT chk_fund")), 0);
}

// While the accounts' opening balances are entered, the goods in stock keep the value the
// owner typed: the stock the final accounts set is the goods at the end, and the goods at
// the start read the typed value.
TEST_F(FinalAccountsTest, DuringTheOpeningStageTheTypedGoodsStay)
{
    Chart();
    SetSetting(QStringLiteral("StartedUp01"), QStringLiteral("0"));
    SetSetting(QStringLiteral("StartDate"), QStringLiteral("46023"));
    TFinalAccounts fa(Engine.get());
    // Nothing typed yet: the goods in stock are the stock's value.
    ASSERT_TRUE(fa.SetCurrrentStock(Money::fromString(QStringLiteral("800"))));
    EXPECT_EQ(Fund(-10), QStringLiteral("-800.0000"));
    // The goods typed in the opening balances window.
    TStartDalilItem goods;
    goods.AccountId = Goods;
    goods.Nature = -10;
    goods.Value = Money::fromString(QStringLiteral("-300"));
    goods.Modified = true;
    ASSERT_TRUE(SaveAccStartup(Engine.get(), {goods}));
    ASSERT_TRUE(fa.SetCurrrentStock(Money::fromString(QStringLiteral("1000"))));
    EXPECT_EQ(Fund(-10), QStringLiteral("-300.0000")) << "the typed goods";
    EXPECT_EQ(Fund(-20), QStringLiteral("-300.0000"));
    EXPECT_EQ(Fund(-30), QStringLiteral("1000.0000"));
    // Once the stage has ended, the stock is the goods in stock too.
    SetSetting(QStringLiteral("StartedUp01"), QStringLiteral("1"));
    ASSERT_TRUE(fa.SetCurrrentStock(Money::fromString(QStringLiteral("1000"))));
    EXPECT_EQ(Fund(-10), QStringLiteral("-1000.0000"));
}

TEST_F(FinalAccountsTest, StockAskedOfTheUserWhenTheStoresGiveNone)
{
    Chart();
    SetSetting(QStringLiteral("StockLinkAcc"), QStringLiteral("0"));
    TFinalAccounts fa(Engine.get());
    ASSERT_TRUE(fa.SetCurrrentStock(Money::fromString(QStringLiteral("250"))));
    struct Case
    {
        const char *Answer; // null: cancelled
        bool Written;
        const char *Fund;
    };
    for (const Case c : {Case{"abc", false, "250.0000"}, Case{"", false, "250.0000"}, Case{nullptr, false, "250.0000"},
                         Case{"١٢٠٠٫٥", true, "1200.5000"}, Case{"90", true, "90.0000"}}) {
        QString shown;
        ScopedHook<std::function<bool(const QString &, const QString &, QString &)>> ask(
            FAskStockValue, [&](const QString &Caption, const QString &, QString &Value) {
                EXPECT_EQ(Caption, QStringLiteral("Stock Value"));
                shown = Value;
                if (!c.Answer)
                    return false;
                Value = QString::fromUtf8(c.Answer);
                return true;
            });
        EXPECT_EQ(fa.UpdateStoreStock(), c.Written) << (c.Answer ? c.Answer : "cancel");
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_EQ(Fund(-30), QString::fromLatin1(c.Fund)) << (c.Answer ? c.Answer : "cancel");
        EXPECT_EQ(Fund(-10), QStringLiteral("-") + QString::fromLatin1(c.Fund));
    }
    // A closed year is left as it is, without a question.
    SetSetting(QStringLiteral("Closed"), QStringLiteral("1"));
    Helper->RenewOptions();
    bool asked = false;
    ScopedHook<std::function<bool(const QString &, const QString &, QString &)>> ask(
        FAskStockValue, [&](const QString &, const QString &, QString &) {
            asked = true;
            return true;
        });
    EXPECT_FALSE(fa.UpdateStoreStock());
    EXPECT_FALSE(asked);
}

} // namespace
} // namespace acctest
