-- General messages (window id 0) named by the code that had no text of their own: a refusal
-- says, in the user's language, what is missing and where to set it. INSERT IGNORE keeps
-- texts a company has already edited; the start-up step "TAdmin_FrmMessages.UpgradeMessageTexts"
-- adds them to an existing company.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoDocSalesman', 0,
 'لا يوجد مندوب لهذه الفاتورة. أضف مندوباً من المبيعات > الأكواد الأساسية > المندوبون، ثم اختره للمستخدم من الإعدادات > المستخدمون > المستخدمون (مندوبو المستخدم).',
 'This invoice has no salesman. Add one under Sales > Basic Codes > Salesmen, then give it to the user under Settings > Users > Users (the user''s salesmen).'),
('NoDocCashier', 0,
 'لا يوجد كاشير لهذه الفاتورة. أضف كاشيراً من نقاط البيع > الكاشيرات، ثم اختره للمستخدم من الإعدادات > المستخدمون > المستخدمون (كاشيرات المستخدم).',
 'This invoice has no cashier. Add one under Point of Sale > Cashiers, then give it to the user under Settings > Users > Users (the user''s cashiers).');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoUserStore', 0,
 'لا يوجد مستودع مسموح لك بالعمل فيه. أضف مستودعاً من المخازن > المخازن، وحدد مستودعات المستخدم من الإعدادات > المستخدمون > المستخدمون.',
 'You may work in no store. Add a store under Stores > Stores and give it to the user under Settings > Users > Users (the user''s stores).'),
('NoUserSafe', 0,
 'لا توجد خزينة مسموح لك بالعمل فيها. أضف خزينة من الخزائن > البيانات الأساسية > الخزائن، وحدد خزائن المستخدم من الإعدادات > المستخدمون > المستخدمون.',
 'You may work with no safe. Add a safe under Safes > Basic Data > Safes and give it to the user under Settings > Users > Users (the user''s safes).'),
('NoUserBank', 0,
 'لا يوجد حساب بنكي مسموح لك بالعمل فيه. أضف حساباً من البنوك > الحسابات البنكية، وحدد حسابات المستخدم من الإعدادات > المستخدمون > المستخدمون.',
 'You may work with no bank account. Add one under Banks > Bank Accounts and give it to the user under Settings > Users > Users (the user''s bank accounts).');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('PaySettingsWhere', 0, 'حددها من الإعدادات > إعدادات الشركة > خزائن الدفع.',
 'Set them under Settings > Company Settings > Payment Safes.');

-- A search that found one record says so in the singular ("ItmSearchCount" says "%d records
-- found").
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ItmSearchCountOne', 0, 'تم العثور على نتيجة واحدة', '1 record found');

-- What the safes' windows and the day's approval lack when there is nothing to choose.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('BranchHasNoSafe', 0, 'لا توجد خزينة أو حساب بنكي في الفرع لاستلام المبالغ.', 'The branch has no safe or bank account to receive the money.'),
('BranchSafeWhere', 0, 'أضفها من الخزائن > البيانات الأساسية > الخزائن.', 'Add one under Safes > Basic Data > Safes.'),
('MsgChooseSafeRow', 0, 'اختر الخزينة المراد حذفها من القائمة', 'Choose the safe to delete in the list'),
('MsgChooseBankRow', 0, 'اختر الحساب البنكي المراد حذفه من القائمة', 'Choose the bank account to delete in the list');

-- The banks' opening balances of a company that has no bank account yet.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NoBankAccountYet', 0,
 'لا يوجد حساب بنكي بعد. أنشئه من البنوك > الحسابات البنكية: أدخل رقم البنك واسمه واحفظه، ثم اضغط إضافة حساب. بعدها يُدخل رصيده الافتتاحي هنا.',
 'There is no bank account yet. Make one under Banks > Bank Accounts: type the bank''s code and names and save it, then press Add account. Its opening balance is then typed here.');

-- A bank account and its ledger account: "Add account" on a bank not saved yet, a ledger code
-- typed that takes no entries, and an account saved without one while the ledger is linked.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('BankSaveFirst', 0, 'أدخل رقم البنك واسمه واحفظه أولاً، ثم أضف حساباته.',
 'Type the bank''s code and name and save it first, then add its accounts.'),
('AccCodeNotUsable', 0, '%1: الحساب %2 حساب رئيسي، أو حساب يحتفظ به النظام، ولا تسجل عليه قيود. أدخل رقم أحد حساباته الفرعية، أو اختره بالزر المجاور للمربع.',
 '%1: the account %2 is a main account, or one the system keeps, and takes no entries. Type the code of one of its sub-accounts, or choose one with the button beside the box.'),
('BankAccNoLedger', 0, 'الحسابات مربوطة بباقي الأنظمة: يلزم لهذا الحساب البنكي حسابه في دليل الحسابات. أدخل رقم الحساب، أو اختره بالزر المجاور للمربع.',
 'The ledger is linked with the other areas: this bank account needs its ledger account. Type the account''s code, or choose it with the button beside the box.');

-- Windows that wait for the opening balances to be ended: a greyed entry, and each stage's
-- end, say which stages are still open and where they are ended (%1: the menu path).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('StartUpWaitsFor', 0, 'تُفتح بعد إنهاء أرصدة أول المدة هذه: %1.', 'Opens once these opening balances are ended: %1.'),
('StartUpStillOpen', 0, 'ما زال يلزم إنهاء: %1. تبقى النوافذ التي تنتظرها غير متاحة حتى ذلك الحين.',
 'Still to be ended: %1. The windows that wait for them stay greyed until then.');

-- A voucher whose other side is a safe or bank account; a hand entry on a safe's account.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifySafeAccountInEntry', 0,
 'الحساب %s هو حساب خزينة أو حساب بنكي في الدليل: قيد يدوي عليه يغير الحساب ولا يغير رصيد الخزينة نفسها. سجّل المبالغ الداخلة إلى الخزينة أو الخارجة منها بسند قبض أو سند صرف (الخزائن > سند قبض / سند صرف، والجهة الأخرى حساب من الدليل).',
 'The account %s is the ledger account of a safe or bank account: a hand entry on it moves the ledger but not the safe''s own balance. Record money into or out of a safe with a receipt or payment voucher (Safes > Receipt Voucher / Payment Voucher, the other side a ledger account).'),
('NotifyOtherSideIsSafe', 0,
 'الجهة الأخرى خزينة أو حساب بنكي: السند يحرك خزينته فقط ولا يتغير رصيد الأخرى. حوّل المبالغ بين الخزائن والحسابات البنكية من الخزائن > تحويل بين الخزائن، فهو يسجل الطرفين.',
 'The other side is a safe or bank account: a voucher moves its own safe only, and the other one''s balance would not follow. Move money between safes and bank accounts with Safes > Safe Transfer, which records both sides.');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DayNotApproved', 0, 'لم يتم اعتماد اليوم، ولم يتغير شيء.', 'The day was not approved; nothing was changed.');

-- A document dated before a period that a year close opened.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ErrDateBeforePeriod', 0,
 'تاريخ المستند %s قبل بداية هذه الفترة (%s) ولم يُحفظ. مستندات ذلك التاريخ تخص الفترة المغلقة في قاعدة البيانات %s: اختر تاريخاً من الفترة الحالية.',
 'The document''s date %s is before the start of this period (%s); it was not saved. Documents of that date belong to the closed period in the database %s: choose a date of this period.');

