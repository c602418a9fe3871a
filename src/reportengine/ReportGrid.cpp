/*
 * Lets a report take its layout from a grid or tree on screen: column widths, captions, alignment
 * and visibility come from the attached widget, and from TReportTable while there is none.
 * Attaching a grid installs callbacks that fetch cell text from the record set FRepData and answer
 * width changes, moves, resizing and Ctrl+C. A width change or move by the user resets the report.
 * The tree report first builds its nodes from the record rows in SetDisplayRows; LoadRepList then
 * flattens the nodes currently in view into FRepList, and printing reads its rows from that list.
 * Both reports must drop their callbacks before they are destroyed, as these hold a pointer to the
 * report.
 */
#include "reportengine/ReportGrid.h"

#include "appcore/AppBaseEngine.h"
#include "appcore/AppBaseHelper.h"
#include "appcore/forms/BaseForm.h"
#include "controls/grid/VStringGrid.h"
#include "foundation/db/MemoryRecordSet.h"
#include "reportengine/ReportFields.h"
#include "reportengine/forms/FrmBaseRepGridProp.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>

namespace report {

namespace {

// Widths scaled to fill Width in proportion to Sum (multiply first, then divide).
int fitWidth(int w, int Width, int Sum) { return int(qint64(w) * Width / Sum); }

TVR_BiDiMode bidiOf(Qt::LayoutDirection d) { return d == Qt::RightToLeft ? vrbdRightToLeft : vrbdLeftToRight; }

} // namespace

// ---------------------------------------------------------------------------------------
// The grid report

TReportGrid::TReportGrid(QWidget *Owner, const TRepPropsData *PropsData) : TReportTable(Owner, PropsData) {}

// The grid's handlers capture this report, so they are cleared here in case the grid lives on
// after it.
TReportGrid::~TReportGrid() { UnLinkDisplayObject(); }

TCustomVStringGrid *TReportGrid::GetGrid() const { return FGrid; }

// Guards the column getters below. Without a grid the answer is false too, and columns from index
// 256 on count as out of range, so they get the getters' fallbacks: width 0, an empty caption, not
// visible.
bool TReportGrid::ColInRange(int ACol) const { return FGrid && ACol >= 0 && ACol < FGrid->ColCount() && ACol < 256; }

int TReportGrid::GetRowHeight(int ARow)
{
    return FGrid ? FGrid->RowHeights(ARow) : TReportTable::GetRowHeight(ARow);
}

int TReportGrid::GetColsCount() { return FGrid ? FGrid->ColCount() : TReportTable::GetColsCount(); }

int TReportGrid::GetColWidth(int ACol)
{
    if (!FGrid)
        return TReportTable::GetColWidth(ACol);
    return ColInRange(ACol) ? FGrid->Columns()->Items(ACol)->Width() : 0;
}

QString TReportGrid::GetColCaption(int ACol)
{
    if (!FGrid)
        return TReportTable::GetColCaption(ACol);
    return ColInRange(ACol) ? FGrid->Columns()->Items(ACol)->Caption() : QString();
}

// The grid asks its cell texts by a column's Position, which is therefore the record-set
// column the printed field reads.
int TReportGrid::GetColPosition(int ACol)
{
    if (!FGrid)
        return TReportTable::GetColPosition(ACol);
    return ColInRange(ACol) ? FGrid->Columns()->Items(ACol)->Position() : ACol;
}

// The grid's alignments are numbered as the report's text alignments.
int TReportGrid::GetColAlignment(int ACol)
{
    if (!FGrid)
        return TReportTable::GetColAlignment(ACol);
    return ColInRange(ACol) ? int(FGrid->Columns()->Items(ACol)->Alignment()) : build::taBidi;
}

TVR_BiDiMode TReportGrid::GetColBiDiMode(int ACol)
{
    if (!FGrid)
        return TReportTable::GetColBiDiMode(ACol);
    // A column outside the range follows the application's layout direction.
    return ColInRange(ACol) ? bidiOf(FGrid->Columns()->Items(ACol)->BiDiMode())
                            : bidiOf(QGuiApplication::layoutDirection());
}

bool TReportGrid::IsColVisible(int ACol)
{
    if (!FGrid)
        return TReportTable::IsColVisible(ACol);
    return ColInRange(ACol) && FGrid->Columns()->Items(ACol)->Visible();
}

// Lets the owner react first and measures the columns afterwards, so widths the owner sets in its
// handler are taken into account. The column change is announced only if KeepFiguresWhole found a
// column too narrow.
void TReportGrid::GetDataComplete()
{
    if (FOnGetDataComplete)
        FOnGetDataComplete();
    // The new rows' figures may be wider than the columns the last fit gave.
    if (KeepFiguresWhole())
        RepGridColsChanged();
}

void TReportGrid::SetDisplayRows(int Count)
{
    // With one fixed row, 5 records give 6 grid rows. No records give 2 rows, whatever the number
    // of fixed rows; the text callback leaves rows without a record untouched.
    if (FGrid)
        FGrid->SetRowCount(Count == 0 ? 2 : Count + FGrid->FixedRows());
    TReportTable::SetDisplayRows(Count);
}

void TReportGrid::RefreshDisplayObject()
{
    if (FGrid) {
        FGrid->ClearSelectedRows();
        FGrid->InvalidateGrid();
    }
    TReportTable::RefreshDisplayObject();
}

void TReportGrid::SetDisplayObject(QObject *AObject)
{
    // The old grid must be unlinked while FGrid still points to it. An object that is not a string
    // grid makes the cast null, and the column getters then answer from TReportTable.
    UnLinkDisplayObject();
    TReportTable::SetDisplayObject(AObject);
    SetRepGrid(qobject_cast<TCustomVStringGrid *>(AObject));
}

// Switches on column sizing and moving, installs the handlers, applies the stored widths and
// visibility, and only then resets the report and tells the owner, who thus sees the columns in
// their final state. A null grid just clears FGrid.
void TReportGrid::SetRepGrid(TCustomVStringGrid *Grid)
{
    FGrid = Grid;
    if (!Grid)
        return;
    TVGridOptions o = Grid->Options();
    o = Include(o, vgoColSizing);
    o = Include(o, vgoColMoving);
    Grid->SetOptions(o);
    Grid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) {
        if (!FGrid || !FRepData)
            return;
        // Turns a grid row into a record row: with one fixed row, grid row 1 is record 0. Fixed
        // rows come out negative and keep the text they have, as do rows past the last record.
        const int r = ARow - FGrid->FixedRows();
        if (r >= 0 && r < FRepData->RowCount())
            Text = GetCellText(ACol, r);
    };
    Grid->OnColWidthChanged = [this](QObject *, int ACol, int NewWidth) { GridColWidthChanged(ACol, NewWidth); };
    Grid->OnColMoved = [this](QObject *, int From, int To) { GridColMoved(From, To); };
    Grid->OnKeyUp = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) { GridKeyUp(Key, Shift); };
    Grid->OnResize = [this](QObject *) { GridResize(); };
    // The stored settings fit as far as both have columns: more stored columns than the
    // grid has are left alone, and so are grid columns without stored settings.
    const int n = std::min(int(FMyColsData.size()), Grid->ColCount());
    for (int i = 0; i < n; ++i) {
        TVGridColumn *c = Grid->Columns()->Items(i);
        c->SetWidth(mm2Pix(FMyColsData[size_t(i)].mmWidth));
        c->SetVisible(FMyColsData[size_t(i)].Visible);
    }
    ResetReport();
    RepGridColsChanged();
}

