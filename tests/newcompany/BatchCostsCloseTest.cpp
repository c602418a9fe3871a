// A year close of stock kept by expiry date on the demo company, through the period-end
// window: an item kept by expiry (no medicine) bought in three batches at three costs (one
// with a bonus pack, 7.605769 a pack; one at 15.688889), one pack sold on a credit invoice
// saved with its expiry only, and a count of an item costed at 7.605769 a pack settled one
// short. The new period opens each batch once, at its own cost; its opening documents, its
// stock value and its goods in the ledger agree to the cent; and no amount the ledger
// stores, old period or new, is below the halala.

#include "DemoDayClosing.h"

#include "accounts/FinalAccounts.h"
#include "stores/StoreItem.h"
#include "stores/docs/InventoryDoc.h"
#include "trade/PurchaseModule.h"

#include <QCheckBox>

namespace batchcosts {

using namespace demoday;

class BatchCostsCloseTest : public DemoDayClosingTest
{
protected:
    quint32 ItemId(const QString &Code)
    {
        return Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1'").arg(Code)).toUInt();
    }
    // One line of a purchase: the batch, its expiry (days from today), quantity, bonus packs
    // and price.
    struct TBuy
    {
        const char *Batch;
        int Expire;
        const char *Qty, *Bonus, *Price;
    };
    // The lines bought of the item from Al Waha, saved by the purchase module.
    void Buy(const QString &Code, const std::vector<TBuy> &Lines)
    {
        auto m = MakeModule<TPurchaseModule>(qint16(401), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        TPurchaseDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(
            Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1' AND CustMainType=2")).toUInt());
        for (const TBuy &b : Lines) {
            auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(ItemId(Code)));
            ASSERT_NE(l, nullptr);
            l->SetUnitQty(Money::fromString(QLatin1String(b.Qty)));
            l->SetBonusQty(Money::fromString(QLatin1String(b.Bonus)));
            l->SetUnitPrice(QString::fromLatin1(b.Price).toDouble());
            if (*b.Batch) {
                l->SetBatchNo(QLatin1String(b.Batch));
                l->SetExpireDate(Today + b.Expire);
            }
        }
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectSaved("the purchase", d->DocId());
    }
    // The year closed through the period-end window, the new period then logged in to.
    void CloseTheYear()
    {
        DemoDayClosingTest::CloseTheYear(QStringLiteral("batchcosts"));
        if (HasFatalFailure())
            return;
        AppBaseHelper->SetWorkDb(NewPeriod);
        AppBaseHelper->GetSettings();
    }

    const int Today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
};

TEST_P(BatchCostsCloseTest, EachBatchOpensOnceAtItsOwnCostAndTheLedgerKeepsHalalas)
{
    // The item kept by expiry date, as the items window's kind "Expiry date" makes it.
    ASSERT_GT(MakeItem(QStringLiteral("1006"), QStringLiteral("عسل"), QStringLiteral("Honey"),
                       QStringLiteral("6281000010066"), 8, 20),
              0);
    {
        auto item = TStoreItem::Make<TStoreItem>();
        ASSERT_TRUE(item->Load(ItemId(QStringLiteral("1006"))));
        item->SetItemType(itExpireDate);
        item->SetStoreMethod(iwExpire);
        ASSERT_TRUE(item->Save()) << item->ErrCode;
    }
    // 25 packs and a bonus pack for 197.75 (7.605769 a pack), 8 and a bonus pack for 141.20
    // (15.688889), 10 at 13.20.
    ASSERT_NO_FATAL_FAILURE(Buy(QStringLiteral("1006"), {{"H3-2410", 200, "25", "1", "7.91"},
                                                          {"H4", 300, "8", "1", "17.65"},
                                                          {"H5", 400, "10", "0", "13.20"}}));
    // An item costed by its moving average at 7.605769 a pack, then counted one short.
    ASSERT_NO_FATAL_FAILURE(Buy(QStringLiteral("1001"), {{"", 0, "25", "1", "7.91"}}));

    // One pack sold on a credit invoice with its expiry only (no batch), as sales of such items
    // were saved: the stock takes it from H5, the batch of that expiry.
    {
        auto m = MakeModule<TSaleModule>(qint16(303), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        TSaleDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(CustomerId().toUInt());
        d->SalesData()->SetDocMan(Scalar(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='11'")).toUInt());
        d->SalesData()->SetPayDate(Today + 30);
        TStoreDetItem *l = d->Items()->Add(ItemId(QStringLiteral("1006")));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QStringLiteral("1")));
        l->SetExpireDate(Today + 400);
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectSaved("the invoice", d->DocId());
        ASSERT_GE(Exec(QStringLiteral("UPDATE doc_det SET BatchNo='' WHERE DocId=%1").arg(d->DocId())), 0);
    }

    // The count of the coffee: 25 on the shelf of the 26 in the books, settled.
    {
        auto cm = MakeModule<TInventoryModule>(qint16(DocTypeInventory), AppBaseEngine->DbEngine());
        cm->SetPremissions(31);
        cm->UseStore(1);
        ASSERT_TRUE(cm->Doc()->New());
        ASSERT_TRUE(cm->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        auto sm = MakeModule<TInventoryModuleSubDoc>(qint16(DocTypeSubInventory), AppBaseEngine->DbEngine());
        sm->SetPremissions(31);
        sm->SetWorkDoc(cm->Doc());
        ASSERT_TRUE(sm->Doc()->New());
        TStoreDetItem *l = sm->Doc()->Items()->Add(ItemId(QStringLiteral("1001")));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QStringLiteral("25")));
        ASSERT_TRUE(sm->Doc()->Save()) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(cm->Doc()->FinishInventory(true)) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_GT(cm->MakeDocFixInventory(-1, true), 0) << Shown.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(dd.UnitPrice, 6) FROM doc_det AS dd INNER JOIN docs AS d ON "
                                    "d.DocId=dd.DocId WHERE d.DocTypeId=%1 AND dd.ItemId=%2")
                         .arg(QString::number(DocTypeInventoryOut), QString::number(ItemId(QStringLiteral("1001"))))),
              QStringLiteral("7.605769"))
        << "the shortage goes out at the coffee's cost";
    const QString items = QStringLiteral("%1,%2").arg(ItemId(QStringLiteral("1001"))).arg(ItemId(QStringLiteral("1006")));
    const auto stockValue = [this, &items] {
        return Money::fromString(Scalar(QStringLiteral("SELECT ROUND(SUM(Stock * PPrice), 4) FROM stor_store_items WHERE "
                                                        "ItemId IN (%1)")
                                             .arg(items)));
    };
    const Money before = stockValue();
    // The coffee 25 x 7.605769 (190.1442), the honey 197.75 + 141.20 + 9 x 13.20.
    EXPECT_EQ(before.toString(), Money::fromString(QStringLiteral("647.8942")).toString());

