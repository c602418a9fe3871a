// The projects engine: the date condition and the loop templates of its reports, the cost
// centres with their project fields, the lines of an action (saved whole or not at all),
// the reports on a small project, and the schema step.

#include <QStringList>
#include <gtest/gtest.h>

#include "AccountsTestDb.h"
#include "accounts/ProjectsEngine.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/HijriCalendar.h"
#include "foundation/db/AbstractRecordSet.h"

namespace acctest {
namespace {

TEST(ProjectsSql, TheDateConditionFollowsTheBoundsGiven)
{
    const struct {
        int From, To;
        const char *Cond;
    } cases[] = {
        {45000, 45000, "AND ( ca.HistoryDate = 45000)"},
        {0, 45010, "AND (ca.HistoryDate <= 45010)"},
        {45000, 0, "AND (ca.HistoryDate >= 45000)"},
        {45000, 45010, "AND (ca.HistoryDate >= 45000)AND (ca.HistoryDate <= 45010)"},
        {0, 0, ""},
    };
    for (const auto &c : cases) {
        int from = c.From, to = c.To;
        QString out;
        TProjectsEngine::MakeAccSqlX(QStringLiteral("[$DateCond] $AccountId $FromDate"), from, to, out, 7);
        EXPECT_EQ(out, QStringLiteral("[%1] 7 %2").arg(QLatin1String(c.Cond), QString::number(c.From))) << c.From << c.To;
    }
}

TEST(ProjectsSql, TheLoopRunsFromTheDeepestLevelUpAndTheTailTakesTheLanguage)
{
    ScopedHook<TLangOption> lang;
    lang.Install(WorkLang, loLatin);
    const QString script = QStringLiteral("-- head\nH $DateCond;\n#<Loop>\nU $NODELVL;\n#</Loop>\nSELECT Name$LangChar FROM t");
    const QString sql = TProjectsEngine::ExpandLoopTemplate(script, 45000, 45000);
    QStringList levels;
    for (const QString &line : sql.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("U ")))
            levels << line.mid(2, line.size() - 3);
    EXPECT_EQ(levels.join(QLatin1Char(',')), QStringLiteral("10,9,8,7,6,5,4,3,2,1"));
    EXPECT_TRUE(sql.startsWith(QStringLiteral("H AND ( ca.HistoryDate = 45000);"))) << sql.toStdString();
    EXPECT_TRUE(sql.endsWith(QStringLiteral("SELECT NameL FROM t"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QLatin1String("#<"))) << sql.toStdString();
    // Without its markers a script gives nothing rather than a statement without its loop.
    EXPECT_TRUE(TProjectsEngine::ExpandLoopTemplate(QStringLiteral("SELECT 1"), 0, 0).isEmpty());
}

class Projects : public AccountsDbTest
{
protected:
    void SetUp() override
    {
        AccountsDbTest::SetUp();
        if (HasFatalFailure())
            return;
        // A project "01" of two sites: 60 % of it is 100 units of "0101", 40 % is 50 units
        // of "0102". Works on day 100 (30 on the first site) and on day 200 (20 on the
        // first, 50 on the second).
        ASSERT_GE(Engine->ExecuteScript(QStringLiteral(
                      "INSERT INTO acc_ccenters (CostId, CostCode, CostNameA, CostNameL, CodeLen, SubCount, Prcnt, Qty, "
                      "StDate, EdDate) VALUES (1, '01', 'برج', 'Tower', 2, 2, 100, 0, 90, 300), (2, '0101', 'أساسات', "
                      "'Footings', 2, 0, 60, 100, 90, 150), (3, '0102', 'سقف', 'Roof', 2, 0, 40, 50, 150, 300);"
                      "INSERT INTO cc_contractors (ContractorId, ContractorCode, ContractorNameA, ContractorNameL) VALUES "
                      "(1, 'K1', 'مقاول أول', 'First');"
                      "INSERT INTO cc_actions (HistoryId, HistoryCode, HistoryDate) VALUES (1, 'W1', 100), (2, 'W2', 200);"
                      "INSERT INTO cc_actions_details (HistoryId, CCId, Qty, ContractorId, Notes) VALUES (1, 2, 30, 1, ''), "
                      "(2, 2, 20, 1, ''), (2, 3, 50, 1, '')")),
                  0)
            << Engine->LastErrorMsg().toStdString();
    }
    QString Rows(const QString &Sql, int Cols)
    {
        TProjectsEngine e;
        std::unique_ptr<TAbstractRecordSet> rs = e.OpenReport(Sql);
        if (!rs)
            return QStringLiteral("failed: ") + e.ErrorMsg();
        QStringList rows;
        for (qint64 r = 0; r < rs->RowCount() && rs->MoveTo(r); ++r) {
            QStringList cells;
            for (int c = 0; c < Cols; ++c) {
                // Decimals without their trailing zeros; codes as they are.
                const QString t = rs->GetFieldValue(c).toString();
                cells << (t.contains(QLatin1Char('.')) ? QString::number(t.toDouble()) : t);
            }
            rows << cells.join(QLatin1Char(' '));
        }
        return rows.join(QLatin1Char('|'));
    }
};

TEST_F(Projects, CostCentresKeepTheirProjectFields)
{
    TProjectsEngine e;
    TDalilItems list;
    ASSERT_TRUE(e.LoadCostCenter(list, 0));
    ASSERT_EQ(list.size(), 3u);
    TDalilItem &roof = *list[2];
    EXPECT_EQ(roof.Code, QStringLiteral("0102"));
    EXPECT_EQ(roof.prcnt, 40u);
    EXPECT_EQ(roof.qty, 50u);
    EXPECT_EQ(roof.StDate, 150u);
    EXPECT_EQ(roof.EdDate, 300);
    roof.prcnt = 45;
    roof.EdDate = 320;
    roof.AccName.SetAL(loArabic, QStringLiteral("السقف الأخير"));
    TDalilItem site;
    site.SetCode(QStringLiteral("0103"));
    site.CodeLen = 2;
    site.prcnt = 15;
    site.qty = 7;
    ASSERT_TRUE(e.SaveCostCenter({&roof, &site}, {}));
    EXPECT_GT(site.Id, 3u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(CostNameA, ' ', Prcnt, ' ', EdDate) FROM acc_ccenters WHERE CostId=3")),
              QStringLiteral("السقف الأخير 45 320"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Prcnt, ' ', Qty) FROM acc_ccenters WHERE CostCode='0103'")),
              QStringLiteral("15 7"));
}

TEST_F(Projects, TheLinesOfAnActionAreSavedWholeOrNotAtAll)
{
    TProjectsEngine e;
    TCCHistoryDetails lines, deleted;
    ASSERT_TRUE(e.LoadCCHistoryDetails(lines, 2));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]->CCId, 3u);
    EXPECT_EQ(lines[1]->Qty, Money::fromString(QStringLiteral("50")));
    EXPECT_FALSE(lines[0]->IsNew || lines[0]->IsModified);

