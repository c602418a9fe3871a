-- The profit of each sales document of a period: code, date, document type, customer code
-- and name, payment type, net (the lines' net before VAT, docs_sales.DocNet), cost, profit
-- and the profit as a percent of the net and of the cost (texts with one decimal, "0.0" when
-- the divisor is 0), then the document type id and the document id. A return counts
-- against the sales: its net, cost and profit come negative. Quotations (no effect) and opening balances are left out.
-- The documents are found by main type, branch and date (IX_docs_main_branch_date).
SELECT p.DocCode, p.DocDate, p.TypeName, p.CustCode, p.CustName, p.PayType, p.Net, p.Cost, p.Net - p.Cost AS Profit,
       IF(p.Net = 0, '0.0', CAST(ROUND((p.Net - p.Cost) * 100 / p.Net, 1) AS CHAR)) AS ProfitNetP,
       IF(p.Cost = 0, '0.0', CAST(ROUND((p.Net - p.Cost) * 100 / p.Cost, 1) AS CHAR)) AS ProfitCostP,
       p.DocTypeId, p.DocId
FROM (SELECT d.DocCode, d.DocDate, IFNULL(dt.DocTypeName$LangChar, '') AS TypeName, IFNULL(sc.CustCode, '') AS CustCode,
             IF(IFNULL(sc.CustName$LangChar, '') = '', ds.CustName, sc.CustName$LangChar) AS CustName, ds.PayType,
             -ds.Effect * ds.DocNet AS Net, -ds.Effect * ds.DocCost AS Cost, d.DocTypeId, d.DocId
      FROM docs AS d
        INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
        LEFT JOIN admn_doc_types AS dt ON dt.DocTypeId = d.DocTypeId
        LEFT JOIN sal_customers AS sc ON sc.CustId = ds.CustId
      WHERE (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0)
            $BranchCond $DateCond $PayCond $CustCond $FlagCond) AS p
ORDER BY p.DocDate, p.DocId
