#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "documents/CurrencyValue.h"
#include "documents/CustomDoc.h"
#include "documents/CustomDocType.h"
#include "documents/DocComponent.h"
#include "documents/PaymentData.h"
#include "documents/SafeOtherSide.h"
#include "documents/CustomModule.h"
#include "safes/Check.h"

class TCacheSafe;
class TSafesModule;
class TSafeDoc;
class TSafeDocDetails;

// Receipt and payment vouchers of a safe or a bank account: one line (docs_safes) that
// moves money into or out of the safe and names its counter-party, an optional VAT record
// (docs_safes_vat), compound vouchers grouping simple ones, and their numbering per safe
// and direction.

// Voucher document types.
enum : qint16 {
    dtSafeStartUp = 500,
    dtSafeReceipt = 501,
    dtSafePayment = 502,
    dtSafeCollReceipt = 503,
    dtSafeCollPayment = 504,
};

// Error codes of the safes module.
enum TSafeError : int {
    seUserHasNoSafe = 5001,
    seUserHasNoBankAcc = 5002,
    seNotAllowedSafe = 5003,
    seZeroValue = 5004,
    seInvalidOtherSideType = 5005,
    seInvalidOtherSide = 5006,
    seInvalidCheckData = 5007,
    seInvalidSupplierTaxNo = 5008,
    seStartUpSafeMissing = 5009,
    // A voucher whose other side is a safe or bank account (a transfer's work).
    seOtherSideIsSafe = 5010,
};

// The other-side kinds that are rows of saf_safes: bank account, safe, sales treasury and
// petty cash.
inline bool IsSafeKindOtherSide(quint32 Kind)
{
    return Kind == 3 || Kind == 6 || Kind == 7 || Kind == 8;
}

// The VAT schema of vouchers is in place.
extern bool VatDocIsUpgraded;

// The cached safe or bank account of that id (list 501); none when unknown.
TCacheSafe *SafeOfId(quint32 Id);

// ---- the header ------------------------------------------------------------------------------

class TSafeDocBasicData : public TCustomDocBasicData
{
public:
    using TCustomDocBasicData::TCustomDocBasicData;
    QString ClassName() const override { return QStringLiteral("TSafeDocBasicData"); }
    void SetIsSystem(bool Value) { FIsSystem = Value; }
    void SetDocBranchId(quint32 Value) { FDocBranchId = Value; }
};

// The header of a day's sales payment voucher: always modifiable and never posted.
class TDocBasicDataSaleDoc : public TSafeDocBasicData
{
public:
    using TSafeDocBasicData::TSafeDocBasicData;
    bool GetCanModify() const override { return true; }
    bool GetPosted() override { return false; }
};

// ---- a line ----------------------------------------------------------------------------------

class TSafeData : public TCollectionDocChild
{
public:
    // Values: the work safe's id (none: 0).
    TSafeData(TDocComponent *Owner, const QVariantList &Values);
    ~TSafeData() override;

    TSafeDocDetails *OwnerDetails() const;
    quint32 GetDbId() override { return FDbId; }
    void SetDbId(quint32 Value) override { FDbId = Value; }
    // --- values ---
    quint32 SafeId() const { return FSafeId; }
    TCacheSafe *Safe() const { return SafeOfId(FSafeId); }
    quint32 OtherSideTypeId() const { return FOtherSideTypeId; }
    TSafeOtherSideType *OtherSideType() const;
    TBiRecord *SafeOtherSide() const;
    quint32 SafeOtherSideId() const { return FSafeOtherSideId; }
    quint32 PaymentMethodId() const { return FPaymentMethodId; }
    TPaymentMethod *PaymentMethod() const;
    TCheck *Check() const { return FCheck.get(); }
    TPaymentData *PaymentData() const { return FPaymentData.get(); }
    TCurrencyValue *Value() { return &FCValue; }
    TDocEffect Effect() const { return FEffect; }
    bool IsSales() const { return FIsSales; }
    bool IsSlave() const { return FIsSlave; }
    bool IsCash() const { return FPaymentMethodId <= 1; }
    qint64 SourceDoc() const { return FSourceDoc; }
    QString BenefitName() const { return FBenefitName; }
    quint32 WorkerId() const { return FWorkerId; }
    // --- payment views ---
    QString TransactionNo() const;
    QString BankName() const;
    QString PaperInfo() const;
    int PaymentDate() const;
    int DueDate() const;

