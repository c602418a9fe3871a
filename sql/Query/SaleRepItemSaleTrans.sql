-- Every sales line of the items of the item condition in a period, one row each: date,
-- document type, document number, item code, name, model, unit, quantity, price, value,
-- discount and net (value less discount, before VAT; a return's line below zero), then the
-- document type id and last the document id (for opening the document). Quotations,
-- reservations and opening balances move nothing and are left out.
SELECT d.DocDate, IFNULL(t.DocTypeName$LangChar, '') AS DocType, d.DocCode, si.ItemCode,
       si.ItemName$LangChar AS ItemName,
       IFNULL((SELECT MAX(p.Model) FROM stor_items_props AS p WHERE p.ItemId = si.ItemId), '') AS Model,
       IFNULL(u.UnitName$LangChar, '') AS UnitName, -ds.Effect * dd.UnitQty AS Qty, dd.UnitPrice,
       -ds.Effect * ROUND(dd.UnitQty * dd.UnitPrice, 4) AS Value, -ds.Effect * dd.Discount AS Discount,
       -ds.Effect * (ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount) AS Net,
       d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0)
  AND dd.ItemId IN ($ItemCond)
  $BranchCond $DateCond $PayCond $CustCond $FlagCond
ORDER BY d.DocDate, d.DocId, dd.DetId
