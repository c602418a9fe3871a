/*
 * Builds, checks, saves and prints safe vouchers. A TSafeDoc keeps its lines, the chosen kind of
 * party and one VAT record in a TSafeDocDetails, and a TSafeData line may own a cheque or another
 * paper payment. On saving, papers taken off are deleted first, then each changed line writes its
 * paper and its own row, then the VAT record follows. Ids given by a save that is rolled back are
 * put back from a snapshot. A compound voucher holds whole child vouchers in place of lines.
 */
#include "safes/SafeDoc.h"

#include "documents/print/BuiltLayouts.h"

#include <QStringList>

#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/RecSetCells.h"
#include "documents/SafeCacheLists.h"
#include "foundation/SqlTemplates.h"
#include "foundation/ValueHelpers.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "safes/SafesModule.h"
#include "trade/Customer.h"

using namespace reccells;

// Indexed by direction: entry 1 for deIncrease, entry 0 for the rest, as CounterField picks them.
const QString TSafeDocType::CounterFields[2] = {QStringLiteral("OutDocCounter"), QStringLiteral("InDocCounter")};
bool VatDocIsUpgraded = false;

// Searches the list of all safes and bank accounts, loading it when needed; null for id 0 and when
// that list is not registered.
TCacheSafe *SafeOfId(quint32 Id)
{
    if (Id == 0)
        return nullptr;
    auto *list = CacheManager().FindList<TAllSafesBankCacheList>(ckAllSafesBank);
    if (!list)
        return nullptr;
    list->EnsureLoaded();
    return list->SafeById(Id);
}

namespace {

// Null for id 0, for a missing list and for an entry of another class; UsePayment relies on this
// to refuse an id.
TPaymentMethod *paymentOfId(quint32 Id)
{
    auto *list = CacheManager().FindList<TCacheListPayments>(ckPayments);
    if (!list || Id == 0)
        return nullptr;
    list->EnsureLoaded();
    return dynamic_cast<TPaymentMethod *>(list->ItemById(Id));
}

TLangOption docLang(TDoc *Doc)
{
    return Doc ? Doc->Lang() : WorkLang;
}

} // namespace

// ---- TSafeData ---------------------------------------------------------------------------------

TSafeData::TSafeData(TDocComponent *Owner, const QVariantList &Values) : TCollectionDocChild(Owner, Values)
{
    // GetItemClass puts the starting safe's id in the first entry. It waits here until AfterCreate
    // makes it the line's safe.
    FInitSafeId = Values.isEmpty() ? 0 : Values.at(0).toUInt();
}

TSafeData::~TSafeData() = default;

// Does the part of the setup that needs the owner: the line takes the voucher's effect, or deNone
// without a voucher. Once the handler is set, a change of the amount runs OnValueChange, which
// carries it to the line's paper.
void TSafeData::AfterCreate()
{
    TSafeDoc *doc = OwnerDetails() ? OwnerDetails()->MyDoc() : nullptr;
    FEffect = doc ? doc->DocEffect() : deNone;
    FSafeId = FInitSafeId;
    FCValue.OnModify = [this](TCurrencyValue *) { OnValueChange(); };
}

TSafeDocDetails *TSafeData::OwnerDetails() const
{
    return dynamic_cast<TSafeDocDetails *>(FOwner);
}

TSafeOtherSideType *TSafeData::OtherSideType() const
{
    return OwnerDetails() ? OwnerDetails()->SafeOtherSideType() : nullptr;
}

// The party record belongs to the kind object in the details, so the lines of a voucher share it:
// clearing or loading it through one line shows in the others.
TBiRecord *TSafeData::SafeOtherSide() const
{
    TSafeOtherSideType *k = OtherSideType();
    return k ? k->GetSafeOtherSide() : nullptr;
}

TPaymentMethod *TSafeData::PaymentMethod() const
{
    return paymentOfId(FPaymentMethodId);
}

void TSafeData::SetModified()
{
    ChildModified(true);
}

// Empties the line but leaves its safe and effect alone. The papers are dropped directly and not
// through TakeCheckOff or TakePaymentOff, so a stored one is not queued for deletion.
void TSafeData::ClearData()
{
    FDbId = 0;
    FOrderIdx = 0;
    FWorkerId = 0;
    FCheck.reset();
    FPaymentData.reset();
    FPaymentMethodId = pmtCash;
    // A line made while a voucher is being read takes its kind from its row.
    if (TSafeDocDetails *o = OwnerDetails(); o && !o->IsLoading())
        o->UseOtherSideType(1);
    // Set here too, because the call above is skipped during a load or without an owner, and
    // returns without touching the lines when the voucher's kind is 1 already.
    FOtherSideTypeId = 1;
    FSafeOtherSideId = 0;
    if (TBiRecord *r = SafeOtherSide())
        r->Clear();
    FCValue.DirectSetLocalValue(Money());
    FIsSales = FIsSlave = false;
    FSourceDoc = 0;
    FBenefitName.clear();
    FModified = false;
}

bool TSafeData::DoNew()
{
    const quint32 safe = FSafeId;
    ClearData();
    FSafeId = safe;
    FIsNew = true;
    ChildTakeAction(dcaChildLoad, false);
    return true;
}

// Looks in the safes, then in the bank accounts, then among all safes of the company. An id found
// in none of them gives false and leaves the line's safe as it was.
bool TSafeData::UseSafe(quint32 Id)
{
    if (Id == FSafeId)
        return true;
    auto *safes = CacheManager().FindList<TCacheListSafes>(ckSafes);
    auto *banks = CacheManager().FindList<TCacheListBankAccounts>(ckBankAccounts);
    TBiRecord *found = nullptr;
    if (safes) {
        safes->EnsureLoaded();
        found = safes->ItemById(Id);
    }
    if (!found && banks) {
        banks->EnsureLoaded();
        found = banks->ItemById(Id);
    }
    // Vouchers made by the system (transfers, openings) may name any safe of the company.
    if (!found)
        found = SafeOfId(Id);
    if (!found)
        return false;
    FSafeId = Id;
    FModified = true;
    return true;
}

// Takes the given safe without a lookup; null sets the safe id to 0.
void TSafeData::UseSafe(TCacheSafe *Safe)
{
    const quint32 id = Safe ? Safe->GetId() : 0;
    if (id == FSafeId)
        return;
    FSafeId = id;
    FModified = true;
}

bool TSafeData::UsePayment(quint32 Id)
{
    if (!paymentOfId(Id))
        return false;
    SetPaymentMethod(Id);
    return true;
}

// A cheque that has a row is handed to the details, which delete the row at the next save; one
// never stored is simply freed. After the move FCheck is empty, so the reset has nothing left to
// free.
void TSafeData::TakeCheckOff()
{
    if (!FCheck)
        return;
    if (FCheck->CheckId() != 0 && OwnerDetails())
        OwnerDetails()->AddCheckToDel(std::move(FCheck));
    FCheck.reset();
}

void TSafeData::TakePaymentOff()
{
    if (!FPaymentData)
        return;
    if (FPaymentData->DbId() != 0 && OwnerDetails())
        OwnerDetails()->AddPaymentToDel(std::move(FPaymentData));
    FPaymentData.reset();
}

