#pragma once

// Small database tasks of the stores area that windows of several areas call: new codes
// and ids of master records, the table views of the master-data windows, short lists for
// combo boxes, item look-ups, frozen items, property values, transfer differences, the end
// of the opening-stock period, the VAT of a category's items and the SQL texts of the
// stock reports and notices. Everything runs through the application engine (its working
// database and its named-SQL library); the functions never raise: failures come back as
// false, 0 or an empty text, and the engine reports them as it reports every error.

#include <QString>
#include <functional>
#include <memory>

#include "foundation/SimpleStringList.h"

class TAbstractTable;
class TAbstractRecordSet;
class TMemoryRecordSet;

namespace StoreEngine {

// --- new codes and ids ---
// One more than the largest numeric code of the column ("1" for an empty table).
QString NewBasicCode(const QString &Table, const QString &CodeFld);
QString NewItemTypeCode();
QString NewUnitCode();
// The next store id of a branch: "1", the branch in two digits and a two-digit serial
// (the first store of branch 3 is 10301), taken race-free; 0 when it cannot be taken.
qint64 NewStoreId(int BranchId);
// One more than the largest numeric store code of the branch, else the branch times 100
// plus 1 in at least three digits ("101", "301", "1201").
QString NewStoreCode(int BranchId);

// --- table views of the master-data windows ---
bool OpenTable_Props(TAbstractTable *Table);
bool OpenTable_Labels(TAbstractTable *Table);
bool OpenTable_Units(TAbstractTable *Table);
bool OpenTable_ItemsCc(TAbstractTable *Table);
// Own stores only, and only the user's branch for a user bound to one.
bool OpenTable_Stores(TAbstractTable *Table);
bool OpenTable_ItemTypes(TAbstractTable *Table);
bool OpenTable_ItemGroups(TAbstractTable *Table);

// --- lists (the text of each line with its id as data; the result is the count) ---
int LoadList_Deviance(TSimpleStringList &List);
int LoadList_ItemUnits(TSimpleStringList &List, quint32 ItemId);
// Code, name and first report-unit price of the category's items, joined by tabs.
int LoadList_CatItemsComp(quint32 CategoryId, TSimpleStringList &List);
int LoadList_CatItems(quint32 CategoryId, TSimpleStringList &List);
// Kind 0: the company's own stores, 1: consignment stores held at customers.
int LoadList_Stores(TSimpleStringList &List, int Kind);
// Direction 0: the stores that sent to the store, 1: the stores it sent to.
int LoadList_StoresTransfared(TSimpleStringList &List, int StoreId, int Direction);

// --- items ---
QString GetItemSort(const QString &Alias);
// The item that has the serial number: its id (0 when none) with its code and Arabic name.
quint32 FindItemBySerialNo(const QString &Serial, QString &ItemCode, QString &ItemName);
// The item's name in the working language, at most 40 characters.
QString ItemGetName(quint32 ItemId);
quint32 ItemGetId(const QString &ItemCode);
QString GetFreezItemsSql();
bool ItemFreez(quint32 ItemId);
// IdList: item ids separated by commas; anything that is not a list of numbers is refused.
bool ItemUnFreez(const QString &IdList);
// Every item of the category takes the category's stored VAT.
bool ApplayItemsVat(quint32 CategoryId);

// --- property values ---
// Code, Arabic name, Latin name and id of the property's values.
std::unique_ptr<TMemoryRecordSet> LoadPValuesData(quint32 PropId);
// Inserts or updates every changed row in one transaction: all of them or none. A text
// longer than its column fails the save; TooLong then names that column.
bool SavePValuesData(TMemoryRecordSet *RecordSet, quint32 PropId, QString *TooLong = nullptr);
bool DeletePValue(quint32 PropValueId);
// A new value of the property with an empty code; its id, 0 on failure.
quint32 AddPropValue(quint32 PropId, const QString &NameA, const QString &NameL);

// --- transfers ---
std::unique_ptr<TMemoryRecordSet> LoadTransfareDiff(qint64 DocId);
// The notes (column 5) of the changed rows by their DetId (column 6), all or none.
bool SaveTransfareDiff(TAbstractRecordSet *RecordSet);
bool MarkTransfareDiffAsTreated(int State, qint64 DocId);
QString GetTransReviewSql(int Store1, int Store2, int StateId);
QString GetRepStoreTransfareSql(int FromStore, int ToStore, int FromDate, int ToDate);

// --- opening stock ---
// Posts every opening-stock document and ends the stores' opening stage, in one transaction.
bool Stores_EndStartup();

// --- report and notice statements ---
// The item movement card's conditions filled into a script's text.
QString MakeStoresSqlX(const QString &Sql, quint32 ItemId, int StoreId, int FromDate, int ToDate, int FlagId,
                       bool ConvDates);
QString MakeStoresSql(const QString &ScriptName, quint32 ItemId, int StoreId, int FromDate, int ToDate, int FlagId,
                      bool ConvDates);
QString GetItemTransSql(quint32 ItemId, int StoreId, int FromDate, int ToDate);
QString GetRepStoreItemsTrans(int StoreId, int FromDate, int ToDate, int FlagId, int Kind);
QString GetItemsSql(const QString &ItemCond);
QString GetUnitsSql();
QString GetGroupsSql();
QString GetItemsTransTotSql(const QString &Items, int FlagId, int StoreId, int FromDate, int ToDate);
QString GetItemsTransSql(const QString &ItemCond, int StoreId, int FromDate, int ToDate, bool AllItems);
// The same totals over a consignment store (StoreId 0: every consignment store), on the
// same statement; the period and "all items" as for the own stores.
QString GetItemsTransSqlConsig(const QString &ItemCond, int StoreId, int FromDate = 0, int ToDate = 0,
                               bool AllItems = false);
// Fills Stores with the store columns' captions (each with its store id) and answers the
// report's statement.
QString GetRepItemsStocksSql(const QString &ItemCond, TSimpleStringList &Stores);
QString GetRepItemsExpireSql(int StoreId, int FromDate, int ToDate);
QString GetRepBranchItemsValSql(int BranchId, const QString &ItemIds, bool UseBarcode);
QString GetRepStoreItemsValSqlX(int StoreId, const QString &ItemCond, int ToDate, bool UseBarcode);
QString GetRepItemStoresStockSql(quint32 ItemId);
QString GetRepItemStoresStockWithPriceSql(quint32 ItemId);
QString GetReorderSql(int StoreId);
QString GetItemsReorderNotifySql(int StoreId);
bool GetReorderCount(int StoreId);
// The expiry notice looks ahead "ExpireNotifyPeriod" days (20 when unset or not a number).
QString GetItemsExpireNotify();
int GetExpireCount();

// The text of a named script with "$LangChar" filled; empty when it is missing.
QString GetScript(const QString &Name);

// Brings the stock and cost of an item up to date from its lines that wait for costing
// (IsDirty 1); installed by the stock rebuilder, empty until then. Windows that change
// lines of stored documents (the items errors wizard) call it after their change, which
// marks the lines either way.
extern std::function<bool(quint32 ItemId)> RebuildItemStockHook;

} // namespace StoreEngine

class TDbObject;
// The master-data columns, the label designs table and the window texts an older database
// lacks (start-up step "TStoreModule.UpgradeMasterData", run on every start).
bool UpgradeStoresMasterData(TDbObject *Db);
