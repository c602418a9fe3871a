-- E-invoicing: the units (invoicing devices) of the branches. Every data column holds
-- Base64 of a JSON object in UTF-8; private keys and secrets inside are sealed under a key
-- that stays on the workstations. UnitName is the copy of the unit's name that lists show
-- (its first 20 characters), unique. A branch's units go with the branch. The start-up
-- upgrade of e-invoicing runs the same text on an existing database.

CREATE TABLE IF NOT EXISTS zatca_egs_data (
  Idx          INT(10) NOT NULL AUTO_INCREMENT,
  BranchId     SMALLINT(6) NOT NULL DEFAULT 0,
  UnitName     VARCHAR(20) NOT NULL DEFAULT '',
  UnitAddress  TEXT NOT NULL,
  UnitData     TEXT NOT NULL,
  Developer    TEXT NULL,
  Simulation   TEXT NULL,
  Production   TEXT NULL,
  UnitSettings TEXT NOT NULL,
  PRIMARY KEY (Idx),
  UNIQUE KEY UnitName (UnitName),
  KEY BranchId (BranchId),
  CONSTRAINT FK_zatca_egs_data_branch FOREIGN KEY (BranchId) REFERENCES admn_branches (BranchId)
    ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
