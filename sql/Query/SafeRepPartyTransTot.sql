-- Totals of the expense clients of a type (0: every type) for a period, seen from the
-- side of the clients (a payment to a client is its debit): the opening balance (credit minus
-- debit) with the vouchers before the period, the movement of the period and the balance
-- at its end, each as debit and credit. With $ZeroCond true the clients whose balance is
-- zero are left out. The last column is the id of the client.
SELECT x.ClientCode, x.ClientName, x.PrevDebit, x.PrevCredit, x.Debit, x.Credit, x.BalDebit, x.BalCredit, x.ClientId
FROM (SELECT c.ClientCode, c.ClientName$LangChar AS ClientName,
             IF(o.V < 0, -o.V, 0) AS PrevDebit, IF(o.V > 0, o.V, 0) AS PrevCredit,
             o.Debit, o.Credit,
             IF(o.V + o.Credit - o.Debit < 0, o.Debit - o.Credit - o.V, 0) AS BalDebit,
             IF(o.V + o.Credit - o.Debit > 0, o.V + o.Credit - o.Debit, 0) AS BalCredit,
             c.ClientId
      FROM (SELECT c.ClientId, c.PrevFund + IFNULL(t.PrevV, 0) AS V, IFNULL(t.Debit, 0) AS Debit,
                   IFNULL(t.Credit, 0) AS Credit
            FROM saf_clients AS c
            LEFT JOIN (SELECT dsf.OtherSideId AS ClientId,
                              SUM(IF(($FromDate > 0) AND (d.DocDate < $FromDate), dsf.Effect * dsf.ValueL, 0)) AS PrevV,
                              SUM(IF((($FromDate = 0) OR (d.DocDate >= $FromDate)) AND (dsf.Effect < 0), dsf.ValueL, 0))
                                AS Debit,
                              SUM(IF((($FromDate = 0) OR (d.DocDate >= $FromDate)) AND (dsf.Effect > 0), dsf.ValueL, 0))
                                AS Credit
                       FROM docs AS d INNER JOIN docs_safes AS dsf ON dsf.DocId = d.DocId
                       WHERE (d.Deleted = 0) AND (dsf.OtherSideType = 4) AND (dsf.Effect <> 0)
                         AND (($ToDate = 0) OR (d.DocDate <= $ToDate))
                       GROUP BY dsf.OtherSideId) AS t ON t.ClientId = c.ClientId) AS o
      INNER JOIN saf_clients AS c ON c.ClientId = o.ClientId
      WHERE ($CType = 0) OR (c.CTypeId = $CType)) AS x
WHERE NOT (($ZeroCond) AND (x.BalDebit = 0) AND (x.BalCredit = 0))
ORDER BY x.ClientCode
