-- The collections of a period (receipts from customers) as a tree grouped by the layout
-- "$RepType" (letters B branch, S salesman, P period, C customer, each followed by "/",
-- outermost first). Every group row carries the order code of its keys (six digits each);
-- with "$HasDet" = 1 the receipts follow as leaves, their code "$OrderCode" plus the
-- document. Columns: 0 name, 1 count, 2 value, 3 customer code, 4 customer name, 5 value of
-- the receipt, 6 document number, 7 date, 8 safe, 9 order code, 10 level, 11 period kind
-- ($PeriodType on a period row), 12 a date of the period. Rows come in tree order.
WITH t0 AS (
  SELECT d.DocId, d.DocCode, d.DocDate, d.BranchId, c.SalesmanId AS SalesManId, c.CustId, c.CustCode,
         c.CustName$LangChar AS CustName, IFNULL(MAX(s.SafeName$LangChar), '') AS SafeName,
         SUM(dsf.ValueL) AS Amount, DATE_ADD('1899-12-30', INTERVAL d.DocDate DAY) AS Dt
  FROM docs AS d
    INNER JOIN docs_safes AS dsf ON (dsf.DocId = d.DocId) AND (dsf.IsSlave = 0)
    INNER JOIN sal_customers AS c ON c.CustId = dsf.OtherSideId
    LEFT JOIN saf_safes AS s ON s.SafeId = dsf.SafeId
  WHERE (d.Deleted = 0) AND (d.MainType = 5) AND (dsf.Effect = 1) AND (dsf.OtherSideType = 1)
    $BranchCond $DateCond
  GROUP BY d.DocId, d.DocCode, d.DocDate, d.BranchId, c.SalesmanId, c.CustId, c.CustCode, c.CustName$LangChar),
t AS (
  SELECT t0.*,
         CASE $PeriodType WHEN 1 THEN t0.DocDate WHEN 2 THEN YEARWEEK(t0.Dt) WHEN 3 THEN YEAR(t0.Dt) * 100 + MONTH(t0.Dt)
           ELSE 0 END AS DocPeriod,
         CASE $PeriodType WHEN 1 THEN CAST(t0.DocDate AS CHAR) WHEN 2 THEN CAST(WEEK(t0.Dt) AS CHAR)
           WHEN 3 THEN CAST(MONTH(t0.Dt) AS CHAR) ELSE '' END AS PeriodName
  FROM t0),
k AS (
  SELECT t.*,
         CASE SUBSTRING('$RepType', 1, 1) WHEN 'B' THEN t.BranchId WHEN 'S' THEN t.SalesManId WHEN 'P' THEN t.DocPeriod
           ELSE t.CustId END AS K1,
         CASE SUBSTRING('$RepType', 3, 1) WHEN 'B' THEN t.BranchId WHEN 'S' THEN t.SalesManId WHEN 'P' THEN t.DocPeriod
           ELSE t.CustId END AS K2,
         CASE SUBSTRING('$RepType', 5, 1) WHEN 'B' THEN t.BranchId WHEN 'S' THEN t.SalesManId WHEN 'P' THEN t.DocPeriod
           ELSE t.CustId END AS K3
  FROM t),
lv AS (SELECT 1 AS L UNION ALL SELECT 2 UNION ALL SELECT 3),
g AS (
  SELECT lv.L, SUBSTRING('$RepType', 2 * lv.L - 1, 1) AS Kind,
         CONCAT(LPAD(k.K1, 6, '0'), IF(lv.L >= 2, LPAD(k.K2, 6, '0'), ''), IF(lv.L >= 3, LPAD(k.K3, 6, '0'), ''))
           AS OrderCode,
         k.*
  FROM k INNER JOIN lv ON lv.L <= CHAR_LENGTH('$RepType') DIV 2)
SELECT MAX(CONVERT(CASE g.Kind WHEN 'B' THEN IFNULL(b.BranchName$LangChar, '')
                               WHEN 'S' THEN IFNULL(w.WorkerName$LangChar, '')
                               WHEN 'P' THEN CONVERT(g.PeriodName USING utf8mb4) COLLATE utf8mb4_unicode_ci
                               ELSE g.CustName END USING utf8mb4) COLLATE utf8mb4_unicode_ci) AS GroupName,
       COUNT(*) AS Cnt, SUM(g.Amount) AS Amount, '' AS CustCode, '' AS CustName, 0 AS DocValue, '' AS DocCode,
       NULL AS DocDate, '' AS SafeName, g.OrderCode, g.L - 1 AS Lvl,
       IF(MAX(g.Kind) = 'P', $PeriodType, 0) AS PeriodKind, MIN(g.DocDate) AS PeriodDate
FROM g
  LEFT JOIN admn_branches AS b ON b.BranchId = g.BranchId
  LEFT JOIN glob_workers AS w ON w.WorkerId = g.SalesManId
GROUP BY g.L, g.OrderCode
UNION ALL
SELECT '', NULL, NULL, t.CustCode, t.CustName, t.Amount, t.DocCode, t.DocDate, t.SafeName,
       CONCAT($OrderCode LPAD(t.DocId, 12, '0')), CHAR_LENGTH('$RepType') DIV 2, 0, t.DocDate
FROM t
WHERE $HasDet = 1
ORDER BY 10
