#pragma once

class TDbObject;

// The e-invoicing tables of a company database, added where missing (the units' table, and
// its settings column on an older table), and the general texts of sending. Every
// statement is checked; nothing is dropped.
// Runs at every start as the upgrade step "TZatcaInvoice.UpgradeDb".
bool ZatcaUpgradeDb(TDbObject *Db);
