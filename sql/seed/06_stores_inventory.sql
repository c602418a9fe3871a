-- Inventory counts: the document types of the count (206), its sheets (226) and its two
-- adjustment documents (207 surplus, 208 shortage); the messages of a count finished twice
-- (20006) and of a second open count of a store (20007); the name of the count grid's
-- difference column (id 20); the count windows' entries (213 count, 244 surplus, 245
-- shortage). INSERT IGNORE keeps what a company has
-- already edited; the start-up step of the inventory module inserts the sheet type too.

INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, ShowOptions,
  MoneyOptions, GridOptions, OtherOptions, DocCounter, DocNumId, DocNoFormat, IsSystem, Hidden, CustEffect, StoreEffect,
  DependentOn, Collateral, RepId, RepId2, CounterType, MoreData, CustomFlds) VALUES
(206, '206', 'جرد المخزون', 'Inventory Count', 2, 147, 0, 393218, 12, 0, 0, 'INV/#####', 1, 0, 0, 0, 0, 0, 7, 0, 0, '', ''),
(207, '207', 'زيادة الجرد', 'Inventory Surplus', 2, 147, 0, 393222, 0, 0, 0, '{B}/{S}/#####', 1, 0, 0, 1, 0, 0, 7, 0, 1, '', ''),
(208, '208', 'عجز الجرد', 'Inventory Shortage', 2, 147, 0, 393222, 0, 0, 0, '{B}/{S}/#####', 1, 0, 0, -1, 0, 0, 7, 0, 1, '', ''),
(226, '226', 'جرد مخزني جزئي', 'Sub Invintory', 2, 147, 0, 393218, 12, 0, 0, '{B}/{S}/#####', 1, 1, 0, 0, 0, 0, 7, 0, 1, '', '');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyInventAlreadyFinished', 0, 'تم إنهاء هذا الجرد من قبل', 'This count has already been finished'),
('NotifyInventOpenCount', 0, 'يوجد جرد مفتوح لهذا المستودع', 'This store has a count that is still open'),
('NotifyEndInventory', 0, 'لن يمكن تعديل الجرد بعد التسوية\\nهل تريد المتابعة؟', 'The count cannot be changed after the adjustment\\nGo on?');

INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(8, 20, 'فرق الجرد', 'Count difference');

INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(213, 2, 'TStore_FrmDocFormInventoryNew', 'عمليات الجرد المخزني', 'Store count operations', '', 1, 0),
(244, 2, 'TStore_FrmDocAddInvent', 'زيادة الجرد', 'Inventory Surplus', '', 1, 0),
(245, 2, 'TStore_FrmDocOutInvent', 'عجز الجرد', 'Inventory Shortage', '', 1, 0);
