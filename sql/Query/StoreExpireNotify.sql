-- Stock that expires on or before day $ToDate: per store, item and expiry date, what came in
-- minus what went out (base units) where some is left. Lines without an expiry date are not
-- counted. Columns: store, item code, item name, expiry date, quantity, store id, item id.
SELECT StoreName, ItemCode, ItemName, Expire, Qty, StoreId, ItemId
FROM (
  SELECT ss.StoreName$LangChar AS StoreName, si.ItemCode, si.ItemName$LangChar AS ItemName, dd.Expire,
         SUM((dd.UnitQty + dd.BonusQty) * dd.UnitFactor * dd.Effect) AS Qty, dd.StoreId, dd.ItemId
  FROM doc_det AS dd
    INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
    INNER JOIN stor_stores AS ss ON ss.StoreId = dd.StoreId
  WHERE (dd.Expire > 0) AND (dd.Expire <= $ToDate) AND (dd.Effect <> 0)
  GROUP BY dd.StoreId, dd.ItemId, dd.Expire
  HAVING Qty > 0
) AS ex
ORDER BY Expire, $Sort
