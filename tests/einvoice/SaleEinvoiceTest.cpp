// The e-invoice of a sales document: stored pending in the unit's chain inside the save,
// sent unchanged after COMMIT (a simplified one by the background sender, on its own thread
// and connection), the answer kept on the stored row; notes and returns name the invoice
// they correct; several workstations share one chain without gap or repeat.

#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <gtest/gtest.h>
#include <thread>

#include "../controls/GuiFixture.h"
#include "../trade/TradeTestDb.h"
#include "EgsUnitFixture.h"
#include "EinvoiceFixtures.h"
#include "LocalServers.h"
#include "support/CommitLosingProxy.h"
#include "support/TestDb.h"
#include "support/TestDbEngine.h"
#include "einvoice/EgsSecrets.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/InvoiceHash.h"
#include "einvoice/ZatcaBackgroundSender.h"
#include "einvoice/QrTLV.h"
#include "einvoice/ZatcaCsr.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaSettings.h"
#include "einvoice/forms/ZatcaRepForms.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "foundation/DbObject.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/buffers/MyBuffer.h"
#include "foundation/db/AbstractRecordSet.h"
#include "documents/CacheLists.h"
#include "documents/PaymentData.h"
#include "documents/SalesCacheLists.h"
#include "foundation/http/HttpIntf.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchDocRep.h"
#include "trade/VatData.h"
#include "documents/CustomDocType.h"
#include "stores/StoreDetSerials.h"
#include <QRegularExpression>
#include "reportengine/QrPayload.h"
#include "documents/print/BaseDocRep.h"
#include "documents/print/RepItems.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportFields.h"
#include "stores/StoreCacheLists.h"
#include "support/PdfText.h"
#include "support/ReportFields.h"
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace tradetest;
using namespace einv_test;

namespace {

using TQuietSaleModule = TQuietModule<TSaleModule>;

class SaleEinvoice : public TradeDbTest, protected StandInAuthority
{
protected:
    SaleEinvoice()
        : StandInAuthority(
              [this](const TestHttpRequest &R) { return Handler ? Handler(R) : jsonAnswer(200, TJsonDoc::object()); })
    {
    }
    QStringList ExtraFiles() const override
    {
        return {QStringLiteral("sql/schema/10_einvoice.sql"), QStringLiteral("sql/seed/10_einvoice.sql"),
                QStringLiteral("sql/seed/10_einvoice_sending.sql")};
    }

    void SetUp() override
    {
        TradeDbTest::SetUp();
        Helper->LoadDbStrings();
        FOldWork = WorkDbEngine;
        WorkDbEngine = Engine.get();
        FreeEGS_Machine();
        CashierId = Worker(QStringLiteral("C1"), 5, 1);
        Cashier.Install(SalePurchHooks::FSelectWorkMan, [this](TUserDataType) -> TCacheSalesMan * {
            auto *men = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
            return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(CashierId)) : nullptr;
        });
        RegisterZatcaDocIntegration();
        // The 0 % rate (zero rated) gives its exemption reason, as the authority asks of every
        // e-invoice that uses it; set where the VAT categories window sets it.
        TVatDataList vats;
        vats.Load(true);
        auto *zero = static_cast<TVatData *>(vats.ItemById(1));
        ASSERT_NE(zero, nullptr);
        zero->SetReasonCode(QStringLiteral("VATEX-SA-35"));
        zero->SetReasonText(QStringLiteral("Medicines and medical equipment"));
        ASSERT_TRUE(vats.Save());
        if (TCacheList *cached = CacheManager().GetListByKey(ckVat))
            cached->Clear();
        UnitIdx = MakeUnit(true, false);
        ASSERT_GT(UnitIdx, 0);
        Config.Set(QString::fromLatin1(TEgsUnitEdit::MachineUnitKey), QString::number(UnitIdx));
    }
    void TearDown() override
    {
        Sales.clear();
        SaleZatcaHooks::FMachineCanUseZatca = nullptr;
        SaleZatcaHooks::FCreateZatcaIntegration = nullptr;
        InvoicePrintFactsSlot() = nullptr;
        FreeEGS_Machine();
        WorkDbEngine = FOldWork;
        TradeDbTest::TearDown();
    }

    // A simulation unit of branch 1 with the shared key and cert.pem for both certificates.
    int MakeUnit(bool AutoSend, bool TestMode)
    {
        TEgsUnitEdit u;
        fillSellingUnit(u, true);
        u.Settings().SetValueB(TEgsUnitSettings::AutoSend, AutoSend);
        u.Settings().SetValueB(TEgsUnitSettings::TestMode, TestMode);
        return u.DoSave() ? u.Idx() : 0;
    }
    void SetUnit(bool AutoSend, bool TestMode)
    {
        TEgsUnitEdit u;
        ASSERT_TRUE(u.Load(UnitIdx));
        u.Settings().SetValueB(TEgsUnitSettings::AutoSend, AutoSend);
        u.Settings().SetValueB(TEgsUnitSettings::TestMode, TestMode);
        ASSERT_TRUE(u.SaveSettings());
        FreeEGS_Machine();
    }

    TQuietSaleModule *Sale(int Type, TAbstractDbEngine *E = nullptr)
    {
        auto m = MakeModule<TQuietSaleModule>(qint16(Type), E ? E : Engine.get());
        m->SetPremissions(1 | 2 | 4 | 8 | 16);
        m->UseStore(1);
        EXPECT_TRUE(m->Doc() && m->Doc()->New());
        Sales.push_back(std::move(m));
        return Sales.back().get();
    }
    // A paid cash invoice of two lines (15 % and 0 %) to the cash customer, or to Cust.
    TSaleDoc *CashInvoice(int Type = TypeSale, quint32 Cust = 0, TAbstractDbEngine *E = nullptr)
    {
        TSaleDoc *d = Sale(Type, E)->Doc();
        if (Cust)
            d->SalesData()->SetCustId(Cust);
        ++FItems;
        Line(d, Item(QStringLiteral("A%1").arg(FItems), 10, 15), 2, 10);
        Line(d, Item(QStringLiteral("B%1").arg(FItems), 20, 0), 1, 20);
        d->SalesData()->SimplePaymentCash();
        return d;
    }
    // A customer with a VAT number and a full address: its invoices are standard ones.
    quint32 VatCustomer(const QString &Code)
    {
        const quint32 cust = Party(Code, 1, 1);
        EXPECT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET TaxFile='300000000000003', FullAddress='{\"CityName\":"
                                      "\"جدة\",\"StreetName\":\"شارع التحلية\",\"BuildingNumber\":\"1111\",\"PostalZone\":"
                                      "\"22222\",\"CitySubdivisionName\":\"الروضة\",\"CountryId\":\"SA\"}' WHERE CustId=%1")
                           .arg(cust)),
                  1);
        return cust;
    }
    std::string Why(TSaleDoc *D)
    {
        auto *m = dynamic_cast<TQuietSaleModule *>(D->Module());
        QString t = Z(D) ? Z(D)->LastSendMessage() : QStringLiteral("no component");
        if (m)
            for (int i = 0; i < m->Notified.size(); ++i)
                t += QStringLiteral(" | %1 %2").arg(QString::number(m->Notified.at(i)),
                                                        QVariant(m->NotifyValues.at(i)).toStringList().join(QLatin1Char(',')));
        if (m)
            t += QStringLiteral(" | ") + m->Texts.join(QLatin1Char(';'));
        return (t + QStringLiteral(" | ") + D->ErrorMsg()).toStdString();
    }
    TEgsDocIntegration *Z(TSaleDoc *D) { return dynamic_cast<TEgsDocIntegration *>(D->ZatcaIntegration()); }
    QString StoredXml(qint64 DocId)
    {
        TDbObject db(Engine.get());
        auto rs = db.CreateRecordSet(QStringLiteral("SELECT InvData FROM doc_tax_invoices WHERE DocId=%1").arg(DocId));
        if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0))
            return QString();
        const char *raw = rs->GetRawData(0);
        return QString::fromUtf8(TMyBaseBuffer::Inflate(QByteArray(raw, rs->GetRawDataLength(0)), false));
    }
    QString Row(qint64 DocId, const QString &Columns)
    {
        return Scalar(QStringLiteral("SELECT CONCAT_WS(':', %1) FROM doc_tax_invoices WHERE DocId=%2").arg(Columns, QString::number(DocId)));
    }
    QString Log(qint64 DocId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(Action, HttpCode) ORDER BY Idx) FROM doc_tax_rep_result "
                                     "WHERE DocId=%1")
                          .arg(DocId));
    }
    static QString SentUuid(const TestHttpRequest &R)
    {
        const TJsonDoc body = TJsonDoc::parse(R.Body.toStdString(), nullptr, false);
        return QString::fromStdString(body.value("uuid", ""));
    }
    // Waits for the background sender's pass over what it was woken for.
    static void WaitSender() { ASSERT_TRUE(ZatcaBackgroundSender().WaitIdle(60000)); }
    static QString SentInvoice(const TestHttpRequest &R)
    {
        const TJsonDoc body = TJsonDoc::parse(R.Body.toStdString(), nullptr, false);
        return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(body.value("invoice", ""))));
    }

    std::function<TestHttpResponse(const TestHttpRequest &)> Handler;
    int UnitIdx = 0;
    quint32 CashierId = 0;
    int FItems = 0;
    ScopedHook<std::function<TCacheSalesMan *(TUserDataType)>> Cashier;
    std::vector<std::unique_ptr<TQuietSaleModule>> Sales;

private:
    TAbstractDbEngine *FOldWork = nullptr;
};

} // namespace

// A cash invoice to a customer without VAT number: stored pending in the save, reported
// after COMMIT to the simulation, accepted; the stored text is the one sent; a second save
// of the document is refused.
TEST_F(SaleEinvoice, ASimplifiedInvoiceIsStoredThenReported)
{
    // The authority holds its answer until the save has returned: the save waits for
    // nothing, the background sender does.
    std::mutex gateLock;
    std::condition_variable gate;
    bool open = false;
    Handler = [&](const TestHttpRequest &) {
        std::unique_lock<std::mutex> lk(gateLock);
        gate.wait(lk, [&] { return open; });
        return jsonAnswer(200, TJsonDoc::object());
    };
    auto release = [&] {
        std::lock_guard<std::mutex> g(gateLock);
        open = true;
        gate.notify_all();
    };
    struct Release
    {
        std::function<void()> F;
        ~Release() { F(); }
    } releaseAtEnd{release};
    TSaleDoc *d = CashInvoice();
    ASSERT_TRUE(Z(d));
    ASSERT_TRUE(d->Save()) << Why(d);
    const qint64 id = d->DocId();
    EXPECT_EQ(Row(id, QStringLiteral("State, Icv")), QStringLiteral("0:1"));
    EXPECT_TRUE(Z(d)->LastSendMessage().isEmpty());
    bool answered = true;
    EXPECT_TRUE(Z(d)->TakeSendAnswer(answered).isEmpty()) << "the window waits for no answer";
    EXPECT_TRUE(ZatcaBackgroundSender().Running());
    release();
    WaitSender();
    ASSERT_EQ(Server.Requests().size(), 1);
    const TestHttpRequest r = Server.Requests().at(0);
    EXPECT_TRUE(r.Target.endsWith("/simulation/invoices/reporting/single")) << r.Target.toStdString();
    EXPECT_EQ(r.Header("Clearance-Status"), "0");
    const TJsonDoc body = TJsonDoc::parse(r.Body.toStdString(), nullptr, false);
    EXPECT_EQ(QString::fromStdString(body.value("uuid", "")), ExtractGuid(d->Data()->DocGUID()));
    EXPECT_FALSE(QString::fromStdString(body.value("uuid", "")).contains(QLatin1Char('{')));
    const QString xml = StoredXml(id);
    EXPECT_EQ(SentInvoice(r), xml);
    EXPECT_EQ(Row(id, QStringLiteral("State, Icv")), QStringLiteral("1:1"));
    EXPECT_EQ(Log(id), QStringLiteral("R200"));
    EXPECT_TRUE(IsDocReportedToZatca(id));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(LastIcv, ':', LastHash = (SELECT InvHash FROM doc_tax_invoices "
                                    "WHERE DocId=%1)) FROM zatca_egs_chain")
                         .arg(id)),
              QStringLiteral("1:1"));
    // The first invoice of the chain carries the initial hash; an invoice names no other.
    EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"))),
                               QStringLiteral("cbc:EmbeddedDocumentBinaryObject")),
              ZatcaInitialPIH);
    EXPECT_FALSE(xml.contains(QStringLiteral("BillingReference")));
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"0200000\">388<")));
    EXPECT_EQ(TZatcaInvoice::ExtractQR(xml), Row(id, QStringLiteral("InvQr")));
    EXPECT_EQ(schemaErrors(xml), QStringList());
    EXPECT_EQ(authorityRuleErrors(xml), QStringList());

    // Saved again: refused, nothing sent.
    d->Data()->SetDocNotes(QStringLiteral("ملاحظة"));
    EXPECT_FALSE(d->Save());
    EXPECT_EQ(Z(d)->LastSendMessage(), QStringLiteral("This invoice is already reported or cleared: it is not sent again."));
    EXPECT_EQ(Server.Requests().size(), 1);
}