// Removes only the handlers. FGrid keeps its value, so the getters go on reading the grid until
// SetRepGrid replaces it.
void TReportGrid::UnLinkDisplayObject()
{
    if (!FGrid)
        return;
    FGrid->OnGetCellText = nullptr;
    FGrid->OnColWidthChanged = nullptr;
    FGrid->OnColMoved = nullptr;
    FGrid->OnKeyUp = nullptr;
    FGrid->OnResize = nullptr;
}

void TReportGrid::RepGridColsChanged()
{
    try {
        if (FOnRepColsChanged)
            FOnRepColsChanged();
    } catch (...) {
        // The owner's answer to a column change must not break the grid's own handling.
    }
}

void TReportGrid::GridColWidthChanged(int ACol, int NewWidth)
{
    Q_UNUSED(ACol)
    Q_UNUSED(NewWidth)
    RepGridColsChanged();
    // While GridResize is fitting the columns it changes many widths in a row; it resets the
    // report once itself, so the single changes leave that out.
    if (!IsFormResizing)
        ResetReport();
}

// A move only resets the report; unlike a width change it does not call RepGridColsChanged.
void TReportGrid::GridColMoved(int FromIndex, int ToIndex)
{
    Q_UNUSED(FromIndex)
    Q_UNUSED(ToIndex)
    ResetReport();
}

