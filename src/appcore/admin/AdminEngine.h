#pragma once

// The administration engine: the functions through which windows read and write the
// administrative tables (settings rows, code lists, texts of windows and messages, users
// and their data rights, report rows and designs, printers of document types). Every
// value that reaches SQL is escaped; every write of more than one statement is one
// transaction.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "foundation/BiRecords.h"
#include "foundation/SimpleStringList.h"

class QIODevice;
class TAbstractTable;
class TMemoryRecordSet;

// --- settings rows ---
// The stored value of a setting, read from the database (empty when there is no row).
void ReadSettingValue(const QString &Name, QString &Value);
// Saves one settings row: by id when SettingId is above 0, else by name (the id is looked
// up in the helper's settings list when SettingId is below 0); a name without a row is
// inserted. True when the statement succeeded. The settings list is not changed.
bool SaveAppSetting(const QString &Name, const QString &Value, int SettingId = -1);
// Saves every "name=value" line of List with the line's number as its id; stops at the
// first failure.
bool SaveAppSettings(TSimpleStringList &List);

// --- code lists from the database ---
// Mode 0: the real branches (id above 0); Mode 1: also the row of the company (id 0).
int LoadList_Branches(TSimpleStringList &Strings, int Mode);
int LoadList_Rules(TSimpleStringList &Strings);
int LoadList_Modules(TSimpleStringList &Strings, bool All);
int LoadList_Forms(int ModuleId, TSimpleStringList &Strings);
int LoadList_Forms(int ModuleId, TSimpleStringList &Strings, bool PositiveOnly);
int LoadList_MainNames(TSimpleStringList &Strings);
// The users of a branch (all users for BranchId 0).
int LoadList_Useres(TSimpleStringList &Strings, int BranchId);
// MainTypes: main types separated by commas; anything but digits and commas is refused.
int LoadList_DocTypes(TSimpleStringList &Strings, const QString &MainTypes);
// The reports of one type (all reports for RepTypeId 0).
int LoadList_Reps(TSimpleStringList &Strings, int RepTypeId);
// Entries "main type|field name" of the report field ids; their count.
int LoadAllFieldsIds(TSimpleStringList &List);
int GetNormalBranchesCount();

// --- code lists from the cached lists ---
// The branches list; without the company's row (id 0) unless WithCompany.
int LoadList_Branches(TSimpleStringList &Strings, bool WithCompany);
int LoadList_RepTypes(TSimpleStringList &Strings);
// The global names of one main type.
int LoadList_Names(TSimpleStringList &Strings, int MainType);
void LoadList_DocMainType(TSimpleStringList &Strings);
void GetUserDataName(TUserDataType DataType, QString &Name);

// --- texts of names, windows, messages and controls ---
// Columns: Latin name, Arabic name, id. Saving writes every row in one transaction;
// false, with nothing written, when one failed.
std::unique_ptr<TMemoryRecordSet> LoadList_Names(int MainType);
bool SaveList_Names(TMemoryRecordSet *RecordSet, int MainType);
std::unique_ptr<TMemoryRecordSet> LoadFormsData(int ModuleId);
bool SaveFormsData(TMemoryRecordSet *RecordSet);
// Columns: Latin text, Arabic text, message id. Only changed rows are written, in one
// transaction; false, with nothing written, when one failed.
std::unique_ptr<TMemoryRecordSet> LoadMsgsData(int FormId);
bool SaveMsgsData(TMemoryRecordSet *RecordSet, int FormId);
void LoadFormCtrlText(int FormId, TSimpleStringList &Names, TSimpleStringList &ArabicTexts,
                      TSimpleStringList &LatinTexts);
// Replaces every control text of the window in one transaction.
bool SaveFormCtrlText(int FormId, TSimpleStringList &ArabicTexts, TSimpleStringList &LatinTexts);
void GetRulNames(int RuleId, QString &NameA, QString &NameL);
bool SetRulNames(int RuleId, const QString &NameA, const QString &NameL);

