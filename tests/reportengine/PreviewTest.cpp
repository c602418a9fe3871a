// The preview window: paging, zoom, exports and their bans, and its life with the report.

#include "AppcoreTestDb.h"
#include "TestFields.h"

#include "foundation/config/LocalConfig.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportCore.h"
#include "appcore/masterdata/MasterTexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace report;

namespace {

// A report of Rows rows, 9 mm each, on pages with 100 mm of net height.
std::shared_ptr<TVReport> pagedReport(int rows)
{
    // The field types must be registered before this is called: the cast of the caption to
    // test::TextField is unchecked and holds only for the test's own text field. Margins of 10 mm
    // at top and bottom leave 100 mm of the 120 mm paper. The data handler numbers rows from zero,
    // so the first row reads "row 0".
    auto rep = std::make_shared<TVReport>();
    rep->SetRepDisplayClass(GetRepDisplayClass());
    rep->SetPaperHeight(120);
    rep->Page()->SetMargins({10, 10, 10, 10});
    TVR_SectionMain *main = rep->Page()->GetMainDetails();
    auto cap = std::static_pointer_cast<test::TextField>(main->GetHeader()->AddField(vrftText));
    cap->Text = "Name";
    cap->AssignBounds(0, 0, 40, 5);
    auto data = main->GetDetails()->AddField(vrftDbText);
    data->AssignBounds(0, 0, 40, 9);
    rep->OnReadDataField = [](TVReportBase *, int row, int, QString &text) { text = QString("row %1").arg(row); };
    rep->SetRowCount(rows);
    return rep;
}

void setLocal(const QString &key, const QString &value)
{
    // Creates the shared configuration on first use. It stays alive after the test, so a test that
    // sets a key has to have it reset in its TearDown.
    if (!AppLocalConfig)
        AppLocalConfig = new TLocalConfig;
    AppLocalConfig->SetValues(key, value);
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override { test::registerTestFields(); }
    void TearDown() override
    {
        // The configuration is global, and a ban left in it would reach the tests that run later.
        for (const char *key : {"NoExport", "NoExport-PDF"})
            if (AppLocalConfig)
                AppLocalConfig->SetValues(key, QString());
    }
};

} // namespace

TEST_F(PreviewTest, PagingStaysInsideThePagesAndZoomInsideItsLimits)
{
    auto rep = pagedReport(40);
    // With more than two pages, the step from page 1 to page 2 cannot be mistaken for a jump to
    // the last page.
    ASSERT_GT(rep->GetPagesCount(), 2);
    const int last = rep->GetPagesCount();
    // The window can be deleted on its own when closed or when its report goes; QPointer turns
    // null then and does not dangle.
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, "Preview");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Preview");
    EXPECT_EQ(w->CurrentPage(), 1);
    EXPECT_EQ(w->StatusPanels[1]->text(), QString("Page 1 of %1").arg(last));
    EXPECT_EQ(w->StatusPanels[2]->text(), "Zoom 100 %");

    struct Step {
        int code;
        int page;
    };
    // The steps are run in order, each starting from the page the one before left. Previous on the
    // first page and next on the last must leave the page as it is.
    const QList<Step> steps = {{TRepDisplay::acPrev, 1}, {TRepDisplay::acNext, 2}, {TRepDisplay::acLast, last},
                               {TRepDisplay::acNext, last}, {TRepDisplay::acFirst, 1}};
    for (const Step &s : steps) {
        // The button is clicked, not the move called directly, so the link from button to action
        // is tested as well.
        w->Button(s.code == TRepDisplay::acPrev    ? "btnPrev"
                  : s.code == TRepDisplay::acNext  ? "btnNext"
                  : s.code == TRepDisplay::acLast  ? "btnLast"
                                                   : "btnFirst")
            ->click();
        EXPECT_EQ(w->CurrentPage(), s.page) << s.code;
    }

    const QSize at100 = w->ImgDisplay->size();
    // Twenty steps are more than the zoom range allows, so the value stops at the upper limit of
    // 250. The picture must grow with it; 2 pixels are allowed for rounding.
    for (int i = 0; i < 20; ++i)
        w->DoZoom(TRepDisplay::acZoomIn);
    EXPECT_EQ(w->Zoom(), 250);
    EXPECT_EQ(w->StatusPanels[2]->text(), "Zoom 250 %");
    EXPECT_NEAR(w->ImgDisplay->width(), at100.width() * 2.5, 2);
    // Comes down to 40 or less. One more step must reach the lower limit of 30, and a further one
    // must change nothing.
    while (w->Zoom() > 40)
        w->DoZoom(TRepDisplay::acZoomOut);
    w->DoZoom(TRepDisplay::acZoomOut);
    EXPECT_EQ(w->Zoom(), 30);
    w->DoZoom(TRepDisplay::acZoomOut);
    EXPECT_EQ(w->Zoom(), 30);
    w->close();
}

