-- The documents of the period that carry additions: row number (the window numbers the rows),
-- code, date, document type, party, the document's total with VAT, its additions, then one
-- amount per addition type in use; the document type id and id last.
SELECT 0 AS RowNo, d.DocCode, d.DocDate, MAX(dt.DocTypeName$LangChar) AS DocTypeName,
  MAX(IFNULL(c.CustName$LangChar, ds.CustName)) AS PartyName, MAX(ds.DocNet + ds.VatValue) AS DocTotal,
  SUM(a.ItemValue) AS TotalAdds $Cols, d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales_adds AS a ON a.DocId = d.DocId
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN admn_doc_types AS dt ON dt.DocTypeId = d.DocTypeId
WHERE (d.Deleted = 0) $BranchCond $DateCond
GROUP BY d.DocId
ORDER BY d.DocDate, d.DocId
