/*
 * Keeps one cheque in memory, checks it, writes it to and reads it from bnk_checks, and opens the
 * dialog that edits it. A change of due date, bank name or amount ends in NotifyChange, which sets
 * the modified flag and calls OnModify, so whoever holds the cheque hears of it. Save runs
 * Validate first, and both Save and Load work through FDocHelper and fail without it. The dialog
 * opener is a single object for the process, made on first use and freed when the application
 * quits.
 */
#include "safes/Check.h"

#include <QCoreApplication>

#include "documents/DocHelper.h"
#include "documents/RecSetCells.h"
#include "documents/SafeCacheLists.h"
#include "foundation/SqlTemplates.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"

using namespace reccells;

std::function<TDlgPaymentEditForm *()> FDlgCheckEditFormClass;

// The type is kept apart from the base record, so a null Rec empties the record but still leaves
// an issuer of the given type.
void TCheckIssuer::SetIssuer(TCheckIssuerType Type, const TBiRecord *Rec)
{
    FIssuerType = Type;
    if (Rec)
        TAbstractBiNames::DoCopy(Rec, this);
    else
        Clear();
}

void TCheckLocation::SetLocation(quint32 Type, quint32 Id)
{
    FLocationType = Type;
    SetId(Id);
}

// ---- TCheck ----------------------------------------------------------------------------------

TCheck::TCheck(quint32 BankAccountId)
{
    // Clearing comes first and the amount's handler is attached last, so building a cheque sends
    // no change notice.
    TCheck::ClearData();
    FBankAccountId = BankAccountId;
    FCValue.OnModify = [this](TCurrencyValue *) { NotifyChange(); };
}

TCheck::~TCheck() = default;

void TCheck::ClearData()
{
    TPaymentData::ClearData();
    FPmTypeId = pmtCheck;
    FDueDate = WorkDayNumber();
    // Currency 1 at factor 1.0, amount 0, without a change notice.
    TCurrencyValue::TOnModify handler = FCValue.OnModify;
    // Assigning a fresh value replaces the handler along with the amount, so the old one is set
    // aside and put back. Without that, later changes of the amount would no longer reach
    // NotifyChange.
    FCValue = TCurrencyValue();
    FCValue.OnModify = handler;
    FBankName.clear();
    FIssuedByUs = true;
    FIsDone = FIsDeleted = false;
    FIssuer.Clear();
    // Clear leaves the issuer's type alone, so it is set here. FIssuedByUs and the type citUs go
    // together, and both SetIssuer overloads set the pair as well.
    FIssuer.SetIssuerType(citUs);
    FLocation.Clear();
    FLocation.SetLocationType(0);
    FState.Clear();
    FBook.Clear();
}

Money TCheck::GetPaymentValue() const
{
    return FCValue.ValueL();
}

void TCheck::SetDueDate(int Value)
{
    if (FDueDate == Value)
        return;
    FDueDate = Value;
    FModified = true;
    NotifyChange();
}

// The base reads the text first and the bank name is then taken from FTempBankName. It is stored
// directly, so neither the refusal for our own cheques nor the notice in SetBankName applies.
void TCheck::SetAsString(const QString &Value)
{
    TPaymentData::SetAsString(Value);
    FBankName = FTempBankName;
}

QString TCheck::GetBankName() const
{
    return FIssuedByUs ? TPaymentData::GetBankName() : FBankName;
}

void TCheck::SetBankName(const QString &Value)
{
    if (FIssuedByUs || FBankName == Value)
        return;
    FBankName = Value;
    FModified = true;
    NotifyChange();
}

void TCheck::SetTransactionNo(const QString &Value)
{
    if (FTransactionNo == Value)
        return;
    FTransactionNo = Value;
    FModified = true;
}

// Stores the id without looking up a code or name, and, like the other overload, neither marks the
// cheque modified nor calls OnModify.
void TCheck::SetIssuer(TCheckIssuerType Type, quint32 Id)
{
    FIssuedByUs = Type == citUs;
    FIssuer.SetIssuerType(Type);
    FIssuer.SetId(Id);
}

void TCheck::SetIssuer(TCheckIssuerType Type, const TBiRecord *Rec)
{
    FIssuedByUs = Type == citUs;
    FIssuer.SetIssuer(Type, Rec);
}

