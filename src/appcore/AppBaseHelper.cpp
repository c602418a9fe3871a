/*
 * Holds the state a running program shares: interface language, settings list, working database
 * connection, logged-in user, picture lists and fonts, with money formatting at the end that reads
 * its decimals from there. Init builds the helper in a fixed order (registry, local configuration,
 * language, agent library, engine, fonts) and publishes it through global pointers. Once
 * SetDbEngine has supplied a connection, GetSettings fills the settings list from the database,
 * and RenewOptions turns that list into formats and flags. The derived TAppHelper supplies its own
 * engine and further options, and runs Init from its own constructor. Leaving a company goes
 * through ForgetCompanyData, which drops user data and caches and calls the registered handlers.
 */
#include "appcore/AppBaseHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTime>
#include <QLocale>
#include <QWidget>
#include <cmath>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "appcore/AppConsts.h"
#include "appcore/AppRecordSets.h"
#include "appcore/HelperUser.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/login/LoginTexts.h"
#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/dates/DateTimeFormatter.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"

TAppBaseHelper *AppBaseHelper = nullptr;
TAppHelper *AppHelper = nullptr;
bool Width1024 = false;
std::function<bool(QString &, QString &)> FGetLoginAsAdminFunc;
std::function<bool(const QString &, const QString &, int)> FSaveAppSetting;

// Sets "StartedUp07" to "1" for SettingId 7 through the installed save function, then reloads the
// settings so that IsStartupEnded sees the change at once. Returns false when no save function is
// installed.
bool UpdateStartupFlag(int SettingId)
{
    if (!FSaveAppSetting)
        return false;
    const bool ok = FSaveAppSetting(QStringLiteral("StartedUp%1").arg(SettingId, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("1"), -1);
    if (AppBaseHelper)
        AppBaseHelper->GetSettings();
    return ok;
}

using namespace AppConsts;

namespace {
// Reads a setting as a whole number. Surrounding spaces are dropped, so " 12 " gives 12, while a
// missing, empty or non-integer text such as "12.5" gives def.
int settingInt(const TAppBaseHelper *h, const QString &name, int def)
{
    bool ok = false;
    const int v = h->SettingValue(name).trimmed().toInt(&ok);
    return ok ? v : def;
}
} // namespace

// ---------------------------------------------------------------------------------
// Construction

TAppBaseHelper::TAppBaseHelper(bool UseAgentDll, bool InitNow) : FUseAgentDll(UseAgentDll)
{
    // While this constructor runs, virtual calls reach this class's versions only. A derived class
    // that overrides a step of Init passes false here and calls Init itself.
    if (InitNow)
        Init();
}

void TAppBaseHelper::Init()
{
    FUseSkin = true;
    SilentMode = false;
    FReg = std::make_shared<TAbsRegistryReg>();
    FAppRegKey = RegAppKeyName;
    FCheckDbVer = true;
    // The local configuration belongs to the whole process: the first helper loads it, a later one
    // reuses it, and the destructor leaves it in place.
    if (!AppLocalConfig) {
        AppLocalConfig = new TLocalConfig;
        AppLocalConfig->LoadDefaultFile();
    }
    FLocalConfig = AppLocalConfig;
    // Needs FReg and FAppRegKey from above, because the last language is read from the registry;
    // without FReg, GetLastAppLang would return 0.
    SetLang(TLangOption(GetLastAppLang()));
    LoadAgentDll();
    AfterLoadLocalConfig();
    SilentMode = IsLocalSet(QStringLiteral("Silent"));
    AppBaseHelper = this;
    FMyAppEngine = CreateAppEngine();
    FWorkUser.Premissions->Clear();
    FWorkUser.LogedIn = false;
    // These globals point into this object's own members, so they are valid only as long as it
    // lives; the destructor clears them.
    AppSettings = &FSettings;
    GeneralTexts = &FGlobalTexts;
    DefMsgFontName = FLocalConfig->ScreenFont();
    DefMsgFontSize = FLocalConfig->ScreenFontSize();
    DefMsgFontBold = FLocalConfig->ScreenFontBold();
    // Comes after CreateAppEngine because the list of font files is read from the engine's
    // named-SQL library.
    LoadFonts();
}

// Clears the work mark on the database connection but does not delete the connection. Each global
// is reset only while it still points to this object, so a helper created later keeps its own
// registration when this one ends.
TAppBaseHelper::~TAppBaseHelper()
{
    if (DbEngine)
        DbEngine->SetWorkConnection(false);
    FHelperUser.reset();
    FreeCompany();
    FMyAppEngine.reset();
    FreeFonts();
    if (FLogFileOpened)
        FLogFile.close();
    if (AppBaseHelper == this)
        AppBaseHelper = nullptr;
    if (AppSettings == &FSettings)
        AppSettings = nullptr;
    if (GeneralTexts == &FGlobalTexts)
        GeneralTexts = nullptr;
}

std::unique_ptr<TAppBaseEngine> TAppBaseHelper::CreateAppEngine()
{
    auto e = std::make_unique<TAppBaseEngine>();
    // The start-up refuses to run without the library; elsewhere (tools, tests) the
    // engine simply has no scripts.
    const QString dll = ProgQueryDllPath();
    // SetQueryDll raises an error for a file it cannot open, so a missing file is skipped here;
    // one that exists but cannot be opened still raises.
    if (QFileInfo::exists(dll))
        e->SetQueryDll(dll);
    return e;
}

// Switches the helper and its engine to another connection together. The old connection loses its
// work mark first, unless the same one is passed again; null detaches both and empties FWorkDb.
void TAppBaseHelper::SetDbEngine(TAbstractDbEngine *Engine)
{
    if (DbEngine && DbEngine != Engine)
        DbEngine->SetWorkConnection(false);
    DbEngine = Engine;
    // The windows save through this connection: no message while it holds a transaction.
    if (DbEngine)
        DbEngine->SetWorkConnection(true);
    if (FMyAppEngine)
        FMyAppEngine->SetDbEngine(Engine);
    FWorkDb = Engine ? Engine->CurrentDb() : QString();
}

void TAppBaseHelper::LoadAgentDll()
{
    if (!FUseAgentDll)
        return;
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("agent.dll"));
    if (!QFileInfo::exists(file))
        return;
    // From here on, FResEngine being set makes the picture and resource methods read the agent
    // library instead of the program's own.
    FResEngine = std::make_unique<TResEngine>(file);
    LoadAgentConfig();
}

