/*
 * Paints the background and buttons into an off-screen picture and turns mouse events into
 * per-button callbacks. DoDraw rebuilds the whole TmpBG, DrawButton repaints one button in it, and
 * UpdateState then publishes the result as FShown, which paintEvent copies to the screen. A change
 * made with DrawButton therefore stays unseen until UpdateState runs. Hovering sets FLastFocus,
 * and presses, releases and clicks go to that button rather than to a fresh hit test.
 */
#include "controls/ButtonsImage.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TCustomButtonsImage::TCustomButtonsImage(QWidget *parent) : QWidget(parent)
{
    FColor = palette().color(QPalette::Window);
    // Without tracking, Qt sends move events only while a mouse button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
}

TCustomButtonsImage::~TCustomButtonsImage() = default;

PButtonImage TCustomButtonsImage::AddButton(const TButtonImage &B)
{
    Buttons.push_back(std::make_unique<TButtonImage>(B));
    UpdateRegin();
    return Buttons.back().get();
}

// System buttons stay at their own bounds while the others shift. With an offset of (-20, 0), a
// normal button at x = 50 is drawn and hit at x = 30.
QRect TCustomButtonsImage::ButtonRect(PButtonImage Btn) const
{
    return Btn->SystemButton ? Btn->BoundsRect : Btn->BoundsRect.translated(BtnsDx, BtnsDy);
}

// System buttons survive. Both remembered pointers are dropped because they may point to a button
// just destroyed.
void TCustomButtonsImage::ClearButtons()
{
    std::erase_if(Buttons, [](const std::unique_ptr<TButtonImage> &b) { return !b->SystemButton; });
    UpdateRegin();
    FLastFocus = nullptr;
    FPressed = nullptr;
    DoDraw();
}

// Btn is compared and cleared from the remembered pointers before it is destroyed, and must not be
// used afterwards. The picture is not redrawn here.
void TCustomButtonsImage::FreeButton(PButtonImage Btn)
{
    if (FLastFocus == Btn)
        FLastFocus = nullptr;
    if (FPressed == Btn)
        FPressed = nullptr;
    std::erase_if(Buttons, [Btn](const std::unique_ptr<TButtonImage> &b) { return b.get() == Btn; });
    UpdateRegin();
}

bool TCustomButtonsImage::RefreshButton(PButtonImage Btn)
{
    // Set before the null check, so even RefreshButton(nullptr) enables button drawing for the
    // next DoDraw, although it answers false and paints nothing itself.
    DrawStarted = true;
    if (!Btn)
        return false;
    // Bounds may have been edited through the button's pointer, so the hit areas are rebuilt
    // before the button is drawn.
    UpdateRegin();
    const bool over = underMouse() && ButtonRect(Btn).contains(mapFromGlobal(QCursor::pos()));
    DrawButton(Btn, over ? 2 : 1);
    // Forgetting the focus makes the next mouse move over this button count as a fresh entry,
    // which draws the hover image and reports the move again.
    if (FLastFocus == Btn)
        FLastFocus = nullptr;
    UpdateState();
    return true;
}

void TCustomButtonsImage::SetColor(const QColor &Value)
{
    if (FColor != Value) {
        FColor = Value;
        DoDraw();
    }
}

void TCustomButtonsImage::SetBackGround(const QPixmap &Graphic)
{
    Background = Graphic;
    DoDraw();
}

void TCustomButtonsImage::SetFreez(bool Value)
{
    if (FFreez == Value)
        return;
    FFreez = Value;
    // The current picture is kept as the one to show. Drawing into TmpBG goes on while frozen, so
    // unfreezing shows the up-to-date state at once.
    if (Value)
        FreezBg = TmpBG;
    UpdateState();
}

void TCustomButtonsImage::SetButtonsOffsetX(int v)
{
    BtnsDx = v;
    UpdateRegin();
    DoDraw();
}

void TCustomButtonsImage::SetButtonsOffsetY(int v)
{
    BtnsDy = v;
    UpdateRegin();
    DoDraw();
}

// Where visible buttons overlap, the one added first wins, although DrawButtons paints later ones
// on top. Disabled buttons are found too.
PButtonImage TCustomButtonsImage::GetButtonFromPt(const QPoint &Pt) const
{
    for (const auto &b : Buttons)
        if (b->Visible && ButtonRect(b.get()).contains(Pt))
            return b.get();
    return nullptr;
}

