-- Analysis report, step 2: one row per entry of the work table trans, one column per row
-- of trans_cond (put in place of $AccountsColumns).
SELECT t.DocId, t.DocCode, t.DocDate, MIN(t.Discrip) AS Discrip
$AccountsColumns
FROM trans AS t
GROUP BY t.DocId, t.DocCode, t.DocDate
ORDER BY t.DocDate, t.DocId
