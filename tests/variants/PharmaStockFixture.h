#pragma once

// What the pharmacy's stock tests share: medicines made as the medicine items window makes
// them, batches bought by the pharmacy's purchase module, sales typed in its invoice window,
// and the store's own account of an item's batches.

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "SaleWinFixture.h"
#include "foundation/ScopedHook.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/forms/LineDialogs.h"
#include "trade/PurchaseModule.h"
#include "trade/forms/SalePurchGrid.h"
#include "variants/pharma/PharmaDocForms.h"
#include "variants/pharma/PharmaPurchaseDoc.h"
#include "variants/pharma/StoreItemDrug.h"

namespace tradetest {

class PharmaStockTest : public SaleWinTest
{
protected:
    // The messages the program names beside the stores' own (the batches' refusals), and the
    // counts of stock with their messages.
    QStringList ExtraFiles() const override
    {
        return {QStringLiteral("sql/seed/14_message_texts.sql"), QStringLiteral("sql/schema/06_stores_inventory.sql"),
                QStringLiteral("sql/seed/06_stores_inventory.sql")};
    }

    static int Col(TSale_DocFormBase *F, int Id) { return F->GridManager()->FieldIndexToGridCol(Id); }
    static TSaleDocDetails *Lines(TSale_DocFormBase *F) { return F->SaleDoc()->Items(); }
    static void EnterCode(TSale_DocFormBase *F, const QString &Code)
    {
        SaleWinTest::EnterCode(F, Col(F, sgfCode), Lines(F)->Count(), Code);
    }

    // A medicine made as the medicine items window makes it (sold by expiry date).
    quint32 Medicine(const QString &Code) { return NewItem<TStoreItemDrug>(Code); }
    // An item that is no medicine (yet), made as the items window makes it.
    quint32 PlainItem(const QString &Code) { return NewItem<TStoreItem>(Code); }
    // An item kept by expiry date that is no medicine, as the items window saves one whose
    // kind is "Expiry date" (the kind brings its store method).
    quint32 KeptByExpiry(const QString &Code)
    {
        const quint32 id = PlainItem(Code);
        auto item = TStoreItem::Make<TStoreItem>();
        EXPECT_TRUE(item->Load(id));
        item->SetItemType(itExpireDate);
        EXPECT_TRUE(item->Save()) << item->ErrCode;
        EXPECT_EQ(item->StoreMethod(), iwExpire);
        return id;
    }
    template <class TItem>
    quint32 NewItem(const QString &Code)
    {
        auto item = TStoreItem::Make<TItem>();
        item->New();
        item->SetCode(Code);
        item->SetNameA(QStringLiteral("دواء ") + Code);
        item->SetNameL(QStringLiteral("Medicine ") + Code);
        item->Units()->Items(0)->SetPPrice(Money::fromDouble(8));
        item->Units()->Items(0)->SetPrices(0, Money::fromDouble(10));
        EXPECT_TRUE(item->Save()) << item->ErrCode;
        return item->ItemId();
    }
    // A purchase of Qty of the medicine's batch, saved by the purchase module (an expired
    // batch is bought with the yes of Answer); its id, 0 when not saved.
    qint64 Buy(quint32 ItemId, const QString &Batch, int Expire, double Qty, int Date = 0, double Price = 0)
    {
        auto m = MakeModule<TPharmaPurchaseModule>(qint16(TypePurchase), Engine.get());
        m->SetPremissions(31);
        m->UseStore(1);
        auto *d = dynamic_cast<TPharmaPurchaseDoc *>(m->Doc());
        if (!d || !d->New())
            return 0;
        if (Date > 0)
            d->Data()->SetDocDate(Date);
        d->SalesData()->SetCustId(2);
        TStoreDetItem *l = d->Items()->Add(ItemId);
        if (!l)
            return 0;
        l->SetUnitQty(Money::fromDouble(Qty));
        if (Price > 0)
            l->SetUnitPrice(Price);
        l->SetBatchNo(Batch);
        l->SetExpireDate(Expire);
        return d->Save() ? d->DocId() : 0;
    }
    // What each batch of the item holds in store 1, as the store keeps it ("B1:7,B2:10").
    QString Batches(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(b, ':', q) ORDER BY b) FROM (SELECT BatchNo AS b, "
                                     "CAST(SUM(Qty) AS DOUBLE) AS q FROM stor_store_items_det WHERE StoreId=1 AND "
                                     "ItemId=%1 GROUP BY BatchNo HAVING SUM(Qty)<>0) AS t")
                          .arg(ItemId));
    }
    // The item's stock in store 1, and the sum of what its batches hold there.
    QString StockAndBatches(quint32 ItemId)
    {
        return Scalar(QStringLiteral("SELECT CONCAT(IFNULL((SELECT CAST(Stock AS DOUBLE) FROM stor_store_items WHERE "
                                     "StoreId=1 AND ItemId=%1), 0), '|', IFNULL((SELECT CAST(SUM(Qty) AS DOUBLE) FROM "
                                     "stor_store_items_det WHERE StoreId=1 AND ItemId=%1), 0))")
                          .arg(ItemId));
    }
    // Runs Step; the batches window it brings up (a medicine typed by its code with more than
    // one batch in stock) is answered with the row of Batch, or cancelled when it offers none;
    // the window then has the keyboard back, as the desktop gives it back.
    static void AnswerBatchesWith(QWidget *Window, const QString &Batch, const std::function<void()> &Step)
    {
        QTimer answerer;
        bool answered = false;
        QObject::connect(&answerer, &QTimer::timeout, [&answered, Batch] {
            auto *d = qobject_cast<TStore_DlgSelectBatchStock *>(QApplication::activeModalWidget());
            if (!d)
                return;
            answered = true;
            for (int r = 0; r < d->GridBatches->rowCount(); ++r)
                if (d->GridBatches->item(r, 0)->text() == Batch) {
                    d->GridBatches->setCurrentCell(r, 0);
                    QTest::keyClick(d->GridBatches, Qt::Key_Return);
                    return;
                }
            QTest::keyClick(d->GridBatches, Qt::Key_Escape);
        });
        answerer.start(5);
        Step();
        answerer.stop();
        if (answered) {
            Window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(Window));
        }
    }
    // A sale of the medicine in the pharmacy's invoice window: the code typed (the batch
    // chosen where batches are offered), the batch typed in its cell (when empty, the line's
    // batch is taken away: a line without one), the quantity and the pack's serial number
    // given, paid in cash.
    TSale_FrmSalesInv_Pharma *SellInWindow(const QString &Code, const QString &Qty, const QString &Batch)
    {
        auto *f = Open<TSale_FrmSalesInv_Pharma>();
        f->Sd()->SetDocMan(ManId);
        AnswerBatchesWith(f, Batch, [f, &Code] { EnterCode(f, Code); });
        if (Lines(f)->Count() != 1)
            return f;
        Lines(f)->Items(0)->SetUnitQty(Money::fromString(Qty));
        if (Batch.isEmpty()) {
            Lines(f)->Items(0)->SetBatchNo(QString());
            Lines(f)->Items(0)->SetExpireDate(0);
        } else {
            const guitest::GridDriver d{f->GridItems};
            d.GoTo(Col(f, sgfBatchNo), 1);
            d.Type(Batch);
            d.Key(Qt::Key_Return);
        }
        Lines(f)->Items(0)->SetMedicineSN(QStringLiteral("SN1"));
        f->Sd()->SimplePaymentCash();
        return f;
    }

    // The pharmacy's trade as this workstation reads it.
    ScopedHook<bool> Pharma;
};

} // namespace tradetest
