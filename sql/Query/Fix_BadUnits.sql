-- Line $DetId of item $ItemId takes the item's input unit ($Idx 1: the unit of purchases) or
-- its output unit ($Idx 2: the unit of sales) with that unit's factor, and waits for costing
-- again.
UPDATE doc_det AS dd
  INNER JOIN stor_it_units AS u ON (u.ItemId = dd.ItemId) AND ((u.UnitFlag & IF($Idx = 1, 2, 1)) <> 0)
SET dd.UnitId = u.UnitId, dd.UnitFactor = u.UnitFactor, dd.IsDirty = 1
WHERE (dd.DetId = $DetId) AND (dd.ItemId = $ItemId);
