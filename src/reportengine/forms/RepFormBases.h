#pragma once

// The bases of every report window. A base makes the report object that suits it (core,
// table, grid or tree report), binds the report's questions to its own virtual operations
// and gives every report window the same keys: F5 report format, F6 store the layout as
// the window's design, F7 delete that design, F8 print.
//
// A window derived from these:
// - builds its widgets in its constructor and declares its identity in DoMyInitialize;
// - sets its texts in LangChanged, which the base calls once at creation in any language;
// - attaches its grid (SetRepGrid) or tree (SetRepTree) in FormCreate: the report object
//   is made by the base construction steps, after the constructor and before FormCreate;
// - answers GetSql (empty: no data), GetGridColText (the text of a cell), OnCreateSec (its
//   own fields in the sections), RepReadTextField (texts of its own codes), SetRepStyle
//   (paper, heights) and OnGetDataComplete (after the data arrived) as it needs;
// - calls DisplayReport to show data and PreviewReport or PrintReport to print.

#include "appcore/RepStyle.h"
#include "appcore/forms/BaseForm.h"
#include "reportengine/ReportGrid.h"

#include <QVariantList>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class TCustomVStringGrid;

namespace report {

class TBaseRepFormCore : public TBaseForm {
public:
    explicit TBaseRepFormCore(QWidget *AOwner = nullptr);
    ~TBaseRepFormCore() override;

    // The report object (held for the window's life) and its component.
    TReportCore *GetRep() const { return FRep.get(); }
    TVReport *GetReport1() const { return FRep ? FRep->GetReport() : nullptr; }

    virtual void LinkFormToRep();
    virtual std::shared_ptr<TReportCore> CreateRepObj();
    virtual std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql);
    // Cancels a page when the user lacks the window's print right.
    virtual void RepPrintPage(int Page, bool &Cancel);
    virtual void PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1, double &y2);
    // The stored design of the window: looked up once (the design linked to the window's
    // id), 0 for none.
    virtual int GetReportId();
    virtual int RepRowsCount();
    virtual QString GetReportTitle();
    virtual bool NeedReCreateReport();
    // The window's own text of a field code; empty leaves the report's text.
    virtual QString RepReadTextField(int FieldCode);
    virtual void ReadTextFmt(int FuncType, TVR_TxtFormatFunc &FmtFunc);
    virtual QString RepReadDataField(int Row, int FieldIndex);
    virtual void ReadBitmapField(int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas);
    virtual void SetRepStyle(TRepStyle &RepStyle);
    // Called for every section the report builds (1000 page header, 2000 page footer,
    // 4000 table header, 3000 rows, 5000 table footer), after the standard contents of
    // the page sections and before the table's own.
    virtual void OnCreateSec(TVR_Section *Sec, int SecId, TRepStyle &RepStyle);
    // F6 and F7: store the current layout as the window's design, or delete that design.
    // Both need the window's add (new design), modify (stored design) or delete right; a
    // failure is shown.
    virtual void DoSaveReport();
    virtual void DoDeleteReport();
    virtual void DoSetupReport();
    virtual void PrintReport(const std::shared_ptr<TVR_Renderer> &RenderEngine = nullptr);
    // F5 to F8, once each when the key is released; other keys go to the base window.
    void DoFunctionKey(int Key) override;

    QString GetDateInfo(int Fd, int TD) const { return TReportCore::GetDateInfo(Fd, TD); }
    static QString ac(const QString &S) { return TReportCore::ac(S); }

protected:
    void AfterSimpleInit() override;
    // A message box in the window's language.
    void ShowInfo(const char *Latin, const char *Arabic);
    void ShowError(const char *Latin, const char *Arabic);

    std::shared_ptr<TReportCore> FRep;
    int FRepId = -1;
};

class TBaseFormRepTable : public TBaseRepFormCore {
public:
    explicit TBaseFormRepTable(QWidget *AOwner = nullptr);
    ~TBaseFormRepTable() override;

    TReportTable *GetRep() const { return static_cast<TReportTable *>(FRep.get()); }
    std::vector<TGridCol> MyColsData() const;
    // The report data; nothing before the first display.
    TAbstractRecordSet *GetData() const;

    virtual QString GetSql();
    virtual void OnGetDataComplete();
    virtual void RepColsChanged();
    virtual QString GetGridColText(int ACol, int ARow, const QVariant &Value);
    // What a cell is beyond its text, for the exports that keep it: a number (a double) or a
    // date (a QDate) shown as GetGridColText shows it; invalid (the default) keeps the text.
    virtual QVariant GetGridColValue(int ACol, int ARow, const QVariant &Value);
    virtual bool IsColHaveTotal(int ACol);
    // The column questions serve only where the report has no grid or tree to ask.
    virtual bool IsColVisible(int ACol);
    virtual int GetRowHeight(int ARow);
    virtual int GetColsCount();
    virtual int GetColWidth(int ACol);
    virtual QString GetColCaption(int ACol);
    virtual int GetColPosition(int ACol);
    virtual int GetColAlignment(int ACol);
    virtual TVR_BiDiMode GetColBiDiMode(int ACol);
    virtual int GetVLineWidth(int Edge, int SecId);
    // The headings the window prints over several columns, which the printed columns make
    // room for (none here).
    virtual QList<TColSpanText> GetColSpans();
    virtual void DisplayReport();
    virtual TRepDisplay *PreviewReport();
    virtual void SetDisplayRows(int Count);
    virtual void RefreshObject();
    virtual double SumOfDetailsWidths(int Col1, int Col2);
    // The column's total (computed once per display), else the data's sum of the column.
    virtual double SumCol(int ACol);
    virtual double LastColValue(int ACol);

