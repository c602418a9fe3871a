// Eight workstations saving issues of one item at the same moment, each on its own
// connection: the stock never goes below zero where the document type refuses it; a
// receipt deleted meanwhile makes none of them fail.

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "StoreDocsTestDb.h"
#include "support/TestDbEngine.h"

namespace {

using namespace storetest;

TEST_F(StoreDocsTest, ConcurrentIssuesNeverDriveStockBelowZero)
{
    constexpr int Workers = 8;
    const quint32 a = Item(QStringLiteral("A1"));
    // Stock 8: four issues of 2 fit, the other four must be refused.
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 8, 3.0}}), 0);

    std::vector<std::unique_ptr<TEngineMySql>> engines;
    std::vector<std::unique_ptr<TTestStoreModule>> modules;
    for (int i = 0; i < Workers; ++i) {
        auto e = Workstation();
        ASSERT_NE(e, nullptr);
        auto m = Module(TypeIssue, e.get());
        TStoreDetItem *l = m->Doc()->Items()->Add(a);
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromDouble(2));
        engines.push_back(std::move(e));
        modules.push_back(std::move(m));
    }

    std::latch start(Workers);
    std::atomic<int> saved{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Workers; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            try {
                if (modules[size_t(i)]->Doc()->Save())
                    ++saved;
            } catch (...) {
            }
        });
    }
    for (std::thread &t : threads)
        t.join();

    EXPECT_EQ(saved.load(), 4);
    EXPECT_EQ(Stock(a), QStringLiteral("8 0 3.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT -SUM((UnitQty+BonusQty)*UnitFactor*Effect) FROM doc_det WHERE Effect<0")),
              QStringLiteral("8.0000"));
    // Every refused workstation heard why; the numbers of the saved ones follow each other.
    int refused = 0;
    for (const auto &m : modules)
        refused += m->Notified.contains(seMinusStock) ? 1 : 0;
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT OutDocCounter FROM stor_stores WHERE StoreId=1")), QStringLiteral("45"));
    modules.clear();
    engines.clear();
}

TEST_F(StoreDocsTest, DeletingAReceiptWhileIssuesOfItsItemAreSavedFailsNone)
{
    constexpr int Issues = 6;
    const quint32 a = Item(QStringLiteral("A1"));
    ASSERT_GT(SaveDoc(TypeReceipt, {{a, 12, 3.0}}), 0);
    const qint64 late = SaveDoc(TypeReceipt, {{a, 6, 3.0}});
    ASSERT_GT(late, 0);

    // Six issues of 2 (12) and the delete of the second receipt (6): in any order every one
    // fits, since a deletion may leave the stock below zero.
    std::vector<std::unique_ptr<TEngineMySql>> engines;
    std::vector<std::unique_ptr<TTestStoreModule>> modules;
    for (int i = 0; i <= Issues; ++i) {
        auto e = Workstation();
        ASSERT_NE(e, nullptr);
        if (i == Issues) {
            auto m = Module(TypeReceipt, e.get());
            ASSERT_TRUE(m->Doc()->Load(late));
            modules.push_back(std::move(m));
        } else {
            auto m = Module(TypeIssue, e.get());
            TStoreDetItem *l = m->Doc()->Items()->Add(a);
            ASSERT_NE(l, nullptr);
            l->SetUnitQty(Money::fromDouble(2));
            modules.push_back(std::move(m));
        }
        engines.push_back(std::move(e));
    }

    std::latch start(Issues + 1);
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int i = 0; i <= Issues; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            try {
                TDoc *d = modules[size_t(i)]->Doc();
                if (i == Issues ? d->Delete() : d->Save())
                    ++done;
            } catch (...) {
            }
        });
    }
    for (std::thread &t : threads)
        t.join();

    EXPECT_EQ(done.load(), Issues + 1);
    EXPECT_EQ(Stock(a), QStringLiteral("12 0 3.0000"));
    modules.clear();
    engines.clear();
}

} // namespace
