-- The statement of supplier $CustId: first the balance brought forward (explanation and type
-- "<=>"), then its purchase documents and returns and its vouchers of the period in date
-- order. Columns: the running balance on the debit and the credit side, the row's debit and
-- credit, the explanation, the document code, type name and date, then the opener's value
-- (the supplier), the document type and the document id. The balance is credit minus
-- debit, as the party balance reads it: a purchase on credit is owed to the supplier
-- (credit), a return and a payment reduce it (debit); a cash purchase shows its amount on
-- both sides. A voucher that pays a day's sale is in that sale's paid amount already.
SELECT IF(s.Bal < 0, -s.Bal, 0) AS BalDebit, IF(s.Bal > 0, s.Bal, 0) AS BalCredit,
       s.Debit, s.Credit, s.Expl, s.Code, s.TypeName, s.DocDate, s.OpenValue, s.DocTypeId, s.DocId
FROM (
  SELECT r.*, SUM(r.Amt) OVER (ORDER BY r.Ord, r.DocDate, r.DocId, r.Idx ROWS UNBOUNDED PRECEDING) AS Bal
  FROM (
    SELECT 0 AS Ord, 0 AS Idx, CAST(0 AS DECIMAL(18,4)) AS Debit, CAST(0 AS DECIMAL(18,4)) AS Credit,
      CAST(
        IFNULL((SELECT SUM(ds.Effect * (ds.CustomerDue - ds.Paied))
                FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                WHERE (ds.CustId = $CustId) AND (d.Deleted = 0) AND (ds.Effect <> 0)
                  AND ((d.DocDate < $FromDate) OR (d.DocTypeId IN (300, 400))) $BranchCond $CashCond), 0)
        + IFNULL((SELECT SUM(dsf.Effect * dsf.ValueL)
                  FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
                  WHERE (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId) AND (dsf.IsSales = 0)
                    AND (d.Deleted = 0) AND (d.DocDate < $FromDate) $BranchCond), 0)
        + IFNULL((SELECT sc.PrevFund FROM sal_customers AS sc
                  WHERE (sc.CustId = $CustId) AND NOT EXISTS
                    (SELECT 1 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
                     WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0))), 0)
      AS DECIMAL(18,4)) AS Amt,
      '<=>' AS Expl, '' AS Code, '<=>' AS TypeName, 0 AS DocDate, $CustId AS OpenValue, 0 AS DocTypeId, 0 AS DocId
    UNION ALL
    SELECT 1, 0,
      IF(ds.Effect > 0, ds.Paied, ds.CustomerDue), IF(ds.Effect > 0, ds.CustomerDue, ds.Paied),
      ds.Effect * (ds.CustomerDue - ds.Paied),
      IFNULL(d.DocNotes, ''), d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), d.DocDate, ds.CustId, d.DocTypeId, d.DocId
    FROM docs AS d
      INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
    WHERE (ds.CustId = $CustId) AND (d.Deleted = 0) AND (ds.Effect <> 0) AND (d.DocTypeId NOT IN (300, 400))
      $BranchCond $DateCond $CashCond
    UNION ALL
    SELECT 1, dsf.Idx,
      IF(dsf.Effect < 0, dsf.ValueL, 0), IF(dsf.Effect > 0, dsf.ValueL, 0), dsf.Effect * dsf.ValueL,
      IFNULL(d.DocNotes, ''), d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), d.DocDate, dsf.OtherSideId,
      d.DocTypeId, d.DocId
    FROM docs AS d
      INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
    WHERE (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId) AND (dsf.IsSales = 0) AND (d.Deleted = 0)
      $BranchCond $DateCond
  ) AS r
) AS s
ORDER BY s.Ord, s.DocDate, s.DocId, s.Idx
