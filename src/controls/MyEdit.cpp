#include "controls/MyEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/EditPanelStyle.h"
#include "controls/grid/VInplaceEdit.h"

namespace {

// The Arabic letters of the edit filters: the characters of code page 1256 from byte 152
// to byte 237, as the stored texts of the program were entered with that code page.
const QSet<char16_t> &arabicLetters()
{
    static const QSet<char16_t> set = [] {
        QSet<char16_t> s;
        QStringDecoder decoder("windows-1256");
        QByteArray bytes;
        for (int b = 152; b <= 237; ++b)
            bytes.append(char(b));
        const QString text = decoder(bytes);
        for (QChar c : text)
            s.insert(c.unicode());
        return s;
    }();
    return set;
}

QLocale numberLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return c;
}

bool isIntFilter(TEditFilterType f) { return f == eftNumInt || f == eftNumSignedInt; }
bool isFloatFilter(TEditFilterType f) { return f == eftNumFloat || f == eftNumSignedFloat; }

// Bounds of the number edits: both 0 means none, a maximum of 0 means no upper bound.
// A value within them is accepted into `value`; else v is clamped in place to the
// nearest bound and the answer is false.
template <typename T>
bool checkRange(T &v, T min, T max, T &value)
{
    if ((min == 0 && max == 0) || (v >= min && (max == 0 || v <= max))) {
        value = v;
        return true;
    }
    if (v < min)
        v = min;
    if (max != 0 && v > max)
        v = max;
    return false;
}

bool isDigitKey(int key) { return key >= Qt::Key_0 && key <= Qt::Key_9; }
bool isLetterKey(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

} // namespace

TMyCustomEdit::TMyCustomEdit(QWidget *parent) : QLineEdit(parent)
{
    FFocusColor = palette().color(QPalette::Base);
    FFocusFontColor = palette().color(QPalette::Text);
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    // Figures change at every line of a till: their panels are drawn from kept pictures.
    EditPanels::Use(this);
}

bool TMyCustomEdit::IsArabicLetter(QChar c) { return arabicLetters().contains(c.unicode()); }

bool TMyCustomEdit::IsInteger(const QString &s)
{
    if (s.isEmpty())
        return false;
    qsizetype i = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (; i < s.size(); ++i) {
        if (!s[i].isDigit() || s[i].unicode() > '9')
            return false;
    }
    return true;
}

bool TMyCustomEdit::IsSingle(const QString &s)
{
    bool ok = false;
    const float f = numberLocale().toFloat(s, &ok);
    return ok && std::isfinite(f);
}

QString TMyCustomEdit::LatinDigits(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if ((u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9))
            c = QChar(u'0' + c.digitValue());
        else if (u == 0x066B)
            c = QLatin1Char('.');
    }
    return r;
}

bool TMyCustomEdit::IsNumberFilter(TEditFilterType f) { return isIntFilter(f) || isFloatFilter(f); }

bool TMyCustomEdit::CharAllowed(TEditFilterType filter, QChar c, const QString &text, int caret)
{
    const char16_t u = c.unicode();
    const bool digit = u >= '0' && u <= '9';
    const bool minusOk = u == '-' && !text.contains(QLatin1Char('-')) && caret == 0;
    switch (filter) {
    case eftNone:
    case eftTextL:
        return true;
    case eftNumInt:
        return digit;
    case eftNumSignedInt:
        return digit || minusOk;
    case eftNumFloat:
        return digit || u == '.';
    case eftNumSignedFloat:
        return digit || u == '.' || minusOk;
    case eftTextA:
        return u == ' ' || IsArabicLetter(c);
    case eftDigitTextA:
        return u == ' ' || digit || IsArabicLetter(c);
    case eftDigitTextL:
        return u == ' ' || digit || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    }
    return false;
}

void TMyCustomEdit::SetFilterType(TEditFilterType value)
{
    if (value == FFilterType)
        return;
    setText(QString()); // judged under the old filter
    FFilterType = value;
}

