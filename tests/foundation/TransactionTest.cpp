#include <gtest/gtest.h>

#include <poll.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "foundation/DbObject.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/db/TransactionGuard.h"
#include "support/CommitLosingProxy.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/PrivateServer.h"
#include "support/TestEnv.h"

// Transactions against the real server: a write of a document (a header and its lines)
// is saved whole or not at all, whatever happens to the connection on the way.
namespace {

class Transactions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = testdb::connectEngine(QStringLiteral("txn"), &dbName);
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE doc (DocNo INT PRIMARY KEY, Total INT) "
                                                        "ENGINE=InnoDB")),
                  0);
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE line (DocNo INT, LineNo INT, Amount INT, "
                                                        "PRIMARY KEY (DocNo, LineNo)) ENGINE=InnoDB")),
                  0);
        killer = testdb::serverEngine();
        killer->Connect();
        db->OnError = [this](QObject *, int no, const QString &, bool &) { errors << no; };
    }

    // Ends the writer's session from another connection, as a server restart, a network
    // cut or an administrator would (nothing when it is already gone).
    void killWriter()
    {
        const QString ids = killer->GetValue(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM information_schema.PROCESSLIST "
                                                            "WHERE DB='%1' AND ID<>CONNECTION_ID() AND COMMAND<>'Killed'")
                                                 .arg(dbName))
                                .toString();
        // A session may end by itself meanwhile (unknown thread id).
        for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION ") + id);
    }

    // What the server holds of a document, read over the other connection: -1 no header,
    // else the number of lines when they add up to the header's total, else -2.
    int stored(int docNo)
    {
        const QVariant total = killer->GetValue(QStringLiteral("SELECT Total FROM `%1`.doc WHERE DocNo=%2").arg(dbName).arg(docNo));
        const QString lines = killer->GetValue(QStringLiteral("SELECT CONCAT(COUNT(*), ',', IFNULL(SUM(Amount),0)) "
                                                              "FROM `%1`.line WHERE DocNo=%2")
                                                   .arg(dbName)
                                                   .arg(docNo))
                                  .toString();
        const int n = lines.section(QLatin1Char(','), 0, 0).toInt();
        if (!total.isValid())
            return n == 0 ? -1 : -2;
        return lines.section(QLatin1Char(','), 1).toInt() == total.toInt() ? n : -2;
    }

    // Saves document docNo with nLines lines (amounts 1..nLines) in one guarded write.
    // Step(k) runs before step k: 0 begin, 1 header, 2.. the lines, then commit, then
    // after the commit.
    bool saveDoc(int docNo, int nLines, const std::function<void(int)> &Step = {})
    {
        int k = 0;
        auto step = [&] {
            if (Step)
                Step(k);
            ++k;
        };
        step();
        TTransactionGuard trans(db.get());
        step();
        if (db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (%1, %2)").arg(docNo).arg(nLines * (nLines + 1) / 2))
            != 1)
            return false;
        for (int i = 1; i <= nLines; ++i) {
            step();
            if (db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (%1, %2, %2)").arg(docNo).arg(i)) != 1)
                return false;
        }
        step();
        const bool ok = trans.Commit();
        step();
        return ok;
    }

    std::unique_ptr<TEngineMySql> db, killer;
    QString dbName;
    QList<int> errors;
};

} // namespace

