// The bank vouchers of the fixture company posted through the posting wizard as the menu opens
// it: the bank kind lists the user's bank accounts, the chosen account's vouchers of the year
// with their values, and posts them into the ledger; a voucher whose other side has no account
// posts nothing. (What the entries hold is the ledger tests' business; here the window and its road run.)

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "SafesWinTest.h"
#include "accounts/AccCacheLists.h"
#include "accounts/AccLinks.h"
#include "accounts/AccountsModule.h"
#include "accounts/forms/FrmPostErrors.h"
#include "accounts/forms/FrmPostWizard.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/UserPrompts.h"
#include "documents/forms/UserPromptBoxes.h"
#include "documents/posting/ModulePostData.h"
#include "fixture/CompanyDb.h"
#include "safes/SafesEngine.h"

namespace {

using namespace safestest;


class BankPostingWindowTest : public SafesWinTest
{
protected:
    testdb::Recipe DbRecipe() const override { return companyfx::companyRecipe(); }
    void SetUp() override
    {
        SafesWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // What the program registers at start: the link kinds, the kinds of posting and the
        // ledger's entry maker, and the wizard's class.
        ClearAccLinkTypes();
        FreeModulePostDataList();
        RegisterCustomersLink();
        RegisterSuppliersLink();
        RegisterSafesEngine();
        Maker.Install(FMakeModuleEntry, AccEntryMakerFunc());
        ErrorsWindow.Install(FShowLinkErrClass, MakeShowLinkErrors);
        // The ledger's notices come up as message boxes, as in the program.
        Prompts.Install(UserPrompts(), UserPromptBoxes());
        RegisterPostWizardForm();
        // Accounts of the chart for the bank, the safe and the suppliers.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, "
                                      "OrderCode, CodeLen, SubCount, Nature) VALUES (306, '12', 'البنك', 'Bank', '01002', "
                                      "3, 0, 0), (307, '3', 'الخصوم', 'Liabilities', '03', 2, 1, 0), (308, '31', "
                                      "'الموردون', 'Suppliers', '03001', 3, 0, 0)")),
                  3);
        ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET SubCount=2 WHERE AccountId=301")), 1);
        RegisterAccCacheLists();
    }
    void TearDown() override
    {
        delete W.data();
        Prompts.Reset();
        ErrorsWindow.Reset();
        Maker.Reset();
        FreeModulePostDataList();
        ClearAccLinkTypes();
        SafesWinTest::TearDown();
    }
    // A link as the account links window saves it: the kind's item to an account, every branch.
    void Link(int Kind, qint64 Item, int Account)
    {
        TAccLinksEngine e(Engine.get());
        ASSERT_TRUE(e.SetLinkItemAccount(Kind, Account, 0, Item)) << Kind << " " << Item;
    }
    // The wizard from the menu, on the bank kind of the account, up to its last step with
    // every voucher of the year chosen; the number of vouchers it listed.
    int ToTheLastStep()
    {
        W = dynamic_cast<TJoin_FrmPost *>(OpenFormClass(QStringLiteral("TJoin_FrmPost"), nullptr));
        if (!W)
            return -1;
        const int kind = W->cmbTransType->findText(QStringLiteral("Bank vouchers"));
        EXPECT_GE(kind, 0);
        W->cmbTransType->setCurrentIndex(kind);
        emit W->cmbTransType->activated(kind);
        EXPECT_EQ(W->lblFilter00->text(), QStringLiteral("Bank account"));
        EXPECT_EQ(W->cmbFilter00->count(), 1) << "the user's one bank account";
        W->cmbFilter00->setCurrentIndex(0);
        emit W->cmbFilter00->activated(0);
        W->GoNext();
        EXPECT_EQ(W->Page(), TJoin_FrmPost::pgFilter);
        W->dpToDate->SetMyDate(companyfx::YearEnd);
        W->GoNext();
        if (W->Page() != TJoin_FrmPost::pgDocs)
            return 0;
        const int listed = W->GrdDocs->RowCount() - 1;
        ListedValues.clear();
        for (int r = 1; r <= listed; ++r)
            ListedValues << W->GrdDocs->CellText(6, r);
        W->BtnSelAll->click();
        W->GoNext();
        W->GoNext();
        EXPECT_EQ(W->Page(), TJoin_FrmPost::pgFinal);
        return listed;
    }
    QString BankVouchers(const char *What)
    {
        return Scalar(QStringLiteral("SELECT %1 FROM docs d WHERE d.DocId IN (SELECT DocId FROM docs_safes WHERE "
                                     "SafeId=%2)")
                          .arg(QLatin1String(What))
                          .arg(Bank7));
    }

    // The errors window a failed run shows (it is modal): the texts of its shown tabs and of
    // their rows, read while it is up, then closed.
    void WhenErrorsShow()
    {
        ErrorTexts.clear();
        QTimer::singleShot(0, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = dynamic_cast<TJoin_FrmPostErros *>(w); f && f->isVisible()) {
                    for (int i = 0; i < f->PageControl1->count(); ++i)
                        if (f->PageControl1->isTabVisible(i))
                            ErrorTexts << f->PageControl1->tabText(i);
                    if (f->GrdNoLink)
                        for (int r = 1; r < f->GrdNoLink->RowCount(); ++r)
                            for (int c = 0; c < f->GrdNoLink->ColCount(); ++c)
                                ErrorTexts << f->GrdNoLink->CellText(c, r);
                    ErrorTexts << f->MemErrMsg->toPlainText();
                    f->close();
                }
        });
    }

    QStringList ErrorTexts;
    // The Value column of the vouchers the wizard listed.
    QStringList ListedValues;
    ScopedHook<TShowLinkErrClass> ErrorsWindow;
    ScopedHook<TUserPrompts> Prompts;
    ScopedHook<TMakeModuleEntryFunc> Maker;
    QPointer<TJoin_FrmPost> W;
};

