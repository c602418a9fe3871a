-- Ledger windows: the general texts of the account trees and selection dialogs, in Arabic
-- and English. INSERT IGNORE keeps what a company has already edited.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CntUseAcc',   0, 'لا يمكن استخدام هذا الحساب', 'This account cannot be used here'),
('AccSrchCode', 0, 'رقم الحساب', 'Account code'),
('AccSrchName', 0, 'اسم الحساب', 'Account name');
