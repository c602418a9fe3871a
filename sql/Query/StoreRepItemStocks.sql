-- The stock of item ItemId in every store that holds or held it, in base units: store
-- code, store name, stock, base unit name, and (hidden in this report) an empty price.
SELECT ss.StoreCode, ss.StoreName$LangChar AS StoreName, ssi.Stock, IFNULL(u.UnitName$LangChar, '') AS UnitName,
       '' AS LastPrice
FROM stor_store_items AS ssi
  INNER JOIN stor_stores AS ss ON ss.StoreId = ssi.StoreId
  LEFT JOIN stor_it_units AS iu ON (iu.ItemId = ssi.ItemId) AND (iu.UnitNo = 1)
  LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId
WHERE ssi.ItemId = $ItemId
ORDER BY LENGTH(ss.StoreCode), ss.StoreCode, ss.StoreId
