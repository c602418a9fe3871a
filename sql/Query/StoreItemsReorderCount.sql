-- How many items have fallen to their reorder level in store $StoreId (every store for 0).
SELECT COUNT(*)
FROM stor_items_reorders AS r
  INNER JOIN stor_items AS si ON si.ItemId = r.ItemId
  LEFT JOIN stor_store_items AS ssi ON (ssi.ItemId = r.ItemId) AND (ssi.StoreId = r.StoreId)
WHERE (r.Reorder > 0) AND (IFNULL(ssi.Stock, 0) <= r.Reorder) AND (si.DontUse = 0)
  AND (($StoreId = 0) OR (r.StoreId = $StoreId))
