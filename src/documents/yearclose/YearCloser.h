#pragma once

// The year close: makes the next period's company database, copies into it what that
// period needs (master data whole, documents dated after the end of the closed period and
// the rows they own), lets every module write its opening documents there and marks the
// old database closed. Each module derives its own step from TCloserModule and registers
// it; the closer runs the steps in a fixed order whatever order they registered in.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/DbObject.h"

class TEngineMySql;
class TYearCloser;

// The last step a module has completed.
enum TModuleOperation { moNone = 0, moFillTablesList = 1, moCopyData = 2, moJobPrepare = 3, moJobExecute = 4, moJobFinalize = 5 };

// The whole run, the current module, the current table or document.
enum TJobProgressLevel { plMain = 0, plModule = 1, plSubModule = 2 };

class TJobProgress
{
public:
    TJobProgress(TYearCloser *AOwner, TJobProgressLevel ALevel) : FOwner(AOwner), FLevel(ALevel) {}

    void Clear();
    void Initialize(qint64 ACount, const QString &AMsg);
    // Msg is kept when AMsg is empty.
    void Update(qint64 ADone, const QString &AMsg = QString());
    void Inc(qint64 N);

    TJobProgressLevel Level() const { return FLevel; }
    const QString &Msg() const { return FMsg; }
    qint64 Done() const { return FDone; }
    qint64 Count() const { return FCount; }

private:
    void Notify();

    TYearCloser *FOwner;
    TJobProgressLevel FLevel;
    QString FMsg;
    qint64 FDone = 0;
    qint64 FCount = 0;
};

// One table to copy: whole, joined to the documents kept ("$DocJoin" or a join clause with
// the closer's placeholders; the copied table has the alias t) and/or limited by Cond.
struct TTableCopyData
{
    QString TableName;
    QString InnerJoin;
    QString Cond;
    qint64 RowsCount = 0;
};

class TTableCopyDataList
{
public:
    TTableCopyData *AddItem(const QString &TableName, const QString &InnerJoin = QString(), const QString &Cond = QString());
    int Count() const { return int(FItems.size()); }
    TTableCopyData *Items(int i) const { return FItems.at(size_t(i)).get(); }
    // By exact name; null when absent.
    TTableCopyData *Find(const QString &TableName) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TTableCopyData>> FItems;
};

// Base of every module's closing step.
class TCloserModule
{
public:
    explicit TCloserModule(TYearCloser *AYearCloser);
    virtual ~TCloserModule() = default;
    TCloserModule(const TCloserModule &) = delete;
    TCloserModule &operator=(const TCloserModule &) = delete;

    // Documents the module makes in the new database (0 skips its execution).
    virtual int CalcDocCount() { return 0; }
    // Tables copied whole.
    virtual void FillTablesFullCopy() {}
    // Tables copied in part, or narrowing of those listed whole.
    virtual void FillTablesTransCopy() {}
    // Makes the opening documents in the new database.
    virtual bool CloseJobExecute() { return true; }
    // Last work: drop work tables, mark the module started up.
    virtual bool CloseJobFinalize() { return true; }
    // Work tables and balances carried forward, before the documents are made.
    virtual bool CloseJobPrepare() { return true; }
    // 0 an ordinary module, 1 the administration step, 2 the documents step.
    virtual int CloserKind() const { return 0; }
    // The module's documents of the closed period that must be settled before the close
    // (the old database), each said with what to do; none by default.
    virtual QStringList DocumentsToSettle() { return {}; }
    // Balances the module would open the new period with otherwise than the closed period's
    // ledger holds them, one line each naming both figures, for the owner to decide on before
    // the close starts; none by default.
    virtual QStringList BalancesToDecide() { return {}; }
    // The owner's decision on them: the new period opens at the ledger's figures (true), or
    // at the module's own (false, the default: nothing changes without a word).
    virtual void SetOpenAtLedger(bool Value) { (void)Value; }
    // What marking the period's unposted documents posted without any entry (the wizard's
    // Ignore) does to the module's balances, one line each; none by default.
    virtual QStringList WhatIgnoreDoes() { return {}; }
    // The module's documents of the closed period whose work with others is not done (an
    // e-invoice not yet made, sent or accepted by the tax authority): they stay in the closed
    // database, which goes on with that work alone. One line each naming the document, for the owner to
    // decide on before the close starts; none by default.
    virtual QStringList DocumentsLeftUndone() { return {}; }
    virtual QString ModuleName() const = 0;
    virtual int ModuleNumber() const = 0;

