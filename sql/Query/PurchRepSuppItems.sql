-- The items of one party's documents in a period, one row per item and unit: code, name,
-- model, quantity, unit name, average price, value, discount and net (a return counts
-- against them: its quantity and amounts come negative), then the item id.
SELECT q.ItemCode, q.ItemName, q.Model, q.Qty, q.UnitName,
       IF(q.Qty = 0, 0, ROUND(q.Value / q.Qty, 4)) AS AvgPrice, q.Value, q.Discount, q.Value - q.Discount AS Net,
       q.ItemId
FROM (SELECT i.ItemCode, i.ItemName$LangChar AS ItemName,
             IFNULL((SELECT MAX(p.Model) FROM stor_items_props AS p WHERE p.ItemId = i.ItemId), '') AS Model,
             IFNULL(u.UnitName$LangChar, '') AS UnitName,
             SUM(ds.Effect * dd.UnitQty) AS Qty,
             SUM(ds.Effect * ROUND(dd.UnitQty * dd.UnitPrice, 4)) AS Value,
             SUM(ds.Effect * dd.Discount) AS Discount, i.ItemId
      FROM docs AS d
        INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
        INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
        INNER JOIN stor_items AS i ON i.ItemId = dd.ItemId
        LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
      WHERE (d.MainType = 4) AND (d.Deleted = 0) AND (d.DocTypeId NOT IN (300, 400))
        $EffectCond $BranchCond $DateCond $PayCond $SuppCond $FlagCond
      GROUP BY i.ItemId, dd.UnitId) AS q
ORDER BY LENGTH(ItemCode), ItemCode
