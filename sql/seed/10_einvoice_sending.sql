-- The general texts of e-invoicing, in Arabic and English: sending, the key file of the
-- workstation and the sealed secrets of the unit, an e-invoice that could not be made or
-- stored, and the certificates of the unit. A message of a send is put together from what
-- happened, the reason of the authority in brackets, and what comes next. The start-up
-- upgrade of e-invoicing runs the same text on an existing database; INSERT IGNORE keeps
-- what a company has already edited.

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

-- The e-invoicing key file and the sealed secrets of the unit: what failed, then the file, then
-- what to do.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ZatcaKeyFileMissing', 0,
 'لا يوجد على هذه المحطة ملف مفتاح الفوترة الإلكترونية، فلا يمكن قراءة المفتاح الخاص للوحدة ورموزها السرية ولا التوقيع:',
 'This workstation has no e-invoicing key file, so it cannot read the unit''s private key and secrets and cannot sign:'),
('ZatcaKeyFileCopy', 0, 'انسخ إلى هذا المكان ملف المفتاح من المحطة التي جهّزت الوحدة.',
 'Copy the key file of the workstation that set the unit up to this place.'),
('ZatcaKeyFileUnreadable', 0, 'تعذرت قراءة ملف مفتاح الفوترة الإلكترونية:', 'The e-invoicing key file cannot be read:'),
('ZatcaKeyFileOwner', 0, 'تأكد أن مستخدم البرنامج هو مالك الملف ويستطيع قراءته.',
 'Check that the program''s user owns the file and may read it.'),
('ZatcaKeyFileDamaged', 0, 'ملف مفتاح الفوترة الإلكترونية تالف:', 'The e-invoicing key file is damaged:'),
('ZatcaKeyFileNotWritten', 0, 'تعذرت كتابة ملف مفتاح الفوترة الإلكترونية، فلم تُحفظ بيانات الوحدة السرية:',
 'The e-invoicing key file cannot be written, so the unit''s secrets were not saved:'),
('ZatcaKeyFolderWritable', 0, 'تأكد أن مستخدم البرنامج يستطيع الكتابة في هذا المجلد، ثم احفظ مرة أخرى.',
 'Check that the program''s user may write in that folder, then save again.'),
('ZatcaKeyFileOther', 0,
 'ملف مفتاح الفوترة الإلكترونية ليس الملف الذي شُفّرت به بيانات الوحدة السرية، فلا تستطيع هذه المحطة التوقيع عنها:',
 'The e-invoicing key file is not the one the unit''s private key and secrets were sealed with, so this workstation cannot sign for it:'),
('ZatcaNoRandom', 0, 'لم يعطِ النظام أرقاماً عشوائية، فلم تُحفظ بيانات الوحدة السرية. احفظ مرة أخرى.',
 'The system gave no random numbers, so the unit''s secrets were not saved. Save again.'),
('ZatcaSealFailed', 0, 'تعذر تشفير بيانات الوحدة السرية، فلم تُحفظ. احفظ مرة أخرى.',
 'The unit''s secrets could not be sealed, so they were not saved. Save again.'),
('ZatcaOlderSecretsOpen', 0, 'المفتاح الخاص والبيانات السرية لوحدة فوترة إلكترونية جهّزها إصدار أقدم تبقى غير مشفرة حتى يُصلح هذا:',
 'The private keys and secrets of an e-invoicing unit set up by an older version are kept unsealed until this is mended:'),
('ZatcaSealedDamaged', 0,
 'إحدى بيانات وحدة الفوترة الإلكترونية السرية المحفوظة تالفة، فلا تستطيع هذه المحطة التوقيع عنها: استرجع الشركة من نسخة احتياطية أو جهّز الوحدة من جديد.',
 'A sealed secret of the e-invoicing unit is damaged, so this workstation cannot sign for it: restore the company from a backup or set the unit up again.');

