// A new company's windows that wait for its opening balances say what they wait for: a
// greyed entry of the till, sales or purchases names, in its tool tip, the opening stages
// still open and where they are ended; ending one stage says which are still open; a report
// that needs the accounts' opening balances says so when chosen. Customers Opening Balances
// lists a customer of every branch ("All branches", the customers window's default) as it
// opens and takes its code typed into the code cell; the balance saved reaches the customer's ledger
// account when the stage ends, and a receipt voucher from the customer settles it in the
// books. Banks Opening Balances says how to make a bank account while there is none. In a
// company made as the New Database window makes it, in both languages.

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

#include "OwnCompany.h"
#include "safes/forms/FrmBanks.h"
#include "safes/forms/FrmSafeDoc.h"
#include "safes/forms/FrmTransfer.h"
#include "trade/forms/CustStartUpForms.h"
#include "support/TestEnv.h"

namespace openingstages {

class OpeningStagesTest : public owncompany::OwnCompanyTest
{
protected:

    // The text of the session's language (the log-in's, until the language is changed).
    static QString In(const char *ArabicText, const char *LatinText)
    {
        return QString::fromUtf8(AppBaseHelper->Lang() == loArabic ? ArabicText : LatinText);
    }
    // The entries that end each stage, under Opening Balances, as the menu names them.
    QString Ends(std::initializer_list<int> Stages) const
    {
        QStringList names;
        for (int s : Stages)
            switch (s) {
            case 2: names << In("إنهاء أرصدة المخازن", "End Stores Opening Balances"); break;
            case 3: names << In("إنهاء أرصدة العملاء", "End Customers Opening Balances"); break;
            case 4: names << In("إنهاء أرصدة الموردين", "End Suppliers Opening Balances"); break;
            case 5: names << In("إنهاء أرصدة الخزائن والبنوك", "End Safes Opening Balances"); break;
            default: break;
            }
        return In("أرصدة أول المدة", "Opening Balances") + QStringLiteral(" > ") + names.join(In("، ", ", "));
    }
    // What a greyed entry waits for, as its tool tip says it.
    QString Waits(std::initializer_list<int> Stages) { return MsgText(QStringLiteral("StartUpWaitsFor")).arg(Ends(Stages)); }

    // The tool tip a person sees resting the mouse on a menu entry (the entry's menu open).
    QString TipOf(const char *Entry)
    {
        QAction *a = MenuEntry(QLatin1String(Entry));
        EXPECT_NE(a, nullptr) << Entry;
        QMenu *menu = nullptr;
        for (QObject *o : a ? a->associatedObjects() : QList<QObject *>())
            if (auto *m = qobject_cast<QMenu *>(o))
                menu = m;
        EXPECT_NE(menu, nullptr) << Entry;
        if (!menu)
            return QStringLiteral("(no menu)");
        menu->popup(Main()->mapToGlobal(QPoint(20, 20)));
        Settle();
        const QPoint at = menu->actionGeometry(a).center();
        QHelpEvent e(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &e);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        menu->hide();
        Settle();
        return tip;
    }
    bool Greyed(const char *Entry) { return !MenuEntry(QLatin1String(Entry))->isEnabled(); }

