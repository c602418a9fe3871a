/*
 * Keeps a journal entry as a document made of a dated header, one entry row, the account lines and
 * the cost-centre lines that distribute a line's value. Amounts are signed, credit above zero and
 * debit below, and an entry must sum to zero. Changes to a value run through OnValueChange, which
 * keeps a line and its cost centres in step, while FInValueChange mutes that hook for the code's
 * own writes. Validation checks the balance, books a rounding remainder and then notes the
 * opposite account on the lines. Rows carry keys of other rows, so the entry row must be saved
 * before the lines, and the lines before their cost centres.
 */
#include "accounts/AccDoc.h"

#include <QStringList>
#include <algorithm>
#include <set>

#include "accounts/AccLookup.h"
#include "appcore/AppBaseHelper.h"
#include "documents/BaseModule.h"
#include "documents/DocHelper.h"
#include "documents/Module.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/RowInserts.h"
#include "foundation/dates/Gregorian.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "foundation/SimpleStringList.h"

namespace {

// Without a helper a setting reads as empty, which callers treat as not set.
QString accSetting(const QString &Name)
{
    return FDocHelper ? FDocHelper->SettingValue(Name) : QString();
}

// An empty or non-numeric setting gives Default, so a missing setting and a mistyped one behave
// alike.
int accSettingInt(const QString &Name, int Default)
{
    bool ok = false;
    const int v = accSetting(Name).trimmed().toInt(&ok);
    return ok ? v : Default;
}

// Rounded to the company's money decimals.
Money accMoneyRound(Money Value)
{
    if (AppBaseHelper)
        return MyRound(Value);
    // Used when the application helper does not exist: the document helper's decimals held within
    // 0 to 4, or 2 when there is no helper either.
    const int d = FDocHelper ? FDocHelper->Decimals() : 2;
    return Value.rounded(std::clamp(d, 0, 4));
}

// A null cell or an unreadable amount counts as zero.
Money accCellMoney(TAbstractRecordSet *Rs, int Col)
{
    const QVariant v = Rs->GetFieldValue(Col);
    if (!v.isValid())
        return Money();
    bool ok = false;
    Money m = Money::fromString(v.toString().trimmed(), &ok);
    return ok ? m : Money();
}

// A failing cache lookup is turned into null here, so that showing a name or checking an account
// does not throw; callers test for null.
TCacheList *accCacheList(quint32 Key)
{
    try {
        return CacheManager().GetListByKey(Key);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// The keys of removed rows as "k1,k2,...".
QString accKeyList(TCollectionDocDeleted &List)
{
    QStringList keys;
    // A row with key 0 was not stored and needs no delete. If no keys remain the text is empty,
    // and the callers then skip the statement, since "IN ()" would not be valid SQL.
    for (const TDeletedChild &d : List.Items())
        if (d.DbId != 0)
            keys << QString::number(d.DbId);
    return keys.join(QLatin1Char(','));
}

} // namespace

// ---- document types ----------------------------------------------------------------------

bool TDocTypeDataAcc::LoadFromRecordSet(TAbstractRecordSet *RecordSet)
{
    const bool ok = TCustomDocType::LoadFromRecordSet(RecordSet);
    // Set after the base load, so it holds whatever the loaded row says and even when the load
    // failed.
    FIsSystem = true;
    return ok;
}

void TDocTypeDataAcc::ClearData()
{
    TCustomDocType::ClearData();
    // Set after the base has cleared its data, so that the type's own counter is what remains.
    FDocCounterType = dctType;
}

// ---- header ------------------------------------------------------------------------------

bool TAccDocBasicData::DoLoad(qint64 DocId)
{
    const bool ok = TCustomDocBasicData::DoLoad(DocId);
    // The date of the last entry loaded or saved is what MakeNewDocDate offers under option 2.
    if (ok)
        FLastEntryDate = FDocDate;
    return ok;
}

bool TAccDocBasicData::DoNew()
{
    // The date of the new entry may still come from the last one (MakeNewDocDate).
    const bool ok = TCustomDocBasicData::DoNew();
    // The remembered date serves one new entry: if a second one is started with no load or save
    // between, option 2 finds 0 and falls back to the working day.
    FLastEntryDate = 0;
    return ok;
}

bool TAccDocBasicData::DoSave()
{
    const bool ok = TCustomDocBasicData::DoSave();
    if (ok)
        FLastEntryDate = FDocDate;
    return ok;
}

// NewEntryDateOp picks the source: 1 the date of the entry with the highest DocId, 2 the entry
// last loaded or saved here, 3 the latest date of any entry. Options 1 and 3 differ when an older
// date was entered last. Other settings, and a source that gives no date, end in the working day.
int TAccDocBasicData::MakeNewDocDate()
{
    int d = 0;
    switch (accSettingInt(QStringLiteral("NewEntryDateOp"), 0)) {
    case 1:
        d = GetValue(QStringLiteral("SELECT DocDate FROM docs WHERE DocTypeId=101 ORDER BY DocId DESC LIMIT 1")).toInt();
        break;
    case 2:
        d = FLastEntryDate;
        break;
    case 3:
        d = GetValue(QStringLiteral("SELECT MAX(DocDate) FROM docs WHERE DocTypeId=101")).toInt();
        break;
    default:
        break;
    }
    return d > 0 ? d : WorkDayNumber();
}

// ---- the entry row -----------------------------------------------------------------------

TAccEntryData::TAccEntryData(TDoc *Doc) : TDocComponent(Doc) {}

TAccDoc *TAccEntryData::AccDoc() const
{
    return dynamic_cast<TAccDoc *>(FDoc);
}

bool TAccEntryData::DoNew()
{
    // Key 0 marks a row that is not yet in the table; DoSave chooses between insert and update by
    // it.
    FEntryId = 0;
    FEntryTypeId = AccEntryTypeNormal;
    FCurrencyId = 1;
    // A raw value of Money::Scale is the factor 1, the rate of the local currency to itself.
    FFactor = Money::fromRaw(Money::Scale);
    FIsForegin = false;
    FDayCounter = 0;
    return true;
}

bool TAccEntryData::DoLoad(qint64 DocId)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT EntryId, EntryTypeId, IsForegin, CurrencyId, Factor, DayCounter FROM docs_acc_entry "
                       "WHERE DocId=%1")
            .arg(DocId));
    // A document without its entry row fails to load instead of showing the previous entry's
    // values.
    if (!rs || rs->RowCount() == 0)
        return false;
    rs->MoveTo(0);
    FEntryId = rs->GetFieldValue(0).toUInt();
    FEntryTypeId = quint8(rs->GetFieldValue(1).toUInt());
    FIsForegin = rs->GetFieldValue(2).toInt() != 0;
    FCurrencyId = rs->GetFieldValue(3).toUInt();
    FFactor = accCellMoney(rs.get(), 4);
    FDayCounter = rs->GetFieldValue(5).toUInt();
    return true;
}

