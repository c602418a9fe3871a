// Sale documents: the save of a point-of-sale invoice, the sale checks, the fraction
// discount, the credit limit, sale lines, held invoices, the note and export types, and
// several workstations selling at once; the cost at which a return comes back.

#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "TradeTestDb.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/CacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StockRebuilder.h"
#include "trade/Customer.h"
#include "trade/RegisterTrade.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/TradeConsts.h"
#include "trade/TradeMoney.h"
#include "foundation/dates/DateUtils.h"
#include "support/CommitLosingProxy.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace {

using namespace tradetest;
using trademoney::Whole;

// A sales module that records what its document tells and asks the user.
class TRecSaleModule : public TSaleModule
{
public:
    using TSaleModule::TSaleModule;
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &Values) override
    {
        Handled = true;
        Notified << MsgCode;
        NotifyValues << Values;
    }
    TConfirmResult DoConfirmUser(bool &Handled, void *, int MsgCode, bool, const QVariantList &) override
    {
        Handled = true;
        Confirms << MsgCode;
        return Answer;
    }
    void NotifyStoreError(const QString &Text) override { Texts << Text; }
    void AfterDocSave() override
    {
        ++Saves;
        if (!Quiet)
            TSaleModule::AfterDocSave();
    }
    bool Quiet = false;
    int Saves = 0;
    TConfirmResult Answer = crYes;
    QList<int> Notified;
    QList<QVariantList> NotifyValues;
    QList<int> Confirms;
    QStringList Texts;
};

class SaleDocTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        // A cashier of branch 1 for the point of sale, picked when the module asks.
        CashierId = Worker(QStringLiteral("C1"), 5, 1);
        Cashier.Install(SalePurchHooks::FSelectWorkMan, [this](TUserDataType) -> TCacheSalesMan * {
            auto *men = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
            return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(CashierId)) : nullptr;
        });
    }
    void TearDown() override
    {
        Sales.clear();
        TradeDbTest::TearDown();
    }
    TRecSaleModule *Sale(int Type, TAbstractDbEngine *E = nullptr)
    {
        auto m = MakeModule<TRecSaleModule>(qint16(Type), E ? E : Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc() && m->Doc()->New());
        Sales.push_back(std::move(m));
        return Sales.back().get();
    }
    TSaleDetItem *SaleLine(TSaleDoc *Doc, quint32 ItemId, double Qty, double Price)
    {
        return dynamic_cast<TSaleDetItem *>(Line(Doc, ItemId, Qty, Price));
    }
    qint64 LastDocId() { return Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs")).toLongLong(); }
    int Commits() { return Scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                                                 "WHERE VARIABLE_NAME='COM_COMMIT'")).toInt(); }

    quint32 CashierId = 0;
    ScopedHook<std::function<TCacheSalesMan *(TUserDataType)>> Cashier;
    std::vector<std::unique_ptr<TRecSaleModule>> Sales;
};

// A cash invoice of the point of sale: one transaction writes the document, its lines, its
// header and one cash payment; a header whose lines share 15 % is saved as the standard
// category, lines of 15 % and 0 % keep it mixed; a must-pay-cash invoice without payments
// receives one cash payment of its net.
TEST_F(SaleDocTest, APointOfSaleInvoiceIsSavedInOneTransaction)
{
    struct Case {
        const char *Name;
        double Vat2;
        bool PayFirst;
        int VatSlicId;
    };
    const Case cases[] = {{"paid, both 15 %", 15, true, 3}, {"paid, 15 % and 0 %", 0, true, 2},
                          {"must pay cash, no payment", 15, false, 3}};
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=OtherOptions|8 WHERE DocTypeId=304")), 0);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ++n;
        TRecSaleModule *m = Sale(TypeSalePOS);
        TSaleDoc *d = m->Doc();
        ASSERT_TRUE(dynamic_cast<TSaleDocPOS *>(d));
        SaleLine(d, Item(QStringLiteral("A%1").arg(n), 10, 15), 2, 10);
        SaleLine(d, Item(QStringLiteral("B%1").arg(n), 20, c.Vat2), 1, 20);
        const Money net = d->SalesData()->GetDocNet();
        if (c.PayFirst)
            d->SalesData()->SimplePaymentCash();
        const int before = Commits();
        ASSERT_TRUE(d->Save()) << m->Notified.value(0) << m->Texts.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(Commits() - before, 1);
        const qint64 id = LastDocId();
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("DocId=%1").arg(id)), 2);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', PayType, Paied = CustomerDue, VatSlicId, CustomerDue = %2) "
                                        "FROM docs_sales WHERE DocId=%1")
                             .arg(QString::number(id), net.toString())),
                  QStringLiteral("1|1|%1|1").arg(c.VatSlicId));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', COUNT(*), MIN(PmId), SUM(ValueL) = %2) FROM "
                                        "docs_sales_payments WHERE DocId=%1")
                             .arg(QString::number(id), net.toString())),
                  QStringLiteral("1|1|1"));
        EXPECT_EQ(d->DocId(), 0) << "the point of sale starts a new invoice after a save";
    }
}

// The checks of a sale header in their order: the customer, a frozen customer, the
// minimum price, the payment date.
TEST_F(SaleDocTest, TheSaleChecks)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET ShowOptions=2|256 WHERE DocTypeId=301")), 0);
    const quint32 cust = Party(QStringLiteral("K1"), 1, 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET AllowanceDays=30, PListIdMin=2 WHERE CustId=%1").arg(cust)), 0);
    const quint32 item = Item(QStringLiteral("M"), 10);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_it_units SET Price2=9 WHERE ItemId=%1").arg(item)), 0);

    TRecSaleModule *m = Sale(TypeSale);
    TSaleDoc *d = m->Doc();
    TDocSalesData *h = d->SalesData();
    h->SetCustId(cust);
    ASSERT_EQ(h->CustId(), cust);
    EXPECT_TRUE(h->CheckDocOwner());

    // The minimum price (list 2, 9.00) against the line's net unit price.
    TSaleDetItem *l = SaleLine(d, item, 2, 10);
    EXPECT_TRUE(h->ValidateItemsPrices());
    l->SetDirDisc1(M("4")); // 8.00 a piece
    EXPECT_FALSE(h->ValidateItemsPrices());
    EXPECT_EQ(m->Notified.value(0), sePricLimit);
    EXPECT_EQ(m->NotifyValues.value(0), (QVariantList{QStringLiteral("8.00"), QStringLiteral("9.00")}));
    Set(QStringLiteral("SalLowPrice"), QStringLiteral("1"));
    EXPECT_TRUE(h->ValidateItemsPrices());
    Set(QStringLiteral("SalLowPrice"), QStringLiteral("0"));
    l->SetUnitQty(Money());
    EXPECT_TRUE(l->IsValidPrice()) << "a line without quantity divides nothing";
    l->SetUnitQty(Whole(2));

    // The payment date of an unpaid invoice: after the document date, within the days.
    const int day = d->Data()->DocDate();
    m->Notified.clear();
    m->NotifyValues.clear();
    h->SetPayDate(day);
    EXPECT_FALSE(h->CheckPaymentDate());
    h->SetPayDate(day + 31);
    EXPECT_FALSE(h->CheckPaymentDate());
    h->SetPayDate(day + 30);
    EXPECT_TRUE(h->CheckPaymentDate());
    EXPECT_EQ(m->Notified, (QList<int>{sePmDay, seNotAllowPeriod}));
    // The dates as the user reads them, whose terms (the customer's) and their days.
    const QVariantList refused = m->NotifyValues.value(1);
    ASSERT_EQ(refused.size(), 4);
    EXPECT_EQ(refused.value(0).toString(), DateToStr(day + 31));
    EXPECT_EQ(refused.value(1).toString(), DateToStr(day + 30));
    EXPECT_EQ(refused.value(2).toString(), h->GetCustName());
    EXPECT_EQ(refused.value(3).toInt(), 30);

    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET Deleted=1 WHERE CustId=%1").arg(cust)), 0);
    h->SetCustId(DefCustomerId);
    h->SetCustId(cust);
    m->Notified.clear();
    EXPECT_FALSE(d->Save());
    EXPECT_EQ(m->Notified.value(0), seCustomerFrozen);
}

