-- The transfers from store $Store1 to store $Store2 (with $StateCond, a condition on the
-- state): 0 number, 1 sent at (day number), 2 receiving store, 3 received at (day number,
-- 0 while not received), 4 state, 5 state, 6 transfer-out id, 7 transfer-in id, 8 the
-- receiving store's id, 9 the receiving store's Latin name.
SELECT d.DocCode, d.DocDate, s2.StoreNameA, IFNULL(di.DocDate, 0), ds.TransState, ds.TransState, ds.DocId,
  ds.DocId2, ds.Store2, s2.StoreNameL
FROM docs_stores AS ds
  INNER JOIN docs AS d ON (d.DocId = ds.DocId) AND (d.DocTypeId = 205) AND (d.Deleted = 0)
  LEFT JOIN docs AS di ON (ds.DocId2 > 0) AND (di.DocId = ds.DocId2)
  LEFT JOIN stor_stores AS s2 ON s2.StoreId = ds.Store2
WHERE (ds.Store1 = $Store1) AND (ds.Store2 = $Store2) $StateCond
ORDER BY d.DocDate, d.DocId
