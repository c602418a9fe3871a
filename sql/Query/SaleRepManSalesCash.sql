-- What one salesman or cashier ($ManId) received for the sales documents of a period, one row
-- each: a place for the row number, date, code, document type, then cash, network (cards),
-- other payments and their total, returns below zero; last the document type id and the
-- document id.
SELECT 0 AS RowNo, d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, '') AS TypeName,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 10, p.ValueL, 0)), 0) AS Cash,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 48, p.ValueL, 0)), 0) AS Network,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code NOT IN (10, 48), p.ValueL, 0)), 0) AS Other,
       -ds.Effect * IFNULL(SUM(p.ValueL), 0) AS Total,
       d.DocTypeId, d.DocId
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN docs_sales_payments AS p ON p.DocId = d.DocId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = p.PmId
WHERE (ds.ManId = $ManId) AND (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0)
  $BranchCond $DateCond $PayCond $CustCond $FlagCond
GROUP BY d.DocId
ORDER BY d.DocDate, d.DocId
