// The account statements, account totals and trial balances on the fixture company's journal
// entries, against the totals worked by hand in CompanyTotals.h.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <zip.h>

#include "../../appcore/KeyboardTyping.h"
#include "accounts/AccCacheLists.h"
#include "accounts/LedgerQueries.h"
#include "accounts/RegisterAccounts.h"
#include "accounts/forms/AccPanelTree.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "AccountReportsTest.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/DeviceRenderers.h"
#include "support/PdfText.h"
#include "reportengine/FileRenderer.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/ReportTable.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/ReportAreas.h"
#include "reports/accounts/FrmRepAccStatement.h"
#include "reports/accounts/FrmRepAccTotalTrans.h"
#include "reports/accounts/FrmRepBalancTotal.h"

using namespace companyfx;

namespace {

class AccStatements : public accrep::AccountReportsTest
{
protected:
    void TearDown() override
    {
        // The statement windows opened through the hook belong to no list of the case.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<TAcc_FrmRepGrid *>(w) || dynamic_cast<TAcc_FrmRepBalancTotal *>(w))
                Forms.emplace_back(w);
        AccountReportsTest::TearDown();
    }
    TCustomAccount *Account(quint32 Id)
    {
        TCacheListAccounts *l = AccountsList();
        return l ? static_cast<TCustomAccount *>(l->ByIds(Id)) : nullptr;
    }
    template <class T>
    T *Show(quint32 AccountId, int From, int To)
    {
        auto *f = Open<T>();
        f->Period->ChkFrom->setChecked(From > 0);
        f->Period->ChkTo->setChecked(To > 0);
        f->Period->EdtFrom->SetMyDate(From);
        f->Period->EdtTo->SetMyDate(To);
        if (AccountId)
            Pick(f->Tree, Account(AccountId)->Code());
        f->BtnDisplayReport->click();
        return f;
    }
    static std::vector<TAcc_FrmRepAccStatement *> Statements()
    {
        std::vector<TAcc_FrmRepAccStatement *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = dynamic_cast<TAcc_FrmRepAccStatement *>(w);
                s && !dynamic_cast<TAcc_FrmRepAccStatementCost *>(w) && s->isVisible())
                out.push_back(s);
        return out;
    }
};

// ---- statements --------------------------------------------------------------------------------

TEST_F(AccStatements, TheStatementFooterIsTheLastBalanceAndTheMovementSums)
{
    auto *f = Show<TAcc_FrmRepAccStatement>(AccCash, CostFrom, CostTo);
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), CashRows4To9);
    // The balance before the period, without movement.
    EXPECT_EQ(f->DetailsGrid->CellText(1, 1), M(CashOpening4));
    EXPECT_EQ(f->DetailsGrid->CellText(2, 1), M(0));
    EXPECT_EQ(f->DetailsGrid->CellText(4, 1), QStringLiteral("Opening balances"));
    // J2: 300 credit, the balance 800 credit, dated and numbered.
    EXPECT_EQ(f->DetailsGrid->CellText(3, 2), M(300));
    EXPECT_EQ(f->DetailsGrid->CellText(1, 2), M(800));
    EXPECT_EQ(f->DetailsGrid->CellText(5, 2), DateToStr(EntryDay2));
    EXPECT_FALSE(f->DetailsGrid->CellText(6, 2).isEmpty());
    EXPECT_EQ(f->FooterTexts(), (QStringList{M(0), M(CashBalance4To9), M(CashDebit4To9), M(CashCredit4To9),
                                             QStringLiteral("Total")}));
    // The captions over and under the rows show: each band's row is a caption row.
    EXPECT_EQ(f->HeaderGrid->FixedRows(), 1);
    EXPECT_EQ(f->FooterGrid->FixedRows(), 1);
    EXPECT_EQ(f->HeaderGrid->RowHeights(1), 0);

    // The whole year, both ends open.
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->GetData()->RowCount(), Entries + 1);
    EXPECT_EQ(f->FooterTexts(), (QStringList{M(0), M(CashPaidNet), M(CashDebitYear), M(CashCreditYear),
                                             QStringLiteral("Total")}));
}