QString TCustomButtonsImage::GetButtonHint(PButtonImage Btn)
{
    QString h;
    DoGetButtonHint(Btn, h);
    return h;
}

void TCustomButtonsImage::DoGetButtonHint(PButtonImage Btn, QString &Hint)
{
    if (OnGetButtonHint)
        OnGetButtonHint(this, Btn, Hint);
}

QMenu *TCustomButtonsImage::GetPopupMenu() const
{
    // BtnBopUp keeps the outcome of the last context menu event, so this answers the buttons' menu
    // after a right click on a normal button and the control's own menu otherwise.
    return BtnBopUp ? FButtonsPopupMenu.data() : FPopupMenu.data();
}

// Must run after any change of bounds, offsets or the button list, since the mouse handlers test
// Region first. Invisible buttons are included; GetButtonFromPt is what skips them.
void TCustomButtonsImage::UpdateRegin()
{
    Region = QRegion();
    for (const auto &b : Buttons) {
        b->Region = QRegion(ButtonRect(b.get()));
        Region += b->Region;
    }
}

int TCustomButtonsImage::GetButtonStateImage(PButtonImage Btn, int State)
{
    int index = -1;
    // The handler gets a zero-based state: 1 (out), 2 (over) and 3 (down) arrive as 0, 1 and 2.
    // Without a handler the index stays -1 and DrawButton falls back to the first image.
    if (OnGetButtonImage)
        OnGetButtonImage(this, Btn, State - 1, index);
    return index;
}

void TCustomButtonsImage::DrawButton(PButtonImage Btn, int State)
{
    if (!Btn || !Btn->Visible)
        return;
    int idx = GetButtonStateImage(Btn, State);
    // An index outside the list falls back to image 0, so a button with one image uses it for
    // every state. A button without images is not drawn.
    if (idx < 0 || idx >= Btn->ImagesCount()) {
        if (Btn->ImagesCount() == 0)
            return;
        idx = 0;
    }
    // After a resize TmpBG no longer fits. Drawing is skipped, and the DoDraw called from
    // paintEvent repaints all buttons in the new size.
    if (TmpBG.size() != size())
        return;
    QPixmap img = Btn->Images[idx];
    if (OnDrawButtonImage)
        OnDrawButtonImage(this, Btn, img);
    QPainter P(&TmpBG);
    P.drawPixmap(ButtonRect(Btn).topLeft(), img);
    Btn->MouseState = TMouseStatus(State);
}

void TCustomButtonsImage::DrawButtons()
{
    for (const auto &b : Buttons)
        DrawButton(b.get(), 1);
}

void TCustomButtonsImage::DoDraw()
{
    if (width() <= 0 || height() <= 0)
        return;
    TmpBG = QPixmap(size());
    TmpBG.fill(FColor);
    // Until the first RefreshButton only the plain colour is filled in; neither the background
    // handler nor the buttons run.
    if (DrawStarted) {
        if (OnDrawBackGround)
            OnDrawBackGround(this, Background, height(), width());
        if (!Background.isNull()) {
            QPainter P(&TmpBG);
            P.drawPixmap(TmpBG.rect(), Background);
        }
        DrawButtons();
    }
    UpdateState();
}

void TCustomButtonsImage::UpdateState()
{
    QPixmap bmp = FFreez ? FreezBg : TmpBG;
    bool handled = false;
    if (OnDrawBitmap)
        OnDrawBitmap(this, bmp, handled);
    // A handler that sets handled takes over the display, so FShown keeps its earlier picture and
    // no repaint is requested. Otherwise its changes to bmp are what gets shown.
    if (!handled) {
        FShown = bmp;
        update();
    }
}

void TCustomButtonsImage::paintEvent(QPaintEvent *)
{
    // Size changes are caught here, when the control is next painted.
    if (TmpBG.size() != size())
        DoDraw();
    QPainter P(this);
    P.drawPixmap(0, 0, FShown);
}

