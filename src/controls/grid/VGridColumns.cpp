/*
 * Holds the columns of a grid with their settings, and works out which column follows or precedes
 * another for tabbing, visibility and paging. A column reaches the grid through its collection and
 * tells it about changes: a repaint for looks, separate calls for width and visibility. The
 * collection owns the columns. Add and Delete alter the list first and then pass the new count to
 * the grid, while InternalAdd and InternalDelete leave that to their caller. Many searches answer
 * the index they were given when they find nothing.
 */
#include "controls/grid/VGridColumns.h"

#include <algorithm>

#include "controls/grid/CustomVGrid.h"
#include "controls/grid/VInplaceEdit.h"

// ---------------------------------------------------------------------------------------
// TVGridColumn

TVGridColumn::TVGridColumn(TVGridColumns *Collection)
    : FCollection(Collection),
      FWidth(Collection && Collection->Grid() ? Collection->Grid()->DefaultColWidth() : 64),
      FPosition(Collection ? Collection->Count() : 0)
{
    if (Collection && Collection->Grid())
        FBiDiMode = Collection->Grid()->BiDiMode();
    // A change in any of the cell looks repaints this column. The handler captures this, so the
    // destructor detaches it.
    FAttributes.FChanged = [this] { Repaint(); };
}

TVGridColumn::~TVGridColumn()
{
    FAttributes.FChanged = nullptr;
}

TCustomVGrid *TVGridColumn::Grid() const
{
    return FCollection ? FCollection->Grid() : nullptr;
}

