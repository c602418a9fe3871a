-- The VAT and additions reports of the purchases module (module 4): their rights and names and
-- the texts of their controls in Arabic (0) and English (1). INSERT IGNORE keeps what a
-- company has already edited.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(490, 4, 'TPurch_FrmRepVatTrans', 'كشف حساب القيمة المضافة', 'VAT Account Statement', '', 1, 0),
(491, 4, 'TPurch_FrmRepVat2Trans', 'تفاصيل القيمة المضافة', 'VAT Details', '', 1, 0),
(493, 4, 'TPurch_FrmRepTotalVAT', 'إجمالي الضريبة', 'VAT Totals', '', 1, 0);
-- The VAT totals are named as their menu entry; a name a company gave them is kept.
UPDATE admn_forms SET FormNameA = 'إجمالي الضريبة', FormNameL = 'VAT Totals'
 WHERE FormId = 493 AND FormNameA = 'تقرير اجمالي القيمة المضافة' AND FormNameL = 'VAT Totals of a Period';

-- The period and the buttons of every window of this file.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 490 AS FormId UNION ALL SELECT 491 UNION ALL SELECT 493 UNION ALL SELECT 471 UNION ALL SELECT 472) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Results'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(490, 'grpTrans', 0, 'نوع العملية'),
(490, 'grpTrans', 1, 'Movement kind'),
(490, 'RadAll', 0, 'الكل'),
(490, 'RadAll', 1, 'All'),
(490, 'RadSales', 0, 'مبيعات'),
(490, 'RadSales', 1, 'Sales'),
(490, 'RadPurchase', 0, 'مشتريات'),
(490, 'RadPurchase', 1, 'Purchases'),
(490, 'RadPayments', 0, 'سداد'),
(490, 'RadPayments', 1, 'Payments'),
(490, 'RadioButton1', 0, 'مصروفات'),
(490, 'RadioButton1', 1, 'Expenses'),
(490, 'ChkTransOnly', 0, 'حركة فقط'),
(490, 'ChkTransOnly', 1, 'Movements only'),
(490, 'Grid1.0', 0, 'التاريخ'),
(490, 'Grid1.0', 1, 'Date'),
(490, 'Grid1.1', 0, 'نوع الحركة'),
(490, 'Grid1.1', 1, 'Movement'),
(490, 'Grid1.2', 0, 'رقم الحركة'),
(490, 'Grid1.2', 1, 'Number'),
(490, 'Grid1.3', 0, 'الصافي'),
(490, 'Grid1.3', 1, 'Net'),
(490, 'Grid1.4', 0, 'بعد الضريبة'),
(490, 'Grid1.4', 1, 'With VAT'),
(490, 'Grid1.5', 0, 'دائن'),
(490, 'Grid1.5', 1, 'Credit'),
(490, 'Grid1.6', 0, 'مدين'),
(490, 'Grid1.6', 1, 'Debit'),
(490, 'Grid1.7', 0, 'الرصيد'),
(490, 'Grid1.7', 1, 'Balance'),
(491, 'rgFilterType', 0, 'نوع العرض'),
(491, 'rgFilterType', 1, 'Display Type'),
(491, 'RadPurchase', 0, 'مشتريات'),
(491, 'RadPurchase', 1, 'Purchase'),
(491, 'RadPurchaseReturn', 0, 'مرتجع مشتريات'),
(491, 'RadPurchaseReturn', 1, 'Purchase Return'),
(491, 'RadSales', 0, 'مبيعات'),
(491, 'RadSales', 1, 'Sales'),
(491, 'RadSalesReturn', 0, 'مرتجع مبيعات'),
(491, 'RadSalesReturn', 1, 'Sales Return'),
(491, 'RadSafes', 0, 'الخزائن'),
(491, 'RadSafes', 1, 'Safes'),
(491, 'ChkNoVAT', 0, 'بدون ضريبة'),
(491, 'ChkNoVAT', 1, 'No  VAT'),
(491, 'Grid1.0', 0, 'التاريخ'),
(491, 'Grid1.0', 1, 'Date'),
(491, 'Grid1.1', 0, 'رقم الفاتورة'),
(491, 'Grid1.1', 1, 'Invoice No.'),
(491, 'Grid1.2', 0, 'الرقم الورقي'),
(491, 'Grid1.2', 1, 'Paper No.'),
(491, 'Grid1.3', 0, 'اسم العميل/ المورد'),
(491, 'Grid1.3', 1, 'Customer / Supplier'),
(491, 'Grid1.4', 0, 'الرقم الضريبي'),
(491, 'Grid1.4', 1, 'VAT No.'),
(491, 'Grid1.5', 0, 'الصافي'),
(491, 'Grid1.5', 1, 'Net'),
(491, 'Grid1.6', 0, 'خاضع للضريبه'),
(491, 'Grid1.6', 1, 'Taxable'),
(491, 'Grid1.7', 0, 'الضريبة'),
(491, 'Grid1.7', 1, 'VAT'),
(491, 'Grid1.8', 0, 'بعد الضريبة'),
(491, 'Grid1.8', 1, 'With VAT'),
(493, 'Grid1.0', 0, 'النسبة'),
(493, 'Grid1.0', 1, 'Rate'),
(493, 'Grid1.1', 0, 'الوصف'),
(493, 'Grid1.1', 1, 'Description'),
(493, 'Grid1.2', 0, 'الحركة'),
(493, 'Grid1.2', 1, 'Movement'),
(493, 'Grid1.3', 0, 'المرتجعات'),
(493, 'Grid1.3', 1, 'Returns'),
(493, 'Grid1.4', 0, 'الصافي'),
(493, 'Grid1.4', 1, 'Net'),
(493, 'Grid1.5', 0, 'الضريبة'),
(493, 'Grid1.5', 1, 'VAT');

