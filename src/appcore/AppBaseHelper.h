#pragma once

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppUser.h"
#include "appcore/RepStyle.h"
#include "appcore/forms/FormClasses.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/files/FileUtils.h"
#include "foundation/resources/ResEngine.h"
#include "foundation/Money.h"
#include "foundation/config/RegistrySettings.h"
#include "foundation/SimpleStringList.h"

class QComboBox;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;
class THelperUser;
class TCompany;
class TBranchDataEdit;

// Item options switched on by the settings.
enum TAppUseOption : quint8 {
    usExpireDate = 0,
    usBatchNo,
    usProperties,
    usSerialNo,
    usInventoryUnit,
    usUseEndUserPrice,
    usItemDiscount,
    usManualPatch,
};

// What the text loader needs of a base window: its id, its module, the list its texts
// are kept in, and which components take part in saving texts.
class IBaseFormTexts
{
public:
    virtual ~IBaseFormTexts() = default;
    virtual int FormId() const = 0;
    virtual int ModuleId() const = 0;
    virtual TSimpleStringList &FormStrings() = 0;
    virtual bool CanSaveStrings(QObject *Component) const
    {
        Q_UNUSED(Component);
        return true;
    }
};

// Grids whose column captions are addressed by display position ("Grid.3").
class IColumnCaptions
{
public:
    virtual ~IColumnCaptions() = default;
    virtual int ColumnCaptionCount() const = 0;
    virtual QString ColumnCaptionAtPos(int Pos) const = 0;
    virtual void SetColumnCaptionAtPos(int Pos, const QString &Caption) = 0;
};

// The one process-wide object through which windows and modules reach the program's
// state: settings of the company database, the local configuration and the registry, the
// working language, money and price formats, the engines, the logged-in user and rights,
// texts and messages, window strings, report layouts and the run log.
class TAppBaseHelper
{
public:
    // InitNow false: a derived helper runs Init() from its own constructor, so that the
    // construction steps reach its overridden operations.
    explicit TAppBaseHelper(bool UseAgentDll, bool InitNow = true);
    virtual ~TAppBaseHelper();

    TAppBaseHelper(const TAppBaseHelper &) = delete;
    TAppBaseHelper &operator=(const TAppBaseHelper &) = delete;

    // --- virtual slots ---
    virtual void SetCharset() {}
    virtual std::unique_ptr<TAppBaseEngine> CreateAppEngine();
    virtual int GetDecimals();
    virtual bool ChkUserDone();
    // Runs the upgrade scripts; false (with a message) when one of them failed.
    virtual bool DoDatabaseUpgrads();
    virtual void LoadAgentDll();
    virtual void AfterLoadLocalConfig() {}
    virtual int DoLoadBranchesList(TSimpleStringList &AList, unsigned BranchId);
    virtual int DoLoadBranchWorkersList(TSimpleStringList &AList, unsigned BranchId, unsigned WorkerType);
    virtual void RenewOptions();
    virtual QImage GetBackGroundBmp();
    virtual void LogMsg(const QString &Msg);

    // --- engines and state ---
    TAppBaseEngine *MyAppEngine() const { return FMyAppEngine.get(); }
    TAbstractDbEngine *WorkEngine() const { return DbEngine; }
    void SetDbEngine(TAbstractDbEngine *Engine);
    QString WorkDb() const { return FWorkDb; }
    TUser &WorkUser() { return FWorkUser; }
    TSettingsList &Settings() { return FSettings; }
    TSimpleStringList &GlobalTexts() { return FGlobalTexts; }
    TSettingsList &AgentConfig() { return FAgentConfig; }
    TLocalConfig *LocalConfig() const { return FLocalConfig; }
    bool Closed() const { return FClosed; }
    bool UseThousandsSep() const { return FUseThousandsSep; }
    quint8 AppUseOptions() const { return FAppUseOptions; }
    bool HasUseOption(TAppUseOption o) const { return FAppUseOptions & (1u << o); }
    bool IsSilentMode() const { return SilentMode; }
    bool UseSkin() const { return FUseSkin; }
    QString AppRegKey() const { return FAppRegKey; }
    QString DbVer() const { return FDbVer; }
    bool CheckDbVer() const { return FCheckDbVer; }
    void SetCheckDbVer(bool v) { FCheckDbVer = v; }
    TSimpleStringList &FormsMapping() { return FFormsMapping; }
    std::function<void(bool &Cancel)> OnLoginDoneFunc;

