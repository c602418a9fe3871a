// The group and free SMS windows, driven offscreen on a real server with the case's own
// SMS database: what they queue, what they refuse and what they tell.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "SmsTestDb.h"
#include "admin/doctypes/FrmDocSettings3.h"
#include "admin/sms/SmsForms.h"
#include "admin/sms/SmsSettings.h"
#include "appcore/forms/FormClasses.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "foundation/dates/Gregorian.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

// Drives the group and free SMS windows with simulated keys and clicks, then compares the captured
// messages in Msgs with the rows that reached the queue. SetUp loads the message texts; a test
// opens a window with OpenGroup or OpenFree, fills it through ChooseCode or Type, and clicks Ok.
// The fixture keeps the open windows in Group and Free, which the helpers and TearDown share.
// Expected wording comes from Text(), which reads the language loaded at that moment, so a
// language switch has to come before it.
class SmsWindows : public SmsDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        SmsDbTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it uses Engine and Helper.
        if (HasFatalFailure())
            return;
        // The general texts the windows say, in both languages.
        ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/14_message_texts.sql")));
        // The texts were seeded a moment ago; this reads them into GlobalTexts, where Text() looks
        // them up.
        Helper->LoadDbStrings();
    }
    void TearDown() override
    {
        // Deleting null does nothing, so a test that opened one window or none needs no check
        // here.
        delete Group;
        delete Free;
        SmsDbTest::TearDown();
    }
    // Overwrites Group without deleting what it held, so a test that opens the window again
    // deletes the old one first. The events are run so that the window has settled before keys are
    // sent to it.
    TCustomer_FrmSendGroupSms *OpenGroup()
    {
        Group = MakeForm<TCustomer_FrmSendGroupSms>();
        Group->show();
        QCoreApplication::processEvents();
        return Group;
    }
    TSms_FrmSmsFreeMsgs *OpenFree()
    {
        Free = MakeForm<TSms_FrmSmsFreeMsgs>();
        Free->show();
        QCoreApplication::processEvents();
        return Free;
    }
    // Exec gives the number of changed rows: a number put over the new party's blank phone changes
    // 1, while an empty string over a blank changes 0.
    quint32 Customer(const QString &Code, const QString &Phone)
    {
        const quint32 id = Party(Code, 1, 1);
        EXPECT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET CustPhone='%1' WHERE CustId=%2")
                           .arg(Phone, QString::number(id))),
                  Phone.isEmpty() ? 0 : 1);
        return id;
    }
    // Types a customer's code and confirms it, as the user does.
    void ChooseCode(const QString &Code)
    {
        // setText puts the whole code in at once; the Return key is what makes the window look it
        // up and add the receiver.
        Group->EdtCode->setFocus();
        Group->EdtCode->setText(Code);
        QTest::keyClick(Group->EdtCode, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void Type(QWidget *W, const QString &Text)
    {
        W->setFocus();
        guitest::typeText(W, Text);
    }
    // The seeded text of a general message in the program's language (the key when none).
    QString Text(const char *Key)
    {
        const QString key = QString::fromLatin1(Key);
        const int i = Helper->GlobalTexts().IndexOfName(key);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The index is tested again below, so -1 never reaches ValueFromIndex.
        EXPECT_GE(i, 0) << Key << " has no text";
        return i >= 0 ? Helper->GlobalTexts().ValueFromIndex(i) : key;
    }

    // The fixture owns both windows and deletes them in TearDown. A test that deletes one itself
    // sets the pointer back to null, or it would be deleted twice.
    TCustomer_FrmSendGroupSms *Group = nullptr;
    TSms_FrmSmsFreeMsgs *Free = nullptr;
};

} // namespace

