// Moving in, to the books: a company made as the new-database window makes it, set up by
// its owner in the program's windows, filled from the old system's files through the
// import windows (customers and suppliers with their balances, items, the opening stock
// by the line import), its opening balances ended from the menus and posted. The trial
// balance then holds the old system's closing figures, worked out by hand below.

#include "DemoDayTest.h"

#include "accounts/AccLinks.h"
#include "admin/company/NewCompanySetUp.h"
#include "accounts/AccountsEngine.h"
#include "accounts/DalilTree.h"
#include "accounts/FinalAccounts.h"
#include "accounts/forms/FrmAccLink.h"
#include "accounts/forms/FrmEndInterval.h"
#include "accounts/forms/FrmStartUp.h"
#include "admin/imports/ImportForms.h"
#include "admin/startup/EndStartupForms.h"
#include "admin/users/UserForms.h"
#include "appcore/import/FormBaseImporter.h"
#include "appcore/UserPassword.h"
#include "accounts/reports/FrmRepGrid.h"
#include "stores/forms/AssemblyForms.h"
#include "stores/forms/ImportInvCSV.h"
#include "appcore/AppConsts.h"
#include "controls/ComboBoxSearch.h"
#include "safes/forms/FrmSafeReps.h"
#include "safes/forms/FrmSafes.h"
#include "safes/forms/FrmTransfer.h"
#include "safes/forms/FrmPartyReps.h"
#include "safes/forms/FrmExpenses.h"
#include "support/TestDb.h"
#include "support/YearClosers.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include "support/TestEnv.h"

namespace {

// The old system's closing figures (amounts in the file's own words).
//   customers  C-101 owes 1,500.00, C-102 owes 2,250.50, C-103 is owed 100.00
//              debit 1,500.00 + 2,250.50 = 3,750.50, credit 100.00: net debit 3,650.50
//   suppliers  S-201 is owed 4,000.00, S-202 1,200.25: credit 5,200.25
//   stock      I-1 400 x 12.50 = 5,000.00, I-2 40 x 3.75 = 150.00, I-3 10 x 20.00 = 200.00:
//              5,350.00 at cost
//   capital    what the rest leaves: 3,650.50 + 5,350.00 - 5,200.25 = 3,800.25 credit
class MovingInBooksTest : public demoday::DemoDayTest
{
protected:
    testdb::Recipe CompanyRecipe() const override { return newco::newCompanyRecipe(); }

    QString File(const QString &Name, const QString &Text)
    {
        const QString path = Dir.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text.toUtf8());
        return path;
    }

    // The import window of a menu entry: the file read as UTF-8 with commas between the
    // columns, its fields mapped to the file's columns (field, column), imported.
    template <class W>
    QString Import(const char *Menu, const QString &Path, const std::vector<std::pair<int, int>> &Map)
    {
        auto *w = qobject_cast<W *>(ClickMenu(QLatin1String(Menu)));
        EXPECT_NE(w, nullptr) << Menu;
        if (!w)
            return QString();
        w->CmbColSep->setCurrentIndex(1);
        w->chkUtf8->setChecked(true);
        w->OpenDataFile(Path);
        for (const auto &[field, column] : Map)
            w->grd1->item(field, 1)->setText(QString::number(column));
        QTest::mouseClick(w->BtnImport, Qt::LeftButton);
        Settle();
        const QString log = w->EdtLog->toPlainText();
        EXPECT_EQ(w->DataList()->RefusedCount(), 0) << Menu << "\n" << log.toStdString();
        CloseChildren();
        return log;
    }

    QTemporaryDir Dir;

