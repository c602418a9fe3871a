// Report windows: the grid and tree reports under a window, the keys that store and delete
// the window's design, the report format dialog and the general report window.

#include "AppcoreTestDb.h"
#include "TestFields.h"

#include "appcore/DataModule.h"
#include "appcore/login/Login.h"
#include "support/PrivateServer.h"
#include "support/PdfText.h"
#include "support/TestDb.h"

#include "../controls/GuiFixture.h"
#include "appcore/forms/FormClasses.h"
#include "controls/AppMessage.h"
#include "controls/MyEdit.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/ScopedHook.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/FrmBaseRepGridProp.h"
#include "reportengine/forms/GnrlFrmBaseRep.h"
#include "reportengine/forms/RepFormBases.h"
#include "reportengine/forms/RepFormParts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace report;

namespace {

// The grid, table and general windows share this id, so they also share stored settings and
// designs; the tree window takes the next one.
constexpr int TestFormId = 901;

// Three rows of code, Arabic name and amount.
const QString ThreeRows = QStringLiteral(
    "SELECT 'A1' AS Code, 'صنف أول' AS Name, 10.25 AS Amount UNION ALL SELECT 'A2', 'صنف ثان', 20.5 "
    "UNION ALL SELECT 'A3', 'صنف ثالث', 30");
// The condition is never true, so the result has the three columns but no rows.
const QString NoRows = QStringLiteral("SELECT 'A1' AS Code, 'x' AS Name, 1 AS Amount FROM DUAL WHERE 1 = 0");

// A grid report window over a query, with a period to tick at opening.
class TTestGridWindow : public TGnrl_FrmBaseRepGrid {
public:
    explicit TTestGridWindow(QWidget *AOwner = nullptr) : TGnrl_FrmBaseRepGrid(AOwner)
    {
        setObjectName("TestGridWindow");
        auto *l = new QVBoxLayout(ClientArea());
        Period = new TRepPeriodBox(ClientArea());
        // Column settings are stored under this name, so it must match the one given to
        // SaveRepFormSettings in the tests.
        Grid1 = NewRepGrid(ClientArea(), "Grid1", {90, 90, 90});
        Grid1->SetColsCaptions({"Code", "Name", "Amount"});
        l->addWidget(Period);
        l->addWidget(Grid1);
        resize(400, 300);
    }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 9;
        AFormId = TestFormId;
        ADesignLang = loLatin;
    }
    // The grid is handed to the base here, so the constructor must already have made it.
    void FormCreate() override { SetRepGrid(Grid1); }
    QString GetSql() override { return Sql; }
    QString Sql = ThreeRows;
    TRepPeriodBox *Period = nullptr;
    TCustomVStringGrid *Grid1 = nullptr;
};

// The same rows in a plain table report (no grid), with fixed columns.
class TTestTableWindow : public TBaseFormRepTable {
public:
    using TBaseFormRepTable::TBaseFormRepTable;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 9;
        AFormId = TestFormId;
        ADesignLang = loLatin;
    }
    // With no grid to ask, the number of columns and their widths come from these overrides.
    QString GetSql() override { return ThreeRows; }
    int GetColsCount() override { return 3; }
    int GetColWidth(int) override { return 80; }
};

// A tree report window whose rows nest by the codes of column 0.
class TTestTreeWindow : public TGnrl_FrmBaseRepTreeMem {
public:
    explicit TTestTreeWindow(QWidget *AOwner = nullptr) : TGnrl_FrmBaseRepTreeMem(AOwner)
    {
        auto *l = new QVBoxLayout(ClientArea());
        Tree = new QTreeWidget(ClientArea());
        Tree->setObjectName("Tree1");
        Tree->setColumnCount(2);
        Tree->setHeaderLabels({"Name", "Code"});
        l->addWidget(Tree);
    }
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 9;
        AFormId = TestFormId + 1;
        ADesignLang = loLatin;
    }
    void FormCreate() override { SetRepTree(Tree, 1); }
    // One row per code: column 0 a name, column 1 the code.
    QString GetSql() override
    {
        // Codes "1" and "11" give "SELECT 'node 1' AS Name, '1' AS Code UNION ALL SELECT 'node 11'
        // AS Name, '11' AS Code". The query is put together at each call, so Codes must be filled
        // before DisplayReport; without codes the text is empty.
        QStringList parts;
        for (const QString &c : Codes)
            parts << QString("SELECT 'node %1' AS Name, '%1' AS Code").arg(c);
        return parts.join(" UNION ALL ");
    }
    QStringList Codes;
    QTreeWidget *Tree = nullptr;
};

