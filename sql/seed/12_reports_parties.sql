-- The customer report windows (module 3): the account statement, the statement with its
-- balances, the customer's payments and the debt ageing; their rights and names, the texts
-- of their controls in Arabic (0) and English (1) and the general texts they show.
-- INSERT IGNORE keeps what a company has already edited.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3066, 3, 'TSale_FrmRepCustStatment', 'كشف حساب عميل', 'Customer Statement', '', 1, 0),
(3094, 3, 'TSale_FrmRepCustStatment2', 'كشف حساب عميل', 'Detailed Customer Statement', '', 1, 0),
(3099, 3, 'TSale_FrmRepCustPayments', 'مدفوعات عميل', 'Customer Payments', '', 1, 0),
(3088, 3, 'TSale_FrmRepDebtLife', 'أعمار الديون', 'Debt Ages', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('LblPrev', 0, 'رصيد سابق', 'Previous balance'),
('LblOther', 0, 'أخرى', 'Other'),
('Credit', 0, 'دائن', 'Credit'),
('Debit', 0, 'مدين', 'Debit'),
('All', 0, 'الكل', 'All'),
('Total', 0, 'الإجمالي', 'Total');

-- The controls every customer report has.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3066 AS FormId UNION ALL SELECT 3094 UNION ALL SELECT 3099) f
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
  UNION ALL SELECT 'lblCustName', 0, 'العميل :'
  UNION ALL SELECT 'lblCustName', 1, 'Customer :'
  UNION ALL SELECT 'ChkShowCashSales', 0, 'عرض المبيعات النقدية'
  UNION ALL SELECT 'ChkShowCashSales', 1, 'Show cash sales'
) t;

-- The account statement.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3066, 'chkGrouped', 0, 'تقرير مجمع'), (3066, 'chkGrouped', 1, 'Grouped report'),
(3066, 'Grid1.0', 0, 'مدين'), (3066, 'Grid1.0', 1, 'Debit'),
(3066, 'Grid1.1', 0, 'دائن'), (3066, 'Grid1.1', 1, 'Credit'),
(3066, 'Grid1.2', 0, 'مدين'), (3066, 'Grid1.2', 1, 'Debit'),
(3066, 'Grid1.3', 0, 'دائن'), (3066, 'Grid1.3', 1, 'Credit'),
(3066, 'Grid1.4', 0, ''), (3066, 'Grid1.4', 1, ''),
(3066, 'Grid1.5', 0, 'الرقم'), (3066, 'Grid1.5', 1, 'Code'),
(3066, 'Grid1.6', 0, 'النوع'), (3066, 'Grid1.6', 1, 'Type'),
(3066, 'Grid1.7', 0, 'التاريخ'), (3066, 'Grid1.7', 1, 'Date');

-- The statement with its balances.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3094, 'Grid1.0', 0, 'التاريخ'), (3094, 'Grid1.0', 1, 'Date'),
(3094, 'Grid1.1', 0, 'رقم المستند'), (3094, 'Grid1.1', 1, 'Document No.'),
(3094, 'Grid1.2', 0, 'نوع المستند'), (3094, 'Grid1.2', 1, 'Document type'),
(3094, 'Grid1.3', 0, 'مدين'), (3094, 'Grid1.3', 1, 'Debit'),
(3094, 'Grid1.4', 0, 'دائن'), (3094, 'Grid1.4', 1, 'Credit'),
(3094, 'Grid1.5', 0, ''), (3094, 'Grid1.5', 1, ''),
(3094, 'LblPrevName', 0, 'رصيد سابق'), (3094, 'LblPrevName', 1, 'Previous balance'),
(3094, 'LblTransName', 0, 'صافي الفترة'), (3094, 'LblTransName', 1, 'Net of the period'),
(3094, 'LblNetName', 0, 'اجمالي الفترة'), (3094, 'LblNetName', 1, 'Total of the period');

-- The customer's payments.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3099, 'Grid1.0', 0, 'التاريخ'), (3099, 'Grid1.0', 1, 'Date'),
(3099, 'Grid1.1', 0, 'رقم المستند'), (3099, 'Grid1.1', 1, 'Document No.'),
(3099, 'Grid1.2', 0, 'نوع المستند'), (3099, 'Grid1.2', 1, 'Document type'),
(3099, 'Grid1.3', 0, 'القيمة'), (3099, 'Grid1.3', 1, 'Value'),
(3099, 'Grid1.4', 0, ''), (3099, 'Grid1.4', 1, '');

