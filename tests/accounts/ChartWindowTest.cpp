// The chart of accounts window: its commands on the chart in memory, the context menu, the
// tree levels, the search, the question on closing and the save.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "EntryTestDb.h"
#include "support/TestDb.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/forms/FrmDalil.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/masterdata/MasterForms.h"
#include "documents/DocHelper.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportCore.h"
#include "reportengine/ReportModel.h"

namespace acctest {
namespace {

// Drives a real chart window on a test database. SetUp adds to the base fixture's chart the ledger
// lines that make B a used account, a test calls Open and then works through F, and TearDown
// removes the window before the database goes. Expectations on Node read the chart in memory,
// while Name and Scalar read what was stored, so an edit shows up in the second pair only after a
// save.
class ChartWindowTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        EntryDbTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked for here before any SQL is run.
        if (HasFatalFailure())
            return;
        Helper->LoadDbStrings();
        // B has a ledger line: the window's opening marks it used.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, Deleted) VALUES "
                                      "(5, 101, 1, 46030, 0)")),
                  1);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, IsForegin, CurrencyId, "
                                      "Factor, DocId) VALUES (7, 2, 0, 1, 1, 5)")),
                  1);
        // The two lines of an entry balance: -100 on B and 100 on the child of Parent. Both
        // accounts therefore count as used in every test of this fixture.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, Discrip, ValueL, OrderIdx, "
                                      "DocId) VALUES (7, %1, 'x', -100, 0, 5), (7, %2, 'y', 100, 1, 5)")
                           .arg(QString::number(B), QString::number(Parent + 1))),
                  2);
    }
    void TearDown() override
    {
        // F is null when a test never opened the window or has already deleted it. Reloading the
        // tree drops unsaved edits, so close() raises no question, and the window is gone before
        // the base class takes the database down.
        if (F) {
            F->LoadTree(); // nothing left to ask about
            F->close();
            delete F;
        }
        EntryDbTest::TearDown();
    }
    // Rights is a set of bits. The tests that leave one out show three of them: without 2 nothing
    // is added, without 4 nothing is saved, without 16 nothing is printed.
    void Open(int Rights = 1 | 2 | 4 | 8 | 16)
    {
        F = MakeForm<TAcc_FrmDalil>();
        F->SetPremissions(Rights);
        F->show();
        F->activateWindow();
        // Typing and the focus checks need an active window. A failed ASSERT here leaves only
        // Open, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(F.data()));
    }
    // Looks the account up afresh on each call, because adding, moving and deleting change the
    // tree. The result is null for an id the chart in memory no longer holds.
    TDalilNode *Node(quint32 Id) { return F->Dalil().FindById(Id); }
    void Focus(quint32 Id)
    {
        ASSERT_NE(Node(Id), nullptr) << Id;
        F->SelectNode(Node(Id));
    }
    QStringList Listed()
    {
        QStringList out;
        for (int i = 0; i < F->LstAccName->count(); ++i)
            out << F->LstAccName->item(i)->text();
        return out;
    }
    // Lang is the last letter of the column name, 'L' for AccountNameL or 'A' for AccountNameA.
    // The value comes from the database, so it proves a save and not just an edit.
    QString Name(quint32 Id, char Lang)
    {
        return Scalar(QStringLiteral("SELECT AccountName%1 FROM acc_dalil WHERE AccountId=%2")
                          .arg(QString(QLatin1Char(Lang)), QString::number(Id)));
    }

    // A QPointer turns null by itself when the window is deleted, which is what lets TearDown test
    // it after a test that deletes its own window.
    QPointer<TAcc_FrmDalil> F;
};

