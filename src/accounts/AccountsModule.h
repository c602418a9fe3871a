#pragma once

// The module of journal entries, its window-less variant through which the posting engine
// and the entry preview turn prepared rows into saved entries, and the start-up schema
// steps of the ledger tables.

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "documents/CustomModule.h"
#include "documents/posting/ModulePostData.h"

class TAbstractRecordSet;
class TAccDoc;
class TAccItemSearchParams;
class TMyBiRecord;
class TCacheList;
class TDbObject;

class TAccountsModule : public TCustomModule
{
public:
    explicit TAccountsModule(qint16 DocType = 101, TAbstractDbEngine *Engine = nullptr);
    ~TAccountsModule() override;
    QString ClassName() const override { return QStringLiteral("TAccountsModule"); }

    // The parameters of the account search of the entry window, and its last find.
    TAccItemSearchParams *ItemSearchParams() const { return FItemSearchParams.get(); }
    TMyBiRecord *LastSrchItem() const { return FLastSrchItem.get(); }
    void AfterModuleCreate() override;

    TAccDoc *Doc() const;
    TCacheList *CacheLstAccounts() const;
    TCacheList *CacheLstCenters() const;
    // The entry types (101) and currencies (10), loaded on first use.
    TCacheList *CacheLstTransType() const;
    TCacheList *CacheLstCurrency() const;

    void RegisterModuleErrors() override;
    int ModuleMainType() const override { return 1; }
    // The navigation list holds the module's type only.
    void GetLoadDocListSql(QString &Sql) override;
    // The entry's line editors and reader, and its print fields.
    std::unique_ptr<TBaseDocDetAdaptor> CreateAdaptor() override;
    std::unique_ptr<TBaseDocRep> GetDocRepClass() override;
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
    // Forwards to the installed entry search; 0 without one.
    qint64 FindDoc(const QVariantList &Values) override;

    // The entry search (installed by the entry search window).
    static std::function<qint64(TAccountsModule *Module, const QVariantList &Values)> FFindAccDoc;

protected:
    std::unique_ptr<TAccItemSearchParams> FItemSearchParams;
    std::unique_ptr<TMyBiRecord> FLastSrchItem;
};

// The module of the opening entry: its document is a TAccDocStart.
class TAccountsModuleStart : public TAccountsModule
{
public:
    using TAccountsModule::TAccountsModule;
    QString ClassName() const override { return QStringLiteral("TAccountsModuleStart"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override;
};

// Saves entries for other modules: the user's right to add entries and the system mark of
// the document do not refuse the save, and nothing is announced after it.
class TAccountsModuleInternal : public TAccountsModule
{
public:
    using TAccountsModule::TAccountsModule;
    QString ClassName() const override { return QStringLiteral("TAccountsModuleInternal"); }

    bool MyCanDoAction(TDoc *Doc, TDocCompAction Action, TDocCheckStates &Refusals) override;
    void DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values) override;
    void AfterDocSave() override {}

    bool UserNotified = false;
};

// A new, unsaved entry in a new window-less module (the caller owns it): a line per row of
// the posting rows (0 Id, 1 AccountId, 2 V1 the local value, 3 Discrip, 4 OtherAcc, 5 V2,
// 6 CurrencyId, 7 DocId, 8 DocDate, 9 FlagId, item columns after). The first row gives the
// currency and the factor V2 / V1.
std::unique_ptr<TAccountsModuleInternal> CreateEntry(TAbstractRecordSet *RecordSet, const QString &Notes,
                                                     int EntryDate, quint8 EntryTypeId, quint32 DayCounter);
std::unique_ptr<TAccountsModuleInternal> CreateEntry(const QString &Sql, const QString &Notes, int EntryDate,
                                                     quint8 EntryTypeId, quint32 DayCounter);

// Builds and saves the entry of the rows of Sql (counter accounts by the two-line and
// single-side rules only); true when it was saved. UserNotified: a message was already
// shown. The last argument is not read.
bool MakeModuleEntry(const QString &Sql, const QString &Notes, int EntryDate, quint8 EntryTypeId,
                     quint32 DayCounter, quint32 &EntryId, bool &UserNotified, bool Unused = false);
bool DoMakeModuleEntry(const QString &Sql, const QString &Notes, int EntryDate, quint8 EntryTypeId,
                       quint32 DayCounter, quint32 &EntryId, bool &UserNotified, bool Unused = false);
// The same from an open record set, dated today, with the full counter-account analysis.
bool MakeRecordSetEntry(TAbstractRecordSet *RecordSet, const QString &Notes, quint8 EntryTypeId,
                        quint32 DayCounter, quint32 &EntryId, bool &UserNotified, bool Unused = false);
// The entry maker in the posting engine's form: the engine's second id is the entry's day
// counter and the entry number comes back as text.
TMakeModuleEntryFunc AccEntryMakerFunc();
// Opens a run of Entries entries (the posting engine's FModuleEntryRun): until the answer is
// let go, the entries made by MakeModuleEntry on the same connection share one entry
// document, each made new from its rows and saved as the entry window saves one, and take
// their numbers from a block reserved by the first.
std::shared_ptr<void> OpenEntryRun(int Entries);
// Puts the entry maker into the posting engine (at start).
void InstallEntryMaker();

// Start-up schema step of the ledger tables: true when they had to be made and the script
// ran without error.
bool UpgradeAccTables(TDbObject *Db);
// The start-up step "TAccountsModule.UpgradeTableKeys": a primary key on the tables of the
// statements' items and the templates' lines where a company lacks it.
bool UpgradeTableKeys(TDbObject *Db);
// Runs the alter statement unless the field of the table already has the type (or the
// database has no such table); false when the table could not be read or the statement
// failed.
bool ChkFldNeedUpgrade(TDbObject *Db, const QString &TableName, const QString &FieldName, const QString &TypeText,
                       const QString &AlterSql);

// Registers the entries' module class, the entry maker and the start-up step (called once
// by the accounts' registration at start).
void RegisterAccEntries();
