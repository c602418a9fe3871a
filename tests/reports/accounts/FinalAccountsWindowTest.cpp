// The final accounts windows on the fixture company: the stages with their carried rows as
// the trees show them, the chart without four top-level accounts, the levels, the printout
// side by side or stacked, printed to a PDF, the period window with the stock typed in
// Arabic digits, a stopped server, and the menu entries of the accounting reports.

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../controls/GuiFixture.h"
#include "FinalRepFixture.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/mainwin/MainForm.h"
#include "appcore/mainwin/NeighbourServices.h"
#include "controls/DateEdit.h"
#include "controls/MyEdit.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportUnits.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/accounts/FrmRepFinal.h"
#include "reports/common/ReportTexts.h"
#include "reports/accounts/FrmRepFinanStatements.h"

namespace {

using namespace finalrep;

// The rows of a tree as "name value" in tree order, shown ones only.
QStringList TreeRows(QTreeWidget *T)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(T); *it; ++it)
        if (!(*it)->isHidden())
            out << (*it)->text(1) + QLatin1Char(' ') + (*it)->text(0);
    return out;
}

QTreeWidgetItem *FindRow(QTreeWidget *T, const QString &Name)
{
    for (QTreeWidgetItemIterator it(T); *it; ++it)
        if ((*it)->text(1) == Name)
            return *it;
    return nullptr;
}

// A row of a hand-made side.
void Add(TShortDalilItems &List, const char *Code, const char *Name, const char *Value)
{
    auto r = std::make_unique<TShortDalilItem>();
    r->SetCode(QString::fromLatin1(Code));
    r->AccName.SetAL(loLatin, QString::fromLatin1(Name));
    r->AccName.SetAL(loArabic, QString::fromLatin1(Name));
    r->AccValue = Money::fromString(QString::fromLatin1(Value));
    List.push_back(std::move(r));
}

// The data fields of the printout's row band (the nested band when the sides are stacked).
QList<report::TVR_Field *> RowFields(TAccFinalRepForm *F)
{
    QList<report::TVR_Field *> out;
    report::TVR_SectionContainer *band = F->MyRep()->GetReport()->Page()->GetMainDetails();
    if (band->GetMainDetails())
        band = band->GetMainDetails();
    report::TVR_Section *rows = band->GetDetailsBand();
    for (int i = 0; i < rows->GetCount(); ++i)
        if (rows->GetFields(i)->GetIsDbField())
            out << rows->GetFields(i).get();
    return out;
}

class FinalAccountsWindow : public FinalRepTest
{
protected:
    // A window with the hand-made sides of one stage: side 0 and side 1.
    TAcc_FrmRepFinal *WithSides(const std::function<void(TShortDalilItems &, TShortDalilItems &)> &Fill)
    {
        auto *f = Open<TAcc_FrmRepFinal>();
        for (auto &stage : f->WorkLists.Lists)
            for (auto &side : stage)
                side.clear();
        f->WorkLists.MainNames.SetAL(loLatin, QStringLiteral("Trading\r\n"));
        f->WorkLists.MainNames.SetAL(loArabic, QStringLiteral("المتاجرة\r\n"));
        f->WorkLists.SideNames[0][0].SetAL(loLatin, QStringLiteral("Debit side"));
        f->WorkLists.SideNames[0][1].SetAL(loLatin, QStringLiteral("Credit side"));
        Fill(f->WorkLists.Lists[0][0], f->WorkLists.Lists[0][1]);
        f->ShowTabs();
        return f;
    }
};

