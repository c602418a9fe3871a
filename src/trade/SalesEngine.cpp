/*
 * Builds and runs the SQL behind the sales and purchase windows: new codes, table views, choice
 * lists, customer look-ups, slices and opening balances. The functions go through small helpers
 * that fetch the current engine at each call, so no connection is held here between calls, and
 * that turn a missing engine into an empty text, an empty list or false. Changes that take several
 * statements run in one transaction and hold as a whole or not at all. Some functions only return
 * a statement, which the caller has to run. In many of the branch filters a row of branch 0
 * belongs to every branch.
 */
#include "trade/SalesEngine.h"

#include <QRegularExpression>
#include <cmath>

#include "accounts/AccLinks.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/SalesCacheLists.h"
#include "foundation/DbObject.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/Customer.h"
#include "trade/TradeConsts.h"
#include "trade/TradeSql.h"

namespace SalesEngine {

namespace {

TAppBaseEngine *Eng()
{
    return CurrentAppEngine();
}

// Null when there is no application engine. Scalar, Exec and the loaders test for this before they
// query.
TAbstractDbEngine *Db()
{
    return Eng() ? Eng()->DbEngine() : nullptr;
}

QString Lang()
{
    return TAppBaseEngine::LangCharNow();
}

QString Num(qint64 V)
{
    return QString::number(V);
}

// Without an application helper the branch is 0, which AppendBranchCond reads as no restriction.
int UserBranch()
{
    return AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
}

// The value of a one-cell query as text; empty when it failed or gave no row.
QString Scalar(const QString &Sql)
{
    TAbstractDbEngine *e = Db();
    if (!e)
        return QString();
    const QVariant v = e->GetValue(Sql, 0);
    return v.isValid() ? v.toString() : QString();
}

int LoadList(TSimpleStringList &List, const QString &Sql)
{
    // The list is emptied even without an engine, so a caller never goes on showing the rows of an
    // earlier load.
    if (!Eng()) {
        List.Clear();
        return 0;
    }
    return Eng()->LoadStringList(List, Sql);
}

// A sum or maximum the server gives as a double ("7", "7e0", "7.0") as a whole number.
qint64 WholeNumber(const QString &Text)
{
    // Text that is no number gives 0, and so does the empty text of a failed Scalar. A caller that
    // must tell a failure from a real zero has to test the text first, as NewBasicCode does. The
    // double holds whole numbers exactly up to 2^53.
    bool ok = false;
    const double d = Text.toDouble(&ok);
    return ok ? qint64(std::llround(d)) : 0;
}

// A general text of the document helper, or the English fallback.
QString GeneralText(const QString &Key, const QString &Fallback)
{
    // The fallback also serves when the helper has texts but none under this key, so a list entry
    // never comes out blank for a missing translation.
    if (FDocHelper)
        if (TSimpleStringList *texts = FDocHelper->GetGeneralTexts()) {
            const QString t = texts->Values(Key);
            if (!t.isEmpty())
                return t;
        }
    return Fallback;
}

// A stored date of a date that may be typed in the Hijri calendar.
int ToStoredDate(int Day)
{
    // A day of 0 or less is not converted, so an unset date stays unset in either calendar.
    return (IsHijriDate && Day > 0) ? Date_H2J(Day) : Day;
}

bool Exec(TAbstractDbEngine *E, const QString &Sql)
{
    // Only a negative result is a failure. A statement that touches no row gives 0 and succeeds,
    // which lets ReplaceRows delete from a list that is still empty.
    return E && !Sql.isEmpty() && E->ExecuteSimpleQuery(Sql) >= 0;
}

bool NameFits(const QString &A, const QString &L)
{
    // Used before a save. The loaders cut names to the same length, so a name that was loaded and
    // left alone passes.
    return A.size() <= SliceNameLen && L.size() <= SliceNameLen;
}

// Replaces the rows that Cond names by the inserts, all in one transaction: a failure
// anywhere leaves the old rows.
bool ReplaceRows(const QString &Table, const QString &Cond, const QStringList &Inserts)
{
    TAbstractDbEngine *e = Db();
    if (!e)
        return false;
    TTransactionGuard trans(e);
    // A delete (not TRUNCATE, which would end the transaction) of exactly the list's rows.
    if (!Exec(e, MakeDeleteSql(Table, Cond)))
        return false;
    // No inserts at all is a valid call: the delete alone is then committed and the list ends up
    // empty.
    for (const QString &sql : Inserts)
        if (!Exec(e, sql))
            return false;
    return trans.Commit();
}

} // namespace

// A comma list of whole numbers ("12, 15,7") as it may stand in an IN list; empty for
// anything else.
QString IdList(const QString &Ids)
{
    // The pattern is anchored at both ends, so one bad entry rejects the whole text: "12,,7",
    // "12;7", "-3" and a trailing comma all give an empty result. Callers put the result into the
    // statement unquoted, so nothing but digits and commas may come out.
    static const QRegularExpression re(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    if (!re.match(Ids).hasMatch())
        return QString();
    // Only the blanks go: "12, 15,7" becomes "12,15,7". Order and repeated ids are kept.
    QStringList parts = Ids.split(QLatin1Char(','));
    for (QString &p : parts)
        p = p.trimmed();
    return parts.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- codes and ids

QString NewBasicCode(const QString &Table, const QString &CodeFld)
{
    // Table and column names are part of the statement itself and cannot be passed as quoted
    // values, so an unfit name stops here.
    if (!IsSafeSqlName(Table) || !IsSafeSqlName(CodeFld))
        return QString();
    // Adding 0 makes the server compare codes as numbers. With codes "9" and "10" the maximum is
    // 10 and the new code 11, while a text comparison would pick "9" and give 10 again. An empty
    // table has a NULL maximum, which IFNULL turns into 0, so the first code is 1.
    const QString v = Scalar(SFormat(QStringLiteral("SELECT 1 + IFNULL(MAX(0 + $CodeFld),0) FROM $Table"),
                                     QStringLiteral("$CodeFld,$Table"), {SqlIdent(CodeFld), SqlIdent(Table)}));
    // An empty text means that the query failed. Going on would turn it into the code "0".
    if (v.isEmpty())
        return QString();
    return Num(WholeNumber(v));
}

QString NewSalRegionCode()
{
    return NewBasicCode(QStringLiteral("sale_sal_regions"), QStringLiteral("SalRegionCode"));
}

QString NewCustCode(int BranchId, int CustTypeId)
{
    auto c = TBaseCustomer::Make<TCustomer>();
    return c->NewCode(BranchId, CustTypeId);
}

qint64 NewCustId(int Prefix)
{
    return GetNewId(QStringLiteral("sal_customers"), QStringLiteral("CustId"), Prefix);
}

QString NewWorkerCode(int BranchId, int WtypeId)
{
    // The maximum is taken over one branch and one worker kind only, so the result is just a first
    // candidate, which the loop below checks against all workers.
    const QString v = Scalar(QStringLiteral("SELECT IFNULL(MAX(0 + WorkerCode),0) FROM glob_workers WHERE "
                                            "(BranchId=%1) AND (WtypeId=%2)")
                                 .arg(Num(BranchId), Num(WtypeId)));
    qint64 code = WholeNumber(v);
    // With 305 as the largest code the candidate is 306. When branch 3 has no numbered worker of
    // this kind, numbering starts at 3 * 100 + 1 = 301.
    code = code != 0 ? code + 1 : qint64(BranchId) * 100 + 1;
    // Codes are unique over every kind and branch: a code another worker holds (branch 0's
    // "3" is the general purchase man's) is passed over.
    for (int tries = 0; tries < 1000; ++tries) {
        // If 301 and 302 are taken, the loop stops at 303. A count that cannot be read also ends
        // the search, with the code reached so far.
        const QString used = Scalar(QStringLiteral("SELECT COUNT(*) FROM glob_workers WHERE WorkerCode='%1'").arg(Num(code)));
        if (used.isEmpty() || WholeNumber(used) == 0)
            break;
        ++code;
    }
    return Num(code);
}

QString NewSuppCode()
{
    // The supplier's own rule: inside the saving transaction the largest code is read locked
    // until COMMIT, so that two workstations never take one code.
    TAbstractDbEngine *e = Db();
    if (!e)
        return QString();
    // Declared before the supplier, so that it is destroyed after it: the supplier is made with a
    // pointer to this object.
    TDbObject db(e);
    auto s = TBaseCustomer::Make<TSupplier>(&db);
    return s->NewCode(0, 0);
}

bool PartyCodeTaken(int MainType, int BranchId, const QString &Code, quint32 ExceptId)
{
    // A code has to be unique only within its main type and branch, so a customer and a supplier
    // may share one. ExceptId leaves out the party being edited, which would otherwise clash with
    // its own stored code.
    const QString sql = SFormat(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE (CustMainType=$M) AND "
                                               "(BranchId=$B) AND (CustCode='$Code') AND (CustId<>$Id)"),
                                QStringLiteral("$M,$B,$Code,$Id"), {MainType, BranchId, EscapeSqlText(Code), ExceptId});
    return WholeNumber(Scalar(sql)) > 0;
}

// ---------------------------------------------------------------- branch conditions

void AppendBranchCond(bool OnlyBranch, QString &Sql)
{
    // The added text starts with AND, so Sql must already end in a complete condition.
    const int b = UserBranch();
    if (b <= 0)
        return;
    // For a user of branch 4 the strict form admits branch 4 alone, and the other form admits
    // branches 0 and 4. A user of branch 0 gets no condition and sees all branches.
    if (OnlyBranch)
        Sql += QStringLiteral(" AND (BranchId=%1)").arg(b);
    else
        Sql += QStringLiteral(" AND ((BranchId=0) OR (BranchId=%1))").arg(b);
}

QString GetCustSort(const QString &Alias)
{
    return TAppEngine::GetCustSort(Alias);
}

// ---------------------------------------------------------------- table views

namespace {

bool Open(TAbstractTable *Table, const QString &Tbl, const QString &Flds, const QString &Flags,
          const QString &Filter = QString(), const QString &Sort = QString())
{
    return Eng() && Table && Eng()->OpenTable(Table, Tbl, Flds, Flags, Filter, Sort);
}

// Holds 31 flags, as many as CustomerFields names columns. Change the two together so that they
// stay in step.
const QString CustFlags = QStringLiteral("0,0,0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0, 0,0,0,0,0,0,0, 0,0,0,0,0, 0,0");

} // namespace

QString CustomerFields()
{
    // Customers and suppliers live in one table and are opened with this same column list.
    // CustFlags goes with it by position, so the order matters as well as the names.
    return QStringLiteral("CustId,CustTypeId,CustCode,CustNameA,CustNameL,CustPhone,CustFax,CustEmail,CustAddressA,"
                          "CustAddressL,ContactPersonA,ContactPersonL,PListId, PListIdMin, DiscountPerc, DeptLimit, "
                          "AllowanceDays, BranchId, IsCustomer, IsSupplier, Deleted, IsSystem, IdentityNo, TaxFile, "
                          "RgnId, CustGroups, PersonalCode, SalesmanId, CustMainType, FullAddress, CustomData");
}

bool OpenTable_SalRegions(TAbstractTable *Table)
{
    return Open(Table, QStringLiteral("sale_sal_regions"),
                QStringLiteral("SalRegionId, SalRegionCode, SalRegionNameA, SalRegionNameL, IsSystem"),
                QStringLiteral("1,0,0,0"));
}

bool OpenTable_SalesMenByType(TAbstractTable *Table, int WType, int BranchId)
{
    // System workers are left out for every caller. A BranchId of 0 or less adds no branch
    // condition and lists the men of all branches.
    QString filter = QStringLiteral("(IsSystem=0) AND (WtypeId=%1)").arg(WType);
    // Workers of every branch (0) work in each branch.
    if (BranchId > 0)
        filter += QStringLiteral(" AND ((BranchId=0) OR (BranchId=%1))").arg(BranchId);
    // Sorting by branch first puts the men of branch 0, who work everywhere, ahead of those of the
    // chosen branch.
    return Open(Table, QStringLiteral("glob_workers"),
                QStringLiteral("WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, PListId, PListIdMin, "
                               "DiscountPerc, DeptLimit, AllowanceDays, IsSystem, WtypeId, SupervisorId, IsSupervisor"),
                QStringLiteral("1,0,0,0,0,0,0, 0,0,0,0,0,0,0"), filter, QStringLiteral("BranchId, WorkerCode"));
}

bool OpenTable_SalesMen(TAbstractTable *Table, int BranchId)
{
    return OpenTable_SalesMenByType(Table, int(WorkerTypeSalesMan), BranchId);
}

bool OpenTable_Cashiers(TAbstractTable *Table, int BranchId)
{
    return OpenTable_SalesMenByType(Table, int(WorkerTypeCashier), BranchId);
}

bool OpenTable_CustGroups(TAbstractTable *Table)
{
    return Open(Table, QStringLiteral("sal_custs_groups"),
                QStringLiteral("GroupId, GroupCode, GroupNameA, GroupNameL, Deleted"), QStringLiteral("1,0,0,0,0"),
                QStringLiteral("CustType=0"));
}

bool OpenTable_CustTypes(TAbstractTable *Table)
{
    return Open(Table, QStringLiteral("sal_custs_types"),
                QStringLiteral("CustTypeId, CustTypeCode, CustTypeNameA, CustTypeNameL, IsSystem, CustMainType"),
                QStringLiteral("1,0,0,0,0,0"), QStringLiteral("CustMainType=1"));
}

bool OpenTable_Adds(TAbstractTable *Table)
{
    return Open(Table, QStringLiteral("sal_inv_adds"),
                QStringLiteral("AddId, AddCode, AddNameA, AddNameL, DefValue, ValueFlag, IsSystem, OwnerType"),
                QStringLiteral("1,0,0,0,0,0"));
}

bool OpenTable_Cuts(TAbstractTable *Table)
{
    return Open(Table, QStringLiteral("sal_inv_cuts"),
                QStringLiteral("CutId, CutCode, CutNameA, CutNameL, DefValue, ValueFlag, IsSystem"),
                QStringLiteral("1,0,0,0,0,0"), QStringLiteral("IsSystem=0"));
}

bool OpenTable_Custs(TAbstractTable *Table, int TypeId, bool Empty)
{
    QString filter;
    // A condition that is never true still opens the table with all its columns, only without
    // rows.
    if (Empty)
        filter = QStringLiteral("(1<>1)");
    else {
        // TypeId 0 means all customer types; the main type then keeps the suppliers of the shared
        // table out. The filter is never empty at this point, as AppendBranchCond requires.
        filter = TypeId != 0 ? QStringLiteral("(CustTypeId=%1)").arg(TypeId) : QStringLiteral("(CustMainType = 1)");
        AppendBranchCond(false, filter);
    }
    return Open(Table, QStringLiteral("sal_customers"), CustomerFields(), CustFlags, filter, GetCustSort());
}

bool OpenTable_CustsPopUp(TAbstractTable *Table, int TypeId)
{
    // Opens the customers table with its columns but no rows.
    return OpenTable_Custs(Table, TypeId, true);
}

bool OpenTable_Suppliers(TAbstractTable *Table, const QString &Filter, const QString &Sort)
{
    return Open(Table, QStringLiteral("sal_customers"), CustomerFields(), CustFlags, Filter, Sort);
}

bool OpenTable_Supps(TAbstractTable *Table)
{
    // Codes that are numbered automatically are sorted as numbers, so "9" comes before "10". Codes
    // typed by hand may hold letters and are sorted as text, where "10" comes before "9".
    return OpenTable_Suppliers(Table, QStringLiteral("(CustMainType=2)"),
                               TradeIsSet(QStringLiteral("AutoCodeSupplier")) ? QStringLiteral("(0 + CustCode)")
                                                                              : QStringLiteral("CustCode"));
}

bool OpenTable_VatSlices(TAbstractTable *Table)
{
    return Open(Table, QStringLiteral("glob_vat_slices"),
                QStringLiteral("VatSlicId, VatSlicNameA, VatSlicNameL, VatSlicPercent, IsUsed, IsSystem"),
                QStringLiteral("1,0,0,0,0,0"), QStringLiteral("IsSystem=0"));
}

// ---------------------------------------------------------------- lists

namespace {

int FixedList(TSimpleStringList &List, const std::initializer_list<std::pair<QString, int>> &Items)
{
    // Clearing first makes the count returned the number of fixed entries, whatever the list held
    // before.
    List.Clear();
    for (const auto &[text, id] : Items)
        List.AddData(text, id);
    return List.Count();
}

int CachedList(TSimpleStringList &List, quint32 Key)
{
    List.Clear();
    // Without a cached list under the key the result is 0, and the caller's list has already been
    // emptied.
    TCacheList *l = TradeCachedList(Key, true);
    return l ? l->FillStringsOld(List, WorkLang) : 0;
}

} // namespace

int LoadList_SalesTypes(TSimpleStringList &List)
{
    return FixedList(List, {{GeneralText(QStringLiteral("All"), QStringLiteral("All")), 0},
                            {GeneralText(QStringLiteral("SaleSales"), QStringLiteral("Sales")), 1},
                            {GeneralText(QStringLiteral("SaleReturns"), QStringLiteral("Sales Returns")), 2}});
}

int LoadList_ItemsCc(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT CostCenterId, CostCenterName%1 FROM stor_items_cc ORDER BY "
                                         "CostCenterId")
                              .arg(Lang()));
}

