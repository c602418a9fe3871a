-- The payments of customer $CustId in the period: its vouchers (a receipt counts plus, money
-- paid back minus), the day's vouchers of its paid sales among them; a payment made on an
-- invoice reaches the safes, and this list, by the voucher of its day. Columns: 0 date,
-- 1 code, 2 type, 3 value, 4 note, then the safe for the opener, the document type and the
-- document id.
SELECT d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), dsf.Effect * dsf.ValueL, IFNULL(d.DocNotes, ''),
       dsf.SafeId, d.DocTypeId, d.DocId
FROM docs AS d
INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId) AND (dsf.Effect <> 0)
  $DateCond $BranchCond
ORDER BY d.DocDate, d.DocId, dsf.Idx
