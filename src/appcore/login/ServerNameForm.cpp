/*
 * Asks for the address, port and user of a MySQL server and tries them out before anything is
 * kept. ShowServerDialog holds one window and shows it repeatedly: PrepareShow sets the fields,
 * exec waits, and BtnOkClick makes the attempt. UserCancled and FoundServer tell the loop how a
 * round ended. The settings go to AppBaseHelper only after the engine has connected, so a failed
 * attempt leaves the earlier ones in place.
 */
#include "appcore/login/ServerNameForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "appcore/AppBaseHelper.h"
#include "appcore/login/Login.h"
#include "appcore/login/LoginTexts.h"
#include "controls/MsgBox.h"

// Creates the controls and the engine used for the attempts. The captions are left to ApplyTexts,
// which PrepareShow calls before each showing.
TFrm_ServerName::TFrm_ServerName(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("Frm_ServerName"));
    Engine1 = std::make_unique<TEngineMySql>();
    auto *v = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1 = new QGridLayout(GroupBox1);
    RadioButton1 = new QRadioButton(GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Checked before the toggled signal is connected, so the handler does not run for it; the
    // matching "Localhost" text and the disabled field are therefore set by hand below.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Edt_ServerName = new QLineEdit(QStringLiteral("Localhost"), GroupBox1);
    Edt_ServerName->setObjectName(QStringLiteral("Edt_ServerName"));
    Edt_ServerName->setEnabled(false);
    g1->addWidget(RadioButton1, 0, 0);
    g1->addWidget(RadioButton2, 1, 0);
    g1->addWidget(Edt_ServerName, 1, 1);
    v->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2 = new QGridLayout(GroupBox2);
    Label1 = new QLabel(GroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edt_UserName = new QLineEdit(QStringLiteral("root"), GroupBox2);
    Edt_UserName->setObjectName(QStringLiteral("Edt_UserName"));
    Label2 = new QLabel(GroupBox2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edt_UserPass = new QLineEdit(GroupBox2);
    Edt_UserPass->setObjectName(QStringLiteral("Edt_UserPass"));
    Edt_UserPass->setEchoMode(QLineEdit::Password);
    Label3 = new QLabel(GroupBox2);
    Label3->setObjectName(QStringLiteral("Label3"));
    EditPort = new QSpinBox(GroupBox2);
    EditPort->setObjectName(QStringLiteral("EditPort"));
    // Every TCP port: a server may listen above 9999 (the private servers do).
    EditPort->setRange(1, 65535);
    // Only a first value: PrepareShow replaces it with the engine's port.
    EditPort->setValue(3306);
    g2->addWidget(Label1, 0, 0);
    g2->addWidget(Edt_UserName, 0, 1);
    g2->addWidget(Label2, 1, 0);
    g2->addWidget(Edt_UserPass, 1, 1);
    g2->addWidget(Label3, 2, 0);
    g2->addWidget(EditPort, 2, 1);
    v->addWidget(GroupBox2);

    auto *row = new QHBoxLayout();
    // The program's language, chosen here on a new workstation; the log-in window and the
    // program follow it.
    RadArabic = new QRadioButton(QStringLiteral("عربي"), this);
    RadArabic->setObjectName(QStringLiteral("RadArabic"));
    RadEnglish = new QRadioButton(QStringLiteral("English"), this);
    RadEnglish->setObjectName(QStringLiteral("RadEnglish"));
    // A group of their own: apart from the server's two choices.
    auto *langs = new QButtonGroup(this);
    langs->addButton(RadArabic);
    langs->addButton(RadEnglish);
    row->addWidget(RadArabic);
    row->addWidget(RadEnglish);
    row->addStretch(1);
    BtnOk = new QPushButton(this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    row->addWidget(BtnOk);
    row->addWidget(BtnCancel);
    v->addLayout(row);

    // The two choices exclude each other, so watching the first one covers both. Choosing this
    // computer restores "Localhost" and locks the field; choosing the other one unlocks it and
    // leaves the text to be edited.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Edt_ServerName->setText(QStringLiteral("Localhost"));
        Edt_ServerName->setEnabled(!on);
    });
    // The clicked signal is used because ApplyTexts calls setChecked on these same buttons, which
    // must not count as a choice by the user. The pointer r is captured by value, as the loop
    // variable is gone when the click comes.
    for (QRadioButton *r : {RadArabic, RadEnglish})
        connect(r, &QRadioButton::clicked, this, [this, r] {
            const TLangOption wanted = r == RadArabic ? loArabic : loLatin;
            // ChangeAppLang is not given the target language, so it is called only when the
            // current one is not the one wanted.
            if (AppBaseHelper && AppBaseHelper->Lang() != wanted)
                AppBaseHelper->ChangeAppLang(this);
            ApplyTexts();
        });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        // Set before the window closes; without it ShowServerDialog would take the closing for a
        // failed attempt and show the window again.
        UserCancled = true;
        reject();
    });
}

// Defined here, where TEngineMySql is a complete type, which std::unique_ptr needs in order to
// delete Engine1.
TFrm_ServerName::~TFrm_ServerName() = default;

