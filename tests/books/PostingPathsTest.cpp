// Every source of journal entries, against entries worked out by hand: the documents saved
// through their savers, the days approved by the end of day, each post type posted through
// the posting engine with the ledger's own entry maker. Every entry balances, and a document
// posted once is never posted again.

#include <QScopeGuard>
#include <functional>
#include <map>

#include "BooksCompany.h"
#include "BooksDocs.h"
#include "accounts/AccDoc.h"
#include "accounts/AccountsModule.h"
#include "appcore/AppConsts.h"
#include "documents/yearclose/YearCloser.h"
#include "stores/yearclose/StoresCloser.h"
#include "support/TestDb.h"
#include "documents/BaseModule.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/Settlement.h"
#include "support/PrintQString.h"
#include "trade/PostDataSale.h"
#include "trade/SalesRepSql.h"
#include "foundation/db/AbstractRecordSet.h"

namespace books {
namespace {

// Puts the process-wide list of closing steps back as the test found it.
struct SavedCloserClasses
{
    TCloserModuleClassList Saved = CloserModuleClasses();
    ~SavedCloserClasses() { CloserModuleClasses() = Saved; }
};

class PostingPathsTest : public BooksTest
{
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        if (HasFatalFailure())
            return;
        Docs = std::make_unique<TBooksDocs>(*Engine, *Env);
    }
    void TearDown() override
    {
        Docs.reset();
        BooksTest::TearDown();
    }
    bool PostSafe(quint32 Safe)
    {
        std::unique_ptr<TPostDataSafe> data =
            TSafesModule::GetSafeType(Safe) == 1 ? std::make_unique<TPostDataBank>() : std::make_unique<TPostDataSafe>();
        data->CheckFilterValue(0, int(Safe));
        return PostAll(*data);
    }
    int Entries() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")).toInt(); }