    void CreateArrayText(TVR_Section *WorkSec, int SecId, int Offset, const std::vector<float> &Arr,
                         const std::vector<int> &Maps, int Col1, int N, double y, double h, double NetPageWidth,
                         const TReportTable::TCellCallback &Callback = nullptr, unsigned FillColor = 0xFFFFFF);
    void CreateTableText(int RowCount, TVR_Section *WorkSec, int SecId, int Offset, const std::vector<float> &Arr,
                         const std::vector<int> &Maps, int Col1, int N, double y, double rh, double w,
                         const TReportTable::TCellCallback &Callback = nullptr, unsigned FillColor = 0xFFFFFF);

    void LinkFormToRep() override;
    std::shared_ptr<TReportCore> CreateRepObj() override;
    int RepRowsCount() override;

protected:
    // A report shown before a change of language is shown again, so that what its rows
    // carry from the server (document types, names) reads in the new language too.
    void LangChanged() override;
    // Centres the window on the main window and, with the setting "RepStartToday" at "1",
    // ticks the check boxes "ChkFrom" and "ChkTo" of a period.
    void StartAtToday();
};

class TBaseFormRepGrid : public TBaseFormRepTable {
public:
    explicit TBaseFormRepGrid(QWidget *AOwner = nullptr);

    TReportGrid *GetRep() const { return static_cast<TReportGrid *>(FRep.get()); }
    virtual void RepGridColsChanged();
    // The width in pixels column ACol needs beyond its rows' figures (a total the window
    // shows under it); 0: none.
    virtual int GetColMinWidth(int ACol);
    // The width cell Cell of a one-row grid (a footer of totals) needs for its caption.
    static int CaptionWidth(TCustomVStringGrid *Grid, int Cell);
    int SumOfGridColWidths(int Col1, int Col2);
    void SetRepGrid(TCustomVStringGrid *Grid);
    void FitGridCols();
    static void FitGridCols(TCustomVStringGrid *Grid);
    // Opens the document of the grid's current row through the installed document opener:
    // its type id is column DocTypeIdx, its id column DocIdx of the data (-1: the
    // second-to-last and the last column). False when nothing was opened.
    bool OpenDocByFldIdx(int DocTypeIdx = -1, int DocIdx = -1, const QVariantList &Params = {});

    void LinkFormToRep() override;
    std::shared_ptr<TReportCore> CreateRepObj() override;

protected:
    void AfterSimpleInit() override;
};

class TGnrl_FrmBaseRepGrid : public TBaseFormRepGrid {
public:
    using TBaseFormRepGrid::TBaseFormRepGrid;
    TCustomVStringGrid *GetRepGrid() const { return GetRep() ? GetRep()->GetGrid() : nullptr; }
};

// Its data lives in memory: the window may change, add or remove rows.
class TGnrl_FrmBaseRepGridMem : public TGnrl_FrmBaseRepGrid {
public:
    using TGnrl_FrmBaseRepGrid::TGnrl_FrmBaseRepGrid;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
};

class TBaseFormRepTree : public TBaseFormRepTable {
public:
    explicit TBaseFormRepTree(QWidget *AOwner = nullptr);

    bool IsResizing = false;
    TReportTree *GetRep() const { return static_cast<TReportTree *>(FRep.get()); }
    void SetRepTree(QTreeWidget *Tree, int ItemOrder);
    void FitTreeCols();
    int GetNodeIndex(QTreeWidgetItem *Node);
    void GetTreeText(QTreeWidgetItem *Node, int Column, QString &Text);
    int SumOfGridColWidths(int Col1, int Col2);

    std::shared_ptr<TReportCore> CreateRepObj() override;
    int GetRowHeight(int ARow) override;
    // Both print what is expanded on screen.
    TRepDisplay *PreviewReport() override;
    void PrintReport(const std::shared_ptr<TVR_Renderer> &RenderEngine = nullptr) override;

protected:
    void AfterSimpleInit() override;
};

class TGnrl_FrmBaseRepTree : public TBaseFormRepTree {
public:
    using TBaseFormRepTree::TBaseFormRepTree;
    QTreeWidget *GetRepTree() const { return GetRep() ? GetRep()->GetTree() : nullptr; }
};

class TGnrl_FrmBaseRepTreeMem : public TBaseFormRepTree {
public:
    using TBaseFormRepTree::TBaseFormRepTree;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
};

} // namespace report
