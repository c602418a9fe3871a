#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include "documents/DocConsts.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"

class TDoc;
class TDocComponent;
class TAbstractRecordSet;

// One slice of a document's data (the header row, the tracking row, the lines, the
// payments ...): it starts empty, loads, validates, saves and deletes its slice, and
// reports its changes to its document. The document drives its components in list order.
class TDocComponent : public TDbObject
{
public:
    // The component works on its document's engine (the default engine without one).
    explicit TDocComponent(TDoc *Doc);
    ~TDocComponent() override;
    QString ClassName() const override { return QStringLiteral("TDocComponent"); }

    TDoc *Doc() const { return FDoc; }
    bool Modified() const { return GetModified(); }
    bool CanModify() const { return GetCanModify(); }
    bool IsNew() const { return FIsNew; }
    bool IsLoading() const { return FIsLoading; }
    // A component that must not report its actions to the document.
    bool DontNotifyDoc = false;

    // --- overridable steps ---
    virtual bool GetCanModify() const { return true; }
    virtual bool GetModified() const { return FModified; }
    // Marks the component changed and tells the document.
    virtual void SetModified();
    virtual void ResetModified() { FModified = false; }
    virtual bool DoNew() { return true; }
    virtual bool DoSave() { return true; }
    virtual bool DoDelete() { return true; }
    virtual bool DoValidate() { return true; }
    virtual bool DoLoad(qint64 DocId)
    {
        Q_UNUSED(DocId);
        return true;
    }
    virtual bool LoadFromDoc(TDoc *Source, bool AsSource)
    {
        Q_UNUSED(Source);
        Q_UNUSED(AsSource);
        return true;
    }
    // The snapshot around the document's transaction: StateSave before BEGIN, StateRestore
    // after a rollback, StatePurge after a commit. The base keeps the component's own
    // flags, so a rolled-back save leaves it as the user left it.
    virtual void StateSave();
    virtual void StateRestore();
    virtual void StatePurge();
    virtual void OnFriendNotify(TDocComponent *Sender, int Value)
    {
        Q_UNUSED(Sender);
        Q_UNUSED(Value);
    }
    virtual void InternalChildAction(TDocCompAction Action, class TDocChild *Child);
    // Hook run by InternalModified.
    virtual void DoComponentAction(TDocCompAction Action) { Q_UNUSED(Action); }
    virtual void OnChildModified(class TDocChild *Child, bool Notify)
    {
        Q_UNUSED(Child);
        Q_UNUSED(Notify);
    }
    virtual TConfirmResult OnChildConfirm(class TDocChild *Child, int MsgCode, bool WithCancel,
                                          const QVariantList &Values);
    virtual bool Save();
    // The number of this kind of component inside a document (the header answers 1).
    virtual int GetComponentId() const { return 0; }

    // --- life steps run by the document ---
    bool New();
    bool Load(qint64 DocId);
    bool Validate() { return DoValidate(); }
    bool Delete();

    // --- notifications ---
    void InternalModified(bool Notify);
    void NotifyDocForAction(void *Comp, TDocCompAction Action);
    void NotifyParentDoc(int MsgCode, const QVariantList &Values);
    TConfirmResult ConfirmParentDoc(int MsgCode, bool WithCancel, const QVariantList &Values);
    void NotifyFriend(TDocComponent *Friend, int Value);
    void OnChildAction(class TDocChild *Child, TDocCompAction Action, bool Notify);
    void OnChildNotify(class TDocChild *Child, int MsgCode, const QVariantList &Values);

    void DoLog(const QString &Text) override;

protected:
    // Passes the last error on to the document (database errors with message and SQL).
    void NotifyError(bool IsDbError) override;

    TDoc *FDoc = nullptr;
    bool FModified = false;
    bool FIsNew = false;
    bool FIsLoading = false;

private:
    bool FSavedModified = false;
    bool FSavedIsNew = false;
};

// One row of a collection component.
class TDocChild
{
public:
    TDocChild(TDocComponent *Owner, const QVariantList &Values);
    virtual ~TDocChild();
    TDocChild(const TDocChild &) = delete;
    TDocChild &operator=(const TDocChild &) = delete;

    TDocComponent *Owner() const { return FOwner; }
    TDocCompAction LastAction() const { return FLastAction; }
    void SetLastAction(TDocCompAction Value) { FLastAction = Value; }

