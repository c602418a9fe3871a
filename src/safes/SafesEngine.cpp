/*
 * Reads and writes safes, bank accounts and their branch, payment-method and ledger-account links,
 * and builds the SQL of the safes reports and of posting to accounts. Safes and bank accounts
 * share the table saf_safes, told apart by SafeType (0 and 1), so many calls for the two kinds end
 * in the same private helper. Most statements run through the shared FDocHelper connection, which
 * may be absent; the posting classes create their own database object. Savers work inside a
 * transaction guard and announce changes to the cached safe lists. Report builders mostly return
 * statement text, filled in two passes from named templates.
 */
#include "safes/SafesEngine.h"

#include <QHash>

#include "documents/CacheLists.h"
#include "documents/SafeCacheLists.h"

#include "safes/SafesModule.h"

#include "accounts/AccLinks.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "documents/DocHelper.h"
#include "documents/PaymentData.h"
#include "documents/RecSetCells.h"
#include "documents/SafeCacheLists.h"
#include "documents/SafeOtherSide.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "trade/TradeSql.h"

using namespace reccells;

namespace {

// May be null, so each user of it tests the pointer first and falls back to a failure value or an
// empty result.
TDbObject *db()
{
    return FDocHelper;
}

// The letter is the suffix of the two-language columns, so SafeName becomes SafeNameA or
// SafeNameL. It is meant to be put into SQL text raw, as part of an identifier.
QString langChar()
{
    return WorkLang == loArabic ? QStringLiteral("A") : QStringLiteral("L");
}

// A name column in the working language; a record named in the other language only shows
// that name rather than an empty entry.
QString nameOf(const QString &Column)
{
    // With Arabic as the working language, ClientName gives IF(TRIM(IFNULL(ClientNameA, ''))='',
    // ClientNameL, ClientNameA). NULL, an empty text and blanks alone all lead to the other
    // column.
    const QString own = langChar();
    const QString other = WorkLang == loArabic ? QStringLiteral("L") : QStringLiteral("A");
    return QStringLiteral("IF(TRIM(IFNULL(%1%2, ''))='', %1%3, %1%2)").arg(Column, own, other);
}

// A missing connection gives -1, the same sign as a failed statement. Callers test < 0 where
// touching no row is acceptable, and <= 0 where at least one row must have been written or
// deleted.
int exec(const QString &Sql)
{
    return db() ? db()->ExecuteSimpleQuery(Sql) : -1;
}

// Calls Row for every row of the statement; the number of rows (0 when it failed).
int eachRow(const QString &Sql, const std::function<void(TAbstractRecordSet *Rs)> &Row)
{
    // The record set belongs to this function and is gone when it returns, so Row must copy what
    // it wants to keep and not store the pointer.
    std::unique_ptr<TAbstractRecordSet> rs = db() ? db()->CreateRecordSet(Sql) : nullptr;
    if (!rs)
        return 0;
    int n = 0;
    // Counts the rows really visited: a MoveTo that fails ends the loop early, and the result is
    // then smaller than RowCount.
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r, ++n)
        Row(rs.get());
    return n;
}

// Lines "name" with the id as data from a two-column statement.
int loadPairs(TSimpleStringList &List, const QString &Sql)
{
    // The statement must select the id first and the name second; the lambda reads column 1 as the
    // text and column 0 as the number.
    return eachRow(Sql, [&](TAbstractRecordSet *Rs) {
        List.AddData(TBiRecord::CellText(Rs, 1), TBiRecord::CellText(Rs, 0).toLongLong());
    });
}

// An empty translation counts as a missing one, so a caption never comes out blank while Default
// has text.
QString globalText(const QString &Key, const QString &Default)
{
    const QString t = AppBaseHelper ? AppBaseHelper->GlobalTexts().Values(Key) : QString();
    return t.isEmpty() ? Default : t;
}

} // namespace

// Hands out the template with its $ placeholders still in place; the callers below fill them with
// SFormat.
QString SafesNamedSql(const QString &Name)
{
    return TradeRawSql(Name);
}

// Both dates are changed in place when Convert is set and the program works in Hijri dates. The
// caller must therefore use the same variables afterwards to fill $FromDate and $ToDate, and must
// not pass them through a converting call again. A date of 0 means that side is open.
QString SafesDateCond(int &FromDate, int &ToDate, bool Convert)
{
    if (Convert && IsHijriDate) {
        if (FromDate > 0)
            FromDate = Date_H2J(FromDate);
        if (ToDate > 0)
            ToDate = Date_H2J(ToDate);
    }
    // Equal bounds become a single equality: 500 and 500 give " AND (d.DocDate = $FromDate)". With
    // 0 and 500 only the upper bound is written, and with 0 and 0 the condition is empty.
    if (FromDate > 0 && FromDate == ToDate)
        return QStringLiteral(" AND (d.DocDate = $FromDate)");
    QString cond;
    if (FromDate > 0)
        cond = QStringLiteral(" AND (d.DocDate >= $FromDate)");
    if (ToDate > 0)
        cond += QStringLiteral(" AND (d.DocDate <= $ToDate)");
    return cond;
}

bool IsThereSafesDocs()
{
    const QVariant v =
        db() ? db()->GetValue(QStringLiteral("SELECT COUNT(*) FROM docs WHERE (MainType=5) AND (DocTypeId > 500)"))
             : QVariant();
    // A count that could not be read is reported as no documents.
    return v.isValid() && v.toLongLong() > 0;
}

