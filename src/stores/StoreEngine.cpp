/*
 * Builds and runs the SQL behind the store screens: new codes, table views, pick lists, item and
 * property edits, transfer notes and report statements. Methods reach the current engine through
 * small local helpers that give an empty or failing answer when there is no engine, so callers see
 * a plain failure instead of a crash. Report methods take a named script, turn their arguments
 * into conditions and return the filled text, mostly without running it. Dates arrive as day
 * numbers, are converted once from the Hijri calendar where needed, and 0 usually means no limit.
 * Saves of several rows share one transaction and touch the caller's rows only after the commit.
 */
#include "stores/StoreEngine.h"

#include <QRegularExpression>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/ColumnSizes.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/ItemUnits.h"

namespace StoreEngine {

// Empty until some unit assigns it. Calling an empty std::function throws std::bad_function_call,
// so test it before the call.
std::function<bool(quint32 ItemId)> RebuildItemStockHook;

namespace {

// Asked again at each use rather than kept, so a change of engine is seen at once. It can be null,
// which is why the helpers below test it.
TAppBaseEngine *Eng()
{
    return CurrentAppEngine();
}

TAbstractDbEngine *Db()
{
    return Eng() ? Eng()->DbEngine() : nullptr;
}

// Completes column names such as UnitName%1 to the work language's column (UnitNameA or
// UnitNameL). It goes into the SQL unquoted, as part of an identifier.
QString Lang()
{
    return TAppBaseEngine::LangCharNow();
}

QString Num(qint64 V)
{
    return QString::number(V);
}

// For text placed between quotes in a statement. It does not make a table or column name fit for
// use; NewBasicCode checks those with IsSafeSqlName.
QString Esc(const QString &Text)
{
    return EscapeSqlText(Text);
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

// The engine's result, or -1 without an engine. Callers choose the test: >= 0 accepts a statement
// that touched no row, > 0 demands at least one.
int Exec(const QString &Sql)
{
    return Eng() ? Eng()->ExecuteSimpleQuery(Sql) : -1;
}

// Without an engine the list is emptied too, so entries of an earlier load cannot stay behind and
// pass for the new answer.
int LoadList(TSimpleStringList &List, const QString &Sql)
{
    if (!Eng()) {
        List.Clear();
        return 0;
    }
    return Eng()->LoadStringList(List, Sql);
}

// A date typed in the Hijri calendar as the stored (Gregorian) day number.
int ToStoredDate(int Day)
{
    return (IsHijriDate && Day > 0) ? Date_H2J(Day) : Day;
}

// Document type lists for GetRepStoreItemsTrans, indexed by its Kind. Kind 3 gives "204,205", and
// index 0 holds no types. A new entry also needs the upper bound of 6 raised there.
const char *const IssuedTypes[] = {"", "204", "205", "204,205", "201", "203", "201,203"};

} // namespace

// Empty without an engine. Methods that run a script themselves test for empty text first, while
// those that only build a statement pass the result on to their caller.
QString GetScript(const QString &Name)
{
    return Eng() ? Eng()->GetSql(Name) : QString();
}

// ---------------------------------------------------------------- codes and ids

QString NewBasicCode(const QString &Table, const QString &CodeFld)
{
    // Table and column names cannot be passed as quoted values, so anything but a plain name is
    // refused before it reaches the statement.
    if (!IsSafeSqlName(Table) || !IsSafeSqlName(CodeFld))
        return QString();
    // Read under a lock: inside the save's transaction a second workstation waits for the
    // first to commit before it reads the largest code.
    const QString v = Scalar(SFormat(QStringLiteral("SELECT 1 + IFNULL(MAX(0 + $CodeFld),0) FROM $Table FOR UPDATE"),
                                     QStringLiteral("$CodeFld,$Table"), {SqlIdent(CodeFld), SqlIdent(Table)}));
    // An empty table still answers 1 through IFNULL, so empty text here means the read failed, and
    // no code is given.
    if (v.isEmpty())
        return QString();
    // The server's sum of a text column is a double: "7" rather than "7e0" or "7.0".
    bool ok = false;
    // A largest code of 6 may come back as "7" or "7e0"; both parse to 7 and go out as "7". Text
    // that does not parse is returned unchanged.
    const double d = v.toDouble(&ok);
    return ok ? QString::number(qint64(d)) : v;
}

QString NewItemTypeCode()
{
    return NewBasicCode(QStringLiteral("stor_cats"), QStringLiteral("ItemCatCode"));
}

QString NewUnitCode()
{
    return NewBasicCode(QStringLiteral("stor_units"), QStringLiteral("UnitCode"));
}

// An answer of 1 from MakeNewId is replaced by 10101; other ids pass through unchanged.
qint64 NewStoreId(int BranchId)
{
    const qint64 id = MakeNewId(QStringLiteral("stor_stores"), QStringLiteral("StoreId"), BranchId, 2);
    return id == 1 ? 10101 : id;
}

// Codes are numbered within the branch. The FOR UPDATE lock lasts only as long as the surrounding
// transaction, so the store must be saved in the transaction that asked for the code.
QString NewStoreCode(int BranchId)
{
    const QString v = Scalar(QStringLiteral("SELECT IFNULL(MAX(0 + StoreCode),0) FROM stor_stores WHERE (BranchId=%1) "
                                            "FOR UPDATE")
                                 .arg(BranchId));
    // With a largest code of 305 the next is 306. When the branch has no numeric code yet, the
    // first is the branch times 100 plus 1, padded to three digits: branch 3 gives 301, branch 0
    // gives 001.
    const qint64 m = qint64(v.toDouble());
    if (m != 0)
        return Num(m + 1);
    return QStringLiteral("%1").arg(qint64(BranchId) * 100 + 1, 3, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- table views

bool OpenTable_Props(TAbstractTable *Table)
{
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("stor_props"),
                                     QStringLiteral("PropId, PropCode, PropNameA, PropNameL, ShowInDocs"),
                                     QStringLiteral("1,0,0,0"));
}

// Sorting by length before text puts numeric codes in number order: 2 comes before 10, which plain
// text order would reverse.
bool OpenTable_Labels(TAbstractTable *Table)
{
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("stor_labels"),
                                     QStringLiteral("LabelId, LabelCode, LabelNameA, LabelNameL, PSize, PWidth, PHeight, "
                                                    "POrient,ML, MT, MR, MB, LblCount, LblWidth, LblHeight, LabelData"),
                                     QStringLiteral("1,0,0,0, 0,0,0,0, 0,0,0,0,0,0,0,0"), QString(),
                                     QStringLiteral("LENGTH(LabelCode), LabelCode"));
}

bool OpenTable_Units(TAbstractTable *Table)
{
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("stor_units"),
                                     QStringLiteral("UnitId, UnitCode, UnitNameA, UnitNameL, IsSystem"),
                                     QStringLiteral("1,0,0,0"));
}

bool OpenTable_ItemsCc(TAbstractTable *Table)
{
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("stor_items_cc"),
                                     QStringLiteral("CostCenterId, CostCenterCode, CostCenterNameA, CostCenterNameL"),
                                     QStringLiteral("1,0,0,0"));
}

