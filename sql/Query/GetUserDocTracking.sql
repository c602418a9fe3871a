-- What one user did to documents: one row per recorded action, in the order they happened.
-- The period ($DateCond, written on d.DocDate) is the day of the action.
-- Columns: tracking row, day of the action, time of day, document number, document type,
-- action, then the document's type id and id.
SELECT d.Idx, d.DocDate, d.ActionTime - d.DocDate AS ActionTime, dc.DocCode,
       t.DocTypeName$LangChar AS DocTypeName, d.ActionId, dc.DocTypeId, dc.DocId
FROM (SELECT Idx, DocId, UserId, ActionId, ActionTime, CAST(FLOOR(ActionTime) AS SIGNED) AS DocDate
      FROM docs_tracking WHERE UserId = $UserId) AS d
INNER JOIN docs AS dc ON dc.DocId = d.DocId
INNER JOIN admn_doc_types AS t ON t.DocTypeId = dc.DocTypeId
WHERE (1 = 1) $DateCond
ORDER BY d.ActionTime, d.Idx
