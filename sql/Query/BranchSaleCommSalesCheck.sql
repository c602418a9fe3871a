-- How many sales documents and returns of the period (and branch) wait for their salesman's
-- sales commission.
SELECT COUNT(*)
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId > 300) AND (ds.Effect <> 0) AND (ds.ManId > 0)
  AND NOT EXISTS (SELECT 1 FROM docs_comm_collect AS dc WHERE (dc.DocId = d.DocId) AND (dc.MainType = 1))
  $BranchCond $DateCond