    std::unique_ptr<TBooksDocs> Docs;
};

// One sale or purchase, its figures worked out by hand and the entry they make.
struct TTradeCase
{
    const char *Name;
    TTradeSpec Doc;
    // The amount due and the VAT of the saved document.
    const char *Due, *Vat;
    TEntryLines Entry;
    // A setting the case is saved under (VAT off), put back after it.
    const char *Setting = nullptr, *Value = nullptr;
};

TEST_F(PostingPathsTest, SalesAndPurchasesPostWhatTheDocumentSays)
{
    // Items: pen 10.00, notebook 25.00, bag 120.00, chair 140.00 at 15 %; bread 2.50 at 0 %.
    const std::vector<TTradeCase> cases = {
        // 2 pens: 20.00 + 3.00 VAT, paid in cash at the point of sale by the cash customer.
        {"cash sale", {.Type = 304, .Man = Cashier1, .Lines = {{ItemPen, "2", "10"}}, .PaidCash = true},
         "23", "3", Entry({Dr(AccCashCustomer, "23"), Cr(AccVat, "3"), Cr(AccSales, "20")})},
        // A bag on credit to customer B: 120.00 + 18.00.
        {"credit sale", {.Type = 301, .Party = CustB, .Man = Salesman1, .Lines = {{ItemBag, "1", "120"}}},
         "138", "18", Entry({Dr(AccCustB, "138"), Cr(AccVat, "18"), Cr(AccSales, "120")})},
        // 4 notebooks paid by card: 100.00 + 15.00.
        {"card sale", {.Type = 304, .Man = Cashier1, .Lines = {{ItemNotebook, "4", "25"}}, .Card = "115"},
         "115", "15", Entry({Dr(AccCashCustomer, "115"), Cr(AccVat, "15"), Cr(AccSales, "100")})},
        // A pen and 8 loaves: 10.00 + 1.50 VAT + 20.00 = 31.50, 20 in cash and 11.50 by card.
        {"mixed payment", {.Type = 304, .Man = Cashier1, .Lines = {{ItemPen, "1", "10"}, {ItemBread, "8", "2.5"}},
                           .Cash = "20", .Card = "11.5"},
         "31.5", "1.5", Entry({Dr(AccCashCustomer, "31.5"), Cr(AccVat, "1.5"), Cr(AccSales, "30")})},
        // VAT off in the settings: 2 pens are 20.00, no VAT line.
        {"VAT off", {.Type = 301, .Party = CustB, .Man = Salesman1, .Lines = {{ItemPen, "2", "10"}}}, "20", "0",
         Entry({Dr(AccCustB, "20"), Cr(AccSales, "20")}), "UseVat", "0"},
        // Prices with VAT: a pen typed at 11.50 is 10.00 + 1.50; three of them 34.50.
        {"prices with VAT", {.Type = 301, .Party = CustA, .Man = Salesman1, .Lines = {{ItemPen, "3", "11.5"}},
                             .VatInPrice = true},
         "34.5", "4.5", Entry({Dr(AccCustA, "34.5"), Cr(AccVat, "4.5"), Cr(AccSales, "30")})},
        // A line discount (the credit invoice shows the column): 4 notebooks 100.00 less 10.00 =
        // 90.00 + 13.50 VAT.
        {"line discount", {.Type = 303, .Party = CustA, .Man = Salesman1, .Lines = {{ItemNotebook, "4", "25", "10"}}},
         "103.5", "13.5", Entry({Dr(AccCustA, "103.5"), Cr(AccVat, "13.5"), Cr(AccSales, "90")})},
        // A bag of 120.00 less the special discount 20.00, plus delivery 10.00 charged to the
        // customer and freight 5.00 paid to the carrier: the freight is no part of the invoice,
        // so neither of its amount nor of its VAT: the lines carry 120 - 20 + 10 = 110.00, VAT
        // 16.50; due 110 + 16.50 = 126.50. The discount and the delivery post to their own
        // accounts, sales the rest: 120.00.
        {"deduction and additions", {.Type = 301, .Party = CustA, .Man = Salesman1, .Lines = {{ItemBag, "1", "120"}},
                                     .Cuts = {{CutSpecial, "20"}}, .Adds = {{AddDelivery, "10"}, {AddFreight, "5"}}},
         "126.5", "16.5",
         Entry({Dr(AccCustA, "126.5"), Dr(AccSalesDiscount, "20"), Cr(AccVat, "16.5"), Cr(AccDelivery, "10"),
                Cr(AccSales, "120")})},
        // The fraction discount typed at the point of sale: 3 pens 30.00 + 4.50 = 34.50 typed
        // as 34.00; the 0.50 is taken off the sales.
        {"fraction discount", {.Type = 304, .Man = Cashier1, .Lines = {{ItemPen, "3", "10"}}, .PaidCash = true,
                               .TypedNet = "34"},
         "34", "4.5", Entry({Dr(AccCashCustomer, "34"), Cr(AccVat, "4.5"), Cr(AccSales, "29.5")})},
        // A return of a notebook and four loaves to customer A: 25.00 + 3.75 + 10.00.
        {"sales return", {.Type = 305, .Party = CustA, .Man = Salesman1,
                          .Lines = {{ItemNotebook, "1", "25"}, {ItemBread, "4", "2.5"}}},
         "38.75", "3.75", Entry({Cr(AccCustA, "38.75"), Dr(AccVat, "3.75"), Dr(AccSalesReturns, "35")})},
        // A purchase of 3 chairs at 140.00 from supplier B with freight 30.00 paid to the
        // carrier and a special discount of 20.00: the lines carry 420 - 20 + 30 = 430.00, VAT
        // 64.50; due 420 - 20 + 64.50 = 464.50. The discount is the supplier's to us, the
        // freight the carrier's: the purchases carry 420 + 30 = 450.00 less nothing linked.
        {"purchase", {.Type = 401, .Party = SuppB, .Man = PurchaseMan, .Lines = {{ItemChair, "3", "140"}},
                      .Cuts = {{CutSpecial, "20"}}, .Adds = {{AddFreight, "30"}}},
         "464.5", "64.5",
         Entry({Cr(AccSuppB, "464.5"), Cr(AccSalesDiscount, "20"), Cr(AccFreightDue, "30"), Dr(AccVat, "64.5"),
                Dr(AccPurchases, "450")})},
        // A purchase return of a chair: 140.00 + 21.00.
        {"purchase return", {.Type = 402, .Party = SuppB, .Man = PurchaseMan, .Lines = {{ItemChair, "1", "140"}}},
         "161", "21", Entry({Dr(AccSuppB, "161"), Cr(AccVat, "21"), Cr(AccPurchReturns, "140")})},
    };
    std::vector<TTradeSaved> saved(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const TTradeCase &c = cases[i];
        SCOPED_TRACE(c.Name);
        if (c.Setting)
            Env->Set(QString::fromLatin1(c.Setting), QString::fromLatin1(c.Value));
        Env->UseCashier(c.Doc.Man == Cashier1 ? quint32(Cashier1) : 0u);
        ASSERT_TRUE(Docs->Trade(c.Doc, &saved[i]));
        Env->UseCashier(0);
        if (c.Setting)
            Env->Set(QString::fromLatin1(c.Setting), QStringLiteral("1"));
        EXPECT_EQ(saved[i].Due, M(c.Due).toString());
        EXPECT_EQ(saved[i].Vat, M(c.Vat).toString());
    }
    // The VAT account's report lists each invoice with its own net and amount with VAT (the
    // deductions, additions and fraction discount in them): the sale with the special
    // discount 126.50 - 16.50 = 110.00 and 126.50; the purchase 464.50 - 64.50 = 400.00 and
    // 464.50.
    {
        QString sql = PurchEngine::GetRepVatTransSql(Day1, Day1, 0, true);
        sql.replace(QStringLiteral("$LangChar"), QStringLiteral("L"));
        std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(QString(), sql);
        ASSERT_TRUE(rs) << Engine->ErrorMsg().toStdString();
        std::map<qint64, QString> rows;
        for (qint64 r = 0; r < rs->RowCount(); ++r)
            rows[rs->GetValue(r, 9).toLongLong()] = Money::fromString(rs->GetValue(r, 3).toString()).toString() +
                                                   QLatin1Char('/') +
                                                   Money::fromString(rs->GetValue(r, 4).toString()).toString();
        EXPECT_EQ(rows[saved[7].DocId], QStringLiteral("110/126.5")) << cases[7].Name;
        EXPECT_EQ(rows[saved[10].DocId], QStringLiteral("400/464.5")) << cases[10].Name;
    }
    ASSERT_TRUE(Docs->ApproveDay(Branch1, Cashier1, Day1, SafeMain));
    ASSERT_TRUE(Docs->ApproveDay(Branch1, Salesman1, Day1, SafeMain));
    ASSERT_TRUE(Docs->ApprovePurchases(Branch1, PurchaseMan, Day1, SafeMain));

    // The lists of a second workstation, read before this one posts.
    TPostDataPurch late;
    ASSERT_TRUE(late.LoadReport());
    ASSERT_EQ(late.RepList().Count(), 2);

    ASSERT_TRUE(PostSales(Cashier1));
    ASSERT_TRUE(PostSales(Salesman1));
    TPostDataPurch purchases;
    ASSERT_TRUE(PostAll(purchases));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(EntriesOf(saved[i].DocId), 1);
        EXPECT_EQ(EntryOf(saved[i].DocId), cases[i].Entry);
    }
    EXPECT_TRUE(UnbalancedEntries().isEmpty()) << UnbalancedEntries().join(' ').toStdString();

