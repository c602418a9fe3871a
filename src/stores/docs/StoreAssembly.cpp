/*
 * Runs assembly and disassembly documents, in which one outer document drives two inner stock
 * documents, each through its own module. Choosing a product loads its components from the
 * database, fills the materials lines and prices the product line from their total; changing the
 * quantity then rescales those lines. Saving stores the inner documents first, because the linking
 * row in docs_stores_assembly needs their ids, and loading follows that row back to them. In both
 * document kinds the compound item sits in the products document and the components in the
 * materials document. Once the outer document has an id, the setters and the loading of components
 * refuse changes.
 */
#include "stores/docs/StoreAssembly.h"

#include <cmath>

#include "documents/DocBasicData.h"
#include "foundation/SqlTemplates.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"

// ---------------------------------------------------------------- components with prices

Money TMyItemComp::GetUnitCost() const
{
    // The price is a double and goes into the product unrounded: 1.5 units at 2.25 give 3.375.
    return prices::Mul(UnitQty, UnitPrice);
}

// Replaces the list with the components of ItemId. It returns 0 with an empty list when there is
// no database object, no item or no record set, so a caller can't tell a failed query from an item
// without components.
int TMyItemCompList::Load(quint32 ItemId, TDbObject *Db)
{
    // Cleared before the checks, so an early return never leaves the components of an earlier item
    // behind.
    FItems.clear();
    if (!Db || ItemId == 0)
        return 0;
    // The column order matters, as the loop below reads the fields by position, 0 to 7. Both joins
    // are inner: a component with no row in stor_items, or none in stor_it_units for its unit, is
    // left out of the list and so out of the cost.
    std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(
        QStringLiteral(" SELECT  CompId, ItemCode, ItemNameA, ItemNameL, c.UnitId, c.UnitQty, c.Qty,  IF(siu.PPrice < "
                       "siu.Cost, siu.Cost, siu.PPrice) AS P FROM  stor_it_comp AS c  INNER JOIN stor_items AS si ON "
                       "c.CompId=si.ItemId  INNER JOIN stor_it_units AS siu ON siu.UnitId = c.UnitId and siu.ItemId = "
                       "c.CompId WHERE  (c.ItemId=%1) ORDER BY c.Idx")
            .arg(ItemId));
    if (!rs)
        return 0;
    for (qint64 r = 0; r < rs->RowCount(); ++r) {
        TMyItemComp c;
        c.CompId = rs->GetValue(r, 0).toUInt();
        c.ItemCode = rs->GetValue(r, 1).toString();
        c.ItemNameA = rs->GetValue(r, 2).toString();
        c.ItemNameL = rs->GetValue(r, 3).toString();
        c.UnitId = rs->GetValue(r, 4).toInt();
        bool ok = false;
        // Read as text, so the quantity does not pass through a double. Text that can't be parsed
        // becomes zero, and the component then stays in the list but adds nothing to the cost.
        c.UnitQty = Money::fromString(rs->GetValue(r, 5).toString().trimmed(), &ok);
        if (!ok)
            c.UnitQty = Money();
        c.Qty = rs->GetValue(r, 6).toInt();
        c.UnitPrice = rs->GetValue(r, 7).toDouble();
        FItems.push_back(c);
    }
    return Count();
}

// Adds up the lines' own costs, each already a Money value: 3.375 and 0.5 give 3.875. An empty
// list gives zero.
Money TMyItemCompList::GetUnitCost() const
{
    Money total;
    for (const TMyItemComp &c : FItems)
        total += c.GetUnitCost();
    return total;
}

// ---------------------------------------------------------------- inner modules

TAssemblyInnerModule::TAssemblyInnerModule(qint16 DocType, TStoreAssemblyModule *Outer, TAbstractDbEngine *Engine)
    : TStoreModuleGrid(DocType, Engine), FOuter(Outer)
{
}

// Refuses nothing and drops refusals collected so far, leaving the decision to the outer module.
bool TAssemblyInnerModule::MyCanDoAction(TDoc *, TDocCompAction, TDocCheckStates &Refusals)
{
    Refusals.Clear();
    return true;
}

// Marks the message handled even when there is no outer module; it is then dropped.
void TAssemblyInnerModule::DoNotifyUser(bool &Handled, void *Sender, int MsgCode, const QVariantList &Values)
{
    Handled = true;
    if (FOuter)
        FOuter->NotifyUser(Sender, MsgCode, Values);
}

