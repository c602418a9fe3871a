// A bank account of a company of one's own, made in Banks > Bank Accounts as its owner
// makes it: "Add account" on a bank not saved yet saves it first or says what it lacks; the
// ledger code typed into the account's code box is kept however the box is left, or refused
// in words (no account has it, or the account takes no entries); with the ledger linked to
// the other areas an account without its ledger account is not saved, and says so. The
// account then takes the till's card money (Settings > Company Settings > Payment Safes),
// and the day's approval and posting put it on the account's ledger account. In both
// languages where words change.

#include "OwnCompany.h"
#include "safes/forms/FrmBanks.h"
#include "support/TestEnv.h"

namespace bankledger {

class BankAccountLedgerTest : public owncompany::OwnCompanyTest
{
protected:
    QString In(const char *ArabicText, const char *LatinText) const
    {
        return QString::fromUtf8(GetParam() == loArabic ? ArabicText : LatinText);
    }
    // Text typed into a box of the account dialog as a person types it over what it shows.
    static void Retype(QLineEdit *E, const QString &Text)
    {
        E->setFocus();
        E->selectAll();
        QTest::keyClick(E, Qt::Key_Delete);
        guitest::typeText(E, Text);
    }
    // The one message shown since the last look holds the seeded text of Key around the
    // values put in (the refusal of that key, not another's).
    void ExpectRefusal(const char *Step, const QString &Key, const QStringList &Values = {})
    {
        SCOPED_TRACE(Step);
        const QString text = MsgText(Key);
        ASSERT_FALSE(text.isEmpty()) << Key.toStdString();
        ASSERT_EQ(Shown.size(), 1) << Shown.join(QLatin1Char('|')).toStdString();
        static const QRegularExpression value(QStringLiteral("%[0-9]"));
        for (const QString &part : text.split(value, Qt::SkipEmptyParts))
            EXPECT_TRUE(Shown[0].contains(part.trimmed())) << part.toStdString() << " in " << Shown[0].toStdString();
        for (const QString &v : Values)
            EXPECT_TRUE(Shown[0].contains(v)) << v.toStdString() << " in " << Shown[0].toStdString();
        All << Shown;
        Shown.clear();
    }
    // Banks > Bank Accounts on a new bank with its code and names typed.
    TBnk_FrmBanks *NewBank()
    {
        auto *f = dynamic_cast<TBnk_FrmBanks *>(ClickMenu(QStringLiteral("MnuBanksData")));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        ExpectNoKeysIn(f);
        EXPECT_EQ(f->CurrentBankId(), 0) << "a new company has no bank";
        for (const auto &[e, t] : {std::pair{f->EdtCode, QStringLiteral("1")},
                                   std::pair{f->EdtNameA, QStringLiteral("بنك الرياض")},
                                   std::pair{f->EdtNameL, QStringLiteral("Riyad Bank")}})
            Type(e, t);
        return f;
    }
    // The ledger account the set-up made for the money in banks: its id, code and name in
    // the session's language.
    std::tuple<QString, QString, QString> BankLedger()
    {
        const QString code = newcompany::AccountCode(newcompany::AccBank);
        return {Scalar(QStringLiteral("SELECT AccountId FROM acc_dalil WHERE AccountCode='%1'").arg(code)), code,
                Scalar(QStringLiteral("SELECT AccountName%1 FROM acc_dalil WHERE AccountCode='%2'")
                           .arg(GetParam() == loArabic ? QStringLiteral("A") : QStringLiteral("L"), code))};
    }

    static constexpr const char *Iban = "SA0380000000608010167519";
};

} // namespace bankledger

using bankledger::BankAccountLedgerTest;