// Receipts are the types with StoreEffect 1 and payments those with -1. Both updates share one
// transaction, so the two formats change together or not at all.
bool UpdateSafeDoscFmt(const QString &ReceiptFmt, const QString &PaymentFmt)
{
    if (!db())
        return false;
    // The formats are typed by the user: they reach the statements escaped.
    const QString one = QStringLiteral(
        "UPDATE admn_doc_types SET DocNoFormat='$Fmt' WHERE (StoreEffect=$Eff) AND (MainType=5)");
    TTransactionGuard trans(db()->DbEngine());
    if (!trans.Ok())
        return false;
    // Only a negative result is a failure: an update that touches no row, for instance because no
    // type matches, does not stop the save.
    if (db()->ExecuteSimpleQuery(SFormat(one, QStringLiteral("$Fmt,$Eff"), {EscapeSqlText(ReceiptFmt), 1})) < 0
        || db()->ExecuteSimpleQuery(SFormat(one, QStringLiteral("$Fmt,$Eff"), {EscapeSqlText(PaymentFmt), -1})) < 0)
        return false;
    return trans.Commit();
}

// The data values 0, 1 and 2 follow the order of the conditions in SafeEffectCond: every effect,
// effect 1, effect -1. Change the two together.
int LoadList_SafesOperationTypes(TSimpleStringList &List)
{
    List.AddData(globalText(QStringLiteral("SafesAll"), QStringLiteral("All")), 0);
    List.AddData(globalText(QStringLiteral("SafesRecivable"), QStringLiteral("Receipts")), 1);
    List.AddData(globalText(QStringLiteral("SafesPayable"), QStringLiteral("Payments")), 2);
    return 3;
}

int LoadList_SafeOtherSide(TSimpleStringList &List)
{
    auto *l = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes);
    if (!l)
        return 0;
    l->EnsureLoaded();
    // Types marked as not to be used are left out, as is a record of another class, for which the
    // cast gives null.
    return l->FillStringsOld(List, WorkLang, [](TBiRecord *R) {
        auto *k = dynamic_cast<TSafeOtherSideType *>(R);
        return k && !k->DontUse();
    });
}

int LoadList_SafesParty(TSimpleStringList &List)
{
    // The name expression goes in through SqlRaw because it is SQL itself; as an ordinary value it
    // would be taken for a text.
    return loadPairs(List, SFormat(QStringLiteral("SELECT ClientId, $Name FROM saf_clients WHERE IsSystem=0"),
                                   QStringLiteral("$Name"), {SqlRaw(nameOf(QStringLiteral("ClientName")))}));
}

int LoadList_PaymentMethods(TSimpleStringList &List, int Usage)
{
    auto *l = CacheManager().FindList<TCacheListPayments>(ckPayments);
    if (!l)
        return 0;
    l->EnsureLoaded();
    TPaymentUsages usages;
    // Usage is the number of a TPaymentUsage value; the set holds just this one, so the list is
    // filtered by a single usage.
    usages << TPaymentUsage(Usage);
    return l->FillStringsOld_ByUsage(List, WorkLang, usages);
}

int LoadList_PaymentMethodsNoCash(TSimpleStringList &List)
{
    auto *l = CacheManager().FindList<TCacheListPayments>(ckPayments);
    if (!l)
        return 0;
    l->EnsureLoaded();
    return l->FillStringsOld_NoCash(List, WorkLang);
}

// Serves tables with the columns Id, NameA and NameL. Unlike nameOf there is no fallback to the
// other language. Cond is appended as it stands, so it must be finished SQL without the word
// WHERE; an empty one loads the whole table.
int LoadBasicStringList(TSimpleStringList &List, const QString &Table, const QString &Cond)
{
    QString sql = SFormat(QStringLiteral("SELECT Id, Name$L FROM $T "), QStringLiteral("$L,$T"),
                          {SqlRaw(langChar()), SqlIdent(Table)});
    if (!Cond.isEmpty())
        sql += QStringLiteral(" WHERE ") + Cond;
    return loadPairs(List, sql);
}

int LoadBankAccTypes(TSimpleStringList &List)
{
    return LoadBasicStringList(List, QStringLiteral("bnk_bacc_types"), QString());
}

// The list of flags runs parallel to the list of columns, here four and four, so a new column
// needs its flag at the same position. The same holds for the three functions that follow. Type 1
// is kept out by the condition.
bool OpenTable_ClientsType(TAbstractTable *Table)
{
    TAppBaseEngine *e = CurrentAppEngine();
    return e && e->OpenTable(Table, QStringLiteral("saf_clients_types"),
                             QStringLiteral("CTypeId, CTypeCode, CTypeNameA, CTypeNameL"), QStringLiteral("1,0,0,0"),
                             QStringLiteral("CTypeId>1"));
}

bool OpenTable_Clients(TAbstractTable *Table)
{
    TAppBaseEngine *e = CurrentAppEngine();
    return e && e->OpenTable(Table, QStringLiteral("saf_clients"),
                             QStringLiteral("ClientId, ClientCode, ClientNameA, ClientNameL, IsSystem, CTypeId, VatNo"),
                             QStringLiteral("1,0,0,0,0,0,0"), QStringLiteral("IsSystem=0"));
}

// Has no row condition, unlike its neighbours, so system methods are loaded too and IsSystem comes
// along as a column.
bool OpenTable_Payments(TAbstractTable *Table)
{
    TAppBaseEngine *e = CurrentAppEngine();
    return e && e->OpenTable(Table, QStringLiteral("saf_pay_methods"),
                             QStringLiteral("PmId, PmCode, PmNameA, PmNameL, IsSystem, UsageOptions, MainType"),
                             QStringLiteral("1,0,0,0,0,0,0"));
}

