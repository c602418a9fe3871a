-- The chosen items (the item search gives their ids) with the prices of
-- their sale unit (the unit flagged for sale, else the first): code, name, model, unit, five
-- sale prices, purchase price, first cost; the last column is the item id.
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sp.Model, '') AS Model,
       IFNULL(u.UnitName$LangChar, '') AS UnitName, iu.Price1, iu.Price2, iu.Price3, iu.Price4, iu.Price5,
       iu.PPrice, iu.Cost, si.ItemId
FROM stor_items AS si
  INNER JOIN stor_it_units AS iu ON iu.Idx = (
    SELECT x.Idx FROM stor_it_units AS x WHERE x.ItemId = si.ItemId
    ORDER BY (x.UnitFlag & 1 = 1) DESC, x.UnitNo LIMIT 1)
  LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId
  LEFT JOIN stor_items_props AS sp ON sp.ItemId = si.ItemId
WHERE si.ItemId IN ($ItemCond)
ORDER BY $Sort
