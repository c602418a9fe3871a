-- The movement totals of the chosen items in a store, in base units: the stock before the
-- period, what came in and went out from the first day to the last
-- one, the stock at the end and the name of the base unit; the last column is the item
-- id. StoreCond names the store ("AND (dd.StoreId=...)"), ItemCond is the item search's
-- statement of item ids; AllItems "(1=1)" lists the chosen items without movement too.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model,
       IFNULL(t.Prev, 0) AS Prev, IFNULL(t.InQty, 0) AS InQty, IFNULL(t.OutQty, 0) AS OutQty,
       IFNULL(t.Prev, 0) + IFNULL(t.InQty, 0) - IFNULL(t.OutQty, 0) AS Balance,
       IFNULL(u.UnitName$LangChar, '') AS UnitName, si.ItemId
FROM stor_items AS si
  LEFT JOIN (
    SELECT dd.ItemId,
           SUM(IF(d.DocDate < $FromDate, SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) AS Prev,
           SUM(IF((d.DocDate >= $FromDate) AND (dd.Effect > 0), (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) AS InQty,
           SUM(IF((d.DocDate >= $FromDate) AND (dd.Effect < 0), (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) AS OutQty
    FROM doc_det AS dd
      INNER JOIN docs AS d ON d.DocId = dd.DocId
    WHERE (dd.Effect <> 0) AND (d.DocDate <= $ToDate) $StoreCond
    GROUP BY dd.ItemId
  ) AS t ON t.ItemId = si.ItemId
  LEFT JOIN stor_items_props AS sp ON sp.ItemId = si.ItemId
  LEFT JOIN stor_it_units AS iu ON (iu.ItemId = si.ItemId) AND (iu.UnitNo = 1)
  LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId
WHERE si.ItemId IN ($ItemCond) AND ((t.ItemId IS NOT NULL) OR $AllItems)
ORDER BY $Sort
