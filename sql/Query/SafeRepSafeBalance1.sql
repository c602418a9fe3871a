-- The balances of safes or bank accounts at a date, per payment kind: 0 safe, 1 payment
-- kind, 2 balance (the sum of amount x effect of the lines of vouchers not deleted), then
-- the safe and method ids. One safe ($SafeCond) or every safe of one kind ($SafeTypeCond);
-- $DateCond limits the dates, $PayCond the method. A bank account is named by its bank's name
-- and its number (its stored names are the number alone).
SELECT IF((ss.SafeType = 1) AND (IFNULL(bk.Name$LangChar, '') <> ''), CONCAT(bk.Name$LangChar, ' - ', ss.SafeName$LangChar),
          ss.SafeName$LangChar),
       IFNULL(pm.PmName$LangChar, ''), SUM(ds.ValueL * ds.Effect), ss.SafeId, ds.PmId
FROM docs_safes AS ds
  INNER JOIN docs AS d ON d.DocId = ds.DocId
  INNER JOIN saf_safes AS ss ON ss.SafeId = ds.SafeId
  LEFT JOIN bnk_banks AS bk ON bk.Id = ss.BankId
  LEFT JOIN saf_pay_methods AS pm ON pm.PmId = ds.PmId
WHERE (d.Deleted = 0) AND (ds.Effect <> 0) $SafeCond $SafeTypeCond $DateCond $PayCond
GROUP BY ss.SafeId, ds.PmId
ORDER BY ss.SafeCode, ss.SafeId, ds.PmId
