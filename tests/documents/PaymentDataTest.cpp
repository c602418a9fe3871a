// Payment methods by usage, the branch's payment safes, card and paper payments and their
// text form, and the payment data dialog.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "MoneyTestDb.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "documents/PaymentData.h"
#include "documents/SafeCacheLists.h"
#include "documents/forms/FrmPaperData.h"
#include "documents/forms/UserSafesX.h"
#include "foundation/ScopedHook.h"
#include "foundation/SimpleStringList.h"
#include "foundation/dates/DateUtils.h"

namespace {

using doctest::MoneySafesDbTest;
using doctest::M;

// Checks payments and payment methods against a real test database that already holds two branches
// and seven safes. The tests write rows with direct SQL, go through the cached lists, payment
// objects or dialogs, and then compare the objects and the stored rows. Cached lists keep what
// they have read, so rows go in before a list loads, or the list is loaded or registered again
// afterwards. Modal dialogs block their caller, so the handler that drives one is queued before
// the call that opens it.
class PaymentDataTest : public MoneySafesDbTest
{
protected:
    // The payment editor is released first, while the cached lists and the database fixture still
    // exist; the base teardown then resets the cache.
    void TearDown() override
    {
        FreePaymentDataEdit();
        MoneySafesDbTest::TearDown();
    }
    // A valid payment of bank account 2 (B1).
    static void Fill(TPaymentData &P, const QString &No = QStringLiteral("TX-77"))
    {
        P.SetBankAccountId(2);
        P.SetTransactionNo(No);
        P.SetPaymentDate(45000);
        P.SetPaymentValue(M("250.5"));
    }
    // Counts every row of the table, so the expected numbers rely on each test starting with no
    // card payments.
    int Rows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM bnk_cards_payments")).toInt(); }
};

TEST_F(PaymentDataTest, MethodsAreListedByTheirUsage)
{
    // UsageOptions is a set of bits: 1 for sales, 2 for safes, 4 for banks. Method 5 has 6 = 2 +
    // 4, so it belongs to safes and banks but not to sales; method 6 has no bit at all.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_pay_methods (PmId, PmCode, PmNameA, PmNameL, UsageOptions) VALUES "
                                  "(5, '5', 'شبكة', 'Network', 6), (6, '6', 'معطل', 'Unused', 0)")),
              2);
    auto *methods = List<TCacheListPayments>(ckPayments);
    // Returns the ids in the order the list fills them, so the comparisons below check the order
    // as well as the membership.
    auto ids = [&](TPaymentUsage U) {
        TBiRecordStrings s;
        methods->FillStrings(s, loLatin, U);
        QList<quint32> r;
        for (const TBiRecordEntry &e : s)
            r << e.Record->Id();
        return r;
    };
    EXPECT_EQ(ids(puSales), (QList<quint32>{1, 2, 3, 4}));
    EXPECT_EQ(ids(puSafes), (QList<quint32>{1, 2, 5}));
    EXPECT_EQ(ids(puBanks), (QList<quint32>{2, 3, 4, 5}));
    // As a single usage puAll matches nothing, while inside a set, as in the calls below, it lets
    // every method through, even the one with no usage.
    EXPECT_TRUE(ids(puAll).isEmpty()) << "no method is of no usage";
    EXPECT_NE(methods->ItemById(6), nullptr) << "a method of no usage is still loaded";
    EXPECT_EQ(static_cast<TPaymentMethod *>(methods->ItemById(4))->UblCode(), 48);

    TSimpleStringList old;
    EXPECT_EQ(methods->FillStringsOld_ByUsage(old, loLatin, TPaymentUsages{puAll}), 6);
    // Several usages are joined, not intersected: methods 1 to 5 each have the safes or the banks
    // bit, and only method 6 drops out.
    EXPECT_EQ(methods->FillStringsOld_ByUsage(old, loLatin, TPaymentUsages{puSafes, puBanks}), 5);
    EXPECT_EQ(old.GetData(0), 1);
    EXPECT_EQ(methods->FillStringsOld_NoCash(old, loLatin), 5);
    EXPECT_EQ(old.GetData(0), 2) << "the cash method goes";

    // A single method is kept.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM saf_pay_methods WHERE PmId<>4")), 0);
    // The rows were deleted behind the cached list, so it has to be read again before it shows the
    // single method left.
    methods->Load();
    EXPECT_EQ(methods->FillStringsOld_NoCash(old, loLatin), 1);
    EXPECT_EQ(old.GetData(0), 4);

    // A list limited to one usage reads only those methods.
    TPaymentMethodList banks;
    // The filter is set before the first access, because that access is what loads the list.
    banks.SetUsageFilter(puBanks);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_pay_methods (PmId, PmCode, PmNameA, PmNameL, UsageOptions) VALUES "
                                  "(7, '7', 'نقدي', 'Cash', 3)")),
              1);
    // Method 7 has usage 3 = 1 + 2, without the banks bit 4, so only method 4 is read.
    EXPECT_EQ(Codes(&banks), (QStringList{"4"}));
}