    // --- setters (each marks the line and the voucher changed) ---
    bool UseSafe(quint32 Id);
    void UseSafe(TCacheSafe *Safe);
    bool UsePayment(quint32 Id);
    void SetPaymentMethod(quint32 Id);
    void UseOtherSideType(quint32 Id);
    void SetSafeOtherSideId(quint32 Id);
    void SetBenefitName(const QString &Value);
    void UseWorker(quint32 Id);
    void SetEffect(TDocEffect Value);
    void SetIsSales(bool Value);
    void SetIsSlave(bool Value);
    void SetSourceDoc(qint64 Value);
    void SetLocalValue(Money Value) { FCValue.SetLocalValue(Value); }
    // Opens the cheque or paper payment dialog; true when it was confirmed.
    bool EditPayment();

    // --- steps ---
    virtual void CreateCheck();
    virtual void CreatePayment(quint32 MethodId);
    bool DoValidate() override;
    bool DoSave() override;
    bool DoNew() override;
    void ClearData() override;
    bool LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    void AfterCreate() override;
    void SetModified();

    // The snapshot of the ids a save gives (a rolled-back save takes them back).
    struct TIds
    {
        quint32 DbId = 0, CheckId = 0, PaymentId = 0;
        bool CheckModified = false, PaymentModified = false;
    };
    TIds SaveIds() const;
    void RestoreIds(const TIds &Ids);

private:
    void OnValueChange();
    void TakeCheckOff();
    void TakePaymentOff();

    quint32 FDbId = 0;
    quint32 FSafeId = 0;
    quint32 FOtherSideTypeId = 0;
    quint32 FSafeOtherSideId = 0;
    quint32 FPaymentMethodId = 0;
    std::unique_ptr<TPaymentData> FPaymentData;
    std::unique_ptr<TCheck> FCheck;
    TCurrencyValue FCValue;
    TDocEffect FEffect = deNone;
    bool FIsSales = false;
    bool FIsSlave = false;
    qint64 FSourceDoc = 0;
    QString FBenefitName;
    quint32 FWorkerId = 0;
    quint32 FInitSafeId = 0;

    friend class TSafeDocDetails;
};

// ---- the VAT record --------------------------------------------------------------------------

class TSafeDocVat : public TCollectionDocChild
{
public:
    TSafeDocVat(TDocComponent *Owner, const QVariantList &Values);
    TSafeDocDetails *OwnerDetails() const;
    quint32 MyIdx() const { return FMyIdx; }
    Money VatPercent() const { return FVatPercent; }
    void SetVatPercent(Money Value);
    QString SuppTaxNo() const { return FSuppTaxNo; }
    void SetSuppTaxNo(const QString &Value);
    // The VAT contained in the voucher's amount (the amount includes it).
    Money VatValue() const;
    void MarkModified() { FModified = true; }
    void Renew(Money Percent);
    bool DoSave() override;
    bool LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    bool Load(qint64 DocId);
    quint32 GetDbId() override { return FMyIdx; }
    void SetDbId(quint32 Value) override { FMyIdx = Value; }

private:
    quint32 FMyIdx = 0;
    Money FVatPercent;
    QString FSuppTaxNo;
};

// ---- the lines of a simple voucher -----------------------------------------------------------

class TSafeDocDetails : public TCollectionDocComponent
{
public:
    explicit TSafeDocDetails(TDoc *Doc);
    ~TSafeDocDetails() override;
    QString ClassName() const override { return QStringLiteral("TSafeDocDetails"); }

    TSafeDoc *MyDoc() const;
    TSafeData *Items(int i) const { return static_cast<TSafeData *>(TCollectionDocComponent::Items(i)); }
    TSafeData *AddLine() { return static_cast<TSafeData *>(AddItem()); }
    quint32 LastValidateError() const { return FLastValidateError; }
    void SetLastValidateError(quint32 Value) { FLastValidateError = Value; }
    TSafeOtherSideType *SafeOtherSideType() const { return FSafeOtherSideType; }
    TBiRecord *SafeOtherSide() const;
    TSafeDocVat *VatData() const { return FVatData.get(); }
    // The kinds this voucher offers (its own copies).
    int KindCount() const { return int(FTypeList.size()); }
    TSafeOtherSideType *Kind(int i) const { return FTypeList.at(size_t(i)).get(); }
    TSafeOtherSideType *KindById(quint32 Id) const;

    // The kind of every line. Changing the kind clears the counter-party of every line.
    bool UseOtherSideType(quint32 Id, bool ClearParty = true);
    // The counter-party of every line, loaded through the current kind.
    bool UseOtherSide(quint32 Id);
    void UseSafe(TCacheSafe *Safe);
    Money Sum() const;
    void AddCheckToDel(std::unique_ptr<TCheck> Check);
    void AddPaymentToDel(std::unique_ptr<TPaymentData> Payment);
    int DelChecksCount() const { return int(FDelChecks.size()); }
    int DelPaymentsCount() const { return int(FDelPayments.size()); }

