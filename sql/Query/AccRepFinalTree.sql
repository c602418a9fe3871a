-- One side of the final accounts ($MainTreeBranch: the side's order code, "..01" or "..02"):
-- first the side's own account with its total, then every account under it that has a
-- value, in order code order (an account before the accounts under it), so that the window
-- can show the side as a tree. A value is the balance of the account and of every account
-- under it: its ledger lines and its opening fund. The goods accounts keep the stock value in
-- their funds, which always count. Once the opening entry is made (the end of the accounts'
-- start-up, or a year close), its lines carry the opening balances of the balance sheet's
-- leaf accounts (the accounts whose funds it takes), and their funds count no more: each
-- balance once. The first side shows debits as positive values, the second side credits.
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
                  CASE WHEN a.Nature IN (-10, -20, -30) THEN a.PrevFund
                       WHEN (a.SubCount = 0) AND (a.OrderCode LIKE '01%') AND (LENGTH(a.OrderCode) > 4)
                            AND EXISTS (SELECT 1 FROM docs_acc_entry AS oe INNER JOIN docs AS od ON od.DocId = oe.DocId
                                        WHERE (oe.EntryTypeId = 1) AND (od.Deleted = 0)) THEN 0
                       ELSE a.PrevFund END + IFNULL(x.LineSum, 0) AS Balance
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
