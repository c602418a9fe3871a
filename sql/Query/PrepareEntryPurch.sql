-- Ledger sign: a debit is negative, a credit positive.
-- The ledger rows of the chosen purchase documents and returns: the supplier takes the net
-- (credit for a purchase), the VAT account the VAT and the purchases account of the type
-- the rest (discounts and additions netted in). Payments are left out: they reach the ledger
-- through the day's vouchers. A link of the document's branch wins over one of every branch;
-- rows without an account are found by the engine's checks.
INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, DocDate, FlagId, ItemId,
                           ItemCode, ItemName, ItemType)
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_customer AS l WHERE (l.CustId = ds.CustId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       ds.DocNet * ds.Effect, d.DocNotes, 0, ds.DocNet * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       ds.CustId, IFNULL(c.CustCode, ''), IFNULL(c.CustName$LangChar, ''), 5
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 4) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (ds.DocNet <> 0)
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_docs AS l WHERE (l.DocTypeId = d.DocTypeId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -(ds.DocNet - ds.VatValue) * ds.Effect, d.DocNotes, 0, -(ds.DocNet - ds.VatValue) * ds.Effect, 1, d.DocId,
       d.DocDate, d.FlagId, d.DocTypeId, t.DocTypeCode, t.DocTypeName$LangChar, 6
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 4) AND (d.Posted <> 1) AND (d.Deleted = 0)
  AND (ds.DocNet - ds.VatValue <> 0)
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_taxes AS l WHERE (l.TaxId = 1) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -ds.VatValue * ds.Effect, d.DocNotes, 0, -ds.VatValue * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       1, '1', 'VAT', 14
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 4) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (ds.VatValue <> 0)
