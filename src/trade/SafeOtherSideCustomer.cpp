/*
 * Finds the customer or supplier a voucher is made with and holds it twice: FCustomer is the full
 * party, used for the balance, and FSrchResultRec is the plain record handed on as the search
 * result. Loading by id or code fills the party first, and TakeParty copies it into the result.
 * The search window works the other way round: its pick goes into the result, and CopySearchResult
 * passes it to the voucher's side and to the party. The supplier kind keeps this flow and replaces
 * the party class, the search list and the window.
 */
#include "trade/SafeOtherSideCustomer.h"

#include "appcore/masterdata/BaseSearch.h"
#include "documents/DocHelper.h"
#include "trade/OwnerSearchList.h"

std::unique_ptr<TBiRecord> TMyCustomer::NewInstance() const
{
    return TBaseCustomer::Make<TMyCustomer>();
}

// ---- customers ---------------------------------------------------------------------------

TSafeOtherSideTypeCustomer::TSafeOtherSideTypeCustomer() : FSrchResultRec(std::make_unique<TBiRecord>()) {}

TSafeOtherSideTypeCustomer::~TSafeOtherSideTypeCustomer() = default;

std::unique_ptr<TBiRecord> TSafeOtherSideTypeCustomer::NewInstance() const
{
    auto k = std::make_unique<TSafeOtherSideTypeCustomer>();
    k->Initialize();
    return k;
}

std::unique_ptr<TBaseCustomer> TSafeOtherSideTypeCustomer::CreateCustomer()
{
    return TBaseCustomer::Make<TMyCustomer>();
}

TBaseCustomer *TSafeOtherSideTypeCustomer::Party()
{
    if (!FCustomer)
        FCustomer = CreateCustomer();
    return FCustomer.get();
}

std::unique_ptr<TBiRecordSearchList> TSafeOtherSideTypeCustomer::CreateSearchList()
{
    auto l = std::make_unique<TCustomerSearchList>();
    // Without a helper, a user or a user's branch the number is 0, and the list is then given no
    // branch.
    const int branch = FDocHelper && FDocHelper->User() ? FDocHelper->User()->UserBranch : 0;
    if (branch > 0)
        l->SetBranchId(quint32(branch));
    return l;
}

void TSafeOtherSideTypeCustomer::TakeParty()
{
    TAbstractBiNames::DoCopy(Party(), FSrchResultRec.get());
    // FSrchResult points at the record owned by this object and is not a copy: the next search
    // changes what it shows.
    FSrchResult = FSrchResultRec.get();
}

void TSafeOtherSideTypeCustomer::SearchDone()
{
    // The base call comes first, so that the copy below takes the other side as the base left it.
    TSafeOtherSideType::SearchDone();
    TAbstractBiNames::DoCopy(GetSafeOtherSide(), FSrchResultRec.get());
    FSrchResult = FSrchResultRec.get();
    Party()->CopyFrom(FSrchResultRec.get());
}

bool TSafeOtherSideTypeCustomer::DoLoadItem(quint32 Id)
{
    // Cleared first, so that a failed load does not leave the previous party in place. Id 0 is
    // refused without asking the database.
    Party()->Clear();
    if (Id == 0 || !Party()->Load(Id))
        return false;
    TakeParty();
    return true;
}

bool TSafeOtherSideTypeCustomer::DoSearchDlg()
{
    // The clearing is what makes a cancelled window visible: the callback fills the party during
    // the call, so an id that is still 0 afterwards means nothing was picked.
    Party()->Clear();
    SearchForCustomer(nullptr, false,
                      [this](TBaseSearchResult *Item, bool &Flag) { SelectCustomerCallBack(Item, Flag); });
    if (Party()->GetId() == 0)
        return false;
    TakeParty();
    return true;
}

bool TSafeOtherSideTypeCustomer::DoSearchByCode(const QString &Code)
{
    // A failed search keeps the previous pick as the search result.
    TBiRecord previous;
    TAbstractBiNames::DoCopy(FSrchResultRec.get(), &previous);
    Party()->Clear();
    if (!Party()->Load(Code)) {
        TAbstractBiNames::DoCopy(&previous, FSrchResultRec.get());
        return false;
    }
    TakeParty();
    return true;
}

Money TSafeOtherSideTypeCustomer::DoGetFund()
{
    // The voucher's side may have been set without a search here. The party is then still empty
    // and is loaded by that id before its balance is asked.
    if (Party()->GetId() == 0 && GetSafeOtherSide()->GetId() != 0)
        Party()->Load(GetSafeOtherSide()->GetId());
    return Party()->CustomerFund();
}

void TSafeOtherSideTypeCustomer::CopySearchResult()
{
    TAbstractBiNames::DoCopy(FSrchResultRec.get(), GetSafeOtherSide());
    // A party that already has this id is left as it is, so a fully loaded record is not replaced
    // by the fields of the search result.
    if (FSrchResultRec->GetId() != Party()->GetId())
        Party()->CopyFrom(FSrchResultRec.get());
}

void TSafeOtherSideTypeCustomer::SelectCustomerCallBack(TBaseSearchResult *Item, bool &Flag)
{
    Flag = false;
    if (!Item)
        return;
    TAbstractBiNames::DoCopy(Item, FSrchResultRec.get());
    FSrchResult = FSrchResultRec.get();
    CopySearchResult();
}

// ---- suppliers ---------------------------------------------------------------------------

std::unique_ptr<TBiRecord> TSafeOtherSideTypeSupplier::NewInstance() const
{
    auto k = std::make_unique<TSafeOtherSideTypeSupplier>();
    k->Initialize();
    return k;
}

std::unique_ptr<TBaseCustomer> TSafeOtherSideTypeSupplier::CreateCustomer()
{
    return TBaseCustomer::Make<TSupplier>();
}

std::unique_ptr<TBiRecordSearchList> TSafeOtherSideTypeSupplier::CreateSearchList()
{
    return std::make_unique<TSupplierSearchList>();
}

bool TSafeOtherSideTypeSupplier::DoSearchDlg()
{
    Party()->Clear();
    // The customers' callback serves here too, because Party() is made by the overridden
    // CreateCustomer and is therefore a supplier.
    SearchForSupplier(nullptr, false,
                      [this](TBaseSearchResult *Item, bool &Flag) { SelectCustomerCallBack(Item, Flag); });
    if (Party()->GetId() == 0)
        return false;
    TakeParty();
    return true;
}

void RegisterCustomerSafeTypes()
{
    RegisterSafeType<TSafeOtherSideTypeCustomer>(QStringLiteral("TSafeOtherSideTypeCustomer"));
    RegisterSafeType<TSafeOtherSideTypeSupplier>(QStringLiteral("TSafeOtherSideTypeSupplier"));
}
