-- The windows of the document history and the document reports, and the report format
-- dialog: a window needs its row before a report design can be stored for it.
INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(13, 9, 'TGnrl_FrmBaseRepGridProp', 'تنسيق التقرير', 'Report Format', '', 0, 0),
(16, 0, 'TJoin_FrmDocTracking2', 'العمليات التي تمت على المستند', 'Document history', '', 0, 0),
(17, 9, 'TJoin_FrmRepUserDocs', 'مستندات مستخدم', 'User documents', '', 1, 0),
(18, 9, 'TJoin_FrmRepDocsDates', 'مستندات خارج الفترة', 'Documents out of date', '', 1, 0),
(23, 9, 'TJoin_FrmWorkSummry', 'ملخص حركة فرع', 'Branch activity summary', '', 1, 0),
(495, 4, 'TJoin_FrmRepFlagDocs', 'مستندات مركز مراقبة', 'Flag documents', '', 1, 0);