bool OpenBanksTable(TAbstractTable *Table)
{
    TAppBaseEngine *e = CurrentAppEngine();
    return e && e->OpenTable(Table, QStringLiteral("bnk_banks"),
                             QStringLiteral("Id,Code,NameL,NameA,AddressL,AddressA,RespNameL,RespNameA,Phone,Fax,Email,Web"),
                             QStringLiteral("1,0,0,0,0,0,0,0,0,0,0,0"), QStringLiteral("IsSystem=0"));
}

// Builds an expression, not a statement: Safe and Bank are the aliases the caller's query uses for
// saf_safes and bnk_banks. For Lang A, a bank account 123 at a bank named North reads "North -
// 123"; a safe that is not a bank account shows just its own name.
QString SafeShownNameSql(const QString &Safe, const QString &Bank, QChar Lang)
{
    const QChar other = Lang == QLatin1Char('A') ? QLatin1Char('L') : QLatin1Char('A');
    // NULLIF turns an empty name into NULL so that COALESCE moves on to the other language. With
    // no bank row, or no name in either language, the result is NULL, which the outer test needs,
    // since CONCAT with a NULL would lose the account's name too.
    const QString bank = SFormat(QStringLiteral("COALESCE(NULLIF($B.Name$X, ''), NULLIF($B.Name$Y, ''))"),
                                 QStringLiteral("$B,$X,$Y"), {SqlRaw(Bank), SqlRaw(QString(Lang)), SqlRaw(QString(other))});
    return SFormat(QStringLiteral("IF(($S.SafeType=1) AND ($Bank IS NOT NULL), CONCAT($Bank, ' - ', $S.SafeName$X), "
                                  "$S.SafeName$X)"),
                   QStringLiteral("$S,$Bank,$X"), {SqlRaw(Safe), SqlRaw(bank), SqlRaw(QString(Lang))});
}

// Renames the bank accounts in a list already loaded, in both languages at once. Entries not found
// among the rows of SafeType 1 keep their names, and so does the whole list when the query fails.
void NameBankAccountsByBank(TSafeStartupList &List)
{
    if (List.Count() == 0 || !db())
        return;
    auto rs = db()->CreateRecordSet(SFormat(
        QStringLiteral("SELECT s.SafeId, $NameA, $NameL FROM saf_safes AS s LEFT JOIN bnk_banks AS b ON b.Id=s.BankId "
                       "WHERE s.SafeType=1"),
        QStringLiteral("$NameA,$NameL"),
        {SqlRaw(SafeShownNameSql(QStringLiteral("s"), QStringLiteral("b"), QLatin1Char('A'))),
         SqlRaw(SafeShownNameSql(QStringLiteral("s"), QStringLiteral("b"), QLatin1Char('L')))}));
    QHash<qint64, std::pair<QString, QString>> named;
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        named.insert(rs->GetFieldValue(0).toLongLong(), {rs->GetFieldValue(1).toString(), rs->GetFieldValue(2).toString()});
    for (int i = 0; i < List.Count(); ++i)
        if (TSafeStartup *s = List.GetItems(i); s && named.contains(s->Id())) {
            s->SetA(named[s->Id()].first);
            s->SetL(named[s->Id()].second);
        }
}

// The list is emptied first, so a failed query leaves it empty and not with old rows. The ledger
// account is not read here; GetBankAccount fetches it per account.
void GetBankAccounts(std::vector<TBankAccount> &List, int BankId)
{
    List.clear();
    eachRow(SFormat(QStringLiteral("SELECT SafeId, SafeCode,SafeNameA,BAccountType,CreditLimit, BranchId FROM saf_safes "
                                   "WHERE (BankId=$Id) "),
                    QStringLiteral("$Id"), {BankId}),
            [&](TAbstractRecordSet *Rs) {
                TBankAccount a;
                a.Id = cellInt(Rs, 0);
                a.Code = TBiRecord::CellText(Rs, 1).left(13);
                // The account number lives in the name columns: SaveBankAccount writes it to
                // SafeNameA and SafeNameL alike, so reading one of them is enough. Longer texts
                // are cut to 30 characters.
                a.BAccountNo = TBiRecord::CellText(Rs, 2).left(30);
                a.BAccountType = quint8(cellInt(Rs, 3));
                a.CreditLimit = cellMoney(Rs, 4);
                a.BranchId = cellInt(Rs, 5);
                List.push_back(a);
            });
}

