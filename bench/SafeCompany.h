#pragma once

// The large company of the safes and report benchmarks: the fixture company's master rows
// (tests/fixture/CompanyTotals.h: branches 1 and 3, safes 1, 2, bank 7 and safe 9 of
// branch 3, customer 101, expense client 5, user 50) and a year of cash vouchers written in
// bulk (one INSERT ... SELECT per table and slice, not a save per voucher) but row for row as
// the voucher save writes them: the document with its number from the safe's counter, its
// line, its tracking row, and the safe's counters left where the saves would have left them.
//
// Vouchers of a safe, k = 1..Count: every third a payment to the expense client of 5 + k % 40,
// the others receipts from customer 101 of 10 + k % 90; dated over the 360 days from 45000
// in order (k's day is 45000 + (k - 1) * 360 / Count).

#include <QtGlobal>

namespace bench {

class TBenchServer;

// The vouchers of each safe; their documents are numbered safe 1's first, then safe 9's, then
// safe 2's.
struct TSafeCompany
{
    int Safe1Vouchers = 200000; // in safe 1 (branch 1)
    int Safe9Vouchers = 50000;  // in safe 9 (branch 3), so that one safe is not the whole table
    int Safe2Vouchers = 2000;   // in safe 2 (branch 1): a safe of few lines among many
};

// The schema, the master rows and the vouchers on the server's database; false (said on
// stderr) when a step failed.
bool MakeSafeCompany(TBenchServer &Server, const TSafeCompany &Company);

// The balance of a safe's vouchers up to a date (inclusive) as the generator wrote them,
// worked out from the rule above rather than read back.
double SafeCompanyBalance(int Count, int ToDate);

} // namespace bench
