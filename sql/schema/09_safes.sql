-- Safes and banks: cheques of voucher lines, the VAT record of a voucher, banks and the
-- kinds of bank accounts. Every statement can run again on an existing database.

-- A cheque of a voucher line. IsOurs: we issued it (drawn on BankAccountId, a saf_safes
-- row); otherwise BankName and the issuer (IssuerTypeId: 1 customer, 2 supplier, 3 worker,
-- 4 account) say whose it is. CheckState: 1 at the safe, 2 at the bank, 3 collected,
-- 4 rejected, 5 returned, 6 drawn, 7 drawn and returned to us.
CREATE TABLE IF NOT EXISTS bnk_checks (
  CheckId       INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  BankName      VARCHAR(100) NOT NULL DEFAULT '',
  CheckNo       VARCHAR(50) NOT NULL DEFAULT '',
  CheckDate     INT NOT NULL DEFAULT 0,
  CheckDueDate  INT NOT NULL DEFAULT 0,
  CurrencyId    INT NOT NULL DEFAULT 1,
  CheckValueL   DECIMAL(18,4) NOT NULL DEFAULT 0,
  CheckValueF   DECIMAL(18,4) NOT NULL DEFAULT 0,
  CheckState    TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  BankAccountId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  IssuerId      INT NOT NULL DEFAULT 0,
  IssuerTypeId  TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  IsOurs        TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  LocationType  INT NOT NULL DEFAULT 0,
  LocationId    INT NOT NULL DEFAULT 0,
  CheckBookId   INT NOT NULL DEFAULT 0,
  Done          TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  Deleted       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CheckId),
  KEY IX_bnk_checks_due (CheckDueDate)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The VAT a voucher's amount contains (at most one row per voucher); the voucher's
-- docs.InternalFlag is 1.
CREATE TABLE IF NOT EXISTS docs_safes_vat (
  Idx           INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId         BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  VatPercent    DECIMAL(17,4) UNSIGNED NOT NULL DEFAULT 0,
  VatValue      DECIMAL(17,4) UNSIGNED NOT NULL DEFAULT 0,
  SupplierTaxNo VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (Idx),
  KEY IX_docs_safes_vat_doc (DocId),
  CONSTRAINT FK_docs_safes_vat_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Banks of the company's bank accounts (saf_safes.BankId).
CREATE TABLE IF NOT EXISTS bnk_banks (
  Id        INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  Code      VARCHAR(15) NOT NULL DEFAULT '',
  NameA     VARCHAR(60) NOT NULL DEFAULT '',
  NameL     VARCHAR(60) NOT NULL DEFAULT '',
  AddressA  VARCHAR(100) NOT NULL DEFAULT '',
  AddressL  VARCHAR(100) NOT NULL DEFAULT '',
  RespNameA VARCHAR(60) NOT NULL DEFAULT '',
  RespNameL VARCHAR(60) NOT NULL DEFAULT '',
  Phone     VARCHAR(30) NOT NULL DEFAULT '',
  Fax       VARCHAR(30) NOT NULL DEFAULT '',
  Email     VARCHAR(60) NOT NULL DEFAULT '',
  Web       VARCHAR(60) NOT NULL DEFAULT '',
  IsSystem  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of bank accounts (current, savings ...).
CREATE TABLE IF NOT EXISTS bnk_bacc_types (
  Id    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  NameA VARCHAR(60) NOT NULL DEFAULT '',
  NameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
