#include "DemoCompany.h"

#include <QDate>
#include <functional>
#include <memory>
#include <vector>

#include "ProgramStart.h"
#include "accounts/AccLinks.h"
#include "admin/company/NewCompanySetUp.h"
#include "accounts/AccStartUp.h"
#include "accounts/AccountsEngine.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/admin/AdminEngine.h"
#include "appcore/admin/CompanyData.h"
#include "appcore/login/Login.h"
#include "controls/MsgBox.h"
#include "foundation/ScopedHook.h"
#include "foundation/config/LocalConfig.h"
#include "foundation/db/EngineMySql.h"
#include "foundation/files/FileUtils.h"
#include "foundation/resources/ResEngine.h"
#include "foundation/Money.h"
#include "foundation/SimpleStringList.h"
#include "foundation/db/AbstractDbEngine.h"
#include "foundation/db/AbstractQuery.h"
#include "foundation/db/TransactionGuard.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "stores/ItemUnits.h"
#include "stores/StoreConsts.h"
#include "stores/StoreEngine.h"
#include "stores/StoreItem.h"
#include "trade/Customer.h"
#include "trade/PurchaseModule.h"
#include "trade/SaleModule.h"
#include "trade/SalesEngine.h"

const QList<TDemoItem> &DemoItems()
{
    static const QList<TDemoItem> items{
        {"1001", "قهوة عربية 250 جم", "Arabic coffee 250 g", "6281000010011", 8, 10, "9"},
        {"1002", "تمر سكري 1 كجم", "Sukkari dates 1 kg", "6281000010028", 20, 25, "22.5"},
        {"1003", "ماء معدني 330 مل", "Mineral water 330 ml", "6281000010035", 1, 2, "1.8"},
        {"1004", "هيل حب 100 جم", "Cardamom pods 100 g", "6281000010042", 12, 15, "13.5"},
    };
    return items;
}

namespace {

class TDemoMaker
{
public:
    explicit TDemoMaker(TDemoCompanyIds &Ids) : FIds(Ids) {}

    bool Run(QString &Error)
    {
        const std::vector<std::pair<const char *, std::function<bool()>>> steps{
            {"options", [this] { return Options(); }},
            {"company", [this] { return Company(); }},
            {"safe and bank account", [this] { return SafeAndBank(); }},
            {"salesman and cashier", [this] { return Workers(); }},
            {"expense client", [this] { return ExpenseClient(); }},
            {"what the demo user uses", [this] { return UserData(); }},
            {"account links", [this] { return Links(); }},
            {"customers and supplier", [this] { return Parties(); }},
            {"items", [this] { return Items(); }},
            {"opening balances", [this] { return EndOpeningBalances(); }},
        };
        for (const auto &[name, step] : steps) {
            bool ok = false;
            QString why;
            try {
                ok = step();
            } catch (const std::exception &e) {
                why = QString::fromUtf8(e.what());
            }
            if (!ok) {
                TAbstractDbEngine *e = AppBaseEngine ? AppBaseEngine->DbEngine() : nullptr;
                if (why.isEmpty())
                    why = FWhy;
                if (why.isEmpty() && e)
                    why = e->LastErrorMsg();
                Error = QStringLiteral("The demo company's %1 could not be set up%2")
                            .arg(QString::fromLatin1(name), why.isEmpty() ? QString() : QStringLiteral(": ") + why);
                return false;
            }
        }
        return true;
    }

private:
    int Branch() const { return AppBaseHelper ? AppBaseHelper->WorkUser().UserBranch : 1; }
    int User() const { return AppBaseHelper ? AppBaseHelper->WorkUser().UserId : 0; }

    // The options window: the demo's year starts without opening balances (the rest of its
    // options are those of every company made through the program).
    bool Options()
    {
        {
            TTransactionGuard trans(AppBaseEngine->DbEngine());
            if (!trans.Ok() || !SaveAppSetting(QStringLiteral("EmptyStartUp"), QStringLiteral("1")) || !trans.Commit())
                return false;
        }
        AppBaseHelper->GetSettings();
        return true;
    }

