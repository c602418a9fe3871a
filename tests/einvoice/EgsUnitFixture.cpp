/*
 * Prepares a company database, a filled unit and a local TLS server that answers as the tax
 * authority, for the e-invoicing tests. A request first passes CheckSentInvoice, which notes the
 * rules a sent invoice breaks, and then the test's handler. The notes are collected under a lock
 * and become test failures when the authority is destroyed. SetUp and TearDown swap the global
 * database engine and drop the cached unit, so one test's unit does not reach the next.
 */
#include "EgsUnitFixture.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "appcore/admin/CompanyData.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaCsr.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/DbObject.h"
#include "foundation/http/HttpIntf.h"

namespace einv_test {

// The two secrets differ, so a test can tell which certificate's secret was stored or sent.
const QString ComplianceSecretText = QStringLiteral("Xlj65WpBGeZR24EiyXS/iHLodKaz1hYQvQgLteJsrOb=");
const QString ProductionSecretText = QStringLiteral("CkElUCdE5t1iGNXiLMySy80iLMpa/Run6MaOI5o/4Jj=");

// The name is read only after the request's signature has been checked with the public key inside
// the request. Text that does not parse, a signature that does not match and a missing name all
// give an empty string.
QString verifiedCsrCommonName(const QByteArray &Pem)
{
    // The BIO reads Pem's bytes in place and does not copy them; it can be freed once the request
    // has been parsed.
    BIO *bio = BIO_new_mem_buf(Pem.constData(), int(Pem.size()));
    X509_REQ *req = PEM_read_bio_X509_REQ(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    QString cn;
    if (req) {
        // A borrowed pointer that belongs to the request: it must not be freed here or used after
        // X509_REQ_free.
        EVP_PKEY *key = X509_REQ_get0_pubkey(req);
        char buf[256] = {0};
        if (key && X509_REQ_verify(req, key) == 1 &&
            X509_NAME_get_text_by_NID(X509_REQ_get_subject_name(req), NID_commonName, buf, sizeof buf) > 0)
            cn = QString::fromUtf8(buf);
        X509_REQ_free(req);
    }
    return cn;
}

// The members are built in the order they are declared: the certificate, the server that uses it,
// then the configuration, which needs the port the server got. The check runs before the handler,
// so an invoice is examined whatever the handler answers.
StandInAuthority::StandInAuthority(TestHttpServer::THandler Handler)
    : Server(
          [this, Handler = std::move(Handler)](const TestHttpRequest &R) {
              CheckSentInvoice(R);
              return Handler(R);
          },
          &Cert),
      Config({QStringLiteral("ZatcaHost=127.0.0.1:") + QString::number(Server.Port())})
{
    registerHttp();
    // The CA file is a setting of the whole process; the old value is kept for the destructor to
    // put back.
    FPreviousCa = HttpCaFile();
    SetHttpCaFile(Cert.PemFile);
}

StandInAuthority::~StandInAuthority()
{
    SetHttpCaFile(FPreviousCa);
    std::lock_guard<std::mutex> g(FRulesLock);
    for (const QString &e : std::as_const(FRuleErrors))
        ADD_FAILURE() << e.toStdString();
}

void StandInAuthority::CheckSentInvoice(const TestHttpRequest &R)
{
    // Only these three calls carry an invoice. Onboarding requests pass unchecked.
    if (!R.Target.endsWith("/invoices/reporting/single") && !R.Target.endsWith("/invoices/clearance/single")
        && !R.Target.endsWith("/compliance/invoices"))
        return;
    // Exceptions are switched off: a body that is no JSON gives a value that is not an object, and
    // the rules are then run on an empty text.
    const TJsonDoc body = TJsonDoc::parse(R.Body.toStdString(), nullptr, false);
    const QString xml = QString::fromUtf8(
        QByteArray::fromBase64(QByteArray::fromStdString(body.is_object() ? body.value("invoice", "") : "")));
    // The search starts after ProfileID, so that an ID element standing earlier in the XML is not
    // taken for the invoice number.
    const QString number = firstElementText(xml.mid(xml.indexOf(QStringLiteral("</cbc:ProfileID>"))),
                                            QStringLiteral("cbc:ID"));
    // The rules are worked out before the lock is taken, which is then held only while the list
    // grows.
    const QStringList errors = authorityRuleErrors(xml);
    std::lock_guard<std::mutex> g(FRulesLock);
    for (const QString &e : errors)
        FRuleErrors << QStringLiteral("invoice %1 sent to %2 breaks a rule: %3")
                           .arg(number, QString::fromUtf8(R.Target), e);
}

// Authority reads ProductionStatus and CheckAnswer on each request, so a test can change the
// answers between two steps.
EgsUnitDb::EgsUnitDb() : StandInAuthority([this](const TestHttpRequest &R) { return Authority(R); }) {}

QStringList EgsUnitDb::SchemaFiles() const
{
    return apptest::AppDbTest::SchemaFiles() +
           QStringList{QStringLiteral("sql/schema/03_appcore_company.sql"), QStringLiteral("sql/seed/03_appcore_company.sql"),
                       QStringLiteral("sql/schema/03_appcore_masterdata.sql"), QStringLiteral("sql/schema/05_documents.sql"),
                       QStringLiteral("sql/schema/10_einvoice.sql"), QStringLiteral("sql/seed/10_einvoice_sending.sql")};
}

void EgsUnitDb::SetUp()
{
    apptest::AppDbTest::SetUp();
    FOldWork = WorkDbEngine;
    // Code under test reaches the database through this global. It is set before the company is
    // created, and TearDown puts the old engine back.
    WorkDbEngine = Engine.get();
    FreeEGS_Machine();
    Helper->CreateCompany();
    Helper->Company()->SetLocation(QStringLiteral(R"({"CityName":"الرياض","CountryId":"SA"})"));
}

void EgsUnitDb::TearDown()
{
    // The cached unit goes first, while its engine is still the current one and the test database
    // has not been taken down.
    FreeEGS_Machine();
    WorkDbEngine = FOldWork;
    apptest::AppDbTest::TearDown();
}

void fillTestUnit(TEgsUnit &U, const QString &Name)
{
    U.SetValueS(TEgsUnit::Machine, Name);
    U.SetValueS(TEgsUnit::Serial, QStringLiteral("ed22f1d8-e6a2-1118-9b58-d9a8f11e445f"));
    U.SetValueS(TEgsUnit::CRN_number, QStringLiteral("1010010000"));
    U.SetValueS(TEgsUnit::VAT_name, QStringLiteral("شركة التوريد المحدودة"));
    U.SetValueS(TEgsUnit::VAT_number, QStringLiteral("399999999900003"));
    U.SetValueS(TEgsUnit::branch_name, QStringLiteral("الفرع الرئيسي"));
    U.SetValueS(TEgsUnit::branch_industry, QStringLiteral("Supply activities"));
    U.SetValueS(TEgsUnit::branch_Address, QStringLiteral("RRRD2929"));
    U.SetBranchId(1);
    U.Location().SetValueS(TUnitLocation::City, QStringLiteral("الرياض"));
    U.Location().SetValueS(TUnitLocation::Street, QStringLiteral("طريق الملك فهد"));
    U.Location().SetValueS(TUnitLocation::City_subdivision, QStringLiteral("العليا"));
    // Four digits here and five in the postal code: FillEgsConfig refuses shorter ones for a unit
    // in SA.
    U.Location().SetValueS(TUnitLocation::Building, QStringLiteral("1234"));
    U.Location().SetValueS(TUnitLocation::Postal_zone, QStringLiteral("12345"));
    U.Location().SetValueS(TUnitLocation::CountryId, QStringLiteral("SA"));
}

void fillSellingUnit(TEgsUnit &U, bool Certificates)
{
    fillTestUnit(U);
    U.Settings().SetValueI(TEgsUnitSettings::WorkPhase, zpSimulation);
    if (!Certificates)
        return;
    // SetPhaseData writes into the current phase, so the phase is chosen first.
    U.SetPhaseIndex(zpSimulation);
    const QString cert = QString::fromLatin1(certPem().toLatin1().toBase64());
    U.SetPhaseData(TZatcaEgsPhaseData::PrivateKey, keyBody());
    U.SetPhaseData(TZatcaEgsPhaseData::ComplianceCert, cert);
    U.SetPhaseData(TZatcaEgsPhaseData::ComplianceSecret, ComplianceSecretText);
    U.SetPhaseData(TZatcaEgsPhaseData::ProdCert, cert);
    U.SetPhaseData(TZatcaEgsPhaseData::ProdSecret, ProductionSecretText);
}

TestHttpResponse jsonAnswer(int Status, const TJsonDoc &Body)
{
    TestHttpResponse r;
    r.Status = Status;
    r.Body = QByteArray::fromStdString(Body.dump());
    r.Headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
    return r;
}

void EgsUnitDb::FillUnit(TEgsUnit &U, const QString &Name) { fillTestUnit(U, Name); }

TestHttpResponse EgsUnitDb::Json(int Status, const TJsonDoc &Body) { return jsonAnswer(Status, Body); }

std::optional<TestHttpResponse> onboardingAnswer(const TestHttpRequest &R, int ProductionStatus)
{
    const std::string token = certPem().toLatin1().toBase64().toStdString();
    // Matches the end of the path, so "/compliance/invoices" does not come in here and is left to
    // the caller.
    if (R.Target.endsWith("/compliance")) {
        const TJsonDoc body = TJsonDoc::parse(R.Body.toStdString(), nullptr, false);
        const QByteArray csr = QByteArray::fromBase64(QByteArray::fromStdString(body.value("csr", "")));
        // A wrong password and a request whose signature does not verify get the same answer.
        if (R.Header("OTP") != "123345" || verifiedCsrCommonName(csr).isEmpty())
            return jsonAnswer(400, {{"errors", {"Invalid-OTP"}}});
        return jsonAnswer(200, {{"requestID", 1234567890123},
                                {"dispositionMessage", "ISSUED"},
                                {"binarySecurityToken", token},
                                {"secret", ComplianceSecretText.toStdString()}});
    }
    if (R.Target.endsWith("/production/csids")) {
        if (ProductionStatus != 200)
            return jsonAnswer(ProductionStatus, {{"code", "Invalid-Request"}, {"message", "Compliance steps missing"}});
        // The names are spelled "RequestID" and "Secret" here but "requestID" and "secret" in the
        // compliance answer, so the code that reads them has to cope with both.
        return jsonAnswer(200, {{"RequestID", 30368},
                                {"binarySecurityToken", token},
                                {"Secret", ProductionSecretText.toStdString()}});
    }
    return std::nullopt;
}

TestHttpResponse EgsUnitDb::Authority(const TestHttpRequest &R)
{
    // Onboarding calls are tried first, then the compliance checks; anything else gets 404.
    if (auto onboarding = onboardingAnswer(R, ProductionStatus))
        return *onboarding;
    if (R.Target.endsWith("/compliance/invoices"))
        return CheckAnswer ? CheckAnswer(R) : Json(200, {{"validationResults", {{"status", "PASS"}}}});
    return Json(404, TJsonDoc::object());
}

QString EgsUnitDb::Column(int Idx, const QString &Name)
{
    return Scalar(QStringLiteral("SELECT %1 FROM zatca_egs_data WHERE Idx=%2").arg(Name, QString::number(Idx)));
}

} // namespace einv_test
