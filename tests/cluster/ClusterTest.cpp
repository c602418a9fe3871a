// A company on a MariaDB Galera cluster of three nodes on 127.0.0.1 (tests/galera-cluster,
// started by CTest for these tests; its first node is the tests' server, where the company
// is made as --create-demo makes it and the program runs):
//  - a COMMIT whose answer is lost, the till then moved to a node that has not applied that
//    write yet, is settled as committed: one document, not a second copy at the next save;
//  - tills spread over the nodes, refused by the cluster where they meet, save every sale:
//    the numbers gapless, the stock exact on every node;
//  - every table of a new company, and of one whose start-up gives the keys it lacked, has a
//    primary key on every node (the cluster cannot delete reliably from a table without one).
// Skipped when no cluster runs (no Galera library: scripts/deps installs galera-4). By hand:
//     cd build && ctest -R '^Cluster' --output-on-failure

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

#include "appcore/AppBaseEngine.h"
#include "appcore/StartUp.h"
#include "documents/Doc.h"
#include "documents/CacheLists.h"
#include "documents/PaymentData.h"
#include "documents/SalesCacheLists.h"
#include "fixture/NewCompany.h"
#include "foundation/Money.h"
#include "foundation/db/EngineMySql.h"
#include "stores/StoreCacheLists.h"
#include "support/CommitLosingProxy.h"
#include "support/PrintQString.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "trade/PurchSalesData.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchDoc.h"

namespace {

// The client ports of the cluster's nodes (the first is the tests' server), one a line in
// the cluster's folder.
QList<int> nodePorts()
{
    QList<int> ports;
    const QString dir = QFileInfo(qEnvironmentVariable("DUKANOR_TEST_DB_DIR")).absolutePath();
    QFile f(dir + QStringLiteral("/ports"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.trimmed().toInt() > 0)
                ports << l.trimmed().toInt();
    return ports;
}

// A point-of-sale module of a till working on a thread of its own: it shows nothing and
// counts its saves.
class TTillModule : public TSaleModule
{
public:
    using TSaleModule::TSaleModule;
    void DoNotifyUser(bool &Handled, void *, int, const QVariantList &) override { Handled = true; }
    TConfirmResult DoConfirmUser(bool &Handled, void *, int, bool, const QVariantList &) override
    {
        Handled = true;
        return crYes;
    }
    void NotifyStoreError(const QString &) override {}
    void AfterDocSave() override { ++Saves; }
    std::atomic<int> Saves{0};
};

template <typename Base>
class ClusterFixture : public Base
{
protected:
    void SetUp() override
    {
        Ports = nodePorts();
        if (Ports.size() < 3)
            GTEST_SKIP() << "no Galera cluster runs here (tests/galera-cluster needs the galera-4 library, which "
                            "scripts/deps installs)";
        Base::SetUp();
    }

    // A connection to node Node (0 the first) in the company's database, opened as the
    // tests open the program's; Causal: its reads see every write the cluster certified
    // before them (the checks read so, whatever the program does).
    std::unique_ptr<TEngineMySql> NodeEngine(int Node, bool Causal = false)
    {
        auto e = testdb::serverEngine();
        e->SetPort(Ports.value(Node));
        e->Connect();
        EXPECT_TRUE(e->Connected()) << "node " << Node + 1;
        if (Causal) {
            EXPECT_GE(e->ExecuteSimpleQuery(QStringLiteral("SET SESSION wsrep_sync_wait=1")), 0);
        }
        EXPECT_TRUE(e->OpenDatabase(this->DbName));
        return e;
    }
    static QString Value(TEngineMySql &E, const QString &Sql)
    {
        const QVariant v = E.GetValue(Sql, 0);
        return v.isNull() ? QString() : v.toString();
    }
    // The base tables of the company without a primary key on node Node, joined by blanks.
    QString TablesWithoutKey(int Node)
    {
        auto e = NodeEngine(Node, true);
        return Value(*e, QStringLiteral("SELECT IFNULL(GROUP_CONCAT(t.TABLE_NAME ORDER BY t.TABLE_NAME SEPARATOR ' '), "
                                        "'') FROM information_schema.TABLES AS t WHERE t.TABLE_SCHEMA=DATABASE() AND "
                                        "t.TABLE_TYPE='BASE TABLE' AND NOT EXISTS (SELECT 1 FROM "
                                        "information_schema.TABLE_CONSTRAINTS AS c WHERE c.TABLE_SCHEMA=t.TABLE_SCHEMA "
                                        "AND c.TABLE_NAME=t.TABLE_NAME AND c.CONSTRAINT_TYPE='PRIMARY KEY')"));
    }
    // Every table of the company with its primary key's columns, a line each, as node Node
    // has them.
    QString Keys(int Node)
    {
        auto e = NodeEngine(Node, true);
        return Value(*e, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ':', k) ORDER BY TABLE_NAME SEPARATOR "
                                        "'\\n') FROM (SELECT TABLE_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY "
                                        "ORDINAL_POSITION) AS k FROM information_schema.KEY_COLUMN_USAGE WHERE "
                                        "TABLE_SCHEMA=DATABASE() AND CONSTRAINT_NAME='PRIMARY' GROUP BY TABLE_NAME) AS "
                                        "p"));
    }