    // The company window: names, address and the VAT number the tax invoices print.
    bool Company()
    {
        auto c = TCompanyBranchData::Make<TCompany>();
        if (!c->Load(0))
            return false;
        c->Names().SetAL(loArabic, QStringLiteral("شركة دكانور التجارية"));
        c->Names().SetAL(loLatin, QStringLiteral("Dukanor Trading Company"));
        c->Address().SetAL(loArabic, QStringLiteral("الرياض، شارع الملك فهد"));
        c->Address().SetAL(loLatin, QStringLiteral("King Fahd Road, Riyadh"));
        c->SetPhone(QStringLiteral("0112345678"));
        c->SetTaxFile(QStringLiteral("300000000000003"));
        c->SetCRN(QStringLiteral("1010000000"));
        if (!c->Save())
            return false;
        AppBaseHelper->LoadCompany();
        return true;
    }

    // The cash safe of the branch, which every company made through the program has; the
    // banks window (a bank and an account in it, on the bank's ledger account) and the payment
    // settings (transfers and cards go into the bank account).
    bool SafeAndBank()
    {
        FIds.Safe = BranchCashSafe(Branch());
        if (FIds.Safe <= 0) {
            FWhy = QStringLiteral("the branch has no cash safe");
            return false;
        }
        TAbstractTable banks;
        if (!OpenBanksTable(&banks) || !banks.Append())
            return false;
        // Id, Code, NameL, NameA, AddressL, AddressA, RespNameL, RespNameA, Phone, Fax, Email, Web
        banks.SetFieldValue(1, QStringLiteral("1"));
        banks.SetFieldValue(2, QStringLiteral("National Bank"));
        banks.SetFieldValue(3, QStringLiteral("البنك الأهلي"));
        if (!banks.Update())
            return false;
        const int bankId = int(banks.LastInsertedId());
        if (bankId <= 0)
            return false;

        TBankAccount acc;
        acc.Code = QStringLiteral("1");
        acc.BAccountNo = QStringLiteral("SA0380000000608010167519");
        acc.BAccountType = 1;
        acc.BranchId = Branch();
        acc.AccId = newcompany::AccountId(newcompany::AccBank);
        if (!SaveBankAccount(acc, bankId, {}))
            return false;
        FIds.BankAccount = acc.Id;
        // Every payment method above cash and cheques lands in the bank account.
        std::vector<std::pair<int, int>> methods;
        LoadList_BranchPaySafes(Branch(), methods);
        for (auto &m : methods)
            m.second = acc.Id;
        return SaveList_BranchSalePaySafes(Branch(), methods);
    }

    // The salesmen and cashiers windows: the owner's own salesman and cashier, which every
    // company made through the program has, become Khalid and Sara of the branch, both
    // allowed credit of 30 days up to 5,000; the salesman may go down to price 2 (a line
    // discount down to the item's lowest price), the cashier sells at the price.
    int Worker(int Kind, TUserDataType Data, const QString &Code, const QString &NameA, const QString &NameL,
               int LowestList)
    {
        std::vector<int> ids;
        if (!GetUserPremited(User(), Data, ids) || ids.empty())
            return 0;
        TAbstractTable t;
        if (!SalesEngine::OpenTable_SalesMenByType(&t, Kind, Branch()))
            return 0;
        // The window's row of that worker.
        for (qint64 r = 0; t.MoveTo(r); ++r) {
            if (t.GetFieldValue(0).toInt() != ids.front())
                continue;
            // WorkerId, WorkerCode, WorkerNameA, WorkerNameL, BranchId, PListId, PListIdMin,
            // DiscountPerc, DeptLimit, AllowanceDays
            const QVariant values[] = {QVariant(), Code, NameA, NameL, Branch(), 1, LowestList, 0, 5000, 30};
            for (int i = 1; i < 10; ++i)
                t.SetFieldValue(i, values[i]);
            return t.Update() ? ids.front() : 0;
        }
        return 0;
    }

