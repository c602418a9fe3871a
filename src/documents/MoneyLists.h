#pragma once

class TDbObject;

// The money and party lists of documents: the tables they read, made on an existing
// database too (every start), and the registration of the lists, the counter-party kinds,
// the payment dialog and the safe picker.

// Creates the tables of safes, expense clients, payment methods, card payments,
// counter-party kinds, voucher lines and sales lists where they are missing, and the VAT
// slices' usage columns; their first rows only while the counter-party kinds are missing.
// True when every statement succeeded.
bool UpgradeMoneyTables(TDbObject *Db);

void RegisterMoneyLists();
