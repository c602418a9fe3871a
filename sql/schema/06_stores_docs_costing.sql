-- Stock costing: the running state of every costed line (doc_det_qty), and the procedures
-- that cost the lines of an item in a store by its store method, in the order of the
-- documents' dates (then DocId, then DetId):
--   1 moving average (and every method that is not one of the following),
--   2 FIFO, 3 LIFO, 4 by expiry date, 5 by batch: an outgoing line consumes the layers
--     left by the incoming lines (4 and 5 only the layers of its own expiry date or batch;
--     a medicine's, kept by expiry date, those of its own expiry date and batch; by batch,
--     the lines of a batch the store never received, a pack's number sold from stock that
--     came in without one, are the stock without a batch's, a medicine's whatever their
--     expiry), first in
--     first out (LIFO: last in first out); the layers that are left are kept in
--     stor_store_items_det, and what went out of a group beyond all that came into it is
--     kept there too, as a negative row: the rows of an item add up to its stock.
-- An incoming line costs (UnitPrice x UnitQty - Discount - ItemCuts + ItemAdds -
-- TruncDiscount) per base unit of (UnitQty + BonusQty) x UnitFactor, or the cost of the
-- stock line it was copied from (SrcDetId). An incoming line of a sales document (a
-- customer's return) that names no line costs the moving average before it: its price is
-- what the customer is paid back, not what the goods cost. A moving average becomes the line's cost when
-- the stock before it is 0 or less, else (stock x average + q x cost) / (stock + q); an
-- outgoing line costs the average before it, or (layered methods) the layers it consumes,
-- the part beyond them at that average.
-- Stock quantities are DECIMAL(19,3): sums of lines give the same figures whichever path
-- worked them out. Every statement can run again on an existing database.

-- The state after each costed line of an item in a store: its signed quantity (base
-- units), the stock and the quantity that came in so far, and the moving average. A
-- rebuild goes on from the row before its first dirty line instead of the item's first
-- line. Filled by the costing procedures only; every costed line (Effect <> 0, IsDirty 0)
-- has its row.
CREATE TABLE IF NOT EXISTS doc_det_qty (
  DetId   INT UNSIGNED NOT NULL,
  StoreId INT NOT NULL,
  ItemId  INT UNSIGNED NOT NULL,
  DocDate INT NOT NULL DEFAULT 0,
  DocId   BIGINT UNSIGNED NOT NULL DEFAULT 0,
  Qty     DECIMAL(19,3) NOT NULL DEFAULT 0,
  Stock   DECIMAL(19,3) NOT NULL DEFAULT 0,
  InQty   DECIMAL(19,3) NOT NULL DEFAULT 0,
  AvgCost DOUBLE NOT NULL DEFAULT 0,
  PRIMARY KEY (DetId),
  KEY IX_doc_det_qty_order (StoreId, ItemId, DocDate, DocId, DetId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The dirty lines of a store, item by item (the rebuilder's next item).
ALTER TABLE doc_det ADD INDEX IF NOT EXISTS IX_doc_det_dirty_store (IsDirty, StoreId, ItemId);
ALTER TABLE doc_det_deleted ADD INDEX IF NOT EXISTS IX_doc_det_deleted_dirty_store (IsDirty, StoreId, ItemId);
-- Whether any costed line stands after a document, whatever its item (a save's first look).
ALTER TABLE doc_det_qty ADD INDEX IF NOT EXISTS IX_doc_det_qty_date (DocDate, DocId);

-- LIFO: the lines of tmp_cost (see StockCostItem) consumed from the last layer back.
CREATE OR REPLACE PROCEDURE StockCostLifo()
MODIFIES SQL DATA
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vSeq INT UNSIGNED;
  DECLARE vDir INT;
  DECLARE vQ DECIMAL(19,3);
  DECLARE vC DOUBLE;
  DECLARE vPA DOUBLE;
  DECLARE vNeed DECIMAL(19,3);
  DECLARE vShort DECIMAL(19,3) DEFAULT 0;
  DECLARE vTake DECIMAL(19,3);
  DECLARE vVal DOUBLE;
  DECLARE vL INT UNSIGNED;
  DECLARE vR DECIMAL(19,3);
  DECLARE vLC DOUBLE;
  DECLARE curLines CURSOR FOR SELECT Seq, Dir, Q, C, PA FROM tmp_cost ORDER BY Seq;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;

  DROP TEMPORARY TABLE IF EXISTS tmp_cost_layers;
  CREATE TEMPORARY TABLE tmp_cost_layers (
    Seq INT UNSIGNED NOT NULL, Rem DECIMAL(19,3) NOT NULL, C DOUBLE NOT NULL,
    PRIMARY KEY USING BTREE (Seq)) ENGINE=MEMORY;
  OPEN curLines;
  read_loop: LOOP
    SET vDone = 0;
    FETCH curLines INTO vSeq, vDir, vQ, vC, vPA;
    IF vDone = 1 THEN
      LEAVE read_loop;
    END IF;
    IF vDir > 0 THEN
      -- What went out beyond the layers comes out of this one first.
      SET vTake = LEAST(vQ, vShort);
      SET vShort = vShort - vTake;
      IF vQ - vTake > 0 THEN
        INSERT INTO tmp_cost_layers (Seq, Rem, C) VALUES (vSeq, vQ - vTake, vC);
      END IF;
    ELSE
      SET vNeed = vQ, vVal = 0;
      take_loop: WHILE vNeed > 0 DO
        SET vDone = 0, vL = NULL;
        SELECT Seq, Rem, C INTO vL, vR, vLC FROM tmp_cost_layers ORDER BY Seq DESC LIMIT 1;
        IF vL IS NULL THEN
          SET vVal = vVal + vNeed * vPA, vShort = vShort + vNeed, vNeed = 0;
          LEAVE take_loop;
        END IF;
        SET vTake = LEAST(vNeed, vR);
        IF vTake >= vR THEN
          DELETE FROM tmp_cost_layers WHERE Seq = vL;
        ELSE
          UPDATE tmp_cost_layers SET Rem = Rem - vTake WHERE Seq = vL;
        END IF;
        SET vVal = vVal + vTake * vLC, vNeed = vNeed - vTake;
      END WHILE;
      SET vDone = 0;
      UPDATE tmp_cost SET LC = IF(vQ > 0, vVal / vQ, vPA) WHERE Seq = vSeq;
    END IF;
  END LOOP;
  CLOSE curLines;
  -- The layers left, as the set-wise methods leave them, and what went out beyond them.
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_left;
  CREATE TEMPORARY TABLE tmp_cost_left ENGINE=MEMORY
    SELECT Seq, Rem, C FROM tmp_cost_layers;
  IF vShort > 0 THEN
    INSERT INTO tmp_cost_left (Seq, Rem, C) SELECT MAX(Seq), -vShort, 0 FROM tmp_cost WHERE Dir < 0;
  END IF;
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_layers;
END;

-- FIFO, expiry and batch: the lines of tmp_cost consumed set-wise. Within a group (all
-- lines; one expiry date; one batch) the incoming lines form one stream of units; an
-- outgoing line consumes the units of that stream from the group's outgoing total before
-- it to the total after it, as far as the stream had come in by then; the rest goes out at
-- the moving average before it and is covered by the next incoming units.
CREATE OR REPLACE PROCEDURE StockCostLayers()
MODIFIES SQL DATA
BEGIN
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_cum;
  CREATE TEMPORARY TABLE tmp_cost_cum ENGINE=MEMORY
    SELECT Seq, Grp, Dir, Q, C, PA,
      CAST(SUM(IF(Dir > 0, Q, 0)) OVER w AS DECIMAL(30,3)) AS CumIn,
      CAST(SUM(IF(Dir > 0, Q * C, 0)) OVER w AS DOUBLE) AS CumVal,
      CAST(SUM(IF(Dir < 0, Q, 0)) OVER w AS DECIMAL(30,3)) AS CumOut
    FROM tmp_cost
    WINDOW w AS (PARTITION BY Grp ORDER BY Seq ROWS UNBOUNDED PRECEDING);
  -- The stream: each incoming line's units lie between InLo and InHi.
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_ins;
  CREATE TEMPORARY TABLE tmp_cost_ins (
    Seq INT UNSIGNED NOT NULL, Grp VARCHAR(48) NOT NULL, InLo DECIMAL(30,3) NOT NULL, InHi DECIMAL(30,3) NOT NULL,
    ValLo DOUBLE NOT NULL, C DOUBLE NOT NULL, KEY USING BTREE (Grp, InHi)) ENGINE=MEMORY;
  INSERT INTO tmp_cost_ins (Seq, Grp, InLo, InHi, ValLo, C)
    SELECT Seq, Grp, CumIn - Q, CumIn, CumVal - Q * C, C FROM tmp_cost_cum WHERE (Dir > 0) AND (Q > 0);
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_outs;
  CREATE TEMPORARY TABLE tmp_cost_outs (
    Seq INT UNSIGNED NOT NULL, Grp VARCHAR(48) NOT NULL, Q DECIMAL(19,3) NOT NULL, PA DOUBLE NOT NULL,
    Lo DECIMAL(30,3) NOT NULL, Hi DECIMAL(30,3) NOT NULL, Short DECIMAL(30,3) NOT NULL,
    FLo DOUBLE NOT NULL DEFAULT 0, FHi DOUBLE NOT NULL DEFAULT 0, PRIMARY KEY USING BTREE (Seq)) ENGINE=MEMORY;
  INSERT INTO tmp_cost_outs (Seq, Grp, Q, PA, Lo, Hi, Short)
    SELECT Seq, Grp, Q, PA, LEAST(CumOut - Q, CumIn), LEAST(CumOut, CumIn),
      GREATEST(0, CumOut - GREATEST(CumOut - Q, CumIn))
    FROM tmp_cost_cum WHERE Dir < 0;
  -- The value of the stream's first x units, at both ends of each consumed range.
  UPDATE tmp_cost_outs AS o
    SET o.FLo = IF(o.Lo <= 0, 0, IFNULL((SELECT i.ValLo + CAST(o.Lo - i.InLo AS DOUBLE) * i.C FROM tmp_cost_ins AS i
                                          WHERE (i.Grp = o.Grp) AND (i.InHi >= o.Lo) ORDER BY i.InHi LIMIT 1), 0));
  UPDATE tmp_cost_outs AS o
    SET o.FHi = IF(o.Hi <= 0, 0, IFNULL((SELECT i.ValLo + CAST(o.Hi - i.InLo AS DOUBLE) * i.C FROM tmp_cost_ins AS i
                                          WHERE (i.Grp = o.Grp) AND (i.InHi >= o.Hi) ORDER BY i.InHi LIMIT 1), 0));
  UPDATE tmp_cost AS t INNER JOIN tmp_cost_outs AS o ON o.Seq = t.Seq
    SET t.LC = IF(o.Q > 0, (o.FHi - o.FLo + CAST(o.Short AS DOUBLE) * o.PA) / CAST(o.Q AS DOUBLE), o.PA);
  -- The units of each group beyond everything that went out.
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_left;
  CREATE TEMPORARY TABLE tmp_cost_left ENGINE=MEMORY
    SELECT i.Seq, i.InHi - GREATEST(i.InLo, g.CumOut) AS Rem, i.C
    FROM tmp_cost_ins AS i
    INNER JOIN (SELECT Grp, MAX(CumOut) AS CumOut FROM tmp_cost_cum GROUP BY Grp) AS g ON g.Grp = i.Grp
    WHERE i.InHi > g.CumOut;
  -- A group that gave out more than it took in owes the rest: a negative remainder on its
  -- last outgoing line.
  INSERT INTO tmp_cost_left (Seq, Rem, C)
    SELECT MAX(IF(Dir < 0, Seq, 0)), MAX(CumIn) - MAX(CumOut), 0 FROM tmp_cost_cum
    GROUP BY Grp HAVING MAX(CumOut) > MAX(CumIn);
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_cum;
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_ins;
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_outs;
END;

-- Costs item pItemId in store pStoreId by store method pMethod (0 or less: the item's),
-- from its line pFromDetId on: the stock row is locked first; the rebuild starts at the
-- earliest of that line and every dirty line of the item in the store (removed lines
-- included, at their document's place), with the state doc_det_qty keeps for the line
-- before. It starts at the item's first line when pFromDetId is 0 or the item's first
-- line, for the layered methods, and when no state is kept before the start. Every line
-- from the start on gets its UnitCost (sales lines that were costed before only with
-- pUpdateSales 1) and IsDirty 0, and its doc_det_qty row; the stock row gets Stock, Qty
-- (all that came in) and PPrice (the moving average; for layered methods the value of the
-- layers left per unit), the item's units their Cost; every dirty line and removed line of
-- the item in the store is clean afterwards. Only temporary tables are made: nothing here
-- commits.
CREATE OR REPLACE PROCEDURE StockCostItem(IN pStoreId INT, IN pItemId INT UNSIGNED, IN pFromDetId INT UNSIGNED,
                                          IN pMethod INT, IN pUpdateSales TINYINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vMethod INT DEFAULT pMethod;
  DECLARE vByBatch INT DEFAULT 0;
  DECLARE vFull INT DEFAULT 1;
  DECLARE vFirst INT UNSIGNED DEFAULT NULL;
  DECLARE vDate INT DEFAULT 0;
  DECLARE vDoc BIGINT UNSIGNED DEFAULT 0;
  DECLARE vDet INT UNSIGNED DEFAULT 0;
  DECLARE vStock DECIMAL(19,3) DEFAULT 0;
  DECLARE vIn DECIMAL(19,3) DEFAULT 0;
  DECLARE vAvg DOUBLE DEFAULT 0;
  DECLARE vCount INT DEFAULT 0;
  DECLARE vPass INT DEFAULT 0;
  DECLARE vHeap BIGINT UNSIGNED DEFAULT @@max_heap_table_size;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;

  -- One costing of an item and store at a time: savers lock the same row first.
  INSERT INTO stor_store_items (StoreId, ItemId, Qty, Stock) VALUES (pStoreId, pItemId, 0, 0)
    ON DUPLICATE KEY UPDATE Stock = stor_store_items.Stock;
  IF IFNULL(vMethod, 0) <= 0 THEN
    SELECT IFNULL(MAX(StoreMethod), 1) INTO vMethod FROM stor_items WHERE ItemId = pItemId;
  END IF;
  -- A medicine (nature 13) moves by batch: its layers are those of an expiry date and batch.
  SELECT IFNULL(MAX(Nature = 13), 0) INTO vByBatch FROM stor_items WHERE ItemId = pItemId;
  -- A long history is worked out in memory.
  SET SESSION max_heap_table_size = GREATEST(vHeap, 1024 * 1024 * 1024);

  IF (vMethod NOT IN (2, 3, 4, 5)) AND (IFNULL(pFromDetId, 0) > 0) THEN
    SELECT MIN(DetId) INTO vFirst FROM doc_det WHERE (StoreId = pStoreId) AND (ItemId = pItemId);
    IF pFromDetId > IFNULL(vFirst, 0) THEN
      -- The start: the earliest place of the line asked for, of every dirty line and of
      -- every dirty removed line, where they stand now and where they were costed.
      DROP TEMPORARY TABLE IF EXISTS tmp_cost_from;
      CREATE TEMPORARY TABLE tmp_cost_from (
        DocDate INT NOT NULL, DocId BIGINT UNSIGNED NOT NULL, DetId INT UNSIGNED NOT NULL) ENGINE=MEMORY;
      INSERT INTO tmp_cost_from (DocDate, DocId, DetId)
        SELECT IFNULL(d.DocDate, 0), dd.DocId, dd.DetId FROM doc_det AS dd LEFT JOIN docs AS d ON d.DocId = dd.DocId
          WHERE dd.DetId = pFromDetId
        UNION ALL
        SELECT IFNULL(d.DocDate, 0), x.DocId, x.DetId FROM doc_det_deleted AS x LEFT JOIN docs AS d ON d.DocId = x.DocId
          WHERE x.DetId = pFromDetId
        UNION ALL
        SELECT q.DocDate, q.DocId, q.DetId FROM doc_det_qty AS q WHERE q.DetId = pFromDetId
        UNION ALL
        SELECT IFNULL(d.DocDate, 0), dd.DocId, dd.DetId FROM doc_det AS dd FORCE INDEX (IX_doc_det_dirty)
          LEFT JOIN docs AS d ON d.DocId = dd.DocId
          WHERE (dd.StoreId = pStoreId) AND (dd.ItemId = pItemId) AND (dd.IsDirty IN (1, 2))
        UNION ALL
        SELECT q.DocDate, q.DocId, q.DetId FROM doc_det AS dd FORCE INDEX (IX_doc_det_dirty)
          INNER JOIN doc_det_qty AS q ON q.DetId = dd.DetId
          WHERE (dd.StoreId = pStoreId) AND (dd.ItemId = pItemId) AND (dd.IsDirty IN (1, 2))
        UNION ALL
        SELECT IFNULL(d.DocDate, 0), x.DocId, x.DetId FROM doc_det_deleted AS x FORCE INDEX (IX_doc_det_deleted_dirty)
          LEFT JOIN docs AS d ON d.DocId = x.DocId
          WHERE (x.StoreId = pStoreId) AND (x.ItemId = pItemId) AND (x.IsDirty IN (1, 2))
        UNION ALL
        SELECT q.DocDate, q.DocId, q.DetId FROM doc_det_deleted AS x FORCE INDEX (IX_doc_det_deleted_dirty)
          INNER JOIN doc_det_qty AS q ON q.DetId = x.DetId
          WHERE (x.StoreId = pStoreId) AND (x.ItemId = pItemId) AND (x.IsDirty IN (1, 2));
      SET vDone = 0;
      SELECT DocDate, DocId, DetId INTO vDate, vDoc, vDet FROM tmp_cost_from
        ORDER BY DocDate, DocId, DetId LIMIT 1;
      IF vDone = 0 THEN
        -- The state after the last line before the start that is still a line of the item
        -- in the store.
        SELECT q.Stock, q.InQty, q.AvgCost INTO vStock, vIn, vAvg
          FROM doc_det_qty AS q INNER JOIN doc_det AS dd ON dd.DetId = q.DetId
          WHERE (q.StoreId = pStoreId) AND (q.ItemId = pItemId)
            AND ((q.DocDate < vDate) OR ((q.DocDate = vDate) AND ((q.DocId < vDoc) OR ((q.DocId = vDoc) AND (q.DetId < vDet)))))
            AND (dd.StoreId = pStoreId) AND (dd.ItemId = pItemId) AND (dd.Effect <> 0)
          ORDER BY q.DocDate DESC, q.DocId DESC, q.DetId DESC LIMIT 1;
        SET vFull = vDone;
      END IF;
      SET vDone = 0;
      DROP TEMPORARY TABLE IF EXISTS tmp_cost_from;
    END IF;
  END IF;
  IF vFull = 1 THEN
    SET vStock = 0, vIn = 0, vAvg = 0, vDate = 0, vDoc = 0, vDet = 0;
  END IF;

  -- The lines from the start on, in costing order, read with a lock (the latest rows,
  -- whatever this transaction read before).
  DROP TEMPORARY TABLE IF EXISTS tmp_cost;
  CREATE TEMPORARY TABLE tmp_cost (
    Seq INT UNSIGNED NOT NULL AUTO_INCREMENT,
    DetId INT UNSIGNED NOT NULL, DocId BIGINT UNSIGNED NOT NULL, DocDate INT NOT NULL,
    Dir TINYINT NOT NULL, Q DECIMAL(19,3) NOT NULL, C DOUBLE NOT NULL,
    SrcDetId INT UNSIGNED NOT NULL, Grp VARCHAR(48) NOT NULL, Expire INT UNSIGNED NOT NULL,
    BatchNo VARCHAR(30) NOT NULL, Held VARCHAR(30) NOT NULL DEFAULT '', IsSales TINYINT NOT NULL,
    AtAvg TINYINT NOT NULL DEFAULT 0,
    PS DECIMAL(19,3) NOT NULL DEFAULT 0, PA DOUBLE NOT NULL DEFAULT 0,
    S DECIMAL(19,3) NOT NULL DEFAULT 0, InQ DECIMAL(19,3) NOT NULL DEFAULT 0, A DOUBLE NOT NULL DEFAULT 0,
    LC DOUBLE NOT NULL DEFAULT 0, X TINYINT NOT NULL DEFAULT 0,
    PRIMARY KEY USING BTREE (Seq), UNIQUE KEY USING HASH (DetId)) ENGINE=MEMORY;
  INSERT INTO tmp_cost (DetId, DocId, DocDate, Dir, Q, C, SrcDetId, Grp, Expire, BatchNo, Held, IsSales, AtAvg)
    SELECT dd.DetId, dd.DocId, IFNULL(d.DocDate, 0), SIGN(dd.Effect), (dd.UnitQty + dd.BonusQty) * dd.UnitFactor,
      IF(dd.Effect < 0, 0,
         IF(src.DetId IS NOT NULL, IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
            IF((dd.UnitQty + dd.BonusQty) * dd.UnitFactor <> 0,
               CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount AS DOUBLE)
                 / CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE), 0))),
      IF((src.StoreId = pStoreId) AND (src.ItemId = pItemId), src.DetId, 0),
      CASE vMethod WHEN 4 THEN IF(vByBatch = 1, CONCAT(dd.Expire, '|', dd.BatchNo), CAST(dd.Expire AS CHAR))
                   WHEN 5 THEN dd.BatchNo ELSE '' END,
      dd.Expire, dd.BatchNo, dd.BatchNo, IFNULL(d.MainType = 3, 0),
      (dd.Effect > 0) AND (src.DetId IS NULL) AND IFNULL(d.MainType = 3, 0)
    FROM doc_det AS dd
    LEFT JOIN docs AS d ON d.DocId = dd.DocId
    LEFT JOIN doc_det AS src ON (dd.SrcDetId > 0) AND (src.DetId = dd.SrcDetId) AND (src.Effect <> 0)
    WHERE (dd.StoreId = pStoreId) AND (dd.ItemId = pItemId) AND (dd.Effect <> 0)
      AND ((vFull = 1) OR (IFNULL(d.DocDate, 0) > vDate)
           OR ((IFNULL(d.DocDate, 0) = vDate) AND ((dd.DocId > vDoc) OR ((dd.DocId = vDoc) AND (dd.DetId >= vDet)))))
    ORDER BY IFNULL(d.DocDate, 0), dd.DocId, dd.DetId
    LOCK IN SHARE MODE;
  SET vCount = ROW_COUNT();
  -- By batch (and a medicine by expiry date), a batch is the store's once a line brought it in
  -- under its number; the lines of any other batch are the stock without a batch's, and
  -- consume its layers (a medicine's stock without a batch is one group, whatever the
  -- expiries). Every line of a layered item is read here.
  IF (vMethod = 5) OR ((vMethod = 4) AND (vByBatch = 1)) THEN
    DROP TEMPORARY TABLE IF EXISTS tmp_cost_recv;
    CREATE TEMPORARY TABLE tmp_cost_recv (PRIMARY KEY (BatchNo)) ENGINE=MEMORY
      SELECT DISTINCT BatchNo FROM tmp_cost WHERE (Dir > 0) AND (BatchNo <> '');
    UPDATE tmp_cost AS t LEFT JOIN tmp_cost_recv AS r ON r.BatchNo = t.BatchNo
      SET t.Held = IFNULL(r.BatchNo, ''),
          t.Grp = IF(vMethod = 5, IFNULL(r.BatchNo, ''), IF(r.BatchNo IS NULL, '|', CONCAT(t.Expire, '|', t.BatchNo)));
    DROP TEMPORARY TABLE IF EXISTS tmp_cost_recv;
  END IF;

  -- Stock, what came in and the moving average, line after line in one ordered pass (the
  -- assignments of a row run left to right; the variables carry the state to the next
  -- row). A line copied from a line of this pass takes that line's new cost, and the pass
  -- runs again while such costs change. A return that names no line takes the average
  -- before it.
  pass_loop: LOOP
    SET @cs = CAST(vStock AS DECIMAL(19,3)), @ci = CAST(vIn AS DECIMAL(19,3)), @ca = CAST(vAvg AS DOUBLE);
    UPDATE tmp_cost SET
      PS = @cs,
      PA = @ca,
      C = IF(AtAvg = 1, PA, C),
      S = PS + Dir * Q,
      InQ = @ci + IF(Dir > 0, Q, 0),
      A = IF(Dir > 0, IF(PS <= 0, C, IF(PS + Q <> 0, (CAST(PS AS DOUBLE) * PA + CAST(Q AS DOUBLE) * C)
                                                      / CAST(PS + Q AS DOUBLE), PA)), PA),
      LC = IF(Dir > 0, C, PA),
      X = ((@cs := S) IS NULL) + ((@ci := InQ) IS NULL) + ((@ca := A) IS NULL)
    ORDER BY Seq;
    SET vPass = vPass + 1;
    IF (vPass >= 5) OR NOT EXISTS (SELECT 1 FROM tmp_cost WHERE SrcDetId > 0) THEN
      LEAVE pass_loop;
    END IF;
    DROP TEMPORARY TABLE IF EXISTS tmp_cost_src;
    CREATE TEMPORARY TABLE tmp_cost_src (PRIMARY KEY (DetId)) ENGINE=MEMORY
      SELECT DetId, IF(Dir > 0, C, PA) AS LC FROM tmp_cost;
    UPDATE tmp_cost AS t INNER JOIN tmp_cost_src AS s ON s.DetId = t.SrcDetId
      SET t.C = s.LC WHERE (t.Dir > 0) AND (ABS(t.C - s.LC) > 1e-12);
    IF ROW_COUNT() = 0 THEN
      LEAVE pass_loop;
    END IF;
  END LOOP;
  DROP TEMPORARY TABLE IF EXISTS tmp_cost_src;

  IF vMethod IN (2, 4, 5) THEN
    CALL StockCostLayers();
  ELSEIF vMethod = 3 THEN
    CALL StockCostLifo();
  END IF;

  -- A line of another store copied from an outgoing line whose cost changes here (the
  -- transfer-in of a transfer-out) is only marked: its own store's costing takes the new
  -- cost (costing it here would lock the other store's rows inside this costing). The
  -- copies are found by their source's key: where nearly every line names no source, the
  -- key's statistics say one value and the plan read the whole of doc_det for every line
  -- of the item (seconds an item, in every save that costs it this way).
  UPDATE tmp_cost AS t
    STRAIGHT_JOIN doc_det AS dd ON dd.DetId = t.DetId
    STRAIGHT_JOIN doc_det AS cp FORCE INDEX (IX_doc_det_src) ON cp.SrcDetId = t.DetId
    SET cp.IsDirty = 1
    WHERE (t.Dir < 0) AND (cp.StoreId <> pStoreId) AND (cp.Effect > 0) AND (cp.IsDirty = 0)
      AND (ABS(dd.UnitCost - t.LC * dd.UnitFactor) > 1e-9);
  -- The lines.
  UPDATE tmp_cost AS t
    STRAIGHT_JOIN doc_det AS dd ON dd.DetId = t.DetId
    LEFT JOIN doc_det_qty AS q ON q.DetId = dd.DetId
    SET dd.UnitCost = IF(t.IsSales AND (IFNULL(pUpdateSales, 0) = 0) AND (q.DetId IS NOT NULL),
                         dd.UnitCost, t.LC * dd.UnitFactor),
        dd.IsDirty = 0;
  -- Their running state; rows of lines that left the item or the store from the start on go.
  DELETE q FROM doc_det_qty AS q
    LEFT JOIN tmp_cost AS t ON t.DetId = q.DetId
    WHERE (q.StoreId = pStoreId) AND (q.ItemId = pItemId) AND (t.DetId IS NULL)
      AND ((vFull = 1) OR (q.DocDate > vDate)
           OR ((q.DocDate = vDate) AND ((q.DocId > vDoc) OR ((q.DocId = vDoc) AND (q.DetId >= vDet)))));
  INSERT INTO doc_det_qty (DetId, StoreId, ItemId, DocDate, DocId, Qty, Stock, InQty, AvgCost)
    SELECT DetId, pStoreId, pItemId, DocDate, DocId, Dir * Q, S, InQ, A FROM tmp_cost
    ON DUPLICATE KEY UPDATE StoreId = VALUES(StoreId), ItemId = VALUES(ItemId), DocDate = VALUES(DocDate),
      DocId = VALUES(DocId), Qty = VALUES(Qty), Stock = VALUES(Stock), InQty = VALUES(InQty),
      AvgCost = VALUES(AvgCost);

  -- The stock row.
  IF vCount > 0 THEN
    SET vDone = 0;
    SELECT S, InQ, A INTO vStock, vIn, vAvg FROM tmp_cost ORDER BY Seq DESC LIMIT 1;
  END IF;
  DELETE FROM stor_store_items_det WHERE (StoreId = pStoreId) AND (ItemId = pItemId);
  IF vMethod IN (2, 3, 4, 5) THEN
    INSERT INTO stor_store_items_det (StoreMethod, StoreId, ItemId, DetId, Qty, Expire, BatchNo)
      SELECT vMethod, pStoreId, pItemId, t.DetId, l.Rem, t.Expire, t.Held
      FROM tmp_cost_left AS l INNER JOIN tmp_cost AS t ON t.Seq = l.Seq
      WHERE l.Rem <> 0;
    SELECT IF(SUM(Rem) > 0, SUM(CAST(Rem AS DOUBLE) * C) / CAST(SUM(Rem) AS DOUBLE), vAvg) INTO vAvg
      FROM tmp_cost_left WHERE Rem > 0;
    DROP TEMPORARY TABLE IF EXISTS tmp_cost_left;
  END IF;
  IF (vCount > 0) OR (vFull = 0) THEN
    UPDATE stor_store_items SET Stock = vStock, Qty = vIn, PPrice = IFNULL(vAvg, 0)
      WHERE (StoreId = pStoreId) AND (ItemId = pItemId);
  ELSE
    -- No line left: nothing in stock, nothing to cost it by.
    UPDATE stor_store_items SET Stock = 0, Qty = 0, PPrice = 0 WHERE (StoreId = pStoreId) AND (ItemId = pItemId);
  END IF;
  CALL StockItemCost(pItemId, pStoreId);

  -- Every dirty line and removed line of the item in the store is worked out now.
  UPDATE doc_det SET IsDirty = 0 WHERE (StoreId = pStoreId) AND (ItemId = pItemId) AND (IsDirty IN (1, 2));
  UPDATE doc_det_deleted SET IsDirty = 0 WHERE (StoreId = pStoreId) AND (ItemId = pItemId) AND (IsDirty IN (1, 2));
  DROP TEMPORARY TABLE IF EXISTS tmp_cost;
  SET SESSION max_heap_table_size = vHeap;
END;

-- The cost of item pItemId's units: the stock-weighted average of the stores' PPrice times
-- the unit's factor; while no store holds stock, store pStoreId's PPrice (the last cost).
CREATE OR REPLACE PROCEDURE StockItemCost(IN pItemId INT UNSIGNED, IN pStoreId INT)
MODIFIES SQL DATA
BEGIN
  UPDATE stor_it_units AS u
    SET u.Cost = u.UnitFactor * IFNULL(
      (SELECT SUM(CAST(s.Stock AS DOUBLE) * s.PPrice) / CAST(SUM(s.Stock) AS DOUBLE) FROM stor_store_items AS s
        WHERE (s.ItemId = pItemId) AND (s.Stock > 0)),
      (SELECT s.PPrice FROM stor_store_items AS s WHERE (s.ItemId = pItemId) AND (s.StoreId = pStoreId)))
    WHERE u.ItemId = pItemId;
END;

-- The stock and cost of the items a document touches, brought up to date inside its save
-- (the named script "RebuildDocstock" calls it). It leaves tmp_avg_summary on the
-- connection (one row per store and item, RemainQty the stock after the document); with
-- pAllowNegativeStock 0 it answers, as its one result, how many of them are below zero.
-- pNewRowsOnly 1 says that every line of the document was inserted by this save, that none
-- was removed, and that the caller locked the stock rows of its items before writing them.
--
-- A store and item of such a save is added to the stored stock and moving average in a
-- few statements, whatever the length of its history, when nothing of it waits for
-- costing (no dirty line of another document, no dirty removed line), no line of it stands
-- after this document in the costing order (a later date, or the same date and a later
-- document), its method is the moving average, and the document's lines of it are simple:
-- each with a quantity, none copied from a line of this document, and not several incoming
-- lines into a stock of 0 or less. Every other store and item is costed by StockCostItem
-- from this document's first line of it on (a document dated before later lines re-costs
-- them, sales lines included). The waiting lines and the later ones are first looked for
-- in the whole database (the dirty-lines indexes, the costed lines by date), and only where
-- there are any, item by item: every saver of an item holds its stock row before it writes
-- lines.
CREATE OR REPLACE PROCEDURE RebuildDocstock(IN pDocId BIGINT UNSIGNED, IN pAllowNegativeStock TINYINT,
                                            IN pNewRowsOnly TINYINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vWaiting INT DEFAULT 0;
  DECLARE vLater INT DEFAULT 0;
  DECLARE vDate INT DEFAULT 0;
  DECLARE vSales INT DEFAULT 0;
  DECLARE vFast INT DEFAULT 0;
  DECLARE vSlow INT DEFAULT 0;
  DECLARE vRepeated INT DEFAULT 0;
  DECLARE vLines LONGTEXT DEFAULT NULL;
  DECLARE vLineCount INT DEFAULT 0;
  DECLARE vPairs INT DEFAULT 0;
  DECLARE vNotFast LONGTEXT DEFAULT NULL;
  -- The summary is kept on the connection from one save to the next (emptied, not made
  -- again): making a table is a good part of a short save's time.
  CREATE TEMPORARY TABLE IF NOT EXISTS tmp_avg_summary (
    StoreId INT NOT NULL, ItemId INT UNSIGNED NOT NULL, FromDetId INT UNSIGNED, Method INT, Fast TINYINT,
    DocDate INT, Stock0 DECIMAL(19,3), In0 DECIMAL(19,3), Avg0 DOUBLE, RemainQty DECIMAL(19,3), InQty DECIMAL(19,3),
    AvgCost DOUBLE, IsSales TINYINT, LineCount INT, PRIMARY KEY (StoreId, ItemId)) ENGINE=MEMORY;
  DELETE FROM tmp_avg_summary;
  IF IFNULL(pNewRowsOnly, 0) = 1 THEN
    -- The document's date and whether it is a sales document; whether any line waits for
    -- costing (a dirty line of another document, a dirty removed line), and whether any
    -- costed line stands after this document in the costing order (a later date, or the same
    -- date and a later document), anywhere: nearly always neither, and then neither needs to
    -- be looked up item by item below. One statement: the header is read by its key before
    -- the rest is planned, so the later lines are still looked for on the date index from
    -- the document's place (a document not found is dated 0).
    -- A plain SELECT, so a read of what is committed that locks nothing: the same look in a
    -- SET locks the end of both indexes, where every other saver of the day adds its lines,
    -- and two tills saving at once each waited for the other's end (a deadlock, one save
    -- refused). The caller holds the stock rows of the document's items and read nothing
    -- before it in this transaction, so every line of these items that another saver wrote
    -- is committed and seen here; a line of another item does not decide anything.
    SELECT IFNULL(d.DocDate, 0), IFNULL(d.MainType = 3, 0),
           EXISTS (SELECT 1 FROM doc_det AS x FORCE INDEX (IX_doc_det_dirty_store)
                   WHERE (x.IsDirty IN (1, 2)) AND (x.DocId <> pDocId) AND (x.Effect <> 0))
           OR EXISTS (SELECT 1 FROM doc_det_deleted AS x FORCE INDEX (IX_doc_det_deleted_dirty_store)
                      WHERE x.IsDirty IN (1, 2)),
           EXISTS (SELECT 1 FROM doc_det_qty AS q FORCE INDEX (IX_doc_det_qty_date)
                   WHERE (q.DocDate > IFNULL(d.DocDate, 0))
                     OR ((q.DocDate = IFNULL(d.DocDate, 0)) AND (q.DocId > pDocId)))
      INTO vDate, vSales, vWaiting, vLater
      FROM (SELECT 1 AS One) AS one LEFT JOIN docs AS d FORCE INDEX (PRIMARY) ON d.DocId = pDocId;
    -- The document's lines by their keys, read as this transaction sees them (its own lines
    -- are always seen; a plain SELECT locks nothing). The statements below reach the lines
    -- through these keys only: reached through the document's index, a locking statement
    -- also locked the gap after the document's last line, where the next document's lines
    -- go, and every till saving after it waited there. By their keys only the lines
    -- themselves are locked. The rows joined to them are reached by their keys too (forced:
    -- on a small table the plan may walk it, locking every item's stock row, and two tills
    -- of other items then each waited for the other: a deadlock, one save refused).
    -- The keys go into a table of the connection in one statement made from their list (an
    -- INSERT ... SELECT from the lines would be a locking read again).
    CREATE TEMPORARY TABLE IF NOT EXISTS tmp_doc_lines (DetId INT UNSIGNED NOT NULL, PRIMARY KEY (DetId)) ENGINE=MEMORY;
    DELETE FROM tmp_doc_lines;
    -- How many stores and items the lines make is read with them.
    SELECT GROUP_CONCAT(DetId), COUNT(*), COUNT(DISTINCT StoreId, ItemId) INTO vLines, vLineCount, vPairs
      FROM doc_det WHERE (DocId = pDocId) AND (Effect <> 0);
    IF CHAR_LENGTH(IFNULL(vLines, '')) >= @@SESSION.group_concat_max_len THEN
      -- Maybe cut at the session's length for a list: read again with room for every key.
      SET SESSION group_concat_max_len = GREATEST(@@SESSION.group_concat_max_len, 12 * vLineCount + 64);
      SELECT GROUP_CONCAT(DetId), COUNT(*) INTO vLines, vLineCount
        FROM doc_det WHERE (DocId = pDocId) AND (Effect <> 0);
    END IF;
    IF vLineCount > 0 THEN
      -- One statement: prepared, run and freed by the server at once.
      EXECUTE IMMEDIATE CONCAT('INSERT INTO tmp_doc_lines (DetId) VALUES (', REPLACE(vLines, ',', '),('), ')');
    END IF;
    -- One row a store and item: whether it can be added at once, the document's date, the
    -- stock before the document and after it, what came in, the average before and after,
    -- whether it is a sales document (whose returns naming no line come back at the
    -- average before), and how many of the document's lines it has.
    IF vPairs = vLineCount THEN
      -- Each store and item on one line (nearly always): its row is worked out from that
      -- line alone, without grouping the lines. Every figure is the one the grouping gives:
      -- a sum of one value is 0 plus that value (as the sum adds it up), a count of one
      -- incoming line is at most 1. The summary's row keeps its line's key.
      INSERT INTO tmp_avg_summary (StoreId, ItemId, FromDetId, Method, Fast, DocDate, Stock0, In0, Avg0, RemainQty,
                                   InQty, AvgCost, IsSales, LineCount)
        SELECT dd.StoreId, dd.ItemId, dd.DetId AS FromDetId, IFNULL(i.StoreMethod, 1) AS Method,
          IFNULL((s.ItemId IS NOT NULL)
            AND (IFNULL(i.StoreMethod, 1) NOT IN (2, 3, 4, 5))
            AND (((dd.Effect > 0) AND ((dd.UnitQty + dd.BonusQty) * dd.UnitFactor = 0)) = 0)
            AND (IFNULL(src.DocId = pDocId, 0) = 0), 0)
            AS Fast,
          vDate,
          IFNULL(s.Stock, 0) AS Stock0, IFNULL(s.Qty, 0) AS In0, IFNULL(s.PPrice, 0) AS Avg0,
          CAST(IFNULL(s.Stock, 0) + SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DECIMAL(19,3))
            AS RemainQty,
          CAST(IFNULL(s.Qty, 0) + IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0) AS DECIMAL(19,3))
            AS InQty,
          IF(dd.Effect <= 0, IFNULL(s.PPrice, 0),
             IF(IFNULL(s.Stock, 0) <= 0,
                (0e0 + IF(src.DetId IS NOT NULL,
                          CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)
                            * IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                          IF(vSales = 1, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE) * IFNULL(s.PPrice, 0),
                             CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount
                                  AS DOUBLE))))
                  / CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE),
                (CAST(s.Stock AS DOUBLE) * s.PPrice
                 + (0e0 + IF(src.DetId IS NOT NULL,
                             CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)
                               * IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                             IF(vSales = 1, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE) * s.PPrice,
                                CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount
                                     AS DOUBLE)))))
                  / CAST(s.Stock + (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)))
            AS AvgCost,
          vSales, 1
        FROM tmp_doc_lines AS j
        STRAIGHT_JOIN doc_det AS dd FORCE INDEX (PRIMARY) ON dd.DetId = j.DetId
        LEFT JOIN stor_items AS i FORCE INDEX (PRIMARY) ON i.ItemId = dd.ItemId
        LEFT JOIN doc_det AS src FORCE INDEX (PRIMARY)
          ON (dd.SrcDetId > 0) AND (src.DetId = dd.SrcDetId) AND (src.Effect <> 0)
        LEFT JOIN stor_store_items AS s FORCE INDEX (PRIMARY) ON (s.StoreId = dd.StoreId) AND (s.ItemId = dd.ItemId)
        WHERE (dd.DocId = pDocId) AND (dd.Effect <> 0);
    ELSE
      INSERT INTO tmp_avg_summary (StoreId, ItemId, FromDetId, Method, Fast, DocDate, Stock0, In0, Avg0, RemainQty, InQty,
                                   AvgCost, IsSales, LineCount)
        SELECT dd.StoreId, dd.ItemId, MIN(dd.DetId) AS FromDetId, IFNULL(MAX(i.StoreMethod), 1) AS Method,
          IFNULL((s.ItemId IS NOT NULL)
            AND (IFNULL(MAX(i.StoreMethod), 1) NOT IN (2, 3, 4, 5))
            AND (SUM((dd.Effect > 0) AND ((dd.UnitQty + dd.BonusQty) * dd.UnitFactor = 0)) = 0)
            AND (SUM(IFNULL(src.DocId = pDocId, 0)) = 0)
            AND ((SUM(dd.Effect > 0) <= 1) OR (s.Stock > 0)), 0)
            AS Fast,
          vDate,
          IFNULL(s.Stock, 0) AS Stock0, IFNULL(s.Qty, 0) AS In0, IFNULL(s.PPrice, 0) AS Avg0,
          CAST(IFNULL(s.Stock, 0) + SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) AS DECIMAL(19,3))
            AS RemainQty,
          CAST(IFNULL(s.Qty, 0) + SUM(IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) AS DECIMAL(19,3))
            AS InQty,
          IF(SUM(dd.Effect > 0) = 0, IFNULL(s.PPrice, 0),
             IF(IFNULL(s.Stock, 0) <= 0,
                SUM(IF(dd.Effect > 0, IF(src.DetId IS NOT NULL,
                          CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)
                            * IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                          IF(vSales = 1, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE) * IFNULL(s.PPrice, 0),
                             CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount
                                  AS DOUBLE))), 0))
                  / CAST(SUM(IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) AS DOUBLE),
                (CAST(s.Stock AS DOUBLE) * s.PPrice
                 + SUM(IF(dd.Effect > 0, IF(src.DetId IS NOT NULL,
                          CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)
                            * IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                          IF(vSales = 1, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE) * s.PPrice,
                             CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount
                                  AS DOUBLE))), 0)))
                  / CAST(s.Stock + SUM(IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) AS DOUBLE)))
            AS AvgCost,
          vSales, COUNT(*)
        FROM tmp_doc_lines AS j
        STRAIGHT_JOIN doc_det AS dd FORCE INDEX (PRIMARY) ON dd.DetId = j.DetId
        LEFT JOIN stor_items AS i FORCE INDEX (PRIMARY) ON i.ItemId = dd.ItemId
        LEFT JOIN doc_det AS src FORCE INDEX (PRIMARY)
          ON (dd.SrcDetId > 0) AND (src.DetId = dd.SrcDetId) AND (src.Effect <> 0)
        LEFT JOIN stor_store_items AS s FORCE INDEX (PRIMARY) ON (s.StoreId = dd.StoreId) AND (s.ItemId = dd.ItemId)
        WHERE (dd.DocId = pDocId) AND (dd.Effect <> 0)
        GROUP BY dd.StoreId, dd.ItemId;
    END IF;
    IF vWaiting OR vLater THEN
      -- Each mark looked up on its own (the whole key of the dirty-lines index, never a walk
      -- through the item's lines), and the item's last costed line (read backwards on the
      -- costing-order index: one entry). Looked up by a plain SELECT, which reads as the first
      -- look above and locks nothing; the stores and items found are then marked in the
      -- summary, a table of the connection. Inside the UPDATE of the summary the same looks
      -- were locking reads: the one for a new item's last line locked the gap at the end of
      -- the costing order where the running state of every other new item goes, and two
      -- tills that had both looked there each waited to add their rows for the other (a
      -- deadlock, one save refused).
      SET SESSION group_concat_max_len = GREATEST(@@SESSION.group_concat_max_len,
                                                  24 * (SELECT COUNT(*) FROM tmp_avg_summary) + 64);
      SELECT GROUP_CONCAT(CONCAT(t.StoreId, ':', t.ItemId)) INTO vNotFast
        FROM tmp_avg_summary AS t
        WHERE (t.Fast = 1) AND (
          (vWaiting AND (
            EXISTS (SELECT 1 FROM doc_det AS x FORCE INDEX (IX_doc_det_dirty)
                    WHERE (x.StoreId = t.StoreId) AND (x.ItemId = t.ItemId) AND (x.IsDirty = 1)
                      AND (x.DocId <> pDocId) AND (x.Effect <> 0))
            OR EXISTS (SELECT 1 FROM doc_det AS x FORCE INDEX (IX_doc_det_dirty)
                       WHERE (x.StoreId = t.StoreId) AND (x.ItemId = t.ItemId) AND (x.IsDirty = 2)
                         AND (x.DocId <> pDocId) AND (x.Effect <> 0))
            OR EXISTS (SELECT 1 FROM doc_det_deleted AS x FORCE INDEX (IX_doc_det_deleted_dirty)
                       WHERE (x.StoreId = t.StoreId) AND (x.ItemId = t.ItemId) AND (x.IsDirty = 1))
            OR EXISTS (SELECT 1 FROM doc_det_deleted AS x FORCE INDEX (IX_doc_det_deleted_dirty)
                       WHERE (x.StoreId = t.StoreId) AND (x.ItemId = t.ItemId) AND (x.IsDirty = 2))))
          OR (vLater AND IFNULL((SELECT (q.DocDate > vDate) OR ((q.DocDate = vDate) AND (q.DocId > pDocId))
                                 FROM doc_det_qty AS q
                                 WHERE (q.StoreId = t.StoreId) AND (q.ItemId = t.ItemId)
                                 ORDER BY q.DocDate DESC, q.DocId DESC, q.DetId DESC LIMIT 1), 0)));
      IF vNotFast IS NOT NULL THEN
        UPDATE tmp_avg_summary SET Fast = 0
          WHERE (Fast = 1) AND (FIND_IN_SET(CONCAT(StoreId, ':', ItemId), vNotFast) > 0);
      END IF;
    END IF;
  ELSE
    -- Lines changed or removed: every store and item the document touches, or touched
    -- with a line that is gone now, from the document's first line of it on.
    INSERT INTO tmp_avg_summary (StoreId, ItemId, FromDetId, Method, Fast, DocDate, Stock0, In0, Avg0, RemainQty, InQty,
                                 AvgCost, IsSales, LineCount)
      SELECT p.StoreId, p.ItemId, MIN(p.DetId) AS FromDetId, IFNULL(MAX(i.StoreMethod), 1) AS Method, 0 AS Fast,
        0 AS DocDate, CAST(0 AS DECIMAL(19,3)) AS Stock0, CAST(0 AS DECIMAL(19,3)) AS In0, CAST(0 AS DOUBLE) AS Avg0,
        CAST(0 AS DECIMAL(19,3)) AS RemainQty, CAST(0 AS DECIMAL(19,3)) AS InQty, CAST(0 AS DOUBLE) AS AvgCost,
        0 AS IsSales, COUNT(*) AS LineCount
      FROM (SELECT StoreId, ItemId, DetId FROM doc_det WHERE (DocId = pDocId) AND (Effect <> 0)
            UNION ALL
            SELECT StoreId, ItemId, DetId FROM doc_det_deleted
              WHERE (DocId = pDocId) AND (Effect <> 0) AND (IsDirty IN (1, 2))) AS p
      LEFT JOIN stor_items AS i ON i.ItemId = p.ItemId
      GROUP BY p.StoreId, p.ItemId;
  END IF;

  SELECT IFNULL(SUM(Fast = 1), 0), IFNULL(SUM(Fast = 0), 0), IFNULL(SUM((Fast = 1) AND (LineCount > 1)), 0)
    INTO vFast, vSlow, vRepeated FROM tmp_avg_summary;
  IF vFast > 0 THEN
    -- The lines' costs and the stock rows in one statement (the document's lines first:
    -- the items' other lines are not read); the lines' running state; the items' cost.
    -- (Only a document's new lines are costed here.)
    IF vRepeated = 0 THEN
      -- Each store and item added at once has one line (nearly always): the summary's row
      -- names it, and the state after it is worked out as the running sums below work it
      -- out for an item's first line, without them.
      UPDATE tmp_avg_summary AS t
        STRAIGHT_JOIN doc_det AS dd FORCE INDEX (PRIMARY) ON dd.DetId = t.FromDetId
        STRAIGHT_JOIN stor_store_items AS s FORCE INDEX (PRIMARY) ON (s.StoreId = t.StoreId) AND (s.ItemId = t.ItemId)
        LEFT JOIN doc_det AS src FORCE INDEX (PRIMARY)
          ON (dd.SrcDetId > 0) AND (src.DetId = dd.SrcDetId) AND (src.Effect <> 0)
        SET dd.UnitCost = dd.UnitFactor * IF((dd.Effect < 0) OR ((t.IsSales = 1) AND (src.DetId IS NULL)), t.Avg0,
              IF(src.DetId IS NOT NULL, IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                 CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount AS DOUBLE)
                   / CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE))),
            dd.IsDirty = 0,
            s.Qty = t.InQty, s.Stock = t.RemainQty, s.PPrice = t.AvgCost
        WHERE (t.Fast = 1) AND (dd.DocId = pDocId) AND (dd.Effect <> 0);
      INSERT INTO doc_det_qty (DetId, StoreId, ItemId, DocDate, DocId, Qty, Stock, InQty, AvgCost)
        SELECT dd.DetId, dd.StoreId, dd.ItemId, t.DocDate, pDocId,
          SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor,
          t.Stock0 + SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor,
          t.In0 + IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0),
          IF(dd.Effect < 0, t.Avg0,
             IF(t.Stock0 <= 0,
                CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE) * dd.UnitCost / dd.UnitFactor
                  / CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE),
                (CAST(t.Stock0 AS DOUBLE) * t.Avg0
                 + CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE) * dd.UnitCost / dd.UnitFactor)
                  / CAST(t.Stock0 + (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE)))
        FROM tmp_avg_summary AS t
        STRAIGHT_JOIN doc_det AS dd FORCE INDEX (PRIMARY) ON dd.DetId = t.FromDetId
        WHERE (t.Fast = 1) AND (dd.DocId = pDocId) AND (dd.Effect <> 0)
        ON DUPLICATE KEY UPDATE StoreId = VALUES(StoreId), ItemId = VALUES(ItemId), DocDate = VALUES(DocDate),
          DocId = VALUES(DocId), Qty = VALUES(Qty), Stock = VALUES(Stock), InQty = VALUES(InQty),
          AvgCost = VALUES(AvgCost);
    ELSE
      -- Several lines of a store and item: their keys are in tmp_doc_lines.
      UPDATE tmp_doc_lines AS j
        STRAIGHT_JOIN doc_det AS dd FORCE INDEX (PRIMARY) ON dd.DetId = j.DetId
        STRAIGHT_JOIN tmp_avg_summary AS t ON (t.StoreId = dd.StoreId) AND (t.ItemId = dd.ItemId)
        STRAIGHT_JOIN stor_store_items AS s FORCE INDEX (PRIMARY) ON (s.StoreId = t.StoreId) AND (s.ItemId = t.ItemId)
        LEFT JOIN doc_det AS src FORCE INDEX (PRIMARY)
          ON (dd.SrcDetId > 0) AND (src.DetId = dd.SrcDetId) AND (src.Effect <> 0)
        SET dd.UnitCost = dd.UnitFactor * IF((dd.Effect < 0) OR ((t.IsSales = 1) AND (src.DetId IS NULL)), t.Avg0,
              IF(src.DetId IS NOT NULL, IF(src.UnitFactor <> 0, src.UnitCost / src.UnitFactor, 0),
                 CAST(dd.UnitPrice * dd.UnitQty - dd.Discount - dd.ItemCuts + dd.ItemAdds - dd.TruncDiscount AS DOUBLE)
                   / CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE))),
            dd.IsDirty = 0,
            s.Qty = t.InQty, s.Stock = t.RemainQty, s.PPrice = t.AvgCost
        WHERE (dd.DocId = pDocId) AND (dd.Effect <> 0) AND (t.Fast = 1);
      INSERT INTO doc_det_qty (DetId, StoreId, ItemId, DocDate, DocId, Qty, Stock, InQty, AvgCost)
        SELECT l.DetId, l.StoreId, l.ItemId, t.DocDate, pDocId, l.Q, t.Stock0 + l.CumQ, t.In0 + l.CumIn,
          IF(l.Dir < 0, t.Avg0,
             IF(t.Stock0 <= 0, l.CumVal / CAST(l.CumIn AS DOUBLE),
                (CAST(t.Stock0 AS DOUBLE) * t.Avg0 + l.CumVal) / CAST(t.Stock0 + l.CumIn AS DOUBLE)))
        FROM (SELECT dd.DetId, dd.StoreId, dd.ItemId, SIGN(dd.Effect) AS Dir,
                SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS Q,
                SUM(SIGN(dd.Effect) * (dd.UnitQty + dd.BonusQty) * dd.UnitFactor) OVER w AS CumQ,
                SUM(IF(dd.Effect > 0, (dd.UnitQty + dd.BonusQty) * dd.UnitFactor, 0)) OVER w AS CumIn,
                SUM(IF(dd.Effect > 0, CAST((dd.UnitQty + dd.BonusQty) * dd.UnitFactor AS DOUBLE) * dd.UnitCost
                                      / dd.UnitFactor, 0)) OVER w AS CumVal
              FROM tmp_doc_lines AS j
              STRAIGHT_JOIN doc_det AS dd FORCE INDEX (PRIMARY) ON dd.DetId = j.DetId
              WHERE (dd.DocId = pDocId) AND (dd.Effect <> 0)
              WINDOW w AS (PARTITION BY dd.StoreId, dd.ItemId ORDER BY dd.DetId ROWS UNBOUNDED PRECEDING)) AS l
        INNER JOIN tmp_avg_summary AS t ON (t.StoreId = l.StoreId) AND (t.ItemId = l.ItemId) AND (t.Fast = 1)
        ON DUPLICATE KEY UPDATE StoreId = VALUES(StoreId), ItemId = VALUES(ItemId), DocDate = VALUES(DocDate),
          DocId = VALUES(DocId), Qty = VALUES(Qty), Stock = VALUES(Stock), InQty = VALUES(InQty),
          AvgCost = VALUES(AvgCost);
    END IF;
    -- From the document's items to their rows by the item's keys: a plan that walked either
    -- table (a small one) locked every item's rows, and two saves of other items waited for
    -- each other.
    UPDATE (SELECT t.ItemId, SUM(CAST(s.Stock AS DOUBLE) * s.PPrice * (s.Stock > 0)) AS Val,
              SUM(s.Stock * (s.Stock > 0)) AS Qty, MAX(t.AvgCost) AS Last
            FROM tmp_avg_summary AS t
            STRAIGHT_JOIN stor_store_items AS s FORCE INDEX (IX_stor_store_items_item) ON s.ItemId = t.ItemId
            WHERE t.Fast = 1
            GROUP BY t.ItemId) AS c
      STRAIGHT_JOIN stor_it_units AS u FORCE INDEX (IX_stor_it_units_item) ON u.ItemId = c.ItemId
      SET u.Cost = u.UnitFactor * IF(c.Qty > 0, c.Val / CAST(c.Qty AS DOUBLE), c.Last);
  END IF;
  IF vSlow > 0 THEN
    CALL RebuildDocstockItems();
  END IF;
  -- A document that may not take the stock below zero is answered how many of its stores
  -- and items it would (stock is summed in doubles: within the fourth decimal of zero is
  -- zero).
  IF IFNULL(pAllowNegativeStock, 1) = 0 THEN
    SELECT COUNT(*) AS NegativeCount FROM tmp_avg_summary WHERE RemainQty < -0.00005;
  END IF;
