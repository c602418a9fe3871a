#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "accounts/AccConsts.h"
#include "documents/CacheLists.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class QTreeWidgetItem;

// The ledger's lists held once per process by the cache manager: entry types (101), the
// chart of accounts (102), entry templates (103), financial statements (104), cost centres
// (105) and the captions of the entry grid (106). Every window and document of the ledger
// looks accounts up here instead of reading acc_dalil again.

// What an account row tells about the account beside its id and names, read from the
// columns that follow them in the chart's lists and in account searches.
struct TAccountAttrs
{
    QString OrderCode;
    bool IsUsed = false;
    TAccountNature Nature = anNormal;
    quint8 CodeLen = 0;
    quint16 SubCount = 0;
    quint32 CurrencyId = 0;

    // Columns 4 to 9: order code, used flag, nature, code length, children, currency.
    void Read(TAbstractRecordSet *Rs);
};

// One account of the chart (or one cost centre, read as a normal account of currency 1
// whose order code is its code). Columns: 0 id, 1 code, 2 Arabic name, 3 Latin name,
// 4 order code, 5 used flag, 6 nature (stored value), 7 code length, 8 sub-account count,
// 9 currency id.
class TCustomAccount : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TCustomAccount>(); }

    QString OrdCode() const { return FAttrs.OrderCode; }
    bool IsUsed() const { return FAttrs.IsUsed; }
    TAccountNature Nature() const { return FAttrs.Nature; }
    quint8 CodeLen() const { return FAttrs.CodeLen; }
    quint16 SubCount() const { return FAttrs.SubCount; }
    quint32 CurrencyId() const { return FAttrs.CurrencyId; }
    // The account itself as its bilingual name object.
    TAbstractBiNames *AccName() { return this; }
    QString GetFullName(TLangOption Lang) const { return GetAL(Lang); }
    QString FullName() const { return GetAL(WorkLang); }

    void SetOrdCode(const QString &V) { FAttrs.OrderCode = V; }
    void SetIsUsed(bool V) { FAttrs.IsUsed = V; }
    void SetNature(TAccountNature V) { FAttrs.Nature = V; }
    void SetCodeLen(quint8 V) { FAttrs.CodeLen = V; }
    void SetSubCount(quint16 V) { FAttrs.SubCount = V; }
    void SetCurrencyId(quint32 V) { FAttrs.CurrencyId = V; }
    // The node that shows the account in an open tree view, if any. Not owned and not
    // copied: the view sets it while it shows the account and clears it when it closes.
    QTreeWidgetItem *TreeNode() const { return FTreeNode; }
    void SetTreeNode(QTreeWidgetItem *V) { FTreeNode = V; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    TAccountAttrs FAttrs;
    QTreeWidgetItem *FTreeNode = nullptr;
};

class TAccount : public TCustomAccount
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TAccount>(); }
};

// Base of the ledger's own lists: loads from GetSql through the document helper; a failing
// statement leaves the list empty (tried again on next access).
class TAccCacheList : public TCacheList
{
public:
    virtual QString GetSql() const = 0;

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

// 101: entry types; the id is also the code.
class TCacheListAccTransType : public TAccCacheList
{
public:
    quint32 CacheKey() const override { return ckAccTransTypes; }
    QString GetSql() const override;
};

// 102: the chart of accounts in tree order, reloaded on the chart's change message 1055.
class TCacheListAccounts : public TCacheList
{
public:
    quint32 CacheKey() const override { return ckAccounts; }
    quint32 NotifyMsgId() const override { return MsgAccountsChanged; }
    TCustomAccount *GetItems(int Index) override { return static_cast<TCustomAccount *>(MyGetItems(Index)); }
    TCustomAccount *AccById(quint32 Id) { return static_cast<TCustomAccount *>(ItemById(Id)); }
    TCustomAccount *AccByCode(const QString &Code) { return static_cast<TCustomAccount *>(ItemByCode(Code)); }
    // The select of the ten account columns with a condition (a leading "WHERE" of any
    // letter case is dropped) and an order.
    virtual QString GetListSql(const QString &Where, const QString &Order) const;
    // Position of the account with that order code; -1 for an empty code or none.
    int IndexOfOrderCode(const QString &Code);

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TAccount>(); }
};

