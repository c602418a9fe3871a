// The safes of a branch and the banks with their accounts, as people use them: the lists,
// the two dialogs with Arabic typed into them, deleting (never a safe or account that has
// moved money), the ledger link of a bank account, and a stopped server.

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <tuple>

#include "../controls/GridDriver.h"
#include "SafesWinTest.h"
#include "accounts/AccForward.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MyEdit.h"
#include "controls/grid/VStringGrid.h"
#include "safes/forms/FrmBanks.h"
#include "safes/forms/FrmPaymentsSafes.h"
#include <QCheckBox>
#include <QLabel>
#include "safes/forms/FrmSafes.h"

namespace safestest {
namespace {

using SafesBanksWindowsTest = SafesWinTest;

// Fills the safe dialog shown next and presses Save (or Cancel when Code is null).
void OnSafeDialog(const QString &Code, const QString &NameA, const QString &NameL, bool *StayedOpen = nullptr)
{
    guitest::onNextModal([=](QWidget *w) {
        auto *d = dynamic_cast<TSaf_FrmSafeProp *>(w);
        ASSERT_NE(d, nullptr);
        if (Code.isNull()) {
            d->BtnCancel->click();
            return;
        }
        d->EdtCode->clear();
        d->EdtNameA->clear();
        d->EdtNameL->clear();
        guitest::typeText(d->EdtCode, Code);
        guitest::typeText(d->EdtNameA, NameA);
        guitest::typeText(d->EdtNameL, NameL);
        d->BtnSave->click();
        if (StayedOpen)
            *StayedOpen = d->isVisible();
        if (d->isVisible())
            d->BtnCancel->click();
    });
}

// A branch lists its own cash safes only, the sales safe labelled; a safe is added with
// Arabic typed into its fields, renamed, and an empty code or Arabic name saves nothing.
TEST_F(SafesBanksWindowsTest, SafesOfABranch)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE saf_safes SET IsSales=1 WHERE SafeId=1")), 0);
    auto *f = Open<TFrm_Safes>();
    EXPECT_EQ(f->BranchId(), 1);
    ASSERT_EQ(f->SafesList().size(), 2u) << "not the bank account nor the safe of branch 3";
    EXPECT_EQ(f->BGrid->RowCount(), 3);
    EXPECT_EQ(f->BGrid->CellText(1, 1), QStringLiteral("الخزينة الرئيسية"));
    EXPECT_EQ(f->BGrid->CellText(3, 1), QStringLiteral("Sales safe"));
    EXPECT_EQ(f->BGrid->CellText(3, 2), QStringLiteral("-"));

    OnSafeDialog(QStringLiteral("٣"), QStringLiteral("خزينة الفرع"), QStringLiteral("خزينة لاتيني"));
    f->BtnAdd->click();
    ASSERT_EQ(f->SafesList().size(), 3u);
    const int id = f->SafesList().back().Id;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(SafeCode,'|',SafeNameA,'|',SafeNameL,'|',BranchId,'|',SafeType) "
                                    "FROM saf_safes WHERE SafeId=%1")
                         .arg(id)),
              QStringLiteral("٣|خزينة الفرع|خزينة لاتيني|1|0"));
    EXPECT_EQ(f->BGrid->CellText(1, 3), QStringLiteral("خزينة الفرع"));

    // Empty code, then empty Arabic name: the dialog stays, nothing is stored, and it says
    // which field is empty.
    const int before = Count(QStringLiteral("saf_safes"));
    for (const auto &[code, nameA, field] : {std::tuple{QStringLiteral(""), QStringLiteral("اسم"), "Code"},
                                             std::tuple{QStringLiteral("04"), QStringLiteral(""), "Arabic name"}}) {
        bool open = false;
        Shown.clear();
        OnSafeDialog(code, nameA, QString(), &open);
        f->BtnAdd->click();
        EXPECT_TRUE(open);
        EXPECT_EQ(Shown.join(QLatin1Char('|')),
                  QStringLiteral("\u201c%1\u201d is empty: type it, then save again.").arg(QLatin1String(field)));
    }
    EXPECT_EQ(Count(QStringLiteral("saf_safes")), before);
    EXPECT_EQ(f->SafesList().size(), 3u);

    OnSafeDialog(QStringLiteral("02"), QStringLiteral("خزينة ٢ جديدة"), QString());
    f->ShowSafeProps(2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SafeNameA FROM saf_safes WHERE SafeId=2")), QStringLiteral("خزينة ٢ جديدة"));
    EXPECT_EQ(f->BGrid->CellText(1, 2), QStringLiteral("خزينة ٢ جديدة"));

    // Cancel leaves the record as it was.
    OnSafeDialog(QString(), QString(), QString());
    f->ShowSafeProps(1);
    EXPECT_EQ(f->SafesList()[0].Code, QStringLiteral("01"));
}

