-- Transfers between stores ($DateCond on the transfer-out's date, $StoreCond on the stores):
-- transfer-out number and date, sending and receiving store, state, transfer-in number and
-- date, item code and name, unit, quantity sent; one row per line sent.
SELECT d.DocCode, d.DocDate, s1.StoreNameA AS FromStoreA, s2.StoreNameA AS ToStoreA, ds.TransState,
  IFNULL(di.DocCode, '') AS InDocCode, IFNULL(di.DocDate, 0) AS InDocDate, si.ItemCode, si.ItemNameA, u.UnitNameA,
  dd.UnitQty + dd.BonusQty AS Qty, s1.StoreNameL AS FromStoreL, s2.StoreNameL AS ToStoreL, si.ItemNameL, u.UnitNameL,
  d.DocId
FROM docs AS d
  INNER JOIN docs_stores AS ds ON ds.DocId = d.DocId
  INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  LEFT JOIN docs AS di ON (ds.DocId2 > 0) AND (di.DocId = ds.DocId2)
  LEFT JOIN stor_stores AS s1 ON s1.StoreId = ds.Store1
  LEFT JOIN stor_stores AS s2 ON s2.StoreId = ds.Store2
  LEFT JOIN stor_items AS si ON si.ItemId = dd.ItemId
  LEFT JOIN stor_units AS u ON u.UnitId = dd.UnitId
WHERE (d.DocTypeId = 205) AND (d.Deleted = 0) $DateCond $StoreCond
ORDER BY d.DocDate, d.DocId, dd.DetId