-- Safe Transfer pressed without an amount (as after a transfer, which clears it).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('MsgTransferNoAmount', 0, 'أدخل المبلغ المراد تحويله', 'Type the amount to transfer');

-- A store saved with its Arabic name only.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('StoreNameLFallsBack', 0,
 'ليس للمستودع اسم لاتيني: تُظهر القوائم والمطبوعات الإنجليزية اسمه العربي. أدخل اسماً لاتينياً ليكون له اسمه.',
 'The store has no Latin name: the English lists and printouts show its Arabic name. Type a Latin name to give it one.');

-- A report asked for a day before a period that a year close opened.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('RepDateBeforePeriod', 0,
 'التاريخ %1 قبل بداية هذه الفترة (%2): أرقامه في الفترة المغلقة بقاعدة البيانات %3. ادخل إليها لعرضها، أو اختر تاريخاً من الفترة الحالية.',
 'The date %1 is before the start of this period (%2): its figures are in the closed period''s database %3. Log in to that database to see them, or choose a date of this period.');

-- The sales module's refusals and questions (values in "%s" and "%d" places, in order).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CustNotify', 0, 'اختر العميل قبل الحفظ.', 'Choose the customer before saving.'),
('NoDebtCust', 0, 'لا يبيع الفرع بالآجل لعميله النقدي. اختر عميلاً آخر أو استلم المبلغ كاملاً.',
 'The branch does not sell on credit to its cash customer. Choose another customer or take the whole amount.'),
('PmNotify', 0, 'هذا النوع من الفواتير يُدفع كاملاً: المدفوع أقل من المبلغ المستحق.',
 'This kind of invoice is paid in full: the payments are less than the amount due.'),
('PmDay', 0,
 'الفاتورة الآجلة تحتاج تاريخ استحقاق بعد تاريخ الفاتورة. شروط العميل %s تسمح بـ %d يوماً من الآجل: اختر تاريخ الاستحقاق في حدودها، أو غيّر أيام السماح للعميل من المبيعات > العملاء.',
 'A credit invoice needs a due date after the invoice date. The terms of the customer %s allow %d days of credit: set the due date within them, or change the customer''s allowance days under Sales > Customers.'),
('PmDayMan', 0,
 'الفاتورة الآجلة تحتاج تاريخ استحقاق بعد تاريخ الفاتورة. هذا النوع من الفواتير يأخذ شروط المندوب %s، وهي تسمح بـ %d يوماً من الآجل: اختر تاريخ الاستحقاق في حدودها، أو غيّر أيام السماح للمندوب من المبيعات > الأكواد الأساسية > المندوبون.',
 'A credit invoice needs a due date after the invoice date. This kind of invoice takes the terms of the salesman %s, which allow %d days of credit: set the due date within them, or change the salesman''s allowance days under Sales > Basic Codes > Salesmen.'),
('NotAllowPeriod', 0,
 'تاريخ الاستحقاق %s بعد %s، آخر تاريخ تسمح به شروط العميل %s (%d يوماً من تاريخ الفاتورة). اختر تاريخ استحقاق حتى ذلك اليوم، أو غيّر أيام السماح للعميل من المبيعات > العملاء.',
 'The due date %s is after %s, the last date the terms of the customer %s allow (%d days from the invoice date). Set the due date on or before that day, or change the customer''s allowance days under Sales > Customers.'),
('NotAllowPeriodMan', 0,
 'تاريخ الاستحقاق %s بعد %s، آخر تاريخ تسمح به شروط المندوب %s التي يأخذها هذا النوع من الفواتير (%d يوماً من تاريخ الفاتورة). اختر تاريخ استحقاق حتى ذلك اليوم، أو غيّر أيام السماح للمندوب من المبيعات > الأكواد الأساسية > المندوبون.',
 'The due date %s is after %s, the last date the terms of the salesman %s allow, which this kind of invoice takes (%d days from the invoice date). Set the due date on or before that day, or change the salesman''s allowance days under Sales > Basic Codes > Salesmen.'),
('InvDiscountLimit1', 0, 'الخصم أكبر من نسبة الخصم المسموحة للعميل، ونوع المستند لا يسمح بتجاوزها.',
 'The discount is above the customer''s discount percent, and this document type does not allow more.'),
('InvDiscountLimit2', 0, 'الخصم أكبر من نسبة الخصم المسموحة للعميل. هل تقبله؟',
 'The discount is above the customer''s discount percent. Accept it?'),
('InvOverCreditLimit', 0, '%s هل تحفظ الفاتورة رغم تجاوز حد الائتمان؟',
 '%s Save the invoice although it goes past the credit limit?'),
('PricLimit', 0,
 'السعر %s أقل من أقل سعر مسموح به لهذا العميل %s، سعر "أدنى قائمة أسعار" في بطاقة العميل. للبيع بأقل منه اختر قائمة أدنى في "أدنى قائمة أسعار" للعميل من المبيعات > العملاء، أو فعّل "السماح بتجاوز أسعار البيع" من الإعدادات > خيارات البرنامج > إعدادات المبيعات > حدود البيع.',
 'The price %s is below the lowest price allowed to this customer, %s, the price of the "Lowest price list" in the customer''s card. To sell below it, choose a lower list in the customer''s "Lowest price list" under Sales > Customers, or tick "Allow going past the sale prices" under Settings > Options > Sales settings > Sale limits.'),
('SalesVatInPriceOn', 0,
 'سيصبح سعر بيع كل صنف سعراً شاملاً للضريبة: تُستخرج الضريبة من السعر ولا تضاف إليه. هل تريد المتابعة؟',
 'Every item''s sale price becomes a price with VAT: the VAT is taken out of the price instead of added to it. Go on?'),
('SalesVatInPriceOff', 0,
 'سيصبح سعر بيع كل صنف سعراً غير شامل للضريبة: تضاف الضريبة إلى السعر. هل تريد المتابعة؟',
 'Every item''s sale price becomes a price without VAT: the VAT is added to the price. Go on?'),
('NotifySaleFractRound', 0, 'لا يمكن أخذ المبلغ المكتوب: يجب أن يقل عن المبلغ المستحق بأقل من واحد صحيح.',
 'The amount typed cannot be taken: it must be below the amount due by less than one.'),
('NotifySaleReservedQty', 0, 'الكمية محجوزة لمستندات أخرى.', 'The quantity is reserved for other documents.'),
('NotifySalePymentExceeded', 0, 'المدفوع أكبر من المبلغ المستحق.', 'The payments are more than the amount due.'),
('ItemFrozen', 0, 'الصنف مجمّد ولا يباع؛ ألغِ تجميده من المبيعات > حدود البيع > تجميد الأصناف.',
 'The item is frozen and is not sold; unfreeze it under Sales > Sales Limits > Freeze Items.'),
('CustomerFrozen', 0, 'العميل مجمّد ولا يتعامل معه؛ ألغِ تجميده من المبيعات > حدود البيع > تجميد العملاء.',
 'The customer is frozen and cannot be used; unfreeze the customer under Sales > Sales Limits > Freeze Customers.'),
