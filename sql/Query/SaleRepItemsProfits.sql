-- The profit of each item of the item condition over the sales of a period: item code, name,
-- the item's first unit, average cost and average sale price per that unit, quantity in
-- that unit, net sales (price x quantity - line discount), cost (unit cost x quantity with
-- bonus), profit, then the profit as a percent of the cost and of the net (texts with one
-- decimal, "0.0" when the divisor is 0), then the item id. A return counts against the
-- sales; $MoreCond keeps sales or returns only. Quotations (no effect) are left out.
SELECT p.ItemCode, p.ItemName, IFNULL(su.UnitName$LangChar, '') AS UnitName,
       IF(p.Qty = 0, 0, p.Cost / p.Qty) AS AvgCost, IF(p.Qty = 0, 0, p.Sale / p.Qty) AS AvgPrice, p.Qty,
       p.Sale, p.Cost, p.Sale - p.Cost AS Profit,
       IF(p.Cost = 0, '0.0', CAST(ROUND((p.Sale - p.Cost) * 100 / p.Cost, 1) AS CHAR)) AS ProfitCostP,
       IF(p.Sale = 0, '0.0', CAST(ROUND((p.Sale - p.Cost) * 100 / p.Sale, 1) AS CHAR)) AS ProfitSaleP,
       p.ItemId
FROM (SELECT t.ItemId, t.ItemCode, t.ItemName, t.Sale, t.Cost, siu.UnitId,
             t.Qty / IFNULL(NULLIF(siu.UnitFactor, 0), 1) AS Qty
      FROM (SELECT si.ItemId, si.ItemCode, si.ItemName$LangChar AS ItemName,
                   SUM(-dd.Effect * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) AS Qty,
                   SUM(-dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount)) AS Sale,
                   SUM(-dd.Effect * dd.UnitCost * (dd.UnitQty + dd.BonusQty)) AS Cost
            FROM docs AS d
              INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
              INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
              INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
            WHERE (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (dd.Effect <> 0)
                  AND dd.ItemId IN ($ItemCond)
                  $BranchCond $DateCond $PayCond $CustCond $FlagCond $MoreCond
            GROUP BY si.ItemId, si.ItemCode, si.ItemName$LangChar) AS t
        LEFT JOIN stor_it_units AS siu ON (siu.ItemId = t.ItemId) AND (siu.UnitNo = 1)) AS p
  LEFT JOIN stor_units AS su ON su.UnitId = p.UnitId
ORDER BY p.ItemCode