// Shows only non-service stores with CustId 1, the same set LoadList_Stores gives for a Kind other
// than 1.
bool OpenTable_Stores(TAbstractTable *Table)
{
    QString filter = QStringLiteral("(Service=0) AND (CustId=1)");
    // A branch of 0, or no helper, adds no branch condition, so the stores of all branches are
    // shown.
    const int branch = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    if (branch > 0)
        filter += QStringLiteral(" AND (BranchId=%1)").arg(branch);
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("stor_stores"),
                                     QStringLiteral("StoreId,StoreCode,StoreNameA,StoreNameL,StoreAddressA,StoreAddressL,"
                                                    "StorePhone,StoreFax,KeeperId,BranchId, IsSystem"),
                                     QStringLiteral("0,0,0,0,0,0,0,0,0,0,0"), filter);
}

bool OpenTable_ItemTypes(TAbstractTable *Table)
{
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("stor_cats"),
                                     QStringLiteral("ItemCatId, ItemCatCode, ItemCatNameA, ItemCatNameL, IsSystem, Vat"),
                                     QStringLiteral("1,0,0,0,0,0"));
}

bool OpenTable_ItemGroups(TAbstractTable *Table)
{
    return Eng() && Eng()->OpenTable(Table, QStringLiteral("stor_it_groups"),
                                     QStringLiteral("GroupId, GroupCode, GroupNameA, GroupNameL, Deleted"),
                                     QStringLiteral("1,0,0,0,0"));
}

// ---------------------------------------------------------------- lists

int LoadList_Deviance(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT DivanceId, DivanceName%1 FROM stor_divance").arg(Lang()));
}

// Ordered by UnitNo, the unit's place within the item, not by the unit's name or code.
int LoadList_ItemUnits(TSimpleStringList &List, quint32 ItemId)
{
    return LoadList(List, QStringLiteral("SELECT stor_units.UnitId, UnitName%1 FROM stor_units INNER JOIN stor_it_units  "
                                         "ON stor_units.UnitId = stor_it_units.UnitId  WHERE stor_it_units.ItemId=%2  "
                                         "ORDER BY UnitNo")
                              .arg(Lang(), Num(ItemId)));
}

// Each entry's text is code, name and Price1 with tabs between them; the doubled backslash leaves
// the \t for the server to turn into a tab. The inner join needs a unit row with bit 4 set in
// UnitFlag: an item without one is left out, and one with two such rows appears twice.
int LoadList_CatItemsComp(quint32 CategoryId, TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT si.ItemId, CONCAT(ItemCode, '\\t', ItemName%1, '\\t', Price1) FROM "
                                         "stor_items AS si INNER JOIN stor_it_units AS siu ON (si.ItemId=siu.ItemId ) "
                                         "AND  (siu.UnitFlag & 4 = 4) WHERE ItemCatId=%2 ORDER BY BINARY ItemName%1 ")
                              .arg(Lang(), Num(CategoryId)));
}

// BINARY compares the codes byte by byte, so the order depends on neither the column's collation
// nor the numeric value: "10" comes before "2".
int LoadList_CatItems(quint32 CategoryId, TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT ItemId, ItemName%1 FROM stor_items WHERE ItemCatId=%2 ORDER BY BINARY "
                                         "ItemCode ")
                              .arg(Lang(), Num(CategoryId)));
}