// The branch's cash safe is ticked in the safe's dialog: a branch's first safe is offered as
// its cash safe, the cash safe keeps the mark until another of its safes takes it, and the
// payment safes window names it. The cash safe takes the branch's cash and cheques (the
// payments of the day go into it) and is the branch's sales safe.
TEST_F(SafesBanksWindowsTest, TheBranchsCashSafeIsTickedInItsDialog)
{
    auto *f = Open<TFrm_Safes>();
    ASSERT_EQ(f->SafesList().size(), 2u);
    const auto cash = [this] {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(SafeId, ':', PmId) ORDER BY PmId) FROM "
                                     "admn_branche_safes WHERE BranchId=1 AND PmId<=2"));
    };
    const auto sales = [this] { return Scalar(QStringLiteral("SELECT GROUP_CONCAT(SafeId) FROM saf_safes WHERE IsSales=1")); };
    ASSERT_EQ(cash(), QString());
    // Each time the dialog shows: whether the box is ticked and can be changed; then the
    // box is clicked when asked, and Save pressed.
    const auto dialog = [](bool Ticked, bool Enabled, bool Click) {
        guitest::onNextModal([=](QWidget *w) {
            auto *d = dynamic_cast<TSaf_FrmSafeProp *>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->ChkBranchSafe->isChecked(), Ticked);
            EXPECT_EQ(d->ChkBranchSafe->isEnabled(), Enabled);
            if (Click)
                QTest::mouseClick(d->ChkBranchSafe, Qt::LeftButton, {}, QPoint(4, d->ChkBranchSafe->height() / 2));
            d->BtnSave->click();
            if (d->isVisible())
                d->BtnCancel->click();
        });
    };
    const int first = f->SafesList()[0].Id, second = f->SafesList()[1].Id;
    dialog(true, true, false);
    f->ShowSafeProps(1);
    EXPECT_EQ(cash(), QStringLiteral("%1:1,%1:2").arg(first));
    EXPECT_EQ(sales(), QString::number(first));
    EXPECT_EQ(f->BGrid->CellText(3, 1), QStringLiteral("Sales safe"));

    dialog(true, false, false);
    f->ShowSafeProps(1);
    dialog(false, true, false);
    f->ShowSafeProps(2);
    EXPECT_EQ(cash(), QStringLiteral("%1:1,%1:2").arg(first)) << "saved unticked";

    dialog(false, true, true);
    f->ShowSafeProps(2);
    EXPECT_EQ(cash(), QStringLiteral("%1:1,%1:2").arg(second));
    EXPECT_EQ(sales(), QString::number(second));
    EXPECT_EQ(f->BGrid->CellText(3, 1), QStringLiteral("-"));
    EXPECT_EQ(f->BGrid->CellText(3, 2), QStringLiteral("Sales safe"));

    auto *p = Open<TSaf_FrmPaymentsSafes>();
    EXPECT_TRUE(p->LblCashSafe->text().contains(f->SafesList()[1].Names.L().isEmpty() ? f->SafesList()[1].Names.A()
                                                                                     : f->SafesList()[1].Names.L()))
        << p->LblCashSafe->text().toStdString();
}

