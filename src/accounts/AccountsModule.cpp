#include "accounts/AccountsModule.h"

#include <QStringList>

#include "accounts/AccDoc.h"
#include "accounts/AccDocReader.h"
#include "accounts/EntryGridManager.h"
#include "accounts/AccSearch.h"
#include "documents/BaseDocType.h"
#include "documents/DocType.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/DocHelper.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"

#include <QHash>

std::function<qint64(TAccountsModule *Module, const QVariantList &Values)> TAccountsModule::FFindAccDoc;

namespace {

TCacheList *accModuleList(quint32 Key)
{
    try {
        TCacheList *l = CacheManager().GetListByKey(Key);
        if (l)
            l->EnsureLoaded();
        return l;
    } catch (const std::exception &) {
        return nullptr;
    }
}

TAbstractDbEngine *accHelperEngine()
{
    return FDocHelper ? FDocHelper->GetDbEngine() : nullptr;
}

} // namespace

// ---- TAccountsModule ---------------------------------------------------------------------

TAccountsModule::TAccountsModule(qint16 DocType, TAbstractDbEngine *Engine) : TCustomModule(DocType, Engine) {}

TAccountsModule::~TAccountsModule() = default;

void TAccountsModule::AfterModuleCreate()
{
    TCustomModule::AfterModuleCreate();
    FItemSearchParams = std::make_unique<TAccItemSearchParams>();
    FLastSrchItem = std::make_unique<TMyBiRecord>();
}

TAccDoc *TAccountsModule::Doc() const
{
    return dynamic_cast<TAccDoc *>(TModule::Doc());
}

TCacheList *TAccountsModule::CacheLstAccounts() const
{
    return accModuleList(102);
}

TCacheList *TAccountsModule::CacheLstCenters() const
{
    return accModuleList(105);
}

TCacheList *TAccountsModule::CacheLstTransType() const
{
    return accModuleList(101);
}

TCacheList *TAccountsModule::CacheLstCurrency() const
{
    return accModuleList(10);
}

void TAccountsModule::RegisterModuleErrors()
{
    TCustomModule::RegisterModuleErrors();
    RegisterModuleError(AccErrAccCodeNotExists, QStringLiteral("NotifyAccCodeNotExists"));
    RegisterModuleError(AccErrAccIdNotExists, QStringLiteral("NotifyAccIdNotExists"));
    RegisterModuleError(AccErrSysAccount, QStringLiteral("NotifyCanNotUseSysAccount"));
    RegisterModuleError(AccErrMainAccount, QStringLiteral("NotifyCanNotUseMainAccount"));
    RegisterModuleError(AccErrBadLineValue, QStringLiteral("NotifyBadEntryLineValue"));
    RegisterModuleError(AccErrEmptyEntry, QStringLiteral("NotifyEmptyEntry"));
    RegisterModuleError(AccErrOneSideEntry, QStringLiteral("NotifyOneSideEntry"));
    RegisterModuleError(AccErrNotBalanced, QStringLiteral("NotifyNotBalancedEntry"));
    RegisterModuleError(AccErrUnknown, QStringLiteral("NotifyUnknownEntryError"));
    RegisterModuleError(AccErrOutOfRangeDate, QStringLiteral("NotifyOutOfRangeEntryDate"));
    RegisterModuleError(AccErrNoCostCenters, QStringLiteral("NotifyNoCostCentersInEntry"));
    RegisterModuleError(AccErrAskNoCostCenters, QStringLiteral("AskNoCostCentersInEntry"));
    RegisterModuleError(AccErrNotCompatibleCurrency, QStringLiteral("NotifyNotCompatibleCurrency"));
    RegisterModuleError(AccErrSafeAccount, QStringLiteral("NotifySafeAccountInEntry"));
}

void TAccountsModule::GetLoadDocListSql(QString &Sql)
{
    Sql = QStringLiteral("WHERE (DocTypeId=$TId) ");
    Sql.replace(QStringLiteral("$TId"), QString::number(TModule::Doc() ? TModule::Doc()->DocType() : FDocType));
}

std::unique_ptr<TBaseDocDetAdaptor> TAccountsModule::CreateAdaptor()
{
    return TBaseDocDetAdaptor::Make(
        TBaseModule::Doc(), [](TBaseDoc *d) { return std::make_unique<TAccDocDetailsEditors>(d); },
        [](TBaseDoc *d) { return std::make_unique<TAccDocReader>(d); });
}