    // A customer made in the customers window as it proposes one (of every branch); its id.
    qint64 NewCustomer(const QString &Code, const QString &NameA, const QString &NameL)
    {
        auto *c = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
        EXPECT_NE(c, nullptr);
        if (!c)
            return 0;
        QTest::mouseClick(c->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
        Settle();
        EXPECT_EQ(c->CmbBranches->currentData().toInt(), 0) << "a new customer is of every branch";
        for (const auto &[e, t] : {std::pair{c->EdtCode, Code}, std::pair{c->EdtNameA, NameA}, std::pair{c->EdtNameL, NameL}}) {
            e->setFocus();
            e->selectAll();
            guitest::typeText(e, t);
        }
        QTest::mouseClick(c->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
        Settle();
        ExpectShown("the customer saved", {QStringLiteral("MsgSaved")});
        CloseChildren();
        return Scalar(QStringLiteral("SELECT CustId FROM sal_customers WHERE CustCode='%1' AND BranchId=0").arg(Code)).toLongLong();
    }
    // A code typed into the code cell of a grid row (1 the first), the cell left with Key.
    static void TypeCode(const guitest::GridDriver &D, int Row, const QString &Code, Qt::Key Leave)
    {
        D.GoTo(1, Row);
        D.Key(Qt::Key_F2);
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            e->selectAll();
        D.Type(Code);
        D.Key(Leave);
        Settle();
    }
};

} // namespace openingstages

using openingstages::OpeningStagesTest;

// The till and the purchase invoice wait for the stages they need, named in their tool tips
// until each is ended; each stage's end says which are still open; once all four are ended
// the entries open and say nothing more. The final accounts, chosen while the accounts'
// opening balances are open, say where those are ended.
TEST_P(OpeningStagesTest, GreyedEntriesSayWhichOpeningStagesTheyWaitFor)
{
    // A company made in Tools > Databases > New Database, logged in to.
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    StartProgram();
    ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Own.mid(AppConsts::DbId.size()));
    ExpectShown("the first log-in");
    ASSERT_TRUE(Greyed("MnuSalesPos"));
    EXPECT_EQ(TipOf("MnuSalesPos"), Waits({2, 3}));
    EXPECT_EQ(TipOf("MnuSales"), Waits({2, 3})) << "the greyed sub-menu of the sales invoices";
    ASSERT_TRUE(Greyed("MnuPurchInv"));
    EXPECT_EQ(TipOf("MnuPurchInv"), Waits({2, 4}));
    EXPECT_EQ(TipOf("MnuMoneyInSimple"), Waits({5}));
    // An entry that does not wait says nothing.
    EXPECT_EQ(TipOf("MnuCashiers"), QString());
    // Tools > Change Language: the menu of the other language says it in that language.
    Main()->MenuClick(QStringLiteral("MnuLangChange"));
    Settle();
    ASSERT_NE(AppBaseHelper->Lang(), GetParam());
    EXPECT_EQ(TipOf("MnuSalesPos"), Waits({2, 3}));

    // Each stage's end names those still open.
    const QString still = MsgText(QStringLiteral("StartUpStillOpen"));
    ASSERT_FALSE(still.isEmpty());
    EndFromMenu("MnuStartupStoreEnd");
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown[0].endsWith(still.arg(Ends({3, 4, 5})))) << Shown[0].toStdString();
    Shown.clear();
    EXPECT_EQ(TipOf("MnuSalesPos"), Waits({3}));
    EXPECT_EQ(TipOf("MnuPurchInv"), Waits({4}));
    EXPECT_EQ(TipOf("MnuStoreIn"), QString()) << "the stores' documents open";

    EndFromMenu("MnuStartupSaleEnd");
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].endsWith(still.arg(Ends({4, 5})))) << Shown[0].toStdString();
    Shown.clear();
    EXPECT_FALSE(Greyed("MnuSalesPos"));
    EXPECT_EQ(TipOf("MnuSalesPos"), QString());
    EndFromMenu("MnuStartupPurchEnd");
    Shown.clear();
    EndFromMenu("MnuStartupSafesEnd");
    // The last one has nothing more to name.
    ExpectShown("the safes' end", {}, {In("تم الانتهاء من أرصدة أول المدة للخزائن", "End entring safes startup funds was done successfully")});
    for (const char *e : {"MnuSalesPos", "MnuPurchInv", "MnuMoneyInSimple"}) {
        EXPECT_FALSE(Greyed(e)) << e;
        EXPECT_EQ(TipOf(e), QString()) << e;
    }

    // The final accounts wait for the accounts' opening balances, and say where they end.
    Shown.clear();
    EXPECT_EQ(ClickMenu(QStringLiteral("MnuFinalRep2")), nullptr);
    ExpectShown("the final accounts", {},
                {MsgText(QStringLiteral("StartUpWaitsFor"))
                     .arg(In("الحسابات > إنهاء أرصدة أول المدة", "Accounts > End Opening Balances"))});
}

