// A company of one's own walked where the day's mends meet, each walk from a company made
// in the New Database window:
// - the till right after the set-up of the first log-in: a sale paid partly by card goes
//   into the payment method's safe, is approved and posted, the trial balance to the cent;
// - a credit sale at prices with VAT less a line discount, a part of it returned from its
//   invoice: VAT Totals, the documents and the ledger agree to the cent;
// - a return from an invoice of two lines, the second deleted from its row's menu: the
//   return is saved with the first line's goods;
// - a pharmacy of one's own: a medicine bought in two batches, sold at the till from one,
//   counted short in it and settled, the day approved and posted, the trial balance;
// - the demo logged off into such a company: the demo's e-invoicing unit signs nothing
//   there and the layout chosen in the demo is not its preview's.

#include <QTableWidget>

#include "OwnCompany.h"
#include "appcore/StartUp.h"
#include "appcore/forms/FormClasses.h"
#include "documents/print/PrintLayouts.h"
#include "foundation/config/LocalConfig.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/LineDialogs.h"
#include "variants/pharma/PharmaDocForms.h"
#include "variants/pharma/PharmaPurchaseDoc.h"
#include "variants/pharma/StoreItemDrug.h"
#include "reports/sales/FrmRepVat.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/dates/DateUtils.h"
#include "support/TestEnv.h"

namespace ownwalks {

using namespace owncompany;

class OwnCompanyWalksTest : public OwnCompanyTest
{
protected:
    bool Arabic() const { return GetParam() == loArabic; }
    // The first log-in on a company made in the New Database window.
    void OwnCompanyLoggedIn()
    {
        StartProgram();
        ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
        StartProgram();
        ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Own.mid(AppConsts::DbId.size()));
        ExpectShown("the first log-in");
    }
    // A customer made in the customers window (by default the credit tax invoices'
    // customer, 1001, "Al Nakheel"), allowed Days of credit; with Salesman, the one of that
    // name chosen in its card. The salesman the card showed when saved is the one stored.
    void NewCustomer(const QString &Code = QStringLiteral("1001"), const QString &NameL = QStringLiteral("Al Nakheel"),
                     const char *Days = "30", const QString &Salesman = QString())
    {
        auto *c = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
        ASSERT_NE(c, nullptr);
        QTest::mouseClick(c->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        for (const auto &[e, t] : {std::pair{c->EdtCode, Code}, std::pair{c->EdtNameA, QStringLiteral("مؤسسة ") + NameL},
                                   std::pair{c->EdtNameL, NameL}})
            Type(e, t);
        c->EdtAllowanceDays->selectAll();
        Type(c->EdtAllowanceDays, QLatin1String(Days));
        if (!Salesman.isEmpty()) {
            const int i = c->CmbMan->findText(Salesman);
            ASSERT_GE(i, 0) << Salesman.toStdString();
            Choose(c->CmbMan, i);
        }
        EXPECT_FALSE(c->CmbMan->currentText().isEmpty()) << "the card shows no salesman";
        const QString shown = c->CmbMan->currentData().toString();
        QTest::mouseClick(c->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ExpectShown("the customer saved", {QStringLiteral("MsgSaved")});
        CloseChildren();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT SalesmanId FROM sal_customers WHERE CustCode='%1'").arg(Code)), shown);
    }
    // The owner's salesman as the lists name him.
    QString Owner() const { return Arabic() ? QStringLiteral("المالك") : QStringLiteral("Owner"); }
    // The credit sale window with the customer of that code typed.
    TSale_DocFormBase *CreditSaleTo(const QString &Code)
    {
        auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
        EXPECT_NE(f, nullptr);
        if (f)
            TypeCustomer(f, Code);
        return f;
    }
    static void TypeCustomer(TSale_DocFormBase *F, const QString &Code)
    {
        F->EdtOwnerCode->selectAll();
        Type(F->EdtOwnerCode, Code);
        Key(F->EdtOwnerCode, Qt::Key_Return);
    }
    // What the ledger's account holds (credit positive).
    QString Ledger(const char *Name)
    {
        return Scalar(QStringLiteral("SELECT ROUND(IFNULL(SUM(e.ValueL), 0), 2) FROM acc_entry_det e JOIN acc_dalil a ON "
                                     "a.AccountId=e.AccountId WHERE a.AccountNameL='%1'")
                          .arg(QLatin1String(Name)));
    }
};

// A pharmacy's workstation ("IsPharma") on a company of one's own.
class OwnPharmacyWalkTest : public OwnCompanyWalksTest
{
protected:
    void TearDown() override
    {
        OwnCompanyWalksTest::TearDown();
        if (AppLocalConfig)
            AppLocalConfig->SetValue(QStringLiteral("IsPharma"), QString());
    }
    // A medicine as the medicine items window makes it, with a barcode, 10.00 before VAT.
    quint32 Medicine()
    {
        auto item = TStoreItem::Make<TStoreItemDrug>();
        item->New();
        item->SetCode(QStringLiteral("M1"));
        item->SetNameA(QStringLiteral("دواء"));
        item->SetNameL(QStringLiteral("Medicine"));
        item->SetVat(Money::fromString(QStringLiteral("15")));
        item->Units()->Items(0)->AddBarcode(QStringLiteral("6281000030011"));
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(8));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(10));
        EXPECT_TRUE(item->Save()) << item->GetErrorMsg().toStdString();
        return item->ItemId();
    }
    // Ten of the batch bought at 8.00 from the cash supplier by the pharmacy's purchase module.
    void Buy(quint32 ItemId, const QString &Batch, int Expire)
    {
        auto m = MakeModule<TPharmaPurchaseModule>(qint16(401), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        m->UseStore(1);
        auto *d = dynamic_cast<TPharmaPurchaseDoc *>(m->Doc());
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(2);
        TStoreDetItem *l = d->Items()->Add(ItemId);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromDouble(10));
        l->SetBatchNo(Batch);
        l->SetExpireDate(Expire);
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectSaved("the purchase", d->DocId());
    }
    // What each batch of the medicine holds in the main store ("B1:6,B2:10"), and its stock.
    QString Batches(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(b, ':', q) ORDER BY b) FROM (SELECT BatchNo "
                                     "AS b, CAST(SUM(Qty) AS DOUBLE) AS q FROM stor_store_items_det WHERE StoreId=1 AND "
                                     "ItemId=%1 GROUP BY BatchNo HAVING SUM(Qty)<>0) t), '|', (SELECT CAST(Stock AS DOUBLE) "
                                     "FROM stor_store_items WHERE StoreId=1 AND ItemId=%1))")
                          .arg(ItemId));
    }
};

