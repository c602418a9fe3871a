-- The sales of a period per customer and payment type, returns taken off: customer code and
-- name, payment type, total, discounts, additions and net.
SELECT IFNULL(c.CustCode, ''), IFNULL(c.CustName$LangChar, ''), ds.PayType,
       SUM(-ds.Effect * ds.DocTotal), SUM(-ds.Effect * ds.TotalDiscount), SUM(-ds.Effect * ds.DocTotalAdditions),
       SUM(-ds.Effect * ds.DocNet)
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0)
  $SaleCond $BranchCond $DateCond $PayCond $CustCond $FlagCond
GROUP BY ds.CustId, ds.PayType
ORDER BY c.CustCode, ds.PayType
