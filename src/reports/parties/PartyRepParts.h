#pragma once

// Parts the party totals and transactions windows share: the row of group captions over
// the report grid (one caption over each run of columns), fitted to the grid's columns and
// printed over the table.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QWidget;
class TCustomVStringGrid;
class TRepGridWindow;
struct TRepStyle;

namespace report {
class TVR_Section;
}

namespace partyrep {

// The runs of grid columns (first, last) each caption stands over.
using TColGroups = QList<QPair<int, int>>;

// A one-row grid of Groups.size() captions put right above Grid in its layout.
TCustomVStringGrid *AddGroupHeader(QWidget *Parent, TCustomVStringGrid *Grid, int Groups,
                                   const std::function<QString(int)> &Caption);
// Each caption as wide as its run of grid columns.
void FitGroupHeader(TRepGridWindow *Window, TCustomVStringGrid *Header, const TColGroups &Groups);
// The printed captions: fields Offset.. over the runs of printed columns, at Top, H high, on
// a grey fill.
void PrintGroupCaptions(TRepGridWindow *Window, report::TVR_Section *Sec, int SecId, int Offset,
                        const TColGroups &Groups, double Top, double H);

} // namespace partyrep
