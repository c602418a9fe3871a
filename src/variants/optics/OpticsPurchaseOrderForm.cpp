/*
 * Fits the general purchase order window for optics by returning factories for the module, grid
 * manager, opener and customer; each lambda builds its object when it is called, not at
 * registration.
 */
#include "variants/optics/OpticsPurchaseOrderForm.h"

#include <memory>

#include "appcore/forms/FormClasses.h"
#include "documents/Module.h"
#include "documents/forms/DocForm.h"
#include "trade/Customer.h"
#include "variants/optics/OpticsEngine.h"

TDocModuleClass TOptics_FrmPurchaseOrder::GetModuleClass() const
{
    return [](qint16 Type) -> std::unique_ptr<TCustomModule> { return MakeModule<TPurchaseOrderModule>(Type); };
}

TPurch_DocFormBase::TGridManagerClass TOptics_FrmPurchaseOrder::GetGridManagerClass() const
{
    return [](TStoreModule *Module, TCustomVStringGrid *Grid) -> std::unique_ptr<TItemsGridManager> {
        return TItemsGridManager::Make<TPurchaseOrderGridManager>(Module, Grid);
    };
}

TDocOpenerClass TOptics_FrmPurchaseOrder::ClassOpenerClass(const QString &FormClassName)
{
    // The same opener serves whichever window class is named, so the name plays no part.
    Q_UNUSED(FormClassName);
    return [] { return std::make_unique<TDocOpenerPurchaseOrder>(); };
}

void RegisterOpticsEngine()
{
    RegisterDocFormClass<TOptics_FrmPurchaseOrder>(QStringLiteral("TOptics_FrmPurchaseOrder"), true,
                                                   QStringLiteral("TPurch_FrmPurchaseOrder"));
    // A single variable holds the customer factory, so this assignment replaces the one set
    // before.
    FWorkCustomerClass = [](TDbObject *Db) -> std::unique_ptr<TBaseCustomer> {
        return TBaseCustomer::Make<TOpticsCustomer>(Db);
    };
}
