-- The columns of "SaleRepMenCollectComm1" as the report shows them, slice by slice.
SELECT CONCAT(', m.V', sliceId, ', m.C', sliceId)
FROM sal_comm_slices
WHERE (BranchId = $BranchId) AND (MainType = $MainType)
ORDER BY MinPeriod, sliceId
