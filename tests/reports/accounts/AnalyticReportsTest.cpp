// The analyses of an account's other sides and of a main account's children on the fixture
// company's six entries: the columns made at each display, the side totals, the header
// naming only the sides that are there, the column totals worked by hand, and two analyses
// on two connections at once.

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

#include "AccountReportsTest.h"
#include "reportengine/RegisterReportEngine.h"
#include "support/PdfText.h"
#include "accounts/LedgerQueries.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/accounts/FrmRepAnalytic.h"

namespace accrep {
namespace {

using namespace companyfx;

class AnalyticReports : public AccountReportsTest
{
protected:
    template <class T>
    T *Show(T *f, const char *Code)
    {
        f->Period->ChkFrom->setChecked(false);
        f->Period->ChkTo->setChecked(false);
        EXPECT_TRUE(Pick(f->Tree, QString::fromLatin1(Code)));
        f->BtnDisplayReport->click();
        return f;
    }
    static QStringList Captions(TCustomVStringGrid *G) { return G->ColsCaptions().mid(0, G->ColCount()); }
};

// Cash: paid in 100 from materials (J4); paid out to wages 500 + 250 + 80 = 830 and for
// materials 300 + 200 = 500. Wages: only paid, 830, all against cash.
TEST_F(AnalyticReports, TheColumnsAndTotalsFollowTheSidesOfTheAccount)
{
    auto *f = Show(Open<TAcc_FrmRepAccOthersAnalytic>(), "11");
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->GetData()->RowCount(), Entries);
    EXPECT_EQ(Captions(f->DetailsGrid),
              (QStringList{QStringLiteral("Entry date"), QStringLiteral("Entry No."), QStringLiteral("Materials"),
                           QStringLiteral("Total debit"), QStringLiteral("Wages"), QStringLiteral("Materials"),
                           QStringLiteral("Total credit")}));
    EXPECT_EQ(Captions(f->HeaderGrid),
              (QStringList{QStringLiteral("Entry"), QStringLiteral("Debit"), QStringLiteral("Credit")}));
    EXPECT_EQ(Captions(f->FooterGrid),
              (QStringList{QStringLiteral("Total"), M(100), M(100), M(830), M(500), M(CashPaidNet + 100)}));
    EXPECT_EQ(f->SumCol1, 3);
    EXPECT_EQ(f->SumCol2, 6);
    // The printed totals under the amount columns.
    EXPECT_EQ(f->RepReadTextField(5000), QStringLiteral("Total"));
    EXPECT_EQ(f->RepReadTextField(5004), M(830));
    EXPECT_EQ(f->RepReadTextField(5006), M(CashPaidNet + 100));

    // Debit lines only: no credit total column, "Debit" alone; nothing of cash's columns
    // stays.
    ASSERT_TRUE(Pick(f->Tree, QStringLiteral("21")));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Captions(f->DetailsGrid), (QStringList{QStringLiteral("Entry date"), QStringLiteral("Entry No."),
                                                     QStringLiteral("Cash"), QStringLiteral("Total debit")}));
    EXPECT_EQ(Captions(f->HeaderGrid), (QStringList{QStringLiteral("Entry"), QStringLiteral("Debit")}));
    EXPECT_EQ(Captions(f->FooterGrid), (QStringList{QStringLiteral("Total"), M(830), M(830)}));
    EXPECT_FALSE(f->NamesSql.isEmpty());
    EXPECT_EQ(f->GetData()->FieldsCount(), 5);
    EXPECT_EQ(f->SumCol1, 3);
    EXPECT_EQ(f->SumCol2, 3);
    EXPECT_EQ(f->DetailsGrid->CellText(2, 1), M(500));
}

