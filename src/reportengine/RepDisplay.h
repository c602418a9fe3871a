#pragma once

// Reports that can show themselves on screen (TVReport, and TVReportLabels for label sheets)
// and their preview window: one page at a time drawn by the page-image renderer (the one the
// JPEG export saves), paging, zoom, print, and export to JPEG, CSV, XLSX and PDF.

#include "reportengine/DeviceRenderers.h"
#include "reportengine/Renderer.h"
#include "reportengine/ReportBase.h"
#include "reportengine/ReportBaseLabels.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;
class QFrame;

namespace report {

class TRepDisplay;

// Makes a preview window with the given owner.
using TRepDisplayClass = std::function<TRepDisplay *(QWidget *Owner)>;
// The engine's standard preview window.
TRepDisplayClass GetRepDisplayClass();

// Renderers the preview hands the report to for printing and PDF export; the printer and
// PDF renderers install their factories here when the engine registers. Without one the
// action does nothing.
extern std::function<std::shared_ptr<TVR_Renderer>(TVReportBase *Report)> FCreateRender_Printer;
extern std::function<std::shared_ptr<TVR_Renderer>(TVReportBase *Report, const QString &FileName)> FCreateRender_Pdf;
// The save dialog of the exports (answers false when cancelled) and the go-to-page dialog
// (answers the chosen page, 0 when cancelled); tests replace them.
extern std::function<bool(QWidget *Parent, const QString &FileName, const QString &DefaultExt, const QString &Filter,
                          QString &Chosen)>
    FRepSaveFileDialog;
extern std::function<int(QWidget *Parent, int MaxValue, int Selected)> FRepGotoPageDialog;

// What a report that shows itself in preview windows adds to the report: the window
// class and style, and the windows open on it.
class TVReportGui {
public:
    virtual ~TVReportGui() = default;
    TVR_FormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TVR_FormStyle s) { FFormStyle = s; }
    TRepDisplayClass GetRepDisplayClass() const { return FRepDisplayClass; }
    void SetRepDisplayClass(const TRepDisplayClass &c) { FRepDisplayClass = c; }
    virtual TVReportBase *GetRep() = 0;

    // Opens a preview window (not modal) on page 1; none without a window class.
    virtual TRepDisplay *DisplayReport(QWidget *Owner, const QString &Caption) = 0;
    TRepDisplay *DoDisplayReport(QWidget *Owner, const QString &Caption);
    // Every open preview lets go of the report and closes.
    void CloseNotifyDisplayForms();
    int DisplayFormsCount() const;

protected:
    // The steps of DisplayReport once the report is at hand as the window will share it.
    TRepDisplay *ShowPreview(const std::shared_ptr<TVReportBase> &Report, QWidget *Owner, const QString &Caption);
    void ForgetDisplayForm(TRepDisplay *Form);
    // The report as a shared pointer: shared with its maker when it is held by one, else
    // a pointer that does not own it (the report then closes its windows when it goes).
    template <class T> static std::shared_ptr<TVReportBase> SharedReport(T *Self)
    {
        std::shared_ptr<TVReportBase> p = Self->weak_from_this().lock();
        return p ? p : std::shared_ptr<TVReportBase>(Self, [](TVReportBase *) {});
    }

    TVR_FormStyle FFormStyle = vrfsNormal;
    TRepDisplayClass FRepDisplayClass;
    QList<QPointer<TRepDisplay>> FFormsList;
};

class TVReport : public TVReportBase, public TVReportGui, public std::enable_shared_from_this<TVReport> {
public:
    TVReport();
    ~TVReport() override;
    TVReportBase *GetRep() override { return this; }
    TRepDisplay *DisplayReport(QWidget *Owner, const QString &Caption) override;
    void OnFReeDisplayForm(TRepDisplay *Form) override { ForgetDisplayForm(Form); }
};

// A label sheet that shows itself in the preview: the grid is worked out again before the
// window opens.
class TVReportLabels : public TVReportBaseLabels, public TVReportGui, public std::enable_shared_from_this<TVReportLabels> {
public:
    TVReportLabels();
    ~TVReportLabels() override;
    TVReportBase *GetRep() override { return this; }
    TRepDisplay *DisplayReport(QWidget *Owner, const QString &Caption) override;
    void OnFReeDisplayForm(TRepDisplay *Form) override { ForgetDisplayForm(Form); }
};

// A scroll box that takes the focus and scrolls with the mouse wheel (Shift: sideways).
class TMyScrollBox : public QScrollArea {
public:
    explicit TMyScrollBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *e) override;
};

class TRepDisplay : public QWidget {
public:
    explicit TRepDisplay(QWidget *Owner = nullptr);
    ~TRepDisplay() override;

    enum TAction { acFirst = 1, acPrev = 2, acNext = 3, acLast = 4, acPage = 5, acZoomIn = 8, acZoomOut = 9,
                   acClose = 10, acExportJpg = 11, acPrint = 12, acExportCsv = 13, acExportExcel = 14, acExportPdf = 15 };

    // Shows the report: the window's own page-image renderer becomes its render engine.
    void SetReport(const std::shared_ptr<TVReportBase> &Report);
    TVReportBase *MyRep() const { return FMyRep.get(); }
    // Lets go of the report and closes (the report is going away).
    void OnRepObjectFree();
    bool NoRep() const;
    void DisplayPage(int n);
    void DoMove(int Code);
    void DoZoom(int Code);
    void DoExport(int Code);
    int SelectPage();
    // The chosen file for export index 0 (JPEG) to 3 (PDF); empty when refused or cancelled.
    QString GetFile(int Index);
    bool CanExport(int Index);
    void AdjustImageLocation();
    int CurrentPage() const { return FCurrentPage; }
    int Zoom() const;
    TVR_BitmapRenderer *Renderer() const { return FRenderer.get(); }
    // The page as last shown.
    const QImage &PageImage() const { return FPageImage; }

    QFrame *pnlPreview = nullptr;
    QFrame *Panel1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QLabel *ImgDisplay = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanels[4] = {nullptr, nullptr, nullptr, nullptr};
    TMyScrollBox *ScrollBox1 = nullptr;
    QToolButton *Button(const QString &Name) const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Escape closes the preview, as it closes the program's other windows.
    void keyPressEvent(QKeyEvent *e) override;

private:
    QToolButton *addButton(const QString &Name, int Tag, const QString &Hint);
    void releaseReport();

    std::shared_ptr<TVReportBase> FMyRep;
    std::shared_ptr<TVR_BitmapRenderer> FRenderer;
    QImage FPageImage;
    QWidget *FImageHost = nullptr;
    int FCurrentPage = 0;
};

void RegisterRepDisplay();

} // namespace report
