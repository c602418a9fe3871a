// Connection and log-in of the application helper: the server's address and account,
// connecting the data module's engine, the log-in (silent or through the window), the
// user check with the role's rights, the database's identity and version, the working
// database, the clock check, the database list, the database error handler with its
// reconnection loop, and log-off.

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTime>
#include <cmath>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppConsts.h"
#include "appcore/AppRecordSets.h"
#include "appcore/DataModule.h"
#include "appcore/UserPassword.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/admin/ExecLongQuery.h"
#include "controls/AppMessage.h"
#include "appcore/forms/BaseForm.h"
#include "appcore/login/Login.h"
#include "appcore/login/LoginTexts.h"
#include "controls/MsgBox.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/config/RegistrySettings.h"
#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"

using namespace AppConsts;

std::function<bool(TAppBaseHelper *Helper)> FLoginDialogFunc;
std::function<QDateTime()> WorkstationClock = [] { return QDateTime::currentDateTime(); };
std::function<bool(const QDateTime &)> SetWorkstationClock;
bool AppTerminateRequested = false;

void AppTerminate()
{
    AppTerminateRequested = true;
    QCoreApplication::exit(1);
}

namespace {
const QString kDatabases = QStringLiteral("Databases");
const QString kEncPrefix = QStringLiteral("#..#");
// An empty value is stored as these three characters before scrambling.
const QByteArray kEmptyMark = QByteArray("\t\n\r");

// Day number of the program (day 0 = 30 December 1899) of a date.
int dayNumber(const QDate &d)
{
    return int(QDate(1899, 12, 30).daysTo(d));
}

// A name that may be put into a statement as a database name.
bool isSafeDbName(const QString &Name)
{
    if (Name.isEmpty() || Name.size() > 64)
        return false;
    for (QChar c : Name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}

QString text(const TLoginText &t)
{
    return AppBaseHelper && AppBaseHelper->Lang() == loLatin ? t.Latin : t.Arabic;
}

// The base window the user works in: the active window itself, or the active child
// window of the main window's work area.
TSimpleBaseForm *ActiveBaseForm()
{
    QWidget *w = QApplication::activeWindow();
    if (auto *f = qobject_cast<TSimpleBaseForm *>(w))
        return f;
    if (auto *area = w ? w->findChild<QMdiArea *>() : nullptr)
        if (QMdiSubWindow *sub = area->activeSubWindow())
            return qobject_cast<TSimpleBaseForm *>(sub->widget());
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------
// Server settings

TCryptKey TAppBaseHelper::MachineCryptKey()
{
    const QByteArray m = GetMachineName().toUtf8().leftJustified(6, ' ');
    auto word = [&m](int i) { return quint16((quint8(m.at(i)) << 8) | quint8(m.at(i + 1))); };
    TCryptKey k;
    k.Multiplier = word(0) | 1;
    k.Increment = word(2);
    k.Initial = word(4);
    return k;
}

QByteArray TAppBaseHelper::DoEncrypt(const QString &S)
{
    const QByteArray plain = S.isEmpty() ? kEmptyMark : S.toUtf8();
    return kEncPrefix.toLatin1() + TextEncrypt(plain, MachineCryptKey());
}

QString TAppBaseHelper::ChekEncrypt(const QByteArray &S, const std::function<void(const QString &)> &CallBack)
{
    if (S.startsWith(kEncPrefix.toLatin1())) {
        const QByteArray plain = TextDecrypt(S.mid(kEncPrefix.size()), MachineCryptKey());
        return plain == kEmptyMark ? QString() : QString::fromUtf8(plain);
    }
    const QString plain = QString::fromUtf8(S);
    if (!plain.isEmpty() && CallBack)
        CallBack(plain);
    return plain;
}

QString TAppBaseHelper::readServerValue(const QString &LocalValue, const QString &RegName,
                                        void (TAppBaseHelper::*Setter)(const QString &))
{
    if (!LocalValue.isEmpty())
        return LocalValue;
    if (!FReg)
        return QString();
    const QByteArray stored = FReg->GetSetting(FAppRegKey, kDatabases, RegName, QByteArray(), 100 + 4);
    return ChekEncrypt(stored, [this, Setter](const QString &v) { (this->*Setter)(v); });
}

void TAppBaseHelper::writeServerValue(const QString &RegName, const QString &Value)
{
    if (FReg)
    {
        const QByteArray stored = DoEncrypt(Value);
        FReg->SaveSetting(FAppRegKey, kDatabases, RegName, stored, int(stored.size()));
    }
}

QString TAppBaseHelper::GetServerName()
{
    return readServerValue(FLocalConfig ? FLocalConfig->DbServer() : QString(), QStringLiteral("SERVER"),
                           &TAppBaseHelper::SetServerName);
}
QString TAppBaseHelper::GetServerUser()
{
    return readServerValue(FLocalConfig ? FLocalConfig->DbUser() : QString(), QStringLiteral("DbUser"),
                           &TAppBaseHelper::SetServerUser);
}
QString TAppBaseHelper::GetServerPassword()
{
    return readServerValue(FLocalConfig ? FLocalConfig->DbPass() : QString(), QStringLiteral("DbPass"),
                           &TAppBaseHelper::SetServerPassword);
}
QString TAppBaseHelper::GetLastDb()
{
    return readServerValue(FLocalConfig ? FLocalConfig->LastDb() : QString(), QStringLiteral("LastDb"),
                           &TAppBaseHelper::SetLastDb);
}
int TAppBaseHelper::GetServerPort()
{
    // The local configuration answers 3306 for a missing port; only a port it holds counts.
    const bool hasLocal = FLocalConfig && !FLocalConfig->GetValue(QStringLiteral("Port")).isEmpty();
    const int local = hasLocal ? FLocalConfig->DbPort() : 0;
    if (local != 0)
        return local;
    return FReg ? FReg->GetSetting(FAppRegKey, kDatabases, QStringLiteral("Port"), 3306) : 3306;
}
void TAppBaseHelper::SetServerName(const QString &Value) { writeServerValue(QStringLiteral("SERVER"), Value); }
void TAppBaseHelper::SetServerUser(const QString &Value) { writeServerValue(QStringLiteral("DbUser"), Value); }
void TAppBaseHelper::SetServerPassword(const QString &Value) { writeServerValue(QStringLiteral("DbPass"), Value); }
void TAppBaseHelper::SetLastDb(const QString &Value)
{
    writeServerValue(QStringLiteral("LastDb"), Value);
    // The local configuration is read first: a last database it holds (the one the demo's
    // set-up wrote, or one typed in) would propose that company at every log-in after this
    // one. It follows the database logged in to, in memory and in its file.
    if (!FLocalConfig || Value.isEmpty())
        return;
    const QString local = FLocalConfig->LastDb();
    if (local.isEmpty() || local.compare(Value, Qt::CaseInsensitive) == 0)
        return;
    FLocalConfig->SetValue(QStringLiteral("LastDb"), Value);
    if (!FLocalConfig->WorkFile().isEmpty())
        FLocalConfig->Save();
}
void TAppBaseHelper::SetServerPort(int Value)
{
    if (FReg)
        FReg->SaveSetting(FAppRegKey, kDatabases, QStringLiteral("Port"), Value);
}

QString TAppBaseHelper::ChkServerName()
{
    QString s = GetServerName();
    if (s.isEmpty() && FShowServerDialog) {
        FShowServerDialog();
        s = GetServerName();
    }
    return s;
}

QString TAppBaseHelper::GetDatabaseId() const
{
    const QString id = FLocalConfig ? FLocalConfig->DbId() : QString();
    return id.isEmpty() ? DbId : id;
}

QString TAppBaseHelper::GetWorkDbName() const
{
    const QString id = GetDatabaseId();
    return FWorkDb.startsWith(id, Qt::CaseInsensitive) ? FWorkDb.mid(id.size()) : FWorkDb;
}

// ---------------------------------------------------------------------------------
// Connecting

void TAppBaseHelper::SetWorkEngine(TAbstractDbEngine *Value)
{
    SetDbEngine(Value);
    CreateCompany();
    if (!Value)
        return;
    Value->SetUserName(GetServerUser());
    Value->SetPassward(GetServerPassword());
    Value->SetPort(GetServerPort());
    Value->StateChange = [this](QObject *Sender) { OnEngineStateChange(Sender); };
    Value->OnError = [this](QObject *Sender, int ErrNo, const QString &ErrMsg, bool &Cancel) {
        OnEngineError(Sender, ErrNo, ErrMsg, Cancel);
    };
    while (!Value->Connected()) {
        const QString server = ChkServerName();
        Value->SetServerName(server);
        if (server.isEmpty())
            break;
        Value->SetUserName(GetServerUser());
        Value->SetPassward(GetServerPassword());
        Value->SetPort(GetServerPort());
        try {
            Value->Connect();
        } catch (const std::exception &e) {
            // States 1 and 2 (no or an unusable client library) were shown by the engine.
            LogMsg(QStringLiteral("SetWorkEngine"), QString::fromUtf8(e.what()));
            if (Value->LastErrorNo() == 3)
                MsgError(text(LoginTexts::ConnectError).arg(server + QLatin1Char(':') + QString::number(GetServerPort())));
            break;
        }
        if (Value->Connected() && !Value->CurrentDb().isEmpty()) {
            // The program relies on non-strict mode; the engine sets it for every session
            // it opens, and nothing here touches the server's global mode.
            Value->ExecuteSimpleQuery(QStringLiteral("SET SESSION sql_mode=''"));
            SetCharset();
            LoadDbStrings();
            break;
        }
        if (Value->Connected()) {
            // Connected but nobody logged in.
            Value->SetServerName(QString());
            break;
        }
    }
}

void TAppBaseHelper::OnEngineStateChange(QObject *Sender)
{
    auto *e = dynamic_cast<TAbstractDbEngine *>(Sender);
    if (!e)
        e = DbEngine;
    if (!e || !e->Connected())
        return;
    SetCharset();
    if (!DoLogIn())
        AppTerminate();
}

void TAppBaseHelper::UseConnection(int i)
{
    if (!FLocalConfig || !DbEngine)
        return;
    FLocalConfig->UseConnection(i);
    auto saved = DbEngine->StateChange;
    DbEngine->StateChange = nullptr;
    DbEngine->DisConnect();
    DbEngine->SetServerName(GetServerName());
    DbEngine->SetUserName(GetServerUser());
    DbEngine->SetPassward(GetServerPassword());
    DbEngine->SetPort(GetServerPort());
    QString failure;
    try {
        DbEngine->Connect();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what()).trimmed();
    }
    DbEngine->StateChange = saved;
    if (!DbEngine->Connected()) {
        // The library states 1 and 2 were reported by the engine itself.
        if (DbEngine->LastErrorNo() != 1 && DbEngine->LastErrorNo() != 2)
            MsgError(text(LoginTexts::ConnectError).arg(DbEngine->ServerName()));
        LogMsg(QStringLiteral("UseConnection"), failure.isEmpty() ? QStringLiteral("not connected") : failure);
    }
    if (DbEngine->Connected()) {
        if (FLocalConfig->UpdateActiveCon())
            FLocalConfig->Save();
        SetCharset();
    }
}

// ---------------------------------------------------------------------------------
// Log-in

bool TAppBaseHelper::DoLogIn()
{
    if (SilentMode && SilentLogIn())
        return true;
    SilentMode = false;
    if (FWorkUser.LogedIn)
        return true;
    FWorkUser.LogedIn = DoLogInDialog();
    if (FWorkUser.LogedIn) {
        GetSettings();
        LoadCompany();
    }
    return FWorkUser.LogedIn;
}

bool TAppBaseHelper::SilentLogIn()
{
    if (!FLocalConfig)
        return false;
    // Name and password come from the local file only (readable by its owner alone), never
    // from the command line, where every user of the machine could read them.
    if (!ChkUser(FLocalConfig->LastDb(), FLocalConfig->GetValue(QStringLiteral("u")),
                 FLocalConfig->GetValue(QStringLiteral("p"))))
        return false;
    FWorkUser.LogedIn = true;
    GetSettings();
    LoadCompany();
    return true;
}

bool TAppBaseHelper::DoLogInDialog()
{
    return FLoginDialogFunc ? FLoginDialogFunc(this) : false;
}

namespace {
// The stored salt and hash text of a user of the working database; empty when none.
QPair<QString, QString> storedHashOf(TAppBaseEngine *AppEngine, TAbstractDbEngine *Engine, const QString &UserName)
{
    if (!AppEngine || !Engine)
        return {};
    auto rs = AppEngine->CreateRecordSet(QStringLiteral("SELECT UserSalt, UserPassword FROM admn_users WHERE (UserName='%1')")
                                             .arg(Engine->EscapeString(UserName)));
    if (!rs || RowCountOf(*rs) != 1)
        return {};
    return {RsText(*rs, 0, 0), RsText(*rs, 0, 1)};
}
} // namespace

QString TAppBaseHelper::PasswordHashOf(const QString &UserName, const QString &Password)
{
    auto [salt, stored] = storedHashOf(FMyAppEngine.get(), DbEngine, UserName);
    // An unknown user is hashed too, with a salt that no stored hash uses, so that a wrong
    // name takes as long as a wrong password.
    if (salt.isEmpty())
        salt = QStringLiteral("00000000000000000000000000000000");
    return TUserPassword::HashLike(Password, salt, stored);
}

void TAppBaseHelper::UpgradePasswordHash(const QString &UserName, const QString &Password)
{
    const auto [oldSalt, stored] = storedHashOf(FMyAppEngine.get(), DbEngine, UserName);
    if (stored.isEmpty() || !TUserPassword::NeedsRehash(stored))
        return;
    const QString salt = TUserPassword::NewSalt();
    const QString hash = TUserPassword::Hash(Password, salt);
    if (salt.isEmpty() || hash.isEmpty())
        return;
    // One statement, and only while the old hash is still the stored one: a password
    // changed meanwhile on another workstation is kept.
    const int n = FMyAppEngine->ExecuteSimpleQuery(
        QStringLiteral("UPDATE admn_users SET UserPassword='%1', UserSalt='%2' WHERE (UserName='%3') AND "
                       "(UserPassword='%4')")
            .arg(hash, salt, DbEngine->EscapeString(UserName), DbEngine->EscapeString(stored)));
    if (n != 1)
        LogMsg(QStringLiteral("UpgradePasswordHash"), QStringLiteral("the stored password hash was not renewed"));
}

bool TAppBaseHelper::ChkUser(const QString &DbName, const QString &uUserName, const QString &uPassword)
{
    FWorkUser.UserId = 0;
    FWorkUser.Premissions->Clear();
    if (!DbEngine || !isSafeDbName(DbName)) {
        MsgError(text(LoginTexts::InvalidUser));
        return false;
    }
    FMyAppEngine->SetWorkDb(DbName);
    if (!ChkUserHash(DbName, uUserName, PasswordHashOf(uUserName, uPassword)))
        return false;
    UpgradePasswordHash(uUserName, uPassword);
    return true;
}

bool TAppBaseHelper::ChkBuiltInAdmin(const QString &DbName, const QString &uPassword)
{
    FWorkUser.UserId = 0;
    FWorkUser.Premissions->Clear();
    const QString builtIn = FLocalConfig ? FLocalConfig->GetValue(QStringLiteral("BuiltInAdmin")) : QString();
    const qsizetype colon = builtIn.indexOf(QLatin1Char(':'));
    const QString name = colon > 0 ? builtIn.left(colon) : QString();
    // The typed password is hashed and compared with the setting's secret; a hash written
    // anywhere is never taken as it is.
    if (name.isEmpty() || uPassword.isEmpty() || !TUserPassword::VerifySecret(uPassword, builtIn.mid(colon + 1))
        || !DbEngine || !isSafeDbName(DbName)) {
        MsgError(text(LoginTexts::InvalidUser));
        return false;
    }
    FMyAppEngine->SetWorkDb(DbName);
    // The setting vouches for the password (also where the user has none yet, as in a new
    // company); the user's row, role, rights and database are checked as for any other.
    return ChkUserRow(DbName, QStringLiteral("SELECT UserId, RuleId, BranchId, UserName FROM admn_users WHERE "
                                             "(UserName='%1')")
                                  .arg(DbEngine->EscapeString(name)));
}

bool TAppBaseHelper::ChkUserHash(const QString &DbName, const QString &uUserName, const QString &PasswordHash)
{
    FWorkUser.UserId = 0;
    FWorkUser.Premissions->Clear();
    if (!DbEngine || !isSafeDbName(DbName)) {
        MsgError(text(LoginTexts::InvalidUser));
        return false;
    }
    FMyAppEngine->SetWorkDb(DbName);
    // Both values are escaped before they are filled in; the password itself never
    // reaches a statement, only its salted hash does.
    return ChkUserRow(DbName, SFormat(FMyAppEngine->GetSql(QStringLiteral("Help_Check")),
                                      QStringLiteral("$Name,$Password"),
                                      {DbEngine->EscapeString(uUserName), DbEngine->EscapeString(PasswordHash)}));
}

bool TAppBaseHelper::ChkUserRow(const QString &DbName, const QString &sql)
{
    int ruleId = 0;
    if (auto rs = FMyAppEngine->CreateRecordSet(sql); rs && RowCountOf(*rs) == 1) {
        // User ids are 16-bit; a wider id from a changed table is refused, never cut down
        // to another user's id.
        const qint64 id = RsInt(*rs, 0, 0);
        FWorkUser.UserId = id > 0 && id <= 0xFFFF ? quint16(id) : 0;
        ruleId = int(RsInt(*rs, 0, 1));
        FWorkUser.UserBranch = int(RsInt(*rs, 0, 2));
        if (ColCountOf(*rs) > 3)
            FWorkUser.SetUserName(RsText(*rs, 0, 3));
    }
    if (FWorkUser.UserId == 0) {
        MsgError(text(LoginTexts::InvalidUser));
        return false;
    }
    FWorkUser.RuleId = ruleId;

    if (FCheckDbVer) {
        auto info = FMyAppEngine->CreateRecordSet(QStringLiteral("SELECT * FROM admn_db_info"));
        if (!info) {
            FWorkUser.UserId = 0;
            MsgError(text(LoginTexts::UnknownDb));
            return false;
        }
        if (RowCountOf(*info) > 0) {
            if (ColCountOf(*info) < 3 || RsText(*info, 0, 2) != PackageId) {
                FWorkUser.UserId = 0;
                MsgError(text(LoginTexts::ForeignDb));
                return false;
            }
            const QString ver = RsText(*info, 0, 1);
            if (ver != FDbVer) {
                const QString q = text(LoginTexts::VersionQuestion).arg(ver, FDbVer);
                if (MsgBox(q, {msbYes, msbNo}, msiQuestion) != msbYes) {
                    FWorkUser.UserId = 0;
                    return false;
                }
            }
        }
    }

    const QString formsSql = SFormat(FMyAppEngine->GetSql(QStringLiteral("Help_UserForms")), QStringLiteral("$RuleId"),
                                     {ruleId});
    if (auto rs = FMyAppEngine->CreateRecordSet(formsSql)) {
        for (qint64 r = 0; r < RowCountOf(*rs); ++r)
            FWorkUser.Premissions->AddData(RsText(*rs, r, 0), RsInt(*rs, r, 1));
    }
    if (FWorkUser.Premissions->Count() == 0) {
        if (FGlobalTexts.Count() == 0)
            LoadDbStrings();
        QString msg = GlobalTexts_(QStringLiteral("ErrNoPrem"));
        MsgError(msg.isEmpty() ? QStringLiteral("ErrNoPrem") : msg);
        FWorkUser.UserId = 0;
        return false;
    }
    if (!ChkUserDone()) {
        FWorkUser.UserId = 0;
        FWorkUser.Premissions->Clear();
        return false;
    }
    OneBranchUser = FWorkUser.UserBranch > 0;
    SetLastDb(DbName);
    SetWorkDb(DbName);
    return true;
}

void TAppBaseHelper::SetWorkDb(const QString &Value)
{
    if (!DbEngine || !isSafeDbName(Value))
        return;
    const QVariant mode = DbEngine->GetValue(QStringLiteral("SELECT @@sql_mode"), 0);
    FWorkDb = Value;
    DbEngine->OpenDatabase(Value);
    // Only this session's mode changes; other programs on the server keep theirs.
    DbEngine->ExecuteSimpleQuery(QStringLiteral("SET SESSION sql_mode=(SELECT REPLACE('%1','ONLY_FULL_GROUP_BY',''))")
                                     .arg(DbEngine->EscapeString(mode.isValid() ? mode.toString() : QString())));
    if (FMyAppEngine)
        FMyAppEngine->SetWorkDb(Value);
}

bool TAppBaseHelper::ChangeUserLogin(const QString &uUserName, const QString &uPassword)
{
    if (!DbEngine || !FMyAppEngine || FWorkUser.UserId == 0)
        return false;
    const QString salt = TUserPassword::NewSalt();
    const QString hash = TUserPassword::Hash(uPassword, salt);
    if (salt.isEmpty() || hash.isEmpty())
        return false;
    // The new salt always changes the row, so anything but one changed row means the
    // user's row is gone or the statement failed.
    const int n = FMyAppEngine->ExecuteSimpleQuery(
        QStringLiteral("UPDATE admn_users SET UserName='%1', UserPassword='%2', UserSalt='%3' WHERE (UserId=%4)")
            .arg(DbEngine->EscapeString(uUserName), hash, salt, QString::number(FWorkUser.UserId)));
    return n == 1;
}

bool TAppBaseHelper::ChkUserLogin(const QString &uPassword)
{
    if (!FMyAppEngine || !DbEngine)
        return false;
    auto rs = FMyAppEngine->CreateRecordSet(
        QStringLiteral("SELECT UserPassword, UserSalt FROM admn_users WHERE (UserId=%1)").arg(FWorkUser.UserId));
    if (!rs || RowCountOf(*rs) != 1)
        return false;
    const QString hash = RsText(*rs, 0, 0);
    return !hash.isEmpty() && TUserPassword::Verify(uPassword, RsText(*rs, 0, 1), hash);
}

// ---------------------------------------------------------------------------------
// Clock

int TAppBaseHelper::MaxServerDiff() const
{
    bool ok = false;
    int v = SettingValue(QStringLiteral("MaxServerDiff")).trimmed().toInt(&ok);
    if (ok)
        return v;
    if (FLocalConfig) {
        v = FLocalConfig->GetValue(QStringLiteral("MaxServerDiff")).toInt(&ok);
        if (ok)
            return v;
    }
    return 60;
}

bool TAppBaseHelper::CheckServerTime(int &TimeDiffSec)
{
    if (FLocalConfig && FLocalConfig->NoServerTime())
        return true;
    if (!DbEngine)
        return false;
    const QDateTime now = WorkstationClock();
    const QVariant dd =
        DbEngine->GetValue(QStringLiteral("SELECT TO_DAYS(NOW()) - 693959 - %1 ").arg(dayNumber(now.date())), 0);
    const int difDays = dd.isValid() ? dd.toString().toInt() : 0;
    int difSec = 0;
    bool ok = false;
    if (difDays == 0) {
        const int allowed = MaxServerDiff();
        const QVariant srv = DbEngine->GetValue(QStringLiteral("SELECT TIME_TO_SEC(NOW())"), 0);
        difSec = now.time().msecsSinceStartOfDay() / 1000 - (srv.isValid() ? srv.toString().toInt() : 0);
        ok = std::abs(difSec) <= allowed;
    }
    // Both parts count how far the workstation is ahead of the server (the day difference
    // is read as server minus workstation, so it is subtracted).
    TimeDiffSec = difSec - difDays * 86400;
    return ok;
}

QDateTime TAppBaseHelper::GetServerDateTime()
{
    if (!DbEngine)
        return QDateTime();
    const QVariant d = DbEngine->GetValue(QStringLiteral("SELECT TO_DAYS(NOW()) - 693959 - 0 "), 0);
    const QVariant s = DbEngine->GetValue(QStringLiteral("SELECT TIME_TO_SEC(NOW())"), 0);
    const QDate date = QDate(1899, 12, 30).addDays(d.isValid() ? d.toString().toLongLong() : 0);
    return QDateTime(date, QTime(0, 0).addSecs(s.isValid() ? s.toString().toInt() : 0));
}

// ---------------------------------------------------------------------------------
// Databases

int TAppBaseHelper::LoadDbList(QStringList &Lst, const QString &DbKey)
{
    Lst.clear();
    if (!DbEngine)
        return 0;
    const QString sql = SFormat(QStringLiteral("show databases like '$DbId%'  "), QStringLiteral("$DbId"),
                                {DbEngine->EscapeString(DbKey)});
    if (auto rs = DbEngine->CreateRecordSet(QString(), sql)) {
        for (qint64 r = 0; r < RowCountOf(*rs); ++r) {
            const QString name = RsText(*rs, r, 0);
            if (!name.startsWith(DbKey, Qt::CaseInsensitive))
                continue;
            const QString rest = name.mid(DbKey.size());
            if (!rest.startsWith(QLatin1Char('_')))
                Lst.append(rest);
        }
    }
    return int(Lst.size());
}

namespace {

// A setting of a company database other than the working one ("" when it has none).
QString otherDbSetting(TAbstractDbEngine *Engine, const QString &Db, const QString &Name)
{
    if (!Engine || !IsSafeIdentifier(Db))
        return QString();
    // Only a company database has the table: any other is passed by without an error.
    const QVariant has = Engine->GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                                                         "TABLE_SCHEMA='%1' AND TABLE_NAME='admn_settings'")
                                              .arg(Db));
    if (has.toInt() <= 0)
        return QString();
    return Engine
        ->GetValue(QStringLiteral("SELECT SettingValue FROM `%1`.admn_settings WHERE SettingName='%2' LIMIT 1")
                       .arg(Db, Engine->EscapeString(Name)))
        .toString()
        .trimmed();
}

} // namespace

