// Item codes and barcodes are kept once: a save that would store another item's code or
// barcode is refused with the code and the item that holds it, also when another workstation
// stores it while the save runs, and automatic codes never meet.

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "StoresTestDb.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/StoreItem.h"
#include "support/TestDbEngine.h"

namespace {

using namespace storetest;

class ItemCodes : public StoresDbTest
{
protected:
    // A connection of another workstation, opened as the program opens one.
    std::unique_ptr<TEngineMySql> Workstation()
    {
        auto e = testdb::serverEngine();
        e->Connect();
        EXPECT_TRUE(e->OpenDatabase(DbName));
        return e->Connected() ? std::move(e) : nullptr;
    }
    // A new item on the engine (the work engine when none) with a code, names, prices and
    // barcodes of its base unit.
    static std::unique_ptr<TStoreItem> Typed(const QString &Code, const QString &NameA, const QStringList &Barcodes = {},
                                             TAbstractDbEngine *E = nullptr)
    {
        auto item = TStoreItem::Make<TStoreItem>(E);
        item->SetCode(Code);
        item->SetNameA(NameA);
        item->SetNameL(NameA + QStringLiteral(" L"));
        item->Units()->Items(0)->SetPPrice(M(1));
        item->Units()->Items(0)->SetPrices(0, M(2));
        for (const QString &b : Barcodes)
            item->Units()->Items(0)->Barcodes().Add(b, 0);
        return item;
    }
    // Error codes the item told, each with whether the work connection was inside a
    // transaction at that moment.
    struct Told
    {
        int Code;
        bool InTransaction;
    };
    static void Listen(TStoreItem &Item, TAbstractDbEngine *E, std::vector<Told> &Out)
    {
        Item.FOnValidateError = [E, &Out](int Code) { Out.push_back({Code, E->InTransaction()}); };
    }
};

TEST_F(ItemCodes, AnotherItemsCodeOrBarcodeIsRefusedWithTheCodeAndItsItem)
{
    ASSERT_TRUE(Typed(QStringLiteral("A1"), QStringLiteral("شاي"), {QStringLiteral("6281")})->Save());
    struct Case
    {
        const char *Code;
        QStringList Barcodes;
        int Error;
        QVariantList Values;
    };
    const Case cases[] = {
        // The code compares as the database compares it: case and trailing blanks aside.
        {"A1", {}, ieDupCode, {QStringLiteral("A1"), QStringLiteral("شاي L")}},
        {"a1", {}, ieDupCode, {QStringLiteral("a1"), QStringLiteral("شاي L")}},
        {"B1", {QStringLiteral("9"), QStringLiteral("6281")}, ieDupBarcode, {QStringLiteral("6281"), QStringLiteral("شاي L")}},
    };
    for (const Case &c : cases) {
        auto item = Typed(QLatin1String(c.Code), QStringLiteral("قهوة"), c.Barcodes);
        std::vector<Told> told;
        Listen(*item, Engine.get(), told);
        EXPECT_FALSE(item->Save()) << c.Code;
        ASSERT_EQ(told.size(), 1u) << c.Code;
        EXPECT_EQ(told[0].Code, c.Error) << c.Code;
        EXPECT_EQ(item->ErrValues, c.Values) << c.Code;
        EXPECT_EQ(ItemErrorKey(c.Error), c.Error == ieDupCode ? QStringLiteral("ErrItemCodeUsed")
                                                              : QStringLiteral("ErrUnitDupBarcode"));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items_barcode")), QStringLiteral("1"));

    // The item's own code and barcode are no duplicates; a barcode moved from one of its units
    // to another is saved.
    auto own = TStoreItem::Make<TStoreItem>();
    ASSERT_TRUE(own->Load(Scalar(QStringLiteral("SELECT ItemId FROM stor_items")).toUInt()));
    own->SetNameA(QStringLiteral("شاي أخضر"));
    EXPECT_TRUE(own->Save()) << own->ErrCode;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ItemNameA FROM stor_items")), QStringLiteral("شاي أخضر"));
}

// The other workstation stores the same code after this save checked it and before its row
// is written: the key refuses the row, the save rolls back and names the other item once
// the transaction is over.
TEST_F(ItemCodes, ACodeStoredMeanwhileByAnotherWorkstationIsRefusedAfterTheRollback)
{
    class TRacedItem : public TStoreItem
    {
    public:
        using TStoreItem::TStoreItem;
        std::function<void()> Meanwhile;
        quint32 GetNewItemId() override
        {
            if (Meanwhile)
                std::exchange(Meanwhile, nullptr)();
            return 0;
        }
    };
    auto other = Workstation();
    ASSERT_NE(other, nullptr);
    struct Case
    {
        const char *Code;
        QStringList Barcodes, OtherBarcodes;
        int Error;
    };
    const Case cases[] = {
        {"R1", {}, {}, ieDupCode},
        {"R2", {QStringLiteral("5001")}, {QStringLiteral("5001")}, ieDupBarcode},
    };
    for (const Case &c : cases) {
        auto item = TStoreItem::Make<TRacedItem>();
        item->SetCode(QLatin1String(c.Code));
        item->SetNameA(QStringLiteral("هنا"));
        item->Units()->Items(0)->SetPPrice(M(1));
        item->Units()->Items(0)->SetPrices(0, M(2));
        for (const QString &b : c.Barcodes)
            item->Units()->Items(0)->Barcodes().Add(b, 0);
        const QString otherCode = c.Error == ieDupCode ? QLatin1String(c.Code) : QStringLiteral("X") + c.Code;
        item->Meanwhile = [&] {
            auto there = Typed(otherCode, QStringLiteral("هناك"), c.OtherBarcodes, other.get());
            ASSERT_TRUE(there->Save()) << there->ErrCode;
        };
        std::vector<Told> told;
        Listen(*item, Engine.get(), told);
        EXPECT_FALSE(item->Save()) << c.Code;
        ASSERT_EQ(told.size(), 1u) << c.Code;
        EXPECT_EQ(told[0].Code, c.Error) << c.Code;
        EXPECT_FALSE(told[0].InTransaction) << c.Code;
        EXPECT_EQ(item->ErrValues.value(1).toString(), QStringLiteral("هناك L")) << c.Code;
        EXPECT_EQ(item->ItemId(), 0u) << c.Code;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE ItemNameA='هنا'")), QStringLiteral("0"));
    }
}

// Workstations saving at the same moment: with typed codes one of them stores the code and
// the others hear whose it is; with automatic codes each gets a code of its own.
TEST_F(ItemCodes, WorkstationsSavingAtOnceNeverStoreOneCodeTwice)
{
    constexpr int Workers = 6;
    // The column limits are read once, before the workstations share them.
    ASSERT_TRUE(Typed(QStringLiteral("0"), QStringLiteral("أول"))->Save());
    for (const bool automatic : {false, true}) {
        Set(QStringLiteral("ItemAutoCode"), automatic ? QStringLiteral("1") : QStringLiteral("0"));
        std::vector<std::unique_ptr<TEngineMySql>> engines;
        std::vector<std::unique_ptr<TStoreItem>> items;
        std::vector<std::vector<Told>> told(Workers);
        for (int i = 0; i < Workers; ++i) {
            auto e = Workstation();
            ASSERT_NE(e, nullptr);
            items.push_back(Typed(QStringLiteral("SAME"), QStringLiteral("صنف %1").arg(i), {}, e.get()));
            Listen(*items.back(), e.get(), told[size_t(i)]);
            engines.push_back(std::move(e));
        }
        std::latch start(Workers);
        std::atomic<int> saved{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < Workers; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                if (items[size_t(i)]->Save())
                    ++saved;
            });
        for (std::thread &t : threads)
            t.join();
        if (automatic) {
            EXPECT_EQ(saved.load(), Workers);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT ItemCode) FROM stor_items WHERE ItemCode<>'SAME' AND "
                                            "ItemNameA LIKE 'صنف %'")),
                      QString::number(Workers));
        } else {
            EXPECT_EQ(saved.load(), 1);
            int refused = 0;
            for (const auto &t : told)
                for (const Told &x : t)
                    refused += x.Code == ieDupCode && !x.InTransaction ? 1 : 0;
            EXPECT_EQ(refused, Workers - 1);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM stor_items WHERE ItemCode='SAME'")), QStringLiteral("1"));
        }
    }
}

} // namespace
