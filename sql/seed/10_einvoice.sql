-- The texts of e-invoicing's refusals, in Arabic and English. INSERT IGNORE keeps what a
-- company has already edited; the start-up step of e-invoicing writes them into an older
-- company (see TZatcaInvoice.UpgradeDb).

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ZatcaVatNoReason', 0,
 'فئة الضريبة "%s" بنسبة 0 % بدون رمز سبب الإعفاء ونصه، والفاتورة الإلكترونية تحتاجهما: حددهما في نافذة فئات القيمة المضافة',
 'The VAT category "%s" (0 %) has no exemption reason code and text, which the e-invoice needs: set them in the VAT categories window'),
('ZatcaDupInvNo', 0,
 'رقم الفاتورة الإلكترونية %s مستخدم لمستند آخر في وحدة الفوترة نفسها، ولا يتكرر رقم فاتورة: اجعل لكل نوع من مستندات المبيعات صيغة ترقيم خاصة به (بادئة) في نافذة أنواع المستندات',
 'The e-invoice number %s is already used by another document of this e-invoicing unit, and no two invoices may share a number: give each sales document type a number format of its own (a prefix) in the Document types window');
