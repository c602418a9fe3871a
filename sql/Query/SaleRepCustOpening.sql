-- The balance of customer $CustId before the period (credit minus debit): its opening
-- balance, its documents before day $FromDate and its vouchers before it that are not
-- payments of the day's sales, under the branch and cash conditions of its statement. 0
-- when the period has no first day but the opening balance.
SELECT ROUND(
  IFNULL((SELECT SUM(ds.Effect * (ds.CustomerDue - ds.Paied))
          FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
          WHERE (d.Deleted = 0) AND (ds.CustId = $CustId)
            AND ((d.DocTypeId IN (300, 400)) OR (($FromDate > 0) AND (d.DocDate < $FromDate)))
            $BranchCond $CashCond), 0)
  + IFNULL((SELECT SUM(dsf.Effect * dsf.ValueL)
            FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
            WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId)
              AND (dsf.IsSales = 0) AND ($FromDate > 0) AND (d.DocDate < $FromDate) $BranchCond), 0)
  + IFNULL((SELECT sc.PrevFund FROM sal_customers AS sc
            WHERE (sc.CustId = $CustId) AND NOT EXISTS
              (SELECT 1 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
               WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0))), 0), 4) AS Opening
