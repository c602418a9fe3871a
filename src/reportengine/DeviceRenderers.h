#pragma once

#include <stdexcept>

// Renderers that draw whole pages through a QPainter: page images (preview and JPEG export),
// printers (QPrinter) and PDF files (QPdfWriter).

#include "reportengine/Renderer.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QPainter>
#include <QStringList>

#include <functional>
#include <memory>

class QPdfWriter;
class QPrinter;
class QPrinterInfo;
class QTemporaryDir;

namespace report {

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// Draws one page at a time into an image of the page's size at the renderer's resolution and zoom.
class TVR_BitmapRenderer : public TVR_VlcCanvasRenderer {
public:
    TVR_BitmapRenderer();
    ~TVR_BitmapRenderer() override;
    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat f) { FPixelFormat = f; }
    // A caller's image that receives a copy of every finished page; not owned.
    QImage *GetWorkBitMap() const { return FWorkBitMap; }
    void SetWorkBitMap(QImage *image) { FWorkBitMap = image; }
    const QImage &Bitmap() const { return FBitMap; }

    // Writes the page image as a JPEG file, the name's extension becoming ".jpg"; true when written.
    bool SaveToFile(const QString &fileName) override;
    void BeginDoc() override;
    void EndDoc() override;
    void AbortDoc() override;
    void StartPage() override;
    void EndPage() override;
    bool NeedsPageRender(int page) override { return page != LastPage(); }
    void CopyToWorkBitMap();
    void SetBitmap();

protected:
    QPainter *GetCanvasObject() override;

private:
    QImage FBitMap;
    QPainter FPainter; // the one painter the canvas draws through; moved to every new image
    TPixelFormat FPixelFormat = pf24bit;
    QImage *FWorkBitMap = nullptr;
};

// The paper a printer feeds: the sizes its driver offers, the one it starts on, and whether it
// takes sizes of the job's own (within MinMm..MaxMm; an empty maximum is no limit).
struct TPrinterPaper {
    QList<QPageSize> Offered;
    QPageSize Default;
    bool CustomSizes = false;
    QSizeF MinMm;
    QSizeF MaxMm;
    // A printer that takes every page as it is (a file).
    static TPrinterPaper AnySize();
    // What the system reports of a queue.
    static TPrinterPaper Of(const QPrinterInfo &info);
};

// The sheet a page goes out on.
struct TSheetChoice {
    QPageSize Sheet;
    bool Landscape = false; // the sheet fed turned (a page wider than it is long)
    bool OwnPage = false;   // the page's own size, which the printer takes
};

// The sheet that holds a page of PageMm (as drawn: width x length) best on a printer with
// that paper: the page's own size where the printer takes it; else of the sizes it offers
// with the page's width (within 1 mm) the shortest that holds the whole page, or the longest
// of them when none does (the page then continues on the next sheet); else the printer's own
// default sheet.
TSheetChoice ChooseSheet(const QSizeF &PageMm, const TPrinterPaper &Paper);

// How a page is laid on the sheets of a job: drawn at Scale from the sheet's top-left (below 1
// only for a page wider than the sheet), each sheet holding SheetLengthMm of the page's length.
struct TSheetPlan {
    QSizeF PageMm;
    QSizeF SheetMm;
    double Scale = 1;
    double SheetLengthMm() const { return Scale > 0 ? SheetMm.height() / Scale : SheetMm.height(); }
    bool Continues() const { return PageMm.height() > SheetLengthMm() + 0.05; }
    static TSheetPlan For(const QSizeF &PageMm, const QSizeF &SheetMm);
};

// Where a page longer than its sheet is cut (its length positions, the first 0): each sheet
// holds as much as fits, cut only between lines (Lines: every line's top and bottom), never
// through one unless one line alone is longer than a sheet.
QList<double> SheetCuts(double PageLengthMm, double SheetLengthMm, const QList<QPair<double, double>> &Lines);

// Where the printers come from: the system's print service unless a member is set. A test
// installs file-backed printers here (and puts the previous source back afterwards).
struct TPrinterSource {
    std::function<QStringList()> PrinterList;
    std::function<QString()> DefaultPrinter;
    // A printer of that name, or none when it cannot be reached.
    std::function<std::unique_ptr<QPrinter>(const QString &name)> MakePrinter;
    // Whether the print service answers at all (asked when it lists no printer).
    std::function<bool()> ServiceReachable;
    // Whether the system reports the printer's queue paused or stopped.
    std::function<bool(const QString &name)> QueueHeld;
    // The paper a printer of MakePrinter feeds (every size as it is when unset).
    std::function<TPrinterPaper(const QString &name)> Paper;
};
TPrinterSource &PrinterSource();

