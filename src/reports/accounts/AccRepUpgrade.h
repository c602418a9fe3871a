#pragma once

// What the accounting report windows need on a company database made by an older version:
// their window rows and texts. A new database has them from its seed; this adds what is
// missing and changes nothing else. False when the server refused.

class TDbObject;

bool UpgradeAccountReports(TDbObject *Db);
