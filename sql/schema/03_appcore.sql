-- Application core: settings, users and roles, windows and their rights, texts of windows
-- and messages, report rows and grid layouts, user data limits, id counters, local log.
-- Every statement can run on an existing database (upgrade) as well as on a new one.

CREATE TABLE IF NOT EXISTS admn_settings (
  SettingId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  SettingName  VARCHAR(100) NOT NULL,
  SettingValue TEXT NULL,
  PRIMARY KEY (SettingId),
  UNIQUE KEY UX_admn_settings_name (SettingName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The upgrades the database has had: one row per program build and start-up step that
-- finished its job on it (a start of the same build skips that step).
CREATE TABLE IF NOT EXISTS admn_upgrade_marks (
  Mark   CHAR(40) NOT NULL,
  DoneAt DATETIME NOT NULL,
  PRIMARY KEY (Mark)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Roles: the role id is the position of the character of the role in admn_forms.Rules.
CREATE TABLE IF NOT EXISTS admn_rules (
  RuleId    INT UNSIGNED NOT NULL,
  RuleNameA VARCHAR(60) NOT NULL DEFAULT '',
  RuleNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (RuleId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- UserPassword holds the hex PBKDF2-HMAC-SHA256 hash of the password with a salt of its own
-- salt (UserSalt, hex); the typed password is never stored.
CREATE TABLE IF NOT EXISTS admn_users (
  UserId       SMALLINT UNSIGNED NOT NULL AUTO_INCREMENT,
  UserName     VARCHAR(50) NOT NULL,
  UserPassword VARCHAR(128) NOT NULL DEFAULT '',
  UserSalt     VARCHAR(64) NOT NULL DEFAULT '',
  RuleId       INT UNSIGNED NOT NULL DEFAULT 0,
  BranchId     INT UNSIGNED NOT NULL DEFAULT 0,
  UserRealName VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (UserId),
  UNIQUE KEY UX_admn_users_name (UserName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Windows: Rules holds one rights character per role (position n = role n).
CREATE TABLE IF NOT EXISTS admn_forms (
  FormId    INT NOT NULL,
  ModuleId  INT NOT NULL DEFAULT 0,
  FormClass VARCHAR(100) NOT NULL DEFAULT '',
  FormNameA VARCHAR(150) NOT NULL DEFAULT '',
  FormNameL VARCHAR(150) NOT NULL DEFAULT '',
  Rules     VARCHAR(255) NOT NULL DEFAULT '',
  CanShow   TINYINT NOT NULL DEFAULT 1,
  FormType  INT NOT NULL DEFAULT 0,
  PRIMARY KEY (FormId),
  KEY IX_admn_forms_class (FormClass)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Messages: FormId 0 holds the general texts, other ids the own messages of a window.
CREATE TABLE IF NOT EXISTS admn_msgs (
  MsgId    VARCHAR(100) NOT NULL,
  FormId   INT NOT NULL DEFAULT 0,
  MsgTextA TEXT NULL,
  MsgTextL TEXT NULL,
  PRIMARY KEY (FormId, MsgId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Texts of the controls of a window per language (0 Arabic, 1 Latin). The column order is
-- the one the window-text saver inserts in.
CREATE TABLE IF NOT EXISTS admn_ctrls (
  FormId    INT NOT NULL,
  CtrlName  VARCHAR(150) NOT NULL,
  Lang      TINYINT NOT NULL,
  CtrlValue TEXT NULL,
  PRIMARY KEY (FormId, Lang, CtrlName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_rep (
  RepId        INT NOT NULL AUTO_INCREMENT,
  RepCode      VARCHAR(20) NOT NULL DEFAULT '',
  RepNameA     VARCHAR(100) NOT NULL DEFAULT '',
  RepNameL     VARCHAR(100) NOT NULL DEFAULT '',
  IsSystem     TINYINT NOT NULL DEFAULT 0,
  RepTypeId    INT NOT NULL DEFAULT 0,
  RepSubTypeId INT NOT NULL DEFAULT 0,
  RepData      LONGBLOB NULL,
  PRIMARY KEY (RepId),
  KEY IX_admn_rep_type (RepTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The report design of a window: window id, then report id.
CREATE TABLE IF NOT EXISTS admn_forms_reps (
  FormId INT NOT NULL,
  RepId  INT NOT NULL,
  PRIMARY KEY (FormId, RepId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Page layout and columns of the report grid of a window (GridId from the name of the grid).
CREATE TABLE IF NOT EXISTS glob_reps_formats (
  FormId     INT NOT NULL,
  GridId     INT NOT NULL,
  PageOrient TINYINT NOT NULL DEFAULT 0,
  PageWidth  DOUBLE NOT NULL DEFAULT 0,
  PageHeight DOUBLE NOT NULL DEFAULT 0,
  tm         DOUBLE NOT NULL DEFAULT 0,
  bm         DOUBLE NOT NULL DEFAULT 0,
  lm         DOUBLE NOT NULL DEFAULT 0,
  rm         DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (FormId, GridId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS glob_reps_grids (
  FormId     INT NOT NULL,
  GridId     INT NOT NULL,
  ColIndx    INT NOT NULL,
  ColPos     INT NOT NULL DEFAULT 0,
  ColVisible TINYINT NOT NULL DEFAULT 1,
  ColWidth   DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (FormId, GridId, ColIndx)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of user data limits (stores, safes, banks ...) and the records a user may use.
CREATE TABLE IF NOT EXISTS admn_user_data_types (
  DataTypeId    INT UNSIGNED NOT NULL,
  DataTypeCode  VARCHAR(20) NOT NULL DEFAULT '',
  DataTypeNameA VARCHAR(60) NOT NULL DEFAULT '',
  DataTypeNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (DataTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_users_data (
  UserId     SMALLINT UNSIGNED NOT NULL,
  DataTypeId INT UNSIGNED NOT NULL,
  DataId     INT UNSIGNED NOT NULL,
  PRIMARY KEY (UserId, DataTypeId, DataId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Counters of new ids and codes shared by the workstations: one row per table, field and
-- prefix, advanced atomically inside the saving transaction.
CREATE TABLE IF NOT EXISTS admn_id_counters (
  CounterKey VARCHAR(190) NOT NULL,
  LastValue  BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (CounterKey)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The optional command log of this workstation: id is the statement kind plus one.
CREATE TABLE IF NOT EXISTS admn_local_commands (
  CmdSeq     BIGINT NOT NULL AUTO_INCREMENT,
  id         INT NOT NULL,
  SqlCommand LONGBLOB NULL,
  InWait     TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (CmdSeq),
  KEY IX_admn_local_commands_wait (InWait)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Names of the report field ids by main type (IdNameA / IdNameL).
CREATE TABLE IF NOT EXISTS admn_rep_ids (
  Id       INT NOT NULL,
  MainType INT NOT NULL DEFAULT 0,
  IdNameA  VARCHAR(100) NOT NULL DEFAULT '',
  IdNameL  VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (Id),
  KEY IX_admn_rep_ids_type (MainType, Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The printers a document type prints to, per branch, with copies and report design.
CREATE TABLE IF NOT EXISTS admn_doc_printers (
  id         INT NOT NULL AUTO_INCREMENT,
  DocTypeId  INT NOT NULL DEFAULT 0,
  PrntUsed   TINYINT NOT NULL DEFAULT 1,
  PrntName   VARCHAR(255) NOT NULL DEFAULT '',
  PrntCopies INT NOT NULL DEFAULT 1,
  RepId      INT NOT NULL DEFAULT 0,
  IsRepeat   TINYINT(1) NOT NULL DEFAULT 0,
  BranchId   INT NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY IX_admn_doc_printers_type (BranchId, DocTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
