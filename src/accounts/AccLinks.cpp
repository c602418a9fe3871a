/*
 * Keeps an in-memory registry of link kinds, each describing a link table, an item table and how
 * the items are filtered and ordered, and builds from those descriptions the SQL that reads,
 * checks and writes the ledger account of an item. The registration functions fill the registry
 * and must run before a kind is looked up by number, since an unknown number gives no kind and the
 * operations then do nothing. On top of this, saving a customer or supplier reads the default-link
 * settings of the current user's branch, looks for an existing link, and then creates an account
 * and link or renames the linked account.
 */
#include "accounts/AccLinks.h"

#include <QtGlobal>

#include "accounts/AccCacheLists.h"
#include "accounts/AccForward.h"
#include "accounts/AccountsEngine.h"
#include "appcore/AppBaseHelper.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/VarRec.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"

namespace {

// The registry owns the kinds through unique_ptr, so the raw pointers handed out stay valid when
// the vector grows or an insert shifts its elements. Being a function-local static, it is built on
// first use, whatever the moment of the first registration.
std::vector<std::unique_ptr<TAccLinkType>> &Registry()
{
    static std::vector<std::unique_ptr<TAccLinkType>> r;
    return r;
}

// Branch 0 stands for no particular branch: it is the answer without an application helper and for
// a negative user branch. Settings are then read under branch 0, and single-link reads and writes
// carry no branch condition.
int CurrentUserBranch()
{
    return AppBaseHelper ? qMax(0, AppBaseHelper->WorkUser().UserBranch) : 0;
}

// The document helper has precedence when it is installed; the application helper is asked only in
// its absence. With neither, the empty text makes every default-link setting read as off or 0.
QString Setting(const QString &Name)
{
    if (FDocHelper)
        return FDocHelper->SettingValue(Name);
    return AppBaseHelper ? AppBaseHelper->SettingValue(Name) : QString();
}

// For column and table names that are joined into SQL text by hand, outside the SqlIdent values
// given to SFormat.
QString Ident(const QString &Name)
{
    return SqlIdentText(Name);
}

// The name column of the items in the interface language.
QString FldName(const TAccLinkType *Kind)
{
    // When the item has no name column for the working language, the column given by A() is used,
    // so the SELECT and ORDER BY still name a column.
    const TLangOption lang = WorkLang;
    const QString f = Kind->OtherName.AL[lang];
    return Ident(f.isEmpty() ? Kind->OtherName.A() : f);
}

// $FldName is resolved here, before the text reaches SFormat as raw SQL. Raw text is needed
// because an order may hold several columns: "BranchId, $FldName" for customers becomes BranchId
// followed by the name column of the working language.
QString OrderOf(const TAccLinkType *Kind)
{
    QString o = Kind->OrderFlds;
    return o.replace(QStringLiteral("$FldName"), FldName(Kind));
}

} // namespace

// ---- the registry --------------------------------------------------------------------------

TAccLinkType *RegisterAccLink(quint8 LinkId, const QString &NameA, const QString &NameL, const QString &LinkTable,
                              const QString &LinkAccId, const QString &LinkOtherId, const QString &TableName,
                              const QString &OtherId, const QString &OtherNameA, const QString &OtherNameL,
                              const QString &OtherFilter, const QString &OrderFlds, bool UseBranchCond,
                              bool NeedSupperPrem, const QString &SettingId)
{
    // Texts beyond the lengths below are cut without notice. Names, filters and orders go into SQL
    // as they stand after the cut, so a new registration must keep within them: a filter over 100
    // characters would lose its end, closing brackets included.
    auto k = std::make_unique<TAccLinkType>();
    k->LinkId = LinkId;
    k->LinkNames.SetAL(loArabic, NameA.left(40));
    k->LinkNames.SetAL(loLatin, NameL.left(40));
    k->LinkTable = LinkTable.left(30);
    k->LinkAccId = LinkAccId.left(20);
    k->LinkOtherId = LinkOtherId.left(20);
    k->TableName = TableName.left(30);
    k->OtherId = OtherId.left(20);
    k->OtherName.SetAL(loArabic, OtherNameA.left(40));
    // Items with a single name column can pass an empty Latin one; both languages then read the
    // same column.
    k->OtherName.SetAL(loLatin, (OtherNameL.isEmpty() ? OtherNameA : OtherNameL).left(40));
    // The queries write WHERE $Filter and may append " AND (...)", so a blank filter must become a
    // condition that is true for every row; "1" is that in MySQL.
    k->OtherFilter = OtherFilter.trimmed().isEmpty() ? QStringLiteral("1") : OtherFilter.left(100);
    k->OrderFlds = OrderFlds.trimmed().isEmpty() ? QStringLiteral("$FldName") : OrderFlds.left(30);
    k->UseBranchCond = UseBranchCond;
    k->NeedSupperPrem = NeedSupperPrem;
    k->SettingId = SettingId.left(20);
    auto &r = Registry();
    // Stops at the first kind with a larger number, which puts equal numbers behind those already
    // there. With 1, 2 and 6 registered, 5 goes in before 6; a second 2 would go after the first.
    // Nothing is replaced, so registering a kind twice leaves two entries, of which lookups by
    // number find the earlier.
    auto at = r.begin();
    while (at != r.end() && (*at)->LinkId <= LinkId)
        ++at;
    return r.insert(at, std::move(k))->get();
}

