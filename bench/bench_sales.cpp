// Sale documents against hand-written Connector/C forms on the same server and connection
// in the same run:
//  - saving a new 20-line cash invoice whose lines are already entered (the header numbered
//    on its type's counter, the tracking row, the 20 lines, the stock rows of the items, the
//    sales header row and its cash payment) against one transaction writing the same rows:
//    counter, header, tracking row, the 20 lines in one INSERT, the stock rows locked and
//    then one statement an item, the sales header row and the payment row;
//  - adding a sale line by barcode (the item, the barcode's unit, its prices and stock, the
//    line's default price) against one joined read of the same.
// Every save also reports the statements it sent (the server's own count) beside those of
// the hand-written form.
//  - saving the same invoice (simplified: the cash customer has no VAT number) with its
//    e-invoice, against the same save without one, each against the same raw baseline: the
//    save then also builds the UBL invoice, hashes and signs it (ECDSA on secp256k1 with the
//    tests' reference key and certificate), locks and advances the unit's chain row and
//    stores the invoice compressed, pending; nothing is sent (the unit sends by hand).
//  - eight tills saving e-invoiced sales on one unit's chain at once, each on a connection of
//    its own and with 20 items of its own (the tills meet on what they must share: the
//    unit's chain and, in the first form, the document type's counter; in the second each
//    till has a type and counter of its own), against the same hand-written save on eight
//    connections that also takes the chain row, hashes and signs a text of the invoice's
//    size and stores it compressed; and against one till saving alone.
//  - eight tills saving plain cash sales at once on one server, all on one node of a Galera
//    cluster of three nodes on this machine, and spread over its nodes: the invoices a second
//    against the hand-written save on the same server or nodes, the attempts the server
//    refused before the program's retry and the saves refused after it, and the slowest save.
//
// The catalogue: 20,000 items with 3 units and 2 barcodes each (bench/BenchSupport).

#include <QStringList>
#include <atomic>
#include <cstdio>
#include <numeric>
#include <thread>

#include "BenchSupport.h"
#include "NewDocument.h"
#include "RawCrypto.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
#include "documents/PaymentData.h"
#include "documents/SalesCacheLists.h"
#include "einvoice/EgsUnit.h"
#include "einvoice/ZatcaCsr.h"
#include "einvoice/ZatcaInvoice.h"
#include "einvoice/ZatcaSettings.h"
#include "foundation/DbObject.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/buffers/MyBuffer.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreModule.h"
#include "trade/PurchSalesData.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/VatData.h"

