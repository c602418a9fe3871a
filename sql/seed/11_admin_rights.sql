-- Roles and the windows a role can be given. INSERT IGNORE keeps what a company has already
-- changed; the start-up step "TAdmin_FrmRules.UpgradeRights" runs this file on a company made
-- before it, at every start.

-- Roles for the people of a shop beside the administrator and the plain user; each starts
-- with no right until the administrator gives it some in the roles window.
INSERT IGNORE INTO admn_rules (RuleId, RuleNameA, RuleNameL) VALUES
(3, 'كاشير', 'Cashier'),
(4, 'أمين مخزن', 'Storekeeper'),
(5, 'محاسب', 'Accountant');

-- The document windows, so that the roles window lists them before anyone has opened them:
-- the tills, sales, returns, notes, purchases and stores documents (the vouchers' rows are
-- with the safes).
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3024, 3, 'TSale_FrmSalesPOS', 'فاتورة نقطة بيع', 'POS Invoice', '', 1, 0),
(3125, 3, 'TSale_FrmInvReturnPOS', 'مرتجع نقطة بيع', 'POS Return', '', 1, 0),
(3020, 3, 'TSale_FrmSalesInv', 'فاتورة مبيعات', 'Sales Invoice', '', 1, 0),
(3031, 3, 'TSale_FrmSalesInvCash', 'فاتورة مبيعات نقدية', 'Cash Sales Invoice', '', 1, 0),
(3032, 3, 'TSale_FrmSalesInvDept', 'فاتورة مبيعات آجلة', 'Credit Sales Invoice', '', 1, 0),
(3119, 3, 'TSale_FrmSalesInvExport', 'فاتورة تصدير', 'Export Invoice', '', 1, 0),
(3120, 3, 'TSale_FrmSalesInvExportRet', 'مرتجع تصدير', 'Export Return', '', 1, 0),
(3021, 3, 'TSale_FrmTenders', 'عروض الأسعار', 'Price Quotations', '', 1, 0),
(3041, 3, 'TSale_FrmSalesInvTender', 'فاتورة من عرض سعر', 'Invoice from Quotation', '', 1, 0),
(3034, 3, 'TSale_FrmReservation', 'حجز', 'Reservation', '', 1, 0),
(3035, 3, 'TSale_FrmReservationRecive', 'استلام حجز', 'Reservation Delivery', '', 1, 0),
(3122, 3, 'TSale_FrmInvReturn', 'مرتجع مبيعات', 'Sales Return', '', 1, 0),
(3123, 3, 'TSale_FrmInvReturnCash', 'مرتجع مبيعات نقدي', 'Cash Sales Return', '', 1, 0),
(3124, 3, 'TSale_FrmInvReturnDebt', 'مرتجع مبيعات آجل', 'Credit Sales Return', '', 1, 0),
(3117, 3, 'TSale_FrmDebtNote', 'إشعار مدين', 'Debit Note', '', 1, 0),
(3118, 3, 'TSale_FrmCreditNote', 'إشعار دائن', 'Credit Note', '', 1, 0),
(409, 4, 'TPurch_FrmPurchasesInv', 'فاتورة مشتريات', 'Purchase Invoice', '', 1, 0),
(411, 4, 'TPurch_FrmInvReturn', 'مرتجع مشتريات', 'Purchase Return', '', 1, 0),
(410, 4, 'TPurch_FrmPurchaseOrder', 'أمر شراء', 'Purchase Order', '', 1, 0),
(419, 4, 'TPurch_FrmPurchasesInvOrder', 'فاتورة من أمر شراء', 'Invoice from Order', '', 1, 0),
(207, 2, 'TStore_FrmDocAdd', 'إذن إضافة', 'Store Receipt', '', 1, 0),
(208, 2, 'TStore_FrmDocOut', 'إذن صرف', 'Store Issue', '', 1, 0);

-- The windows of the company, the branches and the end of the accounts' opening balances,
-- named in both languages: a company whose windows list took them from the windows
-- themselves, nameless (their titles were empty), gets the names; a name a company gave them
-- itself is kept.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(9001, 9, 'TAdmin_FrmCompany', 'بيانات الشركة', 'Company Data', '', 1, 0),
(9007, 9, 'TAdmin_FrmBranches', 'الفروع', 'Branches', '', 1, 0),
(9056, 9, 'TAdmin_FrmEndAccounts', 'إنهاء أرصدة أول المدة للحسابات', 'End of the Accounts'' Opening Balances', '', 1, 0);
UPDATE admn_forms SET FormNameA = 'بيانات الشركة' WHERE FormId = 9001 AND (FormNameA IS NULL OR FormNameA = '');
UPDATE admn_forms SET FormNameL = 'Company Data' WHERE FormId = 9001 AND (FormNameL IS NULL OR FormNameL = '');
UPDATE admn_forms SET FormNameA = 'الفروع' WHERE FormId = 9007 AND (FormNameA IS NULL OR FormNameA = '');
UPDATE admn_forms SET FormNameL = 'Branches' WHERE FormId = 9007 AND (FormNameL IS NULL OR FormNameL = '');
UPDATE admn_forms SET FormNameA = 'إنهاء أرصدة أول المدة للحسابات'
 WHERE FormId = 9056 AND (FormNameA IS NULL OR FormNameA = '');
UPDATE admn_forms SET FormNameL = 'End of the Accounts'' Opening Balances'
 WHERE FormId = 9056 AND (FormNameL IS NULL OR FormNameL = '');

-- Giving a role a right once wrote "@" (no right) for the roles before it on a window that
-- had no rights stored, the administrator's all rights among them. Such a window is
-- recognised by the administrator's "@" beside a right of another role (an administrator
-- does not refuse himself a window he gives others); it gets the administrator's all rights
-- back, once: a choice made after this start is left as it is.
UPDATE admn_forms SET Rules = CONCAT('_', SUBSTRING(Rules, 2))
WHERE (LEFT(Rules, 1) = '@') AND (REPLACE(SUBSTRING(Rules, 2), '@', '') <> '')
  AND NOT EXISTS (SELECT 1 FROM admn_settings WHERE SettingName = 'AdminRightsRestored');
INSERT IGNORE INTO admn_settings (SettingName, SettingValue) VALUES ('AdminRightsRestored', '1');
