/*
 * Keeps the amounts a sale or purchase document carries beside its lines: taxes, deductions,
 * additions and payments, each kind in its own table. A loaded list starts with an entry for each
 * row of its master list, and the stored rows are laid over these by master id. A changed entry
 * marks itself and its list, and the list then tells the header unless it is loading or its
 * notices are off. The base list loads, saves, copies and edits through a draft; the derived lists
 * supply the entry class, the columns and the header handler to call.
 */
#include "trade/SalePurchDocList.h"

#include <QVariant>
#include <algorithm>
#include <stdexcept>

#include "documents/PaymentData.h"
#include "foundation/DbObject.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"
#include "trade/PurchSalesData.h"
#include "trade/TradeMoney.h"
#include "trade/TradeSql.h"

using namespace trademoney;

// ---- TSalePurchDocListItem -------------------------------------------------------------------

TSalePurchDocListItem::TSalePurchDocListItem(TSalePurchDocList *List) : FOwner(List) {}

TSalePurchDocListItem::TSalePurchDocListItem(TSalePurchDocList *List, quint32 Id) : FOwner(List), FItemId(Id) {}

// The value is set directly, so building an entry marks nothing as modified and sends no notice.
TSalePurchDocListItem::TSalePurchDocListItem(TSalePurchDocList *List, Money Value, quint32 Id)
    : FOwner(List), FItemId(Id), FValue(Value)
{
}

// Marks the entry for the next Save and passes the change to its list, which decides whether the
// header hears of it. An entry without a list only marks itself.
void TSalePurchDocListItem::Changed()
{
    FModified = true;
    if (FOwner)
        FOwner->ChildChanged(this);
}

void TSalePurchDocListItem::SetValue(Money Value)
{
    // Setting the value already held is no change: without this test the header would be told, and
    // the row written again, for nothing.
    if (Value == FValue)
        return;
    FValue = Value;
    Changed();
}

// Makes the entry blank, without its master id and its row id, and tells nobody. The owning list
// stays as it is.
void TSalePurchDocListItem::Reset()
{
    FModified = false;
    FDbId = 0;
    FItemId = 0;
    FValue = Money();
    FCurrencyId = 1;
    // A factor of exactly 1: the raw form of a Money counts in units of 1/Scale.
    FFactor = Money::fromRaw(Money::Scale);
}

// Copies the row id and the modified flag with the values, so an entry that went through the edit
// draft still updates its own row. FOwner is left alone: the copy goes on reporting to the list
// that created it.
void TSalePurchDocListItem::DoCopy(const TSalePurchDocListItem *Source)
{
    if (!Source)
        return;
    FModified = Source->FModified;
    FDbId = Source->FDbId;
    FItemId = Source->FItemId;
    FValue = Source->FValue;
    FCurrencyId = Source->FCurrencyId;
    FFactor = Source->FFactor;
}

// Reads the cells by position, so each list's DbNames must begin with the row id, the master id
// and the value. The entry ends unmodified, which lets Save skip it until something changes.
void TSalePurchDocListItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    FDbId = TradeCellInt(Rs, 0);
    FItemId = quint32(TradeCellInt(Rs, 1));
    FValue = TradeCellMoney(Rs, 2);
    FModified = false;
}

// The value times the entry's currency factor: 100 at a factor of 3.75 gives 375.
Money TSalePurchDocListItem::ValueLocal() const
{
    return Mul(GetValue(), FFactor);
}

// Looked up again on each call and not held here. Null when there is no list, no master list or no
// row of that id; Code and Name then give an empty text.
TBiRecord *TSalePurchDocListItem::Master() const
{
    TCacheList *l = FOwner ? FOwner->CacheList() : nullptr;
    return l ? l->ItemById(FItemId) : nullptr;
}

QString TSalePurchDocListItem::Code() const
{
    TBiRecord *m = Master();
    return m ? m->GetCode() : QString();
}

QString TSalePurchDocListItem::Name(TLangOption Lang) const
{
    TBiRecord *m = Master();
    return m ? m->GetAL(Lang) : QString();
}

// ---- taxes, additions, deductions ------------------------------------------------------------

