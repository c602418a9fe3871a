-- The open purchase documents (Effect +1) or returns (-1) of purchase man $ManId in the
-- branch up to the approval date, one row each: id, date, number, supplier, net, the part
-- left on credit, then one column per payment method (the payment columns).
SELECT d.DocId, d.DocDate, d.DocCode,
       IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')) AS SuppName,
       ds.CustomerDue AS DocNet, ds.CustomerDue - ds.Paied AS Credit
       $Payments
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN docs_sales_payments AS p ON p.DocId = d.DocId
WHERE (d.Deleted = 0) AND (d.Posted = 0) AND (d.MainType = 4) AND (d.DocTypeId > 400)
  AND (ds.ManId = $ManId) AND (ds.Effect = $Effect) $BranchCond $DateCond
GROUP BY d.DocId
ORDER BY d.DocDate, d.DocId