// An invoice whose answer does not come in time stays pending (and is listed as not sent)
// while later ones go on in the chain: the background sender tries it again first, in
// counter order, and goes on to the next; sending all later sends the very same text.
TEST_F(SaleEinvoice, AnUnansweredInvoiceStaysPendingAndIsSentUnchanged)
{
    Config.Set(QStringLiteral("ZatcaTimeout"), QStringLiteral("300"));
    QString silent; // the uuid whose answer trickles past the time-out
    std::mutex silentLock;
    Handler = [&](const TestHttpRequest &R) {
        TestHttpResponse r = jsonAnswer(200, TJsonDoc::object());
        std::lock_guard<std::mutex> g(silentLock);
        if (silent.isEmpty() || SentUuid(R) == silent) {
            silent = SentUuid(R);
            r.Body = QByteArray(16, ' ') + r.Body;
            r.TrickleMs = 100;
        }
        return r;
    };
    TSaleDoc *first = CashInvoice();
    ASSERT_TRUE(first->Save());
    WaitSender();
    const qint64 a = first->DocId();
    EXPECT_EQ(Row(a, QStringLiteral("State")), QStringLiteral("0"));
    EXPECT_EQ(Log(a), QStringLiteral("R-1"));
    TSaleDoc *second = CashInvoice();
    ASSERT_TRUE(second->Save());
    WaitSender();
    const qint64 b = second->DocId();
    EXPECT_EQ(Row(b, QStringLiteral("State, Icv")), QStringLiteral("1:2"));
    EXPECT_EQ(Row(a, QStringLiteral("State, Icv")), QStringLiteral("0:1"));
    QList<TestHttpRequest> reqs = Server.Requests();
    ASSERT_EQ(reqs.size(), 3);
    // The pending one first, unchanged, then the new one.
    EXPECT_EQ(reqs.at(1).Body, reqs.at(0).Body);
    EXPECT_EQ(SentUuid(reqs.at(2)), ExtractGuid(second->Data()->DocGUID()));
    // The second invoice's PIH is the first one's hash.
    const QString xb = StoredXml(b);
    EXPECT_EQ(firstElementText(xb.mid(xb.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"))),
                               QStringLiteral("cbc:EmbeddedDocumentBinaryObject")),
              Row(a, QStringLiteral("InvHash")));
    const QString notSent = GetEgsNotSentDocsSql(1, 0, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocId) FROM (%1) AS n").arg(notSent)), QString::number(a));

    {
        std::lock_guard<std::mutex> g(silentLock);
        silent = QStringLiteral("answered from now on");
    }
    TDocZatcaSender sender;
    EXPECT_EQ(sender.SendAllPending(), 1);
    reqs = Server.Requests();
    ASSERT_EQ(reqs.size(), 4);
    EXPECT_EQ(reqs.at(3).Body, reqs.at(0).Body);
    EXPECT_EQ(Row(a, QStringLiteral("State, Icv")), QStringLiteral("1:1"));
    EXPECT_EQ(Log(a), QStringLiteral("R-1,R-1,R200"));
    QString msg;
    EXPECT_FALSE(sender.SendDoc(msg, a));
    EXPECT_EQ(msg, QStringLiteral("This invoice is already reported or cleared: it is not sent again."));
}

// The background sender takes the unit's pending simplified invoices in counter order on a
// connection of its own and leaves a standard one to its document.
TEST_F(SaleEinvoice, TheBackgroundSenderSendsSimplifiedInvoicesInCounterOrder)
{
    SetUnit(false, false);
    const quint32 cust = VatCustomer(QStringLiteral("V2"));
    const quint32 plain = Party(QStringLiteral("P2"), 1, 1);
    QStringList uuids;
    for (quint32 c : {plain, plain, cust, plain}) {
        TSaleDoc *d = CashInvoice(TypeSale, c);
        ASSERT_TRUE(d->Save()) << Why(d);
        if (c == plain)
            uuids << ExtractGuid(d->Data()->DocGUID());
    }
    EXPECT_EQ(Server.Requests().size(), 0);
    // The sender's own connection is the one that was not there before: a count would also
    // see an earlier case's connection the server has not yet cleared away.
    const QString connections =
        QStringLiteral("SELECT GROUP_CONCAT(ID) FROM information_schema.PROCESSLIST WHERE DB=DATABASE()");
    const auto ids = [&] {
        const QStringList l = Scalar(connections).split(QLatin1Char(','), Qt::SkipEmptyParts);
        return QSet<QString>(l.begin(), l.end());
    };
    const QSet<QString> before = ids();
    QString msg;
    ASSERT_TRUE(ZatcaBackgroundSender().Start(Engine.get(), msg)) << msg.toStdString();
    EXPECT_EQ(ids().subtract(before).size(), 1);
    ZatcaBackgroundSender().Wake();
    WaitSender();
    QStringList sent;
    for (const TestHttpRequest &r : Server.Requests()) {
        EXPECT_TRUE(r.Target.endsWith("/reporting/single")) << r.Target.toStdString();
        sent << SentUuid(r);
    }
    EXPECT_EQ(sent, uuids);
    EXPECT_EQ(ZatcaBackgroundSender().Accepted(), 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(State ORDER BY Icv) FROM doc_tax_invoices")),
              QStringLiteral("1,1,0,1"));
    ZatcaBackgroundSender().Stop();
    EXPECT_FALSE(ZatcaBackgroundSender().Running());
}

// A standard invoice (the customer has a VAT number) is cleared after COMMIT: the cleared
// text replaces the local one; a duplicate keeps the local text; a refusal leaves the
// document saved and its e-invoice refused; 202 counts only as "CLEARED".
TEST_F(SaleEinvoice, AStandardInvoiceIsClearedAfterCommit)
{
    const quint32 cust = VatCustomer(QStringLiteral("V1"));
    const QByteArray cleared = "<Invoice><cbc:ID>QR</cbc:ID><cbc:EmbeddedDocumentBinaryObject mimeCode=\"text/plain\">"
                               "QVVUSA==</cbc:EmbeddedDocumentBinaryObject></Invoice>";
    const TJsonDoc duplicate = {{"errorMessages", {{{"code", "DUPLICATE_INVOICE_ID"}}}}};
    const struct Case
    {
        const char *Name;
        int Status;
        TJsonDoc Body;
        int State;
        bool ClearedText;
    } cases[] = {
        {"cleared", 200, {{"clearedInvoice", cleared.toBase64().toStdString()}}, 1, true},
        {"duplicate", 409, duplicate, 1, false},
        {"refused", 400, {{"clearanceStatus", "NOT_CLEARED"}}, 2, false},
        {"202 without CLEARED", 202, {{"clearedInvoice", cleared.toBase64().toStdString()}}, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Handler = [&](const TestHttpRequest &) { return jsonAnswer(c.Status, c.Body); };
        const int before = int(Server.Requests().size());
        TSaleDoc *d = CashInvoice(TypeSale, cust);
        ASSERT_TRUE(d->Save());
        const qint64 id = d->DocId();
        ASSERT_EQ(Server.Requests().size(), before + 1);
        const TestHttpRequest r = Server.Requests().last();
        EXPECT_TRUE(r.Target.endsWith("/simulation/invoices/clearance/single")) << r.Target.toStdString();
        const QString sent = SentInvoice(r);
        EXPECT_TRUE(sent.contains(QStringLiteral("name=\"0100000\">388<")));
        EXPECT_TRUE(sent.contains(QStringLiteral("300000000000003")));
        EXPECT_EQ(schemaErrors(sent), QStringList());
        EXPECT_EQ(authorityRuleErrors(sent), QStringList());
        EXPECT_EQ(Row(id, QStringLiteral("State")), QString::number(c.State));
        EXPECT_EQ(StoredXml(id), c.ClearedText ? QString::fromUtf8(cleared) : sent);
        if (c.ClearedText) {
            EXPECT_EQ(Row(id, QStringLiteral("InvQr")), QStringLiteral("QVVUSA=="));
        }
        EXPECT_EQ(Log(id), QStringLiteral("C%1").arg(c.Status));
        // The window shows the answer once.
        bool ok = false;
        const QString answer = Z(d)->TakeSendAnswer(ok);
        EXPECT_EQ(ok, c.State == 1);
        EXPECT_EQ(answer.isEmpty(), false);
        EXPECT_TRUE(Z(d)->TakeSendAnswer(ok).isEmpty());
        EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocId=%1").arg(id)), 1);
        EXPECT_EQ(IsDocReportedToZatca(id), c.State == 1);
    }
}

// Test mode: the save runs only the compliance check (one "K" row), stores nothing and
// leaves the chain as it was. Automatic sending off: stored pending, nothing sent.
TEST_F(SaleEinvoice, TestModeAndManualSending)
{
    SetUnit(true, true);
    TSaleDoc *d = CashInvoice();
    ASSERT_TRUE(d->Save());
    ASSERT_EQ(Server.Requests().size(), 1);
    EXPECT_TRUE(Server.Requests().at(0).Target.endsWith("/compliance/invoices"));
    EXPECT_EQ(Log(d->DocId()), QStringLiteral("K200"));
    EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices")), 0);
    EXPECT_EQ(Count(QStringLiteral("zatca_egs_chain")), 0);
    // A check the authority does not pass is said in words, its reason beside them.
    Handler = [](const TestHttpRequest &) {
        return jsonAnswer(400, {{"validationResults",
                                 {{"status", "ERROR"},
                                  {"errorMessages", {{{"code", "BR-KSA-37"}, {"message", "Building number"}}}}}}});
    };
    TSaleDoc *c = CashInvoice();
    ASSERT_TRUE(c->Save());
    bool ok = true;
    EXPECT_EQ(Z(c)->TakeSendAnswer(ok), QStringLiteral("The tax authority's compliance check did not pass the invoice "
                                                       "(HTTP 400: BR-KSA-37: Building number)"));
    EXPECT_FALSE(ok);
    Handler = nullptr;

    SetUnit(false, false);
    TSaleDoc *m = CashInvoice();
    ASSERT_TRUE(m->Save());
    EXPECT_EQ(Server.Requests().size(), 2);
    EXPECT_EQ(Row(m->DocId(), QStringLiteral("State, Icv")), QStringLiteral("0:1"));
    QString msg;
    EXPECT_TRUE(Z(m)->ReportingOrClearance(msg)) << msg.toStdString();
    EXPECT_EQ(Row(m->DocId(), QStringLiteral("State")), QStringLiteral("1"));
}

// A return of an invoice is a credit note (381) naming the invoice's code; without its
// invoice it names "Unknown"; its payment means carry "Returned items".
TEST_F(SaleEinvoice, AReturnNamesTheInvoiceItCorrects)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, "
                                  "MainType, StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) "
                                  "VALUES (305, '305', 'مرتجع مبيعات', 'Sales return', 3, 1, 1, 'R#####', 4, 393222, 0)")),
              1);
    TSaleDoc *inv = CashInvoice();
    ASSERT_TRUE(inv->Save());
    for (bool withInvoice : {true, false}) {
        SCOPED_TRACE(withInvoice);
        TSaleDoc *ret = Sale(305)->Doc();
        if (withInvoice)
            ret->Data()->SetOtherDocId(inv->DocId());
        ++FItems;
        Line(ret, Item(QStringLiteral("R%1").arg(FItems), 10, 15), 1, 10);
        ret->SalesData()->SimplePaymentCash();
        TZatcaInvoice *z = Z(ret)->ZatcaInvoice();
        ASSERT_TRUE(ret->Save()) << Why(ret);
        const QString stored = StoredXml(ret->DocId());
        EXPECT_TRUE(stored.contains(QStringLiteral(">381<")));
        EXPECT_EQ(schemaErrors(stored), QStringList());
        EXPECT_EQ(authorityRuleErrors(stored), QStringList());
        z->SetDoc(ret);
        ASSERT_TRUE(z->LoadFromDoc(ret));
        EXPECT_EQ(z->Data().FInvData->FInvType, uitCreditNote);
        EXPECT_TRUE(z->IsReturn());
        EXPECT_EQ(z->Data().FInvData->FPrevInvRefrence->FInvoiceNumber,
                  withInvoice ? inv->Data()->DocCode() : QStringLiteral("Unknown"));
        EXPECT_EQ(z->Data().FInvData->FPayments->CancelationReason(), QStringLiteral("Returned items"));
        QString xml;
        z->Data().CalcTotals();
        ASSERT_TRUE(z->GenerateInvoice(xml));
        EXPECT_TRUE(xml.contains(QStringLiteral(">381<")));
        EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("cac:BillingReference"))), QStringLiteral("cbc:ID")),
                  withInvoice ? inv->Data()->DocCode() : QStringLiteral("Unknown"));
        EXPECT_EQ(schemaErrors(xml), QStringList());
    }
}

