/*
 * Makes a small trading company in a new database, then lets test cases post its documents and
 * compare the ledger with hand figures. The making runs in a fixed order (script, settings,
 * masters, parties, items, chart, links), since later steps use ids that earlier ones were given.
 * booksRecipe hands makeCompany to the test database support; SetUp then connects a case, wraps
 * the connection in a TBooksEnv and fills the shared Acc with account ids. PostAll records the
 * entries it sees made in MadeEntries, and EntryOf and EntriesOf look there, so they know only of
 * what was posted through PostAll in the same case.
 */
#include "BooksCompany.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <sstream>

#include "accounts/AccCacheLists.h"
#include "accounts/AccLinks.h"
#include "accounts/AccountsEngine.h"
#include "accounts/DalilTree.h"
#include "accounts/AccountsModule.h"
#include "accounts/RegisterAccounts.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/masterdata/MasterForms.h"
#include "admin/doctypes/FrmDocSettings3.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/MoneyLists.h"
#include "documents/UserPrompts.h"
#include "documents/posting/ModulePostData.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/resources/ResEngine.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/Settlement.h"
#include "safes/forms/FrmBanks.h"
#include "safes/forms/FrmExpenses.h"
#include "stores/StoreCacheLists.h"
#include "stores/StoreItem.h"
#include "stores/docs/StoreModule.h"
#include "stores/forms/StoreMasterForms.h"
#include "support/TestDb.h"
#include "support/TestEnv.h"
#include "trade/Customer.h"
#include "trade/PostDataSale.h"
#include "trade/SafeOtherSideCustomer.h"
#include "trade/SalePurchModule.h"
#include "trade/TradeSql.h"
#include "trade/forms/SaleMasterForms.h"
#include "trade/forms/SalesForceForms.h"

