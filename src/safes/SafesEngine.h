#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "documents/posting/ModulePostData.h"
#include "foundation/BiRecords.h"
#include "foundation/Money.h"

class TSafeStartupList;

class TAbstractRecordSet;
class TSimpleStringList;

// The plain data operations of safes and bank accounts: lists for choosers, saving and
// deleting safes and bank accounts with their branch and ledger links, the safe of each
// payment method per branch, the statements of the safes reports and the posting data of
// safes and bank accounts.

struct TSafe
{
    int Id = 0;
    QString Code;             // 10 characters
    TNamesRecN<40> Names;
    bool IsUsed = false;
    bool ChangedAcc = false;
    int BranchId = 0;
    int AccId = 0;
    bool IsSalesSafe = false;
    Money PrevFund;
};

class TAbstractTable;

struct TBankAccount
{
    int Id = 0;
    QString Code;       // 13 characters
    QString BAccountNo; // 30 characters, stored as both names
    quint8 BAccountType = 0;
    Money CreditLimit;
    bool IsUsed = false;
    int BranchId = 0;
    int AccId = 0;
};

bool IsThereSafesDocs();
// Sets the number format of receipts (StoreEffect 1) and payments (-1) of the safes.
bool UpdateSafeDoscFmt(const QString &ReceiptFmt, const QString &PaymentFmt);
int LoadList_SafesOperationTypes(TSimpleStringList &List);
int LoadList_SafeOtherSide(TSimpleStringList &List);
int LoadList_SafesParty(TSimpleStringList &List);
// The payment methods of a usage (puAll: every one).
int LoadList_PaymentMethods(TSimpleStringList &List, int Usage);
int LoadList_PaymentMethodsNoCash(TSimpleStringList &List);
// "SELECT Id, Name<lang> FROM <table>" with an optional condition (a statement of the
// program, never typed text).
int LoadBasicStringList(TSimpleStringList &List, const QString &Table, const QString &Cond);
int LoadBankAccTypes(TSimpleStringList &List);
// Table views of the expense client kinds (the built-in kind 1 left out), the expense clients (system rows left
// out), the payment methods and the banks (system rows left out), for their editing windows.
bool OpenTable_ClientsType(TAbstractTable *Table);
bool OpenTable_Clients(TAbstractTable *Table);
bool OpenTable_Payments(TAbstractTable *Table);
bool OpenBanksTable(TAbstractTable *Table);
// The name a safe or bank account is shown by in a list, as an expression of a statement over
// saf_safes (Safe) left-joined to bnk_banks on its BankId (Bank), in the language of Lang ('A'
// or 'L'): a safe's own name; a bank account, whose stored names are its account number (its
// IBAN), its bank's name followed by that number ("Riyad Bank - SA03..."), the bank's name in
// the other language when it has none in this one.
QString SafeShownNameSql(const QString &Safe, const QString &Bank, QChar Lang);
// The bank accounts of an opening-balances list named so, in both languages (their balances
// and their saving are untouched).
void NameBankAccountsByBank(TSafeStartupList &List);
void GetBankAccounts(std::vector<TBankAccount> &List, int BankId);
bool SaveBankAccount(TBankAccount &Rec, int BankId, const QList<int> &PayMethodIds);
bool DeleteBankAccount(int Id);
// Used from two voucher lines on (one line is the opening balance).
bool IsBAccountUsed(int Id);
bool IsSafeUsed(int Id);
bool SaveSafe(TSafe &Rec, bool SetBranchSafe);
bool DeleteSafe(int Id);
bool SetSafeAccount(int SafeId, int AccId);
bool SetBankAccount(int SafeId, int AccId);
void GetSafeAccount(int SafeId, int &AccId, QString &Code, QString &Name);
void GetBankAccount(int SafeId, int &AccId, QString &Code, QString &Name);
void LoadSafesList(std::vector<TSafe> &List, int BranchId);
// Kind 0 every safe, 1 safes, 2 bank accounts; a branch above 0 limits them to it.
int LoadList_Safes(TSimpleStringList &List, int Kind, int BranchId);
// (PmId, SafeId) of the methods above 2 in a branch.
int LoadList_BranchPaySafes(int BranchId, std::vector<std::pair<int, int>> &List);
bool SaveList_BranchSalePaySafes(int BranchId, const std::vector<std::pair<int, int>> &List);
bool SetSalesSafe(int BranchId, int SafeId);
// The branch's cash safe (the safe that takes its cash and cheques); 0 when it has none.
int BranchCashSafe(int BranchId);
// Saves the safe as the cash safe of its branch (its cash and cheques, its sales safe) in one
// transaction; a new safe's id is 0 again when it failed.
bool SaveBranchCashSafe(TSafe &Rec);

