/*
 * Turns rows of the sales tables into cached records and answers lookups on them. The record
 * classes read their own columns by position, from index 4 on, after the base class has read the
 * common ones, so the field order in a list's SQL and the column numbers in LoadFromRecordSet must
 * change together. The worker lists run no SQL: they borrow records from the workers list and
 * refill themselves when its generation number has moved.
 */
#include "documents/SalesCacheLists.h"

#include "documents/DocHelper.h"
#include "documents/RecSetCells.h"
#include "foundation/SqlTemplates.h"

using reccells::cellBool;
using reccells::cellInt;
using reccells::cellMoney;

namespace {

// The select statement of a list over one table, every row in table order.
QString selectAll(const QString &Table, const QString &Fields)
{
    QString sql = MakeSelectSql(Table, Fields, QString(), QString()).trimmed();
    // The template closes its statement with ";", which is taken off here so that the text ends
    // like the hand-written statements of the other lists.
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

} // namespace

// ---- additions, deductions, taxes --------------------------------------------------------------

void TAddCutCacheItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    // ValueFlag is taken as the enum value with the same number: a stored 2 becomes vtInvNet. The
    // numbers of TDocAddCutValueType are therefore part of the table's format.
    FValueType = TDocAddCutValueType(cellInt(Rs, 4));
    FDefValue = cellMoney(Rs, 5);
    FIsSystem = cellBool(Rs, 6);
}

// A source of another class passes on just the fields the base class copies. A field added to this
// class must be added here too, or a reload that updates records in place would keep its old
// value.
void TAddCutCacheItem::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *a = dynamic_cast<const TAddCutCacheItem *>(Src)) {
        FValueType = a->FValueType;
        FDefValue = a->FDefValue;
        FIsSystem = a->FIsSystem;
    }
}

void TAddCacheItem::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCutCacheItem::LoadFromRecordSet(Rs);
    // Index 7 exists in the statement of TCacheListAdds; those for taxes and cuts end at index 6,
    // which is why their records are TCutCacheItem. A stored 1 reads back as aot_Supplier.
    FOwnerType = quint8(cellInt(Rs, 7));
}

void TAddCacheItem::CopyFields(const TAbstractBiNames *Src)
{
    TCutCacheItem::CopyFields(Src);
    if (auto *a = dynamic_cast<const TAddCacheItem *>(Src))
        FOwnerType = a->FOwnerType;
}

// ---- VAT slices -------------------------------------------------------------------------------------

Money TCacheVAT::CutPercent(Money Value)
{
    // Integer division cuts toward zero: whole hundredths stay.
    return Money::fromRaw(Value.raw() / 100 * 100);
}

void TCacheVAT::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    // The percent is cut before it is kept because ItemByPercent compares for equality. A stored
    // 15.125 has the raw value 151250, becomes 151200 and is then found as 15.12, not as 15.125.
    FPercent = CutPercent(cellMoney(Rs, 4));
    FUsedInSales = cellBool(Rs, 5);
    FUsedInPurchases = cellBool(Rs, 6);
    FReasonCode = CellText(Rs, 7);
    FReasonText = CellText(Rs, 8);
}

void TCacheVAT::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *v = dynamic_cast<const TCacheVAT *>(Src)) {
        FUsedInPurchases = v->FUsedInPurchases;
        FUsedInSales = v->FUsedInSales;
        FPercent = v->FPercent;
        // A reloaded list updates its records in place, so the reason goes along too.
        FReasonCode = v->FReasonCode;
        FReasonText = v->FReasonText;
    }
}

bool TCacheVAT::UsedInMainType(int MainType) const
{
    switch (MainType) {
    case 3: return FUsedInSales;
    case 4: return FUsedInPurchases;
    default: return false;
    }
}

// Slices with IsUsed other than 1 never enter the cache, so lookups by id, code or percent miss
// them and the GetData methods take their fallbacks. The field order must match the indexes 4 to 8
// read in TCacheVAT::LoadFromRecordSet.
std::unique_ptr<TAbstractRecordSet> TCacheListVAT::CreateLoadRecSet()
{
    return DocListRecSet(QStringLiteral("SELECT VatSlicId, VatSlicCode, VatSlicNameA, VatSlicNameL, VatSlicPercent, "
                                        "UsedInSales, UsedInPurchases, ReasonCode, ReasonText FROM glob_vat_slices  "
                                        "WHERE IsUsed=1 ORDER BY VatSlicPercent"));
}

