/*
 * Reads and writes the chart of accounts, acc_dalil, and the cost centres, acc_ccenters. Whole
 * trees are loaded into TDalilItem objects and saved back in one transaction: deletions first,
 * then updates for items with an id and inserts for those without. Single accounts can also be
 * added or renamed directly in the table. Order codes carry the tree: AddAccount builds a child's
 * code from its parent's code and a zero-padded sequence whose width is stored in CodeLen.
 */
#include "accounts/AccountsEngine.h"

#include <QStringList>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/BaseSearch.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlLexer.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"

namespace {

QString Cell(TAbstractRecordSet *Rs, int Col)
{
    return TBiRecord::CellText(Rs, Col);
}

int engineCellInt(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const int v = Cell(Rs, Col).toInt(&ok);
    return ok ? v : 0;
}

// Gives an empty text when there is no application engine; the callers test for that before
// running anything.
QString NamedSql(const QString &Name)
{
    if (AppBaseHelper && AppBaseHelper->MyAppEngine())
        return AppBaseHelper->MyAppEngine()->GetSql(Name);
    return QString();
}

// The columns, the flags below and DalilValues match by position: a column added to one must be
// added to the others at the same place. A flag of 1 stands at the four text columns, 0 at the
// numeric ones.
const QString DalilFields = QStringLiteral("AccountCode,AccountNameL,AccountNameA,OrderCode,`Value`,Used,Nature,CodeLen,"
                                           "SubCount,CurId");
const QString DalilFlags = QStringLiteral("1,1,1,1,0,0,0,0,0,0");

TConstArray DalilValues(const TDalilItem &A)
{
    return {A.Code, A.AccName.L(), A.AccName.A(), A.OrdCode, A.AccValue, int(A.IsUsed), A.Nature, int(A.CodeLen),
            int(A.Count), A.CurrencyId};
}

} // namespace

// Pads the digits alone and puts the sign in front: width 4 turns 7 into "0007" and -7 into
// "-0007". A longer number is not cut, so width 3 turns 1000 into "1000"; AddAccount uses that to
// notice a full parent.
QString IdFmt(int Width, qint64 Number)
{
    const QString digits = QString::number(Number < 0 ? -Number : Number).rightJustified(Width, QLatin1Char('0'));
    return Number < 0 ? QLatin1Char('-') + digits : digits;
}

// Appends to List without emptying it. The order code sort puts a parent before its children,
// because its code is the beginning of theirs. False means a failed query or no rows read.
bool TAccountsEngine::LoadDalil(TDalilItems &List)
{
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(QStringLiteral("SELECT AccountId, AccountCode, AccountNameL, AccountNameA, OrderCode, `Value`, "
                                       "Used, Nature, CodeLen, SubCount, CurId  FROM acc_dalil ORDER BY OrderCode"));
    if (!rs)
        return false;
    int n = 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        auto a = std::make_unique<TDalilItem>();
        a->Id = TBiRecord::CellId(rs.get(), 0);
        a->SetCode(Cell(rs.get(), 1));
        a->AccName.SetAL(loLatin, Cell(rs.get(), 2));
        a->AccName.SetAL(loArabic, Cell(rs.get(), 3));
        a->SetOrdCode(Cell(rs.get(), 4));
        bool ok = false;
        const Money v = Money::fromString(Cell(rs.get(), 5), &ok);
        a->AccValue = ok ? v : Money();
        a->IsUsed = quint8(engineCellInt(rs.get(), 6));
        a->Nature = engineCellInt(rs.get(), 7);
        a->CodeLen = quint8(engineCellInt(rs.get(), 8));
        a->Count = quint16(engineCellInt(rs.get(), 9));
        a->CurrencyId = quint32(engineCellInt(rs.get(), 10));
        List.push_back(std::move(a));
        ++n;
    }
    return n > 0;
}

