#include "documents/yearclose/YearCloser.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <exception>

#include "documents/BaseModule.h"
#include "documents/DocConsts.h"
#include "documents/DocHelper.h"
#include "documents/Module.h"
#include "foundation/ScopedHook.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/EngineMySql.h"

namespace {

const QString kDocJoin = QStringLiteral("$DocJoin");
const QString kDocJoinSql = QStringLiteral("INNER JOIN $OldDb.ey_docs AS d ON t.DocId=d.DocId");
const QString BoolDbNames[2] = {QStringLiteral("$OldDb"), QStringLiteral("$NewDb")};

// The order in which the closer runs the steps by module number: the documents and
// administration steps first, then the modules as their libraries come.
constexpr int kRunOrder[] = {CloserModules::Documents, CloserModules::Administration, CloserModules::Stores,
                             CloserModules::Sales,     CloserModules::Purchases,      CloserModules::Accounts,
                             CloserModules::Safes};

int RunRank(int ModuleNumber)
{
    for (int i = 0; i < int(std::size(kRunOrder)); ++i)
        if (kRunOrder[i] == ModuleNumber)
            return i;
    return int(std::size(kRunOrder));
}

QString Quoted(const QString &Value) { return QLatin1Char('\'') + EscapeSqlText(Value) + QLatin1Char('\''); }

QString BackTicked(const QString &Name)
{
    QString n = Name;
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

} // namespace

// ---- Progress -----------------------------------------------------------------------

void TJobProgress::Notify()
{
    if (FOwner)
        FOwner->JobNotifyProgress(this);
}

void TJobProgress::Clear()
{
    FDone = 0;
    FCount = 0;
    FMsg.clear();
    Notify();
}

void TJobProgress::Initialize(qint64 ACount, const QString &AMsg)
{
    FDone = 0;
    FCount = ACount;
    FMsg = AMsg;
    Notify();
}

void TJobProgress::Update(qint64 ADone, const QString &AMsg)
{
    FDone = ADone;
    if (!AMsg.isEmpty())
        FMsg = AMsg;
    Notify();
}

void TJobProgress::Inc(qint64 N)
{
    FDone += N;
    Notify();
}

// ---- Table lists ----------------------------------------------------------------------

TTableCopyData *TTableCopyDataList::AddItem(const QString &TableName, const QString &InnerJoin, const QString &Cond)
{
    auto t = std::make_unique<TTableCopyData>();
    t->TableName = TableName;
    t->InnerJoin = InnerJoin;
    t->Cond = Cond;
    FItems.push_back(std::move(t));
    return FItems.back().get();
}

TTableCopyData *TTableCopyDataList::Find(const QString &TableName) const
{
    for (const auto &t : FItems)
        if (t->TableName == TableName)
            return t.get();
    return nullptr;
}

// ---- Modules ---------------------------------------------------------------------------

TCloserModule::TCloserModule(TYearCloser *AYearCloser) : FYearCloser(AYearCloser) {}

void TCloserModule::LoadTableList(const QString &Pattern, bool UseDocJoin)
{
    for (const QString &name : FYearCloser->BaseTables(Pattern))
        FTableList.AddItem(name, UseDocJoin ? kDocJoin : QString());
}

void TCloserModule::ModifyTableData(const QString &TableName, const QString &InnerJoin, const QString &Cond)
{
    TTableCopyData *t = FTableList.Find(TableName);
    if (!t) {
        FYearCloser->ReportError(QStringLiteral("Table :") + TableName + QStringLiteral(" is not found"));
        return;
    }
    t->InnerJoin = InnerJoin;
    t->Cond = Cond;
}

void TCloserModule::FillTablesList()
{
    FTableList.Clear();
    FillTablesFullCopy();
    FillTablesTransCopy();
}

bool TCloserModule::JobPrepare()
{
    if (!CloseJobPrepare())
        return false;
    FDocsCount = CalcDocCount();
    return true;
}

TJobProgress &TCloserModule::GetJobsState(TJobProgressLevel Level) const { return FYearCloser->JobsState(Level); }

void TCloserModule::OnDbError(const QString &Sender, int ECode, const QString &EMsg, const QString &Sql)
{
    FYearCloser->NotifyUserForError(SFormat(QStringLiteral("Error : $ECode\n$EMsg\nAt $Sndr\n$Sql"),
                                            QStringLiteral("$ECode,$EMsg,$Sndr,$Sql"), {ECode, EMsg, Sender, Sql}));
}

void TCloserModule::OnError(const QString &Sender, int ECode)
{
    FYearCloser->NotifyUserForError(
        SFormat(QStringLiteral("Error : $ECode\n At $Sndr"), QStringLiteral("$ECode,$Sndr"), {ECode, Sender}));
}

qint64 TCloserModule::ModuleRowsCount() const
{
    qint64 n = 0;
    for (int i = 0; i < FTableList.Count(); ++i)
        n += FTableList.Items(i)->RowsCount;
    return n;
}

int TCloserModule::ExecSql(const QString &Sql) { return FYearCloser->ExecSql(Sql); }

bool TCloserModule::TableExists(const QString &TableName)
{
    QString like = TableName;
    like.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QVariant v = FYearCloser->GetValue(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_TYPE='BASE TABLE' AND TABLE_SCHEMA=")
        + Quoted(FYearCloser->GetWorkDb()) + QStringLiteral(" AND TABLE_NAME LIKE ") + Quoted(like));
    return v.isValid() && v.toString() == TableName;
}

TCloserModule *TCloserModuleList::ByNumber(int Number) const
{
    for (const auto &m : FItems)
        if (m->ModuleNumber() == Number)
            return m.get();
    return nullptr;
}

int TCloserModuleList::DocsCount() const
{
    int n = 0;
    for (const auto &m : FItems)
        n += m->DocsCount();
    return n;
}

qint64 TCloserModuleList::TotalRowsCount() const
{
    qint64 n = 0;
    for (const auto &m : FItems)
        n += m->ModuleRowsCount();
    return n;
}

int TCloserModuleList::TotalTableCount() const
{
    int n = 0;
    for (const auto &m : FItems)
        n += m->TableList().Count();
    return n;
}

QString TCloserModuleList::ModulesState() const
{
    QString s;
    for (const auto &m : FItems)
        s += QString::number(m->ModuleNumber()) + QLatin1Char('=') + QString::number(int(m->LastStep()))
             + QStringLiteral("\r\n");
    return s;
}

void TCloserModuleList::SetModulesState(const QString &State)
{
    QHash<QString, QString> values;
    for (const QString &line : State.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    for (const auto &m : FItems) {
        bool ok = false;
        const int v = values.value(QString::number(m->ModuleNumber())).toInt(&ok);
        m->SetLastStep(ok && v >= moNone && v <= moJobFinalize ? TModuleOperation(v) : moNone);
    }
}

void TCloserModuleClassList::RegisterClass(int ModuleNumber,
                                           std::function<std::unique_ptr<TCloserModule>(TYearCloser *)> Create)
{
    for (const TCloserModuleClass &c : FItems)
        if (c.ModuleNumber == ModuleNumber)
            return;
    FItems.push_back({ModuleNumber, std::move(Create)});
}

std::vector<TCloserModuleClass> TCloserModuleClassList::RunOrder() const
{
    std::vector<TCloserModuleClass> v = FItems;
    std::stable_sort(v.begin(), v.end(), [](const TCloserModuleClass &a, const TCloserModuleClass &b) {
        return RunRank(a.ModuleNumber) < RunRank(b.ModuleNumber);
    });
    return v;
}

TCloserModuleClassList &CloserModuleClasses()
{
    static TCloserModuleClassList list = [] {
        TCloserModuleClassList l;
        l.RegisterClass(CloserModules::Documents, [](TYearCloser *C) { return std::make_unique<TMYCloseDocs>(C); });
        l.RegisterClass(CloserModules::Administration,
                        [](TYearCloser *C) { return std::make_unique<TMYCloseAdmin>(C); });
        return l;
    }();
    return list;
}

// ---- The closer ----------------------------------------------------------------------------

TYearCloser::TYearCloser(TAbstractDbEngine *AEngine) : TDbObject(AEngine)
{
    TAbstractDbEngine *src = AEngine ? AEngine : WorkDbEngine;
    for (int i = 0; i < 3; ++i)
        FJp[i] = std::make_unique<TJobProgress>(this, TJobProgressLevel(i));
    FDbE = std::make_unique<TEngineMySql>();
    if (src) {
        FWorkDb = src->CurrentDb();
        FDbE->Iniate(src->ServerName(), src->UserName(), src->Passward(), src->ParamsStr());
        FDbE->SetPort(src->Port());
    }
    SetDbEngine(FDbE.get());
    if (FDocHelper)
        SetLoggerEnabled(FDocHelper->LoggerEnabled());
    try {
        FDbE->Connect();
        if (!FWorkDb.isEmpty() && FDbE->Connected())
            FDbE->OpenDatabase(FWorkDb);
    } catch (const std::exception &e) {
        LogErrorText(QStringLiteral("TYearCloser.Create"), -1, QString::fromUtf8(e.what()));
    }
    FillModulesList();
}

TYearCloser::~TYearCloser() = default;

bool TYearCloser::Connected() const { return FDbE && FDbE->Connected(); }

void TYearCloser::FillModulesList()
{
    for (const TCloserModuleClass &c : CloserModuleClasses().RunOrder())
        FModules.Add(c.Create(this));
}

QString TYearCloser::FormatSql(const QString &Sql, const QString &TableName) const
{
    const int endDate = const_cast<TYearCloser *>(this)->GetEndDate();
    return SFormat(Sql, QStringLiteral("$TableName,$NewDb,$OldDb,$CloseAccountId,$EndDate,$NDocs"),
                   {TableName.isEmpty() ? TVarRec(QString()) : SqlIdent(TableName), SqlIdent(FNewDb), SqlIdent(FWorkDb), FCloseAccountId, endDate,
                    SqlIdent(FWorkDb + QStringLiteral(".ey_docs"))});
}

int TYearCloser::ExecSql(const QString &Sql) { return ExecuteSimpleQuery(FormatSql(Sql)); }

int TYearCloser::GetEndDate()
{
    if (FEndDate == 0 && !FWorkDb.isEmpty() && Connected()) {
        const QVariant v = GetValue(
            QStringLiteral("SELECT SettingValue FROM %1.admn_settings WHERE SettingName='EndDate'").arg(FWorkDb));
        bool ok = false;
        const int d = v.toString().trimmed().toInt(&ok);
        FEndDate = ok ? d : 0;
    }
    return FEndDate;
}

bool TYearCloser::ReadSetting(const QString &Name, QString &Value, bool FromNewDb)
{
    auto rs = CreateRecordSet(QStringLiteral("SELECT SettingValue FROM %1.admn_settings WHERE SettingName=%2")
                                  .arg(FromNewDb ? FNewDb : FWorkDb, Quoted(Name)));
    if (!rs)
        return false;
    Value = rs->RowCount() > 0 && rs->MoveTo(0) ? rs->GetFieldValue(0).toString() : QString();
    return true;
}

bool TYearCloser::WriteSetting(const QString &Name, const QString &Value, bool ToNewDb)
{
    // Names and values go in escaped: a value may hold quotes or line breaks. The database's
    // name is filled first, so that a value's text is never searched for placeholders.
    const QString sql = FormatSql(QStringLiteral("INSERT INTO ") + BoolDbNames[ToNewDb ? 1 : 0]
                                  + QStringLiteral(".admn_settings(SettingName, SettingValue) VALUES("))
                        + Quoted(Name) + QStringLiteral(", ") + Quoted(Value)
                        + QStringLiteral(") ON DUPLICATE KEY UPDATE SettingValue=") + Quoted(Value);
    return ExecuteSimpleQuery(sql) >= 0;
}

bool TYearCloser::SetModuleStartedUp(int N)
{
    // A company whose area never had the setting (its opening stage never ended) gets it: the
    // new period's opening balances of the area are the close's, made already.
    return ExecSql(QStringLiteral("INSERT INTO $NewDb.admn_settings (SettingName, SettingValue) VALUES ('StartedUp%1', "
                                  "'1') ON DUPLICATE KEY UPDATE SettingValue='1'")
                       .arg(N, 2, 10, QLatin1Char('0')))
           >= 0;
}

bool TYearCloser::UseNewDb()
{
    if (!FDbE->OpenDatabase(FNewDb))
        return false;
    return FDbE->CurrentDb() == FNewDb && UseDatabase(FNewDb);
}

void TYearCloser::SetForgienKeysCheck(bool On)
{
    ExecuteSimpleQuery(QStringLiteral("SET FOREIGN_KEY_CHECKS=") + (On ? QLatin1Char('1') : QLatin1Char('0')));
}

void TYearCloser::JobNotifyProgress(TJobProgress *Progress)
{
    if (OnJobProgress)
        OnJobProgress(Progress);
}

void TYearCloser::NotifyUserForError(const QString &Text)
{
    if (!OnNotifyError)
        return;
    OnNotifyError(Text.isEmpty() ? GetDbErrorMsg() : Text);
}

void TYearCloser::ReportError(const QString &Text)
{
    // Logged, then passed on through NotifyError.
    LogErrorText(ClassName(), -1, Text);
}

void TYearCloser::NotifyError(bool IsDb) { NotifyUserForError(IsDb ? GetDbErrorMsg() : GetErrorMsg()); }

// ---- Checks before a close ---------------------------------------------------------------

// The entries the program made itself (the posting of documents, the opening entry) are
// the ledger side of what was posted: they are not the user's entries waiting to be posted.
// The opening entry that a year close writes is not a system document, but no posting takes
// it either (entry type 1 is not offered by the entries' posting).
namespace {
QString SystemEntriesLeftOut()
{
    return QStringLiteral(" AND (d.IsSystem=0) AND NOT EXISTS (SELECT 1 FROM $OldDb.docs_acc_entry AS oe WHERE "
                          "(oe.DocId=d.DocId) AND (oe.EntryTypeId=1))");
}

// Nor are the period's opening documents (opening stock, the parties' and the safes' opening
// balances) documents waiting to be posted: they are never posted, their balances reach the
// ledger through the opening entry. Nor are the stores' documents (receipts and issues,
// transfers, counts and their sheets and adjustments, assemblies): they move stock, not the
// ledger, so no posting takes them; the stock reaches the ledger as its value in the final
// accounts. Left out of the list, the count and the Ignore alike.
QString DocumentsNoPostingTakes()
{
    QStringList types;
    for (qint16 t : OpeningDocTypes)
        if (t / 100 != 1)
            types << QString::number(t);
    return QStringLiteral(" AND (d.DocTypeId NOT IN (%1)) AND (d.MainType<>2)").arg(types.join(QStringLiteral(", ")));
}
} // namespace

QString TYearCloser::GetSqlOfDocuments(bool OutOfRange, bool Accounts, bool NotPosted, bool Count)
{
    if (OutOfRange)
        NotPosted = false;
    const QString flds = Count ? QStringLiteral("COUNT(*)")
                               : QStringLiteral("DocDate, DocCode, DocTypeName") + LangChar() + QStringLiteral(", Posted, DocId ");
    const QString sql = QStringLiteral("SELECT   ") + flds
                        + QStringLiteral(" From   $OldDb.docs AS d   INNER JOIN $OldDb.admn_doc_types AS adt ON "
                                         "(d.DocTypeId=adt.DocTypeId) WHERE   (Deleted=0)")
                        + (NotPosted ? QStringLiteral(" AND (Posted<>1)") : QString())
                        + (Accounts ? QStringLiteral(" AND (d.MainType=1)") : QStringLiteral(" AND (d.MainType<>1)"))
                        + (Accounts && NotPosted ? SystemEntriesLeftOut() : QString())
                        + (!Accounts && NotPosted ? DocumentsNoPostingTakes() : QString())
                        + (OutOfRange ? QStringLiteral(" AND (DocDate > $EndDate)") : QStringLiteral(" AND (DocDate <= $EndDate)"));
    return FormatSql(sql);
}

QStringList TYearCloser::FromEveryModule(QStringList (TCloserModule::*Ask)())
{
    QStringList all;
    for (int i = 0; i < FModules.Count(); ++i)
        all += (FModules.Items(i)->*Ask)();
    return all;
}

QStringList TYearCloser::DocumentsToSettle()
{
    return FromEveryModule(&TCloserModule::DocumentsToSettle);
}

QStringList TYearCloser::BalancesToDecide()
{
    return FromEveryModule(&TCloserModule::BalancesToDecide);
}

void TYearCloser::SetOpenAtLedger(bool Value)
{
    for (int i = 0; i < FModules.Count(); ++i)
        FModules.Items(i)->SetOpenAtLedger(Value);
}

QStringList TYearCloser::WhatIgnoreDoes()
{
    return FromEveryModule(&TCloserModule::WhatIgnoreDoes);
}

QStringList TYearCloser::DocumentsLeftUndone()
{
    return FromEveryModule(&TCloserModule::DocumentsLeftUndone);
}

qint64 TYearCloser::CountOf(const QString &Sql)
{
    const QVariant v = GetValue(Sql);
    return v.isValid() ? v.toLongLong() : 0;
}

bool TYearCloser::FakePost(bool Accounts)
{
    return ExecSql(QStringLiteral("UPDATE   $OldDb.docs AS d   INNER JOIN $OldDb.admn_doc_types AS adt ON "
                                  "(d.DocTypeId=adt.DocTypeId) SET   d.Posted=1 WHERE   (Deleted=0) AND (Posted<>1)")
                   + (Accounts ? QStringLiteral(" AND (d.MainType=1)") + SystemEntriesLeftOut()
                               : QStringLiteral(" AND (d.MainType<>1)") + DocumentsNoPostingTakes())
                   + QStringLiteral(" AND (DocDate <= $EndDate)"))
           >= 0;
}

// ---- The run ------------------------------------------------------------------------------------

bool TYearCloser::EndYear(const QString &WorkDb, const QString &NewDb, int CloseAccountId, int Step)
{
    FWorkDb = WorkDb;
    FNewDb = NewDb.trimmed();
    FCloseAccountId = CloseAccountId;
    FStep = Step;
    FEndDate = 0;
    if (!Connected()) {
        ReportError(QStringLiteral("No connection to the database server"));
        return false;
    }
    // Both names go into statements as names; the working database is never a target.
    if (!IsSafeIdentifier(FWorkDb) || !IsSafeIdentifier(FNewDb)
        || FNewDb.compare(FWorkDb, Qt::CaseInsensitive) == 0) {
        ReportError(QStringLiteral("The new database name is not valid: ") + FNewDb);
        return false;
    }
    if (Step > 0) {
        QString state;
        if (ReadSetting(QStringLiteral("CloseState"), state, false))
            FModules.SetModulesState(state);
    }
    // Documents the modules cannot carry into the new period as they stand are settled
    // first: nothing is made while any is left.
    if (Step == 0) {
        const QStringList unsettled = DocumentsToSettle();
        if (!unsettled.isEmpty()) {
            ReportError(unsettled.join(QLatin1Char('\n')));
            return false;
        }
    }
    // Read now, from the old database, and kept for the rest of the program run.
    TBaseModule::GetExeVerId(FDocHelper);
    ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, FDbE.get());
    try {
        return DoEndYear();
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QStringLiteral("The year close stopped on an unexpected error"));
    }
    return false;
}

