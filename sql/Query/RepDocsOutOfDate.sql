-- Documents dated after the day given ($FD: today), that is outside the period worked in:
-- a date typed wrong, or a document entered ahead of its day.
-- Columns: row number, document type, document number, date, user, then the document's
-- type id and id.
SELECT ROW_NUMBER() OVER (ORDER BY d.DocDate, d.DocId) AS RowNo, t.DocTypeName$LangChar AS DocTypeName,
       d.DocCode, d.DocDate, IFNULL(u.UserRealName, '') AS UserName, d.DocTypeId, d.DocId
FROM docs AS d
INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
LEFT JOIN admn_users AS u ON u.UserId = d.UserId
WHERE (d.Deleted = 0) AND (d.DocDate > $FD)
ORDER BY d.DocDate, d.DocId
