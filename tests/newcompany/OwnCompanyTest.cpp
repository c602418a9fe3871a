// A company of one's own, made through Tools > Databases > New Database and entered through
// the log-in window, trades from its first log-in: its opening stock and balances entered
// and ended from the menus (the goods proposed at the stock's value, the capital that is
// still needed said), a sale at the till, the day approved and posted, the trial balance to
// the cent. Logging off the demo into such a company keeps nothing of the demo; prices typed
// with VAT are the prices charged.

#include "OwnCompany.h"
#include "support/TestEnv.h"

using owncompany::OwnCompanyTest;

TEST_P(OwnCompanyTest, ACompanyMadeInTheProgramTradesItsFirstDay)
{
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    // The log-in window on the new company: it is ready to trade from the first log-in.
    StartProgram();
    ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Own.mid(AppConsts::DbId.size()));
    ExpectShown("the first log-in");
    EXPECT_TRUE(MenuEntry(QStringLiteral("MnuPointOfSales"))->isVisible()) << "the till is on the menu";

    // Settings > Company Settings > Payment Safes: the card and the transfer go into the cash
    // safe; a cell opens its list, which offers the safe.
    const bool ar = GetParam() == loArabic;
    const QString safe = ar ? QStringLiteral("الصندوق الرئيسي") : QStringLiteral("Main cash safe");
    {
        auto *w = dynamic_cast<TSaf_FrmPaymentsSafes *>(ClickMenu(QStringLiteral("MnuSalesPaymentsSafes")));
        ASSERT_NE(w, nullptr);
        ExpectNoKeysIn(w);
        ASSERT_EQ(w->Grid1->RowCount(), 3);
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(w->Grid1->CellText(1, r), safe) << r;
        const guitest::GridDriver d{w->Grid1};
        d.GoTo(1, 2);
        d.Key(Qt::Key_Return);
        EXPECT_TRUE(w->CmbSafes->isVisible()) << "the cell opens its list";
        EXPECT_GE(w->CmbSafes->findText(safe), 0);
        ExpectShown("the payment safes");
        CloseChildren();
    }

    // The opening stock (10 at 30), the opening balances of the stores, parties and safes
    // ended from the menu.
    ASSERT_NO_FATAL_FAILURE(SaffronStockedAndOpened());

    // Accounts > Opening Balances proposes the goods at the opening stock's value and says
    // the capital still needed; the owner types it and saves.
    const QString capital = newcompany::AccountCode(newcompany::AccCapital);
    {
        auto *f = dynamic_cast<TAcc_FrmStartUp *>(ClickMenu(QStringLiteral("MnuAccStartup")));
        ASSERT_NE(f, nullptr);
        ExpectNoKeysIn(f);
        EXPECT_TRUE(f->LblNeeded->text().contains(QStringLiteral("300.00"))) << f->LblNeeded->text().toStdString();
        int goods = -1, cap = -1;
        for (int r = 0; r < int(f->Items.size()); ++r) {
            if (f->Items[r].AccCode == QLatin1String("1101"))
                goods = r;
            if (f->Items[r].AccCode == capital)
                cap = r;
        }
        ASSERT_GE(goods, 0);
        ASSERT_GE(cap, 0);
        EXPECT_EQ(f->Grid1->item(goods, 2)->text(), QStringLiteral("300.00")) << "the goods are proposed";
        ASSERT_TRUE(f->SetCellText(cap, 3, QStringLiteral("300")));
        EXPECT_EQ(f->LblNeeded->text(),
                  ar ? QStringLiteral("الطرفان المدين والدائن متوازنان.") : QStringLiteral("The debit and the credit sides balance."));
        QTest::mouseClick(f->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the opening balances", {QStringLiteral("MsgSaved")});
        CloseChildren();
    }
    EndFromMenu("MnuAccEndStartup");
    Shown.clear();

    // The first sale at the till: three saffron at 40, 18 VAT, 138 in cash.
    const qint64 sale = SellAtTill({QLatin1String(owncompany::Barcode), QLatin1String(owncompany::Barcode),
                                    QLatin1String(owncompany::Barcode)},
                                   QStringLiteral("138.00"));
    ASSERT_GT(sale, 0) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the sale");

    // The day approved and posted with no step the program does not name.
    ApproveTheDay(false, {"MnuSalesRevewCashier"});
    PostEverything();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs WHERE DocTypeId IN (304, 501) AND Posted<>1")),
              QStringLiteral("0"));

    // The trial balance by hand: the goods 300 against the capital; the cash customer took
    // 138 and paid it; cash 138, VAT 18, sales 120.
    auto *tb = ShowTrialBalance();
    ASSERT_NE(tb, nullptr);
    const QString cashCustomer =
        Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_customer l JOIN acc_dalil a ON a.AccountId=l.AccountId "
                              "WHERE l.CustId=1"));
    EXPECT_EQ(TrialBalanceMoved(tb),
              (QStringList{QStringLiteral("1101 300.00/0.00/300.00/0.00"),
                           newcompany::AccountCode(newcompany::AccCash) + QStringLiteral(" 138.00/0.00/138.00/0.00"),
                           cashCustomer + QStringLiteral(" 138.00/138.00/0.00/0.00"),
                           newcompany::AccountCode(newcompany::AccVat) + QStringLiteral(" 0.00/18.00/0.00/18.00"),
                           capital + QStringLiteral(" 0.00/300.00/0.00/300.00"),
                           newcompany::AccountCode(newcompany::AccSales) + QStringLiteral(" 0.00/120.00/0.00/120.00")}));
}