TEST_F(PaymentDataTest, SalesMethodsAboveTransferNeedABranchSafe)
{
    // The card method is a sales method.
    EXPECT_FALSE(TPaymentMethodList::CheckPaymentSettings(1));
    // One row for method 4 is enough: methods 1 to 3 are sales methods too, but the check passes
    // without a safe for them. The row counts for its own branch only, so branch 2 still fails.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branche_safes (BranchId, PmId, SafeId) VALUES (1, 4, 2)")), 1);
    EXPECT_TRUE(TPaymentMethodList::CheckPaymentSettings(1));
    EXPECT_FALSE(TPaymentMethodList::CheckPaymentSettings(2));
    // A method that is not used in sales needs no safe.
    ASSERT_GE(Exec(QStringLiteral("UPDATE saf_pay_methods SET UsageOptions=4 WHERE PmId=4")), 1);
    // Branch 2 still has no safe assigned, so the changed answer comes from the usage alone.
    EXPECT_TRUE(TPaymentMethodList::CheckPaymentSettings(2));
}

TEST_F(PaymentDataTest, TextFormKeepsNumberAndDate)
{
    // Text is the input, the next three fields are what is read from it, and Back is what the
    // payment writes out again.
    struct Case
    {
        QString Text;
        QString No;
        int Date;
        QString Bank;
        QString Back;
    };
    // The day is formatted by DateToStr instead of being typed in, so the input and the expected
    // text follow the same date format.
    const QString day = DateToStr(45000, 1);
    const Case cases[] = {
        {QStringLiteral("TX-1\t") + day, QStringLiteral("TX-1"), 45000, QString(), QStringLiteral("TX-1\t") + day},
        // A third part is the bank's name as typed: kept aside, not written back.
        {QStringLiteral("TX-2\t") + day + QStringLiteral("\tبنك البلاد"), QStringLiteral("TX-2"), 45000,
         QStringLiteral("بنك البلاد"), QStringLiteral("TX-2\t") + day},
        // A second part that is no date is the bank's name.
        {QStringLiteral("TX-3\tالراجحي"), QStringLiteral("TX-3"), 0, QStringLiteral("الراجحي"), QStringLiteral("TX-3")},
        // Eight spaces stand for a tab.
        {QStringLiteral("TX-4        ") + day, QStringLiteral("TX-4"), 45000, QString(), QStringLiteral("TX-4\t") + day},
        {QStringLiteral("   "), QString(), 0, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TPaymentData p;
        p.SetAsString(c.Text);
        EXPECT_EQ(p.TransactionNo(), c.No);
        // A new payment starts with today's date, so the cases expecting 0 also prove that reading
        // a text without a date clears the old one.
        EXPECT_EQ(p.PaymentDate(), c.Date);
        EXPECT_EQ(p.TempBankName(), c.Bank);
        EXPECT_EQ(p.AsString(), c.Back);
    }
    // A Hijri date is read as the same day.
    ScopedHook<bool> hijri(CanHijriDate, true);
    TPaymentData h;
    // Day 45000 is converted to its Hijri day and written as Hijri text; reading must bring it
    // back to 45000, not keep the Hijri number.
    h.SetAsString(QStringLiteral("TX-5\t") + HijriDateToStr(Date_J2H(45000.0)));
    EXPECT_EQ(h.PaymentDate(), 45000);
    // With a bank account the bank's name is the third part.
    TPaymentData b(2);
    b.SetTransactionNo(QStringLiteral("TX-6"));
    // Without a date no empty part is left between the tabs, so the bank's name follows the number
    // directly.
    b.SetPaymentDate(0);
    EXPECT_EQ(b.AsString(), QStringLiteral("TX-6\tBank 1"));
}

TEST_F(PaymentDataTest, SavedOnceAndDeletedByCount)
{
    TPaymentData p;
    EXPECT_EQ(p.PmTypeId(), quint32(pmtCards));
    EXPECT_EQ(p.PaymentDate(), TodayDayNumber());
    EXPECT_FALSE(p.Save()) << "no bank account, number or value";
    EXPECT_EQ(Rows(), 0);

    Fill(p);
    // The first save inserts the row, gives the payment its id and clears the modified flag, which
    // later decides whether a save writes at all.
    ASSERT_TRUE(p.Save());
    ASSERT_GT(p.DbId(), 0u);
    EXPECT_FALSE(p.Modified());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', CrdPaymentNo, CrdPaymentDate, CrdPaymentValue, "
                                    "BankAccountId, PmId) FROM bnk_cards_payments")),
              QStringLiteral("TX-77|45000|250.5000|2|4"));
    // Saved again unchanged, it writes nothing (a change made meanwhile stays).
    ASSERT_GE(Exec(QStringLiteral("UPDATE bnk_cards_payments SET CrdPaymentNo='other'")), 1);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CrdPaymentNo FROM bnk_cards_payments")), QStringLiteral("other"));
    p.SetTransactionNo(QStringLiteral("رقم 5"));
    // The new number marks the payment as modified, and since it already has an id its row is
    // updated; the count stays at 1.
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Rows(), 1);

    TPaymentData loaded;
    ASSERT_TRUE(loaded.Load(p.DbId()));
    EXPECT_EQ(loaded.TransactionNo(), QStringLiteral("رقم 5"));
    EXPECT_EQ(loaded.PaymentValue(), M("250.5"));
    EXPECT_FALSE(loaded.Load(p.DbId() + 100));
    // A number longer than its column is refused before anything is written.
    loaded.SetTransactionNo(QString(TPaymentData::MaxTransactionNo + 1, QLatin1Char('9')));
    EXPECT_FALSE(loaded.Save());

    TPaymentData q;
    Fill(q, QStringLiteral("TX-78"));
    ASSERT_TRUE(q.Save());
    // An empty list counts as a failure, not as nothing to do.
    EXPECT_FALSE(TPaymentData::DeletePayments(QList<TPaymentData *>{}));
    // The row of q is removed directly, so two payments are passed below but only one row can be
    // deleted.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM bnk_cards_payments WHERE CrdPaymentId=%1").arg(q.DbId())), 1);
    // False does not mean that nothing was deleted: the row of p is gone as well, as the count of
    // 0 shows.
    EXPECT_FALSE(TPaymentData::DeletePayments(QList<TPaymentData *>{&p, &q})) << "one of them was gone";
    EXPECT_EQ(Rows(), 0);
}