    bool Workers()
    {
        FIds.Salesman = Worker(2, udtSalesmen, QStringLiteral("11"), QStringLiteral("خالد المندوب"),
                               QStringLiteral("Khalid (salesman)"), 2);
        FIds.Cashier = Worker(5, udtCashier, QStringLiteral("51"), QStringLiteral("سارة الكاشير"),
                              QStringLiteral("Sara (cashier)"), 1);
        return FIds.Salesman > 0 && FIds.Cashier > 0;
    }

    // The expense clients window: where a payment voucher for expenses goes.
    bool ExpenseClient()
    {
        TAbstractTable t;
        if (!OpenTable_Clients(&t) || !t.Append())
            return false;
        // ClientId, ClientCode, ClientNameA, ClientNameL, IsSystem, CTypeId, VatNo
        t.SetFieldValue(1, QStringLiteral("1"));
        t.SetFieldValue(2, QStringLiteral("مصروفات عامة"));
        t.SetFieldValue(3, QStringLiteral("General expenses"));
        t.SetFieldValue(4, 0);
        t.SetFieldValue(5, 1);
        if (!t.Update())
            return false;
        FIds.ExpenseClient = int(t.LastInsertedId());
        return FIds.ExpenseClient > 0;
    }

    // The users window: the demo user works with the salesman, the cashier, the safe and
    // the bank account.
    bool UserData()
    {
        const int u = User();
        return SetUserPremited(u, udtSalesmen, {FIds.Salesman}) && SetUserPremited(u, udtCashier, {FIds.Cashier})
               && SetUserPremited(u, udtSafes, {FIds.Safe}) && SetUserPremited(u, udtBanks, {FIds.BankAccount})
               && (AppBaseHelper->LogOffDone(), AppBaseHelper->GetHelperUser() != nullptr);
    }

    // The account links window: the expense client on the expenses account (the other links
    // are those of every company made through the program).
    bool Links()
    {
        const int expenses = newcompany::AccountId(newcompany::AccExpenses);
        return newcompany::LinkAll(11, [&](const TAccLink &) { return expenses; });
    }

    // The customers and suppliers windows: a credit customer with 30 days and 10,000 of
    // credit, and a supplier. Each is linked to its ledger account as the window does after
    // its save.
    bool Parties()
    {
        auto link = [](TBaseCustomer &c, bool Supplier) {
            return Supplier ? SalesEngine::CheckSuppLink(c.GetId(), c.GetCode(), c.A(), c.L())
                            : (SalesEngine::CheckCustLink(c.GetId(), c.GetCode(), c.A(), c.L(), 1)
                               || GetCustLinkedAcc(c.GetId(), 1) > 0);
        };
        auto c = TBaseCustomer::Make<TCustomer>();
        c->SetCode(QStringLiteral("1001"));
        c->SetA(QStringLiteral("مؤسسة النخيل للتموين"));
        c->SetL(QStringLiteral("Al Nakheel Catering"));
        c->SetBranchId(0);
        c->SetSalesmanId(FIds.Salesman);
        c->SetAllowanceDays(30);
        c->SetDeptLimit(Money::fromString(QStringLiteral("10000")));
        // A line discount may go down to the items' lowest price.
        c->SetPriceListMin(2);
        c->SetPhone(QStringLiteral("0501234567"));
        c->SetTaxFileNo(QStringLiteral("310000000000003"));
        // A company's standard tax invoices carry its national address.
        c->SetFullAddress(QStringLiteral(R"({"StreetName":"طريق الملك عبدالعزيز","BuildingNumber":"2345",)"
                                         R"("PlotIdentification":"7788","CitySubdivisionName":"النخيل",)"
                                         R"("CityName":"الرياض","PostalZone":"12382","CountrySubentity":"الرياض",)"
                                         R"("CountryId":"SA"})"));
        if (!c->Save() || !link(*c, false))
            return false;
        FIds.CreditCustomer = int(c->GetId());

        auto s = TBaseCustomer::Make<TSupplier>();
        s->SetCode(QStringLiteral("1"));
        s->SetA(QStringLiteral("شركة الواحة للتوزيع"));
        s->SetL(QStringLiteral("Al Waha Distribution"));
        s->SetAllowanceDays(30);
        s->SetTaxFileNo(QStringLiteral("320000000000003"));
        if (!s->Save() || !link(*s, true))
            return false;
        FIds.Supplier = int(s->GetId());
        return true;
    }