bool TYearCloser::DoEndYear()
{
    if (!DoCheckStep(1, &TYearCloser::S01_InitializeWorkData) || !DoCheckStep(2, &TYearCloser::S02_GatherTablesData)
        || !DoCheckStep(3, &TYearCloser::S03_CreateData))
        return false;
    SetForgienKeysCheck(false);
    const bool copied = DoCheckStep(4, &TYearCloser::S04_CopyData);
    SetForgienKeysCheck(true);
    if (!copied || !UseNewDb())
        return false;
    return DoCheckStep(5, &TYearCloser::S05_PrepareModuleEndYear) && DoCheckStep(6, &TYearCloser::S06_ModuleEndYear)
           && DoCheckStep(7, &TYearCloser::S07_FinalizeWorkData);
}

bool TYearCloser::DoCheckStep(int N, bool (TYearCloser::*Step)())
{
    for (auto &p : FJp)
        p->Clear();
    if (N < FStep)
        return true;
    if ((this->*Step)())
        return true;
    QString text = FJp[plMain]->Msg();
    if (!FJp[plModule]->Msg().isEmpty())
        text += QLatin1Char('\n') + FJp[plModule]->Msg();
    if (!FJp[plSubModule]->Msg().isEmpty())
        text += QLatin1Char('\n') + FJp[plSubModule]->Msg();
    NotifyUserForError(text);
    return false;
}

