-- Ledger windows: the general texts of the account trees and selection dialogs, in Arabic
-- and English. INSERT IGNORE keeps what a company has already edited.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CntUseAcc',   0, 'لا يمكن استخدام هذا الحساب', 'This account cannot be used here'),
('AccSrchCode', 0, 'رقم الحساب', 'Account code'),
('AccSrchName', 0, 'اسم الحساب', 'Account name');

-- The opening balances window (103).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('RtBalance',    103, 'الطرف المدين أكبر من الطرف الدائن', 'The debit side is greater than the credit side'),
('LtBalance',    103, 'الطرف الدائن أكبر من الطرف المدين', 'The credit side is greater than the debit side'),
('StartUpEnded', 103, 'انتهت مرحلة بداية المدة للحسابات: يمكن عرض الأرصدة فقط', 'The opening stage of the accounts has ended: the balances can only be viewed'),
('SaveMsg',      103, 'هل تريد حفظ التغييرات؟', 'Save the changes?'),
('xx',           103, 'ليس رقماً', 'Not a number');

-- The chart of accounts window (101): the name of a new account, the refusal past the
-- largest number of sub-accounts, and the descriptions of the focused account by its
-- kind (1 other, 3 system, 4 main, 5 leaf).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NewAcc',      101, 'حساب جديد', 'New account'),
('AccMaxCount', 101, 'لا يمكن إضافة حساب: وصل الحساب إلى أكبر عدد من الحسابات الفرعية يسمح به طول الرقم', 'No account can be added: the account has the largest number of sub-accounts its code length allows'),
('AccDisc1',    101, 'حساب من نوع آخر', 'An account of another kind'),
('AccRem1',     101, 'تسجل عليه القيود ولا يقترح في البحث بالاسم', 'Takes entry lines; not offered by the name search'),
('AccDisc3',    101, 'حساب نظام', 'A system account'),
('AccRem3',     101, 'لا يمكن حذفه أو نقله', 'It cannot be deleted or moved'),
('AccDisc4',    101, 'حساب رئيسي', 'A main account'),
('AccRem4',     101, 'يجمع أرصدة فروعه ولا تسجل عليه قيود', 'Sums its branch; takes no entry lines'),
('AccDisc5',    101, 'حساب فرعي', 'A sub-account'),
('AccRem5',     101, 'تسجل عليه القيود', 'Takes entry lines');

-- The journal entry windows: templates, the cost-centre menu of the lines, the header.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NewFromTemplete',        0, 'جديد من نموذج', 'New from a template'),
('SaveAsTemplete',         0, 'حفظ في نموذج', 'Save to a template'),
('SaveAsNewTemplete',      0, 'حفظ كنموذج جديد', 'Save as a new template'),
('TemplateData',           0, 'بيانات النموذج', 'Template data'),
('Templates',              0, 'النماذج', 'Templates'),
('LblEntryType',           0, 'نوع القيد', 'Entry type'),
('LblCurrency',            0, 'العملة', 'Currency'),
('MnuOneCostCenter',       0, 'مركز تكلفة واحد للسطر', 'One cost centre for the line'),
('MnuSomeCostCenters',     0, 'عدة مراكز تكلفة للسطر', 'Several cost centres for the line'),
('MnuEntryCostCenter',     0, 'مركز تكلفة واحد للقيد كله', 'One cost centre for the whole entry'),
('MnuClearCostCenters',    0, 'مسح مراكز تكلفة السطر', 'Clear the line''s cost centres'),
('MnuClearAllCostCenters', 0, 'مسح كل مراكز التكلفة', 'Clear all cost centres');

-- The cost-centre and projects windows (module 11): their rights and names. The projects
-- form of the cost-centre window shares its number.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(111, 11, 'TAcc_FrmCostCenters', 'مراكز التكلفة', 'Cost Centres', '', 1, 0),
(150, 11, 'TAcc_FrmCCContractors', 'بيانات المقاولين', 'Contractors', '', 1, 0),
(151, 11, 'TAcc_FrmCCAction', 'تسجيل الأعمال المنفذة للمشروعات', 'Executed Project Works', '', 1, 0),
(149, 11, 'TAcc_FrmCCProgressTree', 'شجرة إنجاز المشروعات', 'Projects Progress', '', 1, 0),
(152, 11, 'TAcc_FrmRepCCActionsTrans', 'حركة أعمال المشروع', 'Works Movement', '', 1, 0),
(141, 11, 'TAcc_FrmRepCostStatement', 'كشف مركز تكلفة', 'Cost Centre Statement', '', 1, 0),
(142, 11, 'TAcc_FrmRepCostTotalTrans', 'إجمالي حركة مراكز التكلفة', 'Cost Centres Totals', '', 1, 0),
(146, 11, 'TAcc_FrmRepCostAccTotalTrans', 'حركة حسابات مركز تكلفة', 'Cost Centre Accounts Totals', '', 1, 0),
(147, 11, 'TAcc_FrmRepAccCostsStatement', 'كشف مراكز تكلفة حساب', 'Account Cost Centres Statement', '', 1, 0);

-- The texts of the cost-centre windows (general: both forms of the window read them).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NewCC',           0, 'مركز تكلفة جديد', 'New cost centre'),
('CloseCenterMsg',  0, 'هل تريد إغلاق مركز التكلفة وكل المراكز التابعة له؟ لن تسجل عليها حركات بعد الإغلاق', 'Close this cost centre and every centre under it? No lines can be entered on them once closed'),
('RemoveCenterMsg', 0, 'هل تريد إزالة مركز التكلفة المغلق؟', 'Remove this closed cost centre?'),
('CCSaveMsg',       0, 'هل تريد حفظ التغييرات؟', 'Save the changes?');

-- The description of a statement's row of the balance before its period.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('pFundAccs', 0, 'رصيد سابق', 'Previous balance');