void TDocTaxAddCutItem::SetValue(Money Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    // For a percentage type the value given is the percentage and the amount is worked out from
    // it. FPerc has to be set before CalcValue, which reads it. With an items total of 200, a
    // value of 5 on a vtInvTotal entry gives FPerc 5 and FValueCalc 10.
    if (FValueType != vtFixed) {
        FPerc = Value;
        FValueCalc = CalcValue();
    } else {
        FPerc = Money();
        FValueCalc = Value;
    }
    Changed();
}

// Turns the entry into a fixed one whatever its type was, so later changes of the header's totals
// no longer alter its amount.
void TDocTaxAddCutItem::SetFixedAmount(Money Value)
{
    // The type is tested too: an entry of 5 percent given the fixed amount 5 holds the same FValue
    // but must still change.
    if (FValueType == vtFixed && FValue == Value && FValueCalc == Value)
        return;
    FValueType = vtFixed;
    FPerc = Money();
    FValue = Value;
    FValueCalc = Value;
    Changed();
}

// Brings a percentage entry's amount up to date with the header's totals. The percentage stays as
// it is, and an amount that comes out the same leaves the entry unmodified, so Save does not
// rewrite its row.
void TDocTaxAddCutItem::ReCalcValue()
{
    if (FValueType == vtFixed)
        return;
    // The held value again: its amount from the header's totals of now.
    const Money calc = CalcValue();
    if (calc == FValueCalc)
        return;
    FValueCalc = calc;
    Changed();
}

void TDocTaxAddCutItem::Reset()
{
    TSalePurchDocListItem::Reset();
    FValueType = vtFixed;
    FPerc = Money();
    FIsSystem = false;
    FValueCalc = Money();
}

void TDocTaxAddCutItem::DoCopy(const TSalePurchDocListItem *Source)
{
    TSalePurchDocListItem::DoCopy(Source);
    // A source of another kind gives only the base fields; the type, percentage and system flag
    // here then stay as they were.
    if (auto *s = dynamic_cast<const TDocTaxAddCutItem *>(Source)) {
        FValueType = s->FValueType;
        FPerc = s->FPerc;
        FIsSystem = s->FIsSystem;
        FValueCalc = s->FValueCalc;
    }
}

void TDocTaxAddCutItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TSalePurchDocListItem::LoadFromRecordSet(Rs);
    FValueType = TDocAddCutValueType(TradeCellInt(Rs, 3));
    FPerc = TradeCellMoney(Rs, 4);
    FIsSystem = TradeCellInt(Rs, 5) != 0;
    // The stored amount is kept as it was saved and not worked out again on loading. For a
    // percentage type FValue then takes the percentage, as SetValue leaves it: a row with amount
    // 12.50 and percentage 5 loads as FValueCalc 12.50 and FValue 5.
    FValueCalc = FValue;
    if (FValueType != vtFixed)
        FValue = FPerc;
}

// The value type's number serves as the id in the header list's table of calculation types. Null
// when there is no such table or row.
TBiRecord *TDocBaseItem::GetCalcType() const
{
    TCacheList *types = TradeCachedList(FOwner ? FOwner->CalcTypesKey() : 0);
    return types ? types->ItemById(quint32(FValueType)) : nullptr;
}

// Takes the type and the system flag from the master row, not an amount. A null master, or one of
// another class, changes nothing.
void TDocCutItem::TakeDefaults(TBiRecord *Master)
{
    if (auto *m = dynamic_cast<TAddCutCacheItem *>(Master)) {
        FValueType = m->ValueType();
        FIsSystem = m->IsSystem();
    }
}

namespace {

// A percentage of the header's items total (type 1) or items net (type 2); any other type
// is the held value.
Money percentOfTotals(const TSalePurchDocList *List, TDocAddCutValueType Type, Money Perc, Money Held)
{
    TPurchSalesData *h = List ? List->Owner() : nullptr;
    if (!h)
        return Held;
    // An amount of money, to the currency's digits: the document's amount due is booked
    // and paid as the invoice prints it, not with fractions of a cent.
    switch (Type) {
    // The percentage is taken first and the result rounded once: 5 percent of 199.99 is 9.9995,
    // which becomes 10.00 in a currency of two digits.
    case vtInvTotal: return CurRound(Percent(h->ItemsTotal(), Perc));
    case vtInvNet: return CurRound(Percent(h->ItemsNet(), Perc));
    default: return Held;
    }
}

} // namespace