    // --- settings ---
    bool IsSet(const QString &SetNam) const;
    bool IsLocalSet(const QString &SetNam) const;
    QString SettingValue(const QString &Name) const;
    void GetSettings();
    bool GetUseFormsCash() const { return IsSet(QStringLiteral("FormsCash")); }
    bool IsStartupEnded(int ModuleId) const;
    int CurrencyFactor() const;
    int DecimalsPrice();
    bool InExecLongQuery() const { return IsSet(QStringLiteral("ExecLongQuery")); }
    void SetInExecLongQuery(bool Value);
    bool GetFormsScale();
    void SetFormsScale(bool Value);

    // --- language ---
    TLangOption Lang() const;
    void SetLang(TLangOption Value);
    int GetLastAppLang();
    void ChangeAppLang(QWidget *F);
    QString LangChar() const { return Lang() == loArabic ? QStringLiteral("A") : QStringLiteral("L"); }

    // --- lists for windows ---
    int LoadUserBranches(TSimpleStringList &AList, bool All);
    int LoadUserBranches(QComboBox *Combo, bool All);
    int DoLoadUserBranches(TSimpleStringList &AList, int UserId, bool All);
    void AdjustUserBranch(QComboBox *Combo);
    void FillUserBranch(QComboBox *Combo);
    int LoadBranchWorkers(TSimpleStringList &AList, unsigned BranchId, unsigned WorkerType);
    int DoLoadUserWorkers(TSimpleStringList &AList, int UserId, unsigned WorkerType);

    // --- resources ---
    // Makes the next image list (at most 10) from a picture strip of the agent library,
    // else of the named-SQL library; -1 when all ten exist.
    int AddImgList(const QString &ResId, int Width, int Height);
    int ImgesListsCount() const { return FImgesListsCount; }
    // The image list of an index; an empty list outside 0..ImgesListsCount().
    QList<QImage> ImgesLists(int Index) const;
    // Resources of the optional agent library: nothing without it.
    QImage LoadAgentBmp();
    QImage LoadAboutBmp();
    QByteArray LoadSkinRes();
    QByteArray LoadSkinIni();
    QByteArray LoadAnyRes(const QString &ResId, const QString &ResType);
    // Report fields of the program: 1601-1632 the company, 1701-1732 the user's branch,
    // 10002 the user name, 10003 the date and time.
    bool RepReadBasicFieldData(int FieldCode, QString &Text);

    // --- company and branch: one record each for the whole run, loaded at every log-in ---
    // Makes both records once (on the working engine; a later engine is taken over).
    void CreateCompany();
    void FreeCompany();
    // The company, then the user's branch when the user is bound to one (else the branch
    // record stays empty).
    void LoadCompany();
    // Names, activity and address (Arabic, Latin), phone, fax, web, e-mail, CRN, tax
    // number, the program's version and the time as a day number, one line each.
    void AddCompanyDataToList(TSimpleStringList &Lst);
    QImage GetCompanyLogoBitmap() const;
    // Copy the logo into Bitmap; false when there is none.
    bool GetCompanyLogo(QImage &Bitmap) const;
    bool GetBranchLogo(QImage &Bitmap) const;
    // The record's report field in the working language; false outside its codes.
    bool RepReadCompanyFieldData(int FieldCode, QString &Text);
    bool RepReadBranchFieldData(int FieldCode, QString &Text);
    // A stored company or branch picture by its code; the base helper has none.
    virtual bool GetCompanyImages(quint32 Code, QImage &Bitmap)
    {
        Q_UNUSED(Code) Q_UNUSED(Bitmap)
        return false;
    }
    TCompany *Company() const { return FCompany.get(); }
    TBranchDataEdit *UserBranchData() const { return FBranch.get(); }

