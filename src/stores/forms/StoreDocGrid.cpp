/*
 * Runs the item grid of a stock document: it maps document fields to columns, fits their widths,
 * follows the document's notices with row counts and repaints, and offers the row menu, the line
 * searches and the adding of items. TItemsGridManagerSimple settles how a column looks, and
 * TItemsGridManager adds the document, which it reaches through the module. Line i of the document
 * sits in grid row i plus the fixed rows, and column 0 holds the row number. SetDisplayFields has
 * to run before SetEditFields, because the editable fields are looked up among the columns already
 * made. TStoreModuleGrid supplies the adaptor whose editor and reader the manager uses.
 */
#include "stores/forms/StoreDocGrid.h"

#include <QFontMetrics>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "controls/AppMessage.h"
#include "controls/MsgBox.h"
#include "controls/VirtualKeys.h"
#include "documents/CacheLists.h"
#include "documents/DocHelper.h"
#include "documents/attach/Attachments.h"
#include "foundation/BiRecords.h"
#include "foundation/VarRec.h"
#include "stores/StoreConsts.h"
#include "stores/docs/StoreDetItem.h"
#include "stores/docs/StoreDoc.h"
#include "stores/docs/StoreDocDetImages.h"
#include "stores/docs/StoreDocDetails.h"
#include "stores/docs/StoreDocReader.h"
#include "stores/forms/StoreDocGridEditors.h"
#include "appcore/forms/BaseForm.h"

// The order here is the column order from left to right; SetDisplayFields drops the fields the
// document does not use.
const std::vector<int> FldsDisplay = {2, 3, 5, 13, 14, 45, 23, 4, 15, 6, 7, 33, 47};
// The same fields without 7 and 47, which are shown but not offered for typing. An id that is not
// displayed has no column and would be skipped.
const std::vector<int> FldsEdit = {2, 3, 5, 13, 14, 45, 23, 4, 15, 6, 33};

namespace {

// a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c)
{
    // A zero divisor gives -1 instead of a division fault, so a caller that could pass zero must
    // tell that apart from a real -1.
    if (c == 0)
        return -1;
    // The product is taken in 64 bits because two ints can overflow 32. Adding half the divisor
    // before dividing does the rounding: 5 * 1 / 2 gives (10 + 2) / 4 = 3, and -5 * 1 / 2 gives
    // -3, since the sign is put back last.
    const qint64 p = qint64(a) * b;
    const qint64 q = (2 * std::llabs(p) + std::llabs(c)) / (2 * std::llabs(c));
    return int((p < 0) != (c < 0) ? -q : q);
}

QString applicationTitle()
{
    const QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QApplication::applicationName() : t;
}

// Empty without a document helper or its text list, so a caller needs a wording of its own to fall
// back on, as CreateMenu has for its cancel entry.
QString generalText(const QString &Key)
{
    if (FDocHelper)
        if (TSimpleStringList *texts = FDocHelper->GetGeneralTexts())
            return texts->Values(Key);
    return QString();
}

} // namespace

// ---------------------------------------------------------------- column looks

namespace {
// Runs a call when the window tells the item grid that the language changed.
class TItemGridLangWatch : public QObject
{
public:
    // Only observes: the result comes from QObject::eventFilter, which does not consume the event,
    // so the grid still receives the language message after the call has run.
    explicit TItemGridLangWatch(std::function<void()> OnChange) : FOnChange(std::move(OnChange)) {}
    bool eventFilter(QObject *Watched, QEvent *e) override
    {
        // The type is tested first because the cast to AppMessageEvent is valid for that event
        // type alone.
        if (e->type() == AppMessageEvent::eventType() &&
            static_cast<AppMessageEvent *>(e)->msg() == AppMsg::LangChanged && FOnChange)
            FOnChange();
        return QObject::eventFilter(Watched, e);
    }

private:
    std::function<void()> FOnChange;
};
} // namespace

// The filter calls back into this manager. It is released with the manager, and Qt stops sending
// events to a destroyed filter, so the grid may outlive the manager.
TItemsGridManagerSimple::TItemsGridManagerSimple(TCustomVStringGrid *Grid) : FGrid(Grid)
{
    if (FGrid) {
        FLangWatch = std::make_unique<TItemGridLangWatch>([this] { NameColumns(); });
        FGrid->installEventFilter(FLangWatch.get());
    }
}

// Redoes what depends on the language, the captions and the reading direction, and leaves fields
// and widths as they are. Column 0 gets a caption but no direction, as in SetDisplayFields.
void TItemsGridManagerSimple::NameColumns()
{
    if (!FGrid)
        return;
    TVGridColumns *cols = FGrid->Columns();
    for (int i = 0; i < cols->Count(); ++i) {
        TVGridColumn *c = cols->Items(i);
        c->SetCaption(GetColCaption(c->FieldIndex()));
        if (i > 0)
            if (const std::optional<Qt::LayoutDirection> dir = GetColBidiMode(c->FieldIndex()))
                c->SetBiDiMode(*dir);
    }
    FGrid->update();
}

