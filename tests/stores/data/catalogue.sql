-- A catalogue of 20,000 items for the search tests and the barcode benchmark: item n has
-- code n, a barcode of 628 followed by n in ten digits, one base unit, and names made of a
-- product word, a kind word and the number, in Arabic and in English.
DROP TABLE IF EXISTS cat_digits;
CREATE TABLE cat_digits (n INT NOT NULL);
INSERT INTO cat_digits VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);
INSERT INTO stor_items (ItemId, ItemCode, ItemNameA, ItemNameL, ItemCatId, ItemGroups, UnitIdSale, UnitIdPurchase, UnitsCount)
SELECT k, k,
       CONCAT(ELT(1 + k % 5, 'أرز', 'سكر', 'زيت', 'شاي', 'حليب'), ' ', ELT(1 + (k DIV 5) % 4, 'أبيض', 'أحمر', 'كبير', 'صغير'), ' ', k),
       CONCAT(ELT(1 + k % 5, 'Rice', 'Sugar', 'Oil', 'Tea', 'Milk'), ' ', ELT(1 + (k DIV 5) % 4, 'White', 'Red', 'Large', 'Small'), ' ', k),
       1, 0, 1, 1, 1
FROM (SELECT 1 + a.n + 10 * b.n + 100 * c.n + 1000 * d.n + 10000 * e.n AS k
      FROM cat_digits a, cat_digits b, cat_digits c, cat_digits d, cat_digits e) AS seq
WHERE k <= 20000;
DROP TABLE cat_digits;
INSERT INTO stor_it_units (ItemId, UnitId, UnitNo, UnitFactor, UnitFlag, Price1, PPrice)
SELECT ItemId, 1, 1, 1, 7, 2, 1 FROM stor_items;
INSERT INTO stor_items_barcode (ItemId, UnitId, UnitIdx, Barcode)
SELECT ItemId, 1, Idx, CONCAT('628', LPAD(ItemId, 10, '0')) FROM stor_it_units;