('MsgDueAfterFractRound', 0, 'المبلغ المستحق بعد تقريب الكسر', 'Amount due after rounding the fraction'),
('AskPrint', 0, 'هل تريد الطباعة؟', 'Do you want to print?'),
('NotifyNoSupplier', 0, 'اختر المورد قبل الحفظ.', 'Choose the supplier before saving.');

-- Other texts the windows and engines name.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('Error', 0, 'تعذر إتمام العملية.', 'The operation could not be done.'),
('MsgBackup', 0, 'جاري عمل نسخة احتياطية', 'Making a backup'),
('NotifyNotifySafeNotFound', 0, 'الخزينة غير موجودة', 'The safe was not found'),
('PostMsg05', 0, 'مستندات الخزينة أو البنك : %S', 'Documents of safe or bank : %S');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('VatMixed', 0, 'متعددة', 'Mixed');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DocSaveBeforePrint', 0, 'احفظ المستند أولاً؛ يُطبع المستند كما حُفظ.',
 'Save the document first; a document prints as it was saved.'),
('NoDocLayout', 0,
 'لا يوجد تنسيق طباعة لهذا النوع من المستندات. أضف تنسيقاً من الإعدادات > إعدادات المستندات > إعدادات الطباعة، ثم اختره تصميماً للطباعة في النوع من الإعدادات > إعدادات المستندات > إعدادات المستندات.',
 'This kind of document has no print layout. Add one under Settings > Document Settings > Print Settings, then choose it as the print design of the document type under Settings > Document Settings > Document Settings.');

-- Codes a user types or scans are kept once: the refusal names the code and who holds it.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ErrItemCodeUsed', 0, 'رمز الصنف "%s" مستخدم للصنف "%s".', 'The item code "%s" is already used by the item "%s".'),
('ErrBarcodeUsedBy', 0, 'الباركود "%s" مستخدم للصنف "%s".', 'The barcode "%s" is already used by the item "%s".'),
('ItemImportCodeSkipped', 0, 'الرمز مستخدم للصنف "%s"، لم يُستورد السطر', 'the code is already used by the item "%s"; the row was skipped'),
('PartyImportCodeSkipped', 0, 'الكود مستخدم لـ "%s"، لم يُستورد السطر', 'the code is already used by "%s"; the line was skipped'),
('ImportLineNo', 0, 'السطر %1:', 'Line %1:'),
('ImportCounts', 0, 'الأسطر المقروءة: %1، المحفوظة: %2، المرفوضة: %3', 'Lines read: %1, stored: %2, refused: %3'),
('ImportNotAnAmount', 0, '"%1" ليس مبلغاً واحداً في "%2" (الفاصلة العشرية "%3")', '"%1" is not one amount in "%2" (decimal separator "%3")'),
('ImportNegativeAmount', 0, '"%1" لا يقبل قيمة أقل من صفر (%2)', '"%1" may not be below zero (%2)'),
('ImportNoNameA', 0, 'الاسم العربي فارغ', 'the Arabic name is empty'),
('ImportNotOneAmount', 0, '"%1" ليس مبلغاً واحداً', '"%1" is not one amount'),
('ImportBadVatNo', 0, 'الرقم الضريبي "%1" ليس 15 رقماً تبدأ وتنتهي بالرقم 3', 'the VAT number "%1" is not 15 digits beginning and ending with 3'),
('ImportNoBranch', 0, 'لا يوجد فرع باسم "%1"', 'no branch is named "%1"'),
('ImportStartupEnded', 0, 'تم إنهاء أرصدة أول المدة (قائمة أرصدة أول المدة): لم يعد الرصيد %1 رصيد أول مدة؛ لم يُحفظ السطر',
 'the opening balances were ended (Opening Balances menu): the balance %1 can no longer be an opening balance; the line was not stored'),
('ImportBalancesEnded', 0, 'تم إنهاء أرصدة أول المدة (قائمة أرصدة أول المدة): لم يتغير أي رصيد',
 'The opening balances were ended (Opening Balances menu): no balance was changed'),
('ImportNoPartyCode', 0, 'لا يوجد عميل أو مورد بهذا الكود', 'No party has this code'),
('NewDbNoAdminName', 0, 'اكتب اسم المستخدم لمدير النظام في الشركة.', 'Type the user name of the company''s administrator.'),
('NewDbPassDiffer', 0, 'كلمتا المرور مختلفتان: اكتب كلمة المرور نفسها مرتين، أو اتركهما فارغتين لتُنشأ واحدة.',
 'The two passwords differ: type the same password twice, or leave both empty to have one made.'),
('StartUpNotCarried', 0, 'تم إنهاء أرصدة أول المدة للحسابات قبل هذه: بقيت أرصدة العملاء أو الموردين في بطاقاتهم ولم تصل إلى حساباتهم في دليل الحسابات. أدخلها بقيد يومية.',
 'The accounts'' opening balances were ended before these: the parties'' opening balances stay on their cards and did not reach their ledger accounts. Enter them in a journal entry.'),
('UserNoPassword', 0, 'المستخدم الجديد "%1" بلا كلمة مرور: اكتب له كلمة مرور ثم احفظ.',
 'The new user "%1" has no password: type one for it, then save.'),
('NewDbAdminFailed', 0, 'أُنشئت الشركة، ولكن تعذر حفظ مدير النظام فيها: أنشئ الشركة مرة أخرى باسم مستخدم آخر.',
 'The company was made, but its administrator could not be stored: make the company again with another user name.'),
('NewDbReady', 0, 'الشركة "%1" جاهزة. للدخول إليها سجّل الخروج (ملف > تسجيل خروج) واختر "%1" في نافذة الدخول، ثم ادخل باسم "%2".',
 'The company "%1" is ready. To enter it, log off (File > Log Off) and choose "%1" in the log-in window, then log in as "%2".'),
('NewDbMadePassword', 0, 'كلمة المرور هي %1 -- اكتبها: لن تظهر إلا هذه المرة؛ ويمكن تغييرها لاحقاً من الإعدادات > المستخدمون > تغيير بيانات الدخول.',
 'Its password is %1 -- write it down: it is shown only this once; change it later under Settings > Users > Change Login Data.'),
('NewDbAskVatInPrice', 0, 'حدد هل أسعار البيع التي ستكتبها شاملة الضريبة: اختر نعم أو لا تحت السؤال.',
 'Say whether the sale prices you will type include VAT: choose Yes or No under the question.'),
('NewDbSetUpNotStored', 0, 'أُنشئت الشركة، ولكن تعذر حفظ ما كتبته لها (مدير النظام، اسمها ورقمها الضريبي، إجابتك عن شمول أسعار البيع للضريبة): أنشئ الشركة مرة أخرى.',
 'The company was made, but what you typed for it (its administrator, its name and VAT number, your answer on VAT in the sale prices) could not be stored: make the company again.'),
('NewDbNoSellerName', 0, 'اكتب اسم الشركة كما تظهره فواتيرها الضريبية: بالعربي أو باللاتيني أو بهما.',
 'Type the company''s name as its tax invoices show it: in Arabic, in Latin letters, or both.'),
