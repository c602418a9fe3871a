/*
 * Carries the program's SQL to one database engine and brings the results back as record sets,
 * lists or plain text; it also hands out row ids, posts messages to the open windows and logs
 * commands locally. Statements run in the work database unless the call names another. SetDbEngine
 * has to be given an engine first, because the escape hooks and the work database come from it;
 * named queries need SetQueryDll in the same way. The report methods load a named query and then
 * fill its placeholders. MakeNewId is a free function and reaches the database through the global
 * AppEngine.
 */
#include "appcore/AppBaseEngine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QWidget>
#include <stdexcept>

#include "appcore/AppBaseHelper.h"
#include "appcore/AppRecordSets.h"
#include "controls/AppMessage.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/resources/ResEngine.h"

TAppBaseEngine *AppBaseEngine = nullptr;
TAppEngine *AppEngine = nullptr;
std::function<bool(const QString &)> FAppCreateDb;

// Table and field names cannot be escaped like values, so takeSerial tests them here before they
// go into its SQL. "admn_users" passes; an empty name or a dotted one such as "db.docs" does not.
bool IsSafeSqlName(const QString &Name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(Name).hasMatch();
}

TAppBaseEngine::TAppBaseEngine(TAbstractDbEngine *Engine)
{
    // This class's own step: a descendant's override cannot run while the base is made.
    TAppBaseEngine::SetDbEngine(Engine);
    // The first engine made becomes the global one; a later one leaves it alone, and the
    // destructor clears it only for the object it points to.
    if (!AppBaseEngine)
        AppBaseEngine = this;
}

TAppBaseEngine::~TAppBaseEngine()
{
    // The escaping hooks are put back by their installers.
    if (AppBaseEngine == this)
        AppBaseEngine = nullptr;
    // MakeNewId tests AppEngine for null, so the pointer must not outlive the object.
    if (AppEngine == this)
        AppEngine = nullptr;
}

void TAppBaseEngine::SetDbEngine(TAbstractDbEngine *Value)
{
    // Only the pointer is kept and the destructor does not delete it, so the engine belongs to the
    // caller.
    FDbEngine = Value;
    if (Value) {
        // Both hooks hold the engine's pointer, so it must stay alive until another engine, or
        // null, is set here or the hooks are put back.
        FEscapeStringHook.Install(DbEscapeString, [Value](const QString &s) { return Value->EscapeString(s); });
        FEscapeBlobHook.Install(DbEscapeBlob, [Value](const QByteArray &b) { return Value->EscapeBlob(b); });
        FWorkDb = Value->CurrentDb();
    } else {
        FEscapeStringHook.Reset();
        FEscapeBlobHook.Reset();
    }
}

void TAppBaseEngine::SetWorkDb(const QString &DbName)
{
    FWorkDb = DbName;
    // With no engine the name is only remembered, and a later SetDbEngine with an engine replaces
    // it by that engine's current database.
    if (FDbEngine)
        FDbEngine->OpenDatabase(DbName);
}

// Runs Fn with db open, or the work database when db is empty, and then reopens the one that was
// current. FDbEngine is used without a test, so the callers check it first.
template <typename F>
auto TAppBaseEngine::InDatabase(const QString &db, F Fn) -> decltype(Fn())
{
    const QString target = db.isEmpty() ? FWorkDb : db;
    const QString kept = FDbEngine->CurrentDb();
    // No switch is made when there is no name to open or the target is already current; the names
    // are compared without regard to case.
    if (target.isEmpty() || target.compare(kept, Qt::CaseInsensitive) == 0)
        return Fn();
    FDbEngine->OpenDatabase(target);
    // The destructor reopens the former database after Fn's result has been formed, and also when
    // Fn throws, so a failed statement does not leave later ones in the wrong database.
    struct Restore {
        TAbstractDbEngine *e;
        QString db;
        ~Restore() { e->OpenDatabase(db); }
    } restore{FDbEngine, kept};
    return Fn();
}

