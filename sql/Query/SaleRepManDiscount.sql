-- The discounts one salesman ($ManId) granted on his sales invoices of a period against the
-- discount he may grant (glob_workers.DiscountPerc), one row per invoice with a discount:
-- date, code, payment type, customer, items total, discount, the discount as a percent of
-- the total (used), the allowed percent, then how far the allowance was overreached: the
-- percent beyond it and its value (0 when within it); last the document type id and the
-- document id. Returns give a discount back and are left out, as are quotations.
SELECT p.DocDate, p.DocCode, p.PayType, p.CustName, p.Total, p.Discount, p.UsedP, p.AllowedP,
       GREATEST(p.UsedP - p.AllowedP, 0) AS OverP,
       GREATEST(p.Discount - ROUND(p.Total * p.AllowedP / 100, 4), 0) AS OverValue,
       p.DocTypeId, p.DocId
FROM (SELECT d.DocDate, d.DocCode, ds.PayType,
             IF(ds.CustName <> '', ds.CustName, IFNULL(sc.CustName$LangChar, '')) AS CustName,
             ds.DocTotal AS Total, ds.TotalDiscount AS Discount,
             ROUND(ds.TotalDiscount * 100 / ds.DocTotal, 4) AS UsedP, IFNULL(w.DiscountPerc, 0) AS AllowedP,
             d.DocTypeId, d.DocId
      FROM docs_sales AS ds
        INNER JOIN docs AS d ON d.DocId = ds.DocId
        LEFT JOIN sal_customers AS sc ON sc.CustId = ds.CustId
        LEFT JOIN glob_workers AS w ON w.WorkerId = ds.ManId
      WHERE (ds.ManId = $ManId) AND (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect = -1)
            AND (ds.DocTotal > 0) AND (ds.TotalDiscount <> 0)
            $BranchCond $DateCond $PayCond $CustCond $FlagCond) AS p
ORDER BY p.DocDate, p.DocId
