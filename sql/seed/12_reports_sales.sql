-- The report windows of sales and purchases (modules 3 and 4): their rights and names, the
-- texts of their controls in Arabic (0) and English (1), and the general texts the reports
-- print (the period line, the kinds, "all branches"). INSERT IGNORE keeps what a company
-- has already edited.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3052, 3, 'TSale_FrmRepSalesTrans', 'حركة المبيعات', 'Sales Transactions', '', 1, 0),
(3053, 3, 'TSale_FrmRepSalesTransB', 'حركة مبيعات الفروع', 'Branches Sales Transactions', '', 1, 0),
(452, 4, 'TPurch_FrmRepPurchsTrans', 'حركة مشتريات', 'Purchase Transactions', '', 1, 0),
(3054, 3, 'TSale_FrmRepSalesTotal', 'اجمالي مبيعات الفرع', 'Branch Sales Totals', '', 1, 0),
(3055, 3, 'TSale_FrmRepSalesTotalB', 'مبيعات الفروع', 'Branches Sales Totals', '', 1, 0),
(3056, 3, 'TSale_FrmRepSalesBranches', 'مبيعات المؤسسة', 'Company Sales by Branch', '', 1, 0),
(3154, 3, 'TSale_FrmRepSaleOrders', 'تقرير عروض الأسعار', 'Price Quotations', '', 1, 0),
(440, 4, 'TPurch_FrmRepPurchaseOrders', 'تقرير طلبات شراء', 'Purchase Orders', '', 1, 0),
(3093, 3, 'TSale_FrmRepDelDocs', 'مستندات محذوفة', 'Deleted Documents', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('All', 0, 'الكل', 'All'),
('SaleSales', 0, 'مبيعات', 'Sales'),
('SaleReturns', 0, 'مرتجع مبيعات', 'Sales Returns'),
('BranchAll', 0, 'كل الفروع', 'All branches'),
('PayAll', 0, 'كل طرق الدفع', 'All payment methods'),
('Total', 0, 'الإجمالي', 'Total'),
('RepPeriod', 0, 'الفترة', 'Period'),
('RepFrom', 0, 'من ', 'from '),
('RepTo', 0, 'إلى ', 'to '),
('RepUntil', 0, 'حتى ', 'until '),
('RepTillNow', 0, 'حتى الآن', 'till now');

-- The period, the buttons and the common filters of every window (a window without the control ignores its text).
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3052 AS FormId UNION ALL SELECT 3053 UNION ALL SELECT 452 UNION ALL SELECT 3054 UNION ALL SELECT 3055 UNION ALL SELECT 3056 UNION ALL SELECT 3154 UNION ALL SELECT 440 UNION ALL SELECT 3093) f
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
  UNION ALL SELECT 'LblPayment', 0, 'السداد :'
  UNION ALL SELECT 'LblPayment', 1, 'Payment :'
  UNION ALL SELECT 'Lbl_Flags', 0, 'مركز مراقبة'
  UNION ALL SELECT 'Lbl_Flags', 1, 'Monitoring centre'
  UNION ALL SELECT 'lblStore', 0, 'المستودع:'
  UNION ALL SELECT 'lblStore', 1, 'Store :'
) t;

