-- The collection commission of one salesman ($ManId) in a period, one row per receipt from
-- one of his customers: the date and code of the oldest invoice it pays, the customer, the
-- amount, the receipt's date, the days from that invoice to the receipt (0 for a receipt of
-- no invoice), the commission slice and the commission. An approved receipt shows what was
-- approved; any other what the branch's slices give today, as the approval would count it:
-- a percent of the amount (kind 0) or a fixed amount (kind 1). Last the document type id and
-- the document id of the receipt.
SELECT r.InvDate, IFNULL(r.InvCode, '') AS InvCode, r.CustName, r.Amount, r.DocDate, r.Days,
       IFNULL(sl.SliceName$LangChar, '') AS SliceName,
       IFNULL(dc.CommValue, IFNULL(IF(sl.CommType = 1, sl.Commission, ROUND(r.Amount * sl.Commission / 100, 4)), 0))
         AS Commission,
       r.DocTypeId, r.DocId
FROM (SELECT d.DocId, d.DocTypeId, d.DocDate, d.BranchId, MAX(c.CustName$LangChar) AS CustName,
             SUM(dsf.ValueL) AS Amount,
             MAX(IF(dsf.SourceDoc > 0, d.DocDate - IFNULL(inv.DocDate, d.DocDate), 0)) AS Days,
             IFNULL(MIN(inv.DocDate), 0) AS InvDate,
             SUBSTRING_INDEX(GROUP_CONCAT(inv.DocCode ORDER BY inv.DocDate, inv.DocId SEPARATOR '|'), '|', 1)
               AS InvCode
      FROM docs AS d
        INNER JOIN docs_safes AS dsf ON (dsf.DocId = d.DocId) AND (dsf.IsSlave = 0)
        INNER JOIN sal_customers AS c ON c.CustId = dsf.OtherSideId
        LEFT JOIN docs AS inv ON (dsf.SourceDoc > 0) AND (inv.DocId = dsf.SourceDoc)
      WHERE (c.SalesmanId = $ManId) AND (d.Deleted = 0) AND (d.MainType = 5) AND (dsf.Effect = 1)
        AND (dsf.OtherSideType = 1) $BranchCond $DateCond
      GROUP BY d.DocId, d.DocTypeId, d.DocDate, d.BranchId) AS r
  LEFT JOIN docs_comm_collect AS dc ON (dc.DocId = r.DocId) AND (dc.MainType = 0)
  LEFT JOIN sal_comm_slices AS sl
    ON IF(dc.DocId IS NULL,
          (sl.MainType = 0) AND (sl.BranchId = r.BranchId) AND (r.Days BETWEEN sl.MinPeriod AND sl.MaxPeriod),
          sl.sliceId = dc.SliceId)
ORDER BY r.DocDate, r.DocId
