-- How many receipts from customers in the period (and branch) wait for their salesman's
-- collection commission.
SELECT COUNT(*)
FROM docs AS d
  INNER JOIN docs_safes AS dsf ON (dsf.DocId = d.DocId) AND (dsf.IsSlave = 0)
  INNER JOIN sal_customers AS c ON c.CustId = dsf.OtherSideId
WHERE (d.Deleted = 0) AND (d.MainType = 5) AND (dsf.Effect = 1) AND (dsf.OtherSideType = 1) AND (c.SalesmanId > 0)
  AND NOT EXISTS (SELECT 1 FROM docs_comm_collect AS dc WHERE (dc.DocId = d.DocId) AND (dc.MainType = 0))
  $BranchCond $DateCond
