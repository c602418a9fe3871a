#include "TestFields.h"

#include "reportengine/DeviceRenderers.h"
#include "reportengine/PrintFonts.h"
#include "reportengine/ReportFields.h"
#include "support/PdfText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace report;

namespace {

QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Page    1 size: 595 x 842 pts (A4)" lines of pdfinfo, as "595 x 842".
QStringList pageSizes(const QString &pdf)
{
    QStringList out;
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "99", pdf});
    for (const QString &line : info.split('\n')) {
        const QRegularExpressionMatch m =
            QRegularExpression(R"(^Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+) pts)").match(line);
        if (m.hasMatch())
            out << QString("%1 x %2").arg(std::lround(m.captured(1).toDouble())).arg(std::lround(m.captured(2).toDouble()));
    }
    return out;
}

struct TwoPages {
    test::ScopedBuiltinFields builtins;
    TVReportBase report;
    TwoPages()
    {
        TVR_Section *details = report.Page()->GetMainDetails()->GetDetails();
        auto text = std::dynamic_pointer_cast<TVR_FText>(details->AddField(TVR_FDbText::Class()));
        text->SetBounds({0, 0, 150, 200}); // one row fills a page
        TVR_Font f;
        f.Name = "Noto Naskh Arabic";
        f.Size = 14;
        text->SetFont(f);
        report.OnReadDataField = [](TVReportBase *, int row, int, QString &t) {
            t = row == 0 ? QString::fromUtf8("فاتورة مبيعات رقم") : QStringLiteral("Sales invoice");
        };
        report.Page()->GetHeader()->SetHeight(0);
        report.Page()->GetFooter()->SetHeight(0);
    }
};

} // namespace

TEST(DeviceRenderers, APdfEmbedsTheInstalledFacesAStoredFontNamePrintsIn)
{
    test::ScopedBuiltinFields builtins;
    // The names layouts store: the header's and the designer's, Windows faces of Arabic
    // reports, the engine's default (none), and a face only some machines have. Latin and
    // Arabic letters of one text each print in the face chosen for their script.
    struct Case {
        const char *Stored;
        bool Bold;
        const char *Text;
        QStringList Faces;
    };
    const Case cases[] = {
        {"Times New Roman", true, "Tax invoice فاتورة ضريبية", {"NotoSansArabic-Bold", "NotoSerif-Bold"}},
        {"Times New Roman", false, "Tax invoice", {"NotoSerif-Regular"}},
        {"Arial", false, "Total الإجمالي", {"NotoSans-Regular", "NotoSansArabic-Regular"}},
        {"Tahoma", true, "Total", {"NotoSans-Bold"}},
        {"Traditional Arabic", false, "الإجمالي Total", {"NotoSans-Regular", "NotoSansArabic-Regular"}},
        {"Noto Naskh Arabic", true, "الأصناف", {"NotoSansArabic-Bold"}},
        {"", false, "Total الإجمالي", {"DejaVuSans"}},
        // The fixed-width face has no direction mark; the mark the renderer puts before a
        // line comes from its Arabic companion.
        {"Courier New", false, "6281000010059", {"DejaVuSansMono", "NotoSansArabic-Regular"}},
        {"Liberation Serif", false, "Tax invoice", {"NotoSerif-Regular"}},
        {"Nimbus Sans", false, "Tax invoice", {"NotoSans-Regular"}},
    };
    // Every face a page may name is on this machine, as the set-up installs it.
    for (const QString &face : PrintFaces())
        ASSERT_TRUE(QFontDatabase::hasFamily(face)) << face.toStdString();
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Stored) + (c.Bold ? " bold" : ""));
        TVReportBase report;
        auto text = std::dynamic_pointer_cast<TVR_FText>(
            report.Page()->GetMainDetails()->GetDetails()->AddField(TVR_FDbText::Class()));
        text->SetBounds({0, 0, 150, 10});
        text->SetFont(TVR_Font{QString::fromUtf8(c.Stored), 12, c.Bold ? 1 : 0, 0});
        report.OnReadDataField = [&c](TVReportBase *, int, int, QString &t) { t = QString::fromUtf8(c.Text); };
        report.Page()->GetHeader()->SetHeight(0);
        report.Page()->GetFooter()->SetHeight(0);
        auto pdf = CreateRender_Pdf(true, &report);
        pdf->SetFileName(dir.filePath("faces.pdf"));
        report.SetRowCount(1);
        report.Render();
        ASSERT_TRUE(pdf->LastSaveSucceeded());
        EXPECT_EQ(testpdf::FileFonts(dir.filePath("faces.pdf")), c.Faces);
        // Its words read back as typed, the ligatures' letters among them (a reader orders
        // the runs of two directions its own way).
        const QString read = testpdf::FileText(dir.filePath("faces.pdf"));
        for (const QString &word : QString::fromUtf8(c.Text).split(' '))
            EXPECT_TRUE(read.contains(word)) << word.toStdString() << " in " << read.toStdString();
    }
}