Money TDocDeduction::CalcValue() const
{
    return percentOfTotals(FOwner, FValueType, FPerc, FValue);
}

void TDocAddItem::TakeDefaults(TBiRecord *Master)
{
    if (auto *m = dynamic_cast<TAddCutCacheItem *>(Master)) {
        FValueType = m->ValueType();
        FIsSystem = m->IsSystem();
    }
    // Asked apart from the cast above, because the owner type is known only to the master rows of
    // additions.
    if (auto *a = dynamic_cast<TAddCacheItem *>(Master))
        FOwnerType = quint8(a->OwnerType());
}

void TDocAddItem::DoCopy(const TSalePurchDocListItem *Source)
{
    TDocBaseItem::DoCopy(Source);
    if (auto *s = dynamic_cast<const TDocAddItem *>(Source))
        FOwnerType = s->FOwnerType;
}

void TDocAddItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TDocBaseItem::LoadFromRecordSet(Rs);
    // Cell 6 is OwnerType, the column that TDocAdditions::DbNames has beyond those of taxes and
    // deductions.
    FOwnerType = quint8(TradeCellInt(Rs, 6));
}

void TDocAddItem::Reset()
{
    TDocBaseItem::Reset();
    FOwnerType = aot_Account;
}

Money TDocAddition::CalcValue() const
{
    return percentOfTotals(FOwner, FValueType, FPerc, FValue);
}

// ---- payments ------------------------------------------------------------------------------

void TDocPaymentItem::Reset()
{
    TSalePurchDocListItem::Reset();
    FExplain.clear();
}

void TDocPaymentItem::DoCopy(const TSalePurchDocListItem *Source)
{
    TSalePurchDocListItem::DoCopy(Source);
    if (auto *s = dynamic_cast<const TDocPaymentItem *>(Source))
        FExplain = s->FExplain;
}

void TDocPaymentItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TSalePurchDocListItem::LoadFromRecordSet(Rs);
    // Cell 5, ValueF, is passed over: it is the value times the factor, which ValueLocal works out
    // from the two cells that are read.
    FCurrencyId = int(TradeCellInt(Rs, 3));
    FFactor = TradeCellMoney(Rs, 4);
    FExplain = TBiRecord::CellText(Rs, 6);
}

void TDocPaymentItem::SetExplain(const QString &Value)
{
    if (Value == FExplain)
        return;
    FExplain = Value;
    Changed();
}

// Keeps the entered number and changes only what it is worth: 100 moved from factor 1 to factor
// 3.75 stays 100, while ValueLocal goes from 100 to 375.
void TDocPaymentItem::ChangeCurrency(int Id, Money Factor)
{
    if (Id == FCurrencyId && Factor == FFactor)
        return;
    FCurrencyId = Id;
    FFactor = Factor;
    // The value is cleared and set again because SetValue ignores a value equal to the one held. A
    // zero value would be ignored even so, hence the direct call of Changed. Either way the change
    // is reported once.
    const Money v = FValue;
    FValue = Money();
    if (v == Money())
        Changed();
    else
        SetValue(v);
}

// ---- TSalePurchDocList -----------------------------------------------------------------------

TSalePurchDocList::TSalePurchDocList(TPurchSalesData *Owner) : FOwner(Owner) {}

TSalePurchDocList::~TSalePurchDocList() = default;

// The header itself is the database object. A list without a header has none, and its Load and
// Save return false.
TDbObject *TSalePurchDocList::Db() const
{
    return FOwner;
}

// Destroys the entries, so pointers got from FindItemById or SetValueById are no longer valid. No
// stored row is deleted: Save only looks at the entries the list still holds.
void TSalePurchDocList::Clear()
{
    FItems.clear();
}

