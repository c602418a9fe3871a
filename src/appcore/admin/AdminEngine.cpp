/*
 * Reads and writes the administration tables, such as settings, branches, roles, windows, names,
 * users, data rights, reports and document printers, with SQL built here. Code lists fill a
 * TSimpleStringList, straight from SQL or through the cache manager. Editing windows get a
 * TMemoryRecordSet whose columns the matching save method reads back by position. Saves of such
 * record sets run under a TTransactionGuard and return before Commit at the first failed row. The
 * SetCompany methods work on the engine and database name passed to them, while other statements
 * go to the application's global engine. registerAdminEngine connects the cached list and the
 * settings hook to this code.
 */
#include "appcore/admin/AdminEngine.h"

#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/AppRecordSets.h"
#include "appcore/HelperUser.h"
#include "appcore/UserPassword.h"
#include "foundation/SqlIdent.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/MemoryRecordSet.h"
#include "foundation/db/TransactionGuard.h"

namespace {

// The global engine is looked up at each call and not kept, so a program without one gives null
// here, and the methods below have to test for it before they query.
TAppBaseEngine *AdmEng() { return AppBaseEngine; }
// Null in two cases: there is no application engine, or it has no database engine.
TAbstractDbEngine *AdmDb() { return AdmEng() ? AdmEng()->DbEngine() : nullptr; }

// The language of the helper (the user's), else the working language.
QString AdmLangChar() { return AppBaseHelper ? AppBaseHelper->LangChar() : TAppBaseEngine::LangCharNow(); }

// A name column in the helper's language; a record named in the other language only shows
// that name rather than an empty entry.
QString AdmName(const QString &Column)
{
    // With "A" as the helper's language, BranchName becomes IF(TRIM(IFNULL(BranchNameA, ''))='',
    // BranchNameL, BranchNameA). Any language letter other than "A" falls back to the A column.
    const QString own = AdmLangChar();
    const QString other = own == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("A");
    return QStringLiteral("IF(TRIM(IFNULL(%1%2, ''))='', %1%3, %1%2)").arg(Column, own, other);
}

// Escapes the text only; the quotes around it have to stand in the SQL template, as in '%1'.
QString Esc(const QString &S) { return EscapeSqlText(S); }

// Runs Sql; true when it succeeded.
bool AdmExec(const QString &Sql)
{
    // Zero affected rows still count as success, so an update that changes nothing or a delete
    // that finds nothing is no failure; only a negative result is. Callers that need a row to be
    // hit must look at the count themselves, as UpdateFormPrems does.
    return AdmEng() && AdmEng()->ExecuteSimpleQuery(Sql) >= 0;
}

// Without an engine the list is emptied as well, so a caller never goes on showing entries from an
// earlier fill.
int AdmLoadList(TSimpleStringList &Strings, const QString &Sql)
{
    if (!AdmEng()) {
        Strings.Clear();
        return 0;
    }
    return AdmEng()->LoadStringList(Strings, Sql);
}

QString CellText(TMemoryRecordSet *Rs, qint64 Row, int Col)
{
    // An invalid cell value reads as empty text, so callers need no test of their own.
    const QVariant v = Rs->GetValue(Row, Col);
    return v.isValid() ? v.toString() : QString();
}

// Empty or non-numeric text gives 0. The saves of users and printers rely on this: a row whose id
// cell was never filled reads as id 0 and is inserted instead of updated.
int CellInt(TMemoryRecordSet *Rs, qint64 Row, int Col)
{
    bool ok = false;
    const int v = CellText(Rs, Row, Col).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Fills Strings from a cached list when its class is registered, else from Sql.
int FillFromCache(quint32 Key, TSimpleStringList &Strings, const QString &Sql)
{
    try {
        // A key that has no registered list ends in ECacheError, which is the way to the direct
        // query below; other exceptions pass through to the caller.
        TCacheList *l = CacheManager().GetListByKey(Key);
        // The list is loaded at its first use. One that stays empty after loading is loaded again
        // at the next call.
        if (l->Count() == 0)
            l->Load();
        return l->FillStringsOld(Strings, AppBaseHelper ? AppBaseHelper->Lang() : WorkLang);
    } catch (const ECacheError &) {
        // No list of this kind is registered in this program: read the rows directly.
    }
    return AdmLoadList(Strings, Sql);
}

} // namespace

// ---------------------------------------------------------------------------------
// Settings rows

void ReadSettingValue(const QString &Name, QString &Value)
{
    // Cleared first, so a missing row, a null value or a missing database all leave Value empty
    // and look the same to the caller.
    Value.clear();
    if (!AdmDb())
        return;
    const QVariant v = AdmDb()->GetValue(
        QStringLiteral("SELECT SettingValue FROM admn_settings WHERE (SettingName='%1') ").arg(Esc(Name)));
    if (v.isValid())
        Value = v.toString();
}

// Stores one setting by its id when that is known, else by its name. A negative SettingId asks for
// the id to be looked up in the helper's loaded settings, 0 goes straight to the name, and a
// positive one is used as it is.
bool SaveAppSetting(const QString &Name, const QString &Value, int SettingId)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e)
        return false;
    // When the helper is missing or does not know the name, the id stays 0 and the branch by name
    // below decides between update and insert.
    if (SettingId < 0) {
        SettingId = 0;
        if (AppBaseHelper) {
            const int i = AppBaseHelper->Settings().IndexOfName(Name);
            if (i >= 0)
                SettingId = AppBaseHelper->Settings().GetData(i);
        }
    }
    QString sql;
    if (SettingId > 0) {
        // Both texts go into one arg call, which fills the places in a single pass. With chained
        // calls a value such as "50%2" would have its own %2 replaced by the id. The same holds
        // for the other statements here that mix typed text and numbers, which is why the numbers
        // are turned into strings first.
        sql = QStringLiteral("UPDATE admn_settings SET SettingValue='%1' WHERE SettingId=%2 ")
                  .arg(Esc(Value), QString::number(unsigned(SettingId)));
    } else {
        // The name is escaped as well: a quote in it must not change the statement.
        const QVariant n =
            e->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_settings WHERE (SettingName='%1') ").arg(Esc(Name)));
        // The rows are counted beforehand because the result of an UPDATE cannot tell a missing
        // row from one that already holds the same value: both change no rows.
        if (n.isValid() && n.toString().toLongLong() != 0)
            sql = QStringLiteral("UPDATE admn_settings SET SettingValue='%1' WHERE SettingName='%2' ")
                      .arg(Esc(Value), Esc(Name));
        else
            sql = QStringLiteral("INSERT INTO admn_settings (SettingValue, SettingName) VALUES ('%1','%2') ")
                      .arg(Esc(Value), Esc(Name));
    }
    return AdmExec(sql);
}