TEST_F(AccStatements, TheMixedStatementTakesLastBalancesAndSumsMovements)
{
    auto *f = Show<TAcc_FrmRepAccStatementMix>(AccCash, CostFrom, CostTo);
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), CashRows4To9);
    // Entries in the local currency: both halves agree.
    const QString b = M(CashBalance4To9), d = M(CashDebit4To9), c = M(CashCredit4To9);
    EXPECT_EQ(f->FooterTexts(), (QStringList{M(0), b, d, c, M(0), b, d, c, QStringLiteral("Total")}));
    EXPECT_EQ(f->DetailsGrid->CellText(8, 1), QStringLiteral("Opening balances"));

    // The cost variant without a centre is the plain statement; with site A only its lines.
    auto *k = Show<TAcc_FrmRepAccStatementCost>(AccWages, CostFrom, CostTo);
    ASSERT_NE(k->GetData(), nullptr);
    EXPECT_EQ(k->GetData()->RowCount(), 2); // opening 500 + J5 250
    EXPECT_EQ(k->FooterTexts().value(0), M(WagesClose9));
    bool keep = true;
    k->PanCost->SelectCost(CostSiteB, QStringLiteral("0102"), QStringLiteral("Site B"), keep);
    k->BtnDisplayReport->click();
    EXPECT_EQ(k->FooterTexts().value(0), M(100)); // site B's share of J5
    EXPECT_TRUE(k->RepReadTextField(12).endsWith(QStringLiteral("Site B")));
    k->PanCost->BtnClear->click();
    k->BtnDisplayReport->click();
    EXPECT_EQ(k->FooterTexts().value(0), M(WagesClose9));
}

TEST_F(AccStatements, GotoAccTransReusesTheOpenStatementWindow)
{
    ASSERT_TRUE(bool(FDisplayAccTrans));
    TCustomAccount *cash = Account(AccCash);
    ASSERT_NE(cash, nullptr);
    // Only the end of the period: only its box is ticked.
    GotoAccTrans(nullptr, AccCash, cash->Code(), cash->GetAL(loLatin), 0, CostTo);
    ASSERT_EQ(Statements().size(), 1u);
    TAcc_FrmRepAccStatement *f = Statements().front();
    EXPECT_FALSE(f->Period->ChkFrom->isChecked());
    EXPECT_TRUE(f->Period->ChkTo->isChecked());
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->FooterTexts().value(1), M(CashBalance4To9));
    ASSERT_NE(f->Tree->SelectedItem(), nullptr);
    EXPECT_EQ(f->Tree->SelectedItem()->GetId(), AccCash);

    // A second request: the same window, shown for the new period.
    GotoAccTrans(nullptr, AccCash, cash->Code(), cash->GetAL(loLatin), CostFrom, CostTo);
    ASSERT_EQ(Statements().size(), 1u);
    EXPECT_EQ(Statements().front(), f);
    EXPECT_TRUE(f->Period->ChkFrom->isChecked());
    EXPECT_EQ(f->Fd, CostFrom);
    EXPECT_EQ(f->GetData()->RowCount(), CashRows4To9);
    EXPECT_TRUE(f->RepReadTextField(10).startsWith(QStringLiteral("Account")));
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(QStringLiteral(" Cash")));

    // A code the tree does not hold: the account given is still shown.
    GotoAccTrans(nullptr, AccWages, QStringLiteral("no-such"), QStringLiteral("Wages"), CostFrom, CostTo);
    EXPECT_EQ(f->RepAccount, AccWages);
    EXPECT_EQ(f->FooterTexts().value(0), M(WagesClose9));
    EXPECT_EQ(f->Tree->SelectedItem()->GetId(), AccCash);
}

