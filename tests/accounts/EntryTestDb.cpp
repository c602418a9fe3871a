/*
 * Fills a fresh accounts database with a branch, a currency, a small tree of accounts and two cost
 * centres, and keeps the new ids in the fixture for the tests to post to. A test then asks
 * NewModule for an empty entry, adds postings with Line and saves through the module's document.
 * Message boxes are answered with OK and their texts gathered in Shown, so no window waits for a
 * user. Tests that open windows as a logged-in user also call UseWindowUser.
 */
#include "EntryTestDb.h"

#include "documents/BaseModule.h"

namespace acctest {

void EntryDbTest::SetUp()
{
    AccountsDbTest::SetUp();
    if (HasFatalFailure())
        return;
    // Cleared here and again in TearDown, so that nothing cached for one test's database reaches
    // the next.
    TBaseModule::ResetExeVerId();
    SetSetting(QStringLiteral("StartDate"), QString::number(Day - 100));
    SetSetting(QStringLiteral("EndDate"), QString::number(Day + 100));
    Helper->GetSettings();
    Prompts.Install(UserPrompts(), UserPromptBoxes());
    Answers.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                             TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        Shown << Msg;
        return msbOk;
    });
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                                  "(1, '1', 'الرئيسي', 'Main')")),
              0);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO glob_currency (CurId, CurCode, CurNameA, CurNameL, Factor) VALUES "
                                  "(3, 'USD', 'دولار', 'Dollar', 37500)")),
              0);
    // 01 assets: 0101 with the leaves A..E; 0102 a main account with one child; 0103 a
    // system account; 0104 an account kept in currency 3.
    AddRow(QStringLiteral("01"), QStringLiteral("01"), 2, 4);
    AddRow(QStringLiteral("0101"), QStringLiteral("0101"), 2, 5);
    A = AddRow(QStringLiteral("A"), QStringLiteral("0101001"), 3, 0, 0, QStringLiteral("صندوق"));
    B = AddRow(QStringLiteral("B"), QStringLiteral("0101002"), 3);
    C = AddRow(QStringLiteral("C"), QStringLiteral("0101003"), 3);
    D = AddRow(QStringLiteral("D"), QStringLiteral("0101004"), 3);
    E = AddRow(QStringLiteral("E"), QStringLiteral("0101005"), 3);
    Parent = AddRow(QStringLiteral("P"), QStringLiteral("0102"), 2, 1);
    AddRow(QStringLiteral("P1"), QStringLiteral("0102001"), 3);
    Sys = AddRow(QStringLiteral("S"), QStringLiteral("0103"), 2, 0, -1);
    Foreign = AddRow(QStringLiteral("F"), QStringLiteral("0104"), 2);
    // Currency 3 was inserted above, and the account is moved to it after AddRow has created it.
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET CurId=3 WHERE AccountId=%1").arg(Foreign)), 0);
    CC1 = AddCostCenter(QStringLiteral("1"));
    CC2 = AddCostCenter(QStringLiteral("2"));
}

void EntryDbTest::TearDown()
{
    TBaseModule::ResetExeVerId();
    AccountsDbTest::TearDown();
    // Reset last, so that a message raised while the base class tears down is still answered here.
    Answers.Reset();
}

void EntryDbTest::UseWindowUser()
{
    Helper->LoadDbStrings();
    Helper->WorkUser().UserId = 1;
    Helper->WorkUser().SetUserName(QStringLiteral("admin"));
    Helper->WorkUser().RuleId = 1;
    Helper->WorkUser().Premission = 31;
}

quint32 EntryDbTest::AddCostCenter(const QString &Code)
{
    EXPECT_GE(Exec(QStringLiteral("INSERT INTO acc_ccenters (CostCode, CostNameA, CostNameL) VALUES ('%1', 'مركز "
                                  "%1', 'Centre %1')")
                       .arg(Code)),
              1);
    // Has to follow the insert directly, on the same engine, or it would give the id of another
    // row.
    return quint32(Engine->LastInsertId());
}

std::unique_ptr<TRecAccModule> EntryDbTest::NewModule(bool DatedDay)
{
    auto m = MakeModule<TRecAccModule>(qint16(101), Engine.get());
    m->SetPremissions(1 | 2 | 4 | 8 | 16);
    EXPECT_NE(m->Doc(), nullptr);
    if (m->Doc()) {
        EXPECT_TRUE(m->Doc()->New());
        if (DatedDay)
            m->Doc()->Data()->SetDocDate(Day);
    }
    return m;
}

TEntryDetItem *EntryDbTest::Line(TAccDoc *Doc, quint32 Account, const char *Value, const QString &Discrip)
{
    // Position -1 puts the line at the end, so lines keep the order of the calls.
    auto *line = static_cast<TEntryDetItem *>(Doc->Items()->Insert(-1));
    // Account 0 leaves the line without an account, for tests of incomplete lines.
    if (Account != 0) {
        EXPECT_TRUE(line->LoadById(Account)) << Account;
    }
    const Money v = M(Value);
    // The document keeps two unsigned sides: "-30" becomes 30 through SetValueM, while "50" goes
    // to SetValueD as it is. Zero also takes the second way.
    if (v < Money())
        line->SetValueM(-v);
    else
        line->SetValueD(v);
    if (!Discrip.isEmpty())
        line->SetDiscrip(Discrip);
    return line;
}

} // namespace acctest
