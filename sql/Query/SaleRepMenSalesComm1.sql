-- One column per sales commission slice of the branch: what each salesman earned in it.
SELECT CONCAT(', SUM(IF(dc.SliceId = ', sliceId, ', dc.CommValue, 0)) AS `S', sliceId, '`')
FROM sal_comm_slices
WHERE (BranchId = $BranchId) AND (MainType = $MainType)
ORDER BY MinPeriod, sliceId
