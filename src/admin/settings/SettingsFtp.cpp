/*
 * Lets the user choose where attachments and pictures are kept. Server, account, password and port
 * travel together in one scrambled setting, FtpCon, while the kind of storage, the switches and
 * the folders have keys of their own. PutDataToControls unpacks the work list into the controls
 * and GetDataFromControls packs it again; the connection test runs that same collecting step
 * first, so it tries what is on the screen. The two radio groups decide through UpdateVisible
 * which controls are shown or enabled.
 */
#include "admin/settings/SettingsFtp.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/attach/MyStorageHelper.h"
#include "foundation/storage/FileStorage.h"

// A namespace-scope const is local to its unit by default; the extern declaration in the included
// header is what lets other units link to this one.
const char *const kFtpDefaultPassKey = "FtpDefaultPass";

namespace {

// Stored in place of a server name when the database's server is chosen, so the setting does not
// tie itself to one host name.
const QString kDbServer = QStringLiteral("%DbServer%");
// What the storage uses when the settings name no server or account.
const QString kDefaultServer = QStringLiteral("localhost");
const QString kDefaultUser = QStringLiteral("anonymous");

} // namespace

TAdmin_FrmFtpSettings::TAdmin_FrmFtpSettings(QWidget *AOwner) : TAdmin_SettingTab(AOwner)
{
    setObjectName(QStringLiteral("Admin_FrmFtpSettings"));
    SetSheetCaption({"File server", "خادم الملفات"});
    QWidget *c = ClientArea();
    QGroupBox *g = AddGroup(c, QStringLiteral("Tab1"), {"Attachments and pictures", "المرفقات والصور"});
    ChkEnableFtp = AddCheck(g, QStringLiteral("ChkEnableFtp"), {"Enable the file server", "تفعيل خادم الملفات"});
    RgDummyFtp = AddRadio(g, QStringLiteral("RgDummyFtp"), {"Kind of storage", "نوع التخزين"},
                          {{"File server", "خادم ملفات"}, {"Path of a local folder", "مسار مجلد محلي"}});
    ChkUseLocalTmp = AddCheck(g, QStringLiteral("ChkUseLocalTmp"),
                              {"Use a private folder for temporary files", "استخدام مجلد خاص للملفات المؤقتة"});
    GrpServer = AddGroup(g, QStringLiteral("GrpServer"), {"Server", "الخادم"});
    RgFtpServerAsDb = AddRadio(GrpServer, QStringLiteral("RgFtpServerAsDb"), {"The file server is", "خادم الملفات هو"},
                               {{"The database's server", "خادم قاعدة البيانات"}, {"Another server", "خادم آخر"}});
    EdtServer = AddEdit(GrpServer, QStringLiteral("EdtServer"), {"Server", "الخادم"});
    EdtUser = AddEdit(GrpServer, QStringLiteral("EdtUser"), {"User name", "اسم المستخدم"});
    EdtPass = AddEdit(GrpServer, QStringLiteral("EdtPass"), {"Password", "كلمة المرور"});
    EdtPass->setEchoMode(QLineEdit::Password);
    // Made here because AddEdit would make a plain line edit; AddEdit still names it and puts it
    // in its row. The limits span the 16-bit port numbers.
    EdtPort = new TMyIntEdit(GrpServer);
    EdtPort->SetMinValue(0);
    EdtPort->SetMaxValue(65535);
    AddEdit(GrpServer, QStringLiteral("EdtPort"), {"Port", "المنفذ"}, EdtPort);
    EdtFtpPath = AddEdit(g, QStringLiteral("EdtFtpPath"), {"Default folder on the server", "المجلد الافتراضي على الخادم"});
    EdtLocalPath = AddEdit(g, QStringLiteral("EdtLocalPath"), {"Local or shared folder", "المجلد المحلي أو المشترك"});
    BtnLocalPath = AddButton(g, QStringLiteral("BtnLocalPath"), {"Choose the folder...", "اختيار المجلد..."});
    BtnTest = AddButton(g, QStringLiteral("BtnTest"), {"Test connection", "اختبار الاتصال"});
    LblConnected = AddLabel(g, QStringLiteral("LblConnected"), {"Connected successfully", "تم الاتصال بنجاح"});
    LblConnFailed = AddLabel(g, QStringLiteral("LblConnFailed"), {"The connection failed", "فشل الاتصال"});
    // Both labels stay hidden: they hold the two messages in the current language, and
    // TestConnection reads their texts for its message boxes.
    LblConnected->hide();
    LblConnFailed->hide();
    qobject_cast<QVBoxLayout *>(c->layout())->addStretch(1);

    // The two hooks get their real work here, so a test can put its own function in after
    // construction without a dialog or a network.
    FChooseFolder = [](QWidget *Parent, const QString &Start) {
        return QFileDialog::getExistingDirectory(Parent, QString(), Start);
    };
    FTestConnection = [](TSimpleStringList *Settings) { return TestFtpConnection(Settings); };
    connect(RgDummyFtp, &TSheetRadioGroup::Chosen, this, [this] { UpdateVisible(); });
    connect(RgFtpServerAsDb, &TSheetRadioGroup::Chosen, this, [this] { UpdateVisible(); });
    connect(BtnTest, &QPushButton::clicked, this, [this] { TestConnection(); });
    // A cancelled dialog returns an empty path, which leaves the typed folder as it was.
    connect(BtnLocalPath, &QPushButton::clicked, this, [this] {
        const QString dir = FChooseFolder ? FChooseFolder(this, EdtLocalPath->text()) : QString();
        if (!dir.isEmpty())
            EdtLocalPath->setText(dir);
    });
    AddLangControls(loLatin, {EdtFtpPath, EdtLocalPath});
    RgDummyFtp->SetItemIndex(0);
    RgFtpServerAsDb->SetItemIndex(0);
    // SetItemIndex does not emit Chosen, so the handlers connected above have not run and the
    // first state has to be set by hand.
    UpdateVisible();
}

