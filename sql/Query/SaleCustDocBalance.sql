-- The balance of party $CustId before document $ToDocId, credit minus debit: as
-- "SaleRepCustBalance", counting the documents and vouchers made before that document
-- (a smaller id). Opening balances always count.
SELECT ROUND(
  IFNULL((SELECT SUM(ds.Effect * (ds.CustomerDue - ds.Paied))
          FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
          WHERE (ds.CustId = $CustId) AND (d.Deleted = 0)
            AND ((d.DocId < $ToDocId) OR (d.DocTypeId IN (300, 400)))), 0)
  + IFNULL((SELECT SUM(dsf.Effect * dsf.ValueL)
            FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
            WHERE (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId) AND (dsf.IsSales = 0)
              AND (d.Deleted = 0) AND (d.DocId < $ToDocId)), 0)
  + IFNULL((SELECT sc.PrevFund FROM sal_customers AS sc
            WHERE (sc.CustId = $CustId) AND NOT EXISTS
              (SELECT 1 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
               WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0))), 0), 4) AS Balance
