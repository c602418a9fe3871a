-- The document types editor and the SMS windows (module 9): the names the windows and the
-- SMS settings window's sheets are listed by. The SMS settings window and its first sheet
-- share the number 9017; the row names the sheet, whose caption the window looks up.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(9041, 9, 'TAdmin_FrmDocSettings3', 'إعدادات المستندات', 'Document Settings', '', 1, 0),
(9017, 9, 'TSMS_FrmSettings', 'إعدادات الرسائل', 'Message Settings', '', 1, 0),
(9020, 9, 'TSMS_FrmDocSettings', 'رسائل المستندات', 'Document Messages', '', 1, 0),
(9018, 9, 'TCustomer_FrmSendGroupSms', 'إرسال رسائل جماعية', 'Send Group Messages', '', 1, 0),
(9019, 9, 'TSms_FrmSmsFreeMsgs', 'رسائل حرة', 'Free Messages', '', 1, 0);
