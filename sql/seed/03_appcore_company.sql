-- The first rows of a new company database: its identity, the administrator role, the
-- company with its main branch, the modules and the default settings. INSERT IGNORE keeps
-- what a company has already changed.

INSERT IGNORE INTO admn_db_info (InfoId, DbVer, ProductId, CreatedAt) VALUES (1, '1.0', 'Dukanor', NOW());

INSERT IGNORE INTO admn_rules (RuleId, RuleNameA, RuleNameL) VALUES
(1, 'مدير النظام', 'Administrator'),
(2, 'مستخدم', 'User');

-- The administrator has no password until one is set (an empty hash matches no log-in).
INSERT IGNORE INTO admn_users (UserId, UserName, UserPassword, UserSalt, RuleId, BranchId, UserRealName) VALUES
(1, 'admin', '', '', 1, 0, 'Administrator');

INSERT IGNORE INTO admn_company (CompanyId, CompanyCode, CompanyNameA, CompanyNameL, FullAddress, CustomFlds, IsSystem)
VALUES (1, '1', 'الشركة', 'The company', '', '', 1);

INSERT IGNORE INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL, FullAddress, CustomFlds, IsSystem) VALUES
(0, '0', 'كل الفروع', 'All branches', '', '', 1),
(1, '1', 'الفرع الرئيسي', 'Main branch', '', '', 1);

INSERT IGNORE INTO admn_modules (ModuleId, ModuleNameA, ModuleNameL, CanShow) VALUES
(0, 'عام', 'General', 1),
(1, 'الحسابات', 'Accounts', 1),
(2, 'المخازن', 'Stores', 1),
(3, 'المبيعات', 'Sales', 1),
(4, 'المشتريات', 'Purchases', 1),
(5, 'الخزائن', 'Safes', 1),
(6, 'البنوك', 'Banks', 1),
(9, 'الإدارة', 'Administration', 1);

INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(1, 1, 'الحسابات', 'Accounts'),
(1, 2, 'المخازن', 'Stores'),
(1, 3, 'المبيعات', 'Sales'),
(1, 4, 'المشتريات', 'Purchases');

-- The log-in window belongs to every role, so that a role's rights list is never empty.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(2, 0, 'TFrm_LogIn', 'تسجيل الدخول', 'User Login', '__', 0, 0);

INSERT IGNORE INTO admn_settings (SettingName, SettingValue) VALUES
('CurrencyFactor', '100'),
('DateType', '0'),
('DateFormat', 'dd/mm/yyyy'),
('TimeFormat', 'system'),
('FormsCash', '0'),
('SearchListCount', '10');
