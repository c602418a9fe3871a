-- Marks the accounts that are in use: those with ledger lines or an opening balance. A
-- used account is not deleted or renamed in the chart, and a used leaf gets no children.
UPDATE acc_dalil SET Used=0;
UPDATE acc_dalil AS a INNER JOIN (SELECT DISTINCT AccountId FROM acc_entry_det) AS d ON a.AccountId=d.AccountId SET a.Used=1;
UPDATE acc_dalil SET Used=1 WHERE PrevFund<>0;