void TCheck::NotifyChange()
{
    FModified = true;
    if (OnModify)
        OnModify(this);
}

// The base part is copied for any payment; the rest needs a cheque on both sides. The issuer is
// copied with its names, while place, state and book are passed on by id.
void TCheck::DoCopy(const TPaymentData &Src, TPaymentData &Dst) const
{
    TPaymentData::DoCopy(Src, Dst);
    const auto *s = dynamic_cast<const TCheck *>(&Src);
    auto *d = dynamic_cast<TCheck *>(&Dst);
    if (!s || !d)
        return;
    s->FCValue.CopyTo(d->FCValue);
    d->FDueDate = s->FDueDate;
    d->FIssuer.SetIssuer(s->FIssuer.IssuerType(), &s->FIssuer);
    d->FLocation.SetLocation(s->FLocation.LocationType(), s->FLocation.GetId());
    d->FState.SetId(s->FState.GetId());
    d->FBook.SetId(s->FBook.GetId());
    d->FIssuedByUs = s->FIssuedByUs;
    d->FIsDone = s->FIsDone;
    d->FIsDeleted = s->FIsDeleted;
    d->FBankName = s->FBankName;
}

std::unique_ptr<TCheck> TCheck::CloneCheck() const
{
    auto c = std::make_unique<TCheck>(0);
    CopyTo(*c);
    return c;
}

// The due date may equal the cheque date but not come before it: for a cheque of day 100, due day
// 100 passes and 99 fails. A stored cheque without a date is refused. Our own cheque needs a bank
// account, one of others a bank name and an issuer id. A negative amount passes, as just zero is
// refused.
bool TCheck::Validate() const
{
    // A new cheque without a date is dated today when it is saved.
    const int date = (FDate == 0 && FDbId == 0) ? WorkDayNumber() : FDate;
    if (date == 0)
        return false;
    if (FDueDate == 0 || FDueDate < date)
        return false;
    if (FIssuedByUs) {
        if (FBankAccountId == 0)
            return false;
    } else if (FBankName.trimmed().isEmpty() || FIssuer.GetId() == 0) {
        return false;
    }
    if (FTransactionNo.trimmed().isEmpty())
        return false;
    return FCValue.ValueF() != Money();
}

// An undated cheque passes the date test, because FDate is then 0 and no positive due date lies
// before it. Issuer and amount are left to Validate.
bool TCheck::PreValidate() const
{
    if (FDueDate == 0 || FDueDate < FDate)
        return false;
    if (FIssuedByUs && (GetBankName().trimmed().isEmpty() || FBankAccountId == 0))
        return false;
    return !FTransactionNo.trimmed().isEmpty();
}

bool TCheck::Save()
{
    if (!Validate() || !FDocHelper)
        return false;
    // Puts into the field the date that Validate has just assumed for a new cheque.
    if (FDate == 0 && FDbId == 0)
        FDate = WorkDayNumber();
    quint32 currency = 1;
    qint64 factor = Money::Scale;
    Money valueL = GetPaymentValue(), valueF = GetPaymentValue();
    FCValue.CopyValues(currency, factor, valueL, valueF);
    // Columns, formats and values match by position, 15 of each; format 1 goes with the two text
    // columns. Done and Deleted, which Load reads, are not in the list, so an update leaves them
    // as stored.
    const QString flds = QStringLiteral("BankName, CheckNo, CheckDate, CheckDueDate, CurrencyId, CheckValueL, "
                                        "CheckValueF, CheckState,BankAccountId, IssuerId, IssuerTypeId, IsOurs, "
                                        "LocationType, LocationId, CheckBookId");
    const QString fmts = QStringLiteral("1,1,0,0, 0,0,0,0, 0,0,0,0, 0,0,0");
    const TConstArray values{FBankName,
                             FTransactionNo,
                             FDate,
                             FDueDate,
                             currency,
                             valueL,
                             valueF,
                             FState.GetId(),
                             FBankAccountId,
                             FIssuer.GetId(),
                             int(FIssuer.IssuerType()),
                             FIssuedByUs,
                             FLocation.LocationType(),
                             FLocation.GetId(),
                             FBook.GetId()};
    bool ok = false;
    if (FDbId != 0) {
        ok = FDocHelper->ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("bnk_checks"), flds, fmts,
                                                          SFormat(QStringLiteral("CheckId=$Id"),
                                                                  QStringLiteral("$Id"), {FDbId}),
                                                          values))
             >= 0;
    } else {
        quint32 id = 0;
        FDocHelper->CheckInsertResult(MakeInsertSql(QStringLiteral("bnk_checks"), flds, fmts, values), ok, id);
        // The id is taken over when the insert succeeded and gave one; after a failure the cheque
        // still counts as new and the next save inserts again.
        ok = ok && id != 0;
        if (ok)
            FDbId = id;
    }
    if (ok)
        FModified = false;
    return ok;
}

