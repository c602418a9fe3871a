-- Transfers between stores and assembly documents.
-- docs_stores: one row per transfer document. Store1 is the document's own store, Store2
-- the other one; DocId2 the other document (a transfer-out's transfer-in, a transfer-in's
-- transfer-out). The state of a transfer lives on the transfer-out's row: 1 sent,
-- 2 received, 3 reviewed and identical, 4 reviewed with differences, 5 differences
-- settled, 6 settled as never received; a transfer-in's own row holds 0.
-- doc_trans_deviance: the differences a review found, by transfer-out, in whole units.
-- stor_divance: the names of the transfer states.
-- docs_stores_assembly: an assembly or disassembly document and its two inner documents.
-- Every statement can run again on an existing database.

CREATE TABLE IF NOT EXISTS docs_stores (
  DocId      BIGINT(20) UNSIGNED NOT NULL,
  Store1     INT NOT NULL DEFAULT 0,
  DocId2     BIGINT(20) NOT NULL DEFAULT 0,
  Store2     INT NOT NULL DEFAULT 0,
  TransState TINYINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId),
  KEY IX_docs_stores_pending (Store2, TransState),
  KEY IX_docs_stores_store1 (Store1, TransState)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS doc_trans_deviance (
  DetId  INT UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId  BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ItemId INT UNSIGNED NOT NULL DEFAULT 0,
  UnitId INT NOT NULL DEFAULT 0,
  SrcQty INT NOT NULL DEFAULT 0,
  DstQty INT NOT NULL DEFAULT 0,
  Notes  VARCHAR(250) NOT NULL DEFAULT '',
  PRIMARY KEY (DetId),
  KEY IX_doc_trans_deviance_doc (DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_divance (
  DivanceId    TINYINT UNSIGNED NOT NULL,
  DivanceNameA VARCHAR(60) NOT NULL DEFAULT '',
  DivanceNameL VARCHAR(60) NOT NULL DEFAULT '',
  PRIMARY KEY (DivanceId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS docs_stores_assembly (
  DocId            BIGINT(20) UNSIGNED NOT NULL,
  MaterialsStoreId INT NOT NULL DEFAULT 0,
  ProductsStoreId  INT NOT NULL DEFAULT 0,
  MaterialsDocId   BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  ProductsDocId    BIGINT(20) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (DocId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