TEST_F(FinalAccountsWindow, StagesCarryTheirResultIntoTheNextTab)
{
    FourStages();
    auto *f = Open<TAcc_FrmRepFinal>();
    EXPECT_EQ(Asked, 1) << "the stock value is asked once, at opening";
    ASSERT_EQ(f->TabControl1->count(), 4);
    EXPECT_EQ(f->TabControl1->tabText(0), QStringLiteral("Trading"));
    EXPECT_EQ(f->TabControl1->tabText(3), QStringLiteral("Assets"));
    // Trading: credit 150 against debit 100; the 50 leaves on the debit side.
    EXPECT_EQ(f->R_Panel_T->text(), QStringLiteral("Trading debit"));
    EXPECT_EQ(TreeRows(f->R_Tree), (QStringList{QStringLiteral("Purchases ") + M("100"),
                                                 QStringLiteral("Net of Running ") + M("50")}));
    EXPECT_EQ(TreeRows(f->L_Tree), (QStringList{QStringLiteral("Sales ") + M("150")}));
    // The totals are the larger side's, without the carried row.
    EXPECT_EQ(f->R_Panel_B->text(), M("150"));
    EXPECT_EQ(f->L_Panel_B->text(), M("150"));
    // The imports under purchases show one level down.
    EXPECT_EQ(f->MaxLevel, 1);
    QTest::mouseClick(f->Btn_ShowLevel, Qt::LeftButton);
    EXPECT_EQ(TreeRows(f->R_Tree), (QStringList{QStringLiteral("Purchases ") + M("100"),
                                                 QStringLiteral("Imports ") + M("100"),
                                                 QStringLiteral("Net of Running ") + M("50")}));
    EXPECT_EQ(TAccFinalRepForm::NodeLevel(FindRow(f->R_Tree, QStringLiteral("Imports"))), 1);

    // Profit and loss: the 50 comes in on the credit side; rent credited by 20 is a negative
    // debit, in brackets and red; 50 + 5 + 20 = 75 is carried on as the gross profit.
    // A flat tab: the level drops to its depth.
    f->TabControl1->setCurrentIndex(1);
    EXPECT_EQ(f->TreeLevel, 0);
    EXPECT_EQ(TreeRows(f->L_Tree), (QStringList{QStringLiteral("Other income ") + M("5"),
                                                 QStringLiteral("Net of Running ") + M("50")}));
    QTreeWidgetItem *rent = FindRow(f->R_Tree, QStringLiteral("Rent"));
    ASSERT_NE(rent, nullptr);
    EXPECT_EQ(rent->text(0), QStringLiteral("(%1)").arg(M("20")));
    EXPECT_EQ(rent->foreground(0).color(), QColor(255, 0, 0));
    QTreeWidgetItem *profit = FindRow(f->R_Tree, QStringLiteral("Total Profit"));
    ASSERT_NE(profit, nullptr);
    EXPECT_EQ(profit->text(0), M("75"));
    EXPECT_NE(profit->foreground(0).color(), QColor(255, 0, 0));

    // The language switched: the same tab, its names in Arabic.
    f->SetLang(loArabic);
    EXPECT_EQ(f->TabControl1->currentIndex(), 1);
    EXPECT_EQ(f->TabControl1->tabText(1), QStringLiteral("الأرباح والخسائر"));
    EXPECT_EQ(f->R_Panel_T->text(), QStringLiteral("مصروفات"));
    EXPECT_NE(FindRow(f->R_Tree, QStringLiteral("إيجار")), nullptr);
    f->SetLang(loLatin);

    // The balance sheet takes the net profit and carries nothing out.
    f->TabControl1->setCurrentIndex(3);
    EXPECT_EQ(TreeRows(f->L_Tree), (QStringList{QStringLiteral("Net Profit ") + M("75")}));
    EXPECT_TRUE(TreeRows(f->R_Tree).isEmpty());
}

// A chart without exactly four top-level accounts shows the stages it has.
TEST_F(FinalAccountsWindow, ChartsWithoutFourTopLevelAccountsShowTheStagesTheyHave)
{
    const struct {
        const char *Extra; // further top-level accounts: INSERT values, or none
        int Tabs;
        const char *First;
    } cases[] = {
        {nullptr, 2, "Expenses"}, // the fixture's chart: 02 Expenses and 01 Assets
        {"(451, '3', 'ا', 'Third', '03', 2, 0, 0, 0), (452, '4', 'ب', 'Fourth', '04', 2, 0, 0, 0), "
         "(453, '5', 'ج', 'Fifth', '05', 2, 0, 0, 0)",
         4, "Fifth"},
        {"", 0, ""}, // no top-level account at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tabs);
        if (c.Extra && *c.Extra) {
            ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, "
                                          "OrderCode, CodeLen, SubCount, Nature, PrevFund) VALUES ")
                           + QString::fromUtf8(c.Extra)),
                      1);
        } else if (c.Extra) {
            ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET OrderCode=CONCAT('9', OrderCode) WHERE LENGTH(OrderCode)=2")),
                      0);
        }
        auto *f = Open<TAcc_FrmRepFinal>();
        ASSERT_EQ(f->TabControl1->count(), c.Tabs);
        if (c.Tabs > 0) {
            EXPECT_EQ(f->TabControl1->tabText(0), QString::fromLatin1(c.First));
        }
        for (int t = 0; t < c.Tabs; ++t) {
            f->TabControl1->setCurrentIndex(t);
            EXPECT_EQ(f->WorkIndex, t);
        }
        EXPECT_EQ(f->RepRowsCount(), 0);
        QTest::mouseClick(f->BtnPreview, Qt::LeftButton);
        QTest::mouseClick(f->Btn_ShowLevel, Qt::LeftButton);
        EXPECT_EQ(f->TreeLevel, 0);
        f->close();
    }
}

