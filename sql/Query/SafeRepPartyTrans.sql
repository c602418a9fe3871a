-- Movements of one counter-party in one safe, seen from the side of the party: a payment to the
-- party is its debit, a receipt from it its credit. The first row ("<=>") carries the
-- balance before the period; every row then shows the running balance as debit or credit.
-- The last two columns are the type and id of the voucher.
SELECT m.DocDate, m.DocCode, m.TypeName, m.PayName, m.Notes, m.Debit, m.Credit,
       IF(m.Bal < 0, -m.Bal, 0) AS BalDebit, IF(m.Bal > 0, m.Bal, 0) AS BalCredit,
       m.DocTypeId, m.DocId
FROM (SELECT r.*, SUM(r.Credit - r.Debit) OVER (ORDER BY r.Ord, r.DocDate, r.DocId, r.Idx) AS Bal
      FROM (SELECT 0 AS Ord, $FromDate AS DocDate, '' AS DocCode, '<=>' AS TypeName, '' AS PayName, '' AS Notes,
                   IF(b.V < 0, -b.V, 0) AS Debit, IF(b.V > 0, b.V, 0) AS Credit, 0 AS DocTypeId, 0 AS DocId, 0 AS Idx
            FROM (SELECT IFNULL(SUM(dsf.Effect * dsf.ValueL), 0) AS V
                  FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
                  WHERE (d.Deleted = 0) AND ($FromDate > 0) AND (d.DocDate < $FromDate) AND (dsf.SafeId = $SafeId)
                    AND (dsf.OtherSideType = $PartyType) AND (dsf.OtherSideId = $PartyId) $EffectCond) AS b
            UNION ALL
            SELECT 1, d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), IFNULL(p.PmName$LangChar, ''),
                   IFNULL(d.DocNotes, ''), IF(dsf.Effect < 0, dsf.ValueL, 0), IF(dsf.Effect > 0, dsf.ValueL, 0),
                   d.DocTypeId, d.DocId, dsf.Idx
            FROM docs AS d
            INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
            LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
            LEFT JOIN saf_pay_methods AS p ON p.PmId = dsf.PmId
            WHERE (d.Deleted = 0) AND (dsf.SafeId = $SafeId) AND (dsf.OtherSideType = $PartyType)
              AND (dsf.OtherSideId = $PartyId) $EffectCond $DateCond) AS r) AS m
ORDER BY m.Ord, m.DocDate, m.DocId, m.Idx
