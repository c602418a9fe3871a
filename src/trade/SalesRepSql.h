#pragma once

// The statements of the sales and purchases reports. Each report runs one named statement
// of the named-SQL library; a builder here reads it, fills its "$Name" placeholders with
// condition fragments made from the user's choices and returns the finished text. Nothing
// here runs a statement (except the statement fund): a missing named statement gives an
// empty or partial text, which the report window runs and reports like any failure.
//
// Every value that reaches a statement is a number or one of the program's own fragments;
// the only texts from outside are item-filter templates, which are the program's own SQL.

#include <QString>
#include <QStringList>

#include "foundation/Money.h"

class TSimpleStringList;

namespace SalesEngine {

// ---- condition makers ---------------------------------------------------------------------------

// Fills "$BranchCond", "$DateCond", "$PayCond", "$CustCond", "$FlagCond", then "$FromDate" and
// "$ToDate" of Sql. Dates are day numbers (0: not given), converted from Hijri when IsHijri
// and the Hijri setting are on; equal dates give " AND (d.DocDate = N)". A branch, pay type
// or flag above 0 and a customer other than 0 add their condition. Other placeholders stay.
QString MakeSalesSqlX(const QString &Sql, int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId,
                      int FlagId, bool IsHijri);
// The same on the named statement Name ("$LangChar" already the working language's letter).
QString MakeSalesSql(const QString &Name, int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId,
                     int FlagId, bool IsHijri);
// The purchases twins: "$SuppCond" in place of "$CustCond".
QString MakePurchasesSqlX(const QString &Sql, int FromDate, int ToDate, int BranchId, int PayType, qint64 SuppId,
                          int FlagId, bool IsHijri);
QString MakePurchasesSql(const QString &Name, int FromDate, int ToDate, int BranchId, int PayType, qint64 SuppId,
                         int FlagId, bool IsHijri);

// The branch activity summary (one row of 18 amounts).
QString GetSqlWorkSummary(int FromDate, int ToDate, int BranchId);
// The customer's balance before the period that "SaleRepCustStatment2" leaves in "@p" on the
// working connection (run that statement first).
Money GetRepCustStatmentSql2_FundOnly();

// ---- sales report builders ----------------------------------------------------------------------

QString GetRepCustsSql(int BranchId);
// OrderField 0..9 (clamped): "DocDate", "ItemCode", "ItemName", "PPrice", "SPrice", "Discount",
// "DiscP", "SalePrice", "Profit", "ProfitP"; 10 "Vat" and 11 "SaleVat".
QString GetRepManItemsSql(int FromDate, int ToDate, int BranchId, int ManId, int OrderField, bool Descending);
// ItemFilter: the stores' item filter with "$Fields", "$MoreJoins", "$MoreConds", "$LangChar".
QString GetRepPListSql(int PriceIndex, int UnitNo, const QString &ItemFilter);
QString GetRepDeletedDocsSql(int FromDate, int ToDate, int BranchId, int ManId);
QString GetRepCashierUnPostedSales(int ManId);
QString GetRepCashierUnPostedSalesTotal(int ManId);
QString GetRepCashierUnPostedItems(int ManId);
// The report design named by the setting "ItemsRep" (0 when none).
int GetRepCashierUnPostedItemsId();
// Effect: 0 both, 1 sales, 2 returns.
QString GetRepSalesTransSql(int FromDate, int ToDate, int BranchId, int StoreId, int ManId, int PayType, int Effect,
                            int FlagId);
QString GetRepCustSalesTransSql(int FromDate, int ToDate, int BranchId, qint64 CustId, int PayType, int Effect,
                                int FlagId);
QString GetRepItemCcTransSql(int FromDate, int ToDate, int BranchId, int MainType, int CcId);
// SaleCond: the program's own condition fragment.
QString GetRepSalesTotalGeneralSql(int FromDate, int ToDate, const QString &SaleCond, int PayType);
QString GetRepSalesTotalSql(int FromDate, int ToDate, int BranchId, int PayType);
QString GetRepSaleOrdersSql(int FromDate, int ToDate, int BranchId, int FlagId, qint64 CustId);
QString GetRepSalesBranchesSql(int FromDate, int ToDate, int PayType);
QString GetRepSalesProfitSql(int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId);
QString GetRepSalesProfitCustSql(int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId);
QString GetRepCustItemsSql(int FromDate, int ToDate, int Effect, int PayType, qint64 CustId, int FlagId);
QString GetRepCustItemSql(int FromDate, int ToDate, int ItemId, qint64 CustId);
QString GetRepItemSalesSql(int FromDate, int ToDate, int BranchId, int ManId, int PayType, const QString &ItemFilter);
// Order: 0 quantity, 1 sales, 2 profit.
QString GetRepItemsTopSalesSql(int FromDate, int ToDate, int BranchId, int Order, int RowCount,
                               const QString &ItemFilter);
QString GetRepItemSalesTransSql(int FromDate, int ToDate, int BranchId, int PayType, const QString &ItemFilter);
QString GetRepCustSalesSql(int FromDate, int ToDate, int BranchId, int PayType);
QString GetRepItemCustsSql(int FromDate, int ToDate, int ItemId, int PayType);
QString GetRepCustStatmentSql(int FromDate, int ToDate, qint64 CustId, bool WithCash, int BranchId,
                              bool ByPersonalCode);
QString GetRepCustStatmentSql2(int FromDate, int ToDate, qint64 CustId, bool WithCash, int BranchId);
// The customer's balance before FromDate under the statement's branch and cash conditions, by
// a statement of its own (one value).
QString GetRepCustOpeningSql(int FromDate, qint64 CustId, bool WithCash, int BranchId);
QString GetRepCustTransSql(int FromDate, int ToDate, qint64 CustId, int RepType, int BranchId, int FlagId);
QString GetRepCustPaymentsSql(int FromDate, int ToDate, qint64 CustId, int BranchId);
// CustomersCond: the program's own condition fragment.
QString GetRepCustsTransTotGeneralSql(int FromDate, int ToDate, const QString &CustomersCond, int BranchId,
                                      bool NonZero);
QString GetRepCustsTransTotSql(int FromDate, int ToDate, int BranchId, int TypeId, int ManId, bool NoCashCust,
                               bool NonZero);
QString GetRepCustsTransTotRgnSql(int FromDate, int ToDate, int RgnId, int ManId, bool NonZero);
// CustCond: the program's own condition fragment.
QString GetRepDebtLifeSql(const QString &CustCond);
QString GetRepCustDebtLifeSql(qint64 CustId);
// The customers of a salesman (ManId above 0, any branch) or of a branch, the customers of
// every branch (branch 0) among them.
QString GetRepDebtLifeSql(int BranchId, int ManId);
// Layout 0..10 of GetRepSalesmenCollectRepType; HasDet 1 adds the order code.
QString GetRepSalesmenCollectTree(int FromDate, int ToDate, int PeriodType, int Layout, int HasDet);
// The 11 layouts with their parts named in the working language.
void GetRepSalesmenCollectRepType(QStringList &List);
QString GetRepManCollectSql(int FromDate, int ToDate, int ManId);
// List receives the collection commission slices' column names.
QString GetRepMenCollectCommSql(int FromDate, int ToDate, int BranchId, TSimpleStringList *List, int MainType = 0);
QString GetRepMenSalesCommSql(int FromDate, int ToDate, int BranchId, int MainType = 1);
QString GetRepManCommissionSql(int FromDate, int ToDate, int ManId);
QString GetRepManDiscountSql(int FromDate, int ToDate, int ManId);
QString GetRepManSalesSql(int FromDate, int ToDate, int ManId);
QString GetRepManSalesSqlCash(int FromDate, int ToDate, int ManId);
// MoreCond: the program's own condition fragment.
QString GetRepBaseItemsProfitsSql(const QString &ItemFilter, int FromDate, int ToDate, int BranchId,
                                  const QString &MoreCond);
QString GetRepItemsProfitsSql(const QString &ItemFilter, int FromDate, int ToDate, int BranchId, int Effect);
QString GetRepCatItemsProfitsSql(int FromDate, int ToDate, int BranchId, int CatId, int Effect);
QString GetItemRevAvgProfitSql(int FromDate, int ToDate, int ItemId, int StoreId);
QString GetRepItemsNoSalesSql(int FromDate, int ToDate, int StoreId, const QString &ItemFilter);

} // namespace SalesEngine

