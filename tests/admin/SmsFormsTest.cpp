// The group and free SMS windows, driven offscreen on a real server with the case's own
// SMS database: what they queue, what they refuse and what they tell.

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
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
#include "support/TestDbEngine.h"
#include "foundation/dates/Gregorian.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

class SmsWindows : public SmsDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        SmsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        Helper->LoadDbStrings();
    }
    void TearDown() override
    {
        delete Group;
        delete Free;
        SmsDbTest::TearDown();
    }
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
    QString Text(const char *Key)
    {
        // The window's own sentence where the database has no general text of the key.
        static const QMap<QString, QString> own{
            {QStringLiteral("NoMobile"), QStringLiteral("The recipient has no mobile number or is already in the list.")},
            {QStringLiteral("NoSMSText"), QStringLiteral("Type the message first.")},
            {QStringLiteral("NoSMSRecivers"), QStringLiteral("Choose the recipients first.")}};
        const QString key = QString::fromLatin1(Key);
        const int i = Helper->GlobalTexts().IndexOfName(key);
        return i >= 0 ? Helper->GlobalTexts().ValueFromIndex(i) : own.value(key, key);
    }

    TCustomer_FrmSendGroupSms *Group = nullptr;
    TSms_FrmSmsFreeMsgs *Free = nullptr;
};

} // namespace

TEST_F(SmsWindows, TheGroupWindowQueuesItsReceiversOnceEachWithTheDelay)
{
    for (int i = 1; i <= 4; ++i)
        Customer(QStringLiteral("K%1").arg(i), QStringLiteral("05000000%1").arg(i));
    Customer(QStringLiteral("K9"), QString());
    OpenGroup();
    for (const char *code : {"K1", "K2", "K1", "K9", "K3", "K4"})
        ChooseCode(QString::fromLatin1(code));
    // The second K1 and the one without a number are refused alike.
    ASSERT_EQ(Msgs->Shown.size(), 2);
    for (const auto &m : Msgs->Shown)
        EXPECT_EQ(m.Text, Text("NoMobile"));
    ASSERT_EQ(Group->Receivers().Count(), 4);
    EXPECT_EQ(Group->Grid1->rowCount(), 4);
    EXPECT_EQ(Group->Grid1->item(2, 1)->text(), QStringLiteral("K3"));
    EXPECT_EQ(Group->Grid1->item(2, 2)->text(), QStringLiteral("طرف K3"));
    EXPECT_EQ(Group->Grid1->item(2, 3)->text(), QStringLiteral("050000003"));
    EXPECT_TRUE(Group->EdtCode->text().isEmpty());

    QList<int> progress;
    bool stayed = false;
    QObject::connect(Group->ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
        progress << v;
        // Closing while the send runs is refused: the send still reports into the window.
        if (v == 50)
            stayed = !Group->close();
    });
    Group->EdtDays->setValue(2);
    Type(Group->Memo1, QStringLiteral("تخفيضات نهاية الأسبوع"));
    Msgs->Shown.clear();
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    EXPECT_EQ(progress, (QList<int>{25, 50, 75, 100, 0}));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Group->isVisible());
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), Text("MsgDone"));
    const int d = TodayDayNumber();
    const QList<QueueRow> rows = Queue();
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].Template, 1);
        EXPECT_EQ(rows[i].RegDate, d);
        EXPECT_EQ(rows[i].SendAt, d + 2);
        EXPECT_EQ(rows[i].Text, QStringLiteral("تخفيضات نهاية الأسبوع"));
        EXPECT_EQ(rows[i].Number, QStringLiteral("05000000%1").arg(i + 1));
    }
    EXPECT_EQ(Group->Receivers().Count(), 4); // the list is kept

    // Deleting the last row removes the last receiver; the grid keeps a row when empty.
    Group->Grid1->setFocus();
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
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), Text("NoSMSText"));
    Type(Group->Memo1, QStringLiteral("x"));
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Text("NoSMSRecivers"));

    ChooseCode(QStringLiteral("K1"));
    ChooseCode(QStringLiteral("K2"));
    // The SMS system off: nothing is written and nothing is said.
    Set(QStringLiteral("UseSMS"), QStringLiteral("0"));
    Msgs->Shown.clear();
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    EXPECT_TRUE(Msgs->Shown.isEmpty());
    EXPECT_TRUE(Queue().isEmpty());

    // A row the server refuses is a failure, with the count queued before it.
    Set(QStringLiteral("UseSMS"), QStringLiteral("1"));
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER %1.refuse_second BEFORE INSERT ON %1.sms_send FOR EACH ROW "
                                  "BEGIN IF NEW.ToNum='0502' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='no'; "
                                  "END IF; END")
                       .arg(SmsDbFull)),
              0);
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_NE(Msgs->Shown.last().Text, Text("MsgDone"));
    EXPECT_TRUE(Msgs->Shown.last().Text.contains(QLatin1String("1"))) << Msgs->Shown.last().Text.toStdString();
    EXPECT_EQ(Msgs->Shown.last().Icon, msiError);
    EXPECT_EQ(Queue().size(), 1);
    EXPECT_EQ(Group->ProgressBar1->value(), 0);
}

TEST_F(SmsWindows, TheFreeWindowQueuesTypedNumbers)
{
    OpenFree();
    for (const QString &n : {QStringLiteral("0551"), QStringLiteral("٠٥٥٢"), QStringLiteral("0553")}) {
        Type(Free->EdtNumber, n);
        QTest::keyClick(Free->EdtNumber, Qt::Key_Return);
    }
    ASSERT_EQ(Free->LstNumbers->count(), 3);
    EXPECT_TRUE(Free->EdtNumber->text().isEmpty());
    EXPECT_EQ(Free->LstNumbers->item(1)->text(), QStringLiteral("٠٥٥٢"));
    Free->LstNumbers->setCurrentRow(2);
    QTest::mouseClick(Free->BtnDelete, Qt::LeftButton);
    ASSERT_EQ(Free->LstNumbers->count(), 2);

    // An empty text sends nothing and says nothing.
    QTest::mouseClick(Free->BtnOk, Qt::LeftButton);
    EXPECT_TRUE(Msgs->Shown.isEmpty());
    Type(Free->Memo1, QStringLiteral("موعدكم غدا"));
    QTest::mouseClick(Free->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Text("MsgDone"));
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
    Group->EdtCode->clear();
    ASSERT_NE(Group->CmbName->lineEdit(), nullptr);
    Type(Group->CmbName->lineEdit(), QStringLiteral("طرف"));
    EXPECT_EQ(Group->CmbName->currentText(), QStringLiteral("طرف"));
    Group->CmbName->setEditText(QString());

    ServerDown();
    OpenFree();
    Msgs->Shown.clear();
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_NE(Msgs->Shown.last().Text, Text("MsgDone"));
    EXPECT_EQ(Group->ProgressBar1->value(), 0);
    ServerBack();
    Msgs->Shown.clear();
    QTest::mouseClick(Group->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Msgs->LastText(), Text("MsgDone"));
    EXPECT_EQ(Queue().size(), 1);
}

TEST_F(SmsWindows, TheMenusClassNamesOpenTheWindows)
{
    ASSERT_TRUE(testdb::RunSqlFile(*Engine, QStringLiteral("sql/seed/11_admin_sms.sql")));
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
        delete w;
    }
}