// System printer queries.
class TPrinterHelper {
public:
    static QStringList PrinterList();
    // False when the system's print service (CUPS) cannot be reached: it then lists no
    // printer although printers may be set up.
    static bool PrintServiceReachable();
    // True when the system reports the printer's queue paused or stopped: a job sent there
    // waits in the queue.
    static bool QueueHeld(const QString &name);
    static QString WindowsGetDefaultPrinter();
    QString GetDefaultPrinter();
    bool WindowsGetPrinterDPI(const QString &name, int &x, int &y) const;
    bool GetPrinterDPI(int &x, int &y);
    bool WindowsGetPhysicalMargins(int &x, int &y) const;
    bool GetPhysicalMargins(int &x, int &y) const { return WindowsGetPhysicalMargins(x, y); }
    bool SelectPrinter(const QString &name);
    // The print dialog: answers the chosen range (0 all, 1 selection, 2 pages) with the pages
    // and copies, or -1 when cancelled.
    int ShowPrintDialog(int &fromPage, int &toPage, int range, int maxPage, int minPage, int &copies);
    QString PrinterName() const { return FPrinterName; }
    int DpiX() const { return FdpiX; }
    int DpiY() const { return FdpiY; }
    QPrinter *Printer() const { return FPrinter.get(); }

private:
    QString FPrinterName;
    int FdpiX = 0;
    int FdpiY = 0;
    std::unique_ptr<QPrinter> FPrinter;
};

class TVR_PrinterRenderer : public TVR_VlcCanvasRenderer {
public:
    // Selects the default printer; throws when there is none or it cannot be selected.
    TVR_PrinterRenderer();
    ~TVR_PrinterRenderer() override;
    void SetCopies(int n) { FCopies = n; }
    void SetDocTitle(const QString &t) { FDocTitle = t; }
    QString GetDocTitle() const { return FDocTitle; }
    QString GetPrinterName() const { return FPrinterName; }
    void SetPrinterName(const QString &name);
    void GetPrinterSettings(const QString &name);
    QString GetDefaultPrinter();
    [[noreturn]] void RaisePrinterOffline(const QString &name) const;
    void UseDefaultPrinter() { SetPrinterName(QString()); }
    void Print();
    // Sheets sent to the printer by the last job (0 when nothing went out).
    int SheetsPrinted() const { return FSheets; }
    // The print service's number of the last job and its state then (IPP job-state: 3
    // pending, 4 held, 5 processing, 6 stopped, 7 cancelled, 8 aborted, 9 completed); 0 for
    // a job that did not go to the print service.
    int LastJobId() const { return FJobId; }
    int LastJobState() const { return FJobState; }
    // How the last job's pages lay on its sheets.
    const TSheetPlan &SheetPlan() const { return FPlan; }

    void GetActualMargins(double &x, double &y) const override;
    void BeginDoc() override;
    void EndDoc() override;
    void AbortDoc() override;
    void StartPage() override;
    void Render() override;
    void DoRenderPage(int page) override;
    double DoRenderField(TVR_Field *field, const TVR_Rect &rect) override;
    // Whole millimetres of an offset in device pixels at a resolution.
    static int PixelsToWholeMm(int pixels, int dpi);

protected:
    QPainter *GetCanvasObject() override { return &FPainter; }

private:
    // Hands the finished job file to the print service; throws when it does not take it.
    void StartJob();
    void SendJob();
    void DropJob();
    QString FPrinterName;
    QString FDocTitle;
    int FCopies = 1;
    int FSheets = 0;
    int FJobId = 0;
    int FJobState = 0;
    TPrinterHelper FPrinterHelper;
    // A queue of the print service gets the job as a PDF file made here, so that what it
    // answers (its number, or why it refuses the job) reaches the program.
    std::unique_ptr<QTemporaryDir> FJobDir;
    std::unique_ptr<QPrinter> FJobPrinter;
    QString FMedia;
    TSheetPlan FPlan;
    // A page longer than its sheet: first measured (where its lines lie), then drawn once per
    // sheet, each time only the lines between the sheet's cuts.
    bool FMeasuring = false;
    bool FSlicing = false;
    double FSliceTop = 0;
    double FSliceBottom = 0;
    QList<QPair<double, double>> FLines;
    QList<double> FFieldHeights;
    qsizetype FFieldNo = 0;
    QPainter FPainter;
};

