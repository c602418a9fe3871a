// Transfers between stores: the pending transfer-outs a transfer-in picks from, a
// transfer-out taken once only, the same store on both sides, the review of a transfer and
// its settling, and the cost of a transfer-in following its transfer-out.

#include <gtest/gtest.h>

#include "TransfersTestDb.h"
#include "foundation/DbObject.h"
#include "stores/StockRebuilder.h"
#include "stores/StoreEngine.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDocDetails.h"

namespace {

using namespace storetest;

class StoreTransfersTest : public TransfersTest
{
};

TEST_F(StoreTransfersTest, PendingTransferOutsAreListedAndTheOnePickedIsReceivedOnce)
{
    const quint32 a = Item(QStringLiteral("T1"));
    const quint32 b = Item(QStringLiteral("T2"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 50, 4}, {b, 50, 6}}), 0);
    const qint64 out1 = SendOut(1, 2, {{a, 10}, {b, 3}});
    const qint64 out2 = SendOut(1, 2, {{a, 5}});
    ASSERT_GT(out1 * out2, 0);
    EXPECT_EQ(State(out1), QStringLiteral("1 0"));
    EXPECT_EQ(Stock(a, 1).section(QLatin1Char(' '), 1, 1), QStringLiteral("35"));

    // Both are listed in the receiving store as "[number] sending store".
    auto in = Trans(203, 2);
    const QString code1 = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(out1));
    ASSERT_EQ(in->Doc()->TransData()->OtherStores().size(), 2u);
    ASSERT_NE(Pending(in->Doc(), out1), nullptr);
    EXPECT_EQ(Pending(in->Doc(), out1)->Name, QStringLiteral("[%1] %2").arg(code1, QStringLiteral("Main store")));
    EXPECT_NE(Pending(in->Doc(), out2), nullptr);

    // Picking one takes its lines, its link and its store; saving marks it received.
    ASSERT_TRUE(static_cast<TTransDataIn *>(in->Doc()->TransData())->UseDocStore(*Pending(in->Doc(), out1)));
    ASSERT_EQ(in->Doc()->Items()->Count(), 2);
    EXPECT_EQ(in->Doc()->Items()->Items(0)->UnitQty(), M(10));
    EXPECT_EQ(in->Doc()->TransData()->Store2(), 1);
    EXPECT_EQ(in->Doc()->Data()->OtherDocId(), out1);
    ASSERT_TRUE(in->Doc()->Save()) << in->Notified.value(0);
    const qint64 in1 = in->Doc()->DocId();
    EXPECT_EQ(State(out1), QStringLiteral("2 %1").arg(in1));
    EXPECT_EQ(State(in1), QStringLiteral("0 %1").arg(out1));
    EXPECT_EQ(Stock(a, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("10"));
    // It takes the sent lines' cost.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(UnitCost AS DECIMAL(19,4)) FROM doc_det WHERE DocId=%1 AND ItemId=%2")
                         .arg(in1)
                         .arg(a)),
              QStringLiteral("4.0000"));
    // A stored transfer-in is not changed, nor is a received transfer-out.
    EXPECT_FALSE(in->Doc()->Updatable());
    auto sent = Trans(205, 1);
    ASSERT_TRUE(sent->DocLoad(out1));
    EXPECT_FALSE(sent->Doc()->Updatable());
    sent->Doc()->Items()->Items(0)->SetUnitQty(M(9));
    EXPECT_FALSE(sent->Doc()->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(SUM(UnitQty) AS DOUBLE) FROM doc_det WHERE DocId=%1").arg(out1)),
              QStringLiteral("13"));

    // A second transfer-in of the same transfer-out, picked before the first was saved,
    // fails and receives nothing.
    auto late = Trans(203, 2);
    ASSERT_NE(Pending(late->Doc(), out2), nullptr);
    auto early = Trans(203, 2);
    ASSERT_TRUE(static_cast<TTransDataIn *>(early->Doc()->TransData())->UseDocStore(*Pending(early->Doc(), out2)));
    ASSERT_TRUE(static_cast<TTransDataIn *>(late->Doc()->TransData())->UseDocStore(*Pending(late->Doc(), out2)));
    ASSERT_TRUE(early->Doc()->Save());
    EXPECT_FALSE(late->Doc()->Save());
    EXPECT_EQ(Stock(a, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("15"));
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=203")), 2);
    EXPECT_EQ(State(out2), QStringLiteral("2 %1").arg(early->Doc()->DocId()));

    // Nothing is pending any more: a new transfer-in cannot be started.
    auto none = Trans(203, 2);
    EXPECT_EQ(none->Doc()->TransData()->OtherStores().size(), 0u);
    TDocCheckStates refused;
    EXPECT_FALSE(none->CanDocNew(refused));
    QString text;
    none->TranslateError(refused, text);
    EXPECT_TRUE(text.contains(TMyErrorList::GetMsgById(QStringLiteral("NoTransfareDocs")))) << text.toStdString();
}

