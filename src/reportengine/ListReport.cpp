/*
 * Prints a single-table window in two ways: as a list report whose bands are built here from the
 * window's columns, and through a stored design loaded by its id. Both read their rows from the
 * window through the callbacks made in windowRows, and both leave their report core in the
 * window's MyBaseReport, where the later direction and display calls find it. InstallListReport
 * puts these functions into static hooks of the window class, so it has to run before a window can
 * print through them. A design is loaded first, then given its direction, then displayed.
 */
#include "reportengine/ListReport.h"

#include "appcore/masterdata/SingleTable.h"
#include "foundation/db/AbstractQuery.h"
#include "reportengine/ReportCore.h"

#include <QPointer>

#include <cmath>

namespace report {

namespace {

// Shared by the heading band and the row cells, so texts and ruled lines have the same height in
// both.
constexpr double listRowHeight = 7;

// The title band (headings) and the detail band (one data field per column) under the
// standard page header and footer.
void BuildListTable(TReportCore *core, const QList<TFrmSingleTable::TRepColumn> &cols)
{
    using namespace build;
    TVR_Page *page = core->GetReport()->Page();
    TVR_SectionMain *main = page->GetMainDetails();
    if (!main)
        return;
    const double pw = page->PaperWidth() - page->GetMargins().Left - page->GetMargins().Right;
    double sum = 0;
    for (const auto &c : cols)
        sum += std::max(c.Width, 0);
    QList<double> widths;
    double used = 0;
    for (const auto &c : cols) {
        // A column's share of the printable width, rounded down to hundredths so that the columns
        // do not overrun it: three equal columns on 190 get 63.33 each. A negative width counts as
        // 0.
        const double w = sum > 0 ? std::floor(std::max(c.Width, 0) * pw / sum * 100) / 100 : 0;
        widths.append(w);
        used += w;
    }
    // In the example of three columns on 190 the first becomes 63.34, so the last one ends at the
    // right frame line. When no column has a width, the first takes all of pw.
    if (!widths.isEmpty())
        widths[0] += pw - used; // what rounding left over

    const double h = listRowHeight;
    main->GetHeader()->SetHeight(h);
    main->GetFooter()->SetHeight(1);
    main->SetNoGap(true);
    main->AdjustSections();
    TVR_Section *title = main->GetHeader();
    TVR_Section *rows = main->GetDetailsBand();
    TVR_Section *closing = main->GetFooter();

    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const double w = widths[i];
        // Texts sit 1 inside their cell on each side, clear of the ruled lines: a cell 63.34 wide
        // holds a text box 61.34 wide.
        Text(title, vrftText, 0, cols[i].Caption, x + 1, 1, w - 2, h - 2, taCenter, vaMiddle, vrhfaNone, 12, true, true);
        Text(rows, vrftDbText, cols[i].FieldIndex, {}, x + 1, 1, w - 2, h - 2, cols[i].Alignment, vaMiddle, vrhfaNone,
             12, false, true);
        // The first column gets no line here because the thicker frame line drawn after the loop
        // is its left edge.
        if (i > 0) {
            LineV(title, 1, psSolid, x, 0, h);
            LineV(rows, 1, psSolid, x, 0, h);
        }
        x += w;
    }
    LineH(title, 2, psSolid, 0, 0, pw);
    LineH(title, 2, psSolid, 0, h, pw);
    LineV(title, 2, psSolid, 0, 0, h);
    LineV(title, 2, psSolid, pw, 0, h);
    LineV(rows, 2, psSolid, 0, 0, h);
    LineV(rows, 2, psSolid, pw, 0, h);
    LineH(rows, 1, 2, 0, h, pw);
    LineH(closing, 2, psSolid, 0, 0, pw);
}

// A window's report reads its rows from the window's table.
TRepPropsData windowRows(TFrmSingleTable *Form)
{
    // QPointer turns null when the window is destroyed, so a callback that runs later reports 0
    // rows or leaves the text as it was instead of using a dangling pointer.
    QPointer<TFrmSingleTable> form(Form);
    TRepPropsData props;
    props.POnGetRowsCount = [form] { return form ? int(form->GetRepTableRowCount()) : 0; };
    props.POnReadDataField = [form](int row, int field, QString &text) {
        if (form)
            form->RepReadDataField(row, field, text);
    };
    return props;
}

} // namespace

