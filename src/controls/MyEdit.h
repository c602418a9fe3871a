#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

// Single-line edits of the program: a text edit that accepts only one class of characters,
// and number edits (floating point, 32-bit and 64-bit integer) that keep their value
// within optional bounds and rewrite the text from the value. Every edit shows its own
// colours while it has the focus, and takes character 12 (the clear key of the on-screen
// number pads) as emptying it.

enum TEditFilterType {
    eftNone,
    eftNumInt,
    eftNumSignedInt,
    eftNumFloat,
    eftNumSignedFloat,
    eftTextA,      // blank and the Arabic letters of code page 1256 (bytes 152..237)
    eftTextL,      // every character; the key filter stops keys other than letters and space
    eftDigitTextA, // blank, digits and the Arabic letters
    eftDigitTextL  // blank, digits and Latin letters
};

class TMyCustomEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TMyCustomEdit(QWidget *parent = nullptr);

    TEditFilterType FilterType() const { return FFilterType; }
    // Empties the text under the old filter first (a number filter leaves "0"/"0.0").
    void SetFilterType(TEditFilterType value);

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment value);

    QColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(const QColor &c) { FFocusColor = c; }
    QColor FocusFontColor() const { return FFocusFontColor; }
    void SetFocusFontColor(const QColor &c) { FFocusFontColor = c; }

    // Fired by every accepted change of the text (not by the edit's own rewrites).
    std::function<void(QObject *Sender)> OnChange;

    // Whether a typed character belongs to the class of a filter; text and caret decide
    // where a minus sign may go.
    static bool CharAllowed(TEditFilterType filter, QChar c, const QString &text, int caret);
    static bool IsArabicLetter(QChar c);
    static bool IsInteger(const QString &s);
    static bool IsSingle(const QString &s);
    // Arabic-Indic and Persian digits as "0" to "9" and the Arabic decimal separator as
    // ".": what an Arabic keyboard types where a number goes.
    static QString LatinDigits(const QString &s);
    // Whether the filter takes a number (integer or floating point).
    static bool IsNumberFilter(TEditFilterType f);

protected:
    // Whether the text holds a value within the bounds (number edits); the base: true.
    virtual bool CheckRange() { return true; }
    // Rewrites the text from the value last parsed (number edits).
    virtual void UpdateValue() {}
    // Sets the text as the edit's own rewrite: no change handling, caret at the end.
    void SetTextInternal(const QString &text);

    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

    QString FOldText; // the last text that was valid, put back when a change makes it invalid
    bool InternalChange = false;
    bool CtrlIsDown = false;

private:
    void Change();
    bool KeyPasses(int key) const;
    // Typed or pasted text with its digits made Latin, judged like typed characters.
    bool InsertTypedText(const QString &Typed);
    // Whether the characters of a key typed may go straight into the text.
    bool TypedStraightIn(const QKeyEvent *e, const QString &Typed) const;
    bool FSelectOnClick = false; // entered by a click: the click selects the whole number

    QPalette FSavedPalette;
    bool FSavedOwnPalette = false;
    QColor FFocusColor;
    QColor FFocusFontColor;
    TEditFilterType FFilterType = eftNone;
    Qt::Alignment FAlignment = Qt::AlignLeft;
};

class TMyEdit : public TMyCustomEdit
{
    Q_OBJECT
public:
    explicit TMyEdit(QWidget *parent = nullptr) : TMyCustomEdit(parent) {}
};

// Fixed-point text of a number with a given count of decimals, "." as the point.
QString MoneyFmt(double Value, int Digits);

class TMyCustomFloatEdit : public TMyCustomEdit
{
    Q_OBJECT
public:
    explicit TMyCustomFloatEdit(QWidget *parent = nullptr);

    // Reads the text (not a number: 0) into the value; no bounds are applied.
    double GetValue();
    // Whether the text holds something that is no number (a point or a sign alone); an
    // empty text reads as 0 and is not such a text.
    bool HoldsNoNumber() const;
    // Sets the value within the bounds and shows it with Decimals digits.
    void SetValue(double v);
    double Value() const { return FValue; }

    int Decimals() const { return FDecimals; }
    void SetDecimals(int n);
    double MinValue() const { return FMinValue; }
    double MaxValue() const { return FMaxValue; }
    void SetMinValue(double v);
    void SetMaxValue(double v);

protected:
    bool CheckRange() override;
    void UpdateValue() override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    bool DoCheckRange(double &v);
    double FMinValue = 0, FValue = 0, FMaxValue = 0, LastValue = 0;
    int FDecimals = 2;
};

class TMyFloatEdit : public TMyCustomFloatEdit
{
    Q_OBJECT
public:
    explicit TMyFloatEdit(QWidget *parent = nullptr) : TMyCustomFloatEdit(parent) {}
};

// The integer edits of both widths share their arithmetic on 64 bits; each checks the
// range of its own width when it reads the text.
class TMyCustomIntegerEdit : public TMyCustomEdit
{
    Q_OBJECT
public:
    TMyCustomIntegerEdit(qint64 lowest, qint64 highest, QWidget *parent);

protected:
    qint64 GetValue64();
    void SetValue64(qint64 v);
    void SetMinValue64(qint64 v);
    void SetMaxValue64(qint64 v);
    bool CheckRange() override;
    void UpdateValue() override;
    bool Parse(const QString &s, qint64 &out) const;
    bool DoCheckRange(qint64 &v);

    qint64 FMinValue = 0, FValue = 0, FMaxValue = 0, LastValue = 0;

private:
    qint64 FLowest, FHighest;
};

class TMyCustomIntEdit : public TMyCustomIntegerEdit
{
    Q_OBJECT
public:
    explicit TMyCustomIntEdit(QWidget *parent = nullptr);
    int GetValue() { return int(GetValue64()); }
    void SetValue(int v) { SetValue64(v); }
    int Value() const { return int(FValue); }
    int MinValue() const { return int(FMinValue); }
    int MaxValue() const { return int(FMaxValue); }
    void SetMinValue(int v) { SetMinValue64(v); }
    void SetMaxValue(int v) { SetMaxValue64(v); }
};

class TMyIntEdit : public TMyCustomIntEdit
{
    Q_OBJECT
public:
    explicit TMyIntEdit(QWidget *parent = nullptr) : TMyCustomIntEdit(parent) {}
};

class TMyCustomInt64Edit : public TMyCustomIntegerEdit
{
    Q_OBJECT
public:
    explicit TMyCustomInt64Edit(QWidget *parent = nullptr);
    qint64 GetValue() { return GetValue64(); }
    void SetValue(qint64 v) { SetValue64(v); }
    qint64 Value() const { return FValue; }
    qint64 MinValue() const { return FMinValue; }
    qint64 MaxValue() const { return FMaxValue; }
    void SetMinValue(qint64 v) { SetMinValue64(v); }
    void SetMaxValue(qint64 v) { SetMaxValue64(v); }
};

class TMyInt64Edit : public TMyCustomInt64Edit
{
    Q_OBJECT
public:
    explicit TMyInt64Edit(QWidget *parent = nullptr) : TMyCustomInt64Edit(parent) {}
};