// A safe that has moved money is never deleted; an unused one is, after the question.
TEST_F(SafesBanksWindowsTest, OnlyAnUnusedSafeIsDeleted)
{
    ASSERT_TRUE(TSafesModule::DoTransfare(45005, Safe1, Safe2, M("5"), QString(), Engine.get()));
    ASSERT_GT(Exec(QStringLiteral("INSERT INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, BranchId) VALUES "
                                  "(20, '20', 'فارغة', 'Empty', 1)")),
              0);
    auto *f = Open<TFrm_Safes>();
    ASSERT_EQ(f->SafesList().size(), 3u);
    const guitest::GridDriver d{f->BGrid};
    d.GoTo(0, 2);
    Answer = msbYes;
    Shown.clear();
    EXPECT_FALSE(f->BtnDelClick());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("The record is used and cannot be deleted")});
    EXPECT_EQ(Count(QStringLiteral("saf_safes"), QStringLiteral("SafeId=2")), 1);
    EXPECT_EQ(f->SafesList().size(), 3u);

    const int row = f->SafesList()[2].Id == 20 ? 3 : 1;
    d.GoTo(0, row);
    Answer = msbNo;
    EXPECT_FALSE(f->BtnDelClick()) << "the question answered No";
    Answer = msbYes;
    EXPECT_TRUE(f->BtnDelClick());
    EXPECT_EQ(Count(QStringLiteral("saf_safes"), QStringLiteral("SafeId=20")), 0);
    EXPECT_EQ(f->SafesList().size(), 2u);
}

// With the server stopped the safe dialog says so and stays open with what was typed.
TEST_F(SafesBanksWindowsTest, SafeSaveWithTheServerStopped)
{
    auto *f = Open<TFrm_Safes>();
    ServerDown();
    bool open = false;
    OnSafeDialog(QStringLiteral("05"), QStringLiteral("خزينة"), QString(), &open);
    f->BtnAdd->click();
    EXPECT_TRUE(open);
    ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive) ||
                Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << Shown[0].toStdString();
    EXPECT_EQ(f->SafesList().size(), 2u);
    ServerBack();
}

class BanksWindowTest : public SafesWinTest
{
protected:
    void SetUp() override
    {
        SafesWinTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO bnk_banks (Id, Code, NameA, NameL) VALUES (3, 'B3', 'بنك الرياض', "
                                      "'Riyad Bank')")),
                  0);
        ASSERT_GT(Exec(QStringLiteral("UPDATE saf_safes SET BankId=3, BAccountType=2 WHERE SafeId=7")), 0);
        ASSERT_GT(Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL) VALUES "
                                      "(40, '1201', 'بنك الرياض', 'Riyad bank'), (41, '1202', 'بنك آخر', 'Other')")),
                  0);
        Tree.Install(FSelectTreeAccount, [this](bool, bool, bool, const TSelTreeAccountCallBack &Back) {
            bool keep = false;
            if (Chosen)
                Back(quint32(Chosen), QStringLiteral("12%1").arg(Chosen - 39, 2, 10, QLatin1Char('0')),
                     QStringLiteral("account"), keep);
        });
    }
    // Fills the account dialog shown next and saves it.
    void OnAccountDialog(const QString &Code, const QString &No, int Type, int Account)
    {
        guitest::onNextModal([=, this](QWidget *w) {
            auto *d = dynamic_cast<TBnk_FrmBankAcc *>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_FALSE(d->CmbBranches->isVisible());
            if (!Code.isNull()) {
                d->EdtCode->clear();
                guitest::typeText(d->EdtCode, Code);
            }
            if (!No.isNull()) {
                d->EdtNo->clear();
                guitest::typeText(d->EdtNo, No);
            }
            if (Type)
                d->CmbType->setCurrentIndex(d->CmbType->findData(Type));
            Chosen = Account;
            if (Account)
                d->BtnTree->click();
            d->BtnSave->click();
            if (d->isVisible())
                d->BtnCancel->click();
        });
    }
    QString Link(int SafeId)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(AccountId) FROM admn_acc_safe WHERE SafeId=%1").arg(SafeId));
    }

    int Chosen = 0;
    ScopedHook<TSelectTreeAccount> Tree;
};

