-- The voucher rows of the payments of the open sales documents (Effect -1: money received)
-- or returns (+1: money paid back) of salesman or cashier $ManId in the branch up to the
-- approval date, in the layout the day's voucher maker reads: 0 number, 1 method, 2 amount,
-- 3 description, 4 safe, 5 customer, 6 other-side kind (1), 7 method id, 8 safe name,
-- 9 currency, 10 local amount, 11 foreign amount, 12 direction, 13 invoice id, 14 paper
-- payment text, 15 branch, 16 payment date, 17 invoice number. Cash goes into the safe
-- chosen ($SafeId), every other method into the branch's safe of that method (else the
-- chosen one).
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
WHERE (d.Deleted = 0) AND (d.Posted = 0) AND (d.MainType = 3) AND (d.DocTypeId > 300)
  AND (ds.ManId = $ManId) AND (ds.Effect = $Effect) AND (p.ValueL <> 0) $BranchCond $DateCond
ORDER BY d.DocDate, d.DocId, p.Idx