    // What the owner sets up before moving in: the company came with the ledger linked over
    // this calendar year and with the accounts of customers, suppliers and the capital under
    // the chart's frame; in the account links window the parties' default accounts, each new
    // party getting a sub-account of its own under them, or all of them that account (the
    // account chosen in the tree dialog behind the "..." button).
    void SetUpTheBooks(bool SubAccounts)
    {
        EXPECT_EQ(Setting(QStringLiteral("LinkedWithAccount")), QStringLiteral("1"));
        Customers = newcompany::AccountCode(newcompany::AccCustomers);
        Suppliers = newcompany::AccountCode(newcompany::AccSuppliers);
        Capital = newcompany::AccountCode(newcompany::AccCapital);
        ASSERT_FALSE(Customers.isEmpty() || Suppliers.isEmpty() || Capital.isEmpty());
        auto accountId = [this](const QString &Code) {
            return Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountCode='%1'").arg(Code)).toInt();
        };

        // Settings > Account Links: the customers' and the suppliers' default account, each new
        // party getting a sub-account of its own under it, or all of them that account (the
        // account chosen in the tree dialog behind the "..." button).
        {
            auto *f = dynamic_cast<TAdmin_FrmAccLink *>(ClickMenu(QStringLiteral("MnuAccLink")));
            ASSERT_NE(f, nullptr);
            for (const auto &[linkId, code, name] :
                 {std::tuple{1, Customers, "Customers"}, std::tuple{5, Suppliers, "Suppliers"}}) {
                int kind = -1;
                for (int i = 0; i < f->CmbLinkTypes->count(); ++i)
                    if (auto *k = reinterpret_cast<TAccLinkType *>(f->CmbLinkTypes->itemData(i).value<quintptr>());
                        k && k->LinkId == linkId)
                        kind = i;
                ASSERT_GE(kind, 0) << linkId;
                Choose(f->CmbLinkTypes, kind);
                ASSERT_NE(f->Kind(), nullptr);
                ASSERT_TRUE(f->ChkDefault->isEnabled()) << linkId;
                if (!f->ChkDefault->isChecked())
                    QTest::mouseClick(f->ChkDefault, Qt::LeftButton, {}, QPoint(4, f->ChkDefault->height() / 2));
                ASSERT_TRUE(f->GrpDefault->isVisible());
                f->SetDefaultAccount(quint32(accountId(code)), code, QLatin1String(name));
                QRadioButton *mode = SubAccounts ? f->RbAddSub : f->RbUseAcc;
                QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(4, mode->height() / 2));
                ASSERT_TRUE(mode->isChecked());
                QTest::mouseClick(f->BtnSaveDef, Qt::LeftButton);
                Settle();
            }
            ExpectShown("the account links");
            CloseChildren();
        }
    }

    void ImportCustomers()
    {
        Import<TSale_FormImportCustomers>("MnuImportCusts",
                                          File(QStringLiteral("customers.csv"),
                                               QStringLiteral("code,name_a,name_l,debit,credit\n"
                                                              "C-101,مؤسسة النخيل,Al Nakheel,1500.00,\n"
                                                              "C-102,محل الريان,Al Rayyan,2250.50,\n"
                                                              "C-103,مطعم الديرة,Al Deira,,100.00\n")),
                                          {{0, 1}, {1, 2}, {2, 3}, {10, 4}, {11, 5}});
    }

    // The chart window: a leaf account added under the assets ("11"); Code takes its code.
    void AddAssetAccount(const QString &NameA, const QString &NameL, QString &Code)
    {
        TAccountsEngine engine;
        TDalilTree tree;
        ASSERT_TRUE(tree.Load(engine));
        TDalilEditResult r = derOk;
        TDalilNode *n = tree.AddChild(tree.FindByCode(QStringLiteral("11")), 2, r);
        ASSERT_NE(n, nullptr);
        tree.SetName(n, loArabic, NameA);
        tree.SetName(n, loLatin, NameL);
        Code = n->Item.Code;
        ASSERT_TRUE(tree.Save(engine));
    }

    // Settings > Account Links: the item of that id in the link kind LinkId (9 safes, 11
    // expense clients) on the account of that code.
    void LinkToAccount(int LinkId, const QString &ItemId, const QString &Code)
    {
        auto *f = dynamic_cast<TAdmin_FrmAccLink *>(ClickMenu(QStringLiteral("MnuAccLink")));
        ASSERT_NE(f, nullptr);
        int kind = -1;
        for (int i = 0; i < f->CmbLinkTypes->count(); ++i)
            if (auto *k = reinterpret_cast<TAccLinkType *>(f->CmbLinkTypes->itemData(i).value<quintptr>());
                k && k->LinkId == LinkId)
                kind = i;
        ASSERT_GE(kind, 0) << LinkId;
        Choose(f->CmbLinkTypes, kind);
        int row = 0;
        for (int r = 1; r <= int(f->Links().size()) && row == 0; ++r)
            if (TAccLink *l = f->RowItem(r); l && QString::number(l->OtherId) == ItemId)
                row = r;
        ASSERT_GT(row, 0) << LinkId << " " << ItemId.toStdString();
        ASSERT_TRUE(f->SetRowCode(row, Code)) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectShown("the account link");
        CloseChildren();
    }

    // A party of the vouchers (an expense client) made in its window, of the type "Advances"
    // (made in the party types' window the first time); Party takes its id.
    void AddParty(const QString &Code, const QString &NameA, const QString &NameL, QString &Party)
    {
        QString type = Scalar(QStringLiteral("SELECT CTypeId FROM saf_clients_types WHERE CTypeCode='5'"));
        if (type.isEmpty()) {
            QWidget *types = ClickMenu(QStringLiteral("MnuSafePartyTypes"));
            ASSERT_NE(types, nullptr);
            // The keys go to the window in front, as they do when the owner works in it.
            Main()->activateWindow();
            Settle();
            Key(types, Qt::Key_N, Qt::ControlModifier);
            Type(types->findChild<QLineEdit *>(QStringLiteral("EdtCode")), QStringLiteral("5"));
            Type(types->findChild<QLineEdit *>(QStringLiteral("EdtNameA")), QStringLiteral("سلف"));
            Type(types->findChild<QLineEdit *>(QStringLiteral("EdtNameL")), QStringLiteral("Advances"));
            Key(types, Qt::Key_S, Qt::ControlModifier);
            type = Scalar(QStringLiteral("SELECT CTypeId FROM saf_clients_types WHERE CTypeCode='5'"));
            ASSERT_FALSE(type.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
            ExpectShown("the party type", {QStringLiteral("MsgSaved")});
            CloseChildren();
        }
        auto *f = dynamic_cast<TSaf_FrmClients *>(ClickMenu(QStringLiteral("MnuSafeParty")));
        ASSERT_NE(f, nullptr);
        Main()->activateWindow();
        Settle();
        Key(f, Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(f->IsNewRecord());
        Type(f->EdtCode, Code);
        Type(f->EdtNameA, NameA);
        Type(f->EdtNameL, NameL);
        Choose(f->CmbType, f->CmbType->findData(type.toInt()));
        Key(f, Qt::Key_S, Qt::ControlModifier);
        Party = Scalar(QStringLiteral("SELECT ClientId FROM saf_clients WHERE ClientCode='%1'").arg(Code));
        ASSERT_FALSE(Party.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectShown("the party", {QStringLiteral("MsgSaved")});
        CloseChildren();
    }

    // A party that owes the company its opening balance: an account for it added under the
    // assets in the chart window, the party (code "2") made, linked to the account in the
    // account links window, and the balance typed as a debit in Parties Opening Balances and
    // saved. Account and Party take the account's code and the party's id.
    void OpeningPartyBalance(const QString &Debit, QString &Account, QString &Party)
    {
        ASSERT_NO_FATAL_FAILURE(AddAssetAccount(QStringLiteral("سلف الموظفين"), QStringLiteral("Staff advances"), Account));
        ASSERT_NO_FATAL_FAILURE(AddParty(QStringLiteral("2"), QStringLiteral("أحمد"), QStringLiteral("Ahmad"), Party));
        const QString type = Scalar(QStringLiteral("SELECT CTypeId FROM saf_clients_types WHERE CTypeCode='5'"));
        ASSERT_NO_FATAL_FAILURE(LinkToAccount(11, Party, Account));
        // Opening Balances > Parties Opening Balances: the type chosen, the amount typed in the
        // party's debit cell.
        auto *f = dynamic_cast<TSaf_FrmExpensesStartup *>(ClickMenu(QStringLiteral("MnuStartupSafeClient")));
        ASSERT_NE(f, nullptr);
        Choose(f->CmbExpenseType, f->CmbExpenseType->findData(type.toInt()));
        ASSERT_EQ(f->WorkList().Count(), 1);
        const guitest::GridDriver d{f->Grid1};
        d.GoTo(3, 1);
        d.Key(Qt::Key_F2);
        if (!d.EditorOpen())
            d.Key(Qt::Key_Return);
        ASSERT_TRUE(d.EditorOpen());
        f->EdtDebt->selectAll();
        guitest::typeText(f->EdtDebt, Debit);
        QTest::keyClick(f->EdtDebt, Qt::Key_Return);
        Settle();
        ASSERT_EQ(f->Grid1->CellText(3, 1).remove(QLatin1Char(',')), Debit + QStringLiteral(".00"));
        QTest::mouseClick(f->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the party's opening balance", {QStringLiteral("MsgSaved")});
        CloseChildren();
        ExpectShown("the saved balances' window closed");
    }

    // The owner's cash: a cash account added in the chart window, the company's cash safe
    // (made with the company, else by the owner in the safes window) linked to it in the
    // account links window, and the safe's opening balance typed in the safes' opening
    // balances window and saved. Cash and Safe take the account's code and the safe's id.
    void OpeningCash(const QString &Amount, QString &Cash, QString &Safe)
    {
        // The chart window: a cash account under the assets.
        ASSERT_NO_FATAL_FAILURE(AddAssetAccount(QStringLiteral("النقدية"), QStringLiteral("Cash"), Cash));
        // The company's cash safe (made with the company, else by the owner in the safes window).
        if (Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_safes WHERE SafeType=0 AND IsSystem=0"))
            == QLatin1String("0")) {
            auto *f = dynamic_cast<TFrm_Safes *>(ClickMenu(QStringLiteral("MnuSafesData")));
            ASSERT_NE(f, nullptr);
            guitest::onNextModal([](QWidget *W) {
                auto *d = dynamic_cast<TSaf_FrmSafeProp *>(W);
                ASSERT_NE(d, nullptr);
                Type(d->EdtCode, QStringLiteral("1"));
                Type(d->EdtNameA, QStringLiteral("الخزينة"));
                Type(d->EdtNameL, QStringLiteral("Cash safe"));
                QTest::mouseClick(d->BtnSave, Qt::LeftButton);
                if (d->isVisible())
                    d->BtnCancel->click();
            });
            QTest::mouseClick(f->BtnAdd, Qt::LeftButton);
            Settle();
            ExpectShown("the cash safe", {QStringLiteral("MsgSaved")});
            CloseChildren();
        }
        Safe = Scalar(QStringLiteral("SELECT MIN(SafeId) FROM saf_safes WHERE SafeType=0 AND IsSystem=0"));
        ASSERT_FALSE(Safe.isEmpty());
        // Settings > Account Links: the safe on the cash account.
        ASSERT_NO_FATAL_FAILURE(LinkToAccount(9, Safe, Cash));
        // Opening Balances > Safes Opening Balances: the amount in the cash safe.
        {
            auto *f = dynamic_cast<TSaf_FrmStartup *>(ClickMenu(QStringLiteral("MnuStartupSafes")));
            ASSERT_NE(f, nullptr);
            if (f->SafesList().Count() == 0 && f->CmbBranches->count() > 0)
                Choose(f->CmbBranches, 0);
            int row = 0;
            for (int r = 0; r < f->SafesList().Count() && row == 0; ++r)
                if (QString::number(f->SafesList().GetItems(r)->GetId()) == Safe)
                    row = r + 1;
            ASSERT_GT(row, 0);
            // The cell's editor opened with F2 (or Enter), as the grid opens it.
            const guitest::GridDriver d{f->BGrid};
            d.GoTo(3, row);
            d.Key(Qt::Key_F2);
            if (!d.EditorOpen())
                d.Key(Qt::Key_Return);
            ASSERT_TRUE(d.EditorOpen());
            f->EdtFund->selectAll();
            guitest::typeText(f->EdtFund, Amount);
            QTest::keyClick(f->EdtFund, Qt::Key_Return);
            Settle();
            ASSERT_EQ(f->BGrid->CellText(3, row).remove(QLatin1Char(',')), Amount + QStringLiteral(".00"));
            QTest::mouseClick(f->BtnSave, Qt::LeftButton);
            Settle();
            ExpectShown("the safe's opening balance", {QStringLiteral("MsgSaved")});
            CloseChildren();
        }
    }

    // Accounts > Opening Balances: the accounts that stand at a value when the window opens
    // ("code value"), then the values typed (code, column 2 debit or 3 credit, text) saved.
    // Needed takes what the window said was still needed to balance, before the typing.
    QStringList TypeOpeningBalances(const std::vector<std::tuple<QString, int, QString>> &Typed,
                                    QString *Needed = nullptr)
    {
        QStringList standing;
        auto *f = dynamic_cast<TAcc_FrmStartUp *>(ClickMenu(QStringLiteral("MnuAccStartup")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return standing;
        if (Needed)
            *Needed = f->LblNeeded->text();
        for (int r = 0; r < int(f->Items.size()); ++r) {
            if (f->Items[r].Value != Money())
                standing << f->Items[r].AccCode + QLatin1Char(' ') + f->Items[r].Value.toString();
            for (const auto &[code, col, text] : Typed)
                if (f->Items[r].AccCode == code) {
                    EXPECT_TRUE(f->SetCellText(r, col, text)) << code.toStdString();
                }
        }
        QTest::mouseClick(f->BtnSave, Qt::LeftButton);
        Settle();
        EXPECT_TRUE(WasShown(QStringLiteral("MsgSaved"))) << Shown.join(QLatin1Char('|')).toStdString();
        ExpectShown("the accounts' opening balances", {QStringLiteral("MsgSaved")});
        CloseChildren();
        return standing;
    }

    // The accounts' opening balances ended before anything else, with an empty opening entry.
    void EndAccountsStageEmpty()
    {
        SaveOptions({{QStringLiteral("EmptyStartUp"), QStringLiteral("1")}});
        EndFromMenu("MnuAccEndStartup");
        ExpectShown("the empty opening entry", {},
                    {QStringLiteral("End entring accounts startup funds was done successfully")});
    }

    // A code typed into a code box and taken by Enter.
    void EnterCode(QLineEdit *Code, const QString &Text)
    {
        Code->setFocus();
        Code->selectAll();
        Type(Code, Text);
        Key(Code, Qt::Key_Return);
        Settle();
    }

    // A voucher saved in the window of a menu entry (receipt or payment): the other side of
    // that kind (4 parties, 5 ledger accounts) and code, the amount.
    void SaveVoucher(const char *Menu, int PartyType, const QString &Code, const QString &Amount)
    {
        auto *f = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QLatin1String(Menu)));
        ASSERT_NE(f, nullptr);
        Main()->activateWindow();
        Settle();
        // A window that opens on the last voucher saved starts the next one with New.
        if (f->Doc()->DocId() != 0)
            Key(f, Qt::Key_N, Qt::ControlModifier);
        ASSERT_EQ(f->Doc()->DocId(), 0);
        SetComboValueBi(f->CmbPartyType, PartyType);
        ASSERT_GE(f->CmbPartyType->currentIndex(), 0);
        f->OtherTypeChange();
        EnterCode(f->EdtOwnerCode, Code);
        f->EdtTotal->setFocus();
        f->EdtTotal->selectAll();
        Type(f->EdtTotal, Amount);
        Key(f, Qt::Key_S, Qt::ControlModifier);
        ExpectShown("the voucher saved", {QStringLiteral("MsgSaved")});
        CloseChildren();
    }

    // The year closed through the period-end window into a new database, the capital the
    // closing account (the one message: where the new period is), then the new period logged
    // in to as the log-in does. The database is dropped after the test.
    void CloseTheYearAndLogIn()
    {
        const QString fresh = testdb::uniqueName(QStringLiteral("movingin"));
        NewPeriod = AppConsts::DbId + fresh;
        QPointer<TJoin_FrmEndInterval> f(MakeForm<TJoin_FrmEndInterval>());
        f->show();
        for (int step = 0; step < 10 && f && f->CurrentPage() != TJoin_FrmEndInterval::pgCloseAcc; ++step)
            f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgCloseAcc)) << Shown.join(QLatin1Char('|')).toStdString();
        EnterCode(f->EdtAccCode, Capital);
        ASSERT_NE(f->CloseAccId(), 0);
        f->ChkFinalRep->setChecked(true);
        f->btnNextClick();
        ASSERT_EQ(f->CurrentPage(), int(TJoin_FrmEndInterval::pgNewDb)) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(testdb::ToTheLastPage(f, fresh));
        Shown.clear();
        f->btnNextClick();
        Settle();
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Shown[0].contains(fresh)) << Shown[0].toStdString();
        Shown.clear();
        AppBaseHelper->SetWorkDb(NewPeriod);
        AppBaseHelper->GetSettings();
    }

    void TearDown() override
    {
        if (!NewPeriod.isEmpty()) {
            if (AppBaseHelper)
                AppBaseHelper->SetWorkDb(DbName);
            Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(NewPeriod));
        }
        demoday::DemoDayTest::TearDown();
    }

    // An account's balance in the trial balance (the last column of the moved accounts);
    // empty when the account is not listed.
    QString AccountInTrialBalance(const QString &Code)
    {
        auto *tb = ShowTrialBalance();
        EXPECT_NE(tb, nullptr);
        QString balance;
        for (const QString &row : tb ? TrialBalanceMoved(tb) : QStringList())
            if (row.startsWith(Code + QLatin1Char(' ')))
                balance = QString(row).remove(QLatin1Char(',')).section(QLatin1Char('/'), 2, 2);
        EXPECT_FALSE(balance.isEmpty()) << Code.toStdString() << " not in the trial balance";
        CloseChildren();
        return balance;
    }

    QString Customers, Suppliers, Capital;
    QString NewPeriod; // the database a close made, dropped after the test
};

