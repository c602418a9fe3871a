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

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace report {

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

TVR_BitmapRenderer::~TVR_BitmapRenderer()
{
    FRenderCanvas.reset();
    if (FPainter.isActive())
        FPainter.end();
}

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
    FBitMap.setDotsPerMeterY(static_cast<int>(std::lround(GetDpiY() / 0.0254)));
    FBitMap.fill(Qt::white);
    FPainter.begin(&FBitMap);
    FPainter.setRenderHint(QPainter::TextAntialiasing);
}

QPainter *TVR_BitmapRenderer::GetCanvasObject()
{
    if (FBitMap.isNull() || !FPainter.isActive())
        SetBitmap();
    return &FPainter;
}

void TVR_BitmapRenderer::BeginDoc()
{
    SetBitmap();
    TVR_VlcCanvasRenderer::BeginDoc();
}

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

void TVR_BitmapRenderer::StartPage()
{
    if (!FPainter.isActive())
        SetBitmap();
    FPainter.fillRect(FBitMap.rect(), QBrush(Qt::white, Qt::SolidPattern));
}

void TVR_BitmapRenderer::EndPage() { CopyToWorkBitMap(); }

void TVR_BitmapRenderer::CopyToWorkBitMap()
{
    if (FWorkBitMap)
        *FWorkBitMap = FBitMap.copy();
}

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
    if (!named && w > 0 && h > 0)
        orientation = QPageLayout::Portrait;
    const TVR_Rect m = report ? report->Page()->GetMargins() : TVR_Rect{};
    QPageLayout layout(size, orientation, QMarginsF(m.Left, m.Top, m.Right, m.Bottom), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

void SetUpPrinterPage(QPrinter &printer, const TVReportBase *report)
{
    const QPageSize own = printer.pageLayout().pageSize();
    QPageLayout layout = ReportPageLayout(report, own);
    if (printer.setPageLayout(layout))
        return;
    layout.setPageSize(own);
    layout.setOrientation(report && report->GetOrientation() == vrpoLandscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    printer.setPageLayout(layout);
}

// ---------------------------------------------------------------------------------------

TPrinterSource &PrinterSource()
{
    static TPrinterSource source;
    return source;
}

namespace {

std::unique_ptr<QPrinter> MakeNamedPrinter(const QString &name)
{
    if (PrinterSource().MakePrinter)
        return PrinterSource().MakePrinter(name);
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}

bool AcceptsOnLocalSocket(const QByteArray &path)
{
    sockaddr_un a{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof(a.sun_path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof(a)) == 0;
    ::close(fd);
    return ok;
}

bool AcceptsOnPort(const QByteArray &host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo *ai = found; ai && !ok; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int err = 0;
            socklen_t len = sizeof(err);
            ok = ::poll(&p, 1, 2000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return ok;
}

// The print server the system's print client talks to: CUPS_SERVER, else the ServerName of
// the client settings; empty for the local scheduler.
QString ConfiguredPrintServer()
{
    const QString env = qEnvironmentVariable("CUPS_SERVER").trimmed();
    if (!env.isEmpty())
        return env;
    for (const QString &file : {QDir::homePath() + QStringLiteral("/.cups/client.conf"), QStringLiteral("/etc/cups/client.conf")}) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith(QLatin1String("ServerName"), Qt::CaseInsensitive)) {
                const QString name = line.mid(10).trimmed();
                if (!name.isEmpty())
                    return name;
            }
        }
    }
    return QString();
}

bool PrintServerAnswers()
{
    QString server = ConfiguredPrintServer();
    if (server.isEmpty()) {
        for (const char *socket : {"/run/cups/cups.sock", "/var/run/cups/cups.sock"})
            if (AcceptsOnLocalSocket(QByteArray(socket)))
                return true;
        server = QStringLiteral("localhost");
    }
    if (server.startsWith(QLatin1Char('/')))
        return AcceptsOnLocalSocket(QFile::encodeName(server));
    // "host", "host:port" or "host/version=1.1".
    server = server.section(QLatin1Char('/'), 0, 0);
    int port = 631;
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !server.endsWith(QLatin1Char(']'))) {
        bool ok = false;
        const int p = server.mid(colon + 1).toInt(&ok);
        if (ok && p > 0) {
            port = p;
            server.truncate(colon);
        }
    }
    server.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return AcceptsOnPort(server.toUtf8(), port);
}

} // namespace

bool TPrinterHelper::PrintServiceReachable()
{
    if (PrinterSource().ServiceReachable)
        return PrinterSource().ServiceReachable();
    return PrintServerAnswers();
}