// The default price of a sale line: the price list, or with "SalesUseCustPrice" the
// customer's last price in the line's unit; the branch's cash customer keeps the list.
TEST_F(SaleDocTest, TheDefaultPriceOfASaleLine)
{
    const quint32 item = Item(QStringLiteral("DP"), 10);
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice, "
                                  "Price1) VALUES (%1, 2, 2, 12, 0, 100, 110)")
                       .arg(item)),
              0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, "
                                  "UnitId, Idx, CONCAT('DP-', UnitId) FROM stor_it_units WHERE ItemId=%1")
                       .arg(item)),
              2);
    // The branch's first customer is its cash customer: the one of the test comes second.
    const quint32 cash = Party(QStringLiteral("DP0"), 1, 1);
    const quint32 cust = Party(QStringLiteral("DPC"), 1, 1);
    for (quint32 id : {cash, cust}) {
        TSaleDoc *d = Sale(TypeSale)->Doc();
        ASSERT_EQ(d->DefaultCustId(), cash);
        d->SalesData()->SetCustId(id);
        SaleLine(d, item, 1, 12);
        ASSERT_TRUE(d->Save());
    }
    Set(QStringLiteral("SalesUseCustPrice"), QStringLiteral("1"));
    struct Case {
        const char *Name;
        quint32 Cust;
        quint32 Item;
        double Unit1, Unit2;
    };
    const Case cases[] = {{"last price", cust, item, 12, 144},
                          {"the cash customer", cash, item, 10, 110},
                          {"no earlier sale", cust, Item(QStringLiteral("DP2"), 7), 7, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TSaleDoc *d = Sale(TypeSale)->Doc();
        d->SalesData()->SetCustId(c.Cust);
        TSaleDetItem *l = dynamic_cast<TSaleDetItem *>(d->Items()->Add(c.Item));
        ASSERT_NE(l, nullptr);
        EXPECT_DOUBLE_EQ(l->UnitPrice(), c.Unit1);
        if (c.Unit2 > 0) {
            l->SetUnitId(2);
            EXPECT_DOUBLE_EQ(l->UnitPrice(), c.Unit2);
            // A scanned code of the dozen puts the dozen on the line with the same price,
            // the pieces' code the piece.
            for (const int unit : {2, 1}) {
                TStoreDetItem *s = d->Items()->Add(QStringLiteral("DP-%1").arg(unit));
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->UnitId(), unit);
                EXPECT_EQ(s->UnitFactor(), unit == 2 ? 12 : 1);
                EXPECT_DOUBLE_EQ(s->UnitPrice(), unit == 2 ? c.Unit2 : c.Unit1);
                EXPECT_EQ(s->PPrice(), Money::fromDouble(unit == 2 ? 100 : 10));
                // The scan brought its unit alone: the other unit comes when asked for.
                const int other = unit == 2 ? 1 : 2;
                s->SetUnitId(other);
                EXPECT_EQ(s->UnitId(), other);
                EXPECT_EQ(s->UnitFactor(), other == 2 ? 12 : 1);
                EXPECT_DOUBLE_EQ(s->UnitPrice(), other == 2 ? c.Unit2 : c.Unit1);
            }
        }
    }
    // A barcode whose unit key names another unit of the item still gives the barcode's unit.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, 2, "
                                  "Idx, 'DP-X' FROM stor_it_units WHERE ItemId=%1 AND UnitId=1")
                       .arg(item)),
              1);
    TSaleDoc *d = Sale(TypeSale)->Doc();
    d->SalesData()->SetCustId(cash);
    TStoreDetItem *x = d->Items()->Add(QStringLiteral("DP-X"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->UnitId(), 2);
    EXPECT_EQ(x->UnitFactor(), 12);
    EXPECT_DOUBLE_EQ(x->UnitPrice(), 110);
}

// The discount over the customer's percent, a debt invoice to the cash customer, and the
// payments of an invoice that must be paid in cash.
TEST_F(SaleDocTest, DiscountDebtAndPaymentChecks)
{
    const quint32 cust = Party(QStringLiteral("DC"), 1, 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET DiscountPerc=5 WHERE CustId=%1").arg(cust)), 0);
    struct Case {
        const char *Name;
        bool AllowOver;
        TConfirmResult Answer;
        bool Passes;
        int Said;
        const char *LinesDiscount;
    };
    const Case cases[] = {{"not allowed", false, crYes, false, seInvDiscountLimit1, "10"},
                          {"allowed, accepted", true, crYes, true, seInvDiscountLimit2, "10"},
                          {"allowed, refused", true, crNo, false, seInvDiscountLimit2, "5"}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=%1 WHERE DocTypeId=301")
                           .arg(c.AllowOver ? 4 | 256 : 4)),
                  0);
        TRecSaleModule *m = Sale(TypeSale);
        m->Answer = c.Answer;
        TDocSalesData *h = m->Doc()->SalesData();
        h->SetCustId(cust);
        SaleLine(m->Doc(), Item(QStringLiteral("DC%1").arg(++n), 100), 1, 100);
        h->SetItemsDiscount(M("10"));
        EXPECT_EQ(h->DiscountOver(), M("5"));
        EXPECT_EQ(h->ValidateDiscountPercent(), c.Passes);
        EXPECT_TRUE(m->Notified.contains(c.Said) || m->Confirms.contains(c.Said));
        EXPECT_EQ(m->Doc()->Items()->DirctDiscount1(), M(c.LinesDiscount));
    }

    Set(QStringLiteral("ValidateDeptCust"), QStringLiteral("1"));
    TRecSaleModule *m = Sale(TypeSale);
    TDocSalesData *h = m->Doc()->SalesData();
    SaleLine(m->Doc(), Item(QStringLiteral("DD"), 30), 1, 30);
    ASSERT_EQ(h->CustId(), m->Doc()->DefaultCustId());
    EXPECT_FALSE(h->CheckDocOwnerDebt());
    EXPECT_EQ(m->Notified.value(0), seNoDebtCust);
    h->SimplePaymentCash();
    EXPECT_TRUE(h->CheckDocOwnerDebt()) << "a paid invoice";

    // Must pay cash: a part payment leaves a debt; more than the net is refused when the
    // setting says so.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=12 WHERE DocTypeId=302")), 0);
    Set(QStringLiteral("SalesNoPaymentMore"), QStringLiteral("1"));
    m = Sale(TypeSaleDisc);
    h = m->Doc()->SalesData();
    SaleLine(m->Doc(), Item(QStringLiteral("DE"), 30), 1, 30);
    h->DoSimplePaymentCash(M("20"));
    EXPECT_FALSE(h->CheckDocPayment());
    h->DoSimplePaymentCash(M("40"));
    EXPECT_FALSE(h->CheckDocPayment());
    EXPECT_EQ(m->Notified, (QList<int>{sePmNotify, seNotifySalePymentExceeded}));
    h->DoSimplePaymentCash(M("30"));
    EXPECT_TRUE(h->CheckDocPayment());
}