TEST_F(StoreTransfersTest, TheSameStoreOnBothSidesIsRefused)
{
    const quint32 a = Item(QStringLiteral("S1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 5, 1}}), 0);
    auto out = Trans(205, 1);
    // The other-store list has every store but the document's own.
    ASSERT_EQ(out->Doc()->TransData()->OtherStores().size(), 1u);
    EXPECT_EQ(out->Doc()->TransData()->OtherStores()[0].StoreId, 2);
    out->Doc()->SetOtherStore(1);
    EXPECT_EQ(out->Notified, QList<int>{2015});
    EXPECT_EQ(out->Doc()->TransData()->Store2(), 0);
    out->Doc()->Items()->Add(a)->SetUnitQty(M(1));
    EXPECT_FALSE(out->Doc()->Save());
    EXPECT_EQ(Count(QStringLiteral("docs_stores")), 0);
    out->Doc()->SetOtherStore(2);
    EXPECT_TRUE(out->Doc()->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Store1, ' ', Store2, ' ', TransState) FROM docs_stores")),
              QStringLiteral("1 2 1"));
}

TEST_F(StoreTransfersTest, AReviewRecordsTheDifferencesAndSettlingEndsThem)
{
    const quint32 a = Item(QStringLiteral("R1"));
    const quint32 box = Item(QStringLiteral("R2"), 12);
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 100, 1}, {box, 100, 1}}), 0);

    struct Case
    {
        const char *Name;
        std::vector<std::pair<quint32, double>> Sent;
        std::function<void(TStoreDocDetails *)> Change;
        QString State;
        QString Rows; // item code: sent/received
    };
    const std::vector<Case> cases = {
        {"identical", {{a, 4}, {a, 2}}, {}, QStringLiteral("3"), QString()},
        {"a line missing", {{a, 4}, {box, 1}}, [](TStoreDocDetails *L) { L->Remove(0); }, QStringLiteral("4"),
         QStringLiteral("R1:4/0")},
        {"less received", {{a, 4}}, [](TStoreDocDetails *L) { L->Items(0)->SetUnitQty(M(3)); }, QStringLiteral("4"),
         QStringLiteral("R1:4/3")},
        {"a line more", {{a, 4}}, [&](TStoreDocDetails *L) { L->Add(box)->SetUnitQty(M(2)); }, QStringLiteral("4"),
         QStringLiteral("R2:0/2")},
        // Lines of one item are matched one by one: one received as sent first, else the
        // later lines first.
        {"two of one item", {{a, 5}, {a, 2}}, [](TStoreDocDetails *L) { L->Items(1)->SetUnitQty(M(1)); },
         QStringLiteral("4"), QStringLiteral("R1:2/1")},
        {"two of one item, both changed", {{a, 5}, {a, 2}},
         [](TStoreDocDetails *L) {
             L->Items(0)->SetUnitQty(M(4));
             L->Items(1)->SetUnitQty(M(1));
         },
         QStringLiteral("4"), QStringLiteral("R1:5/1,R1:2/4")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const qint64 out = SendOut(1, 2, c.Sent);
        const qint64 in = Receive(2, out, c.Change);
        ASSERT_GT(out * in, 0);
        ASSERT_TRUE(CheckDocTransfare(out, in));
        EXPECT_EQ(State(out), c.State + QStringLiteral(" %1").arg(in));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT(si.ItemCode, ':', t.SrcQty, '/', t.DstQty) "
                                        "ORDER BY t.DetId), '') FROM doc_trans_deviance AS t INNER JOIN stor_items AS "
                                        "si ON si.ItemId=t.ItemId WHERE t.DocId=%1")
                             .arg(out)),
                  c.Rows);
        // A second review of the same transfer changes nothing.
        EXPECT_FALSE(CheckDocTransfare(out, in));
        EXPECT_EQ(Count(QStringLiteral("doc_trans_deviance"), QStringLiteral("DocId=%1").arg(out)),
                  c.Rows.isEmpty() ? 0 : int(c.Rows.count(QLatin1Char(',')) + 1));
    }

    // A line sent in a unit of 12 and received in full: no difference.
    {
        auto m = Trans(205, 1);
        m->Doc()->SetOtherStore(2);
        TStoreDetItem *l = m->Doc()->Items()->Add(box);
        ASSERT_NE(l, nullptr);
        l->SetUnitId(2);
        l->SetUnitQty(M(2));
        ASSERT_EQ(l->UnitFactor(), 12);
        ASSERT_TRUE(m->Doc()->Save());
        const qint64 out = m->Doc()->DocId();
        const qint64 in = Receive(2, out);
        ASSERT_TRUE(CheckDocTransfare(out, in));
        EXPECT_EQ(State(out), QStringLiteral("3 %1").arg(in));
    }

    // Settling: a transfer with differences becomes 5, one never received 6.
    const qint64 differs = Scalar(QStringLiteral("SELECT MIN(DocId) FROM docs_stores WHERE TransState=4")).toLongLong();
    const qint64 pending = SendOut(1, 2, {{a, 1}});
    ASSERT_TRUE(StoreEngine::MarkTransfareDiffAsTreated(4, differs));
    ASSERT_TRUE(StoreEngine::MarkTransfareDiffAsTreated(1, pending));
    EXPECT_EQ(State(differs).left(1), QStringLiteral("5"));
    EXPECT_EQ(State(pending), QStringLiteral("6 0"));
}

