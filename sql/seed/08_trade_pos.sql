-- The point of sale (window 3024): the captions of its labels and keys in Arabic (0) and
-- English (1). INSERT IGNORE keeps what a company has already edited; the start-up step runs
-- this part again.

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3024, 'LblDocNo', 0, 'رقم'),
(3024, 'LblDocNo', 1, 'No.'),
(3024, 'LblDocDate', 0, 'التاريخ'),
(3024, 'LblDocDate', 1, 'Date'),
(3024, 'LblPaperNo', 0, 'الرقم الورقي'),
(3024, 'LblPaperNo', 1, 'Paper no.'),
(3024, 'LblFlags', 0, 'مركز الرقابة'),
(3024, 'LblFlags', 1, 'Control flag'),
(3024, 'LblNotes', 0, 'ملاحظات'),
(3024, 'LblNotes', 1, 'Notes'),
(3024, 'lblCustName', 0, 'العميل'),
(3024, 'lblCustName', 1, 'Customer'),
(3024, 'LblSalesMan', 0, 'الكاشير'),
(3024, 'LblSalesMan', 1, 'Cashier'),
(3024, 'LblItemStock', 0, 'الرصيد'),
(3024, 'LblItemStock', 1, 'Stock'),
(3024, 'LblItemTotals', 0, 'الإجمالي'),
(3024, 'LblItemTotals', 1, 'Total'),
(3024, 'LblDiscount', 0, 'الخصم'),
(3024, 'LblDiscount', 1, 'Discount'),
(3024, 'LblItemsNet', 0, 'الصافي'),
(3024, 'LblItemsNet', 1, 'Net'),
(3024, 'LblTruncDiscount', 0, 'خصم الكسور'),
(3024, 'LblTruncDiscount', 1, 'Rounding'),
(3024, 'LblVat', 0, 'الضريبة'),
(3024, 'LblVat', 1, 'VAT'),
(3024, 'LblCustDue', 0, 'المستحق'),
(3024, 'LblCustDue', 1, 'Due'),
(3024, 'LblPaidCash', 0, 'نقدا'),
(3024, 'LblPaidCash', 1, 'Cash'),
(3024, 'LblPaidNet', 0, 'شبكة'),
(3024, 'LblPaidNet', 1, 'Card'),
(3024, 'LblPaid', 0, 'المدفوع'),
(3024, 'LblPaid', 1, 'Paid'),
(3024, 'LblRecived', 0, 'المستلم'),
(3024, 'LblRecived', 1, 'Received'),
(3024, 'LblReturned', 0, 'الباقي'),
(3024, 'LblReturned', 1, 'Change'),
(3024, 'btnF4', 0, 'نقدي+باقي F4'),
(3024, 'btnF4', 1, 'Cash+Remain F4'),
(3024, 'btnF5', 0, 'حفظ نقدي F5'),
(3024, 'btnF5', 1, 'Save Cash F5'),
(3024, 'btnF6', 0, 'حفظ شبكة F6'),
(3024, 'btnF6', 1, 'Save Net. F6 '),
(3024, 'BtnF7', 0, 'معاينة F7'),
(3024, 'BtnF7', 1, 'Preview F7'),
(3024, 'BtnF8', 0, 'طباعة F8'),
(3024, 'BtnF8', 1, 'Print F8'),
(3024, 'btnSuspend', 0, 'تعليق'),
(3024, 'btnSuspend', 1, 'Hold');

-- The touch point of sale (window 3045): the labels it shares with the keyboard window, then
-- its own keys.
INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT 3045, CtrlName, Lang, CtrlValue FROM admn_ctrls
WHERE FormId = 3024 AND CtrlName NOT IN ('btnF4', 'btnF5', 'btnF6', 'BtnF7', 'BtnF8', 'btnSuspend');

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES
(3045, 'BtnF4', 0, 'نقدي+باقي'),
(3045, 'BtnF4', 1, 'Cash+Rem.'),
(3045, 'BtnF5', 0, 'نقدي+حفظ'),
(3045, 'BtnF5', 1, 'Cash+Save'),
(3045, 'BtnF6', 0, 'شبكة+حفظ'),
(3045, 'BtnF6', 1, 'Net. + Save'),
(3045, 'ImgSave', 0, 'حفظ'),
(3045, 'ImgSave', 1, 'Save'),
(3045, 'LblAddItem', 0, 'اضافة'),
(3045, 'LblAddItem', 1, 'Add'),
(3045, 'BtnDelRow', 0, 'حذف سطر'),
(3045, 'BtnDelRow', 1, 'Delete line'),
(3045, 'LblSuspend', 0, 'تعليق'),
(3045, 'LblSuspend', 1, 'Hold'),
(3045, 'BtnF7', 0, 'معاينة'),
(3045, 'BtnF7', 1, 'Preview'),
(3045, 'btnPrice', 0, 'السعر'),
(3045, 'btnPrice', 1, 'Prc');

-- The till's refusal of cash handed over that does not cover the sale.
INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('PosCashShort', 0, 'المبلغ المستلم أقل من المستحق، المتبقي على العميل: %s. اكتب المبلغ الذي سلّمه العميل، أو ادفع الباقي بالبطاقة.',
 'The cash received is less than the amount due: %s is still due. Type the cash the customer handed over, or pay the rest by card.');