TItemsGridManagerSimple::~TItemsGridManagerSimple() = default;

TLangOption TItemsGridManagerSimple::GetLang() const
{
    // The language of the window the grid is on, else the program's.
    if (auto *f = FGrid ? qobject_cast<TSimpleBaseForm *>(FGrid->window()) : nullptr)
        return f->Lang();
    return WorkLang;
}

// Tries three sources in turn. Fields 8 to 12 first ask the trade property hook for property 1 to
// 5 (field 10 asks for 3); an empty answer falls through to cached list 206, and a field without a
// text there ends up as its key.
QString TItemsGridManagerSimple::GetColCaption(int FieldIndex)
{
    if (FieldIndex >= 8 && FieldIndex <= 12 && StoreHooks::FTradePropColumn)
        if (const QString trade = StoreHooks::FTradePropColumn(FieldIndex - 7, GetLang()); !trade.isEmpty())
            return trade;
    TCacheList *names = nullptr;
    // A list that cannot be fetched must not stop the grid from being built; the caption then
    // falls back to the key.
    try {
        names = CacheManager().GetListByKey(206);
    } catch (const std::exception &) {
        names = nullptr;
    }
    if (names) {
        names->EnsureLoaded();
        if (TBiRecord *r = names->GetItemById(quint32(FieldIndex)); r && !r->AL(GetLang()).isEmpty())
            return r->AL(GetLang());
    }
    // A visible key such as GridItems.13 keeps the column usable and shows which text is absent.
    return QStringLiteral("GridItems.%1").arg(uint(FieldIndex));
}

// These are starting widths. FitGridCols later treats them as proportions, so a 180 column gets
// three times the share of a 60 one unless a caption needs more room.
int TItemsGridManagerSimple::GetColWidth(int FieldIndex)
{
    switch (FieldIndex) {
    case sgfCode: return 80;
    case sgfName:
    case sgfSerials:
    case sgfOtherName: return 180;
    default: return 60;
    }
}

// The fields aligned with vcaBidi are the ones GetColBidiMode gives a direction, so the two lists
// have to be changed together.
TVColumnAlignment TItemsGridManagerSimple::GetColAlignment(int FieldIndex)
{
    switch (FieldIndex) {
    case sgfPrice:
    case sgfNetValue:
    case sgfDisc1:
    case 26:
    case 28:
    case 29:
    case 30:
    case 31: return vcaRightJustify;
    case sgfName:
    case sgfSpecifications:
    case sgfNotes: return vcaBidi;
    case sgfOtherName: return vcaBidiX;
    default: return vcaCenter;
    }
}

// No value means the column keeps the direction it has; callers set one only when a value comes
// back.
std::optional<Qt::LayoutDirection> TItemsGridManagerSimple::GetColBidiMode(int FieldIndex)
{
    if (FieldIndex == sgfName || FieldIndex == sgfSpecifications || FieldIndex == sgfNotes)
        return GetLang() == loArabic ? Qt::RightToLeft : Qt::LeftToRight;
    return std::nullopt;
}

// ---------------------------------------------------------------- the manager

TItemsGridManager::TItemsGridManager(TStoreModule *Module, TCustomVStringGrid *Grid)
    : TItemsGridManagerSimple(Grid), FModule(Module)
{
}

TItemsGridManager::~TItemsGridManager()
{
    // The registered callbacks capture this manager, so they have to go before it does. An
    // exception leaving a destructor would end the program, hence the catch for everything.
    try {
        if (FModule)
            FModule->NotifyListner().RemoveListner(this);
    } catch (...) {
    }
    if (FGrid) {
        FGrid->OnMouseMove = FGridMouseMove;
        if (FInitialized)
            FGrid->OnResize = FGridResize;
    }
    FMyFields.clear();
}

