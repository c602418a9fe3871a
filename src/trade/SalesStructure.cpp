/*
 * Keeps the sales organisation tree of regions, branches, supervisors and salesmen: it chooses the
 * active structure type, loads the tree under it, adds and saves nodes, and sets salesmen's terms.
 * The active type is cached in SalesStructureType; it decides which level may stand under which
 * and is handed to the statement that loads the tree. Adding a node picks the child level, inserts
 * a numbered row in one transaction, then reloads the tree to return the node as the tree shows
 * it. Adding and saving both clear LastError first and leave a text there when they refuse an
 * input, so it has to be read before the next such call.
 */
#include "trade/SalesStructure.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarRec.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/SalesEngine.h"
#include "trade/TradeSql.h"

namespace SalesEngine {

namespace {
namespace structure {

// The active type once read; 0 until then.
int SalesStructureType = 0;
// Holds a reason only for refusals found here, such as a text that is too long, a missing code or
// an unsuitable region. It stays empty when the server or the connection fails.
QString LastError;

// Null while no application engine is current, so callers test the result before they use it.
TAbstractDbEngine *StructDb()
{
    TAppBaseEngine *e = CurrentAppEngine();
    return e ? e->DbEngine() : nullptr;
}

// The letter completes a column name: "JobName$LangChar" becomes JobNameA or JobNameL.
QString StructLang()
{
    return TAppBaseEngine::LangCharNow();
}

bool Arabic()
{
    return WorkLang == loArabic;
}

QString Tr(const char *Latin, const char *Arabic_)
{
    return Arabic() ? QString::fromUtf8(Arabic_) : QString::fromUtf8(Latin);
}

int StructUserBranch()
{
    return AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
}

// The branch the tree is limited to: the user's, when the user may use only that one.
int TreeBranch()
{
    const int b = StructUserBranch();
    return OneBranchUser && b > 0 ? b : 0;
}

QString CellText(TAbstractRecordSet *Rs, int Col)
{
    const QVariant v = Rs->GetFieldValue(Col);
    return v.isValid() ? v.toString() : QString();
}

// Reads whole-number text only: a null, empty or "7.0000" cell gives 0. Values that may arrive
// with decimals go through StructWhole instead.
int CellInt(TAbstractRecordSet *Rs, int Col)
{
    return CellText(Rs, Col).trimmed().toInt();
}

// A whole number the server gives as text ("7", "7.0000"); Fallback when it is none.
qint64 StructWhole(const QVariant &V, qint64 Fallback = 0)
{
    if (!V.isValid())
        return Fallback;
    bool ok = false;
    // Parsed as a double because sums and maxima can come back with a fraction part: "7.0000"
    // gives 7, where toInt would fail. Any fraction is cut off, and a null value turns to empty
    // text and so gives Fallback.
    const double d = V.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : Fallback;
}

// The table and columns of the nodes of a level.
struct TLevelTable
{
    const char *Table;
    const char *Code;
    const char *NameA;
    const char *NameL;
    const char *Id;
};

// Null for the company level and for unknown levels, which have no row that can be created or
// saved here. Supervisors and salesmen share one table, so their ids come from one sequence, while
// a region and a branch may well have the same id.
const TLevelTable *LevelTable(int JobId)
{
    static const TLevelTable region{"sale_sal_regions", "SalRegionCode", "SalRegionNameA", "SalRegionNameL",
                                    "SalRegionId"};
    static const TLevelTable branch{"admn_branches", "BranchCode", "BranchNameA", "BranchNameL", "BranchId"};
    static const TLevelTable worker{"glob_workers", "WorkerCode", "WorkerNameA", "WorkerNameL", "WorkerId"};
    switch (JobId) {
    case sjRegion:
        return &region;
    case sjBranch:
        return &branch;
    case sjSupervisor:
    case sjSalesman:
        return &worker;
    default:
        return nullptr;
    }
}

// Refuses (with the reason kept) a code or name that its column cannot hold.
bool TextsFit(TAbstractDbEngine *E, const TLevelTable &T, const QString &Code, const QString &NameA,
              const QString &NameL)
{
    QString caption;
    int limit = 0;
    const QList<TTextField> fields = {{QLatin1String(T.Code), Code, Tr("Code", "الرقم")},
                                      {QLatin1String(T.NameA), NameA, Tr("Arabic name", "الاسم العربي")},
                                      {QLatin1String(T.NameL), NameL, Tr("Latin name", "الاسم اللاتيني")}};
    // A negative result means that all three texts fit; otherwise caption and limit describe the
    // field that does not.
    if (FirstTooLongText(E, QLatin1String(T.Table), fields, &caption, &limit) < 0)
        return true;
    // The two-text form of arg replaces both markers in one pass, so a percent sign inside the
    // caption is not taken for a marker.
    LastError = Tr("The field %1 takes at most %2 characters", "الحقل %1 يقبل %2 حرفاً على الأكثر")
                    .arg(caption, QString::number(limit));
    return false;
}

// The names of a level in both languages.
bool JobNames(TAbstractDbEngine *E, int JobId, QString &A, QString &L)
{
    auto rs = E->CreateRecordSet(QString(), QStringLiteral("SELECT JobNameA, JobNameL FROM sale_jobs WHERE JobId=%1")
                                                .arg(JobId));
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return false;
    A = CellText(rs.get(), 0);
    L = CellText(rs.get(), 1);
    return true;
}

// The count of rows (Cond) and the largest numeric code of a table, read under a lock of
// its rows, so that a second workstation adding at the same moment waits for this
// transaction and then sees its row. False when they could not be read.
bool LockedCountAndMax(TAbstractDbEngine *E, const QString &Table, const QString &CodeFld, const QString &CountCond,
                       qint64 &Count, qint64 &MaxCode, const QString &IdFld = QString(), qint64 *MaxId = nullptr)
{
    // SUM over a condition counts the rows where it holds: with 10 workers, 4 of them with WtypeId
    // 2, Count is 4 while MaxCode still covers all 10. Adding 0 compares codes as numbers, so "12"
    // is above "5", which a text comparison would reverse. On an empty table SUM is null and
    // StructWhole makes it 0, so the first code is 1.
    QString sql = SFormat(QStringLiteral("SELECT SUM($Cond), IFNULL(MAX(0 + $Code), 0)"), QStringLiteral("$Cond,$Code"),
                          {SqlRaw(CountCond), SqlIdent(CodeFld)});
    if (MaxId)
        sql += SFormat(QStringLiteral(", IFNULL(MAX($Id), 0)"), QStringLiteral("$Id"), {SqlIdent(IdFld)});
    // The lock lasts only until the transaction ends, so the caller must have opened one before
    // this read and must insert within it. Otherwise two workstations could take the same next
    // code.
    sql += SFormat(QStringLiteral(" FROM $Table FOR UPDATE"), QStringLiteral("$Table"), {SqlIdent(Table)});
    auto rs = E->CreateRecordSet(QString(), sql);
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return false;
    Count = StructWhole(rs->GetFieldValue(0));
    MaxCode = StructWhole(rs->GetFieldValue(1));
    if (MaxId)
        *MaxId = StructWhole(rs->GetFieldValue(2));
    return true;
}

// A name after its level: the level's name, a blank and the number.
void LevelName(const QString &A, const QString &L, qint64 Number, QString &NameA, QString &NameL)
{
    NameA = A + QLatin1Char(' ') + QString::number(Number);
    NameL = L + QLatin1Char(' ') + QString::number(Number);
}

// Creates the row of a new node of level Job under Parent; its id, 0 when nothing was made.
qint64 CreateNode(TAbstractDbEngine *E, int Job, const TSalesStructureItem &Parent)
{
    // Dereferenced without a test: Job must be a level that LevelTable knows. AddNewStructureItem
    // ensures this by passing on only a non-zero result of ChildJobOf.
    const TLevelTable &t = *LevelTable(Job);
    QString jobA, jobL;
    if (!JobNames(E, Job, jobA, jobL))
        return 0;
    // Opened before the locking read below and held until Commit, so that the maximum read and the
    // insert based on it belong to one unit. The returns before Commit leave the new row
    // uncommitted.
    TTransactionGuard trans(E);
    qint64 count = 0, maxCode = 0, maxId = 0;
    QString nameA, nameL, sql;
    qint64 id = 0;
    switch (Job) {
    case sjRegion: {
        if (!LockedCountAndMax(E, QLatin1String(t.Table), QLatin1String(t.Code), QStringLiteral("1"), count, maxCode))
            return 0;
        // The number in a region's name counts the new region too.
        LevelName(jobA, jobL, count + 1, nameA, nameL);
        const QString code = QString::number(maxCode + 1);
        if (!TextsFit(E, t, code, nameA, nameL))
            return 0;
        // Columns, formats and values are matched by position, so a new column needs an entry in
        // all three lists. Here format 1 goes with the texts and 0 with the numbers.
        sql = MakeInsertSql(QLatin1String(t.Table), QStringLiteral("SalRegionCode, SalRegionNameA, SalRegionNameL, IsSystem"),
                            QStringLiteral("1,1,1,0"), {code, nameA, nameL, 0});
        break;
    }
    case sjBranch: {
        // Branch ids are given by the program, not by the server.
        if (!LockedCountAndMax(E, QLatin1String(t.Table), QLatin1String(t.Code), QStringLiteral("1"), count, maxCode,
                               QLatin1String(t.Id), &maxId))
            return 0;
        // The region column of a branch holds ids up to 255.
        if (Parent.ItemId < 0 || Parent.ItemId > 255) {
            LastError = Tr("This region cannot hold branches", "لا يمكن إضافة فروع لهذه المنطقة");
            return 0;
        }
        // The number is the count before the insert, unlike that of a region: with 3 branches
        // present the new one is numbered 3. The code is taken apart from it, from the largest
        // code plus 1.
        LevelName(jobA, jobL, count, nameA, nameL);
        const QString code = QString::number(maxCode + 1);
        if (!TextsFit(E, t, code, nameA, nameL))
            return 0;
        id = maxId + 1;
        sql = MakeInsertSql(QLatin1String(t.Table),
                            QStringLiteral("BranchId, BranchCode, BranchNameA, BranchNameL, SalRegionId, FullAddress, "
                                           "CustomFlds"),
                            QStringLiteral("0,1,1,1,0,1,1"), {id, code, nameA, nameL, Parent.ItemId, QString(), QString()});
        break;
    }
    default: {
        // Worker codes are one column for every kind of worker: the next code is above all.
        if (!LockedCountAndMax(E, QLatin1String(t.Table), QLatin1String(t.Code), QStringLiteral("WtypeId=2"), count,
                               maxCode))
            return 0;
        LevelName(jobA, jobL, count, nameA, nameL);
        const QString code = QString::number(maxCode + 1);
        if (!TextsFit(E, t, code, nameA, nameL))
            return 0;
        // A node of every branch (0) puts its new worker in the first branch.
        const int branch = Parent.BranchId > 0 ? Parent.BranchId : 1;
        // Both kinds are stored with WtypeId 2 and told apart by IsSupervisor. A supervisor has
        // SupervisorId 0, and a salesman takes the parent's id there: under supervisor 12 he gets
        // SupervisorId 12.
        const bool super = Job == sjSupervisor;
        sql = MakeInsertSql(QLatin1String(t.Table),
                            QStringLiteral("WorkerCode, WorkerNameA, WorkerNameL, WtypeId, BranchId, SupervisorId, "
                                           "IsSupervisor, PListId, PListIdMin"),
                            QStringLiteral("1,1,1,0,0,0,0,0,0"),
                            {code, nameA, nameL, 2, branch, super ? 0 : Parent.ItemId, super ? 1 : 0, 1, 1});
        break;
    }
    }
    if (E->ExecuteSimpleQuery(sql) < 0)
        return 0;
    // Still 0 for regions and workers, whose ids the server assigns; a branch already has its id
    // from maxId + 1. The id is asked for right after the insert, before another statement on the
    // connection can change the answer.
    if (id == 0)
        id = E->LastInsertId();
    if (id <= 0 || !trans.Commit())
        return 0;
    return id;
}

} // namespace structure
} // namespace

using namespace structure;

// ---------------------------------------------------------------- structure type

int GetCurrentStructureType()
{
    if (SalesStructureType >= 1)
        return SalesStructureType;
    TAbstractDbEngine *e = StructDb();
    if (!e)
        return 1;
    auto rs = e->CreateRecordSet(QString(), QStringLiteral("SELECT Id FROM sale_structure_types WHERE IsActive=1"));
    if (!rs)
        return 1; // not kept: it is read again once the server answers
    // No active row, or an id below 1, counts as type 1, and unlike the failures above this answer
    // is kept. A later change of the active row made elsewhere is seen only after
    // ResetStructureTypeCache.
    const int t = rs->RowCount() > 0 && rs->MoveTo(0) ? CellInt(rs.get(), 0) : 0;
    SalesStructureType = t >= 1 ? t : 1;
    return SalesStructureType;
}

// TypeId 0 applies the current type again, which AddNewStructureItem uses after a new region or
// branch. The type must exist in sale_structure_types before the update script is run.
bool SetCurrentStructureType(int TypeId)
{
    if (TypeId == 0)
        TypeId = GetCurrentStructureType();
    TAbstractDbEngine *e = StructDb();
    if (!e || TypeId < 1)
        return false;
    const QVariant n = e->GetValue(QStringLiteral("SELECT COUNT(*) FROM sale_structure_types WHERE Id=%1").arg(TypeId));
    if (StructWhole(n) < 1)
        return false;
    const QString script = SFormat(TradeNamedSql(QStringLiteral("SaleStructureUpdate")), QStringLiteral("$TypeId"),
                                   {TypeId});
    if (script.trimmed().isEmpty())
        return false;
    TTransactionGuard trans(e);
    if (e->ExecuteScript(script) < 0 || !trans.Commit())
        return false;
    // Changed only after the commit, so a failed switch leaves the cache on the type that was in
    // force.
    SalesStructureType = TypeId;
    return true;
}

// The next GetCurrentStructureType then reads the active type from the database again.
void ResetStructureTypeCache()
{
    SalesStructureType = 0;
}

void LoadStructureTreeSample(int TypeId, QString &Text)
{
    Text.clear();
    TAbstractDbEngine *e = StructDb();
    if (!e)
        return;
    // Column i moves the counter on before v uses it: @i starts at -1, so the first level gets 0
    // tabs, the second 1 and the third 2. The order by JobId is what puts parents above their
    // children. Only the levels listed in the type's StructureIds appear.
    const QString sql = SFormat(
        QStringLiteral("SET @i=-1; SELECT @JobIds := StructureIds FROM sale_structure_types WHERE Id=$TypeId;"
                       "SELECT 1+@i:=@i+1 AS i, CONCAT(REPEAT('\\t', @i), JobName$LangChar) AS v FROM sale_jobs "
                       "WHERE INSTR(@JobIds, JobId) >0 ORDER BY JobId"),
        QStringLiteral("$TypeId,$LangChar"), {TypeId, StructLang()});
    // The variables live in the session: the statements run as one script.
    TScriptScope script(e);
    auto rs = e->CreateRecordSet(QString(), sql);
    if (!rs)
        return;
    // Column 1 is the indented name; column 0 only serves to advance the counter.
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        Text += CellText(rs.get(), 1) + QLatin1Char('\n');
    // The first level stands at the margin: only the end is trimmed.
    while (!Text.isEmpty() && Text.back().isSpace())
        Text.chop(1);
}

// ---------------------------------------------------------------- the tree

void LoadSalesStructureItem(TSalesStructureItem &Item, TAbstractRecordSet *Rs)
{
    Item = TSalesStructureItem();
    Item.ItemId = CellInt(Rs, 0);
    Item.ItemName.SetAL(loArabic, CellText(Rs, 1));
    Item.ItemName.SetAL(loLatin, CellText(Rs, 2));
    Item.BranchId = CellInt(Rs, 3);
    Item.JobId = CellInt(Rs, 4);
    Item.IsReal = CellInt(Rs, 5) != 0;
    Item.OrdCode = CellText(Rs, 6).left(OrdCodeLen);
    Item.Data.Code = CellText(Rs, 7).left(StructureCodeLen);
    // A node that is not real has no terms of its own: Data keeps its defaults apart from the
    // code, and columns 8 to 14 are not read.
    if (!Item.IsReal)
        return;
    Item.Data.PListId = quint8(CellInt(Rs, 8));
    Item.Data.PListIdMin = quint8(CellInt(Rs, 9));
    Item.Data.DiscountPerc = Money::fromString(CellText(Rs, 10).trimmed());
    Item.Data.DeptLimit = Money::fromString(CellText(Rs, 11).trimmed());
    Item.Data.AllowanceDays = CellInt(Rs, 12);
    Item.Data.SupervisorId = CellInt(Rs, 13);
    Item.Data.System = CellInt(Rs, 14) != 0;
}

// List is emptied first, so a failure never leaves an old tree in it. A tree without rows also
// gives false, and the nodes keep the order in which the statement returns them.
bool LoadSalesStructure(TSalesStructureList &List)
{
    List.clear();
    TAbstractDbEngine *e = StructDb();
    const QString tmpl = TradeNamedSql(QStringLiteral("LoadSaleStructure"));
    if (!e || tmpl.trimmed().isEmpty())
        return false;
    const int branch = TreeBranch();
    // Workers of every branch (0) belong to each branch.
    const QString cond = branch > 0 ? QStringLiteral(" AND ((BranchId=0) OR (BranchId=%1))").arg(branch) : QString();
    // The condition is the program's own SQL and goes in raw. $BranchId is filled as well, with 0
    // when the user is not limited to one branch.
    const QString sql = SFormat(tmpl, QStringLiteral("$TypeId,$BranchCond,$BranchId"),
                                {GetCurrentStructureType(), SqlRaw(cond), branch});
    auto rs = e->CreateRecordSet(QString(), sql);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto item = std::make_unique<TSalesStructureItem>();
        LoadSalesStructureItem(*item, rs.get());
        List.push_back(std::move(item));
    }
    return !List.empty();
}

