#pragma once

class TDbObject;

// The e-invoicing tables of a company database, added where missing (the units' table, and
// its settings column on an older table; the invoice number of the stored e-invoices, filled
// in from their documents), the general texts of sending, the units' secrets sealed
// (ZatcaSealOlderUnitSecrets), and ZatcaUpgradeVatCodes. Every statement is checked; nothing
// is dropped. Runs at every start as the upgrade step "TZatcaInvoice.UpgradeDb"; a step that
// failed runs again at the next start.
bool ZatcaUpgradeDb(TDbObject *Db);

// Units written by an older version keep their private keys and secrets as they are (the
// key only scrambled): each such phase is read as a unit reads it and written back sealed
// under this workstation's key (the key file is made when there is none), its other values
// unchanged. Phases already sealed are not touched, so running it again changes nothing.
// False at the first phase that cannot be sealed (a key file open to other users) or
// statement that fails.
bool ZatcaSealOlderUnitSecrets(TDbObject *Db);

// Once for an older company: the shipped 0 % VAT rate gets the e-invoice code of zero-rated
// goods ("Z"); and the texts of e-invoicing's refusals are written where missing.
bool ZatcaUpgradeVatCodes(TDbObject *Db);