    // --- utilities ---
    QString GetMachineName();
    // The folder of a shell special-folder id (the Windows numbering: 0 desktop, 5
    // documents, 26 application data, ...) as this desktop has it; empty for ids
    // without a counterpart here.
    static QString GetSpecialFolderPath(int FolderId);
    // Hands a window to the active window skin; the program runs without skins, so
    // windows keep the desktop's own style.
    void SkinForm(QWidget *Form) { Q_UNUSED(Form); }
    void PlayErrorSound();
    static int ControlNameToId(const QString &cName);
    bool GetBase(TBiRecord &PBase, const QString &Sql);
    void LoadFonts();
    void FreeFonts();

    // --- rights ---
    bool CanUseFormX(const QString &FS, bool &NewForm, QString &NewName, int FormId);
    bool CanUseForm(const QString &FS);
    bool CheckPrem(TPremOption PremId, int FormPremissions);
    void PremissionMsg(TPremOption PremId);
    bool IsPremAdd(int FormPremissions) { return CheckPrem(poAdd, FormPremissions); }
    bool IsPremModify(int FormPremissions) { return CheckPrem(poModify, FormPremissions); }
    bool IsPremDelete(int FormPremissions) { return CheckPrem(poDelete, FormPremissions); }
    bool IsPremPrint(int FormPremissions) { return CheckPrem(poPrint, FormPremissions); }
    void ChkCanUserPrint(bool &Cancel, int FormPremissions, int ModuleId);
    bool CanUseFormAskAdmin(const QString &AFClass);
    // Both answer whether their statements succeeded (true when there was nothing to do).
    bool CheckFormClass(const QString &FS, int FormId);
    bool AppendFormPrem(int ModuleId, int FormId, const QString &ClassName, const QString &Caption);
    THelperUser *GetHelperUser();
    void LogOffDone();
    // Forgets what was read from the company logged off: every cached list, the user's
    // lists and what each subsystem keeps of the company (RegisterCompanyLeftHandler); the
    // next company's are read when first asked for.
    virtual void ForgetCompanyData();
    // After a log-in, once the program's objects are made: a company made through the
    // program is set up for trading (FSetUpNewCompany); a failure is said, and the set-up
    // runs again at the next log-in.
    void AfterCompanyLogIn();

    // --- texts and messages ---
    void LoadFormMsgs(int FormID, TSimpleStringList &Msgs);
    void LoadDbStrings();
    QString GlobalTexts_(const QString &MsgId) const;
    void MsgOk(const QString &id);
    void MsgWarn(const QString &id);
    bool Ask_AddNew();
    bool Ask_AddNewNotFound();
    bool Ask_Delete();
    bool Ask_Save();
    int Ask_Save2();
    void Msg_Deleted();
    void Msg_CantDeletedSystem();
    void Msg_Saved();
    void Msg_NotSaved();
    void Msg_Done();
    void DbMsg(int ErrorNo, const QString &ErrorMsg);
    // What failed, said above a database error DbMsg shows while it is set (a window's save:
    // nothing was saved, and what to do); empty for none. Set for the time of one action.
    QString DbErrorHeading() const { return FDbErrorHeading; }
    void SetDbErrorHeading(const QString &Text) { FDbErrorHeading = Text; }
    void DbMsgError();
    void DbMsgLastError();
    // What the engine says, without the banner its raised errors carry.
    static QString CleanServerText(const QString &Text);
    // What failed and what to do, in the user's language, then the server's or file's own
    // words (when there are any) as the detail line underneath.
    static QString WithDetail(const QString &Text, const QString &Detail);
    // A database error as a sentence of the working language, then the server's own text
    // (and number) as the detail line.
    QString ServerErrorText(int ErrNo, const QString &ErrMsg) const;
    // Work the server refused over a clash with another workstation's (a deadlock, a write
    // another node of a cluster certified first): what happened and what to do, then the
    // server's error as ServerErrorText gives it.
    QString ConflictErrorText(int ErrNo, const QString &ErrMsg) const;
    // The question asked while the server cannot be reached again: the sentence, the
    // server's text, "try again?", in the working language.
    QString ServerLostQuestion(const QString &Detail) const;
    // The message of a save that met a lost connection: nothing was saved, the typed
    // data stays in the window.
    QString SaveLostText(const QString &Detail) const;
    // Whether an error number means the connection to the server was lost.
    static bool IsConnectionError(int ErrNo);
    void MsgZakatSpecDisallow();

