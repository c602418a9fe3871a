// Logging in to a second company after a first: File > Log Off on company A (its lists read,
// as a day's work leaves them) and the log-in to company B, every cached list then read again
// from B (workers, salesmen, stores, safes, bank accounts, price lists, document types and
// the rest) with the user's lists; against the first log-in to B, the same log-in and the
// same lists read with nothing cached, as a program that has just started does it. Both
// companies are made by the new-company script and set up at their first log-in.

#include <QApplication>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "ProgramStart.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/StartUp.h"
#include "appcore/UserPassword.h"
#include "appcore/login/Login.h"
#include "controls/MsgBox.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/resources/ResEngine.h"

namespace {

using namespace bench;

TBenchServer g_server;
const QString kFirst = AppConsts::DbId + QStringLiteral("logoffbench_a");
const QString kSecond = AppConsts::DbId + QStringLiteral("logoffbench_b");
const QString kPassword = QStringLiteral("bench-pw-1");
std::unique_ptr<TProgramSession> g_session;
QString g_target;
qint64 g_lists = 0;

bool makeCompany(TBenchServer &s, const QString &Db)
{
    const QString script = TResEngine(QStringLiteral(DUKANOR_SQL_LIB_FILE)).LoadSql(QStringLiteral("makeDb_Dukanor"));
    if (script.isEmpty() || s.Engine()->ExecuteScript(SFormat(script, QStringLiteral("$DbName"), {Db})) < 0)
        return false;
    const QString salt = TUserPassword::NewSalt();
    s.Exec(QStringLiteral("INSERT INTO %1.admn_users (UserName, UserPassword, UserSalt, RuleId, BranchId, UserRealName) "
                          "VALUES ('bench', '%2', '%3', 1, 1, 'Bench user')")
               .arg(Db, TUserPassword::Hash(kPassword, salt), salt));
    return true;
}

// Every cached list read, with the user's lists: what the windows of a day's work read
// (users, branches, workers and their kinds, document types and flags, currencies, payment
// methods, the chart and its lists, attachment kinds, the sales lists from VAT to price
// lists, safes and bank accounts, the voucher parties).
void readLists()
{
    static const quint32 keys[] = {1,   2,   3,   4,   6,   7,   10,  11,  101, 102, 103, 104, 105, 106, 150, 301,
                                   302, 303, 304, 305, 306, 307, 308, 309, 501, 502, 503, 504, 510, 511, 512};
    for (quint32 k : keys)
        if (TCacheList *l = CacheManager().FindListByKey(k))
            l->EnsureLoaded();
    for (int i = 0; i < CacheManager().Count(); ++i)
        CacheManager().Items(i)->EnsureLoaded();
    AppBaseHelper->GetHelperUser();
}

// The log-in window's log-in to a company and what follows it: the settings and the company.
void logIn(const QString &Db)
{
    AppBaseHelper->ChkUser(Db, QStringLiteral("bench"), kPassword);
    AppBaseHelper->GetSettings();
    AppBaseHelper->LoadCompany();
}

bool setup(TBenchServer &s)
{
    TUserPassword::SetIterations(TUserPassword::MinIterations);
    if (!makeCompany(s, kFirst) || !makeCompany(s, kSecond))
        return false;
    if (!AppLocalConfig)
        AppLocalConfig = new TLocalConfig();
    const std::pair<const char *, QString> cfg[] = {
        {"SERVER", QStringLiteral("127.0.0.1")},
        {"Port", QString::number(s.Engine()->Port())},
        {"DbUser", s.Engine()->UserName()},
        {"DbPass", s.Engine()->Passward()},
        {"LastDb", kFirst},
        {"Silent", QStringLiteral("0")},
        {"NoBackImg", QStringLiteral("1")},
    };
    for (const auto &[k, v] : cfg)
        AppLocalConfig->SetValue(QLatin1String(k), v);
    RegisterProgramSubsystems();
    SetMsgBoxHook([](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &, TMsgBoxDefButton,
                     TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        std::fprintf(stderr, "message: %s\n", qPrintable(Msg));
        return msbOk;
    });
    // The log-in window: the company chosen, the bench user's name and password.
    g_target = kFirst;
    FLoginDialogFunc = [](TAppBaseHelper *Helper) { return Helper->ChkUser(g_target, QStringLiteral("bench"), kPassword); };
    g_session = std::make_unique<TProgramSession>();
    bool ended = false;
    if (!g_session->Start(QStringList(), ended))
        return false;
    TProgramSession::UpgradeDatabase();
    g_target = kSecond;
    if (!AppBaseHelper->DoLogOff(nullptr))
        return false;
    TProgramSession::UpgradeDatabase();
    readLists();
    g_lists = CacheManager().Count();
    return AppBaseHelper->SettingValue(QStringLiteral("NewCompanySetUp")) == QLatin1String("1");
}

void teardown()
{
    g_session.reset();
    FreeDocHelper();
    ResetStartUpValues();
}

void BM_SecondCompanyLogIn(benchmark::State &State)
{
    std::vector<double> first, second;
    for (auto _ : State) {
        // Company A logged in to, its lists read; then File > Log Off into B.
        g_target = kFirst;
        AppBaseHelper->DoLogOff(nullptr);
        readLists();
        g_target = kSecond;
        const double s = TimeIt([] {
            AppBaseHelper->DoLogOff(nullptr);
            readLists();
        });
        // The first log-in to B: nothing read yet.
        AppBaseHelper->ForgetCompanyData();
        const double f = TimeIt([] {
            logIn(kSecond);
            readLists();
        });
        second.push_back(s);
        first.push_back(f);
        State.SetIterationTime(s);
    }
    const double s = Median(second), f = Median(first);
    State.counters["second_ms"] = s * 1000;
    State.counters["first_ms"] = f * 1000;
    State.counters["ratio"] = f > 0 ? s / f : 0;
    State.counters["lists"] = double(g_lists);
}
BENCHMARK(BM_SecondCompanyLogIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return Main(argc, argv, g_server, setup, teardown, false);
}
