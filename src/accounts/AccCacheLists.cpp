/*
 * Fills the ledger's cached lists from SQL and hands them out by key. Registration gives the list
 * classes to the cache manager; an accessor then fetches its list through ListOf, which loads it
 * when needed. The order of columns in a select is a contract with the item class, whose
 * LoadFromRecordSet reads cells by position. The template list also keeps two views that point
 * into its own items, so they are tied to the load they were filled from. The functions at the end
 * make, copy and clear financial statement items in memory and touch no database.
 */
#include "accounts/AccCacheLists.h"

#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractRecordSet.h"

namespace {

// A cell that does not parse reads as zero, so one bad value does not stop the load of the whole
// list.
Money CellMoney(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const Money m = Money::fromString(TBiRecord::CellText(Rs, Col), &ok);
    return ok ? m : Money();
}

int CellInt(TAbstractRecordSet *Rs, int Col)
{
    bool ok = false;
    const int v = TBiRecord::CellText(Rs, Col).toInt(&ok);
    return ok ? v : 0;
}

// The cast gives null when the key yields no list or a list of another class, and that null goes
// on to the caller of the accessor.
template <class T>
T *ListOf(quint32 Key)
{
    T *list = dynamic_cast<T *>(CacheManager().GetListByKey(Key));
    if (list)
        list->EnsureLoaded();
    return list;
}

} // namespace

void TAccountAttrs::Read(TAbstractRecordSet *Rs)
{
    OrderCode = TBiRecord::CellText(Rs, 4);
    IsUsed = CellInt(Rs, 5) != 0;
    Nature = IntToAccNature(CellInt(Rs, 6));
    CodeLen = quint8(CellInt(Rs, 7));
    SubCount = quint16(CellInt(Rs, 8));
    CurrencyId = quint32(CellInt(Rs, 9));
}

// ---- accounts ----------------------------------------------------------------------------

void TCustomAccount::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    // The base takes the shared id, code and name columns; the account's own columns start at 4,
    // where Read picks them up.
    TCacheListItem::LoadFromRecordSet(Rs);
    FAttrs.Read(Rs);
}

void TCustomAccount::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    // The source may be another kind of record: then just the base fields are copied and the
    // attributes stay as they were.
    if (auto *s = dynamic_cast<const TCustomAccount *>(Src)) {
        FAttrs = s->FAttrs;
    }
}

std::unique_ptr<TAbstractRecordSet> TAccCacheList::CreateLoadRecSet()
{
    return DocListRecSet(GetSql());
}

QString TCacheListAccTransType::GetSql() const
{
    // The id is selected twice to fill both the id and the code column, which keeps the names at
    // columns 2 and 3.
    return QStringLiteral("SELECT TransTypeId, TransTypeId, TransTypeNameA, TransTypeNameL FROM acc_transtype");
}