// A price typed with VAT is the price charged: an item at its own price of 210.72 with VAT
// is not refused as below its lowest price of 210.72, and the lines' prices with VAT add up
// to what the sale charges, each line's net and VAT adding up to its price.
TEST_P(OwnCompanyTest, PricesWithVatAreThePricesCharged)
{
    StartProgram();
    SaveOptions({{QStringLiteral("SalesVatInPrice"), QStringLiteral("1")}});
    ASSERT_GT(Item(QStringLiteral("201"), QStringLiteral("Oud oil"), QStringLiteral("6281000020201"), "210.72"), 0);
    ASSERT_GT(Item(QStringLiteral("202"), QStringLiteral("Dates box"), QStringLiteral("6281000020202"), "152.37"), 0);
    EndOpeningBalances();
    Shown.clear();
    const qint64 sale = SellAtTill({QStringLiteral("6281000020201"), QStringLiteral("6281000020202")},
                                   QStringLiteral("363.09"));
    ASSERT_GT(sale, 0) << "refused: " << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the sale");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', ROUND(VatValue, 2), ROUND(CustomerDue, 2), ROUND(Paied, 2)) "
                                    "FROM docs_sales WHERE DocId=%1")
                         .arg(sale)),
              QStringLiteral("47.36|363.09|363.09"));
    // Each line: its net and its VAT, adding up to its price.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ROUND(UnitPrice * UnitQty, 2), '+', ROUND(VatValue, 2)) "
                                    "ORDER BY DetId) FROM doc_det WHERE DocId=%1")
                         .arg(sale)),
              QStringLiteral("183.23+27.49,132.50+19.87"));
}


