-- The salesman and cashier report windows (module 3): their rights and names in Arabic and
-- English, and the texts of their controls. INSERT IGNORE keeps what a company has already
-- edited; the start-up step runs this part again.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3080, 3, 'TSale_FrmRepManSales', 'مبيعات المندوبين', 'Salesmen Sales', '', 1, 0),
(3078, 3, 'TSale_FrmRepPosSales', 'مبيعات نقاط البيع', 'POS Sales', '', 1, 0);

-- The salesman's and the cashier's sales share their texts but the worker's caption.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3080 AS FormId UNION ALL SELECT 3078) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblBranch', 0, 'الفرع :'
  UNION ALL SELECT 'LblBranch', 1, 'Branch :'
  UNION ALL SELECT 'LblTotalSales', 0, 'اجمالي المبيعات'
  UNION ALL SELECT 'LblTotalSales', 1, 'Total sales'
  UNION ALL SELECT 'LblTotalRet', 0, 'اجمالي المرتجعات'
  UNION ALL SELECT 'LblTotalRet', 1, 'Total returns'
  UNION ALL SELECT 'Grid1.0', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.0', 1, 'Doc. Date'
  UNION ALL SELECT 'Grid1.1', 0, 'رقم المستند'
  UNION ALL SELECT 'Grid1.1', 1, 'Doc. Code'
  UNION ALL SELECT 'Grid1.2', 0, 'السداد'
  UNION ALL SELECT 'Grid1.2', 1, 'Payment'
  UNION ALL SELECT 'Grid1.3', 0, 'العميل'
  UNION ALL SELECT 'Grid1.3', 1, 'Customer'
  UNION ALL SELECT 'Grid1.4', 0, 'الاجمالي'
  UNION ALL SELECT 'Grid1.4', 1, 'Total'
  UNION ALL SELECT 'Grid1.5', 0, 'الخصومات'
  UNION ALL SELECT 'Grid1.5', 1, 'Discounts'
  UNION ALL SELECT 'Grid1.6', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.6', 1, 'Net'
  UNION ALL SELECT 'Grid1.7', 0, 'الضريبة'
  UNION ALL SELECT 'Grid1.7', 1, 'VAT'
  UNION ALL SELECT 'Grid1.8', 0, 'المستحق'
  UNION ALL SELECT 'Grid1.8', 1, 'Due'
  UNION ALL SELECT 'Grid1.9', 0, 'المدفوع'
  UNION ALL SELECT 'Grid1.9', 1, 'Paid'
  UNION ALL SELECT 'Grid1.10', 0, 'التكلفة'
  UNION ALL SELECT 'Grid1.10', 1, 'Cost'
  UNION ALL SELECT 'Grid1.11', 0, 'الربح'
  UNION ALL SELECT 'Grid1.11', 1, 'Profit'
  UNION ALL SELECT 'Grid1.12', 0, 'ر/م %'
  UNION ALL SELECT 'Grid1.12', 1, 'P/S %'
  UNION ALL SELECT 'Grid1.13', 0, 'ر/ت %'
  UNION ALL SELECT 'Grid1.13', 1, 'P/C %'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3080, 'Label1', 0, 'رجل البيع'),
(3080, 'Label1', 1, 'Salesman'),
(3078, 'Label1', 0, 'الكاشير'),
(3078, 'Label1', 1, 'Cashier');

