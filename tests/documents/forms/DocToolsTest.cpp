// The history of a document and the reports about documents.

#include "DocFormFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "controls/AppMessage.h"
#include "controls/DateEdit.h"
#include "controls/grid/VStringGrid.h"
#include "documents/CacheLists.h"
#include "documents/tools/DocReportForms.h"
#include "documents/tools/DocTrackingForm.h"
#include "foundation/Money.h"
#include "foundation/dates/DateUtils.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RegisterReportEngine.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/FrmBaseRepGridProp.h"
#include "reportengine/forms/RepFormParts.h"

namespace formtest {
namespace {

using namespace report;

int day(int m, int d) { return DateEncode(2025, m, d); }

// Records the fields a report draws, with their rows.
class DrawRecorder : public TVR_Renderer
{
public:
    // Both lists grow together, so one index gives a field and the text it had when it was drawn.
    // The fields are plain pointers that the recorder does not own.
    QList<TVR_Field *> fields;
    QList<QString> texts;
    double DoRenderField(TVR_Field *field, const TVR_Rect &rect) override
    {
        fields << field;
        texts << field->GetFormatedText();
        // Reports the full height of the rectangle as used, although nothing is painted.
        return rect.Bottom - rect.Top;
    }
};

// Fills a test database with documents and tracked actions, then opens the history and report
// windows on them and reads back their grids, boxes and printed texts. SetUp registers the report
// engine and the cached lists and adds two document types and two users. A typical test stores
// rows through AddDoc and Track, opens a form with OpenReport, sets the filters, clicks Display
// and compares rows through Row. Printing goes to a DrawRecorder, so the printed text can be
// checked without a printer.
class DocToolsTest : public DocFormTest
{
protected:
    QStringList SchemaFiles() const override
    {
        // The base files come first, then the tables, then the seeds that fill tables, so the
        // order matters.
        return DocFormTest::SchemaFiles() << QStringLiteral("sql/schema/07_accounts.sql")
                                          << QStringLiteral("sql/schema/07_accounts_entries.sql")
                                          << QStringLiteral("sql/seed/03_appcore_company.sql")
                                          << QStringLiteral("sql/seed/05_documents_reports.sql");
    }
    void SetUp() override
    {
        DocFormTest::SetUp();
        if (HasFatalFailure())
            return;
        // Cleared before the engine is registered, so that it does not add its field types to
        // those of an earlier case.
        FieldTypeRegistrar().Clear();
        registerReportEngine();
        RegisterDocCacheLists();
        AddType(301);
        AddType(401);
        // User 7 is the author that AddDoc writes into its documents; user 8 gives the filters
        // someone to leave out. Both belong to branch 2.
        ASSERT_GE(Exec("INSERT INTO admn_users (UserId, UserName, RuleId, BranchId, UserRealName) VALUES "
                       "(7, 'salem', 1, 2, 'سالم العلي'), (8, 'huda', 1, 2, 'Huda')"),
                  0);
    }