void TAppBaseHelper::LoadAgentConfig()
{
    FAgentConfig.Clear();
    if (!FResEngine)
        return;
    QStringList lines;
    FResEngine->LoadStrings(lines, AgentConfigId + QStringLiteral("_agent"), QStringLiteral("TEXT"));
    for (const QString &l : lines) {
        const QString t = l.trimmed();
        // Lines starting with ";*" or "//" are comments. A line with a single ";" and other text
        // is kept, and so is an empty one.
        if (!t.startsWith(QStringLiteral(";*")) && !t.startsWith(QStringLiteral("//")))
            FAgentConfig.Add(t);
    }
}

// The agent library takes full precedence: once it is loaded its picture is returned whatever the
// result, without trying the program's library. The latter is asked only when there is no agent
// library and BgResourcName is filled.
QImage TAppBaseHelper::GetBackGroundBmp()
{
    if (FResEngine)
        return FResEngine->GetResourceBmp(AgentConfigId + QStringLiteral("_skin_bg"), QImage::Format_RGB888);
    if (!FMyAppEngine || !FMyAppEngine->ResEngine() || BgResourcName.isEmpty())
        return QImage();
    return FMyAppEngine->ResEngine()->GetResourceBmp(BgResourcName, QImage::Format_RGB888);
}

// Stores a picture list in the next slot and returns its index, which callers pass to ImgesLists.
// With the count at 3, the list goes to slot 4 and 4 is returned; with the count at 9, nothing is
// loaded and -1 is returned. An empty list takes a slot too, when no library is loaded.
int TAppBaseHelper::AddImgList(const QString &ResId, int Width, int Height)
{
    Q_UNUSED(Height);
    if (FImgesListsCount >= 9)
        return -1;
    QList<QImage> list;
    if (FResEngine)
        FResEngine->LoadResourceImageList(list, ResId, Width);
    else if (FMyAppEngine && FMyAppEngine->ResEngine())
        FMyAppEngine->ResEngine()->LoadResourceImageList(list, ResId, Width);
    FImgesLists[++FImgesListsCount] = list;
    LogMsg(QStringLiteral("AddImgList"), ResId);
    return FImgesListsCount;
}

QList<QImage> TAppBaseHelper::ImgesLists(int Index) const
{
    return Index >= 0 && Index <= FImgesListsCount ? FImgesLists[Index] : QList<QImage>();
}

QImage TAppBaseHelper::LoadAgentBmp()
{
    return FResEngine ? FResEngine->GetResourceBmp(AgentConfigId + QStringLiteral("_skin_text")) : QImage();
}

QImage TAppBaseHelper::LoadAboutBmp()
{
    return FResEngine ? FResEngine->GetResourceJpg(QStringLiteral("JPG_ABOUT")) : QImage();
}

QByteArray TAppBaseHelper::LoadSkinRes()
{
    return LoadAnyRes(QStringLiteral("skin_skn"), QStringLiteral("SKIN"));
}

QByteArray TAppBaseHelper::LoadSkinIni()
{
    return LoadAnyRes(QStringLiteral("skin_ini"), QStringLiteral("INI"));
}

QByteArray TAppBaseHelper::LoadAnyRes(const QString &ResId, const QString &ResType)
{
    return FResEngine ? FResEngine->ResourceBytes(ResId, ResType) : QByteArray();
}