void TReportGrid::GridKeyUp(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (!FGrid || !(Shift & Qt::ControlModifier) || (Key != 'C' && Key != 'c'))
        return;
    const int col = FGrid->CurrentCol();
    if (col < 0 || col >= FGrid->ColCount())
        return;
    // CopyCell gets the column's Position and the record row, not the place on screen: with one
    // fixed row, current row 3 is record row 2.
    CopyCell(FGrid->Columns()->Items(col)->Position(), FGrid->CurrentRow() - FGrid->FixedRows());
}

void TReportGrid::GridResize()
{
    // The flag stops a resize event raised by the fitting itself from starting another fit.
    if (IsFormResizing || IsRepDisplay())
        return;
    IsFormResizing = true;
    // Clears the flag however the method is left, also by an exception; a flag left set would stop
    // later fits and the resets after width changes.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{IsFormResizing};
    FitGridCols();
    ResetReport();
}

// The width in pixels that the columns may share, never negative. A scroll bar already on display
// has been taken off the viewport's width, so its extent is subtracted only while it is absent and
// may still appear: a viewport of 800 with a bar of 16 gives 784.
int TReportGrid::ColumnsRoom() const
{
    if (!FGrid)
        return 0;
    int client = FGrid->viewport()->width();
    // Rows that come later bring the vertical scroll bar, which takes its room from the
    // last column: the columns leave it that room from the start.
    const QScrollBar *bar = FGrid->verticalScrollBar();
    if (bar && FGrid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !bar->isVisibleTo(FGrid))
        client -= FGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FGrid);
    return std::max(client, 0);
}

// Scales the visible columns to the available room, then corrects the result: captions get their
// room first and figures last, so the needs of the figures have the final word.
void TReportGrid::FitGridCols()
{
    if (!FGrid)
        return;
    // Taken once before the loop, so that the columns are scaled from the same total although
    // their widths change on the way. Zero would divide by zero below.
    const int sum = SumOfColWidths(0, GetColsCount() - 1);
    if (sum <= 0)
        return;
    const int client = ColumnsRoom();
    for (int i = 0, n = FGrid->ColCount(); i < n; ++i) {
        TVGridColumn *c = FGrid->Columns()->Items(i);
        // Columns of 100 and 300 in a room of 600 become 150 and 450. Division rounds down, so the
        // columns may end a few pixels short of the room but do not exceed it through rounding.
        if (c->Visible())
            c->SetWidth(fitWidth(c->Width(), client, sum));
    }
    GiveCaptionsRoom(FGrid);
    KeepFiguresWhole(client);
}