bool TYearCloser::S01_InitializeWorkData()
{
    FJp[plMain]->Initialize(1, QStringLiteral("Preparing the documents kept"));
    return ExecSql(QStringLiteral("DROP TABLE IF EXISTS $OldDb.ey_docs")) >= 0
           && ExecSql(QStringLiteral("CREATE TABLE $OldDb.ey_docs(INDEX (DocId)) SELECT DocId FROM $OldDb.docs WHERE DocDate > $EndDate"))
                  >= 0;
}

bool TYearCloser::S02_GatherTablesData()
{
    TJobProgress &main = *FJp[plMain], &mod = *FJp[plModule], &sub = *FJp[plSubModule];
    main.Initialize(FModules.Count(), QStringLiteral("Gathering tables data"));
    for (int i = 0; i < FModules.Count(); ++i) {
        TCloserModule *m = FModules.Items(i);
        mod.Initialize(1, m->ModuleName());
        m->FillTablesList();
        m->SetLastStep(moFillTablesList);
        mod.Update(1);
        main.Inc(1);
    }
    main.Initialize(FModules.Count(), QStringLiteral("Calculating tables records"));
    for (int i = 0; i < FModules.Count(); ++i) {
        TCloserModule *m = FModules.Items(i);
        mod.Initialize(m->TableList().Count(), m->ModuleName());
        for (int j = 0; j < m->TableList().Count(); ++j) {
            TTableCopyData *t = m->TableList().Items(j);
            sub.Initialize(1, t->TableName);
            GetTableRecordCount(*t);
            sub.Update(1);
            mod.Inc(1);
        }
        main.Inc(1);
    }
    return true;
}