class LogOffWalksTest : public LogOffTest
{
protected:
    // Settings > Document Settings > Advanced Printing: the entry of DocType in the first
    // branch prints with layout RepId; saved.
    void ChooseLayout(int DocType, int RepId)
    {
        ASSERT_FALSE(ChooseLayoutFor(DocType, RepId).isEmpty());
        CloseChildren();
    }
    // A receipt layout for DocType, saved (never designed); its id.
    int NewLayout(const QString &Code, int DocType)
    {
        const int id = NewSalesLayout(Code, DocType, QStringLiteral("إيصالنا ") + Code, QStringLiteral("Our receipt ") + Code);
        CloseChildren();
        return id;
    }
    // The till's sale Id opened again as another window would: its preview's PDF as text
    // (empty when no preview was shown).
    QString PreviewOfTillSale(qint64 Id)
    {
        auto m = MakeModule<TSaleModule>(qint16(304), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        EXPECT_TRUE(m->Doc()->Load(Id));
        return PrintedLayout(*m, "walk-receipt");
    }
};

} // namespace ownwalks

using ownwalks::LogOffWalksTest;
using ownwalks::OwnCompanyWalksTest;
using ownwalks::OwnPharmacyWalkTest;

// Right after the first log-in, the till takes a sale of 138.00 paid 50.00 by card and the
// rest in cash: the card goes into the safe the set-up gave it (the cash safe, until the
// owner gives it a bank account); the cashier's day is approved and posted, and the trial
// balance holds the whole 138.00 in that safe's account, the VAT and the sales.
TEST_P(OwnCompanyWalksTest, TheTillTakesACardRightAfterTheFirstLogIn)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn());
    ASSERT_NO_FATAL_FAILURE(SaffronStockedAndOpened());
    qint64 sale = 0;
    ASSERT_NO_FATAL_FAILURE(SaffronSoldByCardAndCash(sale));
    // Stored as a card payment and a cash one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(PmId, ':', ROUND(ValueL, 2)) ORDER BY PmId) FROM "
                                    "docs_sales_payments WHERE DocId=%1")
                         .arg(sale)),
              QStringLiteral("1:88.00,4:50.00"));

    ApproveTheDay(false, {"MnuSalesRevewCashier"});
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=304 AND Posted<>1")), QStringLiteral("0"));
    auto *tb = ShowTrialBalance();
    ASSERT_NE(tb, nullptr);
    const QString cashCustomer =
        Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_customer l JOIN acc_dalil a ON a.AccountId=l.AccountId "
                              "WHERE l.CustId=1"));
    EXPECT_EQ(TrialBalanceMoved(tb),
              (QStringList{newcompany::AccountCode(newcompany::AccCash) + QStringLiteral(" 138.00/0.00/138.00/0.00"),
                           cashCustomer + QStringLiteral(" 138.00/138.00/0.00/0.00"),
                           newcompany::AccountCode(newcompany::AccVat) + QStringLiteral(" 0.00/18.00/0.00/18.00"),
                           newcompany::AccountCode(newcompany::AccSales) + QStringLiteral(" 0.00/120.00/0.00/120.00")}));
}

