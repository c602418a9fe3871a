-- Stock that expires on or before day $ToDate: per store, item and expiry date, what came in
-- minus what went out (base units) where some is left. Lines without an expiry date are not
-- counted. Columns: store, item code, item name, quantity, unit, expiry date, store id, item id.
SELECT ss.StoreName$LangChar AS StoreName, si.ItemCode, si.ItemName$LangChar AS ItemName, ex.Qty,
       (SELECT un.UnitName$LangChar FROM stor_it_units AS siu INNER JOIN stor_units AS un ON un.UnitId = siu.UnitId
        WHERE siu.ItemId = ex.ItemId ORDER BY siu.UnitFactor, siu.UnitNo LIMIT 1) AS UnitName,
       ex.Expire, ex.StoreId, ex.ItemId
FROM (
  SELECT dd.StoreId, dd.ItemId, dd.Expire, SUM((dd.UnitQty + dd.BonusQty) * dd.UnitFactor * dd.Effect) AS Qty
  FROM doc_det AS dd
  WHERE (dd.Expire > 0) AND (dd.Expire <= $ToDate) AND (dd.Effect <> 0)
  GROUP BY dd.StoreId, dd.ItemId, dd.Expire
  HAVING Qty > 0
) AS ex
  INNER JOIN stor_items AS si ON si.ItemId = ex.ItemId
  INNER JOIN stor_stores AS ss ON ss.StoreId = ex.StoreId
ORDER BY ex.Expire, $Sort, ex.StoreId
