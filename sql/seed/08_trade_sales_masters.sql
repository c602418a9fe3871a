-- The sales master-data windows: flags, invoice additions and deductions, customer groups and
-- types, the price list editor and its formula dialog, the VAT categories, frozen customers
-- and the salesmen settings, under their names in both languages (a role gains its rights on
-- them in the roles window).
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(9035, 9, 'TSale_FrmFlags', 'أكواد الانتقاء', 'Flags', '', 1, 0),
(3005, 3, 'TSale_FrmAdds', 'اضافات الفواتير', 'Invoice Additions', '', 1, 0),
(3006, 3, 'TSale_FrmCuts', 'استقطاعات الفواتير', 'Invoice Deductions', '', 1, 0),
(3002, 3, 'TSale_FrmCustGroups', 'مجموعات العملاء', 'Customer Groups', '', 1, 0),
(3001, 3, 'TSale_FrmCustTypes', 'ملف أنواع العملاء', 'Customer Types', '', 1, 0),
(3009, 3, 'TSale_FrmAdvancedPriceSettings', 'إعدادات الأسعار', 'Price Settings', '', 1, 0),
(3014, 3, 'TSale_FrmPriceModDlg', 'تعديل عمود الأسعار', 'Modify a Price Column', '', 0, 0),
(492, 4, 'TPurch_FrmVatSlices2', 'فئات القيمة المضافة', 'VAT Categories', '', 1, 0),
(3104, 3, 'TSale_FrmFreezCustomers', 'عملاء ممنوعين من التعامل', 'Frozen Customers', '', 1, 0),
(3042, 3, 'TSale_FrmSalesmenSettings', 'اعدادات رجال البيع', 'Salesmen Settings', '', 1, 0);

-- The system's VAT categories (a new company's rows 1 to 3).
UPDATE glob_vat_slices SET IsSystem=1 WHERE VatSlicId IN (1, 2, 3);

-- The words the VAT categories grid shows for a flag.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('LblNo', 0, 'لا', 'No'),
('LblYes', 0, 'نعم', 'Yes');
