// The end of the accounts start-up: the opening entry made from the opening balances.

#include <gtest/gtest.h>

#include "AccountsTestDb.h"
#include "accounts/AccStartUp.h"
#include "accounts/forms/FrmEndStartUp.h"
#include "accounts/AccountsModule.h"
#include "controls/MsgBox.h"
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include "documents/BaseModule.h"
#include "foundation/ScopedHook.h"

namespace {

using acctest::AccountsDbTest;

// Checks how MakeStartUpEntry turns the opening balances (PrevFund in acc_dalil) into accounting
// entry number 1, when it refuses, and how the StartedUp01 setting records the end of the stage.
// The fixture builds a small chart of accounts in the test database; the tests type balances with
// Fund, call the function or press OK in the window, and read the tables back by SQL. Balances
// have to be typed before the call: once the setting is 1 a further run leaves the entry alone, so
// a test that wants a second run first puts the setting back to 0.
class StartUpEntry : public AccountsDbTest
{
protected:
    void SetUp() override
    {
        AccountsDbTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        TBaseModule::ResetExeVerId();
        // Every message box is recorded in Shown and answered with OK, so no dialog waits for a
        // user; the texts also explain a failed ASSERT.
        Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                 TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Shown << Msg;
            return msbOk;
        });
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                                      "(1, '1', 'الرئيسي', 'Main')")),
                  0);
        SetSetting(QStringLiteral("StartDate"), QString::number(StartDate));
        SetSetting(QStringLiteral("EndDate"), QString::number(StartDate + 364));
        Helper->GetSettings();
        // 01 assets > 0101 cash (A, B, C under it), 0102 the stock (a goods account whose
        // balance never makes a line: its order code has four characters), 0103 a leaf of
        // four characters with a balance; 02 goods at start, 03 goods at end.
        AddRow(QStringLiteral("1"), QStringLiteral("01"), 2, 3, -1);
        AddRow(QStringLiteral("11"), QStringLiteral("0101"), 2, 3);
        A = AddRow(QStringLiteral("111"), QStringLiteral("010101"), 2);
        B = AddRow(QStringLiteral("112"), QStringLiteral("010102"), 2);
        C = AddRow(QStringLiteral("113"), QStringLiteral("010103"), 2);
        // The last argument is the account's Nature: -10 is the goods in stock, -20 the goods at
        // start, -30 the goods at end. Closing the stage carries the balance of the first to the
        // other two.
        Stock = AddRow(QStringLiteral("12"), QStringLiteral("0102"), 2, 0, -10);
        Short = AddRow(QStringLiteral("13"), QStringLiteral("0103"), 2);
        GoodsStart = AddRow(QStringLiteral("2"), QStringLiteral("02"), 2, 0, -20);
        GoodsEnd = AddRow(QStringLiteral("3"), QStringLiteral("03"), 2, 0, -30);
    }
    // Types an opening balance straight into the chart, a debit being negative. The value goes
    // into the statement as text, so 59.99 reaches the database without passing through a double.
    void Fund(quint32 Id, const char *Value)
    {
        ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET PrevFund=%1 WHERE AccountId=%2")
                           .arg(QString::fromLatin1(Value))
                           .arg(Id)),
                  0);
    }
    void TearDown() override
    {
        TBaseModule::ResetExeVerId();
        AccountsDbTest::TearDown();
        // The hook goes last, so a box raised while the base class tears down is still recorded
        // instead of shown.
        Answers.Reset();
    }
    // Reads the stored row rather than the helper's view of it. Tests of an open stage compare
    // with "not 1", which covers both a missing row and a 0.
    QString Flag() { return Scalar(QStringLiteral("SELECT SettingValue FROM admn_settings WHERE SettingName='StartedUp01'")); }

    static constexpr int StartDate = 46023; // 2026-01-01
    QStringList Shown;
    // Declared after Shown and therefore destroyed before it, because the installed lambda appends
    // to Shown.
    ScopedHook<TMsgBox> Answers;
    quint32 A = 0, B = 0, C = 0, Stock = 0, Short = 0, GoodsStart = 0, GoodsEnd = 0;
};

