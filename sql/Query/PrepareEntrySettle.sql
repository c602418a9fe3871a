-- Ledger sign: a debit is negative, a credit positive.
-- The ledger rows of the chosen settlements: the party takes the amount by the type's
-- customer effect (a discount allowed credits the customer, a discount gained debits the
-- supplier) and the account linked to the settlement type (link 12) the opposite. A link of
-- the document's branch wins over one of every branch; rows without an account are found by
-- the engine's checks.
INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, DocDate, FlagId, ItemId,
                           ItemCode, ItemName, ItemType)
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_customer AS l WHERE (l.CustId = ds.CustId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       ds.DocTotal * ds.Effect, d.DocNotes, 0, ds.DocTotal * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       ds.CustId, IFNULL(c.CustCode, ''), IFNULL(c.CustName$LangChar, ''), IF(IFNULL(c.CustMainType, 1) = 2, 5, 1)
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  LEFT JOIN sal_customers AS c ON c.CustId = ds.CustId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 6) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (ds.DocTotal <> 0)
  AND (ds.Effect <> 0)
UNION ALL
SELECT ds.Idx,
       (SELECT l.AccountId FROM admn_acc_docs AS l WHERE (l.DocTypeId = d.DocTypeId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -ds.DocTotal * ds.Effect, d.DocNotes, 0, -ds.DocTotal * ds.Effect, 1, d.DocId, d.DocDate, d.FlagId,
       d.DocTypeId, t.DocTypeCode, t.DocTypeName$LangChar, 12
FROM docs_sales AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
WHERE (d.DocId IN ($DocFltrIds)) AND (d.MainType = 6) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (ds.DocTotal <> 0)
  AND (ds.Effect <> 0)