    // --- window strings ---
    void LoadFormStrings(QWidget *F);
    void LoadFormStringsList(int Id, TSimpleStringList &Lst, QString &WinText);
    void SetFormStrings(QWidget *F, const TSimpleStringList &Lst);
    void LoadMenuStrings(int Id, int LangId, QWidget *Menu);
    void SaveFormStrings(QWidget *F, int Id);
    QString GetCashBaseName();
    static void ReverseTreeColsOrder(QWidget *Tree);
    int GetFormReportId(int FormId);

    // --- report layouts ---
    bool SaveRepFormSettings(int FormId, const QString &GridId, TRepStyle &RS, std::vector<TGridCol> &GridCols);
    bool LoadRepFormSettings(int FormId, const QString &GridId, TRepStyle &RS, std::vector<TGridCol> &GridCols);

    // --- log ---
    void LogMsg(const QString &FuncName, const QString &Msg);
    virtual QString ClassName() const { return QStringLiteral("TAppBaseHelper"); }

    // --- connection and log-in ---
    QString GetServerName();
    QString GetServerUser();
    QString GetServerPassword();
    QString GetLastDb();
    int GetServerPort();
    void SetServerName(const QString &Value);
    void SetServerUser(const QString &Value);
    void SetServerPassword(const QString &Value);
    void SetLastDb(const QString &Value);
    void SetServerPort(int Value);
    QString ChkServerName();
    // The stored form of a server value: "#..#" and the value scrambled with a key of the
    // workstation's name; a plain stored value is handed to CallBack (written back scrambled).
    QString ChekEncrypt(const QByteArray &S, const std::function<void(const QString &)> &CallBack);
    QByteArray DoEncrypt(const QString &S);
    TCryptKey MachineCryptKey();
    void SetWorkEngine(TAbstractDbEngine *Value);
    void UseConnection(int i);
    bool DoLogIn();
    bool SilentLogIn();
    bool DoLogInDialog();
    virtual bool ChkUser(const QString &DbName, const QString &uUserName, const QString &uPassword);
    // The log-in of the built-in administrator named by the local key "BuiltInAdmin"
    // ("name:secret", the secret made from its password by TUserPassword::MakeSecret): the
    // typed password must match the secret; the user is then checked as any other.
    bool ChkBuiltInAdmin(const QString &DbName, const QString &uPassword);
    virtual void SetWorkDb(const QString &Value);
    QString GetDatabaseId() const;
    QString GetWorkDbName() const;
    int LoadDbList(QStringList &Lst, const QString &DbKey);
    void GetDbList(QStringList &Lst);
    // The database the log-in proposes among Dbs (names without the prefix): the last one
    // used, or, when a year close closed it, the newest period's database that continues it
    // (the closed one stays in the list). Without the prefix.
    QString ProposedDb(const QStringList &Dbs);
    QString CreateDb(const QString &DbName);
    // Runs the new-database script for the full database name.
    bool CreateCompanyDb(const QString &FullName);
    bool CheckServerTime(int &TimeDiffSec);
    QDateTime GetServerDateTime();
    int MaxServerDiff() const;
    virtual void OnEngineError(QObject *Sender, int ErrNo, const QString &ErrMsg, bool &Cancel);
    void OnEngineStateChange(QObject *Sender);
    bool DoLogOff(QWidget *PForm);
    bool CanCloseApp();
    bool ChangeUserLogin(const QString &uUserName, const QString &uPassword);
    bool ChkUserLogin(const QString &uPassword);
    std::function<bool()> FShowServerDialog;
    // Called after the company and branch are loaded at log-in.
    std::function<void()> FLoadCompanyFunc;

