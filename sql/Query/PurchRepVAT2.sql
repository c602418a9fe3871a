-- The VAT details of one kind of document ($TypeCond: the main type, not its opening
-- balances; $EffectCond: invoices or returns): one row per document with the rates that
-- $VATCond keeps (with VAT, or without). The documents come from the statement
-- PurchRepVatDocRates: each document's own net and VAT, split by rate, so that the rows agree
-- with the documents and the ledger to the cent. Vouchers (main type 5) give the VAT they carry.
-- Columns: date, number, paper number, party, VAT number, net, taxable, VAT, with VAT,
-- document type, id.
SELECT r.DocDate, r.DocCode, r.DocPaperNo, r.PartyName, r.TaxNo, r.Net, r.Taxable, r.Vat, r.Net + r.Vat AS Gross,
  r.DocTypeId, r.DocId
FROM (
  SELECT d.DocDate, d.DocCode, d.DocPaperNo, IFNULL(c.CustName$LangChar, ds.CustName) AS PartyName,
    IFNULL(c.TaxFile, '') AS TaxNo, SUM(dd.Base) AS Net, SUM(IF(dd.VAT > 0, dd.Base, 0)) AS Taxable,
    SUM(dd.VatAmount) AS Vat, d.DocTypeId, d.DocId
  FROM ($DocRates) AS dd
    INNER JOIN docs AS d ON d.DocId = dd.DocId
    INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
    LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  WHERE $VATCond
  GROUP BY dd.DocId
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
