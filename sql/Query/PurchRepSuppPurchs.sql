-- The purchases and purchase returns of each supplier in a period: how many documents and
-- their value (the amount due, VAT included), then the net (purchases less returns). Only
-- suppliers with a purchase or a return in the period are listed.
-- Columns: code, name, purchases count, purchases value, returns count, returns value, net,
-- then the supplier id.
SELECT c.CustCode, c.CustName$LangChar, p.Purchs, p.PurchValue, p.Rets, p.RetValue,
       p.PurchValue - p.RetValue AS Net, c.CustId
FROM (SELECT ds.CustId,
             SUM(ds.Effect > 0) AS Purchs, SUM(IF(ds.Effect > 0, ds.CustomerDue, 0)) AS PurchValue,
             SUM(ds.Effect < 0) AS Rets, SUM(IF(ds.Effect < 0, ds.CustomerDue, 0)) AS RetValue
      FROM docs AS d
      INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
      WHERE (d.Deleted = 0) AND (d.MainType = 4) AND (d.DocTypeId <> 400) AND (ds.Effect <> 0)
        $BranchCond $DateCond $PayCond $SuppCond $FlagCond
      GROUP BY ds.CustId) AS p
INNER JOIN sal_customers AS c ON c.CustId = p.CustId
ORDER BY LENGTH(c.CustCode), c.CustCode
