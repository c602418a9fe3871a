-- One pair of sums per collection commission slice of the branch, in the order of
-- "SaleRepMenCollectComm0": what was collected in the slice and the commission on it.
SELECT CONCAT(', SUM(IF(r.SliceId = ', sliceId, ', r.Amount, 0)) AS V', sliceId,
              ', SUM(IF(r.SliceId = ', sliceId, ', r.Comm, 0)) AS C', sliceId)
FROM sal_comm_slices
WHERE (BranchId = $BranchId) AND (MainType = $MainType)
ORDER BY MinPeriod, sliceId
