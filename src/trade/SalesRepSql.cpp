/*
 * Turns the choices of a report (dates, branch, store, pay type, party, flag, effect) into the
 * text of one SQL statement for sales or purchases. A builder takes a named statement with "$Name"
 * places, fills the places only it knows, and usually hands the text to a maker, which fills the
 * common conditions and last the two dates. The order matters: a place filled before the maker is
 * gone when the maker looks for it, and a place the maker does not know survives and can be filled
 * after it. The caller runs the finished text, but a few builders first run a small query of their
 * own to get an id or the columns of the statement. Nothing is kept between calls; the shared
 * inputs are the document helper, the application engine, the branch cache and the Hijri setting.
 */
#include "trade/SalesRepSql.h"

#include <QVariant>
#include <algorithm>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/dates/HijriCalendar.h"
#include "trade/SalesEngine.h"
#include "trade/TradeSql.h"

namespace SalesEngine {

namespace {

// The dates of a report, converted from Hijri when asked and the Hijri setting is on.
void convertDates(int &FromDate, int &ToDate, bool IsHijri)
{
    // Both are needed: the caller says the dates may be Hijri, the setting says the program works
    // in Hijri. The VAT reports pass false, so their dates are never converted here.
    if (!IsHijri || !IsHijriDate)
        return;
    // 0 means an open end, not a day, so it must stay 0 and is kept away from the conversion.
    if (FromDate > 0)
        FromDate = Date_H2J(FromDate);
    if (ToDate > 0)
        ToDate = Date_H2J(ToDate);
}

// Gives a fragment that still holds "$FromDate" and "$ToDate"; makeSql puts it into the statement
// first and fills the numbers in a second pass. A date of 0 or less leaves that side open, so 0
// and 0 give an empty text and 45000 and 0 give only the lower bound.
QString dateCond(int FromDate, int ToDate, const QString &Field)
{
    // One day becomes an equality. The test for a positive date keeps 0 and 0 from turning into a
    // search for day 0.
    if (FromDate > 0 && FromDate == ToDate)
        return QStringLiteral(" AND (%1 = $FromDate)").arg(Field);
    QString c;
    if (FromDate > 0)
        c = QStringLiteral(" AND (%1 >= $FromDate)").arg(Field);
    if (ToDate > 0)
        c += QStringLiteral(" AND (%1 <= $ToDate)").arg(Field);
    return c;
}

// The common conditions of both makers; PartyName is "$CustCond" or "$SuppCond". The
// fragments carry their numbers; only "$FromDate" and "$ToDate" are filled afterwards, so a
// "$CustId" of the statement stays for its builder.
QString makeSql(const QString &Sql, int FromDate, int ToDate, int BranchId, int PayType, qint64 PartyId, int FlagId,
                bool IsHijri, const QString &PartyName)
{
    // Must come first: dateCond compares the two dates and the last fill writes them, and both
    // need the converted numbers.
    convertDates(FromDate, ToDate, IsHijri);
    const QString branch = BranchId > 0 ? QStringLiteral(" AND (d.BranchId=%1)").arg(BranchId) : QString();
    const QString pay = PayType > 0 ? QStringLiteral(" AND (ds.PayType=%1)").arg(PayType) : QString();
    // The party is tested against 0 where the other choices are tested for being above 0, so a
    // negative id still makes a condition, while a branch of -1 makes none. Customers and
    // suppliers are both found in ds.CustId.
    const QString party = PartyId != 0 ? QStringLiteral(" AND (ds.CustId=%1)").arg(PartyId) : QString();
    const QString flag = FlagId > 0 ? QStringLiteral(" AND (d.FlagId=%1)").arg(FlagId) : QString();
    // Names and values pair by position, so the two lists have to change together. An empty
    // fragment is filled in as well, which removes the place from the statement when the choice is
    // not set.
    const QString conds = SFormat(Sql, QStringLiteral("$BranchCond,$DateCond,$PayCond,") + PartyName + QStringLiteral(",$FlagCond"),
                                  {SqlRaw(branch), SqlRaw(dateCond(FromDate, ToDate, QStringLiteral("d.DocDate"))),
                                   SqlRaw(pay), SqlRaw(party), SqlRaw(flag)});
    // A second pass because the places come out of the date fragment that the first pass has just
    // put in. It also fills a "$FromDate" or "$ToDate" that the statement carries itself; an open
    // date is then written there as 0.
    return SFormat(conds, QStringLiteral("$FromDate,$ToDate"), {FromDate, ToDate});
}

} // namespace

// Fills "$CustCond" with the party condition. A "$SuppCond" in the statement would be left
// standing, so a statement has to go to the maker that matches its party place, or have that place
// filled beforehand.
QString MakeSalesSqlX(const QString &Sql, int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId,
                      int FlagId, bool IsHijri)
{
    return makeSql(Sql, FromDate, ToDate, BranchId, PayType, CustId, FlagId, IsHijri, QStringLiteral("$CustCond"));
}

QString MakeSalesSql(const QString &Name, int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId,
                     int FlagId, bool IsHijri)
{
    return MakeSalesSqlX(TradeNamedSql(Name), FromDate, ToDate, BranchId, PayType, CustId, FlagId, IsHijri);
}

// Differs from the sales maker only in the party place, "$SuppCond". The supplier id is still
// compared with ds.CustId, and the pay type, flag, branch and date conditions are the same ones.
QString MakePurchasesSqlX(const QString &Sql, int FromDate, int ToDate, int BranchId, int PayType, qint64 SuppId,
                          int FlagId, bool IsHijri)
{
    return makeSql(Sql, FromDate, ToDate, BranchId, PayType, SuppId, FlagId, IsHijri, QStringLiteral("$SuppCond"));
}

QString MakePurchasesSql(const QString &Name, int FromDate, int ToDate, int BranchId, int PayType, qint64 SuppId,
                         int FlagId, bool IsHijri)
{
    return MakePurchasesSqlX(TradeNamedSql(Name), FromDate, ToDate, BranchId, PayType, SuppId, FlagId, IsHijri);
}

// The three zeros are pay type, customer and flag: none of them adds a condition, so only the
// dates and the branch narrow the summary.
QString GetSqlWorkSummary(int FromDate, int ToDate, int BranchId)
{
    return MakeSalesSql(QStringLiteral("SqlWorkSummary"), FromDate, ToDate, BranchId, 0, 0, 0, true);
}

// @p is a user variable of the database connection. The statement that assigns it must already
// have run on the connection of FDocHelper, and a later assignment replaces the value. Without a
// helper the result is an empty Money.
Money GetRepCustStatmentSql2_FundOnly()
{
    return FDocHelper ? TradeMoneyValue(FDocHelper, QStringLiteral("SELECT @p")) : Money();
}


// ---- sales report builders ----------------------------------------------------------------------

namespace {

// The position in these tables is the Effect choice of the reports: 0 takes both directions, 1 the
// documents stored with -1 (sales), 2 those with +1 (returns). Entry 0 has to stay the widest one,
// because pick falls back to it for an unknown index.
const char *const SalesEffectTrans[] = {"ds.Effect<>0", "ds.Effect=-1", "ds.Effect=1"};
const char *const SalesEffectItems[] = {"(ds.Effect<>0)", "(ds.Effect=-1)", "(ds.Effect=1)"};
const char *const SalesLineEffect[] = {"", "AND (dd.Effect=-1)", "AND (dd.Effect=1)"};
const char *const TopSalesOrder[] = {"Qty", "Sale", "Profit"};
// The position is the OrderField number that callers pass, so a new column cannot be put in the
// middle without changing what existing numbers mean. GetRepManItemsSql clamps to 0..9 and must
// follow if the length changes.
const char *const ManItemsOrder[] = {"DocDate", "ItemCode", "ItemName", "PPrice", "SPrice",
                                     "Discount", "DiscP", "SalePrice", "Profit", "ProfitP"};
// $B is the branch, $S the salesman, $P the period and $C the customer, from the outer level to
// the inner. GetRepSalesmenCollectTree and GetRepSalesmenCollectRepType use the same positions, so
// the text a user picks and the layout that is built stay in step only through this order.
const char *const CollectLayouts[] = {"$B/$S", "$B/$S/$P", "$B/$S/$C", "$B/$P", "$B/$P/$S", "$B/$P/$C",
                                      "$B/$C", "$B/$C/$P", "$P/$B", "$P/$B/$S", "$P/$B/$C"};

// An entry of a fixed fragment table; an index outside it takes the first entry.
template <size_t N>
QString pick(const char *const (&Table)[N], int Index)
{
    // The sign is tested before the cast, since a negative index cast to size_t would turn into a
    // huge number. N comes from the array itself, so a longer table needs no change here.
    return QString::fromLatin1(Table[Index >= 0 && size_t(Index) < N ? size_t(Index) : 0]);
}

QString fill(const QString &Sql, const QString &Ids, const TConstArray &Vals)
{
    return SFormat(Sql, Ids, Vals);
}

QString named(const QString &Name)
{
    return TradeNamedSql(Name);
}

// The item filter of the stores as a sub-select of item ids.
QString itemCond(const QString &ItemFilter)
{
    // The statement around it wants a single column, so "$Fields" becomes the item id and the
    // joins, extra conditions and language letter become empty. A filter with none of these places
    // passes as it is; GetRepCatItemsProfitsSql relies on that.
    return fill(ItemFilter, QStringLiteral("$Fields,$MoreJoins,$MoreConds,$LangChar"),
                {SqlRaw(QStringLiteral("si.ItemId")), SqlRaw(QString()), SqlRaw(QString()), SqlRaw(QString())});
}

QString itemSort(const QString &Alias = QString())
{
    return TAppEngine::GetItemSort(Alias);
}

QString custSort()
{
    return GetCustSort();
}

// A store condition in the branch condition's place (the maker then gets branch 0).
QString storeInBranchCond(const QString &Sql, int StoreId)
{
    // Without a store the place stays in the statement, and the maker fills it with the branch
    // condition. With store 7 it already reads " AND (d.StoreId=7)", and the maker finds no branch
    // place left.
    if (StoreId <= 0)
        return Sql;
    return fill(Sql, QStringLiteral("$BranchCond"), {SqlRaw(QStringLiteral(" AND (d.StoreId=%1)").arg(StoreId))});
}

// For statements whose pay place is filled before the maker; their builders then pass pay type 0
// to it. The column and the rule (above 0 only) are the same as in makeSql.
QString payCond(int PayType)
{
    return PayType > 0 ? QStringLiteral(" AND (ds.PayType=%1) ").arg(PayType) : QString();
}

// A date condition filled at once: dates converted when the Hijri setting is on, a to-date
// of 0 is today.
QString filledDateCond(int FromDate, int ToDate, const QString &Field)
{
    // For statements that do not go through the maker, so the numbers are written at once. The
    // conversion comes before today's number is put in, which therefore is not converted. With 0
    // and 0 and today as day 45000 the result is " AND (d.DocDate <= 45000)": unlike dateCond, the
    // upper bound is never missing.
    convertDates(FromDate, ToDate, true);
    if (ToDate <= 0)
        ToDate = WorkDayNumber();
    QString c;
    if (FromDate > 0)
        c = QStringLiteral(" AND (%1 >= %2)").arg(Field, QString::number(FromDate));
    return c + QStringLiteral(" AND (%1 <= %2)").arg(Field, QString::number(ToDate));
}

// Runs a statement whose result is itself a piece of SQL, such as the columns of the commission
// slices, to be put into another statement. No engine or a blank statement gives an empty piece.
QString evaluated(const QString &Sql)
{
    TAppBaseEngine *e = CurrentAppEngine();
    return e && !Sql.trimmed().isEmpty() ? e->EvaluateSql(Sql) : QString();
}

QString repText(const QString &Key, const QString &Default)
{
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
    return t.isEmpty() ? Default : t;
}

// The maker leaves "$ManId" alone, so it can be filled afterwards. Branch, pay type, customer and
// flag are all 0: the period is the only common condition. The salesman id is written as given,
// and 0 drops nothing.
QString withManId(const QString &Name, int FromDate, int ToDate, int ManId)
{
    return fill(MakeSalesSql(Name, FromDate, ToDate, 0, 0, 0, 0, true), QStringLiteral("$ManId"), {ManId});
}

} // namespace

// Branch 3 gives " AND (BranchId IN (0, 3))" and branch 0 gives no condition. "$BranchId" is
// filled in both cases, because the statement may hold the bare number apart from the condition.
QString GetRepCustsSql(int BranchId)
{
    // A customer of every branch (branch 0) belongs to each branch's list too.
    const QString branch = BranchId != 0 ? QStringLiteral(" AND (BranchId IN (0, %1))").arg(BranchId) : QString();
    return fill(named(QStringLiteral("SaleRepCusts")), QStringLiteral("$BranchCond,$Sort,$BranchId"),
                {SqlRaw(branch), SqlRaw(custSort()), BranchId});
}

QString GetRepManItemsSql(int FromDate, int ToDate, int BranchId, int ManId, int OrderField, bool Descending)
{
    QString sql = named(QStringLiteral("SaleRepManItems"));
    if (ManId > 0) {
        // The salesman takes the branch's place in the statement, so the chosen branch no longer
        // narrows the report and his documents count whatever their branch. Setting BranchId to 0
        // keeps the later call in line with that.
        sql = fill(sql, QStringLiteral("$BranchCond"), {SqlRaw(QStringLiteral(" AND (ds.ManId=%1)").arg(ManId))});
        BranchId = 0;
    }
    // 10 and 11 sort by the VAT and the amount with VAT; any other index is clamped to 0..9.
    const QString field = OrderField == 10   ? QStringLiteral("Vat")
                          : OrderField == 11 ? QStringLiteral("SaleVat")
                                             : pick(ManItemsOrder, qBound(0, OrderField, 9));
    // OrderField 3 with Descending gives "PPrice DESC", 11 gives "SaleVat ASC" when ascending, and
    // 12 is clamped to 9 and gives "ProfitP". The column name comes from fixed texts, never from
    // the caller.
    const QString order = field + (Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    sql = fill(sql, QStringLiteral("$OrderIdFld"), {SqlRaw(order)});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true);
}

QString GetRepPListSql(int PriceIndex, int UnitNo, const QString &ItemFilter)
{
    return fill(named(QStringLiteral("SaleRepPList")), QStringLiteral("$PriceIndex,$UnitNo,$ItemCond"),
                {PriceIndex, UnitNo, SqlRaw(itemCond(ItemFilter))});
}

// The makers have no salesman condition, so "$ManCond" is filled here first; a ManId of 0 or less
// leaves it empty and takes in every salesman.
QString GetRepDeletedDocsSql(int FromDate, int ToDate, int BranchId, int ManId)
{
    const QString man = ManId > 0 ? QStringLiteral(" AND (ManId=%1) ").arg(ManId) : QString();
    return MakeSalesSqlX(fill(named(QStringLiteral("SaleRepDeletedDocs")), QStringLiteral("$ManCond"), {SqlRaw(man)}),
                         FromDate, ToDate, BranchId, 0, 0, 0, true);
}

// The three cashier builders take no dates or branch, so they skip the maker and fill only the id.
// It is written as given: 0 is not read as "every cashier" by this code.
QString GetRepCashierUnPostedSales(int ManId)
{
    return fill(named(QStringLiteral("SaleRepCashierNotPostedSales")), QStringLiteral("$ManId"), {ManId});
}

QString GetRepCashierUnPostedSalesTotal(int ManId)
{
    return fill(named(QStringLiteral("SaleRepCashierNotPostedSalesTot")), QStringLiteral("$ManId"), {ManId});
}

QString GetRepCashierUnPostedItems(int ManId)
{
    return fill(named(QStringLiteral("SaleRepCashierNotPostedItems")), QStringLiteral("$ManId"), {ManId});
}

// Looks up the id of the report whose code stands in the "ItemsRep" setting. 0 means there is none
// to open: no helper, or no value found for that code.
int GetRepCashierUnPostedItemsId()
{
    if (!FDocHelper)
        return 0;
    // The setting is typed by an administrator: it reaches the statement escaped.
    const QVariant v = FDocHelper->GetValue(fill(QStringLiteral("SELECT RepId FROM admn_rep WHERE RepCode = '$RepCode' "),
                                                 QStringLiteral("$RepCode"),
                                                 {EscapeSqlText(TradeSetting(QStringLiteral("ItemsRep")))}));
    return v.isValid() ? v.toInt() : 0;
}

QString GetRepSalesTransSql(int FromDate, int ToDate, int BranchId, int StoreId, int ManId, int PayType, int Effect,
                            int FlagId)
{
    // The store goes in before anything else so that it wins over the branch. With store 7 and
    // branch 2 the statement asks for store 7 only.
    QString sql = storeInBranchCond(named(QStringLiteral("SaleRepSalesTrans")), StoreId);
    const QString man = ManId > 0 ? QStringLiteral(" AND (ds.ManId=%1)").arg(ManId) : QString();
    // The pay place is filled and the customer place emptied here, so the zeros given to the maker
    // for both have no further effect. The flag, the dates and, without a store, the branch are
    // still left to it.
    sql = fill(sql, QStringLiteral("$EffectCond,$PayCond,$ManCond,$CustCond"),
               {SqlRaw(pick(SalesEffectTrans, Effect)), SqlRaw(payCond(PayType)), SqlRaw(man), SqlRaw(QString())});
    return MakeSalesSqlX(sql, FromDate, ToDate, StoreId > 0 ? 0 : BranchId, 0, 0, FlagId, true);
}

// The customer goes into the statement as a bare "$CustId", not through "$CustCond", so an id of 0
// does not widen the report to every customer by dropping a condition.
QString GetRepCustSalesTransSql(int FromDate, int ToDate, int BranchId, qint64 CustId, int PayType, int Effect,
                                int FlagId)
{
    const QString sql = fill(named(QStringLiteral("SaleRepCustSaleTrans")), QStringLiteral("$CustId,$EffectCond,$PayCond"),
                             {CustId, SqlRaw(pick(SalesEffectTrans, Effect)), SqlRaw(payCond(PayType))});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, FlagId, true);
}

