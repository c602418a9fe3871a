-- Statement of one account in the foreign currencies of its entries: the foreign value is
-- the local value divided by the entry's factor.
SELECT 0 AS DocId, 0 AS EntryId, '' AS DocCode, $FromDate AS DocDate, '<-0>' AS Discrip, 0 AS CurrencyId,
       1 AS Factor, IF(b.V < 0, -b.V, 0) AS Debit, IF(b.V > 0, b.V, 0) AS Credit, b.V AS ValueF, -1 AS OrderIdx
FROM (SELECT IFNULL(SUM(ROUND(d.ValueL / IF(e.Factor = 0, 1, e.Factor), 4)), 0) AS V
      FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId
      INNER JOIN docs_acc_entry AS e ON e.EntryId = d.EntryId
      WHERE (dc.Deleted = 0) AND (e.IsForegin = 1) AND (d.AccountId = $AccountId) AND (dc.DocDate < $FromDate)) AS b
UNION ALL
SELECT dc.DocId, d.EntryId, dc.DocCode, dc.DocDate, d.Discrip, e.CurrencyId, e.Factor,
       IF(d.ValueL < 0, -ROUND(d.ValueL / IF(e.Factor = 0, 1, e.Factor), 4), 0),
       IF(d.ValueL > 0, ROUND(d.ValueL / IF(e.Factor = 0, 1, e.Factor), 4), 0),
       ROUND(d.ValueL / IF(e.Factor = 0, 1, e.Factor), 4), d.OrderIdx
FROM docs AS dc
INNER JOIN acc_entry_det AS d ON d.DocId = dc.DocId
INNER JOIN docs_acc_entry AS e ON e.EntryId = d.EntryId
WHERE (dc.Deleted = 0) AND (e.IsForegin = 1) AND (d.AccountId = $AccountId) $DateCond
ORDER BY DocDate, DocId, OrderIdx
