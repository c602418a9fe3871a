// Moving in from the old system's files:
//  - 20,000 items (code, Arabic and Latin name, purchase and sale price, barcode) through the
//    items importer, every row checked and saved as the import window saves it, against the
//    same rows written by hand in multi-row INSERTs through MariaDB Connector/C (items,
//    their units, their barcodes) in one transaction;
//  - 5,000 customers (code, names, VAT number, phone, debit opening balance) through the
//    customers importer against one multi-row INSERT of the same rows.
// Both forms run on the same server in the same run, each round on rows of its own (the
// raw form's codes start with "R"), the rows of both taken away untimed before each round;
// medians are reported with the ratio of ours to the raw form, and the rows each form adds.

#include <QCoreApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "SalesCompany.h"
#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "stores/ItemsDataImporterCSV.h"
#include "stores/StoreCacheLists.h"
#include "trade/CustsDataImporterCSV.h"

namespace {

using namespace bench;

constexpr int Items = 20000;
constexpr int Customers = 5000;

TBenchServer g_server;
std::unique_ptr<TDocHelper> g_docHelper;
std::unique_ptr<TAppHelper> g_helper;
TSettingsList g_settings;

bool setup(TBenchServer &s)
{
    // Every schema and seed file, a small catalogue and no documents.
    TSalesCompany c;
    c.Customers = 10;
    c.Items = 10;
    c.Lines = 0;
    if (!MakeSalesCompany(s, c))
        return false;
    WorkDbEngine = s.Engine();
    AppSettings = &g_settings;
    g_docHelper = std::make_unique<TDocHelper>(s.Engine());
    FDocHelper = g_docHelper.get();
    g_helper = std::make_unique<TAppHelper>();
    g_helper->SetDbEngine(s.Engine());
    g_helper->SetLang(loLatin);
    g_helper->WorkUser().UserId = 1;
    g_helper->WorkUser().UserBranch = 1;
    g_helper->WorkUser().Premission = 31;
    g_helper->GetSettings();
    AppSettings = &g_settings;
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    return true;
}

void teardown()
{
    CacheManager().Reset();
    g_helper.reset();
    FDocHelper = nullptr;
    g_docHelper.reset();
    AppSettings = nullptr;
    WorkDbEngine = nullptr;
}

QByteArray num(qint64 V)
{
    return QByteArray::number(V);
}

// The items file: code, Arabic name, Latin name, purchase price, sale price, barcode.
QByteArray itemsFile()
{
    QByteArray f;
    for (int k = 1; k <= Items; ++k)
        f += "M" + num(k) + ",صنف " + num(k) + ",Item " + num(k) + "," + num(5 + k % 50) + ".25,"
             + num(9 + k % 50) + ".5,777" + QByteArray::number(k).rightJustified(10, '0') + "\n";
    return f;
}

// The customers file: code, Arabic name, Latin name, VAT number, phone, debit balance.
QByteArray customersFile()
{
    QByteArray f;
    for (int k = 1; k <= Customers; ++k)
        f += "M" + num(k) + ",عميل " + num(k) + ",Customer " + num(k) + ",3" + QByteArray::number(k).rightJustified(13, '0')
             + "3,05" + QByteArray::number(k).rightJustified(8, '0') + "," + num(k % 1000) + ".75\n";
    return f;
}

void clearItems()
{
    RawExec(g_server.Raw(), "DELETE b FROM stor_items_barcode AS b JOIN stor_items AS i ON i.ItemId=b.ItemId WHERE "
                            "i.ItemCode LIKE 'M%' OR i.ItemCode LIKE 'R%'");
    RawExec(g_server.Raw(), "DELETE u FROM stor_it_units AS u JOIN stor_items AS i ON i.ItemId=u.ItemId WHERE "
                            "i.ItemCode LIKE 'M%' OR i.ItemCode LIKE 'R%'");
    RawExec(g_server.Raw(), "DELETE FROM stor_items WHERE ItemCode LIKE 'M%' OR ItemCode LIKE 'R%'");
}

void clearCustomers()
{
    RawExec(g_server.Raw(), "DELETE FROM sal_customers WHERE CustCode LIKE 'M%' OR CustCode LIKE 'R%'");
}

// The hand-written import: the items in slices of 1,000 rows a statement, then their units
// and barcodes each in one INSERT ... SELECT, in one transaction.
void rawItems()
{
    RawExec(g_server.Raw(), "BEGIN");
    for (int from = 1; from <= Items; from += 1000) {
        QByteArray sql = "INSERT INTO stor_items (ItemCode, ItemNameA, ItemNameL, UnitIdSale, UnitIdPurchase, UnitsCount) "
                         "VALUES ";
        for (int k = from; k < from + 1000 && k <= Items; ++k)
            sql += (k == from ? "" : ",") + QByteArray("('R") + num(k) + "','صنف " + num(k) + "','Item " + num(k)
                   + "',1,1,1)";
        RawExec(g_server.Raw(), sql);
    }
    RawExec(g_server.Raw(), "INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, Price1, PPrice) "
                            "SELECT ItemId, 1, 1, 1, 7, 9 + MOD(SUBSTRING(ItemCode, 2), 50) + 0.5, 5 + "
                            "MOD(SUBSTRING(ItemCode, 2), 50) + 0.25 FROM stor_items WHERE ItemCode LIKE 'R%'");
    RawExec(g_server.Raw(), "INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode) SELECT u.ItemId, 1, u.Idx, "
                            "CONCAT('888', LPAD(SUBSTRING(i.ItemCode, 2), 10, '0')) FROM stor_it_units AS u JOIN "
                            "stor_items AS i ON i.ItemId=u.ItemId WHERE i.ItemCode LIKE 'R%'");
    RawExec(g_server.Raw(), "COMMIT");
}

void rawCustomers()
{
    QByteArray sql = "INSERT INTO sal_customers (CustCode, CustNameA, CustNameL, TaxFile, CustPhone, CustTypeId, "
                     "CustMainType, BranchId, IsCustomer, IsSupplier, PrevFund) VALUES ";
    for (int k = 1; k <= Customers; ++k)
        sql += (k == 1 ? "" : ",") + QByteArray("('R") + num(k) + "','عميل " + num(k) + "','Customer " + num(k) + "','3"
               + QByteArray::number(k).rightJustified(13, '0') + "3','05" + QByteArray::number(k).rightJustified(8, '0')
               + "',1,1,1,1,0,-" + num(k % 1000) + ".75)";
    RawExec(g_server.Raw(), sql);
}

template <class T>
std::unique_ptr<T> importer(const QByteArray &File, std::initializer_list<int> Cols)
{
    auto imp = NewImporter<T>(cstComma, QChar());
    imp->SetIsUtf8(true);
    imp->LoadFromBytes(File);
    int f = 0;
    for (int c : Cols)
        imp->SetMyFieldsCols(f++, c);
    for (; f < imp->FieldsCount(); ++f)
        imp->SetMyFieldsCols(f, 0);
    return imp;
}

void BM_ImportItems20000(benchmark::State &State)
{
    const QByteArray file = itemsFile();
    int stored = 0;
    auto ours = [&] {
        // code 1, Arabic name 2, Latin name 3, purchase price 4, sale price 5, barcode 6.
        auto imp = importer<TItemsDataImporterCSV>(file, {1, 2, 3, 0, 4, 5, 0, 0, 6, 0, 0});
        imp->Import(1);
        stored = imp->StoredCount();
    };
    const QStringList tables{QStringLiteral("stor_items"), QStringLiteral("stor_it_units"),
                             QStringLiteral("stor_items_barcode")};
    clearItems();
    const QString rawRows = g_server.RowsAddedBy(tables, rawItems);
    const QString ourRows = g_server.RowsAddedBy(tables, ours);
    std::fprintf(stderr, "items: raw %s; ours %s\n", qPrintable(rawRows), qPrintable(ourRows));
    if (stored != Items || rawRows != ourRows) {
        State.SkipWithError("the two forms did not store the same rows");
        return;
    }
    TPair p;
    p.Server = &g_server;
    p.Warm = false;
    p.Iterate(State, rawItems, ours, clearItems);
    State.counters["rows"] = Items;
}

void BM_ImportCustomers5000(benchmark::State &State)
{
    const QByteArray file = customersFile();
    int stored = 0;
    auto ours = [&] {
        // code 1, Arabic name 2, Latin name 3, VAT number 4, phone 5, debit 6.
        auto imp = importer<TCustsDataImporterCSV>(file, {1, 2, 3, 0, 0, 4, 5, 0, 0, 0, 6, 0});
        imp->Import(1);
        stored = imp->StoredCount();
    };
    const QStringList tables{QStringLiteral("sal_customers")};
    clearCustomers();
    const QString rawRows = g_server.RowsAddedBy(tables, rawCustomers);
    const QString ourRows = g_server.RowsAddedBy(tables, ours);
    std::fprintf(stderr, "customers: raw %s; ours %s\n", qPrintable(rawRows), qPrintable(ourRows));
    if (stored != Customers || rawRows != ourRows) {
        State.SkipWithError("the two forms did not store the same rows");
        return;
    }
    TPair p;
    p.Server = &g_server;
    p.Warm = false;
    p.Iterate(State, rawCustomers, ours, clearCustomers);
    State.counters["rows"] = Customers;
}

BENCHMARK(BM_ImportItems20000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCustomers5000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return Main(argc, argv, g_server, setup, teardown);
}