// The old paper comes off before the id changes and the new one is made after it: a cheque for
// pmtCheck, a TPaymentData for other ids above pmtCash, nothing for cash. For example, a stored
// cheque in state cstCollected (3) blocks the change, while one in cstAtSafe (1) or cstDrawn (6)
// is taken off.
void TSafeData::SetPaymentMethod(quint32 Id)
{
    if (Id == FPaymentMethodId)
        return;
    if (FPaymentMethodId == pmtCheck) {
        // A stored cheque that has left the safe keeps its line (a drawn cheque may go).
        if (FCheck && FCheck->CheckId() != 0 && FCheck->State()->GetId() > cstAtSafe
            && FCheck->State()->GetId() != cstDrawn)
            return;
        TakeCheckOff();
    } else if (FPaymentMethodId > pmtCash) {
        TakePaymentOff();
    }
    FPaymentMethodId = Id;
    if (Id == pmtCheck)
        CreateCheck();
    else if (Id > pmtCash)
        CreatePayment(Id);
    SetModified();
}

void TSafeData::CreateCheck()
{
    FCheck = std::make_unique<TCheck>(FSafeId);
    FCheck->OnModify = [this](TPaymentData *) { SetModified(); };
    FCValue.CopyTo(*FCheck->CValue());
    // The effect decides before the kind of party: with deDecrease the cheque is ours whoever
    // receives it. Otherwise kind 2, for example, gives citSupplier, and a kind not listed here
    // stays citAcc.
    TCheckIssuerType issuer = citAcc;
    if (FEffect == deDecrease)
        issuer = citUs;
    else if (FOtherSideTypeId == 1)
        issuer = citCustomer;
    else if (FOtherSideTypeId == 2)
        issuer = citSupplier;
    else if (FOtherSideTypeId == 8)
        issuer = citWorker;
    FCheck->SetIssuer(issuer, SafeOtherSide());
    // The cheque was built with the line's safe id as its bank account. That id is set again when
    // the cheque is ours and the safe is a bank, and goes back to 0 for a cheque of others, which
    // is not drawn on an account of ours.
    TCacheSafe *safe = Safe();
    if (issuer == citUs && safe && safe->SafeType() == stBank)
        FCheck->SetBankAccountId(safe->GetId());
    else if (issuer != citUs)
        FCheck->SetBankAccountId(0);
}

void TSafeData::CreatePayment(quint32 MethodId)
{
    FPaymentData = std::make_unique<TPaymentData>(FSafeId);
    FPaymentData->SetPaymentValue(FCValue.ValueL());
    FPaymentData->SetPmTypeId(MethodId);
    // Attached after the amount and method are filled in, so that making the payment does not mark
    // the line modified.
    FPaymentData->OnModify = [this](TPaymentData *) { SetModified(); };
}

// Carries the new amount to the line's paper: a payment takes the ValueL figure, a cheque the
// whole currency value.
void TSafeData::OnValueChange()
{
    if (FPaymentData)
        FPaymentData->SetPaymentValue(FCValue.ValueL());
    if (FCheck)
        FCValue.CopyTo(*FCheck->CValue());
    // The VAT amount is worked out from the voucher's sum, so it changes with any line. Without
    // this mark TSafeDocVat::DoSave would skip its row and leave the old amount stored.
    if (TSafeDocDetails *o = OwnerDetails())
        if (o->VatData())
            o->VatData()->MarkModified();
    SetModified();
}

// The kind belongs to the whole voucher, so the change goes through the details and reaches the
// other lines too. The line changes its own field alone just when it has no details, and then
// drops the party, whose id means nothing under another kind.
void TSafeData::UseOtherSideType(quint32 Id)
{
    if (TSafeDocDetails *o = OwnerDetails())
        o->UseOtherSideType(Id);
    else if (FOtherSideTypeId != Id) {
        FOtherSideTypeId = Id;
        FSafeOtherSideId = 0;
        SetModified();
    }
}

void TSafeData::SetSafeOtherSideId(quint32 Id)
{
    if (Id == FSafeOtherSideId)
        return;
    FSafeOtherSideId = Id;
    SetModified();
}

void TSafeData::SetBenefitName(const QString &Value)
{
    if (Value == FBenefitName)
        return;
    FBenefitName = Value;
    SetModified();
}

// Id 0 takes the worker off without a lookup. Another id must be found in the list; if not, the
// line keeps its worker and the caller gets no sign of it.
void TSafeData::UseWorker(quint32 Id)
{
    if (Id == FWorkerId)
        return;
    if (Id != 0) {
        TCacheList *workers = CacheManager().FindListByKey(4);
        if (!workers)
            return;
        workers->EnsureLoaded();
        if (!workers->ItemById(Id))
            return;
    }
    FWorkerId = Id;
    SetModified();
}

void TSafeData::SetEffect(TDocEffect Value)
{
    if (Value == FEffect)
        return;
    FEffect = Value;
    SetModified();
}

void TSafeData::SetIsSales(bool Value)
{
    if (Value == FIsSales)
        return;
    FIsSales = Value;
    SetModified();
}

void TSafeData::SetIsSlave(bool Value)
{
    if (Value == FIsSlave)
        return;
    FIsSlave = Value;
    SetModified();
}

void TSafeData::SetSourceDoc(qint64 Value)
{
    if (Value == FSourceDoc)
        return;
    FSourceDoc = Value;
    SetModified();
}

// False for a cash line, which has no paper to edit, and when the dialog reports no save; the line
// is marked modified just when it reports one.
bool TSafeData::EditPayment()
{
    bool ok = false;
    if (FPaymentMethodId == pmtCheck && FCheck)
        ok = EditCheckData(FCheck.get());
    else if (FPaymentMethodId > pmtCash && FPaymentData)
        ok = EditPaymentData(FPaymentData.get());
    if (ok)
        SetModified();
    return ok;
}

QString TSafeData::TransactionNo() const
{
    if (FCheck)
        return FCheck->TransactionNo();
    return FPaymentData ? FPaymentData->TransactionNo() : QString();
}

QString TSafeData::BankName() const
{
    if (FCheck)
        return FCheck->BankName();
    return FPaymentData ? FPaymentData->BankName() : QString();
}

QString TSafeData::PaperInfo() const
{
    if (FCheck)
        return FCheck->AsString();
    return FPaymentData ? FPaymentData->AsString() : QString();
}

// A paper's own date comes first; a cash line falls back to the voucher's date, and 0 means there
// is none. DueDate uses this too for lines without a cheque.
int TSafeData::PaymentDate() const
{
    if (FPaymentData)
        return FPaymentData->PaymentDate();
    if (FCheck)
        return FCheck->CheckDate();
    TSafeDoc *doc = OwnerDetails() ? OwnerDetails()->MyDoc() : nullptr;
    return doc && doc->Data() ? doc->Data()->DocDate() : 0;
}

int TSafeData::DueDate() const
{
    return FCheck ? FCheck->DueDate() : PaymentDate();
}

bool TSafeData::DoValidate()
{
    TSafeDocDetails *o = OwnerDetails();
    // Keeps the code in the details and reports it to the voucher, then returns false so that a
    // check can end with it. The first check that fails is the one reported.
    auto fail = [&](int Code) {
        if (o) {
            o->SetLastValidateError(quint32(Code));
            o->NotifyParentDoc(Code, {});
        }
        return false;
    };
    if (FCValue.ValueF() == Money())
        return fail(seZeroValue);
    if (FOtherSideTypeId == 0)
        return fail(seInvalidOtherSideType);
    if (FSafeOtherSideId == 0)
        return fail(seInvalidOtherSide);
    // A voucher moves its own safe only: with another safe or bank account on the other
    // side, that one's ledger account would move and its own balance not. The safes'
    // transfer records both sides as two vouchers that name each other.
    if (!FIsSlave && IsSafeKindOtherSide(FOtherSideTypeId))
        return fail(seOtherSideIsSafe);
    // The cheque takes the line's amount before its own check, so that what Validate accepts is
    // also what gets saved.
    if (FCheck) {
        FCValue.CopyTo(*FCheck->CValue());
        if (!FCheck->Validate())
            return fail(seInvalidCheckData);
    }
    // An empty name is filled from the party in the voucher's language, once the checks have
    // passed; a name already there is kept.
    if (FBenefitName.isEmpty())
        if (TBiRecord *r = SafeOtherSide())
            FBenefitName = r->AL(docLang(o ? o->Doc() : nullptr));
    return true;
}

