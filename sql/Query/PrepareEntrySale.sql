-- Ledger sign: a debit is negative, a credit positive.
-- The ledger rows of the chosen sales documents and returns, as the document says them:
-- the customer takes the amount due (CustomerDue: the net after deductions, additions
-- charged to the customer and the fraction discount, with the taxes), the VAT account the
-- VAT, every other tax its own account, a deduction and an addition linked to an account
-- (deductions link 7, additions charged to the customer link 8) that account, and the sales
-- account of the document's type the rest: the net after what is not linked and after the
-- fraction discount. An addition owned by an account (OwnerType 0) is a cost outside the
-- invoice, no part of what the customer owes: the sale leaves it out. Payments are left
-- out: they reach the ledger through the day's vouchers. A link of the document's branch
-- wins over one of every branch; rows without an account are found by the engine's checks.
INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, DocDate, FlagId, ItemId,
                           ItemCode, ItemName, ItemType)
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_customer AS l WHERE (l.CustId = ds.CustId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       ds.CustomerDue * ds.Effect, d.DocNotes, 0, ds.CustomerDue * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       ds.CustId, IFNULL(c.CustCode, ''), IFNULL(c.CustName$LangChar, ''), 1
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 3) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (ds.CustomerDue <> 0)
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_docs AS l WHERE (l.DocTypeId = d.DocTypeId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -s.Rest * ds.Effect, d.DocNotes, 0, -s.Rest * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       d.DocTypeId, t.DocTypeCode, t.DocTypeName$LangChar, 2
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  INNER JOIN (
    SELECT ds2.DocId,
           ds2.CustomerDue - ds2.VatValue
           - IFNULL((SELECT SUM(x.ItemValue) FROM docs_sales_taxes AS x WHERE (x.DocId = ds2.DocId) AND (x.TaxId <> 1)), 0)
           + IFNULL((SELECT SUM(x.ItemValue) FROM docs_sales_cuts AS x WHERE (x.DocId = ds2.DocId) AND EXISTS (
                       SELECT 1 FROM admn_acc_cuts AS l WHERE (l.CutId = x.CutId) AND (l.BranchId IN (0, d2.BranchId)))), 0)
           - IFNULL((SELECT SUM(x.ItemValue) FROM docs_sales_adds AS x
                     WHERE (x.DocId = ds2.DocId) AND (x.OwnerType = 1) AND EXISTS (
                       SELECT 1 FROM admn_acc_adds AS l WHERE (l.AddId = x.AddId) AND (l.BranchId IN (0, d2.BranchId)))), 0)
             AS Rest
    FROM docs_sales AS ds2
      INNER JOIN docs AS d2 ON d2.DocId = ds2.DocId
    WHERE (d2.DocId IN ($DocFltrIds))
  ) AS s ON s.DocId = d.DocId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 3) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (s.Rest <> 0)
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_taxes AS l WHERE (l.TaxId = 1) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -ds.VatValue * ds.Effect, d.DocNotes, 0, -ds.VatValue * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       1, '1', 'VAT', 14
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 3) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (ds.VatValue <> 0)
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_taxes AS l WHERE (l.TaxId = x.TaxId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -x.ItemValue * ds.Effect, d.DocNotes, 0, -x.ItemValue * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       x.TaxId, IFNULL(tx.TaxCode, ''), IFNULL(tx.TaxName$LangChar, ''), 14
FROM docs_sales_taxes AS x
  INNER JOIN docs_sales AS ds ON ds.DocId = x.DocId
  INNER JOIN docs AS d ON d.DocId = x.DocId
  LEFT JOIN sal_inv_taxes AS tx ON tx.TaxId = x.TaxId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 3) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (x.TaxId <> 1)
  AND (x.ItemValue <> 0)
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_cuts AS l WHERE (l.CutId = x.CutId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       x.ItemValue * ds.Effect, d.DocNotes, 0, x.ItemValue * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       x.CutId, IFNULL(ct.CutCode, ''), IFNULL(ct.CutName$LangChar, ''), 7
FROM docs_sales_cuts AS x
  INNER JOIN docs_sales AS ds ON ds.DocId = x.DocId
  INNER JOIN docs AS d ON d.DocId = x.DocId
  LEFT JOIN sal_inv_cuts AS ct ON ct.CutId = x.CutId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 3) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (x.ItemValue <> 0)
  AND EXISTS (SELECT 1 FROM admn_acc_cuts AS l WHERE (l.CutId = x.CutId) AND (l.BranchId IN (0, d.BranchId)))
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_adds AS l WHERE (l.AddId = x.AddId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -x.ItemValue * ds.Effect, d.DocNotes, 0, -x.ItemValue * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       x.AddId, IFNULL(a.AddCode, ''), IFNULL(a.AddName$LangChar, ''), 8
FROM docs_sales_adds AS x
  INNER JOIN docs_sales AS ds ON ds.DocId = x.DocId
  INNER JOIN docs AS d ON d.DocId = x.DocId
  LEFT JOIN sal_inv_adds AS a ON a.AddId = x.AddId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 3) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (x.ItemValue <> 0)
  AND (x.OwnerType = 1)
  AND EXISTS (SELECT 1 FROM admn_acc_adds AS l WHERE (l.AddId = x.AddId) AND (l.BranchId IN (0, d.BranchId)))
