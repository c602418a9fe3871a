#pragma once

// The line grid of document windows: a virtual string grid bound to one collection
// component of a document (its lines). The grid keeps no copy of the lines: cell texts and
// pictures are asked from the document's detail reader while a cell is painted, and the
// column editors write what the user types straight into the line.

#include <QComboBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "controls/ComboBoxSearch.h"
#include "controls/MultiColComboBox.h"
#include "controls/grid/VStringGrid.h"
#include "documents/DocConsts.h"
#include "documents/DocDetAdaptor.h"

class QMenu;
class TBaseModule;
class TBaseSearchResult;
class TCacheListFreeGlobNames;
class TCollectionDocChild;
class TCollectionDocComponent;
class TCustomDoc;
class TDocGridEditors;
class TDocGridManager;
class TSearchParams;

// Whether a line grid can take the focus: it is shown, enabled and focusable, and lies on no
// tab page or on the page shown.
bool CanFocusLineGrid(const QWidget *Grid);
// Keeps one row more than there are lines (and at least MinRows), so that every line can be
// seen and the empty row after the last line stays reachable.
void KeepLineGridRows(TCustomVStringGrid *Grid, int Lines, int MinRows);
// Selects a row when it is not selected yet.
void SelectGridRow(TCustomVStringGrid *Grid, int Row);
// Flips the selection of the rows of the first Lines lines.
void ToggleLineRows(TCustomVStringGrid *Grid, int Lines);
// Whether a notice of the module concerns the lines of Det: line actions come from the lines
// themselves, the selection from the collection, a removal from either.
bool NoticeConcernsLines(TCollectionDocComponent *Det, void *Comp, TDocCompAction Action);

// The entries of the row menu.
enum TGridMnuId { miDelete = 1, miGoto, miTrans, miTotal, miMore1, miMore2, miMore3, miMore4 };

// The adaptor of a line grid: its editors list is a TDocGridEditors.
class TDocGridAdaptor : public TBaseDocDetAdaptor
{
public:
    using TBaseDocDetAdaptor::TBaseDocDetAdaptor;
    static std::unique_ptr<TDocGridAdaptor> Make(TBaseDoc *Doc, const TDocColEditorsClass &EditorsClass,
                                                 const TDocDetReaderClass &ReaderClass = {});
    TDocGridEditors *Editor() const;
};

// Feeds the grid's cell texts and pictures from the detail reader: row r (after the fixed
// rows) shows line r - FixedRows, column c the field index of that column.
class TReaderGridHelper : public TBaseReaderHelper
{
public:
    TReaderGridHelper(TBaseDocDetReader *Reader, QWidget *Control);
    void SetControlEvents() override;
    void RemoveControlEvents() override;
    void GetCellText(int ACol, int ARow, QString &Text);
    void DrawCell(int ACol, int ARow, PDrawCellAttribute Attr, bool &CancelDraw);

protected:
    QPointer<TCustomVStringGrid> FGrid;
};

// The column editors of a line grid; they drive the grid's editing events.
class TDocGridEditors : public TBaseDocColEditors
{
public:
    explicit TDocGridEditors(TBaseDoc *Doc);
    ~TDocGridEditors() override;

    TCollectionDocComponent *FDet() const;
    TCustomVStringGrid *Grid() const { return FGrid; }
    // The line of the grid's current row; none on a fixed row or past the last line.
    TCollectionDocChild *RowObj() const;
    TDocGridManager *GridManager() const { return FGridManager; }
    void SetGridManager(TDocGridManager *Value) { FGridManager = Value; }
    // The grid row of line index 0.
    int FixedRows() const;

    // Field 1 (the code) gets a TGridCodeEditor; other fields need a derived list.
    TDocColEditorClass GetEditorClass(int DbIndex) override;
    void DoSetEditorHost(QWidget *Host) override;
    void SetWorkControlColEditor(int Col, TBaseDocColEditor *Editor) override;
    bool DoEditByCol(int Col) override;