// The children of expenses: wages 830 paid; materials 500 paid and 100 taken back.
TEST_F(AnalyticReports, AMainAccountSpreadsOverItsChildren)
{
    auto *f = Open<TAcc_FrmRepAccChildrenAnalytic>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    // A leaf leaves nothing chosen: the display does nothing.
    ASSERT_TRUE(Pick(f->Tree, QStringLiteral("21")));
    EXPECT_EQ(f->SelectedAccount, 0u);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->GetData(), nullptr);
    ASSERT_TRUE(Pick(f->Tree, QStringLiteral("2")));
    f->BtnDisplayReport->click();
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->GetData()->RowCount(), Entries);
    EXPECT_EQ(Captions(f->DetailsGrid).mid(2),
              (QStringList{QStringLiteral("Wages"), QStringLiteral("Materials"), QStringLiteral("Total debit"),
                           QStringLiteral("Materials"), QStringLiteral("Total credit")}));
    EXPECT_EQ(Captions(f->FooterGrid), (QStringList{QStringLiteral("Total"), M(830), M(500), M(CashPaidNet + 100),
                                                    M(100), M(100)}));
    EXPECT_EQ(Captions(f->HeaderGrid).size(), 3);
    // A leaf after the main account leaves nothing chosen; the report stays.
    ASSERT_TRUE(Pick(f->Tree, QStringLiteral("22")));
    EXPECT_EQ(f->SelectedAccount, 0u);
    EXPECT_EQ(f->RepAccount, AccExpenses);
}

// The work tables belong to each connection: another connection preparing the analysis of
// wages between this one's preparation and its report leaves cash's rows to this one.
TEST_F(AnalyticReports, TwoAnalysesOnTwoConnectionsKeepTheirOwnRows)
{
    auto *f = Open<TAcc_FrmRepAccOthersAnalytic>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    ASSERT_TRUE(Pick(f->Tree, QStringLiteral("11")));
    f->RepAccount = AccCash;
    const QString sql = f->GetSql();
    ASSERT_FALSE(sql.isEmpty());

    auto other = testdb::serverEngine();
    other->Connect();
    ASSERT_GE(other->ExecuteSimpleQuery(QStringLiteral("USE `%1`").arg(DbName)), 0);
    ASSERT_GE(other->ExecuteScript(MakeAccSql(QStringLiteral("AccRepAccOtherAnalyticCols"), 0, 0, AccWages)), 0)
        << other->LastErrorMsg().toStdString();
    auto theirs = other->CreateMemRecordSet(DbName, QStringLiteral("SELECT COUNT(*) FROM trans"));
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->GetValue(0, 0).toInt(), 3);

    auto rows = f->CreatRepData(sql);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->RowCount(), Entries);
    // Date, number, five amounts, the document.
    EXPECT_EQ(rows->FieldsCount(), 8);
}

// A reversed period is swapped; with the server stopped the analysis shows nothing and keeps
// no column of the last display.
TEST_F(AnalyticReports, AReversedPeriodAndAStoppedServer)
{
    auto *f = Open<TAcc_FrmRepAccOthersAnalytic>();
    f->Period->ChkFrom->setChecked(true);
    f->Period->ChkTo->setChecked(true);
    f->Period->EdtFrom->SetMyDate(EntryDay5);
    f->Period->EdtTo->SetMyDate(EntryDay2);
    ASSERT_TRUE(Pick(f->Tree, QStringLiteral("11")));
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fd, EntryDay2);
    EXPECT_EQ(f->Td, EntryDay5);
    ASSERT_NE(f->GetData(), nullptr);
    // J2 to J5.
    EXPECT_EQ(f->GetData()->RowCount(), 4);
    ServerDown();
    f->BtnDisplayReport->click();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_EQ(f->DetailsGrid->ColCount(), 2);
    ServerBack();
    f->BtnDisplayReport->click();
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->GetData()->RowCount(), 4);
}

// Printed: the period, the account, the side captions and the total under every amount
// column.
TEST_F(AnalyticReports, ThePrintedAnalysisTotalsEveryAmountColumn)
{
    registerReportEngine();
    auto *f = Show(Open<TAcc_FrmRepAccOthersAnalytic>(), "11");
    ASSERT_NE(f->GetData(), nullptr);
    const QString printed = testpdf::PrintedText([f](const auto &pdf) { f->PrintReport(pdf); }, true);
    for (const QString &w : {QStringLiteral("Cash"), f->GetDateInfo(0, 0), QStringLiteral("Debit"),
                             QStringLiteral("Credit"), QStringLiteral("Total debit"), M(830), M(500),
                             M(CashPaidNet + 100)})
        EXPECT_TRUE(printed.contains(w)) << w.toStdString() << "\n" << printed.toStdString();
}

} // namespace
} // namespace accrep