void TMyCustomEdit::SetAlignment(Qt::Alignment value)
{
    FAlignment = value;
    // Leading/trailing alignment: left and right swap when the edit reads right to left.
    setAlignment(value | Qt::AlignVCenter);
}

void TMyCustomEdit::SetTextInternal(const QString &text)
{
    const bool old = InternalChange;
    InternalChange = true;
    setText(text);
    setCursorPosition(int(text.size()));
    InternalChange = old;
    FOldText = text;
}

bool TMyCustomEdit::KeyPasses(int key) const
{
    switch (FFilterType) {
    case eftNone:
    case eftTextA:
    case eftDigitTextA:
        return true;
    case eftNumInt:
    case eftNumSignedInt:
        return isDigitKey(key);
    case eftNumFloat:
    case eftNumSignedFloat:
        return isDigitKey(key) || key == Qt::Key_Period;
    case eftTextL:
        return key == Qt::Key_Space || isLetterKey(key);
    case eftDigitTextL:
        return key == Qt::Key_Space || isDigitKey(key) || isLetterKey(key);
    }
    return false;
}

void TMyCustomEdit::keyPressEvent(QKeyEvent *e)
{
    CtrlIsDown = false;
    const int key = e->key();
    // Character 12, the clear key of the on-screen number pads, empties the field as the
    // user's own edit (a number field then shows its zero, selected).
    if (e->text() == QString(QChar(12))) {
        if (!isReadOnly()) {
            selectAll();
            del();
            // A number field's zero put in its place is still what the user made of it.
            setModified(true);
        }
        e->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QLineEdit::keyPressEvent(e);
        return;
    default:
        break;
    }
    const bool paste = (e->modifiers().testFlag(Qt::ControlModifier) && key == Qt::Key_V)
                       || (e->modifiers().testFlag(Qt::ShiftModifier) && key == Qt::Key_Insert);
    if (paste && IsNumberFilter(FFilterType) && !isReadOnly()) {
        // A pasted number may come with Arabic digits or blanks around it.
        InsertTypedText(QGuiApplication::clipboard()->text().trimmed());
        e->accept();
        return;
    }
    if (e->modifiers().testFlag(Qt::ControlModifier)) {
        CtrlIsDown = true;
        // The usual editing combinations: select all, copy, cut, paste, undo and redo.
        if (key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V || key == Qt::Key_Z
            || key == Qt::Key_Y) {
            QLineEdit::keyPressEvent(e);
            return;
        }
    }

    // Typed characters are judged by their class alone.
    const QString typed = IsNumberFilter(FFilterType) || FFilterType == eftDigitTextA || FFilterType == eftDigitTextL
                              ? LatinDigits(e->text())
                              : e->text();
    if (typed != e->text() && !CtrlIsDown) {
        // Arabic digits of a number field go in as the digits the field keeps.
        InsertTypedText(typed);
        e->accept();
        return;
    }
    const bool isChar = !typed.isEmpty() && !CtrlIsDown &&
                        std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() >= 0x20; });
    if (isChar) {
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        for (QChar c : typed) {
            if (!CharAllowed(FFilterType, c, text(), caret)) {
                e->accept(); // refused: dropped
                return;
            }
        }
        FOldText = text();
        if (TypedStraightIn(e, typed)) {
            insert(typed);
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }

    // Other keys: those the filter does not pass do nothing in the edit.
    if (KeyPasses(key))
        QLineEdit::keyPressEvent(e);
    else
        e->ignore();
}

bool TMyCustomEdit::TypedStraightIn(const QKeyEvent *e, const QString &Typed) const
{
    // On a grid, where a barcode reader types a dozen characters at a time, a plain
    // character goes in as the line edit's own key handling would put it (the same insertion,
    // undo step and change signals; only the caret's blinking is not started over). That
    // handling first asks, one by one, whether the key is any of its editing shortcuts, which
    // no plain character is: a quarter of a key's cost.
    if (!TVInplaceEdit::IsHostedInGrid(this) || isReadOnly() || completer() || !inputMask().isEmpty() ||
        echoMode() != QLineEdit::Normal)
        return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return std::all_of(Typed.begin(), Typed.end(), [](QChar c) { return c.isPrint(); });
}