TEST_P(MovingInBooksTest, TheOldSystemsClosingFiguresReachTheTrialBalance)
{
    ASSERT_TRUE(Dir.isValid());
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ASSERT_NO_FATAL_FAILURE(SetUpTheBooks(true));
    const QString customers = Customers, suppliers = Suppliers, capital = Capital;

    // The old system's files through Tools > Data Import.
    ImportCustomers();
    const QString suppLog = Import<TSale_FormImportSuppliers>(
        "MnuImportSuppliers",
        File(QStringLiteral("suppliers.csv"), QStringLiteral("code,name_a,name_l,debit,credit\n"
                                                             "S-201,شركة الواحة,Al Waha,,4000.00\n"
                                                             "S-202,مصنع الصفا,Al Safa,,1200.25\n")),
        {{0, 1}, {1, 2}, {2, 3}, {10, 4}, {11, 5}});
    const QString itemsLog = Import<TStore_FormImportItems>(
        "MnuImportItems",
        File(QStringLiteral("items.csv"), QStringLiteral("code,name_a,name_l,cost,price,unit,barcode\n"
                                                         "I-1,زعفران 1 جم,Saffron 1 g,12.50,15.00,حبة,6280000000011\n"
                                                         "I-2,هيل 100 جم,Cardamom 100 g,3.75,5.00,حبة,6280000000028\n"
                                                         "I-3,عسل 500 جم,,20.00,26.00,حبة,6280000000035\n")),
        {{0, 1}, {1, 2}, {2, 3}, {4, 4}, {5, 5}, {6, 6}, {8, 7}});
    for (const QString &log : {suppLog, itemsLog})
        EXPECT_FALSE(log.isEmpty());
    // Each party on its own account under Customers or Suppliers, its balance on its card.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(c.CustCode, ' ', ROUND(c.PrevFund, 2), ' ', "
                                    "a.AccountCode) ORDER BY c.CustCode) FROM sal_customers c INNER JOIN "
                                    "admn_acc_customer l ON l.CustId=c.CustId INNER JOIN acc_dalil a ON "
                                    "a.AccountId=l.AccountId WHERE c.CustCode LIKE '_-%'")),
              QStringLiteral("C-101 -1500.00 %1C-101,C-102 -2250.50 %1C-102,C-103 100.00 %1C-103,"
                             "S-201 4000.00 %2S-201,S-202 1200.25 %2S-202")
                  .arg(customers, suppliers));

    // The opening stock: Opening Balances > Items Opening Balances, its lines read from the
    // old system's stock list (Ctrl+I), saved.
    const QString stock = File(QStringLiteral("stock.csv"), QStringLiteral("code;qty;cost\nI-1;400;12.50\nI-2;40;3.75\n"
                                                                          "6280000000035;10;20\n"));
    auto *doc = dynamic_cast<TStore_FrmDocStart *>(ClickMenu(QStringLiteral("MnuStartupStore")));
    ASSERT_NE(doc, nullptr) << Shown.join(QLatin1Char('|')).toStdString();
    guitest::onNextModal([&](QWidget *w) {
        auto *imp = qobject_cast<TStore_FrmImportInvCSV *>(w);
        ASSERT_NE(imp, nullptr) << w->metaObject()->className();
        imp->EdtRowStart->setText(QStringLiteral("2"));
        imp->EdtColPrice->setText(QStringLiteral("3"));
        imp->FOpenFileDialog = [stock](QWidget *, const QString &) { return stock; };
        imp->BtnOpenFile->click();
        imp->BtnImport->click();
    });
    doc->DoCtrlKey('I');
    Settle();
    doc->DoCtrlKey('S');
    Settle();
    ASSERT_NO_FATAL_FAILURE(ExpectSaved("the opening stock", doc->Doc()->DocId()));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(SUM(Stock * PPrice), 2) FROM stor_store_items")),
              QStringLiteral("5350.00"));
    CloseChildren();

    // Opening Balances > End ... of the stores, customers, suppliers and safes.
    for (const char *m : {"MnuStartupStoreEnd", "MnuStartupSaleEnd", "MnuStartupPurchEnd", "MnuStartupSafesEnd"})
        EndFromMenu(m);
    ExpectShown("the end of the opening balances", {QStringLiteral("MsgDone")},
                {QStringLiteral("Entring stores startup stocks ended"),
                 QStringLiteral("End entring suppliers startup funds was done successfully"),
                 QStringLiteral("End entring safes startup funds was done successfully")});

    // Accounts > Opening Balances: the parties' balances stand on their accounts, the goods
    // are proposed at the opening stock's value, and the window says the capital still
    // needed; the owner types it.
    QString needed;
    EXPECT_EQ(TypeOpeningBalances({{capital, 3, QStringLiteral("3800.25")}}, &needed).join(QLatin1Char(',')),
              QStringLiteral("1101 -5350,%1C-101 -1500,%1C-102 -2250.5,%1C-103 100,%2S-201 4000,%2S-202 1200.25")
                  .arg(customers, suppliers));
    EXPECT_EQ(needed, GetParam() == loArabic
                          ? QStringLiteral("المتبقي للتوازن: 3800.25 في الطرف الدائن (رأس المال).")
                          : QStringLiteral("Still needed to balance: 3800.25 on the credit side (the capital)."));
    EndFromMenu("MnuAccEndStartup");
    ExpectShown("the opening entry", {}, {QStringLiteral("End entring accounts startup funds was done successfully")});

    // The trial balance: every account at the old system's figure (movement debit/credit,
    // balance debit/credit), the capital at what the rest leaves; nothing counted twice.
    auto *f = ShowTrialBalance();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(TrialBalanceMoved(f),
              (QStringList{QStringLiteral("1101 5350.00/0.00/5350.00/0.00"),
                           QStringLiteral("%1C-101 1500.00/0.00/1500.00/0.00").arg(customers),
                           QStringLiteral("%1C-102 2250.50/0.00/2250.50/0.00").arg(customers),
                           QStringLiteral("%1C-103 0.00/100.00/0.00/100.00").arg(customers),
                           QStringLiteral("%1S-201 0.00/4000.00/0.00/4000.00").arg(suppliers),
                           QStringLiteral("%1S-202 0.00/1200.25/0.00/1200.25").arg(suppliers),
                           QStringLiteral("%1 0.00/3800.25/0.00/3800.25").arg(capital)}));
    // The opening-balance documents of the parties are not posted as entries besides.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("1"));

    // The final accounts' balance sheet states each of them once (the goods valued from the
    // stores as the window values them), and nothing was earned yet.
    TFinalAccounts fa(AppBaseEngine->DbEngine());
    ASSERT_TRUE(fa.UpdateStoreStock());
    TFinalRepData data;
    ASSERT_TRUE(fa.LoadFinalRep(data));
    QStringList sheet;
    for (int side = 0; side < 2; ++side)
        for (const auto &row : data.Lists[3][side])
            if (row->AccValue != Money())
                sheet << Scalar(QStringLiteral("SELECT AccountCode FROM acc_dalil WHERE OrderCode='%1'").arg(row->Code))
                             + QLatin1Char(' ') + row->AccValue.toString();
    for (const QString &line : {QStringLiteral("1101 5350"), QStringLiteral("%1C-101 1500").arg(customers),
                                QStringLiteral("%1C-102 2250.5").arg(customers),
                                QStringLiteral("%1C-103 -100").arg(customers),
                                QStringLiteral("%1S-201 4000").arg(suppliers),
                                QStringLiteral("%1S-202 1200.25").arg(suppliers),
                                QStringLiteral("%1 3800.25").arg(capital)})
        EXPECT_EQ(sheet.count(line), 1) << line.toStdString() << " in " << sheet.join(QLatin1Char('|')).toStdString();
}

