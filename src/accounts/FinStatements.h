#pragma once

// The user's financial statements: a statement is a numbered list of items, each the sum of
// chosen accounts (type 1) or of earlier items of the list (type 2), shown in the first or
// the second value column. The items of one statement are loaded and saved together; the
// statements report computes the values through the statement built here.

#include <QString>
#include <vector>

#include "accounts/AccCacheLists.h"
#include "foundation/DbObject.h"

class TAbstractTable;
class TSimpleStringList;

// The list indexes (from 0, ascending) of the items that the sum of items at list index
// Index takes: walking back from the item before it down to its first summed position, a
// sub-total is taken instead of the items it already covers.
std::vector<int> SummedItems(const TFinanStatementItems &List, int Index);
// The positions of those items joined by "+" ("1+2+3"); empty for a sum of accounts.
QString SummedItemsText(const TFinanStatementItems &List, int Index);

// The report script with its repeated block (between the tags "-- STR==" and "-- ENR==")
// written Copies times, the copies separated by a line feed and a carriage return. A script
// without both tags comes back as it is.
QString ExpandStatementRepeat(const QString &Script, int Copies);

class TFinStatements : public TDbObject
{
public:
    explicit TFinStatements(TAbstractDbEngine *Engine = nullptr) : TDbObject(Engine) {}
    QString ClassName() const override { return QStringLiteral("TFinStatements"); }

    // The statements as an editable table view: id, code, Arabic and Latin names, system flag.
    bool OpenTable_FinancialStatements(TAbstractTable *Table);
    // Id and name in the working language of every statement; the count.
    int LoadList_FinancialStatements(TSimpleStringList &List);
    // Empties the list, then one item per row of the statement in position order, with its
    // accounts for a sum of accounts. The number of items.
    int LoadStatementDetails(quint32 StatementId, TFinanStatementItems &List);
    // Replaces the statement's items by the list in one transaction; every item gets its
    // new id. Any failure rolls the whole statement back (the items' ids are then 0).
    bool SaveStatementDetails(quint32 StatementId, TFinanStatementItems &List);
    // The statements report's SQL of a statement, after the stock value was brought into
    // the goods accounts.
    QString GetSqlStatementDetails(quint32 StatementId);
};

// The start-up step that adds the statement tables and the ledger lines' account index to
// an existing database, and the chart's frame (the final accounts' stages and sides, the
// goods accounts) to a company whose chart is still empty: a company made before new
// companies started with it could otherwise never have a chart, since the chart window adds
// accounts only under an existing one. False when a statement failed (the next start tries
// again).
bool UpgradeStatementTables(TDbObject *Db);
// Registers that step under "TAccountsModule.UpgradeStatementTables".
void RegisterFinStatementsEngine();
