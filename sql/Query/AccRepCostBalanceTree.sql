-- Balances of every cost centre, a parent summing the centres under it.
SELECT cc.CostId, cc.CostCode, cc.CostName$LangChar AS CostName, cc.SubCount, cc.CodeLen,
       IFNULL(SUM(x.PrevValue), 0) AS PrevValue, IFNULL(SUM(x.Debit), 0) AS Debit, IFNULL(SUM(x.Credit), 0) AS Credit,
       IFNULL(SUM(x.PrevValue + x.Credit - x.Debit), 0) AS Balance
FROM acc_ccenters AS cc
LEFT JOIN (SELECT l.CostCode,
                  SUM(IF(dc.DocDate < $FromDate, c.ValueL, 0)) AS PrevValue,
                  SUM(IF((dc.DocDate >= $FromDate) AND (c.ValueL < 0), -c.ValueL, 0)) AS Debit,
                  SUM(IF((dc.DocDate >= $FromDate) AND (c.ValueL > 0), c.ValueL, 0)) AS Credit
           FROM acc_entry_det_cc AS c
           INNER JOIN docs AS dc ON dc.DocId = c.DocId
           INNER JOIN acc_ccenters AS l ON l.CostId = c.CostId
           WHERE (dc.Deleted = 0) AND ((dc.DocDate < $FromDate) OR (1 = 1 $DateCond))
           GROUP BY l.CostCode) AS x ON x.CostCode LIKE CONCAT(cc.CostCode, '%')
GROUP BY cc.CostId, cc.CostCode, cc.CostName$LangChar, cc.SubCount, cc.CodeLen
ORDER BY cc.CostCode