-- The additions reports.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(472, 4, 'TPurch_FrmRepAddTrans', 'حركة الاضافات', 'Additions Movement', '', 1, 0),
(471, 4, 'TPurch_FrmRepAdds', 'اجمالي حركة الاضافات', 'Additions Totals', '', 1, 0),
(473, 4, 'TPurch_FrmRepInvAdds', 'تقرير اضافات فواتير', 'Invoice Additions', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(472, 'LblAdds', 0, 'الاضافة:'),
(472, 'LblAdds', 1, 'Addition:'),
(472, 'Grid1.0', 0, 'م'),
(472, 'Grid1.0', 1, 'No.'),
(472, 'Grid1.1', 0, 'التاريخ'),
(472, 'Grid1.1', 1, 'Date'),
(472, 'Grid1.2', 0, 'نوع المستند'),
(472, 'Grid1.2', 1, 'Document Type'),
(472, 'Grid1.3', 0, 'رقم المستند'),
(472, 'Grid1.3', 1, 'Document No.'),
(472, 'Grid1.4', 0, 'القيمة'),
(472, 'Grid1.4', 1, 'Amount'),
(471, 'Grid1.0', 0, 'الكود'),
(471, 'Grid1.0', 1, 'Code'),
(471, 'Grid1.1', 0, 'الاسم'),
(471, 'Grid1.1', 1, 'Name'),
(471, 'Grid1.2', 0, 'العدد'),
(471, 'Grid1.2', 1, 'Count'),
(471, 'Grid1.3', 0, 'الاجمالي'),
(471, 'Grid1.3', 1, 'Total'),
(473, 'BtnDisplayReport', 0, 'عرض النتيجة'),
(473, 'BtnDisplayReport', 1, 'Display Results'),
(473, 'BtnPreview', 0, 'معاينة الطباعة'),
(473, 'BtnPreview', 1, 'Print Preview'),
(473, 'Label2', 0, 'من'),
(473, 'Label2', 1, 'From'),
(473, 'Label6', 0, 'الى'),
(473, 'Label6', 1, 'To'),
(473, 'ChkMoreData', 0, 'اظهار التفاصيل'),
(473, 'ChkMoreData', 1, 'Show details'),
(473, 'Grid1.0', 0, 'م.'),
(473, 'Grid1.0', 1, 'No.'),
(473, 'Grid1.1', 0, 'الكود'),
(473, 'Grid1.1', 1, 'Code'),
(473, 'Grid1.2', 0, 'التاريخ'),
(473, 'Grid1.2', 1, 'Date'),
(473, 'Grid1.3', 0, 'نوع الفاتورة'),
(473, 'Grid1.3', 1, 'Invoice Type'),
(473, 'Grid1.4', 0, 'العميل / المورد'),
(473, 'Grid1.4', 1, 'Customer / Supplier'),
(473, 'Grid1.5', 0, 'الاجمالى'),
(473, 'Grid1.5', 1, 'Total'),
(473, 'Grid1.6', 0, 'اجمالى الاضافات'),
(473, 'Grid1.6', 1, 'Total Additions');