// Records every drawn field with its row, box and font size.
class FontRecorder : public test::RecordingRenderer {
public:
    QList<double> sizes;
    double DoRenderField(TVR_Field *field, const TVR_Rect &rect) override
    {
        auto *t = dynamic_cast<TVR_FCustomText *>(field);
        // One entry is added for each call, 0 for a field that is not text, so that sizes[i]
        // belongs to drawn[i]. This relies on the base adding one entry to drawn per call.
        sizes.append(t ? t->GetFont().Size : 0);
        return test::RecordingRenderer::DoRenderField(field, rect);
    }
    // The data fields of code Code drawn, in drawing order.
    QList<int> dataDraws(int Code) const
    {
        // The results are indexes into drawn and sizes, not fields, so a caller can look up both
        // the box and the font size of a row.
        QList<int> out;
        for (int i = 0; i < drawn.size(); ++i)
            if (drawn[i].field->GetFieldType() == vrftDbText && drawn[i].field->GetFieldCode() == Code)
                out << i;
        return out;
    }
};

void releaseKey(QWidget *w, int vk)
{
    // The same key goes out twice, first with 0 and then with bit 31 set, which marks the release.
    // The shift is made on a qint64 because 1 << 31 does not fit a signed int. sendEvent returns
    // after the window has handled the key, so callers can check the outcome at once.
    QCoreApplication::sendEvent(w, new AppMessageEvent(AppMsg::FunctionKey, vk, 0));
    QCoreApplication::sendEvent(w, new AppMessageEvent(AppMsg::FunctionKey, vk, qint64(1) << 31));
}

// The data field codes of the table rows, left to right.
QList<int> printedColumnOrder(TVReport *rep)
{
    TVR_Section *rows = rep->Page()->GetMainDetails()->GetDetailsBand();
    QList<TVR_Field *> fields;
    for (int i = 0; i < rows->GetCount(); ++i)
        if (rows->GetFields(i)->GetFieldType() == vrftDbText)
            fields << rows->GetFields(i).get();
    // The order of fields in the band need not be the order on paper, so the left edges decide. A
    // field keeps the code of its data column when it moves, which is why a moved column shows up
    // as a changed order of codes.
    std::sort(fields.begin(), fields.end(), [](TVR_Field *a, TVR_Field *b) { return a->GetLeft() < b->GetLeft(); });
    QList<int> codes;
    for (TVR_Field *f : fields)
        codes << f->GetFieldCode();
    return codes;
}

class RepWindowsTest : public apptest::AppDbTest {
protected:
    void SetUp() override
    {
        guitest::ensureControlsRegistered();
        AppDbTest::SetUp();
        // The tests start with every right they use; the one about missing rights lowers them
        // itself.
        Helper->WorkUser().Premission = prOpen | prAdd | prModify | prDelete | prPrint;
        // Both ids used by the windows get a form row. A negative result from Exec ends the
        // set-up.
        for (int id : {TestFormId, TestFormId + 1})
            ASSERT_GE(Exec(QString("INSERT INTO admn_forms (FormId, ModuleId, FormClass, FormNameA, FormNameL) "
                                   "VALUES (%1, 9, 'TTestWindow%1', 'تقرير', 'Test report')")
                               .arg(id)),
                      0);
    }
    template <class T>
    std::unique_ptr<T> open()
    {
        std::unique_ptr<T> w(MakeForm<T>());
        return w;
    }
    // Counts the designs of all forms, so a test that expects 1 must begin with an empty table.
    int designRows() { return Scalar("SELECT COUNT(*) FROM admn_rep").toInt(); }

    test::ScopedBuiltinFields fields;
};

} // namespace

TEST_F(RepWindowsTest, GridReportShowsRowsAndAppliesStoredColumns)
{
    // Settings stored for five columns: only the grid's three take them.
    TRepStyle rs;
    std::vector<TGridCol> stored;
    // The widths are 20, 25, 30, 35 and 40 mm and the second column is hidden. They are stored
    // before the window is made, and the columns are checked before DisplayReport, so opening the
    // window alone has to apply them.
    for (int i = 0; i < 5; ++i)
        stored.push_back({float(20 + 5 * i), i != 1, quint8(i)});
    ASSERT_TRUE(Helper->SaveRepFormSettings(TestFormId, "Grid1", rs, stored));

    auto w = open<TTestGridWindow>();
    TVGridColumns *cols = w->Grid1->Columns();
    ASSERT_EQ(cols->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cols->Items(i)->Width(), mm2Pix(20 + 5 * i)) << i;
        EXPECT_EQ(cols->Items(i)->Visible(), i != 1) << i;
    }

    w->DisplayReport();
    // Row 0 holds the captions, so three records make four rows. CellText takes the column first:
    // (1, 2) is the name in the second record.
    EXPECT_EQ(w->Grid1->RowCount(), 4);
    EXPECT_EQ(w->Grid1->CellText(1, 2), QString("صنف ثان"));
    // A text the window leaves empty is the report's own: 1601 the company name.
    {
        // The hook replaces the company data until the end of this block. It answers for position
        // 1 alone, so the text shows that field 1601 asks for that position and that the answer
        // replaces "designed".
        ScopedHook<std::function<QString(bool, int, TLangOption)>> company(
            FCompanyRepFldData, [](bool, int pos, TLangOption) { return pos == 1 ? QString("شركة النور") : QString(); });
        QString text = "designed";
        w->GetRep()->RepReadTextField(1601, text);
        EXPECT_EQ(text, QString("شركة النور"));
    }
    // No rows: the caption row and one empty row.
    w->Sql = NoRows;
    // The same window is displayed again, so the three earlier rows must go: the count falls from
    // 4 to 2.
    w->DisplayReport();
    EXPECT_EQ(w->Grid1->RowCount(), 2);
    EXPECT_EQ(w->Grid1->CellText(0, 1), QString());
}

