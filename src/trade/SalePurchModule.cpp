/*
 * Runs sale and purchase documents: it supplies their document, line and print classes and settles
 * which VAT category, worker and party a document gets. Those choices are held as ids and looked
 * up in the cached lists when needed, and a choice reaches the document through its own setters.
 * Dialogs are reached through function slots, and the methods here test a slot before they call
 * it. The rest works on stored data: it closes the opening stage with a document per branch,
 * repairs a single document, freezes customers and upgrades the tables. Closing, repairing and
 * filling the VAT column write under a transaction guard, so an early return before Commit undoes
 * their writes.
 */
#include "trade/SalePurchModule.h"

#include <QListWidget>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

#include "accounts/OpeningBalances.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/HelperUser.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "appcore/masterdata/Dialogs.h"
#include "appcore/masterdata/UserPickers.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/PaymentData.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/TransactionGuard.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "trade/Customer.h"
#include "trade/PurchSalesData.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalePurchDocRep.h"
#include "trade/SalePurchStartDoc.h"
#include "trade/TradeConsts.h"
#include "trade/TradeMoney.h"
#include "trade/forms/SalePurchGrid.h"
#include "trade/TradeSql.h"

namespace SalePurchHooks {
// The three list dialogs get the edit list opened by StartEditMode, not the document's own list,
// and their result is handed to EndEditMode.
std::function<bool(TDocPayments *Payments, Money DocNet)> DoShowDialogPayments;
std::function<bool(TDocAdditions *Additions, Money ItemsTotal, Money DocNet)> DoShowDialogAdditions;
std::function<bool(TDocDeductions *Deductions, Money ItemsTotal, Money DocNet)> DoShowDialogDeductions;
// Returns the id of the document found; FindDoc gives 0 while the slot is empty.
std::function<qint64(TSalePurchModule *Module, const QVariantList &Values)> DoFindSalePurchDocFunc;
std::function<void(QWidget *Owner, const TCustBalanceDoc &Data)> DoShowCustOverlimitDialog;
std::function<void(QWidget *Owner, const TCustBalanceDoc &Data)> DoShowCustFundDataDialog;
std::function<void(QWidget *Owner, Money Cost, Money Net)> DoShowInvoiceProfit;
// When installed, it replaces the built-in picker in SelectWorkMan entirely: a null from it counts
// as no choice, and the picker is not tried after it.
std::function<TCacheSalesMan *(TUserDataType Kind)> FSelectWorkMan;
} // namespace SalePurchHooks

using namespace SalePurchHooks;

namespace {

// Gives null when the list under the key is of another class, so a caller has to test the result
// before using it.
template <class T>
T *cached(quint32 Key)
{
    return dynamic_cast<T *>(TradeCachedList(Key));
}

// Null while there is no application helper; the callers then work without a user's own lists.
THelperUser *helperUser()
{
    return AppBaseHelper ? AppBaseHelper->GetHelperUser() : nullptr;
}

// Whether a table has a column (read from the server's catalogue: no failing statement is
// sent to find out).
bool hasColumn(TDbObject *Db, const QString &Table, const QString &Column)
{
    // DATABASE() limits the search to the current schema, so a table of the same name in another
    // database on the server does not count. Both names are escaped because they stand inside
    // quotes.
    const QVariant v = Db->GetValue(
        SFormat(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() AND "
                               "TABLE_NAME='$T' AND COLUMN_NAME='$C'"),
                QStringLiteral("$T,$C"), {EscapeSqlText(Table), EscapeSqlText(Column)}));
    return v.isValid() && v.toString().trimmed().toInt() > 0;
}

// A statement that changes no row still succeeds: 0 is accepted, and only a negative result or a
// set error number is a failure. The upgrade steps rely on this, since an UPDATE may find nothing
// to do.
bool exec(TDbObject *Db, const QString &Sql)
{
    return Db->ExecuteSimpleQuery(Sql) >= 0 && Db->ErrorNo() == 0;
}

} // namespace

// ---- the VAT chooser -------------------------------------------------------------------------

// The list dialog of the chooser: OK only with a row chosen or a category held already.
class TSelectVatDialog::TVatListDlg : public TDlgListBox
{
public:
    explicit TVatListDlg(TSelectVatDialog *Owner) : FOwner(Owner) {}
    bool CanCloseForm() override { return TDlgListBox::CanCloseForm() || FOwner->FSelectedId != 0; }

private:
    // Not owned; the chooser keeps this form in FForm, so the pointer lives as long as the form
    // does.
    TSelectVatDialog *FOwner;
};

TSelectVatDialog::TSelectVatDialog(TSalePurchModule *Owner) : FOwner(Owner)
{
    // May stay null when the module has no VAT list yet; Execute then fetches the cached list
    // itself.
    FList = Owner ? Owner->CacheLstVAT() : nullptr;
}

TSelectVatDialog::~TSelectVatDialog() = default;

TCacheVAT *TSelectVatDialog::Selected() const
{
    // The chooser holds only the id, so the record is looked up afresh on each call and a reloaded
    // list leaves no stale pointer here.
    return FList && FSelectedId ? dynamic_cast<TCacheVAT *>(FList->ItemById(FSelectedId)) : nullptr;
}

void TSelectVatDialog::SetSelected(TCacheVAT *Value)
{
    FSelectedId = Value ? Value->GetId() : 0;
}

QWidget *TSelectVatDialog::Form() const
{
    // Null until the first Execute has created the form.
    return FForm ? FForm->Form() : nullptr;
}

