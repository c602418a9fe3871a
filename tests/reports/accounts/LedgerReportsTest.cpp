// The general ledger and the entries review on the fixture company's six entries: the
// lines of an account and their totals per kind of line, several other sides, the account
// named in print after another was picked, the entry types, the entry opened from a row,
// the tree read again after the chart was saved, and the server stopped.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "AccountReportsTest.h"
#include "accounts/AccConsts.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/ScopedHook.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/accounts/FrmRepOstaz.h"
#include "controls/MsgBox.h"
#include "reportengine/FileRenderer.h"
#include "support/PdfText.h"
#include "support/XlsxText.h"

namespace accrep {
namespace {

using namespace companyfx;

class LedgerReports : public AccountReportsTest
{
protected:
    // The ledger of the account of Code over the whole year, with the kind of lines.
    TAcc_FrmRepOstaz *Ledger(const char *Code, QRadioButton *TAcc_FrmRepOstaz::*Kind = &TAcc_FrmRepOstaz::RadAll)
    {
        auto *f = Open<TAcc_FrmRepOstaz>();
        f->Period->ChkFrom->setChecked(false);
        f->Period->ChkTo->setChecked(false);
        (f->*Kind)->setChecked(true);
        EXPECT_TRUE(Pick(f->Tree, QString::fromLatin1(Code)));
        f->BtnDisplayReport->click();
        return f;
    }
    QStringList Footer(TAcc_FrmRepGrid *f) { return {f->FooterText(1), f->FooterText(2), f->FooterText(3)}; }
};

TEST_F(LedgerReports, TheMenuClassNamesOpenTheWindowsUnderTheirNumbers)
{
    const struct {
        const char *Class;
        int FormId;
    } windows[] = {{"TAcc_FrmRepOstaz", 121},
                   {"TAcc_FrmRepEntryReview", 136},
                   {"TAcc_FrmRepAccOthersAnalytic", 133},
                   {"TAcc_FrmRepAccChildrenAnalytic", 134}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.Class);
        const QString name = QString::fromLatin1(w.Class);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT FormId FROM admn_forms WHERE FormClass='%1'").arg(name)),
                  QString::number(w.FormId));
        QWidget *f = Env->Helper()->ShowFormX(name, nullptr);
        ASSERT_NE(f, nullptr);
        Forms.emplace_back(f);
        EXPECT_EQ(FormClassNameOf(f), name);
    }
}

// Cash over the year: 100 paid in (J4), 500 + 300 + 200 + 250 + 80 = 1330 paid out; a debit
// is a negative value, and the balance is the amount by which one side exceeds the other,
// named by its side.
TEST_F(LedgerReports, TheKindOfLinesFiltersTheValuesAndTheBalanceFollows)
{
    const struct {
        QRadioButton *TAcc_FrmRepOstaz::*Kind;
        const char *Cond;
        int Rows;
        double Debit, Credit, Balance;
        const char *Side;
    } cases[] = {{&TAcc_FrmRepOstaz::RadAll, nullptr, 6, 100, CashPaidNet + 100, CashPaidNet, " Credit"},
                 {&TAcc_FrmRepOstaz::RadCredit, "AND (d.ValueL<0)", 1, 100, 0, 100, " Debit"},
                 {&TAcc_FrmRepOstaz::RadDebit, "AND (d.ValueL>0)", 5, 0, CashPaidNet + 100, CashPaidNet + 100, " Credit"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Rows);
        auto *f = Ledger("11", c.Kind);
        ASSERT_NE(f->GetData(), nullptr);
        EXPECT_EQ(f->GetData()->RowCount(), c.Rows);
        const QString sql = f->GetSql();
        for (const char *cond : {"AND (d.ValueL<0)", "AND (d.ValueL>0)"})
            EXPECT_EQ(sql.contains(QLatin1String(cond)), c.Cond && qstrcmp(cond, c.Cond) == 0) << cond;
        EXPECT_EQ(Footer(f), (QStringList{M(c.Debit), M(c.Credit),
                                          QStringLiteral("Balance ") + M(c.Balance) + QLatin1String(c.Side)}));
        EXPECT_EQ(f->FooterText(0), QStringLiteral("Total"));
        f->close();
    }
    // The first line of the year: J1, 500 paid out for wages.
    auto *f = Ledger("11");
    EXPECT_EQ(f->DetailsGrid->CellText(1, 1), DateToStr(EntryDay1, 0));
    EXPECT_EQ(f->DetailsGrid->CellText(3, 1), M(0));
    EXPECT_EQ(f->DetailsGrid->CellText(4, 1), M(500));
    EXPECT_EQ(f->DetailsGrid->CellText(5, 1), QStringLiteral("Wages"));
}