// Each entry is a name=value line with the setting's id as its data. The first failure ends the
// loop; no transaction is opened here, so the settings before it have already been sent.
bool SaveAppSettings(TSimpleStringList &List)
{
    for (int i = 0; i < List.Count(); ++i) {
        const QString name = List.Names(i);
        if (!SaveAppSetting(name, List.Values(name), List.GetData(i)))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Code lists from the database

int LoadList_Branches(TSimpleStringList &Strings, int Mode)
{
    // Mode 0 keeps the branches with a positive id; any other mode lists every row. The overload
    // taking a bool is a different method with a cached source, so the type of the second argument
    // decides which one runs: a literal 0 comes here, false goes there.
    return AdmLoadList(Strings, QStringLiteral("SELECT BranchId, %1 FROM admn_branches %2 ORDER BY BranchCode")
                                    .arg(AdmName(QStringLiteral("BranchName")), Mode == 0 ? QStringLiteral(" WHERE (BranchId>0)") : QString()));
}

int LoadList_Rules(TSimpleStringList &Strings)
{
    return AdmLoadList(Strings, QStringLiteral("SELECT RuleId, %1 FROM admn_rules").arg(AdmName(QStringLiteral("RuleName"))));
}

int LoadList_Modules(TSimpleStringList &Strings, bool All)
{
    // Without All only positive module ids are listed, sorted by id. With All the zero and
    // negative ids come too, in whatever order the server returns them.
    QString sql = QStringLiteral("SELECT ModuleId, %1 FROM admn_modules WHERE (CanShow=1)").arg(AdmName(QStringLiteral("ModuleName")));
    if (!All)
        sql += QStringLiteral(" AND (ModuleId>0) ORDER BY ModuleId");
    return AdmLoadList(Strings, sql);
}

int LoadList_Forms(int ModuleId, TSimpleStringList &Strings)
{
    // The short form lists positive window ids only.
    return LoadList_Forms(ModuleId, Strings, true);
}

int LoadList_Forms(int ModuleId, TSimpleStringList &Strings, bool PositiveOnly)
{
    // The entry text carries the id in front of the name, for example "12 - Invoice" for window
    // 12. CanShow=1 applies whether or not PositiveOnly is set.
    QString sql = QStringLiteral("SELECT FormId, CONCAT(FormId, ' - ', %1) FROM admn_forms WHERE (CanShow=1) "
                                 "AND (ModuleId=%2) ")
                      .arg(AdmName(QStringLiteral("FormName")), QString::number(ModuleId));
    if (PositiveOnly)
        sql += QStringLiteral("AND (FormId>0)");
    return AdmLoadList(Strings, sql);
}

int LoadList_MainNames(TSimpleStringList &Strings)
{
    // The main type is selected twice because the lists here take an id column followed by a text
    // column, and this one has nothing but the number to show.
    return AdmLoadList(Strings, QStringLiteral("SELECT DISTINCT MainType, MainType FROM admn_names"));
}

int LoadList_Useres(TSimpleStringList &Strings, int BranchId)
{
    QString sql = QStringLiteral("SELECT UserId, UserRealName FROM admn_users");
    // Branch 0 means no filter: the users of all branches are listed.
    if (BranchId != 0)
        sql += QStringLiteral(" WHERE BranchId=%1").arg(BranchId);
    return AdmLoadList(Strings, sql);
}

int LoadList_DocTypes(TSimpleStringList &Strings, const QString &MainTypes)
{
    // The list goes into IN (...) unquoted: only numbers separated by commas.
    static const QRegularExpression numbers(QStringLiteral("^\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*$"));
    // "1, 2,-3" passes; an empty text, "1,,2" or "1;2" does not and gives an empty list without a
    // query. An empty text has to be stopped here anyway, since IN () is not valid SQL.
    if (!numbers.match(MainTypes).hasMatch()) {
        Strings.Clear();
        return 0;
    }
    return AdmLoadList(Strings, QStringLiteral("SELECT DocTypeId, CONCAT(DocTypeCode, ' - ', %1) FROM "
                                               "admn_doc_types  WHERE (Hidden=0) AND (MainType IN (%2))")
                                    .arg(AdmName(QStringLiteral("DocTypeName")), MainTypes));
}

int LoadList_Reps(TSimpleStringList &Strings, int RepTypeId)
{
    QString sql = QStringLiteral("SELECT RepId, %1 FROM admn_rep").arg(AdmName(QStringLiteral("RepName")));
    // Report type 0 means reports of every type.
    if (RepTypeId != 0)
        sql += QStringLiteral(" WHERE (RepTypeId=%1)").arg(RepTypeId);
    return AdmLoadList(Strings, sql);
}

int LoadAllFieldsIds(TSimpleStringList &List)
{
    // $Lang is replaced by the language letter, so IdName$Lang becomes IdNameA or IdNameL. Unlike
    // AdmName there is no fallback to the other language. Each text is the main type and the name
    // joined by a bar, such as "3|Total".
    AdmLoadList(List, SFormat(QStringLiteral("SELECT Id, CONCAT(MainType, \"|\", IdName$Lang) FROM admn_rep_ids ORDER BY "
                                             "MainType, Id"),
                              QStringLiteral("$Lang"), {AdmLangChar()}));
    return List.Count();
}

// Counts the branches with a positive id, so the company's own row with id 0 is left out. 0 is
// also the answer when the database is missing or the query gives no value.
int GetNormalBranchesCount()
{
    if (!AdmDb())
        return 0;
    const QVariant v = AdmDb()->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_branches WHERE BranchId>0"));
    return v.isValid() ? v.toString().toInt() : 0;
}

// ---------------------------------------------------------------------------------
// Code lists from the cached lists

int LoadList_Branches(TSimpleStringList &Strings, bool WithCompany)
{
    FillFromCache(2, Strings,
                  QStringLiteral("SELECT BranchId, %1 FROM admn_branches ORDER BY BranchCode").arg(AdmName(QStringLiteral("BranchName"))));
    // The company is the entry whose data is 0. It is taken out after the fill, so that the cached
    // list and the direct query behave alike, and the result is counted afterwards for the same
    // reason.
    if (!WithCompany) {
        const int i = Strings.IndexOfData(0);
        if (i >= 0)
            Strings.Delete(i);
    }
    return Strings.Count();
}

int LoadList_RepTypes(TSimpleStringList &Strings)
{
    return FillFromCache(15, Strings,
                         QStringLiteral("SELECT RepTypeId, %1 FROM admn_rep_types ORDER BY RepTypeId")
                             .arg(AdmName(QStringLiteral("RepTypeName"))));
}

int LoadList_Names(TSimpleStringList &Strings, int MainType)
{
    // The names of one main type in the list's order (main type, id).
    return AdmLoadList(Strings, QStringLiteral("SELECT Id, %1 FROM admn_names WHERE (MainType=%2) ORDER BY Id")
                                    .arg(AdmName(QStringLiteral("Name")), QString::number(MainType)));
}

void LoadList_DocMainType(TSimpleStringList &Strings)
{
    LoadList_Names(Strings, 1);
}

std::unique_ptr<TAbstractRecordSet> TCacheLstUserDataType::CreateLoadRecSet()
{
    // No engine gives no record set.
    if (!AdmEng())
        return nullptr;
    return AdmEng()->CreateRecordSet(
        QStringLiteral("SELECT DataTypeId, DataTypeCode, DataTypeNameA, DataTypeNameL FROM admn_user_data_types"));
}

void GetUserDataName(TUserDataType DataType, QString &Name)
{
    // Name stays empty when the list is not registered or has no item with this id; neither case
    // is reported.
    Name.clear();
    try {
        // Looked up by key each time: the manager may have made the list anew since.
        TCacheList *l = CacheManager().GetListByKey(5);
        if (TBiRecord *r = l->ItemById(quint32(DataType)))
            Name = r->AL(AppBaseHelper ? AppBaseHelper->Lang() : WorkLang);
    } catch (const ECacheError &) {
    }
}

// ---------------------------------------------------------------------------------
// Texts of names, windows, messages and controls

std::unique_ptr<TMemoryRecordSet> LoadList_Names(int MainType)
{
    if (!AdmEng())
        return nullptr;
    // The column order is a contract with SaveList_Names, which reads column 0 as NameL, 1 as
    // NameA and 2 as Id. A column added in front would write texts into the wrong fields.
    return AdmEng()->CreateMemRecordSet(
        QStringLiteral("SELECT NameL, NameA, Id FROM admn_names WHERE (MainType=%1)").arg(MainType));
}

bool SaveList_Names(TMemoryRecordSet *RecordSet, int MainType)
{
    TAbstractDbEngine *e = AdmDb();
    if (!RecordSet || !e)
        return false;
    // Every row or none: a failed row is reported, not hidden behind the rows after it.
    TTransactionGuard trans(e);
    // Every row is written, changed or not. MainType is part of the condition because the row is
    // identified by its id together with its main type.
    for (qint64 r = 0; r < RecordSet->RowCount(); ++r) {
        if (!AdmExec(QStringLiteral("UPDATE admn_names SET NameL='%1', NameA='%2' WHERE (Id=%3) AND (MainType=%4)")
                         .arg(Esc(CellText(RecordSet, r, 0)), Esc(CellText(RecordSet, r, 1)),
                              QString::number(CellInt(RecordSet, r, 2)), QString::number(MainType))))
            return false;
    }
    return trans.Commit();
}

std::unique_ptr<TMemoryRecordSet> LoadFormsData(int ModuleId)
{
    if (!AdmEng())
        return nullptr;
    // SaveFormsData reads these columns by position: 0 is FormNameL, 1 is FormNameA and 2 is
    // FormId.
    return AdmEng()->CreateMemRecordSet(QStringLiteral("SELECT FormNameL, FormNameA, FormId FROM admn_forms WHERE "
                                                       "(CanShow=1) AND (ModuleId=%1) ORDER BY FormId")
                                            .arg(ModuleId));
}

bool SaveFormsData(TMemoryRecordSet *RecordSet)
{
    TAbstractDbEngine *e = AdmDb();
    if (!RecordSet || !e)
        return false;
    TTransactionGuard trans(e);
    for (qint64 r = 0; r < RecordSet->RowCount(); ++r) {
        // The window id alone finds the row, so the save does not need the module the rows were
        // loaded for. A return from here skips Commit, and the rows before it are not kept either.
        if (!AdmExec(QStringLiteral("UPDATE admn_forms SET FormNameL='%1', FormNameA='%2' WHERE (FormId=%3)")
                         .arg(Esc(CellText(RecordSet, r, 0)), Esc(CellText(RecordSet, r, 1)),
                              QString::number(CellInt(RecordSet, r, 2)))))
            return false;
    }
    return trans.Commit();
}

std::unique_ptr<TMemoryRecordSet> LoadMsgsData(int FormId)
{
    if (!AdmEng())
        return nullptr;
    // SaveMsgsData depends on this order: the two texts first and the message id in column 2.
    return AdmEng()->CreateMemRecordSet(
        QStringLiteral("SELECT MsgTextL, MsgTextA, MsgId FROM admn_msgs WHERE (FormId=%1)").arg(FormId));
}

bool SaveMsgsData(TMemoryRecordSet *RecordSet, int FormId)
{
    TAbstractDbEngine *e = AdmDb();
    if (!RecordSet || !e)
        return false;
    TTransactionGuard trans(e);
    // The rows written are remembered and their changed flags cleared only after the commit.
    // Cleared inside the loop, a later failure would leave rows marked as saved whose update was
    // never committed, and the next save would skip them.
    std::vector<qint64> written;
    for (qint64 r = 0; r < RecordSet->RowCount(); ++r) {
        if (!RecordSet->GetChanged(r))
            continue;
        const QString cond =
            QStringLiteral("(FormId=%1) AND (MsgId='%2')").arg(QString::number(FormId), Esc(CellText(RecordSet, r, 2)));
        // In the flag list 1 marks a text column and 0 a numeric one; here both are texts. The
        // values are handed over as typed, without Esc, while the condition is finished SQL and
        // therefore has its message id escaped above.
        if (!AdmExec(MakeUpdateSql(QStringLiteral("admn_msgs"), QStringLiteral("MsgTextL,MsgTextA"),
                                   QStringLiteral("1,1"), cond, {CellText(RecordSet, r, 0), CellText(RecordSet, r, 1)})))
            return false;
        written.push_back(r);
    }
    if (!trans.Commit())
        return false;
    for (qint64 r : written)
        RecordSet->SetChanged(r, false);
    return true;
}

void LoadFormCtrlText(int FormId, TSimpleStringList &Names, TSimpleStringList &ArabicTexts,
                      TSimpleStringList &LatinTexts)
{
    // The three lists are emptied before the engine is tested, so they never keep the texts of
    // another window.
    Names.Clear();
    ArabicTexts.Clear();
    LatinTexts.Clear();
    if (!AdmEng())
        return;
    // Sorts by the part of the name before the first dot, so that "Panel1.Caption" and
    // "Panel1.Hint" stay together, then shorter names first. A name without a dot has position 0,
    // which gives an empty prefix and puts it at the top.
    auto rs = AdmEng()->CreateRecordSet(
        QStringLiteral("SELECT CtrlName, Lang, CtrlValue FROM admn_ctrls WHERE (FormId=%1) ORDER BY LEFT(CtrlName, "
                       "POSITION('.' IN CtrlName)-1), LENGTH(CtrlName), CtrlName, Lang")
            .arg(FormId));
    if (!rs)
        return;
    for (qint64 r = 0; r < RowCountOf(*rs); ++r) {
        const QString name = RsText(*rs, r, 0);
        // A control has a row per language, but its name is listed once.
        if (Names.IndexOf(name) < 0)
            Names.Add(name);
        // The name=value form is what SaveFormCtrlText takes apart again with Names and Values.
        // Lang 0 goes to the Arabic list and any other number to the Latin one.
        const QString line = name + QLatin1Char('=') + RsText(*rs, r, 2);
        (RsInt(*rs, r, 1) != 0 ? LatinTexts : ArabicTexts).Add(line);
    }
}

bool SaveFormCtrlText(int FormId, TSimpleStringList &ArabicTexts, TSimpleStringList &LatinTexts)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e)
        return false;
    TTransactionGuard trans(e);
    // The stored texts are replaced as a whole: a control that is in neither list loses its texts.
    // The delete belongs to the same transaction as the inserts, so a failed insert does not leave
    // the window without texts.
    if (!AdmExec(QStringLiteral("DELETE FROM admn_ctrls  WHERE (FormId=%1) ").arg(FormId)))
        return false;
    // The numbers are the Lang values that LoadFormCtrlText tells apart, 0 for Arabic and 1 for
    // Latin.
    const std::pair<TSimpleStringList *, int> lists[] = {{&ArabicTexts, 0}, {&LatinTexts, 1}};
    for (const auto &[list, lang] : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            const QString name = list->Names(i);
            if (!AdmExec(QStringLiteral("INSERT INTO admn_ctrls (FormId, CtrlName, Lang, CtrlValue) VALUES (%1, '%2', "
                                        "%3, '%4' )")
                             .arg(QString::number(FormId), Esc(name), QString::number(lang), Esc(list->Values(name)))))
                return false;
        }
    }
    return trans.Commit();
}