    // --- opening windows by class name ---
    QWidget *ShowFormX(const QString &FormClassName, QWidget *AOwner, int FormId = 0);
    QWidget *ShowForm(const TFormClass &FS, QWidget *AOwner, int FormId = 0, bool NoPrem = false);
    QWidget *CreateForm(const TFormClass &FS, QWidget *AOwner, int FormId, bool NoPrem);
    QWidget *ShowModalForm(const TFormClass &FS, QWidget *AOwner, int Dummey = 0);
    // Shows a made window modally; answers it after it closes (nullptr when it was freed).
    QWidget *ExecModal(QWidget *w, QWidget *AOwner);
    QWidget *ShowModalFormX(const QString &FormClassName, QWidget *AOwner, int Dummey = 0);
    const TFormClass *GetMappedClass(const TFormClass *AFormClass) const;
    void AddFormMapping(const QString &OrgForm, const QString &ReplacedBy);
    const TFormClass *GetRegFormClass(const QString &ClassName) const;
    void RegisterFormClassX(const TFormClass &Class);
    bool IsMDIChiledForm(const TFormClass &FormClass, QString &ClassName) const;
    QString FindFormDfmClassName(const TFormClass &FormClass) const;
    QWidget *CreateAsNormalForm2(const TFormClass &FormClass, QWidget *AOwner);
    // The database tool windows, modal; false when the window could not be opened.
    bool DoCreateDb();
    bool MakeDbBackup();
    bool MakeDbBackupStream();
    bool MakeDbRestore();
    bool MakeDbRestoreStream();
    bool ShowDbPatches();
    bool ShowToolWindow(const QString &FormClassName, bool LongQuery);

    // The last database error seen by the error handler.
    int FLastDbErrorNo = 0;
    QString FLastErrorMsg;
    QString FDbErrorHeading;
    // The last database selected at log-in (used when saving texts without one selected).
    QString LastDb;

protected:
    // ChkUser once the typed password's hash is made; the hash is compared with the stored
    // one, so it must come from a typed password, never from outside.
    bool ChkUserHash(const QString &DbName, const QString &uUserName, const QString &PasswordHash);
    // The rest of the log-in once Sql (with the working database selected) gives the user's
    // row: id, role, branch and name.
    bool ChkUserRow(const QString &DbName, const QString &Sql);
    // The hash text of a typed password in the form of the user's stored hash.
    QString PasswordHashOf(const QString &UserName, const QString &Password);
    // Makes the user's stored hash again with today's iteration count after a log-in with
    // an older one.
    void UpgradePasswordHash(const QString &UserName, const QString &Password);

    TLangOption FLang = loArabic;
    QString FWorkDb;
    std::unique_ptr<TCompany> FCompany;
    std::unique_ptr<TBranchDataEdit> FBranch;
    TUser FWorkUser;
    TSimpleStringList FGlobalTexts;
    std::shared_ptr<IRegistry> FReg;
    QString FAppRegKey;
    std::unique_ptr<TAppBaseEngine> FMyAppEngine;
    QString FDbVer;
    bool FCheckDbVer = true;
    std::unique_ptr<TResEngine> FResEngine;
    bool FUseSkin = true;
    std::unique_ptr<THelperUser> FHelperUser;
    quint8 FAppUseOptions = 0;
    TAbstractDbEngine *DbEngine = nullptr;
    bool FClosed = false;
    TSettingsList FSettings;
    TLocalConfig *FLocalConfig = nullptr;
    TSettingsList FAgentConfig;
    QString FMachineName;
    bool FUseThousandsSep = false;
    QList<int> FontsList;
    QFile FLogFile;
    bool FLogFileOpened = false;
    bool SilentMode = false;
    bool FUseAgentDll = false;
    TSimpleStringList FFormsMapping;
    QList<QImage> FImgesLists[10];
    int FImgesListsCount = -1;

    void Init();
    std::vector<TFormClass> FRegFormClasses;

    QString readServerValue(const QString &LocalValue, const QString &RegName,
                            void (TAppBaseHelper::*Setter)(const QString &));
    void writeServerValue(const QString &RegName, const QString &Value);
    void LoadAgentConfig();
    // The currency names of amounts in words, from the settings of the same names.
    void ApplyCurrencyNames();
    bool ReadFormTextsFromDb(int Id, TSimpleStringList &Lst, QString &WinText);
};