QString TAppBaseHelper::ProposedDb(const QStringList &Dbs)
{
    const QString id = GetDatabaseId();
    const auto bare = [&id](QString Name) {
        if (Name.startsWith(id, Qt::CaseInsensitive))
            Name = Name.mid(id.size());
        return Name;
    };
    const auto listed = [&Dbs](const QString &Name) {
        for (const QString &d : Dbs)
            if (d.compare(Name, Qt::CaseInsensitive) == 0)
                return d;
        return QString();
    };
    QString db = listed(bare(GetLastDb()));
    if (db.isEmpty())
        return bare(GetLastDb());
    // From a closed period to the one its close opened, as long as there is one: every
    // workstation works in the new period after a close, whichever it used last.
    QStringList seen;
    while (!seen.contains(db.toLower())) {
        seen << db.toLower();
        if (otherDbSetting(DbEngine, id + db, QStringLiteral("Closed")) != QStringLiteral("1"))
            break;
        QString next = listed(bare(otherDbSetting(DbEngine, id + db, QStringLiteral("NewDb"))));
        // A period closed before its close named the new one: the database that names it as
        // its old one.
        for (int i = 0; next.isEmpty() && i < Dbs.size(); ++i)
            if (!seen.contains(Dbs[i].toLower())
                && otherDbSetting(DbEngine, id + Dbs[i], QStringLiteral("OldDb")).compare(id + db, Qt::CaseInsensitive)
                       == 0)
                next = Dbs[i];
        if (next.isEmpty())
            break;
        db = next;
    }
    return db;
}