// Customers that share one account (the links' "use this account"): the account takes the
// sum of their balances, 1,500.00 + 2,250.50 owed and 100.00 owed to one: 3,650.50 debit.
TEST_P(MovingInBooksTest, PartiesOnOneAccountGiveItTheSumOfTheirBalances)
{
    ASSERT_TRUE(Dir.isValid());
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SetUpTheBooks(false));
    ImportCustomers();
    EndFromMenu("MnuStartupSaleEnd");
    ExpectShown("the end of the customers' balances", {QStringLiteral("MsgDone")});
    auto *f = dynamic_cast<TAcc_FrmStartUp *>(ClickMenu(QStringLiteral("MnuAccStartup")));
    ASSERT_NE(f, nullptr);
    QStringList standing;
    for (const TStartDalilItem &it : f->Items)
        if (it.Value != Money())
            standing << it.AccCode + QLatin1Char(' ') + it.Value.toString();
    EXPECT_EQ(standing, QStringList{Customers + QStringLiteral(" -3650.5")});
}

// The accounts' opening balances ended first (an empty opening entry): ending the customers'
// balances afterwards cannot carry them to the books, and says so; the accounts stay as
// they were.
TEST_P(MovingInBooksTest, PartiesEndedAfterTheOpeningEntryAreToldTheyMissTheBooks)
{
    ASSERT_TRUE(Dir.isValid());
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SetUpTheBooks(true));
    EndAccountsStageEmpty();
    ImportCustomers();
    EndFromMenu("MnuStartupSaleEnd");
    EXPECT_TRUE(WasShown(QStringLiteral("StartUpNotCarried"))) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the customers' balances ended late", {QStringLiteral("MsgDone"), QStringLiteral("StartUpNotCarried")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil WHERE PrevFund<>0 AND AccountCode LIKE '%1%'")
                         .arg(Customers)),
              QStringLiteral("0"));
}