// Works once. A second run would save the manager's own handlers as the previous ones, and they
// would then call themselves without end.
void TItemsGridManager::Initialize()
{
    if (FInitialized)
        return;
    FInitialized = true;
    if (FGrid) {
        // The handler found on the grid is kept and called after the manager's own, so the
        // window's mouse handling goes on working; the destructor puts it back.
        FGridMouseMove = FGrid->OnMouseMove;
        FGrid->OnMouseMove = [this](QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y) {
            OnGridMouseMove(Shift, X, Y);
            if (FGridMouseMove)
                FGridMouseMove(Sender, Shift, X, Y);
        };
        // Columns are fitted first, so the handler that was there before sees the new widths.
        FGridResize = FGrid->OnResize;
        FGrid->OnResize = [this](QObject *Sender) {
            FitGridCols();
            if (FGridResize)
                FGridResize(Sender);
        };
    }
    // Made before the module is checked: a grid without a module still gets its menu, with numbers
    // for names.
    CreateMenu();
    if (!FModule)
        return;
    // Registered without a particular component, so each notice is first tested against this
    // document's lines before it may touch the grid.
    FModule->NotifyListner().Add(
        this, nullptr,
        [this](void *Comp, TDocCompAction Action) {
            if (NoticeConcernsLines(Lines(), Comp, Action))
                OnChildNotify(Comp, Action);
        },
        TDocCompActions{dcaChildAdd, dcaChildRemove, dcaChildModify, dcaChildSelected, dcaChildNotSelected});
    // Notices of the document itself. A document must already be in the module at this point,
    // otherwise only the line notices are registered. A dcaModify changes neither focus nor stock
    // box and just repaints.
    if (TStoreDoc *doc = Doc())
        FModule->NotifyListner().Add(
            this, static_cast<TDoc *>(doc), [this](void *Comp, TDocCompAction Action) { OnChildNotify(Comp, Action); },
            TDocCompActions{dcaNew, dcaLoad, dcaModify});
}

TStoreDoc *TItemsGridManager::Doc() const
{
    return FModule ? FModule->Doc() : nullptr;
}

TStoreDocDetails *TItemsGridManager::Lines() const
{
    TStoreDoc *d = Doc();
    return d ? d->Items() : nullptr;
}

// Null unless the adaptor's editor is a TStoreDocGridEditors, the kind
// TStoreModuleGrid::CreateAdaptor makes, so callers test the result before starting an edit or a
// deletion.
TStoreDocGridEditors *TItemsGridManager::Editors() const
{
    TBaseDocDetAdaptor *a = FModule ? FModule->DetAdaptor() : nullptr;
    return a ? dynamic_cast<TStoreDocGridEditors *>(a->Editor()) : nullptr;
}

// Item names handed to other windows follow the document's language, which may differ from the
// language of the window that GetLang gives.
TLangOption TItemsGridManager::DocLang() const
{
    TStoreDoc *d = Doc();
    return d ? d->Lang() : GetLang();
}

TStoreDetItem *TItemsGridManager::CurrentLine() const
{
    TStoreDocDetails *lines = Lines();
    if (!FGrid || !lines)
        return nullptr;
    const int i = FGrid->CurrentRow() - FGrid->FixedRows();
    return i >= 0 && i < lines->Count() ? lines->Items(i) : nullptr;
}

// Without a document no field is usable, so SetDisplayFields then leaves just the row number
// column.
bool TItemsGridManager::CanUseCol(int FieldIndex)
{
    TStoreDoc *d = Doc();
    return d && d->CanUseField(FieldIndex);
}

bool TItemsGridManager::CanEditCol(int FieldIndex)
{
    TStoreDoc *d = Doc();
    return d && d->CanEditField(FieldIndex);
}

bool TItemsGridManager::CanFocusGrid() const
{
    return CanFocusLineGrid(FGrid);
}

void TItemsGridManager::UpdateRowCount()
{
    TStoreDocDetails *lines = Lines();
    KeepLineGridRows(FGrid, lines ? lines->Count() : 0, MinRowCount);
}

// ---- columns ------------------------------------------------------------------------

void TItemsGridManager::SetDisplayFields(const std::vector<int> &Ids)
{
    // Unusable fields are left out before columns are counted, so no gap appears. If {2, 3, 5} is
    // asked for and 3 is not usable, the list becomes {2, 5}, the grid gets three columns and
    // field 5 stands in column 2.
    FMyFields.clear();
    for (int id : Ids)
        if (CanUseCol(id))
            FMyFields.push_back(id);
    if (!FGrid)
        return;
    FGrid->SetColCount(int(FMyFields.size()) + 1);
    if (FGrid->FixedCols() != 1)
        FGrid->SetFixedCols(1);
    TVGridColumns *cols = FGrid->Columns();
    if (cols->Count() > 0) {
        // Column 0 is set apart from the loop below: it carries the row number and, if CreateMenu
        // has already run, the row menu.
        cols->Items(0)->SetPosition(0);
        cols->Items(0)->SetFieldIndex(sgfRowNo);
        cols->Items(0)->SetCaption(GetColCaption(sgfRowNo));
        if (FPopupMenu)
            cols->Items(0)->SetPopupMenu(FPopupMenu);
    }
    for (size_t j = 0; j < FMyFields.size(); ++j) {
        const int id = FMyFields[j];
        TVGridColumn *c = cols->Items(int(j) + 1);
        // Tab passes over a column until SetEditFields finds it editable, which also clears stops
        // left from an earlier set of fields.
        c->SetTabStop(false);
        c->SetVisible(true);
        c->SetFieldIndex(id);
        c->SetPosition(int(j) + 1);
        c->SetWidth(GetColWidth(id));
        c->SetCaption(GetColCaption(id));
        c->SetAlignment(GetColAlignment(id));
        if (const std::optional<Qt::LayoutDirection> dir = GetColBidiMode(id))
            c->SetBiDiMode(*dir);
    }
    // The module's adaptor works on this grid; its reader paints the cells.
    if (TBaseDocDetAdaptor *a = FModule ? FModule->DetAdaptor() : nullptr) {
        a->SetWorkControl(FGrid);
        if (TBaseDocDetReader *r = a->Reader())
            r->UseHelper([](TBaseDocDetReader *Reader, QWidget *Control) {
                return std::make_unique<TReaderGridHelper>(Reader, Control);
            });
    }
    // The widths are recorded before the fit overwrites them. Later fits start from these values,
    // so repeated resizing does not pile up rounding or lose the proportions.
    FDesignWidths.clear();
    for (int i = 0; i < cols->Count(); ++i)
        FDesignWidths.push_back(cols->Items(i)->Width());
    UpdateRowCount();
    FitGridCols();
}

