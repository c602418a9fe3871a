-- The settings window and its sheets (module 9): the names the window lists them by.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(9008, 9, 'TAdmin_FrmSettings', 'اعدادات البرنامج', 'Program Settings', '', 1, 0),
(9016, 9, 'TAdmin_FrmSettingsLocals', 'الاعدادات المحلية', 'Local Settings', '', 1, 0),
(9029, 9, 'TAdmin_FrmSettingsDocItems', 'الأصناف في المستندات', 'Items in Documents', '', 1, 0),
(9022, 9, 'TAdmin_FrmSettingsStores', 'اعدادات المخزون', 'Stock Settings', '', 1, 0),
(9024, 9, 'TAdmin_FrmSettingsSales', 'اعدادات المبيعات', 'Sales Settings', '', 1, 0),
(9077, 9, 'TAdmin_FrmSettingsPOS', 'اعدادات نقاط البيع', 'Point of Sale Settings', '', 1, 0),
(9080, 9, 'TAdmin_FrmSettingsTax', 'ضريبة القيمة المضافة', 'VAT Settings', '', 1, 0),
(9028, 9, 'TAdmin_FrmSettingsCommissions', 'العمولات', 'Commissions', '', 1, 0),
(9011, 9, 'TAdmin_FrmSettingsPurchase', 'اعدادات المشتريات', 'Purchases Settings', '', 1, 0),
(9026, 9, 'TAdmin_FrmSettingsSafes', 'اعدادات الخزائن', 'Safes Settings', '', 1, 0),
(9023, 9, 'TAdmin_FrmSettingsAccounts', 'اعدادات الحسابات', 'Accounts Settings', '', 1, 0),
(9021, 9, 'TAdmin_FrmFtpSettings', 'خادم الملفات', 'File Server', '', 1, 0);

-- The password the file-server sheet offers while no file server is stored.
INSERT IGNORE INTO admn_settings (SettingName, SettingValue) VALUES ('FtpDefaultPass', 'vexil');