// The accounts' opening balances ended first: a safe's opening cash typed afterwards could
// not reach its ledger account. Ending the safes' balances says so and how to record the cash
// instead, and the stage stays open (no opening voucher made).
TEST_P(MovingInBooksTest, SafesEndedAfterTheOpeningEntryStayOpenAndSayHowToRecordTheCash)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SetUpTheBooks(true));
    EndAccountsStageEmpty();
    QString cash, safe;
    ASSERT_NO_FATAL_FAILURE(OpeningCash(QStringLiteral("5000"), cash, safe));
    EndFromMenu("MnuStartupSafesEnd");
    EXPECT_TRUE(WasShown(QStringLiteral("StartUpSafesNotCarried"))) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the safes' balances ended late", {QStringLiteral("StartUpSafesNotCarried")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IFNULL(MAX(SettingValue), '') FROM admn_settings WHERE "
                                    "SettingName='StartedUp05'")),
              QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId=500")), QStringLiteral("0"));
}

// Tools > Data Import: every import window opens as a maximised child of the main window,
// in front, as the other work windows do.
TEST_P(MovingInBooksTest, TheImportWindowsOpenInsideTheMainWindow)
{
    StartProgram();
    const std::pair<const char *, const char *> entries[] = {
        {"MnuImportItems", "TStore_FormImportItems"},
        {"MnuImportCusts", "TSale_FormImportCustomers"},
        {"MnuImportSuppliers", "TSale_FormImportSuppliers"},
        {"MnuImportCustsFund", "TSale_FormImportCustomersFund"},
        {"MnuImportSuppFund", "TSale_FormImportSupliersFund"},
    };
    for (const auto &[entry, cls] : entries) {
        SCOPED_TRACE(entry);
        QWidget *w = ClickMenu(QLatin1String(entry));
        ASSERT_NE(w, nullptr) << "not a child of the main window";
        EXPECT_EQ(FormClassNameOf(w), QLatin1String(cls));
        EXPECT_EQ(ChildOfClass(QLatin1String(cls)), w);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(Main()->MdiArea()->activeSubWindow(), sub);
        ExpectShown(entry);
        CloseChildren();
    }
}

