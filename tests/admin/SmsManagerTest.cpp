// The SMS queue on a real server: rows written into the program's own SMS database,
// the templates and providers read from it, the document-SMS list of "SMS_Docs" and the
// composers of document messages.

#include <QList>
#include <QPair>
#include <gtest/gtest.h>

#include "SmsTestDb.h"
#include "admin/sms/SmsManager.h"
#include "admin/sms/SmsSalesComposer.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "trade/SalePurchDoc.h"

using namespace admintest;

namespace {

// Exercises the SMS manager, the document-SMS list and the sales composer without a window. The
// queue tests take the manager from ClientSMS_Manager(), add messages through it and read the rows
// back with Queue(). The manager takes its database name from the SMS_DB setting, so a test that
// changes the setting calls FreeManager() before it asks for the manager again. The list test
// turns JSON into items and back, and the composer test turns a saved invoice into a text and a
// mobile number.
class SmsManagerTest : public SmsDbTest
{
};

} // namespace

TEST_F(SmsManagerTest, AGroupMessageQueuesOneRowPerNumberInTheProgramsOwnSmsDatabase)
{
    TClientSMS_Manager *m = ClientSMS_Manager();
    EXPECT_TRUE(m->HasSMSIntegration());
    // The manager gives the whole database name, not the short one held in the setting.
    EXPECT_EQ(m->GetDbName(), SmsDbFull);

    const int d = TodayDayNumber();
    QList<QPair<int, int>> progress;
    const QStringList numbers{QStringLiteral("0501111111"), QStringLiteral("0502222222"), QStringLiteral("٠٥٠٣")};
    const QString text = QStringLiteral("عرض خاص 'اليوم' \\ لكم");
    // The third argument is the day to send on, not a delay, so two days from now is d + 2.
    ASSERT_TRUE(m->AddGroupMessage(numbers, text, d + 2,
                                   [&](QObject *, int Done, int Total) { progress << qMakePair(Done, Total); }));
    const QList<QueueRow> rows = Queue();
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].Template, 1);
        EXPECT_EQ(rows[i].RegDate, d);
        EXPECT_EQ(rows[i].SendAt, d + 2);
        EXPECT_EQ(rows[i].Text, text); // quotes and backslashes arrive as typed
        EXPECT_EQ(rows[i].Number, numbers[i]);
    }
    // The callback runs once after each queued row, with the rows done so far and the total.
    EXPECT_EQ(progress, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    // Receivers chosen from records queue their mobile numbers the same way.
    TLstReceivers r;
    // The list takes ownership of the receiver through the moved pointer, so one must not be used
    // after Add.
    auto one = std::make_unique<TBiRecordMobile>();
    one->SetId(7);
    one->FMobile = QStringLiteral("0509999999");
    EXPECT_TRUE(r.Add(std::move(one)));
    auto again = std::make_unique<TBiRecordMobile>();
    again->SetId(7);
    // The id alone decides: the second record has no number and is still refused, because 7 is
    // already in the list.
    EXPECT_FALSE(r.Add(std::move(again))); // one receiver per record
    ASSERT_TRUE(m->AddGroupMessage(r, QStringLiteral("x"), d));
    ASSERT_EQ(Queue().size(), 4);
    EXPECT_EQ(Queue().last().Number, QStringLiteral("0509999999"));
    EXPECT_EQ(Queue().last().SendAt, d); // no delay: sent from the day it was queued
}

TEST_F(SmsManagerTest, AFailingRowStopsTheSendAndKeepsTheRowsBefore)
{
    // The unique key makes the server refuse a number that is already queued, which gives a
    // failure in the middle of a send.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE %1.sms_send ADD UNIQUE KEY (ToNum)").arg(SmsDbFull)), 0);
    int told = 0;
    // "1" and "2" go in, the second "1" is refused, and "3" is not tried. The callback is not run
    // for the refused row, so told stays at 2 like the queue.
    EXPECT_FALSE(ClientSMS_Manager()->AddGroupMessage(
        QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")},
        QStringLiteral("t"), TodayDayNumber(), [&](QObject *, int, int) { ++told; }));
    EXPECT_EQ(Queue().size(), 2);
    EXPECT_EQ(told, 2);
}

