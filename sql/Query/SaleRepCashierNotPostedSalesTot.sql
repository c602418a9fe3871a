-- The short summary of one cashier's ($ManId) unposted sales documents, one row per document
-- type: type, count, then total, discount, net, paid, cash, network and other payments as
-- texts of two decimals (the summary prints as it comes), returns below zero.
SELECT s.TypeName, COUNT(*) AS DocCount, CAST(ROUND(SUM(s.Total), 2) AS CHAR) AS Total,
       CAST(ROUND(SUM(s.Discount), 2) AS CHAR) AS Discount, CAST(ROUND(SUM(s.Net), 2) AS CHAR) AS Net,
       CAST(ROUND(SUM(s.Paid), 2) AS CHAR) AS Paid, CAST(ROUND(SUM(s.Cash), 2) AS CHAR) AS Cash,
       CAST(ROUND(SUM(s.Network), 2) AS CHAR) AS Network, CAST(ROUND(SUM(s.Other), 2) AS CHAR) AS Other
FROM (SELECT d.DocTypeId, IFNULL(t.DocTypeName$LangChar, '') AS TypeName,
             -ds.Effect * ds.DocTotal AS Total, -ds.Effect * ds.TotalDiscount AS Discount,
             -ds.Effect * ds.CustomerDue AS Net, -ds.Effect * ds.Paied AS Paid,
             -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 10, p.ValueL, 0)), 0) AS Cash,
             -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code = 48, p.ValueL, 0)), 0) AS Network,
             -ds.Effect * IFNULL(SUM(IF(pm.CEFACT_Code NOT IN (10, 48), p.ValueL, 0)), 0) AS Other
      FROM docs_sales AS ds
        INNER JOIN docs AS d ON d.DocId = ds.DocId
        LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
        LEFT JOIN docs_sales_payments AS p ON p.DocId = d.DocId
        LEFT JOIN saf_pay_methods AS pm ON pm.PmId = p.PmId
      WHERE (ds.ManId = $ManId) AND (d.Posted = 0) AND (d.Deleted = 0) AND (d.MainType = 3) AND (d.DocTypeId <> 300)
        AND (ds.Effect <> 0)
      GROUP BY d.DocId) AS s
GROUP BY s.DocTypeId, s.TypeName
ORDER BY s.DocTypeId
