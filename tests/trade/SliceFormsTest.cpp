// The slice editors as people use them: ends typed into the grid move the slices after
// them, limits and missing values refuse an edit, the type cell switches, Ctrl+Delete
// removes a slice, Save writes the list (an emptied one too) and a failed save is
// reported with the slices kept; each window opens by its menu class name.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "MasterWinTest.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "trade/forms/SliceForms.h"

namespace tradetest {
namespace {

class SliceFormsTest : public MasterWinTest
{
protected:
    void SetUp() override
    {
        MasterWinTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterSliceForms();
    }

    // "from-to" of every slice shown.
    static QString Ranges(TVStringGrid *G, int Count)
    {
        QStringList l;
        for (int r = 1; r <= Count; ++r)
            l << G->CellText(2, r) + QLatin1Char('-') + G->CellText(3, r);
        return l.join(QLatin1Char(' '));
    }
};

// Slices 1-30, 31-60, 61-90: the first ending at 45 moves the others to 46-75 and 76-105,
// keeping their widths. The collection window refuses an end above 360 or below the
// start and a commission of 0; the type cell switches without an editor; Save writes
// the branch's slices.
TEST_F(SliceFormsTest, CollectionSlicesMoveTheFollowingAndKeepTheirLimits)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_comm_slices (SliceNameA, SliceNameL, MinPeriod, MaxPeriod, "
                                  "Commission, CommType, BranchId, MainType) VALUES ('أول', 'First', 1, 30, 2, 0, 1, 0), "
                                  "('ثان', 'Second', 31, 60, 3, 0, 1, 0), ('ثالث', 'Third', 61, 90, 4, 1, 1, 0), "
                                  "('مبيعات', 'Sales', 1, 1000, 1, 0, 1, 1)")),
              4);
    auto *f = Open<TSale_FrmCollectComSlices>();
    EXPECT_EQ(f->WorkBranch, 1);
    ASSERT_EQ(f->SliceCount(), 3);
    EXPECT_EQ(Ranges(f->Grid1, 3), QStringLiteral("1-30 31-60 61-90"));

    ASSERT_TRUE(TypeCell(f->Grid1, 3, 1, QStringLiteral("45")));
    EXPECT_EQ(Ranges(f->Grid1, 3), QStringLiteral("1-45 46-75 76-105"));

    // Above the limit, or below the start: the editor stays open and nothing moves.
    ASSERT_TRUE(TypeCell(f->Grid1, 3, 2, QStringLiteral("400")));
    EXPECT_TRUE(EditorOpen(f->Grid1));
    f->Grid1->HideEditor();
    ASSERT_TRUE(TypeCell(f->Grid1, 3, 2, QStringLiteral("20")));
    EXPECT_TRUE(EditorOpen(f->Grid1));
    f->Grid1->HideEditor();
    ASSERT_TRUE(TypeCell(f->Grid1, 4, 2, QStringLiteral("0")));
    EXPECT_TRUE(EditorOpen(f->Grid1));
    f->Grid1->HideEditor();
    EXPECT_EQ(Ranges(f->Grid1, 3), QStringLiteral("1-45 46-75 76-105"));

    // The type cell switches between amount and percent.
    EXPECT_EQ(f->Grid1->CellText(5, 1), QStringLiteral("Amount"));
    EXPECT_FALSE(f->Grid1ShowEditor(5, 1));
    EXPECT_EQ(f->Grid1->CellText(5, 1), QStringLiteral("Percent"));

    ASSERT_TRUE(TypeCell(f->Grid1, 1, 1, QStringLiteral("الشريحة الأولى")));
    ASSERT_TRUE(f->BtnSaveClick()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(SliceNameA,':',MinPeriod,'-',MaxPeriod,':',"
                                    "Commission+0e0,':',CommType) ORDER BY MinPeriod) FROM sal_comm_slices WHERE "
                                    "BranchId=1 AND MainType=0")),
              QStringLiteral("الشريحة الأولى:1-45:2:1,ثان:46-75:3:0,ثالث:76-105:4:1"));
    // The sales slices of the branch are not touched.
    EXPECT_EQ(Count(QStringLiteral("sal_comm_slices"), QStringLiteral("MainType=1")), 1);
}