-- The sales transactions window and its branches variant.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3052 AS FormId UNION ALL SELECT 3053) f
CROSS JOIN (
  SELECT 'LblInvType' AS CtrlName, 0 AS Lang, 'النوع :' AS CtrlValue
  UNION ALL SELECT 'LblInvType', 1, 'Type :'
  UNION ALL SELECT 'Label1', 0, 'رجل البيع'
  UNION ALL SELECT 'Label1', 1, 'Salesman'
  UNION ALL SELECT 'LblAll', 0, 'الكل'
  UNION ALL SELECT 'LblAll', 1, 'All'
  UNION ALL SELECT 'LblSalesmen', 0, 'مندوبين'
  UNION ALL SELECT 'LblSalesmen', 1, 'Salesmen'
  UNION ALL SELECT 'LblCashier', 0, 'كاشير'
  UNION ALL SELECT 'LblCashier', 1, 'Cashier'
  UNION ALL SELECT 'Grid1.0', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.0', 1, 'Code.'
  UNION ALL SELECT 'Grid1.1', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.1', 1, 'Date'
  UNION ALL SELECT 'Grid1.2', 0, 'نوع المستند'
  UNION ALL SELECT 'Grid1.2', 1, 'Document Type'
  UNION ALL SELECT 'Grid1.3', 0, 'كود العميل'
  UNION ALL SELECT 'Grid1.3', 1, 'Cust. Code'
  UNION ALL SELECT 'Grid1.4', 0, 'اسم العميل'
  UNION ALL SELECT 'Grid1.4', 1, 'Customer Name'
  UNION ALL SELECT 'Grid1.5', 0, 'السداد'
  UNION ALL SELECT 'Grid1.5', 1, 'Payment'
  UNION ALL SELECT 'Grid1.6', 0, 'الاجمالي'
  UNION ALL SELECT 'Grid1.6', 1, 'Total'
  UNION ALL SELECT 'Grid1.7', 0, 'الخصم'
  UNION ALL SELECT 'Grid1.7', 1, 'Disc.'
  UNION ALL SELECT 'Grid1.8', 0, 'الاضافات'
  UNION ALL SELECT 'Grid1.8', 1, 'Adds'
  UNION ALL SELECT 'Grid1.9', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.9', 1, 'Net'
  UNION ALL SELECT 'Grid1.10', 0, 'الضريبة'
  UNION ALL SELECT 'Grid1.10', 1, 'Vat'
  UNION ALL SELECT 'Grid1.11', 0, 'المطلوب'
  UNION ALL SELECT 'Grid1.11', 1, 'Req'
  UNION ALL SELECT 'Grid1.12', 0, 'المدفوع'
  UNION ALL SELECT 'Grid1.12', 1, 'Paid'
  UNION ALL SELECT 'Grid1.13', 0, 'نقدي'
  UNION ALL SELECT 'Grid1.13', 1, 'Cash'
  UNION ALL SELECT 'Grid1.14', 0, 'شبكة'
  UNION ALL SELECT 'Grid1.14', 1, 'Cards'
  UNION ALL SELECT 'Grid1.15', 0, 'أخرى'
  UNION ALL SELECT 'Grid1.15', 1, 'Other'
) t;

-- The purchase transactions.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 452 AS FormId) f
CROSS JOIN (
  SELECT 'LblType' AS CtrlName, 0 AS Lang, 'النوع :' AS CtrlValue
  UNION ALL SELECT 'LblType', 1, 'Type :'
  UNION ALL SELECT 'Grid1.0', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.0', 1, 'Code.'
  UNION ALL SELECT 'Grid1.1', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.1', 1, 'Date'
  UNION ALL SELECT 'Grid1.2', 0, 'نوع المستند'
  UNION ALL SELECT 'Grid1.2', 1, 'Document Type'
  UNION ALL SELECT 'Grid1.3', 0, 'كود المورد'
  UNION ALL SELECT 'Grid1.3', 1, 'Supp. Code'
  UNION ALL SELECT 'Grid1.4', 0, 'اسم المورد'
  UNION ALL SELECT 'Grid1.4', 1, 'Supplier Name'
  UNION ALL SELECT 'Grid1.5', 0, 'السداد'
  UNION ALL SELECT 'Grid1.5', 1, 'Payment'
  UNION ALL SELECT 'Grid1.6', 0, 'الاجمالي'
  UNION ALL SELECT 'Grid1.6', 1, 'Total'
  UNION ALL SELECT 'Grid1.7', 0, 'الخصم'
  UNION ALL SELECT 'Grid1.7', 1, 'Disc.'
  UNION ALL SELECT 'Grid1.8', 0, 'الاضافات'
  UNION ALL SELECT 'Grid1.8', 1, 'Adds'
  UNION ALL SELECT 'Grid1.9', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.9', 1, 'Net'
  UNION ALL SELECT 'Grid1.10', 0, 'الضريبة'
  UNION ALL SELECT 'Grid1.10', 1, 'VAT'
  UNION ALL SELECT 'Grid1.11', 0, 'المستحق'
  UNION ALL SELECT 'Grid1.11', 1, 'Due'
  UNION ALL SELECT 'Grid1.12', 0, 'المدفوع'
  UNION ALL SELECT 'Grid1.12', 1, 'Paid'
  UNION ALL SELECT 'Grid1.13', 0, 'اضافات أخرى'
  UNION ALL SELECT 'Grid1.13', 1, 'More Adds'
  UNION ALL SELECT 'Grid1.14', 0, 'اجمالي الاضافات'
  UNION ALL SELECT 'Grid1.14', 1, 'Tot. Adds'
) t;