const std::vector<std::unique_ptr<TAccLinkType>> &AccLinkTypes()
{
    return Registry();
}

// Destroys the kinds, so pointers from RegisterAccLink, LinkIdToLinkObject or a filled
// TAccLinkEntry list must not be used afterwards.
void ClearAccLinkTypes()
{
    Registry().clear();
}

// The number is an int here but a quint8 in the kind, so values outside 0 to 255 simply match
// nothing. The result stays owned by the registry; callers must not delete it.
TAccLinkType *LinkIdToLinkObject(int LinkId)
{
    for (const auto &k : Registry())
        if (k->LinkId == LinkId)
            return k.get();
    return nullptr;
}

int LoadList_AccountLinks(QList<TAccLinkEntry> &List)
{
    List.clear();
    // Both parts are needed: a user bound to a branch still sees the restricted kinds when
    // MultiBranch is off.
    const bool branchUser = CurrentUserBranch() > 0 && MultiBranch;
    // Any interface language other than Arabic shows the Latin names.
    const TLangOption lang = (AppBaseHelper ? AppBaseHelper->Lang() : WorkLang) == loArabic ? loArabic : loLatin;
    for (const auto &k : Registry()) {
        if (k->NeedSupperPrem && branchUser)
            continue;
        List << TAccLinkEntry{k->LinkNames.AL[lang], k.get()};
    }
    return int(List.size());
}

// The key is only a prefix: GetAccLinkData appends one digit for the value wanted. A null kind is
// accepted and gives an empty key, so the result of a failed lookup can be passed straight in.
QString GetLinkDefSettingKey(const TAccLinkType *Kind, int BranchId)
{
    if (!Kind || Kind->SettingId.trimmed().isEmpty())
        return QString();
    return QStringLiteral("%1/%2$").arg(Kind->SettingId.trimmed(), QString::number(BranchId));
}

void GetAccLinkData(int LinkId, bool &Enabled, int &DefAccId, int &Mode)
{
    // The outputs are reset first, so an unknown link number or a kind without a setting id reads
    // as disabled with account 0 and mode 0, whatever the caller's variables held.
    Enabled = false;
    DefAccId = 0;
    Mode = 0;
    const QString key = GetLinkDefSettingKey(LinkIdToLinkObject(LinkId), CurrentUserBranch());
    if (key.isEmpty())
        return;
    // For customers in branch 1 the three values are read from "CUST/1$0" (enabled, only when
    // exactly 1 after trimming), "CUST/1$1" (default account) and "CUST/1$4" (mode). Text that is
    // not a number counts as 0.
    Enabled = Setting(key + QLatin1Char('0')).trimmed() == QStringLiteral("1");
    bool ok = false;
    DefAccId = Setting(key + QLatin1Char('1')).trimmed().toInt(&ok);
    if (!ok)
        DefAccId = 0;
    Mode = Setting(key + QLatin1Char('4')).trimmed().toInt(&ok);
    if (!ok)
        Mode = 0;
}

// ---- the links in the database -------------------------------------------------------------

