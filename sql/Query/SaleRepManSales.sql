-- The sales documents of one salesman or cashier ($ManId) in a period, one row each: date,
-- code, payment type, customer, then the amounts with returns below zero (total, discounts,
-- net before VAT, VAT, due, paid, cost, profit = net - cost), the profit as a percent of the
-- net and of the cost (texts with one decimal, "0.0" when the divisor is 0), and last the
-- document type id and the document id. Quotations and opening balances are left out.
SELECT p.DocDate, p.DocCode, p.PayType, p.CustName, p.Total, p.Discounts, p.Net, p.Vat, p.Due, p.Paid, p.Cost,
       p.Net - p.Cost AS Profit,
       IF(p.Net = 0, '0.0', CAST(ROUND((p.Net - p.Cost) * 100 / p.Net, 1) AS CHAR)) AS ProfitNetP,
       IF(p.Cost = 0, '0.0', CAST(ROUND((p.Net - p.Cost) * 100 / p.Cost, 1) AS CHAR)) AS ProfitCostP,
       p.DocTypeId, p.DocId
FROM (SELECT d.DocDate, d.DocCode, ds.PayType,
             IF(ds.CustName <> '', ds.CustName, IFNULL(sc.CustName$LangChar, '')) AS CustName,
             -ds.Effect * ds.DocTotal AS Total, -ds.Effect * ds.TotalDiscount AS Discounts,
             -ds.Effect * ds.DocNet AS Net, -ds.Effect * ds.VatValue AS Vat, -ds.Effect * ds.CustomerDue AS Due,
             -ds.Effect * ds.Paied AS Paid, -ds.Effect * ds.DocCost AS Cost, d.DocTypeId, d.DocId
      FROM docs_sales AS ds
        INNER JOIN docs AS d ON d.DocId = ds.DocId
        LEFT JOIN sal_customers AS sc ON sc.CustId = ds.CustId
      WHERE (ds.ManId = $ManId) AND (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0)
            $BranchCond $DateCond $PayCond $CustCond $FlagCond) AS p
ORDER BY p.DocDate, p.DocId