// NameA and NameL keep what the caller put in them when there is no engine, no result or no such
// role; they are not cleared first.
void GetRulNames(int RuleId, QString &NameA, QString &NameL)
{
    if (!AdmEng())
        return;
    auto rs = AdmEng()->CreateRecordSet(
        QStringLiteral("SELECT RuleNameA,RuleNameL FROM admn_rules WHERE RuleId= %1 ").arg(RuleId));
    if (!rs || RowCountOf(*rs) == 0)
        return;
    NameA = RsText(*rs, 0, 0);
    NameL = RsText(*rs, 0, 1);
}

bool SetRulNames(int RuleId, const QString &NameA, const QString &NameL)
{
    // An unknown RuleId changes no row and still returns true, because AdmExec accepts zero rows.
    return AdmExec(QStringLiteral("UPDATE admn_rules SET RuleNameA ='%1', RuleNameL ='%2' WHERE RuleId = %3")
                       .arg(Esc(NameA), Esc(NameL), QString::number(RuleId)));
}

int LoadList_FormPrems(TFormPremList &List, int ModuleId)
{
    List.clear();
    if (!AdmEng())
        return 0;
    // Windows of type 2 are left out, and so are those with a null FormType, since a comparison
    // with null is not true in SQL.
    auto rs = AdmEng()->CreateRecordSet(QStringLiteral("SELECT FormId, %1, Rules AS prem FROM admn_forms WHERE "
                                                       "(CanShow=1) AND (ModuleId = %2) AND (FormType <> 2) ")
                                            .arg(AdmName(QStringLiteral("FormName")), QString::number(ModuleId)));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < RowCountOf(*rs); ++r) {
        TFormPrem p;
        p.FormId = int(RsInt(*rs, r, 0));
        p.FormName = RsText(*rs, r, 1).left(40);
        // OldPrem is copied from the shortened text, not from the database value. A rights text
        // longer than 20 characters therefore compares as unchanged and is not written back cut
        // off unless it is edited.
        p.Prem = RsText(*rs, r, 2).left(20);
        p.OldPrem = p.Prem;
        List.push_back(p);
    }
    return int(List.size());
}