TEST(DeviceRenderers, FileNamesTakeTheirDeviceExtension)
{
    EXPECT_EQ(ChangeFileExt("/tmp/out.txt", ".pdf"), "/tmp/out.pdf");
    EXPECT_EQ(ChangeFileExt("/tmp/out", ".jpg"), "/tmp/out.jpg");
    EXPECT_EQ(ChangeFileExt("/tmp/a.b/page", ".jpg"), "/tmp/a.b/page.jpg");
    EXPECT_EQ(TVR_PdfRenderer::MmToPoint(210), 595);
    EXPECT_EQ(TVR_PdfRenderer::MmToPoint(297), 842);
    EXPECT_EQ(TVR_PrinterRenderer::PixelsToWholeMm(100, 600), 4);
    EXPECT_EQ(TVR_PrinterRenderer::PixelsToWholeMm(50, 600), 2);
}

TEST(DeviceRenderers, PageImageIsSavedAsJpegAndAFailedSaveSaysSo)
{
    TVReportBase report;
    test::registerTestFields();
    report.SetRowCount(1);
    auto renderer = CreateRender_Bitmap(true, &report);
    renderer->SetDpiX(96);
    renderer->SetDpiY(96);
    QImage work;
    renderer->SetWorkBitMap(&work);
    report.Render(1);
    EXPECT_EQ(renderer->Bitmap().size(), QSize(794, 1123)); // A4 at 96 dpi
    EXPECT_EQ(work.size(), renderer->Bitmap().size());

    QTemporaryDir dir;
    EXPECT_TRUE(renderer->SaveToFile(dir.filePath("page")));
    EXPECT_EQ(QImageReader(dir.filePath("page.jpg")).format(), "jpeg");
    EXPECT_TRUE(renderer->SaveToFile(dir.filePath("page2.png")));
    EXPECT_TRUE(QFile::exists(dir.filePath("page2.jpg")));
    EXPECT_FALSE(renderer->SaveToFile(dir.filePath("missing/folder/page")));
}

TEST(DeviceRenderers, PdfHoldsArabicAndLatinTextOnPagesOfTheRightSize)
{
    TwoPages p;
    QTemporaryDir dir;
    auto pdf = CreateRender_Pdf(true, &p.report);
    pdf->SetFileName(dir.filePath("out.txt"));
    p.report.SetRowCount(2);
    ASSERT_EQ(p.report.GetPagesCount(), 2);
    p.report.Render();
    ASSERT_TRUE(pdf->LastSaveSucceeded());
    const QString file = dir.filePath("out.pdf");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
    // The page draws the shaped glyphs; its text gives the letters as they were typed, with
    // no presentation form left (a search for the typed word finds it).
    QString text = runTool("pdftotext", {file, "-"});
    text.remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("فاتورة مبيعات رقم"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("[\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Sales invoice")) << text.toStdString();
    EXPECT_EQ(pageSizes(file), (QStringList{"595 x 842", "595 x 842"}));

    struct Case {
        TVR_PaperSize size;
        TVR_PrintOrientation orientation;
        double width, height;
        QString expected;
    };
    const QList<Case> cases{
        {vrpsA4, vrpoLandscape, 0, 0, "842 x 595"},
        {vrpsB5, vrpoPortrait, 0, 0, QString("%1 x %2").arg(TVR_PdfRenderer::MmToPoint(177)).arg(TVR_PdfRenderer::MmToPoint(250))},
        {vrpsCustom, vrpoPortrait, 100, 150, QString("%1 x %2").arg(TVR_PdfRenderer::MmToPoint(100)).arg(TVR_PdfRenderer::MmToPoint(150))},
    };
    for (const Case &c : cases) {
        p.report.SetPaperSize(c.size);
        if (c.width > 0) {
            p.report.SetPaperWidth(c.width);
            p.report.SetPaperHeight(c.height);
        }
        p.report.SetOrientation(c.orientation);
        p.report.Render(1, 1);
        ASSERT_TRUE(pdf->LastSaveSucceeded());
        EXPECT_EQ(pageSizes(file), QStringList{c.expected});
    }

    pdf->SetFileName(dir.filePath("missing/folder/out.pdf"));
    p.report.Render(1, 1);
    EXPECT_FALSE(pdf->LastSaveSucceeded());
}