// Three at 152.37 with VAT are 397.49 before VAT; 10 % off (39.75) leaves 357.74, and the
// VAT is what 457.11 less 10 %, 411.40, holds beyond it: 53.66. One of the three returned
// from the invoice is a third of each: 119.25 and 17.89, 137.14 back. VAT Totals: sales
// 357.74, returns 119.25, net 238.49, VAT 35.77 -- the documents' own figures and the
// ledger's sales, sales returns and VAT after the day is approved and posted.
TEST_P(OwnCompanyWalksTest, AReturnFromACreditSaleWithVatInThePriceAgreesWithTheLedger)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn());
    // A customer's card holds him at the first price list; the owner lets his discounts past it.
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}, {QStringLiteral("SalLowPrice"), QStringLiteral("1")}});
    const int item = Item(QStringLiteral("101"), QStringLiteral("Oud oil"), QLatin1String(owncompany::Barcode), "152.37");
    ASSERT_GT(item, 0);
    ASSERT_NO_FATAL_FAILURE(OpeningStock(item, "10", 100));
    EndOpeningBalances();
    ASSERT_NO_FATAL_FAILURE(NewCustomer());
    Shown.clear();
    // The credit sale window: the customer's code, the item's, three of it, 10 % off in the
    // line's discount column (a new company's invoices show it, as the demo's do).
    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the credit sale window");
    f->EdtOwnerCode->selectAll();
    Type(f->EdtOwnerCode, QStringLiteral("1001"));
    Key(f->EdtOwnerCode, Qt::Key_Return);
    TItemsGridManager *g = f->GridManager();
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("101"));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("3"));
    Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QStringLiteral("10"));
    ExpectShown("the line");
    Key(f, Qt::Key_S, Qt::ControlModifier);
    const qint64 invoice = f->SaleDoc()->DocId();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the credit sale saved", invoice));
    const QString number = f->SaleDoc()->Data()->DocCode();
    CloseChildren();
    const auto figures = [this](qint64 Doc) {
        return Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(CustomerDue - VatValue, 2), ROUND(VatValue, 2), "
                                     "ROUND(CustomerDue, 2)) FROM docs_sales WHERE DocId=%1")
                          .arg(Doc));
    };
    ASSERT_EQ(figures(invoice), QStringLiteral("357.74|53.66|411.40"));

    auto *r = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesInvRetDept")));
    ASSERT_NE(r, nullptr);
    ExpectShown("the return window");
    ASSERT_TRUE(PickSourceInvoice(r, 303, number, {}));
    ExpectShown("the invoice taken");
    Main()->activateWindow();
    Settle();
    Cell(r->GridItems, r->GridManager()->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
    ExpectShown("one of the three");
    Key(r, Qt::Key_S, Qt::ControlModifier);
    const qint64 ret = r->SaleDoc()->DocId();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the return saved", ret));
    CloseChildren();
    EXPECT_EQ(figures(ret), QStringLiteral("119.25|17.89|137.14"));

    ApproveTheDay(false, {"MnuSalesRevew"});
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocId IN (%1, %2) AND Posted=1").arg(invoice).arg(ret)),
              QStringLiteral("2"));
    EXPECT_EQ(Ledger(newcompany::AccSales), QStringLiteral("357.74"));
    EXPECT_EQ(Ledger(newcompany::AccSalesReturns), QStringLiteral("-119.25"));
    EXPECT_EQ(Ledger(newcompany::AccVat), QStringLiteral("35.77"));

    const QStringList rows = VatTotalsShown();
    EXPECT_EQ(rows, QStringList{(Arabic() ? QStringLiteral("15.00|مبيعات|") : QStringLiteral("15.00|Sales|"))
                                + QStringLiteral("357.74|119.25|238.49|35.77")});
    CloseChildren();
}