// Eight workstations saving 25 invoices each on one unit, while saves fail now and then at
// three places (before the e-invoice, at its row, at the chain row once advanced): the
// saves that failed leave nothing, the others carry the counters 1 to 191 without gap or
// repeat, each invoice's PIH the hash of the one before, and the documents their numbers
// without gap; saved again, the failed ones continue the chain.
TEST_F(SaleEinvoice, EightConnectionsShareOneChain)
{
    SetUnit(false, false);
    constexpr int Stations = 8, Each = 25;
    // Counters the failed statements do not take back (a MEMORY table), and a failure at
    // the chosen counts of each place.
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE fault_count (Place CHAR(8) NOT NULL PRIMARY KEY, N INT NOT NULL) "
                                  "ENGINE=MEMORY")),
              0);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO fault_count VALUES ('sale', 0), ('einv', 0), ('chain', 0)")), 3);
    const struct Fault
    {
        const char *Name, *Place, *When, *Table, *Counts, *At;
    } faults[] = {
        {"f_sale", "sale", "BEFORE INSERT", "docs_sales", "TRUE", "5, 60, 130"},
        {"f_einv", "einv", "BEFORE INSERT", "doc_tax_invoices", "TRUE", "20, 90, 150"},
        {"f_chain", "chain", "AFTER UPDATE", "zatca_egs_chain", "NEW.LastIcv<>OLD.LastIcv", "40, 110, 170"},
    };
    struct DropFaults
    {
        TAbstractDbEngine *E;
        ~DropFaults()
        {
            for (const char *n : {"f_sale", "f_einv", "f_chain"})
                E->ExecuteSimpleQuery(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(n)));
            E->ExecuteSimpleQuery(QStringLiteral("DROP TABLE IF EXISTS fault_count"));
        }
    } dropFaults{Engine.get()};
    for (const Fault &f : faults)
        ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW BEGIN IF %4 THEN UPDATE fault_count "
                                      "SET N=N+1 WHERE Place='%5'; IF (SELECT N FROM fault_count WHERE Place='%5') IN "
                                      "(%6) THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected'; END IF; END IF; END")
                           .arg(QLatin1String(f.Name), QLatin1String(f.When), QLatin1String(f.Table),
                                QLatin1String(f.Counts), QLatin1String(f.Place), QLatin1String(f.At))),
                  0);
    std::vector<std::unique_ptr<TEngineMySql>> engines;
    // The invoices' modules go before the connections they work on, also when an assertion
    // ends the test early.
    struct ModulesFirst
    {
        std::vector<std::unique_ptr<TQuietSaleModule>> &Modules;
        ~ModulesFirst() { Modules.clear(); }
    } modulesFirst{Sales};
    std::vector<std::vector<TSaleDoc *>> docs(Stations), failed(Stations);
    for (int i = 0; i < Stations; ++i) {
        engines.push_back(SecondEngine());
        for (int k = 0; k < Each; ++k)
            docs[size_t(i)].push_back(CashInvoice(TypeSale, 0, engines.back().get()));
    }
    // The cached lists the invoices read are loaded before the threads start: a list loads
    // itself on the program's one connection when first asked, and two tills asking at once
    // would share that connection (the units' codes are asked for by the e-invoice's lines).
    CacheManager().GetListByKey(ckPayments);
    CacheManager().GetListByKey(ckVat);
    ASSERT_TRUE(UnitsList() && UnitsList()->Count() > 0);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Stations; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready < Stations)
                QThread::yieldCurrentThread();
            for (TSaleDoc *d : docs[size_t(i)])
                if (!d->Save())
                    failed[size_t(i)].push_back(d);
        });
    for (std::thread &t : threads)
        t.join();
    std::vector<TSaleDoc *> again;
    for (const auto &f : failed)
        again.insert(again.end(), f.begin(), f.end());
    std::string reasons;
    for (TSaleDoc *d : again)
        reasons += "\n" + Why(d);
    ASSERT_EQ(again.size(), 9u) << reasons;
    // Each refused save keeps the server's reason, wherever in the save it failed.
    for (TSaleDoc *d : again) {
        EXPECT_EQ(d->DocId(), 0);
        EXPECT_EQ(d->ErrorNo(), 1644) << Why(d);
        EXPECT_TRUE(d->ErrorMsg().endsWith(QStringLiteral("1644 - injected"))) << Why(d);
    }

    // The chain and the documents as the saves left them.
    auto checkChain = [&](int Stored) {
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', COUNT(DISTINCT Icv), ':', MIN(Icv), ':', MAX(Icv)) "
                                        "FROM doc_tax_invoices")),
                  QStringLiteral("%1:%1:1:%1").arg(Stored));
        // Every document saved has its e-invoice, lines and payment; the numbers run on.
        EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1").arg(TypeSale)), Stored);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(DISTINCT d.DocCode), ':', COUNT(DISTINCT t.DocId), ':', "
                                        "COUNT(DISTINCT s.DocId), ':', COUNT(DISTINCT l.DocId)) FROM docs AS d LEFT JOIN "
                                        "doc_tax_invoices AS t ON t.DocId=d.DocId LEFT JOIN docs_sales AS s ON "
                                        "s.DocId=d.DocId LEFT JOIN doc_det AS l ON l.DocId=d.DocId WHERE d.DocTypeId=%1")
                             .arg(TypeSale)),
                  QStringLiteral("%1:%1:%1:%1").arg(Stored));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1").arg(TypeSale)),
                  QString::number(Stored));
        TDbObject db(Engine.get());
        auto rs = db.CreateRecordSet(QStringLiteral("SELECT DocId, InvHash, InvNo FROM doc_tax_invoices ORDER BY Icv"));
        ASSERT_TRUE(rs);
        QString prev = ZatcaInitialPIH;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            const qint64 id = rs->GetFieldValue(0).toLongLong();
            const QString xml = StoredXml(id);
            ASSERT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"))),
                                       QStringLiteral("cbc:EmbeddedDocumentBinaryObject")),
                      prev)
                << r;
            ASSERT_EQ(CalcInvoiceHashBase64Encode(xml), rs->GetFieldValue(1).toString()) << r;
            ASSERT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("</cbc:ProfileID>"))), QStringLiteral("cbc:ID")),
                      Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(id)))
                << r;
            ASSERT_EQ(rs->GetFieldValue(2).toString(), Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(id)));
            ASSERT_EQ(authorityRuleErrors(xml), QStringList()) << r;
            prev = rs->GetFieldValue(1).toString();
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(LastIcv, ':', LastHash) FROM zatca_egs_chain")),
                  QString::number(Stored) + QLatin1Char(':') + prev);
    };
    checkChain(Stations * Each - 9);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(N ORDER BY Place) FROM fault_count")),
              QStringLiteral("194,197,200"));

    for (const Fault &f : faults)
        ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(f.Name))), 0);
    for (TSaleDoc *d : again)
        EXPECT_TRUE(d->Save()) << Why(d);
    checkChain(Stations * Each);
}

// A statement of the save refused by the server, before the e-invoice (the sales row) or at
// it (its stored row): the sale is not saved and keeps the server's number and words under a
// heading in the user's language, not an empty reason; the next save of it goes through.
TEST_F(SaleEinvoice, ASaveRefusedByTheServerKeepsItsReason)
{
    SetUnit(false, false);
    const struct
    {
        const char *Table;
        TLangOption Lang;
        const char *Heading;
    } cases[] = {
        {"docs_sales", loLatin, "The database server reported an error:"},
        {"doc_tax_invoices", loArabic, "أبلغ خادم قاعدة البيانات عن خطأ:"},
    };
    const auto dropRefusal = qScopeGuard([this] {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_save"));
        Helper->SetLang(loLatin);
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Table);
        Helper->SetLang(c.Lang);
        ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER refuse_save BEFORE INSERT ON %1 FOR EACH ROW "
                                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused here'")
                           .arg(QLatin1String(c.Table))),
                  0);
        TSaleDoc *d = CashInvoice();
        EXPECT_FALSE(d->Save());
        EXPECT_EQ(d->DocId(), 0);
        EXPECT_EQ(d->ErrorNo(), 1644);
        EXPECT_EQ(d->ErrorMsg(), QString::fromUtf8(c.Heading) + QStringLiteral("\\n1644 - refused here")) << Why(d);
        ASSERT_GE(Exec(QStringLiteral("DROP TRIGGER refuse_save")), 0);
        EXPECT_TRUE(d->Save()) << Why(d);
    }
}

// The call that stores a sale's e-invoice, the save's last write, commits the sale itself:
// no COMMIT follows it (one would be lost here, failing the save). Its answer lost on the
// way, the save is found out through its commit mark: saved when the server had stored it,
// else nothing of it is left (not the sale, not its number), and it saves again whole.
TEST_F(SaleEinvoice, TheCallThatStoresTheInvoiceCommitsTheSale)
{
    SetUnit(false, false);
    testdb::CommitLosingProxy proxy(testdb::port());
    ASSERT_GT(proxy.Port(), 0);
    auto e = testdb::serverEngine();
    e->SetPort(proxy.Port());
    e->Connect();
    ASSERT_TRUE(e->OpenDatabase(DbName));
    struct ModulesFirst
    {
        std::vector<std::unique_ptr<TQuietSaleModule>> &Modules;
        ~ModulesFirst() { Modules.clear(); }
    } modulesFirst{Sales};
    const qint64 counterBefore =
        Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1").arg(TypeSale)).toLongLong();
    const struct
    {
        const char *Name, *Statement;
        testdb::CommitLosingProxy::Mode Mode;
        bool Saved;
    } cases[] = {
        {"no COMMIT after the call", "", testdb::CommitLosingProxy::DropBeforeCommit, true},
        {"stored, answer lost", "CALL ZatcaStoreInChain(", testdb::CommitLosingProxy::DropAfterCommit, true},
        {"lost before the server had it", "CALL ZatcaStoreInChain(", testdb::CommitLosingProxy::DropBeforeCommit, false},
        {"answered", "", testdb::CommitLosingProxy::Relay, true},
    };
    int stored = 0;
    auto check = [&] {
        // A locking read waits for whatever the server still carries out of a lost connection.
        Scalar(QStringLiteral("SELECT LastIcv FROM zatca_egs_chain LOCK IN SHARE MODE"));
        EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("DocTypeId=%1").arg(TypeSale)), stored);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', COUNT(DISTINCT t.DocId)) FROM doc_tax_invoices AS "
                                        "t INNER JOIN docs_sales AS s ON s.DocId=t.DocId")),
                  QStringLiteral("%1:%1").arg(stored));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT LastIcv FROM zatca_egs_chain")), QString::number(stored));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1").arg(TypeSale)),
                  QString::number(counterBefore + stored));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TSaleDoc *d = CashInvoice(TypeSale, 0, e.get());
        proxy.SetStatement(c.Statement);
        proxy.Arm(c.Mode);
        EXPECT_EQ(d->Save(), c.Saved) << Why(d);
        EXPECT_EQ(proxy.Fired(), c.Mode != testdb::CommitLosingProxy::Relay && *c.Statement);
        proxy.Arm(testdb::CommitLosingProxy::Relay);
        proxy.SetStatement(std::string());
        EXPECT_EQ(e->TransDepth(), 0);
        EXPECT_EQ(d->DocId() != 0, c.Saved);
        if (c.Saved)
            ++stored;
        check();
        if (!c.Saved) {
            EXPECT_TRUE(d->Save()) << Why(d);
            ++stored;
            check();
        }
    }
    // The chain runs on unbroken, each invoice signed for the hash of the one before.
    TDbObject db(Engine.get());
    auto rs = db.CreateRecordSet(QStringLiteral("SELECT DocId, InvHash FROM doc_tax_invoices ORDER BY Icv"));
    ASSERT_TRUE(rs);
    QString prev = ZatcaInitialPIH;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString xml = StoredXml(rs->GetFieldValue(0).toLongLong());
        EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"))),
                                   QStringLiteral("cbc:EmbeddedDocumentBinaryObject")),
                  prev)
            << r;
        prev = rs->GetFieldValue(1).toString();
    }
}