namespace {

using namespace bench;

constexpr int Lines = 20;
constexpr qint16 CashInvoice = 302;
constexpr int Tills = 8, TillInvoices = 25;
// The first of the tills' own sale types.
constexpr int TillTypes = 351;
// The unit whose chain the hand-written form keeps (no such unit is set up).
constexpr int RawUnit = 999;

TBenchServer g_server;
// A Galera cluster of three nodes with the same company, started by the first benchmark
// that needs it.
TBenchServer g_cluster;
std::unique_ptr<TDocHelper> g_helper;
TSettingsList g_settings;
TLocalConfig g_config;

MYSQL *raw()
{
    return g_server.Raw();
}

bool makeUnit()
{
    const QString key = SharedEinvoiceFile(QStringLiteral("certificates/ec-secp256k1-priv-key.pem"));
    const QString cert = SharedEinvoiceFile(QStringLiteral("certificates/cert.pem"));
    if (key.isEmpty() || cert.isEmpty()) {
        std::fprintf(stderr, "the reference key and certificate are not found\n");
        return false;
    }
    TEgsUnitEdit u;
    u.SetValueS(TEgsUnit::Machine, QStringLiteral("POS-1"));
    u.SetValueS(TEgsUnit::Serial, QStringLiteral("ed22f1d8-e6a2-1118-9b58-d9a8f11e445f"));
    u.SetValueS(TEgsUnit::CRN_number, QStringLiteral("1010010000"));
    u.SetValueS(TEgsUnit::VAT_name, QStringLiteral("شركة التوريد المحدودة"));
    u.SetValueS(TEgsUnit::VAT_number, QStringLiteral("399999999900003"));
    u.SetValueS(TEgsUnit::branch_name, QStringLiteral("الفرع الرئيسي"));
    u.SetValueS(TEgsUnit::branch_industry, QStringLiteral("Supply activities"));
    u.SetBranchId(1);
    u.Location().SetValueS(TUnitLocation::City, QStringLiteral("الرياض"));
    u.Location().SetValueS(TUnitLocation::Street, QStringLiteral("طريق الملك فهد"));
    u.Location().SetValueS(TUnitLocation::City_subdivision, QStringLiteral("العليا"));
    u.Location().SetValueS(TUnitLocation::Building, QStringLiteral("1234"));
    u.Location().SetValueS(TUnitLocation::Postal_zone, QStringLiteral("12345"));
    u.Location().SetValueS(TUnitLocation::CountryId, QStringLiteral("SA"));
    u.SetPhaseIndex(zpSimulation);
    const QString cert64 = QString::fromLatin1(cert.toLatin1().toBase64());
    u.SetPhaseData(TZatcaEgsPhaseData::PrivateKey, key);
    u.SetPhaseData(TZatcaEgsPhaseData::ComplianceCert, cert64);
    u.SetPhaseData(TZatcaEgsPhaseData::ComplianceSecret, QStringLiteral("secret"));
    u.SetPhaseData(TZatcaEgsPhaseData::ProdCert, cert64);
    u.SetPhaseData(TZatcaEgsPhaseData::ProdSecret, QStringLiteral("secret"));
    u.Settings().SetValueI(TEgsUnitSettings::WorkPhase, zpSimulation);
    u.Settings().SetValueB(TEgsUnitSettings::AutoSend, false);
    u.Settings().SetValueB(TEgsUnitSettings::TestMode, false);
    if (!u.DoSave()) {
        std::fprintf(stderr, "the e-invoicing unit was not saved\n");
        return false;
    }
    g_config.SetValue(QString::fromLatin1(TEgsUnitEdit::MachineUnitKey), QString::number(u.Idx()));
    return true;
}

// The company's schema, first rows and the documents' types, a catalogue of Items items, and
// the stock of the tills' items, on S.
bool makeCompany(TBenchServer &s, int Items)
{
    for (const char *f :
         {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql", "sql/schema/03_appcore_masterdata.sql",
          "sql/schema/05_documents.sql", "sql/schema/05_documents_money.sql", "sql/schema/06_stores.sql",
          "sql/schema/06_stores_docs.sql", "sql/schema/06_stores_docs_costing.sql",
          "sql/schema/08_trade.sql", "sql/schema/10_einvoice.sql", "sql/seed/03_appcore.sql",
          "sql/seed/03_appcore_company.sql", "sql/seed/03_appcore_masterdata.sql", "sql/seed/05_documents_money.sql",
          "sql/seed/06_stores.sql", "sql/seed/06_stores_docs.sql", "sql/seed/08_trade.sql"})
        if (!s.RunSqlFile(QString::fromLatin1(f))) {
            std::fprintf(stderr, "schema %s failed\n", f);
            return false;
        }
    s.Exec(QStringLiteral("UPDATE stor_stores SET StoreCode='M1' WHERE StoreId=1"));
    // A cash invoice: paid in cash, may sell beyond stock.
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES (302, "
                          "'302', 'فاتورة نقدية', 'Cash invoice', 3, -1, -1, '#####', 12, 393222, 0), (201, '201', "
                          "'إذن إضافة', 'Receipt', 2, 1, 0, '{S}/#####', 0, 393222, 0)"));
    MakeCatalogue(s, Items);
    s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT 1, seq, 1000000, "
                          "1000000, 1 FROM seq_1_to_%1")
               .arg(Lines * Tills));
    // A cash sale type of each till, each numbering on its own counter and format.
    for (int t = 0; t < Tills; ++t)
        s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                              "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES (%1, "
                              "'%1', 'فاتورة نقدية %1', 'Cash invoice %1', 3, -1, -1, '%1-#####', 12, 393222, 0)")
                   .arg(TillTypes + t));
    // The chain row of the hand-written form's unit.
    s.Exec(QStringLiteral("INSERT INTO zatca_egs_chain (EgsId, Phase) VALUES (%1, 0)").arg(RawUnit));
    return true;
}

bool setup(TBenchServer &s)
{
    if (!makeCompany(s, 20000))
        return false;
    WorkDbEngine = s.Engine();
    AppSettings = &g_settings;
    AppLocalConfig = &g_config;
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_helper.get();
    g_settings.SetValues(QStringLiteral("CurrencyDigits"), QStringLiteral("2"));
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    RegisterStoreDocs();
    // The salesman of every branch the first rows hold.
    SalePurchHooks::FSelectWorkMan = [](TUserDataType) -> TCacheSalesMan * {
        auto *men = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
        return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(2)) : nullptr;
    };
    // The items sell at the 0 % rate, which an e-invoice states with its exemption reason:
    // set where the VAT categories window sets it.
    TVatDataList vats;
    vats.Load(true);
    auto *zero = static_cast<TVatData *>(vats.ItemById(1));
    if (!zero)
        return false;
    zero->SetReasonCode(QStringLiteral("VATEX-SA-35"));
    zero->SetReasonText(QStringLiteral("Medicines and medical equipment"));
    if (!vats.Save()) {
        std::fprintf(stderr, "the 0 %% rate's exemption reason was not saved\n");
        return false;
    }
    return makeUnit();
}

void teardown()
{
    g_cluster.Stop();
    SaleZatcaHooks::FMachineCanUseZatca = nullptr;
    SaleZatcaHooks::FCreateZatcaIntegration = nullptr;
    FreeEGS_Machine();
    AppLocalConfig = nullptr;
    SalePurchHooks::FSelectWorkMan = nullptr;
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    AppSettings = nullptr;
    WorkDbEngine = nullptr;
}

