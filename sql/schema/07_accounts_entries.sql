-- Accounts: journal entries. Every entry is a docs row (type 101) with one docs_acc_entry
-- row, its lines in acc_entry_det and the split of lines over cost centres in
-- acc_entry_det_cc. One signed value per line: a debit is negative, a credit positive.
-- Every statement can run on an existing database (upgrade) as well as on a new one.

-- Entry types (1 the opening entry, 2 a journal entry written by hand, others by posting).
CREATE TABLE IF NOT EXISTS acc_transtype (
  TransTypeId    TINYINT UNSIGNED NOT NULL,
  TransTypeNameA VARCHAR(60) NOT NULL DEFAULT '',
  TransTypeNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (TransTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The entry row of a journal entry document. Factor: local = foreign x Factor.
-- Number 1 is kept for the opening entry: the numbers the database gives start at 2.
CREATE TABLE IF NOT EXISTS docs_acc_entry (
  EntryId     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  EntryTypeId TINYINT UNSIGNED NOT NULL DEFAULT 2,
  IsForegin   TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  CurrencyId  INT UNSIGNED NOT NULL DEFAULT 1,
  Factor      DECIMAL(19,4) NOT NULL DEFAULT 1,
  DayCounter  INT UNSIGNED NOT NULL DEFAULT 0,
  DocId       BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (EntryId),
  UNIQUE KEY IX_docs_acc_entry_doc (DocId),
  KEY IX_docs_acc_entry_type (EntryTypeId)
) ENGINE=InnoDB AUTO_INCREMENT=2 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- A table made without the reservation: the server keeps any higher counter.
ALTER TABLE docs_acc_entry AUTO_INCREMENT=2;
-- Who typed the opening balances first and last, and when (a day number with the time).
ALTER TABLE docs_acc_entry ADD COLUMN IF NOT EXISTS CreatedBy SMALLINT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CreatedAt DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ModifiedBy SMALLINT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ModifiedAt DOUBLE NOT NULL DEFAULT 0;

-- Entry lines. An account that has lines cannot be deleted from the chart.
CREATE TABLE IF NOT EXISTS acc_entry_det (
  DetCounter INT UNSIGNED NOT NULL AUTO_INCREMENT,
  EntryId    INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId  INT UNSIGNED NOT NULL,
  Discrip    CHAR(120) DEFAULT NULL,
  ValueL     DECIMAL(19,4) NOT NULL DEFAULT 0,
  OrderIdx   INT NOT NULL DEFAULT 0,
  OtherAcc   INT NOT NULL DEFAULT 0,
  Reference  VARCHAR(100) NOT NULL DEFAULT '',
  DocId      BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (DetCounter),
  KEY IX_acc_entry_det_doc (DocId, OrderIdx),
  KEY IX_acc_entry_det_entry (EntryId),
  KEY IX_acc_entry_det_acc (AccountId),
  CONSTRAINT FK_acc_entry_det_acc FOREIGN KEY (AccountId) REFERENCES acc_dalil (AccountId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The split of an entry line over cost centres; removing the line removes its split.
CREATE TABLE IF NOT EXISTS acc_entry_det_cc (
  CostCounter INT UNSIGNED NOT NULL AUTO_INCREMENT,
  EntryId     INT UNSIGNED NOT NULL DEFAULT 0,
  CostId      INT UNSIGNED NOT NULL DEFAULT 0,
  Discrip     CHAR(120) DEFAULT NULL,
  ValueL      DECIMAL(19,4) NOT NULL DEFAULT 0,
  OrderIdx    INT NOT NULL DEFAULT 0,
  AccountId   INT UNSIGNED NOT NULL DEFAULT 0,
  DetCounter  INT UNSIGNED NOT NULL,
  DocId       BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CostCounter),
  KEY IX_acc_entry_det_cc_doc (DocId, DetCounter, OrderIdx),
  KEY IX_acc_entry_det_cc_cost (CostId),
  CONSTRAINT FK_acc_entry_det_cc_det FOREIGN KEY (DetCounter) REFERENCES acc_entry_det (DetCounter)
    ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Entry templates and their lines.
CREATE TABLE IF NOT EXISTS acc_templates (
  eTmpId      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  eTmpCode    VARCHAR(30) NOT NULL DEFAULT '',
  eTmpNameA   VARCHAR(100) NOT NULL DEFAULT '',
  eTmpNameL   VARCHAR(100) NOT NULL DEFAULT '',
  EntryTypeId TINYINT UNSIGNED NOT NULL DEFAULT 2,
  CurrencyId  INT UNSIGNED NOT NULL DEFAULT 1,
  Factor      DECIMAL(19,4) NOT NULL DEFAULT 1,
  PRIMARY KEY (eTmpId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The lines of a template; a template saved from an entry twice holds its lines twice, so
-- a line has an id of its own as its key (a Galera cluster replicates a row by its key).
CREATE TABLE IF NOT EXISTS acc_templates_det (
  DetId     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  eTmpId    INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  Discrip   CHAR(120) DEFAULT NULL,
  ValueL    DECIMAL(19,4) NOT NULL DEFAULT 0,
  OrderIdx  INT NOT NULL DEFAULT 0,
  PRIMARY KEY (DetId),
  KEY IX_acc_templates_det_tmp (eTmpId, OrderIdx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The user's financial statements (their items are kept with the statement editor's
-- tables); a system statement cannot be deleted.
CREATE TABLE IF NOT EXISTS acc_statements (
  StatementId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  StatementCode  VARCHAR(30) NOT NULL DEFAULT '',
  StatementNameA VARCHAR(100) NOT NULL DEFAULT '',
  StatementNameL VARCHAR(100) NOT NULL DEFAULT '',
  IsSystem       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (StatementId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Read-only views under the names that the chart, the cost centres and the opening balances
-- read: the ledger lines of entries that are not deleted with their entry's currency
-- (Value is the signed local value), the entry rows, and the cost-centre lines.
CREATE OR REPLACE VIEW acc_entry_details AS
  SELECT d.DetCounter, d.EntryId, d.AccountId, e.CurrencyId, d.ValueL AS `Value`, d.ValueL, d.OtherAcc,
         d.Discrip, d.Reference, d.OrderIdx, d.DocId, dc.DocDate, e.EntryTypeId
  FROM acc_entry_det AS d
  INNER JOIN docs_acc_entry AS e ON e.EntryId = d.EntryId
  INNER JOIN docs AS dc ON dc.DocId = d.DocId
  WHERE dc.Deleted = 0;

CREATE OR REPLACE VIEW acc_entry AS
  SELECT EntryId, EntryTypeId, IsForegin, CurrencyId, Factor, DayCounter, DocId FROM docs_acc_entry;

CREATE OR REPLACE VIEW acc_cost_details AS
  SELECT c.CostCounter, c.EntryId, c.CostId, c.AccountId, c.DetCounter, c.ValueL AS `Value`, c.ValueL, c.Discrip,
         c.OrderIdx, c.DocId, dc.DocDate
  FROM acc_entry_det_cc AS c
  INNER JOIN docs AS dc ON dc.DocId = c.DocId
  WHERE dc.Deleted = 0;