    // A document of type Type dated Date, with a flag and a note.
    qint64 AddDoc(int Type, const QString &Code, int Date, int Flag = 0, int Branch = 2)
    {
        // The place for the code stands twice, so the code also ends the note: S-1 is stored with
        // a note ending in S-1, which the flag report shows later.
        Exec(QString("INSERT INTO docs (DocTypeId, MainType, DocCode, DocDate, BranchId, UserId, FlagId, DocNotes, "
                     "DocIntegrationResult, DocCustomData) VALUES (%1, %2, '%3', %4, %5, 7, %6, 'ملاحظة %3', '', '')")
                 .arg(QString::number(Type), QString::number(Type / 100), Code, QString::number(Date),
                      QString::number(Branch), QString::number(Flag)));
        return Scalar("SELECT MAX(DocId) FROM docs").toLongLong();
    }
    void Track(qint64 Doc, int User, int Action, double Time, const QString &Machine)
    {
        // Six decimals keep the time to about a tenth of a second, as a millionth of a day is 0.09
        // seconds. A null Machine is stored as SQL NULL, an empty one as an empty text.
        ASSERT_GT(Exec(QString("INSERT INTO docs_tracking (DocId, UserId, ActionId, ActionTime, MachineName) VALUES "
                               "(%1, %2, %3, %4, %5)")
                           .arg(QString::number(Doc), QString::number(User), QString::number(Action),
                                QString::number(Time, 'f', 6),
                                Machine.isNull() ? QString("NULL") : "'" + Machine + "'")),
                  0);
    }
    static QStringList Row(TCustomVStringGrid *G, int R)
    {
        QStringList l;
        // Goes through the column items but reads each cell at the column's Position, since
        // CellText is asked by position and not by item index.
        for (int c = 0; c < G->ColCount(); ++c)
            l << G->CellText(G->Columns()->Items(c)->Position(), R);
        return l;
    }
    template <class T>
    std::unique_ptr<T> OpenReport()
    {
        std::unique_ptr<T> w(MakeForm<T>());
        // The returned unique_ptr owns the form, so closing the window must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
};

} // namespace

TEST_F(DocToolsTest, HistoryShowsEveryActionOfTheDocumentInTheWindowsLanguage)
{
    ScopedHook<std::function<bool(QWidget *, TBaseModule *)>> history(TBaseModule::FShowDocHistory2, nullptr);
    RegisterDocTools();
    ASSERT_TRUE(bool(TBaseModule::FShowDocHistory2)) << "the history is installed into the modules";

    TTestDocForm *f = Open(301);
    f->Doc()->Data()->SetDocNotes(QStringLiteral("مستند"));
    // Saves the document by the message for Ctrl+S. sendEvent returns only after the window has
    // handled it, so the new id can be read right away.
    AppMessageEvent ctrlS(AppMsg::CtrlKey, 'S', 0);
    QCoreApplication::sendEvent(f, &ctrlS);
    const qint64 id = f->Doc()->DocId();
    ASSERT_GT(id, 0);
    // Half a day gives the 12:00:00 in the row below, and the null machine name gives its "-".
    Track(id, 7, 5, day(5, 3) + 0.5, QString());
    Track(id, 7, 9, day(5, 4) + 0.25, "PC-2");

    bool shown = false;
    guitest::onNextModal([&](QWidget *w) {
        auto *h = dynamic_cast<TJoin_FrmDocTracking2 *>(w);
        ASSERT_NE(h, nullptr);
        shown = true;
        EXPECT_EQ(h->EdtDocNo->text(), f->Doc()->Data()->DocCode());
        EXPECT_EQ(h->EdtDocType->text(), QString("Test invoice")) << "in the language of the document";
        ASSERT_EQ(h->Grid1->ColCount(), 4);
        EXPECT_EQ(h->Grid1->Columns()->Items(3)->Width(), h->Grid1->Columns()->Items(2)->Width());
        // The header, the entry that saving wrote by itself and the two tracked above make four
        // rows.
        ASSERT_EQ(h->Grid1->RowCount(), 4);
        EXPECT_EQ(Row(h->Grid1, 1)[2], QString("New document"));
        EXPECT_EQ(Row(h->Grid1, 2), QStringList({DateToStr(day(5, 3)) + " <> 12:00:00", "سالم العلي",
                                                  "Unprint document", "-"}));
        EXPECT_EQ(Row(h->Grid1, 3)[2], QString("9")) << "an action the program does not know shows its number";
        EXPECT_EQ(Row(h->Grid1, 3)[3], QString("PC-2"));
        h->BtnCancel->click();
    });
    Ctrl(f, 'H');
    EXPECT_TRUE(shown);

    // In Arabic, and for a document without history.
    Helper->SetLang(loArabic);
    auto a = OpenReport<TJoin_FrmDocTracking2>();
    a->SetData(id);
    EXPECT_EQ(Row(a->Grid1, 2)[2], QString("الغاء طباعة المستند"));
    // An id for which no action was tracked.
    a->SetData(id + 100);
    // An empty result keeps one blank row below the header, so the count is 2 and not 1.
    EXPECT_EQ(a->Grid1->RowCount(), 2);
    EXPECT_EQ(Row(a->Grid1, 1), QStringList({"", "", "", ""}));
}

TEST_F(DocToolsTest, UserDocumentsTakeTheSwappedPeriodAndNameTheActions)
{
    const qint64 doc = AddDoc(301, "S-1", day(5, 1));
    Track(doc, 7, 1, day(5, 1) + 0.25, "PC");
    // 18:00 on the last day of the period: the report has to include that day to its end, not just
    // its first moment.
    Track(doc, 7, 4, day(5, 10) + 0.75, "PC");
    // One day past the end, so it must not be listed.
    Track(doc, 7, 2, day(5, 11) + 0.5, "PC");
    // Inside the period but by the other user, so the user filter has to drop it.
    Track(doc, 8, 2, day(5, 5) + 0.5, "PC");

    auto w = OpenReport<TJoin_FrmRepUserDocs>();
    ASSERT_EQ(w->CmbBranch->count(), 2) << "the branches above 0";
    // The user list follows the chosen branch, so the branch is set before the user.
    w->CmbBranch->setCurrentIndex(w->CmbBranch->findData(2));
    ASSERT_EQ(w->CmbUser->count(), 2) << "the users of the chosen branch";
    w->CmbUser->setCurrentIndex(w->CmbUser->findData(7));
    w->Period->ChkFrom->setChecked(true);
    w->Period->ChkTo->setChecked(true);
    // From is later than To here. Display swaps them, so FFd ends up as 1 May and FTd as 10 May.
    w->Period->EdtFrom->SetMyDate(day(5, 10));
    w->Period->EdtTo->SetMyDate(day(5, 1));
    w->Buttons.BtnDisplayReport->click();
    EXPECT_EQ(w->FFd, day(5, 1));
    EXPECT_EQ(w->FTd, day(5, 10));
    // The header and the two actions of user 7 inside the period, numbers 1 and 4.
    ASSERT_EQ(w->Grid1->RowCount(), 3);
    EXPECT_EQ(Row(w->Grid1, 1), QStringList({"1", DateToStr(day(5, 1)), "06:00:00", "S-1", "Test invoice",
                                             "New document"}));
    EXPECT_EQ(Row(w->Grid1, 2)[0], QString("2"));
    EXPECT_EQ(Row(w->Grid1, 2)[5], QString("Print document"));
    EXPECT_EQ(w->RepReadTextField(10), QString("User: سالم العلي"));

    // Printed: the user and the period above the columns.
    auto printer = std::make_shared<DrawRecorder>();
    w->PrintReport(printer);
    EXPECT_TRUE(printer->texts.contains(QString("User: سالم العلي")));
    EXPECT_TRUE(printer->texts.contains(w->GetDateInfo(day(5, 1), day(5, 10))));

    // Without a branch to choose, Display does nothing.
    Exec("DELETE FROM admn_branches WHERE BranchId > 0");
    auto empty = OpenReport<TJoin_FrmRepUserDocs>();
    EXPECT_EQ(empty->CmbBranch->count(), 0);
    empty->Buttons.BtnDisplayReport->click();
    EXPECT_EQ(empty->Grid1->RowCount(), 2);
    EXPECT_EQ(empty->GetData(), nullptr) << "no query ran";
}

TEST_F(DocToolsTest, DocumentsDatedAfterTodayAreListedAndOpenOnDoubleClick)
{
    // The border case: a document dated today is not after today and stays out of the list.
    AddDoc(301, "OLD", TodayDayNumber());
    const qint64 ahead = AddDoc(401, "AHEAD", TodayDayNumber() + 3);
    auto w = OpenReport<TJoin_FrmRepDocsDates>();
    QList<std::pair<int, qint64>> opened;
    // Takes the place of the program's opener, so the double click only records which type and id
    // it asked for.
    ScopedHook<std::function<bool(int, const QVariantList &, qint64)>> opener(
        OpenDocumentFunc2, [&](int type, const QVariantList &, qint64 id) {
            opened.append({type, id});
            return true;
        });
    w->show();
    EXPECT_FALSE(w->OpenDocByFldIdx()) << "no data yet";
    w->Buttons.BtnDisplayReport->click();
    ASSERT_EQ(w->Grid1->RowCount(), 2);
    EXPECT_EQ(Row(w->Grid1, 1), QStringList({"1", "Test invoice", "AHEAD", DateToStr(TodayDayNumber() + 3), "سالم العلي"}));
    w->Grid1->FocusCell(1, 1, true);
    const QRect cell = w->Grid1->CellRect(1, 1);
    // The click goes to the viewport, the part of the grid that shows the cells, at the middle of
    // the cell's rectangle.
    QTest::mouseDClick(w->Grid1->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], std::make_pair(401, ahead));
}

TEST_F(DocToolsTest, FlagDocumentsByModuleWithTheirTotals)
{
    Exec("INSERT INTO glob_flags (FlagId, FlagCode, FlagNameA, FlagNameL) VALUES (1, '1', 'مركز الرياض', 'Riyadh')");
    Exec("INSERT INTO acc_dalil (AccountId, AccountCode, AccountNameA, AccountNameL) VALUES (1, '1', 'حساب', 'Account')");
    const qint64 sale = AddDoc(301, "S-1", day(5, 2), 1);
    const qint64 purchase = AddDoc(401, "P-1", day(5, 3), 1);
    // Carries flag 0, so the report on flag 1 must leave it out.
    AddDoc(301, "S-2", day(5, 4), 0);
    // The report shows negative and positive amounts in two columns without a sign. The sale has
    // 150.50 in both, the purchase only 40 among the positive ones.
    Exec(QString("INSERT INTO acc_entry_det (EntryId, AccountId, ValueL, DocId) VALUES (1, 1, -150.5, %1), "
                 "(1, 1, 150.5, %1), (2, 1, 40, %2)")
             .arg(QString::number(sale), QString::number(purchase)));

    auto w = OpenReport<TJoin_FrmRepFlagDocs>();
    EXPECT_EQ(w->CmbType->itemText(0), QString("All"));
    EXPECT_EQ(w->CmbType->count(), 5) << "All, then the modules 3 to 6";
    EXPECT_EQ(w->CmbType->itemData(1).toInt(), 3);
    ASSERT_EQ(w->CmbFlag->count(), 1);
    w->Buttons.BtnDisplayReport->click();
    ASSERT_EQ(w->Grid1->RowCount(), 3) << "All passes module 0: every module";
    EXPECT_EQ(w->FMainType, 0);
    EXPECT_EQ(Row(w->Grid1, 1),
              QStringList({DateToStr(day(5, 2)), "S-1", "Test invoice", "150.50", "150.50", "ملاحظة S-1"}));
    EXPECT_EQ(w->GridFooter->Columns()->Items(1)->Caption(), QString("150.50"));
    // The positive amounts of both documents: 150.50 + 40 = 190.50. The sale alone has a negative
    // amount, so the other total stays at 150.50.
    EXPECT_EQ(w->GridFooter->Columns()->Items(2)->Caption(), QString("190.50"));

    // Module 4 keeps the purchase of type 401 and drops the sale.
    w->CmbType->setCurrentIndex(w->CmbType->findData(4));
    w->Buttons.BtnDisplayReport->click();
    ASSERT_EQ(w->Grid1->RowCount(), 2);
    EXPECT_EQ(Row(w->Grid1, 1)[1], QString("P-1"));

    // The header and footer grids follow the columns.
    w->Grid1->Columns()->Items(3)->SetWidth(130);
    const auto width = [](TCustomVStringGrid *g, int c) { return g->Columns()->Items(c)->Width(); };
    // Cell 1 of the header grid spans columns 3 and 4 of the main grid, while cell 1 of the footer
    // lies under column 3 alone.
    EXPECT_EQ(width(w->GridHeader, 1), 130 + width(w->Grid1, 4));
    EXPECT_EQ(width(w->GridFooter, 1), 130);

    // Printed: the table header and footer carry the same type line (code 12).
    auto printer = std::make_shared<DrawRecorder>();
    w->PrintReport(printer);
    int typeLines = 0;
    // Works on the recorder's two lists with one index, so the text compared is the one drawn for
    // that field.
    for (int i = 0; i < printer->fields.size(); ++i)
        if (printer->fields[i]->GetFieldCode() == 12) {
            ++typeLines;
            EXPECT_EQ(printer->texts[i], QString("Type : ") + w->CmbType->currentText());
        }
    EXPECT_EQ(typeLines, 2);
    EXPECT_TRUE(printer->texts.contains(QString("Total")));
}

TEST_F(DocToolsTest, WorkSummaryFillsTheAmountsFromTheSalesQuery)
{
    QList<QList<int>> asked;
    // Stands in for the sales query: it records the period and branch it was asked for and returns
    // a SELECT of constants, which needs no sales tables.
    ScopedHook<std::function<QString(int, int, int)>> query(FGetSqlWorkSummary, [&](int Fd, int Td, int Branch) {
        asked.append({Fd, Td, Branch});
        QStringList cols;
        // Amount i is 100 + i * 10.5, so the value tells which column it came from: number 17 is
        // 100 + 178.5 = 278.50. Number 6 is NULL to test a missing amount.
        for (int i = 0; i < 18; ++i)
            cols << (i == 6 ? QString("NULL") : QString::number(100 + i * 10.5, 'f', 2));
        return "SELECT " + cols.join(", ");
    });
    auto w = OpenReport<TJoin_FrmWorkSummry>();
    EXPECT_GT(w->FDesignId, 0) << "the window's own design row is made at the first opening";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM admn_forms_reps WHERE FormId=23"), QString("1"));
    auto again = OpenReport<TJoin_FrmWorkSummry>();
    // The second window has to find the row that the first one made and not add another.
    EXPECT_EQ(again->FDesignId, w->FDesignId);

    EXPECT_EQ(w->CmbBranch->itemText(0), QString("All"));
    w->Period->ChkFrom->setChecked(true);
    // Only the From date is ticked. The open end and the choice All both reach the query as 0.
    w->Period->EdtFrom->SetMyDate(day(5, 1));
    w->Buttons.BtnDisplayReport->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QList<int>({day(5, 1), 0, 0}));
    EXPECT_EQ(w->Amounts[0]->text(), QString("100.00"));
    EXPECT_EQ(w->Amounts[6]->text(), QString("0.00")) << "a NULL amount";
    EXPECT_EQ(w->Amounts[17]->text(), QString("278.50"));
    // Reached by its object name, the last amount must be the same box as entry 17 of the array.
    EXPECT_EQ(w->findChild<QLineEdit *>("EdtPurchVat"), w->Amounts[17]);