TEST_F(ChartWindowTest, TheContextMenuFollowsTheFocusedAccount)
{
    Open();
    ASSERT_TRUE(Node(B)->IsUsed());
    // The ids of these two accounts are not constants of the fixture, so they are found through
    // the tree: the first top account, and the parent of A.
    const quint32 top = F->Dalil().Top(0)->Item.Id;
    const quint32 main = Node(A)->Parent()->Item.Id; // 0101, a normal account with children
    const struct {
        quint32 Id;
        bool Add, Del, Modify;
    } cases[] = {
        {B, false, false, false},   // a used normal leaf: only save, reload, print, cancel
        {A, true, true, true},      // an unused normal leaf
        {main, true, false, false}, // a normal account with children
        {Sys, true, false, false},  // a structure account below the top
        {top, true, false, false},  // a top-level normal account with children
    };
    for (const auto &c : cases) {
        Focus(c.Id);
        // The menu is never popped up. The update is called directly and the flags are read from
        // the actions, which hold them whether or not a menu is on screen.
        F->UpdatePopupMenu();
        EXPECT_EQ(F->Acc_Add->isVisible(), c.Add) << c.Id;
        EXPECT_EQ(F->Acc_Del->isVisible(), c.Del) << c.Id;
        EXPECT_EQ(F->Acc_Modify->isVisible(), c.Modify) << c.Id;
        for (QAction *a : {F->DalilSave, F->N3, F->DalilLoad, F->MnuPrint, F->N2})
            EXPECT_TRUE(a->isVisible() && a->isEnabled()) << a->objectName().toStdString();
        EXPECT_FALSE(F->N1->isVisible());
    }
}

TEST_F(ChartWindowTest, LevelsHideAndShowDownToTheTopAndUpToTheDeepest)
{
    Open();
    // Levels count from 0: the top account is 0, Parent is 1 and A is 2.
    EXPECT_EQ(F->MaxLevel, 2);
    // Five calls are more than the two levels there are, so the surplus ones prove that the level
    // stops at 0 instead of going negative.
    for (int i = 0; i < 5; ++i)
        F->HideLevel();
    EXPECT_EQ(F->TreeLevel, 0);
    for (TDalilNode *n : F->Dalil().AllNodes())
        EXPECT_EQ(F->ItemOf(n)->isHidden(), n->Level() > 0) << n->Item.Code.toStdString();
    // One step from 0 to 1 brings back Parent, on level 1, and leaves A, on level 2, hidden.
    F->ShowLevel();
    EXPECT_FALSE(F->ItemOf(Node(Parent))->isHidden());
    EXPECT_TRUE(F->ItemOf(Node(A))->isHidden());
    for (int i = 0; i < 5; ++i)
        F->ShowLevel();
    EXPECT_EQ(F->TreeLevel, 2);
    EXPECT_FALSE(F->ItemOf(Node(A))->isHidden());
    EXPECT_TRUE(F->ItemOf(Node(A))->parent()->isExpanded());
}

TEST_F(ChartWindowTest, TheNameSearchFollowsTheSettingAndTheCodeSearchIsExact)
{
    // Names of the chart in the window's language (Latin): "Cash box", "Petty cash", "Bank".
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameL='Cash box' WHERE AccountId=%1").arg(A)), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameL='Petty CASH' WHERE AccountId=%1").arg(C)), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameL='Bank' WHERE AccountId=%1").arg(D)), 1);
    Open();
    // Setting "2" finds the text anywhere in a name, so "Petty CASH" is listed too. With "0" and
    // "1" only the name that begins with it is found. Typing "cAsh" shows that case does not
    // matter.
    const struct {
        const char *Setting;
        QStringList Found;
    } cases[] = {{"2", {QStringLiteral("Cash box"), QStringLiteral("Petty CASH")}},
                 {"0", {QStringLiteral("Cash box")}},
                 {"1", {QStringLiteral("Cash box")}}};
    for (const auto &c : cases) {
        // The setting is changed while the window is open, so it has to take effect on the next
        // search without reopening.
        SetSetting(QStringLiteral("AccNameSrcType"), QLatin1String(c.Setting));
        F->EdtAccName->clear();
        QTest::keyClicks(F->EdtAccName, QStringLiteral("cAsh"));
        EXPECT_EQ(Listed(), c.Found) << "AccNameSrcType " << c.Setting;
    }
    // Clicking a listed name focuses its account.
    SetSetting(QStringLiteral("AccNameSrcType"), QStringLiteral("2"));
    F->EdtAccName->clear();
    QTest::keyClicks(F->EdtAccName, QStringLiteral("petty"));
    ASSERT_EQ(F->LstAccName->count(), 1);
    // The item's rectangle is in viewport coordinates, so the click must be sent to the viewport
    // and not to the list itself.
    const QRect r = F->LstAccName->visualItemRect(F->LstAccName->item(0));
    QTest::mouseClick(F->LstAccName->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(F->CurrentNode(), Node(C));

    // The code must match whole: "C" finds C, not "P1" nor a code beginning with it.
    QTest::keyClicks(F->EdtAccCode, QStringLiteral("P"));
    EXPECT_EQ(F->CurrentNode(), Node(Parent));
    EXPECT_TRUE(F->ItemOf(Node(Parent))->parent()->isExpanded());
    F->EdtAccCode->clear();
    QTest::keyClicks(F->EdtAccCode, QStringLiteral("Q"));
    EXPECT_EQ(F->CurrentNode(), Node(Parent)) << "no account has the code: the focus stays";
}

