-- Journal entries: their document type, the entry types and the texts of the refusals of
-- entries, in Arabic and English. INSERT IGNORE keeps what a company has already edited.

INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, ShowOptions,
                                   DocNoFormat, DocCounter, CounterType, IsSystem) VALUES
(101, '101', 'قيد يومية', 'Journal entry', 1, 0, '', 0, 0, 1);

INSERT IGNORE INTO acc_transtype (TransTypeId, TransTypeNameA, TransTypeNameL) VALUES
(1, 'قيد افتتاحي', 'Opening entry'),
(2, 'قيد يومية', 'Journal entry'),
(3, 'قيد مبيعات', 'Sales entry'),
(4, 'قيد مشتريات', 'Purchases entry'),
(5, 'قيد خزينة', 'Safes entry'),
(6, 'قيد مخازن', 'Stores entry');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyAccCodeNotExists',      0, 'رمز الحساب غير موجود', 'The account code does not exist'),
('NotifyAccIdNotExists',        0, 'الحساب غير موجود في دليل الحسابات', 'The account is not in the chart of accounts'),
('NotifyCanNotUseSysAccount',   0, 'لا يمكن استخدام حساب نظام في القيد', 'A system account cannot be used in an entry'),
('NotifyCanNotUseMainAccount',  0, 'لا يمكن استخدام حساب رئيسي في القيد', 'A main account cannot be used in an entry'),
('NotifyBadEntryLineValue',     0, 'قيمة سطر الحساب %s صفر', 'The line of account %s has no value'),
('NotifyEmptyEntry',            0, 'القيد فارغ', 'The entry has no lines'),
('NotifyOneSideEntry',          0, 'القيد من طرف واحد', 'The entry has one side only'),
('NotifyNotBalancedEntry',      0, 'القيد غير متوازن', 'The entry is not balanced'),
('NotifyUnknownEntryError',     0, 'خطأ غير معروف في القيد', 'Unknown error in the entry'),
('NotifyOutOfRangeEntryDate',   0, 'تاريخ القيد خارج السنة المالية', 'The entry date is outside the financial year'),
('NotifyNoCostCentersInEntry',  0, 'لا توجد مراكز مراقبة في القيد', 'The entry has no cost centres'),
('AskNoCostCentersInEntry',     0, 'لا توجد مراكز مراقبة في القيد، هل تريد الحفظ؟', 'The entry has no cost centres. Save it anyway?'),
('NotifyNotCompatibleCurrency', 0, 'عملة الحساب %s تختلف عن عملة القيد', 'The currency of account %s differs from the entry''s');

-- Main type 21: the columns of the entry line grid.
INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(21, 0, 'م', 'No.'),
(21, 1, 'رقم الحساب', 'Account code'),
(21, 2, 'اسم الحساب', 'Account name'),
(21, 3, 'مدين', 'Debit'),
(21, 4, 'دائن', 'Credit'),
(21, 5, 'البيان', 'Explanation'),
(21, 6, 'المرجع', 'Reference'),
(21, 7, 'مركز المراقبة', 'Cost centre');

-- The explanation of the opening entry's fund lines.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('sFundAccs', 0, 'أرصدة افتتاحية', 'Opening balances');
