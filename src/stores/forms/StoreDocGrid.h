#pragma once

// The line grid of store documents: which columns a grid shows and how they look, the
// manager that builds them over the module's grid adaptor, keeps the grid in step with the
// lines, carries the row menu, finds lines and adds items from the item search, and shows
// the stock of the current line's item; and the store module whose adaptor edits the lines
// in the grid.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "controls/grid/GridTypes.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocConsts.h"
#include "stores/docs/StoreModule.h"

class QMenu;
class QWidget;
class TCacheListFreeGlobNames;
class TStoreDetItem;
class TStoreDoc;
class TStoreDocDetails;
class TStoreDocGridEditors;

// The shown and the edited columns of the stock document windows, in order.
extern const std::vector<int> FldsDisplay;
extern const std::vector<int> FldsEdit;

// How the columns of an item grid look, by field id.
class TItemsGridManagerSimple
{
public:
    explicit TItemsGridManagerSimple(TCustomVStringGrid *Grid);
    virtual ~TItemsGridManagerSimple();
    TItemsGridManagerSimple(const TItemsGridManagerSimple &) = delete;
    TItemsGridManagerSimple &operator=(const TItemsGridManagerSimple &) = delete;

    TCustomVStringGrid *Grid() const { return FGrid; }

    // The name of the id in the cached grid captions (list 206) in the working language;
    // "GridItems.<id>" for an id without one.
    virtual QString GetColCaption(int FieldIndex);
    virtual int GetColWidth(int FieldIndex);
    virtual TVColumnAlignment GetColAlignment(int FieldIndex);
    // The language's direction for the texts of names, specifications and notes; none
    // (the grid's own) for the other columns.
    virtual std::optional<Qt::LayoutDirection> GetColBidiMode(int FieldIndex);
    // The language of the captions and of the texts' direction: the interface's.
    virtual TLangOption GetLang() const;
    // The captions and the texts' direction again in the window's language (done when the
    // language changes with the grid open).
    void NameColumns();

protected:
    QPointer<TCustomVStringGrid> FGrid;
    std::unique_ptr<QObject> FLangWatch; // names the columns again at a language change
};

// Binds a store document's lines to a grid: see the top of this file. Made in two steps
// (its set-up calls overridable steps): construct, then Initialize(), or Make<T>.
class TItemsGridManager : public TItemsGridManagerSimple
{
public:
    TItemsGridManager(TStoreModule *Module, TCustomVStringGrid *Grid);
    ~TItemsGridManager() override;
    void Initialize();
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args &&...args)
    {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        m->Initialize();
        return m;
    }

    TStoreModule *Module() const { return FModule; }
    TStoreDoc *Doc() const;
    TStoreDocDetails *Lines() const;
    TStoreDocGridEditors *Editors() const;
    QMenu *PopupMenu() const { return FPopupMenu; }
    const std::vector<int> &MyFields() const { return FMyFields; }
    QWidget *StockControl() const { return FStockControl; }
    void SetStockControl(QWidget *Control) { FStockControl = Control; }
    int LastSrchRow = -1;
    QString LastSrchStr;

    // The document's language (names handed to the item windows).
    TLangOption DocLang() const;

    // --- overridable steps ---
    virtual void CreateMenu();
    // Whether the item cost command may show the cost of this line (every line here).
    virtual bool CanShowItemCost(TStoreDetItem *Line)
    {
        (void)Line;
        return true;
    }
    virtual bool CanUseCol(int FieldIndex);
    virtual bool CanEditCol(int FieldIndex);
    virtual void OnChildNotify(void *Sender, TDocCompAction Action);
    virtual void DisplayItemMoreInfo(TDocCompAction Action);
    virtual void OnGridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
    {
        (void)Shift;
        (void)X;
        (void)Y;
    }
    virtual void SetDisplayFields(const std::vector<int> &Ids);
    virtual void SetEditFields(const std::vector<int> &Ids);
    virtual void SearchAddItem();
    virtual void SearchAddItems();
    virtual void SearchForUserItem(const QString &Text);
    virtual void SellectRow(int Row);
    virtual void SellectAllRows();
    virtual void ClearSelectedRows();
    virtual void TogalAllRowSelection();
    virtual void SearchForItem();
    virtual void ContinueSearch();
    virtual void EditLastRowQty();

    // --- the rest ---
    // Adds a new item through the module's new-item window; on a line added, Tab moves on.
    void CreateAndAddItem();
    // Shares the client width less the row-number column among the visible columns, in
    // proportion to the widths they were given with the fields (so a fit while the window
    // is still being laid out loses nothing), none narrower than its caption: the columns
    // fill the grid, or go past it with a scroll bar when their captions need more. The
    // grid fits its columns itself whenever its size changes.
    void FitGridCols();
    int FieldIndexToGridCol(int FieldIndex) const;
    int GridColToFieldIndex(int Col) const;
    bool CanFocusGrid() const;
    // One row more than there are lines, and at least MinRowCount (the grid looks filled).
    void UpdateRowCount();
    int MinRowCount = 1000;
    // The line of the grid's current row; nullptr on the empty row.
    TStoreDetItem *CurrentLine() const;

    // The row menu's commands.
    void MnuDeleteLine();
    void MnuShowItem();
    void MnuItemStocks();
    void MnuItemCost();
    void MnuItemTrans();
    void MnuItemPicture();

protected:
    void SearchAddItemsToDoc(bool Several);
    void FirstSearch(const QString &Text, bool Select);
    void GoToLine(int Index, bool Select);

    TStoreModule *FModule;
    QPointer<QMenu> FPopupMenu;
    std::vector<int> FMyFields;
    TCustomVGrid::TMouseMoveEvent FGridMouseMove;
    TCustomVGrid::TNotifyEvent FGridResize;
    // The width each column was given with the fields, by column.
    std::vector<int> FDesignWidths;
    QPointer<QWidget> FStockControl;
    std::unique_ptr<TCacheListFreeGlobNames> FMenuNames;
    bool FInitialized = false;
};

// The store module of windows with a line grid: its adaptor edits the lines with the grid
// editors and reads them with the store reader.
class TStoreModuleGrid : public TStoreModule
{
public:
    using TStoreModule::TStoreModule;
    QString ClassName() const override { return QStringLiteral("TStoreModuleGrid"); }
    std::unique_ptr<TBaseDocDetAdaptor> CreateAdaptor() override;
    // The caption of the grid column that shows the field id; empty when none does.
    QString GetDetCaption(int FieldIndex) override;
};
