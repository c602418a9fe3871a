/*
 * Ties report windows to the report objects they hold. AfterSimpleInit makes the object through
 * CreateRepObj, and LinkFormToRep fills its callbacks with lambdas that call the window's own
 * methods, so the report asks the window for data, captions, widths and texts. The table and grid
 * layers add their own links, and they and the tree layer pass work such as display, preview and
 * fitting on to the report, doing nothing or answering with an empty value while there is none.
 * Saving and deleting a stored design check the user's rights and share the cached design id in
 * FRepId.
 */
#include "reportengine/forms/RepFormBases.h"

#include "appcore/AppBaseEngine.h"
#include "appcore/forms/FormClasses.h"
#include "controls/MsgBox.h"
#include "controls/VirtualKeys.h"
#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/DbObject.h"
#include "foundation/VarConvert.h"
#include "foundation/db/MemoryRecordSet.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

namespace report {

// ---------------------------------------------------------------------------------------
// The core base

TBaseRepFormCore::TBaseRepFormCore(QWidget *AOwner) : TBaseForm(AOwner) {}

TBaseRepFormCore::~TBaseRepFormCore() = default;

// The report object is made once the window knows its identity, so that the overridden
// CreateRepObj and LinkFormToRep of the derived window are the ones called; the window's
// own FormCreate then finds it ready.
void TBaseRepFormCore::AfterSimpleInit()
{
    FRep = CreateRepObj();
    // -1 means not looked up yet, 0 means no stored design, and a positive number is the design's
    // id.
    FRepId = -1;
    // Linked before the base initialisation runs, since that may already call LangChanged and
    // window code that uses the report.
    LinkFormToRep();
    TBaseForm::AfterSimpleInit();
    // The base calls LangChanged only when the user's language differs from the design
    // language: a window that sets its texts there gets them in every language.
    if (Lang() == DesignLang())
        LangChanged();
}

std::shared_ptr<TReportCore> TBaseRepFormCore::CreateRepObj() { return TReportCore::Make<TReportCore>(this); }

// The callbacks capture the raw window pointer, so the report must not call them once the window
// is gone. Derived versions call this one first and then add their own; without a report object
// nothing is linked.
void TBaseRepFormCore::LinkFormToRep()
{
    TReportCore *r = FRep.get();
    if (!r)
        return;
    r->FOnGetReportId = [this] { return GetReportId(); };
    r->FOnGetRowsCount = [this] { return RepRowsCount(); };
    r->FOnPrintPage = [this](int Page, bool &Cancel) { RepPrintPage(Page, Cancel); };
    r->FOnReadDataField = [this](int Row, int FieldIndex, QString &Text) { Text = RepReadDataField(Row, FieldIndex); };
    // Code 0 keeps the report's text; so does an empty answer of the window.
    r->FOnReadTextField = [this](int FieldCode, QString &Text) {
        if (FieldCode == 0)
            return;
        const QString own = RepReadTextField(FieldCode);
        if (!own.isEmpty())
            Text = own;
    };
    r->FOnReadTextFmt = [this](int FuncType, TVR_TxtFormatFunc &FmtFunc) { ReadTextFmt(FuncType, FmtFunc); };
    r->FOnReadBitmapField = [this](int FieldCode, QImage &Bitmap, TVR_Canvas *Canvas) {
        ReadBitmapField(FieldCode, Bitmap, Canvas);
    };
    r->FOnSetRepStyle = [this](TRepStyle &RepStyle) { SetRepStyle(RepStyle); };
    r->FOnDoCreateReportSec = [this](TVR_Section *Sec, int SecId, TRepStyle &RepStyle) {
        OnCreateSec(Sec, SecId, RepStyle);
        return true;
    };
    r->FOnPrintField = [this](TVR_Field *F, TVR_Canvas *C, double &x1, double &x2, double &y1, double &y2) {
        PrintField(F, C, x1, x2, y1, y2);
    };
    r->FOnNeedReCreateReport = [this] { return NeedReCreateReport(); };
    r->FOnGetReportTitle = [this](QString &Title) { Title = GetReportTitle(); };
    r->FOnGetFormId = [this] { return FormId(); };
}

// Null without an engine. The Mem classes below override this to read the rows into memory; the
// table layer hands it to the report as FOnCreateRepDataFunc.
std::unique_ptr<TAbstractRecordSet> TBaseRepFormCore::CreatRepData(const QString &Sql)
{
    return AppBaseEngine ? AppBaseEngine->CreateRecordSet(Sql) : nullptr;
}

void TBaseRepFormCore::RepPrintPage(int Page, bool &Cancel)
{
    Q_UNUSED(Page)
    ChkCanUserPrint(Cancel);
}

void TBaseRepFormCore::PrintField(TVR_Field *, TVR_Canvas *, double &, double &, double &, double &) {}

int TBaseRepFormCore::GetReportId()
{
    // Looked up once and kept, the answer 0 included, so a window without a design does not ask
    // again until DoSaveReport sets FRepId back to -1.
    if (FRepId < 0)
        FRepId = AppBaseHelper ? AppBaseHelper->GetFormReportId(FormId()) : 0;
    return FRepId;
}

int TBaseRepFormCore::RepRowsCount() { return 0; }
QString TBaseRepFormCore::GetReportTitle() { return windowTitle(); }
bool TBaseRepFormCore::NeedReCreateReport() { return false; }
QString TBaseRepFormCore::RepReadTextField(int) { return {}; }
void TBaseRepFormCore::ReadTextFmt(int, TVR_TxtFormatFunc &) {}
QString TBaseRepFormCore::RepReadDataField(int, int) { return {}; }
void TBaseRepFormCore::ReadBitmapField(int, QImage &, TVR_Canvas *) {}
void TBaseRepFormCore::SetRepStyle(TRepStyle &) {}
void TBaseRepFormCore::OnCreateSec(TVR_Section *, int, TRepStyle &) {}

void TBaseRepFormCore::ShowInfo(const char *Latin, const char *Arabic)
{
    MsgBox(QString::fromUtf8(Lang() == loArabic ? Arabic : Latin), {msbOk}, msiInformation);
}

void TBaseRepFormCore::ShowError(const char *Latin, const char *Arabic)
{
    MsgError(QString::fromUtf8(Lang() == loArabic ? Arabic : Latin));
}

// Asks for one right only: with a stored design, say id 17, the modify right, and with id 0 the
// add right. The cached id is dropped only after a successful save; a failed one leaves it as it
// was.
void TBaseRepFormCore::DoSaveReport()
{
    if (!FRep)
        return;
    // A new design row needs the add right, a stored one the modify right (the refusal
    // is shown by the check).
    if (GetReportId() > 0 ? !IsPremModify() : !IsPremAdd())
        return;
    if (!FRep->DoSaveReport()) {
        ShowError("The report design was not saved.", "لم يتم حفظ تصميم التقرير.");
        return;
    }
    // The next question finds the design row the save may have made.
    FRepId = -1;
    ShowInfo("Report saved.", "تم حفظ التقرير.");
}

void TBaseRepFormCore::DoDeleteReport()
{
    if (!FRep || GetReportId() <= 0 || !IsPremDelete())
        return;
    if (!FRep->DoDeleteReport()) {
        ShowError("The report design was not deleted.", "لم يتم حذف تصميم التقرير.");
        return;
    }
    // The design is known to be gone, so 0 is stored rather than -1: no new lookup is made, and
    // the next save asks for the add right.
    FRepId = 0;
    ShowInfo("Report Deleted.", "تم حذف التقرير.");
}

void TBaseRepFormCore::DoSetupReport()
{
    if (FRep)
        FRep->DoSetupReport();
}

// The report keys act once, when the key is released.
void TBaseRepFormCore::DoFunctionKey(int Key)
{
    if (KeyIsDown)
        return;
    switch (Key) {
    case VK::F5: DoSetupReport(); break;
    // Function key codes are consecutive, so F5 + 1, + 2 and + 3 are F6 to save, F7 to delete and
    // F8 to print.
    case VK::F5 + 1: DoSaveReport(); break;
    case VK::F5 + 2: DoDeleteReport(); break;
    case VK::F5 + 3: PrintReport(); break;
    default: TBaseForm::DoFunctionKey(Key); break;
    }
}

void TBaseRepFormCore::PrintReport(const std::shared_ptr<TVR_Renderer> &RenderEngine)
{
    if (FRep)
        FRep->PrintReport(RenderEngine);
}

// ---------------------------------------------------------------------------------------
// The table base

TBaseFormRepTable::TBaseFormRepTable(QWidget *AOwner) : TBaseRepFormCore(AOwner) {}

// The grid or tree must not call into the report while the window goes.
TBaseFormRepTable::~TBaseFormRepTable()
{
    if (TReportTable *r = GetRep())
        r->UnLinkDisplayObject();
}

std::shared_ptr<TReportCore> TBaseFormRepTable::CreateRepObj() { return TReportCore::Make<TReportTable>(this); }

void TBaseFormRepTable::LinkFormToRep()
{
    TBaseRepFormCore::LinkFormToRep();
    TReportTable *r = GetRep();
    if (!r)
        return;
    r->FOnGetSql = [this] { return GetSql(); };
    r->FOnRepColsChanged = [this] { RepColsChanged(); };
    r->FOnGetDataComplete = [this] { OnGetDataComplete(); };
    r->FOnGetGridColText = [this](int ACol, int ARow, const QVariant &Value) { return GetGridColText(ACol, ARow, Value); };
    r->FOnGetGridColValue = [this](int ACol, int ARow, const QVariant &Value) {
        return GetGridColValue(ACol, ARow, Value);
    };
    r->FOnIsColHaveTotal = [this](int ACol) { return IsColHaveTotal(ACol); };
    r->FOnIsColVisible = [this](int ACol) { return IsColVisible(ACol); };
    r->FOnGetColWidth = [this](int ACol) { return GetColWidth(ACol); };
    r->FOnGetColsCount = [this] { return GetColsCount(); };
    r->FOnGetColCaption = [this](int ACol) { return GetColCaption(ACol); };
    r->FOnGetColPosition = [this](int ACol) { return GetColPosition(ACol); };
    r->FOnGetColAlignment = [this](int ACol) { return GetColAlignment(ACol); };
    r->FOnGetColBiDiMode = [this](int ACol) { return GetColBiDiMode(ACol); };
    r->FOnGetVLineWidth = [this](int Edge, int SecId) { return GetVLineWidth(Edge, SecId); };
    r->FOnGetColSpans = [this] { return GetColSpans(); };
    r->FOnGetRowHeight = [this](int ARow) { return GetRowHeight(ARow); };
    r->FOnSetDisplayRows = [this](int Count) { SetDisplayRows(Count); };
    r->FOnRefreshObject = [this] { RefreshObject(); };
    r->FOnCreateRepDataFunc = [this](const QString &Sql) { return CreatRepData(Sql); };
}

std::vector<TGridCol> TBaseFormRepTable::MyColsData() const
{
    return GetRep() ? GetRep()->GetMyColsData() : std::vector<TGridCol>();
}

// The opening of the window also passes through here; while the report holds no data, only the
// base step runs and no query is made.
void TBaseFormRepTable::LangChanged()
{
    TBaseRepFormCore::LangChanged();
    // Shown again with the filters of the last display (not those changed since).
    if (GetData())
        DisplayReport();
}

TAbstractRecordSet *TBaseFormRepTable::GetData() const
{
    // Any exception is taken as having no data, so callers need only test for null: RepRowsCount
    // then answers 0 and LangChanged does not display again.
    try {
        return GetRep() ? GetRep()->GetData() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

QString TBaseFormRepTable::GetSql() { return {}; }
void TBaseFormRepTable::OnGetDataComplete() {}
void TBaseFormRepTable::RepColsChanged() {}
QString TBaseFormRepTable::GetGridColText(int, int, const QVariant &Value) { return Value.toString(); }
QVariant TBaseFormRepTable::GetGridColValue(int, int, const QVariant &) { return {}; }
bool TBaseFormRepTable::IsColHaveTotal(int) { return false; }
bool TBaseFormRepTable::IsColVisible(int) { return true; }
int TBaseFormRepTable::GetRowHeight(int) { return 1; }
int TBaseFormRepTable::GetColsCount() { return 1; }
int TBaseFormRepTable::GetColWidth(int) { return 1; }
QString TBaseFormRepTable::GetColCaption(int) { return {}; }
QList<TColSpanText> TBaseFormRepTable::GetColSpans() { return {}; }
int TBaseFormRepTable::GetColPosition(int ACol) { return ACol; }
int TBaseFormRepTable::GetColAlignment(int) { return build::taBidi; }
TVR_BiDiMode TBaseFormRepTable::GetColBiDiMode(int) { return vrbdLeftToRight; }
int TBaseFormRepTable::GetVLineWidth(int, int) { return 2; }
void TBaseFormRepTable::SetDisplayRows(int) {}
void TBaseFormRepTable::RefreshObject() {}

void TBaseFormRepTable::DisplayReport()
{
    if (GetRep())
        GetRep()->DisplayReport();
}

TRepDisplay *TBaseFormRepTable::PreviewReport() { return GetRep() ? GetRep()->PreviewReport() : nullptr; }

int TBaseFormRepTable::RepRowsCount()
{
    TAbstractRecordSet *d = GetData();
    return d ? int(d->RowCount()) : 0;
}

double TBaseFormRepTable::SumOfDetailsWidths(int Col1, int Col2)
{
    return GetRep() ? GetRep()->SumOfDetailsWidths(Col1, Col2) : 0;
}

double TBaseFormRepTable::SumCol(int ACol)
{
    TReportTable *r = GetRep();
    if (!r)
        return 0;
    // Totals the report has already made ready are preferred; otherwise the record set adds the
    // column up. A missing report or missing data also gives 0, so 0 alone does not prove that the
    // column sums to nothing.
    if (r->GetTotalsReady())
        return r->GetColSum(ACol);
    TAbstractRecordSet *d = GetData();
    return d ? d->SumCol(ACol) : 0;
}

double TBaseFormRepTable::LastColValue(int ACol)
{
    TAbstractRecordSet *d = GetData();
    return d ? d->LastColValue(ACol) : 0;
}

void TBaseFormRepTable::CreateArrayText(TVR_Section *WorkSec, int SecId, int Offset, const std::vector<float> &Arr,
                                        const std::vector<int> &Maps, int Col1, int N, double y, double h,
                                        double NetPageWidth, const TReportTable::TCellCallback &Callback,
                                        unsigned FillColor)
{
    if (GetRep())
        GetRep()->CreateArrayText(WorkSec, SecId, Offset, Arr, Maps, Col1, N, y, h, NetPageWidth, Callback, FillColor);
}

void TBaseFormRepTable::CreateTableText(int RowCount, TVR_Section *WorkSec, int SecId, int Offset,
                                        const std::vector<float> &Arr, const std::vector<int> &Maps, int Col1, int N,
                                        double y, double rh, double w, const TReportTable::TCellCallback &Callback,
                                        unsigned FillColor)
{
    if (GetRep())
        GetRep()->CreateTableText(RowCount, WorkSec, SecId, Offset, Arr, Maps, Col1, N, y, rh, w, Callback, FillColor);
}

void TBaseFormRepTable::StartAtToday()
{
    // moveCenter keeps the size: a 400 by 300 window over a main window at 0,0 of 1000 by 800 gets
    // its top left corner at 300,250. When this window is itself the main one it stays put.
    if (QWidget *main = ApplicationMainForm(); main && main != this) {
        QRect r = geometry();
        r.moveCenter(main->geometry().center());
        setGeometry(r);
    }
    // Only the exact text 1 turns this on; without AppBaseHelper or with another value the boxes
    // keep their state.
    if (!AppBaseHelper || AppBaseHelper->SettingValue(QStringLiteral("RepStartToday")) != QLatin1String("1"))
        return;
    // The boxes are found by object name and type, so renaming one in a form stops this without
    // any message; a window may have both, one or neither.
    for (const char *name : {"ChkFrom", "ChkTo"})
        if (auto *c = findChild<QCheckBox *>(QString::fromLatin1(name)))
            c->setChecked(true);
}

// ---------------------------------------------------------------------------------------
// The grid base

TBaseFormRepGrid::TBaseFormRepGrid(QWidget *AOwner) : TBaseFormRepTable(AOwner) {}

std::shared_ptr<TReportCore> TBaseFormRepGrid::CreateRepObj() { return TReportCore::Make<TReportGrid>(this); }

void TBaseFormRepGrid::AfterSimpleInit()
{
    TBaseFormRepTable::AfterSimpleInit();
    // Comes last, because StartAtToday looks for check boxes among the window's children and would
    // miss those not made yet.
    StartAtToday();
}

void TBaseFormRepGrid::LinkFormToRep()
{
    TBaseFormRepTable::LinkFormToRep();
    if (TReportGrid *r = GetRep()) {
        // Set after the table layer's links and takes the place of the one to RepColsChanged, so
        // grid windows are told of column changes through RepGridColsChanged.
        r->FOnRepColsChanged = [this] { RepGridColsChanged(); };
        r->FOnGetColMinWidth = [this](int ACol) { return GetColMinWidth(ACol); };
    }
}

void TBaseFormRepGrid::RepGridColsChanged() {}

int TBaseFormRepGrid::GetColMinWidth(int ACol)
{
    Q_UNUSED(ACol)
    return 0;
}

int TBaseFormRepGrid::CaptionWidth(TCustomVStringGrid *Grid, int Cell)
{
    if (!Grid || Cell < 0 || Cell >= Grid->ColCount())
        return 0;
    const TVGridColumn *c = Grid->Columns()->Items(Cell);
    // The font of the Fixed attributes decides the width, with whatever it does not set taken from
    // the grid's font. A caption 60 wide with paddings of 4 and 4 gives 60 + 4 + 4 + 2 = 70.
    const TVGCellAttribute &a = c->Attributes().Fixed();
    return QFontMetrics(a.Font().resolve(Grid->font())).horizontalAdvance(c->Caption()) + a.PaddingLeft() +
           a.PaddingRight() + 2;
}

int TBaseFormRepGrid::SumOfGridColWidths(int Col1, int Col2) { return GetRep() ? GetRep()->SumOfColWidths(Col1, Col2) : 0; }

// Needs the report object: called before AfterSimpleInit it does nothing, and the grid stays
// unlinked.
void TBaseFormRepGrid::SetRepGrid(TCustomVStringGrid *Grid)
{
    if (GetRep())
        GetRep()->SetDisplayObject(Grid);
}

void TBaseFormRepGrid::FitGridCols()
{
    if (GetRep())
        GetRep()->FitGridCols();
}

// The leading :: picks the free function; without it the member would call itself without end.
void TBaseFormRepGrid::FitGridCols(TCustomVStringGrid *Grid) { ::FitGridCols(Grid); }

bool TBaseFormRepGrid::OpenDocByFldIdx(int DocTypeIdx, int DocIdx, const QVariantList &Params)
{
    TCustomVStringGrid *grid = GetRep() ? GetRep()->GetGrid() : nullptr;
    TAbstractRecordSet *data = GetData();
    if (!grid || !data || !OpenDocumentFunc2)
        return false;
    // Fixed rows are not records: with one fixed row, grid row 5 is record 4. A current row in the
    // fixed part gives a negative number, and one below the last record is past the row count;
    // both open nothing.
    const qint64 row = grid->CurrentRow() - grid->FixedRows();
    if (row < 0 || row >= data->RowCount())
        return false;
    const int cols = data->FieldsCount();
    // -1 stands for the usual place, the type in the last field but one and the id in the last:
    // with 8 fields, 6 and 7.
    if (DocTypeIdx == -1)
        DocTypeIdx = cols - 2;
    if (DocIdx == -1)
        DocIdx = cols - 1;
    // DocTypeIdx is not tested for being negative, because that case means no type field and is
    // sent as type 0 below. It also arises from -1 on a one-field query, where cols - 2 is -1.
    if (DocIdx < 0 || DocIdx >= cols || DocTypeIdx >= cols)
        return false;
    const int typeId = DocTypeIdx < 0 ? 0 : VarToInt(data->GetValue(row, DocTypeIdx), 0);
    const qint64 docId = VarToInt64(data->GetValue(row, DocIdx), 0);
    return OpenDocumentFunc2(typeId, Params, docId);
}

std::unique_ptr<TAbstractRecordSet> TGnrl_FrmBaseRepGridMem::CreatRepData(const QString &Sql)
{
    return AppBaseEngine ? AppBaseEngine->CreateMemRecordSet(Sql) : nullptr;
}

// ---------------------------------------------------------------------------------------
// The tree base

TBaseFormRepTree::TBaseFormRepTree(QWidget *AOwner) : TBaseFormRepTable(AOwner) {}

std::shared_ptr<TReportCore> TBaseFormRepTree::CreateRepObj() { return TReportCore::Make<TReportTree>(this); }

void TBaseFormRepTree::AfterSimpleInit()
{
    TBaseFormRepTable::AfterSimpleInit();
    StartAtToday();
}

void TBaseFormRepTree::SetRepTree(QTreeWidget *Tree, int ItemOrder)
{
    if (GetRep())
        GetRep()->SetRepTree(Tree, ItemOrder);
}

void TBaseFormRepTree::FitTreeCols()
{
    if (GetRep())
        GetRep()->FitTreeCols();
}

int TBaseFormRepTree::GetNodeIndex(QTreeWidgetItem *Node) { return TReportTree::GetNodeIndex(Node); }

void TBaseFormRepTree::GetTreeText(QTreeWidgetItem *Node, int Column, QString &Text)
{
    Text = GetRep() ? GetRep()->GetTreeText(Node, Column) : QString();
}

int TBaseFormRepTree::SumOfGridColWidths(int Col1, int Col2) { return GetRep() ? GetRep()->SumOfColWidths(Col1, Col2) : 0; }

int TBaseFormRepTree::GetRowHeight(int ARow)
{
    // While the header shows, each row gets the header's height whatever ARow is; otherwise the
    // table default of 1 applies.
    QTreeWidget *t = GetRep() ? GetRep()->GetTree() : nullptr;
    // A hidden header is nothing high (or as high as when it was last shown).
    return t && !t->header()->isHidden() ? t->header()->height() : TBaseFormRepTable::GetRowHeight(ARow);
}

TRepDisplay *TBaseFormRepTree::PreviewReport()
{
    // A maximised window returns to its normal size first and is not maximised again here.
    if (isMaximized())
        showNormal();
    // Loaded ahead of the base call, so the preview starts from a list loaded for it and not from
    // an earlier one.
    if (GetRep())
        GetRep()->LoadRepList();
    return TBaseFormRepTable::PreviewReport();
}

void TBaseFormRepTree::PrintReport(const std::shared_ptr<TVR_Renderer> &RenderEngine)
{
    // As for the preview, the list is loaded before printing, but the window keeps its size.
    if (GetRep())
        GetRep()->LoadRepList();
    TBaseFormRepTable::PrintReport(RenderEngine);
}

// The tree counterpart of the in-memory source: the same link from the table layer calls it, and
// null comes back without an engine.
std::unique_ptr<TAbstractRecordSet> TGnrl_FrmBaseRepTreeMem::CreatRepData(const QString &Sql)
{
    return AppBaseEngine ? AppBaseEngine->CreateMemRecordSet(Sql) : nullptr;
}

} // namespace report
