-- Serial numbers of items tracked piece by piece: one row per piece (the line and document
-- that brought it in and the ones that took it out) and one history row per line that
-- moved it. A piece is in stock while the effects of its history lines in documents not
-- deleted add up to 1. A text is unique per item. The procedures run inside the saving
-- transaction and make no DDL. The start-up upgrade of the serials runs the same text.

CREATE TABLE IF NOT EXISTS stor_it_serials (
  SerialId   INT UNSIGNED NOT NULL AUTO_INCREMENT,
  InDetId    INT UNSIGNED NOT NULL DEFAULT 0,
  InDocId    BIGINT UNSIGNED NOT NULL DEFAULT 0,
  ItemId     INT UNSIGNED NOT NULL,
  StoreId    INT NOT NULL DEFAULT 0,
  SerialText VARCHAR(100) NOT NULL DEFAULT '',
  OutDetId   INT UNSIGNED NOT NULL DEFAULT 0,
  OutDocId   BIGINT UNSIGNED NOT NULL DEFAULT 0,
  Returned   INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (SerialId),
  UNIQUE KEY UX_stor_it_serials_item_text (ItemId, SerialText),
  KEY IX_stor_it_serials_text (SerialText),
  KEY IX_stor_it_serials_in (InDetId),
  KEY IX_stor_it_serials_out (OutDetId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stor_it_serials_hist (
  Idx      INT UNSIGNED NOT NULL AUTO_INCREMENT,
  DetId    INT UNSIGNED NOT NULL,
  SerialId INT UNSIGNED NOT NULL,
  StoreId  INT NOT NULL DEFAULT 0,
  DocId    BIGINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY IX_stor_it_serials_hist_det (DetId),
  KEY IX_stor_it_serials_hist_serial (SerialId, DetId),
  CONSTRAINT FK_stor_it_serials_hist_serial FOREIGN KEY (SerialId) REFERENCES stor_it_serials (SerialId)
    ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The piece with that text whose last movement (in documents not deleted) was in the
-- store (0: any store): item, text, piece, in line, out line, return line and the effect of
-- that movement. No row when the text has no such movement.
CREATE OR REPLACE PROCEDURE StoreFindDetSerials(IN pSerialText TEXT, IN pStoreId INT)
BEGIN
  SELECT s.ItemId, s.SerialText, s.SerialId, s.InDetId, s.OutDetId, s.Returned, dd.Effect
  FROM stor_it_serials AS s
    INNER JOIN stor_it_serials_hist AS h ON h.SerialId = s.SerialId
    INNER JOIN doc_det AS dd ON dd.DetId = h.DetId
    INNER JOIN docs AS d ON d.DocId = h.DocId
  WHERE (s.SerialText = pSerialText) AND (d.Deleted = 0) AND (dd.Effect <> 0)
    AND ((pStoreId = 0) OR (h.StoreId = pStoreId))
  ORDER BY h.Idx DESC
  LIMIT 1;
END;

-- The pieces a line moved, in the order it moved them.
CREATE OR REPLACE PROCEDURE StoreGetDetSerials(IN pDetId INT UNSIGNED)
BEGIN
  SELECT s.SerialId, s.SerialText, s.InDetId, s.OutDetId
  FROM stor_it_serials_hist AS h
    INNER JOIN stor_it_serials AS s ON s.SerialId = h.SerialId
  WHERE h.DetId = pDetId
  ORDER BY h.Idx;
END;

-- Takes back what an in line did to its pieces: its history rows go, and the pieces it
-- brought in go with their history. Answers 0; answers 1 and changes nothing while one of
-- those pieces has been moved by another line still in effect (it was issued, say), since
-- removing the piece would leave that line's movement without its piece.
CREATE OR REPLACE PROCEDURE StoreDelInSerials(IN pDetId INT UNSIGNED)
BEGIN
  DECLARE vMoved INT DEFAULT 0;
  SELECT COUNT(*) INTO vMoved
  FROM stor_it_serials AS s
    INNER JOIN stor_it_serials_hist AS h ON (h.SerialId = s.SerialId) AND (h.DetId <> pDetId)
    INNER JOIN doc_det AS dd ON dd.DetId = h.DetId
    INNER JOIN docs AS d ON d.DocId = h.DocId
  WHERE (s.InDetId = pDetId) AND (d.Deleted = 0) AND (dd.Effect <> 0);
  IF vMoved > 0 THEN
    SELECT 1 AS Result;
  ELSE
    DELETE FROM stor_it_serials_hist WHERE DetId = pDetId;
    DELETE FROM stor_it_serials WHERE InDetId = pDetId;
    SELECT 0 AS Result;
  END IF;
END;
