-- Store documents: the full item line (doc_det), the lines removed from documents
-- (doc_det_deleted), the per-store document counters, the stock and moving-average cost of
-- each item in each store, the stock of stock-keeping detail lines, and the procedure that
-- brings the stock of the items a document touches up to date inside the document's save.
-- Every statement can run on an existing database (upgrade) as well as on a new one; the
-- start-up upgrade runs this file again.

ALTER TABLE doc_det
  ADD COLUMN IF NOT EXISTS IsDirty TINYINT(1) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS UnitPrice DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Discount DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Price DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS PPrice DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS SPrice DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vat DECIMAL(9,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS VatValue DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS VatSlicId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS UnitCost DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Specifications TEXT NULL,
  ADD COLUMN IF NOT EXISTS Notes TEXT NULL,
  ADD COLUMN IF NOT EXISTS Memo TEXT NULL,
  ADD COLUMN IF NOT EXISTS BatchNo VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS SrcDetId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CostCenterId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Expire INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS InvintQty INT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ActualQty DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Discount1 DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Discount2 DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ItemCuts DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ItemAdds DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS TruncDiscount DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS UnitPriceVAT DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS LineProps TEXT NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS SrNo TINYTEXT NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS Dose CHAR(150) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS IntegrationResults TEXT NOT NULL DEFAULT '',
  ADD INDEX IF NOT EXISTS IX_doc_det_store_item (StoreId, ItemId, DetId),
  ADD INDEX IF NOT EXISTS IX_doc_det_src (SrcDetId),
  ADD INDEX IF NOT EXISTS IsDirty (IsDirty),
  ADD INDEX IF NOT EXISTS IX_doc_det_dirty (StoreId, ItemId, IsDirty),
  ADD INDEX IF NOT EXISTS VatSlicId (VatSlicId);

-- A removed line keeps its DetId; rows are written with a named column list, so the order
-- of columns added later does not matter.
CREATE TABLE IF NOT EXISTS doc_det_deleted LIKE doc_det;
ALTER TABLE doc_det_deleted
  ADD COLUMN IF NOT EXISTS DeletedDate DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS DeletedBy SMALLINT(5) UNSIGNED NOT NULL DEFAULT 0;
ALTER TABLE doc_det_deleted
  ADD COLUMN IF NOT EXISTS IsDirty TINYINT(1) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS UnitPrice DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Discount DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Price DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS PPrice DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS SPrice DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vat DECIMAL(9,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS VatValue DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS VatSlicId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS UnitCost DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Specifications TEXT NULL,
  ADD COLUMN IF NOT EXISTS Notes TEXT NULL,
  ADD COLUMN IF NOT EXISTS Memo TEXT NULL,
  ADD COLUMN IF NOT EXISTS BatchNo VARCHAR(30) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS SrcDetId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS CostCenterId INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Expire INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS InvintQty INT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ActualQty DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Discount1 DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Discount2 DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ItemCuts DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ItemAdds DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS TruncDiscount DECIMAL(19,4) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS UnitPriceVAT DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS LineProps TEXT NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS SrNo TINYTEXT NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS Dose CHAR(150) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS IntegrationResults TEXT NOT NULL DEFAULT '',
  ADD INDEX IF NOT EXISTS IX_doc_det_deleted_doc (DocId),
  ADD INDEX IF NOT EXISTS IX_doc_det_deleted_dirty (StoreId, ItemId, IsDirty);

-- Store documents are numbered per store: in documents on InDocCounter, all others on
-- OutDocCounter.
ALTER TABLE stor_stores
  ADD COLUMN IF NOT EXISTS InDocCounter INT(10) UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS OutDocCounter INT(10) UNSIGNED NOT NULL DEFAULT 0;

-- Qty: everything that came in (base units); Stock: what is there now; PPrice: the
-- moving-average cost of one base unit (kept unrounded: the next save goes on from it);
-- Blocked: stock held back from sale.
ALTER TABLE stor_store_items
  ADD COLUMN IF NOT EXISTS PPrice DOUBLE NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Blocked DOUBLE NOT NULL DEFAULT 0;

-- The stock of each store, item and stock-keeping detail line (FIFO, LIFO, expiry and
-- batch items), filled by the stock rebuilder.
CREATE TABLE IF NOT EXISTS stor_store_items_det (
  StoreMethod TINYINT(1) UNSIGNED NOT NULL DEFAULT 4,
  StoreId     INT(11) NOT NULL,
  ItemId      INT(10) UNSIGNED NOT NULL,
  DetId       INT(10) UNSIGNED NOT NULL,
  Qty         DECIMAL(17,4) NOT NULL DEFAULT 0,
  Expire      INT(10) UNSIGNED NOT NULL DEFAULT 0,
  BatchNo     VARCHAR(15) NOT NULL DEFAULT '',
  PRIMARY KEY (StoreMethod, StoreId, ItemId, DetId),
  KEY IX_ssid_store (StoreId),
  KEY IX_ssid_item (ItemId),
  KEY IX_ssid_det (DetId),
  KEY IX_ssid_qty (Qty),
  KEY IX_ssid_expire (Expire),
  CONSTRAINT FK_ssid_store FOREIGN KEY (StoreId) REFERENCES stor_stores (StoreId) ON UPDATE CASCADE,
  CONSTRAINT FK_ssid_item FOREIGN KEY (ItemId) REFERENCES stor_items (ItemId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Line by line: brings the stock of every store and item that document pDocId touches (its lines with a
-- stock effect and its removed lines) up to date from doc_det, in DetId order:
--   Stock   = sum of (UnitQty + BonusQty) x UnitFactor x Effect (base units)
--   Qty     = sum of what came in
--   PPrice  = moving-average cost of one base unit: an incoming line at cost c sets it to c
--             when the stock before it is 0 or less, else to
--             (stock x avg + q x c) / (stock + q)
-- An incoming line costs (UnitPrice x UnitQty - Discount - ItemCuts + ItemAdds -
-- TruncDiscount) per base unit of (UnitQty + BonusQty) x UnitFactor, or the cost of the
-- stock line it was copied from (SrcDetId). Every costed line gets UnitCost (per work
-- unit) and IsDirty 0.
-- A store and item is worked out from its first line, unless pNewRowsOnly is 1 (every line
-- of the document was inserted by this save) and the item's stock row is known to be up to
-- date: no other line waits for costing and no removed line waits for the rebuilder. Then
-- only the document's own lines are added to the stored stock and cost.
-- The stock rows are locked first and every line is read with a lock, so that saves of the
-- same item and store one after the other see each other's lines, whatever was read
-- earlier in the transaction. Only temporary tables are made: nothing here commits.
-- Leaves tmp_avg_summary (StoreId, ItemId, RemainQty, InQty, AvgCost) on the connection.
CREATE OR REPLACE PROCEDURE RebuildDocstockLines(IN pDocId BIGINT UNSIGNED, IN pNewRowsOnly TINYINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vNewOnly INT DEFAULT 0;
  DECLARE vStore INT DEFAULT NULL;
  DECLARE vItem INT UNSIGNED DEFAULT NULL;
  DECLARE vCurStore INT DEFAULT NULL;
  DECLARE vCurItem INT UNSIGNED DEFAULT NULL;
  DECLARE vDetId INT UNSIGNED;
  DECLARE vEffect SMALLINT;
  DECLARE vUnitQty DOUBLE;
  DECLARE vBonus DOUBLE;
  DECLARE vFactor DOUBLE;
  DECLARE vUnitPrice DOUBLE;
  DECLARE vDiscount DOUBLE;
  DECLARE vCuts DOUBLE;
  DECLARE vAdds DOUBLE;
  DECLARE vTrunc DOUBLE;
  DECLARE vSrcDetId INT UNSIGNED;
  DECLARE vSrcCost DOUBLE;
  DECLARE vQ DOUBLE;
  DECLARE vCost DOUBLE;
  DECLARE vStock DOUBLE DEFAULT 0;
  DECLARE vAvg DOUBLE DEFAULT 0;
  DECLARE vIn DOUBLE DEFAULT 0;
  DECLARE vStock0 DOUBLE DEFAULT 0;
  DECLARE vAvg0 DOUBLE DEFAULT 0;
  DECLARE vIn0 DOUBLE DEFAULT 0;
  DECLARE curLines CURSOR FOR
    SELECT dd.StoreId, dd.ItemId, dd.DetId, dd.Effect, dd.UnitQty, dd.BonusQty, dd.UnitFactor, dd.UnitPrice,
           dd.Discount, dd.ItemCuts, dd.ItemAdds, dd.TruncDiscount, dd.SrcDetId, p.Stock0, p.In0, p.Avg0
    FROM doc_det AS dd
    INNER JOIN tmp_doc_pairs AS p ON (p.StoreId = dd.StoreId) AND (p.ItemId = dd.ItemId)
    WHERE (dd.Effect <> 0) AND (dd.DetId >= p.FromDetId)
    ORDER BY dd.StoreId, dd.ItemId, dd.DetId
    LOCK IN SHARE MODE;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;

  SET vNewOnly = IFNULL(pNewRowsOnly, 0);

  DROP TEMPORARY TABLE IF EXISTS tmp_doc_pairs;
  CREATE TEMPORARY TABLE tmp_doc_pairs (
    StoreId INT NOT NULL, ItemId INT UNSIGNED NOT NULL, FromDetId INT UNSIGNED NOT NULL DEFAULT 0,
    Stock0 DOUBLE NOT NULL DEFAULT 0, In0 DOUBLE NOT NULL DEFAULT 0, Avg0 DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (StoreId, ItemId)) ENGINE=MEMORY;
  INSERT IGNORE INTO tmp_doc_pairs (StoreId, ItemId)
    SELECT StoreId, ItemId FROM doc_det WHERE (DocId = pDocId) AND (Effect <> 0);
  INSERT IGNORE INTO tmp_doc_pairs (StoreId, ItemId)
    SELECT StoreId, ItemId FROM doc_det_deleted WHERE (DocId = pDocId) AND (Effect <> 0);

  -- One saver of an item and store at a time, always in the same order. A row that is
  -- there is locked for writing at once: an ignored duplicate would take a shared lock
  -- first, and two savers upgrading theirs would wait on each other.
  INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock)
    SELECT StoreId, ItemId, 0, 0 FROM tmp_doc_pairs ORDER BY StoreId, ItemId
    ON DUPLICATE KEY UPDATE Stock = stor_store_items.Stock;
  -- Read with the lock: the stored stock as it is now, whatever this transaction read
  -- before.
  DROP TEMPORARY TABLE IF EXISTS tmp_doc_stock;
  CREATE TEMPORARY TABLE tmp_doc_stock (
    StoreId INT NOT NULL, ItemId INT UNSIGNED NOT NULL,
    Stock DOUBLE NOT NULL DEFAULT 0, Qty DOUBLE NOT NULL DEFAULT 0, PPrice DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (StoreId, ItemId)) ENGINE=MEMORY;
  INSERT INTO tmp_doc_stock (StoreId, ItemId, Stock, Qty, PPrice)
    SELECT s.StoreId, s.ItemId, s.Stock, s.Qty, s.PPrice FROM stor_store_items AS s
      INNER JOIN tmp_doc_pairs AS p ON (p.StoreId = s.StoreId) AND (p.ItemId = s.ItemId)
    ORDER BY s.StoreId, s.ItemId FOR UPDATE;

  IF vNewOnly = 1 THEN
    -- Set-wise, with locking reads (the latest committed rows, whatever this transaction
    -- read before): the pairs with a line or a removed line waiting for the rebuilder, the
    -- document's first line of each pair, and the stored stock of each pair.
    DROP TEMPORARY TABLE IF EXISTS tmp_doc_waiting;
    CREATE TEMPORARY TABLE tmp_doc_waiting (
      StoreId INT NOT NULL, ItemId INT UNSIGNED NOT NULL, PRIMARY KEY (StoreId, ItemId)) ENGINE=MEMORY;
    INSERT IGNORE INTO tmp_doc_waiting (StoreId, ItemId)
      SELECT d.StoreId, d.ItemId FROM tmp_doc_pairs AS p
        INNER JOIN doc_det AS d ON (d.StoreId = p.StoreId) AND (d.ItemId = p.ItemId)
      WHERE (d.IsDirty <> 0) AND (d.Effect <> 0) AND (d.DocId <> pDocId)
      LOCK IN SHARE MODE;
    INSERT IGNORE INTO tmp_doc_waiting (StoreId, ItemId)
      SELECT x.StoreId, x.ItemId FROM tmp_doc_pairs AS p
        INNER JOIN doc_det_deleted AS x ON (x.StoreId = p.StoreId) AND (x.ItemId = p.ItemId)
      WHERE x.IsDirty <> 0;
    DROP TEMPORARY TABLE IF EXISTS tmp_doc_start;
    CREATE TEMPORARY TABLE tmp_doc_start (
      StoreId INT NOT NULL, ItemId INT UNSIGNED NOT NULL, FromDetId INT UNSIGNED NOT NULL DEFAULT 0,
      Stock0 DOUBLE NOT NULL DEFAULT 0, In0 DOUBLE NOT NULL DEFAULT 0, Avg0 DOUBLE NOT NULL DEFAULT 0,
      PRIMARY KEY (StoreId, ItemId)) ENGINE=MEMORY;
    INSERT INTO tmp_doc_start (StoreId, ItemId, FromDetId)
      SELECT StoreId, ItemId, MIN(DetId) FROM doc_det
      WHERE (DocId = pDocId) AND (Effect <> 0)
      GROUP BY StoreId, ItemId
      LOCK IN SHARE MODE;
    UPDATE tmp_doc_start AS t
      INNER JOIN tmp_doc_stock AS s ON (s.StoreId = t.StoreId) AND (s.ItemId = t.ItemId)
      SET t.Stock0 = s.Stock, t.In0 = s.Qty, t.Avg0 = s.PPrice;
    UPDATE tmp_doc_pairs AS p
      INNER JOIN tmp_doc_start AS t ON (t.StoreId = p.StoreId) AND (t.ItemId = p.ItemId)
      LEFT JOIN tmp_doc_waiting AS w ON (w.StoreId = p.StoreId) AND (w.ItemId = p.ItemId)
      SET p.FromDetId = t.FromDetId, p.Stock0 = t.Stock0, p.In0 = t.In0, p.Avg0 = t.Avg0
      WHERE w.StoreId IS NULL;
    DROP TEMPORARY TABLE IF EXISTS tmp_doc_waiting;
    DROP TEMPORARY TABLE IF EXISTS tmp_doc_start;
  END IF;

  DROP TEMPORARY TABLE IF EXISTS tmp_avg_summary;
  CREATE TEMPORARY TABLE tmp_avg_summary (
    StoreId INT NOT NULL, ItemId INT UNSIGNED NOT NULL, RemainQty DOUBLE NOT NULL DEFAULT 0,
    InQty DOUBLE NOT NULL DEFAULT 0, AvgCost DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (StoreId, ItemId)) ENGINE=MEMORY;
  INSERT INTO tmp_avg_summary (StoreId, ItemId, RemainQty, InQty, AvgCost)
    SELECT StoreId, ItemId, Stock0, In0, Avg0 FROM tmp_doc_pairs;

  OPEN curLines;
  read_loop: LOOP
    SET vDone = 0;
    FETCH curLines INTO vStore, vItem, vDetId, vEffect, vUnitQty, vBonus, vFactor, vUnitPrice, vDiscount, vCuts,
      vAdds, vTrunc, vSrcDetId, vStock0, vIn0, vAvg0;
    IF vDone = 1 THEN
      LEAVE read_loop;
    END IF;
    IF (vCurStore IS NULL) OR (vCurStore <> vStore) OR (vCurItem <> vItem) THEN
      IF vCurStore IS NOT NULL THEN
        UPDATE tmp_avg_summary SET RemainQty = vStock, InQty = vIn, AvgCost = vAvg
          WHERE (StoreId = vCurStore) AND (ItemId = vCurItem);
      END IF;
      SET vCurStore = vStore, vCurItem = vItem, vStock = vStock0, vAvg = vAvg0, vIn = vIn0;
    END IF;
    SET vQ = (vUnitQty + vBonus) * vFactor;
    IF vEffect > 0 THEN
      SET vCost = NULL;
      IF vSrcDetId > 0 THEN
        SET vDone = 0;
        SELECT IF(UnitFactor <> 0, UnitCost / UnitFactor, 0) INTO vSrcCost
          FROM doc_det WHERE (DetId = vSrcDetId) AND (Effect <> 0) LIMIT 1;
        IF vDone = 0 THEN
          SET vCost = vSrcCost;
        END IF;
        SET vDone = 0;
      END IF;
      IF vCost IS NULL THEN
        IF vQ <> 0 THEN
          SET vCost = (vUnitPrice * vUnitQty - vDiscount - vCuts + vAdds - vTrunc) / vQ;
        ELSE
          SET vCost = 0;
        END IF;
      END IF;
      IF vStock <= 0 THEN
        SET vAvg = vCost;
      ELSEIF (vStock + vQ) <> 0 THEN
        SET vAvg = (vStock * vAvg + vQ * vCost) / (vStock + vQ);
      END IF;
      SET vStock = vStock + vQ, vIn = vIn + vQ;
      UPDATE doc_det SET UnitCost = vCost * vFactor, IsDirty = 0 WHERE DetId = vDetId;
    ELSE
      SET vStock = vStock - vQ;
      UPDATE doc_det SET UnitCost = vAvg * vFactor, IsDirty = 0 WHERE DetId = vDetId;
    END IF;
  END LOOP;
  CLOSE curLines;
  IF vCurStore IS NOT NULL THEN
    UPDATE tmp_avg_summary SET RemainQty = vStock, InQty = vIn, AvgCost = vAvg
      WHERE (StoreId = vCurStore) AND (ItemId = vCurItem);
  END IF;

  UPDATE stor_store_items AS s
    INNER JOIN tmp_avg_summary AS t ON (t.StoreId = s.StoreId) AND (t.ItemId = s.ItemId)
    SET s.Qty = ROUND(t.InQty), s.Stock = t.RemainQty, s.PPrice = t.AvgCost;
  DROP TEMPORARY TABLE IF EXISTS tmp_doc_pairs;
  DROP TEMPORARY TABLE IF EXISTS tmp_doc_stock;
END;

-- The stock and cost of the items a document touches, brought up to date inside its save
-- (the named script "RebuildDocstock" calls it). pAllowNegativeStock is the caller's: it
-- reads RemainQty of tmp_avg_summary, which this leaves on the connection (one row per
-- store and item, the stock after the document). pNewRowsOnly 1 says that every line of
-- the document was inserted by this save and that the caller locked the stock rows of its
-- items before writing them.
--
-- A save of new lines whose items have nothing else waiting for costing (no dirty line
-- before them, no line whose rebuild failed, no removed line waiting for the rebuilder) is
-- added to the stored stock and moving-average cost in a few statements, whatever the
-- length of the items' history: an incoming line costs as RebuildDocstockLines says, the
-- average becomes (stock x average + the lines' value) / (stock + their quantity), or the
-- line's cost when the stock before it was 0 or less; outgoing lines take the average as
-- their cost. A store and item without a stock row, with several incoming lines into a
-- stock of 0 or less, a line without quantity, or a line copied from a line of the same
-- document is worked out line by line instead (RebuildDocstockLines), as is every other
-- save. The waiting lines are looked for through the dirty-lines index, without locks:
-- every saver of an item holds its stock row before it writes lines, so any other dirty
-- line of the item comes before this document's lines.
CREATE OR REPLACE PROCEDURE RebuildDocstock(IN pDocId BIGINT UNSIGNED, IN pAllowNegativeStock TINYINT,
                                            IN pNewRowsOnly TINYINT)
MODIFIES SQL DATA
BEGIN
  IF IFNULL(pNewRowsOnly, 0) = 1
     AND NOT EXISTS (SELECT 1 FROM doc_det AS m
                     INNER JOIN doc_det AS x FORCE INDEX (IX_doc_det_dirty)
                       ON (x.StoreId = m.StoreId) AND (x.ItemId = m.ItemId) AND (x.IsDirty = 1) AND (x.DetId < m.DetId)
                     WHERE (m.DocId = pDocId) AND (m.Effect <> 0) AND (x.DocId <> pDocId) AND (x.Effect <> 0))
     AND NOT EXISTS (SELECT 1 FROM doc_det AS m
                     INNER JOIN doc_det AS x FORCE INDEX (IX_doc_det_dirty)
                       ON (x.StoreId = m.StoreId) AND (x.ItemId = m.ItemId) AND (x.IsDirty = 2)
                     WHERE (m.DocId = pDocId) AND (m.Effect <> 0) AND (x.Effect <> 0))
     AND NOT EXISTS (SELECT 1 FROM doc_det AS m
                     INNER JOIN doc_det_deleted AS x FORCE INDEX (IX_doc_det_deleted_dirty)
                       ON (x.StoreId = m.StoreId) AND (x.ItemId = m.ItemId) AND (x.IsDirty IN (1, 2))
                     WHERE (m.DocId = pDocId) AND (m.Effect <> 0))
  THEN
    -- One row a store and item: the stock after the document, what came in, the average
    -- after it and before it (outgoing lines cost the latter).
    CREATE OR REPLACE TEMPORARY TABLE tmp_avg_summary (PRIMARY KEY (StoreId, ItemId)) ENGINE=MEMORY
      SELECT dd.StoreId, dd.ItemId,
        s.Stock + SUM(IF(dd.Effect > 0, 1, -1) * CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE))
          AS RemainQty,
        s.Qty + SUM(IF(dd.Effect > 0, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE), 0)) AS InQty,
        IF(SUM(dd.Effect > 0) = 0, s.PPrice,
           IF(s.Stock <= 0,
              SUM(IF(dd.Effect > 0, IF(src.DetId IS NOT NULL,
                        CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)
                          * IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                        CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount
                             AS DOUBLE)), 0))
                / SUM(IF(dd.Effect > 0, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE), 0)),
              (s.Stock * s.PPrice
               + SUM(IF(dd.Effect > 0, IF(src.DetId IS NOT NULL,
                        CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)
                          * IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                        CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount
                             AS DOUBLE)), 0)))
                / (s.Stock + SUM(IF(dd.Effect > 0, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE), 0)))))
          AS AvgCost,
        s.PPrice AS AvgBefore,
        (s.ItemId IS NULL)
          OR (SUM((dd.Effect > 0) AND ((dd.UnitQty + dd.BonusQty) * dd.UnitFactor = 0)) > 0)
          OR (SUM(IFNULL(src.DocId = pDocId, 0)) > 0)
          OR ((SUM(dd.Effect > 0) > 1) AND (s.Stock <= 0)) AS LineByLine
      FROM doc_det AS dd
      LEFT JOIN doc_det AS src ON (dd.SrcDetId > 0) AND (src.DetId = dd.SrcDetId) AND (src.Effect <> 0)
      LEFT JOIN stor_store_items AS s ON (s.StoreId = dd.StoreId) AND (s.ItemId = dd.ItemId)
      WHERE (dd.DocId = pDocId) AND (dd.Effect <> 0)
      GROUP BY dd.StoreId, dd.ItemId;
    IF NOT EXISTS (SELECT 1 FROM tmp_avg_summary WHERE LineByLine) THEN
      -- The lines' costs and the stock rows in one statement.
      UPDATE doc_det AS dd
        INNER JOIN tmp_avg_summary AS t ON (t.StoreId = dd.StoreId) AND (t.ItemId = dd.ItemId)
        INNER JOIN stor_store_items AS s ON (s.StoreId = t.StoreId) AND (s.ItemId = t.ItemId)
        LEFT JOIN doc_det AS src ON (dd.SrcDetId > 0) AND (src.DetId = dd.SrcDetId) AND (src.Effect <> 0)
        SET dd.UnitCost = dd.UnitFactor * IF(dd.Effect < 0, t.AvgBefore,
              IF(src.DetId IS NOT NULL, IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                 CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount AS DOUBLE)
                   / CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE))),
            dd.IsDirty = 0,
            s.Qty = ROUND(t.InQty), s.Stock = t.RemainQty, s.PPrice = t.AvgCost
        WHERE (dd.DocId = pDocId) AND (dd.Effect <> 0);
    ELSE
      CALL RebuildDocstockLines(pDocId, pNewRowsOnly);
    END IF;
  ELSE
    CALL RebuildDocstockLines(pDocId, pNewRowsOnly);
  END IF;
END;
