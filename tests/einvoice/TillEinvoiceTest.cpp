// E-invoicing at the till as a shop meets it, against the stand-in authority: a unit made and
// onboarded through its windows while the point of sale stands open is used by that till's
// next sale (and a sale before that is refused in words, with how to go on); a suspended unit
// signs and sends nothing until the suspension is cleared; the unit's log, kept without a
// folder named, holds each request and answer with its secrets masked; invoices left pending
// go at the sender's timed pass; and a standard invoice the authority refused or has not
// cleared prints with its mark, the plain QR naming the unit's seller.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

#include "../controls/GridDriver.h"
#include "../trade/SaleWinFixture.h"
#include "EgsUnitFixture.h"
#include "EinvoiceFixtures.h"
#include "LocalServers.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "documents/MoneyLists.h"
#include "documents/print/BaseDocRep.h"
#include "documents/print/BuiltLayouts.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/QrTLV.h"
#include "einvoice/ZatcaBackgroundSender.h"
#include "einvoice/ZatcaCsr.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "einvoice/forms/ZatcaUnitForms.h"
#include "foundation/http/HttpIntf.h"
#include "reportengine/QrPayload.h"
#include "support/PdfText.h"
#include "support/ReportFields.h"
#include "trade/SalePurchDocRep.h"
#include "trade/forms/SaleDocForms.h"
#include "trade/forms/SalePOSForms.h"
#include "TillEinvoiceFixture.h"

using namespace tradetest;
using namespace einv_test;

