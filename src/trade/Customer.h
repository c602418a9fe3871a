#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "appcore/masterdata/BaseSearch.h"
#include "foundation/BiRecords.h"
#include "foundation/JsonObjects.h"
#include "foundation/Money.h"
#include "trade/TradeConsts.h"

class QWidget;
class TCacheSalesMan;
class TDbObject;
class TAbstractRecordSet;

// The trading party of sal_customers: a customer or a supplier (one table, told apart by
// CustMainType and the list flags IsCustomer/IsSupplier). It loads a party by id or by a
// typed code, validates it, saves it, tells its balance and gives its report fields.
//
// Made in two steps (Make<T>()): the defaults of a new party are the class's own
// overridable steps, which a constructor cannot reach.
class TBaseCustomer : public TBiRecordEdit
{
public:
    TBaseCustomer();
    ~TBaseCustomer() override;

    template <class T>
    static std::unique_ptr<T> Make(TDbObject *Db = nullptr)
    {
        auto c = std::make_unique<T>();
        c->SetDb(Db);
        c->Initialize();
        return c;
    }
    // The creation steps: the custom-data list, the change events, then New.
    void Initialize();

    // The database object the party's statements run on (its document's component, so that
    // they belong to the document's transaction); the document helper when none is given.
    TDbObject *Db() const;
    void SetDb(TDbObject *Value) { FDb = Value; }

    // --- life ---
    bool New();
    void Clear() override;
    // By id: true at once for the id already held (no reload), false for 0.
    bool Load(quint32 Id);
    // By a typed text: the code, identity number, phone, fax, VAT number or grouping code of
    // a party of this record's kind (and of the user's branch or every branch for a
    // customer). False for an empty text or no match (the record is then cleared).
    bool Load(const QString &Code);
    bool Validate() { return DoValidate(); }
    // The text checks of a save: every text against its column (TooLongField names the
    // first that is longer).
    bool ValidateTexts();
    // Takes the values of another party; a search result or a cached item with an id makes
    // this a fully loaded party.
    void CopyFrom(const TAbstractBiNames *Src) { TAbstractBiNames::DoCopy(Src, this); }
    bool SetPrevFund(Money Amount);

    // --- overridable steps ---
    bool GetModified() const override;
    void SetModified(bool Value) override;
    bool DoSave() override;
    virtual bool DoLoad(const QString &Where);
    virtual bool DoValidate();
    virtual void InitializeTypeData() {}
    virtual void IntializeBranchData() {}
    virtual void CreateCustomData();
    // A new code for a party of that branch and type; empty here.
    virtual QString NewCode(int BranchId, int CustTypeId);
    // The name of another party of the record's main type and branch that holds its code
    // (empty when none does): a code is kept once within a main type and branch.
    QString UsedCodeOwner() const;
    // Code, or the first code above it that no party holds, customer or supplier (read under
    // the running transaction's locks); empty when it cannot be read.
    static QString FreeCode(TDbObject *Db, qint64 Code);
    // The name of a party of the other main type (a supplier for a customer, a customer for
    // a supplier) that holds Code, in the working language; empty when none does.
    static QString OtherKindCodeOwner(TDbObject *Db, int MainType, const QString &Code);
    virtual bool IsAutoCode() const;
    // The printable value of a report field (1201 to 1232); Text unchanged for other ids.
    virtual void GetRepText(int FieldId, QString &Text);
    std::unique_ptr<TBiRecord> NewInstance() const override;

    // --- checks (class operations) ---
    // A VAT number as the authority writes it: 15 digits without the blanks around them, the
    // first and the last "3".
    static bool ValidateTaxNo(const QString &Text);
    // The words refusing Text as a VAT number, in the working language.
    static QString TaxNoMalformedText(const QString &Text);
    // Whether a party of that national address (its JSON text) is in the Kingdom: no country
    // given, or "SA". Its VAT number is then one of the authority's.
    static bool InKingdom(const QString &AddressJson);
    // True when no other party (customer or supplier) has that value.
    static bool ValidateDupTaxNo(quint32 Id, const QString &Value, TDbObject *Db = nullptr);
    static bool ValidateDupPhone(quint32 Id, const QString &Value, TDbObject *Db = nullptr);
    static bool ValidateDupIdNo(quint32 Id, const QString &Value, TDbObject *Db = nullptr);
    // The field and its limit of the last text refused as longer than its column.
    QString TooLongField() const { return FTooLongField; }
    int TooLongLimit() const { return FTooLongLimit; }