// Kind 1 lists the stores with CustId above 1, and any other value those with CustId 1. Service
// stores are left out of both.
int LoadList_Stores(TSimpleStringList &List, int Kind)
{
    return LoadList(List, QStringLiteral("SELECT StoreId, StoreName%1 FROM stor_stores WHERE (Service=0) AND %2")
                              .arg(Lang(), Kind == 1 ? QStringLiteral("(CustId>1)") : QStringLiteral("(CustId=1)")));
}

// Direction 0 lists the stores that sent to StoreId: it matches Store2 and reads Store1. Any other
// value matches Store1 and reads Store2, the stores it sent to. DISTINCT keeps a store with many
// transfers to one entry, and deleted documents do not count.
int LoadList_StoresTransfared(TSimpleStringList &List, int StoreId, int Direction)
{
    // Only the transfer-outs' rows: a transfer-in's own row names its store first too, so
    // reading every row would list the stores that sent to the store among those it sent to.
    const QString sql = SFormat(
        QStringLiteral("SELECT DISTINCT ss.StoreId, ss.StoreName$LangChar, ss.StoreCode FROM docs_stores AS ds "
                       "INNER JOIN docs AS d ON (d.DocId = ds.DocId) AND (d.DocTypeId = 205) AND (d.Deleted = 0) "
                       "INNER JOIN stor_stores AS ss ON ss.StoreId = ds.Store$DstFld WHERE ds.Store$SrcFld=$StoreId "
                       "ORDER BY LENGTH(ss.StoreCode), ss.StoreCode"),
        QStringLiteral("$LangChar,$StoreId,$SrcFld,$DstFld"),
        {Lang(), StoreId, Direction == 0 ? 2 : 1, Direction == 0 ? 1 : 2});
    return LoadList(List, sql);
}

// ---------------------------------------------------------------- items

QString GetItemSort(const QString &Alias)
{
    return TAppEngine::GetItemSort(Alias);
}

// Matches the whole serial text and takes the first row found; the query sets no order, so nothing
// decides between items sharing a serial. The name is always the ItemNameA column, whatever the
// work language. ItemCode and ItemName are left untouched when 0 is returned.
quint32 FindItemBySerialNo(const QString &Serial, QString &ItemCode, QString &ItemName)
{
    if (!Eng())
        return 0;
    auto rs = Eng()->CreateRecordSet(QStringLiteral("SELECT i.ItemId, i.ItemCode, i.ItemNameA FROM stor_it_serials AS s "
                                                    "INNER JOIN stor_items AS i ON (s.ItemId=i.ItemId) WHERE "
                                                    "s.SerialText='%1' ")
                                         .arg(Esc(Serial)));
    if (!rs || !rs->MoveTo(0))
        return 0;
    ItemCode = VariantToText(rs->GetFieldValue(1));
    ItemName = VariantToText(rs->GetFieldValue(2));
    return VariantToText(rs->GetFieldValue(0)).toUInt();
}

// Cut to 40 characters, so use it for display and not to compare with the stored name. Empty when
// the item is not found.
QString ItemGetName(quint32 ItemId)
{
    return Scalar(QStringLiteral("SELECT ItemName%1 FROM stor_items WHERE ItemId=%2").arg(Lang(), Num(ItemId))).left(40);
}

// 0 when no item has the code or the read failed, since empty text converts to 0; the two cases
// look the same to the caller.
quint32 ItemGetId(const QString &ItemCode)
{
    return Scalar(QStringLiteral("SELECT ItemId FROM stor_items WHERE ItemCode='%1' ").arg(Esc(ItemCode))).toUInt();
}

// The left join keeps frozen items that have no properties row; their model reads as an empty text
// instead of NULL.
QString GetFreezItemsSql()
{
    return QStringLiteral("SELECT 0, ItemCode, ItemName%1, IFNULL(sp.Model,''), si.ItemId FROM stor_items AS si LEFT "
                          "JOIN stor_items_props AS sp ON si.ItemId=sp.ItemId WHERE (DontUse=1)")
        .arg(Lang());
}

// Needs an affected row, so an unknown id answers false even though the statement itself ran.
bool ItemFreez(quint32 ItemId)
{
    return Exec(QStringLiteral("UPDATE stor_items SET DontUse=1 WHERE (ItemId=%1)").arg(ItemId)) > 0;
}

// Takes the ids as one text such as "3, 7,12". An empty text, a trailing comma or anything but
// digits, commas and blanks is refused without running a statement.
bool ItemUnFreez(const QString &IdList)
{
    // Only a list of numbers reaches the statement.
    static const QRegularExpression ids(QStringLiteral("^\\s*\\d+(\\s*,\\s*\\d+)*\\s*$"));
    // The list goes into IN (...) unquoted, so this match is what keeps other SQL out of it.
    if (!ids.match(IdList).hasMatch())
        return false;
    return Exec(QStringLiteral("UPDATE stor_items SET DontUse=0 WHERE (ItemId IN (%1))").arg(IdList.trimmed())) > 0;
}

// A category without items still succeeds, as zero changed rows pass the >= 0 test. IFNULL covers
// both a missing category and one whose Vat is NULL.
bool ApplayItemsVat(quint32 CategoryId)
{
    // One statement: the category's VAT read and written together (0 without the category).
    return Exec(QStringLiteral("UPDATE stor_items SET Vat=IFNULL((SELECT Vat FROM stor_cats WHERE ItemCatId=%1),0) "
                               "WHERE ItemCatId=%1")
                    .arg(CategoryId))
           >= 0;
}

