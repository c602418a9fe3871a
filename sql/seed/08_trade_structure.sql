-- The levels and types of the sales structure (the flat structure of salesmen is the one in
-- use at first), and the windows of salesmen, cashiers, purchase men, sales regions, the
-- sales structure and the assignment of customers, with their names in Arabic and English.
-- INSERT IGNORE keeps what a company has already edited; the start-up step runs this part
-- again.
INSERT IGNORE INTO sale_jobs (JobId, JobNameA, JobNameL) VALUES
(1, 'الشركة', 'Company'),
(2, 'منطقة', 'Region'),
(3, 'فرع', 'Branch'),
(4, 'مشرف', 'Supervisor'),
(5, 'مندوب', 'Salesman');

INSERT IGNORE INTO sale_structure_types (Id, NameA, NameL, StructureIds, IsActive) VALUES
(1, 'مندوبون', 'Salesmen', '15', 1),
(2, 'مشرفون ومندوبون', 'Supervisors and salesmen', '145', 0),
(3, 'فروع ومشرفون ومندوبون', 'Branches, supervisors and salesmen', '1345', 0),
(4, 'مناطق وفروع ومشرفون ومندوبون', 'Regions, branches, supervisors and salesmen', '12345', 0);

INSERT IGNORE INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, FormType) VALUES
(3013, 3, 'TSale_FrmSalesMen', 'المندوبون', 'Salesmen', '', 1, 0),
(3017, 3, 'TSale_FrmCashiers', 'الكاشيرات', 'Cashiers', '', 1, 0),
(403, 3, 'TSale_FrmPurchaseMan', 'مندوبو المشتريات', 'Purchase Men', '', 1, 0),
(3116, 3, 'TSale_FrmSaleRegions', 'المناطق', 'Sales Regions', '', 1, 0),
(3101, 3, 'TSale_FrmStructureType', 'أنواع الهيكل البيعي', 'Sales Structure Types', '', 1, 0),
(3102, 3, 'TSale_FrmSalesStructure', 'الهيكل البيعي', 'Sales Structure', '', 1, 0),
(3114, 3, 'TSale_FrmCustsMen', 'عملاء رجال البيع', 'Salesmen Customers', '', 1, 0),
(3113, 3, 'TSale_FrmApplyDiscountSlices', 'تطبيق شرائح الخصم على العملاء', 'Apply Discount Slices to Customers', '', 1, 0);

INSERT IGNORE INTO admn_msgs (MsgId, FormId, MsgTextA, MsgTextL) VALUES
('MsgChooseSalesman', 0, 'اختر رجل البيع', 'Choose the salesman'),
('MsgSelectRows', 0, 'حدد صفاً واحداً على الأقل', 'Select at least one row'),
('MsgCodeRequired', 0, 'أدخل الرقم', 'Enter the code');
