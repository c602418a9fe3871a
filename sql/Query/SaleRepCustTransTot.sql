-- The balances of the customers or suppliers that $CustomersCond picks (columns of
-- sal_customers; it begins with " AND "), one row each: the balance before the period, the
-- period's movement and the balance at its end, each on its debit or its credit side. The
-- balance is credit minus debit, as the statements read it: a sale is debit its amount due
-- and credit what was paid on it (a return, a purchase the other way round); a voucher of
-- the party counts on its side, except the day's payment vouchers, which are already the
-- invoices' paid amounts. Opening balances (documents 300/400, else the party's PrevFund)
-- always belong to the balance before the period. With $GroupCond true, parties whose
-- closing balance is zero are left out.
-- Columns: code, name, previous debit and credit, movement debit and credit, balance debit
-- and credit, then the party id.
SELECT t.CustCode, t.CustName,
       IF(t.Prev < 0, -t.Prev, 0) AS PrevDebit, IF(t.Prev > 0, t.Prev, 0) AS PrevCredit,
       t.Debit, t.Credit,
       IF(t.Bal < 0, -t.Bal, 0) AS BalDebit, IF(t.Bal > 0, t.Bal, 0) AS BalCredit,
       t.CustId
FROM (SELECT c.CustId, c.CustCode, c.CustName$LangChar AS CustName,
             ROUND(IFNULL(m.Prev, 0) + IF(o.CustId IS NULL, c.PrevFund, 0), 4) AS Prev,
             ROUND(IFNULL(m.Debit, 0), 4) AS Debit, ROUND(IFNULL(m.Credit, 0), 4) AS Credit,
             ROUND(IFNULL(m.Prev, 0) + IF(o.CustId IS NULL, c.PrevFund, 0) + IFNULL(m.Credit, 0) - IFNULL(m.Debit, 0), 4)
               AS Bal
      FROM (SELECT * FROM sal_customers WHERE (Deleted = 0) $CustomersCond) AS c
      LEFT JOIN (SELECT x.CustId, SUM(x.Prev) AS Prev, SUM(x.Debit) AS Debit, SUM(x.Credit) AS Credit
                 FROM (SELECT ds.CustId,
                              IF(b.IsPrior, ds.Effect * (ds.CustomerDue - ds.Paied), 0) AS Prev,
                              IF(b.IsPrior, 0, IF(ds.Effect < 0, ds.CustomerDue, ds.Paied)) AS Debit,
                              IF(b.IsPrior, 0, IF(ds.Effect < 0, ds.Paied, ds.CustomerDue)) AS Credit
                       FROM (SELECT d.DocId, (d.DocTypeId IN (300, 400)) OR (($FromDate > 0) AND (d.DocDate < $FromDate))
                                      AS IsPrior
                             FROM docs AS d
                             WHERE (d.Deleted = 0)
                               AND ((d.DocTypeId IN (300, 400)) OR ($ToDate <= 0) OR (d.DocDate <= $ToDate))
                               $BranchCond) AS b
                       INNER JOIN docs_sales AS ds ON ds.DocId = b.DocId
                       WHERE (ds.Effect <> 0)
                       UNION ALL
                       SELECT dsf.OtherSideId,
                              IF(($FromDate > 0) AND (d.DocDate < $FromDate), dsf.Effect * dsf.ValueL, 0),
                              IF(($FromDate > 0) AND (d.DocDate < $FromDate), 0, IF(dsf.Effect < 0, dsf.ValueL, 0)),
                              IF(($FromDate > 0) AND (d.DocDate < $FromDate), 0, IF(dsf.Effect > 0, dsf.ValueL, 0))
                       FROM docs AS d
                       INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
                       WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.IsSales = 0)
                         AND (dsf.Effect <> 0) AND (($ToDate <= 0) OR (d.DocDate <= $ToDate))
                         $BranchCond) AS x
                 GROUP BY x.CustId) AS m ON m.CustId = c.CustId
      LEFT JOIN (SELECT DISTINCT ds.CustId
                 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                 WHERE (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0)) AS o ON o.CustId = c.CustId) AS t
WHERE NOT ($GroupCond) OR (t.Bal <> 0)
ORDER BY $Sort
