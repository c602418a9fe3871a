-- The windows of the commission, debt-age and discount slices and of the parties' opening
-- balances under their names in both languages (a role gains its rights on them in the
-- roles window), with the text of their read-only state. INSERT IGNORE keeps what a
-- company has already edited; the start-up step runs this part again.

INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3007, 3, 'TSale_FrmCollectComSlices', 'شرائح عمولة التحصيل', 'Collection Commission Slices', '', 1, 0),
(3018, 3, 'TSale_FrmSalesComSlices', 'شرائح عمولة المبيعات', 'Sales Commission Slices', '', 1, 0),
(3019, 3, 'TSale_FrmDebtLifeSetting', 'أعمار الديون', 'Debt Ages', '', 1, 0),
(3079, 3, 'TSale_FrmDiscountSlices', 'شرائح الخصم حسب المبيعات', 'Discount Slices by Sales', '', 1, 0),
(3008, 3, 'TSale_FrmStartUp', 'أرصدة أول المدة للعملاء', 'Customers Opening Balances', '', 1, 0),
(412, 4, 'TPurch_FrmStartUp', 'أرصدة أول المدة للموردين', 'Suppliers Opening Balances', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('StartUpEnded', 3008, 'تم إنهاء أرصدة أول المدة: الأرصدة للعرض فقط', 'The opening balances are closed: they can only be viewed'),
('StartUpEnded', 412, 'تم إنهاء أرصدة أول المدة: الأرصدة للعرض فقط', 'The opening balances are closed: they can only be viewed');
