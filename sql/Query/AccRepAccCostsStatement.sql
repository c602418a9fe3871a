-- The cost-centre lines of one account in the period.
SELECT dc.DocId, c.EntryId, dc.DocCode, dc.DocDate, c.Discrip, cc.CostCode, cc.CostName$LangChar AS CostName,
       IF(c.ValueL < 0, -c.ValueL, 0) AS Debit, IF(c.ValueL > 0, c.ValueL, 0) AS Credit, c.ValueL
FROM docs AS dc
INNER JOIN acc_entry_det_cc AS c ON c.DocId = dc.DocId
INNER JOIN acc_ccenters AS cc ON cc.CostId = c.CostId
WHERE (dc.Deleted = 0) AND (c.AccountId = $AccountId) $DateCond
ORDER BY dc.DocDate, dc.DocId, c.DetCounter, c.OrderIdx
