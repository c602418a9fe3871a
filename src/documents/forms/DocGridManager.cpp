/*
 * Ties a document's collection of lines to a string grid for showing, editing, adding, removing,
 * copying and searching. Initialize builds the adaptor, the menu and the module listeners; then
 * SetDisplayFields lays out the columns, and SetEditFields, which accepts only displayed fields,
 * gives them editors. A reader helper supplies cell text and pictures, while TDocGridEditors takes
 * over the grid's events and passes them to column editors that change the current line. A grid
 * row minus FixedRows is the line index, and the row after the last line is where a new line
 * starts.
 */
#include "documents/forms/DocGridManager.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QStackedWidget>

#include "appcore/masterdata/BaseSearch.h"
#include "controls/AppMessage.h"
#include "controls/MultiColComboBox.h"
#include "controls/grid/VInplaceEdit.h"
#include "documents/BaseModule.h"
#include "documents/CacheLists.h"
#include "documents/CustomDoc.h"
#include "documents/CustomModule.h"
#include "documents/DocComponent.h"
#include "documents/DocHelper.h"
#include "foundation/SimpleStringList.h"
#include "foundation/ValueHelpers.h"

namespace {

// The cast is unchecked, so the editors that use this must be owned by a TDocGridEditors.
TDocGridEditors *gridEditorsOf(const TBaseDocColEditor *Editor)
{
    return Editor ? static_cast<TDocGridEditors *>(Editor->Owner()) : nullptr;
}

// The line a grid editor works on: the line of the grid's current row.
TCollectionDocChild *gridEditorLine(const TBaseDocColEditor *Editor)
{
    TDocGridEditors *eds = gridEditorsOf(Editor);
    return eds ? eds->RowObj() : nullptr;
}

// Answers an empty string when there is no helper or no text list; the caller then has to supply
// its own caption.
QString docGridGeneralText(const QString &Key)
{
    if (FDocHelper)
        if (TSimpleStringList *texts = FDocHelper->GetGeneralTexts())
            return texts->Values(Key);
    return QString();
}

} // namespace

bool CanFocusLineGrid(const QWidget *Grid)
{
    if (!Grid)
        return false;
    // A grid on a page that is not shown cannot take the focus.
    const QWidget *form = Grid->window();
    // QTabWidget keeps its pages in a QStackedWidget, so a page is recognised by its parent being
    // a stack whose own parent is a tab widget.
    for (const QWidget *w = Grid; w && w != form; w = w->parentWidget()) {
        const QWidget *page = w;
        const QWidget *parent = page->parentWidget();
        if (auto *stack = qobject_cast<const QStackedWidget *>(parent)) {
            if (qobject_cast<const QTabWidget *>(stack->parentWidget()) && stack->currentWidget() != page)
                return false;
            // The nearest stack ends the walk; a hidden ancestor further out still makes isVisible
            // answer false below.
            break;
        }
    }
    return Grid->isVisible() && Grid->isEnabled() && Grid->focusPolicy() != Qt::NoFocus;
}

// Keeps one empty row after the lines, with MinRows as the lower limit. With 1 fixed row and
// MinRows 20, 5 lines need 7 rows and get 20, while 25 lines get 27.
void KeepLineGridRows(TCustomVStringGrid *Grid, int Lines, int MinRows)
{
    if (!Grid)
        return;
    const int wanted = std::max(MinRows, Grid->FixedRows() + Lines + 1);
    if (Grid->RowCount() != wanted)
        Grid->SetRowCount(wanted);
}

// The grid offers a toggle, so a row that is already selected must be left alone or it would lose
// its selection.
void SelectGridRow(TCustomVStringGrid *Grid, int Row)
{
    if (Grid && !Grid->IsRowSelected(Row))
        Grid->TogalRowSelection(Row);
}

// Flips each line's row, so rows selected before become unselected. The empty row after the lines
// is not touched.
void ToggleLineRows(TCustomVStringGrid *Grid, int Lines)
{
    if (!Grid)
        return;
    for (int i = 0; i < Lines; ++i)
        Grid->TogalRowSelection(i + Grid->FixedRows());
}

// Tells whether a notice from the module matters to this collection. Every removal is accepted,
// whichever collection it comes from, because a removed line can no longer be found among the
// items.
bool NoticeConcernsLines(TCollectionDocComponent *Det, void *Comp, TDocCompAction Action)
{
    if (!Det)
        return false;
    if (Comp == static_cast<void *>(Det) || Action == dcaChildRemove)
        return true;
    // Addresses are compared as void pointers, so each line is first converted to TDocChild: the
    // same object may have another address when seen as another base class.
    for (int i = 0; i < Det->Count(); ++i)
        if (Comp == static_cast<void *>(static_cast<TDocChild *>(Det->Items(i))))
            return true;
    return false;
}

// ---------------------------------------------------------------- adaptor

std::unique_ptr<TDocGridAdaptor> TDocGridAdaptor::Make(TBaseDoc *Doc, const TDocColEditorsClass &EditorsClass,
                                                       const TDocDetReaderClass &ReaderClass)
{
    auto a = std::make_unique<TDocGridAdaptor>(Doc);
    a->Initialize(EditorsClass, ReaderClass);
    return a;
}

// The cast is unchecked: an editors class handed to Make must produce a TDocGridEditors.
TDocGridEditors *TDocGridAdaptor::Editor() const
{
    return static_cast<TDocGridEditors *>(TBaseDocDetAdaptor::Editor());
}

// ---------------------------------------------------------------- reader helper

TReaderGridHelper::TReaderGridHelper(TBaseDocDetReader *Reader, QWidget *Control)
    : TBaseReaderHelper(Reader, Control), FGrid(qobject_cast<TCustomVStringGrid *>(Control))
{
}

void TReaderGridHelper::SetControlEvents()
{
    // A control that is not a TCustomVStringGrid left FGrid null in the constructor; the helper
    // then stays inactive.
    if (!FGrid)
        return;
    FGrid->OnGetCellText = [this](QObject *, int ACol, int ARow, QString &Text) { GetCellText(ACol, ARow, Text); };
    FGrid->OnDrawCell = [this](QObject *, int ACol, int ARow, TVGridDrawState, QString &, PDrawCellAttribute Attr,
                               bool &CancelDraw) { DrawCell(ACol, ARow, Attr, CancelDraw); };
    FActive = true;
}

void TReaderGridHelper::RemoveControlEvents()
{
    // Both handlers capture this helper, so they have to be removed before it is destroyed.
    if (FGrid) {
        FGrid->OnGetCellText = nullptr;
        FGrid->OnDrawCell = nullptr;
    }
    FActive = false;
}

void TReaderGridHelper::GetCellText(int ACol, int ARow, QString &Text)
{
    Text.clear();
    if (!FGrid || !FDocDetReader || ARow < FGrid->FixedRows())
        return;
    const TVGridColumn *col = FGrid->Columns()->ItemByPos(ACol);
    if (!col)
        return;
    // A reader that throws gives an empty cell, and the exception does not travel up into the
    // grid's painting.
    try {
        FDocDetReader->GetTableText(col->FieldIndex(), ARow - FGrid->FixedRows(), Text);
    } catch (...) {
        Text.clear();
    }
}

// CancelDraw is set only after a picture has been drawn. A cell without a picture, or one whose
// reader throws, is therefore left to the grid's normal drawing.
void TReaderGridHelper::DrawCell(int ACol, int ARow, PDrawCellAttribute Attr, bool &CancelDraw)
{
    if (!FGrid || !FDocDetReader || !Attr || ARow < FGrid->FixedRows())
        return;
    const TVGridColumn *col = FGrid->Columns()->ItemByPos(ACol);
    if (!col)
        return;
    try {
        const QImage picture = FDocDetReader->GetTableBitmap(col->FieldIndex(), ARow - FGrid->FixedRows());
        if (picture.isNull())
            return;
        FGrid->DrawBitmap(Attr->Rect, QPixmap::fromImage(picture));
        CancelDraw = true;
    } catch (...) {
    }
}

// ---------------------------------------------------------------- editors

TDocGridEditors::TDocGridEditors(TBaseDoc *Doc) : TBaseDocColEditors(Doc) {}

