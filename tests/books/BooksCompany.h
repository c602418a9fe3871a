#pragma once

// A small trading company for the tests of the books: made as the program makes a company
// (the new-database script of the named-SQL library, then its settings, branch, store, safes,
// bank, parties, items, men, expense client, deduction and addition types, currency, chart of
// accounts and account links through the program's own savers and master-data windows), with
// no document. The tests save their documents through the documents' savers, approve days
// through the end of day and post through the posting engine with the ledger's own entry
// maker; what they read back they compare with figures worked out by hand.
//
// The database is made once per test run (testdb::Recipe::Shared): the first process makes it
// into a template, every other copies it, and every case gets the copy back as it was made.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "fixture/AppEnv.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/EngineMySql.h"
#include "support/TestDbEngine.h"

class TAbstractRecordSet;
class TAppHelper;
class TCacheSalesMan;
class TDocHelper;
class TModulePostData;
class TResEngine;

namespace books {

inline Money M(const char *Text)
{
    return Money::fromString(QString::fromLatin1(Text));
}

// ---- the company ---------------------------------------------------------------------------
// The ids are those a new company gives in the order the fixture saves (checked when it is
// made). Branch 1 ("Main branch") and its store 1 come with every new company; branch 2
// ("North") and its store are added (the stores window numbers a branch's stores from
// branch x 10,000 + 200 + 1).
enum : quint32 {
    Branch1 = 1,
    Branch2 = 2,
    Store1 = 1,
    Store2 = 10201,
    // Safes and bank account (saf_safes): the cash safe of each branch, the bank account of
    // branch 1 (the branch's card payments go into it).
    SafeMain = 1,
    SafeNorth = 2,
    BankMain = 3,
    // Parties (sal_customers): the cash customer (1) and cash supplier (2) of every new
    // company; customers A and B of every branch, customer C of branch 2; suppliers A, B.
    CashCustomer = 1,
    CashSupplier = 2,
    CustA = 3,
    CustB = 4,
    CustC = 5,
    SuppA = 6,
    SuppB = 7,
    // Men (glob_workers): 2 the general salesman and 3 the general purchase man of every new
    // company; the cashier and the salesman of branch 1, the cashier of branch 2.
    PurchaseMan = 3,
    Cashier1 = 4,
    Salesman1 = 5,
    Cashier2 = 6,
    // The expense client (saf_clients) of the expense type "Utilities" (2).
    Electricity = 1,
    // The deduction (sal_inv_cuts) and the additions (sal_inv_adds): one charged to the party
    // (owner type 1), one paid to another (owner type 0).
    CutSpecial = 1,
    AddDelivery = 1,
    AddFreight = 2,
    // A foreign currency of 3.75 riyals a dollar.
    Usd = 2,
    // Users: the administrator of every new company.
    Admin = 1,
};

// Items 1..10 (stor_items), the base unit priced (sale price 1, purchase price; price list 2,
// the lowest the men and the customers may be sold at, a fifth below price 1): their codes
// are "I1".."I10".
//  1 pen        15 %   sale 10.00   purchase 6.00
//  2 notebook   15 %   sale 25.00   purchase 15.00
//  3 bag        15 %   sale 120.00  purchase 70.00
//  4 bread       0 %   sale 2.50    purchase 1.50
//  5 milk        0 %   sale 6.25    purchase 4.00
//  6 lamp       15 %   sale 45.50   purchase 30.00
//  7 chair      15 %   sale 210.00  purchase 140.00
//  8 rice        0 %   sale 33.30   purchase 25.00
//  9 cable      15 %   sale 7.77    purchase 5.00
// 10 desk       15 %   sale 999.99  purchase 650.00
enum : quint32 { ItemPen = 1, ItemNotebook, ItemBag, ItemBread, ItemMilk, ItemLamp, ItemChair, ItemRice, ItemCable, ItemDesk };

// The chart: the frame every new company starts with, and under it the accounts of the
// company (added as the chart window adds them). Their ids are read by their names when a
// case starts (BooksTest::SetUp).
struct TAccounts
{
    quint32 SafeMain, SafeNorth, Bank, CashCustomer, CustA, CustB, CustC;         // under 11 Assets
    quint32 CashSupplier, SuppA, SuppB, Vat, FreightDue, CommDue, Capital;         // under 12
    quint32 SalesDiscount, Electricity, Commission, DiscAllowed;                     // under 21 Expenses
    quint32 DiscGained, Delivery;                                                     // under 22 Other revenues
    quint32 Purchases, SalesReturns;                                                  // under 31 Cost of sales
    quint32 Sales, PurchReturns;                                                      // under 32 Sales revenues
    quint32 Stock, Opening, Closing;                                                  // the frame's goods accounts
};
extern TAccounts Acc;
#define AccSafeMain books::Acc.SafeMain
#define AccSafeNorth books::Acc.SafeNorth
#define AccBank books::Acc.Bank
#define AccCashCustomer books::Acc.CashCustomer
#define AccCustA books::Acc.CustA
#define AccCustB books::Acc.CustB
#define AccCustC books::Acc.CustC
#define AccCashSupplier books::Acc.CashSupplier
#define AccSuppA books::Acc.SuppA
#define AccSuppB books::Acc.SuppB
#define AccVat books::Acc.Vat
#define AccFreightDue books::Acc.FreightDue
#define AccCommDue books::Acc.CommDue
#define AccCapital books::Acc.Capital
#define AccSalesDiscount books::Acc.SalesDiscount
#define AccElectricity books::Acc.Electricity
#define AccCommission books::Acc.Commission
#define AccDiscAllowed books::Acc.DiscAllowed
#define AccDiscGained books::Acc.DiscGained
#define AccDelivery books::Acc.Delivery
#define AccPurchases books::Acc.Purchases
#define AccSalesReturns books::Acc.SalesReturns
#define AccSales books::Acc.Sales
#define AccPurchReturns books::Acc.PurchReturns
#define AccStock books::Acc.Stock
#define AccOpening books::Acc.Opening
#define AccClosing books::Acc.Closing

// The company's year: the financial year runs from StartDate to EndDate.
constexpr int StartDate = 45292; // 2024-01-01
constexpr int EndDate = 45657;   // 2024-12-31
constexpr int Day1 = 45300;      // 2024-01-09

// The company's recipe (see above).
testdb::Recipe booksRecipe();

// What the program sets up around its database connection before documents are saved: the
// application and document helpers (the administrator of branch 1, English, two money
// decimals), the cached lists, the named-SQL library of the build and the hooks the engines
// call (the day's voucher maker, the cashier of the point of sale: Cashier1 in branch 1,
// Cashier2 in branch 2), the posting's entry maker. Undone when it ends.
class TBooksEnv : public testfx::TAppEnv
{
public:
    explicit TBooksEnv(TAbstractDbEngine *Engine);

