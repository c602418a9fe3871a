-- The differences of transfer-out $DocId: 0 item code, 1 item name, 2 unit, 3 sent,
-- 4 received, 5 note, 6 the difference's id, 7 and 8 the Latin names of item and unit.
SELECT si.ItemCode, si.ItemNameA, u.UnitNameA, t.SrcQty, t.DstQty, t.Notes, t.DetId, si.ItemNameL, u.UnitNameL
FROM doc_trans_deviance AS t
  LEFT JOIN stor_items AS si ON si.ItemId = t.ItemId
  LEFT JOIN stor_units AS u ON u.UnitId = t.UnitId
WHERE t.DocId = $DocId
ORDER BY t.DetId