    // Posted once: nothing is listed again, and the late lists post nothing.
    const int entries = Entries();
    TPostDataSale again;
    again.CheckFilterValue(0, 2);
    again.CheckFilterValue(1, int(Cashier1));
    ASSERT_TRUE(again.LoadReport());
    EXPECT_EQ(again.RepList().Count(), 0);
    late.RepList().Sel_All();
    {
        ScopedHook<TShowLinkErrClass> quiet(FShowLinkErrClass, TShowLinkErrClass());
        EXPECT_FALSE(late.PostTrans(loLatin));
    }
    EXPECT_EQ(Entries(), entries);
}

// One voucher (or settlement) and the entry it makes.
struct TVoucherCase
{
    const char *Name;
    std::function<qint64(TBooksDocs &)> Make;
    TEntryLines Entry;
};

TEST_F(PostingPathsTest, VouchersTransfersAndSettlementsPostBothSides)
{
    std::vector<qint64> halves;
    const std::vector<TVoucherCase> cases = {
        {"receipt from a customer",
         [](TBooksDocs &d) { return d.Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 1, .Party = CustA, .Amount = "100"}); },
         Entry({Dr(AccSafeMain, "100"), Cr(AccCustA, "100")})},
        {"payment to a supplier",
         [](TBooksDocs &d) { return d.Voucher({.Effect = -1, .Safe = SafeMain, .Kind = 2, .Party = SuppA, .Amount = "80"}); },
         Entry({Cr(AccSafeMain, "80"), Dr(AccSuppA, "80")})},
        {"expense",
         [](TBooksDocs &d) {
             return d.Voucher({.Effect = -1, .Safe = SafeNorth, .Kind = 4, .Party = Electricity, .Amount = "50"});
         },
         Entry({Cr(AccSafeNorth, "50"), Dr(AccElectricity, "50")})},
        {"cheque received",
         [](TBooksDocs &d) {
             return d.Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 1, .Party = CustB, .Amount = "300",
                               .Cheque = "CH-1"});
         },
         Entry({Dr(AccSafeMain, "300"), Cr(AccCustB, "300")})},
        // The cheque deposited: the safe pays it into the bank (the paying half of the
        // transfer posts both sides, the receiving half nothing).
        {"cheque deposited",
         [&halves](TBooksDocs &d) {
             const auto [pay, rec] = d.Transfer(Day1, SafeMain, BankMain, "300");
             halves.push_back(rec);
             return pay;
         },
         Entry({Cr(AccSafeMain, "300"), Dr(AccBank, "300")})},
        // The cheque returned unpaid: the bank gives it back to the customer.
        {"cheque returned",
         [](TBooksDocs &d) {
             return d.Voucher({.Effect = -1, .Safe = BankMain, .Kind = 1, .Party = CustB, .Amount = "300",
                               .Cheque = "CH-1"});
         },
         Entry({Cr(AccBank, "300"), Dr(AccCustB, "300")})},
        {"transfer from the bank to a safe",
         [&halves](TBooksDocs &d) {
             const auto [pay, rec] = d.Transfer(Day1, BankMain, SafeNorth, "40");
             halves.push_back(rec);
             return pay;
         },
         Entry({Cr(AccBank, "40"), Dr(AccSafeNorth, "40")})},
        // 100 dollars at 3.75: 375.00 riyals on both sides.
        {"foreign currency",
         [](TBooksDocs &d) {
             return d.Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 1, .Party = CustA, .Amount = "100", .Currency = Usd,
                               .Factor = "3.75"});
         },
         Entry({Dr(AccSafeMain, "375"), Cr(AccCustA, "375")})},
        // A discount allowed to customer A and one gained from supplier A.
        {"discount allowed", [](TBooksDocs &d) { return d.Settlement(320, CustA, Day1, "15"); },
         Entry({Dr(AccDiscAllowed, "15"), Cr(AccCustA, "15")})},
        {"discount gained", [](TBooksDocs &d) { return d.Settlement(420, SuppA, Day1, "12"); },
         Entry({Dr(AccSuppA, "12"), Cr(AccDiscGained, "12")})},
    };
    std::vector<qint64> ids;
    for (const TVoucherCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ids.push_back(c.Make(*Docs));
        ASSERT_GT(ids.back(), 0);
    }
    // A compound receipt of two customers: two vouchers, an entry each.
    const qint64 compound = Docs->Compound(1, SafeMain, Day1, {{1, CustA, "10"}, {1, CustB, "20"}});
    ASSERT_GT(compound, 0);
    std::unique_ptr<TAbstractRecordSet> children = Engine->CreateRecordSet(
        QString(), QStringLiteral("SELECT DocId FROM docs WHERE OtherDocId=%1 ORDER BY DocId").arg(compound));
    ASSERT_TRUE(children && children->RowCount() == 2);

    ASSERT_TRUE(PostSafe(SafeMain));
    ASSERT_TRUE(PostSafe(SafeNorth));
    ASSERT_EQ(TSafesModule::GetSafeType(BankMain), 1) << "the bank account is posted by the banks' posting";
    ASSERT_TRUE(PostSafe(BankMain));
    TPostDataSettl settlements;
    ASSERT_TRUE(PostAll(settlements));

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(EntriesOf(ids[i]), 1);
        EXPECT_EQ(EntryOf(ids[i]), cases[i].Entry);
    }
    // The receiving half of a transfer makes no entry of its own and is posted with its
    // paying half: the year-end wizard does not list it among the documents left unposted.
    TYearCloser closer(Engine.get());
    std::unique_ptr<TAbstractRecordSet> waiting =
        Engine->CreateRecordSet(QString(), closer.GetSqlNotPostedDocuments());
    ASSERT_TRUE(waiting);
    QList<qint64> unposted;
    for (qint64 r = 0; r < waiting->RowCount() && waiting->MoveTo(r); ++r)
        unposted << waiting->GetFieldValue(waiting->FieldsCount() - 1).toLongLong();
    ASSERT_EQ(halves.size(), 2u);
    for (qint64 half : halves) {
        EXPECT_EQ(EntriesOf(half), 0) << "the receiving half of a transfer";
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Posted FROM docs WHERE DocId=%1").arg(half)), QStringLiteral("1"));
        EXPECT_FALSE(unposted.contains(half)) << half;
    }
    children->MoveTo(0);
    EXPECT_EQ(EntryOf(children->GetFieldValue(0).toLongLong()), Entry({Dr(AccSafeMain, "10"), Cr(AccCustA, "10")}));
    children->MoveTo(1);
    EXPECT_EQ(EntryOf(children->GetFieldValue(0).toLongLong()), Entry({Dr(AccSafeMain, "20"), Cr(AccCustB, "20")}));
    EXPECT_TRUE(UnbalancedEntries().isEmpty()) << UnbalancedEntries().join(' ').toStdString();

    // The dollar voucher's entry is in dollars: 375.00 riyals are 100.00 dollars at 3.75.
    qint64 foreignEntry = 0;
    for (const auto &[doc, entry] : MadeEntries)
        if (doc == ids[7])
            foreignEntry = entry;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CurrencyId, ':', IsForegin, ':', Factor) FROM docs_acc_entry WHERE "
                                    "EntryId=%1")
                         .arg(foreignEntry)),
              QStringLiteral("%1:1:3.7500").arg(Usd));
    {
        auto m = MakeModule<TAccountsModule>(qint16(101), Engine.get());
        m->SetPremissions(31);
        const qint64 doc = Scalar(QStringLiteral("SELECT DocId FROM docs_acc_entry WHERE EntryId=%1").arg(foreignEntry)).toLongLong();
        ASSERT_TRUE(m->Doc()->Load(doc));
        ASSERT_EQ(m->Doc()->Items()->Count(), 2);
        QStringList dollars;
        for (int i = 0; i < 2; ++i)
            dollars << m->Doc()->Items()->Items(i)->AccValue().ValueF().toString();
        dollars.sort();
        EXPECT_EQ(dollars, QStringList({"-100", "100"})) << "the debit in dollars, then the credit";
    }

    // Posted once: nothing of the safes or the settlements is listed again.
    for (quint32 safe : {SafeMain, SafeNorth, BankMain}) {
        TPostDataSafe again;
        again.CheckFilterValue(0, int(safe));
        ASSERT_TRUE(again.LoadReport());
        EXPECT_EQ(again.RepList().Count(), 0) << safe;
    }
    TPostDataSettl again;
    ASSERT_TRUE(again.LoadReport());
    EXPECT_EQ(again.RepList().Count(), 0);
}

} // namespace
} // namespace books

