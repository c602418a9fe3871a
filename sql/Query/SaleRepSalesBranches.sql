-- The sales of a period per branch and payment type, returns taken off: branch code and
-- name, payment type, total, discounts, additions and net.
SELECT b.BranchCode, b.BranchName$LangChar, ds.PayType,
       SUM(-ds.Effect * ds.DocTotal), SUM(-ds.Effect * ds.TotalDiscount), SUM(-ds.Effect * ds.DocTotalAdditions),
       SUM(-ds.Effect * ds.DocNet)
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_branches AS b ON b.BranchId = d.BranchId
WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0)
  $BranchCond $DateCond $PayCond $CustCond $FlagCond
GROUP BY d.BranchId, ds.PayType
ORDER BY b.BranchCode, ds.PayType