// Complete without the maker: the date condition already has its numbers and always an upper
// bound, and the branch is passed as a number for the statement to judge rather than as a
// condition.
QString GetRepItemCcTransSql(int FromDate, int ToDate, int BranchId, int MainType, int CcId)
{
    return fill(named(QStringLiteral("SaleRepCcItem")), QStringLiteral("$DateCond,$MainType,$BranchId,$CcId,$Sort"),
                {SqlRaw(filledDateCond(FromDate, ToDate, QStringLiteral("d.DocDate"))), MainType, BranchId, CcId,
                 SqlRaw(itemSort())});
}

// SaleCond goes in unchanged, so it must be finished SQL that starts with its own AND, or be
// empty. The maker gets branch 0 because any limit on branches belongs in SaleCond.
QString GetRepSalesTotalGeneralSql(int FromDate, int ToDate, const QString &SaleCond, int PayType)
{
    return MakeSalesSqlX(fill(named(QStringLiteral("SaleRepSalesTotal")), QStringLiteral("$SaleCond"), {SqlRaw(SaleCond)}),
                         FromDate, ToDate, 0, PayType, 0, 0, true);
}

QString GetRepSalesTotalSql(int FromDate, int ToDate, int BranchId, int PayType)
{
    const QString cond = BranchId > 0 ? QStringLiteral(" AND (d.BranchId=%1)").arg(BranchId) : QString();
    return GetRepSalesTotalGeneralSql(FromDate, ToDate, cond, PayType);
}

