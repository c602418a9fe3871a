#pragma once

// The indexes the sales reports read on a company database made by an older version: the
// documents of one main type in a branch over a period, the sales header of a
// document, the documents of one customer (its statement) and those of one salesman or
// cashier (the salesman reports). A new database has them from its schema; this adds what is
// missing and changes nothing else. False when the server refused.

class TDbObject;

bool UpgradeSalesRepIndexes(TDbObject *Db);
