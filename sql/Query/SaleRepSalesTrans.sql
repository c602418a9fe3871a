-- The sales documents and sales returns of a period, one row each: code, date, document
-- type, customer code and name, payment type, then the amounts with returns below zero
-- (total, discounts, additions, net, VAT, required, paid, cash, cards, other payments), and
-- last the document type id and the document id (for opening the document).
SELECT d.DocCode, d.DocDate, t.DocTypeName$LangChar, IFNULL(c.CustCode, ''),
       IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')), ds.PayType,
       -ds.Effect * ds.DocTotal, -ds.Effect * ds.TotalDiscount, -ds.Effect * ds.DocTotalAdditions,
       -ds.Effect * ds.DocNet, -ds.Effect * ds.VatValue,
       -ds.Effect * ds.CustomerDue, -ds.Effect * ds.Paied,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 10, p.ValueL, 0)), 0),
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 48, p.ValueL, 0)), 0),
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code NOT IN (10, 48), p.ValueL, 0)), 0),
       d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
  LEFT JOIN docs_sales_payments AS p ON p.DocId = d.DocId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = p.PmId
WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId <> 300) AND ($EffectCond)
  $BranchCond $DateCond $PayCond $ManCond $CustCond $FlagCond
GROUP BY d.DocId
ORDER BY d.DocDate, d.DocId