TEST_F(FinalAccountsWindow, LevelsAndThePrintoutSideBySideOrStacked)
{
    // 3 rows against 5, flat: five printed rows, side 0's last two empty; one value column
    // beside the name on each side.
    auto *f = WithSides([](TShortDalilItems &A, TShortDalilItems &B) {
        Add(A, "A1", "Cash", "10");
        Add(A, "A2", "Bank", "-20");
        Add(A, "A3", "Stock", "30");
        for (const char *c : {"B1", "B2", "B3", "B4", "B5"})
            Add(B, c, c, "1");
    });
    EXPECT_EQ(f->MaxLevel, 0);
    QTest::mouseClick(f->Btn_ShowLevel, Qt::LeftButton);
    QTest::mouseClick(f->Btn_HideLevel, Qt::LeftButton);
    EXPECT_EQ(f->TreeLevel, 0);
    EXPECT_FALSE(f->SidesStacked());
    ASSERT_EQ(f->RepRowsCount(), 5);
    const QString pdf = PrintedText([&](const auto &R) { return f->PrintReport(R); });
    EXPECT_FALSE(f->MyRep()->GetReport()->Page()->GetMainDetails()->GetComposed());
    QList<int> codes;
    for (report::TVR_Field *fld : RowFields(f))
        codes << fld->GetFieldCode();
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QList<int>{25000, 25001, 25100, 25101}));
    EXPECT_EQ(f->MyRepReadDataField(1, 25001), QStringLiteral("Bank"));
    EXPECT_EQ(f->MyRepReadDataField(1, 25000), M("-20"));
    EXPECT_EQ(f->MyRepReadDataField(3, 25001), QString());
    EXPECT_EQ(f->MyRepReadDataField(4, 25101), QStringLiteral("B5"));
    for (const char *t : {"Debitside", "Creditside", "Stock", "B5"})
        EXPECT_TRUE(pdf.contains(QLatin1String(t))) << t << "\n" << pdf.toStdString();

    // Six levels on side 0 (each code holds its parent's): shown one level at a time up to
    // the deepest; at level 5 the sides print one below the other over the full width.
    f = WithSides([](TShortDalilItems &A, TShortDalilItems &B) {
        Add(A, "1", "L0", "600");
        for (const char *c : {"12", "123", "1234", "12345", "123456"})
            Add(A, c, c, "100");
        Add(B, "9", "Right top", "600");
        Add(B, "98", "Right child", "600");
    });
    EXPECT_EQ(f->MaxLevel, 5);
    EXPECT_EQ(TreeRows(f->R_Tree).size(), 1);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseClick(f->Btn_ShowLevel, Qt::LeftButton);
    EXPECT_EQ(f->TreeLevel, 5);
    EXPECT_EQ(TreeRows(f->R_Tree).size(), 6);
    EXPECT_EQ(TAccFinalRepForm::NodeLevel(f->RepLists[0].last()), 5);
    ASSERT_TRUE(f->SidesStacked());
    ASSERT_EQ(f->RepRowsCount(), 8);
    const QString stacked = PrintedText([&](const auto &R) { return f->PrintReport(R); }, true);
    EXPECT_TRUE(f->MyRep()->GetReport()->Page()->GetMainDetails()->GetComposed());
    // Side 0's block: six value columns (105 down to 65 pixels) and the name; side 1's: two.
    QList<double> widths;
    int side1 = 0;
    for (report::TVR_Field *fld : RowFields(f)) {
        if (fld->GetTag() == 1 && fld->GetFieldCode() < 25006)
            widths << std::round((fld->GetWidth() + 2) * 100) / 100;
        if (fld->GetTag() == 2)
            ++side1;
    }
    QList<double> wanted;
    for (int px : {105, 95, 85, 75, 65, 65})
        wanted << std::round(report::Pix2mm(px) * 100) / 100;
    std::sort(widths.begin(), widths.end(), std::greater<double>());
    EXPECT_EQ(widths, wanted);
    EXPECT_EQ(side1, 3);
    EXPECT_EQ(f->MyRepReadDataField(5, 25005), M("100"));
    EXPECT_EQ(f->MyRepReadDataField(6, 25102), QStringLiteral("Right top"));
    EXPECT_EQ(f->MyRepReadDataField(6, 25006), QString());
    // One block below the other: side 0's rows come before side 1's title.
    const qsizetype deep = stacked.indexOf(QLatin1String("123456"));
    const qsizetype right = stacked.indexOf(QLatin1String("Creditside"));
    EXPECT_TRUE(deep >= 0 && right > deep) << stacked.toStdString();
    EXPECT_LT(stacked.indexOf(QLatin1String("Debitside")), deep);

    QTest::mouseClick(f->Btn_HideLevel, Qt::LeftButton);
    EXPECT_EQ(TreeRows(f->R_Tree).size(), 5);
    EXPECT_FALSE(f->SidesStacked());
}

