/*
 * Gives a store document its store, its numbering and its rules on which line fields can be used.
 * TStoreDocType turns the document's store and stock direction into a counter column of that
 * store's row, and reaches the document through its owner pointer. TStoreDoc resolves the store
 * from the header first, then the original store, then the module's work store, which it remembers
 * after the first request. The type's options, the pharmacy switch and the visible grid columns
 * together decide which fields can be shown or edited. CreateComponents must run before anything
 * adds lines, since it builds the line list that the CSV import fills.
 */
#include "stores/docs/StoreDoc.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include "appcore/StartUp.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "foundation/SqlTemplates.h"
#include "stores/StoreCacheLists.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocsParts.h"
#include "stores/docs/StoreModule.h"

namespace {

// Gives null for an id of zero or less and when there is no stores list. The id check has to come
// before the unsigned cast, which would turn -1 into 4294967295.
TCacheListBranchItem *StoreRecordById(int StoreId)
{
    if (StoreId <= 0)
        return nullptr;
    TCacheListStores *list = StoresList();
    if (!list)
        return nullptr;
    list->EnsureLoaded();
    return list->GetItemsByIds(quint32(StoreId));
}

// Without the helper object a setting counts as not set, so callers need no null check of their
// own.
bool StoreDocSetting(const QString &Name)
{
    return FDocHelper && FDocHelper->IsSet(Name);
}

} // namespace

// ---- TStoreDocType -----------------------------------------------------------------

TStoreDoc *TStoreDocType::Doc() const
{
    return dynamic_cast<TStoreDoc *>(FOwnerDoc);
}

// The header's store wins; a header without one falls back to the store the document resolves for
// itself. Returns 0 when the type has no store document as owner. Both counter statements use this
// id, so the store must be settled before a number is taken.
int TStoreDocType::GetStoreId()
{
    TStoreDoc *doc = Doc();
    if (!doc)
        return 0;
    const int header = doc->Data() ? doc->Data()->DocStoreId() : 0;
    return header > 0 ? header : doc->DocStoreId();
}

bool TStoreDocType::GetAllowMinusStock() const
{
    return GetOtherOptions().OutOfStock();
}

// The application-wide setting is a master switch: when it is 0 the type's own choice is not read.
// The cast is needed because MoreDataList is not const.
int TStoreDocType::GetIntImageOption() const
{
    if (!FDocHelper || FDocHelper->SettingValue(QStringLiteral("UseItemImages")).toInt() == 0)
        return 0;
    return const_cast<TStoreDocType *>(this)->MoreDataList().Values(QStringLiteral("DocUseItemImage")).toInt();
}

// An empty name tells the callers to use the counter of the document type in place of the store's.
// For the rest, documents that increase stock count in CounterFields[1], and any other effect,
// deNone included, counts in CounterFields[0].
QString TStoreDocType::CounterField()
{
    if (FTypeCounter == 202 || FTypeCounter == 206)
        return QString();
    return GetStoreEffect() == deIncrease ? CounterFields[1] : CounterFields[0];
}

void TStoreDocType::GetNewDocCode(QString &Code)
{
    const QString fld = CounterField();
    if (fld.isEmpty()) {
        GetNewDocCode_DocType(Code);
        return;
    }
    // The store's row stays locked until the save ends: documents of one store and
    // direction take their numbers one after the other.
    const QString store = QString::number(GetStoreId());
    // Two ways to take a number. With the column at 41, the UPDATE stores 42 and LAST_INSERT_ID
    // makes that 42 readable on this connection alone; the SELECT locks the row and reads 42 but
    // leaves 41 stored, so the column must still be raised by UpdateDocCounter.
    FormatNewCode(Code, TakeCounter(QStringLiteral("UPDATE stor_stores SET %1=LAST_INSERT_ID(%1+1) WHERE StoreId=%2")
                                        .arg(fld, store),
                                    QStringLiteral("SELECT %1+1 FROM stor_stores WHERE StoreId=%2 FOR UPDATE")
                                        .arg(fld, store)));
}

