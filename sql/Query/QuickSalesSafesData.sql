-- The voucher rows of the payments of the documents that the quick approval just marked
-- with day counter $DayCounter: sales (Effect -1: money received) or returns (+1: money paid
-- back) of salesman or cashier $ManId; the layout of "SalesSafesEffect" (6 other-side kind,
-- 12 direction, 13 invoice id, 16 payment date). Cash goes into safe $SafeId, every other
-- method into the branch's safe of that method (else $SafeId).
SELECT d.DocCode, pm.PmName$LangChar, p.ValueL,
       CONCAT(t.DocTypeName$LangChar, ' ', d.DocCode),
       IF(p.PmId = 1, $SafeId, IFNULL(bs.SafeId, $SafeId)) AS SafeId,
       ds.CustId, 1, p.PmId, IFNULL(ss.SafeName$LangChar, ''),
       p.CurId, p.ValueL, p.ValueF, -ds.Effect, d.DocId, p.Discrip, d.BranchId, d.DocDate, d.DocCode
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN docs_sales_payments AS p ON p.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = p.PmId
  LEFT JOIN admn_branche_safes AS bs ON (bs.BranchId = d.BranchId) AND (bs.PmId = p.PmId) AND (p.PmId <> 1)
  LEFT JOIN saf_safes AS ss ON ss.SafeId = IF(p.PmId = 1, $SafeId, IFNULL(bs.SafeId, $SafeId))
WHERE (d.DayCounter = $DayCounter) AND (d.Posted = 2) AND (d.Deleted = 0) AND (d.MainType = 3)
  AND (ds.ManId = $ManId) AND (ds.Effect = $Effect) AND (p.ValueL <> 0) $BranchCond $DateCond
ORDER BY d.DocDate, d.DocId, p.Idx
