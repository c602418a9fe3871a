-- The stock of the chosen items in a store, as it stood at the end of a past day when
-- $DateCond names one, with its price by every valuation method (the names of main type 10,
-- in their order): 1 the store's average cost on that day, 2 to 6 what a sale on price lists
-- 1 to 5 of the first unit charges (the program puts them in, a list left blank at the sale
-- price), 7 its purchase price, 8 its cost. Columns: code (with $UseBarcode 1 the item's
-- international barcode where it has one), name, model, stock in base units, base unit, the
-- eight prices (the sale and purchase prices to four decimals, the two costs as the stores
-- keep them: the value of a large stock at a cost rounded to four decimals is off by cents),
-- item id. Items without stock are left out.
-- The stock follows the documents' dates: a late-entered line counts at its date.
SELECT IF($UseBarcode = 1,
          IFNULL((SELECT b.Barcode FROM stor_items_barcode AS b WHERE b.ItemId = si.ItemId ORDER BY b.Idx LIMIT 1),
                 si.ItemCode),
          si.ItemCode) AS ItemCode,
       si.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model, t.Stock,
       IFNULL(u.UnitName$LangChar, '') AS UnitName,
       IFNULL(IF($ToDate > 0,
                 (SELECT q.AvgCost FROM doc_det_qty AS q
                  WHERE (q.StoreId = $StoreId) AND (q.ItemId = t.ItemId) AND (q.DocDate <= $ToDate)
                  ORDER BY q.DocDate DESC, q.DocId DESC, q.DetId DESC LIMIT 1),
                 ssi.PPrice), 0) AS AvgCost,
       $SalePrices, IFNULL(iu.PPrice, 0) AS PPrice,
       IFNULL(iu.Cost, 0) AS Cost, si.ItemId
FROM (
  SELECT dd.ItemId, SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) AS Stock
  FROM doc_det AS dd
    INNER JOIN docs AS d ON d.DocId = dd.DocId
  WHERE (dd.Effect <> 0) $DateCond $StoreCond AND (dd.ItemId IN ($ItemCond))
  GROUP BY dd.ItemId
  HAVING Stock <> 0
) AS t
  INNER JOIN stor_items AS si ON si.ItemId = t.ItemId
  LEFT JOIN stor_store_items AS ssi ON (ssi.StoreId = $StoreId) AND (ssi.ItemId = t.ItemId)
  LEFT JOIN stor_items_props AS sp ON sp.ItemId = si.ItemId
  LEFT JOIN stor_it_units AS iu ON (iu.ItemId = si.ItemId) AND (iu.UnitNo = 1)
  LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId
ORDER BY $Sort