TDocGridEditors::~TDocGridEditors()
{
    if (FGrid) {
        // These handlers capture this object. They are cleared before HideEditor, so that hiding
        // the editor cannot call back into an object that is being destroyed.
        FGrid->OnGetDataFromEditor = nullptr;
        FGrid->OnPutDataToEditor = nullptr;
        FGrid->OnValidateEditor = nullptr;
        FGrid->OnShowEditor = nullptr;
        FGrid->OnKeyUp = nullptr;
        FGrid->OnPerformTab = nullptr;
        FGrid->OntTabChangeLoc = nullptr;
        FGrid->OnRowChange = nullptr;
        FGrid->OnEditorKeyDown = nullptr;
        FGrid->OnEditorKeyUp = nullptr;
        FGrid->OnEditorKeyPress = nullptr;
        // The edit controls stay with the window; none may stay attached to the grid.
        FGrid->HideEditor();
        // Only controls that belong to these editors are detached; a column with a control from
        // elsewhere keeps it.
        for (int i = 0; i < FGrid->Columns()->Count(); ++i)
            if (GetItemByEditor(FGrid->Columns()->Items(i)->Editor()))
                FGrid->Columns()->Items(i)->SetEditor(nullptr);
    }
}

TCollectionDocComponent *TDocGridEditors::FDet() const
{
    return GetDocDet();
}

// With a manager the collection is looked up anew at each call, so it becomes null once the
// manager has lost its document. Without one the component given to the editors is used, if it is
// a collection.
TCollectionDocComponent *TDocGridEditors::GetDocDet() const
{
    if (FGridManager)
        return FGridManager->GetDocCollection();
    return dynamic_cast<TCollectionDocComponent *>(FDocComp);
}

int TDocGridEditors::FixedRows() const
{
    return FGrid ? FGrid->FixedRows() : 0;
}

// Null on a fixed row and on the empty row after the last line, so callers must test the result
// even when the grid has a current row.
TCollectionDocChild *TDocGridEditors::RowObj() const
{
    TCollectionDocComponent *det = GetDocDet();
    if (!det || !FGrid)
        return nullptr;
    const int line = LineOfRow(FGrid->CurrentRow());
    return line >= 0 && line < det->Count() ? det->Items(line) : nullptr;
}

// Gives the column index in the grid, or -1 when no column shows the field.
int TDocGridEditors::ColOfField(int Field) const
{
    if (FGridManager)
        return FGridManager->FieldIndexToGridCol(Field);
    if (!FGrid)
        return -1;
    for (int i = FGrid->FixedCols(); i < FGrid->Columns()->Count(); ++i)
        if (FGrid->Columns()->Items(i)->FieldIndex() == Field)
            return i;
    return -1;
}

// Only field 1 gets an editor class here; an empty function is the answer for the other fields.
TDocColEditorClass TDocGridEditors::GetEditorClass(int DbIndex)
{
    if (DbIndex == 1)
        return [](TBaseDocColEditors *o, int f, int c) { return std::make_unique<TGridCodeEditor>(o, f, c); };
    return {};
}

void TDocGridEditors::DoSetEditorHost(QWidget *Host)
{
    if (auto *grid = qobject_cast<TCustomVStringGrid *>(Host))
        SetGridEvents(grid);
}

// Puts the editor's control on the grid column. The destructor takes it off again, since the
// control may outlive these editors.
void TDocGridEditors::SetWorkControlColEditor(int Col, TBaseDocColEditor *Editor)
{
    if (!FGrid || !Editor || !FGrid->Columns()->IsValidCol(Col))
        return;
    if (QWidget *w = Editor->EditComp())
        FGrid->Columns()->Items(Col)->SetEditor(w);
}

bool TDocGridEditors::DoEditByCol(int Col)
{
    if (!FGrid || !FGrid->Columns()->IsValidCol(Col))
        return false;
    FGrid->SetCol(Col);
    if (!FGrid->hasFocus())
        FGrid->setFocus(Qt::OtherFocusReason);
    // The same as Enter on the cell: the editor opens when the cell may be edited.
    FGrid->ShowEditor();
    // The outcome is read from the in-place editor, because the ShowEditor handler may have
    // refused the cell, opened a dialog or moved the cursor on.
    QWidget *shown = FGrid->InplaceEdit() ? FGrid->InplaceEdit()->Editor() : nullptr;
    return shown && shown->isVisible();
}

void TDocGridEditors::SetGridEvents(TCustomVStringGrid *AGrid)
{
    FGrid = AGrid;
    if (!FGrid)
        return;
    // These three earlier handlers are kept and called from RowChange, KeyUp and ValidateEditor
    // after their own work. The other handlers set below simply replace what the grid had.
    FOldRowChange = FGrid->OnRowChange;
    FOldGridKeyUp = FGrid->OnKeyUp;
    FOldValidateEditor = FGrid->OnValidateEditor;
    FGrid->OnGetDataFromEditor = [this](QObject *, int ACol, int ARow) { GetDataFromEditor(ACol, ARow); };
    FGrid->OnPutDataToEditor = [this](QObject *, int ACol, int ARow) {
        // A value newly put in the editor starts with an unmoved caret, which FirstKeyReplacesCode
        // relies on.
        FCaretMoved = false;
        PutDataToEditor(ACol, ARow);
    };
    FGrid->OnValidateEditor = [this](QObject *, QWidget *Editor, int ACol, int ARow, bool &Done) {
        ValidateEditor(Editor, ACol, ARow, Done);
    };
    FGrid->OnShowEditor = [this](QObject *, int ACol, int ARow, bool &CanShow) { ShowEditor(ACol, ARow, CanShow); };
    FGrid->OnKeyUp = [this](QObject *, quint16 &Key, Qt::KeyboardModifiers Shift) { KeyUp(Key, Shift); };
    FGrid->OnPerformTab = [this](QObject *, int FromCol, bool &Cancel) { PerformTab(FromCol, Cancel); };
    FGrid->OntTabChangeLoc = [this](QObject *, int FromCol, int FromRow, int &ToCol, int &ToRow) {
        TabChangeLoc(FromCol, FromRow, ToCol, ToRow);
    };
    FGrid->OnRowChange = [this](QObject *, int From, int To) { RowChange(From, To); };
    // The keys of a names combo go to its search list.
    auto comboList = [this](QObject *Sender) -> TBiRecordComboSearchList * {
        // The dynamic cast gives null for the other kinds of editor, so the key handlers below
        // leave their keys alone.
        auto *e = dynamic_cast<TBiNamesComboEditor *>(GetItemByEditor(qobject_cast<QWidget *>(Sender)));
        return e ? e->ComboList() : nullptr;
    };
    FGrid->OnEditorKeyDown = [this, comboList](QObject *Sender, quint16 &Key, Qt::KeyboardModifiers) {
        if (Key == VK::Left || Key == VK::Right || Key == VK::Home || Key == VK::End)
            FCaretMoved = true;
        if (TBiRecordComboSearchList *l = comboList(Sender))
            l->ComboKeyDown();
    };
    FGrid->OnEditorKeyUp = [comboList](QObject *Sender, quint16 &Key, Qt::KeyboardModifiers) {
        if (TBiRecordComboSearchList *l = comboList(Sender))
            l->ComboKeyUp(VKToQtKey(Key));
    };
    // Characters without a key of their own (Arabic letters, the first character typed on
    // the grid) have no key up: the text is looked at once the combo has taken them.
    FGrid->OnEditorKeyPress = [this, comboList](QObject *Sender, QChar &Key) {
        FirstKeyReplacesCode(Sender, Key);
        TBiRecordComboSearchList *l = comboList(Sender);
        if (!l || !l->Control())
            return;
        l->ComboKeyDown();
        // The list is the timer's context object, so Qt drops the call if the list is destroyed
        // first. The control is tested again because the combo may have been detached in the
        // meantime.
        QTimer::singleShot(0, l, [l] {
            if (l->Control())
                l->ComboKeyUp(0);
        });
    };
}

