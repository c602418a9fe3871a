// Awkward figures on the demo company, typed into the program's windows as a person types
// them: prices of three decimals, quantities of a third and of seven, line discounts in
// percent that leave half cents, a discount on the total, VAT at 15 % on amounts ending in
// .x5, prices that include VAT and many lines whose VAT rounds each way. Each document is
// saved by its window, the day approved and posted by the program's own wizards; then, for
// each, to the cent: the totals its window showed and its printed totals are the sum of its
// saved lines, the entry made from it balances, the ledger's sales (returns, purchases), VAT
// and party take the document's figures, and a sale's stored e-invoice states them.

#include <QXmlStreamReader>
#include <functional>
#include <map>

#include "DemoDayTest.h"
#include "documents/print/BaseDocRep.h"
#include "documents/tools/OtherDocForm.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/Money.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/SalePurchDoc.h"
#include "trade/forms/SaleMoneyPanel.h"
#include "trade/tools/DocPopupForm.h"

namespace awkward {

using namespace demoday;

struct TLineIn
{
    const char *Code, *Qty, *Price;
    // The line's discount in percent as typed; none when null.
    const char *DiscP = nullptr;
};

struct TCase
{
    const char *Name;
    const char *Menu;
    int Type;
    // The party's code typed into the window; none for the till.
    const char *Party = nullptr;
    std::vector<TLineIn> Lines = {};
    // The discount on the total as a percent typed into the totals (the till takes one).
    const char *TotalDiscP = nullptr;
    // The sale prices typed include VAT (the options' "sale price includes the tax").
    bool VatInPrice = false;
    // A return picked from the credit sale in the source-invoice window: the lines ticked.
    std::vector<int> FromSale = {};
    // Worked by hand: each line's net and VAT as printed ("net/VAT"), the document's net,
    // VAT and amount due.
    std::vector<const char *> LineFigures;
    const char *Net, *Vat, *Due;
};

// What a stored e-invoice states: the monetary totals by element, the document's VAT
// totals, and each line's net, VAT and amount with VAT.
struct TInvoiceXml
{
    std::map<QString, QString> Totals;
    QStringList TaxAmounts;
    QStringList Lines;
};

// An amount to the cent as the program prints it ("12.30", "-0.05").
QString cents(Money M)
{
    const qint64 c = M.rounded(2).raw() / 100;
    const qint64 a = c < 0 ? -c : c;
    return QString::asprintf("%s%lld.%02lld", c < 0 ? "-" : "", a / 100, a % 100);
}

TInvoiceXml readInvoice(const QString &Xml)
{
    TInvoiceXml r;
    QXmlStreamReader x(Xml);
    QStringList path;
    QString line;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            path << x.qualifiedName().toString();
            if (path.last() == QLatin1String("cac:InvoiceLine"))
                line.clear();
        } else if (x.isEndElement()) {
            if (path.last() == QLatin1String("cac:InvoiceLine"))
                r.Lines << line;
            path.removeLast();
        } else if (x.isCharacters() && !x.isWhitespace() && path.size() >= 2) {
            const QString text = x.text().toString();
            const QString &leaf = path.last(), &parent = path[path.size() - 2];
            if (path.size() == 3 && parent == QLatin1String("cac:LegalMonetaryTotal"))
                r.Totals[leaf.mid(4)] = text;
            else if (path.size() == 3 && parent == QLatin1String("cac:TaxTotal") && leaf == QLatin1String("cbc:TaxAmount"))
                r.TaxAmounts << text;
            else if (path.size() == 3 && parent == QLatin1String("cac:InvoiceLine")
                     && leaf == QLatin1String("cbc:LineExtensionAmount"))
                line = text;
            else if (path.size() == 4 && path[2] == QLatin1String("cac:TaxTotal") && path[1] == QLatin1String("cac:InvoiceLine"))
                line += QLatin1Char('/') + text;
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

class AwkwardFiguresTest : public DemoDayTest
{
protected:
    void TearDown() override
    {
        // The unit is the program's for this workstation; the next case starts without it.
        FreeEGS_Machine();
        DemoDayTest::TearDown();
    }

    // What a document's window shows of its totals: net, VAT and amount due.
    struct TShown
    {
        QString Net, Vat, Due;
    };
    // A window's money edits: the till's own, the money panel of the others.
    static TShown ShownBy(QWidget *W)
    {
        if (auto *p = dynamic_cast<TSale_FormBasePOS *>(W))
            return {p->EdtItemsNet->text(), p->EdtVat->text(), p->EdtCustDue->text()};
        TSaleMoneyPanel *m = nullptr;
        if (auto *s = dynamic_cast<TSale_DocForm *>(W))
            m = s->PanlSalesMoney;
        else if (auto *r = dynamic_cast<TSale_BaseReturnForm *>(W))
            m = r->PanlSalesMoney;
        else if (auto *b = dynamic_cast<TPurch_BaseDocForm *>(W))
            m = b->PanlSalesMoney;
        if (!m)
            return {};
        return {m->EdtItemsNet->text(), m->EdtVat->text(), m->EdtCustDue->text()};
    }

    // The saved document opened again as its printout reads it: each line's net before the
    // total's discount and its VAT ("net/VAT"), and the printed net, VAT and amount due.
    struct TPrinted
    {
        QStringList Lines;
        QString Net, Vat, Due;
        Money LinesNet, LinesVat, Discount;
        // What the e-invoice states of each line ("net/VAT/with VAT") and of them all: the
        // line's net, or its value before a discount on the total, which the invoice states
        // as the document's allowance.
        QStringList InvoiceLines;
        Money InvoiceLinesNet;
        bool OnTotal = false;
    };
    TPrinted Printed(int Type, qint64 DocId)
    {
        TPrinted p;
        std::unique_ptr<TSalePurchModule> m;
        if (Type / 100 == 3)
            m = MakeModule<TSaleModule>(qint16(Type), AppBaseEngine->DbEngine());
        else
            m = MakeModule<TPurchaseModule>(qint16(Type), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        if (!m->Doc()->Load(DocId)) {
            ADD_FAILURE() << "document " << DocId << " does not load";
            return p;
        }
        TSalePurchDoc *d = m->Doc();
        p.OnTotal = d->DiscountOnTotal();
        for (int i = 0; i < d->Items()->Count(); ++i) {
            auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Items(i));
            if (!l)
                continue;
            const Money net = l->NetValue().rounded(2), vat = l->VatValue();
            p.Lines << cents(net) + QLatin1Char('/') + cents(vat);
            p.LinesNet += net;
            p.LinesVat += vat;
            const Money stated = p.OnTotal ? l->QtyValue().rounded(2) : net;
            // Its VAT at its percent, exact to the fourth place (two decimals times a percent),
            // then to the even cent.
            const Money statedVat =
                p.OnTotal ? Money::fromRaw(divRoundHalfEven128(__int128(stated.raw()) * l->VatPercent().raw(),
                                                               __int128(100) * Money::Scale))
                                .rounded(2)
                          : vat;
            p.InvoiceLines << cents(stated) + QLatin1Char('/') + cents(statedVat) + QLatin1Char('/') + cents(stated + statedVat);
            p.InvoiceLinesNet += stated;
        }
        p.Discount = d->SalesData()->ItemsDiscount();
        std::unique_ptr<TBaseDocRep> rep = m->GetDocRepClass();
        for (auto [code, text] : {std::pair{1132, &p.Net}, std::pair{1133, &p.Vat}, std::pair{1134, &p.Due}})
            rep->RepReadTextField(code, *text);
        return p;
    }

    quint32 AccountId(const QString &Name)
    {
        return Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountNameL='%1'").arg(Name)).toUInt();
    }
    // The entries posting made from a document: those whose notes name it by its type and
    // number.
    QString EntriesOf(qint64 DocId)
    {
        const QString named = Scalar(QStringLiteral("SELECT CONCAT(t.DocTypeNameL, ' - ', d.DocCode) FROM docs d JOIN "
                                                    "admn_doc_types t ON t.DocTypeId=d.DocTypeId WHERE d.DocId=%1")
                                         .arg(DocId));
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(e.EntryId) FROM docs d JOIN docs_acc_entry e ON e.DocId=d.DocId "
                                     "WHERE d.DocTypeId=101 AND CONCAT(d.DocNotes, '\\n') LIKE '%%1\\n%'")
                          .arg(named));
    }
    // What an entry books on an account (credit positive).
    Money Booked(const QString &Entry, quint32 Account)
    {
        return Money::fromString(Scalar(QStringLiteral("SELECT IFNULL(SUM(ValueL), 0) FROM acc_entry_det WHERE EntryId=%1 "
                                                       "AND AccountId=%2")
                                            .arg(Entry, QString::number(Account))));
    }