void TAppBaseHelper::GetDbList(QStringList &Lst)
{
    LoadDbList(Lst, GetDatabaseId());
    if (Lst.isEmpty()) {
        const QString made = CreateDb(QString());
        if (!made.isEmpty())
            Lst.append(made);
    }
    if (Lst.isEmpty())
        AppTerminate();
}

QString TAppBaseHelper::CreateDb(const QString &DbName)
{
    if (MsgBox(text(LoginTexts::NewDbQuestion), {msbYes, msbNo}, msiQuestion) != msbYes)
        return QString();
    QString name = DbName;
    if (name.isEmpty()) {
        const QString def = QStringLiteral("%1").arg(QDate::currentDate().year(), 4, 10, QLatin1Char('0'));
        name = InputBox(QApplication::applicationDisplayName(), text(LoginTexts::NewDbPrompt), def).trimmed();
        if (name.isEmpty())
            name = def;
    }
    const QString id = GetDatabaseId();
    if (name.startsWith(id, Qt::CaseInsensitive))
        name = name.mid(id.size());
    if (!name.isEmpty() && CreateCompanyDb(id + name)) {
        // The first company of a server is entered at once: its administrator gets a
        // password, made here and shown once (no user is kept without one).
        const QString password = NewReadablePassword();
        QString why;
        if (!SetCompanyAdministrator(DbEngine, (id + name).toLower(), QStringLiteral("admin"), password,
                                     QStringLiteral("Administrator"), why)) {
            MsgError(WithDetail(text(LoginTexts::NewDbAdminFailed), why));
            return QString();
        }
        MsgBox(text(LoginTexts::NewDbAdmin).arg(name, password), {msbOk}, msiInformation);
        return name;
    }
    DbMsgError();
    return QString();
}

