// Two workstations give back one invoice line at the same moment, each on its own connection:
// what is left to return is checked again while each return saves, under a hold of the
// invoice line, so the two never give back more than the line sold. A sale's return and a
// purchase made back from its invoice alike, for an item and for a service (which holds no
// stock row two saves could meet on).

#include <QThread>
#include <atomic>
#include <optional>
#include <gtest/gtest.h>
#include <thread>

#include "TradeTestDb.h"
#include "documents/CacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/TransactionGuard.h"
#include "documents/Doc.h"
#include "stores/docs/StoreModule.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/TradeMoney.h"

namespace {

using namespace tradetest;
using trademoney::Whole;

class ReturnsAtOnceTest : public TradeDbTest
{
protected:
    void SetUp() override
    {
        TradeDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // A return of a sales invoice, and a purchase made back from a purchase invoice.
        ASSERT_EQ(Exec(QStringLiteral(
                      "INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                      "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter, DependentOn) VALUES "
                      "(306, '306', 'مرتجع فاتورة', 'Invoice return', 3, 1, 1, '#####', 0, 393222, 0, 301), "
                      "(402, '402', 'مرتجع مشتريات', 'Purchase return', 4, -1, -1, '#####', 4, 393222, 0, 401)")),
                  2);
        // The source invoice is read by a module of the program's registry, on the work engine.
        RegisterSaleModule();
        RegisterPurchaseModule();
        Work.Install(WorkDbEngine, Engine.get());
        // The man of the sales, picked when a module asks.
        ManId = Worker(QStringLiteral("C1"), 5, 1);
        Man.Install(SalePurchHooks::FSelectWorkMan, [this](TUserDataType) -> TCacheSalesMan * {
            auto *men = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
            return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(ManId)) : nullptr;
        });
    }

    // Whether the connection of that id waits for a lock another transaction holds, by the
    // server's own account of its transactions, made when asked.
    bool LockWaiting(const QString &ConnectionId)
    {
        TDbObject db(Engine.get());
        const QString status = db.GetValue(QStringLiteral("SHOW ENGINE INNODB STATUS"), 2).toString();
        const qsizetype from = status.indexOf(QLatin1String("\nTRANSACTIONS\n"));
        if (from < 0)
            return false;
        const QString thread = QStringLiteral("thread id %1,").arg(ConnectionId);
        for (const QString &t : status.mid(from).split(QStringLiteral("---TRANSACTION")))
            if (t.contains(QLatin1String("LOCK WAIT")) && t.contains(thread))
                return true;
        return false;
    }

    // A document of Type on engine E made from the invoice Source, its one line given back in
    // Qty; its module.
    template <class M>
    std::unique_ptr<TQuietModule<M>> ReturnOf(int Type, TAbstractDbEngine *E, qint64 Source, double Qty)
    {
        auto m = MakeModule<TQuietModule<M>>(qint16(Type), E);
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc() && m->Doc()->New());
        EXPECT_TRUE(m->SetSourceDoc(Source));
        EXPECT_EQ(m->Doc()->Items()->Count(), 1);
        if (m->Doc()->Items()->Count() == 1) {
            m->Doc()->Items()->Items(0)->SetUnitQty(Money::fromDouble(Qty));
            m->Doc()->SalesData()->SimplePaymentCash();
        }
        return m;
    }

    ScopedHook<TAbstractDbEngine *> Work;
    quint32 ManId = 0;
    ScopedHook<std::function<TCacheSalesMan *(TUserDataType)>> Man;
};