void TItemsGridManager::SetEditFields(const std::vector<int> &Ids)
{
    // Two parallel lists: the field in ids[k] is edited in grid column cols[k]. Both are pushed
    // together so that they stay in step.
    std::vector<int> cols;
    std::vector<int> ids;
    for (int id : Ids) {
        if (!CanEditCol(id))
            continue;
        const int c = FieldIndexToGridCol(id);
        // A field that is editable but not displayed is passed over. Without a grid the lookup
        // also gives -1, which keeps the next line from using a null grid.
        if (c < 0)
            continue;
        FGrid->Columns()->Items(c)->SetTabStop(true);
        cols.push_back(c);
        ids.push_back(id);
    }
    if (FGrid && !cols.empty()) {
        TVGridOptions o = FGrid->Options();
        o = Include(o, vgoEditing);
        o = Include(o, vgoTabs);
        FGrid->SetOptions(o);
        // A quantity or price typed and left by Tab, an arrow or a click is kept as Enter keeps it.
        FGrid->SetKeepTypedOnLeave(true);
    }
    // Called even with empty lists, so the editor does not keep the columns of an earlier call.
    if (TBaseDocDetAdaptor *a = FModule ? FModule->DetAdaptor() : nullptr)
        a->SetFields(cols, ids);
}

// Shares the grid's width among the visible columns without cutting a caption. Take a room of 302,
// starting widths 60 and 180, and captions needing 90 and 50. First 300 is shared and the first
// column would get 75, under its 90, so it is fixed at 90. The second then gets the remaining 210,
// and 90 + 210 plus two grid lines is 302.
void TItemsGridManager::FitGridCols()
{
    if (!FGrid)
        return;
    TVGridColumns *cols = FGrid->Columns();
    // Columns made since the fields were set keep the width they have as their own.
    for (int i = int(FDesignWidths.size()); i < cols->Count(); ++i)
        FDesignWidths.push_back(cols->Items(i)->Width());
    // The client width: the viewport once the grid is laid out, its inside before that.
    const int client = FGrid->isVisible() ? FGrid->viewport()->width() : FGrid->contentsRect().width();
    // Column 0 keeps its width and takes no part in the sharing.
    const int room = client - (cols->Count() > 0 ? cols->Items(0)->Width() : 0);
    std::vector<int> shown;
    for (int i = 1; i < cols->Count(); ++i)
        if (cols->Items(i)->Visible() && FDesignWidths[size_t(i)] > 0)
            shown.push_back(i);
    // Nothing to share, or a grid too narrow or not laid out yet: the widths stay until the next
    // resize.
    if (shown.empty() || room <= 0)
        return;
    // Each caption whole, with the room the header's cell draws around it.
    std::vector<int> least(size_t(cols->Count()), 0);
    for (int i : shown) {
        const TVGridColumn *c = cols->Items(i);
        // Measured in the font the heading is painted in: the column's completed from the
        // grid's (a column font that names no weight is drawn as bold as the grid's).
        least[size_t(i)] =
            QFontMetrics(c->Attributes().Fixed().Font().resolve(FGrid->font())).horizontalAdvance(c->Caption()) + 8;
    }
    // The columns whose share would cut their caption take the caption's width; the others
    // share what is left in proportion to their widths (one pixel of grid line each).
    std::vector<bool> atLeast(size_t(cols->Count()), false);
    // Recomputed in each pass, because a column fixed at its caption width leaves less for the
    // rest and may push another one under its minimum. A fixed column is not released again, so
    // the loop ends after at most one pass per column plus a last one.
    qint64 left = 0, sum = 0;
    for (bool again = true; again;) {
        again = false;
        left = room;
        sum = 0;
        for (int i : shown) {
            left -= 1 + (atLeast[size_t(i)] ? least[size_t(i)] : 0);
            if (!atLeast[size_t(i)])
                sum += FDesignWidths[size_t(i)];
        }
        // The tests for sum and left come first and guard the division. Once the loop ends, any
        // column still sharing has a positive sum and left to work with below.
        for (int i : shown)
            if (!atLeast[size_t(i)] && (sum <= 0 || left <= 0 || FDesignWidths[size_t(i)] * left / sum < least[size_t(i)])) {
                atLeast[size_t(i)] = true;
                again = true;
            }
    }
    // Remembers the last sharing column, which absorbs the rounding. Three columns of 60 in a room
    // of 104 share 101 and round to 34 each, 105 with their lines, so the last one shrinks to 33.
    // If all columns stand at caption width it stays -1, and they may run past the edge.
    int last = -1;
    qint64 used = 0;
    for (int i : shown) {
        const int w = atLeast[size_t(i)] ? least[size_t(i)] : mulDiv(FDesignWidths[size_t(i)], int(left), int(sum));
        cols->Items(i)->SetWidth(w);
        used += w + 1;
        if (!atLeast[size_t(i)])
            last = i;
    }
    // What rounding left over goes to the last column that shares, so the columns end at
    // the grid's edge.
    if (last >= 0 && used != room)
        cols->Items(last)->SetWidth(std::max(least[size_t(last)], cols->Items(last)->Width() + int(room - used)));
}

