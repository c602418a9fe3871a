#pragma once

// The sales structure: the sales force shown as a tree of the company, sales regions,
// branches, supervisors and salesmen, of which the active structure type picks the levels.
// The engine loads the tree, adds a node under a node by creating its region, branch or
// worker row, saves the edits of one node back to its own table, and keeps the bulk sales
// terms of salesmen.
//
// Everything runs on the application engine's working database. Nothing raises: a failed
// statement gives false (the engine has reported it); a refused value gives false with the
// reason in LastStructureError().

#include <QString>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"

class TAbstractRecordSet;

// The levels of the structure (sale_jobs).
enum TSalesJob : int {
    sjCompany = 1,
    sjRegion = 2,
    sjBranch = 3,
    sjSupervisor = 4,
    sjSalesman = 5,
};

// The worker data of a node: the code always, the terms when the node is a worker.
struct TSalesManData
{
    QString Code; // at most 15 characters
    quint8 PListId = 0;
    quint8 PListIdMin = 0;
    // The stored columns hold four decimals: both are kept exactly, so that saving a node
    // writes back what was read.
    Money DiscountPerc;
    Money DeptLimit;
    int AllowanceDays = 0;
    int SupervisorId = 0;
    bool System = false;
    bool Modified = false;
};

// One node of the tree.
struct TSalesStructureItem
{
    int ItemId = 0;
    TBaseNamesRec ItemName;
    int BranchId = 0;
    int JobId = 0;
    bool IsReal = false;
    // The node's place: a child's code begins with its parent's (20 characters).
    QString OrdCode;
    TSalesManData Data;
};

using TSalesStructureList = std::vector<std::unique_ptr<TSalesStructureItem>>;

namespace SalesEngine {

constexpr int OrdCodeLen = 20;
constexpr int StructureCodeLen = 15;

// The active structure type, read once and kept (1 when no type is active).
int GetCurrentStructureType();
// Makes TypeId (0: the current one) the active type through the named script
// "SaleStructureUpdate"; the kept type becomes it when the script ran. False for a type
// that does not exist.
bool SetCurrentStructureType(int TypeId);
// Forgets the kept type (a new connection or database, tests).
void ResetStructureTypeCache();
// The levels of a type, one per line in the working language, the n-th indented by n - 1
// tabs.
void LoadStructureTreeSample(int TypeId, QString &Text);
// The nodes of the current type in tree order (each after its parent); whether there is any.
bool LoadSalesStructure(TSalesStructureList &List);
// Fills a node from the current row of a record set of "LoadSaleStructure".
void LoadSalesStructureItem(TSalesStructureItem &Item, TAbstractRecordSet *Rs);
// The level a node added under a parent of level ParentJob gets in structure type Type;
// 0 when nothing can be added there.
int ChildJobOf(int Type, int ParentJob);
// Creates the record of a new child of Parent (a region, branch, supervisor or salesman by
// the structure type) with the next code and a name after its level, in one transaction,
// and gives its node as the tree now shows it (none when the tree does not show it). False
// when nothing was created or the tree could not be read.
bool AddNewStructureItem(const TSalesStructureItem *Parent, std::unique_ptr<TSalesStructureItem> &NewItem);
// Writes a node's code, names and (for workers) terms to its own table. False for the
// company node, a code or name that is empty or too long, or a failed statement.
bool SaveStructureItem(const TSalesStructureItem *Item);
// Why the last add or save was refused; empty when the database refused it.
QString LastStructureError();

// --- the bulk terms of salesmen ---
// The salesmen of a branch (and of every branch) as rows of selection (0), code, Arabic
// name, price list, lowest price list, discount percent, credit limit, credit period and
// id; every salesman for BranchId <= 0.
QString GetSalesMenSettingsSql(int BranchId);
// Ids: worker ids separated by commas; true when at least one row changed.
bool UpdateSalesMenSettings(const QString &Ids, int PListId, int PListIdMin, Money DiscountPerc, Money DeptLimit,
                            int AllowanceDays);
// The salesmen of the supervisor lose their supervisor; whether the statement ran.
bool RemoveSalesSuperVisor(int WorkerId);

} // namespace SalesEngine
