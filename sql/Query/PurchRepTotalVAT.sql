-- The VAT totals of a period by rate: for sales (main type 3) and purchases (4) one row per
-- VAT rate of their lines with the taxable amounts of the invoices, of their returns and the
-- difference, and the VAT of the difference; vouchers that carry VAT give one row per rate.
-- The VAT of sales is owed (positive), that of purchases and vouchers paid (negative), so the
-- column's total is the VAT owed for the period. The taxable amount of a line is its net and
-- its share of the additions.
-- Each document's taxable amount and VAT of a rate are rounded to the money's decimals as the
-- document rounds its own totals (an exact half to the even neighbour) before they are added
-- up, so that the report agrees with the documents and the ledger to the cent: adding the
-- lines' unrounded nets of a day's sales drifts by cents. $MoneyScale is 10 to the power of
-- the money's decimals; every amount is multiplied by it, rounded to a whole, divided back.
-- Columns: rate, description, movement, returns, net, VAT.
SELECT CAST(t.Rate AS DECIMAL(9,2)) AS Rate, t.Descr, SUM(t.Moved) AS Moved, SUM(t.Returned) AS Returned,
  SUM(t.Moved - t.Returned) AS Net, SUM(t.Vat) AS Vat
FROM (
  SELECT p.Kind, p.Rate, p.Descr,
    IF(ABS(p.M - TRUNCATE(p.M, 0)) = 0.5 AND MOD(TRUNCATE(p.M, 0), 2) = 0, TRUNCATE(p.M, 0), ROUND(p.M, 0))
      / $MoneyScale AS Moved,
    IF(ABS(p.R - TRUNCATE(p.R, 0)) = 0.5 AND MOD(TRUNCATE(p.R, 0), 2) = 0, TRUNCATE(p.R, 0), ROUND(p.R, 0))
      / $MoneyScale AS Returned,
    IF(ABS(p.V - TRUNCATE(p.V, 0)) = 0.5 AND MOD(TRUNCATE(p.V, 0), 2) = 0, TRUNCATE(p.V, 0), ROUND(p.V, 0))
      / $MoneyScale AS Vat
  FROM (
    SELECT d.MainType AS Kind, dd.Vat AS Rate,
      IF(d.MainType = 3, IF('$LangChar' = 'A', 'مبيعات', 'Sales'), IF('$LangChar' = 'A', 'مشتريات', 'Purchases')) AS Descr,
      SUM(IF((d.MainType = 3) = (d.DocEffect < 0),
             CAST(dd.UnitQty * dd.UnitPrice AS DECIMAL(18,4)) - dd.Discount - dd.ItemCuts + dd.ItemAdds, 0)) * $MoneyScale AS M,
      SUM(IF((d.MainType = 3) = (d.DocEffect < 0), 0,
             CAST(dd.UnitQty * dd.UnitPrice AS DECIMAL(18,4)) - dd.Discount - dd.ItemCuts + dd.ItemAdds)) * $MoneyScale AS R,
      SUM(IF((d.MainType = 3) = (d.DocEffect < 0), 1, -1) * IF(d.MainType = 3, 1, -1) * dd.VatValue) * $MoneyScale AS V
    FROM docs AS d
      INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
    WHERE (d.Deleted = 0) AND (d.MainType IN (3, 4)) AND (d.DocEffect <> 0) AND (d.DocTypeId NOT IN (300, 400))
      $DateCond
    GROUP BY d.DocId, dd.Vat
  ) AS p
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
