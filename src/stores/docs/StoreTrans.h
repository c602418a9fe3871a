#pragma once

// Transfers between two stores of the company: the sending store issues a transfer-out
// naming the receiving store; the transfer stays pending until the receiving store
// records a transfer-in that picks it, takes over its lines and marks it received. A
// review compares the two documents line by line later.

#include <QString>
#include <memory>
#include <vector>

#include "stores/docs/StoreDoc.h"
#include "stores/forms/StoreDocGrid.h"

class TTransStoreDoc;
class TTransDataIn;

// The state of a transfer, kept on the transfer-out's docs_stores row (a transfer-in's own
// row holds 0).
enum TTransfareState : quint8 {
    tsDummy = 0,
    tsNotReceived = 1,
    tsReceived = 2,
    tsIdentical = 3,
    tsDifference = 4,
    tsDifferenceAudited = 5,
    tsNotReceivedAudited = 6
};

// A store the user may pick as the other store; for a transfer-in, a pending transfer-out
// of the sending store (its id and number; the names read "[number] store").
struct TTransDocListItem
{
    int StoreId = 0;
    QString Code;
    QString Name;
    qint64 DocId = 0;
    QString DocCode;
};

// The pending transfer-outs towards the transfer-in's store.
class TTransDocList
{
public:
    explicit TTransDocList(TTransDataIn *Owner) : FOwner(Owner) {}
    // Reads them again; their number.
    int Load();
    int Count() const { return int(FItems.size()); }
    const TTransDocListItem &Items(int i) const { return FItems.at(size_t(i)); }
    void Clear() { FItems.clear(); }

private:
    TTransDataIn *FOwner;
    std::vector<TTransDocListItem> FItems;
};

// The transfer part of a transfer document (its docs_stores row).
class TTransData : public TDocComponent
{
public:
    explicit TTransData(TDoc *Doc) : TDocComponent(Doc) {}
    QString ClassName() const override { return QStringLiteral("TTransData"); }

    TTransStoreDoc *Doc() const;
    const std::vector<TTransDocListItem> &OtherStores() const { return FOtherStores; }
    int Store1() const { return FStore1; }
    int Store2() const { return FStore2; }
    int OriginalStore2() const { return FOriginalStore2; }
    TTransfareState TransState() const { return FTransState; }
    void SetStore2(int Id);

    bool DoNew() override;
    bool DoSave() override;
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    void StateSave() override;
    void StateRestore() override;

    virtual void FillOtherStoresList() = 0;

protected:
    int FStore1 = 0;
    int FStore2 = 0;
    TTransfareState FTransState = tsDummy;
    std::vector<TTransDocListItem> FOtherStores;
    int FOriginalStore2 = 0;

private:
    struct
    {
        int Store1 = 0, Store2 = 0, OriginalStore2 = 0;
        TTransfareState TransState = tsDummy;
    } FSaved;
};

class TTransDataOut : public TTransData
{
public:
    using TTransData::TTransData;
    QString ClassName() const override { return QStringLiteral("TTransDataOut"); }
    bool DoSave() override;
    bool DoDelete() override;
    bool DoValidate() override;
    void FillOtherStoresList() override;
};

class TTransDataIn : public TTransData
{
public:
    explicit TTransDataIn(TDoc *Doc) : TTransData(Doc), FDocList(this) {}
    QString ClassName() const override { return QStringLiteral("TTransDataIn"); }
    TTransDocList &DocList() { return FDocList; }
    bool DoNew() override;
    bool DoSave() override;
    bool DoDelete() override;
    void FillOtherStoresList() override;
    // Takes a pending transfer-out: its lines, its link and its store.
    bool UseDocStore(const TTransDocListItem &Item);

private:
    TTransDocList FDocList;
};

// A transfer-out (205) or transfer-in (203).
class TTransStoreDoc : public TStoreDoc
{
public:
    using TStoreDoc::TStoreDoc;
    QString ClassName() const override { return QStringLiteral("TTransStoreDoc"); }

    bool IsTransIn() const { return DocType() == 203; }
    TTransData *TransData() const { return FTrans; }
    // The other store's cached record (none while no other store is chosen).
    TCacheListBranchItem *OtherStore() const;
    // Nothing for 0; the document's own store reports 2015; otherwise the other store.
    void SetOtherStore(int StoreId);

    void CreateComponents() override;
    bool GetUpdatable() override;
    // A transfer-in takes every line of the transfer-out it receives: no rows are offered
    // to pick.
    bool DoLoadFromDoc(TDoc *Source, bool AsSource) override;

private:
    TTransData *FTrans = nullptr; // owned by the component list
};

// Errors of transfers beyond the stores' own numbers.
enum : int {
    // A transfer saved without its other store (a transfer-out's receiving store, a
    // transfer-in's transfer-out).
    seTransNoOtherStore = 20031,
    // A transfer-in made from a document that is no transfer-out waiting for its store.
    seTransNotPending = 20032
};

// The module of the transfer windows.
class TStoreTransModule : public TStoreModuleGrid
{
public:
    using TStoreModuleGrid::TStoreModuleGrid;
    QString ClassName() const override { return QStringLiteral("TStoreTransModule"); }

    TTransStoreDoc *Doc() const;
    void RegisterModuleErrors() override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    bool SetSourceDoc(qint64 DocId) override;
    // A transfer-in made from a document (New from document) receives it as picking it in
    // its list does: its lines, its link and its store.
    using TStoreModuleGrid::DocLoadFromDoc;
    bool DocLoadFromDoc() override;
    // Receives the pending transfer-out DocId into the new transfer-in; false (told in
    // words) when it is no transfer-out waiting for this store.
    bool ReceiveTransfer(qint64 DocId);
    void TranslateError(TDocCheckStates Refusals, QString &Text) override;
    bool CanDocNew(TDocCheckStates &Refusals) override;
    int StoreIdxToStoreId(int Index) override;
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override;

    // The number of transfer-outs pending towards a store.
    static int PendingTransfersTo(int StoreId, TDbObject *Db);
};

// Reviews one transfer: compares the transfer-out's lines with the transfer-in's, writes
// the differences and moves the transfer from received to identical (3) or difference (4),
// all in one transaction. False (nothing written) when the transfer is not in state 2 any
// more or a statement failed.
bool CheckDocTransfare(qint64 OutDocId, qint64 InDocId, TAbstractDbEngine *Engine = nullptr);

// One difference of a review: quantities in whole units of the line's unit.
struct TStoreTransDef
{
    quint32 ItemId = 0;
    int UnitId = 0;
    int SrcQty = 0;
    int DstQty = 0;
};
using TStoreTransDefList = std::vector<TStoreTransDef>;

// The differences between the lines sent and the lines received.
TStoreTransDefList CompareTransferLines(TStoreDocDetails *Sent, TStoreDocDetails *Received);

// Adds the transfer and assembly tables, the transfer states, the document types of
// transfers, assembly and opening stock and their texts to a database that lacks them
// (part of the start-up step "TStoreModule.UpgradeMasterData"); false when a statement
// failed. Running it again changes nothing.
bool UpgradeStoreTransfers(TDbObject *Db);
