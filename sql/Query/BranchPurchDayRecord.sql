-- The day record of an approval of the purchases of purchase man $ManId in branch $BranchId
-- up to $ToDate; its id becomes the day counter of the approved documents.
INSERT INTO sal_day_records (MainType, BranchId, ManId, ToDate, UserId, UserTime)
VALUES (4, $BranchId, $ManId, $ToDate, $UserId, $UserTime)
