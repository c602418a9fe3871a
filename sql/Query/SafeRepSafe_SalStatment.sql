-- The sales statement of safe or bank account $SafeId: as "SafeRepSafeStatment", over the
-- voucher lines made from sales payments only (IsSales). Lines of cash and cheque payments
-- count when $PmCond admits them ("(PmId IN (1,2))"); every other payment method always
-- counts. Columns: 0 date, 1 number, 2 type ("<=>" the balance before the period),
-- 3 payment kind, 4 explanation, 5 debit, 6 credit, 7 and 8 the running balance, then the
-- document type and id.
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
    WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0) AND (dsf.IsSales = 1)
      AND ((dsf.PmId NOT IN (1,2)) OR $PmCond) AND (d.DocDate < $FromDate)
    UNION ALL
    SELECT 1, d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, ''),
           IFNULL((SELECT pm.PmName$LangChar FROM saf_pay_methods AS pm WHERE pm.PmId = dsf.PmId), ''),
           IFNULL(d.DocNotes, ''),
           IF(dsf.ValueL * dsf.Effect > 0, dsf.ValueL * dsf.Effect, 0),
           IF(dsf.ValueL * dsf.Effect < 0, -dsf.ValueL * dsf.Effect, 0),
           dsf.ValueL * dsf.Effect, d.DocTypeId, d.DocId, dsf.Idx
    FROM docs_safes AS dsf
      INNER JOIN docs AS d ON d.DocId = dsf.DocId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
    WHERE (dsf.SafeId = $SafeId) AND (d.Deleted = 0) AND (dsf.Effect <> 0) AND (dsf.IsSales = 1)
      AND ((dsf.PmId NOT IN (1,2)) OR $PmCond) $DateCond
  ) AS m
) AS r
ORDER BY r.Ord, r.DocDate, r.DocId, r.Idx
