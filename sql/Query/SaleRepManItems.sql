-- The item lines sold by one salesman (ds.ManId in $BranchCond) or in a branch, one row per
-- line of the period's sales and returns: the document date (the window shows the row
-- number), item code and name, then the line's cost, its amount at the sale price, the
-- discount and its percent of that amount, the amount after the discount (the seller's
-- price), the VAT, the amount with VAT, the profit (after the discount less the cost) and
-- its percent of the amount after the discount; last the document id. Returns come out
-- below zero; quotations are left out. Every column is named so that each can be the sort
-- field ($OrderIdFld).
SELECT t.DocDate, t.ItemCode, t.ItemName, t.PPrice, t.SPrice, t.Discount,
       IF(t.SPrice = 0, 0, ROUND(t.Discount * 100 / t.SPrice, 4)) AS DiscP, t.SalePrice, t.Vat,
       t.SalePrice + t.Vat AS SaleVat, t.SalePrice - t.PPrice AS Profit,
       IF(t.SalePrice = 0, 0, ROUND((t.SalePrice - t.PPrice) * 100 / t.SalePrice, 4)) AS ProfitP,
       t.DocId
FROM (SELECT d.DocDate, si.ItemCode, si.ItemName$LangChar AS ItemName,
             -dd.Effect * dd.UnitCost * (dd.UnitQty + dd.BonusQty) AS PPrice,
             -dd.Effect * dd.UnitPrice * dd.UnitQty AS SPrice,
             -dd.Effect * dd.Discount AS Discount,
             -dd.Effect * (dd.UnitPrice * dd.UnitQty - dd.Discount) AS SalePrice,
             -dd.Effect * dd.VatValue AS Vat,
             d.DocId, dd.DetId
      FROM docs AS d
        INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
        INNER JOIN doc_det AS dd ON dd.DocId = d.DocId
        INNER JOIN stor_items AS si ON si.ItemId = dd.ItemId
      WHERE (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300) AND (ds.Effect <> 0) AND (dd.Effect <> 0)
            $BranchCond $DateCond $PayCond $CustCond $FlagCond) AS t
ORDER BY $OrderIdFld, t.DocId, t.DetId