// Tills of two sale types (each numbering on its own counter and format), four on each,
// saving at once: the two types' saves run side by side up to the chain, each adding its
// lines' running state at the end of the costing order, where the other's go too. Every
// save goes through (two used to wait there for each other and one was refused as a
// deadlock), and the chain has every counter once.
TEST_F(SaleEinvoice, TillsOfTwoSaleTypesSaveAtOnceWithoutRefusals)
{
    SetUnit(false, false);
    TDocTypeEdit type(Engine.get());
    ASSERT_TRUE(type.Load(TypeSaleDisc));
    type.SetDocFmt(QStringLiteral("302-#####"));
    ASSERT_TRUE(type.Save());
    constexpr int Stations = 8, Each = 5;
    std::vector<std::unique_ptr<TEngineMySql>> engines;
    struct ModulesFirst
    {
        std::vector<std::unique_ptr<TQuietSaleModule>> &Modules;
        ~ModulesFirst() { Modules.clear(); }
    } modulesFirst{Sales};
    std::vector<std::vector<TSaleDoc *>> docs(Stations);
    for (int i = 0; i < Stations; ++i) {
        engines.push_back(SecondEngine());
        for (int k = 0; k < Each; ++k)
            docs[size_t(i)].push_back(CashInvoice(i % 2 ? TypeSaleDisc : TypeSale, 0, engines.back().get()));
    }
    CacheManager().GetListByKey(ckPayments);
    CacheManager().GetListByKey(ckVat);
    ASSERT_TRUE(UnitsList() && UnitsList()->Count() > 0);
    std::atomic<int> ready{0}, saved{0};
    std::vector<std::string> why(Stations);
    std::vector<std::thread> threads;
    for (int i = 0; i < Stations; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready < Stations)
                QThread::yieldCurrentThread();
            for (TSaleDoc *d : docs[size_t(i)]) {
                if (d->Save())
                    ++saved;
                else if (why[size_t(i)].empty())
                    why[size_t(i)] = Why(d);
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(saved.load(), Stations * Each) << why[0] << why[1] << why[2] << why[3] << why[4] << why[5] << why[6]
                                             << why[7];
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(COUNT(*), ':', COUNT(DISTINCT Icv), ':', MIN(Icv), ':', MAX(Icv)) "
                                    "FROM doc_tax_invoices")),
              QStringLiteral("%1:%1:1:%1").arg(saved.load()));
    // Every saved line has its running state.
    EXPECT_EQ(Count(QStringLiteral("doc_det_qty")), Count(QStringLiteral("doc_det")));
}

// A sale stored in the e-invoice chain is numbered right before the chain step, so tills
// selling in one series hold the type's counter only from there to COMMIT: its header row,
// lines and sales row are written without the number and with the counter untouched, and
// the stored row, the signed invoice and the document in memory (what the print shows)
// then carry the number taken. A sale that stores no invoice (the unit in test mode) is
// numbered with its header as before. The counter runs on by one either way.
TEST_F(SaleEinvoice, AnEInvoicedSaleIsNumberedJustBeforeItsChainStep)
{
    // What the sale's row found when the sales header went in (after its lines).
    ASSERT_GE(Exec(QStringLiteral("CREATE TABLE number_seen (DocCode VARCHAR(15) NOT NULL, Counter INT NOT NULL) "
                                  "ENGINE=MEMORY")),
              0);
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER seen_number BEFORE INSERT ON docs_sales FOR EACH ROW INSERT INTO "
                                  "number_seen SELECT d.DocCode, t.DocCounter FROM docs AS d INNER JOIN admn_doc_types "
                                  "AS t ON t.DocTypeId=d.DocTypeId WHERE d.DocId=NEW.DocId")),
              0);
    struct DropProbe
    {
        TAbstractDbEngine *E;
        ~DropProbe()
        {
            E->ExecuteSimpleQuery(QStringLiteral("DROP TRIGGER IF EXISTS seen_number"));
            E->ExecuteSimpleQuery(QStringLiteral("DROP TABLE IF EXISTS number_seen"));
        }
    } dropProbe{Engine.get()};
    const struct
    {
        bool TestMode, Late;
    } cases[] = {{false, true}, {true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.TestMode ? "test mode" : "stored in the chain");
        SetUnit(false, c.TestMode);
        ASSERT_GE(Exec(QStringLiteral("DELETE FROM number_seen")), 0);
        const QString before =
            Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1").arg(TypeSale));
        TSaleDoc *d = CashInvoice();
        ASSERT_TRUE(d->Save()) << Why(d);
        const QString code = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(d->DocId()));
        EXPECT_FALSE(code.isEmpty());
        EXPECT_EQ(d->Data()->DocCode(), code);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1").arg(TypeSale)),
                  QString::number(before.toLongLong() + 1));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(DocCode, ':', Counter) FROM number_seen")),
                  (c.Late ? QString() : code) + QLatin1Char(':') + (c.Late ? before : QString::number(before.toLongLong() + 1)));
        if (c.Late) {
            const QString xml = StoredXml(d->DocId());
            EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("</cbc:ProfileID>"))), QStringLiteral("cbc:ID")),
                      code);
            EXPECT_EQ(Row(d->DocId(), QStringLiteral("InvNo")), code);
        }
    }
}

// A till numbers its e-invoiced sale in the call that locks and reads the unit's chain row
// where it reads the row first (its connection's first e-invoice on the unit, the one after
// another till moved the row), and from the counter right before signing where it signs for
// its last save: a type counting on its own row and one counting per branch (as a company's
// stored types may) both run on without a gap, and each number is the document's, its
// invoice's and the one inside the signed text, the chain unbroken.
TEST_F(SaleEinvoice, ASaleIsNumberedAsItsTillTakesTheChain)
{
    SetUnit(false, false);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE admn_doc_types SET CounterType=%1, DocNoFormat='B-#####' WHERE DocTypeId=%2")
                       .arg(int(dctBranch))
                       .arg(TypeSaleDisc)),
              1);
    const qint64 typeBefore =
        Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1").arg(TypeSale)).toLongLong();
    auto other = SecondEngine();
    struct ModulesFirst
    {
        std::vector<std::unique_ptr<TQuietSaleModule>> &Modules;
        ~ModulesFirst() { Modules.clear(); }
    } modulesFirst{Sales};
    TAbstractDbEngine *tills[] = {Engine.get(), other.get()};
    // Which till saves a sale of which type (the second till's first save reads the row
    // first, its second signs for its first, its third finds the row moved by the first till,
    // its fourth reads the row first again).
    const struct
    {
        int Till, Type;
    } turns[] = {{1, TypeSale}, {1, TypeSale}, {0, TypeSaleDisc}, {1, TypeSaleDisc}, {1, TypeSale}, {1, TypeSaleDisc}};
    std::map<int, int> saved;
    for (const auto &t : turns) {
        SCOPED_TRACE(QStringLiteral("turn %1").arg(saved[TypeSale] + saved[TypeSaleDisc]).toStdString());
        TSaleDoc *d = CashInvoice(t.Type, 0, tills[t.Till]);
        ASSERT_TRUE(d->Save()) << Why(d);
        const int n = ++saved[t.Type];
        const QString code = Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocId=%1").arg(d->DocId()));
        EXPECT_EQ(d->Data()->DocCode(), code);
        if (t.Type == TypeSaleDisc)
            EXPECT_EQ(code, QStringLiteral("B-%1").arg(n, 5, 10, QLatin1Char('0')));
        else
            EXPECT_TRUE(code.endsWith(QString::number(typeBefore + n))) << code.toStdString();
        EXPECT_EQ(Row(d->DocId(), QStringLiteral("InvNo")), code);
        const QString xml = StoredXml(d->DocId());
        EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("</cbc:ProfileID>"))), QStringLiteral("cbc:ID")),
                  code);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DocCounter FROM admn_doc_types WHERE DocTypeId=%1").arg(TypeSale)),
              QString::number(typeBefore + saved[TypeSale]));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DocCounter) FROM admn_doc_types_branch WHERE DocTypeId=%1")
                         .arg(TypeSaleDisc)),
              QString::number(saved[TypeSaleDisc]));
    TDbObject db(Engine.get());
    auto rs = db.CreateRecordSet(QStringLiteral("SELECT DocId, Icv, InvHash FROM doc_tax_invoices ORDER BY Icv"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), qint64(std::size(turns)));
    QString prev = ZatcaInitialPIH;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        SCOPED_TRACE(r);
        const QString xml = StoredXml(rs->GetFieldValue(0).toLongLong());
        EXPECT_EQ(rs->GetFieldValue(1).toLongLong(), r + 1);
        EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"))),
                                   QStringLiteral("cbc:EmbeddedDocumentBinaryObject")),
                  prev);
        prev = rs->GetFieldValue(2).toString();
    }
}

// The not-sent documents window: the branch's documents without an accepted e-invoice; one
// sent from its row, all sent in the list's order (a refused one shown by its code and kept
// in the list), the stop button ending the run after the document under way; a document
// saved in test mode gets its e-invoice in the chain when it is sent.
TEST_F(SaleEinvoice, TheNotSentDocumentsWindowSendsOneOrAllAndStops)
{
    guitest::ensureControlsRegistered();
    QStringList shown;
    ScopedHook<TMsgBox> answers;
    answers.Install(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                          TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        shown << Msg;
        return msbOk;
    });
    SetUnit(true, true);
    TSaleDoc *t = CashInvoice();
    ASSERT_TRUE(t->Save());
    SetUnit(false, false);
    QList<TSaleDoc *> docs{t};
    for (int i = 0; i < 3; ++i) {
        docs << CashInvoice();
        ASSERT_TRUE(docs.last()->Save());
    }
    const QString refused = ExtractGuid(docs.at(3)->Data()->DocGUID());
    Handler = [&](const TestHttpRequest &R) {
        return SentUuid(R) == refused ? jsonAnswer(400, {{"reportingStatus", "NOT_REPORTED"}})
                                      : jsonAnswer(200, TJsonDoc::object());
    };
    auto codes = [](TFrm_ZatcaNotSentDocs *W) {
        QStringList c;
        for (int r = 1; r < W->Grid1->RowCount(); ++r)
            c << W->Grid1->CellText(1, r);
        return c;
    };
    auto code = [&](int I) { return docs.at(I)->Data()->DocCode(); };

    for (TLangOption lang : {loLatin, loArabic}) {
        Helper->SetLang(lang);
        Helper->LoadDbStrings();
        auto *w = MakeForm<TFrm_ZatcaNotSentDocs>();
        w->resize(900, 420);
        w->show();
        EXPECT_EQ(w->BId, 1);
        EXPECT_FALSE(w->CmbBranches->isVisible());
        EXPECT_FALSE(w->btnStopSend->isEnabled());
        QTest::mouseClick(w->BtnDisplayReport, Qt::LeftButton);
        EXPECT_EQ(codes(w), QStringList({code(0), code(1), code(2), code(3)}));
        EXPECT_EQ(w->Grid1->CellText(0, 4), QStringLiteral("4"));
        QCoreApplication::processEvents();
        guitest::saveScreenshot(w, lang == loArabic ? QStringLiteral("zatca-not-sent-docs-ar")
                                                    : QStringLiteral("zatca-not-sent-docs-en"));
        delete w;
    }
    Helper->SetLang(loLatin);
    Helper->LoadDbStrings();
    std::unique_ptr<TFrm_ZatcaNotSentDocs> w(MakeForm<TFrm_ZatcaNotSentDocs>());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->FSendPauseMs = 0;
    QTest::mouseClick(w->BtnDisplayReport, Qt::LeftButton);

    // One document from its row.
    w->Grid1->FocusCell(1, 2, true);
    QTest::mouseClick(w->BtnSendNow, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({QStringLiteral("Result : Ok")}));
    EXPECT_TRUE(w->EdtResponse->toPlainText().startsWith(code(1)));
    EXPECT_EQ(Row(docs.at(1)->DocId(), QStringLiteral("State")), QStringLiteral("1"));

    // Stopped at once: the document under way (saved in test mode, so made now) is sent.
    shown.clear();
    QTimer::singleShot(0, w->btnStopSend, [&] { QTest::mouseClick(w->btnStopSend, Qt::LeftButton); });
    QTest::mouseClick(w->btnSendAll, Qt::LeftButton);
    EXPECT_EQ(Row(t->DocId(), QStringLiteral("State, Icv")), QStringLiteral("1:4"));
    EXPECT_EQ(Log(t->DocId()), QStringLiteral("K200,R200"));
    EXPECT_EQ(codes(w.get()), QStringList({code(2), code(3)}));
    EXPECT_TRUE(w->btnSendAll->isEnabled());
    EXPECT_FALSE(w->btnStopSend->isEnabled());
    // What the stopped run did, and nothing else.
    EXPECT_EQ(shown, QStringList({QStringLiteral("Send all: 1 sent, 0 not sent.")}));

    // All the rest: the refused one is named and stays listed; then how many went and how
    // many failed.
    shown.clear();
    QTest::mouseClick(w->btnSendAll, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("The invoice was not sent: ") + code(3) +
                                         QStringLiteral("\nThe tax authority refused the invoice")))
        << shown.first().toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("Send all: 1 sent, 1 not sent."));
    EXPECT_EQ(Row(docs.at(2)->DocId(), QStringLiteral("State")), QStringLiteral("1"));
    EXPECT_EQ(Row(docs.at(3)->DocId(), QStringLiteral("State")), QStringLiteral("2"));
    EXPECT_EQ(codes(w.get()), QStringList({code(3)}));
}