    // --- balance (credit minus debit) ---
    Money CustomerFund();
    Money GetPrevBalance(int ToDate);
    Money GetPrevBalanceToDoc(qint64 ToDocId);

    // --- fields ---
    quint32 BranchId() const { return FBranchId; }
    void SetBranchId(quint32 Value);
    // The cached branch of BranchId (looked up each time; none for an unknown branch).
    TBiRecord *GetBranch() const;
    TBiRecord *Branch() const { return GetBranch(); }
    quint32 CustTypeId() const { return FCustTypeId; }
    void SetCustTypeId(quint32 Value);
    quint32 CustMainType() const { return FCustMainType; }
    void SetCustMainType(quint32 Value) { FCustMainType = Value; }
    bool IsCustomer() const { return FIsCustomer; }
    void SetIsCustomer(bool Value) { FIsCustomer = Value; }
    bool IsSupplier() const { return FIsSupplier; }
    void SetIsSupplier(bool Value) { FIsSupplier = Value; }
    bool IsSystem() const { return FIsSystem; }
    void SetIsSystem(bool Value) { FIsSystem = Value; }
    bool IsDeleted() const { return FIsDeleted; }
    void SetIsDeleted(bool Value) { FIsDeleted = Value; }
    bool DontUse() const { return FDontUse; }
    QString Groups() const { return FGroups; }
    void SetGroups(const QString &Value);
    TBiNamesEdit *Adresses() { return &FAdresses; }
    TBiNamesEdit *ContactPerson() { return &FContactPerson; }
    QString Phone() const { return FPhone; }
    void SetPhone(const QString &Value);
    QString Fax() const { return FFax; }
    void SetFax(const QString &Value);
    QString Email() const { return FEmail; }
    void SetEmail(const QString &Value);
    QString IdentityNo() const { return FIdentityNo; }
    void SetIdentityNo(const QString &Value);
    QString TaxFileNo() const { return FTaxFileNo; }
    void SetTaxFileNo(const QString &Value);
    QString FullAddress() const { return FFullAddress; }
    void SetFullAddress(const QString &Value);
    TAddress *AddressJSON_Obj() { return &FFullAddressJSON; }
    QStringList &CustomData() { return FCustomData; }
    int PersonalCode() const { return FPersonalCode; }
    void SetPersonalCode(int Value);
    quint8 PriceList() const { return FPriceList; }
    void SetPriceList(quint8 Value);
    quint8 PriceListMin() const { return FPriceListMin; }
    void SetPriceListMin(quint8 Value);
    float DiscountPercent() const { return FDiscountPercent; }
    void SetDiscountPercent(float Value);
    Money DeptLimit() const { return FDeptLimit; }
    void SetDeptLimit(Money Value);
    int AllowanceDays() const { return FAllowanceDays; }
    void SetAllowanceDays(int Value);
    int RegionId() const { return FRegionId; }
    void SetRegionId(int Value);
    int SalesmanId() const { return FSalesmanId; }
    void SetSalesmanId(int Value);
    bool UseDiscSlice() const { return FUseDiscSlice; }

    // The code written by the last insert (the record's own code stays as it was typed).
    QString SavedCode() const { return FSavedCode; }

    // Fills a bilingual record with the id, code and names of a party (the foundation's
    // customer filler); false for an unknown party or before the document helper exists.
    static bool FillCustRecord(TBiRecord &Record, quint32 Id);

protected:
    void CopyFields(const TAbstractBiNames *Src) override;
    // Sets the modified flag (a changed name, address or contact person).
    void OnNamesDataModified();

    TBiNamesEdit FAdresses;
    TBiNamesEdit FContactPerson;
    QString FPhone, FFax, FEmail;
    bool FIsCustomer = false;
    bool FIsSupplier = false;
    bool FIsSystem = false;
    bool FIsDeleted = false;
    QString FGroups;
    quint8 FPriceList = 1;
    quint8 FPriceListMin = 1;
    float FDiscountPercent = 0;
    Money FDeptLimit;
    int FAllowanceDays = 0;
    quint32 FCustTypeId = 0;
    quint32 FCustMainType = 0;
    int FRegionId = 1;
    bool FUseDiscSlice = false;
    QString FIdentityNo;
    QString FTaxFileNo;
    int FSalesmanId = 0;
    int FPersonalCode = 0;
    QString FFullAddress;
    QStringList FCustomData;
    TAddress FFullAddressJSON;
    bool FDontUse = false;
    quint32 FBranchId = 0;
    QString FTooLongField;
    int FTooLongLimit = 0;
    QString FSavedCode;