// A credit return made from an invoice of two lines (1 Cardamom at 43.70, 2 Sukkari dates at
// 57.50, VAT included): the cursor on the cardamom, a right click on the second row's number
// and "Delete line" from its menu take the dates off; the return is saved with the cardamom
// alone, 43.70 back to the customer.
TEST_P(OwnCompanyWalksTest, DeleteLineFromTheSecondRowsMenuOfAReturnDeletesThatRow)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn());
    const int cardamom = Item(QStringLiteral("102"), QStringLiteral("Cardamom 250 g"), QStringLiteral("6281000020029"), "38");
    const int dates = Item(QStringLiteral("103"), QStringLiteral("Sukkari dates 1 kg"), QStringLiteral("6281000020036"), "50");
    ASSERT_GT(cardamom, 0);
    ASSERT_GT(dates, 0);
    ASSERT_NO_FATAL_FAILURE(OpeningStock(cardamom, "10", 20));
    ASSERT_NO_FATAL_FAILURE(OpeningStock(dates, "10", 30));
    EndOpeningBalances();
    ASSERT_NO_FATAL_FAILURE(NewCustomer());
    Shown.clear();
    TSale_DocFormBase *f = CreditSaleTo(QStringLiteral("1001"));
    ASSERT_NE(f, nullptr);
    TItemsGridManager *g = f->GridManager();
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("102"));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 2, QStringLiteral("103"));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 2, QStringLiteral("2"));
    ExpectShown("the invoice's lines");
    Key(f, Qt::Key_S, Qt::ControlModifier);
    const qint64 invoice = f->SaleDoc()->DocId();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the credit sale saved", invoice));
    const QString number = f->SaleDoc()->Data()->DocCode();
    CloseChildren();
    // What a document holds: each line's item code and quantity, and the amount due.
    const auto goods = [this](qint64 Doc) {
        return Scalar(QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(CONCAT(i.ItemCode, 'x', ROUND(dd.UnitQty, 0)) "
                                     "ORDER BY dd.DetId) FROM doc_det dd JOIN stor_items i ON i.ItemId=dd.ItemId WHERE "
                                     "dd.DocId=%1), '|', (SELECT ROUND(CustomerDue, 2) FROM docs_sales WHERE DocId=%1))")
                          .arg(Doc));
    };
    ASSERT_EQ(goods(invoice), QStringLiteral("102x1,103x2|158.70"));

    auto *r = dynamic_cast<TSale_DocFormBaseReturn *>(ClickMenu(QStringLiteral("MnuSalesInvRetDept")));
    ASSERT_NE(r, nullptr);
    ExpectShown("the return window");
    ASSERT_TRUE(PickSourceInvoice(r, 303, number, {}));
    ExpectShown("the invoice taken");
    Main()->activateWindow();
    Settle();
    ASSERT_EQ(r->SaleDoc()->Items()->Count(), 2);
    const guitest::GridDriver d{r->GridItems};
    d.GoTo(r->GridManager()->FieldIndexToGridCol(sgfQty), 1);
    d.RightClick(0, 2);
    QMenu *menu = r->GridManager()->PopupMenu();
    ASSERT_TRUE(menu && menu->isVisible()) << "no menu on the row's number";
    QAction *del = menu->findChild<QAction *>(QStringLiteral("MnuGridItem1"));
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->text(), Arabic() ? QStringLiteral("حذف السطر") : QStringLiteral("Delete line"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(del).center());
    Settle();
    ExpectShown("the line deleted");
    ASSERT_EQ(r->SaleDoc()->Items()->Count(), 1);
    EXPECT_EQ(r->GridItems->CellText(r->GridManager()->FieldIndexToGridCol(sgfCode), 1), QStringLiteral("102"));
    Key(r, Qt::Key_S, Qt::ControlModifier);
    const qint64 ret = r->SaleDoc()->DocId();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the return saved", ret));
    EXPECT_EQ(goods(ret), QStringLiteral("102x1|43.70"));
    CloseChildren();
}

