#pragma once

// What the stock reports need on a company database made by an older version: the index by
// which the movement of an item in a store reads its lines, and the report windows' rows and
// general texts. A new database has them from its schema and seed; this adds what is missing
// and changes nothing else. False when the server refused.

class TDbObject;

bool UpgradeStockReports(TDbObject *Db);