    // Adds every table of the old database whose name matches Pattern (a LIKE pattern with
    // its underscores escaped, "acc\\_%"), joined to the documents kept when UseDocJoin.
    void LoadTableList(const QString &Pattern, bool UseDocJoin);
    // Sets the join and condition of a listed table; an unlisted one is reported and
    // nothing changes.
    void ModifyTableData(const QString &TableName, const QString &InnerJoin, const QString &Cond);
    void FillTablesList();
    bool JobPrepare();
    TJobProgress &GetJobsState(TJobProgressLevel Level) const;
    // Reporting helpers for the module's own objects.
    void OnDbError(const QString &Sender, int ECode, const QString &EMsg, const QString &Sql);
    void OnError(const QString &Sender, int ECode);

    qint64 ModuleRowsCount() const;
    TModuleOperation LastStep() const { return FLastStep; }
    void SetLastStep(TModuleOperation Value) { FLastStep = Value; }
    TYearCloser *YearCloser() const { return FYearCloser; }
    TTableCopyDataList &TableList() { return FTableList; }
    const TTableCopyDataList &TableList() const { return FTableList; }
    int DocsCount() const { return FDocsCount; }
    qint64 StartUpDocId() const { return FStartUpDocId; }
    void SetStartUpDocId(qint64 Value) { FStartUpDocId = Value; }

protected:
    // Runs one statement of the module on the closer's connection (placeholders filled).
    int ExecSql(const QString &Sql);
    // True when the old database has the table.
    bool TableExists(const QString &TableName);

    TYearCloser *FYearCloser;
    TTableCopyDataList FTableList;
    qint64 FStartUpDocId = 0;
    int FDocsCount = 0;
    TModuleOperation FLastStep = moNone;
};

class TCloserModuleList
{
public:
    void Add(std::unique_ptr<TCloserModule> M) { FItems.push_back(std::move(M)); }
    int Count() const { return int(FItems.size()); }
    TCloserModule *Items(int i) const { return FItems.at(size_t(i)).get(); }
    // Null when no module has the number.
    TCloserModule *ByNumber(int Number) const;
    int DocsCount() const;
    qint64 TotalRowsCount() const;
    int TotalTableCount() const;
    // "number=last step" lines, CR LF after each, in list order.
    QString ModulesState() const;
    void SetModulesState(const QString &State);

private:
    std::vector<std::unique_ptr<TCloserModule>> FItems;
};

// The registered closing steps, each by its module number.
struct TCloserModuleClass
{
    int ModuleNumber = 0;
    std::function<std::unique_ptr<TCloserModule>(TYearCloser *)> Create;
};

class TCloserModuleClassList
{
public:
    // Adds the class unless one of that module number is there already.
    void RegisterClass(int ModuleNumber, std::function<std::unique_ptr<TCloserModule>(TYearCloser *)> Create);
    int Count() const { return int(FItems.size()); }
    const TCloserModuleClass &Items(int i) const { return FItems.at(size_t(i)); }
    // The classes in the order the closer runs them: documents, administration, stores,
    // sales, purchases, accounts, safes, then any other in registration order.
    std::vector<TCloserModuleClass> RunOrder() const;

private:
    std::vector<TCloserModuleClass> FItems;
};

