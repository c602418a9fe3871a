-- The final accounts windows (module 1) and the financial statements report (module 11):
-- their rights and names, and the texts of the final accounts windows in both languages
-- (the period line of the printout takes the dates for %1 and %2; the question of the
-- stock value).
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