    virtual void ResetModified() { FModified = false; }
    virtual void DoTakeAction(TDocCompAction Action) { Q_UNUSED(Action); }
    virtual void OnChildNotify(int MsgCode, const QVariantList &Values)
    {
        Q_UNUSED(MsgCode);
        Q_UNUSED(Values);
    }
    // A row class that does not override these refuses to be saved, deleted or validated.
    virtual bool DoNew() { return false; }
    virtual bool DoSave() { return false; }
    virtual bool DoDelete() { return false; }
    virtual bool DoValidate() { return false; }

    bool New() { return DoNew(); }
    bool Save() { return DoSave(); }
    bool Delete() { return DoDelete(); }
    bool Validate() { return DoValidate(); }
    void ChildTakeAction(TDocCompAction Action, bool Notify);
    void ChildModified(bool Notify) { ChildTakeAction(dcaChildModify, Notify); }
    void ChildNotify(int MsgCode, const QVariantList &Values);

protected:
    TDocComponent *FOwner = nullptr;
    bool FModified = false;
    TDocCompAction FLastAction = dcaChildLoad;

    friend class TCollectionDocComponent;
};

// A row of a collection: a line linked to a master record (item, account, safe ...),
// with its own key in its table and its position in the collection.
class TCollectionDocChild : public TDocChild
{
public:
    TCollectionDocChild(TDocComponent *Owner, const QVariantList &Values);

    quint32 ItemId();
    void SetItemId(quint32 Value) { LoadById(Value); }
    QString ItemCode();
    void SetItemCode(const QString &Value) { LoadByCode(Value); }
    // The linked record's name in the owning document's language.
    QString ItemName();
    quint32 DbId() { return GetDbId(); }
    quint32 MoreId() { return GetMoreId(); }
    TBiRecord *Obj() { return GetObj(); }
    TBiRecord *Names() { return GetObj(); }
    bool Modified() { return GetModified(); }
    bool IsNew() const { return FIsNew; }
    int OrderIdx() const { return FOrderIdx; }
    // A row that moved is written again at the next save.
    void SetOrderIdx(int Value);

    virtual void ClearData();
    virtual void SetDbId(quint32 Value) { Q_UNUSED(Value); }
    virtual quint32 GetDbId() { return 0; }
    virtual quint32 GetMoreId() { return 0; }
    virtual TBiRecord *GetObj() { return nullptr; }
    virtual bool GetModified() { return FModified; }
    // Hook run once the row is made.
    virtual void AfterCreate() {}
    // After the document's transaction: saved rows are neither new nor modified; after a
    // rollback a row that is still new loses the key it received in the transaction.
    virtual void AfterSave(bool Success);
    virtual bool LoadFromRecordSet(TAbstractRecordSet *RecordSet) = 0;
    virtual bool LoadByCode(const QString &Code)
    {
        Q_UNUSED(Code);
        return false;
    }
    virtual bool LoadById(quint32 Id)
    {
        Q_UNUSED(Id);
        return false;
    }
    virtual bool LoadByObj(TBiRecord *Rec);
    virtual bool IsValidChild() { return true; }
    virtual bool CanEditField(int FieldIdx)
    {
        Q_UNUSED(FieldIdx);
        return true;
    }
    virtual bool CopyFromSrcByIndex(TCollectionDocChild *Source, int Index)
    {
        Q_UNUSED(Source);
        Q_UNUSED(Index);
        return false;
    }

    bool DoNew() override;

protected:
    int FOrderIdx = 0;
    bool FIsNew = false;

    friend class TCollectionDocComponent;
};

// A saved row that was removed from its collection: its key is deleted at the next save.
struct TDeletedChild
{
    quint32 DbId = 0;
    quint32 ItemId = 0;
};

class TCollectionDocDeleted
{
public:
    virtual ~TCollectionDocDeleted() = default;
    virtual void AddItem(TCollectionDocChild *Child);
    std::vector<TDeletedChild> &Items() { return FItems; }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TDeletedChild> FItems;
};

// A component whose data is a list of rows (lines, payments ...).
class TCollectionDocComponent : public TDocComponent
{
public:
    explicit TCollectionDocComponent(TDoc *Doc);
    ~TCollectionDocComponent() override;
    QString ClassName() const override { return QStringLiteral("TCollectionDocComponent"); }