// The fraction discount: the integer method, the fraction method with its step, and the
// amount typed by the user.
TEST_F(SaleDocTest, TheFractionDiscount)
{
    struct Case {
        const char *Method, *Step;
        double Price;
        const char *Typed; // the manual method's typed net
        bool Set;
        const char *Fraction, *Net;
    };
    const Case cases[] = {
        {"1", "0", 105.75, "0", true, "0.75", "105"},    {"1", "0", 105, "0", false, "0", "105"},
        {"2", "0", 12.37, "0", true, "0.02", "12.35"},   {"2", "0.03", 12.37, "0", false, "0", "12.37"},
        {"0", "0", 12.37, "12.00", true, "0.37", "12"},  {"0", "0", 12.37, "0", false, "0", "12.37"},
        {"0", "0", 12.37, "12.50", false, "0", "12.37"}, {"0", "0", 12.37, "11.30", false, "0", "12.37"},
        {"0", "0", 12.37, "12.37", false, "0", "12.37"}, {"0", "0", 12, "11.50", false, "0", "12"},
    };
    Set(QStringLiteral("SalesModifyTotal"), QStringLiteral("1"));
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("method %1 step %2 price %3 typed %4")
                         .arg(QString::fromLatin1(c.Method), QString::fromLatin1(c.Step))
                         .arg(c.Price)
                         .arg(QString::fromLatin1(c.Typed))
                         .toStdString());
        Set(QStringLiteral("SalesModifyTotalMethod"), QString::fromLatin1(c.Method));
        Set(QStringLiteral("SalesModifyTotalTrunc"), QString::fromLatin1(c.Step));
        TSaleDoc *d = Sale(TypeSale)->Doc();
        TDocSalesData *h = d->SalesData();
        SaleLine(d, Item(QStringLiteral("F%1").arg(++n), c.Price), 1, c.Price);
        const bool manual = QByteArray(c.Method) == "0";
        if (manual) {
            EXPECT_EQ(h->DoTruncate(M(c.Typed)), c.Set);
        }
        EXPECT_EQ(h->FractionDiscount(), M(c.Fraction));
        EXPECT_EQ(h->GetDocNet(), M(c.Net));
        if (manual && c.Set) {
            h->DoRecalcTotal();
            EXPECT_EQ(h->FractionDiscount(), Money()) << "a recalculation clears a typed amount";
        }
    }
}

// The credit limit: the balance after the document against the customer's limit; the
// question is asked only where the setting allows saving over the limit, and the dialog of
// the figures is shown only where the save is refused: one word per save.
TEST_F(SaleDocTest, TheCreditLimit)
{
    int dialogs = 0;
    ScopedHook<std::function<void(QWidget *, const TCustBalanceDoc &)>> hook;
    hook.Install(SalePurchHooks::DoShowCustOverlimitDialog, [&](QWidget *, const TCustBalanceDoc &) { ++dialogs; });
    struct Case {
        double PrevFund;
        const char *OverLimit;
        TConfirmResult Answer;
        bool Passes;
        int Asked;
    };
    const Case cases[] = {{-1000, "0", crYes, false, 0}, {-900, "0", crYes, true, 0},
                          {-1000, "1", crYes, true, 1},  {-1000, "1", crNo, false, 1}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(++n);
        Set(QStringLiteral("SalOverCustLimit"), QString::fromLatin1(c.OverLimit));
        const quint32 cust = Party(QStringLiteral("L%1").arg(n), 1, 1, c.PrevFund);
        ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET DeptLimit=1000 WHERE CustId=%1").arg(cust)), 0);
        TRecSaleModule *m = Sale(TypeSale);
        m->Answer = c.Answer;
        TDocSalesData *h = m->Doc()->SalesData();
        h->SetCustId(cust);
        SaleLine(m->Doc(), Item(QStringLiteral("L%1").arg(n), 50), 1, 50);
        EXPECT_EQ(h->CheckCustDeptLimit(), c.Passes);
        EXPECT_EQ(m->Confirms.count(seInvOverCreditLimit), c.Asked);
        EXPECT_EQ(m->CustBalanceDoc().AfterModify.BalanceAfter, Money::fromDouble(c.PrevFund - 50));
    }
    EXPECT_EQ(dialogs, 1);
}

// What a return line may still take back of its source line: every earlier return of it
// counts, and the line's own stored row does not.
TEST_F(SaleDocTest, TheReturnableQuantity)
{
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType, StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, "
                                  "DependentOn) VALUES (305, '305', 'مرتجع', 'Return', 3, 1, 1, '#####', 4, 393222, 301)")),
              0);
    const quint32 item = Item(QStringLiteral("R"), 5);
    TSaleDoc *src = Sale(TypeSale)->Doc();
    SaleLine(src, item, 10, 5);
    ASSERT_TRUE(src->Save());
    const quint32 srcDet = Scalar(QStringLiteral("SELECT DetId FROM doc_det WHERE DocId=%1").arg(src->DocId())).toUInt();
    auto earlierReturn = [&](int Qty) {
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO docs (DocTypeId, MainType) VALUES (305, 3)")), 0);
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO doc_det (DocId, StoreId, ItemId, UnitQty, UnitFactor, Effect, "
                                      "SrcDetId) VALUES (LAST_INSERT_ID(), 1, %1, %2, 1, 1, %3)")
                           .arg(item)
                           .arg(Qty)
                           .arg(srcDet)),
                  0);
    };
    TRecSaleModule *m = Sale(305);
    TSaleDoc *ret = m->Doc();
    ASSERT_TRUE(dynamic_cast<TSaleReturnDoc *>(ret));
    ret->Data()->SetOtherDocId(src->DocId());
    TSaleDetItem *l = SaleLine(ret, item, 1, 5);
    l->SetSrcDetId(srcDet);
    Money allowed;
    earlierReturn(4);
    EXPECT_TRUE(l->ValidateQty(allowed, Whole(6)));
    EXPECT_EQ(allowed, Whole(6));
    earlierReturn(3);
    EXPECT_FALSE(l->ValidateQty(allowed, Whole(4)));
    EXPECT_EQ(allowed, Whole(3));
}

