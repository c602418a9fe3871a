-- The movement of one item in one store: a previous-balance row ("<=>", the stock before
-- the period), then every stock line of the period in costing order (document date, then
-- document, then line), so a document entered late shows at its date. Columns: date,
-- document type, document number, notes, quantity in and its unit, quantity out and its
-- unit, the running stock (rewritten by the window in the chosen unit), the running stock
-- in base units, the line id, the document type id, the document id.
-- The store and item conditions are filled in at their marks; the start day is 0 for
-- an open start (then the previous balance is 0).
SELECT 0 AS DocDate, '<=>' AS DocType, '' AS DocCode, '' AS DocNotes, NULL AS InQty, NULL AS InUnit,
       NULL AS OutQty, NULL AS OutUnit, p.Prev AS Stock, p.Prev AS BaseStock, 0 AS DetId, 0 AS DocTypeId,
       0 AS DocId
FROM (
  SELECT IFNULL(SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor), 0) AS Prev
  FROM doc_det AS dd
    INNER JOIN docs AS d ON d.DocId = dd.DocId
  WHERE (dd.Effect <> 0) AND (d.DocDate < $FromDate) SCond $ICond
) AS p
UNION ALL
SELECT d.DocDate, t.DocTypeName$LangChar, d.DocCode, IFNULL(d.DocNotes, ''),
       IF(dd.Effect > 0, dd.UnitQty + dd.BonusQty, 0), IF(dd.Effect > 0, dd.UnitId, 0),
       IF(dd.Effect < 0, dd.UnitQty + dd.BonusQty, 0), IF(dd.Effect < 0, dd.UnitId, 0),
       0,
       p.Prev + SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor)
         OVER (ORDER BY d.DocDate, dd.DocId, dd.DetId ROWS UNBOUNDED PRECEDING),
       dd.DetId, d.DocTypeId, dd.DocId
FROM doc_det AS dd
  INNER JOIN docs AS d ON d.DocId = dd.DocId
  LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  CROSS JOIN (
    SELECT IFNULL(SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor), 0) AS Prev
    FROM doc_det AS dd
      INNER JOIN docs AS d ON d.DocId = dd.DocId
    WHERE (dd.Effect <> 0) AND (d.DocDate < $FromDate) SCond $ICond
  ) AS p
WHERE (dd.Effect <> 0) $DateCond SCond $ICond
ORDER BY DocDate, DocId, DetId
