#include "stores/RegisterStores.h"
#include "stores/docs/StoreDocReader.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "stores/ItemImages.h"
#include "stores/ItemSearch.h"
#include "stores/QtyCalculators.h"
#include "stores/StoreItem.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreDetSerials.h"
#include "stores/StoreEngine.h"
#include "stores/docs/InventoryDoc.h"
#include "stores/docs/StoreDocImport.h"
#include "stores/docs/StoreModule.h"
#include "stores/docs/StoreTrans.h"
#include "stores/forms/UserStores.h"
#include "stores/forms/LineDialogs.h"
#include "stores/forms/ImportErrorsWindow.h"
#include "stores/forms/ItemSearchForms.h"
#include "stores/forms/ImportInvCSV.h"
#include "stores/forms/StoreDocForms.h"
#include "stores/forms/InventoryForms.h"
#include "stores/forms/TransferForms.h"
#include "stores/forms/AssemblyForms.h"
#include "stores/forms/StoreMasterForms.h"
#include "stores/forms/FreezItemsForm.h"
#include "stores/forms/StockRebuildForms.h"
#include "stores/forms/ItemsForm.h"
#include "stores/forms/LabelForms.h"
#include "stores/forms/CheckItemsErrorsForm.h"
#include "stores/yearclose/StoresCloser.h"

void registerStores()
{
    RegisterStoreLayouts();
    RegisterStoreCacheLists();
    // Items keep their pictures as attachments.
    if (!CreateItemImagesHook)
        CreateItemImagesHook = MakeItemImages;
    RegisterQtyCalculators();
    if (!GlobItemSearchParams)
        GlobItemSearchParams = std::make_unique<TStoreItemSearchParams>();
    RegisterItemSearchForms();
    // Column upgrades the start-up order runs by name, on the connection just opened.
    UpgradeSteps::Register(QStringLiteral("TCustomStoreItem.UpgradeItemUnitsData"),
                           [] { return TCustomStoreItem::UpgradeItemUnitsData(nullptr); });
    UpgradeSteps::Register(QStringLiteral("TCustomStoreItem.UpgradeProfitPcent"),
                           [] { return TCustomStoreItem::UpgradeProfitPcent(nullptr); });
    UpgradeSteps::Register(QStringLiteral("TStoreDetItemSerials.UpgradeSerials"), [] {
        TDbObject db(nullptr);
        return UpgradeStoreSerials(&db);
    });
    UpgradeSteps::RegisterProcedures(QStringLiteral("TStoreDetItemSerials.UpgradeSerials"),
                                     [] { return SchemaPartSql(QStringLiteral("06_stores_serials.sql")); });
    // The master-data columns and label designs the item and store windows keep.
    UpgradeSteps::Register(QStringLiteral("TStoreModule.UpgradeMasterData"), [] {
        TDbObject db(StoresDbEngine());
        const bool masterData = UpgradeStoresMasterData(&db);
        // The transfer and assembly tables, their document types and texts.
        return UpgradeStoreTransfers(&db) && masterData;
    });
    RegisterStoreDocs();
    // The stores' step of the year close.
    RegisterStoresCloser();
    // Inventory counts: their errors and the start-up step of their tables.
    RegisterInventoryDocs();
    // The window that lists the errors of a line import.
    if (!StoreHooks::ShowImportErrors)
        StoreHooks::ShowImportErrors = [](const QStringList &Errors) { ShowImportErrorsWindow(Errors); };
    // The work-store question of the helper and the store picker of the item unit.
    RegisterUserStoreForms();
    // The serials, expiry-quantity and item-cost dialogs of the document lines.
    InstallLineDialogs();
    // The stock document windows, each the opener of its document type.
    RegisterStoreDocForms();
    // The count windows, the openers of counts, sheets and adjustments.
    RegisterInventoryForms();
    // Transfers with their review, assembly and disassembly, and opening stock.
    RegisterTransferForms();
    RegisterAssemblyForms();
    // The line import window of store documents (a file or a data terminal).
    RegisterImportInvCSV();
    // The master lists of items and stores.
    RegisterStoreMasterForms();
    RegisterFreezItemsForm();
    // The stock rebuild wizard (the main menu's Rebuild Stock) and the items window.
    RegisterStockRebuildForms();
    // The items window, its popup for documents and the item-data hook.
    RegisterItemsForms();
    // The label designer and barcode printing, also of a document's lines.
    RegisterLabelForms();
    // The wizard of document lines that no longer agree with their items.
    RegisterCheckItemsErrorsForm();
}