-- The debt ageing (the slice columns carry the slices' own names).
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3088, 'lblFrom', 0, 'من :'), (3088, 'lblFrom', 1, 'From :'),
(3088, 'LblTo', 0, 'إلي :'), (3088, 'LblTo', 1, 'To :'),
(3088, 'BtnDisplayReport', 0, 'عرض النتيجة'), (3088, 'BtnDisplayReport', 1, 'Display Results'),
(3088, 'BtnPreview', 0, 'معاينة الطباعة'), (3088, 'BtnPreview', 1, 'Print Preview'),
(3088, 'LblBranch', 0, 'الفرع :'), (3088, 'LblBranch', 1, 'Branch :'),
(3088, 'lblSalesman', 0, 'رجل البيع :'), (3088, 'lblSalesman', 1, 'Salesman :'),
(3088, 'Grid1.0', 0, 'كود العميل'), (3088, 'Grid1.0', 1, 'Customer code'),
(3088, 'Grid1.1', 0, 'اسم العميل'), (3088, 'Grid1.1', 1, 'Customer name'),
(3088, 'Grid1.2', 0, 'رجل البيع'), (3088, 'Grid1.2', 1, 'Salesman'),
(3088, 'Grid1.3', 0, 'رصيد سابق'), (3088, 'Grid1.3', 1, 'Previous balance'),
(3088, 'Grid1.4', 0, 'مدين'), (3088, 'Grid1.4', 1, 'Debit'),
(3088, 'Grid1.5', 0, 'دائن'), (3088, 'Grid1.5', 1, 'Credit'),
(3088, 'Grid1.6', 0, 'رصيد'), (3088, 'Grid1.6', 1, 'Balance'),
(3088, 'Grid1.7', 0, 'سنة سابقة'), (3088, 'Grid1.7', 1, 'Previous year');

-- The supplier statement and the item sales and purchases per party.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(466, 4, 'TPurch_FrmRepSuppStatment', 'كشف حساب مورد', 'Supplier Statement', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('SuppStFund', 0, 'الرصيد', 'Balance'),
('SuppStTrans', 0, 'الحركة', 'Transactions'),
('SuppStExplain', 0, 'البيان', 'Description'),
('SuppStDocument', 0, 'المستند', 'Document');

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 466 AS FormId) f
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
  UNION ALL SELECT 'lblCustName', 0, 'المورد :'
  UNION ALL SELECT 'lblCustName', 1, 'Supplier :'
  UNION ALL SELECT 'ChkShowCashSales', 0, 'عرض المشتريات النقدية'
  UNION ALL SELECT 'ChkShowCashSales', 1, 'Show cash purchases'
  UNION ALL SELECT 'Grid1.0', 0, 'مدين'
  UNION ALL SELECT 'Grid1.0', 1, 'Debit'
  UNION ALL SELECT 'Grid1.1', 0, 'دائن'
  UNION ALL SELECT 'Grid1.1', 1, 'Credit'
  UNION ALL SELECT 'Grid1.2', 0, 'مدين'
  UNION ALL SELECT 'Grid1.2', 1, 'Debit'
  UNION ALL SELECT 'Grid1.3', 0, 'دائن'
  UNION ALL SELECT 'Grid1.3', 1, 'Credit'
  UNION ALL SELECT 'Grid1.4', 0, ''
  UNION ALL SELECT 'Grid1.4', 1, ''
  UNION ALL SELECT 'Grid1.5', 0, 'الرقم'
  UNION ALL SELECT 'Grid1.5', 1, 'Code'
  UNION ALL SELECT 'Grid1.6', 0, 'النوع'
  UNION ALL SELECT 'Grid1.6', 1, 'Type'
  UNION ALL SELECT 'Grid1.7', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.7', 1, 'Date'
) t;