// Finds for each visible column the width it needs and the width it could give up, then moves room
// from the second kind to the first. A negative ClientWidth means that the room is measured here.
// Returns true if some column was too narrow, and false, with no width touched, if none was.
bool TReportGrid::KeepFiguresWhole(int ClientWidth)
{
    if (!FGrid)
        return false;
    TVGridColumns *cols = FGrid->Columns();
    const int n = cols->Count();
    if (n == 0)
        return false;
    // A value read whole or not at all: one word (a figure, a code, a date) or a short name
    // (a document's type); longer texts are words that may wrap or be cut at their end.
    static const QRegularExpression oneWord(QStringLiteral("^\\S+$"));
    constexpr qsizetype ShortName = 24;
    // The rows measured: figures are alike wide digit by digit, so the longest texts of the
    // first thousand rows stand for the rest of a long report.
    constexpr int MeasuredRows = 1000;
    const int first = FGrid->FixedRows();
    const int last = std::min(FGrid->RowCount(), first + MeasuredRows);
    // Indexed by column; hidden columns keep 0 in both and so neither receive nor give room.
    std::vector<int> need(size_t(n), 0), spare(size_t(n), 0);
    qint64 lack = 0, spareSum = 0;
    for (int c = 0; c < n; ++c) {
        TVGridColumn *col = cols->Items(c);
        if (!col->Visible())
            continue;
        // Holds the column's longest texts by character count. Ties are kept together because
        // texts of equal length can differ in pixels, so the widest is found by measuring below.
        QStringList longest;
        qsizetype size = 0;
        for (int r = first; r < last; ++r) {
            QString t = FGrid->CellText(c, r);
            // Empty cells are skipped explicitly, since size starts at 0 and they would pass as
            // longest; a column of empty cells must leave the list empty.
            if (t.size() < size || t.isEmpty())
                continue;
            if (t.size() > size) {
                longest.clear();
                size = t.size();
            }
            longest << std::move(t);
        }
        // A 30-character code without spaces counts as whole, a 30-character sentence does not,
        // and a text of 24 characters or fewer does in either case. A column without text is never
        // whole.
        const bool whole = !longest.isEmpty()
                           && (size <= ShortName || std::all_of(longest.cbegin(), longest.cend(), [](const QString &t) {
                                   return oneWord.match(t).hasMatch();
                               }));
        // A minimum set by the owner holds for text columns too; 0 means there is none.
        const int owned = FOnGetColMinWidth ? FOnGetColMinWidth(c) : 0;
        // A column never gives up the room its heading needs.
        const TVGCellAttribute &head = col->Attributes().Fixed();
        // Measured in the heading's own font, with what it leaves unset filled in from the grid's
        // font. An empty caption claims no room.
        const int heading = col->Caption().isEmpty()
                                ? 0
                                : QFontMetrics(head.Font().resolve(FGrid->font())).horizontalAdvance(col->Caption()) +
                                      head.PaddingLeft() + head.PaddingRight() + 2;
        if (whole || owned > 0) {
            const TVGCellAttribute &cell = col->Attributes().Normal();
            const QFontMetrics fm(cell.Font().resolve(FGrid->font()));
            int w = 0;
            if (whole)
                for (const QString &t : std::as_const(longest))
                    w = std::max(w, fm.horizontalAdvance(t));
            // A text 60 wide with paddings of 4 and 4 needs 70; an owner's minimum of 80 raises
            // that to 80. At a width of 65 the column then lacks 15.
            need[size_t(c)] = std::max(whole ? w + cell.PaddingLeft() + cell.PaddingRight() + 2 : 0, owned);
            const int d = need[size_t(c)] - col->Width();
            // A column either lacks room or may spare some, never both. One 120 wide that needs 70
            // under a heading of 90 can spare 30.
            if (d > 0)
                lack += d;
            else
                spare[size_t(c)] = std::max(0, col->Width() - std::max(need[size_t(c)], heading));
        } else {
            // A text column gives at most a third of its width (its words need room too).
            spare[size_t(c)] = std::max(0, std::min(col->Width() / 3, col->Width() - heading));
        }
    }
    if (lack == 0)
        return false;
    // Nor the room a heading over several columns needs from them together.
    const TVGCellAttribute &head = cols->Items(0)->Attributes().Fixed();
    QFont headFont = head.Font().resolve(FGrid->font());
    headFont.setBold(true);
    const QFontMetrics headMetrics(headFont);
    for (const TColSpanText &span : GetColSpans()) {
        int width = 0;
        // Visible columns count with one extra pixel each for the line between them; the last
        // one's is taken off again in slack.
        for (int c = std::max(span.First, 0); c <= span.Last && c < n; ++c)
            if (cols->Items(c)->Visible())
                width += cols->Items(c)->Width() + 1;
        int slack = std::max(0, width - 1 - headMetrics.horizontalAdvance(span.Text) - head.PaddingLeft() -
                                    head.PaddingRight() - 4);
        for (int c = std::max(span.First, 0); c <= span.Last && c < n; ++c) {
            // The columns under one heading share its slack from left to right, so together they
            // cannot give more than it allows: a slack of 30 turns spares of 20, 20 and 5 into 20,
            // 10 and 0.
            spare[size_t(c)] = std::min(spare[size_t(c)], slack);
            slack -= spare[size_t(c)];
        }
    }
    // Summed only after the shared headings have cut the shares, because it is the divisor that
    // splits take among the columns.
    for (int c = 0; c < n; ++c)
        spareSum += spare[size_t(c)];
    // What the columns lack comes first from the room the grid has left, then from what the
    // others can spare; a figure is widened whole even where nothing can be spared (the grid
    // then scrolls sideways).
    const int client = ClientWidth >= 0 ? ClientWidth : ColumnsRoom();
    const qint64 free = std::max<qint64>(0, client - (SumOfColWidths(0, n - 1) + 1));
    // With 50 lacking and 20 free, 30 must come from the other columns, or less if they cannot
    // spare that much.
    const qint64 take = std::min(spareSum, std::max<qint64>(0, lack - free));
    // Each column gives in proportion to its spare: with 30 to take, spares of 40 and 20 give 20
    // and 10. A take above 0 also guarantees that spareSum is not 0.
    for (int c = 0; c < n && take > 0; ++c)
        if (const int s = spare[size_t(c)]; s > 0 && need[size_t(c)] <= cols->Items(c)->Width())
            cols->Items(c)->SetWidth(cols->Items(c)->Width() - int(qint64(s) * take / spareSum));
    for (int c = 0; c < n; ++c)
        if (cols->Items(c)->Visible() && need[size_t(c)] > cols->Items(c)->Width())
            cols->Items(c)->SetWidth(need[size_t(c)]);
    return true;
}