TEST_F(StoreTransfersTest, ATransferInWaitsForCostingWhenItsTransferOutCostsAgain)
{
    const quint32 a = Item(QStringLiteral("C1"));
    auto receipt = [&](int Day, double Price) {
        auto m = Module(TypeReceipt);
        m->Doc()->Data()->SetDocDate(m->Doc()->Data()->DocDate() + Day);
        m->Doc()->Items()->Add(a)->SetUnitQty(M(10));
        m->Doc()->Items()->Items(0)->SetUnitPrice(Price);
        EXPECT_TRUE(m->Doc()->Save());
        Modules.push_back(std::move(m));
    };
    receipt(-5, 4);
    const qint64 out = SendOut(1, 2, {{a, 10}});
    const qint64 in = Receive(2, out);
    ASSERT_GT(in, 0);
    const QString inCost = QStringLiteral("SELECT CONCAT(CAST(UnitCost AS DECIMAL(19,4)), ' ', IsDirty) FROM doc_det "
                                          "WHERE DocId=%1")
                               .arg(in);
    EXPECT_EQ(Scalar(inCost), QStringLiteral("4.0000 0"));
    // A receipt of 10 @ 8 dated before the transfer: the transfer-out now costs 6 and
    // the transfer-in waits for its store's costing, which gives it the same.
    receipt(-10, 8);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(UnitCost AS DECIMAL(19,4)) FROM doc_det WHERE DocId=%1").arg(out)),
              QStringLiteral("6.0000"));
    EXPECT_EQ(Scalar(inCost), QStringLiteral("4.0000 1"));
    TDbObject db(Engine.get());
    ASSERT_TRUE(RebuildDirtyStoreStock(db, 2));
    EXPECT_EQ(Scalar(inCost), QStringLiteral("6.0000 0"));
    EXPECT_EQ(Stock(a, 2), QStringLiteral("10 10 6.0000"));
}

} // namespace

