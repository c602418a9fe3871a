/*
 * Runs database calls for business objects through one template, Wrap, which turns exceptions into
 * a failure value and then has LogDbError copy the engine's error state into the object, so the
 * error fields describe the latest wrapped call, successful or not. Failures become one JSON line
 * with credentials masked, go to the logger when logging is on, and end in NotifyError. The rest
 * is process-wide state: the engine pointer and factory used as constructor defaults, language
 * slots, the registry of report sub-type loaders, and the notifier that runs start-up procedures
 * once an engine is announced.
 */
#include "foundation/DbObject.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "foundation/db/AbstractDbEngine.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlIdent.h"
#include "foundation/db/AbstractRecordSet.h"

TAbstractDbEngine *WorkDbEngine = nullptr;
std::function<TAbstractDbEngine *()> _DbEngine_;
std::function<void(TAbstractDbEngine *, const QString &, const QString &)> ExecuteQueryDialog;
std::function<bool(int DocTypeId, const QVariantList &Params, qint64 DocId)> OpenDocumentFunc2;
std::function<bool(quint32, TBiRecord &)> FFillCustRecord;
TUserLang UserLangs[2];
bool MultiBranch = false;
TLangOption FAppLang = loArabic;
TSimpleStringList *GeneralTexts = nullptr;
TSettingsList *AppSettings = nullptr;
QString CurrencyName;
QString FractCurrencyName;
bool OneBranchUser = false;

TDbReadyNotifier &DbReadyNotifier()
{
    // Never destroyed: engines that live until the program's exit (static pools) still tell
    // it when they go.
    static TDbReadyNotifier *notifier = new TDbReadyNotifier;
    return *notifier;
}

void SetLangData(int Index, quint32 _LangCode, bool _LangR2L)
{
    // UserLangs has two slots; any other index is ignored without an error.
    if (Index < 0 || Index > 1)
        return;
    UserLangs[Index] = {_LangCode, _LangR2L ? Qt::RightToLeft : Qt::LeftToRight, _LangR2L};
}

void IntializeLang()
{
    SetLangData(0, 9, false);
    SetLangData(1, 1, true);
}

quint32 VarToIdx(const QVariant &V)
{
    bool ok = false;
    // Parsing is signed 64-bit and the result keeps the low 32 bits: " 42 " gives 42, "-1" gives
    // 4294967295. Text such as "12.5" or "abc", and an invalid variant, give 0, so 0 cannot be
    // told from a stored zero.
    const qint64 v = (V.isValid() ? V.toString() : QString()).trimmed().toLongLong(&ok);
    return ok ? quint32(v) : 0;
}

std::vector<TRepSubTypesEntry> &LstRepSubTypes()
{
    // Built on the first call, so a module can register from its own static initialisation
    // whatever the order in which source files are initialised.
    static std::vector<TRepSubTypesEntry> list;
    return list;
}

int LoadList_RepSubTypes(int RepMainType, TSimpleStringList &List, TLangOption Lang)
{
    // Cleared once, before the loop: several loaders may share a key, and each one is handed the
    // same list in registration order. Entries with an empty Loader are skipped, since calling an
    // empty std::function throws.
    List.Clear();
    for (const TRepSubTypesEntry &e : LstRepSubTypes())
        if (e.Key == RepMainType && e.Loader)
            e.Loader(RepMainType, List, Lang);
    return List.Count();
}

// ---- Log line ----------------------------------------------------------------------

