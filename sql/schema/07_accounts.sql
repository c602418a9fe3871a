-- Accounts: the chart of accounts, the cost centres and the tables that link customers,
-- suppliers, document types, safes, deductions, additions, taxes and receivables clients
-- to their ledger accounts.
-- Every statement can run on an existing database (upgrade) as well as on a new one.

-- One row per account. OrderCode places the account in the tree: the parent's order code
-- followed by the account's own sequence, CodeLen digits long; ordering by it lists every
-- parent before its branch. A debit is negative and a credit positive (Value, PrevFund).
CREATE TABLE IF NOT EXISTS acc_dalil (
  AccountId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  AccountCode  VARCHAR(30) NOT NULL DEFAULT '',
  AccountNameA VARCHAR(50) NOT NULL DEFAULT '',
  AccountNameL VARCHAR(50) NOT NULL DEFAULT '',
  OrderCode    VARCHAR(30) NOT NULL DEFAULT '',
  `Value`      DECIMAL(19,4) NOT NULL DEFAULT 0,
  Used         TINYINT UNSIGNED NOT NULL DEFAULT 0,
  Nature       INT NOT NULL DEFAULT 0,
  CodeLen      TINYINT UNSIGNED NOT NULL DEFAULT 0,
  SubCount     SMALLINT UNSIGNED NOT NULL DEFAULT 0,
  CurId        INT UNSIGNED NOT NULL DEFAULT 1,
  PrevFund     DECIMAL(19,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (AccountId),
  KEY IX_acc_dalil_order (OrderCode),
  KEY IX_acc_dalil_code (AccountCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Cost centres: a tree like the chart, whose code is also its order code.
CREATE TABLE IF NOT EXISTS acc_ccenters (
  CostId     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  CostCode   VARCHAR(30) NOT NULL DEFAULT '',
  CostNameA  VARCHAR(50) NOT NULL DEFAULT '',
  CostNameL  VARCHAR(50) NOT NULL DEFAULT '',
  Used       TINYINT UNSIGNED NOT NULL DEFAULT 0,
  CodeLen    TINYINT UNSIGNED NOT NULL DEFAULT 0,
  SubCount   SMALLINT UNSIGNED NOT NULL DEFAULT 0,
  PrevFund   DOUBLE(17,4) NOT NULL DEFAULT 0,
  `Value`    DECIMAL(19,4) NOT NULL DEFAULT 0,
  Closed     TINYINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CostId),
  KEY IX_acc_ccenters_code (CostCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- A closed centre takes no new lines; Value is kept by the cost-centre window.
ALTER TABLE acc_ccenters ADD COLUMN IF NOT EXISTS `Value` DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Closed TINYINT UNSIGNED NOT NULL DEFAULT 0;

-- Account links: one row per linked item (and branch, where links are kept per branch).
-- A row whose account was deleted is dropped the next time it is read.
CREATE TABLE IF NOT EXISTS admn_acc_customer (
  CustId    INT UNSIGNED NOT NULL,
  BranchId  INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CustId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_acc_docs (
  DocTypeId INT UNSIGNED NOT NULL,
  BranchId  INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (DocTypeId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_acc_cuts (
  CutId     INT UNSIGNED NOT NULL,
  BranchId  INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CutId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_acc_adds (
  AddId     INT UNSIGNED NOT NULL,
  BranchId  INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (AddId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_acc_safe (
  SafeId    INT UNSIGNED NOT NULL,
  BranchId  INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (SafeId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_acc_safe_clients (
  ClientId  INT UNSIGNED NOT NULL,
  BranchId  INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (ClientId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_acc_taxes (
  TaxId     INT UNSIGNED NOT NULL,
  BranchId  INT UNSIGNED NOT NULL DEFAULT 0,
  AccountId INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (TaxId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