bool TSafeData::DoSave()
{
    // Papers are saved before the line, because the line's row stores their ids and a new paper
    // gets its id from its own save.
    if (FCheck && !FCheck->Save())
        return false;
    if (FPaymentData && !FPaymentData->Save())
        return false;
    TSafeDocDetails *o = OwnerDetails();
    TDbObject *db = o;
    if (!db)
        return false;
    quint32 currency = 1;
    qint64 factor = 0;
    Money valueL, valueF;
    FCValue.CopyValues(currency, factor, valueL, valueF);
    // Columns, formats and values match by position, 17 of each; the single format 1 belongs to
    // CustName, the text column. Adding a column means changing all three in the same place.
    const QString flds = QStringLiteral("DocId, Idx, SafeId, OtherSideType, OtherSideId, PmId, CrdPaymentId, CheckId, "
                                        "Effect, CurrencyId, ValueL, ValueF, IsSales, IsSlave, SourceDoc, CustName, "
                                        "WorkerId");
    const QString fmts = QStringLiteral("0,0,0,0,0, 0,0,0,0, 0,0,0, 0,0,0,1,0");
    const TConstArray values{o->Doc()->DocId(),
                             FDbId,
                             FSafeId,
                             FOtherSideTypeId,
                             FSafeOtherSideId,
                             FPaymentMethodId,
                             FPaymentData ? FPaymentData->DbId() : 0u,
                             FCheck ? FCheck->CheckId() : 0u,
                             int(FEffect),
                             currency,
                             valueL,
                             valueF,
                             FIsSales,
                             FIsSlave,
                             FSourceDoc,
                             FBenefitName,
                             FWorkerId};
    // A new line goes out with Idx 0 and takes the id handed back. It is set just on success, so a
    // line whose insert failed is inserted again by the next save.
    if (FDbId == 0) {
        bool ok = false;
        quint32 id = 0;
        db->CheckInsertResult(MakeInsertSql(QStringLiteral("docs_safes"), flds, fmts, values), ok, id);
        if (!ok || id == 0)
            return false;
        FDbId = id;
        return true;
    }
    return db->ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("docs_safes"), flds, fmts,
                                                SFormat(QStringLiteral("(Idx=$Id)"), QStringLiteral("$Id"), {FDbId}),
                                                values))
           >= 0;
}

// Reads by column number in the order of the SELECT in TSafeDocDetails::DoLoad, where the amount
// fills columns 7 to 9. A paper that fails to load makes the result false, but the rest of the
// line is still read.
bool TSafeData::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    FDbId = quint32(cellInt(Rs, 0));
    FSafeId = quint32(cellInt(Rs, 1));
    FOtherSideTypeId = quint32(cellInt(Rs, 2));
    FSafeOtherSideId = quint32(cellInt(Rs, 3));
    FCheck.reset();
    FPaymentData.reset();
    FPaymentMethodId = quint32(cellInt(Rs, 4));
    // Safe, kind and party are read above this point, since CreateCheck and CreatePayment use the
    // safe and CreateCheck also the kind. The paper made here is then filled from its own row.
    if (FPaymentMethodId == pmtCheck)
        CreateCheck();
    else if (FPaymentMethodId > pmtCash)
        CreatePayment(FPaymentMethodId);
    const quint32 payment = quint32(cellInt(Rs, 5));
    const quint32 check = quint32(cellInt(Rs, 6));
    bool ok = true;
    if (payment != 0 && FPaymentData)
        ok = FPaymentData->LoadPayment(payment);
    else if (check != 0 && FCheck)
        ok = FCheck->Load(check);
    FCValue.LoadFromRecordSet(Rs, 7);
    FEffect = IntToDocEffect(cellInt(Rs, 10));
    FIsSales = cellBool(Rs, 11);
    FIsSlave = cellBool(Rs, 12);
    FSourceDoc = TBiRecord::CellText(Rs, 13).toLongLong();
    FBenefitName = TBiRecord::CellText(Rs, 14);
    FWorkerId = quint32(cellInt(Rs, 15));
    FIsNew = false;
    // Cleared last, because making the papers and setting the amount can mark the line through
    // their handlers.
    FModified = false;
    return ok;
}

// Collects what a save may change on the line and its paper, namely the ids and the papers'
// modified flags, for RestoreIds to put back.
TSafeData::TIds TSafeData::SaveIds() const
{
    TIds ids;
    ids.DbId = FDbId;
    ids.CheckId = FCheck ? FCheck->CheckId() : 0;
    ids.CheckModified = FCheck && FCheck->Modified();
    ids.PaymentId = FPaymentData ? FPaymentData->DbId() : 0;
    ids.PaymentModified = FPaymentData && FPaymentData->Modified();
    return ids;
}

namespace {
// Puts back the id and modified flag of a paper payment or cheque after a rollback.
class TPaymentRestore : public TPaymentData
{
public:
    static void Restore(TPaymentData &P, quint32 Id, bool Modified)
    {
        TPaymentRestore &r = static_cast<TPaymentRestore &>(P);
        r.FDbId = Id;
        r.FModified = Modified;
    }
};
} // namespace

// Without this, a line inserted by a save that was rolled back would keep the id of a row that no
// longer exists, and the next save would update nothing instead of inserting it.
void TSafeData::RestoreIds(const TIds &Ids)
{
    FDbId = Ids.DbId;
    if (FCheck)
        TPaymentRestore::Restore(*FCheck, Ids.CheckId, Ids.CheckModified);
    if (FPaymentData)
        TPaymentRestore::Restore(*FPaymentData, Ids.PaymentId, Ids.PaymentModified);
}

// ---- TSafeDocVat -------------------------------------------------------------------------------

TSafeDocVat::TSafeDocVat(TDocComponent *Owner, const QVariantList &Values) : TCollectionDocChild(Owner, Values) {}

TSafeDocDetails *TSafeDocVat::OwnerDetails() const
{
    return dynamic_cast<TSafeDocDetails *>(FOwner);
}

void TSafeDocVat::SetVatPercent(Money Value)
{
    if (Value == FVatPercent)
        return;
    FVatPercent = Value;
    FModified = true;
}

void TSafeDocVat::SetSuppTaxNo(const QString &Value)
{
    // Typed on an Arabic keyboard, the number is the same number: kept in the digits the
    // authority reads.
    const QString number = ArabicDigitsToLatin(Value);
    if (number == FSuppTaxNo)
        return;
    FSuppTaxNo = number;
    FModified = true;
}