bool TAppBaseHelper::CreateCompanyDb(const QString &FullName)
{
    if (!DbEngine || !FMyAppEngine || !isSafeDbName(FullName))
        return false;
    const QString script = FMyAppEngine->GetSql(QStringLiteral("makeDb_") + PackageId);
    if (script.trimmed().isEmpty())
        return false;
    const QString kept = DbEngine->CurrentDb();
    // A new database takes a while: the user sees how far it has come and may stop it.
    const bool ok = ExecLongScript(DbEngine, CreatingDbCaption(), SFormat(script, QStringLiteral("$DbName"), {FullName}),
                                   false);
    if (!kept.isEmpty())
        DbEngine->OpenDatabase(kept);
    return ok;
}

// ---------------------------------------------------------------------------------
// Errors of the database

void TAppBaseHelper::OnEngineError(QObject *Sender, int ErrNo, const QString &ErrMsg, bool &Cancel)
{
    auto *e = dynamic_cast<TAbstractDbEngine *>(Sender);
    if (!e)
        e = DbEngine;
    switch (ErrNo) {
    case 1046:
    case 1227:
    case 1621:
        Cancel = true;
        return;
    case 2006:
    case 2013: {
        if (!e)
            return;
        auto handler = e->OnError;
        e->OnError = nullptr;
        QString db;
        for (;;) {
            db = FWorkDb.isEmpty() ? e->CurrentDb() : FWorkDb;
            QString error;
            try {
                e->ReConnect();
            } catch (const std::exception &ex) {
                error = QString::fromStdString(ex.what()).trimmed();
            }
            if (error.isEmpty() && e->Connected())
                break;
            if (error.isEmpty())
                error = e->ErrorMsg();
            if (MsgBox(ServerLostQuestion(error), {msbYes, msbNo}, msiQuestion) != msbYes) {
                AppTerminate();
                return;
            }
        }
        e->OnError = handler;
        if (!db.isEmpty())
            e->OpenDatabase(db);
        // Windows that could not read their data meanwhile read it again.
        PostToAllForms(AppMsg::DbReconnected);
        return;
    }
    default:
        break;
    }
    FLastDbErrorNo = ErrNo;
    FLastErrorMsg = ErrMsg;
    // Inside a transaction nothing is asked: the statement's failure fails the work, which
    // is rolled back (its locks go) before the error is shown.
    if (e && e->InTransaction()) {
        Cancel = true;
        e->AfterTransaction([ErrNo, ErrMsg] {
            if (AppBaseHelper)
                AppBaseHelper->DbMsg(ErrNo, ErrMsg);
        });
        return;
    }
    // The active base window may answer the error itself; one that does not leaves it to
    // the question below, so that no error goes unseen.
    if (TSimpleBaseForm *f = ActiveBaseForm(); f && f->DbEngineError(ErrNo, ErrMsg, Cancel))
        return;
    Cancel = MsgBox(ServerErrorText(ErrNo, ErrMsg) + QStringLiteral("\\n\\n")
                        + (Lang() == loArabic ? QStringLiteral("هل تريد المتابعة رغم ذلك؟") : QStringLiteral("Continue anyway?")),
                    {msbYes, msbNo}, msiQuestion) == msbYes;
}