// Passes the question to the outer module and returns its answer. Without one the answer is crNo,
// so nothing goes ahead unconfirmed.
TConfirmResult TAssemblyInnerModule::DoConfirmUser(bool &Handled, void *Sender, int MsgCode, bool WithCancel,
                                                   const QVariantList &Values)
{
    Handled = true;
    return FOuter ? FOuter->ConfirmUser(Sender, MsgCode, WithCancel, Values) : crNo;
}

// ---------------------------------------------------------------- the two inner documents

TBaseAssemblyData::TBaseAssemblyData(TDoc *Doc) : TDocComponent(Doc)
{
    auto *doc = dynamic_cast<TAssemblyStoreDoc *>(Doc);
    auto *outer = doc ? doc->Module() : nullptr;
    if (!doc)
        return;
    FMaterialsModule = MakeModule<TAssemblyInnerModule>(doc->MaterialsDocType(), outer, GetDbEngine());
    FProductsModule = MakeModule<TAssemblyInnerModule>(doc->ProductsDocType(), outer, GetDbEngine());
    // These modules are created together with the document, so they take over the rights the outer
    // module already has; later changes reach them through TStoreAssemblyModule::SetPremissions.
    if (outer) {
        FMaterialsModule->SetPremissions(outer->Premissions());
        FProductsModule->SetPremissions(outer->Premissions());
    }
}

TBaseAssemblyData::~TBaseAssemblyData() = default;

TAssemblyStoreDoc *TBaseAssemblyData::Doc() const
{
    return dynamic_cast<TAssemblyStoreDoc *>(FDoc);
}

TStoreDoc *TBaseAssemblyData::MaterialsDoc() const
{
    return FMaterialsModule ? FMaterialsModule->Doc() : nullptr;
}

TStoreDoc *TBaseAssemblyData::ProductsDoc() const
{
    return FProductsModule ? FProductsModule->Doc() : nullptr;
}

// A missing document counts as not stored.
bool TBaseAssemblyData::IsStored() const
{
    return FDoc && FDoc->DocId() != 0;
}

// Takes the starting stores from the work stores of the inner modules. Where a module has none the
// id stays 0, and DoValidate refuses the document until a store is set.
bool TBaseAssemblyData::DoNew()
{
    FMaterialsDocId = FProductsDocId = 0;
    FMaterialsStoreId = FProductsStoreId = 0;
    if (FMaterialsModule && FMaterialsModule->WorkStore())
        FMaterialsStoreId = FMaterialsModule->WorkStoreId();
    if (FProductsModule && FProductsModule->WorkStore())
        FProductsStoreId = FProductsModule->WorkStoreId();
    return true;
}

// The id changes only after the inner module has accepted the store. A negative result from
// UseStore keeps the old id and leaves the document unmodified, so id and module stay in step.
void TBaseAssemblyData::SetMaterialsStore(int StoreId)
{
    if (IsStored() || StoreId == FMaterialsStoreId || !FMaterialsModule)
        return;
    if (FMaterialsModule->UseStore(StoreId) < 0)
        return;
    FMaterialsStoreId = StoreId;
    SetModified();
}

void TBaseAssemblyData::SetProductsStore(int StoreId)
{
    if (IsStored() || StoreId == FProductsStoreId || !FProductsModule)
        return;
    if (FProductsModule->UseStore(StoreId) < 0)
        return;
    FProductsStoreId = StoreId;
    SetModified();
}

// The public way in: it keeps stored documents from being refilled, a check
// DoLoadProductsAndMaterials does not make itself.
bool TBaseAssemblyData::LoadProductsAndMaterials(quint32 ItemId, bool Flag)
{
    if (IsStored())
        return false;
    return DoLoadProductsAndMaterials(ItemId, Flag);
}

// Needs a positive store id and at least one line on both sides before the inner documents run
// their own validation.
bool TBaseAssemblyData::DoValidate()
{
    TStoreDoc *materials = MaterialsDoc();
    TStoreDoc *products = ProductsDoc();
    if (FMaterialsStoreId <= 0 || FProductsStoreId <= 0 || !materials || !products)
        return false;
    if (materials->Items()->Count() == 0 || products->Items()->Count() == 0)
        return false;
    return products->Validate() && materials->Validate();
}

