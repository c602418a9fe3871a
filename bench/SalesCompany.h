#pragma once

// The large trading company of the report benchmarks (sales, VAT, profit, stock, parties,
// salesmen): two years of documents over three branches, written in bulk (one INSERT ...
// SELECT per table and slice, never a save per document) with every table the reports read
// filled as the saves fill it: the document header, its sales header (totals summed from its
// lines), its item lines, and the stock of every store and item that the lines leave.
//
// Masters: branches 1 to 3, store b of branch b; customers 1001 .. 1000 + Customers, customer
// c of branch c % 4 (0: every branch); suppliers 5001 .. 5050; ten salesmen per branch,
// 100 + 10 * (b - 1) + m, m = 1..10 (type 2); items 1 .. Items of the benchmarks' catalogue
// (bench::MakeCatalogue: three units each, the first the sale unit).
//
// Document k = 1 .. Lines / LinesPerDoc, dated FirstDay + (k - 1) * Days / Docs (in order),
// in branch 1 + k % 3 and its store, numbered by k; its kind by k % 20:
//   0 sales return (type 305), 1 and 2 purchase (401), 3 purchase return (402),
//   anything else a sales invoice of type 301 + k % 4 (301 to 304)
// Sales and returns are for customer 1001 + k % Customers, purchases for supplier
// 5001 + k % 50; pay type 1 + k % 3 (1 paid in full, in cash for an even k and by card for
// an odd one, with its payment row; else nothing paid); salesman 100 + 10 * (branch - 1) +
// 1 + k % 10.
// Line j = 0 .. LinesPerDoc - 1 of document k, L = (k - 1) * LinesPerDoc + j: item
// 1 + (L * 7919) % Items, unit 1, quantity 1 + L % 5, price 5 + item % 50, cost 70% of the
// price, VAT 15% of price x quantity; line effect -1 for sales and purchase returns, 1 for
// purchases and sales returns. The sales header: total = net = sum of price x quantity (net
// before VAT), VAT = sum of the lines' VAT, required = net + VAT, cost = sum of cost x
// quantity; its effect as the
// document type's (sales -1, sales returns 1, purchases 1, purchase returns -1).

#include <QtGlobal>

namespace bench {

class TBenchServer;

struct TSalesCompany
{
    int FirstDay = 45000; // 2023-03-15
    int Days = 730;       // two years
    int Customers = 2000;
    int Items = 20000;
    int Lines = 1000000;
    int LinesPerDoc = 10;
};

// The schema (every file of sql/schema), the first rows (every file of sql/seed), the masters
// and the documents on the server's database; false (said on stderr) when a step failed.
bool MakeSalesCompany(TBenchServer &Server, const TSalesCompany &Company);

// The number of documents and the day of document k as the generator writes them.
int SalesCompanyDocs(const TSalesCompany &Company);
int SalesCompanyDay(const TSalesCompany &Company, int K);

} // namespace bench