// A new company's cash: the owner links the safe to a cash account of the chart, types its
// opening balance of 5,000.00 in the safes' opening balances and ends them; the accounts'
// opening balances window then shows the cash account at 5,000.00 (a debit) and takes the
// capital's 5,000.00 to balance it. A receipt of 2,000.00 and a payment of 300.00 follow,
// posted; the year is closed through the period-end window. The new period's safe (Safes
// Balances) and its ledger account (the trial balance) both hold 6,700.00.
TEST_P(MovingInBooksTest, ASafesOpeningCashReachesItsLedgerAccountAndTheNewPeriod)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ASSERT_NO_FATAL_FAILURE(SetUpTheBooks(true));
    QString cash, safe;
    ASSERT_NO_FATAL_FAILURE(OpeningCash(QStringLiteral("5000"), cash, safe));
    EndFromMenu("MnuStartupSafesEnd");
    ExpectShown("the end of the safes' balances", {}, {QStringLiteral("End entring safes startup funds was done successfully")});

    // Accounts > Opening Balances: the cash account stands at 5,000.00 (a debit); the owner
    // types the capital that balances it.
    EXPECT_EQ(TypeOpeningBalances({{Capital, 3, QStringLiteral("5000")}}), QStringList{cash + QStringLiteral(" -5000")});
    EndFromMenu("MnuAccEndStartup");
    ExpectShown("the opening entry", {}, {QStringLiteral("End entring accounts startup funds was done successfully")});

    // A receipt of 2,000.00 and a payment of 300.00, the other side the capital.
    for (const auto &[menu, amount] : {std::pair{"MnuMoneyInSimple", "2000"}, std::pair{"MnuMoneyOutSimple", "300"}}) {
        SCOPED_TRACE(menu);
        ASSERT_NO_FATAL_FAILURE(SaveVoucher(menu, 5, Capital, QLatin1String(amount)));
    }
    PostEverything();

    // The year closed through the period-end window (the one message: where the new period is).
    ASSERT_NO_FATAL_FAILURE(CloseTheYearAndLogIn());

    // The new period, logged in as the log-in does: the safe and its account at 6,700.00.
    {
        auto *f = dynamic_cast<TSaf_FrmRepSafesBalance *>(ClickMenu(QStringLiteral("MnuRepSafesBalance")));
        ASSERT_NE(f, nullptr);
        const int at = f->CmbSafes->findData(safe.toInt());
        ASSERT_GE(at, 0);
        Choose(f->CmbSafes, at);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        EXPECT_EQ(QString(f->TotalText()).remove(QLatin1Char(',')), QStringLiteral("6700.00"));
        ExpectShown("the safes' balances");
        CloseChildren();
    }
    EXPECT_EQ(AccountInTrialBalance(cash), QStringLiteral("6700.00"));
}

