-- The financial statement windows (module 11): their rights and names, and the messages of
-- the statement and item editors in Arabic and English. INSERT IGNORE keeps what a company
-- has already edited.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(115, 11, 'TAcc_FrmFinancialStatements', 'القوائم المالية', 'Financial Statements', '', 1, 0),
(116, 11, 'TAcc_FrmFinancialStatement', 'بنود القائمة المالية', 'Financial Statement Items', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('FsNoItems',      0, 'لا توجد بنود في القائمة', 'The statement has no items'),
('FsFirstItemAcc', 0, 'يجب أن يكون البند الأول مجموع حسابات', 'The first item must be a sum of accounts'),
('FsFirstEqLast',  0, 'لا يمكن أن يكون البند الأول هو البند الأخير', 'The first item cannot be the last item'),
('FsNoAccounts',   0, 'يجب اختيار الحسابات', 'Choose the item''s accounts'),
('FsNoName',       0, 'أدخل اسم البند', 'Type the item''s name'),
('FsBadDemo',      0, 'القيمة التجريبية ليست عدداً صحيحاً', 'The sample value is not a whole number');
