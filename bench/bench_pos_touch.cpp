// The touch points of sale and the price checker, offscreen, against hand-written
// Connector/C reads on the same server and connection in the same run (20,000 items with 3
// units and 2 barcodes each, bench/BenchSupport):
//  - a barcode scanned into the first touch window's line grid, to the line shown, against
//    one joined read of what the line shows (median and 95th percentile of both);
//  - a category of 2,000 items listed in the first touch window (read, rows made and the list
//    painted) against one read of the same rows;
//  - the first page of item buttons of that category built in the second touch window
//    against one read of the category's names;
//  - a code to the price shown in the price checker against the joined read of a scan.

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QStandardItemModel>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "PosScan.h"
#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "controls/RegisterControls.h"
#include "controls/grid/VStringGrid.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
#include "documents/UserPrompts.h"
#include "documents/forms/UserPromptBoxes.h"
#include "foundation/ScopedHook.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/forms/PriceCheckForms.h"
#include "trade/forms/SalePOSForms.h"
#include "trade/forms/SaleTouchPOS2Forms.h"
#include "trade/forms/SaleTouchPOSForms.h"

namespace {

using namespace bench;

// The id is also written out as 900 in CatItemsSql and in the statement of BM_Touch2FirstItemPage,
// so a change here has to be made in those two texts as well.
constexpr int BigCat = 900;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;
std::unique_ptr<ScopedHook<TMsgBox>> g_answers;
std::unique_ptr<ScopedHook<TUserPrompts>> g_prompts;
// The three windows are held by plain pointers and belong to this file: setup makes them and
// teardown deletes them.
TSale_FrmSalesPOSTouch *g_touch1 = nullptr;
TSale_FrmSalesPOSTouch2 *g_touch2 = nullptr;
TSale_FrmCustomerQuery *g_checker = nullptr;

MYSQL *raw()
{
    return g_server.Raw();
}

// The order matters: tables and seeds first, then the catalogue and the rows built on it, then the
// engine, helper and registrations, and the windows last, because they are made on top of all of
// these. It returns false at the first SQL file that fails, or at the end when a touch window has
// no document or the price checker no module.
bool setup(TBenchServer &s)
{
    for (const char *f :
         {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql", "sql/schema/03_appcore_masterdata.sql",
          "sql/schema/05_documents.sql", "sql/schema/05_documents_money.sql", "sql/schema/06_stores.sql",
          "sql/schema/06_stores_docs.sql", "sql/schema/06_stores_docs_costing.sql",
          "sql/schema/08_trade.sql", "sql/seed/03_appcore.sql",
          "sql/seed/03_appcore_company.sql", "sql/seed/03_appcore_masterdata.sql", "sql/seed/05_documents_money.sql",
          "sql/seed/05_documents_modules.sql", "sql/seed/05_documents_forms.sql", "sql/seed/06_stores.sql",
          "sql/seed/06_stores_docs.sql", "sql/seed/06_stores_windows.sql", "sql/seed/08_trade.sql",
          "sql/seed/08_trade_pos.sql"})
        if (!s.RunSqlFile(QString::fromLatin1(f))) {
            std::fprintf(stderr, "schema %s failed\n", f);
            return false;
        }
    s.Exec(QStringLiteral("UPDATE stor_stores SET StoreCode='M1' WHERE StoreId=1"));
    // The point-of-sale invoice: may sell beyond stock, reads a barcode as one piece.
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES (304, "
                          "'304', 'فاتورة نقطة بيع', 'POS invoice', 3, -1, -1, '#####', 68, 393222, 0)"));
    // The cashier of branch 1.
    s.Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) "
                          "VALUES (90, '190', 'كاشير', 'Cashier', 1, 5)"));
    MakeCatalogue(s, 20000);
    // One category of 2,000 items (the items 1 to 2,000).
    s.Exec(QStringLiteral("INSERT INTO stor_cats (ItemCatId, ItemCatCode, ItemCatNameA, ItemCatNameL) VALUES (%1, "
                          "'B1', 'فئة كبيرة', 'Big category')").arg(BigCat));
    // Has to follow MakeCatalogue, which makes the items. The two category benchmarks check for
    // exactly 2,000 items, so the bound here and their checks go together.
    s.Exec(QStringLiteral("UPDATE stor_items SET ItemCatId=%1 WHERE ItemId<=2000").arg(BigCat));
    // seq_1_to_20 is a table of MariaDB's Sequence engine that yields the numbers 1 to 20, so this
    // adds stock rows in store 1 for items 1 to 20 only.
    s.Exec(QStringLiteral("INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock, PPrice) SELECT 1, seq, 1000000, "
                          "1000000, 1 FROM seq_1_to_20"));
    WorkDbEngine = s.Engine();
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    g_app->WorkUser().UserId = 1;
    g_app->WorkUser().UserBranch = 1;
    g_app->WorkUser().RuleId = 1;
    g_app->WorkUser().Premission = 31;
    g_app->GetSettings();
    g_app->Settings().SetValues(QStringLiteral("CurrencyDigits"), QStringLiteral("2"));
    g_app->Settings().SetValues(QStringLiteral("PosPrintOnSave"), QStringLiteral("0"));
    g_app->LoadDbStrings();
    g_helper = std::make_unique<TDocHelper>(s.Engine());
    // FDocHelper only points to the helper that g_helper owns, which is why teardown clears it
    // before the helper is released.
    FDocHelper = g_helper.get();
    registerControls();
    // Every message is answered with No and its text goes to stderr, so an unattended run does not
    // wait for someone to press a button.
    g_answers = std::make_unique<ScopedHook<TMsgBox>>(
        MsgBoxHookSlot(), [](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &, TMsgBoxDefButton,
                             TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            std::fprintf(stderr, "message: %s\n", qPrintable(Msg));
            return msbNo;
        });
    // The documents' notices come up as (answered) message boxes.
    g_prompts = std::make_unique<ScopedHook<TUserPrompts>>(UserPrompts(), UserPromptBoxes());
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    RegisterStoreDocs();
    RegisterSalePOSForms();
    RegisterSaleTouchPOSForms();
    RegisterSaleTouchPOS2Forms();
    // Gives the cashier inserted above (worker 90) for whatever type is asked. The result is null
    // when the workers' list is not registered or the worker is not a TCacheSalesMan.
    SalePurchHooks::FSelectWorkMan = [](TUserDataType) -> TCacheSalesMan * {
        auto *men = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
        return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(90)) : nullptr;
    };
    // Loaded after the big category is inserted and before the windows are made, so that the
    // category can be among those they show.
    ItemCatsList()->Load();
    g_touch1 = MakeForm<TSale_FrmSalesPOSTouch>();
    g_touch2 = MakeForm<TSale_FrmSalesPOSTouch2>();
    g_checker = MakeForm<TSale_FrmCustomerQuery>();
    // Both touch windows are handled through their common base. The rights add up to 31, the same
    // value given to the user above.
    for (TSale_FormBasePOS *f : {static_cast<TSale_FormBasePOS *>(g_touch1), static_cast<TSale_FormBasePOS *>(g_touch2)}) {
        f->Module()->SetPremissions(1 | 2 | 4 | 8 | 16);
        f->resize(1280, 800);
        f->show();
    }
    g_checker->resize(1100, 640);
    g_checker->show();
    g_touch1->activateWindow();
    QApplication::processEvents();
    return g_touch1->GetPOSDoc() && g_touch2->GetPOSDoc() && g_checker->Module();
}