// Selects the whole code just before the first typed character goes in, so that it replaces the
// old code. A cell showing 105 becomes 7 when 7 is typed, but after a Left key the 7 is inserted
// into 105. Control characters, other columns and an editor whose Typed() is already true are left
// alone.
void TDocGridEditors::FirstKeyReplacesCode(QObject *Editor, QChar Key)
{
    auto *e = qobject_cast<QLineEdit *>(Editor);
    if (!e || Key.unicode() < 0x20 || Key.unicode() == 0x7f || FCaretMoved || !FGrid)
        return;
    const TBaseDocColEditor *col = GetItemByEditor(e);
    if (!col || col->DbIndex() != GetCodeFieldIndex())
        return;
    if (TVInplaceEdit *in = FGrid->InplaceEdit(); !in || in->Typed())
        return;
    e->selectAll();
}

// What the grid gets from the editor is what the editor puts into the line, hence the opposite
// names. EventCol and EventRow are set before the call, and EventRow is a line index, not a grid
// row.
void TDocGridEditors::GetDataFromEditor(int ACol, int ARow)
{
    EventCol = ACol;
    EventRow = LineOfRow(ARow);
    if (TBaseDocColEditor *e = GetItemByCol(ACol))
        e->PutDataToWorkObject();
}

void TDocGridEditors::PutDataToEditor(int ACol, int ARow)
{
    Q_UNUSED(ARow);
    if (TBaseDocColEditor *e = GetItemByCol(ACol))
        e->GetDataFromWorkObject();
}

// The column's editor answers first; the earlier handler then receives the same Done and can
// overrule it. For a column without an editor, Done keeps the value the grid passed in.
void TDocGridEditors::ValidateEditor(QWidget *Editor, int ACol, int ARow, bool &Done)
{
    if (TBaseDocColEditor *e = GetItemByCol(ACol))
        Done = e->IsValidValue();
    if (FOldValidateEditor)
        FOldValidateEditor(FGrid, Editor, ACol, ARow, Done);
}

// Moves to the code cell of the next row, or stays in the current column when no code column is
// shown. The row is capped at the last one: with 7 rows, row 6 stays row 6.
void TDocGridEditors::GotoNextRowCodeCol()
{
    if (!FGrid)
        return;
    FGrid->InvalidateRow(FGrid->CurrentRow());
    int col = ColOfField(GetCodeFieldIndex());
    if (col < FGrid->FixedCols())
        col = FGrid->CurrentCol();
    const int row = std::min(FGrid->CurrentRow() + 1, FGrid->RowCount() - 1);
    FGrid->FocusCell(col, row, true);
}

// Field 1 is the code and field 2 the name unless a manager says otherwise.
int TDocGridEditors::GetCodeFieldIndex() const
{
    return FGridManager ? FGridManager->GetCodeFieldIndex() : 1;
}

int TDocGridEditors::GetNameFieldIndex() const
{
    return FGridManager ? FGridManager->GetNameFieldIndex() : 2;
}

// Answers whether the editor may open, and acts when it may not. CanShow starts as false, so a
// document or collection that cannot be changed refuses through the early return. After that the
// empty row may start a line, an editable cell opens, a dialog cell shows its dialog, and any
// other cell sends the cursor to the next row's code.
void TDocGridEditors::ShowEditor(int ACol, int ARow, bool &CanShow)
{
    CanShow = false;
    TCollectionDocComponent *det = GetDocDet();
    if (!Editable() || !FDoc || !FDoc->Updatable() || !det || !det->CanModify())
        return;
    const int line = LineOfRow(ARow);
    // A line index equal to the count is let through on purpose: it is the empty row handled
    // below.
    if (line < 0 || line > det->Count())
        return;
    const TVGridColumn *column = FGrid ? FGrid->Columns()->ItemByPos(ACol) : nullptr;
    const int field = column ? column->FieldIndex() : -1;
    if (line == det->Count()) {
        // The empty row after the last line: typing a code or a name there starts a line,
        // once the line before it has its master record.
        if (!CanAddNewRow(field))
            return;
        if (det->Count() > 0 && det->Items(det->Count() - 1)->ItemId() == 0)
            return;
        // The line has to exist before the editor opens, because the editors write to RowObj,
        // which is null on the empty row. The row count is then refreshed so that a new empty row
        // follows.
        CanShow = AddNewRow();
        if (CanShow && FGridManager)
            FGridManager->UpdateGridRowCount();
        return;
    }
    // CanEditField must run first: it also sets ColUseDialog, which is tested below when the cell
    // is refused.
    if (CanEditField(line, ACol) && CanShowEditorFor(line, field)) {
        CanShow = true;
        return;
    }
    if (ColUseDialog) {
        // The grid leaves editing mode, so that the dialog is not asked for again while
        // the cursor stays on the cell.
        if (FGrid)
            FGrid->HideEditor();
        if (TBaseDocColEditor *e = GetItemByCol(ACol))
            e->ShowEditDialog();
        return;
    }
    GotoNextRowCodeCol();
}

// Answers whether the cell can be edited in place and, as a side effect, sets ColUseDialog for
// that cell. Callers read ColUseDialog right after the call, since the next call resets it. A
// false answer with ColUseDialog set still means that the cell takes input, through a dialog.
bool TDocGridEditors::CanEditField(int Line, int Col)
{
    ColUseDialog = false;
    TCollectionDocComponent *det = GetDocDet();
    if (!det || Line < 0 || Line >= det->Count())
        return false;
    TBaseDocColEditor *e = GetItemByCol(Col);
    if (!e)
        return false;
    TCollectionDocChild *row = det->Items(Line);
    const int field = e->DbIndex();
    // A line without its item takes only fields up to the name: with the name at field 2, fields 1
    // and 2 pass and field 3 is refused.
    if (row->ItemId() == 0 && field > GetNameFieldIndex())
        return false;
    if (!row->CanEditField(field))
        return false;
    bool useDialog = false;
    const bool result = e->CanEditCol(useDialog);
    ColUseDialog = useDialog;
    return result;
}

// A new line can be started only from the first two fields, which identify its item.
bool TDocGridEditors::CanAddNewRow(int Field)
{
    return Field == 1 || Field == 2;
}

bool TDocGridEditors::AddNewRow()
{
    TCollectionDocComponent *det = GetDocDet();
    return det && det->AddItem() != nullptr;
}

bool TDocGridEditors::InsertRow(int Index)
{
    TCollectionDocComponent *det = GetDocDet();
    return det && det->Insert(Index) != nullptr;
}

bool TDocGridEditors::DeleteRow(int Index)
{
    TCollectionDocComponent *det = GetDocDet();
    // Ctrl+Delete and the menu both call this without testing the document, so the refusal for a
    // locked document or collection has to be here.
    if (!det || !det->CanModify() || !FDoc || !FDoc->Updatable())
        return false;
    return det->Remove(Index);
}

// Handles the Ctrl keys on the lines when a key is released: Delete removes, Insert inserts at the
// current line, and C and V copy and paste one cell. The row count is refreshed after a line comes
// or goes.
void TDocGridEditors::KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    if (FGrid && Shift.testFlag(Qt::ControlModifier)) {
        const int line = LineOfRow(FGrid->CurrentRow());
        // Null on the empty row after the lines, so that copy and paste do nothing there.
        TCollectionDocChild *row = RowObj();
        switch (Key) {
        case VK::Delete:
            if (line >= 0 && DeleteRow(line)) {
                if (FGridManager)
                    FGridManager->UpdateGridRowCount();
                FGrid->InvalidateGrid();
            }
            break;
        case 'C':
            if (row && FGridManager)
                FGridManager->DoCopyGridCell(row, FGrid->CurrentCol());
            break;
        case 'V':
            if (row && FGridManager) {
                FGridManager->DoPastGridCell(row, FGrid->CurrentCol());
                FGrid->InvalidateRow(FGrid->CurrentRow());
            }
            break;
        case VK::Insert:
            if (line >= 0 && InsertRow(line)) {
                if (FGridManager)
                    FGridManager->UpdateGridRowCount();
                FGrid->InvalidateGrid();
            }
            break;
        default:
            break;
        }
    }
    // The earlier handler is called for every key, including those already handled above.
    if (FOldGridKeyUp)
        FOldGridKeyUp(FGrid, Key, Shift);
}