bool TCheck::Load(quint32 CheckId)
{
    if (!FDocHelper || CheckId == 0)
        return false;
    std::unique_ptr<TAbstractRecordSet> rs = FDocHelper->CreateRecordSet(SFormat(
        QStringLiteral(" SELECT   CheckNo,CheckDate,CheckDueDate,CurrencyId,CheckValueL,CheckValueF   , "
                       "BankName,BankAccountId, IssuerTypeId,IssuerId   ,LocationType,LocationId, CheckState,Done,"
                       "Deleted FROM   bnk_checks AS b WHERE   CheckId = $Id"),
        QStringLiteral("$Id"), {CheckId}));
    // No row is no cheque: the id is not taken.
    if (!rs || rs->RowCount() == 0 || !rs->MoveTo(0))
        return false;
    FDbId = CheckId;
    FTransactionNo = TBiRecord::CellText(rs.get(), 0);
    FDate = cellInt(rs.get(), 1);
    FDueDate = cellInt(rs.get(), 2);
    // The amount takes three columns from here, 3 to 5, so the bank name follows at 6.
    FCValue.LoadFromRecordSet(rs.get(), 3);
    FBankName = TBiRecord::CellText(rs.get(), 6);
    FBankAccountId = quint32(cellInt(rs.get(), 7));
    // Also sets FIssuedByUs from the stored type; the IsOurs column is written by Save but not
    // read.
    SetIssuer(TCheckIssuerType(cellInt(rs.get(), 8)), quint32(cellInt(rs.get(), 9)));
    // The stored place is kept: a loaded cheque saved again stays where it is.
    FLocation.SetLocation(quint32(cellInt(rs.get(), 10)), quint32(cellInt(rs.get(), 11)));
    FState.SetId(quint32(cellInt(rs.get(), 12)));
    FIsDone = cellBool(rs.get(), 13);
    FIsDeleted = cellBool(rs.get(), 14);
    // Cleared at the end, because a change of the amount goes through NotifyChange, which sets it.
    FModified = false;
    return FDbId == CheckId;
}

bool TCheck::DeleteChecks(const QList<quint32> &Ids)
{
    return DeleteRowsByIds(QStringLiteral("bnk_checks"), QStringLiteral("CheckId"), Ids);
}

// ---- the dialog opener -----------------------------------------------------------------------

namespace {

// Returns the pointer by reference, so that EditCheckData and FreeCheckDataEdit fill and empty the
// same one.
TDlgCheckDataEdit *&checkEditor()
{
    static TDlgCheckDataEdit *editor = nullptr;
    return editor;
}

} // namespace

void TDlgCheckDataEdit::CreateDlg()
{
    if (!FDlgCheckEditFormClass)
        throw EPaymentDialogError(QStringLiteral("FDlgCheckEditFormClass is not defined"));
    SetDialog(FDlgCheckEditFormClass());
}

bool EditCheckData(TCheck *Check)
{
    TDlgCheckDataEdit *&editor = checkEditor();
    if (!editor) {
        editor = new TDlgCheckDataEdit();
        // Connected each time an editor is made. If one was freed and made again, the second call
        // at quit finds null, and deleting null does nothing.
        if (QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { FreeCheckDataEdit(); });
    }
    editor->SetPayment(Check);
    return editor->Execute();
}

void FreeCheckDataEdit()
{
    TDlgCheckDataEdit *&editor = checkEditor();
    delete editor;
    editor = nullptr;
}