// Fields, formats and values are matched by position and shared by the insert and the update, so a
// new column has to be added to the field list, the formats and both value lists.
bool TAccEntryData::DoSave()
{
    const QString fields = QStringLiteral("EntryId, EntryTypeId, IsForegin, CurrencyId, Factor, DayCounter, DocId");
    const QString fmts = QStringLiteral("0,0,0,0,0,0,0");
    const qint64 docId = FDoc->DocId();
    if (FEntryId == 0) {
        const QString sql = MakeInsertSql(QStringLiteral("docs_acc_entry"), fields, fmts,
                                          {FNewEntryId, int(FEntryTypeId), FIsForegin, FCurrencyId, FFactor,
                                           FDayCounter, docId});
        if (ExecuteSimpleQuery(sql) <= 0)
            return false;
        // The key the database gave is needed at once: the entry lines and cost-centre lines write
        // it into their own rows. An insert without a usable key is therefore a failed save.
        const qint64 id = LastInsertId();
        if (id <= 0)
            return false;
        FEntryId = quint32(id);
        return true;
    }
    const QString sql =
        MakeUpdateSql(QStringLiteral("docs_acc_entry"), fields, fmts, QStringLiteral("(DocId=%1)").arg(docId),
                      {FEntryId, int(FEntryTypeId), FIsForegin, FCurrencyId, FFactor, FDayCounter, docId});
    // Zero affected rows is accepted here, unlike for the insert, because an update that changes
    // nothing is no error.
    return ExecuteSimpleQuery(sql) >= 0;
}

bool TAccEntryData::DoValidate()
{
    // Without the program's helper no financial year is known.
    if (!AppHelper || !FDoc->Data())
        return true;
    // The opening entry is dated the day before the year starts.
    if (FEntryTypeId == AccEntryTypeStartUp)
        return true;
    // Both ends of the financial year are allowed.
    const int d = FDoc->Data()->DocDate();
    if (d >= AppHelper->StartDate() && d <= AppHelper->EndDate())
        return true;
    NotifyParentDoc(AccErrOutOfRangeDate, {});
    return false;
}

void TAccEntryData::StateSave()
{
    TDocComponent::StateSave();
    FSavedEntryId = FEntryId;
}

void TAccEntryData::StateRestore()
{
    TDocComponent::StateRestore();
    // The number a rolled-back insert gave no longer exists.
    FEntryId = FSavedEntryId;
}

// The name comes from the cached list 101 (ckAccTransTypes) in the document's language; a missing
// list or an unknown type gives an empty text.
QString TAccEntryData::EntryTypeName()
{
    TCacheList *l = accCacheList(101);
    TBiRecord *r = l ? l->ItemById(FEntryTypeId) : nullptr;
    return r ? r->GetAL(FDoc->Lang()) : QString();
}

QString TAccEntryData::CurrencyName()
{
    TCacheList *l = accCacheList(10);
    TBiRecord *r = l ? l->ItemById(FCurrencyId) : nullptr;
    return r ? r->GetAL(FDoc->Lang()) : QString();
}

void TAccEntryData::SetEntryTypeId(quint8 Value)
{
    // Types 0 and 1 are refused silently, and setting the current type again does not mark the
    // entry as modified.
    if (Value <= 1 || Value == FEntryTypeId)
        return;
    FEntryTypeId = Value;
    SetModified();
}

void TAccEntryData::SetEntryCurrency(quint32 CurrencyId, Money Factor)
{
    // A factor of zero or less cannot convert anything, so the currency's default is used. This
    // comes before the comparison, so that passing 0 for an unchanged currency and default factor
    // counts as no change.
    if (Factor.raw() <= 0)
        Factor = TCurrencyValue::DefaultFactor(CurrencyId);
    if (CurrencyId == FCurrencyId && Factor == FFactor)
        return;
    FCurrencyId = CurrencyId;
    FFactor = Factor;
    // Set before the lines are switched, because their Value() chooses between the foreign and the
    // local amount by this flag.
    FIsForegin = CurrencyId != 1;
    // A line's value holds its own currency and factor, so a change in the entry row has to be
    // passed to the lines already there; CreateItem does the same for later ones.
    if (TAccDoc *d = AccDoc(); d && d->Items())
        for (int i = 0; i < d->Items()->Count(); ++i)
            d->Items()->Items(i)->AccValue().UseCurrency(FCurrencyId, FFactor);
    SetModified();
}

void TAccEntryData::SetEntryCurrency(quint32 CurrencyId)
{
    SetEntryCurrency(CurrencyId, TCurrencyValue::DefaultFactor(CurrencyId));
}

void TAccEntryData::SetDayCounter(quint32 Value)
{
    if (Value == FDayCounter)
        return;
    FDayCounter = Value;
    SetModified();
}

// Sets the fields of this row alone: unlike SetEntryCurrency it does not reach the lines and does
// not mark the entry as modified.
void TAccEntryData::ResetToLocal()
{
    FCurrencyId = 1;
    FFactor = Money::fromRaw(Money::Scale);
    FIsForegin = false;
}

// ---- TBaseEntryItem ----------------------------------------------------------------------

TBaseEntryItem::TBaseEntryItem(TDocComponent *Owner, const QVariantList &Values) : TCollectionDocChild(Owner, Values)
{
    // The hook captures this object, so a line has to stay at its address while its value can
    // still change. The flag lets loading, clearing and corrections write the value without being
    // taken for a user's change.
    FAccValue.OnModify = [this](TCurrencyValue *) {
        if (!FInValueChange)
            OnValueChange();
    };
}

TAccDoc *TBaseEntryItem::Doc() const
{
    return FOwner ? dynamic_cast<TAccDoc *>(FOwner->Doc()) : nullptr;
}

bool TBaseEntryItem::IsForeignEntry() const
{
    TAccDoc *d = Doc();
    return d && d->Entry() && d->Entry()->IsForegin();
}

TCacheList *TBaseEntryItem::CacheList() const
{
    return accCacheList(CacheListKey());
}

TAccLookup TBaseEntryItem::Lookup() const
{
    return LookupAccount(CacheList(), AccId());
}

void TBaseEntryItem::ClearData()
{
    TCollectionDocChild::ClearData();
    FDbId = 0;
    FAccObj.Clear();
    FDiscrip.clear();
    FReference.clear();
    // Clearing is not an edit, so the hook stays quiet while the value goes to zero.
    FInValueChange = true;
    FAccValue.SetLocalValue(Money());
    FInValueChange = false;
}

// Copies id, code and both names out of the cached list, so the line does not depend on the cached
// record afterwards. The old account is cleared first: a failed search, or id 0, leaves the line
// with no account.
bool TBaseEntryItem::DoLoadAccObj(quint32 Id)
{
    FAccObj.Clear();
    TCacheList *l = CacheList();
    TBiRecord *r = (l && Id != 0) ? l->ItemById(Id) : nullptr;
    if (!r)
        return false;
    FAccObj.SetId(r->GetId());
    FAccObj.SetCode(r->GetCode());
    FAccObj.SetAL(loArabic, r->GetAL(loArabic));
    FAccObj.SetAL(loLatin, r->GetAL(loLatin));
    return true;
}