// Must run before each exec. The port is taken from the engine, to which BtnOkClick hands the
// typed port before connecting.
void TFrm_ServerName::PrepareShow()
{
    EditPort->setValue(Engine1->Port());
    // Shown again after an attempt that did not connect, the window keeps what was typed.
    if (!FTried) {
        const QString stored = AppBaseHelper ? AppBaseHelper->GetServerName() : QString();
        // Compared without regard to case: "localhost" or an empty name selects this computer,
        // while a stored "db1" selects the other choice and is put into the field.
        const bool other = !stored.isEmpty() && stored.toUpper() != QLatin1String("LOCALHOST");
        (other ? RadioButton2 : RadioButton1)->setChecked(true);
        if (other)
            Edt_ServerName->setText(stored);
    }
    ApplyTexts();
}

// Works directly from the helper's language. With no helper, latin is false and the window appears
// in Arabic, laid out from right to left.
void TFrm_ServerName::ApplyTexts()
{
    const bool latin = AppBaseHelper && AppBaseHelper->Lang() == loLatin;
    setLayoutDirection(latin ? Qt::LeftToRight : Qt::RightToLeft);
    setWindowTitle(latin ? QStringLiteral("Server Informations") : QStringLiteral("بيانات الخادم"));
    GroupBox1->setTitle(latin ? QStringLiteral("Server Location") : QStringLiteral("موقع الخــــادم"));
    GroupBox2->setTitle(latin ? QStringLiteral("Database User") : QStringLiteral(" مستخدم قاعدة البيانات "));
    Label1->setText(latin ? QStringLiteral("User Name") : QStringLiteral("اسـم المستخدم"));
    Label2->setText(latin ? QStringLiteral("Password") : QStringLiteral("كلمة المرور"));
    Label3->setText(latin ? QStringLiteral("Port") : QStringLiteral("منفذ الاتصال"));
    RadioButton1->setText(latin ? QStringLiteral("This Computer") : QStringLiteral("هذا الحاسوب"));
    RadioButton2->setText(latin ? QStringLiteral("Another Computer") : QStringLiteral("حاسوب آخر"));
    BtnOk->setText(latin ? QStringLiteral("Ok") : QStringLiteral("موافق"));
    BtnCancel->setText(latin ? QStringLiteral("Cancel") : QStringLiteral("الغاء الأمر"));
    (latin ? RadEnglish : RadArabic)->setChecked(true);
}

// Tries the typed settings and closes the window either way: accepted with the settings stored, or
// rejected after a message.
void TFrm_ServerName::BtnOkClick()
{
    // Only the server name is trimmed; spaces in the user name or password may be meant and are
    // passed on as typed.
    Server = Edt_ServerName->text().trimmed();
    Engine1->SetServerName(Server);
    Engine1->SetUserName(Edt_UserName->text());
    Engine1->SetPassward(Edt_UserPass->text());
    Engine1->SetPort(EditPort->value());
    // Set before the attempt, so that PrepareShow no longer replaces the typed server with the
    // stored one, however the attempt ends.
    FTried = true;
    QString why;
    try {
        Engine1->Connect();
    } catch (const std::exception &e) {
        // The engine's fixed heading of a failure, then the server's own words.
        why = QString::fromUtf8(e.what());
        // The last run of 11 equals signs ends the heading, and the text after it is the reason:
        // "Error===========Access denied" has it at index 5, and mid(16) gives "Access denied".
        // With no such run the whole message is kept.
        const qsizetype words = why.lastIndexOf(QLatin1String("==========="));
        if (words >= 0)
            why = why.mid(words + 11);
        why = why.trimmed();
    }
    // The engine's own state decides, so a Connect that returns without an exception but without a
    // connection also counts as a failure.
    FoundServer = Engine1->Connected();
    if (FoundServer && AppBaseHelper) {
        AppBaseHelper->SetServerName(Server);
        AppBaseHelper->SetServerUser(Edt_UserName->text());
        AppBaseHelper->SetServerPassword(Edt_UserPass->text());
        AppBaseHelper->SetServerPort(EditPort->value());
        // This connection served only as a test; it is closed once the settings have been handed
        // over.
        Engine1->DisConnect();
        accept();
        return;
    }
    // Closed without success, with the reason (the server's own words: a wrong password, no
    // server at that address); shown again by ShowServerDialog.
    const bool latin = AppBaseHelper && AppBaseHelper->Lang() == loLatin;
    // Covers a failure that threw nothing, or whose text was empty after trimming.
    if (why.isEmpty())
        why = Engine1->LastErrorMsg();
    // The place reads like "Localhost:3306". Both values go into a single arg call, which fills
    // the markers in one pass, so a "%2" inside the first value would not be replaced by the
    // second.
    MsgError((latin ? LoginTexts::ServerDialogFailed.Latin : LoginTexts::ServerDialogFailed.Arabic)
                 .arg(Server + QLatin1Char(':') + QString::number(EditPort->value()), why));
    // Leaves UserCancled and FoundServer false, which makes the loop in ShowServerDialog go round
    // again.
    reject();
}

bool ShowServerDialog()
{
    // One object serves all rounds, which is how the typed values and FTried outlast a failed
    // attempt.
    TFrm_ServerName f;
    for (;;) {
        // Cleared for each round, so that only a press of Cancel during this showing ends the loop
        // with false.
        f.UserCancled = false;
        f.PrepareShow();
        f.exec();
        if (f.UserCancled)
            return false;
        if (f.FoundServer)
            return true;
    }
}