// A party of the vouchers with an opening balance: an employee who owes the company an advance
// of 800.00, typed in Parties Opening Balances beside the safe's 5,000.00. Ending the safes'
// balances puts it on the party's ledger account: the accounts' opening balances window shows
// it (a debit) with the cash, the capital of 5,800.00 balances them. A further advance of
// 200.00 paid to the party is posted; the trial balance holds the party's account at
// 1,000.00. Closed through the period-end window: in the new period Parties Balances shows the
// party owing 1,000.00 (and no balance for a party of the expenses paid in the year) and the
// trial balance its account at 1,000.00.
TEST_P(MovingInBooksTest, APartysOpeningBalanceReachesItsLedgerAccountAndTheNewPeriod)
{
    StartProgram();
    ASSERT_NE(Main(), nullptr);
    ASSERT_NO_FATAL_FAILURE(SetUpTheBooks(true));
    QString cash, safe, advances, party;
    ASSERT_NO_FATAL_FAILURE(OpeningCash(QStringLiteral("5000"), cash, safe));
    ASSERT_NO_FATAL_FAILURE(OpeningPartyBalance(QStringLiteral("800"), advances, party));
    QString power;
    ASSERT_NO_FATAL_FAILURE(AddParty(QStringLiteral("3"), QStringLiteral("شركة الكهرباء"), QStringLiteral("Power company"), power));
    ASSERT_NO_FATAL_FAILURE(LinkToAccount(11, power, newcompany::AccountCode(newcompany::AccExpenses)));
    EndFromMenu("MnuStartupSafesEnd");
    ExpectShown("the end of the safes' balances", {}, {QStringLiteral("End entring safes startup funds was done successfully")});

    QStringList standing = TypeOpeningBalances({{Capital, 3, QStringLiteral("5800")}});
    standing.sort();
    QStringList expected{cash + QStringLiteral(" -5000"), advances + QStringLiteral(" -800")};
    expected.sort();
    EXPECT_EQ(standing, expected);
    EndFromMenu("MnuAccEndStartup");
    ExpectShown("the opening entry", {}, {QStringLiteral("End entring accounts startup funds was done successfully")});

    // Payment vouchers: a further advance of 200.00 to the party, and 150.00 to a party whose
    // account is the general expenses, one of the results.
    for (const auto &[code, amount] : {std::pair{"2", "200"}, std::pair{"3", "150"}}) {
        SCOPED_TRACE(code);
        ASSERT_NO_FATAL_FAILURE(SaveVoucher("MnuMoneyOutSimple", 4, QLatin1String(code), QLatin1String(amount)));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_safes WHERE OtherSideType=4 AND OtherSideId=%1").arg(party)),
              QStringLiteral("1"));
    PostEverything();

    EXPECT_EQ(AccountInTrialBalance(advances), QStringLiteral("1000.00"));

    ASSERT_NO_FATAL_FAILURE(CloseTheYearAndLogIn());

    // The new period: Parties Balances (parties with a balance) shows the party owing
    // 1,000.00 from the period's start, and its account stands at 1,000.00. The expenses
    // party starts from nothing, as its account of the results does.
    {
        auto *f = dynamic_cast<TSaf_FrmRepPartyTot *>(ClickMenu(QStringLiteral("MnuRepPartyTransTot")));
        ASSERT_NE(f, nullptr);
        f->ChkNoZero->setChecked(true);
        QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ASSERT_NE(f->GetData(), nullptr);
        QStringList rows;
        for (int r = 0; r < f->GetData()->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c <= 7; ++c)
                cells << f->Grid1->CellText(c, r + f->Grid1->FixedRows()).remove(QLatin1Char(','));
            rows << cells.join(QLatin1Char('|'));
        }
        EXPECT_EQ(rows, QStringList{QStringLiteral("2|Ahmad|1000.00|0.00|0.00|0.00|1000.00|0.00")});
        ExpectShown("the parties' balances");
        CloseChildren();
    }
    EXPECT_EQ(AccountInTrialBalance(advances), QStringLiteral("1000.00"));
}

