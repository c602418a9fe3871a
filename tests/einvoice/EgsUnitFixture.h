#pragma once

// A company database with the units' table, the tax authority on 127.0.0.1 over TLS (a
// certificate of the test's own, trusted), and a workstation configuration naming it. The
// authority issues certificates for a verified CSR sent with the password "123345" and for
// the compliance certificate's credentials.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

#include "AppcoreTestDb.h"
#include "EinvoiceFixtures.h"
#include "LocalServers.h"
#include "foundation/JsonObjects.h"

class TAbstractDbEngine;
class TEgsUnit;

namespace einv_test {

extern const QString ComplianceSecretText;
extern const QString ProductionSecretText;

// An answer of the authority: the status and the JSON body.
TestHttpResponse jsonAnswer(int Status, const TJsonDoc &Body);
// The stand-in authority's answer to the onboarding calls: a compliance certificate (with its
// secret) for a CSR that verifies sent with the password "123345", else 400 "Invalid-OTP";
// the production certificate for the compliance one, refused with ProductionStatus when that
// is not 200; nothing for the other calls.
std::optional<TestHttpResponse> onboardingAnswer(const TestHttpRequest &R, int ProductionStatus = 200);
// A unit of branch 1 with everything its CSR needs and its whole national address.
void fillTestUnit(TEgsUnit &U, const QString &Name = QStringLiteral("POS-1"));
// The same as an invoice's seller, working in the simulation;
// with Certificates, the shared key and cert.pem as both its certificates, with their secrets.
void fillSellingUnit(TEgsUnit &U, bool Certificates);

// The subject common name of a CSR whose signature verifies; empty otherwise.
QString verifiedCsrCommonName(const QByteArray &Pem);

// The stand-in authority on 127.0.0.1, over TLS with a certificate of the test's own that the
// program's transport trusts while it lives, and a workstation configuration naming it. Every
// invoice it is sent (a compliance check, a report, a clearance) is held against the
// authority's rules (authorityRuleErrors): the test fails on a rule any of them breaks.
class StandInAuthority
{
protected:
    explicit StandInAuthority(TestHttpServer::THandler Handler);
    ~StandInAuthority();

    TestCertificate Cert;
    TestHttpServer Server;
    ScopedLocalConfig Config;

private:
    // The rules the invoice of a request breaks, kept for the end of the test.
    void CheckSentInvoice(const TestHttpRequest &R);

    QString FPreviousCa;
    std::mutex FRulesLock;
    QStringList FRuleErrors;
};

class EgsUnitDb : public apptest::AppDbTest, protected StandInAuthority
{
protected:
    EgsUnitDb();
    QStringList SchemaFiles() const override;
    void SetUp() override;
    void TearDown() override;

    // A unit of branch 1 with everything its CSR needs.
    static void FillUnit(TEgsUnit &U, const QString &Name = QStringLiteral("POS-1"));
    TestHttpResponse Json(int Status, const TJsonDoc &Body);
    TestHttpResponse Authority(const TestHttpRequest &R);
    QString Column(int Idx, const QString &Name);

    int ProductionStatus = 200;
    // Answers of the compliance checks (the runner's tests); 200 PASS when not set.
    std::function<TestHttpResponse(const TestHttpRequest &)> CheckAnswer;

private:
    TAbstractDbEngine *FOldWork = nullptr;
};

} // namespace einv_test