TEST_F(FinalAccountsWindow, PrintedTabInTheWindowsLanguage)
{
    FourStages();
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {QStringLiteral("Trading debit"), QStringLiteral("Purchases"), QStringLiteral("Net of Running")}},
        {loArabic, {QStringLiteral("مدين المتاجرة"), QStringLiteral("مشتريات"), QStringLiteral("صافي التشغيل")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        Env->Helper()->SetLang(c.Lang);
        ScopedHook<TLangOption> work(WorkLang, c.Lang);
        Env->Helper()->LoadDbStrings();
        auto *f = Open<TAcc_FrmRepFinal>();
        const QString text = PrintedText([&](const auto &R) { return f->PrintReport(R); }, true);
        QStringList wanted = c.Texts;
        wanted << M("150") << M("50") << f->MyRepReadTextField(1);
        EXPECT_TRUE(f->MyRepReadTextField(1).contains(DateToStr(companyfx::StartDate)));
        for (const QString &w : wanted)
            EXPECT_TRUE(text.contains(Plain(w))) << w.toStdString() << "\n" << text.toStdString();
        f->TabControl1->setCurrentIndex(1);
        f->resize(780, 460);
        QCoreApplication::processEvents();
        guitest::saveScreenshot(f, c.Lang == loLatin ? QStringLiteral("final-accounts-en")
                                                     : QStringLiteral("final-accounts-ar"));
        // The balance sheet's line names the year's end alone.
        f->TabControl1->setCurrentIndex(2);
        EXPECT_TRUE(f->MyRepReadTextField(1).contains(DateToStr(companyfx::FinYearEnd)));
        EXPECT_FALSE(f->MyRepReadTextField(1).contains(DateToStr(companyfx::StartDate)));
        f->close();
    }
    Env->Helper()->SetLang(loLatin);

    // The preview shows the tab; without the print right nothing previews or prints.
    auto *g = Open<TAcc_FrmRepFinal>();
    QPointer<report::TRepDisplay> shown = g->BtnPreviewClick();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->windowTitle(), g->windowTitle());
    delete shown.data();
    g->SetPremissions(1);
    EXPECT_EQ(g->BtnPreviewClick(), nullptr);
    EXPECT_FALSE(g->PrintReport(report::CreateRender_Pdf(false, nullptr)));
}