// Any step that fails returns false at once and leaves earlier steps done, so undoing them is up
// to the surrounding transaction and StateRestore.
bool TBaseAssemblyData::DoSave()
{
    // A stored assembly is kept as it was saved: its inner documents are not saved again.
    if (!IsNew() && FMaterialsDocId != 0)
        return false;
    TStoreDoc *materials = MaterialsDoc();
    TStoreDoc *products = ProductsDoc();
    TDocBasic *header = FDoc->Data();
    if (!materials || !products || !header)
        return false;
    // The inner documents carry the assembly's date and are saved in its transaction.
    for (TStoreDoc *d : {products, materials})
        if (d->Data())
            d->Data()->SetDocDate(header->DocDate());
    if (!products->SaveSimple() || !materials->SaveSimple())
        return false;
    // The ids exist only after both saves, and the row below links the outer document to them.
    FProductsDocId = products->DocId();
    FMaterialsDocId = materials->DocId();
    const QString sql = MakeInsertSql(
        QStringLiteral("docs_stores_assembly"),
        QStringLiteral("DocId, MaterialsStoreId, ProductsStoreId, MaterialsDocId, ProductsDocId"),
        QStringLiteral("0,0,0,0,0"),
        {FDoc->DocId(), FMaterialsStoreId, FProductsStoreId, FMaterialsDocId, FProductsDocId});
    if (ExecuteSimpleQuery(sql) < 0 || ErrorNo() != 0)
        return false;
    // Writes the outer document's code into the notes of both inner documents, so each can be
    // traced back to it. Here a result of 0 is a failure too, while the insert above fails only on
    // a negative result or an error number.
    const QString notes = MakeUpdateSql(QStringLiteral("docs"), QStringLiteral("DocNotes"), QStringLiteral("1"),
                                        QStringLiteral("DocId IN (%1, %2)")
                                            .arg(QString::number(FMaterialsDocId), QString::number(FProductsDocId)),
                                        {header->DocCode()});
    return ExecuteSimpleQuery(notes) > 0;
}

bool TBaseAssemblyData::DoDelete()
{
    // Both inner documents go with the assembly, in its transaction; the one that took
    // stock out goes first, so that its stock is back before the other takes it away.
    TStoreDoc *materials = MaterialsDoc();
    TStoreDoc *products = ProductsDoc();
    if (!materials || !products || FMaterialsDocId == 0 || FProductsDocId == 0)
        return false;
    // Which side took stock out depends on the document kind, so the inner document's own effect
    // is asked instead of assuming the materials.
    TStoreDoc *first = materials->StoreEffect() == deDecrease ? materials : products;
    TStoreDoc *second = first == materials ? products : materials;
    // If the first deletion fails, the second is not tried.
    return first->DoDelete() && second->DoDelete();
}

// Fails when the linking row is missing or when either inner document can't be loaded.
bool TBaseAssemblyData::DoLoad(qint64 DocId)
{
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(MakeSelectSql(
        QStringLiteral("docs_stores_assembly"),
        QStringLiteral("DocId, MaterialsStoreId, ProductsStoreId, MaterialsDocId, ProductsDocId "),
        QStringLiteral("DocId=%1").arg(DocId), QString()));
    if (!rs || rs->RowCount() == 0)
        return false;
    // Column 0 is the DocId searched for, so the values wanted start at 1.
    FMaterialsStoreId = rs->GetValue(0, 1).toInt();
    FProductsStoreId = rs->GetValue(0, 2).toInt();
    FMaterialsDocId = rs->GetValue(0, 3).toLongLong();
    FProductsDocId = rs->GetValue(0, 4).toLongLong();
    if (!FMaterialsModule || !FProductsModule)
        return false;
    FMaterialsModule->UseStore(FMaterialsStoreId);
    FProductsModule->UseStore(FProductsStoreId);
    return FMaterialsModule->DocLoad(FMaterialsDocId) && FProductsModule->DocLoad(FProductsDocId);
}

