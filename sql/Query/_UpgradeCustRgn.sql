-- Customers and suppliers of an older database take the sales region column, named as a
-- sales region in the table's definition.
ALTER TABLE sal_customers ADD COLUMN IF NOT EXISTS RgnId INT(10) UNSIGNED NOT NULL DEFAULT 1;
ALTER TABLE sal_customers MODIFY COLUMN RgnId INT(10) UNSIGNED NOT NULL DEFAULT 1
  COMMENT 'the sales region: sale_sal_regions.SalRegionId';
