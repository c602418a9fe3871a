#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"

class QIODevice;
class TAbstractDbEngine;
class TAbstractRecordSet;

// Where a business object writes its log lines (one JSON object per line).
class TCustomLogger
{
public:
    virtual ~TCustomLogger() = default;
    virtual void DoLog(const QString &Text) = 0;
};

// The framework's object interface: copy between objects of one family without knowing
// their classes. References do not own the object.
class IBaseInterface
{
public:
    virtual ~IBaseInterface() = default;
    virtual void *_Object() = 0;
    virtual IBaseInterface *_AsIntf() = 0;
    void *_PtrIntf() { return static_cast<void *>(_AsIntf()); }
    virtual void CopyTo(IBaseInterface *Dst) = 0;
    virtual void CopyFrom(IBaseInterface *Src) = 0;
    int GetRefCount() const { return 0; }
};

class ILoggerObject
{
public:
    virtual ~ILoggerObject() = default;
    virtual void LogDbError(const QString &FuncName, const QString &QueryStr) = 0;
    virtual void LogError(const QString &FuncName, int ErrCode) = 0;
    virtual void LogError2(const QString &Caller, int ErrCode) = 0;
};

class IDbObject : public ILoggerObject
{
public:
    virtual TAbstractDbEngine *GetDbEngine() const = 0;
    virtual QString GetErrorMsg() const = 0;
    virtual int GetErrorNo() const = 0;
    virtual void SetLoggerEnabled(bool Value) = 0;
    virtual QVariant GetValue(const QString &QueryStr, int FldIdx = 0) = 0;
    virtual std::unique_ptr<TAbstractRecordSet> CreateRecordSet(const QString &QueryStr, bool ForwardOnly = false) = 0;
    virtual void GetBlobStream(const QString &QueryStr, QIODevice *Stream) = 0;
    virtual int ExecuteQuery(const QString &QueryStr) = 0;
    virtual int ExecuteSimpleQuery(const QString &QueryStr) = 0;
    // A script: several ";"-separated statements, run one by one (the other calls run one).
    virtual int ExecuteScript(const QString &Script) = 0;
    virtual qint64 LastInsertId() = 0;
    virtual quint32 CheckInsertResult(const QString &Sql, bool &_Result, quint32 &NewIdx) = 0;
    // Outcomes as the engine's (a failed COMMIT answers false).
    virtual bool BeginTrans() = 0;
    virtual bool Commit() = 0;
    virtual bool RollBack() = 0;
};

// Base of every business object that reads or writes the database. Each wrapped engine
// call catches whatever the engine raises, records the object's last database error
// (number, message, statement, caller), writes one JSON line through the logger when
// logging is on, lets descendants react (NotifyError) and returns the failure value.
class TDbObject : public IDbObject, public IBaseInterface
{
public:
    // The engine given, else WorkDbEngine, else the one the installed factory gives.
    explicit TDbObject(TAbstractDbEngine *Engine = nullptr);
    ~TDbObject() override;
    TDbObject(const TDbObject &) = delete;
    TDbObject &operator=(const TDbObject &) = delete;

    // The class name used in log lines ("TDocument"); descendants give their own.
    virtual QString ClassName() const { return QStringLiteral("TDbObject"); }

    // Wrapped engine calls
    int ExecuteSimpleQuery(const QString &QueryStr) override;
    int ExecuteQuery(const QString &QueryStr) override;
    int ExecuteScript(const QString &Script) override;
    // ForwardOnly is not passed on: every caller reads the set freely.
    std::unique_ptr<TAbstractRecordSet> CreateRecordSet(const QString &QueryStr, bool ForwardOnly = false) override;
    // See TAbstractDbEngine::CreateRecordSetWithBytes.
    std::unique_ptr<TAbstractRecordSet> CreateRecordSetWithBytes(const QString &Head, const QByteArray &Bytes,
                                                                 const QString &Tail);
    QVariant GetValue(const QString &QueryStr, int FldIdx = 0) override;
    void GetBlobStream(const QString &QueryStr, QIODevice *Stream) override;
    bool BeginTrans() override;
    bool Commit() override;
    bool RollBack() override;
    qint64 LastInsertId() override;
    bool UseDatabase(const QString &DbName);
    quint32 CheckInsertResult(const QString &Sql, bool &_Result, quint32 &NewIdx) override;
    // First column of every row, each followed by Sep (NULL as empty text).
    QString EvaluateSql(const QString &Sql, const QString &Sep);