// A customer made with the customers window's default, every branch, is listed among the
// opening balances of the owner's branch as the window opens, and found by its code typed
// into the code cell (Tab and Enter go on to its debit); a code of no customer is refused in
// words and stays in the cell. The balance saved reaches the customer's ledger account when
// the stage ends, and a receipt voucher from the customer, once the books are opened, leaves
// its account at nil and the cash in the safe.
TEST_P(OpeningStagesTest, CustomersOfEveryBranchTakeTheirOpeningBalanceByTheirTypedCode)
{
    StartProgram();
    ExpectShown("the first log-in");
    const qint64 cust = NewCustomer(QStringLiteral("C7"), QStringLiteral("مطعم الواحة"), QStringLiteral("Oasis diner"));
    ASSERT_GT(cust, 0) << "not saved as a customer of every branch";
    const qint64 other = NewCustomer(QStringLiteral("C8"), QStringLiteral("مقهى الريف"), QStringLiteral("Rural cafe"));
    ASSERT_GT(other, 0);

    auto *f = dynamic_cast<TSale_FrmStartUp *>(ClickMenu(QStringLiteral("MnuStartupSale")));
    ASSERT_NE(f, nullptr);
    ExpectNoKeysIn(f);
    auto *grid = static_cast<TVStringGrid *>(f->Grid1);
    int c7 = 0, c8 = 0;
    const auto find = [&] {
        c7 = c8 = 0;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
            if (grid->CellText(1, r) == QLatin1String("C7"))
                c7 = r;
            if (grid->CellText(1, r) == QLatin1String("C8"))
                c8 = r;
        }
    };
    // Listed as the window opens, and again by Display.
    find();
    EXPECT_GT(c7, 0) << "the customers are not listed when the window opens";
    EXPECT_GT(c8, 0);
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    Settle();
    ExpectShown("the customers shown");
    find();
    ASSERT_GT(c7, 0) << "the customer of every branch is not listed";
    ASSERT_GT(c8, 0);
    const guitest::GridDriver d{grid};
    // Typed on another customer's row, with Tab and with Enter: the cursor goes to the
    // customer's debit.
    for (const auto &[key, from] : {std::pair{Qt::Key_Tab, c8}, std::pair{Qt::Key_Return, c8}}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Enter");
        TypeCode(d, from, QStringLiteral("c7"), key);
        ExpectShown("the code typed");
        EXPECT_FALSE(d.EditorOpen());
        EXPECT_EQ(grid->CurrentRow(), c7);
        EXPECT_EQ(grid->CurrentCol(), 3);
    }
    // The amount left with Tab is kept, as with Enter.
    d.Type(QStringLiteral("250"));
    d.Key(Qt::Key_Tab);
    Settle();
    EXPECT_EQ(grid->CellText(3, c7), QStringLiteral("250.00"));
    EXPECT_EQ(grid->CurrentCol(), 4);
    EXPECT_EQ(grid->CellText(1, c8), QStringLiteral("C8")) << "no code is changed";

    // A code of no customer: said, and left in the cell to be put right.
    TypeCode(d, c8, QStringLiteral("ZZ9"), Qt::Key_Tab);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("ZZ9")) && Shown[0].contains(f->Grid1->Columns()->Items(1)->Caption()))
        << Shown[0].toStdString();
    Shown.clear();
    EXPECT_TRUE(d.EditorOpen());
    EXPECT_EQ(grid->CurrentRow(), c8);
    d.Key(Qt::Key_Escape);

    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    Settle();
    ExpectShown("the balances saved", {QStringLiteral("MsgSaved")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(PrevFund, 2) FROM sal_customers WHERE CustId=%1").arg(cust)),
              QStringLiteral("-250.00"));
    CloseChildren();

    // Ended: the opening document of every branch holds the balance, and the customer's own
    // ledger account stands at it among the accounts' opening balances.
    EndFromMenu("MnuStartupSaleEnd");
    Shown.clear();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', d.BranchId, ROUND(s.CustomerDue, 2), s.Effect) FROM docs d "
                                    "JOIN docs_sales s ON s.DocId=d.DocId WHERE s.CustId=%1")
                         .arg(cust)),
              QStringLiteral("0|250.00|-1"));
    const QString account = Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_customer l JOIN acc_dalil a ON "
                                                  "a.AccountId=l.AccountId WHERE l.CustId=%1")
                                       .arg(cust));
    ASSERT_FALSE(account.isEmpty()) << "the customer has no ledger account";
    for (const char *m : {"MnuStartupStoreEnd", "MnuStartupPurchEnd", "MnuStartupSafesEnd"})
        EndFromMenu(m);
    Shown.clear();
    const QString capital = newcompany::AccountCode(newcompany::AccCapital);
    {
        auto *a = dynamic_cast<TAcc_FrmStartUp *>(ClickMenu(QStringLiteral("MnuAccStartup")));
        ASSERT_NE(a, nullptr);
        QStringList standing;
        int cap = -1;
        for (int r = 0; r < int(a->Items.size()); ++r) {
            if (a->Items[size_t(r)].Value != Money())
                standing << a->Items[size_t(r)].AccCode + QLatin1Char(' ') + a->Items[size_t(r)].Value.toString();
            if (a->Items[size_t(r)].AccCode == capital)
                cap = r;
        }
        EXPECT_EQ(standing, QStringList{account + QStringLiteral(" -250")});
        ASSERT_GE(cap, 0);
        ASSERT_TRUE(a->SetCellText(cap, 3, QStringLiteral("250")));
        QTest::mouseClick(a->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the accounts' opening balances", {QStringLiteral("MsgSaved")});
        CloseChildren();
    }
    EndFromMenu("MnuAccEndStartup");
    Shown.clear();

    // The customer pays the 250 into the cash safe.
    {
        auto *v = dynamic_cast<TSafe_FrmDocFormBase *>(ClickMenu(QStringLiteral("MnuMoneyInSimple")));
        ASSERT_NE(v, nullptr);
        ExpectShown("the receipt window");
        // The keys go to the window in front, as they do when the owner works in it.
        Main()->activateWindow();
        Settle();
        v->EdtOwnerCode->selectAll();
        Type(v->EdtOwnerCode, QStringLiteral("C7"));
        Key(v->EdtOwnerCode, Qt::Key_Return);
        EXPECT_EQ(v->CmbOwnerName->currentText(), In("مطعم الواحة", "Oasis diner"));
        v->EdtTotal->selectAll();
        Type(v->EdtTotal, QStringLiteral("250"));
        Key(v, Qt::Key_S, Qt::ControlModifier);
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the receipt saved", v->Doc()->DocId()));
        CloseChildren();
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', OtherSideType, OtherSideId, ROUND(ValueL, 2)) FROM docs_safes "
                                    "WHERE DocId=%1")
                         .arg(LastDoc(501))),
              QStringLiteral("1|%1|250.00").arg(cust));
    PostEverything();
    // By hand: the customer owed 250 against the capital, paid it in cash; its account is
    // settled, the cash safe holds 250.
    EXPECT_EQ(LedgerBalances(), QStringLiteral("Cash safe -250.00, Capital 250.00"));
}