QString GetRepSaleOrdersSql(int FromDate, int ToDate, int BranchId, int FlagId, qint64 CustId)
{
    return MakeSalesSql(QStringLiteral("SaleOrdersSql"), FromDate, ToDate, BranchId, 0, CustId, FlagId, true);
}

// The maker makes a branch condition only for ids above 0, so -1 acts like 0 and the report covers
// the branches together.
QString GetRepSalesBranchesSql(int FromDate, int ToDate, int PayType)
{
    return MakeSalesSql(QStringLiteral("SaleRepSalesBranches"), FromDate, ToDate, -1, PayType, 0, 0, true);
}

QString GetRepSalesProfitSql(int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId)
{
    return MakeSalesSql(QStringLiteral("SaleRepSalesProfit"), FromDate, ToDate, BranchId, PayType, CustId, 0, true);
}

QString GetRepSalesProfitCustSql(int FromDate, int ToDate, int BranchId, int PayType, qint64 CustId)
{
    return GetRepSalesProfitSql(FromDate, ToDate, BranchId, PayType, CustId);
}

QString GetRepCustItemsSql(int FromDate, int ToDate, int Effect, int PayType, qint64 CustId, int FlagId)
{
    // The table entries for item reports come without a leading AND, so it is added here: Effect 2
    // gives " AND (ds.Effect=1)". The maker is then called with branch 0, and a CustId of 0 would
    // take in every customer.
    const QString sql = fill(named(QStringLiteral("SaleRepCustItems")), QStringLiteral("$EffectCond,$Sort"),
                             {SqlRaw(QStringLiteral(" AND ") + pick(SalesEffectItems, Effect)), SqlRaw(itemSort())});
    return MakeSalesSqlX(sql, FromDate, ToDate, 0, PayType, CustId, FlagId, true);
}

