#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"

class TSimpleStringList;

// Account links: for every customer, supplier, safe, bank account, document type,
// deduction, addition, tax and receivables client, the ledger account that posting uses.
// Each kind keeps its links in a table of its own (optionally per branch) and is
// registered by its module at start; the operations here work on any registered kind. A
// kind may have a default account in the settings, under which customers and suppliers
// are linked at once when they are saved.

// One kind of link. Texts are cut to their lengths.
struct TAccLinkType
{
    quint8 LinkId = 0;
    TBaseNamesRec LinkNames;
    QString LinkTable;   // 30
    QString LinkAccId;   // 20
    QString LinkOtherId; // 20
    QString TableName;   // 30
    QString OtherId;     // 20
    TBaseNamesRec OtherName;
    QString OtherFilter; // 100; "1" when none
    QString OrderFlds;   // 30; "$FldName" when none
    bool UseBranchCond = false;
    bool NeedSupperPrem = false;
    QString SettingId;   // 20; empty: no default account
};

// One linked item as the links window edits it.
struct TAccLink
{
    int LinkId = 0;
    int BranchId = 0;
    int AccId = 0; // 0: not linked
    qint64 OtherId = 0;
    QString AccCode;
    QString AccNameS;
    bool IsNew = false; // no link row yet
};
using TAccLinks = std::vector<TAccLink>;

struct TAccLinkEntry
{
    QString Text;
    TAccLinkType *Kind = nullptr;
};

// Registers a kind; kinds stay sorted by number, equal numbers in registration order.
TAccLinkType *RegisterAccLink(quint8 LinkId, const QString &NameA, const QString &NameL, const QString &LinkTable,
                              const QString &LinkAccId, const QString &LinkOtherId, const QString &TableName,
                              const QString &OtherId, const QString &OtherNameA, const QString &OtherNameL,
                              const QString &OtherFilter, const QString &OrderFlds, bool UseBranchCond,
                              bool NeedSupperPrem, const QString &SettingId);
// The registered kinds in order (tests reset them).
const std::vector<std::unique_ptr<TAccLinkType>> &AccLinkTypes();
void ClearAccLinkTypes();
// The first kind with that number, or none.
TAccLinkType *LinkIdToLinkObject(int LinkId);
inline TAccLinkType *AccountLinkIdToLinkObject(TAccLinkType *Kind) { return Kind; }

// The kinds' names in the interface language with the kind; kinds that need the super
// right are left out for a user bound to a branch of a company with several branches.
int LoadList_AccountLinks(QList<TAccLinkEntry> &List);
// "CUST/1$" for kind 1 in branch 1; empty for a kind without default account.
QString GetLinkDefSettingKey(const TAccLinkType *Kind, int BranchId);
// The default-link settings of a link number for the current user's branch.
void GetAccLinkData(int LinkId, bool &Enabled, int &DefAccId, int &Mode);

// The links of one kind in the database; every operation given no kind does nothing.
class TAccLinksEngine : public TDbObject
{
public:
    explicit TAccLinksEngine(TAbstractDbEngine *Engine = nullptr) : TDbObject(Engine) {}
    QString ClassName() const override { return QStringLiteral("TAccLinksEngine"); }

    // The table has a BranchId column (links or items kept per branch).
    bool TableHaveBranch(const QString &TableName);
    // Names of the kind's items with their ids (as 64-bit data).
    int LoadListLinkNames(TSimpleStringList &List, const TAccLinkType *Kind, int BranchId);
    // Every item of the kind with its linked account (0 when none); the count.
    int LoadListLinkIds(TAccLinks &List, const TAccLinkType *Kind, int BranchId);
    int LoadList_LinkAcc(TAccLinks &List, const QString &Sql);
    // Items not linked, or linked to a main account or to one that is not normal; true
    // when there is any. Branch 0 reports nothing.
    bool CheckAccountLinkItem(QList<qint64> &Ids, const TAccLinkType *Kind, int BranchId);
    // Writes one item: a delete for account 0, an insert for a new link, else an update.
    bool SaveAccountLinkItem(TAccLink &Item, const TAccLinkType *Kind, int BranchId);
    // Replaces the item's link row; the insert's success.
    bool SetLinkItemAccount(int LinkId, int AccId, int BranchId, qint64 OtherId);
    bool SetLinkItemAccount(const TAccLinkType *Kind, int AccId, int BranchId, qint64 OtherId);
    // The linked account, or 0; a link to an account that no longer exists is removed.
    int GetLinkItemAccount(int LinkId, int BranchId, qint64 OtherId);
    int GetLinkItemAccount(const TAccLinkType *Kind, int BranchId, qint64 OtherId);

private:
    // The branch condition on the link table, when the kind keeps links per branch there.
    QString LinkBranchCond(const TAccLinkType *Kind, int BranchId, const QString &Alias = QString());
    // " AND ((<Prefix>BranchId=0) OR (<Prefix>BranchId=B))": a branch sees the items of every branch too.
    static QString ItemBranchCond(const QString &Prefix, int BranchId);
};

// Kinds of the sales side (1 customers, 2 sales documents, 7 deductions, 14 taxes), of the
// purchases side (5 suppliers, 6 purchase documents, 8 additional costs), of the safes (9
// safes, 10 bank accounts, 11 receivables clients) and of the settlements (11 adjustments).
void RegisterCustomersLink();
void RegisterSalesLink();
void RegisterSalesDeductionsLink();
void RegisterSalesTaxes();
void RegisterSuppliersLink();
void RegisterPurchasesLink();
void RegisterPurchasesAdditionalLink();
void RegisterSafesLink();
void RegisterBankAccountsLink();
void RegisterSafeClientsLink();
void RegisterAdjustmentsLink();

// The link number of a customer kind: kind 1 is link 1 (customers); kind 2 has none.
int LinkTypeMap(int Kind);
// Customers: called when a customer is saved. Links a new customer by the default-link
// settings (to the default account, or to a new sub-account of it) and renames the
// sub-account of a linked one; true only when a new link was made.
bool CheckCustLink(qint64 CustId, const QString &Code, const QString &NameA, const QString &NameL, int Kind = 1);
int GetCustLinkedAcc(qint64 CustId, int LinkId = 1);
void GetCustAccLinkData(bool &Enabled, int &DefAccId, int &Mode, int LinkId = 1);
bool SaveCustAccLink(qint64 CustId, int AccId, int LinkId = 1);
// Suppliers: the same on link 5; true also when default linking is off or the supplier
// was linked already.
bool CheckSuppLink(qint64 SuppId, const QString &Code, const QString &NameA, const QString &NameL);
int GetSuppLinkedAcc(qint64 SuppId);
void GetSuppAccLinkData(bool &Enabled, int &DefAccId, int &Mode);
bool SaveSuppAccLink(qint64 SuppId, int AccId);
