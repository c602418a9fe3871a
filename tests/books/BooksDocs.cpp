/*
 * Builds and saves the documents of the books' tests through the program's own modules, so that
 * each one passes the checks and calculations of a real save. Most helpers follow one path: make a
 * module of the wanted type, grant it rights, choose the store or safe, start a new document, fill
 * it, save it and give back its id. A refused step is recorded as a non-fatal test failure and the
 * helper returns 0, so callers must test the result. The helpers share one engine and one
 * environment, whose working branch and settings carry over from call to call. The two approval
 * helpers post a day's documents from record sets instead of filling a document.
 */
#include "BooksDocs.h"

#include <memory>

#include "appcore/AppBaseHelper.h"
#include "documents/BaseModule.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/EngineMySql.h"
#include "safes/Check.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreModule.h"
#include "safes/SafeDoc.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/Settlement.h"
#include "trade/DayPosting.h"
#include "trade/PurchSalesData.h"
#include "trade/PurchaseDoc.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleDoc.h"
#include "trade/SaleModule.h"
#include "trade/SalePurchDoc.h"
#include "trade/SalesEngine.h"

namespace books {

namespace {

// Modules of the program's kinds whose documents answer the user nothing: what they would
// tell him fails the test.
template <class TBase>
class TQuiet : public TBase
{
public:
    using TBase::TBase;
    // ADD_FAILURE does not stop the test: the document's code runs on after the message, and the
    // helper still returns what the save gave.
    void DoNotifyUser(bool &Handled, void *, int MsgCode, const QVariantList &Values) override
    {
        Handled = true;
        QStringList v;
        for (const QVariant &x : Values)
            v << x.toString();
        ADD_FAILURE() << "a document told the user " << MsgCode << " " << v.join(QLatin1Char(',')).toStdString();
    }
    // Answers yes without recording a failure, so a question never blocks a save and a test does
    // not learn that it was asked.
    TConfirmResult DoConfirmUser(bool &Handled, void *, int, bool, const QVariantList &) override
    {
        Handled = true;
        return crYes;
    }
};

// Trade and store modules have two more hooks: a stock notice also fails the test, and the step
// after the save is emptied so that nothing follows it.
template <class TBase>
class TQuietTrade : public TQuiet<TBase>
{
public:
    using TQuiet<TBase>::TQuiet;
    void NotifyStoreError(const QString &Text) override { ADD_FAILURE() << Text.toStdString(); }
    void AfterDocSave() override {}
};

// Passing the text through Money gives one spelling for equal amounts, for example 48.3000 becomes
// 48.3, so tests can compare strings. An invalid value gives an empty string, which stays distinct
// from a zero amount.
QString cell(TEngineMySql &E, const QString &Sql)
{
    const QVariant v = E.GetValue(Sql, 0);
    return v.isValid() ? Money::fromString(v.toString()).toString() : QString();
}

} // namespace

qint64 TBooksDocs::Trade(const TTradeSpec &D, TTradeSaved *Saved)
{
    FEnv.WorkIn(D.Branch);
    // The settings are written on every call, on or off, and before the module is made; otherwise
    // a document with VAT in its prices would leave that mode on for the next one.
    FEnv.Set(QStringLiteral("SalesVatInPrice"), D.VatInPrice ? QStringLiteral("1") : QStringLiteral("0"));
    FEnv.Set(QStringLiteral("VatInPurchPrice"), D.VatInPrice ? QStringLiteral("1") : QStringLiteral("0"));
    // The fraction discount typed by the user (the manual method).
    FEnv.Set(QStringLiteral("SalesModifyTotal"), D.TypedNet ? QStringLiteral("1") : QStringLiteral("0"));
    FEnv.Set(QStringLiteral("SalesModifyTotalMethod"), QStringLiteral("0"));
    // Integer division takes the hundreds of the type: 301 / 100 is 3, a sale, while 401 / 100 is
    // 4 and goes to the purchase module, as does every type outside 300 to 399.
    const bool sale = D.Type / 100 == 3;
    std::unique_ptr<TSalePurchModule> m;
    if (sale)
        m = MakeModule<TQuietTrade<TSaleModule>>(qint16(D.Type), &FEngine);
    else
        m = MakeModule<TQuietTrade<TPurchaseModule>>(qint16(D.Type), &FEngine);
    // The five bits add up to 31, the full set of rights that the tests also pass as one number.
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(D.Branch == Branch2 ? int(Store2) : int(Store1));
    TSalePurchDoc *d = m->Doc();
    if (!d || !d->New()) {
        ADD_FAILURE() << "no new document of type " << D.Type;
        return 0;
    }
    d->Data()->SetDocDate(D.Date);
    TPurchSalesData *h = d->SalesData();
    // The party is read back after it is set, because a refusal shows only in the id that the
    // header then holds.
    if (D.Party) {
        h->SetCustId(D.Party);
        if (h->CustId() != D.Party) {
            ADD_FAILURE() << "party " << D.Party << " refused on type " << D.Type;
            return 0;
        }
    }
    if (D.Man)
        h->SetDocMan(D.Man);
    for (const TLine &l : D.Lines) {
        // The cast gives null both when no line was added and when the line is of another class,
        // so one check covers both.
        auto *line = dynamic_cast<TSalePurchDetItem *>(d->Items()->Add(l.Item));
        if (!line) {
            ADD_FAILURE() << "no line of item " << l.Item;
            return 0;
        }
        line->SetUnitQty(M(l.Qty));
        line->SetUnitPrice(M(l.Price).toDouble());
        if (l.Discount)
            line->SetDirDisc1(M(l.Discount));
    }
    // The order matters from here on: the lines come first because the percent discount is taken
    // on their value, the typed net follows the other changes to the total, and the payments come
    // last because they depend on the net.
    for (const auto &[id, value] : D.Cuts)
        h->DocCuts()->SetValueById(id, M(value));
    for (const auto &[id, value] : D.Adds)
        h->DocAdds()->SetValueById(id, M(value));
    if (D.DiscountPercent)
        h->ApplyDiscountPercent(M(D.DiscountPercent));
    // A refused net is recorded but does not end the call; the document is still paid and saved.
    if (D.TypedNet && !h->DoTruncate(M(D.TypedNet)))
        ADD_FAILURE() << "the typed net " << D.TypedNet << " was refused";
    // The first matching way of paying wins: PaidCash, then CardRest, then the separate amounts,
    // where a missing one counts as zero. CardRest needs Cash to be set: with a net of 52.32 and
    // Cash of 20, the card pays 32.32.
    if (D.PaidCash)
        h->SimplePaymentCash();
    else if (D.CardRest)
        h->DoSimplePayment2(M(D.Cash), h->GetDocNet() - M(D.Cash));
    else if (D.Cash || D.Card)
        h->DoSimplePayment2(D.Cash ? M(D.Cash) : Money(), D.Card ? M(D.Card) : Money());
    // Only a document with an effect and something left unpaid gets a due date. Dates are day
    // numbers, so the default is the document's date plus 30.
    if (!h->IsPaidDoc() && d->DocEffect() != deNone)
        h->SetPayDate(D.Date + D.PayDays);
    if (!d->Save()) {
        ADD_FAILURE() << "document of type " << D.Type << " on " << D.Date << " was not saved: "
                      << FEngine.ErrorMsg().toStdString();
        return 0;
    }
    const qint64 id = d->DocId();
    // The figures are read from the saved row, not from the document in memory, so a test compares
    // what was really stored.
    if (Saved) {
        Saved->DocId = id;
        const QString row = QStringLiteral("SELECT %1 FROM docs_sales WHERE DocId=%2");
        Saved->Due = cell(FEngine, row.arg(QStringLiteral("CustomerDue")).arg(id));
        Saved->Vat = cell(FEngine, row.arg(QStringLiteral("VatValue")).arg(id));
        Saved->Net = cell(FEngine, row.arg(QStringLiteral("DocNet")).arg(id));
        Saved->Paid = cell(FEngine, row.arg(QStringLiteral("Paied")).arg(id));
    }
    FEnv.WorkIn(Branch1);
    return id;
}

qint64 TBooksDocs::Voucher(const TVoucher &V)
{
    FEnv.WorkIn(V.Safe == SafeNorth ? Branch2 : Branch1);
    const bool bank = TSafesModule::GetSafeType(V.Safe) == 1;
    // An Effect above zero makes a receipt and anything else a payment; the last argument tells
    // the module whether the safe is a bank account.
    auto m = MakeModule<TQuiet<TSafesModule>>(qint16(V.Effect > 0 ? dtSafeReceipt : dtSafePayment), &FEngine, bank);
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    if (!m->UseSafe(V.Safe) || !m->SafeDoc() || !m->Doc()->New()) {
        ADD_FAILURE() << "no voucher of safe " << V.Safe;
        return 0;
    }
    TSafeDoc *doc = m->SafeDoc();
    doc->Data()->SetDocDate(V.Date);
    // The kind must be chosen before the party, since the same number can be a customer, a
    // supplier or an account.
    if (!doc->Details()->UseOtherSideType(V.Kind) || !doc->Details()->UseOtherSide(V.Party) || !doc->Line()) {
        ADD_FAILURE() << "no party " << V.Party << " of kind " << V.Kind;
        return 0;
    }
    TSafeData *line = doc->Line();
    // Currency 1 is the local one and takes the amount directly. For another currency, Factor must
    // be given, and the currency is set before the amount typed in it.
    if (V.Currency != 1) {
        line->Value()->UseCurrency(V.Currency, M(V.Factor));
        line->Value()->SetForeignValue(M(V.Amount));
    } else {
        line->SetLocalValue(M(V.Amount));
    }
    if (V.Cheque) {
        // The line is switched to payment method 2 before its cheque is asked for.
        if (!line->UsePayment(2) || !line->Check()) {
            ADD_FAILURE() << "no cheque";
            return 0;
        }
        TCheck *c = line->Check();
        c->SetTransactionNo(QString::fromLatin1(V.Cheque));
        c->SetCheckDate(V.Date);
        c->SetDueDate(V.Date);
        // A cheque of our own is drawn on the account the voucher belongs to, so Safe must be a
        // bank account there; a cheque received only names its bank.
        if (c->IssuedByUs())
            c->SetBankAccountId(V.Safe);
        else
            c->SetBankName(QStringLiteral("بنك الرياض"));
    }
    // The module's save is used because it makes checks that the document's simple save does not,
    // such as refusing a safe as the other side.
    if (!m->DocSave()) {
        ADD_FAILURE() << "voucher of safe " << V.Safe << " was not saved: " << FEngine.ErrorMsg().toStdString();
        return 0;
    }
    FEnv.WorkIn(Branch1);
    return doc->DocId();
}

// Works in whatever branch is current, since it does not switch, and always as a safe, never as a
// bank account.
qint64 TBooksDocs::Compound(int Effect, quint32 Safe, int Date, const std::vector<TCompLine> &Lines)
{
    auto m = MakeModule<TQuiet<TSafesModule>>(qint16(Effect > 0 ? dtSafeCollReceipt : dtSafeCollPayment), &FEngine,
                                              false);
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    // Any failed step, from choosing the safe to the cast, ends in a null document, so one check
    // below is enough.
    auto *doc = m->UseSafe(Safe) && m->Doc() && m->Doc()->New() ? dynamic_cast<TSafeCollectionDoc *>(m->Doc()) : nullptr;
    if (!doc) {
        ADD_FAILURE() << "no compound voucher";
        return 0;
    }
    doc->Data()->SetDocDate(Date);
    for (size_t i = 0; i < Lines.size(); ++i) {
        TSafeCollectionDocItem *item = i == 0 ? doc->Details()->Items(0) : doc->Details()->AddItem();
        // Every line is a voucher with its own date (the grid's first column).
        item->Data()->SetDocDate(Date);
        if (!item->Details()->UseOtherSideType(Lines[i].Kind) || !item->Details()->UseOtherSide(Lines[i].Party)) {
            ADD_FAILURE() << "no party " << Lines[i].Party;
            return 0;
        }
        item->Line()->SetLocalValue(M(Lines[i].Amount));
    }
    if (!m->DocSave()) {
        ADD_FAILURE() << "the compound voucher was not saved";
        return 0;
    }
    return doc->DocId();
}

std::pair<qint64, qint64> TBooksDocs::Transfer(int Date, quint32 From, quint32 To, const char *Amount)
{
    if (!TSafesModule::DoTransfare(Date, From, To, M(Amount), QStringLiteral("تحويل"), &FEngine)) {
        ADD_FAILURE() << "transfer of " << Date << " was not saved";
        return {0, 0};
    }
    // The transfer reports only success, so its vouchers are looked up: the highest id of type 502
    // is the paying one, and its OtherDocId is the receiving one. This holds as long as nothing
    // else saves a transfer in between.
    const QVariant pay = FEngine.GetValue(QStringLiteral("SELECT MAX(DocId) FROM docs WHERE DocTypeId=502"), 0);
    const QVariant rec = FEngine.GetValue(QStringLiteral("SELECT OtherDocId FROM docs WHERE DocId=%1").arg(pay.toLongLong()), 0);
    return {pay.toLongLong(), rec.toLongLong()};
}

qint64 TBooksDocs::StoreDoc(int Type, quint32 Store, int Date, const std::vector<std::pair<quint32, const char *>> &Lines)
{
    FEnv.WorkIn(Store == Store2 ? Branch2 : Branch1);
    auto m = MakeModule<TQuietTrade<TStoreModule>>(qint16(Type), &FEngine);
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    m->UseStore(int(Store));
    TStoreDoc *d = m->Doc();
    if (!d || !d->New()) {
        ADD_FAILURE() << "no store document of type " << Type;
        return 0;
    }
    d->Data()->SetDocDate(Date);
    for (const auto &[item, qty] : Lines) {
        TStoreDetItem *l = d->Items()->Add(item);
        if (!l) {
            ADD_FAILURE() << "no line of item " << item;
            return 0;
        }
        l->SetUnitQty(M(qty));
    }
    // A refused save gives id 0 and falls through, so the working branch is put back in either
    // case.
    const qint64 id = d->Save() ? d->DocId() : 0;
    if (!id)
        ADD_FAILURE() << "store document of type " << Type << " was not saved";
    FEnv.WorkIn(Branch1);
    return id;
}

qint64 TBooksDocs::Settlement(int Type, quint32 Party, int Date, const char *Amount)
{
    auto m = MakeModule<TQuiet<TSettlModule>>(qint16(Type), &FEngine);
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    TSettlDoc *d = m->Doc();
    // The party is set within the same check as the new document, so no date or value is written
    // for a party that was refused.
    if (!d || !d->New() || !d->Settlement()->SetCustId(Party)) {
        ADD_FAILURE() << "no settlement of " << Party;
        return 0;
    }
    d->Data()->SetDocDate(Date);
    d->Settlement()->SetValue(M(Amount));
    if (!d->Save()) {
        ADD_FAILURE() << "the settlement was not saved";
        return 0;
    }
    return d->DocId();
}

bool TBooksDocs::ApproveDay(quint32 Branch, quint32 Man, int Date, quint32 Safe)
{
    FEnv.WorkIn(Branch);
    const auto open = [&](const QString &Sql) { return FEngine.CreateRecordSet(QString(), Sql); };
    const int b = int(Branch), man = int(Man);
    // The sign picks the side: -1 lists the sales and their safe effects as money in, 1 the
    // returns and theirs as money out.
    auto sales = open(SalesEngine::GetSqlSaleBranchCrosTab(-1, b, man, Date));
    auto ret = open(SalesEngine::GetSqlSaleBranchCrosTab(1, b, man, Date));
    auto in = open(SalesEngine::GetBranchSalesSafesEffects(-1, b, man, Date, int(Safe)));
    auto out = open(SalesEngine::GetBranchSalesSafesEffects(1, b, man, Date, int(Safe)));
    if (!sales || !ret || !in || !out) {
        ADD_FAILURE() << "the day's lists did not open: " << FEngine.ErrorMsg().toStdString();
        return false;
    }
    // This structure takes plain pointers, so the four record sets must stay alive until the
    // posting returns.
    TSaleApproveData d;
    d.BranchId = b;
    d.SalesManId = man;
    d.LastDate = d.PostDate = Date;
    d.Sales = sales.get();
    d.RetSales = ret.get();
    d.InData = in.get();
    d.OutData = out.get();
    // A refusal is returned without a test failure, so a test may expect it; only lists that do
    // not open are reported.
    const bool ok = SalesEngine::PostBranchSales(d, dvdCustom);
    FEnv.WorkIn(Branch1);
    return ok;
}

bool TBooksDocs::ApprovePurchases(quint32 Branch, quint32 Man, int Date, quint32 Safe)
{
    FEnv.WorkIn(Branch);
    const int b = int(Branch), man = int(Man);
    // The signs run opposite to those of the sales: here 1 gives the in list and -1 the out list.
    auto in = FEngine.CreateRecordSet(QString(), PurchEngine::GetBranchPurchaseSafesEffects(1, b, man, Date, int(Safe)));
    auto out = FEngine.CreateRecordSet(QString(), PurchEngine::GetBranchPurchaseSafesEffects(-1, b, man, Date, int(Safe)));
    // If either list fails to open, nothing is posted and the result is false, with no failure
    // recorded here.
    const bool ok = in && out
                    && PurchEngine::PostBranchPurchases(QStringLiteral("Main"), QString(), b, man, Date, in.get(),
                                                        out.get(), dvdApproval, 0);
    FEnv.WorkIn(Branch1);
    return ok;
}

} // namespace books
