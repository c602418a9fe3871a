-- The items one cashier ($ManId) sold in the documents the day posting has not taken yet: item
-- name, quantity in base units and value of the lines after their discounts (returns below
-- zero), as texts of the summary; by item name.
SELECT i.ItemName$LangChar AS ItemName,
       CAST(ROUND(SUM(-dd.Effect * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor), 3) AS CHAR) AS Qty,
       CAST(ROUND(SUM(-dd.Effect * (dd.UnitQty * dd.UnitPrice - dd.Discount)), 2) AS CHAR) AS ItemValue
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  INNER JOIN stor_items AS i ON i.ItemId = dd.ItemId
WHERE (ds.ManId = $ManId) AND (d.Posted = 0) AND (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId <> 300)
  AND (ds.Effect <> 0)
GROUP BY dd.ItemId, i.ItemName$LangChar
ORDER BY i.ItemName$LangChar