namespace {

// Deleting before inserting keeps one ledger account per safe. The delete may find nothing, hence
// >= 0, but the insert must write its row, hence > 0. The && chain stops at the first failure, so
// Commit is reached only when both statements worked.
bool setSafeAcc(int SafeId, int AccId)
{
    if (!db())
        return false;
    TTransactionGuard trans(db()->DbEngine());
    return trans.Ok()
           && exec(SFormat(QStringLiteral("DELETE FROM admn_acc_safe WHERE (SafeId=$Id)"), QStringLiteral("$Id"),
                           {SafeId}))
                  >= 0
           && exec(SFormat(QStringLiteral("INSERT INTO admn_acc_safe (AccountId, SafeId) VALUES ($Acc, $Id)"),
                           QStringLiteral("$Acc,$Id"), {AccId, SafeId}))
                  > 0
           && trans.Commit();
}

void getSafeAcc(int SafeId, int &AccId, QString &Code, QString &Name)
{
    // The outputs are cleared before anything can fail, so a caller sees AccId 0 and empty texts
    // when there is no link, no connection or no matching account in acc_dalil.
    AccId = 0;
    Code.clear();
    Name.clear();
    if (!db())
        return;
    std::unique_ptr<TAbstractRecordSet> rs = db()->CreateRecordSet(
        SFormat(QStringLiteral("SELECT a.AccountId, a.AccountCode, a.AccountName$L FROM acc_dalil AS a INNER JOIN "
                               "admn_acc_safe AS s ON a.AccountId = s.AccountId WHERE (s.SafeId=$Id)"),
                QStringLiteral("$L,$Id"), {SqlRaw(langChar()), SafeId}));
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return;
    AccId = cellInt(rs.get(), 0);
    Code = TBiRecord::CellText(rs.get(), 1);
    Name = TBiRecord::CellText(rs.get(), 2);
}

// Id 0 is a record not saved yet, which no document line can refer to. Without a connection the
// answer is yes, for the same reason as for an unreadable count.
bool usedSafe(int Id)
{
    if (Id == 0)
        return false;
    if (!db())
        return true;
    const QVariant v = db()->GetValue(
        SFormat(QStringLiteral("SELECT COUNT(*) FROM docs_safes WHERE (SafeId=$Id)"), QStringLiteral("$Id"), {Id}));
    // One line is already a use: the safe has moved money (an opening balance, a voucher).
    // A count that cannot be read counts as a use, so that nothing is deleted on a guess.
    return !v.isValid() || v.toLongLong() > 0;
}

} // namespace

// Writes the account row, then its payment-method links, then its ledger account, because the
// later steps need the id that an insert assigns. An Id of 0 in Rec means a new account; otherwise
// the row with that id is updated.
bool SaveBankAccount(TBankAccount &Rec, int BankId, const QList<int> &PayMethodIds)
{
    if (!db())
        return false;
    TTransactionGuard trans(db()->DbEngine());
    if (!trans.Ok())
        return false;
    const QString flds = QStringLiteral("SafeCode,SafeNameA,SafeNameL, SafeType,BAccountType,CreditLimit,BankId, BranchId ");
    // Columns, formats and values match by position: the three texts carry format 1 and the
    // numbers 0. The fixed value 1 in fourth place is SafeType, which makes the row a bank
    // account.
    const QString fmts = QStringLiteral("1,1,1, 0,0,0,0,0");
    const TConstArray values{Rec.Code, Rec.BAccountNo, Rec.BAccountNo, 1, Rec.BAccountType, Rec.CreditLimit,
                             BankId, Rec.BranchId};
    const bool existed = Rec.Id != 0;
    if (existed) {
        // An update may touch no row when nothing was changed, so only a negative result ends the
        // save.
        if (exec(MakeUpdateSql(QStringLiteral("saf_safes"), flds, fmts,
                               SFormat(QStringLiteral("SafeId=$Id"), QStringLiteral("$Id"), {Rec.Id}), values))
            < 0)
            return false;
    } else {
        bool ok = false;
        quint32 id = 0;
        db()->CheckInsertResult(MakeInsertSql(QStringLiteral("saf_safes"), flds, fmts, values), ok, id);
        if (!ok || id == 0)
            return false;
        Rec.Id = int(id);
    }
    // The links are replaced as a whole: the old ones go for every branch, and the loop below adds
    // one per method for the branch of Rec. An empty PayMethodIds therefore leaves an existing
    // account with no link. A new account has nothing to delete.
    if (existed && exec(SFormat(QStringLiteral("DELETE FROM admn_branche_safes WHERE (SafeId=$Id)"),
                                QStringLiteral("$Id"), {Rec.Id}))
                       < 0)
        return false;
    for (int pm : PayMethodIds)
        if (exec(SFormat(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, SafeId, PmId) VALUES ($B, $S, $P)"),
                         QStringLiteral("$B,$S,$P"), {Rec.BranchId, Rec.Id, pm}))
            <= 0)
            return false;
    // An AccId of 0 means no account was given and leaves a link already stored as it is. The call
    // opens its own guard inside the one held here.
    if (Rec.AccId > 0 && !SetBankAccount(Rec.Id, Rec.AccId))
        return false;
    if (!trans.Commit()) {
        if (!existed)
            Rec.Id = 0;
        return false;
    }
    // The lists of safes and bank accounts (the users window's, the pickers') read it again.
    CacheListsChanged({ckAllSafesBank});
    return true;
}

// Does not ask whether the account is in use; IsBAccountUsed answers that and has to be called
// beforehand. Deleting no row counts as failure, and then the cached lists are not told to reload.
bool DeleteBankAccount(int Id)
{
    if (exec(SFormat(QStringLiteral("DELETE FROM saf_safes WHERE SafeId=$Id"), QStringLiteral("$Id"), {Id})) <= 0)
        return false;
    CacheListsChanged({ckAllSafesBank});
    return true;
}

bool IsBAccountUsed(int Id)
{
    return usedSafe(Id);
}

bool IsSafeUsed(int Id)
{
    return usedSafe(Id);
}