// The not-sent documents window in Arabic: a document that cannot be sent is named and the
// reason follows, in Arabic, with the file and what to do when it is the key file's: the
// authority's refusal, no key file here, a damaged one, another workstation's.
TEST_F(SaleEinvoice, TheNotSentDocumentsWindowSaysWhyInArabic)
{
    guitest::ensureControlsRegistered();
    QStringList shown;
    ScopedHook<TMsgBox> answers;
    answers.Install(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                          TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        shown << Msg;
        return msbOk;
    });
    // Saved in test mode: each gets its e-invoice, signed with the key, when it is sent.
    SetUnit(false, true);
    QList<TSaleDoc *> docs;
    for (int i = 0; i < 4; ++i) {
        docs << CashInvoice();
        ASSERT_TRUE(docs.last()->Save()) << Why(docs.last());
    }
    SetUnit(false, false);
    const QString refused = ExtractGuid(docs.at(0)->Data()->DocGUID());
    Handler = [&](const TestHttpRequest &R) {
        return SentUuid(R) == refused ? jsonAnswer(400, {{"reportingStatus", "NOT_REPORTED"}})
                                      : jsonAnswer(200, TJsonDoc::object());
    };
    QFile key(EgsSecrets::KeyFilePath());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray keyText = key.readAll();
    key.close();
    const QString path = QDir::toNativeSeparators(key.fileName());
    const auto writeKey = [&](const QByteArray &Text) {
        QFile f(key.fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Text);
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    };
    const QString copy = QStringLiteral("\nانسخ إلى هذا المكان ملف المفتاح من المحطة التي جهّزت الوحدة.");
    const struct
    {
        const char *Name;
        std::function<void()> Spoil;
        QString Says;
    } cases[] = {
        {"refused by the authority", [] {}, QStringLiteral("\nرفضت هيئة الزكاة والضريبة والجمارك الفاتورة")},
        {"no key file", [&] { ASSERT_TRUE(QFile::remove(key.fileName())); },
         QStringLiteral("\nلا يوجد على هذه المحطة ملف مفتاح الفوترة الإلكترونية، فلا يمكن قراءة المفتاح الخاص للوحدة "
                        "ورموزها السرية ولا التوقيع: ") +
             path + copy},
        {"a damaged key file", [&] { writeKey("not a key\n"); },
         QStringLiteral("\nملف مفتاح الفوترة الإلكترونية تالف: ") + path + copy},
        {"another workstation's key file", [&] { writeKey(QByteArray(32, 'k').toBase64() + '\n'); },
         QStringLiteral("\nملف مفتاح الفوترة الإلكترونية ليس الملف الذي شُفّرت به بيانات الوحدة السرية، فلا تستطيع "
                        "هذه المحطة التوقيع عنها: ") +
             path + copy},
    };
    Helper->SetLang(loArabic);
    Helper->LoadDbStrings();
    for (int i = 0; i < 4; ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.Name);
        c.Spoil();
        FreeEGS_Machine();
        std::unique_ptr<TFrm_ZatcaNotSentDocs> w(MakeForm<TFrm_ZatcaNotSentDocs>());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        QTest::mouseClick(w->BtnDisplayReport, Qt::LeftButton);
        const QString code = docs.at(i)->Data()->DocCode();
        int row = 1;
        while (row < w->Grid1->RowCount() && w->Grid1->CellText(1, row) != code)
            ++row;
        ASSERT_LT(row, w->Grid1->RowCount());
        w->Grid1->FocusCell(1, row, true);
        shown.clear();
        QTest::mouseClick(w->BtnSendNow, Qt::LeftButton);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().startsWith(QStringLiteral("لم تُرسل الفاتورة: ") + code + c.Says))
            << shown.first().toStdString();
        // Nothing of a document refused before its chain step is stored.
        EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices"), QStringLiteral("DocId=%1").arg(docs.at(i)->DocId())),
                  i == 0 ? 1 : 0);
        writeKey(keyText);
    }
    Helper->SetLang(loLatin);
    Helper->LoadDbStrings();
}

// A printed document with an e-invoice prints the invoice's own QR (nine tags, the text
// stored and sent); a refused e-invoice, or none, prints the five plain tags.
TEST_F(SaleEinvoice, APrintedDocumentPrintsTheQrOfItsEInvoice)
{
    ScopedHook<report::TQrPayloadEncoder> encoder;
    encoder.Install(report::QrPayloadEncoderSlot(), QrPayloadEncoder());
    SetUnit(false, false);
    TSaleDoc *d = CashInvoice();
    ASSERT_TRUE(d->Save());
    std::unique_ptr<TBaseDocRep> base = d->Module()->GetDocRepClass();
    auto *rep = dynamic_cast<TSalePurchDocRep *>(base.get());
    ASSERT_NE(rep, nullptr);
    const QString stored = Row(d->DocId(), QStringLiteral("InvQr"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(rep->MakeQR(), stored);
    EXPECT_EQ(decodeQr(rep->MakeQR()).size(), 9);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE doc_tax_invoices SET State=2")), 1);
    EXPECT_EQ(decodeQr(rep->MakeQR()).size(), 5);
    ASSERT_EQ(Exec(QStringLiteral("DELETE FROM doc_tax_invoices")), 1);
    EXPECT_EQ(decodeQr(rep->MakeQR()).size(), 5);
}

// Lines at 15 %, exempt lines (with their reason) and discounts, on the line or on the
// whole document: the stored invoice passes the schema and the authority's rules.
TEST_F(SaleEinvoice, ExemptAndDiscountedLinesPassTheSchemaAndTheRules)
{
    SetUnit(false, false);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE glob_vat_slices SET VatSlicCode='E', ReasonCode='VATEX-SA-29', "
                                  "ReasonText='Financial services' WHERE VatSlicPercent=0")),
              1);
    TCacheList *vats = CacheManager().GetListByKey(ckVat);
    ASSERT_TRUE(vats);
    vats->Clear();
    vats->Load();
    for (bool onTotal : {false, true}) {
        SCOPED_TRACE(onTotal);
        TSaleDoc *d = Sale(TypeSale)->Doc();
        ++FItems;
        Line(d, Item(QStringLiteral("S%1").arg(FItems), 8, 15), 3, 10);
        Line(d, Item(QStringLiteral("E%1").arg(FItems), 15, 0), 2, 20);
        TSalePurchDetItem *discounted = Line(d, Item(QStringLiteral("D%1").arg(FItems), 5, 15), 4, 7.5);
        if (onTotal)
            d->SalesData()->ApplyDiscountPercent(Money::fromDouble(5));
        else
            discounted->SetDirDisc1(Money::fromDouble(3));
        d->SalesData()->SimplePaymentCash();
        ASSERT_TRUE(d->Save()) << Why(d);
        const QString xml = StoredXml(d->DocId());
        EXPECT_TRUE(xml.contains(QStringLiteral("VATEX-SA-29")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ChargeIndicator>false</cbc:ChargeIndicator>")));
        EXPECT_EQ(schemaErrors(xml), QStringList());
        EXPECT_EQ(authorityRuleErrors(xml), QStringList());
    }
}

// An invoice left pending is tried again after the retry interval without a new save.
TEST_F(SaleEinvoice, ThePendingInvoiceIsTriedAgainAfterTheRetryInterval)
{
    SetUnit(false, false);
    std::mutex lock;
    std::condition_variable seen;
    int requests = 0;
    Handler = [&](const TestHttpRequest &) {
        std::lock_guard<std::mutex> g(lock);
        ++requests;
        seen.notify_all();
        return jsonAnswer(requests == 1 ? 503 : 200, TJsonDoc::object());
    };
    TSaleDoc *d = CashInvoice();
    ASSERT_TRUE(d->Save());
    QString msg;
    struct RetryBack
    {
        ~RetryBack() { ZatcaBackgroundSender().SetRetryMs(60000); }
    } retryBack;
    ZatcaBackgroundSender().SetRetryMs(20);
    ASSERT_TRUE(ZatcaBackgroundSender().Start(Engine.get(), msg)) << msg.toStdString();
    ZatcaBackgroundSender().Wake();
    {
        std::unique_lock<std::mutex> lk(lock);
        ASSERT_TRUE(seen.wait_for(lk, std::chrono::seconds(60), [&] { return requests >= 2; }));
    }
    // A pass asked for now follows the one under way: that one's answer is stored then.
    ZatcaBackgroundSender().Wake();
    WaitSender();
    ZatcaBackgroundSender().Stop();
    EXPECT_EQ(Row(d->DocId(), QStringLiteral("State")), QStringLiteral("1"));
    EXPECT_EQ(Log(d->DocId()), QStringLiteral("R503,R200"));
}

// ---- the e-invoice states what the invoice says --------------------------------------------

namespace {

// Invoices of real-world prices (three decimals, fractional quantities, discounts on a line
// or on the total, a deduction and an addition, 0 % lines beside 15 % ones, prices with and
// without VAT, to a customer with and without a VAT number), saved through the sales save.
class SaleEinvoiceAmounts : public SaleEinvoice
{
protected:
    void SetUp() override
    {
        SaleEinvoice::SetUp();
        if (HasFatalFailure())
            return;
        SetUnit(false, false);
        Set(QStringLiteral("PriceCurrencyDigits"), QStringLiteral("3"));
        // Discounted lines may go below the customer's minimum price.
        Set(QStringLiteral("SalLowPrice"), QStringLiteral("1"));
        // Each type numbers its invoices after its id, as the shipped types do.
        for (int t : {int(TypeSale), int(TypeSaleDisc)}) {
            TDocTypeEdit type(Engine.get());
            ASSERT_TRUE(type.Load(quint32(t)));
            type.SetDocFmt(QStringLiteral("%1-#####").arg(t));
            ASSERT_TRUE(type.Save());
        }
        // A deduction and an addition the customer pays, both fixed amounts.
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_inv_cuts (CutId, CutCode, CutNameA, CutNameL, ValueFlag, DefValue) "
                                      "VALUES (1, '1', 'خصم خاص', 'Special deduction', 0, 0)")),
                  1);
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_inv_adds (AddId, AddCode, AddNameA, AddNameL, ValueFlag, "
                                      "DefValue, OwnerType) VALUES (1, '1', 'توصيل', 'Delivery', 0, 0, 1)")),
                  1);
        // Freight the company pays to a carrier: an addition owned by an account, no part of
        // the invoice.
        ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_inv_adds (AddId, AddCode, AddNameA, AddNameL, ValueFlag, "
                                      "DefValue, OwnerType) VALUES (2, '2', 'شحن', 'Freight', 0, 0, 0)")),
                  1);
        for (quint32 key : {quint32(ckCuts), quint32(ckAdds)})
            if (TCacheList *l = CacheManager().GetListByKey(key))
                l->Clear();
        // A new sale of the branch goes to its first customer: a consumer.
        Consumer = Party(QStringLiteral("B2C"), 1, 1);
        Buyer = Party(QStringLiteral("B2B"), 1, 1);
        ASSERT_EQ(Exec(QStringLiteral("UPDATE sal_customers SET TaxFile='300000000000003', FullAddress='{\"CityName\":"
                                      "\"جدة\",\"StreetName\":\"شارع التحلية\",\"BuildingNumber\":\"1111\",\"PostalZone\":"
                                      "\"22222\",\"CitySubdivisionName\":\"الروضة\",\"CountryId\":\"SA\"}' WHERE CustId=%1")
                           .arg(Buyer)),
                  1);
    }
    // The value of a column of the document's docs_sales row.
    QString Stored(qint64 DocId, const char *Column)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM docs_sales WHERE DocId=%2").arg(QLatin1String(Column)).arg(DocId));
    }
    static QString Cents(const QString &Stored) { return UblAmountText(Money::fromString(Stored)); }
    void TearDown() override
    {
        Fields.Restore();
        SaleEinvoice::TearDown();
    }
    // A layout of sales invoices stored under RepId: one text field per total code.
    void Layout(int RepId, std::initializer_list<int> Codes)
    {
        using namespace report;
        Fields.Use();
        RegisterCacheList<TCacheRepDesignList>(QStringLiteral("TCacheRepDesignList"));
        CacheManager().GetListByKey(ckRepDesigns)->Clear();
        TVReportBase rep;
        TVR_Section *head = rep.Page()->GetHeader();
        head->SetHeight(10 + 8 * int(Codes.size()));
        double top = 2;
        for (int code : Codes) {
            AddRepField(head, vrftText, 10, top, 80, 7, {{QStringLiteral("Text"), QStringLiteral("#")}}, code);
            top += 8;
        }
        QBuffer b;
        b.open(QIODevice::ReadWrite);
        ASSERT_TRUE(ExportRep(&rep, b));
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO admn_rep (RepId, RepCode, RepNameA, RepNameL, RepTypeId, RepData) "
                                      "VALUES (%1, '%1', 'فاتورة', 'Invoice', 3, %2)")
                           .arg(QString::number(RepId), Engine->EscapeBlob(b.data()))),
                  0);
    }
    // The text of the document printed with layout RepId to a PDF, read back.
    static QString Printed(TBaseDocRep *Rep, int RepId)
    {
        if (!Rep || !Rep->SetRepId(quint32(RepId)))
            return QStringLiteral("<no layout>");
        Rep->PrintPrepare();
        return testpdf::RenderedText(Rep->Report());
    }

    testreport::TEngineFields Fields;
    quint32 Consumer = 0;
    quint32 Buyer = 0;
};

