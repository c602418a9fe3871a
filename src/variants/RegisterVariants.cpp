#include "variants/RegisterVariants.h"

#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/DocHelper.h"
#include "foundation/DbObject.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreModule.h"
#include "variants/cars/CarItemsForm.h"
#include "variants/cars/CarStoreDetProps.h"
#include "variants/jewellery/JewelleryDocForms.h"
#include "variants/jewellery/JewelleryItem.h"
#include "variants/jewellery/JewelleryItemSalesReport.h"
#include "variants/jewellery/JewelleryItemsForm.h"
#include "variants/optics/OpticsCustForms.h"
#include "variants/optics/OpticsPurchaseOrderForm.h"
#include "variants/pharma/DrugImportForm.h"
#include "variants/pharma/DrugItemsForm.h"
#include "variants/pharma/PharmaDocForms.h"
#include "variants/pharma/StoreItemDrug.h"

namespace {
bool tradeSet(const char *Key)
{
    return AppBaseHelper && AppBaseHelper->IsLocalSet(QString::fromLatin1(Key));
}
} // namespace

void registerVariants()
{
    // Each trade registers its windows and replaces the hooks of the libraries before it in
    // this order, so that where two trades on one workstation replace the same hook the
    // later one wins: cars over jewellery over pharmacy.

    // Pharmacy: its document windows, each the opener of its type.
    if (tradeSet("IsPharma"))
        RegisterPharmaDocForms();
    // Pharmacy: the start-up jobs the start-up order runs by name, each under its own key.
    if (tradeSet("IsPharma")) {
        UpgradeSteps::Register(QStringLiteral("TStoreItemDrug.AddDrugType"), [] {
            TDbObject db(StoresDbEngine());
            TStoreItemDrug::AddDrugType(&db, [](const QString &Name) {
                QString sql;
                if (FDocHelper)
                    FDocHelper->GetSql(Name, sql);
                return sql;
            });
            return true;
        });
        UpgradeSteps::Register(QStringLiteral("TStoreItemDrug.AddRsdDrugs"), [] {
            TDbObject db(StoresDbEngine());
            TStoreItemDrug::AddRsdDrugs(&db);
            return true;
        });
        UpgradeSteps::Register(QStringLiteral("TStoreItemDrug.FixDocDrugQR"), [] {
            TDbObject db(StoresDbEngine());
            TStoreItemDrug::FixDocDrugQR(&db);
            return true;
        });
    }
    // Pharmacy: the medicine items window and pop-up, which the item hooks open.
    if (tradeSet("IsPharma"))
        RegisterDrugItemsForms();
    // Every workstation: the medicine import window of the store documents.
    RegisterDrugImportForm();
    // Jewellery: its line properties, its sales invoice and receipt windows (each the opener of
    // its type), the nature of its pieces, its item window and item hooks. (On every
    // workstation its item sales report comes here too.)
    if (tradeSet("IsJewellery")) {
        StoreHooks::FCustomDetPropsClass = [](TStoreDetItem *Line) -> std::unique_ptr<TStoreDetProps> {
            return std::make_unique<TStoreDetPropsJewellery>(Line);
        };
        RegisterJewelleryDocForms();
        UpgradeSteps::Register(QStringLiteral("TItemPropsJewellery.AddJewelleryType"), [] {
            TDbObject db(StoresDbEngine());
            return TItemPropsJewellery::AddJewelleryType(&db);
        });
        RegisterJewelleryItemsForms();
    }
    // Every workstation: the jewellers' item sales of the salesmen, which the "IsJewellery"
    // key opens in place of the general one.
    RegisterJewelleryItemSalesReport();
    // Cars: a line without values of its own shows the car's chassis number, in the first
    // property column, which every document shows; a car's line starts at one.
    if (tradeSet("IsCars"))
        StoreHooks::FCustomDetPropsClass = [](TStoreDetItem *Line) -> std::unique_ptr<TStoreDetProps> {
            return std::make_unique<TCarStoreDetProps>(Line);
        };
    StoreHooks::FTradePropColumn =
        tradeSet("IsCars") ? StoreHooks::TTradePropColumnFunc(TCarStoreDetProps::ColumnCaption) : nullptr;
    // Cars: the item window and pop-up, which the item hooks open.
    if (tradeSet("IsCars"))
        RegisterCarItemsForms();
    // Optics: its order window and customer class, then its customers windows and pop-up.
    if (tradeSet("IsOptics")) {
        RegisterOpticsEngine();
        RegisterOpticsCustForms();
    }
}