TEST_F(SmsWindows, TheGroupWindowQueuesItsReceiversOnceEachWithTheDelay)
{
    // K1 to K4 get 050000001 to 050000004, so the last digit of a queued number tells which
    // receiver it belongs to.
    for (int i = 1; i <= 4; ++i)
        Customer(QStringLiteral("K%1").arg(i), QStringLiteral("05000000%1").arg(i));
    Customer(QStringLiteral("K9"), QString());
    OpenGroup();
    // Six codes go in, with K1 twice and K9 without a number, which should give four receivers and
    // two refusals.
    for (const char *code : {"K1", "K2", "K1", "K9", "K3", "K4"})
        ChooseCode(QString::fromLatin1(code));
    // The second K1 and the one without a number are refused alike.
    ASSERT_EQ(Msgs->Shown.size(), 2);
    for (const auto &m : Msgs->Shown)
        EXPECT_EQ(m.Text, Text("NoMobile"));
    ASSERT_EQ(Group->Receivers().Count(), 4);
    EXPECT_EQ(Group->Grid1->rowCount(), 4);
    // Row 2 is the third receiver accepted, though K3 was the fifth code typed: refused codes
    // leave no gap. Columns 1 to 3 hold the code, the name and the number.
    EXPECT_EQ(Group->Grid1->item(2, 1)->text(), QStringLiteral("K3"));
    EXPECT_EQ(Group->Grid1->item(2, 2)->text(), QStringLiteral("طرف K3"));
    EXPECT_EQ(Group->Grid1->item(2, 3)->text(), QStringLiteral("050000003"));
    EXPECT_TRUE(Group->EdtCode->text().isEmpty());

    QList<int> progress;
    bool stayed = false;
    // The slot runs inside the click on Ok, while the send is still going on, so progress and
    // stayed are filled by the time mouseClick returns. This is also what lets it try to close the
    // window halfway.
    QObject::connect(Group->ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
        progress << v;
        // Closing while the send runs is refused: the send still reports into the window.
        if (v == 50)
            stayed = !Group->close();
    });
    Group->EdtDays->setValue(2);
    Type(Group->Memo1, QStringLiteral("تخفيضات نهاية الأسبوع"));
    // Drops the two refusals, so that the size checked below counts what Ok itself says.
    Msgs->Shown.clear();
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    // With four receivers a queued row moves the bar by 25, so the second row gives the 50 at
    // which the close is tried. The last 0 is the bar being put back after the send.
    EXPECT_EQ(progress, (QList<int>{25, 50, 75, 100, 0}));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Group->isVisible());
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), Text("SmsQueued").arg(4));
    // The queue holds dates as whole day numbers, so the delay is plain addition: 2 in EdtDays
    // makes SendAt d + 2, while RegDate stays d.
    const int d = TodayDayNumber();
    const QList<QueueRow> rows = Queue();
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].Template, 1);
        EXPECT_EQ(rows[i].RegDate, d);
        EXPECT_EQ(rows[i].SendAt, d + 2);
        EXPECT_EQ(rows[i].Text, QStringLiteral("تخفيضات نهاية الأسبوع"));
        // Rows come back in the order the receivers were added, so index 0 is K1 with the number
        // ending in 1.
        EXPECT_EQ(rows[i].Number, QStringLiteral("05000000%1").arg(i + 1));
    }
    EXPECT_EQ(Group->Receivers().Count(), 4); // the list is kept

    // Deleting the last row removes the last receiver; the grid keeps a row when empty.
    Group->Grid1->setFocus();
    // Row 3 is K4, the last of four. Once it is gone, K3 at index 2 is the last receiver.
    Group->Grid1->setCurrentCell(3, 0);
    QTest::keyClick(Group->Grid1, Qt::Key_Delete);
    ASSERT_EQ(Group->Receivers().Count(), 3);
    EXPECT_EQ(Group->Receivers().Items(2)->GetCode(), QStringLiteral("K3"));
    QTest::mouseClick(Group->BtnClear, Qt::LeftButton);
    EXPECT_EQ(Group->Receivers().Count(), 0);
    EXPECT_EQ(Group->Grid1->rowCount(), 1);
}