bool TMyCustomEdit::InsertTypedText(const QString &Typed)
{
    const QString t = LatinDigits(Typed);
    if (t.isEmpty())
        return false;
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    for (QChar c : t)
        if (!CharAllowed(FFilterType, c, text(), caret))
            return false;
    FOldText = QLineEdit::text();
    insert(t); // a text that makes no number is put back by the change check
    return true;
}

void TMyCustomEdit::inputMethodEvent(QInputMethodEvent *e)
{
    // Text composed by an input method is judged like typed characters.
    if (IsNumberFilter(FFilterType) && LatinDigits(e->commitString()) != e->commitString()) {
        const QString latin = LatinDigits(e->commitString());
        e->setCommitString(QString());
        QLineEdit::inputMethodEvent(e);
        InsertTypedText(latin);
        return;
    }
    const QString commit = e->commitString();
    if (!commit.isEmpty()) {
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        const bool allowed = std::all_of(commit.begin(), commit.end(),
                                         [&](QChar c) { return CharAllowed(FFilterType, c, text(), caret); });
        if (!allowed)
            e->setCommitString(QString());
        else
            FOldText = text();
    }
    QLineEdit::inputMethodEvent(e);
}

void TMyCustomEdit::Change()
{
    if (InternalChange)
        return;
    const QString t = text();
    bool valid = true;
    if (isIntFilter(FFilterType))
        valid = IsInteger(t); // a lone "-" counts as valid
    else if (isFloatFilter(FFilterType))
        valid = IsSingle(t);

    if (valid) {
        if (CheckRange()) {
            FOldText = t;
            if (OnChange)
                OnChange(this);
        } else {
            InternalChange = true;
            UpdateValue();
            InternalChange = false;
            FOldText = text();
        }
        return;
    }

    InternalChange = true;
    if (!t.isEmpty()) {
        const int caret = cursorPosition();
        setText(FOldText);
        setCursorPosition(qMin(caret, int(FOldText.size())));
    } else {
        setText(isFloatFilter(FFilterType) ? QStringLiteral("0.0") : QStringLiteral("0"));
        FOldText = text();
        // The zero stands selected, so that what is typed next replaces it.
        selectAll();
    }
    InternalChange = false;
}

void TMyCustomEdit::focusInEvent(QFocusEvent *e)
{
    FSavedOwnPalette = testAttribute(Qt::WA_SetPalette);
    FSavedPalette = palette();
    QPalette p = palette();
    p.setColor(QPalette::Base, FFocusColor);
    p.setColor(QPalette::Text, FFocusFontColor);
    setPalette(p);
    QLineEdit::focusInEvent(e);
    // Entering a number field selects its value, so that typing replaces it; a click that
    // entered the field selects it once the click has placed the caret.
    if (IsNumberFilter(FFilterType)) {
        if (e->reason() == Qt::MouseFocusReason)
            FSelectOnClick = true;
        else
            selectAll();
    }
}

void TMyCustomEdit::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    if (FSelectOnClick) {
        FSelectOnClick = false;
        selectAll();
    }
}

