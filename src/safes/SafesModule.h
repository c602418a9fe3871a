#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "documents/CustomModule.h"
#include "safes/SafeDoc.h"

class TAbstractRecordSet;
class TAllSafesBankCacheList;
class TCacheExpensesList;
class TCacheExpenseTypeList;
class TCacheListPayments;
class TSafeOtherSideTypeList;
class TSimpleStringList;
class TUserDataList;

// The controller of the safe and bank vouchers: the safe or bank account the user enters
// vouchers in, the list of its vouchers, the cached lists the voucher windows need, who may
// use which safe, and the vouchers the system makes by itself (a day's sales payments,
// transfers between safes, opening balances).
class TSafesModule : public TCustomModule
{
public:
    // IsBank: the module of bank vouchers (its documents are bank documents and it works in
    // a bank account).
    explicit TSafesModule(qint16 DocType, TAbstractDbEngine *Engine = nullptr, bool IsBank = false);
    QString ClassName() const override { return QStringLiteral("TSafesModule"); }

    bool IsBankModule() const { return FIsBank; }
    TSafeDoc *SafeDoc() const { return dynamic_cast<TSafeDoc *>(FDoc.get()); }
    TSafeOtherSideTypeList *CacheLstOtherSideType() const { return FCacheLstOtherSideType; }
    TAllSafesBankCacheList *CacheLstAllSafesBank() const { return FCacheLstAllSafesBank; }
    TCacheListPayments *CacheLstPayments() const { return FCacheLstPayments; }
    TUserDataList *CacheLstSafes() const { return FCacheLstSafes; }
    TUserDataList *CacheLstBankAcc() const { return FCacheLstBankAcc; }

    // --- overrides ---
    void RegisterModuleErrors() override;
    int ModuleMainType() const override { return 5; }
    void SetCacheLists() override;
    void GetLoadDocListSql(QString &Sql) override;
    void GetRepTypes(QString &Text) override;
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    void AfterModuleCreate() override;
    qint64 FindDoc(const QVariantList &Values) override;
    void SetAsExternalDoc(qint64 Id, quint32 SubId) override;

    // --- the work safe ---
    // The work safe; asks the user when none is chosen, and reports 5001 when there is none.
    virtual TCacheSafe *GetWorkSafe();
    // The work safe when one is chosen, without asking.
    TCacheSafe *WorkSafeIfSet() const;
    virtual TCacheSafe *SelectWorkSafe();
    // Raises 5003 (place "UseSafe") for an id that no cached safe has.
    bool UseSafe(quint32 Id);

    // --- class operations ---
    static bool CanUserUseSafe(quint32 Id, QString &MsgKey);
    static quint32 GetDocSafeId(qint64 DocId);
    static int GetSafeType(quint32 Id);
    static bool IsSafeIsBank(quint32 Id) { return GetSafeType(Id) == 1; }
    static int LoadListOtherSideType(TSimpleStringList &List, TLangOption Lang, bool OldStyle);
    static int LoadListPayments(TSimpleStringList &List, TLangOption Lang, bool OldStyle);

    // The vouchers of a day's sales or purchase payments, inside the caller's transaction
    // (the day counter is not stored on them). Raises "payment error in invoice :" with the
    // invoice number for a paper payment row whose voucher line has no payment to take it.
    static bool SaveSafeDocsSales(quint32 DayCounter, int DocDate, TAbstractRecordSet *Rows, const QString &Notes);

    // A transfer between two safes or bank accounts: a payment voucher in the source and a
    // receipt voucher in the target, naming each other, in one transaction.
    static bool DoTransfare(int Date, quint32 FromSafeId, quint32 ToSafeId, Money Amount, const QString &Notes,
                            TAbstractDbEngine *Engine = nullptr);

    // An opening balance of a safe: a row of saf_safes.PrevFund or of the close-database work
    // table.
    struct TStartUpRec
    {
        quint32 SafeId = 0;
        Money Amount;
        quint32 PmId = 1;
        quint32 CardId = 0;
        quint32 CheckId = 0;
    };
    using TStartUpProgress = std::function<void(void *Data, TSafeDoc *Doc)>;
    static bool CreateStartUpDocs(const std::vector<TStartUpRec> &Records, int Date, bool FromClosing,
                                  const TStartUpProgress &Progress, void *Data, TAbstractDbEngine *Engine = nullptr);
    // The opening vouchers of the safes' opening balances, dated the setting 'StartDate';
    // while the accounts' opening stage is open the balances also reach the safes' ledger
    // accounts (CarryStartUpToAccounts).
    static bool End_StartUp(TAbstractDbEngine *Engine = nullptr);
    // The safes' and the expense clients' opening balances on their ledger accounts (each
    // account the sum of the safes, bank accounts and expense clients linked to it), as the
    // parties' reach theirs; nothing once the accounts' opening stage has ended. False when a
    // statement failed.
    static bool CarryStartUpToAccounts(TDbObject *Db);
    // The statement of the safes' balances: AccountId and Fund (ledger-signed) per safe.
    static QString StartUpFundsSql();
    // The same of the expense clients' opening balances (saf_clients.PrevFund).
    static QString ClientsStartUpFundsSql();
    // The opening vouchers of a new year from the work table dtd_safes.
    static bool CloseDb_StartUp(int Date, const TStartUpProgress &Progress, void *Data,
                                TAbstractDbEngine *Engine = nullptr);

    // Start-up schema steps; false when a statement failed.
    static bool UpgradeVatSafeDoc(TDbObject *Db);
    static bool UpgradeTables(TDbObject *Db);
    // The voucher lines' index by safe and document, in place of the one by safe alone (a
    // database made before it); running it again changes nothing.
    static bool UpgradeSafeIndexes(TDbObject *Db);

protected:
    bool FIsBank = false;
    quint32 FWorkSafeId = 0;
    TUserDataList *FCacheLstSafes = nullptr;
    TUserDataList *FCacheLstBankAcc = nullptr;
    TCacheExpensesList *FCacheLstExpenses = nullptr;
    TCacheExpenseTypeList *FCacheLstExpenseType = nullptr;
    TSafeOtherSideTypeList *FCacheLstOtherSideType = nullptr;
    TAllSafesBankCacheList *FCacheLstAllSafesBank = nullptr;
    TCacheListPayments *FCacheLstPayments = nullptr;
};

// Finds a voucher for the module (installed by the voucher search window); 0 when none.
extern std::function<qint64(TSafesModule *Module, const QVariantList &Values)> DoFindSafeDocFunc;

// The engine given, else the program's (the document helper's).
TAbstractDbEngine *SafesEngineOf(TAbstractDbEngine *Engine);

// Makes a voucher document of class T on an engine (none: the program's), initialised.
template <class T>
std::unique_ptr<T> MakeSafeDocOn(TAbstractDbEngine *Engine, TModule *Module, qint16 DocType)
{
    auto d = std::make_unique<T>(Module, DocType);
    if (Engine)
        d->SetDbEngine(Engine);
    d->Initialize();
    return d;
}