('ImportPricesWithVat', 0, 'تُقرأ أسعار البيع في الملف أسعاراً شاملة الضريبة (أسعار الرفوف)، لأن "سعر البيع شامل الضريبة" مفعّل في الإعدادات > خيارات البرنامج > اعدادات ضريبة القيمة المضافة.',
 'The file''s sale prices are read as prices with VAT (shelf prices), as "The sale price includes the tax" is ticked under Settings > Options > VAT settings.'),
('ImportPricesWithoutVat', 0, 'تُقرأ أسعار البيع في الملف أسعاراً غير شاملة الضريبة: تضاف إليها الضريبة عند البيع. إن كانت أسعار رفوف شاملة الضريبة ففعّل "سعر البيع شامل الضريبة" في الإعدادات > خيارات البرنامج > اعدادات ضريبة القيمة المضافة قبل الاستيراد.',
 'The file''s sale prices are read as prices before VAT: VAT is added to them at sale. If they are shelf prices with VAT, tick "The sale price includes the tax" under Settings > Options > VAT settings before importing.'),
('ImportBarcodeUsed', 0, 'الباركود "%1" مستخدم بالفعل؛ لم يُحفظ السطر', 'the barcode "%1" is already used; the row was not stored'),
('UniqueKindItem', 0, 'رمز الصنف', 'Item code'),
('UniqueKindBarcode', 0, 'الباركود', 'Barcode'),
('UniqueKindCustomer', 0, 'كود العميل', 'Customer code'),
('UniqueKindSupplier', 0, 'كود المورد', 'Supplier code'),
('UniqueCodesDuplicated', 0,
 'هذه الأكواد مستخدمة أكثر من مرة. أعط كل سجل كوداً خاصاً به (من شاشة الأصناف أو العملاء أو الموردين)؛ حتى ذلك الحين يمكن حفظ الكود مرتين:',
 'These codes are used more than once. Give each record a code of its own (in the items, customers or suppliers window); until then a code can be saved twice:');

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ErrAccCodeUsed', 0, 'رمز الحساب "%s" مستخدم للحساب "%s". أعد تحميل الدليل لترى الحسابات المحفوظة في الأثناء.',
 'The account code "%s" is already used by the account "%s". Reload the chart to see the accounts saved meanwhile.');

-- Why Save, Delete and Import do nothing on a document that opens read-only.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DocReadOnlyPosted', 0,
 'هذا المستند معتمد أو مرحّل، لذلك يُفتح للقراءة فقط ولا يمكن حفظه أو حذفه. سجّل أي تصحيح في مستند جديد (مرتجع أو إشعار أو سند).',
 'This document has been approved or posted, so it opens read-only: it cannot be saved or deleted. Record a correction as a new document (a return, a note or a voucher).'),
('DocReadOnly', 0,
 'هذا المستند مفتوح للقراءة فقط في هذه النافذة، ولا يمكن حفظه أو حذفه منها.',
 'This document is open read-only in this window: it cannot be saved or deleted here.');

-- A voucher saved with no amount.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyVoucherNoAmount', 0, 'أدخل مبلغ السند: لا يُحفظ سند بمبلغ صفر.',
 'Enter the voucher''s amount: a voucher of zero is not saved.');

-- The report designer: closing with changes that are not saved asks to save them, and a
-- save says where the design went.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('MsgDesignUnsaved', 0,
 'لم تحفظ التغييرات على هذا التصميم. هل تحفظها قبل الإغلاق؟ نعم تحفظها، ولا تغلق بدونها، وإلغاء يعود إلى التصميم.',
 'The changes to this design are not saved. Save them before closing? Yes saves them, No closes without them, Cancel goes back to the design.'),
('MsgLayoutStoredAt', 0, 'تم حفظ التنسيق الساعة %1.', 'The layout was stored at %1.'),
('MsgDesignSavedToFile', 0, 'تم الحفظ في الملف %1.', 'Saved to the file %1.');

-- A sale past a credit limit says whose limit applies (the customer's card, or the terms of
-- the salesman the kind of invoice takes), what the customer would owe, that the invoice was
-- not saved and what allows it; where the setting allows it, the question says the same.
-- A company that kept the first question, which named nothing, gets the new one.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CustLimitOwn', 0,
 'حد الائتمان للعميل %s هو %s (بطاقته في المبيعات > العملاء)، ومع هذه الفاتورة يصبح عليه %s.',
 'The credit limit of the customer %s is %s (the card under Sales > Customers); with this invoice the customer would owe %s.'),
('CustLimitMan', 0,
 'هذا النوع من الفواتير يأخذ شروط المندوب %s، فيطبق حد الائتمان الخاص به %s (من المبيعات > الأكواد الأساسية > المندوبون) لا حد بطاقة العميل (%s). ومع هذه الفاتورة يصبح على العميل %s %s.',
 'This kind of invoice takes the terms of the salesman %s, so his credit limit of %s applies (under Sales > Basic Codes > Salesmen), not the one in the customer''s card (%s). With this invoice the customer %s would owe %s.'),
('CustLimitNone', 0, 'بلا حد', 'no limit'),
('CustLimitNotSaved', 0,
 'لم تحفظ الفاتورة. للبيع بما يتجاوز حد الائتمان فعّل "السماح بتجاوز حد ائتمان العميل" من الإعدادات > خيارات البرنامج > إعدادات المبيعات > حدود البيع.',
 'The invoice was not saved. To sell past a credit limit, tick "Allow going past a customer''s credit limit" under Settings > Options > Sales settings > Sale limits.');
UPDATE admn_msgs SET MsgTextA = '%s هل تحفظ الفاتورة رغم تجاوز حد الائتمان؟',
  MsgTextL = '%s Save the invoice although it goes past the credit limit?'
 WHERE MsgId = 'InvOverCreditLimit' AND FormId = 0
   AND MsgTextL = 'The invoice goes past the customer''s credit limit. Save it anyway?';

-- A new document whose type Document Messages names queues its text messages, or says why
-- it could not (and that the document itself was saved).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('SmsDocNotQueued', 0, 'حُفظ المستند %1، ولكن لم تسجل رسالته القصيرة: %2',
 'The document %1 was saved, but its text message was not queued: %2'),
('SmsDocNoTemplate', 0,
 'قالب الرسالة %1 لهذا النوع من المستندات ليس من القوالب المتاحة في قاعدة بيانات الرسائل %2: اختر غيره من الرسائل القصيرة > إعدادات الرسائل > رسائل المستندات.',
 'the message template %1 of this kind of document is not among the usable templates of the SMS database %2: choose another under Short Messages > Message Settings > Document Messages.'),
('SmsDocNoPhone', 0, 'العميل %1 ليس له رقم هاتف في بطاقته: أضفه من المبيعات > العملاء.',
 'the customer %1 has no phone number in the card: add it under Sales > Customers.'),
('SmsDocRowRefused', 0, 'لم تقبل قاعدة بيانات الرسائل %1 الرسالة.', 'the SMS database %1 did not take the message.');

-- A date typed on a document whose type keeps the day it is issued on (the e-invoices).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DocDateFixed', 0, 'تحمل هذه الفاتورة تاريخ يوم إصدارها (الفوترة الإلكترونية)، فلا يمكن تغيير تاريخها.',
 'This invoice is dated the day it is issued (e-invoicing): its date cannot be changed.');