// Held invoices: keys grow with every hold and are never given twice; a document with
// lines takes nothing back; a taken-back invoice has the totals it had.
TEST_F(SaleDocTest, HeldInvoices)
{
    TRecSaleModule *m = Sale(TypeSalePOS);
    TSaleDoc *d = m->Doc();
    TDocParkingList *p = m->DocParkingList();
    EXPECT_EQ(p->Put(d), 0u) << "nothing to hold";
    SaleLine(d, Item(QStringLiteral("H1"), 3), 2, 3);
    const Money net1 = d->SalesData()->GetDocNet();
    EXPECT_EQ(p->Put(d), 1u);
    EXPECT_EQ(d->Items()->Count(), 0);
    SaleLine(d, Item(QStringLiteral("H2"), 4), 1, 4);
    EXPECT_EQ(p->Put(d), 2u);
    SaleLine(d, Item(QStringLiteral("H3"), 5), 1, 5);
    EXPECT_FALSE(p->Get(1, d)) << "the document has a line";
    EXPECT_EQ(p->Count(), 2);
    EXPECT_EQ(d->Items()->Count(), 1);
    d->Items()->Clear();
    EXPECT_FALSE(p->Get(7, d));
    EXPECT_TRUE(p->Get(1, d));
    EXPECT_EQ(d->Items()->Count(), 1);
    EXPECT_EQ(d->SalesData()->GetDocNet(), net1);
    EXPECT_EQ(p->Put(d), 3u);
    EXPECT_EQ(p->Count(), 2);
}

// The note and export types are made on first use, and by the start-up step.
TEST_F(SaleDocTest, NoteAndExportTypesAreMadeOnFirstUse)
{
    auto types = [&] { return Count(QStringLiteral("admn_doc_types"), QStringLiteral("DocTypeId BETWEEN 321 AND 324")); };
    ASSERT_EQ(types(), 0);
    RegisterSaleModule();
    // The start-up runs the step on the program's connection.
    TAbstractDbEngine *was = WorkDbEngine;
    WorkDbEngine = Engine.get();
    const bool ran = UpgradeSteps::Run(QStringLiteral("TSaleExportDoc.CheckExportDataType"));
    WorkDbEngine = was;
    ASSERT_TRUE(ran);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', DocTypeId, DocTypeNameL, CustEffect, "
                                    "StoreEffect, DocNoFormat, IsSystem) ORDER BY DocTypeId) FROM admn_doc_types "
                                    "WHERE DocTypeId IN (323, 324)")),
              QStringLiteral("323:Export Invoice:-1:-1:{B}/#####:1,324:Return Export Invoice:1:1:{B}/#####:1"));
    TRecSaleModule *m = Sale(321);
    EXPECT_TRUE(dynamic_cast<TSaleDebtNoteDoc *>(m->Doc()));
    EXPECT_EQ(types(), 4);
    Sale(322);
    EXPECT_EQ(types(), 4);
    // A note needs its text.
    TSaleDoc *d = m->Doc();
    SaleLine(d, Item(QStringLiteral("NT"), 10), 1, 10);
    m->Notified.clear();
    EXPECT_FALSE(d->Save());
    EXPECT_EQ(m->Notified.value(0), seNoteWithoutText);
}