// Takes the VAT out of a sum that already includes it: for a sum of 115 at 15 percent the net is
// 115 x 100 / 115 = 100 and the VAT 15. A percent of -100 would make the divisor 0 and gives 0
// instead.
Money TSafeDocVat::VatValue() const
{
    const TSafeDocDetails *o = OwnerDetails();
    const Money s = o ? o->Sum() : Money();
    // Sum and hundred both carry Money::Scale, so their product carries it twice and is taken in
    // 128 bits; dividing by the scaled divisor leaves it once, as a raw Money value needs.
    const qint64 hundred = 100 * Money::Scale;
    const qint64 divisor = FVatPercent.raw() + hundred;
    if (divisor == 0)
        return Money();
    // S - S x 100 / (P + 100), exact on the scaled values.
    const Money net = Money::fromRaw(divRoundHalfEven128(__int128(s.raw()) * hundred, divisor));
    const Money v = s - net;
    // Without a helper the value stays as computed, not rounded by the program's money rule.
    return FDocHelper ? FDocHelper->MyRound(v) : v;
}

// Index 0 makes the next save an insert, and the cleared flag means that a record nobody touches
// afterwards is not written.
void TSafeDocVat::Renew(Money Percent)
{
    FMyIdx = 0;
    FSuppTaxNo.clear();
    FVatPercent = Percent;
    FModified = false;
}

bool TSafeDocVat::DoSave()
{
    if (!FModified)
        return true;
    TSafeDocDetails *o = OwnerDetails();
    if (!o)
        return false;
    const qint64 docId = o->Doc()->DocId();
    const QString flds = QStringLiteral("DocId, Idx, VatPercent, VatValue, SupplierTaxNo");
    const QString fmts = QStringLiteral("0,0,0,0,1");
    const TConstArray values{docId, FMyIdx, FVatPercent, VatValue(), FSuppTaxNo};
    bool ok = false;
    // Index 0 means there is no row yet. A successful insert gives the index, so a later change
    // updates the same row instead of adding a second.
    if (FMyIdx == 0) {
        quint32 id = 0;
        o->CheckInsertResult(MakeInsertSql(QStringLiteral("docs_safes_vat"), flds, fmts, values), ok, id);
        ok = ok && id != 0;
        if (ok)
            FMyIdx = id;
    } else {
        ok = o->ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("docs_safes_vat"), flds, fmts,
                                                 SFormat(QStringLiteral("(Idx=$Id)"), QStringLiteral("$Id"), {FMyIdx}),
                                                 values))
             >= 0;
    }
    if (!ok)
        return false;
    // Sets on the stored voucher the same flag value that TSafeDoc::AfterNew gives the header when
    // VAT is in use.
    if (o->ExecuteSimpleQuery(
            SFormat(QStringLiteral("UPDATE docs SET InternalFlag=1 WHERE (DocId=$Id)"), QStringLiteral("$Id"), {docId}))
        < 0)
        return false;
    // Cleared after both statements have succeeded; a failure in either leaves the record marked,
    // so the next save writes it again.
    FModified = false;
    return true;
}

bool TSafeDocVat::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    FMyIdx = quint32(cellInt(Rs, 0));
    FVatPercent = cellMoney(Rs, 1);
    FSuppTaxNo = TBiRecord::CellText(Rs, 2);
    FModified = false;
    return true;
}

// A voucher without a VAT row is no failure: the record starts over at 0 percent and the result is
// true. False means no owner or a failed query, and then the record is left as it was.
bool TSafeDocVat::Load(qint64 DocId)
{
    TSafeDocDetails *o = OwnerDetails();
    if (!o)
        return false;
    std::unique_ptr<TAbstractRecordSet> rs = o->CreateRecordSet(
        SFormat(QStringLiteral("SELECT Idx, VatPercent, SupplierTaxNo  FROM docs_safes_vat WHERE DocId=$Id"),
                QStringLiteral("$Id"), {DocId}));
    if (!rs)
        return false;
    Renew(Money());
    if (rs->RowCount() > 0 && rs->MoveTo(0))
        LoadFromRecordSet(rs.get());
    return true;
}

// ---- TSafeDocDetails ---------------------------------------------------------------------------

TSafeDocDetails::TSafeDocDetails(TDoc *Doc) : TCollectionDocComponent(Doc)
{
    // The record is made with the details whether or not the voucher uses VAT, so OnValueChange
    // can mark it in either case.
    FVatData = std::make_unique<TSafeDocVat>(this, QVariantList());
    MakeTypeList();
}

TSafeDocDetails::~TSafeDocDetails()
{
    // The lines go before the kinds they read.
    while (!FList.empty())
        FList.pop_back();
}

TSafeDoc *TSafeDocDetails::MyDoc() const
{
    return dynamic_cast<TSafeDoc *>(FDoc);
}

// Gives the voucher kind objects of its own, one for each row of the shared list, because a kind
// holds the party chosen in this voucher. The module's list is preferred to the cache manager's;
// with neither, no kind exists and UseOtherSideType returns false.
void TSafeDocDetails::MakeTypeList()
{
    FTypeList.clear();
    TSafesModule *m = MyDoc() ? MyDoc()->Module() : nullptr;
    TSafeOtherSideTypeList *src = m ? m->CacheLstOtherSideType() : nullptr;
    if (!src)
        src = CacheManager().FindList<TSafeOtherSideTypeList>(ckOtherSideTypes);
    if (!src)
        return;
    src->EnsureLoaded();
    for (int i = 0; i < src->Count(); ++i) {
        TSafeOtherSideType *row = src->GetItems(i);
        // The row's id selects the class. An id without a registered class still gets an object,
        // so a voucher stored with that kind can be opened.
        const TSafeOtherSideTypeClass *cls = SafeOtherSideTypeClassList().ClassById(row->GetId());
        std::unique_ptr<TSafeOtherSideType> kind;
        if (cls && cls->Create)
            kind = cls->Create();
        else {
            auto unknown = std::make_unique<TSafeUnknownOtherSideType>();
            unknown->Initialize();
            kind = std::move(unknown);
        }
        // Copies the row's id and names after the object is made; KindById finds the kind by that
        // id.
        TAbstractBiNames::DoCopy(row, kind.get());
        FTypeList.push_back(std::move(kind));
    }
}

TSafeOtherSideType *TSafeDocDetails::KindById(quint32 Id) const
{
    for (const auto &k : FTypeList)
        if (k->GetId() == Id)
            return k.get();
    return nullptr;
}

TBiRecord *TSafeDocDetails::SafeOtherSide() const
{
    return FSafeOtherSideType ? FSafeOtherSideType->GetSafeOtherSide() : nullptr;
}

// Without start values the line begins at the module's work safe, or at 0 when none is set;
// TSafeData reads the id from the first entry.
std::unique_ptr<TCollectionDocChild> TSafeDocDetails::GetItemClass(const QVariantList &Values)
{
    QVariantList v = Values;
    if (v.isEmpty()) {
        TSafesModule *m = MyDoc() ? MyDoc()->Module() : nullptr;
        TCacheSafe *work = m ? m->WorkSafeIfSet() : nullptr;
        v << (work ? work->GetId() : 0u);
    }
    return std::make_unique<TSafeData>(this, v);
}