    // --- overrides ---
    bool DoNew() override;
    bool DoSave() override;
    bool DoDelete() override;
    bool DoValidate() override;
    bool DoLoad(qint64 DocId) override;
    bool GetModified() const override;
    void ResetModified() override;
    int GetComponentId() const override { return 51; }
    bool GetLoadSql(QString &Sql, qint64 DocId) override;
    std::unique_ptr<TCollectionDocChild> GetItemClass(const QVariantList &Values) override;
    void StateSave() override;
    void StateRestore() override;
    void StatePurge() override;
    // After a save without the document's transaction (inside a caller's).
    void ForgetRemoved();

private:
    void MakeTypeList();
    void OnSafeOtherTypeSearch(TBiRecord *Rec);

    quint32 FLastValidateError = 0;
    std::vector<std::unique_ptr<TCheck>> FDelChecks;
    std::vector<std::unique_ptr<TPaymentData>> FDelPayments;
    std::vector<std::unique_ptr<TSafeOtherSideType>> FTypeList;
    TSafeOtherSideType *FSafeOtherSideType = nullptr;
    std::unique_ptr<TSafeDocVat> FVatData;
    // Kept around a save so that a rollback gives the lines back their ids.
    std::vector<std::pair<TSafeData *, TSafeData::TIds>> FIdsSnapshot;
    quint32 FVatIdxSnapshot = 0;
    bool FVatModifiedSnapshot = false;
};

// ---- document types --------------------------------------------------------------------------

class TSafeBaseDocType : public TCustomDocType
{
public:
    using TCustomDocType::TCustomDocType;
    QString ClassName() const override { return QStringLiteral("TSafeBaseDocType"); }
    class TSafeBaseDoc *Doc() const;
    bool LoadData(qint16 Id) override;
    void DoFormatNewCode(QString &Code, qint64 Counter) override;
};

class TSafeDocType : public TSafeBaseDocType
{
public:
    using TSafeBaseDocType::TSafeBaseDocType;
    QString ClassName() const override { return QStringLiteral("TSafeDocType"); }
    TDocEffect GetSafeEffect() override;
    void GetNewDocCode(QString &Code) override;
    bool UpdateDocCounter() override;
    // The counter column of the voucher's direction; empty for opening vouchers (500), which
    // count in their type.
    QString CounterField();
    // The counter column of saf_safes by whether the voucher brings money in.
    static const QString CounterFields[2];
};

// ---- documents -------------------------------------------------------------------------------

class TSafeBaseDoc : public TCustomDoc
{
public:
    TSafeBaseDoc(TModule *Module, qint16 DocType);
    QString ClassName() const override { return QStringLiteral("TSafeBaseDoc"); }
    TSafesModule *Module() const;
    TSafeDocBasicData *Header() const { return dynamic_cast<TSafeDocBasicData *>(FBsicComp); }
    TCacheSafe *DocSafe() { return GetDocSafe(); }

    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    std::unique_ptr<TDocBasic> GetBasicDataClass() override;
    int GetDocSafeId() override;
    virtual TCacheSafe *GetDocSafe();
    virtual void ClearModifyFlag() {}
    virtual bool IsBank() const { return false; }
};

class TSafeDoc : public TSafeBaseDoc, public ISafeOtherSideDoc
{
public:
    TSafeDoc(TModule *Module, qint16 DocType);
    // What the counter-party chooser of a voucher window reads: the kind and the party.
    TSafeOtherSideType *GetOtherSideType() override { return FDetails ? FDetails->SafeOtherSideType() : nullptr; }
    TBiRecord *GetSafeOtherSide() override { return FDetails ? FDetails->SafeOtherSide() : nullptr; }
    QString ClassName() const override { return QStringLiteral("TSafeDoc"); }
    TSafeDocDetails *Details() const { return FDetails; }
    TSafeData *Line() const;
    TSafeDocVat *VatData() const { return FDetails ? FDetails->VatData() : nullptr; }
    bool UseVat() { return CanUseVat(); }
    void SetUseVat(bool Value) { FUseVat = Value; }
    Money Sum() const { return FDetails ? FDetails->Sum() : Money(); }

    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    void CreateComponents() override;
    void AfterNew() override;
    void AfterLoad(bool Success) override;
    void AfterSave(bool Success) override;
    TBiRecord *GetCurrentBranch() override;
    TBiRecord *GetDocBranch() override;
    TCacheSafe *GetDocSafe() override;
    void ClearModifyFlag() override;
    virtual bool CanUseVat();
    TDocComponent *GetDetails() override { return FDetails; }

protected:
    TSafeDocDetails *FDetails = nullptr;
    bool FUseVat = false;
};

