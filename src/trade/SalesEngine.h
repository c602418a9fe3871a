#pragma once

// Small database tasks of sales and purchases that windows and reports of several areas
// share: new codes and ids of master records, branch conditions, the table views of the
// master-data windows, id/name lists for combo boxes and filters, customer look-ups and
// balances, the commission, discount and debt-life slices, customers under the discount
// slices and under salesmen, opening balances of customers, and a few statements.
//
// Everything runs on the application engine's working database and keeps nothing between
// calls. Nothing raises: a failed query gives an empty list (count 0), an empty text, 0 or
// false, and the engine reports the error as it reports every error. Typed text reaches
// SQL only escaped (or, for id lists, only when it is a list of whole numbers).

#include <QString>
#include <memory>
#include <vector>

#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"

class TAbstractTable;
class TAbstractRecordSet;
class TBiRecord;
class TMemoryRecordSet;

// A commission slice (also a debt-life slice, which has no commission).
struct TCollectComSliceItem
{
    quint32 SliceId = 0;
    QString SliceNameA;
    QString SliceNameL;
    int MinPeriod = 0;
    int MaxPeriod = 0;
    Money Commission;
    quint8 CommType = 0;
    // The kind the list was loaded for: 0 collection, 1 sales.
    quint8 MainType = 0;
};

// A customer discount slice.
struct TDiscountSliceItem
{
    quint32 SliceId = 0;
    QString SliceNameA;
    QString SliceNameL;
    int MinValue = 0;
    int MaxValue = 0;
    float Percent = 0;
};

using TCommSliceList = std::vector<std::unique_ptr<TCollectComSliceItem>>;
using TDiscountSliceList = std::vector<std::unique_ptr<TDiscountSliceItem>>;

