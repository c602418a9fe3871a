/*
 * Runs the sales side of the trade program: it supplies the sale documents and their print class,
 * registers the sales errors, checks the credit limit and prints after a save. AfterModuleCreate
 * reads the rounding settings into the module, and DoManualFracDiscount works from that stored
 * copy. CheckCustDeptLimit fills the balance figures, which CreditLimitWords then turns into
 * words, so the check has to come first. Printing always concerns the current document, so it must
 * finish before a new one is opened. RegisterSaleModule makes the module class and its upgrade
 * step known to the program.
 */
#include "trade/SaleModule.h"

#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/BaseSearch.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/MsgBox.h"
#include "documents/CacheLists.h"
#include "documents/CustomModule.h"
#include "documents/DocHelper.h"
#include "documents/SalesCacheLists.h"
#include "foundation/SimpleStringList.h"
#include "trade/Customer.h"
#include "trade/SaleDoc.h"
#include "trade/TradeConsts.h"
#include "trade/TradeMoney.h"
#include "trade/TradeSql.h"

using namespace trademoney;

TSaleModule::TSaleModule(qint16 DocType, TAbstractDbEngine *Engine)
    : TSalePurchModule(DocType, Engine), FDocParkingList(std::make_unique<TDocParkingList>())
{
}

TSaleModule::~TSaleModule()
{
    // Held lines belong to documents of this module: they go before the document.
    FDocParkingList.reset();
}

TSaleDoc *TSaleModule::Doc() const
{
    // Null when there is no current document or it is no TSaleDoc, so callers test the result
    // before using it.
    return dynamic_cast<TSaleDoc *>(TSalePurchModule::Doc());
}

void TSaleModule::RegisterModuleErrors()
{
    TSalePurchModule::RegisterModuleErrors();
    // Each code of the sales enum has its row here. The key is not always the code's name without
    // its prefix: seNoteWithoutText goes with NotifyNoteWithoutText.
    static const struct {
        int Code;
        const char *Key;
    } errors[] = {{seCustNotify, "CustNotify"},
                  {seNoDebtCust, "NoDebtCust"},
                  {sePmNotify, "PmNotify"},
                  {sePmDay, "PmDay"},
                  {seNotAllowPeriod, "NotAllowPeriod"},
                  {seInvDiscountLimit1, "InvDiscountLimit1"},
                  {seInvDiscountLimit2, "InvDiscountLimit2"},
                  {seInvOverCreditLimit, "InvOverCreditLimit"},
                  {sePricLimit, "PricLimit"},
                  {seNotifySaleFractRound, "NotifySaleFractRound"},
                  {seNotifySaleReservedQty, "NotifySaleReservedQty"},
                  {seNotifySalePymentExceeded, "NotifySalePymentExceeded"},
                  {seItemFrozen, "ItemFrozen"},
                  {seCustomerFrozen, "CustomerFrozen"},
                  {seNoDocSalesman, "NoDocSalesman"},
                  {seNoDocCashier, "NoDocCashier"},
                  {sePmDayMan, "PmDayMan"},
                  {seNotAllowPeriodMan, "NotAllowPeriodMan"},
                  {seNoteWithoutText, "NotifyNoteWithoutText"},
                  {seNoZatcaComponent, "NotifyNoZatcaComponent"},
                  {seZatcaNotStored, "NotifyZatcaNotStored"},
                  {seZatcaBuyerAddress, "NotifyZatcaBuyerAddress"},
                  {seZatcaDatedAhead, "NotifyZatcaDatedAhead"},
                  {seNoSellerVatNumber, "NotifyNoSellerVatNumber"}};
    for (const auto &e : errors)
        RegisterModuleError(e.Code, QString::fromLatin1(e.Key));
}

std::unique_ptr<TBaseDocRep> TSaleModule::GetDocRepClass()
{
    // The base class's Doc() hands over the document as it is, without the cast to TSaleDoc.
    return std::make_unique<TSalesDocRep>(TBaseModule::Doc());
}

std::unique_ptr<TDoc> TSaleModule::GetDocClass(qint16 DocType)
{
    return MakeSaleDoc(this, DocType);
}

void TSaleModule::AfterModuleCreate()
{
    TSalePurchModule::AfterModuleCreate();
    // The constructor has already made the list; one that exists is kept, with whatever is parked
    // in it.
    if (!FDocParkingList)
        FDocParkingList = std::make_unique<TDocParkingList>();
    // Figures of an earlier credit check must not show up as those of a new document.
    FCustBalanceDoc = TCustBalanceDoc();
    GetFracDiscountSettings();
}

