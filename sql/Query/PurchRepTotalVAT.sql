-- The VAT totals of a period by rate: for sales (main type 3) and purchases (4) one row per
-- VAT rate of their lines with the taxable amounts of the invoices, of their returns and the
-- difference, and the VAT of the difference; vouchers that carry VAT give one row per rate.
-- The VAT of sales is owed (positive), that of purchases and vouchers paid (negative), so the
-- column's total is the VAT owed for the period. The documents come from the statement
-- PurchRepVatDocRates: each document's own net and VAT, split by rate, so that the report
-- agrees with the documents and the ledger to the cent.
-- Columns: rate, description, movement, returns, net, VAT.
SELECT CAST(t.Rate AS DECIMAL(9,2)) AS Rate, t.Descr, SUM(t.Moved) AS Moved, SUM(t.Returned) AS Returned,
  SUM(t.Moved - t.Returned) AS Net, SUM(t.Vat) AS Vat
FROM (
  SELECT r.Kind, r.VAT AS Rate,
    IF(r.Kind = 3, IF('$LangChar' = 'A', 'مبيعات', 'Sales'), IF('$LangChar' = 'A', 'مشتريات', 'Purchases')) AS Descr,
    IF(r.Invoice, r.Base, 0) AS Moved, IF(r.Invoice, 0, r.Base) AS Returned,
    IF(r.Invoice, 1, -1) * IF(r.Kind = 3, 1, -1) * r.VatAmount AS Vat
  FROM ($DocRates) AS r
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
