#pragma once

// The search of customers and suppliers: the search object behind the party search
// windows (conditions on code, name, identity number, phone, fax, type, branch, salesman,
// region, price list, groups and grouping code over sal_customers), and the search helper
// that ties a code edit, a combo box and a search button of a report or voucher window to
// it. Every typed text enters the statement escaped: a quote or a backslash in a filter
// is matched as a character and never changes the statement.

#include <QString>
#include <memory>

#include "appcore/masterdata/BaseSearch.h"
#include "trade/OwnerSearchList.h"

class TCustomerSearch;

// The parties of the last search.
class TOwnerSearchResults : public TBaseSearchResults
{
public:
    using TBaseSearchResults::TBaseSearchResults;
    bool IsCustomer() const { return FIsCustomer; }
    void SetIsCustomer(bool Value) { FIsCustomer = Value; }
    quint32 BranchId() const { return FBranchId; }
    void SetBranchId(quint32 Value) { FBranchId = Value; }
    TOwnerSearchResult *Item(int Index) const { return static_cast<TOwnerSearchResult *>(GetItems(Index)); }

protected:
    std::unique_ptr<TBaseSearchResult> DoCreateChild() const override { return std::make_unique<TOwnerSearchResult>(); }

private:
    bool FIsCustomer = false;
    quint32 FBranchId = 0;
};

class TCustomerSearch : public TBaseSearch
{
public:
    explicit TCustomerSearch(TAbstractDbEngine *Engine = nullptr);

    QString GetFields() override;
    QString GetTables() override { return QStringLiteral("sal_customers"); }
    // Short codes first, so that 9 comes before 10 and 100.
    QString GetSort() override { return QStringLiteral(" ORDER BY LENGTH(CustCode), CustCode"); }
    void BuildConds() override;
    std::unique_ptr<TBaseSearchResults> CreatResultsList() override;
    std::unique_ptr<TSearchParams> CreateSearchParams() const override;

    QString CustCode() const { return ItemCode(); }
    void SetCustCode(const QString &Value) { SetItemCode(Value); }
    QString CustName() const { return ItemName(); }
    void SetCustName(const QString &Value) { SetItemName(Value); }
    TOwnerSearchResults *OwnerResults() const { return static_cast<TOwnerSearchResults *>(Results()); }

    int FCustTypeId = 0;
    int FMainTypeId = 0;
    int FRegionId = 0;
    int FSalesmanId = 0;
    int FPriceListId = 0;
    int FBranchId = 0;
    int FPersonalCode = 0;
    QString FCustPhone;
    QString FCustFax;
    QString FIdentityNo;
    QString FTaxFile;
    // The groups a party must all be in: hexadecimal digits, "0" or empty for none.
    QString FGroups;
    // Type ids to leave out, separated by commas.
    QString FExeclueIds;
    bool FIsCustomer = false;
    bool FIsSupplier = false;
    // Customers are shared by all branches: the chosen branch does not limit the search.
    bool FDontChkBranch = false;
};

// The party field of a report or voucher window: a code typed and confirmed, a pick from
// the drop-down (code, name, phone) or the search window hands the party to the window.
class TOwnerSearchGUI : public TBaseSearchGUI
{
public:
    TOwnerSearchGUI(QWidget *Owner, quint32 BranchId, int MainTypeId, int CustTypeId);

    std::unique_ptr<TBaseSearch> CreateSearch() override;
    std::unique_ptr<TComboBoxSearch_List> CreateComboList() override;
    void SetComboCols(QComboBox *Combo) override;
    void DoSearchForItem(const TSearchResultEvent &CallBack) override;
    void InitializeParams() override;

    bool IsCustomer() const { return FIsCustomer; }
    bool IsSupplier() const { return FIsSupplier; }
    TCustomerSearch *PartySearch() const { return static_cast<TCustomerSearch *>(SearchObj()); }
    TBaseOwnerComboSearchList *ComboList() const { return static_cast<TBaseOwnerComboSearchList *>(FComboList.get()); }

    template <class T>
    static std::unique_ptr<T> Make(QWidget *Owner, quint32 BranchId, int MainTypeId = 0, int CustTypeId = 0)
    {
        auto g = std::make_unique<T>(Owner, BranchId, MainTypeId, CustTypeId);
        g->Initialize();
        return g;
    }

protected:
    QWidget *FOwner;
    quint32 FBranchId;
    int FMainTypeId;
    int FCustTypeId;
    bool FIsCustomer = false;
    bool FIsSupplier = false;
};

class TCustomerSearchGUI : public TOwnerSearchGUI
{
public:
    using TOwnerSearchGUI::TOwnerSearchGUI;
    void InitializeParams() override;
};

class TSupplierSearchGUI : public TOwnerSearchGUI
{
public:
    using TOwnerSearchGUI::TOwnerSearchGUI;
    void InitializeParams() override;
};
