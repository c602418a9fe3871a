#include "reports/ReportAreas.h"

#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/DbObject.h"
#include "reports/stock/ExpiryForms.h"
#include "reports/stock/FlagItemsForms.h"
#include "reports/stock/ItemStocksForms.h"
#include "reports/stock/ItemTransForm.h"
#include "reports/stock/StockListForms.h"
#include "reports/stock/StockRepUpgrade.h"
#include "reports/stock/StockValueForms.h"
#include "reports/stock/StoreMovesForms.h"
#include "reports/stock/StoreTransferForm.h"
#include "stores/StoreConsts.h"

void registerStockReports()
{
    // The index of the item movement, run by the start-up.
    UpgradeSteps::Register(QStringLiteral("TStoreReports.UpgradeStockReports"), [] {
        TDbObject db(nullptr);
        return UpgradeStockReports(&db);
    });
    RegisterItemTransForm();
    RegisterStockListForms();
    RegisterItemStocksForms();
    DoShowItemStocks = [](quint32 ItemId, const QString &Code, const QString &Name) {
        TStore_FrmRepItemStocksX::ShowItemStocks(ItemId, Code, Name);
    };
    // Other windows open an item's movement here: the line grid hands the line's store, the
    // report windows store 0 and their period.
    DoShowItemTrans = [](quint32 ItemId, const QString &Code, const QString &Name, int StoreId, int Fd, int Td) {
        TStore_FrmItemTrans::ShowItemTrans(ItemId, Code, Name, Fd, Td, StoreId);
    };
    FItemsReorderNotify = [] { TStore_FrmReorderNotify::ShowReorderNotify(); };

    // Expiry and flag quantities.
    RegisterExpiryForms();
    RegisterFlagItemsForms();
    FItemsExpireNotify = [] { TStore_FrmExpireNotify::ShowExpireNotify(); };

    // Movements by monitoring centre and by store.
    RegisterStoreMovesForms();

    // Stock values and transfers between stores.
    RegisterStockValueForms();
    RegisterStoreTransferForm();
}