class TBankDoc : public TSafeDoc
{
public:
    using TSafeDoc::TSafeDoc;
    QString ClassName() const override { return QStringLiteral("TBankDoc"); }
    bool IsBank() const override { return true; }
};

// A voucher that a day's sales or purchase payment becomes.
class TSafeDocSales : public TSafeDoc
{
public:
    using TSafeDoc::TSafeDoc;
    QString ClassName() const override { return QStringLiteral("TSafeDocSales"); }
    std::unique_ptr<TDocBasic> GetBasicDataClass() override;
    bool DocIsPosted() override { return false; }
};

// ---- compound vouchers -----------------------------------------------------------------------

class TSafeCollectionDoc;
class TSafeCollectionDocItems;

class TDocBasicDataDocItem : public TSafeDocBasicData
{
public:
    using TSafeDocBasicData::TSafeDocBasicData;
    qint64 GetOtherDocId() override;
    bool DoSave() override;
};

// A simple voucher inside a compound one.
class TSafeCollectionDocItem : public TSafeDoc
{
public:
    TSafeCollectionDocItem(TModule *Module, qint16 DocType, TSafeCollectionDocItems *Owner);
    QString ClassName() const override { return QStringLiteral("TSafeCollectionDocItem"); }
    TSafeCollectionDocItems *Owner() const { return FOwner; }
    std::unique_ptr<TDocBasic> GetBasicDataClass() override;

private:
    TSafeCollectionDocItems *FOwner;
};

class TSafeCollectionDocItems : public TDocComponent
{
public:
    explicit TSafeCollectionDocItems(TDoc *Doc);
    ~TSafeCollectionDocItems() override;
    QString ClassName() const override { return QStringLiteral("TSafeCollectionDocItems"); }
    TSafeCollectionDoc *MyDoc() const;
    int Count() const { return int(FList.size()); }
    TSafeCollectionDocItem *Items(int i) const { return FList.at(size_t(i)).get(); }
    virtual TSafeCollectionDocItem *CreateItem();
    TSafeCollectionDocItem *AddItem();
    void Clear() { FList.clear(); }

    bool DoNew() override;
    bool DoLoad(qint64 DocId) override;
    bool DoSave() override;
    bool DoDelete() override;
    bool DoValidate() override;
    bool GetModified() const override;
    void ResetModified() override;

private:
    std::unique_ptr<TSafeCollectionDocItem> MakeItem();
    std::vector<std::unique_ptr<TSafeCollectionDocItem>> FList;
};

class TSafeCollectionDoc : public TSafeBaseDoc
{
public:
    TSafeCollectionDoc(TModule *Module, qint16 DocType);
    QString ClassName() const override { return QStringLiteral("TSafeCollectionDoc"); }
    TSafeCollectionDocItems *Details() const { return FDetails; }
    qint16 ChildDocType() const { return FChildDocType; }
    bool UseFavt() const { return FUseFavt; }
    void SetUseFavt(bool Value) { FUseFavt = Value; }
    Money Sum() const;

    void CreateComponents() override;
    void AfterNew() override;
    void AfterSave(bool Success) override;
    void AfterLoad(bool Success) override;
    void ClearModifyFlag() override;
    bool GetModified() override;
    // The type of the child vouchers: receipts under 503, payments otherwise.
    static qint16 ChildTypeOf(qint16 DocType) { return DocType == dtSafeCollReceipt ? dtSafeReceipt : dtSafePayment; }

protected:
    TSafeCollectionDocItems *FDetails = nullptr;
    qint16 FChildDocType = dtSafePayment;
    bool FUseFavt = false;
};

class TBankCollectionDoc : public TSafeCollectionDoc
{
public:
    using TSafeCollectionDoc::TSafeCollectionDoc;
    QString ClassName() const override { return QStringLiteral("TBankCollectionDoc"); }
    bool IsBank() const override { return true; }
};

// ---- printing --------------------------------------------------------------------------------

class TSafeDocRep : public TCustomDocRep
{
public:
    using TCustomDocRep::TCustomDocRep;
    void RepReadTextField(int FieldCode, QString &Text) override;
    // A voucher prints as one row: its fields all come from its line. A report of no rows
    // prints nothing at all, so a voucher sent to the printer or exported came out empty.
    int GetRowsCount() override { return 1; }
};

// The layout vouchers print when their type has none stored.
void RegisterVoucherLayouts();
