// A return made from its invoice credits what was sold, and the VAT reports state the
// documents' own figures. On the demo company, in both languages:
// - a credit invoice of five dates at 57.50 with VAT, less 10 % on the line and a deduction
//   of 10.00 on the invoice, by a second salesman; a credit return made from it in the return
//   window for one date takes back that date's share of the discount, the deduction and the
//   VAT, and the invoice's salesman; a second return asked for six is told that four are
//   left and takes them, with the rest of every amount: the two returns add up to the
//   invoice and the customer owes nothing;
// - invoices at prices with VAT whose nets do not divide evenly by 1.15 (two lines of 2.10,
//   three of 74.00 less 10 %), the three returned one at a time and a purchase: the VAT totals
//   and the VAT details state each document's net and VAT as it stores them, and the ledger's
//   sales, sales returns and purchases hold the same, to the cent.

#include "DemoDayTest.h"
#include "reports/sales/FrmRepVat.h"
#include "stores/ItemUnits.h"
#include "stores/StoreItem.h"
#include "trade/Customer.h"
#include "trade/forms/SaleMasterForms.h"
#include "trade/forms/SaleMoneyPanel.h"
#include "trade/forms/SalesForceForms.h"

namespace returnsfrominvoices {

using namespace demoday;

class ReturnsFromInvoicesTest : public DemoDayStartedTest
{
protected:
    // A deduction made in the invoice deductions window; its id.
    quint32 NewDeduction()
    {
        auto *f = dynamic_cast<TSale_FrmCuts *>(ClickMenu(QStringLiteral("MnuInvCuts")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0;
        EXPECT_TRUE(f->DoNew());
        f->Box.EdtCode->setText(QStringLiteral("1"));
        f->Box.EdtNameA->setText(QStringLiteral("خصم خاص"));
        f->Box.EdtNameL->setText(QStringLiteral("Special discount"));
        EXPECT_TRUE(f->DoSave()) << Shown.join(QLatin1Char('|')).toStdString();
        Shown.clear();
        CloseChildren();
        return Scalar(QStringLiteral("SELECT CutId FROM sal_inv_cuts WHERE CutCode='1'")).toUInt();
    }

    // A credit invoice to Al Nakheel saved by its module (DemoDayTest::SaveCreditInvoice); its id.
    qint64 SaveInvoice(quint32 Man, const std::vector<TInvoiceLine> &Lines, quint32 Cut = 0, const char *CutValue = nullptr)
    {
        const std::unique_ptr<TSaleModule> m = SaveCreditInvoice(Lines, Man, Cut, CutValue);
        return m->Doc() ? m->Doc()->DocId() : 0;
    }

    // The credit return window with the invoice Invoice taken as its source (every line).
    TSale_DocFormBaseReturn *ReturnOf(qint64 Invoice)
    {
        auto *r = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesInvRetDept")));
        EXPECT_NE(r, nullptr);
        if (!r)
            return nullptr;
        ExpectShown("the return window");
        EXPECT_TRUE(r->PanlSalesMoney->btnShowCuts->isEnabled()) << "a return of its own takes deductions";
        const QString number = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(Invoice));
        EXPECT_TRUE(PickSourceInvoice(r, 303, number, {})) << "the invoice's lines were not offered";
        ExpectShown("the invoice taken");
        EXPECT_EQ(r->SaleDoc()->Data()->OtherDocId(), Invoice);
        Main()->activateWindow();
        Settle();
        return r;
    }
    // A return's quantity typed into its first line.
    static void TypeQty(TSale_DocFormBaseReturn *R, const QString &Qty)
    {
        Cell(R->GridItems, R->GridManager()->FieldIndexToGridCol(sgfQty), 1, Qty);
    }
    // What the return window shows of its totals: items total, discount, discount percent,
    // deductions, VAT, amount due.
    static QString ShownTotals(TSale_DocFormBaseReturn *R)
    {
        TSaleMoneyPanel *p = R->PanlSalesMoney;
        return QStringList{p->EdtItemTotals->text(), p->EdtDiscount->text(), p->EdtDiscountP->text(),
                           p->EdtOtherDiscount->text(), p->EdtVat->text(), p->EdtCustDue->text()}
            .join(QLatin1Char('|'));
    }
    // A stored document as its header and lines hold it: discount, deductions, VAT and amount
    // due of the header, the deduction rows, then each line's quantity, discount, share of
    // the deductions and VAT.
    QString Stored(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(s.DocDiscount, 2), ROUND(s.OtherDiscounts, 2), "
                                     "ROUND(s.VatValue, 2), ROUND(s.CustomerDue, 2), (SELECT GROUP_CONCAT(ROUND(c.ItemValue, 2)) "
                                     "FROM docs_sales_cuts c WHERE c.DocId=s.DocId), (SELECT GROUP_CONCAT(CONCAT_WS('/', "
                                     "ROUND(dd.UnitQty, 0), ROUND(dd.Discount, 2), ROUND(dd.ItemCuts, 2), ROUND(dd.VatValue, 2))) "
                                     "FROM doc_det dd WHERE dd.DocId=s.DocId)) FROM docs_sales s WHERE s.DocId=%1")
                          .arg(DocId));
    }
    // A service (no stock) at Price with VAT at 15 % (costing 30.00), saved by the item's own saver; its id.
    quint32 NewService(const QString &Code, const QString &NameA, const QString &NameL, const char *Price)
    {
        auto item = TStoreItem::Make<TStoreItem>();
        item->New();
        item->SetItemNature(inService);
        item->SetCode(Code);
        item->SetNameA(NameA);
        item->SetNameL(NameL);
        item->SetVat(Money::fromString(QStringLiteral("15")));
        TStoreItemUnit *u = item->Units()->Items(0);
        u->SetUnitId(1);
        u->SetPPrice(Money::fromString(QStringLiteral("30")));
        u->SetPrices(0, Money::fromString(QLatin1String(Price)));
        const bool saved = item->Save();
        EXPECT_TRUE(saved && item->ItemId() > 0) << item->ErrCode << " " << item->GetErrorMsg().toStdString();
        return saved ? item->ItemId() : 0;
    }
    // What the ledger's account named Name (in Latin) holds as posted (credit positive).
    QString Ledger(const char *Name)
    {
        return Scalar(QStringLiteral("SELECT ROUND(SUM(e.ValueL), 2) FROM acc_entry_det e JOIN acc_dalil a ON "
                                     "a.AccountId=e.AccountId WHERE a.AccountNameL='%1'")
                          .arg(QLatin1String(Name)));
    }
    QString ManOf(qint64 DocId) { return Scalar(QStringLiteral("SELECT ManId FROM docs_sales WHERE DocId=%1").arg(DocId)); }
    // What Al Nakheel owes as the program works out his balance (his customer's balance).
    QString CustomerOwes()
    {
        const std::unique_ptr<TCustomer> c = TBaseCustomer::Make<TCustomer>();
        EXPECT_TRUE(c->Load(CustomerId().toUInt()));
        const qint64 cents = (-c->CustomerFund()).rounded(2).raw() / 100;
        return QString::asprintf("%lld.%02lld", cents / 100, cents % 100);
    }
};

} // namespace returnsfrominvoices