// For an existing safe just the code and the two names are written; its branch stays as stored
// whatever Rec.BranchId holds. A new row gets the branch but no SafeType, so it takes the column's
// default.
bool SaveSafe(TSafe &Rec, bool SetBranchSafe)
{
    if (!db())
        return false;
    TTransactionGuard trans(db()->DbEngine());
    if (!trans.Ok())
        return false;
    const bool existed = Rec.Id != 0;
    if (existed) {
        if (exec(MakeUpdateSql(QStringLiteral("saf_safes"), QStringLiteral("SafeCode,SafeNameA,SafeNameL"),
                               QStringLiteral("1,1,1"),
                               SFormat(QStringLiteral("SafeId=$Id"), QStringLiteral("$Id"), {Rec.Id}),
                               {Rec.Code, Rec.Names.A(), Rec.Names.L()}))
            < 0)
            return false;
    } else {
        bool ok = false;
        quint32 id = 0;
        db()->CheckInsertResult(MakeInsertSql(QStringLiteral("saf_safes"),
                                              QStringLiteral("SafeCode,SafeNameA,SafeNameL, BranchId"),
                                              QStringLiteral("1,1,1,0"),
                                              {Rec.Code, Rec.Names.A(), Rec.Names.L(), Rec.BranchId}),
                                ok, id);
        if (!ok || id == 0)
            return false;
        Rec.Id = int(id);
    }
    if (SetBranchSafe) {
        // The safe becomes the branch's safe of cash and cheques, and of nothing else.
        if (exec(SFormat(QStringLiteral("DELETE FROM admn_branche_safes WHERE (SafeId=$S) OR ((BranchId=$B) AND (PmId "
                                        "<= 2))"),
                         QStringLiteral("$S,$B"), {Rec.Id, Rec.BranchId}))
                < 0
            || exec(SFormat(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, SafeId, PmId) VALUES ($B, $S, 1), "
                                           "($B, $S, 2)"),
                            QStringLiteral("$B,$S"), {Rec.BranchId, Rec.Id}))
                   <= 0) {
            // A new row is not kept when the save fails, so its id is taken back; otherwise the
            // next attempt would run as an update of a row that does not exist.
            if (!existed)
                Rec.Id = 0;
            return false;
        }
    }
    if (!trans.Commit()) {
        if (!existed)
            Rec.Id = 0;
        return false;
    }
    // Announced after the commit call, so that a list which reloads at once can find the new row.
    CacheListsChanged({ckAllSafesBank});
    return true;
}

// Like DeleteBankAccount, leaves the question of use to the caller, through IsSafeUsed.
bool DeleteSafe(int Id)
{
    if (exec(SFormat(QStringLiteral("DELETE FROM saf_safes WHERE (SafeId = $Id)"), QStringLiteral("$Id"), {Id})) <= 0)
        return false;
    CacheListsChanged({ckAllSafesBank});
    return true;
}

// The ledger link is keyed by SafeId alone, and bank accounts are rows of the same table, so this
// and SetBankAccount do the same work.
bool SetSafeAccount(int SafeId, int AccId)
{
    return setSafeAcc(SafeId, AccId);
}

bool SetBankAccount(int SafeId, int AccId)
{
    return setSafeAcc(SafeId, AccId);
}

void GetSafeAccount(int SafeId, int &AccId, QString &Code, QString &Name)
{
    getSafeAcc(SafeId, AccId, Code, Name);
}

void GetBankAccount(int SafeId, int &AccId, QString &Code, QString &Name)
{
    getSafeAcc(SafeId, AccId, Code, Name);
}

// Lists the plain safes of one branch: SafeType 0 leaves out bank accounts, and system safes are
// skipped. The branch is copied from the argument, since the condition already fixes it.
void LoadSafesList(std::vector<TSafe> &List, int BranchId)
{
    List.clear();
    eachRow(SFormat(QStringLiteral("SELECT SafeId, SafeCode, SafeNameA, SafeNameL, IsSales FROM saf_safes WHERE "
                                   "(IsSystem=0) AND (SafeType=0) AND (BranchId=$B)"),
                    QStringLiteral("$B"), {BranchId}),
            [&](TAbstractRecordSet *Rs) {
                TSafe s;
                s.Id = cellInt(Rs, 0);
                s.Code = TBiRecord::CellText(Rs, 1).left(10);
                s.Names.AL[loArabic] = TBiRecord::CellText(Rs, 2).left(40);
                s.Names.AL[loLatin] = TBiRecord::CellText(Rs, 3).left(40);
                s.IsSalesSafe = cellBool(Rs, 4);
                s.BranchId = BranchId;
                List.push_back(s);
            });
}

// Kind 1 gives safes, 2 gives bank accounts and any other value both; a BranchId of 0 or less
// takes in all branches.
int LoadList_Safes(TSimpleStringList &List, int Kind, int BranchId)
{
    QString cond;
    // Each piece ends in AND so that it can stand before the fixed (IsSystem=0), even when none is
    // added. Branch 3 with Kind 2 gives (BranchId=3) AND (SafeType=1) AND (IsSystem=0).
    if (BranchId > 0)
        cond = QStringLiteral("(BranchId=%1) AND ").arg(BranchId);
    if (Kind == 1)
        cond += QStringLiteral("(SafeType=0) AND ");
    else if (Kind == 2)
        cond += QStringLiteral("(SafeType=1) AND ");
    return loadPairs(List, SFormat(QStringLiteral("SELECT SafeId, $Name FROM saf_safes WHERE $C (IsSystem=0)"),
                                   QStringLiteral("$Name,$C"), {SqlRaw(nameOf(QStringLiteral("SafeName"))), SqlRaw(cond)}));
}

// Yields pairs of payment method and safe for the methods above 2; SaveSafe assigns methods 1 and
// 2. The branch test stands in the ON part, so a method without a safe still appears, with safe 0;
// in the WHERE part it would drop such methods.
int LoadList_BranchPaySafes(int BranchId, std::vector<std::pair<int, int>> &List)
{
    List.clear();
    return eachRow(SFormat(QStringLiteral("SELECT DISTINCT pm.PmId, IFNULL(bs.SafeId,0) FROM saf_pay_methods AS pm LEFT "
                                          "JOIN admn_branche_safes AS bs ON (BranchId=$B) AND (bs.PmId=pm.PmId) WHERE "
                                          "(pm.PmId>2)"),
                           QStringLiteral("$B"), {BranchId}),
                   [&](TAbstractRecordSet *Rs) { List.emplace_back(cellInt(Rs, 0), cellInt(Rs, 1)); });
}

