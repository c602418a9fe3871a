// The purchase and stock side of the books on the demo company: purchases in cash and on
// account with awkward amounts (prices of four decimals, fractional quantities, discounts on
// the lines and on the total as percents and amounts, prices with VAT), returns of a whole
// purchase and of part of one, payments to the supplier (in full, in part, above the debt),
// store receipts and issues, a transfer between two stores and a credit sale, the stock
// going out at its moving average cost. Each document is saved by its own saver, the day
// approved in the approval wizards and posted in the posting window; every entry balances
// and books what its document prints, to the cent; the ledger's balances are the documents'
// sums; the stock value report and the goods accounts value the stock at what the
// documents' lines put in and took out.

#include <map>

#include "DemoDayTest.h"
#include "accounts/AccountsModule.h"
#include "accounts/FinalAccounts.h"
#include "appcore/admin/AdminEngine.h"
#include "documents/CacheLists.h"
#include "documents/CustomDocType.h"
#include "documents/posting/ModulePostData.h"
#include "documents/print/BaseDocRep.h"
#include "reports/stock/StockValueForms.h"
#include "reports/common/RepFilters.h"
#include "stores/docs/StoreTrans.h"
#include "stores/forms/StoreMasterForms.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchDoc.h"

namespace stockbooks {

using namespace demoday;

// A transfer module that keeps what it would tell the user.
class TTransModule : public TStoreTransModule
{
public:
    using TStoreTransModule::TStoreTransModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &) override
    {
        Handled = true;
        Notified << MsgCode;
    }
    QList<int> Notified;
};

Money M(const char *Text) { return Money::fromString(QString::fromLatin1(Text)); }

// One line of a purchase: item code, quantity, price as typed (with VAT where the prices
// include it), and its discount typed as an amount or a percent.
struct TLine
{
    const char *Item, *Qty, *Price;
    const char *Discount = nullptr;
    const char *DiscountPercent = nullptr;
};

struct TPurchase
{
    const char *Name;
    int Type; // 401 purchase, 402 purchase return
    bool Cash;
    bool VatInPrice;
    std::vector<TLine> Lines;
    // The discount on the total: an amount, or a percent of the lines.
    const char *Discount, *DiscountPercent;
    // Worked by hand: the amount due, the VAT and the net the purchases (returns) account takes.
    const char *Due, *Vat, *Net;
};

