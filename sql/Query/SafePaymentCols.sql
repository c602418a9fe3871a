-- The payment methods that are columns of the sales payment reports: every method sales may
-- use, and any other method that sales payments were made with, by code.
SELECT pm.PmId, pm.PmName$LangChar
FROM saf_pay_methods AS pm
WHERE ((pm.UsageOptions & 1) = 1)
   OR EXISTS (SELECT 1 FROM docs_sales_payments AS p WHERE p.PmId = pm.PmId)
ORDER BY pm.PmCode