bool TPrinterHelper::QueueHeld(const QString &name)
{
    if (PrinterSource().QueueHeld)
        return PrinterSource().QueueHeld(name);
    if (name.isEmpty())
        return false;
    // The print service reports a paused (disabled) queue as stopped.
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    return !info.isNull() && (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted);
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

QString TPrinterHelper::GetDefaultPrinter()
{
    FPrinterName = WindowsGetDefaultPrinter();
    return FPrinterName;
}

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

bool TPrinterHelper::GetPrinterDPI(int &x, int &y)
{
    QString name = FPrinterName.isEmpty() ? WindowsGetDefaultPrinter() : FPrinterName;
    if (name.isEmpty() || !WindowsGetPrinterDPI(name, x, y))
        return false;
    FdpiX = x;
    FdpiY = y;
    return true;
}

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

EPrinterError::EPrinterError(const QString &Text, const QString &Printer, bool ServiceDown)
    : std::runtime_error(Text.toStdString()), FPrinter(Printer), FServiceDown(ServiceDown)
{
}

bool IsPrintServiceDown(const std::exception &E)
{
    const auto *p = dynamic_cast<const EPrinterError *>(&E);
    return p && p->ServiceDown();
}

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
    SetDpiX(FPrinterHelper.DpiX());
    SetDpiY(FPrinterHelper.DpiY());
}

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

int TVR_PrinterRenderer::PixelsToWholeMm(int pixels, int dpi)
{
    return dpi > 0 ? static_cast<int>(std::lround(pixels * 25.4 / dpi)) : 0;
}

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
    QPrinter *printer = FPrinterHelper.Printer();
    if (!printer)
        RaisePrinterOffline(FPrinterName);
    if (FReport) {
        printer->setDocName(FReport->GetDocumentName());
        // A repeatable report repeats its pages itself.
        printer->setCopyCount(FReport->GetRepeatable() ? 1 : FReport->GetPaperCopies());
        SetUpPrinterPage(*printer, FReport);
    }
    FSheets = 0;
    if (!FPainter.begin(printer))
        RaisePrinterOffline(FPrinterName);
}

void TVR_PrinterRenderer::StartPage()
{
    // Every page after the first of this job starts a new sheet.
    if (FSheets++ > 0)
        if (QPrinter *printer = FPrinterHelper.Printer())
            printer->newPage();
}

void TVR_PrinterRenderer::EndDoc()
{
    if (FPainter.isActive())
        FPainter.end();
    TVR_VlcCanvasRenderer::EndDoc();
}

void TVR_PrinterRenderer::AbortDoc()
{
    if (QPrinter *printer = FPrinterHelper.Printer(); printer && FPainter.isActive()) {
        printer->abort();
        FPainter.end();
    }
    TVR_VlcCanvasRenderer::AbortDoc();
}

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
    GetPrinterSettings(FPrinterHelper.PrinterName());
    FReport->SetPaperCopies(copies);
    if (range == 0)
        RenderPages(1, FReport->GetPagesCount());
    else if (range == 1)
        RenderPages(page, page);
    else
        RenderPages(from, to);
}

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
    FdpiX = FdpiY = 96;
    FZoomFactor = 100;
}

TVR_PdfRenderer::~TVR_PdfRenderer()
{
    FRenderCanvas.reset();
    if (FPainter.isActive())
        FPainter.end();
}

int TVR_PdfRenderer::MmToPoint(double mm) { return static_cast<int>(std::lround(mm * 72 / 25.4)); }

void TVR_PdfRenderer::closeDocument()
{
    if (FPainter.isActive())
        FPainter.end();
    FPDFDocument.reset();
    FOutputStream.reset();
}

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

QPainter *TVR_PdfRenderer::GetCanvasObject()
{
    if (!FPainter.isActive())
        CreatePDFDocument();
    return &FPainter;
}

QRect TVR_PdfRenderer::Mm_ToPix(const TVR_Rect &r) const
{
    return TVR_Renderer::Mm_ToPix(TVR_Rect{r.Left, r.Top, r.Right + 0.5, r.Bottom + 0.5});
}

void TVR_PdfRenderer::BeginDoc()
{
    TVR_VlcCanvasRenderer::BeginDoc();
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
    if (FPainter.isActive())
        FPainter.end();
    FPDFDocument.reset();
    FOutputStream.reset();
    // Copying or searching the document's Arabic finds the letters as they were typed.
    FOutput = RestoreLogicalText(FOutput);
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
    r->SetReport(report);
    if (attach && report)
        report->SetRenderEngine(r);
    return r;
}

std::shared_ptr<TVR_BitmapRenderer> CreateRender_Bitmap(bool attach, TVReportBase *report)
{
    return attachRenderer(std::make_shared<TVR_BitmapRenderer>(), attach, report);
}

std::shared_ptr<TVR_PrinterRenderer> CreateRender_Printer(bool attach, TVReportBase *report)
{
    return attachRenderer(std::make_shared<TVR_PrinterRenderer>(), attach, report);
}

std::shared_ptr<TVR_PdfRenderer> CreateRender_Pdf(bool attach, TVReportBase *report)
{
    return attachRenderer(std::make_shared<TVR_PdfRenderer>(), attach, report);
}

void InstallDeviceRenderers()
{
    FCreateRender_Printer = [](TVReportBase *report) -> std::shared_ptr<TVR_Renderer> {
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
    FCreateRender_Pdf = [](TVReportBase *report, const QString &fileName) -> std::shared_ptr<TVR_Renderer> {
        auto pdf = CreateRender_Pdf(false, report);
        pdf->SetFileName(fileName);
        return pdf;
    };
}

} // namespace report
