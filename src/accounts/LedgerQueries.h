#pragma once

// The statements of the ledger reports, built from the named scripts of the SQL library by
// filling their "$Name" placeholders; the windows that double-click into entries, accounts
// and cost centres; the entry types list; the entries waiting for posting.
//
// Dates are day numbers; 0 means no bound. Values reach the statements as numbers or
// escaped text.

#include <QString>
#include <QtGlobal>
#include <functional>

#include "foundation/Money.h"

class QWidget;
class TAbstractQuery;
class TSimpleStringList;

// The last value of the stock read from or written into the goods accounts; -1 until the
// stock value was first read or written.
extern Money FCurrrentStock;

// Where the named scripts come from: the document helper's library by default ("$LangChar"
// already filled). Tests may install another source.
extern std::function<QString(const QString &Name)> FGetLedgerSql;
QString GetLedgerSql(const QString &Name);

// The date condition on "dc.DocDate": the bounds are swapped when the start is not before
// a given end; Hijri day numbers are converted (the caller's variables take the result).
QString MakeDateCond(int &FromDate, int &ToDate);
// The named script with "$DateCond", "$AccountId" and "$FromDate" filled.
QString MakeAccSql(const QString &SqlId, int FromDate, int ToDate, quint32 AccountId);
// MakeAccSql, then "$CostId".
QString MakeCostSql(const QString &SqlId, int FromDate, int ToDate, quint32 CostId, quint32 AccountId);

// Report statements. ValueFilter: 0 all lines, 1 debit lines, 2 credit lines.
QString GetRepAccTrans(int FromDate, int ToDate, quint32 AccountId, int ValueFilter);
QString GetRepEntryReviewSql(int FromDate, int ToDate, int EntryTypeId);
QString GetRepAccStatement(int FromDate, int ToDate, quint32 AccountId);
QString GetRepAccStatementFor(int FromDate, int ToDate, quint32 AccountId);
QString GetRepAccStatementMix(int FromDate, int ToDate, quint32 AccountId);
QString GetRepAccTransTotal(int FromDate, int ToDate, const QString &AccOrderCode);
// An empty order code lists the whole chart; another the accounts under that order code.
QString GetRepAccTrialBalance(int FromDate, int ToDate, const QString &AccOrderCode = QString());
QString GetRepAccTrialBalanceTree(int FromDate, int ToDate);
QString GetRepCostStatement(int FromDate, int ToDate, quint32 CostId);
QString GetRepCostTransTotal(int FromDate, int ToDate, quint32 CostId, const QString &CostCode);
QString GetRepCostBalanceTree(int FromDate, int ToDate);
QString GetRepCostAccTransTotal(int FromDate, int ToDate, quint32 CostId);
QString GetRepAccCostsStatement(int FromDate, int ToDate, quint32 AccountId);
QString GetRepAccCostsTransTotal(int FromDate, int ToDate, quint32 AccountId);
QString GetRepAccStatementCost(int FromDate, int ToDate, quint32 AccountId, quint32 CostId);
QString GetRepAccTransTotalCost(int FromDate, int ToDate, quint32 CostId, const QString &AccOrderCode);

// The analysis of the other sides of an account, and of an account's children: the first
// script fills the work tables trans and trans_cond; the report statement and the
// statement of its column list come back. False when the first script failed.
bool RepAccOtherAnalyticCols(int FromDate, int ToDate, quint32 AccountId, QString &Sql, QString &NamesSql);
bool RepAccChildrenAnalyticCols(int FromDate, int ToDate, const QString &AccOrderCode, QString &Sql,
                                QString &NamesSql);

// Entries of a type not yet posted.
QString GetSqlEntriesToPost(int FromDate, int ToDate, int EntryTypeId);
// The entry types with their ids; true when at least one came.
bool LoadList_EntryTypes(TSimpleStringList &List);
// Opens the entry templates on the query.
bool OpenCostQuery(TAbstractQuery *Query);

// The report windows' navigation; nothing happens while one is not installed.
extern std::function<void(QWidget *Parent, quint32 EntryId)> FDisplayEntry;
extern std::function<void(QWidget *Parent, quint32 EntryId)> FDisplayEntryFor;
extern std::function<void(QWidget *Parent, quint32 AccountId, const QString &AccCode, const QString &AccName,
                          int FromDate, int ToDate)>
    FDisplayAccTrans;
extern std::function<void(QWidget *Parent, quint32 CostId, const QString &CostCode, const QString &CostName,
                          int FromDate, int ToDate)>
    FDisplayCostTrans;
// Opens the entry in the window of its kind (foreign-currency or local).
void GotoEntry(QWidget *Parent, quint32 EntryId);
void GotoAccTrans(QWidget *Parent, quint32 AccountId, const QString &AccCode, const QString &AccName, int FromDate,
                  int ToDate);
void GotoCostTrans(QWidget *Parent, quint32 CostId, const QString &CostCode, const QString &CostName, int FromDate,
                   int ToDate);