void TAdmin_FrmFtpSettings::DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang)
{
    AModuleId = 9;
    AFormId = 9021;
    ADesignLang = loLatin;
}

void TAdmin_FrmFtpSettings::UpdateVisible()
{
    // Anything but position 1 counts as the file server, so a group without a choice (-1) still
    // shows the server controls.
    const bool server = RgDummyFtp->ItemIndex() != 1;
    GrpServer->setVisible(server);
    BtnLocalPath->setVisible(!server);
    EdtServer->setEnabled(RgFtpServerAsDb->ItemIndex() == 1);
}

void TAdmin_FrmFtpSettings::PutDataToControls()
{
    const int dummy = IntValue(QStringLiteral("DummyFtp"), 0);
    RgDummyFtp->SetItemIndex(dummy == 1 ? 1 : 0);
    PutCheck(ChkEnableFtp, QStringLiteral("EnableFtp"));
    PutCheck(ChkUseLocalTmp, QStringLiteral("UseLocalTmp"));
    // The stored flag runs opposite to the position: "0" is position 1 (another server), while "1"
    // or a missing value is position 0 (the database's server).
    RgFtpServerAsDb->SetItemIndex(Value(QStringLiteral("FtpServerAsDb")) == QLatin1String("0") ? 1 : 0);
    const QString con = UnscrambleFtpCon(Value(QStringLiteral("FtpCon")));
    const QString server = ExtractSetting(ftpvServer, con, kDefaultServer);
    // The placeholder is not a name the user typed, so it is shown as an empty field, whatever its
    // letter case.
    EdtServer->setText(server.compare(kDbServer, Qt::CaseInsensitive) == 0 ? QString() : server);
    EdtUser->setText(ExtractSetting(ftpvUser, con, kDefaultUser));
    // The password offered when none is stored comes from the settings, never from here.
    EdtPass->setText(ExtractSetting(ftpvPass, con, Value(QString::fromLatin1(kFtpDefaultPassKey))));
    // A port that is no whole number shows the usual 21.
    bool ok = false;
    // Spaces around the number are accepted: " 2121 " gives 2121, while "abc" fails the conversion
    // and falls back.
    const int port = ExtractSetting(ftpvPort, con, QStringLiteral("21")).trimmed().toInt(&ok);
    EdtPort->setText(QString::number(ok ? port : 21));
    PutText(EdtFtpPath, QStringLiteral("FtpPath"));
    PutText(EdtLocalPath, QStringLiteral("LocalPath"));
    // Needed for the same reason as in the constructor: the groups were set from code, without
    // their signal.
    UpdateVisible();
}

void TAdmin_FrmFtpSettings::GetDataFromControls()
{
    // No choice counts as the database's server here too. The placeholder is then packed into
    // FtpCon and a name left in the disabled server field is not saved.
    const bool asDb = RgFtpServerAsDb->ItemIndex() != 1;
    SetValue(QStringLiteral("DummyFtp"), RgDummyFtp->ItemIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    GetCheck(ChkEnableFtp, QStringLiteral("EnableFtp"));
    GetCheck(ChkUseLocalTmp, QStringLiteral("UseLocalTmp"));
    SetValue(QStringLiteral("FtpServerAsDb"), asDb ? QStringLiteral("1") : QStringLiteral("0"));
    // The password is stored scrambled, never in the clear.
    SetValue(QStringLiteral("FtpCon"), ScrambleFtpCon(MakeSettings(asDb ? kDbServer : EdtServer->text(), EdtUser->text(),
                                                                   EdtPass->text(), EdtPort->text())));
    GetText(EdtFtpPath, QStringLiteral("FtpPath"));
    GetText(EdtLocalPath, QStringLiteral("LocalPath"));
}

// The controls are collected before the test and stay in the work list whatever its result. With
// the file server switched off it returns before touching the list and shows no message.
bool TAdmin_FrmFtpSettings::TestConnection()
{
    if (!ChkEnableFtp->isChecked())
        return false;
    GetDataFromControls();
    // A missing hook or work list counts as a failed connection and gives the error message.
    const bool ok = FTestConnection && WS && FTestConnection(WS);
    if (ok)
        MsgBox(LblConnected->text(), {msbOk}, msiInformation);
    else
        MsgError(LblConnFailed->text());
    return ok;
}

void RegisterFtpSettingsSheet()
{
    // 100 is meant to lie past the end of the list: with three sheets registered this one goes to
    // position min(100, 3) = 3, the last.
    RegisterSettingsSheet<TAdmin_FrmFtpSettings>(100, QStringLiteral("TAdmin_FrmFtpSettings"));
}