TEST_F(RepWindowsTest, AMovedColumnPrintsInItsNewPlaceAndCtrlCCopiesTheCell)
{
    auto w = open<TTestGridWindow>();
    w->DisplayReport();
    auto printer = std::make_shared<test::RecordingRenderer>();
    w->PrintReport(printer);
    EXPECT_EQ(printedColumnOrder(w->GetReport1()), QList<int>({0, 1, 2}));

    // Code, Name, Amount becomes Amount, Code, Name, that is data columns 2, 0, 1. There is no
    // DisplayReport in between, so printing itself has to pick up the new order.
    w->Grid1->MoveColumn(2, 0);
    w->PrintReport(printer);
    EXPECT_EQ(printedColumnOrder(w->GetReport1()), QList<int>({2, 0, 1})) << "the amount now prints first";

    // Ctrl+C copies the cell under the cursor (the second data row, shown column 1: Code).
    w->Grid1->FocusCell(1, 2, true);
    QTest::keyClick(w->Grid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("A2"));
}

TEST_F(RepWindowsTest, ResizingFitsTheColumnsOnlyUntilDataShows)
{
    auto w = open<TTestGridWindow>();
    w->show();
    // The three columns take 270 pixels in a grid now 500 wide and still without rows, so they
    // have to be fitted anew. Pending events are processed before the widths are read.
    w->Grid1->resize(500, 200);
    QCoreApplication::processEvents();
    const auto widths = [&] {
        QList<int> l;
        for (int i = 0; i < 3; ++i)
            l << w->Grid1->Columns()->Items(i)->Width();
        return l;
    };
    const QList<int> fitted = widths();
    EXPECT_NE(fitted, QList<int>({90, 90, 90})) << "before data the columns follow the grid's width";

    w->DisplayReport();
    // The grid shrinks from 500 to 300, which would change the widths if they were still being
    // fitted.
    w->Grid1->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(widths(), fitted) << "with data shown a resize keeps the user's widths";
}

TEST_F(RepWindowsTest, AGridReportMadeOnAnyGridFeedsItAndPrintsItsColumns)
{
    // Declared before the report, so it is destroyed after it and the report does not outlive the
    // grid's parent.
    QWidget holder;
    TCustomVStringGrid *grid = NewRepGrid(&holder, "GrdItems", {60, 120});
    grid->SetColsCaptions({"Code", "Name"});
    TRepPropsData props;
    // No report window is involved here: the query comes from this callback, and the columns from
    // the grid itself.
    props.POnGetSql = [] { return QString("SELECT 'B7' AS Code, 'قلم' AS Name"); };
    auto rep = TReportCore::Make<TGnrlBaseRepGridMem>(grid, &props);
    EXPECT_EQ(rep->GetGrid(), grid);
    rep->DisplayReport();
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->CellText(1, 1), QString("قلم"));
    EXPECT_NE(dynamic_cast<TMemoryRecordSet *>(rep->GetData()), nullptr) << "the rows are held in memory";
    EXPECT_EQ(rep->GetColCaption(1), QString("Name"));
    EXPECT_EQ(rep->GetColWidth(1), 120);
    EXPECT_EQ(rep->GetColWidth(2), 0) << "out of range";
    // The grid has columns 0 and 1, so asking for column 2 must give the default alignment rather
    // than read past the end.
    EXPECT_EQ(rep->GetColAlignment(2), int(build::taBidi));
}