    // The items window: each item in its piece unit, with its barcode, prices and VAT.
    bool Items()
    {
        for (const TDemoItem &d : DemoItems()) {
            auto item = TStoreItem::Make<TStoreItem>();
            item->New();
            item->SetItemNature(inReadyProduct);
            item->SetItemType(itNormal);
            item->SetCode(QLatin1String(d.Code));
            item->SetNameA(QString::fromUtf8(d.NameA));
            item->SetNameL(QString::fromUtf8(d.NameL));
            item->SetVat(Money::fromString(QStringLiteral("15")));
            TStoreItemUnit *u = item->Units()->Items(0);
            u->SetUnitId(1);
            u->AddBarcode(QLatin1String(d.Barcode));
            u->SetPPrice(Money::fromString(QString::number(d.PurchasePrice)));
            u->SetPrices(0, Money::fromString(QString::number(d.SalePrice)));
            u->SetPrices(1, Money::fromString(QLatin1String(d.LowestPrice)));
            if (!item->Save() || item->ItemId() == 0) {
                FWhy = QStringLiteral("%1: %2").arg(QLatin1String(d.Code), item->GetErrorMsg());
                return false;
            }
            FIds.Items << int(item->ItemId());
        }
        return true;
    }

    // The four windows that end the opening balances (stores, customers, suppliers, safes)
    // and the accounts' opening entry (empty: the year starts without balances).
    bool EndOpeningBalances()
    {
        const int start = AppHelper ? AppHelper->StartDate() : 0;
        const bool ok = StoreEngine::Stores_EndStartup() && TSaleModule::EndCustomers_StartUp(start, nullptr)
                        && TPurchaseModule::EndSuppliers_StartUp(start, nullptr) && TSafesModule::End_StartUp();
        if (!ok)
            return false;
        AppBaseHelper->GetSettings();
        int refusal = 0;
        if (!MakeStartUpEntry(&refusal)) {
            if (refusal)
                FWhy = QStringLiteral("the opening entry was refused (%1)").arg(refusal);
            return false;
        }
        AppBaseHelper->GetSettings();
        return true;
    }

    TDemoCompanyIds &FIds;
    QString FWhy;
};

} // namespace

bool MakeDemoCompany(TDemoCompanyIds &Ids, QString &Error)
{
    if (!AppBaseHelper || !AppBaseEngine || !AppBaseEngine->DbEngine() || !AppBaseHelper->WorkUser().LogedIn) {
        Error = QStringLiteral("The demo company is set up only with its user logged in");
        return false;
    }
    TDemoMaker maker(Ids);
    return maker.Run(Error);
}