// Settings > Account Links: a code typed into the code box is kept on Tab and on Enter; a
// code of no account is refused in words and stays in the box.
TEST_P(OwnCompanyTest, TheAccountLinksCodeBoxKeepsATypedCode)
{
    StartProgram();
    auto *f = dynamic_cast<TAdmin_FrmAccLink *>(ClickMenu(QStringLiteral("MnuAccLink")));
    ASSERT_NE(f, nullptr);
    int sales = -1;
    for (int i = 0; i < f->CmbLinkTypes->count(); ++i)
        if (auto *k = reinterpret_cast<TAccLinkType *>(f->CmbLinkTypes->itemData(i).value<quintptr>()); k && k->LinkId == 2)
            sales = i;
    ASSERT_GE(sales, 0);
    Choose(f->CmbLinkTypes, sales);
    ASSERT_GE(f->Links().size(), 2u);
    auto *grid = static_cast<TVStringGrid *>(f->Grid1);
    const guitest::GridDriver d{grid};
    const QString returns = newcompany::AccountCode(newcompany::AccSalesReturns);
    const QString purchases = newcompany::AccountCode(newcompany::AccPurchases);
    const int row = grid->FixedRows();
    // Tab on the first row, Enter on the second.
    const std::pair<Qt::Key, QString> cases[] = {{Qt::Key_Tab, returns}, {Qt::Key_Return, purchases}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        d.GoTo(TAdmin_FrmAccLink::gcCode, row + i);
        d.Key(Qt::Key_F2);
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            e->selectAll();
        d.Type(cases[i].second);
        d.Key(cases[i].first);
        Settle();
        EXPECT_EQ(grid->CellText(TAdmin_FrmAccLink::gcCode, row + i), cases[i].second);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_docs l JOIN acc_dalil a ON "
                                        "a.AccountId=l.AccountId WHERE l.DocTypeId=%1 AND l.BranchId=1")
                             .arg(f->Links()[size_t(i)].OtherId)),
                  cases[i].second);
    }
    ExpectShown("the codes typed");
    // A code of no account: said, nothing stored, the code still in the box.
    d.GoTo(TAdmin_FrmAccLink::gcCode, row);
    d.Key(Qt::Key_F2);
    if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        e->selectAll();
    d.Type(QStringLiteral("99999"));
    d.Key(Qt::Key_Return);
    Settle();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown.first().contains(QStringLiteral("99999")));
    Shown.clear();
    EXPECT_TRUE(d.EditorOpen());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT a.AccountCode FROM admn_acc_docs l JOIN acc_dalil a ON "
                                    "a.AccountId=l.AccountId WHERE l.DocTypeId=%1 AND l.BranchId=1")
                         .arg(f->Links()[0].OtherId)),
              returns);
    d.Key(Qt::Key_Escape);
    CloseChildren();
}

// Every import window speaks the session's language, and a file that is not delimited text
// (a workbook) is refused in words before anything is shown of it.
TEST_P(OwnCompanyTest, ImportWindowsSpeakTheSessionsLanguageAndRefuseAWorkbook)
{
    StartProgram();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString book = dir.filePath(QStringLiteral("customers.xlsx"));
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(200, '\x01'));
    }
    static const QRegularExpression arabic(QStringLiteral("[\u0600-\u06FF]"));
    const bool ar = GetParam() == loArabic;
    for (const char *menu : {"MnuImportItems", "MnuImportCusts", "MnuImportSuppliers", "MnuImportCustsFund",
                             "MnuImportSuppFund"}) {
        SCOPED_TRACE(menu);
        auto *w = qobject_cast<TFormBaseImporter *>(ClickMenu(QLatin1String(menu)));
        ASSERT_NE(w, nullptr);
        ExpectNoKeysIn(w);
        ASSERT_GT(w->grd1->rowCount(), 0);
        for (int r = 0; r < w->grd1->rowCount(); ++r)
            EXPECT_EQ(arabic.match(w->grd1->item(r, 0)->text()).hasMatch(), ar) << w->grd1->item(r, 0)->text().toStdString();
        Shown.clear();
        w->OpenDataFile(book);
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown.first().contains(QStringLiteral("CSV"))) << Shown.first().toStdString();
        EXPECT_EQ(arabic.match(Shown.first()).hasMatch(), ar);
        EXPECT_EQ(w->DataList()->Count(), 0) << "nothing of the workbook is read";
        Shown.clear();
        CloseChildren();
    }
}


using owncompany::LogOffTest;