// Suppliers Opening Balances takes a supplier's typed code too, and refuses a code of none.
TEST_P(OpeningStagesTest, SuppliersOpeningBalancesTakeATypedCode)
{
    StartProgram();
    auto *s = dynamic_cast<TPurch_FrmSuppliers *>(ClickMenu(QStringLiteral("MnuSupps")));
    ASSERT_NE(s, nullptr);
    QTest::mouseClick(s->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
    Settle();
    for (const auto &[e, t] : {std::pair{s->EdtNameA, QStringLiteral("مؤسسة الخليج")}, std::pair{s->EdtNameL, QStringLiteral("Gulf trading")}})
        Type(e, t);
    const QString code = s->EdtCode->text();
    QTest::mouseClick(s->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    ExpectShown("the supplier saved", {QStringLiteral("MsgSaved")});
    CloseChildren();

    auto *f = dynamic_cast<TPurch_FrmStartUp *>(ClickMenu(QStringLiteral("MnuStartupPurch")));
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    Settle();
    auto *grid = static_cast<TVStringGrid *>(f->Grid1);
    ASSERT_GE(grid->RowCount(), 3) << "the cash supplier and the new one";
    int row = 0;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (grid->CellText(1, r) == code)
            row = r;
    ASSERT_GT(row, 0) << code.toStdString();
    const int from = row == 1 ? 2 : 1;
    const guitest::GridDriver d{grid};
    TypeCode(d, from, code, Qt::Key_Return);
    ExpectShown("the code typed");
    EXPECT_EQ(grid->CurrentRow(), row);
    EXPECT_EQ(grid->CurrentCol(), 3);
    TypeCode(d, from, QStringLiteral("ZZ9"), Qt::Key_Return);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("ZZ9")) && Shown[0].contains(In("كود المورد", "Supplier code")))
        << Shown[0].toStdString();
    Shown.clear();
    d.Key(Qt::Key_Escape);
}