-- The sales totals per customer and their branches variant.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3054 AS FormId UNION ALL SELECT 3055) f
CROSS JOIN (
  SELECT 'Grid1.0' AS CtrlName, 0 AS Lang, 'كود العميل' AS CtrlValue
  UNION ALL SELECT 'Grid1.0', 1, 'Cust. Code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم العميل'
  UNION ALL SELECT 'Grid1.1', 1, 'Customer Name'
  UNION ALL SELECT 'Grid1.2', 0, 'السداد'
  UNION ALL SELECT 'Grid1.2', 1, 'Payment'
  UNION ALL SELECT 'Grid1.3', 0, 'الاجمالي'
  UNION ALL SELECT 'Grid1.3', 1, 'Total'
  UNION ALL SELECT 'Grid1.4', 0, 'الخصومات'
  UNION ALL SELECT 'Grid1.4', 1, 'Discounts'
  UNION ALL SELECT 'Grid1.5', 0, 'الاضافات'
  UNION ALL SELECT 'Grid1.5', 1, 'Adds'
  UNION ALL SELECT 'Grid1.6', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.6', 1, 'Net'
) t;

-- The sales per branch.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3056 AS FormId) f
CROSS JOIN (
  SELECT 'Grid1.0' AS CtrlName, 0 AS Lang, 'كود الفرع' AS CtrlValue
  UNION ALL SELECT 'Grid1.0', 1, 'Branch Code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم الفرع'
  UNION ALL SELECT 'Grid1.1', 1, 'Branch Name'
  UNION ALL SELECT 'Grid1.2', 0, 'السداد'
  UNION ALL SELECT 'Grid1.2', 1, 'Payment'
  UNION ALL SELECT 'Grid1.3', 0, 'الاجمالي'
  UNION ALL SELECT 'Grid1.3', 1, 'Total'
  UNION ALL SELECT 'Grid1.4', 0, 'الخصومات'
  UNION ALL SELECT 'Grid1.4', 1, 'Discounts'
  UNION ALL SELECT 'Grid1.5', 0, 'الاضافات'
  UNION ALL SELECT 'Grid1.5', 1, 'Adds'
  UNION ALL SELECT 'Grid1.6', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.6', 1, 'Net'
) t;

-- The price quotations.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3154 AS FormId) f
CROSS JOIN (
  SELECT 'LblCustName' AS CtrlName, 0 AS Lang, 'العميل:' AS CtrlValue
  UNION ALL SELECT 'LblCustName', 1, 'Customer:'
  UNION ALL SELECT 'Grid1.0', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.0', 1, 'Code'
  UNION ALL SELECT 'Grid1.1', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.1', 1, 'Date'
  UNION ALL SELECT 'Grid1.2', 0, 'العميل'
  UNION ALL SELECT 'Grid1.2', 1, 'Customer'
  UNION ALL SELECT 'Grid1.3', 0, 'رجل البيع'
  UNION ALL SELECT 'Grid1.3', 1, 'Salesman'
  UNION ALL SELECT 'Grid1.4', 0, 'الفرع'
  UNION ALL SELECT 'Grid1.4', 1, 'Branch'
  UNION ALL SELECT 'Grid1.5', 0, 'م مراقبة'
  UNION ALL SELECT 'Grid1.5', 1, 'Monitoring centre'
  UNION ALL SELECT 'Grid1.6', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.6', 1, 'Net'
  UNION ALL SELECT 'Grid1.7', 0, 'الضريبة'
  UNION ALL SELECT 'Grid1.7', 1, 'VAT'
  UNION ALL SELECT 'Grid1.8', 0, 'الاجمالي'
  UNION ALL SELECT 'Grid1.8', 1, 'Total'
) t;