bool TAccLinksEngine::TableHaveBranch(const QString &TableName)
{
    // Asks the catalogue of the current database on each call and keeps no result. Callers
    // therefore test UseBranchCond first, which spares the query for kinds that are not per
    // branch.
    if (TableName.trimmed().isEmpty())
        return false;
    const QVariant v =
        GetValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
                                "TABLE_NAME='%1' AND COLUMN_NAME='BranchId'")
                     .arg(EscapeSqlText(TableName.trimmed())));
    return v.isValid() && v.toInt() > 0;
}

// The rows of the linked items a branch sees: its own and those of every branch (0).
QString TAccLinksEngine::ItemBranchCond(const QString &Prefix, int BranchId)
{
    return QStringLiteral(" AND ((%1BranchId=0) OR (%1BranchId=%2))").arg(Prefix, QString::number(BranchId));
}

// Alias is set directly before the column name, so it must bring its own dot: "ad." gives " AND
// (ad.BranchId=2)" for branch 2. The empty result adds nothing to the query, which then covers the
// link rows of the item in any branch. Unlike the item condition, rows of branch 0 are not
// included.
QString TAccLinksEngine::LinkBranchCond(const TAccLinkType *Kind, int BranchId, const QString &Alias)
{
    if (!Kind->UseBranchCond || BranchId <= 0 || !TableHaveBranch(Kind->LinkTable))
        return QString();
    return QStringLiteral(" AND (%1BranchId=%2)").arg(Alias, QString::number(BranchId));
}

int TAccLinksEngine::LoadListLinkNames(TSimpleStringList &List, const TAccLinkType *Kind, int BranchId)
{
    List.Clear();
    if (!Kind)
        return 0;
    QString filter = Kind->OtherFilter;
    // In this query the item table stands alone, so BranchId needs no table prefix.
    if (Kind->UseBranchCond && BranchId > 0 && TableHaveBranch(Kind->TableName))
        filter += ItemBranchCond(QString(), BranchId);
    // A filter that is itself written as a continuation, such as "AND (X=1)", would make "WHERE
    // AND" invalid; the leading word is dropped, leaving " (X=1)".
    if (filter.trimmed().startsWith(QLatin1String("AND"), Qt::CaseInsensitive))
        filter = filter.trimmed().mid(3);
    const QString sql =
        SFormat(QStringLiteral("SELECT $FldId, $FldName FROM $TableName WHERE $Filter ORDER BY $Order"),
                QStringLiteral("$Order,$FldId,$FldName, $TableName, $Filter"),
                {SqlRaw(OrderOf(Kind)), SqlIdent(Kind->OtherId), SqlRaw(FldName(Kind)), SqlIdent(Kind->TableName),
                 SqlRaw(filter)});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        bool ok = false;
        const qint64 id = TBiRecord::CellText(rs.get(), 0).toLongLong(&ok);
        // An id that does not read as a number is stored as 0, but the name stays in the list, so
        // the count is the number of rows read.
        List.AddData(TBiRecord::CellText(rs.get(), 1), ok ? id : 0);
    }
    return List.Count();
}

// Sql must return the item id in the first column and the account id in the second, with 0 for no
// link. Only the ids, IsNew and the account texts are filled here; the kind and branch are left to
// the caller, as LoadListLinkIds does.
int TAccLinksEngine::LoadList_LinkAcc(TAccLinks &List, const QString &Sql)
{
    List.clear();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(Sql);
    if (!rs)
        return 0;
    TCacheListAccounts *accounts = nullptr;
    try {
        accounts = AccountsList();
    } catch (...) {
        accounts = nullptr; // the list is not registered: links without codes
    }
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        TAccLink l;
        l.OtherId = TBiRecord::CellText(rs.get(), 0).toLongLong();
        l.AccId = TBiRecord::CellText(rs.get(), 1).toInt();
        // This flag later decides between insert and update in SaveAccountLinkItem, so it has to
        // reflect the database and not the user's edits: changing AccId on a loaded item must
        // leave IsNew alone.
        l.IsNew = l.AccId == 0;
        // An account missing from the cached list keeps its id in the link but shows an empty code
        // and name.
        if (accounts && l.AccId) {
            if (TCustomAccount *a = accounts->AccById(quint32(l.AccId))) {
                l.AccCode = a->Code().left(30);
                l.AccNameS = a->FullName().left(30);
            }
        }
        List.push_back(l);
    }
    return int(List.size());
}