-- A date typed that is none (31 February, a year the calendar cannot hold): refused, the
-- date stays as it was.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DateTypedNotADate', 0, '"%s" ليس تاريخاً في التقويم المعروض: بقي التاريخ كما كان. اكتب اليوم والشهر والسنة كما تظهر.',
 '"%s" is not a date of the calendar shown: the date stays as it was. Type the day, month and year as they are shown.');

-- An imported row that gives a batch or an expiry date for an item that keeps none: the row
-- is refused and named, rather than its line stored without them.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ImportLineNoExpiry', 0, 'خطأ في السطر %1 : الملف يعطي الصنف %2 رقم تشغيلة أو تاريخ صلاحية، والصنف لا يحفظ تواريخ الصلاحية: اجعله دواءً أولاً ثم استورد سطره من جديد.',
 'Error at line %1 : The file gives the item %2 a batch or an expiry date, and the item keeps no expiry dates: mark it a medicine first, then import its row again.');

-- An imported row whose expiry date does not read as a date in the format chosen (31/13/2027):
-- the row is refused and named with the text, rather than its line stored without a date.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ImportLineBadExpiry', 0, 'خطأ في السطر %1 : تاريخ الصلاحية "%3" للصنف %2 ليس تاريخاً بتنسيق التاريخ المختار: صحح التاريخ في الملف أو اختر تنسيقه ثم استورد سطره من جديد.',
 'Error at line %1 : The expiry date "%3" of the item %2 is not a date in the date format chosen: correct the date in the file or choose its format, then import its row again.');

-- The pharmacy's batches: a line without one, one the store never received, one of another
-- expiry, one that holds less than the line takes, and the question before an expired batch
-- is bought or sold. The missing batch of earlier versions was "not valid"; a text a company
-- changed itself is left alone.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyBatchNotInStore', 0, 'التشغيلة %s للصنف %s لم تدخل هذا المستودع: راجع رقم التشغيلة على العبوة.',
 'The batch %s of the item %s was never received in this store: check the batch number on the pack.'),
('NotifyBatchOtherExpiry', 0, 'صلاحية التشغيلة %s للصنف %s في هذا المستودع تنتهي في %s: اكتب هذا التاريخ في السطر.',
 'The batch %s of the item %s expires on %s in this store: give the line that expiry date.'),
('NotifyBatchShort', 0, 'لم يبق من التشغيلة %s للصنف %s في هذا المستودع في تاريخ المستند إلا %s، والمستند يأخذ منها %s: قلل الكمية أو خذ الباقي من تشغيلة أخرى.',
 'The batch %s of the item %s holds only %s in this store on the document''s date, and the document takes %s of it: lower the quantity or take the rest from another batch.'),
('NotifyBatchNoExpiry', 0, 'تاريخ صلاحية التشغيلة %s للصنف %s غير موجود: اكتب التاريخ المطبوع على العبوة في عمود الصلاحية في السطر.',
 'The expiry date of the batch %s of the item %s is missing: type the date printed on the pack in the line''s expiry column.'),
('ConfirmExpiredBatches', 0, 'انتهت صلاحية هذه التشغيلات قبل تاريخ المستند: %s\\nهل تريد حفظ المستند بها رغم ذلك؟',
 'These batches expired before the document''s date: %s\\nSave the document with them anyway?');
-- The batch that holds too little also says how much the document takes; a text a company
-- changed itself is left alone.
UPDATE admn_msgs SET
  MsgTextA = 'لم يبق من التشغيلة %s للصنف %s في هذا المستودع في تاريخ المستند إلا %s، والمستند يأخذ منها %s: قلل الكمية أو خذ الباقي من تشغيلة أخرى.',
  MsgTextL = 'The batch %s of the item %s holds only %s in this store on the document''s date, and the document takes %s of it: lower the quantity or take the rest from another batch.'
 WHERE MsgId = 'NotifyBatchShort' AND FormId = 0
   AND MsgTextL = 'The batch %s of the item %s holds only %s in this store: lower the quantity or take the rest from another batch.';
UPDATE admn_msgs SET
  MsgTextA = 'رقم التشغيلة للصنف %s غير موجود: اكتبه في عمود التشغيلة في السطر.',
  MsgTextL = 'The batch number of the item %s is missing: type it in the line''s batch column.'
 WHERE MsgId = 'NotifyBadItemBatch' AND FormId = 0 AND MsgTextL = 'The batch number is not valid';

-- A medicine's international code typed that is no GTIN, a jewellery piece's karat that
-- gold does not have (or a piece with gold weight without one of gold's karats), and a
-- spectacle prescription's value that cannot be.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('GtinNotValid', 0, '"%s" ليس رقماً دولياً (GTIN): الرقم الدولي من 13 أو 14 خانة، آخرها خانة التحقق.',
 '"%s" is not a GTIN: a GTIN has 13 or 14 digits, the last of them its check digit.'),
('ErrKaratNotValid', 0, 'العيار "%s" غير موجود: العيار رقم لا يتجاوز 24.',
 'The karat "%s" does not exist: a karat is a number up to 24.'),
('OpticsValueOutOfRange', 0, 'قيمة %s "%s" لا يمكن أن تكون: تكون من %s إلى %s.',
 'The %s "%s" cannot be: it runs from %s to %s.'),
('ErrKaratOfGold', 0, 'للقطعة وزن ذهب وعيارها "%s" ليس من عيارات الذهب: اكتب أحد العيارات 24، 23، 22، 21، 20، 18، 15، 14، 12، 10، 9، 8.',
 'The piece has a gold weight and its karat "%s" is none of gold''s karats: give it one of 24, 23, 22, 21, 20, 18, 15, 14, 12, 10, 9 and 8.');

-- Refusals of sales and safes that showed only their error number.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyNoteWithoutText', 0, 'اكتب سبب الإشعار في الملاحظات: لا يُحفظ إشعار مدين أو دائن بلا سبب.',
 'Write the reason for the note in its notes: a debit or credit note is not saved without one.'),
('NotifyNoZatcaComponent', 0,
 'لا تُحفظ الفاتورة: هذه المحطة ملزمة بالفوترة الإلكترونية ولم يمكن تجهيز مكوّن الفوترة الإلكترونية. راجع إعدادات الفوترة الإلكترونية لهذه المحطة.',
 'The invoice is not saved: this workstation must issue e-invoices and its e-invoice component could not be made. Check this workstation''s e-invoice settings.'),
('NotifyStartUpSafeMissing', 0, 'الخزينة أو الحساب البنكي رقم %s غير موجود: لم يُسجَّل رصيده الافتتاحي.',
 'Safe or bank account %s does not exist: its opening balance was not recorded.');

-- An e-invoice unit saved under the name of another.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('EgsUnitNameUsed', 0, 'يوجد وحدة أخرى بهذا الاسم: اختر اسماً آخر لهذه الوحدة.',
 'Another unit has this name: give this one another name.');

-- A role saved, or one whose names or windows could not be saved.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('RuleNotSaved', 0, 'لم تُحفظ الصلاحية: ما عدّلته باقٍ في النافذة؛ احفظ مرة أخرى، أو اعرض الصلاحية من جديد إن حُذفت إحدى نوافذها.',
 'The role was not saved: what you changed is still in the window. Save again, or show the role again if one of its windows was removed.'),
