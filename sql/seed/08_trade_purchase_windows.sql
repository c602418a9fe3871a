-- Purchase windows: the standard purchase document types a new company starts with
-- (invoice, return, order and the invoice made from an order) and the captions of the
-- purchase windows (409 invoices and the user's own types, 410 orders, 411 returns,
-- 419 invoices from an order), in Arabic (0) and English (1). INSERT IGNORE keeps what a
-- company has already edited; the start-up step runs this part again.

INSERT IGNORE INTO admn_doc_types (DocTypeId, DocTypeCode, DocTypeNameA, DocTypeNameL, MainType, ShowOptions,
                                   MoneyOptions, GridOptions, OtherOptions, CustEffect, StoreEffect, DependentOn,
                                   DocNoFormat, DocCounter, CounterType, IsSystem) VALUES
(401, '401', 'فاتورة مشتريات', 'Purchase invoice', 4, 474, 255, 393222, 0, 1, 1, 0, '#####', 0, 0, 1),
(402, '402', 'مرتجع مشتريات', 'Purchase return', 4, 218, 255, 393222, 4, -1, -1, 0, '#####', 0, 0, 1),
(403, '403', 'أمر شراء', 'Purchase order', 4, 218, 59, 393222, 0, 0, 0, 0, '#####', 0, 0, 1),
(406, '406', 'فاتورة من أمر شراء', 'Invoice from a purchase order', 4, 474, 255, 393222, 0, 1, 1, 403, '#####', 0,
 0, 1);

INSERT IGNORE INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue)
SELECT f.FormId, t.CtrlName, t.Lang, t.CtrlValue
FROM (SELECT 409 AS FormId UNION ALL SELECT 410 UNION ALL SELECT 411 UNION ALL SELECT 419) f
CROSS JOIN (
  SELECT 'lblCustName' AS CtrlName, 0 AS Lang, 'المورد' AS CtrlValue
  UNION ALL SELECT 'lblCustName', 1, 'Supplier'
  UNION ALL SELECT 'LblSalesMan', 0, 'مندوب المشتريات'
  UNION ALL SELECT 'LblSalesMan', 1, 'Purchase man'
  UNION ALL SELECT 'LblDocDate2', 0, 'تاريخ التسليم'
  UNION ALL SELECT 'LblDocDate2', 1, 'Delivery date'
  UNION ALL SELECT 'LblPayDate', 0, 'تاريخ الاستحقاق'
  UNION ALL SELECT 'LblPayDate', 1, 'Due date'
  UNION ALL SELECT 'LblItemStock', 0, 'الرصيد'
  UNION ALL SELECT 'LblItemStock', 1, 'Stock'
  UNION ALL SELECT 'BtnAddItem', 0, 'صنف جديد (F4)'
  UNION ALL SELECT 'BtnAddItem', 1, 'New item (F4)'
  UNION ALL SELECT 'btnLoadSrcInvoice', 0, 'أمر الشراء'
  UNION ALL SELECT 'btnLoadSrcInvoice', 1, 'Purchase order'
  UNION ALL SELECT 'LblItemTotals', 0, 'الإجمالي'
  UNION ALL SELECT 'LblItemTotals', 1, 'Total'
  UNION ALL SELECT 'LblDiscount', 0, 'الخصم'
  UNION ALL SELECT 'LblDiscount', 1, 'Discount'
  UNION ALL SELECT 'LblItemsNet', 0, 'الصافي'
  UNION ALL SELECT 'LblItemsNet', 1, 'Net'
  UNION ALL SELECT 'LblOtherDiscount', 0, 'الخصومات'
  UNION ALL SELECT 'LblOtherDiscount', 1, 'Deductions'
  UNION ALL SELECT 'LblTotalDiscounts', 0, 'كل الخصومات'
  UNION ALL SELECT 'LblTotalDiscounts', 1, 'All discounts'
  UNION ALL SELECT 'LblNetAfterCuts', 0, 'الصافي'
  UNION ALL SELECT 'LblNetAfterCuts', 1, 'Net'
  UNION ALL SELECT 'LblAdds', 0, 'الإضافات'
  UNION ALL SELECT 'LblAdds', 1, 'Additions'
  UNION ALL SELECT 'LblNetAfterAdds', 0, 'الصافي'
  UNION ALL SELECT 'LblNetAfterAdds', 1, 'Net'
  UNION ALL SELECT 'LblTruncDiscount', 0, 'خصم الكسور'
  UNION ALL SELECT 'LblTruncDiscount', 1, 'Rounding'
  UNION ALL SELECT 'LblVat', 0, 'الضريبة'
  UNION ALL SELECT 'LblVat', 1, 'VAT'
  UNION ALL SELECT 'LblCustDue', 0, 'المستحق للمورد'
  UNION ALL SELECT 'LblCustDue', 1, 'Due'
  UNION ALL SELECT 'LblVatPrcent', 0, 'نسبة الضريبة'
  UNION ALL SELECT 'LblVatPrcent', 1, 'VAT %'
  UNION ALL SELECT 'LblPaid', 0, 'المدفوع'
  UNION ALL SELECT 'LblPaid', 1, 'Paid'
  UNION ALL SELECT 'LblDebtValue', 0, 'المتبقي'
  UNION ALL SELECT 'LblDebtValue', 1, 'Remainder'
  UNION ALL SELECT 'MnuAddOwner', 0, 'مورد جديد'
  UNION ALL SELECT 'MnuAddOwner', 1, 'New supplier'
  UNION ALL SELECT 'MnuOwnerTrans', 0, 'كشف حساب المورد'
  UNION ALL SELECT 'MnuOwnerTrans', 1, 'Supplier statement'
  UNION ALL SELECT 'MnuOwnerFund', 0, 'رصيد المورد'
  UNION ALL SELECT 'MnuOwnerFund', 1, 'Supplier balance'
  UNION ALL SELECT 'MnuOwnerCancel', 0, 'إلغاء'
  UNION ALL SELECT 'MnuOwnerCancel', 1, 'Cancel'
) t;
