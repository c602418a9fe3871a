-- The store columns of the stocks of the chosen items (ItemCond: the item search's
-- statement of item ids): one row per store that holds any of them, with its id, its
-- caption and the column expression of the report's statement (the stock in that store).
SELECT ss.StoreId, ss.StoreName$LangChar,
       CONCAT(', SUM(IF(ssi.StoreId = ', ss.StoreId, ', ssi.Stock, 0)) AS S', ss.StoreId)
FROM stor_stores AS ss
WHERE ss.StoreId IN (SELECT DISTINCT x.StoreId FROM stor_store_items AS x WHERE x.ItemId IN ($ItemCond))
ORDER BY LENGTH(ss.StoreCode), ss.StoreCode, ss.StoreId
