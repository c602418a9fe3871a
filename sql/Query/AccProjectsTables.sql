-- The projects columns of the cost centres and the projects tables, added where they are
-- missing (the start-up step of the projects runs it; it changes nothing that exists).

ALTER TABLE acc_ccenters ADD COLUMN IF NOT EXISTS Prcnt INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Qty INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS StDate INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS EdDate INT NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS cc_contractors (
  ContractorId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ContractorCode  VARCHAR(30) NOT NULL DEFAULT '',
  ContractorNameA VARCHAR(50) NOT NULL DEFAULT '',
  ContractorNameL VARCHAR(50) NOT NULL DEFAULT '',
  PRIMARY KEY (ContractorId),
  UNIQUE KEY IX_cc_contractors_code (ContractorCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One recorded action (a day's executed works); HistoryDate is a day number.
CREATE TABLE IF NOT EXISTS cc_actions (
  HistoryId   INT UNSIGNED NOT NULL AUTO_INCREMENT,
  HistoryCode VARCHAR(30) NOT NULL DEFAULT '',
  HistoryDate INT NOT NULL DEFAULT 0,
  PRIMARY KEY (HistoryId),
  UNIQUE KEY IX_cc_actions_code (HistoryCode),
  KEY IX_cc_actions_date (HistoryDate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The lines of an action: the site (a cost centre), the executed quantity, the contractor.
-- The lines go with their action.
CREATE TABLE IF NOT EXISTS cc_actions_details (
  DetId        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  HistoryId    INT UNSIGNED NOT NULL DEFAULT 0,
  CCId         INT UNSIGNED NOT NULL DEFAULT 0,
  Qty          DECIMAL(19,4) NOT NULL DEFAULT 0,
  ContractorId INT UNSIGNED NOT NULL DEFAULT 0,
  Notes        VARCHAR(200) NOT NULL DEFAULT '',
  PRIMARY KEY (DetId),
  KEY IX_cc_actions_details_cc (CCId),
  KEY IX_cc_actions_details_history (HistoryId),
  CONSTRAINT FK_cc_actions_details_history FOREIGN KEY (HistoryId) REFERENCES cc_actions (HistoryId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
