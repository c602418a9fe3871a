-- The stock of item ItemId in every store that holds or held it, in base units, with the
-- last price the item was sold at from that store (per base unit; 0 when never sold): store
-- code, store name, stock, base unit name, last sale price.
SELECT ss.StoreCode, ss.StoreName$LangChar AS StoreName, ssi.Stock, IFNULL(u.UnitName$LangChar, '') AS UnitName,
       IFNULL((SELECT IF(dd.UnitFactor <> 0, dd.UnitPrice / dd.UnitFactor, 0)
               FROM doc_det AS dd
                 INNER JOIN docs AS d ON d.DocId = dd.DocId
               WHERE (dd.ItemId = ssi.ItemId) AND (dd.StoreId = ssi.StoreId) AND (d.MainType = 3)
                 AND (dd.Effect < 0)
               ORDER BY d.DocDate DESC, dd.DocId DESC, dd.DetId DESC LIMIT 1), 0) AS LastPrice
FROM stor_store_items AS ssi
  INNER JOIN stor_stores AS ss ON ss.StoreId = ssi.StoreId
  LEFT JOIN stor_it_units AS iu ON (iu.ItemId = ssi.ItemId) AND (iu.UnitNo = 1)
  LEFT JOIN stor_units AS u ON u.UnitId = iu.UnitId
WHERE ssi.ItemId = $ItemId
ORDER BY LENGTH(ss.StoreCode), ss.StoreCode, ss.StoreId