    virtual bool CanTabToNextCol(int Field)
    {
        Q_UNUSED(Field);
        return true;
    }
    virtual bool AddNewRow();
    virtual bool InsertRow(int Index);
    virtual bool DeleteRow(int Index);
    virtual void SetGridEvents(TCustomVStringGrid *AGrid);
    virtual void ValidateEditor(QWidget *Editor, int ACol, int ARow, bool &Done);
    virtual void GetDataFromEditor(int ACol, int ARow);
    virtual void PutDataToEditor(int ACol, int ARow);
    virtual void ShowEditor(int ACol, int ARow, bool &CanShow);
    virtual bool CanEditField(int Line, int Col);
    virtual void KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift);
    virtual void PerformTab(int FromCol, bool &Cancel);
    // Where Tab and Shift+Tab go along a line: past the cells that take no input on it.
    void TabChangeLoc(int FromCol, int FromRow, int &ToCol, int &ToRow);
    virtual void RowChange(int FromRow, int ToRow);
    virtual int GetNextColForField(int DbIndex)
    {
        Q_UNUSED(DbIndex);
        return -1;
    }
    virtual bool CanAddNewRow(int Field);
    virtual TCollectionDocComponent *GetDocDet() const;
    virtual bool CanShowEditorFor(int Line, int Field)
    {
        Q_UNUSED(Line);
        Q_UNUSED(Field);
        return true;
    }
    // The column of the first editor after the column's editor that can edit line Line
    // (or edits in a dialog); -1 when none.
    virtual int GetNextEditableCol(int Col, int Line);

    // Line index of a grid row.
    int LineOfRow(int Row) const { return Row - FixedRows(); }
    // The grid column showing a field index; -1 when none.
    int ColOfField(int Field) const;
    // Moves the cursor to the code column of the row after the current one.
    void GotoNextRowCodeCol();
    // The field index of the code column: the manager's, else 1.
    virtual int GetCodeFieldIndex() const;
    // The field index of the name column (a line without its record takes only fields up
    // to it): the manager's, else 2.
    virtual int GetNameFieldIndex() const;

    int EventCol = -1;
    int EventRow = -1;
    // Set by CanEditField when the column is edited in a dialog.
    bool ColUseDialog = false;
    bool FInternalPosChange = false;

protected:
    // A character typed into the code cell: the code the cell shows (the line's own, or what
    // the cell held when it opened) is replaced by it, wherever a click left the caret,
    // until the user has typed in the cell or moved its caret with the keys.
    void FirstKeyReplacesCode(QObject *Editor, QChar Key);

    QPointer<TCustomVStringGrid> FGrid;
    TDocGridManager *FGridManager = nullptr;
    // The caret of the open cell was moved with the keys: what is typed goes where it is.
    bool FCaretMoved = false;
    TMoveNotifyEvent FOldRowChange;
    TCustomVGrid::TKeyEvent FOldGridKeyUp;
    TOnValidateEditor FOldValidateEditor;
};

// Text and number editors of a line grid.
class TGridTextEditor : public TDocGridTextEditor
{
public:
    using TDocGridTextEditor::TDocGridTextEditor;
    TDocGridEditors *Owner() const { return static_cast<TDocGridEditors *>(FOwner); }
};

class TGridFloatEditor : public TDocGridFloatEditor
{
public:
    using TDocGridFloatEditor::TDocGridFloatEditor;
    TDocGridEditors *Owner() const { return static_cast<TDocGridEditors *>(FOwner); }
};

// Edits the line's master record by its code: a line takes the record whose code is typed.
class TGridCodeEditor : public TGridTextEditor
{
public:
    using TGridTextEditor::TGridTextEditor;
    bool ValidateValue() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
};

class TBiNamesComboEditor;

// Incremental search of a names combo inside the grid: the grid hands the combo's keys
// over; what is typed is searched by name in the editor's list of records.
class TBiRecordComboSearchList : public TComboBoxSearch_ListGrid
{
public:
    explicit TBiRecordComboSearchList(TBiNamesComboEditor *Editor);
    // Remembers the text at a key down; at the key up a changed text is searched.
    void OnComboKeyUp(int Key) override;
    void UseComboBox(QComboBox *AControl) override;
    // Key events forwarded by the grid.
    void ComboKeyDown() { FOldText = FControl ? FControl->currentText() : QString(); }
    void ComboKeyUp(int Key) { OnComboKeyUp(Key); }

protected:
    void DoSearch() override;
    void FillComboList() override;
    void SendSearchResult() override;

    QString FOldText;
    TBiNamesComboEditor *FEditor;
    QList<TBiRecord *> FFound;
};

