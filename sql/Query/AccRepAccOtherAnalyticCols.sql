-- Analysis of the other sides of one account, step 1: the account's lines of the period go
-- into the work table trans (VM debit, VD credit, Sgn -1 for a debit line and 1 for a
-- credit line), and one report column per counter account and side into trans_cond; the
-- rows 65534 and 65535 are the totals of the debit and of the credit side.
DROP TEMPORARY TABLE IF EXISTS trans;
CREATE TEMPORARY TABLE trans AS
SELECT dc.DocId, dc.DocCode, dc.DocDate, d.Discrip, d.OtherAcc, d.OrderIdx,
       IF(d.ValueL < 0, -d.ValueL, 0) AS VM, IF(d.ValueL > 0, d.ValueL, 0) AS VD, IF(d.ValueL < 0, -1, 1) AS Sgn
FROM docs AS dc
INNER JOIN acc_entry_det AS d ON d.DocId = dc.DocId
WHERE (dc.Deleted = 0) AND (d.AccountId = $AccountId) $DateCond;
DROP TEMPORARY TABLE IF EXISTS trans_cond;
CREATE TEMPORARY TABLE trans_cond (
  AccountId INT NOT NULL, Cond TEXT, Sgn INT NOT NULL, OrderCode VARCHAR(40) NOT NULL DEFAULT '',
  AccountNameA VARCHAR(60) NOT NULL DEFAULT '', AccountNameL VARCHAR(60) NOT NULL DEFAULT ''
) DEFAULT CHARSET=utf8mb4;
INSERT INTO trans_cond (AccountId, Cond, Sgn, OrderCode, AccountNameA, AccountNameL)
SELECT DISTINCT t.OtherAcc,
       CONCAT(', SUM(IF((t.Sgn = ', t.Sgn, ') AND (t.OtherAcc = ', t.OtherAcc, '), t.VM + t.VD, 0)) AS `C',
              IF(t.Sgn < 0, 'M', 'D'), REPLACE(t.OtherAcc, '-', 'N'), '`'),
       t.Sgn, IFNULL(a.OrderCode, ''), IFNULL(a.AccountNameA, 'متعدد'), IFNULL(a.AccountNameL, 'Several')
FROM trans AS t
LEFT JOIN acc_dalil AS a ON a.AccountId = t.OtherAcc;
INSERT INTO trans_cond (AccountId, Cond, Sgn, OrderCode, AccountNameA, AccountNameL) VALUES
(65534, ', SUM(t.VM) AS `TotalDebit`', -1, 'zzzz', 'إجمالي المدين', 'Total debit'),
(65535, ', SUM(t.VD) AS `TotalCredit`', 1, 'zzzz', 'إجمالي الدائن', 'Total credit');