// The last bank is shown with its accounts; an account added with a chosen ledger account
// is linked to it; saving it again without a choice keeps the link; an account saved
// without any choice gets no link to account 0.
TEST_F(BanksWindowTest, AccountsAndTheirLedgerLink)
{
    auto *f = Open<TBnk_FrmBanks>();
    EXPECT_EQ(f->EdtNameA->text(), QStringLiteral("بنك الرياض"));
    EXPECT_EQ(f->CurrentBankId(), 3);
    ASSERT_EQ(f->BAccounts().size(), 1u);
    EXPECT_EQ(f->BGrid->CellText(0, 1), QStringLiteral("B7"));
    EXPECT_EQ(f->BGrid->CellText(1, 1), QStringLiteral("Savings account"));
    EXPECT_EQ(f->BGrid->CellText(2, 1), QStringLiteral("بنك 7"));

    OnAccountDialog(QStringLiteral("٨"), QStringLiteral("SA٠٣ ٨٠٠٠"), 1, 40);
    f->BtnAdd->click();
    ASSERT_EQ(f->BAccounts().size(), 2u);
    const int id = f->BAccounts().back().Id;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(SafeCode,'|',SafeNameA,'|',SafeNameL,'|',SafeType,'|',BankId,'|',"
                                    "BAccountType) FROM saf_safes WHERE SafeId=%1")
                         .arg(id)),
              QStringLiteral("٨|SA٠٣ ٨٠٠٠|SA٠٣ ٨٠٠٠|1|3|1"));
    EXPECT_EQ(Link(id), QStringLiteral("40"));
    EXPECT_EQ(f->BGrid->CellText(2, 2), QStringLiteral("SA٠٣ ٨٠٠٠"));

    // Renamed without a new choice: the link stays; another choice replaces it.
    OnAccountDialog(QString(), QStringLiteral("SA99"), 0, 0);
    f->ShowBankAcc(2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SafeNameA FROM saf_safes WHERE SafeId=%1").arg(id)), QStringLiteral("SA99"));
    EXPECT_EQ(Link(id), QStringLiteral("40"));
    OnAccountDialog(QString(), QString(), 0, 41);
    f->ShowBankAcc(2);
    EXPECT_EQ(Link(id), QStringLiteral("41"));

    // Saved without ever choosing one: no link at all, never one to account 0.
    OnAccountDialog(QStringLiteral("9"), QStringLiteral("777"), 1, 0);
    f->BtnAdd->click();
    ASSERT_EQ(f->BAccounts().size(), 3u);
    EXPECT_EQ(Link(f->BAccounts().back().Id), QString());

    // An empty number saves nothing, and says which field is empty.
    const int before = Count(QStringLiteral("saf_safes"));
    Shown.clear();
    OnAccountDialog(QStringLiteral("10"), QString(), 1, 0);
    f->BtnAdd->click();
    EXPECT_EQ(Count(QStringLiteral("saf_safes")), before);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].endsWith(QStringLiteral("\u201d is empty: type it, then save again."))) << Shown[0].toStdString();
}

