// The collections tree: the statement of each layout, the rows placed under their branch and
// salesman by order code (salesman 1 of branch 2 under branch 2, not 1), the group counts
// and values, the period captions, the receipts as leaves, the printout (read back from a PDF,
// and each level's size, boldness and indent), the node pictures, the menu entry, Arabic typed
// into the filters and a stopped server.

#include <QCheckBox>
#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/DateEdit.h"
#include "controls/GuiFixture.h"
#include "fixture/ReportWinTest.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/ReportAreas.h"
#include "reports/salesmen/FrmCollectAnalysis.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/Renderer.h"
#include "reportengine/ReportFields.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/ReportModel.h"
#include "trade/SalesRepSql.h"

namespace {

using namespace companyfx;

// Far after the company's year: the case's own receipts only.
constexpr int Day1 = 47000, Day2 = 47040;

class CollectAnalysisTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSalesmanReports();
        // Customer 901 belongs to salesman 1, customer 902 to salesman 2.
        ASSERT_GE(Exec(QStringLiteral("INSERT IGNORE INTO glob_workers (WorkerId, WorkerCode, WorkerNameA, WorkerNameL) "
                                      "VALUES (1, 'W1', 'مندوب أول', 'First man'), (2, 'W2', 'مندوب ثان', 'Second man')")),
                  0);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO sal_customers (CustId, CustCode, CustNameA, CustNameL, SalesmanId) "
                                      "VALUES (901, 'C901', 'عميل 901', 'Cust 901', 1), "
                                      "(902, 'C902', 'عميل 902', 'Cust 902', 2)")),
                  0);
        // Salesman 1: 100 and 60 received in branch 2 (two months); salesman 2: 40 in branch 1.
        Receipt(950001, 2, 901, Day1, 100);
        Receipt(950002, 1, 902, Day1, 40);
        Receipt(950003, 2, 901, Day2, 60);
    }
    void TearDown() override
    {
        ServerBack();
        ReportWinTest::TearDown();
    }
    void Receipt(qint64 DocId, int Branch, int Cust, int Day, int Value)
    {
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, BranchId, Deleted, "
                                      "DocIntegrationResult, DocCustomData) VALUES (%1, 501, 5, 'R%1', %2, %3, 0, '', '')")
                           .arg(QString::number(DocId), QString::number(Day), QString::number(Branch))),
                  0);
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO docs_safes (DocId, SafeId, OtherSideType, OtherSideId, Effect, ValueL, "
                                      "IsSlave) VALUES (%1, 1, 1, %2, 1, %3, 0)")
                           .arg(QString::number(DocId), QString::number(Cust), QString::number(Value))),
                  0);
    }
    TSale_FrmCollectAnalysis *ShowTree(int Layout, int PeriodType, bool Details = true)
    {
        auto *f = Open<TSale_FrmCollectAnalysis>();
        f->Period->EdtFrom->SetMyDate(Day1);
        f->Period->EdtTo->SetMyDate(Day2);
        f->CmbRepTree->setCurrentIndex(Layout);
        f->CmbPeriod->setCurrentIndex(PeriodType);
        f->chkShowDetails->setChecked(Details);
        f->BtnDisplayReport->click();
        return f;
    }
    // Every node as "level:name|count|value|value of the receipt", in tree order.
    static QStringList Nodes(TSale_FrmCollectAnalysis *F)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(F->Tree1); *it; ++it)
            out << QStringLiteral("%1:%2|%3|%4|%5")
                       .arg(QString::number(report::TreeNodeLevel(*it)), (*it)->text(0), (*it)->text(1),
                            (*it)->text(2), (*it)->text(5));
        return out;
    }
    QString Name(int Worker, TLangOption L)
    {
        return Scalar(QStringLiteral("SELECT WorkerName%1 FROM glob_workers WHERE WorkerId=%2")
                          .arg(L == loArabic ? QStringLiteral("A") : QStringLiteral("L"), QString::number(Worker)));
    }
};