('RuleSavedNextLogIn', 0, 'تم حفظ الصلاحية. يعمل مستخدمو هذه الصلاحية بالصلاحيات الجديدة من دخولهم التالي إلى البرنامج.',
 'The role is saved. Its users work with the changed rights from their next log-in.');

-- The year close's opening entry not made, for a reason the server did not give.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('YearCloseOpeningEntry', 0, 'تعذر عمل قيد الافتتاح للفترة الجديدة.',
 'The opening entry of the new period could not be made.');

-- An approval of a day that the database server refused.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DayNotApproved', 0, 'لم يُعتمد شيء: رفض خادم قاعدة البيانات الاعتماد. اعتمد مرة أخرى؛ وإن رُفض ثانية فكلام الخادم أدناه يبين ما يجب إصلاحه.',
 'Nothing was approved: the database server refused the approval. Approve again; the server''s words below say what to mend if it is refused again.');

-- A document the database server refused to save: said above the server's words.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DocNotSavedServer', 0, 'لم يُحفظ المستند: رفضه خادم قاعدة البيانات. ما زال في النافذة كما أدخلته؛ احفظه مرة أخرى بعد معالجة السبب المذكور أدناه.',
 'The document was not saved: the database server refused it. It is still in the window as you entered it; save it again once the reason below is mended.');

-- Work the server refused over a clash with another workstation's (a deadlock, a write
-- another server of a cluster took first), once the program's own retries did not settle it:
-- said above the server's words.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DbConcurrentChange', 0, 'غيّرت محطة عمل أخرى البيانات نفسها في اللحظة نفسها؛ لم يُحفظ شيء. احفظ مرة أخرى.',
 'Another workstation changed the same data at the same moment; nothing was saved. Save again.');

-- The refusal of a price below the customer's minimum of earlier versions named only the
-- company-wide option; it now names the customer's field first. A text a company changed
-- itself is left alone.
UPDATE admn_msgs SET
  MsgTextA = 'السعر %s أقل من أقل سعر مسموح به لهذا العميل %s، سعر "أدنى قائمة أسعار" في بطاقة العميل. للبيع بأقل منه اختر قائمة أدنى في "أدنى قائمة أسعار" للعميل من المبيعات > العملاء، أو فعّل "السماح بتجاوز أسعار البيع" من الإعدادات > خيارات البرنامج > إعدادات المبيعات > حدود البيع.',
  MsgTextL = 'The price %s is below the lowest price allowed to this customer, %s, the price of the "Lowest price list" in the customer''s card. To sell below it, choose a lower list in the customer''s "Lowest price list" under Sales > Customers, or tick "Allow going past the sale prices" under Settings > Options > Sales settings > Sale limits.'
 WHERE MsgId = 'PricLimit' AND FormId = 0
   AND MsgTextL IN ('The price %s is below the item''s minimum price %s in the customer''s price lists. To sell below it, tick "Allow going past the sale prices" in Options, on the Sale limits page',
                    'The price %s is below the lowest price allowed, %s. To sell below it, tick "Allow going past the sale prices" under Settings > Options > Sales settings > Sale limits.');

-- A card's code another record of its kind holds (a hidden system record too, such as the
-- cash supplier), refused before the save: %1 is the code's field as the window names it,
-- %2 the code.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CodeTaken', 0, '%1 "%2" مستخدم لسجل آخر من النوع نفسه (وتُحسب سجلات النظام المخفية): أدخل قيمة أخرى.',
 'The %1 "%2" is already used by another record of this kind (hidden system records count too): type another one.');

-- A code typed into a code box (a party, an account, an item) and left by any means that
-- nothing has: refused, the box keeps it. %1 is the box's field as the window labels it, %2
-- the code; CodeBoxField names a box without a label.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CodeNotFound', 0, '%1: لا يوجد ما رمزه "%2". أدخل رمزًا موجودًا، أو ابحث عنه باسمه.',
 '%1: nothing has the code "%2". Type a code that exists, or search for it by its name.'),
('CodeBoxField', 0, 'الرمز', 'Code');

-- A print that failed pointed to Tools > Unprinted Documents, which cancels a document's
-- printed mark and prints nothing: the message points only to what prints, and the menu
-- entry is named after its window. Texts a company changed itself are left alone.
UPDATE admn_msgs SET
  MsgTextA = 'تم حفظ المستند، ولم تتم طباعته فقط. لطباعته بعد تشغيل خدمة الطباعة: اعرضه بزر الأخير (أو افتحه) واضغط F8.',
  MsgTextL = 'The document is saved; only its print is missing. To print it once the print service runs: bring it back with Last (or open it) and press F8.'
 WHERE MsgId = 'MsgPrintAgainLater' AND FormId = 0
   AND MsgTextL = 'The document is saved; only its print is missing. To print it once the print service runs: bring it back with Last (or open it) and press F8, or print it from Tools > Unprinted Documents.';
UPDATE admn_ctrls SET CtrlValue = 'الغاء طباعة مستند'
 WHERE FormId = 3 AND CtrlName = 'MnuUnprintDoc' AND Lang = 0 AND CtrlValue = 'المستندات غير المطبوعة';
UPDATE admn_ctrls SET CtrlValue = 'Cancel Printed Mark'
 WHERE FormId = 3 AND CtrlName = 'MnuUnprintDoc' AND Lang = 1 AND CtrlValue = 'Unprinted Documents';

-- The closing balance printed under a customer statement's totals (and in its workbook).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ClosingBalance', 0, 'الرصيد الختامي', 'Closing balance');

-- The report windows' buttons of earlier versions were misspelt ("Display Resulte", "Print
-- Resulte"). A text a company changed itself is left alone.
UPDATE admn_ctrls SET CtrlValue = 'Display Results' WHERE Lang = 1 AND CtrlValue = 'Display Resulte';
UPDATE admn_ctrls SET CtrlValue = 'Print Results' WHERE Lang = 1 AND CtrlValue = 'Print Resulte';

-- The refusal to change a saved sales document under the e-invoicing rules, and the till's
-- refusal of short cash, of earlier versions said neither why in the authority's terms nor
-- what to do instead. A text a company changed itself is left alone.
UPDATE admn_msgs SET
  MsgTextA = 'لا يُعدَّل ولا يُحذف مستند المبيعات أو المرتجع بعد حفظه: قواعد الفوترة الإلكترونية لهيئة الزكاة والضريبة والجمارك تُبقي المستند الضريبي كما صدر. للفرق احفظ مرتجع مبيعات جديداً، أو إشعاراً دائناً أو مديناً من المبيعات > عمليات أخرى.',
  MsgTextL = 'A saved sales invoice or return is not changed or deleted: under the e-invoicing rules of the Zakat, Tax and Customs Authority (ZATCA) a tax document stays as it was issued. For a difference, save a new sales return, or a credit or debit note under Sales > Other Operations.'
 WHERE MsgId = 'FeatureForbiddenByZakat' AND FormId = 0
   AND MsgTextL = 'This feature is prohibited according to the specifications of the Zatca';