    // The branch the work user works in (its store, cashier and safes).
    void WorkIn(quint32 Branch);
    // The man a point of sale works with (its cashier); 0: the cashier of the work branch.
    void UseCashier(quint32 Man) { FCashier = Man; }

private:
    quint32 FCashier = 0;
    quint32 FBranch = Branch1;
};

// One line of an entry as the ledger holds it: account, debit, credit (each the exact amount
// as text, "152.5", and "0" for the empty side).
struct TEntryLine
{
    quint32 Account = 0;
    QString Debit, Credit;
    bool operator==(const TEntryLine &o) const
    {
        return Account == o.Account && Debit == o.Debit && Credit == o.Credit;
    }
};
using TEntryLines = std::vector<TEntryLine>;
// What a failing comparison prints.
void PrintTo(const TEntryLine &Line, std::ostream *Os);
// "account:debit:credit", one per line, for messages.
std::string toString(const TEntryLines &Lines);
// A debit line and a credit line of hand figures ("12.34").
TEntryLine Dr(quint32 Account, const char *Amount);
TEntryLine Cr(quint32 Account, const char *Amount);
// An entry of hand figures in the order EntryOf gives the lines (by account, debit first).
TEntryLines Entry(TEntryLines Lines);

// A case on the company: Engine on it (one statement per call, as the program), the
// application set up by TBooksEnv, and the reading of what posting wrote.
// Names the database of another test process to work in instead of a copy of the company
// of this process's own (set for the processes a test starts as further workstations).
inline constexpr char SharedDbVariable[] = "DUKANOR_TEST_SHARED_BOOKS_DB";
inline bool InSharedDb() { return !qEnvironmentVariableIsEmpty(SharedDbVariable); }

class BooksTest : public testfx::DbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A connection of another workstation on the same database.
    std::unique_ptr<TEngineMySql> SecondEngine();

    // Lists, selects all and posts the documents of a post type through the posting engine
    // and the ledger's entry maker; the documents posted (their ids) in the order posted.
    // False (with the engine's errors reported) when the run failed.
    bool PostAll(TModulePostData &Data, QList<qint64> *Posted = nullptr);
    // PostAll for the sales of one man: the salesman's credit sales, a cashier's cash sales.
    bool PostSales(quint32 Man, QList<qint64> *Posted = nullptr);
    // The lines of the entry made from the source document DocId, in entry order
    // (by account, then debit first); empty when none was made.
    TEntryLines EntryOf(qint64 DocId);
    // The number of entries made from DocId.
    int EntriesOf(qint64 DocId);
    // Every entry balances: the sum of its lines is 0 (the entries whose sums are not, as
    // "entry:sum").
    QStringList UnbalancedEntries();

    std::unique_ptr<TBooksEnv> Env;
    // Entry made (its EntryId) per source document, as the posting engine called the maker.
    std::vector<std::pair<qint64, quint32>> MadeEntries;
};

} // namespace books