// The windows go first, while the hooks, cache lists, helper and engine they were made with are
// still in place. After that each global pointer is cleared before, or together with, the object
// behind it.
void teardown()
{
    delete g_checker;
    delete g_touch2;
    delete g_touch1;
    g_checker = nullptr;
    g_touch2 = nullptr;
    g_touch1 = nullptr;
    g_prompts.reset();
    g_answers.reset();
    SalePurchHooks::FSelectWorkMan = nullptr;
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

// Asked of the window on every call and not kept, so it follows the document the window holds
// after newInvoice.
TSaleDocDetails *lines()
{
    return g_touch1->GetPOSDoc()->Items();
}

void scan(const QByteArray &Code)
{
    TVStringGrid *g = g_touch1->GridItems;
    // The target is the row just below the lines already there: with one fixed row and three
    // lines, 3 + 1 = 4, counting from 0. The column is looked up from field 2, as grid columns
    // need not follow the field order.
    ScanIntoGrid(g, g_touch1->GridManager()->FieldIndexToGridCol(2), lines()->Count() + g->FixedRows(), Code);
}

void newInvoice()
{
    // The cell editor is closed before the document under it is given up.
    g_touch1->GridItems->HideEditor();
    g_touch1->DoCancelNewDoc();
    QApplication::processEvents();
}

void BM_Touch1ScanToLineShown(benchmark::State &State)
{
    int it = 0;
    newInvoice();
    // A trial scan outside the measured pairs: if it makes no line the benchmark stops here, and
    // otherwise the line is dropped so that the series starts on an empty invoice.
    scan(PosScanCode(0));
    if (lines()->Count() != 1) {
        State.SkipWithError("a scanned code made no line");
        return;
    }
    newInvoice();
    TPair p;
    // Both sides read the same code through the shared counter, which moves only in the third
    // step, after the pair is done.
    p.Iterate(
        State, [&] { RawRows(raw(), CatalogueScanSql(PosScanCode(it))); },
        [&] {
            const int before = lines()->Count();
            scan(PosScanCode(it));
            if (lines()->Count() != before + 1)
                std::fprintf(stderr, "a scan made no line\n");
        },
        [&] {
            ++it;
            if (lines()->Count() >= 20)
                newInvoice();
        });
    State.counters["raw_p95_ms"] = Percentile(p.Raw, 0.95) * 1e3;
    State.counters["ours_p95_ms"] = Percentile(p.Ours, 0.95) * 1e3;
    const double rp = Percentile(p.Raw, 0.95);
    // The samples are in seconds, hence the 1e3 above. For example, 0.0004 s raw and 0.0012 s ours
    // give 0.4 ms, 1.2 ms and a ratio of 3. A raw time of zero gives 0 and avoids the division.
    State.counters["p95_ratio"] = rp > 0 ? Percentile(p.Ours, 0.95) / rp : 0;
}

// In MySQL's dialect & binds tighter than =, unlike in C++, so the condition means (UnitFlag & 4)
// = 4: a flag of 6 passes, a flag of 3 does not. BINARY orders the names by their bytes and not by
// the collation.
const QByteArray CatItemsSql = QByteArrayLiteral(
    "SELECT si.ItemId, si.ItemCode, si.ItemNameL, siu.Price1 FROM stor_items AS si JOIN stor_it_units AS siu ON "
    "siu.ItemId=si.ItemId AND (siu.UnitFlag & 4 = 4) WHERE si.ItemCatId=900 ORDER BY BINARY si.ItemNameL");

void BM_Touch1Category2000Listed(benchmark::State &State)
{
    QListView *cats = g_touch1->LstCats;
    int row = -1;
    // The category's id is kept in the model under Qt::UserRole + 1. A row of -1 after the loop
    // means that the category is not listed.
    for (int r = 0; r < g_touch1->CatsModel->rowCount(); ++r)
        if (g_touch1->CatsModel->index(r, 0).data(Qt::UserRole + 1).toInt() == BigCat)
            row = r;
    if (row < 0) {
        State.SkipWithError("no big category");
        return;
    }
    // LstCatsClick takes no argument, so the category is selected beforehand, outside the measured
    // part.
    cats->setCurrentIndex(g_touch1->CatsModel->index(row, 0));
    TPair p;
    p.Iterate(
        State, [&] { RawRows(raw(), CatItemsSql); },
        [&] {
            // The same category is clicked on every pass, so the remembered one is cleared first
            // and cannot match it.
            g_touch1->LastItemCat = 0;
            g_touch1->LstCatsClick();
            // repaint() paints at once, where update() would only queue the painting until after
            // the measured step.
            g_touch1->LstCatItems->repaint();
            if (g_touch1->CatItemsModel->rowCount() != 2000)
                std::fprintf(stderr, "%d items listed\n", g_touch1->CatItemsModel->rowCount());
        });
}

void BM_Touch2FirstItemPage(benchmark::State &State)
{
    TPair p;
    p.Iterate(
        State,
        [&] { RawRows(raw(), "SELECT ItemId, ItemNameL FROM stor_items WHERE ItemCatId=900 ORDER BY BINARY ItemCode"); },
        [&] {
            g_touch2->CatButtonClick(BigCat);
            g_touch2->PanItems->repaint();
            // The list must hold the whole category, while the panel needs only one button, since
            // buttons are made for a page and not for all 2,000 items.
            if (g_touch2->LstCatItems.Count() != 2000 || g_touch2->PageButtons(g_touch2->PanItems).isEmpty())
                std::fprintf(stderr, "no item page\n");
        });
}

void BM_PriceCheckerCodeToPrice(benchmark::State &State)
{
    int it = 0;
    TPair p;
    p.Iterate(
        State, [&] { RawRows(raw(), CatalogueScanSql(PosScanCode(it))); },
        [&] {
            // The code is handed over as text in one call, with no key events, unlike the scans
            // into the grid.
            g_checker->SearchForItem(QString::fromLatin1(PosScanCode(it)));
            g_checker->repaint();
            if (g_checker->lblPrice->text().isEmpty())
                std::fprintf(stderr, "no price shown\n");
        },
        [&] { ++it; });
    State.counters["raw_p95_ms"] = Percentile(p.Raw, 0.95) * 1e3;
    State.counters["ours_p95_ms"] = Percentile(p.Ours, 0.95) * 1e3;
}

// With 401 samples about 20 lie above the 95th percentile. With 51 only two or three would, and
// those two benchmarks report no percentile.
BENCHMARK(BM_Touch1ScanToLineShown)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Touch1Category2000Listed)->Iterations(51)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Touch2FirstItemPage)->Iterations(51)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceCheckerCodeToPrice)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication is constructed, because the platform plugin is chosen there.
    // A value already set is kept, so the windows can be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made before Main is entered, since setup creates widgets and Qt allows none without an
    // application object.
    QApplication app(argc, argv);
    return Main(argc, argv, g_server, setup, teardown);
}