QString GetRepCustItemSql(int FromDate, int ToDate, int ItemId, qint64 CustId)
{
    const QString sql = fill(named(QStringLiteral("SaleRepCustItem")), QStringLiteral("$ItemCond"),
                             {SqlRaw(QStringLiteral(" AND (dd.ItemId=%1)").arg(ItemId))});
    return MakeSalesSqlX(sql, FromDate, ToDate, 0, 0, CustId, 0, true);
}

QString GetRepItemSalesSql(int FromDate, int ToDate, int BranchId, int ManId, int PayType, const QString &ItemFilter)
{
    const QString man = ManId > 0 ? QStringLiteral(" AND (ManId=%1)").arg(ManId) : QString();
    const QString sql = fill(named(QStringLiteral("SaleRepItemSale")), QStringLiteral("$ManCond,$ItemCond,$Sort"),
                             {SqlRaw(man), SqlRaw(itemCond(ItemFilter)), SqlRaw(itemSort(QStringLiteral("si")))});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, PayType, 0, 0, true);
}

QString GetRepItemsTopSalesSql(int FromDate, int ToDate, int BranchId, int Order, int RowCount,
                               const QString &ItemFilter)
{
    // Order picks the ranking column: 0 quantity, 1 sale amount, 2 profit, anything else quantity.
    // RowCount is written as given, so the caller has to pass a sensible number of rows.
    const QString sql = fill(named(QStringLiteral("SaleRepItemsTopSales")), QStringLiteral("$OrderField,$RowCount,$ItemCond"),
                             {SqlRaw(pick(TopSalesOrder, Order)), RowCount, SqlRaw(itemCond(ItemFilter))});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true);
}

QString GetRepItemSalesTransSql(int FromDate, int ToDate, int BranchId, int PayType, const QString &ItemFilter)
{
    const QString sql = fill(named(QStringLiteral("SaleRepItemSaleTrans")), QStringLiteral("$ItemCond"),
                             {SqlRaw(itemCond(ItemFilter))});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, PayType, 0, 0, true);
}

QString GetRepCustSalesSql(int FromDate, int ToDate, int BranchId, int PayType)
{
    const QString sql = fill(named(QStringLiteral("SaleRepCustSales")), QStringLiteral("$Sort"), {SqlRaw(custSort())});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, PayType, 0, 0, true);
}

QString GetRepItemCustsSql(int FromDate, int ToDate, int ItemId, int PayType)
{
    const QString sql = fill(named(QStringLiteral("SaleRepItemCusts")), QStringLiteral("$ItemCond"),
                             {SqlRaw(QStringLiteral(" AND (dd.ItemId=%1)").arg(ItemId))});
    return MakeSalesSqlX(sql, FromDate, ToDate, 0, PayType, 0, 0, true);
}

namespace {

// Pay type 1 is cash. Leaving those documents out suits a statement of account, where a sale paid
// on the spot changes nothing that is owed.
QString cashCond(bool WithCash)
{
    return WithCash ? QString() : QStringLiteral(" AND (ds.PayType <> 1)");
}

} // namespace

QString GetRepCustStatmentSql(int FromDate, int ToDate, qint64 CustId, bool WithCash, int BranchId,
                              bool ByPersonalCode)
{
    const QString key = ByPersonalCode ? QStringLiteral("PersonalCode=$CustId") : QStringLiteral("CustId=$CustId");
    // The fragment put in for "$MyCustCond" holds "$CustId" itself, so the number needs a fill of
    // its own afterwards. For CustId 15 the result is "CustId=15", or "PersonalCode=15" when asked
    // by personal code; in that case the parameter carries the code and not the id.
    QString sql = fill(named(QStringLiteral("SaleRepCustStatment")), QStringLiteral("$MyCustCond,$CashCond"),
                       {SqlRaw(key), SqlRaw(cashCond(WithCash))});
    sql = fill(sql, QStringLiteral("$CustId"), {CustId});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true);
}

QString GetRepCustStatmentSql2(int FromDate, int ToDate, qint64 CustId, bool WithCash, int BranchId)
{
    const QString sql = fill(named(QStringLiteral("SaleRepCustStatment2")), QStringLiteral("$CustId,$CashCond"),
                             {CustId, SqlRaw(cashCond(WithCash))});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true);
}

QString GetRepCustOpeningSql(int FromDate, qint64 CustId, bool WithCash, int BranchId)
{
    const QString sql = fill(named(QStringLiteral("SaleRepCustOpening")), QStringLiteral("$CustId,$CashCond"),
                             {CustId, SqlRaw(cashCond(WithCash))});
    // A to-date of 0 gives the maker no upper bound, and a "$ToDate" in the statement would read
    // 0. The opening statement therefore has to work from "$FromDate".
    return MakeSalesSqlX(sql, FromDate, 0, BranchId, 0, 0, 0, true);
}

QString GetRepCustTransSql(int FromDate, int ToDate, qint64 CustId, int RepType, int BranchId, int FlagId)
{
    // Puts the flag place next to the branch place, so that the flag condition applies wherever
    // the branch condition does. It has to be a separate fill before the maker, which then fills
    // both; with FlagId 0 the flag place simply becomes empty.
    QString sql = fill(named(QStringLiteral("SaleRepCustTrans")), QStringLiteral("$BranchCond"),
                       {SqlRaw(QStringLiteral("$BranchCond $FlagCond"))});
    sql = fill(sql, QStringLiteral("$CustId,$RepType"), {CustId, RepType});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, FlagId, true);
}