TEST_F(ReturnsAtOnceTest, TwoReturnsOfOneLineAtOnceGiveBackNoMoreThanItSold)
{
    const struct
    {
        const char *Name;
        bool Purchase;
        int Nature;
    } cases[] = {
        {"a sale's return of an item", false, int(inReadyProduct)},
        {"a sale's return of a service", false, int(inService)},
        {"a purchase made back from its invoice", true, int(inReadyProduct)},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const quint32 item = Item(QStringLiteral("T%1").arg(++n), 5, 0, c.Nature);
        // The invoice: ten of the item, bought or sold.
        qint64 invoice = 0;
        {
            std::unique_ptr<TSalePurchModule> m;
            QList<int> *told = nullptr;
            if (c.Purchase) {
                auto p = MakeModule<TQuietModule<TPurchaseModule>>(qint16(TypePurchase), Engine.get());
                told = &p->Notified;
                m = std::move(p);
            } else {
                auto s = MakeModule<TQuietModule<TSaleModule>>(qint16(TypeSale), Engine.get());
                told = &s->Notified;
                m = std::move(s);
            }
            m->SetPremissions(1 | 2 | 4 | 8 | 16);
            m->UseStore(1);
            auto *d = dynamic_cast<TSalePurchDoc *>(m->Doc());
            ASSERT_TRUE(d && d->New());
            Line(d, item, 10, 5);
            d->SalesData()->SimplePaymentCash();
            ASSERT_TRUE(d->Save()) << testing::PrintToString(*told);
            invoice = d->DocId();
        }
        const QString source =
            Scalar(QStringLiteral("SELECT DetId FROM doc_det WHERE DocId=%1").arg(QString::number(invoice)));

        // Two workstations each give back six of the ten.
        auto firstDb = SecondEngine(), secondDb = SecondEngine();
        ASSERT_TRUE(firstDb && firstDb->Connected() && secondDb && secondDb->Connected());
        std::unique_ptr<TSalePurchModule> first, second;
        if (c.Purchase) {
            first = ReturnOf<TPurchaseModule>(402, firstDb.get(), invoice, 6);
            second = ReturnOf<TPurchaseModule>(402, secondDb.get(), invoice, 6);
        } else {
            first = ReturnOf<TSaleModule>(306, firstDb.get(), invoice, 6);
            second = ReturnOf<TSaleModule>(306, secondDb.get(), invoice, 6);
        }
        ASSERT_EQ(first->Doc()->Items()->Count() + second->Doc()->Items()->Count(), 2);
        const QString secondId =
            TDbObject(secondDb.get()).GetValue(QStringLiteral("SELECT CONNECTION_ID()")).toString();
        // The first save stays in its transaction (joined to one the test ends) while the
        // second saves: the second waits for it to end, then checks what is left again.
        std::atomic<bool> done{false}, secondSaved{false};
        {
            TTransactionGuard trans(firstDb.get());
            ASSERT_TRUE(first->Doc()->Save());
            std::thread there([&] {
                secondSaved = second->Doc()->Save();
                done = true;
            });
            while (!done && !LockWaiting(secondId))
                std::this_thread::yield();
            EXPECT_TRUE(trans.Commit());
            there.join();
        }
        EXPECT_FALSE(secondSaved.load()) << "both returns were saved";
        const QList<int> told = c.Purchase ? static_cast<TQuietModule<TPurchaseModule> *>(second.get())->Notified
                                           : static_cast<TQuietModule<TSaleModule> *>(second.get())->Notified;
        const QList<QVariantList> values = c.Purchase
                                               ? static_cast<TQuietModule<TPurchaseModule> *>(second.get())->NotifyValues
                                               : static_cast<TQuietModule<TSaleModule> *>(second.get())->NotifyValues;
        // Refused in the words of the check before the save, with the four left.
        ASSERT_EQ(told, QList<int>{seNoItemSorceQty});
        EXPECT_EQ(values.value(0).value(0).toDouble(), 4.0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', ROUND(SUM(UnitQty))) FROM doc_det WHERE SrcDetId=%1")
                             .arg(source)),
                  QStringLiteral("1 6"));
        first.reset();
        second.reset();
    }
}