namespace PurchEngine {

// ---- purchases report builders ------------------------------------------------------------------

QString GetRepSuppsSql();
QString GetRepSuppStatmentSql(int FromDate, int ToDate, qint64 SuppId, int BranchId, bool WithCash);
// Effect: 0 both, 1 purchases, 2 returns.
QString GetRepPurchasesTransSql(int FromDate, int ToDate, int BranchId, int StoreId, int PayType, int Effect,
                                int FlagId);
QString GetRepSuppsTransTotSql(int FromDate, int ToDate, int BranchId, int TypeId, int ManId, bool NonZero);
QString GetRepSuppItemsSql(int FromDate, int ToDate, int Effect, int PayType, qint64 SuppId, int FlagId);
QString GetRepSuppItemSql(int FromDate, int ToDate, int ItemId, qint64 SuppId);
QString GetRepItemPurchsSql(int FromDate, int ToDate, int BranchId, int PayType, const QString &ItemFilter);
QString GetRepSuppPurchsSql(int FromDate, int ToDate, int BranchId, int PayType, int FlagId);
QString GetRepPurchaseOrdersSql(int FromDate, int ToDate, int BranchId, int FlagId, qint64 SuppId);
QString GetRepAddsSql(int FromDate, int ToDate);
QString GetRepAddTransSql(int FromDate, int ToDate, int AddId);
// The documents of the period with one amount field per addition type in use.
QString GetRepDocAddsSql(int FromDate, int ToDate);
// Kind: 0 all, 1 and 2 nothing, 3 sales, 4 purchases, 5 safes, 6 expenses.
QString GetRepVatTransSql(int FromDate, int ToDate, int Kind, bool NoPrev);
QString GetRepVatTrans2Sql(int FromDate, int ToDate, int MainType, bool Returns, bool ZeroVat);
QString GetRepVatTotalSql(int FromDate, int ToDate);

} // namespace PurchEngine
