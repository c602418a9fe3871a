-- Statement of one cost centre: its balance before the period, then its lines.
SELECT 0 AS DocId, 0 AS EntryId, '' AS DocCode, $FromDate AS DocDate, '<-0>' AS Discrip, '' AS AccountCode,
       '' AS AccountName, IF(b.V < 0, -b.V, 0) AS Debit, IF(b.V > 0, b.V, 0) AS Credit, b.V AS ValueL, -1 AS OrderIdx
FROM (SELECT IFNULL(SUM(c.ValueL), 0) AS V
      FROM acc_entry_det_cc AS c INNER JOIN docs AS dc ON dc.DocId = c.DocId
      WHERE (dc.Deleted = 0) AND (c.CostId = $CostId) AND (dc.DocDate < $FromDate)) AS b
UNION ALL
SELECT dc.DocId, c.EntryId, dc.DocCode, dc.DocDate, c.Discrip, IFNULL(a.AccountCode, ''),
       IFNULL(a.AccountName$LangChar, ''), IF(c.ValueL < 0, -c.ValueL, 0), IF(c.ValueL > 0, c.ValueL, 0), c.ValueL,
       c.OrderIdx
FROM docs AS dc
INNER JOIN acc_entry_det_cc AS c ON c.DocId = dc.DocId
LEFT JOIN acc_dalil AS a ON a.AccountId = c.AccountId
WHERE (dc.Deleted = 0) AND (c.CostId = $CostId) $DateCond
ORDER BY DocDate, DocId, OrderIdx
