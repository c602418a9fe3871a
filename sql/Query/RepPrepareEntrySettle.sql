-- The settlements that wait for the ledger, dated up to $ToDate (0: any date).
SELECT d.DocId, IFNULL(c.CustCode, ''), IFNULL(c.CustName$LangChar, ''), IF(IFNULL(c.CustMainType, 1) = 2, 5, 1),
       t.DocTypeName$LangChar, d.DocCode, d.DocDate, IFNULL(b.BranchName$LangChar, ''), d.DocId, d.DocTypeId,
       ds.DocTotal
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN admn_branches AS b ON b.BranchId = d.BranchId
WHERE (d.MainType = 6) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (ds.Effect <> 0)
  AND (($ToDate = 0) OR (d.DocDate <= $ToDate))
ORDER BY d.DocDate, d.DocId