-- The cashier's unposted sales.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3076, 3, 'TSale_FrmRepCashierSales', 'مبيعات الكاشير', 'Cashier Sales', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3076, 'BtnDisplayReport', 0, 'عرض النتيجة'),
(3076, 'BtnDisplayReport', 1, 'Display Results'),
(3076, 'BtnPreview', 0, 'معاينة الطباعة'),
(3076, 'BtnPreview', 1, 'Print Preview'),
(3076, 'BtnPrintReport', 0, 'طباعة النتيجة'),
(3076, 'BtnPrintReport', 1, 'Print Results'),
(3076, 'Lbl_Cashier', 0, 'الكاشير:'),
(3076, 'Lbl_Cashier', 1, 'Cashier:'),
(3076, 'Grid1.0', 0, 'التاريخ'),
(3076, 'Grid1.0', 1, 'Date'),
(3076, 'Grid1.1', 0, 'النوع'),
(3076, 'Grid1.1', 1, 'Type'),
(3076, 'Grid1.2', 0, 'رقم الفاتورة'),
(3076, 'Grid1.2', 1, 'Invoice No.'),
(3076, 'Grid1.3', 0, 'العميل'),
(3076, 'Grid1.3', 1, 'Customer'),
(3076, 'Grid1.4', 0, 'الاجمالي'),
(3076, 'Grid1.4', 1, 'Total'),
(3076, 'Grid1.5', 0, 'الخصم'),
(3076, 'Grid1.5', 1, 'Discount'),
(3076, 'Grid1.6', 0, 'الصافي'),
(3076, 'Grid1.6', 1, 'Net'),
(3076, 'Grid1.7', 0, 'نقدي'),
(3076, 'Grid1.7', 1, 'Cash'),
(3076, 'Grid1.8', 0, 'شبكة'),
(3076, 'Grid1.8', 1, 'Network'),
(3076, 'Grid1.9', 0, 'أخرى'),
(3076, 'Grid1.9', 1, 'Other'),
(3076, 'GrdShort.0', 0, 'النوع'),
(3076, 'GrdShort.0', 1, 'Type'),
(3076, 'GrdShort.1', 0, 'العدد'),
(3076, 'GrdShort.1', 1, 'Count'),
(3076, 'GrdShort.2', 0, 'الاجمالي'),
(3076, 'GrdShort.2', 1, 'Total'),
(3076, 'GrdShort.3', 0, 'الخصم'),
(3076, 'GrdShort.3', 1, 'Discount'),
(3076, 'GrdShort.4', 0, 'الصافي'),
(3076, 'GrdShort.4', 1, 'Net'),
(3076, 'GrdShort.5', 0, 'المدفوع'),
(3076, 'GrdShort.5', 1, 'Paid'),
(3076, 'GrdShort.6', 0, 'نقدي'),
(3076, 'GrdShort.6', 1, 'Cash'),
(3076, 'GrdShort.7', 0, 'شبكة'),
(3076, 'GrdShort.7', 1, 'Network'),
(3076, 'GrdShort.8', 0, 'اخرى'),
(3076, 'GrdShort.8', 1, 'Other'),
(3076, 'GridItems.0', 0, 'اسم الصنف'),
(3076, 'GridItems.0', 1, 'Item Name'),
(3076, 'GridItems.1', 0, 'الكمية'),
(3076, 'GridItems.1', 1, 'Quantity'),
(3076, 'GridItems.2', 0, 'القيمة'),
(3076, 'GridItems.2', 1, 'Value');

