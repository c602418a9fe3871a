// The cost-centre statement and totals windows on a small ledger whose totals are worked
// out by hand: the running balance and the footer, the zero balances hidden, a leaf's
// double click opening its statement for the same period, and the menu's class names.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QXmlStreamReader>
#include <zip.h>
#include <QTemporaryDir>
#include <QPushButton>
#include <gtest/gtest.h>

#include "AccountsWinTest.h"
#include "accounts/AccCacheLists.h"
#include "accounts/LedgerQueries.h"
#include "accounts/forms/AccPanelTree.h"
#include "accounts/reports/FrmRepCost.h"
#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/db/AbstractRecordSet.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/FileRenderer.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/Renderer.h"
#include "reportengine/forms/RepFormParts.h"
#include "support/PdfText.h"

namespace acctest {
namespace {

// Checks the cost-centre reports against five small ledger lines, from the grid and footer through
// to the printed PDF and the XLSX workbook. SetUp writes two accounts, a project with two sites
// and the lines, and keeps the ids and the period that the tests share. Most tests go through
// Show, which opens a window, sets the period and the centre and displays the report; they then
// read its data, cells and footer texts. Expected amounts pass through M, so they carry the
// program's own money format.
class CostReports : public AccountsWinTest
{
protected:
    void SetUp() override
    {
        AccountsWinTest::SetUp();
        if (HasFatalFailure())
            return;
        // The ids of these two accounts go into the ledger lines below, so the rows must exist
        // first.
        E = AddRow(QStringLiteral("E"), QStringLiteral("0201"), 2, 0, 0, QStringLiteral("Expenses"));
        F = AddRow(QStringLiteral("F"), QStringLiteral("0202"), 2, 0, 0, QStringLiteral("Revenue"));
        ASSERT_GE(Exec(QStringLiteral("INSERT INTO acc_ccenters (CostId, CostCode, CostNameA, CostNameL, CodeLen, SubCount) "
                                      "VALUES (1, '01', 'مشروع', 'Project', 2, 2), (2, '0101', 'موقع أ', 'Site A', 2, 0), "
                                      "(3, '0102', 'موقع ب', 'Site B', 2, 0)")),
                  3);
        // Site A: 100 debit before the period, 40 credit in it (and a deleted 999). Site B:
        // 60 debit and 60 credit in the period.
        const struct {
            int Doc, Day, Deleted;
            quint32 Cost, Account;
            // Negative is debit and positive is credit: -100 shows as 100 on the debit side, 40 as
            // 40 on the credit side.
            int Value;
        } lines[] = {{1, 45000, 0, 2, E, -100}, {2, 45010, 0, 2, E, 40}, {3, 45015, 1, 2, E, -999},
                     {4, 45020, 0, 3, E, -60},  {5, 45030, 0, 3, F, 60}};
        for (const auto &l : lines) {
            const QString doc = QString::number(100 + l.Doc);
            // One script per line writes the document, its entry, the account line and the
            // cost-centre line, in that order. The last insert selects from the account line just
            // written, which is how it gets that line's DetCounter. Each document has one account
            // line, so the select yields one row. The deleted document gets the same four rows and
            // differs only in its Deleted flag.
            ASSERT_GE(Engine->ExecuteScript(
                          QStringLiteral("INSERT INTO docs (DocId, DocTypeId, MainType, DocCode, DocDate, Deleted) VALUES "
                                         "(%1, 101, 1, 'Q%2', %3, %4); INSERT INTO docs_acc_entry (EntryId, EntryTypeId, "
                                         "DocId) VALUES (%2, 2, %1); INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, "
                                         "OrderIdx, DocId) VALUES (%2, %5, %6, 0, %1); INSERT INTO acc_entry_det_cc (EntryId, "
                                         "CostId, Discrip, ValueL, AccountId, DetCounter, DocId) SELECT EntryId, %7, 'بند', "
                                         "ValueL, AccountId, DetCounter, DocId FROM acc_entry_det WHERE DocId=%1")
                              .arg(doc, QString::number(l.Doc), QString::number(l.Day), QString::number(l.Deleted),
                                   QString::number(l.Account), QString::number(l.Value), QString::number(l.Cost))),
                      0)
                << Engine->LastErrorMsg().toStdString();
        }
        // Day 45000 falls before this range and so feeds the opening balance; the other four days
        // fall inside it, the deleted one included.
        Period = {45005, 45040};
    }
    // Brings a window to the state a user would reach: the period first, then the centre, then a
    // click on the display button. The centre may be a site or the whole project. Without a cached
    // list the selection is passed as null. The data is not checked here, so callers test GetData
    // themselves before reading rows.
    template <class T>
    T *Show(quint32 CostId)
    {
        auto *f = Open<T>();
        f->Period->EdtFrom->SetMyDate(Period.first);
        f->Period->EdtTo->SetMyDate(Period.second);
        TCacheListCostCenters *centres = CostCentersList();
        f->TreeItemChanged(centres ? static_cast<TCustomAccount *>(centres->ByIds(CostId)) : nullptr);
        f->BtnDisplayReport->click();
        return f;
    }
    // Takes the amount as text, so the expected value never passes through a floating-point
    // number.
    static QString M(const char *V) { return MoneyFmt(Money::fromString(QString::fromLatin1(V))); }

