-- Review of the journal entries of the period, line by line.
SELECT dc.DocId, dc.DocCode, dc.DocDate, dc.DocNotes, a.AccountCode, a.AccountName$LangChar AS AccountName,
       d.Discrip, IF(d.ValueL < 0, -d.ValueL, 0) AS Debit, IF(d.ValueL > 0, d.ValueL, 0) AS Credit
FROM docs AS dc
INNER JOIN acc_entry_det AS d ON d.DocId = dc.DocId
INNER JOIN acc_dalil AS a ON a.AccountId = d.AccountId
WHERE (dc.Deleted = 0) AND (dc.DocTypeId = 101) $DateCond $TypeCond
ORDER BY dc.DocDate, dc.DocId, d.OrderIdx