-- The best-selling items, the items a store did not sell, and the profit of the picked items
-- and of the items of a category. A window's own texts come first: the shared ones below do
-- not replace them.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3161, 3, 'TSale_FrmRepItemTopSales', 'الأصناف الأكثر مبيعا', 'Best Selling Items', '', 1, 0),
(3087, 3, 'TSale_FrmRepItemsNoSales', 'أصناف غير مباعة', 'Items Not Sold', '', 1, 0),
(3086, 3, 'TSale_FrmRepItemsProfits', 'ربحية الأصناف', 'Items Sales Profits', '', 1, 0),
(3089, 3, 'TSale_FrmRepCatItemsProfits', 'ربحية مجموعات أصناف', 'Item Categories Profits', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3161, 'LblOrder', 0, 'الترتيب'),
(3161, 'LblOrder', 1, 'Order'),
(3161, 'LblCount', 0, 'العدد'),
(3161, 'LblCount', 1, 'Count'),
(3161, 'Grid1.0', 0, 'رقم الصنف'),
(3161, 'Grid1.3', 0, 'الكمية'),
(3161, 'Grid1.3', 1, 'Quantity'),
(3161, 'Grid1.4', 0, 'الوحدة'),
(3161, 'Grid1.4', 1, 'Unit'),
(3161, 'Grid1.5', 0, 'صافي مبيعات'),
(3161, 'Grid1.5', 1, 'Net sales'),
(3161, 'Grid1.6', 0, 'الربح'),
(3161, 'Grid1.6', 1, 'Profit'),
(3161, 'Grid1.7', 0, 'الربح%'),
(3161, 'Grid1.7', 1, 'Profit %'),
(3087, 'LblStore', 0, 'المخزن:'),
(3087, 'LblStore', 1, 'Store :');

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3086 AS FormId UNION ALL SELECT 3089) f
CROSS JOIN (
  SELECT 'LblInvType' AS CtrlName, 0 AS Lang, 'النوع :' AS CtrlValue
  UNION ALL SELECT 'LblInvType', 1, 'Type :'
  UNION ALL SELECT 'LblCats', 0, 'المجموعة :'
  UNION ALL SELECT 'LblCats', 1, 'Category :'
  UNION ALL SELECT 'Grid1.2', 0, 'الوحدة'
  UNION ALL SELECT 'Grid1.2', 1, 'Unit'
  UNION ALL SELECT 'Grid1.3', 0, 'م.تكلفة'
  UNION ALL SELECT 'Grid1.3', 1, 'Avg. cost'
  UNION ALL SELECT 'Grid1.4', 0, 'م.بيع'
  UNION ALL SELECT 'Grid1.4', 1, 'Avg. price'
  UNION ALL SELECT 'Grid1.5', 0, 'الكمية'
  UNION ALL SELECT 'Grid1.5', 1, 'Quantity'
  UNION ALL SELECT 'Grid1.6', 0, 'ص البيع'
  UNION ALL SELECT 'Grid1.6', 1, 'Net sales'
  UNION ALL SELECT 'Grid1.7', 0, 'التكلفة'
  UNION ALL SELECT 'Grid1.7', 1, 'Cost'
  UNION ALL SELECT 'Grid1.8', 0, 'الربح'
  UNION ALL SELECT 'Grid1.8', 1, 'Profit'
  UNION ALL SELECT 'Grid1.9', 0, 'ن/تكلفة'
  UNION ALL SELECT 'Grid1.9', 1, 'P/C %'
  UNION ALL SELECT 'Grid1.10', 0, 'ن/بيع'
  UNION ALL SELECT 'Grid1.10', 1, 'P/S %'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3161 AS FormId UNION ALL SELECT 3087 UNION ALL SELECT 3086 UNION ALL SELECT 3089) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblBranch', 0, 'الفرع :'
  UNION ALL SELECT 'LblBranch', 1, 'Branch :'
  UNION ALL SELECT 'Grid1.0', 0, 'كود الصنف'
  UNION ALL SELECT 'Grid1.0', 1, 'Item code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم الصنف'
  UNION ALL SELECT 'Grid1.1', 1, 'Item name'
  UNION ALL SELECT 'Grid1.2', 0, 'الموديل'
  UNION ALL SELECT 'Grid1.2', 1, 'Model'
) t;

-- The collections tree (its texts are the window's own, in both languages).
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3190, 3, 'TSale_FrmCollectAnalysis', 'تحليل تحصيلات رجال البيع', 'Salesmen Collections Analysis', '', 1, 0);
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('LblBranch', 0, 'الفرع', 'Branch'),
('LblSalesman', 0, 'رجل البيع', 'Salesman'),
('LblPeriod', 0, 'المدة', 'Period'),
('LblCustomer', 0, 'العميل', 'Customer');

