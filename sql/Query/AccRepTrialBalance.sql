-- Trial balance of the leaf accounts: balance before the period, the period's debit and
-- credit, and the balance at its end (credit positive).
SELECT a.AccountId, a.AccountCode, a.AccountName$LangChar AS AccountName, a.OrderCode,
       IFNULL(p.V, 0) AS PrevValue, IFNULL(t.Debit, 0) AS Debit, IFNULL(t.Credit, 0) AS Credit,
       IFNULL(p.V, 0) + IFNULL(t.Credit, 0) - IFNULL(t.Debit, 0) AS Balance
FROM acc_dalil AS a
LEFT JOIN (SELECT d.AccountId, SUM(d.ValueL) AS V
           FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId
           WHERE (dc.Deleted = 0) AND (dc.DocDate < $FromDate)
           GROUP BY d.AccountId) AS p ON p.AccountId = a.AccountId
LEFT JOIN (SELECT d.AccountId, SUM(IF(d.ValueL < 0, -d.ValueL, 0)) AS Debit, SUM(IF(d.ValueL > 0, d.ValueL, 0)) AS Credit
           FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId
           WHERE (dc.Deleted = 0) $DateCond
           GROUP BY d.AccountId) AS t ON t.AccountId = a.AccountId
WHERE (a.SubCount = 0) $AccCondtion
ORDER BY a.OrderCode
