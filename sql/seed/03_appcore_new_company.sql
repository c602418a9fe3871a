-- A company made by this script waits for the set-up of its first log-in (its options, the
-- accounts its links need, its cash safe, the owner's salesman and cashier, the account
-- links): "0" until every step has run, then "1". Only a new company gets the row: this
-- file is never run on an existing company (a company without the row is never set up, so
-- a company in use never gets a second chart or safe), and a year close or a restore
-- carries the company's own value.
INSERT IGNORE INTO admn_settings (SettingName, SettingValue) VALUES ('NewCompanySetUp', '0');
