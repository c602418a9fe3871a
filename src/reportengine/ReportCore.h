#pragma once

// The report object between a window (or any caller wanting a printed list) and the report
// component: it owns one component, answers its questions about texts, data and pictures
// through its owner's callbacks, builds the standard page header and footer, loads, saves
// and deletes the stored design of a report (admn_rep), and prints or previews.

#include "appcore/RepStyle.h"
#include "foundation/BiRecords.h"
#include "reportengine/RepDisplay.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QIODevice;

namespace report {

class TVR_Storage;

// Section numbers handed to the section callbacks.
enum TRepSecId { rsPageHeader = 1000, rsPageFooter = 2000, rsTableRows = 3000, rsTableHeader = 4000, rsTableFooter = 5000 };

inline constexpr float DefMarg[4] = {10, 10, 10, 10};
// Defaults of a report style; the paper is kept when the style came from the properties
// window or from the stored grid settings.
void InitRepStyle(TRepStyle &Rs);

// The company's and the user branch's values for report texts, by position (1 name, 2
// address, ... 32), and their pictures by report field code (1614 company logo, 1714
// branch logo, above 1,000,000 stored branch images). The engine installs the readers of
// the records the application keeps after log-in; without them the texts are empty and no
// picture is drawn.
extern std::function<QString(bool Branch, int Position, TLangOption Lang)> FCompanyRepFldData;
extern std::function<bool(int Code, QImage &Bitmap)> FCompanyBitmapByCode;
// Those readers: the application helper's company and user-branch records (empty without a
// helper or before log-in).
QString CompanyRepFldData(bool Branch, int Position, TLangOption Lang);
bool CompanyBitmapByCode(int Code, QImage &Bitmap);

class TReportCore;

// Callbacks a window hands to a report object; any may be empty.
struct TRepPropsData {
    std::function<int(int ARow)> POnGetRowHeight;
    std::function<QString()> POnGetSql;
    std::function<void(int Count)> POnSetDisplayRows;
    std::function<void()> POnGetDataComplete;
    std::function<bool(int ACol)> POnIsColHaveTotal;
    std::function<bool(int ACol)> POnIsColVisible;
    std::function<void()> POnRefreshObject;
    std::function<QString(int ACol, int ARow, const QVariant &Value)> POnGetGridColText;
    std::function<int(int ACol)> POnGetColWidth;
    std::function<QString(int ACol)> POnGetColCaption;
    std::function<int(int ACol)> POnGetColPosition;
    std::function<int(int ACol)> POnGetColAlignment;
    std::function<TVR_BiDiMode(int ACol)> POnGetColBiDiMode;
    std::function<void()> POnRepColsChanged;
    std::function<int(int Edge, int SecId)> POnGetVLineWidth;
    std::function<int()> POnGetColsCount;
    std::function<int()> POnGetRowsCount;
    std::function<bool()> POnCanCreateRep;
    std::function<void(TRepStyle &RepStyle)> POnCreateReport;
    std::function<bool(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)> POnRepCreateSec;
    std::function<void(TRepStyle &RepStyle)> POnSetRepStyle;
    std::function<void(int FieldCode, QString &Text)> POnReadTextField;
    std::function<void(int Row, int FieldIndex, QString &Text)> POnReadDataField;
    std::function<void(int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas)> POnReadBitmapField;
    std::function<int()> POnGetFormId;
    std::function<int()> POnGetReportId;
    int FormStyle = -1;
    std::function<std::unique_ptr<TAbstractRecordSet>(const QString &Sql)> POnCreateRepDataFunc;
};

// Field builders of designs made in code. Each adds a field of the given type number to the
// section, sets its bounds (mm) and the class properties named in Props (the names of the
// stored design), and answers it; none when no class serves the type.
using TVR_PropValues = QList<QPair<QString, QString>>;
std::shared_ptr<TVR_Field> AddRepField(TVR_Section *Sec, int FieldType, double l, double t, double w, double h,
                                       const TVR_PropValues &Props = {}, int FieldCode = 0,
                                       TVR_HorizAlign Algn = vrhfaNone);
// Sets named class properties of a field, leaving the others as they are.
void SetFieldProps(TVR_Field *Field, const TVR_PropValues &Props);

// The few field shapes report objects build their designs from.
namespace build {
// Text alignments of text fields, as stored in designs.
enum { taLeft = 0, taRight = 1, taCenter = 2, taBidi = 3, taBidiX = 4 };
enum { vaTop = 0, vaBottom = 1, vaMiddle = 2 };
inline constexpr int psSolid = 0;
inline constexpr int psClear = 5;
// A text field (type 8, or 7 for a data field) taking the section's default font.
std::shared_ptr<TVR_Field> Text(TVR_Section *Sec, int FieldType, int Code, const QString &Txt, double l, double t,
                                double w, double h, int HAlign, int VAlign, TVR_HorizAlign Anchor, int FontSize,
                                bool Bold, bool Transparent, const TVR_PropValues &More = {});
std::shared_ptr<TVR_Field> LineH(TVR_Section *Sec, int Width, int Style, double l, double t, double w,
                                 TVR_HorizAlign Anchor = vrhfaNone);
std::shared_ptr<TVR_Field> LineV(TVR_Section *Sec, int Width, int Style, double l, double t, double h);
} // namespace build

class TReportCore : public std::enable_shared_from_this<TReportCore> {
public:
    // Construct, then Initialize (it calls the object's own overridable steps).
    TReportCore(QWidget *Owner, const TRepPropsData *PropsData = nullptr);
    virtual ~TReportCore();
    TReportCore(const TReportCore &) = delete;
    TReportCore &operator=(const TReportCore &) = delete;
    virtual void Initialize();

    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args &&...args)
    {
        auto r = std::make_shared<T>(std::forward<Args>(args)...);
        r->Initialize();
        return r;
    }