// An entry of three lines: the single debit line has several other sides.
TEST_F(LedgerReports, ALineWithSeveralOtherSidesShowsOtherAccounts)
{
    ASSERT_GE(Engine->ExecuteScript(QStringLiteral(
                  "INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, Deleted) VALUES (9001, 101, 1, "
                  "'Q9', %1, 0); INSERT INTO docs_acc_entry (EntryId, EntryTypeId, DocId) VALUES (9001, 1, 9001); "
                  "INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, OrderIdx, OtherAcc, DocId) VALUES "
                  "(9001, %2, -300, 0, 0, 9001), (9001, %3, 200, 1, %2, 9001), (9001, %4, 100, 2, %2, 9001)")
                                        .arg(QString::number(EntryDay6 + 1), QString::number(AccCash),
                                             QString::number(AccWages), QString::number(AccMaterials))),
              0)
        << Engine->LastErrorMsg().toStdString();
    auto *f = Ledger("11");
    ASSERT_EQ(f->GetData()->RowCount(), 7);
    EXPECT_EQ(f->DetailsGrid->CellText(5, 7), QStringLiteral("Other accounts"));
    EXPECT_EQ(f->FooterText(1), M(400));
    // The wages line names cash; the statement windows' values mean nothing here.
    auto *w = Ledger("21");
    EXPECT_EQ(w->DetailsGrid->CellText(5, w->GetData()->RowCount()), QStringLiteral("Cash"));
    EXPECT_EQ(w->GetGridColText(5, 1, QStringLiteral("<-1>")), QStringLiteral("<-1>"));
}