using returnsfrominvoices::ReturnsFromInvoicesTest;

// Five dates at 57.50 with VAT are 250.00 before VAT; 10 % off is 25.00 and the deduction
// 10.00, so the invoice's net is 215.00, its VAT 32.25 and the customer owes 247.25. One date
// is a fifth of each: 50.00 less 5.00 and 2.00 is 43.00, VAT 6.45, 49.45 back. The other
// four are the rest: 200.00 less 20.00 and 8.00 is 172.00, VAT 25.80, 197.80 back.
TEST_P(ReturnsFromInvoicesTest, AReturnFromItsInvoiceTakesBackItsShareOfEveryDeduction)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1002", "10"}}));
    const quint32 salem =
        NewSalesman(QStringLiteral("12"), QStringLiteral("سالم المندوب"), QStringLiteral("Salem (salesman)"),
                    QStringLiteral("30"));
    ASSERT_GT(salem, 0u);
    const quint32 cut = NewDeduction();
    ASSERT_GT(cut, 0u);
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}});
    const qint64 invoice = SaveInvoice(salem, {{"1002", "5", "57.5", "10%"}}, cut, "10");
    ASSERT_GT(invoice, 0);
    ASSERT_EQ(Stored(invoice), QStringLiteral("25.00|10.00|32.25|247.25|10.00|5/25.00/10.00/32.25"));
    ASSERT_EQ(CustomerOwes(), QStringLiteral("247.25"));
    ASSERT_EQ(ManOf(invoice), QString::number(salem));

    // The invoice's line taken whole, then removed from the return: nothing of the invoice
    // stays behind.
    TSale_DocFormBaseReturn *r = ReturnOf(invoice);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ShownTotals(r), QStringLiteral("250.00|25.00|10.00|10.00|32.25|247.25"));
    {
        const guitest::GridDriver d{r->GridItems};
        d.GoTo(r->GridManager()->FieldIndexToGridCol(sgfQty), 1);
        d.Key(Qt::Key_Delete, Qt::ControlModifier);
        Settle();
    }
    EXPECT_EQ(r->SaleDoc()->Items()->Count(), 0);
    EXPECT_EQ(ShownTotals(r), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00"));
    // Closed without saving it.
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    CloseChildren();
    Answer = nullptr;
    ExpectShown("the empty return closed", {QStringLiteral("SaveMsg")});

    // One date comes back.
    r = ReturnOf(invoice);
    ASSERT_NE(r, nullptr);
    TypeQty(r, QStringLiteral("1"));
    ExpectShown("one of the five");
    EXPECT_EQ(ShownTotals(r), QStringLiteral("50.00|5.00|10.00|2.00|6.45|49.45"));
    // The invoice's price, discount, deductions and additions are taken, not typed: the
    // line's discount and price cells open no editor, and the deductions and additions cannot
    // be opened.
    EXPECT_FALSE(r->PanlSalesMoney->btnShowCuts->isEnabled());
    EXPECT_FALSE(r->PanlSalesMoney->btnShowAdds->isEnabled());
    for (int field : {int(spfDisc1P), int(sgfPrice)}) {
        const int col = r->GridManager()->FieldIndexToGridCol(field);
        ASSERT_GE(col, 0) << field;
        const guitest::GridDriver d{r->GridItems};
        d.GoTo(col, 1);
        d.Type(QStringLiteral("5"));
        EXPECT_FALSE(d.EditorOpen()) << field;
        if (d.EditorOpen())
            d.Key(Qt::Key_Escape);
        Settle();
    }
    ExpectShown("the line's price and discount");
    EXPECT_EQ(ShownTotals(r), QStringLiteral("50.00|5.00|10.00|2.00|6.45|49.45"));
    EXPECT_EQ(r->EdtMan->text(), GetParam() == loArabic ? QStringLiteral("سالم المندوب") : QStringLiteral("Salem (salesman)"));
    Key(r, Qt::Key_S, Qt::ControlModifier);
    const qint64 first = r->SaleDoc()->DocId();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the first return saved", first));
    EXPECT_EQ(Stored(first), QStringLiteral("5.00|2.00|6.45|49.45|2.00|1/5.00/2.00/6.45"));
    EXPECT_EQ(ManOf(first), QString::number(salem)) << "the invoice's salesman";
    EXPECT_EQ(CustomerOwes(), QStringLiteral("197.80"));
    CloseChildren();

    // The invoice's line comes with the four it has left; six asked for: four are left, said
    // so, and taken.
    r = ReturnOf(invoice);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SaleDoc()->Items()->Items(0)->UnitQty(), Money::fromString(QStringLiteral("4")));
    EXPECT_EQ(ShownTotals(r), QStringLiteral("200.00|20.00|10.00|8.00|25.80|197.80"));
    TypeQty(r, QStringLiteral("6"));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Shown.first(), MsgText(QStringLiteral("NotifyNoItemSorceQty")).replace(QStringLiteral("%s"), QStringLiteral("4")));
    Shown.clear();
    Key(r, Qt::Key_Return);
    ExpectShown("the four left");
    EXPECT_EQ(r->SaleDoc()->Items()->Items(0)->UnitQty(), Money::fromString(QStringLiteral("4")));
    EXPECT_EQ(ShownTotals(r), QStringLiteral("200.00|20.00|10.00|8.00|25.80|197.80"));
    Key(r, Qt::Key_S, Qt::ControlModifier);
    const qint64 second = r->SaleDoc()->DocId();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the second return saved", second));
    EXPECT_EQ(Stored(second), QStringLiteral("20.00|8.00|25.80|197.80|8.00|4/20.00/8.00/25.80"));
    EXPECT_EQ(ManOf(second), QString::number(salem));
    // Together the returns are the invoice, and the customer owes nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(SUM(DocDiscount), 2), ROUND(SUM(OtherDiscounts), 2), "
                                    "ROUND(SUM(VatValue), 2), ROUND(SUM(CustomerDue), 2)) FROM docs_sales WHERE DocId IN (%1, %2)")
                         .arg(first)
                         .arg(second)),
              QStringLiteral("25.00|10.00|32.25|247.25"));
    EXPECT_EQ(CustomerOwes(), QStringLiteral("0.00"));
    CloseChildren();

    // Nothing is left to return: the line comes without a quantity.
    r = ReturnOf(invoice);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SaleDoc()->Items()->Items(0)->UnitQty(), Money());
    EXPECT_EQ(ShownTotals(r), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00"));
    TypeQty(r, QStringLiteral("1"));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Shown.first(), MsgText(QStringLiteral("NotifyNoItemSorceQty")).replace(QStringLiteral("%s"), QStringLiteral("0")));
    Shown.clear();
    // Closed unsaved (the cell still asks for more than is left).
    CloseChildren();
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=307 AND OtherDocId=%1").arg(invoice)),
              QStringLiteral("2"));
}

