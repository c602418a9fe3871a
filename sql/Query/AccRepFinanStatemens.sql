-- The values of a financial statement ($StatementId). A sum of accounts is the balance of
-- its accounts and of every account under them: ledger lines and opening funds, as the final
-- accounts count them (the goods accounts' funds, the stock value, always; a balance-sheet
-- leaf's fund only while no opening entry carries it as a line). The block between the two
-- tags is written once more than the statement has sums of items: each pass adds up the
-- items one level further down, so a sum of sub-totals is right after the last pass. The
-- last statement gives the rows: position, name, the value in the first or the second
-- column (sign changed where the item asks for it), the underline flag and the item's id.
DROP TEMPORARY TABLE IF EXISTS fs_values;
DROP TEMPORARY TABLE IF EXISTS fs_sums;
CREATE TEMPORARY TABLE fs_values (ItemId INT UNSIGNED NOT NULL PRIMARY KEY, ItemValue DECIMAL(19,4) NOT NULL DEFAULT 0);
CREATE TEMPORARY TABLE fs_sums (ItemId INT UNSIGNED NOT NULL PRIMARY KEY, ItemValue DECIMAL(19,4) NOT NULL DEFAULT 0);
INSERT INTO fs_values (ItemId, ItemValue)
SELECT s.ItemId,
       IFNULL((SELECT SUM(b.Balance)
               FROM acc_statement_items AS si
               INNER JOIN acc_dalil AS top ON top.AccountId = si.AccountId
               INNER JOIN (SELECT a.OrderCode,
                                  CASE WHEN a.Nature IN (-10, -20, -30) THEN a.PrevFund
                                       WHEN (a.SubCount = 0) AND (a.OrderCode LIKE '01%') AND (LENGTH(a.OrderCode) > 4)
                                            AND EXISTS (SELECT 1 FROM docs_acc_entry AS oe INNER JOIN docs AS od
                                                          ON od.DocId = oe.DocId
                                                        WHERE (oe.EntryTypeId = 1) AND (od.Deleted = 0)) THEN 0
                                       ELSE a.PrevFund END + IFNULL(SUM(dv.ValueL), 0) AS Balance
                           FROM acc_dalil AS a
                           LEFT JOIN (SELECT d.AccountId, d.ValueL
                                      FROM acc_entry_det AS d
                                      INNER JOIN docs AS dc ON dc.DocId = d.DocId
                                      WHERE dc.Deleted = 0) AS dv ON dv.AccountId = a.AccountId
                           GROUP BY a.AccountId, a.OrderCode, a.PrevFund, a.Nature, a.SubCount) AS b
                 ON b.OrderCode LIKE CONCAT(top.OrderCode, '%')
               WHERE si.ItemId = s.ItemId), 0)
FROM acc_statement AS s
WHERE (s.StatementId = $StatementId) AND (s.ItemType = 1);
INSERT INTO fs_values (ItemId, ItemValue)
SELECT s.ItemId, 0 FROM acc_statement AS s WHERE (s.StatementId = $StatementId) AND (s.ItemType = 2);
-- STR==
DELETE FROM fs_sums;
INSERT INTO fs_sums (ItemId, ItemValue)
SELECT sub.ItemId, SUM(v.ItemValue)
FROM acc_statement_sub AS sub
INNER JOIN acc_statement AS s ON s.ItemId = sub.ItemId
INNER JOIN fs_values AS v ON v.ItemId = sub.SubItemId
WHERE s.StatementId = $StatementId
GROUP BY sub.ItemId;
UPDATE fs_values AS v INNER JOIN fs_sums AS t ON t.ItemId = v.ItemId SET v.ItemValue = t.ItemValue;
-- ENR==
SELECT s.ItemIdx, s.ItemName$LangChar AS ItemName,
       IF(s.ItemLocation = 1, v.ItemValue * s.ItemSgn, NULL) AS DetailValue,
       IF(s.ItemLocation = 2, v.ItemValue * s.ItemSgn, NULL) AS TotalValue,
       s.UnderLine, s.ItemId
FROM acc_statement AS s
INNER JOIN fs_values AS v ON v.ItemId = s.ItemId
WHERE s.StatementId = $StatementId
ORDER BY s.ItemIdx