// Searches the editors in their own order, after the one for Col, and also accepts cells filled
// through a dialog. Answers -1 when Col has no editor or no later editor takes input. ColUseDialog
// is left as set for the last column tried.
int TDocGridEditors::GetNextEditableCol(int Col, int Line)
{
    const int start = GetIndexOfCol(Col);
    if (start < 0)
        return -1;
    for (int i = start + 1; i < Count(); ++i) {
        TBaseDocColEditor *e = Items(i);
        if (CanEditField(Line, e->Col()) || ColUseDialog)
            return e->Col();
    }
    return -1;
}

void TDocGridEditors::PerformTab(int FromCol, bool &Cancel)
{
    // On the empty row there is no line to move along, so Cancel is left as it is and the grid is
    // not held back.
    if (!FGrid || !RowObj())
        return;
    const int line = LineOfRow(FGrid->CurrentRow());
    TBaseDocColEditor *e = GetItemByCol(FromCol);
    const TVGridColumn *column = FGrid->Columns()->Items(FromCol);
    const int field = e ? e->DbIndex() : (column ? column->FieldIndex() : -1);
    int target = -1;
    if (CanTabToNextCol(field)) {
        if (e) {
            // GetNextColForField has the first say; only a negative answer leads to the search for
            // the next column that takes input.
            target = GetNextColForField(e->DbIndex());
            if (target < 0)
                target = GetNextEditableCol(FromCol, line);
        } else {
            // A shown but not edited column: the next editor after it, if any.
            for (int i = 0; i < Count() && target < 0; ++i)
                if (Items(i)->Col() > FromCol && (CanEditField(line, Items(i)->Col()) || ColUseDialog))
                    target = Items(i)->Col();
        }
    }
    // The cursor is placed here in either case, so the grid must not make its own move as well.
    Cancel = true;
    // Column 0 is the fixed column, so neither it nor -1 is a target; the cursor then goes on to
    // the next row.
    if (target > 0) {
        FGrid->FocusCell(target, FGrid->CurrentRow(), true);
        return;
    }
    GotoNextRowCodeCol();
}

void TDocGridEditors::TabChangeLoc(int FromCol, int FromRow, int &ToCol, int &ToRow)
{
    // A cell that takes no input on this line (the item's name once the line has its item)
    // would drop what is typed there without a word: Tab goes on, in its direction, to the
    // next cell of the line that takes input, and stays where the grid put it when none does.
    TCollectionDocComponent *det = GetDocDet();
    // A Tab that changes the row, or does not change the column, keeps the cell the grid chose.
    if (!FGrid || !det || ToRow != FromRow || ToCol == FromCol)
        return;
    const int line = LineOfRow(ToRow);
    if (line < 0 || line >= det->Count())
        return;
    const bool forward = ToCol > FromCol;
    if (forward) {
        // Forward as Enter goes (past the name once the line has its item, in a line of items).
        const int next = GetNextEditableCol(FromCol, line);
        if (next > FromCol) {
            ToCol = next;
            return;
        }
    }
    const TVGridColumns *cols = FGrid->Columns();
    // Starts at the cell the grid chose and follows its tab order. From column 1 to 2, with 2
    // refused and 3 open, ToCol becomes 3.
    for (int col = ToCol; forward ? col > FromCol : col < FromCol;) {
        if (CanEditField(line, col) || ColUseDialog) {
            ToCol = col;
            return;
        }
        const int next = forward ? cols->GetNextTabCol(col) : cols->GetPrevTabCol(col);
        // A next column that is not further in the same direction means the tab order has ended or
        // wrapped. Without this test the loop might not end.
        if (forward ? next <= col : next >= col)
            return;
        col = next;
    }
}

// Keeps the editors and the collection on the same current line, then tells the earlier handler.
// The code and name editors also call it with the same row twice, so that the line's new item is
// taken up without a cursor move.
void TDocGridEditors::RowChange(int FromRow, int ToRow)
{
    SetCurrentRow(LineOfRow(ToRow));
    if (TCollectionDocComponent *det = GetDocDet())
        det->SetItemIndex(LineOfRow(ToRow));
    if (FOldRowChange)
        FOldRowChange(FGrid, FromRow, ToRow);
}

// ---------------------------------------------------------------- code editor

bool TGridCodeEditor::ValidateValue()
{
    const QString code = Value().toString().trimmed();
    if (code.isEmpty())
        return false;
    TCollectionDocChild *line = gridEditorLine(this);
    if (!line)
        return false;
    // Success is judged by the line itself: when ItemId is still 0 after the code is set, the
    // value is refused.
    line->SetItemCode(code);
    return line->ItemId() != 0;
}

void TGridCodeEditor::PutDataToWorkObject()
{
    // The line took its record while the value was validated; the row shows it now.
    if (TDocGridEditors *eds = gridEditorsOf(this); eds && eds->Grid()) {
        const int row = eds->Grid()->CurrentRow();
        eds->RowChange(row, row);
        eds->Grid()->InvalidateRow(row);
    }
}

void TGridCodeEditor::GetDataFromWorkObject()
{
    TCollectionDocChild *line = gridEditorLine(this);
    // On the empty row there is no line, and the editor starts with an empty code.
    SetValue(line ? line->ItemCode() : QString());
}

// ---------------------------------------------------------------- names combo

TBiRecordComboSearchList::TBiRecordComboSearchList(TBiNamesComboEditor *Editor)
    : TComboBoxSearch_ListGrid(nullptr, false), FEditor(Editor)
{
}

void TBiRecordComboSearchList::UseComboBox(QComboBox *AControl)
{
    TComboBoxSearch_ListGrid::UseComboBox(AControl);
}

// Compares the text with the last one seen and reports a change only when they differ, marked as
// typed by the user. Keys that leave the text alone, such as arrows, go straight to the base
// handling.
void TBiRecordComboSearchList::OnComboKeyUp(int Key)
{
    if (FControl && FControl->currentText() != FOldText) {
        FOldText = FControl->currentText();
        FUserTyping = true;
        OnComboChange();
    }
    TComboBoxSearch_List::OnComboKeyUp(Key);
}

void TBiRecordComboSearchList::DoSearch()
{
    // Old results are dropped first, so that an empty text gives an empty list and not the
    // previous matches.
    FFound.clear();
    const QString text = FControl ? FControl->currentText() : QString();
    if (!FEditor || text.isEmpty())
        return;
    FEditor->SearchRecords(FFound, text, FLang);
}

void TBiRecordComboSearchList::FillComboList()
{
    if (!FControl)
        return;
    // Clearing the combo also clears its edit text, so the typed text is saved here and put back
    // at the end. FFilling is set around these changes to mark them as made by the program.
    const QString typed = FControl->currentText();
    FFilling = true;
    FControl->clear();
    for (TBiRecord *r : std::as_const(FFound))
        AddComboRecord(FControl, r->AL(FLang), r);
    // QComboBox makes the first item added to an empty list current. Index -1 undoes that, so that
    // no record counts as chosen just because it matched.
    FControl->setCurrentIndex(-1);
    FControl->setEditText(typed);
    FFilling = false;
}

void TBiRecordComboSearchList::SendSearchResult()
{
    if (FEditor)
        FEditor->SetSrcData(FSelected);
}

TBiNamesComboEditor::~TBiNamesComboEditor()
{
    // The list is told to let go of the combo before the editor's members are destroyed.
    if (FComboList)
        FComboList->UseComboBox(nullptr);
}

QComboBox *TBiNamesComboEditor::CreateComboBox(QWidget *Parent)
{
    FCombo = new TCustomMultiColCombo(Parent);
    SetComboboxCols(FCombo);
    return FCombo;
}

// A column with a reading direction of its own decides: right to left searches Arabic names, left
// to right Latin ones. A column that follows the grid uses the document's language, and Arabic is
// used when there is no document.
TLangOption TBiNamesComboEditor::SearchLang() const
{
    TDocGridEditors *eds = Owner();
    if (eds && eds->Grid() && eds->Grid()->Columns()->IsValidCol(FCol)) {
        const TVGridColumn *c = eds->Grid()->Columns()->Items(FCol);
        if (!c->Options().contains(coParentBidiMode))
            return c->BiDiMode() == Qt::RightToLeft ? loArabic : loLatin;
    }
    return eds && eds->Doc() ? eds->Doc()->Lang() : loArabic;
}

