-- Inventory counts: the document types of the count (206), its sheets (226) and its two
-- adjustment documents (207 surplus, 208 shortage); the messages of a count finished twice
-- (20006), of a second open count of a store (20007), of a settlement asked too early or of
-- a difference the count did not find (20008-20010), of a settlement saved (and of what is
-- still to settle after it), of a count that left stock of its counted items unnamed or items
-- of its store uncounted (asked apart), and of a count the year close finds open or not settled; the name of
-- the count grid's difference column (id 20); the count windows' entries (213 count, 244
-- surplus, 245 shortage). INSERT IGNORE keeps what a company has already edited; the
-- start-up step of the inventory module runs this part again.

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
('NotifyEndInventory', 0, 'لن يمكن تعديل الجرد بعد التسوية\\nهل تريد المتابعة؟', 'The count cannot be changed after the adjustment\\nGo on?'),
('NotifyInventNotFinished', 0, 'لم ينته الجرد بعد: اضغط "إنهاء الجرد" أولا، ثم سوِّ الزيادة والعجز.',
 'The count is not finished yet: press "Finish count" first, then settle its surplus and shortage.'),
('NotifyInventNoSurplus', 0, 'لا توجد زيادة في هذا الجرد تحتاج إلى تسوية.', 'This count found no surplus to settle.'),
('NotifyInventNoShortage', 0, 'لا يوجد عجز في هذا الجرد يحتاج إلى تسوية.', 'This count found no shortage to settle.'),
('NotifyInventStillOpen', 0,
 'جرد المستودع %s ما زال مفتوحا: افتحه من المخازن > الجرد > جرد المخزون واضغط "إنهاء الجرد" ثم سوِّ الزيادة والعجز، قبل بدء جرد جديد.',
 'The store''s count %s is still open: open it under Stores > Inventory Counts > Inventory Count, press "Finish count" and settle its surplus and shortage before starting another count.'),
('NotifyInventSettled', 0, 'تم حفظ مستند التسوية %s، وأصبح رصيد المستودع مطابقا للجرد.',
 'The settlement %s is saved: the store now holds what was counted.'),
('NotifyInventSettledSurplusDue', 0,
 'تم حفظ مستند التسوية %s. ما زالت زيادة الجرد بحاجة إلى تسوية: اضغط "تسوية الزيادة" لإدخالها إلى المستودع.',
 'The settlement %s is saved. The count''s surplus is still to settle: press "Surplus adjustment" to bring it into the store.'),
('NotifyInventSettledShortageDue', 0,
 'تم حفظ مستند التسوية %s. ما زال عجز الجرد بحاجة إلى تسوية: اضغط "تسوية العجز" لإخراجه من المستودع.',
 'The settlement %s is saved. The count''s shortage is still to settle: press "Shortage adjustment" to take it out of the store.'),
('NotifyInventUnnamedStock', 0,
 'من الأصناف التي جردتها الأوراق في المستودع %2، لم تذكر أي ورقة جرد هذا الرصيد: %1. اعتباره مجرودا بصفر يشطب منه ما قيمته %3.\\nنعم: يبقى له رصيده الدفتري.\\nلا: اعتباره مجرودا بصفر.\\nإلغاء: العودة لجرده.',
 'Of the items the sheets count in the store %2, no sheet names this stock: %1. Taking it as counted 0 would write off %3.\\nYes: it keeps its book stock.\\nNo: take it as counted 0.\\nCancel: go back and count it.'),
('NotifyInventUncountedItems', 0,
 'أصناف المستودع %2 التي لم تجردها أي ورقة: %1. اعتبارها مجرودة بصفر يشطب منها ما قيمته %3.\\nنعم: يبقى لها رصيدها الدفتري.\\nلا: اعتبارها مجرودة بصفر.\\nإلغاء: العودة لجردها.',
 'Items of the store %2 that no sheet counts: %1. Taking them as counted 0 would write off %3.\\nYes: they keep their book stock.\\nNo: take them as counted 0.\\nCancel: go back and count them.'),
('CloseCountOpen', 0,
 'جرد المستودع %2 رقم %1 ما زال مفتوحا: اضغط "إنهاء الجرد" ثم سوِّ الزيادة والعجز من المخازن > الجرد > جرد المخزون قبل إقفال السنة.',
 'The count %1 of the store %2 is still open: press "Finish count" and settle its surplus and shortage under Stores > Inventory Counts > Inventory Count before closing the year.'),
('CloseCountNotSettled', 0,
 'جرد المستودع %2 رقم %1 به فروقات لم تتم تسويتها: اضغط "تسوية الزيادة" و"تسوية العجز" من المخازن > الجرد > جرد المخزون قبل إقفال السنة.',
 'The count %1 of the store %2 found differences that are not settled: press "Surplus adjustment" and "Shortage adjustment" under Stores > Inventory Counts > Inventory Count before closing the year.'),
('ImportLineNoBatch', 0,
 'خطأ في السطر %1 : الدواء %2 بدون رقم تشغيلة: الدواء يُجرد بتشغيلاته، فاكتب رقم عمود التشغيلة في "عمود رقم التشغيلة" في نافذة الاستيراد أو أكمل الرقم في الملف.',
 'Error at line %1 : The medicine %2 has no batch number: a medicine is counted batch by batch; give the file''s batch column in the import window''s "Batch number column", or fill in the batch in the file.');

INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(8, 20, 'فرق الجرد', 'Count difference');

INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(213, 2, 'TStore_FrmDocFormInventoryNew', 'عمليات الجرد المخزني', 'Store count operations', '', 1, 0),
(244, 2, 'TStore_FrmDocAddInvent', 'زيادة الجرد', 'Inventory Surplus', '', 1, 0),
(245, 2, 'TStore_FrmDocOutInvent', 'عجز الجرد', 'Inventory Shortage', '', 1, 0);