bool UpdateFormPrems(TFormPremList &List)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e)
        return false;
    // All the role's windows or none; the loaded texts follow only a committed save.
    TTransactionGuard trans(e);
    for (TFormPrem &p : List) {
        if (p.Prem == p.OldPrem)
            continue;
        // At least one changed row is required here, not merely a query without error. The text
        // differs from the loaded one, so 0 means that the window's row is gone or that it has
        // been given this same text since the load; both end the save.
        if (AdmEng()->ExecuteSimpleQuery(QStringLiteral("UPDATE admn_forms SET Rules='%1' WHERE FormId=%2;")
                                             .arg(Esc(p.Prem), QString::number(p.FormId)))
            < 1)
            return false;
    }
    if (!trans.Commit())
        return false;
    for (TFormPrem &p : List)
        p.OldPrem = p.Prem;
    return true;
}

// ---------------------------------------------------------------------------------
// Users

std::unique_ptr<TMemoryRecordSet> LoadUsersData(int BranchId)
{
    if (!AdmEng())
        return nullptr;
    // The password column is read empty: a hash has no use in a window.
    auto rs = AdmEng()->CreateMemRecordSet(QStringLiteral("SELECT UserName, '' AS UserPassword, RuleId, UserRealName, "
                                                          "UserId FROM admn_users WHERE (BranchId=%1)")
                                               .arg(BranchId));
    return rs;
}

