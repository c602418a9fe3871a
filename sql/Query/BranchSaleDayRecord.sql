-- The day record of an approval of the sales of salesman or cashier $ManId in branch
-- $BranchId up to $ToDate; its id becomes the day counter of the approved documents.
INSERT INTO sal_day_records (MainType, BranchId, ManId, ToDate, UserId, UserTime)
VALUES (3, $BranchId, $ManId, $ToDate, $UserId, $UserTime)