// The till: the point of sale was opened before the workstation had its unit, which
// is then made without a certificate yet. The till's sale is refused in words (the reason and
// how to keep selling, no error number); once the unit is onboarded through its window, the
// same till's next sale, without a restart, is signed, stored in the unit's chain and
// reported.
TEST_F(TillEinvoice, AUnitOnboardedWhileTheTillIsOpenSignsAndSendsItsNextSale)
{
    Item(QStringLiteral("6281000002001"), 23, 15);
    auto *pos = OpenPos();
    const int unit = NewUnit(false);
    Back(pos);
    Scan(pos, QStringLiteral("6281000002001"));
    ASSERT_EQ(pos->GetPOSDoc()->Items()->Count(), 1) << Shown.join(QLatin1Char('|')).toStdString();

    Shown.clear();
    Press(pos, Qt::Key_F5);
    EXPECT_EQ(TillSales(), 0);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const QString refused = Shown.first();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("The sale is not saved: its e-invoice could not be made.")))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("The e-invoicing unit has no private key in this environment")))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("tick \"Suspend work\""))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("Error Code"))) << refused.toStdString();
    EXPECT_TRUE(Server.Requests().isEmpty());

    Onboard(unit);
    Back(pos);
    Shown.clear();
    Press(pos, Qt::Key_F5);
    ASSERT_EQ(TillSales(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 id = LastDocId();
    EXPECT_EQ(Stored(id, QStringLiteral("Phase, Icv")), QStringLiteral("1:1"));
    WaitSender();
    ASSERT_EQ(Sent("/e-invoicing/simulation/invoices/reporting/single"), 1);
    const TestHttpRequest report = Server.Requests().last();
    EXPECT_EQ(SentUuid(report), Guid(id));
    const QString sent = QString::fromUtf8(QByteArray::fromBase64(
        QByteArray::fromStdString(TJsonDoc::parse(report.Body.toStdString(), nullptr, false).value("invoice", ""))));
    EXPECT_FALSE(firstElementText(sent, QStringLiteral("ds:SignatureValue")).isEmpty());
    // Sent with the production certificate and secret the onboarding brought.
    const QByteArray c = certPem().toLatin1().toBase64();
    EXPECT_EQ(report.Header("Authorization"), "Basic " + (c + ':' + ProductionSecretText.toLatin1()).toBase64());
    EXPECT_EQ(Stored(id, QStringLiteral("State")), QStringLiteral("1"));
    EXPECT_EQ(Log(id), QStringLiteral("R200"));
}

// "Suspend work", ticked in the unit's settings while the till stands open: the till's sales
// are saved without being signed or sent, the invoices left pending are not sent either, and
// the window of documents not sent says why; once the suspension is cleared, that window sends
// them.
TEST_F(TillEinvoice, ASuspendedUnitSignsAndSendsNothing)
{
    Item(QStringLiteral("6281000002011"), 40, 15);
    const int unit = NewUnit(true);
    auto *pos = OpenPos();
    // One invoice left pending while the authority fails.
    Answer([](const TestHttpRequest &) { return jsonAnswer(503, TJsonDoc::object()); });
    Scan(pos, QStringLiteral("6281000002011"));
    Press(pos, Qt::Key_F5);
    ASSERT_EQ(TillSales(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 pending = LastDocId();
    WaitSender();
    ASSERT_EQ(Log(pending), QStringLiteral("R503"));
    Answer(nullptr);

    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    Back(pos);
    const int requests = int(Server.Requests().size());
    Scan(pos, QStringLiteral("6281000002011"));
    Press(pos, Qt::Key_F5);
    ASSERT_EQ(TillSales(), 2) << Shown.join(QLatin1Char('|')).toStdString();
    const qint64 paused = LastDocId();
    EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices"), QStringLiteral("DocId=%1").arg(paused)), 0);
    EXPECT_EQ(Count(QStringLiteral("zatca_egs_chain"), QStringLiteral("LastIcv > 1")), 0);
    TZatcaSendTimer timer;
    EXPECT_FALSE(timer.Pass());
    if (ZatcaBackgroundSender().Running()) {
        ZatcaBackgroundSender().Wake();
        WaitSender();
    }
    // Nor the sales window's command on the pending invoice.
    auto stored = MakeModule<TSaleModule>(304, Engine.get());
    ASSERT_TRUE(stored->DocLoad(pending));
    ASSERT_TRUE(stored->Doc()->ZatcaIntegration());
    QString why;
    EXPECT_FALSE(stored->Doc()->ZatcaIntegration()->ReportingOrClearance(why));
    EXPECT_TRUE(why.contains(QStringLiteral("is suspended"))) << why.toStdString();
    EXPECT_EQ(Server.Requests().size(), requests);
    EXPECT_EQ(Stored(pending, QStringLiteral("State")), QStringLiteral("0"));

    std::unique_ptr<TFrm_ZatcaNotSentDocs> w(MakeForm<TFrm_ZatcaNotSentDocs>());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->FSendPauseMs = 0;
    w->show();
    QTest::mouseClick(w->BtnDisplayReport, Qt::LeftButton);
    ASSERT_EQ(w->Grid1->RowCount(), 3);
    w->Grid1->FocusCell(1, 2, true);
    Shown.clear();
    QTest::mouseClick(w->BtnSendNow, Qt::LeftButton);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.first().contains(QStringLiteral("is suspended (\"Suspend work\" in its settings)")))
        << Shown.first().toStdString();
    EXPECT_EQ(Server.Requests().size(), requests);

    Settings(unit, [](TFrmZatcaEgsSettings *F) { F->chkPaused->click(); });
    Shown.clear();
    QTest::mouseClick(w->btnSendAll, Qt::LeftButton);
    EXPECT_EQ(Shown, QStringList({QStringLiteral("Send all: 2 sent, 0 not sent.")}));
    EXPECT_EQ(Stored(pending, QStringLiteral("State, Icv")), QStringLiteral("1:1"));
    EXPECT_EQ(Stored(paused, QStringLiteral("State, Icv")), QStringLiteral("1:2"));
    EXPECT_EQ(Sent("/invoices/reporting/single"), 3);
}

// "Keep the log" ticked with no folder: the log is kept in "zatca_log" of the program's data
// folder, a file for each request and answer of the onboarding and of the sale, with the
// password, the secrets and the credentials masked and no private key.
TEST_F(TillEinvoice, TheUnitsLogKeepsEachRequestAndAnswerWithItsSecretsMasked)
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("DUKANOR_HOME");
    qputenv("DUKANOR_HOME", home.path().toUtf8());
    struct PutBack
    {
        QByteArray Home;
        ~PutBack()
        {
            StopZatcaBackgroundSender();
            qputenv("DUKANOR_HOME", Home);
        }
    } putBack{before};
    Item(QStringLiteral("6281000002021"), 12, 15);
    const int unit = NewUnit(false);
    Settings(unit, [](TFrmZatcaEgsSettings *F) {
        F->chkLog->click();
        EXPECT_TRUE(F->edtLogPath->text().isEmpty());
    });
    Onboard(unit);
    auto *pos = OpenPos();
    Scan(pos, QStringLiteral("6281000002021"));
    Press(pos, Qt::Key_F5);
    ASSERT_EQ(TillSales(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    WaitSender();
    const QString code = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(LastDocId()));

    const QDir logs(QDir(home.path()).filePath(QStringLiteral("zatca_log")));
    QStringList files = logs.entryList(QDir::Files);
    files.sort();
    QStringList expected{QStringLiteral("Comp_Cert.json"), QStringLiteral("Prod_Cert.json"),
                         code + QStringLiteral("_Reporting.json"), code + QStringLiteral("_Reporting.xml")};
    expected.sort();
    ASSERT_EQ(files, expected);
    TEgsUnitEdit onboarded;
    ASSERT_TRUE(onboarded.Load(unit));
    onboarded.SetPhaseIndex(zpSimulation);
    const QString key = onboarded.GetPrivateKey();
    ASSERT_FALSE(key.isEmpty());
    QHash<QString, TJsonDoc> envelopes;
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(logs.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const QString &secret : {QStringLiteral("123345"), ComplianceSecretText, ProductionSecretText, key})
            EXPECT_FALSE(text.contains(secret.toUtf8()));
        if (name.endsWith(QLatin1String(".json")))
            envelopes.insert(name, TJsonDoc::parse(text.toStdString(), nullptr, false));
    }
    // The request (its address, headers and body) and the answer, each secret as "***".
    const auto header = [](TJsonDoc Env, const char *Name) {
        for (const TJsonDoc &h : Env["req"]["headers"])
            if (h.contains(Name))
                return h.at(Name).get<std::string>();
        return std::string("<none>");
    };
    TJsonDoc comp = envelopes.value(QStringLiteral("Comp_Cert.json"));
    EXPECT_TRUE(QString::fromStdString(comp["req"]["url"].get<std::string>()).endsWith(QStringLiteral("/compliance")));
    EXPECT_FALSE(comp["req"]["body"]["csr"].get<std::string>().empty());
    EXPECT_EQ(header(comp, "OTP"), "***");
    EXPECT_EQ(comp["res"]["secret"], "***");
    TJsonDoc prod = envelopes.value(QStringLiteral("Prod_Cert.json"));
    EXPECT_EQ(header(prod, "Authorization"), "***");
    EXPECT_EQ(prod["res"]["Secret"], "***");
    TJsonDoc sale = envelopes.value(code + QStringLiteral("_Reporting.json"));
    EXPECT_EQ(header(sale, "Authorization"), "***");
    EXPECT_FALSE(sale["req"]["body"]["invoice"].get<std::string>().empty());
    EXPECT_EQ(sale["res"]["reportingStatus"], "REPORTED");
}

// The authority down, the till's sales stay pending; the program started again (no sender
// running, no save made since): once the authority answers, the sender's timed pass hands
// them over and they go in counter order, each once.
TEST_F(TillEinvoice, PendingInvoicesGoAtTheSendersTimedPass)
{
    Item(QStringLiteral("6281000002031"), 9, 15);
    NewUnit(true);
    auto *pos = OpenPos();
    Answer([](const TestHttpRequest &) { return jsonAnswer(503, TJsonDoc::object()); });
    QList<qint64> sales;
    for (int i = 0; i < 2; ++i) {
        Scan(pos, QStringLiteral("6281000002031"));
        Press(pos, Qt::Key_F5);
        ASSERT_EQ(TillSales(), i + 1) << Shown.join(QLatin1Char('|')).toStdString();
        sales << LastDocId();
        WaitSender();
    }
    StopZatcaBackgroundSender();
    Answer(nullptr);
    const int requests = int(Server.Requests().size());
    TZatcaSendTimer timer;
    EXPECT_EQ(timer.Timer().interval(), TZatcaSendTimer::IntervalMs);
    EXPECT_EQ(Server.Requests().size(), requests) << "nothing goes before the pass";
    ASSERT_TRUE(timer.Pass());
    WaitSender();
    QStringList order;
    for (const TestHttpRequest &r : Server.Requests().mid(requests))
        order << SentUuid(r);
    EXPECT_EQ(order, QStringList({Guid(sales.at(0)), Guid(sales.at(1))}));
    for (qint64 id : sales)
        EXPECT_EQ(Stored(id, QStringLiteral("State")), QStringLiteral("1"));
    // Nothing left: the next pass hands nothing over.
    EXPECT_FALSE(timer.Pass());
}

// The program's timer is started once, whatever other objects the application already holds.
TEST(ZatcaSendTimer, StartsOnceBesideTheApplicationsOtherObjects)
{
    QCoreApplication *app = QCoreApplication::instance();
    ASSERT_TRUE(app);
    const auto timers = [app] {
        QList<TZatcaSendTimer *> found;
        for (QObject *c : app->children())
            if (auto *t = dynamic_cast<TZatcaSendTimer *>(c))
                found << t;
        return found;
    };
    qDeleteAll(timers());
    QObject other(app);
    StartZatcaSendTimer();
    StartZatcaSendTimer();
    const QList<TZatcaSendTimer *> started = timers();
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started.first()->Timer().isActive());
    qDeleteAll(started);
}

