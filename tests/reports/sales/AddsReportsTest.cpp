// The additions reports on the fixture company's trade (CompanyTotals.h): the movements of one
// addition type with their total and the refusal without a type, the totals and count of
// every type, the documents with one column per type in use and the details switched off and
// on, their own period boxes, the menu entries, Arabic typed into the list and a stopped
// server.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "controls/DateEdit.h"
#include "controls/MsgBox.h"
#include "controls/MyEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "fixture/ReportWinTest.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/RegisterReportEngine.h"
#include "reports/ReportAreas.h"
#include "reports/sales/FrmRepAdds.h"

namespace {

using namespace companyfx;

class AddsReportsTest : public ReportWinTest
{
protected:
    void SetUp() override
    {
        ReportWinTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSalesReports();
        Boxes.Install(MsgBoxHookSlot(), [this](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                               TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
            Said << Msg;
            return msbOk;
        });
    }
    void TearDown() override
    {
        Boxes.Reset();
        ReportWinTest::TearDown();
    }
    static int Rows(TRepGridWindow *F) { return F->GetData() ? int(F->GetData()->RowCount()) : -1; }
    static QStringList Cells(TRepGridWindow *F, std::initializer_list<int> Cols)
    {
        QStringList rows;
        for (int r = 0; r < Rows(F); ++r) {
            QStringList cells;
            for (int c : Cols)
                cells << F->Grid1->CellText(c, r + F->Grid1->FixedRows());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    ScopedHook<TMsgBox> Boxes;
    QStringList Said;
};

// A1 Freight on S1 24, S2 10, S4 14: three rows numbered from 1, their total in the box and
// in print; without a type chosen an error names the list and the rows shown stay.
TEST_F(AddsReportsTest, TheMovementsOfOneAdditionType)
{
    auto *f = Open<TPurch_FrmRepAddTrans>();
    ASSERT_EQ(f->CmbAdds->count(), 2);
    EXPECT_EQ(f->CmbAdds->currentIndex(), -1);
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Said, QStringList{f->LblAdds->text()});
    EXPECT_EQ(Rows(f), -1) << "nothing is displayed";

    f->CmbAdds->setCurrentIndex(0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->AddId, int(Add1));
    EXPECT_EQ(Cells(f, {0, 1, 2, 4}),
              (QStringList{"1|" + DateToStr(SaleDay1, 0) + "|Sales invoice|24.00",
                           "2|" + DateToStr(SaleDay2, 0) + "|Sales invoice|10.00",
                           "3|" + DateToStr(SaleDay4, 0) + "|Sales invoice|14.00"}));
    EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("48.000"));
    EXPECT_EQ(f->RepReadTextField(5004), QStringLiteral("48.00"));
    EXPECT_TRUE(f->RepReadTextField(5003).isEmpty());
    EXPECT_EQ(f->RepReadTextField(10), QStringLiteral("Addition: Freight"));
    EXPECT_TRUE(f->IsColHaveTotal(4));

    // The choice taken away: refused again, the rows of the last display stay.
    Said.clear();
    f->CmbAdds->setCurrentIndex(-1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Said.size(), 1);
    EXPECT_EQ(Rows(f), 3);

    // A period around S2 only.
    f->CmbAdds->setCurrentIndex(0);
    SetPeriod(f, SaleDay2, SaleDay2);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 1);
    EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("10.000"));
}

// The totals: counts 3 and 2 make 5 in the count box and the printed count.
TEST_F(AddsReportsTest, TheTotalsOfEveryAdditionType)
{
    auto *f = Open<TPurch_FrmRepAdds>();
    SetPeriod(f, 0, 0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, {0, 1, 2, 3}), (QStringList{"A1|Freight|3|48.00", "A2|Insurance|2|30.00"}));
    EXPECT_EQ(f->EdtCount->text(), QString::number(AddsCount));
    EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("78.000"));
    EXPECT_EQ(f->RepReadTextField(5002), QString::number(AddsCount));
    EXPECT_EQ(f->RepReadTextField(5003), QStringLiteral("78.00"));
    EXPECT_TRUE(f->RepReadTextField(5001).isEmpty());
    EXPECT_TRUE(f->IsColHaveTotal(2) && f->IsColHaveTotal(3) && !f->IsColHaveTotal(1));
    EXPECT_EQ(f->RepReadTextField(10), f->GetDateInfo(0, 0));
    // Months 7 and 8: S3's A2 20 and S4's A1 14.
    SetPeriod(f, dayOf(7, 1), dayOf(8, 30));
    f->BtnDisplayReport->click();
    EXPECT_EQ(Cells(f, {0, 2, 3}), (QStringList{"A1|1|14.00", "A2|1|20.00"}));
    EXPECT_EQ(f->EdtCount->text(), QStringLiteral("2"));
}

