/*
 * Turns report pages into three kinds of output: an image in memory, a print job and a PDF
 * document. Each renderer gives the shared canvas code a painter on its own device and follows the
 * same order: BeginDoc prepares the device, StartPage readies each page, EndDoc completes the
 * output and AbortDoc discards it. Printing on a system queue draws into a temporary PDF, which is
 * handed to CUPS only when the document ends. Between these lie the choice of paper, the cutting
 * of a long page over several sheets, and the wording of printer errors. Where PrinterSource has a
 * hook set, it answers in place of Qt or CUPS.
 */
#include "reportengine/DeviceRenderers.h"

#include "appcore/masterdata/MasterTexts.h"

#include "reportengine/PdfTextLayer.h"
#include "reportengine/RepDisplay.h"
#include "reportengine/ReportBase.h"

#include "controls/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace report {

// Only the last suffix is replaced, and ext must bring its own dot. With ".jpg", "a.tar.gz"
// becomes "a.tar.jpg", while "list" and "list." both become "list.jpg".
QString ChangeFileExt(const QString &fileName, const QString &ext)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || fileName.endsWith(QLatin1Char('.')))
        return (fileName.endsWith(QLatin1Char('.')) ? fileName.chopped(1) : fileName) + ext;
    return fileName.chopped(suffix.size() + 1) + ext;
}

// ---------------------------------------------------------------------------------------

TVR_BitmapRenderer::TVR_BitmapRenderer()
{
    FZoomFactor = 100;
    FdpiX = GetHorizontalDPI();
    FdpiY = GetVerticalDPI();
}

// The canvas is released before the painter is ended, and the painter is ended while the image it
// paints on still exists, as Qt requires.
TVR_BitmapRenderer::~TVR_BitmapRenderer()
{
    FRenderCanvas.reset();
    if (FPainter.isActive())
        FPainter.end();
}

// Starts a fresh white image of the page's size and a painter on it. An active painter is ended
// first, because its image must not be replaced under it. Without a report the page is taken as
// 210 x 297 mm, and each side is at least one pixel so that the image is not null.
void TVR_BitmapRenderer::SetBitmap()
{
    if (FPainter.isActive())
        FPainter.end();
    double w = 210, h = 297;
    if (FReport)
        FReport->Page()->GetActualDim(w, h);
    QImage::Format format = QImage::Format_RGB888;
    if (FPixelFormat == pf32bit)
        format = QImage::Format_RGB32;
    FBitMap = QImage(std::max(1, Mm_ToPix_X(w)), std::max(1, Mm_ToPix_y(h)), format);
    // Fonts are sized in points; the image's resolution is the renderer's so that they match
    // the millimetres of the page.
    FBitMap.setDotsPerMeterX(static_cast<int>(std::lround(GetDpiX() / 0.0254)));
    // QImage keeps whole dots per metre: 96 dpi gives 96 / 0.0254 = 3779.5, stored as 3780.
    FBitMap.setDotsPerMeterY(static_cast<int>(std::lround(GetDpiY() / 0.0254)));
    FBitMap.fill(Qt::white);
    FPainter.begin(&FBitMap);
    FPainter.setRenderHint(QPainter::TextAntialiasing);
}

// Makes the image on demand, so drawing works without BeginDoc. After EndDoc the painter is
// inactive, and a call here would replace the finished picture with a blank one.
QPainter *TVR_BitmapRenderer::GetCanvasObject()
{
    if (FBitMap.isNull() || !FPainter.isActive())
        SetBitmap();
    return &FPainter;
}

// The image is made before the base class starts, so a canvas asked for from there on finds an
// active painter.
void TVR_BitmapRenderer::BeginDoc()
{
    SetBitmap();
    TVR_VlcCanvasRenderer::BeginDoc();
}

// Ending the painter leaves FBitMap in place, so SaveToFile can still write the last page
// afterwards.
void TVR_BitmapRenderer::EndDoc()
{
    if (FPainter.isActive())
        FPainter.end();
    TVR_VlcCanvasRenderer::EndDoc();
}

void TVR_BitmapRenderer::AbortDoc()
{
    if (FPainter.isActive())
        FPainter.end();
    TVR_VlcCanvasRenderer::AbortDoc();
}

// The pages of a document share one image. Each new page wipes the one before, so a page that is
// to be kept has to be copied at EndPage.
void TVR_BitmapRenderer::StartPage()
{
    if (!FPainter.isActive())
        SetBitmap();
    FPainter.fillRect(FBitMap.rect(), QBrush(Qt::white, Qt::SolidPattern));
}

void TVR_BitmapRenderer::EndPage() { CopyToWorkBitMap(); }

// The copy is deep: wiping FBitMap for the next page does not touch the picture already handed
// over.
void TVR_BitmapRenderer::CopyToWorkBitMap()
{
    if (FWorkBitMap)
        *FWorkBitMap = FBitMap.copy();
}

// Writes a JPEG whatever extension the name had. A pixel format that sorts below pf24bit, other
// than pfDevice, is saved in grey. A null image or an empty name returns false before anything is
// written.
bool TVR_BitmapRenderer::SaveToFile(const QString &fileName)
{
    if (FBitMap.isNull() || fileName.isEmpty())
        return false;
    const QString name = ChangeFileExt(fileName, QStringLiteral(".jpg"));
    const QImage image = FPixelFormat < pf24bit && FPixelFormat != pfDevice
        ? FBitMap.convertToFormat(QImage::Format_Grayscale8)
        : FBitMap.convertToFormat(QImage::Format_RGB888);
    return image.save(name, "JPEG");
}

// ---------------------------------------------------------------------------------------

