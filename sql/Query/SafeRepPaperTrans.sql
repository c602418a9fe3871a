-- The papers received (document type $DocTypeId 501) or paid (502) in the period, with the
-- compound vouchers of the same direction (503, 504): one row per voucher line, of one safe
-- or bank account, or with no safe (0) of every safe the window lists ($UserSafes, a list of
-- ids in brackets). $OtherTypeId 0: every counter-party kind. Columns: 0 amount, 1 safe, 2 voucher number, 3 voucher date,
-- 4 explanation, 5 counter-party number, 6 counter-party name, 7 counter-party kind, then
-- the document type and id.
SELECT dsf.ValueL, IFNULL(ss.SafeName$LangChar, ''), d.DocCode, d.DocDate, IFNULL(d.DocNotes, ''),
       CASE
         WHEN dsf.OtherSideType IN (1, 2) THEN IFNULL(c.CustCode, '')
         WHEN dsf.OtherSideType IN (3, 6, 7, 8) THEN IFNULL(os.SafeCode, '')
         WHEN dsf.OtherSideType = 4 THEN IFNULL(cl.ClientCode, '')
         WHEN dsf.OtherSideType = 5 THEN IFNULL(a.AccountCode, '')
         WHEN dsf.OtherSideType = 9 THEN IFNULL(w.WorkerCode, '')
         ELSE ''
       END,
       COALESCE(NULLIF(CASE
         WHEN dsf.OtherSideType IN (1, 2) THEN c.CustName$LangChar
         WHEN dsf.OtherSideType IN (3, 6, 7, 8) THEN os.SafeName$LangChar
         WHEN dsf.OtherSideType = 4 THEN cl.ClientName$LangChar
         WHEN dsf.OtherSideType = 5 THEN a.AccountName$LangChar
         WHEN dsf.OtherSideType = 9 THEN w.WorkerName$LangChar
       END, ''), dsf.CustName, ''),
       IFNULL(ot.OtherSideTypeName$LangChar, ''), d.DocTypeId, d.DocId
FROM docs_safes AS dsf
  INNER JOIN docs AS d ON d.DocId = dsf.DocId
  INNER JOIN saf_safes AS ss ON ss.SafeId = dsf.SafeId
  LEFT JOIN saf_otherside_types AS ot ON ot.OtherSideTypeId = dsf.OtherSideType
  LEFT JOIN sal_customers AS c ON (dsf.OtherSideType IN (1, 2)) AND (c.CustId = dsf.OtherSideId)
  LEFT JOIN saf_safes AS os ON (dsf.OtherSideType IN (3, 6, 7, 8)) AND (os.SafeId = dsf.OtherSideId)
  LEFT JOIN saf_clients AS cl ON (dsf.OtherSideType = 4) AND (cl.ClientId = dsf.OtherSideId)
  LEFT JOIN acc_dalil AS a ON (dsf.OtherSideType = 5) AND (a.AccountId = dsf.OtherSideId)
  LEFT JOIN glob_workers AS w ON (dsf.OtherSideType = 9) AND (w.WorkerId = dsf.OtherSideId)
WHERE (d.DocTypeId IN ($DocTypeId, $DocTypeId + 2)) AND (d.Deleted = 0) AND (dsf.Effect <> 0)
  AND (($SafeId > 0 AND dsf.SafeId = $SafeId) OR ($SafeId = 0 AND dsf.SafeId IN $UserSafes))
  AND (($OtherTypeId = 0) OR (dsf.OtherSideType = $OtherTypeId)) $DateCond $PayCond $FlagCond
ORDER BY d.DocDate, d.DocId, dsf.Idx
