-- The lines sent by transfer between stores: every line of the transfer-outs (205) in the
-- period ($DateCond, the transfer-out's date) from and to the stores asked ($StoreCond on
-- docs_stores: Store1 the sending store, Store2 the receiving one). Columns: date,
-- document number, item code, name, model, quantity and unit of the line, its price and
-- value (four decimals), document type, document id. In date order, then document and line.
SELECT d.DocDate, d.DocCode, si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model,
       dd.UnitQty + dd.BonusQty AS Qty, IFNULL(u.UnitName$LangChar, '') AS UnitName, dd.UnitPrice,
       ROUND(dd.UnitQty * dd.UnitPrice, 4) AS LineValue, d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_stores AS ds ON ds.DocId = d.DocId
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  LEFT JOIN stor_items AS si ON si.ItemId = dd.ItemId
  LEFT JOIN stor_items_props AS sp ON sp.ItemId = dd.ItemId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.DocTypeId = 205) AND (d.Deleted = 0) $DateCond $StoreCond
ORDER BY d.DocDate, d.DocId, dd.DetId