TEST_F(RepWindowsTest, TreeNestsRowsByTheBeginningOfTheirCode)
{
    struct Case {
        QStringList codes;
        QList<int> levels; // of the rows, in row order
        int top;
    };
    // A row goes under the row whose code its own code begins with. In the second case "21" does
    // not begin with "1", so both rows stay at the top. In the third, "12" goes under "1", "21"
    // under "2" and "211" under "21", which leaves "1", "2" and "3" as the three top rows.
    const QList<Case> cases = {{{"1", "11", "111", "2"}, {0, 1, 2, 0}, 2},
                               {{"1", "21"}, {0, 0}, 2},
                               {{"1", "12", "2", "21", "211", "3"}, {0, 1, 0, 1, 2, 0}, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes.join(',').toStdString());
        auto w = open<TTestTreeWindow>();
        w->Codes = c.codes;
        w->DisplayReport();
        EXPECT_EQ(w->Tree->topLevelItemCount(), c.top);
        // GetTreeNode is asked by the row's place in the query, so the expected levels follow the
        // order of the codes and not the look of the tree.
        for (int i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(TreeNodeLevel(w->GetRep()->GetTreeNode(i)), c.levels[i]) << c.codes[i].toStdString();
        // Collapsed, only the top rows print; expanded, all of them.
        w->GetRep()->LoadRepList();
        EXPECT_EQ(w->GetRep()->RepRowsCount(), c.top);
        w->Tree->expandAll();
        // The list of rows to print is made from what is expanded at the time of the call, so it
        // has to be loaded again after expandAll. In the first case it grows from 2 rows to 4.
        w->GetRep()->LoadRepList();
        EXPECT_EQ(w->GetRep()->RepRowsCount(), c.codes.size());
    }
}

TEST_F(RepWindowsTest, TreeRowsPrintIndentedAndSmallerByLevel)
{
    auto w = open<TTestTreeWindow>();
    // The codes are "1", "11", "111" and so on, each beginning with the one before, so every row
    // lies one level deeper than the last. That lets the level serve as an index into the drawn
    // rows below.
    for (int n = 1; n <= 11; ++n)
        w->Codes << QString(n, QLatin1Char('1')); // levels 0 to 10
    w->DisplayReport();
    w->Tree->expandAll();
    auto printer = std::make_shared<FontRecorder>();
    w->PrintReport(printer);
    const QList<int> draws = printer->dataDraws(0);
    ASSERT_EQ(draws.size(), 11);
    const double left0 = printer->drawn[draws[0]].rect.Left;
    struct Case {
        int level;
        double shift;
        double size;
    };
    // Each level moves the text 6 to the right and takes 1 off the font size, down to 8. Level 3
    // gives 3 * 6 = 18 and 16 - 3 = 13; level 8 gives 48 and 8; at level 9 the shift still grows
    // to 54 but the size stays 8.
    for (const Case &c : {Case{0, 0, 16}, Case{3, 18, 13}, Case{8, 48, 8}, Case{9, 54, 8}, Case{10, 60, 8}}) {
        const int i = draws[c.level];
        EXPECT_NEAR(printer->drawn[i].rect.Left - left0, c.shift, 0.01) << c.level;
        EXPECT_EQ(printer->sizes[i], c.size) << c.level;
    }
    // The second column is neither moved nor shrunk.
    const QList<int> second = printer->dataDraws(1);
    ASSERT_EQ(second.size(), 11);
    EXPECT_NEAR(printer->drawn[second[0]].rect.Left, printer->drawn[second[10]].rect.Left, 0.01);
}

TEST_F(RepWindowsTest, ATreePrintedToPdfShowsItsExpandedRows)
{
    auto w = open<TTestTreeWindow>();
    w->Codes << "1" << "11" << "12";
    w->DisplayReport();
    w->Tree->expandAll();
    // The callback gets a PDF renderer and the text is read back from what was printed. The tree
    // is expanded first because collapsed rows are left out of the print.
    const QString printed = testpdf::PrintedText([&](const auto &pdf) { w->PrintReport(pdf); });
    for (const char *s : {"node 1", "node 11", "node 12"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(s))) << s << "\n" << printed.toStdString();
}

TEST_F(RepWindowsTest, F6StoresTheLayoutOnceAndThenIntoTheSameRow)
{
    // Takes the table base so that the grid window and the plain table window go through the same
    // steps. The checks that stop early leave this lambda, not the whole test.
    const auto check = [&](TBaseFormRepTable *w) {
        w->DisplayReport();
        releaseKey(w, VK::F5 + 1);
        EXPECT_EQ(Msgs->LastText(), QString("Report saved."));
        ASSERT_EQ(designRows(), 1);
        const QString id = Scalar("SELECT RepId FROM admn_rep");
        // The form finds its design through this link row, so it must carry the id of the stored
        // design.
        EXPECT_EQ(Scalar(QString("SELECT RepId FROM admn_forms_reps WHERE FormId=%1").arg(TestFormId)), id);
        EXPECT_GT(Scalar("SELECT LENGTH(RepData) FROM admn_rep").toInt(), 100);
        // Emptying the design makes the second save visible: a length above 100 shows that the
        // data was written again, and the unchanged id and count show that it went into the same
        // row.
        Exec("UPDATE admn_rep SET RepData=''");
        Msgs->Shown.clear();
        releaseKey(w, VK::F5 + 1);
        EXPECT_EQ(Msgs->LastText(), QString("Report saved.")) << "the second save of the same layout succeeds";
        EXPECT_EQ(designRows(), 1);
        EXPECT_EQ(Scalar("SELECT RepId FROM admn_rep"), id);
        EXPECT_GT(Scalar("SELECT LENGTH(RepData) FROM admn_rep").toInt(), 100);
        // The same bytes again change no row and still count as stored.
        Msgs->Shown.clear();
        releaseKey(w, VK::F5 + 1);
        EXPECT_EQ(Msgs->LastText(), QString("Report saved."));
    };
    {
        SCOPED_TRACE("grid report");
        auto w = open<TTestGridWindow>();
        check(w.get());
    }
    // Both windows use the same form id, so the second would find the first one's design and store
    // into it. Removing the design and its link makes the table report begin with a new row too.
    Exec("DELETE FROM admn_rep");
    Exec("DELETE FROM admn_forms_reps");
    {
        SCOPED_TRACE("table report");
        auto w = open<TTestTableWindow>();
        check(w.get());
    }
}

TEST_F(RepWindowsTest, F7DeletesAStoredDesignAndSaysSoOnlyThen)
{
    auto w = open<TTestGridWindow>();
    w->DisplayReport();
    releaseKey(w.get(), VK::F5 + 2);
    EXPECT_TRUE(Msgs->Shown.isEmpty()) << "no design: nothing to say";

    releaseKey(w.get(), VK::F5 + 1);
    ASSERT_EQ(designRows(), 1);
    releaseKey(w.get(), VK::F5 + 2);
    EXPECT_EQ(Msgs->LastText(), QString("Report Deleted."));
    EXPECT_EQ(designRows(), 0);
    // The link has to go together with the design, or the form would still point to a row that no
    // longer exists.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM admn_forms_reps"), QString("0"));
    // The next print builds the table again.
    auto printer = std::make_shared<test::RecordingRenderer>();
    w->PrintReport(printer);
    EXPECT_EQ(printedColumnOrder(w->GetReport1()), QList<int>({0, 1, 2}));
}

TEST_F(RepWindowsTest, WithoutTheRightNothingIsStoredOrDeleted)
{
    Helper->LoadDbStrings();
    struct Case {
        const char *name;
        quint8 rights;
        bool designFirst;
        int key;
        int rowsAfter;
    };
    // Storing a new design needs the add right, storing over an existing one the modify right, and
    // deleting the delete right. Each case leaves out just the right its key needs, and rowsAfter
    // is the number of designs that must remain.
    const Case cases[] = {{"no add right, no design", prOpen | prModify | prDelete, false, VK::F5 + 1, 0},
                          {"no modify right, stored design", prOpen | prAdd | prDelete, true, VK::F5 + 1, 1},
                          {"no delete right", prOpen | prAdd | prModify, true, VK::F5 + 2, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM admn_rep");
        Exec("DELETE FROM admn_forms_reps");
        if (c.designFirst) {
            // This design is stored while all rights are still in place; the rights of the case
            // are set afterwards, before the window under test is opened.
            auto first = open<TTestGridWindow>();
            releaseKey(first.get(), VK::F5 + 1);
            ASSERT_EQ(designRows(), 1);
            // The number of rows stays 1 even if the design is overwritten, so a known text is put
            // in to show whether the data was touched.
            Exec("UPDATE admn_rep SET RepData='kept'");
        }
        Helper->WorkUser().Premission = c.rights;
        auto w = open<TTestGridWindow>();
        w->DisplayReport();
        Msgs->Shown.clear();
        releaseKey(w.get(), c.key);
        EXPECT_EQ(designRows(), c.rowsAfter);
        if (c.designFirst) {
            EXPECT_EQ(Scalar("SELECT RepData FROM admn_rep"), QString("kept"));
        }
        ASSERT_EQ(Msgs->Shown.size(), 1);
        EXPECT_EQ(Msgs->Shown[0].Icon, msiError) << "the refusal is shown";
        // The next case needs full rights again to store its own design.
        Helper->WorkUser().Premission = prOpen | prAdd | prModify | prDelete | prPrint;
    }
}

TEST_F(RepWindowsTest, StoringIntoADesignRowThatIsGoneFailsVisibly)
{
    // The form is linked to design 999, which has no row. Saving must neither report success nor
    // quietly add a new design, although a save that changes no row is fine when the stored bytes
    // are already the same.
    ASSERT_GE(Exec(QString("INSERT INTO admn_forms_reps VALUES (%1, 999)").arg(TestFormId)), 0);
    auto w = open<TTestGridWindow>();
    w->DisplayReport();
    releaseKey(w.get(), VK::F5 + 1);
    ASSERT_EQ(Msgs->Shown.size(), 1);
    EXPECT_EQ(Msgs->Shown[0].Icon, msiError);
    EXPECT_NE(Msgs->LastText(), QString("Report saved."));
    EXPECT_EQ(designRows(), 0);
}

TEST_F(RepWindowsTest, ReportFormatShowsThePageAndGivesItBack)
{
    struct Case {
        const char *name;
        float w, h;
        quint8 orient;
        QString shownW, shownH, paper;
        std::function<void(TGnrl_FrmBaseRepGridProp *)> change;
        float outW, outH;
        quint8 outOrient;
    };
    const auto chooseA3 = [](TGnrl_FrmBaseRepGridProp *f) {
        const int i = f->CmbPaperSize->findText("A3");
        f->CmbPaperSize->setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand.
        emit f->CmbPaperSize->activated(i);
    };
    // The style holds the page as it lies, while the dialog shows the upright size: a landscape A4
    // of 297 x 210 appears as 210.00 x 297.00 and is turned back on OK. Choosing A3 in landscape
    // therefore gives 420 x 297, not 297 x 420. A size that matches no listed paper is shown as
    // Custom and returned unchanged.
    const QList<Case> cases = {
        {"portrait A4", 210, 297, 0, "210.00", "297.00", "A4", nullptr, 210, 297, 0},
        {"landscape A4", 297, 210, 1, "210.00", "297.00", "A4", nullptr, 297, 210, 1},
        {"portrait to landscape", 210, 297, 0, "210.00", "297.00", "A4",
         [](TGnrl_FrmBaseRepGridProp *f) { f->RadOrientLand->click(); }, 297, 210, 1},
        {"A3 landscape", 297, 210, 1, "210.00", "297.00", "A4", chooseA3, 420, 297, 1},
        {"odd size", 100, 150, 0, "100.00", "150.00", "Custom", nullptr, 100, 150, 0}};
    auto w = open<TTestGridWindow>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRepStyle rs;
        rs.PaperWidth = c.w;
        rs.PaperHeight = c.h;
        rs.PaperOrient = c.orient;
        std::unique_ptr<TGnrl_FrmBaseRepGridProp> f(MakeForm<TGnrl_FrmBaseRepGridProp>());
        // The dialog writes its result into rs itself, so rs must live as long as the dialog does;
        // the values checked after OK are read from the same object.
        f->SetWorkData(w->Grid1, rs);
        EXPECT_EQ(f->EdtPageWidth->text(), c.shownW);
        EXPECT_EQ(f->EdtPageHeight->text(), c.shownH);
        EXPECT_EQ(f->CmbPaperSize->currentText(), c.paper);
        EXPECT_EQ(f->RadOrientLand->isChecked(), c.orient == 1);
        if (c.change)
            c.change(f.get());
        f->BtnOk->click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_EQ(rs.PaperWidth, c.outW);
        EXPECT_EQ(rs.PaperHeight, c.outH);
        EXPECT_EQ(rs.PaperOrient, c.outOrient);
        EXPECT_TRUE(rs.SetupForm);
    }
}

TEST_F(RepWindowsTest, F5AppliesTheColumnsAndCancelLeavesEverything)
{
    auto w = open<TTestGridWindow>();
    w->DisplayReport();
    // A reference to the report's live style, so the checks after Cancel see any change made to
    // it; the paper width is copied for comparison.
    TRepStyle &rs = w->GetRep()->Rs;
    const float paper = rs.PaperWidth;

    // Cancel after changes: neither the style nor the grid changes.
    guitest::onNextModal([](QWidget *d) {
        auto *f = dynamic_cast<TGnrl_FrmBaseRepGridProp *>(d);
        ASSERT_NE(f, nullptr);
        f->RadOrientLand->click();
        f->LstCols->setCurrentRow(1);
        f->ChkHideColumn->click();
        f->BtnCancel->click();
    });
    releaseKey(w.get(), VK::F5);
    EXPECT_EQ(rs.PaperWidth, paper);
    EXPECT_EQ(rs.PaperOrient, 0);
    EXPECT_TRUE(w->Grid1->Columns()->Items(1)->Visible());

    // OK: the second column is hidden, the first printed 30 mm wide, and stored as default.
    guitest::onNextModal([](QWidget *d) {
        auto *f = dynamic_cast<TGnrl_FrmBaseRepGridProp *>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->LstCols->count(), 3);
        EXPECT_EQ(f->LstCols->item(2)->text(), QString("Amount"));
        // The hide box and the width apply to the column selected in the list, so the row is
        // chosen first. Going on to row 0 must not lose the hidden state just given to row 1.
        f->LstCols->setCurrentRow(1);
        f->ChkHideColumn->click();
        f->LstCols->setCurrentRow(0);
        // The old width is selected so that typing replaces it instead of adding digits to it.
        f->EdtColWidth->selectAll();
        QTest::keyClicks(f->EdtColWidth, "30");
        f->ChkDefault->setChecked(true);
        f->BtnOk->click();
    });
    releaseKey(w.get(), VK::F5);
    EXPECT_FALSE(w->Grid1->Columns()->Items(1)->Visible());
    EXPECT_EQ(w->Grid1->Columns()->Items(0)->Width(), mm2Pix(30));
    // Storing as default writes one row per column, the hidden one included, so three rows are
    // expected and column 1 carries a 0 for visible.
    EXPECT_EQ(Scalar(QString("SELECT COUNT(*) FROM glob_reps_grids WHERE FormId=%1").arg(TestFormId)), QString("3"));
    EXPECT_EQ(Scalar(QString("SELECT ColVisible FROM glob_reps_grids WHERE FormId=%1 AND ColIndx=1").arg(TestFormId)),
              QString("0"));
    auto printer = std::make_shared<test::RecordingRenderer>();
    w->PrintReport(printer);
    EXPECT_EQ(printedColumnOrder(w->GetReport1()), QList<int>({0, 2})) << "a hidden column does not print";
}

