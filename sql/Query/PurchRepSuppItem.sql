-- The lines of one item in one party's documents of a period: date, document type, document
-- code, quantity, bonus, unit name, price, value, discount and net (a return's line comes
-- negative), then the document type id and the document id.
SELECT d.DocDate, IFNULL(t.DocTypeName$LangChar, ''), d.DocCode,
       ds.Effect * dd.UnitQty, ds.Effect * dd.BonusQty, IFNULL(u.UnitName$LangChar, ''), dd.UnitPrice,
       ds.Effect * ROUND(dd.UnitQty * dd.UnitPrice, 4), ds.Effect * dd.Discount,
       ds.Effect * (ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount),
       d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.MainType = 4) AND (d.Deleted = 0) AND (ds.Effect <> 0) AND (d.DocTypeId NOT IN (300, 400))
  $ItemCond $BranchCond $DateCond $PayCond $SuppCond $FlagCond
ORDER BY d.DocDate, d.DocId, dd.DetId
