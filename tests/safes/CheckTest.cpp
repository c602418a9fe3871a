/*
 * Runs cheques through their whole life: the rules that accept or refuse them, their row in
 * bnk_checks, a voucher whose save fails, and the dialog that edits them. CustomerCheck gives a
 * complete cheque, and the tests change it from there; the failed-save test uses the cheque of its
 * voucher's line instead. The dialog tests either show the form directly or go through
 * EditCheckData, which runs it modally, so what is to happen in the window is queued before the
 * call.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "SafesTestDb.h"
#include "appcore/masterdata/MasterForms.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/MoneyLists.h"
#include "documents/CacheLists.h"
#include "foundation/db/EngineMySql.h"
#include "safes/forms/FrmCheck.h"

namespace safestest {
namespace {

using CheckTest = SafesDbTest;

// A cheque of a customer's, complete: number, bank, issuer, amount, dated 45000.
std::unique_ptr<TCheck> CustomerCheck()
{
    auto c = std::make_unique<TCheck>(0);
    c->SetIssuer(citCustomer, quint32(CustAll));
    c->SetTransactionNo(QStringLiteral("55"));
    c->SetBankName(QStringLiteral("بنك"));
    // Both dates are the same day, so a due date one day less, 44999, is already out of order.
    c->SetCheckDate(45000);
    c->SetDueDate(45000);
    c->CValue()->SetLocalValue(M("10"));
    return c;
}

TEST_F(CheckTest, TheChecksOfACheque)
{
    struct Case
    {
        const char *What;
        std::function<void(TCheck &)> Change;
        // PreValid is the lighter check: a missing bank, issuer or amount fails Valid alone, while
        // a missing number, a due date that is absent or too early, or our own cheque without an
        // account fails both.
        bool Valid, PreValid;
    };
    const Case cases[] = {
        {"complete", [](TCheck &) {}, true, true},
        {"due the day it is dated", [](TCheck &c) { c.SetDueDate(45000); }, true, true},
        {"due a day before it is dated", [](TCheck &c) { c.SetDueDate(44999); }, false, false},
        {"no due date", [](TCheck &c) { c.SetDueDate(0); }, false, false},
        {"another's without a bank", [](TCheck &c) { c.SetBankName(QString()); }, false, true},
        {"another's without an issuer", [](TCheck &c) { c.SetIssuer(citCustomer, quint32(0)); }, false, true},
        {"no number", [](TCheck &c) { c.SetTransactionNo(QString()); }, false, false},
        {"no amount", [](TCheck &c) { c.CValue()->SetLocalValue(Money()); }, false, true},
        {"ours without an account", [](TCheck &c) { c.SetIssuer(citUs, quint32(0)); }, false, false},
        {"ours on an account", [](TCheck &c) {
             // The customer's bank text is still set here, as in the row above that fails: for our
             // own cheque the account counts and the text does not replace it.
             c.SetIssuer(citUs, quint32(0));
             c.SetBankAccountId(Bank7);
         }, true, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.What);
        // A new cheque for each case, so that one change does not carry over into the next.
        auto c = CustomerCheck();
        k.Change(*c);
        EXPECT_EQ(c->Validate(), k.Valid);
        EXPECT_EQ(c->PreValidate(), k.PreValid);
    }
    // Our own cheque shows the account's name and ignores a typed bank.
    auto ours = CustomerCheck();
    ours->SetIssuer(citUs, quint32(0));
    ours->SetBankAccountId(Bank7);
    ours->SetBankName(QStringLiteral("x"));
    EXPECT_EQ(ours->BankName(), QStringLiteral("Bank 7"));
}

TEST_F(CheckTest, StoredLoadedAndDeleted)
{
    auto c = CustomerCheck();
    // A place unlike the 4 and 8 written by the UPDATE below, so the last query can tell which of
    // the two was kept.
    c->Location()->SetLocation(3, 17);
    ASSERT_TRUE(c->Save());
    const quint32 id = c->CheckId();
    ASSERT_NE(id, 0u);
    // A row changed elsewhere: the stored place is what a loaded cheque keeps.
    ASSERT_GE(Exec(QStringLiteral("UPDATE bnk_checks SET LocationType=4, LocationId=8, CheckState=2 WHERE CheckId=%1")
                       .arg(id)),
              1);
    TCheck loaded;
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.CheckNo(), QStringLiteral("55"));
    EXPECT_EQ(loaded.BankName(), QStringLiteral("بنك"));
    EXPECT_EQ(loaded.Issuer()->GetId(), quint32(CustAll));
    EXPECT_EQ(loaded.State()->StateType(), cstAtBank);
    EXPECT_EQ(loaded.GetPaymentValue(), M("10"));
    loaded.SetTransactionNo(QStringLiteral("56"));
    ASSERT_TRUE(loaded.Save());
    // Only the number was changed after loading, so the row reads 56 for it, with 4 and 8 from the
    // UPDATE and not the 3 and 17 first saved.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CheckNo, ',', LocationType, ',', LocationId) FROM bnk_checks")),
              QStringLiteral("56,4,8"));

    TCheck none;
    EXPECT_FALSE(none.Load(id + 100));
    EXPECT_EQ(none.CheckId(), 0u) << "an id without a row is not taken";

    auto second = CustomerCheck();
    ASSERT_TRUE(second->Save());
    // The answer covers the whole list: two of the three ids have rows, and the one without makes
    // it false. An empty list is false as well.
    EXPECT_FALSE(TCheck::DeleteChecks({id, second->CheckId(), id + 100})) << "one of three was gone";
    EXPECT_FALSE(TCheck::DeleteChecks({}));
}

// A rolled-back voucher gives its cheque back the state before the save: saved again it
// is written once.
TEST_F(CheckTest, AFailedSaveLeavesTheChequeNew)
{
    TTestSafesModule *m = Module(dtSafeReceipt);
    TSafeDoc *doc = m->SafeDoc();
    Fill(doc, 1, CustAll, "12");
    ASSERT_TRUE(doc->Line()->UsePayment(2));
    doc->Line()->Check()->SetTransactionNo(QStringLiteral("9"));
    doc->Line()->Check()->SetBankName(QStringLiteral("B"));
    // The refused table is docs_safes, whose rows carry a CheckId, so the failure falls on the
    // voucher's line and not on the cheque's own insert into bnk_checks. Creating a trigger
    // affects no rows, hence 0 is enough here.
    ASSERT_GE(Exec(QStringLiteral("CREATE TRIGGER no_line BEFORE INSERT ON docs_safes FOR EACH ROW SIGNAL SQLSTATE "
                                  "'45000' SET MESSAGE_TEXT='refused'")),
              0);
    EXPECT_FALSE(m->DocSave());
    // Dropped before the second save, which the trigger would refuse in the same way.
    Exec(QStringLiteral("DROP TRIGGER no_line"));
    // An id kept from the rolled-back save would name a row that does not exist; 0 marks the
    // cheque and the line as still to be inserted.
    EXPECT_EQ(doc->Line()->Check()->CheckId(), 0u);
    EXPECT_EQ(doc->Line()->GetDbId(), 0u);
    ASSERT_TRUE(m->DocSave());
    EXPECT_EQ(Count(QStringLiteral("bnk_checks")), 1);
    // The line must point to the cheque written by the second save, the only one in the table.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CheckId FROM docs_safes")),
              QString::number(doc->Line()->Check()->CheckId()));
}

class CheckDialogTest : public SafesDbTest
{
protected:
    void SetUp() override
    {
        SafesDbTest::SetUp();
        RegisterCacheList<TCacheLstCurrency>(QStringLiteral("TCacheLstCurrency"));
        RegisterCheckForm();
    }
    void TearDown() override
    {
        // The dialog goes first, while what the base fixture set up is still there.
        FreeCheckDataEdit();
        SafesDbTest::TearDown();
    }
};

TEST_F(CheckDialogTest, InBothLanguages)
{
    struct Case
    {
        TLangOption Lang;
        const char *Shot;
        QString Title, Save;
    };
    const Case cases[] = {{loLatin, "cheque-dialog-en", QStringLiteral("New cheque"), QStringLiteral("Save")},
                          {loArabic, "cheque-dialog-ar", QStringLiteral("شيك جديد"), QStringLiteral("حفظ")}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Shot);
        // The language is set before the form is made, as the title, the button and the direction
        // are checked right after it is shown.
        Helper->SetLang(k.Lang);
        WorkLang = k.Lang;
        // Cached names are read in the working language.
        CacheManager().Reset();
        // The lists are registered again after the reset and before the form is built, which shows
        // a currency from them.
        RegisterDocCacheLists();
        RegisterMoneyLists();
        RegisterCacheList<TCacheLstCurrency>(QStringLiteral("TCacheLstCurrency"));
        std::unique_ptr<TBnk_FrmCheck> f(MakeForm<TBnk_FrmCheck>());
        auto c = CustomerCheck();
        c->Issuer()->SetA(QStringLiteral("عميل عام"));
        c->Issuer()->SetL(QStringLiteral("Customer of all"));
        f->SetPmData(*c);
        f->show();
        EXPECT_EQ(f->windowTitle(), k.Title);
        EXPECT_EQ(f->BtnOk->text(), k.Save);
        EXPECT_EQ(f->layoutDirection(), k.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_TRUE(f->EdtIssuer->isVisible()) << "another's cheque shows its issuer";
        EXPECT_FALSE(f->EdtBank->isReadOnly());
        EXPECT_EQ(f->EdtValue->text(), QStringLiteral("10.00"));
        EXPECT_GE(f->CmbCurrency->currentIndex(), 0);
        EXPECT_FALSE(f->CmbCurrency->isEnabled()) << "the cheque's currency is shown, not chosen";
        guitest::saveScreenshot(f.get(), QString::fromLatin1(k.Shot));
        // Arabic typed into the editable texts reaches the working copy.
        f->EdtNo->clear();
        guitest::typeText(f->EdtNo, QStringLiteral("شيك ١٢"));
        f->EdtBank->clear();
        guitest::typeText(f->EdtBank, QStringLiteral("بنك الراجحي"));
        // Read from the form's working cheque without pressing Save: typing alone changes the
        // copy.
        EXPECT_EQ(f->WorkCheck().CheckNo(), QStringLiteral("شيك ١٢"));
        EXPECT_EQ(f->WorkCheck().BankName(), QStringLiteral("بنك الراجحي"));
        f->close();
    }
}

TEST_F(CheckDialogTest, SavesOnlyALightlyValidChequeAndCancelChangesNothing)
{
    auto c = CustomerCheck();
    // Save with an empty number does not close; typed, it closes and the cheque takes it.
    guitest::onNextModal([](QWidget *w) {
        // The cast is unchecked, so the next modal window has to be the cheque form.
        auto *f = static_cast<TBnk_FrmCheck *>(w);
        f->EdtNo->clear();
        f->BtnOk->click();
        EXPECT_TRUE(f->isVisible()) << "a cheque without a number cannot be saved";
        guitest::typeText(f->EdtNo, QStringLiteral("ش٧"));
        f->BtnOk->click();
    });
    // Returns only when the window has closed, and true means it was closed by Save.
    ASSERT_TRUE(EditCheckData(c.get()));
    EXPECT_EQ(c->CheckNo(), QStringLiteral("ش٧"));
    EXPECT_EQ(c->Issuer()->GetId(), quint32(CustAll));

    // The digits reach the number box, but Cancel drops them: the call returns false and the
    // cheque keeps the number saved before.
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TBnk_FrmCheck *>(w);
        guitest::typeText(f->EdtNo, QStringLiteral("999"));
        f->BtnCancel->click();
    });
    EXPECT_FALSE(EditCheckData(c.get()));
    EXPECT_EQ(c->CheckNo(), QStringLiteral("ش٧"));

    // Our own cheque: the account's bank, not editable, no issuer.
    auto ours = CustomerCheck();
    ours->SetIssuer(citUs, quint32(0));
    ours->SetBankAccountId(Bank7);
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TBnk_FrmCheck *>(w);
        EXPECT_TRUE(f->EdtBank->isReadOnly());
        EXPECT_EQ(f->EdtBank->text(), QStringLiteral("Bank 7"));
        EXPECT_FALSE(f->EdtIssuer->isVisible());
        f->BtnOk->click();
    });
    EXPECT_TRUE(EditCheckData(ours.get()));

    ScopedHook<std::function<TDlgPaymentEditForm *()>> none(FDlgCheckEditFormClass, nullptr);
    // Frees the dialog used by the calls above, so that the next call has to ask for a new one and
    // meets the empty hook. TearDown frees again, so a second call must do no harm.
    FreeCheckDataEdit();
    // Caught by hand because the message is checked too; reaching ADD_FAILURE means nothing was
    // thrown.
    try {
        EditCheckData(c.get());
        ADD_FAILURE() << "no error";
    } catch (const EPaymentDialogError &e) {
        EXPECT_STREQ(e.what(), "FDlgCheckEditFormClass is not defined");
    }
}

// With the server gone the dialog still shows and edits; the save then fails.
TEST_F(CheckDialogTest, WithTheServerStopped)
{
    TEngineMySql dead;
    dead.SetServerName(QStringLiteral("127.0.0.1"));
    dead.SetPort(1);
    TDocHelper deadHelper(&dead);
    // Declared after the engine and helper it points to, so it is undone first and FDocHelper
    // never refers to a destroyed helper.
    ScopedHook<TDocHelper *> helper(FDocHelper, &deadHelper);
    // Without the reset, lists already read from the running server could still answer.
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterMoneyLists();
    auto c = CustomerCheck();
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TBnk_FrmCheck *>(w);
        EXPECT_EQ(f->CmbCurrency->count(), 0) << "no currencies could be read";
        f->EdtNo->clear();
        guitest::typeText(f->EdtNo, QStringLiteral("٤٤"));
        f->BtnOk->click();
    });
    ASSERT_TRUE(EditCheckData(c.get()));
    EXPECT_EQ(c->CheckNo(), QStringLiteral("٤٤"));
    // Editing changed only the cheque in memory; storing it needs the server and reports false.
    EXPECT_FALSE(c->Save());
}

} // namespace
} // namespace safestest
