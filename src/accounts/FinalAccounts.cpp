#include "accounts/FinalAccounts.h"

#include "accounts/LedgerQueries.h"
#include "appcore/AppBaseHelper.h"
#include "controls/MsgBox.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/ItemUnits.h"

#include <QStringList>

#include <utility>

std::function<bool(const QString &, const QString &, QString &)> FAskStockValue =
    [](const QString &Caption, const QString &Prompt, QString &Value) { return InputQuery(Caption, Prompt, Value); };

namespace {

// The carried rows' names of the four stages: profit, then loss; Latin and Arabic.
struct FaStageNames
{
    const char *ProfitL;
    const char *LossL;
    const char *ProfitA;
    const char *LossA;
};
const FaStageNames FaFinalNames[4] = {
    {"Net of Running", "Net of Running", "صافي التشغيل", "صافي التشغيل"},
    {"Total Profit", "Total Losses", "مجمل الربح", "مجمل الخسارة"},
    {"Net Profit", "Net Losses", "صافي الربح", "صافي الخسارة"},
    {"", "", "", ""},
};

QString faCell(TAbstractRecordSet *Rs, int Col)
{
    return TBiRecord::CellText(Rs, Col);
}

Money faCellMoney(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const Money v = Money::fromString(faCell(Rs, Col), &ok);
    return ok ? v.rounded(4) : Money();
}

Money faAbs(Money V)
{
    return V < Money() ? -V : V;
}

TNamesRecN<50> faNamesOf(int Stage, bool Loss)
{
    TNamesRecN<50> n;
    n.SetAL(loLatin, FinalStageName(Stage, Loss, loLatin));
    n.SetAL(loArabic, FinalStageName(Stage, Loss, loArabic));
    return n;
}

void faAddRow(TShortDalilItems &List, const QString &Code, const TNamesRecN<50> &Names, Money Value)
{
    auto r = std::make_unique<TShortDalilItem>();
    r->SetCode(Code);
    r->AccName = Names;
    r->AccValue = Value;
    List.push_back(std::move(r));
}

// A typed number: digits in Latin or Arabic-Indic form, "." or the Arabic decimal sign.
bool faReadTypedMoney(const QString &Text, Money &Value)
{
    QString t = Text.trimmed();
    for (QChar &c : t) {
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            c = QChar(u'0' + (c.unicode() - 0x0660));
        else if (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)
            c = QChar(u'0' + (c.unicode() - 0x06F0));
        else if (c == QChar(0x066B))
            c = QLatin1Char('.');
    }
    bool ok = false;
    const Money v = Money::fromString(t, &ok);
    if (ok)
        Value = v;
    return ok;
}

} // namespace

QString FinalStageName(int Stage, bool Loss, TLangOption Lang)
{
    if (Stage < 0 || Stage > 3)
        return QString();
    const FaStageNames &n = FaFinalNames[Stage];
    if (Lang == loArabic)
        return QString::fromUtf8(Loss ? n.LossA : n.ProfitA);
    return QString::fromLatin1(Loss ? n.LossL : n.ProfitL);
}

void TFinalAccounts::GetMainAccountsNames(QString (&Codes)[4], TBiNamesRec &Names)
{
    for (QString &c : Codes)
        c.clear();
    QString namesL;
    QString namesA;
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT AccountNameL, AccountNameA, OrderCode  FROM acc_dalil WHERE (LENGTH(OrderCode)=2) "
                       "ORDER BY OrderCode DESC"));
    if (rs) {
        // A chart with more than four top-level accounts: the four greatest codes take part.
        for (qint64 r = 0; r < rs->RowCount() && r < 4 && rs->MoveTo(r); ++r) {
            Codes[r] = faCell(rs.get(), 2);
            namesL += faCell(rs.get(), 0) + QStringLiteral("\r\n");
            namesA += faCell(rs.get(), 1) + QStringLiteral("\r\n");
        }
    }
    Names.SetAL(loLatin, namesL);
    Names.SetAL(loArabic, namesA);
}

void TFinalAccounts::LoadList(const QString &Sql, const QString &Branch, TShortDalilItems &List, TBiNamesRec &Names,
                              Money &Total)
{
    Names = TBiNamesRec();
    Total = Money();
    // The order code comes from the chart: it goes in as escaped text inside the script's quotes.
    const QString sql = SFormat(Sql, QStringLiteral("$MainTreeBranch"), {EscapeSqlText(Branch)});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs || !rs->MoveTo(0))
        return;
    Total = faCellMoney(rs.get(), 3);
    Names.SetAL(loLatin, faCell(rs.get(), 2));
    Names.SetAL(loArabic, faCell(rs.get(), 1));
    for (qint64 r = 1; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto item = std::make_unique<TShortDalilItem>();
        item->SetCode(faCell(rs.get(), 0));
        item->AccName.SetAL(loArabic, faCell(rs.get(), 1));
        item->AccName.SetAL(loLatin, faCell(rs.get(), 2));
        item->AccValue = faCellMoney(rs.get(), 3);
        List.push_back(std::move(item));
    }
}

