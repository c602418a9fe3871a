#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "EinvoiceFixtures.h"
#include "LocalServers.h"
#include "einvoice/ZatcaAPI.h"
#include "foundation/http/HttpIntf.h"
#include "foundation/DbObject.h"
#include "foundation/SimpleStringList.h"

using namespace einv_test;

namespace {

TJsonDoc jsonOf(const QByteArray &Text) { return TJsonDoc::parse(Text.toStdString(), nullptr, false); }

TestHttpResponse apiJsonAnswer(int Status, const TJsonDoc &Body)
{
    TestHttpResponse r;
    r.Status = Status;
    r.Reason = Status == 200 ? "OK" : "Answer";
    r.Headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    r.Body = QByteArray::fromStdString(Body.dump());
    return r;
}

// The authority on 127.0.0.1 over TLS, trusted through the test's own certificate; the
// configuration names it as the gateway host. Its answer is what Answer holds.
class ZatcaApi : public ::testing::Test
{
protected:
    ZatcaApi()
        : Server([this](const TestHttpRequest &) { return Answer; }, &Cert),
          Config({QStringLiteral("ZatcaHost=127.0.0.1:") + QString::number(Server.Port())})
    {
        registerHttp();
        FPreviousCa = HttpCaFile();
        SetHttpCaFile(Cert.PemFile);
    }
    ~ZatcaApi() override { SetHttpCaFile(FPreviousCa); }

    TestHttpRequest LastRequest() const
    {
        const auto all = Server.Requests();
        return all.isEmpty() ? TestHttpRequest() : all.last();
    }

    TestCertificate Cert;
    TestHttpResponse Answer = apiJsonAnswer(200, TJsonDoc::object());
    TestHttpServer Server;
    ScopedLocalConfig Config;

private:
    QString FPreviousCa;
};

} // namespace

