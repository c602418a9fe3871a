/*
 * Sends signed invoices to a local TLS server that plays the authority, and checks both the
 * request and the verdict on its answer. The fixture directs the ZatcaHost setting and the trusted
 * CA file at that server; a test sets Answer, or Handler when answers must differ between calls.
 * DoZatcaAction is tried for single invoices, then TUBlInvoiceTests runs its series of compliance
 * documents. Subclasses note debug file names and log letters in lists that the tests compare.
 */
#include <gtest/gtest.h>

#include "EgsUnitFixture.h"
#include "EinvoiceFixtures.h"
#include "LocalServers.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/UblInvoiceTests.h"
#include "einvoice/ZatcaAPI.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/http/HttpIntf.h"

using namespace einv_test;

namespace {

// Used for signing, for the unit's compliance data and in the expected Authorization headers,
// which must agree.
const QString Secret = QStringLiteral("Xlj65WpBGeZR24EiyXS/iHLodKaz1hYQvQgLteJsrOb=");


// An invoice signed with the shared key and cert.pem, whose debug files and log rows are
// recorded instead of written.
class TActionInvoice : public TUBlInvoiceZatca
{
public:
    // Reports success without filling anything, so the invoice keeps the unit data it already has.
    bool Fill_EgsInfo() override { return true; }
    void GetSigningData(QString &Key, QString &Certificate, QString &Secret_) override
    {
        Key = keyBody();
        // An empty certificate makes DoZatcaAction give up before it sends anything.
        Certificate = WithCertificate ? certPem() : QString();
        Secret_ = Secret;
    }
    void DoDebug(const QString &, const QString &FileName) override { DebugFiles << FileName; }
    // One letter is noted per logged action: K for the compliance check, R for reporting, C for
    // clearance.
    void LogActionToDb(const QString &Letter) override { Logged << Letter; }
    bool WithCertificate = true;
    QStringList DebugFiles;
    QStringList Logged;
};

// The inherited constructors take the unit under test. Only the debug output is replaced, so
// signing and sending run as they are.
class TRecordingRunner : public TUBlInvoiceTests
{
public:
    using TUBlInvoiceTests::TUBlInvoiceTests;
    void DoDebug(const QString &, const QString &FileName) override { DebugFiles << FileName; }
    QStringList DebugFiles;
};

// The authority on 127.0.0.1 over TLS; Answer is its answer to every call.
class ZatcaActions : public ::testing::Test
{
protected:
    // The lambda looks at Handler and Answer on each request, so a test can change either between
    // two calls. Handler wins when it is set.
    ZatcaActions()
        : Server([this](const TestHttpRequest &R) { return Handler ? Handler(R) : Answer; }, &Cert),
          Config({QStringLiteral("ZatcaHost=127.0.0.1:") + QString::number(Server.Port())})
    {
        registerHttp();
        // Has to be read before the next line overwrites it.
        FPreviousCa = HttpCaFile();
        SetHttpCaFile(Cert.PemFile);
        FreeEGS_Machine();
    }
    // The CA file is set outside the fixture object, so it is put back for later tests. The
    // destructor also runs after a failed ASSERT.
    ~ZatcaActions() override { SetHttpCaFile(FPreviousCa); }

    // The order of these members matters, as they are built from top to bottom: Server takes the
    // address of Cert and calls into Handler and Answer, and Config needs the port of Server. On
    // destruction Server goes before the members it uses.
    TestCertificate Cert;
    TestHttpResponse Answer = jsonAnswer(200, TJsonDoc::object());
    std::function<TestHttpResponse(const TestHttpRequest &)> Handler;
    TestHttpServer Server;
    ScopedLocalConfig Config;

private:
    QString FPreviousCa;
};

} // namespace