void TCustomButtonsImage::mouseMoveEvent(QMouseEvent *e)
{
    if (!DrawStarted)
        return QWidget::mouseMoveEvent(e);
    const QPoint pt = e->position().toPoint();
    if (Region.contains(pt)) {
        PButtonImage b = GetButtonFromPt(pt);
        // Acts only on entering another button, so moving within the same one causes no redraw and
        // no further callbacks. The button left behind goes back to its normal image first;
        // DrawButton ignores nullptr when there was none.
        if (b && b->Enabled && b != FLastFocus) {
            DrawButton(FLastFocus, 1);
            DrawButton(b, 2);
            UpdateState();
            FLastFocus = b;
            DoMouseMove(b, e->modifiers(), mapToGlobal(pt));
            if (OnShowHint)
                OnShowHint(this, 0);
            setToolTip(GetButtonHint(b));
        }
        return;
    }
    if (FLastFocus) {
        DrawButton(FLastFocus, 1);
        UpdateState();
        FLastFocus = nullptr;
    }
    setToolTip(QString());
    QWidget::mouseMoveEvent(e);
}

void TCustomButtonsImage::leaveEvent(QEvent *e)
{
    // No move event reports the mouse leaving the control, so the hover image is reset here.
    if (FLastFocus) {
        DrawButton(FLastFocus, 1);
        UpdateState();
        FLastFocus = nullptr;
    }
    QWidget::leaveEvent(e);
}

void TCustomButtonsImage::mousePressEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    if (FLastFocus) {
        if (e->button() == Qt::LeftButton) {
            DrawButton(FLastFocus, 3);
            UpdateState();
            // Remembered before DoMouseDown, so a handler that frees the button also clears this
            // pointer through FreeButton.
            FPressed = FLastFocus;
        }
        DoMouseDown(FLastFocus, e->button(), pt, e->modifiers());
        return;
    }
    QWidget::mousePressEvent(e);
}

void TCustomButtonsImage::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint pt = e->position().toPoint();
    if (FLastFocus) {
        PButtonImage b = FLastFocus;
        if (e->button() == Qt::LeftButton) {
            DrawButton(b, 2);
            UpdateState();
        }
        DoMouseUp(b, e->button(), pt, e->modifiers());
        // A click needs press and release on the same button, with the pointer still inside it. If
        // the mouse-up handler freed the button, FPressed is already nullptr, so the comparison
        // fails before b is dereferenced.
        if (e->button() == Qt::LeftButton && FPressed == b && ButtonRect(b).contains(pt))
            DoButtonClick(b);
        FPressed = nullptr;
        return;
    }
    FPressed = nullptr;
    // Reached only when no button has the focus: a left release inside the control counts as a
    // click on the control itself.
    if (e->button() == Qt::LeftButton && rect().contains(pt) && OnClick)
        OnClick(this);
    QWidget::mouseReleaseEvent(e);
}

void TCustomButtonsImage::contextMenuEvent(QContextMenuEvent *e)
{
    BtnBopUp = false;
    if (!Region.contains(e->pos())) {
        if (FPopupMenu)
            FPopupMenu->popup(e->globalPos());
        return;
    }
    PButtonImage b = GetButtonFromPt(e->pos());
    // System buttons get neither the callback nor a menu.
    if (!b || b->SystemButton)
        return;
    BtnBopUp = true;
    bool handled = false;
    DoBtnContextPopup(b, handled);
    // The callback can set handled to suppress the shared menu, for instance after showing its
    // own.
    if (!handled && FButtonsPopupMenu)
        FButtonsPopupMenu->popup(e->globalPos());
}

void TCustomButtonsImage::DoBtnContextPopup(PButtonImage Btn, bool &Handled)
{
    if (OnButtonContextPopup)
        OnButtonContextPopup(this, Btn, Handled);
}

void TCustomButtonsImage::DoButtonClick(PButtonImage Btn)
{
    if (OnButtonClick)
        OnButtonClick(this, Btn);
}

void TCustomButtonsImage::DoMouseUp(PButtonImage Btn, Qt::MouseButton B, const QPoint &Pos,
                                    Qt::KeyboardModifiers Shift)
{
    if (OnButtonMouseUp)
        OnButtonMouseUp(this, Btn, B, Pos, Shift);
}

void TCustomButtonsImage::DoMouseDown(PButtonImage Btn, Qt::MouseButton B, const QPoint &Pos,
                                      Qt::KeyboardModifiers Shift)
{
    if (OnButtonMouseDown)
        OnButtonMouseDown(this, Btn, B, Pos, Shift);
}

void TCustomButtonsImage::DoMouseMove(PButtonImage Btn, Qt::KeyboardModifiers Shift, const QPoint &ScreenPos)
{
    if (OnButtonMouseMove)
        OnButtonMouseMove(this, Btn, Shift, ScreenPos);
}
