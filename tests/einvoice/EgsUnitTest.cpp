/*
 * Exercises e-invoicing units against a test database and a local server that answers as the tax
 * authority. The tests request certificates, store them with sealed secrets, load them on another
 * workstation, upgrade older data and clean the sending log. A typical test fills a unit, chooses
 * its environment with SetPhaseIndex, acts, and then checks both a freshly loaded unit and the raw
 * column. The environment comes first because SetPhaseData, the certificate requests and CanSign
 * work on the current one. Language and configuration are shared state, so tests that change the
 * language set it back.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "EgsUnitFixture.h"
#include "appcore/admin/CompanyData.h"
#include "einvoice/EgsSecrets.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaAPI.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/ZatcaUpgrade.h"
#include "appcore/AppBaseEngine.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreConsts.h"
#include "foundation/buffers/MyBuffer.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/files/FileUtils.h"
#include "foundation/JsonObjects.h"

using namespace einv_test;

namespace {

// The two helpers form a pair: one stores a unit that can sign in production, the other proves
// from a fresh load that it still can, after a test has tampered with the key file or saved the
// unit elsewhere.
class EgsUnits : public EgsUnitDb
{
protected:
    // A unit with a production key, certificate and secret, saved (the secrets sealed).
    void SaveProductionUnit(TEgsUnitEdit &Unit)
    {
        FillUnit(Unit);
        // Chosen before the data is set, because SetPhaseData has no phase argument and fills the
        // current one.
        Unit.SetPhaseIndex(zpProduction);
        Unit.SetPhaseData(TZatcaEgsPhaseData::PrivateKey, keyBody());
        Unit.SetPhaseData(TZatcaEgsPhaseData::ProdCert, QStringLiteral("UFJPRA=="));
        Unit.SetPhaseData(TZatcaEgsPhaseData::ProdSecret, ProductionSecretText);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(Unit.DoSave());
    }
    // The unit loaded again here can sign in production with its key and secret.
    void ExpectSignsHere(int Idx)
    {
        // A new object, so that the key and the secret have to come from the database and the key
        // file and not from memory.
        TEgsUnitEdit home;
        ASSERT_TRUE(home.Load(Idx));
        home.SetPhaseIndex(zpProduction);
        QString why;
        EXPECT_TRUE(home.CanSign(why)) << why.toStdString();
        EXPECT_EQ(home.GetPrivateKey(), keyBody());
        EXPECT_EQ(home.GetProdSecret(), ProductionSecretText);
    }
};

} // namespace

// Goes through onboarding in its required order: local refusals, the compliance request, the
// production request made with its result, then a reload and a look at the log files. Each step
// needs the state left by the one before.
TEST_F(EgsUnits, OnboardingGetsBothCertificatesAndStoresThemWithSealedSecrets)
{
    TEgsUnitEdit unit;
    FillUnit(unit);
    unit.Settings().SetValueB(TEgsUnitSettings::DebugMode, true);
    unit.Settings().SetValueS(TEgsUnitSettings::DebugPath, QString::fromLatin1(TEgsUnitSettings::CommonDocumentsWord));
    ASSERT_TRUE(unit.DoSave()) << Msgs->LastText().toStdString();
    Config.Set(QStringLiteral("EgsUnit"), QString::number(unit.Idx()));
    unit.SetPhaseIndex(zpDeveloperPortal);
    QString msg;

    // Refused before anything is sent.
    EXPECT_FALSE(unit.DoGenerateData_Comp(QStringLiteral("12345"), msg));
    EXPECT_EQ(msg, QStringLiteral("The one-time password (OTP) has six digits: type it as the Fatoora portal gave it."));
    EXPECT_FALSE(unit.DoGenerateData_Prod(msg));
    EXPECT_EQ(msg, QStringLiteral("Request the compliance certificate first: the production certificate is requested with it."));
    // Both refusals happen on this machine: five digits are not a six-digit password, and there is
    // no compliance certificate yet to ask for the production one with.
    EXPECT_TRUE(Server.Requests().isEmpty());

    // The blanks around the password must be cut off before sending, since the authority compares
    // the OTP header with exactly "123345".
    ASSERT_TRUE(unit.DoGenerateData_Comp(QStringLiteral(" 123345 "), msg)) << msg.toStdString();
    // Taken as a copy, because further requests are added to the server's list later in the test.
    const TestHttpRequest comp = Server.Requests().last();
    EXPECT_EQ(comp.Target, QByteArray("/e-invoicing/developer-portal/compliance"));
    EXPECT_EQ(comp.Header("Accept-Version"), QByteArray("V2"));
    EXPECT_EQ(comp.Header("Content-Type"), QByteArray("application/json"));
    // The csr field is Base64 over the whole PEM text, header line included, so one decoding gives
    // something OpenSSL can parse.
    const QByteArray csr = QByteArray::fromBase64(
        QByteArray::fromStdString(TJsonDoc::parse(comp.Body.toStdString())["csr"].get<std::string>()));
    // The name depends on the environment: the developer portal has this one, while production has
    // "ZATCA-Code-Signing", as CsrValuesComeFromTheUnitAndTheCompany checks.
    EXPECT_EQ(verifiedCsrCommonName(csr), QStringLiteral("TSTZATCA-Code-Signing"));
    EXPECT_TRUE(csr.startsWith("-----BEGIN CERTIFICATE REQUEST-----"));

    // What is stored is Base64 over the PEM text with its header and footer lines, not the bare
    // certificate body.
    EXPECT_EQ(unit.GetComplianceCert(), QString::fromLatin1(AddPEM(certPem(), pemCertificate).toUtf8().toBase64()));
    // The authority sent this id as a JSON number. It is kept as text with all 13 digits, more
    // than a 32-bit integer could hold.
    EXPECT_EQ(unit.GetComplianceRequestId(), QStringLiteral("1234567890123"));
    EXPECT_EQ(unit.GetComplianceSecret(), ComplianceSecretText);
    // The certificate's own end of validity, not a day counted from today.
    TSimpleSSL ssl;
    ssl.SetSignData(QString(), certPem(), QString());
    // Converted to local time before the date is taken, since the two dates can differ: an end at
    // 22:30 UTC is already 01:30 of the next day at UTC+3.
    EXPECT_EQ(unit.GetComplianceCertDate(), DateToStr(QDateToDayNumber(ssl.GetCerificteNotAfter().toLocalTime().date()), 0));
    EXPECT_FALSE(unit.GetModified()); // saved

    // A second compliance step sends nothing.
    const int sent = int(Server.Requests().size());
    EXPECT_FALSE(unit.DoGenerateData_Comp(QStringLiteral("123345"), msg));
    EXPECT_EQ(msg, QStringLiteral("This environment already has its certificate: no other is requested."));
    // The count of requests is compared as well as the message, which proves the refusal came
    // before anything went out.
    EXPECT_EQ(Server.Requests().size(), sent);

    ASSERT_TRUE(unit.DoGenerateData_Prod(msg)) << msg.toStdString();
    const TestHttpRequest prod = Server.Requests().last();
    EXPECT_EQ(prod.Target, QByteArray("/e-invoicing/developer-portal/production/csids"));
    const QByteArray c = certPem().toLatin1().toBase64();
    // Basic credentials are the Base64 of "certificate:secret". The certificate in them is already
    // Base64, so it is encoded twice.
    EXPECT_EQ(prod.Header("Authorization"), "Basic " + (c + ':' + ComplianceSecretText.toLatin1()).toBase64());
    // The id goes back as a quoted string, although the authority gave it as a number.
    EXPECT_EQ(prod.Body, QByteArray(R"({"compliance_request_id":"1234567890123"})"));
    EXPECT_EQ(unit.GetProdSecret(), ProductionSecretText);
    EXPECT_EQ(unit.GetProdRequestId(), QStringLiteral("30368"));
    // Stage counts the certificates held: 0 without any, 1 with the compliance certificate and 2
    // with the production one as well.
    EXPECT_EQ(unit.CurrentPhase().Stage(), 2);
    EXPECT_FALSE(unit.DoGenerateData_Prod(msg));
    EXPECT_EQ(msg, QStringLiteral("This environment already has its certificate: no other is requested."));

    // Read back: the same values; the stored column holds neither the key nor a secret in
    // the clear.
    TEgsUnitEdit back;
    ASSERT_TRUE(back.Load(unit.Idx()));
    back.SetPhaseIndex(zpDeveloperPortal);
    EXPECT_EQ(back.GetPrivateKey(), unit.GetPrivateKey());
    EXPECT_EQ(back.GetComplianceSecret(), ComplianceSecretText);
    EXPECT_EQ(back.GetProdSecret(), ProductionSecretText);
    EXPECT_EQ(back.GetProdCert(), unit.GetProdCert());
    QString why;
    EXPECT_TRUE(back.CanSign(why)) << why.toStdString();
    // The Base64 is undone first. A search for the plain secrets in the encoded text would find
    // nothing even if they were there.
    const QByteArray column = QByteArray::fromBase64(Column(unit.Idx(), QStringLiteral("Developer")).toLatin1());
    for (const QString &secret : {ComplianceSecretText, ProductionSecretText, unit.GetPrivateKey()})
        EXPECT_FALSE(column.contains(secret.toLatin1())) << column.constData();

    // The debug log of the steps: in the program's own log folder, without the password or
    // the secrets.
    const QDir logs(QDir(ProgramDataDir()).filePath(QStringLiteral("zatca_log")));
    // DebugPath was set to the common documents word, yet the log goes to the program's own data
    // folder.
    EXPECT_EQ(unit.Settings().DebugFolder(), logs.path());
    for (const char *name : {"Comp_Cert.json", "Prod_Cert.json"}) {
        QFile f(logs.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray text = f.readAll();
        EXPECT_FALSE(text.contains("123345") || text.contains(ComplianceSecretText.toLatin1()) ||
                     text.contains(ProductionSecretText.toLatin1()))
            << text.constData();
        // Removed because the folder is not part of the test's database: a file left behind could
        // let a later run pass without having written its own log.
        f.close();
        f.remove();
    }
}

// The compliance step succeeds first, so the refusal under test can only come from the production
// request. The unit then has to stay exactly as it was after the first step.
TEST_F(EgsUnits, ARefusedProductionStepStoresNothing)
{
    TEgsUnitEdit unit;
    FillUnit(unit);
    unit.SetPhaseIndex(zpSimulation);
    QString msg;
    ASSERT_TRUE(unit.DoGenerateData_Comp(QStringLiteral("123345"), msg)) << msg.toStdString();
    // The environment chosen with SetPhaseIndex is a part of the request's path.
    EXPECT_TRUE(Server.Requests().last().Target.startsWith("/e-invoicing/simulation/"));

    // Read by the server at each request, so the change affects the production call alone.
    ProductionStatus = 400;
    const QString before = Column(unit.Idx(), QStringLiteral("Simulation"));
    EXPECT_FALSE(unit.DoGenerateData_Prod(msg));
    // What it means with the authority's own words beside it, then what to do.
    EXPECT_EQ(msg, QStringLiteral("The tax authority did not issue the certificate (HTTP 400: Compliance steps "
                                  "missing)\nCheck that the unit passed its compliance checks in this "
                                  "environment, then try again."));
    EXPECT_TRUE(unit.GetProdCert().isEmpty());
    // The whole column is compared, so no field of the phase may have been written, not even one
    // this test does not name.
    EXPECT_EQ(Column(unit.Idx(), QStringLiteral("Simulation")), before);

    // Without the compliance secret there are no credentials: nothing is sent, no message.
    const int sent = int(Server.Requests().size());
    // Cleared in memory only. The certificate is still there, but the credentials need both it and
    // the secret.
    unit.SetPhaseData(TZatcaEgsPhaseData::ComplianceSecret, QString());
    EXPECT_FALSE(unit.DoGenerateData_Prod(msg));
    // The text of the refusal above was still in msg, so this also shows that the call empties it.
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_EQ(Server.Requests().size(), sent);
}

// A certificate request the authority refuses (a wrong one-time password) or that gets no
// answer (no gateway) is said in the user's words, the authority's or the connection's own
// beside them, with what to do; never the answer's raw JSON. Nothing is stored.
TEST_F(EgsUnits, AFailedCertificateRequestSaysWhyInWords)
{
    TEgsUnitEdit unit;
    FillUnit(unit);
    unit.SetPhaseIndex(zpSimulation);
    // An empty Ends means the message must equal Starts. Otherwise the text between Starts and
    // Ends comes from the connection and is not fixed by the test.
    const struct
    {
        TLangOption Lang;
        bool Gateway;
        QString Starts, Ends;
    } cases[] = {
        {loLatin, true,
         QStringLiteral("The tax authority did not issue the certificate (HTTP 400: Invalid-OTP)\nCheck the one-time "
                        "password (a new one from the Fatoora portal if it is older than an hour) and the unit's data, "
                        "then try again."),
         QString()},
        {loArabic, true,
         QStringLiteral("لم تُصدر هيئة الزكاة والضريبة والجمارك الشهادة (HTTP 400: Invalid-OTP)\nتأكد من رمز التحقق "
                        "(OTP)، واطلب رمزاً جديداً من بوابة فاتورة إن مضت عليه ساعة، وراجع بيانات الوحدة، ثم أعد المحاولة."),
         QString()},
        {loLatin, false, QStringLiteral("No answer came from the tax authority, so no certificate was issued ("),
         QStringLiteral(")\nCheck this computer's connection to the internet, then try again.")},
    };
    // Kept because the last case points the configuration at another port.
    const QString host = QStringLiteral("127.0.0.1:") + QString::number(Server.Port());
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        SCOPED_TRACE(c.Gateway);
        // Messages are looked up in texts loaded for one language, so the texts are loaded again
        // after each change of it.
        Helper->SetLang(c.Lang);
        Helper->LoadDbStrings();
        // Nothing listens on the closed port, so the connection fails and there is no HTTP status
        // to report.
        Config.Set(QStringLiteral("ZatcaHost"),
                   c.Gateway ? host : QStringLiteral("127.0.0.1:") + QString::number(ClosedLocalPort()));
        QString msg;
        // Six digits, so it passes the local check and is sent; the authority refuses it because
        // it is not "123345".
        EXPECT_FALSE(unit.DoGenerateData_Comp(QStringLiteral("654321"), msg));
        if (c.Ends.isEmpty()) {
            EXPECT_EQ(msg, c.Starts);
        } else {
            EXPECT_TRUE(msg.startsWith(c.Starts)) << msg.toStdString();
            EXPECT_TRUE(msg.endsWith(c.Ends)) << msg.toStdString();
            // Strictly longer: something has to stand between the opening and the closing
            // parenthesis.
            EXPECT_GT(msg.size(), c.Starts.size() + c.Ends.size()) << "the connection's own words";
        }
        // A brace in the message would mean that the raw JSON of the answer had reached the user.
        EXPECT_FALSE(msg.contains(QLatin1Char('{'))) << msg.toStdString();
        EXPECT_TRUE(unit.GetComplianceCert().isEmpty());
        EXPECT_EQ(unit.Idx(), 0) << "nothing stored";
    }
    // Put back to Latin, the language in which the other tests compare messages.
    Helper->SetLang(loLatin);
    Helper->LoadDbStrings();
}

// Follows one unit through insert, update and reload, then checks how the name, the settings alone
// and the deletion of its branch behave.
TEST_F(EgsUnits, UnitsRoundTripAndAreSavedOnce)
{
    TEgsUnitEdit unit;
    FillUnit(unit);
    unit.SetPhaseIndex(zpSimulation);
    // Given with its PEM header and footer on purpose; the reload below has to return the bare
    // body.
    unit.SetPhaseData(TZatcaEgsPhaseData::PrivateKey, AddPEM(keyBody(), pemEcPrivateKey));
    unit.SetPhaseData(TZatcaEgsPhaseData::ComplianceCert, QStringLiteral("Q0VSVA=="));
    unit.Settings().SetValueI(TEgsUnitSettings::WorkPhase, 1);
    unit.Settings().SetValueB(TEgsUnitSettings::AutoSend, true);
    ASSERT_TRUE(unit.DoSave());
    const int idx = unit.Idx();
    ASSERT_GT(idx, 0);
    const QString uuid = unit.GetValueS(TEgsUnit::Uuid);
    EXPECT_TRUE(uuid.startsWith(QLatin1Char('{')) && uuid.endsWith(QLatin1Char('}')));
    // The stored form has braces and EgsUUID drops them: from 38 characters the middle 36 remain.
    EXPECT_EQ(unit.EgsUUID(), uuid.mid(1, uuid.size() - 2));

    unit.SetValueS(TEgsUnit::branch_industry, QStringLiteral("أنشطة التوريد"));
    ASSERT_TRUE(unit.DoSave());
    // Still a single row: the second DoSave updated the first one because the unit already had an
    // Idx.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_egs_data")), QStringLiteral("1"));
    EXPECT_EQ(unit.GetValueS(TEgsUnit::Uuid), uuid); // fixed once stored

    TEgsUnitEdit back;
    ASSERT_TRUE(back.Load(idx));
    // Compares the unit's plain fields. Location, phases and settings are objects of their own and
    // are checked one by one below.
    for (int i = 0; i < TEgsUnit::Count; ++i)
        EXPECT_EQ(back.GetValueS(i), unit.GetValueS(i)) << i;
    EXPECT_EQ(back.Location().GetValueS(TUnitLocation::Street), QStringLiteral("طريق الملك فهد"));
    EXPECT_EQ(back.Phases().Simulation().GetValueS(TZatcaEgsPhaseData::PrivateKey), keyBody()); // armour stripped
    EXPECT_EQ(back.Phases().Simulation().Stage(), 1);
    EXPECT_EQ(back.Settings().GetWorkPhase(), 1);
    EXPECT_TRUE(back.Settings().GetAutoSend());
    // Loading fills the fields without marking the unit as changed.
    EXPECT_FALSE(back.GetModified());
    // The column is JSON in UTF-8 under Base64, keys in their order.
    const TJsonDoc data =
        TJsonDoc::parse(QByteArray::fromBase64(Column(idx, QStringLiteral("UnitData")).toLatin1()).toStdString());
    EXPECT_EQ(data.begin().key(), "Idx");
    EXPECT_EQ(data["VatName"], "شركة التوريد المحدودة");
    // A phase with certificates but no key is written empty.
    EXPECT_EQ(QByteArray::fromBase64(Column(idx, QStringLiteral("Production")).toLatin1()),
              QByteArray(R"({"PrivateKey":"","ComplianceCert":"","ComplianceCertDate":"","ComplianceRequestId":"",)"
                         R"("ComplianceSecret":"","ProdCert":"","ProdCertDate":"","ProdRequestId":"","ProdSecret":""})"));

    // A second unit may not take the name; it is told so in words, not by the server's
    // "Duplicate entry".
    TEgsUnitEdit twin;
    FillUnit(twin);
    // Emptied so that the count below covers this one save.
    Msgs->Shown.clear();
    EXPECT_FALSE(twin.DoSave());
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->LastText(), ZatcaUserText("EgsUnitNameUsed", "Another unit has this name: give this one another name."));
    EXPECT_FALSE(Msgs->LastText().contains(QLatin1String("Duplicate"))) << Msgs->LastText().toStdString();
    // The failed insert must leave no number behind, or a later save would try to update a row
    // that does not exist. SaveSettings below relies on the same 0 to refuse.
    EXPECT_EQ(twin.Idx(), 0);

    // Settings alone; a unit never stored has none to save.
    back.Settings().SetValueB(TEgsUnitSettings::Paused, true);
    EXPECT_TRUE(back.SaveSettings());
    EXPECT_FALSE(twin.SaveSettings());
    // Loaded into a third object, which shows that SaveSettings wrote to the database and did not
    // just change the copy in memory.
    TEgsUnitEdit again;
    ASSERT_TRUE(again.Load(idx));
    EXPECT_TRUE(again.Settings().GetPaused());

    // Deleting the branch deletes its units.
    TEgsUnitEdit other;
    FillUnit(other, QStringLiteral("POS-2"));
    ASSERT_TRUE(other.DoSave());
    ASSERT_TRUE(other.DoDelete());
    // POS-2 is already gone through DoDelete, so the count of 0 that follows can only mean the
    // branch took POS-1 with it. The result is 1 because MySQL does not count rows removed by a
    // foreign key.
    EXPECT_EQ(Exec(QStringLiteral("DELETE FROM admn_branches WHERE BranchId=1")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM zatca_egs_data")), QStringLiteral("0"));
}

// The key file lies in the configuration's folder. Replacing the configuration therefore acts as
// moving to another workstation with the same database, and leaving the inner block acts as coming
// home.
TEST_F(EgsUnits, AWorkstationWithoutTheKeyFileCannotSignAndLosesNothing)
{
    TEgsUnitEdit unit;
    SaveProductionUnit(unit);
    const QString keyFile = EgsSecrets::KeyFilePath();
    ASSERT_TRUE(keyFile.startsWith(Config.Folder()));
    // Neither the group nor other users may read the file the program has just made.
    EXPECT_EQ(QFile(keyFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    {
        // Another workstation: its own configuration, no key file.
        ScopedLocalConfig other({QStringLiteral("EgsUnit=") + QString::number(unit.Idx())});
        TEgsUnitEdit there;
        ASSERT_TRUE(there.Load(unit.Idx()));
        there.SetPhaseIndex(zpProduction);
        QString why;
        EXPECT_FALSE(there.CanSign(why));
        EXPECT_TRUE(why.contains(QLatin1String("no e-invoicing key file"))) << why.toStdString();
        // GetPrivateKey gives nothing when the sealed value cannot be opened, while HasPrivateKey
        // still sees that one is stored. Code that asks whether a key exists needs the second.
        EXPECT_TRUE(there.GetPrivateKey().isEmpty());
        EXPECT_TRUE(there.HasPrivateKey()); // it has one, sealed
        EXPECT_EQ(there.GetProdCert(), QStringLiteral("UFJPRA=="));
        // Saving the unit there keeps the sealed values as they were.
        there.SetValueS(TEgsUnit::branch_name, QStringLiteral("فرع جدة"));
        // Saved while the sealed values cannot be opened. They have to be written back as they
        // were read; writing the empty opened values would lose the key for every workstation.
        ASSERT_TRUE(there.DoSave());

        // A key file that is not the unit's.
        QString sealed, error;
        // Sealing makes a key file in this folder when there is none, and the sealed text itself
        // is not used. The folder then has a key, but another one than the unit was sealed with.
        ASSERT_TRUE(EgsSecrets::Seal("x", QStringLiteral("PrivateKey"), sealed, error));
        TEgsUnitEdit wrong;
        ASSERT_TRUE(wrong.Load(unit.Idx()));
        wrong.SetPhaseIndex(zpProduction);
        EXPECT_FALSE(wrong.CanSign(why));
        EXPECT_TRUE(why.contains(QLatin1String("not the one"))) << why.toStdString();
    }
    // The first configuration and its key file are in force again here, so the unit must sign as
    // before.
    ExpectSignsHere(unit.Idx());
    TEgsUnitEdit home;
    ASSERT_TRUE(home.Load(unit.Idx()));
    EXPECT_EQ(home.GetValueS(TEgsUnit::branch_name), QStringLiteral("فرع جدة"));
}

// The key file is made readable by its owner alone. One that other users can read is not
// used: neither to read the sealed values (the unit cannot sign) nor to seal new ones (the
// save is refused); the message says, in the user's language when it is shown (also after
// a change of language since the unit was read), which file and how to mend it; mended,
// all is as it was.
TEST_F(EgsUnits, AKeyFileOthersCanReadIsRefusedWithHowToMendIt)
{
    TEgsUnitEdit unit;
    SaveProductionUnit(unit);
    QFile key(EgsSecrets::KeyFilePath());
    // Qt may report the current user's rights beside the owner's. They are masked out, so that
    // what remains is reading and writing for the owner and nothing for anyone else.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The message shows the path in the platform's own form, so the expected text is built from
    // the same form.
    const QString path = QDir::toNativeSeparators(key.fileName());
    // Adds reading for the group and for others, which takes the file from mode 600 to 644.
    ASSERT_TRUE(key.setPermissions(key.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const struct
    {
        TLangOption Lang;
        QString Says;
    } langs[] = {
        {loLatin, QStringLiteral("Other users of this computer can read the e-invoicing key file, so it is not used: ") +
                      path + QStringLiteral("\nMake it readable by its owner alone with the command: chmod 600 \"") +
                      path + QLatin1Char('"')},
        {loArabic, QStringLiteral("يستطيع مستخدمون آخرون على هذا الجهاز قراءة ملف مفتاح الفوترة الإلكترونية، لذلك لا "
                                  "يستخدم: ") +
                       path + QStringLiteral("\nاجعله مقروءاً لمالكه وحده بالأمر: chmod 600 \"") + path + QLatin1Char('"')},
    };
    for (const auto &l : langs) {
        SCOPED_TRACE(int(l.Lang));
        // Read in the other language: the user changes the language before the message shows.
        Helper->SetLang(l.Lang == loArabic ? loLatin : loArabic);
        Helper->LoadDbStrings();
        TEgsUnitEdit there;
        ASSERT_TRUE(there.Load(unit.Idx()));
        there.SetPhaseIndex(zpProduction);
        // Changed after the load and before CanSign, so the expected text appears only if the
        // message is put together when it is asked for, not when the unit is read.
        Helper->SetLang(l.Lang);
        Helper->LoadDbStrings();
        QString why;
        EXPECT_FALSE(there.CanSign(why));
        EXPECT_EQ(why, l.Says);
        EXPECT_TRUE(there.GetPrivateKey().isEmpty());
        Msgs->Shown.clear();
        // A new secret forces the save to seal something, which needs the key file. Without one
        // the save could go through, as the test of the other workstation shows.
        there.SetPhaseData(TZatcaEgsPhaseData::ComplianceSecret, ComplianceSecretText);
        EXPECT_FALSE(there.DoSave());
        EXPECT_EQ(Msgs->LastText(), l.Says);
    }
    Helper->SetLang(loLatin);
    Helper->LoadDbStrings();

    // The same right the message tells the user to restore with chmod 600.
    ASSERT_TRUE(key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ExpectSignsHere(unit.Idx());
}

// A unit written by an older version (its key only scrambled, its secrets as they are) has
// them sealed by the start-up upgrade, every other value as it was; sealed phases are not
// touched again.
TEST_F(EgsUnits, TheUpgradeSealsTheSecretsOfUnitsOfOlderVersions)
{
    ScopedHook<std::function<QString(const QString &)>> reader;
    // The upgrade fetches its SQL by name through this hook, which is answered here from the
    // engine's own SQL texts.
    reader.Install(FStoreSqlReader, [](const QString &Name) { return AppEngine->GetRawSql(Name); });
    TEgsUnitEdit unit;
    FillUnit(unit);
    ASSERT_TRUE(unit.DoSave());
    // The phases as an older version wrote them.
    const QByteArray scrambled = SimpleCipher(keyBody().toLatin1()).toBase64();
    // Builds the column as older data has it: JSON under Base64, with the key scrambled and the
    // secrets readable. The production certificate is a parameter, because Simulation is to have
    // none and Production has one.
    auto oldPhase = [&](const char *ProdCert) {
        const TJsonDoc phase = {{"PrivateKey", scrambled.toStdString()},
                                {"ComplianceCert", "Q0VSVA=="},
                                {"ComplianceCertDate", "01/01/2030"},
                                {"ComplianceRequestId", "77"},
                                {"ComplianceSecret", ComplianceSecretText.toStdString()},
                                {"ProdCert", ProdCert},
                                {"ProdCertDate", "02/02/2030"},
                                {"ProdRequestId", "88"},
                                {"ProdSecret", ProductionSecretText.toStdString()}};
        return QString::fromLatin1(QByteArray::fromStdString(phase.dump()).toBase64());
    };
    // Written straight into the table, since DoSave would seal the values on their way.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE zatca_egs_data SET Simulation='%1', Production='%2' WHERE Idx=%3")
                       .arg(oldPhase(""), oldPhase("UFJPRA=="), QString::number(unit.Idx()))),
              1);
    // A company of that version has none of the texts of sending either.
    ASSERT_GT(Exec(QStringLiteral("DELETE FROM admn_msgs WHERE MsgId LIKE 'Zatca%'")), 0);
    // Nor the procedure that stores an invoice in its chain.
    ASSERT_GE(Exec(QStringLiteral("DROP PROCEDURE ZatcaStoreInChain")), 0);

    TDbObject db(Engine.get());
    ASSERT_TRUE(ZatcaUpgradeDb(&db));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE "
                                    "ROUTINE_SCHEMA=DATABASE() AND ROUTINE_NAME='ZatcaStoreInChain'")),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MsgTextA FROM admn_msgs WHERE MsgId='ZatcaNextAuto'")),
              QStringLiteral("الفاتورة معلقة وسترسل مرة أخرى تلقائياً."));
    for (const char *column : {"Simulation", "Production"}) {
        SCOPED_TRACE(column);
        const QString stored = QString::fromUtf8(QByteArray::fromBase64(Column(unit.Idx(), QLatin1String(column)).toLatin1()));
        EXPECT_FALSE(stored.contains(ComplianceSecretText));
        // The key was stored in its scrambled form, so that is the text to look for; the plain key
        // was not in the column to begin with.
        EXPECT_FALSE(stored.contains(QString::fromLatin1(scrambled)));
        const TJsonDoc doc = TJsonDoc::parse(stored.toStdString(), nullptr, false);
        // Being absent in the clear is not enough, as an emptied field would pass too. The value
        // has to be there and sealed.
        EXPECT_TRUE(EgsSecrets::IsSealed(QString::fromStdString(doc.value("PrivateKey", ""))));
        EXPECT_TRUE(EgsSecrets::IsSealed(QString::fromStdString(doc.value("ComplianceSecret", ""))));
    }
    EXPECT_FALSE(QString::fromUtf8(QByteArray::fromBase64(Column(unit.Idx(), QStringLiteral("Production")).toLatin1()))
                     .contains(ProductionSecretText));
    TEgsUnitEdit back;
    ASSERT_TRUE(back.Load(unit.Idx()));
    back.SetPhaseIndex(zpProduction);
    QString why;
    EXPECT_TRUE(back.CanSign(why)) << why.toStdString();
    EXPECT_EQ(back.GetPrivateKey(), keyBody());
    EXPECT_EQ(back.GetComplianceSecret(), ComplianceSecretText);
    EXPECT_EQ(back.GetProdSecret(), ProductionSecretText);
    // Request ids and dates are no secrets and must come through the rewriting unchanged.
    EXPECT_EQ(back.GetPhaseData(TZatcaEgsPhaseData::ProdRequestId), QStringLiteral("88"));
    EXPECT_EQ(back.GetPhaseData(TZatcaEgsPhaseData::ComplianceCertDate), QStringLiteral("01/01/2030"));
    back.SetPhaseIndex(zpSimulation);
    EXPECT_EQ(back.GetComplianceSecret(), ComplianceSecretText);
    EXPECT_EQ(back.GetPhaseData(TZatcaEgsPhaseData::ComplianceRequestId), QStringLiteral("77"));

    // Compared as a whole after the second run, so even the same secrets sealed anew into a
    // different text would be noticed.
    const QString sealed = Column(unit.Idx(), QStringLiteral("Production"));
    ASSERT_TRUE(ZatcaUpgradeDb(&db));
    EXPECT_EQ(Column(unit.Idx(), QStringLiteral("Production")), sealed);
}

TEST_F(EgsUnits, StoredPhasesOfOlderVersionsAreRead)
{
    // A key passed through the program's byte scramble, secrets as they are.
    const QByteArray scrambled = SimpleCipher(keyBody().toLatin1()).toBase64();
    const TJsonDoc phase = {{"PrivateKey", scrambled.toStdString()},
                            {"ComplianceCert", "Q0VSVA=="},
                            {"ComplianceCertDate", "01/01/2030"},
                            {"ComplianceRequestId", "77"},
                            {"ComplianceSecret", "plain-secret"},
                            {"ProdCert", ""},
                            {"ProdCertDate", "ignored"},
                            {"ProdRequestId", "ignored"},
                            {"ProdSecret", "ignored"}};
    // Works on the phase object alone: decoding needs no stored unit and no row in the table.
    TZatcaEgsPhaseData data;
    data.DecodeData(QString::fromLatin1(QByteArray::fromStdString(phase.dump()).toBase64()));
    // The scramble is undone on reading, so callers get the plain key body whichever form was
    // stored.
    EXPECT_EQ(data.GetValueS(TZatcaEgsPhaseData::PrivateKey), keyBody());
    EXPECT_EQ(data.GetValueS(TZatcaEgsPhaseData::ComplianceSecret), QStringLiteral("plain-secret"));
    EXPECT_EQ(data.GetValueS(TZatcaEgsPhaseData::ComplianceRequestId), QStringLiteral("77"));
    EXPECT_TRUE(data.GetValueS(TZatcaEgsPhaseData::ProdSecret).isEmpty()); // only with a production certificate
    // Reading an older form does not count as a change, so it does not by itself ask for a save.
    EXPECT_FALSE(data.Modified());

    // Without a key nothing else is taken; a column that is no Base64 JSON gives nothing.
    TJsonDoc keyless = phase;
    keyless["PrivateKey"] = "";
    // The same object is used again while it still holds the values decoded above. The empty
    // certificate therefore shows that DecodeData drops what it held before.
    data.DecodeData(QString::fromLatin1(QByteArray::fromStdString(keyless.dump()).toBase64()));
    EXPECT_TRUE(data.GetValueS(TZatcaEgsPhaseData::ComplianceCert).isEmpty());
    // Neither Base64 nor JSON: the phase ends up empty, at stage 0, and no exception leaves the
    // call.
    data.DecodeData(QStringLiteral("not base64 {"));
    EXPECT_EQ(data.Stage(), 0);
}

// The workstation's unit depends on the user's branch, on the units stored for it and on the
// configuration. The test changes one of these at a time and asks GetEGS_Machine again.
TEST_F(EgsUnits, TheWorkstationsUnitAndItsSettings)
{
    // Units are looked for in the user's branch, and fillTestUnit puts them in branch 1.
    Helper->WorkUser().UserBranch = 1;
    EXPECT_EQ(GetEGS_Machine(), nullptr);
    EXPECT_FALSE(Zatca_AutoSend());

    TEgsUnitEdit first;
    FillUnit(first);
    first.Settings().SetValueB(TEgsUnitSettings::TestMode, true);
    first.Settings().SetValueI(TEgsUnitSettings::WorkPhase, 2);
    ASSERT_TRUE(first.DoSave());
    // The branch's only unit.
    ASSERT_NE(GetEGS_Machine(), nullptr);
    // FreeEGS_Machine was not called since the null above, so having found no unit once does not
    // stop a later call from finding the one now saved.
    EXPECT_EQ(GetEGS_Machine()->Idx(), first.Idx());
    EXPECT_TRUE(Zatca_GetTestMode());
    EXPECT_EQ(Zatca_GetPhase(), 2);

    // Two units: none unless the configuration names one.
    TEgsUnitEdit second;
    FillUnit(second, QStringLiteral("POS-2"));
    second.Settings().SetValueB(TEgsUnitSettings::AutoSend, true);
    ASSERT_TRUE(second.DoSave());
    // Drops the unit found while it was the branch's only one, so that the choice is made again
    // among two.
    FreeEGS_Machine();
    EXPECT_EQ(GetEGS_Machine(), nullptr);
    // With two candidates the choice is not guessed: it takes the Idx named in the workstation's
    // configuration.
    Config.Set(QStringLiteral("EgsUnit"), QString::number(second.Idx()));
    ASSERT_NE(GetEGS_Machine(), nullptr);
    EXPECT_TRUE(Zatca_AutoSend());
    // A user of another branch has no unit on this workstation.
    Helper->WorkUser().UserBranch = 7;
    // The configuration still names a unit and one is already loaded, yet the change of the user's
    // branch alone is enough to get null.
    EXPECT_EQ(GetEGS_Machine(), nullptr);

    // The list of the branch, and settings copied to every other unit.
    TZatcaEgsUnitList list;
    ASSERT_EQ(list.Load(1), 2);
    TSimpleStringList names;
    LoadBranchEgss(names, 1);
    EXPECT_EQ(names.Count(), 2);
    list.Items(0)->Settings().SetValueS(TEgsUnitSettings::DebugPath, QStringLiteral("/tmp/zlog"));
    EXPECT_TRUE(list.ApplySettingToAll(list.Items(0)));
    TEgsUnitEdit reread;
    // Reads the second unit again from the database, as only the first one was changed in memory.
    ASSERT_TRUE(reread.Load(list.Items(1)->Idx()));
    EXPECT_EQ(reread.Settings().GetActualDebugPath(), QStringLiteral("/tmp/zlog"));
    ASSERT_TRUE(list.DoDelete(1));
    EXPECT_EQ(list.Count(), 1);
    // With a single unit left there is nothing to copy to, and that counts as success.
    EXPECT_TRUE(list.ApplySettingToAll(list.Items(0))); // nothing else to save
    EXPECT_FALSE(list.DoDelete(5));
}

// FillEgsConfig checks the unit before it builds the request's values. The first two tables each
// spoil one field and expect the message that names it; the rest looks at the values built.
TEST_F(EgsUnits, CsrValuesComeFromTheUnitAndTheCompany)
{
    TEgsUnit unit;
    QString msg;
    const struct
    {
        int Index;
        const char *Msg;
    } missing[] = {{TEgsUnit::Machine, "Enter the unit's name: the certificate is requested with it."},
                   {TEgsUnit::VAT_number, "Enter the VAT number: the certificate is requested with it."},
                   {TEgsUnit::VAT_name, "Enter the company's name in English: the certificate is requested with it."},
                   {TEgsUnit::branch_Address, "Enter the branch's address in English: the certificate is requested with it."},
                   {TEgsUnit::branch_industry,
                    "Enter the company's activity in English: the certificate is requested with it."},
                   {TEgsUnit::Serial, "Enter the unit's product key (serial number): the certificate is requested with it."}};
    for (const auto &m : missing) {
        // Filled again in each round, so that exactly one field is missing and the message can
        // only be about that one.
        FillUnit(unit);
        // Two blanks count as an empty field.
        unit.SetValueS(m.Index, QStringLiteral("  "));
        EXPECT_FALSE(unit.FillEgsConfig(zpSimulation, msg));
        EXPECT_EQ(msg, QString::fromLatin1(m.Msg));
    }
    // The seller's national address every invoice carries: what the authority's rules warn on
    // is named before anything is requested.
    const struct
    {
        int Field;
        const char *Value;
        const char *Named;
    } address[] = {{TUnitLocation::Street, "", "street name"},
                   {TUnitLocation::Building, "12", "building number (four digits)"},
                   {TUnitLocation::City_subdivision, " ", "district"},
                   {TUnitLocation::City, "", "city"},
                   {TUnitLocation::Postal_zone, "1234", "postal code (five digits)"}};
    // The unit is in SA, where the lengths count as well: "12" is too short for a building number
    // and "1234" for a postal code. Both are refused like an empty street.
    for (const auto &a : address) {
        FillUnit(unit);
        unit.Location().SetValueS(a.Field, QString::fromLatin1(a.Value));
        EXPECT_FALSE(unit.FillEgsConfig(zpSimulation, msg)) << a.Named;
        EXPECT_EQ(msg, QStringLiteral("Complete the unit's national address: %1. The tax authority's rules ask for it "
                                      "on every invoice the unit signs.")
                           .arg(QLatin1String(a.Named)));
    }
    // Outside the Kingdom only the street and the city are asked for.
    FillUnit(unit);
    unit.Location().SetValueS(TUnitLocation::CountryId, QStringLiteral("AE"));
    unit.Location().SetValueS(TUnitLocation::Building, QString());
    unit.Location().SetValueS(TUnitLocation::Postal_zone, QString());
    EXPECT_TRUE(unit.FillEgsConfig(zpSimulation, msg)) << msg.toStdString();
    FillUnit(unit);
    // The company's own country is made blank, and the request must still name SA, as checked
    // below.
    Helper->Company()->SetLocation(QStringLiteral(R"({"countryid":" "})"));
    ASSERT_TRUE(unit.FillEgsConfig(zpProduction, msg));
    const TSimpleStringList &c = unit.EgsConfig();
    EXPECT_EQ(c.Values(QStringLiteral("csr.common.name")), QStringLiteral("ZATCA-Code-Signing"));
    // Three numbered parts joined by bars; the third is the Serial that fillTestUnit gave the
    // unit.
    EXPECT_EQ(c.Values(QStringLiteral("csr.serial.number")),
              QStringLiteral("1-Qorvex|2-Dukanor|3-ed22f1d8-e6a2-1118-9b58-d9a8f11e445f"));
    EXPECT_EQ(c.Values(QStringLiteral("csr.organization.identifier")), QStringLiteral("399999999900003"));
    EXPECT_EQ(c.Values(QStringLiteral("csr.invoice.type")), QStringLiteral("1100"));
    EXPECT_EQ(c.Values(QStringLiteral("csr.country.name")), QStringLiteral("SA"));

    EXPECT_EQ(TEgsUnit::GetPhaseName(1, loLatin), QStringLiteral("Simulation"));
    EXPECT_EQ(TEgsUnit::GetPhaseName(2, loArabic), QStringLiteral("انتاج"));
    // A text stored under "egsus" and the phase number replaces the built-in name, whichever
    // language is asked for: the Latin request below now returns the Arabic text.
    Helper->GlobalTexts().SetValues(QStringLiteral("egsus1"), QStringLiteral("بيئة المحاكاة"));
    EXPECT_EQ(TEgsUnit::GetPhaseName(1, loLatin), QStringLiteral("بيئة المحاكاة"));
}

// Takes the database back to an older state piece by piece, runs the upgrade and checks each
// piece. The upgrade is then run once more to show that it leaves alone what is already in place.
TEST_F(EgsUnits, TheUpgradeAddsWhatAnOlderDatabaseLacks)
{
    // The schema text comes from the built library.
    ScopedHook<std::function<QString(const QString &)>> reader;
    reader.Install(FStoreSqlReader, [](const QString &Name) { return AppEngine->GetRawSql(Name); });
    // The table is made anew with fewer columns than the schema file gives it. The save at the end
    // of the test proves that the upgrade added what a unit needs.
    Exec(QStringLiteral("DROP TABLE zatca_egs_data"));
    Exec(QStringLiteral("CREATE TABLE zatca_egs_data (Idx int(10) NOT NULL AUTO_INCREMENT PRIMARY KEY, BranchId "
                        "smallint(6) NOT NULL DEFAULT 0, UnitName varchar(20) NOT NULL DEFAULT '', UnitAddress text NOT "
                        "NULL, UnitData text NOT NULL, Developer text, Simulation text, Production text) ENGINE=InnoDB"));
    // The 0 % rate as it was shipped: "not subject to VAT"; the refusals' texts not there.
    Exec(QStringLiteral("INSERT INTO glob_vat_slices (VatSlicId, VatSlicCode, VatSlicNameA, VatSlicNameL, "
                        "VatSlicPercent) VALUES (1, 'O', 'بدون ضريبة', 'No VAT', 0), (3, 'S', 'أساسية', 'Standard', 15)"));
    Exec(QStringLiteral("DELETE FROM admn_msgs WHERE MsgId='ZatcaVatNoReason'"));
    // No list of the sales a suspended unit kept, nor the words of a refused sale (at the till
    // and in the main window), of a buyer without its address and of a year close's kept sales.
    ASSERT_GE(Exec(QStringLiteral("DROP TABLE zatca_egs_kept")), 0);
    Exec(QStringLiteral("DELETE FROM admn_msgs WHERE MsgId IN ('ZatcaTillRefused', 'NotifyZatcaBuyerAddress', "
                        "'ZatcaRefusedNotice', 'CloseSaleKept')"));
    // A stored e-invoice of a table without the invoice number, nor the mark of a refusal shown.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE doc_tax_invoices DROP INDEX IX_doc_tax_invoices_no, DROP COLUMN InvNo, "
                                  "DROP INDEX IX_doc_tax_invoices_state, DROP COLUMN Seen")),
              0);
    // The invoice number has to come from somewhere: the upgrade takes it from this document's
    // code, which is why the row exists.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocId, DocCode, DocIntegrationResult, DocCustomData) VALUES "
                                  "(7, '00007', '', '')")),
              1);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_tax_invoices (DocId, EgsId, Phase, Icv, InvData) VALUES "
                                  "(7, 1, 1, 1, '')")),
              1);
    TDbObject db(Engine.get());
    ASSERT_TRUE(ZatcaUpgradeDb(&db));
    // InvNo is filled with the document's code "00007", and Seen starts at 0.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(InvNo, ':', Seen) FROM doc_tax_invoices WHERE DocId=7")),
              QStringLiteral("00007:0"));
    // Only the 0 % rate changes, from O to Z; the 15 % rate keeps its S.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(VatSlicCode ORDER BY VatSlicId) FROM glob_vat_slices")),
              QStringLiteral("Z,S"));
    // Both languages must have a text; a row with an empty one would not be counted.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_msgs WHERE MsgId='ZatcaVatNoReason' AND "
                                    "MsgTextA<>'' AND MsgTextL<>''")),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_msgs WHERE MsgId IN ('ZatcaTillRefused', "
                                    "'NotifyZatcaBuyerAddress', 'ZatcaRefusedNotice', 'CloseSaleKept') AND MsgTextA<>'' "
                                    "AND MsgTextL<>''")),
              QStringLiteral("4"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                                    "TABLE_NAME='zatca_egs_kept'")),
              QStringLiteral("1"));
    // A company's own choice made afterwards stays.
    Exec(QStringLiteral("UPDATE glob_vat_slices SET VatSlicCode='O' WHERE VatSlicId=1"));
    ASSERT_TRUE(ZatcaUpgradeDb(&db)); // again: nothing to do
    // The first run turned O into Z, but the second leaves an O that was set afterwards.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VatSlicCode FROM glob_vat_slices WHERE VatSlicId=1")), QStringLiteral("O"));
    // Uses the upgraded table as the program does: the insert fails if a column it writes is still
    // missing.
    TEgsUnitEdit unit;
    FillUnit(unit);
    EXPECT_TRUE(unit.DoSave());
}

// Covers the window of sending results: the SQL it runs, reading answers in each stored form,
// compressing old rows, and deleting and writing the log. Later counts rely on the four log rows
// inserted here, numbered 1 to 4 in the order they are given.
TEST_F(EgsUnits, TheResultWindowsStatements)
{
    // One equality for equal days; bounds for the days given.
    EXPECT_TRUE(GetEgsReportingStatusSql(3, 45000, 45000, 0).endsWith(
        QStringLiteral("WHERE   (EgsId=3) AND (TRUNCATE(r.ActionTime, 0) = 45000) ")));
    EXPECT_TRUE(GetEgsReportingStatusSql(3, 45000, 45010, 2).endsWith(
        QStringLiteral("(EgsId=3) AND ((TRUNCATE(r.ActionTime, 0) >= 45000)) AND ((TRUNCATE(r.ActionTime, 0) <= "
                       "45010)) AND (HttpCode=200)")));
    EXPECT_TRUE(GetEgsReportingStatusSql(3, 0, 0, 15).endsWith(QStringLiteral("WHERE   (EgsId=3)  ")));
    // The last argument is a set of bits: 2 asks for code 200, and 9, which is 8 + 1, asks for -1
    // together with codes above 202. In the line before, 15 sets all four bits, so no condition on
    // the code is written.
    EXPECT_TRUE(GetEgsReportingStatusSql(3, 0, 0, 9).endsWith(QStringLiteral("(EgsId=3)  AND ((HttpCode>202) OR (HttpCode=-1))")));
    // The first day is 0, so only the upper bound is written. TaxState is the stored invoice's
    // state, or 3 for a document found only in the kept list, or -1 for one in neither.
    const QString sql = GetEgsNotSentDocsSql(2, 0, 45010);
    EXPECT_TRUE(sql.startsWith(QStringLiteral(" SELECT   d.DocId, d.DocCode, dt.DocTypeNameL, d.DocDateStr, sc.CustNameL, "
                                              "IF(tx.DocId IS NOT NULL, tx.State, IF(k.DocId IS NOT NULL, 3, -1)) AS "
                                              "TaxState  FROM  \tdocs AS d \t")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral("AND (d.BranchId=2) AND (tx.DocId IS NULL OR tx.State <> 1) AND (d.DocDate <= 45010) ORDER BY d.DocId")));

    // Documents 10 and 11 belong to branch 1 and document 12 to branch 2, which lets the
    // compression of one branch be told from the other.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, BranchId, DocIntegrationResult, "
                                  "DocCustomData) VALUES (10, 301, 3, '1/000010', 1, '', ''), (11, 301, 3, '1/000011', "
                                  "1, '', ''), (12, 301, 3, '2/000012', 2, '', '')")),
              3);
    const QByteArray answer = R"({"validationResults":{"status":"PASS"},"reportingStatus":"REPORTED"})";
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice>فاتورة</Invoice>";
    TDbObject db(Engine.get());
    // Rows 1 and 3 hold the answer in Base64, row 2 holds it compressed, and row 4 is empty. %2
    // stands without quotes because EscapeBlob delivers a complete SQL value.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_tax_rep_result (DocId, EgsId, Action, ActionTime, HttpCode, Data) VALUES "
                                  "(10, 1, 'R', 45000.5, 200, '%1'), (11, 1, 'R', 45001.25, 400, %2), "
                                  "(12, 1, 'R', 45002, -1, '%1'), (11, 1, 'K', 45003, 202, '')")
                       .arg(QString::fromLatin1(answer.toBase64()),
                            Engine->EscapeBlob(TMyBaseBuffer::Deflate(answer, false)))),
              4);
    // Document 10 has an accepted invoice (State 1) and document 12 one still waiting (State 0).
    // Document 11 has none, and the checks of IsDocReportedToZatca use all three cases.
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO doc_tax_invoices (DocId, EgsId, Icv, State, InvData) VALUES (10, 1, 1, 1, %1), "
                                  "(12, 1, 2, 0, %1)")
                       .arg(Engine->EscapeBlob(xml))),
              2);

    // Old Base64 rows, compressed rows and empty ones all read back as the same JSON.
    const QString readable = JSON_HumanReadable(QString::fromUtf8(answer));
    EXPECT_EQ(GetEGS_StausData(1), readable);
    EXPECT_EQ(GetEGS_StausData(2), readable);
    EXPECT_TRUE(GetEGS_StausData(4).isEmpty());
    // There is no row 99; asking for it gives an empty text, the same as the empty row 4.
    EXPECT_TRUE(GetEGS_StausData(99).isEmpty());

    // Branch 1's old rows are compressed; branch 2's stay; a second run finds nothing.
    ASSERT_TRUE(CheckZatcaCompression(1));
    // Base64 of text that begins with {" starts with "ey", so these two letters tell an old row
    // from a compressed one. Row 1 no longer has them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LEFT(Data,2)='ey' FROM doc_tax_rep_result WHERE Idx=1")), QStringLiteral("0"));
    EXPECT_EQ(GetEGS_StausData(1), readable);
    // Row 3 belongs to document 12 of branch 2, which was not asked for.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LEFT(Data,2)='ey' FROM doc_tax_rep_result WHERE Idx=3")), QStringLiteral("1"));
    const QByteArray packedXml = TMyBaseBuffer::Deflate(xml, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT HEX(InvData) FROM doc_tax_invoices WHERE DocId=10")),
              QString::fromLatin1(packedXml.toHex().toUpper()));
    // DataSize has to follow the compression: it holds the length of the packed bytes, not of the
    // XML.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DataSize FROM doc_tax_invoices WHERE DocId=10")), QString::number(packedXml.size()));
    EXPECT_TRUE(CheckZatcaCompression(1));
    // A branch without documents is a success too, not an error.
    EXPECT_TRUE(CheckZatcaCompression(5));

    EXPECT_TRUE(IsDocReportedToZatca(10));
    EXPECT_FALSE(IsDocReportedToZatca(11)); // answered, but no e-invoice stored
    EXPECT_FALSE(IsDocReportedToZatca(12)); // stored, not accepted yet
    EXPECT_FALSE(IsDocReportedToZatca(0));

    // Deleting the log of one status, then of two at once: the unit's and the days' bounds
    // hold for every row.
    auto count = [this] { return Scalar(QStringLiteral("SELECT COUNT(*) FROM doc_tax_rep_result")); };
    // Bit 1 covers codes above 202. Row 2 has code 400 and the time 45001.25, which falls on day
    // 45001 once the fraction is cut off, so it is the one row that goes.
    ASSERT_TRUE(DeleteZatcaLog(1, 45001, 45001, 1));
    EXPECT_EQ(count(), QStringLiteral("3"));
    // The log has no row of unit 2, so nothing is deleted although no days are given.
    ASSERT_TRUE(DeleteZatcaLog(2, 0, 0, 0));
    EXPECT_EQ(count(), QStringLiteral("3"));
    // Bits 2 and 8 cover the codes 200 and -1 from day 45002 on. Row 3 (-1, day 45002) goes. Row 1
    // has code 200 but lies on day 45000, and row 4 is late enough but has code 202, so both stay.
    ASSERT_TRUE(DeleteZatcaLog(1, 45002, 0, 2 | 8));
    EXPECT_EQ(count(), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Idx ORDER BY Idx) FROM doc_tax_rep_result")), QStringLiteral("1,4"));

    // An answered action is logged compressed, with its status, and without secrets.
    TObjectJSON env;
    env.SetObj(TJsonDoc::parse(R"({"qxError":"0","httpCode":202,"res":{"reportingStatus":"REPORTED","secret":"s3"},)"
                               R"("req":{"headers":[{"Authorization":"Basic QzpT"}]}})"));
    ASSERT_TRUE(LogZatcaAction(11, 1, QStringLiteral("R"), env));
    EXPECT_TRUE(LogZatcaAction(0, 1, QStringLiteral("R"), env)); // no document: nothing
    const QString last = Scalar(QStringLiteral("SELECT MAX(Idx) FROM doc_tax_rep_result"));
    // Reads as document 11, action R, code 202, unit 1, and a final 1 for the comparison: DataSize
    // equals the length of the bytes stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocId, Action, HttpCode, EgsId, DataSize=LENGTH(Data)) FROM "
                                    "doc_tax_rep_result WHERE Idx=") + last),
              QStringLiteral("11R20211"));
    const QString logged = GetEGS_StausData(last.toInt());
    EXPECT_TRUE(logged.contains(QLatin1String("REPORTED")));
    // One secret stood in the answer and one in the request's headers; both parts of the envelope
    // have to be cleared before it is stored.
    EXPECT_FALSE(logged.contains(QLatin1String("s3")) || logged.contains(QLatin1String("QzpT")));
    // Two rows were left and one was added. The call with document 0 returned true without
    // writing.
    EXPECT_EQ(count(), QStringLiteral("3"));
}

// GetActualDebugPath gives the stored text and GetDebugPath the folder it stands for. Before the
// save they differ; saving replaces the word, so the reloaded unit has the folder itself.
TEST_F(EgsUnits, TheCommonDocumentsWordIsSavedAsItsFolder)
{
    TEgsUnitEdit unit;
    FillUnit(unit);
    unit.Settings().SetValueS(TEgsUnitSettings::DebugPath, QString::fromLatin1(TEgsUnitSettings::CommonDocumentsWord));
    EXPECT_EQ(unit.Settings().GetActualDebugPath(), QString::fromLatin1(TEgsUnitSettings::CommonDocumentsWord));
    const QString folder = QDir(ProgramDataDir()).filePath(QStringLiteral("zatca_log"));
    EXPECT_EQ(unit.Settings().GetDebugPath(), folder);
    ASSERT_TRUE(unit.DoSave());
    TEgsUnitEdit back;
    ASSERT_TRUE(back.Load(unit.Idx()));
    EXPECT_EQ(back.Settings().GetActualDebugPath(), folder);
}