// Picking another account after the display changes nothing until the next display: the
// print names the account shown, with its period and totals, in the window's language.
TEST_F(LedgerReports, APrintAfterPickingAnotherAccountNamesTheFirst)
{
    registerReportEngine();
    const struct {
        TLangOption Lang;
        const char *Shown, *Picked, *Header;
    } cases[] = {{loLatin, "Cash", "Expenses", "Movement"}, {loArabic, "الصندوق", "المصروفات", "حركة"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        Env->Helper()->SetLang(c.Lang);
        ScopedHook<TLangOption> work(WorkLang, c.Lang);
        Env->Helper()->LoadDbStrings();
        auto *f = Open<TAcc_FrmRepOstaz>();
        f->Period->ChkFrom->setChecked(true);
        f->Period->ChkTo->setChecked(true);
        f->Period->EdtFrom->SetMyDate(StartDate);
        f->Period->EdtTo->SetMyDate(YearEnd);
        ASSERT_TRUE(Pick(f->Tree, QStringLiteral("11")));
        f->BtnDisplayReport->click();
        ASSERT_TRUE(Pick(f->Tree, QStringLiteral("2")));
        EXPECT_EQ(f->SelectedAccount, AccExpenses);
        EXPECT_EQ(f->RepAccount, AccCash);
        // The Arabic reads back as typed.
        const QString printed = testpdf::PrintedText([f](const auto &pdf) { f->PrintReport(pdf); }, true);
        for (const QString &w : {QString::fromUtf8(c.Shown), QString::fromUtf8(c.Header), f->GetDateInfo(StartDate, YearEnd), M(100),
                                 M(CashPaidNet + 100), M(CashPaidNet)})
            EXPECT_TRUE(printed.contains(w))
                << w.toStdString() << "\n" << printed.toStdString();
        EXPECT_FALSE(printed.contains(QString::fromUtf8(c.Picked)));
        f->close();
    }
    Env->Helper()->SetLang(loLatin);
}

// A balance reads with its side in the window's language and a nil one without; the ledger of
// a main account, which holds no lines of its own, says so and where its figures are, once
// for the display the user asked for.
TEST_F(LedgerReports, TheBalanceNamesItsSideAndAMainAccountSaysWhyItIsEmpty)
{
    QStringList shown;
    ScopedHook<TMsgBox> answers(MsgBoxHookSlot(), [&shown](const QString &Msg, TMsgBoxButtons, TMsgBoxIcon, const QString &,
                                                           TMsgBoxDefButton, TMsgBoxModal, TMsgBoxLang, TMsgBoxTextAlign) {
        shown << Msg;
        return msbOk;
    });
    auto *f = Ledger("11", &TAcc_FrmRepOstaz::RadCredit);
    guitest::saveScreenshot(f, QStringLiteral("ledger-balance-side"));
    // The balance is read whole in its cell.
    {
        const TVGridColumn *cell = f->FooterGrid->Columns()->Items(3);
        const TVGCellAttribute &a = cell->Attributes().Fixed();
        EXPECT_LE(QFontMetrics(a.Font().resolve(f->FooterGrid->font())).horizontalAdvance(f->FooterText(3)) + a.PaddingLeft() +
                      a.PaddingRight(),
                  cell->Width());
    }
    f->SetLang(loArabic);
    EXPECT_EQ(f->FooterText(3), QStringLiteral("الرصيد ") + M(100) + QStringLiteral(" مدين"));
    f->SetLang(loLatin);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();

    auto *main = Ledger("2");
    ASSERT_NE(main->GetData(), nullptr);
    EXPECT_EQ(main->GetData()->RowCount(), 0);
    EXPECT_EQ(main->FooterText(3), QStringLiteral("Balance ") + M(0));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], main->MainAccountText());
    for (const char *w : {"\"2 - Expenses\"", "main account", "sub-accounts", "trial balance"})
        EXPECT_TRUE(shown[0].contains(QLatin1String(w))) << w << ": " << shown[0].toStdString();
    // Shown again in the other language, the report says nothing more.
    main->SetLang(loArabic);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(main->MainAccountText().contains(QStringLiteral("حساب رئيسي")));
    main->SetLang(loLatin);
    // A leaf without lines in its period is simply empty.
    shown.clear();
    auto *wages = Open<TAcc_FrmRepOstaz>();
    wages->Period->ChkFrom->setChecked(true);
    wages->Period->ChkTo->setChecked(true);
    wages->Period->EdtFrom->SetMyDate(StartDate - 30);
    wages->Period->EdtTo->SetMyDate(StartDate - 20);
    ASSERT_TRUE(Pick(wages->Tree, QStringLiteral("21")));
    wages->BtnDisplayReport->click();
    EXPECT_EQ(wages->GetData()->RowCount(), 0);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}

// The ledger's workbook, like every report window's, holds what its print shows around the
// rows: the title, the account line, the group captions and the column captions over their
// columns, and the totals row with the balance and its side.
TEST_F(LedgerReports, TheWorkbookHoldsTitleAccountCaptionsAndTotals)
{
    registerReportEngine();
    auto *f = Ledger("11");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ledger.xlsx"));
    auto xlsx = report::CreateRender_ExcelN();
    xlsx->SetFileName(file);
    f->PrintReport(xlsx);
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    QHash<QString, QString> cells;
    for (const testxlsx::TCell &c : testxlsx::Cells(file))
        cells.insert(c.Ref, c.Value);
    const QString totals = QString::number(4 + f->GetData()->RowCount() + 1);
    const QStringList expected{"A1=General Ledger", "A3=Entry", "C3=Description", "D3=Movement", "F3=Account",
                               "A4=Entry No.", "B4=Entry date", "D4=Debit", "E4=Credit", "A5=1", "F5=Wages",
                               "A" + totals + "=Total", "D" + totals + "=" + M(100), "E" + totals + "=" + M(CashPaidNet + 100),
                               "F" + totals + "=Balance " + M(CashPaidNet) + " Credit"};
    for (const QString &c : expected)
        EXPECT_EQ(cells.value(c.section(u'=', 0, 0)), c.section(u'=', 1)) << c.toStdString();
    EXPECT_TRUE(cells.value(QStringLiteral("A2")).endsWith(QStringLiteral("Cash"))) << cells.value(QStringLiteral("A2")).toStdString();
}

