#include "trade/SalesRepSql.h"

#include <QVariant>

#include "appcore/AppBaseEngine.h"
#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "trade/TradeSql.h"

namespace SalesEngine {

namespace {

// The dates of a report, converted from Hijri when asked and the Hijri setting is on.
void convertDates(int &FromDate, int &ToDate, bool IsHijri)
{
    if (!IsHijri || !IsHijriDate)
        return;
    if (FromDate > 0)
        FromDate = Date_H2J(FromDate);
    if (ToDate > 0)
        ToDate = Date_H2J(ToDate);
}

QString dateCond(int FromDate, int ToDate, const QString &Field)
{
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
    convertDates(FromDate, ToDate, IsHijri);
    const QString branch = BranchId > 0 ? QStringLiteral(" AND (d.BranchId=%1)").arg(BranchId) : QString();
    const QString pay = PayType > 0 ? QStringLiteral(" AND (ds.PayType=%1)").arg(PayType) : QString();
    const QString party = PartyId != 0 ? QStringLiteral(" AND (ds.CustId=%1)").arg(PartyId) : QString();
    const QString flag = FlagId > 0 ? QStringLiteral(" AND (d.FlagId=%1)").arg(FlagId) : QString();
    const QString conds = SFormat(Sql, QStringLiteral("$BranchCond,$DateCond,$PayCond,") + PartyName + QStringLiteral(",$FlagCond"),
                                  {SqlRaw(branch), SqlRaw(dateCond(FromDate, ToDate, QStringLiteral("d.DocDate"))),
                                   SqlRaw(pay), SqlRaw(party), SqlRaw(flag)});
    return SFormat(conds, QStringLiteral("$FromDate,$ToDate"), {FromDate, ToDate});
}

} // namespace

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

QString GetSqlWorkSummary(int FromDate, int ToDate, int BranchId)
{
    return MakeSalesSql(QStringLiteral("SqlWorkSummary"), FromDate, ToDate, BranchId, 0, 0, 0, true);
}

Money GetRepCustStatmentSql2_FundOnly()
{
    return FDocHelper ? TradeMoneyValue(FDocHelper, QStringLiteral("SELECT @p")) : Money();
}

} // namespace SalesEngine