TEST_F(ChartWindowTest, RenamingInTheTreeAsksOnClosingAndYesStoresTheName)
{
    Open();
    Focus(A);
    // DoModify opens the tree's in-place editor, which is an ordinary QLineEdit below the tree and
    // can be found as its child.
    ASSERT_TRUE(F->DoModify());
    auto *editor = F->Tree1->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Cash on hand"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over queued
    // The window works in Latin here, so the tree's editor writes the Latin name, and the side
    // panel has to follow it.
    EXPECT_EQ(Node(A)->Item.AccName.AL[loLatin], QStringLiteral("Cash on hand"));
    EXPECT_EQ(F->Edt_NameL->text(), QStringLiteral("Cash on hand"));

    // Arabic typed into the side panel's Arabic name.
    F->Edt_NameA->setFocus();
    F->Edt_NameA->selectAll();
    guitest::typeText(F->Edt_NameA, QStringLiteral("النقدية بالصندوق"));
    EXPECT_EQ(Node(A)->Item.AccName.AL[loArabic], QStringLiteral("النقدية بالصندوق"));

    // Cancel keeps the window; Yes saves and closes.
    QList<TMsgBoxButton> answers{msbCancel, msbYes};
    ScopedHook<TMsgBox> answer(MsgBoxHookSlot(), [&](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                     TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        Shown << Msg;
        return answers.isEmpty() ? msbOk : answers.takeFirst();
    });
    F->close();
    EXPECT_TRUE(F->isVisible());
    F->close();
    EXPECT_FALSE(F->isVisible());
    ASSERT_GE(Shown.size(), 3);
    EXPECT_EQ(Shown[0], Helper->GlobalTexts_(QStringLiteral("SaveMsg")));
    EXPECT_EQ(Shown[2], QStringLiteral("Saved"));
    // Both languages are read back from the database, since the tree edit and the side panel edit
    // must go into the same save.
    EXPECT_EQ(Name(A, 'L'), QStringLiteral("Cash on hand"));
    EXPECT_EQ(Name(A, 'A'), QStringLiteral("النقدية بالصندوق"));
}