// The accounts' opening balances ended first: ending the safes' balances afterwards cannot
// carry a party's opening balance to its account. The stage ends (the balance stays with the
// party, whose account takes a journal entry), and the owner is told so.
TEST_P(MovingInBooksTest, PartiesEndedAfterTheOpeningEntryKeepTheirBalancesAndAreToldToEnterThem)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(SetUpTheBooks(true));
    EndAccountsStageEmpty();
    QString advances, party;
    ASSERT_NO_FATAL_FAILURE(OpeningPartyBalance(QStringLiteral("800"), advances, party));
    EndFromMenu("MnuStartupSafesEnd");
    EXPECT_TRUE(WasShown(QStringLiteral("StartUpClientsNotCarried"))) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the safes' balances ended late", {QStringLiteral("StartUpClientsNotCarried")},
                {QStringLiteral("End entring safes startup funds was done successfully")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='StartedUp05'")),
              QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM acc_dalil WHERE AccountCode='%1'").arg(advances)),
              QStringLiteral("0.0000"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrevFund FROM saf_clients WHERE ClientId=%1").arg(party)),
              QStringLiteral("-800.0000"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MovingInBooksTest, ::testing::Values(loLatin));
DUKANOR_EACH_CASE_IN_OWN_PROCESS(MovingInBooksTest);

class BalancesImportTest : public MovingInBooksTest
{
};

// Tools > Data Import > Import Customers Balances, after the customers came in with their
// balances: a file whose first line's amount cannot be read ("12.5.0") and whose second gives
// C-102 a credit of 250.00. The refused line leaves C-101 at its balance, the line read
// changes C-102, the customer the file does not name keeps its own; the window says in words
// that a line was refused and what that means.
TEST_P(BalancesImportTest, ARefusedLineLeavesItsPartysBalanceAndTheOthersKeepTheirs)
{
    ASSERT_TRUE(Dir.isValid());
    StartProgram();
    ImportCustomers();
    auto *w = qobject_cast<TSale_FormImportCustomersFund *>(ClickMenu(QStringLiteral("MnuImportCustsFund")));
    ASSERT_NE(w, nullptr);
    w->CmbColSep->setCurrentIndex(1);
    w->chkUtf8->setChecked(true);
    w->OpenDataFile(File(QStringLiteral("balances.csv"), QStringLiteral("code,debit,credit\nC-101,12.5.0,\nC-102,,250\n")));
    // The code, the debit and the credit columns.
    for (const auto &[field, column] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{3, 3}})
        w->grd1->item(field, 1)->setText(QString::number(column));
    Shown.clear();
    QTest::mouseClick(w->BtnImport, Qt::LeftButton);
    Settle();
    EXPECT_EQ(w->DataList()->RefusedCount(), 1) << w->EdtLog->toPlainText().toStdString();
    const QString said = MsgText(QStringLiteral("ImportBalancesRefused"));
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(Shown, QStringList{said.arg(1)});
    EXPECT_TRUE(said.contains(GetParam() == loArabic ? QStringLiteral("بقيت أرصدة أصحابها كما كانت")
                                                    : QStringLiteral("their parties keep the balances they had")))
        << said.toStdString();
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CustCode, ' ', ROUND(PrevFund, 2)) ORDER BY CustCode) FROM "
                                    "sal_customers WHERE CustCode LIKE 'C-%'")),
              QStringLiteral("C-101 -1500.00,C-102 250.00,C-103 100.00"));
    CloseChildren();
}

INSTANTIATE_TEST_SUITE_P(Languages, BalancesImportTest, ::testing::Values(loLatin, loArabic));

class UsersPasswordTest : public demoday::DemoDayTest
{
};

// Settings > Users: a new user without a password is refused in words and nothing is
// stored; with one it is stored as a salted hash; changing a stored user's name later
// needs no password typed again and keeps the stored one.
TEST_P(UsersPasswordTest, ANewUserIsNeverStoredWithoutAPassword)
{
    StartProgram();
    ClickMenu(QStringLiteral("MnuUsers"));
    auto *f = VisibleWindow<TAdmin_FrmSimpleUsers>();
    ASSERT_NE(f, nullptr);
    const int row = f->UserRowCount();
    ASSERT_NO_FATAL_FAILURE(UserCell(f, row, 0, QStringLiteral("khalid")));
    ASSERT_NO_FATAL_FAILURE(UserRole(f, row, 1));
    ASSERT_NO_FATAL_FAILURE(UserCell(f, row, 3, QStringLiteral("Khalid")));
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    Settle();
    const QString refusal = MsgText(QStringLiteral("UserNoPassword"));
    ASSERT_FALSE(refusal.isEmpty());
    ExpectShown("refused", {}, {refusal.arg(QStringLiteral("khalid"))});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_users WHERE UserName='khalid'")), QStringLiteral("0"));

    ASSERT_NO_FATAL_FAILURE(UserCell(f, row, 1, QStringLiteral("Khalid-2026")));
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    Settle();
    ExpectShown("stored", {QStringLiteral("MsgSaved")});
    const QString hash = Scalar(QStringLiteral("SELECT UserPassword FROM admn_users WHERE UserName='khalid'"));
    const QString salt = Scalar(QStringLiteral("SELECT UserSalt FROM admn_users WHERE UserName='khalid'"));
    EXPECT_TRUE(TUserPassword::Verify(QStringLiteral("Khalid-2026"), salt, hash));

    // A stored user changed without its password typed again keeps it.
    ASSERT_NO_FATAL_FAILURE(UserCell(f, row, 3, QStringLiteral("Khalid the clerk")));
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    Settle();
    ExpectShown("changed", {QStringLiteral("MsgSaved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(UserRealName, '|', UserPassword) FROM admn_users WHERE "
                                    "UserName='khalid'")),
              QStringLiteral("Khalid the clerk|") + hash);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_users WHERE UserPassword='' OR UserSalt=''")),
              QStringLiteral("0"));
    f->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, UsersPasswordTest, ::testing::Values(loLatin, loArabic));

} // namespace