    // The first line changes, the second goes, two new ones come (one in Arabic).
    lines[0]->Qty = Money::fromString(QStringLiteral("22.5"));
    lines[0]->IsModified = true;
    deleted.push_back(std::move(lines[1]));
    lines.erase(lines.begin() + 1);
    for (const char *notes : {"الدور الأول", "bad"}) {
        auto d = TProjectsEngine::NewCCHistoryDetail();
        EXPECT_TRUE(d->IsNew);
        d->CCId = 3;
        d->Qty = Money::fromString(QStringLiteral("5"));
        d->ContractorId = 1;
        d->SetNotes(QString::fromUtf8(notes));
        lines.push_back(std::move(d));
    }
    // The last insert fails: nothing is kept and the new lines have no ids, so that the
    // save can be done again without writing a line twice.
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE cc_actions_details ADD CONSTRAINT ck_test CHECK (Notes<>'bad')")), 0);
    const QString before = Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DetId, ':', CAST(Qty AS DOUBLE)) ORDER BY "
                                                 "DetId) FROM cc_actions_details"));
    EXPECT_FALSE(e.SaveCCHistoryDetails(lines, deleted, 2));
    EXPECT_EQ(lines[1]->DetId, 0u);
    EXPECT_EQ(lines[2]->DetId, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(DetId, ':', CAST(Qty AS DOUBLE)) ORDER BY DetId) FROM "
                                    "cc_actions_details")),
              before);
    ASSERT_GE(Exec(QStringLiteral("ALTER TABLE cc_actions_details DROP CONSTRAINT ck_test")), 0);
    ASSERT_TRUE(e.SaveCCHistoryDetails(lines, deleted, 2));
    EXPECT_GT(lines[1]->DetId, 0u);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CCId, ':', CAST(Qty AS DOUBLE), ':', Notes) ORDER BY DetId) "
                                    "FROM cc_actions_details WHERE HistoryId=2")),
              QStringLiteral("2:22.5:,3:5:الدور الأول,3:5:bad"));
    // Read back as saved.
    TCCHistoryDetails again;
    ASSERT_TRUE(e.LoadCCHistoryDetails(again, 2));
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1]->Notes, QStringLiteral("الدور الأول"));
    EXPECT_EQ(again[1]->DetId, lines[1]->DetId);
    // Deleting the action takes its lines with it.
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM cc_actions WHERE HistoryId=2")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cc_actions_details WHERE HistoryId=2")), QStringLiteral("0"));
}

