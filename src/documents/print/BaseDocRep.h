#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/BiRecords.h"
#include "reportengine/ReportBase.h"

class QMenu;
class QWidget;
class TBaseDoc;
class TBaseModule;
class TBaseDocDetReader;
class TCacheRepDesignList;
class TRepDesign;
class TRepItems;
class TReportModifyNotifier;

namespace report {
class TVReport;
class TVR_Storage;
class TVR_PrinterRenderer;
class TVR_FText;
} // namespace report

// The printing object of a module: prints and previews its document with a stored layout,
// answers the layout's questions about the document's texts, lines, pictures and system
// fields, and sends the job to the printers set up for the document's type.
//
// A document is marked printed (with its tracking row) only when a print job really went
// to a printer: not for a preview or an export, not when the printer cannot be reached
// and not when a print dialog was cancelled; every print action answers what happened.
//
// Made in two steps: construct, then Initialize() (it runs the object's own overridable
// steps); the module does both.
class TBaseDocRep
{
public:
    explicit TBaseDocRep(TBaseDoc *Doc);
    virtual ~TBaseDocRep();
    TBaseDocRep(const TBaseDocRep &) = delete;
    TBaseDocRep &operator=(const TBaseDocRep &) = delete;
    virtual void Initialize();

    // --- properties ---
    TBaseDoc *Doc() const { return FDoc; }
    // The module forgets the document here before freeing it.
    void SetDoc(TBaseDoc *Doc) { FDoc = Doc; }
    TBaseModule *Module() const { return FModule; }
    void SetDocDetReader(TBaseDocDetReader *Reader) { FDocDetReader = Reader; }
    TBaseDocDetReader *DocDetReader() const { return FDocDetReader; }
    quint32 CurrentRepId() const { return FRepId; }
    bool RpeatablePage() const { return FRpeatable; }
    void SetRpeatablePage(bool Value) { FRpeatable = Value; }
    std::shared_ptr<report::TVR_Storage> RepStorage() const { return FRepStorage; }
    report::TVReport *Report() const { return FRepObj.get(); }
    TRepItems *RepListPrintSetting() const { return FRepListPrintSetting.get(); }
    TRepItems *RepListModule() const { return FRepListModule.get(); }
    QMenu *DocReportsMenu() { return GetDocReportsMenu(); }
    bool IsPrinting() const { return FIsPrinting; }

    // --- overridable steps ---
    virtual bool LoadRepDesign();
    virtual void AutoExpandRepDbField(int FieldCode);
    virtual void AutoExpandRepDbFields();
    virtual void CheckMemoField(int FieldCode);
    virtual int GetRowsCount() { return 0; }
    virtual void SetReportEvents();
    virtual void PrintPrepare();
    // The page of a built receipt layout as long as the document (see PrintPrepare).
    void FitRollLength();
    virtual void CreateDocReportsMenu();
    virtual bool GetDocNumCopies(quint32 RepId, int &Copies, QString &PrinterName);
    virtual bool DoPrinterJob(quint32 RepId, int Copies, const QString &PrinterName);
    virtual void LoadRepList();
    virtual void CreateRepStorage();
    virtual void ModifyReportDesign() { LoadRepDesign(); }
    virtual void FixMemoReportFields() { CheckMemoField(1105); }
    virtual void GetPrinter2Name(QString &Name);
    virtual void GetRepTitle(QString &Title);
    virtual bool DisplayReport(quint32 RepId);
    virtual bool SilentPrintReport(quint32 RepId, const QString &PrinterName);
    virtual void RepReadTextFmt(int FmtType, report::TVR_TxtFormatFunc &Func);
    virtual void RepReadTextField(int FieldCode, QString &Text);
    virtual void RepReadSystemField(report::TVR_Field *Field, QString &Text);
    virtual void RepReadDataField(int Row, int FieldCode, QString &Text);
    virtual void RepReadBitmapField(int FieldCode, QImage &Bitmap);
    virtual void RepReadDataBitmap(int Row, int FieldCode, QImage &Bitmap)
    {
        Q_UNUSED(Row);
        Q_UNUSED(FieldCode);
        Q_UNUSED(Bitmap);
    }
    virtual void RepReadCompanyFieldData(int FieldCode, QString &Text);
    virtual void RepReadBranchFieldData(int FieldCode, QString &Text);
    virtual void RepReadCustomDocData(int FieldCode, QString &Text);
    virtual void RepReadCustomFields(int No, QString &Text)
    {
        Q_UNUSED(No);
        Text.clear();
    }
    // The text of one line's column (LocalCode as the line reader maps the field's code):
    // the line reader's cell.
    virtual void GetLineText(int Row, int LocalCode, QString &Text);
    virtual int GetRepType();
    virtual quint32 GetDefRepId();
    // The layout the document is printed with: that of the first printer set up for its
    // type in the working branch (read again on every call), else the type's own layout
    // (GetDefRepId). The preview shows what the print prints.
    quint32 GetChosenRepId();
    // Whether the layout holds a design to print with (a stored layout never designed holds
    // none), and its name in the document's language.
    bool HasDesign(quint32 RepId);
    QString LayoutName(quint32 RepId);
    virtual bool DisplayReportDefault() { return DisplayReport(GetChosenRepId()); }
    virtual bool SilentPrintReportDefault() { return SilentPrintReport(GetDefRepId(), QString()); }
    // Prints with every printer set up for the type (or the default layout on the default
    // printer when none is); true when at least one job went out.
    virtual bool Print();
    virtual bool PrintToPrinter2();