class StockBooksTest : public DemoDayTest
{
protected:
    quint32 ItemId(const char *Code)
    {
        return Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(QLatin1String(Code))).toUInt();
    }
    quint32 AccountOf(const char *NameL)
    {
        return Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountNameL='%1'").arg(QLatin1String(NameL)))
            .toUInt();
    }
    quint32 Supplier()
    {
        return Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustNameL='Al Waha Distribution'")).toUInt();
    }
    // What an account took in the entries of a document: its debits less its credits.
    Money Balance(quint32 Account)
    {
        return -M(Scalar(QStringLiteral("SELECT IFNULL(SUM(ValueL), 0) FROM acc_entry_det WHERE AccountId=%1").arg(Account))
                      .toLatin1()
                      .constData());
    }

    template <class T>
    std::unique_ptr<T> Module(int Type)
    {
        auto m = MakeModule<T>(qint16(Type), AppBaseEngine->DbEngine());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        return m;
    }

    // A purchase or purchase return saved by its saver; its id.
    qint64 Save(const TPurchase &P)
    {
        auto m = Module<TPurchaseModule>(P.Type);
        m->UseStore(1);
        TSalePurchDoc *d = m->Doc();
        EXPECT_TRUE(d && d->New());
        if (!d)
            return 0;
        TPurchSalesData *h = d->SalesData();
        if (!P.Cash)
            h->SetCustId(Supplier());
        for (const TLine &l : P.Lines) {
            auto *line = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(ItemId(l.Item)));
            EXPECT_NE(line, nullptr) << l.Item;
            if (!line)
                return 0;
            line->SetUnitQty(M(l.Qty));
            line->SetUnitPrice(M(l.Price).toDouble());
            if (l.Discount)
                line->SetDirDisc1(M(l.Discount));
            if (l.DiscountPercent)
                line->SetDirDisc1P(M(l.DiscountPercent));
        }
        if (P.Discount)
            h->SetItemsDiscount(M(P.Discount));
        if (P.DiscountPercent)
            h->ApplyDiscountPercent(M(P.DiscountPercent));
        if (P.Cash)
            h->SimplePaymentCash();
        else
            h->SetPayDate(d->Data()->DocDate() + 30);
        EXPECT_TRUE(d->Save()) << P.Name << ": " << Shown.join(QLatin1Char('|')).toStdString();
        return d->DocId();
    }
    // The totals the saved document prints: the amount due, the VAT and the net.
    struct TPrinted
    {
        Money Due, Vat, Net;
    };
    TPrinted Printed(int Type, qint64 DocId)
    {
        auto m = Module<TPurchaseModule>(Type);
        TPrinted p;
        EXPECT_TRUE(m->Doc()->Load(DocId)) << DocId;
        std::unique_ptr<TBaseDocRep> rep = m->GetDocRepClass();
        const auto field = [&rep](int Code) {
            QString t;
            rep->RepReadTextField(Code, t);
            return Money::fromString(t.remove(QLatin1Char(',')));
        };
        p.Due = field(1134);
        p.Vat = field(1133);
        p.Net = field(1132);
        return p;
    }
    // A payment voucher of the cash safe to the supplier.
    qint64 Pay(const QString &Amount)
    {
        auto m = Module<TSafesModule>(dtSafePayment);
        EXPECT_TRUE(m->UseSafe(1) && m->SafeDoc() && m->Doc()->New());
        TSafeDoc *doc = m->SafeDoc();
        EXPECT_TRUE(doc->Details()->UseOtherSideType(2) && doc->Details()->UseOtherSide(Supplier()) && doc->Line());
        doc->Line()->SetLocalValue(Money::fromString(Amount));
        EXPECT_TRUE(m->DocSave()) << Amount.toStdString() << ": " << Shown.join(QLatin1Char('|')).toStdString();
        return doc->DocId();
    }
    // A store document of Type in Store: (item, quantity, price) lines.
    qint64 StoreDoc(int Type, int Store, const std::vector<std::tuple<const char *, const char *, const char *>> &Lines)
    {
        auto m = Module<TStoreModule>(Type);
        m->UseStore(Store);
        TStoreDoc *d = m->Doc();
        EXPECT_TRUE(d && d->New());
        for (const auto &[item, qty, price] : Lines) {
            TStoreDetItem *l = d->Items()->Add(ItemId(item));
            EXPECT_NE(l, nullptr) << item;
            if (!l)
                return 0;
            l->SetUnitQty(M(qty));
            if (price)
                l->SetUnitPrice(M(price).toDouble());
        }
        EXPECT_TRUE(d->Save()) << Type << ": " << Shown.join(QLatin1Char('|')).toStdString();
        return d->DocId();
    }
    // A transfer from store 1 to Store of (item, quantity) lines, sent and received.
    void Transfer(int Store, const std::vector<std::pair<const char *, const char *>> &Lines)
    {
        auto out = Module<TTransModule>(205);
        out->UseStore(1);
        ASSERT_TRUE(out->Doc()->New());
        out->Doc()->SetOtherStore(Store);
        for (const auto &[item, qty] : Lines)
            out->Doc()->Items()->Add(ItemId(item))->SetUnitQty(M(qty));
        ASSERT_TRUE(out->Doc()->Save()) << testing::PrintToString(out->Notified) << Shown.join(QLatin1Char('|')).toStdString();
        auto in = Module<TTransModule>(203);
        in->UseStore(Store);
        ASSERT_TRUE(in->Doc()->New());
        const TTransDocListItem *pending = nullptr;
        for (const TTransDocListItem &e : in->Doc()->TransData()->OtherStores())
            if (e.DocId == out->Doc()->DocId())
                pending = &e;
        ASSERT_NE(pending, nullptr);
        // Every line sent is taken (no rows are offered to pick).
        ASSERT_TRUE(static_cast<TTransDataIn *>(in->Doc()->TransData())->UseDocStore(*pending));
        ASSERT_TRUE(in->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
    }
};

