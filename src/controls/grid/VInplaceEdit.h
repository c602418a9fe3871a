#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TCustomVGrid;
class TVGridColumns;

// Hosts the current column's editor control over the current cell. While a control is
// attached, the host sees its keys first (an event filter on the control and its
// children) and the control's own change notifications are held back: a control sitting
// on the grid reports no change or selection from typing, and windows follow its keys
// through the grid's editor events instead. Controls of our own that raise change events
// through callbacks check IsHostedInGrid().
class TVInplaceEdit : public QObject
{
    Q_OBJECT

public:
    TVInplaceEdit(TCustomVGrid *Grid, TVGridColumns *Owner);
    ~TVInplaceEdit() override;

    // The name of the dynamic property set to true on a control while it is attached.
    static const char *HostedProperty;
    static bool IsHostedInGrid(const QWidget *Control);

    QWidget *Editor() const { return FEditor; }

    // Attaches the current column's control (detaching any other first).
    void GetEditor();
    // Detaches the attached control and gives it back its own behaviour.
    void RestoreEditorEvents();
    // Loads the held cell's value into the control.
    void UpdateContents();
    // Places the control over a cell rectangle (physical client coordinates); an empty
    // rectangle hides it. Move redraws, UpdateLoc does not.
    void Move(const QRect &Rect);
    void UpdateLoc(const QRect &Rect);
    void InternalMove(const QRect &Rect, bool Redraw);
    void BoundsChanged();
    void HideEditor();
    void DoHide(QWidget *Editor, bool UpdateData);
    void Deselect();
    void Invalidate();

    // The key protocol; Key is a virtual-key code, 0 once handled.
    void KeyDown(quint16 &Key, Qt::KeyboardModifiers Shift);
    void KeyUp(quint16 &Key, Qt::KeyboardModifiers Shift);
    void KeyPress(QChar &Key);

    // Posts a character to the attached control as if typed there.
    void PostChar(QChar Ch);
    // Whether something was typed into the control since it was loaded with its cell's value.
    bool Typed() const;

    bool FEventsChanged = false;
    TCustomVGrid *FGrid;
    TVGridColumns *Owner; // the columns when made; the grid's current columns are used

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Watch(QWidget *w, bool on);
    bool HandleKeyPress(QObject *target, QKeyEvent *e);
    bool HandleKeyRelease(QObject *target, QKeyEvent *e);

    QPointer<QWidget> FEditor;
    bool FSignalsWereBlocked = false;
    bool FForwarding = false;
    bool FTyped = false;
    // The entry a drop-down list showed when it was loaded with its cell's value: another one
    // picked since is the user's input, as typing is.
    int FLoadedIndex = -1;
};