// Saves the accounts and deletions as one unit. UsedCode and UsedCodeOwner are filled only when a
// code is found on another account, so a caller can tell that refusal from a database error. New
// items receive their ids here and lose them again when the save fails.
bool TAccountsEngine::SaveDalil(const QList<TDalilItem *> &Accounts, const QList<quint32> &DelIds)
{
    bool ok = true;
    UsedCode.clear();
    UsedCodeOwner.clear();
    {
        TTransactionGuard trans(DbEngine());
        // Deleting comes before the code check, so a code freed by a deleted account can be given
        // to another in the same save.
        for (quint32 id : DelIds) {
            ExecuteSimpleQuery(QStringLiteral("DELETE FROM acc_dalil WHERE AccountId=%1").arg(id));
            if (ErrorNo() != 0) {
                ok = false;
                break;
            }
        }
        // The codes written are looked for among the other accounts, locked to the end of the
        // save: a second workstation saving one of them waits, then finds it.
        if (ok && !Accounts.isEmpty()) {
            // The leading 0 keeps the NOT IN list valid when the accounts are all new. Accounts
            // with an id are left out of the search, so that one keeping its own code is not taken
            // for a clash.
            QStringList codes, ids{QStringLiteral("0")};
            for (const TDalilItem *a : Accounts) {
                codes << QLatin1Char('\'') + EscapeSqlText(a->Code) + QLatin1Char('\'');
                if (a->Id)
                    ids << QString::number(a->Id);
            }
            std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
                QStringLiteral("SELECT AccountCode, AccountNameA, AccountNameL FROM acc_dalil WHERE AccountCode IN (%1) "
                               "AND AccountId NOT IN (%2) LIMIT 1 FOR UPDATE")
                    .arg(codes.join(QLatin1Char(',')), ids.join(QLatin1Char(','))));
            if (!rs) {
                ok = false;
            } else if (rs->MoveTo(0)) {
                ok = false;
                UsedCode = Cell(rs.get(), 0);
                const QString l = Cell(rs.get(), 2);
                UsedCodeOwner = WorkLang == loArabic || l.trimmed().isEmpty() ? Cell(rs.get(), 1) : l;
            }
        }
        for (int i = 0; ok && i < Accounts.size(); ++i) {
            TDalilItem *a = Accounts[i];
            if (a->Id) {
                ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("acc_dalil"), DalilFields, DalilFlags,
                                                 QStringLiteral("AccountId=%1").arg(a->Id), DalilValues(*a)));
                // The error number is tested, not the row count: an update that changes nothing is
                // no failure.
                ok = ErrorNo() == 0;
            } else {
                bool inserted = false;
                quint32 id = 0;
                CheckInsertResult(MakeInsertSql(QStringLiteral("acc_dalil"), DalilFields, DalilFlags, DalilValues(*a)),
                                  inserted, id);
                ok = inserted && id > 0;
                if (ok) {
                    a->IsNew = true;
                    a->Id = id;
                }
            }
        }
        ok = ok && trans.Commit();
    }
    for (TDalilItem *a : Accounts) {
        if (!a->IsNew)
            continue;
        // A saved account is new no longer: a later failed save must not take its id away.
        if (!ok)
            a->Id = 0;
        a->IsNew = false;
    }
    return ok;
}