// Banks Opening Balances of a company without a bank account says how to make one, naming
// the menu's entries and the banks window's button as they show; asked for again from the
// menu once an account is made there, it lists the account for its balance and says no more.
TEST_P(OpeningStagesTest, BanksOpeningBalancesSayHowToMakeABankAccountWhileThereIsNone)
{
    StartProgram();
    ExpectShown("the first log-in");
    auto *f = dynamic_cast<TBnk_FrmStartup *>(ClickMenu(QStringLiteral("MnuStartupBanks")));
    ASSERT_NE(f, nullptr);
    ExpectNoKeysIn(f);
    ASSERT_TRUE(f->LblEmpty->isVisible()) << "nothing said of the bank account missing";
    EXPECT_EQ(f->LblEmpty->text(), MsgText(QStringLiteral("NoBankAccountYet")));
    const QString where = MenuEntry(QStringLiteral("MnuBanksTrans"))->text().remove(QLatin1Char('&')) + QStringLiteral(" > ")
                          + MenuEntry(QStringLiteral("MnuBanksData"))->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(f->LblEmpty->text().contains(where)) << where.toStdString();
    guitest::saveScreenshot(f, QStringLiteral("banks-opening-none-%1").arg(GetParam() == loArabic ? "ar" : "en"));

    // Banks > Bank Accounts: a bank, then its account on the banks' ledger account.
    auto *banks = dynamic_cast<TBnk_FrmBanks *>(ClickMenu(QStringLiteral("MnuBanksData")));
    ASSERT_NE(banks, nullptr);
    EXPECT_TRUE(f->LblEmpty->text().contains(banks->BtnAdd->text().remove(QLatin1Char('&'))));
    for (const auto &[e, t] : {std::pair{banks->EdtCode, QStringLiteral("1")},
                               std::pair{banks->EdtNameA, QStringLiteral("بنك الرياض")},
                               std::pair{banks->EdtNameL, QStringLiteral("Riyad Bank")}})
        Type(e, t);
    const QString ledger = newcompany::AccountCode(newcompany::AccBank);
    guitest::onNextModal([&](QWidget *w) {
        auto *d = dynamic_cast<TBnk_FrmBankAcc *>(w);
        ASSERT_NE(d, nullptr);
        for (const auto &[e, t] : {std::pair{d->EdtCode, QStringLiteral("01")},
                                   std::pair{d->EdtNo, QStringLiteral("SA0380000000608010167519")},
                                   std::pair{d->EdtAccCode, ledger}}) {
            e->setFocus();
            e->selectAll();
            guitest::typeText(e, t);
        }
        QTest::keyClick(d->EdtAccCode, Qt::Key_Tab);
        Settle();
        QTest::mouseClick(d->BtnSave, Qt::LeftButton);
        Settle();
    });
    QTest::mouseClick(banks->BtnAdd, Qt::LeftButton);
    Settle();
    ASSERT_EQ(banks->BAccounts().size(), 1u) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the bank and its account", {QStringLiteral("MsgSaved")});

    ASSERT_EQ(ClickMenu(QStringLiteral("MnuStartupBanks")), f);
    EXPECT_FALSE(f->LblEmpty->isVisible());
    EXPECT_EQ(f->BGrid->CellText(0, 1), QStringLiteral("01"));
}

INSTANTIATE_TEST_SUITE_P(Languages, OpeningStagesTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(OpeningStagesTest);
