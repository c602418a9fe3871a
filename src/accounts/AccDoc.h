#pragma once

// The journal entry: a document of type 101 whose header row (docs) is followed by the
// entry row (docs_acc_entry), the entry lines (acc_entry_det) and the split of lines over
// cost centres (acc_entry_det_cc), all saved in the document's one transaction.
//
// One signed value per line: a debit is negative, a credit positive. In a foreign-currency
// entry the debit and credit views work on the foreign value, the stored value stays local.

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "documents/CurrencyValue.h"
#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/DocComponent.h"
#include "documents/attach/DocAttachments.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "foundation/VarRec.h"

class TAccDoc;
class TEntryDetails;
class TEntryCostCenters;
class TEntryCostCenter;
class TEntryDetItem;
class TCacheList;

// The refusals of journal entries (the accounts module registers their message keys).
enum TAccEntryError : int {
    AccErrAccCodeNotExists = 1001,
    AccErrAccIdNotExists = 1002,
    AccErrSysAccount = 1003,
    AccErrMainAccount = 1004,
    AccErrBadLineValue = 1005,
    AccErrEmptyEntry = 1006,
    AccErrOneSideEntry = 1007,
    AccErrNotBalanced = 1008,
    AccErrUnknown = 1009,
    AccErrOutOfRangeDate = 1010,
    AccErrNoCostCenters = 1011,
    AccErrAskNoCostCenters = 1012,
    AccErrNotCompatibleCurrency = 1013,
    // A line on the ledger account of a safe or bank account in an entry typed by hand.
    AccErrSafeAccount = 1014,
};

// Journal entry type ids of the entry row: 1 is the opening entry, 2 an ordinary entry.
constexpr quint8 AccEntryTypeStartUp = 1;
constexpr quint8 AccEntryTypeNormal = 2;

// What the line checks need to know of an account (or cost centre) of a cached list.
struct TAccLookup
{
    bool Found = false;
    QString Code;
    int NatureValue = 0; // as stored in acc_dalil.Nature: 0 is a normal account
    int SubCount = 0;
    quint32 CurrencyId = 1;
};

// ---- document type, header ---------------------------------------------------------------

// The journal entry types are system types; a cleared type counts per type.
class TDocTypeDataAcc : public TCustomDocType
{
public:
    using TCustomDocType::TCustomDocType;
    QString ClassName() const override { return QStringLiteral("TDocTypeDataAcc"); }
    bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) override;
    void ClearData() override;
};

// The opening entry is numbered "0" and does not advance the counter.
class TDocTypeDataAccStart : public TDocTypeDataAcc
{
public:
    using TDocTypeDataAcc::TDocTypeDataAcc;
    QString ClassName() const override { return QStringLiteral("TDocTypeDataAccStart"); }
    void GetNewDocCode(QString &Code) override { Code = QStringLiteral("0"); }
    bool UpdateDocCounter() override { return true; }
};

// The header of an entry: remembers the date of the entry last loaded or saved, which the
// setting "NewEntryDateOp" may give to the next new entry.
class TAccDocBasicData : public TCustomDocBasicData
{
public:
    using TCustomDocBasicData::TCustomDocBasicData;
    QString ClassName() const override { return QStringLiteral("TAccDocBasicData"); }
    bool DoLoad(qint64 DocId) override;
    bool DoNew() override;
    bool DoSave() override;
    // By "NewEntryDateOp": 1 the date of the newest entry, 2 the last loaded or saved
    // entry's, 3 the latest entry date, else today; 0 falls back to today.
    int MakeNewDocDate() override;

    int LastEntryDate() const { return FLastEntryDate; }
    void SetIsSystem(bool Value) { FIsSystem = Value; }

protected:
    int FLastEntryDate = 0;
};

// ---- the entry row ---------------------------------------------------------------------

class TAccEntryData : public TDocComponent
{
public:
    explicit TAccEntryData(TDoc *Doc);
    QString ClassName() const override { return QStringLiteral("TAccEntryData"); }

    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    bool DoSave() override;
    // The document date must lie in the financial year (1010).
    bool DoValidate() override;

    quint32 EntryId() const { return FEntryId; }
    quint8 EntryTypeId() const { return FEntryTypeId; }
    quint32 DayCounter() const { return FDayCounter; }
    bool IsForegin() const { return FIsForegin; }
    Money Factor() const { return FFactor; }
    quint32 CurrencyId() const { return FCurrencyId; }
    QString EntryTypeName();
    QString CurrencyName();

