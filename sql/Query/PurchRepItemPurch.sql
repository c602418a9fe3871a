-- The items of the item condition in the documents of a period, one row per item and unit:
-- code, name, model, quantity, unit name, average price, value, discount, net, VAT, average
-- price with VAT and net with VAT (a return counts against them), then the item id.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName,
       IFNULL((SELECT MAX(p.Model) FROM stor_items_props AS p WHERE p.ItemId = si.ItemId), '') AS Model,
       SUM(ds.Effect * dd.UnitQty) AS Qty, IFNULL(MAX(u.UnitName$LangChar), '') AS UnitName,
       IF(SUM(ds.Effect * dd.UnitQty) = 0, 0,
          ROUND(SUM(ds.Effect * dd.UnitQty * dd.UnitPrice) / SUM(ds.Effect * dd.UnitQty), 4)) AS AvgPrice,
       SUM(ds.Effect * ROUND(dd.UnitQty * dd.UnitPrice, 4)) AS Value, SUM(ds.Effect * dd.Discount) AS Discount,
       SUM(ds.Effect * (ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount)) AS Net,
       SUM(ds.Effect * dd.VatValue) AS Vat,
       IF(SUM(ds.Effect * dd.UnitQty) = 0, 0,
          ROUND(SUM(ds.Effect * (ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount + dd.VatValue))
                / SUM(ds.Effect * dd.UnitQty), 4)) AS VatPrice,
       SUM(ds.Effect * (ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount + dd.VatValue)) AS NetVat,
       si.ItemId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.MainType = 4) AND (d.Deleted = 0) AND (d.DocTypeId NOT IN (300, 400)) AND (ds.Effect <> 0)
  AND dd.ItemId IN ($ItemCond)
  $BranchCond $DateCond $PayCond $SuppCond $FlagCond
GROUP BY si.ItemId, dd.UnitId
ORDER BY $Sort