// Expects key, account id, description and local value at columns 0 to 3; the derived lines read
// further columns from 4 on. Selects that feed it must keep this order.
bool TBaseEntryItem::LoadFromRecordSet(TAbstractRecordSet *RecordSet)
{
    FDbId = RecordSet->GetFieldValue(0).toUInt();
    // An account no longer in the chart leaves the line without an account.
    DoLoadAccObj(RecordSet->GetFieldValue(1).toUInt());
    FDiscrip = TBiRecord::CellText(RecordSet, 2);
    FInValueChange = true;
    FAccValue.SetLocalValue(accCellMoney(RecordSet, 3));
    FInValueChange = false;
    FModified = false;
    // False just means the row came with key 0. Template and opening lines are selected that way,
    // which is why AppendAsNew does not test the result.
    return FDbId != 0;
}

void TBaseEntryItem::ClearAccount()
{
    if (FAccObj.GetId() == 0 && FAccObj.GetCode().isEmpty())
        return;
    FAccObj.Clear();
    ChildModified(true);
}

bool TBaseEntryItem::LoadByCode(const QString &Code)
{
    const QString c = Code.trimmed();
    if (c.isEmpty())
        return false;
    // Entering the same code again is a success that leaves the line unmodified.
    if (FAccObj.GetId() != 0 && FAccObj.GetCode() == c)
        return true;
    TCacheList *l = CacheList();
    // The code is searched before anything is touched, so an unknown code keeps the account the
    // line had.
    TBiRecord *r = l ? l->ItemByCode(c) : nullptr;
    if (!r || !DoLoadAccObj(r->GetId()))
        return false;
    ChildModified(true);
    return true;
}

bool TBaseEntryItem::LoadById(quint32 Id)
{
    if (Id == 0)
        return false;
    if (FAccObj.GetId() == Id)
        return true;
    if (!DoLoadAccObj(Id))
        return false;
    ChildModified(true);
    return true;
}

// Copies one field of another line, chosen by its index. The two value sides (3 and 4) are one
// signed amount, so either index copies the same thing. An index not handled, a source of another
// kind or a document that may not be changed gives false.
bool TBaseEntryItem::CopyFromSrcByIndex(TCollectionDocChild *Source, int Index)
{
    auto *src = dynamic_cast<TBaseEntryItem *>(Source);
    TAccDoc *d = Doc();
    if (!src || !d || !d->Updatable())
        return false;
    switch (Index) {
    case 3:
    case 4:
        FAccValue.Assign(src->FAccValue);
        return true;
    case 5:
        SetDiscrip(src->FDiscrip);
        return true;
    default:
        return false;
    }
}

void TBaseEntryItem::OnValueChange()
{
    ChildModified(true);
}

// In a foreign-currency entry this is the foreign amount, otherwise the local one. Code that needs
// ledger amounts reads ValueL instead.
Money TBaseEntryItem::Value() const
{
    return IsForeignEntry() ? FAccValue.ValueF() : FAccValue.ValueL();
}

// The two sides are views of one signed value: for -50 GetValueD gives 0 and GetValueM gives 50,
// for 50 it is the other way round. At most one of them is not zero.
Money TBaseEntryItem::GetValueD() const
{
    const Money v = Value();
    return v > Money() ? v : Money();
}

Money TBaseEntryItem::GetValueM() const
{
    const Money v = Value();
    return v < Money() ? -v : Money();
}

void TBaseEntryItem::SetValue(Money Value)
{
    if (IsForeignEntry())
        FAccValue.SetForeignValue(Value);
    else
        FAccValue.SetLocalValue(Value);
}

void TBaseEntryItem::SetValueD(Money Value)
{
    SetValue(Value);
}

// The debit side is stored negated, so SetValueM(50) keeps -50 and overwrites a credit amount the
// line may have had.
void TBaseEntryItem::SetValueM(Money Value)
{
    SetValue(-Value);
}

void TBaseEntryItem::SetDiscrip(const QString &Value)
{
    if (Value == FDiscrip)
        return;
    FDiscrip = Value;
    ChildModified(true);
}

void TBaseEntryItem::SetReference(const QString &Value)
{
    if (Value == FReference)
        return;
    FReference = Value;
    ChildModified(true);
}

// ---- TEntryDetItemCCList -----------------------------------------------------------------

TEntryCostCenters *TEntryDetItemCCList::Src() const
{
    TAccDoc *d = FDetItem ? FDetItem->Doc() : nullptr;
    return d ? d->CostCenters() : nullptr;
}

// Collects pointers to this line's cost centres from the document's single collection, which
// remains their owner. The pointers are valid while those rows exist, so a removal has to go
// through Forget or be followed by SetNotLoaded.
void TEntryDetItemCCList::Load()
{
    FList.clear();
    if (TEntryCostCenters *src = Src())
        for (int i = 0; i < src->Count(); ++i)
            if (src->Items(i)->DetItem() == FDetItem)
                FList.push_back(src->Items(i));
    std::stable_sort(FList.begin(), FList.end(),
                     [](TEntryCostCenter *a, TEntryCostCenter *b) { return a->OrderIdx() < b->OrderIdx(); });
    FIsLoaded = true;
}

int TEntryDetItemCCList::Count()
{
    if (!FIsLoaded)
        Load();
    return int(FList.size());
}

TEntryCostCenter *TEntryDetItemCCList::Items(int Index)
{
    if (!FIsLoaded)
        Load();
    // An index out of range gives null rather than an error; Remove relies on this.
    return (Index >= 0 && Index < int(FList.size())) ? FList[size_t(Index)] : nullptr;
}

int TEntryDetItemCCList::IndexOfId(quint32 CostId)
{
    if (!FIsLoaded)
        Load();
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->AccId() == CostId)
            return int(i);
    return -1;
}

TEntryCostCenter *TEntryDetItemCCList::AddItem(quint32 CostId)
{
    TEntryCostCenters *src = Src();
    // A cost centre may appear once in a line, so a repeated id is refused. IndexOfId also loads
    // the list, which makes FList.size() the right next position further down.
    if (!src || CostId == 0 || IndexOfId(CostId) >= 0)
        return nullptr;
    auto *cc = static_cast<TEntryCostCenter *>(src->Insert(-1));
    if (!cc)
        return nullptr;
    // Linked after Insert, because DoNew leaves a cost centre without an entry line.
    cc->SetDetItem(FDetItem);
    cc->SetOrderIdx(int(FList.size()));
    // An id missing from the cost-centre list takes the fresh row out of the collection again, so
    // no half-made line stays behind.
    if (!cc->LoadById(CostId)) {
        src->Remove(cc);
        return nullptr;
    }
    FList.push_back(cc);
    return cc;
}

void TEntryDetItemCCList::Remove(int Index)
{
    TEntryCostCenter *cc = Items(Index);
    TEntryCostCenters *src = Src();
    if (!cc || !src)
        return;
    // The collection keeps a saved line for deletion and tells this list to forget it.
    src->Remove(cc);
    // Closes the gap in the positions: after removing position 1 of 0, 1, 2 the last row moves
    // from 2 to 1.
    ResetItemsOrder();
}

void TEntryDetItemCCList::Forget(TEntryCostCenter *Item)
{
    FList.erase(std::remove(FList.begin(), FList.end(), Item), FList.end());
}

void TEntryDetItemCCList::ClearCostCenters()
{
    // Runs from the end, since Remove takes the row out of the list being walked.
    for (int i = Count() - 1; i >= 0; --i)
        Remove(i);
}