// Starts after column 0, so the row number is not found as a field; -1 means the field has no
// column.
int TItemsGridManager::FieldIndexToGridCol(int FieldIndex) const
{
    if (!FGrid)
        return -1;
    for (int i = 0; i < FGrid->Columns()->Count(); ++i)
        if (i > 0 && FGrid->Columns()->Items(i)->FieldIndex() == FieldIndex)
            return i;
    return -1;
}

int TItemsGridManager::GridColToFieldIndex(int Col) const
{
    if (!FGrid || !FGrid->Columns()->IsValidCol(Col))
        return -1;
    return FGrid->Columns()->Items(Col)->FieldIndex();
}

// ---- notices and the stock box --------------------------------------------------------

void TItemsGridManager::OnChildNotify(void *Sender, TDocCompAction Action)
{
    // Taken before the row count is brought up to date: if the count changes, the repaint of
    // single rows below is ruled out and the whole grid is drawn.
    const int rowsBefore = FGrid ? FGrid->RowCount() : 0;
    UpdateRowCount();
    switch (Action) {
    case dcaNew:
    case dcaLoad:
        if (FGrid) {
            // The content has been replaced, so an editor left open would stand over a cell of
            // other data. The focus goes to the first line's first field, if the grid has such a
            // cell.
            FGrid->HideEditor();
            if (FGrid->RowCount() > 1 && FGrid->ColCount() > 1)
                FGrid->FocusCell(1, 1, true);
        }
        DisplayItemMoreInfo(Action);
        break;
    case dcaChildLoad:
    case dcaChildModify:
    case dcaChildSelected:
    case dcaChildNotSelected: DisplayItemMoreInfo(Action); break;
    default: break;
    }
    if (!CanFocusGrid())
        return;
    // A line's own notice repaints the rows it concerns only: the line (a change), or the line
    // and the rows after it (an addition moves them down). What a row shows does not depend on
    // which line is selected; everything else repaints the whole grid.
    TStoreDocDetails *lines = Lines();
    // The notice brings an untyped pointer, so each line is converted to TDocChild before
    // comparing; a pointer to another base of the same object may hold a different address and
    // would not match.
    int line = -1;
    if (lines && (Action == dcaChildAdd || Action == dcaChildModify) && FGrid->RowCount() == rowsBefore)
        for (int i = 0; i < lines->Count() && line < 0; ++i)
            if (Sender == static_cast<void *>(static_cast<TDocChild *>(lines->Items(i))))
                line = i;
    if (line >= 0) {
        const int row = FGrid->FixedRows() + line;
        FGrid->InvalidateRect({0, row, FGrid->ColCount() - 1, Action == dcaChildAdd ? FGrid->RowCount() - 1 : row});
    } else if (Action != dcaChildSelected && Action != dcaChildNotSelected) {
        FGrid->InvalidateGrid();
    }
}