// A multi-column combo with incremental search over a list of bilingual records.
class TBiNamesComboEditor : public TDocGridComboBoxEditorBiNames
{
public:
    using TDocGridComboBoxEditorBiNames::TDocGridComboBoxEditorBiNames;
    ~TBiNamesComboEditor() override;
    std::unique_ptr<TBiRecordList> CreateSrchList() override;
    QComboBox *CreateComboBox(QWidget *Parent) override;
    void RefreshSrcList() override {}
    TDocGridEditors *Owner() const { return static_cast<TDocGridEditors *>(FOwner); }

    virtual void SetSrcData(TBiRecord *Rec);
    // The records searched.
    virtual TBiRecordList *GetSearchList() = 0;
    // The records whose name in Lang matches the typed text: the search list's matches
    // here; a list that searches the database for the text answers from its own query.
    virtual void SearchRecords(QList<TBiRecord *> &Found, const QString &Text, TLangOption Lang);
    virtual void SetComboboxCols(TCustomMultiColCombo *ACombo) = 0;

    TBiRecordComboSearchList *ComboList() const { return FComboList.get(); }
    TCustomMultiColCombo *Combo() const { return FCombo; }
    // The language of the search: the column's reading direction, else the document's.
    TLangOption SearchLang() const;

    // The record chosen in the search list (a copy of it).
    std::unique_ptr<TBiRecord> SrcData;

protected:
    std::unique_ptr<TBiRecordComboSearchList> FComboList;
    QPointer<TCustomMultiColCombo> FCombo;
};

// Edits the line's master record by its name.
class TGridNameEditor : public TBiNamesComboEditor
{
public:
    using TBiNamesComboEditor::TBiNamesComboEditor;
    bool ValidateValue() override;
    void PutDataToWorkObject() override;
    void GetDataFromWorkObject() override;
    void SetComboboxCols(TCustomMultiColCombo *ACombo) override;
};

// Binds one grid to the lines of a document (see the top of this file).
class TDocGridManager
{
public:
    using TCheckColFunc = std::function<bool(int Field, int Kind)>;
    using TDisplayMoreInfo = std::function<void(int Index, TDocCompAction Action)>;

