-- One side of the final accounts of a period ($MainTreeBranch: the side's order code):
-- first the side's own account with its total, then every account under it that has a
-- value, in order code order (an account before the accounts under it). A value is the sum
-- of the ledger lines of the period ($DateCond on dc.DocDate, between $FromDate and
-- $ToDate) of the account and of every account under it; the goods accounts take the stock
-- instead of their opening funds: the goods at the start (nature -20) $Q1 (the stock at the
-- start as a debit), the goods at the end (nature -30) $Q2 and the goods in stock (nature
-- -10) its negation. The first side shows debits as positive values, the second side
-- credits.
SELECT p.OrderCode, p.AccountNameA, p.AccountNameL,
       IF(RIGHT('$MainTreeBranch', 2) = '01', -1, 1) * IFNULL(SUM(b.Balance), 0) AS AccValue, p.Lvl
FROM (SELECT s.OrderCode, s.AccountNameA, s.AccountNameL, 0 AS Lvl
      FROM acc_dalil AS s
      WHERE s.OrderCode = '$MainTreeBranch'
      UNION ALL
      SELECT c.OrderCode, c.AccountNameA, c.AccountNameL, 1
      FROM acc_dalil AS c
      WHERE c.OrderCode LIKE CONCAT('$MainTreeBranch', '_%')) AS p
LEFT JOIN (SELECT a.OrderCode,
                  CASE a.Nature WHEN -20 THEN ($Q1) WHEN -30 THEN ($Q2) WHEN -10 THEN -($Q2) ELSE 0 END
                    + IFNULL(x.LineSum, 0) AS Balance
           FROM acc_dalil AS a
           LEFT JOIN (SELECT d.AccountId, SUM(d.ValueL) AS LineSum
                      FROM acc_dalil AS l
                      INNER JOIN acc_entry_det AS d ON d.AccountId = l.AccountId
                      INNER JOIN docs AS dc ON dc.DocId = d.DocId
                      WHERE (l.OrderCode LIKE CONCAT('$MainTreeBranch', '%')) AND (dc.Deleted = 0) $DateCond
                      GROUP BY d.AccountId) AS x ON x.AccountId = a.AccountId
           WHERE a.OrderCode LIKE CONCAT('$MainTreeBranch', '%')) AS b
  ON b.OrderCode LIKE CONCAT(p.OrderCode, '%')
GROUP BY p.OrderCode, p.AccountNameA, p.AccountNameL, p.Lvl
HAVING (p.Lvl = 0) OR (AccValue <> 0)
ORDER BY p.Lvl, p.OrderCode
