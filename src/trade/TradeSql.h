#pragma once

#include <QString>
#include <functional>

#include "foundation/Money.h"

class TAbstractRecordSet;
class TCacheList;
class TDbObject;

// Named statements of sales and purchases from the named-SQL library, "$LangChar" filled with
// the working language's letter. FTradeSqlReader, when installed, gives the raw texts (tests
// read the built library with it); else the document helper reads them.
extern std::function<QString(const QString &Name)> FTradeSqlReader;
QString TradeNamedSql(const QString &Name);
// The text as stored, "$LangChar" left in.
QString TradeRawSql(const QString &Name);

// A key of the workstation's local configuration is "1".
bool TradeLocalSet(const QString &Key);
// A setting of the company is "1".
bool TradeIsSet(const QString &Name);
QString TradeSetting(const QString &Name);
// A setting as a whole number; Default when it is empty or not a number.
int TradeSettingInt(const QString &Name, int Default = 0);

// The value of a one-value query as an exact amount (0 for NULL or a failed query).
Money TradeMoneyValue(TDbObject *Db, const QString &Sql);
// The text of a value read from a record set or query, as an amount.
Money TradeMoneyText(const QString &Text);
// A cell of the current row as an amount, or as a whole number (a decimal text is cut; NULL
// and text read as 0).
Money TradeCellMoney(TAbstractRecordSet *Rs, int Col);
qint64 TradeCellInt(TAbstractRecordSet *Rs, int Col);
// The cached list of that key (loaded first when asked); none for key 0 or a list that is
// not registered.
TCacheList *TradeCachedList(quint32 Key, bool Loaded = false);