    // Made in two steps because the set-up runs overridable steps (CreateAdaptor ...):
    // construct, then Initialize(), or both with Make<T>.
    TDocGridManager(TCustomDoc *Doc, int CollectionId, TCustomVStringGrid *Grid);
    virtual ~TDocGridManager();
    TDocGridManager(const TDocGridManager &) = delete;
    TDocGridManager &operator=(const TDocGridManager &) = delete;
    void Initialize();
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args &&...args)
    {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        m->Initialize();
        return m;
    }

    // --- properties ---
    TCustomDoc *Doc() const { return FDoc; }
    TCustomVStringGrid *Grid() const { return FGrid; }
    TDocGridAdaptor *Adaptor() const { return FDetAdaptor.get(); }
    TDocGridEditors *Editors() const;
    TCollectionDocComponent *Collection() const { return GetDocCollection(); }
    QMenu *PopupMenu() const { return FPopupMenu; }
    const std::vector<int> &MyFields() const { return FMyFields; }
    void SetCheckColFunc(TCheckColFunc Value) { FCheckColFunc = std::move(Value); }
    int LastRowColIdx() const { return FLastRowColIdx; }
    void SetLastRowColIdx(int Value) { FLastRowColIdx = Value; }
    int GridRowCount() const { return FGridRowCount; }
    void SetGridRowCount(int Value) { FGridRowCount = Value; }
    void SetOnDisplayMoreInfo(TDisplayMoreInfo Value) { FOnDisplayMoreInfo = std::move(Value); }
    int LastSrchRow() const { return LastSrchRowIdx; }
    QString LastSrchText() const { return LastSrchStr; }
    TSearchParams *SearchParams() const { return FSearchParams.get(); }

    // --- overridable steps ---
    virtual std::unique_ptr<TDocGridAdaptor> CreateAdaptor();
    virtual TReaderHelperClass GetReaderHelperClass();
    virtual std::unique_ptr<TSearchParams> CreateSearchParams();
    // Lets the user pick one master record to add; none here.
    virtual TBiRecord *SelectItemToAdd() { return nullptr; }
    virtual void OnAddItemFailed(TBiRecord *Rec) { Q_UNUSED(Rec); }
    virtual void CreateMnuNamesList();
    virtual void FreeMnuNamesList();
    virtual bool GetMnuItemData(int MnuId, QString &Caption, std::function<void()> &Handler);
    virtual void CreateMenuItems();
    // Opens the search window of master records; nothing here.
    virtual void DoSearchForItems(TSearchParams *Params) { Q_UNUSED(Params); }
    virtual void DoGotoItem(TCollectionDocChild *Line) { Q_UNUSED(Line); }
    virtual void DoItemTrans(TCollectionDocChild *Line) { Q_UNUSED(Line); }
    // Whether a line matches a search text; false here.
    virtual bool DoSearchGridItemRow(TCollectionDocChild *Line, const QString &Text)
    {
        Q_UNUSED(Line);
        Q_UNUSED(Text);
        return false;
    }
    virtual bool CanUseCol(int Field);
    virtual bool CanEditCol(int Field);
    virtual bool OnChekCol(int Field, int Kind);
    virtual void OnChildNotify(void *Sender, TDocCompAction Action);
    virtual void DisplayItemMoreInfo(int Index, TDocCompAction Action);
    virtual bool DoCopyGridCell(TCollectionDocChild *Line, int Col);
    virtual bool DoPastGridCell(TCollectionDocChild *Line, int Col);
    virtual int GetCodeFieldIndex() { return 1; }
    virtual int GetNameFieldIndex() { return 2; }
    virtual void AfterSearchAdd() {}
    virtual int SearchForDetItem(int Start, const QString &Text);
    virtual void GetColData(int Field, QString &Caption, Qt::LayoutDirection &BiDiMode, TVColumnAlignment &Alignment,
                            int &Width);

    // --- operations ---
    void SetDisplayFields(const std::vector<int> &Fields);
    void SetEditFields(const std::vector<int> &Fields);
    void SearchAddItem();
    void SearchAddItems();
    void SellectRow(int Row);
    void SellectAllRows();
    void ClearSelectedRows();
    void TogalAllRowSelection();
    void TogalRow(int Row);
    void ContinueSearch();
    void EditLastRow();
    void CreateMenu();
    // The column captions, the name column's reading direction and the row menu's entries
    // again in the document's language (done when the language changes with the grid open).
    void NameColumns();
    void FitGridCols();
    int FieldIndexToGridCol(int Field) const;
    // The line of a grid row (FGetGridItemIndex its index), none on a fixed row or past the
    // last line.
    TCollectionDocChild *GetGridItem(int Row);
    void MnuDeleteRowClick();
    void MnuGotoItemClick();
    void MnuItemTransClick();
    // Asks for a text and searches the lines for it.
    void SearchForCollectionItem();
    void SearchForCollectionItem(const QString &Text);
    void CreateAndAddItem();
    void FocusWorkGrid();
    bool AddObjToCollection(TBiRecord *Rec);
    TCollectionDocComponent *GetDocCollection() const;
    void SetAdapterWorkControl();
    bool CanFocusWorkGrid() const;
    // The grid shows FGridRowCount rows, and always one row more than there are lines, so
    // that every line can be seen and the empty row after the last line stays reachable.
    void UpdateGridRowCount();
    // Asks for the text to search the lines for; a hook so that tests and windows can
    // answer without a dialog. False when the user cancelled.
    std::function<bool(QString &Text)> OnAskSearchText;

protected:
    void SelectItemCallback(TBaseSearchResult *Item, bool &Accept);
    void SelectItemsCallback(TBaseSearchResult *Item, bool &Accept);
    void SearchAddItemToDoc(bool Several);
    void Beep();

    int FGridRowCount = 1000;
    int FCollectionId;
    QPointer<QMenu> FPopupMenu;
    QPointer<TCustomVStringGrid> FGrid;
    TCustomDoc *FDoc;
    std::vector<int> FMyFields;
    std::unique_ptr<TCacheListFreeGlobNames> FMnuNamesList;
    std::unique_ptr<TDocGridAdaptor> FDetAdaptor;
    std::unique_ptr<QObject> FLangWatch; // names the columns again at a language change
    TCheckColFunc FCheckColFunc;
    int LastSrchRowIdx = -1;
    QString LastSrchStr;
    int FLastRowColIdx = -1;
    int FGetGridItemIndex = -1;
    TCollectionDocChild *FSrcCopyItem = nullptr;
    int FSrcCopyCol = -1;
    std::unique_ptr<TSearchParams> FSearchParams;
    TDisplayMoreInfo FOnDisplayMoreInfo;
    TBaseModule *FListenModule = nullptr;
    bool FInitialized = false;
};
