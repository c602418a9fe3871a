#pragma once

// Rows of a report grid ticked by the user, for windows that then act on the ticked rows
// (unfreeze them, give them settings). Each data row carries its tick twice: in column 0 of
// the row data (0 or 1, which the drawing reads) and in the grid's selected rows (which the
// buttons read); the two always change together. A ticked row is drawn yellow on dark red.

#include <QString>
#include <functional>

class QMenu;
class TAbstractRecordSet;
class TCustomVStringGrid;

namespace report {

class TRepGridTicks
{
public:
    // Data gives the rows the grid shows (none while nothing is displayed).
    TRepGridTicks(TCustomVStringGrid *Grid, std::function<TAbstractRecordSet *()> Data);
    // Double-click flips a row, ticked rows are drawn, and the menu's actions named
    // "MnuSelectAll", "MnuSelectNone" and "MnuInverseSelection" act on every row.
    void Attach(QMenu *Menu);

    int Flag(int DataRow) const;
    void Toggle(int GridRow);
    void SelectAll();
    void SelectNone();
    void Invert();
    int TickedCount() const;
    // The whole numbers of column Col of the ticked rows joined by "," (empty when none).
    QString TickedIds(int Col) const;

private:
    void SetFlag(int DataRow, int Value);
    TCustomVStringGrid *FGrid;
    std::function<TAbstractRecordSet *()> FData;
};

} // namespace report
