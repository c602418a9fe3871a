-- Stores: the first unit, category and store every new item refers to, the names of item
-- types, natures and line-grid columns, and the messages of the item objects, in Arabic
-- and English. INSERT IGNORE keeps what a company has already edited.

INSERT IGNORE INTO stor_units (UnitId, UnitCode, UnitNameA, UnitNameL) VALUES
(1, '1', 'حبة', 'Piece');

INSERT IGNORE INTO stor_cats (ItemCatId, ItemCatCode, ItemCatNameA, ItemCatNameL, Vat, MoreData) VALUES
(1, '1', 'عام', 'General', 0, '');

INSERT IGNORE INTO stor_stores (StoreId, StoreCode, StoreNameA, StoreNameL, BranchId) VALUES
(1, '1', 'المستودع الرئيسي', 'Main store', 1);

-- Main type 4: item types; 5: item natures; 8: columns of the store line grid.
INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(4, 0, 'وهمي', 'Fake'),
(4, 1, 'عادي', 'Normal'),
(4, 2, 'ميزان', 'Scale'),
(4, 3, 'رقم تسلسلي', 'Serial number'),
(4, 4, 'تاريخ صلاحية', 'Expiry date'),
(4, 5, 'رقم تشغيلة', 'Batch number'),
(5, 1, 'منتج جاهز', 'Ready product'),
(5, 2, 'منتج نصف مصنع', 'Semi product'),
(5, 3, 'مادة خام', 'Raw material'),
(5, 4, 'مجموعة أصناف', 'Group batch'),
(5, 5, 'خدمة', 'Service'),
(5, 6, 'ملاحظة', 'Note'),
(5, 7, 'منتج مجمع', 'Product'),
(5, 8, 'صنف مجمع', 'Group item'),
(5, 9, 'محيط', 'Perimeter'),
(5, 10, 'مساحة', 'Area'),
(5, 11, 'حجم', 'Volume'),
(5, 12, 'سيراميك', 'Ceramic'),
(5, 13, 'دواء', 'Medicine'),
(5, 14, 'حديد تسليح', 'Rebar'),
(5, 15, 'مجوهرات', 'Jewellery'),
(8, 0, 'م', 'No.'),
(8, 2, 'رقم الصنف', 'Item code'),
(8, 3, 'اسم الصنف', 'Item name'),
(8, 4, 'الكمية', 'Quantity'),
(8, 5, 'الوحدة', 'Unit'),
(8, 6, 'السعر', 'Price'),
(8, 7, 'الصافي', 'Net value'),
(8, 13, 'تاريخ الصلاحية', 'Expiry date'),
(8, 14, 'رقم التشغيلة', 'Batch number'),
(8, 15, 'كمية المستودع', 'Store quantity'),
(8, 21, 'الموقع', 'Location'),
(8, 22, 'الكمية المجانية', 'Bonus quantity'),
(8, 24, 'مركز التكلفة', 'Cost centre'),
(8, 33, 'ملاحظات', 'Notes');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('EnterValue', 0, 'الرجاء إدخال قيمة', 'Please enter a value for'),
('ErrDupItemUnits', 0, 'هذه الوحدة مضافة للصنف من قبل', 'This unit is already one of the item''s units'),
('ErrUnitFactorValue', 0, 'معامل الوحدة يجب أن يكون أكبر من صفر', 'A unit factor must be above zero'),
('ErrUnitDupBarcode', 0, 'هذا الباركود مستخدم من قبل', 'This barcode is already used'),
('DocItemUsed', 0, 'لا يمكن حذف الصنف لأنه مستخدم', 'The item is used and cannot be deleted'),
('ErrUsedItemUnit', 0, 'لا يمكن تعديل معامل وحدة مستخدمة في المستندات', 'The factor of a unit that documents use cannot be changed');
