-- The sales commissions of the period's sales documents (returns take theirs back): the
-- salesman earns by the slice of the branch whose days hold the invoice's credit days (0 for
-- cash: a document paid in full has none, whatever due date it carries): a percent of the
-- net (kind 0) or a fixed amount (kind 1). A document is approved once.
INSERT IGNORE INTO docs_comm_collect (DocId, ManId, MainType, SliceId, BaseValue, CommValue, CommPosted)
SELECT d.DocId, ds.ManId, 1, IFNULL(sl.sliceId, 0), -ds.Effect * ds.DocNet,
       IFNULL(-ds.Effect * IF(sl.CommType = 1, sl.Commission, ROUND(ds.DocNet * sl.Commission / 100, 4)), 0), 0
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  LEFT JOIN sal_comm_slices AS sl ON (sl.MainType = 1) AND (sl.BranchId = d.BranchId)
    AND (IF(ds.Paied >= ds.CustomerDue, 0, GREATEST(ds.PayDate - d.DocDate, 0)) BETWEEN sl.MinPeriod AND sl.MaxPeriod)
WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId > 300) AND (ds.Effect <> 0) AND (ds.ManId > 0)
  $BranchCond $DateCond
