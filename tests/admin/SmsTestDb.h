#pragma once

// A company database with the sales tables and, beside it, an SMS database of the case's
// own ("qxsms_" and a name no other program or case uses, set as "SMS_DB") made by the
// script of docs/sms.md, as a technician makes it: the queue, template 1, then a second
// usable template and a hidden one, and a provider without data. "UseSMS" is on; the sales
// composer is registered and the SMS manager made anew.

#include <QString>
#include <memory>

#include "AppcoreTestDb.h"
#include "TradeTestDb.h"

namespace admintest {

class SmsDbTest : public tradetest::TradeDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of the queue, oldest first: template, queued day, send day, text, number.
    struct QueueRow
    {
        int Template = 0;
        int RegDate = 0;
        double SendAt = 0;
        QString Text, Number;
    };
    QList<QueueRow> Queue();
    // Runs the SQL script of docs/sms.md for the database of that whole name; false when a
    // statement failed or the page has no script.
    bool MakeSmsDbAsDocumented(const QString &DbName);
    // The work connection is cut and cannot be made again until ServerBack.
    void ServerDown();
    void ServerBack();

    QString SmsDb;     // the setting "SMS_DB"
    QString SmsDbFull; // "qxsms_" + SmsDb
    std::unique_ptr<apptest::MsgRecorder> Msgs;
};

} // namespace admintest
