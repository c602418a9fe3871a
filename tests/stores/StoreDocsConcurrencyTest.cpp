// Eight workstations saving issues of one item at the same moment, each on its own
// connection: the stock never goes below zero where the document type refuses it.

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
        auto e = testdb::serverEngine();
        e->Connect();
        ASSERT_TRUE(e->OpenDatabase(DbName));
        e->SetMltiStatements(true);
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

} // namespace