-- The history of a serial number.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3075, 3, 'TSale_FrmSerialHistory', 'الاستعلام عن صنف له مسلسل', 'Serial Number History', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3075, 'BtnDisplayReport', 0, 'عرض النتيجة'),
(3075, 'BtnDisplayReport', 1, 'Display Results'),
(3075, 'BtnPreview', 0, 'معاينة الطباعة'),
(3075, 'BtnPreview', 1, 'Print Preview'),
(3075, 'LblItemSerial', 0, 'الرقم المتسلسل'),
(3075, 'LblItemSerial', 1, 'Serial No.'),
(3075, 'LblItemName', 0, 'الصنف'),
(3075, 'LblItemName', 1, 'Item'),
(3075, 'Grid1.0', 0, 'التاريخ'),
(3075, 'Grid1.0', 1, 'Date'),
(3075, 'Grid1.1', 0, 'رقم السند'),
(3075, 'Grid1.1', 1, 'Doc. No.'),
(3075, 'Grid1.2', 0, 'نوع السند'),
(3075, 'Grid1.2', 1, 'Doc. Type'),
(3075, 'Grid1.3', 0, 'العميل/المورد'),
(3075, 'Grid1.3', 1, 'Customer/Supplier');

-- What a salesman or a cashier received.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3097, 3, 'TSale_FrmRepManSalesCash', 'نقدية المندوبين', 'Salesmen Cash', '', 1, 0),
(3178, 3, 'TSale_FrmRepCashierSalesCash', 'نقدية الكاشير', 'Cashier Cash', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3097 AS FormId UNION ALL SELECT 3178) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblBranch', 0, 'الفرع :'
  UNION ALL SELECT 'LblBranch', 1, 'Branch :'
  UNION ALL SELECT 'Grid1.0', 0, 'م'
  UNION ALL SELECT 'Grid1.0', 1, 'No.'
  UNION ALL SELECT 'Grid1.1', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.1', 1, 'Date'
  UNION ALL SELECT 'Grid1.2', 0, 'رقم المستند'
  UNION ALL SELECT 'Grid1.2', 1, 'Doc. Code'
  UNION ALL SELECT 'Grid1.3', 0, 'نوع المستند'
  UNION ALL SELECT 'Grid1.3', 1, 'Doc. Type'
  UNION ALL SELECT 'Grid1.4', 0, 'نقدا'
  UNION ALL SELECT 'Grid1.4', 1, 'Cash'
  UNION ALL SELECT 'Grid1.5', 0, 'شبكة'
  UNION ALL SELECT 'Grid1.5', 1, 'Network'
  UNION ALL SELECT 'Grid1.6', 0, 'أخرى'
  UNION ALL SELECT 'Grid1.6', 1, 'Other'
  UNION ALL SELECT 'Grid1.7', 0, 'اجمالي'
  UNION ALL SELECT 'Grid1.7', 1, 'Total'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3097, 'Label1', 0, 'رجل البيع'),
(3097, 'Label1', 1, 'Salesman'),
(3178, 'Label1', 0, 'الكاشير'),
(3178, 'Label1', 1, 'Cashier');

-- A salesman's discounts, item lines, collections and collection commission.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3082, 3, 'TSale_FrmRepManDiscount', 'خصومات المندوبين', 'Salesmen Discounts', '', 1, 0),
(3180, 3, 'TSale_FrmRepManItems', 'أصناف المندوبين', 'Salesmen Items', '', 1, 0),
(3191, 3, 'TSale_FrmRepMenColect', 'تحصيلات المندوبين', 'Salesmen Collections', '', 1, 0),
(3084, 3, 'TSale_FrmRepManCommCollect', 'عمولة التحصيل لمندوب', 'Salesman Collection Commission', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3082 AS FormId UNION ALL SELECT 3180 UNION ALL SELECT 3191 UNION ALL SELECT 3084) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblBranch', 0, 'الفرع :'
  UNION ALL SELECT 'LblBranch', 1, 'Branch :'
  UNION ALL SELECT 'LblMan', 0, 'رجل البيع'
  UNION ALL SELECT 'LblMan', 1, 'Salesman'
  UNION ALL SELECT 'Label1', 0, 'رجل البيع'
  UNION ALL SELECT 'Label1', 1, 'Salesman'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3082, 'HeaderGrid.0', 0, 'المستند'),