// A new bank takes no account until it is saved; the account that moved money is never
// deleted, an unused one is; Arabic typed into the bank's fields is stored.
TEST_F(BanksWindowTest, NewBanksAndDeletingAccounts)
{
    auto *f = Open<TBnk_FrmBanks>();
    ASSERT_TRUE(f->DoNew());
    EXPECT_EQ(f->BAccounts().size(), 0u);
    EXPECT_EQ(f->CurrentBankId(), 0);
    f->BtnAdd->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog for a bank not saved yet";

    guitest::typeText(f->EdtCode, QStringLiteral("٤"));
    guitest::typeText(f->EdtNameA, QStringLiteral("البنك الأهلي"));
    guitest::typeText(f->EdtNameL, QStringLiteral("الأهلي"));
    guitest::typeText(f->EdtAddressA, QStringLiteral("جدة"));
    guitest::typeText(f->EdtAddressL, QStringLiteral("جدة ٢"));
    guitest::typeText(f->EdtPhone, QStringLiteral("٠١٢"));
    guitest::typeText(f->EdtFax, QStringLiteral("٠١٣"));
    guitest::typeText(f->EdtEmail, QStringLiteral("بريد"));
    guitest::typeText(f->EdtWeb, QStringLiteral("موقع"));
    Shown.clear();
    ASSERT_TRUE(f->DoSave()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|',NameA,NameL,AddressA,AddressL,Phone,Fax,Email,Web) FROM "
                                    "bnk_banks WHERE Code='٤'")),
              QStringLiteral("البنك الأهلي|الأهلي|جدة|جدة ٢|٠١٢|٠١٣|بريد|موقع"));
    EXPECT_GT(f->CurrentBankId(), 3);
    OnAccountDialog(QStringLiteral("1"), QStringLiteral("111"), 1, 0);
    f->BtnAdd->click();
    ASSERT_EQ(f->BAccounts().size(), 1u);
    const int fresh = f->BAccounts()[0].Id;

    // Back to bank 3: its used account stays.
    f->DoMove(0);
    ASSERT_EQ(f->CurrentBankId(), 3);
    ASSERT_TRUE(TSafesModule::DoTransfare(45005, Safe1, Bank7, M("5"), QString(), Engine.get()));
    const guitest::GridDriver d{f->BGrid};
    d.GoTo(0, 1);
    Shown.clear();
    EXPECT_FALSE(f->BtnDelClick());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("The record is used and cannot be deleted")});
    EXPECT_EQ(Count(QStringLiteral("saf_safes"), QStringLiteral("SafeId=7")), 1);

    f->DoMove(3);
    d.GoTo(0, 1);
    EXPECT_TRUE(f->BtnDelClick());
    EXPECT_EQ(Count(QStringLiteral("saf_safes"), QStringLiteral("SafeId=%1").arg(fresh)), 0);
    EXPECT_EQ(f->BAccounts().size(), 0u);
}

} // namespace
} // namespace safestest

namespace safestest {
namespace {

// Each menu entry of these windows opens its window by class name.
TEST_F(SafesBanksWindowsTest, EachMenuClassNameOpensItsWindow)
{
    RegisterSafesForms();
    RegisterBanksForms();
    const char *const names[] = {"TFrm_Safes", "TBnk_FrmBanks"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
}

// With the server stopped the account dialog says so and stays open; nothing is stored.
TEST_F(BanksWindowTest, AccountSaveWithTheServerStopped)
{
    auto *f = Open<TBnk_FrmBanks>();
    ASSERT_EQ(f->CurrentBankId(), 3);
    bool open = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *d = static_cast<TBnk_FrmBankAcc *>(w);
        guitest::typeText(d->EdtCode, QStringLiteral("٥"));
        guitest::typeText(d->EdtNo, QStringLiteral("حساب ٥٥"));
        ServerDown();
        d->BtnSave->click();
        open = d->isVisible();
        EXPECT_EQ(d->EdtNo->text(), QStringLiteral("حساب ٥٥"));
        d->BtnCancel->click();
    });
    f->BtnAdd->click();
    EXPECT_TRUE(open);
    ASSERT_EQ(Shown.size(), 1) << Shown.join('|').toStdString();
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive) ||
                Shown[0].contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        << Shown[0].toStdString();
    ServerBack();
    EXPECT_EQ(Count(QStringLiteral("saf_safes"), QStringLiteral("SafeCode='٥'")), 0);
    EXPECT_EQ(f->BAccounts().size(), 1u);
}

} // namespace
} // namespace safestest
