-- The balance of party $CustId up to day $ToDate, credit minus debit (a party that owes has a
-- negative balance): the rows of its sale, purchase, settlement and opening-balance documents
-- (Effect x (CustomerDue - Paied)), plus its vouchers that are not the day's sales payments
-- (those are in Paied already), plus its opening balance while no opening-balance document
-- holds it yet. Opening balances count whatever the day asked. Documents and vouchers that
-- are deleted do not count.
SELECT ROUND(
  IFNULL((SELECT SUM(ds.Effect * (ds.CustomerDue - ds.Paied))
          FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
          WHERE (ds.CustId = $CustId) AND (d.Deleted = 0)
            AND ((d.DocDate <= $ToDate) OR (d.DocTypeId IN (300, 400)))), 0)
  + IFNULL((SELECT SUM(dsf.Effect * dsf.ValueL)
            FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
            WHERE (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId) AND (dsf.IsSales = 0)
              AND (d.Deleted = 0) AND (d.DocDate <= $ToDate)), 0)
  + IFNULL((SELECT sc.PrevFund FROM sal_customers AS sc
            WHERE (sc.CustId = $CustId) AND NOT EXISTS
              (SELECT 1 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
               WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0))), 0), 4) AS Balance