// A service sold beside goods comes back from the return window as the goods do. The invoice:
// five dates at 57.50 with VAT less 10 % (250.00, 25.00 off, VAT 33.75) and two deliveries at
// 46.00 with VAT (80.00, VAT 12.00): net 305.00, VAT 45.75, due 350.75. The first return takes
// two dates (100.00 less 10.00, VAT 13.50) and one delivery (40.00, VAT 6.00): 149.50. The
// second comes with what is left of each, three dates and one delivery; two deliveries asked
// for are refused with the one that is left: 135.00 + 20.25 + 40.00 + 6.00 = 201.25. Together
// they are the invoice; the deliveries move no stock, the dates do; the ledger's sales and
// sales returns are the same to the cent.
TEST_P(ReturnsFromInvoicesTest, AServiceLineComesBackFromItsInvoiceAsItsGoodsDo)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1002", "10"}}));
    const qint64 purchase = LastDoc(401);
    const quint32 delivery = NewService(QStringLiteral("2001"), QStringLiteral("توصيل"), QStringLiteral("Delivery"), "46");
    ASSERT_GT(delivery, 0u);
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}});
    const qint64 invoice = SaveInvoice(0, {{"1002", "5", "57.5", "10%"}, {"2001", "2", "46", nullptr}});
    ASSERT_GT(invoice, 0);
    ASSERT_EQ(Stored(invoice), QStringLiteral("25.00|0.00|45.75|350.75|5/25.00/0.00/33.75,2/0.00/0.00/12.00"));
    ASSERT_EQ(CustomerOwes(), QStringLiteral("350.75"));
    // What the return window shows of its two lines' quantities, and types into them.
    const auto qtys = [](TSale_DocFormBaseReturn *R) {
        QStringList q;
        for (int i = 0; i < R->SaleDoc()->Items()->Count(); ++i)
            q << R->SaleDoc()->Items()->Items(i)->UnitQty().toString();
        return q.join(QLatin1Char('|'));
    };
    const auto typeQty = [](TSale_DocFormBaseReturn *R, int Row, const QString &Qty) {
        Cell(R->GridItems, R->GridManager()->FieldIndexToGridCol(sgfQty), Row, Qty);
    };
    // The return as the window shows its totals, saved with Ctrl+S and stored so; what the
    // customer owes after it.
    const auto saveReturn = [this](TSale_DocFormBaseReturn *R, const char *Totals, const char *Rows, const char *Owes) {
        EXPECT_EQ(ShownTotals(R), QLatin1String(Totals));
        Key(R, Qt::Key_S, Qt::ControlModifier);
        const qint64 ret = R->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the return saved", ret));
        EXPECT_EQ(Stored(ret), QLatin1String(Rows));
        EXPECT_EQ(CustomerOwes(), QLatin1String(Owes));
        CloseChildren();
    };

    TSale_DocFormBaseReturn *r = ReturnOf(invoice);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(qtys(r), QStringLiteral("5|2")) << "both lines are offered whole";
    typeQty(r, 1, QStringLiteral("2"));
    typeQty(r, 2, QStringLiteral("1"));
    ExpectShown("two dates and one delivery");
    ASSERT_NO_FATAL_FAILURE(saveReturn(r, "140.00|10.00|7.14|0.00|19.50|149.50",
                                       "10.00|0.00|19.50|149.50|2/10.00/0.00/13.50,1/0.00/0.00/6.00", "201.25"));

    // What is left of each line; more deliveries than are left are refused, saying how many.
    r = ReturnOf(invoice);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(qtys(r), QStringLiteral("3|1"));
    typeQty(r, 2, QStringLiteral("2"));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Shown.first(), MsgText(QStringLiteral("NotifyNoItemSorceQty")).replace(QStringLiteral("%s"), QStringLiteral("1")));
    Shown.clear();
    Key(r, Qt::Key_Return);
    ExpectShown("the one delivery left");
    EXPECT_EQ(qtys(r), QStringLiteral("3|1"));
    ASSERT_NO_FATAL_FAILURE(saveReturn(r, "190.00|15.00|7.89|0.00|26.25|201.25",
                                       "15.00|0.00|26.25|201.25|3/15.00/0.00/20.25,1/0.00/0.00/6.00", "0.00"));

    // Nothing is left of either line; closed unsaved.
    r = ReturnOf(invoice);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(qtys(r), QStringLiteral("0|0"));
    Answer = [](const QString &, TMsgBoxButtons B) { return B.contains(msbNo) ? msbNo : msbOk; };
    CloseChildren();
    Answer = nullptr;
    ExpectShown("the third return closed", {QStringLiteral("SaveMsg")});

    // The deliveries moved no stock; the dates came back to the store.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), SUM(Effect<>0)) FROM doc_det WHERE ItemId=%1").arg(delivery)),
              QStringLiteral("3|0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_store_items WHERE ItemId=%1 AND Qty<>0").arg(delivery)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(SUM((UnitQty+BonusQty)*UnitFactor*Effect), 0) FROM doc_det dd JOIN "
                                    "stor_items si ON si.ItemId=dd.ItemId WHERE si.ItemCode='1002'")),
              QStringLiteral("10"));

    const QString purchaseVat = Scalar(QStringLiteral("SELECT ROUND(VatValue, 2) FROM docs_sales WHERE DocId=%1").arg(purchase));
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("0")}});
    ApproveTheDay(false, {"MnuSalesRevew", "MnuPurchasesRevew"});
    PostEverything();
    EXPECT_EQ(Ledger("Sales"), QStringLiteral("305.00"));
    EXPECT_EQ(Ledger("Sales returns"), QStringLiteral("-305.00"));
    EXPECT_EQ(Ledger("Value added tax"), Scalar(QStringLiteral("SELECT ROUND(0 - %1, 2)").arg(purchaseVat)));
}