// The documents with additions: code then date, their total and additions, one column per
// type in use in id order as wide as the additions' total; the details off leave seven
// columns and on again add the two; the window's own period boxes, swapped when reversed.
TEST_F(AddsReportsTest, TheDocumentsWithOneColumnPerAddition)
{
    auto *f = Open<TPurch_FrmRepInvAdds>();
    ASSERT_EQ(f->Grid1->ColCount(), TPurch_FrmRepInvAdds::FixedCols + 2);
    EXPECT_EQ(f->Grid1->Columns()->Items(7)->Caption(), QStringLiteral("Freight"));
    EXPECT_EQ(f->Grid1->Columns()->Items(8)->Caption(), QStringLiteral("Insurance"));
    EXPECT_NEAR(f->Grid1->Columns()->Items(7)->Width(), f->Grid1->Columns()->Items(6)->Width(), 1);
    EXPECT_FALSE(f->Grid1->Columns()->Items(8)->TabStop());
    EXPECT_EQ(f->Grid1->Columns()->Items(1)->Caption(), QStringLiteral("Code"));
    EXPECT_EQ(f->Grid1->Columns()->Items(2)->Caption(), QStringLiteral("Date"));
    EXPECT_FALSE(f->ChkFrom->isVisible());

    f->BtnDisplayReport->click();
    EXPECT_EQ(f->Fd, 0);
    EXPECT_EQ(f->Td, 0);
    ASSERT_EQ(Rows(f), 4);
    const QString s1 = f->Grid1->CellText(1, 1);
    EXPECT_EQ(s1, Scalar(QStringLiteral("SELECT DocCode FROM docs WHERE DocTypeId=301 AND DocDate=%1").arg(SaleDay1)));
    EXPECT_EQ(Cells(f, {0, 2, 5, 6, 7, 8}),
              (QStringList{"1|" + DateToStr(SaleDay1, 0) + "|272.00|24.00|24.00|0.00",
                           "2|" + DateToStr(SaleDay2, 0) + "|345.00|20.00|10.00|10.00",
                           "3|" + DateToStr(SaleDay3, 0) + "|210.00|20.00|0.00|20.00",
                           "4|" + DateToStr(SaleDay4, 0) + "|155.00|14.00|14.00|0.00"}));
    EXPECT_EQ(f->Grid1->CellText(4, 3), QStringLiteral("Customer of 3"));
    EXPECT_TRUE(f->RepReadTextField(12).isEmpty());

    f->ChkMoreData->click();
    EXPECT_EQ(f->Grid1->ColCount(), TPurch_FrmRepInvAdds::FixedCols);
    f->BtnDisplayReport->click();
    EXPECT_EQ(Rows(f), 4) << "the same statement";
    f->ChkMoreData->click();
    EXPECT_EQ(f->Grid1->ColCount(), TPurch_FrmRepInvAdds::FixedCols + 2);
    EXPECT_EQ(f->Grid1->Columns()->Items(8)->Caption(), QStringLiteral("Insurance"));

    // A reversed period is swapped; only the last day ticked has no lower bound.
    const struct
    {
        int From, To, Fd, Td, Rows;
    } cases[] = {{SaleDay3, SaleDay1, SaleDay1, SaleDay3, 3}, {0, SaleDay2, 0, SaleDay2, 2}, {SaleDay3, 0, SaleDay3, 0, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " " << c.To);
        f->ChkFromDate->setChecked(c.From > 0);
        f->ChkToDate->setChecked(c.To > 0);
        if (c.From > 0)
            f->EdtDateFrom->SetMyDate(c.From);
        if (c.To > 0)
            f->EdtDateTo->SetMyDate(c.To);
        f->BtnDisplayReport->click();
        EXPECT_EQ(f->Fd, c.Fd);
        EXPECT_EQ(f->Td, c.Td);
        EXPECT_EQ(Rows(f), c.Rows);
        EXPECT_EQ(f->RepReadTextField(12), f->GetDateInfo(c.Fd, c.Td));
    }
}