// "Add account" on the new bank with nothing typed says to save the bank first; with its code
// and names typed it saves the bank and opens the account. There the account is refused
// without a ledger account, a main account's code and a code of no account are refused in
// words and stay in the box (Enter looking the code up, not saving), and the bank's ledger
// account typed by its code and left with Tab is kept and saved as the account's link.
TEST_P(BankAccountLedgerTest, TheAccountsLedgerCodeIsKeptOrRefusedInWords)
{
    // A company made in Tools > Databases > New Database, logged in to.
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(MakeOwnCompany());
    StartProgram();
    ASSERT_EQ(AppBaseHelper->GetWorkDbName(), Own.mid(AppConsts::DbId.size()));
    ExpectShown("the first log-in");
    auto *f = dynamic_cast<TBnk_FrmBanks *>(ClickMenu(QStringLiteral("MnuBanksData")));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->CurrentBankId(), 0);
    QTest::mouseClick(f->BtnAdd, Qt::LeftButton);
    Settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no account for a bank not saved";
    ExpectRefusal("Add account on an empty bank", QStringLiteral("BankSaveFirst"));
    CloseChildren();

    f = NewBank();
    ASSERT_NE(f, nullptr);
    const auto [accId, accCode, accName] = BankLedger();
    ASSERT_FALSE(accCode.isEmpty());
    const QString mainCode = Scalar(QStringLiteral("SELECT p.AccountCode FROM acc_dalil p WHERE p.SubCount>0 AND "
                                                   "'%1' LIKE CONCAT(p.AccountCode, '%') ORDER BY LENGTH(p.AccountCode) "
                                                   "DESC LIMIT 1")
                                        .arg(accCode));
    ASSERT_FALSE(mainCode.isEmpty());
    const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_safes")).toInt();
    bool shown = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *d = dynamic_cast<TBnk_FrmBankAcc *>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        shown = true;
        ExpectShown("the bank saved first", {QStringLiteral("MsgSaved")});
        ExpectNoKeysIn(d);
        Retype(d->EdtCode, QStringLiteral("01"));
        Retype(d->EdtNo, QLatin1String(Iban));
        // No ledger account: refused, the dialog stays.
        QTest::mouseClick(d->BtnSave, Qt::LeftButton);
        Settle();
        ExpectRefusal("saved without a ledger account", QStringLiteral("BankAccNoLedger"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM saf_safes")).toInt(), before);
        // A main account, left with Tab; a code of no account, with Enter.
        for (const auto &[code, key, refusal] : {std::tuple{mainCode, Qt::Key_Tab, "AccCodeNotUsable"},
                                                 std::tuple{QStringLiteral("99999"), Qt::Key_Return, "CodeNotFound"}}) {
            SCOPED_TRACE(refusal);
            Retype(d->EdtAccCode, code);
            QTest::keyClick(d->EdtAccCode, key);
            Settle();
            ExpectRefusal("the code typed", QLatin1String(refusal), {code});
            EXPECT_TRUE(d->isVisible()) << "Enter saved";
            EXPECT_EQ(d->EdtAccCode->text(), code);
            EXPECT_EQ(QApplication::focusWidget(), d->EdtAccCode);
            EXPECT_TRUE(d->EdtAccName->text().isEmpty());
        }
        // The bank's account, left with Tab: kept, its name shown.
        Retype(d->EdtAccCode, accCode);
        QTest::keyClick(d->EdtAccCode, Qt::Key_Tab);
        Settle();
        ExpectShown("the bank's account typed");
        EXPECT_EQ(d->EdtAccCode->text(), accCode);
        EXPECT_EQ(d->EdtAccName->text(), accName);
        QTest::mouseClick(d->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the account saved");
        EXPECT_FALSE(d->isVisible());
    });
    QTest::mouseClick(f->BtnAdd, Qt::LeftButton);
    Settle();
    ASSERT_TRUE(shown) << "Add account did not open the account";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', NameA, NameL) FROM bnk_banks WHERE Code='1'")),
              QStringLiteral("بنك الرياض|Riyad Bank"))
        << "the bank saved first";
    ASSERT_EQ(f->BAccounts().size(), 1u);
    const int account = f->BAccounts()[0].Id;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', s.SafeCode, s.SafeNameL, s.SafeType, b.Code) FROM saf_safes s "
                                    "JOIN bnk_banks b ON b.Id=s.BankId WHERE s.SafeId=%1")
                         .arg(account)),
              QStringLiteral("01|%1|1|1").arg(QLatin1String(Iban)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(AccountId) FROM admn_acc_safe WHERE SafeId=%1").arg(account)), accId);
    ExpectShown("the bank and its account");
    // The new account is offered where its money is chosen.
    auto *p = dynamic_cast<TSaf_FrmPaymentsSafes *>(ClickMenu(QStringLiteral("MnuSalesPaymentsSafes")));
    ASSERT_NE(p, nullptr);
    const guitest::GridDriver d{p->Grid1};
    d.GoTo(1, 1);
    d.Key(Qt::Key_Return);
    EXPECT_GE(p->CmbSafes->findText(QLatin1String(Iban)), 0);
    d.Key(Qt::Key_Escape);
}

