-- Batch items whose stock of a batch in a store is below zero (base units), with the last
-- document that moved that batch there.
-- Columns: date, document type, document number, item code, item name, quantity, item id,
-- document id.
SELECT d.DocDate, t.DocTypeName$LangChar AS DocTypeName, d.DocCode, si.ItemCode, si.ItemName$LangChar AS ItemName,
       b.Qty, b.ItemId, b.DocId
FROM (
  SELECT dd.StoreId, dd.ItemId, dd.BatchNo, SUM((dd.UnitQty + dd.BonusQty) * dd.UnitFactor * dd.Effect) AS Qty,
         MAX(dd.DocId) AS DocId
  FROM doc_det AS dd
    INNER JOIN stor_items AS i ON i.ItemId = dd.ItemId
  WHERE (i.ItemType = 5) AND (dd.Effect <> 0)
  GROUP BY dd.StoreId, dd.ItemId, dd.BatchNo
  HAVING Qty < 0
) AS b
  INNER JOIN stor_items AS si ON si.ItemId = b.ItemId
  INNER JOIN docs AS d ON d.DocId = b.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
ORDER BY si.ItemCode, b.StoreId, b.BatchNo