// Switches the voucher and its lines to one kind; an unknown id gives false and changes nothing.
// With ClearParty a line holding party 12 goes to party 0, without it the line keeps 12, which
// DoLoad needs.
bool TSafeDocDetails::UseOtherSideType(quint32 Id, bool ClearParty)
{
    if (FSafeOtherSideType && FSafeOtherSideType->GetId() == Id)
        return true;
    TSafeOtherSideType *kind = KindById(Id);
    if (!kind)
        return false;
    // The earlier kind stops reporting before the new one is connected, so a search that ends on
    // it later cannot put its party's id on the lines.
    if (FSafeOtherSideType)
        FSafeOtherSideType->OnSearchDone = nullptr;
    FSafeOtherSideType = kind;
    kind->OnSearchDone = [this](TSafeOtherSideType *, TBiRecord *Rec) { OnSafeOtherTypeSearch(Rec); };
    if (ClearParty)
        kind->GetSafeOtherSide()->Clear();
    for (int i = 0; i < Count(); ++i) {
        TSafeData *l = Items(i);
        // Another kind names another party: the id of the earlier one means nothing here.
        const quint32 party = ClearParty ? 0 : l->FSafeOtherSideId;
        if (l->FOtherSideTypeId == Id && l->FSafeOtherSideId == party)
            continue;
        l->FOtherSideTypeId = Id;
        l->FSafeOtherSideId = party;
        // During a load the kind comes from the stored rows, so the lines are not marked as
        // changed.
        if (!FIsLoading)
            l->SetModified();
    }
    return true;
}

// The party is loaded into the kind's record before the lines take its id, so when it cannot be
// loaded the lines keep the earlier one. The shortcut for an unchanged id does not apply to 0,
// which goes on to LoadItem.
bool TSafeDocDetails::UseOtherSide(quint32 Id)
{
    if (!FSafeOtherSideType)
        return false;
    if (SafeOtherSide() && SafeOtherSide()->GetId() == Id && Id != 0)
        return true;
    if (!FSafeOtherSideType->LoadItem(Id))
        return false;
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSafeOtherSideId(Id);
    return true;
}

// Runs when the current kind ends a search. A null record means no party and sets 0 on the lines.
void TSafeDocDetails::OnSafeOtherTypeSearch(TBiRecord *Rec)
{
    const quint32 id = Rec ? Rec->GetId() : 0;
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSafeOtherSideId(id);
}

void TSafeDocDetails::UseSafe(TCacheSafe *Safe)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->UseSafe(Safe);
}

Money TSafeDocDetails::Sum() const
{
    Money s;
    for (int i = 0; i < Count(); ++i)
        s = s + Items(i)->Value()->ValueL();
    return s;
}

// Takes over ownership. A cheque without a row is freed on return, as nothing is stored that would
// need deleting.
void TSafeDocDetails::AddCheckToDel(std::unique_ptr<TCheck> Check)
{
    if (Check && Check->CheckId() != 0)
        FDelChecks.push_back(std::move(Check));
}

void TSafeDocDetails::AddPaymentToDel(std::unique_ptr<TPaymentData> Payment)
{
    if (Payment && Payment->DbId() != 0)
        FDelPayments.push_back(std::move(Payment));
}

bool TSafeDocDetails::GetModified() const
{
    // Papers waiting for deletion count as a change; otherwise DoSave would return early and their
    // rows would stay in the database.
    if (TCollectionDocComponent::GetModified() || FModified || !FDelChecks.empty() || !FDelPayments.empty())
        return true;
    // The VAT record counts only where the voucher keeps one.
    return FVatData && FVatData->GetModified() && MyDoc() && MyDoc()->UseVat();
}

void TSafeDocDetails::ResetModified()
{
    TCollectionDocComponent::ResetModified();
    if (FVatData)
        FVatData->ResetModified();
}

// Offers no query; the lines are read by DoLoad, which builds its own.
bool TSafeDocDetails::GetLoadSql(QString &Sql, qint64 DocId)
{
    Q_UNUSED(DocId);
    Sql.clear();
    return false;
}

bool TSafeDocDetails::DoNew()
{
    Clear();
    FDelChecks.clear();
    FDelPayments.clear();
    TSafeData *l = AddLine();
    TSafesModule *m = MyDoc() ? MyDoc()->Module() : nullptr;
    if (l && m)
        if (TCacheSafe *s = m->GetWorkSafe())
            l->UseSafe(s);
    // Setting the safe marks the line, yet a new voucher has to begin unmodified, so the mark is
    // removed afterwards.
    if (l)
        l->ResetModified();
    const bool vat = MyDoc() && MyDoc()->UseVat();
    FVatData->Renew(vat && FDocHelper ? FDocHelper->DefaultVat() : Money());
    FLastValidateError = 0;
    FModified = false;
    return Count() == 1;
}

bool TSafeDocDetails::DoValidate()
{
    FLastValidateError = 0;
    if (Count() > 0) {
        TSafeData *last = Items(Count() - 1);
        // A last line that was never stored and has no party is taken as left blank and removed,
        // provided another line remains: of two lines with the second blank, one is left. A lone
        // blank line stays and fails its own check.
        if (last->GetDbId() == 0 && last->SafeOtherSideId() == 0 && Count() > 1)
            Remove(Count() - 1);
    }
    if (Count() == 0)
        return false;
    // An unchanged voucher passes without its lines being checked again, though one without lines
    // has already been refused above.
    if (!GetModified())
        return true;
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->Validate())
            return false;
    // The supplier's tax number is checked just where the voucher uses VAT; elsewhere the VAT
    // record is not saved either.
    if (MyDoc() && MyDoc()->UseVat() && !TBaseCustomer::ValidateTaxNo(FVatData->SuppTaxNo())) {
        FLastValidateError = seInvalidSupplierTaxNo;
        NotifyParentDoc(seInvalidSupplierTaxNo, {});
        return false;
    }
    return true;
}

bool TSafeDocDetails::DoSave()
{
    if (!GetModified())
        return true;
    // Papers taken off the lines are deleted before the lines are written, and a deletion that
    // fails stops the save.
    if (!FDelPayments.empty()) {
        QList<quint32> ids;
        for (const auto &p : FDelPayments)
            ids << p->DbId();
        if (!TPaymentData::DeletePayments(ids))
            return false;
    }
    if (!FDelChecks.empty()) {
        QList<quint32> ids;
        for (const auto &c : FDelChecks)
            ids << c->CheckId();
        if (!TCheck::DeleteChecks(ids))
            return false;
    }
    for (int i = 0; i < Count(); ++i) {
        TSafeData *l = Items(i);
        // A stored line without changes is skipped; one that has no row yet is written even when
        // unchanged.
        if (!l->GetModified() && l->GetDbId() != 0)
            continue;
        if (!l->Save())
            return false;
    }
    if (MyDoc() && MyDoc()->UseVat() && !FVatData->Save())
        return false;
    // The removed cheques and payments are forgotten once the save is committed
    // (StatePurge): a rolled-back save deletes them again next time.
    return true;
}

bool TSafeDocDetails::DoDelete()
{
    // The rows stay with Effect 0, so no balance counts them; their cheques are marked
    // deleted so that no cheque list shows a cheque of a deleted voucher as open.
    const qint64 id = FDoc->DocId();
    if (ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE docs_safes SET Effect=0 WHERE DocId=$Id"),
                                   QStringLiteral("$Id"), {id}))
        < 0)
        return false;
    // A line without a cheque stores CheckId 0, so the subquery leaves those out.
    return ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE bnk_checks SET Deleted=1 WHERE CheckId IN (SELECT CheckId "
                                                     "FROM docs_safes WHERE (DocId=$Id) AND (CheckId<>0))"),
                                      QStringLiteral("$Id"), {id}))
           >= 0;
}

