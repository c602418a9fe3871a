#pragma once

#include <QString>

class TDbObject;

// The e-invoicing tables of a company database, added where missing (the units' table, and
// its settings column on an older table; the invoice number of the stored e-invoices, filled
// in from their documents), the general texts of sending, the units' secrets sealed
// (ZatcaSealOlderUnitSecrets), and ZatcaUpgradeVatCodes. Every statement is checked; nothing
// is dropped. The start-up step "TZatcaInvoice.UpgradeDb"; it is not finished while a unit's
// secrets could not be sealed (Error then says why and how to mend it), so the next start
// runs it again.
bool ZatcaUpgradeDb(TDbObject *Db, QString *Error = nullptr);

// Units written by an older version keep their private keys and secrets as they are (the
// key only scrambled): each such phase is read as a unit reads it and written back sealed
// under this workstation's key (the key file is made when there is none), its other values
// unchanged. Phases already sealed are not touched, so running it again changes nothing.
// False at the first phase that cannot be sealed (a key file open to other users; Error then
// says so, in the user's language) or statement that fails.
bool ZatcaSealOlderUnitSecrets(TDbObject *Db, QString *Error = nullptr);
// Whether any unit still keeps a private key or secret unsealed, in one read; Failed tells
// of a refused read. The start looks at every start, as a restored or copied unit may
// bring them back.
bool ZatcaUnitsHoldOpenSecrets(TDbObject *Db, bool *Failed = nullptr);

// Once for an older company: the shipped 0 % VAT rate gets the e-invoice code of zero-rated
// goods ("Z"); and the texts of e-invoicing's refusals are written where missing.
bool ZatcaUpgradeVatCodes(TDbObject *Db);
