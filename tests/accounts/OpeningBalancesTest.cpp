// The opening balances window: typing debit and credit values, the balance check, the save
// in one transaction, and the window after the opening stage has ended.

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "../controls/GuiFixture.h"
#include "EntryTestDb.h"
#include "accounts/forms/FrmStartUp.h"
#include "appcore/AppBaseHelper.h"
#include "foundation/DbObject.h"

namespace acctest {
namespace {

// Runs the window against the test database as user 7, whose id the save is expected to write into
// the opening entry. A test prepares its rows first and then calls Open, because the window shows
// what the database held when it opened.
class OpeningBalancesTest : public EntryDbTest
{
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        EntryDbTest::SetUp();
        if (HasFatalFailure())
            return;
        Helper->LoadDbStrings();
        Helper->WorkUser().UserId = 7;
        // The opening entry's row, stamped by the save.
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_acc_entry (EntryId, EntryTypeId) VALUES (1, 1)")), 1);
    }
    void TearDown() override
    {
        // F is a QPointer, so it is null when no window was opened or the window has already been
        // deleted. The window has to go before the base class takes down the database it works on.
        if (F) {
            F->Items.clear(); // nothing left to ask about
            F->close();
            delete F;
        }
        EntryDbTest::TearDown();
    }
    void Open()
    {
        F = MakeForm<TAcc_FrmStartUp>();
        F->show();
        F->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F.data()));
    }
    // The row of an account in the window.
    int RowOf(quint32 Id) const
    {
        // The position in Items is also the row in Grid1, so callers use the result for both. An
        // account that is not listed gives -1, which must not be used as an index.
        for (size_t i = 0; i < F->Items.size(); ++i)
            if (F->Items[i].AccountId == Id)
                return int(i);
        return -1;
    }
    // The stored opening balance is one signed value: a debit is negative and a credit positive.
    QString Fund(quint32 Id) { return Scalar(QStringLiteral("SELECT PrevFund FROM acc_dalil WHERE AccountId=%1").arg(Id)); }
    QString FormText(const char *Key)
    {
        return Scalar(QStringLiteral("SELECT MsgTextL FROM admn_msgs WHERE FormId=103 AND MsgId='%1'").arg(QLatin1String(Key)));
    }

    QPointer<TAcc_FrmStartUp> F;
};

TEST_F(OpeningBalancesTest, TheLeavesUnderTheFirstAccountAreListed)
{
    Open();
    QList<quint32> ids;
    for (const TStartDalilItem &it : F->Items)
        ids << it.AccountId;
    EXPECT_EQ(ids, (QList<quint32>{A, B, C, D, E, Parent + 1})); // 0103 and 0104 are too short
}

TEST_F(OpeningBalancesTest, BalancedValuesSaveAndStampTheOpeningEntry)
{
    Open();
    // Column 2 takes debits and column 3 credits, both typed as positive numbers. 100 in column 2
    // is therefore stored as -100 for A, and 100 in column 3 as 100 for B.
    ASSERT_TRUE(F->SetCellText(RowOf(A), 2, QStringLiteral("100")));
    ASSERT_TRUE(F->SetCellText(RowOf(B), 3, QStringLiteral("100")));
    EXPECT_EQ(F->Edt_Vm->text(), F->Edt_Vd->text());
    ASSERT_TRUE(F->Save());
    EXPECT_EQ(Money::fromString(Fund(A)), Money::fromString(QStringLiteral("-100")));
    EXPECT_EQ(Money::fromString(Fund(B)), Money::fromString(QStringLiteral("100")));
    EXPECT_EQ(Shown, QStringList{Helper->GlobalTexts_(QStringLiteral("MsgSaved"))});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CreatedBy FROM docs_acc_entry WHERE EntryId=1")), QStringLiteral("7"));
    EXPECT_FALSE(F->Modified());

    // A second save stamps the change, not the creation.
    ASSERT_TRUE(F->SetCellText(RowOf(A), 2, QStringLiteral("60")));
    ASSERT_TRUE(F->SetCellText(RowOf(B), 3, QStringLiteral("60")));
    ASSERT_TRUE(F->Save());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ModifiedBy FROM docs_acc_entry WHERE EntryId=1")), QStringLiteral("7"));
}

TEST_F(OpeningBalancesTest, UnbalancedValuesWriteNothing)
{
    Open();
    // Debit 100 against credit 90 must give one message and 100 against 110 the other, so the text
    // tells the user which side is short. Both accounts still hold zero afterwards, as the check
    // comes before any write.
    F->SetCellText(RowOf(A), 2, QStringLiteral("100"));
    F->SetCellText(RowOf(B), 3, QStringLiteral("90"));
    EXPECT_FALSE(F->Save());
    EXPECT_EQ(Shown, QStringList{FormText("RtBalance")});
    F->SetCellText(RowOf(B), 3, QStringLiteral("110"));
    Shown.clear();
    EXPECT_FALSE(F->Save());
    EXPECT_EQ(Shown, QStringList{FormText("LtBalance")});
    EXPECT_EQ(Money::fromString(Fund(A)), Money());
    EXPECT_EQ(Money::fromString(Fund(B)), Money());
}

