-- Debit and credit totals of the period for every account under an order code.
SELECT a.AccountId, a.AccountCode, a.AccountName$LangChar AS AccountName, a.OrderCode,
       IFNULL(t.Debit, 0) AS Debit, IFNULL(t.Credit, 0) AS Credit,
       IFNULL(t.Credit, 0) - IFNULL(t.Debit, 0) AS Balance
FROM acc_dalil AS a
LEFT JOIN (SELECT d.AccountId, SUM(IF(d.ValueL < 0, -d.ValueL, 0)) AS Debit, SUM(IF(d.ValueL > 0, d.ValueL, 0)) AS Credit
           FROM acc_entry_det AS d INNER JOIN docs AS dc ON dc.DocId = d.DocId
           WHERE (dc.Deleted = 0) $DateCond
           GROUP BY d.AccountId) AS t ON t.AccountId = a.AccountId
WHERE (a.SubCount = 0) AND (a.OrderCode LIKE '$AccOrderCode%')
ORDER BY a.OrderCode
