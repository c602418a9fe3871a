/*
 * Keeps an ordered list of row bands and finds the band that styles a given row. A change to a
 * band goes through its collection, which invalidates the grid; cell drawing then asks GetRowSpan
 * for the band again. Only active bands with a positive row count take part, and their order in
 * the list sets the repeating pattern.
 */
#include "controls/grid/VGridRowSpans.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "controls/grid/VStringGrid.h"

int DoMerg(int C1, int C2, int Percent)
{
    return (C1 * Percent + C2 * (100 - Percent)) / 100;
}

QColor MergeColor(const QColor &Color1, const QColor &Color2, int Percent)
{
    // The result is opaque, since only red, green and blue are passed on.
    Percent = std::clamp(Percent, 0, 100);
    return QColor(DoMerg(Color1.red(), Color2.red(), Percent), DoMerg(Color1.green(), Color2.green(), Percent),
                  DoMerg(Color1.blue(), Color2.blue(), Percent));
}

TVGridRowSpan::TVGridRowSpan(TVGridRowSpans *Collection) : FCollection(Collection)
{
    // Capturing this is safe across list growth: bands cannot be copied and the collection holds
    // them by pointer, so their addresses stay put.
    FAttributes.FChanged = [this] { Changed(); };
}

void TVGridRowSpan::Changed()
{
    if (FCollection)
        FCollection->Changed();
}

void TVGridRowSpan::SetActive(bool v)
{
    if (FActive == v)
        return;
    FActive = v;
    Changed();
}

void TVGridRowSpan::SetMergeColor(bool v)
{
    if (FMergeColor == v)
        return;
    FMergeColor = v;
    Changed();
}

void TVGridRowSpan::SetMergPercent(int v)
{
    // The limit is that of the quint8 field; MergeColor treats anything above 100 as 100.
    v = std::clamp(v, 0, 255);
    if (FMergPercent == v)
        return;
    FMergPercent = quint8(v);
    Changed();
}

void TVGridRowSpan::SetRowCount(int v)
{
    if (FRowCount == v)
        return;
    FRowCount = v;
    Changed();
}

TVGridRowSpans::TVGridRowSpans(TCustomVStringGrid *Grid) : FGrid(Grid) {}

TVGridRowSpans::~TVGridRowSpans() = default;

void TVGridRowSpans::Changed()
{
    if (FGrid)
        FGrid->InvalidateGrid();
}

TVGridRowSpan *TVGridRowSpans::Add()
{
    // A new band is inactive, so it styles no rows until SetActive(true).
    FItems.push_back(std::make_unique<TVGridRowSpan>(this));
    TVGridRowSpan *span = FItems.back().get();
    TVGCellAttributes &a = span->Attributes();
    if (FGrid) {
        for (TVGCellAttribute *attr : {&a.Fixed(), &a.Normal(), &a.Active()})
            attr->SetFont(FGrid->font());
        a.Fixed().SetColor(FGrid->FixedColor());
        a.Normal().SetColor(FGrid->Color());
    }
    a.Active().SetColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
    Changed();
    return span;
}

void TVGridRowSpans::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Destroys the band, so pointers to it obtained earlier become invalid.
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TVGridRowSpans::Clear()
{
    FItems.clear();
    Changed();
}

TVGridRowSpan *TVGridRowSpans::GetItem(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

int TVGridRowSpans::GetActiveRowCount() const
{
    int total = 0;
    for (const auto &s : FItems)
        if (s->Active() && s->RowCount() > 0)
            total += s->RowCount();
    return total;
}

TVGridRowSpan *TVGridRowSpans::GetRowSpan(int Row) const
{
    const int total = GetActiveRowCount();
    // Also keeps the modulo below from dividing by zero.
    if (total <= 0 || Row < 0)
        return nullptr;
    // With active bands of 2 and 1 rows, row 5 gives 5 % 3 = 2, which falls in the second band.
    const int r = Row % total;
    int sum = 0;
    for (const auto &s : FItems) {
        // Must skip the same bands as GetActiveRowCount, or the remainder would land in the wrong
        // band.
        if (!s->Active() || s->RowCount() <= 0)
            continue;
        sum += s->RowCount();
        if (r < sum)
            return s.get();
    }
    return nullptr;
}