    // A document of the case typed into its window and saved; its id.
    qint64 Enter(const TCase &C, qint64 Sale, TShown &Shown)
    {
        auto *w = ClickMenu(QLatin1String(C.Menu));
        EXPECT_NE(w, nullptr) << C.Menu;
        if (!w)
            return 0;
        ExpectShown("the window");
        TVStringGrid *grid = nullptr;
        TItemsGridManager *g = nullptr;
        TMyEdit *owner = nullptr;
        TDateEdit *payDate = nullptr;
        std::function<qint64()> docId;
        auto *pos = dynamic_cast<TSale_FormBasePOS *>(w);
        if (pos) {
            grid = pos->GridItems;
            g = pos->GridManager();
        } else if (auto *s = dynamic_cast<TSale_DocFormBase *>(w)) {
            grid = s->GridItems;
            g = s->GridManager();
            owner = s->EdtOwnerCode;
            payDate = s->EdtPayDate;
            docId = [s] { return s->SaleDoc()->DocId(); };
        } else if (auto *r = dynamic_cast<TSale_DocFormBaseReturn *>(w)) {
            grid = r->GridItems;
            g = r->GridManager();
            owner = r->EdtOwnerCode;
            docId = [r] { return r->SaleDoc()->DocId(); };
        } else if (auto *p = dynamic_cast<TPurch_DocFormBase *>(w)) {
            grid = p->GridItems;
            g = p->GridManager();
            owner = p->EdtOwnerCode;
            docId = [p] { return p->GetPurchDoc()->DocId(); };
        }
        EXPECT_TRUE(grid && g) << C.Menu;
        if (!grid || !g)
            return 0;
        if (owner && C.Party) {
            owner->selectAll();
            Type(owner, QLatin1String(C.Party));
            Key(owner, Qt::Key_Return);
            ExpectShown("the party");
        }
        if (!C.FromSale.empty()) {
            const QString saleCode = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(Sale));
            auto *r = dynamic_cast<TSale_DocFormBaseReturn *>(w);
            EXPECT_TRUE(r && r->btnLoadSrcInvoice->isVisible());
            if (!r)
                return 0;
            PickSourceInvoice(r, 301, saleCode, C.FromSale);
            EXPECT_EQ(r->SaleDoc()->Data()->OtherDocId(), Sale);
            EXPECT_EQ(r->SaleDoc()->Items()->Count(), int(C.FromSale.size()));
            ExpectShown("the lines picked");
            Main()->activateWindow();
            Settle();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(2, 1).center());
            Settle();
        }
        int row = 0;
        for (const TLineIn &l : C.Lines) {
            ++row;
            Cell(grid, g->FieldIndexToGridCol(sgfCode), row, QLatin1String(l.Code));
            Cell(grid, g->FieldIndexToGridCol(sgfQty), row, QLatin1String(l.Qty));
            Cell(grid, g->FieldIndexToGridCol(sgfPrice), row, QLatin1String(l.Price));
            if (l.DiscP)
                Cell(grid, g->FieldIndexToGridCol(spfDisc1P), row, QLatin1String(l.DiscP));
        }
        ExpectShown("the lines");
        if (C.TotalDiscP && pos) {
            pos->EdtDiscountP->selectAll();
            Type(pos->EdtDiscountP, QLatin1String(C.TotalDiscP));
            Key(pos->EdtDiscountP, Qt::Key_Tab);
            ExpectShown("the discount on the total");
        }
        if (payDate && payDate->isVisible() && C.Type == 301) {
            payDate->setFocus();
            Key(payDate, Qt::Key_Home);
            Type(payDate, QDate::currentDate().addDays(30).toString(QStringLiteral("ddMMyyyy")));
        }
        Shown = ShownBy(w);
        qint64 id = 0;
        if (pos) {
            const qint64 before = LastDoc(C.Type);
            Key(w, Qt::Key_F5);
            ExpectShown("the till's sale saved");
            id = LastDoc(C.Type);
            EXPECT_GT(id, before) << "not saved";
        } else {
            Key(w, Qt::Key_S, Qt::ControlModifier);
            id = docId();
            ExpectSaved("saved", id);
        }
        CloseChildren();
        return id;
    }
};

} // namespace awkward