TEST_P(StockBooksTest, PurchasesAndStockBookWhatTheirDocumentsPrintToTheCent)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    // Prices typed with four decimals.
    SaveOptions({{QStringLiteral("PriceCurrencyDigits"), QStringLiteral("4")}});

    // Items of the demo company, all at 15 %: coffee 1001, dates 1002, water 1003, cardamom 1004.
    const std::vector<TPurchase> cases = {
        // 48 water at 0.9875 = 47.40 less 5 % (2.37) = 45.03, VAT 6.7545 -> 6.75; 7 cardamom at
        // 11.9999 = 83.9993, 84.00 less 1.25 = 82.75, VAT 12.4125 -> 12.41: 127.78 + 19.16.
        {"in cash, line discounts as a percent and an amount", 401, true, false,
         {{"1003", "48", "0.9875", nullptr, "5"}, {"1004", "7", "11.9999", "1.25"}}, nullptr, nullptr, "146.94",
         "19.16", "127.78"},
        // 12.5 coffee at 7.9999 = 99.99875, 100.00, 3.333 dates at 19.8765 = 66.2483745, 66.25:
        // 166.25; 1.5 % off is 2.49375, 2.49 (1.50 and 0.99): 98.50 and 65.26, 163.76, VAT
        // 14.775 and 9.789, 14.78 + 9.79.
        {"on account, a percent off the total", 401, false, false,
         {{"1001", "12.5", "7.9999"}, {"1002", "3.333", "19.8765"}}, nullptr, "1.5", "188.33", "24.57", "163.76"},
        // 10 dates at 20.0001 = 200.001, 200.00, 3 coffee at 8.3333 = 24.9999, 25.00: 225.00 less
        // 2.50 (2.22 and 0.28) = 222.50, VAT 29.67 + 3.71.
        {"on account, an amount off the total", 401, false, false,
         {{"1002", "10", "20.0001"}, {"1001", "3", "8.3333"}}, "2.5", nullptr, "255.88", "33.38", "222.5"},
        // 6 coffee at 9.1999 with VAT = 55.1994, 48.00 + 7.20; 2.5 cardamom at 13.7999 =
        // 34.4998, 30.00 + 4.50: 78.00 + 11.70 = 89.70.
        {"prices with VAT", 401, false, true, {{"1001", "6", "9.1999"}, {"1004", "2.5", "13.7999"}}, nullptr, nullptr,
         "89.7", "11.7", "78"},
        {"the whole of a purchase back", 402, false, false, {{"1002", "10", "20.0001"}, {"1001", "3", "8.3333"}},
         "2.5", nullptr, "255.88", "33.38", "222.5"},
        // 1.5 coffee at 7.9999 = 11.9999 less 1.5 % (0.18) = 11.82, VAT 1.77.
        {"part of a purchase back", 402, false, false, {{"1001", "1.5", "7.9999"}}, nullptr, "1.5", "13.59", "1.77",
         "11.82"},
        // 600 water at 0.9999 = 599.94 less 0.01: a unit cost of 0.99988333..., a value of 599.93.
        {"a unit cost of more than four decimals", 401, false, false, {{"1003", "600", "0.9999"}}, "0.01", nullptr,
         "689.92", "89.99", "599.93"},
    };
    // The document settings window: the line discounts shown as an amount and a percent for
    // the first purchase, none for the rest (a discount on the total is typed only where the
    // lines show none of their own).
    const auto lineDiscounts = [this](bool Shown) {
        for (int type : {401, 402}) {
            TDocTypeEdit t(AppBaseEngine->DbEngine());
            ASSERT_TRUE(t.Load(quint32(type)));
            TGridOptions grid = t.GetGridOptions();
            grid.SetData(3, Shown);
            grid.SetData(8, Shown);
            ASSERT_TRUE(t.Save());
        }
    };
    std::vector<qint64> ids;
    for (const TPurchase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (&c == &cases[0] || &c == &cases[1])
            lineDiscounts(&c == &cases[0]);
        SaveOptions({{QStringLiteral("VatInPurchPrice"), c.VatInPrice ? QStringLiteral("1") : QStringLiteral("0")}});
        ids.push_back(Save(c));
        ASSERT_GT(ids.back(), 0);
    }
    SaveOptions({{QStringLiteral("VatInPurchPrice"), QStringLiteral("0")}});
    // The supplier paid: the second invoice in full, part of the third, then more than he is owed.
    for (const char *amount : {"188.33", "100", "250"})
        ASSERT_GT(Pay(QLatin1String(amount)), 0);
    // Stock received and issued in the main store, some sent to a second store (given to the
    // demo user as the users window gives it), and a credit sale to Al Nakheel: the stock goes
    // out at its moving average cost.
    const int second = NewStore();
    ASSERT_GT(second, 1);
    ASSERT_TRUE(SetUserPremited(AppBaseHelper->WorkUser().UserId, udtStores, {1, second}));
    // The lists kept in memory are read again, as at the user's next log-in.
    for (int i = 0; i < CacheManager().Count(); ++i)
        CacheManager().Items(i)->Clear();
    ASSERT_GT(StoreDoc(201, 1, {{"1003", "24", "1.1111"}, {"1002", "2", "21.5"}}), 0);
    ASSERT_GT(StoreDoc(204, 1, {{"1003", "10.5", nullptr}, {"1004", "1.25", nullptr}}), 0);
    Transfer(second, {{"1002", "1.111"}, {"1004", "3"}});
    {
        auto m = Module<TSaleModule>(303);
        m->UseStore(1);
        TSalePurchDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1001'")).toUInt());
        d->SalesData()->SetDocMan(Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='11'")).toUInt());
        d->Items()->Add(ItemId("1001"))->SetUnitQty(M("4"));
        d->SalesData()->SetPayDate(d->Data()->DocDate() + 30);
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
    }
    ExpectShown("the documents", {QStringLiteral("MsgSaved")});

    std::map<qint64, quint32> entries;
    ScopedHook<TMakeModuleEntryFunc> maker(
        FMakeModuleEntry, [&, real = AccEntryMakerFunc()](const QString &Sql, const QString &Description, int EntryDate,
                                                          int X, bool &Notified, QString &EntryNo, quint32 SecondId,
                                                          quint32 EntryTypeId) {
            const bool ok = real(Sql, Description, EntryDate, X, Notified, EntryNo, SecondId, EntryTypeId);
            static const QRegularExpression doc(QStringLiteral("WHERE DocId=(\\d+)"));
            if (const auto m = doc.match(Sql); ok && m.hasMatch())
                entries[m.captured(1).toLongLong()] = EntryNo.toUInt();
            return ok;
        });
    ApproveTheDay(false, {"MnuSalesRevew", "MnuPurchasesRevew"});
    PostEverything();

    // Each purchase's entry: the party (the supplier, or the cash supplier paid at the
    // approval), the VAT and the purchases or their returns take what it prints.
    const quint32 supplier = AccountOf("Al Waha Distribution"), cashSupplier = AccountOf("Cash supplier");
    const quint32 vat = AccountOf("Value added tax"), purchases = AccountOf("Purchases");
    const quint32 returns = AccountOf("Purchase returns"), cash = AccountOf("Cash safe");
    const auto debitOf = [&](qint64 Doc, quint32 Account) {
        return -M(Scalar(QStringLiteral("SELECT IFNULL(SUM(ValueL), 0) FROM acc_entry_det WHERE EntryId=%1 AND AccountId=%2")
                             .arg(entries[Doc])
                             .arg(Account))
                      .toLatin1()
                      .constData());
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const TPurchase &c = cases[i];
        SCOPED_TRACE(c.Name);
        ASSERT_GT(entries[ids[i]], 0u) << "not posted";
        const TPrinted p = Printed(c.Type, ids[i]);
        EXPECT_EQ(p.Due.toString(), M(c.Due).toString()) << "the printed total against the hand figure";
        EXPECT_EQ(p.Vat.toString(), M(c.Vat).toString()) << "the printed VAT against the hand figure";
        EXPECT_EQ(p.Net.toString(), M(c.Net).toString()) << "the printed net against the hand figure";
        // A purchase is owed to the supplier, a return owed back by him.
        const auto signedBy = [&c](Money v) { return c.Type == 402 ? v : -v; };
        EXPECT_EQ(signedBy(debitOf(ids[i], c.Cash ? cashSupplier : supplier)).toString(), p.Due.toString());
        EXPECT_EQ(signedBy(-debitOf(ids[i], vat)).toString(), p.Vat.toString());
        EXPECT_EQ(signedBy(-debitOf(ids[i], c.Type == 402 ? returns : purchases)).toString(), p.Net.toString());
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT EntryId FROM acc_entry_det GROUP BY EntryId HAVING "
                                    "SUM(ValueL)<>0) x")),
              QStringLiteral("0"))
        << "every entry balances";
    // The ledger by hand (debit positive): the purchases 127.78 + 163.76 + 222.50 + 78 +
    // 599.93, their returns 222.50 + 11.82; VAT 19.16 + 24.57 + 33.38 + 11.70 + 89.99 - 33.38
    // - 1.77 - 6; Al Waha owed 188.33 + 255.88 + 89.70 + 689.92 - 255.88 - 13.59, paid 188.33 +
    // 100 + 250; the cash safe paid 146.94 + 538.33; Al Nakheel owes 4 coffee at 10, 40 +
    // VAT 6.
    const std::map<quint32, const char *> ledger = {
        {purchases, "1191.97"}, {returns, "-234.32"}, {vat, "137.65"},    {supplier, "-416.03"},
        {cashSupplier, "0"},    {cash, "-685.27"},    {AccountOf("Al Nakheel Catering"), "46"},
        {AccountOf("Sales"), "-40"},
    };
    for (const auto &[account, figure] : ledger)
        EXPECT_EQ(Balance(account).toString(), M(figure).toString()) << "account " << account;

    // The stock at cost, worked from the documents' lines (a return and an issue go out at
    // the moving average of their moment, the transfer moves its cost from one store to the
    // other): the stock value report of each store by the average cost, and the value the
    // final accounts put into the goods accounts.
    const QString byLines = Scalar(QStringLiteral(
        "SELECT ROUND(SUM(SIGN(Effect) * UnitQty * UnitCost), 2) FROM doc_det WHERE Effect<>0"));
    TFinalAccounts fa(AppBaseEngine->DbEngine());
    EXPECT_EQ(MoneyFmt(fa.GetCurrentStock_Stores()), byLines) << "the goods accounts";
    Money reported;
    for (int store : {1, second}) {
        auto *f = dynamic_cast<TStore_FrmRepStorItemsVal *>(ClickMenu(QStringLiteral("MnuRepStoreFund")));
        ASSERT_NE(f, nullptr);
        f->CmbStores->setCurrentIndex(f->CmbStores->findData(store));
        ASSERT_EQ(repfilt::ComboId(f->CmbStores), store);
        // Every item of the company: the codes that begin with 100.
        AnswerItemSearch(QStringLiteral("100"));
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        reported += Money::fromString(f->FooterText(1).remove(QLatin1Char(',')));
        CloseChildren();
    }
    EXPECT_EQ(MoneyFmt(reported), byLines) << "the stock value report";
}

INSTANTIATE_TEST_SUITE_P(English, StockBooksTest, ::testing::Values(loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &) { return std::string("English"); });

} // namespace stockbooks
