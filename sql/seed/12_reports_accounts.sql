-- The ledger's report windows: their rights and names (modules 1 and 11), and the general
-- texts they show. Each group of windows keeps its own block.

-- The general ledger, the entries review and the account analyses.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(121, 1, 'TAcc_FrmRepOstaz', 'أستاذ حساب', 'Account Ledger', '', 1, 0),
(136, 1, 'TAcc_FrmRepEntryReview', 'مراجعة القيود', 'Entries Review', '', 1, 0),
(133, 11, 'TAcc_FrmRepAccOthersAnalytic', 'تحليل الحسابات', 'Accounts Analysis', '', 1, 0),
(134, 11, 'TAcc_FrmRepAccChildrenAnalytic', 'تحليل الحسابات الفرعية', 'Sub-accounts Analysis', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('OtherAccs',  0, 'حسابات أخرى', 'Other accounts'),
('LblAccName', 0, 'الحساب', 'Account'),
('Debit',      0, 'مدين', 'Debit'),
('Credit',     0, 'دائن', 'Credit'),
('All',        0, 'الكل', 'All');