// Printing after a point-of-sale save comes after the commit: a failed print keeps the sale,
// unmarked; a printed one is marked.
TEST_F(SaleDocTest, PrintingAfterASave)
{
    Set(QStringLiteral("PosPrintOnSave"), QStringLiteral("1"));
    for (bool prints : {false, true}) {
        SCOPED_TRACE(prints);
        TRecSaleModule *m = Sale(TypeSalePOS);
        bool inTransaction = true;
        m->FPrintDoc = [&](TSaleModule *M) {
            inTransaction = M->GetDbEngine()->InTransaction();
            return prints;
        };
        SaleLine(m->Doc(), Item(prints ? QStringLiteral("P1") : QStringLiteral("P0"), 7), 1, 7);
        ASSERT_TRUE(m->Doc()->Save());
        EXPECT_FALSE(inTransaction);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Printed FROM docs WHERE DocId=%1").arg(LastDocId())),
                  prints ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// A workstation that must e-invoice but cannot make its e-invoice component saves nothing;
// under the zakat rules a saved sale can no longer be changed.
TEST_F(SaleDocTest, EInvoiceComponentAndZakatRules)
{
    {
        ScopedHook<std::function<bool()>> must;
        must.Install(SaleZatcaHooks::FMachineCanUseZatca, [] { return true; });
        TRecSaleModule *m = Sale(TypeSale);
        SaleLine(m->Doc(), Item(QStringLiteral("Z1"), 7), 1, 7);
        const int docs = Count(QStringLiteral("docs"));
        EXPECT_FALSE(m->Doc()->Save());
        EXPECT_EQ(m->Notified.value(0), seNoZatcaComponent);
        EXPECT_EQ(Count(QStringLiteral("docs")), docs);
    }
    Set(QStringLiteral("UseZakatSpec1"), QStringLiteral("1"));
    TRecSaleModule *m = Sale(TypeSale);
    TSaleDoc *d = m->Doc();
    SaleLine(d, Item(QStringLiteral("Z2"), 7), 1, 7);
    EXPECT_TRUE(d->Updatable());
    ASSERT_TRUE(d->Save());
    EXPECT_FALSE(d->Updatable());
    EXPECT_FALSE(d->Modified());
}

// An e-invoice component that leaves the sale's number to the end of the save (as one whose
// chain step did not run).
class TLateNumberZatca : public TZatcaDocIntegration
{
public:
    using TZatcaDocIntegration::TZatcaDocIntegration;
    bool CheckCompliance(QString &) override { return true; }
    bool ReportingOrClearance(QString &) override { return true; }
    bool TakesNumberLate() override { return true; }
};

// A sale whose save cannot end, refused at its COMMIT (a deadlock, a lock wait), its
// connection lost before the COMMIT reached the server, or its number owed at the end of the
// save refused: the caller, who does not handle the connection's errors (a till, the
// approval wizards), finds the server's number and words under a heading in the user's
// language on the document, and nothing of the sale is stored; the next save stores it whole.
TEST_F(SaleDocTest, ASaveThatCannotEndKeepsTheServersReason)
{
    testdb::CommitLosingProxy proxy(testdb::port());
    ASSERT_GT(proxy.Port(), 0);
    auto e = testdb::serverEngine();
    // The sales made on this connection go before it does, however the test ends.
    const auto salesFirst = qScopeGuard([this] { Sales.clear(); });
    e->SetPort(proxy.Port());
    e->Connect();
    ASSERT_TRUE(e->OpenDatabase(DbName));
    const quint32 item = Item(QStringLiteral("R1"), 10);
    enum Fault { AtCommit, LostBeforeCommit, LateNumber };
    const struct
    {
        const char *Name;
        Fault Kind;
        int No;
        const char *Words;
        TLangOption Lang;
    } cases[] = {
        {"deadlock at COMMIT", AtCommit, 1213, "Deadlock found when trying to get lock; try restarting transaction",
         loLatin},
        {"lock wait at COMMIT", AtCommit, 1205, "Lock wait timeout exceeded; try restarting transaction", loArabic},
        {"connection lost before COMMIT", LostBeforeCommit, 2013,
         "The connection to the server was lost before the work was committed; nothing of it was saved", loArabic},
        {"late number refused", LateNumber, 1644, "no number now", loLatin},
        {"late number refused", LateNumber, 1644, "no number now", loArabic},
    };
    const auto cleanUp = qScopeGuard([this] {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_number"));
        Helper->SetLang(loLatin);
    });
    ScopedHook<std::function<bool()>> must;
    ScopedHook<std::function<std::unique_ptr<TZatcaDocIntegration>(TSaleDoc *)>> make;
    // A deadlock at COMMIT is tried again (ASaveRefusedOverAClashIsTriedAgain): here none is left.
    ScopedHook<int> noRetry(DocSaveHooks::FRetryBudgetMs, 0);
    // (The cases of a late number come last: their component stays for the sales after.)
    const int docs = Count(QStringLiteral("docs")), lines = Count(QStringLiteral("doc_det"));
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Helper->SetLang(c.Lang);
        if (c.Kind == LateNumber) {
            must.Install(SaleZatcaHooks::FMachineCanUseZatca, [] { return true; });
            make.Install(SaleZatcaHooks::FCreateZatcaIntegration,
                         [](TSaleDoc *Doc) { return std::make_unique<TLateNumberZatca>(Doc); });
            ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER refuse_number BEFORE UPDATE ON admn_doc_types FOR EACH ROW "
                                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no number now'")),
                      0);
        } else {
            proxy.SetRefusal(c.No, "HY000", c.Words);
            proxy.Arm(c.Kind == AtCommit ? testdb::CommitLosingProxy::RefuseCommit
                                         : testdb::CommitLosingProxy::DropBeforeCommit);
        }
        TRecSaleModule *m = Sale(TypeSale, e.get());
        TSaleDoc *d = m->Doc();
        ASSERT_EQ(d->ZatcaIntegration() != nullptr, c.Kind == LateNumber);
        SaleLine(d, item, 1, 10);
        const QString counter = Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=301"));
        EXPECT_FALSE(d->Save());
        EXPECT_EQ(proxy.Fired(), c.Kind != LateNumber);
        EXPECT_EQ(e->TransDepth(), 0);
        EXPECT_EQ(d->DocId(), 0);
        EXPECT_EQ(d->ErrorNo(), c.No);
        const QString heading = c.Lang == loArabic ? QStringLiteral("أبلغ خادم قاعدة البيانات عن خطأ:")
                                                   : QStringLiteral("The database server reported an error:");
        // A clash with another workstation is said in the cashier's words first.
        const QString clash = c.No != 1213 ? QString()
                              : c.Lang == loArabic
                                  ? QStringLiteral("غيّرت محطة عمل أخرى البيانات نفسها في اللحظة نفسها؛ لم يُحفظ شيء. "
                                                   "احفظ مرة أخرى.\\n")
                                  : QStringLiteral("Another workstation changed the same data at the same moment; "
                                                   "nothing was saved. Save again.\\n");
        EXPECT_EQ(d->ErrorMsg(), clash + heading + QStringLiteral("\\n%1 - ").arg(c.No) + QString::fromUtf8(c.Words));
        EXPECT_EQ(Count(QStringLiteral("docs")), docs + stored);
        EXPECT_EQ(Count(QStringLiteral("doc_det")), lines + stored);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=301")), counter);

        proxy.Arm(testdb::CommitLosingProxy::Relay);
        ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_number")), 0);
        ASSERT_TRUE(d->Save()) << d->ErrorMsg().toStdString();
        ++stored;
        EXPECT_EQ(Count(QStringLiteral("docs")), docs + stored);
        EXPECT_EQ(Count(QStringLiteral("doc_det")), lines + stored);
        EXPECT_FALSE(Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(d->DocId())).isEmpty());
    }
}