QPageLayout ReportPageLayout(const TVReportBase *report, const QPageSize &fallback)
{
    double w = 0, h = 0;
    if (report)
        report->Page()->GetActualDim(w, h);
    // The fallback is used only for a report whose paper is not a named size and whose dimensions
    // are not both positive; with no report at all the switch below picks A4.
    QPageSize size = fallback;
    bool named = true;
    switch (report ? report->GetPaperSize() : vrpsA4) {
    case vrpsA0: size = QPageSize(QPageSize::A0); break;
    case vrpsA1: size = QPageSize(QPageSize::A1); break;
    case vrpsA2: size = QPageSize(QPageSize::A2); break;
    case vrpsA3: size = QPageSize(QPageSize::A3); break;
    case vrpsA4: size = QPageSize(QPageSize::A4); break;
    case vrpsA5: size = QPageSize(QPageSize::A5); break;
    case vrpsLetter: size = QPageSize(QPageSize::Letter); break;
    case vrpsLegal: size = QPageSize(QPageSize::Legal); break;
    default:
        named = false;
        // The paper as the page is drawn (already turned for a landscape report).
        if (w > 0 && h > 0)
            size = QPageSize(QSizeF(TVR_PdfRenderer::MmToPoint(w), TVR_PdfRenderer::MmToPoint(h)), QPageSize::Point,
                             QString(), QPageSize::ExactMatch);
        break;
    }
    const bool landscape = report && report->GetOrientation() == vrpoLandscape;
    QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Qt turns the size itself for a landscape layout. A custom size already has its sides as
    // drawn, so it stays Portrait here, or it would be turned twice.
    if (!named && w > 0 && h > 0)
        orientation = QPageLayout::Portrait;
    const TVR_Rect m = report ? report->Page()->GetMargins() : TVR_Rect{};
    QPageLayout layout(size, orientation, QMarginsF(m.Left, m.Top, m.Right, m.Bottom), QPageLayout::Millimeter);
    // In full-page mode the origin is the corner of the sheet and the margins do not shift the
    // drawing, so page millimetres convert directly to positions on the paper.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

// Paper for output that is not tied to a real queue: custom sizes are accepted and no limits are
// set, which WithinCustomRange reads as no bounds when they are invalid.
TPrinterPaper TPrinterPaper::AnySize()
{
    TPrinterPaper paper;
    paper.Default = QPageSize(QPageSize::A4);
    paper.CustomSizes = true;
    return paper;
}

// The smallest and largest sizes are read only where the driver takes custom sizes, as
// WithinCustomRange looks at them in that case alone.
TPrinterPaper TPrinterPaper::Of(const QPrinterInfo &info)
{
    TPrinterPaper paper;
    paper.Offered = info.supportedPageSizes();
    paper.Default = info.defaultPageSize();
    paper.CustomSizes = info.supportsCustomPageSizes();
    if (paper.CustomSizes) {
        paper.MinMm = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
        paper.MaxMm = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    }
    return paper;
}

namespace {

// Two widths count as the same within this distance, both when a sheet is picked and when deciding
// whether the page must be drawn smaller.
constexpr double kSameWidthMm = 1.0;
// Sizes come in whole points: a sheet a fraction of a millimetre shorter still holds the page.
constexpr double kLengthSlackMm = 0.5;

// ExactMatch keeps Qt from swapping a size that is merely close for a standard one.
QPageSize ExactPage(const QSizeF &mm)
{
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Expects an upright size. The 0.01 mm absorbs rounding in the conversions; an invalid minimum
// counts as zero, and an invalid or zero maximum as no limit.
bool WithinCustomRange(const QSizeF &mm, const TPrinterPaper &paper)
{
    if (!paper.CustomSizes)
        return false;
    const QSizeF lo = paper.MinMm.isValid() ? paper.MinMm : QSizeF(0, 0);
    if (mm.width() + 0.01 < lo.width() || mm.height() + 0.01 < lo.height())
        return false;
    const QSizeF hi = paper.MaxMm;
    if (hi.isValid() && hi.width() > 0 && hi.height() > 0
        && (mm.width() > hi.width() + 0.01 || mm.height() > hi.height() + 0.01))
        return false;
    return true;
}

} // namespace

// Tries three things in order: the page's exact size as a custom sheet, then an offered sheet of
// the same width, then the printer's default. With sheets of 80 x 200 and 80 x 297 mm and no
// custom sizes, a page of 80 x 150 goes on the first; one of 80 x 350 goes on the second and has
// to continue on further sheets.
TSheetChoice ChooseSheet(const QSizeF &PageMm, const TPrinterPaper &Paper)
{
    TSheetChoice choice;
    // Sheets are listed upright; a page wider than long goes on one turned.
    choice.Landscape = PageMm.width() > PageMm.height();
    // A page of 297 x 210 mm is looked up as 210 x 297, with Landscape recording the turn.
    const QSizeF upright = choice.Landscape ? PageMm.transposed() : PageMm;
    if (WithinCustomRange(upright, Paper)) {
        // Named as the driver names it where it offers that very size.
        choice.Sheet = ExactPage(upright);
        for (const QPageSize &size : Paper.Offered) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            if (std::abs(mm.width() - upright.width()) <= kLengthSlackMm
                && std::abs(mm.height() - upright.height()) <= kLengthSlackMm) {
                choice.Sheet = size;
                break;
            }
        }
        // OwnPage means the sheet is the page's own size, which lets SetUpPrinterPage keep the
        // report's layout as it is.
        choice.OwnPage = true;
        return choice;
    }
    // These point into Paper.Offered, which does not change while the function runs. The shortest
    // is the smallest sheet that holds the whole page; the longest is the fallback when none does,
    // as it needs the fewest cuts.
    const QPageSize *shortest = nullptr;
    const QPageSize *longest = nullptr;
    for (const QPageSize &size : Paper.Offered) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        if (!size.isValid() || std::abs(mm.width() - upright.width()) > kSameWidthMm)
            continue;
        if (mm.height() + kLengthSlackMm >= upright.height()
            && (!shortest || mm.height() < shortest->size(QPageSize::Millimeter).height()))
            shortest = &size;
        if (!longest || mm.height() > longest->size(QPageSize::Millimeter).height())
            longest = &size;
    }
    if (shortest || longest) {
        choice.Sheet = shortest ? *shortest : *longest;
        // A sheet of the right width but longer than the page, or too short for it, is not the
        // page's own, so the layout must be given this sheet's size.
        choice.OwnPage = shortest && std::abs(choice.Sheet.size(QPageSize::Millimeter).height() - upright.height())
                                         <= kLengthSlackMm;
        return choice;
    }
    // No sheet of the page's width: the printer's own, the page laid on it upright.
    choice.Landscape = false;
    // The order is the printer's default, then the first sheet it offers, then A4 when it tells
    // nothing. The page may be wider than this sheet, in which case TSheetPlan::For scales it
    // down.
    choice.Sheet = Paper.Default.isValid() ? Paper.Default
                   : !Paper.Offered.isEmpty() ? Paper.Offered.first()
                                              : QPageSize(QPageSize::A4);
    return choice;
}

// A page 210 mm wide on an 80 mm sheet gets the scale 80 / 210 = 0.38, while one of 80.6 mm on the
// same sheet is left alone. An invalid page size, as StartJob passes without a report, is never
// wider than the sheet and is not scaled.
TSheetPlan TSheetPlan::For(const QSizeF &PageMm, const QSizeF &SheetMm)
{
    TSheetPlan plan;
    plan.PageMm = PageMm;
    plan.SheetMm = SheetMm;
    // Only a page wider than its sheet is drawn smaller, to the sheet's width: never cropped.
    // One as wide as the sheet (within a millimetre, as sizes in whole points are) keeps its scale.
    if (PageMm.width() > SheetMm.width() + kSameWidthMm && PageMm.width() > 0)
        plan.Scale = SheetMm.width() / PageMm.width();
    return plan;
}

