-- The movements of safe or bank account $SafeId in the period, receipts and payments as
-- $EffectCond chooses: one row per voucher line in date order: 0 date, 1 voucher number,
-- 2 voucher type, 3 payment kind, 4 debit (money in), 5 credit (money out), 6 explanation,
-- then the document type and id.
SELECT d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), IFNULL(pm.PmName$LangChar, ''),
       IF(dsf.Effect > 0, dsf.ValueL, 0), IF(dsf.Effect < 0, dsf.ValueL, 0), IFNULL(d.DocNotes, ''),
       d.DocTypeId, d.DocId
FROM docs_safes AS dsf
  INNER JOIN docs AS d ON d.DocId = dsf.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = dsf.PmId
WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) $EffectCond $DateCond $PayCond $FlagCond
ORDER BY d.DocDate, d.DocId, dsf.Idx