// A module of cash invoices; its documents carry the e-invoice component when asked.
std::unique_ptr<TSaleModule> makeModule(bool EInvoice = false, TAbstractDbEngine *Engine = nullptr,
                                        qint16 Type = CashInvoice)
{
    if (EInvoice)
        RegisterZatcaDocIntegration();
    else {
        SaleZatcaHooks::FMachineCanUseZatca = nullptr;
        SaleZatcaHooks::FCreateZatcaIntegration = nullptr;
    }
    auto m = MakeModule<TSaleModule>(Type, Engine ? Engine : g_server.Engine());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    if (!m->Doc() || !m->Doc()->TypeData()->IsReady() || (EInvoice != (m->Doc()->ZatcaIntegration() != nullptr)))
        return nullptr;
    return m;
}

double qtyOf(int Iteration)
{
    return 2 + (Iteration % 3);
}

double priceOf(int Line)
{
    return 4.0 + Line * 0.25;
}

// A new invoice with 20 lines of the items FirstItem.. added by id and paid in cash.
bool enterLines(TSaleModule &M, int Iteration, quint32 FirstItem = 1)
{
    TSaleDoc *d = M.Doc();
    if (!d->New())
        return false;
    for (int i = 0; i < Lines; ++i) {
        TStoreDetItem *l = d->Items()->Add(FirstItem + quint32(i));
        if (!l)
            return false;
        l->SetUnitQty(Money::fromDouble(qtyOf(Iteration)));
        l->SetUnitPrice(priceOf(i));
    }
    d->SalesData()->SimplePaymentCash();
    return true;
}

// The hand-written save of the same invoice.
void rawInvoice(int Iteration)
{
    RawSaleInvoice(raw(), CashInvoice, 2, Lines, qtyOf(Iteration), priceOf);
}

QByteArray scanCode(int Line)
{
    return CatalogueBarcode(quint32(100 + Line * 997 % 19000), Line % 2 == 0 ? 1 : 2);
}

// The raw form sells items 1 to 20, the program items 21 to 40, whose stock rows start the
// same: after every round both have written the same rows, which are compared
// (DocumentRows) after the untimed rounds and, for the stock rows and units, after the timed
// ones too.
// Range 0: over TCP (0) or over the server's Unix socket (1), where a round trip costs
// almost nothing.
void BM_SaveCashInvoice20(benchmark::State &State)
{
    constexpr quint32 ourFirst = 21;
    const TBenchTransport transport(g_server, State);
    if (!transport.Ok())
        return;
    auto m = makeModule();
    if (!m) {
        State.SkipWithError("the document type was not loaded");
        return;
    }
    auto lastDoc = [] { return RawValue(raw(), "SELECT MAX(DocId) FROM docs"); };
    // The statements and the rows of the second round (the first one warms up): the raw form
    // must write the rows the save writes.
    qint64 rawStatements = 0, ourStatements = 0;
    QString rawRows, ourRows;
    const QStringList tables{QStringLiteral("docs"),        QStringLiteral("docs_tracking"),
                             QStringLiteral("doc_det"),     QStringLiteral("doc_det_qty"),
                             QStringLiteral("docs_sales"),  QStringLiteral("docs_sales_payments"),
                             QStringLiteral("docs_commit_marks")};
    for (int warm = 0; warm < 2; ++warm) {
        // The program's save first: the raw form writes the date and version it wrote.
        bool saved = enterLines(*m, 0, ourFirst);
        ourRows = g_server.RowsAddedBy(tables, [&] {
            ourStatements = g_server.StatementsOf([&] { saved = saved && m->Doc()->Save(); });
        });
        if (!saved) {
            State.SkipWithError("the invoice was not saved");
            return;
        }
        const qint64 ourDoc = lastDoc();
        RawDocDate = m->Doc()->Data()->DocDate();
        TakeProgramValues(raw(), ourDoc);
        qint64 rawDoc = 0;
        rawRows = g_server.RowsAddedBy(tables, [&] {
            rawStatements = g_server.StatementsOf([&] {
                rawInvoice(0);
                rawDoc = lastDoc();
            });
        });
        if (rawRows != ourRows) {
            std::fprintf(stderr, "rows written: raw %s, ours %s\n", qPrintable(rawRows), qPrintable(ourRows));
            State.SkipWithError("the raw form does not write the rows the save writes");
            return;
        }
        const QString diff =
            FirstDifference(DocumentRows(raw(), rawDoc, 1, Lines), DocumentRows(raw(), ourDoc, ourFirst, Lines));
        if (!diff.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(diff));
            State.SkipWithError("the raw form's rows differ from the save's");
            return;
        }
    }
    // (The statement reading the raw document's id is not the raw form's.)
    --rawStatements;
    TPair p;
    p.Warm = false;
    p.Server = &g_server;
    int it = 0;
    p.Iterate(
        State, [&] { rawInvoice(it); },
        [&] {
            if (!m->Doc()->Save())
                std::fprintf(stderr, "a save failed\n");
        },
        [&] {
            ++it;
            if (!enterLines(*m, it, ourFirst))
                std::fprintf(stderr, "the lines were not entered\n");
        });
    const QString diff = FirstDifference(DocumentRows(raw(), 0, 1, Lines), DocumentRows(raw(), 0, ourFirst, Lines));
    if (!diff.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(diff));
        State.SkipWithError("the raw form's stock rows differ from the save's after the timed rounds");
    }
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