TEST_F(BankPostingWindowTest, TheBanksVouchersArePostedFromTheWizard)
{
    // Four transfers in, whose paying halves in safe 1 post them, and the cheque paid to the
    // supplier: the bank's own voucher.
    ASSERT_EQ(BankVouchers("COUNT(*)"), QStringLiteral("5"));
    Link(10, Bank7, 306);
    Link(9, Safe1, 302);

    // The supplier of the cheque has no account yet: the run posts nothing and says why.
    ASSERT_EQ(ToTheLastStep(), 1);
    EXPECT_EQ(ListedValues, QStringList{QStringLiteral("120.00")}) << "the cheque's value";
    WhenErrorsShow();
    EXPECT_FALSE(W->Post());
    // The errors window lists the supplier of the cheque among the items without an account.
    ASSERT_FALSE(ErrorTexts.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ErrorTexts.contains(QString::number(companyfx::Supplier))) << ErrorTexts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(BankVouchers("SUM(d.Posted=1)"), QStringLiteral("0"));
    const int entries = Count(QStringLiteral("acc_entry_det"));
    W->close();
    delete W.data();

    Link(5, Supplier, 308);
    ASSERT_EQ(ToTheLastStep(), 1);
    WhenErrorsShow();
    ASSERT_TRUE(W->Post()) << ErrorTexts.join(QLatin1Char('|')).toStdString() << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(BankVouchers("SUM(d.Posted=1)"), QStringLiteral("1"));
    EXPECT_GT(Count(QStringLiteral("acc_entry_det")), entries);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CAST(SUM(ValueL) AS DOUBLE) FROM acc_entry_det WHERE AccountId=306")),
              QString::number(companyfx::Bank7Out))
        << "the cheque paid is the bank's credit";
    EXPECT_EQ(W->Page(), TJoin_FrmPost::pgFilter) << "back to the filters for the next run";

    // Posted, the vouchers are not offered again.
    delete W.data();
    EXPECT_EQ(ToTheLastStep(), 0);
}

} // namespace