-- The items per customer or supplier and one item with one customer or supplier.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3059, 3, 'TSale_FrmRepCustItems', 'مبيعات أصناف لعميل', 'Items Sales to Customer', '', 1, 0),
(459, 4, 'TPurch_FrmRepSuppItems', 'مشتريات أصناف من مورد', 'Items Purchases by Supplier', '', 1, 0),
(3060, 3, 'TSale_FrmRepCustItem', 'مبيعات صنف لعميل', 'Item Sales to Customer', '', 1, 0),
(460, 4, 'TPurch_FrmRepSuppItem', 'مشتريات صنف من مورد', 'Item Purchases by Supplier', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3059 AS FormId UNION ALL SELECT 459 UNION ALL SELECT 3060 UNION ALL SELECT 460) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
  UNION ALL SELECT 'LblItemName', 0, 'الصنف :'
  UNION ALL SELECT 'LblItemName', 1, 'Item :'
  UNION ALL SELECT 'Label1', 0, 'السداد:'
  UNION ALL SELECT 'Label1', 1, 'Payment :'
  UNION ALL SELECT 'Label2', 0, 'النوع :'
  UNION ALL SELECT 'Label2', 1, 'Type :'
  UNION ALL SELECT 'Lbl_Flags', 0, 'مركز مراقبة'
  UNION ALL SELECT 'Lbl_Flags', 1, 'Monitoring centre'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3059 AS FormId UNION ALL SELECT 3060) f
CROSS JOIN (
  SELECT 'lblCustName' AS CtrlName, 0 AS Lang, 'العميل :' AS CtrlValue
  UNION ALL SELECT 'lblCustName', 1, 'Customer :'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 459 AS FormId UNION ALL SELECT 460) f
CROSS JOIN (
  SELECT 'lblCustName' AS CtrlName, 0 AS Lang, 'المورد :' AS CtrlValue
  UNION ALL SELECT 'lblCustName', 1, 'Supplier :'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3059 AS FormId UNION ALL SELECT 459) f
CROSS JOIN (
  SELECT 'Grid1.0' AS CtrlName, 0 AS Lang, 'الكود' AS CtrlValue
  UNION ALL SELECT 'Grid1.0', 1, 'Code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم الصنف'
  UNION ALL SELECT 'Grid1.1', 1, 'Item name'
  UNION ALL SELECT 'Grid1.2', 0, 'الموديل'
  UNION ALL SELECT 'Grid1.2', 1, 'Model'
  UNION ALL SELECT 'Grid1.3', 0, 'الكمية'
  UNION ALL SELECT 'Grid1.3', 1, 'Quantity'
  UNION ALL SELECT 'Grid1.4', 0, 'الوحدة'
  UNION ALL SELECT 'Grid1.4', 1, 'Unit'
  UNION ALL SELECT 'Grid1.5', 0, 'متوسط السعر'
  UNION ALL SELECT 'Grid1.5', 1, 'Avg. Price'
  UNION ALL SELECT 'Grid1.6', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.6', 1, 'Value'
  UNION ALL SELECT 'Grid1.7', 0, 'الخصم'
  UNION ALL SELECT 'Grid1.7', 1, 'Discount'
  UNION ALL SELECT 'Grid1.8', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.8', 1, 'Net'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3060 AS FormId UNION ALL SELECT 460) f
CROSS JOIN (
  SELECT 'Grid1.0' AS CtrlName, 0 AS Lang, 'التاريخ' AS CtrlValue
  UNION ALL SELECT 'Grid1.0', 1, 'Date'
  UNION ALL SELECT 'Grid1.1', 0, 'نوع الحركة'
  UNION ALL SELECT 'Grid1.1', 1, 'Type'
  UNION ALL SELECT 'Grid1.2', 0, 'رقم المستند'
  UNION ALL SELECT 'Grid1.2', 1, 'Document No.'
  UNION ALL SELECT 'Grid1.3', 0, 'الكمية'
  UNION ALL SELECT 'Grid1.3', 1, 'Quantity'
  UNION ALL SELECT 'Grid1.4', 0, 'بونص'
  UNION ALL SELECT 'Grid1.4', 1, 'Bonus'
  UNION ALL SELECT 'Grid1.5', 0, 'الوحدة'
  UNION ALL SELECT 'Grid1.5', 1, 'Unit'
  UNION ALL SELECT 'Grid1.6', 0, 'السعر'
  UNION ALL SELECT 'Grid1.6', 1, 'Price'
  UNION ALL SELECT 'Grid1.7', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.7', 1, 'Value'
  UNION ALL SELECT 'Grid1.8', 0, 'الخصم'
  UNION ALL SELECT 'Grid1.8', 1, 'Discount'
  UNION ALL SELECT 'Grid1.9', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.9', 1, 'Net'
) t;

-- The sales and purchases of chosen items.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3061, 3, 'TSale_FrmRepItemSales', 'مبيعات أصناف', 'Item Sales', '', 1, 0),
(461, 4, 'TPurch_FrmRepItemPurchs', 'مشتريات أصناف', 'Items Purchases', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3061 AS FormId UNION ALL SELECT 461) f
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
  UNION ALL SELECT 'Label5', 0, 'رجل البيع'
  UNION ALL SELECT 'Label5', 1, 'Salesman'
  UNION ALL SELECT 'Grid1.0', 0, 'الكود'
  UNION ALL SELECT 'Grid1.0', 1, 'Code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم الصنف'
  UNION ALL SELECT 'Grid1.1', 1, 'Item name'
  UNION ALL SELECT 'Grid1.2', 0, 'الموديل'
  UNION ALL SELECT 'Grid1.2', 1, 'Model'
  UNION ALL SELECT 'Grid1.3', 0, 'الكمية'
  UNION ALL SELECT 'Grid1.3', 1, 'Quantity'
  UNION ALL SELECT 'Grid1.4', 0, 'الوحدة'
  UNION ALL SELECT 'Grid1.4', 1, 'Unit'
  UNION ALL SELECT 'Grid1.5', 0, 'متوسط السعر'
  UNION ALL SELECT 'Grid1.5', 1, 'Avg. Price'
  UNION ALL SELECT 'Grid1.6', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.6', 1, 'Value'
  UNION ALL SELECT 'Grid1.7', 0, 'الخصم'
  UNION ALL SELECT 'Grid1.7', 1, 'Discount'
  UNION ALL SELECT 'Grid1.8', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.8', 1, 'Net'
  UNION ALL SELECT 'Grid1.9', 0, 'الضريبة'
  UNION ALL SELECT 'Grid1.9', 1, 'VAT'
  UNION ALL SELECT 'Grid1.10', 0, 'السعر مع الضريبة'
  UNION ALL SELECT 'Grid1.10', 1, 'Vat Price'
  UNION ALL SELECT 'Grid1.11', 0, 'الصافي مع الضريبة'
  UNION ALL SELECT 'Grid1.11', 1, 'Net+VAT'
) t;

