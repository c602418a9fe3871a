-- First rows of the money and party lists. INSERT IGNORE keeps what a company has already
-- edited. The two reserved kinds of expense clients have the ids 0 and 1, so those rows are
-- written with the server told that 0 is a value, not a request for a new id.

SET @saved_sql_mode = @@SESSION.sql_mode;
SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO';
INSERT IGNORE INTO saf_clients_types (CTypeId, CTypeCode, CTypeNameA, CTypeNameL) VALUES
(0, '0', 'بدون نوع', 'No type'),
(1, '1', 'مصروفات عامة', 'General expenses');
SET SESSION sql_mode = @saved_sql_mode;

INSERT IGNORE INTO saf_pay_methods (PmId, PmCode, PmNameA, PmNameL, IsSystem, UsageOptions, MainType, CEFACT_Code) VALUES
(1, '1', 'نقدي', 'Cash', 1, 3, 0, 10),
(2, '2', 'شيك', 'Cheque', 1, 7, 0, 20),
(3, '3', 'تحويل بنكي', 'Bank transfer', 1, 5, 0, 30),
(4, '4', 'بطاقة', 'Card', 1, 5, 0, 48);

-- 1 and 3 are the document-level choices "no VAT" and "standard rate"; 2, "mixed", is a
-- choice of the document and no rate of a line, so it is not offered as a slice. The codes
-- are the ones e-invoices name: 1 is the 0 % rate of zero-rated goods ("Z"; its exemption
-- reason is set in the VAT categories window), 3 the standard rate ("S").
INSERT IGNORE INTO glob_vat_slices (VatSlicId, VatSlicCode, VatSlicNameA, VatSlicNameL, VatSlicPercent, IsUsed, UsedInSales, UsedInPurchases) VALUES
(1, 'Z', 'بدون ضريبة', 'No VAT', 0, 1, 1, 1),
(2, 'M', 'مختلطة', 'Mixed', -2, 0, 1, 1),
(3, 'S', 'النسبة الأساسية', 'Standard rate', 15, 1, 1, 1);

INSERT IGNORE INTO sal_inv_taxes (TaxId, TaxCode, TaxNameA, TaxNameL, ValueFlag, DefValue, IsSystem) VALUES
(1, '1', 'ضريبة القيمة المضافة', 'VAT', 2, 15, 1),
(2, '2', 'ضريبة المبيعات', 'Sales tax', 2, 0, 1);

INSERT IGNORE INTO sal_inv_adds_flags (FlagId, FlagNameA, FlagNameL, SystemOnly) VALUES
(0, 'قيمة ثابتة', 'Fixed amount', 0),
(1, 'نسبة من الإجمالي', 'Percent of the total', 0),
(2, 'نسبة من الصافي', 'Percent of the net', 0),
(3, 'نسبة من الصافي مع الإضافات', 'Percent of the net with additions', 1);

INSERT IGNORE INTO sal_inv_pay_types (InvTypeId, InvTypeCode, InvTypeNameA, InvTypeNameL) VALUES
(1, '1', 'نقدي', 'Cash'),
(2, '2', 'آجل', 'Credit'),
(3, '3', 'جزئي', 'Part paid');

INSERT IGNORE INTO sal_price_lists (PListId, PListCode, PListNameA, PListNameL, IsSystem) VALUES
(1, '1', 'سعر 1', 'Price 1', 1),
(2, '2', 'سعر 2', 'Price 2', 1),
(3, '3', 'سعر 3', 'Price 3', 1),
(4, '4', 'سعر 4', 'Price 4', 1),
(5, '5', 'سعر 5', 'Price 5', 1);

INSERT IGNORE INTO sal_custs_types (CustTypeId, CustTypeCode, CustTypeNameA, CustTypeNameL, IsSystem, CustMainType) VALUES
(1, '1', 'عملاء عامون', 'General customers', 1, 1),
(2, '2', 'موردون عامون', 'General suppliers', 1, 2);

INSERT IGNORE INTO sale_sal_regions (SalRegionId, SalRegionCode, SalRegionNameA, SalRegionNameL, IsSystem) VALUES
(1, '1', 'المنطقة الرئيسية', 'Main region', 1);

-- The kinds of counter-party come last: an existing database takes these first rows once,
-- while this table is still empty.
INSERT IGNORE INTO saf_otherside_types (OtherSideTypeId, OtherSideTypeCode, OtherSideTypeNameA, OtherSideTypeNameL, DontUse) VALUES
(0, '0', 'غير محدد', 'Unknown', 1),
(1, '1', 'عميل', 'Customer', 0),
(2, '2', 'مورد', 'Supplier', 0),
(3, '3', 'حساب بنكي', 'Bank account', 0),
(4, '4', 'مصروفات', 'Expenses', 0),
(5, '5', 'حساب عام', 'Ledger account', 0),
(6, '6', 'خزينة', 'Safe', 0),
(7, '7', 'خزينة المبيعات', 'Sales treasury', 0),
(8, '8', 'عهدة نقدية', 'Petty cash', 0),
(9, '9', 'موظف', 'Worker', 0);
