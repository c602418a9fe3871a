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