-- The balances of the customers (all, by sales region) and of the suppliers, the
-- transactions of one customer or supplier, the suppliers' cards and the purchases per
-- supplier.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3068, 3, 'TSale_FrmRepCustsTransTot', 'اجمالي حركة العملاء', 'Customers Balances', '', 1, 0),
(3168, 3, 'TSale_FrmRepCustsTotRegions', 'اجمالي حركة العملاء - خطوط', 'Customers Balances by Region', '', 1, 0),
(468, 4, 'TPurch_FrmRepSuppsTransTot', 'أرصدة الموردين', 'Suppliers Balances', '', 1, 0),
(3121, 3, 'TSale_FrmRepCustTrans', 'حركة عميل', 'Customer Movement', '', 1, 0),
(494, 4, 'TPurch_FrmRepSuppTrans', 'حركة مورد', 'Supplier Movement', '', 1, 0),
(450, 4, 'TPurch_FrmRepSupps', 'بيانات الموردين', 'Suppliers List', '', 1, 0),
(463, 4, 'TPurch_FrmRepSuppPurchs', 'مشتريات موردين', 'Suppliers Purchases', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CustTotCustomer', 0, 'العميل', 'Customer'),
('SuppTotSupplier', 0, 'المورد', 'Supplier'),
('CustTotPrev', 0, 'الرصيد السابق', 'Previous balance'),
('CustTotTrans', 0, 'الحركة', 'Transaction'),
('CustTotFund', 0, 'الرصيد', 'Balance'),
('CustTrDocument', 0, 'بيانات المستند', 'Document'),
('CustTrMovement', 0, 'الحركة', 'Transaction'),
('CustTrExplain', 0, 'البيان', 'Description');

-- The kinds of a party's transactions (global names of main type 13).
INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(13, 0, 'الكل', 'All'),
(13, 1, 'الفواتير', 'Invoices'),
(13, 2, 'المرتجعات', 'Returns'),
(13, 3, 'السندات', 'Vouchers');

-- The period and the buttons of these windows.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3068 AS FormId UNION ALL SELECT 3168 UNION ALL SELECT 468 UNION ALL SELECT 3121 UNION ALL SELECT 494
      UNION ALL SELECT 450 UNION ALL SELECT 463) f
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

