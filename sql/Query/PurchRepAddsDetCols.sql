-- One amount field per addition type in use, in addition id order (the rows are joined into
-- the field list of the invoice additions statement).
SELECT CONCAT(', SUM(IF(a.AddId = ', u.AddId, ', a.ItemValue, 0)) AS Add', u.AddId)
FROM (SELECT DISTINCT AddId FROM docs_sales_adds) AS u
ORDER BY u.AddId