TEST_F(ChartWindowTest, ArabicTypedIntoEveryTextFieldIsKept)
{
    Open();
    Focus(A);
    // The tree's own name editor (the window works in Latin: the Latin name is typed).
    ASSERT_TRUE(F->DoModify());
    auto *editor = F->Tree1->findChild<QLineEdit *>();
    ASSERT_TRUE(editor && editor->isVisible());
    editor->selectAll();
    // The old name is deleted first, so the text compared below is only what was typed.
    editor->del();
    guitest::typeText(editor, QStringLiteral("صندوق المبيعات"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Node(A)->Item.AccName.AL[loLatin], QStringLiteral("صندوق المبيعات"));
    // The side panel's Latin name and code.
    const struct {
        // The texts are UTF-8 literals and need fromUtf8 when typed; reading them as Latin-1 would
        // garble the Arabic.
        QLineEdit *Edit;
        const char *Text;
    } fields[] = {{F->Edt_NameL, "اسم لاتيني"}, {F->Edt_Code, "ح١٢"}};
    for (const auto &f : fields) {
        f.Edit->setFocus();
        f.Edit->selectAll();
        f.Edit->del();
        guitest::typeText(f.Edit, QString::fromUtf8(f.Text));
        // Leaving the field with Tab makes the window take the code, as the test of a taken code
        // also relies on.
        QTest::keyClick(f.Edit, Qt::Key_Tab);
    }
    EXPECT_EQ(Node(A)->Item.AccName.AL[loLatin], QStringLiteral("اسم لاتيني"));
    // The Arabic digits stay as typed and are not turned into 0-9, and the search below must find
    // the code in the same form.
    EXPECT_EQ(Node(A)->Item.Code, QStringLiteral("ح١٢"));
    EXPECT_EQ(F->Tree1->currentItem()->text(0), QStringLiteral("اسم لاتيني"));
    // The code search finds the Arabic code.
    Focus(B);
    // The focus was put on B first, so finding A proves that the search moved it.
    guitest::typeText(F->EdtAccCode, QStringLiteral("ح١٢"));
    EXPECT_EQ(F->CurrentNode(), Node(A));
}

TEST_F(ChartWindowTest, AddingTakesTheChosenDigitsAndStopsAtTheLargestCount)
{
    Open();
    // Under an unused leaf the digits are asked; the value chosen is taken.
    int asked = 0;
    // Stands in for the question about the number of digits: the answer goes back through Digits,
    // and true means it was accepted. The counter shows when the question is left out.
    F->AskCodeLen = [&](TDalilNode *, int &Digits) {
        ++asked;
        Digits = 3;
        return true;
    };
    Focus(A);
    ASSERT_TRUE(F->DoAdd());
    EXPECT_EQ(asked, 1);
    TDalilNode *n = F->CurrentNode();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Parent(), Node(A));
    // A has the order code 0101001, and three digits for its first child add 001, giving
    // 0101001001. The account code is built the same way from A's own code: A plus 001.
    EXPECT_EQ(n->Item.OrdCode, QStringLiteral("0101001001"));
    EXPECT_EQ(n->Item.Code, QStringLiteral("A001"));
    EXPECT_EQ(F->Tree1->currentItem()->text(0), QStringLiteral("New account"));
    // The name is open for typing.
    auto *editor = F->Tree1->findChild<QLineEdit *>();
    ASSERT_TRUE(editor && editor->isVisible());
    // Escape closes the name editor, so it does not stay open during the next commands.
    QTest::keyClick(editor, Qt::Key_Escape);

    // Under a used leaf nothing is added, and nothing is asked.
    Focus(B);
    EXPECT_FALSE(F->DoAdd());
    EXPECT_EQ(asked, 1);

    // Several at once: one child per non-empty line.
    F->AskNames = [](QStringList &Names) {
        Names = {QStringLiteral("صندوق ١"), QString(), QStringLiteral("Box 2")};
        return true;
    };
    Focus(A);
    ASSERT_TRUE(F->DoAddSeveral());
    ASSERT_EQ(Node(A)->ChildCount(), 3);
    EXPECT_EQ(Node(A)->Child(1)->Item.AccName.AL[loArabic], QStringLiteral("صندوق ١"));
    EXPECT_EQ(Node(A)->Child(2)->Item.OrdCode, QStringLiteral("0101001003"));

    // A branch of one digit takes 9 children; the tenth is refused with "AccMaxCount".
    F->AskCodeLen = [](TDalilNode *, int &Digits) {
        Digits = 1;
        return true;
    };
    // One digit numbers the children 1 to 9. C is focused again in each pass because adding moves
    // the focus to the new account, and the next one would otherwise go under that.
    for (int i = 0; i < 9; ++i) {
        Focus(C);
        ASSERT_TRUE(F->DoAdd()) << i;
    }
    Focus(C);
    // Earlier messages are dropped so that the refusal must be the only one.
    Shown.clear();
    EXPECT_FALSE(F->DoAdd());
    EXPECT_EQ(Node(C)->ChildCount(), 9);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("No account can be added"))) << Shown[0].toStdString();

    // Without the add right nothing is added.
    F->SetPremissions(1 | 4 | 8 | 16);
    Focus(D);
    EXPECT_FALSE(F->DoAdd());
    EXPECT_FALSE(F->DoAddSeveral());
}

TEST_F(ChartWindowTest, ACodeTakenByAnotherAccountIsRefused)
{
    Open();
    Focus(A);
    F->Edt_Code->setFocus();
    F->Edt_Code->selectAll();
    QTest::keyClicks(F->Edt_Code, QStringLiteral("B"));
    // The code is checked when the field is left. On a refusal the account keeps its code, the
    // field shows that code again and the focus returns to it, so the user can type at once.
    QTest::keyClick(F->Edt_Code, Qt::Key_Tab);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], QStringLiteral("Account Code Exists"));
    EXPECT_EQ(Node(A)->Item.Code, QStringLiteral("A"));
    EXPECT_EQ(F->Edt_Code->text(), QStringLiteral("A"));
    EXPECT_TRUE(F->Edt_Code->hasFocus());

    // A free code goes through the same steps, is stored in the account and marks it as changed
    // for the next save.
    F->Edt_Code->selectAll();
    QTest::keyClicks(F->Edt_Code, QStringLiteral("A9"));
    QTest::keyClick(F->Edt_Code, Qt::Key_Tab);
    EXPECT_EQ(Node(A)->Item.Code, QStringLiteral("A9"));
    EXPECT_TRUE(Node(A)->Item.Modified);
}

