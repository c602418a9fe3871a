#include "controls/grid/VInplaceEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "controls/EditPanelStyle.h"
#include "controls/grid/CustomVGrid.h"
#include "controls/grid/GridTypes.h"

namespace {

// A character handed to the editor by the grid (typing on the grid starts editing). It
// takes the character path only: no key-down events fire for it.
class TGridCharEvent : public QKeyEvent
{
public:
    explicit TGridCharEvent(QChar ch)
        : QKeyEvent(QEvent::KeyPress, keyOf(ch), Qt::NoModifier, QString(ch))
    {
    }

private:
    static int keyOf(QChar ch)
    {
        if (ch == QChar(u'\b'))
            return Qt::Key_Backspace;
        return int(ch.toUpper().unicode());
    }
};

bool hasBorder(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->hasFrame();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->hasFrame();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->hasFrame();
    if (auto *f = qobject_cast<const QFrame *>(w))
        return f->frameWidth() > 0;
    return true;
}

} // namespace

const char *TVInplaceEdit::HostedProperty = "HostedInGrid";

namespace {

// The controls attached to grids now, one a grid: asked at every key and paint of a control,
// which reading the property by its name would answer only after a search through the names
// of all the control's properties.
std::vector<QPointer<QWidget>> &hostedControls()
{
    static std::vector<QPointer<QWidget>> v;
    return v;
}

void setHosted(QWidget *w, bool On)
{
    auto &v = hostedControls();
    v.erase(std::remove_if(v.begin(), v.end(), [w](const QPointer<QWidget> &p) { return !p || p.data() == w; }), v.end());
    if (On)
        v.emplace_back(w);
    w->setProperty(TVInplaceEdit::HostedProperty, On);
}

} // namespace

bool TVInplaceEdit::IsHostedInGrid(const QWidget *Control)
{
    if (!Control)
        return false;
    for (const QPointer<QWidget> &p : hostedControls())
        if (p.data() == Control)
            return true;
    return false;
}

TVInplaceEdit::TVInplaceEdit(TCustomVGrid *Grid, TVGridColumns *AOwner) : QObject(Grid), FGrid(Grid), Owner(AOwner)
{
}

TVInplaceEdit::~TVInplaceEdit()
{
    RestoreEditorEvents();
}

void TVInplaceEdit::Watch(QWidget *w, bool on)
{
    if (!w)
        return;
    QList<QWidget *> all = w->findChildren<QWidget *>();
    all.prepend(w);
    for (QWidget *x : all) {
        // A drop-down list is a window of its own and keeps its keys (Enter picks an item).
        if (on && x != w && x->window() != w->window())
            continue;
        if (on)
            x->installEventFilter(this);
        else
            x->removeEventFilter(this);
    }
}

void TVInplaceEdit::GetEditor()
{
    TVGridColumn *col = FGrid->Columns() ? FGrid->Columns()->Items(FGrid->CurrentCol()) : nullptr;
    QWidget *w = col ? col->Editor() : nullptr;
    if (w == FEditor && FEditor)
        return;
    RestoreEditorEvents();
    if (!w)
        return;
    FEditor = w;
    if (w->parentWidget() != FGrid->viewport())
        w->setParent(FGrid->viewport());
    w->hide();
    Watch(w, true);
    FSignalsWereBlocked = w->blockSignals(true);
    setHosted(w, true);
    EditPanels::KeepOnGrid(w);
    FEventsChanged = true;
}

void TVInplaceEdit::RestoreEditorEvents()
{
    if (FEditor) {
        Watch(FEditor, false);
        FEditor->blockSignals(FSignalsWereBlocked);
        setHosted(FEditor, false);
        EditPanels::DropFromGrid(FEditor);
    }
    FEditor = nullptr;
    FEventsChanged = false;
}

void TVInplaceEdit::UpdateContents()
{
    TVGridColumn *col = FGrid->Columns() ? FGrid->Columns()->Items(FGrid->CurrentCol()) : nullptr;
    if (!FEditor || !col || col->Editor() != FEditor)
        GetEditor();
    if (!FEditor)
        return;
    FGrid->PutDataToEditor(FEditor, FGrid->CurrentCol(), FGrid->CurrentRow());
    FTyped = false;
    if (!FEditor)
        return;
    auto *combo = qobject_cast<QComboBox *>(FEditor);
    FLoadedIndex = combo ? combo->currentIndex() : -1;
    if (auto *e = qobject_cast<QLineEdit *>(FEditor))
        e->selectAll();
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(FEditor))
        s->selectAll();
}

void TVInplaceEdit::Move(const QRect &Rect)
{
    InternalMove(Rect, true);
}

void TVInplaceEdit::UpdateLoc(const QRect &Rect)
{
    InternalMove(Rect, false);
}