// Type 3 gives company, branch, supervisor, salesman; type 4 puts a region between company and
// branch; type 2 has supervisors and salesmen, and type 1 salesmen only. The result is 0 when
// nothing may stand below the parent or the type is unknown.
int ChildJobOf(int Type, int ParentJob)
{
    if (ParentJob == sjSalesman)
        return 0;
    switch (Type) {
    case 1:
        return sjSalesman;
    case 2:
        return ParentJob == sjSupervisor ? sjSalesman : sjSupervisor;
    case 3:
        return ParentJob == sjCompany ? sjBranch : ParentJob == sjBranch ? sjSupervisor : sjSalesman;
    case 4:
        switch (ParentJob) {
        case sjCompany:
            return sjRegion;
        case sjRegion:
            return sjBranch;
        case sjBranch:
            return sjSupervisor;
        default:
            return sjSalesman;
        }
    default:
        return 0;
    }
}

bool AddNewStructureItem(const TSalesStructureItem *Parent, std::unique_ptr<TSalesStructureItem> &NewItem)
{
    NewItem.reset();
    LastError.clear();
    if (!Parent || Parent->JobId == sjSalesman)
        return false;
    const int job = ChildJobOf(GetCurrentStructureType(), Parent->JobId);
    TAbstractDbEngine *e = StructDb();
    if (job == 0 || !e)
        return false;
    const qint64 id = CreateNode(e, job, *Parent);
    if (id <= 0)
        return false;
    // A new region or branch needs the update script of the active type run again. The row is
    // already committed by now, so the outcome does not undo the addition.
    if (job == sjRegion || job == sjBranch)
        SetCurrentStructureType(0);
    TSalesStructureList tree;
    const bool loaded = LoadSalesStructure(tree);
    for (const auto &n : tree)
        if (n->ItemId == id && n->JobId == job) {
            NewItem = std::make_unique<TSalesStructureItem>(*n);
            break;
        }
    // Tells whether the tree could be reloaded, not whether the node was found in it: NewItem can
    // be empty although the result is true, so callers must test it.
    return loaded;
}