bool TSelectVatDialog::Execute(TVatListFillFlag Flag)
{
    // Returns false without showing anything when there is no VAT list at all, which a caller
    // cannot tell from a cancelled dialog.
    if (!FList)
        FList = cached<TCacheListVAT>(ckVat);
    if (!FList)
        return false;
    if (!FForm)
        FForm = std::make_unique<TVatListDlg>(this);
    TBiRecordList items;
    // The flag narrows the choice to the categories usable for sales or for purchases;
    // GetNewInvoiceVAT passes the same flag it counted them with.
    FList->FillList(&items, Flag);
    TSalePurchDoc *d = FOwner ? FOwner->Doc() : nullptr;
    // The document's language comes first, then the helper's, and the program's working language
    // only when neither exists.
    FForm->SetLang(d ? d->Lang() : (FDocHelper ? FDocHelper->Lang() : WorkLang));
    FForm->SetItems(&items);
    FForm->SetSelected(Selected());
    // The stored text has priority, so the wording can be changed in the data; the two built-in
    // titles serve when it is missing or empty.
    QString title = GeneralTexts ? GeneralTexts->Values(QStringLiteral("SelectInvVat")) : QString();
    if (title.isEmpty())
        title = FForm->Lang() == loArabic ? QStringLiteral("اختر فئة ضريبة الفاتورة")
                                          : QStringLiteral("Select the invoice VAT category");
    FForm->SetPrompt(title);
    const bool ok = FForm->Execute();
    // The form is kept for the next call while items ends with this one, so the form is emptied
    // before the method returns.
    FForm->SetItems(nullptr);
    // OK without a row is possible when a category was held before; the earlier id then stays as
    // it was.
    if (ok && FForm->Selected())
        FSelectedId = FForm->Selected()->GetId();
    return ok;
}

// ---- the owner dialogs -----------------------------------------------------------------------

bool TAddDocCustomerDialog::Execute()
{
    // False covers both a missing function and a cancelled dialog; in either case the document
    // keeps its party.
    if (!FuncAddCustomer)
        return false;
    quint32 id = 0;
    QWidget *owner = nullptr;
    if (FOwnerDoc && FOwnerDoc->Module())
        owner = FOwnerDoc->Module()->Form();
    const bool ok = FuncAddCustomer(owner, id);
    // The id is passed on only after success, because id is still 0 after a cancelled dialog.
    // Without a document the new customer exists all the same, and the result stays true.
    if (ok && FOwnerDoc && FOwnerDoc->SalesData())
        FOwnerDoc->SalesData()->SetCustId(id);
    return ok;
}

// ---- TSalePurchModule ------------------------------------------------------------------------

TSalePurchModule::TSalePurchModule(qint16 DocType, TAbstractDbEngine *Engine) : TStoreModuleGrid(DocType, Engine) {}

TSalePurchModule::~TSalePurchModule()
{
    // The document and the chooser go before the lists they read.
    FVatDialog.reset();
}

TSalePurchDoc *TSalePurchModule::Doc() const
{
    // Null without a document or with one of another class; the methods below test for it before
    // they use the document.
    return dynamic_cast<TSalePurchDoc *>(FDoc.get());
}

void TSalePurchModule::RegisterModuleErrors()
{
    // The codes passed to LogError2 and NotifyUser further down are tied here to the names of
    // their message texts, so a new code needs a line here as well.
    TStoreModuleGrid::RegisterModuleErrors();
    RegisterModuleError(spDocNoPrice, QStringLiteral("DocNoPrice"));
    RegisterModuleError(spDocNoPrice2, QStringLiteral("DocNoPrice2"));
    RegisterModuleError(spErrCurrentSalesman, QStringLiteral("NotifyErrCurrentSalesman"));
    RegisterModuleError(spErrNotAllowedMan, QStringLiteral("NotifyErrNotAllowedMan"));
    RegisterModuleError(spErrVATDetermine, QStringLiteral("NotifyErrVATDetermine"));
}

void TSalePurchModule::SetCacheLists()
{
    // An entry may end up null if its list is missing or of another class. The workers' list is
    // not set here but in GetWorkSalesManData, together with the kind of worker the document uses.
    TStoreModuleGrid::SetCacheLists();
    FCacheLstPayment = cached<TCacheListPayments>(ckPayments);
    FCacheLstVAT = cached<TCacheListVAT>(ckVat);
    FCacheLstTaxes = cached<TCacheListTaxes>(ckTaxes);
    FCacheLstAdds = cached<TCacheListAdds>(ckAdds);
    FCacheLstCuts = cached<TCacheListCuts>(ckCuts);
    FCacheLstPayType = cached<TCacheListPayType>(ckPayTypes);
    FCacheLstPrice = cached<TCacheListPrice>(ckPriceLists);
    FCacheLstAddsType = cached<TCacheListAddsTypes>(ckAddsTypes);
}

std::unique_ptr<TBaseDocDetAdaptor> TSalePurchModule::CreateAdaptor()
{
    // The adaptor receives two factories, one for the grid's editors and one for the line reader.
    // The qualified Doc() takes the document as the base holds it, without this class's cast.
    return TBaseDocDetAdaptor::Make(
        TBaseModule::Doc(), [](TBaseDoc *D) { return std::make_unique<TSalePurchGridEditors>(D); },
        [](TBaseDoc *D) { return std::make_unique<TSalePurchDocDetReader>(D); });
}

std::unique_ptr<TBaseDocRep> TSalePurchModule::GetDocRepClass()
{
    return std::make_unique<TSalePurchDocRep>(TBaseModule::Doc());
}

std::unique_ptr<TDoc> TSalePurchModule::GetDocClass(qint16 DocType)
{
    return TDoc::Make<TSalePurchDoc>(this, DocType);
}

void TSalePurchModule::AfterModuleCreate()
{
    // The base step comes first, because GetWorkSalesManData asks the document for its kind of
    // worker; with no document it settles on salesmen.
    TStoreModuleGrid::AfterModuleCreate();
    FVatDialog = std::make_unique<TSelectVatDialog>(this);
    GetWorkSalesManData();
}

bool TSalePurchModule::GetUseVat()
{
    return DefUseVAT();
}

qint64 TSalePurchModule::FindDoc(const QVariantList &Values)
{
    return DoFindSalePurchDocFunc ? DoFindSalePurchDocFunc(this, Values) : 0;
}

quint32 TSalePurchModule::GetWorkBranchId()
{
    // A separate flag tells that a branch was set, since the id alone cannot: 0 is itself a usable
    // id and stands for every branch.
    return FWorkBranchSet ? FWorkBranchId : TStoreModuleGrid::GetWorkBranchId();
}

TCacheVAT *TSalePurchModule::WorkVatItem() const
{
    // The category remembered for new invoices. Null means none was chosen yet or the id is not in
    // the list, and GetNewInvoiceVAT then determines one again.
    return FCacheLstVAT && FWorkVatId ? dynamic_cast<TCacheVAT *>(FCacheLstVAT->ItemById(FWorkVatId)) : nullptr;
}

