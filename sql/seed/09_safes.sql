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

-- The voucher windows (module 5): receipt 507, payment 508 and VAT payment 532 of a safe;
-- deposit 633 and withdrawal 634 of a bank account (its VAT window shares 634); the
-- compound vouchers 503, 504 and 536 of a safe, 635 and 636 of a bank account.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(507, 5, 'TSafe_FrmDocFormRecive', 'سند قبض', 'Receipt Voucher', '', 1, 0),
(508, 5, 'TSafe_FrmDocFormPay', 'سند صرف', 'Payment Voucher', '', 1, 0),
(532, 5, 'TSafe_FrmDocFormPayVat', 'سند صرف ضريبي', 'Payment Voucher with VAT', '', 1, 0),
(633, 5, 'TBank_FrmDocFormRecive', 'إيداع بنكي', 'Bank Deposit', '', 1, 0),
(634, 5, 'TBank_FrmDocFormPay', 'سحب بنكي', 'Bank Withdrawal', '', 1, 0),
(503, 5, 'TSafe_FrmCompDocRecive', 'سند قبض مركب', 'Compound Receipt', '', 1, 0),
(504, 5, 'TSafe_FrmCompDocPay', 'سند صرف مركب', 'Compound Payment', '', 1, 0),
(536, 5, 'TSafe_FrmCompDocPayVat', 'سند صرف مركب ضريبي', 'Compound Payment with VAT', '', 1, 0),
(635, 5, 'TBank_FrmCompDocRecive', 'إيداع بنكي مركب', 'Compound Bank Deposit', '', 1, 0),
(636, 5, 'TBank_FrmCompDocPay', 'سحب بنكي مركب', 'Compound Bank Payment', '', 1, 0);

-- The captions of the voucher windows.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue FROM
(SELECT 507 AS FormId UNION ALL SELECT 508 UNION ALL SELECT 532 UNION ALL SELECT 633 UNION ALL SELECT 634) f,
(SELECT 'LblPartyType' AS CtrlName, 0 AS Lang, 'نوع الجهة' AS CtrlValue
 UNION ALL SELECT 'LblPartyType', 1, 'Other side kind'
 UNION ALL SELECT 'LblOwner', 0, 'الجهة' UNION ALL SELECT 'LblOwner', 1, 'Other side'
 UNION ALL SELECT 'LblTotal', 0, 'المبلغ' UNION ALL SELECT 'LblTotal', 1, 'Amount'
 UNION ALL SELECT 'btnShowFund', 0, 'عرض الرصيد' UNION ALL SELECT 'btnShowFund', 1, 'Show balance'
 UNION ALL SELECT 'LblPaymentType', 0, 'طريقة الدفع' UNION ALL SELECT 'LblPaymentType', 1, 'Payment method'
 UNION ALL SELECT 'LblBenefit', 0, 'المستفيد' UNION ALL SELECT 'LblBenefit', 1, 'Beneficiary'
 UNION ALL SELECT 'LblTaxNo', 0, 'الرقم الضريبي للمورد' UNION ALL SELECT 'LblTaxNo', 1, 'Supplier tax number'
 UNION ALL SELECT 'LblVatPrc', 0, 'نسبة الضريبة' UNION ALL SELECT 'LblVatPrc', 1, 'VAT %'
 UNION ALL SELECT 'LblVatValue', 0, 'قيمة الضريبة' UNION ALL SELECT 'LblVatValue', 1, 'VAT') t;

-- The footer captions of the compound voucher windows.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue FROM
(SELECT 503 AS FormId UNION ALL SELECT 504 UNION ALL SELECT 536 UNION ALL SELECT 635 UNION ALL SELECT 636) f,
(SELECT 'LblCount' AS CtrlName, 0 AS Lang, 'عدد السطور' AS CtrlValue
 UNION ALL SELECT 'LblCount', 1, 'Lines'
 UNION ALL SELECT 'LblTotal', 0, 'الإجمالي' UNION ALL SELECT 'LblTotal', 1, 'Total') t;