namespace books {
namespace {

// The year close's opening entry: the new year opens with an entry of the balance-sheet
// accounts' balances at the end of the closed one, the year's result on the closing account
// the user chose, the goods' value on the goods accounts.
TEST_F(PostingPathsTest, TheYearCloseOpensTheNewYearWithTheBalances)
{
    // The year, worked by hand: capital 1000.00 into the main safe; 2 pens (12.00) and a lamp
    // (30.00) bought from supplier A on credit, 42.00 + 6.30 VAT = 48.30; the lamp sold to
    // customer A on credit, 45.50 + 6.82 = 52.32; customer A pays 40.00.
    ASSERT_TRUE(Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 5, .Party = AccCapital, .Amount = "1000"}));
    ASSERT_TRUE(Docs->Trade({.Type = 401, .Party = SuppA, .Man = PurchaseMan,
                             .Lines = {{ItemPen, "2", "6"}, {ItemLamp, "1", "30"}}}));
    ASSERT_TRUE(Docs->Trade({.Type = 301, .Party = CustA, .Man = Salesman1, .Lines = {{ItemLamp, "1", "45.5"}}}));
    ASSERT_TRUE(Docs->Voucher({.Effect = 1, .Safe = SafeMain, .Kind = 1, .Party = CustA, .Amount = "40"}));
    ASSERT_TRUE(Docs->ApproveDay(Branch1, Salesman1, Day1, SafeMain));
    ASSERT_TRUE(Docs->ApprovePurchases(Branch1, PurchaseMan, Day1, SafeMain));
    ASSERT_TRUE(PostSales(Salesman1));
    TPostDataPurch purchases;
    ASSERT_TRUE(PostAll(purchases));
    ASSERT_TRUE(PostSafe(SafeMain));

