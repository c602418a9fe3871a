#pragma once

#include <QColor>
#include <memory>
#include <vector>

#include "controls/grid/VGCellAttributes.h"

class TCustomVStringGrid;
class TVGridRowSpans;

// Mixes two colours channel by channel: Percent of the first and the rest of the second.
QColor MergeColor(const QColor &Color1, const QColor &Color2, int Percent);
int DoMerg(int C1, int C2, int Percent);

// A band of rows with looks of its own. Active bands repeat over the whole grid, counted
// from row 0, so two one-row bands give alternating row styles.
class TVGridRowSpan
{
public:
    explicit TVGridRowSpan(TVGridRowSpans *Collection);
    TVGridRowSpan(const TVGridRowSpan &) = delete;
    TVGridRowSpan &operator=(const TVGridRowSpan &) = delete;

    bool Active() const { return FActive; }
    void SetActive(bool v);
    TVGCellAttributes &Attributes() { return FAttributes; }
    const TVGCellAttributes &Attributes() const { return FAttributes; }
    bool MergeColor() const { return FMergeColor; }
    void SetMergeColor(bool v);
    int MergPercent() const { return FMergPercent; }
    void SetMergPercent(int v);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int v);

private:
    void Changed();
    TVGridRowSpans *FCollection;
    bool FMergeColor = false;
    int FRowCount = 1;
    TVGCellAttributes FAttributes;
    quint8 FMergPercent = 50;
    bool FActive = false;
};

class TVGridRowSpans
{
public:
    explicit TVGridRowSpans(TCustomVStringGrid *Grid);
    ~TVGridRowSpans();

    TCustomVStringGrid *Grid() const { return FGrid; }
    // Adds a band whose looks start from the grid's font and colours.
    TVGridRowSpan *Add();
    void Delete(int Index);
    void Clear();
    int Count() const { return int(FItems.size()); }
    TVGridRowSpan *GetItem(int Index) const;
    TVGridRowSpan *Items(int Index) const { return GetItem(Index); }
    // Rows covered by the active bands together.
    int GetActiveRowCount() const;
    // The band of a row, or none.
    TVGridRowSpan *GetRowSpan(int Row) const;

private:
    friend class TVGridRowSpan;
    void Changed();
    TCustomVStringGrid *FGrid;
    std::vector<std::unique_ptr<TVGridRowSpan>> FItems;
};
