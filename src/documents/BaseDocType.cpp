/*
 * Draws the next value of a document series from the database and formats it as the document's
 * number. A draw goes through TakeCounter, which raises the counter row inside a transaction and
 * merely reads the next value outside one, and then through FormatNewCode, which applies the
 * number format and the length limit. The raised mark FCounterRaised links a draw to the
 * UpdateDocCounter call after it, so the number has to be taken first and the counter updated
 * second. Numbers reserved beforehand are used up in the same transaction before a counter row is
 * touched again.
 */
#include "documents/BaseDocType.h"

#include "appcore/AppBaseHelper.h"
#include "documents/BaseDoc.h"
#include "documents/DocHelper.h"
#include "documents/DocNumbering.h"
#include "foundation/BiRecords.h"
#include "foundation/SqlTemplates.h"

// The branch code is handed over as a callable, so its lookup, which may query the database, runs
// only if FormatDocNumber calls it.
void TBaseDocType::DoFormatNewCode(QString &Code, qint64 Counter)
{
    Code = FormatDocNumber(FDocFmt, Counter, [this] { return NumberBranchCode(); });
}

// Tries its sources in turn. A document without a module answers from its own data, and that
// result stands even when empty. Otherwise come the record of the current branch, a query by that
// branch's id, and last the branch of the working user.
QString TBaseDocType::NumberBranchCode()
{
    QString code;
    TDoc *doc = FOwnerDoc;
    if (doc && !doc->GetModule()) {
        GetBranchCode(doc->Data() ? doc->Data()->DocBranchId() : 0, code);
        return code;
    }
    if (auto *base = dynamic_cast<TBaseDoc *>(doc)) {
        if (TBiRecord *b = base->CurrentBranch())
            code = b->GetCode();
        if (code.isEmpty())
            GetBranchCode(base->CurrentBranchId(), code);
    }
    // Also reached when there is no owner document, since the cast of a null pointer gives null.
    if (code.isEmpty() && AppBaseHelper)
        GetBranchCode(quint32(qMax(0, AppBaseHelper->WorkUser().UserBranch)), code);
    return code;
}

void TBaseDocType::FormatNewCode(QString &Code, qint64 Counter)
{
    DoFormatNewCode(Code, Counter);
    // The cut takes the right end: at a limit of 15 a code of 17 characters loses its last two, so
    // a format that puts the counter last has to leave room for it.
    Code.truncate(MaxDocCodeLen);
}

quint32 TBaseDocType::CounterBranchId() const
{
    // The helper's user goes before the application's. A negative branch becomes 0, as the cast to
    // unsigned would turn -1 into 4294967295.
    if (FDocHelper && FDocHelper->User())
        return quint32(qMax(0, FDocHelper->User()->UserBranch));
    return AppBaseHelper ? quint32(qMax(0, AppBaseHelper->WorkUser().UserBranch)) : 0;
}

void TBaseDocType::GetNewDocCode(QString &Code)
{
    // UpdateDocCounter and ReserveNumbers make the same choice; the three must agree, or a number
    // would come from one row while another is raised.
    if (FDocCounterType == dctBranch)
        GetNewDocCode_DocType_Branch(Code);
    else
        GetNewDocCode_DocType(Code);
}

qint64 TBaseDocType::TakeCounter(const QString &RaiseSql, const QString &ReadSql)
{
    // Clears a mark left by an earlier number, so that UpdateDocCounter does not skip the raise
    // for a value that is merely read below.
    FCounterRaised = false;
    TAbstractDbEngine *e = GetDbEngine();
    if (e && e->InTransaction() && FBlockNext <= FBlockLast) {
        // A number of the block reserved in this transaction: the counter is raised already.
        FCounterRaised = true;
        // With 41 to 43 reserved, three calls give 41, 42 and 43; the fourth finds 44 above 43 and
        // goes to the database.
        return FBlockNext++;
    }
    if (e && e->InTransaction()) {
        // The row stays locked until the saving transaction ends, so a second workstation
        // saving in the same series waits and then raises the counter after this one.
        if (ExecuteSimpleQuery(RaiseSql) <= 0)
            return 0;
        FCounterRaised = true;
        // LAST_INSERT_ID(expr) in the raise keeps the new value for this connection, so no other
        // statement that sets it may come in between.
        return LastInsertId();
    }
    // Nothing is taken here: two reads with no raise between them give the same number.
    const QVariant v = GetValue(ReadSql);
    return v.isValid() ? v.toLongLong() : 0;
}