void TReportGrid::DoSetupReport()
{
    if (!FGrid)
        return;
    std::vector<TGridCol> cols;
    bool asDefault = false;
    // Leaving the dialog without accepting it changes nothing, neither the grid nor the stored
    // settings.
    if (!RunGridPropDialog(FOwnerForm, FGrid, Rs, cols, asDefault))
        return;
    for (int i = 0, n = std::min(GetColsCount(), int(cols.size())); i < n; ++i) {
        TVGridColumn *c = FGrid->Columns()->Items(i);
        c->SetWidth(mm2Pix(cols[size_t(i)].mmWidth));
        c->SetVisible(cols[size_t(i)].Visible);
        // The settings to be saved get the record-set column as the grid has it now, so this must
        // precede SaveRepFormSettings.
        cols[size_t(i)].Position = quint8(GetColPosition(i));
    }
    if (asDefault && AppBaseHelper)
        AppBaseHelper->SaveRepFormSettings(GetFormId(), FGrid->objectName(), Rs, cols);
    ResetReport();
    RepGridColsChanged();
}

// ---------------------------------------------------------------------------------------

namespace {

// Searches from the parent upwards, so the widget itself is never the answer. A TSimpleBaseForm
// ends the search even when it is embedded in another window. Null if there is nothing above or no
// widget was given.
QWidget *firstWindowAbove(QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (dynamic_cast<TSimpleBaseForm *>(p) || p->isWindow())
            return p;
    return nullptr;
}

} // namespace

TGnrlBaseRepGrid::TGnrlBaseRepGrid(TCustomVStringGrid *Grid, const TRepPropsData *PropsData)
    : TReportGrid(firstWindowAbove(Grid), PropsData), FInitialGrid(Grid)
{
}

void TGnrlBaseRepGrid::Initialize()
{
    // The grid given to the constructor is attached only after the base has been initialised,
    // since attaching it already applies stored column settings and resets the report.
    TReportGrid::Initialize();
    SetDisplayObject(FInitialGrid);
}