TEST_F(ZatcaActions, EachActionJudgesTheAnswerOfTheService)
{
    // Differs from any signed invoice, so the test can tell which of the two texts came back.
    const QByteArray cleared = "<Invoice>cleared and stamped</Invoice>";
    const std::string clearedB64 = cleared.toBase64().toStdString();
    const TJsonDoc duplicate = {{"errorMessages", {{{"type", "ERROR"}, {"code", "DUPLICATE_INVOICE_ID"}}}}};
    // The status alone does not decide. Reporting accepts 202 only with REPORTED in the body, and
    // clearance only with CLEARED. A 409 counts as success for both if the error is
    // DUPLICATE_INVOICE_ID, as the document has already arrived. A 400 fails even when its body
    // says REPORTED. The compliance check goes by status: 200, 299 and 409 pass despite an ERROR
    // in the body, 400 does not.
    const struct Case
    {
        int Action;
        int Status;
        TJsonDoc Body;
        bool Ok;
        bool KeepsSignedXml; // clearance: the locally signed text comes back
    } cases[] = {
        {ziaReporting, 200, TJsonDoc::object(), true, true},
        {ziaReporting, 202, {{"reportingStatus", "REPORTED"}}, true, true},
        {ziaReporting, 202, {{"reportingStatus", "NOT_REPORTED"}}, false, true},
        {ziaReporting, 208, TJsonDoc::object(), true, true},
        {ziaReporting, 409, duplicate, true, true},
        {ziaReporting, 409, {{"errorMessages", {{{"code", "OTHER"}}}}}, false, true},
        {ziaReporting, 400, {{"reportingStatus", "REPORTED"}}, false, true},
        {ziaClearance, 200, {{"clearedInvoice", clearedB64}}, true, false},
        {ziaClearance, 202, {{"clearanceStatus", "CLEARED"}, {"clearedInvoice", clearedB64}}, true, false},
        {ziaClearance, 202, {{"clearedInvoice", clearedB64}}, false, true},
        {ziaClearance, 409, duplicate, true, true},
        {ziaClearance, 400, {{"clearanceStatus", "NOT_CLEARED"}}, false, true},
        {ziaCompCheck, 200, {{"validationResults", {{"status", "ERROR"}}}}, true, true},
        {ziaCompCheck, 299, TJsonDoc::object(), true, true},
        {ziaCompCheck, 409, TJsonDoc::object(), true, true},
        {ziaCompCheck, 400, TJsonDoc::object(), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("action %1, status %2").arg(c.Action).arg(c.Status).toStdString());
        Answer = jsonAnswer(c.Status, c.Body);
        // A new invoice for each case, so that Logged and DebugFiles hold the entries of this
        // action only.
        TActionInvoice inv;
        fillStandardInvoice(inv);
        QString msg;
        EXPECT_EQ(inv.DoZatcaAction(c.Action, msg), c.Ok);
        // The message is the body of the answer. Parsing without exceptions turns unreadable text
        // into a mismatch here instead of ending the test.
        EXPECT_EQ(TJsonDoc::parse(msg.toStdString(), nullptr, false), c.Body);
        // The hash is kept for refused invoices too.
        EXPECT_EQ(inv.ZatcaLastHash(), inv.InvoiceHashBase64());
        // Only a successful clearance with a clearedInvoice replaces the signed text, decoded from
        // base64. The duplicate case succeeds without one and keeps the local text.
        EXPECT_EQ(inv.ZatcaLastInvData(), c.KeepsSignedXml ? inv.LastSignInvoice() : QString::fromUtf8(cleared));
        // Logged once whether the service accepted or refused the invoice.
        EXPECT_EQ(inv.Logged, QStringList{ZatcaActionLetter(c.Action)});
        const QString name = inv.GetInvFileName(c.Action);
        EXPECT_EQ(inv.DebugFiles, QStringList({name + QStringLiteral(".xml"), name + QStringLiteral(".json")}));

        // The server collects the requests of all cases, so the one just sent is the last.
        const TestHttpRequest req = Server.Requests().last();
        // Indexed by the action constant, so the order must follow their values: compliance check,
        // reporting, clearance.
        const char *paths[] = {"/compliance/invoices", "/invoices/reporting/single", "/invoices/clearance/single"};
        EXPECT_EQ(req.Target, QByteArray("/e-invoicing/developer-portal") + paths[c.Action]);
        const TJsonDoc body = TJsonDoc::parse(req.Body.toStdString());
        EXPECT_EQ(body["invoiceHash"], inv.InvoiceHashBase64().toStdString());
        EXPECT_EQ(body["uuid"], inv.Egs_info().uuid.toStdString());
        // The service gets the UTF-8 bytes of the signed text in base64, exactly those that
        // LastSignInvoice() returns.
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(body["invoice"].get<std::string>())),
                  inv.LastSignInvoice().toUtf8());
        // The user name is the certificate text in base64 and the password is the secret. Basic
        // authentication encodes the pair again, so the certificate is encoded twice on top of its
        // own form.
        EXPECT_EQ(req.Header("Authorization"),
                  "Basic " + (certPem().toLatin1().toBase64() + ':' + Secret.toLatin1()).toBase64());
    }
}