// The process-wide list; made with the documents and administration steps in it.
TCloserModuleClassList &CloserModuleClasses();

template <typename T>
void RegisterCloserModule(int ModuleNumber)
{
    CloserModuleClasses().RegisterClass(ModuleNumber, [](TYearCloser *C) { return std::make_unique<T>(C); });
}

// Module numbers, also the two digits of each module's "StartedUp" setting.
namespace CloserModules {
constexpr int Documents = 0;
constexpr int Accounts = 1;
constexpr int Stores = 2;
constexpr int Sales = 3;
constexpr int Purchases = 4;
constexpr int Safes = 5;
constexpr int Administration = 9;
} // namespace CloserModules

// Rows per copy statement.
constexpr int YearClosePageRows = 500;

class TYearCloser : public TDbObject
{
public:
    // AEngine (else the process-wide work engine) gives the connection data and the working
    // database; the closer connects its own connection at once.
    explicit TYearCloser(TAbstractDbEngine *AEngine = nullptr);
    ~TYearCloser() override;

    QString ClassName() const override { return QStringLiteral("TYearCloser"); }

    // The whole run; true only when every step succeeded. Steps below Step count as done.
    bool EndYear(const QString &WorkDb, const QString &NewDb, int CloseAccountId, int Step = 0);

    // Placeholders "$TableName", "$NewDb", "$OldDb", "$CloseAccountId", "$EndDate", "$NDocs".
    QString FormatSql(const QString &Sql, const QString &TableName = QString()) const;
    int ExecSql(const QString &Sql);
    QString GetWorkDb() const { return FWorkDb; }
    int GetEndDate();
    bool ReadSetting(const QString &Name, QString &Value, bool FromNewDb);
    bool WriteSetting(const QString &Name, const QString &Value, bool ToNewDb);
    bool SetModuleStartedUp(int N);
    bool UseNewDb();
    void SetForgienKeysCheck(bool On);
    TJobProgress &JobsState(TJobProgressLevel Level) { return *FJp[Level]; }
    void JobNotifyProgress(TJobProgress *Progress);
    void NotifyUserForError(const QString &Text = QString());
    // Keeps Text as the closer's error text and reports it.
    void ReportError(const QString &Text);

    // Checks before a close, on the old database.
    QString GetSqlNotPostedDocuments() { return GetSqlOfDocuments(false, false, true, false); }
    QString GetSqlNotPostedDocumentsAcc() { return GetSqlOfDocuments(false, true, true, false); }
    QString GetSqlOutOfRangeDocuments() { return GetSqlOfDocuments(true, false, false, false); }
    QString GetSqlOutOfRangeDocumentsAcc() { return GetSqlOfDocuments(true, true, false, false); }
    qint64 CountNotPostedDocuments() { return CountOf(GetSqlOfDocuments(false, false, true, true)); }
    qint64 CountNotPostedDocumentsAcc() { return CountOf(GetSqlOfDocuments(false, true, true, true)); }
    qint64 CountOutOfRangeDocuments() { return CountOf(GetSqlOfDocuments(true, false, false, true)); }
    qint64 CountOutOfRangeDocumentsAcc() { return CountOf(GetSqlOfDocuments(true, true, false, true)); }
    // What every module asks to be settled before the close (a close that starts anew
    // refuses while anything is listed).
    QStringList DocumentsToSettle();
    // Every module's balances to decide on, and the owner's decision for every module.
    QStringList BalancesToDecide();
    void SetOpenAtLedger(bool Value);
    // What Ignore does to every module's balances.
    QStringList WhatIgnoreDoes();
    // Every module's documents of the period left undone.
    QStringList DocumentsLeftUndone();
    bool FakePostDocuments() { return FakePost(false); }
    bool FakePostDocumentsAcc() { return FakePost(true); }

