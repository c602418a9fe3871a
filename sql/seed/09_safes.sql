-- Voucher types of the safes (main type 5): numbered per safe and direction, "{S}" the
-- safe's code; 500 opening balances and the compound vouchers count in their type.
INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, StoreEffect,
                                   DocNoFormat, DocCounter, CounterType, IsSystem) VALUES
(500, '500', 'رصيد افتتاحي لخزينة', 'Safe opening balance', 5, 1, '#####', 0, 0, 1),
(501, '501', 'سند قبض', 'Receipt voucher', 5, 1, '{S}/#####', 0, 0, 1),
(502, '502', 'سند صرف', 'Payment voucher', 5, -1, '{S}/#####', 0, 0, 1),
(503, '503', 'سند قبض مجمع', 'Compound receipt voucher', 5, 1, '#####', 0, 0, 1),
(504, '504', 'سند صرف مجمع', 'Compound payment voucher', 5, -1, '#####', 0, 0, 1);

-- Settlement types (main type 6): a discount allowed raises a customer's balance (credit
-- minus debit), a discount gained lowers a supplier's.
-- Their headers show the notes, the flag and the paper number.
INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, StoreEffect,
                                   CustEffect, ShowOptions, DocNoFormat, DocCounter, CounterType, IsSystem) VALUES
(320, '320', 'خصم مسموح به', 'Discount allowed', 6, 0, 1, 208, '#####', 0, 0, 1),
(420, '420', 'خصم مكتسب', 'Discount gained', 6, 0, -1, 208, '#####', 0, 0, 1);

-- The captions of the settlement windows (601 discount gained, 602 discount allowed).
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(601, 'LblOwner', 0, 'المورد'), (601, 'LblOwner', 1, 'Supplier'),
(602, 'LblOwner', 0, 'العميل'), (602, 'LblOwner', 1, 'Customer'),
(601, 'LblTotal', 0, 'المبلغ'), (601, 'LblTotal', 1, 'Amount'),
(602, 'LblTotal', 0, 'المبلغ'), (602, 'LblTotal', 1, 'Amount'),
(601, 'BtnShowFund', 0, 'عرض الرصيد'), (601, 'BtnShowFund', 1, 'Show balance'),
(602, 'BtnShowFund', 0, 'عرض الرصيد'), (602, 'BtnShowFund', 1, 'Show balance');

-- Post types of the posting wizard: the vouchers of a safe and of a bank account.
INSERT IGNORE INTO acc_post_type (PostTypeId, PostTypeNameA, PostTypeNameL, PostFiltersA, PostFiltersL, EntryTypeId) VALUES
(4, 'سندات الخزائن', 'Safe vouchers', 'الخزينة', 'Safe', 0),
(5, 'سندات البنوك', 'Bank vouchers', 'الحساب البنكي', 'Bank account', 0),
(3, 'التسويات', 'Settlements', '', '', 0);

INSERT IGNORE INTO bnk_bacc_types (Id, NameA, NameL) VALUES
(1, 'حساب جاري', 'Current account'),
(2, 'حساب توفير', 'Savings account');

INSERT IGNORE INTO admn_settings (SettingName, SettingValue) VALUES ('StartedUp05', '0');

-- The messages of the safes module; the last row tells the start-up that these rows are there.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyUserHasNoSafe',        0, 'لا توجد خزينة متاحة لك', 'You have no safe to work in'),
('NotifyUserHasNoBankAcc',     0, 'لا يوجد حساب بنكي متاح لك', 'You have no bank account to work in'),
('NotifyNotAllowedSafe',       0, 'غير مسموح لك باستخدام هذه الخزينة', 'You may not use this safe'),
('NotifyInvalidOtherSideType', 0, 'حدد نوع الجهة', 'Choose the kind of the other side'),
('NotifyInvalidOtherSide',     0, 'حدد الجهة', 'Choose the other side'),
('NotifyInvalidCheckData',     0, 'بيانات الشيك غير مكتملة', 'The cheque data is incomplete'),
('NotifyInvalidSupplierTaxNo', 0, 'الرقم الضريبي للمورد غير صحيح', 'The supplier''s tax number is not valid');
