-- The movements of item $ItemId in store $StoreId in a period, in costing order, with what
-- each did to the moving average: date, document type, document code, an empty "is sales"
-- column, unit name, unit quantity, bonus, total quantity in base units, unit price,
-- discount, value (price x quantity - discount), the line's unit cost, the store's average
-- cost per the line's unit after the line (NULL while the line is not costed yet) and, for
-- sales documents only, the profit (value - unit cost x quantity with bonus; a return
-- negative; NULL for every other document), then the document type id and document id.
SELECT d.DocDate, IFNULL(dt.DocTypeName$LangChar, '') AS TypeName, d.DocCode, '' AS IsSales,
       IFNULL(su.UnitName$LangChar, '') AS UnitName, dd.UnitQty, dd.BonusQty,
       (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS TotQty, dd.UnitPrice, dd.Discount,
       dd.UnitPrice * dd.UnitQty - dd.Discount AS LineValue, dd.UnitCost, dq.AvgCost * dd.UnitFactor AS StockCost,
       IF(d.MainType = 3, -dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount - dd.UnitCost * (dd.UnitQty + dd.BonusQty)),
          NULL) AS Profit,
       d.DocTypeId, d.DocId
FROM doc_det AS dd
  INNER JOIN docs AS d ON d.DocId = dd.DocId
  LEFT JOIN admn_doc_types AS dt ON dt.DocTypeId = d.DocTypeId
  LEFT JOIN stor_units AS su ON su.UnitId = dd.UnitId
  LEFT JOIN doc_det_qty AS dq ON dq.DetId = dd.DetId
WHERE (dd.StoreId = $StoreId) AND (dd.ItemId = $ItemId) AND (dd.Effect <> 0) AND (d.Deleted = 0)
      $DateCond
ORDER BY d.DocDate, d.DocId, dd.DetId