    bool Connected() const;
    TCloserModuleList &Modules() { return FModules; }
    TEngineMySql *CloserEngine() const { return FDbE.get(); }
    const QString &WorkDb() const { return FWorkDb; }
    const QString &NewDb() const { return FNewDb; }
    int CloseAccountId() const { return FCloseAccountId; }
    int EndDate() { return GetEndDate(); }

    std::function<void(TJobProgress *)> OnJobProgress;
    std::function<void(const QString &)> OnNotifyError;

    // The base tables of the old database whose names match Pattern (a LIKE pattern), by name.
    QStringList BaseTables(const QString &Pattern);
    // The copy of one listed table, exposed for the module steps and tests.
    bool CopyTableStructure(const QString &TableName);
    bool CopyTableData(TTableCopyData &Table);
    void GetTableRecordCount(TTableCopyData &Table);
    QString TranslateJoin(const TTableCopyData &Table) const;

protected:
    void NotifyError(bool IsDb) override;

private:
    void FillModulesList();
    bool DoEndYear();
    bool DoCheckStep(int N, bool (TYearCloser::*Step)());
    bool S01_InitializeWorkData();
    bool S02_GatherTablesData();
    bool S03_CreateData();
    bool S04_CopyData();
    bool S05_PrepareModuleEndYear();
    bool S06_ModuleEndYear();
    bool S07_FinalizeWorkData();
    bool DoCreateDb();
    bool DoCreateTables();
    // Makes the old database's procedures, functions and views in the new one.
    bool CopyRoutinesAndViews();
    // Makes the old database's stored objects in the new one: its triggers and events
    // (TriggersAndEvents), else its routines and views.
    bool CopyStoredObjects(bool TriggersAndEvents);
    // The tables of the old database that no module lists, whose structure alone is made.
    QStringList TablesNoModuleCopies();
    QString GetSqlOfDocuments(bool OutOfRange, bool Accounts, bool NotPosted, bool Count);
    qint64 CountOf(const QString &Sql);
    // The lines every module answers to one question, in module order.
    QStringList FromEveryModule(QStringList (TCloserModule::*Ask)());
    bool FakePost(bool Accounts);
    // The primary key's columns of a table of the old database, in key order.
    QStringList PrimaryKeyOf(const QString &TableName);

    std::unique_ptr<TEngineMySql> FDbE;
    int FStep = 0;
    std::unique_ptr<TJobProgress> FJp[3];
    TCloserModuleList FModules;
    QString FWorkDb;
    QString FNewDb;
    int FCloseAccountId = 0;
    int FEndDate = 0;
};

// The administration data: "admn_" and "glob_" tables whole, the e-invoicing tables when
// present (the documents' e-invoices, their answers and the sales a suspended unit kept
// only with their documents); at the end marks the old database closed and writes the new
// period.
class TMYCloseAdmin : public TCloserModule
{
public:
    using TCloserModule::TCloserModule;
    void FillTablesFullCopy() override;
    void FillTablesTransCopy() override;
    bool CloseJobFinalize() override;
    // The e-invoicing units' chains of the closed period kept in the new period, the closed
    // one reading them from there.
    bool ShareEinvoiceChain();
    // The sales of the period a suspended unit kept without their e-invoice, those whose
    // e-invoice waits to be sent and those whose e-invoice the tax authority refused.
    QStringList DocumentsLeftUndone() override;
    int CloserKind() const override { return 1; }
    QString ModuleName() const override { return QStringLiteral("Administration data"); }
    int ModuleNumber() const override { return CloserModules::Administration; }
};

// The headers of the documents kept (dated after the end) and their tracking rows. Their
// ids are kept as they are: other tables refer to them.
class TMYCloseDocs : public TCloserModule
{
public:
    using TCloserModule::TCloserModule;
    void FillTablesTransCopy() override;
    int CloserKind() const override { return 2; }
    QString ModuleName() const override { return QStringLiteral("Documents data"); }
    int ModuleNumber() const override { return CloserModules::Documents; }
};