// Fills Text for the report field codes known here. False means the code is not handled, and Text
// is then left as it was. The company and branch ranges hold 32 codes each, both ends included,
// and their own readers decide the result.
bool TAppBaseHelper::RepReadBasicFieldData(int FieldCode, QString &Text)
{
    if (FieldCode >= 1601 && FieldCode <= 1632)
        return RepReadCompanyFieldData(FieldCode, Text);
    if (FieldCode >= 1701 && FieldCode <= 1732)
        return RepReadBranchFieldData(FieldCode, Text);
    switch (FieldCode) {
    case 10002:
        Text = FWorkUser.UserName;
        return true;
    case 10003:
        Text = DateStr() + QStringLiteral(" - ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------
// Settings

bool TAppBaseHelper::IsSet(const QString &SetNam) const
{
    // Only the exact text "1" counts as set; "true" or " 1" does not, since nothing is trimmed
    // here, unlike in settingInt.
    return FSettings.Values(SetNam) == QStringLiteral("1");
}

bool TAppBaseHelper::IsLocalSet(const QString &SetNam) const
{
    return FLocalConfig && FLocalConfig->Values(SetNam) == QStringLiteral("1");
}

QString TAppBaseHelper::SettingValue(const QString &Name) const
{
    return FSettings.Values(Name);
}

// Rebuilds the list from the table. It is cleared first, so when the query fails, the options fall
// back to their defaults instead of keeping values from the earlier load.
void TAppBaseHelper::GetSettings()
{
    FSettings.Clear();
    if (FMyAppEngine) {
        if (auto rs = FMyAppEngine->CreateRecordSet(
                QStringLiteral("SELECT SettingId, SettingName, SettingValue FROM admn_settings"))) {
            // Each row becomes a "name=value" line, the form in which Values finds a setting by
            // name, with the setting's id as the line's data.
            for (qint64 r = 0; r < RowCountOf(*rs); ++r)
                FSettings.AddData(RsText(*rs, r, 1) + QLatin1Char('=') + RsText(*rs, r, 2), RsInt(*rs, r, 0));
        }
    }
    // A run-time flag, not a stored choice: whatever the table holds, a reload starts it at "0",
    // and SetInExecLongQuery changes it in memory only.
    FSettings.SetValues(QStringLiteral("ExecLongQuery"), QStringLiteral("0"));
    // Must come last, because the options are derived from the list just filled.
    RenewOptions();
}

bool TAppBaseHelper::IsStartupEnded(int ModuleId) const
{
    return IsSet(QStringLiteral("StartedUp%1").arg(ModuleId, 2, 10, QLatin1Char('0')));
}

int TAppBaseHelper::CurrencyFactor() const
{
    return settingInt(this, QStringLiteral("CurrencyFactor"), 100);
}

// Counts digits and does not check for a power of ten, so 500 also gives 2. A factor of 1 gives 0,
// and the sign is dropped so that a minus is not counted as a digit.
int TAppBaseHelper::GetDecimals()
{
    // 100 gives 2, 1000 gives 3: the digits of the factor minus one.
    return int(QString::number(std::abs(CurrencyFactor())).size()) - 1;
}

// Without a price setting of its own, a price has as many decimals as money. With
// "SalesVatInPrice" set, the result is at least 6: a setting of 3 becomes 6, while 8 stays 8.
int TAppBaseHelper::DecimalsPrice()
{
    int d = settingInt(this, QStringLiteral("PriceCurrencyDigits"), GetDecimals());
    if (d < 6 && IsSet(QStringLiteral("SalesVatInPrice")))
        d = 6;
    return d;
}

void TAppBaseHelper::SetInExecLongQuery(bool Value)
{
    FSettings.SetValues(QStringLiteral("ExecLongQuery"), Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TAppBaseHelper::GetFormsScale()
{
    return FReg ? FReg->GetSetting(FAppRegKey, QString(), QStringLiteral("FormsScalling"), false) : false;
}

// The setting name must stay spelled exactly as in GetFormsScale, or a saved choice would no
// longer be found.
void TAppBaseHelper::SetFormsScale(bool Value)
{
    if (FReg)
        FReg->SaveSetting(FAppRegKey, QString(), QStringLiteral("FormsScalling"), Value);
}

// Turns the loaded settings into the formats and flags other code uses. It works from the list in
// memory, so GetSettings calls it after every reload.
void TAppBaseHelper::RenewOptions()
{
    const QString dateFormat = SettingValue(QStringLiteral("DateFormat"));
    // An empty format or "system", in upper or lower case, leaves FormatSettings untouched.
    if (!dateFormat.isEmpty() && dateFormat.compare(QStringLiteral("system"), Qt::CaseInsensitive) != 0) {
        FormatSettings.ShortDateFormat = dateFormat;
        // The separator follows the format text: "yyyy-MM-dd" gives "-", and a format without "-"
        // gives "/".
        FormatSettings.DateSeparator = dateFormat.contains(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('/');
    }
    QString timeFormat = SettingValue(QStringLiteral("TimeFormat"));
    if (timeFormat.isEmpty()) {
        // Writes "system" into the list in memory, so code that reads this setting later finds a
        // word and not an empty text.
        FSettings.SetValues(QStringLiteral("TimeFormat"), QStringLiteral("system"));
    } else if (timeFormat.compare(QStringLiteral("system"), Qt::CaseInsensitive) != 0) {
        FormatSettings.LongTimeFormat = timeFormat;
    }
    FUseThousandsSep = SettingValue(QStringLiteral("UseThousandsSep")) == QStringLiteral("1");
    IsHijriDate = SettingValue(QStringLiteral("DateType")) == QStringLiteral("1");
    ApplyCurrencyNames();
}

// ---------------------------------------------------------------------------------
// Language

TLangOption TAppBaseHelper::Lang() const
{
    // With a graphical application, the layout direction decides the language, so changing the
    // direction elsewhere also changes what this returns. FLang answers only for programs without
    // windows, such as command-line tools.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::layoutDirection() == Qt::RightToLeft ? loArabic : loLatin;
    return FLang;
}

namespace {
// Qt's own texts (the buttons and captions of its file, colour, font and print dialogs, the
// editing menus) in the interface language: Qt's Arabic translation while the interface is
// Arabic, Qt's English otherwise. Only Qt's texts: numbers and dates keep their formats.
void useQtTranslation(TLangOption Lang)
{
    // One translator serves the whole process. It is a child of the application object, which
    // deletes it at the end, and QPointer then turns null instead of dangling. The tried flag
    // limits loading to one attempt, so a missing file is warned about once and not at every
    // language change.
    static QPointer<QTranslator> arabic;
    static bool tried = false;
    if (Lang == loArabic) {
        if (!arabic && !tried) {
            tried = true;
            auto *t = new QTranslator(QCoreApplication::instance());
            if (t->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                arabic = t;
            else {
                delete t;
                qWarning("Qt's Arabic translation (qtbase_ar.qm, package qt6-translations-l10n) is missing: Qt's "
                         "dialogs show English");
            }
        }
        if (arabic)
            QCoreApplication::installTranslator(arabic);
    } else if (arabic) {
        // Without the translator, Qt falls back to the English texts built into it.
        QCoreApplication::removeTranslator(arabic);
    }
}
} // namespace

void TAppBaseHelper::SetLang(TLangOption Value)
{
    FLang = Value;
    FAppLang = Value;
    // Without a QApplication there are no windows to tell, and only the two fields change. With
    // one, it is the layout direction set at the end that makes Lang() report the new language.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        useQtTranslation(Value);
        for (QWidget *w : TAppBaseEngine::AppWindows())
            PostAppMessage(w, AppMsg::LangChanged, int(Value), 0);
        QGuiApplication::setLayoutDirection(Value == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

int TAppBaseHelper::GetLastAppLang()
{
    if (!FReg)
        return 0;
    const int v = FReg->GetSetting(FAppRegKey, QString(), QStringLiteral("AppLng"), 0);
    // Anything other than 1 counts as 0, so a damaged registry value cannot become an invalid
    // TLangOption when Init casts it.
    return v == 1 ? 1 : 0;
}

void TAppBaseHelper::ChangeAppLang(QWidget *F)
{
    // Must be read before SetLang, which changes the layout direction that Lang() is taken from.
    const TLangOption other = LangInvers[Lang()];
    if (FReg)
        FReg->SaveSetting(FAppRegKey, QString(), QStringLiteral("AppLng"), int(other));
    SetLang(other);
    WorkLang = other;
    // A widget given a direction of its own no longer follows the application's, so the calling
    // window is switched explicitly.
    if (F)
        F->setLayoutDirection(other == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
    // The general texts come from the company database: the server window switches the
    // language before there is one.
    if (DbEngine && DbEngine->Connected())
        LoadDbStrings();
}

// ---------------------------------------------------------------------------------
// Lists for windows

int TAppBaseHelper::DoLoadBranchesList(TSimpleStringList &AList, unsigned BranchId)
{
    if (!FMyAppEngine)
        return 0;
    // Branch 0 means no filter: the condition stays empty and all branches are listed. The final 1
    // in the call below asks for order by code.
    const QString cond = BranchId > 0 ? QStringLiteral("BranchId=%1").arg(BranchId) : QString();
    return FMyAppEngine->LoadStringList(AList, QStringLiteral("admn_branches"), QStringLiteral("BranchId"),
                                        QStringLiteral("BranchCode"), QStringLiteral("BranchName$LangChar"), cond, 1);
}

int TAppBaseHelper::LoadUserBranches(TSimpleStringList &AList, bool All)
{
    // A user without a fixed branch (0 or less) gets all branches. The max keeps a negative value
    // out of the cast, where -1 would turn into branch 4294967295.
    return DoLoadBranchesList(AList, All ? 0u : unsigned(std::max(FWorkUser.UserBranch, 0)));
}

int TAppBaseHelper::LoadUserBranches(QComboBox *Combo, bool All)
{
    if (!Combo)
        return 0;
    TSimpleStringList l;
    const int n = LoadUserBranches(l, All);
    Combo->clear();
    for (int i = 0; i < l.Count(); ++i)
        Combo->addItem(l.Strings(i), l.GetData(i));
    return n;
}

// Lists the branches open to some other user, whose branch is read from the database instead of
// from FWorkUser. A stored "3" lists branch 3 and "0" lists all.
int TAppBaseHelper::DoLoadUserBranches(TSimpleStringList &AList, int UserId, bool All)
{
    int branch = 0;
    if (!All && DbEngine) {
        const QVariant v =
            DbEngine->GetValue(QStringLiteral("SELECT BranchId FROM admn_users WHERE (UserId=%1)").arg(UserId), 0);
        bool ok = false;
        // No value, or text that is not a number, ends as -1. This keeps an unknown user apart
        // from branch 0, which would offer every branch.
        branch = v.isValid() ? v.toString().toInt(&ok) : -1;
        if (!ok)
            branch = -1;
        if (branch < 0) {
            AList.Clear();
            return 0; // no such user: nothing to offer
        }
    }
    return DoLoadBranchesList(AList, unsigned(branch));
}

// Narrows a filled combo to the user's own branch; a user without a fixed branch keeps the whole
// list.
void TAppBaseHelper::AdjustUserBranch(QComboBox *Combo)
{
    if (!Combo || FWorkUser.UserBranch <= 0)
        return;
    // The text has to be fetched before Clear removes it. A branch that is not in the list gets an
    // empty text, but its id is still stored as the item's data.
    const int idx = Combo->findData(FWorkUser.UserBranch);
    const QString text = idx >= 0 ? Combo->itemText(idx) : QString();
    Combo->clear();
    Combo->addItem(text, FWorkUser.UserBranch);
    Combo->setCurrentIndex(0);
}

void TAppBaseHelper::FillUserBranch(QComboBox *Combo)
{
    // The item shows no text and only carries the id, for code that reads the combo's data; a user
    // without a fixed branch gets branch 1.
    if (Combo)
        Combo->addItem(QString(), FWorkUser.UserBranch > 0 ? FWorkUser.UserBranch : 1);
}

int TAppBaseHelper::DoLoadBranchWorkersList(TSimpleStringList &AList, unsigned BranchId, unsigned WorkerType)
{
    if (!FMyAppEngine)
        return 0;
    QString cond = QStringLiteral("WtypeId=%1").arg(WorkerType);
    if (BranchId > 0)
        cond += QStringLiteral(" AND BranchId=%1").arg(BranchId);
    return FMyAppEngine->LoadStringList(AList, QStringLiteral("glob_workers"), QStringLiteral("WorkerId"),
                                        QStringLiteral("WorkerCode"), QStringLiteral("WorkerName$LangChar"), cond, 1);
}

int TAppBaseHelper::LoadBranchWorkers(TSimpleStringList &AList, unsigned BranchId, unsigned WorkerType)
{
    return DoLoadBranchWorkersList(AList, BranchId, WorkerType);
}

// A worker linked to the user by both a salesman row and a cashier row matches the join twice;
// DISTINCT lists that worker once.
int TAppBaseHelper::DoLoadUserWorkers(TSimpleStringList &AList, int UserId, unsigned WorkerType)
{
    if (!FMyAppEngine)
        return 0;
    // The workers of the type that the user's salesmen or cashier rows allow.
    const QString sql = QStringLiteral("SELECT DISTINCT w.WorkerId, w.WorkerName%1 FROM glob_workers AS w INNER JOIN "
                                       "admn_users_data AS ud ON (ud.DataId=w.WorkerId) WHERE (ud.UserId=%2) AND "
                                       "(ud.DataTypeId IN (%3,%4)) AND (w.WtypeId=%5) ORDER BY w.WorkerCode")
                            .arg(LangChar(), QString::number(UserId), QString::number(int(udtSalesmen)),
                                 QString::number(int(udtCashier)), QString::number(WorkerType));
    return FMyAppEngine->LoadStringList(AList, sql);
}

// ---------------------------------------------------------------------------------
// Utilities

QString TAppBaseHelper::GetSpecialFolderPath(int FolderId)
{
    // Folder numbers are mapped to Qt's standard locations, so the path returned is the one Qt
    // gives on the current platform. A number not listed gives an empty string.
    QStandardPaths::StandardLocation loc;
    switch (FolderId) {
    case 0x00: case 0x10: loc = QStandardPaths::DesktopLocation; break;       // desktop
    case 0x05: loc = QStandardPaths::DocumentsLocation; break;               // documents
    case 0x0D: loc = QStandardPaths::MusicLocation; break;                   // music
    case 0x0E: loc = QStandardPaths::MoviesLocation; break;                  // videos
    case 0x14: loc = QStandardPaths::FontsLocation; break;                   // fonts
    case 0x1A: loc = QStandardPaths::AppDataLocation; break;                 // roaming data
    case 0x1C: loc = QStandardPaths::AppLocalDataLocation; break;            // local data
    case 0x20: loc = QStandardPaths::CacheLocation; break;                   // internet cache
    case 0x27: loc = QStandardPaths::PicturesLocation; break;                // pictures
    case 0x28: loc = QStandardPaths::HomeLocation; break;                    // profile
    default: return QString();
    }
    return QStandardPaths::writableLocation(loc);
}

QString TAppBaseHelper::GetMachineName()
{
    // Worked out once and then kept, so all users of the name in one run get the same text. The
    // host name comes first, then the environment variable; a five-character result such as
    // "PC-01" is replaced by the fixed name.
    if (FMachineName.isEmpty()) {
        QString n = QSysInfo::machineHostName().trimmed();
        if (n.isEmpty())
            n = qEnvironmentVariable("COMPUTERNAME").trimmed();
        // Short names make weak keys for the values scrambled with the machine's name.
        if (n.size() < 6)
            n = QStringLiteral("DukanorWS");
        FMachineName = n;
    }
    return FMachineName;
}

void TAppBaseHelper::PlayErrorSound()
{
    // Pending events are handled before and after the beep, so other handlers can run inside this
    // call; callers must not count on window state staying unchanged across it.
    QCoreApplication::processEvents();
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
    QCoreApplication::processEvents();
}

// Adds up the character codes weighted by twice their position: "ab" gives 2*97 + 4*98 = 586 and
// "ba" gives 2*98 + 4*97 = 584. The order and case of letters matter, but ids are not unique: "ca"
// also gives 586.
int TAppBaseHelper::ControlNameToId(const QString &cName)
{
    int sum = 0;
    for (int i = 0; i < cName.size(); ++i)
        sum += 2 * (i + 1) * cName.at(i).unicode();
    return sum;
}

// Fills the record from the first row of the statement, whose columns must be id, code and name in
// that order; further rows are ignored. When there is no row, it returns false and leaves PBase
// unchanged.
bool TAppBaseHelper::GetBase(TBiRecord &PBase, const QString &Sql)
{
    if (!FMyAppEngine)
        return false;
    auto rs = FMyAppEngine->CreateRecordSet(Sql);
    if (!rs || RowCountOf(*rs) < 1)
        return false;
    bool ok = false;
    const qint64 id = RsText(*rs, 0, 0).toLongLong(&ok);
    // The record's id is 32 bits wide and unsigned; a negative, larger or non-numeric value is
    // stored as 0 instead of being cut to a wrong id.
    PBase.SetId(ok && id >= 0 && id <= 0xFFFFFFFFLL ? quint32(id) : 0);
    PBase.SetCode(RsText(*rs, 0, 1).left(20));
    PBase.SetAL(Lang(), RsText(*rs, 0, 2).left(40));
    return true;
}

void TAppBaseHelper::LoadFonts()
{
    // This only forgets the ids; fonts registered earlier stay registered unless FreeFonts runs
    // first.
    FontsList.clear();
    if (!FMyAppEngine || !FMyAppEngine->FindResource(QStringLiteral("FontsList"), QStringLiteral("QUERY")))
        return;
    // Qt's font database needs a graphical application, so console programs load no fonts.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // The fonts live in the program's own "fonts" folder.
    const QDir fontsDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts")));
    const QStringList names = FMyAppEngine->GetRawSql(QStringLiteral("FontsList")).split(QLatin1Char(','));
    for (const QString &n : names) {
        const QString file = n.trimmed();
        if (file.isEmpty())
            continue;
        const int id = QFontDatabase::addApplicationFont(fontsDir.filePath(file));
        // A negative id means Qt could not load the file. Such files are skipped, so FreeFonts
        // gets only ids it can remove.
        if (id >= 0)
            FontsList.append(id);
    }
}

void TAppBaseHelper::FreeFonts()
{
    for (int id : std::as_const(FontsList))
        QFontDatabase::removeApplicationFont(id);
    FontsList.clear();
}

// ---------------------------------------------------------------------------------
// Log-in hooks

bool TAppBaseHelper::ChkUserDone()
{
    bool cancel = false;
    // The installed handler can refuse the log-in by setting cancel; without a handler the log-in
    // goes on.
    if (OnLoginDoneFunc)
        OnLoginDoneFunc(cancel);
    return !cancel;
}

// Runs the upgrade scripts of the named-SQL library when the local configuration asks for it; true
// means the log-in may go on, also when there is nothing to run. Nothing here records which
// scripts have been run, so each one must tolerate being run again at the next log-in.
bool TAppBaseHelper::DoDatabaseUpgrads()
{
    if (!FLocalConfig || !FLocalConfig->IsSet(QStringLiteral("DoUpgrades")) || !FMyAppEngine)
        return true;
    const QString base = QStringLiteral("SqlDbUpgrades");
    // A script that fails stops the series and the log-in: the program must not work on a
    // database that is only half upgraded.
    auto run = [this](const QString &Name) {
        if (FMyAppEngine->ExecuteScript(FMyAppEngine->GetSql(Name)) >= 0)
            return true;
        const QString why = DbEngine ? DbEngine->LastErrorMsg() : QString();
        LogMsg(QStringLiteral("DoDatabaseUpgrads"), Name + QStringLiteral(": ") + why);
        const TLoginText &t = LoginTexts::UpgradeFailed;
        MsgError((FLang == loLatin ? t.Latin : t.Arabic).arg(Name, why));
        return false;
    };
    // The unnumbered script opens the series: without it, the numbered ones are not run either.
    if (!FMyAppEngine->FindResource(base, QStringLiteral("QUERY")))
        return true;
    if (!run(base))
        return false;
    // Numbers start at 1 and the first gap ends the series: with scripts 1, 2 and 4 in the
    // library, 4 is not run.
    for (int i = 1; FMyAppEngine->FindResource(base + QString::number(i), QStringLiteral("QUERY")); ++i)
        if (!run(base + QString::number(i)))
            return false;
    return true;
}

void TAppBaseHelper::ApplyCurrencyNames()
{
    FractCurrencyName = SettingValue(QStringLiteral("FractCurrencyName"));
    CurrencyName = SettingValue(QStringLiteral("CurrencyName"));
}

void TAppBaseHelper::LogOffDone()
{
    FHelperUser.reset();
}

namespace {

std::vector<std::pair<QString, std::function<void()>>> &companyLeftHandlers()
{
    // Created on first use, so a handler can be registered from static initialization in any
    // source file, whatever order those files are initialized in.
    static std::vector<std::pair<QString, std::function<void()>>> handlers;
    return handlers;
}

} // namespace

// The name is the key: registering it again replaces the handler in its old place, so it does not
// run twice. An empty function switches the handler off, as ForgetCompanyData skips it.
void RegisterCompanyLeftHandler(const QString &Name, std::function<void()> Handler)
{
    for (auto &h : companyLeftHandlers())
        if (h.first == Name) {
            h.second = std::move(Handler);
            return;
        }
    companyLeftHandlers().emplace_back(Name, std::move(Handler));
}

void TAppBaseHelper::ForgetCompanyData()
{
    FHelperUser.reset();
    CacheManager().ClearAll();
    // Handlers run in the order they were first registered. The loop walks the live list, so a
    // handler must not register a new name while it runs.
    for (const auto &h : companyLeftHandlers())
        if (h.second)
            h.second();
}

void TAppHelper::ForgetCompanyData()
{
    TAppBaseHelper::ForgetCompanyData();
    // The store, safe and bank account chosen for the work are the other company's ids.
    FSelectedStore = FSelectedSafe = FSelectedBank = 0;
}

// ---------------------------------------------------------------------------------
// TAppHelper

TAppHelper::TAppHelper() : TAppBaseHelper(false, false)
{
    // The construction steps call overridden operations, so they run once this object
    // is complete.
    Init();
    FDbVer = AppConsts::DbVer;
    // Init turns this check on, so it has to be switched off after Init has run.
    FCheckDbVer = false;
    AppHelper = this;
}

TAppHelper::~TAppHelper()
{
    if (AppHelper == this)
        AppHelper = nullptr;
}

void TAppHelper::SetCharset()
{
    const QString cs = FLocalConfig ? FLocalConfig->Values(QStringLiteral("CharSet")).trimmed() : QString();
    if (cs.isEmpty() || !FMyAppEngine)
        return;
    // A character-set name is a plain word; anything else would change the statement.
    if (!IsSafeSqlName(cs))
        return;
    // SET NAMES holds for the current connection only, so it has to be sent again after a new
    // connection is made.
    FMyAppEngine->ExecuteQuery(QStringLiteral("SET NAMES '%1'").arg(cs));
}

std::unique_ptr<TAppBaseEngine> TAppHelper::CreateAppEngine()
{
    auto e = std::make_unique<TAppEngine>();
    // A global pointer without ownership: the returned unique_ptr owns the engine. From here on,
    // CurrentAppEngine() prefers this engine to the first one made.
    AppEngine = e.get();
    const QString dll = ProgQueryDllPath();
    if (QFileInfo::exists(dll))
        e->SetQueryDll(dll);
    return e;
}

bool TAppHelper::ChkUserDone()
{
    // The log-in handler is asked first, so a refused log-in does not touch the database with
    // upgrade scripts.
    if (!TAppBaseHelper::ChkUserDone())
        return false;
    return DoDatabaseUpgrads();
}

void TAppHelper::AfterLoadLocalConfig()
{
    Width1024 = IsLocalSet(QStringLiteral("Width1024"));
}

void TAppHelper::RenewOptions()
{
    TAppBaseHelper::RenewOptions();
    // Without a stored start date the period starts today, and without an end date it ends on the
    // day it starts.
    FStartDate = settingInt(this, QStringLiteral("StartDate"), int(Date()));
    FEndDate = settingInt(this, QStringLiteral("EndDate"), FStartDate);
    FClosed = SettingValue(QStringLiteral("Closed")) == QStringLiteral("1");
    FAppUseOptions = 0;
    const struct {
        const char *name;
        TAppUseOption opt;
    } opts[] = {{"UseSerialNo", usSerialNo},         {"UseExpireDate", usExpireDate},
                {"UseBatchNo", usBatchNo},           {"UseProperties", usProperties},
                {"UseInventoryUnit", usInventoryUnit}, {"UseEndUserPrice", usUseEndUserPrice},
                {"ManualBatch", usManualPatch}};
    for (const auto &o : opts)
        if (IsSet(QString::fromLatin1(o.name)))
            FAppUseOptions |= quint8(1u << o.opt);
    // Ten is the smallest count allowed: a setting of 5 gives 10, and 25 stays 25.
    SrchListItemxCount = std::max(settingInt(this, QStringLiteral("SearchListCount"), 10), 10);
}

int TAppHelper::VatOptionsItems() const
{
    return settingInt(this, QStringLiteral("VatOptionsItem"), 2);
}

Money TAppHelper::VatPerc() const
{
    bool ok = false;
    const Money m = Money::fromString(SettingValue(QStringLiteral("VatPercentage")).trimmed(), &ok);
    // A missing or unreadable percentage counts as 5, while a stored "0" is a valid number and
    // gives 0.
    return ok ? m : Money::fromRaw(5 * Money::Scale);
}

quint8 TAppHelper::GetSafeNumType() const
{
    const int v = settingInt(this, QStringLiteral("SafeNumType"), 1);
    return v == 0 ? 1 : quint8(v);
}

int TAppHelper::PutUserStoresToList(TBiRecordStrings &List)
{
    return GetHelperUser()->GetData(udtStores)->FillStrings(List, Lang());
}

int TAppHelper::PutUserSafesToList(TBiRecordStrings &List)
{
    return GetHelperUser()->GetData(udtSafes)->FillStrings(List, Lang());
}

int TAppHelper::PutUserBankAccToList(TBiRecordStrings &List)
{
    return GetHelperUser()->GetData(udtBanks)->FillStrings(List, Lang());
}

// The bank accounts are collected in a list of their own and then appended, so the safes stay at
// the front.
int TAppHelper::PutUserSafesBanksToList(TBiRecordStrings &List)
{
    PutUserSafesToList(List);
    TBiRecordStrings banks;
    PutUserBankAccToList(banks);
    List += banks;
    return int(List.size());
}

int TAppHelper::LoadUserWorkers(TBiRecordStrings &AList, bool IsSalesMan)
{
    TUserDataList *l = GetHelperUser()->GetData(SalesUserDataType[IsSalesMan ? 1 : 0]);
    // A list that already has lines is left as it is. The value returned is the number of workers
    // the user has, which can differ from the size of AList.
    if (AList.isEmpty())
        l->FillStrings(AList, Lang());
    return l->Count();
}

int TAppHelper::InsertReport(int FormId)
{
    if (!DbEngine)
        return 0;
    // The report and its link to the window, or neither: no report row without its link.
    TTransactionGuard trans(DbEngine);
    // The report copies its code and names from the window's row. Zero inserted rows means there
    // is no such window, which ends the call just as an error does.
    if (DbEngine->ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_rep (RepCode, RepNameA, RepNameL, IsSystem, "
                                                    "RepTypeId) SELECT FormId, FormNameA, FormNameL, 0, 9 FROM "
                                                    "admn_forms WHERE FormId=%1")
                                         .arg(FormId)) <= 0)
        return 0;
    // Must be read before the next INSERT, which could replace the connection's last id.
    const int repId = int(DbEngine->LastInsertId());
    if (repId <= 0
        || DbEngine->ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_forms_reps VALUES (%1, %2)")
                                            .arg(QString::number(FormId), QString::number(repId)))
               < 0
        || !trans.Commit())
        return 0;
    return repId;
}

// ---------------------------------------------------------------------------------
// Money and number formats

QString MoneyFmt(Money Value, int d)
{
    // A negative d asks for the program's own money decimals, or 2 when no helper exists yet.
    if (d < 0)
        d = AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
    // Money keeps four decimals, so digits beyond the fourth are filled with zeros: 1.2345 with d
    // = 6 gives "1.234500".
    const int kept = std::min(d, 4);
    const Money r = Value.rounded(kept);
    const qint64 raw = r.raw();
    // The sign is taken after rounding, so -0.001 with two decimals gives "0.00" and not "-0.00".
    const bool neg = raw < 0;
    // Splitting the absolute value keeps the fraction positive; the sign is put in front at the
    // end, because the whole part of -0.50 is 0 and could not carry it.
    const quint64 a = neg ? quint64(-raw) : quint64(raw);
    QString text = QString::number(a / Money::Scale);
    if (d > 0) {
        // Padding to four digits keeps leading zeros: a fraction of 500 raw units becomes "0500",
        // and with two decimals "05".
        QString frac = QStringLiteral("%1").arg(a % Money::Scale, 4, 10, QLatin1Char('0')).left(kept);
        frac = frac.leftJustified(d, QLatin1Char('0'));
        text += QLatin1Char('.') + frac;
    }
    if (neg && r.raw() != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

// Shows negative amounts in brackets: -5 with two decimals gives "(5.00)". The sign is removed
// before formatting so that no minus appears inside them.
QString MoneyFmtX(double Value, int d)
{
    const QString s = MoneyFmt(Money::fromDouble(std::fabs(Value)), d);
    return Value < 0 ? QStringLiteral("(") + s + QStringLiteral(")") : s;
}

QString MoneyFmtPrice(double Value)
{
    if (AppBaseHelper && AppBaseHelper->SettingValue(QStringLiteral("ItemFmtPrice")) == QStringLiteral("1")) {
        int n = AppBaseHelper->DecimalsPrice();
        // A price setting of 0 or less falls back to the money decimals: with a currency factor of
        // 100, that is 2.
        if (n <= 0)
            n = AppBaseHelper->GetDecimals();
        // The C locale writes a decimal point and no thousands separators, whatever the system's
        // regional settings are.
        return QLocale::c().toString(Value, 'f', n);
    }
    return FloatToStrC(Value);
}

Money MyRound(Money Value)
{
    const int d = AppBaseHelper ? AppBaseHelper->GetDecimals() : 2;
    // The clamp keeps the digits within the four decimals Money holds: a factor of 1000 rounds
    // 1.2346 to 1.235, and a factor of 1000000 rounds to 4 digits instead of 6.
    return Value.rounded(std::clamp(d, 0, 4));
}

