#pragma once

// The codes a user types or scans to find a record (item codes, barcodes, customer and
// supplier codes) are kept once by unique keys. A company made before the keys gets them
// here, each only when its table holds no duplicate of it: duplicates found are listed for
// the user to mend, never dropped or renamed.

#include <QStringList>

class TDbObject;

// The tables (lower case) that are there without their unique code key, in one read. Failed
// tells of a refused read.
QStringList CodeKeysMissing(TDbObject *Db, bool *Failed = nullptr);
// Whether every table holds its unique code key, in one read by the tables' names (the
// look of every start).
bool CodeKeysAllThere(TDbObject *Db);
// Adds every key the company database lacks whose table has no duplicates; one line for
// each duplicated code found (what, the code, who holds it), their keys left out. Failed
// tells of a statement the server refused.
QStringList UpgradeUniqueCodes(TDbObject *Db, bool *Failed = nullptr);

// Registers the start-up step "TSalePurchModule.UpgradeUniqueCodes": it adds the keys and,
// when duplicates keep some of them out, shows their list (no transaction is open) and is
// not finished, so that every start shows it again until the codes are mended. Its look at
// every start reads whether every key is there.
void RegisterUniqueCodes();
