-- Post types of the posting wizard: one row per kind of documents that become ledger
-- entries (sales of a branch, vouchers of the safes, ...). The filter names are one per line.
CREATE TABLE IF NOT EXISTS acc_post_type (
  PostTypeId    INT(11) NOT NULL DEFAULT 0,
  PostTypeNameA VARCHAR(100) NOT NULL DEFAULT '',
  PostTypeNameL VARCHAR(100) NOT NULL DEFAULT '',
  PostFiltersA  TEXT NULL,
  PostFiltersL  TEXT NULL,
  EntryTypeId   INT(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (PostTypeId)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
