// The program's start on a current company (made by the new-company script, started once
// by this build, the demo user logged in silently as a workstation does):
//  - the start-up's upgrade phase after the log-in: the marks of the finished steps read,
//    the procedures compared in one read, the code keys read, the old commit marks deleted
//    and the units looked at for open secrets; against the same reads and the DELETE
//    written by hand through MariaDB Connector/C;
//  - reported beside it: the statements of a whole start (connection, log-in, main window
//    and the upgrade phase, as the server counts them on the program's connection) and the
//    statements and time of every step run in full, as a new build's first start runs them.

#include <QApplication>
#include <cstdio>

#include "BenchSupport.h"
#include "ProgramStart.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppConsts.h"
#include "appcore/StartUp.h"
#include "appcore/UserPassword.h"
#include "appcore/login/Login.h"
#include "appcore/mainwin/BaseMainForm.h"
#include "controls/MsgBox.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/resources/ResEngine.h"

extern const char *const DukanorSourceFingerprint;

namespace {

using namespace bench;

TBenchServer g_server;
const QString kCompany = AppConsts::DbId + QStringLiteral("startbench");
std::unique_ptr<TProgramSession> g_session;
TGnrl_FrmBaseMain *g_main = nullptr;
qint64 g_startStatements = 0, g_everyStepStatements = 0;
double g_everyStepMs = 0;

qint64 programStatements()
{
    TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
    return e ? e->GetValue(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"), 1).toLongLong() : 0;
}

void stopProgram()
{
    delete g_main;
    g_main = nullptr;
    SetApplicationMainForm(nullptr);
    g_session.reset();
    FreeDocHelper();
    for (int i = 0; i < CacheManager().Count(); ++i)
        CacheManager().Items(i)->Clear();
    ResetStartUpValues();
}

// A start as main() makes it; the statements it sent.
qint64 startProgram()
{
    g_session = std::make_unique<TProgramSession>();
    bool ended = false;
    if (!g_session->Start(QStringList(), ended))
        return -1;
    g_main = g_session->ShowMainWindow();
    QCoreApplication::processEvents();
    return programStatements() - 1;
}

bool setup(TBenchServer &s)
{
    // The company as the new-company window makes it, with a user of branch 1.
    const QString script = TResEngine(QStringLiteral(DUKANOR_SQL_LIB_FILE)).LoadSql(QStringLiteral("makeDb_Dukanor"));
    if (script.isEmpty() || s.Engine()->ExecuteScript(SFormat(script, QStringLiteral("$DbName"), {kCompany})) < 0)
        return false;
    TUserPassword::SetIterations(TUserPassword::MinIterations);
    const QString salt = TUserPassword::NewSalt();
    s.Exec(QStringLiteral("INSERT INTO %1.admn_users (UserName, UserPassword, UserSalt, RuleId, BranchId, UserRealName) "
                          "VALUES ('bench', '%2', '%3', 1, 1, 'Bench user')")
               .arg(kCompany, TUserPassword::Hash(QStringLiteral("bench-pw-1"), salt), salt));
    // The workstation's configuration: the server, the company and the silent log-in.
    if (!AppLocalConfig)
        AppLocalConfig = new TLocalConfig();
    const std::pair<const char *, QString> cfg[] = {
        {"SERVER", QStringLiteral("127.0.0.1")},
        {"Port", QString::number(s.Engine()->Port())},
        {"DbUser", s.Engine()->UserName()},
        {"DbPass", s.Engine()->Passward()},
        {"LastDb", kCompany},
        {"Silent", QStringLiteral("1")},
        {"u", QStringLiteral("bench")},
        {"p", QStringLiteral("bench-pw-1")},
        {"NoBackImg", QStringLiteral("1")},
    };
    for (const auto &[k, v] : cfg)
        AppLocalConfig->SetValue(QLatin1String(k), v);
    RegisterProgramSubsystems();
    // A message or the log-in window would wait for a person: said on stderr instead.
    SetMsgBoxHook([](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &, TMsgBoxDefButton,
                          TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        std::fprintf(stderr, "message: %s\n", qPrintable(Msg));
        return msbOk;
    });
    FLoginDialogFunc = [](TAppBaseHelper *) {
        std::fprintf(stderr, "the silent log-in failed\n");
        return false;
    };
    // The first start of this build runs every step and marks them.
    if (startProgram() < 0)
        return false;
    stopProgram();
    g_startStatements = startProgram();
    if (g_startStatements < 0)
        return false;
    // Every step in full, as the first start of a new build runs them.
    const qint64 before = programStatements();
    g_everyStepMs = TimeIt([] { RunUpgradeSteps(); }) * 1000;
    g_everyStepStatements = programStatements() - before - 1;
    s.Exec(QStringLiteral("USE %1").arg(kCompany));
    return true;
}

void teardown() { stopProgram(); }

// The same reads and the DELETE by hand, on the bench's own connection.
void rawLooks()
{
    MYSQL *raw = g_server.Raw();
    RawValue(raw, "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                  "TABLE_NAME='admn_upgrade_marks'");
    RawRows(raw, "SELECT Mark FROM admn_upgrade_marks");
    RawRows(raw, "SELECT ROUTINE_NAME, MD5(ROUTINE_DEFINITION) FROM information_schema.ROUTINES WHERE "
                 "ROUTINE_SCHEMA=DATABASE() AND ROUTINE_TYPE='PROCEDURE'");
    RawExec(raw, "BEGIN");
    RawExec(raw, "DELETE FROM docs_commit_marks WHERE MarkTime < NOW() - INTERVAL 7 DAY");
    RawExec(raw, "COMMIT");
    RawRows(raw, "SELECT TABLE_NAME, INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() AND "
                 "NON_UNIQUE=0 AND INDEX_NAME IN ('UX_stor_items_code', 'UX_stor_items_barcode', "
                 "'UX_sal_customers_code')");
    RawRows(raw, "SELECT Developer, Simulation, Production FROM zatca_egs_data");
}

void BM_StartUpLooks(benchmark::State &State)
{
    const QString build = QString::fromLatin1(DukanorSourceFingerprint);
    qint64 ours = 0;
    const qint64 raw = g_server.StatementsOf(rawLooks);
    {
        const qint64 before = programStatements();
        RunUpgradeStepsOnce(build);
        ours = programStatements() - before - 1;
    }
    TPair pair;
    pair.Iterate(State, rawLooks, [&build] { RunUpgradeStepsOnce(build); });
    State.counters["statements_ours"] = double(ours);
    State.counters["statements_raw"] = double(raw);
    State.counters["start_statements"] = double(g_startStatements);
    State.counters["every_step_statements"] = double(g_everyStepStatements);
    State.counters["every_step_ms"] = g_everyStepMs;
}
BENCHMARK(BM_StartUpLooks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return Main(argc, argv, g_server, setup, teardown, false);
}