QString GetRepCustPaymentsSql(int FromDate, int ToDate, qint64 CustId, int BranchId)
{
    return MakeSalesSqlX(fill(named(QStringLiteral("SaleRepCustPayments")), QStringLiteral("$CustId"), {CustId}), FromDate,
                         ToDate, BranchId, 0, 0, 0, true);
}

QString GetRepCustsTransTotGeneralSql(int FromDate, int ToDate, const QString &CustomersCond, int BranchId,
                                      bool NonZero)
{
    // The statement joins the condition to its own with " AND "; the regions' condition comes
    // without it.
    QString cond = CustomersCond;
    // "(RgnId=4) AND (CustMainType=1)" gets an AND in front, while " AND (CustMainType=1)" already
    // has one and stays as it is. A blank condition must stay blank, since a lone AND would break
    // the statement.
    if (!cond.trimmed().isEmpty() && !cond.trimmed().startsWith(QStringLiteral("AND "), Qt::CaseInsensitive))
        cond.prepend(QStringLiteral(" AND "));
    // "$GroupCond" is a switch written as a constant condition: true when only parties with a
    // non-zero result are wanted, false otherwise. The statement itself decides what the switch
    // governs.
    const QString sql = fill(named(QStringLiteral("SaleRepCustTransTot")), QStringLiteral("$CustomersCond,$GroupCond,$Sort"),
                             {SqlRaw(cond), SqlRaw(NonZero ? QStringLiteral("1=1") : QStringLiteral("1=0")),
                              SqlRaw(custSort())});
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true);
}

// Builds the condition on customers; the documents are narrowed separately by the maker through
// BranchId. A customer type replaces the test for main type 1 instead of adding to it. The
// fragments keep their places until one fill at the end, where a name that no fragment uses does
// no harm.
QString GetRepCustsTransTotSql(int FromDate, int ToDate, int BranchId, int TypeId, int ManId, bool NoCashCust,
                               bool NonZero)
{
    QString cond = TypeId > 0 ? QStringLiteral(" AND (CustTypeId=$TId)") : QStringLiteral(" AND (CustMainType=1)");
    if (ManId > 0)
        cond += QStringLiteral(" AND (SalesmanId=$MId)");
    // Customers of every branch (branch 0) belong to each branch.
    if (BranchId > 0)
        cond += QStringLiteral(" AND (BranchId IN (0, $BId))");
    if (NoCashCust)
        cond += QStringLiteral(" AND (CustId<>$CustId)");
    // The customer to leave out is the default one of the branch. It stays 0 when the cache, the
    // branch or its default customer is missing, and id 1 is used in its place below. Only
    // NoCashCust brings that id into the condition.
    quint32 cash = 0;
    if (auto *branches = dynamic_cast<TCacheListBranches *>(TradeCachedList(ckBranches, true)))
        if (auto *b = dynamic_cast<TCacheBranch *>(branches->GetItemById(quint32(BranchId))))
            cash = b->DefCustId();
    cond = fill(cond, QStringLiteral("$BId,$TId,$MId,$CustId"), {BranchId, TypeId, ManId, cash ? cash : 1u});
    return GetRepCustsTransTotGeneralSql(FromDate, ToDate, cond, BranchId, NonZero);
}

QString GetRepCustsTransTotRgnSql(int FromDate, int ToDate, int RgnId, int ManId, bool NonZero)
{
    // Without a region the text starts with the AND of the next condition; with one it starts
    // bare. GetRepCustsTransTotGeneralSql evens out both forms, so neither needs care here.
    QString cond = RgnId > 0 ? QStringLiteral("(RgnId=$Id)") : QString();
    if (ManId >= 1)
        cond += QStringLiteral(" AND (SalesmanId=$ManId)");
    // Suppliers carry a region too: the report is the customers'.
    cond += QStringLiteral(" AND (CustMainType=1)");
    cond = fill(cond, QStringLiteral("$Id,$ManId"), {RgnId, ManId});
    return GetRepCustsTransTotGeneralSql(FromDate, ToDate, cond, 0, NonZero);
}

// CustCond goes in unchanged and, unlike the conditions of the totals report, comes without a
// leading AND. The age columns are read from the database while the text is built, so a change of
// the slices shows only in a statement built afterwards.
QString GetRepDebtLifeSql(const QString &CustCond)
{
    QString cols;
    if (FDocHelper) {
        const QVariant v = FDocHelper->GetValue(named(QStringLiteral("SaleRepDebtLifeCols")));
        cols = v.isValid() ? v.toString() : QString();
    }
    return fill(named(QStringLiteral("SaleRepDebtLife")), QStringLiteral("$CustCond,$ColsSlice,$Sort"),
                {SqlRaw(CustCond), SqlRaw(cols), SqlRaw(custSort())});
}

QString GetRepCustDebtLifeSql(qint64 CustId)
{
    return GetRepDebtLifeSql(QStringLiteral("(sal_customers.CustId=%1) AND (IsCustomer=1)").arg(CustId));
}

// A salesman outranks the branch: with ManId set, BranchId is not used. Branch 3 without a
// salesman gives "IN (0, 3)", which adds the customers that belong to every branch.
QString GetRepDebtLifeSql(int BranchId, int ManId)
{
    return GetRepDebtLifeSql(ManId != 0 ? QStringLiteral("(SalesmanId=%1) AND (IsCustomer=1)").arg(ManId)
                                        : QStringLiteral("(sal_customers.BranchId IN (0, %1)) AND (IsCustomer=1)").arg(BranchId));
}

// The layout steers two pieces of the statement: the level letters and, for HasDet 1 only, the
// sort. Layout 1 gives the levels "B/S/P/". An index outside the table gives layout 0, branch then
// salesman.
QString GetRepSalesmenCollectTree(int FromDate, int ToDate, int PeriodType, int Layout, int HasDet)
{
    const QString layout = pick(CollectLayouts, Layout);
    QString repType = layout;
    repType.remove(QLatin1Char('$'));
    repType += QLatin1Char('/');
    QString order;
    if (HasDet == 1)
        for (const QString &part : layout.split(QLatin1Char('/'))) {
            const QString field = part == QLatin1String("$B")   ? QStringLiteral("t.BranchId")
                                  : part == QLatin1String("$S") ? QStringLiteral("t.SalesManId")
                                  : part == QLatin1String("$P") ? QStringLiteral("t.DocPeriod")
                                                                : QStringLiteral("t.CustId");
            // The ids are padded so that they sort by value when compared as text: 9 and 10 become
            // "000009" and "000010", where plain text would put 10 first. Each part ends with a
            // comma, so the piece can stand in front of a further sort expression and disappear
            // when it is empty.
            order += QStringLiteral("LPAD(%1, 6, '0'),").arg(field);
        }
    const QString sql = fill(named(QStringLiteral("SaleRepMenCollectAnalysis")),
                             QStringLiteral("$PeriodType,$HasDet,$RepType,$OrderCode,$LangChar"),
                             {PeriodType, HasDet, SqlRaw(repType), SqlRaw(order), SqlRaw(TAppBaseEngine::LangCharNow())});
    return MakeSalesSqlX(sql, FromDate, ToDate, 0, 0, 0, 0, true);
}