// Without any printer listed the user hears whether none is set up or the print service
// itself does not answer (it then lists none although printers may be set up).
TEST(DeviceRenderers, PrintingWithoutPrintersSaysWhy)
{
    const TPrinterSource saved = PrinterSource();
    PrinterSource().PrinterList = [] { return QStringList(); };
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "service answers" : "service down");
        PrinterSource().ServiceReachable = [answers] { return answers; };
        try {
            TVR_PrinterRenderer renderer;
            ADD_FAILURE() << "a printer renderer was made without printers";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(IsPrintServiceDown(e), !answers);
            EXPECT_EQ(PrinterErrorText(e).contains("print service"), !answers) << PrinterErrorText(e).toStdString();
            EXPECT_EQ(PrinterErrorText(e).startsWith("No printer is set up"), answers) << PrinterErrorText(e).toStdString();
        }
    }
    PrinterSource() = saved;
}

// A print job carries its layout's page: the paper's size (a roll's own width and length),
// turned as the report is, with the layout's margins, drawn from the sheet's corner, and
// never the printer's own paper (Letter here). Read back from a printer that writes its job
// into a PDF file, set up by the same code as a system printer.
TEST(DeviceRenderers, APrintJobTakesItsLayoutsPage)
{
    test::ScopedBuiltinFields builtins;
    QTemporaryDir dir;
    const TPrinterSource saved = PrinterSource();
    QPrinter *made = nullptr;
    int files = 0;
    PrinterSource().PrinterList = [] { return QStringList{"Roll"}; };
    PrinterSource().DefaultPrinter = [] { return QStringLiteral("Roll"); };
    PrinterSource().MakePrinter = [&](const QString &) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(dir.filePath(QString("job-%1.pdf").arg(++files)));
        p->setPageSize(QPageSize(QPageSize::Letter)); // the printer's own paper
        made = p.get();
        return p;
    };

    struct Case {
        const char *What;
        TVR_PaperSize Size;
        double Width, Height;
        TVR_PrintOrientation Orientation;
        TVR_Rect Margins;
        QString Page;
    };
    const Case cases[] = {
        {"roll", vrpsCustom, 80, 143, vrpoPortrait, {4, 4, 4, 4},
         QString("%1 x %2").arg(TVR_PdfRenderer::MmToPoint(80)).arg(TVR_PdfRenderer::MmToPoint(143))},
        {"A4", vrpsA4, 0, 0, vrpoPortrait, {12, 10, 12, 10}, "595 x 842"},
        {"A4 landscape", vrpsA4, 0, 0, vrpoLandscape, {10, 8, 10, 8}, "842 x 595"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TVReportBase report;
        report.Page()->GetHeader()->SetHeight(20);
        auto text = std::dynamic_pointer_cast<TVR_FText>(report.Page()->GetHeader()->AddField(TVR_FText::Class()));
        text->SetBounds({0, 0, 60, 8});
        text->SetOrgText("Receipt");
        report.Page()->GetMainDetails()->GetDetails()->SetHeight(5);
        report.SetPaperSize(c.Size);
        if (c.Size == vrpsCustom) {
            report.SetPaperWidth(c.Width);
            report.SetPaperHeight(c.Height);
        }
        report.SetOrientation(c.Orientation);
        report.Page()->SetMargins(c.Margins);
        report.SetRowCount(1);
        auto printer = CreateRender_Printer(true, &report);
        printer->Print();
        ASSERT_EQ(printer->SheetsPrinted(), 1);
        ASSERT_NE(made, nullptr);
        const QPageLayout job = made->pageLayout();
        const QMarginsF m = job.margins(QPageLayout::Millimeter);
        EXPECT_NEAR(m.left(), c.Margins.Left, 0.01);
        EXPECT_NEAR(m.top(), c.Margins.Top, 0.01);
        EXPECT_NEAR(m.right(), c.Margins.Right, 0.01);
        EXPECT_NEAR(m.bottom(), c.Margins.Bottom, 0.01);
        EXPECT_EQ(job.mode(), QPageLayout::FullPageMode) << "the design's margins are drawn by the page itself";
        const QString file = made->outputFileName();
        report.SetRenderEngine(nullptr);
        printer.reset();
        EXPECT_EQ(pageSizes(file), QStringList{c.Page});
    }
    PrinterSource() = saved;
}