    // Errors and log
    void LogDbError(const QString &FuncName, const QString &QueryStr) override;
    void LogError(const QString &FuncName, int ErrCode) override;
    void LogError2(const QString &Caller, int ErrCode) override;
    // As LogError2, with a text that says what went wrong (an exception's message, say).
    void LogErrorText(const QString &Caller, int ErrCode, const QString &Msg);
    int GetErrorNo() const override { return FErrorNo; }
    QString GetErrorMsg() const override { return FErrorMsg; }
    int ErrorNo() const { return FErrorNo; }
    QString ErrorMsg() const { return FErrorMsg; }
    QString ErrorSql() const { return FErrorSql; }
    QString ErrorCaller() const { return FErrorCaller; }
    // "Error Code : <n>\n<message>" with a backslash and n, not a line break.
    QString GetDbErrorMsg() const;
    QString DbErrorMsg() const { return GetDbErrorMsg(); }

    void SetLoggerEnabled(bool Value) override { FLoggerEnabled = Value; }
    bool LoggerEnabled() const { return FLoggerEnabled; }
    TCustomLogger *GetLogger();
    TCustomLogger *Logger() { return GetLogger(); }
    virtual void DoLog(const QString &MsgToLogg);

    TAbstractDbEngine *GetDbEngine() const override { return FDbEngine; }
    TAbstractDbEngine *DbEngine() const { return GetDbEngine(); }
    void SetDbEngine(TAbstractDbEngine *Value) { FDbEngine = Value; }

    // IBaseInterface
    void *_Object() override { return this; }
    IBaseInterface *_AsIntf() override { return this; }
    void CopyTo(IBaseInterface *Dst) override;
    void CopyFrom(IBaseInterface *Src) override;

protected:
    virtual std::unique_ptr<TCustomLogger> CreateLogger() { return nullptr; }
    virtual void NotifyError(bool IsDb) { (void)IsDb; }
    virtual void DoCopy(IBaseInterface *Src, IBaseInterface *Dst) { (void)Src; (void)Dst; }

private:
    // Runs one engine call under the wrapper's rules; Fail is the failure value.
    template <typename R, typename F>
    R Wrap(const char *FuncName, const QString &QueryStr, R Fail, F &&Call);

    TAbstractDbEngine *FDbEngine = nullptr;
    std::unique_ptr<TCustomLogger> FLogger;
    bool FLoggerEnabled = false;
    int FErrorNo = 0;
    QString FErrorMsg;
    QString FErrorSql;
    QString FErrorCaller;
    QString FCaughtMsg; // text of an exception caught by the running wrapper
};

// The error log line of a failed database call. Values are JSON-encoded, so quotes and
// line breaks in messages or SQL keep the line valid; credentials are masked first.
QString DbErrorLogLine(const QString &Caller, const QString &Db, int ErrorNo, const QString &ErrorMsg,
                       const QString &Sql, const QString &Password = QString());
// Masks passwords in a statement or message: the given password text and the literals
// after IDENTIFIED BY and PASSWORD(...).
QString MaskCredentials(const QString &Text, const QString &Password = QString());

// Start-up procedures that need the connection: called once the database is ready.
class TDbReadyNotifier
{
public:
    static constexpr int MaxCount = 50;
    using TProc = std::function<void()>;

