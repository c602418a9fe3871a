-- The movements of customer $CustId in the period as debit (what it owes: the amount due of
-- a sale, what was paid back on a return) and credit (what it paid on a document, a return's
-- amount, its vouchers that are not payments of the day's sales, which the documents' paid
-- amounts hold already). Columns: 0 date, 1 code, 2 type, 3 debit, 4 credit, 5 note,
-- 6 the balance before the period (the same on every row), then the store or safe for the
-- opener, the document type and the document id.
SELECT r.DocDate, r.DocCode, r.TypeName, r.Debit, r.Credit, r.Note, o.Opening, r.OpenArg, r.DocTypeId, r.DocId
FROM (SELECT d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, '') AS TypeName,
             IF(ds.Effect < 0, ds.CustomerDue, ds.Paied) AS Debit, IF(ds.Effect < 0, ds.Paied, ds.CustomerDue) AS Credit,
             IFNULL(d.DocNotes, '') AS Note, d.StoreId AS OpenArg, d.DocTypeId, d.DocId, 0 AS Idx
      FROM docs AS d
      INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
      WHERE (d.Deleted = 0) AND (d.DocTypeId NOT IN (300, 400)) AND (ds.Effect <> 0) AND (ds.CustId = $CustId)
        $DateCond $BranchCond $CashCond
      UNION ALL
      SELECT d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, ''), IF(dsf.Effect < 0, dsf.ValueL, 0),
             IF(dsf.Effect > 0, dsf.ValueL, 0), IFNULL(d.DocNotes, ''), dsf.SafeId, d.DocTypeId, d.DocId, dsf.Idx
      FROM docs AS d
      INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
      WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId) AND (dsf.IsSales = 0)
        AND (dsf.Effect <> 0) $DateCond $BranchCond) AS r
CROSS JOIN (SELECT ROUND(
  IFNULL((SELECT SUM(ds.Effect * (ds.CustomerDue - ds.Paied))
          FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
          WHERE (d.Deleted = 0) AND (ds.CustId = $CustId)
            AND ((d.DocTypeId IN (300, 400)) OR (($FromDate > 0) AND (d.DocDate < $FromDate)))
            $BranchCond $CashCond), 0)
  + IFNULL((SELECT SUM(dsf.Effect * dsf.ValueL)
            FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
            WHERE (d.Deleted = 0) AND (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId)
              AND (dsf.IsSales = 0) AND ($FromDate > 0) AND (d.DocDate < $FromDate) $BranchCond), 0)
  + IFNULL((SELECT sc.PrevFund FROM sal_customers AS sc
            WHERE (sc.CustId = $CustId) AND NOT EXISTS
              (SELECT 1 FROM docs AS d INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
               WHERE (ds.CustId = sc.CustId) AND (d.DocTypeId IN (300, 400)) AND (d.Deleted = 0))), 0), 4) AS Opening) AS o
ORDER BY r.DocDate, r.DocId, r.Idx