TEST_F(SmsManagerTest, OnlyAPlainSmsDatabaseNameReachesAStatement)
{
    // The database name comes from a setting: anything but letters, digits and "_" is
    // refused before any statement is made.
    for (const char *bad : {"x.sms_send; DROP DATABASE y; --", "a-b", "a`b", "a b"}) {
        Set(QStringLiteral("SMS_DB"), QString::fromLatin1(bad));
        // Frees the manager made with the earlier name, so that the next call builds one from the
        // setting just written.
        FreeManager();
        TClientSMS_Manager *m = ClientSMS_Manager();
        // A refused name reads back as empty. After that a message fails and the template list has
        // no items, with no error thrown.
        EXPECT_EQ(m->GetDbName(), QString()) << bad;
        TSMS_Message msg;
        msg.TemplateId = 1;
        msg.RecipientNum = QStringLiteral("1");
        EXPECT_FALSE(m->AddMessage(msg)) << bad;
        EXPECT_EQ(m->GetTemplates()->Count(), 0) << bad;
    }
    // Queue() reads the case's own SMS database, which none of the refused names may have touched.
    EXPECT_EQ(Queue().size(), 0);

    // A database that is not there fails the row; the lists stay empty.
    Set(QStringLiteral("SMS_DB"), QStringLiteral("missing_") + SmsDb);
    FreeManager();
    // This name passes the character check, so here the failure comes from the database not being
    // on the server.
    EXPECT_FALSE(ClientSMS_Manager()->AddGroupMessage(QStringList{QStringLiteral("1")}, QStringLiteral("t"), 0));
    EXPECT_EQ(ClientSMS_Manager()->GetProviders()->Count(), 0);

    Set(QStringLiteral("UseSMS"), QStringLiteral("true"));
    EXPECT_FALSE(ClientSMS_Manager()->HasSMSIntegration()); // on only when exactly "1"
}

TEST_F(SmsManagerTest, TemplatesAreTheShownOnesAndAProviderWithoutDataGetsTheEmptySettings)
{
    TSMS_TemplateList *t = ClientSMS_Manager()->GetTemplates();
    ASSERT_EQ(t->Count(), 2); // "Retired" is not shown
    EXPECT_EQ(t->GetItemById(3), nullptr);
    // GetItemById returns the list's base item type, or null for an id it does not have. The cast
    // gives access to the template's own fields.
    auto *inv = static_cast<TSMS_Template *>(t->GetItemById(2));
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->GetCode(), QStringLiteral("INV"));
    EXPECT_EQ(inv->GetAL(loArabic), QStringLiteral("فاتورة"));
    // The *...* marks are kept as they are in the list; they are filled when a message is composed
    // from a document.
    EXPECT_EQ(inv->TempText, QStringLiteral("Invoice *DocCode* of *DocNet*"));
    EXPECT_EQ(inv->Lang, 1);
    EXPECT_TRUE(inv->CanUse);

    TListProviders *p = ClientSMS_Manager()->GetProviders();
    ASSERT_EQ(p->Count(), 1);
    const TJsonDoc data = p->GetItems(0)->DataObj().Obj();
    // The empty settings hold their numbers as text, so "200" here and "0" below are compared as
    // strings.
    EXPECT_EQ(data["sendAPI"]["okHttp"], "200");
    EXPECT_EQ(data["balanceAPI"]["fldsSpliter"], "\r\n");
    EXPECT_EQ(data["maxLength"]["arabic"], "0");
    EXPECT_TRUE(data["costAPI"].is_object());
}