QString TYearCloser::TranslateJoin(const TTableCopyData &Table) const
{
    if (Table.InnerJoin.isEmpty())
        return QString();
    if (Table.InnerJoin == kDocJoin)
        return FormatSql(kDocJoinSql);
    return FormatSql(Table.InnerJoin, Table.TableName);
}

void TYearCloser::GetTableRecordCount(TTableCopyData &Table)
{
    QString sql = FormatSql(QStringLiteral("SELECT COUNT(*) FROM $OldDb.$TableName AS t "), Table.TableName)
                  + TranslateJoin(Table);
    if (!Table.Cond.isEmpty())
        sql += QStringLiteral(" WHERE ") + FormatSql(Table.Cond, Table.TableName);
    const QVariant v = GetValue(sql);
    Table.RowsCount = v.isValid() ? v.toLongLong() : 0;
}

bool TYearCloser::S03_CreateData()
{
    if (!DoCreateDb())
        return false;
    SetForgienKeysCheck(false);
    const bool ok = DoCreateTables() && CopyRoutinesAndViews();
    SetForgienKeysCheck(true);
    return ok;
}

bool TYearCloser::CopyRoutinesAndViews()
{
    // The documents of the new period are costed by the database's own procedures and the
    // ledger reads its views: both are made again in the new database as a backup holds
    // them (routines first, each view after the views it reads, each routine under its own
    // SQL mode), under the account that runs the close (another account's definer would
    // need rights the user may lack). Triggers and events would act on the rows the copy
    // step brings: they are made once it is done.
    return CopyStoredObjects(false);
}

