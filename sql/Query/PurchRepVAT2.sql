-- The VAT details of one kind of document ($TypeCond: the main type, not its opening
-- balances; $EffectCond: invoices or returns): one row per document with the rates that
-- $VATCond keeps (with VAT, or without). Vouchers (main type 5) give the VAT they carry.
-- A document's amounts are those it stores: its net (the amount due less its VAT and sales
-- tax: after its discounts, deductions, additions and fraction discount; a purchase's also
-- with the additions owned by others, on which its lines bear VAT) and its VAT. A document
-- whose lines bear several rates splits them by its lines' shares (the lines' nets before
-- VAT, and their VAT), each share to the money's decimals as the document rounds its own (an
-- exact half to the even neighbour) and worked out as the difference of the running sums, so
-- that its shares add up to its own figures and the rows agree with the documents and the
-- ledger to the cent. $MoneyScale is 10 to the power of the money's decimals.
-- Columns: date, number, paper number, party, VAT number, net, taxable, VAT, with VAT,
-- document type, id.
SELECT r.DocDate, r.DocCode, r.DocPaperNo, r.PartyName, r.TaxNo, r.Net, r.Taxable, r.Vat, r.Net + r.Vat AS Gross,
  r.DocTypeId, r.DocId
FROM (
  SELECT dd.DocDate, dd.DocCode, dd.DocPaperNo, dd.PartyName, dd.TaxNo, SUM(dd.Base) AS Net,
    SUM(IF(dd.VAT > 0, dd.Base, 0)) AS Taxable, SUM(dd.Amount) AS Vat, dd.DocTypeId, dd.DocId
  FROM (
    SELECT x.DocDate, x.DocCode, x.DocPaperNo, x.PartyName, x.TaxNo, x.DocTypeId, x.DocId, x.VAT,
      (IF(ABS(x.NetHi - TRUNCATE(x.NetHi, 0)) = 0.5 AND MOD(TRUNCATE(x.NetHi, 0), 2) = 0, TRUNCATE(x.NetHi, 0),
          ROUND(x.NetHi, 0))
       - IF(ABS(x.NetLo - TRUNCATE(x.NetLo, 0)) = 0.5 AND MOD(TRUNCATE(x.NetLo, 0), 2) = 0, TRUNCATE(x.NetLo, 0),
            ROUND(x.NetLo, 0))) / $MoneyScale AS Base,
      (IF(ABS(x.VatHi - TRUNCATE(x.VatHi, 0)) = 0.5 AND MOD(TRUNCATE(x.VatHi, 0), 2) = 0, TRUNCATE(x.VatHi, 0),
          ROUND(x.VatHi, 0))
       - IF(ABS(x.VatLo - TRUNCATE(x.VatLo, 0)) = 0.5 AND MOD(TRUNCATE(x.VatLo, 0), 2) = 0, TRUNCATE(x.VatLo, 0),
            ROUND(x.VatLo, 0))) / $MoneyScale AS Amount
    FROM (
      -- The running sums of a document's rates up to this one (Hi) and before it (Lo), as
      -- shares of its own net and VAT in units of $MoneyScale; lines without a net or a VAT
      -- give the whole to the document's last rate.
      SELECT c.DocDate, c.DocCode, c.DocPaperNo, c.PartyName, c.TaxNo, c.DocTypeId, c.DocId, c.VAT,
        c.DocNet * $MoneyScale * IF(c.AllN = 0, IF(c.Pos = c.Cnt, 1, 0), c.UpToN / c.AllN) AS NetHi,
        c.DocNet * $MoneyScale * IF(c.AllN = 0, 0, (c.UpToN - c.N) / c.AllN) AS NetLo,
        c.DocVat * $MoneyScale * IF(c.AllV = 0, IF(c.Pos = c.Cnt, 1, 0), c.UpToV / c.AllV) AS VatHi,
        c.DocVat * $MoneyScale * IF(c.AllV = 0, 0, (c.UpToV - c.V) / c.AllV) AS VatLo
      FROM (
        SELECT g.*,
          SUM(g.N) OVER (PARTITION BY g.DocId ORDER BY g.VAT) AS UpToN, SUM(g.N) OVER (PARTITION BY g.DocId) AS AllN,
          SUM(g.V) OVER (PARTITION BY g.DocId ORDER BY g.VAT) AS UpToV, SUM(g.V) OVER (PARTITION BY g.DocId) AS AllV,
          ROW_NUMBER() OVER (PARTITION BY g.DocId ORDER BY g.VAT) AS Pos, COUNT(*) OVER (PARTITION BY g.DocId) AS Cnt
        FROM (
          SELECT d.DocDate, d.DocCode, d.DocPaperNo, IFNULL(c.CustName$LangChar, ds.CustName) AS PartyName,
            IFNULL(c.TaxFile, '') AS TaxNo, d.DocTypeId, d.DocId, dd.Vat AS VAT,
            SUM(CAST(dd.UnitQty * dd.UnitPrice AS DECIMAL(18,4)) - dd.Discount - dd.ItemCuts + dd.ItemAdds
                - dd.TruncDiscount) AS N,
            SUM(dd.VatValue) AS V,
            MAX(ds.CustomerDue - ds.VatValue - ds.SalesTax + IF(d.MainType = 4, ds.DocAddition, 0)) AS DocNet,
            MAX(ds.VatValue) AS DocVat
          FROM docs AS d
            INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
            INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
            LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
          WHERE (d.Deleted = 0) AND $TypeCond AND $EffectCond $DateCond
          GROUP BY d.DocId, dd.Vat
        ) AS g
      ) AS c
    ) AS x
  ) AS dd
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