    // Types 0 and 1 are never set by hand.
    void SetEntryTypeId(quint8 Value);
    // Also moves the lines to the new currency and factor (their local values stay).
    void SetEntryCurrency(quint32 CurrencyId, Money Factor);
    // The currency's default factor from the currency list.
    void SetEntryCurrency(quint32 CurrencyId);
    void SetDayCounter(quint32 Value);
    void ResetToLocal();
    // Sets the type without the check of SetEntryTypeId (the opening entry).
    void ForceEntryTypeId(quint8 Value)
    {
        FEntryTypeId = Value;
        SetModified();
    }
    // The number a new entry is inserted with (0: the next the database gives); the opening
    // entry is number 1.
    void SetNewEntryId(quint32 Value) { FNewEntryId = Value; }

private:
    TAccDoc *AccDoc() const;

    quint8 FEntryTypeId = AccEntryTypeNormal;
    quint32 FEntryId = 0;
    quint32 FCurrencyId = 1;
    Money FFactor = Money::fromRaw(Money::Scale);
    bool FIsForegin = false;
    quint32 FDayCounter = 0;
    quint32 FSavedEntryId = 0;
    quint32 FNewEntryId = 0;

public:
    void StateSave() override;
    void StateRestore() override;
};

// ---- lines -----------------------------------------------------------------------------

// What entry lines and cost-centre lines share: the account (or cost centre) as a copy of
// its cached record, the amount, the explanation and the reference.
class TBaseEntryItem : public TCollectionDocChild
{
public:
    TBaseEntryItem(TDocComponent *Owner, const QVariantList &Values);

    // --- the row ---
    quint32 GetDbId() override { return FDbId; }
    void SetDbId(quint32 Value) override { FDbId = Value; }
    TBiRecord *GetObj() override { return &FAccObj; }
    bool IsValidChild() override { return true; }
    bool DoValidate() override { return true; }
    bool DoDelete() override { return true; }
    void ClearData() override;
    bool GetModified() override { return FModified; }
    bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) override;
    bool LoadByCode(const QString &Code) override;
    bool LoadById(quint32 Id) override;
    // Field 3 or 4 copies the amount, 5 the explanation.
    bool CopyFromSrcByIndex(TCollectionDocChild *Source, int Index) override;

    // --- overridable steps ---
    virtual void OnValueChange();
    virtual quint32 CacheListKey() const = 0;
    virtual TCollectionDocComponent *OwnerDetails() const = 0;
    virtual void SetValueD(Money Value);
    virtual void SetValueM(Money Value);

    TBiRecord *AccObj() { return &FAccObj; }
    // Leaves the line without an account (its value and texts stay).
    void ClearAccount();
    quint32 AccId() const { return FAccObj.GetId(); }
    quint32 GetAccObjId() const { return AccId(); }
    TCurrencyValue &AccValue() { return FAccValue; }
    // The value the debit and credit views work on: foreign in a foreign entry.
    Money Value() const;
    Money ValueL() const { return FAccValue.ValueL(); }
    // Credit part (positive values) and debit part (negative values, as a positive amount).
    Money GetValueD() const;
    Money GetValueM() const;
    Money ValueD() const { return GetValueD(); }
    Money ValueM() const { return GetValueM(); }
    QString Discrip() const { return FDiscrip; }
    void SetDiscrip(const QString &Value);
    QString Reference() const { return FReference; }
    void SetReference(const QString &Value);
    TAccDoc *Doc() const;
    // Looks the id up in the line's cached list.
    TAccLookup Lookup() const;
    bool DoLoadAccObj(quint32 Id);

protected:
    TCacheList *CacheList() const;
    // Stores a new value with this line's change rules (cost-centre lines may refuse).
    void SetValue(Money Value);
    bool IsForeignEntry() const;

    quint32 FDbId = 0;
    TCurrencyValue FAccValue;
    TBiRecord FAccObj;
    QString FDiscrip;
    QString FReference;
    bool FInValueChange = false;
};

// The cost-centre lines of one entry line: a view on the document's cost-centre lines,
// built on first use, that does not own them.
class TEntryDetItemCCList
{
public:
    explicit TEntryDetItemCCList(TEntryDetItem *DetItem) : FDetItem(DetItem) {}

    int Count();
    TEntryCostCenter *Items(int Index);
    // A new cost-centre line of the entry line; none when the centre is already on it.
    TEntryCostCenter *AddItem(quint32 CostId);
    void ClearCostCenters();
    int IndexOfId(quint32 CostId);
    void Load();
    void Remove(int Index);
    void ResetItemsOrder();
    Money Sum();
    bool IsLoaded() const { return FIsLoaded; }
    void SetNotLoaded()
    {
        FIsLoaded = false;
        FList.clear();
    }
    // Forgets a line that its collection removed.
    void Forget(TEntryCostCenter *Item);

private:
    TEntryCostCenters *Src() const;

    bool FIsLoaded = false;
    TEntryDetItem *FDetItem;
    std::vector<TEntryCostCenter *> FList;
};

class TEntryDetItem : public TBaseEntryItem
{
public:
    TEntryDetItem(TDocComponent *Owner, const QVariantList &Values);

