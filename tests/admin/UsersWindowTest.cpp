// The users window offscreen on a real server: its sheets in their order, the users of a
// branch, passwords stored only as salted hashes, a user saved with its sheets as one
// transaction, deleting a user with its data rights, and the authorising prompt.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "SettingsWinTest.h"
#include "admin/users/UserForms.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/UserPassword.h"
#include "appcore/admin/AdminEngine.h"
#include "foundation/DbObject.h"
#include "foundation/db/MemoryRecordSet.h"
#include "support/PrintQString.h"

using namespace admintest;

namespace {

// Drives the users window through real mouse and key events and then reads the result back with
// SQL, so each test checks both what the grid shows and what was stored. SetUp saves the
// process-wide sheet registry, prompt function and branch flag, fills the registry afresh and lets
// TearDown put them back. The helpers hide the editor handling: a test opens a branch, types into
// cells, picks roles and ticks sheets. The grid's columns are name, password, role and real name,
// and the record set behind it holds the user id in column 4, where 0 means not stored yet.
class UsersWindow : public SettingsWinTest
{
protected:
    void SetUp() override
    {
        SettingsWinTest::SetUp();
        // A fatal failure in the base only returns from the base's SetUp, so it has to be asked
        // for here before anything relies on the server.
        if (HasFatalFailure())
            return;
        // These three values outlive the test, so they are copied before the lines below change
        // them.
        FSheets = UserSettingsSheets();
        FPrompt = FGetLoginAsAdminFunc;
        FMulti = MultiBranch;
        MultiBranch = true;
        // The work of a hash grows with its iterations; the minimum keeps the tests that store and
        // verify passwords quick.
        TUserPassword::SetIterations(TUserPassword::MinIterations);
        // Emptied first, so the order and count of the sheets come from registerUsersAdmin alone
        // and not from an earlier registration.
        UserSettingsSheets().clear();
        RegisterCacheList<TCacheLstUserDataType>(QStringLiteral("TCacheLstUserDataType"));
        registerUsersAdmin();
    }
    void TearDown() override
    {
        // The base is torn down while the test's values still hold; only then do the globals
        // return to what SetUp found, whatever the test did to them.
        SettingsWinTest::TearDown();
        UserSettingsSheets() = FSheets;
        FGetLoginAsAdminFunc = FPrompt;
        MultiBranch = FMulti;
    }
    // The open editor of the grid (closed ones may wait for their deletion).
    template <class W>
    static W *Shown_(TAdmin_FrmSimpleUsers *F, const QString &Name)
    {
        // The search goes by type and object name through all descendants of the grid and can meet
        // several editors; only the visible one is in use. With none open the result is null,
        // which the callers assert on.
        for (W *w : F->GridUsers->findChildren<W *>(Name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Types Text into the editor of a cell and confirms it with Enter.
    void Type(TAdmin_FrmSimpleUsers *F, int Row, int Col, const QString &Text)
    {
        // The cell is made current before it is edited. Moving to another row can save the row
        // being left, so a test that must not save yet has to keep to one row.
        F->GridUsers->setCurrentCell(Row, Col);
        F->GridUsers->edit(F->GridUsers->model()->index(Row, Col));
        auto *e = Shown_<QLineEdit>(F, QStringLiteral("EdtInput"));
        // This assertion leaves only the helper. The test goes on, but the failure is recorded
        // with its row.
        ASSERT_TRUE(e) << "no editor on row " << Row;
        // The editor may open with the old text; selecting it makes the typed text replace it.
        e->selectAll();
        guitest::typeText(e, Text);
        QTest::keyClick(e, Qt::Key_Return);
        // The view commits a confirmed editor from its event queue.
        QCoreApplication::processEvents();
        // processEvents by itself leaves deferred deletions waiting here, so they are sent
        // explicitly. The closed editor is then gone before the next cell is edited.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void ChooseRole(TAdmin_FrmSimpleUsers *F, int Row, int RuleId)
    {
        // The same steps as Type, on column 2, whose editor is a combo box instead of a line edit.
        F->GridUsers->setCurrentCell(Row, 2);
        F->GridUsers->edit(F->GridUsers->model()->index(Row, 2));
        auto *c = Shown_<QComboBox>(F, QStringLiteral("CmbRulesEditor"));
        ASSERT_TRUE(c);
        // The role is found by its id, not by its place in the list. An unknown id gives -1, which
        // leaves the combo without a choice.
        c->setCurrentIndex(c->findData(RuleId));
        QTest::keyClick(c, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T = TAdmin_FrmSimpleUsers>
    T *OpenOnBranch(int Branch)
    {
        T *f = Open<T>();
        // Choosing the branch is not enough for these tests: the click on the Show button is what
        // lists its users. Branch 0 stands for users without a branch.
        f->CmbBranches->setCurrentIndex(f->CmbBranches->findData(Branch));
        QTest::mouseClick(f->BtnShow, Qt::LeftButton);
        return f;
    }
    QString Cell(TAdmin_FrmSimpleUsers *F, int Row, int Col)
    {
        // A cell without an item reads as empty text, so an empty result means either a blank cell
        // or no item at all.
        return F->GridUsers->item(Row, Col) ? F->GridUsers->item(Row, Col)->text() : QString();
    }
    TAdmin_FrmUserListPrem *ListSheet(TAdmin_FrmSimpleUsers *F, TUserDataType Kind)
    {
        // Sheets of another class fail the cast and are passed over; among the list sheets the
        // data type decides. The result is null when no sheet has that kind.
        for (int i = 0; i < F->SheetCount(); ++i)
            if (auto *s = qobject_cast<TAdmin_FrmUserListPrem *>(F->Sheet(i)); s && s->DataType == Kind)
                return s;
        return nullptr;
    }
    static void Tick(TAdmin_FrmUserListPrem *S, int Id, bool On = true)
    {
        // The id is kept in the item's user data, so the tick does not depend on the sort order or
        // the language of the list. An id that is not listed changes nothing.
        for (int i = 0; i < S->MyList->count(); ++i)
            if (S->MyList->item(i)->data(Qt::UserRole).toInt() == Id)
                S->MyList->item(i)->setCheckState(On ? Qt::Checked : Qt::Unchecked);
    }
    QString Rights(int User, TUserDataType Kind)
    {
        // GROUP_CONCAT over no rows gives NULL, which IFNULL turns into empty text. The ids are
        // ordered, so rights on 2 and 1 always read "1,2" and can be compared as text.
        return Scalar(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(DataId ORDER BY DataId), '') FROM admn_users_data "
                                     "WHERE UserId=%1 AND DataTypeId=%2")
                          .arg(QString::number(User), QString::number(int(Kind))));
    }

private:
    // What SetUp found in the globals, kept for TearDown.
    std::vector<TUserSheetClass> FSheets;
    std::function<bool(QString &, QString &)> FPrompt;
    bool FMulti = false;
};

TEST_F(UsersWindow, SheetsFollowTheOrderOfTheirAreasAndCarryTheirKindsNames)
{
    // The class names are read in registry order, so a sheet registered in the wrong place fails
    // here even if all seven are present.
    QStringList names;
    for (const TUserSheetClass &c : UserSettingsSheets())
        names << c.ClassName;
    EXPECT_EQ(names, (QStringList{"TAdmin_FrmUserStoresPrem", "TAdmin_FrmUserSafesPrem", "TAdmin_FrmUserBanksPrem",
                                  "TAdmin_FrmUserDocsPrem", "TAdmin_FrmUserItemsGroupPrem",
                                  "TAdmin_FrmUserSalesmenPrem", "TAdmin_FrmUserCashierPrem"}));
    // Registered again, a class keeps one place.
    registerUsersAdmin();
    EXPECT_EQ(UserSettingsSheets().size(), 7u);

    auto *f = Open<TAdmin_FrmSimpleUsers>();
    ASSERT_EQ(f->lstDataType->count(), 7);
    // The language is set explicitly before a caption is compared, so the result does not depend
    // on the one the window opened with.
    f->SetLang(loLatin);
    EXPECT_EQ(f->lstDataType->item(1)->text(), QStringLiteral("Safes"));
    // The pages' object names count from 1 and their indexes from 0, so index 6 is Sheet7.
    EXPECT_EQ(f->Pgc->widget(6)->objectName(), QStringLiteral("Sheet7"));
    // Choosing a row in the list of kinds must bring up the page with the same index.
    f->lstDataType->setCurrentRow(2);
    EXPECT_EQ(f->Pgc->currentIndex(), 2);
    // Another language: the lists are read again and the ticks stay.
    Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (1, 1, 2)"));
    // Loads the users of no branch again, so the right just inserted for user 1 is read. It should
    // show as a tick on safe 2, the second item of the list.
    f->ChangeBranch(0);
    f->SetLang(loArabic);
    TAdmin_FrmUserListPrem *safes = ListSheet(f, udtSafes);
    EXPECT_EQ(safes->Lang(), loArabic);
    // item(1) is null in a shorter list, so the count is asserted before the item is used.
    ASSERT_GT(safes->MyList->count(), 1);
    EXPECT_EQ(safes->MyList->item(1)->checkState(), Qt::Checked);
}

TEST_F(UsersWindow, BranchListsItsUsersAndTheSafesSheetOnlyItsSafes)
{
    auto *f = OpenOnBranch(1);
    EXPECT_EQ(f->BranchId, 1);
    // Row 0 is the only stored user of branch 1. Column 2 shows the role by its name, although the
    // table holds its id.
    EXPECT_EQ(Cell(f, 0, 0), QStringLiteral("clerk"));
    EXPECT_EQ(Cell(f, 0, 2), QStringLiteral("Administrator"));
    EXPECT_EQ(f->LblUser->text(), QStringLiteral("Clerk"));
    // The row below the last user is blank, ready for a new one.
    EXPECT_EQ(Cell(f, 1, 0), QString());
    TAdmin_FrmUserListPrem *safes = ListSheet(f, udtSafes);
    ASSERT_TRUE(safes);
    // The ids are gathered instead of the captions, so the check holds in either language.
    QList<int> ids;
    for (int i = 0; i < safes->MyList->count(); ++i)
        ids << safes->MyList->item(i)->data(Qt::UserRole).toInt();
    // Safes 1 and 2 must be there as well; without this an empty list would pass the check that
    // safe 9 is missing.
    EXPECT_TRUE(ids.contains(1) && ids.contains(2));
    EXPECT_FALSE(ids.contains(9)) << "a safe of branch 3 offered in branch 1";
}

TEST_F(UsersWindow, PasswordIsNeverShownAndIsStoredAsANewSaltedHash)
{
    Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES (4, '4', "
                        "'فرع 4', 'Branch 4')"));
    // The branch has just been inserted and has no users, so row 0 is a new user's row.
    auto *f = OpenOnBranch(4);
    // An empty branch: one row to start on, none below it until that one is complete.
    EXPECT_TRUE(f->CanEditRow(0));
    // This is asked again after the name alone and once more when name, password, role and real
    // name are all in; only then does row 1 open.
    EXPECT_FALSE(f->CanEditRow(1));
    Type(f, 0, 0, QStringLiteral("أمين"));
    EXPECT_FALSE(f->CanEditRow(1));
    Type(f, 0, 1, QStringLiteral("سر'1\\"));
    // The mask has six characters while the password typed has five, so the cell does not give
    // away its length. The quote and backslash in the password also try the escaping on its way to
    // the table.
    EXPECT_EQ(Cell(f, 0, 1), QStringLiteral("******"));
    ChooseRole(f, 0, 2);
    Type(f, 0, 3, QStringLiteral("أمين الصندوق"));
    EXPECT_TRUE(f->CanEditRow(1));
    // An empty name or password is refused.
    EXPECT_FALSE(f->SetCell(0, 0, QStringLiteral("  ")));
    // Blank text counts as empty: the name refused above was two spaces. Both calls must leave the
    // row as it was, since it is saved just below.
    EXPECT_FALSE(f->SetCell(0, 1, QString()));
    // Messages from the typing are dropped, so the text printed if the next assertion fails
    // belongs to the save.
    Shown.clear();
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    // The new id is given at the save, so the row is looked up by its name; the checks that follow
    // all use that id.
    const QString id = Scalar(QStringLiteral("SELECT UserId FROM admn_users WHERE UserName='أمين'"));
    ASSERT_FALSE(id.isEmpty()) << Shown.join(QLatin1Char('|')).toStdString();
    // The role, branch and real name are joined into one text and compared in a single query. The
    // branch is the one chosen in the window, as the grid has no column for it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(RuleId, '|', BranchId, '|', UserRealName) FROM admn_users WHERE "
                                    "UserId=%1")
                         .arg(id)),
              QStringLiteral("2|4|أمين الصندوق"));
    const QString hash = Scalar(QStringLiteral("SELECT UserPassword FROM admn_users WHERE UserId=%1").arg(id));
    const QString salt = Scalar(QStringLiteral("SELECT UserSalt FROM admn_users WHERE UserId=%1").arg(id));
    // Verify hashes the typed password with the stored salt and compares it with the stored hash,
    // so a password stored as plain text would fail.
    EXPECT_TRUE(TUserPassword::Verify(QStringLiteral("سر'1\\"), salt, hash));
    // After a save even the mask is gone; an empty cell in a stored row means the password is not
    // being changed.
    EXPECT_EQ(Cell(f, 0, 1), QString());