// The program's helper: financial-year dates, work store, safe and bank and their
// pickers, VAT settings.
class TAppHelper : public TAppBaseHelper
{
public:
    TAppHelper();
    ~TAppHelper() override;

    void SetCharset() override;
    std::unique_ptr<TAppBaseEngine> CreateAppEngine() override;
    int GetDecimals() override { return 2; }
    bool ChkUserDone() override;
    void ForgetCompanyData() override;
    void LoadAgentDll() override {}
    void AfterLoadLocalConfig() override;
    void RenewOptions() override;
    QString ClassName() const override { return QStringLiteral("TAppHelper"); }
    bool GetCompanyImages(quint32 Code, QImage &Bitmap) override;

    int StartDate() const { return FStartDate; }
    int EndDate() const { return FEndDate; }
    bool EndStartUp() const { return FEndStartUp; }
    void SetEndStartUp(bool v) { FEndStartUp = v; }
    int SelectedStore() const { return FSelectedStore; }
    void SetSelectedStore(int v) { FSelectedStore = v; }
    int SelectedSafe() const { return FSelectedSafe; }
    void SetSelectedSafe(int v) { FSelectedSafe = v; }
    int SelectedBank() const { return FSelectedBank; }
    void SetSelectedBank(int v) { FSelectedBank = v; }
    std::function<int()> SelectUserStore;
    std::function<int()> SelectUserSafe;
    std::function<int()> SelectUserBank;
    std::function<void()> DoGetStoresStock;

    int VatOptionsItems() const;
    Money VatPerc() const;
    bool UseVat() const { return IsSet(QStringLiteral("UseVat")); }
    bool GetIsAccLinked() const { return SettingValue(QStringLiteral("LinkedWithAccount")) == QStringLiteral("1"); }
    quint8 GetSafeNumType() const;
    bool UseMultiBarcode() const { return IsSet(QStringLiteral("UseMultiBarcode")); }

    // The allowed records of the user, names in the current language, records as data.
    int PutUserStoresToList(TBiRecordStrings &List);
    int PutUserSafesToList(TBiRecordStrings &List);
    int PutUserBankAccToList(TBiRecordStrings &List);
    int PutUserSafesBanksToList(TBiRecordStrings &List);
    int LoadUserWorkers(TBiRecordStrings &AList, bool IsSalesMan);

    int InsertReport(int FormId);

private:
    int FStartDate = 0;
    int FEndDate = 0;
    bool FEndStartUp = false;
    int FSelectedStore = 0;
    int FSelectedSafe = 0;
    int FSelectedBank = 0;
};

// What a subsystem keeps of the company logged in to (a value read once, a unit loaded),
// forgotten when the user logs off: Handler runs then. Registered once by name when the
// subsystem registers; a second registration of a name replaces the first.
void RegisterCompanyLeftHandler(const QString &Name, std::function<void()> Handler);
// Sets up the company logged in to when it waits for it (installed by the administration
// windows); false with the reason when a step failed.
extern std::function<bool(QString &Why)> FSetUpNewCompany;

// Process-wide objects and switches of the helper unit.
extern TAppBaseHelper *AppBaseHelper;
extern TAppHelper *AppHelper;
extern bool Width1024;
// Saves one settings row (name, value, row id or -1); installed by the administration
// engine.
extern std::function<bool(const QString &Name, const QString &Value, int SettingId)> FSaveAppSetting;
// Saves "StartedUp" with the module id in two digits as "1" and reloads the settings;
// answers what the save answered (false while no saver is installed).
bool UpdateStartupFlag(int SettingId);
// Asks for another user's name and password (installed by the administration windows).
extern std::function<bool(QString &UserName, QString &Password)> FGetLoginAsAdminFunc;
constexpr char FmtChar = 'F';

// Money and number formats.
QString MoneyFmt(Money Value, int d = -1);
QString MoneyFmtX(double Value, int d = -1);
QString MoneyFmtPrice(double Value);
Money MyRound(Money Value);
double PriceRound(double Value);
QString MySayMoneyValue(const QString &v);
