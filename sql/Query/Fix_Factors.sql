-- Every line takes its unit's present factor and waits for costing again.
UPDATE doc_det AS dd
  INNER JOIN stor_it_units AS u ON (u.ItemId = dd.ItemId) AND (u.UnitId = dd.UnitId)
SET dd.UnitFactor = u.UnitFactor, dd.IsDirty = 1
WHERE dd.UnitFactor <> u.UnitFactor;