std::unique_ptr<TBaseDocRep> TAccountsModule::GetDocRepClass()
{
    return std::make_unique<TAccDocRep>(TBaseModule::Doc());
}

std::unique_ptr<TDoc> TAccountsModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TAccDoc>(this, DocType);
}

std::unique_ptr<TDoc> TAccountsModuleStart::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TAccDocStart>(this, DocType);
}

qint64 TAccountsModule::FindDoc(const QVariantList &Values)
{
    return FFindAccDoc ? FFindAccDoc(this, Values) : 0;
}

// ---- TAccountsModuleInternal -------------------------------------------------------------

bool TAccountsModuleInternal::MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals)
{
    TAccountsModule::MyCanDoAction(Doc, Action, Refusals);
    Refusals.Exclude(dprmAdd);
    Refusals.Exclude(dprmSys);
    return Refusals.Empty();
}

void TAccountsModuleInternal::DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values)
{
    TAccountsModule::DoNotifyUser(Handled, Sender, MsgCode, Values);
    UserNotified = true;
}

// ---- the entry maker ---------------------------------------------------------------------

namespace {

Money accRowMoney(TAbstractRecordSet *Rs, int Col)
{
    const QVariant v = Rs->GetFieldValue(Col);
    if (!v.isValid())
        return Money();
    bool ok = false;
    const Money m = Money::fromString(v.toString().trimmed(), &ok);
    return ok ? m : Money();
}

} // namespace

namespace {

// Makes Module's document a new entry of the rows of RecordSet (see CreateEntry).
void fillEntry(TAccountsModuleInternal *Module, TAbstractRecordSet *RecordSet, const QString &Notes, int EntryDate,
               quint8 EntryTypeId, quint32 DayCounter)
{
    TAbstractDbEngine *engine = accHelperEngine();
    bool useCostFlags = false;
    if (RecordSet && RecordSet->FieldsCount() > 9) {
        // Rows of documents without a flag take no cost centre whatever the table holds: the
        // table is looked for only when a row has a flag (a posting makes one entry a
        // document, most without one).
        bool flagged = false;
        for (qint64 r = 0; !flagged && r < RecordSet->RowCount() && RecordSet->MoveTo(r); ++r)
            flagged = RecordSet->GetFieldValue(9).toLongLong() > 0;
        if (flagged) {
            TDbObject db(engine);
            std::unique_ptr<TAbstractRecordSet> t =
                db.CreateRecordSet(QStringLiteral("SHOW TABLES LIKE 'admn_cost_flags'"));
            useCostFlags = t && t->RowCount() > 0;
        }
    }

    TAccDoc *doc = Module->Doc();
    if (!doc || !doc->New())
        return;
    doc->Data()->SetDocDate(EntryDate);
    doc->Data()->SetDocNotes(Notes);
    if (TAccDocBasicData *b = doc->Basic())
        b->SetIsSystem(true);
    doc->Entry()->SetEntryTypeId(EntryTypeId);
    doc->Entry()->SetDayCounter(DayCounter);
    if (!RecordSet || RecordSet->RowCount() == 0)
        return;
    RecordSet->MoveTo(0);
    const quint32 currency = RecordSet->GetFieldValue(6).toUInt();
    const Money v1 = accRowMoney(RecordSet, 2);
    const Money v2 = accRowMoney(RecordSet, 5);
    // The factor is local units per unit of the currency, as the currencies list and the
    // entry's lines read it (a line's foreign amount is its local amount divided by it): the
    // local amount over the amount in the currency. A value of 0 would leave it undefined;
    // the currency's own factor is taken then (the posting engine refuses such rows before
    // it calls).
    const Money factor = v2 == Money() ? Money() : TCurrencyValue::Divide(v1, v2);
    doc->Entry()->SetEntryCurrency(currency == 0 ? 1 : currency, factor);

    TDbObject db(engine);
    for (qint64 r = 0; r < RecordSet->RowCount() && RecordSet->MoveTo(r); ++r) {
        // Insert, not AddItem: AddItem would drop a previous line left without an account.
        auto *line = static_cast<TEntryDetItem *>(doc->Items()->Insert(-1));
        if (!line)
            break;
        // A row whose account is not in the chart keeps a line without an account, which
        // the validation refuses.
        line->LoadById(RecordSet->GetFieldValue(1).toUInt());
        line->AccValue().SetLocalValue(accRowMoney(RecordSet, 2).rounded(4));
        line->SetDiscrip(TBiRecord::CellText(RecordSet, 3));
        if (useCostFlags) {
            const quint32 docId = RecordSet->GetFieldValue(7).toUInt();
            const QVariant cost = db.GetValue(QStringLiteral("SELECT CostId FROM docs AS d, admn_cost_flags AS f WHERE "
                                                             "(d.DocId=%1) AND (d.FlagId = f.FlagId)")
                                                  .arg(docId));
            if (cost.isValid() && cost.toLongLong() > 0)
                line->UseOneCostCenter(cost.toUInt());
        }
    }
}

// The entry document of the posting run now open, made by the first entry of the run and
// taken again by the next ones (a new module an entry loaded its type and printers each
// time); none outside a run.
struct TEntryRun
{
    int Depth = 0;
    // The entries the run is for: their numbers are taken with the first.
    int Entries = 0;
    TAbstractDbEngine *Engine = nullptr;
    std::unique_ptr<TAccountsModuleInternal> Module;
};

TEntryRun &entryRun()
{
    static TEntryRun run;
    return run;
}

} // namespace

