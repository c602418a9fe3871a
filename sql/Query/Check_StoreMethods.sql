-- Lines of items kept first in first out, last in first out or by expiry date that those
-- methods cannot follow: a line of an expiry item without its expiry date, an outgoing line
-- of a first-in or last-in item that names no incoming line it took from. Lines of deleted
-- documents (effect 0) do not count.
-- Columns: date, document type, document number, item code, item name, line id, item id,
-- document id.
SELECT d.DocDate, t.DocTypeName$LangChar AS DocTypeName, d.DocCode, si.ItemCode, si.ItemName$LangChar AS ItemName,
       dd.DetId, dd.ItemId, dd.DocId
FROM doc_det AS dd
  INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
  INNER JOIN docs AS d ON d.DocId = dd.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
WHERE (d.Deleted = 0) AND (dd.Effect <> 0)
  AND (((si.StoreMethod = 4) AND (dd.Expire = 0))
    OR ((si.StoreMethod IN (2, 3)) AND (dd.Effect < 0) AND (dd.SrcDetId = 0)))
ORDER BY d.DocDate, dd.DetId