TEST_F(Transactions, ConnectionKilledInTheMiddleLeavesNothingAndTheCallerSeesIt)
{
    bool committed = true;
    {
        TTransactionGuard trans(db.get());
        ASSERT_TRUE(trans.Ok());
        EXPECT_EQ(db->TransDepth(), 1);
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (1, 3)")), 1);
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (1, 1, 1)")), 1);
        killWriter();
        // The statement that finds the connection gone fails and says so; it is not
        // carried on over a new connection, nor is any later one of the same write.
        EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (1, 2, 2)")), -1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(IsConnectionLost(errors[0])) << errors[0];
        EXPECT_FALSE(trans.Ok());
        EXPECT_TRUE(db->TransFailed());
        EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (1, 3, 0)")), -1);
        EXPECT_EQ(db->LastErrorNo(), ErrTransactionFailed);
        EXPECT_FALSE(db->GetValue(QStringLiteral("SELECT 1")).isValid());
        // Nor does the idle ping bring the connection back while the write is open.
        EXPECT_FALSE(db->Ping());
        committed = trans.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(db->TransDepth(), 0);
    EXPECT_EQ(stored(1), -1);

    // Outside the transaction the next statement finds a new connection by itself.
    errors.clear();
    EXPECT_TRUE(saveDoc(2, 3));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(stored(2), 3);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM doc")).toString(), QStringLiteral("1"));
}

// A deadlock ends the whole transaction on the server: the statement that met it fails
// with the server's 1213, and every later statement of the same write is refused with that
// same error (not the engine's own refusal), told once. Nothing of it is saved, and the
// failure is one a save may try again.
TEST_F(Transactions, ADeadlockIsWhatTheRestOfTheWriteSays)
{
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (1, 0), (2, 0)")), 2);
    auto other = testdb::serverEngine();
    other->Connect();
    ASSERT_TRUE(other->OpenDatabase(dbName));
    TTransactionGuard theirs(other.get());
    // The other write has done more by then: the server keeps it and ends this one.
    ASSERT_EQ(other->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                       "SELECT i + 1 FROM n WHERE i < 50) SELECT 100, i, 1 FROM n")),
              50);
    ASSERT_EQ(other->ExecuteSimpleQuery(QStringLiteral("UPDATE doc SET Total=Total+1 WHERE DocNo=2")), 1);
    bool committed = true;
    int theirAnswer = 0;
    {
        TTransactionGuard trans(db.get());
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("UPDATE doc SET Total=Total+1 WHERE DocNo=1")), 1);
        std::thread asking([&] {
            theirAnswer = other->ExecuteSimpleQuery(QStringLiteral("UPDATE doc SET Total=Total+1 WHERE DocNo=1"));
        });
        const int met = db->ExecuteSimpleQuery(QStringLiteral("UPDATE doc SET Total=Total+1 WHERE DocNo=2"));
        asking.join();
        ASSERT_EQ(met, -1);
        EXPECT_EQ(theirAnswer, 1);
        EXPECT_EQ(errors, QList<int>{1213});
        EXPECT_TRUE(db->TransFailed());
        EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (1, 1, 1)")), -1);
        EXPECT_EQ(db->ErrorNo(), 1213);
        EXPECT_TRUE(db->ErrorMsg().startsWith(QLatin1String("Deadlock found"))) << db->ErrorMsg().toStdString();
        EXPECT_EQ(errors, QList<int>{1213});
        committed = trans.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(db->FailureNo(), 1213);
    EXPECT_TRUE(db->FailedOnConflict());
    EXPECT_EQ(stored(1), 0);
    ASSERT_TRUE(theirs.Commit());
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT GROUP_CONCAT(Total ORDER BY DocNo) FROM doc")).toString(),
              QStringLiteral("1,1"));
}

TEST_F(Transactions, FailedCommitIsAFailedSave)
{
    EXPECT_FALSE(saveDoc(1, 5, [this](int k) {
        if (k == 7) // just before COMMIT
            killWriter();
    }));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(IsConnectionLost(errors.back()));
    EXPECT_EQ(db->TransDepth(), 0);
    EXPECT_EQ(stored(1), -1);
}

