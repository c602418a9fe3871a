-- One side of the final accounts ($MainTreeBranch: the side's order code, "..01" or "..02"):
-- first the side's own account with its total, then every account under it that has a
-- value, in order code order (an account before the accounts under it), so that the window
-- can show the side as a tree. A value is the balance of the account and of every account
-- under it: its ledger lines and its opening fund (where the goods accounts keep the stock
-- value). The first side shows debits as positive values, the second side credits.
SELECT p.OrderCode, p.AccountNameA, p.AccountNameL,
       IF(RIGHT('$MainTreeBranch', 2) = '01', -1, 1) * IFNULL(SUM(b.Balance), 0) AS AccValue, p.Lvl
FROM (SELECT s.OrderCode, s.AccountNameA, s.AccountNameL, 0 AS Lvl
      FROM acc_dalil AS s
      WHERE s.OrderCode = '$MainTreeBranch'
      UNION ALL
      SELECT c.OrderCode, c.AccountNameA, c.AccountNameL, 1
      FROM acc_dalil AS c
      WHERE c.OrderCode LIKE CONCAT('$MainTreeBranch', '_%')) AS p
LEFT JOIN (SELECT a.OrderCode, a.PrevFund + IFNULL(x.LineSum, 0) AS Balance
           FROM acc_dalil AS a
           LEFT JOIN (SELECT d.AccountId, SUM(d.ValueL) AS LineSum
                      FROM acc_dalil AS l
                      INNER JOIN acc_entry_det AS d ON d.AccountId = l.AccountId
                      INNER JOIN docs AS dc ON dc.DocId = d.DocId
                      WHERE (l.OrderCode LIKE CONCAT('$MainTreeBranch', '%')) AND (dc.Deleted = 0)
                      GROUP BY d.AccountId) AS x ON x.AccountId = a.AccountId
           WHERE a.OrderCode LIKE CONCAT('$MainTreeBranch', '%')) AS b
  ON b.OrderCode LIKE CONCAT(p.OrderCode, '%')
GROUP BY p.OrderCode, p.AccountNameA, p.AccountNameL, p.Lvl
HAVING (p.Lvl = 0) OR (AccValue <> 0)
ORDER BY p.Lvl, p.OrderCode