    // The final accounts, opened from the menu, write the goods accounts at that value, in
    // halalas.
    ASSERT_NE(ClickMenu(QStringLiteral("MnuFinalRep")), nullptr);
    Settle();
    CloseChildren();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(AccountNameL, ' ', PrevFund) FROM acc_dalil WHERE Nature IN (-10, "
                                    "-30)")),
              QStringLiteral("Goods in stock -647.8900,Goods at the end 647.8900"));
    Shown.clear();
    ApproveTheDay(false, {"MnuSalesRevew", "MnuPurchasesRevew"});
    PostEverything();
    ASSERT_NO_FATAL_FAILURE(CloseTheYear());

    // Each batch once, at what it cost; the sale took its pack from H5.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dd.BatchNo, ':', CAST(dd.Expire AS SIGNED) - %2, ':', "
                                    "ROUND(dd.UnitQty), ':', ROUND(dd.UnitPrice, 6)) ORDER BY dd.Expire) FROM `%3`.doc_det "
                                    "AS dd INNER JOIN `%3`.docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=202 AND "
                                    "dd.ItemId=%1")
                         .arg(QString::number(ItemId(QStringLiteral("1006"))), QString::number(Today), NewPeriod)),
              QStringLiteral("H3-2410:200:26:7.605769,H4:300:9:15.688889,H5:400:9:13.200000"));
    // What the new period's opening documents move at cost, its stock value and its goods in
    // the ledger, to the cent: each the old period's stock value.
    const Money documents = Money::fromString(Scalar(
        QStringLiteral("SELECT ROUND(SUM(dd.Effect * (dd.UnitQty + dd.BonusQty) * dd.UnitCost), 4) FROM `%1`.doc_det AS dd INNER JOIN "
                       "`%1`.docs AS d ON d.DocId=dd.DocId WHERE d.DocTypeId=202")
            .arg(NewPeriod)));
    const Money ledger = -Money::fromString(Scalar(
        QStringLiteral("SELECT SUM(e.ValueL) FROM `%1`.acc_entry_det AS e INNER JOIN `%1`.acc_dalil AS a ON "
                       "a.AccountId=e.AccountId WHERE a.Nature=-10")
            .arg(NewPeriod)));
    const Money value = Money::fromString(
        Scalar(QStringLiteral("SELECT ROUND(SUM(Stock * PPrice), 4) FROM `%1`.stor_store_items").arg(NewPeriod)));
    EXPECT_EQ(documents.rounded(2).toString(), QStringLiteral("647.89"));
    EXPECT_EQ(value.rounded(2).toString(), QStringLiteral("647.89"));
    EXPECT_EQ(ledger.toString(), QStringLiteral("647.89"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(PrevFund AS DECIMAL(19,4)) FROM `%1`.acc_dalil WHERE Nature=-20").arg(NewPeriod)),
              QStringLiteral("-647.8900"));

    // No amount the ledger stores below the halala, in either period.
    for (const QString &db : {NewPeriod, DbName}) {
        SCOPED_TRACE(db.toStdString());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.acc_entry_det WHERE ValueL<>ROUND(ValueL, 2)").arg(db)),
                  QStringLiteral("0"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(AccountNameL, ' ', PrevFund) FROM `%1`.acc_dalil WHERE "
                                        "PrevFund<>ROUND(PrevFund, 2)")
                             .arg(db)),
                  QString());
    }
}

INSTANTIATE_TEST_SUITE_P(English, BatchCostsCloseTest, ::testing::Values(loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &) { return std::string("English"); });

} // namespace batchcosts
