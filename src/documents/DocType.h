#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "documents/DocConsts.h"
#include "foundation/BiRecords.h"
#include "foundation/DbObject.h"
#include "foundation/MyBits.h"
#include "foundation/SimpleStringList.h"

class TDoc;
class TAbstractRecordSet;

// The five option sets of a document type: 0 use options (filled by the custom layer),
// 1 show, 2 money, 3 grid and 4 other options (read from the type's row).
class TDocOptions : public TMyBitsList
{
public:
    static constexpr int SetCount = 5;
    TDocOptions();
    virtual ~TDocOptions() = default;
    virtual void AddWorkItems();
    void ClearData();
    // Sizes an empty array to the number of sets, then copies every set's value into it.
    void DataToArray(std::vector<quint32> &Values) const;
};

// A stored value as a document id (0 for NULL or empty).
qint64 VarToDocId(const QVariant &V);

// One row of admn_doc_types held for one document: names, main type, option sets,
// effects, print layouts, the type it is made from, numbering and custom fields.
//
// Made in two steps: construct, then Initialize(Id) loads the row (MakeLoaded does both).
class TDocType : public TDbObject
{
public:
    // The type object of OwnerDoc, on the document's engine; without a document on Engine,
    // else the default engine.
    explicit TDocType(TDoc *OwnerDoc, TAbstractDbEngine *Engine = nullptr);
    ~TDocType() override;
    QString ClassName() const override { return QStringLiteral("TDocType"); }

    template <class T>
    static std::unique_ptr<T> MakeLoaded(TDoc *OwnerDoc, qint16 Id, TAbstractDbEngine *Engine = nullptr)
    {
        auto t = std::make_unique<T>(OwnerDoc, Engine);
        t->Initialize(Id);
        return t;
    }
    // Loads the row of Id; IsReady tells whether it was found.
    void Initialize(qint16 Id);

    // --- properties ---
    quint32 Id() const { return FBasic->GetId(); }
    QString Code() { return GetCode(); }
    TMyBiRecord *Names() const { return FBasic.get(); }
    quint8 MainType() const { return FMainType; }
    qint16 NumDocId() const { return FNumDocId; }
    bool IsSystem() const { return FIsSystem; }
    QString DocFmt() const { return FDocFmt; }
    TDocEffect CustEffect() { return GetCustEffect(); }
    TDocEffect StoreEffect() { return GetStoreEffect(); }
    TDocEffect SafeEffect() { return GetSafeEffect(); }
    qint16 DependentOnId() const { return FDependentOnId; }
    quint8 HasCollateral() const { return FHasCollateral; }
    quint32 RepId() const { return FRepId; }
    quint32 RepId2() const { return FRepId2; }
    quint32 BranchId() const { return FBranchId; }
    quint32 DocCounter() const { return FDocCounter; }
    TDocCounter DocCounterType() const { return FDocCounterType; }
    qint16 TypeCounter() const { return FTypeCounter; }
    QString MoreData() const { return FMoreData; }
    TSimpleStringList &MoreDataList() { return GetMoreDataList(); }
    TDocOptions *Options() const { return FOptions.get(); }
    quint32 OptionsVal(int i) const { return FOptionsVal.at(size_t(i)); }
    bool Modified() { return GetModified(); }
    QString CustomFlds() const { return FCustomFlds; }
    bool IsReady() const { return FIsReady; }
    TDoc *OwnerDoc() const { return FOwnerDoc; }

    // Each setter marks the type modified only when the value changes.
    void SetCustEffect(TDocEffect Value);
    void SetStoreEffect(TDocEffect Value);
    void SetDependentOnId(qint16 Value);
    void SetNumDocId(qint16 Value);
    void SetRepId(quint32 Value);
    void SetRepId2(quint32 Value);
    void SetDocCounter(quint32 Value);
    void SetMoreData(const QString &Value);
    TSimpleStringList &GetMoreDataList();

    // --- overridable steps ---
    virtual QString GetCode() { return FBasic->GetCode(); }
    virtual void SetDocFmt(const QString &Value);
    virtual TDocEffect GetSafeEffect() { return FSafeEffect; }
    virtual TDocEffect GetStoreEffect() { return FStoreEffect; }
    virtual TDocEffect GetCustEffect() { return FCustEffect; }
    virtual bool LoadData(qint16 Id);
    virtual bool LoadFromRecordSet(TAbstractRecordSet *RecordSet);
    // Hook run after a row was read.
    virtual void LoadExternalOptions() {}
    virtual std::unique_ptr<TDocOptions> GetOptionsClass() { return std::make_unique<TDocOptions>(); }
    virtual bool GetModified() { return false; }
    virtual void SetCustomFlds(const QString &Value);
    virtual void ClearData();

    // Start-up schema step: adds MoreData and CustomFlds to admn_doc_types and
    // CustomFldsValue to docs where they are missing. False when a statement failed.
    static bool CheckCustomFlds(TDbObject *Db);

protected:
    std::unique_ptr<TMyBiRecord> FBasic;
    bool FModified = false;
    TDoc *FOwnerDoc = nullptr;
    bool FIsReady = false;
    quint8 FMainType = 0;
    qint16 FNumDocId = 0;
    bool FIsSystem = false;
    TDocEffect FCustEffect = deNone;
    TDocEffect FStoreEffect = deNone;
    TDocEffect FSafeEffect = deNone;
    qint16 FDependentOnId = 0;
    quint8 FHasCollateral = 0;
    quint32 FRepId = 0;
    quint32 FRepId2 = 0;
    quint32 FBranchId = 0;
    quint32 FDocCounter = 0;
    TDocCounter FDocCounterType = dctOther;
    qint16 FTypeCounter = 0;
    QString FDocFmt;
    QString FMoreData;
    std::unique_ptr<TSimpleStringList> FMoreDataList;
    std::unique_ptr<TDocOptions> FOptions;
    std::vector<quint32> FOptionsVal;
    QString FCustomFlds;
};
