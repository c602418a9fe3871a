/*
 * Lays equal labels out in a grid and prints them page by page. The label size, the net page area
 * and the labels wanted per page give the columns, rows and gaps; the report's rows are then split
 * into page-sized runs, and drawing a page walks its run cell by cell. The grid must be worked out
 * before the pages are counted, because the count reads the stored rows per page as it stands.
 */
#include "reportengine/ReportBaseLabels.h"

#include "reportengine/Renderer.h"

#include <cmath>

namespace report {

bool TVReportBaseLabels::CalcLabelsSettings()
{
    TVR_Page *page = Page();
    page->GetHeader()->SetHeight(0);
    page->GetFooter()->SetHeight(0);
    page->AdjustSections();
    if (TVR_SectionMain *main = page->GetMainDetails()) {
        main->AdjustSections();
        main->ParentAdjustSections();
    }
    const double netW = page->NetWidth();
    const double netH = page->NetHeight();
    // With a net width of 200, labels 60 wide and 24 per page, this gives 3 columns, a gap of (200
    // - 180) / 2 = 10 and 8 rows. VSpace is the gap between columns and HSpace the one between
    // rows.
    NCols = FLabelWidth > 0 && FLabelWidth <= netW ? static_cast<int>(std::trunc(netW / FLabelWidth)) : 0;
    VSpace = NCols > 1 ? (netW - NCols * FLabelWidth) / (NCols - 1) : 0;
    NRows = NCols > 0 ? FLabelsPerPage / NCols : 0;
    HSpace = NRows > 1 ? (netH - NRows * FLabelHeight) / (NRows - 1) : 0;
    return NCols > 0 && NRows > 0;
}

void TVReportBaseLabels::RecordToRowCol(int n, int &row, int &col) const
{
    if (NCols <= 0) {
        row = col = 0;
        return;
    }
    // With 3 columns, 7 gives remainder 1 and quotient 2, so column 1 of row 3; 6 gives remainder
    // 0, which means the last column of row 2.
    col = n % NCols;
    row = n / NCols;
    if (col != 0)
        ++row;
    else
        col = NCols;
}

void TVReportBaseLabels::SetLabelCount(int n)
{
    CalcLabelsSettings();
    FLabelCount = n;
    int row = 0, col = 0;
    RecordToRowCol(n, row, col);
    SetRowCount(row);
}

bool TVReportBaseLabels::OnPrintLabelNotify(int label, int column, int row)
{
    bool stop = false;
    if (FOnPrintLabel)
        FOnPrintLabel(this, label, column, row, stop);
    return !stop;
}

void TVReportBaseLabels::CalcPagesCount()
{
    FPages.clear();
    TVR_Page *page = Page();
    page->AdjustSections();
    const int rows = GetRowCount();
    if (TVR_SectionMain *main = page->GetMainDetails()) {
        auto groups = std::make_shared<TGroupList>();
        groups->append({0, rows - 1, QString()});
        main->UseGroups(groups);
    }
    const int a = NRows;
    if (rows > 0 && a > 0) {
        if (a < rows) {
            // 20 rows at 8 per page give 0-7, 8-15 and 16-19; the last run is cut at the final
            // row.
            for (int start = 0; start < rows; start += a)
                FPages.append({start, std::min(start + a - 1, rows - 1)});
        } else {
            FPages.append({0, rows - 1});
        }
    }
    FPagesCount = static_cast<int>(FPages.size());
}

void TVReportBaseLabels::DrawPage(int n)
{
    FPageNo = n;
    if (n < 1 || n > FPages.size())
        return;
    TVR_Page *page = Page();
    if (TVR_SectionMain *main = page->GetMainDetails()) {
        main->GetHeader()->SetHeight(0);
        main->GetFooter()->SetHeight(0);
        main->SetNoGap(true);
        main->AdjustSections();
        main->ParentAdjustSections();
    }
    const TPageRows &rows = FPages.at(n - 1);
    DoPrintLabelsPage(GetPrintLang(), rows.StartRow, rows.EndRow);
}

void TVReportBaseLabels::DoPrintLabelsPage(TVR_Direction printLang, int startRow, int endRow)
{
    TVR_Page *page = Page();
    page->MirrorPrint = printLang != GetDesignLang();
    const int columns = GetLabelesPerRow();
    const double step = GetColumnStep();
    TVR_Renderer *engine = GetRenderEngine().get();
    TVR_SectionMain *main = page->GetMainDetails();
    TVR_Section *label = main ? main->GetDetails() : page->GetDetailsBand();
    if (engine)
        engine->StartPage();
    // Counts the labels printed on this page, so it restarts at 1 with each page. A stopped row
    // does not advance it, and the next row goes on with the same number.
    int number = 1;
    const TVR_Rect margins = page->GetMargins();
    double y = margins.Top + page->GetHeader()->GetHeight();
    for (int i = startRow; i <= endRow; ++i) {
        double x = margins.Left;
        for (int k = 1; k <= columns; ++k) {
            if (!OnPrintLabelNotify(number, k, i + 1))
                break; // the rest of this row stays empty
            if (label)
                label->DoPrintRow(i, x, y);
            ++number;
            x += step;
        }
        y += GetRowStep();
    }
    if (engine)
        engine->EndPage();
}

} // namespace report
