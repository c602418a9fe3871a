-- The movements of one addition type: one row per document that carries it, in date order.
-- Columns: row number (the window numbers the rows), date, document type, document number,
-- amount, document type id, document id.
SELECT 0 AS RowNo, d.DocDate, dt.DocTypeName$LangChar AS DocTypeName, d.DocCode, a.ItemValue, d.DocTypeId, d.DocId
FROM docs_sales_adds AS a
  INNER JOIN docs AS d ON d.DocId = a.DocId
  LEFT JOIN admn_doc_types AS dt ON dt.DocTypeId = d.DocTypeId
WHERE (d.Deleted = 0) AND (a.AddId = $AddId) AND (a.ItemValue <> 0) $BranchCond $DateCond
ORDER BY d.DocDate, d.DocId