bool TStoreDocType::UpdateDocCounter()
{
    const QString fld = CounterField();
    if (fld.isEmpty())
        return UpdateDocCounter_DocType();
    // With no counter to raise this succeeds without touching the database. Otherwise only a
    // negative query result is a failure.
    return !CounterToRaise()
           || ExecuteSimpleQuery(QStringLiteral("UPDATE stor_stores SET %1 = %1+1 WHERE StoreId=%2")
                                     .arg(fld, QString::number(GetStoreId())))
                  >= 0;
}

// Adds the {S} mark to what the base formatting does: with store code A1, "{S}-00042" becomes
// "A1-00042". If no store code is found the mark stays in the text.
void TStoreDocType::DoFormatNewCode(QString &Code, qint64 Counter)
{
    TCustomDocType::DoFormatNewCode(Code, Counter);
    if (!Code.contains(QLatin1String("{S}")))
        return;
    QString storeCode;
    TStoreDoc *doc = Doc();
    if (doc && doc->GetModule())
        if (TCacheListBranchItem *s = doc->DocStore())
            storeCode = s->GetCode();
    // Reached when there is no module, no cached store record or an empty code in it; the code is
    // then asked for by store id. qMax keeps a negative id from wrapping round in the unsigned
    // cast.
    if (storeCode.isEmpty()) {
        const int header = doc && doc->Data() ? doc->Data()->DocStoreId() : 0;
        GetStoreCode(quint32(qMax(0, header > 0 ? header : GetStoreId())), storeCode);
    }
    if (!storeCode.isEmpty())
        Code.replace(QLatin1String("{S}"), storeCode);
}

// Renumbers the documents of type 206 in DocId order, replacing the last five characters of each
// code: the first, say "X-00037", becomes "X-00001". The type's counter is then set to the last
// number given, so that new documents continue from there.
bool TStoreDocType::UpgradeInventCounters(TDbObject *Db)
{
    if (!Db)
        return false;
    if (FDocHelper && FDocHelper->IsSet(QStringLiteral("UpgradeInventCounters")))
        return true;
    const int r = Db->ExecuteScript(QStringLiteral(
        "SET @c=0;UPDATE docs SET DocCode = CONCAT(LEFT(DocCode, LENGTH(DocCode)-5), LPAD(@c:=@c+1,5, 0)) WHERE "
        "DocTypeId=206 ORDER BY DocId; UPDATE admn_doc_types SET DocCounter = @c WHERE DocTypeId=206; "));
    if (r < 0)
        return false;
    // The mark is written only after the script has succeeded, so a failed run is tried again,
    // while a finished one is not repeated.
    if (FDocHelper)
        FDocHelper->SetAppSettings(QStringLiteral("UpgradeInventCounters"), QStringLiteral("1"));
    return true;
}

// ---- TStoreDoc ---------------------------------------------------------------------

TStoreDoc::TStoreDoc(TModule *Module, qint16 DocType) : TCustomDoc(Module, DocType) {}

TStoreDoc::~TStoreDoc()
{
    // The lines go before the decoder they may still use.
    FCompList.Clear();
}

TStoreModule *TStoreDoc::Module() const
{
    return dynamic_cast<TStoreModule *>(GetModule());
}

TStoreDocType *TStoreDoc::TypeData() const
{
    return dynamic_cast<TStoreDocType *>(GetTypeData());
}

std::unique_ptr<TDocType> TStoreDoc::GetDocTypeClass(qint16 DocType)
{
    (void)DocType;
    return std::make_unique<TStoreDocType>(this, nullptr);
}

std::unique_ptr<TStoreDocDetails> TStoreDoc::CreateDetails()
{
    return std::make_unique<TStoreDocDetails>(this);
}

