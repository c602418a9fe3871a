-- The items of the lines kept under one monitoring centre, in the documents of one main type
-- and branch over a period, one row per item and unit: code, name, quantity, unit, value (the
-- lines' net), then the item id. Sales count what left (their returns against them);
-- purchases and store documents what came in (their returns and issues against them). Lines
-- that move no stock (quotations, orders) and deleted documents are left out.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName,
       SUM(IF(d.MainType = 3, -1, 1) * SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty)) AS Qty,
       IFNULL(MAX(u.UnitName$LangChar), '') AS UnitName,
       SUM(IF(d.MainType = 3, -1, 1) * SIGN(dd.Effect) * (ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount)) AS Value,
       si.ItemId
FROM docs AS d
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.Deleted = 0) AND (d.MainType = $MainType) AND (d.BranchId = $BranchId) AND (dd.CostCenterId = $CcId)
  AND (dd.Effect <> 0) $DateCond
GROUP BY si.ItemId, dd.UnitId
ORDER BY $Sort, dd.UnitId