    quint32 E = 0, F = 0;
    std::pair<int, int> Period;
};

TEST_F(CostReports, TheStatementRunsTheBalanceAndTotalsTheMovement)
{
    auto *f = Show<TAcc_FrmRepCostStatement>(2);
    ASSERT_NE(f->GetData(), nullptr);
    // Two rows, the opening balance and the 40 credit. The deleted 999 lies inside the period and
    // would make a third.
    ASSERT_EQ(f->GetData()->RowCount(), 2);
    // The balance before the period, then the line of the period.
    EXPECT_EQ(f->DetailsGrid->CellText(0, 1), M("100"));
    // Grid row 0 is the heading, so data starts at row 1. The opening row has a balance but no
    // movement.
    EXPECT_EQ(f->DetailsGrid->CellText(2, 1), M("0"));
    EXPECT_EQ(f->DetailsGrid->CellText(4, 1), QStringLiteral("Opening balances"));
    EXPECT_EQ(f->DetailsGrid->CellText(3, 2), M("40"));
    // The running balance: 100 debit before the period less 40 credit leaves 60 debit.
    EXPECT_EQ(f->DetailsGrid->CellText(0, 2), M("60"));
    EXPECT_EQ(f->DetailsGrid->CellText(5, 2), QStringLiteral("Expenses"));
    EXPECT_EQ(f->DetailsGrid->CellText(6, 2), DateToStr(45010));
    EXPECT_EQ(f->FooterTexts(), (QStringList{M("60"), M("0"), M("0"), M("40"), QStringLiteral("Total")}));
    EXPECT_TRUE(f->RepReadTextField(10).endsWith(QStringLiteral("Site A")));
    // The same credit total as in the footer, read here through the report's field code.
    EXPECT_EQ(f->RepReadTextField(5003), M("40"));
}

TEST_F(CostReports, TheTotalsHideZeroBalancesAndALeafOpensItsStatement)
{
    auto *f = Show<TAcc_FrmRepCostTotalTrans>(1);
    ASSERT_NE(f->GetData(), nullptr);
    ASSERT_EQ(f->GetData()->RowCount(), 2);
    // After the label come debit and credit pairs for the opening, the movement and the closing.
    // Site A opens with 100 and moves 40 credit; site B moves 60 debit and 60 credit. The movement
    // is therefore 60 and 100, and the closing is 100 + 60 - 100 = 60 debit.
    EXPECT_EQ(f->FooterTexts(),
              (QStringList{QStringLiteral("Total"), M("100"), M("0"), M("60"), M("100"), M("60"), M("0")}));
    // Site B closes at zero: it goes, with its movement out of the footer.
    f->ChkZero->setChecked(true);
    f->BtnDisplayReport->click();
    ASSERT_EQ(f->GetData()->RowCount(), 1);
    EXPECT_EQ(f->DetailsGrid->CellText(1, 1), QStringLiteral("Site A"));
    // With site B gone the movement is 0 and 40, and the closing stays 100 - 40 = 60, since a
    // centre that closes at zero adds nothing to it.
    EXPECT_EQ(f->FooterTexts(), (QStringList{QStringLiteral("Total"), M("100"), M("0"), M("0"), M("40"), M("60"), M("0")}));

    // A leaf's double click: its statement for the same period.
    f->RowDblClick(1);
    // The double click returns no pointer to the window it opens, so the statement is looked for
    // among the visible top-level widgets.
    TAcc_FrmRepCostStatement *s = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = dynamic_cast<TAcc_FrmRepCostStatement *>(w); x && x->isVisible())
            s = x;
    ASSERT_NE(s, nullptr);
    Forms.emplace_back(s);
    // The clicked row must hand over its centre and both ends of the period, and the new window
    // must already have its rows without a click on its own button.
    EXPECT_EQ(s->RepAccount, 2u);
    EXPECT_EQ(s->Fd, Period.first);
    EXPECT_EQ(s->Td, Period.second);
    ASSERT_NE(s->GetData(), nullptr);
    EXPECT_EQ(s->GetData()->RowCount(), 2);
    // The tree of the opened statement has to stand on the same centre as its rows.
    ASSERT_NE(s->Tree->SelectedItem(), nullptr);
    EXPECT_EQ(s->Tree->SelectedItem()->Code(), QStringLiteral("0101"));
}

TEST_F(CostReports, TheAccountVariantsReadTheirOwnRows)
{
    // The accounts of site B in the period.
    auto *t = Show<TAcc_FrmRepCostAccTotalTrans>(3);
    ASSERT_NE(t->GetData(), nullptr);
    ASSERT_EQ(t->GetData()->RowCount(), 2);
    EXPECT_EQ(t->DetailsGrid->CellText(1, 1), QStringLiteral("Expenses"));
    // Site B has one line per account, both within the period: 60 debit on Expenses in column 6
    // and 60 credit on Revenue in column 7.
    EXPECT_EQ(t->DetailsGrid->CellText(6, 1), M("60"));
    EXPECT_EQ(t->DetailsGrid->CellText(7, 2), M("60"));
    // The cost-centre lines of an account, in the statement's layout.
    auto *s = Open<TAcc_FrmRepAccCostsStatement>();
    // With both ends of the period off, each line of the account is listed by itself and no
    // opening row is added.
    s->Period->ChkFrom->setChecked(false);
    s->Period->ChkTo->setChecked(false);
    TCacheListAccounts *accounts = AccountsList();
    ASSERT_NE(accounts, nullptr);
    s->TreeItemChanged(static_cast<TCustomAccount *>(accounts->ByIds(E)));
    s->BtnDisplayReport->click();
    ASSERT_NE(s->GetData(), nullptr);
    // The lines are 100 debit and 40 credit on site A and 60 debit on site B, leaving out the
    // deleted one. The balance ends at 100 - 40 + 60 = 120.
    ASSERT_EQ(s->GetData()->RowCount(), 3);
    // Column 5 names the centre here, where the statement of a centre names the account.
    EXPECT_EQ(s->DetailsGrid->CellText(5, 3), QStringLiteral("Site B"));
    EXPECT_EQ(s->FooterTexts().value(0), M("120"));
}

// The statement printed to a PDF and read back: the centre, the period and the totals in the
// window's language (the text layer may carry Arabic presentation forms: compared after NFKC).
TEST_F(CostReports, ThePrintedStatementReadBackFromAPdf)
{
    registerReportEngine();
    const struct {
        TLangOption Lang;
        QStringList Texts;
    } cases[] = {
        {loLatin, {QStringLiteral("Site A"), QStringLiteral("Opening balances"), M("60"), M("40"), QStringLiteral("Total")}},
        {loArabic, {QStringLiteral("موقع أ"), QStringLiteral("أرصدة افتتاحية"), M("60"), M("40"), QStringLiteral("الإجمالي")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Lang));
        // The language and the database strings are switched before the window opens, so that its
        // texts and the report come out in that language.
        Helper->SetLang(c.Lang);
        ScopedHook<TLangOption> work(WorkLang, c.Lang);
        Helper->LoadDbStrings();
        auto *f = Show<TAcc_FrmRepCostStatement>(2);
        ASSERT_NE(f->GetData(), nullptr);
        // The Arabic reads back as typed.
        const QString printed = testpdf::PrintedText([f](const auto &pdf) { f->PrintReport(pdf); }, true);
        QStringList wanted = c.Texts;
        // The period text comes from the form itself, so this checks that it is printed, not how
        // it is worded.
        wanted << f->GetDateInfo(f->Fd, f->Td);
        for (const QString &w : wanted)
            EXPECT_TRUE(printed.contains(w)) << w.toStdString() << "\n" << printed.toStdString();
        // The heading's lines stand one under the other: no text over another.
        report::TVR_Section *head = f->GetReport1()->Page()->GetMainDetails()->GetHeader();
        QList<std::pair<int, QRectF>> texts;
        // Collects the rectangle of each text field in the heading. The stored left position
        // counts only for fields aligned neither left nor right: a left-aligned one starts at 0,
        // and a right-aligned one ends at the section's width, so 200 wide in a section of 700 it
        // starts at 500.
        for (int i = 0; i < head->GetCount(); ++i)
            if (report::TVR_Field *t = head->GetFields(i).get(); t->GetFieldType() == report::vrftText)
                texts.append({t->GetFieldCode(), QRectF(t->GetHorizAlign() == report::vrhfaRight
                                                            ? head->GetWidth() - t->GetWidth()
                                                            : t->GetHorizAlign() == report::vrhfaLeft ? 0 : t->GetLeft(),
                                                        t->GetTop(), t->GetWidth(), t->GetHeight())});
        // Keeps the overlap check from passing on a heading with few or no text fields.
        EXPECT_GE(texts.size(), 10);
        // Starting j after i compares each pair once and no field with itself.
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i].second.intersected(texts[j].second);
                // Two fields clash only if they overlap in both directions. Lines that merely
                // touch, such as 0 to 20 and 20 to 40, share no height, and the small tolerance
                // absorbs rounding.
                EXPECT_FALSE(both.width() > 1e-3 && both.height() > 1e-3)
                    << texts[i].first << " over " << texts[j].first;
            }
        f->close();
    }
    Helper->SetLang(loLatin);
}

