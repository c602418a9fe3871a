-- What the open sales documents (Effect -1) or returns (+1) of salesman or cashier $ManId in
-- the branch up to the approval date were paid with: code, method, total.
SELECT pm.PmCode, pm.PmName$LangChar, SUM(p.ValueL) AS Total
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN docs_sales_payments AS p ON p.DocId = d.DocId
  INNER JOIN saf_pay_methods AS pm ON pm.PmId = p.PmId
WHERE (d.Deleted = 0) AND (d.Posted = 0) AND (d.MainType = 3) AND (d.DocTypeId > 300)
  AND (ds.ManId = $ManId) AND (ds.Effect = $Effect) AND (p.ValueL <> 0) $BranchCond $DateCond
GROUP BY pm.PmId
ORDER BY pm.PmCode
