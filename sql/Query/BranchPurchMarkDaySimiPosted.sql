-- Marks the open purchase documents and returns of purchase man $ManId in the branch up to
-- the approval date semi-posted with day counter $DayCounter.
UPDATE docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
SET d.Posted = 2, d.DayCounter = $DayCounter
WHERE (d.Deleted = 0) AND (d.Posted = 0) AND (d.MainType = 4) AND (d.DocTypeId > 400)
  AND (ds.ManId = $ManId) $BranchCond $DateCond