// Reads the columns in the order LoadUsersData selects them: user name, typed password, role, real
// name, user id. Rows without the changed flag are skipped, and an id of 0 marks a user not stored
// yet.
bool SaveUsersData(TMemoryRecordSet *RecordSet, int BranchId)
{
    TAbstractDbEngine *e = AdmDb();
    if (!RecordSet || !e)
        return false;
    // Every changed row or none; the first failure is the result. The rows keep their typed
    // passwords, ids and flags until the commit, so a failed save can be made again.
    TTransactionGuard trans(e);
    struct TDone
    {
        // Row is the place in the record set. NewId is the id given by an insert and stays 0 for
        // an updated user.
        qint64 Row;
        qint64 NewId;
    };
    std::vector<TDone> done;
    for (qint64 r = 0; r < RecordSet->RowCount(); ++r) {
        if (!RecordSet->GetChanged(r))
            continue;
        const QString name = CellText(RecordSet, r, 0);
        const QString password = CellText(RecordSet, r, 1);
        const int ruleId = CellInt(RecordSet, r, 2);
        const QString realName = CellText(RecordSet, r, 3);
        const int userId = CellInt(RecordSet, r, 4);
        QString fields = QStringLiteral("UserName, RuleId, BranchId, UserRealName");
        QString flags = QStringLiteral("1,0,0,1");
        TConstArray values{name, ruleId, BranchId, realName};
        // A typed password is stored as a salted hash; an empty one leaves the stored one. A
        // new user is never stored without one.
        if (password.isEmpty() && userId == 0)
            return false;
        if (!password.isEmpty()) {
            // Each typed password gets a fresh salt. Hash and salt have to be stored by the same
            // statement, because the hash cannot be checked with another salt. The fields, flags
            // and values grow together so that their positions keep matching.
            const QString salt = TUserPassword::NewSalt();
            fields += QStringLiteral(", UserPassword, UserSalt");
            flags += QStringLiteral(",1,1");
            values.emplace_back(TUserPassword::Hash(password, salt));
            values.emplace_back(salt);
        }
        qint64 newId = 0;
        if (userId != 0) {
            if (!AdmExec(MakeUpdateSql(QStringLiteral("admn_users"), fields, flags,
                                       QStringLiteral("(UserId=%1)").arg(userId), values)))
                return false;
        } else {
            if (!AdmExec(MakeInsertSql(QStringLiteral("admn_users"), fields, flags, values)))
                return false;
            // The id must be read straight after the insert, before another statement runs on the
            // connection. An insert that yields no positive id counts as failed, since the row
            // could not be found again for an update.
            newId = e->LastInsertId();
            if (newId <= 0)
                return false;
        }
        done.push_back({r, newId});
    }
    // With no changed row the result is false and nothing is committed; SaveMsgsData returns true
    // in that case.
    if (done.empty() || !trans.Commit())
        return false;
    // Example: changed row 0 has id 7 and changed row 1 is new and was stored as 12. The list then
    // holds {0, 0} and {1, 12}, so only row 1 gets a new id in column 4, and its next save is an
    // update instead of a second insert. Both typed passwords are emptied, so a later change of
    // the name does not hash them again.
    for (const TDone &d : done) {
        if (d.NewId > 0)
            RecordSet->SetValue(d.Row, 4, d.NewId);
        RecordSet->SetValue(d.Row, 1, QString());
        RecordSet->SetChanged(d.Row, false);
    }
    return true;
}