TEST_F(PaymentDataTest, DialogEditsACopyOfThePayment)
{
    TPaymentData p(2);
    p.SetTransactionNo(QStringLiteral("TX-9"));
    p.SetPaymentDate(45000);
    // With Hijri dates off, the Gregorian edit is the one the user types into.
    ScopedHook<bool> gregorian(IsHijriDate, false);
    guitest::onNextModal([](QWidget *w) {
        auto *f = qobject_cast<TSaf_FrmPaperData *>(w);
        ASSERT_NE(f, nullptr);
        // The payment already has its account, so the combo shows it but does not let it be
        // changed.
        EXPECT_FALSE(f->CmbBankAcc->isEnabled());
        EXPECT_EQ(f->CmbBankAcc->currentText(), QStringLiteral("Bank 1"));
        EXPECT_EQ(f->EdtNo->text(), QStringLiteral("TX-9"));
        EXPECT_EQ(f->TypedDateEdit(), f->EdtDate);
        // The old number is selected so that the typed text replaces it instead of being added to
        // it.
        f->EdtNo->selectAll();
        guitest::typeText(f->EdtNo, QStringLiteral("حوالة ١٢"));
        f->EdtDate->SetDate(45010);
        f->BtnCancel->click();
    });
    EXPECT_FALSE(EditPaymentData(&p));
    EXPECT_EQ(p.TransactionNo(), QStringLiteral("TX-9")) << "cancelled: the payment is untouched";

    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TSaf_FrmPaperData *>(w);
        EXPECT_EQ(f->EdtNo->text(), QStringLiteral("TX-9")) << "the dialog shows the payment again";
        f->EdtNo->selectAll();
        guitest::typeText(f->EdtNo, QStringLiteral("حوالة ١٢"));
        f->EdtDate->SetDate(45010);
        f->BtnOk->click();
    });
    ASSERT_TRUE(EditPaymentData(&p));
    EXPECT_EQ(p.TransactionNo(), QStringLiteral("حوالة ١٢"));
    EXPECT_EQ(p.PaymentDate(), 45010);
    EXPECT_EQ(p.BankAccountId(), 2u);
    // Accepting the dialog marks the payment as modified, without which a later save would write
    // nothing.
    EXPECT_TRUE(p.Modified());

    // In its text form.
    QString text = QStringLiteral("TX-1\t") + DateToStr(45000, 1);
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TSaf_FrmPaperData *>(w);
        EXPECT_EQ(f->EdtNo->text(), QStringLiteral("TX-1"));
        f->EdtNo->setText(QStringLiteral("TX-2"));
        f->BtnOk->click();
    });
    // The text is both input and result: only the number was edited, so the date part comes back
    // as it was.
    ASSERT_TRUE(GetPayPaperInfo2(nullptr, 3, text));
    EXPECT_EQ(text, QStringLiteral("TX-2\t") + DateToStr(45000, 1));
}