TEST_F(AccStatements, ARowOpensItsEntry)
{
    std::vector<std::pair<int, qint64>> opened;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> opener(
        OpenDocumentFunc2, [&opened](int Type, const QVariantList &, qint64 Id) {
            opened.emplace_back(Type, Id);
            return true;
        });
    auto *f = Show<TAcc_FrmRepAccStatement>(AccCash, CostFrom, CostTo);
    // The document id is the row's last field; the opening row has none.
    EXPECT_FALSE(f->OpenRowEntry(0, f->EntryDocField()));
    EXPECT_TRUE(f->OpenRowEntry(1, f->EntryDocField()));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, 101);
    EXPECT_EQ(QString::number(opened[0].second),
              Scalar(QStringLiteral("SELECT d.DocId FROM acc_entry_det d JOIN docs dc ON dc.DocId=d.DocId WHERE "
                                    "d.AccountId=%1 AND dc.DocDate=%2")
                         .arg(QString::number(AccCash), QString::number(EntryDay2))));
}

// The statement printed to a PDF and read back: the account, the period and the totals in
// the window's language (compared after NFKC: the text layer may carry presentation forms).
TEST_F(AccStatements, ThePrintedStatementNamesAccountPeriodAndTotals)
{
    registerReportEngine();
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {QStringLiteral("Cash"), QStringLiteral("Opening balances"), QStringLiteral("Total")}},
        {loArabic, {QStringLiteral("الصندوق"), QStringLiteral("أرصدة افتتاحية"), QStringLiteral("الإجمالي")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        Env->Helper()->SetLang(c.Lang);
        ScopedHook<TLangOption> work(WorkLang, c.Lang);
        Env->Helper()->LoadDbStrings();
        auto *f = Show<TAcc_FrmRepAccStatement>(AccCash, CostFrom, CostTo);
        ASSERT_NE(f->GetData(), nullptr);
        const QString printed = testpdf::PrintedText([f](const auto &pdf) { f->PrintReport(pdf); }, true);
        QStringList wanted = c.Texts;
        wanted << f->GetDateInfo(f->Fd, f->Td) << M(CashBalance4To9) << M(CashCredit4To9) << M(CashDebit4To9);
        for (const QString &w : wanted)
            EXPECT_TRUE(printed.contains(w)) << w.toStdString() << "\n" << printed.toStdString();
        f->close();
    }
    Env->Helper()->SetLang(loLatin);
}

// ---- account totals --------------------------------------------------------------------------

TEST_F(AccStatements, TheTotalsListTheSubAccountsWithPreviousMovementAndClosing)
{
    auto *f = Show<TAcc_FrmRepAccTotalTrans>(AccExpenses, CostFrom, CostTo);
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 2);
    // Wages: previous, movement, closing on the debit side.
    EXPECT_EQ(f->DetailsGrid->CellText(0, 1), Account(AccWages)->Code());
    EXPECT_EQ(f->DetailsGrid->CellText(2, 1), M(WagesPrev4));
    EXPECT_EQ(f->DetailsGrid->CellText(4, 1), M(WagesDebit4To9));
    EXPECT_EQ(f->DetailsGrid->CellText(6, 1), M(WagesClose9));
    EXPECT_EQ(f->DetailsGrid->CellText(5, 2), M(MaterialsCredit4To9));
    EXPECT_EQ(f->FooterTexts(),
              (QStringList{QStringLiteral("Total"), M(WagesPrev4), M(0), M(WagesDebit4To9 + MaterialsDebit4To9),
                           M(MaterialsCredit4To9), M(WagesClose9 + MaterialsClose9), M(0)}));
}

TEST_F(AccStatements, TheZeroBoxDropsRowsWhoseClosingSidesAreEqual)
{
    // Month 1: J1 makes Wages 500 debit; Materials stays at nothing.
    auto *f = Show<TAcc_FrmRepAccTotalTrans>(AccExpenses, dayOf(1, 1), dayOf(1, 29));
    ASSERT_EQ(f->GetData()->RowCount(), 2);
    f->ChkNoZero->setChecked(true);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->GetData()->RowCount(), 1);
    EXPECT_EQ(f->DetailsGrid->CellText(1, 1), QStringLiteral("Wages"));
    EXPECT_EQ(f->FooterTexts().value(3), M(500));
    // Before any entry every row closes at zero: the grid keeps two rows.
    f->Period->EdtFrom->SetMyDate(StartDate);
    f->Period->EdtTo->SetMyDate(StartDate + 1);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->GetData()->RowCount(), 0);
    EXPECT_EQ(f->DetailsGrid->RowCount(), 2);
    EXPECT_EQ(f->FooterTexts().value(3), M(0));
}