void TVInplaceEdit::InternalMove(const QRect &Rect, bool Redraw)
{
    if (Rect.isEmpty()) {
        HideEditor();
        return;
    }
    TVGridColumn *col = FGrid->Columns() ? FGrid->Columns()->Items(FGrid->CurrentCol()) : nullptr;
    if (!FEditor || !col || col->Editor() != FEditor)
        GetEditor();
    if (!FEditor)
        return;
    if (!FEditor->isVisible())
        Redraw = true;
    FGrid->UpdateView(Rect);
    int L = Rect.x();
    int T = Rect.y();
    int W = Rect.width();
    int H = Rect.height();
    int listPart = 0;
    if (auto *combo = qobject_cast<QComboBox *>(FEditor)) {
        // Placed with the height of its dropped-down list; what shows is the box itself.
        int itemHeight = combo->view() ? combo->view()->sizeHintForRow(0) : -1;
        if (itemHeight <= 0)
            itemHeight = combo->fontMetrics().height();
        listPart = itemHeight * combo->maxVisibleItems() + 2;
        H = listPart + Rect.height();
    }
    if (!hasBorder(FEditor)) {
        W -= 1;
        L += 1;
    }
    FGrid->SetEditorBounds(FEditor, L, T, W, H);
    if (!FEditor)
        return;
    const int shownHeight = listPart ? std::max(1, H - listPart) : H;
    if (FEditor->isVisible() && FEditor->geometry() != QRect(L, T, W, shownHeight))
        FGrid->ControlLeft(FEditor->geometry());
    FEditor->raise();
    FEditor->setGeometry(L, T, W, shownHeight);
    FEditor->show();
    BoundsChanged();
    if (Redraw)
        FGrid->UpdateView(Rect);
    if (FGrid->hasFocus())
        FEditor->setFocus(Qt::OtherFocusReason);
}

void TVInplaceEdit::BoundsChanged()
{
    // Set only when they differ: the line edit asks its parent for a new layout and a
    // repaint at every call, and the editor moves to a new row at every line scanned.
    if (auto *e = qobject_cast<QLineEdit *>(FEditor); e && e->textMargins() != QMargins(2, 0, 2, 0))
        e->setTextMargins(2, 0, 2, 0);
}

void TVInplaceEdit::HideEditor()
{
    if (!FEditor)
        return;
    if (FEditor->isVisible()) {
        QWidget *fw = QApplication::focusWidget();
        const bool hadFocus = fw && (fw == FEditor || FEditor->isAncestorOf(fw));
        if (auto *combo = qobject_cast<QComboBox *>(FEditor))
            combo->hidePopup();
        // The grid takes the focus before the control goes, so that the focus does not
        // wander off to the next control of the window.
        if (hadFocus && FGrid->focusPolicy() != Qt::NoFocus && FGrid->isEnabled() && FGrid->isVisible())
            FGrid->setFocus(Qt::OtherFocusReason);
        FGrid->ControlLeft(FEditor->geometry());
        FEditor->hide();
    }
    FGrid->InvalidateCell(FGrid->CurrentCol(), FGrid->CurrentRow());
}

void TVInplaceEdit::DoHide(QWidget *AEditor, bool UpdateData)
{
    if (UpdateData && AEditor && AEditor == FEditor)
        FGrid->GetDataFromEditor(AEditor, FGrid->CurrentCol(), FGrid->CurrentRow());
    HideEditor();
}

void TVInplaceEdit::Deselect()
{
    if (auto *e = qobject_cast<QLineEdit *>(FEditor))
        e->deselect();
}

void TVInplaceEdit::Invalidate()
{
    if (FEditor)
        FGrid->UpdateView(FEditor->geometry());
}

void TVInplaceEdit::KeyDown(quint16 &Key, Qt::KeyboardModifiers Shift)
{
        FGrid->EditorKeyDown(FEditor, Key, Shift);
    if (Key == 0)
        return;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool alt = Shift.testFlag(Qt::AltModifier);
    bool toGrid = false;
    if (Key == VK::Tab && !alt)
        toGrid = true;
    else if ((Key == VK::Left || Key == VK::Right || Key == VK::Home || Key == VK::End) && ctrl &&
             FGrid->Options().contains(vgoAlwaysShowEditor))
        toGrid = true;
    else if (Key == VK::Insert && Shift == Qt::NoModifier)
        toGrid = true;
    else if (Key == VK::Insert && Shift == Qt::ShiftModifier) {
        Key = 0; // no pasting into a cell editor
        return;
    } else if (Key == VkF2) {
        if (auto *e = qobject_cast<QLineEdit *>(FEditor)) {
            e->deselect();
            e->end(false);
        }
        Key = 0;
        return;
    } else if ((Key == VK::Up || Key == VK::Down) && !ctrl && !alt && FGrid->KeepsTypedOnLeave()
             && qobject_cast<QLineEdit *>(FEditor))
        toGrid = true; // a line edit has no use for them: they leave the cell for the next row
    if (toGrid) {
        // Leaving the cell: what was typed is validated and kept where the grid asks for it;
        // a refused value keeps the editor open on its cell.
        if ((Key == VK::Tab || Key == VK::Up || Key == VK::Down) && !FGrid->TakeTypedValue()) {
            Key = 0;
            return;
        }
        FGrid->KeyDown(Key, Shift);
        Key = 0;
    }
}