TEST_F(Transactions, ExceptionBetweenBeginAndCommitRollsBack)
{
    try {
        TTransactionGuard trans(db.get());
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (1, 0)")), 1);
        throw std::runtime_error("cancelled half-way");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(db->TransDepth(), 0);
    EXPECT_EQ(stored(1), -1);
    EXPECT_TRUE(errors.isEmpty());
    // The connection goes on in autocommit mode.
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (2, 0)")), 1);
    EXPECT_EQ(stored(2), 0);
}

TEST_F(Transactions, NestedGuardsJoinTheOuterTransaction)
{
    {
        TTransactionGuard outer(db.get());
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (1, 0)")), 1);
        {
            TTransactionGuard inner(db.get());
            EXPECT_EQ(db->TransDepth(), 2);
            ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (2, 0)")), 1);
            EXPECT_TRUE(inner.Commit());
        }
        // Joined work is not saved before the outermost commit.
        EXPECT_EQ(stored(2), -1);
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(stored(1), 0);
    EXPECT_EQ(stored(2), 0);

    // A joined guard that gives up fails the whole write.
    bool committed = true;
    {
        TTransactionGuard outer(db.get());
        ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (3, 0)")), 1);
        {
            TTransactionGuard inner(db.get());
            ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (4, 0)")), 1);
        }
        EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (5, 0)")), -1);
        committed = outer.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(stored(3), -1);
    EXPECT_EQ(stored(4), -1);
    EXPECT_EQ(stored(5), -1);

    // Plain calls report their outcome too.
    EXPECT_TRUE(db->BeginTrans());
    EXPECT_TRUE(db->BeginTrans());
    EXPECT_TRUE(db->Commit());
    EXPECT_TRUE(db->RollBack());
    EXPECT_EQ(db->TransDepth(), 0);
}

TEST_F(Transactions, WorkAfterCommitWaitsForTheOutermostCommitAndGoesWithARollback)
{
    QStringList done;
    db->AfterCommit(this, [&] { done << QStringLiteral("outside"); });
    EXPECT_EQ(done, QStringList{QStringLiteral("outside")});
    done.clear();
    {
        TTransactionGuard outer(db.get());
        {
            TTransactionGuard inner(db.get());
            db->AfterCommit(this, [&] { done << QStringLiteral("inner, in transaction ") + QString::number(db->TransDepth()); });
            EXPECT_TRUE(inner.Commit());
        }
        db->AfterCommit(&done, [&] { done << QStringLiteral("dropped by its owner"); });
        db->DropAfterCommit(&done);
        EXPECT_TRUE(done.isEmpty());
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(done, QStringList{QStringLiteral("inner, in transaction 0")});
    done.clear();
    for (bool failCommit : {false, true}) {
        TTransactionGuard outer(db.get());
        db->AfterCommit(this, [&] { done << QStringLiteral("rolled back"); });
        if (failCommit) {
            killWriter();
            EXPECT_FALSE(outer.Commit());
        }
    }
    EXPECT_TRUE(done.isEmpty());
}

// A proxy loses the answer to COMMIT: after the server committed, before it, and with the
// server out of reach for the question. A marked transaction answers what really happened.
TEST_F(Transactions, ACommitWhoseAnswerIsLostIsFoundOutOnANewConnection)
{
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE marks (Token CHAR(36) NOT NULL PRIMARY KEY, "
                                                    "MarkTime DATETIME NOT NULL) ENGINE=InnoDB")),
              0);
    testdb::CommitLosingProxy proxy(testdb::port());
    ASSERT_GT(proxy.Port(), 0);
    auto e = testdb::serverEngine();
    e->SetPort(proxy.Port());
    e->Connect();
    ASSERT_TRUE(e->OpenDatabase(dbName));
    QList<int> lost;
    e->OnError = [&](QObject *, int no, const QString &, bool &) { lost << no; };

    struct Case
    {
        const char *name;
        testdb::CommitLosingProxy::Mode mode;
        bool unreachable, marked;
        bool saved;
        TCommitOutcome outcome;
        int stored;
    };
    const Case cases[] = {
        {"committed, answer lost", testdb::CommitLosingProxy::DropAfterCommit, false, true, true, coCommitted, 1},
        {"lost before the server had it", testdb::CommitLosingProxy::DropBeforeCommit, false, true, false,
         coRolledBack, -1},
        {"committed, server out of reach", testdb::CommitLosingProxy::DropAfterCommit, true, true, false, coUnknown, 1},
        {"committed, no mark", testdb::CommitLosingProxy::DropAfterCommit, false, false, false, coUnknown, 1},
    };
    int docNo = 0;
    for (const Case &c : cases) {
        ++docNo;
        lost.clear();
        int notices = 0;
        proxy.SetRefuseNew(c.unreachable);
        proxy.Arm(c.mode);
        bool saved = false;
        {
            TTransactionGuard trans(e.get());
            if (c.marked)
                trans.MarkCommit(QStringLiteral("marks"));
            ASSERT_EQ(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (%1, 0)").arg(docNo)), 1);
            ASSERT_EQ(e->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (%1, 1, 0)").arg(docNo)), 1);
            e->AfterCommit(this, [&] { ++notices; });
            saved = trans.Commit();
        }
        EXPECT_TRUE(proxy.Fired()) << c.name;
        EXPECT_EQ(saved, c.saved) << c.name;
        EXPECT_EQ(e->LastCommitOutcome(), c.outcome) << c.name;
        EXPECT_EQ(notices, c.saved ? 1 : 0) << c.name;
        // A save that failed or is not known is said; a saved one is not.
        EXPECT_EQ(lost.isEmpty(), c.saved) << c.name;
        if (!lost.isEmpty()) {
            EXPECT_TRUE(IsConnectionLost(lost.back())) << c.name << " " << lost.back();
        }
        // The server may still be carrying out the COMMIT it was sent: a locking read waits
        // for it before the rows are counted.
        killer->GetValue(QStringLiteral("SELECT COUNT(*) FROM `%1`.doc WHERE DocNo=%2 LOCK IN SHARE MODE")
                             .arg(dbName, QString::number(docNo)));
        EXPECT_EQ(stored(docNo), c.stored) << c.name;
        if (c.unreachable) {
            // Once the server answers again the mark tells.
            EXPECT_EQ(e->CheckCommitMark(QStringLiteral("marks"), e->LastCommitToken()), coUnknown);
            proxy.SetRefuseNew(false);
            EXPECT_EQ(e->CheckCommitMark(QStringLiteral("marks"), e->LastCommitToken()), coCommitted);
        }
        EXPECT_EQ(e->TransDepth(), 0);
    }
    // The connection works on.
    EXPECT_EQ(e->GetValue(QStringLiteral("SELECT COUNT(*) FROM doc")).toString(), QStringLiteral("3"));
}

// A transaction's last statement may commit it itself (a procedure that commits as its last
// act), only where the transaction's owner allows it and the transaction is marked (a lost
// answer is found out through the mark). Its guard's Commit then answers saved, the work
// after the commit runs once, and a statement sent after it is refused rather than saved
// on its own. Otherwise the statement is one more of the transaction.
TEST_F(Transactions, ALastStatementMayCommitItsTransaction)
{
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE marks (Token CHAR(36) NOT NULL PRIMARY KEY, "
                                                    "MarkTime DATETIME NOT NULL) ENGINE=InnoDB")),
              0);
    ASSERT_GE(db->ExecuteSimpleQuery(QStringLiteral("CREATE PROCEDURE store_doc(pNo INT, pCommit TINYINT) BEGIN INSERT "
                                                    "INTO doc VALUES (pNo, 0); IF pCommit = 1 THEN COMMIT; END IF; "
                                                    "SELECT pCommit; END")),
              0);
    const struct
    {
        const char *Name;
        bool Allow, Mark, Commits;
    } cases[] = {
        {"allowed, marked", true, true, true},
        {"not allowed", false, true, false},
        {"not marked", true, false, false},
    };
    int docNo = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ++docNo;
        int notices = 0;
        bool saved = false;
        {
            TTransactionGuard trans(db.get());
            if (c.Mark)
                trans.MarkCommit(QStringLiteral("marks"));
            if (c.Allow)
                db->AllowCommitAhead();
            const bool ahead = db->BeginCommitAhead();
            EXPECT_EQ(ahead, c.Commits);
            auto rs = db->CreateRecordSet(QString(), QStringLiteral("CALL store_doc(%1, %2)").arg(docNo).arg(ahead ? 1 : 0));
            ASSERT_TRUE(rs);
            if (ahead) {
                EXPECT_TRUE(db->CommitAheadAnswered(true));
            }
            EXPECT_EQ(db->CommittedAhead(), c.Commits);
            db->AfterCommit(this, [&] { ++notices; });
            EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (%1, 1, 0)").arg(docNo)) == 1,
                      !c.Commits);
            saved = trans.Commit();
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(db->LastCommitOutcome(), coCommitted);
        EXPECT_EQ(db->TransDepth(), 0);
        EXPECT_FALSE(db->CommittedAhead());
        EXPECT_EQ(stored(docNo), c.Commits ? 0 : 1);
    }
    // The next transaction is an ordinary one.
    EXPECT_TRUE(saveDoc(10, 2));
    EXPECT_EQ(stored(10), 2);
}

TEST_F(Transactions, LostConnectionOutsideATransactionIsMadeAgainUnseen)
{
    // No ping goes before a statement (a ping counts as an admin command of the session).
    const QString pings = QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                                         "WHERE VARIABLE_NAME='COM_ADMIN_COMMANDS'");
    const QString before = db->GetValue(pings).toString();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(db->GetValue(QStringLiteral("SELECT 1")).toString(), QStringLiteral("1"));
    EXPECT_EQ(db->GetValue(pings).toString(), before);

    killWriter();
    EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (1, 0)")), 1);
    killWriter();
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT COUNT(*) FROM doc")).toString(), QStringLiteral("1"));
    killWriter();
    auto rs = db->CreateRecordSet(QString(), QStringLiteral("SELECT DocNo FROM doc"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->GetValue(0, 0).toString(), QStringLiteral("1"));
    rs.reset();
    killWriter();
    EXPECT_TRUE(db->Ping());
    EXPECT_EQ(db->CurrentDb(), dbName);
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT DATABASE()")).toString(), dbName);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(stored(1), 0);
}

TEST_F(Transactions, IdleConnectionClosedByTheServerMidDocumentIsAFailedSave)
{
    ASSERT_GE(db->Socket(), 0);
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("SET SESSION wait_timeout=1")), 0);
    const bool ok = saveDoc(1, 20, [this](int k) {
        if (k != 5)
            return;
        // The cashier stops in the middle of a document; the server closes the idle
        // session after wait_timeout. Waited for on the socket, not on a clock.
        pollfd p{};
        p.fd = db->Socket();
        p.events = POLLIN | POLLRDHUP;
        ASSERT_EQ(poll(&p, 1, 30000), 1);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(stored(1), -1);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(IsConnectionLost(errors.front())) << errors.front();
    // Saved again on a fresh connection, whole.
    errors.clear();
    EXPECT_TRUE(saveDoc(1, 20));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(stored(1), 20);
}

// The writer's connection killed at random moments of 100 document writes: what was
// reported saved is there whole, what was reported failed is absent, and writing the
// failed ones again meets no duplicate key.
TEST_F(Transactions, FaultLoopSavesWholeDocumentsOrNothing)
{
    constexpr int kDocs = 100, kLines = 20;
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<int> where(0, kLines + 3);
    std::vector<bool> saved(kDocs + 1, false);
    int failures = 0;
    for (int d = 1; d <= kDocs; ++d) {
        const int killAt = where(rng);
        saved[d] = saveDoc(d, kLines, [&](int k) {
            if (k == killAt)
                killWriter();
        });
        failures += saved[d] ? 0 : 1;
        EXPECT_EQ(db->TransDepth(), 0);
    }
    // Kills before BEGIN and after COMMIT cost nothing; every other one fails its write.
    EXPECT_GT(failures, 50);
    EXPECT_LT(failures, kDocs);
    for (int d = 1; d <= kDocs; ++d)
        EXPECT_EQ(stored(d), saved[d] ? kLines : -1) << "document " << d << (saved[d] ? " saved" : " failed");
    errors.clear();
    for (int d = 1; d <= kDocs; ++d) {
        if (!saved[d]) {
            EXPECT_TRUE(saveDoc(d, kLines)) << "document " << d;
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.size() << " errors, first " << (errors.isEmpty() ? 0 : errors.front());
    for (int d = 1; d <= kDocs; ++d)
        EXPECT_EQ(stored(d), kLines);
}

TEST_F(Transactions, ForeignKeyChecksComeBackAfterAFailedScript)
{
    auto checks = [this] { return db->GetValue(QStringLiteral("SELECT @@foreign_key_checks")).toString(); };
    try {
        TForeignKeyChecksOff fk(db.get());
        TTransactionGuard trans(db.get());
        ASSERT_TRUE(fk.Ok());
        EXPECT_EQ(checks(), QStringLiteral("0"));
        killWriter();
        EXPECT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (1, 0)")), -1);
        throw std::runtime_error("copy failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(checks(), QStringLiteral("1"));
    {
        TForeignKeyChecksOff fk(db.get());
        TTransactionGuard trans(db.get());
        {
            TTransactionGuard inner(db.get()); // gives up: the statements that follow are refused
        }
        EXPECT_FALSE(trans.Commit());
    }
    EXPECT_EQ(checks(), QStringLiteral("1"));
    EXPECT_EQ(stored(1), -1);
}

// An engine that goes is forgotten as the ready database's engine: the look for an open work
// transaction before every message no longer reaches it.
TEST(TransactionsWorkCheck, AnEngineThatGoesIsNoLongerAsked)
{
    auto e = std::make_unique<TEngineMySql>();
    DbReadyNotifier().Signal(e.get());
    EXPECT_EQ(DbReadyNotifier().DbEngine(), e.get());
    e.reset();
    EXPECT_EQ(DbReadyNotifier().DbEngine(), nullptr);
    EXPECT_EQ(WorkTransaction::Open(), nullptr);
}

using testdb::PrivateServer;

TEST(TransactionsRestart, StatementAfterAServerRestartWorksUnseenButAnOpenWriteFails)
{
    PrivateServer server(QStringLiteral("txn-server"));
    ASSERT_TRUE(server.Ok);
    TEngineMySql e;
    ASSERT_TRUE(server.ConnectAsRoot(e));
    QList<int> errors;
    e.OnError = [&errors](QObject *, int no, const QString &, bool &) { errors << no; };
    ASSERT_GE(e.ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE txn_restart")), 0);
    ASSERT_TRUE(e.OpenDatabase(QStringLiteral("txn_restart")));
    ASSERT_GE(e.ExecuteSimpleQuery(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB")), 0);

    // Restarted while the program was idle: the next statement simply works.
    ASSERT_TRUE(server.Restart());
    EXPECT_EQ(e.ExecuteSimpleQuery(QStringLiteral("INSERT INTO t VALUES (1)")), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.first();
    EXPECT_EQ(e.GetValue(QStringLiteral("SELECT DATABASE()")).toString(), QStringLiteral("txn_restart"));

    // Restarted in the middle of a write: the write fails whole.
    bool committed = true;
    {
        TTransactionGuard trans(&e);
        ASSERT_EQ(e.ExecuteSimpleQuery(QStringLiteral("INSERT INTO t VALUES (2)")), 1);
        ASSERT_TRUE(server.Restart());
        EXPECT_EQ(e.ExecuteSimpleQuery(QStringLiteral("INSERT INTO t VALUES (3)")), -1);
        committed = trans.Commit();
    }
    EXPECT_FALSE(committed);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(IsConnectionLost(errors.first())) << errors.first();
    EXPECT_EQ(e.GetValue(QStringLiteral("SELECT GROUP_CONCAT(id) FROM t")).toString(), QStringLiteral("1"));
}

TEST_F(Transactions, DatabaseCopyStopsOnALostConnectionAndPutsTheChecksBack)
{
    const QString dst = dbName + QStringLiteral("_copy");
    ASSERT_GE(db->ExecuteSimpleQuery(QStringLiteral("CREATE DATABASE `%1`").arg(dst)), 0);
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO doc VALUES (1, 1)")), 1);
    ASSERT_EQ(db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO line VALUES (1, 1, 1)")), 1);
    QStringList copied;
    const bool ok = db->CopyDatabase(dst, [&](const QString &table) {
        if (!copied.isEmpty())
            killWriter(); // before the second table
        copied << table;
        return true;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(copied.size(), 2);
    EXPECT_EQ(db->TransDepth(), 0);
    // The second table was not copied on a new session; the session has its checks on.
    EXPECT_EQ(killer->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='%1'")
                                   .arg(dst))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT @@foreign_key_checks")).toString(), QStringLiteral("1"));
    killer->ExecuteSimpleQuery(QStringLiteral("DROP DATABASE `%1`").arg(dst));
}