// The left join keeps items without a link, and IFNULL turns their account into 0, which
// LoadList_LinkAcc marks as new. An item with two matching link rows would come out twice.
int TAccLinksEngine::LoadListLinkIds(TAccLinks &List, const TAccLinkType *Kind, int BranchId)
{
    List.clear();
    if (!Kind || BranchId < 0)
        return 0;
    // Links must match the branch exactly, while items also match branch 0. For branch 2 a shared
    // item (branch 0) is listed, but with the account branch 2 gave it; a link of branch 1 is
    // ignored. Each condition is dropped when its table has no BranchId column.
    const bool perBranch = Kind->UseBranchCond;
    const QString bcond1 = perBranch && TableHaveBranch(Kind->LinkTable)
                               ? QStringLiteral(" AND (BranchId=%1)").arg(BranchId)
                               : QString();
    const QString bcond2 = perBranch && TableHaveBranch(Kind->TableName)
                               ? ItemBranchCond(Ident(Kind->TableName) + QLatin1Char('.'), BranchId)
                               : QString();
    // The link rows are read in a derived table of their own, so that the item table's
    // columns in the filter and the order (BranchId among them) are never ambiguous.
    const QString sql = SFormat(
        QStringLiteral("SELECT $TableName.$OtherId, IFNULL(ad.$LinkAccId,0) FROM $TableName  LEFT JOIN (SELECT "
                       "$LinkOtherId, $LinkAccId FROM $LinkTable WHERE 1 $BCond1) AS ad ON "
                       "$TableName.$OtherId=ad.$LinkOtherId WHERE $Filter $BCond2 ORDER BY $Order"),
        QStringLiteral("$Order,$TableName,$OtherId,$FldName,$LinkTable,$LinkOtherId,$LinkAccId,$Filter,$BCond1,$BCond2"),
        {SqlRaw(OrderOf(Kind)), SqlIdent(Kind->TableName), SqlIdent(Kind->OtherId), SqlRaw(FldName(Kind)),
         SqlIdent(Kind->LinkTable), SqlIdent(Kind->LinkOtherId), SqlIdent(Kind->LinkAccId), SqlRaw(Kind->OtherFilter),
         SqlRaw(bcond1), SqlRaw(bcond2)});
    const int n = LoadList_LinkAcc(List, sql);
    for (TAccLink &l : List) {
        l.LinkId = Kind->LinkId;
        l.BranchId = BranchId;
    }
    return n;
}

// False means either that nothing was found or that the check could not run (no kind, no branch,
// failed query), so it is not by itself proof that the items are linked.
bool TAccLinksEngine::CheckAccountLinkItem(QList<qint64> &Ids, const TAccLinkType *Kind, int BranchId)
{
    Ids.clear();
    if (!Kind || BranchId <= 0)
        return false;
    const QString bcond1 = Kind->UseBranchCond && TableHaveBranch(Kind->LinkTable)
                               ? QStringLiteral(" AND (BranchId=%1)").arg(BranchId)
                               : QString();
    const QString bcond2 = Kind->UseBranchCond && TableHaveBranch(Kind->TableName)
                               ? ItemBranchCond(Ident(Kind->TableName) + QLatin1Char('.'), BranchId)
                               : QString();
    // The link table's branch belongs to the join: in the outer condition it would drop
    // every item without a link, the very items this check is for.
    const QString sql = SFormat(
        QStringLiteral("SELECT t.Id FROM (SELECT $TableName.$OtherId AS Id, IFNULL(acc.SubCount,-1) AS c, "
                       "IFNULL(acc.Nature,-1) AS n FROM $TableName  LEFT JOIN (SELECT $LinkOtherId, $LinkAccId FROM "
                       "$LinkTable WHERE 1 $BCond1) AS ad ON $TableName.$OtherId=ad.$LinkOtherId LEFT JOIN acc_dalil "
                       "AS acc ON ad.$LinkAccId=acc.AccountId  WHERE $Filter $BCond2) AS t WHERE (t.c<>0) OR (t.n<>0)"),
        QStringLiteral("$TableName,$OtherId,$LinkTable,$LinkOtherId,$LinkAccId,$Filter,$BCond1,$BCond2"),
        {SqlIdent(Kind->TableName), SqlIdent(Kind->OtherId), SqlIdent(Kind->LinkTable), SqlIdent(Kind->LinkOtherId),
         SqlIdent(Kind->LinkAccId), SqlRaw(Kind->OtherFilter), SqlRaw(bcond1), SqlRaw(bcond2)});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        Ids << TBiRecord::CellText(rs.get(), 0).toLongLong();
    }
    return !Ids.isEmpty();
}

