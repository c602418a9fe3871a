-- The first $RowCount items of the item condition ranked by $OrderField (Qty, Sale or Profit,
-- highest first) over the sales of a period: item code, name, model, quantity in the item's
-- first unit, that unit's name, net sales (price x quantity - line discount), profit (net -
-- unit cost x quantity with bonus) and the profit as a percent of the net (0 when the net is
-- 0), then the item id. A return counts against the sales; quotations (no effect) are left out.
-- The lines are summed per item first (all at once, before any item is looked at); only the
-- items that sold are then named and ranked.
SELECT t.ItemCode, t.ItemName, t.Model, t.Qty, IFNULL(su.UnitName$LangChar, '') AS UnitName, t.Sale, t.Profit,
       IF(t.Sale = 0, 0, ROUND(t.Profit * 100 / t.Sale, 2)) AS ProfitP, t.ItemId
FROM (SELECT si.ItemId, si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sip.Model, '') AS Model, siu.UnitId,
             g.BaseQty / IFNULL(NULLIF(siu.UnitFactor, 0), 1) AS Qty, g.Sale, g.Profit
      FROM (SELECT dd.ItemId, SUM(-dd.Effect * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) AS BaseQty,
                   SUM(-dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount)) AS Sale,
                   SUM(-dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount - dd.UnitCost * (dd.UnitQty + dd.BonusQty)))
                     AS Profit
            FROM docs AS d
              INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
              INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
            WHERE (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (dd.Effect <> 0)
                  AND dd.ItemId IN ($ItemCond)
                  $BranchCond $DateCond $PayCond $CustCond $FlagCond
            GROUP BY dd.ItemId) AS g
        STRAIGHT_JOIN stor_items AS si ON si.ItemId = g.ItemId
        LEFT JOIN stor_items_props AS sip ON sip.ItemId = si.ItemId
        LEFT JOIN stor_it_units AS siu ON (siu.ItemId = si.ItemId) AND (siu.UnitNo = 1)
      ORDER BY $OrderField DESC, si.ItemCode
      LIMIT $RowCount) AS t
  LEFT JOIN stor_units AS su ON su.UnitId = t.UnitId
ORDER BY t.$OrderField DESC, t.ItemCode