// Printed in each language: the chosen type or the period, the captions and the totals.
TEST_F(AddsReportsTest, ThePrintedReports)
{
    registerReportEngine();
    for (TLangOption lang : {loLatin, loArabic}) {
        SCOPED_TRACE(int(lang));
        UseLanguage(lang);
        const bool ar = lang == loArabic;
        auto *moves = Open<TPurch_FrmRepAddTrans>();
        SetPeriod(moves, 0, 0);
        moves->CmbAdds->setCurrentIndex(0);
        moves->BtnDisplayReport->click();
        auto *totals = Open<TPurch_FrmRepAdds>();
        SetPeriod(totals, 0, 0);
        totals->BtnDisplayReport->click();
        auto *docs = Open<TPurch_FrmRepInvAdds>();
        docs->BtnDisplayReport->click();
        const struct
        {
            TRepGridWindow *Window;
            int Field;
            QStringList Wanted;
        } cases[] = {
            {moves, 10, ar ? QStringList{"شحن", "القيمة", "48.00"} : QStringList{"Freight", "Amount", "48.00"}},
            {totals, 10, ar ? QStringList{"العدد", "تأمين", "78.00"} : QStringList{"Count", "Insurance", "78.00"}},
            {docs, 12, ar ? QStringList{"الكود", "272.00"} : QStringList{"Code", "Total Additions", "272.00"}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.Window->objectName().toStdString());
            ASSERT_GT(Rows(c.Window), 0);
            const QString printed = PdfText(c.Window);
            ASSERT_FALSE(printed.isEmpty());
            for (const QString &w : c.Wanted + QStringList{c.Window->RepReadTextField(c.Field)})
                EXPECT_TRUE(Flat(printed).contains(Flat(w))) << w.toStdString() << "\n" << printed.toStdString();
            c.Window->close();
        }
    }
    UseLanguage(loLatin);
}

// Each menu entry of the additions reports opens its window; Arabic typed into the list
// chooses its type; with the server stopped a display shows nothing, and once it is back the
// window works again.
TEST_F(AddsReportsTest, MenuEntriesArabicAndAStoppedServer)
{
    QStringList seen;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (cls != QLatin1String("TPurch_FrmRepAddTrans") && cls != QLatin1String("TPurch_FrmRepAdds")
            && cls != QLatin1String("TPurch_FrmRepInvAdds"))
            continue;
        seen << cls;
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr) << cls.toStdString();
        Forms.emplace_back(w);
        auto *f = dynamic_cast<TRepGridWindow *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(FormClassNameOf(w), cls);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId())), cls);
        EXPECT_FALSE(f->windowTitle().isEmpty());
    }
    EXPECT_EQ(seen.size(), 3);

    UseLanguage(loArabic);
    auto *f = Open<TPurch_FrmRepAddTrans>();
    SetPeriod(f, 0, 0);
    f->CmbAdds->setFocus();
    guitest::typeText(f->CmbAdds, QStringLiteral("تأمين"));
    EXPECT_EQ(f->CmbAdds->currentText(), QStringLiteral("تأمين"));
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->AddId, int(Add2));
    EXPECT_EQ(Rows(f), 2);
    EXPECT_EQ(f->EdtTotal->text(), QStringLiteral("30.000"));
    UseLanguage(loLatin);

    auto *t = Open<TPurch_FrmRepAdds>();
    SetPeriod(t, 0, 0);
    ServerDown();
    f->BtnDisplayReport->click();
    t->BtnDisplayReport->click();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_TRUE(!t->GetData() || t->GetData()->RowCount() == 0);
    ServerBack();
    t->BtnDisplayReport->click();
    EXPECT_EQ(Rows(t), 2);
    EXPECT_EQ(t->EdtCount->text(), QString::number(AddsCount));
}

} // namespace