void TSalePurchModule::SetWorkVatItem(TCacheVAT *Value)
{
    FWorkVatId = Value ? Value->GetId() : 0;
}

// The first rule that fits decides: a return tied to its source, no VAT in use, a document without
// one fixed category, the remembered category, the only usable one, and last the user's choice.
// The percents -1 (no VAT) and -2 (mixed) are markers and must not be used in calculations as
// rates.
void TSalePurchModule::GetNewInvoiceVAT(quint32 &Id, Money &Percent)
{
    // Loaded up front, because both the remembered id and the usable categories are looked up in
    // this list below.
    if (FCacheLstVAT)
        FCacheLstVAT->EnsureLoaded();
    TSalePurchDoc *d = Doc();
    const auto mixed = [&] {
        Id = VatIdMixed;
        Percent = trademoney::Whole(-2);
    };
    // Tested before the use of VAT, so a return that depends on its source document is mixed even
    // where VAT is switched off.
    if (d && d->DependsOnSourceDoc() && d->IsReturnDoc()) {
        mixed();
        return;
    }
    // The document's own answer overrides the module's default, which serves only while there is
    // no document.
    if (!(d ? d->GetUseVat() : GetUseVat())) {
        Id = VatIdNoVat;
        Percent = trademoney::Whole(-1);
        return;
    }
    // From here on d is not null, which the reading of MainType below depends on.
    if (!d || d->IsPOSDoc() || !d->VatFixedForInvoice()) {
        mixed();
        return;
    }
    if (TCacheVAT *w = WorkVatItem()) {
        Id = w->GetId();
        Percent = w->Percent();
        return;
    }
    // Main type 4 takes the purchase categories; every other main type takes the sales ones.
    const TVatListFillFlag flag = d->MainType() == 4 ? vffPurchases : vffSales;
    TBiRecordList usable;
    if (FCacheLstVAT)
        FCacheLstVAT->FillList(&usable, flag);
    // No usable category is a fault in the settings, not a choice: the user is told and an
    // exception leaves the method with Id and Percent untouched, so a caller must be ready for it.
    if (usable.Count() == 0) {
        LogError2(QStringLiteral("GetNewInvoiceVAT"), spErrVATDetermine);
        NotifyUser(this, spErrVATDetermine, {});
        throw std::runtime_error("VAT settings Error");
    }
    // A single category is taken without asking. Like a chosen one it is remembered in the module,
    // so later new invoices stop at the WorkVatItem test above.
    if (usable.Count() == 1) {
        SetWorkVatItem(dynamic_cast<TCacheVAT *>(usable.GetItems(0)));
    } else {
        if (!FVatDialog)
            FVatDialog = std::make_unique<TSelectVatDialog>(this);
        // With the held id cleared, the dialog's OK needs a row to be picked; otherwise a category
        // left from an earlier call would let it close without one.
        FVatDialog->SetSelected(nullptr);
        if (FVatDialog->Execute(flag))
            SetWorkVatItem(FVatDialog->Selected());
    }
    // Read back through the id, so the only category and a picked one share the same exit; null
    // here means the chooser gave nothing.
    if (TCacheVAT *w = WorkVatItem()) {
        Id = w->GetId();
        Percent = w->Percent();
        return;
    }
    // No category chosen (the chooser was cancelled): the lines keep their own rates, and
    // the next new invoice asks again.
    mixed();
}

TUserDataType TSalePurchModule::ManDataType()
{
    TSalePurchDoc *d = Doc();
    // Every worker type other than the salesman's maps to cashiers, and a missing document counts
    // as the salesman's type.
    return (d ? d->GetManType() : int(WorkerTypeSalesMan)) == int(WorkerTypeSalesMan) ? udtSalesmen : udtCashier;
}

void TSalePurchModule::GetWorkSalesManData()
{
    FCacheLstMen = cached<TCacheListWorkers>(ckWorkers);
    const TUserDataType kind = ManDataType();
    // Both are cleared first, so without a logged-in user they stay null and 0. UseMan reads the
    // null list as permission to search every man of the kind, and WorkMan reads the 0 as nobody
    // chosen.
    FUserLstMen = nullptr;
    FWorkManId = 0;
    if (THelperUser *u = helperUser()) {
        FUserLstMen = u->GetData(kind);
        if (TBiRecord *man = u->GetCurrentOrDefault(kind))
            FWorkManId = man->GetId();
    }
}

TCacheSalesMan *TSalePurchModule::WorkMan() const
{
    // Only looks up the remembered man and never asks; GetWorkMan is the variant that opens the
    // picker.
    if (FWorkManId == 0)
        return nullptr;
    TCacheListWorkers *men = FCacheLstMen ? FCacheLstMen : cached<TCacheListWorkers>(ckWorkers);
    return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(FWorkManId)) : nullptr;
}

TCacheSalesMan *TSalePurchModule::SelectWorkMan()
{
    // Returns the pick without remembering it or touching the document; both are left to the
    // callers.
    const TUserDataType kind = ManDataType();
    if (FSelectWorkMan)
        return FSelectWorkMan(kind);
    TBiRecord *r = SelectData(helperUser(), kind);
    if (!r)
        return nullptr;
    // The picker returns a general record from the user's list, so its id is looked up in the
    // workers' list to get the salesman object.
    TCacheListWorkers *men = FCacheLstMen ? FCacheLstMen : cached<TCacheListWorkers>(ckWorkers);
    return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(r->GetId())) : nullptr;
}

TCacheSalesMan *TSalePurchModule::GetWorkMan()
{
    // Asks only while nobody is remembered, and the pick then serves later calls too. A cancelled
    // picker is reported as an error and gives null, so callers must test the result.
    if (TCacheSalesMan *m = WorkMan())
        return m;
    if (TCacheSalesMan *m = SelectWorkMan()) {
        FWorkManId = m->GetId();
        return m;
    }
    LogError2(QStringLiteral("GetWorkman"), spErrCurrentSalesman);
    NotifyUser(this, spErrCurrentSalesman, {});
    return nullptr;
}

