-- Application core: the database's identity, the company and its branches, the program's
-- modules and the global name lists. Every statement can run on an existing database
-- (upgrade) as well as on a new one.

-- The identity of the database: column 1 is the database version, column 2 the product
-- word; the log-in compares both with the program's.
CREATE TABLE IF NOT EXISTS admn_db_info (
  InfoId    INT UNSIGNED NOT NULL,
  DbVer     VARCHAR(20) NOT NULL DEFAULT '',
  ProductId VARCHAR(40) NOT NULL DEFAULT '',
  CreatedAt DATETIME NULL,
  PRIMARY KEY (InfoId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS admn_modules (
  ModuleId    INT NOT NULL,
  ModuleNameA VARCHAR(60) NOT NULL DEFAULT '',
  ModuleNameL VARCHAR(60) NOT NULL DEFAULT '',
  CanShow     TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (ModuleId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Small lists of names grouped by main type (document main types, item natures ...).
CREATE TABLE IF NOT EXISTS admn_names (
  MainType INT NOT NULL,
  Id       INT NOT NULL,
  NameA    VARCHAR(100) NOT NULL DEFAULT '',
  NameL    VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (MainType, Id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The one company record of the database.
CREATE TABLE IF NOT EXISTS admn_company (
  CompanyId        INT NOT NULL,
  CompanyCode      VARCHAR(20) NOT NULL DEFAULT '',
  CompanyNameA     VARCHAR(60) NOT NULL DEFAULT '',
  CompanyNameL     VARCHAR(60) NOT NULL DEFAULT '',
  CompanyActivityA VARCHAR(60) NOT NULL DEFAULT '',
  CompanyActivityL VARCHAR(60) NOT NULL DEFAULT '',
  CompanyAddressA  VARCHAR(80) NOT NULL DEFAULT '',
  CompanyAddressL  VARCHAR(80) NOT NULL DEFAULT '',
  CompanyPhone     VARCHAR(20) NOT NULL DEFAULT '',
  CompanyFax       VARCHAR(20) NOT NULL DEFAULT '',
  CompanyWeb       VARCHAR(60) NOT NULL DEFAULT '',
  CompanyEmail     VARCHAR(60) NOT NULL DEFAULT '',
  CompanyNo        VARCHAR(20) NOT NULL DEFAULT '',
  TaxFile          VARCHAR(20) NOT NULL DEFAULT '',
  FullAddress      TEXT NOT NULL,
  LogoSize         INT NOT NULL DEFAULT 0,
  LogoExt          VARCHAR(5) NOT NULL DEFAULT '',
  CompanyLogo      MEDIUMBLOB NULL,
  CustomFlds       TEXT NOT NULL,
  IsSystem         TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (CompanyId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Branches; the row of BranchId 0 stands for the company as a whole.
CREATE TABLE IF NOT EXISTS admn_branches (
  BranchId        SMALLINT(6) NOT NULL DEFAULT 0,
  BranchCode      VARCHAR(20) NOT NULL DEFAULT '',
  BranchNameA     VARCHAR(40) NOT NULL DEFAULT '',
  BranchNameL     VARCHAR(40) NOT NULL DEFAULT '',
  BranchActivityA VARCHAR(60) NOT NULL DEFAULT '',
  BranchActivityL VARCHAR(60) NOT NULL DEFAULT '',
  BranchAddressA  VARCHAR(80) NOT NULL DEFAULT '',
  BranchAddressL  VARCHAR(80) NOT NULL DEFAULT '',
  BranchPhone     VARCHAR(20) NOT NULL DEFAULT '',
  BranchFax       VARCHAR(20) NOT NULL DEFAULT '',
  BranchWeb       VARCHAR(30) NOT NULL DEFAULT '',
  BranchEmail     VARCHAR(30) NOT NULL DEFAULT '',
  BranchCR        VARCHAR(11) NULL,
  TaxFile         VARCHAR(20) NOT NULL DEFAULT '',
  SalRegionId     TINYINT(3) UNSIGNED DEFAULT 1,
  DefCustomer     INT(11) NOT NULL DEFAULT 0,
  FullAddress     TEXT NOT NULL,
  IsSystem        TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  LogoSize        INT(11) NOT NULL DEFAULT 0,
  LogoExt         VARCHAR(5) NOT NULL DEFAULT '',
  BranchLogo      MEDIUMBLOB NULL,
  CustomFlds      TEXT NOT NULL,
  PRIMARY KEY (BranchId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Pictures of a branch (logos of reports and documents), found by their image code.
CREATE TABLE IF NOT EXISTS `admn_branche_images` (  `Id` int(10) unsigned NOT NULL auto_increment,  `BranchId` smallint(6) NOT NULL default '0',  `ImgCode` int(11) NOT NULL default '0',  `ImgSize` int(11) NOT NULL default '0',  `ImgExt` varchar(5) NOT NULL default '',  `ImgData` mediumblob,  PRIMARY KEY  (`Id`),  UNIQUE KEY `UniqueCode` (`BranchId`,`ImgCode`),  KEY `BranchId` (`BranchId`),  CONSTRAINT `0_111147` FOREIGN KEY (`BranchId`) REFERENCES `admn_branches`   (`BranchId`) ON DELETE CASCADE ON UPDATE CASCADE) ENGINE=InnoDB;
