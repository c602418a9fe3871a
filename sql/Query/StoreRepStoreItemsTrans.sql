-- The items of one store's documents of the chosen kinds (issues or receipts, direct or by
-- transfer) over a period, one row per item and unit: code, name, model, quantity, unit,
-- average price, value, discount, net, VAT, average price with VAT, net with VAT, then the
-- item id. The store, period and flag conditions are filled in at their marks; deleted
-- documents are left out.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName,
       IFNULL((SELECT MAX(p.Model) FROM stor_items_props AS p WHERE p.ItemId = si.ItemId), '') AS Model,
       SUM(dd.UnitQty + dd.BonusQty) AS Qty, IFNULL(MAX(u.UnitName$LangChar), '') AS UnitName,
       IF(SUM(dd.UnitQty) = 0, 0, ROUND(SUM(dd.UnitQty * dd.UnitPrice) / SUM(dd.UnitQty), 4)) AS AvgPrice,
       SUM(ROUND(dd.UnitQty * dd.UnitPrice, 4)) AS Value, SUM(dd.Discount) AS Discount,
       SUM(ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount) AS Net, SUM(dd.VatValue) AS Vat,
       IF(SUM(dd.UnitQty) = 0, 0,
          ROUND(SUM(ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount + dd.VatValue) / SUM(dd.UnitQty), 4)) AS VatPrice,
       SUM(ROUND(dd.UnitQty * dd.UnitPrice, 4) - dd.Discount + dd.VatValue) AS NetVat,
       si.ItemId
FROM docs AS d
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.Deleted = 0) AND (d.DocTypeId IN ($DocTypes)) $DateCond $FlagCond SCond
GROUP BY si.ItemId, dd.UnitId
ORDER BY $Sort, dd.UnitId
