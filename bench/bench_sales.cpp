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
//
// The catalogue: 20,000 items with 3 units and 2 barcodes each (bench/BenchSupport).

#include <QStringList>
#include <cstdio>

#include "BenchSupport.h"
#include "NewDocument.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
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

TBenchServer g_server;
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

bool setup(TBenchServer &s)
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
    MakeCatalogue(s, 20000);
    s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT 1, seq, 1000000, "
                          "1000000, 1 FROM seq_1_to_20"));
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
std::unique_ptr<TSaleModule> makeModule(bool EInvoice = false)
{
    if (EInvoice)
        RegisterZatcaDocIntegration();
    else {
        SaleZatcaHooks::FMachineCanUseZatca = nullptr;
        SaleZatcaHooks::FCreateZatcaIntegration = nullptr;
    }
    auto m = MakeModule<TSaleModule>(CashInvoice, g_server.Engine());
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

// A new invoice with 20 lines of the items 1.. added by id and paid in cash.
bool enterLines(TSaleModule &M, int Iteration)
{
    TSaleDoc *d = M.Doc();
    if (!d->New())
        return false;
    for (int i = 0; i < Lines; ++i) {
        TStoreDetItem *l = d->Items()->Add(quint32(1 + i));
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

void BM_SaveCashInvoice20(benchmark::State &State)
{
    auto m = makeModule();
    if (!m) {
        State.SkipWithError("the document type was not loaded");
        return;
    }
    qint64 rawStatements = 0, ourStatements = 0;
    for (int warm = 0; warm < 2; ++warm) {
        rawStatements = g_server.StatementsOf([&] { rawInvoice(0); });
        bool saved = enterLines(*m, 0);
        ourStatements = g_server.StatementsOf([&] { saved = saved && m->Doc()->Save(); });
        if (!saved) {
            State.SkipWithError("the invoice was not saved");
            return;
        }
    }
    TPair p;
    p.Warm = false;
    int it = 0;
    p.Iterate(
        State, [&] { rawInvoice(it); },
        [&] {
            if (!m->Doc()->Save())
                std::fprintf(stderr, "a save failed\n");
        },
        [&] {
            ++it;
            if (!enterLines(*m, it))
                std::fprintf(stderr, "the lines were not entered\n");
        });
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

void saveInvoices(benchmark::State &State, bool EInvoice)
{
    auto m = makeModule(EInvoice);
    if (!m) {
        State.SkipWithError("the module was not made as asked");
        return;
    }
    const qint64 storedBefore = TDbObject().GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_tax_invoices")).toLongLong();
    TPair p;
    int it = 0;
    bool ok = true;
    p.Iterate(
        State, [&] { RawSaleInvoice(g_server.Raw(), CashInvoice, 2, Lines, qtyOf(it), priceOf); },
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

void BM_SaveSimplifiedInvoice20_Plain(benchmark::State &State) { saveInvoices(State, false); }
void BM_SaveSimplifiedInvoice20_WithEInvoice(benchmark::State &State) { saveInvoices(State, true); }

BENCHMARK(BM_SaveCashInvoice20)->Iterations(301)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanSaleLine)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanStoreLine)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSimplifiedInvoice20_Plain)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSimplifiedInvoice20_WithEInvoice)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::Main(argc, argv, g_server, setup, teardown);
}
