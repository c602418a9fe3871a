-- Texts of the document window's buttons and menus and of the document header controls,
-- in Arabic and English. INSERT IGNORE keeps texts a company has already edited.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('BtnImport',          0, 'استيراد', 'Import'),
('BtnHistory',         0, 'تاريخ', 'History'),
('btnImportChildren',  0, 'جرد', 'Stocktake'),
('btnBarCode',         0, 'باركود', 'Barcode'),
('NewFromDoc',         0, 'جديد من مستند ...', 'New from document ...'),
('NewFromFile',        0, 'جديد من ملف ...', 'New from file ...'),
('GrpDocument',        0, 'بيانات المستند', 'Document data'),
('LblDocNo',           0, 'رقم المستند', 'Document no.'),
('LblDocDate',         0, 'التاريخ', 'Date'),
('LblFlags',           0, 'التصنيف', 'Flag'),
('LblPaperNo',         0, 'الرقم الورقي', 'Paper no.'),
('LblSourceDocCode',   0, 'المستند المصدر', 'Source document'),
('LblNotes',           0, 'ملاحظات', 'Notes');