void TSaleModule::GetFracDiscountSettings()
{
    // Filled apart and assigned in one go at the end, so no value of the former settings stays
    // behind.
    TFrcationsDiscountSettings s;
    s.IsAllowed = TradeIsSet(QStringLiteral("SalesModifyTotal"));
    const int m = TradeSettingInt(QStringLiteral("SalesModifyTotalMethod"));
    // 1 rounds to an integer and 2 to a fraction; every other number, 0 included, means the user
    // types the amount.
    s.Method = m == 1 ? dntInteger : m == 2 ? dntFraction : dntManual;
    // With rounding allowed and method 0 this is true; with method 1, or with rounding not
    // allowed, it is false and DoManualFracDiscount does nothing.
    s.UseManual = s.IsAllowed && s.Method == dntManual;
    bool ok = false;
    // Read with a decimal point whatever the system's locale: "0.5" gives 0.5, while "0,5" or an
    // empty text gives 0.
    const double t = TradeSetting(QStringLiteral("SalesModifyTotalTrunc")).trimmed().toDouble(&ok);
    s.TruncateTo = ok ? t : 0;
    FFrcDiscSettings = s;
}

bool TSaleModule::GetFastDocLoad()
{
    return TradeIsSet(QStringLiteral("FasterDocLoadSales"));
}

int TSaleModule::PrintOption()
{
    TSaleDoc *d = Doc();
    // Without a current document the setting of the ordinary invoice answers.
    return TradeSettingInt(d && d->IsPOSDoc() ? QStringLiteral("PosPrintOnSave") : QStringLiteral("SalInvPrintOnSave"));
}

bool TSaleModule::PrintAndMark()
{
    TSaleDoc *d = Doc();
    // A document without an id is not stored yet, so there is no record to mark as printed.
    if (!d || d->DocId() == 0)
        return false;
    bool printed = false;
    // A printing error is logged and counts as not printed; thrown further, it would make a stored
    // sale look like a failed one.
    try {
        // An installed FPrintDoc replaces DocPrint altogether, and its result decides whether the
        // document is marked.
        printed = FPrintDoc ? FPrintDoc(this) : DocPrint();
    } catch (const std::exception &e) {
        LogErrorText(QStringLiteral("TSaleModule.PrintAndMark"), 0, QString::fromUtf8(e.what()));
        printed = false;
    }
    // The sale is committed either way; only a printed one is marked.
    return printed && d->MarkPrinted();
}

void TSaleModule::AfterDocSave()
{
    TSaleDoc *d = Doc();
    if (!d)
        return;
    if (d->IsPOSDoc()) {
        // 0 never prints, 1 prints without asking, and any other number prints only if the user
        // agrees.
        const int option = PrintOption();
        if (option == 1 || (option != 0 && AskPrint()))
            PrintAndMark();
        // Comes after the printing, because PrintAndMark takes the current document and would
        // otherwise find the new one.
        DocNew();
        if (TradeIsSet(QStringLiteral("POSMsgSave")))
            TSalePurchModule::AfterDocSave();
        return;
    }
    // Outside the point of sale the setting is only on or off: the user is not asked.
    if (TradeIsSet(QStringLiteral("SalInvPrintOnSave")))
        PrintAndMark();
    TSalePurchModule::AfterDocSave();
}

void TSaleModule::FillDocTypeStrings(TSimpleStringList &Strings, int MainType)
{
    TSaleDoc *d = Doc();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    // Only a sales return whose type increases the customer's balance gets the list built below;
    // everything else takes the base list. MainType plays no part in the list below.
    if (!(d && t && d->IsReturnDoc() && d->MainType() == 3 && t->GetCustEffect() == deIncrease)) {
        TSalePurchModule::FillDocTypeStrings(Strings, MainType);
        return;
    }
    Strings.Clear();
    auto *types = dynamic_cast<TCacheListDocTypes *>(TradeCachedList(ckDocTypes, true));
    // If the cached list is missing or of another class, the strings stay empty.
    for (int i = 0; types && i < types->Count(); ++i) {
        TCacheListDocType *ty = types->GetItems(i);
        // Such a return is offered the sale types with the opposite effect on the customer, each
        // with its type id as data.
        if (ty->MainType() == 3 && ty->CustEffect() == deDecrease)
            Strings.AddData(ty->GetAL(d->Lang()), qint64(ty->GetId()));
    }
}

void TSaleModule::DoSelectOwner(std::function<void(quint32 Id)> CallBack)
{
    // The callback is captured by value, so it stays valid if the search ends after this method
    // has returned. Closing without a choice gives a null item, which is not accepted.
    SearchForCustomer(Form(), true, [CallBack](TBaseSearchResult *Item, bool &Accept) {
        Accept = Item != nullptr;
        if (Item && CallBack)
            CallBack(Item->GetId());
    });
}

