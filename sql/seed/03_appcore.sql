-- General messages (window id 0) in Arabic and English, and the kinds of user data limits.
-- INSERT IGNORE keeps texts a company has already edited.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoPrem',          0, 'ليس لديك صلاحية لفتح هذه الشاشة', 'You do not have the right to open this window'),
('ErrNoPrem',       0, 'لا توجد صلاحيات لهذا المستخدم على أي شاشة', 'This user has no rights on any window'),
('NoAdd',           0, 'ليس لديك صلاحية الإضافة', 'You do not have the right to add'),
('NoModify',        0, 'ليس لديك صلاحية التعديل', 'You do not have the right to modify'),
('NoWritPrem',      0, 'ليس لديك صلاحية الكتابة في هذه الشاشة', 'You do not have the right to write in this window'),
('NoDelte',         0, 'ليس لديك صلاحية الحذف', 'You do not have the right to delete'),
('NoPrintPrem',     0, 'ليس لديك صلاحية الطباعة', 'You do not have the right to print'),
('NoPremClosedDb',  0, 'السنة المالية مغلقة ولا يمكن التعديل عليها', 'The financial year is closed and cannot be changed'),
('MsgAddNew1',      0, 'هل تريد إضافة سجل جديد؟', 'Do you want to add a new record?'),
('NoSrchRes',       0, 'لا توجد نتائج للبحث', 'The search found nothing'),
('MsgDel',          0, 'هل تريد حذف هذا السجل؟', 'Do you want to delete this record?'),
('SaveMsg',         0, 'هل تريد حفظ التغييرات؟', 'Do you want to save the changes?'),
('MsgDeleted',      0, 'تم الحذف', 'Deleted'),
('MsgCantDelSystem',0, 'لا يمكن حذف سجل من سجلات النظام', 'A system record cannot be deleted'),
('MsgSaved',        0, 'تم الحفظ', 'Saved'),
('ErrNotSaved',     0, 'لم يتم الحفظ', 'Not saved'),
('MsgDone',         0, 'تمت العملية بنجاح', 'Done'),
('DbDuplicateKey',  0, 'هذا الكود أو الرقم مستخدم من قبل', 'This code or number is already in use'),
('DbForginUsed',    0, 'لا يمكن الحذف لأن السجل مستخدم في بيانات أخرى', 'This record cannot be deleted because other data uses it'),
('FeatureForbiddenByZakat', 0, 'لا يُعدَّل ولا يُحذف مستند المبيعات أو المرتجع بعد حفظه: قواعد الفوترة الإلكترونية لهيئة الزكاة والضريبة والجمارك تُبقي المستند الضريبي كما صدر. للفرق احفظ مرتجع مبيعات جديداً، أو إشعاراً دائناً أو مديناً من المبيعات > عمليات أخرى.',
 'A saved sales invoice or return is not changed or deleted: under the e-invoicing rules of the Zakat, Tax and Customs Authority (ZATCA) a tax document stays as it was issued. For a difference, save a new sales return, or a credit or debit note under Sales > Other Operations.'),
('ExitMsg',         0, 'هل تريد الخروج من البرنامج؟', 'Do you want to leave the program?'),
('BtnOk',           0, 'موافق', 'Ok'),
('BtnCancel',       0, 'الغاء الأمر', 'Cancel'),
('BtnPrint',        0, 'طباعة', 'Print'),
('BtnPreview',      0, 'معاينة', 'Preview'),
('BtnFind',         0, 'بحث', 'Find'),
('BtnDisplayReport',0, 'عرض التقرير', 'Show report');

INSERT IGNORE INTO admn_user_data_types (DataTypeId, DataTypeCode, DataTypeNameA, DataTypeNameL) VALUES
(1, '1', 'الخزائن', 'Safes'),
(2, '2', 'الحسابات البنكية', 'Bank accounts'),
(3, '3', 'المخازن', 'Stores'),
(4, '4', 'أنواع المستندات', 'Document types'),
(5, '5', 'المندوبون', 'Salesmen'),
(6, '6', 'الكاشيرات', 'Cashiers'),
(7, '7', 'التصنيفات', 'Flags'),
(8, '8', 'أنواع المشتريات', 'Purchase types'),
(9, '9', 'مجموعات الأصناف', 'Item groups');

-- Texts of the change of password.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('InvalidLogin',   0, 'كلمة المرور الحالية غير صحيحة', 'The current password is not correct'),
('InvalidPass2',   0, 'كلمتا المرور الجديدتان غير متطابقتين', 'The two new passwords are not the same'),
('ErrUpdateLogin', 0, 'تعذر تغيير بيانات الدخول', 'The log-in data could not be changed');