    // Callbacks.
    std::function<void(int FieldCode, QString &Text)> FOnReadTextField;
    std::function<void(int Row, int FieldIndex, QString &Text)> FOnReadDataField;
    std::function<void(int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas)> FOnReadBitmapField;
    std::function<int()> FOnGetReportId;
    std::function<int()> FOnGetFormId;
    std::function<int()> FOnGetRowsCount;
    std::function<bool(TVR_Section *Sec, int SecId, TRepStyle &RepStyle)> FOnDoCreateReportSec;
    std::function<bool()> FOnCanCreateRep;
    std::function<void(TRepStyle &RepStyle)> FOnCreateReport;
    std::function<void(TRepStyle &RepStyle)> FOnSetRepStyle;
    std::function<void(int Page, bool &Cancel)> FOnPrintPage;
    std::function<void(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1, double &y2)> FOnPrintField;
    std::function<bool()> FOnNeedReCreateReport;
    std::function<void(QString &Title)> FOnGetReportTitle;
    std::function<void(int FuncType, TVR_TxtFormatFunc &FmtFunc)> FOnReadTextFmt;

    QWidget *OwnerForm() const { return FOwnerForm; }
    TVReport *GetReport() const { return FReport.get(); }
    std::shared_ptr<TVReport> ReportPtr() const { return FReport; }
    bool IsRepDisplay() const { return FIsRepDisplay; }
    void SetIsRepDisplay(bool v) { FIsRepDisplay = v; }
    int FormStyle() const { return FFormStyle; }
    void SetFormStyle(int v) { FFormStyle = v; }
    bool InPreview() const { return FInPreviwe; }
    TRepStyle Rs;

    int GetReportId();
    int GetFormId();