TEST_F(SmsWindows, OkRefusesWhatCannotBeSentAndSaysWhenARowFails)
{
    Customer(QStringLiteral("K1"), QStringLiteral("0501"));
    Customer(QStringLiteral("K2"), QStringLiteral("0502"));
    OpenGroup();
    // The window has neither text nor receivers here. The text is checked first, so one message
    // about it is expected; with "x" typed, the next Ok gets as far as the missing receivers.
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), Text("NoSMSText"));
    Type(Group->Memo1, QStringLiteral("x"));
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Text("NoSMSRecivers"));

    ChooseCode(QStringLiteral("K1"));
    ChooseCode(QStringLiteral("K2"));
    // The SMS system off: nothing is written, and the window says where to switch it on.
    Set(QStringLiteral("UseSMS"), QStringLiteral("0"));
    Msgs->Shown.clear();
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), Text("SmsOff"));
    // UseSMS was switched off after the window opened, so the label has this text only if Ok looks
    // at the state again.
    EXPECT_EQ(Group->LblSmsState->text(), Text("SmsOff"));
    EXPECT_TRUE(Group->LblSmsState->isVisibleTo(Group));
    EXPECT_TRUE(Queue().isEmpty());

    // A row the server refuses is a failure, with the count queued before it.
    Set(QStringLiteral("UseSMS"), QStringLiteral("1"));
    // The trigger makes the server refuse K2's number, 0502, and let K1's 0501 in. Creating it
    // changes no rows, hence the test for 0 or more instead of a count.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER %1.refuse_second BEFORE INSERT ON %1.sms_send FOR EACH ROW "
                                  "BEGIN IF NEW.ToNum='0502' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no'; "
                                  "END IF; END")
                       .arg(SmsDbFull)),
              0);
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    // The earlier "SmsOff" message is still in Shown, so the newest entry is the one to look at.
    // The count in it is 1, for K1.
    EXPECT_EQ(Msgs->Shown.last().Text, Text("SmsNotQueued").arg(1));
    EXPECT_EQ(Msgs->Shown.last().Icon, msiError);
    // K1's row stays in the queue: a failure does not take back what was queued before it.
    EXPECT_EQ(Queue().size(), 1);
    EXPECT_EQ(Group->ProgressBar1->value(), 0);
}

TEST_F(SmsWindows, TheFreeWindowQueuesTypedNumbers)
{
    OpenFree();
    // The second number is in Arabic-Indic digits. It must be taken and kept as typed, not turned
    // into 0552.
    for (const QString &n : {QStringLiteral("0551"), QStringLiteral("٠٥٥٢"), QStringLiteral("0553")}) {
        Type(Free->EdtNumber, n);
        QTest::keyClick(Free->EdtNumber, Qt::Key_Return);
    }
    ASSERT_EQ(Free->LstNumbers->count(), 3);
    EXPECT_TRUE(Free->EdtNumber->text().isEmpty());
    EXPECT_EQ(Free->LstNumbers->item(1)->text(), QStringLiteral("٠٥٥٢"));
    // Row 2 is 0553; deleting it leaves 0551 and the Arabic-digit number, so two rows are expected
    // after Ok.
    Free->LstNumbers->setCurrentRow(2);
    QTest::mouseClick(Free->BtnDelete, Qt::LeftButton);
    ASSERT_EQ(Free->LstNumbers->count(), 2);

    // An empty text sends nothing and says why.
    QTest::mouseClick(Free->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Text("NoSMSText"));
    EXPECT_TRUE(Queue().isEmpty());
    Type(Free->Memo1, QStringLiteral("موعدكم غدا"));
    QTest::mouseClick(Free->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Text("SmsQueued").arg(2));
    const QList<QueueRow> rows = Queue();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].Number, QStringLiteral("٠٥٥٢"));
    EXPECT_EQ(rows[1].SendAt, rows[1].RegDate); // no delay
    EXPECT_EQ(rows[1].Text, QStringLiteral("موعدكم غدا"));

    QTest::mouseClick(Free->BtnClear, Qt::LeftButton);
    EXPECT_EQ(Free->LstNumbers->count(), 0);
}