// Two lines of water at 2.10 with VAT are 1.83 + 0.27 each: the invoice's net is 3.66 (its
// lines' unrounded nets, 1.82609 each, add up to 3.65). Three of 74.00 with VAT are 193.04
// before VAT, less 10 % (19.30): 173.74, VAT 26.06, 199.80. They come back one at a time
// from the return window: a third of each twice, 57.91 and 8.69 (66.60, a third of 199.80),
// then the rest, 57.92 and 8.68: the three returns are the invoice to the cent. The VAT
// totals' sales are the invoices' nets 177.40, the returns 173.74, net 3.66, VAT 0.54; the
// purchases are the purchase's own; the details list each document's figures; the ledger's
// sales, sales returns and purchases hold the same.
TEST_P(ReturnsFromInvoicesTest, TheVatReportsStateTheDocumentsOwnFigures)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1003", "20"}, {"1002", "10"}}));
    const qint64 purchase = LastDoc(401);
    const quint32 khalid = Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='11'")).toUInt();
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}});
    const qint64 water = SaveInvoice(khalid, {{"1003", "1", "2.1", nullptr}, {"1003", "1", "2.1", nullptr}});
    const qint64 dates = SaveInvoice(khalid, {{"1002", "3", "74", "10%"}});
    ASSERT_GT(water, 0);
    ASSERT_GT(dates, 0);
    EXPECT_EQ(Stored(water), QStringLiteral("0.00|0.00|0.54|4.20|1/0.00/0.00/0.27,1/0.00/0.00/0.27"));
    EXPECT_EQ(Stored(dates), QStringLiteral("19.30|0.00|26.06|199.80|3/19.30/0.00/26.06"));

    // Each document's net (its amount due less its VAT), again as its taxable amount, its
    // VAT and its amount due.
    const auto figures = [this](qint64 Doc) {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(CustomerDue - VatValue, 2), ROUND(CustomerDue - VatValue, 2), "
                                     "ROUND(VatValue, 2), ROUND(CustomerDue, 2)) FROM docs_sales WHERE DocId=%1")
                          .arg(Doc));
    };
    QStringList returns;
    std::vector<qint64> ids;
    for (const char *want : {"57.91|57.91|8.69|66.60", "57.91|57.91|8.69|66.60", "57.92|57.92|8.68|66.60"}) {
        SCOPED_TRACE(want);
        TSale_DocFormBaseReturn *r = ReturnOf(dates);
        ASSERT_NE(r, nullptr);
        TypeQty(r, QStringLiteral("1"));
        ExpectShown("one of the three");
        Key(r, Qt::Key_S, Qt::ControlModifier);
        const qint64 ret = r->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the return saved", ret));
        EXPECT_EQ(figures(ret), QString::fromLatin1(want));
        returns << figures(ret);
        ids.push_back(ret);
        CloseChildren();
    }
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("0")}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(SUM(DocDiscount), 2), ROUND(SUM(VatValue), 2), "
                                    "ROUND(SUM(CustomerDue), 2)) FROM docs_sales WHERE DocId IN (%1, %2, %3)")
                         .arg(ids[0])
                         .arg(ids[1])
                         .arg(ids[2])),
              QStringLiteral("19.30|26.06|199.80"))
        << "the returns are the invoice";
    const QString purchaseNet =
        Scalar(QStringLiteral("SELECT ROUND(CustomerDue - VatValue, 2) FROM docs_sales WHERE DocId=%1").arg(purchase));
    const QString purchaseVat = Scalar(QStringLiteral("SELECT ROUND(VatValue, 2) FROM docs_sales WHERE DocId=%1").arg(purchase));

    ApproveTheDay(false, {"MnuSalesRevew", "MnuPurchasesRevew"});
    PostEverything();
    EXPECT_EQ(Ledger("Sales"), QStringLiteral("177.40"));
    EXPECT_EQ(Ledger("Sales returns"), QStringLiteral("-173.74"));
    EXPECT_EQ(Ledger("Purchases"), QStringLiteral("-") + purchaseNet);
    // The sales' VAT less the purchase's: what the VAT totals owe.
    EXPECT_EQ(Ledger("Value added tax"), Scalar(QStringLiteral("SELECT ROUND(0.54 - %1, 2)").arg(purchaseVat)));

    const QStringList rows = VatTotalsShown();
    const bool ar = GetParam() == loArabic;
    EXPECT_EQ(rows, (QStringList{(ar ? QStringLiteral("15.00|مبيعات|") : QStringLiteral("15.00|Sales|"))
                                     + QStringLiteral("177.40|173.74|3.66|0.54"),
                                 (ar ? QStringLiteral("15.00|مشتريات|") : QStringLiteral("15.00|Purchases|")) + purchaseNet
                                     + QStringLiteral("|0.00|") + purchaseNet + QStringLiteral("|-") + purchaseVat}));
    CloseChildren();

    auto *details = dynamic_cast<TPurch_FrmRepVat2Trans *>(ClickMenu(QStringLiteral("MnuVat2Trans")));
    ASSERT_NE(details, nullptr);
    ExpectShown("the VAT details");
    const struct
    {
        int Filter;
        QStringList Rows;
    } kinds[] = {{0, {figures(purchase)}}, {2, {figures(water), figures(dates)}}, {3, returns}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.Filter);
        details->SetFilterIndex(k.Filter);
        QTest::mouseClick(details->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the VAT details shown");
        QStringList shown;
        for (int i = 0; details->GetData() && i < int(details->GetData()->RowCount()); ++i)
            shown << QStringList{details->CellText(5, i), details->CellText(6, i), details->CellText(7, i),
                                 details->CellText(8, i)}
                         .join(QLatin1Char('|'));
        EXPECT_EQ(shown, k.Rows);
    }
    EXPECT_EQ(figures(water), QStringLiteral("3.66|3.66|0.54|4.20"));
    CloseChildren();
}