// ---------------------------------------------------------------------------------
// Log-off and leaving

bool TAppBaseHelper::DoLogOff(QWidget *PForm)
{
    if (SilentMode)
        return false;
    if (PForm) {
        if (auto *mdi = PForm->findChild<QMdiArea *>()) {
            for (QMdiSubWindow *w : mdi->subWindowList())
                if (!w->close())
                    return false;
        }
    }
    FWorkUser.LogedIn = false;
    FWorkUser.UserId = 0;
    MultiBranch = false;
    OneBranchUser = false;
    LogOffDone();
    // The next log-in may be to another company: nothing read from this one is kept.
    ForgetCompanyData();
    if (DoLogIn()) {
        FWorkUser.LogedIn = true;
        // The company may be of an older version: it gets this program's tables, procedures
        // and texts before anything is read or set up in it, not at the next start.
        if (FUpgradeLoggedInCompany)
            FUpgradeLoggedInCompany();
        AfterCompanyLogIn();
        return true;
    }
    AppTerminate();
    return false;
}

std::function<bool(QString &Why)> FSetUpNewCompany;
std::function<void()> FUpgradeLoggedInCompany;

void TAppBaseHelper::AfterCompanyLogIn()
{
    if (!FSetUpNewCompany || !FWorkUser.LogedIn)
        return;
    QString why;
    if (!FSetUpNewCompany(why))
        MsgError(WithDetail(GlobalTexts_(QStringLiteral("NewCompanySetUpFailed")), why));
}

bool TAppBaseHelper::CanCloseApp()
{
    return MsgBox(GlobalTexts_(QStringLiteral("ExitMsg")), {msbYes, msbNo}, msiQuestion) == msbYes;
}
