-- The debt ageing of the customers of $CustCond (on sal_customers), one row each, amounts as
-- debt (what the customer owes is above zero): 0 code, 1 name, 2 salesman, 3 previous
-- balance (the opening balance), 4 debit and 5 credit (every movement since: the unpaid
-- part of a sale, what was paid back on a return; a return, the customer's vouchers that
-- are not the day's payments of its sales), 6 balance, 7 the part owed on invoices older
-- than a year, then the slice columns ($ColsSlice). What is owed is laid on the latest
-- invoices first (older debts are the ones paid), each invoice's age counted in days up to
-- today. Only the documents of the chosen customers are read.
WITH c AS (SELECT sal_customers.CustId, sal_customers.CustCode, sal_customers.CustName$LangChar AS CustName,
             IFNULL(w.WorkerName$LangChar, '') AS ManName, ROUND(-o.V, 4) AS Prev, ROUND(IFNULL(mv.Debit, 0), 4) AS Debit,
             ROUND(IFNULL(mv.Credit, 0), 4) AS Credit,
             ROUND(-o.V + IFNULL(mv.Debit, 0) - IFNULL(mv.Credit, 0), 4) AS Balance
      FROM sal_customers
      LEFT JOIN glob_workers AS w ON w.WorkerId = sal_customers.SalesmanId
      INNER JOIN (SELECT sc.CustId,
                         IF(EXISTS (SELECT 1 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                                    WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0)),
                            IFNULL((SELECT SUM(ds.Effect * (ds.CustomerDue - ds.Paied))
                                    FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                                    WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0)), 0),
                            sc.PrevFund) AS V
                  FROM sal_customers AS sc
                  WHERE sc.CustId IN (SELECT CustId FROM sal_customers WHERE $CustCond)) AS o
        ON o.CustId = sal_customers.CustId
      LEFT JOIN (SELECT x.CustId, SUM(x.Debit) AS Debit, SUM(x.Credit) AS Credit
                 FROM (SELECT ds.CustId, IF(ds.Effect < 0, ds.CustomerDue - ds.Paied, 0) AS Debit,
                              IF(ds.Effect > 0, ds.CustomerDue - ds.Paied, 0) AS Credit
                       FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                       WHERE (d.Deleted = 0) AND (d.DocTypeId NOT IN (300, 400)) AND (ds.Effect <> 0)
                         AND ds.CustId IN (SELECT CustId FROM sal_customers WHERE $CustCond)
                       UNION ALL
                       SELECT dsf.OtherSideId, IF(dsf.Effect < 0, dsf.ValueL, 0), IF(dsf.Effect > 0, dsf.ValueL, 0)
                       FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
                       WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.IsSales = 0)
                         AND (dsf.Effect <> 0)
                         AND dsf.OtherSideId IN (SELECT CustId FROM sal_customers WHERE $CustCond)) AS x
                 GROUP BY x.CustId) AS mv ON mv.CustId = sal_customers.CustId
      WHERE $CustCond),
a AS (SELECT i.CustId, i.Age, GREATEST(0, LEAST(i.Amt, c.Balance - i.Newer)) AS Alloc
      FROM (SELECT ds.CustId, DATEDIFF(CURDATE(), '1899-12-30') - d.DocDate AS Age, ds.CustomerDue - ds.Paied AS Amt,
                   SUM(ds.CustomerDue - ds.Paied) OVER (PARTITION BY ds.CustId ORDER BY d.DocDate DESC, d.DocId DESC)
                     - (ds.CustomerDue - ds.Paied) AS Newer
            FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
            WHERE (d.Deleted = 0) AND (d.DocTypeId NOT IN (300, 400)) AND (ds.Effect < 0)
              AND (ds.CustomerDue - ds.Paied > 0)
              AND ds.CustId IN (SELECT CustId FROM sal_customers WHERE $CustCond)) AS i
      INNER JOIN c ON c.CustId = i.CustId)
SELECT c.CustCode, c.CustName, c.ManName, c.Prev, c.Debit, c.Credit, c.Balance,
       ROUND(IFNULL(SUM(IF(a.Age > 365, a.Alloc, 0)), 0), 4) AS PrevYear $ColsSlice
FROM c LEFT JOIN a ON a.CustId = c.CustId
GROUP BY c.CustId
ORDER BY $Sort
