-- The purchase documents and purchase returns of a period, one row each: code, date,
-- document type, supplier code and name, payment type, then the amounts with returns below
-- zero (total, discounts, additions, net, VAT, due, paid, additions outside the cost, all
-- additions), and last the document type id and the document id (for opening the document).
SELECT d.DocCode, d.DocDate, t.DocTypeName$LangChar, IFNULL(c.CustCode, ''),
       IF(ds.CustName <> '', ds.CustName, IFNULL(c.CustName$LangChar, '')), ds.PayType,
       ds.Effect * ds.DocTotal, ds.Effect * ds.TotalDiscount, ds.Effect * ds.DocAddition,
       ds.Effect * ds.DocNet, ds.Effect * ds.VatValue,
       ds.Effect * ds.CustomerDue, ds.Effect * ds.Paied, ds.Effect * ds.EffectedAddition,
       ds.Effect * ds.DocTotalAdditions,
       d.DocTypeId, d.DocId
FROM docs AS d
  INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (d.Deleted = 0) AND (d.MainType = 4) AND (d.DocTypeId <> 400) AND ($EffectCond)
  $BranchCond $DateCond $PayCond $SuppCond $FlagCond
ORDER BY d.DocDate, d.DocId
