-- The taxable amount and VAT of sales and purchase documents by rate, as the documents store
-- them: one row per document that the report's conditions on docs AS d keep and per VAT rate
-- of its lines. A document's taxable amount is its net (the amount due less its VAT and sales
-- tax: after its discounts, deductions, additions and fraction discount; a purchase's also
-- with the additions owned by others, on which its lines bear VAT), its VAT the VAT it
-- stores. A document whose lines bear several rates splits both by its lines' shares (the
-- lines' nets before VAT, and their VAT): each rate takes the running sum up to it less the
-- running sum before it, each to the money's decimals as the document rounds its own (an
-- exact half to the even neighbour), so that a document's rates add up to its own figures;
-- lines without a net or a VAT give the whole to the document's highest rate. The money scale
-- is 10 to the power of the money's decimals.
-- Columns: document id, main type, invoice (1; 0 for a return), rate, taxable amount, VAT.
SELECT x.DocId, x.Kind, x.Invoice, x.VAT,
  (IF(ABS(x.NetHi - TRUNCATE(x.NetHi, 0)) = 0.5 AND MOD(TRUNCATE(x.NetHi, 0), 2) = 0, TRUNCATE(x.NetHi, 0),
      ROUND(x.NetHi, 0))
   - IF(ABS(x.NetLo - TRUNCATE(x.NetLo, 0)) = 0.5 AND MOD(TRUNCATE(x.NetLo, 0), 2) = 0, TRUNCATE(x.NetLo, 0),
        ROUND(x.NetLo, 0))) / $MoneyScale AS Base,
  (IF(ABS(x.VatHi - TRUNCATE(x.VatHi, 0)) = 0.5 AND MOD(TRUNCATE(x.VatHi, 0), 2) = 0, TRUNCATE(x.VatHi, 0),
      ROUND(x.VatHi, 0))
   - IF(ABS(x.VatLo - TRUNCATE(x.VatLo, 0)) = 0.5 AND MOD(TRUNCATE(x.VatLo, 0), 2) = 0, TRUNCATE(x.VatLo, 0),
        ROUND(x.VatLo, 0))) / $MoneyScale AS VatAmount
FROM (
  SELECT c.DocId, c.Kind, c.Invoice, c.VAT,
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
      SELECT d.DocId, d.MainType AS Kind, (d.MainType = 3) = (d.DocEffect < 0) AS Invoice, dd.Vat AS VAT,
        SUM(CAST(dd.UnitQty * dd.UnitPrice AS DECIMAL(18,4)) - dd.Discount - dd.ItemCuts + dd.ItemAdds
            - dd.TruncDiscount) AS N,
        SUM(dd.VatValue) AS V,
        MAX(ds.CustomerDue - ds.VatValue - ds.SalesTax + IF(d.MainType = 4, ds.DocAddition, 0)) AS DocNet,
        MAX(ds.VatValue) AS DocVat
      FROM docs AS d
        INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
        INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
      WHERE (d.Deleted = 0) AND $DocCond $DateCond
      GROUP BY d.DocId, dd.Vat
    ) AS g
  ) AS c
) AS x
