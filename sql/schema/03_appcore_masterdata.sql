-- Application core: the master data kept by the single-table editors of the core: the
-- currencies, the kinds of workers and the workers. Every statement can run on an
-- existing database (upgrade) as well as on a new one.

-- Currencies. Factor is the exchange rate with four decimals (10000 = 1.0); system
-- currencies (the local one) keep their code and rate.
CREATE TABLE IF NOT EXISTS glob_currency (
  CurId    INT NOT NULL AUTO_INCREMENT,
  CurCode  VARCHAR(10) NOT NULL,
  CurNameA VARCHAR(30) NOT NULL DEFAULT '',
  CurNameL VARCHAR(30) NOT NULL DEFAULT '',
  Factor   BIGINT NOT NULL DEFAULT 10000,
  IsSystem TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (CurId),
  UNIQUE KEY glob_currency_code (CurCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of workers (salesmen, purchase men, cashiers ...).
CREATE TABLE IF NOT EXISTS glob_wtypes (
  WtypeId    INT NOT NULL AUTO_INCREMENT,
  WtypeCode  VARCHAR(10) NOT NULL,
  WtypeNameA VARCHAR(30) NOT NULL DEFAULT '',
  WtypeNameL VARCHAR(30) NOT NULL DEFAULT '',
  IsSystem   TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (WtypeId),
  UNIQUE KEY glob_wtypes_code (WtypeCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Workers by kind and branch; purchase men carry their price lists and limits.
CREATE TABLE IF NOT EXISTS glob_workers (
  WorkerId      INT NOT NULL AUTO_INCREMENT,
  WorkerCode    VARCHAR(10) NOT NULL,
  WorkerNameA   VARCHAR(30) NOT NULL DEFAULT '',
  WorkerNameL   VARCHAR(30) NOT NULL DEFAULT '',
  BranchId      INT NOT NULL DEFAULT 0,
  WtypeId       INT NOT NULL DEFAULT 1,
  IsSystem      TINYINT NOT NULL DEFAULT 0,
  PListId       INT NOT NULL DEFAULT 0,
  PListIdMin    INT NOT NULL DEFAULT 0,
  DiscountPerc  DECIMAL(18,4) NOT NULL DEFAULT 0,
  DeptLimit     DECIMAL(18,4) NOT NULL DEFAULT 0,
  AllowanceDays INT NOT NULL DEFAULT 0,
  PRIMARY KEY (WorkerId),
  UNIQUE KEY glob_workers_code (WorkerCode),
  KEY glob_workers_type (WtypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