// One invoice line taken twice into one return (Source invoice pressed twice): five dates
// sold, three given back on each copy, each within the five, is refused at the save in words
// that name the item, the two lines and what they take together; nothing comes back. With
// one copy removed the return of three is saved, and a second return of the same line, two
// copies of two and one, is refused the same way with the two that are left.
TEST_P(ReturnsFromInvoicesTest, TwoCopiesOfOneInvoiceLineGiveBackNoMoreThanItSold)
{
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1002", "10"}}));
    const qint64 invoice = SaveInvoice(0, {{"1002", "5", "50", nullptr}});
    ASSERT_GT(invoice, 0);
    const QString number = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(invoice));
    const QString name = Scalar(QStringLiteral("SELECT ItemName%1 FROM stor_items WHERE ItemCode='1002'")
                                    .arg(GetParam() == loArabic ? QStringLiteral("A") : QStringLiteral("L")));
    const QString stock = QStringLiteral("SELECT ROUND(SUM((UnitQty+BonusQty)*UnitFactor*Effect), 0) FROM doc_det dd "
                                         "JOIN stor_items si ON si.ItemId=dd.ItemId WHERE si.ItemCode='1002'");
    ASSERT_EQ(Scalar(stock), QStringLiteral("5"));
    // The refusal with its values put in, in their order.
    const auto refusal = [&](const QString &Left, const QString &Taken) {
        QString t = MsgText(QStringLiteral("NotifyReturnLineShort"));
        for (const QString &v : {QStringLiteral("1002"), name, QStringLiteral("2"), Left, Taken})
            t.replace(t.indexOf(QStringLiteral("%s")), 2, v);
        return t;
    };
    const struct
    {
        const char *Step;
        const char *First, *Second;
        const char *Left, *Taken;
    } cases[] = {{"three on each of two copies of the five", "3", "3", "5", "6"},
                 {"two and one on two copies of the two left", "2", "1", "2", "3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Step);
        const QString before = Scalar(stock);
        TSale_DocFormBaseReturn *r = ReturnOf(invoice);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(PickSourceInvoice(r, 303, number, {}));
        ExpectShown("the line taken again");
        Main()->activateWindow();
        Settle();
        ASSERT_EQ(r->SaleDoc()->Items()->Count(), 2);
        const int col = r->GridManager()->FieldIndexToGridCol(sgfQty);
        Cell(r->GridItems, col, 1, QLatin1String(c.First));
        Cell(r->GridItems, col, 2, QLatin1String(c.Second));
        ExpectShown("each copy within what the line has left");
        Key(r, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(Shown, QStringList{refusal(QLatin1String(c.Left), QLatin1String(c.Taken))});
        Shown.clear();
        EXPECT_EQ(r->SaleDoc()->DocId(), 0) << "the return was saved";
        EXPECT_EQ(Scalar(stock), before) << "dates came back";
        // One copy removed: what is left of the line comes back.
        {
            const guitest::GridDriver d{r->GridItems};
            d.GoTo(col, 2);
            d.Key(Qt::Key_Delete, Qt::ControlModifier);
            Settle();
        }
        ASSERT_EQ(r->SaleDoc()->Items()->Count(), 1);
        Key(r, Qt::Key_S, Qt::ControlModifier);
        const qint64 saved = r->SaleDoc()->DocId();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("one copy saved", saved));
        CloseChildren();
    }
    EXPECT_EQ(Scalar(stock), QStringLiteral("10")) << "five came back in all";
}

INSTANTIATE_TEST_SUITE_P(Languages, ReturnsFromInvoicesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
