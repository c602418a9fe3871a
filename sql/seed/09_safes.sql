-- Voucher types of the safes (main type 5): numbered per safe and direction, "{S}" the
-- safe's code; 500 opening balances and the compound vouchers count in their type.
INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, StoreEffect,
                                   DocNoFormat, DocCounter, CounterType, IsSystem) VALUES
(500, '500', 'رصيد افتتاحي لخزينة', 'Safe opening balance', 5, 1, '#####', 0, 0, 1),
(501, '501', 'سند قبض', 'Receipt voucher', 5, 1, '{S}/#####', 0, 0, 1),
(502, '502', 'سند صرف', 'Payment voucher', 5, -1, '{S}/#####', 0, 0, 1),
(503, '503', 'سند قبض مجمع', 'Compound receipt voucher', 5, 1, '#####', 0, 0, 1),
(504, '504', 'سند صرف مجمع', 'Compound payment voucher', 5, -1, '#####', 0, 0, 1);

-- Post types of the posting wizard: the vouchers of a safe and of a bank account.
INSERT IGNORE INTO acc_post_type (PostTypeId, PostTypeNameA, PostTypeNameL, PostFiltersA, PostFiltersL, EntryTypeId) VALUES
(4, 'سندات الخزائن', 'Safe vouchers', 'الخزينة', 'Safe', 0),
(5, 'سندات البنوك', 'Bank vouchers', 'الحساب البنكي', 'Bank account', 0);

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