bool TSafeDocDetails::DoLoad(qint64 DocId)
{
    Clear();
    FDelChecks.clear();
    FDelPayments.clear();
    if (MyDoc() && MyDoc()->UseVat()) {
        if (!FVatData->Load(DocId))
            return false;
    } else {
        FVatData->Renew(Money());
    }
    // The column order is fixed by TSafeData::LoadFromRecordSet, which reads by position. Ordering
    // by Idx keeps the first row, whose kind and party the voucher takes, the same from load to
    // load.
    const QString sql = SFormat(
        QStringLiteral(" SELECT   Idx, SafeId, OtherSideType, OtherSideId, PmId, CrdPaymentId, CheckId,   CurrencyId, "
                       "ValueL, ValueF, Effect, IsSales, IsSlave, SourceDoc,    CustName, WorkerId FROM   docs_safes  "
                       "WHERE   (DocId=$Id) ORDER BY Idx"),
        QStringLiteral("$Id"), {DocId});
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(sql);
    if (!rs)
        return false;
    quint32 kind = 0, party = 0;
    // While the flag is set, ClearData does not switch the voucher's kind and UseOtherSideType
    // does not mark lines. The earlier value is kept and put back, so a load inside another one
    // does not end it early.
    const bool wasLoading = FIsLoading;
    FIsLoading = true;
    bool ok = true;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        if (r == 0) {
            kind = quint32(cellInt(rs.get(), 2));
            party = quint32(cellInt(rs.get(), 3));
        }
        auto *l = static_cast<TSafeData *>(Insert(-1));
        // A line that fails makes the whole result false, but the remaining rows are still read.
        if (!l || !l->LoadFromRecordSet(rs.get()))
            ok = false;
    }
    FIsLoading = wasLoading;
    FLastValidateError = 0;
    // The kind and party of the first row; the lines keep the ids they were stored with.
    if (Count() > 0 && kind != 0) {
        FIsLoading = true;
        // False keeps the parties read from the rows; the kind's shared record is then loaded with
        // the first row's party.
        if (UseOtherSideType(kind, false) && FSafeOtherSideType)
            FSafeOtherSideType->LoadItem(party);
        FIsLoading = wasLoading;
    }
    // Comes after the kind and party are set, so that a voucher just loaded counts as unchanged.
    ResetModified();
    FModified = false;
    return ok;
}

// Notes the ids and flags that a save can change, each line's under its pointer, so that
// StateRestore can undo them after a rollback.
void TSafeDocDetails::StateSave()
{
    TCollectionDocComponent::StateSave();
    FIdsSnapshot.clear();
    for (int i = 0; i < Count(); ++i)
        FIdsSnapshot.emplace_back(Items(i), Items(i)->SaveIds());
    FVatIdxSnapshot = FVatData->MyIdx();
    FVatModifiedSnapshot = FVatData->GetModified();
}

void TSafeDocDetails::StateRestore()
{
    TCollectionDocComponent::StateRestore();
    // A line may have been removed since the snapshot, so its pointer is looked up in the list
    // before it is used.
    for (const auto &p : FIdsSnapshot)
        if (IndexOf(p.first) >= 0)
            p.first->RestoreIds(p.second);
    FIdsSnapshot.clear();
    FVatData->SetDbId(FVatIdxSnapshot);
    // A VAT save that succeeded has cleared the mark; after a rollback it is needed again, or the
    // next save would leave the record out.
    if (FVatModifiedSnapshot)
        FVatData->MarkModified();
}

// Once the save is committed the deletions stand. Papers kept here any longer would be deleted
// again by the next save, and DeleteChecks fails when fewer rows go than it was asked to delete.
void TSafeDocDetails::StatePurge()
{
    TCollectionDocComponent::StatePurge();
    FDelChecks.clear();
    FDelPayments.clear();
    FIdsSnapshot.clear();
}

// Drops the waiting papers from memory without deleting their rows.
void TSafeDocDetails::ForgetRemoved()
{
    FDelChecks.clear();
    FDelPayments.clear();
}

// ---- document types ----------------------------------------------------------------------------

TSafeBaseDoc *TSafeBaseDocType::Doc() const
{
    return dynamic_cast<TSafeBaseDoc *>(FOwnerDoc);
}

// The safe effect is taken from the store effect after the base has loaded it; GetSafeEffect then
// overrides it for receipts and payments.
bool TSafeBaseDocType::LoadData(qint16 Id)
{
    const bool ok = TCustomDocType::LoadData(Id);
    FSafeEffect = FStoreEffect;
    return ok;
}

// Replaces {S} in the formatted number with the safe's code: "R-{S}-15" at a safe with code 02
// becomes "R-02-15". When no code is found the mark is replaced by nothing.
void TSafeBaseDocType::DoFormatNewCode(QString &Code, qint64 Counter)
{
    TCustomDocType::DoFormatNewCode(Code, Counter);
    if (!Code.contains(QLatin1String("{S}")))
        return;
    QString safeCode;
    TSafeBaseDoc *doc = Doc();
    if (doc)
        if (TCacheSafe *s = doc->DocSafe())
            safeCode = s->GetCode();
    // The cached safe gave no code, so the database is asked by the safe's id.
    if (safeCode.isEmpty() && doc && doc->GetDocSafeId() > 0) {
        const QVariant v = GetValue(SFormat(QStringLiteral("SELECT SafeCode FROM saf_safes WHERE SafeId=$Id"),
                                            QStringLiteral("$Id"), {doc->GetDocSafeId()}));
        safeCode = v.isValid() ? v.toString() : QString();
    }
    Code.replace(QLatin1String("{S}"), safeCode);
}

// Receipts and payments have a fixed direction whatever their type row says; other types use the
// loaded effect.
TDocEffect TSafeDocType::GetSafeEffect()
{
    if (Id() == quint32(dtSafeReceipt))
        return deIncrease;
    if (Id() == quint32(dtSafePayment))
        return deDecrease;
    return FSafeEffect;
}

// An empty name means that no counter of the safe applies, and both callers then fall back to
// TCustomDocType. An effect other than deIncrease, deNone included, counts as outgoing.
QString TSafeDocType::CounterField()
{
    if (Id() == quint32(dtSafeStartUp))
        return QString();
    return CounterFields[GetSafeEffect() == deIncrease ? 1 : 0];
}

// The number comes from the safe's own row, one counter for each direction. With OutDocCounter at
// 41 the UPDATE stores 42, and LAST_INSERT_ID keeps that 42 for this connection; the SELECT yields
// the same 42 without raising the counter.
void TSafeDocType::GetNewDocCode(QString &Code)
{
    const QString fld = CounterField();
    TSafeBaseDoc *doc = Doc();
    if (fld.isEmpty() || !doc) {
        TCustomDocType::GetNewDocCode(Code);
        return;
    }
    // The safe's row stays locked until the save ends: vouchers of one safe and direction
    // take their numbers one after the other.
    FormatNewCode(Code,
                  TakeCounter(SFormat(QStringLiteral("UPDATE saf_safes SET $Fld=LAST_INSERT_ID($Fld+1) WHERE SafeId=$Id"),
                                      QStringLiteral("$Fld,$Id"), {SqlIdent(fld), doc->GetDocSafeId()}),
                              SFormat(QStringLiteral("SELECT $Fld+1 FROM saf_safes WHERE SafeId=$Id FOR UPDATE"),
                                      QStringLiteral("$Fld,$Id"), {SqlIdent(fld), doc->GetDocSafeId()})));
}