bool DeleteUser(int UserId)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e)
        return false;
    // The user's data rights go with the user: a later user given the same id must not
    // inherit them.
    TTransactionGuard trans(e);
    if (!AdmExec(QStringLiteral("DELETE FROM admn_users_data WHERE (UserId=%1)").arg(UserId))
        || !AdmExec(QStringLiteral("DELETE FROM admn_users WHERE (UserId=%1)").arg(UserId)))
        return false;
    return trans.Commit();
}

// Gives a company database its first login, on the engine passed in and not on the application's
// own. It takes over user 1 if that user has no password, else adds a new user. Error is written
// only on failure.
bool SetCompanyAdministrator(TAbstractDbEngine *Engine, const QString &Db, const QString &Name, const QString &Password,
                             const QString &RealName, QString &Error)
{
    // Db goes between backticks as an identifier, where escaping as text does not apply, so it has
    // to pass the identifier check first. The user name is trimmed before it is stored, the
    // password is used exactly as given.
    if (!Engine || !IsSafeIdentifier(Db) || Name.trimmed().isEmpty() || Password.isEmpty()) {
        Error = QStringLiteral("no database, user name or password");
        return false;
    }
    const QString users = QStringLiteral("`%1`.admn_users").arg(Db);
    const QString salt = TUserPassword::NewSalt();
    // The order has to follow the field list below: the two ones are RuleId and BranchId.
    const TConstArray values{Name.trimmed(), TUserPassword::Hash(Password, salt), salt, 1, 1, RealName};
    const QString fields = QStringLiteral("UserName, UserPassword, UserSalt, RuleId, BranchId, UserRealName");
    const QString flags = QStringLiteral("1,1,1,0,0,1");
    TTransactionGuard trans(Engine);
    // The seeded administrator without a password is the one taken over; never a user that
    // can log in already.
    int n = Engine->ExecuteSimpleQuery(
        MakeUpdateSql(users, fields, flags, QStringLiteral("(UserId=1) AND (UserPassword='')"), values));
    // The update replaces an empty password with a hash, so a matching row always changes and 0
    // can only mean that none matched. A negative result is an error and must not lead to the
    // insert.
    if (n == 0)
        n = Engine->ExecuteSimpleQuery(MakeInsertSql(users, fields, flags, values));
    if (n < 1 || !trans.Commit()) {
        Error = Engine->LastErrorMsg();
        return false;
    }
    return true;
}

// Writes one setting into the named company database, which need not be the one the application is
// working with.
bool SetCompanySetting(TAbstractDbEngine *Engine, const QString &Db, const QString &Name, const QString &Value,
                       QString &Error)
{
    if (!Engine || !IsSafeIdentifier(Db) || Name.isEmpty()) {
        Error = QStringLiteral("no database or setting name");
        return false;
    }
    // The name is unique in the table: a row the script wrote takes the value.
    const QString sql = QStringLiteral("INSERT INTO `%1`.admn_settings (SettingName, SettingValue) VALUES ('%2', '%3') "
                                       "ON DUPLICATE KEY UPDATE SettingValue=VALUES(SettingValue)")
                            .arg(Db, Esc(Name), Esc(Value));
    // On a duplicate name the server reports a different count than for a plain insert, and none
    // when the value is already the same, so only a negative result is a failure.
    if (Engine->ExecuteSimpleQuery(sql) < 0) {
        Error = Engine->LastErrorMsg();
        return false;
    }
    return true;
}

bool SetCompanySeller(TAbstractDbEngine *Engine, const QString &Db, const QString &NameA, const QString &NameL,
                      const QString &VatNumber, QString &Error)
{
    if (!Engine || !IsSafeIdentifier(Db)) {
        Error = QStringLiteral("no database");
        return false;
    }
    // A name given in one language only is used for both: an empty NameA with NameL " Shop "
    // stores "Shop" twice. If both are blank, both are stored empty.
    const QString a = NameA.trimmed().isEmpty() ? NameL.trimmed() : NameA.trimmed();
    const QString l = NameL.trimmed().isEmpty() ? NameA.trimmed() : NameL.trimmed();
    // The one company row the script wrote.
    const QString sql = QStringLiteral("UPDATE `%1`.admn_company SET CompanyNameA='%2', CompanyNameL='%3', TaxFile='%4' "
                                       "WHERE CompanyId=1")
                            .arg(Db, Esc(a), Esc(l), Esc(VatNumber.trimmed()));
    if (Engine->ExecuteSimpleQuery(sql) < 0) {
        Error = Engine->LastErrorMsg();
        return false;
    }
    return true;
}

QString NewReadablePassword()
{
    // The letters i, l and o and the digits 0 and 1 are missing because they are easily mistaken
    // for one another when read aloud or copied by hand. That leaves 31 characters.
    const QString chars = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString pw;
    // The bound is exclusive, so the index runs from 0 to 30. Eight draws from the system's
    // generator give 31 to the power of 8, about 850 billion, possible passwords.
    for (int i = 0; i < 8; ++i)
        pw += chars.at(int(QRandomGenerator::system()->bounded(chars.size())));
    return pw;
}

// ---------------------------------------------------------------------------------
// User data rights