// ---------------------------------------------------------------- property values

std::unique_ptr<TMemoryRecordSet> LoadPValuesData(quint32 PropId)
{
    if (!Eng())
        return std::make_unique<TMemoryRecordSet>();
    auto rs = Eng()->CreateMemRecordSet(QStringLiteral("SELECT PropValueCode, PropValueA, PropValueL, PropValueId FROM "
                                                       "stor_props_values WHERE (PropId=%1)")
                                            .arg(PropId));
    return rs ? std::move(rs) : std::make_unique<TMemoryRecordSet>();
}

// Writes the rows marked changed, all or none. The first row refused or failed ends the loop, and
// the method leaves without Commit. The caller's record set keeps its ids and change marks until
// the commit has succeeded, so after a failure the same set can be saved again.
bool SavePValuesData(TMemoryRecordSet *RecordSet, quint32 PropId, QString *TooLong)
{
    TAbstractDbEngine *e = Db();
    if (!e || !RecordSet)
        return false;
    TTransactionGuard trans(e);
    // Stays false when no row is marked changed, so a call with nothing to write returns false.
    bool ok = false;
    // Ids given by this save, put back into the rows only when it commits.
    std::vector<std::pair<qint64, qint64>> newIds;
    // Rows written so far. Their change marks are cleared only after the commit, since a mark
    // cleared earlier would hide the row from the next attempt.
    std::vector<qint64> saved;
    const qint64 rows = RecordSet->RowCount();
    for (qint64 r = 0; r < rows; ++r) {
        if (!RecordSet->GetChanged(r))
            continue;
        const QString code = RecordSet->GetValue(r, 0).toString();
        const QString nameA = RecordSet->GetValue(r, 1).toString();
        const QString nameL = RecordSet->GetValue(r, 2).toString();
        const qint64 id = RecordSet->GetValue(r, 3).toLongLong();
        // A text longer than its column is refused, never cut by the server.
        QString caption;
        // The answer is the index of the first text that does not fit, or negative when all fit.
        // The caption of that text goes out through TooLong, so the caller can tell this refusal
        // from a failed statement.
        if (FirstTooLongText(e, QStringLiteral("stor_props_values"),
                             {{QStringLiteral("PropValueCode"), code, QStringLiteral("PropValueCode")},
                              {QStringLiteral("PropValueA"), nameA, QStringLiteral("PropValueA")},
                              {QStringLiteral("PropValueL"), nameL, QStringLiteral("PropValueL")}},
                             &caption)
            >= 0) {
            if (TooLong)
                *TooLong = caption;
            ok = false;
            break;
        }
        // An id of 0 marks a row that is not stored yet. It is inserted with PropId, while an
        // update leaves the value's property as it is.
        if (id != 0) {
            ok = e->ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("stor_props_values"),
                                                     QStringLiteral("PropValueCode,PropValueA,PropValueL"),
                                                     QStringLiteral("1,1,1"), QStringLiteral("PropValueId=%1").arg(id),
                                                     {code, nameA, nameL}))
                     >= 0;
        } else {
            ok = e->ExecuteSimpleQuery(MakeInsertSql(QStringLiteral("stor_props_values"),
                                                     QStringLiteral("PropValueCode,PropValueA,PropValueL,PropId"),
                                                     QStringLiteral("1,1,1,0"), {code, nameA, nameL, PropId}))
                     >= 0;
            // Read straight after the insert, before another statement on this connection can
            // change it. A missing id counts as a failure, because the row could not be updated
            // later.
            const qint64 newId = ok ? e->LastInsertId() : 0;
            ok = ok && newId > 0;
            if (ok)
                newIds.emplace_back(r, newId);
        }
        if (!ok)
            break;
        saved.push_back(r);
    }
    if (!ok || !trans.Commit())
        return false;
    // Ids go in before the marks are cleared. Each row listed here is also in saved, so a mark
    // raised by setting the id is cleared by the loop below.
    for (const auto &[row, id] : newIds)
        RecordSet->SetValue(row, 3, id);
    for (qint64 r : saved)
        RecordSet->SetChanged(r, false);
    return true;
}

// A value that is already gone counts as deleted: zero affected rows still pass.
bool DeletePValue(quint32 PropValueId)
{
    return Exec(QStringLiteral("DELETE FROM stor_props_values WHERE (PropValueId=%1)").arg(PropValueId)) >= 0;
}

// Returns the new value's id, or 0 on failure. The insert names no columns, so its five values
// depend on the column order of stor_props_values; a column added to that table breaks it.
quint32 AddPropValue(quint32 PropId, const QString &NameA, const QString &NameL)
{
    TAbstractDbEngine *e = Db();
    if (!e)
        return 0;
    const QString sql = SFormat(QStringLiteral("INSERT INTO stor_props_values VALUES(0, '$Code', '$NameA', '$NameL', "
                                               "$PropId) "),
                                QStringLiteral("$Code,$NameA,$NameL,$PropId"),
                                {QString(), Esc(NameA), Esc(NameL), PropId});
    if (e->ExecuteSimpleQuery(sql) < 0)
        return 0;
    // The id this connection's insert was given: another workstation's insert cannot
    // answer here.
    return quint32(e->LastInsertId());
}

