-- The catalogue of field codes a print layout of a document offers in the report designer:
-- per main type (a code's main type is the code div 100, or div 10000 when that gives 100
-- or more) the code and its name in Arabic and English. Main type 11: the document's
-- header; 16: the company; 17: the user's branch; 1: the report's own texts. INSERT IGNORE
-- keeps what a company has already edited; the start-up step runs this part again.

INSERT IGNORE INTO admn_rep_ids (Id, MainType, IdNameA, IdNameL) VALUES
(1101, 11, 'نوع المستند', 'Document type'),
(1102, 11, 'رقم المستند', 'Document number'),
(1103, 11, 'تاريخ المستند', 'Document date'),
(1104, 11, 'وقت المستند', 'Document time'),
(1105, 11, 'ملاحظات', 'Notes'),
(1106, 11, 'حالة المستند', 'Document flag'),
(1107, 11, 'المستخدم', 'User'),
(1108, 11, 'الرقم الورقي', 'Paper number'),
(1109, 11, 'رقم المستند الآخر', 'Other document number'),
(1113, 11, 'كود الفرع', 'Branch code'),
(1114, 11, 'اسم الفرع', 'Branch name'),
(1115, 11, 'كود المخزن', 'Store code'),
(1116, 11, 'اسم المخزن', 'Store name'),
(1117, 11, 'كود المخزن الآخر', 'Other store code'),
(1118, 11, 'اسم المخزن الآخر', 'Other store name'),
(1119, 11, 'إجمالي الكمية', 'Total quantity'),
(1120, 11, 'إجمالي الكمية بالوحدة الكبرى', 'Total quantity in whole units'),
(1121, 11, 'قيمة الأصناف', 'Items value'),
(1601, 16, 'اسم الشركة', 'Company name'),
(1602, 16, 'عنوان الشركة', 'Company address'),
(1603, 16, 'هاتف الشركة', 'Company phone'),
(1604, 16, 'فاكس الشركة', 'Company fax'),
(1605, 16, 'موقع الشركة', 'Company web site'),
(1606, 16, 'بريد الشركة', 'Company e-mail'),
(1608, 16, 'نشاط الشركة (عربي)', 'Company activity (Arabic)'),
(1609, 16, 'نشاط الشركة (لاتيني)', 'Company activity (Latin)'),
(1610, 16, 'اسم الشركة (عربي)', 'Company name (Arabic)'),
(1611, 16, 'اسم الشركة (لاتيني)', 'Company name (Latin)'),
(1612, 16, 'عنوان الشركة (عربي)', 'Company address (Arabic)'),
(1613, 16, 'عنوان الشركة (لاتيني)', 'Company address (Latin)'),
(1614, 16, 'شعار الشركة', 'Company logo'),
(1615, 16, 'الرقم الضريبي للشركة', 'Company tax number'),
(1616, 16, 'السجل التجاري للشركة', 'Company commercial register'),
(1701, 17, 'اسم الفرع', 'Branch name'),
(1702, 17, 'عنوان الفرع', 'Branch address'),
(1703, 17, 'هاتف الفرع', 'Branch phone'),
(1704, 17, 'فاكس الفرع', 'Branch fax'),
(1705, 17, 'موقع الفرع', 'Branch web site'),
(1706, 17, 'بريد الفرع', 'Branch e-mail'),
(1710, 17, 'اسم الفرع (عربي)', 'Branch name (Arabic)'),
(1711, 17, 'اسم الفرع (لاتيني)', 'Branch name (Latin)'),
(1712, 17, 'عنوان الفرع (عربي)', 'Branch address (Arabic)'),
(1713, 17, 'عنوان الفرع (لاتيني)', 'Branch address (Latin)'),
(1714, 17, 'شعار الفرع', 'Branch logo'),
(1715, 17, 'الرقم الضريبي للفرع', 'Branch tax number'),
(1716, 17, 'السجل التجاري للفرع', 'Branch commercial register'),
(10001, 1, 'عنوان التقرير', 'Report title'),
(10002, 1, 'اسم المستخدم', 'User name'),
(10003, 1, 'تاريخ ووقت الطباعة', 'Print date and time');

