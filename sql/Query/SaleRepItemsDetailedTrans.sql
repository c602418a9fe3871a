-- The movement totals of the items of the item condition in one store, in base units: item
-- code and name, the stock before the period, what came in during it (transfers in,
-- purchases, sales returns, every other receipt), what went out (transfers out, sales,
-- purchase returns, every other issue), the stock at its end and the base unit's name. Every
-- stock line is counted once, so the end is the stock before plus what came in less what
-- went out. Items without any stock line in the store up to the period's end are left out.
-- DateCond bounds the period's lines; the stock before is the lines dated before FromDate
-- (nothing for an open start).
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(b.Prev, 0) AS Prev,
       IFNULL(m.TransIn, 0) AS TransIn, IFNULL(m.Purch, 0) AS Purch, IFNULL(m.RetSales, 0) AS RetSales,
       IFNULL(m.OtherIn, 0) AS OtherIn, IFNULL(m.TransOut, 0) AS TransOut, IFNULL(m.Sales, 0) AS Sales,
       IFNULL(m.RetPurch, 0) AS RetPurch, IFNULL(m.OtherOut, 0) AS OtherOut,
       IFNULL(b.Prev, 0) + IFNULL(m.InQty, 0) - IFNULL(m.OutQty, 0) AS Balance,
       IFNULL(un.UnitName$LangChar, '') AS UnitName
FROM stor_items AS si
  LEFT JOIN (
    SELECT dd.ItemId, SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) AS Prev
    FROM doc_det AS dd
      INNER JOIN docs AS d ON d.DocId = dd.DocId
    WHERE (dd.Effect <> 0) AND (dd.StoreId = $StoreId) AND (d.DocDate < $FromDate) $FlagCond
      AND dd.ItemId IN ($Items)
    GROUP BY dd.ItemId
  ) AS b ON b.ItemId = si.ItemId
  LEFT JOIN (
    SELECT q.ItemId,
           SUM(IF(q.Effect > 0 AND q.DocTypeId = 203, q.Qty, 0)) AS TransIn,
           SUM(IF(q.Effect > 0 AND q.MainType = 4, q.Qty, 0)) AS Purch,
           SUM(IF(q.Effect > 0 AND q.MainType = 3, q.Qty, 0)) AS RetSales,
           SUM(IF(q.Effect > 0 AND q.DocTypeId <> 203 AND q.MainType NOT IN (3, 4), q.Qty, 0)) AS OtherIn,
           SUM(IF(q.Effect < 0 AND q.DocTypeId = 205, q.Qty, 0)) AS TransOut,
           SUM(IF(q.Effect < 0 AND q.MainType = 3, q.Qty, 0)) AS Sales,
           SUM(IF(q.Effect < 0 AND q.MainType = 4, q.Qty, 0)) AS RetPurch,
           SUM(IF(q.Effect < 0 AND q.DocTypeId <> 205 AND q.MainType NOT IN (3, 4), q.Qty, 0)) AS OtherOut,
           SUM(IF(q.Effect > 0, q.Qty, 0)) AS InQty, SUM(IF(q.Effect < 0, q.Qty, 0)) AS OutQty
    FROM (
      SELECT dd.ItemId, dd.Effect, d.DocTypeId, d.MainType, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS Qty
      FROM doc_det AS dd
        INNER JOIN docs AS d ON d.DocId = dd.DocId
      WHERE (dd.Effect <> 0) AND (dd.StoreId = $StoreId) $DateCond $FlagCond
        AND dd.ItemId IN ($Items)
    ) AS q
    GROUP BY q.ItemId
  ) AS m ON m.ItemId = si.ItemId
  LEFT JOIN stor_it_units AS iu ON (iu.ItemId = si.ItemId) AND (iu.UnitNo = 1)
  LEFT JOIN stor_units AS un ON un.UnitId = iu.UnitId
WHERE si.ItemId IN ($Items) AND ((b.ItemId IS NOT NULL) OR (m.ItemId IS NOT NULL))
ORDER BY LENGTH(si.ItemCode), si.ItemCode
