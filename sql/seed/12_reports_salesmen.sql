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
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Resulte'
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
