-- The customers who bought one item in a period, one row per customer and unit: customer
-- code and name, quantity, unit, average price, value, discount and net (before VAT); a
-- return counts against the sales. The item is named by ItemCond (" AND (dd.ItemId=...)").
SELECT IFNULL(c.CustCode, '') AS CustCode, IFNULL(c.CustName$LangChar, '') AS CustName,
       SUM(-ds.Effect * dd.UnitQty) AS Qty, IFNULL(MAX(u.UnitName$LangChar), '') AS UnitName,
       IF(SUM(-ds.Effect * dd.UnitQty) = 0, 0,
          ROUND(SUM(-ds.Effect * dd.UnitQty * dd.UnitPrice) / SUM(-ds.Effect * dd.UnitQty), 4)) AS AvgPrice,
       SUM(-ds.Effect * ROUND(dd.UnitQty * dd.UnitPrice, 4)) AS Value, SUM(-ds.Effect * dd.Discount) AS Discount,
       SUM(-ds.Effect * (ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount)) AS Net
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0)
  $ItemCond
  $BranchCond $DateCond $PayCond $CustCond $FlagCond
GROUP BY ds.CustId, dd.UnitId
ORDER BY LENGTH(MAX(c.CustCode)), MAX(c.CustCode), dd.UnitId