TEST_F(PreviewTest, ExportProposesTheDocumentNameAndCancelChangesNothing)
{
    auto rep = pagedReport(30);
    // The title keeps the name as it is, but a file name cannot hold all its characters: the
    // slash, question mark and asterisk are dropped, and Stocklist.csv is proposed.
    rep->SetDocumentName("Stock/list?*");
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, {});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Stock/list?*") << "without a caption the document name is the title";
    // Leaves page 1 first, so the check after the cancelled export can tell a kept page from one
    // reset to the start.
    w->DoMove(TRepDisplay::acNext);
    QStringList proposed;
    ScopedHook<decltype(FRepSaveFileDialog)> dialog(FRepSaveFileDialog,
        [&](QWidget *, const QString &name, const QString &, const QString &filter, QString &) {
            proposed << name << filter;
            // Returning false is the user's cancel. The name and filter are recorded before it,
            // which also proves that the dialog was asked.
            return false;
        });
    w->Button("btnExportCsv")->click();
    EXPECT_EQ(proposed, QStringList({"Stocklist.csv", masterdata::BiText(QStringLiteral("Comma Separated Values"),
                                                                       QStringLiteral("قيم مفصولة بفواصل")) +
                                                          QStringLiteral("|*.csv")}));
    EXPECT_EQ(w->CurrentPage(), 2);
    EXPECT_EQ(rep->GetRenderEngine().get(), w->Renderer()) << "the preview's renderer is back";
    w->close();
}

