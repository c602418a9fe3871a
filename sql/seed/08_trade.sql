-- First rows of sales and purchases: the cash customer (1) and the cash supplier (2), both of
-- every branch, the salesman (2) and purchase man (3) that opening balances and new purchase
-- documents are written with, the document types of the opening balances of customers (300)
-- and suppliers (400), and the texts of the sales and purchase messages in Arabic and
-- English. INSERT IGNORE keeps what a company has already edited.

INSERT IGNORE INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, WtypeId, IsSystem,
                                 PListId, PListIdMin) VALUES
(2, '2', 'مندوب المبيعات العام', 'General salesman', 0, 2, 1, 1, 1),
(3, '3', 'مندوب المشتريات العام', 'General purchase man', 0, 3, 1, 1, 1);

INSERT IGNORE INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, CustTypeId, CustMainType, BranchId,
                                  IsCustomer, IsSupplier, IsSystem, RgnId, SalesmanId, PListId, PListIdMin,
                                  FullAddress, CustomData) VALUES
(1, '1', 'عميل نقدي', 'Cash customer', 1, 1, 0, 1, 0, 1, 1, 2, 1, 1, '', ''),
(2, '2', 'مورد نقدي', 'Cash supplier', 2, 2, 0, 0, 1, 1, 1, 3, 1, 1, '', '');

INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, DocNoFormat,
                                   DocCounter, CounterType, IsSystem) VALUES
(300, '300', 'أرصدة افتتاحية للعملاء', 'Customers opening balances', 3, '#####', 0, 0, 1),
(400, '400', 'أرصدة افتتاحية للموردين', 'Suppliers opening balances', 4, '#####', 0, 0, 1);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DocNoPrice',               0, 'الصنف %s بدون سعر بيع وله سعر للمستهلك', 'The item %s has no price but has a consumer price'),
('DocNoPrice2',              0, 'الصنف %s بدون سعر', 'The item %s has no price'),
('NotifyErrCurrentSalesman', 0, 'لم يتم تحديد المندوب أو الكاشير الحالي', 'No current salesman or cashier is chosen'),
('NotifyErrNotAllowedMan',   0, 'غير مسموح لك باستخدام المندوب أو الكاشير %s', 'You may not use the salesman or cashier %s'),
('NotifyErrVATDetermine',    0, 'لا يمكن تحديد فئة ضريبة القيمة المضافة للفاتورة: لا توجد فئة متاحة', 'The VAT category of the invoice cannot be chosen: no category may be used'),
('SelectInvVat',             0, 'اختر فئة ضريبة الفاتورة', 'Select the invoice VAT category');

-- The checks of the customers window (general messages, window 0).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotfiyCustID',          0, 'رقم الهوية يجب ألا يقل عن 14 حرفا', 'The identity number must have at least 14 characters'),
('NotfiyCustIDNoDup',     0, 'رقم الهوية مسجل لعميل آخر', 'Another party has this identity number'),
('NotfiyCustPhone',       0, 'رقم الهاتف يجب ألا يقل عن 10 أرقام', 'The phone number must have at least 10 characters'),
('NotfiyCustPhoneDup',    0, 'رقم الهاتف مسجل لعميل آخر', 'Another party has this phone number'),
('NotfiyCustTaxNo',       0, 'الرقم الضريبي غير صحيح: 15 رقما تبدأ وتنتهي بالرقم 3', 'The VAT number is not valid: 15 digits, the first and the last 3'),
('NotfiyCustTaxNoDup',    0, 'الرقم الضريبي مسجل لعميل آخر', 'Another party has this VAT number'),
('MsgPartyAccLinkFailed', 0, 'تم الحفظ، ولكن تعذر إنشاء الحساب المرتبط في دليل الحسابات:', 'The record was saved, but its ledger account could not be made:');

-- The windows of customers, suppliers, the touch points of sale and the price checker under
-- their names in both languages (a role gains its rights on them in the roles window).
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3004, 3, 'TSale_FrmCusts', 'ملف العملاء', 'Customers', '', 1, 0),
(404, 4, 'TPurch_FrmSuppliers', 'بيانات الموردون', 'Suppliers', '', 1, 0),
(3045, 3, 'TSale_FrmSalesPOSTouch', 'نقطة البيع باللمس', 'Touch Point of Sale', '', 1, 0),
(3046, 3, 'TSale_FrmCustomerQuery', 'استعلام الأسعار', 'Price Check', '', 0, 0);
