-- The sales commissions of the period per salesman of the branch, worked as the approval
-- works them: each sales document (a return takes its commission back) falls in the first
-- slice of the branch (by its smallest days, then its id) whose days hold the invoice's
-- credit days (none for a document paid in full); the commission is a percent of the net
-- (kind 0) or a fixed amount (kind 1), none outside every slice. Columns: 0 salesman code, 1 name, 2 sales,
-- 3 the slices applied with their rule ("name : 2 %", "name : 5"), 4 commission, then the
-- commission per slice.
SELECT w.WorkerCode, IFNULL(w.WorkerName$LangChar, ''), SUM(dc.BaseValue),
       IFNULL(GROUP_CONCAT(DISTINCT dc.CommRule ORDER BY dc.CommRule SEPARATOR ' / '), ''), SUM(dc.CommValue)
       $SliceFields1
FROM (SELECT ds.ManId, -ds.Effect * ds.DocNet AS BaseValue, IFNULL(sl.sliceId, 0) AS SliceId,
             IFNULL(-ds.Effect * IF(sl.CommType = 1, sl.Commission, ROUND(ds.DocNet * sl.Commission / 100, 4)), 0)
               AS CommValue,
             IF(sl.sliceId IS NULL, NULL,
                CONCAT(sl.SliceName$LangChar, ' : ', TRIM(TRAILING '.' FROM TRIM(TRAILING '0' FROM sl.Commission)),
                       IF(sl.CommType = 1, '', ' %'))) AS CommRule
      FROM docs AS d
        INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
        LEFT JOIN sal_comm_slices AS sl ON sl.sliceId =
          (SELECT s.sliceId FROM sal_comm_slices AS s
           WHERE (s.MainType = $MainType) AND (s.BranchId = d.BranchId)
             AND (IF(ds.Paied >= ds.CustomerDue, 0, GREATEST(ds.PayDate - d.DocDate, 0)) BETWEEN s.MinPeriod AND s.MaxPeriod)
           ORDER BY s.MinPeriod, s.sliceId LIMIT 1)
      WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId > 300) AND (ds.Effect <> 0) AND (ds.ManId > 0)
        $BranchCond $DateCond) AS dc
  LEFT JOIN glob_workers AS w ON w.WorkerId = dc.ManId
GROUP BY dc.ManId, w.WorkerCode, w.WorkerName$LangChar
ORDER BY w.WorkerCode, dc.ManId
