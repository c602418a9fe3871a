-- The next item of store $StoreId whose stock and cost wait for the rebuilder: its id, its
-- first line (or removed line) marked 1, its store method. Items of which a line is marked
-- 2 (a rebuild that failed) wait for review and are left out. $DocCond narrows the lines.
SELECT x.ItemId, MIN(x.DetId) AS DetId, IFNULL(MAX(i.StoreMethod), 1) AS StoreMethod
FROM (SELECT ItemId, DetId FROM doc_det WHERE (IsDirty = 1) AND (StoreId = $StoreId) $DocCond
      UNION ALL
      SELECT ItemId, DetId FROM doc_det_deleted WHERE (IsDirty = 1) AND (StoreId = $StoreId)) AS x
LEFT JOIN stor_items AS i ON i.ItemId = x.ItemId
WHERE NOT EXISTS (SELECT 1 FROM doc_det AS f WHERE (f.IsDirty = 2) AND (f.StoreId = $StoreId) AND (f.ItemId = x.ItemId))
  AND NOT EXISTS (SELECT 1 FROM doc_det_deleted AS f
                  WHERE (f.IsDirty = 2) AND (f.StoreId = $StoreId) AND (f.ItemId = x.ItemId))
GROUP BY x.ItemId
ORDER BY x.ItemId
LIMIT 1