bool TVInplaceEdit::Typed() const
{
    if (!FEditor)
        return false;
    if (FTyped)
        return true;
    if (auto *e = qobject_cast<QLineEdit *>(FEditor))
        return e->isModified();
    if (auto *c = qobject_cast<QComboBox *>(FEditor))
        return c->lineEdit() ? c->lineEdit()->isModified() : c->currentIndex() != FLoadedIndex;
    return false;
}

void TVInplaceEdit::KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift)
{
    FGrid->EditorKeyUp(FEditor, Key, Shift);
    FGrid->KeyUp(Key, Shift);
}

void TVInplaceEdit::KeyPress(QChar &Key)
{
    FGrid->EditorKeyPress(FEditor, Key);
    if (Key == QChar(u'\r')) {
        if (auto *e = qobject_cast<QLineEdit *>(FEditor)) {
            if (e->hasSelectedText() && e->selectedText() == e->text())
                e->end(false);
            else
                e->selectAll();
        }
    }
    if (Key == QChar(u'\r') || Key == QChar(u'\t') || Key == QChar(u'\x1b'))
        Key = QChar();
    if (!Key.isNull())
        FGrid->KeyPress(Key);
}

void TVInplaceEdit::PostChar(QChar Ch)
{
    if (FEditor)
        QCoreApplication::postEvent(FEditor, new TGridCharEvent(Ch));
}

bool TVInplaceEdit::HandleKeyPress(QObject *target, QKeyEvent *e)
{
    QPointer<QObject> alive(target);
    const bool charOnly = dynamic_cast<TGridCharEvent *>(e) != nullptr;
    Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Backtab)
        shift |= Qt::ShiftModifier;
    bool pass = true;
    if (!charOnly) {
        quint16 key = QtKeyToVK(e->key(), e->modifiers());
        if (key != 0) {
            KeyDown(key, shift);
            pass = key != 0;
        }
    }
    const QString text = e->text();
    if (!text.isEmpty() && !text.at(0).isNull()) {
        QChar ch = text.at(0);
        KeyPress(ch);
        if (ch.isNull())
            pass = false;
    }
    if (pass && alive && FEditor && FEditor->isVisible()) {
        if (!text.isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
            FTyped = true;
        // The control handles the key itself; the grid must not see it a second time.
        FForwarding = true;
        QCoreApplication::sendEvent(target, e);
        FForwarding = false;
    }
    e->accept();
    return true;
}

bool TVInplaceEdit::HandleKeyRelease(QObject *target, QKeyEvent *e)
{
    Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Backtab)
        shift |= Qt::ShiftModifier;
    quint16 key = QtKeyToVK(e->key(), e->modifiers());
    QPointer<QObject> alive(target);
    bool pass = true;
    if (key != 0) {
        KeyUp(key, shift);
        pass = key != 0;
    }
    if (pass && alive && FEditor) {
        FForwarding = true;
        QCoreApplication::sendEvent(target, e);
        FForwarding = false;
    }
    e->accept();
    return true;
}

bool TVInplaceEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (!FEditor)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // A plain character typed into a line edit that takes typing is the edit's own: it
        // would claim it itself, only after looking its key bindings up one by one (most of
        // what a scanned digit cost before it reached the edit). Asked again for the key
        // passed on to the edit, the answer is the same.
        auto *ke = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers m = ke->modifiers();
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (e && !e->isReadOnly() && ke->key() < Qt::Key_Escape &&
            (m == Qt::NoModifier || m == Qt::ShiftModifier || m == Qt::KeypadModifier)) {
            ke->accept();
            return true;
        }
    }
    if (FForwarding)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Keys of the editing protocol stay with the editor, not with window shortcuts.
        auto *ke = static_cast<QKeyEvent *>(event);
        switch (ke->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_F2:
            ke->accept();
            return true;
        default:
            return false;
        }
    }
    case QEvent::KeyPress:
        return HandleKeyPress(watched, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return HandleKeyRelease(watched, static_cast<QKeyEvent *>(event));
    default:
        return false;
    }
}
