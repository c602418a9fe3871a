-- The purchase orders of a period: code, date, supplier, purchase man, branch, flag, net,
-- VAT and total; then the store (passed when the order is opened), the document type id and
-- the document id.
SELECT d.DocCode, d.DocDate, IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')),
       IFNULL(w.WorkerName$LangChar, ''), IFNULL(b.BranchName$LangChar, ''), IFNULL(f.FlagName$LangChar, ''),
       ds.DocNet, ds.VatValue, ds.CustomerDue,
       d.StoreId, d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN glob_workers AS w ON w.WorkerId = ds.ManId
  LEFT JOIN admn_branches AS b ON b.BranchId = d.BranchId
  LEFT JOIN glob_flags AS f ON f.FlagId = d.FlagId
WHERE (d.Deleted = 0) AND (d.MainType = 4) AND (d.DocTypeId = 403)
  $BranchCond $DateCond $PayCond $SuppCond $FlagCond
ORDER BY d.DocDate, d.DocId
