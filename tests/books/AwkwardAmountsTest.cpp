// Awkward amounts through the documents' own savers and the program's posting: prices of
// four decimals, quantities with fractions, a discount on the total, line discounts, prices
// with VAT, VAT rounded line by line, a return of part of a sale, a point-of-sale invoice
// paid partly by card, a purchase and a return of part of it. Each document's entry
// balances exactly and books what the document prints and its e-invoice states, to the
// cent; the day's vouchers book what was paid; the trial balance is the documents' sum.

#include <map>

#include "BooksCompany.h"
#include "BooksDocs.h"
#include "accounts/LedgerQueries.h"
#include "documents/print/BaseDocRep.h"
#include "einvoice/ZatcaDocAmounts.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesEngine.h"
#include "support/PrintQString.h"
#include "trade/PostDataSale.h"
#include "trade/PurchSalesData.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchDoc.h"

namespace books {
namespace {

struct TAwkwardCase
{
    const char *Name;
    TTradeSpec Doc;
    // Worked by hand: the amount due, the VAT and the net the document's own account takes.
    const char *Due, *Vat, *Net;
};

class AwkwardAmountsTest : public BooksTest
{
protected:
    // What the saved document, opened again, prints (the total's fields) and, for a sale,
    // what its e-invoice states.
    struct TShown
    {
        Money Due, Vat, Net;
        Money InvoicePayable, InvoiceVat;
    };
    TShown Shown(const TTradeSpec &D, qint64 DocId)
    {
        TShown s;
        Env->Set(QStringLiteral("SalesVatInPrice"), D.VatInPrice ? QStringLiteral("1") : QStringLiteral("0"));
        Env->Set(QStringLiteral("VatInPurchPrice"), D.VatInPrice ? QStringLiteral("1") : QStringLiteral("0"));
        Env->UseCashier(D.Man == Cashier1 ? quint32(Cashier1) : 0u);
        std::unique_ptr<TSalePurchModule> m;
        if (D.Type / 100 == 3)
            m = MakeModule<TSaleModule>(qint16(D.Type), Engine.get());
        else
            m = MakeModule<TPurchaseModule>(qint16(D.Type), Engine.get());
        m->SetPremissions(31);
        const bool loaded = m->Doc()->Load(DocId);
        Env->UseCashier(0);
        EXPECT_TRUE(loaded) << DocId;
        if (!loaded)
            return s;
        std::unique_ptr<TBaseDocRep> rep = m->GetDocRepClass();
        const auto field = [&rep](int Code) {
            QString t;
            rep->RepReadTextField(Code, t);
            return M(t.toLatin1().constData());
        };
        s.Due = field(1134);
        s.Vat = field(1133);
        s.Net = field(1132);
        if (D.Type / 100 == 3) {
            const zatcaamounts::TDocAmounts a = zatcaamounts::LoadDocAmounts(m->Doc());
            s.InvoicePayable = a.Payable;
            s.InvoiceVat = a.Vat;
        }
        return s;
    }
    // The amount an account takes in an entry: its debits less its credits.
    static Money DebitOf(const TEntryLines &Lines, quint32 Account)
    {
        Money v;
        for (const TEntryLine &l : Lines)
            if (l.Account == Account)
                v += M(l.Debit.toLatin1().constData()) - M(l.Credit.toLatin1().constData());
        return v;
    }
};

TEST_F(AwkwardAmountsTest, EveryEntryBooksWhatItsDocumentPrintsToTheCent)
{
    // Prices typed with four decimals (the company's price digits); items: pen 10.00,
    // notebook 25.00, cable 7.77, lamp 45.50, chair 210.00, all at 15 %.
    Env->Set(QStringLiteral("PriceCurrencyDigits"), QStringLiteral("4"));
    const std::vector<TAwkwardCase> cases = {
        // 2.5 cables at 7.7777 = 19.4442 and 1.333 pens at 10.125 = 13.4966: 32.94; 7.5 % off
        // the total is 2.4705, a discount of 2.47: 30.47 + VAT 2.70 + 1.87 (the lines'
        // shares of the discount 1.46 and 1.01) = 35.04.
        {"discount on the total",
         {.Type = 301, .Party = CustA, .Man = Salesman1,
          .Lines = {{ItemCable, "2.5", "7.7777"}, {ItemPen, "1.333", "10.125"}}, .DiscountPercent = "7.5"},
         "35.04", "4.57", "30.47"},
        // Line discounts: 3 notebooks at 24.999 less 1.11 = 73.887, VAT 11.08; 0.75 lamp at
        // 45.4999 = 34.1249 less 0.50, VAT 5.04: 109.12 - 1.61 = 107.51 + 16.12 = 123.63.
        {"line discounts",
         {.Type = 303, .Party = CustA, .Man = Salesman1,
          .Lines = {{ItemNotebook, "3", "24.999", "1.11"}, {ItemLamp, "0.75", "45.4999", "0.5"}}},
         "123.63", "16.12", "107.51"},
        // Prices with VAT: 3 pens at 9.99 are 3 x 8.68696 = 26.0609, 1.5 cables at 11.495 are
        // 1.5 x 9.99565 = 14.9935: 41.05; 3 % off is 1.2315, a discount of 1.23 (0.78 and
        // 0.45): VAT 3.79 + 2.18; 39.82 + 5.97 = 45.79.
        {"prices with VAT and a discount on the total",
         {.Type = 301, .Party = CustA, .Man = Salesman1,
          .Lines = {{ItemPen, "3", "9.99"}, {ItemCable, "1.5", "11.495"}}, .VatInPrice = true,
          .DiscountPercent = "3"},
         "45.79", "5.97", "39.82"},
        // VAT rounded line by line: three lines of a cable at 7.77 carry 1.1655, 1.17 each:
        // 3.51 (3.50 on their total).
        {"VAT of each line",
         {.Type = 301, .Party = CustB, .Man = Salesman1,
          .Lines = {{ItemCable, "1", "7.77"}, {ItemCable, "1", "7.77"}, {ItemCable, "1", "7.77"}}},
         "26.82", "3.51", "23.31"},
        // At the point of sale, in cash: 1.25 cables at 9.9999 = 12.4999, 12.50; 2.5 % off is
        // 0.3125, 0.31: 12.19 + VAT 1.83 = 14.02.
        {"cash with a discount on the total",
         {.Type = 304, .Man = Cashier1, .Lines = {{ItemCable, "1.25", "9.9999"}}, .PaidCash = true,
          .DiscountPercent = "2.5"},
         "14.02", "1.83", "12.19"},
        // 2.5 lamps at 45.5125 = 113.7812: 113.78 + VAT 17.07 = 130.85, 50 in cash and 80.85
        // by card.
        {"part by card",
         {.Type = 304, .Man = Cashier1, .Lines = {{ItemLamp, "2.5", "45.5125"}}, .Cash = "50", .CardRest = true},
         "130.85", "17.07", "113.78"},
        // A return of part of a sale with its discount: a cable at 7.7777, 7.78; 7.5 % off is
        // 0.5835, 0.58: 7.20 + VAT 1.08 = 8.28.
        {"return of part of a sale",
         {.Type = 305, .Party = CustA, .Man = Salesman1, .Lines = {{ItemCable, "1", "7.7777"}},
          .DiscountPercent = "7.5"},
         "8.28", "1.08", "7.2"},
        // A purchase: 2.5 chairs at 139.9999 = 349.9998, 3.333 cables at 4.4444 = 14.8132:
        // 364.81; 1.5 % off is 5.47215, 5.47 (5.25 and 0.22): VAT 51.71 + 2.19; 359.34 +
        // 53.90 = 413.24.
        {"purchase with a discount on the total",
         {.Type = 401, .Party = SuppA, .Man = PurchaseMan,
          .Lines = {{ItemChair, "2.5", "139.9999"}, {ItemCable, "3.333", "4.4444"}}, .DiscountPercent = "1.5"},
         "413.24", "53.9", "359.34"},
        // Half a chair back: 69.99995, 70.00 + 10.50.
        {"return of part of a purchase",
         {.Type = 402, .Party = SuppA, .Man = PurchaseMan, .Lines = {{ItemChair, "0.5", "139.9999"}}},
         "80.5", "10.5", "70"},
    };
    TBooksDocs docs(*Engine, *Env);
    std::vector<qint64> ids;
    for (const TAwkwardCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Env->UseCashier(c.Doc.Man == Cashier1 ? quint32(Cashier1) : 0u);
        ids.push_back(docs.Trade(c.Doc));
        Env->UseCashier(0);
        ASSERT_GT(ids.back(), 0);
    }
    ASSERT_TRUE(docs.ApproveDay(Branch1, Cashier1, Day1, SafeMain));
    ASSERT_TRUE(docs.ApproveDay(Branch1, Salesman1, Day1, SafeMain));
    ASSERT_TRUE(docs.ApprovePurchases(Branch1, PurchaseMan, Day1, SafeMain));
    for (quint32 man : {Cashier1, Salesman1})
        ASSERT_TRUE(PostSales(man)) << man;
    TPostDataPurch purchases;
    ASSERT_TRUE(PostAll(purchases));
    TPostDataSafe safe;
    safe.CheckFilterValue(0, int(SafeMain));
    ASSERT_TRUE(PostAll(safe));
    TPostDataBank bank;
    bank.CheckFilterValue(0, int(BankMain));
    ASSERT_TRUE(PostAll(bank));

    for (size_t i = 0; i < cases.size(); ++i) {
        const TAwkwardCase &c = cases[i];
        SCOPED_TRACE(c.Name);
        const TEntryLines entry = EntryOf(ids[i]);
        ASSERT_FALSE(entry.empty());
        Money debit, credit;
        for (const TEntryLine &l : entry) {
            debit += M(l.Debit.toLatin1().constData());
            credit += M(l.Credit.toLatin1().constData());
        }
        EXPECT_EQ(debit.toString(), credit.toString()) << toString(entry);

        const bool sale = c.Doc.Type / 100 == 3;
        // Money in: a sale, a purchase return; money out: the returns of sales, purchases.
        const int in = (c.Doc.Type == 305 || c.Doc.Type == 401) ? -1 : 1;
        const quint32 party = c.Doc.Party == CustA   ? AccCustA
                              : c.Doc.Party == CustB ? AccCustB
                              : c.Doc.Party == SuppA ? AccSuppA
                                                     : AccCashCustomer;
        const quint32 own = c.Doc.Type == 305 ? AccSalesReturns
                            : c.Doc.Type == 401 ? AccPurchases
                            : c.Doc.Type == 402 ? AccPurchReturns
                                                : AccSales;
        const auto signedBy = [in](Money v) { return in > 0 ? v : -v; };
        const Money partyBooked = signedBy(DebitOf(entry, party));
        const Money vatBooked = signedBy(-DebitOf(entry, AccVat));
        const Money netBooked = signedBy(-DebitOf(entry, own));

        const TShown shown = Shown(c.Doc, ids[i]);
        EXPECT_EQ(shown.Due.toString(), M(c.Due).toString()) << "the printed total against the hand figure";
        EXPECT_EQ(shown.Vat.toString(), M(c.Vat).toString()) << "the printed VAT against the hand figure";
        EXPECT_EQ(shown.Net.toString(), M(c.Net).toString()) << "the printed net against the hand figure";
        EXPECT_EQ(partyBooked.toString(), shown.Due.toString()) << "the party against the printed total";
        EXPECT_EQ(vatBooked.toString(), shown.Vat.toString()) << "the VAT account against the printed VAT";
        EXPECT_EQ(netBooked.toString(), shown.Net.toString()) << "the document's account against the printed net";
        if (sale) {
            EXPECT_EQ(shown.InvoicePayable.toString(), partyBooked.toString()) << "the e-invoice's amount due";
            EXPECT_EQ(shown.InvoiceVat.toString(), vatBooked.toString()) << "the e-invoice's VAT";
        }
    }
    EXPECT_TRUE(UnbalancedEntries().isEmpty()) << UnbalancedEntries().join(' ').toStdString();

    // The trial balance (credit positive) is the documents' sum: customer A 35.04 + 123.63 +
    // 45.79 - 8.28, customer B 26.82; the cash customer's 14.02 + 130.85 paid in full, into
    // the main safe 14.02 + 50 and the bank 80.85; supplier A 413.24 - 80.50; VAT 4.57 +
    // 16.12 + 5.97 + 3.51 + 1.83 + 17.07 - 1.08 - 53.90 + 10.50; sales 30.47 + 107.51 +
    // 39.82 + 23.31 + 12.19 + 113.78.
    const std::map<quint32, const char *> hand = {
        {AccCustA, "-196.18"},  {AccCustB, "-26.82"},     {AccCashCustomer, "0"}, {AccSafeMain, "-64.02"},
        {AccBank, "-80.85"},    {AccSuppA, "332.74"},     {AccVat, "4.59"},       {AccSales, "327.08"},
        {AccSalesReturns, "-7.2"}, {AccPurchases, "-359.34"}, {AccPurchReturns, "70"},
    };
    QString sql = GetRepAccTrialBalance(StartDate, EndDate);
    sql.replace(QStringLiteral("$LangChar"), QStringLiteral("L"), Qt::CaseInsensitive);
    std::unique_ptr<TAbstractRecordSet> tb = Engine->CreateRecordSet(QString(), sql);
    ASSERT_TRUE(tb) << Engine->ErrorMsg().toStdString();
    std::map<quint32, Money> ledger;
    Money debit, credit;
    for (qint64 r = 0; r < tb->RowCount(); ++r) {
        ledger[tb->GetValue(r, 0).toUInt()] = Money::fromString(tb->GetValue(r, 7).toString());
        debit += Money::fromString(tb->GetValue(r, 5).toString());
        credit += Money::fromString(tb->GetValue(r, 6).toString());
    }
    EXPECT_EQ(debit.toString(), credit.toString()) << "the trial balance's debits and credits";
    for (const auto &[account, figure] : hand)
        EXPECT_EQ(ledger[account].toString(), M(figure).toString()) << "account " << account;
}

} // namespace
} // namespace books