void TFinalAccounts::CalcAcc(const QString &Sql, TFinalRepData &Data, bool ClearLists)
{
    QString codes[4];
    GetMainAccountsNames(codes, Data.MainNames);
    Money carried;
    for (int i = 0; i < 4; ++i) {
        if (ClearLists) {
            Data.Lists[i][0].clear();
            Data.Lists[i][1].clear();
        }
        const QString &s = codes[i];
        // A stage without a top-level account stays empty: reading "01" and "02" would list
        // accounts of the chart that belong to no stage.
        if (s.isEmpty()) {
            Data.SideNames[i][0] = Data.SideNames[i][1] = TBiNamesRec();
            Data.Totals[i][0] = Data.Totals[i][1] = Money();
            continue;
        }
        Money t1;
        Money t2;
        LoadList(Sql, s + QStringLiteral("01"), Data.Lists[i][0], Data.SideNames[i][0], t1);
        LoadList(Sql, s + QStringLiteral("02"), Data.Lists[i][1], Data.SideNames[i][1], t2);
        Data.Totals[i][0] = Data.Totals[i][1] = std::max(t1, t2);
        if (carried > Money())
            faAddRow(Data.Lists[i][1], s + QStringLiteral("01999998"), faNamesOf(i - 1, false), carried);
        else if (carried < Money())
            faAddRow(Data.Lists[i][0], s + QStringLiteral("02999998"), faNamesOf(i - 1, true), -carried);
        if (s == QLatin1String("01"))
            continue;
        carried = carried + t2 - t1;
        if (carried > Money())
            faAddRow(Data.Lists[i][0], s + QStringLiteral("01999999"), faNamesOf(i, false), carried);
        else if (carried < Money())
            faAddRow(Data.Lists[i][1], s + QStringLiteral("02999999"), faNamesOf(i, true), faAbs(carried));
    }
}

bool TFinalAccounts::LoadFinalRep(TFinalRepData &Data)
{
    CalcAcc(GetLedgerSql(QStringLiteral("AccRepFinalTree")), Data, false);
    return true;
}

QString TFinalAccounts::PeriodSql(int FromDate, int ToDate, Money StockStart, Money StockEnd)
{
    const QString cond = MakeDateCond(FromDate, ToDate);
    // Amounts are written with a point whatever the user's locale.
    return SFormat(GetLedgerSql(QStringLiteral("AccRepFinalTreePeriod")), QStringLiteral("$Q1,$Q2,$DateCond,$FromDate,$ToDate"),
                   {SqlRaw((-StockStart).toString()), SqlRaw(StockEnd.toString()), SqlRaw(cond), FromDate, ToDate});
}

bool TFinalAccounts::LoadFinalRepPeriod(int FromDate, int ToDate, TFinalRepData &Data, Money StockStart,
                                        Money StockEnd)
{
    CalcAcc(PeriodSql(FromDate, ToDate, StockStart, StockEnd), Data, true);
    return true;
}

QStringList GoodsStockFundsSql(const QString &Value, const QString &Db)
{
    // The goods-in-stock account keeps the period's opening stock in its ledger lines (the
    // opening entry of a closed year carries it there); its opening fund makes up the rest,
    // so that its balance in the statements is the stock value, not the value added to the
    // opening stock.
    return {QStringLiteral("UPDATE %1acc_dalil SET PrevFund=%2 WHERE (Nature =-30)").arg(Db, Value),
            QStringLiteral("UPDATE %1acc_dalil AS a SET a.PrevFund=-(%2) - IFNULL((SELECT SUM(d.ValueL) FROM "
                           "%1acc_entry_det AS d INNER JOIN %1docs AS dc ON dc.DocId=d.DocId WHERE (d.AccountId="
                           "a.AccountId) AND (dc.Deleted=0)), 0) WHERE (a.Nature =-10)")
                .arg(Db, Value)};
}

QString StockLinkPriceSql(int Kind, const QString &UnitAlias)
{
    if (Kind >= 2 && Kind <= 6)
        return TBaseStoreUnit::SalePriceOfListSql(Kind - 2, UnitAlias);
    if (Kind == 7)
        return UnitAlias + QStringLiteral(".PPrice");
    if (Kind == 8)
        return UnitAlias + QStringLiteral(".Cost");
    return QString();
}

Money TFinalAccounts::GetCurrentStock_Stores()
{
    FCurrrentStock = Money::fromRaw(-Money::Scale);
    if (!AppBaseHelper || AppBaseHelper->SettingValue(QStringLiteral("StockLinkAcc")) != QLatin1String("1"))
        return FCurrrentStock;
    bool ok = false;
    int kind = AppBaseHelper->SettingValue(QStringLiteral("StockLinkType")).toInt(&ok);
    if (!ok)
        kind = 1;
    const QString price = StockLinkPriceSql(kind, QStringLiteral("siu"));
    const QString sql = !price.isEmpty()
                            ? QStringLiteral("SELECT SUM(ssi.Stock * %1) FROM stor_store_items AS ssi INNER JOIN "
                                             "stor_it_units AS siu ON ssi.ItemId = siu.ItemId AND siu.UnitNo=1 ")
                                  .arg(price)
                            : QStringLiteral("SELECT SUM(Stock * PPrice) FROM stor_store_items");
    const QVariant v = GetValue(sql);
    if (GetErrorNo() != 0)
        return FCurrrentStock;
    // No stock rows at all is a stock of 0.
    Money value;
    if (v.isValid()) {
        // Cost is a floating-point column: the product is rounded to the money scale.
        const Money m = Money::fromString(v.toString(), &ok);
        value = ok ? m : Money::fromDouble(v.toDouble());
    }
    FCurrrentStock = value;
    return FCurrrentStock;
}