// Typing one side clears the other; an account of nature "other" cannot be edited but
// counts in the totals; what is not a number is refused. Typed through the grid's editor.
TEST_F(OpeningBalancesTest, TypingOneSideReplacesTheOther)
{
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET PrevFund=-20 WHERE AccountId=%1").arg(A)), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET PrevFund=30, Nature=1 WHERE AccountId=%1").arg(E)), 1);
    Open();
    const int row = RowOf(A);
    EXPECT_EQ(F->Grid1->item(row, 2)->text(), MoneyFmt(Money::fromString(QStringLiteral("20"))));
    // A's -20 belongs to the debit side, so the credit total is E's 30 alone, which shows that a
    // locked account is still counted.
    EXPECT_EQ(F->Edt_Vd->text(), MoneyFmt(Money::fromString(QStringLiteral("30"))));

    // Types through the cell's real editor, not SetCellText, so the grid's own editing path is
    // tested. Qt commits the editor's text through a queued call after Return, so events must be
    // processed before the new value can be checked.
    const auto typeInto = [this](int Row, int Col, const QString &Text) {
        F->Grid1->setCurrentCell(Row, Col);
        F->Grid1->editItem(F->Grid1->item(Row, Col));
        QLineEdit *ed = nullptr;
        for (QLineEdit *e : F->Grid1->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                ed = e;
        ASSERT_TRUE(ed);
        ed->selectAll();
        guitest::typeText(ed, Text);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    typeInto(row, 3, QStringLiteral("50"));
    // Each item holds a single signed value, so typing 50 as a credit replaces the earlier -20 and
    // the debit cell falls to zero.
    EXPECT_EQ(F->Items[size_t(row)].Value, Money::fromString(QStringLiteral("50")));
    EXPECT_EQ(F->Grid1->item(row, 2)->text(), MoneyFmt(Money()));
    EXPECT_EQ(F->Grid1->item(row, 3)->text(), MoneyFmt(Money::fromString(QStringLiteral("50"))));

    // A number written out as a word is refused with a message, and the item keeps its 50.
    typeInto(row, 2, QStringLiteral("مئة"));
    EXPECT_EQ(Shown, QStringList{FormText("xx")});
    EXPECT_EQ(F->Items[size_t(row)].Value, Money::fromString(QStringLiteral("50")));

    // The lock holds both ways: the cell offers no editor, and setting its text from code is
    // refused.
    EXPECT_FALSE(F->Grid1->item(RowOf(E), 3)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(F->SetCellText(RowOf(E), 3, QStringLiteral("1")));
}

// A statement that cannot be carried out fails the whole save, which says so.
TEST_F(OpeningBalancesTest, AnAccountGoneFailsTheSaveAndWritesNothing)
{
    Open();
    F->SetCellText(RowOf(A), 2, QStringLiteral("100"));
    F->SetCellText(RowOf(B), 3, QStringLiteral("100"));
    // The account is deleted after the window has loaded it, so the window still tries to save B.
    // A's value must stay at zero although its own row exists, and the window stays modified so
    // the typed values are not taken as saved.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM acc_dalil WHERE AccountId=%1").arg(B)), 1);
    EXPECT_FALSE(F->Save());
    EXPECT_EQ(Money::fromString(Fund(A)), Money());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(F->Modified());
}

TEST_F(OpeningBalancesTest, AfterTheOpeningStageTheWindowOnlyShows)
{
    SetSetting(QStringLiteral("StartedUp01"), QStringLiteral("1"));
    // The helper has to read the settings again before the window opens, or it would still work
    // with the earlier opening stage.
    Helper->GetSettings();
    Open();
    EXPECT_TRUE(F->ReadOnly());
    EXPECT_FALSE(F->BtnSave->isVisible());
    EXPECT_EQ(Shown, QStringList{FormText("StartUpEnded")});
    EXPECT_FALSE(F->SetCellText(RowOf(A), 2, QStringLiteral("5")));
    EXPECT_FALSE(F->Save());
    Shown.clear();
    // Nothing could be changed, so closing must not ask about saving.
    F->close();
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(OpeningBalancesTest, WithTheServerStoppedTheWindowOpensEmpty)
{
    TEngineMySql dead;
    dead.SetServerName(QStringLiteral("127.0.0.1"));
    dead.SetPort(1);
    // Declared after the engine it points to, so the hook ends first and never refers to a
    // destroyed engine.
    ScopedHook<TAbstractDbEngine *> work(WorkDbEngine, &dead);
    Open();
    EXPECT_TRUE(F->Items.empty());
    // The grid keeps one row even with no items, so here its row count does not match the size of
    // Items.
    EXPECT_EQ(F->Grid1->rowCount(), 1);
    EXPECT_FALSE(F->Save());
    // Shown is not cleared between opening and saving, so the two together may give only one
    // message.
    EXPECT_EQ(Shown.size(), 1);
}

} // namespace
} // namespace acctest