TEST_F(AccStatements, AMainAccountRedisplaysAndALeafOpensItsStatement)
{
    // A main account under the expenses with one leaf: "23 Other" > "231 Rent".
    ASSERT_GE(Exec(QStringLiteral("UPDATE acc_dalil SET SubCount=3 WHERE AccountId=303")), 0);
    ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, "
                                  "OrderCode, CodeLen, SubCount, Nature) VALUES (306, '23', 'أخرى', 'Other', '02003', "
                                  "3, 1, 0), (307, '231', 'إيجار', 'Rent', '02003001', 3, 0, 0)")),
              0);
    auto *f = Show<TAcc_FrmRepAccTotalTrans>(AccExpenses, CostFrom, CostTo);
    ASSERT_EQ(f->GetData()->RowCount(), 3);
    EXPECT_EQ(f->DetailsGrid->CellText(1, 3), QStringLiteral("Other"));
    // The main account: the report again, for it and the same period.
    f->DetailsGridDblClick(3);
    EXPECT_EQ(f->RepAccount, 306u);
    ASSERT_EQ(f->GetData()->RowCount(), 1);
    EXPECT_EQ(f->DetailsGrid->CellText(1, 1), QStringLiteral("Rent"));
    EXPECT_TRUE(Statements().empty());
    // Back to the expenses, then a leaf: its statement for the last display's period.
    Pick(f->Tree, QStringLiteral("2"));
    f->BtnDisplayReport->click();
    f->DetailsGridDblClick(1);
    ASSERT_EQ(Statements().size(), 1u);
    TAcc_FrmRepAccStatement *s = Statements().front();
    EXPECT_EQ(s->RepAccount, AccWages);
    EXPECT_EQ(s->Fd, CostFrom);
    EXPECT_EQ(s->Td, CostTo);
    EXPECT_EQ(s->FooterTexts().value(0), M(WagesClose9));
}

// ---- trial balance -----------------------------------------------------------------------------

TEST_F(AccStatements, TheTrialBalanceKeepsToTheChosenBranchWhenNotAllAccounts)
{
    auto *f = Show<TAcc_FrmRepAccBalance>(AccExpenses, 0, 0);
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 3);
    EXPECT_EQ(f->FooterTexts(), (QStringList{QStringLiteral("Total"), M(0), M(0), M(TrialTotalYear),
                                             M(TrialTotalYear), M(TrialTotalYear), M(TrialTotalYear),
                                             M(TrialBalanceYear), M(TrialBalanceYear)}));
    // Unticked: the expenses' branch only (the order code "02" begins both leaves).
    f->CheckBox1->setChecked(false);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->GetData()->RowCount(), 2);
    EXPECT_EQ(f->DetailsGrid->CellText(1, 1), QStringLiteral("Wages"));
    EXPECT_EQ(f->DetailsGrid->CellText(1, 2), QStringLiteral("Materials"));
    EXPECT_EQ(f->FooterTexts().value(3), M(WagesYear + MaterialsYearDebit));
    // An order code that is a pattern in LIKE matches nothing.
    EXPECT_TRUE(GetRepAccTrialBalance(0, 0, QStringLiteral("0_")).contains(QStringLiteral("'0_'")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) t").arg(GetRepAccTrialBalance(0, 0, QStringLiteral("0_")))),
              QStringLiteral("0"));
}