// A null slice, which is what a failed cast in the callers gives, is refused under any flag.
bool TCacheListVAT::Admits(TCacheVAT *Vat, TVatListFillFlag Flag) const
{
    if (!Vat)
        return false;
    switch (Flag) {
    case vffSales: return Vat->UsedInSales();
    case vffPurchases: return Vat->UsedInPurchases();
    default: return true;
    }
}

void TCacheListVAT::FillList(TBiRecordList *List, TVatListFillFlag Flag)
{
    if (!List)
        return;
    CheckCount();
    // Clear runs under the ownership the list had until now. Ownership must be off before records
    // are added, since they stay the property of this cache and the list must not free them.
    List->Clear();
    List->SetOwnsObjects(false);
    for (TBiRecord *r : std::as_const(FItems))
        if (Admits(dynamic_cast<TCacheVAT *>(r), Flag))
            List->Add(r);
}

void TCacheListVAT::FillStrings(TBiRecordStrings *Strings, TLangOption Lang, TVatListFillFlag Flag)
{
    if (!Strings)
        return;
    TCacheList::FillStrings(*Strings, Lang, [this, Flag](TBiRecord *r) { return Admits(dynamic_cast<TCacheVAT *>(r), Flag); });
}

TCacheVAT *TCacheListVAT::ItemByPercent(Money Percent)
{
    CheckCount();
    // The statement sorts by percent alone, so among slices with the same percent the database's
    // row order decides which one is returned.
    for (TBiRecord *r : std::as_const(FItems))
        if (auto *v = dynamic_cast<TCacheVAT *>(r); v && v->Percent() == Percent)
            return v;
    return nullptr;
}

void TCacheListVAT::GetDataNoVat(quint32 &Id, Money &Percent)
{
    Id = 1;
    // Money::Scale is the raw value of 1, so this is -1: a marker outside the range of real rates,
    // set without looking into the cache.
    Percent = Money::fromRaw(-Money::Scale);
}

void TCacheListVAT::GetDataMixed(quint32 &Id, Money &Percent)
{
    Id = 2;
    Percent = Money::fromRaw(-2 * Money::Scale);
}

void TCacheListVAT::GetDataStandardVat(quint32 &Id, Money &Percent)
{
    Id = 3;
    // Id stays 3 even when the cache has no such slice; just the percent falls back, to the
    // helper's default VAT or to zero when there is no helper.
    if (auto *v = dynamic_cast<TCacheVAT *>(ItemById(3)))
        Percent = v->Percent();
    else
        Percent = FDocHelper ? FDocHelper->GetDefaultVat() : Money();
}

void TCacheListVAT::GetDataExport(quint32 &Id, Money &Percent)
{
    const QString code = FDocHelper ? FDocHelper->SettingValue(QStringLiteral("ExportVatCode")).trimmed() : QString();
    // A blank setting and a code that matches no cached slice both end in the standard choice, so
    // Id and Percent are set in either case.
    auto *v = code.isEmpty() ? nullptr : dynamic_cast<TCacheVAT *>(ItemByCode(code));
    if (!v) {
        GetDataStandardVat(Id, Percent);
        return;
    }
    Id = v->Id();
    Percent = v->Percent();
}

bool TCacheListVAT::Upgrade(TDbObject *Db)
{
    if (!Db)
        return false;
    // Column 1 of SHOW CREATE TABLE holds the create statement, in which the column name is
    // searched.
    const QVariant def = Db->GetValue(QStringLiteral("SHOW CREATE TABLE `glob_vat_slices`"), 1);
    if (def.isValid() && def.toString().contains(QLatin1String("ReasonCode")))
        return true;
    // Each column only when missing: a table that has one of the two still gets the other.
    return Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE `glob_vat_slices` ADD COLUMN IF NOT EXISTS `ReasonCode` "
                                                 "char(50) NOT NULL default '', ADD COLUMN IF NOT EXISTS `ReasonText` "
                                                 "char(80) NOT NULL default '' "))
           >= 0;
}

// ---- the lists of one statement ------------------------------------------------------------------

QString TCacheListTaxes::GetSql() const
{
    return selectAll(QStringLiteral("sal_inv_taxes"),
                     QStringLiteral("TaxId, TaxCode, TaxNameA, TaxNameL, ValueFlag, DefValue, IsSystem"));
}

QString TCacheListAdds::GetSql() const
{
    return selectAll(QStringLiteral("sal_inv_adds"),
                     QStringLiteral("AddId, AddCode, AddNameA, AddNameL, ValueFlag, DefValue, IsSystem, OwnerType"));
}