// ---- report statements ---------------------------------------------------------------------------

void MakeSafesSql(const QString &Name, int FromDate, int ToDate, int SafeId, int PayId, int FlagId, bool Convert,
                  QString &Sql);
void GetRepSafeStatmentSql(int FromDate, int ToDate, int SafeId, int PayId, QString &Sql);
void GetRepSafeStatmentSql2(int FromDate, int ToDate, int SafeId, std::unique_ptr<TAbstractRecordSet> &Rs,
                            const QString &B1, const QString &B2, const QString &B3, const QString &B4, QString &Sql);
void GetRepPapersTransSql(int FromDate, int ToDate, int SafeId, int OtherTypeId, int PayId, int DocTypeId, int FlagId,
                          QString &Sql);
void GetRepPartyTransSql(int FromDate, int ToDate, int SafeId, int EffectIndex, int PartyType, qint64 PartyId,
                         QString &Sql);
void GetRepPartyTransTotSql(int FromDate, int ToDate, int ClientType, bool NoZero, QString &Sql);
void GetRepPartyStatmentSql(int FromDate, int ToDate, QString &Sql, qint64 PartyId);
void GetRepSafeTransSql(int FromDate, int ToDate, int SafeId, int PayId, int FlagId, int EffectIndex, QString &Sql);
void GetRepSafeSaleStatment_SaleSql(int FromDate, int ToDate, int SafeId, bool WithChecks, QString &Sql);
void GetRepSafeBalanceSql(int Date, int SafeId, int PayId, int SafeType, QString &Sql);
// The effect condition of an effect index: 0 both, 1 receipts, 2 payments.
QString SafeEffectCond(int EffectIndex);

// ---- posting -------------------------------------------------------------------------------------

class TPostDataSafe : public TModulePostData
{
public:
    TPostDataSafe();
    quint32 GetPostTypeId() const override { return 4; }
    std::unique_ptr<TDbObject> CreateDbe() override;
    void GetPrepareSql(QString &Sql) override;
    void GetRepSql(QString &Sql) override;
    // The receiving half of a transfer: its paying half's entry carries both sides.
    void GetPostedWithSql(QString &Sql) override;
    bool CheckFilterValue(int Index, const QVariant &Value) override;
    void DoLoadFilter(int Index, const QVariant &Value) override;
    bool CanLoadReport() override { return FSafeId != 0; }
    void GetPostMsg(QString &Msg) override;
    quint32 SafeId() const { return FSafeId; }

    // The engine the posting runs on (tests); none: the program's.
    static TAbstractDbEngine *FEngine;

protected:
    quint32 FSafeId = 0;
    quint32 FSafeType = 1;
    TSimpleStringList *FList = nullptr;
};

class TPostDataBank : public TPostDataSafe
{
public:
    TPostDataBank() { FSafeType = 2; }
    quint32 GetPostTypeId() const override { return 5; }
};

// The named statement of the safes area (from the named-SQL library).
QString SafesNamedSql(const QString &Name);
// The date condition of a report statement over docs "d" ("$FromDate", "$ToDate" left for
// the caller); with Convert the Hijri dates of a Hijri installation become Gregorian first.
QString SafesDateCond(int &FromDate, int &ToDate, bool Convert);

// Account links of safes (9), bank accounts (10) and expense clients (11), and the post
// types 4 and 5.
void RegisterSafesEngine();
