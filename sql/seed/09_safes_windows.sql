-- The windows of safes, bank accounts, expense clients, transfers, opening balances and the voucher search (module 5): their rights and names.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(501, 5, 'TFrm_Safes', 'الخزائن', 'Safes', '', 1, 0),
(502, 5, 'TSaf_FrmSafeProp', 'بيانات الخزينة', 'Safe', '', 0, 0),
(610, 5, 'TBnk_FrmBanks', 'البنوك والحسابات البنكية', 'Banks and Bank Accounts', '', 1, 0),
(611, 5, 'TBnk_FrmBankAcc', 'الحساب البنكي', 'Bank Account', '', 0, 0),
(519, 5, 'TSaf_FrmClientsTypes', 'أنواع الجهات', 'Party Types', '', 1, 0),
(512, 5, 'TSaf_FrmClients', 'الجهات', 'Parties', '', 1, 0),
(533, 5, 'TSaf_FrmTransfare', 'تحويل بين الخزائن', 'Safe Transfer', '', 1, 0),
(505, 5, 'TSaf_FrmStartup', 'أرصدة أول المدة للخزائن', 'Safes Opening Balances', '', 1, 0),
(613, 5, 'TBnk_FrmStartup', 'أرصدة أول المدة للبنوك', 'Banks Opening Balances', '', 1, 0),
(534, 5, 'TSaf_FrmExpensesStartup', 'أرصدة أول المدة للجهات', 'Parties Opening Balances', '', 1, 0),
(520, 5, 'TSaf_FrmDocSearch', 'بحث عن سند', 'Find a Voucher', '', 0, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('MsgChooseType', 0, 'اختر نوع الجهة: كل جهة تتبع أحد أنواع الجهات.', 'Choose the party''s type: every party belongs to one of the party types.'),
('MsgTransferSameSafe', 0, 'اختر خزينتين مختلفتين', 'Choose two different safes');