// Returns the top of each piece of the page, beginning with 0; a piece ends where the next one
// starts. A 300 mm page on 100 mm sheets with a line from 95 to 105 gives 0, 95, 195, 295: the
// first cut backs up from 100 to 95, and the later ones count from there. A line that starts at
// the top of a piece and is longer than the sheet is cut through, since no earlier cut could save
// it.
QList<double> SheetCuts(double PageLengthMm, double SheetLengthMm, const QList<QPair<double, double>> &Lines)
{
    constexpr double eps = 0.01;
    QList<double> cuts{0};
    // A sheet without a usable length cannot advance the loop below, so the page stays in one
    // piece.
    if (SheetLengthMm <= eps)
        return cuts;
    double top = 0;
    while (PageLengthMm - top > SheetLengthMm + eps) {
        double cut = top + SheetLengthMm;
        // Back up to the top of any line the cut would go through, until none is.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto &[lineTop, lineBottom] : Lines)
                if (lineTop > top + eps && lineTop < cut - eps && lineBottom > cut + eps) {
                    cut = lineTop;
                    moved = true;
                }
        }
        cuts.append(cut);
        top = cut;
    }
    return cuts;
}

TSheetPlan SetUpPrinterPage(QPrinter &printer, const TVReportBase *report, const TPrinterPaper &paper)
{
    const QPageLayout own = ReportPageLayout(report, paper.Default.isValid() ? paper.Default : QPageSize(QPageSize::A4));
    // The page is measured from its layout, whose custom sizes are rounded to whole points: 80 mm
    // becomes 227 points, or 80.08 mm. The tolerances in ChooseSheet exist for such differences.
    const QSizeF pageMm = own.fullRect(QPageLayout::Millimeter).size();
    const TSheetChoice choice = ChooseSheet(pageMm, paper);
    QPageLayout layout = own;
    // The report's layout is kept when the chosen sheet is equivalent to it; otherwise only the
    // size and orientation change. In that case the sheet is upright and Landscape says whether to
    // turn it.
    if (!choice.OwnPage || !own.pageSize().isEquivalentTo(choice.Sheet)) {
        layout.setPageSize(choice.Sheet);
        layout.setOrientation(choice.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    printer.setPageLayout(layout);
    // What the printer really has: a refused size leaves it on another, and the drawing goes
    // by that one.
    return TSheetPlan::For(pageMm, printer.pageLayout().fullRect(QPageLayout::Millimeter).size());
}

// ---------------------------------------------------------------------------------------

TPrinterSource &PrinterSource()
{
    // One set of hooks serves the whole program and is built at first use.
    static TPrinterSource source;
    return source;
}

namespace {

// A hook may return null, so callers test the pointer before using it.
std::unique_ptr<QPrinter> MakeNamedPrinter(const QString &name)
{
    if (PrinterSource().MakePrinter)
        return PrinterSource().MakePrinter(name);
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}

// A connection to the print service the system's print client is set to (CUPS_SERVER, the
// client settings, else the local scheduler); closed when it goes.
class TPrintService {
public:
    // Blocks for up to 5000 ms while connecting. A failed connection leaves FHttp null, which
    // callers read as the service being unreachable.
    TPrintService()
        : FHttp(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr))
    {
    }
    ~TPrintService()
    {
        if (FHttp)
            httpClose(FHttp);
    }
    // A copy would close the same connection a second time.
    TPrintService(const TPrintService &) = delete;
    TPrintService &operator=(const TPrintService &) = delete;
    http_t *Http() const { return FHttp; }

private:
    http_t *FHttp;
};

// The queue's state as the print service reports it.
struct TQueueState {
    // Stays false when the service gives no usable answer. The other fields then keep their
    // defaults, so StartJob does not refuse a job merely because the state is unknown.
    bool Known = false;
    bool Stopped = false;   // printer-state 5: jobs wait in the queue
    bool Accepting = true;  // printer-is-accepting-jobs
    QString Reasons;        // printer-state-message, else printer-state-reasons
};

// Asks for four attributes in one request and waits for the answer. An attribute absent from the
// reply leaves its field at the default.
TQueueState AskQueue(http_t *http, const QString &name)
{
    TQueueState state;
    if (!http || name.isEmpty())
        return state;
    // A printer's URI; the service answers for a class of printers by that name too.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.toUtf8().constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message",
                                         "printer-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
    // cupsDoRequest frees the request itself, so only the response is deleted below.
    ipp_t *response = cupsDoRequest(http, request, "/");
    if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        state.Known = true;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.Stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.Accepting = ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.Reasons = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
        // The keyword is used only when there is no readable message. The value "none" is dropped,
        // leaving Reasons empty so that StartJob puts in its own wording.
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD);
            a && state.Reasons.isEmpty()) {
            const QString reason = QString::fromUtf8(ippGetString(a, 0, nullptr));
            if (reason != QLatin1String("none"))
                state.Reasons = reason;
        }
    }
    ippDelete(response);
    return state;
}

// Returns the IPP job state, or 0 when the service does not tell. As 0 is no IPP state, SendJob
// takes it as neither cancelled nor aborted.
int JobState(http_t *http, int jobId)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/jobs/%d", jobId);
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t *response = cupsDoRequest(http, request, "/");
    int state = 0;
    if (ipp_attribute_t *a = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr)
        state = ippGetInteger(a, 0);
    ippDelete(response);
    return state;
}

} // namespace

bool TPrinterHelper::PrintServiceReachable()
{
    if (PrinterSource().ServiceReachable)
        return PrinterSource().ServiceReachable();
    // The temporary connection lasts until the end of this statement, so it is closed again before
    // the caller has the answer.
    return TPrintService().Http() != nullptr;
}

// True only when the service reports the queue stopped. An unreachable service or an unknown queue
// also gives false, so false is no proof that the queue is running.
bool TPrinterHelper::QueueHeld(const QString &name)
{
    if (PrinterSource().QueueHeld)
        return PrinterSource().QueueHeld(name);
    if (name.isEmpty())
        return false;
    const TPrintService service;
    return AskQueue(service.Http(), name).Stopped;
}

QStringList TPrinterHelper::PrinterList()
{
    if (PrinterSource().PrinterList)
        return PrinterSource().PrinterList();
    return QPrinterInfo::availablePrinterNames();
}