// 105: cost centres, read as accounts.
class TCacheListCostCenters : public TCacheListAccounts
{
public:
    quint32 CacheKey() const override { return ckCostCenters; }
    quint32 NotifyMsgId() const override { return 0; }
    QString GetListSql(const QString &Where, const QString &Order) const override;
};

// An entry template: a named set of entry lines with its entry type and currency.
// Columns: 0 id, 1 code, 2 and 3 names, 4 entry type, 5 currency, 6 factor.
class TEntryTemplate : public TCacheListItem
{
public:
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TEntryTemplate>(); }
    quint8 EntryTypeId() const { return FEntryTypeId; }
    quint32 CurrencyId() const { return FCurrencyId; }
    Money Factor() const { return FFactor; }
    bool IsForegin() const { return FCurrencyId != 1; }
    void SetEntryTypeId(quint8 V) { FEntryTypeId = V; }
    void SetCurrencyId(quint32 V) { FCurrencyId = V; }
    void SetFactor(Money V) { FFactor = V; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    quint8 FEntryTypeId = 0;
    quint32 FCurrencyId = 1;
    Money FFactor;
};

// 103: entry templates, with two views that do not own their items: the foreign-currency
// templates and the local ones, in list order.
class TEntryTemplateList : public TAccCacheList
{
public:
    TEntryTemplateList();
    ~TEntryTemplateList() override;
    quint32 CacheKey() const override { return ckAccTemplates; }
    QString GetSql() const override;
    TEntryTemplate *GetItems(int Index) override { return static_cast<TEntryTemplate *>(MyGetItems(Index)); }
    // The views are made again whenever the list was reloaded since they were filled.
    TBiRecordList *For_List();
    TBiRecordList *Loc_List();
    TBiRecordList *SubList(bool Foreign) { return Foreign ? For_List() : Loc_List(); }
    // Inserts the template's row (its id sent as 0); on success the template takes the new
    // id and the list is reloaded.
    bool AddNewTemplate(TEntryTemplate &Template);

protected:
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TEntryTemplate>(); }

private:
    void FillViews();
    std::unique_ptr<TBiRecordList> FForList;
    std::unique_ptr<TBiRecordList> FLocList;
    quint64 FViewsGeneration = 0;
    bool FViewsFilled = false;
};

// 104: financial statements.
class TCacheListFinancialStatement : public TAccCacheList
{
public:
    quint32 CacheKey() const override { return ckFinStatements; }
    QString GetSql() const override;
};

// 106: captions of the entry line grid's columns, by field id.
class TCacheListAccGridNames : public TCacheListGlobNames
{
public:
    quint32 CacheKey() const override { return ckAccGridNames; }
    int GetMainType() const override { return 21; }
};

// Registers the six lists with the cache manager in their order (101, 103, 104, 102, 105,
// 106); a list already registered is not added again.
void RegisterAccCacheLists();

// The lists by their key, made on first use and loaded when empty.
TCacheListAccounts *AccountsList();
TCacheListCostCenters *CostCentersList();
TCacheListAccTransType *AccTransTypesList();
TEntryTemplateList *EntryTemplatesList();
TCacheListFinancialStatement *FinStatementsList();

// One item of a financial statement, as the statement editors and reports use it.
struct TFinanStatementItem
{
    quint32 ItemId = 0;
    quint8 ItemIdx = 0;
    TNamesRecN<50> ItemNames;
    quint8 ItemLocation = 0;
    quint8 ItemType = 0;
    quint8 UnderLine = 0;
    quint8 FirstChildItemIdx = 0;
    Money ItemValue;
    int DemoValue = 0;
    qint8 ValueSgn = 1;
    // The accounts summed by the item, by id.
    std::unique_ptr<std::vector<quint32>> AccList;
};
using TFinanStatementItems = std::vector<std::unique_ptr<TFinanStatementItem>>;

// A zeroed item with that id, sign 1 and an empty account list.
std::unique_ptr<TFinanStatementItem> NewFinanStatementItem(quint32 ItemId);
// Frees the item and its list, and clears the reference.
void FreeFinanStatementItem(std::unique_ptr<TFinanStatementItem> &Item);
// Copies every field; the target's accounts are not copied: it gets a new empty list.
void CopyFinanStatementItem(const TFinanStatementItem &Source, TFinanStatementItem &Target);
// Frees every item from the last; then frees the list (FreeList) or leaves it empty.
void ClearLstOfStatementItem(std::unique_ptr<TFinanStatementItems> &List, bool FreeList);