int LoadList_SalesPaymentMethods(TSimpleStringList &List)
{
    // The test looks at the lowest bit alone, so a method with options 3 is listed and one with
    // options 2 is not.
    return LoadList(List, QStringLiteral("SELECT PmId, PmName%1 FROM saf_pay_methods WHERE (UsageOptions & 1)=1 "
                                         "ORDER BY PmCode")
                              .arg(Lang()));
}

int LoadList_PaymentColumns(TSimpleStringList &List)
{
    const QString sql = TradeNamedSql(QStringLiteral("SafePaymentCols"));
    // A missing named statement is treated like one without rows: the list is emptied, so that old
    // columns do not stay in it.
    if (sql.isEmpty()) {
        List.Clear();
        return 0;
    }
    return LoadList(List, sql);
}

int LoadList_CustGroups(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT GroupId, GroupName%1 FROM sal_custs_groups WHERE Deleted=0").arg(Lang()));
}

int LoadList_SaleRegions(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT SalRegionId, SalRegionName%1 FROM sale_sal_regions").arg(Lang()));
}

int LoadList_CustTypesAll(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT CustTypeId, CustTypeName%1 FROM sal_custs_types ORDER BY "
                                         "CustTypeCode")
                              .arg(Lang()));
}

int LoadList_CustTypes(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT CustTypeId, CustTypeName%1 FROM sal_custs_types  WHERE "
                                         "CustMainType=1 ORDER BY CustTypeId")
                              .arg(Lang()));
}

