-- The activity of a branch (every branch without a branch condition) in a period, one row of
-- 18 amounts: sales, sales returns, net sales, paid sales, sales on credit, gross profit,
-- expenses, net profit, purchases, purchase returns, net purchases, receipts, cash receipts,
-- other receipts, payments, cash payments, sales VAT, purchases VAT. Sales and purchases
-- are the amounts due (with their taxes, as the paid amounts are); the profit is the net
-- after the taxes less the cost.
SELECT s.SalesTotal, s.SalesRet, s.SalesTotal - s.SalesRet, s.SalesPaid, s.SalesTotal - s.SalesPaid, s.Profit,
       v.Expenses, s.Profit - v.Expenses, s.PurchTotal, s.PurchRet, s.PurchTotal - s.PurchRet, v.Receipts,
       v.CashReceipts, v.Receipts - v.CashReceipts, v.Payments, v.CashPayments, s.SalesVat, s.PurchVat
FROM (SELECT IFNULL(SUM(IF((d.MainType = 3) AND (ds.Effect = -1), ds.CustomerDue, 0)), 0) AS SalesTotal,
             IFNULL(SUM(IF((d.MainType = 3) AND (ds.Effect = 1), ds.CustomerDue, 0)), 0) AS SalesRet,
             IFNULL(SUM(IF((d.MainType = 3) AND (ds.Effect = -1), ds.Paied, 0)), 0) AS SalesPaid,
             IFNULL(SUM(IF(d.MainType = 3, -ds.Effect * (ds.CustomerDue - ds.VatValue - ds.SalesTax - ds.DocCost), 0)), 0) AS Profit,
             IFNULL(SUM(IF((d.MainType = 4) AND (ds.Effect = 1), ds.CustomerDue, 0)), 0) AS PurchTotal,
             IFNULL(SUM(IF((d.MainType = 4) AND (ds.Effect = -1), ds.CustomerDue, 0)), 0) AS PurchRet,
             IFNULL(SUM(IF(d.MainType = 3, -ds.Effect * ds.VatValue, 0)), 0) AS SalesVat,
             IFNULL(SUM(IF(d.MainType = 4, ds.Effect * ds.VatValue, 0)), 0) AS PurchVat
      FROM docs AS d
        INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
      WHERE (d.Deleted = 0) AND (d.MainType IN (3, 4)) AND (d.DocTypeId NOT IN (300, 400)) $BranchCond $DateCond) AS s,
     (SELECT IFNULL(SUM(IF((dsf.Effect = -1) AND (dsf.OtherSideType = 4), dsf.ValueL, 0)), 0) AS Expenses,
             IFNULL(SUM(IF(dsf.Effect = 1, dsf.ValueL, 0)), 0) AS Receipts,
             IFNULL(SUM(IF((dsf.Effect = 1) AND (dsf.PmId = 1), dsf.ValueL, 0)), 0) AS CashReceipts,
             IFNULL(SUM(IF(dsf.Effect = -1, dsf.ValueL, 0)), 0) AS Payments,
             IFNULL(SUM(IF((dsf.Effect = -1) AND (dsf.PmId = 1), dsf.ValueL, 0)), 0) AS CashPayments
      FROM docs AS d
        INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
      WHERE (d.Deleted = 0) AND (d.MainType = 5) AND (d.DocTypeId <> 500) $BranchCond $DateCond) AS v