TEST_F(PreviewTest, ExportsWriteTheirFilesAndTheImageRendererComesBack)
{
    QTemporaryDir dir;
    auto rep = pagedReport(3);
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, "x");
    QString next;
    ScopedHook<decltype(FRepSaveFileDialog)> dialog(FRepSaveFileDialog,
        [&](QWidget *, const QString &, const QString &, const QString &, QString &chosen) {
            // The lambda holds next by reference, so each export below is answered with the path
            // assigned just before it.
            chosen = next;
            return true;
        });
    next = dir.filePath("t.csv");
    w->DoExport(TRepDisplay::acExportCsv);
    next = dir.filePath("t.xls");
    w->DoExport(TRepDisplay::acExportExcel);
    next = dir.filePath("page.jpg");
    w->DoExport(TRepDisplay::acExportJpg);
    EXPECT_TRUE(QFile::exists(dir.filePath("t.csv")));
    EXPECT_TRUE(QFile::exists(dir.filePath("t.xlsx"))) << "the workbook takes its own extension";
    EXPECT_TRUE(QFile::exists(dir.filePath("page.jpg")));
    QFile csv(dir.filePath("t.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The file begins with the UTF-8 byte order mark, its lines end in CR LF, and the column
    // caption comes once, ahead of the three rows.
    EXPECT_EQ(csv.readAll(), QByteArray("\xEF\xBB\xBF" "Name\r\nrow 0\r\nrow 1\r\nrow 2\r\n"));
    EXPECT_EQ(rep->GetRenderEngine().get(), w->Renderer());
    w->close();
}

// The preview's buttons show what they do: the icon theme's pictures by their names, Print a
// printer (not a floppy disk), the exports their own labelled pictures.
TEST_F(PreviewTest, EveryButtonWearsThePictureOfWhatItDoes)
{
    auto rep = pagedReport(3);
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, "x");
    const std::pair<const char *, const char *> themed[] = {
        {"BtnClose", "window-close"}, {"btnFirst", "go-first"},   {"btnPrev", "go-previous"},
        {"BtnPage", "go-jump"},       {"btnNext", "go-next"},     {"btnLast", "go-last"},
        {"btnZoomIn", "zoom-in"},     {"btnZoomOut", "zoom-out"}, {"btnPrinter", "document-print"}};
    for (const auto &[button, name] : themed) {
        const QIcon icon = w->Button(QString::fromLatin1(button))->icon();
        EXPECT_EQ(icon.name(), QLatin1String(name)) << button;
        // The name alone does not prove that a picture exists, so the icon must also yield a
        // pixmap.
        EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << button << ": no theme has " << name;
    }
    for (const char *button : {"btnExportJpg", "btnExportCsv", "btnExportExcel", "btnExportPdf"})
        EXPECT_FALSE(w->Button(QString::fromLatin1(button))->icon().isNull()) << button;
    w->close();
}

TEST_F(PreviewTest, NoExportDisablesTheFourExportsButNotPrint)
{
    // The ban is set before the window is made, and the export buttons are already disabled when
    // it appears.
    setLocal("NoExport", "1");
    auto rep = pagedReport(3);
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, "x");
    for (const char *name : {"btnExportJpg", "btnExportCsv", "btnExportExcel", "btnExportPdf"})
        EXPECT_FALSE(w->Button(name)->isEnabled()) << name;
    EXPECT_TRUE(w->Button("btnPrinter")->isEnabled());
    w->close();
}