// The totals exported to XLSX hold the rows shown.
TEST_F(CostReports, TheTotalsExportedToXlsxHoldTheRows)
{
    registerReportEngine();
    auto *f = Show<TAcc_FrmRepCostTotalTrans>(1);
    ASSERT_NE(f->GetData(), nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("totals.xlsx"));
    auto xlsx = report::CreateRender_ExcelN();
    xlsx->SetFileName(file);
    f->PrintReport(xlsx);
    ASSERT_TRUE(xlsx->LastError().isEmpty()) << xlsx->LastError().toStdString();
    int err = 0;
    // An XLSX workbook is a zip archive, so it is opened as one and its shared string table is
    // read directly.
    zip_t *z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr) << "no workbook written";
    QByteArray shared;
    zip_stat_t st;
    if (zip_stat(z, "xl/sharedStrings.xml", 0, &st) == 0) {
        // The size reported is the unpacked one, so the buffer holds the whole entry.
        shared.resize(qsizetype(st.size));
        zip_file_t *e = zip_fopen(z, "xl/sharedStrings.xml", 0);
        zip_fread(e, shared.data(), st.size);
        zip_fclose(e);
    }
    zip_close(z);
    QStringList strings;
    // Collects the text of each t element. If the table was absent the data is empty, the loop
    // ends at once and the checks below fail with an empty list.
    for (QXmlStreamReader r(shared); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("t"))
            strings << r.readElementText();
    // Codes and names of both sites are looked for; the amounts are not compared.
    for (const char *t : {"0101", "Site A", "0102", "Site B"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(t))) << t << " " << strings.join(QLatin1Char('|')).toStdString();
}