QString TPrinterHelper::WindowsGetDefaultPrinter()
{
    if (PrinterSource().DefaultPrinter)
        return PrinterSource().DefaultPrinter();
    return QPrinterInfo::defaultPrinterName();
}

// Changes the remembered name only; the open printer object and its resolution stay as they were
// until SelectPrinter is called.
QString TPrinterHelper::GetDefaultPrinter()
{
    FPrinterName = WindowsGetDefaultPrinter();
    return FPrinterName;
}

// Asks a temporary printer object, so the selected printer is not disturbed. x and y hold usable
// values only when the result is true.
bool TPrinterHelper::WindowsGetPrinterDPI(const QString &name, int &x, int &y) const
{
    if (name.isEmpty() || !PrinterList().contains(name))
        return false;
    std::unique_ptr<QPrinter> probe = MakeNamedPrinter(name);
    if (!probe)
        return false;
    x = probe->logicalDpiX();
    y = probe->logicalDpiY();
    return x >= 1 && y >= 1;
}

// Falls back to the default printer when none is named, and stores the resolution only after a
// successful answer.
bool TPrinterHelper::GetPrinterDPI(int &x, int &y)
{
    QString name = FPrinterName.isEmpty() ? WindowsGetDefaultPrinter() : FPrinterName;
    if (name.isEmpty() || !WindowsGetPrinterDPI(name, x, y))
        return false;
    FdpiX = x;
    FdpiY = y;
    return true;
}

// The margins are the distance in device pixels from the sheet's corner to the corner of the
// paintable area. With a layout in full-page mode the two rectangles coincide and both results are
// 0.
bool TPrinterHelper::WindowsGetPhysicalMargins(int &x, int &y) const
{
    if (FPrinterName.isEmpty() || !FPrinter)
        return false;
    const QPageLayout layout = FPrinter->pageLayout();
    const int res = FPrinter->resolution();
    const QRect full = layout.fullRectPixels(res);
    const QRect paint = layout.paintRectPixels(res);
    x = paint.left() - full.left();
    y = paint.top() - full.top();
    return true;
}

// A name that is not listed leaves the current selection as it was. Name and resolution are taken
// over only after the new printer object has proved valid.
bool TPrinterHelper::SelectPrinter(const QString &name)
{
    const QStringList printers = PrinterList();
    if (printers.isEmpty() || !printers.contains(name))
        return false;
    FPrinter = MakeNamedPrinter(name);
    if (!FPrinter || !FPrinter->isValid()) {
        FPrinter.reset();
        return false;
    }
    FPrinterName = name;
    FdpiX = FPrinter->logicalDpiX();
    FdpiY = FPrinter->logicalDpiY();
    return true;
}