// The inner documents belong to their own modules, not to this document's components, so saving,
// restoring and purging state must be passed on to them by hand. The two ids are kept as well,
// because DoSave overwrites them: after a failed save StateRestore brings back the earlier values,
// 0 for a new document.
void TBaseAssemblyData::StateSave()
{
    TDocComponent::StateSave();
    FSaved.MaterialsDocId = FMaterialsDocId;
    FSaved.ProductsDocId = FProductsDocId;
    for (TStoreDoc *d : {MaterialsDoc(), ProductsDoc()})
        if (d)
            d->StateSave();
}

void TBaseAssemblyData::StateRestore()
{
    TDocComponent::StateRestore();
    FMaterialsDocId = FSaved.MaterialsDocId;
    FProductsDocId = FSaved.ProductsDocId;
    for (TStoreDoc *d : {MaterialsDoc(), ProductsDoc()})
        if (d)
            d->StateRestore();
}

void TBaseAssemblyData::StatePurge()
{
    TDocComponent::StatePurge();
    for (TStoreDoc *d : {MaterialsDoc(), ProductsDoc()})
        if (d)
            d->StatePurge();
}

// ---------------------------------------------------------------- assembly

bool TAssemblyData::DoNew()
{
    // The base part goes first: it resets the ids and picks the stores before the inner documents
    // are started anew.
    TBaseAssemblyData::DoNew();
    FProduct = nullptr;
    FProductId = 0;
    FProductQty = 0;
    FUnitCost = Money();
    bool ok = true;
    for (TStoreModuleGrid *m : {FMaterialsModule.get(), FProductsModule.get()})
        if (m && m->Doc())
            ok = m->Doc()->New() && ok;
    return ok;
}

bool TAssemblyData::DoLoad(qint64 DocId)
{
    // Reset before loading, so a failed load leaves no pointer or figures from the previous
    // product.
    FProduct = nullptr;
    FProductId = 0;
    FProductQty = 0;
    FUnitCost = Money();
    if (!TBaseAssemblyData::DoLoad(DocId))
        return false;
    TStoreDoc *products = ProductsDoc();
    if (products && products->Items()->Count() > 0) {
        // The product is the first line of the products document; the fields below are copies of
        // what that line holds.
        FProduct = products->Items()->Items(0);
        FProductId = FProduct->ItemIdValue();
        // Rounded to the nearest whole number, since the product quantity is an int: 2.9999
        // becomes 3, where a plain cast would give 2.
        FProductQty = int(std::llround(FProduct->UnitQty().toDouble()));
        FUnitCost = prices::ToMoney(FProduct->UnitPrice());
    }
    return true;
}

// The limit is worked out from the materials store, as that is where an assembly takes its
// components; without a product it is 0.
double TAssemblyData::GetMaxProductQty()
{
    if (FProductId == 0)
        return 0;
    return TStoreModule::GetMaxCompoundQtyCanMake(FMaterialsStoreId, FProductId, this);
}

// A disassembly uses up the compound item itself, so its limit is that item's stock in the
// products store, converted to the line's unit: a stock of 24 with a factor of 12 gives 2. A
// factor below 1 counts as 1, which also rules out division by zero.
double TDisassemblyData::GetMaxProductQty()
{
    if (FProductId == 0 || !FProduct)
        return 0;
    const int factor = FProduct->UnitFactor() > 0 ? FProduct->UnitFactor() : 1;
    return TStoreModule::GetItemStock(FProductsStoreId, FProductId, this) / factor;
}