namespace books {

// Zero until readAccounts fills it. The AccXxx macros read these fields at the moment of use, so a
// table built from them before the accounts are read would hold zeros.
TAccounts Acc;

namespace {

// What the windows of the making tell the user fails the making.
class TMsgFail
{
public:
    // Kept as a local of makeCompany, so it covers the whole making of the master data and the
    // links but not the database script before it.
    TMsgFail()
    {
        // The buttons are tested before the icon: a message that offers Yes gets Yes even if it
        // carries the information icon. An unexpected message is recorded as a failure but still
        // answered OK, so the window can go on and its own result is reported too.
        FHook.Install(MsgBoxHookSlot(), [](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon Icon,
                                          const QString &, TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang,
                                          TMsgBoxTextAlign) {
            // A question of a save (keep the changes?) is answered yes, a window's "saved"
            // read; anything else is a refusal the making did not expect.
            if (Buttons.contains(msbYes))
                return msbYes;
            if (Icon == msiInformation)
                return msbOk;
            ADD_FAILURE() << "the company's making was told: " << Msg.toStdString();
            return msbOk;
        });
    }

private:
    ScopedHook<TMsgBox> FHook;
};

// The result is always false, so a caller can write "return fail(...)" or end a chain with "||
// fail(...)". The engine's message is read at the time of the call, so call it before another
// statement runs on the same engine.
bool fail(const char *What, TAbstractDbEngine &E)
{
    ADD_FAILURE() << What << ": " << E.ErrorMsg().toStdString();
    return false;
}

// The registrations of the program's start that the making and the posting rely on: the
// ledger's lists, entry maker and link kinds, the safes' and settlements' link kinds.
void registerOnce()
{
    // Both makeCompany and every TBooksEnv come through here, and a process may build many
    // environments, so the flag keeps the registrations to one run per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAccounts();
    RegisterSafesEngine();
    RegisterSettlements();
    RegisterDayPosting();
}

// A single-table master window of the program, made as the menu makes it, with every right.
template <class T, class... Args>
std::unique_ptr<T> openWindow(Args &&...A)
{
    // The unique_ptr owns the window. Qt must therefore not delete it on close as well, which is
    // why WA_DeleteOnClose is switched off before the window is used; otherwise a close would
    // leave the pointer dangling and the object deleted twice.
    std::unique_ptr<T> f(MakeForm<T>(std::forward<Args>(A)...));
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->SetPremissions(31);
    return f;
}

// Selects by the entry's stored data, not by its text or position. findData gives -1 for a missing
// entry; the expectation then records a failure without stopping, and index -1 leaves the box with
// nothing selected, so the save that follows works without a choice.
void choose(QComboBox *Box, const QVariant &Data)
{
    const int i = Box->findData(Data);
    EXPECT_GE(i, 0) << Box->objectName().toStdString() << " has no entry " << Data.toString().toStdString();
    Box->setCurrentIndex(i);
}

// The company's accounts under the chart's frame, by their English names.
struct TAccountName
{
    // A pointer to a member of TAccounts, so that one table serves both makeChart, which adds the
    // accounts, and readAccounts, which stores each id found in the matching field of Acc.
    quint32 TAccounts::*Field;
    // Parent is the code of the frame's account to add under. A null Parent marks an account that
    // the frame already has: makeChart skips it, and readAccounts still looks up its id.
    const char *Parent, *NameA, *NameL;
};
// The English name is the key by which readAccounts finds an account again, so it must be the same
// as in the chart and belong to one account only. A new account needs a field in TAccounts and a
// row here.
const TAccountName AccountNames[] = {
    {&TAccounts::SafeMain, "11", "الخزينة الرئيسية", "Main safe"},
    {&TAccounts::SafeNorth, "11", "خزينة الشمال", "North safe"},
    {&TAccounts::Bank, "11", "البنك", "Bank"},
    {&TAccounts::CashCustomer, "11", "العميل النقدي", "Cash customer"},
    {&TAccounts::CustA, "11", "العميل أ", "Customer A"},
    {&TAccounts::CustB, "11", "العميل ب", "Customer B"},
    {&TAccounts::CustC, "11", "العميل ج", "Customer C"},
    {&TAccounts::CashSupplier, "12", "المورد النقدي", "Cash supplier"},
    {&TAccounts::SuppA, "12", "المورد أ", "Supplier A"},
    {&TAccounts::SuppB, "12", "المورد ب", "Supplier B"},
    {&TAccounts::Vat, "12", "ضريبة القيمة المضافة", "Value added tax"},
    {&TAccounts::FreightDue, "12", "شحن مستحق", "Freight due"},
    {&TAccounts::CommDue, "12", "عمولات مستحقة", "Commissions due"},
    {&TAccounts::Capital, "12", "رأس المال", "Capital"},
    {&TAccounts::SalesDiscount, "21", "خصم خاص", "Special discount"},
    {&TAccounts::Electricity, "21", "الكهرباء", "Electricity"},
    {&TAccounts::Commission, "21", "عمولات المندوبين", "Salesmen's commissions"},
    {&TAccounts::DiscAllowed, "21", "خصم مسموح به", "Discount allowed"},
    {&TAccounts::DiscGained, "22", "خصم مكتسب", "Discount gained"},
    {&TAccounts::Delivery, "22", "رسوم التوصيل", "Delivery charged"},
    {&TAccounts::Purchases, "31", "المشتريات", "Purchases"},
    {&TAccounts::SalesReturns, "31", "مردودات المبيعات", "Sales returns"},
    {&TAccounts::Sales, "32", "المبيعات", "Sales"},
    {&TAccounts::PurchReturns, "32", "مردودات المشتريات", "Purchase returns"},
    {&TAccounts::Stock, nullptr, nullptr, "Goods in stock"},
    {&TAccounts::Opening, nullptr, nullptr, "Goods at the start"},
    {&TAccounts::Closing, nullptr, nullptr, "Goods at the end"},
};

// The accounts' ids by their names; false (told) when one is missing.
bool readAccounts(TAbstractDbEngine &E)
{
    // Runs once right after the chart is saved and again in the SetUp of each case, because a
    // process that works on a copy of the company has not run makeChart itself.
    for (const TAccountName &a : AccountNames) {
        // The name has to be escaped: "Salesmen's commissions" contains an apostrophe that would
        // otherwise end the SQL string early.
        const QVariant id = E.GetValue(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountNameL='%1'")
                                           .arg(E.EscapeString(QString::fromUtf8(a.NameL))),
                                       0);
        // 0 stands for "not found", both for the default of the query and for an invalid value, so
        // one test below covers both.
        Acc.*a.Field = id.isValid() ? id.toUInt() : 0;
        if (Acc.*a.Field == 0) {
            ADD_FAILURE() << "no account " << a.NameL;
            return false;
        }
    }
    return true;
}

// The chart window: the company's accounts under the frame, saved in one go.
bool makeChart(TEngineMySql &E)
{
    // The tree is loaded from the database, changed in memory and written by a single Save. If any
    // account cannot be added, the function returns before Save and none of the new accounts is
    // written.
    TAccountsEngine engine(&E);
    TDalilTree tree;
    if (!tree.Load(engine))
        return fail("the chart's frame is missing", E);
    for (const TAccountName &a : AccountNames) {
        if (!a.Parent)
            continue;
        // A null n covers two cases: the parent code is not in the frame, when r is still derOk,
        // or AddChild refused, when r holds its reason.
        TDalilNode *parent = tree.FindByCode(QLatin1String(a.Parent));
        TDalilEditResult r = derOk;
        TDalilNode *n = parent ? tree.AddChild(parent, 2, r) : nullptr;
        if (!n) {
            ADD_FAILURE() << "no account could be added under " << a.Parent << ": " << int(r);
            return false;
        }
        tree.SetName(n, loArabic, QString::fromUtf8(a.NameA));
        tree.SetName(n, loLatin, QString::fromUtf8(a.NameL));
    }
    // The ids exist only after the save, so readAccounts follows it at once; makeLinks and the
    // commission settings depend on the Acc it fills. If the names cannot be read, its own message
    // is followed by the one given here.
    return (tree.Save(engine) && readAccounts(E)) || fail("the chart was not saved", E);
}

// The links every posting path needs, for every branch, as the account-links window saves
// them.
bool makeLinks(TEngineMySql &E)
{
    // Needs the accounts in Acc and the ids of the parties, safes, men's documents and additions
    // to stand already, so it comes last of the making functions.
    TAccLinksEngine e(&E);
    struct TLink
    {
        // Kind is matched with the LinkId of a registered link kind. Item is an id whose meaning
        // depends on the kind: the same 1 is the cash customer under kind 1, the main safe under
        // kind 9 and the delivery addition under kind 8.
        int Kind;
        qint64 Item;
        quint32 Account;
    };
    // Built anew on each call rather than static, so the account macros are read after makeChart
    // has filled Acc. For example, {1, CustA, AccCustA} ties party 3 to the account named
    // "Customer A".
    const TLink links[] = {
        {1, CashCustomer, AccCashCustomer}, {1, CustA, AccCustA}, {1, CustB, AccCustB}, {1, CustC, AccCustC},
        {5, CashSupplier, AccCashSupplier}, {5, SuppA, AccSuppA}, {5, SuppB, AccSuppB},
        // Sales types: invoices to sales, returns to sales returns.
        {2, 301, AccSales}, {2, 302, AccSales}, {2, 303, AccSales}, {2, 304, AccSales}, {2, 316, AccSales},
        {2, 317, AccSales}, {2, 305, AccSalesReturns}, {2, 306, AccSalesReturns}, {2, 307, AccSalesReturns},
        {2, 308, AccSalesReturns},
        {6, 401, AccPurchases}, {6, 406, AccPurchases}, {6, 402, AccPurchReturns},
        {7, CutSpecial, AccSalesDiscount},
        {8, AddDelivery, AccDelivery}, {8, AddFreight, AccFreightDue},
        {14, 1, AccVat},
        {9, SafeMain, AccSafeMain}, {9, SafeNorth, AccSafeNorth}, {10, BankMain, AccBank},
        {11, Electricity, AccElectricity},
        {12, 320, AccDiscAllowed}, {12, 420, AccDiscGained},
    };
    for (const TLink &l : links) {
        // The kinds come from the list filled by the registrations in registerOnce. A kind still
        // null after the search was not registered, and the making stops there instead of saving a
        // link without a kind.
        TAccLinkType *kind = nullptr;
        for (const auto &k : AccLinkTypes())
            if (k->LinkId == l.Kind)
                kind = k.get();
        if (!kind) {
            ADD_FAILURE() << "no link kind " << l.Kind;
            return false;
        }
        if (!e.SetLinkItemAccount(kind, int(l.Account), 0, l.Item))
            return fail("a link was not saved", E);
    }
    return true;
}

// The parties, each saved as the customer and supplier windows save them.
bool makeParties(TEngineMySql &E)
{
    // Id is what the row is expected to be given, not something that is set. Customers and
    // suppliers are numbered in one sequence after the cash customer (1) and cash supplier (2), so
    // the row order decides: Customer A takes 3, Supplier B takes 7.
    struct TParty
    {
        quint32 Id;
        bool Supplier;
        quint32 Branch;
        const char *Code, *NameA, *NameL;
    };
    const TParty parties[] = {
        {CustA, false, 0, "C1", "العميل أ", "Customer A"},  {CustB, false, 0, "C2", "العميل ب", "Customer B"},
        {CustC, false, Branch2, "C3", "العميل ج", "Customer C"}, {SuppA, true, 0, "S1", "المورد أ", "Supplier A"},
        {SuppB, true, 0, "S2", "المورد ب", "Supplier B"},
    };
    for (const TParty &p : parties) {
        // Customers and suppliers share the base class, so the code and names are set the same way
        // for both; the branch, type, credit terms and lowest price list are set for customers
        // only.
        std::unique_ptr<TBaseCustomer> c;
        if (p.Supplier)
            c = TBaseCustomer::Make<TSupplier>();
        else
            c = TBaseCustomer::Make<TCustomer>();
        c->SetCode(QString::fromLatin1(p.Code));
        c->SetA(QString::fromUtf8(p.NameA));
        c->SetL(QString::fromUtf8(p.NameL));
        if (!p.Supplier) {
            c->SetBranchId(p.Branch);
            c->SetCustTypeId(1);
            // Credit within a month, up to 100,000.
            c->SetAllowanceDays(30);
            c->SetDeptLimit(M("100000"));
            c->SetPriceListMin(2);
        }
        // Validate runs first, and a party it refuses is not saved.
        if (!c->Validate() || !c->Save())
            return fail("a party was not saved", E);
        // A different id means that rows were reordered or that the new-database script now
        // creates other parties. The tests use the constants directly, so the making stops here
        // rather than let them book on the wrong party.
        if (c->GetId() != p.Id) {
            ADD_FAILURE() << "party " << p.Code << " took id " << c->GetId();
            return false;
        }
    }
    return true;
}

bool makeItems(TEngineMySql &E)
{
    // Amounts are kept as text and turned into Money by M, so that figures such as 7.77 do not
    // pass through a binary floating-point number.
    struct TItem
    {
        const char *NameA, *NameL;
        int Vat;
        const char *Sale, *Purchase;
    };
    const TItem items[] = {
        {"قلم", "Pen", 15, "10", "6"},         {"دفتر", "Notebook", 15, "25", "15"},
        {"حقيبة", "Bag", 15, "120", "70"},     {"خبز", "Bread", 0, "2.5", "1.5"},
        {"حليب", "Milk", 0, "6.25", "4"},      {"مصباح", "Lamp", 15, "45.5", "30"},
        {"كرسي", "Chair", 15, "210", "140"},  {"أرز", "Rice", 0, "33.3", "25"},
        {"سلك", "Cable", 15, "7.77", "5"},     {"مكتب", "Desk", 15, "999.99", "650"},
    };
    // The position in the table gives both the code and the expected id: index 0 is the pen, "I1"
    // and id 1; index 9 is the desk, "I10" and id 10.
    for (size_t i = 0; i < std::size(items); ++i) {
        auto item = TCustomStoreItem::Make<TCustomStoreItem>(&E);
        if (!item->New())
            return fail("no new item", E);
        item->SetCode(QStringLiteral("I%1").arg(i + 1));
        item->SetNameA(QString::fromUtf8(items[i].NameA));
        item->SetNameL(QString::fromUtf8(items[i].NameL));
        item->SetVat(Money::fromString(QString::number(items[i].Vat)));
        // The index counts from 0, so index 0 is price list 1 and index 1 is price list 2. The
        // second price is the first less a fifth of its raw value: the pen goes from 10 to 8, the
        // cable from 7.77 to 6.216, which the four decimals of Money hold exactly.
        item->Units()->Items(0)->SetPrices(0, M(items[i].Sale));
        // Price list 2, the lowest a salesman may sell at: a fifth less.
        item->Units()->Items(0)->SetPrices(1, M(items[i].Sale) - Money::fromRaw(M(items[i].Sale).raw() / 5));
        item->Units()->Items(0)->SetPPrice(M(items[i].Purchase));
        if (!item->Save()) {
            ADD_FAILURE() << "item " << i + 1 << " was not saved: " << item->ErrCode;
            return false;
        }
        // The item constants in the header run on without gaps from ItemPen, which is why adding
        // the index gives the right one. A new item must be put at the end of both the table and
        // the enum.
        if (item->ItemId() != ItemPen + i) {
            ADD_FAILURE() << "item " << i + 1 << " took id " << item->ItemId();
            return false;
        }
    }
    return true;
}

// A worker of a kind through its window: code, names and branch.
template <class TWindow>
bool saveMan(const char *Code, const char *NameA, const char *NameL, quint32 Branch, quint32 Id)
{
    // Serves the cashiers and the salesmen alike; the window class must have the edits and combo
    // boxes named here. The id is not set but checked after the save, so the order of the calls in
    // makeMasters matters.
    auto f = openWindow<TWindow>();
    if (!f->DoNew())
        return false;
    f->EdtCode->setText(QString::fromLatin1(Code));
    f->EdtNameA->setText(QString::fromUtf8(NameA));
    f->EdtNameL->setText(QString::fromUtf8(NameL));
    choose(f->CmbBranches, int(Branch));
    // The terms the documents that follow their man take: credit within a month.
    f->EdtAllowanceDays->setText(QStringLiteral("30"));
    f->EdtDeptLimit->setText(QStringLiteral("100000"));
    // The lowest price he may sell at: price list 2 (the items' price less a fifth).
    choose(f->CmbPriceList2, 2);
    if (!f->DoSave()) {
        ADD_FAILURE() << "man " << Code << " was not saved";
        return false;
    }
    // A man saved under another id would make Cashier1, Salesman1 and Cashier2 point at the wrong
    // worker, and with them the cashier that TBooksEnv supplies.
    if (f->LastAddNewId() != qint64(Id)) {
        ADD_FAILURE() << "man " << Code << " took id " << f->LastAddNewId();
        return false;
    }
    return true;
}

// The order here is part of the result: branch 2 must exist before its store, safe and cashier
// choose it, and ids are handed out in the order of the saves. Inserting a record in between
// shifts the ids after it in the same table and breaks the constants of the header.
bool makeMasters(TEngineMySql &E)
{
    // Branch 2 as the branches window saves it.
    {
        auto b = TCompanyBranchData::Make<TBranchDataEdit>(&E);
        if (!b->AddNew())
            return fail("no new branch", E);
        b->SetCode(QStringLiteral("2"));
        b->Names().SetAL(loArabic, QStringLiteral("فرع الشمال"));
        b->Names().SetAL(loLatin, QStringLiteral("North branch"));
        // Id is read after Save, since that is when the branch is known to have been written with
        // its number.
        if (!b->Save() || b->Id() != int(Branch2))
            return fail("branch 2 was not saved", E);
    }
    // The cached lists are dropped and registered again now that branch 2 is saved, before the
    // windows below have to find it in their branch boxes.
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterStoreCacheLists();
    RegisterMoneyLists();
    // Its store.
    {
        auto f = openWindow<TStore_FrmStores>();
        if (!f->DoNew())
            return fail("no new store", E);
        f->Box.EdtCode->setText(QStringLiteral("2"));
        f->Box.EdtNameA->setText(QStringLiteral("مستودع الشمال"));
        f->Box.EdtNameL->setText(QStringLiteral("North store"));
        choose(f->CmbBranch, int(Branch2));
        // The store's number is derived from its branch: 2 x 10,000 + 200 + 1 = 10201, which is
        // Store2.
        if (!f->DoSave() || f->LastAddNewId() != qint64(Store2))
            return fail("the store of branch 2 was not saved", E);
    }
    // The cash safes of the two branches; the bank and its account of branch 1.
    for (const auto &[code, nameA, nameL, branch, id] :
         {std::tuple{"01", "الخزينة الرئيسية", "Main safe", Branch1, SafeMain},
          std::tuple{"02", "خزينة الشمال", "North safe", Branch2, SafeNorth}}) {
        // SaveSafe puts the new id into s, which is why s.Id can be compared after the call. The
        // main safe must come first to be 1 and the north safe second to be 2.
        TSafe s;
        s.Code = QString::fromLatin1(code);
        s.Names.AL[loArabic] = QString::fromUtf8(nameA);
        s.Names.AL[loLatin] = QString::fromUtf8(nameL);
        s.BranchId = int(branch);
        if (!SaveSafe(s, true) || s.Id != int(id))
            return fail("a safe was not saved", E);
    }
    // Declared outside the block because the bank account below needs the bank's id after the bank
    // window has been closed and destroyed.
    int bankId = 0;
    {
        auto f = openWindow<TBnk_FrmBanks>();
        if (!f->DoNew())
            return fail("no new bank", E);
        f->EdtCode->setText(QStringLiteral("1"));
        f->EdtNameA->setText(QStringLiteral("البنك الأهلي"));
        f->EdtNameL->setText(QStringLiteral("National bank"));
        if (!f->DoSave())
            return fail("the bank was not saved", E);
        bankId = f->CurrentBankId();
    }
    // Bank accounts are numbered together with the cash safes, so this one takes 3 only when it is
    // saved after both of them.
    TBankAccount acc;
    acc.Code = QStringLiteral("B1");
    acc.BAccountNo = QStringLiteral("SA0310000001");
    acc.BranchId = int(Branch1);
    if (!SaveBankAccount(acc, bankId, {}) || acc.Id != int(BankMain))
        return fail("the bank account was not saved", E);
    // Card payments of branch 1 go into the bank account.
    if (!SaveList_BranchSalePaySafes(int(Branch1), {{4, int(BankMain)}}))
        return fail("the branch's payment safes were not saved", E);

    // Saved one after another in this order to take the ids 4, 5 and 6; the chain stops at the
    // first that fails. saveMan reports a refused save or a wrong id itself, so a plain false is
    // enough here.
    if (!saveMan<TSale_FrmCashiers>("C1", "كاشير الرئيسي", "Main cashier", Branch1, Cashier1)
        || !saveMan<TSale_FrmSalesMen>("M1", "مندوب الرئيسي", "Main salesman", Branch1, Salesman1)
        || !saveMan<TSale_FrmCashiers>("C2", "كاشير الشمال", "North cashier", Branch2, Cashier2))
        return false;

    // The expense client, of a type of its own.
    {
        // Saved before the client, which has to choose this type by its id 2 in the next window.
        auto f = openWindow<TSaf_FrmClientsTypes>();
        if (!f->DoNew())
            return fail("no new expense type", E);
        f->EdtCode->setText(QStringLiteral("2"));
        f->EdtNameA->setText(QStringLiteral("خدمات"));
        f->EdtNameL->setText(QStringLiteral("Utilities"));
        if (!f->DoSave() || f->LastAddNewId() != 2)
            return fail("the expense type was not saved", E);
    }
    {
        auto f = openWindow<TSaf_FrmClients>();
        // The type list is loaded before the new record is started, so that choose finds type 2 in
        // it.
        f->LoadTypeList(true);
        if (!f->DoNew())
            return fail("no new expense client", E);
        f->EdtCode->setText(QStringLiteral("E1"));
        f->EdtNameA->setText(QStringLiteral("الكهرباء"));
        f->EdtNameL->setText(QStringLiteral("Electricity"));
        choose(f->CmbType, 2);
        if (!f->DoSave() || f->LastAddNewId() != qint64(Electricity))
            return fail("the expense client was not saved", E);
    }
    // The deduction and the two additions.
    {
        // makeLinks refers to this deduction as CutSpecial, id 1, so it has to stay the first one
        // saved.
        auto f = openWindow<TSale_FrmCuts>();
        if (!f->DoNew())
            return fail("no new deduction", E);
        f->Box.EdtCode->setText(QStringLiteral("1"));
        f->Box.EdtNameA->setText(QStringLiteral("خصم خاص"));
        f->Box.EdtNameL->setText(QStringLiteral("Special discount"));
        if (!f->DoSave())
            return fail("the deduction was not saved", E);
    }
    // The last value of each row goes into the effect box: 1 for an addition charged to the party,
    // 0 for one paid to another. Delivery comes first because makeLinks and the tests know it as
    // id 1 and freight as id 2.
    for (const auto &[code, nameA, nameL, owner] : {std::tuple{"1", "توصيل", "Delivery", 1},
                                                    std::tuple{"2", "شحن", "Freight", 0}}) {
        auto f = openWindow<TSale_FrmAdds>();
        if (!f->DoNew())
            return fail("no new addition", E);
        f->Box.EdtCode->setText(QString::fromLatin1(code));
        f->Box.EdtNameA->setText(QString::fromUtf8(nameA));
        f->Box.EdtNameL->setText(QString::fromUtf8(nameL));
        choose(f->cmbEffect, owner);
        if (!f->DoSave())
            return fail("an addition was not saved", E);
    }
    // The credit invoice shows the line's first discount (the document types window).
    {
        auto f = openWindow<TAdmin_FrmDocSettings3>();
        f->SelectModule(3);
        // The row is searched by the document type's id kept in the item's user data, so it does
        // not depend on how the window sorts or names the types. A row still -1 means that 303 is
        // not in the list of this module.
        int row = -1;
        for (int i = 0; i < f->LstDocTypes->count(); ++i)
            if (f->LstDocTypes->item(i)->data(Qt::UserRole).toInt() == 303)
                row = i;
        // The row is tested before SelectTypeRow gets it, and DocType must then be set, because
        // the option box and SaveType below work on the type that is shown.
        if (row < 0 || !f->SelectTypeRow(row) || !f->DocType())
            return fail("the credit invoice's type was not shown", E);
        f->OptionBox(TAdmin_FrmDocSettings3::osGrid, 3)->setChecked(true);
        if (!f->SaveType())
            return fail("the credit invoice's type was not saved", E);
    }
    // The dollar at 3.75.
    {
        auto f = openWindow<TGnrl_FrmCurrency>();
        if (!f->DoNew())
            return fail("no new currency", E);
        f->EdtCode->setText(QStringLiteral("2"));
        f->EdtNameA->setText(QStringLiteral("دولار"));
        f->EdtNameL->setText(QStringLiteral("Dollar"));
        f->EdtValue->setText(QStringLiteral("3.75"));
        // The riyal is already there in a new company, so this currency must be given 2, the value
        // of Usd.
        if (!f->DoSave() || f->LastAddNewId() != qint64(Usd))
            return fail("the currency was not saved", E);
    }
    return true;
}

// Receives a connection and the name of the database to make. Any false ends the making, and the
// reason has by then been recorded as a test failure in most of the steps by fail or by the step
// itself.
bool makeCompany(TEngineMySql &E, const QString &DbName)
{
    registerOnce();
    {
        // The new-database script, as the new-company window runs it.
        TAppHelper helper;
        // This helper serves only the script and is gone at the end of the block; the rest of the
        // making works through the helper that TBooksEnv sets up on the opened database.
        helper.SetDbEngine(&E);
        helper.MyAppEngine()->SetQueryDll(testenv::sqlLibraryFile());
        if (!helper.CreateCompanyDb(DbName))
            return fail("the new-database script failed", E);
    }
    if (!E.OpenDatabase(DbName))
        return fail("the new database cannot be opened", E);
    // One statement per call, as in the program.
    E.SetMltiStatements(false);
    // Set up only once the new database is open, since it works on the connection it is given. It
    // must outlive the making, as the windows and savers below rely on the helpers and lists it
    // provides.
    TBooksEnv env(&E);
    if (!env.Ok())
        return false;
    // Declared after env, so it is destroyed first, while the application around it still stands.
    TMsgFail msgs;
    // The administrator of every branch, as he logs in.
    env.Helper()->WorkUser().UserBranch = 0;
    // The settings window's choices: VAT in use, two money decimals, the financial year.
    for (const auto &[name, value] :
         {std::pair{"UseVat", "1"}, std::pair{"VatOptionsItem", "2"}, std::pair{"VatOptionsInv", "0"},
          std::pair{"CurrencyDigits", "2"}, std::pair{"HasAccounts", "1"}, std::pair{"LinkedWithAccount", "1"},
          std::pair{"StockLinkAcc", "1"}, std::pair{"StartDate", "45292"}, std::pair{"EndDate", "45657"}}) {
        // The values are saved as text. The two dates are day numbers: 45292 is 2024-01-01 and
        // 45657 is 2024-12-31, 366 days with both ends counted, and they must agree with StartDate
        // and EndDate in the header.
        if (!SaveAppSetting(QString::fromLatin1(name), QString::fromLatin1(value)))
            return fail("a setting was not saved", E);
    }
    // Reads the settings back into the helper, so that the steps below work with the values just
    // saved and not with those read when env was set up.
    env.Helper()->GetSettings();
    // The chain stops at the first step that fails. Parties need branch 2 from makeMasters, links
    // need the ids of the parties and the accounts of makeChart, and the commission settings after
    // it need Acc as well.
    if (!(makeMasters(E) && makeParties(E) && makeItems(E) && makeChart(E) && makeLinks(E)))
        return false;
    // The accounts of the salesmen's collection commissions (the settings window's).
    return (SaveAppSetting(QStringLiteral("SaleCommExpenseAcc"), QString::number(AccCommission))
            && SaveAppSetting(QStringLiteral("SaleCommPayableAcc"), QString::number(AccCommDue)))
           || fail("the commission accounts were not saved", E);
}

} // namespace

// Nothing is made here: the recipe only carries makeCompany to the test database support, which
// calls it when the template has to be made.
testdb::Recipe booksRecipe()
{
    testdb::Recipe r(QStringLiteral("books"), {});
    r.MakeKey = QStringLiteral("books-6");
    r.Shared = true;
    r.Make = makeCompany;
    return r;
}

// ---- the application around a connection ---------------------------------------------------

namespace {
// The engines the company's documents go through, registered before the application is set up.
testfx::TAppEnvOptions registered(testfx::TAppEnvOptions Options)
{
    // Called while the argument of the base class constructor is worked out, which is what puts
    // the registrations ahead of TAppEnv's own set-up. The options pass through unchanged.
    registerOnce();
    return Options;
}
} // namespace

TBooksEnv::TBooksEnv(TAbstractDbEngine *Engine)
    : testfx::TAppEnv(Engine, registered({.User = int(Admin), .Branch = int(Branch1), .DbStrings = true, .AccountLists = true,
                               .Cashier = [this] {
                                   // Worked out at each call, so UseCashier and WorkIn take effect
                                   // at once. After UseCashier(Salesman1) it gives 5 in either
                                   // branch; with 0 it gives 6 in branch 2 and 4 elsewhere.
                                   return FCashier ? FCashier : FBranch == Branch2 ? quint32(Cashier2) : quint32(Cashier1);
                               }}))
{
}

// A case must call this before it saves documents of the other branch.
void TBooksEnv::WorkIn(quint32 Branch)
{
    // Both values are compared because the work user's branch can be changed without going through
    // here, as makeCompany does when it sets it to 0. In that case FBranch alone would wrongly say
    // that nothing is to be done.
    if (FBranch == Branch && Helper()->WorkUser().UserBranch == int(Branch))
        return;
    // FBranch steers the choice of cashier and UserBranch steers the program's helpers, so the two
    // are set together, and before the lists are read again.
    FBranch = Branch;
    Helper()->WorkUser().UserBranch = int(Branch);
    // The user's stores, safes and men are read again for the branch, as after a new log-in.
    Helper()->LogOffDone();
    RegisterLists();
}

// ---- entries -------------------------------------------------------------------------------

namespace {
// The exact amount ("152.5", "0"): hand figures and the ledger's are compared to the last
// of its four decimals.
QString moneyText(const Money &V)
{
    // Both the hand figures and the ledger's values are written by this one function, so equal
    // amounts give equal text: "152.50" in a test and 152.5 in the ledger both become "152.5".
    return V.toString();
}
} // namespace

// Each line is followed by a space, so an entry of two lines reads like "12:152.5:0 40:0:152.5 ".
std::string toString(const TEntryLines &Lines)
{
    std::ostringstream s;
    for (const TEntryLine &l : Lines)
        s << l.Account << ":" << l.Debit.toStdString() << ":" << l.Credit.toStdString() << " ";
    return s.str();
}

// GoogleTest finds this by the namespace of its argument, so it has to stay in the namespace of
// TEntryLine.
void PrintTo(const TEntryLine &Line, std::ostream *Os)
{
    *Os << Line.Account << ":" << Line.Debit.toStdString() << ":" << Line.Credit.toStdString();
}

// Takes its lines by value, so a test may list them in whatever order reads best. The sort must
// match the ORDER BY in EntryOf, because the two vectors are compared element by element.
TEntryLines Entry(TEntryLines Lines)
{
    std::sort(Lines.begin(), Lines.end(), [](const TEntryLine &a, const TEntryLine &b) {
        if (a.Account != b.Account)
            return a.Account < b.Account;
        // A debit is negative in the ledger, so it comes first.
        const Money va = Money::fromString(a.Credit) - Money::fromString(a.Debit);
        // The key is credit less debit, the sign the ledger uses. With a debit of 10 and a credit
        // of 4 on one account the keys are -10 and 4, so the debit comes first; of two debits, the
        // larger comes first.
        const Money vb = Money::fromString(b.Credit) - Money::fromString(b.Debit);
        return va < vb;
    });
    return Lines;
}

// The empty side is the text of a zero Money and not an empty string, as EntryOf gives it; the
// comparison of lines is by text and would otherwise fail.
TEntryLine Dr(quint32 Account, const char *Amount)
{
    return {Account, moneyText(M(Amount)), moneyText(Money())};
}

TEntryLine Cr(quint32 Account, const char *Amount)
{
    return {Account, moneyText(Money()), moneyText(M(Amount))};
}

// ---- the test base -------------------------------------------------------------------------

void BooksTest::SetUp()
{
    // The steps build on each other, and each ASSERT leaves SetUp at the first failure, so no
    // environment is set up on a missing connection.
    ASSERT_TRUE(testdb::available()) << "the test database server is not running";
    Engine = testfx::connectCaseDb(booksRecipe(), SharedDbVariable, DbName);
    ASSERT_TRUE(Engine && Engine->Connected());
    Engine->SetMltiStatements(false);
    Env = std::make_unique<TBooksEnv>(Engine.get());
    ASSERT_TRUE(Env->Ok());
    ASSERT_TRUE(readAccounts(*Engine));
}

// The environment goes first because it was built on a plain pointer to Engine, which must still
// be valid while its set-up is undone.
void BooksTest::TearDown()
{
    Env.reset();
    Engine.reset();
}

// The caller owns the connection. Env stays on Engine, so the program's helpers do not move over
// to this one.
std::unique_ptr<TEngineMySql> BooksTest::SecondEngine()
{
    auto e = testfx::connectDb(DbName);
    e->SetMltiStatements(false);
    return e;
}

// Filter 0 separates the kinds of men and filter 1 names the man: Salesman1 gives 1 and 5,
// Cashier2 gives 2 and 6. Any man other than Salesman1 is treated as a cashier, so another
// salesman would need a change here.
bool BooksTest::PostSales(quint32 Man, QList<qint64> *Posted)
{
    TPostDataSale sales;
    sales.CheckFilterValue(0, Man == Salesman1 ? 1 : 2);
    sales.CheckFilterValue(1, int(Man));
    return PostAll(sales, Posted);
}

// Runs the program's posting with its entry maker, messages and notices hooked, so that no window
// waits for a user. The result tells whether the run succeeded; failures are also recorded in the
// test itself. Posted is appended to and not cleared, and may be null.
bool BooksTest::PostAll(TModulePostData &Data, QList<qint64> *Posted)
{
    // The ledger's own entry maker; each call noted with the document it was made for.
    const TMakeModuleEntryFunc real = AccEntryMakerFunc();
    ScopedHook<TMakeModuleEntryFunc> maker(
        FMakeModuleEntry, [&](const QString &Sql, const QString &Description, int EntryDate, int X, bool &Notified,
                              QString &EntryNo, quint32 SecondId, quint32 EntryTypeId) {
            // The real maker runs first: it fills EntryNo, which is read below, and its answer is
            // handed back unchanged, so the posting engine behaves as it would without the hook.
            const bool ok = real(Sql, Description, EntryDate, X, Notified, EntryNo, SecondId, EntryTypeId);
            // The source document is known here only from the SQL text: "... WHERE DocId=57"
            // yields 57. If the engine's statement were worded differently, the entry would be
            // noted under document 0 and EntryOf would not find it.
            static const QRegularExpression doc(QStringLiteral("WHERE DocId=(\\d+)"));
            const auto m = doc.match(Sql);
            if (ok)
                MadeEntries.emplace_back(m.hasMatch() ? m.captured(1).toLongLong() : 0, EntryNo.toUInt());
            // Entered once per entry made, so a document that gives two entries appears twice in
            // the list.
            if (ok && Posted && m.hasMatch())
                Posted->append(m.captured(1).toLongLong());
            return ok;
        });
    ScopedHook<TShowLinkErrClass> errors(FShowLinkErrClass, TShowLinkErrClass());
    // Declared before the hooks that hold a reference to it, so it is destroyed after them.
    QStringList told;
    ScopedHook<TMsgBox> msgs(MsgBoxHookSlot(), [&told](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                       TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        told << Msg;
        return msbOk;
    });
    ScopedHook<std::function<void(TUserNoticeKind, const QString &)>> notices(
        UserPrompts().Notify, [&told](TUserNoticeKind, const QString &Text) { told << Text; });
    if (!Data.LoadReport()) {
        ADD_FAILURE() << "the documents to post were not listed";
        return false;
    }
    // PostTrans works on the selected rows, so without this step the listed documents would not be
    // posted.
    Data.RepList().Sel_All();
    const bool ok = Data.PostTrans(loLatin);
    // Each error is written out with the objects concerned and their document ids. Its list and
    // its SQL error may each be null and are tested before use.
    if (!ok && Data.LastEntryMaker())
        for (const auto &h : Data.LastEntryMaker()->ErrorList()) {
            std::string rows;
            if (h->FErrList)
                for (int i = 0; i < h->FErrList->Count(); ++i)
                    rows += " " + h->FErrList->Items(i)->ObjectName.toStdString() + "(" +
                            std::to_string(h->FErrList->Items(i)->DocId) + ")";
            ADD_FAILURE() << "posting error " << int(h->FErrType) << rows
                          << (h->FSqlError ? " " + h->FSqlError->ErrMsg.toStdString() : std::string());
        }
    if (!ok && Data.LastEntryMaker())
        ADD_FAILURE() << "posting failed: error bits " << Data.LastEntryMaker()->Error() << ", told the user "
                      << Data.LastEntryMaker()->ErrNotified();
    // Checked whatever the result: a message to the user fails the case even when the posting
    // succeeded and true is returned.
    if (!told.isEmpty())
        ADD_FAILURE() << "the posting told the user: " << told.join(QLatin1Char('|')).toStdString();
    return ok;
}

// Matches the noted entries with the document and reads their lines from the ledger table, so it
// shows what was stored and not what the maker was asked for.
TEntryLines BooksTest::EntryOf(qint64 DocId)
{
    TEntryLines lines;
    // If a document has several entries, their lines follow one another entry by entry; the order
    // by account holds only within each entry.
    for (const auto &[doc, entry] : MadeEntries) {
        if (doc != DocId)
            continue;
        std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(
            QString(), QStringLiteral("SELECT AccountId, ValueL FROM acc_entry_det WHERE EntryId=%1 ORDER BY AccountId, ValueL")
                           .arg(entry));
        // rs is tested first, so a query that gave no record set adds no lines.
        for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r) {
            // The sign picks the side: -152.5 becomes debit "152.5" and credit "0", and 152.5 the
            // reverse. A line of 0 has "0" on both sides.
            const Money v = Money::fromString(rs->GetFieldValue(1).toString());
            // A debit is negative in the ledger.
            lines.push_back({rs->GetFieldValue(0).toUInt(), moneyText(v < Money() ? -v : Money()),
                             moneyText(v > Money() ? v : Money())});
        }
    }
    return lines;
}

// Counts the successful calls noted by PostAll, so a test can post twice and check that the second
// run added no entry for the document.
int BooksTest::EntriesOf(qint64 DocId)
{
    int n = 0;
    for (const auto &e : MadeEntries)
        n += e.first == DocId ? 1 : 0;
    return n;
}

// Looks at the whole ledger table, whichever way the entries came there, and lets the database do
// the sums. As debits are negative, lines of -115, 100 and 15 add up to 0 and the entry is left
// out.
QStringList BooksTest::UnbalancedEntries()
{
    QStringList out;
    std::unique_ptr<TAbstractRecordSet> rs = Engine->CreateRecordSet(
        QString(), QStringLiteral("SELECT EntryId, SUM(ValueL) FROM acc_entry_det GROUP BY EntryId HAVING SUM(ValueL) <> 0"));
    for (qint64 r = 0; rs && r < rs->RowCount() && rs->MoveTo(r); ++r)
        out << rs->GetFieldValue(0).toString() + QLatin1Char(':') + rs->GetFieldValue(1).toString();
    return out;
}

} // namespace books