    virtual void SetRepStyle(TRepStyle &RepStyle);
    virtual bool DoCreateReport(TRepStyle &RepStyle);
    virtual bool CanCreateReport();
    virtual bool DoCreateReportSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle);
    virtual void RepPrintPage(int Page, bool &Cancel);
    virtual void PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1, double &y2);
    virtual void RepReadDataField(int Row, int FieldIndex, QString &Text);
    // The typed value of a data cell for the exports that keep it; none by default.
    virtual void RepReadDataValue(int Row, int FieldIndex, QVariant &Value)
    {
        Q_UNUSED(Row) Q_UNUSED(FieldIndex) Q_UNUSED(Value)
    }
    virtual void RepReadTextField(int FieldCode, QString &Text);
    virtual void ReadBitmapField(int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas);
    virtual void ReadTextFmt(int FuncType, TVR_TxtFormatFunc &FmtFunc);
    virtual bool CreateRepSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle);
    virtual void RepCreatePageHeaderOne(TRepStyle *RepStyle, TVR_Section *WorkSec, int FontSize, double &h);
    virtual void RepCreatePageFooterOne(TRepStyle *RepStyle, TVR_Section *WorkSec, int FontSize, double &h);
    virtual QString GetReportTitle();
    virtual int RepRowsCount();
    virtual bool CreateReport(TRepStyle &RepStyle);
    virtual bool NeedReCreateReport();
    virtual void DoSetupReport() {}
    virtual TRepDisplay *PreviewReport(TRepStyle *RepStyle = nullptr);

    // The text the core gives a field code before the owner is asked.
    QString DefaultText(int FieldCode);

    bool DoLoadReportDesign(int ReportId);
    bool DoLoadReportDesign() { return DoLoadReportDesign(GetReportId()); }
    bool DoSaveReport(TRepStyle &RepStyle);
    bool DoSaveReport() { return DoSaveReport(Rs); }
    bool DoDeleteReport();
    void PrintReport(const std::shared_ptr<TVR_Renderer> &RenderEngine = nullptr) { PrintReport(Rs, RenderEngine); }
    void PrintReport(TRepStyle &RepStyle, const std::shared_ptr<TVR_Renderer> &RenderEngine);

    void RepCreatePageHeader(TVR_Section *WorkSec, int FontSize);
    void RepCreatePageFooter(TVR_Section *WorkSec, int FontSize);
    bool LoadRepById(int RepId);
    bool LoadRepFromStorage(QIODevice &Stream);

    // Period and label texts of report windows.
    static QString GetDateInfo(int Fd, int TD);
    static QString GetDateInfoX(int Fd, int TD);
    static QString ac(const QString &S);

protected:
    void SetPreviewFormStyle();
    TVR_Direction PrintDirection() const;

    int FFormStyle = -1;
    QPointer<QWidget> FOwnerForm;
    std::shared_ptr<TVReport> FReport;
    bool FIsRepDisplay = false;
    bool FInPreviwe = false;
};

// Free functions of report objects.
std::shared_ptr<TVR_Renderer> CreateRepRender_Printer();
std::shared_ptr<TVR_Storage> CreateRepStorage_Ini();
inline std::shared_ptr<TVR_Storage> CreateRepStorage() { return CreateRepStorage_Ini(); }
bool LoadRepFromStorage(TVReportBase *Rep, QIODevice &Stream);
bool LoadRepFromStorage(TVReportBase *Rep, const QString &FileName);
bool LoadRepById(TVReportBase *Rep, int RepId);
bool SaveRepById(TVReportBase *Rep, int RepId);
bool ExportRep(TVReportBase *Rep, const QString &FileName);
bool ExportRep(TVReportBase *Rep, QIODevice &Stream);
// The standard boxed page header (company, title, print date, logo) and page footer.
void RepCreatePageHeader(TVR_Section *WorkSec, int FontSize);
void RepCreatePageFooter(TVR_Section *WorkSec, int FontSize);

// Replaceable by another unit; set to the functions above when the engine registers.
extern std::function<void(TVR_Section *WorkSec, int FontSize)> _RepCreatePageHeader;
extern std::function<void(TVR_Section *WorkSec, int FontSize)> _RepCreatePageFooter;
extern std::function<bool(TVReportBase *Rep, QIODevice &Stream)> _LoadRepFromStorage;
extern std::function<bool(TVReportBase *Rep, int RepId)> _LoadRepById;
void InstallReportCoreHooks();

// Text measured as it prints: the metrics of a font of that many points at a hundred pixels
// a point, so that no screen's resolution rounds them (an empty name is the report's own
// font), and lengths in millimetres read from them.
QFontMetricsF PrintFontMetrics(const QString &FontName, double Size, bool Bold);
double TextWidthMm(const QFontMetricsF &Metrics, const QString &Text);
// The height of one line of text, from the top of one line to the top of the next.
double TextLineMm(const QFontMetricsF &Metrics);
// The width in millimetres a text takes printed in that font at Size points.
double TextWidthMm(const QString &Text, const QString &FontName, double Size, bool Bold);
// The height of one line of this text printed in that font at Size points, with the faces its
// letters fall back to: a line of Arabic letters is taller than one of Latin ones.
double TextLineMm(const QString &Text, const QString &FontName, double Size, bool Bold);

} // namespace report
