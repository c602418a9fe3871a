-- Sales and purchases: the trading parties (customers and suppliers in one table), the
-- customers under discount slices, the sales header of every sale and purchase document and
-- its four side lists (deductions, additions, taxes, payments). Every statement can run
-- again on an existing database; the start-up runs this file on every start.

-- One row per party. CustMainType 1 customer, 2 supplier; IsCustomer/IsSupplier put the
-- party in the customer and supplier lists (a party may be both). BranchId 0 is a party of
-- every branch (suppliers always). Deleted 1 freezes the party; PrevFund is the opening
-- balance, credit minus debit (a party that owes is negative). CustGroups is a 64-bit mask
-- of customer groups; FullAddress the national address as JSON; CustomData name=value lines.
-- A code is a party's once within its main type and branch (a customer is looked up by code
-- in its branch): customers and suppliers, and customers of two branches, may share one.
CREATE TABLE IF NOT EXISTS sal_customers (
  CustId         INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  CustCode       VARCHAR(20) NOT NULL DEFAULT '',
  CustNameA      VARCHAR(100) NOT NULL DEFAULT '',
  CustNameL      VARCHAR(100) NOT NULL DEFAULT '',
  CustTypeId     INT(10) UNSIGNED NOT NULL DEFAULT 0,
  CustMainType   INT(10) UNSIGNED NOT NULL DEFAULT 1,
  BranchId       SMALLINT(6) NOT NULL DEFAULT 0,
  CustPhone      VARCHAR(30) NOT NULL DEFAULT '',
  CustFax        VARCHAR(30) NOT NULL DEFAULT '',
  CustEmail      VARCHAR(60) NOT NULL DEFAULT '',
  CustAddressA   VARCHAR(150) NOT NULL DEFAULT '',
  CustAddressL   VARCHAR(150) NOT NULL DEFAULT '',
  ContactPersonA VARCHAR(60) NOT NULL DEFAULT '',
  ContactPersonL VARCHAR(60) NOT NULL DEFAULT '',
  PListId        TINYINT(3) UNSIGNED NOT NULL DEFAULT 1,
  PListIdMin     TINYINT(3) UNSIGNED NOT NULL DEFAULT 1,
  DiscountPerc   DOUBLE NOT NULL DEFAULT 0,
  DeptLimit      DECIMAL(18,4) NOT NULL DEFAULT 0,
  AllowanceDays  INT(11) NOT NULL DEFAULT 0,
  IsConsignment  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  IsCustomer     TINYINT(1) UNSIGNED NOT NULL DEFAULT 1,
  IsSupplier     TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  Deleted        TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  IsSystem       TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  IdentityNo     VARCHAR(30) NOT NULL DEFAULT '',
  TaxFile        VARCHAR(30) NOT NULL DEFAULT '',
  RgnId          INT(10) UNSIGNED NOT NULL DEFAULT 1 COMMENT 'the sales region: sale_sal_regions.SalRegionId',
  CustGroups     BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  PersonalCode   INT(11) NOT NULL DEFAULT 0,
  SalesmanId     INT(11) NOT NULL DEFAULT 0,
  FullAddress    TEXT NOT NULL DEFAULT '',
  CustomData     TEXT NOT NULL DEFAULT '',
  PrevFund       DECIMAL(18,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (CustId),
  UNIQUE KEY UX_sal_customers_code (CustMainType, BranchId, CustCode),
  KEY IX_sal_customers_code (CustCode),
  KEY IX_sal_customers_branch (BranchId, CustMainType, CustTypeId),
  KEY IX_sal_customers_phone (CustPhone)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Customers whose discount follows the discount slices.
CREATE TABLE IF NOT EXISTS sal_custs_disc (
  CustId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CustId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The sales header: one row per sale or purchase document (opening-balance documents hold
-- one row per party). Effect moves the party's balance: a party's balance is the sum of
-- Effect x (CustomerDue - Paied) over the rows of documents not deleted. VatSlicId: 1 no
-- VAT, 2 mixed (each line its own), 3 the standard rate, any other one rate for the
-- invoice; VatSlicPercent is negative for 1 and 2. Dates are day numbers.
CREATE TABLE IF NOT EXISTS docs_sales (
  Idx               INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId             BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  DocTotal          DECIMAL(18,4) NOT NULL DEFAULT 0,
  SalesTax          DECIMAL(18,4) NOT NULL DEFAULT 0,
  DocDiscount       DECIMAL(18,4) NOT NULL DEFAULT 0,
  OtherDiscounts    DECIMAL(18,4) NOT NULL DEFAULT 0,
  DocCost           DECIMAL(18,4) NOT NULL DEFAULT 0,
  DocNet            DECIMAL(18,4) NOT NULL DEFAULT 0,
  Paied             DECIMAL(18,4) NOT NULL DEFAULT 0,
  Effect            SMALLINT(6) NOT NULL DEFAULT 0,
  CustId            INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ManId             INT(11) NOT NULL DEFAULT 0,
  PListId           TINYINT(3) UNSIGNED NOT NULL DEFAULT 1,
  OtherDate         INT(11) NOT NULL DEFAULT 0,
  PayDate           INT(11) NOT NULL DEFAULT 0,
  PayType           INT(11) NOT NULL DEFAULT 0,
  DiscountOver      DECIMAL(18,4) NOT NULL DEFAULT 0,
  VatValue          DECIMAL(18,4) NOT NULL DEFAULT 0,
  DocAddition       DECIMAL(18,4) NOT NULL DEFAULT 0,
  EffectedAddition  DECIMAL(18,4) NOT NULL DEFAULT 0,
  DocTotalAdditions DECIMAL(18,4) NOT NULL DEFAULT 0,
  CurrFactor        DECIMAL(18,4) NOT NULL DEFAULT 1,
  UseVat            TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  VatInPrice        TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  VatSlicPercent    DECIMAL(9,4) NOT NULL DEFAULT 0,
  VatSlicId         INT(11) NOT NULL DEFAULT 0,
  TruncDiscount     DECIMAL(18,4) NOT NULL DEFAULT 0,
  TotalDiscount     DECIMAL(18,4) NOT NULL DEFAULT 0,
  CashRecived       DECIMAL(18,4) NOT NULL DEFAULT 0,
  CashReturned      DECIMAL(18,4) NOT NULL DEFAULT 0,
  CustomerDue       DECIMAL(18,4) NOT NULL DEFAULT 0,
  CustName          VARCHAR(100) NOT NULL DEFAULT '',
  LoyaltyPoints     DECIMAL(18,4) NOT NULL DEFAULT 0,
  ActualVatPercent  DECIMAL(8,2) NOT NULL DEFAULT 0.00,
  PRIMARY KEY (Idx),
  KEY IX_docs_sales_doc (DocId),
  KEY IX_docs_sales_cust (CustId),
  KEY IX_docs_sales_cust_doc (CustId, DocId),
  KEY IX_docs_sales_man (ManId),
  KEY IX_docs_sales_man_doc (ManId, DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The side lists of a sales header: one row per master record whose value is not 0.
-- ItemValue is the amount the entry contributes; ValueFlag how it is valued (0 a fixed
-- amount, 1 a percent of the total, 2 of the net, 3 of the net with additions) and
-- ValuePerc its percent. An addition's OwnerType: 0 a ledger account, 1 the supplier.
CREATE TABLE IF NOT EXISTS docs_sales_cuts (
  Idx       INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId     BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  CutId     INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ItemValue DECIMAL(18,4) NOT NULL DEFAULT 0,
  ValueFlag TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  ValuePerc DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsSystem  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY IX_docs_sales_cuts_doc (DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS docs_sales_adds (
  Idx       INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId     BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  AddId     INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ItemValue DECIMAL(18,4) NOT NULL DEFAULT 0,
  ValueFlag TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  ValuePerc DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsSystem  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  OwnerType TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY IX_docs_sales_adds_doc (DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Tax 1 is the document's VAT, tax 2 its sales tax.
CREATE TABLE IF NOT EXISTS docs_sales_taxes (
  Idx       INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId     BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  TaxId     INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ItemValue DECIMAL(18,4) NOT NULL DEFAULT 0,
  ValueFlag TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  ValuePerc DECIMAL(18,4) NOT NULL DEFAULT 0,
  IsSystem  TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY IX_docs_sales_taxes_doc (DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- How a document was paid, per payment method (saf_pay_methods.PmId): ValueL the amount
-- in the local currency, ValueF in the payment's currency (ValueL x Factor).
CREATE TABLE IF NOT EXISTS docs_sales_payments (
  Idx     INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId   BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  PmId    INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ValueL  DECIMAL(18,4) NOT NULL DEFAULT 0,
  CurId   INT(11) NOT NULL DEFAULT 1,
  Factor  DECIMAL(18,4) NOT NULL DEFAULT 1,
  ValueF  DECIMAL(18,4) NOT NULL DEFAULT 0,
  Discrip VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (Idx),
  KEY IX_docs_sales_payments_doc (DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- 0 is the one "every branch" value: a party stored with -1 by an older program version is
-- a party of every branch.
UPDATE sal_customers SET BranchId=0 WHERE BranchId<0;
UPDATE glob_workers SET BranchId=0 WHERE BranchId<0;

-- The sales masters' slices: commission slices per branch and kind (MainType 0 collection,
-- 1 sales), customer discount slices per branch, debt-life slices of no branch; and the
-- customer groups. A slice list is saved whole: its rows are replaced in one transaction.
CREATE TABLE IF NOT EXISTS sal_comm_slices (
  sliceId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  SliceNameA VARCHAR(40) NOT NULL DEFAULT '',
  SliceNameL VARCHAR(40) NOT NULL DEFAULT '',
  MinPeriod  INT(11) NOT NULL DEFAULT 0,
  MaxPeriod  INT(11) NOT NULL DEFAULT 0,
  Commission DECIMAL(18,4) NOT NULL DEFAULT 0,
  CommType   TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  BranchId   INT(11) NOT NULL DEFAULT 0,
  MainType   TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (sliceId),
  KEY IX_sal_comm_slices_branch (BranchId, MainType)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sal_disc_slices (
  sliceId       INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  SliceNameA    VARCHAR(40) NOT NULL DEFAULT '',
  SliceNameL    VARCHAR(40) NOT NULL DEFAULT '',
  SliceMinValue INT(11) NOT NULL DEFAULT 0,
  SliceMaxValue INT(11) NOT NULL DEFAULT 0,
  Perc          FLOAT NOT NULL DEFAULT 0,
  BranchId      INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (sliceId),
  KEY IX_sal_disc_slices_branch (BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sal_debt_life (
  sliceId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  SliceNameA VARCHAR(40) NOT NULL DEFAULT '',
  SliceNameL VARCHAR(40) NOT NULL DEFAULT '',
  MinPeriod  INT(11) NOT NULL DEFAULT 0,
  MaxPeriod  INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (sliceId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS sal_custs_groups (
  GroupId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  GroupCode  VARCHAR(10) NOT NULL DEFAULT '',
  GroupNameA VARCHAR(50) NOT NULL DEFAULT '',
  GroupNameL VARCHAR(50) NOT NULL DEFAULT '',
  Deleted    TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  CustType   TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (GroupId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The day records of the branches' end of day: one row per approval of a salesman's or
-- cashier's sales (MainType 3) or a purchase man's purchases (4) up to a date. Its id is the
-- day counter that the approved documents carry in docs.DayCounter.
CREATE TABLE IF NOT EXISTS sal_day_records (
  DayId    INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  MainType TINYINT(3) UNSIGNED NOT NULL DEFAULT 3,
  BranchId SMALLINT(6) NOT NULL DEFAULT 0,
  ManId    INT(11) NOT NULL DEFAULT 0,
  ToDate   INT(11) NOT NULL DEFAULT 0,
  UserId   SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0,
  UserTime DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (DayId),
  KEY IX_sal_day_records_branch (BranchId, MainType, ManId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Collection commissions of salesmen: one row per collected document, approved by the
-- commission approval and marked CommPosted = 1 once it reached the ledger.
CREATE TABLE IF NOT EXISTS docs_comm_collect (
  Idx        INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId      BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ManId      INT(11) NOT NULL DEFAULT 0,
  MainType   TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  SliceId    INT(10) UNSIGNED NOT NULL DEFAULT 0,
  BaseValue  DECIMAL(18,4) NOT NULL DEFAULT 0,
  CommValue  DECIMAL(18,4) NOT NULL DEFAULT 0,
  CommPosted TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  UNIQUE KEY UX_docs_comm_collect (DocId, MainType),
  KEY IX_docs_comm_collect_man (ManId, CommPosted)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The documents of one day record are found by their day counter.
CREATE INDEX IF NOT EXISTS IX_docs_day ON docs (DayCounter);

-- The VAT categories the program itself relies on (no VAT, mixed, standard) are system rows:
-- the categories window edits only the others. Runs at every start: rows 1 to 3 are always
-- the system's.
ALTER TABLE glob_vat_slices ADD COLUMN IF NOT EXISTS IsSystem TINYINT(1) UNSIGNED NOT NULL DEFAULT 0;
UPDATE glob_vat_slices SET IsSystem=1 WHERE (VatSlicId IN (1, 2, 3)) AND (IsSystem=0);