    // False when the list is full.
    bool RegisterListner(TProc L);
    virtual ~TDbReadyNotifier() = default;
    // Sets the engine, then calls every registered procedure in registration order.
    virtual void Signal(TAbstractDbEngine *Engine);
    // Forgets Engine, which is going away, without calling the procedures.
    void EngineGone(const TAbstractDbEngine *Engine)
    {
        if (FEngine == Engine)
            FEngine = nullptr;
    }
    TAbstractDbEngine *DbEngine() const { return FEngine; }
    int ListCount() const { return int(FList.size()); }

private:
    std::vector<TProc> FList;
    TAbstractDbEngine *FEngine = nullptr;
};

// Receives the program's posted messages (events) and answers those it knows; the rest
// go on to the default handling.
class TMsgReceiver : public QObject
{
public:
    using QObject::QObject;

protected:
    // True when the message was handled.
    virtual bool CheckMessage(QEvent *Msg) = 0;
    bool event(QEvent *Msg) override { return CheckMessage(Msg) || QObject::event(Msg); }
};

// Abstract patch data; the administration code reads and runs patch files.
class TCustomPatchData
{
public:
    virtual ~TCustomPatchData() = default;
    virtual bool LoadFromFile(const QString &AFileName) = 0;
    virtual bool Execute() = 0;
    QString DescriptionA, DescriptionL, SqlText, FileName;
    int PatchDate = 0;
};

class TCustomPatchDataList
{
public:
    virtual ~TCustomPatchDataList() = default;
    virtual bool Load() = 0;
    virtual bool ImportPatchFromFile(const QString &FileName) = 0;
};

struct TUserLang
{
    quint32 LangCode = 0;
    Qt::LayoutDirection BiDiMode = Qt::LeftToRight;
    bool LangR2L = false;
};

// Process-wide hooks of the database-bound objects.
extern TAbstractDbEngine *WorkDbEngine;
// Engine factory used when WorkDbEngine is not set; installed by the document framework.
extern std::function<TAbstractDbEngine *()> _DbEngine_;
// Runs a long script with its progress window (engine, caption, script); installed by the
// application core.
extern std::function<void(TAbstractDbEngine *, const QString &, const QString &)> ExecuteQueryDialog;
// Opens a stored document in the window registered for its type (document type id, 0 when
// unknown; parameters for the window; document id); installed by the document framework.
extern std::function<bool(int DocTypeId, const QVariantList &Params, qint64 DocId)> OpenDocumentFunc2;
// Fills a record with the id, code and names of a customer; installed by the sales
// subsystem (false when there is no such customer).
extern std::function<bool(quint32 CustId, TBiRecord &Rec)> FFillCustRecord;
TDbReadyNotifier &DbReadyNotifier();
extern TUserLang UserLangs[2];
extern bool MultiBranch;
extern bool OneBranchUser;
// The current interface language, the general texts by key and the settings rows of the
// company (filled by the application core), and the currency names of amounts in words.
class TSettingsList;
extern TLangOption FAppLang;
extern TSimpleStringList *GeneralTexts;
extern TSettingsList *AppSettings;
extern QString CurrencyName;
extern QString FractCurrencyName;
// One entry of UserLangs; the reading direction follows _LangR2L.
void SetLangData(int Index, quint32 _LangCode, bool _LangR2L);
// Fills UserLangs: English left to right, Arabic right to left.
void IntializeLang();

// Loaders of report sub-types by report main type; modules register theirs at start.
class TSimpleStringList;
using TRepSubTypesLoader = std::function<void(int RepMainType, TSimpleStringList &List, TLangOption Lang)>;
struct TRepSubTypesEntry
{
    int Key = 0;
    TRepSubTypesLoader Loader;
};
std::vector<TRepSubTypesEntry> &LstRepSubTypes();
// Clears List, runs every loader registered for RepMainType; the list's count.
int LoadList_RepSubTypes(int RepMainType, TSimpleStringList &List, TLangOption Lang);

// The text of V as an unsigned id; 0 when it is not a number.
quint32 VarToIdx(const QVariant &V);