std::unique_ptr<TBiRecordList> TBiNamesComboEditor::CreateSrchList()
{
    FComboList = std::make_unique<TBiRecordComboSearchList>(this);
    FComboList->SetLang(SearchLang());
    FComboList->UseComboBox(FEdit);
    // The search list is the completion: the combo's own inline completion would add
    // text the user did not type.
    if (FEdit)
        FEdit->setCompleter(nullptr);
    // Column 0 of the dropped-down list shows the record's code; the other shows its name in the
    // language being searched.
    if (FCombo)
        FCombo->OnGetColText = [this](int Index, int ACol) -> QString {
            TBiRecord *r = ComboRecord(FCombo, Index);
            if (!r)
                return QString();
            return ACol == 0 ? r->GetCode() : r->AL(FComboList ? FComboList->Lang() : loArabic);
        };
    // The search list above takes the place of the base's refreshed list.
    return nullptr;
}

void TBiNamesComboEditor::SearchRecords(QList<TBiRecord *> &Found, const QString &Text, TLangOption Lang)
{
    Found.clear();
    if (TBiRecordList *list = GetSearchList())
        list->Search(Found, Text, Lang, false);
}

void TBiNamesComboEditor::SetSrcData(TBiRecord *Rec)
{
    // A copy is kept, so the choice does not depend on how long the found record lives.
    SrcData = Rec ? Rec->Clone() : nullptr;
}

// ---------------------------------------------------------------- name editor

bool TGridNameEditor::ValidateValue()
{
    TCollectionDocChild *line = gridEditorLine(this);
    if (!line)
        return false;
    // The record current in the combo comes first, then the one chosen through the search, then
    // the editor's own value. A value that is not a number converts to 0 and is refused.
    QVariant v = SrcData ? QVariant(SrcData->GetId()) : Value();
    if (FEdit && FEdit->currentIndex() >= 0)
        if (TBiRecord *r = ComboRecord(FEdit, FEdit->currentIndex()))
            v = r->GetId();
    const quint32 id = v.toUInt();
    if (id == 0)
        return false;
    line->SetItemId(id);
    return line->ItemId() != 0;
}

void TGridNameEditor::PutDataToWorkObject()
{
    TCollectionDocChild *line = gridEditorLine(this);
    const quint32 id = Value().toUInt();
    // Validation has normally set this item already; the comparison avoids setting it a second
    // time.
    if (line && id != 0 && line->ItemId() != id)
        line->SetItemId(id);
    // The choice is dropped once used, or it would count as the choice for the next line edited.
    SrcData.reset();
    if (FEdit) {
        // Signals are blocked so that clearing the combo is not taken for a change of text or
        // selection.
        const QSignalBlocker block(FEdit);
        FEdit->clear();
    }
    if (TDocGridEditors *eds = gridEditorsOf(this); eds && eds->Grid()) {
        const int row = eds->Grid()->CurrentRow();
        eds->RowChange(row, row);
        eds->Grid()->InvalidateRow(row);
    }
}

void TGridNameEditor::GetDataFromWorkObject()
{
    TCollectionDocChild *line = gridEditorLine(this);
    SrcData.reset();
    if (FEdit) {
        const QSignalBlocker block(FEdit);
        FEdit->clear();
        FEdit->setEditText(line ? line->ItemName() : QString());
        // What is typed replaces the name, as in the other cells.
        if (QLineEdit *e = FEdit->lineEdit())
            e->selectAll();
    }
    // The value holds the item id while the combo shows the name, so a cell left without a change
    // validates to the same item. A line without an item gets an empty value, which validation
    // refuses.
    SetValue(line && line->ItemId() != 0 ? QVariant(line->ItemId()) : QVariant());
}

void TGridNameEditor::SetComboboxCols(TCustomMultiColCombo *ACombo)
{
    if (!ACombo)
        return;
    ACombo->SetColCount(2);
    // The widths match those GetColData gives to the code and name columns.
    ACombo->OnGetColWidth = [](int ACol) { return ACol == 0 ? 80 : 180; };
}

// ---------------------------------------------------------------- manager

namespace {
// Runs a call when the window tells the grid that the language changed.
class TGridLangWatch : public QObject
{
public:
    explicit TGridLangWatch(std::function<void()> OnChange) : FOnChange(std::move(OnChange)) {}
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        // The event type is tested before the cast, which is valid only for an AppMessageEvent.
        // The event itself is not swallowed: the base filter lets it go on to the grid.
        if (e->type() == AppMessageEvent::eventType() &&
            static_cast<AppMessageEvent *>(e)->msg() == AppMsg::LangChanged && FOnChange)
            FOnChange();
        return QObject::eventFilter(Watched, e);
    }

private:
    std::function<void()> FOnChange;
};
} // namespace

TDocGridManager::TDocGridManager(TCustomDoc *Doc, int CollectionId, TCustomVStringGrid *Grid)
    : FCollectionId(CollectionId), FGrid(Grid), FDoc(Doc)
{
}

TDocGridManager::~TDocGridManager()
{
    // The listeners capture this manager, so they are removed before anything else is taken down.
    // FListenModule is null when the document was freed first.
    if (FListenModule)
        FListenModule->NotifyListner().RemoveListner(this);
    FSearchParams.reset();
    FreeMnuNamesList();
    if (FDetAdaptor) {
        // The reader drops its helper, and with it the handlers on the grid, before the adaptor is
        // destroyed.
        if (TBaseDocDetReader *r = FDetAdaptor->Reader())
            r->UseHelper({});
        FDetAdaptor.reset();
    }
}

// Does its work once; later calls return at the flag. The names list is made before the menu
// because the menu captions are read from it.
void TDocGridManager::Initialize()
{
    if (FInitialized)
        return;
    FInitialized = true;
    FSearchParams = CreateSearchParams();
    CreateMnuNamesList();
    FDetAdaptor = CreateAdaptor();
    if (TDocGridEditors *eds = Editors()) {
        eds->SetGridManager(this);
        eds->SetDocComponent(GetDocCollection());
    }
    CreateMenu();
    if (FGrid) {
        // A cell typed and left by Tab, Shift+Tab, an arrow or a click keeps what was typed,
        // validated as Enter validates it (an account's code is looked up, a refused one keeps
        // the cell open with its message): a line never drops what its user typed.
        FGrid->SetKeepTypedOnLeave(true);
        FLangWatch = std::make_unique<TGridLangWatch>([this] { NameColumns(); });
        FGrid->installEventFilter(FLangWatch.get());
    }
    FListenModule = FDoc ? FDoc->Module() : nullptr;
    if (FListenModule) {
        // Line actions come from the lines themselves, the selection from the collection:
        // both are taken when they concern this collection.
        FListenModule->NotifyListner().Add(this, nullptr,
                                           [this](void *Comp, TDocCompAction Action) {
                                               if (NoticeConcernsLines(GetDocCollection(), Comp, Action))
                                                   OnChildNotify(Comp, Action);
                                           },
                                           TDocCompActions{dcaChildAdd, dcaChildRemove, dcaChildModify,
                                                           dcaChildSelected, dcaChildNotSelected});
        FListenModule->NotifyListner().Add(this, static_cast<TDoc *>(FDoc),
                                           [this](void *Comp, TDocCompAction Action) { OnChildNotify(Comp, Action); },
                                           TDocCompActions{dcaNew, dcaLoad, dcaModify});
        // A document that goes first leaves the grid with nothing to show.
        FListenModule->NotifyListner().Add(this, nullptr,
                                           [this](void *, TDocCompAction) {
                                               // With FDoc null, GetDocCollection answers null and
                                               // the grid falls back to its empty rows. With
                                               // FListenModule null, the destructor does not touch
                                               // the module.
                                               FDoc = nullptr;
                                               FListenModule = nullptr;
                                           },
                                           TDocCompActions{dcaFree});
    }
}

TDocGridEditors *TDocGridManager::Editors() const
{
    return FDetAdaptor ? FDetAdaptor->Editor() : nullptr;
}

