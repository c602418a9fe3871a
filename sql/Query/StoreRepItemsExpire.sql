-- The stock of store $StoreId that expires from day $FromDate to day $ToDate (0: open end):
-- per item and expiry date, what came in minus what went out (base units) where some is
-- left. Columns: item code, item name, model, quantity, unit, expiry date, item id.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model, ex.Qty,
       (SELECT un.UnitName$LangChar FROM stor_it_units AS siu INNER JOIN stor_units AS un ON un.UnitId = siu.UnitId
        WHERE siu.ItemId = ex.ItemId ORDER BY siu.UnitFactor, siu.UnitNo LIMIT 1) AS UnitName,
       ex.Expire, ex.ItemId
FROM (
  SELECT dd.ItemId, dd.Expire, SUM((dd.UnitQty + dd.BonusQty) * dd.UnitFactor * dd.Effect) AS Qty
  FROM doc_det AS dd
  WHERE (dd.StoreId = $StoreId) AND (dd.Expire > 0) AND (dd.Effect <> 0)
    AND (($FromDate = 0) OR (dd.Expire >= $FromDate)) AND (($ToDate = 0) OR (dd.Expire <= $ToDate))
  GROUP BY dd.ItemId, dd.Expire
  HAVING Qty > 0
) AS ex
  INNER JOIN stor_items AS si ON si.ItemId = ex.ItemId
  LEFT JOIN stor_items_props AS sp ON sp.ItemId = ex.ItemId
ORDER BY ex.Expire, $Sort
