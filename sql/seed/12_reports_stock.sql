-- The stock report windows (module 2): their rights and names in Arabic and English, and the
-- general texts they show. INSERT IGNORE keeps what a company has already edited; the start-up
-- step runs this part again.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(220, 2, 'TStore_FrmItemTrans', 'الحركة التفصيلية لصنف', 'Detailed Item Transaction', '', 1, 0),
(221, 2, 'TStore_FrmItemsTrans', 'الحركة الاجمالية للأصناف', 'Items Movement Totals', '', 1, 0),
(222, 2, 'TStore_FrmItemsReorder', 'اعادة طلب الأصناف', 'Items Reorder', '', 1, 0),
(223, 2, 'TStore_FrmRepUnits', 'بيانات الوحدات', 'Units List', '', 1, 0),
(224, 2, 'TStore_FrmRepGroups', 'مجموعات الأصناف', 'Items Groups', '', 1, 0),
(229, 2, 'TStore_FrmRepItems', 'بيانات الأصناف', 'Items List', '', 1, 0),
(231, 2, 'TStore_FrmRepItemStocks', 'رصيد صنف', 'Store items stocks', '', 1, 0),
(233, 2, 'TStore_FrmRepItemsStocks', 'أرصدة الأصناف', 'Items stocks by store', '', 1, 0),
(254, 2, 'TStore_FrmReorderNotify', 'أصناف وصلت حد الطلب', 'Items at reorder level', '', 0, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('LblPrev', 0, 'رصيد سابق', 'Previous balance'),
('SelectItem', 0, 'الرجاء اختيار الصنف', 'Please select an item'),
('SelectStore', 0, 'الرجاء اختيار المستودع', 'Please select a store');

-- The expiry report and notice, and the quantities of items by flag.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(234, 2, 'TStore_FrmRepItemsExpire', 'اصناف على قاربت على الفساد', 'Items about to expire', '', 1, 0),
(237, 2, 'TStore_FrmExpireNotify', 'اصناف على قاربت على الفساد', 'Items about to expire', '', 0, 0),
(265, 2, 'TStore_FrmItemsFlag', 'أصناف محدد', 'Items of a flag', '', 1, 0),
(266, 2, 'TStore_FrmRepFlagsAllItems', 'أصناف محددات', 'Items of the flags', '', 1, 0),
(267, 2, 'TStore_FrmRepFlagsItems', 'أصناف محددات مستخدم', 'Items per flag', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 234 AS FormId UNION ALL SELECT 237 UNION ALL SELECT 265 UNION ALL SELECT 266 UNION ALL SELECT 267) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Result'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(234, 'LblStore', 0, 'المخزن:'),
(234, 'LblStore', 1, 'Store:'),
(234, 'Label1', 0, 'الأصناف التي سوف تنتهي صلاحيتها بعد'),
(234, 'Label1', 1, 'Items that expire within'),
(234, 'Label2', 0, 'يوم'),
(234, 'Label2', 1, 'days'),
(234, 'Grid1.0', 0, 'رقم الصنف'),
(234, 'Grid1.0', 1, 'Item Code'),
(234, 'Grid1.1', 0, 'اسم الصنف'),
(234, 'Grid1.1', 1, 'Item Name'),
(234, 'Grid1.2', 0, 'الموديل'),
(234, 'Grid1.2', 1, 'Model'),
(234, 'Grid1.3', 0, 'الكمية'),
(234, 'Grid1.3', 1, 'Quantity'),
(234, 'Grid1.4', 0, 'الوحدة'),
(234, 'Grid1.4', 1, 'Unit'),
(234, 'Grid1.5', 0, 'تاريخ الانتهاء'),
(234, 'Grid1.5', 1, 'Expiry Date'),
(237, 'BtnCancel', 0, 'إلغاء'),
(237, 'BtnCancel', 1, 'Cancel'),
(237, 'Grid1.0', 0, 'المخزن'),
(237, 'Grid1.0', 1, 'Store'),
(237, 'Grid1.1', 0, 'رقم الصنف'),
(237, 'Grid1.1', 1, 'Item Code'),
(237, 'Grid1.2', 0, 'اسم الصنف'),
(237, 'Grid1.2', 1, 'Item Name'),
(237, 'Grid1.3', 0, 'الكمية'),
(237, 'Grid1.3', 1, 'Quantity'),
(237, 'Grid1.4', 0, 'الوحدة'),
(237, 'Grid1.4', 1, 'Unit'),
(237, 'Grid1.5', 0, 'تاريخ الانتهاء'),
(237, 'Grid1.5', 1, 'Expiry Date'),
(265, 'LblFlags', 0, 'المحدد : '),
(265, 'LblFlags', 1, 'Flags : '),
(265, 'Grid1.0', 0, 'رقم الصنف'),
(265, 'Grid1.0', 1, 'Item Code'),
(265, 'Grid1.1', 0, 'اسم الصنف'),
(265, 'Grid1.1', 1, 'Item Name'),
(265, 'Grid1.2', 0, 'الوحده'),
(265, 'Grid1.2', 1, 'Unit'),
(265, 'Grid1.3', 0, 'الكميه'),
(265, 'Grid1.3', 1, 'Quantity'),
(266, 'btnRefresh', 0, 'تحديث'),
(266, 'btnRefresh', 1, 'Refresh'),
(266, 'Grid1.0', 0, 'رقم الصنف'),
(266, 'Grid1.0', 1, 'Item Code'),
(266, 'Grid1.1', 0, 'اسم الصنف'),
(266, 'Grid1.1', 1, 'Item Name'),
(266, 'Grid1.2', 0, 'الوحده'),
(266, 'Grid1.2', 1, 'Unit'),
(266, 'Grid1.3', 0, 'الكميه'),
(266, 'Grid1.3', 1, 'Quantity'),
(267, 'Grid1.0', 0, 'كود الموظف'),
(267, 'Grid1.0', 1, 'Flag Code'),
(267, 'Grid1.1', 0, 'اسم الموظف'),
(267, 'Grid1.1', 1, 'Flag Name'),
(267, 'Grid1.2', 0, 'كود الصنف'),
(267, 'Grid1.2', 1, 'Item Code'),
(267, 'Grid1.3', 0, 'اسم الصنف'),
(267, 'Grid1.3', 1, 'Item Name'),
(267, 'Grid1.4', 0, 'الوحده'),
(267, 'Grid1.4', 1, 'Unit'),
(267, 'Grid1.5', 0, 'الكميه'),
(267, 'Grid1.5', 1, 'Quantity');

-- The movements of a monitoring centre and of a store.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(239, 2, 'TStore_FrmRepCcTrans', 'حركة مراقبة أصناف', 'Centre movements', '', 1, 0),
(268, 2, 'TStore_FrmRepItemOut', 'حركة اصناف مستودع', 'Store items movements', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('FlagAll', 0, 'كل المحددات', 'All flags');

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 239 AS FormId UNION ALL SELECT 268) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من :' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي :'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Result'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(239, 'LblBranch', 0, 'الفرع :'),
(239, 'LblBranch', 1, 'Branch :'),
(239, 'Label2', 0, 'النوع :'),
(239, 'Label2', 1, 'Type :'),
(239, 'Lbl_Flags', 0, 'مركز مراقبة :'),
(239, 'Lbl_Flags', 1, 'Monitoring centre :'),
(239, 'Grid1.0', 0, 'رقم الصنف'),
(239, 'Grid1.0', 1, 'Item Code'),
(239, 'Grid1.1', 0, 'اسم الصنف'),
(239, 'Grid1.1', 1, 'Item Name'),
(239, 'Grid1.2', 0, 'الكمية'),
(239, 'Grid1.2', 1, 'Quantity'),
(239, 'Grid1.3', 0, 'الوحدة'),
(239, 'Grid1.3', 1, 'Unit'),
(239, 'Grid1.4', 0, 'القيمة'),
(239, 'Grid1.4', 1, 'Value'),
(268, 'LblStore', 0, 'المخزن:'),
(268, 'LblStore', 1, 'Store:'),
(268, 'LblFlags', 0, 'مركز المراقبة'),
(268, 'LblFlags', 1, 'Flag'),
(268, 'LblType', 0, 'طبيعة الحركة'),
(268, 'LblType', 1, 'Movement'),
(268, 'LblOutDirect', 0, 'صرف مباشر'),
(268, 'LblOutDirect', 1, 'Direct issue'),
(268, 'LblOutTransfare', 0, 'صرف تحويل'),
(268, 'LblOutTransfare', 1, 'Issue by transfer'),
(268, 'LblOutAll', 0, 'صرف الكل'),
(268, 'LblOutAll', 1, 'All issues'),
(268, 'LblInDirect', 0, 'اضافة مباشر'),
(268, 'LblInDirect', 1, 'Direct receipt'),
(268, 'LblInTransfare', 0, 'اضافة تحويل'),
(268, 'LblInTransfare', 1, 'Receipt by transfer'),
(268, 'LblInAll', 0, 'اضافة الكل'),
(268, 'LblInAll', 1, 'All receipts'),
(268, 'Grid1.0', 0, 'الكود'),
(268, 'Grid1.0', 1, 'Code'),
(268, 'Grid1.1', 0, 'اسم الصنف'),
(268, 'Grid1.1', 1, 'Item Name'),
(268, 'Grid1.2', 0, 'الموديل'),
(268, 'Grid1.2', 1, 'Model'),
(268, 'Grid1.3', 0, 'الكمية'),
(268, 'Grid1.3', 1, 'Quantity'),
(268, 'Grid1.4', 0, 'الوحدة'),
(268, 'Grid1.4', 1, 'Unit'),
(268, 'Grid1.5', 0, 'م سعر'),
(268, 'Grid1.5', 1, 'Avg. Price'),
(268, 'Grid1.6', 0, 'قيمة'),
(268, 'Grid1.6', 1, 'Value'),
(268, 'Grid1.7', 0, 'خصم'),
(268, 'Grid1.7', 1, 'Discount'),
(268, 'Grid1.8', 0, 'صافي'),
(268, 'Grid1.8', 1, 'Net');

-- The stock values of a store and of a branch, and the transfers between stores.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(232, 2, 'TStore_FrmRepStorItemsVal', 'قيمة المخزون', 'Stock Value', '', 1, 0),
(263, 2, 'TStore_FrmRepTransfares', 'تقرير تحويلات تفصيلي', 'Store transfers', '', 1, 0),
(269, 2, 'TStore_FrmRepBranchItemsVal', 'تقييم المخزون - فروع', 'Branch items stock values', '', 1, 0);
-- The store's stock values are named as their menu entry; a name a company gave it is kept.
UPDATE admn_forms SET FormNameA = 'قيمة المخزون', FormNameL = 'Stock Value'
 WHERE FormId = 232 AND FormNameA = 'تقييم المخزون' AND FormNameL = 'Store items values';

-- The valuation methods (prices the stock is valued at).
INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(10, 1, 'متوسط التكلفة', 'Average cost'),
(10, 2, 'سعر البيع', 'Sale price'),
(10, 3, 'السعر الثاني', 'Second price'),
(10, 4, 'السعر الثالث', 'Third price'),
(10, 5, 'السعر الرابع', 'Fourth price'),
(10, 6, 'السعر الخامس', 'Fifth price'),
(10, 7, 'سعر الشراء', 'Purchase price'),
(10, 8, 'التكلفة', 'Cost');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('All', 0, 'الكل', 'All');

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 232 AS FormId UNION ALL SELECT 263 UNION ALL SELECT 269) f
CROSS JOIN (
  SELECT 'lblFrom' AS CtrlName, 0 AS Lang, 'من:' AS CtrlValue
  UNION ALL SELECT 'lblFrom', 1, 'From :'
  UNION ALL SELECT 'LblTo', 0, 'إلي:'
  UNION ALL SELECT 'LblTo', 1, 'To :'
  UNION ALL SELECT 'BtnDisplayReport', 0, 'عرض النتيجة'
  UNION ALL SELECT 'BtnDisplayReport', 1, 'Display Result'
  UNION ALL SELECT 'BtnPreview', 0, 'معاينة الطباعة'
  UNION ALL SELECT 'BtnPreview', 1, 'Print Preview'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 232 AS FormId UNION ALL SELECT 269) f