// The sales window takes ends up to 10,000,000; a new slice starts at 0 in an empty branch
// and the next one waits until the one before has its commission.
TEST_F(SliceFormsTest, SalesSlicesStartAtZeroAndWaitForTheCommission)
{
    auto *f = Open<TSale_FrmSalesComSlices>();
    ASSERT_EQ(f->SliceCount(), 0);
    EXPECT_FALSE(f->Grid1ShowEditor(3, 1)) << "the end of a slice not started";
    ASSERT_TRUE(TypeCell(f->Grid1, 1, 1, QStringLiteral("مبيعات صغيرة")));
    ASSERT_EQ(f->SliceCount(), 1);
    ASSERT_TRUE(TypeCell(f->Grid1, 3, 1, QStringLiteral("10000000")));
    EXPECT_FALSE(EditorOpen(f->Grid1));
    EXPECT_EQ(Ranges(f->Grid1, 1), QStringLiteral("0-10000000"));
    EXPECT_FALSE(f->Grid1ShowEditor(1, 2)) << "the previous slice has no commission";
    EXPECT_EQ(f->SliceCount(), 1);
    ASSERT_TRUE(TypeCell(f->Grid1, 4, 1, QStringLiteral("1.5")));
    ASSERT_TRUE(TypeCell(f->Grid1, 0, 2, QStringLiteral("Big")));
    ASSERT_EQ(f->SliceCount(), 2);
    EXPECT_EQ(f->Grid1->CellText(2, 2), QStringLiteral("10000001"));
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Count(QStringLiteral("sal_comm_slices"), QStringLiteral("BranchId=1 AND MainType=1")), 2);
}

// Debt ages 0-30, 31-60, 61-90 with the first ending at 15 give 16-45 and 46-75; a slice
// removed with Ctrl+Delete leaves the others where they are; deleting every slice and
// saving empties the table.
TEST_F(SliceFormsTest, DebtAgesMoveAndAnEmptiedListIsSaved)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_debt_life (SliceNameA, SliceNameL, MinPeriod, MaxPeriod) VALUES "
                                  "('شهر', 'Month', 0, 30), ('شهران', 'Two', 31, 60), ('ثلاثة', 'Three', 61, 90)")),
              3);
    auto *f = Open<TSale_FrmDebtLifeSetting>();
    EXPECT_EQ(f->CmbBranches, nullptr);
    ASSERT_TRUE(TypeCell(f->Grid1, 3, 1, QStringLiteral("15")));
    EXPECT_EQ(Ranges(f->Grid1, 3), QStringLiteral("0-15 16-45 46-75"));
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(MinPeriod,'-',MaxPeriod) ORDER BY MinPeriod) FROM "
                                    "sal_debt_life")),
              QStringLiteral("0-15,16-45,46-75"));

    const guitest::GridDriver d{f->Grid1};
    d.GoTo(2, 2);
    d.Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Ranges(f->Grid1, 2), QStringLiteral("0-15 46-75"));
    while (f->SliceCount() > 0) {
        d.GoTo(2, 1);
        d.Key(Qt::Key_Delete, Qt::ControlModifier);
    }
    Shown.clear();
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Count(QStringLiteral("sal_debt_life")), 0);
}

// Opened with the server stopped, the window shows no slices; what is typed there is never
// written over the stored slices: Save reports the lost server, and once the server is back
// it reads the stored slices again instead of saving.
TEST_F(SliceFormsTest, SlicesNotReadAreNotSavedOver)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_debt_life (SliceNameA, SliceNameL, MinPeriod, MaxPeriod) VALUES "
                                  "('شهر', 'Month', 0, 30), ('شهران', 'Two', 31, 60)")),
              2);
    ServerDown();
    auto *f = Open<TSale_FrmDebtLifeSetting>();
    EXPECT_EQ(f->SliceCount(), 0);
    // Arabic typed into the Latin name too.
    ASSERT_TRUE(TypeCell(f->Grid1, 0, 1, QStringLiteral("ربع سنة")));
    EXPECT_EQ(f->Grid1->CellText(0, 1), QStringLiteral("ربع سنة"));
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive)) << Shown[0].toStdString();
    ServerBack();
    Shown.clear();
    EXPECT_FALSE(f->BtnSaveClick());
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(Ranges(f->Grid1, 2), QStringLiteral("0-30 31-60"));
    EXPECT_EQ(Count(QStringLiteral("sal_debt_life")), 2);
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Count(QStringLiteral("sal_debt_life")), 2);
}