// True with nothing done when CounterToRaise says no; otherwise the counter of the voucher's safe
// and direction goes up by one.
bool TSafeDocType::UpdateDocCounter()
{
    const QString fld = CounterField();
    TSafeBaseDoc *doc = Doc();
    if (fld.isEmpty() || !doc)
        return TCustomDocType::UpdateDocCounter();
    return !CounterToRaise()
           || ExecuteSimpleQuery(SFormat(QStringLiteral("UPDATE saf_safes SET $Fld = $Fld+1 WHERE SafeId=$Id"),
                                         QStringLiteral("$Fld,$Id"), {SqlIdent(fld), doc->GetDocSafeId()}))
                  >= 0;
}

// ---- documents ---------------------------------------------------------------------------------

TSafeBaseDoc::TSafeBaseDoc(TModule *Module, qint16 DocType) : TCustomDoc(Module, DocType) {}

TSafesModule *TSafeBaseDoc::Module() const
{
    return dynamic_cast<TSafesModule *>(TDoc::GetModule());
}

std::unique_ptr<TDocType> TSafeBaseDoc::GetDocTypeClass(qint16 DocType)
{
    (void)DocType;
    return std::make_unique<TSafeBaseDocType>(this, nullptr);
}

std::unique_ptr<TDocBasic> TSafeBaseDoc::GetBasicDataClass()
{
    return std::make_unique<TSafeDocBasicData>(this);
}

TCacheSafe *TSafeBaseDoc::GetDocSafe()
{
    TSafesModule *m = Module();
    return m ? m->GetWorkSafe() : nullptr;
}

int TSafeBaseDoc::GetDocSafeId()
{
    TCacheSafe *s = GetDocSafe();
    return s ? int(s->GetId()) : 0;
}

TSafeDoc::TSafeDoc(TModule *Module, qint16 DocType) : TSafeBaseDoc(Module, DocType) {}

std::unique_ptr<TDocType> TSafeDoc::GetDocTypeClass(qint16 DocType)
{
    (void)DocType;
    return std::make_unique<TSafeDocType>(this, nullptr);
}

void TSafeDoc::CreateComponents()
{
    TSafeBaseDoc::CreateComponents();
    FDetails = AddComponent<TSafeDocDetails>();
}

// The first line stands for the voucher when its safe is looked up, when it is printed and when a
// compound voucher asks for changes; null while there is none.
TSafeData *TSafeDoc::Line() const
{
    return FDetails && FDetails->Count() > 0 ? FDetails->Items(0) : nullptr;
}

// Needs both the voucher's own switch and the UseVat setting; without a helper to read the setting
// the answer is no.
bool TSafeDoc::CanUseVat()
{
    return FUseVat && FDocHelper && FDocHelper->IsSet(QStringLiteral("UseVat"));
}

// The header's flag and the VAT record follow UseVat, with the default rate where VAT applies and
// 0 elsewhere. The marks are cleared at the end, so the new voucher begins unchanged.
void TSafeDoc::AfterNew()
{
    if (auto *h = Header())
        h->SetInternalFlag(UseVat() ? 1 : 0);
    TSafeBaseDoc::AfterNew();
    if (FDetails)
        FDetails->VatData()->Renew(UseVat() && FDocHelper ? FDocHelper->DefaultVat() : Money());
    ClearModifyFlag();
}

void TSafeDoc::AfterLoad(bool Success)
{
    TSafeBaseDoc::AfterLoad(Success);
    if (Success)
        ClearModifyFlag();
}

// After a failed save the marks stay, so the next attempt still writes the same lines.
void TSafeDoc::AfterSave(bool Success)
{
    TSafeBaseDoc::AfterSave(Success);
    if (Success)
        ClearModifyFlag();
}

void TSafeDoc::ClearModifyFlag()
{
    if (FDetails)
        FDetails->ResetModified();
}

// The safe named on the first line comes before the module's work safe, which serves while the
// line has none.
TCacheSafe *TSafeDoc::GetDocSafe()
{
    if (TSafeData *l = Line())
        if (TCacheSafe *s = l->Safe())
            return s;
    return TSafeBaseDoc::GetDocSafe();
}

// The safe's branch is used when the base has none to offer; GetDocBranch follows the same order.
TBiRecord *TSafeDoc::GetCurrentBranch()
{
    if (TBiRecord *b = TSafeBaseDoc::GetCurrentBranch())
        return b;
    TCacheSafe *s = GetDocSafe();
    return s ? s->Branch() : nullptr;
}

TBiRecord *TSafeDoc::GetDocBranch()
{
    if (TBiRecord *b = TSafeBaseDoc::GetDocBranch())
        return b;
    TCacheSafe *s = GetDocSafe();
    return s ? s->Branch() : nullptr;
}

std::unique_ptr<TDocBasic> TSafeDocSales::GetBasicDataClass()
{
    return std::make_unique<TDocBasicDataSaleDoc>(this);
}

// ---- compound vouchers -------------------------------------------------------------------------

qint64 TDocBasicDataDocItem::GetOtherDocId()
{
    // A child voucher names its compound voucher here. The id is asked of the owner each time,
    // because a new compound voucher has none until it is stored; without an owner the stored
    // value is given.
    auto *item = dynamic_cast<TSafeCollectionDocItem *>(FDoc);
    TSafeCollectionDoc *owner = item && item->Owner() ? item->Owner()->MyDoc() : nullptr;
    return owner ? owner->DocId() : FOtherDocId;
}

bool TDocBasicDataDocItem::DoSave()
{
    // Fetched again just before the write, so the child's row names the owner's current id;
    // TSafeCollectionDocItems::DoLoad finds the children by OtherDocId.
    FOtherDocId = GetOtherDocId();
    return TSafeDocBasicData::DoSave();
}

TSafeCollectionDocItem::TSafeCollectionDocItem(TModule *Module, qint16 DocType, TSafeCollectionDocItems *Owner)
    : TSafeDoc(Module, DocType), FOwner(Owner)
{
}

std::unique_ptr<TDocBasic> TSafeCollectionDocItem::GetBasicDataClass()
{
    return std::make_unique<TDocBasicDataDocItem>(this);
}

TSafeCollectionDocItems::TSafeCollectionDocItems(TDoc *Doc) : TDocComponent(Doc) {}

TSafeCollectionDocItems::~TSafeCollectionDocItems() = default;

TSafeCollectionDoc *TSafeCollectionDocItems::MyDoc() const
{
    return dynamic_cast<TSafeCollectionDoc *>(FDoc);
}

// Makes a child voucher of the type that goes with the compound one, or a payment when there is
// none. It gets the same database engine before Initialize runs, and the compound voucher's VAT
// switch after it.
std::unique_ptr<TSafeCollectionDocItem> TSafeCollectionDocItems::MakeItem()
{
    TSafeCollectionDoc *doc = MyDoc();
    auto item = std::make_unique<TSafeCollectionDocItem>(doc ? doc->GetModule() : nullptr,
                                                         doc ? doc->ChildDocType() : qint16(dtSafePayment), this);
    item->SetDbEngine(GetDbEngine());
    item->Initialize();
    item->SetUseVat(doc && doc->UseFavt());
    return item;
}

TSafeCollectionDocItem *TSafeCollectionDocItems::CreateItem()
{
    FList.push_back(MakeItem());
    TSafeCollectionDocItem *item = FList.back().get();
    // Made new by its own steps: the module's checks are about the compound voucher, which
    // may well be changed already when a line is added.
    item->DoNew();
    item->AfterNew();
    // A child just made counts as unchanged, so adding one does not by itself mark the compound
    // voucher through its line.
    item->ClearModifyFlag();
    return item;
}