struct TAmountLine
{
    const char *Price; // as typed: with VAT when the prices include it
    const char *Qty;
    int Vat;
    const char *Discount; // typed on the line (types with the discount column)
};

struct TAmountCase
{
    const char *Name;
    int Type; // TypeSale: discount on the total; TypeSaleDisc: discount column
    bool VatInPrice;
    bool B2B;
    std::vector<TAmountLine> Lines;
    const char *TotalDiscountPercent;
    const char *Deduction;
    const char *Addition;
    // An addition owned by an account (freight paid to a carrier), and the VAT the invoice
    // states when the case works it out by hand.
    const char *AccountAddition = "";
    const char *Vat = "";
};

} // namespace

TEST_F(SaleEinvoiceAmounts, TheInvoiceStatesTheDocumentsOwnFigures)
{
    const TAmountCase cases[] = {
        {"line discount and a deduction, 0 % beside 15 %, to a consumer",
         TypeSaleDisc, false, false,
         {{"7.125", "2.5", 15, "1.25"}, {"1.115", "0.75", 15, ""}, {"12.345", "1.333", 0, ""}}, "", "5", ""},
        {"the same to a business, with an addition", TypeSaleDisc, false, true,
         {{"7.125", "2.5", 15, "1.25"}, {"1.115", "0.75", 15, ""}, {"12.345", "1.333", 0, "0.5"}}, "", "2", "3.5"},
        {"discount on the total, a deduction and an addition", TypeSale, false, false,
         {{"19.999", "3", 15, ""}, {"0.375", "2.5", 15, ""}, {"4.005", "1.333", 0, ""}}, "3", "1.5", "2.25"},
        {"prices with VAT, to a consumer", TypeSaleDisc, true, false,
         {{"12.345", "2", 15, ""}, {"3.999", "1.333", 15, "0.4"}, {"5.555", "0.75", 0, ""}}, "", "1", ""},
        {"prices with VAT, discount on the total, to a business", TypeSale, true, true,
         {{"12.345", "2.5", 15, ""}, {"7.777", "0.75", 15, ""}, {"2.005", "1.333", 0, ""}}, "2", "", "2.25"},
        {"many small lines whose VAT is rounded one by one", TypeSaleDisc, false, false,
         {{"1.115", "0.75", 15, ""}, {"1.115", "0.75", 15, ""}, {"1.115", "0.75", 15, ""}, {"1.115", "0.75", 15, ""},
          {"1.115", "0.75", 15, ""}, {"2.675", "1", 15, ""}, {"0.07", "1.333", 15, ""}, {"1.005", "0.75", 15, ""}},
         "", "", ""},
        // Lines of 50.00 and delivery 4.00 charged to the customer: VAT 15 % of 54.00 = 8.10.
        // The freight of 40.00 paid to the carrier is neither on the invoice nor taxed on it.
        {"an addition the company pays to a carrier", TypeSale, false, true, {{"20", "2", 15, ""}, {"10", "1", 15, ""}},
         "", "", "4", "40", "8.1"},
    };
    ScopedHook<report::TQrPayloadEncoder> encoder;
    encoder.Install(report::QrPayloadEncoderSlot(), QrPayloadEncoder());
    // The printed totals: the amount without VAT, the VAT and the amount due.
    Layout(71, {1132, 1133, 1134});
    for (const TAmountCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Set(QStringLiteral("SalesVatInPrice"), c.VatInPrice ? QStringLiteral("1") : QStringLiteral("0"));
        TSaleDoc *d = Sale(c.Type)->Doc();
        ASSERT_EQ(d->VatInPrice(), c.VatInPrice);
        d->SalesData()->SetCustId(c.B2B ? Buyer : Consumer);
        for (const TAmountLine &l : c.Lines) {
            ++FItems;
            const double price = QString::fromLatin1(l.Price).toDouble();
            auto *line = dynamic_cast<TSalePurchDetItem *>(
                d->Items()->Add(Item(QStringLiteral("P%1").arg(FItems), price, l.Vat)));
            ASSERT_NE(line, nullptr);
            line->SetUnitQty(Money::fromString(QString::fromLatin1(l.Qty)));
            line->SetUnitPrice(price);
            if (*l.Discount)
                line->SetDirDisc1(Money::fromString(QString::fromLatin1(l.Discount)));
        }
        TPurchSalesData *h = d->SalesData();
        if (*c.TotalDiscountPercent)
            h->ApplyDiscountPercent(Money::fromString(QString::fromLatin1(c.TotalDiscountPercent)));
        if (*c.Deduction)
            h->DocCuts()->SetValueById(1, Money::fromString(QString::fromLatin1(c.Deduction)));
        if (*c.Addition)
            h->DocAdds()->SetValueById(1, Money::fromString(QString::fromLatin1(c.Addition)));
        if (*c.AccountAddition)
            h->DocAdds()->SetValueById(2, Money::fromString(QString::fromLatin1(c.AccountAddition)));
        h->SimplePaymentCash();
        ASSERT_TRUE(d->Save()) << Why(d);
        const qint64 id = d->DocId();
        const QString xml = StoredXml(id);
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(schemaErrors(xml), QStringList());
        EXPECT_EQ(authorityRuleErrors(xml), QStringList()) << xml.toStdString();
        EXPECT_EQ(xml.contains(QStringLiteral("name=\"0100000\">388<")), c.B2B);

        // The document's own figures, as the save booked them.
        const QString due = Cents(Stored(id, "CustomerDue")), vat = Cents(Stored(id, "VatValue"));
        if (*c.Vat) {
            EXPECT_EQ(vat, UblAmountText(Money::fromString(QString::fromLatin1(c.Vat))));
        }
        const QString legal = xml.mid(xml.indexOf(QStringLiteral("<cac:LegalMonetaryTotal>")));
        EXPECT_EQ(firstElementText(legal, QStringLiteral("cbc:PayableAmount")), due);
        EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cac:TaxTotal>"))), QStringLiteral("cbc:TaxAmount")),
                  vat);
        EXPECT_EQ(firstElementText(legal, QStringLiteral("cbc:TaxExclusiveAmount")),
                  UblAmountText(Money::fromString(due) - Money::fromString(vat)));
        // Each line's net as the line shows it (before a discount on the total, which the
        // invoice gives on the document).
        TSalePurchDocDetails *lines = d->Items();
        for (int i = 0; i < lines->Count(); ++i) {
            const QString block = xml.mid(xml.indexOf(QStringLiteral("<cac:InvoiceLine>\n    <cbc:ID>%1</cbc:ID>").arg(i + 1)));
            EXPECT_EQ(firstElementText(block, QStringLiteral("cbc:LineExtensionAmount")),
                      UblAmountText(lines->Items(i)->NetDisplayValue()))
                << "line " << i + 1;
        }
        // The QR inside the invoice and the one the plain printout would carry say the same.
        const auto qr = decodeQr(TZatcaInvoice::ExtractQR(xml));
        ASSERT_EQ(qr.size(), 9);
        EXPECT_EQ(qr[3].second, due.toLatin1());
        EXPECT_EQ(qr[4].second, vat.toLatin1());
        std::unique_ptr<TBaseDocRep> base = d->Module()->GetDocRepClass();
        auto *rep = dynamic_cast<TSalePurchDocRep *>(base.get());
        ASSERT_NE(rep, nullptr);
        EXPECT_EQ(rep->MakeQR(), TZatcaInvoice::ExtractQR(xml));
        {
            const TInvoicePrintFactsFn stored = InvoicePrintFactsSlot();
            InvoicePrintFactsSlot() = nullptr;
            const auto plain = decodeQr(rep->MakeQR());
            InvoicePrintFactsSlot() = stored;
            ASSERT_EQ(plain.size(), 5);
            EXPECT_EQ(plain[3].second, due.toLatin1());
            EXPECT_EQ(plain[4].second, vat.toLatin1());
        }
        // The printed invoice says the same, line by line of its totals; a business's invoice,
        // not cleared yet (sending is by hand here), says so above them.
        QString printed = Printed(d->Module()->Report(), 71);
        printed.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        const QString mark = QStringLiteral("Not cleared by the tax authority (ZATCA): not a valid tax invoice");
        EXPECT_EQ(printed.contains(mark), c.B2B) << printed.toStdString();
        QStringList totals = printed.simplified().split(QLatin1Char(' '));
        if (c.B2B)
            totals = totals.mid(totals.size() - 3);
        EXPECT_EQ(totals, QStringList({firstElementText(legal, QStringLiteral("cbc:TaxExclusiveAmount")), vat, due}))
            << printed.toStdString();
    }
}

// ---- When the tax authority hangs or fails ---------------------------------------------