// Draws pages into a PDF document held in memory and writes it to a file when the document ends.
class TVR_PdfRenderer : public TVR_VlcCanvasRenderer {
public:
    TVR_PdfRenderer();
    ~TVR_PdfRenderer() override;
    virtual QString GetFileName() const { return FFileName; }
    virtual void SetFileName(const QString &name) { FFileName = name; }
    static int MmToPoint(double mm);
    void CreatePDFDocument();
    // Every rectangle on a PDF page reaches half a millimetre further right and down.
    QRect Mm_ToPix(const TVR_Rect &r) const override;
    using TVR_Renderer::Mm_ToPix;

    void BeginDoc() override;
    void StartPage() override;
    void EndDoc() override;
    void AbortDoc() override;
    // Writes the finished document under the name with its extension made ".pdf"; false when
    // it cannot be written (nothing is raised).
    bool SaveToFile(const QString &fileName) override;
    // False when the last document could not be saved.
    bool LastSaveSucceeded() const { return FLastSaveOk; }
    const QByteArray &Document() const { return FOutput; }

protected:
    QPainter *GetCanvasObject() override;

private:
    void closeDocument();
    std::unique_ptr<QBuffer> FOutputStream;
    std::unique_ptr<QPdfWriter> FPDFDocument;
    QByteArray FOutput;
    QPainter FPainter;
    QString FFileName;
    int FPagesStarted = 0;
    bool FLastSaveOk = true;
};

class TVReportBase;

// The page a report is drawn on: its paper (a named size, or its own width and height in
// whole points) turned as the report is, with the report's margins. The drawing reaches
// the whole sheet, since the design places its fields inside its margins itself. A
// report whose paper has no size takes Fallback's.
QPageLayout ReportPageLayout(const TVReportBase *report, const QPageSize &fallback);

// Gives a print job the sheet for the report's page (ChooseSheet over the printer's paper),
// and answers how the page lies on the sheet the printer then really has, read back from it:
// a roll printer then feeds the receipt's own length, or its own roll, instead of an A4 sheet
// cropped onto the roll.
TSheetPlan SetUpPrinterPage(QPrinter &printer, const TVReportBase *report, const TPrinterPaper &paper);

std::shared_ptr<TVR_BitmapRenderer> CreateRender_Bitmap(bool attach, TVReportBase *report);
std::shared_ptr<TVR_PrinterRenderer> CreateRender_Printer(bool attach, TVReportBase *report);
std::shared_ptr<TVR_PdfRenderer> CreateRender_Pdf(bool attach, TVReportBase *report);

// A printer that cannot be used: none set up (Printer empty), the named one unreachable, or
// the print service itself unreachable (ServiceDown).
class EPrinterError : public std::runtime_error {
public:
    EPrinterError(const QString &Text, const QString &Printer, bool ServiceDown = false);
    QString Printer() const { return FPrinter; }
    bool ServiceDown() const { return FServiceDown; }

private:
    QString FPrinter;
    bool FServiceDown = false;
};
// A job the print service did not take (the queue refuses jobs, or answered with an error).
class EPrintJobRefused : public EPrinterError {
public:
    EPrintJobRefused(const QString &Printer, const QString &Reason);
    QString Reason() const { return FReason; }

private:
    QString FReason;
};
// Whether a printing failure came from an unreachable print service.
bool IsPrintServiceDown(const std::exception &E);
// What the user is told of a printing failure, in the user's language.
QString PrinterErrorText(const std::exception &E);
// What the user is told of a job sent to a queue that the system reports paused or stopped.
QString QueueHeldText(const QString &Printer);

// Hands the preview window its printer and PDF renderers. A printer that cannot be reached
// is told to the user, and nothing is printed.
void InstallDeviceRenderers();

// The file name with its extension replaced (or added).
QString ChangeFileExt(const QString &fileName, const QString &ext);

} // namespace report
