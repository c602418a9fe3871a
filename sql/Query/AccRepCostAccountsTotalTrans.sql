-- The accounts of one cost centre with their debit and credit totals of the period.
SELECT a.AccountId, a.AccountCode, a.AccountName$LangChar AS AccountName, a.OrderCode,
       SUM(IF(c.ValueL < 0, -c.ValueL, 0)) AS Debit, SUM(IF(c.ValueL > 0, c.ValueL, 0)) AS Credit,
       SUM(c.ValueL) AS Balance
FROM acc_entry_det_cc AS c
INNER JOIN docs AS dc ON dc.DocId = c.DocId
INNER JOIN acc_dalil AS a ON a.AccountId = c.AccountId
WHERE (dc.Deleted = 0) AND (c.CostId = $CostId) $DateCond
GROUP BY a.AccountId, a.AccountCode, a.AccountName$LangChar, a.OrderCode
ORDER BY a.OrderCode