// A report that hangs past the request limit holds no other invoice: a till's standard
// invoice is cleared and its save returns while the report still hangs.
TEST_F(SaleEinvoice, AClearanceWaitsForNoOtherInvoicesHungRequest)
{
    Server.ServeConcurrently();
    Config.Set(QStringLiteral("ZatcaTimeout"), QStringLiteral("30000"));
    const quint32 vat = VatCustomer(QStringLiteral("V5")), plain = Party(QStringLiteral("P5"), 1, 1);
    std::mutex lock;
    std::condition_variable arrived;
    int reports = 0;
    Handler = [&](const TestHttpRequest &R) {
        if (R.Target.endsWith("/reporting/single")) {
            std::lock_guard<std::mutex> g(lock);
            ++reports;
            arrived.notify_all();
            TestHttpResponse r = jsonAnswer(200, TJsonDoc::object());
            r.HangMs = 60000; // longer than the limit: only the client's leaving ends it sooner
            return r;
        }
        return jsonAnswer(200, {{"clearanceStatus", "CLEARED"}});
    };
    TSaleDoc *simple = CashInvoice(TypeSale, plain);
    ASSERT_TRUE(simple->Save());
    {
        std::unique_lock<std::mutex> lk(lock);
        ASSERT_TRUE(arrived.wait_for(lk, std::chrono::seconds(60), [&] { return reports == 1; }));
    }
    TSaleDoc *standard = CashInvoice(TypeSale, vat);
    ASSERT_TRUE(standard->Save()) << Why(standard);
    EXPECT_EQ(Server.HangsOver(), 0) << "the save waited for the hung report";
    EXPECT_EQ(Row(standard->DocId(), QStringLiteral("State")), QStringLiteral("1"));
    bool ok = false;
    EXPECT_EQ(Z(standard)->TakeSendAnswer(ok), QStringLiteral("Result : Ok"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Row(simple->DocId(), QStringLiteral("State")), QStringLiteral("0"));
}

// Stopping the sender (as a change of unit or the end of the program does, on the
// interface thread) during an outage gives the request under way up, long before the
// authority's hang would end and well within the request limit, and sends no further
// invoice; all stay pending and go, unchanged and in counter order, once the authority is
// back.
TEST_F(SaleEinvoice, StoppingDuringAnOutageGivesTheRequestUpAndLeavesTheInvoicesPending)
{
    Config.Set(QStringLiteral("ZatcaTimeout"), QStringLiteral("30000"));
    SetUnit(false, false);
    const quint32 plain = Party(QStringLiteral("P6"), 1, 1);
    QList<TSaleDoc *> docs;
    for (int i = 0; i < 3; ++i) {
        docs << CashInvoice(TypeSale, plain);
        ASSERT_TRUE(docs.last()->Save());
    }
    std::mutex lock;
    std::condition_variable arrived;
    int requests = 0;
    bool down = true;
    Handler = [&](const TestHttpRequest &) {
        std::lock_guard<std::mutex> g(lock);
        ++requests;
        arrived.notify_all();
        TestHttpResponse r = jsonAnswer(200, TJsonDoc::object());
        // Within the limit: a sender that waited for the answer would get it.
        if (down)
            r.HangMs = 20000;
        return r;
    };
    QString msg;
    ASSERT_TRUE(ZatcaBackgroundSender().Start(Engine.get(), msg)) << msg.toStdString();
    ZatcaBackgroundSender().Wake();
    {
        std::unique_lock<std::mutex> lk(lock);
        ASSERT_TRUE(arrived.wait_for(lk, std::chrono::seconds(60), [&] { return requests == 1; }));
    }
    FreeEGS_Machine();
    EXPECT_FALSE(ZatcaBackgroundSender().Running());
    ASSERT_TRUE(Server.WaitHangsOver(1, 60000));
    EXPECT_EQ(Server.LeftWhileHanging(), 1) << "the stop waited for the authority's answer";
    EXPECT_EQ(Server.Requests().size(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(State ORDER BY Icv) FROM doc_tax_invoices")),
              QStringLiteral("0,0,0"));
    EXPECT_EQ(Log(docs.at(0)->DocId()), QStringLiteral("R-1"));

    {
        std::lock_guard<std::mutex> g(lock);
        down = false;
    }
    ASSERT_TRUE(ZatcaBackgroundSender().Start(Engine.get(), msg)) << msg.toStdString();
    ZatcaBackgroundSender().Wake();
    WaitSender();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(State ORDER BY Icv) FROM doc_tax_invoices")),
              QStringLiteral("1,1,1"));
    const QList<TestHttpRequest> reqs = Server.Requests();
    ASSERT_EQ(reqs.size(), 4);
    EXPECT_EQ(reqs.at(1).Body, reqs.at(0).Body);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SentUuid(reqs.at(i + 1)), ExtractGuid(docs.at(i)->Data()->DocGUID())) << i;
}

// A clearance that fails is told in the user's language with what the authority answered
// (its reasons; the status and a short excerpt of a page that is not JSON; what ended a
// request without an answer; never "null") and what comes next, and the stored answer
// keeps the status and the reason.
TEST_F(SaleEinvoice, AFailedClearanceIsToldTrulyAndItsReasonKept)
{
    const quint32 vat = VatCustomer(QStringLiteral("V7"));
    const QByteArray page = "<!DOCTYPE html><html><head><title>503 Service Temporarily Unavailable</title></head>"
                            "<body><h1>Service Temporarily Unavailable</h1></body></html>";
    const TJsonDoc refused = {
        {"clearanceStatus", "NOT_CLEARED"},
        {"validationResults",
         {{"status", "ERROR"},
          {"errorMessages",
           {{{"code", "BR-KSA-37"}, {"message", "The seller address building number must contain 4 digits."}}}}}}};
    const QString serverFault = QStringLiteral("The tax authority could not take the invoice now (a fault on its side)");
    const QString noAnswer = QStringLiteral("No answer came from the tax authority");
    const QString again = QStringLiteral("\nThe invoice stays pending and is sent again automatically.");
    enum Kind { Page503, Empty500, CutOff200, Refused400, Hang, NoServer };
    const struct Case
    {
        Kind What;
        TLangOption Lang;
        int State;
        QString Log;
        QString Says;   // the whole message, or its start when Ends is set
        QString Ends;
        QString Stored; // in the stored answer
    } cases[] = {
        {Page503, loLatin, 0, QStringLiteral("C503"),
         serverFault + QStringLiteral(" (HTTP 503: 503 Service Temporarily Unavailable)") + again, {},
         QStringLiteral("503 Service Temporarily Unavailable")},
        {Page503, loArabic, 0, QStringLiteral("C503"),
         QStringLiteral("تعذر على هيئة الزكاة والضريبة والجمارك استلام الفاتورة الآن (خلل لديها) (HTTP 503: 503 Service "
                        "Temporarily Unavailable)\nالفاتورة معلقة وسترسل مرة أخرى تلقائياً."),
         {}, QStringLiteral("503 Service Temporarily Unavailable")},
        {Empty500, loLatin, 0, QStringLiteral("C500"), serverFault + QStringLiteral(" (HTTP 500)") + again, {},
         QStringLiteral("\"httpCode\": 500")},
        {CutOff200, loLatin, 0, QStringLiteral("C-1"), noAnswer + QStringLiteral(" (transfer closed with 50 bytes"),
         QStringLiteral(")") + again, QStringLiteral("transfer closed with 50 bytes")},
        {Refused400, loLatin, 2, QStringLiteral("C400"),
         QStringLiteral("The tax authority refused the invoice (HTTP 400: BR-KSA-37: The seller address building number "
                        "must contain 4 digits.)\nThe document is saved; its e-invoice is refused and listed in the window "
                        "Documents not Sent."),
         {}, QStringLiteral("BR-KSA-37")},
        {Hang, loLatin, 0, QStringLiteral("C-1"), noAnswer + QStringLiteral(" (Operation timed out after"),
         QStringLiteral(")") + again, QStringLiteral("Operation timed out after")},
        {NoServer, loLatin, 0, QStringLiteral("C-1"), noAnswer + QStringLiteral(" ("), QStringLiteral(")") + again,
         QStringLiteral("connect")},
    };
    // Each invoice keeps the answer of its own case when the sender tries it again.
    std::mutex lock;
    QHash<QString, Kind> kindOf;
    Kind current = Page503;
    Handler = [&](const TestHttpRequest &R) {
        std::lock_guard<std::mutex> g(lock);
        const QString uuid = SentUuid(R);
        if (!kindOf.contains(uuid))
            kindOf.insert(uuid, current);
        TestHttpResponse r;
        switch (kindOf.value(uuid)) {
        case Page503:
            r.Status = 503;
            r.Reason = "Service Unavailable";
            r.Headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/html"));
            r.Body = page;
            break;
        case Empty500:
            r.Status = 500;
            r.Reason = "Internal Server Error";
            break;
        case CutOff200:
            r = jsonAnswer(200, {{"clearanceStatus", "CLEARED"}});
            r.AnnouncedLength = r.Body.size() + 50;
            break;
        case Refused400:
            r = jsonAnswer(400, refused);
            break;
        case Hang:
        case NoServer:
            r = jsonAnswer(200, {{"clearanceStatus", "CLEARED"}});
            r.HangMs = 60000;
            break;
        }
        return r;
    };
    const QString host = QStringLiteral("127.0.0.1:") + QString::number(Server.Port());
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.What));
        SCOPED_TRACE(int(c.Lang));
        Helper->SetLang(c.Lang);
        Helper->LoadDbStrings();
        {
            std::lock_guard<std::mutex> g(lock);
            current = c.What;
        }
        Config.Set(QStringLiteral("ZatcaHost"),
                   c.What == NoServer ? QStringLiteral("127.0.0.1:") + QString::number(ClosedLocalPort()) : host);
        // A short limit only where the authority hangs: the others answer at once.
        Config.Set(QStringLiteral("ZatcaTimeout"), c.What == Hang ? QStringLiteral("300") : QStringLiteral("30000"));
        TSaleDoc *d = CashInvoice(TypeSale, vat);
        ASSERT_TRUE(d->Save()) << Why(d);
        const qint64 id = d->DocId();
        EXPECT_EQ(Row(id, QStringLiteral("State")), QString::number(c.State));
        EXPECT_EQ(Log(id), c.Log);
        bool ok = true;
        const QString answer = Z(d)->TakeSendAnswer(ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(answer.contains(QStringLiteral("null")));
        if (c.Ends.isEmpty()) {
            EXPECT_EQ(answer, c.Says);
        } else {
            EXPECT_TRUE(answer.startsWith(c.Says)) << answer.toStdString();
            EXPECT_TRUE(answer.endsWith(c.Ends)) << answer.toStdString();
        }
        const int row = Scalar(QStringLiteral("SELECT MAX(Idx) FROM doc_tax_rep_result WHERE DocId=%1").arg(id)).toInt();
        EXPECT_TRUE(GetEGS_StausData(row).contains(c.Stored)) << GetEGS_StausData(row).toStdString();
        // A pass asked for by this save is over before the next case begins.
        WaitSender();
    }
    Helper->SetLang(loLatin);
    Helper->LoadDbStrings();
}

// A save wakes the background sender: once the authority answers again, the invoices left
// pending go at the next save of any kind, not a retry interval later; a clearance left
// pending by its till is the sender's to send again (after the retry interval, or at that
// next save), not at once.
TEST_F(SaleEinvoice, ASaveWakesTheSenderForTheInvoicesLeftPending)
{
    const quint32 vat = VatCustomer(QStringLiteral("V8")), plain = Party(QStringLiteral("P8"), 1, 1);
    std::mutex lock;
    std::condition_variable seen;
    bool down = true;
    int answered = 0;
    Handler = [&](const TestHttpRequest &R) {
        std::lock_guard<std::mutex> g(lock);
        if (down)
            return jsonAnswer(503, TJsonDoc::object());
        ++answered;
        seen.notify_all();
        return R.Target.endsWith("/clearance/single") ? jsonAnswer(200, {{"clearanceStatus", "CLEARED"}})
                                                      : jsonAnswer(200, TJsonDoc::object());
    };
    TSaleDoc *simple = CashInvoice(TypeSale, plain);
    ASSERT_TRUE(simple->Save());
    WaitSender();
    TSaleDoc *standard = CashInvoice(TypeSale, vat);
    ASSERT_TRUE(standard->Save());
    bool ok = true;
    EXPECT_TRUE(Z(standard)->TakeSendAnswer(ok).endsWith(QStringLiteral("sent again automatically.")));
    WaitSender();
    EXPECT_EQ(Log(simple->DocId()), QStringLiteral("R503"));
    EXPECT_EQ(Log(standard->DocId()), QStringLiteral("C503"));

    {
        std::lock_guard<std::mutex> g(lock);
        down = false;
    }
    TSaleDoc *next = CashInvoice(TypeSale, vat);
    ASSERT_TRUE(next->Save());
    WaitSender();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(State ORDER BY Icv) FROM doc_tax_invoices")),
              QStringLiteral("1,1,1"));
    EXPECT_EQ(Log(simple->DocId()), QStringLiteral("R503,R200"));
    EXPECT_EQ(Log(standard->DocId()), QStringLiteral("C503,C200"));

    // Without a save: a clearance left pending goes after the retry interval.
    {
        std::lock_guard<std::mutex> g(lock);
        down = true;
        answered = 0;
    }
    TSaleDoc *late = CashInvoice(TypeSale, vat);
    ASSERT_TRUE(late->Save());
    struct RetryBack
    {
        ~RetryBack() { ZatcaBackgroundSender().SetRetryMs(60000); }
    } retryBack;
    {
        std::lock_guard<std::mutex> g(lock);
        down = false;
    }
    ZatcaBackgroundSender().SetRetryMs(20);
    {
        std::unique_lock<std::mutex> lk(lock);
        ASSERT_TRUE(seen.wait_for(lk, std::chrono::seconds(60), [&] { return answered == 1; }));
    }
    ZatcaBackgroundSender().Wake();
    WaitSender();
    EXPECT_EQ(Log(late->DocId()), QStringLiteral("C503,C200"));
    EXPECT_EQ(Row(late->DocId(), QStringLiteral("State")), QStringLiteral("1"));
}