    bool DoSave() override;
    bool DoValidate() override;
    void ClearData() override;
    bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) override;
    // The fields of an acc_entry_det row, their formats and this line's values at place
    // Order (DoSave writes them; the lines collection writes a save's new lines together).
    static const QString &RowFields();
    static const QString &RowFormats();
    TConstArray RowValues(int Order);
    // The collection wrote the line's new row in this save: its key and place.
    void RowInserted(quint32 Id, int Order)
    {
        FDbId = Id;
        FOrderIdx = Order;
    }
    // Adds 6 (reference) and 7 (the single cost centre of the source line).
    bool CopyFromSrcByIndex(TCollectionDocChild *Source, int Index) override;
    quint32 CacheListKey() const override { return 102; }
    TCollectionDocComponent *OwnerDetails() const override;
    // A single cost-centre line follows the line's new value; several are removed (the
    // user distributes the new value again).
    void OnValueChange() override;
    virtual QString GetCostCenterName(TLangOption Lang);

    int OtherAcc() const { return FOtherAcc; }
    // A changed counter account is written at the next save.
    void SetOtherAcc(int Value)
    {
        if (Value == FOtherAcc)
            return;
        FOtherAcc = Value;
        FModified = true;
    }
    quint32 DetCounter() { return GetDbId(); }
    QString AccFullName();
    TEntryDetItemCCList &CostCenters() { return GetCostCenters(); }
    TEntryDetItemCCList &GetCostCenters();
    // Replaces the line's cost centres by one with the line's value and explanation.
    void UseOneCostCenter(quint32 CostId);
    // The checks of the line's account (1002, 1003, 1004, 1013); refusals go to the module
    // with the line as sender.
    bool IsValidEntryAccount();
    // Books a rounding remainder on the line: a single cost-centre line follows, a
    // distribution over several is kept (it differs from the line by the remainder only).
    void BookRemainder(Money Remainder);

protected:
    TEntryDetItemCCList FCostCenters;
    int FOtherAcc = 0;
    // The local value the cost-centre lines were last matched to.
    Money FCcValueL;
};

// A line of the opening entry: loading always succeeds, also for a row without a key.
class TEntryDetItemStart : public TEntryDetItem
{
public:
    using TEntryDetItem::TEntryDetItem;
    bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) override
    {
        TEntryDetItem::LoadFromRecordSet(RecordSet);
        return true;
    }
};

class TEntryCostCenter : public TBaseEntryItem
{
public:
    using TBaseEntryItem::TBaseEntryItem;

    bool DoNew() override;
    bool DoSave() override;
    bool DoValidate() override;
    bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) override;
    // Refused (the last value comes back) when the centres of the entry line would then
    // exceed the line's value.
    void OnValueChange() override;
    quint32 CacheListKey() const override { return 105; }
    TCollectionDocComponent *OwnerDetails() const override;

    TEntryDetItem *DetItem() const { return FDetItem; }
    void SetDetItem(TEntryDetItem *Value) { FDetItem = Value; }
    quint32 CostCounter() { return GetDbId(); }
    Money MyValue() const { return FMyValue; }
    void SetMyValue(Money Value) { FMyValue = Value; }

private:
    TEntryDetItem *FDetItem = nullptr; // owned by the entry lines
    Money FMyValue;
};

// ---- collections -----------------------------------------------------------------------

class TEntryDetails : public TCollectionDocComponent
{
public:
    explicit TEntryDetails(TDoc *Doc);
    QString ClassName() const override { return QStringLiteral("TEntryDetails"); }

    int GetComponentId() const override { return 11; }
    TCollectionDocDeleted *GetDeletedList() const override { return &FDelList; }
    bool GetLoadSql(QString &Sql, qint64 DocId) override;
    bool MyValidateAfter() override;
    bool MySaveDeletedItems() override;
    // The new lines in one statement (their keys read back with them), then the changed
    // ones one by one.
    bool MySaveItems() override;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    TCollectionDocChild *CreateItem(const QVariantList &Values) override;
    void NotifyParentDocNoChildrenInCollection() override;
    void InternalChildAction(TDocCompAction Action, TDocChild *Child) override;
    void DoClear() override;
    virtual bool LoadStartUp();

    TEntryDetItem *Items(int i) const { return static_cast<TEntryDetItem *>(TCollectionDocComponent::Items(i)); }
    TEntryDetItem *AddItem(quint32 AccountId)
    {
        return static_cast<TEntryDetItem *>(TCollectionDocComponent::AddItem(AccountId));
    }
    TEntryDetItem *AddLine() { return static_cast<TEntryDetItem *>(TCollectionDocComponent::AddItem()); }
    Money Value() const { return FValue; }
    Money ValueD() const { return FValueD; }
    Money ValueM() const { return FValueM; }
    TAccDoc *AccDoc() const;

