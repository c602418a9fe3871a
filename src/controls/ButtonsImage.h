/*
 * Declares a widget that owns a set of image buttons and draws them into one picture. Code using
 * it adds buttons, sets their images and bounds through the returned pointers, and calls
 * RefreshButton to make them appear. Behaviour is adapted either by assigning the std::function
 * events or by overriding the protected virtual methods, whose base versions call those events.
 * Overriding one without calling the base version therefore silences its event.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <QMenu>

enum TBtnStatus { bsUp, bsDown, bsDisabled, bsOther };
// The values equal the State numbers passed to DrawButton, which casts State straight to this
// type, so they must stay in step.
enum TMouseStatus { msMouseNone = 0, msMouseOut = 1, msMouseOver = 2, msMouseDown = 3 };

// One button of a buttons image: an area of the control drawn from one image per state.
struct TButtonImage
{
    bool SystemButton = false; // not moved by the offset, never cleared, no context menu
    int Id = 0;
    // An invisible button is neither drawn nor found by GetButtonFromPt, but its area still counts
    // in the control's Region.
    bool Visible = true;
    // Checked when the mouse enters: a disabled button does not take the focus. Drawing does not
    // look at it, and the context menu still works.
    bool Enabled = true;
    // Position before the scrolling offset. Only its top left corner places the image, which is
    // drawn at its own size; the full rectangle is the hit area.
    QRect BoundsRect;
    // Derived by UpdateRegin from the bounds and offset; a value set by hand is overwritten.
    QRegion Region;
    QList<TBtnStatus> Status;
    // The state last actually painted; it stays unchanged when DrawButton returns early.
    TMouseStatus MouseState = msMouseNone;
    void *Data = nullptr;
    int ImagesCount() const { return int(Images.size()); }
    QList<QPixmap> Images;
    QPixmap SrcBmp;
    QColor TransparentColor;
    bool HasGraphics = false;
};
using PButtonImage = TButtonImage *;

// A control that draws its buttons as regions of one picture, with hover and pressed
// images, a background and a buttons offset (for scrolling), and reports clicks per
// button. Nothing of the buttons is drawn until the first RefreshButton.
class TCustomButtonsImage : public QWidget
{
    Q_OBJECT
public:
    explicit TCustomButtonsImage(QWidget *parent = nullptr);
    ~TCustomButtonsImage() override;

    // Adds a button (the control itself has no other way to get one); answers it.
    PButtonImage AddButton(const TButtonImage &B);
    int ButtonCount() const { return int(Buttons.size()); }
    // There is no range check: i must be from 0 to ButtonCount() - 1. Removing a button shifts the
    // indexes of those after it.
    PButtonImage Button(int i) const { return Buttons[size_t(i)].get(); }

    void ClearButtons();
    bool RefreshButton(PButtonImage Btn);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    virtual void SetBackGround(const QPixmap &Graphic);
    // Pt is in the control's coordinates, with the offset applied; nullptr when no visible button
    // is there.
    PButtonImage GetButtonFromPt(const QPoint &Pt) const;
    QString GetButtonHint(PButtonImage Btn);
    void DrawButtons();
    void FreeButton(PButtonImage Btn);
    QMenu *GetPopupMenu() const;
    // While frozen the displayed picture stands still, but mouse handling and button callbacks go
    // on.
    bool Freez() const { return FFreez; }
    void SetFreez(bool Value);
    int ButtonsOffsetX() const { return BtnsDx; }
    int ButtonsOffsetY() const { return BtnsDy; }
    void SetButtonsOffsetX(int v);
    void SetButtonsOffsetY(int v);
    QMenu *ButtonsPopupMenu() const { return FButtonsPopupMenu; }
    void SetButtonsPopupMenu(QMenu *m) { FButtonsPopupMenu = m; }
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *m) { FPopupMenu = m; }
    PButtonImage LastFocus() const { return FLastFocus; }
    // What the control shows now.
    const QPixmap &Picture() const { return FShown; }

    // Events.
    std::function<void(QObject *Sender, PButtonImage Btn, QString &Hint)> OnGetButtonHint;
    // State is 0 to 2 here, one less than in DrawButton. Index arrives as -1 and picks an entry of
    // Btn->Images.
    std::function<void(QObject *Sender, PButtonImage Btn, int State, int &Index)> OnGetButtonImage;
    std::function<void(QObject *Sender, PButtonImage Btn)> OnButtonClick;
    // Pos is in the control's coordinates, whereas OnButtonMouseMove gets screen coordinates. Both
    // events fire for any mouse button, while OnButtonClick is for the left one only.
    std::function<void(QObject *Sender, PButtonImage Btn, Qt::MouseButton B, const QPoint &Pos,
                       Qt::KeyboardModifiers Shift)>
        OnButtonMouseDown, OnButtonMouseUp;
    std::function<void(QObject *Sender, PButtonImage Btn, Qt::KeyboardModifiers Shift, const QPoint &ScreenPos)>
        OnButtonMouseMove;
    std::function<void(QObject *Sender, PButtonImage Btn, bool &Handled)> OnButtonContextPopup;
    std::function<void(QObject *Sender, QPixmap &Bmp, bool &Handled)> OnDrawBitmap;
    // Img is a copy, so changes affect this one drawing and leave Btn->Images as they were.
    std::function<void(QObject *Sender, PButtonImage Btn, QPixmap &Img)> OnDrawButtonImage;
    // Called with Reason 0 when the mouse enters a button, just before its tooltip is set.
    std::function<void(QObject *Sender, int Reason)> OnShowHint;
    std::function<void(QObject *Sender, QPixmap &Background, int Height, int Width)> OnDrawBackGround;
    std::function<void(QObject *Sender)> OnClick;

protected:
    virtual void DoBtnContextPopup(PButtonImage Btn, bool &Handled);
    virtual int GetButtonStateImage(PButtonImage Btn, int State);
    virtual void DoGetButtonHint(PButtonImage Btn, QString &Hint);
    virtual void DoButtonClick(PButtonImage Btn);
    virtual void DoMouseUp(PButtonImage Btn, Qt::MouseButton B, const QPoint &Pos, Qt::KeyboardModifiers Shift);
    virtual void DoMouseDown(PButtonImage Btn, Qt::MouseButton B, const QPoint &Pos, Qt::KeyboardModifiers Shift);
    virtual void DoMouseMove(PButtonImage Btn, Qt::KeyboardModifiers Shift, const QPoint &ScreenPos);
    virtual void UpdateRegin();
    virtual void DoDraw();

    void DrawButton(PButtonImage Btn, int State);
    void UpdateState();
    QRect ButtonRect(PButtonImage Btn) const;

    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void leaveEvent(QEvent *e) override;

    QPixmap Background;
    // The working picture, always drawn up to date even while frozen; FreezBg holds the one shown
    // meanwhile.
    QPixmap TmpBG;
    QPixmap FreezBg;
    // Held by pointer so that a PButtonImage stays valid when the vector grows or other buttons
    // are removed. It ends with FreeButton, ClearButtons or the control.
    std::vector<std::unique_ptr<TButtonImage>> Buttons;
    QColor FColor;
    bool FFreez = false;
    // The menus are not owned; QPointer turns null when a menu is deleted elsewhere, which the
    // null checks before popup() rely on.
    QPointer<QMenu> FButtonsPopupMenu;
    QPointer<QMenu> FPopupMenu;
    QRegion Region;
    // The button under the mouse, not the keyboard focus. It points into Buttons, so code that
    // removes a button must clear it, and FPressed likewise.
    PButtonImage FLastFocus = nullptr;
    bool DrawStarted = false;
    int BtnsDx = 0;
    int BtnsDy = 0;
    bool BtnBopUp = false;

private:
    QPixmap FShown;
    PButtonImage FPressed = nullptr;
};

// Adds nothing to the base but its inherited constructor.
class TButtonsImage : public TCustomButtonsImage
{
    Q_OBJECT
public:
    using TCustomButtonsImage::TCustomButtonsImage;
};