-- The kinds of print layouts the layouts window offers, named in both languages: the
-- documents of each kind are its sub-types.
INSERT IGNORE INTO admn_rep_types (RepTypeId, RepTypeNameA, RepTypeNameL) VALUES
(1, 'القيود اليومية', 'Journal entries'),
(2, 'مستندات المخازن', 'Store documents'),
(3, 'مستندات المبيعات', 'Sales documents'),
(4, 'مستندات المشتريات', 'Purchase documents'),
(5, 'سندات القبض', 'Receipt vouchers'),
(6, 'سندات الصرف', 'Payment vouchers'),
(7, 'سندات القبض المركبة', 'Compound receipt vouchers'),
(8, 'سندات الصرف المركبة', 'Compound payment vouchers'),
(10, 'التسويات', 'Settlements');

-- The texts of the print preview and of printing failures.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('RepBtnClose', 0, 'إغلاق', 'Close'),
('RepBtnFirst', 0, 'الصفحة الأولى', 'First Page'),
('RepBtnPrev', 0, 'الصفحة السابقة', 'Previous Page'),
('RepBtnPage', 0, 'الذهاب إلى صفحة', 'Go to page'),
('RepBtnNext', 0, 'الصفحة التالية', 'Next Page'),
('RepBtnLast', 0, 'الصفحة الأخيرة', 'Last Page'),
('RepBtnZoomIn', 0, 'تكبير', 'Zoom In'),
('RepBtnZoomOut', 0, 'تصغير', 'Zoom Out'),
('RepBtnPrint', 0, 'طباعة', 'Print'),
('RepBtnJpg', 0, 'تصدير صورة JPG', 'Export JPG'),
('RepBtnCsv', 0, 'تصدير CSV', 'Export Excel CSV'),
('RepBtnExcel', 0, 'تصدير إكسل', 'Export Excel'),
('RepBtnPdf', 0, 'تصدير PDF', 'Export PDF'),
('RepPageOf', 0, 'صفحة %1 من %2', 'Page %1 of %2'),
('RepZoom', 0, 'تكبير %1 %', 'Zoom %1 %'),
('MsgNoPrinters', 0, 'لا توجد طابعة معرفة على هذا الجهاز. أضف طابعة من إعدادات الطابعات في النظام، أو صدّر المستند إلى PDF من نافذة المعاينة.', 'No printer is set up on this computer. Add one in the system''s printer settings, or export the document to PDF from its preview.'),
('MsgPrinterOffline', 0, 'لا يمكن الوصول إلى الطابعة "%1": قد تكون مطفأة أو غير متصلة.', 'The printer "%1" cannot be reached: it may be off or offline.'),
('MsgPrintServiceDown', 0, 'لا يمكن الوصول إلى خدمة الطباعة في هذا الجهاز (CUPS)، فلم يُطبع شيء؛ وقد تكون الطابعات نفسها سليمة. شغّل خدمة الطباعة (أو اطلب ذلك ممن يتولى هذا الجهاز).', 'The print service of this computer (CUPS) cannot be reached, so nothing was printed; the printers themselves may be fine. Start the print service (or ask whoever looks after this computer).'),
('MsgPrintAgainLater', 0, 'تم حفظ المستند، ولم تتم طباعته فقط. لطباعته بعد تشغيل خدمة الطباعة: اعرضه بزر الأخير (أو افتحه) واضغط F8.', 'The document is saved; only its print is missing. To print it once the print service runs: bring it back with Last (or open it) and press F8.'),
('MsgPrintQueueHeld', 0, 'أُرسلت المهمة إلى الطابعة "%1"، وقائمة انتظارها موقوفة حسب النظام: ستبقى فيها وتُطبع عند استئناف القائمة من إعدادات الطابعات في النظام.', 'The job went to the printer "%1", whose queue the system reports paused or stopped: it waits there and prints once the queue is resumed in the system''s printer settings.'),
('MsgPrintJobRefused', 0, 'لم تقبل قائمة الطباعة "%1" المهمة (%2)، فلم يُطبع شيء. تم حفظ المستند: لطباعته اعرضه بزر الأخير (أو افتحه) واضغط F8.', 'The print queue "%1" did not take the job (%2), so nothing was printed. The document is saved: to print it, bring it back with Last (or open it) and press F8.');
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('MsgLayoutSaveFirst', 0, 'احفظ التنسيق أولاً (الكود والأسماء ونوع المستند)، ثم اضغط تعديل لتصميمه.', 'Save the layout first (its code, names and document type), then press Edit to design it.');
