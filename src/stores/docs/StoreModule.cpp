/*
 * Binds store documents to their module: it supplies the document, its line editors, reader and
 * report, settles which store the work belongs to, and feeds the lines from popups, searches and
 * imports. FWorkStoreId and FWorkStoreSet are shared state: the id counts as a choice only while
 * the flag is true, and GetWorkStore settles the pair when nothing has set it before. New and
 * searched items both end in the document's Items()->Add. The upgrade functions are a separate
 * half: each takes a database object, returns false on failure and tests what it finds, so it can
 * run at start-up again. RegisterStoreDocs hands them over, with the stock detail rebuild after
 * the costing procedures it relies on.
 */
#include "stores/docs/StoreModule.h"

#include "stores/StockRebuilder.h"

#include <QRegularExpression>

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/UserPrompts.h"
#include "foundation/SqlTemplates.h"
#include "foundation/resources/ResEngine.h"
#include "stores/ItemSearch.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreDocImport.h"
#include "stores/docs/StoreDocReader.h"
#include "stores/docs/StoreDocsParts.h"
#include "stores/StoreDetSerials.h"

namespace StoreHooks {
// Hooks start out empty and are filled from elsewhere, so code here tests a hook before calling
// it. Without DoFindStoreDocFunc, FindDoc answers 0; without AddNewItemPopupFunc2, AddNewStoreItem
// answers false.
TPopupStoreDocFunc DoPopupStoreDocFunc;
TFindStoreDocFunc DoFindStoreDocFunc;
TAddNewItemPopupFunc AddNewItemPopupFunc2;
TDocBarCodePrintProc DocBarCodePrintProc2;
TSelectExpireQtyDlg *FSelectExpireQtyDlg = nullptr;
TCustomDetPropsFunc FCustomDetPropsClass;
TTradePropColumnFunc FTradePropColumn;
} // namespace StoreHooks

// The position is the meaning: 0 gives the outgoing counter's field and 1 the incoming one, so the
// two must not change places.
const QString CounterFields[2] = {QStringLiteral("OutDocCounter"), QStringLiteral("InDocCounter")};