int LoadList_DebtLifeCols(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT sliceId, SliceName%1 FROM sal_debt_life ORDER BY sliceId").arg(Lang()));
}

int LoadList_PriceLists(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT PListId, PListName%1 FROM sal_price_lists ORDER BY PListId").arg(Lang()));
}

int LoadList_InvPayTypes(TSimpleStringList &List)
{
    return CachedList(List, ckPayTypes);
}

int LoadList_DocAddsCutsFlags(TSimpleStringList &List, bool SystemOnlyExcluded)
{
    QString sql = QStringLiteral("SELECT FlagId, FlagName%1 FROM sal_inv_adds_flags").arg(Lang());
    if (SystemOnlyExcluded)
        sql += QStringLiteral(" WHERE (SystemOnly=0)");
    return LoadList(List, sql);
}

int LoadList_SalesMen(TSimpleStringList &List, int BranchId, int Kind, bool IncludeSystem)
{
    List.Clear();
    // Kind is turned into an index of 0 or 1 here, so no other value can reach past the two
    // entries used.
    TCacheList *l = CacheManager().GetListByDbId(SalesUserDataType[Kind == 1 ? 1 : 0]);
    if (!l)
        return 0;
    // The cached list is filled on first use. One that is still empty after a load is loaded again
    // at the next call.
    if (l->Count() == 0)
        l->Load();
    for (int i = 0; i < l->Count(); ++i) {
        // Entries of another class are skipped, because branch and system flag exist only on
        // workers.
        auto *w = dynamic_cast<TCacheWorker *>(l->GetItems(i));
        if (!w)
            continue;
        // Workers of every branch (0) work in each branch.
        const bool inBranch = BranchId <= 0 || w->BranchId() == 0 || int(w->BranchId()) == BranchId;
        if (!inBranch || (!IncludeSystem && w->IsSystem()))
            continue;
        const QString name = w->GetAL(WorkLang);
        // A man of every branch is shown with his code in front, as "7 / name", while a man of the
        // chosen branch appears by name only. The id stored with the entry is the worker's in both
        // cases.
        List.AddData(w->BranchId() == 0 ? w->GetCode() + QStringLiteral(" / ") + name : name, w->GetId());
    }
    return List.Count();
}

