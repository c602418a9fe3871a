/*
 * Gives the shared sales and purchase module its purchase side: purchase documents, purchase men,
 * supplier searches and the suppliers' opening balances. RegisterPurchaseModule has to run first,
 * since it hands the core the factory of the module and fills the close hook. GetWorkSalesManData
 * then loads the worker lists and the user's own man into the module's fields, and GetWorkMan
 * reads them, falling back on the man of the current document.
 */
#include "trade/PurchaseModule.h"

#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/masterdata/BaseSearch.h"
#include "documents/CacheLists.h"
#include "documents/CustomModule.h"
#include "trade/Customer.h"
#include "trade/PurchaseDoc.h"
#include "trade/TradeSql.h"

std::function<bool(int Date, std::function<void(TDoc *)> CallBack)> FCloseDbPurchases;

TPurchaseDoc *TPurchaseModule::Doc() const
{
    return dynamic_cast<TPurchaseDoc *>(TSalePurchModule::Doc());
}

void TPurchaseModule::RegisterModuleErrors()
{
    TSalePurchModule::RegisterModuleErrors();
    RegisterModuleError(peNotifyNoSupplier, QStringLiteral("NotifyNoSupplier"));
}

std::unique_ptr<TDoc> TPurchaseModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TPurchaseDoc>(this, DocType);
}

bool TPurchaseModule::GetFastDocLoad()
{
    return TradeIsSet(QStringLiteral("FasterDocLoadPurchases"));
}

void TPurchaseModule::GetWorkSalesManData()
{
    FCacheLstMen = dynamic_cast<TCacheListWorkers *>(TradeCachedList(ckWorkers));
    // Cleared before the user is looked up, so that leaving early without a user keeps nothing
    // from the one before.
    FUserLstMen = nullptr;
    FWorkManId = 0;
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    if (!u)
        return;
    FUserLstMen = u->GetData(udtPurchase);
    // The user's own purchase man, else the only one the user may use; else the document's.
    if (TBiRecord *man = u->GetCurrentOrDefault(udtPurchase))
        FWorkManId = man->GetId();
}

TCacheSalesMan *TPurchaseModule::GetWorkMan()
{
    if (TCacheSalesMan *m = WorkMan())
        return m;
    TPurchaseDoc *d = Doc();
    return d ? d->MyMan() : nullptr;
}

TCacheSalesMan *TPurchaseModule::UseMan(quint32 Number)
{
    // The list kept by GetWorkSalesManData is used when there is one, else the shared cache is
    // asked. An unknown id, or a worker of another class, gives null.
    TCacheListWorkers *men = FCacheLstMen ? FCacheLstMen : dynamic_cast<TCacheListWorkers *>(TradeCachedList(ckWorkers));
    return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(Number)) : nullptr;
}

void TPurchaseModule::DoSelectOwner(std::function<void(quint32 Id)> CallBack)
{
    SearchForSupplier(Form(), true, [CallBack](TBaseSearchResult *Item, bool &Accept) {
        // An empty answer of the window is refused and the callback is not run, so the present
        // supplier stays.
        Accept = Item != nullptr;
        if (Item && CallBack)
            CallBack(Item->GetId());
    });
}

std::unique_ptr<TBaseOwnerComboSearchList> TPurchaseModule::CreateOwnerSearchList()
{
    return std::make_unique<TSupplierComboSearchList>(this);
}

void TPurchaseModule::FindSourcDocPurchOrder()
{
    if (!FGetOtherDocId)
        return;
    qint64 id = 0;
    // The source changes only when the dialog answers true with a positive id; a cancelled dialog
    // leaves the document's source as it was.
    if (FGetOtherDocId(this, 2, 403, id) && id > 0)
        SetSourceDoc(id);
}

bool TPurchaseModule::EndSuppliers_StartUp(int Date, std::function<void(TDoc *)> CallBack, TAbstractDbEngine *Engine)
{
    return TSalePurchModule::End_StartUp(2, Date, std::move(CallBack), Engine);
}

void TSupplierComboSearchList::InitializeParams()
{
    TOwnerComboSearchList::InitializeParams();
    // The flag has to be up before OnCreateList runs, so that the list is made for suppliers.
    FIsSupplier = true;
    OnCreateList();
}

void RegisterPurchaseModule()
{
    TModule::RegisterCoreModule({QStringLiteral("TPurchaseModule"), 4, [](int DocTypeId) -> std::unique_ptr<TModule> {
                                     return MakeModule<TPurchaseModule>(qint16(DocTypeId));
                                 }});
    FCloseDbPurchases = [](int Date, std::function<void(TDoc *)> CallBack) {
        // The hook has no engine parameter, so EndSuppliers_StartUp runs with its default, a null
        // engine.
        return TPurchaseModule::EndSuppliers_StartUp(Date, std::move(CallBack));
    };
}