std::unique_ptr<TAbstractRecordSet> TGnrlBaseRepGridMem::CreatRepData(const QString &Sql)
{
    // A function set by the owner takes precedence over the application engine. With neither of
    // them the result is null.
    if (FOnCreateRepDataFunc)
        return FOnCreateRepDataFunc(Sql);
    return AppBaseEngine ? AppBaseEngine->CreateMemRecordSet(Sql) : nullptr;
}

// ---------------------------------------------------------------------------------------
// The tree report

int TreeNodeLevel(const QTreeWidgetItem *Node)
{
    // Starting at -1 makes a top-level node level 0, its child level 1, and a null node -1.
    int level = -1;
    for (const QTreeWidgetItem *p = Node; p; p = p->parent())
        ++level;
    return level;
}

TReportTree::TReportTree(QWidget *Owner, const TRepPropsData *PropsData) : TReportTable(Owner, PropsData) {}

TReportTree::~TReportTree()
{
    UnLinkDisplayObject();
    // The print callback captures this tree report, so it must not stay in FReport.
    if (FReport)
        FReport->OnPrintRow = nullptr;
}

QTreeWidget *TReportTree::GetTree() const { return FTree; }

void TReportTree::Initialize()
{
    // The base goes first, because FReport is used without a check on the next line.
    TReportTable::Initialize();
    FReport->OnPrintRow = [this](TVReportBase *, int row, bool &) { OnRepPrintRow(row); };
}

// ItemOrder is the record-set column with the codes that SetDisplayRows builds the hierarchy from.
// The old header link is cut before the new one overwrites FResizeLink, the only handle to it.
void TReportTree::SetRepTree(QTreeWidget *Tree, int ItemOrder)
{
    FItemOrder = ItemOrder;
    UnLinkDisplayObject();
    FTree = Tree;
    SetDisplayObject(Tree);
    if (!Tree)
        return;
    // The tree as context object ends the link when the tree is destroyed. It is made before the
    // stored widths are applied, so applying them resets the report as well.
    FResizeLink = QObject::connect(Tree->header(), &QHeaderView::sectionResized, Tree,
                                   [this](int, int, int) { TreeColWidthChanged(); });
    const int n = std::min(int(FMyColsData.size()), Tree->columnCount());
    for (int i = 0; i < n; ++i) {
        Tree->setColumnWidth(i, mm2Pix(FMyColsData[size_t(i)].mmWidth));
        Tree->setColumnHidden(i, !FMyColsData[size_t(i)].Visible);
    }
}

void TReportTree::UnLinkDisplayObject()
{
    // Disconnecting an empty connection does nothing, so this may run repeatedly or before a tree
    // was ever set.
    QObject::disconnect(FResizeLink);
    FResizeLink = {};
}

void TReportTree::TreeColWidthChanged() { ResetReport(); }

QString TReportTree::RepTreeGetCellText(QTreeWidgetItem *Node, int Column) { return GetTreeText(Node, Column); }

int TReportTree::GetNodeIndex(QTreeWidgetItem *Node)
{
    if (!Node)
        return -1;
    // The record row that SetDisplayRows stored on the node; -1 for a null node or one without a
    // number.
    const QVariant v = Node->data(0, Qt::UserRole);
    return v.isValid() ? v.toInt() : -1;
}

QString TReportTree::GetTreeText(QTreeWidgetItem *Node, int Column)
{
    const int row = GetNodeIndex(Node);
    return row < 0 || !FRepData ? QString() : GetCellText(Column, row);
}

// The index is the record row, as nodes are appended in row order. An index outside the list gives
// null.
QTreeWidgetItem *TReportTree::GetTreeNode(int Index) const { return NodeList.value(Index); }

QString TReportTree::GetNodeOrder(QTreeWidgetItem *Node)
{
    const int row = GetNodeIndex(Node);
    if (row < 0 || !FRepData || row >= FRepData->RowCount() || FItemOrder < 0 || FItemOrder >= FRepData->FieldsCount())
        return QString();
    const QVariant v = FRepData->GetValue(row, FItemOrder);
    return v.isValid() ? v.toString() : QString();
}

