// The account links window: a kind's items linked to accounts (saved as typed), the kind's
// default account, the check of unlinked items and the branch controls.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "EntryTestDb.h"
#include "support/TestDb.h"
#include "accounts/AccForward.h"
#include "accounts/AccLinks.h"
#include "accounts/forms/FrmAccLink.h"
#include "appcore/AppBaseHelper.h"
#include "controls/grid/VStringGrid.h"

namespace acctest {
namespace {

// Drives the account links form by clicks, key presses and direct calls, then reads the tables to
// see what was stored. SetUp writes the accounts and safes first; a test then opens the form,
// chooses a kind and works on its grid or its default account. The form under test is kept in F,
// which the helpers use, so Open has to come before them. Messages the form shows are read from
// Shown, which tests clear before the step they check.
class AccLinkWindowTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        EntryDbTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so it has to be
        // asked for here before Helper and the database are used.
        if (HasFatalFailure())
            return;
        Helper->LoadDbStrings();
        // The registry of kinds is global and outlives a single test, so the safes' kind is
        // registered only when it is not there yet.
        if (!FindKind(QStringLiteral("Safes")))
            RegisterSafesLink();
        // Two leaves with whole-number codes, and three safes of branch 1.
        Cash = AddRow(QStringLiteral("1101"), QStringLiteral("0101006"), 3, 0, 0, QStringLiteral("Cash"));
        Bank = AddRow(QStringLiteral("1102"), QStringLiteral("0101007"), 3, 0, 0, QStringLiteral("Bank"));
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO saf_safes (SafeId, SafeCode, SafeNameA, SafeNameL, SafeType, "
                                      "BranchId) VALUES (1, '1', 'الصندوق', 'Main safe', 0, 1), "
                                      "(2, '2', 'صندوق 2', 'Second safe', 0, 1), (3, '3', 'صندوق 3', 'Third safe', 0, 1)")),
                  3);
    }
    void TearDown() override
    {
        // The form goes before the base takes down what the form was working with. F is a
        // QPointer: if a test never opened the form or has deleted it already, it is null and the
        // delete does nothing.
        delete F;
        EntryDbTest::TearDown();
    }
    // Looks a kind up by its Latin name, whatever the working language is. The registry keeps
    // ownership of the result; null means no such kind.
    static TAccLinkType *FindKind(const QString &Name)
    {
        for (const auto &k : AccLinkTypes())
            if (k->LinkNames.AL[loLatin] == Name)
                return k.get();
        return nullptr;
    }
    void Open()
    {
        // F is overwritten without deleting the form it held, so a test that opens a second form
        // has to delete the first one itself.
        F = MakeForm<TAdmin_FrmAccLink>();
        F->show();
    }
    void Choose(const QString &KindName)
    {
        // The name has to be in the language the form was opened in, because the combo box is
        // searched by its shown text.
        const int i = F->CmbLinkTypes->findText(KindName);
        ASSERT_GE(i, 0) << KindName.toStdString();
        F->CmbLinkTypes->setCurrentIndex(i);
        // Setting the index from code does not send the signal Qt keeps for a user's choice, so
        // the handler is called directly. This also reads the kind again when it was already the
        // current one.
        F->KindChosen();
    }
    // Types Code into the code editor of a grid row and leaves it, as the user does.
    void Type(int Row, const QString &Code)
    {
        // The order matters: the focus, column and row have to be set before editor mode, which
        // shows the editor for the current cell. Row counts the header as 0, so the first item is
        // row 1.
        TCustomVStringGrid *g = F->Grid1;
        g->setFocus();
        g->SetCol(TAdmin_FrmAccLink::gcCode);
        g->SetRow(Row);
        g->SetEditorMode(true);
        ASSERT_TRUE(F->EdtAccCode->isVisible()) << "no editor on row " << Row;
        // The old text is removed first, so an empty Code really leaves the editor empty. Return
        // then commits it.
        F->EdtAccCode->selectAll();
        F->EdtAccCode->del();
        QTest::keyClicks(F->EdtAccCode, Code);
        QTest::keyClick(F->EdtAccCode, Qt::Key_Return);
    }
    QString LinkOf(int SafeId)
    {
        // Gives "account/branch", such as "5/1" for account 5 in branch 1, and an empty text when
        // the safe has no link row.
        return Scalar(QStringLiteral("SELECT CONCAT(AccountId, '/', BranchId) FROM admn_acc_safe WHERE SafeId=%1")
                          .arg(SafeId));
    }
    QString SettingRow(const QString &Name)
    {
        // Reads the table itself and not the helper's loaded settings, so a test can tell what was
        // stored from what was read again.
        return Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='%1'").arg(Name));
    }

    quint32 Cash = 0, Bank = 0;
    QPointer<TAdmin_FrmAccLink> F;
};