namespace {

QPageSize rollOf(double lengthMm, const char *key)
{
    return QPageSize(QSizeF(80, lengthMm), QPageSize::Millimeter, QString::fromLatin1(key), QPageSize::ExactMatch);
}

TPrinterPaper paperOf(const QList<QPageSize> &offered)
{
    TPrinterPaper paper;
    paper.Offered = offered;
    paper.Default = offered.first();
    return paper;
}

} // namespace

// The sheet a page goes out on, by what the printer offers: its own page where the printer
// takes sizes of the job's own; else the shortest sheet of the page's width that holds it,
// the longest of that width when none does; else the printer's default sheet, a page wider
// than it drawn to its width, a narrower one at its own scale from the sheet's corner.
TEST(DeviceRenderers, APageGoesOutOnTheSheetThatFitsItBest)
{
    const QPageSize roll = rollOf(297, "Roll80x297");
    const QPageSize longRoll = rollOf(3276, "Roll80x3276");
    TPrinterPaper custom = paperOf({QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)});
    custom.CustomSizes = true;
    custom.MinMm = QSizeF(12.7, 12.7);
    custom.MaxMm = QSizeF(3528, 3528);
    struct Case {
        const char *What;
        TPrinterPaper Paper;
        QSizeF Page;
        QSizeF Sheet;
        QString Key;
        double Scale;
        bool Continues;
    };
    const Case cases[] = {
        {"receipt, roll only", paperOf({roll}), {80, 176}, {80, 297}, "Roll80x297", 1, false},
        {"receipt a little wider than the roll", paperOf({roll}), {80.4, 176}, {80, 297}, "Roll80x297", 1, false},
        {"long receipt, roll only", paperOf({roll}), {80, 520}, {80, 297}, "Roll80x297", 1, true},
        {"receipt, roll and long roll", paperOf({longRoll, roll}), {80, 176}, {80, 297}, "Roll80x297", 1, false},
        {"long receipt, roll and long roll", paperOf({roll, longRoll}), {80, 520}, {80, 3276}, "Roll80x3276", 1,
         false},
        {"receipt longer than the long roll", paperOf({roll, longRoll}), {80, 4000}, {80, 3276}, "Roll80x3276", 1,
         true},
        {"receipt, sizes of its own", custom, {80, 176}, {80, 176}, "", 1, false},
        {"A4 invoice, sizes of its own", custom, {210, 297}, {210, 297}, "A4", 1, false},
        {"receipt, A4 only", paperOf({QPageSize(QPageSize::A4)}), {80, 176}, {210, 297}, "A4", 1, false},
        {"A4 invoice, roll only", paperOf({roll}), {210, 297}, {80, 297}, "Roll80x297", 80.0 / 210, false},
        {"A4 invoice, roll and long roll", paperOf({roll, longRoll}), {210, 297}, {80, 297}, "Roll80x297",
         80.0 / 210, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const TSheetChoice choice = ChooseSheet(c.Page, c.Paper);
        const QSizeF sheet = choice.Sheet.size(QPageSize::Millimeter);
        EXPECT_NEAR(sheet.width(), c.Sheet.width(), 0.2);
        EXPECT_NEAR(sheet.height(), c.Sheet.height(), 0.2);
        if (!c.Key.isEmpty()) {
            EXPECT_EQ(choice.Sheet.name(), c.Key);
        }
        EXPECT_FALSE(choice.Landscape);
        const TSheetPlan plan = TSheetPlan::For(c.Page, sheet);
        EXPECT_NEAR(plan.Scale, c.Scale, 0.002);
        EXPECT_EQ(plan.Continues(), c.Continues);
    }
    // A page wider than long goes on a sheet of its length turned.
    const TSheetChoice turned = ChooseSheet({297, 210}, paperOf({QPageSize(QPageSize::A3), QPageSize(QPageSize::A4)}));
    EXPECT_EQ(turned.Sheet.id(), QPageSize::A4);
    EXPECT_TRUE(turned.Landscape);
}