void TReportTree::SetDisplayRows(int Count)
{
    // Both lists point to nodes that FTree->clear() deletes, so they are emptied first.
    NodeList.clear();
    FRepList.clear();
    if (FTree) {
        FTree->clear();
        const int cols = FTree->columnCount();
        QTreeWidgetItem *current = nullptr; // nullptr: the root
        QString p;
        for (int i = 0; i < Count && FRepData && i < FRepData->RowCount(); ++i) {
            const QVariant v = FItemOrder >= 0 && FItemOrder < FRepData->FieldsCount() ? FRepData->GetValue(i, FItemOrder)
                                                                                       : QVariant();
            const QString c = v.isValid() ? v.toString() : QString();
            // A row belongs under the nearest row before it whose code begins its own code:
            // "21" is no child of "1".
            while (current && !c.startsWith(p)) {
                // Climbs until a code fits or the top is reached. Codes 1, 11, 2, 21 put 11 under
                // 1; 2 climbs past 11 and 1 to the top, and 21 goes under 2. A row repeating the
                // previous code becomes its child.
                current = current->parent();
                p = GetNodeOrder(current);
            }
            auto *node = current ? new QTreeWidgetItem(current) : new QTreeWidgetItem(FTree);
            // Must come before the texts: RepTreeGetCellText finds the record through this number
            // and would return empty text without it.
            node->setData(0, Qt::UserRole, i);
            for (int col = 0; col < cols; ++col)
                node->setText(col, RepTreeGetCellText(node, col));
            current = node;
            p = c;
            NodeList.append(node);
        }
        // Only top-level nodes are in view after this, so LoadRepList collects just those until
        // nodes are expanded.
        FTree->collapseAll();
    }
    TReportTable::SetDisplayRows(Count);
}

// Takes a snapshot of the rows to print. Nodes expanded or collapsed later do not change it until
// it is loaded again.
void TReportTree::LoadRepList()
{
    FRepList.clear();
    if (!FTree)
        return;
    // The iterator visits a parent before its children, which gives the order seen on screen. One
    // collapsed or hidden ancestor at any height is enough to leave a node out.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        QTreeWidgetItem *node = *it;
        bool shown = !node->isHidden();
        for (QTreeWidgetItem *p = node->parent(); shown && p; p = p->parent())
            shown = p->isExpanded() && !p->isHidden();
        if (shown)
            FRepList.append(node);
    }
}

int TReportTree::RepRowsCount() { return int(FRepList.size()); }

void TReportTree::RepReadDataField(int Row, int FieldIndex, QString &Text)
{
    // A row outside the list yields a null node and with it an empty text.
    Text = GetTreeText(FRepList.value(Row), FieldIndex);
}

// Remembered because OnRepPrintField is given the field but not the row being printed.
void TReportTree::OnRepPrintRow(int Row) { FCurrentRow = Row; }

namespace {
// A printed tree row's first data field moves in by its node's level and prints larger the
// nearer its node is to the top.
constexpr double TreeIndentMm = 6;
// Level 0 prints at 16, level 3 at 13, and level 8 and deeper at 8.
int treeRowFontSize(int Level) { return std::max(16 - Level, 8); }
} // namespace

void TReportTree::OnRepPrintField(TVR_Field *RepField, double &x1)
{
    // Only the data text field with code 0, the first column, shows the hierarchy; other fields
    // print unchanged.
    if (!RepField || RepField->GetFieldType() != vrftDbText || RepField->GetFieldCode() != 0)
        return;
    QTreeWidgetItem *node = FRepList.value(FCurrentRow);
    if (!node)
        return;
    const int level = TreeNodeLevel(node);
    // A node of level 2 starts 12 further in. The right edge stays where it is, so the field gets
    // narrower.
    x1 += TreeIndentMm * level;
    if (auto *text = dynamic_cast<TVR_FCustomText *>(RepField)) {
        TVR_Font f = text->GetFont();
        f.Size = treeRowFontSize(level);
        text->SetFont(f);
    }
}