TEST_F(RepWindowsTest, RepStartTodayTicksThePeriodAtOpening)
{
    for (const QString &value : {QString("1"), QString("0")}) {
        // The setting takes effect at opening, so it is changed before each window is made. Both
        // values are tried, so boxes that are ticked or clear regardless of the setting would be
        // noticed.
        Helper->Settings().SetValues("RepStartToday", value);
        auto w = open<TTestGridWindow>();
        EXPECT_EQ(w->Period->ChkFrom->isChecked(), value == "1");
        EXPECT_EQ(w->Period->ChkTo->isChecked(), value == "1");
    }
}

namespace {

// A general report window over a query, with a total for column 2.
class TTestGeneralWindow : public TGnrl_FrmBaseRep {
public:
    using TGnrl_FrmBaseRep::TGnrl_FrmBaseRep;
    void DoMyInitialize(quint32 &AModuleId, quint32 &AFormId, TLangOption &ADesignLang) override
    {
        AModuleId = 9;
        AFormId = TestFormId;
        ADesignLang = loLatin;
    }
    QString GetSql() override { return Sql; }
    int GetColsCount() override { return 3; }
    int GetColWidth(int) override { return 80; }
    bool IsColHaveTotal(int ACol) override { return ACol == 2; }
    // Keeps each row count the base reports, so a test can see how often and with what number it
    // was called.
    void SetDisplayRows(int Count) override { Shown << Count; }
    QString Sql = ThreeRows;
    QList<int> Shown;
};

} // namespace