TEST_F(ZatcaApi, ComplianceCertificateRequestIsSentAndAnsweredAsTheServiceSeesIt)
{
    const QString certBody = certPem();
    Answer = apiJsonAnswer(200, {{"requestID", 1234567890123},
                              {"dispositionMessage", "ISSUED"},
                              {"binarySecurityToken", certBody.toLatin1().toBase64().toStdString()},
                              {"Secret", "Xlj15LyMCgSC66ObnEO/qVPfhSbs3kDTjWnGheYhfSs="}});
    TZatcaAPI api;
    QTemporaryDir logDir;
    api.UseLog = true;
    api.LogFolder = logDir.filePath(QStringLiteral("log/api"));
    QStringList logged;
    api.OnLogRequest = [&logged](TJsonApiRequest *, const TObjectJSON &Env) { logged << Env.GetJsonText(); };
    const QString csr = QStringLiteral("-----BEGIN CERTIFICATE REQUEST-----\nMIIB\n-----END CERTIFICATE REQUEST-----");

    const auto env = api.Compliance_IssueCert(csr, QStringLiteral(" 123345 "));
    ASSERT_TRUE(env);

    const TestHttpRequest req = LastRequest();
    EXPECT_EQ(req.Method, QByteArray("POST"));
    EXPECT_EQ(req.Target, QByteArray("/e-invoicing/developer-portal/compliance"));
    EXPECT_EQ(req.Header("Accept-Version"), QByteArray("V2"));
    EXPECT_EQ(req.Header("OTP"), QByteArray("123345")); // sent as it was checked
    EXPECT_EQ(req.Header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(req.Header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(req.Header("Cache-Control"), QByteArray("no-cache"));
    EXPECT_TRUE(req.Header("User-Agent").startsWith("Mozilla/5.0 (Windows NT 10.0"));
    EXPECT_TRUE(req.HeaderAll("Authorization").isEmpty());
    EXPECT_EQ(req.Body, QByteArray("{\"csr\":\"") + csr.toUtf8().toBase64() + "\"}");

    const TJsonDoc &doc = env->AsVarDoc();
    EXPECT_EQ(doc["qxError"], "0");
    EXPECT_EQ(doc["httpCode"], 200);
    EXPECT_EQ(doc["res"]["requestID"], 1234567890123);
    EXPECT_EQ(doc["req"]["type"], "POST");
    EXPECT_EQ(doc["req"]["url"], Server.Url(QStringLiteral("/e-invoicing/developer-portal/compliance")).toStdString());
    EXPECT_EQ(doc["req"]["headers"], jsonOf(R"([{"Accept-Version":"V2"},{"OTP":"***"}])"));
    EXPECT_EQ(doc["req"]["body"]["csr"], csr.toUtf8().toBase64().toStdString());
    EXPECT_EQ(TZatcaAPI::FormatCert(*env), AddPEM(certBody, pemCertificate));

    // What is logged holds neither the password nor the secret; a second request in the
    // same minute is logged beside the first, not over it.
    ASSERT_TRUE(api.Compliance_IssueCert(csr, QStringLiteral("654321")));
    ASSERT_EQ(logged.size(), 2);
    const QStringList files = QDir(api.LogFolder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString &file : files) {
        QFile f(QDir(api.LogFolder).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        logged << QString::fromUtf8(f.readAll());
    }
    for (const QString &text : logged) {
        EXPECT_FALSE(text.contains(QLatin1String("123345")) || text.contains(QLatin1String("654321")));
        EXPECT_FALSE(text.contains(QLatin1String("Xlj15LyMCgSC66ObnEO")));
        EXPECT_TRUE(text.contains(QLatin1String("\"Secret\":\"***\"")));
    }
}

TEST_F(ZatcaApi, AuthorisedCallsSendBasicAuthorisationOrNothing)
{
    TZatcaAPI api;
    EXPECT_EQ(api.Production_IssueCert(QStringLiteral("1234")), nullptr);
    api.SetCertData(QStringLiteral("TUlJQg=="), QString());
    EXPECT_EQ(api.Reporting(QStringLiteral("<Invoice/>"), QStringLiteral("h")), nullptr);
    EXPECT_TRUE(Server.Requests().isEmpty());

    const QString c = QStringLiteral("TUlJRDNqQ0NBNFNn"), s = QStringLiteral("Xlj15LyMCgSC66Ob");
    const QByteArray auth = "Basic " + (c + QLatin1Char(':') + s).toUtf8().toBase64();
    api.SetCertData(c, s);
    auto env = api.Production_IssueCert(QStringLiteral("1234"));
    ASSERT_TRUE(env);
    TestHttpRequest req = LastRequest();
    EXPECT_EQ(req.Target, QByteArray("/e-invoicing/developer-portal/production/csids"));
    EXPECT_EQ(req.Header("Authorization"), auth);
    EXPECT_EQ(req.Body, QByteArray(R"({"compliance_request_id":"1234"})"));
    EXPECT_EQ(env->AsVarDoc()["req"]["headers"], jsonOf(R"([{"Authorization":"***"},{"Accept-Version":"V2"}])"));
    EXPECT_FALSE(env->GetJsonText().contains(s));
    EXPECT_FALSE(env->GetJsonText().contains(QString::fromLatin1(auth.mid(6))));

    // The invoice calls, in the simulation environment.
    api.SetZatcaPhase(zpSimulation);
    EXPECT_EQ(api.CecretCustomExt(), QStringLiteral("PREZATCA-Code-Signing"));
    api.SetEgs_uuid(QStringLiteral("8e6000cf-1a98-4174-b3e7-b5d5954bc10d"));
    const QString xml = QStringLiteral("<Invoice>فاتورة</Invoice>");
    struct Call
    {
        std::unique_ptr<TObjectJSON> (TZatcaAPI::*Send)(const QString &, const QString &);
        const char *Path;
        const char *ClearanceStatus;
    } calls[] = {{&TZatcaAPI::Compliance_CheckInvoice, "/e-invoicing/simulation/compliance/invoices", ""},
                 {&TZatcaAPI::Reporting, "/e-invoicing/simulation/invoices/reporting/single", "0"},
                 {&TZatcaAPI::Clearance, "/e-invoicing/simulation/invoices/clearance/single", "1"}};
    for (const Call &call : calls) {
        SCOPED_TRACE(call.Path);
        env = (api.*call.Send)(xml, QStringLiteral("r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk="));
        ASSERT_TRUE(env);
        req = LastRequest();
        EXPECT_EQ(req.Target, QByteArray(call.Path));
        EXPECT_EQ(req.Header("Authorization"), auth);
        EXPECT_EQ(req.Header("Accept-Language"), QByteArray("en"));
        EXPECT_EQ(req.Header("Clearance-Status"), QByteArray(call.ClearanceStatus));
        EXPECT_EQ(req.Body, QByteArray(R"({"invoiceHash":"r/2si60BEew0NQCHNHNejowLDLjVNV/VTT/P8QSLxMk=",)"
                                       R"("uuid":"8e6000cf-1a98-4174-b3e7-b5d5954bc10d","invoice":")") +
                                xml.toUtf8().toBase64() + "\"}");
    }
}

TEST_F(ZatcaApi, EveryAnswerAndEveryFailureGivesAnEnvelope)
{
    TZatcaAPI api;
    api.SetCertData(QStringLiteral("C"), QStringLiteral("S"));
    auto send = [&api] { return api.Reporting(QStringLiteral("<Invoice/>"), QStringLiteral("h")); };

    Answer.Status = 502;
    Answer.Body = "<html><body>Bad gateway</body></html>";
    auto env = send();
    EXPECT_EQ(env->AsVarDoc()["httpCode"], 502);
    EXPECT_TRUE(env->AsVarDoc()["res"].is_null());

    Answer = TestHttpResponse{400, "Bad Request", {}, {}};
    env = send();
    EXPECT_EQ(env->AsVarDoc()["res"], jsonOf(R"({"httpCode":400})"));

    // A service answer other than 200 is the caller's to judge; no certificate comes of it.
    Answer = apiJsonAnswer(400, {{"code", "Invalid-CSR"}});
    EXPECT_TRUE(TZatcaAPI::FormatCert(*send()).isEmpty());
    // A 200 without a certificate gives an armoured empty body.
    Answer = apiJsonAnswer(200, {{"requestID", 1}});
    EXPECT_EQ(TZatcaAPI::FormatCert(*send()), AddPEM(QString(), pemCertificate));

    // Nothing listening, or a server whose certificate no trusted authority signed: -1,
    // and nothing raised.
    TestCertificate stranger;
    TestHttpServer untrusted([](const TestHttpRequest &) { return TestHttpResponse{}; }, &stranger);
    for (int port : {ClosedLocalPort(), untrusted.Port()}) {
        Config.Set(QStringLiteral("ZatcaHost"), QStringLiteral("127.0.0.1:") + QString::number(port));
        api.SetZatcaPhase(zpDeveloperPortal);
        env = send();
        ASSERT_TRUE(env);
        EXPECT_EQ(env->AsVarDoc()["qxError"], "0");
        EXPECT_EQ(env->AsVarDoc()["httpCode"], -1);
        EXPECT_EQ(env->AsVarDoc()["res"], jsonOf(R"({"httpCode":-1})"));
    }
    EXPECT_TRUE(untrusted.Requests().isEmpty());

    // A peer that trickles its answer never lets the read time-out run out: the cap on the
    // whole call ends it.
    Config.Set(QStringLiteral("ZatcaHost"), QStringLiteral("127.0.0.1:") + QString::number(Server.Port()));
    Config.Set(QStringLiteral("ZatcaTimeout"), QStringLiteral("700"));
    api.SetZatcaPhase(zpDeveloperPortal);
    Answer = apiJsonAnswer(200, {{"validationResults", std::string(100, 'x')}});
    Answer.TrickleMs = 100;
    QElapsedTimer clock;
    clock.start();
    env = send();
    EXPECT_EQ(env->AsVarDoc()["httpCode"], -1);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(ZatcaApi, RequestsThatCannotBeMadeAreNotSent)
{
    TZatcaAPI api;
    api.CreateSender();
    EXPECT_FALSE(api.MakeRequestHeaders(false, {QStringLiteral("Accept-Version")}));
    auto env = api.MakeRequestJSON(rtPost, QString(), {"a", "b"});
    EXPECT_EQ(env->AsVarDoc(), jsonOf(R"({"qxError":true,"qxErrorCode":1,"httpCode":"0","res":{},"req":{}})"));
    env = api.MakeRequestJSON(rtPost, api.BaseUrl(), {"odd"});
    EXPECT_EQ(env->AsVarDoc()["qxErrorCode"], 1);
    // A body that is no JSON is echoed as text.
    QBuffer body;
    body.setData("plain text");
    body.open(QIODevice::ReadOnly);
    env = api.MakeRequest(rtPost, api.BaseUrl() + QStringLiteral("/x"), {}, &body, QStringLiteral("text/plain"),
                          QStringLiteral("*/*"));
    EXPECT_EQ(env->AsVarDoc()["req"]["body"], "plain text");
    EXPECT_TRUE(Server.Requests().size() == 1);

    // The company's User-Agent setting replaces the browser text.
    TSettingsList settings;
    settings.SetValues(QStringLiteral("DefUserAgent"), QStringLiteral("Dukanor/1.0"));
    TSettingsList *previous = AppSettings;
    AppSettings = &settings;
    TZatcaAPI named;
    AppSettings = previous;
    named.SetCertData(QStringLiteral("C"), QStringLiteral("S"));
    ASSERT_TRUE(named.Reporting(QStringLiteral("<Invoice/>"), QStringLiteral("h")));
    EXPECT_EQ(LastRequest().Header("User-Agent"), QByteArray("Dukanor/1.0"));
}

TEST_F(ZatcaApi, TheEnvironmentChoosesAddressAndCertificateTemplate)
{
    TZatcaAPI api;
    const QString host = QStringLiteral("https://127.0.0.1:") + QString::number(Server.Port());
    EXPECT_EQ(api.BaseUrl(), host + QStringLiteral("/e-invoicing/developer-portal"));
    TSimpleStringList keys;
    keys.SetValues(QStringLiteral("csr.common.name"), QStringLiteral("TST-886431145-399999999900003"));
    keys.SetValues(QStringLiteral("csr.organization.name"), QStringLiteral("شركة التوريد"));
    ASSERT_TRUE(api.GenerateEcKey());
    EXPECT_TRUE(api.MakePrivateKey().startsWith(QLatin1String("-----BEGIN EC PRIVATE KEY-----")));
    for (int phase : {zpSimulation, zpProduction}) {
        api.SetZatcaPhase(phase);
        EXPECT_EQ(api.BaseUrl(), host + QString::fromLatin1(ZatcaPhases[phase].Path));
        const QString csr = api.GenerateCSR(keys);
        ASSERT_FALSE(csr.isEmpty());
        const QByteArray der = QByteArray::fromBase64(StripPEM(csr, pemCertRequest).toLatin1());
        EXPECT_TRUE(der.contains(ZatcaPhases[phase].TemplateName));
        EXPECT_TRUE(api.EgsDataToOpenSSL_Cfg_def(keys).contains(QString::fromLatin1(ZatcaPhases[phase].TemplateName)));
    }
}
