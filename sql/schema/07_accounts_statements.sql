-- Accounts: the items of the user's financial statements, and the index the final accounts
-- and the account reports read the ledger lines by. Every statement can run on an existing
-- database (the start-up step "TAccountsModule.UpgradeStatementTables") as well as on a new
-- one.

-- The items of a statement, in their order (ItemIdx from 1): a sum of accounts (ItemType 1)
-- or a sum of earlier items (2), shown in the first or second value column (ItemLocation).
-- Removing a statement removes its items.
CREATE TABLE IF NOT EXISTS acc_statement (
  ItemId            INT UNSIGNED NOT NULL AUTO_INCREMENT,
  ItemIdx           TINYINT UNSIGNED NOT NULL DEFAULT 0,
  ItemNameA         VARCHAR(50) NOT NULL DEFAULT '',
  ItemNameL         VARCHAR(50) NOT NULL DEFAULT '',
  ItemLocation      TINYINT UNSIGNED NOT NULL DEFAULT 2,
  ItemType          TINYINT UNSIGNED NOT NULL DEFAULT 1,
  UnderLine         TINYINT UNSIGNED NOT NULL DEFAULT 0,
  FirstChildItemIdx TINYINT UNSIGNED NOT NULL DEFAULT 0,
  DemoValue         INT NOT NULL DEFAULT 0,
  ItemSgn           TINYINT NOT NULL DEFAULT 1,
  StatementId       INT UNSIGNED NOT NULL,
  PRIMARY KEY (ItemId),
  KEY IX_acc_statement_stm (StatementId, ItemIdx),
  CONSTRAINT FK_acc_statement_stm FOREIGN KEY (StatementId) REFERENCES acc_statements (StatementId)
    ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The accounts of an item of type 1 and the items summed by an item of type 2. They go with
-- their item. An item names an account, or sums an item, once: that pair is the row's key
-- (every table has one: a Galera cluster replicates a row's change by its key).
CREATE TABLE IF NOT EXISTS acc_statement_items (
  ItemId    INT UNSIGNED NOT NULL,
  AccountId INT UNSIGNED NOT NULL,
  PRIMARY KEY (ItemId, AccountId),
  CONSTRAINT FK_acc_statement_items_item FOREIGN KEY (ItemId) REFERENCES acc_statement (ItemId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS acc_statement_sub (
  ItemId    INT UNSIGNED NOT NULL,
  SubItemId INT UNSIGNED NOT NULL,
  PRIMARY KEY (ItemId, SubItemId),
  KEY IX_acc_statement_sub (ItemId),
  KEY IX_acc_statement_sub_sub (SubItemId),
  CONSTRAINT FK_acc_statement_sub_item FOREIGN KEY (ItemId) REFERENCES acc_statement (ItemId) ON DELETE CASCADE,
  CONSTRAINT FK_acc_statement_sub_sub FOREIGN KEY (SubItemId) REFERENCES acc_statement (ItemId) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- The ledger lines of an account with their entries, read without the table.
ALTER TABLE acc_entry_det ADD INDEX IF NOT EXISTS IX_acc_entry_det_acc_entry (AccountId, EntryId);