void TItemsGridManager::DisplayItemMoreInfo(TDocCompAction Action)
{
    // Asks whether the box would show inside its window, not whether it is on screen now, so it is
    // filled while the window is still unopened but skipped when its panel is hidden.
    if (!FStockControl || !FStockControl->isVisibleTo(FStockControl->window()))
        return;
    Q_UNUSED(Action);
    // The stock of the line entered or looked at last; on the empty row where the next line
    // is typed (a scan ends there) that line's stock stays in view, not 0.
    double stock = 0;
    TStoreDocDetails *lines = Lines();
    const int i = lines ? lines->ItemIndex() : -1;
    TStoreDetItem *line = lines && i >= 0 && i < lines->Count() ? lines->Items(i) : nullptr;
    // A line without an item or a working unit leaves the stock at 0.
    if (line && line->ItemIdValue() != 0 && line->WorkUnit())
        stock = line->WorkUnit()->ItemStock().toDouble();
    const QString text = FloatToStrC(stock);
    // Black from zero up, red below.
    const QColor colour = stock < 0 ? QColor(Qt::red) : QColor(Qt::black);
    // Each line entered shows it: the palette is resolved again and the text laid out again
    // only when they change.
    if (const QPalette &now = FStockControl->palette(); !FStockControl->testAttribute(Qt::WA_SetPalette) ||
                                                        now.color(QPalette::Text) != colour ||
                                                        now.color(QPalette::WindowText) != colour) {
        // Works on a copy of the present palette, so the box's other colours stay as they are.
        QPalette pal = now;
        pal.setColor(QPalette::Text, colour);
        pal.setColor(QPalette::WindowText, colour);
        FStockControl->setPalette(pal);
    }
    if (auto *e = qobject_cast<QLineEdit *>(FStockControl)) {
        if (e->text() != text)
            e->setText(text);
    } else if (auto *l = qobject_cast<QLabel *>(FStockControl)) {
        if (l->text() != text)
            l->setText(text);
    }
}

// ---- the row menu -----------------------------------------------------------------------

void TItemsGridManager::CreateMenu()
{
    // Built once, and owned by the grid's window, which deletes it as its parent.
    if (!FGrid || FPopupMenu || !FGrid->window())
        return;
    if (FModule) {
        try {
            FMenuNames = FModule->CreatGlobNameList(12);
        } catch (...) {
            // Without the stored names the entries show their numbers.
            FMenuNames.reset();
        }
    }
    FPopupMenu = new QMenu(FGrid->window());
    FPopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // An entry without a stored name in the window's language shows its number, such as <3>.
    auto caption = [this](int Id) {
        TBiRecord *r = FMenuNames ? FMenuNames->ItemById(quint32(Id)) : nullptr;
        return r && !r->AL(GetLang()).isEmpty() ? r->AL(GetLang()) : QStringLiteral("<%1>").arg(uint(Id));
    };
    // The number picks the entry's text from the name list and also ends its object name, so
    // renumbering an entry changes both.
    const std::pair<int, void (TItemsGridManager::*)()> entries[] = {
        {1, &TItemsGridManager::MnuDeleteLine}, {2, &TItemsGridManager::MnuShowItem},
        {3, &TItemsGridManager::MnuItemStocks}, {4, &TItemsGridManager::MnuItemCost},
        {5, &TItemsGridManager::MnuItemTrans},  {6, &TItemsGridManager::MnuItemPicture}};
    TStoreDoc *doc = Doc();
    for (const auto &[id, handler] : entries) {
        // The picture entry belongs to documents that show pictures from the menu.
        if (id == 6 && !(doc && doc->DocItemImageOption() == dioMenue))
            continue;
        QAction *a = FPopupMenu->addAction(caption(id));
        a->setObjectName(QStringLiteral("MnuGridItem%1").arg(id));
        QObject::connect(a, &QAction::triggered, FPopupMenu, [this, handler = handler] { (this->*handler)(); });
    }
    FPopupMenu->addSeparator();
    // This entry has no handler: choosing it just closes the menu.
    QString cancel = generalText(QStringLiteral("BtnCancel"));
    if (cancel.isEmpty())
        cancel = QStringLiteral("Cancel");
    FPopupMenu->addAction(cancel)->setObjectName(QStringLiteral("MnuGridCancel"));
    // Columns may be set before or after the menu is made; SetDisplayFields attaches it in the
    // other order.
    if (FGrid->Columns()->Count() > 0)
        FGrid->Columns()->Items(0)->SetPopupMenu(FPopupMenu);
}

void TItemsGridManager::MnuDeleteLine()
{
    TStoreDocGridEditors *eds = Editors();
    if (!FGrid || !eds || !CurrentLine())
        return;
    // The editor counts lines from 0 without the fixed rows, hence the subtraction; the grid is
    // repainted only if a line was really deleted.
    if (eds->DeleteRow(FGrid->CurrentRow() - FGrid->FixedRows()))
        FGrid->InvalidateGrid();
}

// The entries that open other windows go through callbacks; one that is not set makes its entry do
// nothing.
void TItemsGridManager::MnuShowItem()
{
    TStoreDetItem *line = CurrentLine();
    if (line && DoShowItemData)
        DoShowItemData(line->ItemIdValue());
}

void TItemsGridManager::MnuItemStocks()
{
    TStoreDetItem *line = CurrentLine();
    if (line && DoShowItemStocks)
        DoShowItemStocks(line->ItemIdValue(), line->GetItemCode(), line->GetItemNameX(DocLang()));
}