// Another workstation's transaction clashes with a sale's save: it holds the stock row of
// the sold item and, once the sale has raised its number's counter, asks for that counter
// too (as a workstation saving in the same series). The server ends the sale's transaction
// with a deadlock (1213; the other one has written more, so it is kept), or a cluster
// refuses the sale's COMMIT (1213 answered for it). The sale is tried again and saved once,
// with the next number; with no retry left, nothing is saved, its error names the server's
// 1213 and words under the cashier's words, and the next save stores it whole. A lock wait
// refused at COMMIT on a server that keeps the transaction after one is not tried again.
TEST_F(SaleDocTest, ASaveRefusedOverAClashIsTriedAgain)
{
    testdb::CommitLosingProxy proxy(testdb::port());
    ASSERT_GT(proxy.Port(), 0);
    auto e = testdb::serverEngine();
    const auto salesFirst = qScopeGuard([this] { Sales.clear(); });
    e->SetPort(proxy.Port());
    e->Connect();
    ASSERT_TRUE(e->OpenDatabase(DbName));
    std::unique_ptr<TEngineMySql> other = SecondEngine();
    const quint32 item = Item(QStringLiteral("DL"), 10);
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock, Qty) VALUES (1, %1, 20, 20)")
                       .arg(item)),
              0);
    const struct
    {
        const char *Name;
        bool Deadlock; // else the COMMIT refused with No
        int No;
        int RetryBudgetMs;
        bool Retried;
    } cases[] = {
        {"deadlock, retried", true, 1213, 2000, true},
        {"COMMIT refused, retried", false, 1213, 2000, true},
        {"deadlock, no retry left", true, 1213, 0, false},
        // A lock wait that timed out ends only its statement on this server
        // (innodb_rollback_on_timeout off): not a clash that is tried again.
        {"lock wait at COMMIT", false, 1205, 2000, false},
    };
    const QString counterSql = QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=301");
    const QString stockSql = QStringLiteral("SELECT Stock FROM stor_store_items WHERE StoreId=1 AND ItemId=%1").arg(item);
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedHook<int> budget(DocSaveHooks::FRetryBudgetMs, c.RetryBudgetMs);
        // The other workstation: its transaction has written more than the sale will have by
        // the time they clash (commit marks it never commits) and holds the item's stock row.
        std::optional<TTransactionGuard> theirs;
        std::thread asking;
        const auto endTheirs = [&] {
            if (asking.joinable())
                asking.join();
            theirs.reset();
        };
        const auto cleanUp = qScopeGuard(endTheirs);
        int theirAnswer = 0;
        if (c.Deadlock) {
            theirs.emplace(other.get());
            ASSERT_TRUE(theirs->Ok());
            ASSERT_EQ(other->ExecuteSimpleQuery(
                          QStringLiteral("INSERT INTO docs_commit_marks (Token, MarkTime) WITH RECURSIVE n(i) AS (SELECT 1 "
                                         "UNION ALL SELECT i + 1 FROM n WHERE i < 200) SELECT UUID(), NOW() FROM n")),
                      200);
            ASSERT_TRUE(other->GetValue(stockSql + QStringLiteral(" FOR UPDATE")).isValid());
            // Once the sale holds its counter, the other asks for it (on a thread of its own:
            // it waits for the sale).
            e->SetLogCommands(true);
            e->OnLogNotify = [&, asked = false](QObject *, TSqlCommands, const QString &Sql) mutable {
                if (asked || !Sql.contains(QLatin1String("DocCounter=LAST_INSERT_ID")))
                    return;
                asked = true;
                asking = std::thread([&, Sql] { theirAnswer = other->ExecuteSimpleQuery(Sql); });
            };
        } else {
            proxy.SetRefusal(c.No, c.No == 1213 ? "40001" : "HY000",
                             c.No == 1213 ? "Deadlock found when trying to get lock; try restarting transaction"
                                          : "Lock wait timeout exceeded; try restarting transaction");
            proxy.Arm(testdb::CommitLosingProxy::RefuseCommit);
        }
        const auto unhook = qScopeGuard([&] {
            e->OnLogNotify = nullptr;
            e->SetLogCommands(false);
            proxy.Arm(testdb::CommitLosingProxy::Relay);
        });
        // The pause before the next try: the other workstation ends its work then.
        int pauses = 0;
        ScopedHook<std::function<void(int)>> pause(DocSaveHooks::FRetryPause, [&](int) {
            ++pauses;
            endTheirs();
        });
        TRecSaleModule *m = Sale(TypeSale, e.get());
        TSaleDoc *d = m->Doc();
        SaleLine(d, item, 1, 10);
        const int counter = Scalar(counterSql).toInt();
        const bool saved = d->Save();
        EXPECT_EQ(e->TransDepth(), 0);
        if (c.Deadlock) {
            EXPECT_EQ(theirs.has_value(), c.RetryBudgetMs == 0);
            endTheirs();
            // The other's wait ended when the sale's transaction was rolled back.
            EXPECT_EQ(theirAnswer, 1);
        } else {
            EXPECT_TRUE(proxy.Fired());
        }
        if (c.Retried) {
            ASSERT_TRUE(saved) << d->ErrorMsg().toStdString();
            EXPECT_EQ(pauses, 1);
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(pauses, 0);
            EXPECT_EQ(d->DocId(), 0);
            EXPECT_EQ(d->ErrorNo(), c.No);
            EXPECT_EQ(d->ErrorMsg(),
                      c.No == 1213 ? QStringLiteral("Another workstation changed the same data at the same moment; "
                                                    "nothing was saved. Save again.\\nThe database server reported an "
                                                    "error:\\n1213 - Deadlock found when trying to get lock; try "
                                                    "restarting transaction")
                                   : QStringLiteral("The database server reported an error:\\n1205 - Lock wait timeout "
                                                    "exceeded; try restarting transaction"));
            EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=301")), stored);
            EXPECT_EQ(Scalar(counterSql).toInt(), counter);
            ASSERT_TRUE(d->Save()) << d->ErrorMsg().toStdString();
        }
        ++stored;
        // One sale, with the number after the last one: none taken by a refused try is lost.
        EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=301")), stored);
        EXPECT_EQ(Count(QStringLiteral("doc_det"), QStringLiteral("ItemId=%1").arg(item)), stored);
        EXPECT_EQ(Scalar(counterSql).toInt(), counter + 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(d->DocId())).toInt(), counter + 1);
        EXPECT_EQ(Scalar(stockSql).toDouble(), 20.0 - stored);
    }
}

// With the store's cost, a unit of twelve costs twelve times the store's average cost of a
// piece, and its free stock is counted in that unit.
TEST_F(SaleDocTest, TheStoresCostOfAUnit)
{
    const quint32 item = Item(QStringLiteral("G"), 10);
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, PPrice, "
                                  "Price1, Cost) VALUES (%1, 2, 2, 12, 0, 100, 120, 99)")
                       .arg(item)),
              0);
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock, PPrice) VALUES (1, %1, 36, "
                                  "2.5)")
                       .arg(item)),
              0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT ItemId, "
                                  "UnitId, Idx, 'G-12' FROM stor_it_units WHERE ItemId=%1 AND UnitId=2")
                       .arg(item)),
              1);
    Set(QStringLiteral("SalGlobalItemCost"), QStringLiteral("1"));
    TSaleDoc *d = Sale(TypeSale)->Doc();
    TSaleDetItem *l = SaleLine(d, item, 1, 120);
    // The unit the line starts with, and one changed to, one scanned.
    EXPECT_DOUBLE_EQ(l->GetUnitCost(), 2.5);
    l->SetUnitId(2);
    ASSERT_EQ(l->UnitFactor(), 12);
    EXPECT_DOUBLE_EQ(l->GetUnitCost(), 30);
    EXPECT_EQ(l->WorkUnit()->ItemStock(), Whole(3));
    auto *s = dynamic_cast<TSaleDetItem *>(d->Items()->Add(QStringLiteral("G-12")));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->UnitFactor(), 12);
    EXPECT_DOUBLE_EQ(s->GetUnitCost(), 30);
    EXPECT_EQ(s->WorkUnit()->ItemStock(), Whole(3));
}

// Eight workstations sell the same item at once: every invoice gets its own number, the
// stock falls by what was saved, and a type that forbids selling beyond stock sells no more
// than there is.
TEST_F(SaleDocTest, EightWorkstationsSellAtOnce)
{
    for (bool outOfStock : {true, false}) {
        SCOPED_TRACE(outOfStock);
        ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=%1 WHERE DocTypeId=304")
                           .arg(outOfStock ? 4 : 0)),
                  0);
        const quint32 item = Item(outOfStock ? QStringLiteral("W1") : QStringLiteral("W2"), 10);
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Stock, Qty) VALUES (1, %1, 5, 5)")
                           .arg(item)),
                  0);
        std::vector<std::unique_ptr<TEngineMySql>> engines;
        std::vector<TRecSaleModule *> modules;
        for (int i = 0; i < 8; ++i) {
            engines.push_back(SecondEngine());
            TRecSaleModule *m = Sale(TypeSalePOS, engines.back().get());
            m->Quiet = true;
            SaleLine(m->Doc(), item, 1, 10);
            modules.push_back(m);
        }
        std::atomic<int> ready{0};
        std::vector<int> saved(8, 0);
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                while (ready < 8)
                    QThread::yieldCurrentThread();
                saved[size_t(i)] = modules[size_t(i)]->Doc()->Save() ? 1 : 0;
            });
        for (std::thread &t : threads)
            t.join();
        int n = 0;
        for (int s : saved)
            n += s;
        EXPECT_EQ(n, outOfStock ? 8 : 5);
        const QString lines = QStringLiteral("ItemId=%1 AND Effect=-1").arg(item);
        EXPECT_EQ(Count(QStringLiteral("doc_det"), lines), n);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Stock FROM stor_store_items WHERE StoreId=1 AND ItemId=%1").arg(item))
                      .toDouble(),
                  5.0 - n);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT d.DocCode) = COUNT(*) FROM docs AS d INNER JOIN doc_det "
                                        "AS dd ON dd.DocId=d.DocId WHERE dd.ItemId=%1")
                             .arg(item)),
                  QStringLiteral("1"));
        for (TRecSaleModule *m : modules)
            std::erase_if(Sales, [m](const auto &p) { return p.get() == m; });
    }
}