namespace {

QString JsonText(const QString &s)
{
    // The result includes the surrounding quotes, so callers add none: a"b becomes "a\"b". Indent
    // -1 keeps it on one line, non-ASCII text stays readable, and the replace handler substitutes
    // invalid UTF-8 where the default would throw while an error is being logged.
    const nlohmann::json j = s.toStdString();
    return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

QString MaskCredentials(const QString &Text, const QString &Password)
{
    // Matches a whole quoted literal, including backslash escapes and doubled quotes. With
    // 'it''s', stopping at the first inner quote would leave the tail of the password in the text.
    static const QString literal = QStringLiteral(R"(('(?:[^'\\]|\\.|'')*'|"(?:[^"\\]|\\.|"")*"))");
    // Group 1 is everything before the literal and is put back by \1: IDENTIFIED BY
    // PASSWORD('abc') becomes IDENTIFIED BY PASSWORD('***').
    static const QRegularExpression identified(
        QStringLiteral(R"((IDENTIFIED\s+(?:VIA\s+\w+\s+)?(?:BY|USING)\s+(?:PASSWORD\s*\(?\s*)?))") + literal,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression passwordFn(QStringLiteral(R"((PASSWORD\s*\(\s*))") + literal,
                                               QRegularExpression::CaseInsensitiveOption);
    QString s = Text;
    s.replace(identified, QStringLiteral("\\1'***'"));
    s.replace(passwordFn, QStringLiteral("\\1'***'"));
    // An empty search text would match at every position, and one or two characters would hit
    // unrelated parts of the message.
    if (Password.size() >= 3)
        s.replace(Password, QStringLiteral("***"));
    return s;
}

QString DbErrorLogLine(const QString &Caller, const QString &Db, int ErrorNo, const QString &ErrorMsg,
                       const QString &Sql, const QString &Password)
{
    // Masking has to come before JSON encoding: escaping changes quotes and backslashes, after
    // which neither the literal patterns nor the plain password text need match.
    return QStringLiteral("{\"t\":\"2\", \"s\":") + JsonText(Caller) + QStringLiteral(", \"db\":") + JsonText(Db)
           + QStringLiteral(", \"errorCode\":") + JsonText(QString::number(ErrorNo))
           + QStringLiteral(", \"errorMsg\":") + JsonText(MaskCredentials(ErrorMsg, Password))
           + QStringLiteral(", \"sql\":") + JsonText(MaskCredentials(Sql, Password)) + QStringLiteral("}");
}

// ---- TDbObject ---------------------------------------------------------------------

TDbObject::TDbObject(TAbstractDbEngine *Engine)
{
    // The choice is made once; a later change of WorkDbEngine does not reach existing objects. The
    // engine is not owned. If all three sources are missing the pointer stays null, and wrapped
    // calls then fail with "Engine not available".
    if (Engine)
        FDbEngine = Engine;
    else if (WorkDbEngine)
        FDbEngine = WorkDbEngine;
    else if (_DbEngine_)
        FDbEngine = _DbEngine_();
}

TDbObject::~TDbObject() = default;

// R must be copyable, because result starts as a copy of Fail. A failure the engine reports
// without throwing keeps the engine's own return value; only exceptions and a missing engine give
// Fail.
template <typename R, typename F>
R TDbObject::Wrap(const char *FuncName, const QString &QueryStr, R Fail, F &&Call)
{
    R result = Fail;
    FCaughtMsg.clear();
    if (!GetDbEngine()) {
        FCaughtMsg = QStringLiteral("Engine not available");
    } else {
        try {
            result = Call();
        } catch (const std::exception &e) {
            result = Fail;
            FCaughtMsg = QString::fromUtf8(e.what());
            // LogDbError reads an empty FCaughtMsg as "nothing was caught", so an exception
            // without text needs a substitute or it could pass for success.
            if (FCaughtMsg.isEmpty())
                FCaughtMsg = QStringLiteral("Unknown error");
        } catch (...) {
            result = Fail;
            FCaughtMsg = QStringLiteral("Unknown error");
        }
    }
    // Runs after success too, which is what resets the error number left by an earlier failure.
    LogDbError(QString::fromLatin1(FuncName), QueryStr);
    return result;
}

int TDbObject::ExecuteSimpleQuery(const QString &QueryStr)
{
    return Wrap("ExecuteSimpleQuery", QueryStr, -1, [&] { return GetDbEngine()->ExecuteSimpleQuery(QueryStr); });
}

int TDbObject::ExecuteQuery(const QString &QueryStr)
{
    return Wrap("ExecuteQuery", QueryStr, -1, [&] { return GetDbEngine()->ExecuteQuery(QueryStr); });
}

int TDbObject::ExecuteScript(const QString &Script)
{
    return Wrap("ExecuteScript", Script, -1, [&] { return GetDbEngine()->ExecuteScript(Script); });
}

std::unique_ptr<TAbstractRecordSet> TDbObject::CreateRecordSet(const QString &QueryStr, bool)
{
    // A unique_ptr cannot be copied as Wrap requires, so ownership travels as a raw pointer and is
    // taken back on return. Null means failure.
    TAbstractRecordSet *rs = Wrap("CreateRecordSet", QueryStr, static_cast<TAbstractRecordSet *>(nullptr),
                                  [&] { return GetDbEngine()->CreateRecordSet(QString(), QueryStr, false).release(); });
    return std::unique_ptr<TAbstractRecordSet>(rs);
}

std::unique_ptr<TAbstractRecordSet> TDbObject::CreateRecordSetWithBytes(const QString &Head, const QByteArray &Bytes,
                                                                        const QString &Tail)
{
    // The log gets the size in place of the data, for example "(2048 bytes)", so binary content
    // stays out of the log line.
    TAbstractRecordSet *rs = Wrap("CreateRecordSet", Head + QStringLiteral("(%1 bytes)").arg(Bytes.size()) + Tail,
                                  static_cast<TAbstractRecordSet *>(nullptr), [&] {
                                      return GetDbEngine()->CreateRecordSetWithBytes(Head, Bytes, Tail).release();
                                  });
    return std::unique_ptr<TAbstractRecordSet>(rs);
}

QVariant TDbObject::GetValue(const QString &QueryStr, int FldIdx)
{
    if (FldIdx == 0)
        return Wrap("GetValue", QueryStr, QVariant(), [&] { return GetDbEngine()->GetValue(QueryStr, 0); });
    // Other columns are read from the first row of a record set; no set or no row gives an invalid
    // QVariant. CreateRecordSet is itself wrapped, but the outer wrapper finishes last, so
    // ErrorCaller ends in ".GetValue".
    return Wrap("GetValue", QueryStr, QVariant(), [&] {
        std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(QueryStr);
        if (!rs || !rs->MoveTo(0))
            return QVariant();
        return rs->GetFieldValue(FldIdx);
    });
}

void TDbObject::GetBlobStream(const QString &QueryStr, QIODevice *Stream)
{
    // The 0 only satisfies Wrap's need for a return value; callers learn of a failure through
    // GetErrorNo.
    Wrap("GetBlobStream", QueryStr, 0, [&] {
        GetDbEngine()->GetBlobStream(QueryStr, Stream);
        return 0;
    });
}

bool TDbObject::BeginTrans()
{
    return Wrap("BeginTrans", QStringLiteral("BeginTrans"), false, [&] { return GetDbEngine()->BeginTrans(); });
}

bool TDbObject::Commit()
{
    return Wrap("Commit", QStringLiteral("Commit"), false, [&] { return GetDbEngine()->Commit(); });
}

bool TDbObject::RollBack()
{
    return Wrap("RollBack", QStringLiteral("RollBack"), false, [&] { return GetDbEngine()->RollBack(); });
}

qint64 TDbObject::LastInsertId()
{
    // Not wrapped, so the error fields of the preceding statement stay as they were.
    return GetDbEngine() ? GetDbEngine()->LastInsertId() : 0;
}

bool TDbObject::UseDatabase(const QString &DbName)
{
    // The name is joined to the statement as plain text, so it is checked first; a rejected name
    // sends nothing to the engine.
    if (!IsSafeIdentifier(DbName)) {
        LogError2(ClassName() + QStringLiteral(".UseDatabase"), 1102); // ER_WRONG_DB_NAME
        return false;
    }
    // Zero counts as success, because USE affects no rows; failure is -1.
    return ExecuteSimpleQuery(QStringLiteral("Use ") + DbName) >= 0;
}

quint32 TDbObject::CheckInsertResult(const QString &Sql, bool &_Result, quint32 &NewIdx)
{
    _Result = false;
    NewIdx = 0;
    // At least one affected row is required. The id must be read before another statement runs on
    // this engine, as it belongs to the latest insert.
    if (ExecuteSimpleQuery(Sql) > 0) {
        // Only the low 32 bits are kept; a zero id, as when the table generates none, is reported
        // as failure.
        NewIdx = quint32(quint64(LastInsertId()) & 0xFFFFFFFFu);
        _Result = NewIdx != 0;
    }
    return _Result ? NewIdx : 0;
}

QString TDbObject::EvaluateSql(const QString &Sql, const QString &Sep)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(Sql);
    QString out;
    if (!rs)
        return out;
    // Rows 3, NULL and 7 with "," give "3,,7,". A failed query and an empty result both give empty
    // text; GetErrorNo tells them apart.
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        const QVariant v = rs->GetFieldValue(0);
        out += (v.isValid() ? v.toString() : QString()) + Sep;
    }
    return out;
}

void TDbObject::LogDbError(const QString &FuncName, const QString &QueryStr)
{
    TAbstractDbEngine *engine = GetDbEngine();
    FErrorNo = engine ? engine->ErrorNo() : 0;
    FErrorMsg = engine ? engine->ErrorMsg() : QString();
    // An error number from the engine takes precedence over the caught text.
    if (!FCaughtMsg.isEmpty() && FErrorNo == 0) {
        // Raised without a server error (no engine, lost library ...): still a failure.
        FErrorNo = -1;
        FErrorMsg = FCaughtMsg;
    }
    FCaughtMsg.clear();
    FErrorSql = QueryStr;
    FErrorCaller = ClassName() + QLatin1Char('.') + FuncName;
    if (FErrorNo == 0)
        return;
    // The error fields are already filled here, so overrides of DoLog and NotifyError can read
    // them. NotifyError runs even with logging off.
    DoLog(DbErrorLogLine(FErrorCaller, engine ? engine->CurrentDb() : QString(), FErrorNo, FErrorMsg, FErrorSql,
                         engine ? engine->Passward() : QString()));
    NotifyError(true);
}

void TDbObject::LogError(const QString &FuncName, int ErrCode)
{
    LogError2(ClassName() + QLatin1Char('.') + FuncName, ErrCode);
}

void TDbObject::LogError2(const QString &Caller, int ErrCode)
{
    FErrorNo = ErrCode;
    // Message and statement of an earlier database failure are dropped so they do not appear
    // beside this code.
    FErrorMsg.clear();
    FErrorSql.clear();
    FErrorCaller = Caller;
    DoLog(QStringLiteral("{\"t\":\"2\", \"s\":") + JsonText(Caller) + QStringLiteral(", \"errorCode\":")
          + JsonText(QString::number(ErrCode)) + QStringLiteral("}"));
    NotifyError(false);
}

void TDbObject::LogErrorText(const QString &Caller, int ErrCode, const QString &Msg)
{
    FErrorNo = ErrCode;
    FErrorMsg = Msg;
    FErrorSql.clear();
    FErrorCaller = Caller;
    DoLog(QStringLiteral("{\"t\":\"2\", \"s\":") + JsonText(Caller) + QStringLiteral(", \"errorCode\":")
          + JsonText(QString::number(ErrCode)) + QStringLiteral(", \"msg\":") + JsonText(MaskCredentials(Msg))
          + QStringLiteral("}"));
    NotifyError(false);
}

QString TDbObject::GetDbErrorMsg() const
{
    // The two-argument arg fills both places in one pass, so a "%1" inside the error message is
    // left alone.
    return QStringLiteral("Error Code : %1\\n%2").arg(QString::number(FErrorNo), FErrorMsg);
}

TCustomLogger *TDbObject::GetLogger()
{
    // Created on first use because a virtual call in the constructor would not reach a
    // descendant's CreateLogger. While that returns null, it is asked again each time.
    if (!FLogger)
        FLogger = CreateLogger();
    return FLogger.get();
}

void TDbObject::DoLog(const QString &MsgToLogg)
{
    // Tested before GetLogger, so logging that is off does not create a logger.
    if (!FLoggerEnabled)
        return;
    if (TCustomLogger *l = GetLogger())
        l->DoLog(MsgToLogg);
}

void TDbObject::CopyTo(IBaseInterface *Dst)
{
    // CopyTo and CopyFrom both end in this object's own DoCopy, with only the roles swapped; the
    // base DoCopy copies nothing.
    DoCopy(this, Dst);
}

void TDbObject::CopyFrom(IBaseInterface *Src)
{
    DoCopy(Src, this);
}

// ---- Ready notifier ----------------------------------------------------------------

bool TDbReadyNotifier::RegisterListner(TProc L)
{
    if (int(FList.size()) >= MaxCount)
        return false;
    FList.push_back(std::move(L));
    return true;
}

void TDbReadyNotifier::Signal(TAbstractDbEngine *Engine)
{
    // Set before the loop so the procedures can read DbEngine().
    FEngine = Engine;
    // The list is kept, so another Signal runs the procedures again. A procedure must not register
    // a further one from inside this loop: push_back may reallocate the vector being walked.
    for (const TProc &p : FList)
        if (p)
            p();
}
