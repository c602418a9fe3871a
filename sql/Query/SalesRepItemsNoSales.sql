-- The items of the item condition kept in store $StoreId that the store did not sell in the
-- period: item code, name, model, then the item id. A sale is a sales line of the store
-- taking stock out (returns and quotations do not count as sales).
SELECT si.ItemCode, si.ItemName$LangChar AS ItemName, IFNULL(sip.Model, '') AS Model, si.ItemId
FROM stor_store_items AS ssi
  INNER JOIN stor_items AS si ON si.ItemId = ssi.ItemId
  LEFT JOIN stor_items_props AS sip ON sip.ItemId = si.ItemId
WHERE (ssi.StoreId = $StoreId) AND si.ItemId IN ($ItemCond)
      AND NOT EXISTS (SELECT 1
                      FROM doc_det AS dd
                        INNER JOIN docs AS d ON d.DocId = dd.DocId
                      WHERE (dd.ItemId = si.ItemId) AND (dd.StoreId = $StoreId) AND (dd.Effect = -1)
                            AND (d.MainType = 3) AND (d.Deleted = 0) AND (d.DocTypeId <> 300)
                            $BranchCond $DateCond)
ORDER BY si.ItemCode
