-- The movements of the serial number '$Serial' (the caller escapes it for the literal): one
-- row per line that moved a piece with that text, in documents that are not deleted, by
-- date and then by the order the movements were made. The last two columns open the document.
SELECT d.DocDate, d.DocCode, t.DocTypeName$LangChar AS DocTypeName, st.StoreName$LangChar AS StoreName,
       i.ItemCode, i.ItemName$LangChar AS ItemName, s.SerialText, dd.Effect, d.DocTypeId, d.DocId
FROM stor_it_serials AS s
  INNER JOIN stor_it_serials_hist AS h ON h.SerialId = s.SerialId
  INNER JOIN docs AS d ON d.DocId = h.DocId
  INNER JOIN doc_det AS dd ON dd.DetId = h.DetId
  INNER JOIN stor_items AS i ON i.ItemId = s.ItemId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN stor_stores AS st ON st.StoreId = h.StoreId
WHERE (s.SerialText = '$Serial') AND (d.Deleted = 0)
ORDER BY d.DocDate, h.Idx
