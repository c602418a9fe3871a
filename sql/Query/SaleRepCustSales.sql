-- The sales and sales returns of each customer in a period: how many documents and their
-- value (the amount due, VAT included), then the net (sales less returns). Only customers
-- with a sale or a return in the period are listed.
-- Columns: code, name, sales count, sales value, returns count, returns value, net, then the
-- customer id.
SELECT c.CustCode, c.CustName$LangChar, s.Sales, s.SaleValue, s.Rets, s.RetValue,
       s.SaleValue - s.RetValue AS Net, c.CustId
FROM (SELECT ds.CustId,
             SUM(ds.Effect < 0) AS Sales, SUM(IF(ds.Effect < 0, ds.CustomerDue, 0)) AS SaleValue,
             SUM(ds.Effect > 0) AS Rets, SUM(IF(ds.Effect > 0, ds.CustomerDue, 0)) AS RetValue
      FROM docs AS d
      INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
      WHERE (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId NOT IN (300, 400)) AND (ds.Effect <> 0)
        $BranchCond $DateCond $PayCond $CustCond $FlagCond
      GROUP BY ds.CustId) AS s
INNER JOIN sal_customers AS c ON c.CustId = s.CustId
ORDER BY $Sort