void TMyCustomEdit::focusOutEvent(QFocusEvent *e)
{
    FSelectOnClick = false;
    setPalette(FSavedOwnPalette ? FSavedPalette : QPalette());
    QLineEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------

QString MoneyFmt(double Value, int Digits)
{
    QString s = QString::number(Value, 'f', qMax(0, Digits));
    // "-0.00" is shown as zero.
    if (s.startsWith(QLatin1Char('-')) && s.count(QLatin1Char('0')) + s.count(QLatin1Char('.')) == s.size() - 1)
        s.remove(0, 1);
    return s;
}

TMyCustomFloatEdit::TMyCustomFloatEdit(QWidget *parent) : TMyCustomEdit(parent)
{
    SetFilterType(eftNumSignedFloat);
    SetValue(0);
}

double TMyCustomFloatEdit::GetValue()
{
    bool ok = false;
    const double v = numberLocale().toDouble(text(), &ok);
    FValue = ok && std::isfinite(v) ? v : 0;
    return FValue;
}

bool TMyCustomFloatEdit::HoldsNoNumber() const
{
    if (text().trimmed().isEmpty())
        return false;
    bool ok = false;
    const double v = numberLocale().toDouble(text(), &ok);
    return !ok || !std::isfinite(v);
}

bool TMyCustomFloatEdit::DoCheckRange(double &v) { return checkRange(v, FMinValue, FMaxValue, FValue); }

void TMyCustomFloatEdit::SetValue(double v)
{
    FValue = v;
    DoCheckRange(FValue);
    SetTextInternal(MoneyFmt(FValue, FDecimals));
}

void TMyCustomFloatEdit::SetDecimals(int n)
{
    FDecimals = n;
    SetValue(FValue);
}

void TMyCustomFloatEdit::SetMinValue(double v)
{
    FMinValue = v;
    if (!(FMinValue == 0 && FMaxValue == 0) && FValue < v)
        SetValue(v);
}

void TMyCustomFloatEdit::SetMaxValue(double v)
{
    // 0 lifts the upper bound; it never pulls the value down to 0.
    FMaxValue = v;
    if (v != 0 && FValue > v)
        SetValue(v);
}

bool TMyCustomFloatEdit::CheckRange()
{
    bool ok = false;
    const double v = numberLocale().toDouble(text(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    LastValue = v;
    double copy = LastValue;
    return DoCheckRange(copy);
}

void TMyCustomFloatEdit::UpdateValue() { SetValue(LastValue); }

void TMyCustomFloatEdit::focusOutEvent(QFocusEvent *e)
{
    // Leave the text formatted with the decimals: the number typed, not the one the value
    // held before (a grid's editor hears no change signals while it is typed into).
    bool ok = false;
    const double typed = numberLocale().toDouble(text(), &ok);
    if (ok && std::isfinite(typed))
        FValue = typed;
    SetValue(FValue);
    TMyCustomEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------------------------------

TMyCustomIntegerEdit::TMyCustomIntegerEdit(qint64 lowest, qint64 highest, QWidget *parent)
    : TMyCustomEdit(parent), FLowest(lowest), FHighest(highest)
{
    SetFilterType(eftNumSignedInt);
    SetValue64(0);
}

bool TMyCustomIntegerEdit::Parse(const QString &s, qint64 &out) const
{
    if (!IsInteger(s))
        return false;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok, 10);
    if (!ok || v < FLowest || v > FHighest)
        return false;
    out = v;
    return true;
}

qint64 TMyCustomIntegerEdit::GetValue64()
{
    qint64 v = 0;
    FValue = Parse(text(), v) ? v : 0;
    return FValue;
}

bool TMyCustomIntegerEdit::DoCheckRange(qint64 &v) { return checkRange(v, FMinValue, FMaxValue, FValue); }

void TMyCustomIntegerEdit::SetValue64(qint64 v)
{
    FValue = qBound(FLowest, v, FHighest);
    DoCheckRange(FValue);
    SetTextInternal(QString::number(FValue));
}

void TMyCustomIntegerEdit::SetMinValue64(qint64 v)
{
    FMinValue = v;
    if (!(FMinValue == 0 && FMaxValue == 0) && FValue < v)
        SetValue64(v);
}

void TMyCustomIntegerEdit::SetMaxValue64(qint64 v)
{
    FMaxValue = v;
    if (v != 0 && FValue > v)
        SetValue64(v);
}

bool TMyCustomIntegerEdit::CheckRange()
{
    qint64 v = 0;
    if (!Parse(text(), v))
        return false; // LastValue keeps the last number read
    LastValue = v;
    qint64 copy = LastValue;
    return DoCheckRange(copy);
}

void TMyCustomIntegerEdit::UpdateValue() { SetValue64(LastValue); }

TMyCustomIntEdit::TMyCustomIntEdit(QWidget *parent)
    : TMyCustomIntegerEdit(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), parent)
{
}

TMyCustomInt64Edit::TMyCustomInt64Edit(QWidget *parent)
    : TMyCustomIntegerEdit(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), parent)
{
}