std::unique_ptr<TAccountsModuleInternal> CreateEntry(TAbstractRecordSet *RecordSet, const QString &Notes,
                                                     int EntryDate, quint8 EntryTypeId, quint32 DayCounter)
{
    auto module = MakeModule<TAccountsModuleInternal>(qint16(101), accHelperEngine());
    fillEntry(module.get(), RecordSet, Notes, EntryDate, EntryTypeId, DayCounter);
    return module;
}

std::unique_ptr<TAccountsModuleInternal> CreateEntry(const QString &Sql, const QString &Notes, int EntryDate,
                                                     quint8 EntryTypeId, quint32 DayCounter)
{
    TDbObject db(accHelperEngine());
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(Sql);
    return CreateEntry(rs.get(), Notes, EntryDate, EntryTypeId, DayCounter);
}

namespace {

bool accSaveMadeEntry(TAccountsModuleInternal *Module, bool Analyze, quint32 &EntryId, bool &UserNotified)
{
    EntryId = 0;
    UserNotified = false;
    if (!Module || !Module->Doc())
        return false;
    Module->UserNotified = false;
    TAccDoc *doc = Module->Doc();
    doc->SetAnalyzeEntry(Analyze);
    const bool ok = doc->Save();
    EntryId = ok ? doc->Entry()->EntryId() : 0;
    UserNotified = Module->UserNotified;
    return ok;
}

} // namespace

bool MakeModuleEntry(const QString &Sql, const QString &Notes, int EntryDate, quint8 EntryTypeId, quint32 DayCounter,
                     quint32 &EntryId, bool &UserNotified, bool Unused)
{
    Q_UNUSED(Unused);
    TEntryRun &run = entryRun();
    TAbstractDbEngine *engine = accHelperEngine();
    if (run.Depth == 0 || !engine || (run.Engine && run.Engine != engine)) {
        std::unique_ptr<TAccountsModuleInternal> m = CreateEntry(Sql, Notes, EntryDate, EntryTypeId, DayCounter);
        return accSaveMadeEntry(m.get(), false, EntryId, UserNotified);
    }
    if (!run.Module) {
        run.Engine = engine;
        run.Module = MakeModule<TAccountsModuleInternal>(qint16(101), engine);
        // The numbers of the run's entries in one statement, not one an entry; a run that
        // cannot take them numbers its entries one by one.
        if (auto *type = run.Module->Doc() ? dynamic_cast<TBaseDocType *>(run.Module->Doc()->TypeData()) : nullptr)
            type->ReserveNumbers(run.Entries);
    }
    TDbObject db(engine);
    std::unique_ptr<TAbstractRecordSet> rs = db.CreateRecordSet(Sql);
    fillEntry(run.Module.get(), rs.get(), Notes, EntryDate, EntryTypeId, DayCounter);
    return accSaveMadeEntry(run.Module.get(), false, EntryId, UserNotified);
}

bool DoMakeModuleEntry(const QString &Sql, const QString &Notes, int EntryDate, quint8 EntryTypeId,
                       quint32 DayCounter, quint32 &EntryId, bool &UserNotified, bool Unused)
{
    return MakeModuleEntry(Sql, Notes, EntryDate, EntryTypeId, DayCounter, EntryId, UserNotified, Unused);
}

