-- One column expression per payment method that sales may use, by code (the end-of-day
-- lists caption their payment columns with these methods in this order): the amount paid
-- with the method on the row's document. The expressions follow the list's fixed columns,
-- each beginning with its comma; the payments are joined as "p".
SELECT pm.PmId,
       CONCAT(', SUM(IF(p.PmId = ', pm.PmId, ', p.ValueL, 0)) AS `Pm', pm.PmId, '`')
FROM saf_pay_methods AS pm
WHERE (pm.UsageOptions & 1) = 1
ORDER BY pm.PmCode
