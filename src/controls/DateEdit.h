#pragma once

#include <QColor>
#include <QFrame>

#include <functional>

// Date and time entry controls that draw their own text as separately editable parts
// (day, month, year; hours, minutes, seconds), keep their own caret and handle every key
// themselves. A date is a whole day number (day 0 = 30 December 1899) in the control's
// calendar: Gregorian, or Hijri day numbers while the control shows Hijri dates.

enum TCalendarType { ctGreg, ctHijri };
enum TTimeFmt { ttfHMS, ttfHM };
enum TBorderStyle { bsNone, bsSingle };

// What the date and time edits share: the parts, their rectangles, selection, caret,
// colours and border.
class TPartsEdit : public QFrame
{
    Q_OBJECT
public:
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle b);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool b) { FReadOnly = b; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor &c);
    QColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(const QColor &c) { FFocusColor = c; }
    QColor FocusFontColor() const { return FFocusFontColor; }
    void SetFocusFontColor(const QColor &c) { FFocusFontColor = c; }
    void SetOnChange(std::function<void(QObject *)> f) { OnChange = std::move(f); }
    std::function<void(QObject *Sender)> OnChange;

    // 0 day / hours, 1 month / minutes, 2 year / seconds; -1 before the first focus.
    int GetSelectedPart() const { return SelectedPart; }
    virtual QString GetText() const = 0;

protected:
    explicit TPartsEdit(QWidget *parent);

    virtual int DrawnParts() const = 0;
    virtual QString PartText(int i) const = 0; // empty for an empty part
    virtual QString PartSample(int i) const = 0;
    virtual QChar Separator() const = 0;
    // Where the first part starts and whether the drawing is mirrored.
    virtual int OriginX(int textWidth) const = 0;
    virtual bool Mirrored() const = 0;
    virtual bool PartHighlighted(int i) const { return IsFocused && i == SelectedPart; }

    int SeparatorWidth() const;
    void CalcRects();
    // Where a part is drawn, in widget coordinates.
    QRect VisualRect(int i) const;
    int TextWidth() const;
    // The part under a point; outside every part: the first part when left of it or
    // between the first two, else the last drawn one.
    int PartAtPoint(QPoint p) const;
    virtual void MoveToPart(int i);
    void DoChange();

    void paintEvent(QPaintEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

    QRect RectParts[3];
    QString StrParts[3];
    int SelectedPart = -1;
    bool IsFocused = false;

private:
    void FitHeight();
    TBorderStyle FBorderStyle = bsSingle;
    bool FReadOnly = false;
    QColor FColor;
    QColor FFocusColor;
    QColor FFocusFontColor;
};

class TCustomDateEdit : public TPartsEdit
{
    Q_OBJECT
public:
    explicit TCustomDateEdit(QWidget *parent = nullptr);

    TCalendarType CalendarType() const { return FCalendarType; }
    // Keeps the three numbers: callers set the date again after switching.
    void SetCalendarType(TCalendarType t);

    // 0 clears the date (today when empty dates are not allowed); the time is dropped.
    void SetDate(double x);
    // 0 when any part is 0; raises EConvertError when the parts form no date.
    double GetDate() const;
    void SetMyDate(int n) { SetDate(n); }
    int GetMyDate() const;
    // The day the program works on (WorkDayNumber): today, or the open period's first day
    // while today is before it.
    void UseToday();

    bool AllowNullDate() const { return FAllowNullDate; }
    void SetAllowNullDate(bool b);

    // The parts joined by the date separator, day first; year first when right to left.
    QString GetText() const override;
    int GetMonthDays(int month, int year) const;
    int GetMaxVal(int part) const;
    int GetMinVal(int part) const;
    quint16 DatePart(int i) const { return DateParts[i]; }

    // Ends what is being typed: a date typed that is none (31 February, a year the calendar
    // cannot hold, a part above its largest value) is refused in words and the date before
    // it comes back. False when refused.
    bool FinishTyping();
    // The next digit starts a new date at the day (an editor placed on another cell).
    void StartTyping();

    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();
    // Puts back the date as it was before the last change made by a key.
    void Undo();

