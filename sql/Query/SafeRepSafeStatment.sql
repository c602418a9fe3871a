-- The statement of safe or bank account $SafeId: first the balance before the period as one
-- row whose type is "<=>" (its amount only in the balance columns), then every voucher line
-- of the safe in the period in date order: 0 date, 1 number, 2 type, 3 payment kind,
-- 4 explanation, 5 debit (money in), 6 credit (money out), 7 and 8 the running balance as
-- debit or credit, then the document type and id. Lines of deleted vouchers (Effect 0) are
-- left out.
SELECT r.DocDate, r.DocCode, r.TypeName, r.PayName, r.Notes, r.Debit, r.Credit,
       IF(r.Bal > 0, r.Bal, 0), IF(r.Bal < 0, -r.Bal, 0), r.DocTypeId, r.DocId
FROM (
  SELECT m.*, SUM(m.Move) OVER (ORDER BY m.Ord, m.DocDate, m.DocId, m.Idx ROWS UNBOUNDED PRECEDING) AS Bal
  FROM (
    SELECT 0 AS Ord, $FromDate AS DocDate, '' AS DocCode, '<=>' AS TypeName, '' AS PayName, '' AS Notes,
           0 AS Debit, 0 AS Credit, IFNULL(SUM(dsf.ValueL * dsf.Effect), 0) AS Move, 0 AS DocTypeId,
           0 AS DocId, 0 AS Idx
    FROM docs_safes AS dsf
      INNER JOIN docs AS d ON d.DocId = dsf.DocId
    WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0) AND (d.DocDate < $FromDate) $PayCond
    UNION ALL
    SELECT 1, d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), IFNULL(pm.PmName$LangChar, ''),
           IFNULL(d.DocNotes, ''),
           IF(dsf.ValueL * dsf.Effect > 0, dsf.ValueL * dsf.Effect, 0),
           IF(dsf.ValueL * dsf.Effect < 0, -dsf.ValueL * dsf.Effect, 0),
           dsf.ValueL * dsf.Effect, d.DocTypeId, d.DocId, dsf.Idx
    FROM docs_safes AS dsf
      INNER JOIN docs AS d ON d.DocId = dsf.DocId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
      LEFT JOIN saf_pay_methods AS pm ON pm.PmId = dsf.PmId
    WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0) $DateCond $PayCond
  ) AS m
) AS r
ORDER BY r.Ord, r.DocDate, r.DocId, r.Idx