// The statement follows from the item: account 0 deletes, IsNew inserts, otherwise an update.
// IsNew must be right, because an UPDATE that matches no row is no error and would still return
// true with nothing stored.
bool TAccLinksEngine::SaveAccountLinkItem(TAccLink &Item, const TAccLinkType *Kind, int BranchId)
{
    if (!Kind)
        return false;
    QString bfld, bval, bcond;
    // The three pieces are set together, so a row inserted with a branch is later found by the
    // same branch. Without them the insert names no BranchId and the delete or update applies to
    // the item's rows whatever their branch.
    if (Kind->UseBranchCond && BranchId > 0 && TableHaveBranch(Kind->LinkTable)) {
        bfld = QStringLiteral(",BranchId");
        bval = QStringLiteral(",%1").arg(BranchId);
        bcond = QStringLiteral(" AND (BranchId=%1)").arg(BranchId);
    }
    QString tmpl;
    if (Item.AccId == 0)
        tmpl = QStringLiteral("DELETE FROM $LinkTable WHERE ($LinkOtherId=$OtherIdValue) <BranchCond>");
    else if (Item.IsNew)
        tmpl = QStringLiteral("INSERT INTO $LinkTable ($LinkOtherId,$LinkAccId<BranchFld>) VALUES "
                              "($OtherIdValue,$AccIdValue<BranchValue>)");
    else
        tmpl = QStringLiteral("UPDATE $LinkTable SET $LinkAccId=$AccIdValue WHERE ($LinkOtherId=$OtherIdValue) "
                              "<BranchCond>");
    // The branch pieces are filled first, because they change the shape of the statement; the
    // second pass puts in the names and values.
    QString sql = SFormat(tmpl, QStringLiteral("<BranchFld>,<BranchValue>,<BranchCond>"),
                          {SqlRaw(bfld), SqlRaw(bval), SqlRaw(bcond)});
    sql = SFormat(sql, QStringLiteral("$LinkTable,$LinkOtherId,$LinkAccId,$OtherIdValue,$AccIdValue"),
                  {SqlIdent(Kind->LinkTable), SqlIdent(Kind->LinkOtherId), SqlIdent(Kind->LinkAccId), Item.OtherId,
                   Item.AccId});
    ExecuteSimpleQuery(sql);
    if (ErrorNo() != 0)
        return false;
    // Keeps the item in step with the row just written: after a delete the next save with an
    // account inserts, after an insert it updates. On failure the flag is left as it was.
    Item.IsNew = Item.AccId == 0;
    return true;
}

bool TAccLinksEngine::SetLinkItemAccount(int LinkId, int AccId, int BranchId, qint64 OtherId)
{
    return SetLinkItemAccount(LinkIdToLinkObject(LinkId), AccId, BranchId, OtherId);
}

bool TAccLinksEngine::SetLinkItemAccount(const TAccLinkType *Kind, int AccId, int BranchId, qint64 OtherId)
{
    if (!Kind)
        return false;
    // The delete and the insert belong together: if the insert fails, the function leaves without
    // committing, so that the item does not lose its old link.
    TTransactionGuard trans(DbEngine());
    TAccLink item;
    item.OtherId = OtherId;
    // Account 0 makes the first save a delete. Clearing the row first means the caller need not
    // know whether a link exists, and the insert cannot leave a second row beside the old one.
    item.AccId = 0;
    if (!SaveAccountLinkItem(item, Kind, BranchId))
        return false;
    item.AccId = AccId;
    // Forces the insert after the delete. With AccId 0 the second save is just another delete, so
    // passing 0 removes the link.
    item.IsNew = true;
    if (!SaveAccountLinkItem(item, Kind, BranchId))
        return false;
    return trans.Commit();
}

int TAccLinksEngine::GetLinkItemAccount(int LinkId, int BranchId, qint64 OtherId)
{
    return GetLinkItemAccount(LinkIdToLinkObject(LinkId), BranchId, OtherId);
}