int TVGridColumn::Index() const
{
    // The index is searched for on each call rather than stored, so it stays right when columns
    // are moved or deleted. It is -1 while the column is not in the list, as during construction.
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TVGridColumn::Repaint()
{
    TCustomVGrid *g = Grid();
    const int i = Index();
    // A column outside the list has no index to repaint, so the request is dropped.
    if (g && i >= 0)
        g->InvalidateCol(i);
}

void TVGridColumn::SetAlignment(TVColumnAlignment v)
{
    if (FAlignment == v)
        return;
    FAlignment = v;
    Repaint();
}

void TVGridColumn::SetVAlignment(TVColumnVAlignment v)
{
    if (FVAlignment == v)
        return;
    FVAlignment = v;
    Repaint();
}

void TVGridColumn::SetHeadAlignment(TVColumnAlignment v)
{
    if (FHeadAlignment == v)
        return;
    FHeadAlignment = v;
    Repaint();
}

void TVGridColumn::SetBiDiMode(Qt::LayoutDirection v)
{
    // Setting a direction ends following the grid, even when the value is the same as before;
    // hence this stands ahead of the comparison.
    FOptions = Exclude(FOptions, coParentBidiMode);
    if (FBiDiMode == v)
        return;
    FBiDiMode = v;
    Repaint();
}

void TVGridColumn::SetCaption(const QString &v)
{
    if (FCaption == v)
        return;
    FCaption = v;
    Repaint();
}

void TVGridColumn::SetMergeColor(bool v)
{
    if (FMergeColor == v)
        return;
    FMergeColor = v;
    Repaint();
}

void TVGridColumn::SetOption(TVGridColumnOption o, bool on)
{
    TVGridColumnOptions opts = FOptions;
    if (on)
        opts = Include(opts, o);
    else
        opts = Exclude(opts, o);
    SetOptions(opts);
}

void TVGridColumn::SetVisible(bool v)
{
    if (!v) {
        // A refused hide leaves coVisible set. The grid is told below in either case, and also
        // when nothing changed.
        if (FCollection && FCollection->CanHideColumn())
            FOptions = Exclude(FOptions, coVisible);
    } else {
        FOptions = Include(FOptions, coVisible);
    }
    if (TCustomVGrid *g = Grid())
        g->ColumnShowed(Index());
}

void TVGridColumn::SetOptions(TVGridColumnOptions v)
{
    // Hiding through the whole option set obeys the same limit as SetVisible: coVisible is put
    // back, and the other options still take effect.
    if (v.contains(coVisible) == false && FOptions.contains(coVisible) && FCollection &&
        !FCollection->CanHideColumn())
        v = Include(v, coVisible);
    // Both tests need the old options, so they come before FOptions is overwritten.
    const bool visibleChanged = v.contains(coVisible) != FOptions.contains(coVisible);
    const bool followParent = v.contains(coParentBidiMode) && !FOptions.contains(coParentBidiMode);
    FOptions = v;
    // Switching to the parent's direction takes over the grid's current one at once, without
    // waiting for its next change.
    if (followParent && Grid())
        FBiDiMode = Grid()->BiDiMode();
    if (TCustomVGrid *g = Grid()) {
        if (visibleChanged)
            g->ColumnShowed(Index());
        else
            Repaint();
    }
}

void TVGridColumn::SetPosition(int v)
{
    if (FPosition == v)
        return;
    FPosition = v;
    // Repaints the whole grid, not just this column.
    if (TCustomVGrid *g = Grid())
        g->InvalidateGrid();
}

void TVGridColumn::SetPopupMenu(QMenu *v)
{
    FPopupMenu = v;
    if (v && Grid())
        v->setLayoutDirection(Grid()->BiDiMode());
}

void TVGridColumn::SetWidth(int v)
{
    if (FWidth == v)
        return;
    FWidth = v;
    if (TCustomVGrid *g = Grid())
        g->ColWidthChanged(Index());
}

void TVGridColumn::UseEditor(QWidget *v)
{
    if (FEditor == v)
        return;
    TCustomVGrid *g = Grid();
    // If the grid is editing with the old widget, the edit is closed and the widget's events are
    // given back before FEditor lets go of it.
    if (g && g->FInplaceEdit && FEditor && g->FInplaceEdit->Editor() == FEditor) {
        g->HideEdit();
        g->FInplaceEdit->RestoreEditorEvents();
    }
    FEditor = v;
    if (v) {
        // The widget stays hidden until it is needed. As a child of the viewport it is placed in
        // the viewport's coordinates, and Qt deletes it along with that parent.
        v->hide();
        if (g)
            v->setParent(g->viewport());
    }
}

void TVGridColumn::Assign(const TVGridColumn &Source)
{
    if (&Source == this)
        return;
    FAttributes.Assign(Source.FAttributes);
    FAlignment = Source.FAlignment;
    FVAlignment = Source.FVAlignment;
    FBiDiMode = Source.FBiDiMode;
    FCaption = Source.FCaption;
    FHint = Source.FHint;
    FOptions = Source.FOptions;
    FPosition = Source.FPosition;
    FPopupMenu = Source.FPopupMenu;
    FTag = Source.FTag;
    FTabStop = Source.FTabStop;
    // Width goes through its setter because the grid has to hear of it. The fields above are
    // written directly, so options copied here pass by the CanHideColumn test and the ColumnShowed
    // call.
    if (FWidth != Source.FWidth)
        SetWidth(Source.FWidth);
    Repaint();
}

void TVGridColumn::ParentBiDiModeChanged()
{
    if (!FOptions.contains(coParentBidiMode) || !Grid())
        return;
    if (FBiDiMode != Grid()->BiDiMode()) {
        FBiDiMode = Grid()->BiDiMode();
        Repaint();
    }
}

// ---------------------------------------------------------------------------------------
// TVGridColumns

TVGridColumns::TVGridColumns(TCustomVGrid *Grid, TColumnClass ColumnClass)
    : FGrid(Grid), FColumnClass(std::move(ColumnClass))
{
    // Without a factory from the caller, plain TVGridColumn objects are made.
    if (!FColumnClass)
        FColumnClass = [](TVGridColumns *c) { return new TVGridColumn(c); };
}

TVGridColumns::~TVGridColumns() = default;

TVGridColumn *TVGridColumns::Items(int Index) const
{
    return IsValidCol(Index) ? FItems[size_t(Index)].get() : nullptr;
}

int TVGridColumns::IndexOf(const TVGridColumn *Column) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Column)
            return int(i);
    return -1;
}