QString TCacheListCuts::GetSql() const
{
    return selectAll(QStringLiteral("sal_inv_cuts"),
                     QStringLiteral("CutId, CutCode, CutNameA, CutNameL, ValueFlag, DefValue, IsSystem"));
}

QString TCacheListPayType::GetSql() const
{
    return QStringLiteral("SELECT InvTypeId, InvTypeCode, InvTypeNameA, InvTypeNameL FROM sal_inv_pay_types");
}

QString TCacheListPrice::GetSql() const
{
    return QStringLiteral("SELECT PListId, PListCode, PListNameA, PListNameL FROM sal_price_lists");
}

QString TCacheListAddsTypes::GetSql() const
{
    // FlagId is selected twice: it serves as id and as code, which keeps the names at the indexes
    // 2 and 3 where the other lists have them.
    return QStringLiteral("SELECT FlagId, FlagId, FlagNameA, FlagNameL, SystemOnly FROM sal_inv_adds_flags ");
}

void TCacheCustType::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    FMainType = quint32(cellInt(Rs, 4));
}

void TCacheCustType::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *t = dynamic_cast<const TCacheCustType *>(Src))
        FMainType = t->FMainType;
}

QString TCacheListCustTypes::GetSql() const
{
    // Sorting by main type first keeps the customer types of one main type together in the list.
    return QStringLiteral("SELECT CustTypeId, CustTypeCode, CustTypeNameA, CustTypeNameL, CustMainType FROM "
                          "sal_custs_types ORDER BY CustMainType, CustTypeId");
}

QString TCacheListSaleRegion::GetSql() const
{
    return QStringLiteral("SELECT SalRegionId, SalRegionCode, SalRegionNameA, SalRegionNameL FROM sale_sal_regions "
                          "ORDER BY SalRegionCode");
}

// ---- salesmen, cashiers, purchase men ----------------------------------------------------------------

TCacheListSalesMenBase::~TCacheListSalesMenBase()
{
    // The workers belong to the workers list.
    SetOwnsObjects(false);
    // The records are dropped while ownership is off, before the base class destructor runs.
    FItems.clear();
}

TCacheListWorkers *TCacheListSalesMenBase::SrcList()
{
    // The pointer is kept once found; while the workers list is not found, the next call looks
    // again.
    if (!FSrcList)
        FSrcList = CacheManager().FindList<TCacheListWorkers>(ckWorkers);
    return FSrcList;
}

int TCacheListSalesMenBase::Load()
{
    SetOwnsObjects(false);
    TCacheListWorkers *src = SrcList();
    if (!src) {
        Clear();
        return 0;
    }
    src->FillSubList(*this, WorkerType());
    // The generation is noted after the fill, so a reload of the workers list that happens during
    // the fill is not taken for a later change.
    FSrcGeneration = src->Generation();
    return Count();
}

void TCacheListSalesMenBase::CheckCount()
{
    // The items point at records of the workers list, so they must be fetched again once that list
    // was reloaded: with 4 noted here and 5 in the source, Load runs. An empty list also loads, so
    // a worker type without workers is asked for again at each check.
    if (FItems.isEmpty() || (SrcList() && FSrcList->Generation() != FSrcGeneration))
        Load();
}

void RegisterSalesCacheLists()
{
    // A list class is registered under its own class name; a new sales list needs its line here.
    RegisterCacheList<TCacheListSalesMen>(QStringLiteral("TCacheListSalesMen"));
    RegisterCacheList<TCacheListCahiers>(QStringLiteral("TCacheListCahiers"));
    RegisterCacheList<TCacheListPurchaseMen>(QStringLiteral("TCacheListPurchaseMen"));
    RegisterCacheList<TCacheListVAT>(QStringLiteral("TCacheListVAT"));
    RegisterCacheList<TCacheListTaxes>(QStringLiteral("TCacheListTaxes"));
    RegisterCacheList<TCacheListAdds>(QStringLiteral("TCacheListAdds"));
    RegisterCacheList<TCacheListCuts>(QStringLiteral("TCacheListCuts"));
    RegisterCacheList<TCacheListPayType>(QStringLiteral("TCacheListPayType"));
    RegisterCacheList<TCacheListPrice>(QStringLiteral("TCacheListPrice"));
    RegisterCacheList<TCacheListAddsTypes>(QStringLiteral("TCacheListAddsTypes"));
    RegisterCacheList<TCacheListCustTypes>(QStringLiteral("TCacheListCustTypes"));
    RegisterCacheList<TCacheListSaleRegion>(QStringLiteral("TCacheListSaleRegion"));
}