Money TFinalAccounts::GetCurrentStock()
{
    const QVariant v = GetValue(QStringLiteral("SELECT PrevFund FROM acc_dalil WHERE Nature=-30"));
    bool ok = false;
    const Money m = v.isValid() ? Money::fromString(v.toString(), &ok) : Money();
    FCurrrentStock = ok ? m : Money();
    return FCurrrentStock;
}

bool TFinalAccounts::SetCurrrentStock(Money Value)
{
    // The ledger keeps amounts in the money's decimals: a stock costed to the full (a pack of
    // 7.605769) is worth fractions of a halala the goods accounts have no place for.
    Value = Value.rounded(AppBaseHelper ? AppBaseHelper->GetDecimals() : 2);
    // While the accounts' opening balances are entered, goods in stock that the owner typed
    // (or took as the opening balances window proposed them) hold the year's opening value:
    // the final accounts change no typed value then. They read the goods at the start as
    // typed and set only the goods at the end. A company that typed none keeps the goods in
    // stock at the stock's value.
    const QVariant typed = GetValue(QStringLiteral(
        "SELECT COUNT(*) FROM admn_settings AS t INNER JOIN admn_settings AS y ON (y.SettingName='StartDate') AND "
        "(y.SettingValue=t.SettingValue) WHERE (t.SettingName='StartGoodsTyped') AND (t.SettingValue<>'')"));
    const bool stage = AppBaseHelper && !AppBaseHelper->IsStartupEnded(1) && typed.isValid() && typed.toInt() > 0;
    const QStringList sqls =
        stage ? QStringList{QStringLiteral("UPDATE acc_dalil SET PrevFund=%1 WHERE (Nature=-30)").arg(Value.toString()),
                            QStringLiteral("UPDATE acc_dalil AS a, (SELECT PrevFund AS v FROM acc_dalil WHERE "
                                           "(Nature=-10) LIMIT 1) AS g SET a.PrevFund=g.v WHERE (a.Nature=-20)")}
              : GoodsStockFundsSql(Value.toString());
    bool ok = false;
    {
        TTransactionGuard trans(DbEngine());
        ok = true;
        for (const QString &sql : sqls)
            ok = ok && ExecuteSimpleQuery(sql) >= 0;
        ok = ok && trans.Commit();
    }
    if (ok)
        FCurrrentStock = Value;
    return ok;
}

Money TFinalAccounts::StoresStockValue()
{
    const QVariant v = GetValue(QStringLiteral("SELECT SUM(Stock * PPrice) FROM stor_store_items"));
    bool ok = false;
    if (!v.isValid())
        return Money();
    const Money m = Money::fromString(v.toString(), &ok);
    return ok ? m : Money::fromDouble(v.toDouble());
}

bool TFinalAccounts::AskStockValue(const QString &Caption, const QString &Prompt, bool *Cancelled)
{
    if (Cancelled)
        *Cancelled = false;
    // The value the owner gave the final accounts stands in the goods-at-end account; the
    // stores' value is proposed only where there is none.
    Money proposed = GetCurrentStock();
    if (proposed == Money())
        proposed = StoresStockValue();
    const QString shown = MoneyFmt(proposed);
    QString answer = shown;
    if (!FAskStockValue || !FAskStockValue(Caption, Prompt, answer)) {
        // A cancelled question writes nothing.
        if (Cancelled)
            *Cancelled = true;
        return false;
    }
    Money value;
    if (!faReadTypedMoney(answer, value)) {
        // The money format may group thousands: the value shown reads back as itself.
        if (answer != shown)
            return false;
        value = proposed;
    }
    return SetCurrrentStock(value);
}

bool TFinalAccounts::UpdateStoreStock(const QString &Caption, const QString &Prompt)
{
    if (AppBaseHelper && AppBaseHelper->Closed())
        return false;
    Money value = GetCurrentStock_Stores();
    if (value < Money()) {
        const Money current = GetCurrentStock();
        const QString shown = MoneyFmt(current);
        QString answer = shown;
        // A cancelled question writes nothing: the goods accounts stay as they are. An
        // answer that is no number changes nothing either (rather than writing 0 over the
        // stock).
        if (!FAskStockValue
            || !FAskStockValue(Caption.isEmpty() ? QStringLiteral("Stock Value") : Caption,
                               Prompt.isEmpty() ? QStringLiteral("Stock Value") : Prompt, answer))
            return false;
        if (answer == shown)
            value = current;
        else if (!faReadTypedMoney(answer, value))
            return false;
    }
    return SetCurrrentStock(value);
}