TEST_F(Projects, TheReportsSumTheSitesIntoTheirProject)
{
    QString sql;
    // The period from day 150 to day 250: the first site had 30 before and 20 in it (50 of
    // 100); the second 50 of 50. The project: 60 % of 50 % and 40 % of 100 %, that is 70 %.
    TProjectsEngine::GetRepCCActionHistoryTree(150, 250, sql);
    EXPECT_EQ(Rows(sql, 12), QStringLiteral("01 Tower 100 0 100 70 90 300 100 200 30 70|"
                                            "0101 Footings 60 100 50 50 90 150 100 200 30 20|"
                                            "0102 Roof 40 50 50 100 150 300 200 200 0 50"));
    // The day of the first works alone.
    TProjectsEngine::GetRepCostProjectsTrans(100, 100, QStringLiteral("01"), sql);
    EXPECT_EQ(Rows(sql, 7), QStringLiteral("0101 Footings 100 0 30 30 30|0102 Roof 50 0 0 0 0"));
    // A code is only text in the statement.
    TProjectsEngine::GetRepCostProjectsTrans(0, 0, QStringLiteral("0' OR '1'='1"), sql);
    EXPECT_EQ(Rows(sql, 7), QString());
}

TEST_F(Projects, TheSchemaStepAddsWhatIsMissingAndKeepsTheRest)
{
    ASSERT_GE(Engine->ExecuteScript(QStringLiteral("DROP TABLE cc_actions_details; DROP TABLE cc_contractors; "
                                                   "ALTER TABLE acc_ccenters DROP COLUMN StDate, DROP COLUMN EdDate")),
              0);
    TProjectsEngine e;
    EXPECT_FALSE(e.ProjectsSchemaComplete());
    ASSERT_TRUE(UpgradeSteps::IsRegistered(QStringLiteral("UpgradeCCProjects")));
    EXPECT_TRUE(UpgradeSteps::Run(QStringLiteral("UpgradeCCProjects")));
    EXPECT_TRUE(e.ProjectsSchemaComplete());
    // What existed is kept.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT(Prcnt, ' ', Qty, ' ', StDate) FROM acc_ccenters WHERE CostId=2")),
              QStringLiteral("60 100 0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cc_actions")), QStringLiteral("2"));
    // A second run changes nothing.
    EXPECT_TRUE(e.UpgradeCCProjects());
}

} // namespace
} // namespace acctest