// The range codes are the same going in and coming out: 0 for all pages, 1 for the selection or
// current page, 2 for a page range. The result is -1 when no printer is selected or the dialog is
// cancelled, and the caller's page numbers and copies are then unchanged. Note that maxPage comes
// before minPage.
int TPrinterHelper::ShowPrintDialog(int &fromPage, int &toPage, int range, int maxPage, int minPage, int &copies)
{
    if (!FPrinter)
        return -1;
    FPrinter->setPrintRange(range == 1 ? QPrinter::Selection : range == 2 ? QPrinter::PageRange : QPrinter::AllPages);
    FPrinter->setFromTo(fromPage, toPage);
    FPrinter->setCopyCount(std::max(1, copies));
    QPrintDialog dialog(FPrinter.get());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection
                      | QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(minPage, maxPage);
    dialog.setFromTo(fromPage, toPage);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    fromPage = FPrinter->fromPage();
    toPage = FPrinter->toPage();
    copies = FPrinter->copyCount();
    // The user can pick another printer in the dialog. Only the name is followed here, and Render
    // then calls GetPrinterSettings to load that printer's resolution.
    if (FPrinter->printerName() != FPrinterName)
        FPrinterName = FPrinter->printerName();
    switch (FPrinter->printRange()) {
    case QPrinter::Selection:
    case QPrinter::CurrentPage: return 1;
    case QPrinter::PageRange: return 2;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------

TVR_PrinterRenderer::TVR_PrinterRenderer() { GetPrinterSettings(QString()); }

// The painter is ended here, before the printer objects it may be painting on are destroyed with
// the members.
TVR_PrinterRenderer::~TVR_PrinterRenderer()
{
    FRenderCanvas.reset();
    if (FPainter.isActive())
        FPainter.end();
}

QString TVR_PrinterRenderer::GetDefaultPrinter() { return FPrinterHelper.GetDefaultPrinter(); }

void TVR_PrinterRenderer::RaisePrinterOffline(const QString &name) const
{
    throw EPrinterError(QStringLiteral("Printer [%1] may be offline").arg(name), name);
}

// PrinterErrorText tells the cases apart by these fields: ServiceDown for the print service, an
// empty Printer for a computer without printers, and otherwise the printer that could not be used.
EPrinterError::EPrinterError(const QString &Text, const QString &Printer, bool ServiceDown)
    : std::runtime_error(Text.toStdString()), FPrinter(Printer), FServiceDown(ServiceDown)
{
}

EPrintJobRefused::EPrintJobRefused(const QString &Printer, const QString &Reason)
    : EPrinterError(QStringLiteral("The print queue %1 did not take the job: %2").arg(Printer, Reason), Printer),
      FReason(Reason)
{
}

bool IsPrintServiceDown(const std::exception &E)
{
    const auto *p = dynamic_cast<const EPrinterError *>(&E);
    return p && p->ServiceDown();
}

// The tests run from the most specific case to the most general. An exception that is not an
// EPrinterError keeps its own text.
QString PrinterErrorText(const std::exception &E)
{
    const auto *p = dynamic_cast<const EPrinterError *>(&E);
    if (!p)
        return QString::fromUtf8(E.what());
    if (p->ServiceDown())
        return masterdata::GText(QStringLiteral("MsgPrintServiceDown"),
                                 QStringLiteral("The print service of this computer (CUPS) cannot be reached, so "
                                                "nothing was printed; the printers themselves may be fine. Start the "
                                                "print service (or ask whoever looks after this computer)."),
                                 QStringLiteral("لا يمكن الوصول إلى خدمة الطباعة في هذا الجهاز (CUPS)، فلم يُطبع شيء؛ "
                                                "وقد تكون الطابعات نفسها سليمة. شغّل خدمة الطباعة (أو اطلب ذلك ممن "
                                                "يتولى هذا الجهاز)."));
    // A refused job is an EPrinterError with a printer name too, so without this test it would be
    // reported as an offline printer. Both values go in with one arg call, so a "%2" inside a
    // printer's name is not filled in.
    if (const auto *refused = dynamic_cast<const EPrintJobRefused *>(p))
        return masterdata::GText(QStringLiteral("MsgPrintJobRefused"),
                                 QStringLiteral("The print queue \"%1\" did not take the job (%2), so nothing was "
                                                "printed. The document is saved: to print it, bring it back with Last "
                                                "(or open it) and press F8."),
                                 QStringLiteral("لم تقبل قائمة الطباعة \"%1\" المهمة (%2)، فلم يُطبع شيء. تم حفظ "
                                                "المستند: لطباعته اعرضه بزر الأخير (أو افتحه) واضغط F8."))
            .arg(refused->Printer(), refused->Reason());
    if (p->Printer().isEmpty())
        return masterdata::GText(QStringLiteral("MsgNoPrinters"),
                                 QStringLiteral("No printer is set up on this computer. Add one in the system's "
                                                "printer settings, or export the document to PDF from its preview."),
                                 QStringLiteral("لا توجد طابعة معرفة على هذا الجهاز. أضف طابعة من إعدادات الطابعات "
                                                "في النظام، أو صدّر المستند إلى PDF من نافذة المعاينة."));
    return masterdata::GText(QStringLiteral("MsgPrinterOffline"),
                             QStringLiteral("The printer \"%1\" cannot be reached: it may be off or offline."),
                             QStringLiteral("لا يمكن الوصول إلى الطابعة \"%1\": قد تكون مطفأة أو غير متصلة."))
        .arg(p->Printer());
}

// A notice, not an error: the service already has the job, and printing again would add a second
// one to the queue.
QString QueueHeldText(const QString &Printer)
{
    return masterdata::GText(QStringLiteral("MsgPrintQueueHeld"),
                             QStringLiteral("The job went to the printer \"%1\", whose queue the system reports "
                                            "paused or stopped: it waits there and prints once the queue is resumed "
                                            "in the system's printer settings."),
                             QStringLiteral("أُرسلت المهمة إلى الطابعة \"%1\"، وقائمة انتظارها موقوفة حسب النظام: "
                                            "ستبقى فيها وتُطبع عند استئناف القائمة من إعدادات الطابعات في النظام."))
        .arg(Printer);
}

// Selects the named printer, or the default one for an empty name, and copies its name and
// resolution into the renderer. It throws EPrinterError when that fails, and as the constructor
// calls it, creating a printer renderer can throw as well.
void TVR_PrinterRenderer::GetPrinterSettings(const QString &name)
{
    // A machine without any printer says so plainly instead of naming an empty printer;
    // a print service that does not answer lists none either, and is named instead.
    if (TPrinterHelper::PrinterList().isEmpty()) {
        if (!TPrinterHelper::PrintServiceReachable())
            throw EPrinterError(QStringLiteral("Print service unreachable"), QString(), true);
        throw EPrinterError(QStringLiteral("No printers"), QString());
    }
    const QString wanted = name.isEmpty() ? TPrinterHelper::WindowsGetDefaultPrinter() : name;
    if (!FPrinterHelper.SelectPrinter(wanted))
        RaisePrinterOffline(wanted);
    FPrinterName = FPrinterHelper.PrinterName();
    // Millimetres are converted to pixels with these values, so they must match the device that is
    // painted on; StartJob gives the job's PDF the same resolution.
    SetDpiX(FPrinterHelper.DpiX());
    SetDpiY(FPrinterHelper.DpiY());
}

// A failure is swallowed and FPrinterName keeps its previous value, so a caller that needs to know
// must compare the names afterwards.
void TVR_PrinterRenderer::SetPrinterName(const QString &name)
{
    const QString previous = FPrinterName;
    try {
        GetPrinterSettings(name);
    } catch (const std::exception &) {
        if (!previous.isEmpty() && previous != FPrinterHelper.PrinterName())
            FPrinterHelper.SelectPrinter(previous);
        FPrinterName = previous;
    }
}

// 100 pixels at 600 dpi are 4.23 mm and give 4; an unknown resolution gives 0.
int TVR_PrinterRenderer::PixelsToWholeMm(int pixels, int dpi)
{
    return dpi > 0 ? static_cast<int>(std::lround(pixels * 25.4 / dpi)) : 0;
}

// Without a selected printer, 10 mm is assumed on both sides.
void TVR_PrinterRenderer::GetActualMargins(double &x, double &y) const
{
    int px = 0, py = 0;
    if (!FPrinterHelper.GetPhysicalMargins(px, py)) {
        x = y = 10;
        return;
    }
    x = PixelsToWholeMm(px, FPrinterHelper.DpiX());
    y = PixelsToWholeMm(py, FPrinterHelper.DpiY());
}

void TVR_PrinterRenderer::BeginDoc()
{
    TVR_VlcCanvasRenderer::BeginDoc();
    // Cleared before StartJob can throw, so that after a failure nobody reads the number, state or
    // sheet count of the previous job.
    FJobId = FJobState = 0;
    FSheets = 0;
    DropJob();
    try {
        StartJob();
    } catch (...) {
        // Nothing is being drawn: the next print starts afresh.
        DropJob();
        FRendering = false;
        throw;
    }
}

// Sets up where the pages are drawn. A printer in native format gets a temporary PDF that SendJob
// later passes to CUPS; one with another output format is painted on directly. The service and its
// queue are checked first, so a job that cannot be taken fails before a page is drawn.
void TVR_PrinterRenderer::StartJob()
{
    QPrinter *printer = FPrinterHelper.Printer();
    if (!printer)
        RaisePrinterOffline(FPrinterName);
    QPrinter *target = printer;
    TPrinterPaper paper = PrinterSource().Paper ? PrinterSource().Paper(FPrinterName) : TPrinterPaper::AnySize();
    if (printer->outputFormat() == QPrinter::NativeFormat) {
        const TPrintService service;
        if (!service.Http())
            throw EPrinterError(QStringLiteral("Print service unreachable"), FPrinterName, true);
        const TQueueState queue = AskQueue(service.Http(), FPrinterName);
        if (queue.Known && !queue.Accepting)
            throw EPrintJobRefused(FPrinterName, queue.Reasons.isEmpty() ? QStringLiteral("not accepting jobs")
                                                                         : queue.Reasons);
        // The real queue's sizes replace the hook's or the unlimited ones, since this job has to
        // fit paper the driver knows.
        paper = TPrinterPaper::Of(QPrinterInfo(*printer));
        // The folder must last until the file has been sent; FJobDir owns it and removes it
        // together with the file.
        FJobDir = std::make_unique<QTemporaryDir>();
        if (!FJobDir->isValid())
            throw std::runtime_error("No folder for the print job's file");
        FJobPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FJobPrinter->setOutputFormat(QPrinter::PdfFormat);
        FJobPrinter->setOutputFileName(FJobDir->filePath(QStringLiteral("job.pdf")));
        // Positions are computed in the renderer's pixels, so the PDF must have the same
        // resolution for a millimetre to stay a millimetre.
        FJobPrinter->setResolution(GetDpiX());
        FJobPrinter->setCreator(QStringLiteral("Dukanor"));
        target = FJobPrinter.get();
    }
    if (FReport) {
        // The copies below are set on the selected printer and not on the PDF: SendJob reads them
        // there and has the print service repeat the file.
        target->setDocName(FReport->GetDocumentName());
        // A repeatable report repeats its pages itself.
        printer->setCopyCount(FReport->GetRepeatable() ? 1 : FReport->GetPaperCopies());
        FPlan = SetUpPrinterPage(*target, FReport, paper);
    } else {
        FPlan = TSheetPlan::For(QSizeF(), target->pageLayout().fullRect(QPageLayout::Millimeter).size());
    }
    // The print service is told the sheet by the driver's name for it, or by its size.
    const TSheetChoice chosen = ChooseSheet(FPlan.PageMm, paper);
    const QSizeF sheet = chosen.Sheet.size(QPageSize::Millimeter);
    FMedia = chosen.Sheet.key();
    // Custom sizes are written in one fixed form with a single decimal, so 80.08 x 200.03 mm
    // becomes "Custom.80.1x200.0mm". QString::number uses a decimal point in any locale.
    if (FMedia.isEmpty() || FMedia.startsWith(QLatin1String("Custom.")))
        FMedia = QStringLiteral("Custom.%1x%2mm").arg(QString::number(sheet.width(), 'f', 1),
                                                      QString::number(sheet.height(), 'f', 1));
    // Beginning to paint also opens the first sheet, which is why StartPage asks for a new one
    // only from the second on.
    if (!FPainter.begin(target))
        RaisePrinterOffline(FPrinterName);
}

void TVR_PrinterRenderer::StartPage()
{
    // The measuring pass must not count or feed a sheet.
    if (FMeasuring)
        return;
    QPrinter *target = FJobPrinter ? FJobPrinter.get() : FPrinterHelper.Printer();
    // Every page (or part of a page) after the first of this job starts a new sheet.
    if (FSheets++ > 0 && target)
        target->newPage();
    // The painter keeps its transform and clip from one sheet to the next, so those of the
    // previous piece are removed first.
    FPainter.resetTransform();
    FPainter.setClipping(false);
    if (FPlan.Scale < 1)
        FPainter.scale(FPlan.Scale, FPlan.Scale);
    // The scale is already set, so the shift and the clip are in unscaled page pixels. A piece
    // that starts at 95 mm is moved up by 95 mm, and the clip hides what lies above and below it.
    // The width is at least 1 mm because the page size is invalid without a report.
    if (FSlicing) {
        const int top = Mm_ToPix_y(FSliceTop);
        FPainter.translate(0, -top);
        FPainter.setClipRect(QRect(0, top, Mm_ToPix_X(std::max(FPlan.PageMm.width(), 1.0)) + 1,
                                   Mm_ToPix_y(FSliceBottom) - top));
    }
}

// A page that fits its sheet is drawn directly. A longer one is drawn once to measure its lines,
// cut with SheetCuts, and then drawn again for each piece, with DoRenderField leaving out the
// fields that belong elsewhere.
void TVR_PrinterRenderer::DoRenderPage(int page)
{
    if (!FPlan.Continues()) {
        TVR_VlcCanvasRenderer::DoRenderPage(page);
        return;
    }
    // Where the page's lines lie, measured by drawing it once where nothing prints.
    QImage scratch(1, 1, QImage::Format_RGB32);
    // One pixel is enough as nothing drawn is kept, but the resolution must be the printer's, or
    // text would measure differently from how it prints.
    scratch.setDotsPerMeterX(static_cast<int>(std::lround(GetDpiX() / 0.0254)));
    scratch.setDotsPerMeterY(static_cast<int>(std::lround(GetDpiY() / 0.0254)));
    {
        QPainter measure(&scratch);
        std::unique_ptr<TVR_Canvas> canvas = std::move(FRenderCanvas);
        FRenderCanvas = std::make_unique<TVR_PainterCanvas>(&measure, this);
        FMeasuring = true;
        FLines.clear();
        FFieldHeights.clear();
        // Puts the real canvas back even when drawing throws. Declared last, it is destroyed
        // first, so the measuring canvas is gone before the painter it draws on.
        struct PutBack {
            TVR_PrinterRenderer *r;
            std::unique_ptr<TVR_Canvas> &slot, &saved;
            ~PutBack()
            {
                r->FMeasuring = false;
                slot = std::move(saved);
            }
        } putBack{this, FRenderCanvas, canvas};
        TVR_VlcCanvasRenderer::DoRenderPage(page);
    }
    const QList<double> cuts = SheetCuts(FPlan.PageMm.height(), FPlan.SheetLengthMm(), FLines);
    // Clears FSlicing on any way out, so an exception cannot leave the next page being cut by old
    // bounds.
    struct EndSlicing {
        bool &slicing;
        ~EndSlicing() { slicing = false; }
    } endSlicing{FSlicing};
    // Each piece is a full drawing of the page limited to its bounds. With cuts 0, 95, 195, 295
    // and a page of 300 mm, the last piece runs from 295 to 301; the extra millimetre keeps a line
    // at the very end. The first piece is printed even if it has no lines, so a page gives at
    // least one sheet.
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        FSlicing = true;
        FSliceTop = cuts[i];
        FSliceBottom = i + 1 < cuts.size() ? cuts[i + 1] : FPlan.PageMm.height() + 1;
        // A length of the page with no line on it (the rest of a roll's page the lines did
        // not fill) is not fed as a blank sheet.
        if (i > 0 && std::none_of(FLines.cbegin(), FLines.cend(), [this](const QPair<double, double> &l) {
                return l.first >= FSliceTop - 0.01 && l.first < FSliceBottom - 0.01;
            }))
            continue;
        // Counting restarts so that the nth field of this drawing finds the nth measured height.
        // This relies on the fields coming in the same order in each drawing.
        FFieldNo = 0;
        TVR_VlcCanvasRenderer::DoRenderPage(page);
    }
}

double TVR_PrinterRenderer::DoRenderField(TVR_Field *field, const TVR_Rect &rect)
{
    if (FMeasuring) {
        const double h = TVR_VlcCanvasRenderer::DoRenderField(field, rect);
        // A field may be drawn taller than its box: one at 10-15 mm that returns a height of 8 is
        // recorded as 10-18, so that no cut goes through the part that grew.
        FLines.append({rect.Top, std::max(rect.Bottom, rect.Top + h)});
        FFieldHeights.append(h);
        return h;
    }
    if (FSlicing) {
        // Fields that are left out are counted too, or the index would no longer match
        // FFieldHeights. Returning their measured height keeps what follows in the same place on
        // each sheet.
        const qsizetype n = FFieldNo++;
        // A line belongs to the sheet its top is on; the others of the page are left out of
        // this sheet altogether (not just clipped), keeping the same heights as measured.
        if (rect.Top < FSliceTop - 0.01 || rect.Top >= FSliceBottom - 0.01)
            return n < FFieldHeights.size() ? FFieldHeights[n] : rect.Bottom - rect.Top;
    }
    return TVR_VlcCanvasRenderer::DoRenderField(field, rect);
}

// The printer goes before the folder that holds its output file. With no job under way this does
// nothing.
void TVR_PrinterRenderer::DropJob()
{
    FJobPrinter.reset();
    FJobDir.reset();
}

// Needs a job printer whose painter has been ended, which EndDoc sees to. Throws when the service
// is gone or refuses the job; otherwise FJobId and FJobState describe the job taken.
void TVR_PrinterRenderer::SendJob()
{
    const QString file = FJobPrinter->outputFileName();
    // The path was read just before, as it goes with the printer object. Releasing the printer
    // first makes sure it no longer holds the file when CUPS reads it.
    FJobPrinter.reset();
    const TPrintService service;
    if (!service.Http())
        throw EPrinterError(QStringLiteral("Print service unreachable"), FPrinterName, true);
    QPrinter *printer = FPrinterHelper.Printer();
    const int copies = std::max(1, printer ? printer->copyCount() : 1);
    cups_option_t *options = nullptr;
    int count = 0;
    // cupsAddOption copies the strings, so the temporary byte arrays may go at the end of the
    // statement; the list itself is freed after the call.
    if (!FMedia.isEmpty())
        count = cupsAddOption("media", FMedia.toUtf8().constData(), count, &options);
    count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
    // The title set for the job wins over the report's document name; if both are empty, a fixed
    // title is sent.
    const QByteArray title = (FDocTitle.isEmpty() && FReport ? FReport->GetDocumentName() : FDocTitle).toUtf8();
    const int id = cupsPrintFile2(service.Http(), FPrinterName.toUtf8().constData(), QFile::encodeName(file).constData(),
                                  title.isEmpty() ? "Dukanor" : title.constData(), count, options);
    cupsFreeOptions(count, options);
    // CUPS returns 0 instead of a job number on failure, and its last error text becomes the
    // reason shown to the user.
    if (id <= 0)
        throw EPrintJobRefused(FPrinterName, QString::fromUtf8(cupsLastErrorString()));
    FJobId = id;
    // A job can be accepted and then dropped at once, so its state is asked for on the same
    // connection. Only cancelled and aborted count as refused; a job that is waiting or held
    // passes.
    FJobState = JobState(service.Http(), id);
    if (FJobState == IPP_JSTATE_CANCELED || FJobState == IPP_JSTATE_ABORTED)
        throw EPrintJobRefused(FPrinterName, FJobState == IPP_JSTATE_CANCELED ? QStringLiteral("job cancelled")
                                                                                : QStringLiteral("job aborted"));
}

// The painter is ended first because that completes the PDF. A document without sheets is not
// sent, and the base class is told of the end even when sending fails, before the exception goes
// on to the caller.
void TVR_PrinterRenderer::EndDoc()
{
    if (FPainter.isActive())
        FPainter.end();
    if (FJobPrinter) {
        // Not counted as printed unless the print service took the job.
        try {
            if (FSheets > 0)
                SendJob();
        } catch (...) {
            FSheets = 0;
            DropJob();
            TVR_VlcCanvasRenderer::EndDoc();
            throw;
        }
        DropJob();
    }
    TVR_VlcCanvasRenderer::EndDoc();
}

// The device is aborted while the painter is still active, and the sheet count returns to 0. A
// job's unfinished PDF is deleted without reaching the print service.
void TVR_PrinterRenderer::AbortDoc()
{
    QPrinter *target = FJobPrinter ? FJobPrinter.get() : FPrinterHelper.Printer();
    if (target && FPainter.isActive()) {
        target->abort();
        FPainter.end();
    }
    FSheets = 0;
    DropJob();
    TVR_VlcCanvasRenderer::AbortDoc();
}

// Prints through the dialog, which opens set to the current page. The sheet count is cleared
// before the checks, so a cancelled dialog does not leave the count of an earlier print.
void TVR_PrinterRenderer::Render()
{
    FSheets = 0;
    if (!FReport || !CanPrint() || GetRendering())
        return;
    int page = std::max(1, FReport->GetPageNo());
    int from = page, to = page;
    int copies = FReport->GetPaperCopies();
    const int range = FPrinterHelper.ShowPrintDialog(from, to, 1, FReport->GetPagesCount(), 1, copies);
    if (range < 0)
        return;
    // This creates a new printer object for the name chosen, which loses the dialog's settings.
    // The copies are therefore stored in the report, where StartJob reads them.
    GetPrinterSettings(FPrinterHelper.PrinterName());
    FReport->SetPaperCopies(copies);
    if (range == 0)
        RenderPages(1, FReport->GetPagesCount());
    else if (range == 1)
        RenderPages(page, page);
    else
        RenderPages(from, to);
}

// Prints the whole report without a dialog, unless no printer is selected, when it goes through
// Render. It does nothing without a report or a printer, or while a document is being drawn.
void TVR_PrinterRenderer::Print()
{
    FSheets = 0;
    if (!FReport || TPrinterHelper::PrinterList().isEmpty() || GetRendering())
        return;
    if (!FPrinterHelper.Printer()) {
        Render();
        return;
    }
    const QStringList printers = TPrinterHelper::PrinterList();
    // With a single printer on the computer that one is used, whatever name was set before.
    const QString name = printers.size() == 1 ? printers.first() : FPrinterName;
    GetPrinterSettings(name);
    if (QPrinter *printer = FPrinterHelper.Printer()) {
        printer->setCopyCount(FCopies > 0 ? FCopies : FReport->GetPaperCopies());
        printer->setDocName(FDocTitle);
    }
    RenderPages(1, FReport->GetPagesCount());
}

// ---------------------------------------------------------------------------------------

TVR_PdfRenderer::TVR_PdfRenderer()
{
    // The same 96 dpi is set on the PDF writer in CreatePDFDocument; the two must agree for
    // positions to come out right.
    FdpiX = FdpiY = 96;
    FZoomFactor = 100;
}

TVR_PdfRenderer::~TVR_PdfRenderer()
{
    FRenderCanvas.reset();
    if (FPainter.isActive())
        FPainter.end();
}

// An A4 page of 210 x 297 mm is 595.28 x 841.89 points and gives 595 x 842.
int TVR_PdfRenderer::MmToPoint(double mm) { return static_cast<int>(std::lround(mm * 72 / 25.4)); }

// Goes from user to used: the painter draws on the writer, and the writer writes to the buffer.
// The bytes in FOutput stay.
void TVR_PdfRenderer::closeDocument()
{
    if (FPainter.isActive())
        FPainter.end();
    FPDFDocument.reset();
    FOutputStream.reset();
}

// Discards any document under way and starts an empty one that is written to FOutput in memory.
// The layout is set before the painter begins, because beginning opens the first page with it.
void TVR_PdfRenderer::CreatePDFDocument()
{
    closeDocument();
    FOutput.clear();
    FOutputStream = std::make_unique<QBuffer>(&FOutput);
    FOutputStream->open(QIODevice::WriteOnly);
    FPDFDocument = std::make_unique<QPdfWriter>(FOutputStream.get());
    // Qt writes compressed streams and embeds the fonts it uses; 1.6 is its version nearest 1.5.
    FPDFDocument->setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    FPDFDocument->setResolution(96);
    FPDFDocument->setPageLayout(ReportPageLayout(FReport, QPageSize(QPageSize::A4)));
    FPDFDocument->setTitle(FReport ? FReport->GetDocumentName() : QString());
    FPDFDocument->setCreator(QStringLiteral("Dukanor"));
    FdpiX = FdpiY = 96;
    FPagesStarted = 0;
    FPainter.begin(FPDFDocument.get());
    FPainter.setRenderHint(QPainter::TextAntialiasing);
}

// Starts a document when none is open, so drawing works without BeginDoc.
QPainter *TVR_PdfRenderer::GetCanvasObject()
{
    if (!FPainter.isActive())
        CreatePDFDocument();
    return &FPainter;
}

// Adds half a millimetre on the right and at the bottom, about 1.9 pixels at 96 dpi, so boxes in
// the PDF are slightly larger than in the other outputs. Left and top are unchanged.
QRect TVR_PdfRenderer::Mm_ToPix(const TVR_Rect &r) const
{
    return TVR_Renderer::Mm_ToPix(TVR_Rect{r.Left, r.Top, r.Right + 0.5, r.Bottom + 0.5});
}

void TVR_PdfRenderer::BeginDoc()
{
    TVR_VlcCanvasRenderer::BeginDoc();
    // Makes a new document even if GetCanvasObject has already opened one; whatever was drawn in
    // that one is dropped.
    CreatePDFDocument();
}

void TVR_PdfRenderer::StartPage()
{
    // The document starts with its first page; every later page of this document adds one.
    if (FPagesStarted++ > 0 && FPDFDocument)
        FPDFDocument->newPage();
}

void TVR_PdfRenderer::EndDoc()
{
    TVR_VlcCanvasRenderer::EndDoc();
    // The PDF is complete only after the painter and then the writer have finished. The buffer
    // goes as well before FOutput is replaced below, since it refers to that same byte array.
    if (FPainter.isActive())
        FPainter.end();
    FPDFDocument.reset();
    FOutputStream.reset();
    // Copying or searching the document's Arabic finds the letters as they were typed.
    FOutput = RestoreLogicalText(FOutput);
    // A failed save does not throw; callers have to look at FLastSaveOk. Without a file name it is
    // false, while the finished bytes are still in FOutput.
    FLastSaveOk = SaveToFile(FFileName);
}

void TVR_PdfRenderer::AbortDoc()
{
    closeDocument();
    TVR_VlcCanvasRenderer::AbortDoc();
}

bool TVR_PdfRenderer::SaveToFile(const QString &fileName)
{
    if (fileName.isEmpty() || FOutput.isEmpty())
        return false;
    // QSaveFile writes beside the target and replaces it only at commit, so returning early leaves
    // an existing file as it was.
    QSaveFile file(ChangeFileExt(fileName, QStringLiteral(".pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(FOutput) != FOutput.size())
        return false;
    return file.commit();
}

// ---------------------------------------------------------------------------------------

template <class T> static std::shared_ptr<T> attachRenderer(std::shared_ptr<T> r, bool attach, TVReportBase *report)
{
    // The renderer gets its report in either case. Only with attach does the report also receive
    // the shared pointer; otherwise the caller must hold it to keep the renderer alive.
    r->SetReport(report);
    if (attach && report)
        report->SetRenderEngine(r);
    return r;
}

std::shared_ptr<TVR_BitmapRenderer> CreateRender_Bitmap(bool attach, TVReportBase *report)
{
    return attachRenderer(std::make_shared<TVR_BitmapRenderer>(), attach, report);
}

// Throws EPrinterError when no printer can be selected, even before the report is looked at.
std::shared_ptr<TVR_PrinterRenderer> CreateRender_Printer(bool attach, TVReportBase *report)
{
    return attachRenderer(std::make_shared<TVR_PrinterRenderer>(), attach, report);
}

std::shared_ptr<TVR_PdfRenderer> CreateRender_Pdf(bool attach, TVReportBase *report)
{
    return attachRenderer(std::make_shared<TVR_PdfRenderer>(), attach, report);
}

// Sets the two factories through which other code obtains these renderers, so it has to run before
// the first report is printed or exported through them. Both create the renderer unattached.
void InstallDeviceRenderers()
{
    FCreateRender_Printer = [](TVReportBase *report) -> std::shared_ptr<TVR_Renderer> {
        // The user is told of the failure here, so a caller that receives null should stop without
        // a second message.
        try {
            auto printer = CreateRender_Printer(false, report);
            // The print dialog starts on the printer set for the report (a document's type);
            // one that cannot be reached leaves the default printer chosen.
            if (report && !report->GetPrinterName().isEmpty())
                printer->SetPrinterName(report->GetPrinterName());
            return printer;
        } catch (const std::exception &e) {
            MsgBox(PrinterErrorText(e), {msbOk}, msiError);
            return nullptr;
        }
    };
    // Creating this renderer touches no printer, so there is no failure to report here. The file
    // name is used only when EndDoc saves, and its extension then becomes ".pdf".
    FCreateRender_Pdf = [](TVReportBase *report, const QString &fileName) -> std::shared_ptr<TVR_Renderer> {
        auto pdf = CreateRender_Pdf(false, report);
        pdf->SetFileName(fileName);
        return pdf;
    };
}

} // namespace report