// The layout's letters and, with the receipts shown, their order code; no branch condition.
TEST_F(CollectAnalysisTest, StatementOfEachLayout)
{
    const QString first = SalesEngine::GetRepSalesmenCollectTree(Day1, Day2, 3, 0, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("'B/S/'"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("CONCAT(LPAD(t.BranchId, 6, '0'),LPAD(t.SalesManId, 6, '0'), LPAD(")))
        << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("d.BranchId=")));
    const QString noDet = SalesEngine::GetRepSalesmenCollectTree(Day1, Day2, 3, 0, 0);
    EXPECT_FALSE(noDet.contains(QStringLiteral("LPAD(t.BranchId")));
    const struct { int Layout; const char *Type; const char *Order; } cases[] = {
        {2, "'B/S/C/'", "LPAD(t.BranchId, 6, '0'),LPAD(t.SalesManId, 6, '0'),LPAD(t.CustId, 6, '0'),"},
        {8, "'P/B/'", "LPAD(t.DocPeriod, 6, '0'),LPAD(t.BranchId, 6, '0'),"},
        {10, "'P/B/C/'", "LPAD(t.DocPeriod, 6, '0'),LPAD(t.BranchId, 6, '0'),LPAD(t.CustId, 6, '0'),"},
    };
    for (const auto &c : cases) {
        const QString sql = SalesEngine::GetRepSalesmenCollectTree(Day1, Day2, 1, c.Layout, 1);
        EXPECT_TRUE(sql.contains(QLatin1String(c.Type))) << c.Layout;
        EXPECT_TRUE(sql.contains(QLatin1String(c.Order))) << c.Layout;
    }
}

// Branch, then salesman, then the receipts: salesman 1 of branch 2 ("000002000001") stays
// under branch 2 although branch 1's code ends its own.
TEST_F(CollectAnalysisTest, FirstLayoutPlacesEachSalesmanUnderItsBranch)
{
    auto *f = ShowTree(0, 3);
    EXPECT_EQ(f->MaxTreeLevel, 2);
    EXPECT_EQ(f->RepOrder, 0);
    // The name column stays the widest after the tree is fitted to the window.
    for (int c = 1; c < 9; ++c)
        EXPECT_GT(f->Tree1->columnWidth(0), f->Tree1->columnWidth(c)) << c;
    ASSERT_EQ(f->Tree1->topLevelItemCount(), 2) << Engine->ErrorMsg().toStdString();
    QTreeWidgetItem *b2 = f->Tree1->topLevelItem(1);
    ASSERT_EQ(b2->childCount(), 1);
    EXPECT_EQ(f->GetRep()->GetNodeOrder(b2->child(0)), QStringLiteral("000002000001"));
    const QString man1 = Name(1, loLatin), man2 = Name(2, loLatin);
    const QStringList nodes = Nodes(f);
    ASSERT_EQ(nodes.size(), 7) << nodes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(nodes[0].endsWith(QStringLiteral("|1|40.00|")));
    EXPECT_EQ(nodes[1], QStringLiteral("1:%1|1|40.00|").arg(man2));
    EXPECT_EQ(nodes[2], QStringLiteral("2:|||40.00"));
    EXPECT_TRUE(nodes[3].endsWith(QStringLiteral("|2|160.00|")));
    EXPECT_EQ(nodes[4], QStringLiteral("1:%1|2|160.00|").arg(man1));
    EXPECT_EQ(nodes[5], QStringLiteral("2:|||100.00"));
    EXPECT_EQ(nodes[6], QStringLiteral("2:|||60.00"));
    EXPECT_EQ(b2->child(0)->child(0)->text(3), QStringLiteral("C901"));
    EXPECT_EQ(b2->child(0)->child(0)->text(6), QStringLiteral("R950001"));
    EXPECT_EQ(b2->child(0)->child(0)->text(7), DateToStr(Day1));

    // Without the receipts only the groups remain.
    f->chkShowDetails->setChecked(false);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Nodes(f).size(), 4);
}