void TStoreDoc::CreateComponents()
{
    TCustomDoc::CreateComponents();
#if STORE_DOCS_HAVE_DECODER
    // The callbacks ask the document at each call, so a store or type option changed later is
    // followed without rebuilding the decoder. They capture this, so the decoder must not outlive
    // the document.
    FBarcodeDecoder = std::make_unique<TItemBarcodeDecoder>(this, GetDbEngine());
    FBarcodeDecoder->OnGetStoreEffect = [this] { return GetStoreEffect(); };
    FBarcodeDecoder->OnGetStoreId = [this] { return GetModule() ? DocStoreId() : 0; };
    FBarcodeDecoder->OnCanUseSerialNo = [this] { return CanUseSerialNo(); };
#else
    FBarcodeDecoder = std::make_unique<TItemBarcodeDecoder>();
#endif
    // The component list takes ownership; FItems is a plain pointer to the same object and has to
    // be read before the move empties the unique_ptr.
    std::unique_ptr<TStoreDocDetails> items = CreateDetails();
    FItems = items.get();
    AddComponent(std::move(items));
    // After the lines, so that a document's load reads its lines before their pictures.
    if (CanUseItemImage()) {
        auto images = std::make_unique<TStoreDocDetImages>(this);
        images->Initialize();
        FItemsImages = images.get();
        AddComponent(std::move(images));
    }
}

bool TStoreDoc::IsAssemblyMovementType(int DocType)
{
    return DocType == 212 || DocType == 213 || DocType == 216 || DocType == 217;
}

// Once saved, a document of one of the assembly movement types can't be changed here. While its id
// is still 0 the base class decides, as it does for the other types.
bool TStoreDoc::GetUpdatable()
{
    if (FDocId != 0 && IsAssemblyMovementType(DocType()))
        return false;
    return TCustomDoc::GetUpdatable();
}

bool TStoreDoc::DoSaveLastCheck()
{
    // The header row exists: this save inserted it (and got its id) or its update found it
    // open, in this transaction, so the server need not be asked again.
    return FDocId > 0;
}

bool TStoreDoc::DoLoadFromDoc(TDoc *Source, bool AsSource)
{
    FSelSourceRows.clear();
    // The source's lines are offered to pick from; given up (Cancel), nothing is taken.
    if (StoreHooks::DoPopupStoreDocFunc && Source
        && !StoreHooks::DoPopupStoreDocFunc(Source->GetModule(), 1, FSelSourceRows)) {
        FSelSourceRows.clear();
        return false;
    }
    return TCustomDoc::DoLoadFromDoc(Source, AsSource);
}

// The module is asked once and its answer kept, even if that is 0. Without a store module the flag
// stays unset, so a later call tries again.
int TStoreDoc::GetCurrentStore()
{
    if (!FCurrentStoreTaken) {
        if (TStoreModule *m = Module()) {
            FCurrentStoreTaken = true;
            m->GetWorkStore();
            FCurrentStoreId = m->WorkStoreId();
        }
    }
    return FCurrentStoreId;
}

// The order matters: a store chosen in the header must beat the original one, and the work store
// serves only when neither is set. With header 0, original 3 and work store 5 the result is 3.
int TStoreDoc::GetDocStore()
{
    const int header = FBsicComp ? FBsicComp->DocStoreId() : 0;
    if (header > 0)
        return header;
    if (FOrginalStoreId > 0)
        return FOrginalStoreId;
    return GetCurrentStore();
}

int TStoreDoc::CurrentStoreId()
{
    return GetCurrentStore();
}

int TStoreDoc::DocStoreId()
{
    return GetDocStore();
}

TCacheListBranchItem *TStoreDoc::CurrentStore()
{
    return StoreRecordById(GetCurrentStore());
}

TCacheListBranchItem *TStoreDoc::DocStore()
{
    return StoreRecordById(GetDocStore());
}

// Unlike DocStoreId, this gives 0 when the document has no module, even if the header holds a
// store.
int TStoreDoc::GetDocStoreId()
{
    return GetModule() ? GetDocStore() : 0;
}