(3082, 'HeaderGrid.0', 1, 'The document'),
(3082, 'HeaderGrid.1', 0, 'نسب الخصم'),
(3082, 'HeaderGrid.1', 1, 'Discounts %'),
(3082, 'HeaderGrid.2', 0, 'التجاوز'),
(3082, 'HeaderGrid.2', 1, 'Overreached'),
(3082, 'Grid1.0', 0, 'التاريخ'),
(3082, 'Grid1.0', 1, 'Doc. Date'),
(3082, 'Grid1.1', 0, 'رقم المستند'),
(3082, 'Grid1.1', 1, 'Doc. Code'),
(3082, 'Grid1.2', 0, 'السداد'),
(3082, 'Grid1.2', 1, 'Payment'),
(3082, 'Grid1.3', 0, 'العميل'),
(3082, 'Grid1.3', 1, 'Customer'),
(3082, 'Grid1.4', 0, 'الاجمالي'),
(3082, 'Grid1.4', 1, 'Total'),
(3082, 'Grid1.5', 0, 'الخصم'),
(3082, 'Grid1.5', 1, 'Discount'),
(3082, 'Grid1.6', 0, 'المستخدم'),
(3082, 'Grid1.6', 1, 'Used'),
(3082, 'Grid1.7', 0, 'المسموح'),
(3082, 'Grid1.7', 1, 'Allawed'),
(3082, 'Grid1.8', 0, '%'),
(3082, 'Grid1.8', 1, '%'),
(3082, 'Grid1.9', 0, 'القيمة'),
(3082, 'Grid1.9', 1, 'Value'),
(3180, 'Grid1.0', 0, 'م'),
(3180, 'Grid1.0', 1, 'No.'),
(3180, 'Grid1.1', 0, 'رقم الصنف'),
(3180, 'Grid1.1', 1, 'Item Code'),
(3180, 'Grid1.2', 0, 'اسم الصنف'),
(3180, 'Grid1.2', 1, 'Item Name'),
(3180, 'Grid1.3', 0, 'التكلفة'),
(3180, 'Grid1.3', 1, 'Cost'),
(3180, 'Grid1.4', 0, 'سعر البيع'),
(3180, 'Grid1.4', 1, 'Sale Price'),
(3180, 'Grid1.5', 0, 'الخصم'),
(3180, 'Grid1.5', 1, 'Discount'),
(3180, 'Grid1.6', 0, '% الخصم'),
(3180, 'Grid1.6', 1, 'Discount %'),
(3180, 'Grid1.7', 0, 'سعر البائع'),
(3180, 'Grid1.7', 1, 'Seller''s Price'),
(3180, 'Grid1.8', 0, 'الضريبة'),
(3180, 'Grid1.8', 1, 'VAT'),
(3180, 'Grid1.9', 0, 'بعد الضريبة'),
(3180, 'Grid1.9', 1, 'With VAT'),
(3180, 'Grid1.10', 0, 'الربح'),
(3180, 'Grid1.10', 1, 'Profit'),
(3180, 'Grid1.11', 0, '% الربح'),
(3180, 'Grid1.11', 1, 'Profit %'),
(3191, 'Grid1.0', 0, 'رقم العميل'),
(3191, 'Grid1.0', 1, 'Cust. Code'),
(3191, 'Grid1.1', 0, 'اسم العميل'),
(3191, 'Grid1.1', 1, 'Customer'),
(3191, 'Grid1.2', 0, 'القيمة'),
(3191, 'Grid1.2', 1, 'Value'),
(3191, 'Grid1.3', 0, 'نوع السداد'),
(3191, 'Grid1.3', 1, 'Payment'),
(3191, 'Grid1.4', 0, 'التاريخ'),
(3191, 'Grid1.4', 1, 'Date'),
(3191, 'Grid1.5', 0, 'رقم المستند'),
(3191, 'Grid1.5', 1, 'Doc. Code'),
(3191, 'Grid1.6', 0, 'الرقم الورقي'),
(3191, 'Grid1.6', 1, 'Paper No.'),
(3191, 'Grid1.7', 0, 'الخزينة'),
(3191, 'Grid1.7', 1, 'Safe'),
(3191, 'Grid1.8', 0, 'ملاحظات'),
(3191, 'Grid1.8', 1, 'Notes'),
(3084, 'Grid1.0', 0, 'ت الفاتورة'),
(3084, 'Grid1.0', 1, 'Inv. Date'),
(3084, 'Grid1.1', 0, 'رقم الفاتورة'),
(3084, 'Grid1.1', 1, 'Inv. Code'),
(3084, 'Grid1.2', 0, 'العميل'),
(3084, 'Grid1.2', 1, 'Customer'),
(3084, 'Grid1.3', 0, 'القيمة'),
(3084, 'Grid1.3', 1, 'Value'),
(3084, 'Grid1.4', 0, 'ت التحصيل'),
(3084, 'Grid1.4', 1, 'Collected'),
(3084, 'Grid1.5', 0, 'المدة'),
(3084, 'Grid1.5', 1, 'Days'),
(3084, 'Grid1.6', 0, 'الشريحة'),
(3084, 'Grid1.6', 1, 'Slice'),
(3084, 'Grid1.7', 0, 'العمولة'),
(3084, 'Grid1.7', 1, 'Commission');