TCacheSalesMan *TSalePurchModule::UseMan(quint32 Number)
{
    // Checks a worker's number and remembers it in the module only; putting the man on the
    // document is a separate call to the document's own UseMan.
    const TUserDataType kind = ManDataType();
    // The men the user may choose (an administrator any man of the kind, the list of his
    // user proposing only); without a logged-in user, every man of the kind.
    TBiRecordList *allowed = FUserLstMen;
    if (THelperUser *u = allowed ? helperUser() : nullptr)
        allowed = u->GetChoosable(kind);
    if (!allowed) {
        // A failure to get the list is treated as an empty one, so the number is refused below
        // with a message and no exception reaches the caller.
        try {
            allowed = CacheManager().GetListByDbId(kind);
        } catch (const std::exception &) {
            allowed = nullptr;
        }
    }
    TCacheListWorkers *men = FCacheLstMen ? FCacheLstMen : cached<TCacheListWorkers>(ckWorkers);
    if (allowed && allowed->GetItemById(Number)) {
        FWorkManId = Number;
        return men ? dynamic_cast<TCacheSalesMan *>(men->ItemById(Number)) : nullptr;
    }
    // The name comes from the whole workers' list, since a refused man is by definition not among
    // the allowed ones. An unknown number is shown as the number itself.
    TBiRecord *w = men ? men->ItemById(Number) : nullptr;
    TSalePurchDoc *d = Doc();
    const QString name = w ? w->GetAL(d ? d->Lang() : WorkLang) : QString::number(Number);
    LogError2(QStringLiteral("UseMan"), spErrNotAllowedMan);
    NotifyUser(this, spErrNotAllowedMan, {name});
    return nullptr;
}

void TSalePurchModule::DoSelectWorkMan()
{
    if (TCacheSalesMan *m = SelectWorkMan())
        if (TSalePurchDoc *d = Doc()) {
            d->UseMan(m);
            TPurchSalesData *h = d->SalesData();
            // The document may not have taken the man, so he is marked as chosen by hand only when
            // the header really carries his id.
            if (h && h->ManId() == m->GetId())
                h->SetManChosen(true);
        }
}

TSalePurchModule::TManChoice TSalePurchModule::ChooseManByCode(const QString &Code)
{
    // The code is searched among all men of the kind before permission is checked, so an unknown
    // code (mcNotFound) stays distinct from a man this user may not use (mcRefused).
    TBiRecordList *men = nullptr;
    try {
        men = CacheManager().GetListByDbId(ManDataType());
    } catch (const std::exception &) {
        men = nullptr;
    }
    TBiRecord *w = men ? men->ItemByCode(Code.trimmed()) : nullptr;
    if (!w)
        return mcNotFound;
    // A refusal has already been shown to the user by UseMan, so a caller receiving mcRefused need
    // not report it again.
    TCacheSalesMan *m = UseMan(w->GetId());
    if (!m)
        return mcRefused;
    if (TSalePurchDoc *d = Doc()) {
        d->UseMan(m);
        TPurchSalesData *h = d->SalesData();
        if (h && h->ManId() == m->GetId())
            h->SetManChosen(true);
    }
    return mcChosen;
}

void TSalePurchModule::SearchForOwner()
{
    // The pick arrives through the callback, which uses this module and so must not run after the
    // module is gone.
    DoSelectOwner([this](quint32 Id) { UseOwner(Id); });
}

void TSalePurchModule::UseOwner(quint32 Id)
{
    if (TSalePurchDoc *d = Doc())
        d->SetOwnerId(Id);
}

bool TSalePurchModule::FindOwnerByCode(const QString &Code)
{
    TSalePurchDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!h)
        return false;
    // Looked up apart: a code that is not found leaves the document's party as it was.
    std::unique_ptr<TBaseCustomer> c = h->CreateCustomer();
    // Only the id is carried over to the document; the customer loaded for the test ends with this
    // method.
    if (!c || !c->Load(Code))
        return false;
    h->SetCustId(c->GetId());
    return true;
}

bool TSalePurchModule::AddNewDocOwner(std::unique_ptr<TAddDocOnerDlg> Dialog)
{
    if (!Dialog)
        return false;
    // Set before Execute, which reads it to find the window's owner and the document that gets the
    // new party. The dialog object is owned here and destroyed on return.
    Dialog->FOwnerDoc = Doc();
    return Dialog->Execute();
}

bool TSalePurchModule::ShowEditDlgPayments()
{
    TSalePurchDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!DoShowDialogPayments || !h)
        return false;
    // StartEditMode and EndEditMode form a pair: the dialog works on EditList in between, and its
    // answer goes to EndEditMode whether it is yes or no. Code added between them must not return
    // early, or the list stays in edit mode.
    h->Payments()->StartEditMode();
    const bool ok = DoShowDialogPayments(static_cast<TDocPayments *>(h->Payments()->EditList()),
                                         trademoney::CurRound(h->GetDocNet()));
    h->Payments()->EndEditMode(ok);
    return ok;
}

bool TSalePurchModule::ShowEditDlgAdditions()
{
    TSalePurchDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!DoShowDialogAdditions || !h)
        return false;
    // The same pairing as for payments. The dialog also gets the items' total, passed as it
    // stands, while the document's net is rounded to the currency first.
    h->DocAdds()->StartEditMode();
    const bool ok = DoShowDialogAdditions(static_cast<TDocAdditions *>(h->DocAdds()->EditList()), h->ItemsTotal(),
                                          trademoney::CurRound(h->GetDocNet()));
    h->DocAdds()->EndEditMode(ok);
    return ok;
}

bool TSalePurchModule::ShowEditDlgDeductions()
{
    TSalePurchDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!DoShowDialogDeductions || !h)
        return false;
    // Mirrors the additions dialog, with the deductions' own edit list; the pair of calls has to
    // stay complete here too.
    h->DocCuts()->StartEditMode();
    const bool ok = DoShowDialogDeductions(static_cast<TDocDeductions *>(h->DocCuts()->EditList()), h->ItemsTotal(),
                                           trademoney::CurRound(h->GetDocNet()));
    h->DocCuts()->EndEditMode(ok);
    return ok;
}

bool TSalePurchModule::CloseDb_StartUp(int MainType, int Date, std::function<void(TDoc *)> CallBack)
{
    // Runs the closing on this module's own connection; Date may be below 1, which makes
    // End_StartUp read the stored start date.
    return End_StartUp(MainType, Date, std::move(CallBack), GetDbEngine());
}

