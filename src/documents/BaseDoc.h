#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "documents/Doc.h"

class TBaseModule;
class TBaseDocType;
class TBiRecord;

// What a document shows and allows, expanded from its type's option sets by the custom
// layer.
struct TDocRecOptions
{
    bool ShowMan = false, ShowCust = false, ShowPriceList = false, ShowOtherDate = false, ShowNotes = false,
         ShowFlags = false, ShowPaperNo = false, ShowPayDate = false, ShowTotal = false, ShowDiscount = false,
         ShowSaleTax = false, ShowAdds = false, ShowCuts = false, ShowDocNet = false, ShowPayment = false,
         ShowDocCredit = false, ShowFractionDisc = false, DependsOnMan = false, CanOutOfStock = false,
         ValidateNewQty = false, UseBarcodeReader = false, CanModifyPrinted = false, CanOverDiscount = false,
         CanEditItemValue = false, AllowNotInSource = false;
};

// Which columns of the line grid are shown.
struct TVisibleGridCols
{
    bool ItemUnit = false, ItemQty = false, Price = false, Discount1 = false, Discount1P = false, Discount2 = false,
         Discount2P = false, StoreLoc = false, StoreQty = false, Bonus = false, CostCenter = false, VAT = false,
         VATP = false, VATTotal = false, Note = false, Spcification = false, PriceVat = false, ItemImage = false,
         ItemNetValue = false;
    std::vector<bool> UseProps;
};

// Raised by the program-version guard before a save begins its transaction.
class EOldExeVersion : public std::runtime_error
{
public:
    EOldExeVersion();
};

// What every business document adds to the document: its branch, user and flag, its
// options, its effect, its printed state, the program-version guard on save, and the
// header and tracking classes of the framework.
class TBaseDoc : public TDoc
{
public:
    TBaseDoc(TModule *Module, qint16 DocType);
    ~TBaseDoc() override;
    QString ClassName() const override { return QStringLiteral("TBaseDoc"); }
    // The document's own creation steps, then the empty flag and the type's options.
    void Initialize();

    TBaseModule *Module() const;
    TBaseDocType *TypeData() const;
    TDocEffect DocEffect() { return GetDocEffect(); }
    bool DependOnOther() const { return GetDependOnOther(); }
    bool IsPOS() { return GetIsPOS(); }
    const TDocRecOptions &DocOptions() const { return FDocOptions; }
    TDocRecOptions &DocOptionsRef() { return FDocOptions; }
    TVisibleGridCols &GridVisibleCols() { return FGridVisibleCols; }
    TBiRecord *CurrentBranch() { return GetCurrentBranch(); }
    TBiRecord *CurrentUser() { return GetCurrentUser(); }
    TBiRecord *DocFlag() { return GetDocFlag(); }
    TBiRecord *DocBranch() { return GetDocBranch(); }
    TBiRecord *DocUser() { return GetDocUser(); }

    // The ids behind the records above; usable when the cached lists are not there.
    quint32 CurrentBranchId();
    quint32 DocBranchId();
    int CurrentUserId() const;

    // --- overrides ---
    std::unique_ptr<TDocTracking> CreateDocTracking() override;
    void AfterSave(bool Success) override;
    void AfterLoad(bool Success) override;
    std::unique_ptr<TDocType> GetDocTypeClass(qint16 DocType) override;
    std::unique_ptr<TDocBasic> GetBasicDataClass() override;
    void RefreshExeVer() override;

    // --- overridable steps ---
    virtual void GetDocOptions(TDocRecOptions &Options) { Options = FDocOptions; }
    virtual TDocEffect GetDocEffect();
    virtual bool SetDocPrintState(bool Printed, const QString &DocCode);
    virtual void LoadTypeDataProps() {}
    virtual TBiRecord *GetCurrentUser();
    virtual TBiRecord *GetCurrentBranch();
    virtual TBiRecord *GetDocFlag();
    virtual TBiRecord *GetDocBranch();
    virtual TBiRecord *GetDocUser();
    virtual int GetDocStoreId() { return 0; }
    virtual int GetDocSafeId() { return 0; }
    virtual bool GetIsPOS() { return false; }
    virtual bool UnPrint(const QString &DocCode) { return SetDocPrintState(false, DocCode); }
    virtual void ReadCustomDocData(int FieldNo, QString &Text)
    {
        Q_UNUSED(FieldNo);
        Text.clear();
    }
    virtual bool DocIsPosted();
    virtual int GetDocTypeCount();

    bool MarkPrinted() { return SetDocPrintState(true, QString()); }
    bool GetDependOnOther() const;
    // Keys of new rows come from the database.
    int GetNewIdx() const { return 0; }

    qint64 OldId = 0;
    bool FIsNew = false;

protected:
    TDocRecOptions FDocOptions;
    TVisibleGridCols FGridVisibleCols;
    std::unique_ptr<TBiRecord> FZeroFlag;
    // Resolved records are kept by id: a reload of a cached list never leaves them dangling.
    quint32 FCurrentBranchId = 0;
    bool FCurrentBranchResolved = false;
    quint32 FOrginalBranchId = 0;
    bool FOrginalBranchResolved = false;
    int FOrginalUserId = 0;
    bool FOrginalUserResolved = false;
};
