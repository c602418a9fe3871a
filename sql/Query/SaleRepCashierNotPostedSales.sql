-- The sales documents of one cashier ($ManId) that the day posting has not taken yet
-- (docs.Posted = 0), one row each: date, document type, code, customer, then total, discount,
-- net (what the customer owes with VAT), cash, network (cards) and other payments, returns
-- below zero; last the document type id and the document id.
SELECT d.DocDate, IFNULL(t.DocTypeName$LangChar, '') AS TypeName, d.DocCode,
       IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')) AS CustName,
       -ds.Effect * ds.DocTotal AS Total, -ds.Effect * ds.TotalDiscount AS Discount,
       -ds.Effect * ds.CustomerDue AS Net,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 10, p.ValueL, 0)), 0) AS Cash,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 48, p.ValueL, 0)), 0) AS Network,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code NOT IN (10, 48), p.ValueL, 0)), 0) AS Other,
       d.DocTypeId, d.DocId
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN docs_sales_payments AS p ON p.DocId = d.DocId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = p.PmId
WHERE (ds.ManId = $ManId) AND (d.Posted = 0) AND (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId <> 300)
  AND (ds.Effect <> 0)
GROUP BY d.DocId
ORDER BY d.DocDate, d.DocId
