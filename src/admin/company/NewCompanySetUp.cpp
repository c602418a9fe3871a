#include "admin/company/NewCompanySetUp.h"

#include <QDate>
#include <utility>
#include <vector>

#include "accounts/AccLinks.h"
#include "accounts/AccountsEngine.h"
#include "accounts/DalilTree.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "documents/CacheLists.h"
#include "documents/CustomDocType.h"
#include "documents/SalesCacheLists.h"
#include "foundation/SimpleStringList.h"
#include "foundation/SqlTemplates.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/TransactionGuard.h"
#include "safes/SafesEngine.h"
#include "trade/Customer.h"
#include "trade/SalesEngine.h"

namespace newcompany {

namespace {

TAbstractDbEngine *engine()
{
    return AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
}

int branch()
{
    const int b = AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 0;
    return b > 0 ? b : 1;
}

int user()
{
    return AppBaseHelper ? int(AppBaseHelper->WorkUser().UserId) : 0;
}

// The day number (day 0 is 1899-12-30) of a date.
int dayOf(const QDate &D)
{
    return int(QDate(1899, 12, 30).daysTo(D));
}

// Saves the settings list as the options window saves it, with each value given that the
// company has not set yet, and reads the settings again.
bool saveMissingSettings(const std::vector<std::pair<QString, QString>> &Values)
{
    TSimpleStringList ws;
    TSimpleStringList &s = AppBaseHelper->Settings();
    for (int i = 0; i < s.Count(); ++i)
        ws.AddData(s.Names(i) + QLatin1Char('=') + s.ValueFromIndex(i), s.GetData(i));
    bool changed = false;
    for (const auto &[k, v] : Values)
        if (ws.Values(k).isEmpty()) {
            ws.SetValues(k, v);
            changed = true;
        }
    if (!changed)
        return true;
    {
        TTransactionGuard trans(engine());
        if (!trans.Ok() || !SaveAppSettings(ws) || !trans.Commit())
            return false;
    }
    AppBaseHelper->GetSettings();
    return true;
}

// A trading company's options: VAT, each item at its own rate, sale prices before VAT
// unless the New Database window was told they include it (its answer is kept); the point
// of sale; the ledger linked with the other areas over this calendar year, the
// stock's value reaching the final accounts at its cost; amounts to the halala.
bool options()
{
    const QDate today = QDate::currentDate();
    return saveMissingSettings({
        {QStringLiteral("UseVat"), QStringLiteral("1")},
        {QStringLiteral("VatOptionsItem"), QStringLiteral("2")},
        {QStringLiteral("VatOptionsInv"), QStringLiteral("0")},
        {QStringLiteral("SalesVatInPrice"), QStringLiteral("0")},
        {QStringLiteral("SalesUsePOS"), QStringLiteral("1")},
        {QStringLiteral("HasAccounts"), QStringLiteral("1")},
        {QStringLiteral("LinkedWithAccount"), QStringLiteral("1")},
        {QStringLiteral("StartDate"), QString::number(dayOf(QDate(today.year(), 1, 1)))},
        {QStringLiteral("EndDate"), QString::number(dayOf(QDate(today.year(), 12, 31)))},
        {QStringLiteral("StockLinkAcc"), QStringLiteral("1")},
        {QStringLiteral("CurrencyDigits"), QStringLiteral("2")},
        {QStringLiteral("CurrencyName"), QStringLiteral("ريال")},
        {QStringLiteral("FractCurrencyName"), QStringLiteral("هللة")},
        {QStringLiteral("CurrNameL"), QStringLiteral("riyal")},
        {QStringLiteral("FractCurrNameL"), QStringLiteral("halala")},
    });
}

// The chart window: the accounts the links need, added under the frame every company
// starts with (an account already there by its Latin name is kept), saved in one go.
bool chart(QString &Why)
{
    struct TNew
    {
        const char *Parent, *NameA, *NameL;
    };
    static const TNew accounts[] = {
        {"11", "الصندوق", AccCash},
        {"11", "البنك", AccBank},
        // The cash customer and supplier on accounts of their own, beside the parties' (an
        // owner who puts every customer on one account keeps it a leaf).
        {"11", "العميل النقدي", AccCashCustomer},
        {"11", "العملاء", AccCustomers},
        {"12", "الموردون", AccSuppliers},
        {"12", "ضريبة القيمة المضافة", AccVat},
        {"12", "رأس المال", AccCapital},
        {"12", "المورد النقدي", AccCashSupplier},
        {"21", "مصروفات عامة", AccExpenses},
        {"21", "خصم مسموح به", AccDiscAllowed},
        {"22", "خصم مكتسب", AccDiscReceived},
        {"31", "المشتريات", AccPurchases},
        {"31", "مردودات المبيعات", AccSalesReturns},
        {"32", "المبيعات", AccSales},
        {"32", "مردودات المشتريات", AccPurchReturns},
    };
    TAccountsEngine accEngine;
    TDalilTree tree;
    if (!tree.Load(accEngine)) {
        Why = QStringLiteral("the chart's frame is missing");
        return false;
    }
    bool added = false;
    for (const TNew &a : accounts) {
        if (AccountId(a.NameL) > 0)
            continue;
        TDalilNode *parent = tree.FindByCode(QLatin1String(a.Parent));
        TDalilEditResult r = derOk;
        // Two digits for a branch's first account, as the new-account dialog offers.
        TDalilNode *n = parent ? tree.AddChild(parent, 2, r) : nullptr;
        if (!n) {
            Why = QStringLiteral("no account could be added under %1").arg(QLatin1String(a.Parent));
            return false;
        }
        tree.SetName(n, loArabic, QString::fromUtf8(a.NameA));
        tree.SetName(n, loLatin, QString::fromUtf8(a.NameL));
        added = true;
    }
    return !added || tree.Save(accEngine);
}

// The safes window: the branch's cash safe (its cash and cheques, its sales), unless the
// branch has one.
int cashSafe()
{
    if (const int id = BranchCashSafe(branch()))
        return id;
    TSafe safe;
    safe.BranchId = branch();
    safe.Code = QStringLiteral("1");
    safe.Names.AL[loArabic] = QStringLiteral("الصندوق الرئيسي");
    safe.Names.AL[loLatin] = QStringLiteral("Main cash safe");
    return SaveBranchCashSafe(safe) ? safe.Id : 0;
}

// The payment safes window: every method without a safe in the branch (a transfer, a
// card) goes into the cash safe until the owner gives it a bank account.
bool paymentSafes(int Safe)
{
    std::vector<std::pair<int, int>> methods;
    LoadList_BranchPaySafes(branch(), methods);
    bool missing = false;
    for (auto &m : methods)
        if (m.second == 0) {
            m.second = Safe;
            missing = true;
        }
    return !missing || SaveList_BranchSalePaySafes(branch(), methods);
}

// The salesmen (Kind 2) or cashiers (5) window: the owner's own, in the branch, selling at
// the first price and going down to the item's price of the list LowestList at most (an item
// given no price of that list keeps its sale price there), on 30 days' credit without a
// limit; unless the user has one.
int ownWorker(int Kind, TUserDataType Data, const QString &Code, const QString &NameA, const QString &NameL,
              int LowestList)
{
    std::vector<int> have;
    if (GetUserPremited(user(), Data, have) && !have.empty())
        return have.front();
    TAbstractTable t;
    if (!SalesEngine::OpenTable_SalesMenByType(&t, Kind, branch()) || !t.Append())
        return 0;
    // WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, PListId, PListIdMin,
    // DiscountPerc, DeptLimit, AllowanceDays, IsSystem, WtypeId, SupervisorId, IsSupervisor
    const QVariant values[] = {QVariant(), Code, NameA, NameL, branch(), 1, LowestList, 0, 0, 30, 0, Kind, 0, 0};
    for (int i = 1; i < 14; ++i)
        t.SetFieldValue(i, values[i]);
    if (!t.Update())
        return 0;
    const int id = int(t.LastInsertedId());
    return id > 0 && SetUserPremited(user(), Data, {id}) ? id : 0;
}

// The users window: the owner works with the cash safe, unless he has safes of his own.
bool ownSafe(int Safe)
{
    std::vector<int> have;
    if (GetUserPremited(user(), udtSafes, have) && !have.empty())
        return true;
    return SetUserPremited(user(), udtSafes, {Safe});
}

// The account links window's default account of a kind, each new item taking a sub-account
// of its own under it.
bool defaultLink(int LinkId, const char *NameL)
{
    const QString prefix = GetLinkDefSettingKey(LinkIdToLinkObject(LinkId), branch());
    if (prefix.isEmpty())
        return false;
    if (!AppBaseHelper->SettingValue(prefix + QStringLiteral("1")).isEmpty())
        return true;
    const QStringList values{QStringLiteral("1"), QString::number(AccountId(NameL)), AccountCode(NameL),
                             QLatin1String(NameL), QStringLiteral("2")};
    {
        TTransactionGuard trans(engine());
        for (int i = 0; i < values.size(); ++i)
            if (!SaveAppSetting(prefix + QString::number(i), values[i]))
                return false;
        if (!trans.Commit())
            return false;
    }
    AppBaseHelper->GetSettings();
    return true;
}

// The customers' and suppliers' opening balances (types that move no party's balance, so the
// links window lists them under no kind) are the owners' capital: the period's close proposes
// the account they name as its closing account. A link the owner gave them is kept.
bool openingBalancesLink(int Capital)
{
    if (Capital <= 0)
        return true;
    TAccLinksEngine e;
    for (const auto &[linkId, docType] : {std::pair{2, 300}, std::pair{6, 400}})
        if (e.GetLinkItemAccount(linkId, branch(), docType) == 0 && !e.SetLinkItemAccount(linkId, Capital, branch(), docType))
            return false;
    return true;
}

// The account links window, kind by kind, for the branch: sales to Sales (returns to Sales
// returns, the customers' opening balances to Capital), purchases alike, settlements to the
// discounts, taxes to VAT, safes to the cash account, bank accounts to the bank's, expense
// clients and deductions; customers and suppliers get accounts of their own under theirs.
bool links()
{
    const int sales = AccountId(AccSales), salesReturns = AccountId(AccSalesReturns);
    const int purchases = AccountId(AccPurchases), purchReturns = AccountId(AccPurchReturns);
    const int vat = AccountId(AccVat), cash = AccountId(AccCash), bank = AccountId(AccBank);
    const int expenses = AccountId(AccExpenses), discAllowed = AccountId(AccDiscAllowed);
    const int discReceived = AccountId(AccDiscReceived), capital = AccountId(AccCapital);
    auto docType = [](const TAccLink &l) { return int(l.OtherId); };
    return LinkAll(2,
                   [&](const TAccLink &l) {
                       const int t = docType(l);
                       return t == 300 ? capital : (t >= 305 && t <= 308) ? salesReturns : sales;
                   })
           && LinkAll(6,
                      [&](const TAccLink &l) {
                          const int t = docType(l);
                          return t == 400 ? capital : t == 402 ? purchReturns : purchases;
                      })
           && LinkAll(12, [&](const TAccLink &l) { return docType(l) == 420 ? discReceived : discAllowed; })
           && LinkAll(14, [&](const TAccLink &) { return vat; }) && LinkAll(9, [&](const TAccLink &) { return cash; })
           && LinkAll(10, [&](const TAccLink &) { return bank; })
           && LinkAll(11, [&](const TAccLink &) { return expenses; })
           && LinkAll(7, [&](const TAccLink &) { return discAllowed; })
           && LinkAll(8, [&](const TAccLink &) { return purchases; }) && defaultLink(1, AccCustomers)
           && defaultLink(5, AccSuppliers) && defaultLink(11, AccExpenses) && openingBalancesLink(capital);
}

// The cash customer and supplier the company came with get their accounts, as the
// customers and suppliers windows link them, and the point of sale starts each invoice with
// the cash customer.
bool cashParties()
{
    const bool linked = (GetCustLinkedAcc(1, 1) > 0 || SaveCustAccLink(1, AccountId(AccCashCustomer), 1))
                        && (GetCustLinkedAcc(2, 5) > 0 || SaveSuppAccLink(2, AccountId(AccCashSupplier)));
    return linked && TCustomer::SetDefaultBranchCustomer(quint32(branch()), 1);
}

// The document settings window: the sales and purchase invoices and their returns show a
// line's discount in percent, its VAT and its total with VAT.
bool documentSettings(QString &Why)
{
    bool changed = false;
    for (int type : {301, 302, 303, 305, 306, 307, 317, 401, 402}) {
        TDocTypeEdit t(engine());
        if (!t.Load(quint32(type))) {
            Why = QStringLiteral("the document type %1 is missing").arg(type);
            return false;
        }
        TGridOptions grid = t.GetGridOptions();
        // Discount %, VAT and total with VAT (TGridOptions::Discount1P, VAT, VATTotal).
        for (const int bit : {8, 12, 14})
            grid.SetData(bit, true);
        if (!t.GetModified())
            continue;
        if (!t.Save())
            return false;
        changed = true;
    }
    // The types' options are read from their cached list: the windows open with the columns.
    if (changed)
        CacheListsChanged({ckDocTypes});
    return true;
}

bool markSetUp()
{
    if (!SaveAppSetting(QLatin1String(SetUpSetting), QStringLiteral("1")))
        return false;
    AppBaseHelper->GetSettings();
    return true;
}

} // namespace

bool WaitsForSetUp()
{
    return AppBaseHelper && AppBaseHelper->SettingValue(QLatin1String(SetUpSetting)).trimmed() == QLatin1String("0");
}

int AccountId(const char *NameL)
{
    TAbstractDbEngine *e = engine();
    if (!e)
        return 0;
    const QVariant v = e->GetValue(
        SFormat(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountNameL='$N' ORDER BY AccountId LIMIT 1"),
                QStringLiteral("$N"), {EscapeSqlText(QString::fromUtf8(NameL))}));
    return v.isValid() ? v.toInt() : 0;
}

QString AccountCode(const char *NameL)
{
    TAbstractDbEngine *e = engine();
    if (!e)
        return QString();
    const QVariant v = e->GetValue(
        SFormat(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE AccountNameL='$N' ORDER BY AccountId LIMIT 1"),
                QStringLiteral("$N"), {EscapeSqlText(QString::fromUtf8(NameL))}));
    return v.isValid() ? v.toString() : QString();
}

bool LinkAll(int LinkId, const std::function<int(const TAccLink &)> &AccountOf)
{
    TAccLinkType *kind = LinkIdToLinkObject(LinkId);
    if (!kind)
        return true;
    TAccLinksEngine e;
    TAccLinks list;
    e.LoadListLinkIds(list, kind, branch());
    for (TAccLink &l : list) {
        const int acc = AccountOf(l);
        if (acc <= 0 || l.AccId == acc)
            continue;
        l.AccId = acc;
        if (!e.SaveAccountLinkItem(l, kind, branch()))
            return false;
        l.IsNew = false;
    }
    return true;
}

bool SetUpNewCompany(QString &Why)
{
    if (!AppBaseHelper || !AppBaseEngine || !engine() || !AppBaseHelper->WorkUser().LogedIn) {
        Why = QStringLiteral("nobody is logged in");
        return false;
    }
    int safe = 0;
    const std::vector<std::pair<const char *, std::function<bool()>>> steps{
        {"options", [] { return options(); }},
        {"chart of accounts", [&Why] { return chart(Why); }},
        {"cash safe", [&safe] { return (safe = cashSafe()) > 0; }},
        {"payment safes", [&safe] { return paymentSafes(safe); }},
        // As the demo's: the salesman may discount down to the items' second price (the credit
        // invoices hold the customer to his terms), the cashier sells at the price.
        {"owner's salesman and cashier",
         [] {
             return ownWorker(int(WorkerTypeSalesMan), udtSalesmen, QStringLiteral("1"), QStringLiteral("المالك"),
                              QStringLiteral("Owner"), 2)
                        > 0
                    && ownWorker(int(WorkerTypeCashier), udtCashier, QStringLiteral("5"),
                                 QStringLiteral("المالك (كاشير)"), QStringLiteral("Owner (cashier)"), 1)
                           > 0;
         }},
        {"owner's safe", [&safe] { return ownSafe(safe); }},
        {"account links", [] { return links(); }},
        {"cash customer and supplier", [] { return cashParties(); }},
        {"document settings", [&Why] { return documentSettings(Why); }},
        {"mark", [] { return markSetUp(); }},
    };
    bool ok = true;
    for (const auto &[name, step] : steps) {
        try {
            ok = step();
        } catch (const std::exception &e) {
            ok = false;
            Why = QString::fromUtf8(e.what());
        }
        if (!ok) {
            if (Why.isEmpty())
                Why = engine()->LastErrorMsg();
            Why = QString::fromLatin1(name) + (Why.isEmpty() ? QString() : QStringLiteral(": ") + Why);
            break;
        }
    }
    // The user's lists (salesmen, cashiers, safes) as they now are.
    AppBaseHelper->LogOffDone();
    AppBaseHelper->GetSettings();
    return ok;
}

void InstallNewCompanySetUp()
{
    FSetUpNewCompany = [](QString &Why) { return WaitsForSetUp() ? SetUpNewCompany(Why) : true; };
}

} // namespace newcompany
