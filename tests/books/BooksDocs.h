#pragma once

// The documents of the books' tests, each saved through its own saver as its window saves
// it: sales and purchase documents (lines, line discount, deductions, additions, the
// fraction discount, payments), vouchers of safes and bank accounts (a party, a cheque, a
// foreign currency), transfers, compound vouchers, settlements, and the end of a branch's
// day through its approval lists.

#include <QString>
#include <QVariantList>
#include <utility>
#include <vector>

#include "BooksCompany.h"

class TEngineMySql;

namespace books {

struct TLine
{
    quint32 Item;
    const char *Qty;
    // The price as typed into the line (with VAT where the document's prices include VAT).
    const char *Price;
    // The line's first discount as typed; none when empty.
    const char *Discount = nullptr;
};

struct TTradeSpec
{
    int Type = 0;
    int Date = Day1;
    quint32 Branch = Branch1;
    // The customer or supplier; 0: the document's default (the cash party).
    quint32 Party = 0;
    // The salesman (purchase man); 0: the document's own.
    quint32 Man = 0;
    std::vector<TLine> Lines;
    // Deductions and additions of the document (type, amount).
    std::vector<std::pair<quint32, const char *>> Cuts = {};
    std::vector<std::pair<quint32, const char *>> Adds = {};
    // Payments: the whole amount due in cash; or these amounts in cash and by card.
    bool PaidCash = false;
    const char *Cash = nullptr;
    const char *Card = nullptr;
    // The net typed by the user where the fraction discount is typed (the manual method).
    const char *TypedNet = nullptr;
    // Prices typed with VAT ("SalesVatInPrice").
    bool VatInPrice = false;
    // Days to the due date of what is left on credit.
    int PayDays = 30;
    // The discount on the total as typed into the totals: a percent of the items' value.
    const char *DiscountPercent = nullptr;
    // Paid: Cash in cash and what it leaves of the amount due by card.
    bool CardRest = false;
};

// What the document's header holds after the save (docs_sales as saved).
struct TTradeSaved
{
    qint64 DocId = 0;
    QString Due, Vat, Net, Paid;
};

class TBooksDocs
{
public:
    TBooksDocs(TEngineMySql &Engine, TBooksEnv &Env) : FEngine(Engine), FEnv(Env) {}

    // A sale, sales return, purchase or purchase return; its id (0 when it was not saved,
    // with the failure reported).
    qint64 Trade(const TTradeSpec &D, TTradeSaved *Saved = nullptr);

    // A receipt (Effect 1) or payment (-1) voucher of one line in a safe or bank account:
    // the party of a kind (1 customer, 2 supplier, 3 safe, 4 expense client, 5 ledger
    // account); Cheque: the cheque's number (method 2); Currency/Factor: a foreign amount
    // (Amount in that currency).
    struct TVoucher
    {
        int Effect = 1;
        quint32 Safe = SafeMain;
        int Date = Day1;
        quint32 Kind = 1;
        quint32 Party = 0;
        const char *Amount = "0";
        const char *Cheque = nullptr;
        quint32 Currency = 1;
        const char *Factor = nullptr;
    };
    qint64 Voucher(const TVoucher &V);
    // A compound receipt (Effect 1) or payment (-1) voucher of a safe: one line per party
    // (kind, party, amount).
    struct TCompLine
    {
        quint32 Kind, Party;
        const char *Amount;
    };
    qint64 Compound(int Effect, quint32 Safe, int Date, const std::vector<TCompLine> &Lines);
    // A transfer between two safes or bank accounts: the ids of its two vouchers (paying,
    // receiving).
    std::pair<qint64, qint64> Transfer(int Date, quint32 From, quint32 To, const char *Amount);
    // A store document (a count's shortage 208 or surplus 207) of a store: items and
    // quantities; its id.
    qint64 StoreDoc(int Type, quint32 Store, int Date, const std::vector<std::pair<quint32, const char *>> &Lines);
    // A discount allowed to a customer (type 320) or gained from a supplier (420).
    qint64 Settlement(int Type, quint32 Party, int Date, const char *Amount);
    // The end of the day of a cashier or salesman through the wizard's lists (cash into
    // Safe, vouchers dated Date); false when it was refused.
    bool ApproveDay(quint32 Branch, quint32 Man, int Date, quint32 Safe);
    // The end of the day of the purchase man of a branch.
    bool ApprovePurchases(quint32 Branch, quint32 Man, int Date, quint32 Safe);

private:
    TEngineMySql &FEngine;
    TBooksEnv &FEnv;
};

} // namespace books
