-- Inventory counts: one row per count (doc_inventory) and the count's work tables, one row
-- per count and item: the book stock when the count was first saved (before), the change
-- that older documents received afterwards (modified), what documents saved during the
-- count moved (during), the counted quantity (actual) and the result (final); and the
-- result of a medicine batch by batch (batches).
-- Every statement can run on an existing database as well as on a new one; the start-up
-- step of the inventory module brings older databases to this shape.

CREATE TABLE IF NOT EXISTS doc_inventory (
  Idx            INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId          BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ExcessC        INT(11) NOT NULL DEFAULT 0,
  ExcessV        DECIMAL(19,4) NOT NULL DEFAULT 0,
  ShortageC      INT(11) NOT NULL DEFAULT 0,
  ShortageV      DECIMAL(19,4) NOT NULL DEFAULT 0,
  DifferenceC    INT(11) NOT NULL DEFAULT 0,
  DifferenceV    DECIMAL(19,4) NOT NULL DEFAULT 0,
  StillActive    INT(11) NOT NULL DEFAULT 0,
  InventoryStage TINYINT(1) NOT NULL DEFAULT 0,
  StatusFlags    TINYINT(1) NOT NULL DEFAULT 0,
  WorkStoreId    INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY DocId (DocId),
  KEY WorkStoreId (WorkStoreId),
  CONSTRAINT `0_258282` FOREIGN KEY (WorkStoreId) REFERENCES stor_stores (StoreId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS doc_inventory_actual (
  DocId  BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ItemId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  Qty    DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId, ItemId),
  KEY DocId (DocId),
  KEY ItemId (ItemId),
  CONSTRAINT FK_doc_inventory_actual_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_doc_inventory_actual_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS doc_inventory_before (
  DocId  BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ItemId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  Qty    DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId, ItemId),
  KEY DocId (DocId),
  KEY ItemId (ItemId),
  CONSTRAINT FK_doc_inventory_before_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_doc_inventory_before_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS doc_inventory_during (
  DocId  BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ItemId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  Qty    DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId, ItemId),
  KEY DocId (DocId),
  KEY ItemId (ItemId),
  CONSTRAINT FK_doc_inventory_during_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_doc_inventory_during_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS doc_inventory_modified (
  DocId  BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ItemId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  Qty    DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId, ItemId),
  KEY DocId (DocId),
  KEY ItemId (ItemId),
  CONSTRAINT FK_doc_inventory_modified_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_doc_inventory_modified_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS doc_inventory_final (
  DocId    BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ItemId   INT(10) UNSIGNED NOT NULL DEFAULT 0,
  Expected DECIMAL(17,4) NOT NULL DEFAULT 0,
  Variance DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId, ItemId),
  KEY DocId (DocId),
  KEY ItemId (ItemId),
  CONSTRAINT FK_doc_inventory_final_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_doc_inventory_final_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A finished count's medicines, one row per item and batch (the stock without a batch is
-- the row of the empty batch): the batch's expiry, what the documents older than the count
-- held of it (Book), what the store's book held of it when the count was finished and what
-- the sheets counted. The adjustments take a shortage from the batches counted short and
-- add a surplus to those counted over.
CREATE TABLE IF NOT EXISTS doc_inventory_batches (
  DocId    BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ItemId   INT(10) UNSIGNED NOT NULL DEFAULT 0,
  BatchNo  VARCHAR(30) NOT NULL DEFAULT '',
  Expire   INT(10) UNSIGNED NOT NULL DEFAULT 0,
  Book     DECIMAL(17,4) NOT NULL DEFAULT 0,
  Expected DECIMAL(17,4) NOT NULL DEFAULT 0,
  Counted  DECIMAL(17,4) NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId, ItemId, BatchNo),
  KEY ItemId (ItemId),
  CONSTRAINT FK_doc_inventory_batches_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_doc_inventory_batches_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
ALTER TABLE doc_inventory_batches ADD COLUMN IF NOT EXISTS Book DECIMAL(17,4) NOT NULL DEFAULT 0 AFTER Expire;