-- An e-invoice that could not be made, stored or sent.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ZatcaNotSigned', 0,
 'تعذرت كتابة الفاتورة الإلكترونية وتوقيعها، فلم يُخزن منها شيء. أعد المحاولة، وإن تكرر ذلك فراجع وحدة الفوترة الإلكترونية لهذه المحطة.',
 'The e-invoice could not be written and signed, so nothing of it was stored. Try again; if it happens again, check this workstation''s e-invoicing unit.'),
('ZatcaNotStored', 0, 'لم تُخزن الفاتورة الإلكترونية. أعد المحاولة.', 'The e-invoice was not stored. Try again.'),
('ZatcaSaveFirst', 0, 'احفظ الفاتورة أولاً: لا فاتورة إلكترونية إلا لفاتورة محفوظة.',
 'Save the invoice first: only a saved invoice has an e-invoice.'),
('ZatcaAlreadySent', 0, 'أُبلغت هذه الفاتورة أو اعتُمدت من قبل، فلا تُرسل مرة أخرى.',
 'This invoice is already reported or cleared: it is not sent again.'),
('ZatcaDocUnreadable', 0, 'تعذرت قراءة بيانات الفاتورة من المستند: افتح المستند مرة أخرى وأعد المحاولة.',
 'The invoice''s data could not be read from the document: open the document again and retry.'),
('ZatcaStoredUnreadable', 0, 'تعذرت قراءة الفاتورة الإلكترونية المخزنة لهذا المستند، فلم تُرسل: اعرض القائمة مرة أخرى وأعد المحاولة.',
 'The stored e-invoice of this document could not be read, so it was not sent: show the list again and retry.'),
('ZatcaNoConnection', 0, 'لا يوجد اتصال بقاعدة البيانات: سجّل الدخول مرة أخرى وأعد المحاولة.',
 'There is no connection to the database: log in again and retry.'),
('ZatcaNotNumbered', 0, 'تعذر إعطاء الفاتورة رقمها، فلم تُحفظ. احفظ مرة أخرى.',
 'The invoice could not be given its number, so it was not saved. Save again.'),
('ZatcaChainMoved', 0, 'خزّنت محطة أخرى فاتورة إلكترونية لهذه الوحدة في اللحظة نفسها، فلم يُخزن شيء. احفظ مرة أخرى.',
 'Another workstation stored an e-invoice of this unit at the same moment, so nothing was stored. Save again.'),
('ZatcaPaidInFull', 0, 'لا تصدر الفاتورة الضريبية المبسطة إلا مدفوعة بالكامل: استلم المبلغ كله ثم احفظ.',
 'A simplified tax invoice is issued only paid in full: take the whole amount, then save.'),
('ZatcaTypeUnclear', 0,
 'لا يمكن معرفة نوع الفاتورة الإلكترونية لهذا النوع من المستندات من أثره على المخزون وعلى العميل: راجع إعدادات نوع المستند.',
 'The e-invoice kind of this document type cannot be told from its effect on the stock and on the customer: check the document type''s settings.'),
('ZatcaNoUnit', 0, 'ليس لهذه المحطة وحدة فوترة إلكترونية: اخترها في إعدادات الفوترة الإلكترونية لهذه المحطة.',
 'This workstation has no e-invoicing unit: choose one in this workstation''s e-invoicing settings.'),
('ZatcaSendFailed', 0, 'لم تُرسل الفاتورة', 'The invoice was not sent'),
('ZatcaCertExists', 0, 'لهذه البيئة شهادة من قبل: لا يُطلب غيرها.', 'This environment already has its certificate: no other is requested.'),
('ZatcaOtpWrong', 0, 'رمز التحقق (OTP) ستة أرقام: اكتبه كما أعطته بوابة فاتورة.',
 'The one-time password (OTP) has six digits: type it as the Fatoora portal gave it.'),
('ZatcaComplianceFirst', 0, 'اطلب شهادة الامتثال أولاً: شهادة الإنتاج تُطلب بها.',
 'Request the compliance certificate first: the production certificate is requested with it.'),