// A branch with id 0 counts as none, and the current store's branch is then used. If the store has
// none either, the base result is returned, which may be null.
TBiRecord *TStoreDoc::GetCurrentBranch()
{
    TBiRecord *b = TCustomDoc::GetCurrentBranch();
    if (!GetModule() || (b && b->GetId() != 0))
        return b;
    if (TCacheListBranchItem *s = CurrentStore())
        if (TBiRecord *sb = s->GetBranch())
            return sb;
    return b;
}

TDocEffect TStoreDoc::GetStoreEffect()
{
    TDocType *t = GetTypeData();
    return t ? t->StoreEffect() : deNone;
}

TCacheList *TStoreDoc::GetCacheUnits()
{
    if (TStoreModule *m = Module())
        return m->CacheLstUnits();
    return UnitsList();
}

bool TStoreDoc::GetVatInPrice()
{
    return StoreDocSetting(QStringLiteral("SalesVatInPrice"));
}

// Both conditions are needed: a document of another main type leaves item costs alone even when it
// increases stock.
bool TStoreDoc::ThisDocUpdatesItemCost()
{
    const int mt = MainType();
    return (mt == dmtStores || mt == dmtPurchases) && GetStoreEffect() == deIncrease;
}

bool TStoreDoc::IsPharma()
{
    return FAppUsePharma;
}

bool TStoreDoc::CanOutOfStock()
{
    TStoreDocType *t = TypeData();
    return t && t->GetOtherOptions().OutOfStock();
}

// Serial numbers, batches and pharmacy mode each rule out the quick save, whatever the setting
// says.
bool TStoreDoc::CanUseDetQuickSave()
{
    if (CanUseSerialNo() || IsPharma() || CanUseBatchNo())
        return false;
    return StoreDocSetting(QStringLiteral("SlowStockQuickSave"));
}

bool TStoreDoc::CanUseSerialNo()
{
    TStoreDocType *t = TypeData();
    return t && t->GetUseOptions().SerialNo();
}

// Pharmacy mode turns batches on for every document, over the type's own option; expiry dates
// follow the same rule.
bool TStoreDoc::CanUseBatchNo()
{
    TStoreDocType *t = TypeData();
    return IsPharma() || (t && t->GetUseOptions().BatchNo());
}

bool TStoreDoc::CanUseExpireDate()
{
    TStoreDocType *t = TypeData();
    return IsPharma() || (t && t->GetUseOptions().ExpireDate());
}

bool TStoreDoc::CanUseMedicineSN()
{
    return IsPharma();
}

// Index counts from 1 while the vector counts from 0. With three entries, index 3 reads the last
// one and index 4 gives false.
bool TStoreDoc::CanUseProp(int Index)
{
    const std::vector<bool> &p = FGridVisibleCols.UseProps;
    return Index >= 1 && size_t(Index) <= p.size() && p[size_t(Index - 1)];
}

bool TStoreDoc::UseColDiscount()
{
    TStoreDocType *t = TypeData();
    return t && t->GetGridOptions().Discount1();
}

bool TStoreDoc::UseColDiscountPercent()
{
    TStoreDocType *t = TypeData();
    return t && t->GetGridOptions().Discount1P();
}

bool TStoreDoc::UseAutoExpireDate()
{
    TStoreDocType *t = TypeData();
    return t && t->GetOtherOptions().AutoExpireDate();
}

bool TStoreDoc::UseBarcodeReader()
{
    TStoreDocType *t = TypeData();
    return t && t->GetOtherOptions().UseBarcode();
}

bool TStoreDoc::CanUseItemImage()
{
    TStoreDocType *t = TypeData();
    return t && t->GetIntImageOption() != 0;
}

TDocItemImageOptions TStoreDoc::DocItemImageOption()
{
    TStoreDocType *t = TypeData();
    return t ? t->GetItemImageOption() : dioNo;
}