    SavedCloserClasses saved;
    RegisterStoresCloser();
    const QString fresh = testdb::uniqueName(QStringLiteral("booksyear"));
    TYearCloser closer(Engine.get());
    QStringList errors;
    closer.OnNotifyError = [&](const QString &t) { errors << t; };
    const bool closed = closer.EndYear(DbName, fresh, int(AccCapital));
    const auto drop = qScopeGuard([&] {
        Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(fresh));
        Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(AppConsts::DbId + fresh));
    });
    ASSERT_TRUE(closed) << errors.join(QLatin1Char('|')).toStdString();

    // At the end of the year (credit positive): the main safe 1000 + 40 = 1040.00 debit,
    // customer A 52.32 - 40 = 12.32 debit, supplier A 48.30 credit, VAT 6.82 - 6.30 = 0.52
    // credit, the goods in stock at the end, 2 pens at 6.00 = 12.00, debit. The result is
    // what the balance sheet leaves: sales 45.50 less purchases 42.00 plus the stock at the
    // end = 15.50, onto the capital: 1015.50 credit. The new year's goods at the start open
    // with the stock (a debit), its goods at the end at the same value until it is valued.
    const QString lines = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dt.AccountId, '=', CAST(dt.ValueL AS DOUBLE)) "
                                                "ORDER BY dt.AccountId) FROM `%1`.docs_acc_entry AS e JOIN `%1`.acc_entry_det "
                                                "AS dt ON dt.DocId=e.DocId WHERE e.EntryId=1 AND e.EntryTypeId=1")
                                     .arg(fresh));
    std::map<quint32, QString> hand = {{AccSafeMain, "-1040"}, {AccCustA, "-12.32"}, {AccSuppA, "48.3"},
                                       {AccVat, "0.52"},       {AccCapital, "1015.5"}, {AccStock, "-12"}};
    QStringList expected;
    for (const auto &[acc, value] : hand)
        expected << QStringLiteral("%1=%2").arg(acc).arg(value);
    EXPECT_EQ(lines, expected.join(QLatin1Char(',')));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(dt.ValueL) FROM `%1`.docs_acc_entry AS e JOIN `%1`.acc_entry_det AS dt "
                                    "ON dt.DocId=e.DocId WHERE e.EntryId=1")
                         .arg(fresh))
                  .toDouble(),
              0.0)
        << "the opening entry balances";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(AccountId, '=', CAST(PrevFund AS DOUBLE)) ORDER BY "
                                    "AccountId) FROM `%1`.acc_dalil WHERE AccountId IN (%2, %3)")
                         .arg(fresh)
                         .arg(AccOpening)
                         .arg(AccClosing)),
              QStringLiteral("%1=-12,%2=12").arg(AccOpening).arg(AccClosing));
}

} // namespace
} // namespace books