// Replaces the entries with one for each master row, at the master's default type. The list ends
// marked as modified; callers that only prepare a list, such as LoadFromRecordSet and
// StartEditMode, set the flag again afterwards.
void TSalePurchDocList::LoadFromCache()
{
    Clear();
    if (!FCacheList)
        return;
    FCacheList->EnsureLoaded();
    for (int i = 0; i < FCacheList->Count(); ++i)
        if (TBiRecord *m = FCacheList->GetItems(i))
            FindItemById(m->GetId(), true);
    // The entries were just added in the master list's order, so entry i is paired with master row
    // i. This holds as long as the loop above skipped no null row and met no id twice.
    for (int i = 0; i < Count() && i < FCacheList->Count(); ++i)
        if (Items(i)->DbId() == 0)
            Items(i)->TakeDefaults(FCacheList->GetItems(i));
    FModified = true;
}

int TSalePurchDocList::IndexOfId(quint32 Id) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Id() == Id)
            return i;
    return -1;
}

// Finds the first entry of the id, or with Create appends an empty one, which by itself does not
// mark the list as modified. The list keeps ownership; the pointer survives later additions, since
// the vector holds pointers to the entries, but not Clear.
TSalePurchDocListItem *TSalePurchDocList::FindItemById(quint32 Id, bool Create)
{
    const int i = IndexOfId(Id);
    if (i >= 0)
        return Items(i);
    if (!Create)
        return nullptr;
    FItems.push_back(CreateItem(Id));
    return FItems.back().get();
}

// Creates the entry when the id has none. The value goes through the entry's SetValue, so on a
// percentage entry it is taken as the percentage.
TSalePurchDocListItem *TSalePurchDocList::SetValueById(quint32 Id, Money Value)
{
    TSalePurchDocListItem *item = FindItemById(Id, true);
    item->SetValue(Value);
    return item;
}

// An id without an entry counts as 0.
Money TSalePurchDocList::ItemValueById(quint32 Id) const
{
    const int i = IndexOfId(Id);
    return i >= 0 ? Items(i)->Value() : Money();
}

Money TSalePurchDocList::Sum() const
{
    Money s;
    for (const auto &e : FItems)
        s += e->Value();
    return s;
}

Money TSalePurchDocList::SumNotIds(std::initializer_list<quint32> Ids) const
{
    Money s;
    for (const auto &e : FItems)
        if (std::find(Ids.begin(), Ids.end(), e->Id()) == Ids.end())
            s += e->Value();
    return s;
}

void TSalePurchDocList::Reset()
{
    for (auto &e : FItems)
        e->Reset();
    FModified = false;
}

// Makes the next Save insert each entry that is not zero as a new row under the document id it is
// given. The rows the entries came from are neither updated nor deleted, because their ids are
// forgotten here.
void TSalePurchDocList::ForceModified()
{
    for (auto &e : FItems) {
        if (e->DbId() > 0) {
            e->SetDbId(0);
        }
        e->SetModified(true);
    }
    FModified = true;
}

// The draft is made once and reused. NewList gives it the same class and header as this list, so
// its percentages are worked out from the same totals.
TSalePurchDocList *TSalePurchDocList::GetEditList()
{
    if (!FEditList) {
        FEditList = NewList();
        FEditList->SetCacheList(FCacheList);
    }
    return FEditList.get();
}

void TSalePurchDocList::StartEditMode()
{
    // Entries made from the master list only to have something to edit change nothing of
    // the document yet.
    if (Count() == 0) {
        const bool modified = FModified;
        LoadFromCache();
        FModified = modified;
    }
    TSalePurchDocList *edit = GetEditList();
    // The copy is the user's draft: its changes reach the header only through EndEditMode,
    // so a cancelled dialog leaves the document's totals and modified state alone.
    edit->TellParentOnChildNotify = false;
    edit->IsLoading = true;
    // This also drops what an earlier edit left in the draft. The entries are then overlaid by id,
    // and one whose master row is gone is added, so it is not lost when the draft is copied back.
    edit->LoadFromCache();
    for (const auto &e : FItems)
        if (TSalePurchDocListItem *t = edit->FindItemById(e->Id(), true))
            t->DoCopy(e.get());
    // Filling the draft marked it as modified; cleared here, the flag shows only what the user
    // changes, which is what EndEditMode tests.
    edit->FModified = false;
    edit->IsLoading = false;
}

void TSalePurchDocList::EndEditMode(bool Accepted)
{
    if (!Accepted || !FEditList || !FEditList->Modified())
        return;
    // Copying sets the fields directly and sends no notice, so the header is told once, after all
    // the entries are in place.
    CopyFrom(FEditList.get());
    NotifyOwner();
}