std::unique_ptr<TBaseOwnerComboSearchList> TSaleModule::CreateOwnerSearchList()
{
    return std::make_unique<TCustomerComboSearchList>(this);
}

namespace SaleSmsHooks {
std::function<void(TDoc *Doc)> FNewDocSaved;
} // namespace SaleSmsHooks

void TSaleModule::OnNewDocSaved(TDoc *Doc)
{
    TSalePurchModule::OnNewDocSaved(Doc);
    if (SaleSmsHooks::FNewDocSaved)
        SaleSmsHooks::FNewDocSaved(Doc);
}

// True lets the save go on. Only a document with a customer is measured, and only where the
// overlimit dialog is installed.
bool TSaleModule::CheckCustDeptLimit()
{
    if (!SalePurchHooks::DoShowCustOverlimitDialog)
        return true;
    TSaleDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    TBaseCustomer *c = h ? h->Customer() : nullptr;
    if (!h || !c)
        return true;
    TCustBalanceDoc &b = FCustBalanceDoc;
    b.Modified = h->GetModified();
    b.CustLimit = c->DeptLimit();
    b.BalanceBefore = CurRound(d->Prev_Balance());
    // The effect gives the debt value its sign; a negative balance is what the customer owes.
    const Money change = CurRound(Mul(Whole(int(h->Effect())), h->DebtValue()));
    b.BeforeModify.BalanceChange = change;
    b.BeforeModify.BalanceAfter = b.BalanceBefore + change;
    b.BeforeModify.BalanceCurrent = c->CustomerFund();
    b.AfterModify.BalanceChange = change;
    b.AfterModify.BalanceAfter = b.BalanceBefore + change;
    b.AfterModify.BalanceCurrent = b.BeforeModify.BalanceCurrent + b.AfterModify.BalanceChange
                                   - b.BeforeModify.BalanceChange;
    // With a balance of -800 and a change of -300 the balance after is -1100: a limit of 1100
    // passes, a limit of 1000 does not. A limit of 0 passes only a balance of 0 or more.
    if (b.CustLimit >= -b.AfterModify.BalanceAfter)
        return true;
    // One word per save: where the setting allows going past the limit, the question says
    // whose limit it is; otherwise the dialog of the figures says it, and that the invoice was
    // not saved.
    const QString words = CreditLimitWords();
    if (TradeIsSet(QStringLiteral("SalOverCustLimit"))) {
        // This way shows no figures dialog, so words left from an earlier refusal are removed.
        b.Words.clear();
        return ConfirmUser(this, seInvOverCreditLimit, false, {words}) == crYes;
    }
    b.Words = words + QLatin1Char(' ') + ModuleText(QStringLiteral("CustLimitNotSaved"));
    SalePurchHooks::DoShowCustOverlimitDialog(Form(), b);
    return false;
}

QString TSaleModule::ModuleText(const QString &Key) const
{
    // Without the application helper the key itself stands in for the text.
    return AppHelper ? AppHelper->GlobalTexts_(Key) : Key;
}

QString TSaleModule::CreditLimitWords()
{
    TSaleDoc *d = Doc();
    TPurchSalesData *h = d ? d->SalesData() : nullptr;
    if (!h)
        return QString();
    const auto money = [](Money V) { return FDocHelper ? FDocHelper->MoneyFmt(-1, V) : V.toString(); };
    const TCustBalanceDoc &b = FCustBalanceDoc;
    // The sign is turned for the reader: a balance of -1100 reads as 1100 owed.
    const QString owed = money(Money() - b.AfterModify.BalanceAfter);
    // The limit is the salesman's where the document type gives the customer his terms (the
    // general salesman has none of his own), else the one in the customer's card.
    TCacheSalesMan *man = d->DocOptions().DependsOnMan ? h->Man() : nullptr;
    if (man && man->GetId() == DefSalesmanId)
        man = nullptr;
    if (!man)
        return FormatModuleMsg(ModuleText(QStringLiteral("CustLimitOwn")),
                               {h->GetCustName(), money(b.CustLimit), owed});
    // CustLimit holds the salesman's limit in this case, so the one on the customer's card is read
    // from the database to be named beside it. A card limit of zero is worded as none.
    const Money card = Money::fromString(
        GetValue(QStringLiteral("SELECT DeptLimit FROM sal_customers WHERE CustId=%1").arg(h->CustId())).toString());
    return FormatModuleMsg(ModuleText(QStringLiteral("CustLimitMan")),
                           {man->GetAL(d->Lang()), money(b.CustLimit),
                            card == Money() ? ModuleText(QStringLiteral("CustLimitNone")) : money(card),
                            h->GetCustName(), owed});
}

