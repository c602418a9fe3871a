#pragma once

// The report: one page design, the number of data rows, paper and languages, a render engine
// and a storage engine, and the events through which its window supplies texts and pictures.
// Report data reaches it only through these events, never as a record set.

#include "reportengine/ReportModel.h"

#include <QImage>
#include <QVariant>

namespace report {

class TRepDisplay;

using TVR_TxtFormatFunc = std::function<QString(const QString &)>;

class TVReportBase {
public:
    TVReportBase();
    virtual ~TVReportBase();
    TVReportBase(const TVReportBase &) = delete;
    TVReportBase &operator=(const TVReportBase &) = delete;
    QString GetVersion() const { return QStringLiteral("2.0"); }

    // Events; every one optional.
    std::function<bool(TVReportBase *, TVR_Field *, TVR_Renderer *)> CanRenderField;
    std::function<void(TVReportBase *, int code, QString &text)> OnReadTextField;
    std::function<void(TVReportBase *, int row, int code, QString &text)> OnReadDataField;
    // What a data field's cell holds beyond its text, for the exports that keep it (a number
    // as a number, a QDate as a date); left invalid, the cell is its text.
    std::function<void(TVReportBase *, int row, int code, QVariant &value)> OnReadDataValue;
    std::function<void(TVReportBase *, int row, int group, QString &code)> OnReadGroup;
    std::function<void(TVReportBase *, int row, bool &skip)> OnPrintRow;
    std::function<void(TVReportBase *, int group, const QString &code)> OnPrintGroup;
    std::function<void(TVReportBase *, TVR_Field *, TVR_Canvas *, double &x1, double &x2, double &y1, double &y2)> OnPrintField;
    std::function<void(TVReportBase *, TVR_Field *, TVR_Canvas *, double x1, double y1, double x2, double y2)> AfterPrintField;
    std::function<void(TVReportBase *, int page, bool &skip)> OnPrintPage;
    std::function<void(TVReportBase *, TVR_Section *, double &x, double &y, bool &cancel)> OnPrintSec;
    std::function<void(TVReportBase *, int code, QImage &picture, TVR_Canvas *)> OnReadBitmapField;
    std::function<void(TVReportBase *, int row, int code, QImage &picture, TVR_Canvas *)> OnReadDataBitmap;
    std::function<void(TVReportBase *, int fmtType, TVR_TxtFormatFunc &func)> OnReadTextFmtFunc;
    std::function<void(TVReportBase *, TVR_Field *, QString &text)> OnReadSystemField;
    std::function<void(TVReportBase *, TVR_Renderer *)> OnBeginDoc;
    std::function<void(TVReportBase *, TVR_Renderer *)> OnEndDoc;
    std::function<void(TVReportBase *, TVR_Renderer *)> OnAbortDoc;
    std::function<void(TVReportBase *)> OnDestroy;

    TVR_Page *Page() const { return WorkPage.get(); }
    int GetRowCount() const { return FRowCount; }
    void SetRowCount(int n);
    void ReCalcPagesCount() { CalcPagesCount(); }
    TVR_Direction GetPrintLang() const { return FPrintLang; }
    void SetPrintLang(TVR_Direction d) { FPrintLang = d; }
    TVR_Direction GetDesignLang() const { return FDesignLang; }
    void SetDesignLang(TVR_Direction d) { FDesignLang = d; }
    TVR_PrintOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TVR_PrintOrientation o);
    TVR_PaperSize GetPaperSize() const { return FPaperSize; }
    void SetPaperSize(TVR_PaperSize size);
    double GetPaperWidth() const { return WorkPage->PaperWidth(); }
    double GetPaperHeight() const { return WorkPage->PaperHeight(); }
    void SetPaperWidth(double w);
    void SetPaperHeight(double h);
    int GetPaperCopies() const { return FPaperCopies; }
    void SetPaperCopies(int n) { FPaperCopies = n > 0 ? n : 1; }
    bool GetRepeatable() const { return FRepeatable; }
    void SetRepeatable(bool v) { FRepeatable = v; }
    QString GetDocumentName() const { return FDocumentName; }
    void SetDocumentName(const QString &n) { FDocumentName = n; }
    // The printer a print job of this report goes to unless the user picks another (the
    // print dialog starts on it); empty for the system's default printer.
    QString GetPrinterName() const { return FPrinterName; }
    void SetPrinterName(const QString &n) { FPrinterName = n; }
    int GetPageNo() const { return FPageNo; }
    int GetPagesCount() const { return FPagesCount; }
    const TVR_PageRowList &Pages() const { return FPages; }