// Hands over the unit cost with and without VAT, if CanShowItemCost allows it for the line. With
// no cost, a purchase price of 12.5 and VAT of 15, the plain figure is 12.5 and the one with VAT
// is 1.15 * 12.5 = 14.375 before MyRound.
void TItemsGridManager::MnuItemCost()
{
    TStoreDetItem *line = CurrentLine();
    if (!line || !DoShowItemCost || !CanShowItemCost(line) || !line->WorkUnit())
        return;
    // The working unit's cost, or its purchase price while it has no cost.
    double cost = line->WorkUnit()->GetUnitCost();
    if (cost <= 0)
        cost = line->WorkUnit()->PPrice().toDouble();
    const Money c = ToMoney4(cost);
    // Rounded to the money decimals: a whole number would drop the cost's fraction.
    const Money gross = ToMoney4((line->GetVat() / 100.0 + 1.0) * cost);
    const Money withVat = FDocHelper ? FDocHelper->MyRound(gross) : gross;
    DoShowItemCost(FGrid ? FGrid->window() : nullptr, withVat, c);
}

void TItemsGridManager::MnuItemTrans()
{
    TStoreDetItem *line = CurrentLine();
    if (line && DoShowItemTrans)
        DoShowItemTrans(line->ItemIdValue(), line->GetItemCode(), line->GetItemNameX(DocLang()), line->StoreId(), 0,
                        0);
}

