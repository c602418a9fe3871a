-- The customers' cards of a branch (every branch for branch 0): code, name, phone, fax,
-- e-mail, address, contact person, identity number and tax file, in the customer order.
SELECT CustCode, CustName$LangChar, CustPhone, CustFax, CustEmail, CustAddress$LangChar, ContactPerson$LangChar,
       IdentityNo, TaxFile
FROM sal_customers
WHERE (CustMainType = 1) AND (Deleted = 0) $BranchCond
ORDER BY $Sort
