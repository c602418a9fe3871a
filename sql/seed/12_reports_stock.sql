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
(254, 2, 'TStore_FrmReorderNotify', 'أصناف وصلت حد الطلب', 'Items at their reorder level', '', 0, 0);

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