std::unique_ptr<TDocGridAdaptor> TDocGridManager::CreateAdaptor()
{
    return TDocGridAdaptor::Make(FDoc, {});
}

TReaderHelperClass TDocGridManager::GetReaderHelperClass()
{
    return [](TBaseDocDetReader *Reader, QWidget *Control) {
        return std::make_unique<TReaderGridHelper>(Reader, Control);
    };
}

std::unique_ptr<TSearchParams> TDocGridManager::CreateSearchParams()
{
    return std::make_unique<TSearchParams>();
}

void TDocGridManager::CreateMnuNamesList()
{
    if (!FDoc || !FDoc->Module())
        return;
    try {
        FMnuNamesList = FDoc->Module()->CreatGlobNameList(12);
    } catch (...) {
        // Without the global names the menu entries take their default captions.
        FMnuNamesList.reset();
    }
}

void TDocGridManager::FreeMnuNamesList()
{
    FMnuNamesList.reset();
}

// Gives the caption and the action of a menu entry, or false for an id that has none. The caption
// may stay empty with a true answer, so callers need a fallback. The names are read in the
// document's language, or in Arabic without a document.
bool TDocGridManager::GetMnuItemData(int MnuId, QString &Caption, std::function<void()> &Handler)
{
    int nameId = 0;
    switch (MnuId) {
    case miDelete:
        nameId = 1;
        Handler = [this] { MnuDeleteRowClick(); };
        break;
    case miGoto:
        nameId = 2;
        Handler = [this] { MnuGotoItemClick(); };
        break;
    case miTrans:
        nameId = 5;
        Handler = [this] { MnuItemTransClick(); };
        break;
    default: return false;
    }
    Caption.clear();
    if (FMnuNamesList)
        if (TBiRecord *r = FMnuNamesList->ItemById(quint32(nameId)))
            Caption = r->AL(FDoc ? FDoc->Lang() : loArabic);
    return true;
}

void TDocGridManager::CreateMenuItems()
{
    for (int id = miDelete; id <= miMore4; ++id) {
        QString caption;
        std::function<void()> handler;
        if (!GetMnuItemData(id, caption, handler) || !handler)
            continue;
        if (caption.isEmpty())
            caption = QStringLiteral("Mnu<%1>").arg(id);
        QAction *a = FPopupMenu->addAction(caption);
        // The data is the entry's position in the menu, 0 for the first, because the action has
        // already been added when the size is read.
        a->setData(int(FPopupMenu->actions().size()) - 1);
        // The name carries the menu id, which NameColumns reads back to give the entry its caption
        // in another language.
        a->setObjectName(QStringLiteral("MnuGrid%1").arg(id));
        QObject::connect(a, &QAction::triggered, FPopupMenu, [handler] { handler(); });
    }
    FPopupMenu->addSeparator();
    QString cancel = docGridGeneralText(QStringLiteral("BtnCancel"));
    if (cancel.isEmpty())
        cancel = QStringLiteral("Cancel");
    // This entry has no action connected; choosing it just closes the menu.
    FPopupMenu->addAction(cancel);
}

void TDocGridManager::CreateMenu()
{
    // An existing menu is kept, so a second call does not add the entries again.
    if (!FGrid || FPopupMenu)
        return;
    // The menu belongs to the grid's window.
    FPopupMenu = new QMenu(FGrid->window());
    FPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    CreateMenuItems();
    // The menu is set on column 0, the fixed one. SetDisplayFields sets it there again after
    // changing the column count.
    if (FGrid->Columns()->Count() > 0)
        FGrid->Columns()->Items(0)->SetPopupMenu(FPopupMenu);
}

// Kind is 0 when the question is whether a field may be shown and 1 when it is whether it may be
// edited. Without a check function the answer is yes, and the document's own rule still applies.
bool TDocGridManager::OnChekCol(int Field, int Kind)
{
    return FCheckColFunc ? FCheckColFunc(Field, Kind) : true;
}

bool TDocGridManager::CanUseCol(int Field)
{
    return OnChekCol(Field, 0) && (!FDoc || FDoc->CanUseField(Field));
}

bool TDocGridManager::CanEditCol(int Field)
{
    return OnChekCol(Field, 1) && (!FDoc || FDoc->CanEditField(Field));
}

// A new or loaded document takes the focus to the grid, and a changed or selected line refreshes
// the extra information. The row count and the drawing are then brought up to date for every
// action.
void TDocGridManager::OnChildNotify(void *Sender, TDocCompAction Action)
{
    Q_UNUSED(Sender);
    switch (Action) {
    case dcaNew:
    case dcaLoad: FocusWorkGrid(); break;
    case dcaChildLoad:
    case dcaChildModify:
    case dcaChildSelected:
    case dcaChildNotSelected:
        if (TCollectionDocComponent *det = GetDocCollection())
            DisplayItemMoreInfo(det->ItemIndex(), Action);
        break;
    default: break;
    }
    // A failure while refreshing the grid is swallowed, so that it does not break the document
    // operation that sent the notice.
    try {
        UpdateGridRowCount();
        if (FGrid)
            FGrid->InvalidateGrid();
    } catch (...) {
    }
}

void TDocGridManager::UpdateGridRowCount()
{
    if (!FGrid)
        return;
    TCollectionDocComponent *det = GetDocCollection();
    KeepLineGridRows(FGrid, det ? det->Count() : 0, FGridRowCount);
}

void TDocGridManager::DisplayItemMoreInfo(int Index, TDocCompAction Action)
{
    if (FOnDisplayMoreInfo)
        FOnDisplayMoreInfo(Index, Action);
}

bool TDocGridManager::DoCopyGridCell(TCollectionDocChild *Line, int Col)
{
    // Only the line and the column are remembered, not the value. A later paste takes what the
    // line holds at that time.
    FSrcCopyItem = Line;
    FSrcCopyCol = Col;
    return true;
}

bool TDocGridManager::DoPastGridCell(TCollectionDocChild *Line, int Col)
{
    // Pasting works only within the column that was copied from.
    if (!Line || !FSrcCopyItem || Col != FSrcCopyCol)
        return false;
    // The copied line may have been removed since: then there is nothing to paste.
    TCollectionDocComponent *det = GetDocCollection();
    if (!det || det->IndexOf(FSrcCopyItem) < 0) {
        FSrcCopyItem = nullptr;
        return false;
    }
    try {
        return Line->CopyFromSrcByIndex(FSrcCopyItem, Col);
    } catch (...) {
        FSrcCopyItem = nullptr;
        return false;
    }
}

// Answers the first matching line at or after Start, or -1. It does not wrap round to the
// beginning.
int TDocGridManager::SearchForDetItem(int Start, const QString &Text)
{
    TCollectionDocComponent *det = GetDocCollection();
    if (!det || Start < 0)
        return -1;
    for (int i = Start; i < det->Count(); ++i)
        if (DoSearchGridItemRow(det->Items(i), Text))
            return i;
    return -1;
}

// Supplies the default look of a column. The caption is left empty here, and the callers then show
// Col. with the field number.
void TDocGridManager::GetColData(int Field, QString &Caption, Qt::LayoutDirection &BiDiMode,
                                 TVColumnAlignment &Alignment, int &Width)
{
    Caption.clear();
    Alignment = vcaCenter;
    if (Field == 1) {
        Width = 80;
        BiDiMode = Qt::LeftToRight;
    } else if (Field == 2) {
        Width = 180;
        BiDiMode = Lang2Bidi[FDoc && FDoc->Lang() == loLatin ? 1 : 0];
    } else {
        Width = 60;
        BiDiMode = FGrid ? FGrid->BiDiMode() : Qt::LeftToRight;
    }
}