// Gives the texts in the order of CollectLayouts, so the row a user picks is the Layout number for
// GetRepSalesmenCollectTree. "$B/$S" becomes "Branch/Salesman" when no translated labels are
// found.
void GetRepSalesmenCollectRepType(QStringList &List)
{
    List.clear();
    const QString b = repText(QStringLiteral("LblBranch"), QStringLiteral("Branch"));
    const QString sm = repText(QStringLiteral("LblSalesman"), QStringLiteral("Salesman"));
    const QString p = repText(QStringLiteral("LblPeriod"), QStringLiteral("Period"));
    const QString c = repText(QStringLiteral("LblCustomer"), QStringLiteral("Customer"));
    for (const char *layout : CollectLayouts) {
        QStringList parts;
        for (const QString &part : QString::fromLatin1(layout).split(QLatin1Char('/')))
            parts << (part == QLatin1String("$B")   ? b
                      : part == QLatin1String("$S") ? sm
                      : part == QLatin1String("$P") ? p
                                                    : c);
        List << parts.join(QLatin1Char('/'));
    }
}

QString GetRepManCollectSql(int FromDate, int ToDate, int ManId)
{
    return withManId(QStringLiteral("SaleRepMenCollect"), FromDate, ToDate, ManId);
}

// Runs up to three queries while building: one fills List, when the caller gives one, and two
// produce the slice columns. The documents are called d2 in this statement, so it cannot use the
// maker, whose conditions name d.
QString GetRepMenCollectCommSql(int FromDate, int ToDate, int BranchId, TSimpleStringList *List, int MainType)
{
    // The three slice statements get the same branch and kind through this one place; otherwise
    // the slices in List and the columns of the report could come from different sets.
    auto slices = [&](const QString &Name) {
        return fill(named(Name), QStringLiteral("$BranchId,$MainType"), {BranchId, MainType});
    };
    if (List) {
        List->Clear();
        if (TAppBaseEngine *e = CurrentAppEngine())
            e->LoadStringList(*List, slices(QStringLiteral("SaleRepMenCollectComm0")));
    }
    const QString branch = BranchId > 0 ? QStringLiteral(" AND (d2.BranchId=%1)").arg(BranchId) : QString();
    return fill(named(QStringLiteral("SaleRepMenCollectComm")),
                QStringLiteral("$DateCond,$BranchCond,$SliceFields1,$SliceFields2,$BranchId,$MainType"),
                {SqlRaw(filledDateCond(FromDate, ToDate, QStringLiteral("d2.DocDate"))), SqlRaw(branch),
                 SqlRaw(evaluated(slices(QStringLiteral("SaleRepMenCollectComm1")))),
                 SqlRaw(evaluated(slices(QStringLiteral("SaleRepMenCollectComm2")))), BranchId, MainType});
}

QString GetRepMenSalesCommSql(int FromDate, int ToDate, int BranchId, int MainType)
{
    const QString fields = evaluated(fill(named(QStringLiteral("SaleRepMenSalesComm1")),
                                          QStringLiteral("$BranchId,$MainType"), {BranchId, MainType}));
    const QString sql = fill(named(QStringLiteral("SaleRepMenSalesComm")), QStringLiteral("$SliceFields1,$MainType"),
                             {SqlRaw(fields), MainType});
    // The maker turns the branch into a condition on documents and leaves "$BranchId" alone, so
    // the bare number is filled last. The slice columns had to go in earlier, so that places they
    // contain are filled as well.
    return fill(MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true), QStringLiteral("$BranchId"), {BranchId});
}

QString GetRepManCommissionSql(int FromDate, int ToDate, int ManId)
{
    return withManId(QStringLiteral("SaleRepMenComm"), FromDate, ToDate, ManId);
}

QString GetRepManDiscountSql(int FromDate, int ToDate, int ManId)
{
    return withManId(QStringLiteral("SaleRepManDiscount"), FromDate, ToDate, ManId);
}

QString GetRepManSalesSql(int FromDate, int ToDate, int ManId)
{
    return withManId(QStringLiteral("SaleRepManSales"), FromDate, ToDate, ManId);
}

QString GetRepManSalesSqlCash(int FromDate, int ToDate, int ManId)
{
    return withManId(QStringLiteral("SaleRepManSalesCash"), FromDate, ToDate, ManId);
}

QString GetRepBaseItemsProfitsSql(const QString &ItemFilter, int FromDate, int ToDate, int BranchId,
                                  const QString &MoreCond)
{
    const QString sql = fill(named(QStringLiteral("SaleRepItemsProfits")), QStringLiteral("$ItemCond,$MoreCond"),
                             {SqlRaw(itemCond(ItemFilter)), SqlRaw(MoreCond)});
    // MoreCond goes in as finished SQL with its own AND, or empty. GetRepItemsProfitsSql passes a
    // condition on the effect of the line (dd), where the other effect choices test the document
    // (ds).
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true);
}

QString GetRepItemsProfitsSql(const QString &ItemFilter, int FromDate, int ToDate, int BranchId, int Effect)
{
    return GetRepBaseItemsProfitsSql(ItemFilter, FromDate, ToDate, BranchId, pick(SalesLineEffect, Effect));
}

QString GetRepCatItemsProfitsSql(int FromDate, int ToDate, int BranchId, int CatId, int Effect)
{
    // This filter is a complete sub-select with none of the places of a store filter, so itemCond
    // hands it on unchanged.
    return GetRepItemsProfitsSql(QStringLiteral("SELECT ItemId FROM stor_items WHERE (ItemCatId=%1)").arg(CatId), FromDate,
                                 ToDate, BranchId, Effect);
}

QString GetItemRevAvgProfitSql(int FromDate, int ToDate, int ItemId, int StoreId)
{
    return fill(MakeSalesSql(QStringLiteral("Rev_MovingAvgProfit"), FromDate, ToDate, 0, 0, 0, 0, true),
                QStringLiteral("$ItemId,$StoreId"), {ItemId, StoreId});
}