// Takes the pairs in the order LoadList_BranchPaySafes gives them, method first. The branch's
// links above method 2 are replaced as a whole, so a method missing from List ends up without a
// safe.
bool SaveList_BranchSalePaySafes(int BranchId, const std::vector<std::pair<int, int>> &List)
{
    if (!db())
        return false;
    TTransactionGuard trans(db()->DbEngine());
    if (!trans.Ok()
        || exec(SFormat(QStringLiteral("DELETE FROM admn_branche_safes WHERE (BranchId=$B) AND (PmId>2)"),
                        QStringLiteral("$B"), {BranchId}))
               < 0)
        return false;
    for (const auto &p : List) {
        // Safe 0 stands for no safe chosen: the old link is already deleted, and no new one is
        // written.
        if (p.second <= 0)
            continue;
        if (exec(SFormat(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, SafeId, PmId) VALUES ($B, $S, $P)"),
                         QStringLiteral("$B,$S,$P"), {BranchId, p.second, p.first}))
            <= 0)
            return false;
    }
    return trans.Commit();
}

// Method 1 is the cash link that SaveSafe writes. The result is 0 when the branch has none or the
// query fails.
int BranchCashSafe(int BranchId)
{
    if (!db())
        return 0;
    const QVariant v = db()->GetValue(
        SFormat(QStringLiteral("SELECT SafeId FROM admn_branche_safes WHERE (BranchId=$B) AND (PmId=1) LIMIT 1"),
                QStringLiteral("$B"), {BranchId}));
    return v.isValid() ? v.toInt() : 0;
}

bool SaveBranchCashSafe(TSafe &Rec)
{
    if (!db())
        return false;
    const bool existed = Rec.Id != 0;
    TTransactionGuard trans(db()->DbEngine());
    // SaveSafe must come before SetSalesSafe, because it gives a new safe the id that the flag is
    // set by. Its own guard runs inside this one, and the outer Commit comes last.
    if (trans.Ok() && SaveSafe(Rec, true) && SetSalesSafe(Rec.BranchId, Rec.Id) && trans.Commit()) {
        Rec.IsSalesSafe = true;
        return true;
    }
    if (!existed)
        Rec.Id = 0;
    return false;
}

// A single update sets the flag on the chosen safe and clears it on the branch's others, so there
// are never two. A SafeId from another branch would leave this branch with none flagged.
bool SetSalesSafe(int BranchId, int SafeId)
{
    return exec(SFormat(QStringLiteral("UPDATE saf_safes SET IsSales = IF(SafeId=$S,1,0) WHERE (BranchId=$B)"),
                        QStringLiteral("$S,$B"), {SafeId, BranchId}))
           >= 0;
}

// ---- report statements ---------------------------------------------------------------------------

QString SafeEffectCond(int EffectIndex)
{
    // The index is clamped to 0..2: 2 gives " AND (dsf.Effect=-1)", 7 is treated as 2 and -3 as 0,
    // so the table is never read outside its bounds.
    static const char *const conds[] = {"dsf.Effect<>0", "dsf.Effect=1", "dsf.Effect=-1"};
    return QStringLiteral(" AND (") + QLatin1String(conds[qBound(0, EffectIndex, 2)]) + QStringLiteral(")");
}

namespace {

// Fills the common placeholders of a safes report statement; Extra names and values follow.
QString fillSafesSql(const QString &Text, int FromDate, int ToDate, int SafeId, int PayId, int FlagId, bool Convert,
                     const QString &ExtraIds = QString(), const TConstArray &ExtraVals = {})
{
    // The dates are this function's own copies, converted here in place; the second pass below
    // must use them after this call, never before it.
    const QString dateCond = SafesDateCond(FromDate, ToDate, Convert);
    const QString payCond = PayId > 0 ? QStringLiteral(" AND (dsf.PmId=$PayId)") : QString();
    const QString flagCond = FlagId > 0 ? QStringLiteral(" AND (d.FlagId=$FlagId)") : QString();
    // First pass: puts in the conditions, which bring placeholders of their own. The second pass
    // then fills those with values. PayId 4 first adds " AND (dsf.PmId=$PayId)" and then becomes
    // 4; PayId 0 adds no condition.
    QString sql = SFormat(Text, QStringLiteral("$DateCond,$PayCond,$SafeId,$FlagCond"),
                          {SqlRaw(dateCond), SqlRaw(payCond), SafeId, SqlRaw(flagCond)});
    QString ids = QStringLiteral("$FromDate,$ToDate,$PayId,$FlagId");
    TConstArray vals{FromDate, ToDate, PayId, FlagId};
    // Extra names and values pair up by position. They are filled in the last pass, so a fragment
    // given here, such as an effect condition, must not contain placeholders itself.
    if (!ExtraIds.isEmpty()) {
        ids += QLatin1Char(',') + ExtraIds;
        for (const auto &v : ExtraVals)
            vals.push_back(v);
    }
    return SFormat(sql, ids, vals);
}

} // namespace

void MakeSafesSql(const QString &Name, int FromDate, int ToDate, int SafeId, int PayId, int FlagId, bool Convert,
                  QString &Sql)
{
    Sql = fillSafesSql(SafesNamedSql(Name), FromDate, ToDate, SafeId, PayId, FlagId, Convert);
}

