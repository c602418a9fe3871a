#include "reports/ReportAreas.h"

#include "reports/stock/ItemTransForm.h"
#include "stores/StoreConsts.h"

void registerStockReports()
{
    RegisterItemTransForm();
    // Other windows open an item's movement here: the line grid hands the line's store, the
    // report windows store 0 and their period.
    DoShowItemTrans = [](quint32 ItemId, const QString &Code, const QString &Name, int StoreId, int Fd, int Td) {
        TStore_FrmItemTrans::ShowItemTrans(ItemId, Code, Name, Fd, Td, StoreId);
    };
}
