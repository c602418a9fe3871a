// The keyboard point of sale, offscreen, against hand-written Connector/C forms on the same
// server and connection in the same run:
//  - a barcode scanned into the line grid (the characters and the Enter of the reader
//    delivered to the grid's cell, the line made, the totals shown and the grid painted)
//    against one joined read of what the line shows (median and 95th percentile of both);
//  - F5 released on a 20-line sale (the amount due booked as cash, the save, the new empty
//    invoice shown and the grid painted) against one transaction writing the same rows.
//
// The catalogue: 20,000 items with 3 units and 2 barcodes each (bench/BenchSupport).

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "PosScan.h"
#include "appcore/AppBaseHelper.h"
#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "controls/VirtualKeys.h"
#include "controls/RegisterControls.h"
#include "controls/grid/VStringGrid.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
#include "documents/UserPrompts.h"
#include "documents/forms/UserPromptBoxes.h"
#include "foundation/ScopedHook.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreDocGrid.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/forms/SalePOSForms.h"

namespace {

using namespace bench;

constexpr int Lines = 20;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;
std::unique_ptr<ScopedHook<TMsgBox>> g_answers;
std::unique_ptr<ScopedHook<TUserPrompts>> g_prompts;
TSale_FrmSalesPOS *g_form = nullptr;

MYSQL *raw()
{
    return g_server.Raw();
}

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
    FDocHelper = g_helper.get();
    registerControls();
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
    SalePurchHooks::FSelectWorkMan = [](TUserDataType) -> TCacheSalesMan * {
        auto *men = dynamic_cast<TCacheListWorkers *>(CacheManager().GetListByKey(ckWorkers));
        return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(90)) : nullptr;
    };
    g_form = MakeForm<TSale_FrmSalesPOS>();
    // Every right on the window (the bench has no roles).
    g_form->Module()->SetPremissions(1 | 2 | 4 | 8 | 16);
    g_form->resize(1100, 640);
    g_form->show();
    g_form->activateWindow();
    QApplication::processEvents();
    return g_form->GetPOSDoc() != nullptr;
}

void teardown()
{
    delete g_form;
    g_form = nullptr;
    g_prompts.reset();
    g_answers.reset();
    SalePurchHooks::FSelectWorkMan = nullptr;
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

TSaleDocDetails *lines()
{
    return g_form->GetPOSDoc()->Items();
}

int g_forcedPaints = 0;

void scan(const QByteArray &Code)
{
    TVStringGrid *g = g_form->GridItems;
    if (!ScanIntoGrid(g, g_form->GridManager()->FieldIndexToGridCol(2), lines()->Count() + g->FixedRows(), Code))
        ++g_forcedPaints;
}

// F5 pressed and released: the keyboard listener's two messages to the window (an offscreen
// window is never the active one the listener sends to), the key acting on the second.
void pressF5()
{
    const qint64 down = 1, up = down | (qint64(1) << 30) | (qint64(1) << 31);
    PostAppMessage(g_form, AppMsg::FunctionKey, VK::F5, down);
    PostAppMessage(g_form, AppMsg::FunctionKey, VK::F5, up);
    QCoreApplication::sendPostedEvents(g_form, AppMessageEvent::eventType());
    QApplication::processEvents();
    g_form->GridItems->repaint();
}

// A new empty invoice (untimed).
void newInvoice()
{
    g_form->GridItems->HideEditor();
    // The window's own start-again: no question about the lines.
    g_form->DoCancelNewDoc();
    QApplication::processEvents();
    if (lines()->Count() != 0)
        std::fprintf(stderr, "no new invoice\n");
}

double qtyOf(int Iteration)
{
    return 2 + (Iteration % 3);
}

double priceOf(int Line)
{
    return 4.0 + Line * 0.25;
}

// Twenty lines of the items 1.. in the window's invoice (untimed).
bool enterLines(int Iteration)
{
    TSaleDoc *d = g_form->GetPOSDoc();
    for (int i = 0; i < Lines; ++i) {
        TStoreDetItem *l = d->Items()->Add(quint32(1 + i));
        if (!l)
            return false;
        l->SetUnitQty(Money::fromDouble(qtyOf(Iteration)));
        l->SetUnitPrice(priceOf(i));
    }
    QApplication::processEvents();
    if (d->Items()->Count() != Lines)
        std::fprintf(stderr, "%d lines\n", int(d->Items()->Count()));
    return d->Items()->Count() == Lines;
}

// The hand-written save of the same sale.
void rawInvoice(int Iteration)
{
    RawSaleInvoice(raw(), 304, 90, Lines, qtyOf(Iteration), priceOf);
}

void BM_PosScanToLineShown(benchmark::State &State)
{
    int it = 0;
    newInvoice();
    scan(PosScanCode(0));
    if (lines()->Count() != 1) {
        State.SkipWithError("a scanned code made no line");
        return;
    }
    newInvoice();
    State.counters["raw_statements"] =
        double(g_server.StatementsOf([&] { RawRows(raw(), CatalogueScanSql(PosScanCode(1))); }));
    State.counters["our_statements"] = double(g_server.StatementsOf([&] { scan(PosScanCode(1)); }));
    newInvoice();
    g_forcedPaints = 0;
    TPair p;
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
            // A fresh invoice every twenty lines, untimed.
            if (lines()->Count() >= Lines)
                newInvoice();
        });
    State.counters["raw_p95_ms"] = Percentile(p.Raw, 0.95) * 1e3;
    State.counters["ours_p95_ms"] = Percentile(p.Ours, 0.95) * 1e3;
    const double rp = Percentile(p.Raw, 0.95);
    State.counters["p95_ratio"] = rp > 0 ? Percentile(p.Ours, 0.95) / rp : 0;
    // Scans whose line the event loop did not paint by itself (painted by a forced repaint).
    State.counters["forced_paints"] = g_forcedPaints;
}

void BM_PosF5ToNewInvoice20(benchmark::State &State)
{
    newInvoice();
    int it = 0;
    const qint64 before = RawValue(raw(), "SELECT COUNT(*) FROM docs WHERE DocTypeId=304");
    for (int warm = 0; warm < 2; ++warm) {
        rawInvoice(0);
        if (!enterLines(0)) {
            State.SkipWithError("the lines were not entered");
            return;
        }
        pressF5();
    }
    if (RawValue(raw(), "SELECT COUNT(*) FROM docs WHERE DocTypeId=304") != before + 4 || lines()->Count() != 0) {
        State.SkipWithError("F5 did not save and start a new invoice");
        return;
    }
    TPair p;
    p.Warm = false;
    p.Iterate(
        State, [&] { rawInvoice(it); },
        [&] {
            pressF5();
            if (lines()->Count() != 0 || g_form->GetPOSDoc()->DocId() != 0)
                std::fprintf(stderr, "F5 did not end in a new invoice\n");
        },
        [&] {
            ++it;
            if (lines()->Count() == 0 && !enterLines(it))
                std::fprintf(stderr, "the lines were not entered\n");
        });
}

BENCHMARK(BM_PosScanToLineShown)->Iterations(401)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PosF5ToNewInvoice20)->Iterations(201)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Main(argc, argv, g_server, setup, teardown);
}
