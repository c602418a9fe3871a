-- General messages (window id 0) named by the code that had no text of their own: a refusal
-- says, in the user's language, what is missing and where to set it. INSERT IGNORE keeps
-- texts a company has already edited; the start-up step "TAdmin_FrmMessages.UpgradeMessageTexts"
-- adds them to an existing company.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoDocSalesman', 0,
 'لا يوجد مندوب لهذه الفاتورة. أضف مندوباً من المبيعات > الأكواد الأساسية > المندوبون، ثم اختره للمستخدم من الإعدادات > المستخدمون > المستخدمون (مندوبو المستخدم).',
 'This invoice has no salesman. Add one under Sales > Basic Codes > Salesmen, then give it to the user under Settings > Users > Users (the user''s salesmen).'),
('NoDocCashier', 0,
 'لا يوجد كاشير لهذه الفاتورة. أضف كاشيراً من نقاط البيع > الكاشيرات، ثم اختره للمستخدم من الإعدادات > المستخدمون > المستخدمون (كاشيرات المستخدم).',
 'This invoice has no cashier. Add one under Point of Sale > Cashiers, then give it to the user under Settings > Users > Users (the user''s cashiers).');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoUserStore', 0,
 'لا يوجد مستودع مسموح لك بالعمل فيه. أضف مستودعاً من المخازن > المخازن، وحدد مستودعات المستخدم من الإعدادات > المستخدمون > المستخدمون.',
 'You may work in no store. Add a store under Stores > Stores and give it to the user under Settings > Users > Users (the user''s stores).'),
('NoUserSafe', 0,
 'لا توجد خزينة مسموح لك بالعمل فيها. أضف خزينة من الخزائن > البيانات الأساسية > الخزائن، وحدد خزائن المستخدم من الإعدادات > المستخدمون > المستخدمون.',
 'You may work with no safe. Add a safe under Safes > Basic Data > Safes and give it to the user under Settings > Users > Users (the user''s safes).'),
('NoUserBank', 0,
 'لا يوجد حساب بنكي مسموح لك بالعمل فيه. أضف حساباً من البنوك > الحسابات البنكية، وحدد حسابات المستخدم من الإعدادات > المستخدمون > المستخدمون.',
 'You may work with no bank account. Add one under Banks > Bank Accounts and give it to the user under Settings > Users > Users (the user''s bank accounts).');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('PaySettingsWhere', 0, 'حددها من الإعدادات > إعدادات الشركة > خزائن الدفع.',
 'Set them under Settings > Company Settings > Payment Safes.');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DayNotApproved', 0, 'لم يتم اعتماد اليوم، ولم يتغير شيء.', 'The day was not approved; nothing was changed.');