// A new customer's card shows the salesman it is stored with (a customer of every branch
// starts with the general salesman, on his own terms); the credit sale window proposes the
// due date again from the terms of each customer chosen: the owner's 30 days for a
// customer he serves, the invoice's own date for a customer allowed no credit, whose save
// is then refused naming those terms, not the 30 days of the customer chosen before.
TEST_P(OwnCompanyWalksTest, ACustomerIsStoredAsItsCardShowsAndTheDueDateFollowsTheCustomerChosen)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn());
    const int item = Item(QStringLiteral("101"), QStringLiteral("Oud oil"), QLatin1String(owncompany::Barcode), "152.37");
    ASSERT_GT(item, 0);
    ASSERT_NO_FATAL_FAILURE(OpeningStock(item, "10", 100));
    EndOpeningBalances();
    Shown.clear();
    ASSERT_NO_FATAL_FAILURE(NewCustomer(QStringLiteral("1001"), QStringLiteral("Al Nakheel"), "0"));
    ASSERT_NO_FATAL_FAILURE(NewCustomer(QStringLiteral("1002"), QStringLiteral("Al Waha"), "0", Owner()));

    // The window opens on the cash customer, on the owner's terms.
    auto *f = dynamic_cast<TSale_DocFormBase *>(ClickMenu(QStringLiteral("MnuSalesInvDept")));
    ASSERT_NE(f, nullptr);
    ExpectShown("the credit sale window");
    const int day = f->SaleDoc()->Data()->DocDate();
    EXPECT_EQ(f->EdtPayDate->GetMyDate(), day + 30);
    const std::pair<const char *, int> chosen[] = {{"1001", 0}, {"1002", 30}, {"1001", 0}};
    for (const auto &[code, days] : chosen) {
        SCOPED_TRACE(code);
        TypeCustomer(f, QLatin1String(code));
        EXPECT_EQ(f->EdtPayDate->GetMyDate(), day + days) << DateToStr(f->EdtPayDate->GetMyDate()).toStdString();
    }
    TItemsGridManager *g = f->GridManager();
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("101"));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("1"));
    ExpectShown("the line");
    Key(f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f->SaleDoc()->DocId(), 0) << "a customer allowed no credit bought on credit";
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const QString pmDay = MsgText(QStringLiteral("PmDay"));
    ASSERT_FALSE(pmDay.isEmpty());
    EXPECT_TRUE(Shown.first().startsWith(pmDay.left(pmDay.indexOf(QLatin1Char('%'))))) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(Arabic() ? QStringLiteral("مؤسسة Al Nakheel") : QStringLiteral("Al Nakheel")));
    EXPECT_TRUE(Shown.first().contains(QStringLiteral(" 0 "))) << Shown.first().toStdString();
    Shown.clear();
    CloseChildren();
}