// Escape closes the preview wherever its focus is, as the close button does.
TEST_F(PreviewTest, EscapeClosesThePreview)
{
    auto rep = pagedReport(3);
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, "x");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isVisible());
    // The key goes to the scroll area, not to the window, since that is where the focus may be
    // while reading.
    QTest::keyClick(w->ScrollBox1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing may delete the window or merely hide it; either counts as closed. The null check
    // stands first, so a deleted window is not asked whether it is visible.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(PreviewTest, DestroyingTheReportObjectClosesItsPreviews)
{
    // Declared before the report object that receives its address, so it is destroyed after it.
    TRepPropsData props;
    props.POnGetRowsCount = [] { return 5; };
    auto core = TReportCore::Make<TReportCore>(nullptr, &props);
    QPointer<TRepDisplay> first = core->PreviewReport();
    QPointer<TRepDisplay> second = core->PreviewReport();
    ASSERT_TRUE(first && second);
    // Previewing twice opens a second window and does not reuse the first, and the report counts
    // both.
    EXPECT_EQ(core->GetReport()->DisplayFormsCount(), 2);
    EXPECT_TRUE(first->isVisible() && second->isVisible());
    // Drops the test's reference to the report object while both windows are open. Their deletion
    // is deferred, so the pending events are sent before the pointers are checked.
    core.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

// Runs on the database fixture, because the refusal is compared with a text fetched through the
// helper. The key is reset before the base class is taken down.
class PreviewDbTest : public apptest::AppDbTest {
protected:
    void SetUp() override
    {
        apptest::AppDbTest::SetUp();
        test::registerTestFields();
    }
    void TearDown() override
    {
        if (AppLocalConfig)
            AppLocalConfig->SetValues("NoExport-PDF", QString());
        apptest::AppDbTest::TearDown();
    }
};

TEST_F(PreviewDbTest, APdfBanShowsNoPremAndWritesNothingWhileOtherExportsWork)
{
    setLocal("NoExport-PDF", "1");
    QTemporaryDir dir;
    int pdfs = 0;
    // Counts attempts to create a PDF renderer. The count must stay 0, so the ban has to take
    // effect before the renderer is made, not after.
    ScopedHook<decltype(FCreateRender_Pdf)> pdf(FCreateRender_Pdf, [&](TVReportBase *, const QString &) {
        ++pdfs;
        return std::shared_ptr<TVR_Renderer>();
    });
    ScopedHook<decltype(FRepSaveFileDialog)> dialog(FRepSaveFileDialog,
        [&](QWidget *, const QString &name, const QString &, const QString &, QString &chosen) {
            // Accepts the proposed name inside the temporary folder, so a cancelled dialog cannot
            // be the reason why no PDF is written.
            chosen = dir.filePath(name);
            return true;
        });
    auto rep = pagedReport(3);
    rep->SetDocumentName("list");
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, "x");
    // Unlike the general ban, this one leaves its button enabled and answers with a message when
    // the export is tried.
    EXPECT_TRUE(w->Button("btnExportPdf")->isEnabled());
    w->DoExport(TRepDisplay::acExportPdf);
    EXPECT_EQ(pdfs, 0);
    EXPECT_EQ(Msgs->LastText(), Helper->GlobalTexts_("NoPrem"));
    // Guards the comparison above, which two empty texts would also pass.
    EXPECT_FALSE(Msgs->LastText().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("list.pdf")));

    // Forgets the refusal, so that the empty list below speaks for the CSV export alone.
    Msgs->Shown.clear();
    w->DoExport(TRepDisplay::acExportCsv);
    EXPECT_TRUE(QFile::exists(dir.filePath("list.csv")));
    EXPECT_TRUE(Msgs->Shown.isEmpty());
    w->close();
}

TEST_F(PreviewTest, TheWheelScrollsHalfItsDeltaAndSidewaysWithShift)
{
    auto rep = pagedReport(3);
    QPointer<TRepDisplay> w = rep->DisplayReport(nullptr, "x");
    w->resize(400, 300);
    // Enlarges the page well beyond the 400 by 300 window; the pending events are then handled so
    // that the scroll bars have their new ranges.
    for (int i = 0; i < 15; ++i)
        w->DoZoom(TRepDisplay::acZoomIn);
    QCoreApplication::processEvents();
    QScrollBar *v = w->ScrollBox1->verticalScrollBar();
    QScrollBar *h = w->ScrollBox1->horizontalScrollBar();
    // The movements checked below are at most 120, so a range above 200 means that they are not
    // cut off at the far end.
    ASSERT_GT(v->maximum(), 200);
    ASSERT_GT(h->maximum(), 200);
    const auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        // The turn is always passed as a vertical one. With Shift held it is the preview that
        // makes it a sideways scroll.
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->ScrollBox1->viewport(), &e); // where a wheel under the mouse arrives
    };
    wheel(-240, Qt::NoModifier);
    EXPECT_EQ(v->value(), 120);
    // An odd delta shows the rounding: half of 121 is 60.5, and 60 is expected.
    wheel(-121, Qt::ShiftModifier);
    EXPECT_EQ(h->value(), 60) << "half the delta, towards zero";
    // Half of 1000 would move up by 500 from position 120, so the value has to stop at 0.
    wheel(1000, Qt::NoModifier);
    EXPECT_EQ(v->value(), 0) << "never above the top";
    w->close();
}

