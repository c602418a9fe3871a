-- Money and party lists that documents choose from: safes and bank accounts, expense
-- clients and their types, payment methods and card payments, the kinds of voucher
-- counter-parties, the voucher lines whose sums are the balances, the VAT slices' usage
-- columns, and the sales lists (taxes, additions, deductions, payment kinds, price lists,
-- customer types, sales regions). Every statement can run again on an existing database.

-- Safes and bank accounts of the branches. SafeType: 0 safe, 1 bank account, 2 sales
-- treasury, 3 petty cash. PrevFund is the opening balance; the counters number the
-- receipt and payment vouchers of each safe.
CREATE TABLE IF NOT EXISTS saf_safes (
  SafeId        INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  SafeCode      VARCHAR(15) NOT NULL DEFAULT '',
  SafeNameA     VARCHAR(60) NOT NULL DEFAULT '',
  SafeNameL     VARCHAR(60) NOT NULL DEFAULT '',
  SafeType      TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  BAccountType  INT NOT NULL DEFAULT 0,
  CreditLimit   DECIMAL(18,4) NOT NULL DEFAULT 0,
  BankId        INT NOT NULL DEFAULT 0,
  BranchId      SMALLINT(6) NOT NULL DEFAULT 0,
  IsSystem      TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  IsSales       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  InDocCounter  INT(10) UNSIGNED NOT NULL DEFAULT 0,
  OutDocCounter INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PrevFund      DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (SafeId),
  KEY IX_saf_safes_branch (BranchId, SafeType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The safe that takes a payment method's money in a branch.
CREATE TABLE IF NOT EXISTS admn_branche_safes (
  BranchId SMALLINT(6) NOT NULL DEFAULT 0,
  PmId     INT(10) UNSIGNED NOT NULL DEFAULT 0,
  SafeId   INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (BranchId, PmId),
  KEY IX_admn_branche_safes_safe (SafeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of expense clients; 0 and 1 are the system's own.
CREATE TABLE IF NOT EXISTS saf_clients_types (
  CTypeId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  CTypeCode  VARCHAR(15) NOT NULL DEFAULT '',
  CTypeNameA VARCHAR(60) NOT NULL DEFAULT '',
  CTypeNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (CTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Expense clients (the counter-parties of expense vouchers) with their opening balance.
CREATE TABLE IF NOT EXISTS saf_clients (
  ClientId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  ClientCode  VARCHAR(15) NOT NULL DEFAULT '',
  ClientNameA VARCHAR(60) NOT NULL DEFAULT '',
  ClientNameL VARCHAR(60) NOT NULL DEFAULT '',
  CTypeId     INT(10) UNSIGNED NOT NULL DEFAULT 0,
  IsSystem    TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  VatNo       VARCHAR(30) NOT NULL DEFAULT '',
  PrevFund    DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (ClientId),
  KEY IX_saf_clients_type (CTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Payment methods: 1 cash, 2 cheque, 3 transfer, 4 card, then the company's own.
-- UsageOptions bits: 1 sales, 2 safes, 4 banks. CEFACT_Code is the method's code in the
-- UN/CEFACT payment means list of electronic invoices.
CREATE TABLE IF NOT EXISTS saf_pay_methods (
  PmId         INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  PmCode       VARCHAR(15) NOT NULL DEFAULT '',
  PmNameA      VARCHAR(60) NOT NULL DEFAULT '',
  PmNameL      VARCHAR(60) NOT NULL DEFAULT '',
  IsSystem     TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  UsageOptions INT(10) UNSIGNED NOT NULL DEFAULT 0,
  MainType     INT NOT NULL DEFAULT 0,
  CEFACT_Code  INT NOT NULL DEFAULT 0,
  PRIMARY KEY (PmId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
ALTER TABLE saf_pay_methods ADD COLUMN IF NOT EXISTS CEFACT_Code INT NOT NULL DEFAULT 0;

-- Paper and card payments of vouchers and invoices: the bank account (a saf_safes row),
-- the transaction number, its date (day number) and amount.
CREATE TABLE IF NOT EXISTS bnk_cards_payments (
  CrdPaymentId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  CrdPaymentNo    VARCHAR(50) NOT NULL DEFAULT '',
  CrdPaymentDate  INT NOT NULL DEFAULT 0,
  CrdPaymentValue DECIMAL(18,4) NOT NULL DEFAULT 0,
  BankAccountId   INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PmId            INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CrdPaymentId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Kinds of voucher counter-parties; DontUse hides a kind from the choosers.
CREATE TABLE IF NOT EXISTS saf_otherside_types (
  OtherSideTypeId    INT(10) UNSIGNED NOT NULL DEFAULT 0,
  OtherSideTypeCode  VARCHAR(15) NOT NULL DEFAULT '',
  OtherSideTypeNameA VARCHAR(60) NOT NULL DEFAULT '',
  OtherSideTypeNameL VARCHAR(60) NOT NULL DEFAULT '',
  DontUse            TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (OtherSideTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One row per voucher line. A balance is the sum of ValueL x Effect over the rows of
-- documents that are not deleted; a deleted voucher keeps its rows with Effect 0.
CREATE TABLE IF NOT EXISTS docs_safes (
  DocId         BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  Idx           INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  SafeId        INT(10) UNSIGNED NOT NULL DEFAULT 0,
  OtherSideType INT NOT NULL DEFAULT 0,
  OtherSideId   INT NOT NULL DEFAULT 0,
  PmId          INT NOT NULL DEFAULT 1,
  CrdPaymentId  INT(10) UNSIGNED NOT NULL DEFAULT 0,
  CheckId       INT(10) UNSIGNED NOT NULL DEFAULT 0,
  Effect        SMALLINT(6) NOT NULL DEFAULT 0,
  CurrencyId    INT NOT NULL DEFAULT 1,
  ValueL        DECIMAL(18,4) NOT NULL DEFAULT 0,
  ValueF        DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsSales       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  IsSlave       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  SourceDoc     BIGINT(20) NOT NULL DEFAULT 0,
  CustName      VARCHAR(100) NOT NULL DEFAULT '',
  WorkerId      INT NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY IX_docs_safes_doc (DocId),
  KEY IX_docs_safes_safe_doc (SafeId, DocId),
  KEY IX_docs_safes_other (OtherSideType, OtherSideId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Where a VAT slice may be used, and the exemption reason that e-invoices carry.
ALTER TABLE glob_vat_slices ADD COLUMN IF NOT EXISTS UsedInSales TINYINT(1) UNSIGNED NOT NULL DEFAULT 1;
ALTER TABLE glob_vat_slices ADD COLUMN IF NOT EXISTS UsedInPurchases TINYINT(1) UNSIGNED NOT NULL DEFAULT 1;
ALTER TABLE glob_vat_slices ADD COLUMN IF NOT EXISTS `ReasonCode` char(50) NOT NULL default '';
ALTER TABLE glob_vat_slices ADD COLUMN IF NOT EXISTS `ReasonText` char(80) NOT NULL default '';

-- Taxes, additions and deductions of invoices. ValueFlag: 0 fixed amount, 1 percent of
-- the total, 2 of the net, 3 of the net with additions; DefValue the default amount or
-- percent. An addition's OwnerType: 0 a ledger account, 1 the supplier.
CREATE TABLE IF NOT EXISTS sal_inv_taxes (
  TaxId     INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  TaxCode   VARCHAR(15) NOT NULL DEFAULT '',
  TaxNameA  VARCHAR(60) NOT NULL DEFAULT '',
  TaxNameL  VARCHAR(60) NOT NULL DEFAULT '',
  ValueFlag TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  DefValue  DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsSystem  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (TaxId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sal_inv_adds (
  AddId     INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  AddCode   VARCHAR(15) NOT NULL DEFAULT '',
  AddNameA  VARCHAR(60) NOT NULL DEFAULT '',
  AddNameL  VARCHAR(60) NOT NULL DEFAULT '',
  ValueFlag TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  DefValue  DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsSystem  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  OwnerType TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (AddId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sal_inv_cuts (
  CutId     INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  CutCode   VARCHAR(15) NOT NULL DEFAULT '',
  CutNameA  VARCHAR(60) NOT NULL DEFAULT '',
  CutNameL  VARCHAR(60) NOT NULL DEFAULT '',
  ValueFlag TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  DefValue  DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsSystem  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CutId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The calculation types of additions and deductions (the ValueFlag values).
CREATE TABLE IF NOT EXISTS sal_inv_adds_flags (
  FlagId     INT(10) UNSIGNED NOT NULL DEFAULT 0,
  FlagNameA  VARCHAR(60) NOT NULL DEFAULT '',
  FlagNameL  VARCHAR(60) NOT NULL DEFAULT '',
  SystemOnly TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (FlagId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- How an invoice is paid: cash, credit, part.
CREATE TABLE IF NOT EXISTS sal_inv_pay_types (
  InvTypeId    INT(10) UNSIGNED NOT NULL DEFAULT 0,
  InvTypeCode  VARCHAR(15) NOT NULL DEFAULT '',
  InvTypeNameA VARCHAR(60) NOT NULL DEFAULT '',
  InvTypeNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (InvTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sal_price_lists (
  PListId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  PListCode  VARCHAR(15) NOT NULL DEFAULT '',
  PListNameA VARCHAR(60) NOT NULL DEFAULT '',
  PListNameL VARCHAR(60) NOT NULL DEFAULT '',
  IsSystem   TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (PListId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Customer and supplier types; CustMainType 1 customers, 2 suppliers.
CREATE TABLE IF NOT EXISTS sal_custs_types (
  CustTypeId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  CustTypeCode  VARCHAR(15) NOT NULL DEFAULT '',
  CustTypeNameA VARCHAR(60) NOT NULL DEFAULT '',
  CustTypeNameL VARCHAR(60) NOT NULL DEFAULT '',
  IsSystem      TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  CustMainType  INT(10) UNSIGNED NOT NULL DEFAULT 1,
  PRIMARY KEY (CustTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sale_sal_regions (
  SalRegionId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  SalRegionCode  VARCHAR(15) NOT NULL DEFAULT '',
  SalRegionNameA VARCHAR(60) NOT NULL DEFAULT '',
  SalRegionNameL VARCHAR(60) NOT NULL DEFAULT '',
  IsSystem       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (SalRegionId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
