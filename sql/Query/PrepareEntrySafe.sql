-- Ledger sign: a debit is negative, a credit positive.
-- The ledger rows of the chosen vouchers: the safe or bank account takes the
-- amount (debit for money in), the other side the opposite. The other side's account is
-- the link of its kind: customers and suppliers, safes and bank accounts, expense clients;
-- a ledger account is its own id. A link of the document's branch wins over one of every
-- branch. Rows without an account are found by the engine's checks.
INSERT INTO entry_records (Id, AccountId, V1, Discrip, OtherAcc, V2, CurrencyId, DocId, DocDate, FlagId, ItemId,
                           ItemCode, ItemName, ItemType)
SELECT dsf.Idx,
       (SELECT l.AccountId FROM admn_acc_safe AS l WHERE (l.SafeId = dsf.SafeId) AND (l.BranchId IN (0, d.BranchId))
        ORDER BY l.BranchId DESC LIMIT 1),
       -dsf.ValueL * dsf.Effect, IF(dsf.CustName = '', d.DocNotes, dsf.CustName), 0, -dsf.ValueF * dsf.Effect,
       dsf.CurrencyId, d.DocId, d.DocDate, d.FlagId, dsf.SafeId, ss.SafeCode, ss.SafeNameA,
       IF(ss.SafeType = 1, 10, 9)
FROM docs_safes AS dsf
  INNER JOIN docs AS d ON d.DocId = dsf.DocId
  LEFT JOIN saf_safes AS ss ON ss.SafeId = dsf.SafeId
WHERE (dsf.DocId IN ($DocFltrIds)) AND (dsf.IsSlave = 0) AND (dsf.Effect <> 0) AND (d.Posted <> 1) AND (d.Deleted = 0)
UNION ALL
SELECT dsf.Idx,
       CASE
         WHEN dsf.OtherSideType IN (1, 2) THEN
           (SELECT l.AccountId FROM admn_acc_customer AS l WHERE (l.CustId = dsf.OtherSideId)
              AND (l.BranchId IN (0, d.BranchId)) ORDER BY l.BranchId DESC LIMIT 1)
         WHEN dsf.OtherSideType IN (3, 6, 7, 8) THEN
           (SELECT l.AccountId FROM admn_acc_safe AS l WHERE (l.SafeId = dsf.OtherSideId)
              AND (l.BranchId IN (0, d.BranchId)) ORDER BY l.BranchId DESC LIMIT 1)
         WHEN dsf.OtherSideType = 4 THEN
           (SELECT l.AccountId FROM admn_acc_safe_clients AS l WHERE (l.ClientId = dsf.OtherSideId)
              AND (l.BranchId IN (0, d.BranchId)) ORDER BY l.BranchId DESC LIMIT 1)
         WHEN dsf.OtherSideType = 5 THEN dsf.OtherSideId
         ELSE NULL
       END,
       dsf.ValueL * dsf.Effect, IF(dsf.CustName = '', d.DocNotes, dsf.CustName), 0, dsf.ValueF * dsf.Effect,
       dsf.CurrencyId, d.DocId, d.DocDate, d.FlagId, dsf.OtherSideId, CAST(dsf.OtherSideId AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_unicode_ci, dsf.CustName,
       CASE dsf.OtherSideType WHEN 1 THEN 1 WHEN 2 THEN 5 WHEN 3 THEN 10 WHEN 4 THEN 11 WHEN 6 THEN 9
         WHEN 7 THEN 9 WHEN 8 THEN 9 ELSE 0 END
FROM docs_safes AS dsf
  INNER JOIN docs AS d ON d.DocId = dsf.DocId
WHERE (dsf.DocId IN ($DocFltrIds)) AND (dsf.IsSlave = 0) AND (dsf.Effect <> 0) AND (d.Posted <> 1) AND (d.Deleted = 0)