void TSalePurchDocList::CopyFrom(const TSalePurchDocList *Source)
{
    DoCopy(Source, this);
}

void TSalePurchDocList::DoCopy(const TSalePurchDocList *Source, TSalePurchDocList *Target)
{
    // A list copied onto itself would be emptied by Clear before it was read.
    if (!Source || !Target || Source == Target)
        return;
    const bool loading = Target->IsLoading;
    Target->IsLoading = true;
    Target->Clear();
    Target->FModified = Source->FModified;
    for (const auto &e : Source->FItems) {
        // Created by the target, so that the entry belongs to it and reports its changes there and
        // not to the source.
        std::unique_ptr<TSalePurchDocListItem> c = Target->CreateItem(e->Id());
        c->DoCopy(e.get());
        Target->FItems.push_back(std::move(c));
    }
    Target->IsLoading = loading;
}

void TSalePurchDocList::ChildChanged(TSalePurchDocListItem *Item)
{
    Q_UNUSED(Item);
    // Set even while loading or with notices off. Code that fills a list through its entries must
    // therefore put the flag right when it is done.
    FModified = true;
    if (!IsLoading && TellParentOnChildNotify)
        NotifyOwner();
}

bool TSalePurchDocList::Load(qint64 DocId)
{
    TDbObject *db = Db();
    if (!db)
        return false;
    QString table, columns, flags;
    DbNames(table, columns, flags);
    const QString sql = SFormat(QStringLiteral("SELECT $Flds FROM $t WHERE (DocId=$DocId)"),
                                QStringLiteral("$Flds,$t,$DocId"), {SqlRaw(columns), SqlIdent(table), DocId});
    std::unique_ptr<TAbstractRecordSet> rs = db->CreateRecordSet(sql);
    if (!rs) {
        // A failed query leaves the list marked as modified, with the entries it had before.
        FModified = true;
        return false;
    }
    return LoadFromRecordSet(rs.get());
}

// Starts from the master list, so items without a stored row are present with their defaults. A
// stored row whose master is gone still gets an entry. A null record set leaves just the defaults
// and counts as success.
bool TSalePurchDocList::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    const bool loading = IsLoading;
    IsLoading = true;
    LoadFromCache();
    bool ok = true;
    for (qint64 r = 0; Rs && r < Rs->RowCount(); ++r) {
        if (!Rs->MoveTo(r)) {
            ok = false;
            break;
        }
        TSalePurchDocListItem *e = FindItemById(quint32(TradeCellInt(Rs, 1)), true);
        e->LoadFromRecordSet(Rs);
    }
    IsLoading = loading;
    // LoadFromCache set the flag, so a complete load has to clear it. When a row could not be
    // reached, the list stays marked as modified.
    FModified = !ok;
    return ok;
}

// Writes each entry by its row id and its value: with a row, update it, or delete it when the
// value is 0; without one, insert it, or do nothing when the value is 0. It stops at the first
// failure and returns false.
bool TSalePurchDocList::Save(qint64 DocId)
{
    // Entries with a row that did not change are skipped below, so a list whose flag was
    // cleared still writes the values a new document was given (its default deductions).
    TDbObject *db = Db();
    if (!db)
        return false;
    QString table, columns, flags;
    DbNames(table, columns, flags);
    for (int i = 0; i < Count(); ++i) {
        TSalePurchDocListItem *e = Items(i);
        if (e->DbId() > 0 && !e->Modified())
            continue;
        const bool zero = e->Value() == Money();
        const QString cond = QStringLiteral("(Idx=%1)").arg(e->DbId());
        if (e->DbId() > 0) {
            // An entry set back to 0 loses its row.
            const QString sql = zero ? MakeDeleteSql(table, cond)
                                     : MakeUpdateSql(table, columns, flags, cond, MakeValuesArray(i));
            if (db->ExecuteSimpleQuery(sql) < 0)
                return false;
            if (zero)
                e->SetDbId(0);
            continue;
        }
        if (zero)
            continue;
        TConstArray values = MakeValuesArray(i);
        // DocId goes last, matching the column and the flag appended to the lists below. Updates
        // leave it out: a row never moves to another document here.
        values.push_back(DocId);
        bool ok = false;
        quint32 newId = 0;
        db->CheckInsertResult(MakeInsertSql(table, columns + QStringLiteral(",DocId"), flags + QStringLiteral(",0"),
                                            values),
                              ok, newId);
        if (!ok || newId == 0)
            return false;
        // With the new id held, a second Save updates this row and does not insert it again.
        e->SetDbId(newId);
    }
    // The flags are cleared only when everything was written; after an early return the changed
    // entries are still marked.
    for (auto &e : FItems)
        e->SetModified(false);
    FModified = false;
    return true;
}