bool TBaseDocType::ReserveNumbers(int Count)
{
    // The range 1 to 0 is empty. It is set before the checks, so a call that fails leaves no older
    // block behind.
    FBlockNext = 1;
    FBlockLast = 0;
    TAbstractDbEngine *e = GetDbEngine();
    if (Count <= 0 || !e || !e->InTransaction())
        return false;
    const QString type = QString::number(FTypeCounter), count = QString::number(Count);
    const QString raise =
        FDocCounterType == dctBranch
            ? QStringLiteral("INSERT INTO admn_doc_types_branch (DocTypeId, BranchId, DocCounter) VALUES (%1, %2, "
                             "LAST_INSERT_ID(%3)) ON DUPLICATE KEY UPDATE DocCounter=LAST_INSERT_ID(DocCounter+%3)")
                  .arg(type, QString::number(CounterBranchId()), count)
            : QStringLiteral("UPDATE admn_doc_types SET DocCounter=LAST_INSERT_ID(DocCounter+%2) WHERE DocTypeId=%1")
                  .arg(type, count);
    // An upsert reports 1 row for an insert and 2 for a changed row, hence the test for more than
    // 0 and not for exactly 1.
    if (ExecuteSimpleQuery(raise) <= 0)
        return false;
    const qint64 last = LastInsertId();
    if (last < Count)
        return false;
    // The counter now stands at the last number of the block: raised from 40 by 3 it is 43, and
    // the block runs from 41 to 43.
    FBlockNext = last - Count + 1;
    FBlockLast = last;
    return true;
}

bool TBaseDocType::CounterToRaise()
{
    const bool raised = FCounterRaised;
    FCounterRaised = false;
    return !raised;
}

void TBaseDocType::GetNewDocCode_DocType(QString &Code)
{
    const QString type = QString::number(FTypeCounter);
    FormatNewCode(Code, TakeCounter(QStringLiteral("UPDATE admn_doc_types SET DocCounter=LAST_INSERT_ID(DocCounter+1) "
                                                   "WHERE DocTypeId=%1")
                                        .arg(type),
                                    QStringLiteral("SELECT DocCounter+1 FROM admn_doc_types WHERE DocTypeId=%1 FOR UPDATE")
                                        .arg(type)));
}

// Both statements agree on a branch without a row: the INSERT starts at 1, and MAX over no rows is
// NULL, which IFNULL turns into 0 before 1 is added.
void TBaseDocType::GetNewDocCode_DocType_Branch(QString &Code)
{
    const QString type = QString::number(FTypeCounter), branch = QString::number(CounterBranchId());
    // The row is made when missing, with its first number.
    const qint64 counter = TakeCounter(
        QStringLiteral("INSERT INTO admn_doc_types_branch (DocTypeId, BranchId, DocCounter) VALUES (%1, %2, "
                       "LAST_INSERT_ID(1)) ON DUPLICATE KEY UPDATE DocCounter=LAST_INSERT_ID(DocCounter+1)")
            .arg(type, branch),
        QStringLiteral("SELECT IFNULL(MAX(DocCounter), 0)+1 FROM admn_doc_types_branch WHERE (DocTypeId=%1) AND "
                       "(BranchId=%2) FOR UPDATE")
            .arg(type, branch));
    FormatNewCode(Code, counter);
}

// The base type names no row, so its numbers come through GetNewDocCode unless a derived type
// overrides this.
bool TBaseDocType::CounterRowToRaise(int &Kind, qint64 &TypeId, qint64 &BranchId)
{
    Kind = 0;
    TypeId = 0;
    BranchId = 0;
    return false;
}

void TBaseDocType::NumberOfRaisedCounter(QString &Code, qint64 Counter)
{
    FCounterRaised = false;
    FormatNewCode(Code, Counter);
}

bool TBaseDocType::UpdateDocCounter()
{
    return FDocCounterType == dctBranch ? UpdateDocCounter_DocType_Branch() : UpdateDocCounter_DocType();
}

// An update that matches no row still counts as success; a negative result, a failed statement,
// gives false.
bool TBaseDocType::UpdateDocCounter_DocType()
{
    return !CounterToRaise()
           || ExecuteSimpleQuery(QStringLiteral("UPDATE admn_doc_types SET DocCounter=DocCounter+1 WHERE DocTypeId=%1")
                                     .arg(FTypeCounter))
                  >= 0;
}

bool TBaseDocType::UpdateDocCounter_DocType_Branch()
{
    if (!CounterToRaise())
        return true;
    return ExecuteSimpleQuery(QStringLiteral("UPDATE admn_doc_types_branch SET DocCounter=DocCounter+1 WHERE "
                                             "(DocTypeId=%1) AND (BranchId=%2)")
                                  .arg(QString::number(FTypeCounter), QString::number(CounterBranchId())))
           >= 0;
}

void TBaseDocType::GetBranchCode(quint32 BranchId, QString &Code)
{
    // An invalid value converts to an empty text, which NumberBranchCode takes as the sign to try
    // its next source.
    Code = GetValue(QStringLiteral("SELECT BranchCode FROM admn_branches WHERE BranchId=%1").arg(BranchId)).toString();
}

void TBaseDocType::GetStoreCode(quint32 StoreId, QString &Code)
{
    Code = GetValue(QStringLiteral("SELECT StoreCode FROM stor_stores WHERE StoreId=%1").arg(StoreId)).toString();
}
