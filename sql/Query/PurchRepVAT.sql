-- The VAT account: one row per sales or purchase document and per voucher that carries VAT,
-- in date order, with the running balance (VAT owed: what sales and purchase returns charged,
-- less what purchases, sales returns and vouchers paid). Without "movements only" the VAT of
-- every such row before the period opens the account as one row. $SaleCond picks the sales or
-- purchase documents, $SafeCond the vouchers, $ExpenseCond the vouchers paid to an expense
-- party (other side type 4); $NoPrev is (1=1) for movements only.
-- A document's net and its amount with VAT are the invoice's own: the amount due and that
-- less its taxes (after its deductions, additions and fraction discount).
-- Columns: date, kind, number, net, with VAT, credit, debit, balance, document type, id.
SELECT m.DocDate, m.Kind, m.DocCode, m.Net, m.Gross, m.Credit, m.Debit,
  SUM(m.Credit - m.Debit) OVER (ORDER BY m.Ord, m.DocDate, m.DocId ROWS UNBOUNDED PRECEDING) AS Balance,
  m.DocTypeId, m.DocId
FROM (
  SELECT 0 AS Ord, MIN($FromDate) AS DocDate,
    IF('$LangChar' = 'A', 'رصيد سابق', 'Previous balance') AS Kind, '' AS DocCode,
    SUM(a.Net) AS Net, SUM(a.Gross) AS Gross,
    IF(SUM(a.Credit - a.Debit) > 0, SUM(a.Credit - a.Debit), 0) AS Credit,
    IF(SUM(a.Credit - a.Debit) < 0, SUM(a.Debit - a.Credit), 0) AS Debit,
    0 AS DocTypeId, 0 AS DocId
  FROM (
    SELECT ds.CustomerDue - ds.VatValue - ds.SalesTax AS Net, ds.CustomerDue AS Gross,
      IF(d.DocEffect < 0, ds.VatValue, 0) AS Credit, IF(d.DocEffect > 0, ds.VatValue, 0) AS Debit
    FROM docs AS d
      INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
    WHERE (d.Deleted = 0) AND (d.MainType IN (3, 4)) AND (d.DocEffect <> 0) AND (ds.VatValue <> 0)
      AND $SaleCond AND (d.DocDate < $FromDate)
    UNION ALL
    SELECT SUM(s.ValueL) - v.VatValue, SUM(s.ValueL),
      IF(MAX(s.Effect) > 0, v.VatValue, 0), IF(MAX(s.Effect) < 0, v.VatValue, 0)
    FROM docs AS d
      INNER JOIN (SELECT DocId, SUM(VatValue) AS VatValue FROM docs_safes_vat GROUP BY DocId) AS v ON v.DocId = d.DocId
      INNER JOIN docs_safes AS s ON s.DocId = d.DocId
    WHERE (d.Deleted = 0) AND (v.VatValue <> 0) AND (d.DocDate < $FromDate)
    GROUP BY d.DocId
    HAVING IF(MAX(s.OtherSideType = 4) = 1, $ExpenseCond, $SafeCond)
  ) AS a
  HAVING (NOT $NoPrev) AND (COUNT(*) > 0)
  UNION ALL
  SELECT 1, d.DocDate, dt.DocTypeName$LangChar, d.DocCode, ds.CustomerDue - ds.VatValue - ds.SalesTax,
    ds.CustomerDue,
    IF(d.DocEffect < 0, ds.VatValue, 0), IF(d.DocEffect > 0, ds.VatValue, 0), d.DocTypeId, d.DocId
  FROM docs AS d
    INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
    LEFT JOIN admn_doc_types AS dt ON dt.DocTypeId = d.DocTypeId
  WHERE (d.Deleted = 0) AND (d.MainType IN (3, 4)) AND (d.DocEffect <> 0) AND (ds.VatValue <> 0)
    AND $SaleCond $DateCond
  UNION ALL
  SELECT 1, d.DocDate, MAX(dt.DocTypeName$LangChar), d.DocCode, SUM(s.ValueL) - v.VatValue, SUM(s.ValueL),
    IF(MAX(s.Effect) > 0, v.VatValue, 0), IF(MAX(s.Effect) < 0, v.VatValue, 0), d.DocTypeId, d.DocId
  FROM docs AS d
    INNER JOIN (SELECT DocId, SUM(VatValue) AS VatValue FROM docs_safes_vat GROUP BY DocId) AS v ON v.DocId = d.DocId
    INNER JOIN docs_safes AS s ON s.DocId = d.DocId
    LEFT JOIN admn_doc_types AS dt ON dt.DocTypeId = d.DocTypeId
  WHERE (d.Deleted = 0) AND (v.VatValue <> 0) $DateCond
  GROUP BY d.DocId
  HAVING IF(MAX(s.OtherSideType = 4) = 1, $ExpenseCond, $SafeCond)
) AS m
ORDER BY m.Ord, m.DocDate, m.DocId
