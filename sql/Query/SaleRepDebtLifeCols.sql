-- The select-list part of the debt slices for "SaleRepDebtLife": per slice of sal_debt_life
-- (in slice order) the part of the balance owed on invoices whose age in days lies in the
-- slice, then "other": what is owed and falls in no slice and not in the previous year (a
-- customer in credit owes nothing to age).
-- NULL when no slice is defined (the ageing then has no slice and no other column).
SELECT CONCAT(
  GROUP_CONCAT(CONCAT(', ROUND(IFNULL(SUM(IF((a.Age <= 365) AND (a.Age BETWEEN ', MinPeriod, ' AND ', MaxPeriod,
                      '), a.Alloc, 0)), 0), 4) AS S', sliceId) ORDER BY sliceId SEPARATOR ''),
  ', ROUND(GREATEST(c.Balance, 0) - IFNULL(SUM(IF(a.Age > 365, a.Alloc, 0)), 0) - IFNULL(SUM(IF((a.Age <= 365) AND (',
  GROUP_CONCAT(CONCAT('(a.Age BETWEEN ', MinPeriod, ' AND ', MaxPeriod, ')') ORDER BY sliceId SEPARATOR ' OR '),
  '), a.Alloc, 0)), 0), 4) AS Other')
FROM sal_debt_life
HAVING COUNT(*) > 0