// The owner sells on credit as the demo's salesman does: the invoice shows a line's discount
// in percent, its VAT and its total with VAT, and his discount goes down to the item's
// second price. Three at 152.37 less 5 % (144.75 each, above 140.00) are saved: 457.11 less
// 22.86 is 434.25, VAT 65.14, 499.39 owed; less 10 % (137.13 each) is refused in money's
// terms.
TEST_P(OwnCompanyWalksTest, TheOwnersCreditSaleShowsTheDemosColumnsAndTakesHisDiscount)
{
    ASSERT_NO_FATAL_FAILURE(OwnCompanyLoggedIn());
    const int item =
        Item(QStringLiteral("101"), QStringLiteral("Oud oil"), QLatin1String(owncompany::Barcode), "152.37", "140");
    ASSERT_GT(item, 0);
    ASSERT_NO_FATAL_FAILURE(OpeningStock(item, "10", 100));
    EndOpeningBalances();
    Shown.clear();
    ASSERT_NO_FATAL_FAILURE(NewCustomer(QStringLiteral("1001"), QStringLiteral("Al Nakheel"), "30", Owner()));
    TSale_DocFormBase *f = CreditSaleTo(QStringLiteral("1001"));
    ASSERT_NE(f, nullptr);
    ExpectShown("the credit sale window");
    EXPECT_EQ(f->EdtMan->text(), Owner());
    TItemsGridManager *g = f->GridManager();
    for (const int field : {int(spfDisc1P), 26, int(spfValueVat)}) {
        SCOPED_TRACE(field);
        const int col = g->FieldIndexToGridCol(field);
        ASSERT_GE(col, 0) << "no such column";
        EXPECT_GT(f->GridItems->ColWidths(col), 0);
    }
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfCode), 1, QStringLiteral("101"));
    Cell(f->GridItems, g->FieldIndexToGridCol(sgfQty), 1, QStringLiteral("3"));
    Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QStringLiteral("10"));
    ExpectShown("the line");
    Key(f, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f->SaleDoc()->DocId(), 0);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const QString limit = MsgText(QStringLiteral("PricLimit"));
    EXPECT_TRUE(Shown.first().startsWith(limit.left(limit.indexOf(QLatin1Char('%'))))) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(QStringLiteral(" 137.13 "))) << Shown.first().toStdString();
    EXPECT_TRUE(Shown.first().contains(QStringLiteral(" 140.00"))) << Shown.first().toStdString();
    Shown.clear();
    Cell(f->GridItems, g->FieldIndexToGridCol(spfDisc1P), 1, QStringLiteral("5"));
    Key(f, Qt::Key_S, Qt::ControlModifier);
    ExpectShown("the credit sale saved", {QStringLiteral("MsgSaved")});
    const qint64 sale = f->SaleDoc()->DocId();
    ASSERT_GT(sale, 0);
    CloseChildren();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(CustomerDue - VatValue, 2), ROUND(VatValue, 2), "
                                    "ROUND(CustomerDue, 2)) FROM docs_sales WHERE DocId=%1")
                         .arg(sale)),
              QStringLiteral("434.25|65.14|499.39"));
}

