#pragma once

#include <memory>

#include "documents/SafeOtherSide.h"
#include "trade/Customer.h"

class TBaseSearchResult;

// Customers and suppliers as the counter-party of a cash or bank voucher: found by code
// (also by identity number, phone, fax, VAT number or grouping code), by id or through the
// party search window, with the party's balance over all its documents.

// The customer of a voucher: of the user's branch.
class TMyCustomer : public TCustomer
{
public:
    std::unique_ptr<TBiRecord> NewInstance() const override;
};

class TSafeOtherSideTypeCustomer : public TSafeOtherSideType
{
public:
    static constexpr quint32 ClassKindId = 1;
    TSafeOtherSideTypeCustomer();
    ~TSafeOtherSideTypeCustomer() override;
    quint32 KindId() const override { return ClassKindId; }
    std::unique_ptr<TBiRecord> NewInstance() const override;

    TBaseCustomer *Customer() const { return FCustomer.get(); }
    TBiRecord *SrchResultRec() const { return FSrchResultRec.get(); }
    // The search window's answer: the pick becomes the counter-party at once.
    void SelectCustomerCallBack(TBaseSearchResult *Item, bool &Flag);

protected:
    virtual std::unique_ptr<TBaseCustomer> CreateCustomer();
    virtual bool IsSupplierKind() const { return false; }

    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    void SearchDone() override;
    bool DoLoadItem(quint32 Id) override;
    bool DoSearchDlg() override;
    bool DoSearchByCode(const QString &Code) override;
    Money DoGetFund() override;
    void CopySearchResult() override;

    // Made on first use (a constructor cannot reach CreateCustomer of a derived kind).
    TBaseCustomer *Party();
    void TakeParty();

    std::unique_ptr<TBaseCustomer> FCustomer;
    std::unique_ptr<TBiRecord> FSrchResultRec;
};

class TSafeOtherSideTypeSupplier : public TSafeOtherSideTypeCustomer
{
public:
    static constexpr quint32 ClassKindId = 2;
    quint32 KindId() const override { return ClassKindId; }
    std::unique_ptr<TBiRecord> NewInstance() const override;

protected:
    std::unique_ptr<TBaseCustomer> CreateCustomer() override;
    bool IsSupplierKind() const override { return true; }
    std::unique_ptr<TBiRecordSearchList> CreateSearchList() override;
    bool DoSearchDlg() override;
};

// Registers the two kinds with the voucher counter-party registry.
void RegisterCustomerSafeTypes();
