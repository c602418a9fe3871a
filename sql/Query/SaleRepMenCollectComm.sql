-- The collection commissions of the period per salesman of the branch, worked as the
-- approval works them: each receipt from a customer counts for the customer's salesman and
-- falls in the first slice of the branch (by its smallest days, then its id) whose days hold
-- the time from the invoice paid to the receipt (0 for a receipt of no invoice); the
-- commission is a percent of the amount (kind 0) or a fixed amount (kind 1), none outside
-- every slice. Columns: 0 salesman code, 1 name, 2 collected, 3 commission, 4 collected
-- outside any slice, 5 its commission, then two per slice (collected, commission).
SELECT w.WorkerCode, IFNULL(w.WorkerName$LangChar, ''), m.Amount, m.Comm, m.V0, m.C0 $SliceFields2
FROM (SELECT r.ManId, SUM(r.Amount) AS Amount, SUM(r.Comm) AS Comm, SUM(IF(r.SliceId = 0, r.Amount, 0)) AS V0,
             SUM(IF(r.SliceId = 0, r.Comm, 0)) AS C0 $SliceFields1
      FROM (SELECT p.ManId, p.Amount, IFNULL(sl.sliceId, 0) AS SliceId,
                   IFNULL(IF(sl.CommType = 1, sl.Commission, ROUND(p.Amount * sl.Commission / 100, 4)), 0) AS Comm
            FROM (SELECT d2.DocId, d2.BranchId, MAX(c.SalesmanId) AS ManId, SUM(dsf.ValueL) AS Amount,
                         MAX(IF(dsf.SourceDoc > 0, d2.DocDate - IFNULL(inv.DocDate, d2.DocDate), 0)) AS Days
                  FROM docs AS d2
                    INNER JOIN docs_safes AS dsf ON (dsf.DocId = d2.DocId) AND (dsf.IsSlave = 0)
                    INNER JOIN sal_customers AS c ON c.CustId = dsf.OtherSideId
                    LEFT JOIN docs AS inv ON inv.DocId = dsf.SourceDoc
                  WHERE (d2.Deleted = 0) AND (d2.MainType = 5) AND (dsf.Effect = 1) AND (dsf.OtherSideType = 1)
                    AND (c.SalesmanId > 0) $BranchCond $DateCond
                  GROUP BY d2.DocId, d2.BranchId) AS p
              LEFT JOIN sal_comm_slices AS sl ON sl.sliceId =
                (SELECT s.sliceId FROM sal_comm_slices AS s
                 WHERE (s.MainType = $MainType) AND (s.BranchId = p.BranchId) AND (p.Days BETWEEN s.MinPeriod AND s.MaxPeriod)
                 ORDER BY s.MinPeriod, s.sliceId LIMIT 1)) AS r
      GROUP BY r.ManId) AS m
  LEFT JOIN glob_workers AS w ON w.WorkerId = m.ManId
ORDER BY w.WorkerCode, m.ManId