// The account made so takes the till's card money: chosen for the card in Payment Safes, a
// sale paid by card (F6) goes into it at the day's approval, and the posting puts it on the
// bank's ledger account.
TEST_P(BankAccountLedgerTest, TheTillsCardMoneyReachesTheAccountsLedgerAccount)
{
    StartProgram();
    TBnk_FrmBanks *f = NewBank();
    ASSERT_NE(f, nullptr);
    const auto [accId, accCode, accName] = BankLedger();
    guitest::onNextModal([&, code = accCode](QWidget *w) {
        auto *d = dynamic_cast<TBnk_FrmBankAcc *>(w);
        ASSERT_NE(d, nullptr);
        Retype(d->EdtCode, QStringLiteral("01"));
        Retype(d->EdtNo, QLatin1String(Iban));
        Retype(d->EdtAccCode, code);
        QTest::keyClick(d->EdtAccCode, Qt::Key_Return);
        Settle();
        QTest::mouseClick(d->BtnSave, Qt::LeftButton);
        Settle();
    });
    QTest::mouseClick(f->BtnAdd, Qt::LeftButton);
    Settle();
    ASSERT_EQ(f->BAccounts().size(), 1u) << Shown.join(QLatin1Char('|')).toStdString();
    const int account = f->BAccounts()[0].Id;
    ExpectShown("the bank and its account", {QStringLiteral("MsgSaved")});
    CloseChildren();

    // Settings > Company Settings > Payment Safes: the card into the bank account.
    {
        auto *p = dynamic_cast<TSaf_FrmPaymentsSafes *>(ClickMenu(QStringLiteral("MnuSalesPaymentsSafes")));
        ASSERT_NE(p, nullptr);
        int row = 0;
        for (size_t i = 0; i < p->SafesList().size(); ++i)
            if (p->SafesList()[i].first == 4)
                row = int(i) + 1;
        ASSERT_GT(row, 0) << "no card row";
        // The keys go to the window in front, as they do when the owner works in it.
        Main()->activateWindow();
        Settle();
        const guitest::GridDriver d{p->Grid1};
        d.GoTo(1, row);
        d.Key(Qt::Key_Return);
        ASSERT_TRUE(p->CmbSafes->isVisible());
        const int i = p->CmbSafes->findText(QLatin1String(Iban));
        ASSERT_GE(i, 0) << "the bank account is not offered";
        p->CmbSafes->setCurrentIndex(i);
        emit p->CmbSafes->activated(i);
        d.Key(Qt::Key_Return);
        QTest::mouseClick(p->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the payment safes", {QStringLiteral("MsgSaved")});
        CloseChildren();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT SafeId FROM admn_branche_safes WHERE BranchId=1 AND PmId=4")),
                  QString::number(account));
    }

    // One item of 40 (VAT 15) sold by card: 46.00.
    const int item = Item(QStringLiteral("101"), QStringLiteral("Saffron 1 g"), QLatin1String(owncompany::Barcode), "40");
    ASSERT_GT(item, 0);
    ASSERT_NO_FATAL_FAILURE(OpeningStock(item, "10", 30));
    EndOpeningBalances();
    Shown.clear();
    TSale_FormBasePOS *till = TillWithScans({QLatin1String(owncompany::Barcode)});
    ASSERT_NE(till, nullptr);
    const qint64 before = LastDoc(304);
    Key(till, Qt::Key_F6);
    CloseChildren();
    ASSERT_GT(LastDoc(304), before) << Shown.join(QLatin1Char('|')).toStdString();
    ExpectShown("the card sale");

    ApproveTheDay(false, {"MnuSalesRevewCashier"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', s.SafeId, s.PmId, ROUND(s.ValueL, 2))) FROM docs d "
                                    "JOIN docs_safes s ON s.DocId=d.DocId WHERE d.DocTypeId=501")),
              QStringLiteral("%1:4:46.00").arg(account));
    PostEverything();
    // By hand (debit negative): the bank 46, VAT 6, sales 40; the cash customer took and paid.
    EXPECT_EQ(LedgerBalances(), QStringLiteral("Bank -46.00, Value added tax 6.00, Sales 40.00"));
}

INSTANTIATE_TEST_SUITE_P(Languages, BankAccountLedgerTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(BankAccountLedgerTest);