// ---------------------------------------------------------------- transfers

std::unique_ptr<TMemoryRecordSet> LoadTransfareDiff(qint64 DocId)
{
    const QString sql = SFormat(GetScript(QStringLiteral("StoreTransfareDif")), QStringLiteral("$DocId"), {DocId});
    std::unique_ptr<TMemoryRecordSet> rs;
    if (Eng() && !sql.isEmpty())
        rs = Eng()->CreateMemRecordSet(sql);
    return rs ? std::move(rs) : std::make_unique<TMemoryRecordSet>();
}

// Writes the notes of the changed rows. The note is read from column 5 and the line's DetId from
// column 6, so the record set must keep that layout.
bool SaveTransfareDiff(TAbstractRecordSet *RecordSet)
{
    TAbstractDbEngine *e = Db();
    if (!e || !RecordSet)
        return false;
    std::vector<QString> statements;
    for (qint64 r = 0; r < RecordSet->RowCount(); ++r) {
        if (!RecordSet->GetChanged(r))
            continue;
        statements.push_back(QStringLiteral("UPDATE doc_trans_deviance SET Notes='%1' WHERE ( DetId=%2 );")
                                 .arg(Esc(VariantToText(RecordSet->GetValue(r, 5))),
                                      Num(RecordSet->GetValue(r, 6).toLongLong())));
    }
    // Nothing changed returns false before a transaction is opened.
    if (statements.empty())
        return false;
    // Every note or none: the statements run one by one in one transaction.
    TTransactionGuard trans(e);
    int changed = 0;
    for (const QString &s : statements) {
        const int n = e->ExecuteSimpleQuery(s);
        if (n < 0)
            return false;
        changed += n;
    }
    // True needs the commit and as many affected rows as statements: three changed notes must
    // report three rows.
    return trans.Commit() && changed == int(statements.size());
}

// State is both the condition and the choice of result: 4 becomes 5, any other state becomes 6.
// False means the state had changed meanwhile, the document is unknown or the statement failed.
bool MarkTransfareDiffAsTreated(int State, qint64 DocId)
{
    // Only while the transfer is still in the state the caller saw: a transfer received
    // meanwhile is not settled as never received.
    return Exec(QStringLiteral("UPDATE docs_stores SET TransState=%1 WHERE ( DocId=%2 ) AND ( TransState=%3 );")
                    .arg(Num(State == 4 ? 5 : 6), Num(DocId), Num(State)))
           > 0;
}

// A StateId of 0 adds no state condition, so transfers in every state are listed.
QString GetTransReviewSql(int Store1, int Store2, int StateId)
{
    const QString stateCond = StateId != 0 ? SFormat(QStringLiteral(" AND (TransState=$StateId)"),
                                                     QStringLiteral("$StateId"), {StateId})
                                           : QString();
    return SFormat(GetScript(QStringLiteral("StoreTransfareReview")), QStringLiteral("$Store1,$Store2,$StateCond"),
                   {Store1, Store2, stateCond});
}

// Limits apply only when above 0: a FromDate alone leaves the end open, and a store of 0 or less
// stands for all. Store1 is the sending side and Store2 the receiving one.
QString GetRepStoreTransfareSql(int FromStore, int ToStore, int FromDate, int ToDate)
{
    FromDate = ToStoredDate(FromDate);
    ToDate = ToStoredDate(ToDate);
    QString dateCond;
    if (FromDate > 0)
        dateCond += QStringLiteral("AND (d.DocDate >= $FromDate)");
    if (ToDate > 0)
        dateCond += QStringLiteral("AND (d.DocDate <= $ToDate)");
    // The values are filled in before the condition goes into the script, because the last call
    // below looks only for $DateCond and $StoreCond.
    dateCond = SFormat(dateCond, QStringLiteral("$FromDate,$ToDate"), {FromDate, ToDate});
    QString storeCond;
    if (FromStore > 0)
        storeCond += QStringLiteral(" AND (ds.Store1=$FromStore)");
    if (ToStore > 0)
        storeCond += QStringLiteral(" AND (ds.Store2=$ToStore)");
    storeCond = SFormat(storeCond, QStringLiteral("$FromStore,$ToStore"), {FromStore, ToStore});
    return SFormat(GetScript(QStringLiteral("SqlRepStoreTransfare")), QStringLiteral("$DateCond,$StoreCond"),
                   {dateCond, storeCond});
}

// ---------------------------------------------------------------- opening stock

bool Stores_EndStartup()
{
    TAbstractDbEngine *e = Db();
    if (!e)
        return false;
    bool ok = false;
    {
        // The guard lives in its own block so that the transaction is over before the settings are
        // read again below.
        TTransactionGuard trans(e);
        ok = e->ExecuteSimpleQuery(QStringLiteral("UPDATE docs SET Posted=1 WHERE DocTypeId=%1").arg(202)) >= 0
             && UpdateStartupFlag(2) && trans.Commit();
    }
    // The settings were read inside the transaction: read them again as they now stand.
    if (!ok && AppBaseHelper)
        AppBaseHelper->GetSettings();
    return ok;
}

// ---------------------------------------------------------------- report statements

