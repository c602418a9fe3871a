-- Stores: items with their units, prices, barcodes, components, locations, reorder levels
-- and properties, and the small lists they refer to (stores, units, categories, groups,
-- properties and their values, item cost centres).
-- An item that document lines or another item's components use cannot be deleted: those
-- rows refer to it without a cascade. Its own rows (units, barcodes, properties,
-- locations, reorder levels, its component list) go with it.
-- Every statement can run on an existing database (upgrade) as well as on a new one.

CREATE TABLE IF NOT EXISTS stor_stores (
  StoreId    INT NOT NULL AUTO_INCREMENT,
  StoreCode  VARCHAR(30) NOT NULL DEFAULT '',
  StoreNameA VARCHAR(100) NOT NULL DEFAULT '',
  StoreNameL VARCHAR(100) NOT NULL DEFAULT '',
  BranchId   INT UNSIGNED NOT NULL DEFAULT 1,
  PRIMARY KEY (StoreId),
  KEY IX_stor_stores_code (StoreCode)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_units (
  UnitId    TINYINT UNSIGNED NOT NULL AUTO_INCREMENT,
  UnitCode  VARCHAR(30) NOT NULL DEFAULT '',
  UnitNameA VARCHAR(60) NOT NULL DEFAULT '',
  UnitNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (UnitId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_cats (
  ItemCatId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemCatCode  VARCHAR(30) NOT NULL DEFAULT '',
  ItemCatNameA VARCHAR(100) NOT NULL DEFAULT '',
  ItemCatNameL VARCHAR(100) NOT NULL DEFAULT '',
  Vat          DECIMAL(9,4) NOT NULL DEFAULT 0,
  MoreData     TEXT NULL,
  PRIMARY KEY (ItemCatId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Group ids 1 to 64: bit g-1 of stor_items.ItemGroups.
CREATE TABLE IF NOT EXISTS stor_it_groups (
  GroupId    TINYINT UNSIGNED NOT NULL,
  GroupCode  VARCHAR(30) NOT NULL DEFAULT '',
  GroupNameA VARCHAR(100) NOT NULL DEFAULT '',
  GroupNameL VARCHAR(100) NOT NULL DEFAULT '',
  Deleted    TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (GroupId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_props (
  PropId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  PropCode  VARCHAR(30) NOT NULL DEFAULT '',
  PropNameA VARCHAR(100) NOT NULL DEFAULT '',
  PropNameL VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (PropId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_props_values (
  PropValueId   INT UNSIGNED NOT NULL AUTO_INCREMENT,
  PropValueCode VARCHAR(30) NOT NULL DEFAULT '',
  PropValueA    VARCHAR(100) NOT NULL DEFAULT '',
  PropValueL    VARCHAR(100) NOT NULL DEFAULT '',
  PropId        INT UNSIGNED NOT NULL,
  PRIMARY KEY (PropValueId),
  KEY IX_stor_props_values_prop (PropId),
  CONSTRAINT FK_stor_props_values_prop FOREIGN KEY (PropId) REFERENCES stor_props (PropId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_items_cc (
  CostCenterId    INT UNSIGNED NOT NULL AUTO_INCREMENT,
  CostCenterCode  VARCHAR(30) NOT NULL DEFAULT '',
  CostCenterNameA VARCHAR(100) NOT NULL DEFAULT '',
  CostCenterNameL VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (CostCenterId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_items (
  ItemId          INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemCode        VARCHAR(50) NOT NULL DEFAULT '',
  ItemNameA       VARCHAR(200) NOT NULL DEFAULT '',
  ItemNameL       VARCHAR(200) NOT NULL DEFAULT '',
  ItemCatId       INT UNSIGNED NOT NULL DEFAULT 1,
  ItemGroups      BIGINT UNSIGNED NOT NULL DEFAULT 0,
  Vat             DECIMAL(9,4) NOT NULL DEFAULT 0,
  StoreMethod     SMALLINT NOT NULL DEFAULT 1,
  ItemType        SMALLINT NOT NULL DEFAULT 1,
  Nature          SMALLINT NOT NULL DEFAULT 1,
  ScaleType       SMALLINT NOT NULL DEFAULT 0,
  BarcodeType     SMALLINT NOT NULL DEFAULT 0,
  DontUse         TINYINT NOT NULL DEFAULT 0,
  ProfitPercent   TEXT NULL,
  DiscountPercent TEXT NULL,
  UnitIdSale      TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  UnitIdPurchase  TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  UnitsCount      TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (ItemId),
  UNIQUE KEY UX_stor_items_code (ItemCode),
  KEY IX_stor_items_nameA (ItemNameA),
  KEY IX_stor_items_nameL (ItemNameL)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_it_units (
  Idx        INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemId     INT UNSIGNED NOT NULL,
  UnitId     TINYINT UNSIGNED NOT NULL DEFAULT 1,
  UnitNo     TINYINT UNSIGNED NOT NULL DEFAULT 1,
  UnitFactor INT NOT NULL DEFAULT 1,
  UnitFlag   TINYINT UNSIGNED NOT NULL DEFAULT 0,
  Price1     DECIMAL(19,4) NOT NULL DEFAULT 0,
  Price2     DECIMAL(19,4) NOT NULL DEFAULT 0,
  Price3     DECIMAL(19,4) NOT NULL DEFAULT 0,
  Price4     DECIMAL(19,4) NOT NULL DEFAULT 0,
  Price5     DECIMAL(19,4) NOT NULL DEFAULT 0,
  PPrice     DECIMAL(19,4) NOT NULL DEFAULT 0,
  Cost       DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY IX_stor_it_units_item (ItemId, UnitNo),
  CONSTRAINT FK_stor_it_units_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A barcode goes with its unit and its item.
CREATE TABLE IF NOT EXISTS stor_items_barcode (
  Idx     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemId  INT UNSIGNED NOT NULL,
  UnitId  TINYINT UNSIGNED NOT NULL DEFAULT 1,
  UnitIdx INT UNSIGNED NOT NULL,
  Barcode VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (Idx),
  UNIQUE KEY UX_stor_items_barcode (Barcode),
  KEY IX_stor_items_barcode_item (ItemId),
  CONSTRAINT FK_stor_items_barcode_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON DELETE CASCADE,
  CONSTRAINT FK_stor_items_barcode_unit FOREIGN KEY (UnitIdx) REFERENCES stor_it_units (Idx) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The item a component names cannot be deleted while it is a component.
CREATE TABLE IF NOT EXISTS stor_it_comp (
  Idx     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemId  INT UNSIGNED NOT NULL,
  CompId  INT UNSIGNED NOT NULL,
  UnitId  TINYINT UNSIGNED NOT NULL DEFAULT 1,
  UnitQty DECIMAL(19,4) NOT NULL DEFAULT 0,
  Qty     INT NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY IX_stor_it_comp_item (ItemId),
  KEY IX_stor_it_comp_comp (CompId),
  CONSTRAINT FK_stor_it_comp_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON DELETE CASCADE,
  CONSTRAINT FK_stor_it_comp_comp FOREIGN KEY (CompId) REFERENCES stor_items (ItemId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_it_locations (
  Idx      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemId   INT UNSIGNED NOT NULL,
  StoreId  INT NOT NULL,
  Location VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (Idx),
  UNIQUE KEY UX_stor_it_locations (ItemId, StoreId),
  CONSTRAINT FK_stor_it_locations_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON DELETE CASCADE,
  CONSTRAINT FK_stor_it_locations_store FOREIGN KEY (StoreId) REFERENCES stor_stores (StoreId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_items_reorders (
  Idx     INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemId  INT UNSIGNED NOT NULL,
  StoreId INT NOT NULL,
  Reorder INT NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  UNIQUE KEY UX_stor_items_reorders (ItemId, StoreId),
  CONSTRAINT FK_stor_items_reorders_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON DELETE CASCADE,
  CONSTRAINT FK_stor_items_reorders_store FOREIGN KEY (StoreId) REFERENCES stor_stores (StoreId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_items_props (
  Idx            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemId         INT UNSIGNED NOT NULL,
  Model          VARCHAR(100) NOT NULL DEFAULT '',
  Props          TEXT NULL,
  Specifications TEXT NULL,
  PRIMARY KEY (Idx),
  UNIQUE KEY UX_stor_items_props_item (ItemId),
  KEY IX_stor_items_props_model (Model),
  CONSTRAINT FK_stor_items_props_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stock of an item per store, as the stock scripts keep it (Stock in base units).
CREATE TABLE IF NOT EXISTS stor_store_items (
  StoreId INT NOT NULL,
  ItemId  INT UNSIGNED NOT NULL,
  Qty     DECIMAL(19,3) NOT NULL DEFAULT 0,
  Stock   DECIMAL(19,3) NOT NULL DEFAULT 0,
  PRIMARY KEY (StoreId, ItemId),
  KEY IX_stor_store_items_item (ItemId),
  CONSTRAINT FK_stor_store_items_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Item lines of documents: only the columns the items need so far; the store documents
-- add theirs. A line keeps its item: an item that lines use cannot be deleted.
CREATE TABLE IF NOT EXISTS doc_det (
  DetId      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId      INT UNSIGNED NOT NULL DEFAULT 0,
  StoreId    INT NOT NULL DEFAULT 0,
  ItemId     INT UNSIGNED NOT NULL,
  UnitId     TINYINT UNSIGNED NOT NULL DEFAULT 1,
  UnitFactor INT NOT NULL DEFAULT 1,
  UnitQty    DECIMAL(19,4) NOT NULL DEFAULT 0,
  BonusQty   DECIMAL(19,4) NOT NULL DEFAULT 0,
  Effect     SMALLINT NOT NULL DEFAULT 0,
  IsDirty    TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (DetId),
  KEY IX_doc_det_doc (DocId),
  KEY IX_doc_det_item (ItemId, UnitId),
  CONSTRAINT FK_doc_det_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