bool MakeRecordSetEntry(TAbstractRecordSet *RecordSet, const QString &Notes, quint8 EntryTypeId, quint32 DayCounter,
                        quint32 &EntryId, bool &UserNotified, bool Unused)
{
    Q_UNUSED(Unused);
    std::unique_ptr<TAccountsModuleInternal> m =
        CreateEntry(RecordSet, Notes, WorkDayNumber(), EntryTypeId, DayCounter);
    return accSaveMadeEntry(m.get(), true, EntryId, UserNotified);
}

TMakeModuleEntryFunc AccEntryMakerFunc()
{
    return [](const QString &Sql, const QString &Description, int EntryDate, int, bool &ErrNotified, QString &EntryNo,
              quint32 SecondId, quint32 EntryTypeId) {
        quint32 id = 0;
        bool notified = false;
        const bool ok =
            DoMakeModuleEntry(Sql, Description, EntryDate, quint8(EntryTypeId), SecondId, id, notified, false);
        ErrNotified = notified;
        EntryNo = ok ? QString::number(id) : QString();
        return ok;
    };
}

std::shared_ptr<void> OpenEntryRun(int Entries)
{
    TEntryRun &run = entryRun();
    // A run opened inside another is part of it: the outer run's document and numbers
    // stay.
    if (run.Depth++ == 0)
        run.Entries = Entries;
    return std::shared_ptr<void>(nullptr, [](void *) {
        TEntryRun &r = entryRun();
        if (--r.Depth > 0)
            return;
        // The run's entry document goes with the run, before its transaction ends: what
        // its saves left to do after the commit goes with it, as it went with a module an
        // entry.
        r.Module.reset();
        r.Engine = nullptr;
        r.Entries = 0;
    });
}

void InstallEntryMaker()
{
    FMakeModuleEntry = AccEntryMakerFunc();
    FModuleEntryRun = OpenEntryRun;
}

// ---- schema steps ------------------------------------------------------------------------

bool ChkFldNeedUpgrade(TDbObject *Db, const QString &TableName, const QString &FieldName, const QString &TypeText,
                       const QString &AlterSql)
{
    const QVariant v = Db->GetValue(QStringLiteral("SHOW CREATE TABLE %1").arg(SqlIdentText(TableName)), 1);
    const QString text = v.isValid() ? v.toString() : QString();
    // A table this database does not have (1146) has nothing to mend.
    if (text.isEmpty())
        return Db->ErrorNo() == 0 || Db->ErrorNo() == 1146;
    const int at = text.indexOf(FieldName);
    if (at < 0)
        return true;
    // The rest after the first character of the field's name.
    const QString rest = text.mid(at + 1);
    const int typeAt = rest.indexOf(TypeText, 0, Qt::CaseInsensitive);
    if (typeAt >= 0 && typeAt < FieldName.length() + 1 + TypeText.length())
        return true;
    return Db->ExecuteSimpleQuery(AlterSql) >= 0;
}

// The opening entry's stamp of who typed the opening balances (added since the entry
// tables were first made).
static bool AddOpeningStampColumns(TDbObject *Db)
{
    return Db->ExecuteSimpleQuery(QStringLiteral(
               "ALTER TABLE docs_acc_entry ADD COLUMN IF NOT EXISTS CreatedBy SMALLINT UNSIGNED NOT NULL DEFAULT 0, "
               "ADD COLUMN IF NOT EXISTS CreatedAt DOUBLE NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS ModifiedBy "
               "SMALLINT UNSIGNED NOT NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS ModifiedAt DOUBLE NOT NULL DEFAULT 0"))
           >= 0;
}