TEST_F(ZatcaActions, WhatIsNotSentIsNotLogged)
{
    // A simplified invoice is never cleared.
    TActionInvoice simple;
    fillSimplifiedInvoice(simple);
    QString msg;
    EXPECT_FALSE(simple.DoZatcaAction(ziaClearance, msg));
    EXPECT_EQ(msg, QStringLiteral("can not clear Simplefied Invoice"));
    // Without a certificate nothing is sent.
    TActionInvoice noCert;
    noCert.WithCertificate = false;
    fillStandardInvoice(noCert);
    EXPECT_FALSE(noCert.DoZatcaAction(ziaReporting, msg));
    // msg still held the clearance refusal from above, so this also shows that the call empties
    // it.
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_TRUE(noCert.Logged.isEmpty());
    // Covers both invoices: neither the refused clearance nor the one without a certificate
    // reached the server.
    EXPECT_TRUE(Server.Requests().isEmpty());

    // No answer at all: the compliance check fails too, and the action is logged.
    Config.Set(QStringLiteral("ZatcaHost"), QStringLiteral("127.0.0.1:") + QString::number(ClosedLocalPort()));
    // One invoice goes through all three actions, so its log collects their letters in the order
    // of the loop.
    TActionInvoice offline;
    fillStandardInvoice(offline);
    for (int action : {ziaCompCheck, ziaReporting, ziaClearance})
        EXPECT_FALSE(offline.DoZatcaAction(action, msg)) << action;
    EXPECT_EQ(offline.Logged, QStringList({QStringLiteral("K"), QStringLiteral("R"), QStringLiteral("C")}));
    // -1 stands in place of an HTTP status when no answer came.
    EXPECT_EQ(offline.Json().AsVarDoc()["httpCode"], -1);
}

