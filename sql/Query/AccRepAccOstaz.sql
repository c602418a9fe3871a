-- General ledger of one account: its lines in the period, with the counter account.
-- Debit and credit are shown as positive amounts; ValueL keeps the sign (debit < 0).
SELECT d.DetCounter, dc.DocId, d.EntryId, dc.DocCode, dc.DocDate, d.Discrip,
       IF(d.ValueL < 0, -d.ValueL, 0) AS Debit, IF(d.ValueL > 0, d.ValueL, 0) AS Credit, d.ValueL,
       d.OtherAcc, IFNULL(o.AccountCode, '') AS OtherCode, IFNULL(o.AccountName$LangChar, '') AS OtherName,
       d.Reference
FROM docs AS dc
INNER JOIN acc_entry_det AS d ON d.DocId = dc.DocId
LEFT JOIN acc_dalil AS o ON o.AccountId = d.OtherAcc
WHERE (dc.Deleted = 0) AND (d.AccountId = $AccountId) $DateCond $ValueCond
ORDER BY dc.DocDate, dc.DocId, d.OrderIdx