    TCollectionDocChild *Items(int i) const { return FList.at(size_t(i)).get(); }
    TCollectionDocChild *GetItems(int i) const { return Items(i); }
    TCollectionDocChild *ItemById(quint32 Id) { return DoGetItemById(Id); }
    TCollectionDocChild *ItemByCode(const QString &Code) { return DoGetItemByCode(Code); }
    int Count() const { return int(FList.size()); }
    int ItemIndex() const { return FItemIndex; }
    bool IsValidItemIndex() const { return FItemIndex >= 0 && FItemIndex < Count(); }
    TCollectionDocDeleted *DeletedList() { return GetDeletedList(); }

    // --- overrides ---
    bool GetModified() const override;
    void ResetModified() override;
    bool DoNew() override;
    bool DoSave() override;
    bool DoDelete() override;
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    void StateSave() override;
    void StateRestore() override;
    void StatePurge() override;

    // --- overridable steps ---
    virtual bool CanBeEmpty() { return false; }
    virtual TCollectionDocChild *DoGetItemByCode(const QString &Code);
    virtual TCollectionDocChild *DoGetItemById(quint32 Id);
    virtual void NotifyParentDocNoChildrenInCollection() {}
    virtual void DoClear();
    virtual TCollectionDocChild *DoInsert(int Index);
    // None here; a collection that deletes its saved rows answers its list.
    virtual TCollectionDocDeleted *GetDeletedList() const { return nullptr; }
    virtual bool GetLoadSql(QString &Sql, qint64 DocId) = 0;
    virtual std::unique_ptr<TAbstractRecordSet> DoCreateRecset(const QString &Sql);
    virtual bool DoLoadX(const QString &Sql, bool StopOnError);
    virtual bool NewItems() { return true; }
    virtual bool CanDeleteItems() { return true; }
    virtual bool MyValidateBefore() { return true; }
    virtual bool MyValidateAfter() { return true; }
    virtual bool MySaveBefore() { return true; }
    virtual bool MySaveAfter() { return true; }
    virtual bool MySaveItems();
    virtual bool MySaveDeletedItems() { return true; }
    virtual bool MyLoad1(qint64 DocId)
    {
        Q_UNUSED(DocId);
        return true;
    }
    virtual bool MyLoad2(qint64 DocId)
    {
        Q_UNUSED(DocId);
        return true;
    }
    // Makes one row of the collection's row class (nullptr when it has none).
    virtual std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values);
    virtual TCollectionDocChild *CreateItem(const QVariantList &Values);
    virtual void ResetItemsOrder();
    virtual void ChkLastItem();
    virtual int IndexOf(const TCollectionDocChild *Child) const;
    virtual int IndexOfDbId(quint32 DbId) const;

    // --- operations for callers ---
    TCollectionDocChild *AddItem();
    TCollectionDocChild *AddItem(quint32 Id);
    TCollectionDocChild *AddItem(const QString &Code);
    TCollectionDocChild *Insert(int Index) { return DoInsert(Index); }
    bool Remove(int Index);
    bool Remove(TCollectionDocChild *Child) { return Remove(IndexOf(Child)); }
    void Clear() { DoClear(); }
    void ClearItems();
    void SetItemIndex(int i);

protected:
    std::vector<std::unique_ptr<TCollectionDocChild>> FList;
    int FItemIndex = -1;

private:
    // Row made by CreateItem and not yet placed in the list.
    std::unique_ptr<TCollectionDocChild> FPending;
    struct TRowState
    {
        TCollectionDocChild *Row;
        bool Modified;
        bool IsNew;
        int OrderIdx;
    };
    std::vector<TRowState> FRowSnapshot;
    std::vector<TDeletedChild> FDeletedSnapshot;
    bool FHasSnapshot = false;
};

// Base of the tracking component: the row it writes is its derived class's.
class TDocTracking : public TDocComponent
{
public:
    using TDocComponent::TDocComponent;
    QString ClassName() const override { return QStringLiteral("TDocTracking"); }
    bool DoSave() override;
    bool DoDelete() override;
    virtual bool DoSaveTracking(TDocUserAction Action)
    {
        Q_UNUSED(Action);
        return true;
    }
};

