-- The collections of one salesman ($ManId) in a period: every line of a receipt from one of
-- his customers (the customer's salesman, as the collection commissions count them):
-- customer code and name, amount, payment method, date, receipt code, paper number, safe,
-- notes; last the document type id and the document id.
SELECT c.CustCode, c.CustName$LangChar AS CustName, dsf.ValueL AS Amount,
       IFNULL(pm.PmName$LangChar, '') AS PayKind, d.DocDate, d.DocCode, d.DocPaperNo,
       IFNULL(s.SafeName$LangChar, '') AS SafeName, IFNULL(d.DocNotes, '') AS Notes, d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_safes AS dsf ON (dsf.DocId = d.DocId) AND (dsf.IsSlave = 0)
  INNER JOIN sal_customers AS c ON c.CustId = dsf.OtherSideId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = dsf.PmId
  LEFT JOIN saf_safes AS s ON s.SafeId = dsf.SafeId
WHERE (c.SalesmanId = $ManId) AND (d.Deleted = 0) AND (d.MainType = 5) AND (dsf.Effect = 1) AND (dsf.OtherSideType = 1)
  $BranchCond $DateCond
ORDER BY d.DocDate, d.DocId, dsf.Idx
