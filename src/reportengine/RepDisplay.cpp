/*
 * Shows a report in a preview window and turns its buttons into page moves, zooming, printing and
 * file exports. The report side makes the window through a replaceable factory, hands it a shared
 * report, then asks for page 1, and keeps weak pointers to its windows so that it can close them
 * when it goes. The window draws pages into its own image with a bitmap renderer. A print or an
 * export puts another engine into the report for one run, after which the preview's renderer goes
 * back. Closing the window lets go of the report first.
 */
#include "reportengine/RepDisplay.h"

#include "appcore/AppBaseHelper.h"
#include "appcore/forms/FormClasses.h"
#include "appcore/masterdata/MasterTexts.h"
#include "appcore/masterdata/SingleTable.h"
#include "controls/ThemeIcons.h"
#include "foundation/config/LocalConfig.h"
#include "controls/MsgBox.h"
#include "reportengine/DeviceRenderers.h"
#include "reportengine/FileRenderer.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace report {

// Both factories start out empty and have to be filled in elsewhere. While one is empty, DoExport
// finds no engine for that button and does nothing.
std::function<std::shared_ptr<TVR_Renderer>(TVReportBase *Report)> FCreateRender_Printer;
std::function<std::shared_ptr<TVR_Renderer>(TVReportBase *Report, const QString &FileName)> FCreateRender_Pdf;

