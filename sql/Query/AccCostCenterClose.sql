-- Closes the cost centre of the code ($CostCode, escaped text): it stays in the reports and
-- lists of the closed ones but takes no new lines.
UPDATE acc_ccenters SET Closed=1 WHERE (CostCode='$CostCode') AND (Closed=0);
