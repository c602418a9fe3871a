-- The documents of one flag (control centre) with their debit and credit in the ledger:
-- the lines of the ledger entries kept under each document. $MainType 0 takes every module.
-- Columns: date, document number, document type, debit, credit, notes, then the
-- document's type id and id.
SELECT d.DocDate, d.DocCode, t.DocTypeName$LangChar AS DocTypeName,
       IFNULL(SUM(IF(e.ValueL < 0, -e.ValueL, 0)), 0) AS Debit,
       IFNULL(SUM(IF(e.ValueL > 0, e.ValueL, 0)), 0) AS Credit,
       IFNULL(d.DocNotes, '') AS DocNotes, d.DocTypeId, d.DocId
FROM docs AS d
INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
LEFT JOIN acc_entry_det AS e ON e.DocId = d.DocId
WHERE (d.Deleted = 0) AND (d.FlagId = $FlagId) AND (($MainType = 0) OR (d.MainType = $MainType)) $BranchCond $DateCond
GROUP BY d.DocId
ORDER BY d.DocDate, d.DocId