// ---- Secrets at rest ----------------------------------------------------------------------

// With the unit's debug log on, the files of a report and of a clearance are named after the
// invoice's number, readable by their owner alone, and hold no key or secret.
TEST_F(SaleEinvoice, DebugFilesAreNamedAfterTheInvoiceAndKeptFromOtherUsers)
{
    QTemporaryDir dir;
    {
        TEgsUnitEdit u;
        ASSERT_TRUE(u.Load(UnitIdx));
        u.Settings().SetValueB(TEgsUnitSettings::DebugMode, true);
        u.Settings().SetValueS(TEgsUnitSettings::DebugPath, dir.path());
        ASSERT_TRUE(u.SaveSettings());
        FreeEGS_Machine();
    }
    Handler = [](const TestHttpRequest &R) {
        return R.Target.endsWith("/clearance/single") ? jsonAnswer(200, {{"clearanceStatus", "CLEARED"}})
                                                      : jsonAnswer(200, TJsonDoc::object());
    };
    TSaleDoc *simple = CashInvoice(TypeSale, Party(QStringLiteral("P9"), 1, 1));
    ASSERT_TRUE(simple->Save());
    WaitSender();
    TSaleDoc *standard = CashInvoice(TypeSale, VatCustomer(QStringLiteral("V9")));
    ASSERT_TRUE(standard->Save());
    auto named = [](TSaleDoc *D) { return D->Data()->DocCode().replace(QLatin1Char('/'), QLatin1Char('-')); };
    QStringList expected{named(simple) + QStringLiteral("_Reporting.xml"), named(simple) + QStringLiteral("_Reporting.json"),
                         named(standard) + QStringLiteral("_Clearance.xml"),
                         named(standard) + QStringLiteral("_Clearance.json")};
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    expected.sort();
    files.sort();
    EXPECT_EQ(files, expected);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(QDir(dir.path()).filePath(name));
        EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                     QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const QString &secret : {ComplianceSecretText, ProductionSecretText, keyBody()})
            EXPECT_FALSE(text.contains(secret.toUtf8()));
    }
}

// A till whose key file other users can read stores no e-invoice: the save is refused and
// says which file and how to mend it; mended, the same document saves.
TEST_F(SaleEinvoice, ASaveWithAKeyFileOpenToOthersSaysHowToMendIt)
{
    SetUnit(false, false);
    QFile key(EgsSecrets::KeyFilePath());
    ASSERT_TRUE(key.exists());
    ASSERT_TRUE(key.setPermissions(key.permissions() | QFileDevice::ReadOther));
    FreeEGS_Machine();
    TSaleDoc *d = CashInvoice();
    EXPECT_FALSE(d->Save());
    EXPECT_TRUE(Z(d)->LastSendMessage().endsWith(QStringLiteral("chmod 600 \"") + QDir::toNativeSeparators(key.fileName()) +
                                                 QLatin1Char('"')))
        << Z(d)->LastSendMessage().toStdString();
    EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices")), 0);
    ASSERT_TRUE(key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    FreeEGS_Machine();
    TSaleDoc *again = CashInvoice();
    EXPECT_TRUE(again->Save()) << Why(again);
    EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices")), 1);
}

// A 0 % line whose category gives no exemption reason: the sale is refused with the reason
// and where to set it, nothing is stored; once the VAT categories window gives the category
// its code (exempt here) and reason, the invoice states them.
TEST_F(SaleEinvoiceAmounts, A0PercentLineNeedsItsReasonAndTakesItsCategorysCode)
{
    auto setZeroRate = [&](const QString &Code, const QString &ReasonCode, const QString &ReasonText) {
        TVatDataList vats;
        vats.Load(true);
        auto *zero = static_cast<TVatData *>(vats.ItemById(1));
        ASSERT_NE(zero, nullptr);
        zero->SetCode(Code);
        zero->SetReasonCode(ReasonCode);
        zero->SetReasonText(ReasonText);
        ASSERT_TRUE(vats.Save());
        CacheManager().GetListByKey(ckVat)->Clear();
    };
    Helper->LoadDbStrings();
    setZeroRate(QStringLiteral("Z"), QString(), QString());
    TSaleDoc *d = CashInvoice(TypeSale, Consumer);
    EXPECT_FALSE(d->Save());
    EXPECT_EQ(Z(d)->LastSendMessage(), QStringLiteral("The VAT category \"No VAT\" (0 %) has no exemption reason "
                                                      "code and text, which the e-invoice needs: set them in the VAT "
                                                      "categories window"));
    EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices")), 0);
    EXPECT_EQ(Count(QStringLiteral("docs"), QStringLiteral("MainType=3")), 0);

    setZeroRate(QStringLiteral("E"), QStringLiteral("VATEX-SA-29"), QStringLiteral("Financial services"));
    ASSERT_TRUE(d->Save()) << Why(d);
    const QString xml = StoredXml(d->DocId());
    EXPECT_EQ(authorityRuleErrors(xml), QStringList());
    const QString breakdown = xml.mid(xml.indexOf(QStringLiteral("<cac:TaxSubtotal>")));
    EXPECT_TRUE(breakdown.simplified().contains(QStringLiteral(
        "<cbc:ID>E</cbc:ID> <cbc:Percent>0.00</cbc:Percent> <cbc:TaxExemptionReasonCode>VATEX-SA-29<")))
        << xml.toStdString();
}

// Two document types numbered alike (each with its counter) would give two invoices of a unit
// one number: the second is refused, with where to mend it, and nothing of it is stored; once
// its type has a number format of its own it is saved. The shipped sales types number after
// their own ids.
TEST_F(SaleEinvoice, NoTwoInvoicesOfAUnitShareANumber)
{
    Helper->LoadDbStrings();
    SetUnit(false, false);
    TSaleDoc *first = CashInvoice(TypeSale);
    ASSERT_TRUE(first->Save()) << Why(first);
    TSaleDoc *second = CashInvoice(TypeSaleDisc);
    EXPECT_FALSE(second->Save());
    EXPECT_EQ(Z(second)->LastSendMessage(),
              QStringLiteral("The e-invoice number %1 is already used by another document of this e-invoicing unit, and "
                             "no two invoices may share a number: give each sales document type a number format of its "
                             "own (a prefix) in the Document types window")
                  .arg(first->Data()->DocCode()));
    EXPECT_EQ(Count(QStringLiteral("doc_tax_invoices")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InvNo FROM doc_tax_invoices")), first->Data()->DocCode());

    TDocTypeEdit type(Engine.get());
    ASSERT_TRUE(type.Load(TypeSaleDisc));
    type.SetDocFmt(QStringLiteral("302-#####"));
    ASSERT_TRUE(type.Save());
    TSaleDoc *again = CashInvoice(TypeSaleDisc);
    ASSERT_TRUE(again->Save()) << Why(again);
    EXPECT_EQ(again->Data()->DocCode(), QStringLiteral("302-00001"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(InvNo ORDER BY Icv) FROM doc_tax_invoices")),
              first->Data()->DocCode() + QStringLiteral(",302-00001"));

    // The types a new company starts with.
    const QString shipped = MakeDbPartSql(QStringLiteral("seed/08_trade_sales_windows.sql"));
    for (const char *type : {"301", "302", "303", "304", "305", "306", "307", "308", "316", "317"})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n\\(%1, '%1', [^\\n]*'%1-#####'").arg(QLatin1String(type)))
                        .match(shipped)
                        .hasMatch())
            << type;
}

// Two tills whose sales types number alike: the number another till stored after this
// save's transaction first read is seen all the same (the check reads the stored rows as
// they are now), and this save is refused.
TEST_F(SaleEinvoice, ANumberAnotherTillStoredMeanwhileIsNotIssuedAgain)
{
    Helper->LoadDbStrings();
    SetUnit(false, false);
    TSaleDoc *first = CashInvoice(TypeSale);
    ASSERT_TRUE(first->Save()) << Why(first);
    // The other type's next number is the next one of the first type.
    TDocTypeEdit type(Engine.get());
    ASSERT_TRUE(type.Load(TypeSaleDisc));
    type.SetDocCounter(1);
    ASSERT_TRUE(type.Save());

    auto other = SecondEngine();
    struct ModulesFirst
    {
        std::vector<std::unique_ptr<TQuietSaleModule>> &Modules;
        ~ModulesFirst() { Modules.clear(); }
    } modulesFirst{Sales};
    TSaleDoc *there = CashInvoice(TypeSale, 0, other.get());
    TSaleDoc *here = CashInvoice(TypeSaleDisc);
    {
        // This till's transaction has read before the other till stores its invoice.
        TTransactionGuard outer(Engine.get());
        ASSERT_TRUE(outer.Ok());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices")), QStringLiteral("1"));
        ASSERT_TRUE(there->Save()) << Why(there);
        EXPECT_FALSE(here->Save());
        EXPECT_TRUE(Z(here)->LastSendMessage().contains(there->Data()->DocCode())) << Why(here);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(InvNo ORDER BY Icv) FROM doc_tax_invoices")),
              first->Data()->DocCode() + QLatin1Char(',') + there->Data()->DocCode());
}

// A till signs its invoice for where its own last committed save left the unit's chain and
// lets the call that stores it check that under the lock. Two tills of one unit taking turns
// (and a save of one rolled back with the document) each find the row moved on by the other:
// every invoice still carries the counter after the one before and that invoice's hash.
TEST_F(SaleEinvoice, TillsTakingTurnsSignForTheChainAsItIs)
{
    SetUnit(false, false);
    auto other = SecondEngine();
    struct ModulesFirst
    {
        std::vector<std::unique_ptr<TQuietSaleModule>> &Modules;
        ~ModulesFirst() { Modules.clear(); }
    } modulesFirst{Sales};
    TAbstractDbEngine *tills[] = {Engine.get(), other.get()};
    // Which till saves, and whether its transaction is rolled back after the save.
    const struct
    {
        int Till;
        bool RolledBack;
    } turns[] = {{0, false}, {0, false}, {1, false}, {1, false}, {0, false}, {0, true}, {1, false}, {0, false}};
    int stored = 0;
    for (const auto &t : turns) {
        SCOPED_TRACE(stored);
        TSaleDoc *d = CashInvoice(TypeSale, 0, tills[t.Till]);
        if (t.RolledBack) {
            TTransactionGuard outer(tills[t.Till]);
            ASSERT_TRUE(outer.Ok());
            ASSERT_TRUE(d->Save()) << Why(d);
        } else {
            ASSERT_TRUE(d->Save()) << Why(d);
            ++stored;
        }
    }
    TDbObject db(Engine.get());
    auto rs = db.CreateRecordSet(QStringLiteral("SELECT DocId, Icv, InvHash FROM doc_tax_invoices ORDER BY Icv"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RowCount(), stored);
    QString prev = ZatcaInitialPIH;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        SCOPED_TRACE(r);
        const QString xml = StoredXml(rs->GetFieldValue(0).toLongLong());
        EXPECT_EQ(rs->GetFieldValue(1).toLongLong(), r + 1);
        EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>ICV</cbc:ID>"))), QStringLiteral("cbc:UUID")),
                  QString::number(r + 1));
        EXPECT_EQ(firstElementText(xml.mid(xml.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"))),
                                   QStringLiteral("cbc:EmbeddedDocumentBinaryObject")),
                  prev);
        EXPECT_EQ(CalcInvoiceHashBase64Encode(xml), rs->GetFieldValue(2).toString());
        prev = rs->GetFieldValue(2).toString();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(LastIcv, ':', LastHash) FROM zatca_egs_chain")),
              QString::number(stored) + QLatin1Char(':') + prev);
}