    // Every node has every table keyed, by the keys Expected.
    void ExpectKeysOnEveryNode(const QString &Expected)
    {
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_EQ(TablesWithoutKey(n), QString());
            EXPECT_EQ(Keys(n), Expected);
        }
    }

    QList<int> Ports;
};

using ClusterNewCompanyTest = ClusterFixture<newco::NewCompanyTest>;

class ClusterDemoTest : public ClusterFixture<newco::DemoCompanyTest>
{
protected:
    void TearDown() override
    {
        Tills.clear();
        ClusterFixture<newco::DemoCompanyTest>::TearDown();
    }
    quint32 Id(const QString &Sql) { return Scalar(Sql).toUInt(); }
    quint32 Coffee() { return Id(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='1001'")); }
    quint32 Cashier() { return Id(QStringLiteral("SELECT WorkerId FROM glob_workers WHERE WorkerCode='51'")); }
    // The stock of the coffee in the main store as node Node reads it after every write
    // certified before.
    QString CoffeeStock(int Node)
    {
        auto e = NodeEngine(Node, true);
        return Value(*e, QStringLiteral("SELECT SUM(Stock) FROM stor_store_items WHERE ItemId=%1").arg(Coffee()));
    }

    // Qty coffee bought from the demo supplier on the program's connection, by its saver.
    void Buy(int Qty)
    {
        const quint32 supplier =
            Id(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='1' AND CustMainType=2"));
        auto m = MakeModule<TPurchaseModule>(qint16(401), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        TPurchaseDoc *d = m->Doc();
        ASSERT_TRUE(d && d->New());
        d->SalesData()->SetCustId(supplier);
        auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(Coffee()));
        ASSERT_NE(l, nullptr);
        l->SetUnitQty(Money::fromString(QString::number(Qty)));
        ASSERT_TRUE(d->Save()) << Shown.join(QLatin1Char('|')).toStdString();
    }

    // A till's cash sale of one coffee on the point of sale, entered and not saved, on E.
    TTillModule *Sale(TAbstractDbEngine *E)
    {
        auto m = MakeModule<TTillModule>(qint16(304), E);
        m->SetPremissions(31);
        TSaleDoc *d = m->Doc();
        EXPECT_TRUE(d && d->New());
        if (!d)
            return nullptr;
        d->SalesData()->SetDocMan(Cashier());
        d->SalesData()->SetCustId(1);
        auto *l = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(Coffee()));
        EXPECT_NE(l, nullptr);
        if (!l)
            return nullptr;
        l->SetUnitQty(Money::fromString(QStringLiteral("1")));
        d->SalesData()->SimplePaymentCash();
        Tills.push_back(std::move(m));
        return Tills.back().get();
    }

    std::vector<std::unique_ptr<TTillModule>> Tills;
};

// The keys of a new company, made by the new-company script on the first node, are there on
// every node, and no table is without one.
TEST_F(ClusterNewCompanyTest, EveryTableOfANewCompanyHasAPrimaryKeyOnEveryNode)
{
    const QString keys = Keys(0);
    ASSERT_FALSE(keys.isEmpty());
    ExpectKeysOnEveryNode(keys);
}

// A company made before the three tables of the statements and entry templates had keys
// (their keys taken away on the second node), with a statement whose item names an account
// twice (an older version's import) and a template saved twice from an entry: the start-up
// of the next build gives the tables their keys, and every node holds the same rows, the
// same keys and the same numbers of the template lines, numbered in the template's order.
TEST_F(ClusterDemoTest, TheStartUpGivesAnOlderCompanyItsKeysOnEveryNode)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    const QString keys = Keys(0);
    ASSERT_EQ(TablesWithoutKey(0), QString());
    QStringList accounts;
    ASSERT_GT(SaveSumStatement(accounts), 0u);
    // What the three tables hold, with the template lines' numbers, as node Node has them.
    const auto rows = [this](int Node) {
        auto e = NodeEngine(Node, true);
        return Value(*e, QStringLiteral(
                             "SELECT CONCAT_WS(' / ', (SELECT GROUP_CONCAT(ItemId, ':', AccountId ORDER BY ItemId, "
                             "AccountId) FROM acc_statement_items), (SELECT GROUP_CONCAT(ItemId, ':', SubItemId ORDER BY "
                             "ItemId, SubItemId) FROM acc_statement_sub), (SELECT GROUP_CONCAT(DetId, ':', eTmpId, ':', "
                             "OrderIdx, ':', AccountId, ':', ValueL ORDER BY DetId) FROM acc_templates_det))"));
    };
    const QString saved = rows(0);
    // The older shape: the statement items indexed by their pair but not keyed, the template
    // lines without their id.
    {
        auto e = NodeEngine(1, true);
        for (const char *sql : {"ALTER TABLE acc_statement_items DROP PRIMARY KEY, ADD KEY IX_acc_statement_items "
                                "(ItemId, AccountId)",
                                "ALTER TABLE acc_statement_sub DROP PRIMARY KEY",
                                "ALTER TABLE acc_templates_det DROP COLUMN DetId",
                                // The repeat an older import wrote.
                                "INSERT INTO acc_statement_items (ItemId, AccountId) SELECT ItemId, AccountId FROM "
                                "acc_statement_items ORDER BY ItemId, AccountId LIMIT 1"})
            ASSERT_GE(e->ExecuteSimpleQuery(QLatin1String(sql)), 0) << sql << ": " << e->LastErrorMsg().toStdString();
        // A template saved from a two-line entry twice, with the columns the entry's saver
        // writes (the lines in the entry's order, on a template of its own).
        ASSERT_GE(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO acc_templates (eTmpCode, eTmpNameA, eTmpNameL) "
                                                       "VALUES ('T1', 'قالب', 'Template')")),
                  1);
        const QString tmp = Value(*e, QStringLiteral("SELECT MAX(eTmpId) FROM acc_templates"));
        for (int twice = 0; twice < 2; ++twice)
            ASSERT_EQ(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO acc_templates_det(eTmpId, AccountId, Discrip, "
                                                           "ValueL, OrderIdx) VALUES (%1, %2, 'Rent', 150, 1), (%1, "
                                                           "%3, 'Rent', -150, 2)")
                                                .arg(tmp, accounts[1], accounts[0])),
                      2);
    }
    EXPECT_EQ(TablesWithoutKey(2), QStringLiteral("acc_statement_items acc_statement_sub acc_templates_det"));
    // The next build's start-up.
    EXPECT_TRUE(RunUpgradeStepsOnce(QStringLiteral("the next build"))) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectKeysOnEveryNode(keys);
    const QString first = rows(0);
    // The account named twice is there once.
    EXPECT_EQ(first.section(QStringLiteral(" / "), 0, 1), saved.section(QStringLiteral(" / "), 0, 1));
    // The template's lines numbered 1, 2, ... in its order (each line of the entry twice).
    const QStringList lines = first.section(QStringLiteral(" / "), 2).split(QLatin1Char(','));
    ASSERT_GE(lines.size(), 4);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].section(QLatin1Char(':'), 0, 0).toInt(), i + 1) << lines[i].toStdString();
        if (i > 0) {
            EXPECT_LE(lines[i - 1].section(QLatin1Char(':'), 2, 2).toInt(), lines[i].section(QLatin1Char(':'), 2, 2).toInt());
        }
    }
    for (int n = 1; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(rows(n), first);
    }
}