void TEntryDetItemCCList::ResetItemsOrder()
{
    for (size_t i = 0; i < FList.size(); ++i)
        FList[i]->SetOrderIdx(int(i));
}

Money TEntryDetItemCCList::Sum()
{
    Money s;
    // Count() loads the list when needed, so it has to be called before FList is indexed directly.
    // The sum is in local currency.
    for (int i = 0; i < Count(); ++i)
        s += FList[size_t(i)]->ValueL();
    return s;
}

// ---- TEntryDetItem -----------------------------------------------------------------------

TEntryDetItem::TEntryDetItem(TDocComponent *Owner, const QVariantList &Values)
    : TBaseEntryItem(Owner, Values), FCostCenters(this)
{
}

TCollectionDocComponent *TEntryDetItem::OwnerDetails() const
{
    return dynamic_cast<TCollectionDocComponent *>(FOwner);
}

void TEntryDetItem::ClearData()
{
    TBaseEntryItem::ClearData();
    FCostCenters.SetNotLoaded();
    FOtherAcc = 0;
    // The local value the cost centres were last matched to; OnValueChange compares with it to see
    // whether the amount really changed.
    FCcValueL = ValueL();
}

bool TEntryDetItem::LoadFromRecordSet(TAbstractRecordSet *RecordSet)
{
    const bool ok = TBaseEntryItem::LoadFromRecordSet(RecordSet);
    FOtherAcc = RecordSet->GetFieldValue(4).toInt();
    FReference = TBiRecord::CellText(RecordSet, 5);
    // The list is built again on next use, as cost-centre rows find their line by its key when
    // they are loaded.
    FCostCenters.SetNotLoaded();
    FCcValueL = ValueL();
    return ok;
}

void TEntryDetItem::OnValueChange()
{
    // A change of currency or factor alone keeps the local value and the distribution.
    const Money v = ValueL();
    if (v != FCcValueL) {
        // Recorded before the cost centres are touched, so that a further notice about the same
        // value does not distribute it twice.
        FCcValueL = v;
        TEntryDetItemCCList &cc = GetCostCenters();
        // A single cost centre carries the whole line, so it follows the new value: 100 changed to
        // 120 makes it 120. With two or more, say 60 and 40 of 100, nothing tells how to share
        // 120, so the distribution is dropped and must be entered again.
        if (cc.Count() == 1)
            cc.Items(0)->AccValue().SetLocalValue(v);
        else if (cc.Count() > 1)
            cc.ClearCostCenters();
    }
    TBaseEntryItem::OnValueChange();
}

// Corrects the local value by a small rounding remainder without going through OnValueChange,
// which would drop a distribution over several cost centres. A single cost centre is moved along;
// several keep their amounts.
void TEntryDetItem::BookRemainder(Money Remainder)
{
    if (Remainder == Money())
        return;
    const Money v = ValueL() + Remainder;
    FInValueChange = true;
    FAccValue.SetLocalValue(v);
    FInValueChange = false;
    // The baseline moves too, or the next notice would see the correction as a new amount and
    // clear the distribution.
    FCcValueL = v;
    TEntryDetItemCCList &cc = GetCostCenters();
    if (cc.Count() == 1)
        cc.Items(0)->AccValue().SetLocalValue(v);
    ChildModified(true);
}

// The nine fields here, the formats in RowFormats and the values in RowValues are matched by
// position. The single insert, the update and the insert of many rows all build on them, so a
// column is added in all three places.
const QString &TEntryDetItem::RowFields()
{
    static const QString f =
        QStringLiteral("DetCounter, EntryId, AccountId, Discrip, ValueL, OrderIdx, OtherAcc, Reference, DocId");
    return f;
}

const QString &TEntryDetItem::RowFormats()
{
    static const QString f = QStringLiteral("0,0,0,1,0,0,0,1,0");
    return f;
}

// EntryId and DocId are read from the document at this moment, so the entry row must have its key
// already; without an entry the key written is 0.
TConstArray TEntryDetItem::RowValues(int Order)
{
    TAccDoc *d = Doc();
    const quint32 entryId = d && d->Entry() ? d->Entry()->EntryId() : 0;
    return {FDbId, entryId, AccId(), FDiscrip, ValueL(), Order, FOtherAcc, FReference, d ? d->DocId() : qint64(0)};
}

bool TEntryDetItem::DoSave()
{
    TAccDoc *d = Doc();
    if (!d || !FOwner)
        return false;
    // The stored position is the line's place in the collection, which is the order GetLoadSql
    // reads the lines back in.
    const int order = OwnerDetails() ? OwnerDetails()->IndexOf(this) : FOrderIdx;
    if (FDbId == 0) {
        const QString sql = MakeInsertSql(QStringLiteral("acc_entry_det"), RowFields(), RowFormats(), RowValues(order));
        if (FOwner->ExecuteSimpleQuery(sql) <= 0)
            return false;
        const qint64 id = FOwner->LastInsertId();
        if (id <= 0)
            return false;
        // From here on the line counts as stored, and a later save updates it instead of inserting
        // it again.
        FDbId = quint32(id);
    } else {
        const QString sql = MakeUpdateSql(QStringLiteral("acc_entry_det"), RowFields(), RowFormats(),
                                          QStringLiteral("(DetCounter=%1)").arg(FDbId), RowValues(order));
        if (FOwner->ExecuteSimpleQuery(sql) < 0)
            return false;
    }
    FOrderIdx = order;
    return true;
}

// Checks in turn that the account is set, is in the chart, may be posted to, has no sub-accounts,
// is no safe's account and fits the currency if the setting asks for it. The first failing rule
// sends its own message and ends the check, so a line reports one problem at a time.
bool TEntryDetItem::IsValidEntryAccount()
{
    TAccDoc *d = Doc();
    if (AccId() == 0) {
        ChildNotify(AccErrAccIdNotExists, {});
        return false;
    }
    const TAccLookup acc = Lookup();
    if (!acc.Found) {
        ChildNotify(AccErrAccIdNotExists, {FAccObj.GetCode()});
        return false;
    }
    // The opening entry carries balances of system and safe accounts too, so it is excused from
    // those two rules.
    const bool startUp = d && d->Entry() && d->Entry()->EntryTypeId() == AccEntryTypeStartUp;
    // The stored nature 0 is a normal account. The negative system natures are refused here, and
    // so is the stored value 1 (anOther).
    if (acc.NatureValue != 0 && !startUp) {
        ChildNotify(AccErrSysAccount, {acc.Code});
        return false;
    }
    // Postings go to accounts at the end of a branch; one with sub-accounts is a heading in the
    // chart.
    if (acc.SubCount > 0) {
        ChildNotify(AccErrMainAccount, {acc.Code});
        return false;
    }
    // A safe's or bank account's own balance is the sum of its vouchers: a hand entry on its
    // ledger account would move the ledger and leave the safe behind. The entries the
    // program makes (posting the vouchers, the opening entry) are those vouchers' own.
    const bool bySystem = d && d->Basic() && d->Basic()->IsSystem();
    if (!startUp && !bySystem && FOwner) {
        const QVariant safe = FOwner->GetValue(
            QStringLiteral("SELECT SafeId FROM admn_acc_safe WHERE AccountId=%1 LIMIT 1").arg(AccId()));
        if (safe.isValid() && safe.toLongLong() != 0) {
            ChildNotify(AccErrSafeAccount, {acc.Code});
            return false;
        }
    }
    // Applies when the setting is exactly "1". The account's currency must then equal the entry's,
    // so a local account is refused in a foreign entry.
    if (accSetting(QStringLiteral("EntryValidateAccCurrency")) == QLatin1String("1") && d && d->Entry() &&
        acc.CurrencyId != d->Entry()->CurrencyId()) {
        ChildNotify(AccErrNotCompatibleCurrency, {acc.Code});
        return false;
    }
    return true;
}