bool SaveStructureItem(const TSalesStructureItem *Item)
{
    LastError.clear();
    const TLevelTable *t = Item ? LevelTable(Item->JobId) : nullptr;
    TAbstractDbEngine *e = StructDb();
    // Refuses a null item, the company level and nodes without a row id, before anything is read
    // from Item.
    if (!t || !e || Item->ItemId <= 0)
        return false;
    const QString code = Item->Data.Code.trimmed();
    if (code.isEmpty()) {
        LastError = Tr("Enter the code", "أدخل الرقم");
        return false;
    }
    const QString nameA = Item->ItemName.A(), nameL = Item->ItemName.L();
    if (!TextsFit(e, *t, code, nameA, nameL))
        return false;
    QString flds = QStringLiteral("%1, %2, %3").arg(QLatin1String(t->Code), QLatin1String(t->NameA), QLatin1String(t->NameL));
    QString fmts = QStringLiteral("1,1,1");
    TConstArray values = {code, nameA, nameL};
    // Only glob_workers is given these terms; region and branch rows save just the code and the
    // two names. Each added column needs its format and its value in the same place.
    if (Item->JobId == sjSupervisor || Item->JobId == sjSalesman) {
        flds += QStringLiteral(", DeptLimit, AllowanceDays, DiscountPerc, PListId, PListIdMin");
        fmts += QStringLiteral(",0,0,0,0,0");
        values.push_back(SqlRaw(Item->Data.DeptLimit.toString()));
        values.push_back(Item->Data.AllowanceDays);
        values.push_back(SqlRaw(Item->Data.DiscountPerc.toString()));
        values.push_back(int(Item->Data.PListId));
        values.push_back(int(Item->Data.PListIdMin));
    }
    const QString sql = MakeUpdateSql(QLatin1String(t->Table), flds, fmts,
                                      QStringLiteral("%1=%2").arg(QLatin1String(t->Id), QString::number(Item->ItemId)),
                                      values);
    // Zero affected rows still counts as saved, since an update that changes nothing may report 0.
    return !sql.isEmpty() && e->ExecuteSimpleQuery(sql) >= 0;
}