// One sale line added by a scanned barcode against one joined read of what it shows.
void BM_ScanSaleLine(benchmark::State &State)
{
    auto m = makeModule();
    if (!m) {
        State.SkipWithError("the document type was not loaded");
        return;
    }
    int it = 0;
    TSaleDoc *d = m->Doc();
    d->New();
    qint64 rawStatements = 0, ourStatements = 0;
    rawStatements = g_server.StatementsOf([&] { RawRows(raw(), CatalogueScanSql(scanCode(0))); });
    ourStatements = g_server.StatementsOf([&] { d->Items()->Add(QString::fromLatin1(scanCode(0))); });
    TPair p;
    p.Iterate(
        State, [&] { RawRows(raw(), CatalogueScanSql(scanCode(it))); },
        [&] {
            if (!d->Items()->Add(QString::fromLatin1(scanCode(it))))
                std::fprintf(stderr, "a scan found no item\n");
        },
        [&] {
            ++it;
            // A fresh invoice every twenty lines, untimed.
            if (d->Items()->Count() >= Lines)
                bench::NewUnsaved(*d);
        });
    State.counters["raw_statements"] = double(rawStatements);
    State.counters["our_statements"] = double(ourStatements);
}

// The same scan on a store receipt's line, for the share of the sale layer.
void BM_ScanStoreLine(benchmark::State &State)
{
    auto m = MakeModule<TStoreModule>(qint16(201), g_server.Engine());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(1);
    if (!m->Doc() || !m->Doc()->TypeData()->IsReady()) {
        State.SkipWithError("the document type was not loaded");
        return;
    }
    int it = 0;
    TStoreDoc *d = m->Doc();
    d->New();
    TPair p;
    p.Iterate(
        State, [&] { RawRows(raw(), CatalogueScanSql(scanCode(it))); },
        [&] {
            if (!d->Items()->Add(QString::fromLatin1(scanCode(it))))
                std::fprintf(stderr, "a scan found no item\n");
        },
        [&] {
            ++it;
            if (d->Items()->Count() >= Lines)
                bench::NewUnsaved(*d);
        });
}

const TRawCrypto &rawCrypto()
{
    static const TRawCrypto crypto;
    return crypto;
}

// The text and stored bytes of the last e-invoice stored, for the hand-written forms.
bool lastStoredInvoice(QByteArray &Text, QByteArray &Packed)
{
    TDbObject db;
    auto rs = db.CreateRecordSet(QStringLiteral("SELECT InvData FROM doc_tax_invoices ORDER BY Idx DESC LIMIT 1"));
    if (!rs || rs->RowCount() != 1 || !rs->MoveTo(0))
        return false;
    Packed = QByteArray(rs->GetRawData(0), int(rs->GetRawDataLength(0)));
    Text = TMyBaseBuffer::Inflate(Packed, false);
    return !Text.isEmpty();
}

// The hand-written chain step inside the save's transaction: the unit's chain row locked,
// the text hashed and signed, the invoice stored compressed with the next counter, the row
// advanced.
void rawChainStep(MYSQL *Raw, qint64 DocId, const TRawCrypto &Crypto, const QByteArray &Text, const QByteArray &Packed,
                  Clock::time_point *Locked = nullptr)
{
    const QByteArray unit = QByteArray::number(RawUnit);
    const qint64 icv = RawValue(Raw, "SELECT LastIcv+1 FROM zatca_egs_chain WHERE EgsId=" + unit + " AND Phase=0 FOR UPDATE");
    if (Locked)
        *Locked = Clock::now();
    const QByteArray hash = Crypto.HashAndSign(Text);
    QByteArray blob(Packed.size() * 2 + 1, '\0');
    blob.resize(int(mysqlclient::api().real_escape_string(Raw, blob.data(), Packed.constData(),
                                                         (unsigned long)Packed.size())));
    RawExec(Raw, "INSERT INTO doc_tax_invoices (DocId, EgsId, Phase, Icv, InvNo, State, DataSize, InvData, InvHash, "
                 "InvQr) VALUES (" + QByteArray::number(DocId) + ", " + unit + ", 0, " + QByteArray::number(icv) +
                     ", 'R" + QByteArray::number(icv) + "', 0, " + QByteArray::number(Packed.size()) + ", '" + blob +
                     "', '" + hash + "', '" + hash + "')");
    RawExec(Raw, "UPDATE zatca_egs_chain SET LastIcv=" + QByteArray::number(icv) + ", LastHash='" + hash +
                     "' WHERE EgsId=" + unit + " AND Phase=0");
}