// Reading can write: when the account has no row or no code in acc_dalil, the link row is deleted
// under the same condition it was read with, and 0 is returned. CheckCustLink and CheckSuppLink
// then treat the item as unlinked and may link it anew.
int TAccLinksEngine::GetLinkItemAccount(const TAccLinkType *Kind, int BranchId, qint64 OtherId)
{
    if (!Kind)
        return 0;
    const QString bcond = LinkBranchCond(Kind, BranchId);
    // Names and values are shared by the SELECT and the DELETE below; their order must correspond
    // one to one.
    const QString names = QStringLiteral("$LinkAccId,$LinkTable,$LinkOtherId,$OtherIdValue,$BranchCond");
    const TConstArray values{SqlIdent(Kind->LinkAccId), SqlIdent(Kind->LinkTable), SqlIdent(Kind->LinkOtherId), OtherId,
                             SqlRaw(bcond)};
    const QVariant v = GetValue(SFormat(
        QStringLiteral("SELECT $LinkAccId FROM $LinkTable WHERE ($LinkOtherId=$OtherIdValue) $BranchCond"), names, values));
    const int accId = v.isValid() ? v.toInt() : 0;
    if (accId == 0)
        return 0;
    const QVariant code = GetValue(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountId=%1").arg(accId));
    if (!code.isValid() || code.toString().isEmpty()) {
        ExecuteSimpleQuery(
            SFormat(QStringLiteral("DELETE FROM $LinkTable WHERE ($LinkOtherId=$OtherIdValue) $BranchCond"), names, values));
        return 0;
    }
    return accId;
}

// ---- registrations -------------------------------------------------------------------------

void RegisterCustomersLink()
{
    // Customers share both tables with the suppliers (link 5) and differ by CustMainType. The rows
    // can live together because CustId comes from the same item table.
    RegisterAccLink(1, QStringLiteral("العملاء"), QStringLiteral("Customers"), QStringLiteral("admn_acc_customer"),
                    QStringLiteral("AccountId"), QStringLiteral("CustId"), QStringLiteral("sal_customers"),
                    QStringLiteral("CustId"), QStringLiteral("CustNameA"), QStringLiteral("CustNameL"),
                    QStringLiteral("(CustMainType=1)"), QStringLiteral("BranchId, $FldName"), true, false,
                    QStringLiteral("CUST"));
}

void RegisterSalesLink()
{
    // Sales, purchase and adjustment documents keep their links in one table keyed by DocTypeId,
    // separated only by their filters. The empty setting id means that GetAccLinkData reports
    // default linking as off.
    RegisterAccLink(2, QStringLiteral("المبيعات"), QStringLiteral("Sales"), QStringLiteral("admn_acc_docs"),
                    QStringLiteral("AccountId"), QStringLiteral("DocTypeId"), QStringLiteral("admn_doc_types"),
                    QStringLiteral("DocTypeId"), QStringLiteral("DocTypeNameA"), QStringLiteral("DocTypeNameL"),
                    QStringLiteral("(MainType=3) AND (CustEffect<>0) AND (Hidden=0)"), QStringLiteral("DocTypeCode"),
                    true, false, QString());
}

void RegisterSalesDeductionsLink()
{
    // The empty filter is stored as "1", so every row of sal_inv_cuts is an item to link.
    RegisterAccLink(7, QStringLiteral("الخصومات"), QStringLiteral("Deductions"), QStringLiteral("admn_acc_cuts"),
                    QStringLiteral("AccountId"), QStringLiteral("CutId"), QStringLiteral("sal_inv_cuts"),
                    QStringLiteral("CutId"), QStringLiteral("CutNameA"), QStringLiteral("CutNameL"), QString(),
                    QStringLiteral("CutCode"), true, false, QString());
}

void RegisterSalesTaxes()
{
    RegisterAccLink(14, QStringLiteral("الضرائب"), QStringLiteral("Taxes"), QStringLiteral("admn_acc_taxes"),
                    QStringLiteral("AccountId"), QStringLiteral("TaxId"), QStringLiteral("sal_inv_taxes"),
                    QStringLiteral("TaxId"), QStringLiteral("TaxNameA"), QStringLiteral("TaxNameL"),
                    QStringLiteral("(IsSystem=1) "), QStringLiteral("TaxCode"), true, false, QString());
}

void RegisterSuppliersLink()
{
    // The branch flag is false here, unlike for customers: a supplier has one link for the whole
    // company, read and written without a branch. The default-link settings under "SUPP" are still
    // read per branch.
    RegisterAccLink(5, QStringLiteral("الموردين"), QStringLiteral("Suppliers"), QStringLiteral("admn_acc_customer"),
                    QStringLiteral("AccountId"), QStringLiteral("CustId"), QStringLiteral("sal_customers"),
                    QStringLiteral("CustId"), QStringLiteral("CustNameA"), QStringLiteral("CustNameL"),
                    QStringLiteral("(CustMainType=2)"), QStringLiteral("BranchId, $FldName"), false, false,
                    QStringLiteral("SUPP"));
}

void RegisterPurchasesLink()
{
    // Document type 419 is added by its code, besides the types chosen by MainType 4.
    RegisterAccLink(6, QStringLiteral("المشتريات"), QStringLiteral("Purchases"), QStringLiteral("admn_acc_docs"),
                    QStringLiteral("AccountId"), QStringLiteral("DocTypeId"), QStringLiteral("admn_doc_types"),
                    QStringLiteral("DocTypeId"), QStringLiteral("DocTypeNameA"), QStringLiteral("DocTypeNameL"),
                    QStringLiteral("((MainType=4) AND (CustEffect<>0) AND (Hidden=0)) or (DocTypeCode=419) "),
                    QStringLiteral("DocTypeCode"), true, false, QString());
}

void RegisterPurchasesAdditionalLink()
{
    RegisterAccLink(8, QStringLiteral("التكاليف الإضافية"), QStringLiteral("Additional Cost"),
                    QStringLiteral("admn_acc_adds"), QStringLiteral("AccountId"), QStringLiteral("AddId"),
                    QStringLiteral("sal_inv_adds"), QStringLiteral("AddId"), QStringLiteral("AddNameA"),
                    QStringLiteral("AddNameL"), QString(), QStringLiteral("AddCode"), true, false, QString());
}

void RegisterSafesLink()
{
    RegisterAccLink(9, QStringLiteral("الخزائن"), QStringLiteral("Safes"), QStringLiteral("admn_acc_safe"),
                    QStringLiteral("AccountId"), QStringLiteral("SafeId"), QStringLiteral("saf_safes"),
                    QStringLiteral("SafeId"), QStringLiteral("SafeNameA"), QStringLiteral("SafeNameL"),
                    QStringLiteral("(IsSystem=0) AND (SafeType=0)"), QStringLiteral("BranchId, SafeCode"), true, false,
                    QString());
}

void RegisterBankAccountsLink()
{
    // Shares its tables with the safes (link 9); SafeType 1 selects the bank accounts, 0 the
    // safes.
    RegisterAccLink(10, QStringLiteral("الحسابات البنكية"), QStringLiteral("Bank Accounts"),
                    QStringLiteral("admn_acc_safe"), QStringLiteral("AccountId"), QStringLiteral("SafeId"),
                    QStringLiteral("saf_safes"), QStringLiteral("SafeId"), QStringLiteral("SafeNameA"),
                    QStringLiteral("SafeNameL"), QStringLiteral("(IsSystem=0) AND (SafeType=1)"),
                    QStringLiteral("BranchId, SafeCode"), true, false, QString());
}

void RegisterSafeClientsLink()
{
    RegisterAccLink(11, QStringLiteral("عملاء المقبوضات والمدفوعات"), QStringLiteral("Recivables/Payables clients"),
                    QStringLiteral("admn_acc_safe_clients"), QStringLiteral("AccountId"), QStringLiteral("ClientId"),
                    QStringLiteral("saf_clients"), QStringLiteral("ClientId"), QStringLiteral("ClientNameA"),
                    QStringLiteral("ClientNameL"), QString(), QStringLiteral("ClientCode"), true, false,
                    QStringLiteral("SClient"));
}

void RegisterAdjustmentsLink()
{
    // Its own id: link 11 is the expense clients' (one id never holds two kinds).
    RegisterAccLink(12, QStringLiteral("التسويات"), QStringLiteral("Adjustments"), QStringLiteral("admn_acc_docs"),
                    QStringLiteral("AccountId"), QStringLiteral("DocTypeId"), QStringLiteral("admn_doc_types"),
                    QStringLiteral("DocTypeId"), QStringLiteral("DocTypeNameA"), QStringLiteral("DocTypeNameL"),
                    QStringLiteral("(MainType=6) AND (CustEffect<>0)"), QStringLiteral("DocTypeCode"), true, false,
                    QString());
}

// ---- customers and suppliers -----------------------------------------------------------------

int LinkTypeMap(int Kind)
{
    return Kind == 1 ? 1 : 0;
}

int GetCustLinkedAcc(qint64 CustId, int LinkId)
{
    TAccLinksEngine e;
    return e.GetLinkItemAccount(LinkId, CurrentUserBranch(), CustId);
}

void GetCustAccLinkData(bool &Enabled, int &DefAccId, int &Mode, int LinkId)
{
    GetAccLinkData(LinkId, Enabled, DefAccId, Mode);
}

bool SaveCustAccLink(qint64 CustId, int AccId, int LinkId)
{
    TAccLinksEngine e;
    return e.SetLinkItemAccount(LinkId, AccId, CurrentUserBranch(), CustId);
}

namespace {


// Links a new customer or supplier: the default account itself (mode 1) or a new leaf under
// it named after the item. False when no account could be made.
bool LinkNewItem(int LinkId, qint64 ItemId, const QString &Code, const QString &NameA, const QString &NameL,
                 int DefAccId, int Mode)
{
    // The new account and its link are saved together or not at all.
    TTransactionGuard trans(WorkDbEngine);
    // Mode 1 links the item to the default account itself, so many items can share it; other modes
    // use it as the parent of a new account.
    int acc = DefAccId;
    if (Mode != 1)
        acc = int(Add_Account(Code, NameA, NameL, quint32(DefAccId), true));
    // Covers both a default account that is not set in mode 1 and Add_Account answering 0. Leaving
    // here skips the commit, so no link is stored.
    if (acc <= 0)
        return false;
    if (!SaveCustAccLink(ItemId, acc, LinkId) || !trans.Commit())
        return false;
    // The new account can be typed at once (a journal entry on the party's account); within
    // a caller's transaction (an import) the caller tells the chart after its own commit.
    if (Mode != 1 && WorkDbEngine && !WorkDbEngine->InTransaction())
        AccountsChanged();
    return true;
}

} // namespace

bool CheckCustLink(qint64 CustId, const QString &Code, const QString &NameA, const QString &NameL, int Kind)
{
    const int link = LinkTypeMap(Kind);
    bool enabled = false;
    int defAcc = 0, mode = 0;
    GetAccLinkData(link, enabled, defAcc, mode);
    if (!enabled)
        return false;
    // The link is looked up before anything is created, so saving the same customer again does not
    // add a second account.
    const int acc = GetCustLinkedAcc(CustId, link);
    if (acc == 0)
        return LinkNewItem(link, CustId, Code, NameA, NameL, defAcc, mode);
    // Only mode 2 carries later changes of code and name over to the account. In mode 1 the linked
    // account is the common default, which must not take one customer's name. The outcome of the
    // rename is not reported.
    if (mode == 2)
        Update_Account(quint32(acc), Code, NameA, NameL, true);
    return false;
}

int GetSuppLinkedAcc(qint64 SuppId)
{
    return GetCustLinkedAcc(SuppId, 5);
}

void GetSuppAccLinkData(bool &Enabled, int &DefAccId, int &Mode)
{
    GetAccLinkData(5, Enabled, DefAccId, Mode);
}

bool SaveSuppAccLink(qint64 SuppId, int AccId)
{
    return SaveCustAccLink(SuppId, AccId, 5);
}

// False is left for one case: a link was due and could not be made. CheckCustLink answers
// differently, with false also when linking is off or a link exists, so the two results cannot be
// handled alike.
bool CheckSuppLink(qint64 SuppId, const QString &Code, const QString &NameA, const QString &NameL)
{
    bool enabled = false;
    int defAcc = 0, mode = 0;
    GetSuppAccLinkData(enabled, defAcc, mode);
    if (!enabled)
        return true;
    const int acc = GetSuppLinkedAcc(SuppId);
    if (acc == 0)
        return LinkNewItem(5, SuppId, Code, NameA, NameL, defAcc, mode);
    if (mode == 2)
        Update_Account(quint32(acc), Code, NameA, NameL, true);
    return true;
}