bool TYearCloser::CopyStoredObjects(bool TriggersAndEvents)
{
    std::vector<TDbStoredObject> objs;
    if (!FDbE->ListStoredObjects(FWorkDb, objs))
        return false;
    std::erase_if(objs, [TriggersAndEvents](const TDbStoredObject &o) {
        return (o.Kind == TDbStoredObject::okTrigger || o.Kind == TDbStoredObject::okEvent) != TriggersAndEvents;
    });
    FJp[plMain]->Initialize(qint64(objs.size()), QStringLiteral("Creating database routines"));
    for (const TDbStoredObject &o : objs) {
        FJp[plSubModule]->Initialize(1, o.Name);
        if (!FDbE->CreateStoredObject(FNewDb, o)) {
            ReportError(QStringLiteral("The %1 %2 could not be made in the new database: %3")
                            .arg(o.KindWord().toLower(), o.Name, FDbE->LastErrorMsg()));
            return false;
        }
        FJp[plMain]->Inc(1);
    }
    return true;
}

bool TYearCloser::DoCreateDb()
{
    FJp[plMain]->Initialize(1, QStringLiteral("Creating new database"));
    if (ExecSql(QStringLiteral("DROP DATABASE IF EXISTS $NewDb")) < 0
        || ExecSql(QStringLiteral("CREATE DATABASE $NewDb CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")) < 0)
        return false;
    FJp[plMain]->Update(1);
    return true;
}

QStringList TYearCloser::BaseTables(const QString &Pattern)
{
    // Base tables only: a view is no table to copy rows into; views and routines are made
    // in the new database from their definitions (step 3).
    QStringList tables;
    auto rs = CreateRecordSet(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_TYPE='BASE TABLE' AND TABLE_SCHEMA=")
        + Quoted(FWorkDb) + QStringLiteral(" AND TABLE_NAME LIKE ") + Quoted(Pattern) + QStringLiteral(" ORDER BY TABLE_NAME"));
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        tables << rs->GetFieldValue(0).toString();
    return tables;
}

QStringList TYearCloser::TablesNoModuleCopies()
{
    QStringList tables;
    for (const QString &name : BaseTables(QStringLiteral("%"))) {
        // The close's own list of the documents kept stays in the closed database.
        if (name.compare(QStringLiteral("ey_docs"), Qt::CaseInsensitive) == 0)
            continue;
        bool listed = false;
        for (int i = 0; !listed && i < FModules.Count(); ++i)
            listed = FModules.Items(i)->TableList().Find(name) != nullptr;
        if (!listed)
            tables << name;
    }
    return tables;
}