-- The sales lines of the picked items, the customers of an item, the movement totals of the
-- picked items in a store and those of the consignment stores.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3069, 3, 'TSale_FrmRepItemSalesTrans', 'حركة مبيعات الأصناف', 'Items Sales Movement', '', 1, 0),
(3065, 3, 'TSale_FrmRepItemCusts', 'عملاء صنف', 'Customers of an Item', '', 1, 0),
(3067, 3, 'TSale_FrmRepItemTransTot', 'إجمالي حركة الأصناف', 'Items Movement Totals', '', 1, 0),
(3070, 3, 'TSale_FrmItemsTrans', 'حركة أصناف مخازن الأمانات', 'Consignment Items Movement', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('PayCash', 0, 'نقدي', 'Cash'),
('PayDept', 0, 'آجل', 'Credit');

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3069, 'LblPayment', 0, 'طريقة الدفع :'),
(3069, 'LblPayment', 1, 'Payment :'),
(3069, 'HeaderGrid.0', 0, 'المستند'),
(3069, 'HeaderGrid.0', 1, 'The document'),
(3069, 'HeaderGrid.1', 0, 'الصنف'),
(3069, 'HeaderGrid.1', 1, 'Item'),
(3069, 'HeaderGrid.2', 0, 'المبيعات'),
(3069, 'HeaderGrid.2', 1, 'Sales'),
(3069, 'Grid1.0', 0, 'التاريخ'),
(3069, 'Grid1.0', 1, 'Date'),
(3069, 'Grid1.1', 0, 'النوع'),
(3069, 'Grid1.1', 1, 'Type'),
(3069, 'Grid1.2', 0, 'الرقم'),
(3069, 'Grid1.2', 1, 'No.'),
(3069, 'Grid1.3', 0, 'الكود'),
(3069, 'Grid1.3', 1, 'Code'),
(3069, 'Grid1.4', 0, 'الاسم'),
(3069, 'Grid1.4', 1, 'Name'),
(3069, 'Grid1.5', 0, 'الموديل'),
(3069, 'Grid1.5', 1, 'Model'),
(3069, 'Grid1.6', 0, 'الوحدة'),
(3069, 'Grid1.6', 1, 'Unit'),
(3069, 'Grid1.7', 0, 'الكمية'),
(3069, 'Grid1.7', 1, 'Quantity'),
(3069, 'Grid1.8', 0, 'السعر'),
(3069, 'Grid1.8', 1, 'Price'),
(3069, 'Grid1.9', 0, 'القيمة'),
(3069, 'Grid1.9', 1, 'Value'),
(3069, 'Grid1.10', 0, 'الخصم'),
(3069, 'Grid1.10', 1, 'Discount'),
(3069, 'Grid1.11', 0, 'الصافي'),
(3069, 'Grid1.11', 1, 'Net'),
(3065, 'LblItemName', 0, 'الصنف :'),
(3065, 'LblItemName', 1, 'Item :'),
(3065, 'LblPayment', 0, 'طريقة الدفع :'),
(3065, 'LblPayment', 1, 'Payment :'),
(3065, 'Grid1.0', 0, 'الكود'),
(3065, 'Grid1.0', 1, 'Code'),
(3065, 'Grid1.1', 0, 'اسم العميل'),
(3065, 'Grid1.1', 1, 'Cust name'),
(3065, 'Grid1.2', 0, 'الكمية'),
(3065, 'Grid1.2', 1, 'Quantity'),
(3065, 'Grid1.3', 0, 'الوحدة'),
(3065, 'Grid1.3', 1, 'Unit'),
(3065, 'Grid1.4', 0, 'متوسط السعر'),
(3065, 'Grid1.4', 1, 'Avg. Price'),
(3065, 'Grid1.5', 0, 'القيمة'),
(3065, 'Grid1.5', 1, 'Value'),
(3065, 'Grid1.6', 0, 'الخصم'),
(3065, 'Grid1.6', 1, 'Discount'),
(3065, 'Grid1.7', 0, 'الصافي'),
(3065, 'Grid1.7', 1, 'Net'),
(3067, 'LblStore', 0, 'المخزن :'),
(3067, 'LblStore', 1, 'Store :'),
(3067, 'HeaderGrid.0', 0, 'الصنف'),
(3067, 'HeaderGrid.0', 1, 'Item'),
(3067, 'HeaderGrid.1', 0, 'سابق'),
(3067, 'HeaderGrid.1', 1, 'Previous'),
(3067, 'HeaderGrid.2', 0, 'الوارد'),
(3067, 'HeaderGrid.2', 1, 'Supplied'),
(3067, 'HeaderGrid.3', 0, 'المنصرف'),
(3067, 'HeaderGrid.3', 1, 'Outgoing'),
(3067, 'HeaderGrid.4', 0, 'الرصيد'),
(3067, 'HeaderGrid.4', 1, 'Stock'),
(3067, 'Grid1.0', 0, 'الكود'),
(3067, 'Grid1.0', 1, 'Code'),
(3067, 'Grid1.1', 0, 'الاسم'),
(3067, 'Grid1.1', 1, 'Name'),
(3067, 'Grid1.2', 0, 'الرصيد'),
(3067, 'Grid1.2', 1, 'Stock'),
(3067, 'Grid1.3', 0, 'تحويل'),
(3067, 'Grid1.3', 1, 'Transfared'),
(3067, 'Grid1.4', 0, 'مشتريات'),
(3067, 'Grid1.4', 1, 'Purchases'),
(3067, 'Grid1.5', 0, 'مرتجع مبيعات'),
(3067, 'Grid1.5', 1, 'Ret. Sales'),
(3067, 'Grid1.6', 0, 'إضافات'),
(3067, 'Grid1.6', 1, 'Additions'),
(3067, 'Grid1.7', 0, 'تحويل'),
(3067, 'Grid1.7', 1, 'Transfared'),
(3067, 'Grid1.8', 0, 'مبيعات'),
(3067, 'Grid1.8', 1, 'Sales'),
(3067, 'Grid1.9', 0, 'مرتجع مشتريات'),
(3067, 'Grid1.9', 1, 'Re. Purch.'),
(3067, 'Grid1.10', 0, 'صرف'),
(3067, 'Grid1.10', 1, 'Out'),
(3067, 'Grid1.11', 0, 'الكمية'),
(3067, 'Grid1.11', 1, 'Quantity'),
(3067, 'Grid1.12', 0, 'الوحدة'),
(3067, 'Grid1.12', 1, 'Unit');