// A till's COMMIT reaches the first node and is certified, its answer is lost, and the till
// reconnects through an address that has moved to the second node, which has not applied
// that write yet (its applier waits behind a table another write holds). The commit mark
// read there must wait for every write certified before it: the sale is saved once, and the
// cashier's next press of Save has nothing left to store.
TEST_F(ClusterDemoTest, ALostCommitSettledOnANodeBehindGivesOneDocument)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    Buy(5);
    const QString stock = CoffeeStock(0);
    const QString sales = QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=304");
    const int before = Scalar(sales).toInt();

    // A write the second node's applier will wait on: a table of the test's own there, read
    // locked by a session of the second node.
    const QString hold = QStringLiteral("hold_%1").arg(QCoreApplication::applicationPid());
    auto first = NodeEngine(0);
    ASSERT_GE(first->ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE %1").arg(hold)), 0);
    const auto dropHold = qScopeGuard([&] { first->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE %1").arg(hold)); });
    ASSERT_GE(first->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE %1.h (Id INT PRIMARY KEY)").arg(hold)), 0);
    auto holder = NodeEngine(1, true);
    auto watcher = NodeEngine(1);
    ASSERT_GE(holder->ExecuteSimpleQuery(QStringLiteral("SELECT COUNT(*) FROM %1.h").arg(hold)), 0);
    ASSERT_GE(holder->ExecuteSimpleQuery(QStringLiteral("FLUSH TABLES %1.h WITH READ LOCK").arg(hold)), 0);
    bool held = true;
    const auto release = [&] {
        if (std::exchange(held, false))
            holder->ExecuteSimpleQuery(QStringLiteral("UNLOCK TABLES"));
    };
    const auto releaseAtEnd = qScopeGuard(release);
    ASSERT_GE(first->ExecuteSimpleQuery(QStringLiteral("INSERT INTO %1.h VALUES (1)").arg(hold)), 0);

    testdb::CommitLosingProxy proxy(Ports[0]);
    ASSERT_GT(proxy.Port(), 0);
    auto till = testdb::serverEngine();
    // The till's module goes before its connection does, however the test ends.
    const auto tillFirst = qScopeGuard([this] { Tills.clear(); });
    till->SetPort(proxy.Port());
    till->Connect();
    ASSERT_TRUE(till->OpenDatabase(DbName));
    TTillModule *m = Sale(till.get());
    ASSERT_NE(m, nullptr);
    proxy.SetServerPort(Ports[1]);
    proxy.Arm(testdb::CommitLosingProxy::DropAnswerToCommit);

    std::atomic<bool> done{false};
    bool saved = false;
    std::thread save([&] {
        saved = m->Doc()->Save();
        done = true;
    });
    // The second node is let go once the till asks it about its mark (or the save is over).
    QElapsedTimer waited;
    waited.start();
    const QString asking = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID<>CONNECTION_ID() "
                                          "AND INFO LIKE '%Token=%'");
    while (!done && waited.elapsed() < 60000 && Value(*watcher, asking).toInt() == 0)
        QThread::yieldCurrentThread();
    release();
    save.join();
    EXPECT_TRUE(proxy.Fired());
    EXPECT_TRUE(saved) << "the committed sale was put back as unsaved";
    // The cashier presses Save again when the sale is still there to save.
    if (m->Doc()->DocId() == 0 || m->Doc()->Modified())
        m->Doc()->Save();
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        auto e = NodeEngine(n, true);
        EXPECT_EQ(Value(*e, sales).toInt(), before + 1);
    }
    EXPECT_EQ(CoffeeStock(2).toDouble(), stock.toDouble() - 1);
}

// Eight tills, spread over the three nodes, sell the same item at once: where they meet (the
// type's counter, the item's stock) the cluster refuses all but one, and each refused save
// is tried again. Within the program's own budget of pauses a save has at least as many
// tries as there are tills (one that lost to every other still has one left): every sale
// is saved, the numbers run without a gap and the stock falls by exactly what was sold, on
// every node.
TEST_F(ClusterDemoTest, TillsSpreadOverTheNodesSaveEverySale)
{
    constexpr int Tillers = 8, Each = 4;
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    Buy(Tillers * Each);
    const QString stock = CoffeeStock(0);
    const QString sales = QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=304");
    const int before = Scalar(sales).toInt();
    const QString lastDoc = Scalar(QStringLiteral("SELECT MAX(DocId) FROM docs"));
    // The lists the saves read are loaded before the tills start.
    CacheManager().GetListByKey(ckPayments);
    CacheManager().GetListByKey(ckVat);
    UnitsList();
    std::vector<std::unique_ptr<TEngineMySql>> engines;
    // The tills' modules go before their connections do, however the test ends.
    const auto tillsFirst = qScopeGuard([this] { Tills.clear(); });
    std::vector<std::vector<TTillModule *>> tills(Tillers);
    for (int t = 0; t < Tillers; ++t) {
        engines.push_back(NodeEngine(t % 3));
        for (int k = 0; k < Each; ++k) {
            tills[size_t(t)].push_back(Sale(engines.back().get()));
            ASSERT_NE(tills[size_t(t)].back(), nullptr);
        }
    }
    // The attempts the cluster refuses: its certification failures and the local
    // transactions its writes aborted, on every node.
    const auto clashes = [this] {
        int n = 0;
        for (int node = 0; node < 3; ++node) {
            auto e = NodeEngine(node);
            n += Value(*e, QStringLiteral("SELECT SUM(VARIABLE_VALUE) FROM information_schema.GLOBAL_STATUS WHERE "
                                          "VARIABLE_NAME IN ('WSREP_LOCAL_CERT_FAILURES', 'WSREP_LOCAL_BF_ABORTS')"))
                     .toInt();
        }
        return n;
    };
    const int clashesBefore = clashes();
    std::atomic<int> ready{0}, refused{0};
    std::vector<QString> why(Tillers);
    std::vector<std::thread> threads;
    for (int t = 0; t < Tillers; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < Tillers)
                QThread::yieldCurrentThread();
            for (TTillModule *m : tills[size_t(t)])
                if (!m->Doc()->Save()) {
                    ++refused;
                    why[size_t(t)] = QStringLiteral("%1 %2").arg(m->Doc()->ErrorNo()).arg(m->Doc()->ErrorMsg());
                }
        });
    for (std::thread &th : threads)
        th.join();
    QStringList reasons;
    for (const QString &w : why)
        if (!w.isEmpty())
            reasons << w;
    EXPECT_EQ(refused.load(), 0) << reasons.join(QLatin1Char('\n')).toStdString();
    // The tills did meet: some attempts were refused and tried again.
    EXPECT_GT(clashes(), clashesBefore);
    const QString gapless = QStringLiteral("SELECT COUNT(*) = MAX(n) - MIN(n) + 1 AND COUNT(DISTINCT n) = COUNT(*) FROM "
                                           "(SELECT CAST(REGEXP_SUBSTR(DocCode, '[0-9]+$') AS UNSIGNED) AS n FROM "
                                           "docs WHERE DocTypeId=304 AND DocId>%1) AS s")
                                .arg(lastDoc);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n + 1);
        auto e = NodeEngine(n, true);
        EXPECT_EQ(Value(*e, sales).toInt(), before + Tillers * Each - refused.load());
        EXPECT_EQ(Value(*e, gapless), QStringLiteral("1"));
        EXPECT_EQ(CoffeeStock(n).toDouble(), stock.toDouble() - (Tillers * Each - refused.load()));
    }
}

} // namespace
