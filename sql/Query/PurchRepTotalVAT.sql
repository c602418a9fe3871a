-- The VAT totals of a period by rate: for sales (main type 3) and purchases (4) one row per
-- VAT rate of their lines with the taxable amounts of the invoices, of their returns and the
-- difference, and the VAT of the difference; vouchers that carry VAT give one row per rate.
-- The VAT of sales is owed (positive), that of purchases and vouchers paid (negative), so the
-- column's total is the VAT owed for the period.
-- A document's taxable amount and VAT are those it stores: its net (the amount due less its
-- VAT and sales tax: after its discounts, deductions, additions and fraction discount; a
-- purchase's also with the additions owned by others, on which its lines bear VAT) and its
-- VAT. A document whose lines bear several rates splits them by its lines' shares (the
-- lines' nets before VAT, and their VAT), each share to the money's decimals as the document
-- rounds its own (an exact half to the even neighbour) and worked out as the difference of
-- the running sums, so that a document's shares add up to its own figures: the report agrees
-- with the documents and the ledger to the cent. $MoneyScale is 10 to the power of the
-- money's decimals.
-- Columns: rate, description, movement, returns, net, VAT.
SELECT CAST(t.Rate AS DECIMAL(9,2)) AS Rate, t.Descr, SUM(t.Moved) AS Moved, SUM(t.Returned) AS Returned,
  SUM(t.Moved - t.Returned) AS Net, SUM(t.Vat) AS Vat
FROM (
  SELECT s.Kind, s.Rate, s.Descr, IF(s.Invoice, s.Base, 0) AS Moved, IF(s.Invoice, 0, s.Base) AS Returned,
    IF(s.Invoice, 1, -1) * IF(s.Kind = 3, 1, -1) * s.Vat AS Vat
  FROM (
    SELECT x.Kind, x.Rate, x.Descr, x.Invoice,
      (IF(ABS(x.NetHi - TRUNCATE(x.NetHi, 0)) = 0.5 AND MOD(TRUNCATE(x.NetHi, 0), 2) = 0, TRUNCATE(x.NetHi, 0),
          ROUND(x.NetHi, 0))
       - IF(ABS(x.NetLo - TRUNCATE(x.NetLo, 0)) = 0.5 AND MOD(TRUNCATE(x.NetLo, 0), 2) = 0, TRUNCATE(x.NetLo, 0),
            ROUND(x.NetLo, 0))) / $MoneyScale AS Base,
      (IF(ABS(x.VatHi - TRUNCATE(x.VatHi, 0)) = 0.5 AND MOD(TRUNCATE(x.VatHi, 0), 2) = 0, TRUNCATE(x.VatHi, 0),
          ROUND(x.VatHi, 0))
       - IF(ABS(x.VatLo - TRUNCATE(x.VatLo, 0)) = 0.5 AND MOD(TRUNCATE(x.VatLo, 0), 2) = 0, TRUNCATE(x.VatLo, 0),
            ROUND(x.VatLo, 0))) / $MoneyScale AS Vat
    FROM (
      -- The running sums of a document's rates up to this one (Hi) and before it (Lo), as
      -- shares of its own net and VAT in units of $MoneyScale; lines without a net or a VAT
      -- give the whole to the document's last rate.
      SELECT c.Kind, c.Rate, c.Descr, c.Invoice,
        c.DocNet * $MoneyScale * IF(c.AllN = 0, IF(c.Pos = c.Cnt, 1, 0), c.UpToN / c.AllN) AS NetHi,
        c.DocNet * $MoneyScale * IF(c.AllN = 0, 0, (c.UpToN - c.N) / c.AllN) AS NetLo,
        c.DocVat * $MoneyScale * IF(c.AllV = 0, IF(c.Pos = c.Cnt, 1, 0), c.UpToV / c.AllV) AS VatHi,
        c.DocVat * $MoneyScale * IF(c.AllV = 0, 0, (c.UpToV - c.V) / c.AllV) AS VatLo
      FROM (
        SELECT g.*,
          SUM(g.N) OVER (PARTITION BY g.DocId ORDER BY g.Rate) AS UpToN, SUM(g.N) OVER (PARTITION BY g.DocId) AS AllN,
          SUM(g.V) OVER (PARTITION BY g.DocId ORDER BY g.Rate) AS UpToV, SUM(g.V) OVER (PARTITION BY g.DocId) AS AllV,
          ROW_NUMBER() OVER (PARTITION BY g.DocId ORDER BY g.Rate) AS Pos, COUNT(*) OVER (PARTITION BY g.DocId) AS Cnt
        FROM (
          SELECT d.DocId, d.MainType AS Kind, dd.Vat AS Rate,
            IF(d.MainType = 3, IF('$LangChar' = 'A', 'مبيعات', 'Sales'), IF('$LangChar' = 'A', 'مشتريات', 'Purchases'))
              AS Descr,
            (d.MainType = 3) = (d.DocEffect < 0) AS Invoice,
            SUM(CAST(dd.UnitQty * dd.UnitPrice AS DECIMAL(18,4)) - dd.Discount - dd.ItemCuts + dd.ItemAdds
                - dd.TruncDiscount) AS N,
            SUM(dd.VatValue) AS V,
            MAX(ds.CustomerDue - ds.VatValue - ds.SalesTax + IF(d.MainType = 4, ds.DocAddition, 0)) AS DocNet,
            MAX(ds.VatValue) AS DocVat
          FROM docs AS d
            INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
            INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
          WHERE (d.Deleted = 0) AND (d.MainType IN (3, 4)) AND (d.DocEffect <> 0) AND (d.DocTypeId NOT IN (300, 400))
            $DateCond
          GROUP BY d.DocId, dd.Vat
        ) AS g
      ) AS c
    ) AS x
  ) AS s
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
