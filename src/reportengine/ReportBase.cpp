/*
 * Holds a report's state and stands between its page design, its engines and its event handlers.
 * Changes to the row count split the rows into pages again, and DrawPage prints one of those
 * pages, picking the row layout when there are several. While a page prints, the notify and read
 * methods pass each question on to an optional handler and keep a default when none is set.
 * Loading, saving and rendering go to the storage and render engines, which point back to the
 * report and are detached when it is destroyed.
 */
#include "reportengine/ReportBase.h"

#include "reportengine/Renderer.h"
#include "reportengine/ReportStorage.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTime>

namespace report {

TVReportBase::TVReportBase() : WorkPage(std::make_shared<TVR_Page>(this))
{
    SetPaperSize(vrpsA4);
}

TVReportBase::~TVReportBase()
{
    if (OnDestroy)
        OnDestroy(this);
    // An engine is shared and may have been given to another report since, so it is detached only
    // while it still points here.
    if (FRenderEngine && FRenderEngine->GetReport() == this)
        FRenderEngine->SetReport(nullptr);
    if (FStorageEngine && FStorageEngine->GetReport() == this)
        FStorageEngine->SetReport(nullptr);
}

void TVReportBase::SetRowCount(int n)
{
    FRowCount = n;
    CalcPagesCount();
}

void TVReportBase::SetOrientation(TVR_PrintOrientation o)
{
    FOrientation = o;
    WorkPage->AdjustSections();
}

void TVReportBase::SetPaperSize(TVR_PaperSize size)
{
    // The size goes in directly through WorkPage, because this class's own SetPaperWidth and
    // SetPaperHeight would turn FPaperSize into vrpsCustom. A custom size has no dimensions of its
    // own and leaves the current ones alone.
    FPaperSize = size;
    if (size == vrpsCustom)
        return;
    double w = WorkPage->PaperWidth();
    double h = WorkPage->PaperHeight();
    GetPaperDim(size, w, h);
    WorkPage->SetPaperWidth(w);
    WorkPage->SetPaperHeight(h);
}

void TVReportBase::SetPaperWidth(double w)
{
    WorkPage->SetPaperWidth(w);
    FPaperSize = vrpsCustom;
}

void TVReportBase::SetPaperHeight(double h)
{
    WorkPage->SetPaperHeight(h);
    FPaperSize = vrpsCustom;
}

void TVReportBase::SetRenderEngine(const std::shared_ptr<TVR_Renderer> &r)
{
    FRenderEngine = r;
    if (r)
        r->SetReport(this);
}

void TVReportBase::SetStorageEngine(const std::shared_ptr<TVR_Storage> &s)
{
    FStorageEngine = s;
    if (s)
        s->SetReport(this);
}

std::shared_ptr<TVR_SectionMain> TVReportBase::AddRowPage()
{
    auto main = std::make_shared<TVR_SectionMain>(WorkPage.get());
    FPagesRowsData.append(main);
    return main;
}

// Answers 1 without layouts, so that it can serve as a factor in the page count.
int TVReportBase::GetPagesRowsDataCount() const
{
    return FPagesRowsData.isEmpty() ? 1 : static_cast<int>(FPagesRowsData.size());
}

bool TVReportBase::CanWeRenderField(TVR_Field *field, TVR_Renderer *renderer)
{
    return CanRenderField ? CanRenderField(this, field, renderer) : true;
}

// Rebuilds FPages, one row range per page of rows, starting below the top margin and the header.
// The total multiplies these by the layouts: 4 pages of rows with 3 layouts make 12 pages.
void TVReportBase::CalcPagesCount()
{
    FPages.clear();
    WorkPage->AdjustSections();
    double y = WorkPage->GetMargins().Top + WorkPage->GetHeader()->GetHeight();
    if (TVR_SectionMain *main = WorkPage->GetMainDetails())
        main->SetUpGroups(FPages, y, 0, FRowCount - 1);
    FPagesCount = GetPagesRowsDataCount() * static_cast<int>(FPages.size());
}

// Prints page n, counted from 1. FPageNo is set first because the page number fields and
// CanNotPrint read it.
void TVReportBase::DrawPage(int n)
{
    FPageNo = n;
    if (FPagesRowsData.isEmpty()) {
        const TPageRows &rows = FPages.at(n - 1);
        WorkPage->DoPrintPage(FPrintLang, rows.StartRow, rows.EndRow);
        return;
    }
    const int k = static_cast<int>(FPagesRowsData.size());
    // Pages run through all layouts before going on to the next rows. With k = 3, page 7 gives
    // rowNo 2 + 1 = 3 and colNo 0; page 6 gives rowNo 2 and colNo -1, which wraps to the last
    // layout, 2.
    const int rowNo = n / k + (n % k > 0 ? 1 : 0);
    int colNo = n % k - 1;
    if (colNo < 0)
        colNo = k - 1;
    const std::shared_ptr<TVR_SectionMain> saved = WorkPage->MainDetailsPtr();
    const std::shared_ptr<TGroupList> savedGroups = saved->GetGroupsObject();
    const std::shared_ptr<TVR_SectionMain> layout = FPagesRowsData.at(colNo);
    const std::shared_ptr<TGroupList> layoutGroups = layout->GetGroupsObject();
    // Puts the page's main section and the layout's groups back on every way out, an exception
    // from a handler included. It is set up before the swap, and its shared pointers keep both
    // sections alive until then.
    struct PutBack {
        TVR_Page *page;
        std::shared_ptr<TVR_SectionMain> saved, layout;
        std::shared_ptr<TGroupList> layoutGroups;
        ~PutBack()
        {
            layout->UseGroups(layoutGroups);
            page->SetMainDetails(saved);
        }
    } putBack{WorkPage.get(), saved, layout, layoutGroups};
    WorkPage->SetMainDetails(layout);
    // The layout borrows the groups of the page's own main section, so its rows break by the same
    // groups.
    layout->UseGroups(savedGroups);
    // Has to follow the swap, since it splits the rows by whichever main section the page holds.
    // It also clears FPages, so the row range may be fetched only afterwards.
    CalcPagesCount();
    const TPageRows &rows = FPages.at(rowNo - 1);
    WorkPage->DoPrintPage(FPrintLang, rows.StartRow, rows.EndRow);
}

// True means the row is to be skipped; without a handler every row prints.
bool TVReportBase::OnPrintRowNotify(int row)
{
    bool skip = false;
    if (OnPrintRow)
        OnPrintRow(this, row, skip);
    return skip;
}

// The handler gets at most the first 12 characters of the group code.
void TVReportBase::OnPrintGroupNotify(int group, const QString &code)
{
    if (OnPrintGroup)
        OnPrintGroup(this, group, code.left(12));
}

void TVReportBase::OnPrintSectionNotify(TVR_Section *sec, double &x, double &y, bool &cancel)
{
    if (OnPrintSec)
        OnPrintSec(this, sec, x, y, cancel);
}

// The handler may move the field's edges through the references. Mind the order x1, x2, y1, y2
// here, against x1, y1, x2, y2 in OnFieldPrintedNotify.
void TVReportBase::OnFieldPrintNotify(TVR_Field *field, TVR_Canvas *canvas, double &x1, double &x2, double &y1,
                                      double &y2)
{
    if (OnPrintField)
        OnPrintField(this, field, canvas, x1, x2, y1, y2);
}

void TVReportBase::OnFieldPrintedNotify(TVR_Field *field, TVR_Canvas *canvas, double x1, double y1, double x2,
                                        double y2)
{
    if (AfterPrintField)
        AfterPrintField(this, field, canvas, x1, y1, x2, y2);
}

// Cleared first, so that a code left over from another row can't pass for this one's when no
// handler answers.
void TVReportBase::ReportReadGroupValue(int row, int group, QString &code)
{
    code.clear();
    if (OnReadGroup)
        OnReadGroup(this, row, group, code);
}

void TVReportBase::ReportReadTextFmtFunc(int fmtType, TVR_TxtFormatFunc &func)
{
    if (OnReadTextFmtFunc)
        OnReadTextFmtFunc(this, fmtType, func);
}

void TVReportBase::ReportReadDataValue(int row, int code, QVariant &value)
{
    if (row >= 0 && OnReadDataValue)
        OnReadDataValue(this, row, code, value);
}

// A negative row marks a field outside the data rows, which has its own handler without a row
// number. With no handler the text stays as it was passed in.
void TVReportBase::ReportReadTextField(int row, int code, QString &text)
{
    if (row < 0) {
        if (OnReadTextField)
            OnReadTextField(this, code, text);
    } else if (OnReadDataField) {
        OnReadDataField(this, row, code, text);
    }
}

void TVReportBase::ReportReadBitmapField(int row, int code, QImage &picture, TVR_Canvas *canvas)
{
    if (row < 0) {
        if (OnReadBitmapField)
            OnReadBitmapField(this, code, picture, canvas);
    } else if (OnReadDataBitmap) {
        OnReadDataBitmap(this, row, code, picture, canvas);
    }
}

// Fills the field from the clock, the page numbers or the current row, then lets the handler
// replace the result. Rows count from 0 inside and from 1 in print. A null field or another type
// keeps the text it came with.
void TVReportBase::ReportReadSystemField(TVR_Field *field, const QString &textFormat, QString &text)
{
    const QLocale locale = QLocale::system();
    switch (field ? field->GetFieldType() : -1) {
    case vrftPrintDate: text = locale.toString(QDate::currentDate(), textFormat); break;
    case vrftPrintTime: text = locale.toString(QTime::currentTime(), textFormat); break;
    case vrftPageNo: text = FormatNumbers(textFormat, {FPageNo}); break;
    case vrftTotalPages: text = FormatNumbers(textFormat, {FPagesCount}); break;
    case vrftPageOfTotal: text = FormatNumbers(textFormat, {FPageNo, FPagesCount}); break;
    case vrftRowNo: text = FormatNumbers(textFormat, {GetCurrentRow() + 1}); break;
    default: break;
    }
    if (OnReadSystemField)
        OnReadSystemField(this, field, text);
}

void TVReportBase::GetPropNamesAndValues(TVR_PropList &list, TVR_Storage *) const
{
    list.append({"Version", GetVersion()});
    list.append({"DesignLang", QString::number(int(FDesignLang))});
    list.append({"Orientation", QString::number(int(FOrientation))});
    list.append({"PaperWidth", FloatToStr(WorkPage->PaperWidth())});
    list.append({"PaperHeight", FloatToStr(WorkPage->PaperHeight())});
    list.append({"PaperSize", QString::number(int(FPaperSize))});
    list.append({"Margins", RectToStr(WorkPage->GetMargins())});
}

// The order matters: width and height mark the paper as custom, then a valid stored size replaces
// both with its own dimensions. Orientation comes last, so the sections are adjusted to the final
// paper and margins.
void TVReportBase::SetPropNamesAndValues(const TVR_PropList &list, TVR_Storage *)
{
    FDesignLang = StrToIntDef(PropValue(list, "DesignLang"), 0) == 1 ? vrdRightToLeft : vrdLeftToRight;
    SetPaperWidth(StrToFloatDef(PropValue(list, "PaperWidth"), 210));
    SetPaperHeight(StrToFloatDef(PropValue(list, "PaperHeight"), 297));
    // Without a paper size the design keeps the width and height it stored, rather than
    // turning into A0 (the size numbered 0).
    const QString size = PropValue(list, "PaperSize").trimmed();
    bool ok = false;
    const int sizeNo = size.toInt(&ok);
    if (ok && sizeNo >= 0 && sizeNo <= vrpsExecutive)
        SetPaperSize(static_cast<TVR_PaperSize>(sizeNo));
    WorkPage->SetMargins(StrToRectDef(PropValue(list, "Margins"), TVR_Rect{10, 10, 10, 10}));
    SetOrientation(StrToIntDef(PropValue(list, "Orientation"), 0) == 1 ? vrpoLandscape : vrpoPortrait);
}

// Asks the handler about the page in FPageNo, so that must already be the page in question.
bool TVReportBase::CanNotPrint()
{
    bool skip = false;
    if (OnPrintPage)
        OnPrintPage(this, FPageNo, skip);
    return skip;
}

// Answers -1 when the page has no details section.
int TVReportBase::GetCurrentRow() const
{
    TVR_Section *details = WorkPage->GetDetails();
    return details ? details->GetCurrentRow() : -1;
}

bool TVReportBase::LoadFromFile(const QString &name)
{
    // The fields go before the engine is looked for, so a false answer also leaves the design
    // without them.
    ClearFields();
    if (!FStorageEngine)
        return false;
    FStorageEngine->LoadFromFile(name);
    AfterLoadRep();
    return true;
}

bool TVReportBase::LoadFromStream(QIODevice &stream)
{
    ClearFields();
    if (!FStorageEngine)
        return false;
    FStorageEngine->LoadFromStream(stream);
    AfterLoadRep();
    return true;
}

bool TVReportBase::SaveToFile(const QString &name)
{
    if (!FStorageEngine)
        return false;
    FStorageEngine->SaveToFile(name);
    return true;
}

bool TVReportBase::SaveToStream(QIODevice &stream)
{
    if (!FStorageEngine)
        return false;
    FStorageEngine->SaveToStream(stream);
    return true;
}

void TVReportBase::Render()
{
    // A report without rows renders nothing here; the overloads that take page numbers make no
    // such check.
    if (FRowCount > 0 && FRenderEngine)
        FRenderEngine->Render();
}

void TVReportBase::Render(int page)
{
    if (FRenderEngine)
        FRenderEngine->RenderPage(page);
}

void TVReportBase::Render(int first, int last)
{
    if (FRenderEngine)
        FRenderEngine->RenderPages(first, last);
}

} // namespace report
