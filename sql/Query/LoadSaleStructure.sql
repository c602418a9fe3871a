-- The sales structure of type $TypeId, one row per node of its tree, each row after its
-- parent: ItemId, NameA, NameL, BranchId, JobId, IsReal, OrdCode, Code, then for workers
-- PListId, PListIdMin, DiscountPerc, DeptLimit, AllowanceDays, SupervisorId, IsSystem.
-- Types: 1 every salesman under the company, 2 supervisors with their salesmen, 3 branches
-- above the supervisors, 4 sales regions above the branches.
-- OrdCode is the node's place: "01" the company, "02" the group of nodes that have no place
-- in the structure (a salesman without a supervisor, a supervisor of no existing branch, a
-- branch of no existing region); then one piece per level, a mark and the id in base 36 of
-- fixed width ("-" region, "." branch, ":" supervisor, "/" salesman), so that a node's code
-- begins with its parent's and no other node's code lies inside it.
-- A supervisor of every branch (0) stands under each branch, taking that branch as the
-- branch of what is added under him. $BranchCond limits workers and branches to the user's
-- branch and every branch; $BranchId is the user's branch, 0 for a user of every branch.
SELECT * FROM (
WITH
  wrk AS (SELECT WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, IsSupervisor, SupervisorId, PListId,
                 PListIdMin, DiscountPerc, DeptLimit, AllowanceDays, IsSystem
          FROM glob_workers WHERE (WtypeId=2) $BranchCond),
  sups AS (SELECT * FROM wrk WHERE IsSupervisor=1),
  men AS (SELECT * FROM wrk WHERE IsSupervisor=0),
  brs AS (SELECT BranchId, BranchCode, BranchNameA, BranchNameL, SalRegionId FROM admn_branches
          WHERE (BranchId>0) $BranchCond),
  rgs AS (SELECT SalRegionId, SalRegionCode, SalRegionNameA, SalRegionNameL FROM sale_sal_regions AS r
          WHERE ($BranchId=0) OR EXISTS (SELECT 1 FROM brs WHERE brs.SalRegionId=r.SalRegionId)),
  brn AS (SELECT b.BranchId, b.BranchCode, b.BranchNameA, b.BranchNameL,
                 IF($TypeId=4,
                    IF(r.SalRegionId IS NULL, CONCAT('02.', LPAD(CONV(b.BranchId, 10, 36), 3, '0')),
                       CONCAT('01-', LPAD(CONV(r.SalRegionId, 10, 36), 3, '0'), '.',
                              LPAD(CONV(b.BranchId, 10, 36), 3, '0'))),
                    CONCAT('01.', LPAD(CONV(b.BranchId, 10, 36), 3, '0'))) AS Ord
          FROM brs AS b LEFT JOIN rgs AS r ON r.SalRegionId=b.SalRegionId
          WHERE $TypeId IN (3, 4)),
  supn AS (SELECT s.*, s.BranchId AS NodeBranch, CONCAT('01:', LPAD(CONV(s.WorkerId, 10, 36), 4, '0')) AS Ord
           FROM sups AS s WHERE $TypeId=2
           UNION ALL
           SELECT s.*, bn.BranchId, CONCAT(bn.Ord, ':', LPAD(CONV(s.WorkerId, 10, 36), 4, '0'))
           FROM sups AS s INNER JOIN brn AS bn ON s.BranchId IN (0, bn.BranchId)
           UNION ALL
           SELECT s.*, s.BranchId, CONCAT('02:', LPAD(CONV(s.WorkerId, 10, 36), 4, '0'))
           FROM sups AS s
           WHERE ($TypeId IN (3, 4)) AND NOT EXISTS (SELECT 1 FROM brn WHERE s.BranchId IN (0, brn.BranchId))),
  mann AS (SELECT w.*, CONCAT('01/', LPAD(CONV(w.WorkerId, 10, 36), 4, '0')) AS Ord
           FROM wrk AS w WHERE $TypeId=1
           UNION ALL
           SELECT m.*, CONCAT(sn.Ord, '/', LPAD(CONV(m.WorkerId, 10, 36), 4, '0'))
           FROM men AS m INNER JOIN supn AS sn ON sn.WorkerId=m.SupervisorId
           WHERE $TypeId IN (2, 3, 4)
           UNION ALL
           SELECT m.*, CONCAT('02/', LPAD(CONV(m.WorkerId, 10, 36), 4, '0'))
           FROM men AS m
           WHERE ($TypeId IN (2, 3, 4)) AND NOT EXISTS (SELECT 1 FROM supn WHERE supn.WorkerId=m.SupervisorId))
SELECT 0 AS ItemId, JobNameA AS NameA, JobNameL AS NameL, $BranchId AS BranchId, 1 AS JobId, 0 AS IsReal,
       '01' AS OrdCode, '' AS Code, 0 AS PListId, 0 AS PListIdMin, 0 AS DiscountPerc, 0 AS DeptLimit,
       0 AS AllowanceDays, 0 AS SupervisorId, 0 AS IsSystem
FROM sale_jobs WHERE JobId=1
UNION ALL
SELECT 0, 'خارج الهيكل', 'Outside the structure', $BranchId, 1, 0, '02', '', 0, 0, 0, 0, 0, 0, 0
FROM DUAL
WHERE EXISTS (SELECT 1 FROM brn WHERE Ord LIKE '02%') OR EXISTS (SELECT 1 FROM supn WHERE Ord LIKE '02%')
   OR EXISTS (SELECT 1 FROM mann WHERE Ord LIKE '02%')
UNION ALL
SELECT SalRegionId, SalRegionNameA, SalRegionNameL, 0, 2, 0, CONCAT('01-', LPAD(CONV(SalRegionId, 10, 36), 3, '0')),
       SalRegionCode, 0, 0, 0, 0, 0, 0, 0
FROM rgs WHERE $TypeId=4
UNION ALL
SELECT BranchId, BranchNameA, BranchNameL, BranchId, 3, 0, Ord, BranchCode, 0, 0, 0, 0, 0, 0, 0
FROM brn
UNION ALL
SELECT WorkerId, WorkerNameA, WorkerNameL, NodeBranch, 4, 1, Ord, WorkerCode, PListId, PListIdMin, DiscountPerc,
       DeptLimit, AllowanceDays, SupervisorId, IsSystem
FROM supn
UNION ALL
SELECT WorkerId, WorkerNameA, WorkerNameL, BranchId, 5, 1, Ord, WorkerCode, PListId, PListIdMin, DiscountPerc,
       DeptLimit, AllowanceDays, SupervisorId, IsSystem
FROM mann
) AS t
ORDER BY CAST(OrdCode AS BINARY)