QString GetRepItemsNoSalesSql(int FromDate, int ToDate, int StoreId, const QString &ItemFilter)
{
    const QString sql = fill(named(QStringLiteral("SalesRepItemsNoSales")), QStringLiteral("$StoreId,$ItemCond"),
                             {StoreId, SqlRaw(itemCond(ItemFilter))});
    // The store reaches the statement as a bare number, so the maker gets branch 0 and adds only
    // the period.
    return MakeSalesSqlX(sql, FromDate, ToDate, 0, 0, 0, 0, true);
}

} // namespace SalesEngine

// ---- purchases report builders ------------------------------------------------------------------

namespace PurchEngine {

namespace {

// The signs are the reverse of the sales tables: a purchase is stored with +1 and its return with
// -1. Choice 1 is thus the plain document and choice 2 the return on both sides, and the tables
// must not be shared.
const char *const PurchEffectTrans[] = {"ds.Effect<>0", "ds.Effect=1", "ds.Effect=-1"};
const char *const PurchEffectItems[] = {"(ds.Effect<>0)", "(ds.Effect=1)", "(ds.Effect=-1)"};

QString purchEffect(const char *const (&Table)[3], int Index)
{
    return QString::fromLatin1(Table[Index >= 0 && Index < 3 ? Index : 0]);
}

QString isPharma()
{
    return TradeLocalSet(QStringLiteral("IsPharma")) ? QStringLiteral("1") : QStringLiteral("0");
}

// 10 to the power of the money's decimals: the VAT reports round each document's amounts to
// whole units of it, as the documents round their own totals.
QString moneyScale()
{
    // Without a helper two decimals are assumed. The clamp keeps the scale between 1 and 10000:
    // two decimals give 100, so an amount of 10.256 is rounded as 1025.6 to 1026 units, which is
    // 10.26.
    const int d = std::clamp(AppBaseHelper ? AppBaseHelper->GetDecimals() : 2, 0, 4);
    qint64 scale = 1;
    for (int i = 0; i < d; ++i)
        scale *= 10;
    return QString::number(scale);
}

// The documents that Cond keeps (conditions on docs AS d), each with its own net and VAT
// split by the rates of its lines (PurchRepVatDocRates); the dates' condition is left for
// the report's maker.
QString vatDocRates(const QString &Cond)
{
    return SFormat(TradeNamedSql(QStringLiteral("PurchRepVatDocRates")), QStringLiteral("$DocCond,$MoneyScale"),
                   {SqlRaw(Cond), SqlRaw(moneyScale())});
}

} // namespace

using SalesEngine::MakeSalesSqlX;

QString GetRepSuppsSql()
{
    return TradeNamedSql(QStringLiteral("PurchRepSupps"));
}

QString GetRepSuppStatmentSql(int FromDate, int ToDate, qint64 SuppId, int BranchId, bool WithCash)
{
    const QString sql = SFormat(TradeNamedSql(QStringLiteral("PurchRepSuppStatement")), QStringLiteral("$CustId,$CashCond"),
                                {SuppId, SqlRaw(WithCash ? QString() : QStringLiteral(" AND (ds.PayType <> 1)"))});
    // The sales maker serves here because the supplier is already in the statement as "$CustId".
    // With party 0 the two makers differ only in which party place they empty.
    return MakeSalesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, 0, true);
}

QString GetRepPurchasesTransSql(int FromDate, int ToDate, int BranchId, int StoreId, int PayType, int Effect,
                                int FlagId)
{
    QString sql = TradeNamedSql(QStringLiteral("PurchRepPurchasesTrans"));
    if (StoreId > 0) {
        // As in the sales report, the store is put in the branch's place and the branch is
        // dropped. The purchases maker still adds the dates and the flag; the pay type is filled
        // below, so it gets 0 for that.
        sql = SFormat(sql, QStringLiteral("$BranchCond"), {SqlRaw(QStringLiteral(" AND (d.StoreId=%1)").arg(StoreId))});
        BranchId = 0;
    }
    sql = SFormat(sql, QStringLiteral("$EffectCond,$PayCond"),
                  {SqlRaw(purchEffect(PurchEffectTrans, Effect)),
                   SqlRaw(PayType > 0 ? QStringLiteral(" AND (ds.PayType=%1) ").arg(PayType) : QString())});
    return SalesEngine::MakePurchasesSqlX(sql, FromDate, ToDate, BranchId, 0, 0, FlagId, true);
}

// Shares the totals statement of the customers; only main type 2, or a supplier type in its place,
// makes it a report of suppliers. The branch narrows the documents through the maker and is not
// part of the condition on the suppliers.
QString GetRepSuppsTransTotSql(int FromDate, int ToDate, int BranchId, int TypeId, int ManId, bool NonZero)
{
    QString cond = TypeId > 0 ? QStringLiteral(" AND (CustTypeId=$TId)") : QStringLiteral(" AND (CustMainType=2)");
    if (ManId > 0)
        cond += QStringLiteral(" AND (SalesmanId=$MId)");
    cond = SFormat(cond, QStringLiteral("$BId,$TId,$MId"), {BranchId, TypeId, ManId});
    return SalesEngine::GetRepCustsTransTotGeneralSql(FromDate, ToDate, cond, BranchId, NonZero);
}

QString GetRepSuppItemsSql(int FromDate, int ToDate, int Effect, int PayType, qint64 SuppId, int FlagId)
{
    const QString sql = SFormat(TradeNamedSql(QStringLiteral("PurchRepSuppItems")), QStringLiteral("$EffectCond"),
                                {SqlRaw(QStringLiteral(" AND ") + purchEffect(PurchEffectItems, Effect))});
    return SalesEngine::MakePurchasesSqlX(sql, FromDate, ToDate, 0, PayType, SuppId, FlagId, true);
}

QString GetRepSuppItemSql(int FromDate, int ToDate, int ItemId, qint64 SuppId)
{
    const QString sql = SFormat(TradeNamedSql(QStringLiteral("PurchRepSuppItem")), QStringLiteral("$ItemCond"),
                                {SqlRaw(QStringLiteral(" AND (dd.ItemId=%1)").arg(ItemId))});
    return SalesEngine::MakePurchasesSqlX(sql, FromDate, ToDate, 0, 0, SuppId, 0, true);
}

QString GetRepItemPurchsSql(int FromDate, int ToDate, int BranchId, int PayType, const QString &ItemFilter)
{
    // Reduces the store filter to a sub-select of item ids, in the same way as itemCond does for
    // the sales reports; a change to the places of that filter has to be made in both.
    const QString filter = SFormat(ItemFilter, QStringLiteral("$Fields,$MoreJoins,$MoreConds,$LangChar"),
                                   {SqlRaw(QStringLiteral("si.ItemId")), SqlRaw(QString()), SqlRaw(QString()),
                                    SqlRaw(QString())});
    const QString sql = SFormat(TradeNamedSql(QStringLiteral("PurchRepItemPurch")), QStringLiteral("$ItemCond,$Sort"),
                                {SqlRaw(filter), SqlRaw(TAppEngine::GetItemSort(QStringLiteral("si")))});
    return SalesEngine::MakePurchasesSqlX(sql, FromDate, ToDate, BranchId, PayType, 0, 0, true);
}

