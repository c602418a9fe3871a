// Store document lines with the barcode decoder and serial numbers: a scale barcode gives
// the line its quantity, and a serial that cannot be received rolls the whole save back.

#include <gtest/gtest.h>

#include "StoreDocsTestDb.h"
#include "stores/StoreDetSerials.h"

namespace {

using namespace storetest;

// A receipt type whose documents use serial numbers.
class TSerialStoreDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    bool CanUseSerialNo() override { return true; }
};

class TSerialStoreModule : public TTestStoreModule
{
public:
    using TTestStoreModule::TTestStoreModule;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TSerialStoreDoc>(this, DocType); }
};

class StoreDocsParts : public StoreDocsTest
{
protected:
    void SetUp() override
    {
        StoreDocsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RunSqlFile(*Engine, QStringLiteral("sql/schema/06_stores_serials.sql")));
    }
};

TEST_F(StoreDocsParts, AScaleBarcodeGivesTheLineItsQuantity)
{
    // A money scale: 1250 hundredths at 5.00 a unit.
    const quint32 a = SaveItem(QStringLiteral("1234567"), QStringLiteral("جبن"), 5.0, 5.0);
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=2, ScaleType=1 WHERE ItemId=%1").arg(a)), 0);
    auto m = Module(TypeIssueNeg);
    TStoreDetItem *l = m->Doc()->Items()->Add(QStringLiteral("1234567012509"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->ItemIdValue(), a);
    EXPECT_EQ(l->UnitQty(), Money::fromDouble(2.5));
    // A value part that is no number finds nothing.
    EXPECT_EQ(m->Doc()->Items()->Add(QStringLiteral("12345670A2509")), nullptr);
    EXPECT_TRUE(m->Notified.contains(seItemCodeNotExists));
}

TEST_F(StoreDocsParts, AReceivedSerialThatExistsRollsTheSaveBack)
{
    const quint32 a = Item(QStringLiteral("S1"));
    ASSERT_GE(Exec(QStringLiteral("UPDATE stor_items SET ItemType=3 WHERE ItemId=%1").arg(a)), 0);
    auto receive = [&](const QString &Serial, TSerialStoreModule *&Kept) {
        auto m = MakeModule<TSerialStoreModule>(qint16(TypeReceipt), Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc()->New());
        TStoreDetItem *l = m->Doc()->Items()->Add(a);
        EXPECT_NE(l, nullptr);
        l->SerialsList()->Add(std::make_unique<TStoreDetItemSerial>(Serial));
        l->SetUnitQty(Money::fromDouble(1));
        const bool ok = m->Doc()->Save();
        Kept = m.get();
        Modules.push_back(std::move(m));
        return ok;
    };
    TSerialStoreModule *first = nullptr, *second = nullptr;
    ASSERT_TRUE(receive(QStringLiteral("SN1"), first));
    const QString stock = Stock(a);
    const int docs = Count(QStringLiteral("docs")), lines = Count(QStringLiteral("doc_det"));
    EXPECT_FALSE(receive(QStringLiteral("SN1"), second));
    ASSERT_EQ(second->Texts.size(), 1);
    EXPECT_EQ(second->Texts.at(0), QStringLiteral("Serial aleardy exists for this product"));
    EXPECT_EQ(Count(QStringLiteral("docs")), docs);
    EXPECT_EQ(Count(QStringLiteral("doc_det")), lines);
    EXPECT_EQ(Stock(a), stock);
    EXPECT_EQ(second->Doc()->DocId(), 0);
}

} // namespace
