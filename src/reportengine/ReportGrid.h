#pragma once

// Table reports bound to what the user sees: a grid report prints the columns of a virtual
// string grid (order, widths, captions, alignment, visibility) and feeds the grid its cell
// texts from the report data; a tree report shows the rows as a hierarchy built from an
// order code and prints the nodes that are expanded on screen.

#include "reportengine/ReportTable.h"

#include <QMetaObject>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;
class TCustomVStringGrid;

namespace report {

class TReportGrid : public TReportTable {
public:
    TReportGrid(QWidget *Owner, const TRepPropsData *PropsData = nullptr);
    ~TReportGrid() override;

    // The width a column needs beyond its rows' figures (the owner's total under it).
    std::function<int(int ACol)> FOnGetColMinWidth;

    // Set while a column fit caused by resizing is under way.
    bool IsFormResizing = false;

    virtual void GridColWidthChanged(int ACol, int NewWidth);
    virtual void GridColMoved(int FromIndex, int ToIndex);
    virtual void GridKeyUp(quint16 &Key, Qt::KeyboardModifiers Shift);
    virtual void GridResize();
    // Binds the grid's events to this report and applies the stored column settings.
    virtual void SetRepGrid(TCustomVStringGrid *Grid);
    // Tells the owner (OnRepColsChanged); what the owner raises is swallowed.
    virtual void RepGridColsChanged();
    // Spreads the visible columns over the grid's client width, leaving room for the
    // vertical scroll bar that more rows bring, and keeps every figure whole.
    virtual void FitGridCols();
    // Widens each column of figures (amounts, counts) that is narrower than its widest
    // figure, taking the room from what the other columns can spare within ClientWidth
    // (-1: the grid's own); true when a width changed.
    bool KeepFiguresWhole(int ClientWidth = -1);
    TCustomVStringGrid *GetGrid() const;

    // The report format dialog: columns and page; its settings may become the window's
    // default layout.
    void DoSetupReport() override;
    void GetDataComplete() override;
    void SetDisplayRows(int Count) override;
    int GetRowHeight(int ARow) override;
    int GetColsCount() override;
    int GetColWidth(int ACol) override;
    QString GetColCaption(int ACol) override;
    int GetColPosition(int ACol) override;
    int GetColAlignment(int ACol) override;
    TVR_BiDiMode GetColBiDiMode(int ACol) override;
    bool IsColVisible(int ACol) override;
    void RefreshDisplayObject() override;
    void SetDisplayObject(QObject *AObject) override;
    void UnLinkDisplayObject() override;


protected:
    bool ColInRange(int ACol) const;
    // The grid's client width with the vertical scroll bar's room kept aside.
    int ColumnsRoom() const;
    QPointer<TCustomVStringGrid> FGrid;
};

// A grid report made directly on a grid of any window (no report window base): its owner
// is the first window up the grid's parents.
class TGnrlBaseRepGrid : public TReportGrid {
public:
    explicit TGnrlBaseRepGrid(TCustomVStringGrid *Grid, const TRepPropsData *PropsData = nullptr);
    void Initialize() override;

private:
    QPointer<TCustomVStringGrid> FInitialGrid;
};

// The same with its data in memory, so that its owner can change, add or remove rows.
class TGnrlBaseRepGridMem : public TGnrlBaseRepGrid {
public:
    using TGnrlBaseRepGrid::TGnrlBaseRepGrid;
    std::unique_ptr<TAbstractRecordSet> CreatRepData(const QString &Sql) override;
};

// A tree report: one node per data row, nested by the order code of column ItemOrder (a
// row goes under the nearest row before it whose code starts its own); printing prints the
// visible nodes in display order, the first data column indented by the node's level.
class TReportTree : public TReportTable {
public:
    TReportTree(QWidget *Owner, const TRepPropsData *PropsData = nullptr);
    ~TReportTree() override;
    void Initialize() override;

    QTreeWidget *GetTree() const;
    void SetRepTree(QTreeWidget *Tree, int ItemOrder);
    // Fills the list of rows to print with the visible nodes in display order.
    void LoadRepList();
    const QList<QTreeWidgetItem *> &RepList() const { return FRepList; }
    int CurrentRow() const { return FCurrentRow; }
    QString GetTreeText(QTreeWidgetItem *Node, int Column);
    QTreeWidgetItem *GetTreeNode(int Index) const;
    // The data row a node shows, -1 for none.
    static int GetNodeIndex(QTreeWidgetItem *Node);
    QString GetNodeOrder(QTreeWidgetItem *Node);
    void FitTreeCols();

    virtual QString RepTreeGetCellText(QTreeWidgetItem *Node, int Column);
    virtual void TreeColWidthChanged();
    // Moves and shrinks the first data field of a printed row by the row's level.
    virtual void OnRepPrintField(TVR_Field *RepField, double &x1);
    virtual void OnRepPrintRow(int Row);
    // The first data field's look on a row, as OnRepPrintField gives it.
    void PrintedTextLook(int Row, int Field, double &Size, double &Indent) override;

    void RepReadDataField(int Row, int FieldIndex, QString &Text) override;
    // A printed row is a node, not a data row: its cells go out as their texts.
    void RepReadDataValue(int, int, QVariant &) override {}
    int RepRowsCount() override;
    void SetDisplayRows(int Count) override;
    void PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1, double &y2) override;
    int GetRowHeight(int ARow) override;
    int GetColsCount() override;
    int GetColWidth(int ACol) override;
    QString GetColCaption(int ACol) override;
    int GetColPosition(int ACol) override;
    int GetColAlignment(int ACol) override;
    TVR_BiDiMode GetColBiDiMode(int ACol) override;
    bool IsColVisible(int ACol) override;
    void RefreshDisplayObject() override;
    void UnLinkDisplayObject() override;

protected:
    QPointer<QTreeWidget> FTree;
    // One node per data row, in row order, and the nodes to print; the tree owns them.
    QList<QTreeWidgetItem *> NodeList;
    QList<QTreeWidgetItem *> FRepList;
    int FItemOrder = 0;
    int FCurrentRow = 0;
    QMetaObject::Connection FResizeLink;
};

// The level of a node: 0 for a top node.
int TreeNodeLevel(const QTreeWidgetItem *Node);

} // namespace report