TEST_F(StartUpEntry, BalancedOpeningBalancesBecomeEntryOneAndEndTheStage)
{
    Fund(A, "-100");
    Fund(B, "60");
    Fund(C, "40");
    Fund(Stock, "-500");
    Fund(Short, "7");
    // Starts at -1 so that the 0 expected below proves the function wrote its result code.
    int code = -1;
    ASSERT_TRUE(MakeStartUpEntry(&code)) << Shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Flag(), QStringLiteral("1"));
    EXPECT_TRUE(Helper->IsStartupEnded(1));
    // Type 1, currency 1, a system document, dated the day before the period starts: 46023 - 1 =
    // 46022.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(e.EntryTypeId,'|',e.CurrencyId,'|',d.DocDate,'|',d.IsSystem) FROM "
                                    "docs_acc_entry AS e INNER JOIN docs AS d ON d.DocId=e.DocId WHERE e.EntryId=1")),
              QStringLiteral("1|1|%1|1").arg(StartDate - 1));
    // Only A, B and C make lines: -100 + 60 + 40 = 0. Had Stock and Short counted, the sum would
    // be -493 and the entry would not balance.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det WHERE EntryId=1")), QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det WHERE AccountId IN (%1,%2)").arg(Stock).arg(Short)),
              QStringLiteral("0"));
    // The stock's -500 opens the goods at start with the same sign and the goods at end with the
    // opposite one, so the two cancel out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(PrevFund) FROM acc_dalil WHERE AccountId=%1").arg(GoodsStart)),
              QStringLiteral("-500"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(PrevFund) FROM acc_dalil WHERE AccountId=%1").arg(GoodsEnd)),
              QStringLiteral("500"));

    // Run again (the flag put back by hand): the entry is filled anew, not added to.
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_settings SET SettingValue='0' WHERE SettingName='StartedUp01'")), 1);
    Fund(C, "30");
    Fund(B, "70");
    ASSERT_TRUE(MakeStartUpEntry());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det")), QStringLiteral("3"));
    // 100 + 70 + 30 = 200; lines added to those of the first run would give six lines and 400.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(SUM(ABS(ValueL))) FROM acc_entry_det")), QStringLiteral("200"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ROUND(ValueL) FROM acc_entry_det WHERE AccountId=%1").arg(B)),
              QStringLiteral("70"));
}

TEST_F(StartUpEntry, UnbalancedBalancesAreRefusedAndTheStageStaysOpen)
{
    Fund(A, "-100");
    // One hundredth short: -100 + 59.99 + 40 = -0.01, so even the smallest difference in two
    // decimals is refused.
    Fund(B, "59.99");
    Fund(C, "40");
    int code = 0;
    EXPECT_FALSE(MakeStartUpEntry(&code));
    EXPECT_EQ(code, 1008);
    EXPECT_NE(Flag(), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry")), QStringLiteral("0"));
}

TEST_F(StartUpEntry, NoBalancesEndTheStageOnlyWhenEmptyStartUpIsOn)
{
    int code = 0;
    EXPECT_FALSE(MakeStartUpEntry(&code));
    EXPECT_EQ(code, 1006);
    EXPECT_NE(Flag(), QStringLiteral("1"));
    // With this setting the same empty chart succeeds: entry 1 is made as a header without lines
    // and the stage ends.
    SetSetting(QStringLiteral("EmptyStartUp"), QStringLiteral("1"));
    ASSERT_TRUE(MakeStartUpEntry());
    EXPECT_EQ(Flag(), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM docs_acc_entry WHERE EntryId=1")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det")), QStringLiteral("0"));
}

