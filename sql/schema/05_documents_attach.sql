-- Attached files of documents and items: the kinds of attachment with the sub-folder of
-- their files in the file storage, and one row per attached file. The file itself lives
-- in the storage as "<root>/<Folder>/<AttachId>-<AttachOwner>".

CREATE TABLE IF NOT EXISTS glob_attachment_types (
  AttachTypeId int(11) NOT NULL AUTO_INCREMENT,
  AttachTypeCode char(15) DEFAULT NULL,
  AttachTypeNameA char(50) DEFAULT NULL,
  AttachTypeNameL char(50) DEFAULT NULL,
  Folder char(50) DEFAULT NULL,
  PRIMARY KEY (AttachTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS glob_attachments (
  AttachId bigint(20) unsigned NOT NULL AUTO_INCREMENT,
  AttachName char(60) DEFAULT '',
  AttachTypeId int(11) DEFAULT '0',
  AttachOwner bigint(20) DEFAULT '0',
  FileExt char(8) DEFAULT '',
  FileSize int(11) DEFAULT '0',
  `CheckSum` char(16) DEFAULT '',
  MoreId bigint(20) unsigned DEFAULT NULL,
  MoreId2 bigint(20) unsigned DEFAULT NULL,
  AttachDate int(10) unsigned DEFAULT NULL,
  PRIMARY KEY (AttachId),
  KEY AttachTypeId (AttachTypeId),
  CONSTRAINT glob_attachments_ibfk_1 FOREIGN KEY (AttachTypeId)
    REFERENCES glob_attachment_types (AttachTypeId) ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

INSERT IGNORE INTO glob_attachment_types (AttachTypeId, AttachTypeCode, AttachTypeNameA, AttachTypeNameL, Folder)
VALUES (2, '2', 'صور الأصناف', 'Item pictures', 'ItemImages'),
       (3, '3', 'مرفقات المستندات', 'Document attachments', 'DocAttachments');