// A pharmacy of one's own: ten of B1 and ten of B2 bought at 8.00 (160.00, VAT 24.00); three
// of B1 sold at the till at 10.00 (30.00, VAT 4.50, 34.50 in cash); a count finds six of B1
// and ten of B2 and its shortage takes the one missing from B1. The day approved and posted:
// the purchases are owed to the cash supplier (184.00), the cash customer paid 34.50 into
// the cash safe; the count moves the stock, not the ledger (the goods reach the final
// accounts at their cost).
TEST_P(OwnPharmacyWalkTest, AMedicineBoughtSoldCountedAndPostedByBatch)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    if (!AppLocalConfig)
        AppLocalConfig = new TLocalConfig();
    AppLocalConfig->SetValue(QStringLiteral("IsPharma"), QStringLiteral("1"));
    StartProgram();
    ExpectShown("the first log-in");
    EndOpeningBalances();
    const quint32 med = Medicine();
    ASSERT_GT(med, 0u);
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    ASSERT_NO_FATAL_FAILURE(Buy(med, QStringLiteral("B1"), today + 200));
    ASSERT_NO_FATAL_FAILURE(Buy(med, QStringLiteral("B2"), today + 300));
    ASSERT_EQ(Batches(med), QStringLiteral("B1:10,B2:10|20"));

    // The till: the medicine scanned by its barcode (no pack's code), its batch chosen among
    // those offered (B1, the first to expire, comes first), its quantity and pack typed in
    // their cells, F5.
    {
        auto *f = dynamic_cast<TSale_FormPOS_Pharma *>(ClickMenu(QStringLiteral("MnuSalesPos")));
        ASSERT_NE(f, nullptr) << "the pharmacy's till did not open";
        ExpectShown("the till");
        QStringList offered;
        guitest::onNextModal([&offered](QWidget *w) {
            auto *d = qobject_cast<TStore_DlgSelectBatchStock *>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            for (int r = 0; r < d->GridBatches->rowCount(); ++r)
                offered << d->GridBatches->item(r, 0)->text() + QLatin1Char(':') + d->GridBatches->item(r, 2)->text();
            QTest::keyClick(d->GridBatches, Qt::Key_Return);
        });
        ScanAtTill(f, {QStringLiteral("6281000030011")});
        EXPECT_EQ(offered, (QStringList{QStringLiteral("B1:10"), QStringLiteral("B2:10")}));
        // The desktop gives the keyboard back to the window the question closed over.
        f->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f->window()));
        ExpectShown("the scan");
        ASSERT_EQ(f->GetPOSDoc()->Items()->Count(), 1);
        EXPECT_EQ(f->GetPOSDoc()->Items()->Items(0)->BatchNo(), QStringLiteral("B1"));
        TItemsGridManager *g = f->GridManager();
        for (const auto &[field, text] : {std::pair{int(sgfQty), QStringLiteral("3")},
                                          std::pair{int(sgfMedicineSN), QStringLiteral("SN1")}}) {
            ASSERT_GE(g->FieldIndexToGridCol(field), 0) << field;
            Cell(f->GridItems, g->FieldIndexToGridCol(field), 1, text);
        }
        ExpectShown("the line");
        ASSERT_EQ(f->EdtCustDue->text(), QStringLiteral("34.50"));
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        ExpectShown("the sale"); // the till saves without a word
        ASSERT_GT(LastDoc(304), before) << "not saved";
        CloseChildren();
    }
    EXPECT_EQ(Batches(med), QStringLiteral("B1:7,B2:10|17"));

    // The count: six of B1 and ten of B2 on its sheet, finished and its shortage settled.
    {
        auto *f = dynamic_cast<TStore_FrmDocFormInventoryNew *>(ClickMenu(QStringLiteral("MenuInventory")));
        ASSERT_NE(f, nullptr);
        f->DoCtrlKey('S');
        Settle();
        ASSERT_GT(f->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        TStore_FrmDocSubInventory *s = f->SubForm();
        ASSERT_NE(s, nullptr);
        const auto col = [s](int Id) { return s->GridManager()->FieldIndexToGridCol(Id); };
        const guitest::GridDriver d{s->GridItems};
        const std::pair<const char *, const char *> counted[] = {{"B1", "6"}, {"B2", "10"}};
        for (int i = 0; i < 2; ++i)
            for (const auto &[field, text] : {std::pair{int(sgfCode), QStringLiteral("M1")},
                                              std::pair{int(sgfBatchNo), QString::fromLatin1(counted[i].first)},
                                              std::pair{int(sgfQty), QString::fromLatin1(counted[i].second)}}) {
                d.GoTo(col(field), i + 1);
                d.Type(text);
                d.Key(Qt::Key_Return);
            }
        s->DoCtrlKey('S');
        Settle();
        ASSERT_GT(s->Doc()->DocId(), 0) << Shown.join(QLatin1Char('|')).toStdString();
        QTest::mouseClick(f->BtnFinish, Qt::LeftButton);
        Settle();
        QTest::mouseClick(f->BtnShortage, Qt::LeftButton);
        Settle();
        Shown.clear();
        CloseChildren();
    }
    EXPECT_EQ(Batches(med), QStringLiteral("B1:6,B2:10|16"));

    ApproveTheDay(false, {"MnuSalesRevewCashier", "MnuPurchasesRevew"});
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId IN (304, 401) AND Posted<>1")),
              QStringLiteral("0"));
    auto *tb = ShowTrialBalance();
    ASSERT_NE(tb, nullptr);
    const auto party = [this](int Id) {
        return Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_customer l JOIN acc_dalil a ON a.AccountId=l.AccountId "
                                     "WHERE l.CustId=%1")
                          .arg(Id));
    };
    using namespace newcompany;
    EXPECT_EQ(TrialBalanceMoved(tb),
              (QStringList{AccountCode(AccCash) + QStringLiteral(" 34.50/0.00/34.50/0.00"),
                           party(1) + QStringLiteral(" 34.50/34.50/0.00/0.00"),
                           AccountCode(AccVat) + QStringLiteral(" 24.00/4.50/19.50/0.00"),
                           party(2) + QStringLiteral(" 0.00/184.00/0.00/184.00"),
                           AccountCode(AccPurchases) + QStringLiteral(" 160.00/0.00/160.00/0.00"),
                           AccountCode(AccSales) + QStringLiteral(" 0.00/30.00/0.00/30.00")}));
}