bool TYearCloser::DoCreateTables()
{
    TJobProgress &main = *FJp[plMain], &mod = *FJp[plModule], &sub = *FJp[plSubModule];
    // Every table of the closed database is made in the new one, also those whose rows no
    // module carries (the marks of the documents' commits, a table a later version's start
    // adds): the start-up made them and marked its steps done, and the new period takes
    // those marks over with the settings. Such a table starts the new period empty.
    const QStringList unlisted = TablesNoModuleCopies();
    main.Initialize(FModules.TotalTableCount() + unlisted.size(), QStringLiteral("Creating database tables"));
    const auto make = [&](const QString &Name) {
        sub.Initialize(1, Name);
        if (!CopyTableStructure(Name))
            return false;
        sub.Update(1);
        mod.Inc(1);
        main.Inc(1);
        return true;
    };
    mod.Initialize(unlisted.size(), QString());
    for (const QString &name : unlisted)
        if (!make(name))
            return false;
    for (int i = 0; i < FModules.Count(); ++i) {
        TCloserModule *m = FModules.Items(i);
        mod.Initialize(m->TableList().Count(), m->ModuleName());
        for (int j = 0; j < m->TableList().Count(); ++j)
            if (!make(m->TableList().Items(j)->TableName))
                return false;
    }
    return true;
}

bool TYearCloser::CopyTableStructure(const QString &TableName)
{
    if (!IsSafeIdentifier(TableName))
        return false;
    auto rs = CreateRecordSet(FormatSql(QStringLiteral("SHOW CREATE TABLE $OldDb.$TableName"), TableName));
    if (!rs)
        return false;
    if (rs->RowCount() < 1 || !rs->MoveTo(0))
        return false;
    QString def = rs->GetFieldValue(1).toString();
    def.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE ") + BackTicked(FNewDb) + QLatin1Char('.'));
    return ExecuteSimpleQuery(def) >= 0;
}

QStringList TYearCloser::PrimaryKeyOf(const QString &TableName)
{
    QStringList cols;
    auto rs = CreateRecordSet(
        FormatSql(QStringLiteral("SHOW KEYS FROM $OldDb.$TableName WHERE Key_name='PRIMARY'"), TableName));
    if (!rs)
        return cols;
    // Column 4 is the column's name, in key order (Seq_in_index).
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        cols << rs->GetFieldValue(4).toString();
    return cols;
}

bool TYearCloser::CopyTableData(TTableCopyData &Table)
{
    if (Table.RowsCount == 0)
        return true;
    const QString join = TranslateJoin(Table);
    const QString base = FormatSql(QStringLiteral("INSERT INTO $NewDb.$TableName SELECT t.* FROM $OldDb.$TableName AS t "),
                                   Table.TableName)
                         + join;
    const QString cond = Table.Cond.isEmpty() ? QString() : FormatSql(Table.Cond, Table.TableName);
    TJobProgress &main = *FJp[plMain], &mod = *FJp[plModule], &sub = *FJp[plSubModule];
    sub.Initialize(Table.RowsCount, Table.TableName);
    qint64 total = 0;
    const QStringList key = PrimaryKeyOf(Table.TableName);
    if (key.isEmpty()) {
        // No key to page by: one statement copies the whole table.
        const int n = ExecuteSimpleQuery(base + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond));
        if (n < 0)
            return false;
        total = n;
        sub.Inc(n);
        mod.Inc(n);
        main.Inc(n);
        return total == Table.RowsCount;
    }
    // Pages in key order, each after the last key copied: a page never overlaps or skips
    // another, whatever order the server would give rows in. The copied table is read first,
    // in key order from the last key, and the join only checks its rows: started from the
    // joined table, every page sorted all the rows kept (a page of a long table took as long
    // as a whole copy).
    const QString paged = FormatSql(QStringLiteral("INSERT INTO $NewDb.$TableName SELECT STRAIGHT_JOIN t.* FROM "
                                                   "$OldDb.$TableName AS t "),
                                    Table.TableName)
                          + join;
    QStringList keyCols, keyNames, keyDesc;
    for (const QString &c : key) {
        keyCols << QStringLiteral("t.") + BackTicked(c);
        keyNames << BackTicked(c);
        keyDesc << BackTicked(c) + QStringLiteral(" DESC");
    }
    const QString keyTuple = QLatin1Char('(') + keyCols.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString order = QStringLiteral(" ORDER BY ") + keyCols.join(QLatin1Char(','));
    // The new table holds only the rows copied so far: its highest key is the last one copied.
    const QString lastKeySql = QStringLiteral("SELECT ") + keyNames.join(QLatin1Char(','))
                               + FormatSql(QStringLiteral(" FROM $NewDb.$TableName"), Table.TableName)
                               + QStringLiteral(" ORDER BY ") + keyDesc.join(QLatin1Char(',')) + QStringLiteral(" LIMIT 1");
    QString after;
    for (;;) {
        QStringList where;
        if (!cond.isEmpty())
            where << QLatin1Char('(') + cond + QLatin1Char(')');
        if (!after.isEmpty())
            where << keyTuple + QStringLiteral(">") + after;
        const QString sql = paged + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
                            + order + QStringLiteral(" LIMIT ") + QString::number(YearClosePageRows);
        const int n = ExecuteSimpleQuery(sql);
        if (n < 0)
            return false;
        total += n;
        sub.Inc(n);
        mod.Inc(n);
        main.Inc(n);
        if (n < YearClosePageRows)
            break;
        auto rs = CreateRecordSet(lastKeySql);
        if (!rs)
            return false;
        if (rs->RowCount() < 1 || !rs->MoveTo(0))
            return false;
        QStringList vals;
        for (int i = 0; i < key.size(); ++i)
            vals << Quoted(rs->GetFieldValue(i).toString());
        after = QLatin1Char('(') + vals.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return total == Table.RowsCount;
}