void GetRepSafeStatmentSql(int FromDate, int ToDate, int SafeId, int PayId, QString &Sql)
{
    MakeSafesSql(QStringLiteral("SafeRepSafeStatment"), FromDate, ToDate, SafeId, PayId, 0, true, Sql);
}

void GetRepSafeStatmentSql2(int FromDate, int ToDate, int SafeId, std::unique_ptr<TAbstractRecordSet> &Rs,
                            const QString &B1, const QString &B2, const QString &B3, const QString &B4, QString &Sql)
{
    // The summary compares stored (common-era) dates like the statement does, and its
    // titles are texts of the window that go into quoted literals: escaped.
    int from = FromDate, to = ToDate;
    // Called just to convert from and to; the returned condition is not needed, as the template
    // takes the two dates directly.
    SafesDateCond(from, to, true);
    const QString head = SFormat(SafesNamedSql(QStringLiteral("SafeRepSafeStatment2t")),
                                 QStringLiteral("$FromDate,$ToDate,$SafeId,$b1,$b2,$b3,$b4"),
                                 {from, to, SafeId, EscapeSqlText(B1), EscapeSqlText(B2), EscapeSqlText(B3),
                                  EscapeSqlText(B4)});
    Rs.reset();
    if (db())
        Rs = db()->CreateRecordSet(head);
    // Gets the dates as they came in, because MakeSafesSql converts them itself; passing from and
    // to would convert Hijri dates twice.
    MakeSafesSql(QStringLiteral("SafeRepSafeStatment2"), FromDate, ToDate, SafeId, 0, 0, true, Sql);
}

void GetRepPapersTransSql(int FromDate, int ToDate, int SafeId, int OtherTypeId, int PayId, int DocTypeId, int FlagId,
                          QString &Sql)
{
    Sql = fillSafesSql(SafesNamedSql(QStringLiteral("SafeRepPaperTrans")), FromDate, ToDate, SafeId, PayId, FlagId,
                       true, QStringLiteral("$DocTypeId,$OtherTypeId"), {DocTypeId, OtherTypeId});
}

void GetRepPartyTransSql(int FromDate, int ToDate, int SafeId, int EffectIndex, int PartyType, qint64 PartyId,
                         QString &Sql)
{
    Sql = fillSafesSql(SafesNamedSql(QStringLiteral("SafeRepPartyTrans")), FromDate, ToDate, SafeId, 0, 0, true,
                       QStringLiteral("$PartyType,$PartyId,$EffectCond"),
                       {PartyType, PartyId, SqlRaw(SafeEffectCond(EffectIndex))});
}

// NoZero reaches the template as a constant condition, 1=1 when set and 1=0 when not, so the text
// of the statement needs no second version.
void GetRepPartyTransTotSql(int FromDate, int ToDate, int ClientType, bool NoZero, QString &Sql)
{
    Sql = fillSafesSql(SafesNamedSql(QStringLiteral("SafeRepPartyTransTot")), FromDate, ToDate, 0, 0, 0, true,
                       QStringLiteral("$CType,$ZeroCond"),
                       {ClientType, SqlRaw(NoZero ? QStringLiteral("1=1") : QStringLiteral("1=0"))});
}

void GetRepPartyStatmentSql(int FromDate, int ToDate, QString &Sql, qint64 PartyId)
{
    Sql = fillSafesSql(SafesNamedSql(QStringLiteral("SafeRepPartyStatment")), FromDate, ToDate, 0, 0, 0, true,
                       QStringLiteral("$PartyId"), {PartyId});
}

void GetRepSafeTransSql(int FromDate, int ToDate, int SafeId, int PayId, int FlagId, int EffectIndex, QString &Sql)
{
    Sql = fillSafesSql(SafesNamedSql(QStringLiteral("SafeRepSafeTrans")), FromDate, ToDate, SafeId, PayId, FlagId,
                       true, QStringLiteral("$EffectCond"), {SqlRaw(SafeEffectCond(EffectIndex))});
}

// Without checks the condition is 1<>1, which no row meets, so the part of the template it guards
// yields nothing; with them it accepts methods 1 and 2.
void GetRepSafeSaleStatment_SaleSql(int FromDate, int ToDate, int SafeId, bool WithChecks, QString &Sql)
{
    Sql = fillSafesSql(SafesNamedSql(QStringLiteral("SafeRepSafe_SalStatment")), FromDate, ToDate, SafeId, 0, 0, true,
                       QStringLiteral("$PmCond"),
                       {SqlRaw(WithChecks ? QStringLiteral("(PmId IN (1,2))") : QStringLiteral("(1<>1)"))});
}

// Balances up to one date, so there is just an upper bound, and Date 0 drops it. The filling takes
// two passes as in fillSafesSql, since the conditions carry placeholders.
void GetRepSafeBalanceSql(int Date, int SafeId, int PayId, int SafeType, QString &Sql)
{
    if (IsHijriDate && Date > 0)
        Date = Date_H2J(Date);
    const QString dateCond = Date > 0 ? QStringLiteral(" AND (d.DocDate <= $DocDate)") : QString();
    const QString safeCond = SafeId > 0 ? QStringLiteral(" AND (ds.SafeId=$SafeId)") : QString();
    const QString payCond = PayId > 0 ? QStringLiteral(" AND (ds.PmId=$PayId)") : QString();
    // A chosen safe already settles its type, so SafeType is used just when all safes are asked
    // for: SafeId 0 with SafeType 1 gives the balances of the bank accounts.
    const QString typeCond = SafeId > 0 ? QString() : QStringLiteral(" AND (ss.SafeType=$SafeType)");
    const QString sql = SFormat(SafesNamedSql(QStringLiteral("SafeRepSafeBalance1")),
                                QStringLiteral("$DateCond,$SafeCond,$PayCond,$SafeTypeCond"),
                                {SqlRaw(dateCond), SqlRaw(safeCond), SqlRaw(payCond), SqlRaw(typeCond)});
    Sql = SFormat(sql, QStringLiteral("$SafeId,$DocDate,$PayId,$SafeType"), {SafeId, Date, PayId, SafeType});
}