// The raw form of an e-invoiced sale adds the chain step to the hand-written save: the
// chain row locked, the text of the invoice hashed and signed, stored compressed, the row
// advanced.
void saveInvoices(benchmark::State &State, bool EInvoice)
{
    auto m = makeModule(EInvoice);
    if (!m) {
        State.SkipWithError("the module was not made as asked");
        return;
    }
    const qint64 storedBefore = TDbObject().GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices")).toLongLong();
    QByteArray text, packed;
    if (EInvoice) {
        bool saved = enterLines(*m, 0) && m->Doc()->Save();
        if (!saved || !lastStoredInvoice(text, packed)) {
            State.SkipWithError("the first e-invoice was not stored");
            return;
        }
    }
    std::function<void(qint64)> chain;
    if (EInvoice)
        chain = [&](qint64 DocId) { rawChainStep(g_server.Raw(), DocId, rawCrypto(), text, packed); };
    TPair p;
    int it = 0;
    bool ok = true;
    p.Iterate(
        State, [&] { RawSaleInvoice(g_server.Raw(), CashInvoice, 2, Lines, qtyOf(it), priceOf, 1, chain); },
        [&] { ok = m->Doc()->Save() && ok; },
        [&] {
            ++it;
            ok = enterLines(*m, it) && ok;
        });
    const qint64 stored =
        TDbObject().GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices")).toLongLong() - storedBefore;
    if (!ok || (EInvoice && stored == 0) || (!EInvoice && stored != 0))
        State.SkipWithError("a save failed or stored the wrong e-invoices");
    State.counters["einvoices_stored"] = double(stored);
}

// The e-invoice step of a save alone, in the transaction of a saved 20-line invoice (as the
// save of a new document runs it): the model read from the document, the chain row locked, the
// number checked, the UBL text, its hash, signature, signed properties and QR, the
// compression, the stored row and the advanced chain row, against the raw cryptography of
// the same text: its SHA-256 and one ECDSA signature. The transaction is the save's, not the
// step's: it is opened before each round and rolled back after it, untimed (their median is
// reported apart, begin_rollback_ms).
// The unit's chain has its row from an e-invoiced sale saved before, whatever ran before this
// benchmark. Arg 0: a till's later save, its connection's last committed e-invoice having left
// the chain where it is: the invoice is signed before the row and stored with the row advanced
// in one round trip. Arg 1: a connection's first e-invoice on the unit (or one after another
// till moved the row): the row is read and locked first, two round trips.
void BM_EInvoiceStep20(benchmark::State &State)
{
    const bool firstOfConnection = State.range(0) != 0;
    // On a connection opened as the program opens its own (one statement a call, so the
    // invoice goes to the server as bytes), not the set-up's connection for scripts.
    // Kept open to the end of the run: a connection made later at the same address would
    // take this one's last chain point for its own.
    static std::vector<std::unique_ptr<TEngineMySql>> connections;
    connections.push_back(g_server.NewEngine());
    TEngineMySql *engine = connections.back().get();
    {
        auto before = engine ? makeModule(true, firstOfConnection ? g_server.Engine() : engine) : nullptr;
        if (!before || !enterLines(*before, 0) || !before->Doc()->Save()) {
            State.SkipWithError("the e-invoiced sale before the step was not saved");
            return;
        }
    }
    auto m = engine ? makeModule(false, engine) : nullptr;
    if (!m || !enterLines(*m, 0) || !m->Doc()->Save() || !rawCrypto().Ready()) {
        State.SkipWithError("the invoice was not saved");
        return;
    }
    TZatcaInvoice z;
    z.SetDoc(m->Doc());
    z.SetSendEngine(engine);
    QByteArray text;
    TPair p;
    bool ok = true;
    QString why;
    std::unique_ptr<TTransactionGuard> guard;
    std::vector<double> transaction;
    p.Iterate(
        State, [&] { benchmark::DoNotOptimize(rawCrypto().HashAndSign(text)); },
        [&] {
            QString msg;
            // As the save of a new document asks it (it knows the document has none yet).
            const bool stored = z.StorePendingInChain(m->Doc()->DocId(), msg, true);
            if (!stored && why.isEmpty())
                why = msg;
            ok = stored && ok;
        },
        [&] {
            // The last round's rows rolled back, a new transaction for this one.
            transaction.push_back(TimeIt([&] {
                guard.reset();
                guard = std::make_unique<TTransactionGuard>(engine);
            }));
            if (text.isEmpty()) {
                // The unsigned text of the invoice, as the raw form hashes it.
                QString unsignedText;
                if (z.LoadFromDoc(m->Doc())) {
                    z.Data().CalcTotals();
                    z.GenerateInvoice(unsignedText);
                }
                text = unsignedText.toUtf8();
            }
        });
    guard.reset();
    if (!ok || text.isEmpty())
        State.SkipWithError(("the e-invoice was not stored: " + why.toStdString()).c_str());
    State.counters["text_bytes"] = double(text.size());
    State.counters["begin_rollback_ms"] = Median(transaction) * 1e3;
}

