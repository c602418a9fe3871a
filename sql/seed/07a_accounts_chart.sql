-- The frame of the chart of accounts a new company starts with. The chart window adds
-- accounts only under an existing one and keeps the first two levels for the system, so a
-- company without this frame could never have a chart. The final accounts read the four
-- top-level accounts as their four stages (the greatest code first) and each one's two
-- children as its two sides: 04 operating, 03 trading (with the goods at the start and at
-- the end of the period), 02 profit and loss, 01 the balance sheet (with the goods in
-- stock). Written only into a company whose chart is still empty. (Named apart from the
-- "07_" seeds, which the ledger's tests load under charts of their own.)
INSERT INTO acc_dalil (AccountCode, AccountNameA, AccountNameL, OrderCode, Nature, CodeLen, SubCount)
SELECT c.AccountCode, c.AccountNameA, c.AccountNameL, c.OrderCode, c.Nature, c.CodeLen, c.SubCount
FROM (SELECT '1' AS AccountCode, 'الميزانية العمومية' AS AccountNameA, 'Balance sheet' AS AccountNameL,
             '01' AS OrderCode, -1 AS Nature, 2 AS CodeLen, 2 AS SubCount
      UNION ALL SELECT '11', 'الأصول', 'Assets', '0101', -1, 2, 1
      UNION ALL SELECT '1101', 'بضاعة بالمخازن', 'Goods in stock', '010101', -10, 2, 0
      UNION ALL SELECT '12', 'الخصوم وحقوق الملكية', 'Liabilities and equity', '0102', -1, 2, 0
      UNION ALL SELECT '2', 'الأرباح والخسائر', 'Profit and loss', '02', -1, 2, 2
      UNION ALL SELECT '21', 'المصروفات', 'Expenses', '0201', -1, 2, 0
      UNION ALL SELECT '22', 'الإيرادات الأخرى', 'Other revenues', '0202', -1, 2, 0
      UNION ALL SELECT '3', 'المتاجرة', 'Trading', '03', -1, 2, 2
      UNION ALL SELECT '31', 'تكلفة المبيعات', 'Cost of sales', '0301', -1, 2, 1
      UNION ALL SELECT '3101', 'بضاعة أول المدة', 'Goods at the start', '030101', -20, 2, 0
      UNION ALL SELECT '32', 'إيرادات المبيعات', 'Sales revenues', '0302', -1, 2, 1
      UNION ALL SELECT '3201', 'بضاعة آخر المدة', 'Goods at the end', '030201', -30, 2, 0
      UNION ALL SELECT '4', 'التشغيل', 'Operating', '04', -1, 2, 2
      UNION ALL SELECT '41', 'تكاليف التشغيل', 'Operating costs', '0401', -1, 2, 0
      UNION ALL SELECT '42', 'إيرادات التشغيل', 'Operating revenues', '0402', -1, 2, 0) AS c
WHERE NOT EXISTS (SELECT 1 FROM acc_dalil);