// A return's save that waits for a lock another workstation holds (here the invoice line's
// row) past the server's lock wait is tried once more inside the save, nothing said of the
// first try: saved once the other has let go in between; when the other still holds it, the
// save stops after that one more try and says why. The server's wait is made short on the
// saving connection; the other lets go when the save pauses before its next try.
TEST_F(ReturnsAtOnceTest, AReturnThatWaitedPastTheLockWaitIsTriedOnceMore)
{
    if (Scalar(QStringLiteral("SELECT @@innodb_rollback_on_timeout")).toInt() != 0)
        GTEST_SKIP() << "this server ends the whole transaction at a lock wait (tried again as a deadlock)";
    const quint32 item = Item(QStringLiteral("LW"), 5);
    auto sale = MakeModule<TQuietModule<TSaleModule>>(qint16(TypeSale), Engine.get());
    sale->SetPremissions(1 | 2 | 4 | 8 | 16);
    sale->UseStore(1);
    ASSERT_TRUE(sale->Doc()->New());
    Line(sale->Doc(), item, 10, 5);
    sale->Doc()->SalesData()->SimplePaymentCash();
    ASSERT_TRUE(sale->Doc()->Save()) << testing::PrintToString(sale->Notified);
    const qint64 invoice = sale->Doc()->DocId();
    const QString source = Scalar(QStringLiteral("SELECT DetId FROM doc_det WHERE DocId=%1").arg(QString::number(invoice)));

    auto saver = SecondEngine(), holder = SecondEngine();
    ASSERT_TRUE(saver && saver->Connected() && holder && holder->Connected());
    ASSERT_GE(saver->ExecuteSimpleQuery(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1")), 0);
    const struct
    {
        const char *Name;
        bool LetsGo;
    } cases[] = {{"the other lets go before the second try", true}, {"the other holds on", false}};
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<TTransactionGuard> theirs(holder.get());
        ASSERT_TRUE(theirs->Ok());
        ASSERT_TRUE(TDbObject(holder.get())
                        .GetValue(QStringLiteral("SELECT DetId FROM doc_det WHERE DetId=%1 FOR UPDATE").arg(source))
                        .isValid());
        int pauses = 0;
        ScopedHook<std::function<void(int)>> pause(DocSaveHooks::FRetryPause, [&](int) {
            ++pauses;
            if (c.LetsGo)
                theirs.reset();
        });
        auto ret = ReturnOf<TSaleModule>(306, saver.get(), invoice, 2);
        const bool saved = ret->Doc()->Save();
        EXPECT_EQ(saver->TransDepth(), 0);
        EXPECT_EQ(pauses, 1) << "tried again once";
        theirs.reset();
        if (c.LetsGo) {
            ASSERT_TRUE(saved) << ret->Doc()->ErrorMsg().toStdString();
            EXPECT_TRUE(ret->Notified.isEmpty()) << testing::PrintToString(ret->Notified);
            ++stored;
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(ret->Doc()->DocId(), 0);
            EXPECT_EQ(ret->Doc()->ErrorNo(), 1205) << ret->Doc()->ErrorMsg().toStdString();
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', IFNULL(ROUND(SUM(UnitQty)), 0)) FROM doc_det WHERE "
                                        "SrcDetId=%1")
                             .arg(source)),
                  QStringLiteral("%1 %2").arg(QString::number(stored), QString::number(2 * stored)));
    }
}

// A purchase made back from its invoice is held to what each invoice line has left, as a
// sale's return is: made from the invoice it proposes what is left, and more is refused in
// the same words, with what is left.
TEST_F(ReturnsAtOnceTest, APurchaseMadeBackFromItsInvoiceGivesBackAtMostWhatIsLeft)
{
    const quint32 item = Item(QStringLiteral("PB"), 5);
    auto buy = MakeModule<TQuietModule<TPurchaseModule>>(qint16(TypePurchase), Engine.get());
    buy->SetPremissions(1 | 2 | 4 | 8 | 16);
    buy->UseStore(1);
    ASSERT_TRUE(buy->Doc()->New());
    Line(buy->Doc(), item, 10, 5);
    buy->Doc()->SalesData()->SimplePaymentCash();
    ASSERT_TRUE(buy->Doc()->Save()) << testing::PrintToString(buy->Notified);
    const qint64 invoice = buy->Doc()->DocId();

    auto first = ReturnOf<TPurchaseModule>(402, Engine.get(), invoice, 6);
    ASSERT_TRUE(first->Doc()->Save()) << testing::PrintToString(first->Notified);
    auto second = ReturnOf<TPurchaseModule>(402, Engine.get(), invoice, 5);
    EXPECT_FALSE(second->Doc()->Save());
    EXPECT_EQ(second->Notified, QList<int>{seNoItemSorceQty});
    EXPECT_EQ(second->NotifyValues.value(0).value(0).toDouble(), 4.0);
    // Made again from the invoice, its line proposes the four left, and is saved.
    auto third = MakeModule<TQuietModule<TPurchaseModule>>(qint16(402), Engine.get());
    third->SetPremissions(1 | 2 | 4 | 8 | 16);
    third->UseStore(1);
    ASSERT_TRUE(third->Doc()->New() && third->SetSourceDoc(invoice));
    ASSERT_EQ(third->Doc()->Items()->Count(), 1);
    EXPECT_EQ(third->Doc()->Items()->Items(0)->UnitQty(), Whole(4));
    third->Doc()->SalesData()->SimplePaymentCash();
    EXPECT_TRUE(third->Doc()->Save()) << testing::PrintToString(third->Notified);
}

} // namespace
