// A bank account of a company of one's own, made in Banks > Bank Accounts as its owner
// makes it: "Add account" on a bank not saved yet saves it first or says what it lacks; the
// ledger code typed into the account's code box is kept however the box is left, or refused
// in words (no account has it, or the account takes no entries); with the ledger linked to
// the other areas an account without its ledger account is not saved, and says so. The
// account then takes the till's card money (Settings > Company Settings > Payment Safes),
// and the day's approval and posting put it on the account's ledger account. It is named by
// its bank and its number where its money is listed. In both languages where words change.

#include <QAbstractItemView>

#include "OwnCompany.h"
#include "accounts/forms/FrmPostWizard.h"
#include "safes/SafeDoc.h"
#include "safes/SafesEngine.h"
#include "safes/SafesModule.h"
#include "safes/forms/FrmBanks.h"
#include "safes/forms/FrmSafeReps.h"
#include "safes/forms/FrmTransfer.h"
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

// The account made so takes the till's card money: in Payment Safes the owner opens the
// card's cell, picks the account in its list with the mouse and leaves the cell with a click
// on the transfer's row, as a person does; the choice is shown, saved and shown again. A sale
// paid partly by card (50.00 of 138.00) puts the card's part into the account at the day's
// approval and the cash into the cash safe, and the posting puts each on its ledger account.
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
    const QString iban = QLatin1String(Iban);
    const auto cardRow = [](TSaf_FrmPaymentsSafes *P) {
        for (size_t i = 0; i < P->SafesList().size(); ++i)
            if (P->SafesList()[i].first == 4)
                return int(i) + 1;
        return 0;
    };
    {
        auto *p = dynamic_cast<TSaf_FrmPaymentsSafes *>(ClickMenu(QStringLiteral("MnuSalesPaymentsSafes")));
        ASSERT_NE(p, nullptr);
        const int row = cardRow(p);
        ASSERT_GT(row, 0) << "no card row";
        const int other = row == 1 ? 2 : 1;
        const QString before = p->Grid1->CellText(1, row);
        ASSERT_NE(before, iban);
        // The keys go to the window in front, as they do when the owner works in it.
        Main()->activateWindow();
        Settle();
        const guitest::GridDriver d{p->Grid1};
        d.GoTo(1, row);
        d.Key(Qt::Key_Return);
        ASSERT_TRUE(p->CmbSafes->isVisible());
        const int i = p->CmbSafes->findText(iban);
        ASSERT_GE(i, 0) << "the bank account is not offered";
        p->CmbSafes->showPopup();
        Settle();
        QAbstractItemView *list = p->CmbSafes->view();
        ASSERT_TRUE(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(i, 0)).center());
        Settle();
        ASSERT_EQ(p->CmbSafes->currentText(), iban) << "the click in the list chose another entry";
        // Left with a click on the transfer's name.
        QTest::mouseClick(p->Grid1->viewport(), Qt::LeftButton, {}, p->Grid1->CellRect(0, other).center());
        Settle();
        EXPECT_FALSE(p->CmbSafes->isVisible());
        EXPECT_EQ(p->Grid1->CurrentRow(), other);
        EXPECT_EQ(p->Grid1->CellText(1, row), iban) << "the choice was dropped as the cell was left";
        QTest::mouseClick(p->BtnSave, Qt::LeftButton);
        Settle();
        ExpectShown("the payment safes", {QStringLiteral("MsgSaved")});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT SafeId FROM admn_branche_safes WHERE BranchId=1 AND PmId=4")),
                  QString::number(account));
        CloseChildren();
        // Opened again: the account stays the card's.
        p = dynamic_cast<TSaf_FrmPaymentsSafes *>(ClickMenu(QStringLiteral("MnuSalesPaymentsSafes")));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Grid1->CellText(1, cardRow(p)), iban);
        CloseChildren();
    }

    // Three saffron (40.00 before VAT 15) at the till: 138.00, 50.00 by card and 88.00 in cash.
    ASSERT_NO_FATAL_FAILURE(SaffronStockedAndOpened());
    qint64 sale = 0;
    ASSERT_NO_FATAL_FAILURE(SaffronSoldByCardAndCash(sale));
    ASSERT_GT(sale, 0);

    ApproveTheDay(false, {"MnuSalesRevewCashier"});
    const int cashSafe = BranchCashSafe(1);
    ASSERT_GT(cashSafe, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(':', s.SafeId, s.PmId, ROUND(s.ValueL, 2)) ORDER BY "
                                    "s.PmId) FROM docs d JOIN docs_safes s ON s.DocId=d.DocId WHERE d.DocTypeId=501")),
              QStringLiteral("%1:1:88.00,%2:4:50.00").arg(QString::number(cashSafe), QString::number(account)));
    PostEverything();
    // By hand (debit negative): the cash safe 88 and the bank 50 against VAT 18 and sales 120;
    // the cash customer took and paid.
    EXPECT_EQ(LedgerBalances(), QStringLiteral("Cash safe -88.00, Bank -50.00, Value added tax 18.00, Sales 120.00"));
}

