#include "reports/stock/StockRepUpgrade.h"

#include <QString>

#include "foundation/DbObject.h"
#include "foundation/db/AbstractDbEngine.h"
#include "stores/StoreDetSerials.h"

bool UpgradeStockReports(TDbObject *Db)
{
    if (!Db || !Db->GetDbEngine())
        return false;
    // The lines of an item in a store, in line order (the store-first index serves the
    // movement totals of a store).
    if (Db->ExecuteSimpleQuery(QStringLiteral(
            "ALTER TABLE doc_det ADD INDEX IF NOT EXISTS IX_doc_det_item_store (ItemId, StoreId, DetId)"))
        < 0)
        return false;
    QString seed = MakeDbPartSql(QStringLiteral("seed/12_reports_stock.sql"));
    return !seed.isEmpty() && Db->GetDbEngine()->ExecuteMultiQuery(seed) >= 0;
}
