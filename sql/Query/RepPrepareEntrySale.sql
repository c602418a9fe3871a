-- The sales documents and returns of salesman or cashier $ManId that the branch's end of day
-- approved (semi-posted) and that wait for the ledger, dated up to $ToDate (0: any date), of
-- branch $BranchId (0: every branch).
SELECT d.DocId, IFNULL(c.CustCode, ''), IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')), 1,
       t.DocTypeName$LangChar, d.DocCode, d.DocDate, IFNULL(b.BranchName$LangChar, ''), d.DocId, d.DocTypeId,
       ds.CustomerDue
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN admn_branches AS b ON b.BranchId = d.BranchId
WHERE (d.MainType = 3) AND (d.Posted = 2) AND (d.Deleted = 0) AND (ds.ManId = $ManId)
  AND (($ToDate = 0) OR (d.DocDate <= $ToDate)) AND (($BranchId = 0) OR (d.BranchId = $BranchId))
ORDER BY d.DocDate, d.DocId
