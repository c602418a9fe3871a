-- Trial balance of every account of the chart, a parent summing the accounts under it. The
-- lines are summed per account first; only those sums meet the chart.
SELECT a.AccountId, a.AccountCode, a.AccountName$LangChar AS AccountName, a.OrderCode, a.SubCount, a.CodeLen,
       IFNULL(SUM(x.PrevValue), 0) AS PrevValue, IFNULL(SUM(x.Debit), 0) AS Debit, IFNULL(SUM(x.Credit), 0) AS Credit,
       IFNULL(SUM(x.PrevValue + x.Credit - x.Debit), 0) AS Balance
FROM acc_dalil AS a
LEFT JOIN (SELECT l.OrderCode, s.PrevValue, s.Debit, s.Credit
           FROM (SELECT d.AccountId,
                        SUM(IF(dc.DocDate < $FromDate, d.ValueL, 0)) AS PrevValue,
                        SUM(IF((dc.DocDate >= $FromDate) AND (d.ValueL < 0), -d.ValueL, 0)) AS Debit,
                        SUM(IF((dc.DocDate >= $FromDate) AND (d.ValueL > 0), d.ValueL, 0)) AS Credit
                 FROM acc_entry_det AS d
                 INNER JOIN docs AS dc ON dc.DocId = d.DocId
                 WHERE (dc.Deleted = 0) AND ((dc.DocDate < $FromDate) OR (1 = 1 $DateCond))
                 GROUP BY d.AccountId) AS s
           INNER JOIN acc_dalil AS l ON l.AccountId = s.AccountId) AS x ON x.OrderCode LIKE CONCAT(a.OrderCode, '%')
GROUP BY a.AccountId, a.AccountCode, a.AccountName$LangChar, a.OrderCode, a.SubCount, a.CodeLen
ORDER BY a.OrderCode
