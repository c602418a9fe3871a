-- The collection commission slices of the branch (MainType 0) in the report's column order:
-- 0 slice id, 1 caption.
SELECT sliceId, SliceName$LangChar
FROM sal_comm_slices
WHERE (BranchId = $BranchId) AND (MainType = $MainType)
ORDER BY MinPeriod, sliceId