bool TYearCloser::S04_CopyData()
{
    TJobProgress &main = *FJp[plMain], &mod = *FJp[plModule];
    FJp[plSubModule]->Clear();
    main.Initialize(FModules.TotalRowsCount(), QStringLiteral("Copying tables data"));
    bool all = true;
    for (int i = 0; i < FModules.Count(); ++i) {
        TCloserModule *m = FModules.Items(i);
        mod.Initialize(m->ModuleRowsCount(), m->ModuleName());
        if (m->LastStep() == moNone)
            continue;
        bool ok = true;
        for (int j = 0; ok && j < m->TableList().Count(); ++j) {
            ok = CopyTableData(*m->TableList().Items(j));
            if (!ok)
                ReportError(QStringLiteral("Error at Copying tables data\n") + m->ModuleName() + QLatin1Char('\n')
                            + m->TableList().Items(j)->TableName);
        }
        if (ok)
            m->SetLastStep(moCopyData);
        else
            all = false;
    }
    // A module whose rows did not all arrive would open the new period with data missing.
    return all && CopyStoredObjects(true);
}

bool TYearCloser::S05_PrepareModuleEndYear()
{
    TJobProgress &main = *FJp[plMain], &mod = *FJp[plModule];
    main.Initialize(FModules.Count(), QStringLiteral("Perpare close docs"));
    bool all = true;
    for (int i = 0; i < FModules.Count(); ++i) {
        TCloserModule *m = FModules.Items(i);
        mod.Initialize(1, m->ModuleName());
        if (m->LastStep() < moCopyData)
            continue;
        if (m->JobPrepare())
            m->SetLastStep(moJobPrepare);
        else {
            all = false;
            ReportError(QStringLiteral("Error at Perpare close docs\n") + m->ModuleName());
        }
        mod.Update(1);
        main.Inc(1);
    }
    return all;
}

bool TYearCloser::S06_ModuleEndYear()
{
    TJobProgress &main = *FJp[plMain], &mod = *FJp[plModule];
    main.Initialize(FModules.DocsCount(), QStringLiteral("Making close documents"));
    bool all = true;
    for (int i = 0; i < FModules.Count(); ++i) {
        TCloserModule *m = FModules.Items(i);
        if (m->LastStep() < moJobPrepare || m->DocsCount() == 0)
            continue;
        mod.Initialize(m->DocsCount(), m->ModuleName());
        if (m->CloseJobExecute())
            m->SetLastStep(moJobExecute);
        else {
            all = false;
            ReportError(QStringLiteral("Error at Making close documents\n") + m->ModuleName());
        }
        mod.Update(m->DocsCount());
    }
    main.Update(FModules.DocsCount());
    return all;
}

bool TYearCloser::S07_FinalizeWorkData()
{
    TJobProgress &main = *FJp[plMain], &mod = *FJp[plModule];
    main.Initialize(FModules.Count(), QStringLiteral("Finalizing"));
    bool all = true;
    auto finalize = [&](TCloserModule *m, TModuleOperation From) {
        mod.Initialize(1, m->ModuleName());
        if (m->LastStep() < From)
            return;
        if (m->CloseJobFinalize())
            m->SetLastStep(moJobFinalize);
        else {
            all = false;
            ReportError(QStringLiteral("Error at Finalizing\n") + m->ModuleName());
        }
        mod.Update(1);
        main.Inc(1);
    };
    for (int i = 0; i < FModules.Count(); ++i)
        if (FModules.Items(i)->CloserKind() == 0)
            finalize(FModules.Items(i), moJobExecute);
    // The documents step, then the administration step, which marks the old database
    // closed: only once every module has finished.
    for (int kind : {2, 1})
        for (int i = 0; all && i < FModules.Count(); ++i)
            if (FModules.Items(i)->CloserKind() == kind)
                finalize(FModules.Items(i), moJobPrepare);
    const bool saved = WriteSetting(QStringLiteral("CloseState"), FModules.ModulesState(), false);
    return all && saved;
}

// ---- Administration and documents steps ------------------------------------------------------

void TMYCloseAdmin::FillTablesFullCopy()
{
    LoadTableList(QStringLiteral("admn\\_%"), false);
    LoadTableList(QStringLiteral("glob\\_%"), false);
    // The e-invoicing tables exist only where e-invoicing was set up.
    LoadTableList(QStringLiteral("zatca\\_%"), false);
}

void TMYCloseAdmin::FillTablesTransCopy()
{
    if (FTableList.Find(QStringLiteral("glob_attachments")))
        ModifyTableData(QStringLiteral("glob_attachments"), QString(), QStringLiteral("AttachDate>$EndDate"));
    for (const QString &t : {QStringLiteral("doc_tax_invoices"), QStringLiteral("doc_tax_rep_result")})
        if (!FTableList.Find(t) && TableExists(t))
            FTableList.AddItem(t, kDocJoin);
    // A kept sale goes with its document: the new period cannot read a sale that stayed in
    // the closed one, and would try it at every pass of the sender.
    if (FTableList.Find(QStringLiteral("zatca_egs_kept")))
        ModifyTableData(QStringLiteral("zatca_egs_kept"), kDocJoin, QString());
}