TEST_F(SmsWindows, WithTheServerStoppedTheWindowsOpenAndASendSaysItFailed)
{
    Customer(QStringLiteral("K1"), QStringLiteral("0501"));
    OpenGroup();
    ChooseCode(QStringLiteral("K1"));
    ASSERT_EQ(Group->Receivers().Count(), 1);
    Type(Group->Memo1, QStringLiteral("رسالة"));
    // Arabic goes into the recipient's code and name as typed.
    Type(Group->EdtCode, QStringLiteral("ع١"));
    EXPECT_EQ(Group->EdtCode->text(), QStringLiteral("ع١"));
    // The trial text is taken out again here and in the name box below, so that K1 stays the one
    // receiver when Ok is clicked.
    Group->EdtCode->clear();
    // A combo box has a line edit only when it is editable; otherwise the pointer is null and the
    // typing below would have no target.
    ASSERT_NE(Group->CmbName->lineEdit(), nullptr);
    Type(Group->CmbName->lineEdit(), QStringLiteral("طرف"));
    EXPECT_EQ(Group->CmbName->currentText(), QStringLiteral("طرف"));
    Group->CmbName->setEditText(QString());

    // The group window was filled while the server ran, since choosing K1 needs a lookup. The free
    // window is opened after the stop, to show that it opens without a server.
    ServerDown();
    OpenFree();
    Msgs->Shown.clear();
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    // The wording of the failure is left open; what matters is that the last message does not
    // report one SMS as queued.
    EXPECT_NE(Msgs->Shown.last().Text, Text("SmsQueued").arg(1));
    EXPECT_EQ(Group->ProgressBar1->value(), 0);
    ServerBack();
    Msgs->Shown.clear();
    // The window still has its receiver and text after the failed try, so a second click is
    // enough. One row in the queue shows that the first try left none behind.
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Text("SmsQueued").arg(1));
    EXPECT_EQ(Queue().size(), 1);
}

TEST_F(SmsWindows, TheMenusClassNamesOpenTheWindows)
{
    ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/11_admin_sms.sql")));
    // ShowFormX gets the class names as text, so the classes are registered under those names
    // before the loop asks for them.
    RegisterSmsForms();
    RegisterDocSettingsForms();
    RegisterFormClass<TSMS_MainFrmSettings>(QStringLiteral("TSMS_MainFrmSettings"), true,
                                            QStringLiteral("TAdmin_FrmSettings"));
    Helper->WorkUser().RuleId = AdminRuleId; // the administrator opens every window
    for (const char *name :
         {"TAdmin_FrmDocSettings3", "TSMS_MainFrmSettings", "TCustomer_FrmSendGroupSms", "TSms_FrmSmsFreeMsgs"}) {
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr) << name << " " << Msgs->LastText().toStdString();
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        // These windows are not kept in Group or Free, so TearDown would not free them.
        delete w;
    }
}

namespace {

// The free window as a person uses it, in both languages, on an SMS database made by the
// script of docs/sms.md: a number typed (and, the second time, left in the box without
// Enter) and a message of two Arabic lines; Ok queues it whole and says one was queued.
TEST_F(SmsWindows, AFreeMessageIsQueuedWholeAndTheWindowSaysHowMany)
{
    const QString text = QStringLiteral("عرض خاص: خصم ٢٠٪ على القهوة العربية\nحتى نهاية الأسبوع");
    // The queue is not emptied between the languages, so the expected row count goes 1, then 2,
    // and the newest message is rows.last().
    int queued = 0;
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        Helper->SetLang(lang);
        Helper->LoadDbStrings();
        OpenFree();
        // With the SMS system on and its database in order there is nothing to tell, so the state
        // label stays hidden. Its text is printed if it does show.
        EXPECT_FALSE(Free->LblSmsState->isVisibleTo(Free)) << Free->LblSmsState->text().toStdString();
        const QString number = lang == loArabic ? QStringLiteral("0551234568") : QStringLiteral("0551234567");
        Type(Free->EdtNumber, number);
        if (lang == loLatin)
            QTest::keyClick(Free->EdtNumber, Qt::Key_Return);
        // The message is typed in two parts around a Return key press, so the line break comes
        // from the keyboard: section 0 is the first line and section 1 the rest.
        Type(Free->Memo1, text.section(QLatin1Char('\n'), 0, 0));
        QTest::keyClick(Free->Memo1, Qt::Key_Return);
        guitest::typeText(Free->Memo1, text.section(QLatin1Char('\n'), 1));
        Msgs->Shown.clear();
        QTest::mouseClick(Free->BtnOk, Qt::LeftButton);
        ++queued;
        ASSERT_EQ(Msgs->Shown.size(), 1);
        EXPECT_EQ(Msgs->LastText(), Text("SmsQueued").arg(1));
        const QList<QueueRow> rows = Queue();
        ASSERT_EQ(rows.size(), queued);
        EXPECT_EQ(rows.last().Text, text);
        EXPECT_EQ(rows.last().Number, number);
        EXPECT_EQ(rows.last().Template, 1);
        delete Free;
        Free = nullptr;
    }
}