-- The balances windows.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3068 AS FormId UNION ALL SELECT 3168 UNION ALL SELECT 468) f
CROSS JOIN (
  SELECT 'LblTypes' AS CtrlName, 0 AS Lang, 'النوع :' AS CtrlValue
  UNION ALL SELECT 'LblTypes', 1, 'Type :'
  UNION ALL SELECT 'LblSalesman', 0, 'رجل البيع :'
  UNION ALL SELECT 'LblSalesman', 1, 'Salesman :'
  UNION ALL SELECT 'ChkNoZero', 0, 'عدم اظهار الأرصدة الصفرية'
  UNION ALL SELECT 'ChkNoZero', 1, 'Hide zero balances'
  UNION ALL SELECT 'chkNoCashCust', 0, 'عدم اظهار العميل النقدي'
  UNION ALL SELECT 'chkNoCashCust', 1, 'Hide the cash customer'
  UNION ALL SELECT 'Grid1.0', 0, 'الكود'
  UNION ALL SELECT 'Grid1.0', 1, 'Code'
  UNION ALL SELECT 'Grid1.2', 0, 'مدين'
  UNION ALL SELECT 'Grid1.2', 1, 'Debit'
  UNION ALL SELECT 'Grid1.3', 0, 'دائن'
  UNION ALL SELECT 'Grid1.3', 1, 'Credit'
  UNION ALL SELECT 'Grid1.4', 0, 'مدين'
  UNION ALL SELECT 'Grid1.4', 1, 'Debit'
  UNION ALL SELECT 'Grid1.5', 0, 'دائن'
  UNION ALL SELECT 'Grid1.5', 1, 'Credit'
  UNION ALL SELECT 'Grid1.6', 0, 'مدين'
  UNION ALL SELECT 'Grid1.6', 1, 'Debit'
  UNION ALL SELECT 'Grid1.7', 0, 'دائن'
  UNION ALL SELECT 'Grid1.7', 1, 'Credit'
) t;
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3068, 'Grid1.1', 0, 'اسم العميل'), (3068, 'Grid1.1', 1, 'Customer name'),
(3168, 'Grid1.1', 0, 'اسم العميل'), (3168, 'Grid1.1', 1, 'Customer name'),
(3168, 'LblTypes', 0, 'المنطقة :'), (3168, 'LblTypes', 1, 'Region :'),
(468, 'Grid1.1', 0, 'اسم المورد'), (468, 'Grid1.1', 1, 'Supplier name');

-- The transactions of a customer or a supplier.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3121 AS FormId UNION ALL SELECT 494) f
CROSS JOIN (
  SELECT 'LblTransType' AS CtrlName, 0 AS Lang, 'الحركة :' AS CtrlValue
  UNION ALL SELECT 'LblTransType', 1, 'Transaction :'
  UNION ALL SELECT 'lblCostCenter', 0, 'مراقبة :'
  UNION ALL SELECT 'lblCostCenter', 1, 'Monitoring :'
  UNION ALL SELECT 'Grid1.0', 0, 'التاريخ'
  UNION ALL SELECT 'Grid1.0', 1, 'Date'
  UNION ALL SELECT 'Grid1.1', 0, 'رقم المستند'
  UNION ALL SELECT 'Grid1.1', 1, 'Document No.'
  UNION ALL SELECT 'Grid1.2', 0, 'نوع المستند'
  UNION ALL SELECT 'Grid1.2', 1, 'Document type'
  UNION ALL SELECT 'Grid1.3', 0, 'مدين'
  UNION ALL SELECT 'Grid1.3', 1, 'Debit'
  UNION ALL SELECT 'Grid1.4', 0, 'دائن'
  UNION ALL SELECT 'Grid1.4', 1, 'Credit'
  UNION ALL SELECT 'Grid1.5', 0, 'البيان'
  UNION ALL SELECT 'Grid1.5', 1, 'Statement'
) t;
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3121, 'lblCustName', 0, 'العميل :'), (3121, 'lblCustName', 1, 'Customer :'),
(494, 'lblCustName', 0, 'المورد :'), (494, 'lblCustName', 1, 'Supplier :');