// Adds one child under ParentId and gives its id, or 0 on failure. The parent's lock, the search
// for the last child, the insert and the parent's new SubCount belong to one transaction, and each
// early return leaves it uncommitted.
quint32 TAccountsEngine::AddAccount(const QString &Code, const QString &NameA, const QString &NameL, quint32 ParentId,
                                    bool AddParentCode)
{
    TTransactionGuard trans(DbEngine());
    // The parent's row stays locked until the end, so that two workstations adding under
    // the same parent never take the same sequence.
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT OrderCode, AccountCode FROM acc_dalil WHERE AccountId=%1 FOR UPDATE").arg(ParentId));
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return 0;
    const QString parentOc = Cell(rs.get(), 0);
    const QString parentCode = Cell(rs.get(), 1);
    const int len = int(parentOc.size());
    // An order code has at most 30 characters and a level at most 9 digits: under a parent of 9
    // characters the child gets 9 digits, under one of 27 just 3, and under one of 30 none.
    const int digits = qMin(9, 30 - len);
    if (digits <= 0)
        return 0;
    // Only the parent's own children count: order codes of its width directly under it.
    const QVariant last =
        GetValue(QStringLiteral("SELECT SUBSTRING(OrderCode, 1 + %1) FROM acc_dalil WHERE "
                                "(LENGTH(OrderCode) = %2) AND OrderCode LIKE '%3%' ORDER BY "
                                "OrderCode DESC LIMIT 1")
                     .arg(QString::number(len), QString::number(len + digits), TBaseSearch::EscapeLikeText(parentOc)));
    if (ErrorNo() != 0)
        return 0;
    bool isNum = false;
    // The suffixes share one width and are padded with zeros, so the greatest text is also the
    // greatest number. With no child yet the sequence starts from 0 and the first child gets 1.
    qint64 seq = last.isValid() ? last.toString().toLongLong(&isNum) : 0;
    if (!isNum)
        seq = 0;
    const QString seqText = IdFmt(digits, seq + 1);
    if (seqText.size() > digits)
        return 0; // the parent is full
    const QString code = AddParentCode ? parentCode + Code : Code;
    bool inserted = false;
    quint32 id = 0;
    // Texts are cut to 30 characters for the code and 50 for each name. The digit count goes into
    // CodeLen, from which UpdateAccount later finds the parent.
    CheckInsertResult(MakeInsertSql(QStringLiteral("acc_dalil"),
                                    QStringLiteral("AccountCode,AccountNameA,AccountNameL,OrderCode,CodeLen"),
                                    QStringLiteral("1,1,1,1,0"),
                                    {code.left(30), NameA.left(50), NameL.left(50), parentOc + seqText, digits}),
                      inserted, id);
    if (!inserted || id == 0)
        return 0;
    // SubCount+1 changes the row whenever it exists, so no changed row means the parent was not
    // counted up and the insert must not be committed.
    if (ExecuteSimpleQuery(QStringLiteral("UPDATE acc_dalil SET SubCount=SubCount+1 WHERE AccountId=%1").arg(ParentId)) <= 0)
        return 0;
    return trans.Commit() ? id : 0;
}

bool TAccountsEngine::UpdateAccount(quint32 AccId, const QString &Code, const QString &NameA, const QString &NameL,
                                    bool AddParentCode)
{
    QString code = Code;
    if (AddParentCode) {
        // The parent's order code is the account's own without its last CodeLen characters:
        // "000000001000000002" with CodeLen 9 gives "000000001". Without a parent row, Code is
        // used with no prefix.
        const QVariant p = GetValue(QStringLiteral("SELECT p.AccountCode FROM acc_dalil AS a INNER JOIN acc_dalil AS p ON "
                                                   "p.OrderCode=SUBSTRING(a.OrderCode, 1, LENGTH(a.OrderCode)-a.CodeLen) "
                                                   "WHERE a.AccountId=%1 LIMIT 1")
                                        .arg(AccId));
        code = (p.isValid() ? p.toString() : QString()) + Code;
    }
    ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("acc_dalil"), QStringLiteral("AccountCode,AccountNameA,AccountNameL"),
                                     QStringLiteral("1,1,1"), QStringLiteral("AccountId=%1").arg(AccId),
                                     {code.left(30), NameA.left(50), NameL.left(50)}));
    return ErrorNo() == 0;
}

bool TAccountsEngine::UpdateDalilUsedFlag()
{
    const QString sql = NamedSql(QStringLiteral("D_UPDATE"));
    if (sql.trimmed().isEmpty())
        return false;
    TTransactionGuard trans(DbEngine());
    ExecuteScript(sql);
    if (ErrorNo() != 0)
        return false;
    return trans.Commit();
}

// Sums the entry lines, not the value stored in acc_dalil; an account with no lines gives 0.
double TAccountsEngine::AccGetBalance(qint64 AccId)
{
    const QVariant v =
        GetValue(QStringLiteral("SELECT SUM(`Value`) FROM acc_entry_details WHERE AccountId=%1").arg(AccId));
    return v.isValid() ? v.toDouble() : 0;
}

void TAccountsEngine::AccGetOrderCode(quint32 AccId, QString &Result)
{
    const QVariant v = GetValue(QStringLiteral("SELECT OrderCode FROM acc_dalil WHERE AccountId=%1").arg(AccId));
    if (ErrorNo() == 0)
        Result = v.isValid() ? v.toString() : QString();
}

