-- Statement of one account for one cost centre: the balance before the period, then the
-- cost-centre lines of the period.
SELECT 0 AS DocId, 0 AS EntryId, '' AS DocCode, $FromDate AS DocDate, '<-0>' AS Discrip,
       IF(b.V < 0, -b.V, 0) AS Debit, IF(b.V > 0, b.V, 0) AS Credit, b.V AS ValueL, -1 AS OrderIdx
FROM (SELECT IFNULL(SUM(c.ValueL), 0) AS V
      FROM acc_entry_det_cc AS c INNER JOIN docs AS dc ON dc.DocId = c.DocId
      WHERE (dc.Deleted = 0) AND (c.AccountId = $AccountId) AND (c.CostId = $CostId)
        AND (dc.DocDate < $FromDate)) AS b
UNION ALL
SELECT dc.DocId, c.EntryId, dc.DocCode, dc.DocDate, c.Discrip,
       IF(c.ValueL < 0, -c.ValueL, 0), IF(c.ValueL > 0, c.ValueL, 0), c.ValueL, c.OrderIdx
FROM docs AS dc
INNER JOIN acc_entry_det_cc AS c ON c.DocId = dc.DocId
WHERE (dc.Deleted = 0) AND (c.AccountId = $AccountId) AND (c.CostId = $CostId) $DateCond
ORDER BY DocDate, DocId, OrderIdx