TEST_F(RepWindowsTest, GeneralWindowTotalsCompanyTextsAndEmptyQueries)
{
    ScopedHook<std::function<QString(bool, int, TLangOption)>> company(
        FCompanyRepFldData, [](bool, int pos, TLangOption lang) {
            // The answer spells out what was asked: position 10 in Arabic gives "10-ar", so the
            // checks below show both the position and the language.
            return QString("%1-%2").arg(pos).arg(lang == loArabic ? "ar" : "en");
        });
    auto w = open<TTestGeneralWindow>();
    w->DisplayReport();
    EXPECT_EQ(w->Shown, QList<int>({3}));
    EXPECT_TRUE(w->IsRepDisplay);
    // The number of the field is 4000 plus the column: 4002 is the amount, 10.25 + 20.5 + 30 =
    // 60.75. Column 1 exists but has no total and gives a formatted zero, while column 9 does not
    // exist and gives an empty text.
    EXPECT_EQ(w->RepReadTextField(4002), MoneyFmt(Money::fromDouble(60.75), -1));
    EXPECT_EQ(w->RepReadTextField(4001), MoneyFmt(Money(), -1)) << "a column without a total";
    EXPECT_EQ(w->RepReadTextField(4009), QString()) << "no such column";
    // The window's design language is Latin in both passes, so the language of the company texts
    // has to follow the layout direction. Field 1607 even changes its position with it: 8 from
    // right to left, 9 from left to right.
    for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft}) {
        guitest::LayoutDirectionScope dir(d);
        const QString lang = d == Qt::RightToLeft ? "ar" : "en";
        EXPECT_EQ(w->RepReadTextField(1610), "10-" + lang);
        EXPECT_EQ(w->RepReadTextField(1611), "11-" + lang);
        EXPECT_EQ(w->RepReadTextField(1607), (d == Qt::RightToLeft ? "8-" : "9-") + lang);
    }
    EXPECT_EQ(w->RepReadTextField(1701), QString());

    // An empty query changes nothing; a failing one is shown and leaves no rows.
    w->Sql.clear();
    // The first display set this flag, so it is cleared by hand to see that an empty query does
    // not set it again. The three old records stay, yet the count reported for display is 0.
    w->IsRepDisplay = false;
    w->DisplayReport();
    EXPECT_EQ(w->RecordSet()->RowCount(), 3);
    EXPECT_FALSE(w->IsRepDisplay);
    EXPECT_EQ(w->Shown.last(), 0);
    w->Sql = "SELECT * FROM no_such_table";
    w->DisplayReport();
    ASSERT_FALSE(Msgs->Shown.isEmpty());
    EXPECT_TRUE(Msgs->LastText().contains("no_such_table"));
    EXPECT_EQ(w->RepRowsCount(), 0);
    EXPECT_EQ(w->PreviewReport(), nullptr) << "no rows, no preview";
}