// A sales return brings its units back at what they cost when they went out: the cost of the
// sale line it names, or the item's cost at the return's date when it names none; never at
// its own price. Bought 10 at 8, sold 3; a return of 1 at 9 leaves the average at 8. Then
// 8 more bought at 11 (average 9.5): a return of the first sale's line comes back at 8.
TEST_F(SaleDocTest, AReturnEntersStockAtTheCostOfWhatWentOut)
{
    // The source invoice is read by a module of the program's registry, on the work engine.
    RegisterSaleModule();
    ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, Engine.get());
    // 305 stands alone, 306 returns a sales invoice (301).
    ASSERT_EQ(Exec(QStringLiteral(
                  "INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                  "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter, DependentOn) VALUES "
                  "(305, '305', 'مرتجع مبيعات', 'Sales return', 3, 1, 1, '#####', 0, 393222, 0, 0), "
                  "(306, '306', 'مرتجع فاتورة', 'Invoice return', 3, 1, 1, '#####', 0, 393222, 0, 301)")),
              2);
    const quint32 item = Item(QStringLiteral("RC"), 10);
    const auto buy = [&](double Qty, double Price) {
        auto m = MakeModule<TPurchaseModule>(qint16(TypePurchase), Engine.get());
        m->SetPremissions(31);
        m->UseStore(1);
        Line(m->Doc(), item, Qty, Price);
        ASSERT_TRUE(m->Doc()->Save());
    };
    const auto sell = [&](int Type, double Qty, double Price) -> qint64 {
        TRecSaleModule *m = Sale(Type);
        SaleLine(m->Doc(), item, Qty, Price);
        m->Doc()->SalesData()->SimplePaymentCash();
        EXPECT_TRUE(m->Doc()->Save()) << m->Notified.value(0) << m->Texts.join(QLatin1Char(';')).toStdString();
        return LastDocId();
    };
    const auto average = [&] {
        return Scalar(QStringLiteral("SELECT CAST(PPrice AS DECIMAL(19,4)) FROM stor_store_items WHERE StoreId=1 AND "
                                     "ItemId=%1")
                          .arg(item));
    };
    const auto lineCost = [&](qint64 DocId) {
        return Scalar(QStringLiteral("SELECT CAST(UnitCost / UnitFactor AS DECIMAL(19,4)) FROM doc_det WHERE DocId=%1")
                          .arg(DocId));
    };

    buy(10, 8);
    const qint64 sale = sell(TypeSale, 3, 10);
    EXPECT_EQ(lineCost(sale), QStringLiteral("8.0000"));
    const qint64 free = sell(305, 1, 9);
    EXPECT_EQ(lineCost(free), QStringLiteral("8.0000"));
    EXPECT_EQ(average(), QStringLiteral("8.0000"));

    buy(8, 11);
    EXPECT_EQ(average(), QStringLiteral("9.5000"));
    TRecSaleModule *m = Sale(306);
    ASSERT_TRUE(m->SetSourceDoc(sale));
    ASSERT_EQ(m->Doc()->Items()->Count(), 1);
    TSaleDetItem *l = m->Doc()->Items()->Items(0);
    EXPECT_NE(l->SrcDetId(), 0u);
    l->SetUnitQty(Whole(1));
    m->Doc()->SalesData()->SimplePaymentCash();
    ASSERT_TRUE(m->Doc()->Save()) << m->Notified.value(0) << m->Texts.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(lineCost(LastDocId()), QStringLiteral("8.0000"));
    // (16 x 9.5 + 8) / 17
    EXPECT_EQ(average(), QStringLiteral("9.4118"));
    // And one naming no line now comes back at that average.
    const qint64 last = sell(305, 1, 12);
    EXPECT_EQ(lineCost(last), QStringLiteral("9.4118"));
    EXPECT_EQ(average(), QStringLiteral("9.4118"));

    // The item worked out again from its first line gives the same figures.
    TDbObject db(Engine.get());
    ASSERT_TRUE(RebuildItemStock(db, item, 1, false));
    EXPECT_EQ(lineCost(free), QStringLiteral("8.0000"));
    EXPECT_EQ(lineCost(last), QStringLiteral("9.4118"));
    EXPECT_EQ(average(), QStringLiteral("9.4118"));
}

// The invoice's cost is each line's quantity times its item's cost, the cost taken at the
// decimal value its double reads as, rounded once to four decimals. Typed costs sit at their
// halves (1.015 x 0.25 is 0.25375, 0.2538; the double product lies below it, also on large
// quantities), an average of an odd division too (1 + 1 + 1.045 over 3); a repeating average
// stays whole on large quantities (100,000 for 30,000 sold whole is 100,000, where eight
// decimals of the cost would leave 99,999.9999). The document's own figure and the saved one.
TEST_F(SaleDocTest, TheInvoiceCostsWhatItsItemsCostAsTheyRead)
{
    Set(QStringLiteral("PriceCurrencyDigits"), QStringLiteral("4"));
    struct Lot {
        double Qty, Price;
    };
    struct Case {
        const char *Name;
        std::vector<Lot> Bought;
        std::vector<double> Sold;
        const char *Cost;
    };
    const Case cases[] = {
        {"typed 1.015", {{4, 1.015}}, {0.25}, "0.2538"},
        {"typed 1.015, two lines", {{4, 1.015}}, {0.25, 0.25}, "0.5076"},
        {"typed 2.675, large", {{1, 2.675}}, {10000.25}, "26750.6688"},
        {"typed 1.005, large", {{1, 1.005}}, {50000.75}, "50250.7538"},
        {"average of three", {{1, 1}, {1, 1}, {1, 1.045}}, {0.25}, "0.2538"},
        {"average of thirds, large", {{10000, 3}, {20000, 3.5}}, {30000}, "100000.0000"},
        {"average of sevenths, large", {{30000, 1}, {40000, 1.5}}, {70000}, "90000.0000"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const quint32 item = Item(QStringLiteral("DC%1").arg(++n), 10);
        for (const Lot &lot : c.Bought) {
            auto m = MakeModule<TPurchaseModule>(qint16(TypePurchase), Engine.get());
            m->SetPremissions(31);
            m->UseStore(1);
            Line(m->Doc(), item, lot.Qty, lot.Price);
            ASSERT_TRUE(m->Doc()->Save());
        }
        TRecSaleModule *m = Sale(TypeSale);
        TSaleDoc *d = m->Doc();
        for (double qty : c.Sold)
            SaleLine(d, item, qty, 10);
        EXPECT_EQ(d->Items()->ItemsCost().toString(), Money::fromString(QString::fromLatin1(c.Cost)).toString());
        d->SalesData()->SimplePaymentCash();
        ASSERT_TRUE(d->Save()) << m->Notified.value(0) << m->Texts.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCost FROM docs_sales WHERE DocId=%1").arg(LastDocId())),
                  QString::fromLatin1(c.Cost));
    }
}

