-- The post types of sales and purchases in the posting wizard: a branch's semi-posted sales
-- of one salesman or cashier, and its purchases.
INSERT IGNORE INTO acc_post_type (PostTypeId, PostTypeNameA, PostTypeNameL, PostFiltersA, PostFiltersL, EntryTypeId) VALUES
(1, 'المشتريات', 'Purchases', '', '', 0),
(2, 'المبيعات', 'Sales', 'نوع رجل البيع\nرجل البيع', 'Salesman kind\nSalesman', 0);

-- The texts of the branch's end of day.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('SelectBranch',   0, 'اختر الفرع', 'Select the branch'),
('SelectSalesman', 0, 'اختر رجل البيع', 'Select the salesman'),
('SelectSafe',     0, 'اختر الخزينة', 'Select the safe'),
('ErrNoDocToPost', 0, 'لا توجد مستندات للاعتماد', 'There are no documents to approve'),
('PaySettingsErr', 0, 'لم يتم تحديد خزائن طرق الدفع لهذا الفرع', 'The safes of the payment methods of this branch are not set'),
('StepXofY',       0, 'الخطوة %d من %d', 'Step %d of %d'),
('Next',           0, 'التالي', 'Next'),
('Approve',        0, 'اعتماد', 'Approve'),
('Total',          0, 'الإجمالي', 'Total'),
('Failled',        0, 'فشلت العملية', 'The operation failed'),
('PostMsg03',      0, 'مبيعات فرع : %s', 'Sales of branch : %s'),
('PostMsgMan',     0, 'رجل البيع : %s', 'Salesman : %s'),
('PostMsgUnitl',   0, 'حتى %s', 'until %s'),
('PostMsg04',      0, 'مشتريات الفرع : %s', 'Purchases of branch : %s'),
('DayDocsChanged', 0, 'تم اعتماد أو تعديل بعض المستندات من جهاز آخر ولم يتم الاعتماد، اعرض القوائم مرة أخرى', 'Some of the listed documents were approved or changed on another workstation; nothing was approved. Show the lists again.'),
('NoSaleCommToApprove', 0, 'لا توجد عمولات للاعتماد', 'There are no commissions to approve'),
('SaleCommApproved',    0, 'تم اعتماد العمولات', 'The commissions were approved'),
('SelectPurchaseMan', 0, 'اختر مندوب المشتريات', 'Choose a purchase man'),
('DayApproved',       0, 'تم الاعتماد:', 'Approved:');

-- The kinds of men of the sales post type's first filter: 1 salesmen, 2 cashiers.
INSERT IGNORE INTO admn_names (MainType, Id, NameA, NameL) VALUES
(11, 1, 'رجال البيع', 'Salesmen'),
(11, 2, 'الكاشير', 'Cashiers');