    // --- operations ---
    bool SetRepId(quint32 RepId);
    bool PrintReport(quint32 RepId) { return DisplayReport(RepId); }
    bool PrintReportDefault() { return DisplayReport(GetChosenRepId()); }
    bool SimplePrint(quint32 RepId);
    QMenu *GetDocReportsMenu();
    // The reports menu (when made) names its reports in Lang: the window's language changed.
    void NameDocReports(TLangOption Lang);
    void DocRepReadTextField(int FieldCode, QString &Text);
    void AutoExpandDbTextField(report::TVR_FText *Field);
    // The height in pixels of the text drawn word-wrapped in the field's width.
    int CalcFieldRect(report::TVR_FText *Field, const QString &Text, const QFont &Font);
    void SetRepFieldMutiLine(report::TVR_Field *Field);
    report::TVR_Field *GetDetailsFldByCode(int FieldCode);
    // The first field of that code (and class name, when one is given) in the page header,
    // page footer, main details' header, footer and details band.
    report::TVR_Field *GetFldByCode(int FieldCode, const QString &ClassName = QString());
    void OnRepModify(quint32 RepId);
    void RepMenuClick(quint32 RepId) { SimplePrint(RepId); }

    // Where print errors are told (the message box by default); tests read them.
    static std::function<void(const QString &Msg)> FOnPrintError;
    // Where the user is told of a job that went out but waits (a paused queue).
    static std::function<void(const QString &Msg)> FOnPrintNotice;
    // The printer set up for the type that prints with that layout (the type's first
    // printer when none names it); empty for the system's default printer.
    QString SetupPrinterFor(quint32 RepId);

protected:
    // Loads the layout built for the document's kind (the type has none stored).
    bool LoadBuiltDesign();
    // The stored layout of that id in the shared list (read when the list is empty).
    TRepDesign *StoredLayout(quint32 RepId);
    // Marks the document printed once for the print action that is ending, when a job
    // went to a printer during it.
    void FinishPrintAction();
    void OnEndDoc(report::TVR_Renderer *Renderer);
    QWidget *Form() const;

    quint32 FRepId = 0;
    TBaseDoc *FDoc = nullptr;
    bool FRpeatable = false;
    TBaseModule *FModule = nullptr;
    TBaseDocDetReader *FDocDetReader = nullptr;
    TCacheRepDesignList *FDocRepList = nullptr; // shared, owned by the cache manager
    std::shared_ptr<report::TVReport> FRepObj;
    bool FRepExpanded = false;
    bool FIsPrinting = false;
    std::shared_ptr<report::TVR_Storage> FRepStorage;
    std::shared_ptr<report::TVR_PrinterRenderer> FPrinterRender;
    std::unique_ptr<QMenu> FDocReportsMenu;
    std::unique_ptr<TRepItems> FRepListPrintSetting;
    std::unique_ptr<TRepItems> FRepListModule;
    std::unique_ptr<TReportModifyNotifier> FRepModifyNotifier;

private:
    int FPrintActionDepth = 0;
    bool FJobSent = false;
};