// With the server stopped the windows show nothing and stay usable.
TEST_F(CostReports, AStoppedServerShowsNoRows)
{
    // Both windows are filled while the server still runs, so the empty result further down shows
    // that old rows do not stay on screen.
    auto *f = Show<TAcc_FrmRepCostStatement>(2);
    auto *t = Show<TAcc_FrmRepCostTotalTrans>(1);
    ServerDown();
    f->BtnDisplayReport->click();
    t->BtnDisplayReport->click();
    // Either no record set or an empty one is accepted.
    EXPECT_TRUE(!f->GetData() || f->GetData()->RowCount() == 0);
    EXPECT_TRUE(!t->GetData() || t->GetData()->RowCount() == 0);
    ServerBack();
    // The same window must fill again once the server is back, without being reopened.
    t->BtnDisplayReport->click();
    ASSERT_NE(t->GetData(), nullptr);
    EXPECT_EQ(t->GetData()->RowCount(), 2);
}

TEST_F(CostReports, TheMenuClassNamesOpenTheWindows)
{
    for (const char *name : {"TAcc_FrmRepCostStatement", "TAcc_FrmRepAccCostsStatement", "TAcc_FrmRepCostTotalTrans",
                             "TAcc_FrmRepCostAccTotalTrans"}) {
        SCOPED_TRACE(name);
        QWidget *w = Helper->ShowFormX(QString::fromLatin1(name), nullptr);
        ASSERT_NE(w, nullptr);
        Forms.emplace_back(w);
        // The window has to report the very name it was asked for, so a name mapped to another
        // form would show up here.
        EXPECT_EQ(FormClassNameOf(w), QString::fromLatin1(name));
        w->close();
    }
    // Checks only that the hook is set; it is not called here.
    EXPECT_TRUE(bool(FDisplayCostTrans));
}

} // namespace
} // namespace acctest