TEST_F(AccLinkWindowTest, TypedCodesAreSavedAtOnceAndAClearedCodeDeletesTheLink)
{
    Open();
    ASSERT_TRUE(F->CmbBranches->isVisible());
    EXPECT_EQ(F->BranchId(), 1);
    Choose(QStringLiteral("Safes"));
    // A kind without default-account settings.
    EXPECT_FALSE(F->ChkDefault->isEnabled());
    EXPECT_FALSE(F->ChkDefault->isChecked());
    EXPECT_FALSE(F->SaveDefault());
    // Names of default-account settings contain a "$", as in "CUST/1$0", so a count of 0 shows
    // that the refused save wrote nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_settings WHERE SettingName LIKE '%$%'")),
              QStringLiteral("0"));

    // Three safes and the header row.
    ASSERT_EQ(F->Grid1->RowCount(), 4);
    EXPECT_EQ(F->Grid1->CellText(TAdmin_FrmAccLink::gcItem, 1), QStringLiteral("Main safe"));
    Type(1, QStringLiteral("1101"));
    EXPECT_EQ(LinkOf(1), QStringLiteral("%1/1").arg(Cash));
    EXPECT_EQ(F->Grid1->CellText(TAdmin_FrmAccLink::gcName, 1), QStringLiteral("Cash"));
    Type(1, QStringLiteral("1102"));
    EXPECT_EQ(LinkOf(1), QStringLiteral("%1/1").arg(Bank)) << "a linked item's row is updated";

    // A code of no leaf is refused: the editor stays, nothing changes.
    Type(2, QStringLiteral("9999"));
    EXPECT_TRUE(F->EdtAccCode->isVisible());
    // The direct call has to refuse the code as well, so the check does not depend on typing.
    EXPECT_FALSE(F->SetRowCode(2, QStringLiteral("9999")));
    EXPECT_EQ(LinkOf(2), QString());
    // The refused code left the editor open; it is closed here before the test moves to another
    // row.
    F->Grid1->SetEditorMode(false);

    // The code editor takes whole numbers only: Arabic letters typed go nowhere.
    F->Grid1->SetRow(3);
    F->Grid1->SetEditorMode(true);
    ASSERT_TRUE(F->EdtAccCode->isVisible());
    F->EdtAccCode->clear();
    guitest::typeText(F->EdtAccCode, QStringLiteral("حساب"));
    EXPECT_TRUE(F->EdtAccCode->text().isEmpty());
    F->Grid1->SetEditorMode(false);

    // Clearing the code deletes the link row.
    Type(1, QString());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_acc_safe WHERE SafeId=1")), QStringLiteral("0"));
    EXPECT_TRUE(F->Grid1->CellText(TAdmin_FrmAccLink::gcCode, 1).isEmpty());
}

TEST_F(AccLinkWindowTest, ApplyToAllLinksEveryItemToTheCurrentRowsAccount)
{
    Open();
    Choose(QStringLiteral("Safes"));
    // A row without account does nothing.
    F->Grid1->SetRow(1);
    EXPECT_FALSE(F->ApplyToAll());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_acc_safe")), QStringLiteral("0"));

    ASSERT_TRUE(F->SetRowCode(2, QStringLiteral("1101")));
    F->Grid1->SetRow(2);
    // Row 2 is the current row, so its account, Cash, goes to safes 1 and 3 as well, although
    // neither had a link row before.
    F->MnuApplyAll->trigger();
    for (int safe : {1, 2, 3})
        EXPECT_EQ(LinkOf(safe), QStringLiteral("%1/1").arg(Cash)) << safe;
    // Read again, the window shows the links.
    F->KindChosen();
    EXPECT_EQ(F->Grid1->CellText(TAdmin_FrmAccLink::gcCode, 3), QStringLiteral("1101"));
}