('ZatcaKeyNotMade', 0, 'تعذر إنشاء المفتاح الخاص للوحدة، فلم يُطلب شيء. أعد المحاولة.',
 'The unit''s private key could not be made, so nothing was requested. Try again.'),
('ZatcaCsrNotMade', 0, 'تعذر إنشاء طلب الشهادة، فلم يُطلب شيء: راجع بيانات الوحدة ثم أعد المحاولة.',
 'The certificate request could not be made, so nothing was requested: check the unit''s data, then try again.'),
('ZatcaCertNotIssued', 0, 'لم تُصدر هيئة الزكاة والضريبة والجمارك الشهادة:', 'The tax authority did not issue the certificate:'),
('ZatcaNoPrivateKey', 0, 'ليس لوحدة الفوترة الإلكترونية مفتاح خاص في هذه البيئة: اطلب شهادة الامتثال من نافذة الوحدة.',
 'The e-invoicing unit has no private key in this environment: request its compliance certificate in the unit''s window.'),
('ZatcaNeedUnitName', 0, 'اكتب اسم الوحدة: تُطلب الشهادة به.', 'Enter the unit''s name: the certificate is requested with it.'),
('ZatcaNeedVatNumber', 0, 'اكتب الرقم الضريبي: تُطلب الشهادة به.', 'Enter the VAT number: the certificate is requested with it.'),
('ZatcaNeedLatinName', 0, 'اكتب اسم الشركة بالإنجليزية: تُطلب الشهادة به.', 'Enter the company''s name in English: the certificate is requested with it.'),
('ZatcaNeedLatinAddress', 0, 'اكتب عنوان الفرع بالإنجليزية: تُطلب الشهادة به.', 'Enter the branch''s address in English: the certificate is requested with it.'),
('ZatcaNeedLatinActivity', 0, 'اكتب نشاط الشركة بالإنجليزية: تُطلب الشهادة به.', 'Enter the company''s activity in English: the certificate is requested with it.'),
('ZatcaNeedProductKey', 0, 'اكتب مفتاح منتج الوحدة (الرقم التسلسلي): تُطلب الشهادة به.', 'Enter the unit''s product key (serial number): the certificate is requested with it.'),
('ZatcaNeedSellerAddress', 0, 'أكمل العنوان الوطني للوحدة: %s. تطلبه قواعد هيئة الزكاة والضريبة والجمارك في كل فاتورة توقّعها الوحدة.',
 'Complete the unit''s national address: %s. The tax authority''s rules ask for it on every invoice the unit signs.');

-- A suspended unit, a sale whose e-invoice could not be made, the certificate requests and
-- the compliance check said in words (the authority's or the connection's own words in
-- brackets), a save that waits for the clearance, and what "send all" did.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ZatcaUnitPaused', 0,
 'وحدة الفوترة الإلكترونية لهذه المحطة معلّقة ("تعليق العمل" في إعداداتها): لا يوقَّع شيء ولا يُرسل حتى يُلغى التعليق. تنتظر المستندات في نافذة المستندات غير المرسلة.',
 'The e-invoicing unit of this workstation is suspended ("Suspend work" in its settings): nothing is signed or sent until that is cleared. The documents wait in the window Documents not Sent.'),
('NotifyZatcaNotStored', 0,
 'لم تُحفظ الفاتورة: تعذر إنشاء فاتورتها الإلكترونية.\n%s\nلمواصلة البيع إلى أن يُصلح ذلك، ضع علامة على "تعليق العمل" في إعدادات وحدة الفوترة الإلكترونية لهذه المحطة: تُحفظ المبيعات عندئذ بلا فاتورة إلكترونية، وتُرسل من نافذة المستندات غير المرسلة بعد إلغاء التعليق.',
 'The sale is not saved: its e-invoice could not be made.\n%s\nTo keep selling until this is mended, tick "Suspend work" in the settings of this workstation''s e-invoicing unit: sales are then saved without their e-invoice and sent from the window Documents not Sent once the suspension is cleared.'),