QString MakeStoresSqlX(const QString &Sql, quint32 ItemId, int StoreId, int FromDate, int ToDate, int FlagId,
                       bool ConvDates)
{
    if (ConvDates) {
        FromDate = ToStoredDate(FromDate);
        ToDate = ToStoredDate(ToDate);
    }
    QString dateCond;
    // A period of one day becomes a single equality instead of two limits; two zero dates fall to
    // the other branch and add nothing.
    if (FromDate > 0 && ToDate > 0 && FromDate == ToDate) {
        dateCond = QStringLiteral(" AND (d.DocDate = $FromDate)");
    } else {
        if (FromDate > 0)
            dateCond += QStringLiteral(" AND (d.DocDate >= $FromDate)");
        if (ToDate > 0)
            dateCond += QStringLiteral(" AND (d.DocDate <= $ToDate)");
    }
    // Filled here because the single pass at the end does not search the text it inserts, so a
    // $FromDate left inside the condition would reach the server as it stands.
    dateCond = SFormat(dateCond, QStringLiteral("$FromDate,$ToDate"), {FromDate, ToDate});
    const QString flagCond =
        FlagId > 0 ? SFormat(QStringLiteral(" AND (d.FlagId=$FlagId)"), QStringLiteral("$FlagId"), {FlagId}) : QString();
    const QString storeCond =
        StoreId > 0 ? SFormat(QStringLiteral(" AND (dd.StoreId=$StoreId)"), QStringLiteral("$StoreId"), {StoreId})
                    : QString();
    const QString itemCond =
        ItemId != 0 ? SFormat(QStringLiteral(" AND (dd.ItemId=$ItemId)"), QStringLiteral("$ItemId"), {ItemId})
                    : QString();
    // The store condition's place is marked "SCond" in the scripts. One pass: what goes in
    // is never searched for a later name.
    return SFormat(Sql, QStringLiteral("$DateCond,$FlagCond,SCond,$ICond,$FromDate,$ToDate,$StoreId,$ItemId,$FlagId"),
                   {dateCond, flagCond, storeCond, itemCond, FromDate, ToDate, StoreId, ItemId, FlagId});
}

QString MakeStoresSql(const QString &ScriptName, quint32 ItemId, int StoreId, int FromDate, int ToDate, int FlagId,
                      bool ConvDates)
{
    return MakeStoresSqlX(GetScript(ScriptName), ItemId, StoreId, FromDate, ToDate, FlagId, ConvDates);
}

QString GetItemTransSql(quint32 ItemId, int StoreId, int FromDate, int ToDate)
{
    return MakeStoresSql(QStringLiteral("StoreRepItemTrans"), ItemId, StoreId, FromDate, ToDate, 0, true);
}

// Two fills: MakeStoresSql leaves $DocTypes and $Sort in place, and the second call sets them.
// Kind 5 gives type 203; a Kind outside 1 to 6 gives an empty list.
QString GetRepStoreItemsTrans(int StoreId, int FromDate, int ToDate, int FlagId, int Kind)
{
    const QString s = MakeStoresSql(QStringLiteral("StoreRepStoreItemsTrans"), 0, StoreId, FromDate, ToDate, FlagId, true);
    const QString types = Kind >= 1 && Kind <= 6 ? QLatin1String(IssuedTypes[Kind]) : QString();
    return SFormat(s, QStringLiteral("$DocTypes,$Sort"), {SqlRaw(types), SqlRaw(GetItemSort(QString()))});
}

QString GetItemsSql(const QString &ItemCond)
{
    return SFormat(GetScript(QStringLiteral("StoreRepItems")), QStringLiteral("$ItemCond,$Sort"),
                   {SqlRaw(ItemCond), SqlRaw(GetItemSort(QString()))});
}

QString GetUnitsSql()
{
    return GetScript(QStringLiteral("StoreRepItemsUnits"));
}

QString GetGroupsSql()
{
    return GetScript(QStringLiteral("StoreRepItemsGroups"));
}

// The date condition goes in first with its $FromDate and $ToDate still unfilled, and the second
// call sets them together with the rest. Keep that order: in one pass they would stay unfilled.
QString GetItemsTransTotSql(const QString &Items, int FlagId, int StoreId, int FromDate, int ToDate)
{
    FromDate = ToStoredDate(FromDate);
    ToDate = ToStoredDate(ToDate);
    QString dateCond;
    if (FromDate > 0)
        dateCond += QStringLiteral(" AND (d.DocDate>=$FromDate)");
    if (ToDate > 0)
        dateCond += QStringLiteral(" AND (d.DocDate<=$ToDate)");
    const QString s = SFormat(GetScript(QStringLiteral("SaleRepItemsDetailedTrans")), QStringLiteral("$DateCond"),
                              {dateCond});
    const QString flagCond = FlagId > 0 ? QStringLiteral(" AND (d.FlagId=%1) ").arg(FlagId) : QString();
    return SFormat(s, QStringLiteral("$Items,$FlagCond,$StoreId,$FromDate,$ToDate"),
                   {SqlRaw(Items), flagCond, StoreId, FromDate, ToDate});
}

