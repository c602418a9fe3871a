#pragma once

// The projects: with the workstation flag "UseProjects" every cost centre is also a project
// or a site of one (planned percentage and quantity, start and end days), and the works
// executed on the sites are recorded as actions whose lines name the site, the quantity
// and the contractor. This engine reads and writes the cost centres with their project
// fields, the lines of the actions and the contractors, builds the statements of the
// project reports and adds the projects' schema to a database that lacks it.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "accounts/AccountsEngine.h"
#include "foundation/Money.h"

class TAbstractRecordSet;
class TAbstractTable;
class TSimpleStringList;

// One line of a project action: which quantity was executed on which site (a cost
// centre), by which contractor.
struct TCCHistoryDetail
{
    quint32 DetId = 0; // 0 until the line is stored
    quint32 CCId = 0;
    Money Qty;
    quint32 ContractorId = 0;
    QString Notes; // at most 200 characters
    bool IsNew = true;
    bool IsModified = false;

    void SetNotes(const QString &V) { Notes = V.left(200); }
};
using TCCHistoryDetails = std::vector<std::unique_ptr<TCCHistoryDetail>>;

class TProjectsEngine : public TAccountsEngine
{
public:
    explicit TProjectsEngine(TAbstractDbEngine *Engine = nullptr) : TAccountsEngine(Engine) {}
    QString ClassName() const override { return QStringLiteral("TProjectsEngine"); }

    // As the cost-centre engine's, with the project fields read (Kind 0 all, 1 open only).
    bool LoadCostCenter(TDalilItems &List, int Kind);
    // As the cost-centre engine's (one transaction, deletes first), with the project fields
    // written too.
    bool SaveCostCenter(const QList<TDalilItem *> &Centers, const QList<quint32> &DelIds);

    static std::unique_ptr<TCCHistoryDetail> NewCCHistoryDetail();
    // Empties the list and reads the lines of the action; false when the query failed or
    // found none.
    bool LoadCCHistoryDetails(TCCHistoryDetails &List, quint32 HistoryId);
    // Deletes the Deleted lines, inserts the new lines of Lines (each taking its new id) and
    // updates the modified ones, all in one transaction (joined with the caller's when one
    // is open). On failure nothing is kept and the new lines are without ids again. The
    // caller clears the flags and empties Deleted after its own transaction committed.
    bool SaveCCHistoryDetails(const TCCHistoryDetails &Lines, const TCCHistoryDetails &Deleted, quint32 HistoryId);
    // After a failed save: every line still new loses the id a rolled-back insert gave it.
    static void ForgetNewIds(const TCCHistoryDetails &Lines);

    // The editable table views of the actions and of the contractors.
    bool OpenTable_CostCenterActions(TAbstractTable *Table);
    bool OpenTable_Contractors(TAbstractTable *Table);
    // The contractors' names in the working language with their ids; their number.
    int LoadList_Contractors(TSimpleStringList &Strings);

    // Fills Result with Sql's "$DateCond", "$AccountId" and "$FromDate" for the project
    // reports' date condition on ca.HistoryDate. Hijri day numbers are converted first (the
    // caller's variables take the Gregorian ones); 0 is no bound.
    static void MakeAccSqlX(const QString &Sql, int &FromDate, int &ToDate, QString &Result, quint32 AccountId);
    // The report statements (scripts whose last statement gives the rows): the executed
    // works of one project's sites, and the progress tree of every project.
    static void GetRepCostProjectsTrans(int FromDate, int ToDate, const QString &CostCode, QString &Sql);
    static void GetRepCCActionHistoryTree(int FromDate, int ToDate, QString &Sql);
    // Expands a loop template: the head filled by MakeAccSqlX, the loop body once per level
    // from 10 down to 1 with "$NODELVL", the tail with "$LangChar". Empty when the markers
    // "#<Loop>" and "#</Loop>" are missing.
    static QString ExpandLoopTemplate(const QString &Script, int FromDate, int ToDate);
    // Runs a report statement: every statement but the last as work, the last as the rows;
    // none when a statement failed.
    std::unique_ptr<TAbstractRecordSet> OpenReport(const QString &Sql);

    // Adds the project columns of the cost centres and the projects' tables where they are
    // missing (named script "AccProjectsTables"), statement by statement, stopping at the
    // first failure; changes nothing that exists. True when all is there afterwards.
    bool UpgradeCCProjects();
    // Whether the project columns and every projects table exist.
    bool ProjectsSchemaComplete();
};

// Registers the start-up step "UpgradeCCProjects" (run when "UseProjects" is set).
void RegisterProjectsEngine();
