#pragma once

#include <QString>
#include <memory>

#include "appcore/masterdata/BaseSearch.h"
#include "controls/ComboBoxSearch.h"
#include "foundation/BiRecords.h"

// The parties a typed name finds: the incremental search lists of customers and suppliers
// and the combo box search over them.

// One party found: its code, names and the columns the search lists show.
class TOwnerSearchResult : public TBaseSearchResult
{
public:
    // Columns 0 to 3 the id, code and names, then phone, type, region, salesman, price
    // list, branch, identity number and grouping code.
    void LoadFromRecordSet(TAbstractRecordSet *Rs) override;
    std::unique_ptr<TBiRecord> NewInstance() const override { return std::make_unique<TOwnerSearchResult>(); }
    QString Phone() const { return FCustPhone; }
    int CustTypeId() const { return FCustTypeId; }
    int MainTypeId() const { return FMainTypeId; }
    int RegionId() const { return FRegionId; }
    int SalesmanId() const { return FSalesmanId; }
    int PriceListId() const { return FPriceListId; }
    int BranchId() const { return FBranchId; }
    int PersonalCode() const { return FPersonalCode; }
    QString IdentityNo() const { return FIdentityNo; }
    QString TaxFile() const { return FTaxFile; }

protected:
    void CopyFields(const TAbstractBiNames *Src) override;

private:
    QString FCustPhone;
    int FCustTypeId = 0, FMainTypeId = 0, FRegionId = 0, FSalesmanId = 0, FPriceListId = 0, FBranchId = 0,
        FPersonalCode = 0;
    QString FIdentityNo, FTaxFile;
    bool FIsCustomer = false;
};

// The parties whose name in the list's language holds the typed text: customers of the
// list's branch and of every branch (unless customers are shared by all branches), of a
// type and main type when given.
class TBaseOwnerSearchList : public TBiRecordSearchList
{
public:
    virtual bool GetIsCustomer() const { return FIsCustomer; }
    virtual bool GetIsSupplier() const { return FIsSupplier; }
    void SetIsCustomer(bool Value) { FIsCustomer = Value; }
    void SetIsSupplier(bool Value) { FIsSupplier = Value; }
    int CustMainTypeId() const { return FCustMainTypeId; }
    void SetCustMainTypeId(int Value) { FCustMainTypeId = Value; }
    int CustTypeId() const { return FCustTypeId; }
    void SetCustTypeId(int Value) { FCustTypeId = Value; }
    quint32 BranchId() const { return FBranchId; }
    void SetBranchId(quint32 Value) { FBranchId = Value; }
    using TBiRecordSearchList::GetSql;
    QString SqlOf(const QString &SearchText) { return GetSql(SearchText); }

protected:
    QString GetSql(const QString &SearchValue) override;
    std::unique_ptr<TAbstractRecordSet> CreateRecSet(const QString &Sql) override;
    std::unique_ptr<TBiRecord> CreateChild() const override { return std::make_unique<TOwnerSearchResult>(); }

    int FCustMainTypeId = 0;
    int FCustTypeId = 0;
    bool FIsCustomer = false;
    bool FIsSupplier = false;
    quint32 FBranchId = 0;
};

class TCustomerSearchList : public TBaseOwnerSearchList
{
public:
    TCustomerSearchList() { FIsCustomer = true; }
};

class TSupplierSearchList : public TBaseOwnerSearchList
{
public:
    TSupplierSearchList() { FIsSupplier = true; }
};

// The combo box search over a party search list; its columns are the code, the name and
// the phone.
class TBaseOwnerComboSearchList : public TComboBoxSearch_List
{
public:
    TBaseOwnerComboSearchList(quint32 BranchId, int MainTypeId, int CustTypeId);
    TBaseOwnerSearchList *List() const { return FList; }
    bool IsCustomer() const { return FIsCustomer; }
    bool IsSupplier() const { return FIsSupplier; }

protected:
    void InitializeParams() override;
    void OnCreateList() override;
    QString GetColText(TBiRecord *Item, int Index, int ACol) override;

    int FCustMainTypeId = 0;
    int FCustTypeId = 0;
    bool FIsCustomer = false;
    bool FIsSupplier = false;
    quint32 FBranchId = 0;
    TBaseOwnerSearchList *FList = nullptr; // owned by the combo search
};

class TCustomerComboSearch : public TBaseOwnerComboSearchList
{
public:
    using TBaseOwnerComboSearchList::TBaseOwnerComboSearchList;

protected:
    void InitializeParams() override;
};