CROSS JOIN (
  SELECT 'LblMethod' AS CtrlName, 0 AS Lang, 'طريقة التقييم :' AS CtrlValue
  UNION ALL SELECT 'LblMethod', 1, 'Method :'
  UNION ALL SELECT 'ChkUseBarcode', 0, 'اظهار الرقم الدولي'
  UNION ALL SELECT 'ChkUseBarcode', 1, 'Show the international barcode'
  UNION ALL SELECT 'Grid1.0', 0, 'رقم الصنف'
  UNION ALL SELECT 'Grid1.0', 1, 'Item Code'
  UNION ALL SELECT 'Grid1.1', 0, 'اسم الصنف'
  UNION ALL SELECT 'Grid1.1', 1, 'Item Name'
  UNION ALL SELECT 'Grid1.2', 0, 'الموديل'
  UNION ALL SELECT 'Grid1.2', 1, 'Model'
  UNION ALL SELECT 'Grid1.3', 0, 'الرصيد'
  UNION ALL SELECT 'Grid1.3', 1, 'Stock'
  UNION ALL SELECT 'Grid1.4', 0, 'الوحدة'
  UNION ALL SELECT 'Grid1.4', 1, 'Unit'
  UNION ALL SELECT 'Grid1.5', 0, 'السعر'
  UNION ALL SELECT 'Grid1.5', 1, 'Price'
  UNION ALL SELECT 'Grid1.6', 0, 'القيمة'
  UNION ALL SELECT 'Grid1.6', 1, 'Value'
) t;

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(232, 'LblStore', 0, 'المستودع :'),
(232, 'LblStore', 1, 'Store :'),
(269, 'LblBranch', 0, 'الفرع :'),
(269, 'LblBranch', 1, 'Branch :'),
(263, 'GrpKind', 0, 'نوعية المراجعة'),
(263, 'GrpKind', 1, 'Kind of review'),
(263, 'rbFromStore', 0, 'صادر من مستودع'),
(263, 'rbFromStore', 1, 'Outgoing from store'),
(263, 'rbToStore', 0, 'وارد الي مستودع'),
(263, 'rbToStore', 1, 'Incoming to store'),
(263, 'LblMsg1', 0, 'من فضلك اختر'),
(263, 'LblMsg1', 1, 'Please choose'),
(263, 'LblMsg2', 0, 'المستودع المحول منه هو نفسه المحول اليه'),
(263, 'LblMsg2', 1, 'The source store is the destination store'),
(263, 'Grid1.0', 0, 'التاريخ'),
(263, 'Grid1.0', 1, 'Date'),
(263, 'Grid1.1', 0, 'رقم المستند'),
(263, 'Grid1.1', 1, 'Document No.'),
(263, 'Grid1.2', 0, 'رقم الصنف'),
(263, 'Grid1.2', 1, 'Item Code'),
(263, 'Grid1.3', 0, 'اسم الصنف'),
(263, 'Grid1.3', 1, 'Item Name'),
(263, 'Grid1.4', 0, 'الموديل'),
(263, 'Grid1.4', 1, 'Model'),
(263, 'Grid1.5', 0, 'الكمية'),
(263, 'Grid1.5', 1, 'Quantity'),
(263, 'Grid1.6', 0, 'الوحدة'),
(263, 'Grid1.6', 1, 'Unit'),
(263, 'Grid1.7', 0, 'السعر'),
(263, 'Grid1.7', 1, 'Price'),
(263, 'Grid1.8', 0, 'القيمة'),
(263, 'Grid1.8', 1, 'Value');
