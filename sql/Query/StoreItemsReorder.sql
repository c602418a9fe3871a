-- Items whose stock in a store has fallen to their reorder level there (store StoreId, or
-- every store for 0). Columns: item code, item name, model, reorder level, stock, what is
-- needed to reach the level again (all in base units), base unit name, store id, item id.
SELECT ItemCode, ItemName, Model, Reorder, Stock, Needed, UnitName, StoreId, ItemId
FROM (
  SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model, r.Reorder,
         IFNULL(ssi.Stock, 0) AS Stock, r.Reorder - IFNULL(ssi.Stock, 0) AS Needed,
         IFNULL(u.UnitName$LangChar, '') AS UnitName, r.StoreId, r.ItemId
  FROM stor_items_reorders AS r
    INNER JOIN stor_items AS si ON si.ItemId = r.ItemId
    LEFT JOIN stor_items_props AS sp ON sp.ItemId = r.ItemId
    LEFT JOIN stor_it_units AS iu ON (iu.ItemId = r.ItemId) AND (iu.UnitNo = 1)
    LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId
    LEFT JOIN stor_store_items AS ssi ON (ssi.ItemId = r.ItemId) AND (ssi.StoreId = r.StoreId)
  WHERE (r.Reorder > 0) AND (IFNULL(ssi.Stock, 0) <= r.Reorder) AND (si.DontUse = 0)
    AND (($StoreId = 0) OR (r.StoreId = $StoreId))
) AS ro
ORDER BY $Sort, StoreId