namespace {

// The movement totals statement over the stores StoreCond names.
QString itemsTransSql(const QString &StoreCond, const QString &ItemCond, int FromDate, int ToDate, bool AllItems)
{
    FromDate = ToStoredDate(FromDate);
    ToDate = ToStoredDate(ToDate);
    // Set after the conversion on purpose: the work day is used as it comes, without passing
    // through ToStoredDate. A missing end date thus means up to the work day, not no limit.
    if (ToDate == 0)
        ToDate = WorkDayNumber();
    // One pass: the item condition (typed text inside) is never searched for a later name.
    return SFormat(GetScript(QStringLiteral("StoreRepItemsTrans")),
                   QStringLiteral("$StoreCond,$ItemCond,$AllItems,$FromDate,$ToDate,$Sort"),
                   {StoreCond, SqlRaw(ItemCond), SqlRaw(AllItems ? QStringLiteral("(1=1)") : QStringLiteral("(1=0)")),
                    FromDate, ToDate, SqlRaw(GetItemSort(QStringLiteral("si")))});
}

} // namespace

// Without a store it covers all stores with CustId 1; a given store is used as it is, without a
// check of its CustId.
QString GetItemsTransSql(const QString &ItemCond, int StoreId, int FromDate, int ToDate, bool AllItems)
{
    const QString storeCond =
        StoreId >= 1 ? SFormat(QStringLiteral("AND (dd.StoreId=$StoreId)"), QStringLiteral("$StoreId"), {StoreId})
                     : QStringLiteral("AND (dd.StoreId IN (SELECT StoreId FROM stor_stores WHERE CustId=1))");
    return itemsTransSql(storeCond, ItemCond, FromDate, ToDate, AllItems);
}

// Differs from GetItemsTransSql only when no store is given: it then covers the stores with CustId
// above 1.
QString GetItemsTransSqlConsig(const QString &ItemCond, int StoreId, int FromDate, int ToDate, bool AllItems)
{
    // The statement takes the item condition whole (its item ids), as for the own stores.
    const QString storeCond =
        StoreId >= 1 ? SFormat(QStringLiteral("AND (dd.StoreId=$StoreId)"), QStringLiteral("$StoreId"), {StoreId})
                     : QStringLiteral("AND (dd.StoreId IN (SELECT StoreId FROM stor_stores WHERE CustId>1))");
    return itemsTransSql(storeCond, ItemCond, FromDate, ToDate, AllItems);
}

// Works in two steps: the first script is run and its rows shape the second, which is only built
// and returned. Unlike most report methods, it therefore needs a working connection while the
// statement is made.
QString GetRepItemsStocksSql(const QString &ItemCond, TSimpleStringList &Stores)
{
    Stores.Clear();
    QString fields;
    const QString first = SFormat(GetScript(QStringLiteral("StoreRepItemsStock1")), QStringLiteral("$ItemCond"),
                                  {SqlRaw(ItemCond)});
    if (Eng() && !first.isEmpty()) {
        if (auto rs = Eng()->CreateRecordSet(first)) {
            // Column 2 is a piece of SQL added to the field list; nothing is put between the
            // pieces, so each must bring its own comma. Columns 1 and 0 go into Stores in the same
            // row order, which lets the caller match entries to report columns. The loop ends at
            // the first row MoveTo cannot reach.
            for (qint64 r = 0; rs->MoveTo(r); ++r) {
                fields += VariantToText(rs->GetFieldValue(2));
                Stores.AddData(VariantToText(rs->GetFieldValue(1)), VariantToText(rs->GetFieldValue(0)).toLongLong());
            }
        }
    }
    return SFormat(GetScript(QStringLiteral("StoreRepItemsStock3")), QStringLiteral("$FIELDS,$ItemCond,$Sort"),
                   {SqlRaw(fields), SqlRaw(ItemCond), SqlRaw(GetItemSort(QStringLiteral("si")))});
}

QString GetRepItemsExpireSql(int StoreId, int FromDate, int ToDate)
{
    FromDate = ToStoredDate(FromDate);
    ToDate = ToStoredDate(ToDate);
    // Limits given in reverse are swapped: 120 to 100 becomes 100 to 120. A ToDate of 0 is left
    // alone, as a swap would turn the start into the end.
    if (ToDate != 0 && FromDate >= ToDate)
        std::swap(FromDate, ToDate);
    return SFormat(GetScript(QStringLiteral("StoreRepItemsExpire")), QStringLiteral("$StoreId,$FromDate,$ToDate,$Sort"),
                   {StoreId, FromDate, ToDate, SqlRaw(GetItemSort(QString()))});
}

namespace {

// The valuation reports' prices of sale lists 1 to 5 (columns Price1 to Price5) on the item's
// first unit (its stor_it_units row "iu"): what a sale on each list charges.
QString valuedSalePrices()
{
    // The list index counts from 0 while the column names count from 1: index 0 gives Price1 and
    // index 4 gives Price5. A NULL price reads as 0. The scripts that take this text must name the
    // unit row "iu".
    QStringList columns;
    for (int l = 0; l < 5; ++l)
        columns << QStringLiteral("IFNULL(%1, 0) AS Price%2")
                       .arg(TBaseStoreUnit::SalePriceOfListSql(l, QStringLiteral("iu")), QString::number(l + 1));
    return columns.join(QStringLiteral(", "));
}

} // namespace