TEST_F(LedgerReports, ALanguageSwitchShowsTheAccountChosenNow)
{
    auto *f = Ledger("11");
    ASSERT_TRUE(Pick(f->Tree, QStringLiteral("22")));
    f->SetLang(loArabic);
    EXPECT_EQ(f->RepAccount, AccMaterials);
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->GetData()->RowCount(), 3);
}

// All six entries are of one type: every type lists their twelve lines, another type none;
// only a chosen type joins the entries' table.
TEST_F(LedgerReports, TheReviewListsTheEntriesOfTheChosenType)
{
    const QString type = Scalar(QStringLiteral("SELECT MIN(EntryTypeId) FROM docs_acc_entry"));
    auto *f = Open<TAcc_FrmRepEntryReview>();
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    EXPECT_EQ(f->CmbEntryTypes->currentIndex(), -1);
    ASSERT_GE(f->CmbEntryTypes->count(), 1);
    EXPECT_EQ(f->CmbEntryTypes->itemText(0), QStringLiteral("All"));
    const qint64 other = Scalar(QStringLiteral("SELECT MIN(TransTypeId) FROM acc_transtype WHERE TransTypeId<>%1")
                                    .arg(type))
                             .toLongLong();
    const struct {
        int Index;
        qint64 Type;
        int Rows;
        bool Joins;
    } cases[] = {{-1, 0, 2 * Entries, false},
                 {0, 0, 2 * Entries, false},
                 {f->CmbEntryTypes->findData(type.toLongLong()), type.toLongLong(), 2 * Entries, true},
                 {f->CmbEntryTypes->findData(other), other, 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Index);
        if (c.Type && c.Index < 0)
            continue;
        f->CmbEntryTypes->setCurrentIndex(c.Index);
        f->BtnDisplayReport->click();
        EXPECT_EQ(f->TransType, c.Type);
        EXPECT_EQ(f->GetSql().contains(QLatin1String("INNER JOIN docs_acc_entry AS e ON e.DocId=dc.DocId")), c.Joins);
        ASSERT_NE(f->GetData(), nullptr);
        EXPECT_EQ(f->GetData()->RowCount(), c.Rows);
    }
    // Each entry balances: 500 + 300 + 200 + 100 + 250 + 80 on either side.
    f->CmbEntryTypes->setCurrentIndex(0);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->FooterText(1), M(1430));
    EXPECT_EQ(f->FooterText(2), M(1430));
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(QStringLiteral("All")));
    EXPECT_EQ(f->GetGridColText(2, 1, QStringLiteral("<-1>")), QStringLiteral("Previous balance"));
    EXPECT_EQ(f->GetGridColText(2, 1, QStringLiteral("<-0>")), QStringLiteral("Opening balances"));
}

// The menu item and the double click open the entry of the row; a row outside the data
// opens nothing.
TEST_F(LedgerReports, ARowOpensItsEntry)
{
    QList<QPair<int, qint64>> opened;
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> opener(
        OpenDocumentFunc2, [&](int Type, const QVariantList &, qint64 Id) {
            opened << qMakePair(Type, Id);
            return true;
        });
    auto *f = Ledger("21");
    ASSERT_EQ(f->GetData()->RowCount(), 3);
    const qint64 j5 = Scalar(QStringLiteral("SELECT DocId FROM docs WHERE DocTypeId=101 AND DocDate=%1")
                                 .arg(EntryDay5))
                          .toLongLong();
    f->DetailsGrid->MoveCurrent(0, 2, true, false);
    f->N1->trigger();
    f->DetailsGrid->OnDblClick(f->DetailsGrid);
    EXPECT_EQ(opened, (QList<QPair<int, qint64>>{{101, j5}, {101, j5}}));
    opened.clear();
    EXPECT_FALSE(f->OpenRowEntry(3, 7));
    EXPECT_TRUE(opened.isEmpty());
}