    std::shared_ptr<TVR_Renderer> GetRenderEngine() const { return FRenderEngine; }
    void SetRenderEngine(const std::shared_ptr<TVR_Renderer> &r);
    std::shared_ptr<TVR_Storage> GetStorageEngine() const { return FStorageEngine; }
    void SetStorageEngine(const std::shared_ptr<TVR_Storage> &s);

    // Row layouts: a report with k layouts prints every page of rows k times, once per layout.
    std::shared_ptr<TVR_SectionMain> AddRowPage();
    TVR_SectionMain *GetPagesRowsData(int i) const { return FPagesRowsData.at(i).get(); }
    int GetPagesRowsDataCount() const;
    void ClearPagesRowsData() { FPagesRowsData.clear(); }
    // Whether the table is laid out as pages of columns (its own main section then empty).
    bool HasRowPages() const { return !FPagesRowsData.isEmpty(); }

    virtual bool CanWeRenderField(TVR_Field *field, TVR_Renderer *renderer);
    virtual void CalcPagesCount();
    virtual void DrawPage(int n);
    virtual double GetRowSpace() const { return 0; }
    // Label grids (label reports answer these; a plain report has none).
    virtual int GetLabelesPerRow() const { return 0; }
    virtual double GetColumnStep() const { return 0; }
    virtual double GetRowStep() const { return 0; }
    virtual double GetLabelHeight() const { return 0; }
    virtual double GetLabelWidth() const { return 0; }
    virtual bool OnPrintLabelNotify(int label, int column, int row)
    {
        Q_UNUSED(label) Q_UNUSED(column) Q_UNUSED(row)
        return true;
    }
    // Called before a preview shows the report; label reports work out their grid here.
    virtual void BeforeDisplayReport() {}
    // A closing preview window tells its report; the report with preview windows forgets it.
    virtual void OnFReeDisplayForm(TRepDisplay *window) { Q_UNUSED(window) }
    virtual bool OnPrintRowNotify(int row);
    virtual void OnPrintGroupNotify(int group, const QString &code);
    virtual void OnPrintSectionNotify(TVR_Section *sec, double &x, double &y, bool &cancel);
    virtual void OnFieldPrintNotify(TVR_Field *field, TVR_Canvas *canvas, double &x1, double &x2, double &y1, double &y2);
    virtual void OnFieldPrintedNotify(TVR_Field *field, TVR_Canvas *canvas, double x1, double y1, double x2, double y2);
    virtual void ReportReadGroupValue(int row, int group, QString &code);
    virtual void ReportReadTextFmtFunc(int fmtType, TVR_TxtFormatFunc &func);
    virtual void ReportReadTextField(int row, int code, QString &text);
    virtual void ReportReadDataValue(int row, int code, QVariant &value);
    virtual void ReportReadBitmapField(int row, int code, QImage &picture, TVR_Canvas *canvas);
    // textFormat is the field's format; field types 9-13 and 17 fill it (only %d and %%).
    virtual void ReportReadSystemField(TVR_Field *field, const QString &textFormat, QString &text);
    virtual void AfterLoadRep() { WorkPage->AfterLoadRep(); }
    virtual void GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *storage) const;
    virtual void SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *storage);
    bool CanNotPrint();
    int GetCurrentRow() const;

    void ClearFields() { WorkPage->ClearFields(); }
    bool LoadFromFile(const QString &name);
    bool LoadFromStream(QIODevice &stream);
    bool SaveToFile(const QString &name);
    bool SaveToStream(QIODevice &stream);

    void Render();
    void Render(int page);
    void Render(int first, int last);

protected:
    TVR_Direction FPrintLang = vrdLeftToRight;
    TVR_Direction FDesignLang = vrdLeftToRight;
    TVR_PrintOrientation FOrientation = vrpoPortrait;
    TVR_PaperSize FPaperSize = vrpsA4;
    int FRowCount = 0;
    int FPaperCopies = 1;
    bool FRepeatable = false;
    QString FDocumentName;
    QString FPrinterName;
    std::shared_ptr<TVR_Renderer> FRenderEngine;
    std::shared_ptr<TVR_Storage> FStorageEngine;
    QList<std::shared_ptr<TVR_SectionMain>> FPagesRowsData;
    std::shared_ptr<TVR_Page> WorkPage;
    int FPageNo = -1;
    TVR_PageRowList FPages;
    int FPagesCount = 0;
};

} // namespace report
