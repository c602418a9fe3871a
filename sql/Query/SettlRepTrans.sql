-- The settlements of one effect ($Effect: +1 discounts allowed to customers, -1 discounts
-- gained from suppliers): date, number, type, amount, party code, party name, notes, then
-- the branch (as the opener's store), the type and the document id.
SELECT d.DocDate, d.DocCode, t.DocTypeName$LangChar, ds.DocTotal, IFNULL(c.CustCode, ''),
       IFNULL(c.CustName$LangChar, ''), d.DocNotes, d.BranchId, d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (d.MainType = 6) AND (d.Deleted = 0) AND (ds.Effect = $Effect)$BranchCond$DateCond$PayCond$CustCond$FlagCond
ORDER BY d.DocDate, d.DocId