// A page longer than its sheet is cut where a sheet is full, but never through a line: the
// line the cut would go through starts the next sheet. Only a line longer than a whole sheet
// is cut.
TEST(DeviceRenderers, ALongPageIsCutBetweenItsLines)
{
    using Extents = QList<QPair<double, double>>;
    Extents rows;
    for (double top = 10; top < 600; top += 6)
        rows.append({top, top + 6});
    struct Case {
        const char *What;
        double Page, Sheet;
        Extents Lines;
        QList<double> Cuts;
    };
    const Case cases[] = {
        {"fits", 200, 297, rows, {0}},
        {"exactly a sheet", 297, 297, rows, {0}},
        // rows start at 10, 16, ...: 292 is the last top before 297 (292 + 6 > 297).
        {"two sheets", 400, 297, rows, {0, 292}},
        {"three sheets", 610, 297, rows, {0, 292, 586}},
        {"no lines", 600, 297, {}, {0, 297, 594}},
        {"a line longer than a sheet", 500, 100, {{10, 20}, {20, 250}}, {0, 20, 120, 220, 320, 420}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(SheetCuts(c.Page, c.Sheet, c.Lines), c.Cuts);
    }
}

namespace {

// A receipt of numbered lines on a roll's own page (80 mm wide, as long as its lines), or an
// A4 invoice, printed to a PDF-writing printer whose paper is a roll printer's.
struct RollJob {
    test::ScopedBuiltinFields builtins;
    QTemporaryDir dir;
    TPrinterSource saved = PrinterSource();
    QString file;
    RollJob()
    {
        PrinterSource().PrinterList = [] { return QStringList{"Roll"}; };
        PrinterSource().DefaultPrinter = [] { return QStringLiteral("Roll"); };
        PrinterSource().MakePrinter = [this](const QString &) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            file = dir.filePath("job.pdf");
            p->setOutputFileName(file);
            return p;
        };
        PrinterSource().Paper = [](const QString &) { return paperOf({rollOf(297, "Roll80x297")}); };
    }
    ~RollJob() { PrinterSource() = saved; }
    void print(TVR_PaperSize size, double width, double length, int lines)
    {
        TVReportBase report;
        report.Page()->GetHeader()->SetHeight(12);
        auto title = std::dynamic_pointer_cast<TVR_FText>(report.Page()->GetHeader()->AddField(TVR_FText::Class()));
        title->SetBounds({2, 2, 70, 8});
        title->SetOrgText("Receipt head");
        TVR_Section *details = report.Page()->GetMainDetails()->GetDetails();
        details->SetHeight(6);
        auto line = std::dynamic_pointer_cast<TVR_FText>(details->AddField(TVR_FDbText::Class()));
        line->SetBounds({2, 0, 70, 6});
        report.OnReadDataField = [](TVReportBase *, int row, int, QString &t) { t = QString("Line%1end").arg(row + 1); };
        report.SetPaperSize(size);
        if (size == vrpsCustom) {
            report.SetPaperWidth(width);
            report.SetPaperHeight(length);
        }
        report.Page()->SetMargins({2, 2, 2, 2});
        report.SetRowCount(lines);
        auto printer = CreateRender_Printer(true, &report);
        printer->Print();
        plan = printer->SheetPlan();
        pages = report.GetPagesCount();
        sheets = printer->SheetsPrinted();
        report.SetRenderEngine(nullptr);
    }
    TSheetPlan plan;
    int sheets = 0;
    int pages = 0;
};

} // namespace

// A receipt longer than the roll's page continues on the next sheet of it, at its own scale,
// every line whole on one sheet; an A4 invoice sent to the roll is drawn to the roll's width,
// whole on one sheet.
TEST(DeviceRenderers, ARollPrinterGetsTheWholePageOnItsOwnSheets)
{
    {
        SCOPED_TRACE("receipt of 60 lines on a 297 mm roll");
        RollJob job;
        job.print(vrpsCustom, 80, 440, 60);
        ASSERT_EQ(job.pages, 1) << "one page of the receipt";
        ASSERT_EQ(job.sheets, 2);
        EXPECT_NEAR(job.plan.Scale, 1, 1e-9);
        EXPECT_EQ(pageSizes(job.file), (QStringList{"227 x 842", "227 x 842"}));
        const QStringList pages = testpdf::FilePagesText(job.file);
        ASSERT_EQ(pages.size(), 2);
        for (int n = 1; n <= 60; ++n) {
            const QString line = QString("Line%1end").arg(n);
            EXPECT_EQ(pages[0].count(line) + pages[1].count(line), 1) << line.toStdString();
        }
        EXPECT_TRUE(pages[0].contains("Receipt head"));
        EXPECT_FALSE(pages[1].contains("Receipt head"));
        EXPECT_TRUE(pages[1].contains("Line60end"));
    }
    {
        SCOPED_TRACE("A4 invoice on the roll");
        RollJob job;
        job.print(vrpsA4, 0, 0, 20);
        ASSERT_EQ(job.sheets, 1);
        EXPECT_NEAR(job.plan.Scale, 80.0 / 210, 0.002);
        EXPECT_EQ(pageSizes(job.file), QStringList{"227 x 842"});
        const QString text = testpdf::FilePagesText(job.file).value(0);
        EXPECT_TRUE(text.contains("Receipt head"));
        EXPECT_TRUE(text.contains("Line20end"));
    }
}