    // The years the calendars can hold.
    static int MinYear(TCalendarType t);
    static int MaxYear(TCalendarType t);

protected:
    int DrawnParts() const override { return 3; }
    QString PartText(int i) const override;
    QString PartSample(int i) const override;
    QChar Separator() const override;
    int OriginX(int) const override { return 2; }
    bool Mirrored() const override;
    bool PartHighlighted(int i) const override;
    void MoveToPart(int i) override;

    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    enum TRunRead { rrNone, rrTaken, rrRefused };
    void TypeDigit(int digit);
    // A date separator typed: it ends the part being typed.
    void TypeSeparator();
    void BeginRun();
    // The part typed after the selected one: day, month, year; year, month, day once the
    // typing began with a year.
    void NextTypedPart();
    // The typed day, within the month that the typed (or kept) month and year have.
    void ApplyTypedDay();
    // What was typed, read as a whole date once it is one (day first or year first, with
    // separators, or eight digits day first); Final reads a year-first date whose day has
    // one digit.
    TRunRead TakeRunAsDate(bool Final);
    bool PartsFormDate(int d, int m, int y) const;
    // Puts back the date from before the typing and says why.
    void RefuseRun();
    void StepPart(int key);
    void LowerDayToMonth();
    void NextPart(bool forward);
    // Backspace: the last digit of the selected part goes (the whole date when selected).
    void DeleteBack();

    TCalendarType FCalendarType = ctGreg;
    quint16 DateParts[3] = {0, 0, 0};
    quint16 FUndoParts[3] = {0, 0, 0};
    bool FAllowNullDate = false;
    bool FirstFocus = false;
    bool FIsSelectAll = false;
    // The digits and separators ("/") typed since a part was last chosen (by a click, an
    // arrow or the focus), across the moves to the next part that typing makes; the part it
    // started on, the date before it, and the number typed into each part (-1: none).
    QString FRunText;
    bool FRunActive = false;
    int FRunStart = 0;
    quint16 FRunBefore[3] = {0, 0, 0};
    int FRunTyped[3] = {-1, -1, -1};
    bool FYearFirst = false;
    bool FKeepRun = false;
    // A refusal said once the focus has moved (the edit was left).
    bool FTellLater = false;
};

// The text of a message key of the date edits in the user's language (the application's
// texts once they are read); empty when it has none, and the edit says it in its own words.
extern std::function<QString(const QString &Key)> DateEditText;

class TDateEdit : public TCustomDateEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget *parent = nullptr) : TCustomDateEdit(parent) {}
};

class TDateInput : public TDateEdit
{
    Q_OBJECT
public:
    explicit TDateInput(QWidget *parent = nullptr) : TDateEdit(parent) {}
};

class TCustomTimeEdit : public TPartsEdit
{
    Q_OBJECT
public:
    explicit TCustomTimeEdit(QWidget *parent = nullptr);

    // The time of day of x (its fraction).
    void SetTime(double x);
    double GetTime() const;
    void UseNow();
    bool AllowNullTime() const { return FAllowNullTime; }
    void SetAllowNullTime(bool b);
    // Hours and minutes as four digits ("0930").
    QString GetArmyTime() const;
    void SetArmyTime(const QString &s);
    TTimeFmt TimeFmt() const { return FTimeFmt; }
    void SetTimeFmt(TTimeFmt f);
    QString GetText() const override;
    quint16 TimePart(int i) const { return TimeParts[i]; }

protected:
    int DrawnParts() const override { return FTimeFmt == ttfHMS ? 3 : 2; }
    QString PartText(int i) const override;
    QString PartSample(int) const override { return QStringLiteral("00"); }
    QChar Separator() const override { return QLatin1Char(':'); }
    int OriginX(int textWidth) const override;
    bool Mirrored() const override { return false; }
    void MoveToPart(int i) override;
    bool PartHighlighted(int i) const override { return IsFocused && (FSelectAll || i == SelectedPart); }
    void keyPressEvent(QKeyEvent *e) override;

private:
    void TypeDigit(int digit);
    // The editing keys: Backspace, Delete, select all, copy, cut, paste and undo.
    bool EditKey(QKeyEvent *e);
    quint16 TimeParts[3] = {0, 0, 0};
    quint16 FUndoParts[3] = {0, 0, 0};
    bool FSelectAll = false;
    bool FAllowNullTime = false;
    TTimeFmt FTimeFmt = ttfHMS;
};

class TTimeEdit : public TCustomTimeEdit
{
    Q_OBJECT
public:
    explicit TTimeEdit(QWidget *parent = nullptr) : TCustomTimeEdit(parent) {}
};