-- The suppliers' cards.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(450, 'Grid1.0', 0, 'الكود'), (450, 'Grid1.0', 1, 'Code'),
(450, 'Grid1.1', 0, 'الاسم'), (450, 'Grid1.1', 1, 'Name'),
(450, 'Grid1.2', 0, 'الهاتف'), (450, 'Grid1.2', 1, 'Phone'),
(450, 'Grid1.3', 0, 'الفاكس'), (450, 'Grid1.3', 1, 'Fax'),
(450, 'Grid1.4', 0, 'البريد الالكتروني'), (450, 'Grid1.4', 1, 'Email'),
(450, 'Grid1.5', 0, 'العنوان'), (450, 'Grid1.5', 1, 'Address'),
(450, 'Grid1.6', 0, 'الشخص المسؤول'), (450, 'Grid1.6', 1, 'Contact Person'),
(450, 'Grid1.7', 0, 'رقم الهوية'), (450, 'Grid1.7', 1, 'IdentityNo'),
(450, 'Grid1.8', 0, 'الملف الضريبي'), (450, 'Grid1.8', 1, 'TaxFile');

-- The purchases per supplier.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(463, 'LblPayment', 0, 'السداد :'), (463, 'LblPayment', 1, 'Payment :'),
(463, 'Lbl_Flags', 0, 'مركز مراقبة'), (463, 'Lbl_Flags', 1, 'Monitoring'),
(463, 'Grid1.0', 0, 'الكود'), (463, 'Grid1.0', 1, 'Code'),
(463, 'Grid1.1', 0, 'اسم المورد'), (463, 'Grid1.1', 1, 'Supplier name'),
(463, 'Grid1.2', 0, 'المشتريات'), (463, 'Grid1.2', 1, 'Purchases'),
(463, 'Grid1.3', 0, 'القيمة'), (463, 'Grid1.3', 1, 'Value'),
(463, 'Grid1.4', 0, 'المرتجع'), (463, 'Grid1.4', 1, 'Ret.'),
(463, 'Grid1.5', 0, 'القيمة'), (463, 'Grid1.5', 1, 'Value'),
(463, 'Grid1.6', 0, 'الصافي'), (463, 'Grid1.6', 1, 'Net');

