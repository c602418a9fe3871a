-- The movements of the serial number '$Serial' (the caller escapes it for the literal): one
-- row per line that moved a piece with that text, in documents that are not deleted, by
-- date and then by the order the movements were made: date, document code, document type,
-- customer or supplier (sales and purchases keep both in sal_customers); then, for opening
-- the document at the line, the line id, the document type id and the document id.
SELECT d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, '') AS DocTypeName,
       IFNULL(IF(ds.CustName <> '', ds.CustName, c.CustName$LangChar), '') AS PartyName,
       CAST(h.DetId AS SIGNED) AS DetId, d.DocTypeId, d.DocId
FROM stor_it_serials AS s
  INNER JOIN stor_it_serials_hist AS h ON h.SerialId = s.SerialId
  INNER JOIN docs AS d ON d.DocId = h.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN docs_sales AS ds ON ds.DocId = d.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (s.SerialText = '$Serial') AND (d.Deleted = 0)
ORDER BY d.DocDate, h.Idx
