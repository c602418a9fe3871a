-- Transfers, assembly and opening stock: the names of the transfer states, the document
-- types (stock documents numbered per store, assembly documents per type), the messages
-- and the windows with their texts in Arabic (0) and English (1). INSERT IGNORE keeps what
-- a company has already edited; the start-up step runs this part again.

INSERT IGNORE INTO stor_divance (DivanceId, DivanceNameA, DivanceNameL) VALUES
(1, 'لم يستلم', 'Not received'),
(2, 'مستلم', 'Received'),
(3, 'مطابق', 'Identical'),
(4, 'به فروقات', 'With differences'),
(5, 'تمت تسوية الفروقات', 'Differences settled'),
(6, 'تمت التسوية دون استلام', 'Settled, never received');

-- Transfers and assembly documents show their notes (ShowOptions 16).
INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, StoreEffect,
  DocNoFormat, OtherOptions, GridOptions, ShowOptions, DocCounter, CounterType) VALUES
(202, '202', 'رصيد أول المدة', 'Opening stock', 2, 1, 'OP-#####', 0, 393222, 16, 0, 0),
(203, '203', 'تحويل وارد', 'Transfer in', 2, 1, '{S}/#####', 0, 393222, 16, 0, 1),
(205, '205', 'تحويل صادر', 'Transfer out', 2, -1, '{S}/#####', 0, 393222, 16, 0, 1),
(210, '210', 'تجميع', 'Assembly', 2, 0, 'AS-#####', 0, 393222, 16, 0, 0),
(211, '211', 'تفكيك', 'Disassembly', 2, 0, 'DS-#####', 0, 393222, 16, 0, 0),
(212, '212', 'صرف مواد التجميع', 'Assembly materials out', 2, -1, '{S}/#####', 0, 393222, 0, 0, 1),
(213, '213', 'إضافة منتجات التجميع', 'Assembly products in', 2, 1, '{S}/#####', 0, 393222, 0, 0, 1),
(216, '216', 'صرف أصناف التفكيك', 'Disassembly products out', 2, -1, '{S}/#####', 0, 393222, 0, 0, 1),
(217, '217', 'إضافة مواد التفكيك', 'Disassembly materials in', 2, 1, '{S}/#####', 0, 393222, 0, 0, 1);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoTransfareDocs', 0, 'لا توجد تحويلات صادرة بانتظار الاستلام في هذا المستودع',
  'No transfer to this store is waiting to be received'),
('TransSameStore', 0, 'المستودع المحول منه والمستودع المحول إليه متطابقان',
  'The sending and the receiving store are the same'),
('TransNoOtherStore', 0, 'لم يتم الحفظ: اختر المستودع المحول إليه في "إلى مستودع".',
  'Not saved: choose the receiving store in "To store".'),
('TransInNoOtherStore', 0, 'لم يتم الحفظ: اختر التحويل الصادر المراد استلامه في "من مستودع".',
  'Not saved: choose the transfer to receive in "From store".'),
('TransNotPending', 0, 'المستند المختار ليس تحويلا صادرا بانتظار الاستلام في هذا المستودع: اختر التحويل من "من مستودع".',
  'The document chosen is no transfer waiting to be received in this store: choose the transfer in "From store".'),
('TransOutNoStoreCode', 0, 'لا يوجد مستودع رقمه %1 يمكن التحويل إليه: أدخل رقم مستودع آخر أو اختره من القائمة المجاورة.',
  'No store you may transfer to has the code %1: type the code of another store, or pick it in the list beside the box.'),
('TransInNoStoreCode', 0, 'لا يوجد تحويل منتظر من مستودع رقمه %1: اختر التحويل من القائمة المجاورة.',
  'No transfer waits from a store with the code %1: pick the transfer in the list beside the box.'),
('TransInSeveralFromStore', 0, 'توجد عدة تحويلات منتظرة من المستودع %1: اختر التحويل المراد استلامه من القائمة المجاورة.',
  'Several transfers wait from the store %1: pick the one to receive in the list beside the box.'),
('CloseTransferPending', 0,
  'التحويل %1 من %2 إلى %3 لم يستلم بعد: استلمه من المخازن > التحويلات > تحويل وارد في %3، أو سوِّه كغير مستلم من المخازن > التحويلات > مراجعة التحويلات، قبل إقفال السنة.',
  'The transfer %1 from %2 to %3 has not been received: receive it under Stores > Transfers > Transfer In in %3, or settle it as never received under Stores > Transfers > Transfers Review, before closing the year.');

INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(206, 2, 'TStore_FrmDocStart', 'أرصدة أول المدة للأصناف', 'Items Opening Balances', '', 1, 0),
(210, 2, 'TStore_FrmDocTransOut', 'تحويل صادر', 'Transfer Out', '', 1, 0),
(211, 2, 'TStore_FrmDocTransIn', 'تحويل وارد', 'Transfer In', '', 1, 0),
(240, 2, 'TStore_FrmDocAssembly', 'تجميع', 'Assemble', '', 1, 0),
(243, 2, 'TStore_FrmDocDisassembly', 'تفكيك', 'Disassemble', '', 1, 0),
(251, 2, 'TStore_FrmStoreTransReview', 'مراجعة التحويلات', 'Transfers Review', '', 1, 0),
(252, 2, 'TStore_FrmTransDif', 'فروقات التحويل', 'Differences in transfer document', '', 0, 0);
