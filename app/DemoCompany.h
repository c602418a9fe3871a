#pragma once

// The demo company ready to trade on its first day, set up the way its owner would set it
// up in the program's windows, through the same savers and engines: the options (VAT at
// 15 %, points of sale, accounting and the financial year of today), the company's name
// and VAT number, a starting chart under the chart's frame with the links every posting
// needs, a cash safe and a bank account, a salesman and a cashier, what the demo user may
// use, a few items, a cash and a credit customer, a supplier, and the opening balances
// ended. Runs with the demo user logged in (TProgramSession).

#include <QString>
#include <QStringList>

// What the set-up made, for the tests that check it and for the run's own summary.
struct TDemoCompanyIds
{
    int Safe = 0;
    int BankAccount = 0;
    int Salesman = 0;
    int Cashier = 0;
    int CreditCustomer = 0;
    int Supplier = 0;
    int ExpenseClient = 0;
    QList<int> Items;
};

// Where the demo company's database is made: the server and its account.
struct TDemoServer
{
    QString Host;
    int Port = 3306;
    QString User;
    QString Password;
};

enum TDemoDbResult { ddMade, ddExists, ddFailed };

// Makes the demo company database "<prefix><Name>" when it is missing (the new-company
// script, as the new-company window runs it), with the user "demo" of the main branch and
// a random password (Pw). The server's connection goes into the local configuration
// (saved), and the company as the one to propose at the next log-in only when it is made
// here. Message says what went wrong, or that the database exists.
TDemoDbResult MakeDemoDatabase(const TDemoServer &Server, const QString &Name, QString &Db, QString &Pw,
                               QString &Message);

// Logs in as the demo user the way the log-in window does (the name and password checked
// against the database, nothing written to the local configuration), sets the demo company
// up (MakeDemoCompany) and ends that session. Every message the program would show is
// answered with its first button; a message during the set-up fails it.
bool SetUpDemoCompany(const QString &Db, const QString &Password, TDemoCompanyIds &Ids, QString &Why);

// Runs every step in order; the first that fails stops the set-up and its reason is put
// in Error (the steps done by then stay: the database is the user's to drop and make
// again).
bool MakeDemoCompany(TDemoCompanyIds &Ids, QString &Error);

// The items the demo company sells (code, names, barcode, purchase and sale price, and the
// lowest price a salesman may give: price 2), the first-day walk-through and its test buy
// and sell them.
struct TDemoItem
{
    const char *Code;
    const char *NameA;
    const char *NameL;
    const char *Barcode;
    int PurchasePrice;
    int SalePrice;
    const char *LowestPrice;
};
const QList<TDemoItem> &DemoItems();