    // The design row holds nothing yet: the amounts print as caption and value lines.
    auto printer = std::make_shared<DrawRecorder>();
    w->PrintReport(printer);
    EXPECT_TRUE(printer->texts.contains(QString("Branch: All")));
    EXPECT_TRUE(printer->texts.contains(QString("Total sales")));
    EXPECT_TRUE(printer->texts.contains(QString("278.50")));

    // Without the sales engine's query nothing is shown.
    ScopedHook<std::function<QString(int, int, int)>> none(FGetSqlWorkSummary, nullptr);
    auto bare = OpenReport<TJoin_FrmWorkSummry>();
    bare->Buttons.BtnDisplayReport->click();
    EXPECT_EQ(bare->Amounts[0]->text(), QString());
}

// Pictures of a grid report window and of the report format dialog in both languages, and
// the report printed to PDF (kept in the build tree; the copies under docs/ come from here).
TEST_F(DocToolsTest, ScreenshotsOfAReportWindowAndItsFormatDialog)
{
    const qint64 doc = AddDoc(301, "S-100", day(5, 1));
    // Six entries on six days: actions 1 to 5 and then 1 again, at 0.2 to 0.7 of the day.
    for (int i = 0; i < 6; ++i)
        Track(doc, 7, 1 + i % 5, day(5, 1 + i) + 0.1 * (i + 2), "PC");
    struct Case {
        TLangOption Lang;
        const char *Suffix;
    };
    for (const Case &c : {Case{loLatin, "en"}, Case{loArabic, "ar"}}) {
        SCOPED_TRACE(c.Suffix);
        // Language and layout direction are set before the forms of this round are made, so that
        // captions and mirroring come out right from the start.
        Helper->SetLang(c.Lang);
        WorkLang = c.Lang;
        guitest::LayoutDirectionScope dir(c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto w = OpenReport<TJoin_FrmRepUserDocs>();
        w->CmbBranch->setCurrentIndex(w->CmbBranch->findData(2));
        w->CmbUser->setCurrentIndex(w->CmbUser->findData(7));
        w->resize(760, 420);
        w->show();
        w->Buttons.BtnDisplayReport->click();
        // No period was ticked, so all six entries are listed below the header.
        ASSERT_EQ(w->Grid1->RowCount(), 7);
        EXPECT_EQ(w->layoutDirection(), c.Lang == loArabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_FALSE(guitest::saveScreenshot(w.get(), QString("report-window-") + c.Suffix).isEmpty());

        // The dialog has the report window as its Qt parent and a unique_ptr as well. Declared
        // after the window, it is destroyed first and leaves the parent's children before the
        // window goes, so it is deleted only once.
        std::unique_ptr<TGnrl_FrmBaseRepGridProp> d(MakeForm<TGnrl_FrmBaseRepGridProp>(w.get()));
        d->SetWorkData(w->Grid1, w->GetRep()->Rs);
        // Choosing entry 3 of the list has to load column 3 of the grid, which the caption below
        // confirms.
        d->LstCols->setCurrentRow(3);
        d->show();
        EXPECT_EQ(d->LblColName->text(), w->Grid1->Columns()->Items(3)->Caption());
        guitest::saveScreenshot(d.get(), QString("report-format-") + c.Suffix);

        const QString pdf = testenv::buildDir() + QString("/screenshots/user-documents-%1.pdf").arg(c.Suffix);
        // Removes the file of an earlier run, so that the size check cannot pass on an old report.
        QFile::remove(pdf);
        ASSERT_TRUE(bool(FCreateRender_Pdf));
        w->PrintReport(FCreateRender_Pdf(w->GetReport1(), pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
}

} // namespace formtest
