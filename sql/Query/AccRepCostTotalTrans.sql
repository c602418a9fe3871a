-- Debit and credit totals of the period for every cost centre under a code.
SELECT cc.CostId, cc.CostCode, cc.CostName$LangChar AS CostName,
       IFNULL(t.Debit, 0) AS Debit, IFNULL(t.Credit, 0) AS Credit, IFNULL(t.Credit, 0) - IFNULL(t.Debit, 0) AS Balance
FROM acc_ccenters AS cc
LEFT JOIN (SELECT c.CostId, SUM(IF(c.ValueL < 0, -c.ValueL, 0)) AS Debit, SUM(IF(c.ValueL > 0, c.ValueL, 0)) AS Credit
           FROM acc_entry_det_cc AS c INNER JOIN docs AS dc ON dc.DocId = c.DocId
           WHERE (dc.Deleted = 0) $DateCond
           GROUP BY c.CostId) AS t ON t.CostId = cc.CostId
WHERE (cc.SubCount = 0) AND ((cc.CostId = $CostId) OR (cc.CostCode LIKE '$CostCode%'))
ORDER BY cc.CostCode