// Where the SMS database is missing, not chosen, or short of a table, both windows say so
// in the window's language, naming the database they look for, before anything is typed and
// again on Ok; nothing is queued and no database is made.
TEST_F(SmsWindows, WithoutItsDatabaseTheWindowsSayWhichOneAndQueueNothing)
{
    Customer(QStringLiteral("K1"), QStringLiteral("0501"));
    // Only sms_template goes. sms_send stays, so the queue can still be counted at the end.
    ASSERT_GE(Exec(QStringLiteral("DROP TABLE %1.sms_template").arg(SmsDbFull)), 0);
    const QString missing = QStringLiteral("qxsms_") + testdb::uniqueName(QStringLiteral("gone"));
    struct Case
    {
        const char *Name;
        // The value put into SMS_DB, which is the database name without its "qxsms_" prefix. Empty
        // stands for no choice.
        QString SmsDb;
        QString Said;
    };
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(lang == loArabic ? "Arabic" : "English");
        Helper->SetLang(lang);
        Helper->LoadDbStrings();
        // Built anew for each language, as Text() gives the words of the current one. mid(6) cuts
        // the six characters of "qxsms_", so the setting gets the short name and the message the
        // whole one.
        const Case cases[] = {
            {"missing", missing.mid(6), Text("SmsDbMissing").arg(missing)},
            {"none chosen", QString(), Text("SmsNoDbChosen")},
            {"short of a table", SmsDb, Text("SmsDbTablesMissing").arg(SmsDbFull, QStringLiteral("sms_template"))}};
        for (const Case &c : cases) {
            SCOPED_TRACE(c.Name);
            Set(QStringLiteral("SMS_DB"), c.SmsDb);
            // Guards against a text in the wrong language, and against a bare key from Text(),
            // which contains neither word.
            EXPECT_TRUE(c.Said.contains(lang == loArabic ? QStringLiteral("قاعدة") : QStringLiteral("database")));
            OpenFree();
            OpenGroup();
            for (QLabel *l : {Free->LblSmsState, Group->LblSmsState}) {
                EXPECT_TRUE(l->isVisibleTo(l->window()));
                EXPECT_EQ(l->text(), c.Said);
            }
            if (c.SmsDb.isEmpty())
                guitest::saveScreenshot(Free, QStringLiteral("sms-free-no-db-%1").arg(lang == loArabic ? "ar" : "en"));
            // Both windows get a receiver and a text, so the refusal on Ok can only be about the
            // database. K1 can still be chosen, as customers are not kept in the SMS database.
            Type(Free->EdtNumber, QStringLiteral("0559"));
            Type(Free->Memo1, QStringLiteral("رسالة"));
            ChooseCode(QStringLiteral("K1"));
            Type(Group->Memo1, QStringLiteral("رسالة"));
            for (QPushButton *ok : {Free->BtnOk, Group->BtnOk}) {
                Msgs->Shown.clear();
                QTest::mouseClick(ok, Qt::LeftButton);
                ASSERT_EQ(Msgs->Shown.size(), 1);
                EXPECT_EQ(Msgs->LastText(), c.Said);
                EXPECT_EQ(Msgs->Shown.last().Icon, msiError);
            }
            delete Free;
            Free = nullptr;
            delete Group;
            Group = nullptr;
        }
    }
    // Asks the server itself whether the missing database has appeared, since opening the windows
    // or clicking Ok must not create it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='%1'").arg(missing)),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sms_send").arg(SmsDbFull)), QStringLiteral("0"));
}

} // namespace