// The chart saved elsewhere: the tree shows the new account; the report stays as it was.
TEST_F(LedgerReports, ASavedChartReloadsTheTree)
{
    auto *f = Ledger("11");
    ASSERT_EQ(Exec(QStringLiteral("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL, OrderCode, "
                                  "CodeLen, SubCount, Nature) VALUES (306, '12', 'البنك', 'Bank', '01002', 3, 0, 0)")),
              1);
    EXPECT_EQ(f->Tree->NodeOf(306), nullptr);
    QCoreApplication::sendEvent(f, new AppMessageEvent(MsgAccountsChanged, 0, 0));
    EXPECT_NE(f->Tree->NodeOf(306), nullptr);
    EXPECT_EQ(f->RepAccount, AccCash);
    EXPECT_EQ(f->GetData()->RowCount(), 6);
}

// Arabic typed into the tree's name search picks the account the display then shows.
TEST_F(LedgerReports, ArabicTypedIntoTheSearchPicksTheAccount)
{
    Env->Helper()->SetLang(loArabic);
    ScopedHook<TLangOption> work(WorkLang, loArabic);
    auto *f = Open<TAcc_FrmRepOstaz>();
    Env->Helper()->SetLang(loLatin);
    f->Period->ChkFrom->setChecked(false);
    f->Period->ChkTo->setChecked(false);
    EXPECT_EQ(f->Tree->PanelLang(), loArabic);
    f->Tree->EdtAccName->setFocus();
    guitest::typeText(f->Tree->EdtAccName, QStringLiteral("الأجور"));
    EXPECT_EQ(f->Tree->EdtAccName->text(), QStringLiteral("الأجور"));
    ASSERT_EQ(f->Tree->LstAccName->count(), 1);
    emit f->Tree->LstAccName->itemClicked(f->Tree->LstAccName->item(0));
    EXPECT_EQ(f->SelectedAccount, AccWages);
    f->BtnDisplayReport->click();
    EXPECT_EQ(f->RepAccount, AccWages);
    EXPECT_EQ(f->GetData()->RowCount(), 3);
}

TEST_F(LedgerReports, AStoppedServerShowsNoRowsAndTheWindowsStayUsable)
{
    auto *f = Ledger("11");
    auto *r = Open<TAcc_FrmRepEntryReview>();
    ServerDown();
    f->BtnDisplayReport->click();
    r->BtnDisplayReport->click();
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_TRUE(!r->GetData() || r->GetData()->RowCount() == 0);
    // No total of the display before stays beside the empty rows.
    EXPECT_EQ(f->FooterText(2), M(0));
    ServerBack();
    f->BtnDisplayReport->click();
    ASSERT_NE(f->GetData(), nullptr);
    EXPECT_EQ(f->GetData()->RowCount(), 6);
}

// The cost-centre panel keeps the centre the dialog hands back and closes it; clearing
// forgets it.
TEST_F(LedgerReports, TheCostPanelKeepsAndClearsTheCentre)
{
    auto *f = Open<TAcc_FrmRepOstaz>();
    EXPECT_FALSE(f->PanCost->isVisible());
    bool keepOpen = true;
    f->PanCost->SelectCost(CostSiteA, QStringLiteral("0101"), QStringLiteral("موقع أ"), keepOpen);
    EXPECT_FALSE(keepOpen);
    EXPECT_EQ(f->WorkCostCenter(), CostSiteA);
    EXPECT_EQ(f->PanCost->EdtCostName->text(), QStringLiteral("موقع أ"));
    f->PanCost->BtnClear->click();
    EXPECT_EQ(f->WorkCostCenter(), 0u);
    EXPECT_TRUE(f->PanCost->EdtCostName->text().isEmpty());
}

} // namespace
} // namespace accrep