int LoadList_SalesMenByType(TSimpleStringList &List, int BranchId, int WType, bool IncludeSystem)
{
    // Any type other than salesman goes to the second kind of list, so this is no general filter
    // by worker type.
    return LoadList_SalesMen(List, BranchId, WType == int(WorkerTypeSalesMan) ? 1 : 0, IncludeSystem);
}

int LoadList_RepSalesMen(TSimpleStringList &List, int BranchId)
{
    // Without a branch the list is not filled with the men of all branches: it holds the "All"
    // entry alone.
    if (BranchId > 0)
        LoadList_SalesMen(List, BranchId, 1, false);
    else
        List.Clear();
    // Inserted last because LoadList_SalesMen clears the list first. Id 0 stands for no choice of
    // man.
    List.InsertData(0, GeneralText(QStringLiteral("All"), QStringLiteral("All")), 0);
    return List.Count();
}

int LoadList_SalesSupervisorsX(TSimpleStringList &List, int BranchId)
{
    // The branch is part of the text, so a supervisor of branch 4 reads "4=name". The trailing
    // blank in the statement separates it from the AND that may follow.
    QString sql = QStringLiteral("SELECT WorkerId, CONCAT(BranchId, '=', WorkerName%1) FROM glob_workers WHERE "
                                 "(IsSupervisor=1) ")
                      .arg(Lang());
    if (BranchId > 0)
        sql += QStringLiteral("AND ((BranchId=0) OR (BranchId=%1))").arg(BranchId);
    return LoadList(List, sql);
}

