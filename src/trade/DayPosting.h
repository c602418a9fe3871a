#pragma once

// The end of a branch's day: a salesman's or cashier's sales (or a purchase man's
// purchases) up to a date are approved in one transaction: a day record is written
// (sal_day_records; its id is the day counter), the documents are marked semi-posted
// (docs.Posted 2 with the day counter), and their payments become the day's receipt and
// payment vouchers through the safes' voucher maker. The posting wizard of the ledger
// later makes the journal entries. Also the statements of the end-of-day lists and the
// approval and posting of salesmen's commissions.
//
// Every routine answers true on success. A failure rolls everything back (no day record,
// no mark, no voucher) and has told the user why. They run on the program's connection
// (the document helper's), which the voucher maker shares.

#include <QString>
#include <QtGlobal>

class QWidget;
class TAbstractRecordSet;

// The request of a sales day approval. The record sets belong to the caller (the wizard's
// lists); the approval only reads them.
struct TSaleApproveData
{
    int BranchId = 0;
    // The salesman or cashier (glob_workers.WorkerId) whose documents are approved.
    int SalesManId = 0;
    // The safe that takes the cash: the quick approval's; the full approval's rows name it.
    int DstSafeId = 0;
    // The approval date: documents dated up to it are approved.
    int LastDate = 0;
    // The voucher date of date choice 3.
    int PostDate = 0;
    // The full approval's lists of sales and returns (column 0 the DocId), as
    // GetSqlSaleBranchCrosTab gives them.
    TAbstractRecordSet *Sales = nullptr;
    TAbstractRecordSet *RetSales = nullptr;
    // The voucher rows of money received on the sales and paid on the returns, as
    // GetBranchSalesSafesEffects gives them.
    TAbstractRecordSet *InData = nullptr;
    TAbstractRecordSet *OutData = nullptr;
};

// Voucher date choices: 0 the newest payment date of the rows, 1 the approval date, 2 today,
// 3 the custom date. A choice that gives no date takes the newest payment date, and without
// one the approval date.
enum TDayVoucherDate : quint8 { dvdNewest = 0, dvdApproval = 1, dvdToday = 2, dvdCustom = 3 };

namespace SalesEngine {

// The full approval of the end-of-day wizard: the documents of Sales and RetSales are
// marked (only those still open: when another workstation approved or removed one
// meanwhile nothing is approved), and the rows of InData and OutData of those documents
// become vouchers. Both lists empty: refused.
bool PostBranchSales(const TSaleApproveData &Data, quint8 DateType);
// The quick approval: every open sales document of the man in the branch dated up to
// LastDate is marked, then the vouchers of exactly the documents marked are made (cash into
// DstSafeId). Branch, man or safe 0, or nothing to approve: false, nothing touched.
bool QuickPostBranchSales(const TSaleApproveData &Data, quint8 DateType);
// Hands the rows to the safes' voucher maker inside the caller's transaction.
bool SaveSafeDocsSales(quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes);
// The notes of the day's vouchers: branch, man (when named) and "until" the date.
QString BranchPostMsg(const QString &BranchName, const QString &ManName, int ToDate);
// The date the vouchers of one set of rows get (column 16: the payment date).
int DayVoucherDate(TAbstractRecordSet *Rows, quint8 DateType, int LastDate, int CustomDate);

// ---- the end-of-day lists (Effect -1 sales, +1 returns) ----------------------------------------
// Columns: 0 DocId, 1 date, 2 number, 3 customer, 4 net, 5 left on credit, then one amount per
// sales payment method in the order of LoadList_SalesPaymentMethods.
QString GetSqlSaleBranchCrosTab(int Effect, int BranchId, int ManId, int ToDate);
// Columns: 0 method code, 1 method, 2 total.
QString GetBranchSalesTotalPayments(int Effect, int BranchId, int ManId, int ToDate);
// The voucher rows: 0 number, 1 method, 2 amount, 3 description, 4 safe, ... 8 safe name, ...,
// 12 direction, 13 DocId, 16 payment date, 17 invoice number (18 columns).
QString GetBranchSalesSafesEffects(int Effect, int BranchId, int ManId, int ToDate, int SafeId);

// ---- commissions (sales commissions are slices of MainType 1, collection ones 0) ----------------
bool CheckSaleCollectComm(int FromDate, int ToDate, int BranchId);
bool CheckSaleSalesComm(int FromDate, int ToDate, int BranchId);
bool ApproveSaleCollectComm(int FromDate, int ToDate, int BranchId);
bool ApproveSaleSalesComm(int FromDate, int ToDate, int BranchId);
// Step 1: the lines of the commission entry; any other step: the statement that records the
// posting.
QString PostSaleCollectCommSql(int ToDate, int BranchId, int Step);
// Shows the entry through the ledger's entry preview and, when the user saves it, records
// the posting. False when no preview is installed or the user cancels.
bool PostSaleCollectComm(QWidget *Form, int ToDate, int BranchId);

} // namespace SalesEngine

namespace PurchEngine {

// The purchases approval: the man's open purchase documents and returns of the branch up
// to LastDate are marked (none: failure) and the rows of SafeIn (purchases) and SafeOut
// (returns) of those documents become vouchers, dated by DateType (CustomDate for 3).
bool PostBranchPurchases(const QString &BranchName, const QString &ManName, int BranchId, int ManId, int LastDate,
                         TAbstractRecordSet *SafeIn, TAbstractRecordSet *SafeOut, quint8 DateType, int CustomDate);
QString BranchPostMsg(const QString &BranchName, const QString &ManName, int ToDate);

// The lists of the purchases wizard (Effect +1 purchases, -1 returns); the layouts of the sales
// ones (supplier in place of customer).
QString GetSqlPurchBranchCrosTab(int Effect, int BranchId, int ManId, int ToDate);
QString GetBranchPurchaseTotalPayments(int Effect, int BranchId, int ManId, int ToDate);
QString GetBranchPurchaseSafesEffects(int Effect, int BranchId, int ManId, int ToDate, int SafeId);

} // namespace PurchEngine