QString TCacheListAccounts::GetListSql(const QString &Where, const QString &Order) const
{
    // Callers may pass the condition with or without its keyword: "where Used=1" and "Used=1" both
    // end as "Used=1".
    QString cond = Where.trimmed();
    if (cond.left(5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0)
        cond = cond.mid(5).trimmed();
    return MakeSelectSql(QStringLiteral("acc_dalil"),
                         QStringLiteral("AccountId, AccountCode, AccountNameA, AccountNameL, OrderCode, Used, Nature, "
                                        "CodeLen, SubCount, CurId "),
                         cond, Order);
}

// Linear search that returns the first match, so it costs a pass over the chart for a code that is
// not there.
int TCacheListAccounts::IndexOfOrderCode(const QString &Code)
{
    if (Code.isEmpty())
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (GetItems(i)->OrdCode() == Code)
            return i;
    return -1;
}

std::unique_ptr<TAbstractRecordSet> TCacheListAccounts::CreateLoadRecSet()
{
    return DocListRecSet(GetListSql(QString(), QStringLiteral("OrderCode")));
}

// Same ten columns as the chart, so that TAccountAttrs::Read works unchanged: CostCode is repeated
// as the order code, and the constant 0 in the nature column becomes anNormal through
// IntToAccNature.
QString TCacheListCostCenters::GetListSql(const QString &Where, const QString &Order) const
{
    QString cond = Where.trimmed();
    if (cond.left(5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0)
        cond = cond.mid(5).trimmed();
    Q_UNUSED(Order);
    // A cost centre is ordered by its code, which is also its place in the tree.
    return MakeSelectSql(QStringLiteral("acc_ccenters"),
                         QStringLiteral("CostId, CostCode, CostNameA, CostNameL, CostCode, Used, 0, CodeLen, SubCount, 1"),
                         cond, QStringLiteral("CostCode"));
}

// ---- templates ---------------------------------------------------------------------------

void TEntryTemplate::LoadFromRecordSet(TAbstractRecordSet *Rs)
{
    TCacheListItem::LoadFromRecordSet(Rs);
    FEntryTypeId = quint8(CellInt(Rs, 4));
    FCurrencyId = quint32(CellInt(Rs, 5));
    FFactor = CellMoney(Rs, 6);
}

void TEntryTemplate::CopyFields(const TAbstractBiNames *Src)
{
    TCacheListItem::CopyFields(Src);
    if (auto *s = dynamic_cast<const TEntryTemplate *>(Src)) {
        FEntryTypeId = s->FEntryTypeId;
        FCurrencyId = s->FCurrencyId;
        FFactor = s->FFactor;
    }
}

TEntryTemplateList::TEntryTemplateList()
    : FForList(std::make_unique<TBiRecordList>()), FLocList(std::make_unique<TBiRecordList>())
{
    // The templates belong to this list. A view that owned them too would free them a second time.
    FForList->SetOwnsObjects(false);
    FLocList->SetOwnsObjects(false);
}

TEntryTemplateList::~TEntryTemplateList() = default;

QString TEntryTemplateList::GetSql() const
{
    return QStringLiteral("SELECT eTmpId, eTmpCode, eTmpNameA, eTmpNameL, EntryTypeId,CurrencyId, Factor FROM "
                          "acc_templates");
}

void TEntryTemplateList::FillViews()
{
    // Must come before the generation is compared, because a load made here can change it.
    EnsureLoaded();
    // The views hold records of this list: after a reload they are built again, so that
    // they never show a template that left the list.
    if (FViewsFilled && FViewsGeneration == Generation())
        return;
    FForList->Clear();
    FLocList->Clear();
    for (int i = 0; i < Count(); ++i) {
        // The currency alone decides the view: a template of currency 1 goes to FLocList, one of
        // currency 3 to FForList.
        TEntryTemplate *t = GetItems(i);
        (t->IsForegin() ? FForList : FLocList)->Add(t);
    }
    FViewsGeneration = Generation();
    FViewsFilled = true;
}

TBiRecordList *TEntryTemplateList::For_List()
{
    FillViews();
    return FForList.get();
}

TBiRecordList *TEntryTemplateList::Loc_List()
{
    FillViews();
    return FLocList.get();
}

bool TEntryTemplateList::AddNewTemplate(TEntryTemplate &Template)
{
    if (!FDocHelper)
        return false;
    // Fields, formats and values are matched by position, seven of each; adding a column means
    // extending all three.
    const QString sql = MakeInsertSql(
        QStringLiteral("acc_templates"), QStringLiteral("eTmpId, eTmpCode, eTmpNameA, eTmpNameL, EntryTypeId, CurrencyId, Factor"),
        QStringLiteral("0,1,1,1,0,0,0"),
        {0, Template.Code(), Template.GetAL(loArabic), Template.GetAL(loLatin), int(Template.EntryTypeId()),
         Template.CurrencyId(), Template.Factor()});
    bool ok = false;
    quint32 id = 0;
    FDocHelper->CheckInsertResult(sql, ok, id);
    if (!ok)
        return false;
    // The id is set before the reload, and the list then reads the new row from the table instead
    // of taking in the caller's object.
    Template.SetId(id);
    Load();
    return true;
}

QString TCacheListFinancialStatement::GetSql() const
{
    return QStringLiteral("SELECT StatementId, StatementId, StatementNameA, StatementNameL FROM acc_statements");
}

// ---- registration --------------------------------------------------------------------------

void RegisterAccCacheLists()
{
    RegisterCacheList<TCacheListAccTransType>(QStringLiteral("TCacheListAccTransType"));
    RegisterCacheList<TEntryTemplateList>(QStringLiteral("TEntryTemplateList"));
    RegisterCacheList<TCacheListFinancialStatement>(QStringLiteral("TCacheListFinancialStatement"));
    RegisterCacheList<TCacheListAccounts>(QStringLiteral("TCacheListAccounts"));
    RegisterCacheList<TCacheListCostCenters>(QStringLiteral("TCacheListCostCenters"));
    RegisterCacheList<TCacheListAccGridNames>(QStringLiteral("TCacheListAccGridNames"));
}

TCacheListAccounts *AccountsList() { return ListOf<TCacheListAccounts>(ckAccounts); }
TCacheListCostCenters *CostCentersList() { return ListOf<TCacheListCostCenters>(ckCostCenters); }
TCacheListAccTransType *AccTransTypesList() { return ListOf<TCacheListAccTransType>(ckAccTransTypes); }
TEntryTemplateList *EntryTemplatesList() { return ListOf<TEntryTemplateList>(ckAccTemplates); }
TCacheListFinancialStatement *FinStatementsList() { return ListOf<TCacheListFinancialStatement>(ckFinStatements); }

// ---- financial statement items -------------------------------------------------------------

std::unique_ptr<TFinanStatementItem> NewFinanStatementItem(quint32 ItemId)
{
    auto item = std::make_unique<TFinanStatementItem>();
    item->ItemId = ItemId;
    item->ValueSgn = 1;
    item->AccList = std::make_unique<std::vector<quint32>>();
    return item;
}

void FreeFinanStatementItem(std::unique_ptr<TFinanStatementItem> &Item)
{
    Item.reset();
}

void CopyFinanStatementItem(const TFinanStatementItem &Source, TFinanStatementItem &Target)
{
    // Without this test a copy onto itself would replace the item's own account list with an empty
    // one.
    if (&Source == &Target)
        return;
    Target.ItemId = Source.ItemId;
    Target.ItemIdx = Source.ItemIdx;
    Target.ItemNames = Source.ItemNames;
    Target.ItemLocation = Source.ItemLocation;
    Target.ItemType = Source.ItemType;
    Target.UnderLine = Source.UnderLine;
    Target.FirstChildItemIdx = Source.FirstChildItemIdx;
    Target.ItemValue = Source.ItemValue;
    Target.DemoValue = Source.DemoValue;
    Target.ValueSgn = Source.ValueSgn;
    Target.AccList = std::make_unique<std::vector<quint32>>();
}

void ClearLstOfStatementItem(std::unique_ptr<TFinanStatementItems> &List, bool FreeList)
{
    if (!List)
        return;
    while (!List->empty())
        List->pop_back();
    // With FreeList false the caller keeps a valid empty vector that can be filled again.
    if (FreeList)
        List.reset();
}
