-- One customer's sales documents and sales returns of a period, one row each: code, date,
-- document type, payment type, then the amounts with returns below zero (total, discounts,
-- additions, net, VAT, required, paid, cash, cards, other payments), and last the document
-- type id and the document id (for opening the document).
SELECT d.DocCode, d.DocDate, t.DocTypeName$LangChar, ds.PayType,
       -ds.Effect * ds.DocTotal, -ds.Effect * ds.TotalDiscount, -ds.Effect * ds.DocTotalAdditions,
       -ds.Effect * ds.DocNet, -ds.Effect * ds.VatValue,
       -ds.Effect * ds.CustomerDue, -ds.Effect * ds.Paied,
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 10, p.ValueL, 0)), 0),
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 48, p.ValueL, 0)), 0),
       -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code NOT IN (10, 48), p.ValueL, 0)), 0),
       d.DocTypeId, d.DocId
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN docs_sales_payments AS p ON p.DocId = d.DocId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = p.PmId
WHERE (ds.CustId = $CustId) AND (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId NOT IN (300, 400))
  AND ($EffectCond) $BranchCond $DateCond $PayCond $CustCond $FlagCond
GROUP BY d.DocId
ORDER BY d.DocDate, d.DocId