// ---- the deductions and additions ------------------------------------------------------------

void TDocBaseList::OnDocTotalChange()
{
    // The recalculated entries mark the list as modified but do not call the header, so the caller
    // has to take up the new sums itself. The former setting is put back, not simply true, because
    // an edit draft keeps its notices off.
    const bool tell = TellParentOnChildNotify;
    TellParentOnChildNotify = false;
    for (auto &e : FItems)
        if (auto *t = dynamic_cast<TDocTaxAddCutItem *>(e.get()))
            t->ReCalcValue();
    TellParentOnChildNotify = tell;
}

Money TDocAddListBase::GetSumOwnerType(TDocAddOwnerType Type) const
{
    Money s;
    for (const auto &e : FItems)
        if (auto *a = dynamic_cast<const TDocAddItem *>(e.get()); a && a->OwnerType() == Type)
            s += a->Value();
    return s;
}

TSalePurchDocListItem *TDocAddListBase::SetValueById(quint32 Id, Money Value)
{
    TSalePurchDocListItem *item = FindItemById(Id, true);
    // The owner type is set before the value, since setting the value may tell the header at once,
    // and GetSumOwnerType must by then count the addition under the right owner. Without a master
    // row the type stays as it was.
    if (auto *a = dynamic_cast<TDocAddItem *>(item))
        if (auto *m = dynamic_cast<TAddCacheItem *>(FCacheList ? FCacheList->ItemById(Id) : nullptr))
            a->SetOwnerType(m->OwnerType());
    item->SetValue(Value);
    return item;
}

namespace {

// Idx, master id, amount, value type, percent, system flag.
TConstArray taxAddCutValues(TSalePurchDocListItem *E)
{
    // The cast is unchecked: it relies on CreateItem of the three calling lists making only
    // entries of this kind.
    auto *t = static_cast<TDocTaxAddCutItem *>(E);
    return {E->DbId(), E->Id(), t->Value(), int(t->ValueType()), t->Perc(), t->IsSystem()};
}

} // namespace

std::unique_ptr<TSalePurchDocListItem> TDocTaxList::CreateItem(quint32 Id)
{
    return std::make_unique<TDocBaseItem>(this, Id);
}

void TDocTaxList::NotifyOwner()
{
    if (FOwner)
        FOwner->OnDocTaxesChange();
}

std::unique_ptr<TSalePurchDocList> TDocTaxList::NewList() const
{
    return std::make_unique<TDocTaxList>(FOwner);
}

void TDocTaxList::DbNames(QString &Table, QString &Columns, QString &Flags) const
{
    Table = QStringLiteral("docs_sales_taxes");
    Columns = QStringLiteral("Idx, TaxId, ItemValue, ValueFlag, ValuePerc, IsSystem");
    Flags = QStringLiteral("0,0,0,0,0,0");
}

TConstArray TDocTaxList::MakeValuesArray(int Index)
{
    return taxAddCutValues(Items(Index));
}

std::unique_ptr<TSalePurchDocListItem> TDocDeductions::CreateItem(quint32 Id)
{
    return std::make_unique<TDocDeduction>(this, Id);
}

void TDocDeductions::NotifyOwner()
{
    if (FOwner)
        FOwner->OnDocDeductionsChange();
}

std::unique_ptr<TSalePurchDocList> TDocDeductions::NewList() const
{
    return std::make_unique<TDocDeductions>(FOwner);
}