// Discount slices of branch 1 moved by a new end; with the server stopped the save is
// reported and the slices stay to be saved once it is back; an emptied list then saves as
// empty for the branch alone.
TEST_F(SliceFormsTest, DiscountSlicesFailedSaveIsReportedAndEmptiedListSaved)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_disc_slices (SliceNameA, SliceNameL, SliceMinValue, SliceMaxValue, "
                                  "Perc, BranchId) VALUES ('أ', 'A', 0, 100, 1, 1), ('ب', 'B', 101, 200, 2, 1), "
                                  "('ج', 'C', 201, 300, 3, 1), ('د', 'D', 0, 50, 5, 2)")),
              4);
    auto *f = Open<TSale_FrmDiscountSlices>();
    ASSERT_EQ(f->SliceCount(), 3);
    ASSERT_TRUE(TypeCell(f->Grid1, 3, 1, QStringLiteral("150")));
    EXPECT_EQ(Ranges(f->Grid1, 3), QStringLiteral("0-150 151-250 251-350"));
    ASSERT_TRUE(TypeCell(f->Grid1, 4, 3, QStringLiteral("2.5")));

    ServerDown();
    EXPECT_FALSE(f->BtnSaveClick());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(QStringLiteral("server"), Qt::CaseInsensitive)) << Shown[0].toStdString();
    EXPECT_EQ(Ranges(f->Grid1, 3), QStringLiteral("0-150 151-250 251-350"));
    ServerBack();
    Shown.clear();
    ASSERT_TRUE(f->BtnSaveClick()) << Shown.join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(SliceMinValue,'-',SliceMaxValue,':',Perc) ORDER BY "
                                    "SliceMinValue) FROM sal_disc_slices WHERE BranchId=1")),
              QStringLiteral("0-150:1,151-250:2,251-350:2.5"));

    f->Slices.clear();
    ASSERT_TRUE(f->BtnSaveClick());
    EXPECT_EQ(Count(QStringLiteral("sal_disc_slices"), QStringLiteral("BranchId=1")), 0);
    EXPECT_EQ(Count(QStringLiteral("sal_disc_slices"), QStringLiteral("BranchId=2")), 1);
}

// A branches manager's language change gives the window its texts in the new language and keeps the branch
// chosen and the slices shown.
TEST_F(SliceFormsTest, LanguageChangeKeepsTheBranchAndTheSlices)
{
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO admn_branches (BranchId, BranchCode, BranchNameA, BranchNameL) VALUES "
                                  "(2, '2', 'فرع جدة', 'Jeddah')")),
              1);
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO sal_disc_slices (SliceNameA, SliceNameL, SliceMinValue, SliceMaxValue, "
                                  "Perc, BranchId) VALUES ('د', 'D', 0, 50, 5, 2)")),
              1);
    // A user of every branch chooses among them.
    ASSERT_EQ(Exec(QStringLiteral("UPDATE admn_users SET BranchId=0 WHERE UserId=50")), 1);
    Helper->WorkUser().UserBranch = 0;
    auto *f = Open<TSale_FrmDiscountSlices>();
    const int i = f->CmbBranches->findData(2);
    ASSERT_GE(i, 0);
    f->CmbBranches->setCurrentIndex(i);
    emit f->CmbBranches->activated(i);
    ASSERT_EQ(f->SliceCount(), 1);
    Helper->SetLang(loArabic);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Lang(), loArabic);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("شرائح الخصم حسب المبيعات"));
    EXPECT_EQ(f->CmbBranches->currentData().toInt(), 2);
    EXPECT_EQ(f->WorkBranch, 2);
    EXPECT_EQ(Ranges(f->Grid1, 1), QStringLiteral("0-50"));
    // The next tests start in English, left to right.
    Helper->SetLang(loLatin);
    QCoreApplication::processEvents();
}

// A company database that lacks the rows of these windows gets them from the start-up step,
// and keeps a name it has edited.
TEST_F(SliceFormsTest, StartUpStepAddsTheWindowRows)
{
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_forms WHERE FormId IN (3007, 3008)")), 1);
    ASSERT_EQ(Exec(QStringLiteral("UPDATE admn_forms SET FormNameL='Ages' WHERE FormId=3019")), 1);
    TDbObject db(Engine.get());
    ASSERT_TRUE(UpgradeSliceWindowTexts(&db));
    EXPECT_EQ(Count(QStringLiteral("admn_forms"), QStringLiteral("FormId IN (3007, 3008)")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormNameL FROM admn_forms WHERE FormId=3019")), QStringLiteral("Ages"));
}

// Each menu entry of these windows opens its window, which has its row under its id.
TEST_F(SliceFormsTest, EachMenuClassNameOpensItsWindow)
{
    const struct
    {
        const char *Name;
        int Id;
    } windows[] = {{"TSale_FrmCollectComSlices", 3007},
                   {"TSale_FrmSalesComSlices", 3018},
                   {"TSale_FrmDebtLifeSetting", 3019},
                   {"TSale_FrmDiscountSlices", 3079}};
    for (const auto &w : windows)
        ExpectOpensByName(w.Name, w.Id);
}

} // namespace
} // namespace tradetest
