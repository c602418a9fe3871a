-- The cost centres of one account with their debit and credit totals of the period.
SELECT cc.CostId, cc.CostCode, cc.CostName$LangChar AS CostName,
       SUM(IF(c.ValueL < 0, -c.ValueL, 0)) AS Debit, SUM(IF(c.ValueL > 0, c.ValueL, 0)) AS Credit,
       SUM(c.ValueL) AS Balance
FROM acc_entry_det_cc AS c
INNER JOIN docs AS dc ON dc.DocId = c.DocId
INNER JOIN acc_ccenters AS cc ON cc.CostId = c.CostId
WHERE (dc.Deleted = 0) AND (c.AccountId = $AccountId) $DateCond
GROUP BY cc.CostId, cc.CostCode, cc.CostName$LangChar
ORDER BY cc.CostCode
