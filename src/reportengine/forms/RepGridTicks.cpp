/*
 * Keeps the user's ticks on grid rows in step between column 0 of the data and the grid's own row
 * selection. Grid rows count the fixed rows and data rows do not, so the code converts by
 * FixedRows: with one fixed row, grid row 3 is data row 2. The data is asked for anew through
 * FData at each use, and when there is none the flags read as 0 and writes are dropped.
 */
#include "reportengine/forms/RepGridTicks.h"

#include <QAction>
#include <QColor>
#include <QMenu>
#include <QStringList>

#include "controls/grid/VGridColumns.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/AbstractRecordSet.h"

namespace report {

TRepGridTicks::TRepGridTicks(TCustomVStringGrid *Grid, std::function<TAbstractRecordSet *()> Data)
    : FGrid(Grid), FData(std::move(Data))
{
}

// Call once, when the columns exist and the menu's actions are named: a second call would connect
// the actions again, and one click would then invert twice. The handlers hold this object's
// address, so it must live as long as the grid can call them.
void TRepGridTicks::Attach(QMenu *Menu)
{
    if (Menu) {
        for (int c = 0; c < FGrid->ColCount(); ++c)
            FGrid->Columns()->Items(c)->SetPopupMenu(Menu);
        for (QAction *a : Menu->actions()) {
            if (a->objectName() == QLatin1String("MnuSelectAll"))
                QObject::connect(a, &QAction::triggered, FGrid, [this] { SelectAll(); });
            else if (a->objectName() == QLatin1String("MnuSelectNone"))
                QObject::connect(a, &QAction::triggered, FGrid, [this] { SelectNone(); });
            else if (a->objectName() == QLatin1String("MnuInverseSelection"))
                QObject::connect(a, &QAction::triggered, FGrid, [this] { Invert(); });
        }
    }
    FGrid->OnDblClick = [this](QObject *) { Toggle(FGrid->CurrentRow()); };
    FGrid->OnDrawCell = [this](QObject *, int, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr, bool &) {
        if (ARow >= FGrid->FixedRows() && Flag(ARow - FGrid->FixedRows()) == 1) {
            Attr->Color = QColor(128, 0, 0);
            Attr->FontColor = QColor(Qt::yellow);
        }
    };
}

int TRepGridTicks::Flag(int DataRow) const
{
    TAbstractRecordSet *d = FData ? FData() : nullptr;
    return d && DataRow >= 0 && DataRow < d->RowCount() ? d->GetValue(DataRow, 0).toInt() : 0;
}

void TRepGridTicks::SetFlag(int DataRow, int Value)
{
    TAbstractRecordSet *d = FData ? FData() : nullptr;
    if (d && DataRow >= 0 && DataRow < d->RowCount())
        d->SetValue(DataRow, 0, Value);
}

void TRepGridTicks::Toggle(int GridRow)
{
    const int dr = GridRow - FGrid->FixedRows();
    TAbstractRecordSet *d = FData ? FData() : nullptr;
    // Leaves both marks alone for a caption row or a grid row beyond the data.
    if (!d || dr < 0 || dr >= d->RowCount())
        return;
    SetFlag(dr, 1 - Flag(dr));
    FGrid->TogalRowSelection(GridRow);
    FGrid->InvalidateGrid();
}

void TRepGridTicks::SelectAll()
{
    TAbstractRecordSet *d = FData ? FData() : nullptr;
    FGrid->ClearSelectedRows();
    FGrid->SellectAllRows();
    // The test of d in the condition ends the loop at once when there is no data.
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        SetFlag(int(r), 1);
    FGrid->InvalidateGrid();
}

void TRepGridTicks::SelectNone()
{
    TAbstractRecordSet *d = FData ? FData() : nullptr;
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        SetFlag(int(r), 0);
    FGrid->ClearSelectedRows();
    FGrid->InvalidateGrid();
}

void TRepGridTicks::Invert()
{
    TAbstractRecordSet *d = FData ? FData() : nullptr;
    FGrid->TogalAllRowSelection();
    // Each side flips its own state, so the result agrees only if both agreed before: flags 1,0,1
    // become 0,1,0.
    for (qint64 r = 0; d && r < d->RowCount(); ++r)
        SetFlag(int(r), 1 - Flag(int(r)));
    FGrid->InvalidateGrid();
}

int TRepGridTicks::TickedCount() const
{
    return FGrid->SelectedRowsCount();
}

QString TRepGridTicks::TickedIds(int Col) const
{
    TAbstractRecordSet *d = FData ? FData() : nullptr;
    if (!d || FGrid->SelectedRowsCount() == 0)
        return QString();
    QStringList ids;
    for (int r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r) {
        const int dr = r - FGrid->FixedRows();
        // The grid can have more rows than the data, hence the second test. Selected rows holding
        // 15 and 27 in Col give "15,27", in grid order.
        if (FGrid->IsRowSelected(r) && dr < d->RowCount())
            ids << QString::number(d->GetValue(dr, Col).toLongLong());
    }
    return ids.join(QLatin1Char(','));
}

} // namespace report
