-- The executed works of one project's sites ($CostCode, the project's code) in a period:
-- per site its planned quantity, what was executed before the period and in it, the sum
-- and the execution against the plan. Nested sites are summed level by level as in the
-- progress tree.
-- $DateCond bounds the period on ca.HistoryDate; $FromDate starts it (0: from the start).
DROP TEMPORARY TABLE IF EXISTS tmp_ccp;
DROP TEMPORARY TABLE IF EXISTS tmp_ccl;
CREATE TEMPORARY TABLE tmp_ccp (
  CostId INT UNSIGNED NOT NULL PRIMARY KEY, ParentId INT UNSIGNED NOT NULL DEFAULT 0, NodeLvl INT NOT NULL DEFAULT 0,
  Prcnt DECIMAL(19,4) NOT NULL DEFAULT 0, Qty DECIMAL(19,4) NOT NULL DEFAULT 0,
  PrevQty DECIMAL(19,4) NOT NULL DEFAULT 0, MoveQty DECIMAL(19,4) NOT NULL DEFAULT 0,
  ExecPrcnt DECIMAL(19,4) NOT NULL DEFAULT 0, FirstDate INT NOT NULL DEFAULT 0, LastDate INT NOT NULL DEFAULT 0,
  KEY (NodeLvl));
CREATE TEMPORARY TABLE tmp_ccl (
  CostId INT UNSIGNED NOT NULL PRIMARY KEY, PrevQty DECIMAL(19,4) NOT NULL DEFAULT 0,
  MoveQty DECIMAL(19,4) NOT NULL DEFAULT 0, ExecPrcnt DECIMAL(19,4) NOT NULL DEFAULT 0,
  FirstDate INT NOT NULL DEFAULT 0, LastDate INT NOT NULL DEFAULT 0);
INSERT INTO tmp_ccp (CostId, ParentId, NodeLvl, Prcnt, Qty)
SELECT c.CostId,
       IFNULL((SELECT p.CostId FROM acc_ccenters AS p WHERE (c.CostCode LIKE CONCAT(p.CostCode, '%'))
               AND (p.CostCode <> c.CostCode) ORDER BY CHAR_LENGTH(p.CostCode) DESC LIMIT 1), 0),
       (SELECT COUNT(*) FROM acc_ccenters AS p WHERE (c.CostCode LIKE CONCAT(p.CostCode, '%'))
        AND (p.CostCode <> c.CostCode)),
       c.Prcnt, c.Qty
FROM acc_ccenters AS c;
UPDATE tmp_ccp AS t INNER JOIN
  (SELECT d.CCId, SUM(IF(ca.HistoryDate < $FromDate, d.Qty, 0)) AS PrevQty,
          SUM(IF((1 = 1 $DateCond), d.Qty, 0)) AS MoveQty,
          MIN(ca.HistoryDate) AS FirstDate, MAX(ca.HistoryDate) AS LastDate
   FROM cc_actions_details AS d INNER JOIN cc_actions AS ca ON ca.HistoryId = d.HistoryId
   WHERE (ca.HistoryDate < $FromDate) OR (1 = 1 $DateCond)
   GROUP BY d.CCId) AS x ON x.CCId = t.CostId
SET t.PrevQty = x.PrevQty, t.MoveQty = x.MoveQty, t.FirstDate = x.FirstDate, t.LastDate = x.LastDate,
    t.ExecPrcnt = IF(t.Qty > 0, (x.PrevQty + x.MoveQty) * 100 / t.Qty, 0);
#<Loop>
DELETE FROM tmp_ccl;
INSERT INTO tmp_ccl (CostId, PrevQty, MoveQty, ExecPrcnt, FirstDate, LastDate)
SELECT ParentId, SUM(PrevQty), SUM(MoveQty), SUM(ExecPrcnt * Prcnt / 100), IFNULL(MIN(NULLIF(FirstDate, 0)), 0), MAX(LastDate)
FROM tmp_ccp WHERE (NodeLvl = $NODELVL) AND (ParentId > 0) GROUP BY ParentId;
UPDATE tmp_ccp AS t INNER JOIN tmp_ccl AS l ON l.CostId = t.CostId
SET t.PrevQty = l.PrevQty, t.MoveQty = l.MoveQty, t.ExecPrcnt = l.ExecPrcnt, t.FirstDate = l.FirstDate,
    t.LastDate = l.LastDate;
#</Loop>
-- Columns: code, name, planned quantity, previous, executed in the period, after the
-- period, execution percentage.
SELECT c.CostCode, c.CostName$LangChar AS CostName, c.Qty, t.PrevQty, t.MoveQty, t.PrevQty + t.MoveQty AS AfterQty,
       t.ExecPrcnt
FROM acc_ccenters AS c INNER JOIN tmp_ccp AS t ON t.CostId = c.CostId
WHERE (c.CostCode LIKE '$CostCode%') AND (c.CostCode <> '$CostCode')
ORDER BY c.CostCode
