#include "SmsTestDb.h"

#include "admin/sms/SmsManager.h"
#include "admin/sms/SmsSalesComposer.h"
#include "foundation/db/AbstractRecordSet.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"

namespace admintest {

void SmsDbTest::SetUp()
{
    TradeDbTest::SetUp();
    if (HasFatalFailure())
        return;
    Msgs = std::make_unique<apptest::MsgRecorder>();
    SmsDb = testdb::uniqueName(QStringLiteral("sms"));
    SmsDbFull = QStringLiteral("qxsms_") + SmsDb;
    const QString db = SmsDbFull;
    const QString statements[] = {
        QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(db),
        QStringLiteral("CREATE TABLE %1.sms_send (SMSId INT NOT NULL AUTO_INCREMENT PRIMARY KEY, SMSTemplate INT, "
                       "ExeRegDate INT, SendAt DOUBLE, SMSText TEXT, ToNum VARCHAR(30))")
            .arg(db),
        QStringLiteral("CREATE TABLE %1.sms_template (SmsId INT PRIMARY KEY, SmsCode VARCHAR(10), SmsNameA "
                       "VARCHAR(60), SmsNameL VARCHAR(60), SmsTemplate TEXT, SmsLang INT, CanShow INT)")
            .arg(db),
        QStringLiteral("CREATE TABLE %1.sms_providers (ProviderId INT PRIMARY KEY, ProviderCode VARCHAR(10), "
                       "ProviderNameA VARCHAR(60), ProviderNameL VARCHAR(60), ProviderData TEXT)")
            .arg(db),
        QStringLiteral("INSERT INTO %1.sms_template VALUES (1, 'G', 'رسالة عامة', 'General message', '', 0, 1), "
                       "(2, 'INV', 'فاتورة', 'Invoice notice', 'Invoice *DocCode* of *DocNet*', 1, 1), "
                       "(3, 'OLD', 'قديمة', 'Retired', 'x', 1, 0)")
            .arg(db),
        QStringLiteral("INSERT INTO %1.sms_providers VALUES (1, 'P1', 'مزود', 'Provider', NULL)").arg(db)};
    for (const QString &s : statements)
        ASSERT_GE(Exec(s), 0) << s.toStdString();
    Set(QStringLiteral("SMS_DB"), SmsDb);
    Set(QStringLiteral("UseSMS"), QStringLiteral("1"));
    FreeManager();
    ClearSmsDocComposers();
    RegisterSmsDocComposer<TSmsSalesDocMsgComposer>();
}

void SmsDbTest::TearDown()
{
    ServerBack();
    FreeManager();
    ClearSmsDocComposers();
    if (Engine && !SmsDbFull.isEmpty())
        Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(SmsDbFull));
    Msgs.reset();
    TradeDbTest::TearDown();
}

void SmsDbTest::ServerDown()
{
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