TEST_F(AccLinkWindowTest, TheDefaultAccountIsSavedAndUntickingKeepsIt)
{
    Open();
    Choose(QStringLiteral("Customers"));
    // The prefix is the kind's key, a slash, the branch and "$"; a digit from 0 to 4 then names
    // the single setting.
    EXPECT_EQ(F->SettingPrefix(), QStringLiteral("CUST/1$"));
    ASSERT_TRUE(F->ChkDefault->isEnabled());
    EXPECT_FALSE(F->GrpDefault->isVisible());
    F->ChkDefault->click();
    EXPECT_TRUE(F->GrpDefault->isVisible() && F->GrpDefault->isEnabled());

    // The tree dialog's choice becomes the default; "add under" is then chosen by hand.
    F->SetDefaultAccount(Cash, QStringLiteral("1101"), QStringLiteral("Cash"));
    EXPECT_TRUE(F->RbUseAcc->isChecked());
    // Taking an account selects "use this account", so "add under" has to be clicked after it or
    // the choice would be lost.
    F->RbAddSub->click();
    F->BtnSaveDef->click();
    // In order: 0 is whether the default is on, 1 the account's id, 2 its code, 3 its name and 4
    // the mode, where 2 adds a sub-account and 1 uses the account itself.
    const QStringList expected{QStringLiteral("1"), QString::number(Cash), QStringLiteral("1101"),
                               QStringLiteral("Cash"), QStringLiteral("2")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SettingRow(QStringLiteral("CUST/1$%1").arg(i)), expected[i]) << i;
    EXPECT_EQ(Helper->SettingValue(QStringLiteral("CUST/1$4")), QStringLiteral("2")) << "the settings were read again";

    // Unticking hides and disables the group; the stored default stays.
    F->ChkDefault->click();
    EXPECT_FALSE(F->GrpDefault->isVisible() || F->GrpDefault->isEnabled());
    EXPECT_EQ(SettingRow(QStringLiteral("CUST/1$0")), QStringLiteral("1"));

    // Choosing the kind again shows what is stored.
    Choose(QStringLiteral("Sales"));
    // Sales has no default account, so the fields are emptied. What Customers shows afterwards
    // must therefore come from the stored settings and not from leftovers in the window.
    EXPECT_FALSE(F->ChkDefault->isEnabled());
    EXPECT_TRUE(F->EdtDefCode->text().isEmpty());
    Choose(QStringLiteral("Customers"));
    EXPECT_TRUE(F->ChkDefault->isChecked());
    EXPECT_EQ(F->DefAccId(), Cash);
    EXPECT_EQ(F->EdtDefName->text(), QStringLiteral("Cash"));
    EXPECT_TRUE(F->RbAddSub->isChecked());
}

TEST_F(AccLinkWindowTest, TheCheckNamesTheItemsNotLinkedToALeaf)
{
    Open();
    Choose(QStringLiteral("Safes"));
    ASSERT_TRUE(F->SetRowCode(1, QStringLiteral("1101")));
    ASSERT_TRUE(F->SetRowCode(3, QStringLiteral("1101")));
    // Safe 3's account becomes a main account after it was linked.
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET SubCount=1 WHERE AccountId=%1").arg(Cash)), 1);
    Shown.clear();
    F->BtnCheck->click();
    ASSERT_EQ(Shown.size(), 1);
    // Safes 1 and 3 share the account that has just become a main account, so both are named along
    // with safe 2, which has no link. The message has one name per line.
    EXPECT_EQ(Shown[0], QStringLiteral("Main safe\nSecond safe\nThird safe"));
    // With Cash a leaf again, the two existing links count once more and only safe 2 remains.
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET SubCount=0 WHERE AccountId=%1").arg(Cash)), 1);
    Shown.clear();
    EXPECT_EQ(F->CheckLinks(), QStringList{QStringLiteral("Second safe")});
}

TEST_F(AccLinkWindowTest, WithoutBranchEntriesTheBranchControlsAreHidden)
{
    // The branches are removed before the form is opened, so it starts with none to offer and
    // answers branch 0.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_branches")), 1);
    Open();
    EXPECT_FALSE(F->CmbBranches->isVisible());
    EXPECT_FALSE(F->LblBranch->isVisible());
    EXPECT_EQ(F->BranchId(), 0);
}

