-- The price quotations of a period: code, date, customer, salesman, branch, flag, net, VAT
-- and total; last the document type id and the document id (for opening the quotation).
SELECT d.DocCode, d.DocDate, IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')),
       IFNULL(w.WorkerName$LangChar, ''), IFNULL(b.BranchName$LangChar, ''), IFNULL(f.FlagName$LangChar, ''),
       ds.DocNet, ds.VatValue, ds.CustomerDue,
       d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN glob_workers AS w ON w.WorkerId = ds.ManId
  LEFT JOIN admn_branches AS b ON b.BranchId = d.BranchId
  LEFT JOIN glob_flags AS f ON f.FlagId = d.FlagId
WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId = 309)
  $BranchCond $DateCond $PayCond $CustCond $FlagCond
ORDER BY d.DocDate, d.DocId