int LoadList_SalesMenPost(TSimpleStringList &List, int BranchId, int WType, int Post)
{
    // The list comes from the documents, not from the workers: a man appears only if he has an
    // undeleted document of the branch with the given posting state. DISTINCT reduces his many
    // documents to one entry.
    const QString sql = SFormat(
        QStringLiteral(" SELECT   DISTINCT ds.ManId, w.WorkerName$LangChar FROM docs AS d   INNER JOIN docs_sales AS ds "
                       "ON d.DocId = ds.DocId   INNER JOIN glob_workers AS w ON w.WorkerId = ds.ManId WHERE   "
                       "(d.Deleted=0) AND (d.Posted=$Post) AND (d.MainType=3)   AND (d.DocTypeId>300)    AND "
                       "(d.BranchId=$BranchId) AND (WtypeId=$wType) ORDER BY WorkerName$LangChar"),
        QStringLiteral("$LangChar,$Post,$BranchId,$wType"), {Lang(), Post, BranchId, WType});
    return LoadList(List, sql);
}

int LoadList_SalesMenAll(TSimpleStringList &List, int BranchId, int WType)
{
    // A type below 1 stands for both kinds named in the condition, not for every worker.
    QString cond = WType < 1 ? QStringLiteral("(WtypeId in (2,5))") : QStringLiteral(" (WtypeId=%1)").arg(WType);
    if (BranchId != 0)
        cond += QStringLiteral(" AND (BranchId=%1)").arg(BranchId);
    return LoadList(List, QStringLiteral("SELECT WorkerId, WorkerName%1 FROM glob_workers WHERE %2 ORDER BY WorkerName%1")
                              .arg(Lang(), cond));
}

int LoadList_StructureType(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT Id, Name%1 FROM sale_structure_types").arg(Lang()));
}

int LoadList_PurchaseTypes(TSimpleStringList &List)
{
    // The ids 0, 1 and 2 must stay the same in both languages, because the caller works with the
    // id and not the text.
    if (WorkLang == loArabic)
        return FixedList(List, {{QStringLiteral("الكل"), 0}, {QStringLiteral("شراء"), 1}, {QStringLiteral("مرتجع شراء"), 2}});
    return FixedList(List, {{QStringLiteral("All"), 0}, {QStringLiteral("Purchase"), 1}, {QStringLiteral("Purchase Returns"), 2}});
}

int LoadList_SuppTypes(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT CustTypeId, CustTypeName%1 FROM sal_custs_types WHERE CustMainType=2")
                              .arg(Lang()));
}

int LoadList_PurchaseMen(TSimpleStringList &List, int BranchId)
{
    // The branch is matched exactly, so the purchase men of branch 0 are listed only when BranchId
    // is 0.
    return LoadList(List, QStringLiteral("SELECT WorkerId, WorkerName%1 FROM glob_workers WHERE (BranchId=%2) AND "
                                         "(WtypeId=%3) AND (IsSystem=0) ORDER BY WorkerName%1")
                              .arg(Lang(), Num(BranchId), Num(WorkerTypePurchaseMan)));
}

int LoadList_DocAdds(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT AddId, AddName%1 FROM sal_inv_adds").arg(Lang()));
}

int LoadList_UsedAdds(TSimpleStringList &List)
{
    // Lists only additions that occur in at least one document, once each, unlike
    // LoadList_DocAdds, which lists the whole table.
    return LoadList(List, QStringLiteral("SELECT DISTINCT ds.AddId, ss.AddName%1 FROM docs_sales_adds AS ds INNER JOIN "
                                         "sal_inv_adds AS ss ON ds.AddId = ss.AddId ORDER BY ds.AddId")
                              .arg(Lang()));
}

// ---------------------------------------------------------------- customer look-ups

bool CustGetBase(quint32 &Id, QString &Code, QString &Name, bool ConsignmentOnly)
{
    QString cond;
    const QString code = Code.left(20);
    // A given id wins and the code is then ignored. Without an id the text is compared with the
    // code, the identity number, the phone and the fax, so a user may type any of the four. With
    // neither, the search ends before it queries.
    if (Id > 0)
        cond = QStringLiteral("WHERE (CustId=%1)").arg(Id);
    else if (!code.isEmpty())
        cond = SFormat(QStringLiteral("WHERE ((CustCode='$T') OR (IdentityNo='$T') OR (CustPhone='$T') OR "
                                      "(CustFax='$T') ) "),
                       QStringLiteral("$T"), {EscapeSqlText(code)});
    else
        return false;
    // The condition built above always begins with WHERE, so the further limits can simply be
    // added with AND.
    QString sql = QStringLiteral("SELECT CustId, CustCode, CustName%1 FROM sal_customers ").arg(Lang()) + cond +
                  QStringLiteral(" AND (IsCustomer=1)");
    if (ConsignmentOnly)
        sql += QStringLiteral(" AND (IsConsignment=1)");
    AppendBranchCond(false, sql);
    TAbstractDbEngine *e = Db();
    if (!e)
        return false;
    std::unique_ptr<TAbstractRecordSet> rs = e->CreateRecordSet(QString(), sql);
    // Only the first row is used. Several customers may match one text, for instance through a
    // shared phone number, and the statement sets no order among them.
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return false;
    // The caller's variables are written only after a row was found, so a failed search leaves
    // them as they were.
    Id = rs->GetFieldValue(0).toUInt();
    Code = rs->GetFieldValue(1).toString().left(20);
    Name = rs->GetFieldValue(2).toString().left(40);
    return true;
}

bool CustGetBase(TBiRecord &Rec, bool ConsignmentOnly)
{
    // Works on copies and writes them back only on success, so a record whose party is not found
    // keeps its id, code and name.
    quint32 id = Rec.GetId();
    QString code = Rec.GetCode();
    QString name;
    if (!CustGetBase(id, code, name, ConsignmentOnly))
        return false;
    Rec.SetId(id);
    Rec.SetCode(code);
    Rec.SetAL(WorkLang, name);
    return true;
}

QString CustGetName(qint64 CustId)
{
    return Scalar(QStringLiteral("SELECT CustName%1 FROM sal_customers WHERE CustId=%2").arg(Lang(), Num(CustId)));
}