// ---- opening balances ------------------------------------------------------------------------

namespace {

// The module of an opening-balance document, working in one branch after the other.
class TSalePurchStartModule : public TCustomModule
{
public:
    using TCustomModule::TCustomModule;
    QString ClassName() const override { return QStringLiteral("TSalePurchStartModule"); }
    std::unique_ptr<TDoc> GetDocClass(qint16 DocType) override { return TDoc::Make<TSalePurchStartDoc>(this, DocType); }
    // Gives the branch that End_StartUp assigned, not the user's working branch.
    quint32 GetWorkBranchId() override { return FBranchId; }
    // The documents are saved in one transaction that may still roll back: the caller tells
    // the outcome, not each document.
    void AfterDocSave() override {}
    // Has to be set before the document's New(), as End_StartUp does for each branch.
    quint32 FBranchId = 0;
};

} // namespace

// The parties' opening balances on their ledger accounts. The accounts' opening entry is made
// from the opening balances of the chart, and the opening-balance documents are never posted
// as entries: without this the balances imported or typed for the parties stayed on their
// cards and never reached the books. Each leaf account that parties are linked to takes the
// sum of their balances (those of this kind, and of the other kind once its stage has ended,
// where both share an account). Parties without a ledger account, and a company whose
// opening entry is made already, are left as they were.
static bool CarryStartUpToAccounts(TDbObject *Db, int MainType)
{
    // The setting's number is the kind plus 2: closing customers (1) makes other 2 and reads
    // StartedUp04, closing suppliers (2) makes other 1 and reads StartedUp03. A missing setting
    // means that the other stage has not ended, and only this kind's balances are summed.
    const int other = MainType == 1 ? 2 : 1;
    const QVariant otherEnded = Db->GetValue(
        QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='StartedUp0%1'").arg(other + 2));
    const bool both = otherEnded.isValid() && otherEnded.toString().trimmed() == QLatin1String("1");
    const QString types = both ? QStringLiteral("1,2") : QString::number(MainType);
    // A party of one branch takes its branch's link before one of every branch; a party of
    // every branch the first link it has.
    return CarryOpeningFundsToAccounts(
        Db, SFormat(QStringLiteral("SELECT c.PrevFund AS Fund, (SELECT l.AccountId FROM admn_acc_customer AS l WHERE "
                                   "(l.CustId=c.CustId) AND ((c.BranchId=0) OR (l.BranchId IN (0, c.BranchId))) ORDER BY "
                                   "(l.BranchId=c.BranchId) DESC, l.BranchId LIMIT 1) AS AccountId FROM sal_customers AS c "
                                   "WHERE (c.PrevFund<>0) AND (c.CustMainType IN ($Types))"),
                    QStringLiteral("$Types"), {SqlRaw(types)}));
}

// Makes and saves one opening document for each branch that has balances, carries the sums to the
// ledger accounts and marks the stage as ended. It is all or nothing: only the last line commits.
bool TSalePurchModule::End_StartUp(int MainType, int Date, std::function<void(TDoc *)> CallBack,
                                   TAbstractDbEngine *Engine)
{
    // Only 1 means customers; every other value is handled as suppliers.
    const bool customers = MainType == 1;
    const int type = customers ? DocTypeCustStart : DocTypeSuppStart;
    auto m = MakeModule<TSalePurchStartModule>(qint16(type), Engine);
    TAbstractDbEngine *e = m->GetDbEngine();
    if (!e)
        return false;
    int date = Date;
    // A date below 1 asks for the company's start date from the settings; if that is missing too,
    // date becomes 0.
    if (date < 1) {
        const QVariant v =
            m->GetValue(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName = 'StartDate'"));
        date = v.isValid() ? v.toString().trimmed().toInt() : 0;
    }
    TCacheList *branches = cached<TCacheList>(ckBranches);
    if (!branches)
        return false;
    branches->EnsureLoaded();
    // The ids are copied out first, and the loop below visits just these; for suppliers it uses
    // only the entry with id 0.
    QList<quint32> ids;
    for (int i = 0; i < branches->Count(); ++i)
        if (TBiRecord *b = branches->GetItems(i))
            ids << b->GetId();
    // The numbers 3 and 4 match the endings of the StartedUp settings that CarryStartUpToAccounts
    // reads.
    const quint32 moduleId = customers ? 3 : 4;
    // One module and document per branch, kept until the transaction has ended: each
    // document tells the caller it was saved once the whole batch is committed.
    std::vector<std::unique_ptr<TSalePurchStartModule>> made;
    // Declared after made, so on an early return the guard is destroyed first and rolls back while
    // the modules and documents still exist.
    TTransactionGuard trans(e);
    for (quint32 branch : std::as_const(ids)) {
        // Suppliers belong to every branch (0). Customers of every branch have their own
        // document, so that their balances are kept too.
        if (!customers && branch != 0)
            continue;
        // Only balances other than zero count, so a branch whose customers all stand at 0 gets no
        // empty document.
        const QVariant n = m->GetValue(
            SFormat(QStringLiteral("SELECT COUNT(*) FROM sal_customers WHERE (PrevFund<>0) AND (BranchId=$B) AND "
                                   "(CustMainType=$M)"),
                    QStringLiteral("$B,$M"), {branch, customers ? 1 : 2}));
        // No value means that the query failed, which ends the whole closing; a count of 0 merely
        // skips the branch.
        if (!n.isValid())
            return false;
        if (n.toString().trimmed().toInt() == 0)
            continue;
        auto bm = MakeModule<TSalePurchStartModule>(qint16(type), Engine);
        bm->SetPremissions(1 | 2 | 4 | 8 | 16);
        // Copied and not moved, because the next branch's module needs the callback as well.
        bm->OnSaveNewDoc = CallBack;
        bm->FBranchId = branch;
        // The pointer stays valid after the push_back below, which moves the ownership of the
        // module and not the module itself.
        auto *doc = dynamic_cast<TSalePurchStartDoc *>(bm->Doc());
        made.push_back(std::move(bm));
        if (!doc || !doc->New())
            return false;
        // Party kind, default man, branch and date are set between New() and Save(), so they go
        // into the row being saved.
        doc->StartData()->SetStartParams(customers ? cmtCustomer : cmtSupplier,
                                         customers ? DefSalesmanId : DefPurchaseManId, moduleId);
        doc->StartData()->SetBranchId(branch);
        doc->Data()->SetDocDate(date);
        if (!doc->Save())
            return false; // the guard rolls every document back
    }
    // The ledger accounts and the stage's flag are written within the same transaction, so the
    // stage cannot be marked as ended without its documents.
    if (!CarryStartUpToAccounts(m.get(), customers ? 1 : 2))
        return false;
    if (!m->UpdateStartupFlag(int(moduleId)))
        return false;
    return trans.Commit();
}

// ---- review of one document ------------------------------------------------------------------

bool TSalePurchModule::ReviewAndFixDoc(qint64 DocId, TAbstractDbEngine *Engine)
{
    // The type is read first, because the module and its document class are created for one type.
    // A document that does not exist gives type 0 and falls out at the range test.
    TDbObject db(Engine);
    const QVariant t = db.GetValue(QStringLiteral("SELECT DocTypeId FROM docs WHERE DocId=%1").arg(DocId));
    const int type = t.isValid() ? t.toString().trimmed().toInt() : 0;
    // Only sale and purchase documents with lines; opening balances and settlements hold
    // their amounts in their header rows and are neither recomputed nor deleted here.
    if (type < 300 || type > 499 || type == DocTypeCustStart || type == DocTypeSuppStart || type == 320
        || type == 420)
        return false;
    auto m = MakeModule<TSalePurchModule>(qint16(type), Engine);
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    TSalePurchDoc *d = m->Doc();
    if (!d || !d->Load(DocId))
        return false;
    TPurchSalesData *h = d->SalesData();
    TSalePurchDocDetails *lines = d->Items();
    bool hasLines = false;
    // The search stops at the first real line; rows that are not real do not count as content.
    for (int i = 0; i < lines->Count() && !hasLines; ++i)
        hasLines = lines->Items(i)->IsReal();
    // A document without a real line is removed instead of recomputed, and the result is that of
    // the deletion.
    if (!hasLines)
        return d->Delete();
    // Only the items' value is taken anew from the lines; cost and discount are passed back as
    // they were. The additions and deductions are told about the change before DoRecalcTotal, so
    // that the total is worked out from their updated amounts.
    h->SetItemsData(h->ItemsCost(), lines->ItemsVal(), h->ItemsDiscount());
    h->DocAdds()->OnDocTotalChange();
    h->DocCuts()->OnDocTotalChange();
    h->DoRecalcTotal();
    TTransactionGuard trans(m->GetDbEngine());
    if (!h->Save())
        return false;
    // The posting state is read from the database row. With 0, or without a value, no voucher is
    // touched and the saved header is the whole repair.
    const QVariant posted = m->GetValue(QStringLiteral("SELECT Posted FROM docs WHERE DocId=%1").arg(DocId));
    const int state = posted.isValid() ? posted.toString().trimmed().toInt() : 0;
    if (state != 0) {
        // The count chooses between two repairs: existing vouchers get the payments' amounts,
        // while missing ones may send the document back to open.
        const QVariant n = m->GetValue(
            QStringLiteral("SELECT COUNT(*) FROM docs_safes WHERE (IsSales=1) AND (SourceDoc=%1)").arg(DocId));
        if (!n.isValid())
            return false;
        if (n.toString().trimmed().toInt() != 0) {
            TDocPayments *p = h->Payments();
            for (int i = 0; i < p->Count(); ++i) {
                TSalePurchDocListItem *e = p->Items(i);
                if (e->Value() == Money())
                    continue;
                // Vouchers are matched by document and payment method. One that already holds the
                // right amounts changes no row, which exec still accepts as success.
                if (!exec(m.get(), SFormat(QStringLiteral("UPDATE docs_safes SET ValueF=$V, ValueL=$L WHERE (IsSales=1) "
                                                         "AND (SourceDoc=$D) AND (PmId=$P)"),
                                          QStringLiteral("$V,$L,$D,$P"), {e->Value(), e->ValueLocal(), DocId, e->Id()})))
                    return false;
            }
        } else if (state == 2 && h->Paid() != Money()) {
            // A document approved at the end of the day whose cash vouchers are missing goes
            // back to open, so that the next end of day makes them. One posted to the ledger
            // stays as it is.
            if (!exec(m.get(), QStringLiteral("UPDATE docs SET Posted=0, DayCounter=0 WHERE (DocId=%1)").arg(DocId)))
                return false;
        }
    }
    return trans.Commit();
}

// ---- freezing --------------------------------------------------------------------------------

QString TSalePurchModule::GetFreezCustomersSql()
{
    // The language's letter completes the column name, so the list shows the customers' names in
    // the language in use.
    const TLangOption lang = FDocHelper ? FDocHelper->Lang() : WorkLang;
    return QStringLiteral("SELECT 0, custCode, CustName$LangChar, CustPhone, CustId FROM sal_customers WHERE Deleted=1 ")
        .replace(QStringLiteral("$LangChar"), QString(QLatin1Char(LangChars[lang])));
}

bool TSalePurchModule::CustomerFreez(quint32 Id, TDbObject *Db)
{
    TDbObject *db = Db ? Db : FDocHelper;
    // Unlike exec, this needs at least one changed row: an unknown id gives false, as does a
    // missing connection.
    return db && db->ExecuteSimpleQuery(QStringLiteral("UPDATE sal_customers SET Deleted=1 WHERE (CustId=%1)").arg(Id)) > 0;
}

bool TSalePurchModule::CustomerUnFreez(const QString &Ids, TDbObject *Db)
{
    TDbObject *db = Db ? Db : FDocHelper;
    // Only whole numbers reach the statement.
    QStringList ids;
    // One bad piece refuses the whole list before any statement runs: "12, 15" becomes 12 and 15,
    // while "12,x" returns false. Empty pieces are skipped.
    for (const QString &p : Ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 id = p.trimmed().toUInt(&ok);
        if (!ok)
            return false;
        ids << QString::number(id);
    }
    if (!db || ids.isEmpty())
        return false;
    // The list is built again from the parsed numbers, so the raw part holds only digits and
    // commas. One changed row is enough for true, even if other ids matched nothing.
    return db->ExecuteSimpleQuery(
               SFormat(QStringLiteral("UPDATE sal_customers SET Deleted=0 WHERE (CustId IN ($Ids))"),
                       QStringLiteral("$Ids"), {SqlRaw(ids.join(QLatin1Char(',')))}))
           > 0;
}

// ---- schema ----------------------------------------------------------------------------------

bool TSalePurchModule::UpgradeTables(TDbObject *Db)
{
    if (!Db)
        return false;
    // The table part runs on every call, while the first rows below run only until their messages
    // exist; the statements of the table part therefore have to bear repetition.
    const QString script = TradeRawSql(QStringLiteral("makeDb_Dukanor"));
    const QString tables = ScriptPartSql(script, QStringLiteral("schema/08_trade.sql"));
    if (tables.isEmpty() || Db->ExecuteScript(tables) < 0 || Db->ErrorNo() != 0)
        return false;
    // The first rows while their messages (written last) are missing: a step that failed
    // half-way writes them again, a company's edits stay.
    const QVariant done =
        Db->GetValue(QStringLiteral("SELECT COUNT(*) FROM admn_msgs WHERE (FormId=0) AND (MsgId='SelectInvVat')"));
    // A failed query must not pass for a count of 0, or the first rows would be written again over
    // a database that has them.
    if (!done.isValid())
        return false;
    if (done.toString().trimmed() != QLatin1String("0"))
        return true;
    const QString rows = ScriptPartSql(script, QStringLiteral("seed/08_trade.sql"));
    return !rows.isEmpty() && Db->ExecuteScript(rows) >= 0 && Db->ErrorNo() == 0;
}

bool TSalePurchModule::UpgradeVat(TDbObject *Db)
{
    if (!Db)
        return false;
    // The column is also the mark that this step was done, which is why a failed fill below has to
    // remove it again.
    if (hasColumn(Db, QStringLiteral("docs_sales"), QStringLiteral("ActualVatPercent")))
        return true;
    // Added before the transaction starts, because ALTER TABLE commits implicitly in MySQL and
    // would end a transaction already open.
    if (!exec(Db, QStringLiteral("ALTER TABLE docs_sales ADD COLUMN ActualVatPercent  decimal(8,2) NOT NULL DEFAULT "
                                 "0.00 AFTER LoyaltyPoints")))
        return false;
    // The new column is filled in one transaction. Should that fail, the column goes again
    // (it holds nothing yet), so that the next start runs the step again.
    const QStringList fill = {
        // (a) One category for the invoice, every line with VAT: the invoice's percent is
        //     its lines' largest.
        QStringLiteral("CREATE TEMPORARY TABLE need_fix (Idx INT UNSIGNED NOT NULL PRIMARY KEY, P DECIMAL(9,4) NOT "
                       "NULL) ENGINE=MEMORY"),
        QStringLiteral("INSERT INTO need_fix SELECT ds.Idx, MAX(dd.Vat) FROM docs_sales AS ds INNER JOIN doc_det AS "
                       "dd ON dd.DocId=ds.DocId WHERE (ds.VatValue>0) AND (ds.VatSlicId IN (1,4,5)) GROUP BY ds.Idx "
                       "HAVING MIN(dd.Vat)>0"),
        QStringLiteral("UPDATE docs_sales AS ds INNER JOIN need_fix AS n ON n.Idx=ds.Idx SET ds.VatSlicPercent=n.P"),
        QStringLiteral("DROP TEMPORARY TABLE need_fix"),
        // (b), (c)
        QStringLiteral("UPDATE docs_sales SET ActualVatPercent=0 WHERE VatSlicId IN (1,4,5)"),
        QStringLiteral("UPDATE docs_sales SET ActualVatPercent=VatSlicPercent WHERE VatSlicId=3"),
        // (d) Mixed invoices: the largest line percent.
        QStringLiteral("CREATE TEMPORARY TABLE need_fix (Idx INT UNSIGNED NOT NULL PRIMARY KEY, P DECIMAL(9,4) NOT "
                       "NULL) ENGINE=MEMORY"),
        QStringLiteral("INSERT INTO need_fix SELECT ds.Idx, MAX(dd.Vat) FROM docs_sales AS ds INNER JOIN doc_det AS "
                       "dd ON dd.DocId=ds.DocId WHERE ds.VatSlicId=2 GROUP BY ds.Idx"),
        QStringLiteral("UPDATE docs_sales AS ds INNER JOIN need_fix AS n ON n.Idx=ds.Idx SET ds.ActualVatPercent=n.P"),
        QStringLiteral("DROP TEMPORARY TABLE need_fix"),
        // (e) Invoices whose lines' VAT is the header's: the standard category at the
        //     lines' largest percent.
        QStringLiteral("CREATE TEMPORARY TABLE need_fix (Idx INT UNSIGNED NOT NULL PRIMARY KEY, P DECIMAL(9,4) NOT "
                       "NULL) ENGINE=MEMORY"),
        QStringLiteral("INSERT INTO need_fix SELECT ds.Idx, MAX(dd.Vat) FROM docs_sales AS ds INNER JOIN doc_det AS "
                       "dd ON dd.DocId=ds.DocId WHERE (ds.VatValue>0) AND (ds.VatSlicId IN (0,4,5)) GROUP BY ds.Idx, "
                       "ds.VatValue HAVING ABS(SUM(dd.VatValue)-ds.VatValue)<0.01"),
        QStringLiteral("UPDATE docs_sales AS ds INNER JOIN need_fix AS n ON n.Idx=ds.Idx SET ds.ActualVatPercent=n.P, "
                       "ds.VatSlicPercent=n.P, ds.VatSlicId=3"),
        QStringLiteral("DROP TEMPORARY TABLE need_fix"),
    };
    // An example for the list above: a mixed invoice (2) with lines at 5 and 15 percent gets the
    // actual percent 15 in (d). An invoice of category 4 with VAT 15.00, whose lines at 15 percent
    // add up to the same 15.00, is first set to 0 in (b), then becomes category 3 at 15 in (e).
    bool ok = true;
    {
        // MySQL does not commit implicitly on creating or dropping a temporary table, so the whole
        // fill fits in one transaction. The inner block makes the guard end, and a failed fill
        // roll back, before the cleanup below alters the table.
        TTransactionGuard trans(Db->DbEngine());
        // The order of the list is binding: each group creates need_fix, uses it and drops it, so
        // the next group can create it under the same name.
        for (const QString &sql : fill)
            if (!exec(Db, sql)) {
                ok = false;
                break;
            }
        ok = ok && trans.Commit();
    }
    if (!ok) {
        // A rollback does not remove a temporary table from the session, and a leftover would make
        // the next CREATE fail on this connection. IF EXISTS covers a failure at a moment when the
        // table was not there.
        Db->ExecuteSimpleQuery(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS need_fix"));
        Db->ExecuteSimpleQuery(QStringLiteral("ALTER TABLE docs_sales DROP COLUMN ActualVatPercent"));
    }
    return ok;
}

bool TSalePurchModule::UpgradeAddressKSA(TDbObject *Db)
{
    if (!Db)
        return false;
    const std::pair<const char *, const char *> columns[] = {{"admn_company", "FullAddress"},
                                                             {"sal_customers", "FullAddress"},
                                                             {"sal_customers", "CustomData"},
                                                             {"admn_branches", "FullAddress"}};
    // Each column is checked on its own, so a run that stopped halfway continues with the columns
    // still missing.
    for (const auto &[table, column] : columns) {
        const QString t = QString::fromLatin1(table), c = QString::fromLatin1(column);
        if (hasColumn(Db, t, c))
            continue;
        // Existing rows get an empty text in the new column, and that is the value the UPDATE
        // below looks for.
        if (!exec(Db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 text NOT NULL").arg(t, c)))
            return false;
    }
    // An empty national address of this country, one key a line, as the address editor
    // writes it.
    const QStringList keys = {QStringLiteral("StreetName"),       QStringLiteral("BuildingNumber"),
                              QStringLiteral("PlotIdentification"), QStringLiteral("CitySubdivisionName"),
                              QStringLiteral("CityName"),         QStringLiteral("PostalZone"),
                              QStringLiteral("CountrySubentity")};
    QString json = QStringLiteral("{\r\n");
    // Each of these lines may end with a comma because the country's line, written last, closes
    // the object.
    for (const QString &k : keys)
        json += QStringLiteral("\t\"%1\": \"\",\r\n").arg(k);
    json += QStringLiteral("\t\"CountryId\": \"SA\"\r\n}");
    // As a hexadecimal literal the text needs no escaping of its quotes, tabs and line breaks; its
    // first three characters give 0x7b0d0a.
    const QString hex = QStringLiteral("0x") + QString::fromLatin1(json.toUtf8().toHex());
    // Only empty addresses are filled, so an address typed by the company survives a repeated run.
    // The branches received the column above but are not filled here.
    for (const char *table : {"sal_customers", "admn_company"})
        if (!exec(Db, SFormat(QStringLiteral("UPDATE $T SET FullAddress = $DefAdd WHERE FullAddress=''"),
                              QStringLiteral("$T,$DefAdd"), {SqlIdent(QString::fromLatin1(table)), SqlRaw(hex)})))
            return false;
    return true;
}

bool TSalePurchModule::UpgradeCustomresRgn(TDbObject *Db)
{
    if (!Db)
        return false;
    // SHOW CREATE TABLE answers with the table's name first and its statement second, so the value
    // at index 1 is the text searched below.
    const QVariant v = Db->GetValue(QStringLiteral("SHOW CREATE TABLE sal_customers"), 1);
    if (!v.isValid())
        return false;
    const QString text = v.toString();
    if (!text.contains(QLatin1String("CustGroups"))) {
        // Renaming keeps the stored values, while a newly added column starts at 0 for every
        // customer. The backquotes make the search match that exact column name only.
        const QString sql = text.contains(QLatin1String("`Groups`"))
                                ? QStringLiteral("ALTER TABLE sal_customers CHANGE `Groups` CustGroups bigint(20) "
                                                 "unsigned NOT NULL default 0")
                                : QStringLiteral("ALTER TABLE sal_customers ADD COLUMN CustGroups bigint(20) "
                                                 "unsigned NOT NULL default 0");
        if (!exec(Db, sql))
            return false;
    }
    // The text was read before the ALTER above, which does not matter here: that statement adds no
    // mention of the regions table.
    if (!text.contains(QLatin1String("sale_sal_regions"))) {
        const QString script = TradeNamedSql(QStringLiteral("_UpgradeCustRgn"));
        if (script.isEmpty() || Db->ExecuteScript(script) < 0 || Db->ErrorNo() != 0)
            return false;
    }
    return true;
}

// ---- TOwnerComboSearchList -------------------------------------------------------------------

TOwnerComboSearchList::TOwnerComboSearchList(TSalePurchModule *Module)
    : TBaseOwnerComboSearchList(Module ? Module->GetWorkBranchId() : 0, 0, 0), FModule(Module)
{
    // A null module is allowed: the base then gets branch 0, and the branch and language are not
    // set here.
    if (FList && Module) {
        FList->SetBranchId(Module->GetWorkBranchId());
        if (TSalePurchDoc *d = Module->Doc())
            SetLang(d->Lang());
    }
}

void TOwnerComboSearchList::SendSearchResult()
{
    // Without a selected row nothing is sent, so the document keeps its party.
    if (FModule && FSelected)
        FModule->UseOwner(FSelected->GetId());
}

// ---- registration ----------------------------------------------------------------------------

void RegisterSalePurchModule()
{
    // Wraps a static upgrade function under its name. The database object is created when the step
    // runs and not at registration, and it lives only for that one step.
    auto step = [](const char *Name, bool (*Step)(TDbObject *)) {
        UpgradeSteps::Register(QString::fromLatin1(Name), [Step] {
            TDbObject db(nullptr);
            return Step(&db);
        });
    };
    // The steps keep no record of having run; each one tests the database itself for what is still
    // missing.
    step("TSalePurchModule.UpgradeTables", &TSalePurchModule::UpgradeTables);
    step("TSalePurchModule.UpgradeCustomresRgn", &TSalePurchModule::UpgradeCustomresRgn);
    step("TSalePurchModule.UpgradeVat", &TSalePurchModule::UpgradeVat);
    step("TSalePurchModule.UpgradeAddressKSA", &TSalePurchModule::UpgradeAddressKSA);
}