TEST_F(ChartWindowTest, ACurrencyUsedInForeignEntriesStays)
{
    // The currencies must be registered before Open, because the dollar is looked up in the
    // window's list below.
    registerMasterData(); // the currencies
    // C has a line of an entry in dollars.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocDate, Deleted) VALUES "
                                  "(6, 101, 1, 46030, 0)")),
              1);
    // IsForegin is 1 and the currency is 3, the same id the test later tries to give to C. The
    // entry has lines on C and D but none on E.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId, IsForegin, CurrencyId, Factor, "
                                  "DocId) VALUES (8, 2, 1, 3, 3.75, 6)")),
              1);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_entry_det (EntryId, AccountId, Discrip, ValueL, OrderIdx, DocId) "
                                  "VALUES (8, %1, 'x', -10, 0, 6), (8, %2, 'y', 10, 1, 6)")
                       .arg(QString::number(C), QString::number(D))),
              2);
    Open();
    const int dollar = F->CmbCurrency->findData(3);
    ASSERT_GE(dollar, 0);
    // C is bound by the foreign entry and must keep its currency; E has no line in it and serves
    // as the counter-example that accepts the change.
    for (quint32 acc : {C, E}) {
        Focus(acc);
        const quint32 before = Node(acc)->Item.CurrencyId;
        Shown.clear();
        F->CmbCurrency->setCurrentIndex(dollar);
        // Qt emits activated only when a user picks an item, not on setCurrentIndex, so the test
        // sends it by hand.
        emit F->CmbCurrency->activated(dollar);
        if (acc == C) {
            ASSERT_EQ(Shown.size(), 1);
            EXPECT_EQ(Shown[0], QStringLiteral("This account is used in entries with foreign currency"));
            EXPECT_EQ(Node(acc)->Item.CurrencyId, before);
            EXPECT_EQ(F->CmbCurrency->currentIndex(), F->CmbCurrency->findData(before)) << "the old one is shown again";
        } else {
            EXPECT_TRUE(Shown.isEmpty());
            EXPECT_EQ(Node(acc)->Item.CurrencyId, 3u);
            EXPECT_TRUE(Node(acc)->Item.Modified);
        }
    }
}

TEST_F(ChartWindowTest, MovingNeedsTheMoveButtonAndReleasesIt)
{
    Open();
    // E goes under the main account P; D, after it, keeps its place.
    EXPECT_FALSE(F->DoMove(Node(E), Node(Parent), dpOnto));
    // The tree asks the window before a drag and a drop.
    EXPECT_FALSE(F->Tree1->CanDragItem(F->ItemOf(Node(C))));
    EXPECT_FALSE(F->Tree1->CanDropItem(F->ItemOf(Node(C)), F->ItemOf(Node(Parent)), dpOnto));
    F->BtnMove->setChecked(true);
    EXPECT_TRUE(F->Tree1->CanDragItem(F->ItemOf(Node(C))));
    EXPECT_FALSE(F->Tree1->CanDragItem(F->ItemOf(Node(Parent)))) << "level 1 stays";
    EXPECT_TRUE(F->Tree1->CanDropItem(F->ItemOf(Node(C)), F->ItemOf(Node(Parent)), dpOnto));
    // The drop position by the quarter of the target row.
    F->ExpandAll();
    // The tree is expanded first because a row inside a collapsed branch has no rectangle to
    // measure.
    const QRect r = F->Tree1->visualItemRect(F->ItemOf(Node(D)));
    EXPECT_EQ(F->Tree1->DropPosAt(QPoint(r.center().x(), r.top()), F->ItemOf(Node(D))), dpAbove);
    EXPECT_EQ(F->Tree1->DropPosAt(r.center(), F->ItemOf(Node(D))), dpOnto);
    EXPECT_EQ(F->Tree1->DropPosAt(QPoint(r.center().x(), r.bottom()), F->ItemOf(Node(D))), dpBelow);
    // The button is down here, so the refusal comes from the account being at the top and not from
    // the button.
    EXPECT_FALSE(F->DoMove(Node(F->Dalil().Top(0)->Item.Id), Node(Parent), dpOnto)) << "a top account stays";
    // Parent, 0102, already has one child, so C becomes 0102002 and its account code is set to the
    // same text. C was the third child of 0101, so D goes from 0101004 to 0101003.
    F->Tree1->DropItem(F->ItemOf(Node(C)), F->ItemOf(Node(Parent)), dpOnto);
    // Pressing the button allows one move; after it the button is up again and the next move needs
    // a new press.
    EXPECT_FALSE(F->BtnMove->isChecked());
    EXPECT_EQ(Node(C)->Parent(), Node(Parent));
    EXPECT_EQ(Node(C)->Item.OrdCode, QStringLiteral("0102002"));
    EXPECT_EQ(Node(C)->Item.Code, QStringLiteral("0102002"));
    EXPECT_EQ(Node(D)->Item.OrdCode, QStringLiteral("0101003")) << "the next sibling moves up";
    EXPECT_EQ(F->CurrentNode(), Node(C));
    EXPECT_EQ(F->ItemOf(Node(C))->parent(), F->ItemOf(Node(Parent)));
}