TEST_F(PaymentDataTest, DialogTakesAHijriDateTypedIntoItsHijriEdit)
{
    ScopedHook<bool> can(CanHijriDate, true);
    ScopedHook<bool> hijri(IsHijriDate, true);
    TPaymentData p(2);
    p.SetTransactionNo(QStringLiteral("TX-9"));
    p.SetPaymentDate(45000);
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TSaf_FrmPaperData *>(w);
        EXPECT_EQ(f->TypedDateEdit(), f->EdtDateH);
        EXPECT_TRUE(f->EdtDate->ReadOnly());
        EXPECT_EQ(f->EdtDate->focusPolicy(), Qt::NoFocus);
        // The edit takes a Hijri day number, so day 45020 is converted first; the payment must
        // still get the Gregorian 45020.
        f->EdtDateH->SetDate(Date_J2H(45020.0));
        f->BtnOk->click();
    });
    ASSERT_TRUE(EditPaymentData(&p));
    EXPECT_EQ(p.PaymentDate(), 45020);
}

TEST_F(PaymentDataTest, DialogInBothLanguages)
{
    struct Case
    {
        TLangOption Lang;
        const char *Shot;
        QString Title;
        QString Bank;
    };
    ScopedHook<bool> can(CanHijriDate, true);
    const Case cases[] = {{loLatin, "paper-data-dialog-en", QStringLiteral("Payment data"), QStringLiteral("Bank 1")},
                          {loArabic, "paper-data-dialog-ar", QStringLiteral("بيانات السداد"), QStringLiteral("بنك الرياض")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Shot);
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        // The lists hold names in the language they were loaded in, so they are dropped and
        // registered again after the switch; otherwise the second case could still show the first
        // one's bank name.
        CacheManager().Reset();
        RegisterDocCacheLists();
        RegisterMoneyLists();
        // The form is made directly and shown without blocking, so the test can inspect it in
        // line; it is destroyed at the end of each pass.
        std::unique_ptr<TSaf_FrmPaperData> f(MakeForm<TSaf_FrmPaperData>());
        TPaymentData p(2);
        p.SetTransactionNo(c.Lang == loArabic ? QStringLiteral("حوالة ٧٧") : QStringLiteral("TX-77"));
        p.SetPaymentDate(45000);
        f->SetPmData(p);
        f->show();
        EXPECT_EQ(f->windowTitle(), c.Title);
        EXPECT_EQ(f->CmbBankAcc->currentText(), c.Bank);
        EXPECT_EQ(f->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        guitest::saveScreenshot(f.get(), QString::fromLatin1(c.Shot));
        if (c.Lang == loArabic) {
            // A bank typed by its name, where the free-text edit is shown.
            f->EdtBank->show();
            guitest::typeText(f->EdtBank, QStringLiteral("بنك 2"));
            // The typed name is matched to a bank account when the payment is read back: it is the
            // Arabic name of safe 7, which replaces account 2.
            EXPECT_EQ(f->PmData().BankAccountId(), 7u);
        }
    }
}

TEST_F(PaymentDataTest, WithoutTheServerTheDialogStillEditsAndTheSaveFails)
{
    // A server that is not there: nothing listens on the port.
    TEngineMySql dead;
    dead.SetServerName(QStringLiteral("127.0.0.1"));
    dead.SetPort(1);
    TDocHelper deadHelper(&dead);
    // Declared after deadHelper, so the previous helper is back in place before deadHelper is
    // destroyed.
    ScopedHook<TDocHelper *> helper(FDocHelper, &deadHelper);
    // Lists already read from the live server would hide the lost connection, so they are
    // registered again empty.
    CacheManager().Reset();
    RegisterDocCacheLists();
    RegisterMoneyLists();
    TPaymentData p(2);
    p.SetTransactionNo(QStringLiteral("TX-1"));
    // Account, number and value are all filled in, so the save below fails because of the server
    // and not because the payment is incomplete.
    p.SetPaymentValue(M("5"));
    guitest::onNextModal([](QWidget *w) {
        auto *f = static_cast<TSaf_FrmPaperData *>(w);
        EXPECT_EQ(f->CmbBankAcc->count(), 0) << "no bank accounts could be read";
        f->EdtNo->setText(QStringLiteral("TX-2"));
        f->BtnOk->click();
    });
    ASSERT_TRUE(EditPaymentData(&p));
    EXPECT_EQ(p.TransactionNo(), QStringLiteral("TX-2"));
    EXPECT_EQ(p.BankAccountId(), 2u) << "with no account to choose the payment keeps its own";
    EXPECT_FALSE(p.Save());
    // When the methods cannot be read the check answers false and does not pass a branch it knows
    // nothing about.
    EXPECT_FALSE(TPaymentMethodList::CheckPaymentSettings(1));

    // The safe picker has nothing to offer and answers no safe.
    guitest::onNextModal([](QWidget *w) {
        EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("CmSafes"))->count(), 0);
        w->findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
    });
    TDlgSelectSafeByTypeX picker;
    // OK was clicked, yet the answer is false, because there was no safe to choose.
    EXPECT_FALSE(picker.Execute());
}

TEST_F(PaymentDataTest, NoDialogClassIsAnError)
{
    // The hook empties the function that makes the dialog and puts it back when the test ends, so
    // other tests still get their dialog.
    ScopedHook<std::function<TDlgPaymentEditForm *()>> none(FDlgPaymentEditFormClass, nullptr);
    TPaymentData p;
    try {
        EditPaymentData(&p);
        // Reached only when nothing was thrown; the explicit try block is there so that the
        // message can be compared as well as the type.
        ADD_FAILURE() << "no error";
    } catch (const EPaymentDialogError &e) {
        EXPECT_STREQ(e.what(), "FDlgPaymentEditFormClass is not defined");
    }
}

} // namespace
