-- The vouchers of safe $SafeId that wait for the ledger (not posted, or semi-posted by a
-- day's end), dated up to $ToDate (0: any date), each with its value: the total of its lines
-- that the posting takes (a voucher without such lines has no value and is left out). The
-- receiving half of a transfer is left out: the paying half posts the whole transfer. So are
-- the safes' opening vouchers (type 500, made by the end of the safes' start-up or by a year
-- close): the balances they hold reach the ledger through the accounts' opening entry, and
-- posting them would count them a second time. A bank account is named by its bank's name and
-- its number (its stored names are the number alone).
SELECT d.DocId, ss.SafeCode,
       IF((ss.SafeType = 1) AND (IFNULL(bk.Name$LangChar, '') <> ''), CONCAT(bk.Name$LangChar, ' - ', ss.SafeName$LangChar),
         ss.SafeName$LangChar), 0, t.DocTypeName$LangChar, d.DocCode, d.DocDate,
       IFNULL(b.BranchName$LangChar, ''), d.DocId, d.DocTypeId,
       (SELECT SUM(dsf.ValueL) FROM docs_safes AS dsf
        WHERE (dsf.DocId = d.DocId) AND (dsf.IsSlave = 0) AND (dsf.Effect <> 0)) AS DocValue
FROM docs AS d
  INNER JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
  LEFT JOIN admn_branches AS b ON b.BranchId = d.BranchId
  LEFT JOIN saf_safes AS ss ON ss.SafeId = d.SafeId
  LEFT JOIN bnk_banks AS bk ON bk.Id = ss.BankId
WHERE (d.MainType = 5) AND (d.DocTypeId <> 500) AND (d.Posted <> 1) AND (d.Deleted = 0) AND (d.SafeId = $SafeId)
  AND (($ToDate = 0) OR (d.DocDate <= $ToDate))
HAVING DocValue IS NOT NULL
ORDER BY d.DocDate, d.DocId