END;

-- The stores and items of tmp_avg_summary that RebuildDocstock does not add at once, each
-- costed by StockCostItem from the document's first line of it on (sales lines included),
-- their stock afterwards in the summary.
CREATE OR REPLACE PROCEDURE RebuildDocstockItems()
MODIFIES SQL DATA
BEGIN
  DECLARE vDone INT DEFAULT 0;
  DECLARE vStore INT;
  DECLARE vItem INT UNSIGNED;
  DECLARE vFrom INT UNSIGNED;
  DECLARE vMethod INT;
  DECLARE curSlow CURSOR FOR
    SELECT StoreId, ItemId, FromDetId, Method FROM tmp_avg_summary WHERE Fast = 0 ORDER BY StoreId, ItemId;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vDone = 1;
  OPEN curSlow;
  slow_loop: LOOP
    SET vDone = 0;
    FETCH curSlow INTO vStore, vItem, vFrom, vMethod;
    IF vDone = 1 THEN
      LEAVE slow_loop;
    END IF;
    CALL StockCostItem(vStore, vItem, vFrom, vMethod, 1);
  END LOOP;
  CLOSE curSlow;
  UPDATE tmp_avg_summary AS t
    INNER JOIN stor_store_items AS s ON (s.StoreId = t.StoreId) AND (s.ItemId = t.ItemId)
    SET t.RemainQty = s.Stock, t.InQty = s.Qty, t.AvgCost = s.PPrice
    WHERE t.Fast = 0;