// Runs Work(till) on every till at once, each on a thread of its own; the wall time from
// the moment all are ready.
double atOnce(const std::function<void(int)> &Work)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < Tills; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            Work(t);
        });
    while (ready.load() < Tills)
        std::this_thread::yield();
    const Clock::time_point start = Clock::now();
    go = true;
    for (std::thread &th : threads)
        th.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Eight tills, each on its own connection with its own 20 items, saving 25 e-invoiced sales
// each at once on one unit's chain: all of one sale type (one counter), or each till of its
// own type (Arg 1). The hand-written form does the same on eight connections (with the
// chain step of rawChainStep); one till saves 25 alone. Reported: invoices a second of
// both and their ratio, the median, 95th percentile and slowest save of the eight and the
// median save of one till alone, and whether the chain came out gapless, each previous hash
// the one before it. The hand-written form's own limit too: the row every till takes in turn
// (the counter of the one type, or the chain row when each till has its own type) is held
// from its locking read's answer to the COMMIT's; its median hold, the invoices a second that
// allows at most, and the share of the wall time it was held (1 = the tills never ran past it).
void BM_EightTills(benchmark::State &State)
{
    const bool ownTypes = State.range(0) != 0;
    struct TTill
    {
        std::unique_ptr<TEngineMySql> Engine;
        std::vector<std::unique_ptr<TSaleModule>> Invoices;
        std::vector<double> Times;
        std::vector<double> RawHeld;
    };
    std::vector<TTill> tills(Tills);
    for (int t = 0; t < Tills; ++t) {
        TTill &till = tills[size_t(t)];
        till.Engine = g_server.NewEngine();
        if (!till.Engine) {
            State.SkipWithError("a till's connection was not opened");
            return;
        }
        for (int k = 0; k < TillInvoices; ++k) {
            till.Invoices.push_back(
                makeModule(true, till.Engine.get(), qint16(ownTypes ? TillTypes + t : CashInvoice)));
            if (!till.Invoices.back()) {
                State.SkipWithError("a till's module was not made");
                return;
            }
        }
    }
    // The cached lists the saves read are loaded before the tills start.
    CacheManager().GetListByKey(ckPayments);
    CacheManager().GetListByKey(ckVat);
    UnitsList();
    QByteArray text, packed;
    int round = 0;
    auto enterAll = [&](int Only) {
        bool ok = true;
        for (int t = 0; t < Tills; ++t)
            if (Only < 0 || Only == t)
                for (auto &m : tills[size_t(t)].Invoices)
                    ok = enterLines(*m, round, quint32(1 + t * Lines)) && ok;
        return ok;
    };
    std::atomic<int> failed{0};
    auto ours = [&](int T) {
        TTill &till = tills[size_t(T)];
        for (auto &m : till.Invoices)
            till.Times.push_back(TimeIt([&] {
                if (!m->Doc()->Save())
                    ++failed;
            }));
    };
    auto raw = [&](int T) {
        TTill &till = tills[size_t(T)];
        MYSQL *r = static_cast<MYSQL *>(till.Engine->InternalObj());
        for (int k = 0; k < TillInvoices; ++k) {
            Clock::time_point numbered, chained;
            RawSaleInvoice(
                r, ownTypes ? TillTypes + T : CashInvoice, 2, Lines, qtyOf(round), priceOf, quint32(1 + T * Lines),
                [&](qint64 DocId) { rawChainStep(r, DocId, rawCrypto(), text, packed, &chained); }, &numbered);
            till.RawHeld.push_back(std::chrono::duration<double>(Clock::now() - (ownTypes ? chained : numbered)).count());
        }
    };
    // Warm: each till saves once, the stored text is the hand-written form's.
    for (int t = 0; t < Tills; ++t)
        if (!enterLines(*tills[size_t(t)].Invoices.front(), 0, quint32(1 + t * Lines)) ||
            !tills[size_t(t)].Invoices.front()->Doc()->Save()) {
            State.SkipWithError("a till's first invoice was not saved");
            return;
        }
    if (!lastStoredInvoice(text, packed)) {
        State.SkipWithError("no e-invoice was stored");
        return;
    }
    std::vector<double> rawWall, ourWall, allTimes, oneTimes, rawHeld, rawBusy;
    for (auto _ : State) {
        ++round;
        if (!enterAll(-1)) {
            State.SkipWithError("the lines were not entered");
            return;
        }
        for (TTill &t : tills) {
            t.Times.clear();
            t.RawHeld.clear();
        }
        double r = 0, o = 0;
        if (round % 2) {
            r = atOnce(raw);
            o = atOnce(ours);
        } else {
            o = atOnce(ours);
            r = atOnce(raw);
        }
        rawWall.push_back(r);
        ourWall.push_back(o);
        double held = 0;
        for (const TTill &t : tills) {
            rawHeld.insert(rawHeld.end(), t.RawHeld.begin(), t.RawHeld.end());
            held = std::accumulate(t.RawHeld.begin(), t.RawHeld.end(), held);
        }
        rawBusy.push_back(r > 0 ? held / r : 0);
        for (const TTill &t : tills)
            allTimes.insert(allTimes.end(), t.Times.begin(), t.Times.end());
        State.SetIterationTime(o);
        // One till alone.
        if (!enterAll(0)) {
            State.SkipWithError("the lines were not entered");
            return;
        }
        tills[0].Times.clear();
        ours(0);
        oneTimes.insert(oneTimes.end(), tills[0].Times.begin(), tills[0].Times.end());
    }
    const double invoices = double(Tills * TillInvoices);
    const double ips = invoices / Median(ourWall), rawIps = invoices / Median(rawWall);
    std::sort(allTimes.begin(), allTimes.end());
    State.counters["ips"] = ips;
    State.counters["raw_ips"] = rawIps;
    State.counters["ratio"] = rawIps / ips;
    State.counters["median_ms"] = Median(allTimes) * 1e3;
    State.counters["p95_ms"] = allTimes.empty() ? 0 : allTimes[size_t(0.95 * double(allTimes.size() - 1))] * 1e3;
    State.counters["max_ms"] = allTimes.empty() ? 0 : allTimes.back() * 1e3;
    State.counters["one_till_ms"] = Median(oneTimes) * 1e3;
    State.counters["median_ratio"] = Median(allTimes) / Median(oneTimes);
    State.counters["raw_held_ms"] = Median(rawHeld) * 1e3;
    State.counters["raw_held_limit_ips"] = Median(rawHeld) > 0 ? 1 / Median(rawHeld) : 0;
    State.counters["raw_held_busy"] = Median(rawBusy);
    // The chain as the tills left it: every counter once, each invoice naming the hash of
    // the one before.
    TDbObject db;
    const int unit = g_config.GetValue(QString::fromLatin1(TEgsUnitEdit::MachineUnitKey)).toInt();
    auto rs = db.CreateRecordSet(
        QStringLiteral("SELECT Icv, InvHash, InvData FROM doc_tax_invoices WHERE EgsId=%1 ORDER BY Icv").arg(unit));
    bool chained = rs != nullptr && failed.load() == 0;
    QString prev = ZatcaInitialPIH;
    for (qint64 r = 0; chained && r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString xml =
            QString::fromUtf8(TMyBaseBuffer::Inflate(QByteArray(rs->GetRawData(2), int(rs->GetRawDataLength(2))), false));
        const int at = xml.indexOf(QStringLiteral("<cbc:ID>PIH</cbc:ID>"));
        chained = rs->GetFieldValue(0).toLongLong() == r + 1 && at >= 0 && xml.indexOf(prev, at) > at;
        prev = rs->GetFieldValue(1).toString();
    }
    State.counters["chain_ok"] = chained ? 1 : 0;
    if (!chained)
        State.SkipWithError("a save failed, or the chain has a gap or a wrong previous hash");
}