TVGridColumn *TVGridColumns::InternalAdd()
{
    // The factory runs before the list grows, so the new column sees the old count and takes it as
    // its position: the fourth column gets position 3.
    FItems.emplace_back(FColumnClass(this));
    return FItems.back().get();
}

void TVGridColumns::InternalDelete(int Index)
{
    if (!IsValidCol(Index))
        return;
    // The column leaves the list at once but lives until the end of this method, because its
    // editor still has to be compared with the one in use.
    std::unique_ptr<TVGridColumn> gone = std::move(FItems[size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    if (FGrid && FGrid->FInplaceEdit && gone->Editor() && FGrid->FInplaceEdit->Editor() == gone->Editor()) {
        FGrid->HideEdit();
        FGrid->FInplaceEdit->RestoreEditorEvents();
    }
}

TVGridColumn *TVGridColumns::Add()
{
    TVGridColumn *c = InternalAdd();
    if (FGrid) {
        FGrid->ColumnsChanged();
        FGrid->SetColCount(Count());
    }
    return c;
}

void TVGridColumns::Delete(int Index)
{
    if (!IsValidCol(Index))
        return;
    InternalDelete(Index);
    if (FGrid) {
        FGrid->ColumnsChanged();
        // Index is the place the column had; the columns behind it have already moved up by one.
        FGrid->ColumnDeleted(Index);
        FGrid->SetColCount(Count());
    }
}

void TVGridColumns::Move(int FromIndex, int ToIndex)
{
    if (!IsValidCol(FromIndex) || !IsValidCol(ToIndex) || FromIndex == ToIndex)
        return;
    std::unique_ptr<TVGridColumn> c = std::move(FItems[size_t(FromIndex)]);
    FItems.erase(FItems.begin() + FromIndex);
    // ToIndex is the final place, counted after the removal. Moving 0 to 2 in A, B, C, D gives B,
    // C, A, D. Neither the positions nor the grid are updated here.
    FItems.insert(FItems.begin() + ToIndex, std::move(c));
}

// Positions are not kept unique, so the column with the lowest index wins when several share one.
TVGridColumn *TVGridColumns::ItemByPos(int Position) const
{
    for (const auto &c : FItems)
        if (c->Position() == Position)
            return c.get();
    return nullptr;
}

TVGridColumn *TVGridColumns::ItemByFieldIndex(int FieldIndex) const
{
    for (const auto &c : FItems)
        if (c->FieldIndex() == FieldIndex)
            return c.get();
    return nullptr;
}

bool TVGridColumns::CanHideColumn() const
{
    const int fixed = FGrid ? FGrid->FixedCols() : 0;
    int a = 0;
    int b = 0;
    for (int i = 0; i < Count(); ++i) {
        if (!FItems[size_t(i)]->Visible())
            continue;
        if (i < fixed)
            ++a;
        else
            ++b;
    }
    // Visible scrolling columns must outnumber visible fixed ones by at least two. With one fixed
    // column, three scrolling ones give 3 - 1 = 2 and hiding is allowed; two give 1 and it is
    // refused. Without fixed columns, the last visible one stays.
    return b - a > 1;
}

void TVGridColumns::ParentBiDiModeChanged()
{
    for (const auto &c : FItems)
        c->ParentBiDiModeChanged();
}

void TVGridColumns::Assign(const TVGridColumns &Source)
{
    if (&Source == this)
        return;
    // The internal versions are used so that the grid gets the new count once, after the columns
    // have been filled. Surplus columns go from the end.
    while (Count() > Source.Count())
        InternalDelete(Count() - 1);
    while (Count() < Source.Count())
        InternalAdd();
    for (int i = 0; i < Count(); ++i)
        FItems[size_t(i)]->Assign(*Source.FItems[size_t(i)]);
    if (FGrid) {
        FGrid->ColumnsChanged();
        FGrid->SetColCount(Count());
        FGrid->InvalidateGrid();
    }
}

bool TVGridColumns::IsTabCol(int Index) const
{
    const TVGridColumn *c = Items(Index);
    return c && c->Visible() && c->Enabled() && c->TabStop();
}

int TVGridColumns::GetNextTabCol(int Index) const
{
    for (int i = Index + 1; i < Count(); ++i)
        if (IsTabCol(i))
            return i;
    // Wraps round to the first column that is not fixed. With one fixed column and five in all,
    // the step from 4 leads to 1 if that is a tab stop. Index comes back when there is no other
    // stop.
    const int fixed = FGrid ? FGrid->FixedCols() : 0;
    for (int i = fixed; i < Index; ++i)
        if (IsTabCol(i))
            return i;
    return Index;
}

int TVGridColumns::GetPrevTabCol(int Index) const
{
    const int fixed = FGrid ? FGrid->FixedCols() : 0;
    for (int i = Index - 1; i >= fixed; --i)
        if (IsTabCol(i))
            return i;
    // Wraps round to the last column and stops short of Index, so each candidate is tried once.
    for (int i = Count() - 1; i > Index; --i)
        if (IsTabCol(i))
            return i;
    return Index;
}

int TVGridColumns::GetNextVisibleCol(int Index) const
{
    for (int i = Index + 1; i < Count(); ++i)
        if (FItems[size_t(i)]->Visible())
            return i;
    return Index;
}

int TVGridColumns::GetPrevVisibleCol(int Index) const
{
    if (Index == 0)
        return 0;
    const int fixed = FGrid ? FGrid->FixedCols() : 0;
    // The limit lets Index lie past the end, which GetLastVisibleCol uses by passing Count().
    for (int i = std::min(Index - 1, Count() - 1); i >= fixed; --i)
        if (FItems[size_t(i)]->Visible())
            return i;
    return Index;
}

int TVGridColumns::GetFirstVisibleCol() const
{
    const int fixed = FGrid ? FGrid->FixedCols() : 0;
    for (int i = fixed; i < Count(); ++i)
        if (FItems[size_t(i)]->Visible())
            return i;
    return fixed;
}

int TVGridColumns::GetLastVisibleCol() const
{
    return GetPrevVisibleCol(Count());
}

int TVGridColumns::GetNextPage(int Index) const
{
    const int clientWidth = FGrid ? FGrid->viewport()->width() : 0;
    int sum = 0;
    int lastVisible = -1;
    for (int i = Index; i < Count(); ++i) {
        if (!FItems[size_t(i)]->Visible())
            continue;
        sum += FItems[size_t(i)]->Width();
        // Index itself counts towards the width, and the first column that no longer fits is the
        // answer. With a 200 pixel viewport and columns of 80, starting at 1 gives 80, 160, 240,
        // so 3 is returned. If all fit, it is the last visible one.
        if (sum > clientWidth)
            return i;
        lastVisible = i;
    }
    return lastVisible >= 0 ? lastVisible : Index;
}

int TVGridColumns::GetPrevPage(int Index) const
{
    const int fixed = FGrid ? FGrid->FixedCols() : 0;
    // A fixed column has no page before it, so it is returned unchanged.
    if (Index < fixed)
        return Index;
    const int clientWidth = FGrid ? FGrid->viewport()->width() : 0;
    int sum = 0;
    int lastVisible = -1;
    // The same sum taken leftwards, never entering the fixed columns: from 5 with the widths
    // above, 240 is reached at 3.
    for (int i = std::min(Index, Count() - 1); i >= fixed; --i) {
        if (!FItems[size_t(i)]->Visible())
            continue;
        sum += FItems[size_t(i)]->Width();
        if (sum > clientWidth)
            return i;
        lastVisible = i;
    }
    return lastVisible >= 0 ? lastVisible : Index;
}