TEST_F(AccLinkWindowTest, TheAccountTreeFillsTheEditorOrTheDefault)
{
    // Gets one entry for each time the tree is opened, so its length counts the calls and its
    // values show whether main accounts were allowed.
    QList<bool> folders;
    // Stands in for the tree dialog and answers at once with the account Bank, without any window.
    ScopedHook<TSelectTreeAccount> tree(
        FSelectTreeAccount, [&](bool AllowStocks, bool AllowFolders, bool AllowSystem, const TSelTreeAccountCallBack &CallBack) {
            EXPECT_FALSE(AllowStocks || AllowSystem);
            folders << AllowFolders;
            bool keep = false;
            CallBack(Bank, QStringLiteral("1102"), QStringLiteral("Bank"), keep);
        });
    Open();
    Choose(QStringLiteral("Safes"));
    // F2 does nothing while no code is being typed.
    F->DoFindBasic();
    EXPECT_TRUE(folders.isEmpty());
    F->Grid1->setFocus();
    F->Grid1->SetCol(TAdmin_FrmAccLink::gcCode);
    F->Grid1->SetRow(2);
    F->Grid1->SetEditorMode(true);
    ASSERT_TRUE(F->EdtAccCode->isVisible());
    F->DoFindBasic();
    // For an item's link the tree must not offer main accounts, so AllowFolders is false. The
    // choice only fills the editor; the link is saved by the Return key below.
    EXPECT_EQ(folders, QList<bool>{false});
    EXPECT_EQ(F->EdtAccCode->text(), QStringLiteral("1102"));
    QTest::keyClick(F->EdtAccCode, Qt::Key_Return);
    EXPECT_EQ(LinkOf(2), QStringLiteral("%1/1").arg(Bank));

    // "...": a main account is allowed when the new items get sub-accounts under it.
    Choose(QStringLiteral("Customers"));
    F->ChkDefault->setChecked(true);
    F->RbAddSub->setChecked(true);
    F->BtnDefAcc->click();
    EXPECT_EQ(folders, (QList<bool>{false, true}));
    EXPECT_EQ(F->DefAccId(), Bank);
    EXPECT_EQ(F->EdtDefCode->text(), QStringLiteral("1102"));
    // Taking an account from the tree selects "use this account" again, even though "add under"
    // was set when the button was clicked.
    EXPECT_TRUE(F->RbUseAcc->isChecked());
}

TEST_F(AccLinkWindowTest, WithTheServerStoppedASaveFailsAndIsTold)
{
    Open();
    Choose(QStringLiteral("Safes"));
    // The id is read while the connection still works, because the KILL below needs it.
    const QString id = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    // Changing the port does not touch the open connection; it makes a new attempt to connect fail
    // once the old connection has been killed from a second engine.
    Engine->SetPort(1);
    auto killer = testdb::serverEngine();
    killer->Connect();
    ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
    Shown.clear();
    EXPECT_FALSE(F->SetRowCode(1, QStringLiteral("1101")));
    EXPECT_FALSE(Shown.isEmpty()) << "the failure is told";
    EXPECT_TRUE(F->Grid1->CellText(TAdmin_FrmAccLink::gcCode, 1).isEmpty()) << "the row keeps what is stored";
    // Opened without a server, the window lists nothing.
    QPointer<TAdmin_FrmAccLink> g(MakeForm<TAdmin_FrmAccLink>());
    // The kinds come from the registry and not from the server, so the combo box is as full as in
    // the first form; only the items are missing.
    EXPECT_EQ(g->CmbLinkTypes->count(), F->CmbLinkTypes->count());
    g->CmbLinkTypes->setCurrentIndex(g->CmbLinkTypes->findText(QStringLiteral("Safes")));
    g->KindChosen();
    EXPECT_TRUE(g->Links().empty());
    delete g;
    // The port is put back so that later work of the fixture can reach the server again.
    Engine->SetPort(testdb::port());
}

TEST_F(AccLinkWindowTest, TheLinksInBothLanguages)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA='الصندوق الرئيسي' WHERE AccountId=%1").arg(Cash)), 1);
    for (TLangOption lang : {loLatin, loArabic}) {
        // The language is set in the helper and in WorkLang, and the strings are loaded again,
        // before the form is opened, because the kind names and item names it shows depend on
        // them.
        Helper->SetLang(lang);
        ScopedHook<TLangOption> work(WorkLang, lang);
        Helper->LoadDbStrings();
        Open();
        Choose(lang == loLatin ? QStringLiteral("Safes") : QStringLiteral("الخزائن"));
        // In the second round the safe already has this account from the first one, and entering
        // the same code again still has to answer true.
        ASSERT_TRUE(F->SetRowCode(1, QStringLiteral("1101")));
        EXPECT_EQ(F->Grid1->CellText(TAdmin_FrmAccLink::gcItem, 1),
                  lang == loLatin ? QStringLiteral("Main safe") : QStringLiteral("الصندوق"));
        F->resize(760, 420);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(F, lang == loLatin ? QStringLiteral("account-links-en") : QStringLiteral("account-links-ar"));
        // Each round opens its own form, and Open would overwrite F without deleting this one.
        delete F;
    }
    // No scoped hook covers the helper's language, so it is set back by hand.
    Helper->SetLang(loLatin);
}

} // namespace
} // namespace acctest