// The window widened under an open preview (maximised, its columns refitted): the preview
// still exports the rows it shows.
TEST_F(RepWindowsTest, APreviewExportsWhatItShowsAfterItsWindowIsResized)
{
    auto w = open<TTestGridWindow>();
    w->DisplayReport();
    // A QPointer turns null if the preview is deleted, so the check and the later calls do not
    // rest on a dangling pointer.
    QPointer<TRepDisplay> preview = w->PreviewReport();
    ASSERT_NE(preview, nullptr);
    w->Grid1->Columns()->Items(1)->SetWidth(300);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rows.csv"));
    // Takes the place of the save dialog: it fills in the file and returns true, as if the user
    // had accepted, so the export runs without waiting for input.
    ScopedHook<decltype(FRepSaveFileDialog)> saveAs(
        FRepSaveFileDialog, [&file](QWidget *, const QString &, const QString &, const QString &, QString &Chosen) {
            Chosen = file;
            return true;
        });
    preview->DoExport(TRepDisplay::acExportCsv);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Counting line ends gives the number of lines because the last row ends with one too.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 4) << "the captions and the three rows:\n" << text.toStdString();
    preview->close();
}

TEST_F(RepWindowsTest, GeneralWindowPrintsItsTotalsUnderTheTable)
{
    auto w = open<TTestGeneralWindow>();
    w->DisplayReport();
    auto printer = std::make_shared<test::RecordingRenderer>();
    w->PrintReport(printer);
    TVR_Section *footer = w->GetReport1()->Page()->GetMainDetails()->GetFooter();
    QList<int> codes;
    // The footer may hold other kinds of fields, so just the text fields are looked at. Column 2
    // is the one with a total, which leaves the single code 4002.
    for (int i = 0; i < footer->GetCount(); ++i)
        if (footer->GetFields(i)->GetFieldType() == vrftText)
            codes << footer->GetFields(i)->GetFieldCode();
    EXPECT_EQ(codes, QList<int>({4002}));
    EXPECT_EQ(printer->docs, 1);
}