('ZatcaCertRefused', 0, 'لم تُصدر هيئة الزكاة والضريبة والجمارك الشهادة', 'The tax authority did not issue the certificate'),
('ZatcaCertNoAnswer', 0, 'لم يصل رد من هيئة الزكاة والضريبة والجمارك، فلم تصدر الشهادة',
 'No answer came from the tax authority, so no certificate was issued'),
('ZatcaCertCheckLine', 0, 'تأكد من اتصال هذا الجهاز بالإنترنت، ثم أعد المحاولة.',
 'Check this computer''s connection to the internet, then try again.'),
('ZatcaCertCheckOtp', 0,
 'تأكد من رمز التحقق (OTP)، واطلب رمزاً جديداً من بوابة فاتورة إن مضت عليه ساعة، وراجع بيانات الوحدة، ثم أعد المحاولة.',
 'Check the one-time password (a new one from the Fatoora portal if it is older than an hour) and the unit''s data, then try again.'),
('ZatcaCertCheckSteps', 0, 'تأكد من اجتياز الوحدة فحوص الامتثال في هذه البيئة، ثم أعد المحاولة.',
 'Check that the unit passed its compliance checks in this environment, then try again.'),
('ZatcaCheckFailed', 0, 'لم يجتز فحص الامتثال لدى هيئة الزكاة والضريبة والجمارك هذه الفاتورة',
 'The tax authority''s compliance check did not pass the invoice'),
('ZatcaWaitClearance', 0, 'بانتظار اعتماد هيئة الزكاة والضريبة والجمارك للفاتورة...',
 'Waiting for the tax authority to clear the invoice...'),
('ZatcaSendAllDone', 0, 'إرسال الكل: أُرسلت %s، ولم تُرسل %s.', 'Send all: %s sent, %s not sent.');

-- A sale's e-invoice that the authority refused after the sale was saved, on the sales windows'
-- status line; every refused e-invoice of the branch in the main window until the window
-- Documents not Sent has shown it (also at the next log-in): the sale, or how many and which,
-- and where to look. The year close names the sales of the period whose e-invoices were not
-- made or not sent: once closed, no one works in the period. (One statement: each start runs
-- this text.)
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ZatcaTillRefused', 0, 'رفضت هيئة الزكاة والضريبة والجمارك الفاتورة الإلكترونية للبيع %s (راجع نافذة المستندات غير المرسلة): %s',
 'The tax authority refused the e-invoice of sale %s (see the window Documents not Sent): %s'),
('ZatcaRefusedNotice', 0, 'رفضت هيئة الزكاة والضريبة والجمارك الفاتورة الإلكترونية للبيع %s. أسباب الرفض في نافذة المستندات غير المرسلة (الضريبة والفوترة > المستندات غير المرسلة).',
 'The tax authority refused the e-invoice of sale %s. Its reasons are in the window Documents not Sent (VAT and E-invoicing > Documents not Sent).'),
('ZatcaRefusedNoticeMany', 0, 'رفضت هيئة الزكاة والضريبة والجمارك الفواتير الإلكترونية لـ %s من المبيعات: %s. أسباب الرفض في نافذة المستندات غير المرسلة (الضريبة والفوترة > المستندات غير المرسلة).',
 'The tax authority refused the e-invoices of %s sales: %s. Their reasons are in the window Documents not Sent (VAT and E-invoicing > Documents not Sent).'),
('ZatcaOpenNotSent', 0, 'المستندات غير المرسلة', 'Documents not Sent'),
('CloseSaleKept', 0, '%1 %2 (%3): حُفظ أثناء تعليق وحدة الفوترة الإلكترونية، ولم تُنشأ فاتورته الإلكترونية بعد',
 '%1 %2 (%3): kept while the e-invoicing unit was suspended, its e-invoice not made yet'),
