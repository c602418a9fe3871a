#include "reports/stock/StockRepUpgrade.h"

#include <QString>

#include "foundation/DbObject.h"

bool UpgradeStockReports(TDbObject *Db)
{
    if (!Db)
        return false;
    // The lines of an item in a store, in line order (the store-first index serves the
    // movement totals of a store).
    return Db->ExecuteSimpleQuery(QStringLiteral(
               "ALTER TABLE doc_det ADD INDEX IF NOT EXISTS IX_doc_det_item_store (ItemId, StoreId, DetId)"))
           >= 0;
}
