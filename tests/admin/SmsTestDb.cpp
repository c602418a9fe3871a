/*
 * Gives each test an SMS database of its own beside the company database and removes it
 * afterwards. SetUp builds the tables from the SQL in the documentation page, adds the rows the
 * tests expect, and only then sets the settings and renews the manager and composers. ServerDown
 * and ServerBack work as a pair on the port of the shared Engine, and Queue reads back what was
 * queued through that same connection.
 */
#include "SmsTestDb.h"

#include <QFile>

#include "admin/sms/SmsManager.h"
#include "admin/sms/SmsSalesComposer.h"
#include "foundation/db/AbstractRecordSet.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "support/TestEnv.h"

namespace admintest {

void SmsDbTest::SetUp()
{
    TradeDbTest::SetUp();
    if (HasFatalFailure())
        return;
    Msgs = std::make_unique<apptest::MsgRecorder>();
    SmsDb = testdb::uniqueName(QStringLiteral("sms"));
    SmsDbFull = QStringLiteral("qxsms_") + SmsDb;
    ASSERT_TRUE(MakeSmsDbAsDocumented(SmsDbFull));
    const QString db = SmsDbFull;
    const QString statements[] = {
        QStringLiteral("REPLACE INTO %1.sms_template VALUES (1, 'G', 'رسالة عامة', 'General message', '', 0, 1), "
                       "(2, 'INV', 'فاتورة', 'Invoice notice', 'Invoice *DocCode* of *DocNet*', 1, 1), "
                       "(3, 'OLD', 'قديمة', 'Retired', 'x', 1, 0)")
            .arg(db),
        QStringLiteral("INSERT INTO %1.sms_providers VALUES (1, 'P1', 'مزود', 'Provider', NULL)").arg(db)};
    for (const QString &s : statements)
        ASSERT_GE(Exec(s), 0) << s.toStdString();
    Set(QStringLiteral("SMS_DB"), SmsDb);
    Set(QStringLiteral("UseSMS"), QStringLiteral("1"));
    FreeManager();
    // Emptied before registering, so that the sales composer is the only one registered whatever
    // an earlier test left behind.
    ClearSmsDocComposers();
    RegisterSmsDocComposer<TSmsSalesDocMsgComposer>();
}

void SmsDbTest::TearDown()
{
    // The port comes first: a test that ended after ServerDown would otherwise leave the DROP
    // below without a server to reach.
    ServerBack();
    FreeManager();
    ClearSmsDocComposers();
    if (Engine && !SmsDbFull.isEmpty())
        Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SmsDbFull));
    Msgs.reset();
    TradeDbTest::TearDown();
}

bool SmsDbTest::MakeSmsDbAsDocumented(const QString &DbName)
{
    QFile page(testenv::sourceDir() + QStringLiteral("/docs/sms.md"));
    if (!page.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(page.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("```sql\n"));
    // 7 is the length of the opening fence with its line break. With no fence, from is -1 and this
    // search starts at 6, which does no harm because both results are checked next.
    const qsizetype to = text.indexOf(QStringLiteral("```"), from + 7);
    if (from < 0 || to < 0)
        return false;
    QString script = text.mid(from + 7, to - from - 7);
    script.replace(QStringLiteral("qxsms_main"), DbName);
    QStringList lines;
    // Comment lines go before the split at semicolons, since a semicolon inside a comment would
    // cut a statement in two.
    for (const QString &l : script.split(QLatin1Char('\n')))
        if (!l.trimmed().startsWith(QLatin1String("--")))
            lines << l;
    int run = 0;
    for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        if (statement.trimmed().isEmpty())
            continue;
        if (Exec(statement) < 0)
            return false;
        ++run;
    }
    // A script with no statements counts as a failure, not as an empty success.
    return run > 0;
}

void SmsDbTest::ServerDown()
{
    // The id must be read while the connection still lives. The port is changed before the kill,
    // so a reconnect finds port 1, and the kill goes through a second engine of its own.
    const QString id = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    Engine->SetPort(1);
    auto killer = testdb::serverEngine();
    killer->Connect();
    ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
}

void SmsDbTest::ServerBack()
{
    if (Engine)
        Engine->SetPort(testdb::port());
}

QList<SmsDbTest::QueueRow> SmsDbTest::Queue()
{
    QList<QueueRow> rows;
    auto rs = Engine->CreateRecordSet(
        QString(),
        QStringLiteral("SELECT SMSTemplate, ExeRegDate, SendAt, SMSText, ToNum FROM %1.sms_send ORDER BY SMSId")
            .arg(SmsDbFull));
    if (!rs)
        return rows;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        rs->MoveTo(r);
        rows << QueueRow{rs->GetFieldValue(0).toInt(), rs->GetFieldValue(1).toInt(), rs->GetFieldValue(2).toDouble(),
                         rs->GetFieldValue(3).toString(), rs->GetFieldValue(4).toString()};
    }
    return rows;
}

} // namespace admintest
