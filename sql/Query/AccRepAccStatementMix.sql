-- Statement of one account with the local and the foreign value of every line.
SELECT 0 AS DocId, 0 AS EntryId, '' AS DocCode, $FromDate AS DocDate, '<-0>' AS Discrip, 1 AS CurrencyId,
       '' AS CurrencyName, 1 AS Factor, b.V AS ValueL, b.V AS ValueF, -1 AS OrderIdx
FROM (SELECT IFNULL(SUM(d.ValueL), 0) AS V
      FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId
      WHERE (dc.Deleted = 0) AND (d.AccountId = $AccountId) AND (dc.DocDate < $FromDate)) AS b
UNION ALL
SELECT dc.DocId, d.EntryId, dc.DocCode, dc.DocDate, d.Discrip, e.CurrencyId, IFNULL(c.CurName$LangChar, ''),
       e.Factor, d.ValueL, ROUND(d.ValueL / IF(e.Factor = 0, 1, e.Factor), 4), d.OrderIdx
FROM docs AS dc
INNER JOIN acc_entry_det AS d ON d.DocId = dc.DocId
INNER JOIN docs_acc_entry AS e ON e.EntryId = d.EntryId
LEFT JOIN glob_currency AS c ON c.CurId = e.CurrencyId
WHERE (dc.Deleted = 0) AND (d.AccountId = $AccountId) $DateCond
ORDER BY DocDate, DocId, OrderIdx