bool SetUserPremited(int UserId, TUserDataType DataType, const std::vector<int> &Ids, const QString &Condition)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e)
        return false;
    // The old rights go only when the new ones are all written.
    TTransactionGuard trans(e);
    QString sql = QStringLiteral("DELETE FROM admn_users_data WHERE (DataTypeId=%1) AND (UserId=%2)")
                      .arg(QString::number(int(DataType)), QString::number(UserId));
    // Bracketed, so that an OR in the condition cannot reach other users' rows.
    if (!Condition.isEmpty())
        sql += QStringLiteral(" AND (") + Condition + QLatin1Char(')');
    // A user who had no rights yet deletes nothing, which AdmExec counts as success, so the first
    // grant passes through here as well.
    if (!AdmExec(sql))
        return false;
    for (int id : Ids) {
        if (!AdmExec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (%1, %2, %3)")
                         .arg(QString::number(UserId), QString::number(int(DataType)), QString::number(id))))
            return false;
    }
    return trans.Commit();
}

bool GetUserPremited(int UserId, TUserDataType DataType, std::vector<int> &Ids, const QString &Condition)
{
    Q_UNUSED(Condition);
    // Emptied first, so that false means the rights could not be read, while true with an empty
    // Ids means the user has none of this type.
    Ids.clear();
    if (!AdmEng())
        return false;
    auto rs = AdmEng()->CreateRecordSet(
        QStringLiteral("SELECT DataId FROM admn_users_data WHERE (DataTypeId=%1) AND (UserId=%2)")
            .arg(QString::number(int(DataType)), QString::number(UserId)));
    if (!rs)
        return false;
    for (qint64 r = 0; r < RowCountOf(*rs); ++r)
        Ids.push_back(int(RsInt(*rs, r, 0)));
    return true;
}

bool IsUserPremitedToUse(int User, TUserDataType DataType, quint32 Id)
{
    Q_UNUSED(User);
    if (!AppBaseHelper)
        return false;
    // The answer comes from the rights list of the helper's current user and not from the table.
    // Without a helper, a user or a list for this type the right is refused.
    THelperUser *u = AppBaseHelper->GetHelperUser();
    TUserDataList *l = u ? u->GetData(DataType) : nullptr;
    return l && l->IndexOfId(Id) >= 0;
}

// ---------------------------------------------------------------------------------
// Reports

int InsertReport(int FormId)
{
    // Without a helper nothing is inserted and the id is 0.
    return AppHelper ? AppHelper->InsertReport(FormId) : 0;
}

bool DeleteReport(int Id)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e)
        return false;
    // The links are found by the report's id, the column the link row keeps it in, so
    // the links of other reports of the same window stay.
    TTransactionGuard trans(e);
    // The chain stops at the first failure, so Commit is reached only when both deletes went
    // through. An id that does not exist also gives true.
    return AdmExec(QStringLiteral("DELETE FROM admn_rep WHERE RepId=%1").arg(Id))
           && AdmExec(QStringLiteral("DELETE FROM admn_forms_reps WHERE RepId=%1").arg(Id)) && trans.Commit();
}

// Stores the design of an existing report; it never creates the row, so the report has to be
// inserted first.
bool SaveReportDesign(int RepId, const QByteArray &Buffer)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e || RepId <= 0)
        return false;
    // The result of EscapeBlob goes into the statement without quotes around it. An empty buffer
    // is therefore given its own quoted empty text, so that the assignment stays valid SQL.
    const QString data = Buffer.isEmpty() ? QStringLiteral("''") : e->EscapeBlob(Buffer);
    const int changed = AdmEng()->ExecuteSimpleQuery(
        QStringLiteral("UPDATE admn_rep SET RepData=%1 WHERE (RepId=%2)").arg(data, QString::number(RepId)));
    // A positive count is success and a negative one an error; only 0 needs the further look at
    // the row.
    if (changed != 0)
        return changed > 0;
    // The server counts changed rows only: the same design stored again changes none, a
    // design row that is gone takes nothing and is a failure.
    return ReportRowExists(RepId);
}

bool LoadReportDesign(int RepId, QIODevice *Stream)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e || !Stream)
        return false;
    e->GetBlobStream(QStringLiteral("SELECT RepData FROM admn_rep WHERE (RepId=%1)").arg(RepId), Stream);
    // The outcome is taken from the engine's error number, which has to be asked before another
    // statement runs on the engine.
    return e->ErrorNo() == 0;
}

void GetReportDesignName(int RepId, QString &Name)
{
    // Stays empty when the report does not exist; otherwise AdmName picks the name, with the other
    // language as fallback.
    Name.clear();
    if (!AdmDb())
        return;
    const QVariant v = AdmDb()->GetValue(
        QStringLiteral("SELECT %1 FROM admn_rep WHERE (RepId=%2)").arg(AdmName(QStringLiteral("RepName")), QString::number(RepId)));
    if (v.isValid())
        Name = v.toString();
}

// A failed query also gives false, so false does not prove that the row is gone.
bool ReportRowExists(int RepId)
{
    if (!AdmDb() || RepId <= 0)
        return false;
    const QVariant n = AdmDb()->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_rep WHERE (RepId=%1)").arg(RepId), 0);
    return n.isValid() && n.toString().toInt() > 0;
}

int OpenTable_Reports(TAbstractTable *Table)
{
    TAbstractDbEngine *e = AdmDb();
    if (!e)
        return 0;
    // The column is looked for by name: an empty table has it as well.
    auto rs = e->CreateRecordSet(QString(), QStringLiteral("SHOW COLUMNS FROM admn_rep LIKE 'RepSubTypeId'"));
    // An empty result means the column is missing. It has to be added before the table is opened,
    // because the field list below names it. No result at all means the question itself failed,
    // and the table is then left unaltered.
    if (rs && rs->RowCount() == 0)
        AdmEng()->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE admn_rep ADD RepSubTypeId int default '0' "));
    // The result is released before the next statement is sent on the same engine.
    rs.reset();
    return AdmEng()->OpenTable(Table, QStringLiteral("admn_rep"),
                               QStringLiteral("RepId, RepCode, RepNameA, RepNameL, IsSystem, RepTypeId, RepSubTypeId"),
                               QStringLiteral("1,0,0,0,0,0,0"))
               ? 1
               : 0;
}

