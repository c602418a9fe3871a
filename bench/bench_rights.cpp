// Opening the keyboard till as a cashier against opening it as the owner, offscreen, in the
// same run on the same server and connection: the window asked for by its class through the
// helper (the rights check of the logged-in user's role, the window made, shown and closed
// again). The owner's opening is the baseline: the cashier's role holds rights on the till
// (use, add and print, as the roles window writes them), read at log-in like the owner's, so
// its check must cost nothing more and send no statement of its own. The statements each
// opening sends are counted too.

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppRecordSets.h"
#include "controls/MsgBox.h"
#include "controls/RegisterControls.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
#include "documents/UserPrompts.h"
#include "documents/forms/UserPromptBoxes.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreModule.h"
#include "trade/SaleModule.h"
#include "trade/forms/SalePOSForms.h"

namespace {

using namespace bench;

constexpr int OwnerRole = 1;
constexpr int CashierRole = 3;

TBenchServer g_server;
std::unique_ptr<TAppHelper> g_app;
std::unique_ptr<TDocHelper> g_helper;
std::unique_ptr<ScopedHook<TMsgBox>> g_answers;
std::unique_ptr<ScopedHook<TUserPrompts>> g_prompts;
// The rights lists of the two roles, each read once as the log-in reads it.
std::unique_ptr<TSimpleStringList> g_rights[2];

// A role's rights list as the log-in fills it, from the same named statement.
std::unique_ptr<TSimpleStringList> rightsOf(TBenchServer &S, int Role)
{
    auto l = std::make_unique<TSimpleStringList>();
    QFile f(QStringLiteral(DUKANOR_SOURCE_DIR "/sql/Query/Help_UserForms.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return l;
    const QString sql = SFormat(QString::fromUtf8(f.readAll()), QStringLiteral("$RuleId"), {Role});
    if (auto rs = S.Engine()->CreateRecordSet(QString(), sql))
        for (qint64 r = 0; r < RowCountOf(*rs); ++r)
            l->AddData(RsText(*rs, r, 0), RsInt(*rs, r, 1));
    return l;
}

bool setup(TBenchServer &s)
{
    for (const char *f :
         {"sql/schema/03_appcore.sql", "sql/schema/03_appcore_company.sql", "sql/schema/03_appcore_masterdata.sql",
          "sql/schema/05_documents.sql", "sql/schema/05_documents_money.sql", "sql/schema/06_stores.sql",
          "sql/schema/06_stores_docs.sql", "sql/schema/06_stores_docs_costing.sql", "sql/schema/08_trade.sql",
          "sql/seed/03_appcore.sql", "sql/seed/03_appcore_company.sql", "sql/seed/03_appcore_masterdata.sql",
          "sql/seed/05_documents_money.sql", "sql/seed/05_documents_modules.sql", "sql/seed/05_documents_forms.sql",
          "sql/seed/06_stores.sql", "sql/seed/06_stores_docs.sql", "sql/seed/06_stores_windows.sql",
          "sql/seed/08_trade.sql", "sql/seed/08_trade_pos.sql", "sql/seed/11_admin_rights.sql"})
        if (!s.RunSqlFile(QString::fromLatin1(f))) {
            std::fprintf(stderr, "schema %s failed\n", f);
            return false;
        }
    s.Exec(QStringLiteral("INSERT INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, "
                          "StoreEffect, CustEffect, DocNoFormat, OtherOptions, GridOptions, DocCounter) VALUES (304, "
                          "'304', 'فاتورة نقطة بيع', 'POS invoice', 3, -1, -1, '#####', 68, 393222, 0)"));
    s.Exec(QStringLiteral("INSERT INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId) "
                          "VALUES (90, '190', 'كاشير', 'Cashier', 1, 5)"));
    // The cashier's rights on the till as the roles window stores them: use, add and print.
    s.Exec(QStringLiteral("UPDATE admn_forms SET Rules='_@S' WHERE FormId=3024"));
    WorkDbEngine = s.Engine();
    g_app = std::make_unique<TAppHelper>();
    g_app->SetDbEngine(s.Engine());
    g_app->SetLang(loLatin);
    g_app->WorkUser().UserId = 1;
    g_app->WorkUser().UserBranch = 1;
    g_app->GetSettings();
    g_app->Settings().SetValues(QStringLiteral("CurrencyDigits"), QStringLiteral("2"));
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
    g_prompts = std::make_unique<ScopedHook<TUserPrompts>>(UserPrompts(), UserPromptBoxes());
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    RegisterStoreDocs();
    RegisterSalePOSForms();
    g_rights[0] = rightsOf(s, OwnerRole);
    g_rights[1] = rightsOf(s, CashierRole);
    if (g_rights[0]->Values(QStringLiteral("TSale_FrmSalesPOS")) != QStringLiteral("_")
        || g_rights[1]->Values(QStringLiteral("TSale_FrmSalesPOS")) != QStringLiteral("S")) {
        std::fprintf(stderr, "the roles' rights on the till are not as stored\n");
        return false;
    }
    return true;
}

void teardown()
{
    g_rights[0].reset();
    g_rights[1].reset();
    g_prompts.reset();
    g_answers.reset();
    CacheManager().Reset();
    FDocHelper = nullptr;
    g_helper.reset();
    g_app.reset();
    WorkDbEngine = nullptr;
}

// The till opened by its class as the role's user, then closed; false when it did not open.
bool openTill(int Role)
{
    TUser &u = g_app->WorkUser();
    u.RuleId = Role;
    // The role's list stands in for the one read at its user's log-in.
    std::swap(u.Premissions, g_rights[Role == OwnerRole ? 0 : 1]);
    QWidget *w = g_app->ShowFormX(QStringLiteral("TSale_FrmSalesPOS"), nullptr);
    QApplication::processEvents();
    std::swap(u.Premissions, g_rights[Role == OwnerRole ? 0 : 1]);
    const bool opened = w != nullptr && u.Premission == (Role == OwnerRole ? 31 : 19);
    delete w;
    QApplication::processEvents();
    return opened;
}

void BM_OpenTillCashierVsOwner(benchmark::State &State)
{
    if (!openTill(OwnerRole) || !openTill(CashierRole)) {
        State.SkipWithError("the till did not open with the role's rights");
        return;
    }
    State.counters["owner_statements"] = double(g_server.StatementsOf([] { openTill(OwnerRole); }));
    State.counters["cashier_statements"] = double(g_server.StatementsOf([] { openTill(CashierRole); }));
    TPair p;
    p.Iterate(
        State,
        [] {
            if (!openTill(OwnerRole))
                std::fprintf(stderr, "the owner's till did not open\n");
        },
        [] {
            if (!openTill(CashierRole))
                std::fprintf(stderr, "the cashier's till did not open\n");
        });
}

BENCHMARK(BM_OpenTillCashierVsOwner)->Iterations(101)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Main(argc, argv, g_server, setup, teardown);
}