// A standard invoice saved in the sales invoice window: while its clearance is awaited the
// window shows that it waits; refused, or left without an answer, its print says in both
// languages that it is no valid tax invoice, and its plain QR names the unit's seller as a
// cleared invoice's does; cleared, it prints as it is.
TEST_F(TillEinvoice, AStandardInvoiceTheAuthorityRefusedOrHasNotClearedPrintsItsMark)
{
    testreport::TEngineFields fields;
    fields.Use();
    RegisterSalePurchLayouts();
    ScopedHook<report::TQrPayloadEncoder> encoder(report::QrPayloadEncoderSlot(), QrPayloadEncoder());
    const quint32 item = Item(QStringLiteral("B2B-1"), 100, 15);
    const quint32 buyer = Party(QStringLiteral("V1"), 1, 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET TaxFile='300000000000003', FullAddress='{\"CityName\":"
                                  "\"جدة\",\"StreetName\":\"شارع التحلية\",\"BuildingNumber\":\"1111\",\"PostalZone\":"
                                  "\"22222\",\"CitySubdivisionName\":\"الروضة\",\"CountryId\":\"SA\"}' WHERE CustId=%1")
                       .arg(buyer)),
              1);
    NewUnit(true);
    const QString seller = QStringLiteral("شركة التوريد المحدودة");
    const QString refusedEn = QStringLiteral("Refused by the tax authority (ZATCA): not a valid tax invoice");
    const QString refusedAr = QStringLiteral("رفضت هيئة الزكاة والضريبة والجمارك هذه الفاتورة");
    const QString unclearedEn = QStringLiteral("Not cleared by the tax authority (ZATCA): not a valid tax invoice");
    const QString unclearedAr = QStringLiteral("لم تعتمد هيئة الزكاة والضريبة والجمارك هذه الفاتورة");
    const QString notValidAr = QStringLiteral("ليست فاتورة ضريبية صالحة");
    const struct Case
    {
        const char *Name;
        int Status;
        TLangOption Lang;
        int State;
        QString MarkEn, MarkAr;
    } cases[] = {
        {"cleared", 200, loLatin, 1, QString(), QString()},
        {"refused", 400, loLatin, 2, refusedEn, refusedAr},
        {"refused, printed in Arabic", 400, loArabic, 2, refusedEn, refusedAr},
        {"no answer", 503, loLatin, 0, unclearedEn, unclearedAr},
    };
    // What the window showed while each invoice's clearance was awaited, by the invoice's
    // uuid; the invoices of earlier cases, which the sender may try again, are left alone.
    std::mutex lock;
    QHash<QString, QString> waiting;
    QSet<QString> earlier;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        UseLanguage(c.Lang);
        Answer([&, status = c.Status](const TestHttpRequest &R) {
            if (!R.Target.endsWith("/clearance/single"))
                return jsonAnswer(200, TJsonDoc::object());
            std::lock_guard<std::mutex> g(lock);
            const QString uuid = SentUuid(R);
            if (!earlier.contains(uuid) && !waiting.contains(uuid)) {
                // The window waits for this answer: what it shows meanwhile (its thread is
                // blocked on the request, so nothing moves while it is read).
                const QCursor *cursor = QApplication::overrideCursor();
                QString word;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *f = qobject_cast<TSale_FrmSalesInv *>(w); f && f->GlobalStatusBar1())
                        word += f->GlobalStatusBar1()->currentMessage();
                waiting.insert(uuid, QString::number(cursor ? int(cursor->shape()) : -1) + QLatin1Char('|') + word);
            }
            if (status == 200)
                return jsonAnswer(200, {{"clearanceStatus", "CLEARED"}});
            if (status == 400)
                return jsonAnswer(400, {{"clearanceStatus", "NOT_CLEARED"},
                                        {"validationResults",
                                         {{"status", "ERROR"},
                                          {"errorMessages", {{{"code", "BR-KSA-37"}, {"message", "Building number"}}}}}}});
            return jsonAnswer(503, TJsonDoc::object());
        });
        auto *f = Open<TSale_FrmSalesInv>();
        f->SaleDoc()->SalesData()->SetCustId(buyer);
        Line(f->SaleDoc(), item, 1, 100);
        Shown.clear();
        f->DoSaveDoc();
        const qint64 id = f->SaleDoc()->DocId();
        ASSERT_GT(id, 0) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Stored(id, QStringLiteral("State")), QString::number(c.State));
        QString shownWhileWaiting;
        {
            std::lock_guard<std::mutex> g(lock);
            shownWhileWaiting = waiting.value(Guid(id));
            earlier.insert(Guid(id));
        }
        EXPECT_EQ(shownWhileWaiting,
                  QString::number(int(Qt::WaitCursor)) + QLatin1Char('|') +
                      (c.Lang == loArabic ? QStringLiteral("بانتظار اعتماد هيئة الزكاة والضريبة والجمارك للفاتورة...")
                                          : QStringLiteral("Waiting for the tax authority to clear the invoice...")));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(f->GlobalStatusBar1()->currentMessage().isEmpty());

        // F7's print: the type's own layout (here the built one) with the document's data.
        TBaseDocRep *rep = f->Module()->Report();
        ASSERT_TRUE(rep && rep->SetRepId(kBuiltLayoutRepId));
        rep->PrintPrepare();
        QString printed = testpdf::RenderedText(rep->Report());
        printed.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        const QString shown = printed.simplified();
        if (c.MarkEn.isEmpty()) {
            EXPECT_FALSE(shown.contains(QStringLiteral("ZATCA"))) << printed.toStdString();
        } else {
            EXPECT_TRUE(shown.contains(c.MarkEn)) << printed.toStdString();
            EXPECT_TRUE(shown.contains(c.MarkAr)) << printed.toStdString();
            EXPECT_TRUE(shown.contains(notValidAr)) << printed.toStdString();
            // The print's own language first.
            EXPECT_EQ(shown.indexOf(c.MarkEn) < shown.indexOf(c.MarkAr), c.Lang == loLatin) << printed.toStdString();
        }
        auto *docRep = dynamic_cast<TSalePurchDocRep *>(rep);
        ASSERT_TRUE(docRep);
        const auto qr = decodeQr(docRep->MakeQR());
        ASSERT_EQ(qr.size(), c.State == 2 ? 5 : 9);
        EXPECT_EQ(QString::fromUtf8(qr.at(0).second), seller);
    }
    UseLanguage(loLatin);
}