bool UpgradeAccTables(TDbObject *Db)
{
    // Every statement is checked and the first that fails ends the step; each one can run
    // again, so the next start finishes what this one could not.
    const QVariant cc = Db->GetValue(QStringLiteral("SHOW CREATE TABLE acc_ccenters"), 1);
    if (cc.isValid() && !cc.toString().contains(QLatin1String("PrevFund"))
        && Db->ExecuteSimpleQuery(
               QStringLiteral("ALTER TABLE `acc_ccenters` ADD COLUMN `PrevFund` double(17,4) NOT NULL DEFAULT 0"))
               < 0)
        return false;
    if (cc.isValid()
        && Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE acc_ccenters ADD COLUMN IF NOT EXISTS `Value` DECIMAL(19,4) NOT "
                                                 "NULL DEFAULT 0, ADD COLUMN IF NOT EXISTS Closed TINYINT UNSIGNED NOT NULL "
                                                 "DEFAULT 0"))
               < 0)
        return false;
    if (Db->ExecuteScript(QStringLiteral("SELECT @RepId1 := RepId FROM `admn_rep` WHERE RepTypeId = 1 LIMIT 1; UPDATE "
                                         "admn_doc_types SET RepId = @RepId1 WHERE (DocTypeId = 101) AND (RepId=0)"))
        < 0)
        return false;
    if (!ChkFldNeedUpgrade(Db, QStringLiteral("acc_entry_det"), QStringLiteral("Discrip"), QStringLiteral("char(120)"),
                           QStringLiteral("ALTER TABLE acc_entry_det MODIFY COLUMN `Discrip` char(120) DEFAULT NULL"))
        || !ChkFldNeedUpgrade(Db, QStringLiteral("acc_branch_details"), QStringLiteral("Discrip"),
                              QStringLiteral("mediumtext"),
                              QStringLiteral("ALTER TABLE acc_branch_details MODIFY COLUMN `Discrip` mediumtext "))
        || !ChkFldNeedUpgrade(Db, QStringLiteral("acc_branch_post"), QStringLiteral("Discrip"),
                              QStringLiteral("mediumtext"),
                              QStringLiteral("ALTER TABLE acc_branch_post MODIFY COLUMN `Discrip` mediumtext ")))
        return false;
    std::unique_ptr<TAbstractRecordSet> t = Db->CreateRecordSet(QStringLiteral("SHOW TABLES LIKE 'docs_acc_entry'"));
    if (!t)
        return false;
    const bool exists = t->RowCount() > 0;
    t.reset();

    QString script;
    if (FDocHelper)
        FDocHelper->GetSql(QStringLiteral("new_acc_tables"), script);
    // The script only adds what is missing (tables IF NOT EXISTS, views replaced, the entry
    // counter kept above the opening entry's number), so a database of an earlier version
    // with the entry tables also gets the tables and the numbering added since. True only
    // when the entry tables were made now.
    if (exists) {
        if (!script.isEmpty())
            Db->ExecuteScript(script);
        AddOpeningStampColumns(Db);
        return false;
    }
    if (script.isEmpty() || Db->ExecuteScript(script) < 0)
        return false;
    if (!AddOpeningStampColumns(Db))
        return false;
    QString texts;
    if (FDocHelper)
        FDocHelper->GetSql(QStringLiteral("develop_texts"), texts);
    // Document ids are not moved to make room for the opening entry: the lines, tracking
    // rows and entry rows of those documents keep their DocId and would lose their document.
    // The opening entry is found by its entry number instead.
    return texts.isEmpty() || Db->ExecuteScript(texts) >= 0;
}