// Base of the header component (the row of docs).
class TDocBasic : public TDocComponent
{
public:
    using TDocComponent::TDocComponent;
    QString ClassName() const override { return QStringLiteral("TDocBasic"); }

    QString DocGUID() const { return FDocGUID; }
    QString DocCode() const { return FDocCode; }
    int DocDate() const { return FDocDate; }
    double DocTime() const { return FDocTime; }
    QString DocPaperNo() const { return FDocPaperNo; }
    QString DocNotes() const { return FDocNotes; }
    qint64 OtherDocId() { return GetOtherDocId(); }
    bool Printed() { return GetPrinted(); }
    bool Posted() { return GetPosted(); }
    bool Deleted() const { return FDeleted; }
    bool IsSystem() const { return FIsSystem; }
    quint32 DocBranchId() const { return FDocBranchId; }
    quint32 FlagId() const { return FFlagId; }
    quint32 DayCounter() const { return FDayCounter; }
    qint64 InternalFlag() const { return FInternalFlag; }
    int DocUserId() const { return FDocUserId; }
    int DocStoreId() const { return FDocStoreId; }
    int DocSafeId() const { return FDocSafeId; }
    int OtherDocType() const { return FOtherDocType; }
    QString OtherDocCode() const { return FOtherDocCode; }
    QString IntegrationResult() const { return FIntegrationResult; }
    QString CustomData() { return GetCustomData(); }
    // The values of the custom fields; an empty list reads as the empty JSON list.
    QString CustomFldsValue();
    QString OtherDocName() { return GetOtherDocName(); }
    // DocDate with the time of day of DocTime, as "yyyy-mm-dd hh:nn:ss".
    QString DocDateStr() const;

    void SetDocDate(int Value);
    void SetDocNotes(const QString &Value);
    void SetDocPaperNo(const QString &Value);
    void SetOtherDocId(qint64 Value);
    void SetCustomFldsValue(const QString &Value);
    // Kept without marking anything modified.
    void SetInternalFlag(qint64 Value) { FInternalFlag = Value; }

    virtual qint64 GetOtherDocId() { return FOtherDocId; }
    virtual void SetFlagId(quint32 Value);
    virtual bool GetPrinted() { return FPrinted; }
    virtual QString GetOtherDocName() { return QString(); }
    virtual bool GetPosted() { return FPosted; }
    virtual QString GetCustomData() { return FCustomData; }
    virtual void SetCustomData(const QString &Value);

    // The header's own values are part of the snapshot: a rolled-back save takes back the
    // number, GUID, user and branch it gave a new document.
    void StateSave() override;
    void StateRestore() override;

protected:
    QString FDocGUID;
    QString FDocCode;
    int FDocDate = 0;
    double FDocTime = 0;
    QString FDocPaperNo;
    QString FDocNotes;
    qint64 FOtherDocId = 0;
    bool FPrinted = false;
    bool FPosted = false;
    bool FDeleted = false;
    bool FIsSystem = false;
    quint32 FDocBranchId = 0;
    quint32 FFlagId = 0;
    quint32 FDayCounter = 0;
    qint64 FInternalFlag = 0;
    int FDocUserId = 0;
    int FDocStoreId = 0;
    int FDocSafeId = 0;
    int FOtherDocType = 0;
    QString FOtherDocCode;
    QString FIntegrationResult;
    QString FCustomData;
    QString FCustomFldsValue;

private:
    friend class TDoc;
    struct TFields
    {
        QString DocGUID, DocCode, DocPaperNo, DocNotes, OtherDocCode, IntegrationResult, CustomData,
            CustomFldsValue;
        int DocDate = 0, DocUserId = 0, DocStoreId = 0, DocSafeId = 0, OtherDocType = 0;
        double DocTime = 0;
        qint64 OtherDocId = 0, InternalFlag = 0;
        bool Printed = false, Posted = false, Deleted = false, IsSystem = false;
        quint32 DocBranchId = 0, FlagId = 0, DayCounter = 0;
    };
    TFields FSaved;
};

// The components of a document, owned, in save order.
class TDocComponentList
{
public:
    TDocComponent *Items(int i) const { return FItems.at(size_t(i)).get(); }
    int Count() const { return int(FItems.size()); }
    TDocComponent *Add(std::unique_ptr<TDocComponent> Comp);
    void Clear() { FItems.clear(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<TDocComponent>> FItems;
};