TEST_F(ChartWindowTest, DeleteAndChangeCodeLengthFollowTheRules)
{
    Open();
    Focus(B); // used
    EXPECT_FALSE(F->DoDelete());
    Focus(A);
    ASSERT_TRUE(F->DoDelete());
    EXPECT_EQ(Node(A), nullptr);
    // After a deletion the focus has to land on some other account, so that the commands still
    // have one to work on.
    EXPECT_NE(F->CurrentNode(), nullptr);

    // The five leaves of 0101 (now four) take two digits; one digit is too few for none.
    const quint32 main = Node(B)->Parent()->Item.Id;
    // Digits arrives holding the present length, 3, and leaves holding the wanted one, 2. Two
    // digits are enough for the four accounts left.
    F->AskCodeLen = [](TDalilNode *, int &Digits) {
        EXPECT_EQ(Digits, 3) << "the first child's length is shown first";
        Digits = 2;
        return true;
    };
    Focus(main);
    ASSERT_TRUE(F->DoChangeCodeLen());
    // With A gone, B is the first child and gets 0101 plus 01, and E is the fourth and gets 04.
    // The account codes are rewritten along with the order codes.
    EXPECT_EQ(Node(B)->Item.OrdCode, QStringLiteral("010101"));
    EXPECT_EQ(Node(E)->Item.Code, QStringLiteral("010104"));

    ASSERT_TRUE(F->DoSave());
    // The deletion was made in memory only; it is the save that removes the row.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_dalil WHERE AccountId=%1").arg(A)), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(OrderCode, ',', CodeLen) FROM acc_dalil WHERE AccountId=%1").arg(E)),
              QStringLiteral("010104,2"));
    EXPECT_FALSE(F->Modified());
    EXPECT_FALSE(F->DoSave()) << "nothing left to save";

    // Without the modify right nothing is saved.
    Focus(C);
    F->Edt_NameL->setFocus();
    QTest::keyClicks(F->Edt_NameL, QStringLiteral("x"));
    // The name is typed while the modify right is still there. Taking the right away afterwards
    // leaves a real change waiting, so DoSave fails for the missing right and not for lack of
    // work.
    F->SetPremissions(1 | 2 | 8 | 16);
    EXPECT_FALSE(F->DoSave());
    EXPECT_TRUE(F->Modified());
}

TEST_F(ChartWindowTest, WithTheServerStoppedTheSaveFailsAndTheChangesStay)
{
    Open();
    Focus(A);
    F->Edt_NameL->setFocus();
    QTest::keyClicks(F->Edt_NameL, QStringLiteral("z"));
    // The id of the session must be read while the connection is still up. The port is changed
    // before the session is ended, so that an attempt to reconnect goes to port 1 and not back to
    // the server.
    const QString id = Scalar(QStringLiteral("SELECT CONNECTION_ID()"));
    Engine->SetPort(1);
    // A connection cannot be relied on to outlive its own KILL, so a second engine with its own
    // connection sends it.
    auto killer = testdb::serverEngine();
    killer->Connect();
    ASSERT_GE(killer->ExecuteSimpleQuery(QStringLiteral("KILL CONNECTION %1").arg(id)), 0);
    Shown.clear();
    EXPECT_FALSE(F->DoSave());
    EXPECT_FALSE(Shown.isEmpty()) << "the failure is told";
    // A failed save must not clear the mark for changes, or the window would later close without
    // asking and the edit would be lost.
    EXPECT_TRUE(F->Modified());
    EXPECT_TRUE(Node(A)->Item.AccName.AL[loLatin].endsWith(QLatin1Char('z')));
    {
        // Yes on closing saves, and a failed save keeps the window open.
        ScopedHook<TMsgBox> yes(MsgBoxHookSlot(), [](const QString &, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                     TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            return msbYes;
        });
        F->close();
        EXPECT_TRUE(F->isVisible());
    }
    // Reopening the chart with no server shows an empty tree.
    QPointer<TAcc_FrmDalil> g(MakeForm<TAcc_FrmDalil>());
    EXPECT_EQ(g->Tree1->topLevelItemCount(), 0);
    delete g;
    // The right port is put back before TearDown, which reloads the tree and needs the server
    // again.
    Engine->SetPort(testdb::port());
}

