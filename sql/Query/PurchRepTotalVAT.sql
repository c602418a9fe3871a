-- The VAT totals of a period by rate: for sales (main type 3) and purchases (4) one row per
-- VAT rate of their lines with the taxable amounts of the invoices, of their returns and the
-- difference, and the VAT of the difference; vouchers that carry VAT give one row per rate.
-- The VAT of sales is owed (positive), that of purchases and vouchers paid (negative), so the
-- column's total is the VAT owed for the period. The taxable amount of a line is its net and
-- its share of the additions.
-- Columns: rate, description, movement, returns, net, VAT.
SELECT CAST(t.Rate AS DECIMAL(9,2)) AS Rate, t.Descr, SUM(t.Moved) AS Moved, SUM(t.Returned) AS Returned,
  SUM(t.Moved - t.Returned) AS Net, SUM(t.Vat) AS Vat
FROM (
  SELECT d.MainType AS Kind, dd.Vat AS Rate,
    IF(d.MainType = 3, IF('$LangChar' = 'A', 'مبيعات', 'Sales'), IF('$LangChar' = 'A', 'مشتريات', 'Purchases')) AS Descr,
    IF((d.MainType = 3) = (d.DocEffect < 0), dd.UnitQty * dd.UnitPrice - dd.Discount - dd.ItemCuts + dd.ItemAdds, 0)
      AS Moved,
    IF((d.MainType = 3) = (d.DocEffect < 0), 0, dd.UnitQty * dd.UnitPrice - dd.Discount - dd.ItemCuts + dd.ItemAdds)
      AS Returned,
    IF((d.MainType = 3) = (d.DocEffect < 0), 1, -1) * IF(d.MainType = 3, 1, -1) * dd.VatValue AS Vat
  FROM docs AS d
    INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
  WHERE (d.Deleted = 0) AND (d.MainType IN (3, 4)) AND (d.DocEffect <> 0) AND (d.DocTypeId NOT IN (300, 400))
    $DateCond
  UNION ALL
  SELECT 5, v.VatPercent, IF('$LangChar' = 'A', 'سندات', 'Vouchers'),
    IF(s.Effect < 0, v.VatValue * 100 / v.VatPercent, 0), IF(s.Effect > 0, v.VatValue * 100 / v.VatPercent, 0),
    IF(s.Effect > 0, 1, -1) * v.VatValue
  FROM docs AS d
    INNER JOIN docs_safes_vat AS v ON v.DocId = d.DocId
    INNER JOIN (SELECT DocId, MAX(Effect) AS Effect FROM docs_safes GROUP BY DocId) AS s ON s.DocId = d.DocId
  WHERE (d.Deleted = 0) AND (v.VatPercent > 0) $DateCond
) AS t
GROUP BY t.Kind, t.Rate, t.Descr
ORDER BY t.Kind, t.Rate DESC
