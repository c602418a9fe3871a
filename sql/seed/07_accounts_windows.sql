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
