-- Debit and credit totals of the period in one cost centre for every account under an
-- order code.
SELECT a.AccountId, a.AccountCode, a.AccountName$LangChar AS AccountName, a.OrderCode,
       IFNULL(t.Debit, 0) AS Debit, IFNULL(t.Credit, 0) AS Credit, IFNULL(t.Credit, 0) - IFNULL(t.Debit, 0) AS Balance
FROM acc_dalil AS a
INNER JOIN (SELECT c.AccountId, SUM(IF(c.ValueL < 0, -c.ValueL, 0)) AS Debit, SUM(IF(c.ValueL > 0, c.ValueL, 0)) AS Credit
            FROM acc_entry_det_cc AS c INNER JOIN docs AS dc ON dc.DocId = c.DocId
            WHERE (dc.Deleted = 0) AND (c.CostId = $CostId) $DateCond
            GROUP BY c.AccountId) AS t ON t.AccountId = a.AccountId
WHERE (a.OrderCode LIKE '$AccOrderCode%')
ORDER BY a.OrderCode