TDemoDbResult MakeDemoDatabase(const TDemoServer &Server, const QString &Name, QString &Db, QString &Pw,
                               QString &Message)
{
    const QString dll = ProgQueryDllPath();
    QString dllErr;
    if (!CheckQueryDll(dll, dllErr)) {
        Message = dllErr;
        return ddFailed;
    }
    TEngineMySql engine;
    engine.SetServerName(Server.Host);
    engine.SetPort(Server.Port);
    engine.SetUserName(Server.User);
    engine.SetPassward(Server.Password);
    try {
        engine.Connect();
    } catch (const std::exception &e) {
        Message = QStringLiteral("Cannot connect to %1:%2: %3")
                      .arg(Server.Host, QString::number(Server.Port), QString::fromStdString(e.what()).trimmed());
        return ddFailed;
    }
    TAppHelper helper;
    helper.SetDbEngine(&engine);
    helper.MyAppEngine()->SetQueryDll(dll);
    const QString db = helper.GetDatabaseId() + Name;
    Db = db;

    AppLocalConfig->SetValue(QStringLiteral("SERVER"), Server.Host);
    AppLocalConfig->SetValue(QStringLiteral("Port"), QString::number(Server.Port));
    AppLocalConfig->SetValue(QStringLiteral("DbUser"), Server.User);
    AppLocalConfig->SetValue(QStringLiteral("DbPass"), Server.Password);
    // scripts/run asks for the demo at every start: only the run that makes it proposes it at
    // the next log-in; later runs leave the company last logged in to proposed.
    const bool exists = engine.GetValue(QStringLiteral("SHOW DATABASES LIKE '%1'").arg(db)).isValid();
    if (!exists)
        AppLocalConfig->SetValue(QStringLiteral("LastDb"), db);
    const QString cfgFile = AppLocalConfig->WorkFile().isEmpty()
                                ? ProgramDataDir() + QLatin1Char('/') + ProgramBaseName() + QStringLiteral(".txt")
                                : AppLocalConfig->WorkFile();
    if (!AppLocalConfig->Save(cfgFile))
        Message = QStringLiteral("Cannot write the local configuration");

    if (exists) {
        Message = QStringLiteral("The demo company database %1 exists; log in as \"demo\" with the password shown "
                                 "when it was made.")
                      .arg(db);
        return ddExists;
    }
    if (!helper.CreateCompanyDb(db)) {
        Message = QStringLiteral("Cannot create the demo company database %1: %2").arg(db, engine.LastErrorMsg());
        return ddFailed;
    }
    // The company's seeded administrator becomes the demo user: no user is left without a
    // password.
    const QString pw = NewReadablePassword();
    QString why;
    if (!SetCompanyAdministrator(&engine, db, QStringLiteral("demo"), pw, QStringLiteral("Demo user"), why)) {
        Message = QStringLiteral("Cannot add the demo user: %1").arg(why);
        return ddFailed;
    }
    Pw = pw;
    return ddMade;
}

// Logs in as the demo user the way the log-in window does (the name and password checked
// against the database, nothing written to the local configuration) and sets the demo
// company up. Every message the program would show is printed and answered with its first
// button; a message during the set-up fails it.
bool SetUpDemoCompany(const QString &Db, const QString &Password, TDemoCompanyIds &Ids, QString &Why)
{
    QStringList shown;
    ScopedHook<TMsgBox> messages;
    messages.Install(MsgBoxHookSlot(), [&shown](const QString &Msg, TMsgBoxButtons Buttons, TMsgBoxIcon,
                                                const QString &, TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang,
                                                TMsgBoxTextAlign) {
        shown << Msg;
        for (TMsgBoxButton b : {msbOk, msbYes, msbRetry, msbNo, msbCancel})
            if (Buttons.contains(b))
                return b;
        return msbOk;
    });
    ScopedHook<std::function<bool(TAppBaseHelper *)>> login;
    login.Install(FLoginDialogFunc, [Db, Password](TAppBaseHelper *Helper) {
        return Helper->ChkUser(Db, QStringLiteral("demo"), Password);
    });
    // The local configuration's own silent log-in (of another user) is not used here.
    const QString silent = AppLocalConfig->Values(QStringLiteral("Silent"));
    AppLocalConfig->SetValue(QStringLiteral("Silent"), QStringLiteral("0"));
    bool ok = false;
    {
        TProgramSession session;
        bool ended = false;
        if (!session.Start(QStringList(), ended))
            Why = QStringLiteral("the demo user could not log in");
        else
            ok = MakeDemoCompany(Ids, Why);
    }
    AppLocalConfig->SetValue(QStringLiteral("Silent"), silent);
    if (ok && !shown.isEmpty()) {
        Why = QStringLiteral("the set-up was told: ") + shown.join(QStringLiteral(" / "));
        ok = false;
    } else if (!ok && !shown.isEmpty()) {
        Why += QStringLiteral(" (") + shown.join(QStringLiteral(" / ")) + QLatin1Char(')');
    }
    return ok;
}