void TItemsGridManager::MnuItemPicture()
{
    TStoreDetItem *line = CurrentLine();
    TStoreDoc *doc = Doc();
    TStoreDocDetImages *images = doc ? doc->ItemsImages() : nullptr;
    // The images were reached through the document, so a non-null list also means doc is not null
    // here. The option is tested again because it may differ from when the menu was made.
    if (!line || !images || doc->DocItemImageOption() != dioMenue)
        return;
    QImage picture;
    if (TAttachmentItem *a = images->GetItemImage(line->ItemIdValue()))
        picture = a->AsBitmap();
    // A modal window on the stack: exec returns when it is closed, and the widgets parented to it
    // go with it.
    QDialog dlg(FGrid ? FGrid->window() : nullptr);
    dlg.setObjectName(QStringLiteral("FrmItemPicture"));
    dlg.setWindowTitle(line->GetItemNameX(DocLang()));
    auto *l = new QVBoxLayout(&dlg);
    l->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(&dlg);
    auto *img = new QLabel(scroll);
    img->setObjectName(QStringLiteral("imgItemImage"));
    // A picture that fails to load leaves the window empty.
    if (!picture.isNull())
        img->setPixmap(QPixmap::fromImage(picture));
    img->adjustSize();
    scroll->setWidget(img);
    l->addWidget(scroll);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Half the screen's free area, centred: 1920 by 1040 gives a window of 960 by 520, and a
    // larger picture scrolls. Without a screen 800 by 600 is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    dlg.resize(area.width() / 2, area.height() / 2);
    dlg.move(area.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    dlg.exec();
}

// ---- finding lines and adding items -----------------------------------------------------

void TItemsGridManager::GoToLine(int Index, bool Select)
{
    if (!FGrid)
        return;
    // Rows are brought up to date first, because a line added a moment ago may not have its row
    // yet.
    UpdateRowCount();
    const int row = Index + FGrid->FixedRows();
    // Keeps the user's column, but moves off the fixed row number column; index 4 with one fixed
    // row goes to row 5.
    FGrid->FocusCell(std::max(FGrid->CurrentCol(), FGrid->FixedCols()), row, true);
    if (Select)
        SellectRow(row);
}

void TItemsGridManager::FirstSearch(const QString &Text, bool Select)
{
    // Cleared before searching and set only on a hit, so after a failed search ContinueSearch has
    // nothing to go on with.
    LastSrchStr.clear();
    LastSrchRow = FModule && !Text.isEmpty() ? FModule->SearchForDetItem(0, Text) : -1;
    if (LastSrchRow < 0) {
        QApplication::beep();
        return;
    }
    LastSrchStr = Text;
    GoToLine(LastSrchRow, Select);
}

void TItemsGridManager::SearchForItem()
{
    const QString text = InputBox(applicationTitle(), QString(), QString()).trimmed();
    if (text.isEmpty())
        return;
    // The prompted search moves to the line without selecting its row, while SearchForUserItem
    // also selects it.
    FirstSearch(text, false);
}

void TItemsGridManager::SearchForUserItem(const QString &Text)
{
    FirstSearch(Text, true);
}

// Goes on from the line after the last hit and does not wrap round. Past the last hit it beeps
// once and the row becomes -1, so further calls do nothing until a new first search succeeds.
void TItemsGridManager::ContinueSearch()
{
    if (LastSrchStr.isEmpty() || LastSrchRow < 0 || !FModule)
        return;
    LastSrchRow = FModule->SearchForDetItem(LastSrchRow + 1, LastSrchStr);
    if (LastSrchRow < 0) {
        QApplication::beep();
        return;
    }
    GoToLine(LastSrchRow, false);
}

void TItemsGridManager::SellectRow(int Row)
{
    SelectGridRow(FGrid, Row);
}

void TItemsGridManager::SellectAllRows()
{
    // Cleared first so that the toggle starts from no selection and not from a partial one.
    ClearSelectedRows();
    TogalAllRowSelection();
}

void TItemsGridManager::ClearSelectedRows()
{
    if (FGrid)
        FGrid->ClearSelectedRows();
}

void TItemsGridManager::TogalAllRowSelection()
{
    TStoreDocDetails *lines = Lines();
    ToggleLineRows(FGrid, lines ? lines->Count() : 0);
}

void TItemsGridManager::SearchAddItemsToDoc(bool Several)
{
    TStoreDocDetails *lines = Lines();
    if (!FModule || !lines)
        return;
    // The index where the first added line is expected. A last line without an item counts as
    // free, so three filled lines and an empty one give 3, not 4.
    int n = lines->Count();
    if (n > 0 && lines->Items(n - 1)->ItemIdValue() == 0)
        --n;
    // An open cell editor is closed before the search changes the lines beneath it.
    if (FGrid && FGrid->EditorMode())
        FGrid->HideEditor();
    const int before = lines->Count();
    if (Several)
        FModule->SearchAddItemsToDoc();
    else
        FModule->SearchAddItemToDoc();
    // No growth in the count means nothing to move to, for example after a search that added no
    // line; the cursor then stays where it was.
    if (lines->Count() <= before || n >= lines->Count())
        return;
    // On to the first line added: its unit when the item has several, else its quantity.
    GoToLine(n, false);
    if (TStoreDocGridEditors *eds = Editors())
        eds->DoEditByFieldIndex(lines->Items(n)->ItemUnitsCount() > 1 ? sgfUnit : sgfQty);
}

void TItemsGridManager::SearchAddItem()
{
    SearchAddItemsToDoc(false);
}

void TItemsGridManager::SearchAddItems()
{
    SearchAddItemsToDoc(true);
}

void TItemsGridManager::EditLastRowQty()
{
    if (!CanFocusGrid())
        return;
    // The grid takes the focus even when the document has no lines; only the move and the quantity
    // editor need one.
    FGrid->setFocus(Qt::OtherFocusReason);
    TStoreDocDetails *lines = Lines();
    if (!lines || lines->Count() == 0)
        return;
    GoToLine(lines->Count() - 1, false);
    if (TStoreDocGridEditors *eds = Editors())
        eds->DoEditByFieldIndex(sgfQty);
}

void TItemsGridManager::CreateAndAddItem()
{
    TStoreDocDetails *lines = Lines();
    if (!FModule || !lines)
        return;
    const int before = lines->Count();
    // Stops if the item was not created or no line came of it, so the Tab below cannot act on an
    // older line.
    if (!FModule->AddNewStoreItem() || lines->Count() <= before || !FGrid)
        return;
    GoToLine(lines->Count() - 1, false);
    // Plays a Tab press and release on the new line, so the grid moves on from the current cell by
    // its own key handling, as if the user had typed it.
    quint16 key = VK::Tab;
    FGrid->KeyDown(key, Qt::NoModifier);
    // Set again for the release, in case handling the press changed the variable.
    key = VK::Tab;
    FGrid->KeyUp(key, Qt::NoModifier);
}

// ---------------------------------------------------------------- the grid module

std::unique_ptr<TBaseDocDetAdaptor> TStoreModuleGrid::CreateAdaptor()
{
    // The adaptor gets one maker for the editor and one for the reader. This editor is what
    // TItemsGridManager::Editors looks for, and the reader is the one that SetDisplayFields gives
    // a grid helper.
    return TBaseDocDetAdaptor::Make(
        TBaseModule::Doc(), [](TBaseDoc *D) { return std::make_unique<TStoreDocGridEditors>(D); },
        [](TBaseDoc *D) { return std::make_unique<TStoreDocReader>(D); });
}

// Reads the caption from the grid itself, so messages name a field as the user sees it. It is
// empty until SetDisplayFields has tied a grid to the adaptor, and for a field without a column.
QString TStoreModuleGrid::GetDetCaption(int FieldIndex)
{
    auto *grid = FDetAdaptor ? qobject_cast<TCustomVStringGrid *>(FDetAdaptor->WorkComp()) : nullptr;
    if (!grid)
        return QString();
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        if (grid->Columns()->Items(i)->FieldIndex() == FieldIndex)
            return grid->Columns()->Items(i)->Caption();
    return QString();
}
