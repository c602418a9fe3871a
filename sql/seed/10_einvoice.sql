-- The texts of e-invoicing's refusals, in Arabic and English. INSERT IGNORE keeps what a
-- company has already edited; the start-up step of e-invoicing writes them into an older
-- company (see TZatcaInvoice.UpgradeDb).

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('ZatcaVatNoReason', 0,
 'فئة الضريبة "%s" بنسبة 0 % بدون رمز سبب الإعفاء ونصه، والفاتورة الإلكترونية تحتاجهما: حددهما في نافذة فئات القيمة المضافة',
 'The VAT category "%s" (0 %) has no exemption reason code and text, which the e-invoice needs: set them in the VAT categories window');