TEST_F(FinalAccountsWindow, PeriodWindowTakesTheTypedStockAndSurvivesAStoppedServer)
{
    FourStages();
    auto *f = Open<TAcc_FrmRepFinalPeriod>();
    EXPECT_EQ(f->TabControl1->count(), 0) << "nothing until the display button";
    EXPECT_EQ(Asked, 0);
    f->Period->ChkFrom->setChecked(true);
    f->Period->ChkTo->setChecked(true);
    f->Period->EdtFrom->SetMyDate(companyfx::StartDate);
    f->Period->EdtTo->SetMyDate(companyfx::YearEnd);
    // Arabic digits typed into the stock; Arabic letters into the dates change nothing.
    f->edtStockEnd->setFocus();
    f->edtStockEnd->selectAll();
    guitest::typeText(f->edtStockEnd, QStringLiteral("١٢٣"));
    guitest::typeText(f->Period->EdtFrom, QStringLiteral("سبت"));
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    ASSERT_EQ(f->TabControl1->count(), 4);
    // The period counts ledger lines only: none on the trading accounts, the closing stock
    // typed on the credit side.
    EXPECT_EQ(TreeRows(f->L_Tree), (QStringList{QStringLiteral("Closing goods ") + M("123")}));
    EXPECT_EQ(TreeRows(f->R_Tree), (QStringList{QStringLiteral("Net of Running ") + M("123")}));

    // The server stopped: the window stays, the stages are empty.
    ServerDown();
    QTest::mouseClick(f->BtnDisplayReport, Qt::LeftButton);
    EXPECT_TRUE(TreeRows(f->L_Tree).isEmpty());
    auto *g = Open<TAcc_FrmRepFinal>();
    EXPECT_EQ(g->TabControl1->count(), 0);
    ServerBack();
}

TEST_F(FinalAccountsWindow, BeforeTheOpeningBalancesAreEndedOnlyTheButtonsShow)
{
    FourStages();
    ASSERT_TRUE(Env->DocHelper()->SetAppSettings(QStringLiteral("StartedUp01"), QStringLiteral("0")));
    auto *f = Open<TAcc_FrmRepFinal>();
    EXPECT_FALSE(f->TabControl1->isVisible());
    EXPECT_TRUE(f->BtnPreview->isVisible());
    EXPECT_EQ(Asked, 0);
}

TEST_F(FinalAccountsWindow, EveryMenuEntryOpensItsWindow)
{
    const QStringList mine{QStringLiteral("TAcc_FrmRepFinal"), QStringLiteral("TAcc_FrmRepFinalPeriod"),
                           QStringLiteral("TAcc_FrmRepFinanStatements")};
    QStringList entries;
    for (const QString &line : QString::fromUtf8(MainMenuDesign).split(QLatin1Char('\n'))) {
        const QString cls = line.section(QLatin1Char('|'), 3, 3);
        if (mine.contains(cls))
            entries << cls;
    }
    // The final accounts are on two menus.
    EXPECT_EQ(entries.size(), 4);
    for (const QString &cls : entries) {
        SCOPED_TRACE(cls.toStdString());
        QWidget *w = Env->Helper()->ShowFormX(cls, nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), cls);
        auto *f = dynamic_cast<TBaseForm *>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Engine->GetValue(QStringLiteral("SELECT FormClass FROM admn_forms WHERE FormId=%1").arg(f->FormId()), 0)
                      .toString(),
                  cls);
        EXPECT_FALSE(w->windowTitle().isEmpty());
    }
}

} // namespace

namespace {

// An older company database gets the accounting report windows' rows and texts from the
// report windows' start-up step; running it again changes nothing.
TEST_F(FinalAccountsWindow, TheStartUpStepAddsTheWindowRowsAndTexts)
{
    RegisterReportTextsStep();
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_forms WHERE FormId IN (129, 130, 135)")), 1);
    ASSERT_GE(Exec(QStringLiteral("DELETE FROM admn_ctrls WHERE FormId=129")), 1);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(UpgradeSteps::Run(QStringLiteral("TGnrl_FrmBaseRepGrid.UpgradeWindowTexts")));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(FormClass ORDER BY FormId) FROM admn_forms WHERE FormId "
                                        "IN (129, 130, 135)")),
                  QStringLiteral("TAcc_FrmRepFinal,TAcc_FrmRepFinalPeriod,TAcc_FrmRepFinanStatements"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CtrlValue FROM admn_ctrls WHERE FormId=129 AND CtrlName='LblInterval' "
                                        "AND Lang=0")),
                  QStringLiteral("من %1 إلى %2"));
    }
}

} // namespace