UPDATE admn_msgs SET
  MsgTextA = 'المبلغ المستلم أقل من المستحق، المتبقي على العميل: %s. اكتب المبلغ الذي سلّمه العميل، أو ادفع الباقي بالبطاقة.',
  MsgTextL = 'The cash received is less than the amount due: %s is still due. Type the cash the customer handed over, or pay the rest by card.'
 WHERE MsgId = 'PosCashShort' AND FormId = 0
   AND MsgTextL = 'The cash received is less than the amount due: %s is still due';

-- A return's quantity beyond what its source line has left names what is left; a company
-- that kept the first text, which named only a number, gets the new one.
UPDATE admn_msgs SET MsgTextA = 'الكمية أكبر من المتبقي لهذا السطر في المستند المصدر: %s',
  MsgTextL = 'The quantity is more than the source document has left for this line: %s'
WHERE (MsgId = 'NotifyNoItemSorceQty') AND (FormId = 0) AND (MsgTextA = 'الكمية أكبر من كمية المستند المصدر %s')
  AND (MsgTextL = 'The quantity exceeds the source document''s %s');

-- A company made through the program is set up for trading at its first log-in (its cash
-- safe, the accounts its links need, the owner's salesman and cashier); a step that failed
-- is named, and the set-up runs again at the next log-in.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NewCompanySetUpFailed', 0,
 'تعذر تجهيز الشركة الجديدة للبيع (خزينتها وحساباتها وربطها). سيعاد التجهيز عند الدخول التالي.',
 'The new company could not be made ready to trade (its safe, its accounts and their links). It is tried again at the next log-in.');

-- The SMS windows: a message queued or refused says how many went, or why none could (the
-- messaging system off, no SMS database chosen, one the server lacks or one short of its
-- tables, each naming the database the program looks for and where a technician reads how
-- to make it).
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('SmsOff', 0, 'نظام الرسائل غير مفعل: فعّله من الرسائل القصيرة > إعدادات الرسائل.',
 'The messaging system is off: switch it on under Short Messages > Message Settings.'),
('SmsNoDbChosen', 0,
 'لم تحدد قاعدة بيانات الرسائل: حددها من الرسائل القصيرة > إعدادات الرسائل. يبحث البرنامج عن قاعدة بيانات اسمها qxsms_ يليه ذلك الاسم، فيها الجداول sms_send و sms_template و sms_providers؛ ويشرح الملف docs/sms.md كيف ينشئها الفني.',
 'No SMS database is chosen: choose it under Short Messages > Message Settings. The program looks for a database named qxsms_ and that name, with the tables sms_send, sms_template and sms_providers; docs/sms.md says how a technician makes it.'),
('SmsDbMissing', 0,
 'قاعدة بيانات الرسائل %1 غير موجودة على الخادم، فلا يمكن تسجيل أي رسالة. ينشئها الفني بجداولها sms_send و sms_template و sms_providers كما يشرح الملف docs/sms.md.',
 'The SMS database %1 does not exist on the server, so no message can be queued. A technician makes it with its tables sms_send, sms_template and sms_providers as docs/sms.md says.'),
('SmsDbTablesMissing', 0,
 'قاعدة بيانات الرسائل %1 ينقصها الجداول %2، فلا يمكن تسجيل أي رسالة. ينشئها الفني كما يشرح الملف docs/sms.md.',
 'The SMS database %1 lacks its tables %2, so no message can be queued. A technician makes them as docs/sms.md says.'),
('SmsDbReady', 0, 'تسجل الرسائل في قاعدة بيانات الرسائل %1.', 'Messages are queued in the SMS database %1.'),
('SmsQueued', 0, 'الرسائل المسجلة للإرسال: %1.', 'Messages queued for sending: %1.'),
('SmsNotQueued', 0, 'تعذر تسجيل كل الرسائل؛ الرسائل المسجلة قبل الخطأ: %1.',
 'Not every message could be queued; messages queued before the failure: %1.'),
('NoSMSText', 0, 'اكتب نص الرسالة أولا.', 'Type the message first.'),
('NoSMSRecivers', 0, 'أضف المستلمين أولا: رقم جوال يكتب (ويضيفه Enter) أو عميل يختار.',
 'Add the recipients first: a mobile number typed (Enter adds it) or a customer chosen.'),
('NoMobile', 0, 'المستلم ليس له رقم جوال أو موجود في القائمة.',
 'The recipient has no mobile number or is already in the list.');

-- A balances import: the lines refused leave their parties' balances as they were; an import
-- that stored nothing says so beside its log.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ImportBalancesRefused', 0, 'رُفض %1 من الأسطر (السجل أدناه يذكر السبب): بقيت أرصدة أصحابها كما كانت. وحُفظت الأسطر الأخرى.',
 '%1 lines were refused (the log below says why): their parties keep the balances they had. The other lines were stored.'),
('ImportBalancesNotStored', 0, 'لم يتغير أي رصيد: السجل أدناه يذكر السبب.', 'No balance was changed: the log below says why.');

-- The safes' opening balances ended after the accounts' opening entry was made: they could
-- not reach the safes' ledger accounts, so the stage stays open and the way that keeps a
-- safe and its account together is said.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('StartUpSafesNotCarried', 0, 'تم إنهاء أرصدة أول المدة للحسابات قبل هذه: رصيد أول المدة المدخل لخزينة أو حساب بنكي يصل إلى الخزينة ولا يصل إلى حسابها في دليل الحسابات. أعد هذه الأرصدة إلى صفر (أرصدة أول المدة > أرصدة أول المدة للخزائن، أرصدة أول المدة للبنوك)، ثم أنهِ هذه الأرصدة، ثم سجّل النقدية الافتتاحية لكل منها بسند قبض الجهة الأخرى فيه حساب رأس المال (الخزائن > سند قبض).',
 'The accounts'' opening balances were ended before these: an opening balance typed for a safe or bank account would reach the safe but not its ledger account. Set those balances back to 0 (Opening Balances > Safes Opening Balances, Banks Opening Balances), end these opening balances, then record each one''s opening cash with a receipt voucher whose other side is the capital account (Safes > Receipt Voucher).');

-- The safes' opening balances ended after the accounts' opening entry: the expense clients'
-- balances stay with them and are entered in a journal entry by hand.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('StartUpClientsNotCarried', 0, 'تم إنهاء أرصدة أول المدة للحسابات قبل هذه: بقيت أرصدة أول المدة للجهات (أرصدة أول المدة > أرصدة أول المدة للجهات) لدى الجهات ولم تصل إلى حساباتها في دليل الحسابات. أدخلها بقيد يومية، حساب كل جهة مقابل حساب رأس المال.',
 'The accounts'' opening balances were ended before these: the parties'' opening balances (Opening Balances > Parties Opening Balances) stay with the parties and did not reach their ledger accounts. Enter them in a journal entry, each party''s account against the capital account.');

-- The year close refused while the accounts' opening stage is open with balances typed in it:
-- they would count in the closed period but reach no opening entry of the new one.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CloseAccStartUpOpen', 0, 'أرصدة أول المدة للحسابات ما زالت مفتوحة (الحسابات > أرصدة أول المدة): الأرصدة المدخلة فيها تدخل في الحسابات الختامية لهذه الفترة ولا تنتقل إلى الفترة الجديدة. أنهِها أولا (الحسابات > إنهاء أرصدة أول المدة) ثم أقفل السنة.',
 'The accounts'' opening balances are still open (Accounts > Opening Balances): the balances typed there count in this period''s final accounts but would not reach the new period. End them first (Accounts > End Opening Balances), then close the year.');