-- The movement header's incoming column of earlier versions was misspelt; a text a company
-- changed itself is left alone.
UPDATE admn_ctrls SET CtrlValue = 'Supplied'
 WHERE FormId = 3067 AND CtrlName = 'HeaderGrid.2' AND Lang = 1 AND CtrlValue = 'Suplied';

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3069 AS FormId UNION ALL SELECT 3065 UNION ALL SELECT 3067) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblBranch', 0, 'الفرع :'
  UNION ALL SELECT 'LblBranch', 1, 'Branch :'
) t;

-- The salesmen's commissions by collection and by sales with their approval, and the
-- posting of the approved collection commissions.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3085, 3, 'TSale_FrmRepMenCommCollect', 'عمولات رجال البيع حسب التحصيل', 'Salesmen Commissions by Collection', '', 1, 0),
(3090, 3, 'TSale_FrmRepMenCommSales', 'عمولات رجال البيع حسب المبيعات', 'Salesmen Commissions by Sales', '', 1, 0),
(3091, 3, 'TSale_FrmPostMenCommCollect', 'ترحيل العمولات على الفواتير المحصلة', 'Post Commissions of Collected Invoices', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3085, 'HeaderGrid.0', 0, 'رجل البيع'),
(3085, 'HeaderGrid.0', 1, 'Salesman'),
(3085, 'HeaderGrid.1', 0, 'بلا شريحة'),
(3085, 'HeaderGrid.1', 1, 'No slice'),
(3085, 'Grid1.0', 0, 'الرقم'),
(3085, 'Grid1.0', 1, 'No.'),
(3085, 'Grid1.1', 0, 'الاسم'),
(3085, 'Grid1.1', 1, 'Name'),
(3085, 'Grid1.2', 0, 'مج مبيعات'),
(3085, 'Grid1.2', 1, 'Total Sales'),
(3085, 'Grid1.3', 0, 'مج عمولات'),
(3085, 'Grid1.3', 1, 'Total Comm.'),
(3085, 'Grid1.4', 0, 'مبيعات'),
(3085, 'Grid1.4', 1, 'Sales'),
(3085, 'Grid1.5', 0, 'عمولة'),
(3085, 'Grid1.5', 1, 'Commission'),
(3090, 'Grid1.0', 0, 'الرقم'),
(3090, 'Grid1.0', 1, 'No.'),
(3090, 'Grid1.1', 0, 'رجل البيع'),
(3090, 'Grid1.1', 1, 'Salesman'),
(3090, 'Grid1.2', 0, 'المبيعات'),
(3090, 'Grid1.2', 1, 'Sales'),
(3090, 'Grid1.3', 0, 'العمولة'),
(3090, 'Grid1.3', 1, 'Commission'),
(3090, 'Grid1.4', 0, 'قيمة العمولة'),
(3090, 'Grid1.4', 1, 'Comm. Value'),
(3091, 'LblBranch', 0, 'الفرع'),
(3091, 'LblBranch', 1, 'Branch'),
(3091, 'LblToDate', 0, 'حتى تاريخ'),
(3091, 'LblToDate', 1, 'To date'),
(3091, 'BtnOk1', 0, 'ترحيل'),
(3091, 'BtnOk1', 1, 'Post'),
(3091, 'BtnCancel1', 0, 'الغاء الأمر'),
(3091, 'BtnCancel1', 1, 'Close'),
(3091, 'LblMsg', 0, 'تم الترحيل و انشاء قيد اثبات العمولة'),
(3091, 'LblMsg', 1, 'Posted; the commission entry was made');

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3085 AS FormId UNION ALL SELECT 3090) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblBranch', 0, 'الفرع :'
  UNION ALL SELECT 'LblBranch', 1, 'Branch :'
  UNION ALL SELECT 'BtnOk1', 0, 'اعتماد'
  UNION ALL SELECT 'BtnOk1', 1, 'Approve'
  UNION ALL SELECT 'BtnCancel1', 0, 'الغاء الأمر'
  UNION ALL SELECT 'BtnCancel1', 1, 'Close'
) t;
