-- The deleted sales documents of a period: date, code, document type, value and customer;
-- then the store (passed when the document is opened), the document type id and the
-- document id.
SELECT d.DocDate, d.DocCode, t.DocTypeName$LangChar, ds.CustomerDue,
       IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')),
       d.StoreId, d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (d.Deleted = 1) AND (d.MainType = 3)
  $BranchCond $DateCond $PayCond $CustCond $FlagCond $ManCond
ORDER BY d.DocDate, d.DocId