namespace SalesEngine {

// Slice names are at most this long; a longer one is refused by the saves.
constexpr int SliceNameLen = 40;

// A comma list of whole numbers ("12, 15,7") as it may stand in an IN list ("12,15,7");
// empty for anything else.
QString IdList(const QString &Ids);

// --- new codes and ids ---
// One more than the largest numeric code of the column ("1" for an empty table; "9" and
// "10" give "11"). Empty for a table or column name that is not a plain name.
QString NewBasicCode(const QString &Table, const QString &CodeFld);
QString NewSalRegionCode();
// The next customer code of a branch and type (the customers' own rule).
QString NewCustCode(int BranchId, int CustTypeId);
// A new customer id under the prefix (the customers window passes its branch), taken
// race-free; 0 when none can be taken.
qint64 NewCustId(int Prefix);
// One more than the largest numeric code of the branch's workers of that kind; the first
// is branch x 100 + 1 (branch 3: "301").
QString NewWorkerCode(int BranchId, int WtypeId);
// One more than the largest numeric supplier code.
QString NewSuppCode();
// Whether a customer (MainType 1) or supplier (2) other than ExceptId holds Code in the
// branch, hidden system parties (the cash customer and supplier) included: the code the
// unique key would refuse.
bool PartyCodeTaken(int MainType, int BranchId, const QString &Code, quint32 ExceptId);

// --- branch conditions and sorts ---
// For a user bound to branch B: " AND (BranchId=B)" when OnlyBranch, else
// " AND ((BranchId=0) OR (BranchId=B))" (0 is every branch). Nothing for a branches
// manager.
void AppendBranchCond(bool OnlyBranch, QString &Sql);
// By the length of the code, then the code, so that numeric codes sort by value.
QString GetCustSort(const QString &Alias = QString());

// --- table views of the master-data windows (true when the view opened) ---
bool OpenTable_SalRegions(TAbstractTable *Table);
bool OpenTable_SalesMenByType(TAbstractTable *Table, int WType, int BranchId);
bool OpenTable_SalesMen(TAbstractTable *Table, int BranchId);
bool OpenTable_Cashiers(TAbstractTable *Table, int BranchId);
bool OpenTable_CustGroups(TAbstractTable *Table);
bool OpenTable_CustTypes(TAbstractTable *Table);
bool OpenTable_Adds(TAbstractTable *Table);
bool OpenTable_Cuts(TAbstractTable *Table);
// Customers of a type (every customer for type 0) of the user's branch and every branch;
// Empty opens the view with no rows (for adding one customer).
bool OpenTable_Custs(TAbstractTable *Table, int TypeId, bool Empty = false);
bool OpenTable_CustsPopUp(TAbstractTable *Table, int TypeId);
// Filter and Sort are the program's own texts.
bool OpenTable_Suppliers(TAbstractTable *Table, const QString &Filter, const QString &Sort);
bool OpenTable_Supps(TAbstractTable *Table);
bool OpenTable_VatSlices(TAbstractTable *Table);
// The customer field list of the customer views (31 fields).
QString CustomerFields();

// --- lists: a name per line (current language) with the row's id as data; the count ---
int LoadList_SalesTypes(TSimpleStringList &List);
int LoadList_ItemsCc(TSimpleStringList &List);
int LoadList_SalesPaymentMethods(TSimpleStringList &List);
int LoadList_PaymentColumns(TSimpleStringList &List);
int LoadList_CustGroups(TSimpleStringList &List);
int LoadList_SaleRegions(TSimpleStringList &List);
int LoadList_CustTypesAll(TSimpleStringList &List);
int LoadList_CustTypes(TSimpleStringList &List);
int LoadList_DebtLifeCols(TSimpleStringList &List);
int LoadList_PriceLists(TSimpleStringList &List);
int LoadList_InvPayTypes(TSimpleStringList &List);
int LoadList_DocAddsCutsFlags(TSimpleStringList &List, bool SystemOnlyExcluded);
// The cached salesmen (Kind 1) or cashiers (Kind 0) of the branch (every branch for
// BranchId <= 0; workers of every branch belong to each); a worker of every branch shows
// as "code / name".
int LoadList_SalesMen(TSimpleStringList &List, int BranchId, int Kind, bool IncludeSystem);
int LoadList_SalesMenByType(TSimpleStringList &List, int BranchId, int WType, bool IncludeSystem);
// "All" (id 0) first, then the branch's salesmen without system workers (none for
// BranchId <= 0).
int LoadList_RepSalesMen(TSimpleStringList &List, int BranchId);
// Each text is "branch id=name".
int LoadList_SalesSupervisorsX(TSimpleStringList &List, int BranchId);
// The men who have sales documents of the branch in that posting state.
int LoadList_SalesMenPost(TSimpleStringList &List, int BranchId, int WType, int Post);
int LoadList_SalesMenAll(TSimpleStringList &List, int BranchId, int WType);
int LoadList_StructureType(TSimpleStringList &List);
int LoadList_PurchaseTypes(TSimpleStringList &List);
int LoadList_SuppTypes(TSimpleStringList &List);
int LoadList_PurchaseMen(TSimpleStringList &List, int BranchId);
int LoadList_DocAdds(TSimpleStringList &List);
int LoadList_UsedAdds(TSimpleStringList &List);

// --- customer look-ups and balances ---
// By id when Id is above 0, else by a text that is the code, identity number, phone or
// fax of a customer of the user's branch or of every branch. True with the customer's id,
// code and name (current language).
bool CustGetBase(quint32 &Id, QString &Code, QString &Name, bool ConsignmentOnly = false);
bool CustGetBase(TBiRecord &Rec, bool ConsignmentOnly = false);
QString CustGetName(qint64 CustId);
// The id of the customer of the user's branch with that code (at most 13 characters);
// 0 when none.
quint32 CustGetId(const QString &Code);
// The balance (credit minus debit) up to a date.
Money GetCustPrevBalance(int ToDate, qint64 CustId);

// --- slices (the caller owns the lists) ---
int LoadList_CommSlices(TCommSliceList &List, int BranchId, int MainType);
// Replaces the branch's slices of that kind by the list, in one transaction: all or none.
bool SaveList_CommSlices(const TCommSliceList &List, int BranchId, int MainType);
int LoadList_DiscountSlices(TDiscountSliceList &List, int BranchId);
bool SaveList_DiscountSlices(const TDiscountSliceList &List, int BranchId);
int LoadList_DebtLife(TCommSliceList &List);
bool SaveList_DebtLife(const TCommSliceList &List);
QString GetCustomersDiscTypeSql(int BranchId, int TypeId);
// Ids: customer ids separated by commas; anything else is refused.
bool SetCustomersDiscType(const QString &Ids, bool Apply);

// --- customers of salesmen ---
QString GetSaleManCustomersSql(int BranchId, int TypeId);
bool SetCustomersMan(int ManId, const QString &Ids);
// The first salesman (Kind 1) or cashier (Kind 0) the user may use: its id with its code
// and name; 0 and empty texts when none.
quint32 GetUserSalesman(QString &Code, QString &Name, int Kind);

// --- customer opening balances ---
// Columns: id, code, name, debit part (what the party owes), credit part. The parties of the
// branch and those of every branch (0); with branch 0, every party of the type.
QString GetCustStartupSql(int BranchId, int TypeId);
// Writes PrevFund = credit - debit of every changed row in one transaction; the changed
// marks are cleared when it committed.
bool SaveData_CustStartUp(TMemoryRecordSet *RecordSet);

// --- other ---
bool CheckCustLink(qint64 CustId, const QString &Code, const QString &NameA, const QString &NameL, int Kind = 1);
bool CheckSuppLink(qint64 SuppId, const QString &Code, const QString &NameA, const QString &NameL);
// Target 1: every item category, 2: every item takes that VAT percent.
bool ApplyStoreVAT(int Target, double Vat);
// The movements of a serial number.
QString GetItemSerialTransSql(const QString &Serial);
// The unit query of sale lines that take the cost of the store ("SalGlobalItemCost"): the
// store's moving-average cost of a base unit times the unit's factor, the unit's own cost
// where the store has no row, and the net stock in the unit. "$StoreId" and "$Cond" are
// left to the caller.
QString GlobalCostUnitSqlTemplate();

} // namespace SalesEngine