TEST_F(RepWindowsTest, WithTheServerStoppedTheWindowShowsTheErrorAndStoresNothing)
{
    // The test stops its server, so it runs its own instead of the one the fixture uses. That
    // database starts empty and needs the schema and the form row again.
    testdb::PrivateServer server(QStringLiteral("repwin-stopped"));
    ASSERT_TRUE(server.Ok);
    TDataModule1 dm;
    TEngineMySql *e = dm.Engine1();
    ASSERT_TRUE(server.ConnectInNewDatabase(*e, QStringLiteral("dukanor1_stopped")));
    ASSERT_TRUE(apptest::RunSqlFile(*e, QStringLiteral("sql/schema/03_appcore.sql")));
    ASSERT_GE(e->ExecuteSimpleQuery(QString("INSERT INTO admn_forms (FormId, ModuleId, FormClass) VALUES (%1, 9, 'T')")
                                        .arg(TestFormId)),
              0);
    // Errors of this engine go through the helper, so that a lost connection ends up among the
    // messages the test reads.
    e->OnError = [this](QObject *s, int no, const QString &m, bool &c) { Helper->OnEngineError(s, no, m, c); };
    Helper->SetDbEngine(e);
    Helper->SetWorkDb(QStringLiteral("dukanor1_stopped"));
    // Gives the helper the fixture's engine back on every way out, also when an ASSERT returns
    // early. It is declared after dm and server, so it runs before they are destroyed and the
    // helper is not left with an engine that is gone; the window, declared later still, is closed
    // first.
    struct Back {
        apptest::AppDbTest *t;
        std::function<void()> f;
        ~Back() { f(); }
    } back{this, [this] { Helper->SetDbEngine(Engine.get()); }};

    auto w = open<TTestGridWindow>();
    w->DisplayReport();
    // Shows that the connection works before the server is stopped, so the two rows found
    // afterwards come from the failure: the captions and one empty row.
    ASSERT_EQ(w->Grid1->RowCount(), 4);
    ASSERT_TRUE(server.Stop());
    AppTerminateRequested = false;
    Msgs->Answer = msbNo; // do not try to connect again
    Msgs->Shown.clear();
    w->DisplayReport();
    EXPECT_EQ(w->Grid1->RowCount(), 2) << "no rows of the data that is gone";
    EXPECT_FALSE(Msgs->Shown.isEmpty()) << "the lost connection is shown";
    // Cleared again so that what follows can come from the attempt to save, not from the failed
    // display.
    Msgs->Shown.clear();
    releaseKey(w.get(), VK::F5 + 1);
    EXPECT_FALSE(Msgs->Shown.isEmpty());
    for (const apptest::ShownMsg &m : Msgs->Shown)
        EXPECT_NE(m.Text, QString("Report saved."));
    EXPECT_EQ(w->PreviewReport(), nullptr);
    // The flag is global, so it is reset here as well to keep a request raised in this test from
    // reaching later ones.
    AppTerminateRequested = false;
}