// Each period grouping names its rows: a day with its weekday, a week with the grouping's
// caption, a month with its year; none leaves one group per branch.
TEST_F(CollectAnalysisTest, PeriodRowsNameTheirDayWeekOrMonth)
{
    const QString day = DateToStr(Day1) + QStringLiteral(" - ") + GetDayName(Day1);
    const QString month1 = GetMonthName(GetMonth(Day1)) + QStringLiteral(" - ") + QString::number(GetYear(Day1));
    const QString month2 = GetMonthName(GetMonth(Day2)) + QStringLiteral(" - ") + QString::number(GetYear(Day2));
    auto *f = ShowTree(3, 1, false); // branch / period
    EXPECT_TRUE(Nodes(f).contains(QStringLiteral("1:%1|1|40.00|").arg(day))) << Nodes(f).join(QLatin1Char('\n')).toStdString();
    f->CmbPeriod->setCurrentIndex(2);
    f->BtnDisplayReport->click();
    EXPECT_TRUE(Nodes(f)[1].startsWith(QStringLiteral("1:%1 ").arg(f->CmbPeriod->currentText())));
    f->CmbPeriod->setCurrentIndex(3);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Nodes(f), (QStringList{Nodes(f)[0], QStringLiteral("1:%1|1|40.00|").arg(month1), Nodes(f)[2],
                                     QStringLiteral("1:%1|1|100.00|").arg(month1),
                                     QStringLiteral("1:%1|1|60.00|").arg(month2)}));
    f->CmbPeriod->setCurrentIndex(0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Nodes(f).size(), 4);
    EXPECT_EQ(Nodes(f)[3], QStringLiteral("1:|2|160.00|"));
}

// Printed to a PDF and read back: the salesman line and the month rows, in the window's
// language (the report engine's field kinds registered, as the program does at start).
TEST_F(CollectAnalysisTest, PrintedToPdfInTheWindowsLanguage)
{
    registerReportEngine();
    const struct
    {
        TLangOption Lang;
    } cases[] = {{loLatin}, {loArabic}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        UseLanguage(c.Lang);
        auto *f = ShowTree(1, 3); // branch / salesman / period (months)
        f->BtnExpand->click();
        const QString printed = Flat(testpdf::PrintedText([f](const auto &Pdf) { f->PrintReport(Pdf); }));
        const QString month = GetMonthName(GetMonth(Day2)) + QStringLiteral(" - ") + QString::number(GetYear(Day2));
        EXPECT_TRUE(printed.contains(Flat(Name(1, c.Lang)))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(Flat(month))) << month.toStdString() << "\n" << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("R950003")));
        EXPECT_TRUE(printed.contains(Flat(f->HeaderGrid->ColsCaptions().value(0))));
    }
    UseLanguage(loLatin);
}

// What each printed row's texts look like: the size of the level, bold on the groups (the
// last group level only while the receipts are shown), the name 3 mm further in a level.
class LevelRecorder : public report::TVR_Renderer
{
public:
    int Row = -1;
    // level -> "size/style" of its texts; level -> left of its name
    QMap<int, QString> Looks;
    QMap<int, double> NameLeft;
    TSale_FrmCollectAnalysis *F = nullptr;
    void StartRow(int row) override { Row = row; }
    void EndRow() override { Row = -1; }
    double DoRenderField(report::TVR_Field *Field, const report::TVR_Rect &Rect) override
    {
        auto *text = dynamic_cast<report::TVR_FCustomText *>(Field);
        if (Row >= 0 && text && Field->GetFieldType() == report::vrftDbText) {
            const int level = report::TreeNodeLevel(F->GetRep()->RepList().value(Row));
            Looks[level] = QStringLiteral("%1/%2").arg(text->GetFont().Size).arg(text->GetFont().Style);
            if (Field->GetFieldCode() == 0)
                NameLeft[level] = Rect.Left;
        }
        return Rect.Bottom - Rect.Top;
    }
};

