-- The suppliers' cards: code, name, phone, fax, e-mail, address, contact person, identity
-- number and tax file, in code order.
SELECT CustCode, CustName$LangChar, CustPhone, CustFax, CustEmail, CustAddress$LangChar, ContactPerson$LangChar,
       IdentityNo, TaxFile
FROM sal_customers
WHERE (CustMainType = 2) AND (Deleted = 0)
ORDER BY LENGTH(CustCode), CustCode