-- The purchase orders.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 440 AS FormId) f
CROSS JOIN (
  SELECT 'LblCustName' AS CtrlName, 0 AS Lang, 'المورد' AS CtrlValue
  UNION ALL SELECT 'LblCustName', 1, 'Supplier'
  UNION ALL SELECT 'Grid1.0', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.0', 1, 'Code'
  UNION ALL SELECT 'Grid1.1', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.1', 1, 'Date'
  UNION ALL SELECT 'Grid1.2', 0, 'المورد'
  UNION ALL SELECT 'Grid1.2', 1, 'Supplier'
  UNION ALL SELECT 'Grid1.3', 0, 'مندوب المشتريات'
  UNION ALL SELECT 'Grid1.3', 1, 'Purchase man'
  UNION ALL SELECT 'Grid1.4', 0, 'الفرع'
  UNION ALL SELECT 'Grid1.4', 1, 'Branch'
  UNION ALL SELECT 'Grid1.5', 0, 'م مراقبة'
  UNION ALL SELECT 'Grid1.5', 1, 'Monitoring centre'
  UNION ALL SELECT 'Grid1.6', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.6', 1, 'Net'
  UNION ALL SELECT 'Grid1.7', 0, 'الضريبة'
  UNION ALL SELECT 'Grid1.7', 1, 'VAT'
  UNION ALL SELECT 'Grid1.8', 0, 'الاجمالي'
  UNION ALL SELECT 'Grid1.8', 1, 'Total'
) t;

-- The deleted documents.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3093 AS FormId) f
CROSS JOIN (
  SELECT 'Label1' AS CtrlName, 0 AS Lang, 'الكاشير' AS CtrlValue
  UNION ALL SELECT 'Label1', 1, 'Cashier'
  UNION ALL SELECT 'Grid1.0', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.0', 1, 'Date'
  UNION ALL SELECT 'Grid1.1', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.1', 1, 'Code'
  UNION ALL SELECT 'Grid1.2', 0, 'النوع'
  UNION ALL SELECT 'Grid1.2', 1, 'Type'
  UNION ALL SELECT 'Grid1.3', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.3', 1, 'Value'
  UNION ALL SELECT 'Grid1.4', 0, 'العميل'
  UNION ALL SELECT 'Grid1.4', 1, 'Customer'
) t;

-- The profit and price-list windows.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3057, 3, 'TSale_FrmRepSalesProfit', 'ربحية المبيعات', 'Sales Profit', '', 1, 0),
(3058, 3, 'TSale_FrmRepSalesProfitB', 'ربحية مبيعات الفروع', 'Branches Sales Profit', '', 1, 0),
(3157, 3, 'TSale_FrmRepSalesProfitCust', 'ربحيه فواتير عميل', 'Customer Invoices Profit', '', 1, 0),
(3186, 3, 'TSale_FrmRevItemProfit', 'مراجعة ربحية صنف', 'Item Profit Review', '', 1, 0),
(3051, 3, 'TSale_FrmRepPList', 'قوائم الأسعار', 'Price Lists', '', 1, 0);

-- The three sales profit windows share their texts.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3057 AS FormId UNION ALL SELECT 3058 UNION ALL SELECT 3157) f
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
  UNION ALL SELECT 'Label1', 0, 'السداد :'
  UNION ALL SELECT 'Label1', 1, 'Payment :'
  UNION ALL SELECT 'lblCustName', 0, 'العميل :'
  UNION ALL SELECT 'lblCustName', 1, 'Customer :'
  UNION ALL SELECT 'LblCustName', 0, 'العميل :'
  UNION ALL SELECT 'LblCustName', 1, 'Customer :'
  UNION ALL SELECT 'Grid1.0', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.0', 1, 'No.'
  UNION ALL SELECT 'Grid1.1', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.1', 1, 'Date'
  UNION ALL SELECT 'Grid1.2', 0, 'المستند'
  UNION ALL SELECT 'Grid1.2', 1, 'Document'
  UNION ALL SELECT 'Grid1.3', 0, 'كود العميل'
  UNION ALL SELECT 'Grid1.3', 1, 'Cust. Code'
  UNION ALL SELECT 'Grid1.4', 0, 'اسم العميل'
  UNION ALL SELECT 'Grid1.4', 1, 'Customer Name'
  UNION ALL SELECT 'Grid1.5', 0, 'السداد'
  UNION ALL SELECT 'Grid1.5', 1, 'Payment'
  UNION ALL SELECT 'Grid1.6', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.6', 1, 'Net'
  UNION ALL SELECT 'Grid1.7', 0, 'التكلفة'
  UNION ALL SELECT 'Grid1.7', 1, 'Cost'
  UNION ALL SELECT 'Grid1.8', 0, 'الربح'
  UNION ALL SELECT 'Grid1.8', 1, 'Profit'
  UNION ALL SELECT 'Grid1.9', 0, 'ر/م %'
  UNION ALL SELECT 'Grid1.9', 1, 'P/S %'
  UNION ALL SELECT 'Grid1.10', 0, 'ر/ت %'
  UNION ALL SELECT 'Grid1.10', 1, 'P/C %'
) t;