bool TEntryDetItem::DoValidate()
{
    if (AccId() == 0) {
        ChildNotify(AccErrAccIdNotExists, {});
        return false;
    }
    // The value is checked before the account; the grid's code cell checks the account
    // alone, as a new line has no value yet.
    if (Value() == Money()) {
        ChildNotify(AccErrBadLineValue, {FAccObj.GetCode()});
        return false;
    }
    return IsValidEntryAccount();
}

TEntryDetItemCCList &TEntryDetItem::GetCostCenters()
{
    if (!FCostCenters.IsLoaded())
        FCostCenters.Load();
    return FCostCenters;
}

QString TEntryDetItem::GetCostCenterName(TLangOption Lang)
{
    TEntryDetItemCCList &cc = GetCostCenters();
    if (cc.Count() == 0)
        return QString();
    if (cc.Count() == 1)
        return cc.Items(0)->AccObj()->GetAL(Lang);
    QString t;
    if (FDocHelper && FDocHelper->GetGeneralTexts())
        t = FDocHelper->GetGeneralTexts()->Values(QStringLiteral("CCenterNameMore"));
    // A text equal to its own key means no translation was found, and the built-in wording is
    // used.
    if (!t.isEmpty() && t != QLatin1String("CCenterNameMore"))
        return t;
    return Lang == loArabic ? QStringLiteral("أكثر من مركز مراقبة") : QStringLiteral("More than one cost center");
}

QString TEntryDetItem::AccFullName()
{
    TAccDoc *d = Doc();
    return FAccObj.GetAL(d ? d->Lang() : WorkLang);
}

void TEntryDetItem::UseOneCostCenter(quint32 CostId)
{
    // Id 0 leaves the present distribution alone; it does not clear it.
    if (CostId == 0)
        return;
    TEntryDetItemCCList &cc = GetCostCenters();
    cc.ClearCostCenters();
    if (TEntryCostCenter *c = cc.AddItem(CostId)) {
        // The cost centre takes the line's full value. MyValue is set with it because that is the
        // amount TEntryCostCenter::OnValueChange goes back to when a later change is refused.
        c->AccValue().Assign(FAccValue);
        c->SetMyValue(c->ValueL());
        c->SetDiscrip(FDiscrip);
    }
}

bool TEntryDetItem::CopyFromSrcByIndex(TCollectionDocChild *Source, int Index)
{
    auto *src = dynamic_cast<TEntryDetItem *>(Source);
    TAccDoc *d = Doc();
    if (!src || !d || !d->Updatable())
        return false;
    switch (Index) {
    case 6:
        SetReference(src->FReference);
        return true;
    case 7:
        // A distribution over several cost centres is not copied, as its amounts belong to the
        // source line's value. A single one is copied by id and gets this line's value.
        if (src->GetCostCenters().Count() != 1)
            return false;
        UseOneCostCenter(src->GetCostCenters().Items(0)->AccId());
        return true;
    default:
        return TBaseEntryItem::CopyFromSrcByIndex(Source, Index);
    }
}

// ---- TEntryCostCenter --------------------------------------------------------------------

TCollectionDocComponent *TEntryCostCenter::OwnerDetails() const
{
    return FDetItem ? FDetItem->OwnerDetails() : nullptr;
}

bool TEntryCostCenter::DoNew()
{
    const bool ok = TBaseEntryItem::DoNew();
    FDetItem = nullptr;
    FMyValue = Money();
    return ok;
}

bool TEntryCostCenter::LoadFromRecordSet(TAbstractRecordSet *RecordSet)
{
    const bool ok = TBaseEntryItem::LoadFromRecordSet(RecordSet);
    FMyValue = ValueL();
    FDetItem = nullptr;
    TAccDoc *d = Doc();
    const quint32 det = RecordSet->GetFieldValue(4).toUInt();
    if (d && d->Items() && det != 0) {
        // The row knows its entry line by key, so the entry lines must be loaded before the cost
        // centres. If the key is not found the link stays null, and the row can then be neither
        // validated nor saved.
        const int i = d->Items()->IndexOfDbId(det);
        if (i >= 0)
            FDetItem = d->Items()->Items(i);
    }
    return ok;
}

bool TEntryCostCenter::DoSave()
{
    TAccDoc *d = Doc();
    if (!d || !FOwner || !FDetItem)
        return false;
    const QString fields =
        QStringLiteral("CostCounter, EntryId, CostId, Discrip, ValueL, OrderIdx, AccountId, DetCounter, DocId");
    const QString fmts = QStringLiteral("0,0,0,1,0,0,0,0,0");
    const quint32 entryId = d->Entry()->EntryId();
    // AccountId and DetCounter come from the linked entry line, while CostId is this row's own.
    // DetCounter is zero until that line is saved, so the entry lines have to be written first.
    const TConstArray values = {FDbId,    entryId,          AccId(),
                                FDiscrip, ValueL(),         FOrderIdx,
                                FDetItem->AccId(), FDetItem->DetCounter(), d->DocId()};
    if (FDbId == 0) {
        TConstArray v = values;
        v[0] = 0;
        if (FOwner->ExecuteSimpleQuery(MakeInsertSql(QStringLiteral("acc_entry_det_cc"), fields, fmts, v)) <= 0)
            return false;
        const qint64 id = FOwner->LastInsertId();
        if (id <= 0)
            return false;
        FDbId = quint32(id);
        return true;
    }
    return FOwner->ExecuteSimpleQuery(MakeUpdateSql(QStringLiteral("acc_entry_det_cc"), fields, fmts,
                                                    QStringLiteral("(CostCounter=%1)").arg(FDbId), values)) >= 0;
}

bool TEntryCostCenter::DoValidate()
{
    if (AccId() == 0) {
        ChildNotify(AccErrAccIdNotExists, {});
        return false;
    }
    if (ValueL() == Money()) {
        ChildNotify(AccErrBadLineValue, {FAccObj.GetCode()});
        return false;
    }
    if (!FDetItem) {
        ChildNotify(AccErrAccIdNotExists, {FAccObj.GetCode()});
        return false;
    }
    return true;
}

