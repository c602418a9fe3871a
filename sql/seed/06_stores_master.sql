-- Stores master data: the records every company starts with are system records (they
-- cannot be deleted), and the texts of the item and store windows in Arabic (0) and
-- English (1). INSERT IGNORE keeps what a company has already edited; the start-up step
-- runs this part again.

UPDATE stor_units SET IsSystem=1 WHERE UnitId=1;
UPDATE stor_cats SET IsSystem=1 WHERE ItemCatId=1;
UPDATE stor_stores SET IsSystem=1 WHERE StoreId=1;

-- Items carry up to 64 groups (bit g-1 of ItemGroups) and five properties: the groups and
-- properties are never added or deleted in the windows, only renamed (and a group taken
-- out of use), so every company has all of them. Groups start out of use.
INSERT IGNORE INTO stor_it_groups (GroupId, GroupCode, GroupNameA, GroupNameL, Deleted)
WITH RECURSIVE n (g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 64)
SELECT g, g, CONCAT('مجموعة ', g), CONCAT('Group ', g), 1 FROM n;

INSERT IGNORE INTO stor_props (PropId, PropCode, PropNameA, PropNameL, ShowInDocs) VALUES
(1, '1', 'خاصية 1', 'Property 1', 0),
(2, '2', 'خاصية 2', 'Property 2', 0),
(3, '3', 'خاصية 3', 'Property 3', 0),
(4, '4', 'خاصية 4', 'Property 4', 0),
(5, '5', 'خاصية 5', 'Property 5', 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('MsgCantDelUsed', 0, 'لا يمكن حذف السجل لأنه مستخدم', 'The record is used and cannot be deleted');

-- The item and store windows under their names in both languages (a role gains its rights
-- on them in the roles window).
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(201, 2, 'TStore_FrmUnits', 'الوحدات', 'Units', '', 1, 0),
(202, 2, 'TStore_FrmStores', 'المستودعات', 'Stores', '', 1, 0),
(203, 2, 'TStore_FrmItemTypes', 'أنواع الأصناف', 'Item Types', '', 1, 0),
(204, 2, 'TStore_FrmItemGroups', 'مجموعات الأصناف', 'Item Groups', '', 1, 0),
(205, 2, 'TStore_FrmItemsNew', 'ملف الأصناف', 'Items File', '', 1, 0),
(209, 2, 'TStore_FrmProps', 'خصائص الأصناف', 'Item Properties', '', 1, 0),
(212, 2, 'TStore_FrmPropsV', 'قيم الخاصية', 'Property Values', '', 0, 0),
(214, 2, 'TStore_FrmLabels', 'إعدادات طباعة الباركود', 'Barcode Print Settings', '', 1, 0),
(215, 2, 'TStore_FrmBarcodePrint', 'طباعة الباركود', 'Barcode Print', '', 1, 0),
(238, 2, 'TStore_FrmItemsCc', 'مراكز تكلفة الأصناف', 'Item Cost Centres', '', 1, 0),
(261, 2, 'TStore_FrmFreezItems', 'الأصناف الموقوفة عن البيع', 'Items Frozen From Sale', '', 1, 0),
(262, 2, 'TStore_FrmCheckItemsErros', 'معالج أخطاء الأصناف', 'Items Errors Wizard', '', 1, 0);

-- Main type 6: scale types of items; 7: their store methods.
INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(6, 0, 'بدون', 'None'),
(6, 1, 'ميزان بالقيمة', 'Scale by value'),
(6, 2, 'ميزان بالكمية', 'Scale by quantity'),
(7, 0, 'بدون', 'None'),
(7, 1, 'متوسط السعر', 'Average price'),
(7, 2, 'الوارد أولاً', 'First in, first out'),
(7, 3, 'الوارد أخيراً', 'Last in, first out'),
(7, 4, 'تاريخ الصلاحية', 'Expiry date'),
(7, 5, 'رقم التشغيلة', 'Batch number');
