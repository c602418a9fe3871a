-- Removes the cost centre of the code ($CostCode, escaped text) when nothing refers to it:
-- no lines, no sub-centres.
DELETE c FROM acc_ccenters AS c
LEFT JOIN acc_entry_det_cc AS l ON l.CostId = c.CostId
WHERE (c.CostCode='$CostCode') AND (c.SubCount=0) AND (c.Used=0) AND (l.CostId IS NULL);