void TAccountsEngine::GetAccNameCodeById(quint32 AccId, QString &Code, QString &Name)
{
    // Id 0 empties both texts, whereas an id without a row, or a failed query, leaves them as the
    // caller passed them in.
    if (AccId == 0) {
        Code.clear();
        Name.clear();
        return;
    }
    std::unique_ptr<TAbstractRecordSet> rs =
        CreateRecordSet(QStringLiteral("SELECT AccountCode, AccountName%1 FROM acc_dalil WHERE AccountId=%2")
                            .arg(QString(QLatin1Char(LangChars[WorkLang])), QString::number(AccId)));
    if (!rs || rs->RowCount() < 1 || !rs->MoveTo(0))
        return;
    Code = Cell(rs.get(), 0);
    Name = Cell(rs.get(), 1);
}

bool TAccountsEngine::IsAccountCurrencyUsed(quint32 AccId)
{
    const QVariant v = GetValue(
        QStringLiteral("SELECT COUNT(AccountId) FROM acc_entry_details WHERE (CurrencyId>1) AND (AccountId=%1)").arg(AccId));
    return v.isValid() && v.toLongLong() > 0;
}

// Expects the id in the first column and the text in the second. The list is emptied even when the
// query then fails, and the result is 0.
int TAccountsEngine::LoadList(TSimpleStringList &List, const QString &Sql)
{
    List.Clear();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(Sql);
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        if (!rs->MoveTo(r))
            break;
        List.AddData(Cell(rs.get(), 1), TBiRecord::CellId(rs.get(), 0));
    }
    return List.Count();
}

int TAccountsEngine::LoadList_AccNames(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT AccountId, AccountName%1 FROM acc_dalil WHERE (SubCount=0)")
                              .arg(QLatin1Char(LangChars[WorkLang])));
}

int TAccountsEngine::LoadList_AccCodes(TSimpleStringList &List)
{
    return LoadList(List, QStringLiteral("SELECT AccountId, AccountCode FROM acc_dalil WHERE (SubCount=0)"));
}

// ---- cost centres ----------------------------------------------------------------------------

namespace {

const QString CostFields = QStringLiteral("CostCode,CostNameL,CostNameA,`Value`,Used,CodeLen,SubCount");
const QString CostFlags = QStringLiteral("1,1,1,0,0,0,0");

TConstArray CostValues(const TDalilItem &C)
{
    return {C.Code, C.AccName.L(), C.AccName.A(), C.AccValue, int(C.IsUsed), int(C.CodeLen), int(C.Count)};
}

} // namespace

// Marks as used the leaf cost centres that have detail lines but are not flagged yet. Nothing to
// mark counts as success.
bool TAccountsEngine::UpdateCostCenterStatus()
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(QStringLiteral(
        "SELECT DISTINCT acc_ccenters.CostCode FROM acc_ccenters INNER JOIN acc_cost_details ON acc_ccenters.CostId = "
        "acc_cost_details.CostId WHERE (SubCount=0) AND (Used=0)"));
    if (!rs)
        return false;
    QStringList codes;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r)
        codes << QLatin1Char('\'') + EscapeSqlText(Cell(rs.get(), 0)) + QLatin1Char('\'');
    rs.reset();
    if (codes.isEmpty())
        return true;
    // By the exact codes: a pattern "1%" would also mark "10", which has no lines of its own.
    return ExecuteSimpleQuery(QStringLiteral("UPDATE acc_ccenters SET Used=1 WHERE CostCode IN (")
                              + codes.join(QLatin1Char(',')) + QLatin1Char(')'))
           >= 0;
}

bool TAccountsEngine::LoadCostCenter(TDalilItems &List, int Kind)
{
    // The flags are refreshed first so that the list shows them; a failure here does not stop the
    // load.
    UpdateCostCenterStatus();
    QString sql = NamedSql(QStringLiteral("AccCostCenterList"));
    if (sql.isEmpty())
        return false;
    // Kind 1 limits the list to open centres; another value puts nothing in the placeholder, so
    // this adds no condition on closed ones.
    sql.replace(QStringLiteral("$WhereCond"), Kind == 1 ? QStringLiteral("WHERE (Closed=0)") : QString());
    return LoadCostCenterFrom(List, sql, false);
}