// Keeps the fields that may be shown and gives field i of the list column i + 1, as column 0 is
// the fixed one. For fields 1, 2 and 5 with 5 refused, the grid gets three columns: the fixed one,
// 1 and 2.
void TDocGridManager::SetDisplayFields(const std::vector<int> &Fields)
{
    FMyFields.clear();
    for (int f : Fields)
        if (CanUseCol(f))
            FMyFields.push_back(f);
    if (!FGrid)
        return;
    FGrid->SetColCount(int(FMyFields.size()) + 1);
    if (FGrid->FixedCols() != 1)
        FGrid->SetFixedCols(1);
    for (size_t i = 0; i < FMyFields.size(); ++i) {
        const int f = FMyFields[i];
        TVGridColumn *col = FGrid->Columns()->Items(int(i) + 1);
        QString caption;
        Qt::LayoutDirection bidi = FGrid->BiDiMode();
        TVColumnAlignment align = vcaCenter;
        int width = 60;
        GetColData(f, caption, bidi, align, width);
        if (caption.isEmpty())
            caption = QStringLiteral("Col.%1").arg(f);
        // Tab stops are off for all the columns at first; SetEditFields turns them on for those
        // that can be edited, so it must be called after this.
        col->SetTabStop(false);
        col->SetVisible(true);
        col->SetPosition(int(i) + 1);
        col->SetFieldIndex(f);
        col->SetWidth(width);
        col->SetCaption(caption);
        col->SetAlignment(align);
        // Other fields follow the grid's own reading direction.
        if (f == 1 || f == 2)
            col->SetBiDiMode(bidi);
    }
    if (FGrid->Columns()->Count() > 0) {
        FGrid->Columns()->Items(0)->SetPosition(0);
        FGrid->Columns()->Items(0)->SetFieldIndex(0);
        if (FPopupMenu)
            FGrid->Columns()->Items(0)->SetPopupMenu(FPopupMenu);
    }
    // The adaptor is connected only now, when the columns have their field indexes. The widths are
    // fitted last, as the loop above has just set them to their defaults.
    SetAdapterWorkControl();
    FitGridCols();
}

// Renews the captions and reading directions after a change of language. The widths are not
// applied, so that columns keep the size they have now.
void TDocGridManager::NameColumns()
{
    if (!FGrid)
        return;
    for (size_t i = 0; i < FMyFields.size(); ++i) {
        const int c = int(i) + 1;
        if (c >= FGrid->Columns()->Count())
            break;
        const int f = FMyFields[i];
        TVGridColumn *col = FGrid->Columns()->Items(c);
        QString caption;
        Qt::LayoutDirection bidi = FGrid->BiDiMode();
        TVColumnAlignment align = vcaCenter;
        int width = col->Width();
        GetColData(f, caption, bidi, align, width);
        col->SetCaption(caption.isEmpty() ? QStringLiteral("Col.%1").arg(f) : caption);
        if (f == 1 || f == 2)
            col->SetBiDiMode(bidi);
    }
    if (FPopupMenu)
        for (QAction *a : FPopupMenu->actions()) {
            bool ok = false;
            // Skips the 7 letters of the prefix: MnuGrid3 gives 3. The separator and the cancel
            // entry have no such name and keep their text.
            const int id = a->objectName().startsWith(QLatin1String("MnuGrid")) ? a->objectName().mid(7).toInt(&ok) : 0;
            QString caption;
            std::function<void()> handler;
            if (ok && GetMnuItemData(id, caption, handler) && !caption.isEmpty())
                a->setText(caption);
        }
    FGrid->update();
}

// Makes displayed fields editable. Fields that are refused or not displayed are skipped, and cols
// and fields grow together, so that the same position in both means the same editor.
void TDocGridManager::SetEditFields(const std::vector<int> &Fields)
{
    std::vector<int> cols;
    std::vector<int> fields;
    for (int f : Fields) {
        if (!CanEditCol(f))
            continue;
        if (std::find(FMyFields.begin(), FMyFields.end(), f) == FMyFields.end())
            continue;
        const int c = FieldIndexToGridCol(f);
        // Without a grid the column is -1, so the grid is used below only when there is one.
        if (c < 0)
            continue;
        FGrid->Columns()->Items(c)->SetTabStop(true);
        cols.push_back(c);
        fields.push_back(f);
    }
    // Editing and tabs are switched on only when at least one column can be edited.
    if (FGrid && !cols.empty()) {
        TVGridOptions o = FGrid->Options();
        o = Include(o, vgoEditing);
        o = Include(o, vgoTabs);
        FGrid->SetOptions(o);
    }
    if (FDetAdaptor)
        FDetAdaptor->SetFields(cols, fields);
}

void TDocGridManager::SetAdapterWorkControl()
{
    if (!FDetAdaptor)
        return;
    FDetAdaptor->SetWorkControl(FGrid);
    if (TBaseDocDetReader *r = FDetAdaptor->Reader())
        r->UseHelper(GetReaderHelperClass());
    UpdateGridRowCount();
}

// Scales the visible columns in proportion so that they fill the width beside column 0. Widths of
// 80, 180 and 60 count as 323, with 1 added for each column; with 646 of room they become 160, 360
// and 120. Division rounds down, so the columns do not go over the room.
void TDocGridManager::FitGridCols()
{
    if (!FGrid)
        return;
    TVGridColumns *cols = FGrid->Columns();
    qint64 sum = 0;
    for (int i = 1; i < cols->Count(); ++i)
        if (cols->Items(i)->Visible())
            sum += cols->Items(i)->Width() + 1;
    if (sum <= 0)
        return;
    // The client width: the viewport once the grid is laid out, its inside before that.
    const int client = FGrid->isVisible() ? FGrid->viewport()->width() : FGrid->contentsRect().width();
    const int room = client - (cols->Count() > 0 ? cols->Items(0)->Width() : 0);
    if (room <= 0)
        return;
    for (int i = 1; i < cols->Count(); ++i)
        if (cols->Items(i)->Visible())
            cols->Items(i)->SetWidth(int(qint64(cols->Items(i)->Width()) * room / sum));
}

// The search starts at column 1, because column 0 is the fixed column and carries field index 0.
int TDocGridManager::FieldIndexToGridCol(int Field) const
{
    if (!FGrid)
        return -1;
    for (int i = 1; i < FGrid->Columns()->Count(); ++i)
        if (FGrid->Columns()->Items(i)->FieldIndex() == Field)
            return i;
    return -1;
}

TCollectionDocChild *TDocGridManager::GetGridItem(int Row)
{
    // Records the line index found, or -1 when the row holds no line, so that callers can read it
    // after the call.
    FGetGridItemIndex = -1;
    TCollectionDocComponent *det = GetDocCollection();
    if (!det || !FGrid)
        return nullptr;
    const int line = Row - FGrid->FixedRows();
    if (line < 0 || line >= det->Count())
        return nullptr;
    FGetGridItemIndex = line;
    return det->Items(line);
}

void TDocGridManager::MnuDeleteRowClick()
{
    if (!FGrid || FGrid->CurrentRow() < FGrid->FixedRows())
        return;
    // DeleteRow makes its own checks; without editors the same ones are made here. A collection
    // that is not null also means that FDoc is set.
    if (TDocGridEditors *eds = Editors())
        eds->DeleteRow(FGrid->CurrentRow() - FGrid->FixedRows());
    else if (TCollectionDocComponent *det = GetDocCollection(); det && det->CanModify() && FDoc->Updatable())
        det->Remove(FGrid->CurrentRow() - FGrid->FixedRows());
    UpdateGridRowCount();
    FGrid->InvalidateGrid();
}

void TDocGridManager::MnuGotoItemClick()
{
    if (FGrid)
        if (TCollectionDocChild *line = GetGridItem(FGrid->CurrentRow()))
            DoGotoItem(line);
}

void TDocGridManager::MnuItemTransClick()
{
    if (FGrid)
        if (TCollectionDocChild *line = GetGridItem(FGrid->CurrentRow()))
            DoItemTrans(line);
}

void TDocGridManager::Beep()
{
    QApplication::beep();
}

void TDocGridManager::SearchForCollectionItem()
{
    QString text;
    bool ok = false;
    // A handler set here replaces the input dialog; its answer is treated like the dialog's OK.
    if (OnAskSearchText) {
        ok = OnAskSearchText(text);
    } else {
        text = QInputDialog::getText(FGrid ? FGrid->window() : nullptr, QApplication::applicationDisplayName(),
                                     QString(), QLineEdit::Normal, QString(), &ok);
    }
    if (ok)
        SearchForCollectionItem(text);
}