quint32 CustGetId(const QString &Code)
{
    // The branch has to equal the user's own, unlike in CustGetBase, which also accepts parties of
    // branch 0. No match reads as an empty text and gives id 0.
    const QString sql = SFormat(QStringLiteral("SELECT CustId FROM sal_customers WHERE (BranchId=$B) AND "
                                               "(CustCode='$Code')"),
                                QStringLiteral("$B,$Code"), {UserBranch(), EscapeSqlText(Code.left(13))});
    return Scalar(sql).toUInt();
}

Money GetCustPrevBalance(int ToDate, qint64 CustId)
{
    // The statement comes from the named statements and is filled with the customer and the stored
    // form of the date. Without it, or without an engine, the balance is zero.
    const QString raw = TradeNamedSql(QStringLiteral("SaleRepCustBalance"));
    if (raw.isEmpty() || !Eng())
        return Money();
    const QString sql = SFormat(raw, QStringLiteral("$CustId,$ToDate"), {CustId, ToStoredDate(ToDate)});
    TDbObject db(Db());
    return TradeMoneyValue(&db, sql);
}

// ---------------------------------------------------------------- slices

namespace {

// Commission or debt-life slices of a statement whose columns are the id, the names and
// the periods, then the commission and its type when WithCommission.
int ReadPeriodSlices(TCommSliceList &List, const QString &Sql, bool WithCommission, int MainType)
{
    // The list is emptied before the query, so a failed read looks the same to the caller as a
    // list without slices: 0 and no items.
    List.clear();
    TAbstractDbEngine *e = Db();
    auto rs = e ? e->CreateRecordSet(QString(), Sql) : nullptr;
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto s = std::make_unique<TCollectComSliceItem>();
        s->SliceId = rs->GetFieldValue(0).toUInt();
        s->SliceNameA = rs->GetFieldValue(1).toString().left(SliceNameLen);
        s->SliceNameL = rs->GetFieldValue(2).toString().left(SliceNameLen);
        s->MinPeriod = rs->GetFieldValue(3).toInt();
        s->MaxPeriod = rs->GetFieldValue(4).toInt();
        // The debt-life statement selects five columns only, so columns 5 and 6 may be read just
        // for commission slices.
        if (WithCommission) {
            s->Commission = TradeCellMoney(rs.get(), 5);
            s->CommType = quint8(rs->GetFieldValue(6).toUInt());
        }
        // Taken from the argument, because neither statement selects the main type.
        s->MainType = quint8(MainType);
        List.push_back(std::move(s));
    }
    return int(List.size());
}

} // namespace

int LoadList_CommSlices(TCommSliceList &List, int BranchId, int MainType)
{
    // The column order must match the positions ReadPeriodSlices reads: id, two names, two
    // periods, commission and its type.
    return ReadPeriodSlices(List,
                            QStringLiteral("SELECT sliceId, sliceNameA, sliceNameL, MinPeriod, MaxPeriod, Commission, "
                                           "CommType FROM sal_comm_slices WHERE (BranchId=%1) AND (MainType=%2) ORDER "
                                           "BY sliceId")
                                .arg(Num(BranchId), Num(MainType)),
                            true, MainType);
}

bool SaveList_CommSlices(const TCommSliceList &List, int BranchId, int MainType)
{
    QStringList inserts;
    for (const auto &s : List) {
        // Names are checked while the statements are built, before ReplaceRows deletes anything.
        // One name that is too long therefore leaves the stored list untouched.
        if (!NameFits(s->SliceNameA, s->SliceNameL))
            return false;
        // The slice id is not written, so the rows are stored as new ones and a saved id must not
        // be kept as a lasting reference. The commission goes in as the exact decimal text of the
        // Money value.
        inserts << MakeInsertSql(QStringLiteral("sal_comm_slices"),
                                 QStringLiteral("SliceNameA, SliceNameL, MinPeriod, MaxPeriod, Commission, CommType, "
                                                "BranchId, MainType"),
                                 QStringLiteral("1,1,0,0,0,0,0,0"),
                                 {s->SliceNameA, s->SliceNameL, s->MinPeriod, s->MaxPeriod,
                                  SqlRaw(s->Commission.toString()), int(s->CommType), BranchId, MainType});
    }
    // The condition must name the same branch and main type that the inserts carry. A wider one
    // would delete the slices of other branches.
    return ReplaceRows(QStringLiteral("sal_comm_slices"),
                       QStringLiteral("(BranchId=%1) AND (MainType=%2)").arg(Num(BranchId), Num(MainType)), inserts);
}

int LoadList_DiscountSlices(TDiscountSliceList &List, int BranchId)
{
    List.clear();
    TAbstractDbEngine *e = Db();
    if (!e)
        return 0;
    // As with the other slices, the values are read by position, so a new column belongs at the
    // end of the select list.
    auto rs = e->CreateRecordSet(QString(), QStringLiteral("SELECT sliceId, sliceNameA, sliceNameL, SliceMinValue, "
                                                           "SliceMaxValue, Perc FROM sal_disc_slices WHERE (BranchId=%1) "
                                                           "ORDER BY sliceId")
                                                .arg(BranchId));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto s = std::make_unique<TDiscountSliceItem>();
        s->SliceId = rs->GetFieldValue(0).toUInt();
        s->SliceNameA = rs->GetFieldValue(1).toString().left(SliceNameLen);
        s->SliceNameL = rs->GetFieldValue(2).toString().left(SliceNameLen);
        s->MinValue = rs->GetFieldValue(3).toInt();
        s->MaxValue = rs->GetFieldValue(4).toInt();
        s->Percent = rs->GetFieldValue(5).toFloat();
        List.push_back(std::move(s));
    }
    return int(List.size());
}