// A line's money is worked out on the decimal values of its price and quantity and rounded
// once, half to even: the price to the price digits, the price with VAT from it, the value
// to the currency's digits, the VAT to the currency's digits; the saved invoice holds the same.
// Prices of 2 or 4 digits, before VAT or with VAT (then the price before VAT has 5 digits,
// and a quantity typed after the price works it out again from the value with VAT). The
// last rows are prices whose binary value lies a hair off a half.
TEST_F(SaleDocTest, LineMoneyIsWorkedOutOnDecimalValues)
{
    struct Case {
        const char *Price, *Qty;
        int Digits;
        bool WithVat, QtyLast;
        // the line's value, then doc_det: UnitPrice|UnitPriceVAT|VatValue; docs_sales:
        // DocTotal|VatValue|CustomerDue
        const char *Line, *Doc;
    };
    const Case cases[] = {
        {"0.1", "3", 4, false, false, "0.3|0.1|0.115|0.0400", "0.3000|0.0400|0.3400"},
        {"1.005", "1", 4, false, false, "1|1.005|1.1558|0.1500", "1.0000|0.1500|1.1500"},
        {"2.675", "1", 4, false, false, "2.68|2.675|3.0762|0.4000", "2.6800|0.4000|3.0800"},
        {"19.99", "3", 4, false, false, "59.97|19.99|22.9885|9.0000", "59.9700|9.0000|68.9700"},
        {"0.07", "100", 4, false, false, "7|0.07|0.0805|1.0500", "7.0000|1.0500|8.0500"},
        {"1.15", "100", 4, false, false, "115|1.15|1.3225|17.2500", "115.0000|17.2500|132.2500"},
        {"1.15", "100", 4, true, false, "100|1|1.15|15.0000", "100.0000|15.0000|115.0000"},
        {"2.675", "1", 2, false, false, "2.68|2.68|3.08|0.4000", "2.6800|0.4000|3.0800"},
        {"1.015", "1", 2, false, false, "1.02|1.02|1.17|0.1500", "1.0200|0.1500|1.1700"},
        {"0.5", "3", 2, false, false, "1.5|0.5|0.58|0.2200", "1.5000|0.2200|1.7200"},
        {"0.6", "2.5", 2, true, false, "1.3|0.52174|0.6|0.2000", "1.3000|0.2000|1.5000"},
        {"0.17", "0.125", 2, true, true, "0.02|0.147478|0.17|0.0000", "0.0200|0.0000|0.0200"},
    };
    // (Prices below the item's list price are not what is looked at here.)
    Set(QStringLiteral("SalLowPrice"), QStringLiteral("1"));
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Price) + " x " + c.Qty + (c.WithVat ? " with VAT" : "") + " digits " +
                     std::to_string(c.Digits));
        Set(QStringLiteral("PriceCurrencyDigits"), QString::number(c.Digits));
        Set(QStringLiteral("SalesVatInPrice"), c.WithVat ? QStringLiteral("1") : QStringLiteral("0"));
        TRecSaleModule *m = Sale(TypeSale);
        TSaleDoc *d = m->Doc();
        auto *l = dynamic_cast<TSaleDetItem *>(d->Items()->Add(Item(QStringLiteral("LM%1").arg(++n), 1, 15)));
        ASSERT_NE(l, nullptr);
        const Money qty = M(c.Qty);
        if (!c.QtyLast)
            l->SetUnitQty(qty);
        l->SetUnitPrice(QString::fromLatin1(c.Price).toDouble());
        if (c.QtyLast)
            l->SetUnitQty(qty);
        d->SalesData()->SimplePaymentCash();
        ASSERT_TRUE(d->Save()) << m->Notified.value(0) << m->Texts.join(QLatin1Char(';')).toStdString();
        const QString id = QString::number(LastDocId());
        EXPECT_EQ(l->QtyValue().toString() + QLatin1Char('|')
                      + Scalar(QStringLiteral("SELECT CONCAT_WS('|', UnitPrice, UnitPriceVAT, VatValue) FROM doc_det "
                                              "WHERE DocId=%1").arg(id)),
                  QString::fromLatin1(c.Line));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', DocTotal, VatValue, CustomerDue) FROM docs_sales WHERE "
                                        "DocId=%1").arg(id)),
                  QString::fromLatin1(c.Doc));
    }
}

// The discount beyond the customer's own percent is one rule, worked out on amounts: the
// given discount less the percent of the total, to the currency's digits. The customer's own
// discount (double-click on the discount) is never beyond it; a cent beyond it on a large
// total is.
TEST_F(SaleDocTest, TheDiscountBeyondTheCustomersPercent)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_doc_types SET OtherOptions=4 WHERE DocTypeId=301")), 0);
    struct Case {
        const char *Total, *Percent, *Own, *Given, *Over;
    };
    const Case cases[] = {{"100", "5", "5", "10", "5"},
                          {"10000000", "5", "500000", "500000.01", "0.01"},
                          {"33.35", "10", "3.34", "3.34", "0"},
                          {"33.45", "10", "3.34", "3.36", "0.02"},
                          {"100", "7.3", "7.3", "7.31", "0.01"}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Total) + " at " + c.Percent + " %");
        const quint32 cust = Party(QStringLiteral("DO%1").arg(++n), 1, 1);
        ASSERT_GE(Exec(QStringLiteral("UPDATE sal_customers SET DiscountPerc=%1 WHERE CustId=%2")
                           .arg(QString::fromLatin1(c.Percent), QString::number(cust))),
                  1);
        TRecSaleModule *m = Sale(TypeSale);
        TDocSalesData *h = m->Doc()->SalesData();
        h->SetCustId(cust);
        SaleLine(m->Doc(), Item(QStringLiteral("DO%1").arg(n), 1), 1, QString::fromLatin1(c.Total).toDouble());
        ASSERT_EQ(h->ItemsTotal(), M(c.Total));
        h->UseCustomerDiscount();
        EXPECT_EQ(h->ItemsDiscount(), M(c.Own));
        EXPECT_EQ(h->DiscountOver(), Money());
        EXPECT_TRUE(h->ValidateDiscountPercent());
        h->SetItemsDiscount(M(c.Given));
        EXPECT_EQ(h->DiscountOver(), M(c.Over));
        EXPECT_EQ(h->ValidateDiscountPercent(), M(c.Over) == Money());
    }
}

} // namespace