void TDocDeductions::DbNames(QString &Table, QString &Columns, QString &Flags) const
{
    Table = QStringLiteral("docs_sales_cuts");
    Columns = QStringLiteral("Idx, CutId, ItemValue, ValueFlag, ValuePerc, IsSystem");
    Flags = QStringLiteral("0,0,0,0,0,0");
}

TConstArray TDocDeductions::MakeValuesArray(int Index)
{
    return taxAddCutValues(Items(Index));
}

std::unique_ptr<TSalePurchDocListItem> TDocAdditions::CreateItem(quint32 Id)
{
    return std::make_unique<TDocAddition>(this, Id);
}

void TDocAdditions::NotifyOwner()
{
    if (FOwner)
        FOwner->OnDocAdditionsChange();
}

std::unique_ptr<TSalePurchDocList> TDocAdditions::NewList() const
{
    return std::make_unique<TDocAdditions>(FOwner);
}

void TDocAdditions::DbNames(QString &Table, QString &Columns, QString &Flags) const
{
    Table = QStringLiteral("docs_sales_adds");
    // The order here must match MakeValuesArray, which appends the owner type last, and the cells
    // read by the entries' LoadFromRecordSet.
    Columns = QStringLiteral("Idx, AddId, ItemValue, ValueFlag, ValuePerc, IsSystem, OwnerType");
    Flags = QStringLiteral("0,0,0,0,0,0,0");
}

TConstArray TDocAdditions::MakeValuesArray(int Index)
{
    TConstArray v = taxAddCutValues(Items(Index));
    v.push_back(int(static_cast<TDocAddItem *>(Items(Index))->OwnerType()));
    return v;
}

std::unique_ptr<TSalePurchDocListItem> TDocPayments::CreateItem(quint32 Id)
{
    return std::make_unique<TDocPaymentItem>(this, Id);
}

void TDocPayments::NotifyOwner()
{
    if (FOwner)
        FOwner->OnPayMents();
}

std::unique_ptr<TSalePurchDocList> TDocPayments::NewList() const
{
    return std::make_unique<TDocPayments>(FOwner);
}

void TDocPayments::DbNames(QString &Table, QString &Columns, QString &Flags) const
{
    Table = QStringLiteral("docs_sales_payments");
    Columns = QStringLiteral("Idx, PmId, ValueL, CurId, Factor, ValueF, Discrip ");
    // One flag for each column, in the same order; the single 1 stands at Discrip, the only text
    // among the values.
    Flags = QStringLiteral("0,0,0,0,0,0,1");
}

TConstArray TDocPayments::MakeValuesArray(int Index)
{
    auto *p = static_cast<TDocPaymentItem *>(Items(Index));
    return {p->DbId(), p->Id(), p->Value(), p->CurrencyId(), p->Factor(), p->ValueLocal(), p->Explain()};
}

// Sets the payments to 0 but keeps the entries, so that Save can delete the rows of those that had
// one.
void TDocPayments::ZeroPayments()
{
    for (auto &e : FItems)
        e->SetValue(Money());
}

void TDocPayments::DoSimplePaymentCash(Money Value)
{
    // Each entry that changes tells the header by itself. Going from 100 by card to 100 in cash
    // gives two notices, the first while the payments add up to 0.
    ZeroPayments();
    SetValueById(pmtCash, Value);
}

void TDocPayments::DoSimplePaymentNet(Money Value)
{
    ZeroPayments();
    SetValueById(pmtCards, Value);
}

void TDocPayments::DoSimplePayment2(Money Cash, Money Net)
{
    ZeroPayments();
    SetValueById(pmtCash, Cash);
    SetValueById(pmtCards, Net);
}

Money TDocPayments::GetPaidCash() const
{
    return ItemValueById(pmtCash);
}

Money TDocPayments::GetPaidCheck() const
{
    return ItemValueById(pmtCheck);
}

Money TDocPayments::GetPaidTransfare() const
{
    return ItemValueById(pmtTransfare);
}

Money TDocPayments::GetPaidNet() const
{
    return ItemValueById(pmtCards);
}

Money TDocPayments::GetPaidOther() const
{
    // Whatever is not in the four named kinds: with cash 50, cards 30 and 20 under another id,
    // this gives 20.
    return SumNotIds({pmtCash, pmtCards, pmtCheck, pmtTransfare});
}
