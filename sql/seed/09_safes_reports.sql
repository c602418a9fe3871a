-- The report windows of safes and bank accounts (module 5): their rights and names, and the
-- general texts they show (the opening-balance row of a statement, the movement kinds, every
-- payment method).
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(521, 5, 'TSaf_FrmRepSafeStatement', 'كشف خزينة', 'Safe Statement', '', 1, 0),
(522, 5, 'TSaf_FrmRepSafesBalance', 'أرصدة الخزائن', 'Safes Balances', '', 1, 0),
(524, 5, 'TSaf_FrmRepSafeTrans', 'حركة خزينة', 'Safe Movements', '', 1, 0),
(525, 5, 'TSaf_FrmRepPapersTransIn', 'أوراق القبض', 'Papers Received', '', 1, 0),
(526, 5, 'TSaf_FrmRepPapersTransOut', 'أوراق الدفع', 'Papers Paid', '', 1, 0),
(528, 5, 'TSaf_FrmRepSafe_Sale_Statement', 'كشف مبيعات خزينة', 'Safe Sales Statement', '', 1, 0),
(531, 5, 'TSaf_FrmRepSafeStatement2', 'كشف خزينة مفصل', 'Detailed Safe Statement', '', 1, 0),
(628, 5, 'TSaf_FrmRepBank_Sale_Statement', 'كشف مبيعات حساب بنكي', 'Bank Account Sales Statement', '', 1, 0),
(630, 5, 'TSaf_FrmRepBankAccTrans', 'حركة حساب بنكي', 'Bank Account Movements', '', 1, 0),
(631, 5, 'TSaf_FrmRepBankAccStatement', 'كشف حساب بنكي', 'Bank Statement', '', 1, 0),
(632, 5, 'TBank_FrmRepBAccBalance', 'أرصدة البنوك', 'Banks Balances', '', 1, 0),
(637, 5, 'TBank_FrmRepPapersTransIn', 'أوراق القبض البنكية', 'Bank Papers Received', '', 1, 0),
(638, 5, 'TBank_FrmRepPapersTransOut', 'أوراق الدفع البنكية', 'Bank Papers Paid', '', 1, 0),
(640, 5, 'TSaf_FrmRepBankAccSaleStatement', 'كشف مبيعات البطاقات والتحويلات', 'Bank Card and Transfer Sales', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('LblPrev', 0, 'رصيد سابق', 'Previous balance'),
('SafesAll', 0, 'الكل', 'All'),
('SafesRecivable', 0, 'المقبوضات', 'Receipts'),
('SafesPayable', 0, 'المدفوعات', 'Payments'),
('PayAll', 0, 'كل طرق الدفع', 'All payment methods');