// Logging off the demo and in to another company reads every cached list again (workers and
// salesmen, stores, safes and bank accounts, price lists, document types, the users' lists)
// and the settings: a sale opens on the new company's own salesman, a customer made there
// is stored with it, and no id of the demo is offered.
TEST_P(LogOffTest, AnotherCompanyLoggedInToAfterTheDemoKeepsNothingOfIt)
{
    StartProgram();
    const bool ar = GetParam() == loArabic;
    EXPECT_EQ(SalesmanOfANewSale(), ar ? QStringLiteral("خالد المندوب") : QStringLiteral("Khalid (salesman)"));
    const QString demo = DbName;
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    // The demo again, each list read, then File > Log Off into the new company.
    DbName = demo;
    ASSERT_TRUE(Engine->OpenDatabase(demo));
    StartProgram();
    std::vector<std::pair<TCacheList *, quint64>> read;
    for (int i = 0; i < CacheManager().Count(); ++i) {
        TCacheList *l = CacheManager().Items(i);
        l->EnsureLoaded();
        read.emplace_back(l, l->Generation());
    }
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(Setting(QStringLiteral("EmptyStartUp")), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(LogOffIntoOwn());
    for (const auto &[l, generation] : read)
        EXPECT_NE(l->Generation(), generation) << "not read again: " << typeid(*l).name();
    EXPECT_EQ(Setting(QStringLiteral("EmptyStartUp")), QString()) << "the demo's settings";

    // The new company's own salesman, in a sale and in a customer made there.
    EXPECT_EQ(SalesmanOfANewSale(), ar ? QStringLiteral("المالك") : QStringLiteral("Owner"));
    auto *c = dynamic_cast<TSale_FrmCusts *>(ClickMenu(QStringLiteral("MnuCusts")));
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(c->Button(QStringLiteral("BtnNew")), Qt::LeftButton);
    // The salesmen it offers are the new company's.
    auto *men = c->findChild<QComboBox *>(QStringLiteral("CmbMan"));
    ASSERT_NE(men, nullptr);
    EXPECT_LT(men->findText(QStringLiteral("Khalid"), Qt::MatchContains), 0);
    EXPECT_LT(men->findText(QStringLiteral("خالد"), Qt::MatchContains), 0);
    EXPECT_GE(men->findText(ar ? QStringLiteral("المالك") : QStringLiteral("Owner"), Qt::MatchContains), 0);
    for (const auto &[e, t] : {std::pair{c->EdtCode, QStringLiteral("N1")}, std::pair{c->EdtNameA, QStringLiteral("عميل جديد")},
                               std::pair{c->EdtNameL, QStringLiteral("New customer")}}) {
        e->setFocus();
        guitest::typeText(e, t);
    }
    QTest::mouseClick(c->Button(QStringLiteral("BtnSave")), Qt::LeftButton);
    Settle();
    CloseChildren();
    // Stored with a salesman of the new company.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sal_customers c JOIN glob_workers w ON "
                                    "w.WorkerId=c.SalesmanId WHERE c.CustCode='N1'")),
              QStringLiteral("1"));
}

// A company of an older version logged in to after File > Log Off gets this program's
// tables and texts at once, as a start would give them: the table every save marks its
// commit in (without it no document or item is saved) and a message text it lacked.
TEST_P(LogOffTest, AnOlderCompanyLoggedInToAfterALogOffIsBroughtUpToDateAtOnce)
{
    StartProgram();
    const QString demo = DbName;
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    // Made older: no step marked as run, a table and a text of today's steps gone.
    const QString key = QStringLiteral("NoDocSalesman");
    for (const QString &sql : {QStringLiteral("DELETE FROM admn_upgrade_marks"), QStringLiteral("DROP TABLE docs_commit_marks"),
                               QStringLiteral("DELETE FROM admn_msgs WHERE FormId=0 AND MsgId='%1'").arg(key)})
        ASSERT_GE(Exec(sql), 0) << sql.toStdString();
    DbName = demo;
    ASSERT_TRUE(Engine->OpenDatabase(demo));
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(LogOffIntoOwn());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() AND "
                                    "TABLE_NAME='docs_commit_marks'")),
              QStringLiteral("1"));
    // The text, in the session's language, is what a refusal of that key now shows.
    const QString text = MsgText(key);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(AppBaseHelper->GlobalTexts_(key), text);
    // An item saved at once, its commit marked.
    EXPECT_GT(Item(QStringLiteral("301"), QStringLiteral("Rose water"), QStringLiteral("6281000020301"), "12"), 0)
        << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the item saved");
}

INSTANTIATE_TEST_SUITE_P(Languages, LogOffTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(LogOffTest);

INSTANTIATE_TEST_SUITE_P(Languages, OwnCompanyTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(OwnCompanyTest);