// Eight tills, each on its own connection with its own 20 items, saving 25 cash sales (no
// e-invoice) each at once, all of one type (they meet on its counter): on one server (Arg 0),
// all on the first node of a Galera cluster of three nodes on this machine (Arg 1), and spread
// over its three nodes (Arg 2, till t on node t % 3). Against the hand-written save on eight
// connections in the same run. Reported: invoices a second of both and
// their ratio; the save attempts the server refused (deadlocks, and on the cluster its
// certification failures and the local transactions its writes aborted), which the program
// tries again, a mean a round and as a share of the invoices; and the saves refused in the
// end, after the retries (the cashier sees those); the median and the slowest save. The
// hand-written save runs on the same server or node as each till's and, refused, is tried
// again after the same pauses.
void BM_EightTillsOnNodes(benchmark::State &State)
{
    const int where = int(State.range(0));
    TBenchServer *server = &g_server;
    if (where > 0) {
        if (g_cluster.Nodes() == 0 && (!g_cluster.StartCluster(3) || !makeCompany(g_cluster, Lines * Tills))) {
            g_cluster.Stop();
            State.SkipWithError("no Galera cluster could start here (scripts/deps installs galera-4)");
            return;
        }
        server = &g_cluster;
    }
    std::vector<std::unique_ptr<TEngineMySql>> engines, rawEngines;
    std::vector<std::vector<std::unique_ptr<TSaleModule>>> tills(Tills);
    for (int t = 0; t < Tills; ++t) {
        // The hand-written save on the same server or node as the till's.
        engines.push_back(server->NewEngine(where == 2 ? t % server->Nodes() : 0));
        rawEngines.push_back(server->NewEngine(where == 2 ? t % server->Nodes() : 0));
        if (!engines.back() || !rawEngines.back()) {
            State.SkipWithError("a till's connection was not opened");
            return;
        }
        for (int k = 0; k < TillInvoices; ++k) {
            tills[size_t(t)].push_back(makeModule(false, engines.back().get()));
            if (!tills[size_t(t)].back()) {
                State.SkipWithError("a till's module was not made");
                return;
            }
        }
    }
    CacheManager().GetListByKey(ckPayments);
    CacheManager().GetListByKey(ckVat);
    UnitsList();
    int round = 0;
    std::atomic<int> failed{0}, rawRefused{0};
    // Every save's time, a list a till.
    std::vector<std::vector<double>> saveTimes(Tills);
    auto ours = [&](int T) {
        for (auto &m : tills[size_t(T)]) {
            const Clock::time_point start = Clock::now();
            if (!m->Doc()->Save())
                ++failed;
            saveTimes[size_t(T)].push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
    };
    // A save the cluster refuses is rolled back and tried again after the program's pauses,
    // as often as it takes.
    auto raw = [&](int T) {
        MYSQL *r = static_cast<MYSQL *>(rawEngines[size_t(T)]->InternalObj());
        const RawRefusalsAllowed refusals;
        for (int k = 0; k < TillInvoices; ++k)
            for (int attempt = 1;; ++attempt) {
                try {
                    RawSaleInvoice(r, CashInvoice, 2, Lines, qtyOf(round), priceOf, quint32(1 + T * Lines));
                    break;
                } catch (const TRawRefused &) {
                    ++rawRefused;
                    mysqlclient::api().real_query(r, "ROLLBACK", 8);
                    std::this_thread::sleep_for(std::chrono::milliseconds(DocSaveHooks::RetryPauseMs(attempt)));
                }
            }
    };
    auto refusals = [&] {
        return server->Status(QStringLiteral("Innodb_deadlocks")) + server->Status(QStringLiteral("wsrep_local_cert_failures"))
               + server->Status(QStringLiteral("wsrep_local_bf_aborts"));
    };
    // A sale refused in the end is still on its till: it is dropped for the next round's.
    auto enterAll = [&] {
        bool ok = true;
        for (int t = 0; t < Tills; ++t)
            for (auto &m : tills[size_t(t)]) {
                NewUnsaved(*m->Doc());
                ok = enterLines(*m, round, quint32(1 + t * Lines)) && ok;
            }
        return ok;
    };
    std::vector<double> rawWall, ourWall;
    qint64 refused = 0;
    int rounds = 0;
    for (auto _ : State) {
        ++round;
        if (!enterAll()) {
            State.SkipWithError("the lines were not entered");
            return;
        }
        // (The refusals counted around the program's saves only: the hand-written ones on
        // the cluster are refused too.)
        double o = 0;
        const auto ourRound = [&] {
            const qint64 before = refusals();
            o = atOnce(ours);
            refused += refusals() - before;
        };
        if (round % 2) {
            rawWall.push_back(atOnce(raw));
            ourRound();
        } else {
            ourRound();
            rawWall.push_back(atOnce(raw));
        }
        ourWall.push_back(o);
        ++rounds;
        State.SetIterationTime(o);
    }
    const double invoices = double(Tills * TillInvoices);
    const double ips = invoices / Median(ourWall), rawIps = invoices / Median(rawWall);
    State.counters["nodes"] = where == 2 ? server->Nodes() : 1;
    State.counters["ips"] = ips;
    State.counters["raw_ips"] = rawIps;
    State.counters["ratio"] = rawIps / ips;
    State.counters["refused_attempts"] = rounds ? double(refused) / rounds : 0;
    State.counters["refused_share"] = rounds ? double(refused) / rounds / invoices : 0;
    State.counters["refused_after_retry"] = failed.load();
    State.counters["raw_refused"] = rounds ? double(rawRefused.load()) / rounds : 0;
    std::vector<double> all;
    for (const auto &t : saveTimes)
        all.insert(all.end(), t.begin(), t.end());
    std::sort(all.begin(), all.end());
    State.counters["median_ms"] = Median(all) * 1e3;
    State.counters["max_ms"] = all.empty() ? 0 : all.back() * 1e3;
}

void BM_SaveSimplifiedInvoice20_Plain(benchmark::State &State) { saveInvoices(State, false); }
void BM_SaveSimplifiedInvoice20_WithEInvoice(benchmark::State &State) { saveInvoices(State, true); }

BENCHMARK(BM_SaveCashInvoice20)->Arg(0)->Arg(1)->Iterations(301)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanSaleLine)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanStoreLine)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSimplifiedInvoice20_Plain)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSimplifiedInvoice20_WithEInvoice)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EInvoiceStep20)->Arg(0)->Arg(1)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EightTills)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightTillsOnNodes)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