// Every table has a primary key: a Galera cluster replicates a row's change by its key and
// refuses a DELETE on a table without one (a statement's save deletes and writes its items).
// Companies of earlier versions lack it on three tables. The key is given by statements that
// end alike on every node of a cluster (schema changes run on each node; row changes are
// sent as the rows that changed), and no row is deleted from a table without a key. Each
// statement can run again, so the step can too; a table that has its key is left alone.
bool UpgradeTableKeys(TDbObject *Db)
{
    // A pair stored more than once (an item naming an account twice was counted twice) is
    // never meant: the editor never writes a repeat, an older version's import may have. The
    // rows get a number each, a key for the while, by which the repeats are deleted; then
    // the pair is the key. (ALTER IGNORE would drop the repeats in one statement, but the
    // server drops other rows with them.)
    const auto pairKey = [](const char *Table, const char *First, const char *Second, const char *OldIndex) {
        const QString t = QLatin1String(Table), f = QLatin1String(First), s = QLatin1String(Second);
        QString last = QStringLiteral("ALTER TABLE %1 DROP INDEX IF EXISTS `PRIMARY`, DROP COLUMN RepeatNo, ADD PRIMARY "
                                      "KEY (%2, %3)")
                           .arg(t, f, s);
        if (OldIndex)
            last += QStringLiteral(", DROP INDEX IF EXISTS %1").arg(QLatin1String(OldIndex));
        return QStringList{
            QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS RepeatNo INT UNSIGNED NOT NULL DEFAULT 0").arg(t),
            QStringLiteral("SET @RepeatNo := 0"),
            QStringLiteral("UPDATE %1 SET RepeatNo = (@RepeatNo := @RepeatNo + 1)").arg(t),
            QStringLiteral("ALTER TABLE %1 DROP INDEX IF EXISTS `PRIMARY`, ADD PRIMARY KEY (RepeatNo)").arg(t),
            QStringLiteral("DELETE r FROM %1 AS r JOIN (SELECT %2, %3, MIN(RepeatNo) AS Kept FROM %1 GROUP BY %2, %3 "
                           "HAVING COUNT(*) > 1) AS k ON k.%2 = r.%2 AND k.%3 = r.%3 WHERE r.RepeatNo > k.Kept")
                .arg(t, f, s),
            last};
    };
    const struct
    {
        const char *Table;
        QStringList Statements;
    } keys[] = {
        {"acc_statement_items", pairKey("acc_statement_items", "ItemId", "AccountId", "IX_acc_statement_items")},
        {"acc_statement_sub", pairKey("acc_statement_sub", "ItemId", "SubItemId", nullptr)},
        // A template may hold the same line twice (saved from an entry twice): an id of its
        // own. The lines are numbered in the template's order by one statement, whose rows go
        // to every node as they are; an id the schema change gave would follow each node's
        // own row order and its own auto-increment step.
        {"acc_templates_det",
         {QStringLiteral("ALTER TABLE acc_templates_det ADD COLUMN IF NOT EXISTS DetId INT UNSIGNED NOT NULL DEFAULT 0 "
                         "FIRST"),
          QStringLiteral("SET @DetId := 0"),
          QStringLiteral("UPDATE acc_templates_det SET DetId = (@DetId := @DetId + 1) ORDER BY eTmpId, OrderIdx, "
                         "AccountId, ValueL, Discrip"),
          QStringLiteral("ALTER TABLE acc_templates_det MODIFY DetId INT UNSIGNED NOT NULL AUTO_INCREMENT, ADD PRIMARY "
                         "KEY (DetId)")}},
    };
    // One look at the three tables for every start: whether each is there (a row of 0) and
    // has its key (a row of 1; a key for the while, on the number of a repeat, is not the
    // table's key). Each half names this database as a constant: a schema taken from a
    // joined row would have the server open every table of every database it holds.
    const QString tables = QStringLiteral("('acc_statement_items', 'acc_statement_sub', 'acc_templates_det')");
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(
        QStringLiteral("SELECT TABLE_NAME, 0 FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                       "TABLE_NAME IN %1 UNION ALL SELECT TABLE_NAME, 1 FROM information_schema.STATISTICS WHERE "
                       "TABLE_SCHEMA=DATABASE() AND TABLE_NAME IN %1 AND INDEX_NAME='PRIMARY' AND "
                       "COLUMN_NAME<>'RepeatNo'")
            .arg(tables));
    if (!rs)
        return false;
    QHash<QString, bool> keyed;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const QString table = rs->GetFieldValue(0).toString().toLower();
        keyed.insert(table, keyed.value(table, false) || rs->GetFieldValue(1).toInt() > 0);
    }
    rs.reset();
    for (const auto &k : keys) {
        // A table that is not there, or has its key, is left alone.
        if (keyed.value(QLatin1String(k.Table), true))
            continue;
        for (const QString &sql : k.Statements)
            if (Db->ExecuteSimpleQuery(sql) < 0)
                return false;
    }
    return true;
}

void RegisterAccEntries()
{
    RegisterMyModule(TModuleClassInfo{QStringLiteral("TAccountsModule"), 1, [](int DocTypeId) -> std::unique_ptr<TModule> {
                                          return MakeModule<TAccountsModule>(qint16(DocTypeId));
                                      }});
    InstallEntryMaker();
    UpgradeSteps::Register(QStringLiteral("TAccountsModule.UpgradeAccTables"), [] {
        TDbObject db;
        return UpgradeAccTables(&db);
    });
    UpgradeSteps::Register(QStringLiteral("TAccountsModule.UpgradeTableKeys"), [] {
        TDbObject db;
        return UpgradeTableKeys(&db);
    });
}