// A sheet of 60 x 30 mm labels drawn as black boxes on A4 with 10 mm margins: 3 across,
// 8 rows a page.
TEST_F(PreviewTest, ALabelSheetIsPreviewedCellByCellAsItPrints)
{
    // SetUp registered the test's recording fields; this test reads pixels back and needs fields
    // that really paint.
    test::ScopedBuiltinFields builtins;
    auto sheet = std::make_shared<TVReportLabels>();
    sheet->SetRepDisplayClass(GetRepDisplayClass());
    sheet->Page()->SetMargins({10, 10, 10, 10});
    AddRepField(sheet->Page()->GetMainDetails()->GetDetails(), vrftRect, 0, 0, 60, 30,
                {{"FillStyle", "0"}, {"FillColor", "0"}, {"Transparent", "0"}, {"HasBorder", "0"}});
    sheet->SetLabelWidth(60);
    sheet->SetLabelHeight(30);
    sheet->SetLabelsPerPage(24);
    sheet->SetLabelCount(25);
    // 25 labels: the second page holds one label.
    sheet->SetOnPrintLabel([](TVReportBase *, int, int column, int row, bool &stop) { stop = row == 9 && column > 1; });

    QPointer<TRepDisplay> w = sheet->DisplayReport(nullptr, "Labels");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->StatusPanels[1]->text(), "Page 1 of 2");
    const double rowStep = 30 + (277.0 - 240) / 7;
    // Whether the point (mm on the page) of the shown page is part of a label.
    const auto inked = [&](double x, double y) {
        // Takes the picture anew at each call, so it follows the page being shown. Millimetres
        // count from the paper's edge, margins included, and are converted with the window's own
        // renderer so that its resolution applies. The point 40, 25 is the middle of the first
        // label: 10 + 30 across and 10 + 15 down.
        const QImage shown = w->ImgDisplay->pixmap().toImage();
        return qGray(shown.pixel(w->Renderer()->Mm_ToPix_X(x), w->Renderer()->Mm_ToPix_y(y))) < 128;
    };
    EXPECT_TRUE(inked(40, 25)) << "first label";
    EXPECT_TRUE(inked(10 + 2 * 65 + 30, 10 + 7 * rowStep + 15)) << "last label of the page";
    // The first label ends at 70 mm and the second begins at 75, so 72.5 is the middle of the gap.
    EXPECT_FALSE(inked(72.5, 25)) << "the gap between two columns";
    EXPECT_FALSE(inked(40, 10 + 30 + (rowStep - 30) / 2)) << "the gap between two rows";

    w->Button("btnNext")->click();
    EXPECT_EQ(w->CurrentPage(), 2);
    EXPECT_TRUE(inked(40, 25));
    // 105 mm is 10 + 65 + 30, the middle of the second column, where page 2 must stay blank.
    EXPECT_FALSE(inked(105, 25)) << "the handler stopped the row after its first label";

    // The same page drawn by a separate page-image renderer (the JPEG export's) is pixel for
    // pixel what the window shows.
    const QImage shown = w->ImgDisplay->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    auto other = CreateRender_Bitmap(true, sheet.get());
    // The resolution is copied before the page is drawn; at another one the two images would
    // differ in size. Both are brought to the same pixel format, so that the comparison is about
    // the picture alone.
    other->SetDpiX(w->Renderer()->GetDpiX());
    other->SetDpiY(w->Renderer()->GetDpiY());
    other->RenderPage(2);
    EXPECT_EQ(other->Bitmap().convertToFormat(QImage::Format_RGB32), shown);

    // The window draws with its own renderer again.
    w->Button("btnPrev")->click();
    EXPECT_EQ(w->CurrentPage(), 1);
    // The separate renderer drew the same report in between, so turning the page must first give
    // the report its window's renderer back.
    EXPECT_EQ(sheet->GetRenderEngine().get(), w->Renderer());
    EXPECT_TRUE(inked(10 + 2 * 65 + 30, 10 + 7 * rowStep + 15));

    // Gives up the test's own reference. The window must hold one of its own, and it goes away
    // when it is closed and the deferred deletion has run.
    sheet.reset();
    EXPECT_TRUE(w) << "the window keeps the sheet it shows";
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
