#pragma once

// The index by which the movement of an item in a store reads its lines, added to a company
// database made by an older version (a new one has it from its schema; the windows' rows
// come with the report windows' texts step). False when the server refused.

class TDbObject;

bool UpgradeStockReports(TDbObject *Db);
