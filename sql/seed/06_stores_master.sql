-- Stores master data: the records every company starts with are system records (they
-- cannot be deleted), and the texts of the item and store windows in Arabic (0) and
-- English (1). INSERT IGNORE keeps what a company has already edited; the start-up step
-- runs this part again.

UPDATE stor_units SET IsSystem=1 WHERE UnitId=1;
UPDATE stor_cats SET IsSystem=1 WHERE ItemCatId=1;
UPDATE stor_stores SET IsSystem=1 WHERE StoreId=1;