// Reads by column position, so Sql must select the nine columns in this order, and four more when
// WithProjectFields is set. Rows are appended to List, and no rows gives false.
bool TAccountsEngine::LoadCostCenterFrom(TDalilItems &List, const QString &Sql, bool WithProjectFields)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(Sql);
    if (!rs)
        return false;
    int n = 0;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto c = std::make_unique<TDalilItem>();
        c->Id = TBiRecord::CellId(rs.get(), 0);
        c->SetCode(Cell(rs.get(), 1));
        c->AccName.SetAL(loArabic, Cell(rs.get(), 2));
        c->AccName.SetAL(loLatin, Cell(rs.get(), 3));
        bool ok = false;
        const Money v = Money::fromString(Cell(rs.get(), 4), &ok);
        c->AccValue = ok ? v : Money();
        c->IsUsed = quint8(engineCellInt(rs.get(), 5));
        c->CodeLen = quint8(engineCellInt(rs.get(), 6));
        c->Count = quint16(engineCellInt(rs.get(), 7));
        c->Closed = engineCellInt(rs.get(), 8) != 0;
        if (WithProjectFields) {
            // Negative numbers are raised to 0 before the cast, since -1 as quint32 would become
            // 4294967295.
            c->prcnt = quint32(qMax(0, engineCellInt(rs.get(), 9)));
            c->qty = quint32(qMax(0, engineCellInt(rs.get(), 10)));
            c->StDate = quint32(qMax(0, engineCellInt(rs.get(), 11)));
            c->EdDate = engineCellInt(rs.get(), 12);
        }
        List.push_back(std::move(c));
        ++n;
    }
    return n > 0;
}

bool TAccountsEngine::SaveCostCenter(const QList<TDalilItem *> &Centers, const QList<quint32> &DelIds)
{
    return SaveCostCenterWith(Centers, DelIds, CostFields, CostFlags, CostValues);
}

// Fields, Flags and Values describe the columns, so the same save can serve cost centres with a
// different set of them. The first failing statement ends the work, and nothing is committed.
bool TAccountsEngine::SaveCostCenterWith(const QList<TDalilItem *> &Centers, const QList<quint32> &DelIds,
                                         const QString &Fields, const QString &Flags,
                                         const std::function<TConstArray(const TDalilItem &)> &Values)
{
    bool ok = true;
    {
        TTransactionGuard trans(DbEngine());
        // A negative result is a failure; 0 rows, as for a centre that is already gone, is
        // accepted.
        for (int i = 0; ok && i < DelIds.size(); ++i)
            ok = ExecuteSimpleQuery(QStringLiteral("DELETE FROM acc_ccenters WHERE CostId=%1").arg(DelIds[i])) >= 0;
        for (int i = 0; ok && i < Centers.size(); ++i) {
            TDalilItem *c = Centers[i];
            if (c->Id) {
                ok = ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("acc_ccenters"), Fields, Flags,
                                                      QStringLiteral("CostId=%1").arg(c->Id), Values(*c)))
                     >= 0;
            } else {
                bool inserted = false;
                quint32 id = 0;
                CheckInsertResult(MakeInsertSql(QStringLiteral("acc_ccenters"), Fields, Flags, Values(*c)), inserted, id);
                ok = inserted && id > 0;
                if (ok) {
                    c->IsNew = true;
                    c->Id = id;
                }
            }
        }
        ok = ok && trans.Commit();
    }
    if (!ok)
        for (TDalilItem *c : Centers)
            if (c->IsNew)
                c->Id = 0;
    return ok;
}

// Runs the named script statement by statement for one cost centre. True needs at least one
// changed row in total, so a code that matches nothing gives false, as do an empty code and an
// empty script.
bool TAccountsEngine::RunCostCenterScript(const QString &Name, const QString &Code)
{
    QString script = NamedSql(Name);
    if (script.isEmpty() || Code.isEmpty())
        return false;
    // The code is typed by the user: it goes in as escaped text inside the script's quotes.
    script.replace(QStringLiteral("$CostCode"), EscapeSqlText(Code));
    qint64 changed = 0;
    for (const QString &sql : SqlStatements(script, true, false)) {
        const int n = ExecuteSimpleQuery(sql);
        if (n < 0)
            return false;
        changed += n;
    }
    return changed > 0;
}

bool TAccountsEngine::CloseCostCenter(const QString &Code)
{
    return RunCostCenterScript(QStringLiteral("AccCostCenterClose"), Code);
}

bool TAccountsEngine::RemoveCostCenter(const QString &Code)
{
    return RunCostCenterScript(QStringLiteral("AccCostCenterDel"), Code);
}