TEST_F(AccStatements, TheDisplayStyleHidesAPairAndWidensTheRest)
{
    auto *f = Show<TAcc_FrmRepAccBalance>(0, 0, 0);
    const struct {
        QRadioButton *Button;
        int Width;
        QList<int> Hidden, HiddenFooter;
        int HiddenHeader;
    } cases[] = {
        {f->rdRepDisplay1, 100, {8, 9}, {7, 8}, 4},
        {f->rdRepDisplay2, 100, {6, 7}, {5, 6}, 3},
        {f->rdRepDisplay3, 75, {}, {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Button->objectName().toStdString());
        QTest::mouseClick(c.Button, Qt::LeftButton);
        EXPECT_EQ(f->MoneyColWidth, c.Width);
        int shown = -1;
        for (int col = 2; col <= 9; ++col) {
            const bool visible = f->DetailsGrid->Columns()->Items(col)->Visible();
            EXPECT_EQ(visible, !c.Hidden.contains(col)) << col;
            // The money columns shown are equally wide.
            if (visible) {
                if (shown < 0)
                    shown = f->DetailsGrid->Columns()->Items(col)->Width();
                EXPECT_EQ(f->DetailsGrid->Columns()->Items(col)->Width(), shown) << col;
            }
        }
        for (int cell = 1; cell <= 8; ++cell)
            EXPECT_EQ(f->FooterGrid->Columns()->Items(cell)->Visible(), !c.HiddenFooter.contains(cell)) << cell;
        for (int cell = 0; cell <= 4; ++cell)
            EXPECT_EQ(f->HeaderGrid->Columns()->Items(cell)->Visible(), cell != c.HiddenHeader) << cell;
    }
}

// At any width of the window every figure of the trial balance and every total under it is
// whole, and where the columns fit they stop short of the room the vertical scroll bar takes
// when more rows come: the last column is never under it.
TEST_F(AccStatements, TheTrialBalanceKeepsItsFiguresWholeBesideTheScrollBar)
{
    auto *f = Show<TAcc_FrmRepAccBalance>(0, 0, 0);
    ASSERT_EQ(f->GetData()->RowCount(), 3);
    TCustomVStringGrid *g = f->DetailsGrid;
    const int bar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    ASSERT_FALSE(g->verticalScrollBar()->isVisibleTo(g)) << "three rows need no scroll bar";
    // Amounts columns laid out narrower than their figures (a layout kept from a smaller
    // chart): the next fit widens them.
    g->Columns()->Items(0)->SetWidth(300);
    g->Columns()->Items(1)->SetWidth(500);
    for (int c = 2; c < 10; ++c)
        g->Columns()->Items(c)->SetWidth(10);
    for (const int width : {1366, 1100, 640}) {
        SCOPED_TRACE(width);
        f->resize(width, 600);
        QCoreApplication::processEvents();
        int last = -1, need = 0;
        for (int c = 0; c < g->ColCount(); ++c) {
            const TVGridColumn *col = g->Columns()->Items(c);
            if (!col->Visible())
                continue;
            last = c;
            const TVGCellAttribute &cell = col->Attributes().Normal();
            const QFontMetrics fm(cell.Font().resolve(g->font()));
            int widest = 0;
            for (int r = 1; r <= 3; ++r)
                widest = std::max(widest, fm.horizontalAdvance(g->CellText(c, r)) + cell.PaddingLeft() + cell.PaddingRight());
            need += widest;
            if (c >= 2) {
                EXPECT_GE(col->Width(), widest) << "column " << c << ": " << g->CellText(c, 1).toStdString();
                // The total under it too, in the footer's type.
                EXPECT_GE(f->FooterGrid->Columns()->Items(c - 1)->Width(),
                          report::TBaseFormRepGrid::CaptionWidth(f->FooterGrid, c - 1))
                    << "total " << c << ": " << f->FooterText(c - 1).toStdString();
            }
        }
        ASSERT_GE(last, 9);
        if (need < g->viewport()->width() - bar - 2 * g->ColCount()) {
            EXPECT_LE(g->CellRect(last, 1).right(), g->viewport()->width() - bar);
        }
    }
    guitest::saveScreenshot(f, QStringLiteral("trial-balance-columns"));
}

// The trial balance exported to XLSX holds its rows.
TEST_F(AccStatements, TheTrialBalanceExportedToXlsxHoldsItsRows)
{
    registerReportEngine();
    auto *f = Show<TAcc_FrmRepAccBalance>(0, 0, 0);
    ASSERT_EQ(f->GetData()->RowCount(), 3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("trial.xlsx"));
    auto xlsx = report::CreateRender_ExcelN();
    xlsx->SetFileName(file);
    f->PrintReport(xlsx);
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr) << "no workbook written";
    QByteArray shared;
    zip_stat_t st;
    if (zip_stat(z, "xl/sharedStrings.xml", 0, &st) == 0) {
        shared.resize(qsizetype(st.size));
        zip_file_t *e = zip_fopen(z, "xl/sharedStrings.xml", 0);
        zip_fread(e, shared.data(), st.size);
        zip_fclose(e);
    }
    zip_close(z);
    QStringList strings;
    for (QXmlStreamReader r(shared); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
            strings << r.readElementText();
    for (const char *t : {"11", "Cash", "21", "Wages", "22", "Materials"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(t))) << t << " " << strings.join(QLatin1Char('|')).toStdString();
}

// Printed with "totals" chosen, the balances pair and its caption stay off the page.
TEST_F(AccStatements, ThePrintedTrialBalanceLeavesOutTheHiddenPair)
{
    registerReportEngine();
    auto *f = Show<TAcc_FrmRepAccBalance>(0, 0, 0);
    QTest::mouseClick(f->rdRepDisplay1, Qt::LeftButton);
    f->GetRep()->ResetReport();
    const QString printed = testpdf::PrintedText([f](const auto &pdf) { f->PrintReport(pdf); }, true);
    EXPECT_TRUE(printed.contains(QStringLiteral("Totals Trial Balance"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Balances Trial Balance"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(M(TrialTotalYear))) << printed.toStdString();
}

// ---- the tree ------------------------------------------------------------------------------------

TEST_F(AccStatements, TheTreeShowsTopNodesThenRevealsLevels)
{
    auto *f = Open<TAcc_FrmRepBalancTotal>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    f->BtnDisplayReport->click();
    QTreeWidget *t = f->Tree1;
    ASSERT_EQ(t->topLevelItemCount(), 2);
    EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("Assets"));
    EXPECT_EQ(t->topLevelItem(1)->childCount(), 2);
    // Only the top nodes show: collapsed.
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(t->topLevelItem(i)->isExpanded());
    EXPECT_EQ(f->TreeLevel, 1u);
    EXPECT_EQ(f->MaxTreeLevel, 1u);
    // Expenses sum their leaves: debit 830 + 500 (movement), balance 1230 debit.
    EXPECT_EQ(t->topLevelItem(1)->text(4), M(WagesYear + MaterialsYearDebit));
    EXPECT_EQ(t->topLevelItem(1)->text(8), M(TrialBalanceYear));
    EXPECT_EQ(f->FooterTexts().value(3), M(TrialTotalYear));
    EXPECT_EQ(f->FooterTexts().value(7), M(TrialBalanceYear));
    EXPECT_EQ(f->FooterTexts().value(8), M(TrialBalanceYear));
    EXPECT_EQ(f->FooterGrid->FixedRows(), 1);

    // One more level (there is none deeper): every node shows, expanded.
    f->Btn_ShowLevel->click();
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        EXPECT_FALSE((*it)->isHidden());
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded());
    }
    // Down to level 0: only the top nodes.
    f->Btn_HideLevel->click();
    EXPECT_EQ(f->TreeLevel, 0u);
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        EXPECT_EQ((*it)->isHidden(), (*it)->parent() != nullptr);
}

TEST_F(AccStatements, ALanguageSwitchShowsTheTreeAgainInTheNewLanguage)
{
    auto *f = Open<TAcc_FrmRepBalancTotal>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Tree1->topLevelItemCount(), 2);
    EXPECT_EQ(f->Tree1->topLevelItem(0)->text(0), QStringLiteral("Assets"));
    Env->Helper()->SetLang(loArabic);
    ScopedHook<TLangOption> work(WorkLang, loArabic);
    f->SetLang(loArabic);
    ASSERT_EQ(f->Tree1->topLevelItemCount(), 2);
    EXPECT_EQ(f->Tree1->topLevelItem(0)->text(0), QStringLiteral("الأصول"));
    EXPECT_EQ(f->Tree1->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(f->FooterTexts().value(3), M(TrialTotalYear));
    Env->Helper()->SetLang(loLatin);
}

TEST_F(AccStatements, TheCostCentreTreeSumsItsSites)
{
    auto *f = Open<TAcc_FrmRepCostBalancTree>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->Tree1->topLevelItemCount(), 1);
    QTreeWidgetItem *project = f->Tree1->topLevelItem(0);
    EXPECT_EQ(project->text(1), QStringLiteral("01"));
    ASSERT_EQ(project->childCount(), 2);
    EXPECT_EQ(project->child(0)->text(8), M(SiteAYear));
    // The project sums its sites: debit 500 + 300 + 200 + 250 + 80 = 1330, credit 100.
    EXPECT_EQ(f->FooterTexts().value(3), M(1330));
    EXPECT_EQ(f->FooterTexts().value(4), M(100));
    EXPECT_EQ(f->FooterTexts().value(7), M(SiteAYear + SiteBYear));
}