bool SaveList_DiscountSlices(const TDiscountSliceList &List, int BranchId)
{
    QStringList inserts;
    for (const auto &s : List) {
        if (!NameFits(s->SliceNameA, s->SliceNameL))
            return false;
        // The branch comes from the argument, not from the item, so a list loaded for one branch
        // can be saved for another.
        inserts << MakeInsertSql(QStringLiteral("sal_disc_slices"),
                                 QStringLiteral("SliceNameA, SliceNameL, SliceMinValue, SliceMaxValue, Perc, BranchId"),
                                 QStringLiteral("1,1,0,0,0,0"),
                                 {s->SliceNameA, s->SliceNameL, s->MinValue, s->MaxValue, double(s->Percent), BranchId});
    }
    return ReplaceRows(QStringLiteral("sal_disc_slices"), QStringLiteral("(BranchId=%1)").arg(BranchId), inserts);
}

int LoadList_DebtLife(TCommSliceList &List)
{
    // Shares the reader of the commission slices but asks for no commission, so Commission and
    // CommType keep the defaults of a new item.
    return ReadPeriodSlices(List,
                            QStringLiteral("SELECT sliceId, sliceNameA, sliceNameL, MinPeriod, MaxPeriod FROM "
                                           "sal_debt_life ORDER BY sliceId"),
                            false, 0);
}

bool SaveList_DebtLife(const TCommSliceList &List)
{
    QStringList inserts;
    for (const auto &s : List) {
        if (!NameFits(s->SliceNameA, s->SliceNameL))
            return false;
        inserts << MakeInsertSql(QStringLiteral("sal_debt_life"), QStringLiteral("SliceNameA, SliceNameL, MinPeriod, MaxPeriod"),
                                 QStringLiteral("1,1,0,0"), {s->SliceNameA, s->SliceNameL, s->MinPeriod, s->MaxPeriod});
    }
    // Debt-life slices belong to no branch: the whole table is the list.
    return ReplaceRows(QStringLiteral("sal_debt_life"), QStringLiteral("1=1"), inserts);
}

QString GetCustomersDiscTypeSql(int BranchId, int TypeId)
{
    // The left join keeps customers without a discount row. The last column is 1 for those with a
    // row in sal_custs_disc and 0 for the rest. CustId exists in both tables, so it and the sort
    // order need the alias.
    return SFormat(QStringLiteral("SELECT sc.CustId, CustCode, CustName$LangChar, IF(ISNULL(scd.CustId),0, 1) AS Id FROM "
                                  "sal_customers AS sc LEFT JOIN sal_custs_disc AS scd ON scd.CustId=sc.CustId WHERE "
                                  "(sc.BranchId=$BranchId) AND (sc.CustTypeId=$TypeId) ORDER BY $Order"),
                   QStringLiteral("$LangChar,$BranchId,$TypeId,$Order"),
                   {Lang(), BranchId, TypeId, SqlRaw(GetCustSort(QStringLiteral("sc")))});
}

bool SetCustomersDiscType(const QString &Ids, bool Apply)
{
    const QString ids = IdList(Ids);
    TAbstractDbEngine *e = Db();
    // A bad list is refused before the transaction opens, and an empty one never reaches the IN
    // condition, where it would be a syntax error.
    if (ids.isEmpty() || !e)
        return false;
    TTransactionGuard trans(e);
    // Old rows go first in either case, so applying to a customer who already has a row does not
    // give him two. With Apply false this delete is the whole job.
    if (!Exec(e, QStringLiteral("DELETE FROM sal_custs_disc WHERE CustId IN (%1)").arg(ids)))
        return false;
    // The ids are selected from the customers table rather than inserted as given. An id without a
    // customer is dropped, and one named twice in the list gives a single row.
    if (Apply && !Exec(e, QStringLiteral("INSERT INTO sal_custs_disc SELECT CustId FROM sal_customers WHERE CustId IN "
                                         "(%1)")
                              .arg(ids)))
        return false;
    return trans.Commit();
}

// ---------------------------------------------------------------- customers of salesmen

QString GetSaleManCustomersSql(int BranchId, int TypeId)
{
    // Sorted by salesman first, so each man's customers stand together, and within a man by the
    // usual customer order. Empty names and numbers come as empty text instead of NULL.
    return SFormat(QStringLiteral(" SELECT    CustCode,    IFNULL(CustName$LangChar,''),    IFNULL(CustPhone, ''),    "
                                  "IFNULL(CustFax, ''),    SalesmanId,    CustId  FROM    sal_customers  WHERE    "
                                  "(IsCustomer=1) AND (CustTypeId=$TypeId) AND (BranchId=$BranchId) ORDER BY  SalesmanId, "
                                  "$Sort "),
                   QStringLiteral("$LangChar,$TypeId,$BranchId,$Sort"),
                   {Lang(), TypeId, BranchId, SqlRaw(GetCustSort())});
}

bool SetCustomersMan(int ManId, const QString &Ids)
{
    // The ids go into the statement as plain text, so they must pass through IdList. An empty
    // result means a malformed list, and nothing is updated.
    const QString ids = IdList(Ids);
    if (ids.isEmpty() || !Eng())
        return false;
    return Exec(Db(), QStringLiteral("UPDATE sal_customers SET SalesmanId=%1 WHERE CustId IN (%2)").arg(Num(ManId), ids));
}

quint32 GetUserSalesman(QString &Code, QString &Name, int Kind)
{
    // Cleared before the look-up, so that a result of 0 never comes with the code and name of an
    // earlier man.
    Code.clear();
    Name.clear();
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    TUserDataList *l = u ? u->GetData(SalesUserDataType[Kind == 1 ? 1 : 0]) : nullptr;
    if (!l || l->Count() == 0)
        return 0;
    // The first man in the user's list of this kind is taken as his own; further entries are not
    // looked at.
    TBiRecord *r = l->GetItems(0);
    Code = r->GetCode();
    Name = r->GetAL(WorkLang);
    return r->GetId();
}

// ---------------------------------------------------------------- opening balances

