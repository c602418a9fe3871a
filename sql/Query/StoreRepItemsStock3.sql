-- The stocks of the chosen items (the item search gives their ids), one
-- column per store (FIELDS, made from StoreRepItemsStock1): item code, name, model, then the
-- stock in each store in base units.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model $FIELDS
FROM stor_items AS si
  LEFT JOIN stor_store_items AS ssi ON ssi.ItemId = si.ItemId
  LEFT JOIN stor_items_props AS sp ON sp.ItemId = si.ItemId
WHERE si.ItemId IN ($ItemCond)
GROUP BY si.ItemId
ORDER BY $Sort