// Keeps the distribution within the line. With a line of 100 and cost centres of 60 and 40,
// raising the 40 to 50 makes 110, so the value goes back to 40 and no change is reported. Lowering
// it to 30 is accepted, as a line may be distributed in part.
void TEntryCostCenter::OnValueChange()
{
    if (FDetItem) {
        Money sum;
        TEntryDetItemCCList &list = FDetItem->GetCostCenters();
        bool mine = false;
        for (int i = 0; i < list.Count(); ++i) {
            sum += list.Items(i)->ValueL();
            mine = mine || list.Items(i) == this;
        }
        // A row just made by AddItem is not in the list until its account is loaded, so its own
        // value is added here to be counted exactly once.
        if (!mine)
            sum += ValueL();
        // Sizes are compared without their sign, so that debit lines, which are negative, follow
        // the same limit.
        const Money abs = sum < Money() ? -sum : sum;
        const Money line = FDetItem->ValueL() < Money() ? -FDetItem->ValueL() : FDetItem->ValueL();
        if (abs > line) {
            FInValueChange = true;
            FAccValue.SetLocalValue(FMyValue);
            FInValueChange = false;
            return;
        }
    }
    // The accepted value becomes the one a refused change returns to.
    FMyValue = ValueL();
    ChildModified(true);
}

// ---- TEntryDetails -----------------------------------------------------------------------

TEntryDetails::TEntryDetails(TDoc *Doc) : TCollectionDocComponent(Doc) {}

TAccDoc *TEntryDetails::AccDoc() const
{
    return dynamic_cast<TAccDoc *>(FDoc);
}

bool TEntryDetails::GetLoadSql(QString &Sql, qint64 DocId)
{
    // The columns follow what TEntryDetItem::LoadFromRecordSet reads by position: four for the
    // base, then OtherAcc and Reference.
    Sql = QStringLiteral("SELECT DetCounter, AccountId, Discrip, ValueL, OtherAcc, Reference FROM acc_entry_det WHERE "
                         "DocId=%1 ORDER BY OrderIdx")
              .arg(DocId);
    return true;
}

std::unique_ptr<TCollectionDocChild> TEntryDetails::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TEntryDetItem>(this, Values);
}

TCollectionDocChild *TEntryDetails::CreateItem(const QVariantList &Values)
{
    TCollectionDocChild *row = TCollectionDocComponent::CreateItem(Values);
    auto *line = dynamic_cast<TEntryDetItem *>(row);
    TAccDoc *d = AccDoc();
    // A new line starts in the entry's currency and factor, so that its first amount is converted
    // like those of the other lines.
    if (line && d && d->Entry())
        line->AccValue().UseCurrency(d->Entry()->CurrencyId(), d->Entry()->Factor());
    return row;
}

void TEntryDetails::NotifyParentDocNoChildrenInCollection()
{
    NotifyParentDoc(AccErrEmptyEntry, {});
}

void TEntryDetails::InternalChildAction(TDocCompAction Action, TDocChild *Child)
{
    if (Action == dcaChildRemove) {
        // The cost-centre lines of a removed line go with it.
        TAccDoc *d = AccDoc();
        if (d && d->CostCenters())
            if (auto *line = dynamic_cast<TEntryDetItem *>(Child))
                d->CostCenters()->RemoveOfDetItem(line);
    }
    TCollectionDocComponent::InternalChildAction(Action, Child);
}

void TEntryDetails::DoClear()
{
    // Cost-centre rows hold pointers to entry lines, so they are dropped before the lines are
    // freed.
    if (TAccDoc *d = AccDoc(); d && d->CostCenters())
        d->CostCenters()->DropAll();
    TCollectionDocComponent::DoClear();
}

// Writes new lines together and the rest one by one. With three new lines and one changed line,
// one insert covers the three and Save updates the fourth; lines that are stored and unchanged are
// passed over.
bool TEntryDetails::MySaveItems()
{
    std::vector<std::pair<TEntryDetItem *, int>> fresh;
    QStringList rows;
    for (int i = 0; i < Count(); ++i) {
        auto *line = dynamic_cast<TEntryDetItem *>(Items(i));
        if (!line || line->GetDbId() != 0)
            continue;
        fresh.push_back({line, i});
        rows << MakeInsertValues(TEntryDetItem::RowFormats(), line->RowValues(i));
    }
    // One new line gains nothing from the statement for many.
    std::set<TCollectionDocChild *> written;
    if (fresh.size() > 1) {
        std::vector<qint64> ids;
        if (!InsertRowsReturning(*this, QStringLiteral("acc_entry_det"), TEntryDetItem::RowFields(), rows,
                                 QStringLiteral("DetCounter"), ids))
            return false;
        for (size_t k = 0; k < fresh.size(); ++k) {
            // The returned keys are matched to the lines by position, so fresh and rows must be
            // filled in the same order.
            fresh[k].first->RowInserted(quint32(ids[k]), fresh[k].second);
            written.insert(fresh[k].first);
        }
    }
    for (int i = 0; i < Count(); ++i) {
        TCollectionDocChild *row = Items(i);
        // Lines written above are skipped, or they would be written a second time. A single new
        // line is not in the set and is inserted by its own Save.
        if (written.count(row) || (!row->GetModified() && row->GetDbId() != 0))
            continue;
        if (!row->Save())
            return false;
    }
    return true;
}

bool TEntryDetails::MySaveDeletedItems()
{
    const QString keys = accKeyList(FDelList);
    if (keys.isEmpty())
        return true;
    const QString sql =
        MakeDeleteSql(QStringLiteral("acc_entry_det"), QStringLiteral("DetCounter IN (") + keys + QStringLiteral(")"));
    return ExecuteSimpleQuery(sql) >= 0;
}

// Adds the lines in the entry's own currency and leaves the totals in FValue, FValueD and FValueM.
// For 100, -60 and -40 they become 0, 100 and 100. The entry balances if the sum rounds to zero,
// so a difference below the company's decimals is let through.
bool TEntryDetails::CheckSum()
{
    FValue = FValueD = FValueM = Money();
    for (int i = 0; i < Count(); ++i) {
        const Money v = Items(i)->Value();
        FValue += v;
        if (v > Money())
            FValueD += v;
        else
            FValueM += v;
    }
    FValueM = -FValueM;
    return accMoneyRound(FValue) == Money();
}

// Makes the local amounts sum to exactly zero, as converted lines can miss it by a fraction. With
// two decimals, 100.000, -33.333 and -66.666 leave 0.001, which is taken from the largest line and
// makes it 99.999. A remainder that does not round to zero is a real difference and gives false.
bool TEntryDetails::BookRoundingDifference()
{
    Money local;
    int largest = -1;
    for (int i = 0; i < Count(); ++i) {
        const Money v = Items(i)->ValueL();
        local += v;
        const Money a = v < Money() ? -v : v;
        if (largest < 0) {
            largest = i;
        } else {
            const Money b = Items(largest)->ValueL();
            // Strictly greater, so among lines of equal size the first one takes the remainder.
            if (a > (b < Money() ? -b : b))
                largest = i;
        }
    }
    if (local == Money())
        return true;
    if (accMoneyRound(local) != Money() || largest < 0)
        return false;
    Items(largest)->BookRemainder(-local);
    return true;
}