// Ids without a case are usable except 91 to 99, so a new field that depends on a column or option
// needs its own case here. The discount fields also need the price column.
bool TStoreDoc::CanUseField(int FieldId)
{
    const TVisibleGridCols &c = FGridVisibleCols;
    switch (FieldId) {
    case 1:
    case 16: return false;
    case 4: return c.ItemQty;
    case 5: return c.ItemUnit;
    case 6: return c.Price;
    case 7: return c.ItemNetValue;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        // Fields 8 to 12 stand for properties 1 to 5, so field 10 asks for property 3. A property
        // also counts as usable when the hook returns a column name for it.
        return CanUseProp(FieldId - 7) ||
               (StoreHooks::FTradePropColumn && !StoreHooks::FTradePropColumn(FieldId - 7, loLatin).isEmpty());
    case 13: return CanUseExpireDate();
    case 14: return CanUseBatchNo();
    case 15: return c.StoreQty;
    case 17: return c.Price && c.Discount1;
    case 18: return c.Discount1P && c.Price;
    case 21: return c.StoreLoc;
    case 22: return c.Bonus;
    case 23: return CanUseSerialNo();
    case 24: return c.CostCenter;
    case 32: return c.Spcification;
    case 33: return c.Note;
    case 37: return c.Price && c.Discount1 && c.Discount2;
    case 38: return c.Price && c.Discount1 && c.Discount2P;
    case 45: return IsPharma();
    case 46: return IsPharmaSalesInv();
    case 47: return c.ItemImage && DocItemImageOption() == dioTable;
    default: return !(FieldId >= 91 && FieldId <= 99);
    }
}

// Editing follows CanUseField except for the properties, which have their own check, and for
// fields 46 and 47, which are fixed.
bool TStoreDoc::CanEditField(int FieldId)
{
    switch (FieldId) {
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: return CanEditProp(FieldId - 7);
    case 46: return true;
    case 47: return false;
    default: return CanUseField(FieldId);
    }
}

// Reads UTF-8 text split at semicolons: item code, medicine serial number, batch number, expiry
// date. The first line is taken as headings and dropped, blank lines are passed over, and a
// missing column reads as empty text. Quotes get no special treatment, so a semicolon inside a
// value splits it.
bool TStoreDoc::RSDImportCSV(const QString &FileName)
{
    QFileInfo fi(FileName);
    if (fi.suffix().toUpper() != QLatin1String("CSV") || !fi.exists() || !FItems)
        return false;
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool header = true;
    const QString dateFmt = QLocale::system().dateFormat(QLocale::ShortFormat);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (header) {
            header = false;
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        auto field = [&](int i) { return i < fields.size() ? fields.at(i).trimmed() : QString(); };
        TStoreDetItem *l = FItems->Add(field(0));
        // An item code that gives no line is reported to the user and skipped, and the import goes
        // on with the next row.
        if (!l) {
            if (TStoreModule *m = Module())
                m->NotifyUser(this, seItemCodeNotExists, {fields.mid(1).join(QLatin1Char(';'))});
            continue;
        }
        l->SetMedicineSN(field(1));
        l->SetBatchNo(field(2));
        // The system's short date format is tried first, then day/month/year. If neither fits, the
        // line's expiry date is not set here.
        QDate d = QDate::fromString(field(3), dateFmt);
        if (!d.isValid())
            d = QDate::fromString(field(3), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            l->SetExpireDate(int(QDate(1899, 12, 30).daysTo(d)));
        // A raw value equal to the scale is exactly one, so each row adds a quantity of 1.
        l->SetUnitQty(Money::fromRaw(Money::Scale));
    }
    return false;
}

// ---- TStoreDocDummy ----------------------------------------------------------------

TStoreDocDummy::TStoreDocDummy(TAbstractDbEngine *Engine) : TStoreDoc(nullptr, 201)
{
    // The document is built with a null module, so the database engine is handed in directly.
    if (Engine)
        SetDbEngine(Engine);
}
