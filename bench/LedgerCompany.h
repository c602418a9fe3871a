#pragma once

// The ledger of the accounting benchmarks: a chart of 2,012 accounts (four stages, each with
// two sides of five groups of 49 leaves) and a year of 10,000 journal entries of 100 lines
// each (1,000,000 lines) on the leaves, written in bulk. Line x of the year (x = 0 ..
// 999,999) is on leaf (x * 7919) mod 1,960 in the order of the order codes, of entry
// x / 100 + 1 (document x / 100 + 1, dated 46000 + document mod 360), a debit of
// 10 + x mod 997 when x is even and a credit of that amount when it is odd. The leaves in
// order are kept in the table bench_leaves (Idx, AccountId).

namespace bench {

class TBenchServer;

struct TLedgerCompany
{
    int Docs = 10000;
    int LinesPerDoc = 100;
    int Leaves = 49; // per group
};

// The schema, the chart and the lines on the server's database; false (said on stderr) when a
// step failed.
bool MakeLedgerCompany(TBenchServer &Server, const TLedgerCompany &Company = {});

} // namespace bench