bool PrintSingleTableList(TFrmSingleTable *Form)
{
    if (!Form || !Form->WorkTable())
        return false;
    const int count = Form->GetRepFldsCount();
    if (count <= 0)
        return false;
    QList<TFrmSingleTable::TRepColumn> cols;
    for (int i = 0; i < count; ++i)
        cols.append(TFrmSingleTable::TRepColumn());
    Form->GetRepData(cols);

    QPointer<TFrmSingleTable> form(Form);
    TRepPropsData props = windowRows(Form);
    props.POnSetRepStyle = [form](TRepStyle &rs) {
        if (!form)
            return;
        int kind = 0;
        // These starting values, a portrait A4 sheet in millimetres, stand unless GetRepPageData
        // changes them.
        double w = 210, h = 297, header = 22, footer = 16;
        form->GetRepPageData(kind, w, h, header, footer);
        rs.PaperWidth = float(w);
        rs.PaperHeight = float(h);
        rs.HeaderHeight = float(header);
        rs.FooterHeight = float(footer);
        for (float &m : rs.Marg)
            m = 10;
    };
    auto core = TReportCore::Make<TReportCore>(Form, &props);
    TReportCore *raw = core.get();
    // The callback is stored inside the core itself, so it captures a raw pointer; a shared one
    // would make the core own itself and never be freed.
    core->FOnCreateReport = [raw, cols](TRepStyle &) { BuildListTable(raw, cols); };
    Form->MyBaseReport = core;
    return core->PreviewReport() != nullptr;
}

namespace {

// The window's report object when it holds a stored design (a list report is one too).
TReportCore *windowReport(TFrmSingleTable *Form)
{
    // The cast is not checked at run time and relies on MyBaseReport holding a TReportCore, which
    // is what both printing paths here store in it.
    return Form ? static_cast<TReportCore *>(Form->MyBaseReport.get()) : nullptr;
}

// A stored design prints the window's current record: text fields the window answers take
// its value, an empty answer keeps the design's own text; data fields read the table's rows.
bool LoadWindowDesign(TFrmSingleTable *Form, int RepId)
{
    if (!Form || RepId == 0)
        return false;
    QPointer<TFrmSingleTable> form(Form);
    TRepPropsData props = windowRows(Form);
    props.POnReadTextField = [form](int code, QString &text) {
        if (!form || code == 0)
            return;
        const QString own = form->RepReadTextField(code);
        if (!own.isEmpty())
            text = own;
    };
    auto core = TReportCore::Make<TReportCore>(Form, &props);
    // A design that fails to load leaves the window's earlier report in place, since MyBaseReport
    // is replaced only after success.
    if (!core->DoLoadReportDesign(RepId))
        return false;
    // The design starts over on the window's rows, whatever it printed before.
    core->GetReport()->SetRowCount(int(Form->GetRepTableRowCount()));
    Form->MyBaseReport = core;
    return true;
}

} // namespace

void InstallListReport()
{
    TFrmSingleTable::ListPrintHook = [](TFrmSingleTable *f) { return PrintSingleTableList(f); };
    TFrmSingleTable::DesignPrintHooks.Load = [](TFrmSingleTable *f, int repId, bool) {
        return LoadWindowDesign(f, repId);
    };
    TFrmSingleTable::DesignPrintHooks.SetDirection = [](TFrmSingleTable *f, bool rtl) {
        if (TReportCore *core = windowReport(f))
            core->GetReport()->SetPrintLang(rtl ? vrdRightToLeft : vrdLeftToRight);
    };
    TFrmSingleTable::DesignPrintHooks.Display = [](TFrmSingleTable *f) {
        TReportCore *core = windowReport(f);
        // A null window gives a null core, so f is not dereferenced in that case.
        return core && core->GetReport()->DisplayReport(f->parentWidget(), f->windowTitle()) != nullptr;
    };
}

} // namespace report