bool TEntryDetails::MyValidateAfter()
{
    if (Count() == 1) {
        NotifyParentDoc(AccErrOneSideEntry, {});
        return false;
    }
    // The order matters: the remainder is booked once the entry balances in its own currency, and
    // the account groups are searched afterwards because they compare local amounts exactly.
    if (!CheckSum() || !BookRoundingDifference()) {
        NotifyParentDoc(AccErrNotBalanced, {});
        return false;
    }
    if (!AnalyzeAccountsGroups()) {
        NotifyParentDoc(AccErrUnknown, {});
        return false;
    }
    return true;
}

namespace {

Money accLineValue(TEntryDetails *D, int i)
{
    return D->Items(i)->ValueL();
}

bool accSameNature(Money a, Money b)
{
    // Signs only: the product of two amounts may not fit.
    return (a > Money() && b > Money()) || (a < Money() && b < Money());
}

} // namespace

// For an entry with one line on the given side, that line's account is the opposite of all the
// others. With credit 100 on account 10 and debits 60 and 40, both debit lines get 10. The single
// line faces several accounts and gets 0.
void TEntryDetails::ApplyOnlyOne(int Sign)
{
    int first = -1;
    for (int i = 0; i < Count(); ++i) {
        const Money v = accLineValue(this, i);
        if ((Sign < 0 && v < Money()) || (Sign > 0 && v > Money())) {
            first = i;
            break;
        }
    }
    if (first < 0)
        return;
    const int acc = int(Items(first)->AccId());
    for (int i = 0; i < Count(); ++i)
        if (i != first)
            Items(i)->SetOtherAcc(acc);
    Items(first)->SetOtherAcc(0);
}

// Looks for runs of lines of one sign that the next line of the other sign closes exactly. For 60,
// 40, -100, 30, -30 the first two lines get the account of the third, and the fourth that of the
// fifth. The closing line keeps the mark it had. A run that does not close is left as it is, and
// the search goes on from the line that ended it.
void TEntryDetails::AnalyzeRang(int s)
{
    const int last = Count() - 1;
    while (s < last) {
        Money sum = accLineValue(this, s);
        int q = s;
        for (int k = s + 1; k <= last; ++k) {
            q = k;
            if (!accSameNature(accLineValue(this, k), accLineValue(this, s)))
                break;
            sum += accLineValue(this, k);
        }
        // If the run reached the last line without a change of sign, q is part of the sum and has
        // the same sign, so the total cannot be zero.
        if (accLineValue(this, q) + sum != Money()) {
            // The run does not close on line q: look again from q.
            if (q == s)
                return;
            s = q;
            continue;
        }
        const int acc = int(Items(q)->AccId());
        for (int i = s; i < q; ++i)
            Items(i)->SetOtherAcc(acc);
        s = q + 1;
    }
}

// Fills OtherAcc, the opposite account of a line. Two lines point at each other; otherwise a line
// starts at -1 for not determined, and ApplyOnlyOne or AnalyzeRang replaces that where the answer
// is clear. Fewer than two lines, or a line whose local value is zero, gives false.
bool TEntryDetails::AnalyzeAccountsGroups()
{
    if (Count() < 2)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (accLineValue(this, i) == Money())
            return false;
    if (Count() == 2) {
        Items(0)->SetOtherAcc(int(Items(1)->AccId()));
        Items(1)->SetOtherAcc(int(Items(0)->AccId()));
        return true;
    }
    int debit = 0, credit = 0;
    for (int i = 0; i < Count(); ++i) {
        Items(i)->SetOtherAcc(-1);
        // Zero lines were refused above, so the else branch counts positive amounts and nothing
        // else.
        if (accLineValue(this, i) < Money())
            ++debit;
        else
            ++credit;
    }
    if (debit == 1)
        ApplyOnlyOne(-1);
    if (credit == 1)
        ApplyOnlyOne(1);
    TAccDoc *d = AccDoc();
    if (d && d->AnalyzeEntry())
        AnalyzeRang(0);
    return true;
}

// Adds the rows of a select after the lines already present. The select must give the six columns
// of GetLoadSql in the same order, with fixed values where the source table has none.
bool TEntryDetails::AppendAsNew(const QString &Sql)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(Sql);
    if (!rs)
        return false;
    for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
        auto *line = static_cast<TEntryDetItem *>(Insert(-1));
        if (!line)
            return false;
        line->LoadFromRecordSet(rs.get());
        // Saved as a new line of this entry.
        line->SetDbId(0);
        line->SetOtherAcc(0);
        // Loading a row clears its modified mark, but these rows exist in memory alone and must be
        // saved.
        line->ChildModified(true);
    }
    ResetItemsOrder();
    return true;
}

bool TEntryDetails::LoadFromTemplate(quint32 TemplateId)
{
    return AppendAsNew(QStringLiteral("SELECT 0, AccountId, Discrip, ValueL, 0, '' FROM acc_templates_det WHERE "
                                      "eTmpId=%1 ORDER BY OrderIdx")
                           .arg(TemplateId));
}

// Copies the stored rows inside the database, so changes not yet saved would be missed;
// TAccDoc::SaveToTemplate saves the entry first.
bool TEntryDetails::SaveToTemplate(quint32 TemplateId)
{
    TAccDoc *d = AccDoc();
    if (!d)
        return false;
    return ExecuteSimpleQuery(QStringLiteral("INSERT INTO acc_templates_det(eTmpId, AccountId, Discrip, ValueL, "
                                             "OrderIdx) SELECT %1, AccountId, Discrip, ValueL, OrderIdx FROM "
                                             "acc_entry_det WHERE DocId=%2")
                                  .arg(QString::number(TemplateId), QString::number(d->DocId())))
           >= 0;
}

// Makes an opening line for accounts with an order code that starts with 01 and is longer than
// four characters, without sub-accounts and with a PrevFund other than zero.
bool TEntryDetails::LoadStartUp()
{
    return AppendAsNew(QStringLiteral("SELECT 0, AccountId, '<-0>', PrevFund, 0, '' FROM acc_dalil WHERE  (OrderCode "
                                      "LIKE '01%') AND (SubCount=0) AND (LENGTH(OrderCode) > 4)  AND (PrevFund<>0) "));
}

std::unique_ptr<TCollectionDocChild> TEntryDetailsStart::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TEntryDetItemStart>(this, Values);
}

// ---- TEntryCostCenters -------------------------------------------------------------------

TEntryCostCenters::TEntryCostCenters(TDoc *Doc) : TCollectionDocComponent(Doc) {}

TAccDoc *TEntryCostCenters::AccDoc() const
{
    return dynamic_cast<TAccDoc *>(FDoc);
}

bool TEntryCostCenters::GetLoadSql(QString &Sql, qint64 DocId)
{
    // DetCounter stands at column 4, where TEntryCostCenter looks for the key of its entry line.
    // The order by OrderIdx within a line gives the rows their stored sequence.
    Sql = QStringLiteral("SELECT CostCounter, CostId, Discrip, ValueL, DetCounter, '' FROM acc_entry_det_cc WHERE "
                         "DocId=%1  ORDER BY DetCounter, OrderIdx")
              .arg(DocId);
    return true;
}

std::unique_ptr<TCollectionDocChild> TEntryCostCenters::GetItemClass(const QVariantList &Values)
{
    return std::make_unique<TEntryCostCenter>(this, Values);
}

