-- The local currency, the kinds of workers and the general texts of the master-data
-- windows, dialogs and searches in Arabic and English. INSERT IGNORE keeps what a company
-- has already edited.

INSERT IGNORE INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor, IsSystem) VALUES
(1, '1', 'ريال سعودي', 'Saudi Riyal', 10000, 1);

-- The sales lists read salesmen as type 2, purchase men as 3 and cashiers as 5.
INSERT IGNORE INTO glob_wtypes (WtypeId, WtypeCode, WtypeNameA, WtypeNameL, IsSystem) VALUES
(1, '1', 'موظف', 'Employee', 1),
(2, '2', 'مندوب مبيعات', 'Salesman', 1),
(3, '3', 'مندوب مشتريات', 'Purchase man', 1),
(5, '5', 'كاشير', 'Cashier', 1);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoCode',             0, 'من فضلك أدخل الكود', 'Please enter the code'),
('NoNameA',            0, 'من فضلك أدخل الاسم العربي', 'Please enter the Arabic name'),
('NotANumber',         0, 'قيمة "%s" ليست رقماً صحيحاً', 'The value of "%s" is not a valid number'),
('StatusNew',          0, 'جديد', 'New'),
('MsgNotSaved',        0, 'لم يتم حفظ السجل.', 'The record was not saved.'),
('CaptionCurrencies',  0, 'بيانات العملات', 'Currencies'),
('CaptionWorkerTypes', 0, 'أنواع العاملين', 'Worker Types'),
('CaptionWorkers',     0, 'بيانات العاملين', 'Workers'),
('CaptionGoto',        0, 'انتقال الي سجل', 'Go to Record'),
('BtnOkCaption',       0, 'موافق', 'OK'),
('BtnCancelCaption',   0, 'الغاء الأمر', 'Cancel'),
('DlgGotoLbl',         0, 'انتقل الي سجل :', 'Go to record :'),
('lblCode',            0, 'الكود', 'Code'),
('lblNameA',           0, 'الاسم العربي', 'Arabic name'),
('lblNameL',           0, 'الاسم اللاتيني', 'Latin name'),
('lblRate',            0, 'سعر الصرف', 'Exchange rate'),
('lblSystem',          0, 'نظامي', 'System'),
('lblBranch',          0, 'الفرع', 'Branch'),
('SelectAll',          0, 'تحديد الكل', 'Select all'),
('SellectNone',        0, 'إلغاء التحديد', 'Select none'),
('InverseSelection',   0, 'عكس التحديد', 'Inverse selection'),
('cancel',             0, 'إلغاء', 'Cancel'),
('ItmSearchWarn',      0, 'عدد النتائج %d، هل تريد عرضها؟', '%d records match, do you want to show them?'),
('ItmSearchCountNone', 0, 'لا توجد نتائج للبحث', 'No record matches the search'),
('ItmSearchCount',     0, 'عدد النتائج %d', '%d records found'),
('BtnClose',           0, 'اغلاق', 'Close'),
('btnLast',            0, 'الأخير', 'Last'),
('btnNext',            0, 'التالي', 'Next'),
('BtnGoto',            0, 'انتقال', 'Go to'),
('BtnPrev',            0, 'السابق', 'Previous'),
('BtnFirst',           0, 'الأول', 'First'),
('BtnScanPal',         0, 'ماسح', 'Scanner'),
('BtnDelete',          0, 'حذف', 'Delete'),
('BtnSave',            0, 'حفظ', 'Save'),
('BtnUndo',            0, 'تراجع', 'Undo'),
('BtnNew',             0, 'جديد', 'New');
