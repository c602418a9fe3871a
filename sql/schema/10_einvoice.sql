-- E-invoicing: the units (invoicing devices) of the branches, the documents' e-invoices, the
-- log of the authority's answers and the units' invoice chains.
--
-- Units: every data column holds
-- Base64 of a JSON object in UTF-8; private keys and secrets inside are sealed under a key
-- that stays on the workstations. UnitName is the copy of the unit's name that lists show
-- (its first 20 characters), unique. A branch's units go with the branch. The start-up
-- upgrade of e-invoicing runs the same text on an existing database.

CREATE TABLE IF NOT EXISTS zatca_egs_data (
  Idx          INT(10) NOT NULL AUTO_INCREMENT,
  BranchId     SMALLINT(6) NOT NULL DEFAULT 0,
  UnitName     VARCHAR(20) NOT NULL DEFAULT '',
  UnitAddress  TEXT NOT NULL,
  UnitData     TEXT NOT NULL,
  Developer    TEXT NULL,
  Simulation   TEXT NULL,
  Production   TEXT NULL,
  UnitSettings TEXT NOT NULL,
  PRIMARY KEY (Idx),
  UNIQUE KEY UnitName (UnitName),
  KEY BranchId (BranchId),
  CONSTRAINT FK_zatca_egs_data_branch FOREIGN KEY (BranchId) REFERENCES admn_branches (BranchId)
    ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The e-invoice of a document: the signed invoice as sent (after clearance, as the authority
-- returned it), raw deflate data; its hash and QR text. Each unit numbers its invoices per
-- environment without gaps (Icv); InvNo is the invoice's number (its document's code), which
-- no other invoice of the unit may carry; State: 0 pending (stored, not yet accepted),
-- 1 accepted, 2 refused; Seen: a refusal the window Documents not Sent has shown (until then
-- the main window tells it). The row goes with its document.
CREATE TABLE IF NOT EXISTS doc_tax_invoices (
  Idx      INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId    BIGINT(20) UNSIGNED NOT NULL,
  EgsId    INT(10) NOT NULL DEFAULT 0,
  Phase    TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  Icv      INT(10) UNSIGNED NOT NULL DEFAULT 0,
  InvNo    VARCHAR(15) NOT NULL DEFAULT '',
  State    TINYINT(3) UNSIGNED NOT NULL DEFAULT 0,
  Seen     TINYINT(1) UNSIGNED NOT NULL DEFAULT 0,
  InvData  LONGBLOB NOT NULL,
  InvHash  TEXT NULL,
  InvQr    TEXT NULL,
  DataSize INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY DocId (DocId),
  UNIQUE KEY UX_doc_tax_invoices_chain (EgsId, Phase, Icv),
  KEY IX_doc_tax_invoices_no (EgsId, Phase, InvNo),
  KEY IX_doc_tax_invoices_state (State, Seen),
  CONSTRAINT `0_34835` FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- What an older database's table lacks, in one statement (each start runs this text): the
-- invoice number of the rows it stored (they are filled in by the step), and whether a
-- refusal was shown (refusals stored before the column existed were told to no one, and are
-- told once).
ALTER TABLE doc_tax_invoices ADD COLUMN IF NOT EXISTS InvNo VARCHAR(15) NOT NULL DEFAULT '' AFTER Icv,
  ADD INDEX IF NOT EXISTS IX_doc_tax_invoices_no (EgsId, Phase, InvNo),
  ADD COLUMN IF NOT EXISTS Seen TINYINT(1) UNSIGNED NOT NULL DEFAULT 0 AFTER State,
  ADD INDEX IF NOT EXISTS IX_doc_tax_invoices_state (State, Seen);

-- One row per answered action: "K" compliance check, "R" reporting, "C" clearance; the
-- whole answer envelope as raw deflate data; the status -1 when no answer came.
CREATE TABLE IF NOT EXISTS doc_tax_rep_result (
  Idx        INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,
  DocId      BIGINT(20) UNSIGNED NOT NULL,
  EgsId      INT(10) NOT NULL,
  Action     CHAR(1) NOT NULL,
  ActionTime DOUBLE NOT NULL,
  HttpCode   INT(4) NOT NULL,
  Data       LONGBLOB NOT NULL,
  DataSize   INT(10) UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (Idx),
  KEY DocId (DocId),
  KEY EgsAction (EgsId, ActionTime)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The sales a suspended unit ("Suspend work") saved without their e-invoice, kept here for
-- the unit: once it works again, the sender's timed pass makes their e-invoices in the order
-- they were saved and the background sender sends them (a standard one with no till waiting
-- for its clearance). A row goes once its e-invoice was accepted or refused, and with its
-- document.
CREATE TABLE IF NOT EXISTS zatca_egs_kept (
  DocId BIGINT(20) UNSIGNED NOT NULL,
  EgsId INT(10) NOT NULL,
  PRIMARY KEY (DocId),
  KEY EgsId (EgsId, DocId),
  CONSTRAINT FK_zatca_egs_kept_doc FOREIGN KEY (DocId) REFERENCES docs (DocId) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The invoice chain of a unit in an environment: the counter and hash of its last invoice.
CREATE TABLE IF NOT EXISTS zatca_egs_chain (
  EgsId    INT(10) NOT NULL,
  Phase    TINYINT(3) UNSIGNED NOT NULL,
  LastIcv  INT(10) UNSIGNED NOT NULL DEFAULT 0,
  LastHash VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (EgsId, Phase)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- A sale's number and its unit's chain row taken in one call, in the order every save takes
-- them: the counter row raised by one and held to COMMIT (pCounterKind 1: the type's row in
-- admn_doc_types; 2: the type's row for pBranchId in admn_doc_types_branch, made with the
-- first number when missing; 0: no number), then the chain row locked and read, made when
-- missing (first when pMakeRow: a locking read of a missing row locks the gap where it goes,
-- and two tills saving a unit's first invoice at once would each wait for the other to make
-- it). Answers (the counter's new value, 0 when none was raised; the row's LastIcv; its
-- LastHash).
CREATE OR REPLACE PROCEDURE ZatcaTakeChainRow(IN pCounterKind TINYINT UNSIGNED, IN pTypeId INT, IN pBranchId INT,
                                              IN pEgsId INT, IN pPhase TINYINT UNSIGNED, IN pMakeRow TINYINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vCounter BIGINT DEFAULT 0;
  DECLARE vIcv INT UNSIGNED;
  DECLARE vHash VARCHAR(64);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vIcv = NULL;
  IF pCounterKind = 1 THEN
    UPDATE admn_doc_types SET DocCounter = LAST_INSERT_ID(DocCounter + 1) WHERE DocTypeId = pTypeId;
    IF ROW_COUNT() > 0 THEN
      SET vCounter = LAST_INSERT_ID();
    END IF;
  ELSEIF pCounterKind = 2 THEN
    INSERT INTO admn_doc_types_branch (DocTypeId, BranchId, DocCounter) VALUES (pTypeId, pBranchId, LAST_INSERT_ID(1))
      ON DUPLICATE KEY UPDATE DocCounter = LAST_INSERT_ID(DocCounter + 1);
    SET vCounter = LAST_INSERT_ID();
  END IF;
  IF pMakeRow THEN
    INSERT INTO zatca_egs_chain (EgsId, Phase) VALUES (pEgsId, pPhase) ON DUPLICATE KEY UPDATE LastIcv = LastIcv;
  END IF;
  SELECT LastIcv, LastHash INTO vIcv, vHash FROM zatca_egs_chain
    WHERE (EgsId = pEgsId) AND (Phase = pPhase) FOR UPDATE;
  IF vIcv IS NULL THEN
    INSERT INTO zatca_egs_chain (EgsId, Phase) VALUES (pEgsId, pPhase) ON DUPLICATE KEY UPDATE LastIcv = LastIcv;
    SELECT LastIcv, LastHash INTO vIcv, vHash FROM zatca_egs_chain
      WHERE (EgsId = pEgsId) AND (Phase = pPhase) FOR UPDATE;
  END IF;
  SELECT vCounter, vIcv, vHash;
END;

-- An e-invoice stored pending in its unit's chain and the chain row advanced to it, in one
-- call, signed for the row's counter and hash it names (pIcv the counter after pPrevHash's).
-- The row is locked here and read as it is now (made when missing, which the caller's own
-- upsert before its first read of a unit's row makes rare); when it has moved on, or is new,
-- nothing is written and its values are answered, locked by this transaction from here to
-- COMMIT, to sign for. No other document's invoice of the unit in that environment may carry
-- the same number (two document types numbered alike would issue it twice): then nothing is
-- written either. That look is a locking read, so it sees the stored rows as they are now, not
-- as the transaction first saw them, and the chain row's lock keeps two saves from both
-- finding the number free. Answers (1 stored | 0 number taken | 2 chain row elsewhere, the
-- row's LastIcv, the row's LastHash); fails when the chain row was not advanced. pDocCode,
-- when not NULL, is the document's number, taken in this transaction right before the call
-- (its header row went in without it): written into the header row with the invoice.
-- pCommit 1: the invoice is the caller's last write, and once stored the call commits the
-- transaction itself, so the chain row goes to the next till without waiting for the answer
-- to reach the caller and a COMMIT to come back. Nothing stored (or a failure) leaves the
-- transaction open as with 0.
CREATE OR REPLACE PROCEDURE ZatcaStoreInChain(IN pDocId BIGINT UNSIGNED, IN pEgsId INT, IN pPhase TINYINT UNSIGNED,
                                              IN pIcv INT UNSIGNED, IN pPrevHash TEXT, IN pInvNo TEXT,
                                              IN pState TINYINT UNSIGNED, IN pData LONGBLOB, IN pHash TEXT,
                                              IN pQr TEXT, IN pDocCode TEXT, IN pCommit TINYINT)
MODIFIES SQL DATA
BEGIN
  DECLARE vIcv INT UNSIGNED;
  DECLARE vHash VARCHAR(64);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET vIcv = NULL;
  SELECT LastIcv, LastHash INTO vIcv, vHash FROM zatca_egs_chain
    WHERE (EgsId = pEgsId) AND (Phase = pPhase) FOR UPDATE;
  IF vIcv IS NULL THEN
    INSERT INTO zatca_egs_chain (EgsId, Phase) VALUES (pEgsId, pPhase) ON DUPLICATE KEY UPDATE LastIcv = LastIcv;
    SELECT LastIcv, LastHash INTO vIcv, vHash FROM zatca_egs_chain
      WHERE (EgsId = pEgsId) AND (Phase = pPhase) FOR UPDATE;
  END IF;
  IF (vIcv + 1 <> pIcv) OR (CAST(vHash AS BINARY) <> CAST(pPrevHash AS BINARY)) THEN
    SELECT 2, vIcv, vHash;
  ELSEIF EXISTS (SELECT 1 FROM doc_tax_invoices WHERE (EgsId = pEgsId) AND (Phase = pPhase) AND (InvNo = pInvNo)
                 AND (DocId <> pDocId) LOCK IN SHARE MODE) THEN
    SELECT 0, vIcv, vHash;
  ELSE
    INSERT INTO doc_tax_invoices (DocId, EgsId, Phase, Icv, InvNo, State, DataSize, InvData, InvHash, InvQr)
      VALUES (pDocId, pEgsId, pPhase, pIcv, pInvNo, pState, LENGTH(pData), pData, pHash, pQr);
    UPDATE zatca_egs_chain SET LastIcv = pIcv, LastHash = pHash WHERE (EgsId = pEgsId) AND (Phase = pPhase);
    IF ROW_COUNT() <> 1 THEN
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The e-invoice chain row was not advanced';
    END IF;
    IF pDocCode IS NOT NULL THEN
      UPDATE docs SET DocCode = pDocCode WHERE DocId = pDocId;
    END IF;
    IF pCommit = 1 THEN
      COMMIT;
    END IF;
    SELECT 1, vIcv, vHash;
  END IF;
END;