    // Totals of the lines (foreign values in a foreign entry); true when they balance at
    // the money precision.
    bool CheckSum();
    // Fills OtherAcc of every line; false with fewer than two lines or a zero value.
    bool AnalyzeAccountsGroups();
    bool LoadFromTemplate(quint32 TemplateId);
    bool SaveToTemplate(quint32 TemplateId);
    // The local values of an entry that balanced at the money precision are made to add up
    // to zero exactly: the rounding remainder goes to the largest line. False when the
    // remainder is more than rounding.
    bool BookRoundingDifference();

protected:
    // Appends the rows of a statement as new lines (saved as new).
    bool AppendAsNew(const QString &Sql);
    void AnalyzeRang(int s);
    void ApplyOnlyOne(int Sign);

    Money FValue, FValueD, FValueM;
    mutable TCollectionDocDeleted FDelList;
};

class TEntryDetailsStart : public TEntryDetails
{
public:
    using TEntryDetails::TEntryDetails;
    QString ClassName() const override { return QStringLiteral("TEntryDetailsStart"); }
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
};

class TEntryCostCenters : public TCollectionDocComponent
{
public:
    explicit TEntryCostCenters(TDoc *Doc);
    QString ClassName() const override { return QStringLiteral("TEntryCostCenters"); }

    bool DoValidate() override;
    bool CanBeEmpty() override { return true; }
    TCollectionDocDeleted *GetDeletedList() const override { return &FDelList; }
    bool GetLoadSql(QString &Sql, qint64 DocId) override;
    bool MySaveDeletedItems() override;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    // Cost-centre lines keep their position within their entry line.
    void ResetItemsOrder() override {}
    void InternalChildAction(TDocCompAction Action, TDocChild *Child) override;

    TEntryCostCenter *Items(int i) const
    {
        return static_cast<TEntryCostCenter *>(TCollectionDocComponent::Items(i));
    }
    TAccDoc *AccDoc() const;
    // Removes the cost-centre lines of an entry line (they are deleted at the next save).
    void RemoveOfDetItem(TEntryDetItem *DetItem);
    // Lets go of every line without notifications (their entry lines are going).
    void DropAll() { FList.clear(); }

private:
    mutable TCollectionDocDeleted FDelList;
};

// ---- the document ----------------------------------------------------------------------

// The attached files of a journal entry (owned by the entry's document id).
class TAccDocAttachments : public TDocAttachments
{
public:
    using TDocAttachments::TDocAttachments;
    QString ClassName() const override { return QStringLiteral("TAccDocAttachments"); }
};

class TAccDoc : public TCustomDoc
{
public:
    TAccDoc(TModule *Module, qint16 DocType);
    ~TAccDoc() override;
    QString ClassName() const override { return QStringLiteral("TAccDoc"); }

    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    std::unique_ptr<TDocBasic> GetBasicDataClass() override;
    void CreateComponents() override;
    TDocComponent *GetDetails() override;
    void CreateAttachments() override;
    // An entry keeps attached files whenever file storage is enabled, whatever its type says.
    bool UseAttachments() override;
    // The entry always shows its notes, flag and paper number.
    void LoadTypeDataProps() override;
    virtual TEntryDetails *CreateEntryDetails();

    bool AnalyzeEntry() const { return FAnalyzeEntry; }
    void SetAnalyzeEntry(bool Value) { FAnalyzeEntry = Value; }
    TAccEntryData *Entry() const { return FEntry; }
    TEntryDetails *Items() const { return FDetails; }
    TEntryCostCenters *CostCenters() const { return FCenters; }
    TAccDocBasicData *Basic() const { return dynamic_cast<TAccDocBasicData *>(Data()); }

    // Posted and the setting "UpdatePostedCC" is "1".
    bool CanNotModifyCC();
    void ClearAllCostCenters();
    void UseCostCenter(quint32 CostId);
    // Saves the cost-centre lines alone (a posted entry's centres may still change).
    bool SaveCostCentersOnly();
    bool NewFromTemplate(quint32 TemplateId);
    bool SaveToTemplate(quint32 TemplateId);
    // A new template with the entry's type, currency and factor and its lines; false when
    // the template could not be added.
    bool SaveToNewTemplate(const QString &Code, const QString &NameA, const QString &NameL);

protected:
    bool FAnalyzeEntry = true;
    TAccEntryData *FEntry = nullptr;
    TEntryDetails *FDetails = nullptr;
    TEntryCostCenters *FCenters = nullptr;
};

// The opening entry.
class TAccDocStart : public TAccDoc
{
public:
    using TAccDoc::TAccDoc;
    QString ClassName() const override { return QStringLiteral("TAccDocStart"); }
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    TEntryDetails *CreateEntryDetails() override;
};
