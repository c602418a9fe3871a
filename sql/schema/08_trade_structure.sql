-- The sales structure: the levels a structure can have (jobs: 1 company, 2 sales region,
-- 3 branch, 4 supervisor, 5 salesman) and the structure types, each naming the job ids of
-- its levels in StructureIds ("12345"); the one type with IsActive=1 is the structure in
-- use. The nodes themselves are the rows of sale_sal_regions, admn_branches and
-- glob_workers.
CREATE TABLE IF NOT EXISTS sale_jobs (
  JobId    TINYINT UNSIGNED NOT NULL,
  JobNameA VARCHAR(30) NOT NULL DEFAULT '',
  JobNameL VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (JobId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sale_structure_types (
  Id           INT UNSIGNED NOT NULL,
  NameA        VARCHAR(60) NOT NULL DEFAULT '',
  NameL        VARCHAR(60) NOT NULL DEFAULT '',
  StructureIds VARCHAR(10) NOT NULL DEFAULT '',
  IsActive     TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