TEST_F(ZatcaActions, TheComplianceRunnerSendsSixDocumentsAndNotesReferToTheirInvoice)
{
    // No request has index -1, so nothing fails until a test step sets another value. Handler
    // holds references to these locals and may only be called while the test body runs.
    int failAt = -1;
    QList<TestHttpRequest> checks;
    Handler = [&](const TestHttpRequest &R) {
        checks << R;
        // The current request is already in the list, so size() - 1 is its index from 0. A failing
        // answer still says REPORTED, which leaves the 400 to decide.
        const bool fail = checks.size() - 1 == failAt;
        return jsonAnswer(fail ? 400 : 200,
                          {{"validationResults", {{"status", fail ? "ERROR" : "PASS"}}}, {"reportingStatus", "REPORTED"}});
    };
    TEgsUnitEdit unit;
    // Stored with braces here, but expected without them in the requests below.
    unit.SetValueS(TEgsUnit::Uuid, QStringLiteral("{6f4d20e0-6bfe-4a80-9389-7dabe6620f12}"));
    unit.SetValueS(TEgsUnit::VAT_name, QStringLiteral("شركة التوريد المحدودة"));
    unit.SetValueS(TEgsUnit::VAT_number, QStringLiteral("399999999900003"));
    unit.SetValueS(TEgsUnit::CRN_number, QStringLiteral("1010010000"));
    fillTestUnit(unit);
    // SetPhaseData names no phase, so the phase is chosen before the key, certificate and secret
    // are stored.
    unit.SetPhaseIndex(zpSimulation);
    unit.SetPhaseData(TZatcaEgsPhaseData::PrivateKey, keyBody());
    // The unit stores the certificate as a whole PEM text in base64, while the request carries
    // only its body; the Authorization check below covers that unwrapping.
    unit.SetPhaseData(TZatcaEgsPhaseData::ComplianceCert,
                      QString::fromLatin1(AddPEM(certPem(), pemCertificate).toUtf8().toBase64()));
    unit.SetPhaseData(TZatcaEgsPhaseData::ComplianceSecret, Secret);

    // A note run alone on a new runner refers to no invoice.
    {
        TRecordingRunner runner(&unit);
        runner.SetZatcaPhase(zpSimulation);
        // The two numbers are the first and last test, both included, so 2, 2 runs one document.
        runner.DoTests(nullptr, nullptr, 2, 2);
        ASSERT_EQ(checks.size(), 1);
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(
            QByteArray::fromStdString(TJsonDoc::parse(checks[0].Body.toStdString())["invoice"].get<std::string>())));
        EXPECT_FALSE(xml.contains(QLatin1String("cac:BillingReference")));
        EXPECT_TRUE(runner.Tests().Items(2)->FTestDone);
        // Lets the full run below count its requests from 0 again.
        checks.clear();
    }

    TRecordingRunner runner(&unit);
    runner.SetZatcaPhase(zpSimulation);
    QStringList names;
    runner.FillTestNameList(names, loLatin);
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(names[5], QStringLiteral("Simplified credit note"));
    EXPECT_TRUE(runner.GetHelpCont(QStringLiteral("A")).isEmpty()); // no resource file here

    QList<QPair<QString, bool>> notified;
    // The callback gets each finished test and whether it was the last of the range.
    runner.DoTests([&](QObject *, TInvTest *T, bool Last) { notified << qMakePair(T->GetAL(loLatin), Last); },
                   nullptr, 0, 5);
    ASSERT_EQ(checks.size(), 6);
    ASSERT_EQ(notified.size(), 6);
    EXPECT_TRUE(notified[5].second);
    EXPECT_FALSE(notified[4].second);

    QStringList hashes, types;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TestHttpRequest &r = checks[i];
        EXPECT_EQ(r.Target, QByteArray("/e-invoicing/simulation/compliance/invoices"));
        EXPECT_EQ(r.Header("Authorization"), "Basic " + (certPem().toLatin1().toBase64() + ':' + Secret.toLatin1()).toBase64());
        const TJsonDoc body = TJsonDoc::parse(r.Body.toStdString());
        EXPECT_EQ(body["uuid"], "6f4d20e0-6bfe-4a80-9389-7dabe6620f12");
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(body["invoice"].get<std::string>())));
        // Hashing the sent XML again shows that the hash in the request belongs to this very text.
        EXPECT_EQ(CalcInvoiceHashBase64Encode(xml), QString::fromStdString(body["invoiceHash"].get<std::string>()));
        EXPECT_TRUE(schemaErrors(xml).isEmpty()) << schemaErrors(xml).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(authorityRuleErrors(xml), QStringList());
        // Skips the extensions, so that firstElementText finds the invoice's own number and type
        // and not an element of the signature.
        const QString head = xml.mid(xml.indexOf(QLatin1String("</ext:UBLExtensions>")));
        // The numbers count up from 500, padded to six digits: "1/000500" for the first,
        // "1/000505" for the sixth.
        EXPECT_EQ(firstElementText(head, QStringLiteral("cbc:ID")), QString::asprintf("1/%6.6d", 500 + i));
        hashes << QString::fromStdString(body["invoiceHash"].get<std::string>());
        types << firstElementText(head, QStringLiteral("cbc:InvoiceTypeCode"));
        if (i >= 2) {
            // Notes: the invoice of their kind, its hash as the previous hash, the reason.
            const int invoice = i % 2;
            const qsizetype ref = xml.indexOf(QLatin1String("<cac:BillingReference>"));
            ASSERT_GE(ref, 0);
            // Searching from the reference onwards makes the first cbc:ID that of the invoice
            // referred to, not of the note.
            EXPECT_EQ(firstElementText(xml.mid(ref), QStringLiteral("cbc:ID")), QString::asprintf("1/%6.6d", 500 + invoice));
            EXPECT_TRUE(xml.contains(hashes[invoice]));
            EXPECT_TRUE(xml.contains(QLatin1String("Fix wrong price")));
        }
    }
    EXPECT_EQ(types, QStringList({QStringLiteral("388"), QStringLiteral("388"), QStringLiteral("383"),
                                  QStringLiteral("383"), QStringLiteral("381"), QStringLiteral("381")}));
    // Index 0 is the standard invoice and 1 the simplified one; the runner still holds their code
    // and hash after the notes were sent.
    EXPECT_EQ(runner.SalesCode(0), QStringLiteral("1/000500"));
    EXPECT_EQ(runner.SalesHash(1), hashes[1]);
    // Debug files are named by type code and subtype, here a standard invoice and a simplified
    // credit note.
    EXPECT_TRUE(runner.DebugFiles.contains(QStringLiteral("INV388_0100000.xml")));
    EXPECT_TRUE(runner.DebugFiles.contains(QStringLiteral("INV381_0200000.xml")));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(runner.Tests().Items(i)->TestState(), QStringLiteral("Passed"));

    // A failure stops the run; the tests after it keep their state.
    checks.clear();
    notified.clear();
    // Index 1 is the simplified invoice. Handler sees the new value because it captured the
    // variable by reference.
    failAt = 1;
    TRecordingRunner failing(&unit);
    failing.SetZatcaPhase(zpSimulation);
    failing.DoTests([&](QObject *, TInvTest *T, bool Last) { notified << qMakePair(T->GetAL(loLatin), Last); },
                    nullptr, 0, 5);
    EXPECT_EQ(checks.size(), 2);
    ASSERT_EQ(notified.size(), 2);
    // The run ended here, but Last stays false because the test is not the final one of the range.
    EXPECT_FALSE(notified[1].second);
    EXPECT_EQ(failing.Tests().Items(1)->TestState(), QStringLiteral("Faild"));
    // The answer of the service is kept with the failed test, so its errors can be shown.
    EXPECT_TRUE(failing.Tests().Items(1)->FTestResponce.contains(QLatin1String("ERROR")));
    EXPECT_EQ(failing.Tests().Items(2)->TestState(), QStringLiteral("Not done yet"));
}
