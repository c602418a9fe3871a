-- The collection commissions of the period's receipts from customers: the customer's
-- salesman earns by the slice of the branch whose days hold the time from the invoice to its
-- payment (0 for a receipt of no invoice): a percent of the amount (kind 0) or a fixed
-- amount (kind 1). A receipt is approved once.
INSERT IGNORE INTO docs_comm_collect (DocId, ManId, MainType, SliceId, BaseValue, CommValue, CommPosted)
SELECT r.DocId, r.ManId, 0, IFNULL(sl.sliceId, 0), r.Amount,
       IFNULL(IF(sl.CommType = 1, sl.Commission, ROUND(r.Amount * sl.Commission / 100, 4)), 0), 0
FROM (SELECT d.DocId, d.BranchId, c.SalesmanId AS ManId, SUM(dsf.ValueL) AS Amount,
             MAX(IF(dsf.SourceDoc > 0, d.DocDate - IFNULL(inv.DocDate, d.DocDate), 0)) AS Days
      FROM docs AS d
        INNER JOIN docs_safes AS dsf ON (dsf.DocId = d.DocId) AND (dsf.IsSlave = 0)
        INNER JOIN sal_customers AS c ON c.CustId = dsf.OtherSideId
        LEFT JOIN docs AS inv ON inv.DocId = dsf.SourceDoc
      WHERE (d.Deleted = 0) AND (d.MainType = 5) AND (dsf.Effect = 1) AND (dsf.OtherSideType = 1)
        AND (c.SalesmanId > 0) $BranchCond $DateCond
      GROUP BY d.DocId) AS r
  LEFT JOIN sal_comm_slices AS sl ON (sl.MainType = 0) AND (sl.BranchId = r.BranchId)
    AND (r.Days BETWEEN sl.MinPeriod AND sl.MaxPeriod)
