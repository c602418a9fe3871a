-- The cost centres in code order: id, code, Arabic name, Latin name, value, used, code
-- length, sub-count, closed. $WhereCond is empty (all) or "WHERE (Closed=0)".
SELECT CostId, CostCode, CostNameA, CostNameL, `Value`, Used, CodeLen, SubCount, Closed
FROM acc_ccenters $WhereCond
ORDER BY CostCode
