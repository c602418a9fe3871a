-- Items whose stock in a store has fallen to their reorder level there (store $StoreId, or
-- every store for 0). Columns: item code, item name, store, reorder level, stock (base
-- units), store id, item id.
SELECT ItemCode, ItemName, StoreName, Reorder, Stock, StoreId, ItemId
FROM (
  SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, ss.StoreName$LangChar AS StoreName, r.Reorder,
         IFNULL(ssi.Stock, 0) AS Stock, r.StoreId, r.ItemId
  FROM stor_items_reorders AS r
    INNER JOIN stor_items AS si ON si.ItemId = r.ItemId
    INNER JOIN stor_stores AS ss ON ss.StoreId = r.StoreId
    LEFT JOIN stor_store_items AS ssi ON (ssi.ItemId = r.ItemId) AND (ssi.StoreId = r.StoreId)
  WHERE (r.Reorder > 0) AND (IFNULL(ssi.Stock, 0) <= r.Reorder) AND (si.DontUse = 0)
    AND (($StoreId = 0) OR (r.StoreId = $StoreId))
) AS ro
ORDER BY $Sort, StoreId