QStringList TMYCloseAdmin::DocumentsLeftUndone()
{
    if (!TableExists(QStringLiteral("zatca_egs_kept")) || !TableExists(QStringLiteral("doc_tax_invoices")))
        return {};
    // From the short lists, not from the documents: the kept sales and the invoices pending
    // or refused. A kept sale whose e-invoice was made since waits to be sent, or was
    // refused; one accepted leaves the list at the sender's next pass.
    auto rs = FYearCloser->CreateRecordSet(FYearCloser->FormatSql(
        QStringLiteral("SELECT d.DocCode, dt.DocTypeName%1, d.DocDate, IFNULL(t.State, -1) AS TaxState FROM (SELECT "
                       "DocId FROM $OldDb.zatca_egs_kept UNION SELECT DocId FROM $OldDb.doc_tax_invoices WHERE State "
                       "IN (0, 2)) AS x INNER JOIN $OldDb.docs AS d ON d.DocId=x.DocId INNER JOIN $OldDb.admn_doc_types "
                       "AS dt ON dt.DocTypeId=d.DocTypeId LEFT JOIN $OldDb.doc_tax_invoices AS t ON t.DocId=x.DocId "
                       "WHERE (d.DocDate<=$EndDate) AND (t.DocId IS NULL OR t.State IN (0, 2)) ORDER BY d.DocDate, "
                       "d.DocId")
            .arg(LangChar())));
    if (!rs)
        return {};
    const QString kept = TMyErrorList::GetMsgById(QStringLiteral("CloseSaleKept"));
    const QString waiting = TMyErrorList::GetMsgById(QStringLiteral("CloseSaleNotSent"));
    const QString refused = TMyErrorList::GetMsgById(QStringLiteral("CloseSaleRefused"));
    QStringList said;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const int state = rs->GetFieldValue(3).toInt();
        // In one pass: a name that holds "%2" stays as it is.
        said << (state < 0 ? kept : state == 2 ? refused : waiting)
                    .arg(rs->GetFieldValue(1).toString(), rs->GetFieldValue(0).toString(),
                         DateToStr(rs->GetFieldValue(2).toInt()));
    }
    return said;
}

bool TMYCloseAdmin::ShareEinvoiceChain()
{
    // An e-invoicing unit has one chain of counters and hashes, whichever period signs: the
    // closed period still makes the e-invoices of the sales it kept and the new period makes
    // its own. Both advance the same rows, kept in the new period (the one that goes on and
    // is closed in its turn), under the same lock; the closed period reads them through a
    // view. The new period's copy is brought to where the closed one left off first.
    if (!TableExists(QStringLiteral("zatca_egs_chain")))
        return true;
    const QString columns = QStringLiteral("EgsId, Phase, LastIcv, LastHash");
    return FYearCloser->ExecSql(QStringLiteral("INSERT INTO $NewDb.zatca_egs_chain (%1) SELECT %1 FROM "
                                               "$OldDb.zatca_egs_chain ON DUPLICATE KEY UPDATE "
                                               "LastIcv=VALUES(LastIcv), LastHash=VALUES(LastHash)")
                                    .arg(columns))
               >= 0
           && FYearCloser->ExecSql(QStringLiteral("DROP TABLE $OldDb.zatca_egs_chain")) >= 0
           && FYearCloser->ExecSql(QStringLiteral("CREATE ALGORITHM=MERGE SQL SECURITY INVOKER VIEW "
                                                  "$OldDb.zatca_egs_chain AS SELECT %1 FROM $NewDb.zatca_egs_chain")
                                       .arg(columns))
                  >= 0;
}

bool TMYCloseAdmin::CloseJobFinalize()
{
    if (!ShareEinvoiceChain())
        return false;
    // A kept sale dated after the end went to the new period with its document, and is made
    // there: the closed period would give the same sale a second e-invoice.
    if (TableExists(QStringLiteral("zatca_egs_kept"))
        && FYearCloser->ExecSql(QStringLiteral("DELETE k FROM $OldDb.zatca_egs_kept AS k INNER JOIN $OldDb.docs AS d ON "
                                               "d.DocId=k.DocId WHERE d.DocDate>$EndDate"))
               < 0)
        return false;
    const int endDate = FYearCloser->GetEndDate();
    const QDate base(1899, 12, 30);
    const int newStart = endDate + 1;
    const int newEnd = int(base.daysTo(base.addDays(newStart).addYears(1))) - 1;
    // The closed database names the new one: the log-in of every workstation proposes it.
    return FYearCloser->WriteSetting(QStringLiteral("Closed"), QStringLiteral("1"), false)
           && FYearCloser->WriteSetting(QStringLiteral("NewDb"), FYearCloser->NewDb(), false)
           && FYearCloser->WriteSetting(QStringLiteral("Closed"), QStringLiteral("0"), true)
           && FYearCloser->WriteSetting(QStringLiteral("OldDb"), FYearCloser->GetWorkDb(), true)
           && FYearCloser->WriteSetting(QStringLiteral("StartDate"), QString::number(newStart), true)
           && FYearCloser->WriteSetting(QStringLiteral("EndDate"), QString::number(newEnd), true);
}

void TMYCloseDocs::FillTablesTransCopy()
{
    FTableList.AddItem(QStringLiteral("docs"), kDocJoin);
    if (TableExists(QStringLiteral("docs_tracking")))
        FTableList.AddItem(QStringLiteral("docs_tracking"), kDocJoin);
}