using awkward::AwkwardFiguresTest;
using awkward::TCase;
using awkward::cents;

TEST_P(AwkwardFiguresTest, TheBooksAndTheEinvoicesAgreeWithTheDocumentsToTheCent)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ExpectShown("log-in");
    ASSERT_NO_FATAL_FAILURE(MakeEinvoiceUnit());
    // Prices are typed with three decimals (the options' stores sheet).
    SaveOptions({{QStringLiteral("ItemFmtPrice"), QStringLiteral("1")}, {QStringLiteral("PriceCurrencyDigits"), QStringLiteral("3")}});

    // Items 1001 coffee, 1002 dates, 1003 water, 1004 cardamom, all at 15 %; the demo's
    // sales and purchase invoices and their returns discount each line in percent, the till
    // discounts the total. By hand: a line is its quantity times its price to the even cent,
    // less its discount to the even cent; its VAT is 15 % of that to the even cent; the
    // document's net and VAT are the lines' sums.
    const std::vector<TCase> cases = {
        // 40 x 7.995 = 319.80 less 2.5 % (7.995, 8.00) = 311.80, VAT 46.77; 7 x 19.995 =
        // 139.965, 139.96, VAT 20.994, 20.99; 100.333 x 0.875 = 87.791375, 87.79 less 1.5 %
        // (1.31685, 1.32) = 86.47, VAT 12.9705, 12.97; 0.333 x 12.345 = 4.110885, 4.11, VAT
        // 0.6165, 0.62.
        {.Name = "a purchase", .Menu = "MnuPurchInv", .Type = 401, .Party = "1",
         .Lines = {{"1001", "40", "7.995", "2.5"}, {"1002", "7", "19.995"}, {"1003", "100.333", "0.875", "1.5"},
                   {"1004", "0.333", "12.345"}},
         .LineFigures = {"311.80/46.77", "139.96/20.99", "86.47/12.97", "4.11/0.62"},
         .Net = "542.34", .Vat = "81.35", .Due = "623.69"},
        // 0.333 x 10.995 = 3.661335, 3.66; 7 x 2.495 = 17.465, 17.46; 16.505, 16.50: 37.62,
        // 7.5 % off is 2.8215, 2.82, spread by value: 0.27 and 1.31, the last line the rest
        // 1.24: 3.39 (VAT 0.5085, 0.51), 16.15 (2.4225, 2.42), 15.26 (2.289, 2.29).
        {.Name = "a till's cash sale with a discount on the total", .Menu = "MnuSalesPos", .Type = 304,
         .Lines = {{"1001", "0.333", "10.995"}, {"1003", "7", "2.495"}, {"1004", "1", "16.505"}}, .TotalDiscP = "7.5",
         .LineFigures = {"3.39/0.51", "16.15/2.42", "15.26/2.29"}, .Net = "34.80", .Vat = "5.22", .Due = "40.02"},
        // Prices with VAT: 3 x 28.755 = 86.265, 86.26 with VAT: 75.01 and 11.25; 0.333 x
        // 17.255 = 5.745915, 5.75 with VAT: 5.00 and 0.75.
        {.Name = "a till's cash sale at prices with VAT", .Menu = "MnuSalesPos", .Type = 304,
         .Lines = {{"1002", "3", "28.755"}, {"1004", "0.333", "17.255"}}, .VatInPrice = true,
         .LineFigures = {"75.01/11.25", "5.00/0.75"}, .Net = "80.01", .Vat = "12.00", .Due = "92.01"},
        // 3 x 10.125 = 30.375, 30.38 less 2.5 % (0.7595, 0.76) = 29.62, VAT 4.443, 4.44; 7 x
        // 25.005 = 175.035, 175.04 less 10 % (17.504, 17.50) = 157.54, VAT 23.631, 23.63; VAT
        // on 0.30, 0.70, 0.90 and 1.10 of water is 0.045, 0.105, 0.135, 0.165: 0.04, 0.10,
        // 0.14, 0.16; 15.033 less 3.5 % (0.526155, 0.53) = 14.50, VAT 2.175, 2.18; 0.333 x
        // 10.995 = 3.661335, 3.66 less 12.5 % (0.4575, 0.46) = 3.20, VAT 0.48; 1.001 x 13.89
        // = 13.90389, 13.90, VAT 2.085, 2.08.
        {.Name = "a credit sale", .Menu = "MnuSalesInv", .Type = 301, .Party = "1001",
         .Lines = {{"1001", "3", "10.125", "2.5"},
                   {"1002", "7", "25.005", "10"},
                   {"1003", "0.15", "2"},
                   {"1003", "0.35", "2"},
                   {"1003", "0.45", "2"},
                   {"1003", "0.55", "2"},
                   {"1004", "1", "15.033", "3.5"},
                   {"1001", "0.333", "10.995", "12.5"},
                   {"1004", "1.001", "13.89"}},
         .LineFigures = {"29.62/4.44", "157.54/23.63", "0.30/0.04", "0.70/0.10", "0.90/0.14", "1.10/0.16", "14.50/2.18",
                         "3.20/0.48", "13.90/2.08"},
         .Net = "221.76", .Vat = "33.25", .Due = "255.01"},
        // The sale's dates, 0.35 water and cardamom come back as they were sold.
        {.Name = "a sales return against the credit sale", .Menu = "MnuSalesInvRet", .Type = 305, .FromSale = {2, 4, 7},
         .LineFigures = {"157.54/23.63", "0.70/0.10", "14.50/2.18"}, .Net = "172.74", .Vat = "25.91", .Due = "198.65"},
        // 2.5 x 7.995 = 19.9875, 19.99 less 2.5 % (0.49975, 0.50) = 19.49, VAT 2.9235, 2.92;
        // 0.333 x 0.875 = 0.291375, 0.29, VAT 0.0435, 0.04.
        {.Name = "a purchase return", .Menu = "MnuPurchInvRet", .Type = 402, .Party = "1",
         .Lines = {{"1001", "2.5", "7.995", "2.5"}, {"1003", "0.333", "0.875"}},
         .LineFigures = {"19.49/2.92", "0.29/0.04"}, .Net = "19.78", .Vat = "2.96", .Due = "22.74"},
    };

    std::vector<qint64> ids;
    std::vector<TShown> shown;
    qint64 sale = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.VatInPrice)
            SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}});
        TShown s;
        const qint64 id = Enter(c, sale, s);
        if (c.VatInPrice)
            SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("0")}});
        ASSERT_GT(id, 0);
        if (c.Type == 301)
            sale = id;
        ids.push_back(id);
        shown.push_back(s);
    }

    ApproveTheDay();
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId<>101 AND Posted<>1")), QStringLiteral("0"))
        << "every document posted";
    // The till's cash went into the cash safe by the approval's vouchers, each sale's amount
    // due.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', s.SafeId, ROUND(s.ValueL, 2)) ORDER BY d.DocId) FROM "
                                    "docs d JOIN docs_safes s ON s.DocId=d.DocId WHERE d.DocTypeId=501")),
              QStringLiteral("1:40.02,1:92.01"));

    for (size_t i = 0; i < cases.size(); ++i) {
        const TCase &c = cases[i];
        SCOPED_TRACE(c.Name);
        const qint64 id = ids[i];
        const TPrinted p = Printed(c.Type, id);
        // The printed totals are the lines' sum, and the window showed them.
        const Money net = Money::fromString(p.Net), vat = Money::fromString(p.Vat), due = Money::fromString(p.Due);
        EXPECT_EQ(cents(net), cents(p.LinesNet)) << "the net against the lines";
        EXPECT_EQ(cents(vat), cents(p.LinesVat)) << "the VAT against the lines";
        EXPECT_EQ(cents(due), cents(net + vat)) << "the amount due against net and VAT";
        EXPECT_EQ(shown[i].Net, p.Net) << "the net the window showed";
        EXPECT_EQ(shown[i].Vat, p.Vat) << "the VAT the window showed";
        EXPECT_EQ(shown[i].Due, p.Due) << "the amount due the window showed";
        QStringList hand;
        for (const char *l : c.LineFigures)
            hand << QLatin1String(l);
        EXPECT_EQ(p.Lines, hand) << "the lines against the hand figures";
        EXPECT_EQ((QStringList{p.Net, p.Vat, p.Due}),
                  (QStringList{QLatin1String(c.Net), QLatin1String(c.Vat), QLatin1String(c.Due)}))
            << "the printed net, VAT and amount due against the hand figures";

        // The entry balances; the party, the VAT and the document's own account take its
        // figures (money in: a sale, a purchase return).
        const QString entry = EntriesOf(id);
        ASSERT_FALSE(entry.isEmpty() || entry.contains(QLatin1Char(','))) << "the entries of the document: " << entry.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(ValueL) FROM acc_entry_det WHERE EntryId=%1").arg(entry)),
                  QStringLiteral("0.0000"))
            << "the entry balances";
        const bool in = c.Type == 301 || c.Type == 304 || c.Type == 402;
        const QString party = c.Type == 304 ? QStringLiteral("Cash customer")
                              : c.Type / 100 == 3 ? QStringLiteral("Al Nakheel Catering")
                                                  : QStringLiteral("Al Waha Distribution");
        const QString own = c.Type == 305   ? QStringLiteral("Sales returns")
                            : c.Type == 401 ? QStringLiteral("Purchases")
                            : c.Type == 402 ? QStringLiteral("Purchase returns")
                                            : QStringLiteral("Sales");
        const auto signedBy = [in](Money v) { return in ? v : -v; };
        EXPECT_EQ(cents(signedBy(-Booked(entry, AccountId(party)))), cents(due)) << "the party";
        EXPECT_EQ(cents(signedBy(Booked(entry, AccountId(QStringLiteral("Value added tax"))))), cents(vat)) << "VAT";
        EXPECT_EQ(cents(signedBy(Booked(entry, AccountId(own)))), cents(net)) << own.toStdString();

        // A sale's e-invoice states the document's figures and its lines'.
        if (c.Type / 100 != 3)
            continue;
        const QString xml = StoredXml(id);
        ASSERT_FALSE(xml.isEmpty()) << "no e-invoice stored";
        const awkward::TInvoiceXml inv = awkward::readInvoice(xml);
        const auto total = [&inv](const char *Name) {
            const auto it = inv.Totals.find(QLatin1String(Name));
            return it == inv.Totals.end() ? QString() : it->second;
        };
        EXPECT_EQ(total("LineExtensionAmount"), cents(p.InvoiceLinesNet));
        EXPECT_EQ(total("TaxExclusiveAmount"), p.Net);
        EXPECT_EQ(total("TaxInclusiveAmount"), p.Due);
        EXPECT_EQ(total("PayableAmount"), p.Due);
        // The discount on the total is the document's allowance; nothing else is allowed or
        // charged on the whole.
        EXPECT_EQ(total("AllowanceTotalAmount"), p.OnTotal && p.Discount != Money() ? cents(p.Discount) : QString());
        EXPECT_EQ(total("ChargeTotalAmount"), QString());
        for (const QString &t : inv.TaxAmounts)
            EXPECT_EQ(t, p.Vat) << "a VAT total";
        EXPECT_EQ(inv.Lines, p.InvoiceLines) << "the lines: net/VAT/with VAT";
    }
}

INSTANTIATE_TEST_SUITE_P(English, AwkwardFiguresTest, ::testing::Values(loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &) { return std::string("English"); });
