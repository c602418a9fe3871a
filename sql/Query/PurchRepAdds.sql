-- The additions of the period by type: code, name, how many documents carry it, its total.
SELECT s.AddCode, s.AddName$LangChar AS AddName, COUNT(*) AS DocCount, SUM(a.ItemValue) AS Total
FROM docs_sales_adds AS a
  INNER JOIN docs AS d ON d.DocId = a.DocId
  INNER JOIN sal_inv_adds AS s ON s.AddId = a.AddId
WHERE (d.Deleted = 0) AND (a.ItemValue <> 0) $BranchCond $DateCond
GROUP BY a.AddId
ORDER BY a.AddId
