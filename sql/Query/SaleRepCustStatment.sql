-- The account statement of a customer ($MyCustCond on sal_customers: one customer or every
-- customer of a personal code) seen from the customer: what it owes is debit, what it pays or
-- returns is credit. The first row ("<=>" in the note and type) carries the balance before
-- the period: opening balances, the documents and the vouchers before the first day. Then
-- one row per sales document (debit the amount due, credit what was paid on it; a return
-- the other way round) and per voucher of the customer that is not a payment of the day's
-- sales (those are already in the document's paid amount, so a payment counts once). The
-- running balance (credit minus debit) is shown on its side in the first two columns; the
-- movement columns of the first row stay 0 (the movement is the period's).
-- Columns: 0 balance debit, 1 balance credit, 2 debit, 3 credit, 4 note, 5 code, 6 type,
-- 7 date, then the store or safe for the opener, the document type and the document id.
SELECT IF(m.Bal < 0, -m.Bal, 0) AS BalDebit, IF(m.Bal > 0, m.Bal, 0) AS BalCredit,
       IF(m.Ord = 0, 0, m.Debit) AS Debit, IF(m.Ord = 0, 0, m.Credit) AS Credit, m.Note, m.DocCode, m.TypeName, m.DocDate, m.OpenArg, m.DocTypeId, m.DocId
FROM (SELECT r.*, ROUND(SUM(r.Credit - r.Debit) OVER (ORDER BY r.Ord, r.DocDate, r.DocId, r.Idx), 4) AS Bal
      FROM (SELECT 0 AS Ord, IF($FromDate > 0, $FromDate, 0) AS DocDate, IF(b.V < 0, -b.V, 0) AS Debit,
                   IF(b.V > 0, b.V, 0) AS Credit, '<=>' AS Note, '' AS DocCode, '<=>' AS TypeName,
                   0 AS OpenArg, 0 AS DocTypeId, 0 AS DocId, 0 AS Idx
            FROM (SELECT ROUND(
                    IFNULL((SELECT SUM(ds.Effect * (ds.CustomerDue - ds.Paied))
                            FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                            WHERE (d.Deleted = 0)
                              AND ds.CustId IN (SELECT CustId FROM sal_customers WHERE $MyCustCond)
                              AND ((d.DocTypeId IN (300, 400)) OR (($FromDate > 0) AND (d.DocDate < $FromDate)))
                              $BranchCond $CashCond), 0)
                  + IFNULL((SELECT SUM(dsf.Effect * dsf.ValueL)
                            FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
                            WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.IsSales = 0)
                              AND dsf.OtherSideId IN (SELECT CustId FROM sal_customers WHERE $MyCustCond)
                              AND ($FromDate > 0) AND (d.DocDate < $FromDate) $BranchCond), 0)
                  + IFNULL((SELECT SUM(sc.PrevFund) FROM sal_customers AS sc
                            WHERE ($MyCustCond) AND NOT EXISTS
                              (SELECT 1 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                               WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0))), 0),
                  4) AS V) AS b
            UNION ALL
            SELECT 1, d.DocDate, IF(ds.Effect < 0, ds.CustomerDue, ds.Paied), IF(ds.Effect < 0, ds.Paied, ds.CustomerDue),
                   IFNULL(d.DocNotes, ''), d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), d.StoreId,
                   d.DocTypeId, d.DocId, 0
            FROM docs AS d
            INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
            LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
            WHERE (d.Deleted = 0) AND (d.DocTypeId NOT IN (300, 400)) AND (ds.Effect <> 0)
              AND ds.CustId IN (SELECT CustId FROM sal_customers WHERE $MyCustCond)
              $DateCond $BranchCond $CashCond
            UNION ALL
            SELECT 1, d.DocDate, IF(dsf.Effect < 0, dsf.ValueL, 0), IF(dsf.Effect > 0, dsf.ValueL, 0),
                   IFNULL(d.DocNotes, ''), d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), dsf.SafeId,
                   d.DocTypeId, d.DocId, dsf.Idx
            FROM docs AS d
            INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
            LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
            WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.IsSales = 0) AND (dsf.Effect <> 0)
              AND dsf.OtherSideId IN (SELECT CustId FROM sal_customers WHERE $MyCustCond)
              $DateCond $BranchCond) AS r) AS m
ORDER BY m.Ord, m.DocDate, m.DocId, m.Idx
