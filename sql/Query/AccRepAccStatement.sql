-- Statement of one account: the balance before the period, then the lines of the period.
SELECT 0 AS DocId, 0 AS EntryId, '' AS DocCode, $FromDate AS DocDate, '<-0>' AS Discrip,
       IF(b.V < 0, -b.V, 0) AS Debit, IF(b.V > 0, b.V, 0) AS Credit, b.V AS ValueL, -1 AS OrderIdx
FROM (SELECT IFNULL(SUM(d.ValueL), 0) AS V
      FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId
      WHERE (dc.Deleted = 0) AND (d.AccountId = $AccountId) AND (dc.DocDate < $FromDate)) AS b
UNION ALL
SELECT dc.DocId, d.EntryId, dc.DocCode, dc.DocDate, d.Discrip,
       IF(d.ValueL < 0, -d.ValueL, 0), IF(d.ValueL > 0, d.ValueL, 0), d.ValueL, d.OrderIdx
FROM docs AS dc
INNER JOIN acc_entry_det AS d ON d.DocId = dc.DocId
WHERE (dc.Deleted = 0) AND (d.AccountId = $AccountId) $DateCond
ORDER BY DocDate, DocId, OrderIdx
