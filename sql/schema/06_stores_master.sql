-- Stores master data kept by the item and store windows: the store's address, phone, fax,
-- keeper and kind (Service 0 a real store; CustId 1 the company's own store, above 1 a
-- consignment store held at that customer), the system marks of units, categories and
-- stores (a system record cannot be deleted), whether a property shows as a column in
-- documents, and the label designs of barcode printing.
-- Every statement can run on an existing database (upgrade) as well as on a new one; the
-- start-up step runs this file again.

ALTER TABLE stor_stores
  ADD COLUMN IF NOT EXISTS StoreAddressA VARCHAR(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS StoreAddressL VARCHAR(100) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS StorePhone VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS StoreFax VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS KeeperId INT UNSIGNED NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS IsSystem TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Service TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CustId INT UNSIGNED NOT NULL DEFAULT 1,
  ADD INDEX IF NOT EXISTS IX_stor_stores_branch (BranchId);

ALTER TABLE stor_units
  ADD COLUMN IF NOT EXISTS IsSystem TINYINT NOT NULL DEFAULT 0;

ALTER TABLE stor_cats
  ADD COLUMN IF NOT EXISTS IsSystem TINYINT NOT NULL DEFAULT 0;

ALTER TABLE stor_props
  ADD COLUMN IF NOT EXISTS ShowInDocs TINYINT NOT NULL DEFAULT 0;

-- Items frozen from sale are looked up by their flag.
ALTER TABLE stor_items
  ADD INDEX IF NOT EXISTS IX_stor_items_dontuse (DontUse);

-- A label design: the sheet (PSize is the paper size number plus 1, 0 for none; POrient 0
-- portrait, 1 landscape; sizes and margins in millimetres), the labels on it, and the text
-- boxes of one label, a line each (CR LF between lines): left;top;width;height;text;font;size.
CREATE TABLE IF NOT EXISTS stor_labels (
  LabelId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  LabelCode  VARCHAR(30) NOT NULL DEFAULT '',
  LabelNameA VARCHAR(100) NOT NULL DEFAULT '',
  LabelNameL VARCHAR(100) NOT NULL DEFAULT '',
  PSize      SMALLINT NOT NULL DEFAULT 0,
  PWidth     DECIMAL(12,3) NOT NULL DEFAULT 0,
  PHeight    DECIMAL(12,3) NOT NULL DEFAULT 0,
  POrient    TINYINT NOT NULL DEFAULT 0,
  ML         DECIMAL(12,3) NOT NULL DEFAULT 0,
  MT         DECIMAL(12,3) NOT NULL DEFAULT 0,
  MR         DECIMAL(12,3) NOT NULL DEFAULT 0,
  MB         DECIMAL(12,3) NOT NULL DEFAULT 0,
  LblCount   INT NOT NULL DEFAULT 1,
  LblWidth   DECIMAL(12,3) NOT NULL DEFAULT 0,
  LblHeight  DECIMAL(12,3) NOT NULL DEFAULT 0,
  LabelData  TEXT NULL,
  PRIMARY KEY (LabelId),
  KEY IX_stor_labels_code (LabelCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