// Puts the item on the first products line, creating the line if needed, then rebuilds the
// materials for a quantity of one. It returns true only when the item has components; without any,
// the materials end up empty and the product is priced at zero.
bool TAssemblyData::DoLoadProductsAndMaterials(quint32 ItemId, bool Flag)
{
    FUnitCost = Money();
    TStoreDoc *products = ProductsDoc();
    TStoreDoc *materials = MaterialsDoc();
    if (!products || !materials)
        return false;
    TStoreDocDetails *lines = products->Items();
    if (lines->Count() == 0)
        lines->Add();
    TStoreDetItem *line = lines->Count() > 0 ? lines->Items(0) : nullptr;
    if (!line)
        return false;
    line->SetItemId(ItemId);
    // With Flag set, the work ends once the item is on the line, with the materials untouched. It
    // ends here too when the line did not take the item.
    if (Flag || line->ItemIdValue() != ItemId)
        return false;
    FProduct = line;
    FProduct->SetUnitQty(Money::fromDouble(1));
    materials->Items()->Clear();
    TMyItemCompList comps;
    bool result = false;
    if (comps.Load(ItemId, this) > 0) {
        FProductId = ItemId;
        FProductQty = 1;
        for (int i = 0; i < comps.Count(); ++i) {
            const TMyItemComp &c = comps.Items(i);
            TStoreDetItem *m = materials->Items()->Add(c.CompId);
            if (!m)
                continue;
            if (c.UnitId > 0)
                m->SetUnitId(c.UnitId);
            // Both quantities start equal because the product quantity is 1. From then on the
            // actual quantity must keep the amount for one product, as SetProductQty multiplies it
            // afresh each time.
            m->SetActualQty(c.UnitQty);
            m->SetUnitQty(c.UnitQty);
            m->SetUnitPrice(c.UnitPrice);
        }
        result = true;
    }
    FUnitCost = comps.GetUnitCost();
    // The product is priced, and keeps as its purchase price, what one of it costs to make:
    // not the compound item's own purchase price.
    FProduct->SetUnitPrice(FUnitCost.toDouble());
    FProduct->SetPPrice(FUnitCost);
    return result;
}

// Choosing the current product again does nothing, which keeps the quantity and materials already
// entered. Otherwise the document counts as modified whatever the load returns, since the product
// line may have changed by then.
void TAssemblyData::SetProductId(quint32 ItemId)
{
    if (IsStored() || ItemId == FProductId)
        return;
    LoadProductsAndMaterials(ItemId, false);
    SetModified();
}

// Scales every material from its amount for one product, not from its current quantity, so
// repeated changes don't pile up rounding.
void TAssemblyData::SetProductQty(int Qty)
{
    if (IsStored() || !FProduct || Qty == 0 || Qty == FProductQty)
        return;
    FProductQty = Qty;
    FProduct->SetUnitQty(Money::fromDouble(Qty));
    TStoreDoc *materials = MaterialsDoc();
    for (int i = 0; materials && i < materials->Items()->Count(); ++i) {
        TStoreDetItem *m = materials->Items()->Items(i);
        // The actual quantity holds what one compound item takes.
        m->SetUnitQty(Money::fromRaw(m->ActualQty().raw() * Qty).rounded(3));
    }
    // The products take the value the materials document holds (its lines' values, as it
    // saves them), spread over the quantity: one rounding, to the price digits.
    FProduct->SetItemValue(materials ? materials->Items()->GetItemsVal() : Money());
    SetModified();
}

// ---------------------------------------------------------------- document and module

TStoreAssemblyModule *TAssemblyStoreDoc::Module() const
{
    return dynamic_cast<TStoreAssemblyModule *>(GetModule());
}

// The raw pointer is taken before the move, which hands ownership to the component list and
// empties data. FAssembly is thus valid only as long as that list keeps the component.
void TAssemblyStoreDoc::CreateComponents()
{
    TCustomDoc::CreateComponents();
    std::unique_ptr<TAssemblyData> data = CreateAssemblyData();
    FAssembly = data.get();
    AddComponent(std::move(data));
}

// Only a document without an id can be updated, whatever the base class would allow.
bool TAssemblyStoreDoc::GetUpdatable()
{
    return DocId() == 0 && TCustomDoc::GetUpdatable();
}

TAssemblyStoreDoc *TStoreAssemblyModule::Doc() const
{
    return dynamic_cast<TAssemblyStoreDoc *>(TModule::Doc());
}

// Only 211 gives a disassembly; every other type gives an assembly.
std::unique_ptr<TDoc> TStoreAssemblyModule::GetDocClass(qint16 DocType)
{
    if (DocType == 211)
        return TDoc::Make<TDisassemblyDoc>(this, DocType);
    return TDoc::Make<TAssemblyDoc>(this, DocType);
}

// The inner modules hold their own copy of the rights, so a change has to be passed on to them.
// Without a current document only the outer module is set, and the inner ones get the value when
// they are created.
void TStoreAssemblyModule::SetPremissions(int Value)
{
    TCustomModule::SetPremissions(Value);
    if (TAssemblyStoreDoc *d = Doc())
        if (TAssemblyData *a = d->AssemblyData())
            for (TStoreModuleGrid *m : {a->MaterialsModule(), a->ProductsModule()})
                if (m)
                    m->SetPremissions(Value);
}