-- The year close names each safe or bank account whose vouchers and ledger account differ,
-- with both figures, before it starts; and what Ignore would do to the safes.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CloseSafeDiffers', 0, '%1: السندات %2، حسابها في الدليل %3', '%1: vouchers %2, ledger account %3'),
('CloseSafesShareAccount', 0, '(حساب واحد في الدليل لها: تُفتح بأرصدة سنداتها)', '(one ledger account for them: they open at their vouchers)'),
('CloseIgnoreMovesSafe', 0, '%1: %2 في سنداتها لن تصل إلى حسابها في الدليل', '%1: %2 in its vouchers, which its ledger account will not have');

-- A medicine sold from stock carried into the period without batches (a year closed before
-- batches were carried), more than that stock holds.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyCarriedStockShort', 0, 'لم يبق من رصيد الصنف %s المنقول إلى هذه الفترة بدون تشغيلات في هذا المستودع إلا %s: قلل الكمية أو خذ الباقي من تشغيلة دخلت المستودع.',
 'The stock of the item %s carried into this period without batches holds only %s in this store: lower the quantity or take the rest from a batch the store received.');

-- The seller of a tax invoice is the company, named by its VAT number as the authority writes
-- it: a malformed number is refused where it is typed (New Database, Company Data, customers
-- and suppliers in the Kingdom), and a sale of a company that charges VAT without one is
-- refused with where to type it.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('VatNumberMalformed', 0, 'الرقم الضريبي "%1" غير مكتوب كما تكتبه هيئة الزكاة والضريبة والجمارك: 15 رقماً، أولها 3 وآخرها 3 (مثل 300000000000003).',
 'The VAT number "%1" is not written as the Zakat, Tax and Customs Authority writes it: 15 digits, the first 3 and the last 3 (such as 300000000000003).'),
('VatNumberAbroad', 0, 'وإن كان خارج المملكة فحدد دولته في تفاصيل العنوان، فيُحفظ رقمه كما كُتب.',
 'If it is outside the Kingdom, give its country under Address details, and its number is kept as typed.'),
('NotifyNoSellerVatNumber', 0, 'لا يوجد للشركة رقم ضريبي صحيح، والفاتورة الضريبية تحمل اسم البائع ورقمه الضريبي: اكتبه في الإعدادات > إعدادات الشركة > بيانات الشركة (الرقم الضريبي: 15 رقماً، أولها 3 وآخرها 3) ثم احفظ. والشركة غير المسجلة في ضريبة القيمة المضافة تلغي استخدامها من الإعدادات > خيارات البرنامج > اعدادات ضريبة القيمة المضافة.',
 'The company has no valid VAT number, and a tax invoice carries the seller''s name and VAT number: type it under Settings > Company Settings > Company Data (Tax number: 15 digits, the first 3 and the last 3) and save. A company not registered for VAT turns it off under Settings > Options > VAT settings.');

-- The batches window marks a batch that expired on or before the document's date.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('BatchExpiredMark', 0, 'منتهية الصلاحية', 'expired');

-- A touch till sells a medicine from a batch its store received; it has no batch cell to
-- type the batch of a pack from stock carried in without batches.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyNoBatchToTouch', 0, 'لا توجد في هذا المستودع تشغيلة من الصنف %s يؤخذ منها: شاشة اللمس تبيع الدواء من تشغيلة دخلت المستودع، وعبوة من الرصيد المنقول بدون تشغيلات تباع من نقطة البيع العادية حيث تكتب تشغيلتها.',
 'This store holds no batch of the item %s to take it from: the touch till sells a medicine from a batch the store received; a pack of stock carried in without batches is sold at the keyboard till, where its batch is typed.');

-- The items window's store method that needs another kind of item: the item keeps its
-- method, and the user is told which kind to choose.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ItemStoreMethodNeedsKind', 0, 'طريقة التخزين "%1" لا تكون إلا للأصناف من النوع "%2": اختر "%2" في قائمة النوع أولاً، وطريقة التخزين تتبعه.',
 'The store method "%1" is kept only for items of the kind "%2": choose "%2" in the kind list first; the store method follows it.');

-- Told at every log-in to a company that charges VAT without a valid VAT number of its own,
-- above the windows, with a button that opens Company Data.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CompanyVatNumberNotice', 0, 'الشركة تستخدم ضريبة القيمة المضافة وليس لها رقم ضريبي صحيح، فلن تُحفظ فواتير البيع ومرتجعاته حتى يُكتب: اكتبه في بيانات الشركة (الرقم الضريبي: 15 رقماً، أولها 3 وآخرها 3) ثم احفظ. والشركة غير المسجلة في ضريبة القيمة المضافة تلغي استخدامها من الإعدادات > خيارات البرنامج > اعدادات ضريبة القيمة المضافة.',
 'The company charges VAT and has no valid VAT number, so no sale or sales return is saved until it has one: type it in Company Data (Tax number: 15 digits, the first 3 and the last 3) and save. A company not registered for VAT turns it off under Settings > Options > VAT settings.'),
('CompanyVatNumberOpen', 0, 'بيانات الشركة', 'Company Data');

-- Several lines of one return made from one line of its invoice are held together to what
-- that line has left, and a refusal names the item.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('NotifyReturnLineShort', 0, 'الصنف %s (%s) في %s سطور مأخوذة من سطر واحد في المستند المصدر، والمتبقي من ذلك السطر %s، والسطور معاً تأخذ %s: قلل كمياتها أو احذف السطر المكرر.',
 'The item %s (%s) is on %s lines made from one line of the source document, which has %s left, and together they take %s: lower their quantities or remove the repeated line.');

-- A customer never takes a supplier's code, nor a supplier a customer's, so that a document
-- typed with a code finds its own party; a worker's code held by one the list does not show
-- (the program's own, or of another kind) is named with a free code.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('CustCodeIsSupplier', 0, 'الكود "%1" هو كود المورد "%2": لا يأخذ العميل كود مورد، حتى يجد المستند الذي يُكتب فيه الطرف الذي يعنيه. أدخل كوداً آخر، مثل %3.',
 'The code "%1" is the supplier "%2"''s: a customer never takes a supplier''s code, so that a document typed with it finds its own party. Type another code, such as %3.'),
('SuppCodeIsCustomer', 0, 'الكود "%1" هو كود العميل "%2": لا يأخذ المورد كود عميل، حتى يجد المستند الذي يُكتب فيه الطرف الذي يعنيه. أدخل كوداً آخر، مثل %3.',
 'The code "%1" is the customer "%2"''s: a supplier never takes a customer''s code, so that a document typed with it finds its own party. Type another code, such as %3.'),
('WorkerCodeHidden', 0, 'الرقم "%1" مستخدم لـ "%2"، وهو غير ظاهر في هذه القائمة (يُحسب عمال البرنامج نفسه، والمندوبون والكاشيرات ومندوبو المشتريات لهم سلسلة أرقام واحدة): أدخل رقماً آخر، مثل %3.',
 'The code "%1" belongs to "%2", whom this list does not show (the program''s own workers count too, and salesmen, cashiers and purchase men share one series of codes): type another code, such as %3.');
