#pragma once

// The final accounts: the year's closing statements built from the top of the chart. Every
// top-level account (an order code of two characters) is one stage with two sides, its
// sides being the accounts whose order codes add "01" and "02"; the difference between
// the sides of a stage is carried into the next stage as a row of its own. The greatest
// top-level code is stage 1, so a chart with the top-level codes 01 to 04 ends with "01".
//
// The goods accounts of the chart carry the stock value in their opening fund: the goods
// at the end of the period (nature -30) the value, the goods in stock (nature -10) its
// negation. The value comes from the stores, priced by the settings "StockLinkAcc" and
// "StockLinkType", or from the user.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/Money.h"

// One row of a side: an account with its value, or a carried row.
struct TShortDalilItem
{
    QString Code; // at most 30 characters
    TNamesRecN<50> AccName;
    Money AccValue;

    void SetCode(const QString &V) { Code = V.left(30); }
};
using TShortDalilItems = std::vector<std::unique_ptr<TShortDalilItem>>;

// The four stages as the report windows lay them out: per stage and side the rows, the
// names of the side and the stage's totals; and the names of all top-level accounts, one
// per line (CR LF), in each language.
struct TFinalRepData
{
    TShortDalilItems Lists[4][2];
    TBiNamesRec MainNames;
    TBiNamesRec SideNames[4][2];
    Money Totals[4][2];
};

// The names of a stage's carried rows: its profit name (Loss false) and its loss name.
// Stage 4 has none.
QString FinalStageName(int Stage, bool Loss, TLangOption Lang);

// Asks the user for the stock value: Value holds the figure proposed and takes the answer
// typed; false when the question was cancelled. Replaced by tests.
extern std::function<bool(const QString &Caption, const QString &Prompt, QString &Value)> FAskStockValue;

// The statements that keep the stock value in the goods accounts of the chart of database
// Db ("" for the connection's own, or a name followed by a point): the goods at the end
// take the value, the goods in stock make up with their opening fund what their own ledger
// lines lack of its negation. Value is an SQL expression (a number, a server variable).
QStringList GoodsStockFundsSql(const QString &Value, const QString &Db = QString());

// The price at which the stock is valued by the setting "StockLinkType" Kind, as an SQL
// expression on the stor_it_units row UnitAlias of the item's first unit: 2 to 6 what a sale
// on price list 1 to 5 charges (a list left blank, the sale price), 7 the purchase price, 8
// the cost; empty for any other kind (the stores' average cost). The final accounts and the
// year close value the stock alike.
QString StockLinkPriceSql(int Kind, const QString &UnitAlias);

class TFinalAccounts : public TDbObject
{
public:
    explicit TFinalAccounts(TAbstractDbEngine *Engine = nullptr) : TDbObject(Engine) {}
    QString ClassName() const override { return QStringLiteral("TFinalAccounts"); }

    // The four stages of the whole year from the named script "AccRepFinalTree" (the
    // opening funds of the goods accounts hold the stock). True.
    bool LoadFinalRep(TFinalRepData &Data);
    // The stages of a period from "AccRepFinalTreePeriod", with the stock at the start and
    // at the end of it; every row list is emptied first. True.
    bool LoadFinalRepPeriod(int FromDate, int ToDate, TFinalRepData &Data, Money StockStart, Money StockEnd);
    // The period's statement of one side, as LoadFinalRepPeriod reads it.
    QString PeriodSql(int FromDate, int ToDate, Money StockStart, Money StockEnd);

    // The value of all stock in the stores, -1 when the stock is not linked to the ledger
    // ("StockLinkAcc" not "1") or the stores could not be read.
    Money GetCurrentStock_Stores();
    // The opening fund of the goods-at-end account.
    Money GetCurrentStock();
    // Writes the value into the goods-at-end account and its negation into the goods-in-stock
    // account, in one transaction. False (nothing written) when a statement fails.
    bool SetCurrrentStock(Money Value);
    // Brings the stock value into the goods accounts before statements are computed: from
    // the stores, else from the user. Nothing in a closed year, nothing when the question is
    // cancelled and nothing when the user's answer is no number. False when nothing was
    // written. The question is asked with the caption and prompt given (both "Stock Value"
    // when empty).
    bool UpdateStoreStock(const QString &Caption = QString(), const QString &Prompt = QString());
    // The stores' stock at their purchase prices, whatever the link setting says (0 when
    // the stores cannot be read).
    Money StoresStockValue();
    // Asks the user for the stock value at the end of the period, proposing the value the
    // final accounts hold (the goods-at-end account's), else the stores' value, and writes
    // the answer into the goods accounts. False when the question was cancelled (Cancelled
    // set, nothing written), when the answer is no number or nothing could be written.
    bool AskStockValue(const QString &Caption, const QString &Prompt, bool *Cancelled = nullptr);

private:
    void GetMainAccountsNames(QString (&Codes)[4], TBiNamesRec &Names);
    void LoadList(const QString &Sql, const QString &Branch, TShortDalilItems &List, TBiNamesRec &Names,
                  Money &Total);
    void CalcAcc(const QString &Sql, TFinalRepData &Data, bool ClearLists);
};