    // The database object given at creation (none: the document helper).
    TDbObject *OwnDb() const { return FDb; }

private:
    TDbObject *FDb = nullptr;
    bool FFieldsModified = false;
};

// A customer: type 1 of the user's branch, in the customer lists, with the branch's first
// salesman.
class TCustomer : public TBaseCustomer
{
public:
    bool DoValidate() override;
    void InitializeTypeData() override;
    void IntializeBranchData() override;
    // One more than the largest numeric code of the branch's customers (of that type when
    // the type is above 0); the first code of a series is branch x 100,000 + type x 10,000
    // + 1.
    QString NewCode(int BranchId, int CustTypeId) override;
    std::unique_ptr<TBiRecord> NewInstance() const override;

    bool ValidateIdenty() const;
    // 0 (every branch) or a branch of the company.
    bool ValidateBranch() const;
    bool ValidateSalesman() const { return FSalesmanId > 0; }
    // The salesman's price lists, discount and credit terms become the customer's.
    void CopySalesmanTerms(const TCacheSalesMan *Salesman);
    // The first salesman of the customer's branch (or of every branch) other than the
    // general salesman; the general salesman (2) when there is none.
    int GetBranchFirstSalesmanId() const;
    // The same for a customer of the branch BranchId (0: every branch): the salesman a new
    // customer starts with.
    static int BranchFirstSalesmanId(quint32 BranchId);

    // Makes a customer the cash customer of a branch (and of the cached branch).
    static bool SetDefaultBranchCustomer(quint32 BranchId, quint32 CustId);
    static bool UseFreeBranchCustomer();
};

// A supplier: type 2, of every branch, in the supplier lists, with the general purchase man.
class TSupplier : public TBaseCustomer
{
public:
    bool DoValidate() override;
    void InitializeTypeData() override;
    void IntializeBranchData() override;
    // One more than the largest numeric code of the suppliers of type 2; the first is 1.
    QString NewCode(int BranchId, int CustTypeId) override;
    bool IsAutoCode() const override;
    std::unique_ptr<TBiRecord> NewInstance() const override;
};

// Customers are shared by all branches ("FreeBranchCustomer" is "1").
bool UseFreeBranchCustomer();

// The parameters of the party search dialogs.
class TCustomerSearchParams : public TSearchParams
{
public:
    void DoCopy(const TSearchParams &Src, TSearchParams &Dst) const override;
    quint32 BranchId = 0;
    int CustType = 0;
    int MainType = 0;
    bool IsCustomer = false;
    bool IsSupplier = false;
};

// The one parameter set of every party search dialog (made at start).
extern std::unique_ptr<TCustomerSearchParams> GlobCustomerSearchParams;
using TDoSearchForCustomer = std::function<void(QWidget *Owner, TCustomerSearchParams *Params)>;
using TDoSearchForCustomerCond = std::function<void(QWidget *Owner, QString &Cond)>;
// Installed by the search windows.
extern TDoSearchForCustomer FDoSearchForCustomer;
extern TDoSearchForCustomerCond FDoSearchForCustomerCond;
extern TDoSearchForCustomer FDoSearchForSupplier;
extern TDoSearchForCustomerCond FDoSearchForSupplierCond;
// The window that adds a customer (installed by the customers window); true with the new
// customer's id.
extern std::function<bool(QWidget *Owner, quint32 &CustId)> FuncAddCustomer;
// The statement of a customer between two dates (0 and 0: without limits); installed by the
// customer statement report window.
extern std::function<void(quint32 CustId, const QString &Code, const QString &Name, int FromDate, int ToDate)>
    FuncShowCustStatment;
// The class of the party that sales and purchase headers hold (a trade variant installs its
// own); a plain customer when empty.
extern std::function<std::unique_ptr<TBaseCustomer>(TDbObject *Db)> FWorkCustomerClass;

// Opens the customer (supplier) search; raises "No FDoSearchForCustomer" ("No
// FDoSearchForSupplier") when no search window is installed.
void SearchForCustomer(QWidget *OwnerForm, bool AllowSelection, TSearchResultEvent CallBack);
void SearchForSupplier(QWidget *OwnerForm, bool AllowSelection, TSearchResultEvent CallBack);

// The customers' part of the start: the search parameters and the foundation's filler.
void RegisterCustomers();
