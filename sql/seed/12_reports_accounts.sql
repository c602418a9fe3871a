-- The ledger's report windows: their rights and names (modules 1 and 11), and the general
-- texts they show. Each group of windows keeps its own block.

-- The general ledger, the entries review and the account analyses.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(121, 1, 'TAcc_FrmRepOstaz', 'دفتر الأستاذ', 'General Ledger', '', 1, 0),
(136, 1, 'TAcc_FrmRepEntryReview', 'مراجعة القيود', 'Entries Review', '', 1, 0),
(133, 11, 'TAcc_FrmRepAccOthersAnalytic', 'تحليل الحسابات', 'Accounts Analysis', '', 1, 0),
(134, 11, 'TAcc_FrmRepAccChildrenAnalytic', 'تحليل الحسابات الفرعية', 'Sub-accounts Analysis', '', 1, 0);
-- The general ledger is named as its menu entry; a name a company gave it is kept.
UPDATE admn_forms SET FormNameA = 'دفتر الأستاذ', FormNameL = 'General Ledger'
 WHERE FormId = 121 AND FormNameA = 'أستاذ حساب' AND FormNameL = 'Account Ledger';

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('OtherAccs',  0, 'حسابات أخرى', 'Other accounts'),
('LblAccName', 0, 'الحساب', 'Account'),
('Debit',      0, 'مدين', 'Debit'),
('Credit',     0, 'دائن', 'Credit'),
('All',        0, 'الكل', 'All');

-- The final accounts windows and the financial statements report: the texts of the final
-- accounts windows in both languages (the period line of the printout takes the dates for
-- %1 and %2; the question of the stock value).
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(129, 1, 'TAcc_FrmRepFinal', 'الحسابات الختامية', 'Final Accounts', '', 1, 0),
(130, 1, 'TAcc_FrmRepFinalPeriod', 'الحسابات الختامية لفترة', 'Final Accounts of a Period', '', 1, 0),
(135, 11, 'TAcc_FrmRepFinanStatements', 'تقارير القوائم المالية', 'Financial Statement Reports', '', 1, 0);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(129, 'LblInt', 0, 'في %1'),
(129, 'LblInt', 1, 'At %1'),
(129, 'LblInterval', 0, 'من %1 إلى %2'),
(129, 'LblInterval', 1, 'From %1 to %2'),
(129, 'MsgStock', 0, 'قيمة مخزون آخر المدة'),
(129, 'MsgStock', 1, 'The value of the stock at the end of the period'),
(130, 'LblInt', 0, 'في %1'),
(130, 'LblInt', 1, 'At %1'),
(130, 'LblInterval', 0, 'من %1 إلى %2'),
(130, 'LblInterval', 1, 'From %1 to %2');

-- The account statements, account totals and trial balances.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(122, 1, 'TAcc_FrmRepAccStatement', 'كشف حساب', 'Account Statement', '', 1, 0),
(143, 11, 'TAcc_FrmRepAccStatementCost', 'كشف حساب بمراكز التكلفة', 'Statement with Cost Centres', '', 1, 0),
(131, 11, 'TAcc_FrmRepAccStatementFor', 'كشف حساب بعملة أجنبية', 'Foreign Currency Statement', '', 1, 0),
(132, 11, 'TAcc_FrmRepAccStatementMix', 'كشف حساب مجمع', 'Combined Statement', '', 1, 0),
(124, 1, 'TAcc_FrmRepAccTotalTrans', 'إجمالي حركة الحسابات', 'Accounts Movement Totals', '', 1, 0),
(144, 11, 'TAcc_FrmRepAccTotalTransCost', 'إجمالي الحسابات بمراكز التكلفة', 'Totals with Cost Centres', '', 1, 0),
(148, 11, 'TAcc_FrmRepAccCostsTotalTrans', 'إجمالي الحساب لكل مركز تكلفة', 'Account Totals by Cost Centre', '', 1, 0),
(126, 1, 'TAcc_FrmRepAccBalance', 'ميزان المراجعة', 'Trial Balance', '', 1, 0),
(127, 1, 'TAcc_FrmRepBalancTotal', 'ميزان المراجعة الشجري', 'Trial Balance Tree', '', 1, 0),
(145, 11, 'TAcc_FrmRepCostBalancTree', 'ميزان مراكز التكلفة', 'Cost Centres Balance', '', 1, 0);