QString LastStructureError()
{
    return LastError;
}

// ---------------------------------------------------------------- salesmen's terms

QString GetSalesMenSettingsSql(int BranchId)
{
    QString sql = QStringLiteral("SELECT 0, WorkerCode, WorkerNameA, PListId, PListIdMin, DiscountPerc, DeptLimit, "
                                 "AllowanceDays, WorkerId FROM glob_workers WHERE (IsSystem=0) AND (WtypeId=2)");
    // Salesmen of every branch (0) work in each branch.
    if (BranchId > 0)
        sql += QStringLiteral(" AND ((BranchId=0) OR (BranchId=%1))").arg(BranchId);
    return sql + QStringLiteral(" ORDER BY BranchId, WorkerCode");
}

bool UpdateSalesMenSettings(const QString &Ids, int PListId, int PListIdMin, Money DiscountPerc, Money DeptLimit,
                            int AllowanceDays)
{
    // An empty list must stop here, because "IN ()" is not valid SQL.
    const QString ids = IdList(Ids);
    TAbstractDbEngine *e = StructDb();
    if (ids.isEmpty() || !e)
        return false;
    // All five terms are overwritten for each listed worker, so the caller has to pass the values
    // that should stay the same too.
    const QString sql = MakeUpdateSql(QStringLiteral("glob_workers"),
                                      QStringLiteral("PListId, PListIdMin, DiscountPerc, DeptLimit, AllowanceDays"),
                                      QStringLiteral("0,0,0,0,0"), QStringLiteral("WorkerId IN (%1)").arg(ids),
                                      {PListId, PListIdMin, SqlRaw(DiscountPerc.toString()),
                                       SqlRaw(DeptLimit.toString()), AllowanceDays});
    // At least one row must be reported as affected, so ids that match no worker give false.
    return e->ExecuteSimpleQuery(sql) > 0;
}

// Detaches the workers under this supervisor and leaves the supervisor's own row as it is. Having
// nobody to detach is a success. An id of 0 is refused because SupervisorId 0 already means no
// supervisor.
bool RemoveSalesSuperVisor(int WorkerId)
{
    TAbstractDbEngine *e = StructDb();
    if (!e || WorkerId <= 0)
        return false;
    return e->ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE glob_workers SET SupervisorId=0 WHERE SupervisorId=$Id"),
                                         QStringLiteral("$Id"), {WorkerId}))
           >= 0;
}

} // namespace SalesEngine