TEST_F(ChartWindowTest, ThePrintoutListsTheChartInTreeOrder)
{
    // The engine's own field classes, as the program registers them (put back at the end).
    struct Fields
    {
        // The member initialiser runs before the constructor's body, so the list is copied before
        // Clear empties the registrar. The destructor puts it back even when an ASSERT leaves the
        // test early.
        QList<const report::TVR_FieldClass *> Saved = report::FieldTypeRegistrar().Classes();
        Fields()
        {
            report::FieldTypeRegistrar().Clear();
            registerReportEngine();
        }
        ~Fields()
        {
            report::FieldTypeRegistrar().Clear();
            report::FieldTypeRegistrar().RegisterClasses(Saved);
        }
    } fields;
    Open();
    F->SetPremissions(1 | 2 | 4 | 8);
    EXPECT_FALSE(F->DoPrint()) << "the print right is needed";
    F->SetPremissions(1 | 2 | 4 | 8 | 16);
    ASSERT_TRUE(F->DoPrint());
    // The static cast checks nothing at run time, so this pair type must be exactly the one the
    // window keeps in MyRep. If DoPrint stores something else, this line has to change with it.
    auto held = std::static_pointer_cast<std::pair<std::shared_ptr<report::TReportCore>,
                                                   std::shared_ptr<report::TRepPropsData>>>(F->MyRep);
    ASSERT_TRUE(held && held->first);
    report::TVReport *rep = held->first->GetReport();
    const QList<TDalilNode *> all = F->Dalil().AllNodes();
    EXPECT_EQ(rep->GetRowCount(), all.size());
    // A report row is the account's position in AllNodes, which is what ties the printout to the
    // order of the tree.
    const int row = int(all.indexOf(Node(A)));
    QString text;
    rep->ReportReadTextField(row, 0, text);
    EXPECT_EQ(text, QStringLiteral("A"));
    rep->ReportReadTextField(row, 1, text);
    EXPECT_EQ(text.trimmed(), Node(A)->Item.AccName.AL[loLatin]);
    EXPECT_GT(text.size(), text.trimmed().size()) << "the name is indented by its level";
    // Row -1 stands for no account; field 10001 then gives the title of the window.
    rep->ReportReadTextField(-1, 10001, text);
    EXPECT_EQ(text, F->windowTitle());
    // Code, name and currency share the printable width one fifth, three fifths, one fifth.
    report::TVR_SectionMain *main = rep->Page()->GetMainDetails();
    QList<double> widths;
    // Each field is 2 narrower than its column, so 2 is added back before comparing. Columns of
    // 40, 120 and 40 would have fields of 38, 118 and 38, and 118 is not three times 38.
    for (int i = 0; i < main->GetDetailsBand()->GetCount(); ++i)
        if (main->GetDetailsBand()->GetFields(i)->GetFieldType() == report::vrftDbText)
            widths << main->GetDetailsBand()->GetFields(i)->GetWidth() + 2;
    ASSERT_EQ(widths.size(), 3);
    EXPECT_NEAR(widths[1], 3 * widths[0], 1e-6);
    EXPECT_NEAR(widths[2], widths[0], 1e-6);
    // The window gives up its share of the report; held keeps another until the end of the body.
    // Locals are destroyed in reverse order, so held goes before fields puts the former classes
    // back.
    F->MyRep.reset();
    // Objects waiting on deleteLater are deleted now, while the engine's field classes are still
    // registered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The chart window in both languages, for the pictures in docs/.
TEST_F(ChartWindowTest, TheChartInBothLanguages)
{
    const struct {
        quint32 Id;
        const char *Arabic, *Latin;
    } names[] = {{A, "الصندوق الرئيسي", "Main cash box"},
                 {B, "صندوق الفرع", "Branch cash box"},
                 {C, "البنك الأهلي", "National Bank"},
                 {D, "بنك الرياض", "Riyad Bank"},
                 {E, "عهد الموظفين", "Staff advances"},
                 {Parent, "العملاء", "Customers"},
                 {Parent + 1, "عميل نقدي", "Cash customer"},
                 {Sys, "بضاعة أول المدة", "Opening stock"},
                 {Foreign, "حساب بالدولار", "Dollar account"}};
    for (const auto &n : names)
        ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA='%1', AccountNameL='%2' WHERE AccountId=%3")
                           .arg(QString::fromUtf8(n.Arabic), QLatin1String(n.Latin), QString::number(n.Id))),
                  1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA='الأصول', AccountNameL='Assets' WHERE OrderCode='01'")), 1);
    // The group accounts have no id constant in the fixture, so they are addressed by their order
    // code.
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET AccountNameA='النقدية', AccountNameL='Cash and banks' WHERE "
                                  "OrderCode='0101'")),
              1);
    // The currency may already be there, in which case only its names are set.
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor) VALUES "
                                  "(1, 'SAR', 'ريال', 'Riyal', 10000) ON DUPLICATE KEY UPDATE CurNameA='ريال', CurNameL='Riyal'")),
              1);
    for (TLangOption lang : {loLatin, loArabic}) {
        // The language, the cache, the registrations and the texts all come before Open, because
        // the window is built from them. In the second pass they would otherwise still be those of
        // the first language.
        Helper->SetLang(lang);
        CacheManager().Reset();
        registerMasterData(); // the currencies
        registerAccounts();
        ScopedHook<TLangOption> work(WorkLang, lang);
        Helper->LoadDbStrings();
        Open();
        F->ExpandAll();
        Focus(C);
        SetSetting(QStringLiteral("AccNameSrcType"), QStringLiteral("2"));
        guitest::typeText(F->EdtAccName, lang == loLatin ? QStringLiteral("bank") : QStringLiteral("بنك"));
        // "bank" is also in "Cash and banks"; its Arabic name holds no such word.
        EXPECT_EQ(F->LstAccName->count(), lang == loLatin ? 3 : 2);
        EXPECT_EQ(F->CmbCurrency->currentText(), lang == loLatin ? QStringLiteral("Riyal") : QStringLiteral("ريال"));
        EXPECT_EQ(F->Edt_Code->text(), QStringLiteral("C"));
        EXPECT_EQ(F->Lbl_AccDisc->text(), lang == loLatin ? QStringLiteral("A sub-account") : QStringLiteral("حساب فرعي"));
        F->resize(900, 560);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(F, lang == loLatin ? QStringLiteral("chart-window-en") : QStringLiteral("chart-window-ar"));
        F->close();
        // Deleting the window here lets the next pass open a new one in the other language, and
        // leaves F null for TearDown after the last pass.
        delete F;
    }
    // The language belongs to the shared Helper and outlives the window, so it is set back to the
    // Latin that the other tests expect.
    Helper->SetLang(loLatin);
}