TEST_F(AccStatements, TheTreeBuildsLevelsFromItsKeys)
{
    // Three levels, a key that continues no earlier key, and an amount that is no number.
    TMemoryRecordSet lines;
    lines.SetFieldsCount(9);
    const char *rows[][9] = {{"1", "1", "A", "01", "1", "2", "0", "10", "0"},
                             {"2", "11", "B", "01001", "1", "3", "x", "10", "0"},
                             {"3", "111", "C", "01001001", "0", "3", "0", "10", "0"},
                             {"4", "2", "D", "02", "0", "2", "-5", "0", "2"}};
    lines.SetRowCount(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c)
            lines.SetValue(r, c, QString::fromLatin1(rows[r][c]));
    std::unique_ptr<TAbstractRecordSet> out = BalanceTreeRows(&lines, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_NE(out, nullptr);
    // B's unreadable previous balance counts as 0; D: previous 5 debit, credit 2, balance 3 debit.
    EXPECT_EQ(Money::fromString(out->GetValue(1, 2).toString()), Money());
    EXPECT_EQ(Money::fromString(out->GetValue(3, 2).toString()), Money::fromDouble(5));
    EXPECT_EQ(Money::fromString(out->GetValue(3, 8).toString()), Money::fromDouble(3));
    EXPECT_EQ(out->GetValue(2, 10).toString(), QStringLiteral("01001001"));
}

TEST_F(AccStatements, TheMixedRowsRunBothCurrenciesApart)
{
    // The mixed script's columns: DocId, EntryId, DocCode, DocDate, Discrip, CurrencyId,
    // CurrencyName, Factor, ValueL, ValueF, OrderIdx. An opening of 30 credit, then a line
    // of 100 debit at a factor of 4 (25 foreign) and one of 40 credit (10 foreign).
    TMemoryRecordSet lines;
    lines.SetFieldsCount(11);
    const char *rows[][11] = {{"0", "0", "", "45000", "<-0>", "1", "", "1", "30", "30", "-1"},
                              {"7", "3", "Q3", "45001", "a", "2", "USD", "4", "-100", "-25", "0"},
                              {"8", "4", "Q4", "45002", "b", "2", "USD", "4", "40", "10", "0"}};
    lines.SetRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 11; ++c)
            lines.SetValue(r, c, QString::fromLatin1(rows[r][c]));
    std::unique_ptr<TAbstractRecordSet> out = AccStatementMixRows(&lines);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->FieldsCount(), 12);
    auto m = [&out](int r, int c) { return Money::fromRaw(out->GetValue(r, c).toLongLong()); };
    const Money z, v30 = Money::fromDouble(30);
    // The opening: a balance, no movement.
    EXPECT_EQ(m(0, 1), v30);
    EXPECT_EQ(m(0, 5), v30);
    EXPECT_EQ(m(0, 2), z);
    EXPECT_EQ(m(0, 7), z);
    // After the debit: foreign 30 - 25 = 5 credit, local 30 - 100 = 70 debit.
    EXPECT_EQ(m(1, 1), Money::fromDouble(5));
    EXPECT_EQ(m(1, 2), Money::fromDouble(25));
    EXPECT_EQ(m(1, 4), Money::fromDouble(70));
    EXPECT_EQ(m(1, 6), Money::fromDouble(100));
    // After the credit: foreign 15 credit, local 30 debit; description, date, number, document.
    EXPECT_EQ(m(2, 1), Money::fromDouble(15));
    EXPECT_EQ(m(2, 4), v30);
    EXPECT_EQ(m(2, 7), Money::fromDouble(40));
    EXPECT_EQ(out->GetValue(2, 8).toString(), QStringLiteral("b"));
    EXPECT_EQ(out->GetValue(2, 9).toInt(), 45002);
    EXPECT_EQ(out->GetValue(2, 10).toString(), QStringLiteral("Q4"));
    EXPECT_EQ(out->GetValue(2, 11).toLongLong(), 8);
}

