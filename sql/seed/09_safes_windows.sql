-- The windows of safes, bank accounts and expense clients (module 5): their rights and names.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(501, 5, 'TFrm_Safes', 'الخزائن', 'Safes', '', 1, 0),
(502, 5, 'TSaf_FrmSafeProp', 'بيانات الخزينة', 'Safe', '', 0, 0),
(610, 5, 'TBnk_FrmBanks', 'البنوك والحسابات البنكية', 'Banks and Bank Accounts', '', 1, 0),
(611, 5, 'TBnk_FrmBankAcc', 'الحساب البنكي', 'Bank Account', '', 0, 0),
(519, 5, 'TSaf_FrmClientsTypes', 'أنواع الجهات', 'Party Types', '', 1, 0),
(512, 5, 'TSaf_FrmClients', 'الجهات', 'Parties', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('MsgChooseType', 0, 'اختر النوع', 'Choose the type');