QString GetCustStartupSql(int BranchId, int TypeId)
{
    // A branch's parties are its own and those of every branch (0), as the balances' import
    // finds them; every branch (0) chosen lists every party.
    const QString branch = BranchId > 0 ? SFormat(QStringLiteral("(BranchId IN (0, $B)) AND "), QStringLiteral("$B"), {BranchId})
                                        : QString();
    // The signed balance is split into two columns without a sign. A PrevFund of -120 gives PM 120
    // and Pd 0, and 75 gives PM 0 and Pd 75. SaveData_CustStartUp reads them back as columns 3 and
    // 4, with the id in column 0, so the column order must not change.
    return SFormat(QStringLiteral("SELECT CustId, CustCode, CustName$LangChar, IF(PrevFund<0,-PrevFund, 0) AS PM, "
                                  "IF(PrevFund>0, PrevFund, 0) AS Pd FROM sal_customers WHERE $Branch "
                                  "(CustTypeId=$TypeId) ORDER BY $Order"),
                   QStringLiteral("$LangChar,$Branch,$TypeId,$Order"),
                   {Lang(), SqlRaw(branch), TypeId, SqlRaw(GetCustSort())});
}

bool SaveData_CustStartUp(TMemoryRecordSet *RecordSet)
{
    TAbstractDbEngine *e = Db();
    if (!e || !RecordSet)
        return false;
    std::vector<qint64> changed;
    QStringList updates;
    for (qint64 r = 0; r < RecordSet->RowCount(); ++r) {
        // Only rows the user changed are written, so balances changed elsewhere in the meantime
        // are not overwritten by untouched rows.
        if (!RecordSet->GetChanged(r))
            continue;
        bool ok = false;
        // An unreadable id gives up the whole save. Nothing has been written by then, because the
        // updates are only being collected.
        const qint64 id = RecordSet->GetValue(r, 0).toString().toLongLong(&ok);
        if (!ok)
            return false;
        const Money debit = Money::fromString(RecordSet->GetValue(r, 3).toString());
        const Money credit = Money::fromString(RecordSet->GetValue(r, 4).toString());
        // Joins the two columns into one signed balance again: 120 in column 3 and 0 in column 4
        // are stored as -120, which is the value GetCustStartupSql split.
        updates << QStringLiteral("UPDATE sal_customers SET PrevFund=%1 WHERE CustId=%2")
                       .arg((credit - debit).toString(), Num(id));
        changed.push_back(r);
    }
    if (updates.isEmpty())
        return true;
    // One row after the other in one transaction: every balance or none.
    TTransactionGuard trans(e);
    for (const QString &sql : updates)
        if (!Exec(e, sql))
            return false;
    if (!trans.Commit())
        return false;
    // The marks are removed only after the commit. After a failed save the rows still count as
    // changed, and the next save writes them again.
    for (qint64 r : changed)
        RecordSet->SetChanged(r, false);
    return true;
}

// ---------------------------------------------------------------- other

bool CheckCustLink(qint64 CustId, const QString &Code, const QString &NameA, const QString &NameL, int Kind)
{
    // The leading :: is needed to reach the global function. Without it the call would find this
    // function itself and never end.
    const bool ok = ::CheckCustLink(CustId, Code, NameA, NameL, Kind);
    // A failed link is also announced to the application with the party's id, besides the false
    // returned to the caller.
    if (!ok)
        TAppBaseEngine::SendAppMsg(1051, CustId, 0);
    return ok;
}

bool CheckSuppLink(qint64 SuppId, const QString &Code, const QString &NameA, const QString &NameL)
{
    // Calls the global function of the same name, as CheckCustLink does, and reports a failure by
    // the same message.
    const bool ok = ::CheckSuppLink(SuppId, Code, NameA, NameL);
    if (!ok)
        TAppBaseEngine::SendAppMsg(1051, SuppId, 0);
    return ok;
}

bool ApplyStoreVAT(int Target, double Vat)
{
    // Infinity and NaN are refused because they have no number form in SQL.
    if ((Target != 1 && Target != 2) || !std::isfinite(Vat))
        return false;
    // Target 1 writes to the categories and 2 to the items. The statement has no condition, so
    // every row of the table gets the rate and the rates set one by one are lost.
    return Exec(Db(), SFormat(QStringLiteral("UPDATE $T SET Vat=$V"), QStringLiteral("$T,$V"),
                              {SqlIdent(Target == 1 ? QStringLiteral("stor_cats") : QStringLiteral("stor_items")), Vat}));
}

QString GetItemSerialTransSql(const QString &Serial)
{
    const QString raw = TradeNamedSql(QStringLiteral("ItemSerialTrans"));
    // An empty text tells the caller that the named statement does not exist, so there is nothing
    // to run.
    if (raw.isEmpty())
        return QString();
    return SFormat(raw, QStringLiteral("$Serial"), {EscapeSqlText(Serial)});
}

QString GlobalCostUnitSqlTemplate()
{
    // $StoreId and $Cond are left for the caller to fill. An item priced 2.50 in the store costs
    // 30 in a unit of factor 12, and without a store price the unit's own Cost is used. Net stock
    // is counted in the unit too: 100 in stock less 4 blocked gives 96 / 12 = 8, and a store
    // without a row for the item gives 0.
    return QStringLiteral(
        " SELECT    siu.Idx, siu.UnitId, siu.UnitNo, siu.UnitFactor, siu.UnitFlag,    siu.Price1, siu.Price2, "
        "siu.Price3, siu.Price4, siu.Price5,    siu.PPrice, IFNULL(ssi.PPrice * siu.UnitFactor, siu.Cost) AS Cost,   "
        "IFNULL(Stock - Blocked, 0)/siu.UnitFactor AS NetStock FROM stor_it_units AS siu  LEFT JOIN stor_store_items AS "
        "ssi     ON (ssi.ItemId = siu.ItemId) AND (ssi.StoreId = $StoreId)  WHERE ($Cond) ORDER BY UnitNo");
}

} // namespace SalesEngine