-- What the customers buy: one customer's invoices, the sales per customer of a branch (and of
-- every branch) and the customers' cards.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3163, 3, 'TSale_FrmRepCustSalesTrans', 'حركة مبيعات عميل', 'Customer Sales Movement', '', 1, 0),
(3063, 3, 'TSale_FrmRepCustSales', 'مبيعات العملاء', 'Customers Sales', '', 1, 0),
(3064, 3, 'TSale_FrmRepCustSalesB', 'مبيعات العملاء - كل الفروع', 'Customers Sales - All Branches', '', 1, 0),
(3050, 3, 'TSale_FrmRepCusts', 'بيانات العملاء', 'Customers List', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3163 AS FormId UNION ALL SELECT 3063 UNION ALL SELECT 3064 UNION ALL SELECT 3050) f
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
) t;
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3163, 'lblCustName', 0, 'العميل :'), (3163, 'lblCustName', 1, 'Customer :'),
(3163, 'LblInvType', 0, 'النوع :'), (3163, 'LblInvType', 1, 'Type :'),
(3163, 'Lbl_Flags', 0, 'مركز مراقبة'), (3163, 'Lbl_Flags', 1, 'Monitoring centre'),
(3163, 'Grid1.0', 0, 'الكود'), (3163, 'Grid1.0', 1, 'Code.'),
(3163, 'Grid1.1', 0, 'التاريخ'), (3163, 'Grid1.1', 1, 'Date'),
(3163, 'Grid1.2', 0, 'نوع المستند'), (3163, 'Grid1.2', 1, 'Document Type'),
(3163, 'Grid1.3', 0, 'السداد'), (3163, 'Grid1.3', 1, 'Payment'),
(3163, 'Grid1.4', 0, 'الإجمالي'), (3163, 'Grid1.4', 1, 'Total'),
(3163, 'Grid1.5', 0, 'الخصم'), (3163, 'Grid1.5', 1, 'Disc.'),
(3163, 'Grid1.6', 0, 'الإضافات'), (3163, 'Grid1.6', 1, 'Adds'),
(3163, 'Grid1.7', 0, 'الصافي'), (3163, 'Grid1.7', 1, 'Net'),
(3163, 'Grid1.8', 0, 'الضريبة'), (3163, 'Grid1.8', 1, 'Vat'),
(3163, 'Grid1.9', 0, 'المطلوب'), (3163, 'Grid1.9', 1, 'Req'),
(3163, 'Grid1.10', 0, 'المدفوع'), (3163, 'Grid1.10', 1, 'Paid'),
(3163, 'Grid1.11', 0, 'نقدي'), (3163, 'Grid1.11', 1, 'Cash'),
(3163, 'Grid1.12', 0, 'بطاقات'), (3163, 'Grid1.12', 1, 'Cards'),
(3163, 'Grid1.13', 0, 'أخرى'), (3163, 'Grid1.13', 1, 'Other');
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 3063 AS FormId UNION ALL SELECT 3064) f
CROSS JOIN (
  SELECT 'Grid1.0' AS CtrlName, 0 AS Lang, 'الكود' AS CtrlValue
  UNION ALL SELECT 'Grid1.0', 1, 'Code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم العميل'
  UNION ALL SELECT 'Grid1.1', 1, 'Customer name'
  UNION ALL SELECT 'Grid1.2', 0, 'المبيعات'
  UNION ALL SELECT 'Grid1.2', 1, 'Sales'
  UNION ALL SELECT 'Grid1.3', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.3', 1, 'Value'
  UNION ALL SELECT 'Grid1.4', 0, 'المرتجع'
  UNION ALL SELECT 'Grid1.4', 1, 'Ret.'
  UNION ALL SELECT 'Grid1.5', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.5', 1, 'Value'
  UNION ALL SELECT 'Grid1.6', 0, 'الصافي'
  UNION ALL SELECT 'Grid1.6', 1, 'Net'
) t;
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3050, 'Grid1.0', 0, 'كود العميل'), (3050, 'Grid1.0', 1, 'Customer Code'),
(3050, 'Grid1.1', 0, 'اسم العميل'), (3050, 'Grid1.1', 1, 'Customer Name'),
(3050, 'Grid1.2', 0, 'الهاتف'), (3050, 'Grid1.2', 1, 'Phone'),
(3050, 'Grid1.3', 0, 'الفاكس'), (3050, 'Grid1.3', 1, 'Fax'),
(3050, 'Grid1.4', 0, 'البريد الالكتروني'), (3050, 'Grid1.4', 1, 'Email'),
(3050, 'Grid1.5', 0, 'العنوان'), (3050, 'Grid1.5', 1, 'Address'),
(3050, 'Grid1.6', 0, 'الشخص المسؤول'), (3050, 'Grid1.6', 1, 'Contact Person'),
(3050, 'Grid1.7', 0, 'رقم الهوية'), (3050, 'Grid1.7', 1, 'IdentityNo'),
(3050, 'Grid1.8', 0, 'الملف الضريبي'), (3050, 'Grid1.8', 1, 'TaxFile');

-- The statements' English captions of earlier versions ("Dept", "Fund", "Explain") read as the
-- accounting words they stand for; a text a company changed itself is left alone.
UPDATE admn_ctrls SET CtrlValue = 'Debit'
 WHERE FormId IN (3066, 466, 3068, 3168, 468) AND Lang = 1 AND CtrlValue = 'Dept';
UPDATE admn_msgs SET MsgTextL = CASE MsgTextL WHEN 'Fund' THEN 'Balance' WHEN 'Previous fund' THEN 'Previous balance'
                                 ELSE 'Description' END
 WHERE FormId = 0 AND ((MsgId IN ('SuppStFund', 'CustTotFund') AND MsgTextL = 'Fund')
                    OR (MsgId = 'CustTotPrev' AND MsgTextL = 'Previous fund')
                    OR (MsgId IN ('SuppStExplain', 'CustTrExplain') AND MsgTextL = 'Explain'));