void TDocGridManager::SearchForCollectionItem(const QString &Text)
{
    // The remembered text is cleared first and set again only after a match, so a failed search
    // leaves nothing for ContinueSearch.
    LastSrchStr.clear();
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return;
    LastSrchRowIdx = SearchForDetItem(0, text);
    if (LastSrchRowIdx < 0) {
        Beep();
        return;
    }
    LastSrchStr = text;
    if (FGrid) {
        const int row = LastSrchRowIdx + FGrid->FixedRows();
        // The grid must have the row before the cursor can go there. The column stays where it
        // was, unless it was a fixed one.
        UpdateGridRowCount();
        FGrid->FocusCell(std::max(FGrid->CurrentCol(), FGrid->FixedCols()), row, true);
        SellectRow(row);
    }
}

void TDocGridManager::ContinueSearch()
{
    if (LastSrchStr.isEmpty() || LastSrchRowIdx < 0)
        return;
    // Goes on from the line after the last match. A miss stores -1, which makes the following
    // calls return at the guard above until a new search succeeds.
    LastSrchRowIdx = SearchForDetItem(LastSrchRowIdx + 1, LastSrchStr);
    if (LastSrchRowIdx < 0) {
        Beep();
        return;
    }
    if (FGrid) {
        const int row = LastSrchRowIdx + FGrid->FixedRows();
        FGrid->FocusCell(std::max(FGrid->CurrentCol(), FGrid->FixedCols()), row, true);
        SellectRow(row);
    }
}

void TDocGridManager::SellectRow(int Row)
{
    SelectGridRow(FGrid, Row);
}

void TDocGridManager::SellectAllRows()
{
    // The selection is cleared first, because the toggle that follows would unselect the rows
    // already selected.
    ClearSelectedRows();
    TogalAllRowSelection();
}

void TDocGridManager::ClearSelectedRows()
{
    if (FGrid)
        FGrid->ClearSelectedRows();
}

void TDocGridManager::TogalAllRowSelection()
{
    TCollectionDocComponent *det = GetDocCollection();
    ToggleLineRows(FGrid, det ? det->Count() : 0);
}

void TDocGridManager::TogalRow(int Row)
{
    if (FGrid)
        FGrid->TogalRowSelection(Row);
}

void TDocGridManager::SelectItemCallback(TBaseSearchResult *Item, bool &Accept)
{
    AddObjToCollection(Item);
    Accept = false; // one record: the search stops
}

void TDocGridManager::SelectItemsCallback(TBaseSearchResult *Item, bool &Accept)
{
    AddObjToCollection(Item);
    Accept = true; // several records: the search goes on
}

void TDocGridManager::SearchAddItemToDoc(bool Several)
{
    TCollectionDocComponent *det = GetDocCollection();
    if (!det || !FSearchParams)
        return;
    // This is the line that gets the cursor after the search. With 3 lines it is 3, the first one
    // added, but 2 when the last line still has no item.
    int n = det->Count();
    if (n > 0 && det->Items(n - 1)->ItemId() == 0)
        --n;
    // An open editor is closed before the search changes the lines it works on.
    if (FGrid && FGrid->EditorMode())
        FGrid->HideEditor();
    const int before = det->Count();
    if (Several) {
        FSearchParams->CallBack = [this](TBaseSearchResult *Item, bool &Accept) { SelectItemsCallback(Item, Accept); };
        FSearchParams->AllowSelection = true;
    } else {
        FSearchParams->CallBack = [this](TBaseSearchResult *Item, bool &Accept) { SelectItemCallback(Item, Accept); };
        FSearchParams->AllowSelection = false;
    }
    DoSearchForItems(FSearchParams.get());
    // The cursor moves and AfterSearchAdd runs only when the number of lines has changed, so a
    // cancelled search leaves the grid as it was.
    if (det->Count() != before) {
        if (FGrid) {
            UpdateGridRowCount();
            FGrid->FocusCell(std::max(FGrid->CurrentCol(), FGrid->FixedCols()), n + FGrid->FixedRows(), true);
        }
        AfterSearchAdd();
    }
}

void TDocGridManager::SearchAddItem()
{
    SearchAddItemToDoc(false);
}

void TDocGridManager::SearchAddItems()
{
    SearchAddItemToDoc(true);
}

// Adds a line for the record and puts the cursor on it. The line is loaded from the record itself,
// then by its id when that gave no item. If both fail, the line is removed again, so that no empty
// line is left behind.
bool TDocGridManager::AddObjToCollection(TBiRecord *Rec)
{
    TCollectionDocComponent *det = GetDocCollection();
    if (!det || !Rec)
        return false;
    TCollectionDocChild *row = det->AddItem();
    if (row) {
        row->LoadByObj(Rec);
        if (row->ItemId() == 0)
            row->LoadById(Rec->GetId());
        if (row->ItemId() == 0) {
            det->Remove(row);
            row = nullptr;
        } else {
            det->SetItemIndex(det->Count() - 1);
        }
    }
    if (!row) {
        OnAddItemFailed(Rec);
        return false;
    }
    if (FGrid) {
        UpdateGridRowCount();
        const int newRow = det->Count() - 1 + FGrid->FixedRows();
        FGrid->FocusCell(std::max(FGrid->CurrentCol(), FGrid->FixedCols()), newRow, true);
        if (TDocGridEditors *eds = Editors()) {
            // From the name, the cursor goes on to the next column of the new line that takes
            // input. An answer of 2 or less, including -1 for none, leaves the column as it is.
            const int next = eds->GetNextEditableCol(FieldIndexToGridCol(GetNameFieldIndex()), det->Count() - 1);
            if (next > 2)
                FGrid->SetCol(next);
        }
        FGrid->InvalidateGrid();
    }
    return true;
}

void TDocGridManager::CreateAndAddItem()
{
    TBiRecord *rec = SelectItemToAdd();
    if (rec && AddObjToCollection(rec) && FGrid) {
        // As if Tab was pressed: on to the next column to fill.
        quint16 key = VK::Tab;
        FGrid->KeyDown(key, Qt::NoModifier);
    }
}

// Looks through the document's components at each call, so no pointer to the collection is kept
// that could outlive it. The first component with the id decides; if it is not a collection, the
// answer is null.
TCollectionDocComponent *TDocGridManager::GetDocCollection() const
{
    if (!FDoc)
        return nullptr;
    for (int i = 0; i < FDoc->ComponentCount(); ++i)
        if (FDoc->Component(i)->GetComponentId() == FCollectionId)
            return dynamic_cast<TCollectionDocComponent *>(FDoc->Component(i));
    return nullptr;
}

bool TDocGridManager::CanFocusWorkGrid() const
{
    return CanFocusLineGrid(FGrid);
}

void TDocGridManager::FocusWorkGrid()
{
    if (!FGrid)
        return;
    if (!CanFocusWorkGrid())
        return;
    try {
        FGrid->setFocus(Qt::OtherFocusReason);
        // Lines may have been loaded since the last refresh, so the rows are counted before the
        // cursor is placed.
        UpdateGridRowCount();
        const int col = FieldIndexToGridCol(GetCodeFieldIndex());
        // The cursor goes to the first line, in the code column when it is shown and otherwise in
        // the current column outside the fixed ones.
        if (FGrid->RowCount() > FGrid->FixedRows())
            FGrid->FocusCell(col > 0 ? col : std::max(FGrid->CurrentCol(), FGrid->FixedCols()), FGrid->FixedRows(),
                             true);
    } catch (...) {
    }
}

void TDocGridManager::EditLastRow()
{
    // A negative FLastRowColIdx turns this off. It is a field index, not a grid column, as
    // DoEditByFieldIndex expects. CanFocusWorkGrid also answers false without a grid, so FGrid can
    // be used below.
    if (FLastRowColIdx < 0 || !CanFocusWorkGrid())
        return;
    FGrid->setFocus(Qt::OtherFocusReason);
    TCollectionDocComponent *det = GetDocCollection();
    if (!det || det->Count() == 0)
        return;
    UpdateGridRowCount();
    FGrid->FocusCell(std::max(FGrid->CurrentCol(), FGrid->FixedCols()), det->Count() - 1 + FGrid->FixedRows(), true);
    if (TDocGridEditors *eds = Editors())
        eds->DoEditByFieldIndex(FLastRowColIdx);
}