END;

-- What the costing above gives each move of tmp_move_cost in store pStoreId as the stock
-- stands now: one row a move, made and filled by the caller (Seq, ItemId, BatchNo, Expire,
-- Dir -1 going out or 1 coming in, Q > 0 in base units), its Cost per base unit written
-- here. The moves of one item and group are taken one after another in Seq order, as the
-- lines of one document are costed. Going out: by the moving average the average; by a
-- layered method the layers of the move's group (the item; its expiry date; its batch; a
-- medicine's expiry date and batch) that it consumes, first in first out (LIFO: last in
-- first out), the part beyond them at the moving average before it. Coming in (a line that
-- comes in costs what its price says): the value per unit of the group's layers, else the
-- cost of the group's last line that came in, else the moving average. Where nothing is
-- costed yet the purchase price of the item's first unit stands in for the average. Only
-- temporary tables are made.
CREATE OR REPLACE PROCEDURE StockMoveCosts(IN pStoreId INT)
MODIFIES SQL DATA
BEGIN
  -- Each item's method, whether it moves by batch, and the moving average a line after its
  -- last costed line goes out at (by the moving average the stock row's cost).
  DROP TEMPORARY TABLE IF EXISTS tmp_move_items;
  CREATE TEMPORARY TABLE tmp_move_items (PRIMARY KEY (ItemId)) ENGINE=MEMORY
    SELECT m.ItemId, IFNULL(MAX(i.StoreMethod), 1) AS Method, IFNULL(MAX(i.Nature = 13), 0) AS ByBatch,
      CAST(0 AS DOUBLE) AS PA
    FROM tmp_move_cost AS m LEFT JOIN stor_items AS i ON i.ItemId = m.ItemId
    GROUP BY m.ItemId;
  UPDATE tmp_move_items AS t
    LEFT JOIN stor_store_items AS s ON (s.StoreId = pStoreId) AND (s.ItemId = t.ItemId)
    SET t.PA = IF(t.Method IN (2, 3, 4, 5),
                  IFNULL((SELECT q.AvgCost FROM doc_det_qty AS q
                          WHERE (q.StoreId = pStoreId) AND (q.ItemId = t.ItemId)
                          ORDER BY q.DocDate DESC, q.DocId DESC, q.DetId DESC LIMIT 1), 0),
                  IFNULL(s.PPrice, 0));
  UPDATE tmp_move_items AS t
    LEFT JOIN stor_it_units AS u ON (u.ItemId = t.ItemId) AND (u.UnitNo = 1)
    SET t.PA = IFNULL(u.PPrice, 0)
    WHERE t.PA = 0;

  -- The moves with their group, as the costing groups lines.
  DROP TEMPORARY TABLE IF EXISTS tmp_move_work;
  CREATE TEMPORARY TABLE tmp_move_work (PRIMARY KEY (Seq)) ENGINE=MEMORY
    SELECT m.Seq, m.ItemId, m.BatchNo, m.Expire, m.Dir, m.Q, t.Method, t.ByBatch, t.PA,
      CAST(CASE t.Method WHEN 4 THEN IF(t.ByBatch = 1, IF(m.BatchNo = '', '|', CONCAT(m.Expire, '|', m.BatchNo)),
                                        CAST(m.Expire AS CHAR))
                         WHEN 5 THEN m.BatchNo ELSE '' END AS CHAR(48)) AS Grp,
      CAST(t.PA AS DOUBLE) AS Cost, 0 AS Done
    FROM tmp_move_cost AS m INNER JOIN tmp_move_items AS t ON t.ItemId = m.ItemId;
  UPDATE tmp_move_work SET Done = 1 WHERE Method NOT IN (2, 3, 4, 5);

  IF EXISTS (SELECT 1 FROM tmp_move_work WHERE Done = 0) THEN
    -- The layers of the layered items in the order a line going out consumes them, each with
    -- the units of its group before it (Lo) and with it (Hi).
    DROP TEMPORARY TABLE IF EXISTS tmp_move_layers;
    CREATE TEMPORARY TABLE tmp_move_layers ENGINE=MEMORY
      SELECT l.ItemId, l.Grp, l.Rem, l.C,
        CAST(SUM(l.Rem) OVER w - l.Rem AS DECIMAL(30,4)) AS Lo, CAST(SUM(l.Rem) OVER w AS DECIMAL(30,4)) AS Hi
      FROM (SELECT x.ItemId,
              CAST(CASE t.Method WHEN 4 THEN IF(t.ByBatch = 1, IF(x.BatchNo = '', '|', CONCAT(x.Expire, '|', x.BatchNo)),
                                                CAST(x.Expire AS CHAR))
                                 WHEN 5 THEN x.BatchNo ELSE '' END AS CHAR(48)) AS Grp,
              x.Qty AS Rem, IF(IFNULL(dd.UnitFactor, 0) <> 0, dd.UnitCost / dd.UnitFactor, 0) AS C,
              IF(t.Method = 3, -1, 1) AS Way, CAST(IFNULL(d.DocDate, 0) AS SIGNED) AS DocDate,
              CAST(IFNULL(dd.DocId, 0) AS SIGNED) AS DocId, CAST(x.DetId AS SIGNED) AS DetId
            FROM tmp_move_items AS t
            INNER JOIN stor_store_items_det AS x ON (x.StoreId = pStoreId) AND (x.ItemId = t.ItemId)
            LEFT JOIN doc_det AS dd ON dd.DetId = x.DetId
            LEFT JOIN docs AS d ON d.DocId = dd.DocId
            WHERE (t.Method IN (2, 3, 4, 5)) AND (x.Qty > 0)) AS l
      WINDOW w AS (PARTITION BY l.ItemId, l.Grp ORDER BY l.Way * l.DocDate, l.Way * l.DocId, l.Way * l.DetId
                   ROWS UNBOUNDED PRECEDING);

    -- Going out by a layered method: the units of the group's layers from the moves before it
    -- on, the rest at the average.
    DROP TEMPORARY TABLE IF EXISTS tmp_move_out;
    CREATE TEMPORARY TABLE tmp_move_out ENGINE=MEMORY
      SELECT Seq, ItemId, Grp, Q, PA, CAST(SUM(Q) OVER w - Q AS DECIMAL(30,4)) AS Lo,
        CAST(SUM(Q) OVER w AS DECIMAL(30,4)) AS Hi
      FROM tmp_move_work
      WHERE (Dir < 0) AND (Done = 0)
      WINDOW w AS (PARTITION BY ItemId, Grp ORDER BY Seq ROWS UNBOUNDED PRECEDING);
    DROP TEMPORARY TABLE IF EXISTS tmp_move_val;
    CREATE TEMPORARY TABLE tmp_move_val (PRIMARY KEY (Seq)) ENGINE=MEMORY
      SELECT o.Seq,
        IF(o.Q > 0, (IFNULL(SUM(CAST(GREATEST(0, LEAST(o.Hi, l.Hi) - GREATEST(o.Lo, l.Lo)) AS DOUBLE) * l.C), 0)
                     + CAST(GREATEST(0, o.Hi - GREATEST(o.Lo, IFNULL(MAX(l.Hi), 0))) AS DOUBLE) * o.PA)
                    / CAST(o.Q AS DOUBLE), o.PA) AS Cost
      FROM tmp_move_out AS o
      LEFT JOIN tmp_move_layers AS l ON (l.ItemId = o.ItemId) AND (l.Grp = o.Grp)
      GROUP BY o.Seq, o.Q, o.Hi, o.Lo, o.PA;
    UPDATE tmp_move_work AS w INNER JOIN tmp_move_val AS v ON v.Seq = w.Seq SET w.Cost = v.Cost, w.Done = 1;

    -- Coming in by a layered method: the value per unit of the group's layers.
    DROP TEMPORARY TABLE IF EXISTS tmp_move_val;
    CREATE TEMPORARY TABLE tmp_move_val (PRIMARY KEY (ItemId, Grp)) ENGINE=MEMORY
      SELECT ItemId, Grp, SUM(CAST(Rem AS DOUBLE) * C) / CAST(SUM(Rem) AS DOUBLE) AS Cost
      FROM tmp_move_layers GROUP BY ItemId, Grp;
    UPDATE tmp_move_work AS w INNER JOIN tmp_move_val AS v ON (v.ItemId = w.ItemId) AND (v.Grp = w.Grp)
      SET w.Cost = v.Cost, w.Done = 1
      WHERE w.Done = 0;
    -- A group whose layers are all gone: the cost of its last line that came in.
    UPDATE tmp_move_work AS w
      SET w.Cost = IFNULL((SELECT IF(dd.UnitFactor <> 0, dd.UnitCost / dd.UnitFactor, 0)
                           FROM doc_det AS dd LEFT JOIN docs AS d ON d.DocId = dd.DocId
                           WHERE (dd.StoreId = pStoreId) AND (dd.ItemId = w.ItemId) AND (dd.Effect > 0)
                             AND ((w.Method <> 4) OR ((w.ByBatch = 1) AND (w.BatchNo = '')) OR (dd.Expire = w.Expire))
                             AND (((w.Method <> 5) AND ((w.Method <> 4) OR (w.ByBatch = 0))) OR (dd.BatchNo = w.BatchNo))
                           ORDER BY IFNULL(d.DocDate, 0) DESC, dd.DocId DESC, dd.DetId DESC LIMIT 1), w.PA),
          w.Done = 1
      WHERE w.Done = 0;
  END IF;

  UPDATE tmp_move_cost AS m INNER JOIN tmp_move_work AS w ON w.Seq = m.Seq SET m.Cost = w.Cost;
  DROP TEMPORARY TABLE IF EXISTS tmp_move_items;
  DROP TEMPORARY TABLE IF EXISTS tmp_move_work;
  DROP TEMPORARY TABLE IF EXISTS tmp_move_layers;
  DROP TEMPORARY TABLE IF EXISTS tmp_move_out;
  DROP TEMPORARY TABLE IF EXISTS tmp_move_val;
END;