    // Shown again: no password; a new one typed replaces hash and salt.
    f->ShowClick();
    EXPECT_EQ(Cell(f, 0, 1), QString());
    Type(f, 0, 1, QStringLiteral("new"));
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    const QString salt2 = Scalar(QStringLiteral("SELECT UserSalt FROM admn_users WHERE UserId=%1").arg(id));
    // The salt must be renewed along with the hash. Verifying with the new salt proves that the
    // two were written as a pair.
    EXPECT_NE(salt2, salt);
    EXPECT_TRUE(TUserPassword::Verify(QStringLiteral("new"),
                                      salt2, Scalar(QStringLiteral("SELECT UserPassword FROM admn_users WHERE "
                                                                   "UserId=%1")
                                                        .arg(id))));
}

TEST_F(UsersWindow, BranchZeroListsAndStoresTheUsersOfNoBranch)
{
    auto *f = OpenOnBranch(0);
    EXPECT_EQ(f->BranchId, 0);
    // Row 0 holds admin, so the new user goes into row 1.
    EXPECT_EQ(Cell(f, 0, 0), QStringLiteral("admin"));
    Type(f, 1, 0, QStringLiteral("new"));
    Type(f, 1, 1, QStringLiteral("pw"));
    ChooseRole(f, 1, 2);
    QTest::mouseClick(f->BtnSave, Qt::LeftButton);
    // Having no branch is stored as 0, not as NULL: a NULL would not compare equal to "0" here.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BranchId FROM admn_users WHERE UserName='new'")), QStringLiteral("0"));
    // A user bound to branch 1, outside the branches manager, sees only that branch.
    MultiBranch = false;
    // The window takes the branch of the logged-in user, so this is set before it is opened.
    Helper->WorkUser().UserBranch = 1;
    auto *u = Open<TAdmin_FrmUsers>();
    // With one branch to offer, the choice and the panel that holds it are of no use. The users
    // are listed without a click on Show.
    EXPECT_EQ(u->CmbBranches->count(), 1);
    EXPECT_FALSE(u->PanTop->isVisible());
    EXPECT_EQ(Cell(u, 0, 0), QStringLiteral("clerk"));
    // The branch is put back by hand, while TearDown takes care of MultiBranch.
    Helper->WorkUser().UserBranch = 0;
}

TEST_F(UsersWindow, UserIsSavedWithItsSheetsOrNotAtAll)
{
    auto *f = OpenOnBranch(1);
    // Row 0 is the clerk already stored in branch 1, so the new user is typed into row 1.
    Type(f, 1, 0, QStringLiteral("keeper"));
    Type(f, 1, 1, QStringLiteral("pw"));
    ChooseRole(f, 1, 2);
    // Still the same row, so nothing is saved by the move and the ticks below belong to the new
    // user.
    f->GridUsers->setCurrentCell(1, 0);
    TAdmin_FrmUserListPrem *safes = ListSheet(f, udtSafes);
    Tick(safes, 1);
    Tick(safes, 2);
    // Ticking marks the sheet as changed but writes nothing; the rights go to the table only with
    // the user.
    EXPECT_TRUE(safes->IsModified());
    // The sheet's rows cannot be written: the new user goes too, and stays to be saved.
    Exec(QStringLiteral("ALTER TABLE admn_users_data ADD CONSTRAINT ck_small CHECK (DataId < 2)"));
    // Cleared so that the count below is that of the failed save alone.
    Shown.clear();
    // The constraint allows safe 1 and refuses safe 2. The failure therefore comes after the
    // user's own row could be written, which is the case where half a save might stay behind.
    EXPECT_FALSE(f->SaveUser(1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_users WHERE UserName='keeper'")), QStringLiteral("0"));
    // One failure gives one message, although both the user and a sheet took part in the save.
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_TRUE(f->data->GetChanged(1));
    // The id must be 0 again. If the row kept the id it got before the rollback, the next save
    // would take it for a user that is already stored.
    EXPECT_EQ(f->data->GetValue(1, 4).toInt(), 0);
    EXPECT_FALSE(Engine->InTransaction());

    // With the constraint gone the same row is saved again without any retyping, which shows that
    // the grid and the sheet kept their contents.
    Exec(QStringLiteral("ALTER TABLE admn_users_data DROP CONSTRAINT ck_small"));
    EXPECT_TRUE(f->SaveUser(1));
    const int id = Scalar(QStringLiteral("SELECT UserId FROM admn_users WHERE UserName='keeper'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Rights(id, udtSafes), QStringLiteral("1,2"));
    // The password typed before the failure is the one stored.
    EXPECT_TRUE(TUserPassword::Verify(
        QStringLiteral("pw"), Scalar(QStringLiteral("SELECT UserSalt FROM admn_users WHERE UserId=%1").arg(id)),
        Scalar(QStringLiteral("SELECT UserPassword FROM admn_users WHERE UserId=%1").arg(id))));

    // Leaving a row saves it; unticking everything leaves no row of that kind.
    Tick(safes, 1, false);
    // With the last tick gone, the save has to delete the old rows and insert none.
    Tick(safes, 2, false);
    f->GridUsers->setCurrentCell(0, 0);
    EXPECT_EQ(Rights(id, udtSafes), QString());
    // Coming back reads the sheet again from the table. Filling in its ticks must not count as a
    // change by the user.
    f->GridUsers->setCurrentCell(1, 0);
    EXPECT_FALSE(safes->IsModified());
}

TEST_F(UsersWindow, FailedRowOfSeveralIsReportedAndNothingIsWritten)
{
    // This test works on the record set without a window, as SaveUsersData takes several changed
    // rows at once.
    auto rs = LoadUsersData(1);
    ASSERT_TRUE(rs);
    for (const char *name : {"bad", "u2", "u3"}) {
        // The clerk is row 0, so "bad", "u2" and "u3" become rows 1, 2 and 3.
        const qint64 r = rs->RowCount();
        rs->InsertRow(r);
        rs->SetValue(r, 0, QString::fromLatin1(name));
        rs->SetValue(r, 1, QStringLiteral("pw"));
        rs->SetValue(r, 2, 2);
        // Id 0 marks the row as one to insert, and the changed flag set next marks it as one to
        // save.
        rs->SetValue(r, 4, 0);
        rs->SetChanged(r, true);
    }
    Exec(QStringLiteral("ALTER TABLE admn_users ADD CONSTRAINT ck_name CHECK (UserName <> 'bad')"));
    // Only "bad" breaks the constraint. The two rows after it are valid, yet they must not be
    // stored once an earlier row has failed.
    EXPECT_FALSE(SaveUsersData(rs.get(), 1));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_users WHERE UserName IN ('u2', 'u3')")),
              QStringLiteral("0"));
    // Row 2 is "u2", a row with nothing wrong in it. It has to stay changed and without an id, so
    // that a later save inserts it.
    EXPECT_TRUE(rs->GetChanged(2));
    EXPECT_EQ(rs->GetValue(2, 4).toInt(), 0);
    EXPECT_FALSE(Engine->InTransaction());
}

TEST_F(UsersWindow, DeletedUserTakesItsDataRightsAndNoOneElses)
{
    // User 50 gets rights of two kinds and user 1 shares one of the safes, so a delete that is too
    // wide or too narrow shows up in the checks below.
    Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (50, 1, 1), (50, 3, 1), "
                        "(1, 1, 1), (1, 1, 4)"));
    // A condition with an OR stays inside the user's own rows.
    EXPECT_TRUE(SetUserPremited(50, udtSafes, {2}, QStringLiteral("DataId=1 OR DataId=4")));
    // AND binds tighter than OR. Without brackets around the condition, "DataId=4" would stand
    // alone and take safe 4 from user 1, leaving "1".
    EXPECT_EQ(Rights(1, udtSafes), QStringLiteral("1,4"));
    // The condition removes the old right on safe 1, and the list {2} is written in its place.
    EXPECT_EQ(Rights(50, udtSafes), QStringLiteral("2"));

    auto *f = OpenOnBranch(1);
    f->GridUsers->setCurrentCell(0, 0);
    // Ctrl+Delete removes the current row, so the cell is made current first.
    QTest::keyClick(f->GridUsers, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_users WHERE UserId=50")), QStringLiteral("0"));
    // No kind is named in this query: the right of kind 3 has to go with the user too, not just
    // the safes.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM admn_users_data WHERE UserId=50")), QStringLiteral("0"));
    EXPECT_EQ(Rights(1, udtSafes), QStringLiteral("1,4"));
    EXPECT_EQ(Cell(f, 0, 0), QString());
    // A row never stored just leaves the grid.
    Type(f, 0, 0, QStringLiteral("temp"));
    f->GridUsers->setCurrentCell(0, 0);
    QTest::keyClick(f->GridUsers, Qt::Key_Delete, Qt::ControlModifier);
    // The row has no id, so there is nothing to delete in the table; the count shows that the grid
    // dropped it.
    EXPECT_EQ(f->UserRowCount(), 0);
}

// Answers the prompt with a name and password, or presses Cancel (an empty name).
void AnswerPrompt(const QString &User, const QString &Password)
{
    // Set up before the prompt opens, because a modal window blocks its caller until it is closed.
    // The texts are captured by value, as the answer runs after this function has returned.
    guitest::onNextModal([User, Password](QWidget *w) {
        auto *f = qobject_cast<TAdmin_FrmGetUserPass *>(w);
        ASSERT_TRUE(f);
        if (User.isEmpty()) {
            QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
            return;
        }
        guitest::typeText(f->edtUser, User);
        QTest::keyClick(f->edtUser, Qt::Key_Return);
        // Enter in the name field must move on to the password. Offscreen there may be no focus
        // widget at all, and that case is let through.
        EXPECT_TRUE(f->edtPass->hasFocus() || !QApplication::focusWidget());
        guitest::typeText(f->edtPass, Password);
        QTest::keyClick(f->edtPass, Qt::Key_Return);
    });
}

TEST_F(UsersWindow, PromptAcceptsOnlyAUserWhoseRoleHoldsEveryRight)
{
    Exec(QStringLiteral("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL, Rules, CanShow, "
                        "FormType) VALUES (9901, 9, 'TGuardedForm', 'محمي', 'Guarded', 'C_', 1, 0)"));
    const QString salt = TUserPassword::NewSalt();
    // The two users share one salt, which is why %2 appears twice. "boss" has role 2 and "half"
    // role 1, so with correct passwords they differ only in their rights.
    Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, UserPassword, UserSalt, RuleId, BranchId, "
                        "UserRealName) VALUES (70, 'boss', '%1', '%2', 2, 0, 'Boss'), (71, 'half', '%3', '%2', 1, "
                        "0, 'Half')")
             .arg(TUserPassword::Hash(QStringLiteral("كلمة"), salt), salt,
                  TUserPassword::Hash(QStringLiteral("pw"), salt)));
    // The rights of the logged-in user for this form are set by hand, so that the check has to
    // turn to the prompt.
    Helper->WorkUser().Premissions->SetValues(QStringLiteral("TGuardedForm"), QStringLiteral("C"));
    // Taken before the prompts, to show afterwards that checking another user's rights leaves the
    // rules of the forms as they were.
    const QString formsBefore = Scalar(QStringLiteral("SELECT GROUP_CONCAT(Rules) FROM admn_forms"));

    // A role with only some rights, a quote typed as a name, a wrong password, then the
    // right user: asked until the last.
    int asked = 0;
    // A copy of the real prompt: the replacement below prepares an answer and then calls it, so
    // the window and the log-in check are the real ones.
    const auto prompt = FGetLoginAsAdminFunc;
    FGetLoginAsAdminFunc = [&](QString &U, QString &P) {
        static const QStringList users{"half", "x' OR '1'='1", "boss", "boss"};
        static const QStringList passwords{"pw", "x' OR '1'='1", "wrong", "كلمة"};
        // The answer must be waiting before the prompt is called. Each call takes the next pair
        // from the two lists, and the fourth is the first that may succeed.
        AnswerPrompt(users.at(asked), passwords.at(asked));
        ++asked;
        return prompt(U, P);
    };
    EXPECT_TRUE(Helper->CanUseFormAskAdmin(QStringLiteral("TGuardedForm")));
    // Exactly four: fewer would mean a wrong answer was accepted, and more would mean the right
    // one was refused.
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(Rules) FROM admn_forms")), formsBefore);

    // Cancel ends the check with "not allowed".
    FGetLoginAsAdminFunc = [&](QString &U, QString &P) {
        AnswerPrompt(QString(), QString());
        return prompt(U, P);
    };
    // The answer here is always Cancel, so the check has to stop after the first refusal; if it
    // asked again after a cancel it would never end.
    EXPECT_FALSE(Helper->CanUseFormAskAdmin(QStringLiteral("TGuardedForm")));
}

TEST_F(UsersWindow, WindowWithTheServerStoppedReportsAndKeepsTheRow)
{
    auto *f = OpenOnBranch(1);
    // Column 3 is the real name. The change is made while the server still runs, so the save is
    // the first thing to meet the lost connection.
    Type(f, 0, 3, QStringLiteral("موظف"));
    ServerDown();
    EXPECT_FALSE(f->SaveUser(0));
    EXPECT_FALSE(Shown.isEmpty());
    // The flag stays set, so the typed name can still be saved once the server is back.
    EXPECT_TRUE(f->data->GetChanged(0));
    // Only non-fatal checks stand between stopping and starting the server, so this line is
    // reached even when one of them fails.
    ServerBack();
}

} // namespace

namespace {

TEST_F(UsersWindow, Screenshots)
{
    // A second user and some ticked safes give the pictures something to show; this user has no
    // password.
    Exec(QStringLiteral("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES (51, "
                        "'seller', 2, 1, 'بائع الفرع')"));
    Exec(QStringLiteral("INSERT INTO admn_users_data (UserId, DataTypeId, DataId) VALUES (50, 1, 1), (50, 1, 7)"));
    for (TLangOption lang : {loLatin, loArabic}) {
        // Each language gets a window of its own, closed at the end of the round, so no state
        // passes from one picture to the other.
        auto *f = OpenOnBranch(1);
        f->SetLang(lang);
        f->resize(980, 460);
        f->lstDataType->setCurrentRow(1);
        f->GridUsers->setCurrentCell(0, 0);
        // Lets the pending layout and paint work finish before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(f->layoutDirection(), lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        guitest::saveScreenshot(f, lang == loArabic ? QStringLiteral("users-window-ar")
                                                    : QStringLiteral("users-window-en"));
        f->close();
    }
}

} // namespace
