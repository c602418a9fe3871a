#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

// Raised for an item index the list does not have.
class EListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// Hexadecimal group masks: each item's number k (1..64) is bit k of the mask.
quint64 BinToInt(const QString &Bin);
QString BinToHex(const QString &Bin);
QString IntToBin(quint64 Value, int Digits);
// One or more hexadecimal digits; invalid text gives 0.
quint64 HexToInt(const QString &Hex);
QString HexToBin(const QString &Hex);

// A list box whose items carry a check box each (unchecked, checked or grayed) and a
// number (the item's data). Beyond checking it converts between the checked items and
// two stored forms: the list of their numbers, and a hexadecimal group mask.
class TMyCheckListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TMyCheckListBox(QWidget *parent = nullptr);

    // Items: a text and the caller's number.
    void AddItem(const QString &Text, int Data = 0);
    int Count() const { return count(); }
    QStringList ItemsText() const;
    void Clear();
    void DeleteString(int Index);

    int GetItemData(int Index) const;
    void SetItemData(int Index, int Data);
    TCheckBoxState GetState(int Index) const;
    void SetState(int Index, TCheckBoxState AState);
    bool GetChecked(int Index) const { return GetState(Index) == cbChecked; }
    void SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
    bool GetItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool Value);

    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);

    void ToggleClickCheck(int Index);
    void CheckNone();
    void FromArray(const std::vector<int> &Numbers);
    void ToArray(std::vector<int> &Numbers) const;
    QString GroupListToValue() const;
    void ValueToGroupList(const QString &Value);
    QString Groups() const { return GroupListToValue(); }
    void SetGroups(const QString &Value) { ValueToGroupList(Value); }

    // The width of the strip that holds an item's check box.
    static int CheckWidth();

    std::function<void(QObject *Sender)> OnClickCheck;
    // The window's skin image of a check box (1 unchecked, 2 checked, 3 grayed), or none.
    std::function<void(QObject *Sender, int ControlState, bool Enabled, QPixmap &Bitmap)> OnDrawControlImage;

    // Draws a check box centred in a rectangle (skin image first, flat or standard frame).
    void DrawCheck(QPainter *P, const QRect &R, TCheckBoxState AState, bool AEnabled);

protected:
    virtual void DoDrawCheck(QPainter *P, const QRect &R, TCheckBoxState AState, bool AEnabled);
    QPixmap GetControlImage(int ControlState, bool Enabled);
    void ClickCheck();
    // The check strip of an item in viewport coordinates.
    QRect CheckRect(int Index) const;

    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void CheckIndex(int Index) const;
    void UpdateItemHeight();

    bool FAllowGrayed = false;
    bool FFlat = true;
    int FStandardItemHeight = 0;
};

// Index of the first item whose data equals Value, -1 when none.
int GetListIndex(const TMyCheckListBox *List, int Value);
// The data of item Index, 0 outside the list.
int GetListValue(const TMyCheckListBox *List, int Index);
