/*
 * Gives the party reports their row of group captions, on the screen and in print. AddGroupHeader
 * puts a one-row grid above the data grid, FitGroupHeader sets its widths from the data columns,
 * and PrintGroupCaptions adds the captions to a printed section. A group is known by its index
 * alone, so the callback, the column pairs and the printed field codes must keep the same order.
 */
#include "reports/parties/PartyRepParts.h"

#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "reportengine/ReportGrid.h"
#include "reportengine/forms/RepFormParts.h"
#include "reports/common/RepGridWindow.h"

namespace partyrep {

namespace {

// The grey of the printed group captions (223, 223, 223).
constexpr unsigned GroupFill = 0xDFDFDF;

} // namespace

// The new grid belongs to Parent. It keeps a copy of Caption and calls it whenever it needs a
// text, so whatever Caption refers to must live as long as the grid.
TCustomVStringGrid *AddGroupHeader(QWidget *Parent, TCustomVStringGrid *Grid, int Groups,
                                   const std::function<QString(int)> &Caption)
{
    auto *h = new TVStringGrid(Parent);
    h->setObjectName(QStringLiteral("HeaderGrid"));
    h->SetFixedCols(0);
    h->SetColCount(Groups);
    h->SetRowCount(1);
    h->SetFixedRows(0);
    h->SetScrollBars(TCustomVGrid::ssNone);
    h->setFixedHeight(h->RowHeights(0) + 4);
    h->setFocusPolicy(Qt::NoFocus);
    h->OnGetCellText = [Caption](QObject *, int ACol, int, QString &Text) { Text = Caption ? Caption(ACol) : QString(); };
    // Captions are read, not chosen: drawn centred and bold like the grid's own captions.
    h->OnDrawCell = [h](QObject *, int, int, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        // The colours are taken from the palette at each drawing, so they follow a change of
        // palette.
        Attr->Color = h->palette().color(QPalette::Button);
        Attr->FontColor = h->palette().color(QPalette::ButtonText);
        Attr->Font.setBold(true);
        Attr->Alignment = vcaCenter;
    };
    // Under any other kind of layout the grid is created but not placed. If Grid is not in the
    // layout, its index of -1 becomes 0 and the header goes to the top.
    if (auto *lay = qobject_cast<QVBoxLayout *>(Parent->layout()))
        lay->insertWidget(qMax(0, lay->indexOf(Grid)), h);
    return h;
}

void FitGroupHeader(TRepGridWindow *Window, TCustomVStringGrid *Header, const TColGroups &Groups)
{
    if (!Window || !Header || !Window->Grid1)
        return;
    // Stops at the shorter of the two counts. The pair {0, 2} over columns of 90, 90 and 130 gives
    // a width of 310.
    for (int i = 0; i < Groups.size() && i < Header->ColCount(); ++i)
        Header->Columns()->Items(i)->SetWidth(qMax(1, Window->SumOfGridColWidths(Groups[i].first, Groups[i].second)));
}

void PrintGroupCaptions(TRepGridWindow *Window, report::TVR_Section *Sec, int SecId, int Offset,
                        const TColGroups &Groups, double Top, double H)
{
    // The net page width comes from the report, so nothing is printed without one.
    if (!Window || !Sec || !Window->GetRep())
        return;
    std::vector<float> widths;
    std::vector<int> maps;
    for (int i = 0; i < Groups.size(); ++i) {
        // Both lists grow together: entry i holds the width of group i and the number i, which is
        // added to Offset for the field code.
        widths.push_back(float(Window->SumOfDetailsWidths(Groups[i].first, Groups[i].second)));
        maps.push_back(i);
    }
    Window->CreateArrayText(Sec, SecId, Offset, widths, maps, 0, int(Groups.size()) - 1, Top, H,
                            Window->GetRep()->Page_NetWidth(), nullptr, GroupFill);
}

} // namespace partyrep
