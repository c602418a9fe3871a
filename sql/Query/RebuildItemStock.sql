-- The stock and cost of item $ItemId in store $StoreId worked out again from line
-- $MinDirtyDetId on (StockCostItem). The blocks are cut by the caller: the average one for
-- method 1, the other one for the other methods; the sales block when sales lines that were
-- costed before are to be costed again too.
SET @StockUpdateSales = 0;
/*<UPDATE_SALES=True>*/ SET @StockUpdateSales = 1; /*</UPDATE_SALES=True>*/
/*<SM_AVG=True>*/ CALL StockCostItem($StoreId, $ItemId, $MinDirtyDetId, 1, @StockUpdateSales); /*</SM_AVG=True>*/
/*<SM_AVG=False>*/ CALL StockCostItem($StoreId, $ItemId, $MinDirtyDetId, $StoreMethod, @StockUpdateSales); /*</SM_AVG=False>*/