bool TEntryCostCenters::MySaveDeletedItems()
{
    const QString keys = accKeyList(FDelList);
    if (keys.isEmpty())
        return true;
    const QString sql = MakeDeleteSql(QStringLiteral("acc_entry_det_cc"),
                                      QStringLiteral("CostCounter IN (") + keys + QStringLiteral(")"));
    return ExecuteSimpleQuery(sql) >= 0;
}

void TEntryCostCenters::InternalChildAction(TDocCompAction Action, TDocChild *Child)
{
    // The entry line's list holds a plain pointer to this row, so it has to drop it before the
    // base goes on with the removal.
    if (Action == dcaChildRemove)
        if (auto *cc = dynamic_cast<TEntryCostCenter *>(Child); cc && cc->DetItem())
            cc->DetItem()->CostCenters().Forget(cc);
    TCollectionDocComponent::InternalChildAction(Action, Child);
}

void TEntryCostCenters::RemoveOfDetItem(TEntryDetItem *DetItem)
{
    // Counts down, because Remove shifts the rows behind the one taken out.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->DetItem() == DetItem) {
            // The entry line is going: its list need not hear of it.
            Items(i)->SetDetItem(nullptr);
            Remove(i);
        }
}

bool TEntryCostCenters::DoValidate()
{
    // An empty last row is dropped before the checks; an empty row elsewhere is still reported as
    // an error.
    if (Count() > 0 && Items(Count() - 1)->AccId() == 0)
        Remove(Count() - 1);
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->Validate())
            return false;
    if (Count() > 0)
        return true;
    // WarnForCC matters just when the entry has no cost centres at all: 0 accepts that, 2 refuses
    // it, and another value asks the user, where an answer other than yes stops the validation.
    const int warn = accSettingInt(QStringLiteral("WarnForCC"), 0);
    if (warn == 0)
        return true;
    if (warn == 2) {
        NotifyParentDoc(AccErrNoCostCenters, {});
        return false;
    }
    const TConfirmResult r = ConfirmParentDoc(AccErrAskNoCostCenters, false, {});
    return r == crYes || r == crYesAll;
}

// ---- TAccDoc -----------------------------------------------------------------------------

TAccDoc::TAccDoc(TModule *Module, qint16 DocType) : TCustomDoc(Module, DocType) {}

TAccDoc::~TAccDoc()
{
    // Cost-centre lines point at entry lines: they go first.
    if (FCenters)
        FCenters->DropAll();
}

std::unique_ptr<TDocType> TAccDoc::GetDocTypeClass(qint16 DocType)
{
    return TDocType::MakeLoaded<TDocTypeDataAcc>(this, DocType);
}

std::unique_ptr<TDocBasic> TAccDoc::GetBasicDataClass()
{
    return std::make_unique<TAccDocBasicData>(this);
}

TEntryDetails *TAccDoc::CreateEntryDetails()
{
    return AddComponent<TEntryDetails>();
}

void TAccDoc::CreateComponents()
{
    TCustomDoc::CreateComponents();
    FAnalyzeEntry = true;
    // The entry row, the lines and the cost centres are added in the order their keys depend on
    // each other; keep it when adding a component.
    FEntry = AddComponent<TAccEntryData>();
    FDetails = CreateEntryDetails();
    FCenters = AddComponent<TEntryCostCenters>();
}

TDocComponent *TAccDoc::GetDetails()
{
    return FDetails;
}

void TAccDoc::CreateAttachments()
{
    auto c = std::make_unique<TAccDocAttachments>(this);
    c->Initialize();
    FAttachments = AddComponent(std::move(c));
}

bool TAccDoc::UseAttachments()
{
    return FDocHelper && FDocHelper->IsSet(QStringLiteral("EnableFtp"));
}

void TAccDoc::LoadTypeDataProps()
{
    TCustomDoc::LoadTypeDataProps();
    FDocOptions.ShowNotes = true;
    FDocOptions.ShowFlags = true;
    FDocOptions.ShowPaperNo = true;
}

bool TAccDoc::CanNotModifyCC()
{
    return Data() && Data()->Posted() && accSetting(QStringLiteral("UpdatePostedCC")) == QLatin1String("1");
}

void TAccDoc::ClearAllCostCenters()
{
    if (!FCenters || !FDetails)
        return;
    for (int i = FCenters->Count() - 1; i >= 0; --i) {
        // With the link cut, the removal does not call Forget on the entry line's list.
        FCenters->Items(i)->SetDetItem(nullptr);
        FCenters->Remove(i);
    }
    // Those lists still hold pointers to the removed rows, so they are marked for a fresh load
    // before anyone reads them.
    for (int i = 0; i < FDetails->Count(); ++i)
        FDetails->Items(i)->CostCenters().SetNotLoaded();
}

// Replaces all distributions of the entry by one cost centre that takes each line's full value. Id
// 0 just clears them, as UseOneCostCenter ignores it.
void TAccDoc::UseCostCenter(quint32 CostId)
{
    ClearAllCostCenters();
    if (!FDetails)
        return;
    for (int i = 0; i < FDetails->Count(); ++i)
        FDetails->Items(i)->UseOneCostCenter(CostId);
}

bool TAccDoc::SaveCostCentersOnly()
{
    // The entry must already be stored, since the cost-centre rows refer to its keys, and there
    // must be a change to write.
    if (DocId() == 0 || CanNotModifyCC() || !FCenters || !FCenters->Modified())
        return false;
    bool ok = false;
    {
        // The braces end the transaction guard before the flags are reset and the module is told,
        // so listeners act after the commit.
        TTransactionGuard trans(GetDbEngine());
        ok = trans.Ok() && FCenters->Save();
        ok = ok && trans.Commit();
    }
    if (!ok)
        return false;
    // The modified marks are cleared after a successful commit, so a failed save can be tried
    // again.
    FModified = false;
    FCenters->ResetModified();
    if (FModule)
        FModule->DocNotifyAction(this, dcaSave);
    return true;
}

bool TAccDoc::NewFromTemplate(quint32 TemplateId)
{
    return New() && FDetails && FDetails->LoadFromTemplate(TemplateId);
}

bool TAccDoc::SaveToTemplate(quint32 TemplateId)
{
    // The template is copied from the stored rows, so pending changes are saved first; if that
    // fails no template lines are written.
    if (Modified() && !Save())
        return false;
    return FDetails && FDetails->SaveToTemplate(TemplateId);
}

bool TAccDoc::SaveToNewTemplate(const QString &Code, const QString &NameA, const QString &NameL)
{
    const quint32 id = AddEntryTemplate(GetDbEngine(), Code, NameA, NameL, FEntry->EntryTypeId(), FEntry->CurrencyId(),
                                        FEntry->Factor());
    if (id == 0)
        return false;
    SaveToTemplate(id);
    return true;
}

std::unique_ptr<TDocType> TAccDocStart::GetDocTypeClass(qint16 DocType)
{
    return TDocType::MakeLoaded<TDocTypeDataAccStart>(this, DocType);
}

// Replaces the details component made by the base, so the opening entry's lines are created as
// TEntryDetItemStart.
TEntryDetails *TAccDocStart::CreateEntryDetails()
{
    return AddComponent<TEntryDetailsStart>();
}
