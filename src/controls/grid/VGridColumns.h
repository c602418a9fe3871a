#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "controls/grid/GridTypes.h"
#include "controls/grid/VGCellAttributes.h"

class TCustomVGrid;
class TVGridColumns;

// One column of the virtual grid: its width, captions, alignments, visibility, tab stop,
// the control used to edit its cells, and the four looks of its cells. The column keeps
// no cell values; Position is the number the grid passes to the data callbacks.
class TVGridColumn
{
public:
    explicit TVGridColumn(TVGridColumns *Collection);
    virtual ~TVGridColumn();
    TVGridColumn(const TVGridColumn &) = delete;
    TVGridColumn &operator=(const TVGridColumn &) = delete;

    TVGridColumns *Collection() const { return FCollection; }
    TCustomVGrid *Grid() const;
    int Index() const;

    TVGCellAttributes &Attributes() { return FAttributes; }
    const TVGCellAttributes &Attributes() const { return FAttributes; }
    TVColumnAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TVColumnAlignment v);
    TVColumnVAlignment VAlignment() const { return FVAlignment; }
    void SetVAlignment(TVColumnVAlignment v);
    TVColumnAlignment HeadAlignment() const { return FHeadAlignment; }
    void SetHeadAlignment(TVColumnAlignment v);
    Qt::LayoutDirection BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(Qt::LayoutDirection v);
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &v);
    bool CanMove() const { return FOptions.contains(coDraggable); }
    void SetCanMove(bool v) { SetOption(coDraggable, v); }
    bool CanResize() const { return FOptions.contains(coResizable); }
    void SetCanResize(bool v) { SetOption(coResizable, v); }
    bool Enabled() const { return FOptions.contains(coEnabled); }
    void SetEnabled(bool v) { SetOption(coEnabled, v); }
    bool Visible() const { return FOptions.contains(coVisible); }
    // Hiding is refused (the column stays visible) when too few visible columns remain.
    void SetVisible(bool v);
    int FieldIndex() const { return FFieldIndex; }
    void SetFieldIndex(int v) { FFieldIndex = v; }
    const QString &Hint() const { return FHint; }
    void SetHint(const QString &v) { FHint = v; }
    bool MergeColor() const { return FMergeColor; }
    void SetMergeColor(bool v);
    TVGridColumnOptions Options() const { return FOptions; }
    void SetOptions(TVGridColumnOptions v);
    int Position() const { return FPosition; }
    void SetPosition(int v);
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *v);
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v) { FTabStop = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v);
    QWidget *Editor() const { return FEditor; }
    // Keeps the control as this column's in-place editor: it is hidden and placed on the grid.
    void SetEditor(QWidget *v) { UseEditor(v); }
    void UseEditor(QWidget *v);

    // Copies everything but HeadAlignment, MergeColor, FieldIndex and the editor.
    virtual void Assign(const TVGridColumn &Source);
    // Takes the grid's reading direction when the column follows it.
    void ParentBiDiModeChanged();

private:
    friend class TCustomVGrid;
    void SetOption(TVGridColumnOption o, bool on);
    void Repaint();

    TVGridColumns *FCollection;
    int FWidth;
    int FTag = 0;
    Qt::LayoutDirection FBiDiMode = Qt::LeftToRight;
    int FPosition;
    TVGridColumnOptions FOptions{coDraggable, coEnabled, coParentBidiMode, coResizable, coVisible};
    QString FHint;
    bool FTabStop = true;
    QPointer<QWidget> FEditor;
    QString FCaption;
    QPointer<QMenu> FPopupMenu;
    TVGCellAttributes FAttributes;
    TVColumnAlignment FAlignment = vcaBidi;
    TVColumnVAlignment FVAlignment = vcvaMiddle;
    TVColumnAlignment FHeadAlignment = vcaCenter;
    bool FMergeColor = false;
    int FFieldIndex = 0;
};

// The columns of one grid, in display order. Adding or deleting a column keeps the grid's
// column count equal to the number of columns.
class TVGridColumns
{
public:
    using TColumnClass = std::function<TVGridColumn *(TVGridColumns *)>;

    TVGridColumns(TCustomVGrid *Grid, TColumnClass ColumnClass = {});
    ~TVGridColumns();
    TVGridColumns(const TVGridColumns &) = delete;
    TVGridColumns &operator=(const TVGridColumns &) = delete;

    TCustomVGrid *Grid() const { return FGrid; }
    int Count() const { return int(FItems.size()); }
    TVGridColumn *Items(int Index) const;
    TVGridColumn *operator[](int Index) const { return Items(Index); }

    TVGridColumn *Add();
    void Delete(int Index);
    // Gives the column at FromIndex the index ToIndex.
    void Move(int FromIndex, int ToIndex);
    bool IsValidCol(int Index) const { return Index >= 0 && Index < Count(); }
    TVGridColumn *ItemByPos(int Position) const;
    TVGridColumn *ItemByFieldIndex(int FieldIndex) const;
    bool CanHideColumn() const;
    void ParentBiDiModeChanged();
    // Replaces the columns by copies of Source's.
    void Assign(const TVGridColumns &Source);

    // Column navigation of the keyboard. A tab column is visible, enabled and a tab stop.
    int GetNextTabCol(int Index) const;
    int GetPrevTabCol(int Index) const;
    int GetNextVisibleCol(int Index) const;
    int GetPrevVisibleCol(int Index) const;
    int GetFirstVisibleCol() const;
    int GetLastVisibleCol() const;
    int GetNextPage(int Index) const;
    int GetPrevPage(int Index) const;

    int IndexOf(const TVGridColumn *Column) const;

private:
    friend class TCustomVGrid;
    bool IsTabCol(int Index) const;
    TVGridColumn *InternalAdd();
    void InternalDelete(int Index);

    TCustomVGrid *FGrid;
    TColumnClass FColumnClass;
    std::vector<std::unique_ptr<TVGridColumn>> FItems;
};