TEST(NewLedgerItem, TheDigitsShowTheFirstOrderCodeAndTheLargestCount)
{
    // This test has no fixture and needs no chart, so it registers the controls itself.
    guitest::ensureControlsRegistered();
    std::unique_ptr<TAcc_FrmNewLedgerItem> f(MakeForm<TAcc_FrmNewLedgerItem>());
    // Takes the parent's name, its order code and the largest number of digits allowed for the new
    // level.
    f->SetAccData(QStringLiteral("الأصول"), QStringLiteral("0102"), 26);
    EXPECT_EQ(f->GroupBox1->title(), QStringLiteral("الأصول"));
    EXPECT_EQ(f->SpinEdit1->maximum(), 26);
    // Three digits turn 0102 into 0102001 for the first child and allow 999 children, one less
    // than 10 to the power of 3.
    f->SpinEdit1->setValue(3);
    EXPECT_EQ(f->Edit1->text(), QStringLiteral("0102001"));
    EXPECT_EQ(f->EdtSubCount->text(), QStringLiteral("999"));
    // A spin box cuts a value above its maximum down to it, so 40 becomes 26 and Digits never
    // returns more than was allowed.
    f->SpinEdit1->setValue(40);
    EXPECT_EQ(f->Digits(), 26);
}

} // namespace
} // namespace acctest