std::unique_ptr<TAbstractRecordSet> TAppBaseEngine::CreateRecordSet(const QString &Sql, const QString &db)
{
    if (!FDbEngine)
        return nullptr;
    try {
        return FDbEngine->CreateRecordSet(db.isEmpty() ? FWorkDb : db, Sql, false);
    } catch (const std::exception &e) {
        // The engine's error handler has seen the error; callers treat no set as a failure.
        if (AppBaseHelper)
            AppBaseHelper->LogMsg(QStringLiteral("CreateRecordSet"), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Unlike CreateRecordSet, nothing is caught here: an exception from the engine goes on to the
// caller. Null comes back when no engine is set.
std::unique_ptr<TMemoryRecordSet> TAppBaseEngine::CreateMemRecordSet(const QString &Sql, const QString &db)
{
    if (!FDbEngine)
        return nullptr;
    return FDbEngine->CreateMemRecordSet(db.isEmpty() ? FWorkDb : db, Sql);
}

int TAppBaseEngine::ExecuteSimpleQuery(const QString &Sql, const QString &db)
{
    // -1 stands for "not run"; takeSerial likewise takes a result below zero as a failure.
    if (!FDbEngine)
        return -1;
    return InDatabase(db, [&] { return FDbEngine->ExecuteSimpleQuery(Sql); });
}

int TAppBaseEngine::ExecuteQuery(const QString &Sql, const QString &db)
{
    if (!FDbEngine)
        return -1;
    return InDatabase(db, [&] { return FDbEngine->ExecuteQuery(Sql); });
}

int TAppBaseEngine::ExecuteScript(const QString &Sql, const QString &db)
{
    if (!FDbEngine)
        return -1;
    return InDatabase(db, [&] { return FDbEngine->ExecuteScript(Sql); });
}

// Joins the first column of all rows with nothing between them: rows "ab" and "cd" give "abcd". A
// failed query and one without rows both give an empty string.
QString TAppBaseEngine::EvaluateSql(const QString &Sql)
{
    QString result;
    auto rs = CreateRecordSet(Sql);
    if (!rs)
        return result;
    for (qint64 r = 0; r < RowCountOf(*rs); ++r)
        result += RsText(*rs, r, 0);
    return result;
}

// The query must give the id in its first column and the text in its second. The list is emptied
// before the query runs, so after a failure it is empty and does not keep its former lines.
int TAppBaseEngine::LoadLines(TSimpleStringList &List, const QString &Sql, const QString &Db, bool Wide)
{
    List.Clear();
    auto rs = CreateRecordSet(Sql, Db);
    if (!rs)
        return 0;
    const qint64 rows = RowCountOf(*rs);
    for (qint64 r = 0; r < rows; ++r) {
        bool ok = false;
        qint64 id = RsText(*rs, r, 0).toLongLong(&ok);
        // A row whose id is negative or not a number stays in the list, with id 0.
        if (!ok || id < 0)
            id = 0;
        // Without Wide the id is cut to 32 bits. Ids as large as those of NewAutoInc64 survive
        // only through LoadStringList64.
        List.AddData(RsText(*rs, r, 1), Wide ? id : qint64(int(id)));
    }
    return List.Count();
}

int TAppBaseEngine::LoadStringList(TSimpleStringList &List, const QString &Sql, const QString &Db)
{
    return LoadLines(List, Sql, Db, false);
}

int TAppBaseEngine::LoadStringList64(TSimpleStringList &List, const QString &Sql, const QString &Db)
{
    return LoadLines(List, Sql, Db, true);
}

int TAppBaseEngine::LoadStringList(TSimpleStringList &List, const QString &Table, const QString &FldId,
                                   const QString &FldCode, const QString &FldName, const QString &Cond, int Sort)
{
    QString sortText;
    // 0 sorts by name, 1 by code (by name when there is no code field) and 2 by id; another value
    // leaves the rows unsorted.
    if (Sort == 0 || (Sort == 1 && FldCode.isEmpty()))
        sortText = QStringLiteral("ORDER BY $FldName");
    else if (Sort == 1)
        sortText = QStringLiteral("ORDER BY $FldCode");
    else if (Sort == 2)
        sortText = QStringLiteral("ORDER BY $FldId");
    const QString condText = Cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Cond;
    QString name = FldName;
    // The name field may carry either mark for the language letter: "FlagName$LangChar" becomes
    // "FlagNameA" in Arabic and "FlagNameL" otherwise.
    name.replace(QStringLiteral("$LangChar"), LangCharNow(), Qt::CaseInsensitive);
    name.replace(QStringLiteral("%S"), LangCharNow(), Qt::CaseInsensitive);
    QString sql = (FShowListCode && !FldCode.isEmpty())
                      ? QStringLiteral("SELECT $FldId, CONCAT($FldCode, ' - ', $FldName) FROM $Table $Cond $Sort")
                      : QStringLiteral("SELECT $FldId, $FldName FROM $Table $Cond $Sort");
    // The sort text goes in first because it holds $FldName, $FldCode or $FldId itself, which the
    // next step fills.
    sql = SFormat(sql, QStringLiteral("$Sort"), {sortText});
    // The condition goes in last and outside the template filler, so that nothing in it
    // is taken for a placeholder.
    sql = SFormat(sql, QStringLiteral("$FldId,$FldCode,$FldName,$Table"), {FldId, FldCode, name, Table});
    sql.replace(QStringLiteral("$Cond"), condText, Qt::CaseInsensitive);
    return LoadStringList(List, sql, QString());
}

// Handles the events now waiting, among them messages posted by SendAppMsg. Other windows'
// handlers may run before this returns, so state read before the call may have changed after it.
void TAppBaseEngine::DoEvents()
{
    QCoreApplication::processEvents();
}

// --- named-SQL library ---

void TAppBaseEngine::SetQueryDll(const QString &Value)
{
    FQueryDll = Value;
    if (Value.isEmpty())
        return;
    FResEngine = std::make_unique<TResEngine>(Value);
    if (!FResEngine->IsLoaded()) {
        // Read before the reset, which destroys the object that knows the answer.
        const bool damaged = FResEngine->IsDamaged();
        FResEngine.reset();
        // The library pointer is already null here, so a caller that catches this can go on: the
        // lookups then return empty results.
        throw std::runtime_error((damaged ? QStringLiteral("File %1 is damaged") : QStringLiteral("File %1 not found"))
                                     .arg(Value)
                                     .toStdString());
    }
}

bool TAppBaseEngine::FindResource(const QString &ResId, const QString &ResType) const
{
    return FResEngine && FResEngine->FindResource(ResId, ResType);
}

QString TAppBaseEngine::LoadSql(const QString &SqlCode) const
{
    if (!FResEngine)
        return QString();
    return FResEngine->LoadSql(SqlCode);
}

// Fills only the language letter. Other placeholders, such as $UserId or $DateCond, stay in the
// text for the caller to replace.
QString TAppBaseEngine::GetSql(const QString &SqlCode) const
{
    QString s = LoadSql(SqlCode);
    if (!s.isEmpty())
        s.replace(QStringLiteral("$LangChar"), LangCharNow(), Qt::CaseInsensitive);
    return s;
}

QString TAppBaseEngine::GetRawSql(const QString &SqlCode) const
{
    return FResEngine ? FResEngine->LoadString(SqlCode, QStringLiteral("QUERY")) : QString();
}

QString TAppBaseEngine::LoadText(const QString &Code) const
{
    return FResEngine ? FResEngine->LoadText(Code) : QString();
}

QByteArray TAppBaseEngine::LoadResource(const QString &ResId, const QString &ResType) const
{
    return FResEngine ? FResEngine->ResourceBytes(ResId, ResType) : QByteArray();
}

void TAppBaseEngine::LoadResourceBmp(QImage &Bitmap, const QString &ResId) const
{
    // Without a library the bitmap is left as the caller passed it, and nothing tells the caller
    // so.
    if (FResEngine)
        FResEngine->LoadResourceBmp(Bitmap, ResId);
}

void TAppBaseEngine::LoadResourceImageList(QList<QImage> &ImageList, const QString &ResId) const
{
    if (FResEngine)
        FResEngine->LoadResourceImageList(ImageList, ResId);
}

QImage TAppBaseEngine::GetResourceJpg(const QString &ResId) const
{
    return FResEngine ? FResEngine->GetResourceJpg(ResId) : QImage();
}

QString TAppBaseEngine::LangCharNow()
{
    return WorkLang == loArabic ? QStringLiteral("A") : QStringLiteral("L");
}

// --- ids and codes ---

namespace {

// The largest power of ten a qint64 holds is 10^18, so callers must keep n at 18 or below; zero or
// less gives 1.
qint64 pow10(int n)
{
    qint64 v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

// Takes the next value above the largest of [Base, Base + 10^Width) in Table.IdField.
// The value is taken through the row of admn_id_counters for this table, field and
// prefix, advanced by one atomic statement: inside the caller's transaction the row
// stays locked until it ends, so a second workstation waits and then takes the next
// value. The largest id already in the table is honoured, so rows written without the
// counter are never hit. 0 when the range is full or a statement fails.
qint64 takeSerial(TAbstractDbEngine *e, const QString &Table, const QString &IdField, qint64 Base, int Width)
{
    if (!e || !IsSafeSqlName(Table) || !IsSafeSqlName(IdField))
        return 0;
    // The last id of the range, itself included: Base 1005000000 with Width 6 gives 1005999999.
    const qint64 last = Base + pow10(Width) - 1;
    const QVariant mx = e->GetValue(QStringLiteral("SELECT IFNULL(MAX(%1),0) FROM %2 WHERE %1 BETWEEN %3 AND %4")
                                        .arg(IdField, Table, QString::number(Base), QString::number(last)),
                                    0);
    if (!mx.isValid())
        return 0;
    // An empty range reads as 0 and is raised to Base, so the first id handed out is Base + 1.
    const qint64 maxNow = std::max(mx.toString().toLongLong(), Base);
    // Base is part of the key, so each prefix of a table has a counter row of its own and branches
    // do not wait for each other's row.
    const QString key = e->EscapeString(QStringLiteral("%1.%2.%3").arg(Table, IdField, QString::number(Base)));
    // With a stored value of 1005000007 and a largest id of 1005000005 this gives 1005000008, so
    // the id of a deleted last row is not used again. LAST_INSERT_ID(expr) keeps the result for
    // this connection alone, so the next SELECT must follow on the same connection and cannot pick
    // up another workstation's value.
    const QString sql = QStringLiteral("INSERT INTO admn_id_counters (CounterKey, LastValue) VALUES ('%1', "
                                       "LAST_INSERT_ID(%2 + 1)) ON DUPLICATE KEY UPDATE "
                                       "LastValue = LAST_INSERT_ID(GREATEST(LastValue, %2) + 1)")
                            .arg(key, QString::number(maxNow));
    if (e->ExecuteSimpleQuery(sql) < 0)
        return 0;
    const qint64 v = e->GetValue(QStringLiteral("SELECT LAST_INSERT_ID()"), 0).toString().toLongLong();
    // A value that could not be read comes out as 0 and is refused by the first test.
    if (v <= Base || v > last)
        return 0; // the serial would run into the next prefix's range
    return v;
}

} // namespace

qint64 TAppBaseEngine::NewAutoInc(int BranchId, const QString &TableName, const QString &IdField)
{
    if (BranchId < 0 || BranchId > 999)
        return 0;
    const qint64 prefix = 1000 + BranchId; // "1" and the branch in three digits
    // Branch 5 gets 1005000001 to 1005999999. The highest id possible, 1999999999 for branch 999,
    // still fits a 32-bit int, so LoadStringList keeps it whole.
    return takeSerial(FDbEngine, TableName, IdField, prefix * pow10(6), 6);
}

qint64 TAppBaseEngine::NewAutoInc64(int BranchId, const QString &TableName, const QString &IdField)
{
    if (BranchId < 0 || BranchId > 999)
        return 0;
    const qint64 prefix = 1000 + BranchId;
    // Four prefix digits and fifteen serial digits stay below 2 * 10^18, well inside a qint64.
    return takeSerial(FDbEngine, TableName, IdField, prefix * pow10(15), 15);
}

qint64 MakeNewId(const QString &Table, const QString &IdFld, int BranchId, int CodeLen)
{
    // Branch 0 is every branch: its rows get codes of their own ("100..."), like any branch.
    if (BranchId < 0 || !AppEngine || CodeLen < 1)
        return 0;
    // "1" followed by the branch in (at least) two digits.
    const qint64 prefix = QStringLiteral("1%1").arg(BranchId, 2, 10, QLatin1Char('0')).toLongLong();
    const int width = CodeLen;
    const int prefixDigits = QString::number(prefix).size();
    // Prefix and serial together may have 18 digits at most, which keeps the product below and the
    // end of the range inside a qint64.
    if (prefixDigits + width > 18)
        return 0;
    return takeSerial(AppEngine->DbEngine(), Table, IdFld, prefix * pow10(width), width);
}

// Branch 3 starts at 1030000001. From branch 100 on the prefix has four digits, so the ids start
// at 11000000001 and need 64 bits.
qint64 GetNewId(const QString &Table, const QString &IdFld, int BranchId)
{
    return MakeNewId(Table, IdFld, BranchId, 7);
}

// --- messages ---

QMdiArea *MdiAreaOf(QWidget *Window)
{
    if (!Window)
        return nullptr;
    // The central widget is tried first, then the direct children, and last a search by object
    // name through the whole tree; null when none of them finds an area.
    if (auto *mw = qobject_cast<QMainWindow *>(Window))
        if (auto *a = qobject_cast<QMdiArea *>(mw->centralWidget()))
            return a;
    if (auto *a = Window->findChild<QMdiArea *>(QString(), Qt::FindDirectChildrenOnly))
        return a;
    // The main windows keep their MDI area inside their client area.
    return Window->findChild<QMdiArea *>(QStringLiteral("ClientWindow"));
}

namespace {

// The widgets inside an MDI frame (the window it frames), not windows of their own.
void appendFramed(QList<QWidget *> &Result, const QMdiSubWindow *Sub)
{
    // The isWindow test leaves out children that open as windows of their own, such as a popup
    // menu.
    for (QObject *o : Sub->children())
        if (o->isWidgetType() && !static_cast<QWidget *>(o)->isWindow())
            Result.append(static_cast<QWidget *>(o));
}

} // namespace

QList<QWidget *> TAppBaseEngine::AppWindows()
{
    QList<QWidget *> result;
    // A program without a QApplication has no widgets to list, so the answer is empty.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return result;
    // Top-level windows and the windows inside the main window's MDI area (not their
    // frames). Found from the top-level windows and the frames of their MDI areas, not by
    // a look at every widget of the program: every window opened asks, and with many
    // windows open that look was most of the cost of opening one.
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            // A frame taken out of its area still holds its window.
            appendFramed(result, sub);
            continue;
        }
        result.append(w);
        if (QMdiArea *a = MdiAreaOf(w))
            for (QMdiSubWindow *sub : a->subWindowList())
                appendFramed(result, sub);
    }
    return result;
}

// The messages are posted, not sent: this returns before a window has handled its own, and they
// arrive when the event loop or DoEvents runs. The application object gets one after the windows.
void TAppBaseEngine::SendAppMsg(int Msg, qint64 WParam, qint64 LParam)
{
    if (Msg == 0)
        return;
    // Qt takes over a posted event and deletes it after delivery, so each receiver needs a new
    // one.
    for (QWidget *w : AppWindows())
        QCoreApplication::postEvent(w, new AppMessageEvent(Msg, WParam, LParam));
    if (QCoreApplication::instance())
        QCoreApplication::postEvent(QCoreApplication::instance(), new AppMessageEvent(Msg, WParam, LParam));
}

// --- local command log ---

void TAppBaseEngine::LogSqlCommand(int Command, const QString &SqlStr)
{
    switch (Command) {
    case scBeginTrans:
        // Rows still waiting from before are made final first; otherwise a rollback of the new
        // transaction would delete them too.
        LogCommit();
        InTransaction = true;
        return;
    case scCommit:
        LogCommit();
        InTransaction = false;
        return;
    case scRollBack:
        LogRollBack();
        InTransaction = false;
        return;
    default:
        break;
    }
    if (!FDbEngine)
        return;
    // Inside a transaction the row is stored with InWait 1, until LogCommit clears the mark or
    // LogRollBack deletes the row. The three texts go in with one arg call, so a "%1" within the
    // logged SQL is not taken for a placeholder. No quotes stand around the second one: EscapeBlob
    // has to return a complete literal.
    ExecuteSimpleQuery(QStringLiteral("INSERT INTO admn_local_commands (id, SqlCommand, InWait) VALUES (%1, %2, %3)")
                           .arg(QString::number(Command + 1), FDbEngine->EscapeBlob(SqlStr.toUtf8()),
                                QString::number(InTransaction ? 1 : 0)));
}

void TAppBaseEngine::LogCommit()
{
    ExecuteSimpleQuery(QStringLiteral("UPDATE admn_local_commands SET InWait=0 WHERE InWait=1"));
}

void TAppBaseEngine::LogRollBack()
{
    ExecuteSimpleQuery(QStringLiteral("DELETE FROM admn_local_commands WHERE InWait=1"));
}

// --- TAppEngine ---

int TAppEngine::LoadList_UsedFlags(TSimpleStringList &List, int Fd, int Td)
{
    // The date condition starts with " AND" or is empty, so it can directly follow the fixed
    // conditions.
    const QString sql =
        QStringLiteral(" SELECT DISTINCT gf.FlagId, gf.FlagName%1  FROM docs AS d  INNER JOIN glob_flags AS gf ON "
                       "d.FlagId=gf.FlagId  WHERE d.Deleted =0 and d.DocEffect <> 0 %2  ORDER BY LENGTH( gf.FlagCode ) "
                       ",gf.FlagCode ")
            .arg(LangCharNow(), MakeDocDateCond(Fd, Td, QStringLiteral("d."), true));
    return LoadStringList(List, sql);
}

// Sorting by length before text puts numeric codes in number order, "9" before "10". For "i" the
// result is "LENGTH(i.ItemCode), i.ItemCode"; with no table name the prefix is dropped.
QString TAppEngine::GetItemSort(const QString &TableName)
{
    QString s = QStringLiteral("LENGTH($TBL$ItemCode), $TBL$ItemCode");
    return s.replace(QStringLiteral("$TBL$"), TableName.isEmpty() ? QString() : TableName + QLatin1Char('.'));
}

QString TAppEngine::GetCustSort(const QString &TableName)
{
    QString s = QStringLiteral("LENGTH($TBL$CustCode), $TBL$CustCode");
    return s.replace(QStringLiteral("$TBL$"), TableName.isEmpty() ? QString() : TableName + QLatin1Char('.'));
}

QString TAppEngine::MakeDocDateCond(int Fd, int Td, const QString &TableName, bool ConvDate)
{
    // Days are converted only when the caller asks for it and the program works with Hijri dates;
    // a limit of zero or less is not converted.
    if (ConvDate && IsHijriDate) {
        try {
            if (Fd > 0)
                Fd = int(HijriToGreg(Fd));
            if (Td > 0)
                Td = int(HijriToGreg(Td));
        } catch (const std::exception &) {
            // A day number before the first Hijri day: taken as it is.
        }
    }
    // Both "d" and "d." are accepted. An empty name would leave a bare dot before DocDate, so a
    // table or alias must be given.
    QString table = TableName;
    if (!table.endsWith(QLatin1Char('.')))
        table += QLatin1Char('.');
    // Built directly rather than through the placeholder filler: "$Table" is the start of
    // the word "$TableDocDate" in the condition.
    QString cond;
    // A limit of zero or less leaves that end open. Fd 45000 and Td 0 with "d" give " AND
    // (d.DocDate >= 45000) "; with neither limit the text is empty.
    if (Fd > 0)
        cond += QStringLiteral(" AND (%1DocDate >= %2) ").arg(table, QString::number(Fd));
    if (Td > 0)
        cond += QStringLiteral(" AND (%1DocDate <= %2) ").arg(table, QString::number(Td));
    return cond;
}

QString TAppEngine::GetRepUserDocsSql(int UserId, int Fd, int Td)
{
    // An empty text, as when no library is loaded, passes through the replacements unchanged, so
    // the caller gets an empty string and no error.
    QString s = GetSql(QStringLiteral("GetUserDocTracking"));
    s.replace(QStringLiteral("$UserId"), QString::number(UserId), Qt::CaseInsensitive);
    s.replace(QStringLiteral("$DateCond"), MakeDocDateCond(Fd, Td, QStringLiteral("d"), true), Qt::CaseInsensitive);
    return s;
}

QString TAppEngine::GetRepDocsOutOfDateSql(int Fd)
{
    QString s = GetSql(QStringLiteral("RepDocsOutOfDate"));
    // Fd goes in as given, without the Hijri conversion of MakeDocDateCond.
    return s.replace(QStringLiteral("$FD"), QString::number(Fd), Qt::CaseInsensitive);
}

QString TAppEngine::GetRepDocsFlagTransSql(int FlagId, int Fd, int Td, int InvType, int BranchId)
{
    QString s = GetSql(QStringLiteral("RepDocsFlagTrans"));
    // A branch of zero or less adds no condition, so the report covers all branches.
    const QString branchCond = BranchId > 0 ? QStringLiteral(" AND (d.BranchId=%1)").arg(BranchId) : QString();
    s.replace(QStringLiteral("$FlagId"), QString::number(FlagId), Qt::CaseInsensitive);
    s.replace(QStringLiteral("$MainType"), QString::number(InvType), Qt::CaseInsensitive);
    s.replace(QStringLiteral("$BranchCond"), branchCond, Qt::CaseInsensitive);
    s.replace(QStringLiteral("$DateCond"), MakeDocDateCond(Fd, Td, QStringLiteral("d"), true), Qt::CaseInsensitive);
    return s;
}
