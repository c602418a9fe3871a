-- Records that the approved collection commissions up to the date and of the branch reached
-- the ledger.
UPDATE docs_comm_collect AS dc
  INNER JOIN docs AS d ON d.DocId = dc.DocId
SET dc.CommPosted = 1
WHERE (dc.MainType = 0) AND (dc.CommPosted = 0) $BranchCond $DateCond