// Replaceable, so that GetFile does not depend on a real dialog. False means that the user
// cancelled, and chosen is then left as it was.
std::function<bool(QWidget *, const QString &, const QString &, const QString &, QString &)> FRepSaveFileDialog =
    [](QWidget *parent, const QString &fileName, const QString &defaultExt, const QString &filter, QString &chosen) {
        QFileDialog dlg(parent);
        // A title of the program's own: the toolkit's "Save As" reads badly in Arabic.
        dlg.setWindowTitle(masterdata::BiText(QStringLiteral("Save the report to a file"),
                                              QStringLiteral("حفظ التقرير في ملف")));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // The table's extensions carry a dot, the suffix here does not: ".xlsx" becomes "xlsx".
        dlg.setDefaultSuffix(defaultExt.startsWith(QLatin1Char('.')) ? defaultExt.mid(1) : defaultExt);
        // The filter is written as "description|*.ext".
        const QStringList parts = filter.split(QLatin1Char('|'));
        // "JPEG image|*.jpg" splits into two parts and becomes "JPEG image (*.jpg)", the form Qt
        // reads patterns from. A filter with any other number of parts is passed on unchanged.
        dlg.setNameFilter(parts.size() == 2 ? parts[0] + QStringLiteral(" (") + parts[1] + QLatin1Char(')') : filter);
        dlg.selectFile(fileName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return false;
        chosen = dlg.selectedFiles().constFirst();
        return true;
    };

// Returns the chosen page, or 0 when the dialog is cancelled; DoMove takes 0 as "stay where you
// are".
std::function<int(QWidget *, int, int)> FRepGotoPageDialog = [](QWidget *, int maxValue, int selected) {
    std::unique_ptr<TFrm_GotoRecord> dlg(MakeForm<TFrm_GotoRecord>(nullptr));
    dlg->SetRecordData(selected, maxValue);
    return dlg->exec() == QDialog::Accepted ? dlg->GetRecord() : 0;
};

namespace {

// One row for each file export. CanExport and GetFile pick rows by position, and DoExport passes
// fixed positions (0 JPEG, 1 CSV, 2 Excel, 3 PDF), so a row that is moved or inserted needs those
// numbers changed with it.
struct ExportKind {
    int action;
    const char *extension;
    // Read as Latin-1, so it must stay plain; the Arabic text below it is read as UTF-8.
    const char *description;
    const char *descriptionA;
    // Local configuration key that blocks this one kind of export when its value is "1".
    const char *configKey;
};
// The Excel export writes a workbook of today's format: its file is proposed as ".xlsx".
const ExportKind repExportKinds[4] = {
    {TRepDisplay::acExportJpg, ".jpg", "JPEG image", "صورة JPEG", "NoExport-JPG"},
    {TRepDisplay::acExportCsv, ".csv", "Comma Separated Values", "قيم مفصولة بفواصل", "NoExport-CSV"},
    {TRepDisplay::acExportExcel, ".xlsx", "Excel Workbook", "مصنف Excel", "NoExport-XLS"},
    {TRepDisplay::acExportPdf, ".pdf", "Portable Document Format", "مستند PDF", "NoExport-PDF"},
};

// The picture of an export button: a page in the kind's colour with the kind's name on it,
// so that each says what it writes (the style's file-dialog pictures said nothing of it).
QIcon repExportIcon(const char *Label, QColor Colour)
{
    QIcon icon;
    // Drawn at the button's size and at twice it, so that the name stays sharp.
    for (const int size : {24, 48}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Widths follow the size: the outline is 1 pixel at 24 and 2 at 48, and the lettering
        // below is 9 and 18 pixels high, so both pictures look alike.
        p.setPen(QPen(Colour.darker(140), size / 24.0));
        p.setBrush(Colour);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 8.0, size / 8.0);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(size * 3 / 8);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromLatin1(Label));
        // The painter is closed before the pixmap is copied into the icon, as a pixmap should not
        // be shared while it is being painted on.
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

// Pictures of the tool buttons: the icon theme's by their standard names (Print a printer),
// the exports their own.
QIcon repButtonIcon(int tag)
{
    switch (tag) {
    case TRepDisplay::acExportJpg: return repExportIcon("JPG", QColor(0x2e, 0x75, 0xb6));
    case TRepDisplay::acExportCsv: return repExportIcon("CSV", QColor(0x5b, 0x6b, 0x7a));
    case TRepDisplay::acExportExcel: return repExportIcon("XLS", QColor(0x1d, 0x6f, 0x42));
    case TRepDisplay::acExportPdf: return repExportIcon("PDF", QColor(0xc4, 0x1e, 0x1e));
    default: break;
    }
    const char *name = nullptr;
    switch (tag) {
    case TRepDisplay::acClose: name = "window-close"; break;
    case TRepDisplay::acFirst: name = "go-first"; break;
    case TRepDisplay::acPrev: name = "go-previous"; break;
    case TRepDisplay::acPage: name = "go-jump"; break;
    case TRepDisplay::acNext: name = "go-next"; break;
    case TRepDisplay::acLast: name = "go-last"; break;
    case TRepDisplay::acZoomIn: name = "zoom-in"; break;
    case TRepDisplay::acZoomOut: name = "zoom-out"; break;
    case TRepDisplay::acPrint: name = "document-print"; break;
    default: return {};
    }
    return ThemeIcon(QString::fromLatin1(name));
}

// Only the exact value "1" counts as set. With no local configuration loaded every key reads as
// not set, so nothing is blocked.
bool repLocalKeyIsSet(const char *key)
{
    return AppLocalConfig && AppLocalConfig->GetValue(QString::fromLatin1(key)) == QStringLiteral("1");
}

} // namespace

// The default window factory. A window made without an owner is not leaked, because the
// constructor makes it delete itself on close.
TRepDisplayClass GetRepDisplayClass()
{
    return [](QWidget *owner) { return new TRepDisplay(owner); };
}

// ---------------------------------------------------------------------------------------

TRepDisplay *TVReportGui::DoDisplayReport(QWidget *Owner, const QString &Caption)
{
    // Null is a normal result here: either no factory is set or the factory made no window.
    // Callers have to check for it.
    if (!FRepDisplayClass)
        return nullptr;
    TRepDisplay *form = FRepDisplayClass(Owner);
    if (!form)
        return nullptr;
    TVReportBase *rep = GetRep();
    form->setWindowTitle(Caption.isEmpty() && rep ? rep->GetDocumentName() : Caption);
    // As an MDI child the window is wrapped in a frame inside the main form's area. When there is
    // no main form or no area it simply stays a window of its own.
    if (FFormStyle == vrfsMDIChild) {
        QMdiArea *area = ApplicationMainForm() ? ApplicationMainForm()->findChild<QMdiArea *>() : nullptr;
        if (area)
            area->addSubWindow(form)->setAttribute(Qt::WA_DeleteOnClose);
    }
    return form;
}

// The order matters. The report is prepared before any window exists, and the window gets its
// report before DisplayPage, which returns without drawing while there is none.
TRepDisplay *TVReportGui::ShowPreview(const std::shared_ptr<TVReportBase> &Report, QWidget *Owner,
                                      const QString &Caption)
{
    if (!FRepDisplayClass)
        return nullptr;
    Report->BeforeDisplayReport();
    TRepDisplay *form = DoDisplayReport(Owner, Caption);
    if (!form)
        return nullptr;
    form->SetReport(Report);
    FFormsList.append(form);
    form->DisplayPage(1);
    form->showMaximized();
    return form;
}

// Entries are weak pointers that turn null when their window is deleted, so the second pass also
// sweeps out windows that went without being taken off the list.
void TVReportGui::ForgetDisplayForm(TRepDisplay *Form)
{
    FFormsList.removeAll(QPointer<TRepDisplay>(Form));
    FFormsList.removeAll(QPointer<TRepDisplay>());
}

void TVReportGui::CloseNotifyDisplayForms()
{
    // Works on a copy and empties the list first, because closing a window can lead back into this
    // object and change the list during the loop. The null check covers a window that was deleted
    // while an earlier one was closing.
    const QList<QPointer<TRepDisplay>> forms = FFormsList;
    FFormsList.clear();
    for (const QPointer<TRepDisplay> &f : forms) {
        if (!f)
            continue;
        try {
            f->OnRepObjectFree();
        } catch (...) {
            // One window failing to close must not keep the others open.
        }
    }
}

int TVReportGui::DisplayFormsCount() const
{
    return static_cast<int>(std::count_if(FFormsList.begin(), FFormsList.end(), [](const auto &p) { return !p.isNull(); }));
}

// ---------------------------------------------------------------------------------------

TVReport::TVReport() = default;

// Called from this destructor so that the windows let go while the report's members and base
// classes still exist.
TVReport::~TVReport() { CloseNotifyDisplayForms(); }

TRepDisplay *TVReport::DisplayReport(QWidget *Owner, const QString &Caption)
{
    // Checked here as well as in ShowPreview, so that the page number below is left untouched when
    // no window can be made.
    if (!FRepDisplayClass)
        return nullptr;
    FPageNo = -1;
    return ShowPreview(SharedReport(this), Owner, Caption);
}

// A label sheet keeps its windows too: one that outlived the sheet would draw from a report
// that is gone.
TVReportLabels::TVReportLabels() = default;

TVReportLabels::~TVReportLabels() { CloseNotifyDisplayForms(); }

TRepDisplay *TVReportLabels::DisplayReport(QWidget *Owner, const QString &Caption)
{
    if (!FRepDisplayClass)
        return nullptr;
    FPageNo = -1;
    return ShowPreview(SharedReport(this), Owner, Caption);
}

// ---------------------------------------------------------------------------------------

TMyScrollBox::TMyScrollBox(QWidget *parent) : QScrollArea(parent) { setFocusPolicy(Qt::StrongFocus); }

// Scrolls by half the wheel's angle: a usual notch of 120 moves the view 60 pixels, and -15 gives
// -7, not -8. With Shift held the same amount goes to the horizontal bar.
void TMyScrollBox::wheelEvent(QWheelEvent *e)
{
    const int amount = e->angleDelta().y() / 2; // integer division goes towards zero
    QScrollBar *bar = (e->modifiers() & Qt::ShiftModifier) ? horizontalScrollBar() : verticalScrollBar();
    bar->setValue(std::clamp(bar->value() - amount, bar->minimum(), bar->maximum()));
    e->accept();
}

// ---------------------------------------------------------------------------------------

TRepDisplay::TRepDisplay(QWidget *Owner) : QWidget(Owner, Qt::Window)
{
    setObjectName(QStringLiteral("RepDisplay"));
    // The window frees itself once it is closed, so code that keeps a pointer to it needs a weak
    // one, as the list of preview windows does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(34);
    auto *panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(24, 24));
    panelLayout->addWidget(ToolBar1);
    layout->addWidget(Panel1);

    addButton(QStringLiteral("BtnClose"), acClose, masterdata::GText(QStringLiteral("RepBtnClose"), QStringLiteral("Close"), QStringLiteral("إغلاق")));
    ToolBar1->addSeparator();
    addButton(QStringLiteral("btnFirst"), acFirst, masterdata::GText(QStringLiteral("RepBtnFirst"), QStringLiteral("First Page"), QStringLiteral("الصفحة الأولى")));
    addButton(QStringLiteral("btnPrev"), acPrev, masterdata::GText(QStringLiteral("RepBtnPrev"), QStringLiteral("Previous Page"), QStringLiteral("الصفحة السابقة")));
    ToolBar1->addSeparator();
    addButton(QStringLiteral("BtnPage"), acPage, masterdata::GText(QStringLiteral("RepBtnPage"), QStringLiteral("Go to page"), QStringLiteral("الذهاب إلى صفحة")));
    ToolBar1->addSeparator();
    addButton(QStringLiteral("btnNext"), acNext, masterdata::GText(QStringLiteral("RepBtnNext"), QStringLiteral("Next Page"), QStringLiteral("الصفحة التالية")));
    addButton(QStringLiteral("btnLast"), acLast, masterdata::GText(QStringLiteral("RepBtnLast"), QStringLiteral("Last Page"), QStringLiteral("الصفحة الأخيرة")));
    ToolBar1->addSeparator();
    addButton(QStringLiteral("btnZoomIn"), acZoomIn, masterdata::GText(QStringLiteral("RepBtnZoomIn"), QStringLiteral("Zoom In"), QStringLiteral("تكبير")));
    addButton(QStringLiteral("btnZoomOut"), acZoomOut, masterdata::GText(QStringLiteral("RepBtnZoomOut"), QStringLiteral("Zoom Out"), QStringLiteral("تصغير")));
    ToolBar1->addSeparator();
    addButton(QStringLiteral("btnPrinter"), acPrint, masterdata::GText(QStringLiteral("RepBtnPrint"), QStringLiteral("Print"), QStringLiteral("طباعة")));
    ToolBar1->addSeparator();
    addButton(QStringLiteral("btnExportJpg"), acExportJpg, masterdata::GText(QStringLiteral("RepBtnJpg"), QStringLiteral("Export JPG"), QStringLiteral("تصدير صورة JPG")));
    addButton(QStringLiteral("btnExportCsv"), acExportCsv, masterdata::GText(QStringLiteral("RepBtnCsv"), QStringLiteral("Export Excel CSV"), QStringLiteral("تصدير CSV")));
    addButton(QStringLiteral("btnExportExcel"), acExportExcel, masterdata::GText(QStringLiteral("RepBtnExcel"), QStringLiteral("Export Excel"), QStringLiteral("تصدير إكسل")));
    addButton(QStringLiteral("btnExportPdf"), acExportPdf, masterdata::GText(QStringLiteral("RepBtnPdf"), QStringLiteral("Export PDF"), QStringLiteral("تصدير PDF")));
    ToolBar1->addSeparator();

    pnlPreview = new QFrame(this);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    auto *previewLayout = new QVBoxLayout(pnlPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new TMyScrollBox(pnlPreview);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of this host and does not resize it. The picture label
    // inside has no layout either, so AdjustImageLocation sets the position and both sizes by
    // hand.
    FImageHost = new QWidget;
    ScrollBox1->setWidget(FImageHost);
    ImgDisplay = new QLabel(FImageHost);
    ImgDisplay->setObjectName(QStringLiteral("ImgDisplay"));
    previewLayout->addWidget(ScrollBox1);
    layout->addWidget(pnlPreview, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Fixed widths of the four status panels; DisplayPage writes the page into panel 1 and the
    // zoom into panel 2.
    const int widths[4] = {120, 100, 80, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setAlignment(i < 3 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        StatusBar1->addWidget(StatusPanels[i]);
    }
    layout->addWidget(StatusBar1);

    // The general key greys out the four export buttons for the life of the window, and printing
    // stays enabled. The keys for single kinds are looked up later, in CanExport, when a button is
    // clicked.
    if (repLocalKeyIsSet("NoExport"))
        for (const char *name : {"btnExportJpg", "btnExportCsv", "btnExportExcel", "btnExportPdf"})
            Button(QString::fromLatin1(name))->setEnabled(false);
}

TRepDisplay::~TRepDisplay() { releaseReport(); }

// The name is what Button() searches for, and the tag decides what a click does.
QToolButton *TRepDisplay::addButton(const QString &Name, int Tag, const QString &Hint)
{
    auto *b = new QToolButton(ToolBar1);
    b->setObjectName(Name);
    b->setProperty("tag", Tag);
    b->setToolTip(Hint);
    b->setStatusTip(Hint);
    b->setText(Hint);
    b->setIcon(repButtonIcon(Tag));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    b->setFixedSize(31, 30);
    ToolBar1->addWidget(b);
    // The tests run from top to bottom and rely on the numbering of the codes: whatever is not
    // acClose and is not above acPage counts as a page move. A new code has to be numbered with
    // that in mind. Whatever matches no test goes to DoExport, printing included.
    QObject::connect(b, &QToolButton::clicked, this, [this, Tag] {
        if (Tag == acClose)
            close();
        else if (Tag <= acPage)
            DoMove(Tag);
        else if (Tag == acZoomIn || Tag == acZoomOut)
            DoZoom(Tag);
        else
            DoExport(Tag);
    });
    return b;
}

QToolButton *TRepDisplay::Button(const QString &Name) const { return ToolBar1->findChild<QToolButton *>(Name); }

// Runs on closing, on the report's notice and again in the destructor, so it has to bear repeated
// calls. FMyRep is emptied before the report is told, which makes a nested or later call skip that
// part, while the local pointer keeps its hold on the report until the end.
void TRepDisplay::releaseReport()
{
    if (FMyRep) {
        std::shared_ptr<TVReportBase> rep = std::move(FMyRep);
        rep->OnFReeDisplayForm(this);
        // The report's engine is cleared only if it is this window's; a renderer put in by another
        // preview stays.
        if (rep->GetRenderEngine() == FRenderer)
            rep->SetRenderEngine(nullptr);
    }
    FRenderer.reset();
}

// Each call makes a new renderer at 100 % zoom. A null report leaves the window without a
// renderer, and NoRep then stops drawing and exporting.
void TRepDisplay::SetReport(const std::shared_ptr<TVReportBase> &Report)
{
    FMyRep = Report;
    FRenderer.reset();
    if (!FMyRep)
        return;
    // The renderer the JPEG export saves draws the pages shown, so that what is seen is
    // what the image, the printer and the PDF get.
    FRenderer = CreateRender_Bitmap(true, FMyRep.get());
    // The renderer keeps a pointer to this member and draws into it, so the image has to live as
    // long as the renderer does.
    FRenderer->SetWorkBitMap(&FPageImage);
    FRenderer->SetZoomFactor(100);
}

// Called when the report is going away. The report is released before the close; closeEvent then
// releases again, which finds nothing left to do.
void TRepDisplay::OnRepObjectFree()
{
    releaseReport();
    close();
}

void TRepDisplay::keyPressEvent(QKeyEvent *e)
{
    // Esc closes only when pressed without modifiers; every other key goes on to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TRepDisplay::closeEvent(QCloseEvent *e)
{
    releaseReport();
    QWidget::closeEvent(e);
    // Shown in the main window's area the preview sits in a frame of its own, which its
    // Close button and Esc left behind empty: the frame closes with it (once the preview
    // has gone; a frame that is closing itself is gone by then).
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && e->isAccepted())
        QTimer::singleShot(0, frame, [frame] {
            // The frame is also the timer's context object, so this call is dropped if the frame
            // is deleted first.
            if (frame->isVisible())
                frame->close();
        });
}

// True whenever the window must not draw or start a job: it has no report or renderer, or the
// report currently holds an engine that is not a bitmap renderer.
bool TRepDisplay::NoRep() const
{
    if (!FMyRep || !FRenderer)
        return true;
    // Another preview of the same report may have put in its own page-image renderer; this
    // window draws with its own again. Any other engine is a job in progress.
    const std::shared_ptr<TVR_Renderer> engine = FMyRep->GetRenderEngine();
    return engine && !dynamic_cast<TVR_BitmapRenderer *>(engine.get());
}

int TRepDisplay::Zoom() const { return FRenderer ? FRenderer->GetZoomFactor() : 100; }

// A number past the end is brought back to the last page (9 of 3 shows 3), while one below 1 or a
// report without pages leaves the display as it is.
void TRepDisplay::DisplayPage(int n)
{
    if (NoRep())
        return;
    const int count = FMyRep->GetPagesCount();
    if (count <= 0 || n < 1)
        return;
    n = std::min(n, count);
    FRenderer->SetWorkBitMap(&FPageImage);
    double w = 0;
    double h = 0;
    FMyRep->Page()->GetActualDim(w, h);
    // Page size in pixels, worked out before drawing so that the label can be placed; at least 1
    // by 1, even for a page without dimensions.
    const QSize size(std::max(1, FRenderer->Mm_ToPix_X(w)), std::max(1, FRenderer->Mm_ToPix_y(h)));
    ImgDisplay->resize(size);
    AdjustImageLocation();
    FRenderer->RenderPage(n);
    // Set only after the page was drawn: if RenderPage throws, the page number and the label's
    // picture stay those of the page before.
    FCurrentPage = n;
    ImgDisplay->setPixmap(QPixmap::fromImage(FPageImage));
    // The drawn image decides the final size, and the calculated one serves only when no image
    // came out. The position is then worked out again, as the two may differ.
    ImgDisplay->resize(FPageImage.isNull() ? size : FPageImage.size());
    AdjustImageLocation();
    // Said in the user's language: "Page 1 of 3", "Zoom 100 %".
    StatusPanels[1]->setText(masterdata::GText(QStringLiteral("RepPageOf"), QStringLiteral("Page %1 of %2"),
                                               QStringLiteral("صفحة %1 من %2"))
                                 .arg(QString::number(n), QString::number(count)));
    StatusPanels[2]->setText(
        masterdata::GText(QStringLiteral("RepZoom"), QStringLiteral("Zoom %1 %"), QStringLiteral("تكبير %1 %"))
            .arg(QString::number(Zoom())));
}

// Scrolls back to the top left and centres the picture where the view is larger, with at least 5
// pixels above it. For an 800 x 600 view and a 700 x 1000 picture, left is 50, top is 5 and the
// host becomes 800 x 1005, which gives a vertical scroll range.
void TRepDisplay::AdjustImageLocation()
{
    if (!ScrollBox1 || !ImgDisplay)
        return;
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    const QSize client = ScrollBox1->viewport()->size();
    const QSize image = ImgDisplay->size();
    const int left = image.width() < client.width() ? (client.width() - image.width()) / 2 : 0;
    const int top = std::max(image.height() < client.height() ? (client.height() - image.height()) / 2 : 0, 5);
    ImgDisplay->move(left, top);
    FImageHost->resize(std::max(client.width(), left + image.width()), std::max(client.height(), top + image.height()));
}

void TRepDisplay::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    AdjustImageLocation();
}

// Returns 0 when nothing can be shown, no dialog is set or the user cancels.
int TRepDisplay::SelectPage()
{
    if (NoRep() || !FRepGotoPageDialog)
        return 0;
    return FRepGotoPageDialog(this, FMyRep->GetPagesCount(), FCurrentPage);
}

void TRepDisplay::DoMove(int Code)
{
    if (!FMyRep)
        return;
    const int count = FMyRep->GetPagesCount();
    int page = 0;
    // Moves stop at the ends: Previous on page 1 gives 1, and Next on page 3 of 3 gives 3 and
    // draws it again. With no pages, Next and Last give 0, which is ignored below. Any code not
    // named here asks the user for a page.
    switch (Code) {
    case acFirst: page = 1; break;
    case acPrev: page = FCurrentPage >= 2 ? FCurrentPage - 1 : 1; break;
    case acNext: page = std::min(FCurrentPage + 1, count); break;
    case acLast: page = count; break;
    default: page = SelectPage(); break;
    }
    if (page > 0)
        DisplayPage(page);
}

void TRepDisplay::DoZoom(int Code)
{
    if (NoRep())
        return;
    int z = FRenderer->GetZoomFactor();
    if (Code == acZoomIn)
        z += 10;
    else if (Code == acZoomOut)
        z -= 10;
    // Steps of ten stay within 30 to 250 percent: from 250, zooming in gives 260 and is set back
    // to 250. The page has to be drawn again because the zoom only takes effect in rendering.
    FRenderer->SetZoomFactor(std::clamp(z, 30, 250));
    DisplayPage(FCurrentPage);
}

bool TRepDisplay::CanExport(int Index)
{
    // Without the application's helper object there is no permission check at all and every export
    // is allowed.
    if (!AppBaseHelper)
        return true;
    if (FMyRep && FMyRep->CanNotPrint())
        return false;
    if (Index >= 0 && Index < 4 && repLocalKeyIsSet(repExportKinds[Index].configKey)) {
        AppBaseHelper->PremissionMsg(poOpenOnly);
        return false;
    }
    return true;
}

// An empty result means that nothing is to be written: the index is outside the table, the export
// is not allowed or the user cancelled. Permission is checked before the dialog opens.
QString TRepDisplay::GetFile(int Index)
{
    if (Index < 0 || Index > 3 || !CanExport(Index))
        return {};
    QString name = FMyRep ? FMyRep->GetDocumentName() : QString();
    // A report without a document name is proposed under the preview's title (the
    // report's), never as a bare extension.
    if (name.trimmed().isEmpty())
        name = windowTitle();
    // These characters are dropped, not replaced, so "Sales/May?" is proposed as "SalesMay" plus
    // the extension.
    for (QChar c : {u'*', u',', u'/', u';', u'?', u'\\'})
        name.remove(c);
    name = name.trimmed();
    const QString ext = QString::fromLatin1(repExportKinds[Index].extension);
    const QString filter = masterdata::BiText(QString::fromLatin1(repExportKinds[Index].description),
                                              QString::fromUtf8(repExportKinds[Index].descriptionA))
                           + QStringLiteral("|*") + ext;
    QString chosen;
    if (!FRepSaveFileDialog || !FRepSaveFileDialog(this, name + ext, ext, filter, chosen))
        return {};
    return chosen;
}

void TRepDisplay::DoExport(int Code)
{
    if (NoRep())
        return;
    const std::shared_ptr<TVR_Renderer> saved = FRenderer;
    // Puts the preview's renderer back into the report on every way out, early returns and
    // exceptions included. Without it the job's engine would stay in place, and NoRep would keep
    // the window from drawing again.
    struct PutBack {
        TVReportBase *rep;
        std::shared_ptr<TVR_Renderer> engine;
        ~PutBack() { rep->SetRenderEngine(engine); }
    } putBack{FMyRep.get(), saved};

    std::shared_ptr<TVR_Renderer> engine;
    switch (Code) {
    case acExportJpg: {
        const QString file = GetFile(0);
        // The JPEG is saved by the preview's own renderer, so no other engine is set and the
        // report is not rendered again here.
        if (!file.isEmpty())
            FRenderer->SaveToFile(file);
        return;
    }
    case acPrint:
        if (FCreateRender_Printer)
            engine = FCreateRender_Printer(FMyRep.get());
        break;
    case acExportCsv:
    case acExportExcel: {
        const QString file = GetFile(Code == acExportCsv ? 1 : 2);
        if (file.isEmpty())
            return;
        auto fileEngine = Code == acExportCsv ? CreateRender_CSV() : CreateRender_ExcelN();
        // The file engine has to know its file before the report renders through it.
        fileEngine->SetFileName(file);
        engine = fileEngine;
        break;
    }
    case acExportPdf: {
        const QString file = GetFile(3);
        if (file.isEmpty() || !FCreateRender_Pdf)
            return;
        engine = FCreateRender_Pdf(FMyRep.get(), file);
        break;
    }
    default: return;
    }
    if (!engine)
        return;
    // While a job's engine is in place NoRep answers true, so page moves, zooming and further
    // exports from this window do nothing until the run is over.
    FMyRep->SetRenderEngine(engine);
    try {
        FMyRep->Render();
    } catch (const EPrinterError &e) {
        // A job the print service did not take: the user hears which queue and why.
        MsgBox(PrinterErrorText(e), {msbOk}, msiError);
    } catch (...) {
        // The preview stays usable; the renderer has cleaned up after itself.
    }
}

// Makes the window available by its class name; it has to be called explicitly, as nothing here
// registers by itself.
void RegisterRepDisplay()
{
    RegisterFormClass<TRepDisplay>(QStringLiteral("TRepDisplay"), false);
}

} // namespace report
