-- Statement of one expense client over every safe and bank account, seen from the side of the
-- client: a payment to the client is its debit, a receipt from it its credit. The first row
-- ("<=>") carries the opening balance (credit minus debit) with the vouchers before the
-- period; every row then shows the running balance as debit or credit. The last three
-- columns are the safe, the type and id of the voucher.
SELECT m.DocDate, m.SafeName, m.TypeName, m.DocCode, m.Receiver, m.Notes, m.Debit, m.Credit,
       IF(m.Bal < 0, -m.Bal, 0) AS BalDebit, IF(m.Bal > 0, m.Bal, 0) AS BalCredit,
       m.SafeId, m.DocTypeId, m.DocId
FROM (SELECT r.*, SUM(r.Credit - r.Debit) OVER (ORDER BY r.Ord, r.DocDate, r.DocId, r.Idx) AS Bal
      FROM (SELECT 0 AS Ord, $FromDate AS DocDate, '' AS SafeName, '<=>' AS TypeName, '' AS DocCode, '' AS Receiver,
                   '' AS Notes, IF(b.V < 0, -b.V, 0) AS Debit, IF(b.V > 0, b.V, 0) AS Credit, 0 AS SafeId,
                   0 AS DocTypeId, 0 AS DocId, 0 AS Idx
            FROM (SELECT IFNULL((SELECT c.PrevFund FROM saf_clients AS c WHERE c.ClientId = $PartyId), 0)
                         + IFNULL((SELECT SUM(dsf.Effect * dsf.ValueL)
                                   FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
                                   WHERE (d.Deleted = 0) AND ($FromDate > 0) AND (d.DocDate < $FromDate)
                                     AND (dsf.OtherSideType = 4) AND (dsf.OtherSideId = $PartyId)
                                     AND (dsf.Effect <> 0)), 0) AS V) AS b
            UNION ALL
            SELECT 1, d.DocDate, IFNULL(s.SafeName$LangChar, ''), IFNULL(t.DocTypeName$LangChar, ''), d.DocCode,
                   dsf.CustName, IFNULL(d.DocNotes, ''), IF(dsf.Effect < 0, dsf.ValueL, 0),
                   IF(dsf.Effect > 0, dsf.ValueL, 0), dsf.SafeId, d.DocTypeId, d.DocId, dsf.Idx
            FROM docs AS d
            INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
            LEFT JOIN saf_safes AS s ON s.SafeId = dsf.SafeId
            LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
            WHERE (d.Deleted = 0) AND (dsf.OtherSideType = 4) AND (dsf.OtherSideId = $PartyId)
              AND (dsf.Effect <> 0) $DateCond) AS r) AS m
ORDER BY m.Ord, m.DocDate, m.DocId, m.Idx