// ---- posting -------------------------------------------------------------------------------------

TAbstractDbEngine *TPostDataSafe::FEngine = nullptr;

TPostDataSafe::TPostDataSafe() = default;

// Each call makes a new object that the caller owns, on the engine derived from the static
// FEngine, which all instances share.
std::unique_ptr<TDbObject> TPostDataSafe::CreateDbe()
{
    return std::make_unique<TDbObject>(SafesEngineOf(FEngine));
}

void TPostDataSafe::GetPrepareSql(QString &Sql)
{
    Sql = SafesNamedSql(QStringLiteral("PrepareEntrySafe"));
}

// Depends on CheckFilterValue having stored the chosen safe in FSafeId; the end date comes from
// the entry data.
void TPostDataSafe::GetRepSql(QString &Sql)
{
    Sql = SFormat(SafesNamedSql(QStringLiteral("RepPrepareEntrySafe")), QStringLiteral("$SafeId,$ToDate,$LangChar"),
                  {FSafeId, GetEntryData()->ToDate(), SqlRaw(langChar())});
}

void TPostDataSafe::GetPostedWithSql(QString &Sql)
{
    Sql = SafesNamedSql(QStringLiteral("PostedWithEntrySafe"));
}

// Stores the choice and tells whether it differs from the last one. A value that is not a number
// becomes 0.
bool TPostDataSafe::CheckFilterValue(int Index, const QVariant &Value)
{
    Q_UNUSED(Index);
    const quint32 id = Value.toUInt();
    const bool changed = id != FSafeId;
    FSafeId = id;
    return changed;
}

void TPostDataSafe::DoLoadFilter(int Index, const QVariant &Value)
{
    Q_UNUSED(Value);
    // FList is kept as a member because GetPostMsg later looks up the chosen name in it. It is
    // cleared before the user's data is read, so without a user the filter is empty and does not
    // show earlier entries.
    FList = FilterValues(Index);
    if (!FList)
        return;
    FList->Clear();
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    TUserDataList *mine = u ? u->GetData(FSafeType == 2 ? udtBanks : udtSafes) : nullptr;
    if (!mine)
        return;
    // A bank account by its bank's name and its number, as its balances and vouchers list it.
    QHash<qint64, QString> shown;
    if (FSafeType == 2)
        if (auto db = CreateDbe()) {
            // This local db hides the function of the same name. The record set is declared after
            // it and so is released first.
            auto rs = db->CreateRecordSet(SFormat(
                QStringLiteral("SELECT s.SafeId, $Name FROM saf_safes AS s LEFT JOIN bnk_banks AS b ON b.Id=s.BankId "
                               "WHERE s.SafeType=1"),
                QStringLiteral("$Name"), {SqlRaw(SafeShownNameSql(QStringLiteral("s"), QStringLiteral("b"), langChar().at(0)))}));
            for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
                shown.insert(rs->GetFieldValue(0).toLongLong(), rs->GetFieldValue(1).toString());
        }
    // Offers just the safes or banks in the current user's own data. An id without an entry in
    // shown, which includes every id when FSafeType is not 2, falls back to the record's own name.
    for (int i = 0; i < mine->Count(); ++i)
        if (TBiRecord *r = mine->GetItems(i))
            FList->AddData(shown.value(r->GetId(), r->AL(WorkLang)), r->GetId());
}

void TPostDataSafe::GetPostMsg(QString &Msg)
{
    QString fmt = globalText(QStringLiteral("PostMsg05"), QString());
    if (fmt.isEmpty())
        fmt = WorkLang == loArabic ? QStringLiteral("مستندات الخزينة أو البنك : %S")
                                   : QStringLiteral("Documents of safe or bank : %S");
    QString name;
    if (FList)
        for (int i = 0; i < FList->Count(); ++i)
            if (quint32(FList->GetData(i)) == FSafeId)
                name = FList->Strings(i);
    // The chosen safe may not be in the filter list, or the list may not be loaded yet; the cache
    // of all safes and bank accounts is then asked. If that fails too, the marker is replaced by
    // nothing.
    if (name.isEmpty())
        if (auto *all = CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank))
            if (TCacheSafe *s = all->SafeById(FSafeId))
                name = s->AL(WorkLang);
    // Both spellings of the marker are replaced, since the text may come from the translations:
    // with a safe named Main, "Documents of safe or bank : %S" ends in "Main".
    Msg = fmt.replace(QStringLiteral("%S"), name).replace(QStringLiteral("%s"), name);
}

void RegisterSafesEngine()
{
    RegisterSafesLink();
    RegisterBankAccountsLink();
    // Link 11 is the expense clients' alone; the settlements' adjustments have their own id.
    RegisterSafeClientsLink();
    // What is registered is a factory, so each call of it gives a fresh object with its own filter
    // state.
    RegisterModulePostData([] { return std::make_unique<TPostDataSafe>(); });
    RegisterModulePostData([] { return std::make_unique<TPostDataBank>(); });
}