// ---------------------------------------------------------------------------------
// Printers of a document type

namespace {
// Kept for the life of the process, so the column check costs one query per run and not one per
// load.
bool DocPrintersUpgraded = false;
}

void Upgrade_doc_printers()
{
    if (DocPrintersUpgraded || !AdmDb())
        return;
    // Set before the attempt, so a failed upgrade is not tried again in this run. A call made
    // while there was no database returns above without setting it, and a later call still does
    // the work.
    DocPrintersUpgraded = true;
    try {
        auto rs = AdmDb()->CreateRecordSet(QString(), QStringLiteral("SHOW COLUMNS FROM admn_doc_printers LIKE 'IsRepeat'"));
        if (rs && rs->RowCount() == 0)
            AdmEng()->ExecuteSimpleQuery(
                QStringLiteral("ALTER TABLE admn_doc_printers ADD COLUMN IsRepeat tinyint(1) NOT NULL DEFAULT 0 AFTER RepId"));
    } catch (...) {
    }
}

std::unique_ptr<TMemoryRecordSet> LoadDocTypePrintLst(int DocTypeId, int BranchId)
{
    if (!AdmEng())
        return nullptr;
    // Must come before the SELECT, which names IsRepeat and would fail on a table that lacks the
    // column.
    Upgrade_doc_printers();
    // Deleted is no stored column: it is a constant 0 that gives the window a place to mark a row,
    // and SaveAdvancedPrintLst reads it as column 7.
    auto rs = AdmEng()->CreateMemRecordSet(
        QStringLiteral("SELECT id, DocTypeId, PrntUsed, PrntName, PrntCopies, IsRepeat, RepId, 0 AS Deleted FROM "
                       "admn_doc_printers WHERE (BranchId=%1) AND (DocTypeId=%2) ORDER BY Id")
            .arg(QString::number(unsigned(BranchId)), QString::number(unsigned(DocTypeId))));
    // Stored rows, or a failed query, are returned as they are; the default row below is built
    // only for an empty result.
    if (!rs || rs->RowCount() > 0)
        return rs;
    const QVariant rep =
        AdmDb()->GetValue(QStringLiteral("SELECT RepId FROM admn_doc_types WHERE DocTypeId=%1").arg(DocTypeId));
    // Column 0 is left unset and reads as id 0, so once the user changes this row it is saved by
    // an insert. The report is the one set for the document type, or 0 if there is none.
    rs->InsertRow(0);
    rs->SetValue(0, 1, DocTypeId);
    rs->SetValue(0, 2, 1);
    rs->SetValue(0, 3, QStringLiteral("(Default Printer)"));
    rs->SetValue(0, 4, 1);
    rs->SetValue(0, 5, 0);
    rs->SetValue(0, 6, rep.isValid() ? rep.toString().toInt() : 0);
    rs->SetValue(0, 7, 0);
    // The default is what the window shows when nothing is stored: saving it unchanged
    // writes nothing.
    rs->SetChanged(0, false);
    return rs;
}

bool SaveAdvancedPrintLst(TMemoryRecordSet *RecordSet, int BranchId)
{
    TAbstractDbEngine *e = AdmDb();
    if (!RecordSet || !e)
        return false;
    // The statements are collected first and run afterwards, so an unchanged record set returns
    // true without opening a transaction.
    QStringList script;
    const QString table = QStringLiteral("admn_doc_printers");
    for (qint64 r = 0; r < RecordSet->RowCount(); ++r) {
        if (!RecordSet->GetChanged(r))
            continue;
        const int id = CellInt(RecordSet, r, 0);
        // The deleted mark is tested before anything else: a stored row becomes a delete, and its
        // other edits no longer matter.
        if (CellText(RecordSet, r, 7).trimmed() == QLatin1String("1")) {
            // A row never stored has nothing to delete.
            if (id != 0)
                script << MakeDeleteSql(table, QStringLiteral("(id = %1)").arg(id));
            continue;
        }
        TConstArray values;
        // Columns 1 to 6 of the record set are in the same order as the first six fields, and
        // BranchId is added as the seventh. Field list, flags and the SELECT in
        // LoadDocTypePrintLst have to change together.
        for (int c = 1; c <= 6; ++c)
            values.emplace_back(CellText(RecordSet, r, c));
        values.emplace_back(BranchId);
        const QString fields = QStringLiteral("DocTypeId, PrntUsed, PrntName, PrntCopies, IsRepeat, RepId, BranchId");
        const QString flags = QStringLiteral("0,0,1,0,0,0,0");
        if (id != 0)
            script << MakeUpdateSql(table, fields, flags, QStringLiteral("(id = %1)").arg(id), values);
        else
            script << MakeInsertSql(table, fields, flags, values);
    }
    if (script.isEmpty())
        return true;
    TTransactionGuard trans(e);
    for (const QString &sql : std::as_const(script))
        if (!AdmExec(sql))
            return false;
    return trans.Commit();
}

// Until this has run, the user data type list is not registered by this code, and the
// FSaveAppSetting hook does not lead to SaveAppSetting. It belongs at program start, before either
// is used.
void registerAdminEngine()
{
    RegisterCacheList<TCacheLstUserDataType>(QStringLiteral("TCacheLstUserDataType"));
    FSaveAppSetting = [](const QString &Name, const QString &Value, int SettingId) {
        return SaveAppSetting(Name, Value, SettingId);
    };
}