TEST_F(StartUpEntry, NumberOneIsKeptForTheOpeningEntry)
{
    // An entry posted before the stage ends takes the next number, never 1.
    const QString rows = QStringLiteral("SELECT 0, %1, -10, 'x', 0, -10, 1, 0, 0 UNION ALL SELECT 0, %2, 10, 'y', 0, "
                                        "10, 1, 0, 0")
                             .arg(A)
                             .arg(B);
    quint32 posted = 0;
    bool notified = false;
    ASSERT_TRUE(MakeModuleEntry(rows, QStringLiteral("posted"), StartDate, 3, 0, posted, notified))
        << Shown.join(QLatin1Char('|')).toStdString();
    // The table holds no entry yet, so 2 shows that number 1 was skipped.
    EXPECT_EQ(posted, 2u);
    // The cost-centre rule of entries written by hand does not hold the stage open.
    SetSetting(QStringLiteral("WarnForCC"), QStringLiteral("2"));
    Fund(A, "-100");
    Fund(C, "100");
    int code = -1;
    ASSERT_TRUE(MakeStartUpEntry(&code)) << code;
    // Ordered by number: entry 1 has the opening type 1, entry 2 keeps the type 3 it was posted
    // with.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(EntryTypeId ORDER BY EntryId) FROM docs_acc_entry")),
              QStringLiteral("1,3"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ROUND(ValueL) ORDER BY OrderIdx) FROM acc_entry_det WHERE "
                                    "EntryId=2")),
              QStringLiteral("-10,10"));

    // A database whose number 1 went to an ordinary entry: that entry is never taken for the
    // opening entry and keeps its lines; the stage stays open.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM acc_entry_det WHERE EntryId=1")), 0);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM docs_acc_entry WHERE EntryId=1")), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE docs_acc_entry SET EntryId=1 WHERE EntryId=2")), 1);
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_entry_det SET EntryId=1 WHERE EntryId=2")), 2);
    ASSERT_GE(Exec(QStringLiteral("UPDATE admn_settings SET SettingValue='0' WHERE SettingName='StartedUp01'")), 1);
    EXPECT_FALSE(MakeStartUpEntry());
    EXPECT_NE(Flag(), QStringLiteral("1"));
    // The lines are still those of the posted entry, not the -100 and 100 now typed as balances.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ROUND(ValueL) ORDER BY OrderIdx) FROM acc_entry_det WHERE "
                                    "EntryId=1")),
              QStringLiteral("-10,10"));
}

TEST_F(StartUpEntry, TheWindowEndsTheStageOnceAndThenOnlyTellsSo)
{
    Fund(A, "-10");
    Fund(B, "10");
    QPointer<TAdmin_FrmEndAccounts> f(MakeForm<TAdmin_FrmEndAccounts>());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Memo1->toPlainText(), QStringLiteral("This will end entring accounts startup funds\nAre you sure?"));
    // A user without rights on the window cannot make the entry.
    f->SetPremissions(0);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    EXPECT_NE(Flag(), QStringLiteral("1"));
    // Drops whatever the refused press may have shown, so that the count below covers the
    // successful press alone.
    Shown.clear();
    f->SetPremissions(1 | 2 | 4 | 8 | 16);
    QTest::mouseClick(f->BtnOk, Qt::LeftButton);
    EXPECT_EQ(Flag(), QStringLiteral("1"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown.last(), QStringLiteral("End entring accounts startup funds was done successfully"));
    // The QPointer is null if the window has already deleted itself, and deleting null does
    // nothing.
    delete f.data();

    // Ended already: the same message, and the entry is left alone.
    Fund(C, "5");
    QPointer<TAdmin_FrmEndAccounts> g(MakeForm<TAdmin_FrmEndAccounts>());
    ASSERT_TRUE(g);
    g->SetPremissions(1 | 2 | 4 | 8 | 16);
    QTest::mouseClick(g->BtnOk, Qt::LeftButton);
    // Shown was not cleared in between: one message from each window.
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown.last(), QStringLiteral("End entring accounts startup funds was done successfully"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM acc_entry_det")), QStringLiteral("2"));
    delete g.data();
}

} // namespace
