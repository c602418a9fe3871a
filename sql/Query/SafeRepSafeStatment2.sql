-- The detailed statement of safe $SafeId in the period: one row per voucher line in date
-- order: 0 row number, 1 date, 2 document number, 3 document type, 4 payment kind,
-- 5 counter-party, 6 explanation, 7 debit (money in), 8 credit (money out), then the
-- document type and id.
SELECT ROW_NUMBER() OVER (ORDER BY d.DocDate, d.DocId, dsf.Idx), d.DocDate, d.DocCode,
       IFNULL(t.DocTypeName$LangChar, ''), IFNULL(pm.PmName$LangChar, ''),
       COALESCE(NULLIF(CASE
         WHEN dsf.OtherSideType IN (1, 2) THEN c.CustName$LangChar
         WHEN dsf.OtherSideType IN (3, 6, 7, 8) THEN os.SafeName$LangChar
         WHEN dsf.OtherSideType = 4 THEN cl.ClientName$LangChar
         WHEN dsf.OtherSideType = 5 THEN a.AccountName$LangChar
         WHEN dsf.OtherSideType = 9 THEN w.WorkerName$LangChar
       END, ''), dsf.CustName, ''),
       IFNULL(d.DocNotes, ''),
       IF(dsf.ValueL * dsf.Effect > 0, dsf.ValueL * dsf.Effect, 0),
       IF(dsf.ValueL * dsf.Effect < 0, -dsf.ValueL * dsf.Effect, 0), d.DocTypeId, d.DocId
FROM docs_safes AS dsf
  INNER JOIN docs AS d ON d.DocId = dsf.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = dsf.PmId
  LEFT JOIN sal_customers AS c ON (dsf.OtherSideType IN (1, 2)) AND (c.CustId = dsf.OtherSideId)
  LEFT JOIN saf_safes AS os ON (dsf.OtherSideType IN (3, 6, 7, 8)) AND (os.SafeId = dsf.OtherSideId)
  LEFT JOIN saf_clients AS cl ON (dsf.OtherSideType = 4) AND (cl.ClientId = dsf.OtherSideId)
  LEFT JOIN acc_dalil AS a ON (dsf.OtherSideType = 5) AND (a.AccountId = dsf.OtherSideId)
  LEFT JOIN glob_workers AS w ON (dsf.OtherSideType = 9) AND (w.WorkerId = dsf.OtherSideId)
WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0) $DateCond
ORDER BY d.DocDate, d.DocId, dsf.Idx