// ItemIds is a bare list such as "3,7" and is wrapped in IN (...) here; it must not be empty,
// since MySQL refuses IN (). A BranchId below 1 covers all stores.
QString GetRepBranchItemsValSql(int BranchId, const QString &ItemIds, bool UseBarcode)
{
    const QString storeCond =
        BranchId >= 1 ? SFormat(QStringLiteral("AND (StoreId IN (SELECT StoreId FROM stor_stores WHERE "
                                               "BranchId=$BranchId))"),
                                QStringLiteral("$BranchId"), {BranchId})
                      : QString();
    return SFormat(GetScript(QStringLiteral("StoreRepBranchItemsValues")),
                   QStringLiteral("$StoreCond,$ItemCond,$Sort,$UseBarcode,$SalePrices"),
                   {storeCond, SqlRaw(QStringLiteral("AND (ItemId IN (%1))").arg(ItemIds)),
                    SqlRaw(GetItemSort(QStringLiteral("dd"))), UseBarcode ? 1 : 0, SqlRaw(valuedSalePrices())});
}

// Here ItemCond is a whole condition, not a list of ids as in GetRepBranchItemsValSql. A ToDate of
// 0 sets no date limit, and a negative StoreId is passed to the script as 0.
QString GetRepStoreItemsValSqlX(int StoreId, const QString &ItemCond, int ToDate, bool UseBarcode)
{
    ToDate = ToStoredDate(ToDate);
    const QString dateCond =
        ToDate > 0 ? SFormat(QStringLiteral("AND (d.DocDate <= $ToDate)"), QStringLiteral("$ToDate"), {ToDate})
                   : QString();
    const QString storeCond =
        StoreId > 0 ? SFormat(QStringLiteral("AND (dd.StoreId=$StoreId)"), QStringLiteral("$StoreId"), {StoreId})
                    : QString();
    // The store's id is also where the statement reads the store's average cost.
    return SFormat(GetScript(QStringLiteral("StoreRepItemsValues")),
                   QStringLiteral("$DateCond,$StoreCond,$ItemCond,$Sort,$ToDate,$UseBarcode,$StoreId,$SalePrices"),
                   {dateCond, storeCond, SqlRaw(ItemCond), SqlRaw(GetItemSort(QStringLiteral("si"))), ToDate,
                    UseBarcode ? 1 : 0, qMax(StoreId, 0), SqlRaw(valuedSalePrices())});
}

QString GetRepItemStoresStockSql(quint32 ItemId)
{
    return SFormat(GetScript(QStringLiteral("StoreRepItemStocks")), QStringLiteral("$ItemId"), {ItemId});
}

QString GetRepItemStoresStockWithPriceSql(quint32 ItemId)
{
    return SFormat(GetScript(QStringLiteral("StoreRepItemStocksWP")), QStringLiteral("$ItemId"), {ItemId});
}

// StoreId goes to the script as it is, 0 included; the script decides what that covers.
QString GetReorderSql(int StoreId)
{
    return SFormat(GetScript(QStringLiteral("StoreItemsReorder")), QStringLiteral("$StoreId,$Sort"),
                   {StoreId, SqlRaw(GetItemSort(QString()))});
}

QString GetItemsReorderNotifySql(int StoreId)
{
    return GetReorderSql(StoreId);
}

// Answers whether there is anything to reorder, not how many. A missing script or a failed read
// answers false.
bool GetReorderCount(int StoreId)
{
    const QString sql = SFormat(GetScript(QStringLiteral("StoreItemsReorderCount")), QStringLiteral("$StoreId"), {StoreId});
    return !sql.isEmpty() && Scalar(sql).toLongLong() > 0;
}

QString GetItemsExpireNotify()
{
    bool ok = false;
    const QString setting = AppBaseHelper ? AppBaseHelper->SettingValue(QStringLiteral("ExpireNotifyPeriod")) : QString();
    // A setting that is empty or not a whole number falls back to 20 days. A typed 0 is a valid
    // number and is kept, so the limit is then today.
    int days = setting.trimmed().toInt(&ok);
    if (!ok)
        days = 20;
    return SFormat(GetScript(QStringLiteral("StoreExpireNotify")), QStringLiteral("$ToDate,$Sort"),
                   {TodayDayNumber() + days, SqlRaw(GetItemSort(QString()))});
}

// Counts the rows of the notification statement itself, so the number agrees with the list. As
// that statement becomes a derived table, its script must give every column a distinct name and
// must not end with a semicolon.
int GetExpireCount()
{
    const QString text = GetItemsExpireNotify();
    if (text.isEmpty())
        return 0;
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM (") + text + QStringLiteral(") AS tt")).toInt();
}

} // namespace StoreEngine

#include "foundation/DbObject.h"
#include "stores/StoreDetSerials.h"

// Runs at start-up on an existing database, so the two scripts must bear being run again. It stops
// at the first missing or failing part, and no transaction is opened here to take back what ran
// before.
bool UpgradeStoresMasterData(TDbObject *Db)
{
    if (!Db)
        return false;
    // The order matters: the schema part comes first so that the tables stand before the seed part
    // fills them.
    for (const char *part : {"schema/06_stores_master.sql", "seed/06_stores_master.sql"}) {
        // A script: its statements one by one.
        QString sql = MakeDbPartSql(QLatin1String(part));
        if (sql.isEmpty() || !Db->GetDbEngine() || Db->GetDbEngine()->ExecuteMultiQuery(sql) < 0)
            return false;
    }
    return true;
}
