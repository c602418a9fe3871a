-- The prices of price list $PriceIndex (1 to 5; any other takes the first) for unit number
-- $UnitNo of the items of the item condition: item code, item name, model, price.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sip.Model, '') AS Model,
       CASE $PriceIndex WHEN 2 THEN siu.Price2 WHEN 3 THEN siu.Price3 WHEN 4 THEN siu.Price4 WHEN 5 THEN siu.Price5
                        ELSE siu.Price1 END AS Price
FROM stor_items AS si
  INNER JOIN stor_it_units AS siu ON (siu.ItemId = si.ItemId) AND (siu.UnitNo = $UnitNo)
  LEFT JOIN stor_items_props AS sip ON sip.ItemId = si.ItemId
WHERE si.ItemId IN ($ItemCond)
ORDER BY si.ItemCode
