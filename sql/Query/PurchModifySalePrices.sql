-- The sale prices of the units of the items of purchase $DocId, from the unit's $BaseFld
-- ("Cost" or "PPrice"): each sale price 1 to 5 whose profit percent on the item (its
-- ProfitPercent text, "[p1,p2,p3,p4,p5]") is above 0 becomes the base x (100 + percent) / 100;
-- a price without a profit percent is left as it is.
UPDATE stor_it_units AS siu
INNER JOIN (
  SELECT t.ItemId,
    IF(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 1), ',', -1)) REGEXP '^-?[0-9]+(\\.[0-9]+)?$',
       CAST(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 1), ',', -1)) AS DECIMAL(19,6)), 0) AS P1,
    IF(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 2), ',', -1)) REGEXP '^-?[0-9]+(\\.[0-9]+)?$',
       CAST(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 2), ',', -1)) AS DECIMAL(19,6)), 0) AS P2,
    IF(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 3), ',', -1)) REGEXP '^-?[0-9]+(\\.[0-9]+)?$',
       CAST(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 3), ',', -1)) AS DECIMAL(19,6)), 0) AS P3,
    IF(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 4), ',', -1)) REGEXP '^-?[0-9]+(\\.[0-9]+)?$',
       CAST(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 4), ',', -1)) AS DECIMAL(19,6)), 0) AS P4,
    IF(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 5), ',', -1)) REGEXP '^-?[0-9]+(\\.[0-9]+)?$',
       CAST(TRIM(SUBSTRING_INDEX(SUBSTRING_INDEX(t.P, ',', 5), ',', -1)) AS DECIMAL(19,6)), 0) AS P5
  FROM (
    SELECT si.ItemId, CONCAT(REPLACE(REPLACE(IFNULL(si.ProfitPercent, ''), '[', ''), ']', ''), ',,,,,') AS P
    FROM stor_items AS si
    WHERE si.ItemId IN (SELECT ItemId FROM doc_det WHERE DocId = $DocId)
  ) AS t
) AS p ON siu.ItemId = p.ItemId
SET
  siu.Price1 = IF(p.P1 > 0, ROUND(siu.$BaseFld * (100 + p.P1) / 100, 4), siu.Price1),
  siu.Price2 = IF(p.P2 > 0, ROUND(siu.$BaseFld * (100 + p.P2) / 100, 4), siu.Price2),
  siu.Price3 = IF(p.P3 > 0, ROUND(siu.$BaseFld * (100 + p.P3) / 100, 4), siu.Price3),
  siu.Price4 = IF(p.P4 > 0, ROUND(siu.$BaseFld * (100 + p.P4) / 100, 4), siu.Price4),
  siu.Price5 = IF(p.P5 > 0, ROUND(siu.$BaseFld * (100 + p.P5) / 100, 4), siu.Price5);