// One window's rights as the rights editor edits them: one character per role.
struct TFormPrem
{
    QString Prem;    // at most 20 characters
    QString OldPrem; // the value last stored
    int comp = 0;
    int FormId = 0;  // or the store id
    QString FormName; // at most 40 characters (or the store name)
    int StoreId() const { return FormId; }
    QString StoreName() const { return FormName; }
};
using TFormPremList = std::vector<TFormPrem>;
int LoadList_FormPrems(TFormPremList &List, int ModuleId);
// Writes the changed rights in one transaction; false, with nothing written, at the first
// one that changed no row.
bool UpdateFormPrems(TFormPremList &List);

// --- users ---
// Columns: user name, password, role id, real name, user id. The password column is
// empty: stored hashes never leave the database.
std::unique_ptr<TMemoryRecordSet> LoadUsersData(int BranchId);
// Writes the changed rows in one transaction. A password typed into a row is stored as a
// salted hash; an empty one keeps the stored password. New users get their id written
// into column 4. False (nothing written, the rows as they were) when a row failed or none
// changed.
bool SaveUsersData(TMemoryRecordSet *RecordSet, int BranchId);
// Deletes the user with its data rights (admn_users_data), in one transaction.
bool DeleteUser(int UserId);
// The owner of a company just made: the database's seeded administrator, still without a
// password, becomes Name with Password (stored as a salted hash), the administrators' role
// and the main branch (1), so that the owner logs in to it at once; a company whose seeded
// administrator has a password already gets Name as a further administrator. Works on Db
// through Engine (another company may be the one open). False with Error when the name is
// taken or a statement failed; nothing is written then.
bool SetCompanyAdministrator(TAbstractDbEngine *Engine, const QString &Db, const QString &Name, const QString &Password,
                             const QString &RealName, QString &Error);
// A setting of the company just made (Db, through Engine, as above): Name takes Value,
// whether the company's script wrote it or not. False with Error when the statement failed.
bool SetCompanySetting(TAbstractDbEngine *Engine, const QString &Db, const QString &Name, const QString &Value,
                       QString &Error);
// The seller of the company just made (Db, through Engine, as above), as its tax invoices
// name it: its names (one given stands for the other) and its VAT number (may be empty). False
// with Error when the statement failed.
bool SetCompanySeller(TAbstractDbEngine *Engine, const QString &Db, const QString &NameA, const QString &NameL,
                      const QString &VatNumber, QString &Error);
// A readable random password of eight characters without look-alikes (shown once).
QString NewReadablePassword();

// --- user data rights ---
// Replaces the user's rights of one kind (those meeting Condition, an SQL condition the
// program itself made, when one is given) in one transaction.
bool SetUserPremited(int UserId, TUserDataType DataType, const std::vector<int> &Ids,
                     const QString &Condition = QString());
bool GetUserPremited(int UserId, TUserDataType DataType, std::vector<int> &Ids, const QString &Condition = QString());
// Whether the logged-in user may use the record Id of that kind.
bool IsUserPremitedToUse(int User, TUserDataType DataType, quint32 Id);

// --- reports ---
int InsertReport(int FormId);
// Deletes the report and the window links that point to it.
bool DeleteReport(int Id);
// Stores the design into its row; false when the row is not there.
bool SaveReportDesign(int RepId, const QByteArray &Buffer);
bool LoadReportDesign(int RepId, QIODevice *Stream);
void GetReportDesignName(int RepId, QString &Name);
// Whether the report's row is there (whatever its design holds).
bool ReportRowExists(int RepId);
int OpenTable_Reports(TAbstractTable *Table);

// --- printers of a document type ---
// Columns: id, DocTypeId, PrntUsed, PrntName, PrntCopies, IsRepeat, RepId, Deleted.
// A type without rows gives one unchanged row "(Default Printer)" with one copy.
std::unique_ptr<TMemoryRecordSet> LoadDocTypePrintLst(int DocTypeId, int BranchId);
// Writes the changed rows (deleted, edited, new) as one transaction.
bool SaveAdvancedPrintLst(TMemoryRecordSet *RecordSet, int BranchId);
void Upgrade_doc_printers();

// The cached kinds of user data rights (key 5).
class TCacheLstUserDataType : public TCacheList
{
public:
    quint32 CacheKey() const override { return 5; }

protected:
    std::unique_ptr<TAbstractRecordSet> CreateLoadRecSet() override;
};

// Installs the engine's services into the helper's hooks (settings saver).
void registerAdminEngine();