QString GetRepSuppPurchsSql(int FromDate, int ToDate, int BranchId, int PayType, int FlagId)
{
    return SalesEngine::MakePurchasesSql(QStringLiteral("PurchRepSuppPurchs"), FromDate, ToDate, BranchId, PayType, 0,
                                         FlagId, true);
}

QString GetRepPurchaseOrdersSql(int FromDate, int ToDate, int BranchId, int FlagId, qint64 SuppId)
{
    return SalesEngine::MakePurchasesSql(QStringLiteral("PurchRepPurchaseOrders"), FromDate, ToDate, BranchId, 0, SuppId,
                                         FlagId, true);
}

QString GetRepAddsSql(int FromDate, int ToDate)
{
    return SalesEngine::MakePurchasesSql(QStringLiteral("PurchRepAdds"), FromDate, ToDate, 0, 0, 0, 0, true);
}

QString GetRepAddTransSql(int FromDate, int ToDate, int AddId)
{
    // "$AddId" is not known to the maker and is filled after it. The zeros leave out branch, pay
    // type, supplier and flag, so the period and the chosen addition decide the rows.
    return SFormat(SalesEngine::MakePurchasesSql(QStringLiteral("PurchRepAddTrans"), FromDate, ToDate, 0, 0, 0, 0, true),
                   QStringLiteral("$AddId"), {AddId});
}

QString GetRepDocAddsSql(int FromDate, int ToDate)
{
    TAppBaseEngine *e = CurrentAppEngine();
    // The column list is read from the database now and becomes part of the text, so an addition
    // defined later appears only in a newly built statement. Without an engine the list is empty.
    const QString cols = e ? e->EvaluateSql(TradeNamedSql(QStringLiteral("PurchRepAddsDetCols"))) : QString();
    const QString sql = SFormat(TradeNamedSql(QStringLiteral("PurchRepAddsDet")), QStringLiteral("$Cols"), {SqlRaw(cols)});
    return SalesEngine::MakePurchasesSqlX(sql, FromDate, ToDate, 0, 0, 0, 0, true);
}

QString GetRepVatTransSql(int FromDate, int ToDate, int Kind, bool NoPrev)
{
    const QString yes = QStringLiteral("(1=1)");
    const QString no = QStringLiteral("(1=0)");
    // The statement has three parts, each switched by a constant condition. They start switched
    // off, so a kind that the switch does not name leaves them all off instead of showing too
    // much. Kind 0 turns on all three, 5 only the safe part and 6 only the expenses.
    QString safe = no, sale = no, expense = no;
    switch (Kind) {
    case 0:
        safe = sale = expense = yes;
        break;
    case 3:
        // Kinds 3 and 4 both use the sale part and narrow it to the main type of the same number,
        // so sales and purchases share one part of the statement.
        sale = QStringLiteral("(d.MainType=3)");
        break;
    case 4:
        sale = QStringLiteral("(d.MainType=4)");
        break;
    case 5:
        safe = yes;
        break;
    case 6:
        expense = yes;
        break;
    default:
        break;
    }
    const QString sql = SFormat(TradeNamedSql(QStringLiteral("PurchRepVAT")),
                                QStringLiteral("$SafeCond,$SaleCond,$ExpenseCond,$NoPrev"),
                                {SqlRaw(safe), SqlRaw(sale), SqlRaw(expense), SqlRaw(NoPrev ? yes : no)});
    // The last argument keeps the dates as given even when the Hijri setting is on, so the caller
    // has to pass them in the calendar the documents are stored in. The other VAT builders do the
    // same.
    return MakeSalesSqlX(sql, FromDate, ToDate, 0, 0, 0, 0, false);
}

QString GetRepVatTrans2Sql(int FromDate, int ToDate, int MainType, bool Returns, bool ZeroVat)
{
    // Sales and vouchers are stored with effect -1, sales returns +1; purchases the other way
    // round.
    const int effect = (MainType == 4 ? 1 : -1) * (Returns ? -1 : 1);
    // Leaves out the document type numbered main type x 100: 300 for main type 3 and 400 for 4,
    // the same two that GetRepVatTotalSql names outright.
    const QString type =
        QStringLiteral("(d.MainType=%1) AND (d.DocTypeId<>%2)").arg(QString::number(MainType), QString::number(MainType * 100));
    const QString effectCond = QStringLiteral("(d.DocEffect=%1)").arg(effect);
    // The type and effect conditions are used twice, inside the sub-statement of rates and in the
    // statement around it, so that both look at the same documents. The date place inside the
    // rates is still open and is filled by the maker together with the outer one. ZeroVat chooses
    // between lines at rate 0 and lines above 0, so no line falls in both reports.
    const QString sql = SFormat(TradeNamedSql(QStringLiteral("PurchRepVAT2")),
                                QStringLiteral("$DocRates,$TypeCond,$EffectCond,$VATCond,$IsPharma,$MoneyScale"),
                                {SqlRaw(vatDocRates(type + QStringLiteral(" AND ") + effectCond)), SqlRaw(type),
                                 SqlRaw(effectCond),
                                 SqlRaw(ZeroVat ? QStringLiteral("(dd.VAT=0)") : QStringLiteral("(dd.VAT>0)")),
                                 SqlRaw(isPharma()), SqlRaw(moneyScale())});
    return MakeSalesSqlX(sql, FromDate, ToDate, 0, 0, 0, 0, false);
}

QString GetRepVatTotalSql(int FromDate, int ToDate)
{
    // Takes sales and purchases with their returns in one go: any effect but 0 counts, and the
    // statement has to tell the directions apart itself. The document conditions exist only inside
    // the rates; the statement around them receives the rates, the pharmacy switch and the
    // rounding scale.
    const QString rates = vatDocRates(
        QStringLiteral("(d.MainType IN (3, 4)) AND (d.DocEffect <> 0) AND (d.DocTypeId NOT IN (300, 400))"));
    return MakeSalesSqlX(SFormat(TradeNamedSql(QStringLiteral("PurchRepTotalVAT")),
                                 QStringLiteral("$DocRates,$IsPharma,$MoneyScale"),
                                 {SqlRaw(rates), SqlRaw(isPharma()), SqlRaw(moneyScale())}),
                         FromDate, ToDate, 0, 0, 0, 0, false);
}

} // namespace PurchEngine