TEST_F(SmsManagerTest, TheDocumentSmsListReadsAndWritesItsJson)
{
    TDocSmsMsgList l;
    l.SetAsString(QStringLiteral("  "));
    EXPECT_FALSE(l.Loaded());
    EXPECT_EQ(l.Count(), 0);
    // A blank setting counts as not loaded, yet it is written out as a valid list with no items.
    EXPECT_EQ(l.AsString(), QStringLiteral(R"({"items":[]})"));

    // "d" is the document type and "t" the template. The names checked below are not in the JSON;
    // they are looked up from the two ids, and are left out again when the list is written.
    l.SetAsString(QStringLiteral(R"({"items":[{"d":301,"t":2}]})"));
    EXPECT_TRUE(l.Loaded());
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Items(0)->DocTypeId, 301);
    EXPECT_EQ(l.Items(0)->TemplateId, 2);
    EXPECT_EQ(l.Items(0)->DocTypeName, QStringLiteral("301 - Sales invoice"));
    EXPECT_EQ(l.Items(0)->TemplateName, QStringLiteral("Invoice notice"));
    EXPECT_EQ(l.AsString(), QStringLiteral(R"({"items":[{"d":301,"t":2}]})"));

    // Unknown ids keep empty names; text that is not the list's JSON gives an empty list.
    l.Add(999, 42);
    EXPECT_EQ(l.Items(1)->DocTypeName, QString());
    EXPECT_EQ(l.Items(1)->TemplateName, QString());
    EXPECT_EQ(l.AsString(), QStringLiteral(R"({"items":[{"d":301,"t":2},{"d":999,"t":42}]})"));
    // Four ways to be wrong: a key without quotes, no JSON at all, an array where the object
    // should be, and "items" that is not an array. The two items from before must go as well.
    for (const char *bad : {"{items:[]}", "not json", "[1,2]", R"({"items":7})"}) {
        l.SetAsString(QString::fromLatin1(bad));
        EXPECT_EQ(l.Count(), 0) << bad;
    }
}

TEST_F(SmsManagerTest, TheSalesComposerFillsTheTemplateFromASavedInvoice)
{
    for (int t : {301, 302, 303})
        EXPECT_TRUE(IsDocTypeSupported(t)) << t;
    for (int t : {304, 401, 201})
        EXPECT_FALSE(IsDocTypeSupported(t)) << t;
    RegisterSmsDocComposer<TSmsSalesDocMsgComposer>(); // once per class
    EXPECT_TRUE(IsDocTypeSupported(301));

    const quint32 cust = Party(QStringLiteral("C7"), 1, 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET CustPhone='0551234567' WHERE CustId=%1").arg(cust)), 1);
    const quint32 item = Item(QStringLiteral("I1"), 10);
    auto *m = Module(tradetest::TypeSale);
    auto *doc = static_cast<TSalePurchDoc *>(m->Doc());
    doc->SalesData()->SetCustId(cust);
    // Three at 10 make the net 30, which the message shows without decimals.
    Line(doc, item, 3, 10);
    ASSERT_TRUE(doc->Save());

    QString text, mobile;
    ASSERT_TRUE(ComposeDocMessage(
        doc, QStringLiteral("*ccode*: *DocName* *DocCode* (*DocDate*) = *DocNet* *DocNet*"), text, mobile));
    // The test sets no code itself, so it reads the one the document has after the save.
    const QString code = doc->Data()->DocCode();
    EXPECT_FALSE(code.isEmpty());
    // *DocNet* stands twice in the template and must be filled both times. The code and date go
    // into one arg() call, which replaces %1 and %2 in a single pass, so a percent sign in the
    // code could not be taken for a place mark.
    EXPECT_EQ(text, QStringLiteral("C7: Sales invoice %1 (%2) = 30 30").arg(code, DateToStr(doc->Data()->DocDate())));
    EXPECT_EQ(mobile, QStringLiteral("0551234567"));
}
