-- The stock of the chosen items in the stores of a branch ($StoreCond; every store without
-- it), as it is now, with its price by every valuation method (the names of main type 10, in
-- their order): 1 the average cost over those stores (weighted by their stock), 2 to 6 what a
-- sale on price lists 1 to 5 of the first unit charges (the program puts them in, a list left
-- blank at the sale price), 7 its purchase price, 8 its cost. Columns: code (with $UseBarcode 1
-- the item's international barcode where it has one), name, model, stock in base units, base
-- unit, the eight prices (the sale and purchase prices to four decimals, the two costs as the
-- stores keep them), item id. Items without stock are left out.
SELECT IF($UseBarcode = 1,
          IFNULL((SELECT b.Barcode FROM stor_items_barcode AS b WHERE b.ItemId = dd.ItemId ORDER BY b.Idx LIMIT 1),
                 dd.ItemCode),
          dd.ItemCode) AS ItemCode,
       dd.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model, t.Stock,
       IFNULL(u.UnitName$LangChar, '') AS UnitName,
       IFNULL(t.CostValue / t.Stock, 0) AS AvgCost,
       $SalePrices, IFNULL(iu.PPrice, 0) AS PPrice,
       IFNULL(iu.Cost, 0) AS Cost, dd.ItemId
FROM (
  SELECT ItemId, SUM(Stock) AS Stock, SUM(Stock * PPrice) AS CostValue
  FROM stor_store_items
  WHERE (Stock <> 0) $StoreCond $ItemCond
  GROUP BY ItemId
  HAVING Stock <> 0
) AS t
  INNER JOIN stor_items AS dd ON dd.ItemId = t.ItemId
  LEFT JOIN stor_items_props AS sp ON sp.ItemId = dd.ItemId
  LEFT JOIN stor_it_units AS iu ON (iu.ItemId = dd.ItemId) AND (iu.UnitNo = 1)
  LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId
ORDER BY $Sort