// The demo's branch e-invoices through its unit and prints its till receipts with a layout
// of its own; logged off into a company of one's own (whose branch has the same id and no
// unit), a till sale is saved without an e-invoice and without a word, and its preview is
// the program's own receipt, not the demo's layout.
TEST_P(LogOffWalksTest, TheDemosUnitAndLayoutStayInTheDemo)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(MakeEinvoiceUnit());
    const int layout = NewLayout(QStringLiteral("WALK1"), 304);
    ASSERT_GT(layout, 0);
    ASSERT_NO_FATAL_FAILURE(ChooseLayout(304, layout));
    // In the demo: the till's sale is signed by the unit, and its preview is the chosen
    // layout (never designed, which it says).
    ASSERT_NO_FATAL_FAILURE(BuyFromAlWaha({{"1001", "5"}}));
    {
        TSale_FormBasePOS *f = TillWithScans({QStringLiteral("6281000010011")});
        ASSERT_NE(f, nullptr);
        const qint64 before = LastDoc(304);
        Key(f, Qt::Key_F5);
        ExpectShown("the demo's sale"); // the till saves without a word
        ASSERT_GT(LastDoc(304), before) << "not saved";
        CloseChildren();
    }
    const qint64 demoSale = LastDoc(304);
    EXPECT_FALSE(StoredXml(demoSale).isEmpty()) << "the demo's unit signed nothing";
    EXPECT_EQ(PreviewOfTillSale(demoSale), QString());
    ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
    EXPECT_EQ(Shown[0], MsgText(QStringLiteral("DocLayoutEmpty"))
                            .arg(GetParam() == loArabic ? QStringLiteral("إيصالنا WALK1") : QStringLiteral("Our receipt WALK1")));
    Shown.clear();

    // The new company, made from the demo, then the demo logged off into it.
    const QString demo = DbName;
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    DbName = demo;
    ASSERT_TRUE(Engine->OpenDatabase(demo));
    StartProgram();
    ASSERT_NE(GetEGS_Machine(), nullptr) << "the demo's unit is the workstation's";
    ASSERT_NO_FATAL_FAILURE(LogOffIntoOwn());

    const int item = Item(QStringLiteral("101"), QStringLiteral("Saffron 1 g"), QLatin1String(owncompany::Barcode), "40");
    ASSERT_GT(item, 0);
    EndOpeningBalances();
    Shown.clear();
    const qint64 sale = SellAtTill({QLatin1String(owncompany::Barcode)}, QStringLiteral("46.00"));
    ASSERT_GT(sale, 0) << Shown.join('|').toStdString();
    ExpectShown("the sale in the new company");
    EXPECT_EQ(GetEGS_Machine(), nullptr) << "the demo's unit is taken for the new company's";
    EXPECT_EQ(StoredXml(sale), QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices")), QStringLiteral("0"));
    // The program's own receipt, with the sale's number.
    const QString roll = PreviewOfTillSale(sale);
    ExpectShown("the new company's receipt");
    EXPECT_TRUE(Holds(roll, Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(sale)))) << roll.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, OwnCompanyWalksTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(OwnCompanyWalksTest);
INSTANTIATE_TEST_SUITE_P(Languages, OwnPharmacyWalkTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
INSTANTIATE_TEST_SUITE_P(Languages, LogOffWalksTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