quint32 TSaleModule::GetFirstBranchCustomerId(quint32 BranchId)
{
    // Branch 0 stands for the work branch. The lowest customer id wins, suppliers are left out,
    // and 0 comes back when the branch has no customer.
    const quint32 b = BranchId != 0 ? BranchId : GetWorkBranchId();
    return GetValue(QStringLiteral("SELECT CustId FROM sal_customers WHERE IsSupplier=0 AND BranchId=%1 ORDER BY "
                                   "CustId LIMIT 1")
                        .arg(b))
        .toUInt();
}

void TSaleModule::DoManualFracDiscount()
{
    TSaleDoc *d = Doc();
    auto *h = d ? d->SalesData() : nullptr;
    if (!h || !FFrcDiscSettings.UseManual)
        return;
    // Rounded before it is shown, so that an amount accepted unchanged can compare equal below and
    // cause no discount.
    const Money net = CurRound(h->GetDocNet());
    const QString prompt = AppHelper ? AppHelper->GlobalTexts_(QStringLiteral("MsgDueAfterFractRound")) : QString();
    const QString shown = FDocHelper ? FDocHelper->MoneyFmt(-1, net) : net.toString();
    QString text = InputBox(QString(), prompt, shown);
    // The proposed amount may carry thousands separators: "1,234.50" has to become "1234.50"
    // before it is read.
    text.remove(QLatin1Char(','));
    bool ok = false;
    Money answer = Money::fromString(text.trimmed(), &ok);
    // A text that is no number counts as the unchanged amount, so nothing is rounded.
    if (!ok)
        answer = net;
    // DoTruncate is tried only for a different amount, and the user is told when it refuses.
    if (answer != net && !h->DoTruncate(answer))
        NotifyUser(this, seNotifySaleFractRound, {});
}

bool TSaleModule::DontAskWhenCancelNew()
{
    return TradeIsSet(QStringLiteral("Sales_QuickNew"));
}

bool TSaleModule::UseZakatSpec()
{
    if (!TradeIsSet(QStringLiteral("UseVat")) || !TradeIsSet(QStringLiteral("UseZakatSpec1")))
        return false;
    TSaleDoc *d = Doc();
    TSalePurchDocType *t = d ? d->TypeData() : nullptr;
    // With both settings on, only a document type without effect on the customer is left out; with
    // no document or type loaded the answer is yes.
    return !t || t->GetCustEffect() != deNone;
}

void TSaleModule::FindSourcDocRetSales()
{
    if (!FGetOtherDocId)
        return;
    qint64 id = 0;
    // The source is set only when the chooser reports success and gives a positive id; otherwise
    // the document keeps the source it has.
    if (FGetOtherDocId(this, 1, 3, id) && id > 0)
        SetSourceDoc(id);
}

bool TSaleModule::AllowPriceBelowMinimum()
{
    return TradeIsSet(QStringLiteral("SalLowPrice"));
}

bool TSaleModule::UseLastCustomerPrice()
{
    return TradeIsSet(QStringLiteral("SalesUseCustPrice"));
}

bool TSaleModule::SetDefaultBranchCustomer(quint32 BranchId, quint32 CustId)
{
    return TCustomer::SetDefaultBranchCustomer(BranchId, CustId);
}

bool TSaleModule::EndCustomers_StartUp(int Date, std::function<void(TDoc *)> CallBack, TAbstractDbEngine *Engine)
{
    return TSalePurchModule::End_StartUp(1, Date, std::move(CallBack), Engine);
}

void TCustomerComboSearchList::InitializeParams()
{
    TOwnerComboSearchList::InitializeParams();
    // Set after the base has initialized, so the base cannot overwrite it, and before
    // OnCreateList, which then finds it in place.
    FIsCustomer = true;
    OnCreateList();
}

void RegisterSaleModule()
{
    // The 3 is the same main type that ModuleMainType returns. The factory makes a new module for
    // the document type asked for.
    TModule::RegisterCoreModule({QStringLiteral("TSaleModule"), 3, [](int DocTypeId) -> std::unique_ptr<TModule> {
                                     return MakeModule<TSaleModule>(qint16(DocTypeId));
                                 }});
    UpgradeSteps::Register(QStringLiteral("TSaleExportDoc.CheckExportDataType"), [] {
        // Lives only for this step, to lend it a database engine and the error log.
        TDbObject db(nullptr);
        if (TSaleExportDoc::CheckExportDataType(db.GetDbEngine()))
            return true;
        db.LogErrorText(QStringLiteral("TSaleExportDoc.CheckExportDataType"), 0,
                        QStringLiteral("the export document types 323 and 324 could not be made"));
        // The reason is in the log by now; false reports the step as not done.
        return false;
    });
}
