// One trading day of the company, saved through the documents' savers, approved by the end
// of day and posted through the posting engine; then the program's own reports agree to the
// cent with each other and with the figures worked out here: the trial balance balances,
// each party's statement equals its ledger account and what it was due less what it paid,
// each safe's statement equals its account, the stock of each item in each store equals
// its movements, the stock value report equals what the final accounts book as the goods
// in stock, and the VAT report's output less input equals the VAT account.

#include <map>

#include "BooksCompany.h"
#include "BooksDocs.h"
#include "accounts/FinalAccounts.h"
#include "accounts/LedgerQueries.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesEngine.h"
#include "safes/Settlement.h"
#include "stores/StoreEngine.h"
#include "support/PrintQString.h"
#include "trade/PostDataSale.h"
#include "trade/SalesEngine.h"
#include "trade/SalesRepSql.h"

namespace books {
namespace {

// The day (Day1) worked by hand. Items: pen 10.00 (cost 6), notebook 25.00 (15), lamp 45.50
// (30) at 15 %; bread 2.50 (1.50) and milk 6.25 (4.00) at 0 %.
//
// Branch 1 (store 1, main safe, bank, cashier 1, salesman 1, the purchase man):
//   C   receipt of the owner's capital into the main safe                     1000.00
//   P1  purchase from supplier A on credit: 20 pens 120, 10 notebooks 150, 50 loaves 75:
//       345.00 + VAT 40.50 = 385.50
//   P2  purchase from supplier B paid in cash: 5 lamps 150 + 22.50 = 172.50 (paid out of
//       the main safe by the purchases' end of day)
//   PR  return of 2 pens to supplier A: 12.00 + 1.80 = 13.80
//   S1  point of sale, 3 pens: 30.00 + 4.50 = 34.50 in cash
//   S2  point of sale, 2 notebooks: 50.00 + 7.50 = 57.50 by card (into the bank)
//   S3  credit invoice to customer A, a lamp: 45.50 + 6.825, the VAT rounded half to even
//       to 6.82: 52.32
//   S4  credit invoice to customer B, 10 loaves and a notebook: 50.00 + 3.75 = 53.75
//   SR  return of a pen by customer A: 10.00 + 1.50 = 11.50
//   V1  receipt from customer A in cash                                        40.00
//   V2  payment to supplier A by our cheque on the bank                       200.00
//   E1  electricity paid out of the main safe                                  25.00
//   T1  transfer from the main safe to the bank                               300.00
//   ADJ the count finds a pen short: a shortage of 1 pen in store 1
// Branch 2 (its store, the north safe, cashier 2):
//   P3  purchase from supplier B on credit into store 2: 10 milk 40.00
//   S5  point of sale, 4 milk: 25.00 in cash
class DayReconcileTest : public BooksTest
{
protected:
    // The rows of a statement.
    std::unique_ptr<TAbstractRecordSet> Open(QString Sql)
    {
        // The language letter of the names, as the report windows fill it.
        Sql.replace(QStringLiteral("$LangChar"), QStringLiteral("L"), Qt::CaseInsensitive);
        auto rs = Engine->CreateRecordSet(QString(), Sql);
        EXPECT_TRUE(rs) << Sql.toStdString() << ": " << Engine->ErrorMsg().toStdString();
        return rs;
    }
    static Money Cell(TAbstractRecordSet *Rs, qint64 Row, int Col)
    {
        return Money::fromString(Rs->GetValue(Row, Col).toString());
    }
    // A balance of a statement's last row shown as debit and credit: credit minus debit.
    static Money LastBalance(TAbstractRecordSet *Rs, int DebitCol, int CreditCol)
    {
        if (!Rs || Rs->RowCount() == 0)
            return Money();
        const qint64 last = Rs->RowCount() - 1;
        return Cell(Rs, last, CreditCol) - Cell(Rs, last, DebitCol);
    }
};

TEST_F(DayReconcileTest, TheReportsAgreeToTheCent)
{
    TBooksDocs docs(*Engine, *Env);
    const int day = Day1;
    // Branch 1.
    ASSERT_TRUE(docs.Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 5, .Party = AccCapital, .Amount = "1000"}));
    ASSERT_TRUE(docs.Trade({.Type = 401, .Party = SuppA, .Man = PurchaseMan,
                            .Lines = {{ItemPen, "20", "6"}, {ItemNotebook, "10", "15"}, {ItemBread, "50", "1.5"}}}));
    ASSERT_TRUE(docs.Trade({.Type = 401, .Party = SuppB, .Man = PurchaseMan, .Lines = {{ItemLamp, "5", "30"}},
                            .PaidCash = true}));
    ASSERT_TRUE(docs.Trade({.Type = 402, .Party = SuppA, .Man = PurchaseMan, .Lines = {{ItemPen, "2", "6"}}}));
    Env->UseCashier(Cashier1);
    TTradeSaved s1, s2, s3, s4, sr;
    ASSERT_TRUE(docs.Trade({.Type = 304, .Man = Cashier1, .Lines = {{ItemPen, "3", "10"}}, .PaidCash = true}, &s1));
    ASSERT_TRUE(docs.Trade({.Type = 304, .Man = Cashier1, .Lines = {{ItemNotebook, "2", "25"}}, .Card = "57.5"}, &s2));
    Env->UseCashier(0);
    ASSERT_TRUE(docs.Trade({.Type = 301, .Party = CustA, .Man = Salesman1, .Lines = {{ItemLamp, "1", "45.5"}}}, &s3));
    ASSERT_TRUE(docs.Trade({.Type = 301, .Party = CustB, .Man = Salesman1,
                            .Lines = {{ItemBread, "10", "2.5"}, {ItemNotebook, "1", "25"}}},
                           &s4));
    ASSERT_TRUE(docs.Trade({.Type = 305, .Party = CustA, .Man = Salesman1, .Lines = {{ItemPen, "1", "10"}}}, &sr));
    EXPECT_EQ(QStringList({s1.Due, s2.Due, s3.Due, s4.Due, sr.Due}), QStringList({"34.5", "57.5", "52.32", "53.75", "11.5"}));
    EXPECT_EQ(s3.Vat, QStringLiteral("6.82")) << "45.50 x 15 % = 6.825, half to even";
    ASSERT_TRUE(docs.Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 1, .Party = CustA, .Amount = "40"}));
    ASSERT_TRUE(docs.Voucher({.Effect = -1, .Safe = BankMain, .Kind = 2, .Party = SuppA, .Amount = "200", .Cheque = "CH-9"}));
    ASSERT_TRUE(docs.Voucher({.Effect = -1, .Safe = SafeMain, .Kind = 4, .Party = Electricity, .Amount = "25"}));
    ASSERT_TRUE(docs.Transfer(day, SafeMain, BankMain, "300").first);
    ASSERT_TRUE(docs.StoreDoc(208, Store1, day, {{ItemPen, "1"}}));
    // Branch 2.
    ASSERT_TRUE(docs.Trade({.Type = 401, .Branch = Branch2, .Party = SuppB, .Man = PurchaseMan,
                            .Lines = {{ItemMilk, "10", "4"}}}));
    Env->UseCashier(Cashier2);
    ASSERT_TRUE(docs.Trade({.Type = 304, .Branch = Branch2, .Man = Cashier2, .Lines = {{ItemMilk, "4", "6.25"}},
                            .PaidCash = true}));
    Env->UseCashier(0);

    // The end of the day and the posting.
    ASSERT_TRUE(docs.ApproveDay(Branch1, Cashier1, day, SafeMain));
    ASSERT_TRUE(docs.ApproveDay(Branch1, Salesman1, day, SafeMain));
    ASSERT_TRUE(docs.ApproveDay(Branch2, Cashier2, day, SafeNorth));
    ASSERT_TRUE(docs.ApprovePurchases(Branch1, PurchaseMan, day, SafeMain));
    ASSERT_TRUE(docs.ApprovePurchases(Branch2, PurchaseMan, day, SafeNorth));
    for (quint32 man : {Cashier1, Salesman1, Cashier2})
        ASSERT_TRUE(PostSales(man)) << man;
    TPostDataPurch purchases;
    ASSERT_TRUE(PostAll(purchases));
    for (quint32 safe : {SafeMain, SafeNorth, BankMain}) {
        std::unique_ptr<TPostDataSafe> data =
            safe == BankMain ? std::make_unique<TPostDataBank>() : std::make_unique<TPostDataSafe>();
        data->CheckFilterValue(0, int(safe));
        ASSERT_TRUE(PostAll(*data)) << safe;
    }
    // Every document of the day is in the ledger and posted (the receiving half of the
    // transfer through its paying half).
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(d.DocTypeId, ':', d.DocId)) FROM docs AS d WHERE "
                                    "(d.MainType IN (3, 4, 5)) AND (d.Posted<>1)")),
              QString());

    // ---- the trial balance ----------------------------------------------------------------
    // Balances worked by hand (credit positive):
    //   main safe 1000 + 34.50 + 40 - 172.50 - 25 - 300 = 577.00 debit
    //   bank 57.50 + 300 - 200 = 157.50 debit; north safe 25.00 debit
    //   cash customer 34.50 + 57.50 + 25 sold, as much received: 0
    //   customer A 52.32 - 11.50 - 40 = 0.82 debit; customer B 53.75 debit
    //   supplier A 385.50 - 13.80 - 200 = 171.70 credit; supplier B 172.50 - 172.50 + 40 = 40 credit
    //   VAT: sales 4.50 + 7.50 + 6.82 + 3.75 - 1.50 = 21.07, purchases 40.50 + 22.50 - 1.80 =
    //   61.20: 40.13 debit
    //   sales 30 + 50 + 45.50 + 50 + 25 = 200.50 credit; sales returns 10 debit
    //   purchases 345 + 150 + 40 = 535 debit; purchase returns 12 credit
    //   electricity 25 debit; capital 1000 credit
    //   debits 577 + 157.50 + 25 + 0.82 + 53.75 + 40.13 + 10 + 535 + 25 = 1424.20 = credits
    //   171.70 + 40 + 200.50 + 12 + 1000
    const std::map<quint32, const char *> hand = {
        {AccSafeMain, "-577"},   {AccBank, "-157.5"},       {AccSafeNorth, "-25"},     {AccCashCustomer, "0"},
        {AccCustA, "-0.82"},     {AccCustB, "-53.75"},      {AccCustC, "0"},           {AccSuppA, "171.7"},
        {AccSuppB, "40"},        {AccCashSupplier, "0"},    {AccVat, "-40.13"},        {AccSales, "200.5"},
        {AccSalesReturns, "-10"}, {AccPurchases, "-535"},   {AccPurchReturns, "12"},   {AccElectricity, "-25"},
        {AccCapital, "1000"},
    };
    std::map<quint32, Money> ledger;
    Money debit, credit;
    {
        auto tb = Open(GetRepAccTrialBalance(StartDate, EndDate));
        ASSERT_TRUE(tb);
        for (qint64 r = 0; r < tb->RowCount(); ++r) {
            ledger[tb->GetValue(r, 0).toUInt()] = Cell(tb.get(), r, 7);
            debit += Cell(tb.get(), r, 5);
            credit += Cell(tb.get(), r, 6);
        }
    }
    EXPECT_EQ(debit.toString(), credit.toString()) << "the trial balance's debits and credits";
    Money sum;
    for (const auto &[acc, balance] : ledger)
        sum += balance;
    EXPECT_EQ(sum.toString(), QStringLiteral("0")) << "the balances add up to nothing";
    for (const auto &[acc, figure] : hand)
        EXPECT_EQ(ledger[acc].toString(), M(figure).toString()) << "account " << acc << ": the trial balance against the hand figure";

    // ---- the parties ------------------------------------------------------------------------
    // Statement balance (credit minus debit) = ledger account = what was paid less what was
    // due, each worked by hand.
    const struct
    {
        quint32 Party, Account;
        bool Supplier;
        const char *Hand;
    } parties[] = {
        {CashCustomer, AccCashCustomer, false, "0"}, {CustA, AccCustA, false, "-0.82"},
        {CustB, AccCustB, false, "-53.75"},          {CustC, AccCustC, false, "0"},
        {SuppA, AccSuppA, true, "171.7"},            {SuppB, AccSuppB, true, "40"},
    };
    for (const auto &p : parties) {
        SCOPED_TRACE(p.Party);
        auto st = Open(p.Supplier ? PurchEngine::GetRepSuppStatmentSql(StartDate, EndDate, p.Party, 0, true)
                                  : SalesEngine::GetRepCustStatmentSql(StartDate, EndDate, p.Party, true, 0, false));
        ASSERT_TRUE(st);
        const Money statement = LastBalance(st.get(), 0, 1);
        EXPECT_EQ(statement.toString(), ledger[p.Account].toString()) << "the statement against the ledger account";
        EXPECT_EQ(statement.toString(), M(p.Hand).toString()) << "the statement against the hand figure";
    }

    // ---- the safes --------------------------------------------------------------------------
    for (const auto &[safe, account, figure] :
         {std::tuple{SafeMain, AccSafeMain, "577"}, std::tuple{BankMain, AccBank, "157.5"},
          std::tuple{SafeNorth, AccSafeNorth, "25"}}) {
        SCOPED_TRACE(safe);
        QString sql;
        GetRepSafeStatmentSql(StartDate, EndDate, int(safe), 0, sql);
        auto st = Open(sql);
        ASSERT_TRUE(st && st->RowCount() > 0);
        const qint64 last = st->RowCount() - 1;
        const Money balance = Cell(st.get(), last, 7) - Cell(st.get(), last, 8);
        EXPECT_EQ(balance.toString(), (Money() - ledger[account]).toString()) << "the statement against the ledger";
        EXPECT_EQ(balance.toString(), M(figure).toString()) << "the statement against the hand figure";
    }

    // ---- the stock --------------------------------------------------------------------------
    // Per item and store: the stock report, the last running stock of the item's movements and
    // the hand figure. Store 1: pens 20 - 2 - 3 + 1 - 1 = 15, notebooks 10 - 2 - 1 = 7, loaves
    // 50 - 10 = 40, lamps 5 - 1 = 4; store 2: milk 10 - 4 = 6.
    const struct
    {
        quint32 Item, Store;
        const char *Qty, *Cost;
    } stock[] = {{ItemPen, Store1, "15", "6"},  {ItemNotebook, Store1, "7", "15"}, {ItemBread, Store1, "40", "1.5"},
                 {ItemLamp, Store1, "4", "30"}, {ItemMilk, Store2, "6", "4"}};
    Money handValue;
    for (const auto &s : stock) {
        SCOPED_TRACE(s.Item);
        auto report = Open(StoreEngine::GetRepItemStoresStockSql(s.Item));
        ASSERT_TRUE(report);
        QString reported;
        for (qint64 r = 0; r < report->RowCount(); ++r)
            if (report->GetValue(r, 0).toString() == Scalar(QStringLiteral("SELECT StoreCode FROM stor_stores WHERE "
                                                                            "StoreId=%1")
                                                                 .arg(s.Store)))
                reported = Cell(report.get(), r, 2).toString();
        auto moves = Open(StoreEngine::GetItemTransSql(s.Item, int(s.Store), StartDate, EndDate));
        ASSERT_TRUE(moves && moves->RowCount() > 0);
        const QString moved = Cell(moves.get(), moves->RowCount() - 1, 9).toString();
        EXPECT_EQ(reported, moved) << "the stock report against the movements";
        EXPECT_EQ(reported, M(s.Qty).toString()) << "the stock report against the hand figure";
        handValue += Money::fromRaw(M(s.Qty).raw() / Money::Scale * M(s.Cost).raw());
    }
    // The value: 15 x 6 + 7 x 15 + 40 x 1.50 + 4 x 30 + 6 x 4 = 90 + 105 + 60 + 120 + 24 = 399.
    EXPECT_EQ(handValue.toString(), QStringLiteral("399"));
    Money reportValue;
    for (quint32 store : {Store1, Store2}) {
        auto values = Open(StoreEngine::GetRepStoreItemsValSqlX(int(store), QStringLiteral("SELECT ItemId FROM stor_items"),
                                                               0, false));
        ASSERT_TRUE(values);
        // Stock (column 3) at the store's average cost (column 5, the first valuation).
        for (qint64 r = 0; r < values->RowCount(); ++r)
            reportValue += Money::fromRaw(Cell(values.get(), r, 3).raw() * Cell(values.get(), r, 5).raw() / Money::Scale);
    }
    EXPECT_EQ(reportValue.toString(), handValue.toString()) << "the stock value report against the hand figure";
    TFinalAccounts finals(Engine.get());
    EXPECT_EQ(finals.GetCurrentStock_Stores().toString(), reportValue.toString())
        << "the goods in stock the final accounts book against the stock value report";

    // ---- VAT ---------------------------------------------------------------------------------
    // The VAT report's total (output positive, input negative) against the VAT account: 21.07
    // - 61.20 = -40.13.
    Money vat;
    {
        auto report = Open(PurchEngine::GetRepVatTotalSql(StartDate, EndDate));
        ASSERT_TRUE(report);
        for (qint64 r = 0; r < report->RowCount(); ++r)
            vat += Cell(report.get(), r, 5);
    }
    EXPECT_EQ(vat.toString(), ledger[AccVat].toString()) << "the VAT report against the VAT account";
    EXPECT_EQ(vat.toString(), QStringLiteral("-40.13")) << "the VAT report against the hand figure";

    // ---- the branch's summary ----------------------------------------------------------------
    // Branch 1: sales due 34.50 + 57.50 + 52.32 + 53.75 = 198.07, returns 11.50, paid 92.00;
    // profit (net after taxes less cost): S1 30 - 18, S2 50 - 30, S3 45.50 - 30, S4 50 - 30,
    // SR -(10 - 6): 12 + 20 + 15.50 + 20 - 4 = 63.50; purchases 385.50 + 172.50 = 558.00,
    // returns 13.80.
    auto summary = Open(SalesEngine::GetSqlWorkSummary(day, day, Branch1));
    ASSERT_TRUE(summary && summary->RowCount() == 1);
    QStringList got;
    for (int c : {0, 1, 3, 4, 5, 8, 9})
        got << Cell(summary.get(), 0, c).toString();
    EXPECT_EQ(got, QStringList({"198.07", "11.5", "92", "106.07", "63.5", "558", "13.8"}));
}

} // namespace
} // namespace books
