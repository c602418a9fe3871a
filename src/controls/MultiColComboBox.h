#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QStyleOptionViewItem;

using TOnGetColText = std::function<QString(int Index, int ACol)>;
using TOnGetColWidth = std::function<int(int ACol)>;

// A combo box whose drop-down list shows every item in several columns side by side
// (code and name, say) with separator lines; the list is as wide as the columns need,
// never narrower than the box. Column texts and widths come from two events.
class TCustomMultiColCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TCustomMultiColCombo(QWidget *parent = nullptr);

    int ColCount() const { return GetCount(); }
    void SetColCount(int n) { FColCount = qMax(1, n); }
    // Widths above 20 pixels become the width of the drop-down list; smaller are ignored.
    void SetDropDownWidth(int width);
    // The drop-down part (the popup window that holds the list).
    QWidget *DropHandle() const;

    TOnGetColText OnGetColText;
    TOnGetColWidth OnGetColWidth;

    // Text of item Index in column ACol: the item's text, or the event's answer when there
    // are several columns.
    virtual QString GetColText(int Index, int ACol) const;
    // Width of a column: the event's answer (negative counts as 0), else 0.
    virtual int GetColWidth(int ACol) const;
    // The number of columns (the number of items is count()).
    virtual int GetCount() const { return FColCount; }
    // Recomputes the column widths and the width of the drop-down list.
    void GetColsWidthData();
    void ReCalcDropDown() { GetColsWidthData(); }
    const QVector<int> &ColWidths() const { return FColWidths; }

    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int h) { FItemHeight = qMax(1, h); }
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool b) { FAutoDropDown = b; }

    void showPopup() override; // the drop-down

    // Draws one list item (called by the list's item delegate).
    virtual void DrawItem(QPainter *p, const QStyleOptionViewItem &option, int index) const;

protected:
    void DrawSeparators(QPainter *p, const QRect &r, int columns) const;
    QVector<int> FColWidths;
    int FColCount = 1;

private:
    int FItemHeight = 17;
    bool FAutoDropDown = false;
};

enum TColAlignment { taLeftJustify, taRightJustify, taCenter, taBidi, taBidiX };

// One column of the full combo box: width and look.
class TListColumn
{
public:
    explicit TListColumn(const QFont &font) : FFont(font) {}
    void Assign(const TListColumn &other);

    int Width() const { return FWidth; }
    void SetWidth(int w) { FWidth = w; }
    Qt::LayoutDirection BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(Qt::LayoutDirection d) { FBiDiMode = d; }
    int PaddingLeft() const { return FPaddingLeft; }
    int PaddingRight() const { return FPaddingRight; }
    int PaddingTop() const { return FPaddingTop; }
    int PaddingBottom() const { return FPaddingBottom; }
    void SetPaddingLeft(int v) { FPaddingLeft = quint8(v); }
    void SetPaddingRight(int v) { FPaddingRight = quint8(v); }
    void SetPaddingTop(int v) { FPaddingTop = quint8(v); }
    void SetPaddingBottom(int v) { FPaddingBottom = quint8(v); }
    QColor Color() const { return FColor; }
    void SetColor(const QColor &c) { FColor = c; }
    const QFont &Font() const { return FFont; }
    void SetFont(const QFont &f) { FFont = f; }
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor &c) { FFontColor = c; }
    TColAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TColAlignment a) { FAlignment = a; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }

private:
    int FWidth = 0;
    Qt::LayoutDirection FBiDiMode = Qt::LeftToRight;
    quint8 FPaddingRight = 2, FPaddingLeft = 2, FPaddingBottom = 1, FPaddingTop = 1;
    QColor FColor = Qt::white;
    QFont FFont;
    QColor FFontColor = Qt::black;
    TColAlignment FAlignment = taLeftJustify;
    bool FVisible = true;
};

class TMultiColComboBoxFull;

// The columns of a full combo box, owned by it.
class TListColumns
{
public:
    explicit TListColumns(TMultiColComboBoxFull *owner) : FOwner(owner) {}
    TListColumn &Add();
    TListColumn &GetItem(int index) { return *FItems.at(size_t(index)); }
    const TListColumn &GetItem(int index) const { return *FItems.at(size_t(index)); }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    void Assign(const TListColumns &other);

private:
    TMultiColComboBoxFull *FOwner;
    std::vector<std::unique_ptr<TListColumn>> FItems;
};

// The combo box with a stored column collection that gives the widths and the look.
class TMultiColComboBoxFull : public TCustomMultiColCombo
{
    Q_OBJECT
public:
    explicit TMultiColComboBoxFull(QWidget *parent = nullptr);

    TListColumns &Columns() { return FListColumns; }
    const TListColumns &Columns() const { return FListColumns; }
    void SetColumns(const TListColumns &columns) { FListColumns.Assign(columns); }

    int GetColWidth(int ACol) const override;
    int GetCount() const override { return FListColumns.Count(); }
    void DrawItem(QPainter *p, const QStyleOptionViewItem &option, int index) const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    TListColumns FListColumns;
};
