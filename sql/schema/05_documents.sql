-- Document framework: document types and their counters per branch, the header row of
-- every document, its tracking rows, the program versions that wrote documents, and the
-- small global lists that documents refer to (flags, VAT slices, report types). Every
-- statement can run on an existing database (upgrade) as well as on a new one.

-- Document types: the id's hundreds give the main type (the module). Option sets are
-- 32-bit words; effects are -1, 0, 1 or 100; CounterType: 0 per type, 1 per store or safe,
-- 2 per branch (admn_doc_types_branch), 3 per salesman, 4 other.
CREATE TABLE IF NOT EXISTS admn_doc_types (
  DocTypeId    SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  DocTypeCode  VARCHAR(20) NOT NULL DEFAULT '',
  DocTypeNameA VARCHAR(100) NOT NULL DEFAULT '',
  DocTypeNameL VARCHAR(100) NOT NULL DEFAULT '',
  MainType     TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  ShowOptions  INT(10) UNSIGNED NOT NULL DEFAULT 0,
  MoneyOptions INT(10) UNSIGNED NOT NULL DEFAULT 0,
  GridOptions  INT(10) UNSIGNED NOT NULL DEFAULT 0,
  OtherOptions INT(10) UNSIGNED NOT NULL DEFAULT 0,
  CustEffect   SMALLINT(6) NOT NULL DEFAULT 0,
  StoreEffect  SMALLINT(6) NOT NULL DEFAULT 0,
  DependentOn  SMALLINT(6) NOT NULL DEFAULT 0,
  RepId        INT(10) UNSIGNED NOT NULL DEFAULT 0,
  RepId2       INT(10) UNSIGNED NOT NULL DEFAULT 0,
  DocNumId     SMALLINT(6) NOT NULL DEFAULT 0,
  Collateral   TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  DocNoFormat  VARCHAR(50) NOT NULL DEFAULT '',
  DocCounter   INT(10) UNSIGNED NOT NULL DEFAULT 0,
  CounterType  INT DEFAULT 0,
  IsSystem     TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  Hidden       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  MoreData     TEXT NULL,
  CustomFlds   TEXT NULL,
  PRIMARY KEY (DocTypeId),
  KEY IX_admn_doc_types_main (MainType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The last number given per counter type and branch (types counted per branch).
CREATE TABLE IF NOT EXISTS admn_doc_types_branch (
  DocTypeId  SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  BranchId   SMALLINT(6) NOT NULL DEFAULT 0,
  DocCounter INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (DocTypeId, BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Program versions that wrote documents; a document row keeps the id of its version.
CREATE TABLE IF NOT EXISTS admn_exe (
  ExeVerId INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  ExeName  VARCHAR(60) NOT NULL DEFAULT '',
  ExeVer   VARCHAR(30) NOT NULL DEFAULT '',
  PRIMARY KEY (ExeVerId),
  KEY IX_admn_exe_name (ExeName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The header row of every document. DocDate is a day number (day 0 = 1899-12-30), DocTime
-- the day number with the time of day as fraction; Posted: 0 open, 2 semi-posted (the day
-- record in DayCounter), 1 posted. A posted or deleted row is never updated. The reports
-- of a kind of document in a branch and period read IX_docs_main_branch_date.
CREATE TABLE IF NOT EXISTS docs (
  DocId                BIGINT(20) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocTypeId            SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  MainType             TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  DocCode              VARCHAR(15) NOT NULL DEFAULT '',
  DocDate              INT(11) NOT NULL DEFAULT 0,
  DocTime              DOUBLE NOT NULL DEFAULT 0,
  DocDateStr           VARCHAR(19) NOT NULL DEFAULT '',
  DocPaperNo           VARCHAR(30) NOT NULL DEFAULT '',
  DocNotes             TEXT NULL,
  OtherDocId           BIGINT(20) NOT NULL DEFAULT 0,
  StoreId              INT(11) NOT NULL DEFAULT 0,
  SafeId               INT(11) NOT NULL DEFAULT 0,
  BranchId             SMALLINT(6) NOT NULL DEFAULT 0,
  UserId               SMALLINT(5) UNSIGNED DEFAULT 0,
  FlagId               INT(10) UNSIGNED NOT NULL DEFAULT 0,
  DocEffect            SMALLINT(6) NOT NULL DEFAULT 0,
  IsSystem             TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  Printed              TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  Posted               TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  Deleted              TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  DayCounter           INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ExeVerId             INT(10) UNSIGNED NOT NULL DEFAULT 0,
  InternalFlag         BIGINT(20) NOT NULL DEFAULT 0,
  DocGUID              VARCHAR(38) NOT NULL DEFAULT '',
  DocIntegrationResult TEXT NOT NULL,
  DocCustomData        TEXT NOT NULL,
  CustomFldsValue      TEXT NULL,
  PRIMARY KEY (DocId),
  KEY IX_docs_type_branch (DocTypeId, BranchId, DocId),
  KEY IX_docs_date (DocDate),
  KEY IX_docs_main_branch_date (MainType, BranchId, DocDate),
  KEY IX_docs_other (OtherDocId),
  KEY IX_docs_guid (DocGUID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per action on a stored document (1 new, 2 update, 3 delete, 4 printed,
-- 5 print mark removed, 6 posted); ActionTime is a day number with fraction.
CREATE TABLE IF NOT EXISTS docs_tracking (
  Idx         BIGINT(20) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId       BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  UserId      INT(11) NOT NULL DEFAULT 0,
  ActionId    TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  ActionTime  DOUBLE NOT NULL DEFAULT 0,
  MachineName CHAR(30) DEFAULT '',
  PRIMARY KEY (Idx),
  KEY IX_docs_tracking_doc (DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Document flags: markers the user puts on documents.
CREATE TABLE IF NOT EXISTS glob_flags (
  FlagId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  FlagCode  VARCHAR(20) NOT NULL DEFAULT '',
  FlagNameA VARCHAR(60) NOT NULL DEFAULT '',
  FlagNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (FlagId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- VAT slices; the slice of code 'S' is the standard rate (the default VAT of documents).
-- VatSlicPercent is a percent with four decimals.
CREATE TABLE IF NOT EXISTS glob_vat_slices (
  VatSlicId      INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  VatSlicCode    VARCHAR(10) NOT NULL DEFAULT '',
  VatSlicNameA   VARCHAR(60) NOT NULL DEFAULT '',
  VatSlicNameL   VARCHAR(60) NOT NULL DEFAULT '',
  VatSlicPercent DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsUsed         TINYINT(1) UNSIGNED NOT NULL DEFAULT 1,
  PRIMARY KEY (VatSlicId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of report designs (a design's RepTypeId).
CREATE TABLE IF NOT EXISTS admn_rep_types (
  RepTypeId    INT NOT NULL,
  RepTypeNameA VARCHAR(100) NOT NULL DEFAULT '',
  RepTypeNameL VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (RepTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Workers read by the cached workers list: supervisors and the system's own workers.
ALTER TABLE glob_workers ADD COLUMN IF NOT EXISTS SupervisorId INT NOT NULL DEFAULT 0;
ALTER TABLE glob_workers ADD COLUMN IF NOT EXISTS IsSupervisor TINYINT NOT NULL DEFAULT 0;

-- One row per marked transaction (a document saved or deleted, a posting run, an item
-- saved), written inside it just before COMMIT. When the answer to a COMMIT is lost with
-- the connection, the row tells on a new connection whether the server committed. Rows
-- older than a week go at start-up.
CREATE TABLE IF NOT EXISTS docs_commit_marks (
  Token    CHAR(36) NOT NULL,
  MarkTime DATETIME NOT NULL,
  PRIMARY KEY (Token),
  KEY IX_docs_commit_marks_time (MarkTime)
) ENGINE=InnoDB DEFAULT CHARSET=ascii;
