-- Ledger sign: a debit is negative, a credit positive.
-- The lines of the journal entry of the approved collection commissions not yet posted, up
-- to the date and of the branch: the commissions' expense account (setting
-- "SaleCommExpenseAcc") takes the total, the account of what is owed to salesmen (setting
-- "SaleCommPayableAcc") one line per salesman.
SELECT 0, (SELECT CAST(SettingValue AS SIGNED) FROM admn_settings WHERE SettingName = 'SaleCommExpenseAcc'),
       -SUM(dc.CommValue), '$DatePeriod', 0, -SUM(dc.CommValue), 1, 0, MAX(d.DocDate), 0
FROM docs_comm_collect AS dc
  INNER JOIN docs AS d ON d.DocId = dc.DocId
WHERE (dc.MainType = 0) AND (dc.CommPosted = 0) AND (dc.CommValue <> 0) $BranchCond $DateCond
HAVING COUNT(*) > 0
UNION ALL
SELECT dc.ManId, (SELECT CAST(SettingValue AS SIGNED) FROM admn_settings WHERE SettingName = 'SaleCommPayableAcc'),
       SUM(dc.CommValue), CONCAT(IFNULL(w.WorkerName$LangChar, ''), ' : $DatePeriod'), 0, SUM(dc.CommValue), 1, 0,
       MAX(d.DocDate), 0
FROM docs_comm_collect AS dc
  INNER JOIN docs AS d ON d.DocId = dc.DocId
  LEFT JOIN glob_workers AS w ON w.WorkerId = dc.ManId
WHERE (dc.MainType = 0) AND (dc.CommPosted = 0) AND (dc.CommValue <> 0) $BranchCond $DateCond
GROUP BY dc.ManId