// Gives the same size and indent as OnRepPrintField, but for a row passed in instead of the
// current one; the two must stay in step. For other fields or an unknown row the caller's values
// are kept.
void TReportTree::PrintedTextLook(int Row, int Field, double &Size, double &Indent)
{
    if (Field != 0)
        return;
    if (QTreeWidgetItem *node = FRepList.value(Row)) {
        const int level = TreeNodeLevel(node);
        Size = treeRowFontSize(level);
        Indent = TreeIndentMm * level;
    }
}

void TReportTree::PrintField(TVR_Field *RepField, TVR_Canvas *Canvas, double &x1, double &x2, double &y1, double &y2)
{
    // Shifts x1 and sets the font before the base draws the field with them.
    OnRepPrintField(RepField, x1);
    TReportTable::PrintField(RepField, Canvas, x1, x2, y1, y2);
}

int TReportTree::GetRowHeight(int ARow)
{
    if (!FTree)
        return TReportTable::GetRowHeight(ARow);
    const QHeaderView *header = FTree->header();
    if (!header->isHidden())
        return header->height();
    // A window that shows its captions in a grid of its own hides the tree's header, which is
    // then nothing high: the window answers the rows' height, else the header's natural one.
    const int h = TReportTable::GetRowHeight(ARow);
    return h > 1 ? h : std::max(header->sizeHint().height(), 22);
}

int TReportTree::GetColsCount() { return FTree ? FTree->columnCount() : TReportTable::GetColsCount(); }

int TReportTree::GetColWidth(int ACol) { return FTree ? FTree->columnWidth(ACol) : TReportTable::GetColWidth(ACol); }

QString TReportTree::GetColCaption(int ACol)
{
    return FTree ? FTree->headerItem()->text(ACol) : TReportTable::GetColCaption(ACol);
}

// Tree columns are filled by their own number in SetDisplayRows, so that number is also the
// record-set column.
int TReportTree::GetColPosition(int ACol) { return ACol; }

// Left and right change places in a right-to-left tree unless the column's alignment is
// absolute (it then does not follow the tree's direction).
int TReportTree::GetColAlignment(int ACol)
{
    if (!FTree)
        return TReportTable::GetColAlignment(ACol);
    const Qt::Alignment a = Qt::Alignment(FTree->headerItem()->textAlignment(ACol));
    int result = build::taBidi;
    // Centre is tested first and is not affected by mirroring. A column without any of these flags
    // stays taBidi.
    if (a & Qt::AlignHCenter)
        result = build::taCenter;
    else if (a & Qt::AlignRight)
        result = build::taRight;
    else if (a & Qt::AlignLeft)
        result = build::taLeft;
    const bool mirrored = !(a & Qt::AlignAbsolute) && FTree->layoutDirection() == Qt::RightToLeft;
    // In a right-to-left tree AlignLeft thus yields taRight. The else matters: two separate tests
    // would turn the value straight back.
    if (mirrored && result == build::taLeft)
        result = build::taRight;
    else if (mirrored && result == build::taRight)
        result = build::taLeft;
    return result;
}

TVR_BiDiMode TReportTree::GetColBiDiMode(int ACol)
{
    return FTree ? bidiOf(FTree->layoutDirection()) : TReportTable::GetColBiDiMode(ACol);
}

bool TReportTree::IsColVisible(int ACol)
{
    return FTree ? !FTree->isColumnHidden(ACol) : TReportTable::IsColVisible(ACol);
}

void TReportTree::RefreshDisplayObject()
{
    if (FTree)
        FTree->viewport()->update();
    TReportTable::RefreshDisplayObject();
}

// Stretches or shrinks the visible columns to the viewport: widths of 200 and 300 in 1000 become
// 400 and 600. A width that changes here goes through the header's resize signal and resets the
// report.
void TReportTree::FitTreeCols()
{
    if (!FTree)
        return;
    const int sum = SumOfColWidths(0, GetColsCount() - 1);
    if (sum <= 0)
        return;
    const int client = FTree->viewport()->width();
    for (int i = 0, n = FTree->columnCount(); i < n; ++i)
        if (!FTree->isColumnHidden(i))
            FTree->setColumnWidth(i, fitWidth(FTree->columnWidth(i), client, sum));
}

} // namespace report
