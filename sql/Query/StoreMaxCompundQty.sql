-- How many units of compound item $ItemId the stock of its components in store $StoreId can
-- make: the smallest, over its components, of the component's stock (in base units) divided by
-- what one unit of the compound item takes of it, cut to the three decimals of a quantity.
-- 0 when the item has no components or a component has no stock.
-- (Stock is a floating value: the quotient is rounded before it is cut, so 0.3 / 0.1 makes 3.)
SELECT IFNULL(GREATEST(0, MIN(FLOOR(ROUND(IFNULL(ssi.Stock, 0) * 1000
         / (c.UnitQty * IFNULL(NULLIF(u.UnitFactor, 0), 1)), 6)) / 1000)), 0) AS MaxQty
FROM stor_it_comp AS c
  LEFT JOIN stor_it_units AS u ON (u.ItemId = c.CompId) AND (u.UnitId = c.UnitId)
  LEFT JOIN stor_store_items AS ssi ON (ssi.ItemId = c.CompId) AND (ssi.StoreId = $StoreId)
WHERE (c.ItemId = $ItemId) AND (c.UnitQty > 0)
