-- The summary of the detailed statement of safe $SafeId by payment kind: four rows titled
-- $b1 (the balance before the period), $b2 (the movement of the period), $b3 (the balance
-- at its end) and $b4 (the balance now), each with 1 cash, 2 cheques and 3 every other
-- kind. A date of 0 does not limit.
SELECT s.Title, s.Cash, s.Cheques, s.Other
FROM (
  SELECT 1 AS Ord, '$b1' AS Title,
         IFNULL(SUM(IF(dsf.PmId = 1, dsf.ValueL * dsf.Effect, 0)), 0) AS Cash,
         IFNULL(SUM(IF(dsf.PmId = 2, dsf.ValueL * dsf.Effect, 0)), 0) AS Cheques,
         IFNULL(SUM(IF(dsf.PmId NOT IN (1, 2), dsf.ValueL * dsf.Effect, 0)), 0) AS Other
  FROM docs_safes AS dsf INNER JOIN docs AS d ON d.DocId = dsf.DocId
  WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0) AND (d.DocDate < $FromDate)
  UNION ALL
  SELECT 2, '$b2',
         IFNULL(SUM(IF(dsf.PmId = 1, dsf.ValueL * dsf.Effect, 0)), 0),
         IFNULL(SUM(IF(dsf.PmId = 2, dsf.ValueL * dsf.Effect, 0)), 0),
         IFNULL(SUM(IF(dsf.PmId NOT IN (1, 2), dsf.ValueL * dsf.Effect, 0)), 0)
  FROM docs_safes AS dsf INNER JOIN docs AS d ON d.DocId = dsf.DocId
  WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0)
    AND (($FromDate = 0) OR (d.DocDate >= $FromDate)) AND (($ToDate = 0) OR (d.DocDate <= $ToDate))
  UNION ALL
  SELECT 3, '$b3',
         IFNULL(SUM(IF(dsf.PmId = 1, dsf.ValueL * dsf.Effect, 0)), 0),
         IFNULL(SUM(IF(dsf.PmId = 2, dsf.ValueL * dsf.Effect, 0)), 0),
         IFNULL(SUM(IF(dsf.PmId NOT IN (1, 2), dsf.ValueL * dsf.Effect, 0)), 0)
  FROM docs_safes AS dsf INNER JOIN docs AS d ON d.DocId = dsf.DocId
  WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0) AND (($ToDate = 0) OR (d.DocDate <= $ToDate))
  UNION ALL
  SELECT 4, '$b4',
         IFNULL(SUM(IF(dsf.PmId = 1, dsf.ValueL * dsf.Effect, 0)), 0),
         IFNULL(SUM(IF(dsf.PmId = 2, dsf.ValueL * dsf.Effect, 0)), 0),
         IFNULL(SUM(IF(dsf.PmId NOT IN (1, 2), dsf.ValueL * dsf.Effect, 0)), 0)
  FROM docs_safes AS dsf INNER JOIN docs AS d ON d.DocId = dsf.DocId
  WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0)
) AS s
ORDER BY s.Ord
