-- Lines whose unit is no longer one of their item's units (the unit was removed from the item
-- after the line was written). Lines of deleted documents do not count.
-- Columns: date, document type, document number, item code, item name, line id, item id,
-- document id.
SELECT d.DocDate, t.DocTypeName$LangChar AS DocTypeName, d.DocCode, si.ItemCode, si.ItemName$LangChar AS ItemName,
       dd.DetId, dd.ItemId, dd.DocId
FROM doc_det AS dd
  INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
  INNER JOIN docs AS d ON d.DocId = dd.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN stor_it_units AS u ON (u.ItemId = dd.ItemId) AND (u.UnitId = dd.UnitId)
WHERE (d.Deleted = 0) AND (u.Idx IS NULL)
ORDER BY d.DocDate, dd.DetId
