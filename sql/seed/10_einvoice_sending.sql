-- The general texts of sending e-invoices and of the workstation's e-invoicing key file, in
-- Arabic and English. A message of a send is put together from what happened, the
-- authority's reason in brackets, and what comes next. The start-up upgrade of
-- e-invoicing runs the same text on an existing database; INSERT IGNORE keeps what a
-- company has already edited.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ZatcaAnsRefused',     0, 'رفضت هيئة الزكاة والضريبة والجمارك الفاتورة', 'The tax authority refused the invoice'),
('ZatcaAnsServerFault', 0, 'تعذر على هيئة الزكاة والضريبة والجمارك استلام الفاتورة الآن (خلل لديها)', 'The tax authority could not take the invoice now (a fault on its side)'),
('ZatcaAnsNoAnswer',    0, 'لم يصل رد من هيئة الزكاة والضريبة والجمارك', 'No answer came from the tax authority'),
('ZatcaAnsNotSent',     0, 'تعذر إرسال الفاتورة', 'The invoice could not be sent'),
('ZatcaNextRefused',    0, 'المستند محفوظ، وفاتورته الإلكترونية مرفوضة وتظهر في نافذة المستندات غير المرسلة.', 'The document is saved; its e-invoice is refused and listed in the window Documents not Sent.'),
('ZatcaNextAuto',       0, 'الفاتورة معلقة وسترسل مرة أخرى تلقائياً.', 'The invoice stays pending and is sent again automatically.'),
('ZatcaNextManual',     0, 'الفاتورة معلقة؛ أرسلها من نافذة المستندات غير المرسلة.', 'The invoice stays pending: send it from the window Documents not Sent.'),
('ZatcaNoCertificate',  0, 'ليس لوحدة الفوترة شهادة ورمز سري لهذه البيئة.', 'The e-invoicing unit has no certificate and secret for this environment.'),
('ZatcaKeyFileOpen',    0, 'يستطيع مستخدمون آخرون على هذا الجهاز قراءة ملف مفتاح الفوترة الإلكترونية، لذلك لا يستخدم:', 'Other users of this computer can read the e-invoicing key file, so it is not used:'),
('ZatcaKeyFileMend',    0, 'اجعله مقروءاً لمالكه وحده بالأمر:', 'Make it readable by its owner alone with the command:');