namespace {

using namespace storetest;

TEST_F(StoreTransfersTest, TheStartUpStepAddsTransfersToAnOlderDatabase)
{
    for (const char *t : {"docs_stores", "doc_trans_deviance", "stor_divance", "docs_stores_assembly"})
        ASSERT_GE(Exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t))), 0);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_doc_types WHERE DocTypeId IN (203, 205, 210)")), 0);
    TDbObject db(Engine.get());
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(UpgradeStoreTransfers(&db)) << "run " << run << ": " << db.ErrorMsg().toStdString();
    EXPECT_EQ(Count(QStringLiteral("stor_divance")), 6);
    EXPECT_EQ(Count(QStringLiteral("admn_doc_types"), QStringLiteral("DocTypeId IN (203, 205, 210)")), 3);
    EXPECT_EQ(Count(QStringLiteral("information_schema.TABLES"),
                    QStringLiteral("TABLE_SCHEMA=DATABASE() AND TABLE_NAME IN ('docs_stores', 'doc_trans_deviance', "
                                   "'docs_stores_assembly')")),
              3);
    // The seed keeps what a company changed.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE stor_divance SET DivanceNameL='Open' WHERE DivanceId=1")), 1);
    ASSERT_TRUE(UpgradeStoreTransfers(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DivanceNameL FROM stor_divance WHERE DivanceId=1")), QStringLiteral("Open"));
}

} // namespace

namespace {

using namespace storetest;

TEST_F(StoreTransfersTest, DeletingAndSettlingFollowTheTransfersState)
{
    const quint32 a = Item(QStringLiteral("D1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 50, 1}}), 0);
    auto load = [&](int Type, qint64 Id) {
        auto m = Trans(Type, Type == 205 ? 1 : 2);
        EXPECT_TRUE(m->DocLoad(Id));
        return m;
    };
    // A pending transfer-out goes; a received one stays.
    const qint64 pending = SendOut(1, 2, {{a, 1}});
    EXPECT_TRUE(load(205, pending)->Doc()->Delete());
    const qint64 out = SendOut(1, 2, {{a, 5}});
    const qint64 in = Receive(2, out);
    ASSERT_GT(in, 0);
    EXPECT_FALSE(load(205, out)->Doc()->Delete());
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocId=%1 AND Deleted=0").arg(out)), 1);
    // The transfer-in goes and its transfer-out waits again, to be received once more.
    EXPECT_TRUE(load(203, in)->Doc()->Delete());
    EXPECT_EQ(State(out), QStringLiteral("1 0"));
    EXPECT_EQ(Stock(a, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("0"));
    const qint64 again = Receive(2, out);
    ASSERT_GT(again, 0);
    EXPECT_EQ(Stock(a, 2).section(QLatin1Char(' '), 1, 1), QStringLiteral("5"));
    // Reviewed, its transfer-in stays.
    ASSERT_TRUE(CheckDocTransfare(out, again));
    EXPECT_FALSE(load(203, again)->Doc()->Delete());
    EXPECT_EQ(State(out), QStringLiteral("3 %1").arg(again));

    // A transfer shown as not received but received meanwhile is not settled as never
    // received.
    const qint64 late = SendOut(1, 2, {{a, 2}});
    ASSERT_GT(Receive(2, late), 0);
    EXPECT_FALSE(StoreEngine::MarkTransfareDiffAsTreated(1, late));
    EXPECT_EQ(State(late).left(1), QStringLiteral("2"));
}

} // namespace