// A bank account is named by its bank and its number where its money is listed: in Banks
// Opening Balances (both names), in Banks Balances once a receipt put 50.00 into it, and in the
// posting window's choice of bank accounts and its list of the account's vouchers.
TEST_P(BankAccountLedgerTest, TheAccountIsNamedByItsBankWhereItsMoneyIsListed)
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
    const QString iban = QLatin1String(Iban);
    const QString named = In("بنك الرياض", "Riyad Bank") + QStringLiteral(" - ") + iban;
    const QString tag = GetParam() == loArabic ? QStringLiteral("ar") : QStringLiteral("en");

    {
        auto *o = dynamic_cast<TBnk_FrmStartup *>(ClickMenu(QStringLiteral("MnuStartupBanks")));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->BGrid->CellText(1, 1), QStringLiteral("بنك الرياض - ") + iban);
        EXPECT_EQ(o->BGrid->CellText(2, 1), QStringLiteral("Riyad Bank - ") + iban);
        guitest::saveScreenshot(o, QStringLiteral("bank-named-opening-") + tag);
        CloseChildren();
    }

    // 50.00 received from the cash customer into the account, saved by the vouchers' module.
    {
        auto m = MakeModule<TSafesModule>(qint16(501), AppBaseEngine->DbEngine());
        m->SetPremissions(31);
        ASSERT_TRUE(m->UseSafe(quint32(account)));
        TSafeDoc *d = m->SafeDoc();
        ASSERT_TRUE(d && d->New());
        ASSERT_TRUE(d->Details()->UseOtherSideType(1) && d->Details()->UseOtherSide(1));
        d->Line()->SetLocalValue(Money::fromString(QStringLiteral("50")));
        ASSERT_TRUE(m->DocSave()) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_NO_FATAL_FAILURE(ExpectSaved("the receipt into the account", d->DocId()));
    }

    {
        auto *b = dynamic_cast<TBank_FrmRepBAccBalance *>(ClickMenu(QStringLiteral("MnuBanksAccBalance")));
        ASSERT_NE(b, nullptr);
        const int at = b->CmbSafes->findData(account);
        ASSERT_GE(at, 0);
        Choose(b->CmbSafes, at);
        QTest::mouseClick(b->BtnDisplayReport, Qt::LeftButton);
        Settle();
        ExpectShown("the banks' balances");
        ASSERT_GE(b->Grid1->RowCount(), 2);
        EXPECT_EQ(b->Grid1->CellText(0, 1), named);
        EXPECT_EQ(b->TotalText(), QStringLiteral("50.00"));
        guitest::saveScreenshot(b, QStringLiteral("bank-named-balances-") + tag);
        CloseChildren();
    }

    {
        auto *w = dynamic_cast<TJoin_FrmPost *>(ClickMenu(QStringLiteral("MnuMakeEntry")));
        ASSERT_NE(w, nullptr);
        ExpectShown("the posting window");
        // The kind whose choices are bank accounts: the one that offers this account.
        bool found = false;
        for (int k = 0; k < w->cmbTransType->count() && !found; ++k) {
            while (w->BtnBack->isEnabled()) {
                QTest::mouseClick(w->BtnBack, Qt::LeftButton);
                Settle();
            }
            Choose(w->cmbTransType, k);
            QTest::mouseClick(w->BtnNext, Qt::LeftButton);
            Settle();
            if (w->Page() != TJoin_FrmPost::pgFilter || !w->cmbFilter00->isVisibleTo(w))
                continue;
            for (int i = 0; i < w->cmbFilter00->count(); ++i)
                if (w->cmbFilter00->itemText(i).contains(iban)) {
                    found = true;
                    EXPECT_EQ(w->cmbFilter00->itemText(i), named);
                    Choose(w->cmbFilter00, i);
                }
        }
        ASSERT_TRUE(found) << "no kind offers the account";
        QTest::mouseClick(w->BtnNext, Qt::LeftButton);
        Settle();
        ASSERT_EQ(w->Page(), TJoin_FrmPost::pgDocs) << Shown.join(QLatin1Char('|')).toStdString();
        ASSERT_GE(w->GrdDocs->RowCount(), 2);
        EXPECT_EQ(w->GrdDocs->CellText(5, 1), named);
        guitest::saveScreenshot(w, QStringLiteral("bank-named-posting-") + tag);
        ExpectShown("the account's vouchers listed");
        CloseChildren();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BankAccountLedgerTest, ::testing::Values(loArabic, loLatin),
                         [](const ::testing::TestParamInfo<TLangOption> &I) {
                             return std::string(I.param == loArabic ? "Arabic" : "English");
                         });
DUKANOR_EACH_CASE_IN_OWN_PROCESS(BankAccountLedgerTest);
