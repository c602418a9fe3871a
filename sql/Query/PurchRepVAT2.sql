-- The VAT details of one kind of document ($TypeCond: the main type, not its opening
-- balances; $EffectCond: invoices or returns): one row per document with the lines that
-- $VATCond keeps (with VAT, or without); the taxable amount of a line is its net and its
-- share of the additions. Vouchers (main type 5) give the VAT they carry.
-- A document's amounts are rounded to the money's decimals as the document rounds its own
-- totals (an exact half to the even neighbour), so that the rows and their totals agree with
-- the documents to the cent; $MoneyScale is 10 to the power of the money's decimals.
-- Columns: date, number, paper number, party, VAT number, net, taxable, VAT, with VAT,
-- document type, id.
SELECT r.DocDate, r.DocCode, r.DocPaperNo, r.PartyName, r.TaxNo, r.Net, r.Taxable, r.Vat, r.Net + r.Vat AS Gross,
  r.DocTypeId, r.DocId
FROM (
  SELECT p.DocDate, p.DocCode, p.DocPaperNo, p.PartyName, p.TaxNo,
    IF(ABS(p.N - TRUNCATE(p.N, 0)) = 0.5 AND MOD(TRUNCATE(p.N, 0), 2) = 0, TRUNCATE(p.N, 0), ROUND(p.N, 0))
      / $MoneyScale AS Net,
    IF(ABS(p.T - TRUNCATE(p.T, 0)) = 0.5 AND MOD(TRUNCATE(p.T, 0), 2) = 0, TRUNCATE(p.T, 0), ROUND(p.T, 0))
      / $MoneyScale AS Taxable,
    IF(ABS(p.V - TRUNCATE(p.V, 0)) = 0.5 AND MOD(TRUNCATE(p.V, 0), 2) = 0, TRUNCATE(p.V, 0), ROUND(p.V, 0))
      / $MoneyScale AS Vat,
    p.DocTypeId, p.DocId
  FROM (
    SELECT d.DocDate, d.DocCode, d.DocPaperNo, IFNULL(c.CustName$LangChar, ds.CustName) AS PartyName,
      IFNULL(c.TaxFile, '') AS TaxNo,
      SUM(CAST(dd.UnitQty * dd.UnitPrice AS DECIMAL(18,4)) - dd.Discount - dd.ItemCuts + dd.ItemAdds) * $MoneyScale AS N,
      SUM(IF(dd.Vat > 0, CAST(dd.UnitQty * dd.UnitPrice AS DECIMAL(18,4)) - dd.Discount - dd.ItemCuts + dd.ItemAdds, 0))
        * $MoneyScale AS T,
      SUM(dd.VatValue) * $MoneyScale AS V, d.DocTypeId, d.DocId
    FROM docs AS d
      INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
      INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
      LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
    WHERE (d.Deleted = 0) AND $TypeCond AND $EffectCond AND $VATCond $DateCond
    GROUP BY d.DocId
  ) AS p
  UNION ALL
  SELECT d.DocDate, d.DocCode, d.DocPaperNo, MAX(IFNULL(IFNULL(c.CustName$LangChar, k.ClientName$LangChar), s.CustName)),
    MAX(IF(dd.SupplierTaxNo <> '', dd.SupplierTaxNo, IFNULL(c.TaxFile, ''))),
    SUM(s.ValueL) - dd.VatValue, IF(dd.VAT > 0, SUM(s.ValueL) - dd.VatValue, 0), dd.VatValue, d.DocTypeId, d.DocId
  FROM docs AS d
    INNER JOIN (SELECT DocId, MAX(VatPercent) AS VAT, SUM(VatValue) AS VatValue, MAX(SupplierTaxNo) AS SupplierTaxNo
                FROM docs_safes_vat GROUP BY DocId) AS dd ON dd.DocId = d.DocId
    INNER JOIN docs_safes AS s ON s.DocId = d.DocId
    LEFT JOIN sal_customers AS c ON (c.CustId = s.OtherSideId) AND (s.OtherSideType IN (1, 2))
    LEFT JOIN saf_clients AS k ON (k.ClientId = s.OtherSideId) AND (s.OtherSideType NOT IN (1, 2))
  WHERE (d.Deleted = 0) AND $TypeCond AND $EffectCond AND $VATCond $DateCond
  GROUP BY d.DocId
) AS r
ORDER BY r.DocDate, r.DocId