('CloseSaleNotSent', 0, '%1 %2 (%3): فاتورته الإلكترونية بانتظار الإرسال إلى هيئة الزكاة والضريبة والجمارك',
 '%1 %2 (%3): its e-invoice waits to be sent to the tax authority'),
('NotifyZatcaDatedAhead', 0,
 'لم يُحفظ البيع: تاريخه %s، بعد اليوم (%s)، وترفض هيئة الزكاة والضريبة والجمارك فاتورة إلكترونية مؤرخة بعد يوم إنشائها. أرّخه باليوم؛ وحيث تبدأ هذه الفترة بعد اليوم (سنة أُقفلت قبل نهايتها) تُنشأ المبيعات بفواتيرها الإلكترونية ابتداء من أول يوم فيها.',
 'The sale is not saved: it is dated %s, after today (%s), and the tax authority refuses an e-invoice dated after the day it is made. Date it today; where this period begins after today (a year closed before its end), sales with e-invoices are made from its first day on.'),
('ZatcaSaleKept', 0,
 'حُفظ البيع %s بلا فاتورته الإلكترونية: وحدة الفوترة الإلكترونية معلّقة ("تعليق العمل" في إعداداتها)؛ تُنشأ الفاتورة الإلكترونية وتُرسل بعد إلغاء التعليق.',
 'Sale %s is saved without its e-invoice: the e-invoicing unit is suspended ("Suspend work" in its settings); the e-invoice is made and sent once that is cleared.'),
('ZatcaClosedPeriodSale', 0,
 'هذا البيع من الفترة المقفلة "%s": تُنشأ فاتورته الإلكترونية وتُرسل هناك، في سلسلة الوحدة الواحدة. سجّل الدخول إلى تلك الفترة، وألغِ "تعليق العمل" في إعدادات وحدتها إن كان محددا، ثم أرسله من نافذة المستندات غير المرسلة فيها.',
 'This sale belongs to the closed period "%s": its e-invoice is made and sent there, in the unit''s one chain. Log in to that period, clear "Suspend work" in its unit''s settings where it is ticked, and send it from its Documents not Sent.'),
('ZatcaClosedPeriodNotice', 0,
 'تحوي الفترة المقفلة "%s" عدد %s من المبيعات بلا فاتورة إلكترونية قبلتها هيئة الزكاة والضريبة والجمارك (محفوظة أو بانتظار الإرسال أو مرفوضة): %s. تُنشأ فواتيرها الإلكترونية وتُرسل من تلك الفترة: سجّل الدخول إليها، وألغِ "تعليق العمل" في إعدادات وحدتها إن كان محددا، ثم أرسلها من نافذة المستندات غير المرسلة فيها.',
 'The closed period "%s" holds %s sales without an e-invoice the tax authority accepted (kept, waiting or refused): %s. Their e-invoices are made and sent from that period: log in to it, clear "Suspend work" in its unit''s settings where it is ticked, and send them from its Documents not Sent.'),
('CloseSaleRefused', 0, '%1 %2 (%3): رفضت هيئة الزكاة والضريبة والجمارك فاتورته الإلكترونية',
 '%1 %2 (%3): the tax authority refused its e-invoice');

-- A standard invoice whose buyer lacks what the authority's rules ask of its address: the
-- customer, what its national address lacks, and where to fill it in.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyZatcaBuyerAddress', 0,
 'لم تُحفظ الفاتورة: تحمل الفاتورة الضريبية العنوان الوطني للمشتري، وينقص العنوانَ الوطني للعميل "%s": %s. أكمله من المبيعات > العملاء، "تفاصيل العنوان" للعميل، ثم احفظ مرة أخرى.',
 'The invoice is not saved: a standard tax invoice carries the buyer''s national address, and the national address of the customer "%s" lacks: %s. Fill it in under Sales > Customers, the customer''s "Address details", then save again.');