TSafeCollectionDocItem *TSafeCollectionDocItems::AddItem()
{
    TSafeCollectionDocItem *item = CreateItem();
    if (TSafeCollectionDoc *doc = MyDoc())
        item->SetUseVat(doc->UseFavt());
    return item;
}

bool TSafeCollectionDocItems::DoNew()
{
    Clear();
    return AddItem() != nullptr;
}

// Finds the children by OtherDocId and loads each as a whole voucher. The first that fails ends
// the load with false and stays in the list with those before it.
bool TSafeCollectionDocItems::DoLoad(qint64 DocId)
{
    Clear();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        SFormat(QStringLiteral("SELECT DocId FROM docs WHERE OtherDocId=$Id ORDER BY DocId"), QStringLiteral("$Id"),
                {DocId}));
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        const qint64 id = TBiRecord::CellText(rs.get(), 0).toLongLong();
        FList.push_back(MakeItem());
        if (!FList.back()->Load(id))
            return false;
    }
    return true;
}

bool TSafeCollectionDocItems::DoSave()
{
    if (!GetModified())
        return true;
    // Writes changed children and those without an id; the first failure stops the loop.
    for (const auto &item : FList)
        if (item->Modified() || item->DocId() == 0)
            if (!item->SaveSimple())
                return false;
    return true;
}

// Children never stored are passed over, as they have no row; the first that cannot be deleted
// stops the rest.
bool TSafeCollectionDocItems::DoDelete()
{
    for (const auto &item : FList)
        if (item->DocId() != 0 && !item->Delete())
            return false;
    return true;
}

bool TSafeCollectionDocItems::DoValidate()
{
    for (const auto &item : FList)
        if (!item->Validate())
            return false;
    return true;
}

// A child counts as changed through its first line; one without lines is not counted here.
bool TSafeCollectionDocItems::GetModified() const
{
    for (const auto &item : FList)
        if (TSafeData *l = item->Line(); l && l->GetModified())
            return true;
    return FModified;
}

void TSafeCollectionDocItems::ResetModified()
{
    TDocComponent::ResetModified();
    for (const auto &item : FList)
        item->ClearModifyFlag();
}

TSafeCollectionDoc::TSafeCollectionDoc(TModule *Module, qint16 DocType)
    : TSafeBaseDoc(Module, DocType), FChildDocType(ChildTypeOf(DocType))
{
}

void TSafeCollectionDoc::CreateComponents()
{
    TSafeBaseDoc::CreateComponents();
    FDetails = AddComponent<TSafeCollectionDocItems>();
}

Money TSafeCollectionDoc::Sum() const
{
    Money s;
    if (FDetails)
        for (int i = 0; i < FDetails->Count(); ++i)
            s = s + FDetails->Items(i)->Sum();
    return s;
}

void TSafeCollectionDoc::AfterNew()
{
    TSafeBaseDoc::AfterNew();
    ClearModifyFlag();
}

void TSafeCollectionDoc::AfterSave(bool Success)
{
    TSafeBaseDoc::AfterSave(Success);
    if (Success)
        ClearModifyFlag();
}

void TSafeCollectionDoc::AfterLoad(bool Success)
{
    TSafeBaseDoc::AfterLoad(Success);
    if (Success)
        ClearModifyFlag();
}

void TSafeCollectionDoc::ClearModifyFlag()
{
    if (FDetails)
        FDetails->ResetModified();
}

bool TSafeCollectionDoc::GetModified()
{
    return (FDetails && FDetails->GetModified()) || TSafeBaseDoc::GetModified();
}

// ---- printing ----------------------------------------------------------------------------------

void TSafeDocRep::RepReadTextField(int FieldCode, QString &Text)
{
    auto *doc = dynamic_cast<TSafeDoc *>(Doc());
    TSafeData *l = doc ? doc->Line() : nullptr;
    // Codes 5110 to 5199 and 1135 are answered from the voucher's first line. Other codes go to
    // the base, as do all codes when there is no line.
    if (!l || !((FieldCode >= 5110 && FieldCode <= 5199) || FieldCode == 1135)) {
        TCustomDocRep::RepReadTextField(FieldCode, Text);
        return;
    }
    const TLangOption lang = doc->Lang();
    // Emptied first, so a missing party or safe prints as blank, and so does a code in the range
    // without a case below, such as 5115.
    Text.clear();
    switch (FieldCode) {
    case 5111:
        if (TPaymentMethod *p = l->PaymentMethod())
            Text = p->AL(lang);
        break;
    case 5112: Text = l->TransactionNo(); break;
    case 5113: Text = l->PaymentDate() > 0 ? DateToStr(l->PaymentDate()) : QString(); break;
    case 5114: Text = l->BankName(); break;
    case 5116:
        if (TBiRecord *r = l->SafeOtherSide())
            Text = r->GetCode();
        break;
    case 5117:
        if (TBiRecord *r = l->SafeOtherSide())
            Text = r->AL(lang);
        break;
    case 5118:
        if (TCacheSafe *s = l->Safe())
            Text = s->GetCode();
        break;
    case 5119:
        if (TCacheSafe *s = l->Safe())
            Text = s->AL(lang);
        break;
    case 5120:
        if (FDocHelper)
            Text = FDocHelper->MoneyFmt(FDocHelper->GetDecimals(), l->Value()->ValueL());
        break;
    case 5122: Text = l->BenefitName(); break;
    case 5123: Text = l->PaperInfo(); break;
    case 1135:
        if (FDocHelper)
            FDocHelper->SayMoneyValue(lang, Text, l->Value()->ValueL());
        break;
    default: break;
    }
}

// ---- the layout built for vouchers -------------------------------------------------------------

namespace {

bool BuildVoucherLayout(int DocTypeId, TLangOption Lang, report::TVReportBase &Rep)
{
    using namespace builtlayout;
    TDocLayout l;
    // Receipts and payments have fixed titles; for other types the title is read from field 1101
    // when the voucher is printed.
    if (DocTypeId == dtSafeReceipt)
        l.Title = {"سند قبض", "Receipt voucher"};
    else if (DocTypeId == dtSafePayment)
        l.Title = {"سند صرف", "Payment voucher"};
    else
        l.TitleCode = 1101;
    // A voucher is read by the company's own people: its title in their language alone.
    l.BilingualTitle = false;
    // Decides the label of the party. dtSafeCollReceipt counts as a receipt here, although its
    // title comes from field 1101.
    const bool receipt = DocTypeId == dtSafeReceipt || DocTypeId == dtSafeCollReceipt;
    // Each entry pairs a label in two languages with a field code. The codes from 5111 to 5120 are
    // those that TSafeDocRep::RepReadTextField answers, so a code added here in that range needs a
    // case there.
    l.Header = {{{"رقم السند", "Number"}, 1102},
                {{"التاريخ", "Date"}, 1103},
                {receipt ? TText{"استلمنا من", "Received from"} : TText{"صرفنا إلى", "Paid to"}, 5117},
                {{"الخزينة", "Safe"}, 5119},
                {{"طريقة الدفع", "Payment method"}, 5111},
                {{"رقم العملية", "Transaction"}, 5112},
                {{"المبلغ", "Amount"}, 5120},
                {{"البيان", "Description"}, 1105}};
    l.AmountInWords = 1135;
    l.Footer = {"المستلم: ....................          المحاسب: ....................",
                "Received by: ....................          Accountant: ...................."};
    Build(Rep, l, Lang);
    return true;
}

} // namespace

void RegisterVoucherLayouts()
{
    RegisterBuiltLayout(5, BuildVoucherLayout);
}
