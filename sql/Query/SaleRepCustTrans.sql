-- The transactions of one customer or supplier ($CustId) in a period: its sales or purchase
-- documents and returns and its vouchers, in date order, each with its debit and credit as
-- the statements read them (a sale is debit its amount due and credit what was paid on it; a
-- return, a purchase the other way round; a receipt is credit, a payment debit). The day's
-- payment vouchers are left out: they are the invoices' paid amounts already. Opening
-- balances are no transaction of a period. $RepType picks the kind: 0 all, 1 the party's
-- invoices (sales of a customer, purchases of a supplier), 2 their returns, 3 the vouchers.
-- Columns: date, document code, document type, debit, credit, notes, then the store or safe
-- for the opener, the document type and the document id.
SELECT r.DocDate, r.DocCode, r.TypeName, r.Debit, r.Credit, r.Notes, r.OpenArg, r.DocTypeId, r.DocId
FROM (SELECT d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, '') AS TypeName,
             IF(ds.Effect < 0, ds.CustomerDue, ds.Paied) AS Debit, IF(ds.Effect < 0, ds.Paied, ds.CustomerDue) AS Credit,
             IFNULL(d.DocNotes, '') AS Notes, d.StoreId AS OpenArg, d.DocTypeId, d.DocId, 0 AS Idx
      FROM docs AS d
      INNER JOIN docs_sales AS ds ON ds.DocId = d.DocId
      INNER JOIN sal_customers AS p ON p.CustId = ds.CustId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
      WHERE (ds.CustId = $CustId) AND (d.Deleted = 0) AND (ds.Effect <> 0) AND (d.DocTypeId NOT IN (300, 400))
        AND (($RepType = 0) OR (($RepType = 1) AND (ds.Effect = IF(p.CustMainType = 2, 1, -1)))
             OR (($RepType = 2) AND (ds.Effect = IF(p.CustMainType = 2, -1, 1))))
        $DateCond $BranchCond
      UNION ALL
      SELECT d.DocDate, d.DocCode, IFNULL(t.DocTypeName$LangChar, ''),
             IF(dsf.Effect < 0, dsf.ValueL, 0), IF(dsf.Effect > 0, dsf.ValueL, 0),
             IFNULL(d.DocNotes, ''), dsf.SafeId, d.DocTypeId, d.DocId, dsf.Idx
      FROM docs AS d
      INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
      LEFT JOIN admn_doc_types AS t ON t.DocTypeId = d.DocTypeId
      WHERE (dsf.OtherSideType IN (1, 2)) AND (dsf.OtherSideId = $CustId) AND (dsf.IsSales = 0) AND (d.Deleted = 0)
        AND (dsf.Effect <> 0) AND ($RepType IN (0, 3))
        $DateCond $BranchCond) AS r
ORDER BY r.DocDate, r.DocId, r.Idx
