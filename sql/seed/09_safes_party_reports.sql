-- The counter-party report windows (module 5): their rights and names, and the name of a statement's opening row.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(527, 5, 'TSaf_FrmRepPartyTrans', 'حركة جهة', 'Party Movement', '', 1, 0),
(529, 5, 'TSaf_FrmRepPartyStatement', 'كشف حساب جهة', 'Party Statement', '', 1, 0),
(535, 5, 'TSaf_FrmRepPartyTot', 'أرصدة الجهات', 'Parties Balances', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('LblPrev', 0, 'رصيد سابق', 'Previous balance');