-- The item profit review.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT 3186, t.CtrlName, t.Lang, t.CtrlValue
FROM (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblItem', 0, 'الصنف :'
  UNION ALL SELECT 'LblItem', 1, 'Item  :'
  UNION ALL SELECT 'LblStore', 0, 'المستودع :'
  UNION ALL SELECT 'LblStore', 1, 'Store :'
  UNION ALL SELECT 'HeaderGrid.0', 0, 'المستند'
  UNION ALL SELECT 'HeaderGrid.0', 1, 'Document'
  UNION ALL SELECT 'HeaderGrid.1', 0, 'المخزون'
  UNION ALL SELECT 'HeaderGrid.1', 1, 'Stock'
  UNION ALL SELECT 'Grid1.0', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.0', 1, 'Date'
  UNION ALL SELECT 'Grid1.1', 0, 'النوع'
  UNION ALL SELECT 'Grid1.1', 1, 'Type'
  UNION ALL SELECT 'Grid1.2', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.2', 1, 'Code'
  UNION ALL SELECT 'Grid1.3', 0, 'مبيعات'
  UNION ALL SELECT 'Grid1.3', 1, 'IsSales'
  UNION ALL SELECT 'Grid1.4', 0, 'الوحدة'
  UNION ALL SELECT 'Grid1.4', 1, 'Unit'
  UNION ALL SELECT 'Grid1.5', 0, 'الكمية'
  UNION ALL SELECT 'Grid1.5', 1, 'Unit Qty'
  UNION ALL SELECT 'Grid1.6', 0, 'البونص'
  UNION ALL SELECT 'Grid1.6', 1, 'Bonus'
  UNION ALL SELECT 'Grid1.7', 0, 'اجمالي الكمية'
  UNION ALL SELECT 'Grid1.7', 1, 'Tot Qty.'
  UNION ALL SELECT 'Grid1.8', 0, 'سعر الوحدة'
  UNION ALL SELECT 'Grid1.8', 1, 'Unit Price'
  UNION ALL SELECT 'Grid1.9', 0, 'الخصم'
  UNION ALL SELECT 'Grid1.9', 1, 'Disc.'
  UNION ALL SELECT 'Grid1.10', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.10', 1, 'Value'
  UNION ALL SELECT 'Grid1.11', 0, 'تكلفة الوحدة'
  UNION ALL SELECT 'Grid1.11', 1, 'Unit Cost'
  UNION ALL SELECT 'Grid1.12', 0, 'تكلفة المخزون'
  UNION ALL SELECT 'Grid1.12', 1, 'Stock Cost'
  UNION ALL SELECT 'Grid1.13', 0, 'الربح'
  UNION ALL SELECT 'Grid1.13', 1, 'Profit'
) t;

-- The price lists.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT 3051, t.CtrlName, t.Lang, t.CtrlValue
FROM (
  SELECT 'BtnDisplayReport' AS CtrlName, 0 AS Lang, 'عرض النتيجة' AS CtrlValue
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblPriceList', 0, 'قائمة الأسعار :'
  UNION ALL SELECT 'LblPriceList', 1, 'Price List :'
  UNION ALL SELECT 'Label1', 0, 'رقم الوحدة :'
  UNION ALL SELECT 'Label1', 1, 'Unit No. :'
  UNION ALL SELECT 'Grid1.0', 0, 'كود الصنف'
  UNION ALL SELECT 'Grid1.0', 1, 'Item code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم الصنف'
  UNION ALL SELECT 'Grid1.1', 1, 'Item name'
  UNION ALL SELECT 'Grid1.2', 0, 'الموديل'
  UNION ALL SELECT 'Grid1.2', 1, 'Model'
  UNION ALL SELECT 'Grid1.3', 0, 'السعر'
  UNION ALL SELECT 'Grid1.3', 1, 'Price'
) t;
