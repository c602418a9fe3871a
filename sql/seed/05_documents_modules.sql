-- Texts of the reasons why a document action was refused, and of the module error codes,
-- in Arabic and English. INSERT IGNORE keeps texts a company has already edited.

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('DocBySystem',          0, 'هذا المستند من إنشاء النظام ولا يمكن تعديله', 'This document was created by the system and cannot be changed'),
('DocLocked',            0, 'هذا المستند مقفل', 'This document is locked'),
('DocPosted',            0, 'هذا المستند مرحل', 'This document is posted'),
('DocPrinted',           0, 'هذا المستند مطبوع ولا يمكن تعديله', 'This document is printed and cannot be changed'),
('DocNotModified',       0, 'لم يتم تعديل المستند', 'The document was not changed'),
('NoPremAdd',            0, 'ليس لديك صلاحية الإضافة', 'You do not have the right to add'),
('NoPremModify',         0, 'ليس لديك صلاحية التعديل', 'You do not have the right to modify'),
('NoPremDelete',         0, 'ليس لديك صلاحية الحذف', 'You do not have the right to delete'),
('NoPremPrint',          0, 'ليس لديك صلاحية الطباعة', 'You do not have the right to print'),
('NotifyColEditorError', 0, 'لا يمكن تعديل هذا العمود', 'This column cannot be edited'),
('DocChangedMeanwhile',  0, 'تم ترحيل المستند أو حذفه من جهاز آخر بعد فتحه، ولم يتم الحفظ', 'The document was posted or deleted on another workstation after it was opened; it was not saved'),
('DocCommitUnknown',     0, 'انقطع الاتصال بالخادم أثناء حفظ المستند ولم يُعرف بعد هل تم الحفظ؛ لن يُحفظ مرة أخرى حتى يُعرف ذلك، أعد المحاولة عند عودة الاتصال', 'The connection to the server was lost while the document was being saved and it is not known yet whether it was saved; it is not saved again until that is known. Try again when the server answers'),
('ErrTextTooLong',       0, 'الحقل %s يقبل %d حرفاً على الأكثر', 'The field %s takes at most %d characters');