// ---- every window --------------------------------------------------------------------------------

TEST_F(AccStatements, TheMenuClassNamesOpenTheWindows)
{
    for (const char *name :
         {"TAcc_FrmRepAccStatement", "TAcc_FrmRepAccStatementCost", "TAcc_FrmRepAccStatementFor",
          "TAcc_FrmRepAccStatementMix", "TAcc_FrmRepAccTotalTrans", "TAcc_FrmRepAccTotalTransCost",
          "TAcc_FrmRepAccCostsTotalTrans", "TAcc_FrmRepAccBalance", "TAcc_FrmRepBalancTotal",
          "TAcc_FrmRepCostBalancTree"}) {
        SCOPED_TRACE(name);
        QWidget *w = Env->Helper()->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
}

TEST_F(AccStatements, ArabicTypedIntoTheTreeSearchFindsTheAccount)
{
    // The account filter of an Arabic window: the name search offers the account.
    Env->Helper()->SetLang(loArabic);
    ScopedHook<TLangOption> work(WorkLang, loArabic);
    for (TAccPanelTree *tree : {Open<TAcc_FrmRepAccStatement>()->Tree, Open<TAcc_FrmRepAccBalance>()->Tree}) {
        apptest::TypeText(tree->EdtAccName, QStringLiteral("الصن"), false);
        ASSERT_EQ(tree->LstAccName->count(), 1);
        EXPECT_TRUE(tree->LstAccName->item(0)->text().contains(QStringLiteral("الصندوق")));
    }
    Env->Helper()->SetLang(loLatin);
}

TEST_F(AccStatements, AStoppedServerShowsNoRowsAndTheWindowsStayUsable)
{
    auto *s = Show<TAcc_FrmRepAccStatement>(AccCash, CostFrom, CostTo);
    auto *t = Show<TAcc_FrmRepAccTotalTrans>(AccExpenses, CostFrom, CostTo);
    auto *b = Show<TAcc_FrmRepAccBalance>(0, 0, 0);
    auto *tree = Open<TAcc_FrmRepBalancTotal>();
    ServerDown();
    for (QPushButton *p : {s->BtnDisplayReport, t->BtnDisplayReport, b->BtnDisplayReport, tree->BtnDisplayReport})
        p->click();
    EXPECT_TRUE(!s->GetData() || s->GetData()->RowCount() == 0);
    EXPECT_TRUE(!t->GetData() || t->GetData()->RowCount() == 0);
    EXPECT_TRUE(!b->GetData() || b->GetData()->RowCount() == 0);
    EXPECT_EQ(tree->Tree1->topLevelItemCount(), 0);
    EXPECT_EQ(tree->FooterTexts().value(1), M(0));
    ServerBack();
    s->BtnDisplayReport->click();
    ASSERT_NE(s->GetData(), nullptr);
    EXPECT_EQ(s->GetData()->RowCount(), CashRows4To9);
}

} // namespace