namespace {

// A list that raises an exception becomes null instead of stopping the module's creation, so
// SetCacheLists still gets the others. Code that uses a list has to test it for null first, as
// GetWorkStore and GetStoreCode do.
TCacheList *StoreSharedList(quint32 Key)
{
    try {
        return CacheManager().GetListByKey(Key);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// The caller's database object is preferred, so the query runs through it. The result may point at
// Fallback, which therefore has to outlive its use; the callers below keep it as a local for the
// whole statement.
TDbObject *StoreClassDb(TDbObject *Db, TDbObject &Fallback)
{
    return Db ? Db : &Fallback;
}

// "*" any run, "?" one character, the rest literally, whole text, case-insensitive.
bool StoreWildMatch(const QString &Text, const QString &Pattern)
{
    // The pattern is turned into a regular expression one character at a time, so only the two
    // wildcards keep a special meaning. "A.1?" becomes "A\.1.", which matches "a.15" but neither
    // "A.1" nor "AB15".
    QString rx;
    for (const QChar c : Pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Without the anchoring a match anywhere inside the text would do, and "12*" would also find
    // "512". The dot option lets "*" run across line breaks.
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(Text).hasMatch();
}

} // namespace

TStoreModule::TStoreModule(qint16 DocType, TAbstractDbEngine *Engine) : TCustomModule(DocType, Engine) {}

TStoreModule::~TStoreModule()
{
    // The document goes before the module's helpers it may use.
    SetDoc(nullptr);
}

// Null means either that there is no document or that it is not a TStoreDoc, so callers test the
// result before they use it.
TStoreDoc *TStoreModule::Doc() const
{
    return dynamic_cast<TStoreDoc *>(TModule::Doc());
}

void TStoreModule::RegisterModuleErrors()
{
    TCustomModule::RegisterModuleErrors();
    RegisterStoreErrors();
}

void TStoreModule::RegisterStoreErrors()
{
    // The numbers are unique but not in order (2004 stands after 2031), so a new code has to be
    // checked against the whole table. A number must agree with the constant passed to OnError and
    // NotifyUser, or the user gets the wrong text.
    const std::pair<int, const char *> errors[] = {
        {2000, "NotifyItemDataError"},       {2001, "NotifyItemCodeNotExists"},
        {2002, "NotifyItemIdNotExists"},     {2003, "NotifyBadItemExpire"},
        {2019, "NotifyBadItemBatch"},        {2020, "NotifyBadItemMedicSNo"},
        {2021, "NotifyBadItemOneUnit"},      {2022, "NotifyBatchNotInStore"},
        {2023, "NotifyBatchOtherExpiry"},    {2024, "NotifyBatchShort"},
        {2025, "ConfirmExpiredBatches"},     {2026, "NotifyBatchNoExpiry"},
        {2029, "NotifyCarriedStockShort"},   {2030, "NotifyReturnLineShort"},
        {2031, "NotifyNoBatchToTouch"},
        {2004, "NotifyNoItemQty"},
        {2005, "NotifyMinusStock"},          {2006, "NotifyMinusExpiresStock"},
        {2007, "NotifyErrorReverseSerialsAdd"}, {2008, "NotifyErrorReverseSerialsOut"},
        {2009, "NotifyBadUnitQty"},          {2010, "NotifyErrNoEnoughStock"},
        {2011, "NotifyBadItemUnits"},        {2015, "DocDetNotify"},
        {2016, "DocRepeatedItemMerge"},      {2017, "NotifyNoItemSorceQty"},
        {2018, "NotifyDuplicateItem"},       {2012, "NotifyUserHasNoStore"},
        {2013, "NotifyNotAllowedStore"},     {2014, "NotifyCanntAutoSaleExpires"},
        {20001, "NotifyDocSaveFirst"},       {20002, "NotifyDocAlreadyAdjusted"},
        {20003, "NotifyInventCantAutoAdjust"}, {20004, "NotifyInventNothingToAdjust"},
        {20005, "NotifyInventNoActualStock"}};
    for (const auto &[code, key] : errors)
        RegisterError(code, QString::fromLatin1(key));
    // An expired batch is bought or sold on a deliberate yes only: Enter keeps the document
    // unsaved.
    AppErrorList().SetNoFirst(seExpiredBatches);
}

void TStoreModule::SetCacheLists()
{
    TCustomModule::SetCacheLists();
    FCacheLstProps = StoreSharedList(205);
    FCacheLstStores = StoreSharedList(201);
    FCacheLstUnits = StoreSharedList(204);
    FCacheLstItmCats = StoreSharedList(203);
    FCacheLstItmGroups = StoreSharedList(202);
    FCacheLstGrid = StoreSharedList(206);
}

std::unique_ptr<TDoc> TStoreModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TStoreDoc>(this, DocType);
}

// The adaptor receives two factories, not finished objects: each is called with the document it is
// to serve. A different line editor or reader for store documents is plugged in here.
std::unique_ptr<TBaseDocDetAdaptor> TStoreModule::CreateAdaptor()
{
    return TBaseDocDetAdaptor::Make(
        TBaseModule::Doc(), [](TBaseDoc *D) { return std::make_unique<TStoreDocDetailsEditors>(D); },
        [](TBaseDoc *D) { return std::make_unique<TStoreDocReader>(D); });
}

std::unique_ptr<TBaseDocRep> TStoreModule::GetDocRepClass()
{
    return std::make_unique<TStoreDocRep>(TBaseModule::Doc());
}

// Prepares the search helpers and tries to preset the work store. A store that is already set is
// kept, and an id of 0 leaves FWorkStoreSet false, so GetWorkStore still goes looking for one.
void TStoreModule::AfterModuleCreate()
{
    TCustomModule::AfterModuleCreate();
    FLastSrchItem = std::make_unique<TBiRecordEdit>();
    FItemSearchParams = std::make_unique<TStoreItemSearchParams>();
    // The user's selected store, else the only store the user may use.
    if (AppBaseHelper && !FWorkStoreSet) {
        if (THelperUser *u = AppBaseHelper->GetHelperUser()) {
            if (TBiRecord *s = u->GetCurrentOrDefault(udtStores)) {
                FWorkStoreId = int(s->GetId());
                FWorkStoreSet = FWorkStoreId > 0;
            }
        }
    }
}

// Null when there is no helper or no signed-in user. That is not the same as having no stores:
// UserHasStore lets work go on in those two cases.
TUserDataList *TStoreModule::UserLstStores() const
{
    THelperUser *u = AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
    return u ? u->GetData(udtStores) : nullptr;
}

// A saved document (DocId not 0) of an assembly movement type counts as a system document. A new
// one still has id 0 and follows the base class's rule, as other types do.
bool TStoreModule::IsDocSystem()
{
    TCustomDoc *d = Doc();
    if (d && d->DocId() != 0 && TStoreDoc::IsAssemblyMovementType(d->DocType()))
        return true;
    return TCustomModule::IsDocSystem();
}

// The order of the tests decides the answer. An id of 0 or less is refused first, whoever asks;
// then a program without a helper or user has no restrictions and gets true; only with a user does
// the store list decide, and a missing list means no.
bool TStoreModule::UserHasStore(int StoreId)
{
    if (StoreId <= 0)
        return false;
    if (!AppBaseHelper)
        return true;
    THelperUser *u = AppBaseHelper->GetHelperUser();
    if (!u)
        return true;
    TUserDataList *list = u->GetData(udtStores);
    return list && list->GetItemById(quint32(StoreId)) != nullptr;
}

// MsgKey is written only on a refusal, so after true it still holds whatever the caller put there.
bool TStoreModule::CanUserUseStore(int StoreId, QString &MsgKey)
{
    if (UserHasStore(StoreId))
        return true;
    MsgKey = QStringLiteral("NotifyNotAllowedStore");
    return false;
}

// Settles the work store on first need and remembers it. The sources are tried in order: a store
// already set, the application's selected store, the empty store for documents without stock
// effect, and at last the user's own choice. Null can mean that no store is needed or that none
// was found; in the second case FWorkStoreSet stays false and the next call asks again.
TCacheListBranchItem *TStoreModule::GetWorkStore()
{
    TCacheListStores *stores = StoresList();
    // The list is loaded before the lookup, since an id cannot be found in a list not yet filled.
    // No list, an id of 0 or less and an unknown id all give null.
    auto byId = [&](int Id) -> TCacheListBranchItem * {
        if (!stores || Id <= 0)
            return nullptr;
        stores->EnsureLoaded();
        return stores->GetItemsByIds(quint32(Id));
    };
    // A set store is final here, the empty store included: with id 0 this returns null at once and
    // the user is not asked.
    if (FWorkStoreSet)
        return byId(FWorkStoreId);
    TStoreDoc *doc = Doc();
    // Without a document there is no effect either, so the module then settles on the empty store
    // below.
    const bool hasEffect = doc && doc->StoreEffect() != deNone;
    if (hasEffect && AppHelper && AppHelper->SelectedStore() > 0) {
        // The application's store is taken over only when the store list knows it. Otherwise
        // nothing is stored and the user is asked further down.
        if (TCacheListBranchItem *s = byId(AppHelper->SelectedStore())) {
            FWorkStoreId = AppHelper->SelectedStore();
            FWorkStoreSet = true;
            return s;
        }
    }
    if (!hasEffect) {
        // The empty store (id 0) of documents that move no stock.
        FWorkStoreId = 0;
        FWorkStoreSet = true;
        return nullptr;
    }
    if (SelectWorkStore() && FWorkStoreSet)
        return byId(FWorkStoreId);
    // Reached when the choice was cancelled or could not be offered. The caller gets null after
    // the user has been told, so it need not report this again.
    OnError(QStringLiteral("GetWorkStore"), seUserHasNoStore);
    NotifyUser(this, seUserHasNoStore, {});
    return nullptr;
}

bool TStoreModule::SelectWorkStore()
{
    if (!AppHelper)
        return false;
    // The user's store choice (installed by the selection window); 0 when cancelled.
    const int chosen = AppHelper->SelectUserStore ? AppHelper->SelectUserStore() : 0;
    if (chosen <= 0)
        return false;
    // Written only after a real choice: a cancelled one returns above and leaves the earlier store
    // and flag as they were.
    FWorkStoreId = chosen;
    FWorkStoreSet = true;
    return true;
}

// Sets the work store and returns the id, 0 for the empty store, or -1 when the user may not use
// it. A caller has to tell -1 from 0, as only -1 is a refusal.
int TStoreModule::UseStore(int StoreId)
{
    if (StoreId == 0) {
        // The empty store never replaces a store already set. If store 3 is set, UseStore(0)
        // returns 0 and the module stays on store 3.
        if (!FWorkStoreSet) {
            FWorkStoreId = 0;
            FWorkStoreSet = true;
        }
        return 0;
    }
    // The check comes before any assignment, so a refused store changes neither the module nor the
    // document.
    if (!UserHasStore(StoreId)) {
        OnError(QStringLiteral("UseStore"), seNotAllowedStore);
        NotifyUser(this, seNotAllowedStore, {});
        return -1;
    }
    FWorkStoreId = StoreId;
    FWorkStoreSet = true;
    // The document's own store and its current store are moved together with the module's, so that
    // lines and searches work on the same store. With no document yet, only the module remembers
    // it.
    if (TStoreDoc *d = Doc()) {
        d->SetDocStoreId(StoreId);
        d->SetCurrentStoreId(StoreId);
    }
    return StoreId;
}

// The sub-id is read as a store id and goes through UseStore, with its permission check and its
// rule for 0. A refused store is reported there and the former work store stays.
void TStoreModule::SetAsExternalDoc(qint64 Id, quint32 SubId)
{
    TCustomModule::SetAsExternalDoc(Id, SubId);
    UseStore(int(SubId));
}

// Index 1 is the module's first store and falls back to the document's store while FStore1 is 0.
// Index 2 has no such fallback, and any other index gives 0, which GetStoreCode and GetStoreName
// turn into an empty text.
int TStoreModule::StoreIdxToStoreId(int Index)
{
    if (Index == 1) {
        if (FStore1 != 0)
            return FStore1;
        TStoreDoc *d = Doc();
        return d ? d->DocStoreId() : 0;
    }
    if (Index == 2)
        return FStore2;
    return 0;
}

QString TStoreModule::GetStoreCode(int Index)
{
    const int id = StoreIdxToStoreId(Index);
    if (id < 1 || !StoresList())
        return QString();
    StoresList()->EnsureLoaded();
    TCacheListBranchItem *s = StoresList()->GetItemsByIds(quint32(id));
    return s ? s->GetCode() : QString();
}

QString TStoreModule::GetStoreName(int Index)
{
    const int id = StoreIdxToStoreId(Index);
    if (id < 1 || !StoresList())
        return QString();
    StoresList()->EnsureLoaded();
    TCacheListBranchItem *s = StoresList()->GetItemsByIds(quint32(id));
    // The name follows the document's language; without a document it is the Arabic one.
    TStoreDoc *d = Doc();
    return s ? s->GetAL(d ? d->Lang() : loArabic) : QString();
}

// The filter takes FWorkStoreId as it stands and does not settle a store itself, so the store has
// to be set before the list is loaded.
void TStoreModule::GetLoadDocListSql(QString &Sql)
{
    Sql = QStringLiteral("WHERE (DocTypeId=%1) AND (StoreId=%2)")
              .arg(QString::number(FDocType), QString::number(FWorkStoreId));
}

Money TStoreModule::GetDocTotal()
{
    TStoreDoc *d = Doc();
    return d && d->Items() ? d->Items()->ItemsVal() : Money();
}

// The popup delivers the id of the item, which is then added as a line. False covers a missing
// hook, a cancelled popup and a failed add, but only the last one notifies the user, as the other
// two are no error.
bool TStoreModule::AddNewStoreItem()
{
    if (!StoreHooks::AddNewItemPopupFunc2)
        return false;
    quint32 id = 0;
    QString code, name;
    if (!StoreHooks::AddNewItemPopupFunc2(id, code, name))
        return false;
    TStoreDoc *d = Doc();
    if (d && d->Items() && d->Items()->Add(id))
        return true;
    NotifyUser(this, seItemCodeNotExists, {code});
    return false;
}

// The search works against the document's current store and its stock effect. Without a document
// it gets no effect and store 0.
std::unique_ptr<TItemsSearchList> TStoreModule::CreateItemsSearchList(int Kind)
{
    TStoreDoc *d = Doc();
    return std::make_unique<TItemsSearchList>(TItemsSearchQtyOptions(Kind), d ? d->StoreEffect() : deNone,
                                              d ? d->CurrentStoreId() : 0);
}

// Takes one result of the search window into the document. A null result or a module without lines
// is passed over silently; an item the lines do not accept is reported by its code.
void TStoreModule::AddSearchedItem(TBaseSearchResult *Item)
{
    TStoreDoc *d = Doc();
    if (!Item || !d || !d->Items())
        return;
    if (!d->Items()->Add(quint32(Item->Id())))
        NotifyUser(this, seItemCodeNotExists, {Item->Code()});
}

// Shared by the single and the multiple search. The parameter object is kept between calls, so
// each field used here is set anew every time; otherwise a single search after a multiple one
// would still offer ticking.
bool TStoreModule::DoSearchAddItems(bool Multiple)
{
    if (!FDoSearchForItems2)
        return false;
    if (!FItemSearchParams)
        FItemSearchParams = std::make_unique<TStoreItemSearchParams>();
    TStoreDoc *d = Doc();
    FItemSearchParams->Effect = d ? d->StoreEffect() : deNone;
    FItemSearchParams->ConditionOnly = false;
    FItemSearchParams->AllowSelection = Multiple;
    // One item closes the search window once it is taken; with ticked items the window
    // goes on through all of them.
    FItemSearchParams->CallBack = [this, Multiple](TBaseSearchResult *Item, bool &Accept) {
        // The result learns its owner before the add, so that whatever the add sets off can
        // already find the module through it.
        if (auto *r = dynamic_cast<TStoreItemSearchResult *>(Item))
            r->FSearchOwner = this;
        AddSearchedItem(Item);
        Accept = Multiple;
    };
    return FDoSearchForItems2(nullptr, FItemSearchParams.get());
}

bool TStoreModule::SearchAddItemToDoc()
{
    return DoSearchAddItems(false);
}

bool TStoreModule::SearchAddItemsToDoc()
{
    return DoSearchAddItems(true);
}

// Created on first use and then kept, so ImportDocItems works with the same importer on every
// call.
TStoreItemsDetImport *TStoreModule::DocItemsImporter()
{
    if (!FDetImporter)
        FDetImporter = std::make_unique<TStoreItemsDetImport>();
    return FDetImporter.get();
}

bool TStoreModule::ImportDocItems()
{
    TStoreItemsDetImport *importer = DocItemsImporter();
    TStoreDoc *d = Doc();
    // Set on every run, as the kept importer could otherwise still point at the lines of an
    // earlier document.
    importer->SetItems(d ? d->Items() : nullptr);
    if (importer->Execute())
        return true;
    ShowImportItemsErrors(importer->Errors());
    return false;
}

bool TStoreModule::ImportDocDrugs()
{
    // This importer lives only for the call, so its errors have to be shown before the function
    // returns.
    TStoreDrugsDetImport importer;
    TStoreDoc *d = Doc();
    importer.SetItems(d ? d->Items() : nullptr);
    if (importer.Execute())
        return true;
    ShowImportItemsErrors(importer.Errors());
    return false;
}

void TStoreModule::ShowImportItemsErrors(const QStringList &List)
{
    if (StoreHooks::ShowImportErrors)
        StoreHooks::ShowImportErrors(List);
}

// The search itself is the hook's work; 0 stands for no document, also when no hook is installed.
qint64 TStoreModule::FindDoc(const QVariantList &Values)
{
    return StoreHooks::DoFindStoreDocFunc ? StoreHooks::DoFindStoreDocFunc(this, Values) : 0;
}

void TStoreModule::NotifyStoreError(const QString &Text)
{
    LogError(Text, 0);
    UserNotify(unWarning, Text);
}

// Returns the index of the first line from StartIndex on whose code, name, price or serial fits,
// or -1. A caller finds the next hit by passing the last index plus one; a negative start is taken
// as 0.
int TStoreModule::SearchForDetItem(int StartIndex, const QString &Text)
{
    TStoreDoc *d = Doc();
    if (!d || !d->Items())
        return -1;
    // The added star makes it a search by beginning: "12" finds "1250" but not "512". Typing "*12"
    // finds both.
    const QString pattern = Text + QLatin1Char('*');
    TStoreDocDetails *items = d->Items();
    for (int i = qMax(0, StartIndex); i < items->Count(); ++i) {
        TStoreDetItem *l = items->Items(i);
        if (StoreWildMatch(l->GetItemCode(), pattern) || StoreWildMatch(l->GetItemName(), pattern))
            return i;
        // The price is compared as formatted text, so that what the user reads in the cell is what
        // he can type. The plain number serves only when there is no document helper.
        const QString price = FDocHelper ? FDocHelper->MoneyFmtPrice(l->UnitPrice()) : QString::number(l->UnitPrice());
        if (StoreWildMatch(price, pattern))
            return i;
#if STORE_DOCS_HAVE_SERIALS
        // Every piece of a serial line counts (the cell shows only one of several).
        if (l->IsSerial() && l->HasSerialsList())
            for (int k = 0; k < l->SerialsList()->Count(); ++k)
                if (StoreWildMatch(l->SerialsList()->Items(k)->SerialText(), pattern))
                    return i;
#endif
    }
    return -1;
}

// The result is never null: an unknown code gives a cleared record, and the caller has to look at
// its contents. The record belongs to the module and the next call overwrites it, so it must not
// be kept or deleted.
TBiRecordEdit *TStoreModule::FindItemByCode(const QString &Code)
{
    if (!FLastSrchItem)
        FLastSrchItem = std::make_unique<TBiRecordEdit>();
    // Cleared before the query, or an unknown code would leave the item of the previous search in
    // place.
    FLastSrchItem->Clear();
    std::unique_ptr<TAbstractRecordSet> rs = CreateRecordSet(
        QStringLiteral("SELECT ItemId, ItemCode, ItemNameA, ItemNameL FROM stor_items WHERE ItemCode='%1' ")
            .arg(EscapeSqlText(Code)));
    if (rs && rs->RowCount() > 0 && rs->MoveTo(0))
        FLastSrchItem->LoadFromRecordSet(rs.get());
    return FLastSrchItem.get();
}

// Asks through the module's own connection; GetDocStoreId asks the same of a database object that
// the caller may supply.
qint64 TStoreModule::GetDocStore(qint64 DocId)
{
    return GetValue(QStringLiteral("SELECT StoreId FROM docs WHERE DocId=%1").arg(DocId)).toLongLong();
}

// Reads the stored stock figure and does not add up lines. An item without a row in that store
// counts as 0, the same as one whose stock is 0.
double TStoreModule::GetItemStock(int StoreId, quint32 ItemId, TDbObject *Db)
{
    // Built even when the caller brings a database object, since StoreClassDb needs something to
    // refer to that lasts until the query is done.
    TDbObject fallback(StoresDbEngine());
    const QVariant v =
        StoreClassDb(Db, fallback)
            ->GetValue(QStringLiteral("SELECT Stock FROM stor_store_items WHERE (StoreId=%1) AND (ItemId=%2)")
                           .arg(QString::number(StoreId), QString::number(ItemId)));
    return v.isValid() ? v.toDouble() : 0;
}

// How many of a compound item can be made comes from a named SQL script, not from code here. A
// missing script gives 0, which reads the same as nothing can be made.
double TStoreModule::GetMaxCompoundQtyCanMake(int StoreId, quint32 ItemId, TDbObject *Db)
{
    TDbObject fallback(StoresDbEngine());
    QString sql = StoreScriptSql(QStringLiteral("StoreMaxCompundQty"));
    if (sql.isEmpty())
        return 0;
    // Names and values are paired by position, so the list of placeholders and the list of values
    // must keep the same order.
    sql = SFormat(sql, QStringLiteral("$StoreId,$ItemId"), {StoreId, ItemId});
    const QVariant v = StoreClassDb(Db, fallback)->GetValue(sql);
    return v.isValid() ? v.toDouble() : 0;
}

qint64 TStoreModule::GetDocStoreId(qint64 DocId, TDbObject *Db)
{
    TDbObject fallback(StoresDbEngine());
    return StoreClassDb(Db, fallback)
        ->GetValue(QStringLiteral("SELECT StoreId FROM docs WHERE (DocId=%1)").arg(DocId))
        .toLongLong();
}

// ---- start-up schema steps ---------------------------------------------------------

QString StoresDocsSchemaPart(const QString &Name)
{
    // The engine's resources come first. The result can still be empty when neither source has the
    // part, and UpgradeDocDetVatSlice treats that as a failure.
    QString script;
    if (AppBaseEngine && AppBaseEngine->ResEngine())
        script = RemoveRemarks(AppBaseEngine->ResEngine()->LoadString(Name, QStringLiteral("SCHEMA")));
    // Else the same part of the library's new-database script.
    if (script.trimmed().isEmpty())
        script = SchemaPartSql(Name + QStringLiteral(".sql"));
    return script;
}

// Brings the stores documents schema up to date in a fixed order: note what exists, run the
// scripts, adjust column types, fill what is new, and last retire the old stock tables. A failed
// step returns false at once, so the later ones never work on a half-made schema.
bool TStoreModule::UpgradeDocDetVatSlice(TDbObject *Db)
{
    if (!Db)
        return false;
    // The column fill of older databases: a line's VAT slice from its percentage.
    const QVariant def = Db->GetValue(QStringLiteral("SHOW CREATE TABLE doc_det"), 1);
    // Column 1 of SHOW CREATE TABLE is the statement's text. This and the two table checks below
    // must be made before the scripts run, because the scripts add the very things tested and
    // everything would then look old.
    const bool hadSlice = def.isValid() && def.toString().contains(QLatin1String("`VatSlicId`"));
    auto tableExists = [Db](const char *Name) {
        const QVariant t = Db->GetValue(QStringLiteral("Show TABLES LIKE '%1' ").arg(QLatin1String(Name)));
        return t.isValid() && !t.toString().isEmpty();
    };
    const bool hadDetStock = tableExists("stor_store_items_det");
    const bool hadLineStock = tableExists("doc_det_qty");
    // Every statement of the stores documents schema and of the costing runs again and
    // adds what is missing; a stock procedure that is not this program version's is
    // replaced by it. The remarks go as the new-database script loses them, so that a new
    // company holds the very text compared here and a start re-creates nothing on it.
    for (const char *part : {"06_stores_docs", "06_stores_docs_costing"}) {
        const QString script = StoresDocsSchemaPart(QString::fromLatin1(part));
        // A blank part is a failure, not an empty job: going on would report a schema as current
        // that was never compared.
        if (script.trimmed().isEmpty())
            return false;
        if (ExecuteSchemaScript(Db, script) < 0)
            return false;
    }
    // Placed after the scripts, so that a detail stock table they have just created is checked
    // too.
    if (!UpgradeStockDecimals(Db))
        return false;
    // A new running state of the lines is filled by the costing: the first line of every
    // item in every store, in costing order, is marked dirty, so that the item's next save
    // or rebuild works it out from there.
    if (!hadLineStock
        && (Db->ExecuteScript(QStringLiteral(
                "DROP TEMPORARY TABLE IF EXISTS make_dirty;CREATE TEMPORARY TABLE make_dirty (PRIMARY KEY (DetId)) "
                "SELECT x.DetId FROM (SELECT dd.DetId, ROW_NUMBER() OVER (PARTITION BY dd.StoreId, dd.ItemId ORDER BY "
                "IFNULL(d.DocDate, 0), dd.DocId, dd.DetId) AS n FROM doc_det AS dd LEFT JOIN docs AS d ON d.DocId = "
                "dd.DocId WHERE dd.Effect <> 0) AS x WHERE x.n = 1;"
                "UPDATE doc_det AS dd, make_dirty AS m SET dd.IsDirty = 1 WHERE dd.DetId = m.DetId;"
                "DROP TEMPORARY TABLE IF EXISTS make_dirty;"))
                < 0
            || Db->ErrorNo() != 0))
        return false;
    // Lines are matched by percentage: a line with Vat 15 gets the id of the slice whose
    // percentage is 15. A line whose percentage no slice has is left as the new column made it.
    if (!hadSlice
        && Db->ExecuteSimpleQuery(QStringLiteral(
               "UPDATE doc_det AS d, glob_vat_slices AS v SET d.VatSlicId=v.VatSlicId WHERE d.Vat=v.VatSlicPercent"))
               < 0)
        return false;
    // A new detail stock table is filled by the stock rebuilder: the first stock-taking
    // line of each store and item (FIFO, LIFO), expiry date or batch is marked dirty.
    if (!hadDetStock
        && Db->ExecuteScript(QStringLiteral(
            "DROP TEMPORARY TABLE IF EXISTS make_dirty;CREATE TEMPORARY TABLE make_dirty LIKE stor_store_items_det;"
            "INSERT INTO make_dirty(StoreId,ItemId,DetId) SELECT StoreId, dd.ItemId, MIN(DetId) FROM doc_det AS dd "
            "INNER JOIN stor_items AS i ON i.ItemId = dd.ItemId WHERE (i.StoreMethod IN (2,3)) AND (dd.Effect > 0) "
            "GROUP BY StoreId, dd.ItemId;"
            "INSERT INTO make_dirty(StoreId,ItemId, DetId) SELECT StoreId, dd.ItemId, MIN(DetId) FROM doc_det AS dd "
            "INNER JOIN stor_items AS i ON i.ItemId = dd.ItemId WHERE (i.StoreMethod = 4) AND (dd.Effect > 0) GROUP BY "
            "StoreId, dd.ItemId, dd.Expire;"
            "INSERT INTO make_dirty(StoreId,ItemId, DetId) SELECT StoreId, dd.ItemId, MIN(DetId) FROM doc_det AS dd "
            "INNER JOIN stor_items AS i ON i.ItemId = dd.ItemId WHERE (i.StoreMethod = 5) AND (dd.Effect > 0) GROUP BY "
            "StoreId, dd.ItemId, dd.BatchNo;"
            "UPDATE doc_det AS dd, make_dirty AS m SET dd.IsDirty=1 WHERE dd.DetId=m.DetId;"
            "DROP TEMPORARY TABLE IF EXISTS make_dirty;"))
               < 0)
        return false;
    // The stock tables of the former per-method costing are kept as copies; they are
    // dropped only when every copy was made. Each one still there is copied afresh (a copy
    // left by a run that failed is made again from the table itself), and the expiry table
    // that tells this step to run goes last, so a run that fails midway runs again.
    if (!tableExists("stor_expire_items"))
        return true;
    // Filled in the order of the array and dropped in the same order, which is what keeps
    // stor_expire_items last. A table added to the array has to go before it.
    QStringList copied;
    for (const char *t : {"stor_store_items_fifo", "stor_store_items_lifo", "stor_store_items_batch", "stor_expire_items"}) {
        // A table that an earlier run already dropped is skipped together with its copy. Going on
        // would delete that copy with nothing left to make it from.
        if (!tableExists(t))
            continue;
        const QString table = QLatin1String(t);
        const QString backup = QStringLiteral("backup_") + table;
        if (Db->ExecuteSimpleQuery(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(backup)) < 0
            || Db->ExecuteSimpleQuery(QStringLiteral("CREATE TABLE `%1` LIKE `%2`").arg(backup, table)) < 0
            || Db->ExecuteSimpleQuery(QStringLiteral("INSERT INTO `%1` SELECT * FROM `%2`").arg(backup, table)) < 0)
            return false;
        copied << table;
    }
    // Reached only when the loop above finished without a failure, so each table dropped here has
    // its full copy.
    for (const QString &table : std::as_const(copied))
        if (Db->ExecuteSimpleQuery(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(table)) < 0)
            return false;
    return true;
}

// Compares each column with information_schema and alters only those that differ, so a repeated
// run on a current database changes nothing.
bool TStoreModule::UpgradeStockDecimals(TDbObject *Db)
{
    if (!Db)
        return false;
    // Stock quantities in three decimals (sums of lines come out the same whichever way
    // they were added), the detail stock's batch as long as the line's. A column is changed
    // in place; each change is checked before the next.
    struct TColumn
    {
        const char *Table, *Column, *Type;
    };
    // The type is written out whole because MODIFY replaces the entire definition: a NOT NULL or
    // DEFAULT left out here would be lost from the column.
    const TColumn columns[] = {{"stor_store_items", "Qty", "DECIMAL(19,3) NOT NULL DEFAULT 0"},
                               {"stor_store_items", "Stock", "DECIMAL(19,3) NOT NULL DEFAULT 0"},
                               {"stor_store_items", "Blocked", "DECIMAL(19,3) NOT NULL DEFAULT 0"},
                               {"stor_store_items_det", "Qty", "DECIMAL(19,3) NOT NULL DEFAULT 0"},
                               {"stor_store_items_det", "BatchNo", "VARCHAR(30) NOT NULL DEFAULT ''"}};
    for (const TColumn &c : columns) {
        const QString type = QString::fromLatin1(c.Type);
        std::unique_ptr<TAbstractRecordSet> rs = Db->CreateRecordSet(
            QStringLiteral("SELECT DATA_TYPE, IFNULL(NUMERIC_SCALE, 0), IFNULL(CHARACTER_MAXIMUM_LENGTH, 0) FROM "
                           "information_schema.COLUMNS WHERE (TABLE_SCHEMA = DATABASE()) AND (TABLE_NAME = '%1') AND "
                           "(COLUMN_NAME = '%2')")
                .arg(QLatin1String(c.Table), QLatin1String(c.Column)));
        if (!rs)
            return false;
        // A column that does not exist is passed over, not counted as an error; this step changes
        // columns but does not add them.
        if (rs->RowCount() == 0 || !rs->MoveTo(0))
            continue;
        const QString now = rs->GetFieldValue(0).toString().toLower();
        // For decimals the type and the scale count, so a scale of 2 is changed and a scale of 3
        // is left. For the text column only the length counts: 20 is widened to 30, while 50 stays
        // and is not cut.
        const bool done = type.startsWith(QLatin1String("DECIMAL"))
                              ? now == QLatin1String("decimal") && rs->GetFieldValue(1).toInt() == 3
                              : rs->GetFieldValue(2).toLongLong() >= 30;
        if (done)
            continue;
        if (Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE %1 MODIFY %2 %3")
                                       .arg(QLatin1String(c.Table), QLatin1String(c.Column), type))
                < 0
            || Db->ErrorNo() != 0)
            return false;
    }
    return true;
}

bool TStoreModule::UpgradeItemsGroups(TDbObject *Db)
{
    if (!Db)
        return false;
    const QVariant def = Db->GetValue(QStringLiteral("SHOW CREATE TABLE stor_items"), 1);
    // The old column is called Groups, a reserved word in MySQL 8, hence the quotes around it. The
    // rename happens only while the definition does not yet mention ItemGroups.
    if (def.isValid() && !def.toString().contains(QLatin1String("ItemGroups")))
        Db->ExecuteSimpleQuery(
            QStringLiteral("ALTER TABLE stor_items CHANGE `Groups` ItemGroups bigint(20) unsigned NOT NULL default 0"));
    // INSERT IGNORE passes over a row whose key is already there, so the step can run at every
    // start.
    return Db->ExecuteSimpleQuery(QStringLiteral("INSERT IGNORE INTO admn_names(MainType, Id, NameA, NameL) VALUES "
                                                 "(12, 5, 'حركة الصنف', 'Item transactions')"))
           >= 0;
}

// Adds the line columns that are missing, then moves the line properties into LineProps. The
// columns have to come first, since the copy writes into one of them.
bool TStoreModule::UpgradeDocDetProps(TDbObject *Db)
{
    if (!Db)
        return false;
    if (Db->ExecuteSimpleQuery(QStringLiteral(
            "ALTER TABLE stor_items_cc MODIFY COLUMN CostCenterId int(10) UNSIGNED NOT NULL AUTO_INCREMENT"))
        < 0)
        return false;
    const QVariant def = Db->GetValue(QStringLiteral("SHOW CREATE TABLE doc_det"), 1);
    // Without the definition every column would look missing and the ALTER would try to add them
    // all, so the step stops here.
    if (!def.isValid())
        return false;
    const QString text = def.toString();
    QString parts;
    // Each column by its own quoted name (a longer name holding it is another column).
    if (!text.contains(QLatin1String("`IntegrationResults`")))
        parts += QStringLiteral("ADD COLUMN IntegrationResults text NOT NULL,");
    if (!text.contains(QLatin1String("`SrNo`")))
        parts += QStringLiteral("ADD COLUMN SrNo TINYTEXT NOT NULL,");
    if (!text.contains(QLatin1String("`Dose`")))
        parts += QStringLiteral("ADD COLUMN Dose char(150) NOT NULL,");
    if (!text.contains(QLatin1String("`LineProps`")))
        parts += QStringLiteral("ADD COLUMN LineProps TEXT NOT NULL DEFAULT '',");
    if (!parts.isEmpty()) {
        // Each part ends with a comma, so the last one is cut off. With SrNo and Dose missing, a
        // single ALTER adds both columns at once.
        parts.chop(1);
        if (Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE doc_det ") + parts) < 0)
            return false;
    }
    // The properties of the lines move from their former table into the lines. The table
    // goes only after its rows were copied: a copy that fails keeps it for the next start,
    // which copies again (the copy sets each line's properties whole, so running it twice
    // gives the same lines).
    const QVariant old = Db->GetValue(QStringLiteral("SHOW TABLES LIKE 'doc_det_props'"));
    // An error has to be told apart from an absent table: both give no value, but only the absent
    // table means that there is nothing to move.
    if (Db->ErrorNo() != 0)
        return false;
    if (!old.isValid() || old.toString().isEmpty())
        return true;
    const QVariant rows = Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM doc_det_props"));
    if (!rows.isValid() || Db->ErrorNo() != 0)
        return false;
    // An empty former table holds nothing to copy, so the lines take the properties of their items
    // instead. Otherwise its five values become numbered text lines: Pv1 "Red" and Pv2 "XL" give
    // "1=Red" and "2=XL", each closed by a line break.
    const QString copy =
        rows.toLongLong() <= 0
            ? QStringLiteral("UPDATE doc_det AS dd, stor_items_props AS sip SET dd.LineProps=sip.Props WHERE "
                             "(dd.ItemId = sip.ItemId)")
            : QStringLiteral("UPDATE doc_det AS dd, doc_det_props AS ddp SET dd.LineProps = CONCAT('1=',Pv1,'\\r\\n', "
                             "'2=',Pv2,'\\r\\n', '3=',Pv3,'\\r\\n', '4=',Pv4,'\\r\\n', '5=',Pv5,'\\r\\n') WHERE "
                             "dd.DetId=ddp.DetId");
    // A former table of another layout (no Pv1 ...) fails the copy and stays as it is.
    if (Db->ExecuteSimpleQuery(copy) < 0 || Db->ErrorNo() != 0)
        return false;
    return Db->ExecuteSimpleQuery(QStringLiteral("DROP TABLE IF EXISTS doc_det_props")) >= 0;
}

// Switches on two grid option bits for document types of main types 2, 3 and 4, once per database.
// The setting GridOptionsUpgraded records that it was done, so a user who later clears a bit does
// not get it back at the next start.
bool TStoreModule::UpgradeDocTypeOptions(TDbObject *Db)
{
    if (!Db)
        return false;
    // The bits are added with OR, so the other options stay: 5 becomes 393221. The setting is
    // written after the update, and both depend on @u, which is 0 until the setting exists.
    // admn_doc_types in the INSERT only supplies one row for its WHERE to work on.
    return Db->ExecuteScript(QStringLiteral(
               "SET @u=0; SELECT @u:=SettingValue FROM admn_settings WHERE SettingName = 'GridOptionsUpgraded'; "
               "SELECT @u:=IFNULL(@u, 0); UPDATE admn_doc_types SET GridOptions = GridOptions | 131072 | 262144 "
               "WHERE (@u=0) AND (MainType in (2,3,4)); INSERT INTO admn_settings (SettingId, SettingName, "
               "SettingValue) SELECT 0, 'GridOptionsUpgraded', '1' FROM admn_doc_types WHERE @u=0 LIMIT 1;"))
           >= 0;
}

// Makes the module known by name with the factory that creates it, then registers the start-up
// steps. A step that needs the result of another has to be registered after it.
void RegisterStoreDocs()
{
    TModule::RegisterCoreModule({QStringLiteral("TStoreModule"), 2, [](int DocTypeId) -> std::unique_ptr<TModule> {
                                     return MakeModule<TStoreModule>(qint16(DocTypeId));
                                 }});
    // Wraps an upgrade function as a step without arguments. The database object is created when
    // the step runs, not when it is registered, so it uses the stores engine of that moment.
    auto step = [](bool (*Fn)(TDbObject *)) {
        return [Fn] {
            TDbObject db(StoresDbEngine());
            return Fn(&db);
        };
    };
    // The same step name is used again for the procedures below and ties the two calls together,
    // so both have to be renamed at once.
    UpgradeSteps::Register(QStringLiteral("TStoreModule.UpgradeDocDetVatSlice"), step(&TStoreModule::UpgradeDocDetVatSlice));
    // The stock and costing procedures every store document's save calls: compared at every
    // start, as a restore or a hand may take them away.
    UpgradeSteps::RegisterProcedures(QStringLiteral("TStoreModule.UpgradeDocDetVatSlice"),
                                     [] { return StoresDocsSchemaPart(QStringLiteral("06_stores_docs_costing")); });
    // The detail stock rows a company of an older version kept, rebuilt where they differ
    // from what the costing above writes; after the procedures' step.
    UpgradeSteps::Register(QStringLiteral("TStoreModule.UpgradeStockDetails"), [] {
        TDbObject db(StoresDbEngine());
        // The rebuilder answers with a number and only a negative one is a failure; 0 counts as
        // done.
        return UpgradeStockDetails(db) >= 0;
    });
    UpgradeSteps::Register(QStringLiteral("TStoreModule.UpgradeItemsGroups"), step(&TStoreModule::UpgradeItemsGroups));
    UpgradeSteps::Register(QStringLiteral("TStoreModule.UpgradeDocDetProps"), step(&TStoreModule::UpgradeDocDetProps));
    UpgradeSteps::Register(QStringLiteral("TStoreModule.UpgradeDocTypeOptions"),
                           step(&TStoreModule::UpgradeDocTypeOptions));
    UpgradeSteps::Register(QStringLiteral("TStoreDocType.UpgradeInventCounters"),
                           step(&TStoreDocType::UpgradeInventCounters));
}