TEST_F(CollectAnalysisTest, PrintedLevelsTakeTheirSizeBoldAndIndent)
{
    registerReportEngine();
    for (const bool details : {true, false}) {
        SCOPED_TRACE(details);
        auto *f = ShowTree(0, 3, details); // branch / salesman (/ receipts)
        f->BtnExpand->click();
        auto rec = std::make_shared<LevelRecorder>();
        rec->F = f;
        f->PrintReport(rec);
        if (details) {
            EXPECT_EQ(rec->Looks, (QMap<int, QString>{{0, "10/1"}, {1, "10/1"}, {2, "9/0"}}));
            EXPECT_NEAR(rec->NameLeft.value(1) - rec->NameLeft.value(0), 3.0, 0.01);
            EXPECT_NEAR(rec->NameLeft.value(2) - rec->NameLeft.value(0), 6.0, 0.01);
        } else {
            EXPECT_EQ(rec->Looks, (QMap<int, QString>{{0, "10/1"}, {1, "10/0"}}));
        }
    }
}

// The picture of a node by its level, children, state and choice; none but in column 0.
TEST_F(CollectAnalysisTest, NodePictures)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto *top = new QTreeWidgetItem(&tree);
    auto *second = new QTreeWidgetItem(top);
    auto *third = new QTreeWidgetItem(second);
    auto *leaf = new QTreeWidgetItem(third);
    auto *lone = new QTreeWidgetItem(second);
    tree.expandAll();
    third->setExpanded(false);
    const struct
    {
        QTreeWidgetItem *Node;
        int Column;
        bool Selected;
        int Index;
    } cases[] = {
        {top, 0, false, 0},   {top, 0, true, 1},      {second, 0, false, 2}, {second, 0, true, 3},
        {third, 0, false, 6}, {leaf, 0, false, 10},   {lone, 0, true, 11},   {top, 1, false, -1},
        {nullptr, 0, false, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSale_FrmCollectAnalysis::NodeImageIndex(c.Node, c.Column, c.Selected), c.Index)
            << c.Column << c.Selected;
    third->setExpanded(true);
    EXPECT_EQ(TSale_FrmCollectAnalysis::NodeImageIndex(third, 0, false), 8);
    EXPECT_EQ(TSale_FrmCollectAnalysis::NodeImageIndex(third, 0, true), 9);
}

// The menu entry opens the window; Arabic typed into the filters picks an entry or nothing;
// a stopped server shows no rows, and the rows come back with it.
TEST_F(CollectAnalysisTest, MenuArabicAndAStoppedServer)
{
    bool listed = false;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n')))
        listed = listed || line.section(QLatin1Char('|'), 3, 3) == QLatin1String("TSale_FrmCollectAnalysis");
    EXPECT_TRUE(listed);
    QWidget *w = Env->Helper()->ShowFormX(QStringLiteral("TSale_FrmCollectAnalysis"), nullptr);
    ASSERT_NE(w, nullptr);
    Forms.emplace_back(w);
    auto *opened = dynamic_cast<TSale_FrmCollectAnalysis *>(w);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(opened->FormId())),
              QStringLiteral("TSale_FrmCollectAnalysis"));
    EXPECT_EQ(opened->CmbRepTree->count(), 11);
    EXPECT_FALSE(opened->CmbBranches->isVisible());

    UseLanguage(loArabic);
    auto *f = ShowTree(0, 3);
    for (QComboBox *c : {f->CmbRepTree, f->CmbPeriod}) {
        c->setFocus();
        guitest::typeText(c, QStringLiteral("فرع' \\%"));
    }
    f->BtnDisplayReport->click();
    EXPECT_GE(f->MaxTreeLevel, 1);
    f->CmbRepTree->setCurrentIndex(0);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Tree1->topLevelItemCount(), 0);
    ServerBack();
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Tree1->topLevelItemCount(), 2);
    UseLanguage(loLatin);
}

} // namespace
